// The result window's view modes and the handlers of its pan, view, result-navigation and layer
// actions.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>

// Switches the window between its view modes, keeps the results dock laid out to match, and passes
// pan, navigation and layer actions on to the board or the results viewer. When
// gen__product_get_running_from_ee gives false, selectInitialViewMode settles on mode 0, takes the
// mode submenu away and triggers nothing. Otherwise it triggers the action whose data equals the
// wanted mode, and returns false when there is none. The view-mode and dock methods run unguarded,
// while the action slots do their work inside jov::guardSlot.
bool Resview::selectInitialViewMode(int mode) {
    if (!gen__product_get_running_from_ee()) {
        mViewMode = 0;
        mUi.menuView->removeAction(mUi.menuView_mode->menuAction());
        return false;
    }
    for (QAction* action : mViewModeGroup->actions())
        if (action->data().toInt() == mode) {
            // With -1 here, setViewMode neither returns early on an equal mode nor saves settings
            // for a mode that was not shown yet.
            mViewMode = -1;
            action->trigger();
            return true;
        }
    return false;
}

void Resview::setViewMode(int mode) {
    if (mode == mViewMode) return;
    if (mViewMode != -1) saveWindowSettings();
    jov::showViewMode(*this, mode);
    // The settings were saved above while this still held the old mode, and are restored below
    // only once it holds the new one.
    mViewMode = mode;
    restoreWindowSettings();
    updateGeometry();
    // Runs the dock handler by hand with the recorded area, so the toolbar breaks and the viewer's
    // layout are redone even if the dock itself did not move.
    onResultsDockLocationChanged(static_cast<Qt::DockWidgetArea>(mResultsDockArea));
}

void Resview::onResultsDockLocationChanged(Qt::DockWidgetArea area) {
    mResultsDockArea = area;
    // Painting is held back until both layout changes are done, so the half-arranged dock is not
    // drawn.
    mUi.resultsDockWidget->setUpdatesEnabled(false);
    if (!mDfm4Pads) jov::updateToolBarBreaks(mUi.resultsDockWidget, area);
    mUi.resultViewerWidget->setDockArea(area);
    mUi.resultsDockWidget->setUpdatesEnabled(true);
    mUi.resultsDockWidget->update();
}

void Resview::pan(int direction) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->pan(direction)); }, mReportTimer);
}

void Resview::on_actionDown_triggered() { pan(EBoardView::PanDown); }
void Resview::on_actionUp_triggered() { pan(EBoardView::PanUp); }
void Resview::on_actionLeft_triggered() { pan(EBoardView::PanLeft); }
void Resview::on_actionRight_triggered() { pan(EBoardView::PanRight); }

void Resview::on_actionRestore_Default_View_triggered() {
    jov::guardSlot(
        this, [&] { restoreDefaultView(); }, mReportTimer);
}

void Resview::on_actionFirst_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->gotoFirstResult(); }, mReportTimer);
}
void Resview::on_actionPrev_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->gotoPreviousResult(); }, mReportTimer);
}
void Resview::on_actionNext_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->gotoNextResult(); }, mReportTimer);
}
void Resview::on_actionLast_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->gotoLastResult(); }, mReportTimer);
}
void Resview::on_actionExpand_All_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->expandAll(true); }, mReportTimer);
}
void Resview::on_actionCollapse_All_triggered() {
    jov::guardSlot(
        this, [&] { mUi.resultViewerWidget->expandAll(false); }, mReportTimer);
}

void Resview::on_actionShow_All_triggered(bool checked) {
    jov::guardSlot(
        this,
        [&] {
            if (checked)
                mUi.resultViewerWidget->showAllResults();
            else
                JOV_HOST_THROW(mBoardViewer->clearShowAll(false));
        },
        mReportTimer);
}

void Resview::on_layerStackupWidget_layerToggled(DID lyrid) {
    jov::guardSlot(
        this, [&] { toggleLayerDisplayed(lyrid); }, mReportTimer);
}

void Resview::on_layerStackupWidget_affectedLayerToggled(DID lyrid) {
    jov::guardSlot(
        this, [&] { toggleAffectedLayer(lyrid); }, mReportTimer);
}

void Resview::on_resultViewerWidget_tabChanged(int /*tabPageIndex*/) {
    jov::guardSlot(
        this,
        [&] {
            // A dock shown again (a view-mode switch) shows the same page: its selection, the
            // window's actions and the board stay as they are.
            QObject* page = mUi.resultViewerWidget->currentResultViewer();
            if (page == mShownPage) return;
            // Recorded before the board is cleared, so a repeated signal for the same page, even
            // one raised during the steps below, returns early.
            mShownPage = page;
            // Clearing comes first; after the new page's handler it would wipe whatever that
            // handler had put on the board.
            clearPageFromBoard();
            onResultViewerTabChanged();
        },
        mReportTimer);
}

// Has no guard of its own; the tab handler calls it from inside one.
void Resview::clearPageFromBoard() {
    JOV_HOST_THROW(mBoardViewer->setDistributionInfo({}));
    JOV_HOST_THROW(mBoardViewer->clearBoard(true));
}

void Resview::on_actionQuit_triggered() {
    jov::guardSlot(
        this, [&] { close(); }, mReportTimer);
}
