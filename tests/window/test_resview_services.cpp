// The result window's board services, its board-viewer callbacks and its result loading, on the
// sample step through an opened window.
#include "window_fixture.h"

#include "InternalException.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "VCheckBoxList.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_datamodel.h"
#include "model/jov_resultfilterstate.h"
#include "model/jov_resviewfilterproxy.h"
#include "panes/jov_bnav.h"
#include "panes/jov_resdetail.h"
#include "window/jov_resview.h"
#include "window/jov_resview_layout.h"
#include "world/BoardViewWorld.h"
#include "world/BridgeData.h"
#include "world/HostInstall.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstring>
#include <memory>

namespace {

// Tells a body that throws an InternalException with the expected number from one that returns
// normally, which falls through to false. An exception of another type is not caught here and goes
// on to the test itself, so it shows up as an unexpected exception rather than as a false.
bool throwsWith(int status, const std::function<void()>& body) {
    try {
        body();
    } catch (InternalException& e) {
        return e.getErrNumber() == status;
    }
    return false;
}

// Builds a record with new and keeps no pointer to it; the tests hand it on through setLists. The
// title falls back to the name: record(5, "tmp") carries "tmp" as both, while record(5, "tmp",
// "Vendor::Class A") keeps the two apart, which the tests on supplier titles rely on.
ChecklistInfo* record(int id, const QString& name, const QString& title = {}) {
    auto* c = new ChecklistInfo;
    c->id = id;
    c->name = name;
    c->title = title.isEmpty() ? name : title;
    c->count = 1;
    c->flag = true;
    return c;
}

// Shared state for the tests: one opened window, its dashboard, and the host's sample step, which
// the base fixture holds. Helpers come in two kinds. Some read or write the step's data directly,
// behind the window's back, and others drive the window or read the journal of host calls it made.
class ResviewServicesTest : public WindowTest {
protected:
    // The order matters. The base sets up the host first, then the window opens and fills jovNum.
    // When the open gives no window, the assertion leaves this method before rv is dereferenced.
    void SetUp() override {
        WindowTest::SetUp();
        rv = openWindow(&jovNum);
        ASSERT_NE(rv, nullptr);
        dashboard = rv->form().resultViewerWidget;
        // Message boxes answer at once from here on.
        host::testing::setWindowsOff(true);
        // Opening the window made host calls of its own. Clearing them last lets a test state
        // absolute counts, such as exactly one "begin" for one load.
        host::testing::clearJournal();
    }
    void TearDown() override {
        // A canceller that saw no progress dialog is still installed here. It comes off before the
        // base closes things down, so that it takes no part in the events of the tear-down.
        // Removing a filter that is not installed does nothing.
        qApp->removeEventFilter(&canceller);
        WindowTest::TearDown();
    }

    // Ids belong to the host's data, so tests look them up by name instead of writing them down. A
    // name the step does not have gives -1, and index() passes that -1 on into its record.
    int chkid(const char* name) const {
        for (const host::Checklist& c : step->checklists)
            if (c.name == QLatin1String(name)) return c.id;
        return -1;
    }
    // Returns a reference into the step, so assigning to .tags changes the host's data at once
    // without telling the window. Only an unknown checklist name ends in the exception; the three
    // positions are used as given and must lie within the sample step's sizes.
    host::Measurement& hostMeas(const char* checklist, int action, int category, int pos) {
        for (host::Checklist& c : step->checklists)
            if (c.name == QLatin1String(checklist))
                return c.actions[size_t(action)].categories[size_t(category)].measurements[size_t(pos)];
        throw std::runtime_error("no such measurement");
    }
    // Takes the same four arguments as hostMeas and names the same measurement, so a test can ask
    // the window about index("mask_checks", 0, 1, 3) and compare the answer with
    // hostMeas("mask_checks", 0, 1, 3). The two parts in between are fixed at -1 and 0.
    meas_index_struc index(const char* checklist, int action, int category, int pos) const {
        return meas_index_struc{chkid(checklist), action, category, -1, 0, pos};
    }
    // A report with `count` reported measurements.
    void giveReport(int count) {
        // The items are added under ReportBody, and the result of the lookup is used without a
        // check, so the create and read calls must have left that item in place. Tests may call
        // this again to start from a new count.
        rv->createReport();
        rv->readReport(-1, QStringLiteral("/nonexistent/report.xml"));
        RepItem* body = rv->report()->findRepItem(QStringLiteral("ReportBody"));
        for (int i = 0; i < count; ++i)
            rv->report()->addRepItem(body, QStringLiteral("Measurement"), QString(), QString());
    }
    int reportedInReport() const { return rv->report()->countItemsByTag(QStringLiteral("Measurement")); }
    // The two lists are locals that end with this call; what outlasts it are the record pointers
    // in them. Tests call it to replace what the window gathered from the step with lists whose
    // content and order they know.
    void setLists(std::initializer_list<ChecklistInfo*> steps, std::initializer_list<ChecklistInfo*> suppliers) {
        Resview::ChecklistList a(steps);
        Resview::ChecklistList b(suppliers);
        rv->setChecklists(&a, &b);
    }
    // The checklists a load read, in the order it read them (from the board viewer's journal).
    static QStringList checklistsRead() {
        QStringList names;
        for (const host::Call& call : host::world().journal) {
            // A checklist shows up in the journal through its category reads. With arguments that
            // begin "mask_checks" in quotes and then ", 0", the cut at the first comma and space
            // leaves 13 characters, and dropping the two quotes leaves the 11 of the name.
            if (call.name != "getActionCategories") continue;
            // The first argument, the checklist's name, is journaled in quotes.
            QString name = QString::fromStdString(call.args.substr(0, call.args.find(", ")));
            if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
            // Folds neighbouring reads of one checklist, such as those of its several actions,
            // into one entry. Repeats further apart stay: reads of a, a, b, a give a, b, a, so a
            // checklist loaded a second time after another one is still noticed.
            if (names.isEmpty() || names.last() != name) names << name;
        }
        return names;
    }
    // Cancels the next load as its progress dialog shows (a load this short processes no events,
    // so no timer would come round).
    void cancelTheNextLoad() { qApp->installEventFilter(&canceller); }
    // The counterpart of index(): goes from a record the window handed out back to the host's
    // measurement. The checklist is found by its id here, and the other parts are used as
    // positions without a check.
    host::Measurement& hostMeasOf(const meas_index_struc& m) {
        for (host::Checklist& c : step->checklists)
            if (c.id == m.chkid)
                return c.actions[size_t(m.action_ind)]
                    .categories[size_t(m.category_ind)]
                    .measurements[size_t(m.meas_layer_ind)];
        throw std::runtime_error("no such measurement");
    }
    // Loads the step again with no result tagged, shows each page's results of every severity and
    // selects, on the first page that has one, a tree node of three to ten results; its results
    // come back in `results`. The node is kept over the refilters that tagging runs.
    QPersistentModelIndex selectNodeWithResults(QList<meas_index_struc*>& results) {
        // The tags are cleared in the host before the reload, so the pages fill from untagged
        // results. Done the other way round, the viewed counts that tests take as their starting
        // point could still hold tags from earlier in the test.
        for (host::Checklist& c : step->checklists)
            for (host::Action& a : c.actions)
                for (host::Category& cat : a.categories)
                    for (host::Measurement& m : cat.measurements) m.tags = 0;
        rv->reloadAllResults(QString());
        QTabWidget* tabs = dashboard->tabWidget();
        // Page 0 is left out of the search, and so is a page without a result viewer or a proxy.
        // The page has to be made current first because the dashboard hands out only the current
        // page's viewer.
        for (int t = 1; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            ResultViewer* page = dashboard->currentResultViewer();
            if (!page || !page->proxy()) continue;
            // Tagging refilters the page: the filter must pass the node's results by then.
            page->proxy()->dataModel()->setSeverity(1000);
            page->refilter(false);
            // Walks the tree breadth first, starting from the invalid index that stands for the
            // root. Plain model indexes wait in the list, so nothing in this loop may refilter or
            // otherwise change the proxy until the node has been chosen.
            QList<QModelIndex> pending{QModelIndex()};
            while (!pending.isEmpty()) {
                const QModelIndex parent = pending.takeFirst();
                for (int row = 0; row < page->proxy()->rowCount(parent); ++row) {
                    const QModelIndex node = page->proxy()->index(row, 0, parent);
                    QList<meas_index_struc*> below;
                    page->proxy()->collectMeasInfos(node, below);
                    // At least three results leave a first, a middle and a last one to step
                    // through; at most ten keep the node small. A node outside the range is queued
                    // for its children: one with 65 results is passed over, but a child of it with
                    // 8 is taken. A leaf is refused even when its count fits.
                    if (below.size() >= 3 && below.size() <= 10 && page->proxy()->hasChildren(node)) {
                        // The node is made current in the view and then also selected on the page,
                        // before the dashboard is asked for the results. Its answer fills the
                        // caller's list; the pointers gathered in the local list served only to
                        // count.
                        page->treeView()->setCurrentIndex(node);
                        page->selectIndex(node);
                        EXPECT_TRUE(dashboard->currentNodeResults(results));
                        return node;
                    }
                    pending << node;
                }
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an invalid index goes back with the caller's list untouched. Callers assert
        // on the index or on the number of results before they use either.
        ADD_FAILURE() << "no result page with a node of a few results";
        return {};
    }
    // The viewed count the current page's model keeps for a node of its tree.
    int viewedCountOf(const QPersistentModelIndex& node) const {
        // The node belongs to the proxy, while the counts are kept by the source model, so the
        // index has to be mapped first. Handing the proxy's index straight to the source model
        // would pass it an index of another model.
        ResViewSortFilterProxyModel* proxy = dashboard->currentResultViewer()->proxy();
        return proxy->dataModel()->viewedCount(proxy->mapToSource(node));
    }

    struct Canceller : QObject {
        // Installed on the application, the filter sees the events of every object in its thread
        // and reacts to the first progress dialog that shows. It takes itself off before
        // cancelling, so one call of cancelTheNextLoad cancels one load. Returning false lets the
        // Show event go on to the dialog.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show)
                if (auto* dialog = qobject_cast<QProgressDialog*>(watched)) {
                    qApp->removeEventFilter(this);
                    dialog->cancel();
                }
            return false;
        }
    } canceller;
    int jovNum = -1;
    // The window held in slot jovNum of jov_instances. After a close has gone through, the pointer
    // may be compared but no longer dereferenced; the closing tests look at the slot instead.
    Resview* rv = nullptr;
    JovDashboard* dashboard = nullptr;
};

// ---- Loading counter and brackets ----

TEST_F(ResviewServicesTest, LoadsNestAndTheCounterNeverGoesBelowZero) {
    // An end without a begin answers 0 and must leave nothing behind. Had it gone to -1, the two
    // begins below would bring the counter to 1, and the first end would answer 0 instead of the 1
    // expected here.
    EXPECT_EQ(rv->endResultLoading(), 0);
    rv->beginResultLoading();
    rv->beginResultLoading();
    EXPECT_TRUE(rv->isLoadingResults());
    EXPECT_EQ(rv->endResultLoading(), 1);
    EXPECT_TRUE(rv->isLoadingResults());
    EXPECT_EQ(rv->endResultLoading(), 0);
    EXPECT_FALSE(rv->isLoadingResults());
    EXPECT_EQ(rv->endResultLoading(), 0);
}

TEST_F(ResviewServicesTest, AFailingLoadClosesTheCounterAndTheBoardBracket) {
    // Makes the first call of that name fail with the given status. The load has to turn this into
    // the outcome Failed rather than let an exception out, and still close both the counter and
    // the begin/end pair on the board.
    host::testing::failCall("setupOrderedMeasCollection", 1, 823001);
    EXPECT_EQ(rv->loadResults(rv->stepChecklists(), rv->supplierChecklists(), false), Resview::LoadOutcome::Failed);
    EXPECT_FALSE(rv->isLoadingResults());
    EXPECT_EQ(host::testing::callCount("begin"), 1);
    EXPECT_EQ(host::testing::callCount("end"), 1);
    // The failed read stopped the load: nothing after it was read.
    EXPECT_EQ(host::testing::callCount("setupOrderedMeasCollection"), 1);
}

TEST_F(ResviewServicesTest, CollectionsLeftOpenByALoadAreReleasedWhenItEnds) {
    rv->beginResultLoading();
    ordered_meas_collection_struc* kept = nullptr;
    ordered_meas_collection_struc* released = nullptr;
    rv->setupOrderedMeasCollection(chkid("mask_checks"), 0, &kept);
    rv->setupOrderedMeasCollection(chkid("mask_checks"), 1, &released);
    rv->deleteOrderedMeasCollection(released);
    EXPECT_EQ(host::testing::callCount("deleteOrderedMeasCollection"), 1);
    // One collection was deleted by hand and one left open, so this end brings the deletes from 1
    // to 2. A total of 3 would mean that the first one was released twice. The single log line
    // belongs to the collection that was left open.
    rv->endResultLoading();
    EXPECT_EQ(host::testing::callCount("deleteOrderedMeasCollection"), 2);
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_NE(internalLines()[0].find("collection released by its load"), std::string::npos);
}

TEST_F(ResviewServicesTest, CloseAskedForDuringALoadWaitsForItsEnd) {
    rv->beginResultLoading();
    // The close answers 0 for accepted although the window stays in its slot. Destroying it now
    // would pull it from under the load that is still running.
    EXPECT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    EXPECT_EQ(jov_instances[jovNum].rv, rv);
    // A second request, this time by step id, arrives while the first one waits. Together they
    // must end in one gui__qt_destroy call, which the last check of the test counts.
    EXPECT_EQ(jov__proxy_close_jov_from_kos(step->id), 0);
    EXPECT_EQ(jov_instances[jovNum].rv, rv);
    rv->endResultLoading();
    EXPECT_EQ(jov_instances[jovNum].rv, rv);  // runs once control is back in the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(jov_instances[jovNum].rv, nullptr);
    EXPECT_EQ(host::testing::callCount("gui__qt_destroy"), 1);
}

TEST_F(ResviewServicesTest, WaitingCloseLeavesAWindowThatTookOverTheSlot) {
    rv->beginResultLoading();
    // This request is left waiting by the open load, and ending the load does not run it yet. The
    // next close finds no load running and takes effect at once, so the waiting one is now out of
    // date but still due in the event loop.
    EXPECT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    rv->endResultLoading();
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);  // closed at once on another road
    EXPECT_EQ(jov_instances[jovNum].rv, nullptr);

    // The step opens again in the same slot before the waiting close comes round.
    host::testing::setWindowsOff(false);
    int n = -2;
    ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
    ASSERT_EQ(n, jovNum);
    // Compares addresses only, since the earlier window is already closed. The new one has to be a
    // different window in the same slot, or the check after the events would prove nothing.
    ASSERT_NE(jov_instances[n].rv, rv);
    // Delivers the waiting close. It must notice that the slot holds another window than the one
    // it was asked for; going by the slot number alone, it would close the window just opened.
    QCoreApplication::processEvents();
    EXPECT_NE(jov_instances[n].rv, nullptr);
}

// ---- Loads and the reported count ----

TEST_F(ResviewServicesTest, OnlyACompletedFullLoadMayResetTheReport) {
    // No measurement of the step is flagged reported: the report's two disagree with every count.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> load;
        // True when the load is expected to empty the report. The reported count may be trusted
        // against the report only after every checklist has been read, so a partial, cancelled or
        // failed load must leave the report's two items alone.
        bool resets;
        bool reads = true;  // the load read results before it ended
    };
    // Five ways for a load to end, each against the same mismatch of 2 in the report and 0 in the
    // step. The cancelled load stops as its dialog shows, before anything is read. The failed one
    // stops at its second collection, so it has read something but its count is incomplete.
    const std::vector<Case> cases = {
        {"partial reload", [] {}, [&] { rv->reloadAllResults(QStringLiteral("mask_checks")); }, false},
        {"one checklist from the viewer", [] {},
         [&] { rv->reloadActionResults(chkid("mask_checks"), QStringLiteral("mask_checks"), 2); }, false},
        {"cancelled full load", [&] { cancelTheNextLoad(); },
         [&] {
             EXPECT_EQ(rv->loadResults(rv->stepChecklists(), rv->supplierChecklists(), true),
                       Resview::LoadOutcome::Cancelled);
         },
         false, false},
        {"failed full load", [] { host::testing::failCall("setupOrderedMeasCollection", 2, 823001); },
         [&] {
             EXPECT_EQ(rv->loadResults(rv->stepChecklists(), rv->supplierChecklists(), false),
                       Resview::LoadOutcome::Failed);
         },
         false},
        {"completed full load", [] {}, [&] { rv->reloadAllResults(QString()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveReport(2);
        // Comes after the report is made and before the case is arranged, so checklistsRead sees
        // the reads of this load and nothing from the case before.
        host::testing::clearJournal();
        c.arrange();
        c.load();
        EXPECT_EQ(!checklistsRead().isEmpty(), c.reads);
        // The mismatch is there in every case, so a report that keeps its 2 items shows that the
        // load did not act on the count, not that the counts agreed.
        EXPECT_EQ(reportedInReport(), c.resets ? 0 : 2);
        EXPECT_FALSE(rv->isLoadingResults());
    }
}

TEST_F(ResviewServicesTest, AgreeingCountKeepsTheReport) {
    // Three reported results over two checklists, one of them a supplier's.
    hostMeas("mask_checks", 0, 0, 0).tags = host::TagReported;
    // Carries a second tag, so the count has to test the reported bit and not compare the whole
    // tag value. Two results in the step's checklist and one in the supplier's make 3, which
    // matches the report below.
    hostMeas("mask_checks", 1, 0, 0).tags = host::TagReported | host::TagViewed;
    hostMeas("drill_checks", 0, 0, 0).tags = host::TagReported;
    setLists({record(chkid("mask_checks"), "mask_checks")}, {record(chkid("drill_checks"), "drill_checks")});
    giveReport(3);
    EXPECT_EQ(rv->loadResults(rv->stepChecklists(), rv->supplierChecklists(), false), Resview::LoadOutcome::Completed);
    EXPECT_EQ(reportedInReport(), 3);

    // One reported result fewer in the step: the same load resets the report.
    hostMeas("drill_checks", 0, 0, 0).tags = 0;
    // The step now has 2 reported results against 3 in the report, so the completed load empties
    // it. The tag was changed in the host directly, so the new count can come only from reading
    // the results again.
    EXPECT_EQ(rv->loadResults(rv->stepChecklists(), rv->supplierChecklists(), false), Resview::LoadOutcome::Completed);
    EXPECT_EQ(reportedInReport(), 0);
}

TEST_F(ResviewServicesTest, CancelledLoadDisablesTheNavigation) {
    // The actions are switched on by hand first. Otherwise they might be disabled already, and the
    // checks after the cancelled load would pass without the load having done anything.
    for (QAction* a : {rv->form().actionFirst, rv->form().actionNext, rv->form().actionShareList}) a->setEnabled(true);
    rv->form().actionShow_All->setChecked(true);
    cancelTheNextLoad();
    EXPECT_EQ(rv->loadResults(rv->stepChecklists(), {}, true), Resview::LoadOutcome::Cancelled);
    for (QAction* a :
         {rv->form().actionFirst, rv->form().actionNext, rv->form().actionShow_All, rv->form().actionShareList})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(rv->form().actionShow_All->isChecked());
    EXPECT_FALSE(rv->isLoadingResults());
    // Compares the two counts with each other and not with a number: whether or not the load got
    // as far as opening the board's bracket, it must not leave one open.
    EXPECT_EQ(host::testing::callCount("begin"), host::testing::callCount("end"));
}

TEST_F(ResviewServicesTest, TabChangeHandsTheWindowsResultActionsToTheNewPage) {
    auto& ui = rv->form();
    for (QAction* a : {ui.actionFirst, ui.actionLast, ui.actionShareList, ui.actionAdd_Measurement_to_Report})
        a->setEnabled(true);
    ui.actionShow_All->setChecked(true);
    QTabWidget* tabs = dashboard->tabWidget();
    ASSERT_GE(tabs->count(), 3);
    // Picks a page other than the current one, because setting a tab widget to the index it
    // already has changes nothing and sends no signal. From page 1 it goes to page 2, from
    // anywhere else to page 1, hence the three tabs asked for above.
    tabs->setCurrentIndex(tabs->currentIndex() == 1 ? 2 : 1);
    for (QAction* a :
         {ui.actionFirst, ui.actionLast, ui.actionShow_All, ui.actionShareList, ui.actionAdd_Measurement_to_Report})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(ui.actionShow_All->isChecked());
    EXPECT_TRUE(ui.actionExpand_All->isEnabled());
    EXPECT_TRUE(ui.actionCollapse_All->isEnabled());
    // The page now drives the window's report actions: stepping onto an unreported result
    // enables Report Current, not Remove Current.
    QList<meas_index_struc*> results;
    selectNodeWithResults(results);
    dashboard->currentResultViewer()->gotoNextResult();
    EXPECT_TRUE(ui.actionAdd_Measurement_to_Report->isEnabled());
    EXPECT_FALSE(ui.actionRemove_Measurement_from_Report->isEnabled());
}

// A tab change hands the new page the window's layers and directions as one change: the page
// filters its results once.
TEST_F(ResviewServicesTest, TabChangeFiltersTheNewPageOnce) {
    QTabWidget* tabs = dashboard->tabWidget();
    ASSERT_GE(tabs->count(), 3);
    for (int t = 1; t < tabs->count(); ++t) tabs->setCurrentIndex(t);  // each page listed once
    // Counts the filter questions put to the host so far. The filter asks them per result, so
    // their number shows how often a page was filtered.
    const auto factQueries = [] { return host::testing::callNames("getMeasFilterInfo").size(); };
    bool checked = false;
    for (int t = 1; t < tabs->count(); ++t) {
        const size_t before = factQueries();
        // When t is already current, the next tab is taken instead, wrapping round to 0 after the
        // last, so each round is a real change. Pages without results are skipped below, as they
        // would ask nothing.
        tabs->setCurrentIndex(t == tabs->currentIndex() ? (t + 1) % tabs->count() : t);
        ResultViewer* page = dashboard->currentResultViewer();
        if (!page || !page->proxy() || page->measurementCount() == 0) continue;
        // Both figures are differences of one running count. With 100 questions before, 140 after
        // the tab change and 180 after the explicit pass, change is 40 and pass is 40. A page
        // filtered twice on the change would give 80 against 40.
        const size_t change = factQueries() - before;
        // What one filter pass of the page asks.
        page->proxy()->invalidateFilterState();
        page->proxy()->refilter();
        const size_t pass = factQueries() - before - change;
        ASSERT_GT(pass, 0u);
        EXPECT_EQ(change, pass) << tabs->currentIndex();
        checked = true;
    }
    // Pages can be skipped in the loop, so this makes sure at least one was really compared.
    EXPECT_TRUE(checked);
}

TEST_F(ResviewServicesTest, ReloadByNamesLoadsStepChecklistsInListOrderWithEverySupplierChecklist) {
    // The dashboard reads the list it is handed from its last checklist to its first.
    struct Case {
        const char* names;
        QStringList read;
    };
    // In the first case the names pick signal and drill in list order, whatever order they are
    // typed in, and the suppliers assembly and fabrication follow. Read from last to first, that
    // gives fabrication, assembly, drill, signal. Names that match nothing are passed over, and
    // the supplier checklists load even when no step checklist matches.
    const Case cases[] = {
        {"drill_checks;signal_checks", {"fabrication_checks", "assembly_checks", "drill_checks", "signal_checks"}},
        {"MASK_CHECKS", {"fabrication_checks", "assembly_checks"}},  // names match with letter case
        {"mask_checks;x;y;z", {"fabrication_checks", "assembly_checks", "mask_checks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        // Set again for every case, so that each starts from the same three step and two supplier
        // checklists whatever the reload before it did to the lists.
        setLists({record(chkid("signal_checks"), "signal_checks"), record(chkid("mask_checks"), "mask_checks"),
                  record(chkid("drill_checks"), "drill_checks")},
                 {record(chkid("assembly_checks"), "assembly_checks"),
                  record(chkid("fabrication_checks"), "fabrication_checks")});
        host::testing::clearJournal();
        rv->reloadAllResults(QString::fromLatin1(c.names));
        EXPECT_EQ(checklistsRead(), c.read);
    }
}

TEST_F(ResviewServicesTest, ReloadWithoutNamesGathersTheListsAgain) {
    // An entry the step does not have. A reload by names works from the lists as they stand, but
    // an empty name string means a full reload, which must gather them from the step and so lose
    // this entry.
    setLists({record(11, "stale")}, {});
    rv->reloadAllResults(QString());
    ASSERT_FALSE(rv->stepChecklists().isEmpty());
    EXPECT_NE(rv->stepChecklists().first()->name, QStringLiteral("stale"));
}

TEST_F(ResviewServicesTest, NetlistReloadLoadsTheFirstNetlistChecklistOnly) {
    // Both records have the same name and differ in their ids, so the id in the journaled
    // arguments tells which of them was loaded.
    setLists({record(chkid("netlist_checks"), "kardo_netlist"), record(99, "kardo_netlist")}, {});
    rv->reloadAllResults(QStringLiteral("kardo_netlist"));
    EXPECT_EQ(host::testing::lastArgs("tav__rep_adjust_netlist_action_titles"),
              std::to_string(chkid("netlist_checks")) + ", 1");
}

TEST_F(ResviewServicesTest, AssemblyMergeLoadNeedsItsChecklist) {
    // The open made the merge checklist from the step's merge reports; without it nothing loads.
    host::Checklist* merge = host::checklistByName(*step, QStringLiteral("kardo_assembly_merge"));
    ASSERT_NE(merge, nullptr);
    // The lookup goes by name, so renaming hides the checklist without removing it. The pointer
    // stays good and the name can be put back for the second half of the test.
    merge->name = QStringLiteral("not_merged_yet");
    // Starts as true so that the false expected below must have been written by the call.
    bool loaded = true;
    rv->loadAssemblyMergeResults(&loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host::testing::callCount("begin"), 0);

    merge->name = QStringLiteral("kardo_assembly_merge");
    // Remembered because a successful merge load adds its checklist at the end of the step's list.
    // Exactly one more entry is expected, and the entries already there stay.
    const int before = rv->stepChecklists().size();
    rv->loadAssemblyMergeResults(&loaded);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(rv->stepChecklists().size(), before + 1);
    EXPECT_EQ(rv->stepChecklists().last()->name, QStringLiteral("kardo_assembly_merge"));
    EXPECT_FALSE(rv->isLoadingResults());
}

// After a load the run menus list what the step now has, and the merge results stay out of the
// filter's choice until the merge is asked for again.
TEST_F(ResviewServicesTest, ALoadRebuildsTheRunMenusAndUnchecksTheMergeResults) {
    bool loaded = false;
    rv->loadAssemblyMergeResults(&loaded);
    ASSERT_TRUE(loaded);
    VCheckBoxList* filter = rv->checklistFilter();
    ASSERT_NE(filter, nullptr);
    // Looks the entry up by its text on each call, because a load can rebuild the list and move
    // its rows. An entry that is not there counts as unchecked, since findText answers -1.
    const auto mergeChecked = [filter] {
        const int merge = filter->findText(QStringLiteral("kardo_assembly_merge"));
        return merge >= 0 && filter->itemChecked(merge);
    };
    ASSERT_TRUE(mergeChecked());
    // Ends up as the last checklist without the "kardo_" prefix. Any ordinary one would do: the
    // reload needs a name that brings in neither the netlist nor the merge results.
    QString plain;
    for (const ChecklistInfo* record : rv->stepChecklists())
        if (!record->name.startsWith(QLatin1String("kardo_"))) plain = record->name;
    ASSERT_FALSE(plain.isEmpty());
    host::testing::clearJournal();
    rv->reloadAllResults(plain);
    EXPECT_FALSE(mergeChecked());
    // The supplier names are asked for again after the journal was cleared, which is the trace
    // that rebuilding the run menus leaves in the host.
    EXPECT_GE(host::testing::callCount("supplierNames"), 1);
    EXPECT_FALSE(rv->isLoadingResults());
}

TEST_F(ResviewServicesTest, NetlistStatusIcon) {
    QAction* a = rv->form().actionRun_Netlist_Analyzer;
    // The tool tip stands in for the icon here. With the first argument false the action is left
    // as it was, so the marker text survives; with true, the second argument chooses between the
    // two texts.
    a->setToolTip(QStringLiteral("before"));
    rv->updateNetlistStatusIcon(false, false);
    EXPECT_EQ(a->toolTip(), QStringLiteral("before"));
    rv->updateNetlistStatusIcon(true, false);
    EXPECT_EQ(a->toolTip(), QStringLiteral("No Netlist issues"));
    rv->updateNetlistStatusIcon(true, true);
    EXPECT_EQ(a->toolTip(), QStringLiteral("Netlist issues found"));
}

TEST_F(ResviewServicesTest, StepBomListReplacesTheOutputOnlyOnSuccess) {
    // Deliberately not in alphabetical order, so the final comparison also shows that the host's
    // order is kept.
    step->boms = QStringList{QStringLiteral("bom_b"), QStringLiteral("bom_a")};
    QStringList out{QStringLiteral("old")};
    // Only the first call fails, so the second stepLayerList call goes through with nothing to
    // reset in between. A failure leaves the old content in place, so the new list must not be
    // written until it has been read in full.
    host::testing::failCall("tav__data_list", 1, 5);
    rv->stepLayerList(out);  // shown in the error box
    EXPECT_EQ(out, QStringList{QStringLiteral("old")});
    rv->stepLayerList(out);
    EXPECT_EQ(out, (QStringList{QStringLiteral("bom_b"), QStringLiteral("bom_a")}));
}

// ---- Callbacks ----

TEST_F(ResviewServicesTest, CallbacksKeepStillWhileLoading) {
    meas_text_info_struc info{};
    info.id = chkid("mask_checks");
    std::strcpy(info.chk_name, "mask_checks");
    rv->form().statusBar->showMessage(QStringLiteral("kept"));
    rv->form().actionToggleMPNPkg->setEnabled(true);

    rv->beginResultLoading();
    IBoardViewUser* viewerUser = rv;
    // With no load running, a null pointer with a count of 3 throws 824001, as
    // LayerCallbacksCheckTheirRecords shows. Returning quietly here means that the check for a
    // running load comes before the check of the arguments.
    viewerUser->layersChanged(nullptr, 3);
    viewerUser->netLayersChanged(nullptr, 3);
    viewerUser->measurementSelected(&info);
    viewerUser->showStatusMessage(QStringLiteral("changed"));
    viewerUser->filterAreaSelected(1, 2, 3, 4);
    viewerUser->setMpnPkgToggleEnabled(false);
    viewerUser->clearNetHighlight();
    viewerUser->reloadActionResults(info.id, QStringLiteral("mask_checks"), 2);
    // The record was zeroed at the start, so an empty label shows that the selection filled in
    // nothing.
    EXPECT_EQ(info.chk_label[0], '\0');
    EXPECT_EQ(rv->form().statusBar->currentMessage(), QStringLiteral("kept"));
    EXPECT_TRUE(rv->form().actionToggleMPNPkg->isEnabled());
    // These two answer the board viewer even now.
    EXPECT_EQ(viewerUser->viewerTitle(), QStringLiteral("Jovium"));
    int* ids = reinterpret_cast<int*>(1);
    int count = -1;
    viewerUser->getDisplayedLayers(&ids, &count);
    // The two outputs must agree: no layers go with a null pointer, and one or more go with an
    // array.
    EXPECT_EQ(count == 0, ids == nullptr);
    rv->endResultLoading();
    // The array belongs to the caller and is given back through gen__mem_free, not through delete
    // or free.
    if (ids) gen__mem_free(ids);

    viewerUser->showStatusMessage(QStringLiteral("changed"));
    EXPECT_EQ(rv->form().statusBar->currentMessage(), QStringLiteral("changed"));
}

TEST_F(ResviewServicesTest, LayerCallbacksCheckTheirRecords) {
    IBoardViewUser* viewerUser = rv;
    // A count of 0 makes the null pointer acceptable. The check that fails below asks for a
    // pointer only when there is at least one layer to read through it.
    viewerUser->layersChanged(nullptr, 0);
    viewerUser->netLayersChanged(nullptr, 0);
    EXPECT_TRUE(throwsWith(824001, [&] { viewerUser->layersChanged(nullptr, 3); }));
    EXPECT_TRUE(throwsWith(824001, [&] { viewerUser->netLayersChanged(nullptr, 2); }));
    // Taken before getDisplayedLayers is provoked as well, so the two lines expected are those of
    // the two layer callbacks.
    const std::vector<std::string> lines = internalLines();
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    // What follows "at " is the place in the source and is left out of the comparison.
    EXPECT_EQ(lines[0].rfind("(num_lyrs <= 0 || L_PTR(lyrs_info)) at ", 0), 0u) << lines[0];
    EXPECT_TRUE(throwsWith(824001, [&] { viewerUser->getDisplayedLayers(nullptr, nullptr); }));
}

TEST_F(ResviewServicesTest, PickedMeasurementGetsItsColumnTextsAndYellowRule) {
    const int supplier = chkid("drill_checks");
    setLists({record(chkid("mask_checks"), "mask_checks")}, {record(supplier, "drill_checks", "Vendor::Class A")});
    struct Case {
        const char* checklist;
        const char* config;  // kex_no_yellow, or null
        const char* name;
        const char* label;
        const char* model;
        bool allowYellow;
    };
    // A checklist of the step keeps its own name and gets the labels "Checklist" and "Model". A
    // supplier's checklist shows its title in place of the name, "Class. Set" as its label, and an
    // empty model label.
    const Case cases[] = {
        {"mask_checks", "1", "mask_checks", "Checklist", "Model", true},
        {"drill_checks", nullptr, "Vendor::Class A", "Class. Set", "", true},
        {"drill_checks", "1", "Vendor::Class A", "Class. Set", "", false},
        {"drill_checks", "0", "Vendor::Class A", "Class. Set", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.checklist) + " " + (c.config ? c.config : "unset"));
        // A null config means that the key is unset, so the value left by the case before has to
        // go first. Without this, the unset case would run with the "1" of the first one.
        host::world().config.erase("kex_no_yellow");
        if (c.config) host::world().config["kex_no_yellow"] = c.config;
        meas_text_info_struc info{};
        info.id = chkid(c.checklist);
        // The name field works both ways: it goes in with the checklist's internal name and comes
        // back with the text to show.
        std::strcpy(info.chk_name, c.checklist);
        static_cast<IBoardViewUser*>(rv)->measurementSelected(&info);
        EXPECT_STREQ(info.chk_name, c.name);
        EXPECT_STREQ(info.chk_label, c.label);
        EXPECT_STREQ(info.mdl_label, c.model);
    }
}

// A host that cannot answer the range permission or the yellow rule gets the restricted display.
TEST_F(ResviewServicesTest, PickedMeasurementsQueriesFailClosed) {
    const int supplier = chkid("drill_checks");
    setLists({}, {record(supplier, "drill_checks", "Vendor::Class A")});
    host::world().config.erase("kex_no_yellow");
    dashboard->tabWidget()->setCurrentIndex(1);
    ResultDetails* details = dashboard->currentViewer()->detailPane();
    details->setSeverityColours({Qt::red, Qt::yellow, Qt::green, Qt::blue}, ERF_RANGE_TYPE_NONE);
    const auto pick = [&] {
        meas_text_info_struc info{};
        info.id = supplier;
        std::strcpy(info.chk_name, "drill_checks");
        std::strcpy(info.range, "1 2 3");
        // Emptied before each pick, so that boxes() counts what this pick drew and not what is
        // left from the one before.
        details->stripScene()->clear();
        static_cast<IBoardViewUser*>(rv)->measurementSelected(&info);
    };
    // Counts rectangles only, because the strip's scene can hold other items, such as texts, which
    // are not colour boxes.
    const auto boxes = [details] {
        int n = 0;
        for (QGraphicsItem* item : details->stripScene()->items())
            if (qgraphicsitem_cast<QGraphicsRectItem*>(item)) ++n;
        return n;
    };
    const auto rangeShown = [details] { return details->detailsText().startsWith(QLatin1String("Range\t")); };

    pick();
    EXPECT_TRUE(rangeShown());
    EXPECT_EQ(boxes(), 3);

    host::testing::clearLog();
    // One failing permission query. The pick must go through without throwing and treat the failed
    // answer as a refusal, so the details no longer start with the range.
    host::testing::failCall("tav__act_check_permission", 1, 4711);
    pick();
    EXPECT_FALSE(rangeShown());

    // The permission query answers again, so the range is back, but now the configuration read
    // fails. That counts as yellow not being allowed, and the strip draws 2 boxes where the first
    // pick drew 3.
    host::testing::failCall("gen__cfg_get", 1, 4711);
    pick();
    EXPECT_TRUE(rangeShown());
    EXPECT_EQ(boxes(), 2);
    // The log was cleared after the first pick, so the two lines are one for each failed query.
    // The restricted display does not hide that something went wrong.
    EXPECT_EQ(host::testing::logLines("ERROR").size(), 2u);
}

TEST_F(ResviewServicesTest, LongSupplierTitleIsCutToTheNameBuffer) {
    setLists({}, {record(5, "tmp", QString(2000, QLatin1Char('t')))});
    meas_text_info_struc info{};
    std::strcpy(info.chk_name, "tmp");
    bool found = false;
    // The lookup goes by the name text alone, as no id is passed, and the same buffer then
    // receives the title. Of the 2000 characters, 1400 fit into the 1401 bytes, which leaves one
    // for the terminator. The cut is logged as a failed check but not thrown, so the caller still
    // gets a usable text.
    rv->fillMeasurementColumnTexts(info.chk_name, 1401, info.chk_label, 65, info.mdl_label, 65, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::strlen(info.chk_name), 1400u);
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(internalLines()[0].rfind("(((ba.data())?(int)strlen(ba.data()):0) <= (nameMaxLength - 1)) at ", 0), 0u);
}

TEST_F(ResviewServicesTest, AreaFilterRestoresTheMouseModeAndReloadAsksForOneChecklist) {
    IBoardViewUser* viewerUser = rv;
    rv->form().actionAreaFilter->setChecked(true);
    viewerUser->filterAreaSelected(10, 20, 30, 40);
    EXPECT_FALSE(rv->form().actionAreaFilter->isChecked());
    EXPECT_EQ(host::testing::lastArgs("setDistributionMode"), "false, true");

    // Neither list holds mask_checks. The board viewer asks for the reload by id and name, and the
    // call has to come through without throwing.
    setLists({record(1, "x")}, {record(2, "s")});
    viewerUser->reloadActionResults(chkid("mask_checks"), QStringLiteral("mask_checks"), 2);
}

// ---- Filter facts ----

TEST_F(ResviewServicesTest, FilterFactsOfAMeasurement) {
    const int mask = chkid("mask_checks");
    auto* filter = rv->findChild<VCheckBoxList*>(QStringLiteral("checklistFilterCheckBoxList"));
    ASSERT_NE(filter, nullptr);
    const int item = filter->findText(QStringLiteral("mask_checks"));
    ASSERT_GE(item, 0);
    // Sets two of the tags and leaves the others clear, so that mixed-up outputs are noticed: f[0]
    // and f[2] must come back true, f[1] and f[3] false.
    hostMeas("mask_checks", 0, 0, 1).tags = host::TagViewed | host::TagIgnored;
    meas_index_struc m = index("mask_checks", 0, 0, 1);

    QPoint at;
    bool f[6] = {};
    bool shown = false;
    QString low = QStringLiteral("unset"), high = QStringLiteral("unset");
    int direction = -1;
    // Range type 10 is one of those that name their features, so low and high must both be written
    // over, and with different texts.
    rv->measurementFilterInfo(&m, at, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &shown, 10, &low, &high, &direction);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(f[0]);
    EXPECT_FALSE(f[1]);
    EXPECT_TRUE(f[2]);
    EXPECT_FALSE(f[3]);
    EXPECT_FALSE(low.isEmpty());
    EXPECT_NE(low, high);
    EXPECT_EQ(direction, 0);

    // The kept shown state follows the filter.
    filter->setItemChecked(item, false);
    rv->measurementFilterInfo(&m, at, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &shown, 6, &low, &high, &direction);
    EXPECT_FALSE(shown);
    bool netlistShown = false;
    // The entry is still unchecked at this point, so being shown can come only from the id
    // matching the netlist checklist's.
    Resview::sNetlistChecklistId = mask;
    rv->isChecklistShown(mask, &netlistShown);
    // The id is static and outlives this window, so it is put back to -1; otherwise later tests
    // would find this checklist always shown.
    Resview::sNetlistChecklistId = -1;
    EXPECT_TRUE(netlistShown);
    EXPECT_TRUE(throwsWith(824000, [&] { rv->isChecklistShown(mask, nullptr); }));
}

TEST_F(ResviewServicesTest, FeatureTextsFollowTheEntityKind) {
    meas_index_struc m = index("mask_checks", 0, 0, 2);
    for (const int rangeType : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        SCOPED_TRACE(rangeType);
        QPoint at;
        bool f[6];
        bool shown;
        int direction;
        QString low = QStringLiteral("unset"), high = QStringLiteral("unset");
        rv->measurementFilterInfo(&m, at, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &shown, rangeType, &low, &high,
                                  &direction);
        // For the types named here both texts are written, and for the rest neither is touched.
        // Type 7 leaves "unset" in both strings, type 8 replaces both. A caller therefore has to
        // give the strings a starting value of its own.
        const bool named = rangeType == 5 || (rangeType >= 8 && rangeType <= 12);
        EXPECT_EQ(low == QLatin1String("unset"), !named);
        EXPECT_EQ(high == QLatin1String("unset"), !named);
    }
}

TEST_F(ResviewServicesTest, ProcessDirectionFromCategoryNames) {
    struct Case {
        const char* name;
        int direction;
    };
    // The ending of the name decides, in a short form such as "_l2r" or a long one such as
    // "_left_right". Letter case counts, so "spacing_L2R" gives 0, as do plain, empty and null
    // names. The four directions are separate bits, which lets the filter settings combine several
    // in one mask.
    const Case cases[] = {
        {"spacing_l2r", 2},
        {"spacing_left_right", 2},
        {"spacing_r2l", 1},
        {"x_right_left", 1},
        {"x_t2b", 4},
        {"x_top_bottom", 4},
        {"x_b2t", 8},
        {"x_bottom_top", 8},
        {"spacing_L2R", 0},
        {"plain", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rv->processDirectionFromName(c.name), c.direction) << c.name;
    EXPECT_EQ(rv->processDirectionFromName(nullptr), 0);
    // Asked again, the same answers.
    for (const Case& c : cases) EXPECT_EQ(rv->processDirectionFromName(c.name), c.direction) << c.name;
}

TEST_F(ResviewServicesTest, FilterSettingsTakeSeverityFlagsAndDirections) {
    rv->form().actionSeverity->setData(2);
    rv->form().actionProcess_Direction_Left2Right->setChecked(true);
    rv->form().actionProcess_Direction_Bottom2Top->setChecked(true);
    ResultFilterState state;
    // Both fields are given values beforehand. The flag filter has to be overwritten from the
    // window's actions, while the revision compare mode is not the window's to set and must come
    // back as it went in.
    state.flagFilters[0] = FlagOn;
    state.revisionCompareMode = Solved;
    rv->getFilterSettings(state);
    EXPECT_EQ(state.severityThreshold, 2);
    EXPECT_EQ(state.processDirections, LeftToRight | BottomToTop);
    EXPECT_EQ(state.flagFilters[0], FlagNoTest);
    EXPECT_EQ(state.revisionCompareMode, Solved);
}

// ---- Measurement information ----

TEST_F(ResviewServicesTest, ActionMeasurementsReadThroughTheCollection) {
    QString text;
    QList<categoryInfo*> categories;
    int total = -1;
    rv->getActionCategories(QStringLiteral("mask_checks"), 0, text, categories, &total);
    EXPECT_EQ(categories.size(), 3);
    EXPECT_EQ(total, 65);
    // The caller owns the category records. The list is cleared after they are deleted, so that
    // the failing call below is not handed pointers to freed records.
    qDeleteAll(categories);
    categories.clear();
    EXPECT_TRUE(throwsWith(
        824001, [&] { rv->getActionCategories(QStringLiteral("mask_checks"), 0, text, categories, nullptr); }));

    ordered_meas_collection_struc* collection = nullptr;
    // No load is running, so no load's end will release this collection, and the test has to
    // delete it once the walk is over.
    rv->setupOrderedMeasCollection(chkid("mask_checks"), 0, &collection);
    int count = 0, i, cat, layerId, layerInd, measLayerInd, severity;
    QString layer;
    bool viewed, reported;
    sres_meas_feature_info_struc f1, f2;
    // Each call moves the collection on by one measurement and answers false when none is left.
    // The 65 steps match the total that getActionCategories gave for the same action.
    while (rv->getMeasInfo(collection, chkid("mask_checks"), &i, &cat, &layerId, &layer, &layerInd, &measLayerInd,
                           &severity, &viewed, &reported, &f1, &f2))
        ++count;
    rv->deleteOrderedMeasCollection(collection);
    EXPECT_EQ(count, 65);
    EXPECT_TRUE(throwsWith(KOS_BVIEW_NO_CHECKLIST,
                           [&] { rv->setupOrderedMeasCollection(chkid("mask_checks"), 9, &collection); }));
}

TEST_F(ResviewServicesTest, ForwardersPassTheIndexParts) {
    meas_index_struc m = index("mask_checks", 0, 1, 3);
    QList<QColor> colors;
    rv->getSeverityColors(&m, &colors);
    EXPECT_EQ(colors.size(), 4);
    QString range;
    rv->getCategoryRange(&m, range);
    // Only the front of the arguments is compared: the checklist id, then action 0 and category 1
    // from the index. The rest depends on the output string.
    EXPECT_EQ(host::testing::lastArgs("getCategoryRange").rfind(std::to_string(m.chkid) + ", 0, 1, ", 0), 0u);
    // The host holds the value in millimetres and the window hands it out in board units, so the
    // expected figure is scaled before the comparison.
    EXPECT_DOUBLE_EQ(rv->getMeasValue(&m), hostMeas("mask_checks", 0, 1, 3).value * host::kUnitsPerMm);
    meas_text_info_struc info{};
    QString x, y;
    EXPECT_TRUE(throwsWith(824000, [&] { rv->getOneMeasInfo(nullptr, &info, x, y); }));
    EXPECT_TRUE(throwsWith(824000, [&] { rv->getOneMeasInfo(&m, nullptr, x, y); }));
    EXPECT_TRUE(throwsWith(824001, [&] { rv->openSharelistItem(nullptr); }));
    EXPECT_EQ(rv->getLayerId(QString::fromStdString("no such layer")), -1);
    EXPECT_EQ(rv->getLayerId(step->layers.front().name), step->layers.front().id);
    EXPECT_EQ(rv->getStepId(), step->id);
}

// ---- Tags ----

TEST_F(ResviewServicesTest, ViewedTagMarksEachChangedResultOfTheNode) {
    QList<meas_index_struc*> results;
    const QPersistentModelIndex node = selectNodeWithResults(results);
    ASSERT_TRUE(node.isValid());
    ASSERT_GE(results.size(), 3);
    // Gives the node one result that the host already counts as viewed and the page does not yet.
    // A count that merely went up by the number of changed tags would miss it: with 5 results it
    // would rise by 4, where 5 is expected.
    hostMeasOf(*results[1]).tags = host::TagViewed;  // viewed in the host, not yet on the page
    const int before = viewedCountOf(node);
    QSignalSpy changed(rv, &Resview::measurementChanged);

    rv->setViewedTag(true);
    for (meas_index_struc* m : results) EXPECT_TRUE(hostMeasOf(*m).tags & host::TagViewed);
    // The tag change re-filters the page, whose counts then follow the host: every result of the
    // node counts once, the one viewed already too.
    EXPECT_EQ(viewedCountOf(node), before + results.size());
    // One signal for the whole node, not one for each result.
    EXPECT_EQ(changed.count(), 1);

    rv->setViewedTag(false);
    for (meas_index_struc* m : results) EXPECT_FALSE(hostMeasOf(*m).tags & host::TagViewed);
    EXPECT_EQ(viewedCountOf(node), before);

    // Clearing results that are not viewed moves no count.
    rv->setViewedTag(false);
    EXPECT_EQ(viewedCountOf(node), before);
    // The third call changed no tag and still sent its signal, so listeners must not take the
    // signal as proof that a tag changed.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ResviewServicesTest, TagsRoundTripThroughTheTagActions) {
    // Without node results nothing is tagged.
    QSignalSpy changed(rv, &Resview::measurementChanged);
    rv->setViewedTag(true);
    rv->setToBeFixedTag(true);
    for (const host::Checklist& c : step->checklists)
        for (const host::Action& a : c.actions)
            for (const host::Category& cat : a.categories)
                for (const host::Measurement& m : cat.measurements) ASSERT_EQ(m.tags, 0u);
    EXPECT_EQ(changed.count(), 0);

    QList<meas_index_struc*> results;
    const QPersistentModelIndex node = selectNodeWithResults(results);
    ASSERT_TRUE(node.isValid());
    meas_index_struc* a = results.first();
    meas_index_struc* b = results.last();
    const int viewedBefore = viewedCountOf(node);
    rv->setToBeFixedTag(true);
    rv->setIgnoredTag(true);
    // The actions are read once from the node's last result and further down from its first, which
    // shows that the tags reached both ends of the node. The unviewed state also shows that
    // setting one tag leaves the others alone.
    rv->updateMeasTagActions(b);
    EXPECT_FALSE(rv->form().actionSetViewed->isChecked());
    EXPECT_TRUE(rv->form().actionTo_be_Fixed->isChecked());
    EXPECT_TRUE(rv->form().actionIgnore_Result->isChecked());
    EXPECT_EQ(viewedCountOf(node), viewedBefore);  // only the viewed tag moves the page's counts
    rv->setIgnoredTag(false);
    rv->updateMeasTagActions(a);
    EXPECT_TRUE(rv->form().actionTo_be_Fixed->isChecked());
    EXPECT_FALSE(rv->form().actionIgnore_Result->isChecked());
    rv->setViewedTag(true);
    rv->updateMeasTagActions(a);
    EXPECT_TRUE(rv->form().actionSetViewed->isChecked());
    // Four tag calls were made with a node selected: to be fixed on, ignored on, ignored off, and
    // viewed on.
    EXPECT_EQ(changed.count(), 4);
}

// ---- Display and distribution ----

TEST_F(ResviewServicesTest, ShownMeasurementLeavesTheDistributionFirstThenSwitchesToLayers) {
    BoardNavigator* navigator = rv->form().boardNavigatorWidget;
    rv->form().actionShareList->setVisible(true);
    meas_index_struc m = index("mask_checks", 0, 0, 0);
    // The distribution-first flag is module-wide: two displays leave it set whatever it was.
    rv->showMeasurement({&m});
    rv->showMeasurement({&m});
    // Puts the navigator back on the distribution, so that the two displays that follow show both
    // halves of the rule. The first leaves the distribution up and uses up the flag; the second
    // moves on to the layers, with "false, true" in place of "false, false".
    ASSERT_TRUE(navigator->showDistribution(false, false));
    rv->showMeasurement({&m});
    EXPECT_TRUE(navigator->isDistributionShown());
    EXPECT_EQ(host::testing::lastArgs("setDistributionMode"), "false, false");
    rv->showMeasurement({&m});
    EXPECT_FALSE(navigator->isDistributionShown());
    EXPECT_EQ(host::testing::lastArgs("setDistributionMode"), "false, true");
    EXPECT_TRUE(rv->form().actionShareList->isEnabled());
    EXPECT_TRUE(throwsWith(824001, [&] { rv->showMeasurement({}); }));
}

TEST_F(ResviewServicesTest, MarkViewedTriggersTheViewedActionOnlyWhenUnchecked) {
    meas_index_struc m = index("mask_checks", 0, 0, 0);
    QSignalSpy triggered(rv->form().actionSetViewed, &QAction::triggered);
    rv->showMeasurementAndMarkViewed({&m});
    EXPECT_EQ(triggered.count(), 1);
    // No node is selected in this test, so triggering the action tags nothing in the host. The
    // test sets the tag itself to make this a viewed result.
    hostMeas("mask_checks", 0, 0, 0).tags = host::TagViewed;
    rv->showMeasurementAndMarkViewed({&m});
    EXPECT_EQ(triggered.count(), 1);
    // A result not viewed after a viewed one is marked with the action left checked: it is not
    // unchecked and checked again (each change lays the tool bars out).
    meas_index_struc next = index("mask_checks", 0, 0, 1);
    ASSERT_EQ(hostMeas("mask_checks", 0, 0, 1).tags & host::TagViewed, 0u);
    // Created only now that the action is checked, so a count of 0 means that it stayed checked
    // throughout. The trigger is still sent, with true as its argument.
    QSignalSpy toggled(rv->form().actionSetViewed, &QAction::toggled);
    rv->showMeasurementAndMarkViewed({&next});
    EXPECT_EQ(toggled.count(), 0);
    ASSERT_EQ(triggered.count(), 2);
    EXPECT_TRUE(triggered.last().at(0).toBool());
    EXPECT_TRUE(rv->form().actionSetViewed->isChecked());
}

TEST_F(ResviewServicesTest, DistributionActionsWithoutResultsTouchNothingElse) {
    for (QAction* a : {rv->form().actionFirst, rv->form().actionPrev, rv->form().actionNext, rv->form().actionLast,
                       rv->form().actionShow_All})
        a->setEnabled(true);
    host::testing::clearJournal();
    // With no result at all, the whole group of actions is switched off. The empty journal shows
    // that the board is not even asked to clear anything.
    rv->updateDistributionActions({}, nullptr, {}, false, true, 1);
    for (QAction* a : {rv->form().actionFirst, rv->form().actionPrev, rv->form().actionNext, rv->form().actionLast,
                       rv->form().actionShow_All})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(host::testing::callNames().empty());

    meas_index_struc m = index("mask_checks", 0, 0, 0);
    // Show All is on before the update, so the new result has to be drawn at once: one
    // showAllMeas, and no clearShowAll in front of it.
    rv->form().actionShow_All->setChecked(true);
    rv->updateDistributionActions({}, nullptr, {&m}, false, true, 1);
    EXPECT_TRUE(rv->form().actionNext->isEnabled());
    EXPECT_EQ(host::testing::callCount("showAllMeas"), 1);
    EXPECT_EQ(host::testing::callCount("clearShowAll"), 0);
}

// ---- Layers and icons ----

TEST_F(ResviewServicesTest, SnapIconFollowsGridAndMode) {
    struct Case {
        int grid, mode;
        const char* tip;
    };
    // With grid 0 the mode decides: 2 and 7 have texts of their own, while 9 and -1 fall back to
    // "Snap off". A grid value other than 0 comes first: with the same mode 3, grid 1 gives "Snap
    // by grid" and grid 2 gives "Snap off".
    const Case cases[] = {{1, 3, "Snap by grid"},
                          {2, 3, "Snap off"},
                          {0, 9, "Snap off"},
                          {0, -1, "Snap off"},
                          {0, 2, "Snap by feature skeleton"},
                          {0, 7, "Snap between features"}};
    for (const Case& c : cases) {
        rv->updateSnapModeIcon(c.grid, c.mode);
        EXPECT_EQ(rv->form().actionSnap->toolTip(), QString::fromLatin1(c.tip)) << c.grid << " " << c.mode;
    }
}

TEST_F(ResviewServicesTest, DisplayedLayerNamesAreReplacedAndFailuresShownInside) {
    // The board opened on its outer copper and drills: start from none.
    for (const host::Layer& l : step->layers) rv->boardViewer()->setLayerDisplayed(l.id, false);
    rv->boardViewer()->setLayerDisplayed(step->layers[0].id, true);
    rv->boardViewer()->setLayerDisplayed(step->layers[2].id, true);
    QStringList names{QStringLiteral("old")};
    rv->getDisplayedLayerNames(names);
    EXPECT_EQ(names.size(), 2);
    EXPECT_FALSE(names.contains(QStringLiteral("old")));
    for (const QString& n : qAsConst(names)) EXPECT_FALSE(n.isEmpty());
    ASSERT_FALSE(names.isEmpty());
    // Fails the first name lookup of the next call. Here the output ends up empty after a failure,
    // unlike stepLayerList, which leaves the old list in place.
    host::testing::failCall("tav__data_id2name", 1, 5);
    rv->getDisplayedLayerNames(names);  // shown in the error box, not thrown
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(ResviewServicesTest, RotationNeedsAComponentOnABoardSide) {
    meas_index_struc m = index("assembly_checks", 0, 0, 0);
    const QPointF at = hostMeas("assembly_checks", 0, 0, 0).location;
    struct Case {
        QPointF position;
        const char* side;
        int rotations;
    };
    // The first component sits exactly on the measurement and is rotated once. The second lies 50
    // units away in both directions, so no component is found there and the host is not asked to
    // rotate anything.
    const Case cases[] = {{at, "bottom", 1}, {at + QPointF(50, 50), "top", 0}};
    for (const Case& c : cases) {
        // Leaves the step with the one component of this case; the component of the case before
        // would otherwise still be found at the measurement.
        step->components.clear();
        host::Component comp;
        comp.refdes = QStringLiteral("U1");
        comp.position = c.position;
        comp.side = QString::fromLatin1(c.side);
        step->components.push_back(comp);
        host::testing::clearJournal();
        rv->rotateComponentForMeasurement(&m);
        EXPECT_EQ(host::testing::callCount("rotateComponentForMeasurement"), c.rotations) << c.side;
        if (c.rotations) {
            EXPECT_EQ(host::testing::lastArgs("rotateComponentForMeasurement").rfind("1, 0, 0", 0), 0u);
        }
    }
}

// ---- The checklist filter ----

TEST_F(ResviewServicesTest, ChecklistFilterListsBothListsAndKeepsWhatTheUserUnchecked) {
    auto* filter = rv->findChild<VCheckBoxList*>(QStringLiteral("checklistFilterCheckBoxList"));
    ASSERT_NE(filter, nullptr);
    // Writes the filter as text: "b=4" for a checked entry, "b=4 off" for an unchecked one and "|"
    // for a separator, which has no item information. Row 0 is no checklist entry either and is
    // left out, which is why the first checklist is found at row 1.
    const auto entries = [filter] {
        QStringList out;
        for (int i = 0; i < filter->count(); ++i) {
            bool checked = false;
            QVariant id;
            if (filter->itemInfo(i, checked, id))
                out << QStringLiteral("%1=%2%3").arg(filter->itemText(i)).arg(id.toInt()).arg(checked ? "" : " off");
            else if (i > 0)
                out << QStringLiteral("|");
        }
        return out;
    };
    // Filled at set-up from the step's checklists.
    EXPECT_GE(filter->findText(QStringLiteral("mask_checks")), 0);

    // The netlist record gets no entry, the merge results go last behind a separator of their own,
    // and the supplier's checklist is listed by its title rather than its name.
    setLists({record(1, "a"), record(2, "kardo_netlist"), record(3, "kardo_assembly_merge"), record(4, "b")},
             {record(5, "tmp", "Vendor::Class A")});
    EXPECT_EQ(entries(), QStringList({"a=1", "b=4", "|", "Vendor::Class A=5", "|", "kardo_assembly_merge=3"}));
    EXPECT_EQ(filter->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("a"));

    // The user's unchecked entry stays unchecked by its text; a new checklist comes in checked.
    filter->setItemChecked(filter->findText(QStringLiteral("b")), false);
    setLists({record(4, "b"), record(6, "c")}, {});
    EXPECT_EQ(entries(), QStringList({"b=4 off", "c=6"}));
    EXPECT_EQ(filter->displayText(), QStringLiteral("c"));
    // With only a supplier checklist left, no separator may remain in front of it.
    setLists({}, {record(7, "s")});
    EXPECT_EQ(entries(), QStringList({"s=7"}));

    // What the pages ask follows the entries; the netlist checklist is always shown.
    setLists({record(4, "b"), record(6, "c"), record(2, "kardo_netlist")}, {});
    filter->setItemChecked(filter->findText(QStringLiteral("b")), false);
    Resview::sNetlistChecklistId = 2;
    // Each value starts as the opposite of what is expected, so an answer that is not written
    // fails its check.
    bool shown[3] = {true, false, false};
    rv->isChecklistShown(4, &shown[0]);
    rv->isChecklistShown(6, &shown[1]);
    rv->isChecklistShown(2, &shown[2]);
    Resview::sNetlistChecklistId = -1;
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);
    EXPECT_TRUE(shown[2]);
}

TEST_F(ResviewServicesTest, RefilterKeepsTheResultsOfShownChecklists) {
    QTabWidget* tabs = dashboard->tabWidget();
    ASSERT_GE(tabs->count(), 2);
    tabs->setCurrentIndex(1);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_TRUE(page && page->proxy());
    const int rows = page->proxy()->rowCount();
    ASSERT_GT(rows, 0);
    // A changed filter state makes the next refilter ask every result again.
    const auto refilterAll = [page](int severity) {
        page->proxy()->dataModel()->setSeverity(severity);
        page->refilter(false);
    };
    refilterAll(1000);
    EXPECT_GE(page->proxy()->rowCount(), rows);

    // Unchecking every entry hides every checklist's results.
    auto* filter = rv->findChild<VCheckBoxList*>(QStringLiteral("checklistFilterCheckBoxList"));
    for (int i = 0; i < filter->count(); ++i) filter->setItemChecked(i, false);
    // A different value from the 1000 used above. The same one would leave the filter state
    // unchanged, and the refilter need not ask the checklist filter again.
    refilterAll(999);
    EXPECT_EQ(page->proxy()->rowCount(), 0);
}

// ---- Result navigation from the window ----

TEST_F(ResviewServicesTest, NavigationActionsReachTheCurrentPage) {
    auto& ui = rv->form();
    QList<meas_index_struc*> results;
    const QPersistentModelIndex node = selectNodeWithResults(results);
    ASSERT_GE(results.size(), 3);
    EBoardView* viewer = rv->boardViewer();
    // Answers with an index of all -1 when the board has no current measurement. That equals no
    // real result, so the comparison fails cleanly instead of reading an unfilled record.
    const auto current = [&] {
        meas_index_struc m{};
        return viewer->currentMeasurement(&m) ? m : meas_index_struc{-1, -1, -1, -1, -1, -1};
    };
    const auto currentResult = [&] { return dashboard->currentMeasData(); };
    // Each step lands on the result it names, on the page and on the board.
    const struct {
        QAction* action;
        int result;  // in the node's results; -1 for the last
    } steps[] = {{ui.actionFirst, 0}, {ui.actionNext, 1},  {ui.actionNext, 2}, {ui.actionPrev, 1},
                 {ui.actionLast, -1}, {ui.actionPrev, -2}, {ui.actionFirst, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.action->objectName().toStdString());
        ASSERT_TRUE(s.action->isEnabled());
        s.action->trigger();
        // Negative positions count from the end: with 5 results, -1 is position 4 and -2 is
        // position 3. The steps go up to position 2, hence the three results asked for above.
        const meas_index_struc& expected = *results.at(s.result < 0 ? results.size() + s.result : s.result);
        ASSERT_NE(currentResult(), nullptr);
        EXPECT_TRUE(*currentResult() == expected);
        EXPECT_TRUE(current() == expected);
    }

    QTreeView* tree = dashboard->currentResultViewer()->treeView();
    ui.actionCollapse_All->trigger();
    EXPECT_FALSE(tree->isExpanded(node));
    ui.actionExpand_All->trigger();
    EXPECT_TRUE(tree->isExpanded(node));

    // Show All draws every result of the current node; unchecked, they go again.
    tree->setCurrentIndex(node);
    ASSERT_TRUE(ui.actionShow_All->isEnabled());
    // The action is checkable, so the first trigger checks it and draws the node's results, and
    // the second unchecks it and clears them.
    ui.actionShow_All->trigger();
    EXPECT_EQ(viewer->shownMeasurements().size(), results.size());
    ui.actionShow_All->trigger();
    EXPECT_TRUE(viewer->shownMeasurements().isEmpty());
}

TEST_F(ResviewServicesTest, DownAndUpMoveTheTreeOnEveryPress) {
    QList<meas_index_struc*> results;
    const QPersistentModelIndex node = selectNodeWithResults(results);
    QTreeView* tree = dashboard->currentResultViewer()->treeView();
    tree->expandAll();
    tree->setCurrentIndex(node);
    QApplication::setActiveWindow(rv);
    // Keyboard focus takes effect only in an active window, so the test waits for that before it
    // sets the focus on the tree.
    ASSERT_TRUE(QTest::qWaitForWindowActive(rv));
    tree->setFocus();

    // Both targets are taken before a key is pressed, from the fully expanded tree. Two presses in
    // a row are needed, because the handling of the first could move the focus away and leave the
    // second without effect.
    const QModelIndex below = tree->indexBelow(node);
    const QModelIndex twoBelow = tree->indexBelow(below);
    ASSERT_TRUE(twoBelow.isValid());
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentIndex(), below);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentIndex(), twoBelow);
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(tree->currentIndex(), below);
}

// ---- The board follows the shown page ----

namespace {

// Pixels of the markers the viewer draws (saturated colours; board, outline and texts are not).
int markerPixels(EBoardView* viewer) {
    // Only the markers: the layers are drawn in saturated colours too.
    QList<int> layers;
    // The shown layers are remembered, hidden for the picture and shown again, so the count leaves
    // the board as it found it.
    viewer->getDisplayedLayerList(layers);
    for (int id : layers) viewer->setLayerDisplayed(id, false);
    const QImage image = viewer->grab().toImage();
    for (int id : layers) viewer->setLayerDisplayed(id, true);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // Both limits are on a scale of 0 to 255. Pure red has 255 for both and counts; any
            // grey has saturation 0 and a dark colour has a low value, so neither does.
            if (c.saturation() > 150 && c.value() > 150) ++n;
        }
    return n;
}

}  // namespace

TEST_F(ResviewServicesTest, TabChangeTakesTheLeftPagesResultsOffTheBoard) {
    QList<meas_index_struc*> results;
    selectNodeWithResults(results);
    EBoardView* viewer = rv->boardViewer();
    // Puts both kinds of display on the board, all results of the node and one current result,
    // because a tab change has to remove both.
    rv->form().actionShow_All->trigger();
    rv->form().actionNext->trigger();
    ASSERT_GT(markerPixels(viewer), 0);
    ASSERT_FALSE(viewer->shownMeasurements().isEmpty());

    QTabWidget* tabs = dashboard->tabWidget();
    tabs->setCurrentIndex(tabs->currentIndex() == 1 ? 2 : 1);
    meas_index_struc m{};
    EXPECT_FALSE(viewer->currentMeasurement(&m));
    EXPECT_TRUE(viewer->shownMeasurements().isEmpty());
    EXPECT_EQ(markerPixels(viewer), 0);
}

TEST_F(ResviewServicesTest, ViewModeRoundTripKeepsTheSelectedNodesActionsAndBoard) {
    QList<meas_index_struc*> results;
    selectNodeWithResults(results);
    EBoardView* viewer = rv->boardViewer();
    const int drawn = markerPixels(viewer);
    ASSERT_GT(drawn, 0);
    // Ends in the normal view, so that the markers can be compared with those drawn before the
    // round trip.
    for (const int mode : {jov::kReducedView, jov::kNormalView, jov::kResultsOnlyView, jov::kNormalView}) {
        SCOPED_TRACE(mode);
        rv->setViewMode(mode);
        for (QAction* a : {rv->form().actionFirst, rv->form().actionNext, rv->form().actionPrev, rv->form().actionLast,
                           rv->form().actionShow_All})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(markerPixels(viewer), drawn);
    // No result was current before the round trip, so the first step must land on the node's first
    // result. Any other result would mean that a view change had stepped by itself.
    rv->form().actionNext->trigger();
    EXPECT_TRUE(*dashboard->currentMeasData() == *results.first());
}

TEST_F(ResviewServicesTest, LayerViewShowsOneResultAndTheLockKeepsItThere) {
    QList<meas_index_struc*> results;
    const QPersistentModelIndex node = selectNodeWithResults(results);
    EBoardView* viewer = rv->boardViewer();
    ASSERT_TRUE(viewer->isDistributionMode());
    auto* showLayer = rv->findChild<QAction*>(QStringLiteral("actionShow_Layer"));
    auto* lock = rv->findChild<QAction*>(QStringLiteral("actionLock"));
    ASSERT_TRUE(showLayer && lock);

    // The user's switch to the layer view shows the node's first result there.
    showLayer->trigger();
    meas_index_struc m{};
    EXPECT_FALSE(viewer->isDistributionMode());
    ASSERT_TRUE(viewer->currentMeasurement(&m));
    EXPECT_TRUE(m == *results.first());
    ASSERT_NE(dashboard->currentMeasData(), nullptr);
    EXPECT_TRUE(*dashboard->currentMeasData() == *results.first());
    EXPECT_GT(markerPixels(viewer), 0);
    // With a result current, the switch shows that one again.
    rv->form().actionNext->trigger();
    rv->findChild<QAction*>(QStringLiteral("actionShow_Distribution"))->trigger();
    showLayer->trigger();
    ASSERT_TRUE(viewer->currentMeasurement(&m));
    EXPECT_TRUE(m == *results.at(1));

    // Locked in the layer view, another node selected shows its first result once the page is done.
    lock->trigger();
    ResultViewer* page = dashboard->currentResultViewer();
    QModelIndex other;
    for (int row = 0; row < page->proxy()->rowCount() && !other.isValid(); ++row) {
        const QModelIndex top = page->proxy()->index(row, 0);
        // Looks for a top-level node that is neither the selected one nor its parent and that has
        // children, so that selecting it is a real change to other results.
        if (top != node && top != node.parent() && page->proxy()->hasChildren(top)) other = top;
    }
    ASSERT_TRUE(other.isValid());
    page->treeView()->setCurrentIndex(other);
    page->selectIndex(other);
    QList<meas_index_struc*> otherResults;
    page->proxy()->collectMeasInfos(other, otherResults);
    ASSERT_FALSE(otherResults.isEmpty());
    // The locked layer view shows the new node's first result later, from the event loop, so the
    // check needs the events to run first.
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer->isDistributionMode());
    ASSERT_TRUE(viewer->currentMeasurement(&m));
    EXPECT_TRUE(m == *otherResults.first());
}

TEST_F(ResviewServicesTest, ResultsDockAreaSetsTheTabPosition) {
    const struct {
        Qt::DockWidgetArea area;
        QTabWidget::TabPosition tabs;
    } cases[] = {{Qt::TopDockWidgetArea, QTabWidget::North},
                 {Qt::LeftDockWidgetArea, QTabWidget::West},
                 {Qt::BottomDockWidgetArea, QTabWidget::South},
                 {Qt::RightDockWidgetArea, QTabWidget::East}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        // Moving the dock is all the test does; the tabs must follow to the same side, so a dock
        // on the left has its tabs on the west.
        rv->addDockWidget(c.area, rv->form().resultsDockWidget);
        EXPECT_EQ(dashboard->tabWidget()->tabPosition(), c.tabs);
        EXPECT_EQ(rv->resultsDockArea(), c.area);
    }
}

// ---- Layers ----

TEST_F(ResviewServicesTest, LayerListTogglesTheLayerOnTheBoard) {
    EBoardView* viewer = rv->boardViewer();
    const host::Layer* layer = nullptr;
    for (const host::Layer& l : step->layers)
        if (!l.features.isEmpty() && !viewer->isLayerDisplayed(l.id)) {
            layer = &l;
            break;
        }
    ASSERT_NE(layer, nullptr);
    QTableWidget* layers = rv->form().layerStackupWidget->table();
    const QList<QTableWidgetItem*> named = layers->findItems(layer->name, Qt::MatchExactly);
    ASSERT_EQ(named.size(), 1);
    const QPoint at = layers->visualItemRect(named.first()).center();
    // Fixes the zoom for the pictures that follow. They are compared whole, so a change of view
    // between them would look like a change of layer.
    viewer->zoomHome();
    const QImage before = viewer->grab().toImage();

    // The click goes to the table's viewport because the item's rectangle is given in viewport
    // coordinates.
    QTest::mouseClick(layers->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(viewer->isLayerDisplayed(layer->id));
    EXPECT_NE(viewer->grab().toImage(), before);
    QTest::mouseClick(layers->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(viewer->isLayerDisplayed(layer->id));
    EXPECT_EQ(viewer->grab().toImage(), before);

    // The affected state follows its column's signal; a failure is shown, not thrown.
    emit rv->form().layerStackupWidget->affectedLayerToggled(layer->id);
    bool affected = false;
    viewer->getAffectedLayerState(layer->id, affected);
    EXPECT_TRUE(affected);
    // No layer has this id. The failure happens inside a slot, where an exception has no caller to
    // catch it, so it has to end in the log.
    emit rv->form().layerStackupWidget->affectedLayerToggled(-5);
    EXPECT_FALSE(host::testing::logLines().empty());
}

// ---- A result picked on the board ----

TEST_F(ResviewServicesTest, PickedMarkerBecomesThePagesCurrentResult) {
    QList<meas_index_struc*> results;
    selectNodeWithResults(results);
    EBoardView* viewer = rv->boardViewer();
    viewer->zoomHome();
    rv->form().actionSelect->trigger();
    // A result whose marker stands apart from the others of the node.
    int pick = -1;
    // Searches from the last result down to position 1 and leaves out position 0, because the step
    // back at the end needs a result before the picked one.
    for (int i = results.size() - 1; i >= 1 && pick < 0; --i) {
        const QPointF at = viewer->boardToWidget(hostMeasOf(*results[i]).location);
        // A marker qualifies when it lies inside the widget and at least 12 pixels from every
        // other marker of the node. With a closer neighbour the click could pick either of them.
        bool apart = QRectF(viewer->rect()).contains(at);
        for (int j = 0; j < results.size() && apart; ++j)
            if (j != i && QLineF(at, viewer->boardToWidget(hostMeasOf(*results[j]).location)).length() < 12)
                apart = false;
        if (apart) pick = i;
    }
    ASSERT_GE(pick, 1);
    const QPoint at = viewer->boardToWidget(hostMeasOf(*results[pick]).location).toPoint();
    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, at);

    ASSERT_NE(dashboard->currentMeasData(), nullptr);
    EXPECT_TRUE(*dashboard->currentMeasData() == *results[pick]);
    meas_index_struc m{};
    ASSERT_TRUE(viewer->currentMeasurement(&m));
    EXPECT_TRUE(m == *results[pick]);
    // Stepping goes on from the picked result.
    rv->form().actionPrev->trigger();
    EXPECT_TRUE(*dashboard->currentMeasData() == *results[pick - 1]);
}

// ---- Set-up failures ----

TEST_F(ResviewServicesTest, FailingLayerWidthReadAtSetUpReleasesTheLayerRecords) {
    jov__proxy_close_jov(jovNum, 0, nullptr);
    destroyLater();
    host::testing::setWindowsOff(false);
    // The position of the stack-up's width read among the open's configuration reads.
    host::testing::clearJournal();
    int n = -2;
    ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
    int nth = 0;
    for (const host::Call& call : host::world().journal)
        if (call.name == "gen__cfg_get") {
            // Counts the configuration reads up to and including the wanted one, so if the layer
            // name length is the third read, nth is 3. This assumes that the second open below
            // makes its reads in the same order as this one.
            ++nth;
            if (call.args.find("kos_matrix_layer_name_length") != std::string::npos) break;
        }
    ASSERT_GT(nth, 0);
    jov__proxy_close_jov(n, 0, nullptr);
    destroyLater();

    host::testing::clearJournal();
    host::testing::failCall("gen__cfg_get", nth, 42);
    n = -2;
    EXPECT_NE(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
    destroyLater();
    // The failed open must give its slot back. One that still held a window would stand for a
    // window that never finished opening.
    for (const JovInstance& slot : jov_instances) EXPECT_EQ(slot.rv, nullptr);
    // A layer record left behind would still share its layer's name.
    for (host::Layer& l : step->layers) EXPECT_TRUE(l.name.isDetached()) << l.name.toStdString();
}

}  // namespace

namespace {

// The window's Toggle feature classification acts on the current page's category node: its
// features are shown by classification, and the second toggle shows them as before.
TEST_F(ResviewServicesTest, ToggleFeatureClassificationReachesTheCurrentPage) {
    QTabWidget* tabs = dashboard->tabWidget();
    tabs->setCurrentIndex(1);
    ResultViewer* page = dashboard->currentResultViewer();
    ASSERT_NE(page, nullptr);
    ResViewSortFilterProxyModel* proxy = page->proxy();
    ASSERT_NE(proxy, nullptr);
    // Kept as a persistent index because the toggle rebuilds what lies under the node, and a plain
    // index may not be used after the model has changed.
    QPersistentModelIndex category;
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty() && !category.isValid()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < proxy->rowCount(parent) && !category.isValid(); ++row) {
            const QModelIndex node = proxy->index(row, 0, parent);
            // The walk goes level by level and stops at the first node that can be toggled; nodes
            // that cannot are queued so that their children are looked at later.
            if (proxy->canToggleClassification(node))
                category = node;
            else
                pending << node;
        }
    }
    ASSERT_TRUE(category.isValid());
    page->treeView()->setCurrentIndex(category);
    page->selectIndex(category);
    QAction* toggle = rv->form().actionToggle_feature_classification;
    ASSERT_TRUE(toggle->isEnabled());
    // Reads the texts of the node's direct children anew on each call, through the proxy, since
    // the rows can be different ones after a toggle.
    const auto childTexts = [&] {
        QStringList texts;
        for (int row = 0; row < proxy->rowCount(category); ++row)
            texts << proxy->index(row, 0, category).data().toString();
        return texts;
    };
    const QStringList before = childTexts();
    ASSERT_FALSE(before.isEmpty());
    toggle->trigger();
    ASSERT_TRUE(category.isValid());
    const QStringList toggled = childTexts();
    EXPECT_NE(toggled, before);
    // The toggle acts on the page's current node, so the category is made current again before it
    // is toggled back.
    page->treeView()->setCurrentIndex(category);
    toggle->trigger();
    EXPECT_EQ(childTexts(), before);
}

}  // namespace
