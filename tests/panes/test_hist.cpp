// The histogram: bars by severity and resolution, their heights, the resolution spin box per
// units, bar clicks and the tag actions of the context menu.
#include "panes/jov_hist.h"
#include "panes_fixture.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>

namespace {

// Drives a histogram through a fake detail service. The service is declared before the histogram
// and so outlives it, which matters because the histogram is given a pointer to it.
class HistogramTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        hist = std::make_unique<Histogram>();
        // Set before the histogram gets the service, so that it starts from a known bar width and
        // not from 0.
        detail.resolution = GEN_UNITS_PER_MIL;
        hist->setResview(&detail, GEN_UNITS_MIL);
    }
    // The new values replace the vector that the histogram was given addresses into, so loadValues
    // has to follow at once. The result list is empty; the tests that load twice rely on an empty
    // list being asked for again each time.
    void load(std::vector<HistMeasValue> values, int direction = 1) {
        detail.values = std::move(values);
        detail.direction = direction;
        hist->loadValues(QStringLiteral("Category\tp2p"), {});
    }
    // Each bar's first and last value.
    std::vector<std::pair<double, double>> bars() const {
        // Each rectangle carries its range as item data: key 0 holds the first value and key 1 the
        // last.
        std::vector<std::pair<double, double>> out;
        for (QGraphicsRectItem* bar : rects()) out.emplace_back(bar->data(0).toDouble(), bar->data(1).toDouble());
        return out;
    }
    QList<QGraphicsRectItem*> rects() const {
        QList<QGraphicsRectItem*> out;
        // Ascending order lists the items from the bottom of the stack up, which for siblings of
        // equal height is the order they were added in. The cast leaves out the items that are not
        // rectangles, such as labels.
        for (QGraphicsItem* item : hist->scene()->items(Qt::AscendingOrder))
            if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item)) out << rect;
        return out;
    }
    void click(QGraphicsRectItem* bar, Qt::MouseButton button) {
        // The bar's own coordinates are used as scene coordinates, which holds only while bars are
        // placed by their rectangle and not moved with setPos.
        const QPointF at = bar->rect().center();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(at);
        press.setButton(button);
        press.setButtons(button);
        // Sent straight to the scene, so the click needs no visible view and no mapping from the
        // screen.
        QCoreApplication::sendEvent(hist->scene(), &press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(at);
        release.setButton(button);
        QCoreApplication::sendEvent(hist->scene(), &release);
    }

    FakeDetailServices detail;
    std::unique_ptr<Histogram> hist;
};

TEST_F(HistogramTest, BarsFollowSeverityResolutionAndDirection) {
    using Bars = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<HistMeasValue> values;
        int direction;
        int resolution;
        Bars bars;
    };
    // Given out of order on purpose, since the bars have to come out sorted. Upward, 0, 5000 and
    // 10159 share the first bar, and 25000 lies past 10160 + 10160 = 20320. Downward, 25000 stands
    // alone because its limit is 14840; the bar from 10160 takes 10159 and 5000, and 0 reaches the
    // limit 10160 - 10160 and starts the last bar.
    const std::vector<HistMeasValue> five = {{25000, 2}, {0, 2}, {10160, 2}, {5000, 2}, {10159, 2}};
    // In the severity case a width of 1000 would hold both 100 and 110, so only the change of
    // severity parts them.
    const Case cases[] = {
        // 10160 reaches the limit 0 + 10160 and starts a bar of its own.
        {"upward", five, 1, 10160, {{0, 10159}, {10160, 10160}, {25000, 25000}}},
        {"downward", five, -1, 10160, {{25000, 25000}, {10160, 5000}, {0, 0}}},
        {"severity change", {{110, 1}, {100, 0}}, 1, 1000, {{100, 100}, {110, 110}}},
        {"one value", {{7, 3}}, 1, 10160, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width must be stored before the load, which builds the bars with it.
        detail.resolution = c.resolution;
        load(c.values, c.direction);
        EXPECT_EQ(bars(), c.bars);
        EXPECT_EQ(hist->selectedBar(), nullptr);
    }
}

TEST_F(HistogramTest, HeightsAreLogarithmicWithTwoAsTheLeast) {
    std::vector<HistMeasValue> values;
    // The values 0, 1 and 2 would fit into one bar; they stay apart because each has its own
    // severity. The heights follow log(count) / log(largest count) * 100: 10 of 100 gives 1 / 2 *
    // 100 = 50, and 100 gives 100. A count of 1 gives 0 and is raised to 2.
    const int counts[] = {1, 10, 100};
    for (int bar = 0; bar < 3; ++bar)
        for (int i = 0; i < counts[bar]; ++i) values.push_back({double(bar), bar});
    load(values);
    const QList<QGraphicsRectItem*> r = rects();
    ASSERT_EQ(r.size(), 3);
    EXPECT_DOUBLE_EQ(r[0]->rect().height(), 2.0);
    EXPECT_NEAR(r[1]->rect().height(), 50.0, 1e-9);
    EXPECT_NEAR(r[2]->rect().height(), 100.0, 1e-9);
    // Scene coordinates grow downwards, so a common bottom at 120 means that the bars stand on one
    // line and grow up from it; the tallest reaches 20.
    for (QGraphicsRectItem* bar : r) EXPECT_DOUBLE_EQ(bar->rect().bottom(), 120.0);
    EXPECT_EQ(r[1]->brush().color(), QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(hist->maxCount(), 100.0);

    // With a largest count of 1 the logarithm is 0 both above and below the fraction, so this case
    // needs the least height instead of a division.
    load({{5, 2}});
    ASSERT_EQ(rects().size(), 1);
    EXPECT_DOUBLE_EQ(rects()[0]->rect().height(), 2.0);
}

// At its least height the histogram shows its tallest bar with the count above and the range
// below, also when the bars are wider than the view and it scrolls sideways.
TEST_F(HistogramTest, ASqueezedHistogramKeepsItsBarsWhole) {
    // Bar number n holds n + 1 values, so the tallest has 40. The values lie two bar widths apart,
    // which keeps neighbours from merging.
    std::vector<HistMeasValue> values;
    for (int bar = 0; bar < 40; ++bar)
        for (int i = 0; i <= bar; ++i) values.push_back({bar * 2.0 * GEN_UNITS_PER_MIL, 1});
    load(values);
    auto* view = hist->findChild<QGraphicsView*>(QStringLiteral("histogramGraphicsView"));
    ASSERT_NE(view, nullptr);
    // The height is the smallest that the widget itself asks for, while 400 is too narrow for 40
    // bars, so only sideways scrolling is expected.
    hist->resize(400, hist->minimumSizeHint().height());
    hist->show();
    // Layout and scroll bars settle over several rounds of events; one round may still show the
    // old state.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible())
        << view->viewport()->height() << " for " << view->sceneRect().height();
    // Cleared, it has nothing to scroll to.
    hist->clear();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "scene " << view->sceneRect().width();
}

TEST_F(HistogramTest, TheResolutionFitsTheSpinBoxOfTheUnits) {
    struct Case {
        gen_units_enum units;
        int stored;
        double shown;
        int storedAfter;
    };
    // In mils, 15000 / 10160 is about 1.48; the box rounds it to 1.5 and 15240 is stored back. In
    // microns the store holds 400 per unit: 120000 would be 300, but the box ends at 254, so
    // 101600 is stored. A stored 0 means not set yet and gives the default of the units.
    const Case cases[] = {
        {GEN_UNITS_MIL, 0, 1.0, 10160},    {GEN_UNITS_MIL, 15000, 1.5, 15240},
        {GEN_UNITS_MIL, 500, 0.1, 1016},  // at least one step
        {GEN_UNITS_MICRON, 0, 10.0, 4000}, {GEN_UNITS_MICRON, 120000, 254.0, 101600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Put in first, because setUnits reads the stored width, fits it to the box and writes the
        // result back.
        detail.resolution = c.stored;
        hist->setUnits(c.units);
        EXPECT_DOUBLE_EQ(hist->resolutionSpinBox()->value(), c.shown);
        EXPECT_EQ(detail.resolution, c.storedAfter);
    }
}

TEST_F(HistogramTest, AResolutionChangeRebuildsTheBars) {
    // At the fixture's width the first three values share a bar and 20000 has its own. At 1016 the
    // gaps between all four are wider than a bar, so each stands alone.
    load({{0, 2}, {5000, 2}, {10159, 2}, {20000, 2}});
    EXPECT_EQ(rects().size(), 2);
    // Setting the value emits the box's change signal, the same path as an edit by hand.
    hist->resolutionSpinBox()->setValue(0.1);  // 1016 per bar
    EXPECT_EQ(detail.resolution, 1016);
    EXPECT_EQ(rects().size(), 4);
}

TEST_F(HistogramTest, ClicksToggleABarAndARightClickKeepsIt) {
    load({{0, 0}, {20000, 2}});
    QSignalSpy spy(hist.get(), &Histogram::histogramFilterChanged);
    // These pointers are used across all the clicks below, so a click may restyle a bar but must
    // not rebuild the scene.
    const QList<QGraphicsRectItem*> r = rects();
    ASSERT_EQ(r.size(), 2);
    click(r[1], Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the bar's first value, its last value and its severity.
    EXPECT_EQ(spy[0], (QVariantList{20000.0, 20000.0, 2}));
    EXPECT_EQ(hist->selectedBar(), r[1]);
    EXPECT_EQ(r[1]->pen().width(), 2);
    click(r[1], Qt::LeftButton);
    // Three times -1 tells the receiver that no bar filters the results any more.
    EXPECT_EQ(spy[1], (QVariantList{-1.0, -1.0, -1}));
    EXPECT_EQ(hist->selectedBar(), nullptr);
    EXPECT_EQ(r[1]->pen().width(), 1);
    // The first right click selects the bar. The second keeps it and signals the same range again,
    // where a second left click would have cleared it.
    click(r[0], Qt::RightButton);
    click(r[0], Qt::RightButton);
    EXPECT_EQ(spy[3], (QVariantList{0.0, 0.0, 0}));
    EXPECT_EQ(hist->selectedBar(), r[0]);

    // Tag actions act only with a selected bar.
    hist->findChild<QAction*>("actionSet_as_viewed")->trigger();
    hist->findChild<QAction*>("actionRemove_from_Report")->trigger();
    EXPECT_EQ(detail.calls, (QStringList{"setViewedTag 1", "setReportedTag 0"}));
    click(r[0], Qt::LeftButton);  // deselects
    hist->findChild<QAction*>("actionSet_as_ignored")->trigger();
    // Still two calls: without a selected bar the action reaches no service.
    EXPECT_EQ(detail.calls.size(), 2);
}

TEST_F(HistogramTest, ContextActionsFollowTheWindowsModes) {
    // The fixture's services report a ready data manager and no pads mode, which gives the full
    // menu.
    EXPECT_EQ(hist->findChild<QGraphicsView*>("histogramGraphicsView")->actions().size(), 10);
    EXPECT_TRUE(hist->findChild<QAction*>("actionReport_all")->isVisible());
    detail.dataManagerReady = false;
    detail.dfm4Pads = true;
    // A second histogram is needed to see the changed modes from its set-up on; the first one
    // keeps its full menu and is used again below. Both modes change together, so the checks show
    // their joint effect.
    Histogram reduced;
    reduced.setResview(&detail, GEN_UNITS_MIL);
    EXPECT_TRUE(reduced.findChild<QGraphicsView*>("histogramGraphicsView")->actions().isEmpty());
    EXPECT_FALSE(reduced.findChild<QAction*>("actionReport_all")->isVisible());
    EXPECT_FALSE(reduced.findChild<QAction*>("actionRemove_from_Report")->isVisible());

    // The two numbers decide the pair: with 5 and 2 there is still something to report, with 5 and
    // 5 only removing makes sense, and with 0 and 0 neither action is enabled.
    hist->updateReportActions(5, 2);
    EXPECT_TRUE(hist->findChild<QAction*>("actionReport_all")->isEnabled());
    EXPECT_FALSE(hist->findChild<QAction*>("actionRemove_from_Report")->isEnabled());
    hist->updateReportActions(5, 5);
    EXPECT_FALSE(hist->findChild<QAction*>("actionReport_all")->isEnabled());
    EXPECT_TRUE(hist->findChild<QAction*>("actionRemove_from_Report")->isEnabled());
    hist->updateReportActions(0, 0);
    EXPECT_FALSE(hist->findChild<QAction*>("actionReport_all")->isEnabled());
    EXPECT_FALSE(hist->findChild<QAction*>("actionRemove_from_Report")->isEnabled());
}

// The host is asked for the values of another list of results only: the same list again keeps
// the values (and builds the bars afresh); a new list, a clear and new units ask again.
TEST_F(HistogramTest, TheSameResultsAreNotAskedForAgain) {
    meas_index_struc a{1, 0, 0, 0, 1, 0};
    meas_index_struc b{1, 0, 0, 0, 1, 1};
    const QList<meas_index_struc*> results{&a, &b};
    detail.values = {{0, 2}, {20000, 2}};
    hist->loadValues(QStringLiteral("Category\tp2p"), results);
    ASSERT_EQ(detail.histogramInfoCalls, 1);
    ASSERT_EQ(hist->bins().size(), 2);
    // A selection is made so that the second load can show that it is dropped even when the values
    // are kept.
    click(rects().at(0), Qt::LeftButton);
    ASSERT_NE(hist->selectedBar(), nullptr);
    // A copied QList shares its data with the original, and that is what counts as the same list
    // here. The case below that builds its own list from the same two pointers is asked for again.
    const QList<meas_index_struc*> sameList = results;
    detail.values = {{0, 2}};  // what the host would not answer for the same results
    hist->loadValues(QStringLiteral("Category\tother"), sameList);
    EXPECT_EQ(detail.histogramInfoCalls, 1);
    // Still two bins, although the service would now give one value: the held values were used.
    EXPECT_EQ(hist->bins().size(), 2);
    EXPECT_EQ(hist->selectedBar(), nullptr);
    struct Case {
        const char* what;
        // A function and not a ready list, so that the clear or the change of units happens just
        // before the load it belongs to.
        std::function<QList<meas_index_struc*>()> next;
    };
    const Case cases[] = {
        {"an equal list of its own",
         [&] {
             return QList<meas_index_struc*>{&a, &b};
         }},
        {"after a clear",
         [&] {
             hist->clear();
             return results;
         }},
        {"after new units",
         [&] {
             hist->resview_unitsChanged(GEN_UNITS_MICRON);
             return results;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the shared list the held one again, since the case before may have replaced or
        // dropped it.
        hist->loadValues(QStringLiteral("Category\tp2p"), results);  // held again
        // Read before next() runs, so the difference of one covers the step and the load together.
        const int before = detail.histogramInfoCalls;
        hist->loadValues(QStringLiteral("Category\tp2p"), c.next());
        EXPECT_EQ(detail.histogramInfoCalls, before + 1);
    }
}

TEST_F(HistogramTest, ALoadThatStopsDropsTheOldBars) {
    load({{0, 2}, {20000, 2}});
    ASSERT_EQ(hist->bins().size(), 2);
    // Earlier loads may have logged something; the count below must cover this load only.
    host::testing::clearLog();
    // A direction of 0 is neither 1 nor -1, so the load stops at its check. By then the old bars
    // must already be gone, as their values were replaced.
    load({{1, 2}}, 0);
    EXPECT_TRUE(hist->bins().isEmpty());
    EXPECT_TRUE(rects().isEmpty());
    ASSERT_EQ(internalLines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves out the place in the source that follows it.
    EXPECT_EQ(internalLines()[0].rfind("(this->mErfRangeDirection == -1) at ", 0), 0u);
    hist->updateView();  // nothing left to read stale values through
    EXPECT_TRUE(rects().isEmpty());
}

TEST_F(HistogramTest, ASeverityOfFiveOrMoreStopsTheBarsAndColoursAreBounded) {
    detail.severityColours = {Qt::red};  // no colour for severity 2
    host::testing::clearLog();
    // Severity 7 fails the check and ends the building, but the bars made before it stay. Severity
    // 2 passes the check and lies past the one-entry colour list, so its bar turns grey.
    load({{0, 0}, {1, 2}, {2, 7}});
    EXPECT_EQ(bars(), (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(rects()[1]->brush().color(), QColor(Qt::gray));
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(internalLines()[0].rfind("(severity < 5) at ", 0), 0u);
}

}  // namespace
