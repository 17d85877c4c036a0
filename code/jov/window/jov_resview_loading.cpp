// The result window: opening for a step, the view after opening, showing and hiding, the step's
// checklists and its report model.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_filtersignals.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_host_callbacks.h"
#include "panes/jov_bnav.h"
#include "panes/jov_lyrs.h"
#include "tav.h"
#include "tav_rep.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_resview_layout.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// Compared with the whole argument of reloadAllResults, so the special road is taken for this name
// standing alone. In a joined request such as "kardo_netlist;other" it is one more name to look up
// in the step's list and goes through loadResults.
constexpr const char kNetlistChecklist[] = "kardo_netlist";
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

// A result load: the window's loading counter, then the board viewer's painting bracket; both
// close on every exit, exceptions included, the board first.
class LoadBracket {
public:
    // The viewer pointer is fetched once, so that end() reaches the same viewer that got begin(),
    // whatever the window answers for its viewer by then. A window without a viewer is still
    // counted as loading.
    explicit LoadBracket(Resview& window) : mWindow(window), mViewer(window.boardViewer()) {
        mWindow.beginResultLoading();
        if (mViewer) mViewer->begin();
    }
    ~LoadBracket() {
        if (mViewer) mViewer->end();
        mWindow.endResultLoading();
    }
    // A copy would run the destructor a second time and lower the loading counter twice for one
    // load.
    LoadBracket(const LoadBracket&) = delete;
    LoadBracket& operator=(const LoadBracket&) = delete;

private:
    Resview& mWindow;
    EBoardView* mViewer;
};

}  // namespace

// ---- Checklists ----

void Resview::setChecklists(ChecklistList* stepChecklists, ChecklistList* supplierChecklists) {
    // The window owns the records in both lists: the old ones are deleted here, so a pointer to a
    // ChecklistInfo kept from before this call is dangling afterwards.
    qDeleteAll(mStepChecklists);
    mStepChecklists.clear();
    qDeleteAll(mSupplierChecklists);
    mSupplierChecklists.clear();
    // Swapping with the list just cleared hands over the records without copying them and leaves
    // the caller's list empty, so that the caller can't delete them as well. A null argument means
    // that this list stays empty.
    if (stepChecklists) mStepChecklists.swap(*stepChecklists);
    if (supplierChecklists) mSupplierChecklists.swap(*supplierChecklists);
    // The remembered answers belong to the checklist ids of the former lists. They go before the
    // filter is rebuilt, so that isChecklistShown asks the new entries.
    mChecklistShown.clear();
    // The filter follows the lists before anything is loaded from them.
    rebuildChecklistFilter();
}

// Takes checklist names joined by semicolons, and empty means everything. With "a;b" the step's
// records named a and b are loaded together with the supplier checklists; a name that the step
// doesn't have is passed over silently. The two special names, given alone, go to their own
// loaders.
void Resview::reloadAllResults(const QString& names) {
    if (names.isEmpty()) {
        // Regathers both lists through setChecklists; a failure leaves the lists as they were.
        if (IWindowRegistry* registry = jov::windowRegistry()) registry->refreshChecklists(getStepId());
        // Reads the members after the refresh, which may have replaced both lists and deleted the
        // former records; pointers gathered before it could not be used here.
        loadResults(mStepChecklists, mSupplierChecklists, false);
    } else if (names == QLatin1String(kNetlistChecklist)) {
        loadNetlistResults();
    } else if (names == QLatin1String(kAssemblyMergeChecklist)) {
        // loadAssemblyMergeResults rejects a null pointer, so it gets a variable although the
        // answer isn't needed here.
        bool loaded = false;
        loadAssemblyMergeResults(&loaded);
    } else {
        const QStringList parts = names.split(QLatin1Char(';'));
        ChecklistList chosen;
        for (ChecklistInfo* record : qAsConst(mStepChecklists))
            if (record && parts.contains(record->name)) chosen << record;
        // The chosen list borrows the records, which stay in mStepChecklists. Unless it happens to
        // name the whole step, coversAllChecklists is false for it and the reported count is not
        // checked.
        loadResults(chosen, mSupplierChecklists, false);
    }
}

void Resview::refreshLayers() { JOV_HOST_THROW(fillLayerStackup(mBoardViewer->getStepID())); }

// The flag is set before the call, so a request that comes in while the netlist is being
// recalculated returns at once, and a recalculation that throws isn't started again by the next
// request.
void Resview::recalcNetlistOnce() {
    if (mNetlistRecalcDone) return;
    mNetlistRecalcDone = true;
    mDataManager->recalcCurrentNetlist();
}

// The second argument is ignored: the undo action is the one thing set here.
void Resview::setUndoEnabled(bool undo, bool) { mUi.actionUndo->setEnabled(undo); }

void Resview::refreshResultViewers() {
    mUi.resultViewerWidget->updateCategoryWeights();
    mUi.resultViewerWidget->reapplyOrder();
}

// ---- The step's report model ----

// ---- Result loading ----

void Resview::beginResultLoading() {
    // A new outermost load reads the checklist filter and the category names afresh.
    if (mBusy == 0) forgetFilterCaches();
    // Counts nested loads. A load started inside another raises it from 1 to 2 and keeps the
    // caches that the outer one has filled.
    ++mBusy;
}

// Returns the loads still open. Going from 2 to 1 does nothing more; going from 1 to 0 ends the
// outermost load, releases its collections and lets a waiting close go ahead. A call without a
// matching begin returns the counter unchanged, so it can't fall below zero.
int Resview::endResultLoading() {
    if (mBusy < 1) return mBusy;
    --mBusy;
    if (mBusy == 0) releaseLoadCollections();
    // The close is queued, not run here, because the callers are still at work on this window:
    // loadResults, for one, applies the checklist filter after its bracket has ended the load. The
    // event loop runs the close once they have returned.
    if (mBusy == 0 && mPendingClose.pending)
        QMetaObject::invokeMethod(
            this, [this] { runPendingClose(); }, Qt::QueuedConnection);
    return mBusy;
}

// Compares ids, not record pointers, and pools both lists. If the window holds 1 and 2 for the
// step and 7 for the supplier, a load of 1, 2 and 7 covers it, while 1 and 7 fails on 2. Null
// records are skipped, and a window with no checklists counts as covered.
bool Resview::coversAllChecklists(const ChecklistList& checklists, const ChecklistList& supplierChecklists) const {
    QSet<int> loaded;
    for (const ChecklistList* list : {&checklists, &supplierChecklists})
        for (const ChecklistInfo* record : *list)
            if (record) loaded.insert(record->id);
    for (const ChecklistList* list : {&mStepChecklists, &mSupplierChecklists})
        for (const ChecklistInfo* record : *list)
            if (record && !loaded.contains(record->id)) return false;
    return true;
}

void Resview::disableResultNavigation() {
    for (QAction* a : {mUi.actionFirst, mUi.actionNext, mUi.actionPrev, mUi.actionLast, mUi.actionShow_All})
        a->setEnabled(false);
    mUi.actionShow_All->setChecked(false);
    mUi.actionShareList->setEnabled(false);
}

// Runs when another set of results comes to the front, after a tab change and after an
// assembly-merge load. Navigation stays off until something enables it again for the new page, and
// the viewer is handed the window's expand, report and feature actions.
void Resview::resetResultActions() {
    disableResultNavigation();
    mUi.resultViewerWidget->setResviewActions({mUi.actionExpand_All, mUi.actionCollapse_All,
                                               mUi.actionAdd_Measurement_to_Report, mUi.actionAdd_to_Report,
                                               mUi.actionRemove_Measurement_from_Report, mUi.actionRemove_from_Report,
                                               mUi.actionToggle_feature_classification, mUi.actionGoto_KEX_Constraint});
}

// The two numbers pick the title and the message, so that each kind of load has its own pair. The
// box is modal and opens while the load's bracket is still open, so the counter is above zero and
// a pending close is not queued until the user has answered.
void Resview::showLoadCancelled(int titleLine, int textLine) {
    disableResultNavigation();
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(jov::resviewText(titleLine, "Operation Canceled"));
    box.setText(jov::resviewText(textLine,
                                 "Result loading canceled.\nResults might probably be partial or "
                                 "inconsistent.\nPlease rerun checklist or restart JOV to retain complete "
                                 "data."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// Turns the dashboard's answer into the window's outcome. A cancelled load is reported to the user
// here; an answer that is neither completed nor cancelled becomes Failed without a message, and
// the caller has to act on it.
Resview::LoadOutcome Resview::finishLoad(int answer, int titleLine, int textLine) {
    if (answer == JovDashboard::LoadCompleted) return LoadOutcome::Completed;
    if (answer == JovDashboard::LoadCancelled) {
        showLoadCancelled(titleLine, textLine);
        return LoadOutcome::Cancelled;
    }
    return LoadOutcome::Failed;
}

// The general load: joins both lists, has the dashboard load them inside a bracket, then brings
// menus and filter up to date. With reinit the dashboard goes through init, which is also given
// the window and the layer widget; without it, results are loaded into the dashboard as it stands.
Resview::LoadOutcome Resview::loadResults(const ChecklistList& checklists, const ChecklistList& supplierChecklists,
                                          bool reinit) {
    const bool everything = coversAllChecklists(checklists, supplierChecklists);
    // Callers may pass the window's own lists by reference, so the supplier records are added to a
    // copy; appending to the argument's list would mix them into the step's checklists.
    ChecklistList all = checklists;
    all += supplierChecklists;
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        int reportedCount = 0;
        JovDashboard* dashboard = mUi.resultViewerWidget;
        const gen_units_enum units = static_cast<gen_units_enum>(mUnits);
        const int answer =
            reinit ? dashboard->init(this, mDataManager, mUi.layerStackupWidget, all, units, &reportedCount,
                                     mRevisionCompare, QString())
                   : dashboard->loadResults(mDataManager, all, units, &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 825, 826);
        // What was loaded may have added checklists to run; the assembly-merge results are not
        // among what a load shows.
        refreshRunMenus();
        selectChecklistInFilter(QLatin1String(kAssemblyMergeChecklist), -1, false, false);
        // The count covers only what was loaded: a partial or broken load says nothing of the report,
        // and a window that holds no report has nothing to compare.
        if (outcome == LoadOutcome::Completed && everything && mStepReport.model()) checkReportedCount(reportedCount);
    }
    // Stands outside the bracket: the filter is applied once the viewer has had its end() and the
    // loading counter is lowered, and it runs after a cancelled or failed load too.
    applyChecklistFilter();
    return outcome;
}

// The netlist checklist has its own loader and its own tab. It is looked up by name in the step's
// list, and a step without one counts as Completed, since there was nothing to load; in that case
// the tab isn't brought forward either.
Resview::LoadOutcome Resview::loadNetlistResults() {
    ChecklistInfo* netlist = nullptr;
    for (ChecklistInfo* record : qAsConst(mStepChecklists))
        if (record && record->name == QLatin1String(kNetlistChecklist)) {
            netlist = record;
            break;
        }
    if (!netlist) return LoadOutcome::Completed;
    // Comes before the load, so that the action titles are already adjusted when the dashboard
    // reads the checklist.
    adjustNetlistActionTitles(netlist->id);
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        int reportedCount = 0;
        const int answer = mUi.resultViewerWidget->loadNetlistResults(
            mDataManager, netlist, static_cast<gen_units_enum>(mUnits), &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 900, 901);
        refreshRunMenus();
    }
    // Not tied to the outcome: after a cancelled load the netlist tab comes forward as well, with
    // whatever was loaded.
    mUi.resultViewerWidget->showNetlistTab();
    return outcome;
}

// Asks the host for the number of actions and passes it on with the id; -1 stands for no
// checklist. It has a guard of its own, so a host failure over the titles doesn't reach
// loadNetlistResults as an exception.
void Resview::adjustNetlistActionTitles(int chkid) {
    if (chkid == -1) return;
    jov::guardSlot(
        this,
        [&] {
            TavChkInfo info{};
            JOV_HOST_THROW(tav__act_get_info(chkid, &info, 0));
            JOV_HOST_THROW(tav__rep_adjust_netlist_action_titles(chkid, info.num_actions));
        },
        mReportTimer);
}

// loaded tells whether the step has an assembly-merge checklist, not whether its results arrived:
// it is true before the load starts and stays true when the load is cancelled. With no checklist
// the answer is false and Completed, which initAssemblyMergeResults takes as its cue to convert
// reports.
Resview::LoadOutcome Resview::loadAssemblyMergeResults(bool* loaded) {
    JOV_CHECK_L_PTR(loaded, jov::kMissingArgument);
    *loaded = false;
    bool exists = false;
    int chkid = -1;
    JOV_HOST_THROW(tav__data_exists(TAV_ENT_TYPE_CHK, kAssemblyMergeChecklist, getStepId(), 0, &exists, &chkid));
    if (!exists || chkid == -1) return LoadOutcome::Completed;
    *loaded = true;
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        TavChkInfo info{};
        JOV_HOST_THROW(tav__act_get_info(chkid, &info, 0));
        ChecklistInfo* record = nullptr;
        // A record of this name is reused, so that the list doesn't get a second entry for the
        // same checklist. It takes the id that the host has just given, as the one it holds may
        // differ.
        for (ChecklistInfo* r : qAsConst(mStepChecklists))
            if (r && r->name == QLatin1String(kAssemblyMergeChecklist)) {
                record = r;
                break;
            }
        if (record) {
            record->id = chkid;
            record->title = QLatin1String(kAssemblyMergeChecklist);
            tav__rep_adjust_assembly_merge_action_titles(chkid, info.num_actions);
        } else {
            // The new record passes to mStepChecklists, and setChecklists deletes it with the
            // others; it must not be freed here, not even when the load below fails.
            record = new ChecklistInfo;
            record->id = chkid;
            record->name = record->title = QLatin1String(kAssemblyMergeChecklist);
            record->count = info.num_actions;
            record->flag = true;
            mStepChecklists << record;
        }
        rebuildChecklistFilter();  // the entry takes the checklist's id
        // An answer remembered for this id may stem from the filter as it was before the rebuild.
        // Dropping it makes the next isChecklistShown look at the new entry.
        mChecklistShown.remove(chkid);
        int reportedCount = 0;
        const int answer = mUi.resultViewerWidget->loadAssemblyMergeResults(
            mDataManager, record, static_cast<gen_units_enum>(mUnits), &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 1021, 1022);
        refreshRunMenus();
        applyCategoryDescriptionToggle();
    }
    // From here on the steps run whatever the outcome. The viewer gets its actions from
    // resetResultActions before Expand All is triggered, and the layers are all checked so that
    // the layer choice hides none of the merge results.
    mUi.resultsDockWidget->raise();
    mUi.resultViewerWidget->reapplyOrder();
    resetResultActions();
    mUi.actionExpand_All->trigger();
    mUi.layerStackupWidget->setAllLayersChecked(true);
    return outcome;
}

void Resview::reloadAfterOptions() {
    jov::guardSlot(
        this,
        [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Passes true for reinit, so the dashboard goes through init with the current units
            // and revision compare instead of a plain reload.
            loadResults(mStepChecklists, mSupplierChecklists, true);
            QApplication::restoreOverrideCursor();
        },
        mReportTimer);
}

// Hands back the data manager's status instead of throwing on it, so the caller has to look at it
// before using the two flags.
int Resview::getNetlistChecklistState(bool* ran, bool* hasIssues) {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kNotCreated);
    return mDataManager->getNetlistChecklistState(ran, hasIssues);
}

// Issues win over the run flag: hasIssues gives the red icon even when ran is false. With both
// false, the icon and tooltip stay as they are.
void Resview::updateNetlistStatusIcon(bool ran, bool hasIssues) {
    if (hasIssues) {
        mUi.actionRun_Netlist_Analyzer->setIcon(QIcon(QStringLiteral(":/resview/Resources/red_netlist_3_small.png")));
        mUi.actionRun_Netlist_Analyzer->setToolTip(jov::resviewText(3623, "Netlist issues found"));
    } else if (ran) {
        mUi.actionRun_Netlist_Analyzer->setIcon(QIcon(QStringLiteral(":/resview/Resources/green_netlist_3_small.png")));
        mUi.actionRun_Netlist_Analyzer->setToolTip(jov::resviewText(3628, "No Netlist issues"));
    }
}

// Lists the names of the step's entities of kind 25, which initAssemblyMergeWidget uses as its BOM
// names. With no step, or when the host call fails, out keeps its former contents, because it is
// cleared after the call has succeeded.
void Resview::stepLayerList(QStringList& out) {
    jov::guardSlot(
        this,
        [&] {
            const int step = getStepId();
            if (step == -1) return;
            char** names = nullptr;
            int count = 0;
            JOV_HOST_THROW(tav__data_list(step, 25, 0, 0, false, &names, &count));
            out.clear();
            for (int i = 0; i < count; ++i)
                if (names && names[i]) out << QString::fromLocal8Bit(names[i]);
            // The array and its strings come from the host and are released with its own function.
            // By now the names have been copied into QStrings, so out doesn't depend on them.
            gen__str_list_text_free(names, count);
        },
        mReportTimer);
}

void Resview::onResultViewerTabChanged() {
    resetResultActions();
    {
        // The layers and the directions reach the new page as one change: it filters once.
        const WindowFilterSignals::Batch batch(filterSignals());
        mUi.layerStackupWidget->setAllLayersChecked(true);
        // The new page filters by the directions the actions show, which the step keeps.
        onProcessDirectionAction();
    }
    // Follows the end of the batch, so the order is applied to the page after the layer and
    // direction changes have reached it.
    mUi.resultViewerWidget->reapplyOrder();
}

void Resview::applyCategoryDescriptionToggle() {
    mUi.resultViewerWidget->setBottomFrameVisible(mUi.actionToggleCategoryDescription->isChecked());
}

void Resview::applyHistogramPersistence() {
    mUi.resultViewerWidget->setHistogramEnabled(mUi.actionShow_Histogram_Persistently->isChecked());
}

QString Resview::netlistDetailsText() { return mUi.resultViewerWidget->netlistText(); }

void Resview::netNames(QStringList& out) { mUi.resultViewerWidget->netNames(out); }

void Resview::clearResultDetails() {
    mUi.actionShareList->setEnabled(false);
    mUi.resultViewerWidget->clearDetails();
}

void Resview::showNetDetails(const QString& net) { mUi.resultViewerWidget->showNet(net); }

// ---- The reported count against the step's report ----
