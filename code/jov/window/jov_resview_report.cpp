// The window's members over the step's report and the shared canned messages, and the report
// actions' slots.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "reports/jov_cannedmessages.h"
#include "ruv.h"
#include "tav.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_resview_reportservices.h"

#include <QApplication>

namespace {

// Warning box for the two resets the user did not ask for. It blocks until it is closed, so the
// callers reset the report only afterwards; a note, when there is one, follows the text after a
// blank line.
void showReportIssue(int titleLine, int textLine, const char* text, const QString& note) {
    // The arrow goes on top of Qt's stack of override cursors, so a wait cursor set by a caller is
    // covered while the box is open and comes back with the restore below.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(jov::resviewText(titleLine, "JOV Report Issue"));
    const QString message = jov::resviewText(textLine, text);
    box.setText(note.isEmpty() ? message : message + QStringLiteral("\n\n") + note);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
}

// Keeps a copy of the report's findings before a reset the user did not ask for, logs it and
// answers the sentence that tells the user where they are.
QString keepFindingsBeforeReset(const StepReport& report) {
    QString error;
    const QString copy = report.keepCopy(&error);
    QString note;
    // When keepCopy() gives neither a path nor an error, the note stays empty: nothing is logged
    // here and the box shows its own text alone.
    if (!copy.isEmpty())
        note = jov::resviewText(9310, "Its findings are kept in '%1'.").arg(copy);
    else if (!error.isEmpty())
        note = jov::resviewText(9311, "No copy of its findings could be kept: %1.").arg(error);
    if (!note.isEmpty()) gen__log_write("WARNING", "%s\n", note.toLocal8Bit().constData());
    return note;
}

}  // namespace

RepModel* Resview::createReport() { return mStepReport.create(); }

void Resview::readReport(int jvpid, const QString& path) {
    if (!mStepReport.read(jvpid, path)) reportInvalidStructure();
}

bool Resview::ownsReport(int jvpid, RepModel* model) const { return mStepReport.owns(jvpid, model); }

void Resview::forgetReport(RepModel* model) { mStepReport.forget(model); }

void Resview::readStepReport() {
    // A model already in place ends the call, so repeated calls neither query the host nor replace
    // findings held in memory.
    if (mStepReport.model()) return;
    const int step = mBoardViewer->getStepID();
    const QByteArray name = StepReport::fileName().toLocal8Bit();
    bool exists = false;
    int id = -1;
    JOV_HOST_THROW(tav__data_exists(TAV_ENT_TYPE_JVP, name.constData(), step, 0, &exists, &id));
    // An entity whose model the host still holds is taken over; one without (its window closed
    // and the model was freed) is read again, which makes its model anew.
    if (exists) {
        IWindowRegistry* registry = jov::windowRegistry();
        JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
        RepModel* held = nullptr;
        JOV_HOST_THROW(registry->entityReport(id, &held));
        // With a model the host holds, the call ends here without a read, whether the model is
        // adopted or refused; a refusal resets the report.
        if (L_VALID(held)) {
            if (!mStepReport.adopt(id, held)) reportInvalidStructure();
            return;
        }
    }
    JOV_HOST_THROW(ruv__vennor_read(step, TAV_ENT_TYPE_JVP, name.constData(), 0, false, &id));
}

void Resview::reportInvalidStructure() {
    // The copy has to come first, while mStepReport still holds the findings that resetReport()
    // drops.
    const QString note = keepFindingsBeforeReset(mStepReport);
    showReportIssue(4441, 4442, "The report data or structure seem to be invalid.\nJOV report will be reset.", note);
    gen__log_write("WARNING", "%s\n", "The step's report was invalid and has been reset.");
    resetReport();
}

void Resview::checkReportedCount(int reportedCount) {
    // Taken before the reset because the log line needs it. With 5 measurements in the report and
    // 3 flagged in the results, the findings are copied, the box is shown, 5 and 3 are logged and
    // both sides are reset; with 5 and 5 nothing happens.
    const int inReport = mStepReport.reportedCount();
    if (inReport == reportedCount) return;
    const QString note = keepFindingsBeforeReset(mStepReport);
    showReportIssue(1362, 1363,
                    "The number of reported measurements is inconsistent with\nthe number of measurements that are "
                    "flagged as reported.\nJOV report will be reset.",
                    note);
    // The findings go: what went is written to the log.
    gen__log_write("WARNING", "%s\n",
                   QStringLiteral("The step's report held %1 reported measurements, the loaded results flag %2: "
                                  "the report and the reported flags were reset.")
                       .arg(inReport)
                       .arg(reportedCount)
                       .toLocal8Bit()
                       .constData());
    resetReport();
}

// Resets the report, then the reported flags, then the counts on display. The viewer is refreshed
// last, so that it draws the state after both have been cleared; a failure to reset the flags
// throws before the display is touched.
void Resview::resetReport() {
    mStepReport.reset();
    // A joined copy, so that the supplier checklists are not appended to the window's own step
    // list.
    ChecklistList all = mStepChecklists;
    all += mSupplierChecklists;
    JOV_HOST_THROW(mDataManager->resetReportedFlags(getStepId(), all));
    ++mReportResets;
    mUi.resultViewerWidget->clearReportedCounts();
    mUi.resultViewerWidget->refresh(true, false);
}

// ---- Findings ----

IReportServices* Resview::reportServices() {
    // Made on first use and owned by the window; callers get a plain pointer that they must not
    // delete and that lasts no longer than the window.
    if (!mReportServices) mReportServices = std::make_unique<ResviewReportServices>(*this);
    return mReportServices.get();
}

RepItem* Resview::addToReport(RepItem* parent, RepItemData* repData, meas_index_struc* measurement, bool* changed) {
    return addToReportWithKey(parent, repData, measurement, changed, QStringLiteral("name"));
}

RepItem* Resview::addToReportWithKey(RepItem* parent, RepItemData* repData, meas_index_struc* measurement,
                                     bool* changed, const QString& keyAttr) {
    RepItem* item = mStepReport.addWithKey(parent, repData, measurement, mBoardViewer, changed, keyAttr);
    // Emitted for each call that carries a measurement, whatever addWithKey() stored in changed;
    // items added without a measurement stay silent.
    if (measurement) emit measurementChanged();
    return item;
}

RepItem* Resview::addToReportSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                    const QString& sortAttr, const QStringList& order) {
    return mStepReport.addSorted(parent, tag, attr, value, sortAttr, order);
}

RepItem* Resview::findOrAddReportItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value) {
    return mStepReport.findOrAdd(parent, tag, attr, value, QStringLiteral("name"));
}

RepItem* Resview::findReportItem(RepItemData* repData) { return mStepReport.find(repData); }

RepItem* Resview::reportItemParent(RepItem* item) { return mStepReport.parentOf(item); }

void Resview::removeResultsFromReport(RepItem* item, const QList<meas_index_struc*>& measurements,
                                      QList<meas_index_struc*>* removed) {
    // Unlike adding, removing tells the listeners only when removeResults() answers true.
    if (mStepReport.removeResults(item, measurements, mBoardViewer, removed)) emit measurementChanged();
}

void Resview::removeMeasurementFromReport(RepItem* item, meas_index_struc* measurement) {
    if (mStepReport.removeMeasurement(item, measurement, mBoardViewer)) emit measurementChanged();
}

void Resview::addSharelistSnapshot(RepItem* item) {
    RepModel* report = mStepReport.model();
    if (!report || !item) return;
    int x = 0, y = 0, width = 0, height = 0;
    JOV_HOST_THROW(mBoardViewer->getSharelistSquare(&x, &y, &width, &height));
    // Cut out of the board frame at the share list square the viewer gave. Each picture depends on
    // its own frame, so a missing board frame still leaves the overview to be taken.
    if (QWidget* board = boardFrame())
        report->addAttribute(item, QStringLiteral("Image"), board->grab(QRect(x, y, width, height)).toImage());
    // A width and height of -1 make QWidget::grab() take the widget out to its right and bottom
    // edges, which is the whole navigator here.
    if (QWidget* overview = navigatorFrame())
        report->addAttribute(item, QStringLiteral("Overview"), overview->grab(QRect(0, 0, -1, -1)).toImage());
}

// ---- Canned messages ----

void Resview::loadCannedMessages() {
    jov::guardSlot(
        this,
        [&] {
            // The object is made once and kept; a later call loads into the same one, so the
            // pointer the lock functions use does not change.
            if (!mCannedMessages) mCannedMessages = std::make_unique<CannedMessages>(CannedMessages::sharedFolder());
            mCannedMessages->load();
        },
        mReportTimer);
}

bool Resview::lockCannedMessages() {
    // loadCannedMessages() must have made the object first, otherwise this check fails with
    // kNotCreated.
    JOV_CHECK_L_PTR(this->mCannedMessages.get(), jov::kNotCreated);
    return mCannedMessages->lock();
}

void Resview::unlockCannedMessages() {
    JOV_CHECK_L_PTR(this->mCannedMessages.get(), jov::kNotCreated);
    mCannedMessages->unlock();
}

// ---- Report actions ----

void Resview::on_actionAdd_Measurement_to_Report_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // The add must come before the move: addCurrentToReport() works on the current result,
            // and gotoNextResult() changes which one that is.
            mUi.resultViewerWidget->addCurrentToReport();
            if (mUi.actionReport_and_Move_to_Next->isChecked()) mUi.resultViewerWidget->gotoNextResult();
        },
        mReportTimer);
}

void Resview::on_actionRemove_Measurement_from_Report_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->removeCurrentFromReport(); }, mReportTimer);
}

void Resview::on_actionAdd_to_Report_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->addGroupToReport(); }, mReportTimer);
}

void Resview::on_actionRemove_from_Report_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->removeGroupFromReport(); }, mReportTimer);
}

void Resview::on_actionGoto_KEX_Constraint_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // Administrator only; the login may have ended in another window since it was shown.
            if (requireAdministrator()) mUi.resultViewerWidget->gotoKexConstraint();
        },
        mReportTimer);
}

void Resview::on_actionShareList_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->shareCurrentResult(); }, mReportTimer);
}

void Resview::on_actionToggle_feature_classification_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->toggleFeatureClassification(); }, mReportTimer);
}
