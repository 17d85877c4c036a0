// The result window's board-viewer actions: zoom, the viewer's own dialogs and tools, layer
// switches, the component searcher, the matrix, the host's configuration, help, printing, PDF
// output and script pages, and the save of the job.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gui.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_host_callbacks.h"
#include "kos.h"
#include "panes/jov_bnav.h"
#include "panes/jov_lyrs.h"
#include "scr.h"

#include <QActionGroup>

#include <functional>

namespace {
// Handed to the host together with mViewerPage by the package reset, print, RXL match and script
// continue actions, so these requests carry one and the same owner name.
constexpr char kOwnerName[] = "JOV_ResView";
}  // namespace

// Shared path of the plain viewer actions: the handler supplies one viewer call that returns a
// host status, and this method runs it on mBoardViewer inside guardSlot and puts the status
// through JOV_HOST_THROW. A call whose result is not a host status does not belong here. The inner
// lambda holds call by reference, so it has to run before this method returns.
void Resview::viewerAction(const std::function<int(EBoardView&)>& call) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(call(*mBoardViewer)); }, mReportTimer);
}

// Counterpart of viewerAction for actions that are a host line command rather than a viewer call.
// The handlers differ in the command text alone; the remaining arguments are the same for each of
// them.
void Resview::sendWindowLineCommand(const char* command) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(jov::sendLineCommand(-1, -1, command, {})); }, mReportTimer);
}

// The factors of the two zoom actions are reciprocal, 2.0 * 0.5 = 1.0, so one step in and one step
// out cancel. Change them as a pair.
void Resview::on_actionZoom_In_triggered() {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->zoom(2.0)); }, mReportTimer);
}
void Resview::on_actionZoom_Out_triggered() {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->zoom(0.5)); }, mReportTimer);
}
void Resview::on_actionHome_triggered() {
    // The status has to be returned from the lambda, since viewerAction checks what comes back and
    // not what the viewer does.
    viewerAction([](EBoardView& v) { return v.zoomHome(); });
}
void Resview::on_actionPan_XY_triggered() {
    // Handlers that capture this do so to pass mViewerPage, which is read when the action runs,
    // not when the window is set up.
    viewerAction([this](EBoardView& v) { return v.openPanXYDialog(mViewerPage); });
}
void Resview::on_actionSnap_triggered() {
    viewerAction([](EBoardView& v) { return v.displaySnap(); });
}
void Resview::on_actionFeature_Info_triggered() {
    viewerAction([](EBoardView& v) { return v.featureInfo(); });
}
void Resview::on_actionFeature_Find_triggered() {
    viewerAction([](EBoardView& v) { return v.featureFind(); });
}
void Resview::on_actionDTM_triggered() {
    viewerAction([](EBoardView& v) { return v.openDTM(); });
}
void Resview::on_actionOpen_BOM_Manager_triggered() {
    viewerAction([](EBoardView& v) { return v.openBOMManager(); });
}
void Resview::on_actionComponent_Options_triggered() {
    viewerAction([](EBoardView& v) { return v.openComponentOptionsDialog(); });
}
void Resview::on_actionNotes_triggered() {
    viewerAction([](EBoardView& v) { return v.openNotesDialog(); });
}
void Resview::on_actionColors_triggered() {
    viewerAction([this](EBoardView& v) { return v.openColorsDialog(mViewerPage); });
}
void Resview::on_actionGraphic_Control_triggered() {
    viewerAction([this](EBoardView& v) { return v.openControlDialog(mViewerPage); });
}
void Resview::on_actionEdit_Components_triggered() {
    viewerAction([this](EBoardView& v) { return v.openEditComponentsPopup(mViewerPage); });
}
void Resview::on_actionDelete_triggered() {
    viewerAction([this](EBoardView& v) { return v.deleteComponent(mViewerPage); });
}
void Resview::on_actionLocal_RXL_Merge_triggered() {
    viewerAction([this](EBoardView& v) { return v.LocalRXLMerge(mViewerPage); });
}
void Resview::on_actionUndo_triggered() {
    viewerAction([](EBoardView& v) { return v.undo(); });
}
void Resview::on_actionToggleMPNPkg_triggered() {
    viewerAction([](EBoardView& v) { return v.toggleMPNPkg(); });
}
void Resview::on_actionEDA_Synchronize_Now_triggered() {
    viewerAction([](EBoardView& v) { return v.EDASynchronize(); });
}

void Resview::on_actionReset_RXL_Package_triggered() {
    // Takes the owner name besides the page, and is guarded and checked in the same way as the
    // calls made through viewerAction.
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->ResetRXLPackage(mViewerPage, kOwnerName)); }, mReportTimer);
}

// One slot serves the whole action group: the mode travels as the data of the chosen action, so a
// new mode needs an action with its number as data and no new slot.
void Resview::on_EDASyncModeActionGroup_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!action) return;
            // toInt gives 0 for an action without numeric data, so each action in the group must
            // carry its mode.
            const int mode = action->data().toInt();
            JOV_HOST_THROW(mBoardViewer->setEDASyncMode(mode));
            // The menu follows the viewer: it is updated after the status of setEDASyncMode has
            // been checked, with the same number the viewer was given.
            updateEdaSyncModeMenu(mode);
        },
        mReportTimer);
}

void Resview::on_actionUnlock_all_layers_triggered() {
    // The layer actions work on the stackup widget of this window instead of the viewer, and have
    // no host status to check.
    jov::guardSlot(
        this, [&] { mUi.layerStackupWidget->unlockAllLayers(); }, mReportTimer);
}
// Filtering out and including all layers are one widget call with opposite flags: out clears the
// check marks, include sets them.
void Resview::on_actionFilterOutAllLayers_triggered() {
    jov::guardSlot(
        this, [&] { mUi.layerStackupWidget->setAllLayersChecked(false); }, mReportTimer);
}
void Resview::on_actionFilterIncludeAllLayers_triggered() {
    jov::guardSlot(
        this, [&] { mUi.layerStackupWidget->setAllLayersChecked(true); }, mReportTimer);
}

// The action's own check state is passed on as the visibility, so menu and searcher agree without
// a separate flag here.
void Resview::on_actionComponent_filter_triggered(bool checked) {
    jov::guardSlot(
        this, [&] { mUi.boardNavigatorWidget->setSearcherVisible(checked); }, mReportTimer);
}

void Resview::on_actionMatrix_triggered() {
    // The step is asked from the viewer at the moment of the click, so the matrix opens with the
    // viewer's step of that time.
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(jov_proxy_open_matrix(this, mBoardViewer->getStepID(), true)); }, mReportTimer);
}

// These three commands are texts the host parses, parameters included after the comma; a
// misspelling shows up when the action runs and not when it is compiled.
void Resview::on_actionConfiguration_triggered() { sendWindowLineCommand("show_config_param_popup,show=yes"); }
void Resview::on_actionConvert_Zones_to_Map_Areas_triggered() { sendWindowLineCommand("zone2arealyr"); }
void Resview::on_actionShow_Netlist_Compare_Report_triggered() {
    sendWindowLineCommand("netlist_save_compare_results,output=screen");
}

void Resview::on_actionHelp_triggered() {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(jov_proxy_show_help(this, "GCSH")); }, mReportTimer);
}

void Resview::on_actionAbout_triggered() {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(jov_proxy_show_about()); }, mReportTimer);
}

void Resview::on_actionView_Log_triggered() {
    jov::guardSlot(
        this, [&] { viewLog(); }, mReportTimer);
}

void Resview::on_actionToggleCategoryDescription_triggered() {
    jov::guardSlot(
        this, [&] { applyCategoryDescriptionToggle(); }, mReportTimer);
}

void Resview::on_actionShow_Histogram_Persistently_triggered() {
    jov::guardSlot(
        this, [&] { applyHistogramPersistence(); }, mReportTimer);
}

// The name has the form on, object name, signal name, which Qt's connectSlotsByName matches as
// text; renaming the widget, the signal or this slot can lose such a connection without a compile
// error.
void Resview::on_layerStackupWidget_showFeatureHistogram(DID lyrid, bool isCompLayer) {
    jov::guardSlot(
        this,
        [&] {
            // The layer and its component flag pass through as the widget sent them, while the kos
            // number comes from the viewer and the page from this window.
            JOV_HOST_THROW(
                jov_proxy_open_history_for_parent(mBoardViewer->getKosNum(), lyrid, mViewerPage, isCompLayer));
        },
        mReportTimer);
}

void Resview::on_actionSave_Report_triggered() {
    jov::guardSlot(
        this, [&] { saveJob(); }, mReportTimer);
}

// The host's answer to a print request is its own to report.
void Resview::on_actionPrint_triggered() {
    jov::guardSlot(
        this, [&] { gui__page_print_new_2(mViewerPage, kOwnerName); }, mReportTimer);
}

void Resview::on_actionCreate_PDF_triggered() {
    // Page first, then kos number; the RXL match below takes the two the other way round, so do
    // not copy the argument list from one to the other.
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(kos__menu_create_pdf(mViewerPage, mBoardViewer->getKosNum())); }, mReportTimer);
}

void Resview::on_actionMatch_RXL_triggered() {
    jov::guardSlot(
        this, [&] { kos__tpl_match_rxl(mBoardViewer->getKosNum(), mViewerPage, kOwnerName); }, mReportTimer);
}

// Takes a plain pointer to a function without arguments, so the host's page functions can be named
// directly. A call that needs the page and owner, as the continue action does, cannot go through
// here and has its own guard.
void Resview::scriptPageAction(int (*call)()) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(call()); }, mReportTimer);
}

void Resview::on_actionRun_triggered() { scriptPageAction(scr__page_show_run); }
void Resview::on_actionRecord_triggered() { scriptPageAction(scr__page_show_record); }
void Resview::on_actionHistory_triggered() { scriptPageAction(scr__hist_show); }
void Resview::on_actionBinding_triggered() { scriptPageAction(scr__bind_show); }
void Resview::on_actionDebug_triggered() { scriptPageAction(scr__page_dbg_show_default); }

void Resview::on_actionContinue_triggered() {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(scr__page_continue(mViewerPage, kOwnerName)); }, mReportTimer);
}
