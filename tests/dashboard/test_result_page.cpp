// A result page: its models per view, expansion, selection and stepping.
#include "dashboard_fixture.h"

#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_resviewitem.h"
#include "model/jov_resviewitemdata.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// Node names are matched in full against the tree's source text, so a node renamed in the sample
// has to be renamed here as well.
const char kPaste[] = "Paste to Pad Ratio";
const char kClearance[] = "Mask Clearance";
const char kSliver[] = "Mask Sliver";

// The page services with the beep and the layer icons' table kept.
class SteppingServices : public FakePageServices {
public:
    using FakePageServices::FakePageServices;
    int beeps = 0;
    // The counter shows whether a step updated the icons at all; the table keeps only the last
    // update.
    int layerIconUpdates = 0;
    QHash<int, int> layerIconTable;

    // The overrides only record the call and do not pass it on to the base class.
    void beepForNodeChange() override { ++beeps; }
    void updateLayerViewedIcons(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo*,
                                const QList<meas_index_struc*>&, int) override {
        ++layerIconUpdates;
        layerIconTable = worstSeverityByLayer;
    }
};

// The Solder page of the sample step in its Default view, fully expanded. Nodes are found by
// their names; what a case relies on of the sample's counts and order, it checks itself.
class ResultPageTest : public DashboardTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the services built next use its view and data
        // manager.
        DashboardTest::SetUp();
        auto stepping = std::make_unique<SteppingServices>(view.get(), dataManager.get());
        // The raw pointer is taken before the move, since window owns the object from then on. It
        // stays valid only as long as a case does not replace window.
        services = stepping.get();
        window = std::move(stepping);
        dashboard->show();
        // The services are in place before the load, so the pages work with them from the start. A
        // failed ASSERT in SetUp keeps the case's body from running, so no case starts with page,
        // proxy or tree still null.
        ASSERT_EQ(init(all(), true, QStringLiteral("Solder")), JovDashboard::LoadCompleted);
        page = dashboard->currentResultViewer();
        ASSERT_EQ(page, dashboard->page(1)->resultViewer());
        page->setView(ViewType::Default);
        proxy = page->proxy();
        tree = page->treeView();
    }

    // The first node shown under a name, in displayed order; the case fails without one.
    QModelIndex node(const char* name) const {
        // This is a plain index, which a refilter can make stale. Cases that refilter call node()
        // again or hold a QPersistentModelIndex.
        const QModelIndex found = find(QString::fromLatin1(name), QModelIndex());
        EXPECT_TRUE(found.isValid()) << name;
        return found;
    }
    // The nodes that show no children (where stepping goes), in displayed order.
    std::vector<QModelIndex> leaves() const {
        std::vector<QModelIndex> out;
        collectLeaves(QModelIndex(), out);
        return out;
    }
    // The count follows the proxy's filter: results that are filtered out are not in it.
    int count(const QModelIndex& index) const { return proxy->visibleMeasurementCount(index); }
    // A click is made in two steps. The tree's current row is set first, so that the page finds
    // the tree already on the row when it is told about the selection.
    void click(const QModelIndex& index) {
        tree->setCurrentIndex(index);
        page->selectIndex(index);
    }
    // The record last shown on the board and marked viewed.
    meas_index_struc lastShown() const {
        // ASSERT cannot be used in a function that returns a value, so an empty list is reported
        // by EXPECT and answered with a zeroed record instead of calling back() on it.
        EXPECT_FALSE(window->shownAndMarked.empty());
        return window->shownAndMarked.empty() ? meas_index_struc{} : window->shownAndMarked.back().at(0);
    }
    // The record is returned by value, so it can still be compared after a later click or step has
    // replaced the page's list.
    meas_index_struc nodeResult(int n) const { return *page->nodeResults().at(n); }

    SteppingServices* services = nullptr;
    ResultViewer* page = nullptr;
    ResViewSortFilterProxyModel* proxy = nullptr;
    QTreeView* tree = nullptr;

private:
    // The search goes depth first and compares a row before the rows below it, so a name that
    // occurs twice gives the one displayed higher up. An invalid index means that nothing matched.
    QModelIndex find(const QString& name, const QModelIndex& parent) const {
        for (int row = 0; row < proxy->rowCount(parent); ++row) {
            const QModelIndex child = proxy->index(row, 0, parent);
            if (proxy->sourceDisplayText(child).toString() == name) return child;
            if (!proxy->hasChildren(child)) continue;
            const QModelIndex below = find(name, child);
            if (below.isValid()) return below;
        }
        return QModelIndex();
    }
    void collectLeaves(const QModelIndex& parent, std::vector<QModelIndex>& out) const {
        for (int row = 0; row < proxy->rowCount(parent); ++row) {
            const QModelIndex child = proxy->index(row, 0, parent);
            // Whether a node is a leaf is decided by hasChildren() and not by rowCount(): stepping
            // stops at nodes that show no children, even if result rows can be reached below them.
            if (proxy->hasChildren(child))
                collectLeaves(child, out);
            else
                out.push_back(child);
        }
    }
};

}  // namespace

TEST_F(ResultPageTest, ViewsAreTheAreasActiveViewsReversedAndShareOnePayloadPerResult) {
    QList<int> expected;
    // Prepending reverses the order: active views A, B, C in the store are expected as C, B, A.
    // Inactive views get no model.
    for (const AreaView& v : AssessmentAreaStore::instance(true)->views(1))
        if (v.active) expected.prepend(static_cast<int>(v.viewType));
    EXPECT_EQ(page->viewTypes(), expected);
    ASSERT_GE(expected.size(), 2);
    // Each result sits in every view, on the one payload the page owns.
    click(node(kClearance));
    const meas_index_struc* record = page->nodeResults().first();
    for (int viewType : expected) {
        DataModel* model = page->model(viewType);
        // The rows are looked up by the record's content, but the check below compares addresses.
        // Equal copies in the other views would therefore fail it.
        const QList<QModelIndex> rows = model->measurementIndexes(*record);
        ASSERT_FALSE(rows.isEmpty()) << viewType;  // an entity view may list a result under both features
        for (const QModelIndex& row : rows) EXPECT_EQ(model->measInfo(row), record) << viewType;
    }
}

TEST_F(ResultPageTest, SetViewOfTheCurrentViewDoesNothing) {
    const int clears = window->clears;
    // Everything is collapsed first because a real change of view sets the expansion again. A
    // first row that is still collapsed shows that the call returned early.
    tree->collapseAll();
    page->setView(ViewType::Default);
    EXPECT_EQ(window->clears, clears);
    EXPECT_FALSE(tree->isExpanded(proxy->index(0, 0)));
}

TEST_F(ResultPageTest, ExpansionAndCurrentNodeSurviveARefilterAndAViewChange) {
    // The checklist rows of two leaves in different checklists, found again after each refilter.
    const auto pasteChecklist = [this] { return node(kPaste).parent().parent(); };
    const auto maskChecklist = [this] { return node(kClearance).parent().parent(); };
    // The case collapses one checklist and expects the other to stay open, so the two leaves must
    // not share one.
    ASSERT_NE(pasteChecklist(), maskChecklist());
    // A view shown for the first time is fully expanded.
    EXPECT_TRUE(tree->isExpanded(pasteChecklist()));
    EXPECT_TRUE(tree->isExpanded(node(kClearance).parent()));
    tree->collapse(maskChecklist());
    tree->setCurrentIndex(node(kPaste));
    // Model indexes do not outlast the refilter, so the current node is recognised by its serial
    // number.
    const int currentSerial = proxy->serialNumber(node(kPaste));

    page->refilter(false);
    EXPECT_TRUE(tree->isExpanded(pasteChecklist()));
    EXPECT_FALSE(tree->isExpanded(maskChecklist()));
    EXPECT_EQ(proxy->serialNumber(tree->currentIndex()), currentSerial);

    // This goes to an end of the view list that is not view type 1 and then back to Default. Both
    // calls have to be real changes, since setting the view that is already shown does nothing.
    page->setView(page->viewTypes().first() == 1 ? static_cast<ViewType>(page->viewTypes().last())
                                                 : static_cast<ViewType>(page->viewTypes().first()));
    page->setView(ViewType::Default);
    EXPECT_FALSE(tree->isExpanded(maskChecklist()));
    EXPECT_EQ(proxy->serialNumber(tree->currentIndex()), currentSerial);
    EXPECT_EQ(window->loading, 0);
}

TEST_F(ResultPageTest, ClickOnANodeOfSeveralResultsShowsItsDetailsOnly) {
    click(node(kPaste));
    EXPECT_EQ(page->nodeResults().size(), 15);
    // An index of -1 means that the node's results are collected but none is current. The board
    // stays untouched until the first step.
    EXPECT_EQ(page->currentResultIndex(), -1);
    EXPECT_TRUE(window->shownAndMarked.empty());
    ASSERT_EQ(window->categoryShown.size(), 1u);
    EXPECT_EQ(window->categoryShown.back().size(), 15u);
    // Two separators make three parts, one for each level down to the clicked node.
    EXPECT_EQ(page->currentPathText().count(QStringLiteral(" -> ")), 2);
}

TEST_F(ResultPageTest, ClicksAreIgnoredWhileResultsLoad) {
    window->loading = 1;
    click(node(kPaste));
    EXPECT_TRUE(window->categoryShown.empty());
    EXPECT_TRUE(page->nodeResults().isEmpty());
}

TEST_F(ResultPageTest, SteppingRunsThroughANodeAndOnAcrossSiblings) {
    const std::vector<QModelIndex> l = leaves();
    ASSERT_GE(l.size(), 2u);
    const int firstCount = count(l[0]);
    // Three results keep the first, the second and the last one distinct, so each kind of step has
    // its own target.
    ASSERT_GE(firstCount, 3);
    click(l[0]);
    // After a click on a node of several results the index is -1, so the first step lands on
    // result 0 and not on result 1.
    page->gotoNextResult();
    EXPECT_EQ(page->currentResultIndex(), 0);
    EXPECT_EQ(lastShown(), nodeResult(0));
    page->gotoNextResult();
    EXPECT_EQ(lastShown(), nodeResult(1));
    page->gotoLastResult();
    EXPECT_EQ(page->currentResultIndex(), firstCount - 1);

    // Used up: the next step enters the next leaf.
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), l[1]);
    // Entering the next leaf replaces the page's results. From here on nodeResult() reads the new
    // leaf's list.
    EXPECT_EQ(page->nodeResults().size(), count(l[1]));
    EXPECT_EQ(page->currentResultIndex(), 0);
    EXPECT_EQ(lastShown(), nodeResult(0));

    // And back: previous enters the previous leaf at its last result.
    page->gotoPreviousResult();
    EXPECT_EQ(tree->currentIndex(), l[0]);
    EXPECT_EQ(page->currentResultIndex(), firstCount - 1);
    EXPECT_EQ(lastShown(), nodeResult(firstCount - 1));
    // The result number counts from 1 while the index counts from 0: index firstCount - 1 is
    // result number firstCount.
    EXPECT_EQ(dashboard->currentResultViewer()->currentResultNumber(), firstCount);
}

TEST_F(ResultPageTest, SteppingIntoAnotherNodeBeepsOnce) {
    const std::vector<QModelIndex> l = leaves();
    ASSERT_GE(l.size(), 2u);
    click(l[0]);
    page->gotoNextResult();
    page->gotoLastResult();
    // Neither the step nor the jump to the last result has left the node, so there is no beep yet.
    EXPECT_EQ(services->beeps, 0);
    page->gotoNextResult();
    ASSERT_EQ(tree->currentIndex(), l[1]);
    EXPECT_EQ(services->beeps, 1);
    page->gotoNextResult();
    EXPECT_EQ(services->beeps, 1);
    // Going back to result 0 makes the next Previous leave the node, which is the second and last
    // beep of the case.
    page->gotoFirstResult();
    page->gotoPreviousResult();
    ASSERT_EQ(tree->currentIndex(), l[0]);
    EXPECT_EQ(services->beeps, 2);
}

// With the distribution shown, Previous into another node stops one past its last result, so
// nothing is shown until the next step; without it, the last result is shown at once.
TEST_F(ResultPageTest, PreviousIntoAnotherNodeWithTheDistributionShown) {
    const std::vector<QModelIndex> l = leaves();
    ASSERT_GE(l.size(), 2u);
    for (const bool distribution : {false, true}) {
        SCOPED_TRACE(distribution ? "distribution shown" : "no distribution");
        // The distribution is off while the position is set up, so both rounds start from the
        // first result of the second leaf. It is switched on only for the one step under test.
        window->distributionShown = false;
        click(l[1]);
        page->gotoFirstResult();
        window->distributionShown = distribution;
        const size_t shown = window->shownAndMarked.size();
        page->gotoPreviousResult();
        ASSERT_EQ(tree->currentIndex(), l[0]);
        // For a leaf of 15 results the index is 15 with the distribution and 14 without it. Index
        // 15 is past the end, which is why no record is shown in that round.
        EXPECT_EQ(page->currentResultIndex(), distribution ? count(l[0]) : count(l[0]) - 1);
        EXPECT_EQ(window->shownAndMarked.size(), distribution ? shown : shown + 1);
    }
}

TEST_F(ResultPageTest, LayerIconsOfAStepInsideANodeUseThatNodesWorstSeverities) {
    const QModelIndex paste = node(kPaste);
    const QModelIndex clearance = node(kClearance);
    QHash<int, int> pasteTable, clearanceTable;
    proxy->collectWorstSeverityByLayer(paste, pasteTable);
    proxy->collectWorstSeverityByLayer(clearance, clearanceTable);
    // With equal tables the case could not tell which node the icons were taken from.
    ASSERT_NE(pasteTable, clearanceTable);

    click(paste);
    // Two steps are made so that the second one goes from one result to another inside the node.
    page->gotoNextResult();
    page->gotoNextResult();
    EXPECT_EQ(services->layerIconTable, pasteTable);
    click(clearance);
    page->gotoNextResult();
    page->gotoNextResult();
    EXPECT_EQ(services->layerIconTable, clearanceTable);
    // A step into another node updates no layer icons; the next one inside it does.
    page->gotoLastResult();
    // The counter is read after the jump to the last result, so only the step that leaves the node
    // falls between the two readings.
    const int updates = services->layerIconUpdates;
    page->gotoNextResult();
    EXPECT_NE(tree->currentIndex(), clearance);
    EXPECT_EQ(services->layerIconUpdates, updates);
}

TEST_F(ResultPageTest, SteppingStopsAtBothEndsOfTheTree) {
    const std::vector<QModelIndex> l = leaves();
    ASSERT_FALSE(l.empty());
    const int lastCount = count(l.back());
    click(l.back());
    page->gotoLastResult();
    EXPECT_EQ(page->currentResultIndex(), lastCount - 1);
    // At the end of the tree the step must not show the last result a second time either, so the
    // number of records shown is compared as well.
    const size_t shown = window->shownAndMarked.size();
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), l.back());
    EXPECT_EQ(page->currentResultIndex(), lastCount - 1);
    EXPECT_EQ(window->shownAndMarked.size(), shown);

    click(l.front());
    page->gotoFirstResult();
    EXPECT_EQ(page->currentResultIndex(), 0);
    page->gotoPreviousResult();
    EXPECT_EQ(tree->currentIndex(), l.front());
    EXPECT_EQ(page->currentResultIndex(), 0);
}

TEST_F(ResultPageTest, FirstResultFromAnInnerNodeDescendsToItsFirstLeaf) {
    const QModelIndex checklist = node(kClearance).parent().parent();
    // The expected leaf is found by following the first child down until a node shows no children.
    QModelIndex firstLeaf = checklist;
    while (proxy->hasChildren(firstLeaf)) firstLeaf = proxy->index(0, 0, firstLeaf);
    // Only the tree's current row is set and the page is not told. The step therefore has to start
    // from the tree's row and collect the leaf's results itself.
    tree->setCurrentIndex(checklist);
    page->gotoFirstResult();
    EXPECT_EQ(tree->currentIndex(), firstLeaf);
    EXPECT_EQ(page->nodeResults().size(), count(firstLeaf));
    EXPECT_EQ(lastShown(), nodeResult(0));
    ASSERT_NE(page->currentMeasData(), nullptr);
    EXPECT_EQ(*page->currentMeasData(), nodeResult(0));
}

TEST_F(ResultPageTest, MarkingNodeResultsViewedCountsEachResultOnce) {
    const QModelIndex clearance = node(kClearance);
    click(clearance);
    QList<meas_index_struc*> results;
    ASSERT_TRUE(page->currentNodeResults(results));
    const int n = count(clearance);
    ASSERT_EQ(results.size(), n);
    // The return value tells whether anything changed: true when a result gets a new state, false
    // when it already had it. The viewed counts move only on true, which keeps them between 0 and
    // n.
    for (meas_index_struc* r : results) EXPECT_TRUE(page->setResultState(r, 0, -1, true));
    EXPECT_EQ(proxy->viewedCount(clearance), n);
    // Marking again changes nothing; unmarking twice never goes below zero.
    for (meas_index_struc* r : results) EXPECT_FALSE(page->setResultState(r, 0, -1, true));
    EXPECT_EQ(proxy->viewedCount(clearance), n);
    for (meas_index_struc* r : results) page->setResultState(r, 0, -1, false);
    for (meas_index_struc* r : results) EXPECT_FALSE(page->setResultState(r, 0, -1, false));
    EXPECT_EQ(proxy->viewedCount(clearance), 0);
    // Every view counts the change: the other view's ancestors too.
    const int other = page->viewTypes().first() == 1 ? page->viewTypes().last() : page->viewTypes().first();
    DataModel* otherModel = page->model(other);
    const QModelIndex leaf = otherModel->measurementIndexes(*results.first()).first().parent();
    // The index belongs to the view's own model, so the count is asked of that model and not of
    // the proxy. The value before the change is kept because only the difference of one matters.
    const int before = otherModel->viewedCount(leaf);
    EXPECT_TRUE(page->setResultState(results.first(), 0, -1, true));
    EXPECT_EQ(otherModel->viewedCount(leaf), before + 1);
    // A record the page does not hold changes nothing.
    meas_index_struc unknown = *results.first();
    // Only one field of a valid record is changed. The look-up goes by content, so the result is
    // unknown although the rest of the record matches.
    unknown.meas_layer_ind = 9999;
    EXPECT_FALSE(page->setResultState(&unknown, 0, -1, true));
}

TEST_F(ResultPageTest, UpAndDownMoveThroughTheRowsAndStopAtTheEnds) {
    const QModelIndex first = proxy->index(0, 0);
    tree->setCurrentIndex(first);
    // The slots are called by name through the meta-object system, so they have to stay callable
    // under these names. In the same thread the call is made at once and the new row can be
    // checked right after it.
    QMetaObject::invokeMethod(page, "onUpShortcut");
    EXPECT_EQ(tree->currentIndex(), first);
    QMetaObject::invokeMethod(page, "onDownShortcut");
    // The tree is fully expanded, so Down goes from a node to its first child and not to its
    // sibling.
    EXPECT_EQ(tree->currentIndex(), proxy->index(0, 0, first));
    // The sample's last row, below its sibling.
    const QModelIndex sliver = node(kSliver);
    ASSERT_EQ(leaves().back(), sliver);
    tree->setCurrentIndex(sliver);
    QMetaObject::invokeMethod(page, "onDownShortcut");
    EXPECT_EQ(tree->currentIndex(), sliver);
    QMetaObject::invokeMethod(page, "onUpShortcut");
    EXPECT_EQ(tree->currentIndex(), node(kClearance));
    // A move by key selects the node as a click does: its results are collected without a call to
    // selectIndex() here.
    EXPECT_EQ(page->nodeResults().size(), count(node(kClearance)));
}

TEST_F(DashboardTest, NetNodeOfOneValidCadNetResultShowsTheNetInstead) {
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Netlist")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_EQ(page, dashboard->page(8)->resultViewer());
    // On this page the nets lie directly below the category, so this is the first net of the first
    // category.
    const QModelIndex net = page->proxy()->index(0, 0, page->proxy()->index(0, 0));
    ASSERT_EQ(net.data(ItemTypeRole).toInt(), Net);
    // The net must hold exactly one result, since the case is about a click on such a node.
    ASSERT_EQ(page->proxy()->visibleMeasurementCount(net), 1);
    // The category's results first: the net's click empties them.
    const QModelIndex category = net.parent();
    page->treeView()->setCurrentIndex(category);
    page->selectIndex(category);
    ASSERT_GT(page->nodeResults().size(), 1);

    window->validCadNet = true;
    page->treeView()->setCurrentIndex(net);
    page->selectIndex(net);
    ASSERT_EQ(window->netDetails.size(), 1u);
    // The net is handed over by its plain name, without the counts that the tree shows beside it.
    EXPECT_EQ(window->netDetails.back(), page->proxy()->sourceDisplayText(net).toString());
    EXPECT_TRUE(page->nodeResults().isEmpty());
    EXPECT_TRUE(window->shownAndMarked.empty());

    // Not a CAD net: the one result is shown at once as result 1.
    window->validCadNet = false;
    // Selecting the same row again runs the whole selection anew, so the changed answer about the
    // CAD net takes effect without moving the tree.
    page->selectIndex(net);
    EXPECT_EQ(window->netDetails.size(), 1u);
    EXPECT_EQ(window->shownAndMarked.size(), 1u);
    // A node with a single result makes it current on the click itself, unlike a node of several,
    // where the index stays at -1 until a step.
    EXPECT_EQ(page->currentResultNumber(), 1);
}

// Next from a used-up net into the next net keeps counting from the last result when the
// distribution is shown, and starts at the first result when it is not.
TEST_F(DashboardTest, NextIntoAnotherNetWithTheDistributionShown) {
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Netlist")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    ResViewSortFilterProxyModel* proxy = page->proxy();
    const QModelIndex category = proxy->index(0, 0);
    ASSERT_GE(proxy->rowCount(category), 2);
    const QModelIndex first = proxy->index(0, 0, category);
    const QModelIndex second = proxy->index(1, 0, category);
    ASSERT_EQ(second.data(ItemTypeRole).toInt(), Net);
    // The first net has to be a leaf, so that stepping takes place on it and leaves it for its
    // sibling.
    ASSERT_FALSE(proxy->hasChildren(first));
    const int firstCount = proxy->visibleMeasurementCount(first);
    for (const bool distribution : {false, true}) {
        SCOPED_TRACE(distribution ? "distribution shown" : "no distribution");
        // As the fixture is shared by both rounds, the flag is reset first; otherwise the second
        // round would not be set up like the first.
        window->distributionShown = false;
        page->treeView()->setCurrentIndex(first);
        page->selectIndex(first);
        page->gotoLastResult();
        ASSERT_EQ(page->currentResultIndex(), firstCount - 1);
        window->distributionShown = distribution;
        page->gotoNextResult();
        ASSERT_EQ(page->treeView()->currentIndex(), second);
        // For a first net of one result, the last index is 0. The step then gives index 1 with the
        // distribution and 0 without it. The running index is not limited to the results of the
        // second net.
        EXPECT_EQ(page->currentResultIndex(), distribution ? firstCount : 0);
    }
}

TEST_F(DashboardTest, ResultWithoutMeasurementIsNeverCurrent) {
    // Each read gets -1 as its measurement index, which marks a result that has no measurement.
    window->afterMeasRead = [](int, int*, int* measLayerInd) { *measLayerInd = -1; };
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Netlist")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    const QModelIndex net = page->proxy()->index(0, 0, page->proxy()->index(0, 0));
    ASSERT_TRUE(net.isValid());
    page->treeView()->setCurrentIndex(net);
    page->selectIndex(net);
    // The result is still listed and counted in its node; it is only kept from becoming current,
    // so nothing goes to the board and it cannot be reported.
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
    // The list holds plain pointers, so this vector keeps the actions alive until the end of the
    // case.
    std::vector<std::unique_ptr<QAction>> owned;
    for (int i = 0; i < 8; ++i) {
        owned.push_back(std::make_unique<QAction>(nullptr));
        actions.append(owned.back().get());
    }
    dashboard->setResviewActions(actions);
    // The actions are known by their position in the list, so the order handed over matters. While
    // no result is current, only the first two are on.
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    for (int i = 2; i < 8; ++i) EXPECT_FALSE(actions[i]->isEnabled()) << i;
    click(node(kPaste));
    page->gotoNextResult();
    EXPECT_TRUE(actions[2]->isEnabled());  // Report Current
    // The step made a result current, and the actions that work on the current result follow it.
    EXPECT_TRUE(actions[4]->isEnabled());  // Remove Current
}

TEST_F(ResultPageTest, ViewedResultsStayCountedThroughARecount) {
    const QModelIndex clearance = node(kClearance);
    const int results = count(clearance);
    click(clearance);
    // The counters are kept under the category's inner name, not under the name displayed in the
    // tree.
    const QString innerName = clearance.data(CategoryInnerNameRole).toString();
    CategoryFlagsInfo* flags = dashboard->names()->categoryFlagsInfoByName(innerName);
    ASSERT_NE(flags, nullptr);
    int flaggedBefore = 0;
    // The counters are kept per severity level, so the total is the sum over the levels.
    for (int level = 0; level < FlagCounts::kLevels; ++level) flaggedBefore += flags->totalFlagged(level);
    for (meas_index_struc* r : page->nodeResults()) {
        int severity = 0, layerId = 0;
        // The counter to raise depends on the result's own severity and layer, so the real values
        // are fetched from the view and not made up.
        ASSERT_EQ(view->getMeasSeverityAndLayerId(r, &severity, &layerId), 0);
        EXPECT_TRUE(dashboard->setResultState(r, severity, layerId, true));
    }
    // The counters are looked up by name on each call, because the refresh below may replace the
    // object behind the earlier pointer. A missing entry counts as 0.
    auto flagged = [this, &innerName] {
        CategoryFlagsInfo* info = dashboard->names()->categoryFlagsInfoByName(innerName);
        int n = 0;
        for (int level = 0; info && level < FlagCounts::kLevels; ++level) n += info->totalFlagged(level);
        return n;
    };
    EXPECT_EQ(flagged(), flaggedBefore + results);
    dashboard->refresh(false, true);
    // The recount starts over from the results. A lost viewed state would give a smaller total,
    // and one added on top of the old counters a larger one.
    EXPECT_EQ(flagged(), flaggedBefore + results);
}

TEST_F(DashboardTest, NetlistAndAssemblyMergeLoadsFillOnlyTheirPages) {
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    // The Etch page's count is kept to show that the load of the netlist checklist leaves the
    // other pages as they are.
    const int etch = dashboard->page(0)->resultViewer()->measurementCount();
    window->actionsAsked.clear();
    EXPECT_EQ(dashboard->loadNetlistResults(dataManager.get(), named("netlist_checks"), GEN_UNITS_MICRON, &reported,
                                            true, false),
              JovDashboard::LoadCompleted);
    EXPECT_EQ(window->actionsAsked, (std::vector<std::string>{"netlist_checks"}));
    EXPECT_EQ(dashboard->page(8)->resultViewer()->measurementCount(), totalMeasurements("netlist_checks"));
    EXPECT_EQ(dashboard->page(0)->resultViewer()->measurementCount(), etch);
    // A null checklist is accepted and ends as completed, not as failed.
    EXPECT_EQ(dashboard->loadNetlistResults(dataManager.get(), nullptr, GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    // An excluded checklist empties the page and ends the load there: the current page is
    // neither treated as newly selected nor refreshed.
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    store->excludedChecklists() << QStringLiteral("netlist_checks");
    // Both counters are read just before the load, since showing the page and loading earlier may
    // have raised them already.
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
    // No tab is chosen here. The netlist tab was current before, so it is the load itself that
    // brings up page 9.
    EXPECT_EQ(dashboard->currentViewer(), dashboard->page(9));
    EXPECT_EQ(dashboard->page(9)->resultViewer()->measurementCount(), totalMeasurements("assembly_merge"));
    EXPECT_NE(dashboard->rotateComponentAction(), nullptr);
}

TEST_F(ResultPageTest, ViewWithoutModelIsRefusedAndTheShownViewStays) {
    // The refusal has to come before anything is changed: the old view stays current, and the
    // click below shows that its model still answers.
    EXPECT_THROW(page->setView(ViewType::CompType), InternalException);
    EXPECT_EQ(page->currentView(), ViewType::Default);
    click(node(kPaste));
    EXPECT_EQ(page->nodeResults().size(), count(node(kPaste)));
}

TEST_F(ResultPageTest, SelectingAMeasurementMakesItCurrentAsAStepToItWould) {
    const QModelIndex clearance = node(kClearance);
    // The case picks index 5 and then steps on to index 6, so it needs seven results.
    ASSERT_GE(count(clearance), 7);
    click(clearance);
    const meas_index_struc picked = nodeResult(5);
    // Another node is clicked first, so the selection has to move the tree and collect the results
    // of the right node again. The picked record is a copy and outlives this click.
    click(node(kPaste));
    const size_t shown = window->shownAndMarked.size();

    EXPECT_TRUE(dashboard->selectMeasurement(picked));
    EXPECT_EQ(tree->currentIndex(), clearance);
    EXPECT_EQ(page->nodeResults().size(), count(clearance));
    EXPECT_EQ(page->currentResultNumber(), 6);
    ASSERT_EQ(window->shownAndMarked.size(), shown + 1);
    EXPECT_EQ(lastShown(), picked);
    ASSERT_NE(page->currentMeasData(), nullptr);
    EXPECT_EQ(*page->currentMeasData(), picked);
    // Stepping goes on from it; a pick inside the current node needs no new collection.
    page->gotoNextResult();
    EXPECT_EQ(lastShown(), nodeResult(6));
    // A pick within the current node changes only the current result. The details already describe
    // the node and are not shown again.
    const size_t described = window->categoryShown.size();
    EXPECT_TRUE(dashboard->selectMeasurement(nodeResult(2)));
    EXPECT_EQ(page->currentResultNumber(), 3);
    EXPECT_EQ(window->categoryShown.size(), described);

    // A result the page does not hold, or one its filter hides, changes nothing.
    meas_index_struc unknown = picked;
    unknown.meas_layer_ind = 9999;
    EXPECT_FALSE(dashboard->selectMeasurement(unknown));
    // With this filter the picked result is no longer shown, though the page still holds it.
    proxy->setSeverity(-1);
    page->refilter(false);
    EXPECT_FALSE(dashboard->selectMeasurement(picked));
    // Neither the two refused picks nor the refilter has moved the current result: index 2 is
    // still result number 3.
    EXPECT_EQ(page->currentResultNumber(), 3);
}

namespace {

// A histogram bar that holds none of the node's results says so and leaves nothing current.
TEST_F(ResultPageTest, AHistogramRangeWithoutResultsWarnsAndShowsNothing) {
    click(node(kPaste));
    ASSERT_EQ(page->nodeResults().size(), 15);
    const size_t shown = window->categoryShown.size();
    QString warning;
    // The message box has to open for real here, so that its text can be read; windows are
    // switched off again right after the call.
    host::testing::setWindowsOff(false);
    // The box blocks the call that opens it, so the answer is queued beforehand. It runs in the
    // box's own event loop, reads the text and presses Ok, which lets the call return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    page->histogram_histogramFilterChanged(1e12, 2e12, 0);
    host::testing::setWindowsOff(true);
    EXPECT_EQ(warning, QStringLiteral("Filter found no results.\nPlease re-select category and try again."));
    EXPECT_TRUE(page->nodeResults().isEmpty());
    // No details are shown for an empty selection, so the number stays where the click left it.
    EXPECT_EQ(window->categoryShown.size(), shown);
    EXPECT_TRUE(window->shownAndMarked.empty());

    // A range over every value keeps the node's results of that severity.
    QModelIndex leaf = node(kPaste);
    while (proxy->rowCount(leaf) > 0) leaf = proxy->index(0, 0, leaf);
    // The severity comes from a result below the node itself, so the wide range is sure to match
    // at least one. Results of other severities drop out, which is why 15 is only the upper limit.
    const int severity = proxy->severity(leaf);
    ASSERT_GE(severity, 0);
    click(node(kPaste));
    page->histogram_histogramFilterChanged(-1e12, 1e12, severity);
    EXPECT_FALSE(page->nodeResults().isEmpty());
    EXPECT_LE(page->nodeResults().size(), 15);
}

}  // namespace

// The Category view lists each category's results under its actions: a click on such an action
// row shows that category's details, and the steps show its own results, not those of the node
// clicked before.
TEST_F(DashboardTest, ActionRowOfACategoryShowsAndStepsThroughItsOwnResults) {
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Etch")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->viewTypes().contains(int(ViewType::Category)));
    page->setView(ViewType::Category);
    ResViewSortFilterProxyModel* proxy = page->proxy();
    QTreeView* tree = page->treeView();
    const auto click = [&](const QModelIndex& index) {
        tree->setCurrentIndex(index);
        page->selectIndex(index);
    };
    ASSERT_GE(proxy->rowCount(), 2);
    const QModelIndex before = proxy->index(0, 0);
    // The action is taken from the second category and the click before it goes to the first, so
    // results left over from the earlier click would be noticed.
    const QModelIndex action = proxy->index(0, 0, proxy->index(1, 0));
    ASSERT_TRUE(action.isValid());
    // The case is about rows that the proxy does not count among those that can show results, and
    // yet a click has to collect what lies below them.
    ASSERT_FALSE(proxy->canShowResults(action));
    ASSERT_GE(proxy->visibleMeasurementCount(action), 2);
    QList<meas_index_struc*> own;
    // The expected results are read from the proxy and not from the page, so the order has to
    // match the tree's as well.
    proxy->collectMeasInfos(action, own);
    click(before);
    click(action);
    ASSERT_EQ(page->nodeResults(), own);
    ASSERT_FALSE(window->categoryShown.empty());
    EXPECT_EQ(window->categoryShown.back().size(), size_t(own.size()));
    EXPECT_EQ(window->categoryShown.back().front(), *own.front());
    EXPECT_TRUE(window->shownAndMarked.empty());
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), action);
    EXPECT_EQ(page->currentResultIndex(), 0);
    ASSERT_FALSE(window->shownAndMarked.empty());
    EXPECT_EQ(window->shownAndMarked.back().at(0), *own.front());
    EXPECT_EQ(window->categoryShown.back().front(), *own.front()) << "the details describe the result shown";
}

// A step into a leaf that holds all of the clicked node's results, after a histogram bar on and
// off, takes them in the order the tree lists them, and the details show the leaf.
TEST_F(ResultPageTest, AStepIntoALeafOfTheSameResultsAfterAHistogramBarListsThemAsTheTreeDoes) {
    QModelIndex top;
    QModelIndex leaf;
    for (int row = 0; row < proxy->rowCount() && !top.isValid(); ++row) {
        const QModelIndex candidate = proxy->index(row, 0);
        QModelIndex below = candidate;
        while (proxy->hasChildren(below)) below = proxy->index(0, 0, below);
        // The leaf must be a different node from the one clicked but hold just as many results, so
        // that a step changes the node and not the set. At least two results are needed for their
        // order to mean anything.
        if (below != candidate && count(below) == count(candidate) && count(below) >= 2) {
            top = candidate;
            leaf = below;
        }
    }
    ASSERT_TRUE(top.isValid()) << "a node whose first leaf holds all of its results";
    QList<meas_index_struc*> listed;
    proxy->collectMeasInfos(leaf, listed);
    // A persistent index follows the row if the model changes during the histogram calls.
    const QPersistentModelIndex leafRow = leaf;
    click(top);
    const int severity = proxy->severity(proxy->index(0, 0, leaf));
    page->histogram_histogramFilterChanged(-1e12, 1e12, severity);
    // The bar is taken off again with -1 for both limits and the severity; the node's full list
    // has to come back in the tree's order.
    page->histogram_histogramFilterChanged(-1, -1, -1);
    EXPECT_EQ(page->nodeResults(), listed);
    const size_t detailsShown = window->categoryShown.size();
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), QModelIndex(leafRow));
    EXPECT_EQ(page->nodeResults(), listed);
    EXPECT_EQ(lastShown(), *listed.front());
    // The results are the same before and after the step, but the node is not, so the details are
    // shown exactly once more.
    ASSERT_EQ(window->categoryShown.size(), detailsShown + 1);
    EXPECT_EQ(window->categoryShown.back().size(), size_t(listed.size()));
}

// A severity change keeps the steps on the current node's shown results: a current result the
// filter keeps stays current (and the next step goes on through the results the filter added), one
// it hides leaves the board.
TEST_F(ResultPageTest, SeverityChangeKeepsTheStepsOnTheNodesShownResults) {
    page->resultFilter_severityChanged(0);
    // The leaf is held as a persistent index, because the filter changes twice while it is in use.
    const QPersistentModelIndex leaf = leaves().front();
    click(leaf);
    const QList<meas_index_struc*> red = page->nodeResults();
    ASSERT_GE(red.size(), 1);
    page->gotoFirstResult();
    page->gotoLastResult();
    meas_index_struc* const last = red.back();
    ASSERT_EQ(lastShown(), *last);

    // Red and yellow: the node lists more, the current result stays and is shown again.
    page->resultFilter_severityChanged(1);
    QList<meas_index_struc*> all;
    proxy->collectMeasInfos(leaf, all);
    ASSERT_GT(all.size(), red.size());
    EXPECT_EQ(page->nodeResults(), all);
    EXPECT_EQ(page->currentMeasData(), last);
    ASSERT_FALSE(window->reshown.empty());
    EXPECT_EQ(window->reshown.back().at(0), *last);
    // The position is taken in the longer list. If the last red result is at index 4 there, the
    // step has to show index 5, although that result was the end of the red list.
    const int after = all.indexOf(last) + 1;
    ASSERT_LT(after, all.size());
    page->gotoNextResult();
    EXPECT_EQ(tree->currentIndex(), QModelIndex(leaf)) << "the node still has shown results";
    EXPECT_EQ(lastShown(), *all.at(after));

    // Red only again: the yellow result shown leaves the board, the node lists its red ones.
    ASSERT_FALSE(red.contains(all.at(after)));
    // Widening the filter has not cleared the board, so the one clear expected below belongs to
    // the narrowing.
    EXPECT_EQ(services->shownResultClears, 0);
    page->resultFilter_severityChanged(0);
    EXPECT_EQ(services->shownResultClears, 1);
    EXPECT_EQ(page->nodeResults(), red);
    EXPECT_EQ(tree->currentIndex(), QModelIndex(leaf));
}

// The Net view lists a result below each of its nets: each net counts its results once (two
// features on one net list the result once), the steps through a net reach exactly that many, and
// the page's figures count each result once, as the Default view does.
TEST_F(DashboardTest, EntityViewsCountEachResultOnce) {
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Etch")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_TRUE(page->viewTypes().contains(int(ViewType::Net)));
    page->setView(ViewType::Default);
    // The Default view's figure is the reference that each entity view has to reproduce.
    const int results = page->shownResultCount();
    ASSERT_GT(results, 0);
    for (const int viewType : page->viewTypes()) {
        // Views that are not built around an entity are passed over.
        if (DataModel::entityTypeOf(ViewType(viewType)) == Measurement) continue;
        SCOPED_TRACE(viewType);
        page->setView(ViewType(viewType));
        const ResViewSortFilterProxyModel* proxy = page->proxy();
        int listed = 0;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex entity = proxy->index(row, 0);
            QList<meas_index_struc*> below;
            proxy->collectMeasInfos(entity, below);
            // The views share one record per result, so a set of pointers is enough to find a
            // result listed twice below the same entity.
            const QSet<meas_index_struc*> distinct(below.begin(), below.end());
            EXPECT_EQ(below.size(), distinct.size()) << proxy->sourceDisplayText(entity).toString().toStdString();
            listed += below.size();
        }
        // A result between two nets is listed below both, which adds 2 to this sum but only 1 to
        // the page's count. The sum may therefore exceed the page's figure but not fall short of
        // it.
        EXPECT_GE(listed, results);
        EXPECT_EQ(page->shownResultCount(), results);
        EXPECT_LE(page->viewedResultCount(), results);
    }
    page->setView(ViewType::Net);
    ResViewSortFilterProxyModel* proxy = page->proxy();

    // Stepping through the first net reaches exactly its count.
    const QModelIndex first = proxy->index(0, 0);
    QTreeView* tree = page->treeView();
    tree->setCurrentIndex(first);
    page->selectIndex(first);
    page->gotoFirstResult();
    const QModelIndex leafOfFirst = tree->currentIndex();
    // The count starts at 1 because gotoFirstResult() has already reached the first result.
    int steps = 1;
    QSet<const meas_index_struc*> reached{page->currentMeasData()};
    for (;;) {
        page->gotoNextResult();
        // The current row may lie deep below its net, so the walk goes up to the top-level row
        // before comparing. The loop ends only when a step enters another net, so the sample needs
        // a second one.
        QModelIndex up = tree->currentIndex();
        while (up.isValid() && up.parent().isValid()) up = up.parent();
        if (up != first) break;
        reached.insert(page->currentMeasData());
        ++steps;
    }
    EXPECT_TRUE(leafOfFirst.isValid());
    EXPECT_EQ(steps, proxy->visibleMeasurementCount(proxy->index(0, 0)));
    // The steps alone could match the count while one result came twice and another never; the set
    // of results reached rules that out.
    EXPECT_EQ(reached.size(), steps) << "no result is reached twice within one net";
}
