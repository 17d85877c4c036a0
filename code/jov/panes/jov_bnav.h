// The side panel beside the board viewer: the frame of the viewer's overview picture, the host's
// component searcher, and the Show Distribution / Show Layer pair with the Lock that keeps the
// current of the two modes when the result window asks for the other.
#pragma once

#include "ComponentSearcher.h"
#include "ui_jov_bnav.h"

#include <QFrame>
#include <QList>

class EBoardView;
class QAction;
class QActionGroup;

class IPaneServices;

class BoardNavigator : public QFrame {
    Q_OBJECT
public:
    explicit BoardNavigator(QWidget* parent = nullptr);
    ~BoardNavigator() override;

    // The frame that receives the board viewer's overview.
    QWidget* navigatorFrame();
    void init(EBoardView* viewer, IPaneServices* window);
    // Show Distribution, Show Layer and Lock, in that order.
    void appendActions(QList<QAction*>& actions);
    // Ask for a view mode; false when the lock keeps the other mode.
    bool showDistribution(bool viewerFlag, bool force);
    bool showLayer(bool viewerFlag);
    void setSearcherVisible(bool visible);
    bool isDistributionShown();

    bool isLocked() const { return mLocked; }

private slots:
    void on_actionShow_Distribution_triggered();
    void on_actionShow_Layer_triggered();
    void on_actionLock_triggered();

private:
    // Checks a mode action without reacting to its change.
    void checkQuietly(QAction* action);
    // While locked, a user's trigger of either mode action puts the check back on the locked mode.
    void restoreLockedMode();

    Ui::boardNavigatorClass ui;
    IPaneServices* mResview = nullptr;
    bool mHandling = true;
    QActionGroup* mModeGroup = nullptr;
    bool mLocked = false;
    // The mode held by the lock: Show Distribution when true.
    bool mLockedOnDistribution = true;
};
