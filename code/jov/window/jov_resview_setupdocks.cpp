// The result window's smaller settings: the step's process directions, the severity threshold of
// the result pages with its default, and the local board merge of selected components.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "tav.h"

#include <QMenu>

void Resview::onProcessDirectionAction() {
    const ProcessDirections flags = processDirectionFlags();
    setProcessDirection(flags);
    emit processDirectionChanged(flags);
}

void Resview::setProcessDirection(ProcessDirections flags) {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kMissingArgument);
    int current = 0;
    JOV_HOST_THROW(tav__data_get_process_directions(mStepId, &current));
    if (current == flags) return;
    JOV_HOST_THROW(tav__data_set_process_directions(mStepId, flags));
    JOV_HOST_THROW(tav__data_change_update(mStepId));
}

void Resview::updateProcessDirectionActions() {
    int directions = 0;
    if (mBoardViewer) tav__data_get_process_directions(mBoardViewer->getStepID(), &directions);
    mUi.actionProcess_Direction_Right2Left->setChecked(directions & RightToLeft);
    mUi.actionProcess_Direction_Left2Right->setChecked(directions & LeftToRight);
    mUi.actionProcess_Direction_Top2Bottom->setChecked(directions & TopToBottom);
    mUi.actionProcess_Direction_Bottom2Top->setChecked(directions & BottomToTop);
}

// The four direction actions are read together: each click sends the whole set.
void Resview::on_actionProcess_Direction_Right2Left_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Left2Right_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Bottom2Top_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Top2Bottom_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}

void Resview::applySeverityAction(QAction* action) {
    if (!action) return;
    QAction* shown = mUi.actionSeverity;
    shown->setIcon(action->icon());
    shown->setText(action->text());
    shown->setToolTip(action->toolTip());
    shown->setData(action->data().toInt());
    // The tool bar shows the severity menu in place of its form action.
    mUi.menuSeverity->setIcon(action->icon());
    mUi.menuSeverity->menuAction()->setToolTip(action->toolTip());
    emit severityChanged(action->data().toInt());
}

void Resview::resetSeverity() {
    int severity = 1;
    if (gen__unix_getenv("JOV_SEVERITY_BY_CONFIGURATION")) {
        severity = 0;
        getMinDisplayedSeverity(&severity);  // a failed query leaves red
    }
    for (QAction* action : mUi.menuSeverity->actions())
        if (action->data().isValid() && action->data().toInt() == severity) {
            applySeverityAction(action);
            return;
        }
}

void Resview::localBoardMerge() {
    int count = 0;
    JOV_HOST_THROW(mBoardViewer->selectedComponentCount(&count));
    if (count > 0) {
        JOV_HOST_THROW(mBoardViewer->LocalBoardMerge(mViewerPage));
        return;
    }
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("JOV_ResView"));
    box.setText(jov::resviewText(3869, "No components are selected."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void Resview::on_actionLocal_Board_Merge_triggered() {
    jov::guardSlot(
        this, [&] { localBoardMerge(); }, mReportTimer);
}
