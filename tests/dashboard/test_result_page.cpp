// A result page: its models per view, expansion, selection and stepping.
#include "dashboard_fixture.h"

#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_resviewitem.h"
#include "model/jov_resviewitemdata.h"

#include <QTreeView>

namespace {

// The Solder page in its Default view, fully expanded:
//   Assembly Checks > Paste Checks > Paste to Pad Ratio (13 shown results)
//   Solder Mask Checks > Solder Mask Checks > Mask Clearance (16), Mask Sliver (11)
// (heavier nodes first, then names in descending order)
class ResultPageTest : public DashboardTest {
protected:
    void SetUp() override {
        DashboardTest::SetUp();
        dashboard->show();
        ASSERT_EQ(init(all(), true, QStringLiteral("Solder")), JovDashboard::LoadCompleted);
        page = dashboard->currentResultViewer();
        ASSERT_EQ(page, dashboard->page(1)->resultViewer());
        page->setView(ViewType::Default);
        proxy = page->proxy();
        tree = page->treeView();
        leaves = {at({0, 0, 0}), at({1, 0, 0}), at({1, 0, 1})};
        for (const QModelIndex& leaf : leaves) ASSERT_TRUE(leaf.isValid());
        ASSERT_EQ(proxy->visibleMeasurementCount(leaves[0]), 13);
        ASSERT_EQ(proxy->visibleMeasurementCount(leaves[1]), 16);
        ASSERT_EQ(proxy->visibleMeasurementCount(leaves[2]), 11);
    }

    QModelIndex at(std::initializer_list<int> rows) const {
        QModelIndex index;
        for (int row : rows) index = proxy->index(row, 0, index);
        return index;
    }
    void click(const QModelIndex& index) {
        tree->setCurrentIndex(index);
        page->selectIndex(index);
    }
    // The record last shown on the board and marked viewed.
    meas_index_struc lastShown() const {
        EXPECT_FALSE(window->shownAndMarked.empty());
        return window->shownAndMarked.empty() ? meas_index_struc{} : window->shownAndMarked.back().at(0);
    }
    meas_index_struc nodeResult(int n) const { return *page->nodeResults().at(n); }

    ResultViewer* page = nullptr;
    ResViewSortFilterProxyModel* proxy = nullptr;
    QTreeView* tree = nullptr;
    std::vector<QModelIndex> leaves;
};

}  // namespace

TEST_F(ResultPageTest, ViewsAreTheAreasActiveViewsReversedAndShareOnePayloadPerResult) {
    QList<int> expected;
    for (const AreaView& v : AssessmentAreaStore::instance(true)->views(1))
        if (v.active) expected.prepend(static_cast<int>(v.viewType));
    EXPECT_EQ(page->viewTypes(), expected);
    ASSERT_GE(expected.size(), 2);
    // Each result sits in every view, on the one payload the page owns.
    click(leaves[1]);
    const meas_index_struc* record = page->nodeResults().first();
    for (int viewType : expected) {
        const QList<ResViewItem*> nodes = page->model(viewType)->measurementNodes(*record);
        ASSERT_FALSE(nodes.isEmpty()) << viewType;  // an entity view may list a result under both features
        for (ResViewItem* node : nodes) EXPECT_EQ(node->itemData()->measInfo(), record) << viewType;
    }
}

TEST_F(ResultPageTest, SetViewOfTheCurrentViewDoesNothing) {
    const int clears = window->clears;
    tree->collapseAll();
    page->setView(ViewType::Default);
    EXPECT_EQ(window->clears, clears);
    EXPECT_FALSE(tree->isExpanded(at({0})));
}

TEST_F(ResultPageTest, ExpansionAndCurrentNodeSurviveARefilterAndAViewChange) {
    // A view shown for the first time is fully expanded.
    EXPECT_TRUE(tree->isExpanded(at({0})));
    EXPECT_TRUE(tree->isExpanded(at({1, 0})));
    tree->collapse(at({1}));
    tree->setCurrentIndex(leaves[0]);
    const int currentSerial = proxy->serialNumber(leaves[0]);

    page->refilter(false);
    EXPECT_TRUE(tree->isExpanded(at({0})));
    EXPECT_FALSE(tree->isExpanded(at({1})));
    EXPECT_EQ(proxy->serialNumber(tree->currentIndex()), currentSerial);

    page->setView(page->viewTypes().first() == 1 ? static_cast<ViewType>(page->viewTypes().last())
                                                 : static_cast<ViewType>(page->viewTypes().first()));
    page->setView(ViewType::Default);
    EXPECT_FALSE(tree->isExpanded(at({1})));
    EXPECT_EQ(proxy->serialNumber(tree->currentIndex()), currentSerial);
    EXPECT_EQ(window->loading, 0);
}

TEST_F(ResultPageTest, ClickOnANodeOfSeveralResultsShowsItsDetailsOnly) {
    click(leaves[0]);
    EXPECT_EQ(page->nodeResults().size(), 13);
    EXPECT_EQ(page->currentResultIndex(), -1);
    EXPECT_TRUE(window->shownAndMarked.empty());
    ASSERT_EQ(window->categoryShown.size(), 1u);
    EXPECT_EQ(window->categoryShown.back().size(), 13u);
    EXPECT_EQ(page->currentPathText().count(QStringLiteral(" -> ")), 2);
}

TEST_F(ResultPageTest, ClicksAreIgnoredWhileResultsLoad) {
    window->loading = 1;
    click(leaves[0]);
    EXPECT_TRUE(window->categoryShown.empty());
    EXPECT_TRUE(page->nodeResults().isEmpty());
}

TEST_F(ResultPageTest, SteppingRunsThroughANodeAndOnAcrossSiblings) {
    click(leaves[0]);
    page->gotoNextResult();
    EXPECT_EQ(page->currentResultIndex(), 0);
    EXPECT_EQ(lastShown(), nodeResult(0));
    page->gotoNextResult();
    EXPECT_EQ(lastShown(), nodeResult(1));
    page->gotoLastResult();
    EXPECT_EQ(page->currentResultIndex(), 12);

    // Used up: the next step enters the next leaf, in another branch of the tree.
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), leaves[1]);
    EXPECT_EQ(page->nodeResults().size(), 16);
    EXPECT_EQ(page->currentResultIndex(), 0);
    EXPECT_EQ(lastShown(), nodeResult(0));

    // And back: previous enters the previous leaf at its last result.
    page->gotoPreviousResult();
    EXPECT_EQ(tree->currentIndex(), leaves[0]);
    EXPECT_EQ(page->currentResultIndex(), 12);
    EXPECT_EQ(lastShown(), nodeResult(12));
    EXPECT_EQ(dashboard->currentResultViewer()->currentResultNumber(), 13);
}

TEST_F(ResultPageTest, SteppingStopsAtBothEndsOfTheTree) {
    click(leaves[2]);
    page->gotoLastResult();
    EXPECT_EQ(page->currentResultIndex(), 10);
    const size_t shown = window->shownAndMarked.size();
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), leaves[2]);
    EXPECT_EQ(page->currentResultIndex(), 10);
    EXPECT_EQ(window->shownAndMarked.size(), shown);

    click(leaves[0]);
    page->gotoFirstResult();
    EXPECT_EQ(page->currentResultIndex(), 0);
    page->gotoPreviousResult();
    EXPECT_EQ(tree->currentIndex(), leaves[0]);
    EXPECT_EQ(page->currentResultIndex(), 0);
}

TEST_F(ResultPageTest, FirstResultFromAnInnerNodeDescendsToItsFirstLeaf) {
    tree->setCurrentIndex(at({1}));
    page->gotoFirstResult();
    EXPECT_EQ(tree->currentIndex(), leaves[1]);
    EXPECT_EQ(page->nodeResults().size(), 16);
    EXPECT_EQ(lastShown(), nodeResult(0));
    ASSERT_NE(page->currentMeasData(), nullptr);
    EXPECT_EQ(*page->currentMeasData(), nodeResult(0));
}

TEST_F(ResultPageTest, MarkingNodeResultsViewedCountsEachResultOnce) {
    click(leaves[1]);
    QList<meas_index_struc*> results;
    ASSERT_TRUE(page->currentNodeResults(results));
    ASSERT_EQ(results.size(), 16);
    for (meas_index_struc* r : results) EXPECT_TRUE(page->setResultState(r, 0, -1, true));
    EXPECT_EQ(proxy->viewedCount(leaves[1]), 16);
    // Marking again changes nothing; unmarking twice never goes below zero.
    for (meas_index_struc* r : results) EXPECT_FALSE(page->setResultState(r, 0, -1, true));
    EXPECT_EQ(proxy->viewedCount(leaves[1]), 16);
    for (meas_index_struc* r : results) page->setResultState(r, 0, -1, false);
    for (meas_index_struc* r : results) EXPECT_FALSE(page->setResultState(r, 0, -1, false));
    EXPECT_EQ(proxy->viewedCount(leaves[1]), 0);
    // Every view counts the change: the other view's ancestors too.
    const int other = page->viewTypes().first() == 1 ? page->viewTypes().last() : page->viewTypes().first();
    DataModel* otherModel = page->model(other);
    ResViewItem* node = otherModel->measurementNodes(*results.first()).first();
    const int before = node->parent()->viewedCount();
    EXPECT_TRUE(page->setResultState(results.first(), 0, -1, true));
    EXPECT_EQ(node->parent()->viewedCount(), before + 1);
    // A record the page does not hold changes nothing.
    meas_index_struc unknown = *results.first();
    unknown.meas_layer_ind = 9999;
    EXPECT_FALSE(page->setResultState(&unknown, 0, -1, true));
}

TEST_F(ResultPageTest, UpAndDownMoveThroughTheRowsAndStopAtTheEnds) {
    tree->setCurrentIndex(at({0}));
    QMetaObject::invokeMethod(page, "onUpShortcut");
    EXPECT_EQ(tree->currentIndex(), at({0}));
    QMetaObject::invokeMethod(page, "onDownShortcut");
    EXPECT_EQ(tree->currentIndex(), at({0, 0}));
    tree->setCurrentIndex(leaves[2]);
    QMetaObject::invokeMethod(page, "onDownShortcut");
    EXPECT_EQ(tree->currentIndex(), leaves[2]);
    QMetaObject::invokeMethod(page, "onUpShortcut");
    EXPECT_EQ(tree->currentIndex(), leaves[1]);
    EXPECT_EQ(page->nodeResults().size(), 16);
}

TEST_F(DashboardTest, NetNodeOfOneValidCadNetResultShowsTheNetInstead) {
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Netlist")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_EQ(page, dashboard->page(8)->resultViewer());
    const QModelIndex net = page->proxy()->index(0, 0, page->proxy()->index(0, 0));
    ASSERT_EQ(net.data(ItemTypeRole).toInt(), Net);
    ASSERT_EQ(page->proxy()->visibleMeasurementCount(net), 1);

    window->validCadNet = true;
    page->treeView()->setCurrentIndex(net);
    page->selectIndex(net);
    ASSERT_EQ(window->netDetails.size(), 1u);
    EXPECT_EQ(window->netDetails.back(), page->proxy()->sourceDisplayText(net).toString());
    EXPECT_TRUE(page->nodeResults().isEmpty());
    EXPECT_TRUE(window->shownAndMarked.empty());

    // Not a CAD net: the one result is shown at once as result 1.
    window->validCadNet = false;
    page->selectIndex(net);
    EXPECT_EQ(window->netDetails.size(), 1u);
    EXPECT_EQ(window->shownAndMarked.size(), 1u);
    EXPECT_EQ(page->currentResultNumber(), 1);
}

TEST_F(DashboardTest, ResultWithoutMeasurementIsNeverCurrent) {
    window->afterMeasRead = [](int, int*, int* measLayerInd) { *measLayerInd = -1; };
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Netlist")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    const QModelIndex net = page->proxy()->index(0, 0, page->proxy()->index(0, 0));
    ASSERT_TRUE(net.isValid());
    page->treeView()->setCurrentIndex(net);
    page->selectIndex(net);
    EXPECT_EQ(page->nodeResults().size(), 1);
    EXPECT_EQ(page->currentMeasData(), nullptr);
    EXPECT_TRUE(window->shownAndMarked.empty());
    QAction* reportCurrent = nullptr;
    QAction* reportGroup = nullptr;
    window->getReportActions(reportCurrent, reportGroup);
    EXPECT_FALSE(reportCurrent->isEnabled());
}

TEST_F(ResultPageTest, WindowActionsTakeOverAndFollowTheCurrentResult) {
    QList<QAction*> actions;
    std::vector<std::unique_ptr<QAction>> owned;
    for (int i = 0; i < 8; ++i) {
        owned.push_back(std::make_unique<QAction>(nullptr));
        actions.append(owned.back().get());
    }
    dashboard->setResviewActions(actions);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    for (int i = 2; i < 8; ++i) EXPECT_FALSE(actions[i]->isEnabled()) << i;
    click(leaves[0]);
    page->gotoNextResult();
    EXPECT_TRUE(actions[2]->isEnabled());  // Report Current
    EXPECT_TRUE(actions[4]->isEnabled());  // Remove Current
}

TEST_F(ResultPageTest, ViewedResultsStayCountedThroughARecount) {
    click(leaves[1]);
    const QString innerName = leaves[1].data(CategoryInnerNameRole).toString();
    CategoryFlagsInfo* flags = dashboard->names()->categoryFlagsInfoByName(innerName);
    ASSERT_NE(flags, nullptr);
    int flaggedBefore = 0;
    for (int level = 0; level < FlagCounts::kLevels; ++level) flaggedBefore += flags->totalFlagged(level);
    for (meas_index_struc* r : page->nodeResults()) {
        int severity = 0, layerId = 0;
        ASSERT_EQ(view->getMeasSeverityAndLayerId(r, &severity, &layerId), 0);
        EXPECT_TRUE(dashboard->setResultState(r, severity, layerId, true));
    }
    auto flagged = [this, &innerName] {
        CategoryFlagsInfo* info = dashboard->names()->categoryFlagsInfoByName(innerName);
        int n = 0;
        for (int level = 0; info && level < FlagCounts::kLevels; ++level) n += info->totalFlagged(level);
        return n;
    };
    EXPECT_EQ(flagged(), flaggedBefore + 16);
    dashboard->refresh(false, true);
    EXPECT_EQ(flagged(), flaggedBefore + 16);
}

TEST_F(DashboardTest, NetlistAndAssemblyMergeLoadsFillOnlyTheirPages) {
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    const int etch = dashboard->page(0)->resultViewer()->measurementCount();
    window->actionsAsked.clear();
    EXPECT_EQ(dashboard->loadNetlistResults(dataManager.get(), named("netlist_checks"), GEN_UNITS_MICRON, &reported,
                                            true, false),
              JovDashboard::LoadCompleted);
    EXPECT_EQ(window->actionsAsked, (std::vector<std::string>{"netlist_checks"}));
    EXPECT_EQ(dashboard->page(8)->resultViewer()->measurementCount(), totalMeasurements("netlist_checks"));
    EXPECT_EQ(dashboard->page(0)->resultViewer()->measurementCount(), etch);
    EXPECT_EQ(dashboard->loadNetlistResults(dataManager.get(), nullptr, GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    // An excluded checklist empties the page and ends the load there: the current page is
    // neither treated as newly selected nor refreshed.
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    store->excludedChecklists() << QStringLiteral("netlist_checks");
    const int clears = window->clears;
    const int toggles = window->descriptionToggles;
    EXPECT_EQ(dashboard->loadNetlistResults(dataManager.get(), named("netlist_checks"), GEN_UNITS_MICRON, &reported,
                                            true, false),
              JovDashboard::LoadCompleted);
    store->excludedChecklists().removeAll(QStringLiteral("netlist_checks"));
    EXPECT_EQ(dashboard->page(8)->resultViewer()->measurementCount(), 0);
    EXPECT_EQ(window->clears, clears);
    EXPECT_EQ(window->descriptionToggles, toggles);
    EXPECT_EQ(reported, 0);

    dashboard->showNetlistTab();
    EXPECT_EQ(dashboard->tabWidget()->currentWidget()->objectName(), QStringLiteral("netlistTab"));

    EXPECT_EQ(dashboard->loadAssemblyMergeResults(dataManager.get(), named("assembly_merge"), GEN_UNITS_MICRON,
                                                  &reported, true, false),
              JovDashboard::LoadCompleted);
    EXPECT_EQ(dashboard->currentViewer(), dashboard->page(9));
    EXPECT_EQ(dashboard->page(9)->resultViewer()->measurementCount(), totalMeasurements("assembly_merge"));
    EXPECT_NE(dashboard->rotateComponentAction(), nullptr);
}

TEST_F(ResultPageTest, ViewWithoutModelIsRefusedAndTheShownViewStays) {
    EXPECT_THROW(page->setView(ViewType::CompType), InternalException);
    EXPECT_EQ(page->currentView(), ViewType::Default);
    click(leaves[0]);
    EXPECT_EQ(page->nodeResults().size(), 13);
}
