// Writes the workbook of the layout from the report's header items and findings, in the
// workbook library's constant-memory mode: rows go out in order and are not kept.
#pragma once

#include "report_layout.h"
#include "report_reader.h"

#include <QHash>
#include <QLocale>
#include <QSize>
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
    // A text value as its cell takes it. The last one of each column is kept: the findings of one
    // level repeat its texts, and many findings share a layer, checklist or flag.
    struct PreparedCell {
        bool valid = false;
        CellFormat kind = CellFormat::Text;
        QString value;  // as the report holds it
        QByteArray utf8;  // the cell's text: cleaned, and cut to what a cell holds
        int cutFrom = 0;  // the cleaned text's length when it was cut, else 0
        bool isNumber = false;
        double number = 0;
        lxw_format* format = nullptr;
        int lines = 1;  // the lines it takes in its column, wrapped
    };

    // The picture last written for a column (the findings of one level share its picture): its
    // file, or none when it cannot be read.
    struct PictureFile {
        bool valid = false;
        QString value;  // Base64, as the report holds it
        QString file;
        QSize size;
    };

    struct Sheet {
        const LayoutSheet* layout;
        lxw_worksheet* worksheet;
        unsigned nextRow;
        bool headerWritten;
        QHash<QString, int> columnOf;  // findings: attribute name -> column
        std::vector<const ReportAttr*> cells;  // the row being written
        std::vector<PreparedCell> prepared;  // by column
        std::vector<PictureFile> pictureFiles;  // by column
    };

    bool addSheet(const LayoutSheet& layout, QString* error);
    bool writeHeaderSheet(Sheet& sheet, const QVector<HeaderItem>& items, QString* error);
    bool writeFindingRow(Sheet& sheet, const Finding& finding, QString* error);
    bool setRowHeight(Sheet& sheet, unsigned row, double points, QString* error);
    bool writePrepared(Sheet& sheet, unsigned row, int column, const PreparedCell& cell, QString* error);
    bool writePicture(Sheet& sheet, unsigned row, int column, const ReportAttr& picture, const QString& description,
                      QString* error);
    bool pictureFile(Sheet& sheet, int column, const ReportAttr& picture, const PictureFile** out, QString* error);
    const PreparedCell& prepare(Sheet& sheet, int column, const QString& value, CellFormat format);
    static double columnWidth(const Sheet& sheet, int column);
    lxw_format* severityFormat(const QString& value);
    QString cellText(const Sheet& sheet, unsigned row, int column, const QString& value);
    void logCut(const Sheet& sheet, unsigned row, int column, int chars);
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
    const QLocale mNumbers = QLocale::c();
    qint64 mFindings = 0;
    qint64 mPictures = 0;
};
