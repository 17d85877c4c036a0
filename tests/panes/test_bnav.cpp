// The board navigator: the distribution / layer pair, its lock, the actions it lends the window's
// tool bar and the component searcher.
#include "panes/jov_bnav.h"
#include "panes_fixture.h"

#include <QAction>
#include <QComboBox>

namespace {

// Joins a real navigator and a real viewer over recording services. The services get no viewer
// here, so the layer calls are only written down and the tests read the navigator's decisions from
// that list.
class NavigatorTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // Built once the catalogue translator is in: the form's texts come through it.
        nav = std::make_unique<BoardNavigator>(nullptr);
        // The viewer takes the navigator's frame in its constructor, so the navigator has to exist
        // first.
        viewer =
            std::make_unique<EBoardView>(nullptr, nav->navigatorFrame(), step->id, EBoardView::ZoomByArea, nullptr);
        nav->init(viewer.get(), &services);
        // Appends the actions in the order distribution, layer, lock. The three accessors below
        // pick them by that position.
        nav->appendActions(actions);
    }
    void TearDown() override {
        // The viewer goes before the navigator, because it was built on the navigator's frame.
        viewer.reset();
        nav.reset();
        PaneTest::TearDown();
    }
    QAction* distribution() const { return actions.at(0); }
    QAction* layer() const { return actions.at(1); }
    QAction* lock() const { return actions.at(2); }
    // QIcon has no comparison of its own, so icons are drawn at one fixed size and compared as
    // images. The state picks the picture for a checked or an unchecked action.
    static QImage image(const QIcon& icon, QIcon::State state = QIcon::Off) {
        return icon.pixmap(16, QIcon::Normal, state).toImage();
    }

    std::unique_ptr<BoardNavigator> nav;
    std::unique_ptr<EBoardView> viewer;
    QList<QAction*> actions;
};

TEST_F(NavigatorTest, StartsUnlockedInTheDistributionView) {
    // An assertion that ends the test, because the accessors index the list and need all three
    // entries.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(distribution()->objectName(), "actionShow_Distribution");
    EXPECT_EQ(layer()->objectName(), "actionShow_Layer");
    EXPECT_EQ(lock()->objectName(), "actionLock");
    EXPECT_EQ(distribution()->text(), "Show Distribution");
    EXPECT_EQ(lock()->text(), "lock");
    EXPECT_EQ(lock()->toolTip(), "Click to lock distribution/layer mode.");
    EXPECT_TRUE(nav->isDistributionShown());
    EXPECT_FALSE(nav->isLocked());
    // The lock is a plain action without a check mark, so its state is read from isLocked and not
    // from the action.
    EXPECT_FALSE(lock()->isCheckable());
}

// Every input in each of the four states: the window's calls, the answer and the state after.
TEST_F(NavigatorTest, ModeRequestsFollowTheLock) {
    enum Input { UserDistribution, UserLayer, WindowDistribution, WindowLayer, Lock };
    struct Case {
        bool distribution, locked;
        Input input;
        const char* calls;  // the window calls, "|" between them; "" for none
        bool answer;  // of a window request
        bool distributionAfter, lockedAfter;
    };
    // Four start states times five inputs give the twenty rows. Unlocked, each request goes
    // through. Locked, a user's request is dropped, and a window's request passes only when it
    // asks for the mode already shown. Locked on distribution, for instance, WindowLayer makes no
    // call and answers false, while WindowDistribution still calls "setDistributionMode 1 0 1".
    const Case cases[] = {
        {true, false, UserDistribution, "setDistributionMode 1 1 0", true, true, false},
        {true, false, UserLayer, "setDistributionMode 0 1 0|showResultInLayerView", true, false, false},
        {true, false, WindowDistribution, "setDistributionMode 1 0 1", true, true, false},
        {true, false, WindowLayer, "setDistributionMode 0 0 0", true, false, false},
        {true, false, Lock, "", true, true, true},
        {false, false, UserDistribution, "setDistributionMode 1 1 0", true, true, false},
        {false, false, UserLayer, "setDistributionMode 0 1 0|showResultInLayerView", true, false, false},
        {false, false, WindowDistribution, "setDistributionMode 1 0 1", true, true, false},
        {false, false, WindowLayer, "setDistributionMode 0 0 0", true, false, false},
        {false, false, Lock, "", true, false, true},
        {true, true, UserDistribution, "", true, true, true},
        {true, true, UserLayer, "", true, true, true},
        {true, true, WindowDistribution, "setDistributionMode 1 0 1", true, true, true},
        {true, true, WindowLayer, "", false, true, true},
        {true, true, Lock, "", true, true, false},
        {false, true, UserDistribution, "", true, false, true},
        {false, true, UserLayer, "", true, false, true},
        {false, true, WindowDistribution, "", false, false, true},
        {false, true, WindowLayer, "setDistributionMode 0 0 0", true, false, true},
        {false, true, Lock, "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distribution " << c.distribution << " locked " << c.locked << " input "
                                        << c.input);
        // The case before may have left the lock on, and a locked navigator would refuse the
        // change to the start mode below.
        if (nav->isLocked()) lock()->trigger();
        if (c.distribution)
            nav->showDistribution(false, false);
        else
            nav->showLayer(false);
        // The lock comes after the mode for the same reason: in the other order the start mode
        // might not be reached.
        if (c.locked) lock()->trigger();
        // Bringing the navigator to its start state makes window calls of its own, which must not
        // count for the input under test.
        services.calls.clear();

        // Triggered actions return nothing, so the answer stays true for them, as their rows in
        // the table say.
        bool answer = true;
        switch (c.input) {
            case UserDistribution:
                distribution()->trigger();
                break;
            case UserLayer:
                layer()->trigger();
                break;
            case WindowDistribution:
                answer = nav->showDistribution(false, true);
                break;
            case WindowLayer:
                answer = nav->showLayer(false);
                break;
            case Lock:
                lock()->trigger();
                break;
        }
        // Skipping empty parts turns "" into an empty list; without it the split would give one
        // empty string and the rows without calls would fail.
        EXPECT_EQ(services.calls, QString::fromLatin1(c.calls).split(QLatin1Char('|'), Qt::SkipEmptyParts));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(nav->isDistributionShown(), c.distributionAfter);
        // Exactly one of the pair is checked after each input, also when a locked navigator has
        // dropped the click.
        EXPECT_NE(distribution()->isChecked(), layer()->isChecked());
        EXPECT_EQ(nav->isLocked(), c.lockedAfter);
    }
}

TEST_F(NavigatorTest, LockSwapsItsIconAndToolTip) {
    lock()->trigger();
    EXPECT_EQ(image(lock()->icon(), QIcon::On), image(QIcon(":/resview/Resources/Lock.png")));
    EXPECT_EQ(lock()->toolTip(), "Click to retrieve default distribution/layer behavior.");
    lock()->trigger();
    EXPECT_EQ(image(lock()->icon()), image(QIcon(":/resview/Resources/Unlock.png")));
    // Proves that the two pictures differ. If neither resource could be loaded, both images would
    // be null and the equalities above would hold for nothing.
    EXPECT_NE(image(lock()->icon()), image(QIcon(":/resview/Resources/Lock.png")));
    EXPECT_EQ(lock()->toolTip(), "Click to lock distribution/layer mode.");
}

TEST_F(NavigatorTest, TheSearcherListsTheStepsComponents) {
    auto* searcher = nav->findChild<ComponentSearcher*>("componentSearcherWidget");
    ASSERT_TRUE(searcher);
    EXPECT_EQ(searcher->parentWidget(), nav.get());
    EXPECT_EQ(searcher->nameComboBox()->count(), static_cast<int>(step->components.size()));
    // The count so far is taken as the base, since building the navigator may already have filled
    // the box.
    const int refreshes = host::testing::callCount("setCompNameComboBox");
    nav->setSearcherVisible(false);
    EXPECT_TRUE(searcher->isHidden());
    // Hiding the searcher leaves its list alone; showing it again fills the list exactly once.
    EXPECT_EQ(host::testing::callCount("setCompNameComboBox"), refreshes);
    nav->setSearcherVisible(true);
    EXPECT_FALSE(searcher->isHidden());
    EXPECT_EQ(host::testing::callCount("setCompNameComboBox"), refreshes + 1);
}

}  // namespace
