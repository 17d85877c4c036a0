// Host viewer library: the report header dialogue. The user gives the report's title, texts and
// logo, the board sides to picture, the format with its target, the Excel template and the
// columns of the findings table; the dialogue keeps them in the settings it is given.
#pragma once

#include "host_api.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QSettings;
class Ui_ReportHeaderDialogue;

// 0 XML file, 1 HTML folder, 2 Excel workbook.
enum ReportFormat { ReportFormatXml = 0, ReportFormatHtml = 1, ReportFormatExcel = 2 };

class HOST_API ReportHeaderDialogue : public QDialog {
    Q_OBJECT
public:
    ReportHeaderDialogue(QWidget* parent, Qt::WindowFlags flags);
    ~ReportHeaderDialogue() override;

    void setExcelTemplatePath(const QString& path);
    void setExcelTemplateFolder(const QString& folder);
    void setReportConfigDir(const QString& folder);
    QString reportConfigDir() const { return mConfigDir; }
    // The columns offered, in order; all of them chosen until settings say otherwise.
    void initReportColumnsList(const QStringList& columns);

    // The dialogue's own keys, in the group "ReportHeader".
    void restoreReportHeaderSettings(QSettings* settings);
    void saveReportHeaderSettings(QSettings* settings) const;

    void setHeaderChanged(bool changed) { mHeaderChanged = changed; }
    bool headerChanged() const { return mHeaderChanged; }

    QString title() const;
    QString description() const;
    QString jobDescription() const;
    QString customerLogoPath() const;
    bool showTopSide() const;
    bool showBottomSide() const;
    ReportFormat reportFormat() const;
    void setReportFormat(ReportFormat format);
    QString getReportPath(ReportFormat format) const;
    // With update, the path is also shown when format is the chosen one.
    void setReportPath(ReportFormat format, const QString& path, bool update);
    QString excelTemplatePath() const;
    bool openInWebBrowser() const;
    QStringList reportColumns() const;

    // Test and scripting access to the fields.
    void setTitle(const QString& text);
    void setDescription(const QString& text);
    void setJobDescription(const QString& text);
    void setCustomerLogoPath(const QString& path);
    void setShowSides(bool top, bool bottom);
    void setOpenInWebBrowser(bool open);
    void setReportColumns(const QStringList& columns);

public slots:
    void accept() override;

private:
    void markChanged() { mHeaderChanged = true; }
    void showFormatPath();
    void browseReportPath();
    void browseTemplate();
    void browseLogo();

    std::unique_ptr<Ui_ReportHeaderDialogue> mUi;
    std::array<QString, 3> mPaths;
    QString mTemplateFolder;
    QString mConfigDir;
    bool mHeaderChanged = false;
    bool mShowingPath = false;
};
