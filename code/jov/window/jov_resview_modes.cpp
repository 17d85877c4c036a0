// The result window's mode handlers: zoom and measure mode menus, the hand-kept mouse modes with
// the area filter on top of them, result tags, the view-mode group, units, stages, the drill tool
// manager's title and the close-and-return road to the editor. Every slot runs under the guard,
// those that call no host function as well: no exception reaches the event loop.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_jovdb.h"
#include "kos_area.h"
#include "window/jov_iwindowregistry.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>

// The chosen mode's number travels in the action's data. The menu takes over the icon and text of
// the choice, so it shows the current mode while closed.
void Resview::on_menuZoom_mode_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!action) return;
            mZoomMode = action->data().toInt();
            mUi.menuZoom_mode->setIcon(action->icon());
            mUi.menuZoom_mode->setTitle(action->text());
            if (mZoomModeAction) mZoomModeAction->setToolTip(action->toolTip());
        },
        mReportTimer);
}

void Resview::on_menuNetlist_Zoom_Mode_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!action) return;
            mNetlistZoomMode = action->data().toInt();
            mUi.menuNetlist_Zoom_Mode->setIcon(action->icon());
            mUi.menuNetlist_Zoom_Mode->setTitle(action->text());
            if (mNetlistZoomModeAction) mNetlistZoomModeAction->setToolTip(action->toolTip());
        },
        mReportTimer);
}

// Choosing a measure mode also switches measuring on. The new state is stored first, because
// actionMeasure_triggered reads mMeasureMouseState when the trigger below reaches it.
void Resview::on_menuMeasure_Mode_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!action || !mMeasureAction) return;
            mMeasureMouseState = action->data().toInt();
            mUi.menuMeasure_Mode->setIcon(action->icon());
            mUi.menuMeasure_Mode->setTitle(action->text());
            mMeasureAction->setToolTip(action->text());
            // With measuring already current the state goes straight to the viewer. A trigger
            // would toggle the action off, and actionMeasure_triggered would then tick it again
            // and return without passing on the new state.
            if (mCurrentMouseAction == mMeasureAction)
                JOV_HOST_THROW(mBoardViewer->setMouseState(mMeasureMouseState));
            else
                mMeasureAction->trigger();
        },
        mReportTimer);
}

// The modes aren't left to Qt's exclusive groups: this method keeps one mode action ticked by
// hand. mCurrentMouseAction and mCurrentMouseState change together, after the viewer has accepted
// the state; if the viewer fails, the former mode stays recorded as current.
void Resview::switchMouseMode(QAction* action, int state) {
    jov::guardSlot(
        this,
        [&] {
            // Qt has toggled the action already: a click on the mode that is on leaves it on.
            if (!action->isChecked()) {
                action->setChecked(true);
                return;
            }
            JOV_HOST_THROW(mBoardViewer->setMouseState(state));
            // setChecked doesn't emit triggered, so unticking the former action doesn't bring its
            // own slot back in here.
            if (mCurrentMouseAction && mCurrentMouseAction != action) mCurrentMouseAction->setChecked(false);
            mCurrentMouseState = state;
            mCurrentMouseAction = action;
        },
        mReportTimer);
}

void Resview::on_actionZoom_by_Area_triggered() { switchMouseMode(mUi.actionZoom_by_Area, EBoardView::ZoomByArea); }
void Resview::on_actionSelect_triggered() { switchMouseMode(mUi.actionSelect, EBoardView::Select); }
void Resview::on_actionSelectByRectangle_triggered() {
    switchMouseMode(mUi.actionSelectByRectangle, EBoardView::SelectByRectangle);
}
void Resview::on_actionSelect_connected_features_triggered() {
    switchMouseMode(mUi.actionSelect_connected_features, EBoardView::SelectConnected);
}
void Resview::on_actionSelect_CAD_Net_triggered() {
    switchMouseMode(mUi.actionSelect_CAD_Net, EBoardView::SelectCadNet);
}
void Resview::on_actionMove_triggered() { switchMouseMode(mUi.actionMove, EBoardView::Move); }
void Resview::on_actionRotate_triggered() { switchMouseMode(mUi.actionRotate, EBoardView::Rotate); }

// Measuring has a slot of its own because its state can vary with the measure menu and because the
// selection is cleared before the mode begins. As with the other modes, a click while it is on
// leaves it on.
void Resview::actionMeasure_triggered(bool checked) {
    jov::guardSlot(
        this,
        [&] {
            if (!checked) {
                mMeasureAction->setChecked(true);
                return;
            }
            JOV_HOST_THROW(mBoardViewer->clearSelection(-1));
            if (mCurrentMouseAction && mCurrentMouseAction != mMeasureAction) mCurrentMouseAction->setChecked(false);
            JOV_HOST_THROW(mBoardViewer->setMouseState(mMeasureMouseState));
            // mCurrentMouseState isn't changed here and still holds the last ordinary mode, so
            // while measuring is current it must be read through currentModeMouseState.
            mCurrentMouseAction = mMeasureAction;
        },
        mReportTimer);
}

// Gives the viewer state that belongs to the current mode. After Select and then measuring,
// mCurrentMouseState is still Select, but the measure action is current and mMeasureMouseState is
// returned.
int Resview::currentModeMouseState() const {
    return mCurrentMouseAction && mCurrentMouseAction == mMeasureAction ? mMeasureMouseState : mCurrentMouseState;
}

void Resview::on_actionAreaFilter_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // The area filter is a passing mode: the current mode stays current underneath.
            if (mUi.actionAreaFilter->isChecked()) {
                JOV_HOST_THROW(mBoardViewer->setMouseState(EBoardView::AreaFilter));
                // Just the tick is removed; mCurrentMouseAction keeps pointing to the mode. Coming
                // from Move, the viewer goes to AreaFilter with Move unticked, and switching the
                // filter off sets the Move state and ticks Move again.
                if (mCurrentMouseAction) mCurrentMouseAction->setChecked(false);
            } else {
                JOV_HOST_THROW(mBoardViewer->setMouseState(currentModeMouseState()));
                if (mCurrentMouseAction) mCurrentMouseAction->setChecked(true);
            }
        },
        mReportTimer);
}

void Resview::on_actionClear_area_filter_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // The area is held in two places: the viewer drops its own, then the result viewer is
            // told to stop filtering by it. Clearing one alone would leave the board and the
            // results out of step.
            JOV_HOST_THROW(mBoardViewer->clearFilterArea());
            mUi.resultViewerWidget->setAreaFilter(0, -1, -1, 0);
        },
        mReportTimer);
}

void Resview::on_actionIgnore_Result_triggered() {
    jov::guardSlot(
        this,
        [&] {
            meas_index_struc* result = mUi.resultViewerWidget->currentMeasData();
            if (!result) return;
            // Qt has already toggled the action, so its tick is the wanted new state, not the old
            // one. The signal goes out after the viewer has stored the tag; a failure leaves the
            // listeners without a change to follow.
            JOV_HOST_THROW(mBoardViewer->setIgnoredTag(result, mUi.actionIgnore_Result->isChecked()));
            emit measurementChanged();
        },
        mReportTimer);
}

void Resview::on_actionSetViewed_triggered() {
    jov::guardSlot(
        this,
        [&] {
            meas_index_struc* result = mUi.resultViewerWidget->currentMeasData();
            if (!result) return;
            const bool checked = mUi.actionSetViewed->isChecked();
            JOV_HOST_THROW(mBoardViewer->setViewedTag(result, checked));
            // The result viewer needs severity and layer together with the viewed state to redraw
            // the current entry, so they are asked of the board viewer after the tag is set.
            int severity = 0;
            int layer = -1;
            JOV_HOST_THROW(mBoardViewer->getMeasSeverityAndLayerId(result, &severity, &layer));
            mUi.resultViewerWidget->setCurrentResultState(severity, layer, checked);
            emit measurementChanged();
        },
        mReportTimer);
}

void Resview::on_actionTo_be_Fixed_triggered() {
    jov::guardSlot(
        this,
        [&] {
            meas_index_struc* result = mUi.resultViewerWidget->currentMeasData();
            if (!result) return;
            JOV_HOST_THROW(mBoardViewer->setToBeFixedTag(result, mUi.actionTo_be_Fixed->isChecked()));
            emit measurementChanged();
        },
        mReportTimer);
}

void Resview::on_viewModeActionGroup_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!action) return;
            const int mode = action->data().toInt();
            // Choosing the mode already in force ends here, so the view isn't set up again for
            // nothing.
            if (mode == mViewMode) return;
            // Both actions are unticked before the chosen one is ticked, which leaves one tick
            // whichever of the two was set before.
            mUi.actionNormal_view->setChecked(false);
            mUi.actionReduced_view->setChecked(false);
            action->setChecked(true);
            mUi.menuView_mode->setTitle(jov::resviewText(2279, "View mode: %1").arg(action->text()));
            setViewMode(mode);
        },
        mReportTimer);
}

// Closes this window through the registry and passes on the board area last shown, so that the
// editor can return to it. The order matters: the user's consent first, then the area while the
// viewer is still there, then the page, and the close at the end.
void Resview::on_actionSync_triggered() {
    jov::guardSlot(
        this,
        [&] {
            mCloseConfirmed = confirmClose();
            if (!mCloseConfirmed) return;
            area shown{0, 0, 0, 0};
            const bool hasArea = displayedArea(shown);
            IWindowRegistry* registry = jov::windowRegistry();
            JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
            int instance = -1;
            // The registry closes by instance, not by step, so the step's instance is looked up
            // first. A failure here throws before the page is taken down.
            JOV_HOST_THROW(registry->instanceOfStep(mBoardViewer->getStepID(), &instance));
            if (mRxlPackagesPage) {
                closeRxlPackagesPage();
                delete mRxlPackagesPage;
                // Set to null after the delete, so that later tests of the pointer see no page
                // instead of a deleted one.
                mRxlPackagesPage = nullptr;
            }
            // A null area tells the registry that the board had none to give; the zeros in shown
            // would otherwise pass for a real one.
            JOV_HOST_THROW(registry->close(instance, 1, hasArea ? &shown : nullptr));
        },
        mReportTimer);
}

void Resview::onDFM2StagesMenu_triggered(QAction* action) {
    jov::guardSlot(
        this,
        [&] {
            if (!mStagesMenu || !action) return;
            // The stage is kept by its display text, which the menu title and tooltip then repeat.
            mSupplierStage = action->text();
            mStagesMenu->setTitle(jov::resviewText(8517, "Stage: %1").arg(mSupplierStage));
            mStagesMenu->setToolTip(mSupplierStage);
        },
        mReportTimer);
}

void Resview::onVOSKViewer_dataChanged(bool dataChanged) {
    jov::guardSlot(
        this,
        [&] {
            if (!mDrillToolManagerDock) return;
            // The asterisk in the title marks a changed setup and goes away with the next call
            // that reports no change.
            mDrillToolManagerDock->setWindowTitle(dataChanged ? jov::resviewText(9200, "Drill Tool Manager Setup *")
                                                              : jov::resviewText(9205, "Drill Tool Manager Setup"));
        },
        mReportTimer);
}

// The snapshot belongs to the board view; the action has nothing of its own to do.
void Resview::on_actionSnapshot_triggered() {
    jov::guardSlot(
        this, [] {}, mReportTimer);
}

// The viewer decides the new units and writes them back; the micron value is just a start. They
// are stored before the signal, so a receiver that asks the window sees the new units. Host
// failures are thrown from here, and the slots that call this put the guard around it.
void Resview::toggleUnits() {
    gen_units_enum units = GEN_UNITS_MICRON;
    JOV_HOST_THROW(mBoardViewer->toggleUnits(&units));
    mUnits = units;
    emit unitsChanged(units);
}

void Resview::on_actionToggle_Units_triggered() {
    jov::guardSlot(
        this, [&] { toggleUnits(); }, mReportTimer);
}

// The units in the signal aren't read: the viewer toggles from its own current units, and its
// answer sets mUnits.
void Resview::kex_unitsChanged(gen_units_enum /*units*/) {
    jov::guardSlot(
        this, [&] { toggleUnits(); }, mReportTimer);
}
