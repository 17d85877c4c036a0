/*
 * Runs two exclusive view modes, distribution and layer, and the lock over them. A request from
 * the window goes through showDistribution or showLayer, which pass the mode to IPaneServices and
 * then set the check mark. A user's click reaches the triggered slots, which call the same methods
 * or, while locked, put the check mark back. Until init has stored the window, a switch moves only
 * the check mark.
 */
#include "panes/jov_bnav.h"

#include "base/jov_msgbox.h"
#include "panes/jov_ipaneservices.h"
#include "panes/jov_panetext.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>

BoardNavigator::BoardNavigator(QWidget* parent) : QFrame(parent) {
    ui.setupUi(this);
    // Without a parent, so the destructor must delete the group; the group does not own the
    // actions added to it.
    mModeGroup = new QActionGroup(nullptr);
    mModeGroup->setExclusive(true);
    mModeGroup->addAction(ui.actionShow_Distribution);
    mModeGroup->addAction(ui.actionShow_Layer);
}

BoardNavigator::~BoardNavigator() { delete mModeGroup; }

QWidget* BoardNavigator::navigatorFrame() { return ui.boardNavigatorFrame; }

void BoardNavigator::init(EBoardView* viewer, IPaneServices* window) {
    mResview = window;
    ui.componentSearcherWidget->init(viewer);
}

void BoardNavigator::appendActions(QList<QAction*>& actions) {
    actions << ui.actionShow_Distribution << ui.actionShow_Layer << ui.actionLock;
}

void BoardNavigator::checkQuietly(QAction* action) {
    mHandling = false;
    action->setChecked(true);
    mHandling = true;
}

// The lock refuses only a switch, never the mode already shown.
bool BoardNavigator::showDistribution(bool viewerFlag, bool force) {
    if (!ui.actionShow_Distribution->isChecked() && mLocked) return false;
    if (mResview) mResview->setDistributionMode(true, viewerFlag, force);
    checkQuietly(ui.actionShow_Distribution);
    return true;
}

bool BoardNavigator::showLayer(bool viewerFlag) {
    if (!ui.actionShow_Layer->isChecked() && mLocked) return false;
    if (mResview) mResview->setDistributionMode(false, viewerFlag, false);
    checkQuietly(ui.actionShow_Layer);
    return true;
}

void BoardNavigator::setSearcherVisible(bool visible) {
    ui.componentSearcherWidget->setVisible(visible);
    if (visible) ui.componentSearcherWidget->setCompNameComboBox();
}

bool BoardNavigator::isDistributionShown() { return ui.actionShow_Distribution->isChecked(); }

void BoardNavigator::restoreLockedMode() {
    checkQuietly(mLockedOnDistribution ? ui.actionShow_Distribution : ui.actionShow_Layer);
}

void BoardNavigator::on_actionShow_Distribution_triggered() {
    jov::guardSlot(this, [&] {
        if (!mHandling) return;
        // By now Qt has already checked the clicked action, so the lock test inside
        // showDistribution would let it pass; the lock has to be tested here as well.
        if (mLocked)
            restoreLockedMode();
        else
            showDistribution(true, false);
    });
}

void BoardNavigator::on_actionShow_Layer_triggered() {
    jov::guardSlot(this, [&] {
        if (!mHandling) return;
        // Only a user's click that goes through also asks for the results in the layer view; a
        // direct showLayer call does not.
        if (mLocked)
            restoreLockedMode();
        else if (showLayer(true) && mResview)
            mResview->showResultInLayerView();
    });
}

void BoardNavigator::on_actionLock_triggered() {
    QIcon icon;
    if (!mLocked) {
        icon.addFile(QStringLiteral(":/resview/Resources/Lock.png"), QSize(), QIcon::Normal, QIcon::On);
        ui.actionLock->setToolTip(jov::catalogueText(
            "@$@#jov_bnav@$@#GENERAL@$@#93@$@#Click to retrieve default distribution/layer behavior."));
    } else {
        icon.addFile(QStringLiteral(":/resview/Resources/Unlock.png"));
        ui.actionLock->setToolTip(
            jov::catalogueText("@$@#jov_bnav@$@#GENERAL@$@#88@$@#Click to lock distribution/layer mode."));
    }
    ui.actionLock->setIcon(icon);
    mLocked = !mLocked;
    // Recorded at both locking and unlocking but read only while locked: locking in layer mode
    // stores false, and restoreLockedMode then checks Show Layer again.
    mLockedOnDistribution = isDistributionShown();
}
