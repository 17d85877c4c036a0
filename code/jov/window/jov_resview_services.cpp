// The result window as the board viewer's user, and its board services for the pages and panes:
// tags, display of measurements, distribution, layers and the snap icon.
#include "window/jov_resview.h"

#include "window/jov_iwindowregistry.h"

#include "EBoardView.h"
#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "kos.h"
#include "model/jov_diman.h"
#include "model/jov_resultfilterstate.h"
#include "panes/jov_bnav.h"
#include "panes/jov_lyrs.h"
#include "tav.h"
#include "tav_rep.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QStatusBar>

#include <algorithm>
#include <iterator>

namespace {

// Whether the next shown measurement leaves the distribution first; one switch for the module.
bool sDistributionFirst = true;

// Room for one layer name in getDisplayedLayerNames, which passes this size along with its stack
// buffer so that the lookup knows the limit.
constexpr int kEntityNameSize = 256;

// Both texts point at string literals, so a row owns nothing and can live in a constexpr table.
struct SnapRow {
    const char* icon;
    const char* toolTip;
};
// The position of a row is the snapMode value that updateSnapModeIcon looks up, so mode 3 is the
// edge row. Reordering or inserting rows changes what a mode shows. Row 0 doubles as the fallback
// for values without a row.
constexpr SnapRow kSnapRows[] = {
    {":/resview/Resources/kos_snap_off", "Snap off"},
    {":/resview/Resources/kos_snap_center", "Snap by feature center"},
    {":/resview/Resources/kos_snap_skeleton", "Snap by feature skeleton"},
    {":/resview/Resources/kos_snap_edge", "Snap by feature edge"},
    {":/resview/Resources/kos_snap_int", "Snap by feature intersection"},
    {":/resview/Resources/kos_snap_mid", "Snap by feature mid point"},
    {":/resview/Resources/kos_snap_prf", "Snap by feature profile"},
    {":/resview/Resources/kos_snap_between", "Snap between features"},
};
// Kept out of kSnapRows because the grid is chosen by the grid state and has no snapMode index of
// its own.
constexpr SnapRow kSnapGridRow{":/resview/Resources/kos_snap_grid", "Snap by grid"};

// A count of layers without their records fails the check.
void checkLayerStates(const LayerViewState* states, int count, int line) {
    // A zero or negative count passes even with a null pointer, since there is nothing to read
    // then. The line comes from the caller, so the failure names the callback that got the bad
    // arguments and not this helper.
    if (count > 0 && !L_VALID(states))
        jov::throwFailedCheck("num_lyrs <= 0 || L_PTR(lyrs_info)", jov::kMissingArgument, __FILE__, line);
}

}  // namespace

// ---- Board-viewer callbacks ----

void Resview::layersChanged(LayerViewState* lyrs_info, int num_lyrs) {
    // The test for a running load comes before the argument check, so a callback arriving during a
    // load is dropped without its arguments being looked at.
    if (isLoadingResults()) return;
    checkLayerStates(lyrs_info, num_lyrs, __LINE__);
    mUi.layerStackupWidget->refreshLayerStates(lyrs_info, num_lyrs);
}

// Takes the same records as layersChanged but hands them to the dashboard, while layersChanged
// feeds the layer stackup.
void Resview::netLayersChanged(LayerViewState* lyrs_info, int num_lyrs) {
    if (isLoadingResults()) return;
    checkLayerStates(lyrs_info, num_lyrs, __LINE__);
    mUi.resultViewerWidget->setNetLayer(lyrs_info, num_lyrs);
}

// Runs in two roles. For a pick on the board it tries to make that result the dashboard's current
// one and stops there if this succeeds. When displayOneMeasurement is on the stack, or the
// selection was not taken over, it completes the record and shows its details.
void Resview::measurementSelected(meas_text_info_struc* info) {
    if (isLoadingResults()) return;
    JOV_CHECK_L_PTR(info, jov::kMissingArgument);
    JovDashboard* dashboard = mUi.resultViewerWidget;
    // A result picked on the board becomes the page's current result. The page shows it, and its
    // details come back through here while the window shows it.
    meas_index_struc picked{};
    // mShowingMeasurement is set while displayOneMeasurement runs. Without that test, the callback
    // raised by showing a result would select the same result again instead of filling in its
    // details.
    if (!mShowingMeasurement && mBoardViewer->currentMeasurement(&picked) && dashboard->selectMeasurement(picked))
        return;
    const QString path = dashboard->currentPathText();
    bool found = false;
    // The texts go into the record's own fields, and the same record is passed to showResult
    // below, so this call has to come first.
    fillMeasurementColumnTexts(info->chk_name, static_cast<int>(sizeof info->chk_name), info->chk_label,
                               static_cast<int>(sizeof info->chk_label), info->mdl_label,
                               static_cast<int>(sizeof info->mdl_label), &found);
    // Both queries fail closed: a host that cannot answer gets the restricted display.
    bool allowYellow = true;
    // The setting is consulted just for a measurement whose column texts were found; otherwise
    // allowYellow keeps its initial true.
    if (found) {
        int value = 0;
        bool exists = false;
        // A missing setting leaves yellow allowed. An existing one allows it for value 0 and
        // forbids it for any other, so a value of 1 gives allowYellow = false.
        if (gen__cfg_get("kex_no_yellow", &value, &exists) != 0) {
            gen__log_status_check(__FILE__, __LINE__);
            allowYellow = false;
        } else if (exists) {
            allowYellow = value == 0;
        }
    }
    bool permitted = false;
    if (tav__act_check_permission(info->id, 1, &permitted) != 0) {
        gen__log_status_check(__FILE__, __LINE__);
        // Set again after a failure, so the result does not depend on what the call may have
        // written before it failed.
        permitted = false;
    }
    dashboard->showResult(path, info, allowYellow, permitted);
}

void Resview::showStatusMessage(QString text) {
    if (isLoadingResults()) return;
    mUi.statusBar->showMessage(text);
}

// Hands the ids over as a plain array and a count. Both outputs are reset before anything else can
// fail, so an empty selection or a failed allocation leaves null and 0. Unlike the neighbouring
// callbacks it also answers while results are loading.
void Resview::getDisplayedLayers(int** lyrids_p, int* num_lyrs_p) {
    JOV_CHECK_L_PTR(lyrids_p, jov::kMissingArgument);
    JOV_CHECK_L_PTR(num_lyrs_p, jov::kMissingArgument);
    *lyrids_p = nullptr;
    *num_lyrs_p = 0;
    const QList<int> ids = mUi.layerStackupWidget->collectLayers();
    if (ids.isEmpty()) return;
    // The array comes from the host's allocator and is not freed here: it passes to the caller,
    // who has to release it with the matching host function.
    auto* lyrids = static_cast<int*>(gen__mem_calloc(static_cast<size_t>(ids.size()), sizeof(int)));
    JOV_CHECK_L_PTR(lyrids, jov::kMissingArgument);
    for (int i = 0; i < ids.size(); ++i) lyrids[i] = ids[i];
    *lyrids_p = lyrids;
    *num_lyrs_p = ids.size();
}

// Ends the area selection: the filter is applied first, then the area action is released and the
// mouse mode that was active before it is put back. A host failure throws out of the lambda, so
// the steps after it do not run.
void Resview::filterAreaSelected(int x1, int y1, int x2, int y2) {
    if (isLoadingResults()) return;
    jov::guardSlot(
        this,
        [&] {
            mUi.resultViewerWidget->setAreaFilter(x1, y1, x2, y2);
            mUi.actionAreaFilter->setChecked(false);
            JOV_HOST_THROW(mBoardViewer->setMouseState(currentModeMouseState()));
            // The action is null when no mouse action is current; the mouse state above is
            // restored in that case too.
            if (mCurrentMouseAction) mCurrentMouseAction->setChecked(true);
            JOV_HOST_THROW(mBoardViewer->setDistributionMode(false, true));
        },
        mReportTimer);
}

void Resview::setMpnPkgToggleEnabled(bool enabled) {
    if (isLoadingResults()) return;
    jov::guardSlot(
        this, [&] { mUi.actionToggleMPNPkg->setEnabled(enabled); }, mReportTimer);
}

void Resview::clearNetHighlight() {
    if (isLoadingResults()) return;
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->clearNetHighlight(); }, mReportTimer);
}

QString Resview::viewerTitle() {
    return mFullFunctionality ? jov::resviewText(718, "Jovium") : jov::resviewText(717, "Result Viewer");
}

void Resview::reloadActionResults(int chkid, QString name, int count) {
    if (isLoadingResults()) return;
    jov::guardSlot(
        this,
        [&] {
            // The list holds a pointer to this local object, so the entry is valid just until
            // loadResults returns and must not be kept beyond it.
            ChecklistInfo checklist;
            checklist.id = chkid;
            checklist.name = name;
            // The one name given serves as both name and title.
            checklist.title = name;
            checklist.count = count;
            checklist.flag = true;
            // The list has this single entry, while the supplier checklists are passed on as they
            // stand.
            loadResults(ChecklistList{&checklist}, mSupplierChecklists, false);
        },
        mReportTimer);
}

// ---- Popup services ----

void Resview::updateSnapModeIcon(int gridState, int snapMode) {
    // Starts from "Snap off", which stays for any combination not matched below. Grid state 1 wins
    // whatever the mode is. With grid state 0, mode 3 gives the edge row, while -1 or 8 lies
    // outside the eight rows and keeps "Snap off".
    const SnapRow* row = &kSnapRows[0];
    if (gridState == 1)
        row = &kSnapGridRow;
    else if (gridState == 0 && snapMode >= 0 && snapMode < static_cast<int>(std::size(kSnapRows)))
        row = &kSnapRows[snapMode];
    QIcon icon;
    icon.addPixmap(QPixmap(QString::fromLatin1(row->icon)), QIcon::Normal, QIcon::Off);
    mUi.actionSnap->setIcon(icon);
    mUi.actionSnap->setToolTip(QString::fromLatin1(row->toolTip));
}

// ---- Tags ----

void Resview::setTagOnNodeResults(Tag tag, bool on) {
    // The order is read, write, then report: the old tags are read first, the new tag is set
    // through the board viewer, and the dashboard is updated last. Nothing happens when the node
    // has no results.
    JovDashboard* dashboard = mUi.resultViewerWidget;
    QList<meas_index_struc*> results;
    if (!dashboard->currentNodeResults(results)) return;
    // Invalid pointers are dropped before the loops, because the entries are passed to the board
    // viewer without another check.
    results.erase(std::remove_if(results.begin(), results.end(), [](const meas_index_struc* m) { return !L_VALID(m); }),
                  results.end());
    if (results.isEmpty()) return;
    // Only results whose tag really changes move the dashboard's counts.
    QList<meas_index_struc*> changed;
    // Has to run before the switch below: once the tag is written, the old value is gone and no
    // result would count as changed.
    for (meas_index_struc* m : qAsConst(results)) {
        uchar viewed = 0, toBeFixed = 0, ignored = 0;
        JOV_HOST_THROW(mBoardViewer->getMeasTags(m, &viewed, &toBeFixed, &ignored));
        const uchar current = tag == Tag::Viewed ? viewed : tag == Tag::ToBeFixed ? toBeFixed : ignored;
        // Tags are compared as on or off, not by number. With on = true, a result whose tag is 1
        // is left out and one whose tag is 0 is collected.
        if ((current != 0) != on) changed << m;
    }
    // The board viewer gets the whole list, including results that already carry the tag; the
    // shorter list matters just for the dashboard below.
    switch (tag) {
        case Tag::Viewed:
            JOV_HOST_THROW(mBoardViewer->setViewedTag(results, on));
            break;
        case Tag::ToBeFixed:
            JOV_HOST_THROW(mBoardViewer->setToBeFixedTag(results, on));
            break;
        case Tag::Ignored:
            JOV_HOST_THROW(mBoardViewer->setIgnoredTag(results, on));
            break;
    }
    // The other two tags do not go through setResultState, so for them the collected changes are
    // not used and the refresh below is the dashboard's whole update.
    if (tag == Tag::Viewed)
        for (meas_index_struc* m : qAsConst(changed)) {
            int severity = 0;
            int layerId = -1;
            JOV_HOST_THROW(mBoardViewer->getMeasSeverityAndLayerId(m, &severity, &layerId));
            dashboard->setResultState(m, severity, layerId, on);
        }
    dashboard->refresh(false, false);
    // Emitted even if no tag changed, as long as the node had at least one valid result.
    emit measurementChanged();
}

void Resview::setViewedTag(bool on) { setTagOnNodeResults(Tag::Viewed, on); }
void Resview::setToBeFixedTag(bool on) { setTagOnNodeResults(Tag::ToBeFixed, on); }
void Resview::setIgnoredTag(bool on) { setTagOnNodeResults(Tag::Ignored, on); }

// Being reported is not one of the three tags set through the board viewer; the dashboard adds the
// node's results to the report or takes them out.
void Resview::setReportedTag(bool on) {
    if (on)
        mUi.resultViewerWidget->addNodeResultsToReport();
    else
        mUi.resultViewerWidget->removeNodeResultsFromReport();
}

// With markingViewed false the viewed action follows the tag both ways, and the returned state is
// not needed.
void Resview::updateMeasTagActions(meas_index_struc* index) { showMeasTags(index, false); }

// Copies the tags of one result to the three actions and answers whether it was already viewed. In
// Qt, setChecked emits toggled but not triggered, so handlers of triggered do not run from here.
bool Resview::showMeasTags(meas_index_struc* index, bool markingViewed) {
    JOV_CHECK_L_PTR(index, jov::kMissingArgument);
    uchar viewed = 0, toBeFixed = 0, ignored = 0;
    JOV_HOST_THROW(mBoardViewer->getMeasTags(index, &viewed, &toBeFixed, &ignored));
    // A result about to be marked viewed leaves a checked viewed action as it is: unchecking it to
    // check it again lays the tool bars out twice.
    if (viewed != 0 || !markingViewed) mUi.actionSetViewed->setChecked(viewed != 0);
    mUi.actionTo_be_Fixed->setChecked(toBeFixed != 0);
    mUi.actionIgnore_Result->setChecked(ignored != 0);
    return viewed != 0;
}

// ---- Display ----

void Resview::displayOneMeasurement(const QList<meas_index_struc*>& measurements, int zoomMode, bool flag) {
    // The list may hold several results, but just the first is displayed, so that is the entry
    // checked.
    JOV_CHECK_THROW(!measurements.isEmpty() && L_VALID(measurements.first()), jov::kMissingArgument);
    {
        // Tells measurementSelected that a callback arriving now belongs to this display. The
        // rollback restores the old value even when the host call throws; a flag left set would
        // stop later board picks from being selected.
        const QScopedValueRollback<bool> showing(mShowingMeasurement, true);
        JOV_HOST_THROW(mBoardViewer->displayOneMeasurment(measurements.first(), zoomMode,
                                                          mUi.actionShow_All->isChecked(), false, flag));
    }
    // Successive results alternate while the distribution is up. The first one, with the switch
    // true, turns distribution mode off and sets the switch to false. The next one takes the other
    // branch and sets it back to true. Without a distribution on display the other branch runs
    // every time.
    if (isDistributionShown() && sDistributionFirst) {
        setDistributionMode(false, false, false);
        sDistributionFirst = false;
    } else {
        // If the navigator could not bring up the layer view, distribution mode is set to on, so
        // that the mode matches what is visible.
        const bool layerShown = mUi.boardNavigatorWidget->showLayer(false);
        setDistributionMode(!layerShown, true, false);
        sDistributionFirst = true;
    }
    // Counterpart of updateDistributionActions, which disables this action for a distribution; a
    // single result is on display now.
    mUi.actionShareList->setEnabled(true);
}

// Shows the result with a fixed close zoom and leaves the tags and their actions alone, unlike
// showMeasurementAndMarkViewed.
void Resview::showMeasurement(const QList<meas_index_struc*>& measurement) {
    displayOneMeasurement(measurement, EBoardView::CloseZoom, false);
}

void Resview::clearShownResult() { JOV_HOST_THROW(mBoardViewer->clearBoard(false)); }

void Resview::showMeasurementAndMarkViewed(const QList<meas_index_struc*>& measurement) {
    // Also stands in for a check of the list: it throws on an empty one, so first() below is
    // valid.
    displayOneMeasurement(measurement, mZoomMode, true);
    // An already viewed result needs no second marking, and its actions were updated by this call.
    if (showMeasTags(measurement.first(), true)) return;
    // Marked as the viewed action's trigger marks it: checked, then triggered as checked.
    QAction* viewedAction = mUi.actionSetViewed;
    // Calling trigger() on a checked action would uncheck it and emit triggered(false), which is
    // the opposite of marking. The signal is therefore emitted directly; an unchecked action can
    // use trigger(), which checks it first.
    if (viewedAction->isChecked())
        emit viewedAction->triggered(true);
    else
        viewedAction->trigger();
}

void Resview::showResultInLayerView() {
    jov::guardSlot(
        this,
        [&] {
            JovDashboard* dashboard = mUi.resultViewerWidget;
            // Without a current result there is nothing to show again, so the node's first result
            // is taken.
            if (dashboard->currentMeasData())
                dashboard->reshowCurrentResult();
            else
                dashboard->gotoFirstResult();
        },
        mReportTimer);
}

void Resview::showCurrentMeasurement() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->reshowCurrentResult(); }, mReportTimer);
}

void Resview::showAllMeas(const QList<meas_index_struc*>& measurements) {
    JOV_HOST_THROW(mBoardViewer->showAllMeas(measurements, false));
}

void Resview::openSharelistItem(meas_index_struc* measurement) {
    JOV_CHECK_L_PTR(measurement, jov::kMissingArgument);
    JOV_HOST_THROW(mBoardViewer->openSharelistItem(measurement));
}

void Resview::setShowSharelistSquare(bool show) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->setShowSharelistSquare(show)); }, mReportTimer);
}

void Resview::setViewerUpdatesEnabled(bool enabled) { mBoardViewer->setUpdatesEnabled(enabled); }

// The actions remain the window's; the caller gets plain pointers to them and must not delete
// them.
void Resview::getReportActions(QAction*& reportCurrent, QAction*& reportGroup) {
    reportCurrent = mUi.actionAdd_Measurement_to_Report;
    reportGroup = mUi.actionAdd_to_Report;
}

void Resview::setGotoKexConstraintEnabled(bool enabled) { mUi.actionGoto_KEX_Constraint->setEnabled(enabled); }

// ---- Severity and filter settings ----

int Resview::currentSeverityFilter() { return mUi.actionSeverity->data().toInt(); }

void Resview::getFilterSettings(ResultFilterState& state) {
    // The threshold is kept as the severity action's data; if none has been set, the conversion
    // yields 0.
    state.severityThreshold = currentSeverityFilter();
    // Without a flag menu the flags in the state keep what the caller put there.
    if (mFlagFilterMenu) mFlagFilterMenu->flags(state);
    state.processDirections = processDirectionFlags();
}

// ---- Distribution and histogram ----

bool Resview::isDistributionShown() { return mUi.boardNavigatorWidget->isDistributionShown(); }

// Keeps board and dashboard in the same mode. The board goes first, so if it fails the exception
// leaves the histogram view as it was. viewerFlag concerns just the board and force just the
// dashboard.
void Resview::setDistributionMode(bool distribution, bool viewerFlag, bool force) {
    JOV_HOST_THROW(mBoardViewer->setDistributionMode(distribution, viewerFlag));
    mUi.resultViewerWidget->setHistogramView(distribution, force);
}

void Resview::updateDistributionActions(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                        const QList<meas_index_struc*>& measurements, bool distribution,
                                        bool clearShowAll, int severityFilter) {
    // Works in two guarded steps: the navigation actions are set for any count, including 0, and
    // the icons and the board are touched just when there are results.
    const int n = measurements.size();
    jov::guardSlot(
        this,
        [&] {
            mUi.actionFirst->setEnabled(n >= 1);
            for (QAction* a : {mUi.actionNext, mUi.actionPrev, mUi.actionLast, mUi.actionShow_All})
                a->setEnabled(n > 0);
            if (distribution) mUi.actionShareList->setEnabled(false);
        },
        mReportTimer);
    // Also protects the calls to first() below, which need a non-empty list.
    if (n == 0) return;
    jov::guardSlot(
        this,
        [&] {
            QList<QColor> colors;
            getSeverityColors(measurements.first(), &colors);
            // A copy is passed on, so the caller's hash stays unchanged whatever the widget does
            // with it.
            QHash<int, int> worst = worstSeverityByLayer;
            mUi.layerStackupWidget->updateViewedIcons(worst, colors, flags, severityFilter);
            const bool showAll = mUi.actionShow_All->isChecked();
            if (distribution) {
                // The answer tells whether the navigator really switched to the distribution; the
                // board is prepared for it just in that case.
                if (mUi.boardNavigatorWidget->showDistribution(false, true)) {
                    JOV_HOST_THROW(mBoardViewer->setDistributionInfo(measurements));
                    // Goes to the board directly and not through this class's setDistributionMode,
                    // so the dashboard's histogram view is not changed from here.
                    JOV_HOST_THROW(mBoardViewer->setDistributionMode(true, false));
                    JOV_HOST_THROW(mBoardViewer->clearBoard(!showAll));
                } else {
                    // Locked in the layer view: the node shows its first result there. The page is
                    // still collecting the node's results, so that step waits for it to finish.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            // Tested when the queued call runs, not when it was posted, because a
                            // new load may have begun in between.
                            if (!isLoadingResults()) showResultInLayerView();
                        },
                        Qt::QueuedConnection);
                }
            }
            // Three outcomes: with "show all" checked, all results are drawn, over a distribution
            // too. Unchecked, the drawn ones are cleared just outside a distribution and if the
            // caller asked for it. Otherwise the board stays as the steps above left it.
            if (showAll)
                JOV_HOST_THROW(mBoardViewer->showAllMeas(measurements, false));
            else if (!distribution && clearShowAll)
                JOV_HOST_THROW(mBoardViewer->clearShowAll(false));
        },
        mReportTimer);
}

// Refreshes the same icons as updateDistributionActions but leaves actions and board alone. It has
// no guard of its own, so an exception reaches the caller.
void Resview::updateLayerViewedIcons(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                     const QList<meas_index_struc*>& measurements, int severityFilter) {
    if (measurements.isEmpty()) return;
    QList<QColor> colors;
    getSeverityColors(measurements.first(), &colors);
    QHash<int, int> worst = worstSeverityByLayer;
    mUi.layerStackupWidget->updateViewedIcons(worst, colors, flags, severityFilter);
}

// ---- Layers ----

void Resview::getDisplayedLayerNames(QStringList& out) {
    jov::guardSlot(
        this,
        [&] {
            // Cleared first, so old entries do not survive a failure. If a lookup fails midway,
            // the names found so far stay in the list: a failure on the third id leaves at most
            // two.
            out.clear();
            QList<int> ids;
            JOV_HOST_THROW(mBoardViewer->getDisplayedLayerList(ids));
            for (const int id : qAsConst(ids)) {
                // Zeroed anew for each id, so a lookup that writes nothing gives an empty name and
                // not the previous layer's.
                char name[kEntityNameSize] = {};
                JOV_HOST_THROW(tav__data_id2name(id, name, kEntityNameSize));
                // Layers with an empty name are skipped, so the list can be shorter than the ids
                // and its positions do not match theirs.
                if (name[0]) out << QString::fromLocal8Bit(name);
            }
        },
        mReportTimer);
}

void Resview::setWorkLayer(int layerId) { JOV_HOST_THROW(mBoardViewer->setWorkLayer(layerId)); }

void Resview::getWorkLayer(int* workLyrid) {
    JOV_CHECK_L_PTR(workLyrid, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getWorkLayer(workLyrid));
}

void Resview::getSnapLayer(int* snapLyrid) {
    JOV_CHECK_L_PTR(snapLyrid, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getSnapLayer(snapLyrid));
}

void Resview::getAffectedLayerState(int layerId, bool& affected) {
    JOV_HOST_THROW(mBoardViewer->getAffectedLayerState(layerId, affected));
}

// Like the other plain forwards here, it lets a host failure throw to the caller;
// toggleLayerDisplayed below catches it in a guarded slot instead.
void Resview::toggleAffectedLayer(int layerId) { JOV_HOST_THROW(mBoardViewer->toggleAffectedLayer(layerId)); }

void Resview::clearAffectedLayers() { JOV_HOST_THROW(mBoardViewer->clearAffected()); }

void Resview::setAffectedLayer(int mode) { JOV_HOST_THROW(mBoardViewer->setAffected(mode)); }

void Resview::toggleLayerDisplayed(int layerId) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->toggleLayerDisplayed(layerId)); }, mReportTimer);
}

void Resview::getLayers(QList<layerInfo*>& out) {
    JOV_HOST_THROW(mBoardViewer->getLayers(mBoardViewer->getStepID(), out));
}

// Answers -1 before the board viewer exists, the same value that jov_proxy_snap_popup_cb takes as
// "no step".
int Resview::getStepId() const { return mBoardViewer ? mBoardViewer->getStepID() : -1; }

// ---- Callbacks of the board view's popups ----

namespace {
// False when no window is registered for the step (or no registry is installed yet).
bool registeredWindow(int stpid, Resview** window) {
    // When there is no registry the window pointer is left untouched, which is why the callers
    // start it at null.
    IWindowRegistry* registry = jov::windowRegistry();
    return registry && registry->windowOfStep(stpid, window);
}
}  // namespace

// Finds the window by its step and updates its snap icon. No step or no registered window counts
// as success, as there is no icon to update.
int jov_proxy_snap_popup_cb(int stpid, int a, int b) {
    return jov::exportBoundary([&] {
        if (stpid == -1) return jov::kOk;
        Resview* rv = nullptr;
        if (!registeredWindow(stpid, &rv)) return jov::kOk;
        // Reached just when the registry claimed to have a window, so a null pointer here is a
        // broken state and not a missing window.
        JOV_CHECK_L_PTR(rv, jov::kInvalidState);
        rv->updateSnapModeIcon(a, b);
        return jov::kOk;
    });
}

// Gets a kos number instead of a step, so it first asks for the step it belongs to and then finds
// the window as the snap callback does.
int jov_proxy_edit_components_popup_cb(int kos_num) {
    return jov::exportBoundary([&] {
        // A negative number is accepted and ignored before the lookup, which would otherwise be
        // asked for the step of nothing.
        if (kos_num < 0) return jov::kOk;
        int stpid = -1;
        JOV_HOST(kos__data_get_stpid(kos_num, &stpid));
        // The id has to be a step before it is used as the registry's key; if stpid still held its
        // -1 here, it would be tested too.
        JOV_CHECK(TAV_ENT_IS(stpid, TAV_ENT_TYPE_STP), jov::kInvalidState);
        Resview* rv = nullptr;
        if (!registeredWindow(stpid, &rv)) return jov::kOk;
        JOV_CHECK_PTR(rv, jov::kInvalidState);
        rv->showRxlPackages();
        return jov::kOk;
    });
}
