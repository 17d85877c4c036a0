// Writes the workbook of the layout from the report's header items and findings, in the
// workbook library's constant-memory mode: rows go out in order and are not kept.
#pragma once

#include "report_layout.h"
#include "report_reader.h"

#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QFileDevice;
class ReportLog;

class ReportWriter : public ReportSink {
public:
    ReportWriter(const ReportLayout& layout, ReportLog* log);
    ~ReportWriter() override;
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Starts the workbook in a temporary folder of its own; nothing reaches the output before finish.
    bool begin(QString* error);
    bool header(const QVector<HeaderItem>& items, QString* error) override;
    bool finding(const Finding& finding, QString* error) override;
    // Completes the workbook and copies it into the open output file (which the caller commits).
    bool finish(QFileDevice* output, QString* error);
    qint64 findingCount() const { return mFindings; }

private:
    struct Sheet {
        const LayoutSheet* layout;
        lxw_worksheet* worksheet;
        unsigned nextRow;
        bool headerWritten;
        QHash<QString, int> columnOf;  // findings: attribute name -> column
        std::vector<const ReportAttr*> cells;  // the row being written
    };

    bool addSheet(const LayoutSheet& layout, QString* error);
    bool writeHeaderSheet(Sheet& sheet, const QVector<HeaderItem>& items, QString* error);
    bool writeFindingRow(Sheet& sheet, const Finding& finding, QString* error);
    bool writeText(Sheet& sheet, unsigned row, int column, const QString& value, CellFormat format, QString* error);
    bool writePicture(Sheet& sheet, unsigned row, int column, const ReportAttr& picture, double width, QString* error);
    lxw_format* severityFormat(const QString& value);
    QString cellText(const Sheet& sheet, unsigned row, int column, const QString& value);
    bool check(int status, const Sheet& sheet, unsigned row, QString* error) const;

    const ReportLayout& mLayout;
    ReportLog* mLog;
    QTemporaryDir mTempDir;
    QByteArray mTempDirName;  // kept alive for the workbook library
    lxw_workbook* mWorkbook = nullptr;
    std::vector<Sheet> mSheets;
    lxw_format* mTitleFormat = nullptr;
    lxw_format* mLabelFormat = nullptr;
    lxw_format* mTextFormat = nullptr;
    lxw_format* mNumberFormat = nullptr;
    QHash<uint32_t, lxw_format*> mSeverityFormats;
    qint64 mFindings = 0;
    qint64 mPictures = 0;
};
