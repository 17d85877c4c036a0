// Report generation of the result window: the header dialogue, the report's header, share list
// and extension, and the XML and Excel reports.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "ReportHeaderDialogue.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "pim.h"
#include "reports/jov_reporthtml.h"
#include "reports/jov_reporttool.h"
#include "ruv.h"
#include "tav.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_resview_settings.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Size in bytes of the character buffers handed to the host, for paths and for the customer's name
// alike. The host is told the size with each buffer, so the two have to change together.
constexpr int kPathSize = 512;

// The text is passed as an argument of a fixed format, so a percent sign in a path or message is
// printed as it is and not taken as a conversion.
void logText(const char* level, const QString& text) { gen__log_write(level, "%s\n", text.toLocal8Bit().constData()); }

// Host strings are in the local 8-bit encoding, and a null pointer becomes empty text, so callers
// can pass a host result on without testing it.
QString fromHost(const char* text) { return QString::fromLocal8Bit(text ? text : ""); }

// A found file or folder of a configuration level, else empty text. A host failure is thrown.
QString kardoPath(int level, const char* name) {
    char path[kPathSize] = {0};
    bool exists = false;
    JOV_HOST_THROW(gen__kardo_get_dir(level, name, path, kPathSize, &exists));
    return exists ? QString::fromLocal8Bit(path) : QString();
}

// The 30 columns the header dialogue offers, built once and shared by later calls. The size of
// this list is also the limit that restoreReportParameters() sets for a parameters file: one that
// lists 31 columns is refused, so adding a column here raises that limit too.
const QStringList& reportColumnNames() {
    static const QStringList columns{"Assessment-Area", "Severity",    "Issue-Severity", "Checklist", "Action",
                                     "Model",           "Range",       "Category",       "Issue",     "Measurement",
                                     "Layer",           "LocationX",   "LocationY",      "Feature1",  "Feature2",
                                     "Component1",      "Component2",  "Net1",           "Net2",      "PartNum1",
                                     "PartNum2",        "vMPN1",       "vMPN2",          "Element1",  "Element2",
                                     "Ignored",         "To-be-fixed", "Viewed",         "Image",     "Overview"};
    return columns;
}

}  // namespace

// ---- Settings ----

QSettings* Resview::openIniSettings(const QString& path, const QString& label) {
    // Stays null on every path but a clean parse, which tells the caller to keep the default
    // settings. A result that is not null belongs to the caller, who has to delete it;
    // restoreReportParameters() puts it straight into a unique_ptr.
    QSettings* result = nullptr;
    jov::guardSlot(
        this,
        [&] {
            bool exists = false;
            JOV_HOST_THROW(gen__unix_check_existance(path.toLocal8Bit().constData(), &exists));
            if (!exists) {
                logText("WARNING",
                        jov::resviewText(5327, "%1 file '%2' not found.\nDefault settings are used.").arg(label, path));
                return;
            }
            // Capped as the window's settings file is: the INI reader takes a file whole.
            QByteArray bytes;
            // The size is checked before QSettings sees the file. The bytes read here are not used
            // further: QSettings opens the path again by itself, so this step serves only to sort
            // out files that are too large or cannot be read.
            switch (jov::ResviewSettings::readCapped(path, &bytes)) {
                case jov::ResviewSettings::OpenStatus::Ok:
                    break;
                case jov::ResviewSettings::OpenStatus::TooLarge:
                    logText("WARNING",
                            QStringLiteral("%1 file '%2' is larger than %3 bytes.\nDefault settings are used.")
                                .arg(label, path)
                                .arg(jov::ResviewSettings::kMaxFileSize));
                    return;
                default:
                    logText("WARNING",
                            jov::resviewText(5342, "%1 file '%2' cannot be accessed.\nDefault settings are used.")
                                .arg(label, path));
                    return;
            }
            logText("NONE", jov::resviewText(5321, "%1 from file '%2' are used.").arg(label, path));
            auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            // The codec has to be set before any value is read, or text outside ASCII would be
            // decoded differently.
            settings->setIniCodec("UTF-8");
            // Asking for all keys makes QSettings go through the sections it may have left
            // unparsed, so that a format error shows in the status tested next and not at some
            // later read.
            settings->allKeys();
            switch (settings->status()) {
                case QSettings::NoError:
                    // Ownership leaves the unique_ptr only here; in the two error cases it deletes
                    // the settings object when the lambda ends.
                    result = settings.release();
                    break;
                case QSettings::AccessError:
                    logText("WARNING",
                            jov::resviewText(5342, "%1 file '%2' cannot be accessed.\nDefault settings are used.")
                                .arg(label, path));
                    break;
                case QSettings::FormatError:
                    logText("WARNING",
                            jov::resviewText(5346, "%1 file '%2' is a malformed INI file.\nDefault settings are used.")
                                .arg(label, path));
                    break;
            }
        },
        mReportTimer);
    return result;
}

namespace {

// What in a report-parameters file the dialogue would take silently or without bound: a format
// it does not know (it keeps its own) and a column list longer than the columns it offers.
QString reportParametersProblem(const QSettings& settings, int offeredColumns) {
    // Answers empty text when the file can be used, else the reason as a part of a sentence, which
    // the caller sets into its own message.
    const QString format = QStringLiteral("ReportHeader/format");
    // A file without a format is accepted. With one, the value must be a whole number from 0 to 2:
    // '2' passes, '3' fails the range and 'pdf' fails the conversion, where toInt() clears ok. The
    // range test relies on the three format constants following one another.
    if (settings.contains(format)) {
        bool ok = false;
        const int value = settings.value(format).toInt(&ok);
        if (!ok || value < ReportFormatXml || value > ReportFormatExcel)
            return QStringLiteral("the report format '%1' is none of 0 (XML), 1 (HTML) and 2 (Excel)")
                .arg(settings.value(format).toString());
    }
    // A missing entry gives an empty list, so its size is 0 and it passes.
    const int columns = settings.value(QStringLiteral("ReportHeader/columns")).toStringList().size();
    if (columns > offeredColumns)
        return QStringLiteral("it lists %1 report columns, more than the %2 there are")
            .arg(columns)
            .arg(offeredColumns);
    return QString();
}

}  // namespace

// False means that no report should be written: the file was refused, or the guarded code did not
// complete. A file that openIniSettings() could not open is not a refusal, and generation goes on
// with the settings the dialogue has. mReportHeaderDialogue must exist before the call, as
// generateReport() sees to.
bool Resview::restoreReportParameters(const QString& paramsIni) {
    bool refused = false;
    const bool completed = jov::guardSlot(
        this,
        [&] {
            const QString label = jov::resviewText(5295, "Report parameters");
            std::unique_ptr<QSettings> settings(openIniSettings(paramsIni, label));
            if (!settings) return;  // the defaults stand, as the log says
            // The whole check runs before the dialogue is given anything, so a refused file leaves
            // its settings as they were.
            const QString problem = reportParametersProblem(*settings, reportColumnNames().size());
            if (!problem.isEmpty()) {
                showReportError(QStringLiteral("%1 file '%2' cannot be used: %3.\nNo report is written.")
                                    .arg(label, paramsIni, problem));
                // A return inside the lambda leaves only the lambda, so the refusal has to be
                // carried out through this flag.
                refused = true;
                return;
            }
            mReportHeaderDialogue->restoreReportHeaderSettings(settings.get());
        },
        mReportTimer);
    return completed && !refused;
}

void Resview::restoreReportHeaderSettings() {
    std::unique_ptr<QSettings> settings = openSettingsForRead();
    // When no settings can be opened the dialogue simply keeps what it has; saving below treats
    // that case the same way and writes nothing.
    if (settings) mReportHeaderDialogue->restoreReportHeaderSettings(settings.get());
}

void Resview::saveReportHeaderSettings() {
    std::unique_ptr<QSettings> settings = openSettingsForWrite();
    if (settings) mReportHeaderDialogue->saveReportHeaderSettings(settings.get());
}

// ---- The header dialogue ----

void Resview::excelTemplatePath(QString& out) {
    // The path is empty when the host finds no such file. writeExcelReport() reports an empty
    // template path later, when an Excel report is really asked for.
    out = kardoPath(GEN_LEVEL_SYSTEM, "report_templates/jovReportTemplate.xlsx");
}

void Resview::reportTemplatesFolder(QString& out) { out = kardoPath(GEN_LEVEL_SYSTEM, "report_templates"); }

void Resview::initReportColumns() { mReportHeaderDialogue->initReportColumnsList(reportColumnNames()); }

void Resview::setUpReportHeaderDialogue() {
    // The dialogue is made once per window and kept, so what the user entered is still there the
    // next time and the paths, columns and saved settings below are set up a single time.
    if (mReportHeaderDialogue) {
        mReportHeaderDialogue->setHeaderChanged(false);
        return;
    }
    // The dialogue takes over the window's own flags, less the minimize, maximize and context help
    // buttons.
    const Qt::WindowFlags flags = windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint;
    mReportHeaderDialogue = new ReportHeaderDialogue(this, flags);
    mReportHeaderDialogue->setWindowModality(Qt::WindowModal);
    QString path;
    excelTemplatePath(path);
    mReportHeaderDialogue->setExcelTemplatePath(path);
    reportTemplatesFolder(path);
    mReportHeaderDialogue->setExcelTemplateFolder(path);
    char found[kPathSize] = {0};
    bool exists = false;
    // Called directly and not through kardoPath(), which throws on a host failure: here a failure
    // or a missing file only leaves the configuration folder unset. The folder is the one that
    // holds the file, so '/home/u/jovSettings.ini' gives '/home/u'.
    if (gen__kardo_get_dir(GEN_LEVEL_USER, "jovSettings.ini", found, kPathSize, &exists) == 0 && exists)
        mReportHeaderDialogue->setReportConfigDir(QFileInfo(QString::fromLocal8Bit(found)).absolutePath());
    // The columns are put in before the saved settings are restored, since those settings can hold
    // a choice of columns.
    initReportColumns();
    restoreReportHeaderSettings();
}

// ---- Header, share list, extension ----

void Resview::fillReportHeader() {
    // The report, the dialogue and the header item must all be there before the header can be
    // filled; each check stops the call with kNotCreated before anything has been changed.
    RepModel* report = mStepReport.model();
    JOV_CHECK_L_PTR(report, jov::kNotCreated);
    JOV_CHECK_L_PTR(this->mReportHeaderDialogue, jov::kNotCreated);
    RepItem* header = mStepReport.headerItem();
    JOV_CHECK_L_PTR(header, jov::kNotCreated);
    const QString today = jov::reportDateText();
    RepItem* found = report->findRepItem(QStringLiteral("ReportHeader"));
    const bool stale = found && found->data() && found->attribute(QStringLiteral("date")) != today;
    // With neither an outdated date nor a change in the dialogue the header stays as it is, and
    // the host queries, the board pictures and the saving of settings below are all skipped.
    if (!stale && !mReportHeaderDialogue->headerChanged()) return;

    ReportHeaderDialogue& d = *mReportHeaderDialogue;
    char customer[kPathSize] = {0};
    JOV_HOST_THROW(tav__data_get_customer(mDataManager->getStepID(), customer, kPathSize));
    QString job;
    QString step;
    mDataManager->jobAndStepNames(job, step);

    // The customer, job and step names have been fetched by now, so a failing customer query
    // throws while the old header is still whole. From here on the children are built anew, which
    // keeps a second generation from doubling them.
    report->removeAllChildren(header);
    report->addRepItem(header, QStringLiteral("Title"), QStringLiteral("text"), d.title());
    report->addRepItem(header, QStringLiteral("Customer"), QStringLiteral("name"), QString::fromLocal8Bit(customer));
    report->addRepItem(header, QStringLiteral("User"), QStringLiteral("name"), fromHost(pim__login_get_account(7)));
    report->addRepItem(header, QStringLiteral("Description"), QStringLiteral("text"), d.description());
    report->addRepItem(header, QStringLiteral("Date"), QStringLiteral("date"), today);
    report->addRepItem(header, QStringLiteral("Software"), QStringLiteral("version"),
                       fromHost(pim__ver_get_product(3)));
    RepItem* jobItem = report->addRepItem(header, QStringLiteral("Job"), QStringLiteral("jobName"), job);
    // Checked because two more attributes are set on this item, while the results of the other
    // adds are not used.
    JOV_CHECK_L_PTR(jobItem, jov::kNotCreated);
    jobItem->addAttribute(QStringLiteral("stepName"), step);
    jobItem->addAttribute(QStringLiteral("description"), d.jobDescription());
    addBoardImagesToReport();
    const QString logo = QStringLiteral("%1/%2/%3/%4").arg(mInstallFolder, "all", "pixmaps", "Pellam.png");
    report->addRepItem(header, QStringLiteral("PellamLogo"), QStringLiteral("image"), QImage(logo));
    // No logo chosen is an empty image, not a file without a name.
    const QString customerLogo = d.customerLogoPath();
    report->addRepItem(header, QStringLiteral("CustomerLogo"), QStringLiteral("image"),
                       customerLogo.isEmpty() ? QImage() : QImage(customerLogo));
    // Reached only when the header was rebuilt, so the settings are written together with the
    // header that was made from them.
    saveReportHeaderSettings();
}

void Resview::addBoardImagesToReport() {
    const bool top = mReportHeaderDialogue->showTopSide();
    const bool bottom = mReportHeaderDialogue->showBottomSide();
    // Tested ahead of the board viewer, so a report without board pictures can be made with no
    // viewer at all.
    if (!top && !bottom) return;
    JOV_CHECK_L_PTR(this->mBoardViewer, jov::kNotCreated);
    QImage topImage;
    QImage bottomImage;
    // One call draws both sides, whatever the user chose. Each picture is then added only if its
    // side is wanted and the image is not null, so with only the top side chosen the bottom image
    // is dropped.
    JOV_HOST_THROW(mBoardViewer->addCompLayerImages(boardFrame(), &topImage, &bottomImage));
    RepModel* report = mStepReport.model();
    if (top && !topImage.isNull())
        report->addRepItem(mStepReport.headerItem(), QStringLiteral("TopView"), QStringLiteral("image"), topImage);
    if (bottom && !bottomImage.isNull())
        report->addRepItem(mStepReport.headerItem(), QStringLiteral("BottomView"), QStringLiteral("image"),
                           bottomImage);
}

void Resview::fillReportSharelist() {
    RepModel* report = mStepReport.model();
    JOV_CHECK_L_PTR(report, jov::kNotCreated);
    char path[kPathSize] = {0};
    JOV_HOST_THROW(ruv__vennor_get_sharelist_file(mDataManager->getStepID(), 1, path, kPathSize));
    const QString file = QString::fromLocal8Bit(path);
    // Without a share list file the call ends before anything is removed, and a share list already
    // in the report stays.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    // Loaded into a model of its own, so a file that fails halfway cannot leave parts of itself in
    // the report. This model is destroyed when the function returns.
    auto sharelist = std::make_unique<RepModel>();
    QString error;
    if (!sharelist->loadReport(file, &error)) {
        // A damaged share-list file keeps the share list the report has.
        logText("WARNING", QStringLiteral("Share list '%1' is not read: %2").arg(file, error));
        return;
    }
    RepItem* mainRepItem = report->findRepItem(QStringLiteral("Report"));
    JOV_CHECK_L_PTR(mainRepItem, jov::kNotCreated);
    // The old list goes only after the new one has been loaded. Without this step each generation
    // would add one more share list under the report item.
    if (RepItem* old = report->findRepItem(QStringLiteral("KLY_SHARELIST"))) {
        report->removeAllChildren(old);
        report->removeFromReport(mainRepItem, old, QStringLiteral("KLY_SHARELIST"));
    }
    const QDir folder = QFileInfo(file).absoluteDir();
    if (RepItem* list = sharelist->findRepItem(QStringLiteral("SL_ITEM_LIST"))) {
        for (int i = 0; i < list->childCount(); ++i) {
            RepItem* child = list->child(i);
            RepItem* entry = child ? child->findByTag(QStringLiteral("SL_IMAGE_NAME")) : nullptr;
            // An entry without a picture name is passed over and stays in the list without images.
            if (!entry || !entry->attributes().attrExists(QStringLiteral("V"))) continue;
            // Only the picture's name counts: the folder is always the share list's own.
            const QFileInfo named(entry->attribute(QStringLiteral("V")));
            // Only the last suffix is cut off: 'a.b.png' gives the base 'a.b' and the suffix
            // 'png'. A folder in the stored name is lost here, which is what ties the picture to
            // the share list's own folder.
            const QString base = named.completeBaseName();
            if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) continue;
            // Each entry can have two pictures that differ by an ending of the name. For a stored
            // '/x/p1.png' the share list's folder is searched for 'p1.png', kept as SL_IMAGE, and
            // for 'p1_bv.png', kept as SL_OVERVIEW_AREA.
            const std::pair<const char*, const char*> pictures[] = {{"SL_IMAGE", ""}, {"SL_OVERVIEW_AREA", "_bv"}};
            for (const auto& [attr, suffix] : pictures) {
                // All four parts go into a single arg() call, so a '%1' inside a folder or file
                // name is not taken for a placeholder.
                const QString picture =
                    QStringLiteral("%1/%2%3.%4").arg(folder.absolutePath(), base, suffix, named.suffix());
                // Tested for each picture on its own, so a missing overview does not cost the
                // entry its main image.
                if (QFileInfo(picture).isFile()) entry->addAttribute(QString::fromLatin1(attr), QImage(picture));
            }
        }
    }
    if (RepItem* shared = sharelist->findRepItem(QStringLiteral("KLY_SHARELIST"))) mainRepItem->appendItem(shared);
}

void Resview::fillReportExtension() {
    RepModel* report = mStepReport.model();
    JOV_CHECK_L_PTR(report, jov::kNotCreated);
    RepItem* mainRepItem = report->findRepItem(QStringLiteral("Report"));
    JOV_CHECK_L_PTR(mainRepItem, jov::kNotCreated);
    // Kept in a member because addExtensionSection() hangs every section under this item; it has
    // to be set before the first section is added.
    mReportExtensionItem = report->findRepItem(QStringLiteral("ReportExtension"));
    if (!mReportExtensionItem) {
        mReportExtensionItem = report->addRepItem(mainRepItem, QStringLiteral("ReportExtension"), QString(), QString());
        JOV_CHECK_L_PTR(this->mReportExtensionItem, jov::kNotCreated);
    } else {
        // An extension from an earlier generation is emptied and used again, so its sections are
        // not doubled.
        report->removeAllChildren(mReportExtensionItem);
    }
    // Names the units the section values are in; the same mUnits goes to the host with each
    // section query below.
    report->addRepItem(mReportExtensionItem, QStringLiteral("Display"), QStringLiteral("Units"),
                       fromHost(gen__kardo_get_Units_str(mUnits)));
    const int stepId = mDataManager->getStepID();
    addBareBoardSection(stepId);
    addComponentSection(stepId);
    addBomPartsSection(stepId);
    addDrillsSection(stepId);
    addNetsSection(stepId);
}

namespace {

using RowFunction = int (*)(int, int, int*, const char**, const char**);

// One plain section: a row item per named row, under the section item.
void addPlainSection(RepModel* report, RepItem* section, const QString& rowTag, RowFunction rows, int stepId,
                     int units) {
    // The index is the host's cursor: -1 starts the walk, the row function moves it on, and a
    // negative value after a call means the end. A section of three rows therefore takes four
    // calls, the last of which adds nothing.
    int index = -1;
    for (;;) {
        // Both pointers are cleared for each call, so a row for which the host sets no name or
        // value does not repeat the one before.
        const char* name = nullptr;
        const char* value = nullptr;
        JOV_HOST_THROW(rows(stepId, units, &index, &name, &value));
        // Tested before the name. At the end the name may be null, and the continue below would
        // then call again with a negative index, just as the first call does, and start the walk
        // over.
        if (index < 0) return;
        if (!name || !name[0]) continue;
        RepItem* row = report->addRepItem(section, rowTag, QStringLiteral("Name"), QString::fromLocal8Bit(name));
        // A row without a value is kept, with an empty value attribute.
        if (row) row->addAttribute(QStringLiteral("value"), fromHost(value));
    }
}

}  // namespace

// Needs the item that fillReportExtension() has set. The result is checked here, so callers can
// use it without a test of their own.
RepItem* Resview::addExtensionSection(const char* tag, const char* checkName) {
    RepItem* section =
        mStepReport.model()->addRepItem(mReportExtensionItem, QString::fromLatin1(tag), QString(), QString());
    // The file and line passed on are those of this helper for each section, so checkName is what
    // tells in the error which section could not be made.
    if (!L_VALID(section)) jov::throwMissingPointer(checkName, jov::kNotCreated, __FILE__, __LINE__);
    return section;
}

void Resview::addBareBoardSection(int stepId) {
    addPlainSection(mStepReport.model(), addExtensionSection("BareBoard", "BareBoardItem"),
                    QStringLiteral("BareBoardValue"), tav__jov_report_bare_board, stepId, mUnits);
}

void Resview::addComponentSection(int stepId) {
    addPlainSection(mStepReport.model(), addExtensionSection("Component", "ConponentItem"),
                    QStringLiteral("ComponentValue"), tav__jov_report_component, stepId, mUnits);
}

void Resview::addNetsSection(int stepId) {
    addPlainSection(mStepReport.model(), addExtensionSection("Nets", "NetsItem"), QStringLiteral("NetValue"),
                    tav__jov_report_nets, stepId, mUnits);
}

void Resview::addBomPartsSection(int stepId) {
    RepModel* report = mStepReport.model();
    RepItem* section = addExtensionSection("BOMParts", "BOMPartsItem");
    // Rows before the first part stay in the section rather than at the report's top level.
    RepItem* part = section;
    // The same cursor as in addPlainSection(), but a row without a name is a separator here: it
    // opens a new part, and the named rows after it go under that part. The rows (no name), A=1,
    // (no name), B=2 give two part items, the first with A and the second with B.
    int index = -1;
    for (;;) {
        const char* tag = nullptr;
        const char* name = nullptr;
        const char* value = nullptr;
        JOV_HOST_THROW(tav__jov_report_bom_parts(stepId, mUnits, &index, &tag, &name, &value));
        if (index < 0) return;
        if (!name || !name[0]) {
            part = report->addRepItem(section, QStringLiteral("part"), QString(), QString());
            // Checked at once because the following rows use the part as their parent.
            JOV_CHECK_L_PTR(part, jov::kNotCreated);
            continue;
        }
        // Parts leave out rows without a value, while the plain sections and the drills keep them
        // with an empty one.
        if (!value || !value[0]) continue;
        // The host chooses the item's tag for each row, unlike the other sections, where the tag
        // is fixed.
        RepItem* row = report->addRepItem(part, fromHost(tag), QStringLiteral("Name"), QString::fromLocal8Bit(name));
        if (row) row->addAttribute(QStringLiteral("value"), QString::fromLocal8Bit(value));
    }
}

void Resview::addDrillsSection(int stepId) {
    RepModel* report = mStepReport.model();
    RepItem* section = addExtensionSection("Drills", "DrillsItem");
    // As with the parts, named rows that come before the first separator go directly under the
    // section.
    RepItem* drill = section;
    int index = -1;
    for (;;) {
        const char* name = nullptr;
        const char* value = nullptr;
        JOV_HOST_THROW(tav__jov_report_drills(stepId, mUnits, &index, &name, &value));
        if (index < 0) return;
        // A row without a name starts the next drill. It carries no value into the report, and the
        // loop goes on to the rows that belong to it.
        if (!name || !name[0]) {
            drill = report->addRepItem(section, QStringLiteral("Drill"), QString(), QString());
            JOV_CHECK_L_PTR(drill, jov::kNotCreated);
            continue;
        }
        RepItem* row = report->addRepItem(drill, QStringLiteral("DrillValue"), QStringLiteral("Name"),
                                          QString::fromLocal8Bit(name));
        if (row) row->addAttribute(QStringLiteral("value"), fromHost(value));
    }
}

// ---- Generation ----

void Resview::generateReport(const QString& paramsIni, const QString& outputPath) {
    // The order of the steps matters. The dialogue must exist before a parameters file can be
    // restored into it; the parameters must be in before the header, which takes its title and
    // descriptions from the dialogue; and header, share list and extension must be in the tree
    // before writeReportFile() saves it.
    RepModel* report = mStepReport.model();
    JOV_CHECK_L_PTR(report, jov::kNotCreated);
    setUpReportHeaderDialogue();
    // Without a parameters file (the window's own Generate Report) the user's choice stands; the
    // user saw why a file was refused in a box, and the host learns it from the status.
    if (!paramsIni.isEmpty() && !restoreReportParameters(paramsIni)) throw InternalException(jov::kReportNotWritten);
    fillReportHeader();
    fillReportSharelist();
    fillReportExtension();
    // Set after the parameters, so that the path goes to the format they chose and the caller's
    // path is the later of the two. An empty path leaves the dialogue's own.
    if (!outputPath.isEmpty())
        mReportHeaderDialogue->setReportPath(mReportHeaderDialogue->reportFormat(), outputPath, true);
    // The user saw why in a box; the host learns it from the status.
    if (!writeReportFile()) throw InternalException(jov::kReportNotWritten);
}

bool Resview::writeReportFile() {
    JOV_CHECK_L_PTR(mStepReport.model(), jov::kNotCreated);
    JOV_CHECK_L_PTR(this->mReportHeaderDialogue, jov::kNotCreated);
    const int reportId = mStepReport.entityId();
    // An id of -1 means there is no stored entity behind the report. Storing is then skipped and
    // the report file is still written from the tree in memory.
    if (reportId != -1) {
        int changed = 0;
        JOV_HOST_THROW(tav__data_change_check(reportId, &changed));
        // Only the report is stored: the user's other edits are theirs to save or drop.
        if (changed) logText("NONE", QStringLiteral("The job has unsaved changes; only the report is stored."));
        // The host writes only an entity whose model is this window's.
        IWindowRegistry* registry = jov::windowRegistry();
        JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
        // Has to come before the write: a failed validation throws, and the write below is not
        // reached.
        JOV_HOST_THROW(registry->validateReportEntity(reportId));
        JOV_HOST_THROW(ruv__vennor_write_jvp(reportId));
    }
    // The writers answer false after telling or asking the user themselves, and generateReport()
    // turns that into kReportNotWritten. A format that matches no case ends in the same answer,
    // without a box.
    switch (mReportHeaderDialogue->reportFormat()) {
        case ReportFormatXml:
            return writeXmlReport(mReportHeaderDialogue->getReportPath(ReportFormatXml));
        case ReportFormatHtml:
            return writeHtmlReport();
        case ReportFormatExcel:
            return writeExcelReport();
    }
    return false;
}

QString Resview::reportBoxTitle(int line) const { return jov::resviewText(line, "Generate JOV Report"); }

void Resview::showReportWarning(int titleLine, const QString& text) {
    // Logged before the box opens, so the text is on record while the box still waits for the
    // user.
    logText("ERROR", text);
    // Covers a wait cursor that may be set during generation; the restore after the box brings it
    // back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(reportBoxTitle(titleLine));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
}

void Resview::showReportError(const QString& text) { showReportWarning(5513, text); }

bool Resview::checkFileFound(const QString& path) {
    // A folder of that name does not count as found. On false the box has already been shown, so
    // the caller has only to return.
    if (!path.isEmpty() && QFileInfo(path).isFile()) return true;
    showReportError(jov::resviewText(5502, "Unable to find the file: '%1'.").arg(path));
    return false;
}

bool Resview::removeFileIfExists(const QString& path) {
    // A file that is not there counts as removed. The tests run from left to right, so remove() is
    // called only for a path that exists.
    if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
    showReportError(jov::resviewText(5490, "Unable to delete the file: '%1'.").arg(path));
    return false;
}

bool Resview::ensureReportFolder(const QString& path) {
    // An existing folder is taken as it is; otherwise mkpath() makes it together with any missing
    // parents. An empty path is refused before either is tried.
    if (!path.isEmpty() && (QFileInfo(path).isDir() || QDir().mkpath(path))) return true;
    showReportWarning(5624, jov::resviewText(5620,
                                             "Unable to create path '%1'.\nPlease check write permissions and "
                                             "path validity.")
                                .arg(path));
    return false;
}

void Resview::fileErrorText(int error, const QString& name, QString& out) {
    // No error leaves the caller's text as it was, whereas a number above 14 or below 0 leaves it
    // empty, because it is cleared before the lookup.
    if (error == 0) return;
    out.clear();
    // In the order of QFileDevice::FileError from ReadError on, with index 0 standing for error 1.
    // WriteError is 2 and so picks the second text, the one about writing; the entries must not be
    // reordered.
    static const char* const texts[] = {"An error occurred when reading from file %1.",
                                        "An error occurred when writing to file %1.",
                                        "A fatal error occurred; file %1.",
                                        "A resource error occurred; file %1.",
                                        "File %1 could not be opened.",
                                        "The operation was aborted; file %1.",
                                        "A timeout occurred; file %1.",
                                        "An unspecified error occurred; file %1.",
                                        "File %1 could not be removed.",
                                        "File %1 could not be renamed.",
                                        "The position in file %1 could not be changed.",
                                        "File %1 could not be resized.",
                                        "File %1 could not be accessed (permissions error).",
                                        "File %1 could not be copied."};
    if (error >= 1 && error <= 14) out = QString::fromLatin1(texts[error - 1]).arg(name);
}

bool Resview::askReplaceFile(const QString& path) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(reportBoxTitle(5828));
    box.setText(jov::resviewText(5826, "File %1 exists; replace it?").arg(path));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::NoButton);
    // Closing the box in any way other than with Yes counts as No, so the existing file is kept.
    const bool yes = box.exec() == QMessageBox::Yes;
    QApplication::restoreOverrideCursor();
    return yes;
}

bool Resview::writeXmlReport(const QString& path) {
    // Caught first, because an empty path would otherwise pass for a file that does not exist yet
    // and go on to the making of its folder.
    if (path.isEmpty()) {
        showReportError(jov::resviewText(5502, "Unable to find the file: '%1'.").arg(path));
        return false;
    }
    // An existing file already has its folder, so the folder is made only on the other branch. The
    // old file is deleted before saving, and if that fails nothing is written.
    if (QFileInfo::exists(path)) {
        // No is the user's choice: no box, but no report either, which the caller's status says.
        if (!askReplaceFile(path)) {
            logText("WARNING",
                    QStringLiteral("The report file '%1' exists and is kept; no report is written.").arg(path));
            return false;
        }
        if (!removeFileIfExists(path)) return false;
    } else if (!ensureReportFolder(QFileInfo(path).absolutePath())) {
        return false;
    }
    RepModel* report = mStepReport.model();
    JOV_CHECK_L_PTR(report, jov::kNotCreated);
    // The tree in memory is the report as it stands now (header and extension just filled).
    if (report->saveReport(path)) return true;
    QString text;
    // saveReport() answers only yes or no here, so each failure is shown with the text for a write
    // error.
    fileErrorText(QFileDevice::WriteError, path, text);
    showReportWarning(5901, text);
    return false;
}

void Resview::excelReportToolPath(QString& out) {
    // With '/opt/k' as the host's folder this gives '/opt/k/misc/JovReport' followed by the suffix
    // the build defines for executables.
    out = QStringLiteral("%1/misc/JovReport%2")
              .arg(QString::fromLocal8Bit(gen__kardo_get_epath()), QStringLiteral(JOV_EXECUTABLE_SUFFIX));
}

bool Resview::writeExcelReport() {
    jov::ExcelToolRun run;
    excelReportToolPath(run.tool);
    // The tool and the template are checked before any folder or file is made, so a missing one
    // leaves nothing behind.
    if (!checkFileFound(run.tool)) return false;
    run.layout = mReportHeaderDialogue->excelTemplatePath();
    if (!checkFileFound(run.layout)) return false;
    run.output = mReportHeaderDialogue->getReportPath(ReportFormatExcel);
    if (run.output.isEmpty()) {
        showReportError(jov::resviewText(5502, "Unable to find the file: '%1'.").arg(run.output));
        return false;
    }
    const QString outputFolder = QFileInfo(run.output).absolutePath();
    if (!ensureReportFolder(outputFolder)) return false;
    // A fresh folder of our own: never a user's file of the intermediate's name.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("jov_report_XXXXXX")));
    // The folder and its contents are deleted when work goes out of scope, on each return below.
    // It has to stay in scope until the tool has finished, because the tool's input file lies in
    // it.
    if (!work.isValid()) {
        showReportError(jov::resviewText(5620,
                                         "Unable to create path '%1'.\nPlease check write permissions and "
                                         "path validity.")
                            .arg(QDir::tempPath()));
        return false;
    }
    run.reportXml = QDir(work.path()).filePath(QStringLiteral("jov_report.xml"));
    // The save must succeed and the file must really be there, since the tool is started on it
    // next.
    if (!mStepReport.model()->saveReport(run.reportXml) || !QFileInfo(run.reportXml).isFile()) {
        QString text;
        fileErrorText(QFileDevice::WriteError, run.reportXml, text);
        showReportError(text);
        return false;
    }
    char temp[kPathSize] = {0};
    // The log goes to the host's temporary place, or next to the report if the host gives none. It
    // is not put into the work folder, which is gone by the time the user follows the failure text
    // to the log.
    const QString logFolder =
        gen__fs_tempname(0, 0, temp, kPathSize) == 0 && temp[0] ? QString::fromLocal8Bit(temp) : outputFolder;
    run.log = QDir(logFolder).filePath(QStringLiteral("jov_report.log"));
    run.open = mReportHeaderDialogue->openInWebBrowser();
    // Logged ahead of the path check, so a command that is turned down there can be found in the
    // log as well.
    logText("NONE", run.commandLineText());
    // Checked before the tool is started: a path with such a character ends here and no process is
    // run.
    if (const QString unsafe = run.unsafePath(); !unsafe.isEmpty()) {
        showReportError(QStringLiteral("The path '%1' holds a double quote or a control character; the Excel report "
                                       "tool cannot be given it.")
                            .arg(unsafe));
        return false;
    }
    QString why;
    const int exit = jov::runExcelTool(run, &why);
    // Exit 3: written, but the workbook could not be opened for the user.
    const bool written = (exit == 0 || exit == 3) && QFileInfo(run.output).isFile();
    // The exit code alone is not enough: with an exit of 0 but no output file the report still
    // counts as not written.
    if (!written) {
        // The reason goes to the log only; the box names the output file and the tool's log.
        if (!why.isEmpty()) logText("ERROR", QStringLiteral("Excel report tool: %1").arg(why));
        showReportError(jov::resviewText(5478, "Unable to create the report file: '%1'.\nFor details see %2")
                            .arg(run.output, run.log));
        return false;
    }
    if (exit == 3)
        logText("WARNING", QStringLiteral("The Excel report '%1' was written but not opened.").arg(run.output));
    return true;
}

// ---- The window's report actions ----

void Resview::on_actionGenerate_Report_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // Needed before exec(), since on the first use the dialogue does not exist yet.
            // Rejecting it ends the slot before any command is sent, so neither the report nor a
            // file is touched.
            setUpReportHeaderDialogue();
            // Without windows the dialogue's settings stand as they are.
            if (!gui__x_windows_off() && mReportHeaderDialogue->exec() == QDialog::Rejected) return;
            QString job;
            QString step;
            mDataManager->jobAndStepNames(job, step);
            const QByteArray jobText = job.toLocal8Bit();
            const QByteArray stepText = step.toLocal8Bit();
            // The host answers by generating the report through the module's export. A report
            // that was not written has told the user why already; any other failure is shown here.
            const int status = jov::sendLineCommand(-1, 0, "jov_generate_report,job=%s,step=%s", {jobText, stepText});
            // kReportNotWritten is the status that generateReport() throws after the user has been
            // told, so it is let through here to spare a second box.
            if (status != jov::kReportNotWritten) JOV_HOST_THROW(status);
        },
        mReportTimer);
}

void Resview::on_actionReset_Report_triggered() {
    jov::guardSlot(
        this,
        [&] {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            QeltQMessageBox box;
            box.setIcon(QMessageBox::NoIcon);
            box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
            box.setWindowTitle(jov::resviewText(5209, "Reset JOV Report"));
            box.setText(jov::resviewText(5209, "JOV report will be reset."));
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            // The answer is kept in a variable so that the cursor can be restored first;
            // resetReport() then runs without the arrow set for the box.
            const int answer = box.exec();
            QApplication::restoreOverrideCursor();
            // Without windows the box answers 0, which is no Ok: the report stays.
            if (answer == QMessageBox::Ok) resetReport();
        },
        mReportTimer);
}
