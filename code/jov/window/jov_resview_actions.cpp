// The result window's view modes, settings and the handlers of its pan and view actions.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>

void Resview::selectInitialViewMode(int mode) {
    if (!gen__product_get_running_from_ee()) {
        mViewMode = 0;
        mUi.menuView->removeAction(mUi.menuView_mode->menuAction());
        return;
    }
    for (QAction* action : mViewModeGroup->actions())
        if (action->data().toInt() == mode) {
            mViewMode = -1;
            action->trigger();
            return;
        }
}

void Resview::setViewMode(int mode) {
    if (mode == mViewMode) return;
    if (mViewMode != -1) saveWindowSettings();
    jov::showViewMode(*this, mode);
    mViewMode = mode;
    restoreWindowSettings();
    updateGeometry();
    onResultsDockLocationChanged(static_cast<Qt::DockWidgetArea>(mResultsDockArea));
}

void Resview::onResultsDockLocationChanged(Qt::DockWidgetArea area) {
    mResultsDockArea = area;
    mUi.resultsDockWidget->setUpdatesEnabled(false);
    if (!mDfm4Pads) jov::updateToolBarBreaks(mUi.resultsDockWidget, area);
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

void Resview::on_actionNormal_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kNormalView); }, mReportTimer);
}
void Resview::on_actionReduced_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kReducedView); }, mReportTimer);
}
void Resview::on_actionResults_Only_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kResultsOnlyView); }, mReportTimer);
}
void Resview::on_actionRestore_Default_View_triggered() {
    jov::guardSlot(
        this, [&] { restoreDefaultView(); }, mReportTimer);
}

void Resview::on_resultViewerWidget_tabChanged(int /*tabPageIndex*/) {
    jov::guardSlot(
        this, [&] { onResultViewerTabChanged(); }, mReportTimer);
}

void Resview::on_actionQuit_triggered() {
    jov::guardSlot(
        this, [&] { close(); }, mReportTimer);
}
