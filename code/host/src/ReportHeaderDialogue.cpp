// Viewer library: the report header dialogue.
#include "ReportHeaderDialogue.h"

#include "ui_ReportHeaderDialogue.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSettings>

namespace {

// The save and restore methods both open this group, so the two must keep using the same name.
const char* const kGroup = "ReportHeader";
// Entry f names the setting for mPaths[f], and mPaths is indexed by the ReportFormat value.
// Reordering the keys would load a stored path into another format's slot.
const char* const kPathKeys[3] = {"xmlPath", "htmlFolder", "excelPath"};

}  // namespace

ReportHeaderDialogue::ReportHeaderDialogue(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mUi(std::make_unique<Ui_ReportHeaderDialogue>()) {
    // The widgets exist only after this call, so everything below depends on it running first.
    mUi->setupUi(this);
    // These defaults are set before any signal is connected, so they do not count as changes.
    mUi->titleEdit->setText(tr("Manufacturability Assessment Report"));
    mUi->topSideCheck->setChecked(true);
    mUi->bottomSideCheck->setChecked(true);
    // textEdited fires for typing but not for setText, so code that fills these fields must call
    // markChanged itself when the change should count.
    for (QLineEdit* edit : {mUi->titleEdit, mUi->jobDescriptionEdit, mUi->logoEdit})
        connect(edit, &QLineEdit::textEdited, this, &ReportHeaderDialogue::markChanged);
    // QPlainTextEdit has no signal for user edits alone; textChanged also fires for setPlainText.
    connect(mUi->descriptionEdit, &QPlainTextEdit::textChanged, this, &ReportHeaderDialogue::markChanged);
    // toggled also fires when code calls setChecked, but only if the state really changes.
    for (QCheckBox* box : {mUi->topSideCheck, mUi->bottomSideCheck})
        connect(box, &QCheckBox::toggled, this, &ReportHeaderDialogue::markChanged);
    connect(mUi->formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportHeaderDialogue::showFormatPath);
    // textChanged is used here so that a path set by browseReportPath is stored as well as a typed
    // one. The flag tells the handler that showFormatPath is merely displaying a stored path.
    connect(mUi->pathEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mShowingPath) mPaths[static_cast<size_t>(reportFormat())] = text;
    });
    connect(mUi->pathButton, &QToolButton::clicked, this, &ReportHeaderDialogue::browseReportPath);
    connect(mUi->templateButton, &QToolButton::clicked, this, &ReportHeaderDialogue::browseTemplate);
    connect(mUi->logoButton, &QToolButton::clicked, this, &ReportHeaderDialogue::browseLogo);
    // setupUi ran before the combo was connected, so the path field and the dependent widgets are
    // brought into line once by hand.
    showFormatPath();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and this is where its
// header is included.
ReportHeaderDialogue::~ReportHeaderDialogue() = default;

void ReportHeaderDialogue::setExcelTemplatePath(const QString& path) { mUi->templateEdit->setText(path); }
// Used only as the starting folder of browseTemplate while the template field is empty.
void ReportHeaderDialogue::setExcelTemplateFolder(const QString& folder) { mTemplateFolder = folder; }
void ReportHeaderDialogue::setReportConfigDir(const QString& folder) { mConfigDir = folder; }

void ReportHeaderDialogue::initReportColumnsList(const QStringList& columns) {
    mUi->columnsList->clear();
    for (const QString& column : columns) {
        // Passing the list to the constructor appends the item and gives the list ownership, so
        // clear() deletes it.
        auto* item = new QListWidgetItem(column, mUi->columnsList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Names that are not offered and repeats are dropped. With A, B, C, D offered and C, X, A, C
// passed in, the list becomes C, A, B, D, with C and A checked.
void ReportHeaderDialogue::setReportColumns(const QStringList& columns) {
    // The chosen ones first in their order, checked; the others after them, unchecked.
    QStringList offered;
    // The texts are copied out first because initReportColumnsList clears the list.
    for (int i = 0; i < mUi->columnsList->count(); ++i) offered << mUi->columnsList->item(i)->text();
    QStringList order;
    for (const QString& c : columns)
        if (offered.contains(c) && !order.contains(c)) order << c;
    // Taken before the rest are appended, so it marks the first row to uncheck: 2 in the example,
    // which unchecks B and D.
    const int chosen = order.size();
    for (const QString& c : offered)
        if (!order.contains(c)) order << c;
    initReportColumnsList(order);
    for (int i = chosen; i < mUi->columnsList->count(); ++i) mUi->columnsList->item(i)->setCheckState(Qt::Unchecked);
}

// Returns the checked columns in list order, the form setReportColumns takes to rebuild that
// choice.
QStringList ReportHeaderDialogue::reportColumns() const {
    QStringList out;
    for (int i = 0; i < mUi->columnsList->count(); ++i) {
        const QListWidgetItem* item = mUi->columnsList->item(i);
        if (item->checkState() == Qt::Checked) out << item->text();
    }
    return out;
}

// Call this after initReportColumnsList: stored columns are matched against those already in the
// list, and an empty list stays empty.
void ReportHeaderDialogue::restoreReportHeaderSettings(QSettings* settings) {
    if (!settings) return;
    settings->beginGroup(kGroup);
    // Filling the description or toggling a side below calls markChanged, so the flag is
    // remembered here and put back at the end.
    const bool changed = mHeaderChanged;
    // A missing key leaves the present text alone, while a stored empty string replaces it.
    if (settings->contains("title")) mUi->titleEdit->setText(settings->value("title").toString());
    if (settings->contains("description"))
        mUi->descriptionEdit->setPlainText(settings->value("description").toString());
    if (settings->contains("jobDescription"))
        mUi->jobDescriptionEdit->setText(settings->value("jobDescription").toString());
    if (settings->contains("customerLogo")) mUi->logoEdit->setText(settings->value("customerLogo").toString());
    mUi->topSideCheck->setChecked(settings->value("showTopSide", mUi->topSideCheck->isChecked()).toBool());
    mUi->bottomSideCheck->setChecked(settings->value("showBottomSide", mUi->bottomSideCheck->isChecked()).toBool());
    mUi->openCheck->setChecked(settings->value("openInWebBrowser", mUi->openCheck->isChecked()).toBool());
    // This writes to mPaths directly, past the path field; showFormatPath below brings the field
    // up to date.
    for (int f = 0; f < 3; ++f)
        if (settings->contains(kPathKeys[f])) mPaths[static_cast<size_t>(f)] = settings->value(kPathKeys[f]).toString();
    if (settings->contains("excelTemplate")) mUi->templateEdit->setText(settings->value("excelTemplate").toString());
    if (settings->contains("columns")) setReportColumns(settings->value("columns").toStringList());
    bool ok = false;
    // A missing key falls back to the current format. Text that is no number clears ok, and a
    // number such as 7 fails the range check; either way the combo stays as it is.
    const int format = settings->value("format", reportFormat()).toInt(&ok);
    settings->endGroup();
    if (ok && format >= 0 && format <= 2) mUi->formatCombo->setCurrentIndex(format);
    // Called explicitly because setCurrentIndex emits nothing when the index is unchanged, though
    // the path may have been replaced.
    showFormatPath();
    // Restoring is no edit by the user.
    mHeaderChanged = changed;
}

void ReportHeaderDialogue::saveReportHeaderSettings(QSettings* settings) const {
    if (!settings) return;
    settings->beginGroup(kGroup);
    settings->setValue("title", title());
    settings->setValue("description", description());
    settings->setValue("jobDescription", jobDescription());
    settings->setValue("customerLogo", customerLogoPath());
    settings->setValue("showTopSide", showTopSide());
    settings->setValue("showBottomSide", showBottomSide());
    settings->setValue("openInWebBrowser", openInWebBrowser());
    settings->setValue("format", static_cast<int>(reportFormat()));
    // The paths of all three formats are kept, not just that of the selected one.
    for (int f = 0; f < 3; ++f) settings->setValue(kPathKeys[f], mPaths[static_cast<size_t>(f)]);
    settings->setValue("excelTemplate", excelTemplatePath());
    settings->setValue("columns", reportColumns());
    settings->endGroup();
}

QString ReportHeaderDialogue::title() const { return mUi->titleEdit->text(); }
QString ReportHeaderDialogue::description() const { return mUi->descriptionEdit->toPlainText(); }
QString ReportHeaderDialogue::jobDescription() const { return mUi->jobDescriptionEdit->text(); }
QString ReportHeaderDialogue::customerLogoPath() const { return mUi->logoEdit->text(); }
bool ReportHeaderDialogue::showTopSide() const { return mUi->topSideCheck->isChecked(); }
bool ReportHeaderDialogue::showBottomSide() const { return mUi->bottomSideCheck->isChecked(); }
QString ReportHeaderDialogue::excelTemplatePath() const { return mUi->templateEdit->text(); }
bool ReportHeaderDialogue::openInWebBrowser() const { return mUi->openCheck->isChecked(); }

ReportFormat ReportHeaderDialogue::reportFormat() const {
    // The combo index serves as the enum value, so the entries must follow the enum's order. With
    // nothing selected the index is -1, which becomes 0.
    return static_cast<ReportFormat>(qBound(0, mUi->formatCombo->currentIndex(), 2));
}

// A change of index reaches showFormatPath through the combo's signal, so the path field follows.
void ReportHeaderDialogue::setReportFormat(ReportFormat format) { mUi->formatCombo->setCurrentIndex(format); }

QString ReportHeaderDialogue::getReportPath(ReportFormat format) const {
    return format >= 0 && format <= 2 ? mPaths[static_cast<size_t>(format)] : QString();
}

// With update false only the stored path changes and the field keeps its text. A path for a format
// that is not selected appears once that format is chosen.
void ReportHeaderDialogue::setReportPath(ReportFormat format, const QString& path, bool update) {
    if (format < 0 || format > 2) return;
    mPaths[static_cast<size_t>(format)] = path;
    if (update && format == reportFormat()) showFormatPath();
}

// Set from outside like an edit by the user: the header is rebuilt.
void ReportHeaderDialogue::setTitle(const QString& text) {
    mUi->titleEdit->setText(text);
    markChanged();
}
// No markChanged call is needed, since setPlainText emits the textChanged signal connected to it.
void ReportHeaderDialogue::setDescription(const QString& text) { mUi->descriptionEdit->setPlainText(text); }
void ReportHeaderDialogue::setJobDescription(const QString& text) {
    mUi->jobDescriptionEdit->setText(text);
    markChanged();
}
void ReportHeaderDialogue::setCustomerLogoPath(const QString& path) {
    mUi->logoEdit->setText(path);
    markChanged();
}
// The toggled signals mark the header as changed, and only if a box really changes.
void ReportHeaderDialogue::setShowSides(bool top, bool bottom) {
    mUi->topSideCheck->setChecked(top);
    mUi->bottomSideCheck->setChecked(bottom);
}
void ReportHeaderDialogue::setOpenInWebBrowser(bool open) { mUi->openCheck->setChecked(open); }

void ReportHeaderDialogue::showFormatPath() {
    // setText emits textChanged at once, so the flag has to be set around the call for the handler
    // to skip it.
    mShowingPath = true;
    mUi->pathEdit->setText(mPaths[static_cast<size_t>(reportFormat())]);
    mShowingPath = false;
    // Disabling the field keeps its text, so the template path is still saved and returns when
    // Excel is chosen again.
    mUi->templateEdit->setEnabled(reportFormat() == ReportFormatExcel);
    mUi->templateButton->setEnabled(reportFormat() == ReportFormatExcel);
    mUi->openCheck->setText(reportFormat() == ReportFormatHtml ? tr("&Open the report in the web browser")
                                                               : tr("&Open the report when it is written"));
}

void ReportHeaderDialogue::accept() {
    // A report needs a target and at least one column; say so rather than fail later.
    QString problem;
    // A path of blanks counts as missing. Only the first problem found is reported.
    if (getReportPath(reportFormat()).trimmed().isEmpty())
        problem = tr("Please choose where the report is written.");
    else if (reportColumns().isEmpty())
        problem = tr("Please choose at least one column.");
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), problem);
        // Returning without calling QDialog::accept keeps the dialogue open for correction.
        return;
    }
    QDialog::accept();
}

void ReportHeaderDialogue::browseReportPath() {
    const QString current = getReportPath(reportFormat());
    QString path;
    // The HTML report goes into a folder, the other two into a single file, hence the different
    // choosers.
    switch (reportFormat()) {
        case ReportFormatXml:
            path = QFileDialog::getSaveFileName(this, tr("XML Report"), current, tr("XML files (*.xml)"));
            break;
        case ReportFormatHtml:
            path = QFileDialog::getExistingDirectory(this, tr("HTML Report Folder"), current);
            break;
        case ReportFormatExcel:
            path = QFileDialog::getSaveFileName(this, tr("Excel Report"), current, tr("Excel workbooks (*.xlsx)"));
            break;
    }
    // A cancelled chooser returns an empty string and changes nothing. Otherwise the field's
    // textChanged handler stores the path in mPaths.
    if (!path.isEmpty()) mUi->pathEdit->setText(path);
}

void ReportHeaderDialogue::browseTemplate() {
    // Starts from the current template if there is one, otherwise from the configured folder.
    const QString start = excelTemplatePath().isEmpty() ? mTemplateFolder : excelTemplatePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Excel Template"), start, tr("Templates (*.xlsx)"));
    if (!path.isEmpty()) mUi->templateEdit->setText(path);
}

void ReportHeaderDialogue::browseLogo() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Customer Logo"), QFileInfo(customerLogoPath()).path(),
                                                      tr("Pictures (*.png *.jpg *.jpeg *.bmp)"));
    if (!path.isEmpty()) {
        mUi->logoEdit->setText(path);
        // Needed because setText does not emit textEdited.
        markChanged();
    }
}
