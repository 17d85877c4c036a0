// The result window through the exports: open, show, hide, close, the registry, settings per
// view mode and the report-entity callbacks.
#include "window_fixture.h"

#include "RepTree.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "hostbridge/jov_dm.h"
#include "window/jov_resview.h"
#include "world/HostInstall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QResource>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Answers the next message box that opens with the given button.
void answerNextBox(QMessageBox::StandardButton button) {
    // The zero-delay timer only queues the click: it fires once an event loop runs, which is the
    // nested loop of the box itself. So this has to be called before the blocking call that opens
    // the box. It is a single shot, and if no message box is the active modal widget when it
    // fires, nothing is answered. The box must offer the given button, since button() returns null
    // for one it lacks.
    QTimer::singleShot(0, [button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(button)->click();
    });
}

// Answers every message box that opens while it lives, and counts them.
class BoxAnswerer {
public:
    // Polls for a modal message box instead of waiting for a signal. Timer events are delivered
    // inside a box's own nested event loop, so the test's blocked call is released from within. A
    // box without an Ok button is rejected, so a question of another kind cannot hold the test up
    // either.
    BoxAnswerer() {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++answered;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        mTimer.start(5);
    }
    int answered = 0;

private:
    // Being a member, the timer is destroyed with the object, which drops the connection whose
    // lambda captured `this`.
    QTimer mTimer;
};

// Counts live Resview objects among the top-level widgets, shown or hidden. A window handed to the
// host for destruction may still exist until the deferred deletions have run, so tests call
// destroyLater() before they expect 0.
int windowCount() {
    const QWidgetList all = QApplication::topLevelWidgets();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](QWidget* w) { return qobject_cast<Resview*>(w); }));
}

// The condition of an INTERNAL line "(condition) at <file> <line>".
std::string checkText(const std::string& line) {
    // Searches from the end, so a ") at " inside the condition does not cut it short. For "(valid
    // == true) at f.cpp 12" the match is at 14, and substr(1, 13) gives "valid == true". One outer
    // pair of parentheses goes and inner ones stay. A line without the marker comes back whole.
    const size_t at = line.rfind(") at ");
    return at == std::string::npos || line.empty() ? line : line.substr(1, at - 1);
}

// Whether `wanted` appears in `calls` in this order (other calls between are allowed).
bool inOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
    // Each search resumes one past the previous match, so a name wanted twice needs two calls.
    // With calls {a, b, a}, wanted {a, a} holds and {b, b} does not. Taking the earliest match is
    // enough, as it leaves the longest rest for the names that follow. An empty `wanted` holds for
    // every journal.
    auto it = calls.begin();
    for (const std::string& name : wanted) {
        it = std::find(it, calls.end(), name);
        if (it == calls.end()) return false;
        ++it;
    }
    return true;
}

// Shared set-up for the tests of the exports: one step with an editor, and an open() whose result
// comes in two parts, the slot number it returns and the export's status in `status`.
class ResviewTest : public WindowTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because it provides the step whose id is read next.
        WindowTest::SetUp();
        stpid = step->id;
        // Drops the calls made by the set-up, so the counts and orders a test checks come from its
        // own actions.
        host::testing::clearJournal();
    }

    // Starts from -2, which differs from the -1 the export hands back when there is no window, so
    // an export that never wrote the number is noticed. Both parts need checking: a refusal the
    // user has been told about gives -1 with status 0, while a failure gives -1 with an error
    // status.
    int open(unsigned char quiet = 0) {
        int n = -2;
        status = jov__proxy_open_jov(stpid, &n, 0, 0, quiet, "");
        return n;
    }
    // Indexes the registry directly, so `n` must be a slot number. The -1 of an open without a
    // window must not be passed here.
    Resview* window(int n) const { return jov_instances[n].rv; }
    // The editor number belonging to the step. at() throws if the step has no editor, which ends
    // the test instead of comparing against a made-up number.
    int kos() const { return host::world().bridge.stepEditors.at(stpid); }

    int stpid = -1;
    int status = -1;
};

TEST_F(ResviewTest, OpenPreparesTheEditorBuildsTheWindowAndHandsBackTheEditorState) {
    const int n = open();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(n, 0);
    Resview* rv = window(n);
    ASSERT_NE(rv, nullptr);
    EXPECT_EQ(jov_instances[0].stpid, stpid);
    EXPECT_TRUE(rv->isOpen());
    EXPECT_TRUE(rv->isVisible());
    EXPECT_GE(rv->viewerPage(), 0);
    // The order matters more than the exact set of calls. The editor is shown and its draw area
    // granted before EBoardView is made, the window is announced to the host only after its
    // construction, and the viewer page and popups follow between that and the editor's final
    // zoom. Several failure tests below choose their failing call by its place in this list.
    EXPECT_TRUE(inOrder(host::testing::callNames(), {"vwr__proxy_stpid2vwr_num",
                                                     "kos__data_stpid2kos_num",
                                                     "kos__gpage_show_stp",
                                                     "kos__gdisp_try_get_main_da_access",
                                                     "kos__data_get_units",
                                                     "kos__chk_create_predefined",
                                                     "tav__jov_get_chklists",
                                                     "EBoardView",
                                                     "getLayers",
                                                     "setMouseState",
                                                     "setFeatureEnabled",
                                                     "getEDASyncMode",
                                                     "wfl__proxy_add_remove_mainwindow",
                                                     "kos__ffilter_set_notify_selected_component",
                                                     "begin",
                                                     "end",
                                                     "createViewerPageNum",
                                                     "createFeatureInfoPopup",
                                                     "createPanXYPopup",
                                                     "zoomByProfile",
                                                     "kos__cres_reset_adaptive_zoom_session",
                                                     "kos__data_is_opaque_mode",
                                                     "kos__comm_name_exec_params",
                                                     "kos__bviewi_init_zoom"}));
    EXPECT_EQ(host::world().windows.scriptEnv, -1);  // set on activation, not at open
    ASSERT_EQ(host::world().windows.mainWindows.size(), 1u);
    EXPECT_EQ(host::world().windows.mainWindows[0], rv);
    // The dock tool bars were built: the results dock holds an inner main window.
    EXPECT_NE(rv->form().resultsDockWidget->findChild<QMainWindow*>(), nullptr);

    // A second open shows and raises the same window.
    EXPECT_EQ(open(), n);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(ResviewTest, OpenWithoutWindowsOrDrawAreaBuildsNothing) {
    // With windows switched off the open succeeds without a window, and it makes the step's editor
    // the script environment at once, since there will be no window activation to do it later.
    host::testing::setWindowsOff(true);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host::world().windows.scriptEnv, kos());

    host::testing::setWindowsOff(false);
    // The refusal text is passed on as a page message. As the user has been told, the status stays
    // 0 and only the slot number of -1 shows that nothing was opened.
    host::world().windows.drawAreaRefusal = "The editor is busy";
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(host::world().windows.pageMessages.size(), 1u);
    EXPECT_EQ(host::world().windows.pageMessages[0].text, "The editor is busy");
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, FullRegistryBuildsNoWindow) {
    // Occupies each slot with a step id from 100000 upwards, so that none matches the tested step;
    // a match would be taken as that step's own window.
    for (int i = 0; i < kJovInstanceCount; ++i) jov_instances[i].stpid = 100000 + i;
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 820001);
    // No board view was made, so the lack of a free slot is noticed before construction starts and
    // there is nothing to tear down.
    EXPECT_EQ(host::testing::callCount("EBoardView"), 0);
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, FailedConstructionReleasesEverythingAndLeavesTheSlotFree) {
    // This call comes in the middle of construction: after EBoardView, but before the main window
    // is announced and the selection notice registered. That is why neither of those two may have
    // left a trace afterwards.
    host::testing::failCall("getEDASyncMode", 1, 4711);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 4711);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(jov_instances[0].stpid, -1);
    EXPECT_EQ(host::testing::callCount("wfl__proxy_add_remove_mainwindow"), 0);
    EXPECT_EQ(host::world().windows.selectedComponentCb, nullptr);
    // The step opens normally afterwards.
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(ResviewTest, HostFailureBeforeTheWindowTakesItsSlotDestroysIt) {
    // The window is built; the selection notice's registration fails before the slot is filled.
    host::testing::failCall("kos__ffilter_set_notify_selected_component", 1, 4711);
    // The main window has already been announced to the host at this point, so the failure path
    // has to withdraw it as well as destroy the widget. The empty mainWindows list below checks
    // the withdrawal.
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 4711);
    EXPECT_EQ(host::testing::callCount("gui__qt_destroy"), 1);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(host::world().windows.mainWindows.empty());
    EXPECT_EQ(jov_instances[0].stpid, -1);
    EXPECT_EQ(host::world().windows.selectedComponentCb, nullptr);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(ResviewTest, AViewerPageThatCannotBeMadeEndsTheOpenAndLeavesNothing) {
    // The window is shown with its docks when the viewer refuses the page: the open answers the
    // viewer's status, and the window goes without its docks' signals reaching it on the way.
    host::testing::failCall("createViewerPageNum", 1, 4711);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 4711);
    // The popups are created after the page in the opening order, so a count of 0 shows that the
    // open stopped right at the refused page.
    EXPECT_EQ(host::testing::callCount("createFeatureInfoPopup"), 0);
    EXPECT_EQ(host::testing::callCount("gui__qt_destroy"), 1);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(host::world().windows.mainWindows.empty());
    // Looks at the whole registry and not just slot 0, so a half-opened window left under another
    // number would also be found.
    for (const JovInstance& slot : jov_instances) EXPECT_EQ(slot.stpid, -1);
    EXPECT_EQ(host::world().windows.selectedComponentCb, nullptr);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(ResviewTest, AWindowTornDownWhileShownRunsNoSlotOfItsOwnOnTheWay) {
    // As a failed open tears a half-built window down: shown, its docks still connected. Their
    // visibility signals come from QWidget's destructor, when the window is no Resview any more
    // (the sanitizers stop the test when one reaches a slot).
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    // The dock is shown and raised so that it is really visible when the window dies. A dock that
    // was already hidden would have no visibility change to report, and the test would prove
    // nothing.
    auto* dock = rv->findChild<QDockWidget*>(QStringLiteral("assemblyMergeDockWidget"));
    ASSERT_NE(dock, nullptr);
    dock->show();
    dock->raise();
    ASSERT_TRUE(dock->isVisible());
    // Empties the slot by hand before the delete, because this test bypasses the close that would
    // normally do it. Otherwise the registry would keep a pointer to a destroyed window.
    jov_instances[n] = JovInstance{n, -1, nullptr, false};
    // A plain delete runs the destructors here and now, with the window still shown and without
    // the host's close going first.
    delete rv;
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, SecondInitWhileAWindowIsOpenIsRefusedAndForgetsNothing) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    // The same callbacks serve the refused and the accepted init, so the open window is the only
    // difference between the two answers: 820001 while it exists, 0 once it is closed.
    const auto callbacks = host::testing::hostCallbacks();
    EXPECT_EQ(
        jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix, &table),
        820001);
    EXPECT_EQ(window(n), rv);
    // The step still finds its window, and its close destroys that one.
    EXPECT_EQ(open(), n);
    // Had the refused init cleared the registry, the step would no longer be found and a second
    // window would have been built, giving 2 here.
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(
        jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix, &table),
        0);
}

// A host that goes on after a failed init (a refused registration, no table or an empty one):
// every export answers an error with a log line naming it, and nothing is built or written.
TEST_F(ResviewTest, ExportsAfterAFailedInitAnswerAnErrorAndBuildNothing) {
    const std::vector<std::string> registrations = {
        "tav__data_set_jvp_free_cb",   "tav__data_set_jvp_val_cb",     "tav__data_set_jvp_create_cb",
        "ruv__vennor_set_jvp_read_cb", "ruv__vennor_set_jvp_write_cb", "kos__gpage_set_open_jov_cb",
        "kos__gpage_set_close_jov_cb", "kos__data_set_close_jov_cb",   "kos__gdisp_set_jov_enable_redo_undo_cb",
    };
    // A table that exists but holds no functions. It is a different case from a null table
    // pointer, and init has to refuse both.
    const Dfm2Proxy empty{};
    struct Case {
        std::string refused;  // the registration the host refuses, "" for none
        const Dfm2Proxy* table;
    };
    // Nine refused registrations plus the two bad tables make 11 cases. Each is run against the 12
    // exports below, so 132 calls are checked.
    std::vector<Case> cases;
    cases.reserve(registrations.size() + 2);
    for (const std::string& name : registrations) cases.push_back({name, &table});
    cases.push_back({"", nullptr});
    cases.push_back({"", &empty});

    // The target lies in a directory that exists and can be written, so a missing batch.xml means
    // the export wrote nothing and not that the path was bad.
    QTemporaryDir dir;
    // Named so that its bytes outlive the loop: the lambda below hands out constData(), which is
    // valid only as long as this array is.
    const QByteArray target = dir.filePath("batch.xml").toLocal8Bit();
    const auto callbacks = host::testing::hostCallbacks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.empty() ? (c.table ? "an empty table" : "no table") : c.refused);
        // The failure is set anew for each case and meant for the init that follows. The two table
        // cases set none, since their table alone makes init fail.
        if (!c.refused.empty()) host::testing::failCall(c.refused, 1, 4711);
        ASSERT_NE(jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix,
                                  c.table),
                  0);
        host::testing::clearLog();

        int n = -2;
        RepModel* report = nullptr;
        bool answer = false;
        // Pairs each call with the export's name, which is also the start of the log line it has
        // to write. The lambdas capture by reference, so the outputs can be checked once after the
        // whole row of calls: `n` must still be -2 and `report` still null.
        const std::vector<std::pair<std::string, std::function<int()>>> exports = {
            {"jov__proxy_open_jov", [&] { return jov__proxy_open_jov(stpid, &n, 0, 0, 0, ""); }},
            {"jov__proxy_open_jov_chked", [&] { return jov__proxy_open_jov_chked(stpid, &n, "", 0, 0); }},
            {"jov__proxy_stpid2jov_num", [&] { return jov__proxy_stpid2jov_num(stpid, &n); }},
            {"jov__proxy_show_jov", [&] { return jov__proxy_show_jov(stpid); }},
            {"jov__proxy_close_jov", [&] { return jov__proxy_close_jov(0, 0, nullptr); }},
            {"jov__proxy_close_jov_from_kos", [&] { return jov__proxy_close_jov_from_kos(stpid); }},
            {"jov__proxy_jvp_create", [&] { return jov__proxy_jvp_create(stpid, "jov_report", &report); }},
            {"jov__proxy_generate_jov_report", [&] { return jov__proxy_generate_jov_report(0, "", ""); }},
            {"jov__proxy_generate_noniteractive_report",
             [&] { return jov__proxy_generate_noniteractive_report(stpid, 0, target.constData(), "d", "u", 1, 1, 1); }},
            {"jov__proxy_is_supplier_downloaded", [&] { return jov__proxy_is_supplier_downloaded("s", &answer); }},
            {"jov__proxy_check_for_update", [&] { return jov__proxy_check_for_update(nullptr, "s", &answer); }},
            {"jov__proxy_open_erf_viewer", [&] { return jov__proxy_open_erf_viewer(1, 0, "m"); }},
        };
        for (const auto& [name, call] : exports) {
            SCOPED_TRACE(name);
            host::testing::clearLog();
            EXPECT_EQ(call(), 820001);
            const std::vector<std::string> errors = host::testing::logLines("ERROR");
            ASSERT_EQ(errors.size(), 1u);
            // rfind with position 0 can match only at the start of the line, so this tests a
            // prefix: the name has to open the line, not merely appear in it.
            EXPECT_EQ(errors[0].rfind(name + " refused: the module is not initialised", 0), 0u) << errors[0];
        }
        EXPECT_EQ(n, -2);
        EXPECT_EQ(report, nullptr);
        EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(target)));
        destroyLater();
        EXPECT_EQ(windowCount(), 0);
        // The ERF viewer is a dialog and no Resview, so windowCount() would miss it. It is looked
        // for by its object name instead.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "ERFViewerDialog");
        for (const JovInstance& slot : jov_instances) EXPECT_EQ(slot.stpid, -1);
    }

    // A later init that succeeds opens the way again.
    ASSERT_EQ(
        jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix, &table),
        0);
    // This `n` is separate from the one in the loop. The open and close show that no failed init
    // left a state behind that blocks later use.
    const int n = open();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
}

TEST_F(ResviewTest, SetUpThatFailsEndsTheOpenWithoutAWindow) {
    // No level holds the assessment-area file: the dashboard's set-up fails and the window closes.
    for (const int level : {1, 2, 8}) host::world().productFolders.erase(level);

    // Has to live before the open starts: the error box blocks inside open(), and without
    // something to answer it the call would not return.
    BoxAnswerer boxes;  // the reason's error box
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 828001);
    EXPECT_EQ(jov_instances[0].stpid, -1);
    // The window was destroyed; nothing was sent to the editor after it.
    const std::vector<std::string> calls = host::testing::callNames();
    EXPECT_EQ(host::testing::callCount("kos__bviewi_init_zoom"), 0);
    EXPECT_EQ(host::testing::callCount("kos__data_is_opaque_mode"), 0);
    // Finds the destruction in the journal and checks that no kos__ call follows it. The prefix
    // test covers the whole family of editor calls, including ones not named in the two counts
    // above.
    const auto destroyed = std::find(calls.begin(), calls.end(), "gui__qt_destroy");
    ASSERT_NE(destroyed, calls.end());
    for (auto it = destroyed + 1; it != calls.end(); ++it) EXPECT_NE(it->rfind("kos__", 0), 0u) << *it;
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, LoadThatFailsClosesTheWindowItselfAndEndsTheOpen) {
    // The first result read fails: the dashboard answers a failed load and the window closes
    // itself through the host before the open would go on to the editor.
    host::testing::failCall("getMeasInfo", 1, 4711);
    BoxAnswerer boxes;  // the failure's error box

    EXPECT_EQ(open(), -1);
    EXPECT_EQ(jov_instances[0].stpid, -1);
    const std::vector<std::string> calls = host::testing::callNames();
    // The zoom call ends the opening order, so its absence shows that the open noticed the window
    // had closed itself and did not continue with it.
    EXPECT_EQ(host::testing::callCount("kos__bviewi_init_zoom"), 0);
    const auto destroyed = std::find(calls.begin(), calls.end(), "gui__qt_destroy");
    ASSERT_NE(destroyed, calls.end());
    for (auto it = destroyed + 1; it != calls.end(); ++it) EXPECT_NE(it->rfind("kos__", 0), 0u) << *it;
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    // The step opens normally afterwards.
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(ResviewTest, QuietOpenThenShowSetsTheViewUp) {
    const int n = open(1);
    ASSERT_EQ(status, 0);
    // A quiet open takes a slot and builds the window but puts off everything that needs it on
    // screen: the viewer page, the inner main window of the results dock and the editor's zoom.
    // The checks that follow pin down this halfway state.
    Resview* rv = window(n);
    EXPECT_FALSE(rv->isVisible());
    EXPECT_EQ(rv->viewerPage(), -1);
    EXPECT_EQ(rv->form().resultsDockWidget->findChild<QMainWindow*>(), nullptr);
    EXPECT_EQ(host::testing::callCount("kos__bviewi_init_zoom"), 0);
    rv->closeForStep(true);  // nothing of an unshown layout is saved
    EXPECT_FALSE(QSettings(user.filePath("jovSettings.ini"), QSettings::IniFormat).contains("geometry.normal"));

    // The first show does what the quiet open left out. It also works after the closeForStep(true)
    // above, so that call leaves the window usable.
    EXPECT_EQ(jov__proxy_show_jov(stpid), 0);
    EXPECT_TRUE(rv->isVisible());
    EXPECT_TRUE(rv->isOpen());
    EXPECT_GE(rv->viewerPage(), 0);
    EXPECT_NE(rv->form().resultsDockWidget->findChild<QMainWindow*>(), nullptr);
    EXPECT_TRUE(QFile::exists(user.filePath("jovSettings.ini")));

    EXPECT_EQ(jov__proxy_hide_jov(stpid), 0);
    EXPECT_FALSE(rv->isVisible());
    EXPECT_EQ(jov__proxy_show_jov(stpid), 0);
    EXPECT_TRUE(rv->isVisible());
    // Counted over the quiet open, two shows and a hide: the page belongs to the first show, and
    // showing the window again reuses it.
    EXPECT_EQ(host::testing::callCount("createViewerPageNum"), 1);
}

TEST_F(ResviewTest, ShowHideAndCanCloseRefuseStepsWithoutWindows) {
    EXPECT_EQ(jov__proxy_show_jov(stpid), 820001);
    EXPECT_EQ(jov__proxy_hide_jov(stpid), 820001);
    // A recognisable start value. The refused query must leave the caller's variable alone, so it
    // still reads 7 afterwards.
    int canClose = 7;
    EXPECT_EQ(jov__proxy_can_close_jov(3, &canClose), 820001);
    EXPECT_EQ(canClose, 7);
    // These two are no errors: a reload for slot -1 and a close of an empty slot both answer 0. A
    // close may thus be repeated, whereas show, hide and the close query above need a window.
    EXPECT_EQ(jov__proxy_jov_reload_checklists(-1, nullptr), 0);
    EXPECT_EQ(jov__proxy_close_jov(3, 0, nullptr), 0);
    // Five calls were made and three refused, yet there are exactly two INTERNAL lines, and the
    // last log entry is a quiet one.
    ASSERT_EQ(host::testing::logLines("INTERNAL").size(), 2u);
    EXPECT_TRUE(host::world().log.back().quiet);
}

TEST_F(ResviewTest, CloseReturnsTheEditorAndDestroysTheWindow) {
    const int n = open();
    ASSERT_EQ(status, 0);
    // The exports accept 0 and 1 as the second argument in these tests; 2 is refused. The refusal
    // comes before any teardown, so the window is still in its slot.
    EXPECT_EQ(jov__proxy_close_jov(n, 2, nullptr), 820001);
    EXPECT_NE(window(n), nullptr);

    // The open already made some of the calls listed below, so the journal is emptied to let only
    // the close satisfy the order.
    host::testing::clearJournal();
    EXPECT_EQ(jov__proxy_close_jov(n, 1, nullptr), 0);
    EXPECT_EQ(jov_instances[n].stpid, -1);
    // The selection notice goes first, then the editor is put back step by step and shown, and the
    // window is destroyed last.
    EXPECT_TRUE(inOrder(host::testing::callNames(),
                        {"kos__ffilter_set_notify_selected_component", "kos__data_stpid2kos_num",
                         "kos__gdi_mouse_state", "kos__gdisp_set_ov_display_mode", "kos__gdisp_set_ov_draw_area_filter",
                         "kos__bviewi_undisplay_ref_lyrs", "kos__bviewi_reset_curr_rlmid", "kos__gdisp_set_hidden_mode",
                         "kos__gpage_show", "kos__gdisp_refresh_all", "kos__gdisp_zoom_home", "gui__qt_destroy"}));
    EXPECT_EQ(host::testing::callCount("kos__comm_name_exec_params"), 0);  // not opaque at open
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(host::world().windows.mainWindows.empty());

    // Reopen: the freed slot is taken again.
    EXPECT_EQ(open(), n);
}

TEST_F(ResviewTest, CloseWhoseHostCallsFailStillDestroysTheWindow) {
    // Marks editor 101 as opaque before the open, so the close has that state to deal with too.
    host::world().windows.opaqueEditors.insert(101);
    const int n = open();
    ASSERT_EQ(status, 0);
    host::testing::failCall("kos__gdi_mouse_state", 1, 555);
    // The close reports the failing call's status but does not stop there: the slot is freed, the
    // editor still gets its page-close command and the window is destroyed. Stopping at 555 would
    // leave a window that no slot leads to.
    EXPECT_EQ(jov__proxy_close_jov(n, 0, nullptr), 555);
    EXPECT_EQ(jov_instances[n].stpid, -1);
    EXPECT_EQ(host::testing::lastArgs("kos__comm_name_exec"), "101, \"editor_page_close\"");
    EXPECT_EQ(host::testing::callCount("gui__qt_destroy"), 1);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, SelectionNoticeStaysWhileAnotherWindowIsOpen) {
    // A foreign step id in slot 7 is enough to make the registry count as still in use; no real
    // window is needed. The selection notice is one callback shared by all windows, so it may be
    // withdrawn only by the close that empties the registry.
    jov_instances[7].stpid = 99999;  // another step's window
    const int n = open();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    EXPECT_NE(host::world().windows.selectedComponentCb, nullptr);
    // With the made-up entry gone, the next close is the last one, and this time the callback has
    // to be null afterwards.
    jov_instances[7].stpid = -1;

    EXPECT_EQ(open(), n);
    EXPECT_EQ(jov__proxy_close_jov_from_kos(stpid), 0);
    EXPECT_EQ(host::world().windows.selectedComponentCb, nullptr);
    EXPECT_EQ(jov__proxy_close_jov_from_kos(stpid), 0);  // the second callback finds no window
}

TEST_F(ResviewTest, CloseQuestionAndRefusals) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    int canClose = -1;

    // Queued before the call, because the question blocks inside it. Each answer serves a single
    // box, so every question below gets its own.
    answerNextBox(QMessageBox::Cancel);
    EXPECT_EQ(jov__proxy_can_close_jov(n, &canClose), 0);
    EXPECT_EQ(canClose, 0);
    answerNextBox(QMessageBox::Ok);
    EXPECT_EQ(jov__proxy_can_close_jov(n, &canClose), 0);
    EXPECT_EQ(canClose, 1);

    // The host's constraint windows refuse: no question at all.
    host::testing::failCall("closeService", 0, 3);
    // No answer is queued here, so a question opening in spite of the refusal would block the
    // test. The closeService failure stays in force until the failures are cleared on the next
    // line, which the closes below depend on.
    EXPECT_FALSE(rv->closeWindow("Close?"));
    host::world().failures.clear();

    // The close button: Cancel keeps the window, Ok hands it to the host's close.
    answerNextBox(QMessageBox::Cancel);
    // Sent straight to the window, so the event's own state can be read afterwards. Ignoring it is
    // what tells Qt to keep the window.
    QCloseEvent cancelled;
    QApplication::sendEvent(rv, &cancelled);
    EXPECT_FALSE(cancelled.isAccepted());
    EXPECT_TRUE(rv->isVisible());
    EXPECT_EQ(jov_instances[n].rv, rv);

    answerNextBox(QMessageBox::Ok);
    QCloseEvent confirmed;
    QApplication::sendEvent(rv, &confirmed);
    // The event is ignored even after Ok. The window is closed through the host, which hides it,
    // frees the slot and deletes it later, and Qt must not carry out a close of its own on top of
    // that.
    EXPECT_FALSE(confirmed.isAccepted());
    EXPECT_FALSE(rv->isVisible());
    EXPECT_EQ(jov_instances[n].stpid, -1);
    destroyLater();
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ResviewTest, SettingsAreKeptPerViewMode) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    // The two modes get different sizes, 900x600 for normal and 700x500 for results only, so that
    // a restored size shows which mode's entry it came from.
    rv->resize(900, 600);
    // Switching saves the layout under the mode being left and then applies the new one. Leaving 0
    // writes the "normal" entries, and leaving 2 further down writes "results_only".
    rv->setViewMode(2);
    EXPECT_TRUE(rv->form().bviewDockWidget->isHidden());
    EXPECT_TRUE(rv->form().boardViewerWidget->isHidden());
    rv->resize(700, 500);
    rv->setViewMode(1);
    EXPECT_FALSE(rv->form().bviewDockWidget->isHidden());

    QSettings file(user.filePath("jovSettings.ini"), QSettings::IniFormat);
    for (const char* mode : {"normal", "results_only"}) {
        EXPECT_TRUE(file.contains(QStringLiteral("geometry.%1").arg(mode))) << mode;
        EXPECT_TRUE(file.contains(QStringLiteral("jovState.%1").arg(mode))) << mode;
    }
    // Mode 1 is the current one and has not been left yet, so nothing is stored for it. This would
    // fail if the layout were saved under the mode being entered.
    EXPECT_FALSE(file.contains("geometry.reduced"));

    // Back to normal: its geometry comes back.
    rv->setViewMode(0);
    // The window went through 700x500 in between, so 900x600 can only come from the entry saved
    // when normal mode was left.
    EXPECT_EQ(rv->size(), QSize(900, 600));
    EXPECT_FALSE(rv->form().boardViewerWidget->isHidden());
}

TEST_F(ResviewTest, OpeningReadsTheSettingsFileOnce) {
    for (const bool fromEe : {true, false}) {  // with and without the view-mode menu
        SCOPED_TRACE(fromEe);
        // Set before the open, since the environment decides whether the view-mode menu is there,
        // and building it must not lead to a second read of the file.
        host::world().windows.runningFromEe = fromEe;
        host::testing::clearLog();
        const int n = open();
        ASSERT_EQ(status, 0);
        const std::vector<std::string> lines = host::testing::logLines("NONE");
        // A read of the settings leaves one such line in the log, so counting the lines counts the
        // reads. The log is cleared for each round to keep the counts apart.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("Settings from file") != std::string::npos; }),
                  1);
        // Without this close the second round would only raise the existing window and read no
        // settings at all.
        ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
        destroyLater();
    }
}

TEST_F(ResviewTest, DamagedOrHugeSettingsFilesAreNamedInAWarning) {
    const QString path = user.filePath("jovSettings.ini");
    const auto readAll = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Takes a QByteArray so that NUL bytes get through. The damaged file below passes its length
    // of 45 (10 for the section line, 30 for the key line, 5 for the last), because a plain
    // literal would end at the first NUL.
    const auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Keeps only warnings that contain the file's path, so unrelated ones do not disturb the
    // counts. It reads the whole log since the last clearLog(), which is why the count goes from 1
    // after the open to 2 after the close.
    const auto warnings = [&path] {
        std::vector<std::string> named;
        for (const std::string& line : host::testing::logLines("WARNING"))
            if (line.find(path.toStdString()) != std::string::npos) named.push_back(line);
        return named;
    };

    // Damaged: a warning before the window's save rewrites the file from what could be read.
    write(QByteArray("[General]\nresultDockWidgetArea.normal=1\nx=\0\0\n", 45));
    int n = open();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("NUL bytes"), std::string::npos) << warnings()[0];
    ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    EXPECT_EQ(warnings().size(), 2u) << "the save names it too";
    // The save at close replaced the damaged file: the NUL bytes are gone, while the readable key
    // is present in the new one.
    EXPECT_FALSE(readAll().contains('\0'));
    EXPECT_TRUE(readAll().contains("resultDockWidgetArea.normal="));

    // Too large: the defaults, and the file is never touched.
    host::testing::clearLog();
    // The padding alone is 5 * 1024 * 1024 = 5242880 bytes, well above the limit of 4194304 that
    // the warning names.
    write(QByteArray("[General]\npad=") + QByteArray(5 * 1024 * 1024, 'x') + "\n");
    const QByteArray huge = readAll();
    n = open();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("is larger than 4194304 bytes"), std::string::npos) << warnings()[0];
    ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    EXPECT_EQ(warnings().size(), 2u);
    // Compared byte for byte: the close gives its warning but must not overwrite a file whose
    // contents were never read.
    EXPECT_EQ(readAll(), huge);

    // A saved window state with a damaged count: the window opens without it, and says so.
    QFile::remove(path);
    n = open();
    ASSERT_EQ(status, 0);
    QByteArray state = window(n)->saveState(0);
    ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    // Finds the tool-bar part of Qt's saved state, which starts with the byte 0xfc and comes after
    // the docks, hence the search from the end. The explicit length of 4 keeps the three zero
    // bytes, the upper bytes of the number of lines.
    const int toolBars = state.lastIndexOf(QByteArray("\xfc\0\0\0", 4));
    ASSERT_GT(toolBars, 0);
    // From the marker, 1 byte for itself, 4 for the number of lines and 4 for the first line's
    // area make 9, the top byte of that line's count. The stream is big-endian, so the count
    // becomes 0x3f000000 = 1056964608. A restore that believed it would try to read that many tool
    // bars.
    state[toolBars + 9] = '\x3f';  // the first tool-bar line's count, now about 10^9
    // The temporary QSettings is destroyed at the end of this statement, which writes the file
    // before the next open reads it.
    QSettings(path, QSettings::IniFormat).setValue("jovState.normal", state);
    host::testing::clearLog();
    n = open();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("view mode normal are damaged"), std::string::npos) << warnings()[0];
}

TEST_F(ResviewTest, ReportEntityCallbacks) {
    // A second report entity for the same step, whose record the test owns and deletes at the end.
    // The world keeps the pointer, so changes made through `data` are seen by the callbacks.
    auto* data = new TavJvpData{nullptr, stpid};
    const int other = host::world().addEntity(TAV_ENT_TYPE_JVP, stpid, data);
    // An address that is compared but never dereferenced. Still finding it after the call shows
    // that create left the caller's pointer alone, which a null start value could not tell apart
    // from being reset.
    RepModel* report = reinterpret_cast<RepModel*>(0x1);
    EXPECT_EQ(jov__proxy_jvp_create(stpid, "jov_report", &report), 0);  // no window: untouched
    EXPECT_EQ(report, reinterpret_cast<RepModel*>(0x1));
    EXPECT_EQ(jov__proxy_jvp_write(other, "/nonexistent/x.xml"), 0);  // no model: nothing written

    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    // The open read the step's report entity: the host made it, the window holds its model.
    bool exists = false;
    int jvpid = -1;
    ASSERT_EQ(tav__data_exists(TAV_ENT_TYPE_JVP, "jov_report.xml", stpid, 0, &exists, &jvpid), 0);
    ASSERT_TRUE(exists);
    // The record is reached through the host's table, so the next checks compare the host's view
    // of the model with the window's: both must point to the same object.
    auto* record = static_cast<TavJvpData*>(tav_table[jvpid].data);
    ASSERT_NE(rv->report(), nullptr);
    EXPECT_EQ(record->report, rv->report());
    ASSERT_EQ(jov__proxy_jvp_create(stpid, "jov_report", &report), 0);
    EXPECT_EQ(report, rv->report());
    EXPECT_EQ(jov_proxy_jvp_validate(jvpid), 0);
    data->report = report;
    EXPECT_EQ(jov_proxy_jvp_validate(other), 820001);  // the model under another entity: not this window's
    // Taken back before the model is freed below, so the second record does not keep a pointer to
    // it.
    data->report = nullptr;

    QTemporaryDir dir;
    const QString path = dir.filePath("jov_report.xml");
    EXPECT_EQ(jov__proxy_jvp_write(jvpid, path.toLocal8Bit().constData()), 0);
    EXPECT_TRUE(QFile::exists(path));
    // A model that cannot be written is an error, unlike the missing model further up, which
    // answered 0 although its path was just as impossible.
    EXPECT_EQ(jov__proxy_jvp_write(jvpid, "/nonexistent/dir/x.xml"), 820001);
    EXPECT_EQ(jov__proxy_jvp_write(1, path.toLocal8Bit().constData()), 820001);  // not a report entity

    // Free: the window forgets the model, the entity is marked changed, a second free still marks.
    EXPECT_EQ(jov_proxy_jvp_free(jvpid), 0);
    EXPECT_EQ(record->report, nullptr);
    EXPECT_EQ(rv->report(), nullptr);
    // The first free already marked the entity. Clearing the set makes sure that the mark found
    // next comes from the second free, which had no model left to release.
    host::world().windows.changedEntities.clear();
    EXPECT_EQ(jov_proxy_jvp_free(jvpid), 0);
    EXPECT_EQ(host::world().windows.changedEntities.count(jvpid), 1u);

    host::testing::clearLog();
    EXPECT_EQ(jov__proxy_generate_jov_report(9, "", ""), 820001);
    const std::vector<std::string> errors = host::testing::logLines("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("To generate JOV report, JOV must be open first."), std::string::npos);
    delete data;
}

TEST_F(ResviewTest, ReportEntityCallbacksNameAnAbsentWindowInTheirCheck) {
    // A slot that holds the step but lost its window.
    jov_instances[4].stpid = stpid;
    jov_instances[4].rv = nullptr;
    RepModel* report = nullptr;
    // Here the slot is found but its window pointer is null, which is an error. In the previous
    // test no slot held the step, and the same call answered 0.
    EXPECT_EQ(jov__proxy_jvp_create(stpid, "jov_report", &report), 820001);
    EXPECT_EQ(jov__proxy_jvp_read(7, "x.xml", stpid), 820001);
    const auto lines = internalLines();
    ASSERT_EQ(lines.size(), 2u);
    // The check is written as a comparison with 1000 and not with null, so very small addresses
    // are refused too. The test pins the condition at the start of each line, leaving the file and
    // line number open.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("(((ullong)(rv) > 1000)) at ", 0), 0u) << line;
    EXPECT_EQ(report, nullptr);
}

TEST_F(ResviewTest, ReportEntityCallbacksRefuseWhatTheyCannotUse) {
    const int n = open();
    ASSERT_EQ(status, 0);
    // No place for the model: none is handed out, the window keeps the step's.
    RepModel* held = window(n)->report();
    EXPECT_EQ(jov__proxy_jvp_create(stpid, "jov_report", nullptr), 820001);
    // 1000 is the boundary: the check asks for more than 1000, so this address is still refused
    // and never written to.
    EXPECT_EQ(jov__proxy_jvp_create(stpid, "jov_report", reinterpret_cast<RepModel**>(1000)), 820001);
    EXPECT_EQ(window(n)->report(), held);
    EXPECT_EQ(checkText(internalLines().back()), "((ullong)(report) > 1000)");

    // An entity without its data record has no model: nothing to write, not this window's.
    const int jvpid = host::world().addEntity(TAV_ENT_TYPE_JVP, stpid, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("jov_report.xml");
    // Having nothing to write counts as success, so the status alone says little; the missing file
    // is the real result. Validation of the same entity, in contrast, is refused.
    EXPECT_EQ(jov__proxy_jvp_write(jvpid, path.toLocal8Bit().constData()), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(jov_proxy_jvp_validate(jvpid), 820001);
    EXPECT_EQ(checkText(internalLines().back()), "valid == true");
    EXPECT_EQ(jov_proxy_jvp_free(jvpid), 0);
}

TEST_F(ResviewTest, SupplierChecklistsGiveTheirSupplierNamesOnce) {
    host::Step& sample = *host::world().jobs.back()->steps.front();
    // The test changes the first two checklists, so the sample step must have at least that many.
    ASSERT_GE(sample.checklists.size(), 2u);
    sample.checklists[0].supplier = "AB";  // "AB::Fine": contributes "AB"
    sample.checklists[0].classification = "Fine";
    sample.checklists[1].supplier = "C";  // "C::Coarse": too short a name
    sample.checklists[1].classification = "Coarse";
    const int n = open();
    ASSERT_EQ(status, 0);
    // The host gets the names and their number: "AB" is passed on and "C" is dropped, which leaves
    // one.
    EXPECT_EQ(host::testing::lastArgs("setStepSupplierNames"), "\"AB\", 1");
    const Resview* rv = window(n);
    // The short supplier name is left out of the names only. Its checklist still counts as a
    // supplier checklist, so there are two here.
    ASSERT_EQ(rv->supplierChecklists().size(), 2);
    EXPECT_EQ(rv->supplierChecklists()[0]->title, "AB::Fine");
    for (const ChecklistInfo* chk : rv->stepChecklists()) EXPECT_NE(chk->name, sample.checklists[0].name);
}

TEST_F(ResviewTest, RevisionCompareNeedsValidReferenceData) {
    // Runs through three states of the reference data in turn: none is an error, invalid data ends
    // in a page message with status 0, and valid data lets the window open.
    host::world().windows.revisionCompareSteps.insert(stpid);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 820001);  // no reference entity

    // Static, so the record the entity points to outlives the body of this test.
    static TavJvpData none{nullptr, -1};
    const int rlm = host::world().addEntity(TAV_ENT_TYPE_ILC_RLM, stpid, &none);
    host::world().windows.invalidReferenceData.insert(rlm);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(host::world().windows.pageMessages.size(), 1u);
    EXPECT_EQ(windowCount(), 0);

    host::world().windows.invalidReferenceData.clear();
    EXPECT_EQ(open(), 0);
    // The open tells the editor which reference to compare with: first the editor number, then the
    // id of the entity added above.
    EXPECT_EQ(host::testing::lastArgs("kos__bviewi_set_curr_rlmid"),
              std::to_string(kos()) + ", " + std::to_string(rlm));
}

TEST_F(ResviewTest, ChecklistEditorOpenGathersNoChecklists) {
    host::world().windows.revisionCompareSteps.insert(stpid);  // never checked on this road
    int n = -2;
    EXPECT_EQ(jov__proxy_open_jov_chked(stpid, &n, "", 1, 0), 0);
    ASSERT_EQ(n, 0);
    // Before the window is built, nothing lists the step's checklists.
    const std::vector<std::string> calls = host::testing::callNames();
    // Limits the search to the calls before the window was built. std::find returns the end of its
    // range when it finds nothing, so getting `built` back means there was no such call. The
    // listing may well appear later in the journal.
    const auto built = std::find(calls.begin(), calls.end(), "EBoardView");
    EXPECT_EQ(std::find(calls.begin(), built, "tav__jov_get_chklists"), built);
    EXPECT_EQ(host::testing::callCount("tav__rlm_is_valid"), 0);
    EXPECT_EQ(window(n)->windowModality(), Qt::ApplicationModal);  // the dialog flag
}

TEST_F(ResviewTest, EditorRequestsReachTheOpenWindow) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);

    // The first value of the pair governs undo. The action is checked after each of the two
    // requests, so an action that merely kept its initial state would fail one of them.
    host::world().windows.undoRedo[kos()] = {false, true};
    EXPECT_EQ(jov__proxy_enable_redo_undo(stpid), 0);
    EXPECT_FALSE(rv->form().actionUndo->isEnabled());
    host::world().windows.undoRedo[kos()] = {true, false};
    EXPECT_EQ(jov__proxy_enable_redo_undo(stpid), 0);
    EXPECT_TRUE(rv->form().actionUndo->isEnabled());

    host::testing::clearJournal();
    // Addressed by job and not by step or slot, so the module has to find the windows concerned
    // itself; one window means one new query of the layers.
    EXPECT_EQ(jov__proxy_refresh_layers(host::world().jobs.back()->id), 0);
    EXPECT_EQ(host::testing::callCount("getLayers"), 1);
    EXPECT_EQ(jov__proxy_jov_reload_checklists(n, ""), 0);
    // The next slot is empty, and a reload for it is refused, although a reload for -1 is
    // accepted.
    EXPECT_EQ(jov__proxy_jov_reload_checklists(n + 1, ""), 820001);

    // Activation makes the step's editor the script environment.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(rv, &activate);
    EXPECT_EQ(host::world().windows.scriptEnv, kos());
}

TEST_F(ResviewTest, WindowResourcesGoWithTheWindowTheModuleOnesStay) {
    // Two rounds, because the second shows that the window's resources are registered again after
    // they were removed with the first window.
    for (int round = 0; round < 2; ++round) {
        const int n = open();
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(QFile::exists(":/resview/Resources/Save.png"));
        ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
        destroyLater();
        EXPECT_FALSE(QFile::exists(":/resview/Resources/Save.png"));
        EXPECT_TRUE(QFile::exists(":/dfm2/Resources/constraint.png"));
    }
    // Registered once for the module: one release takes it away.
    const QString dfm2 = QStringLiteral(JOV_INSTALL_DIR "/all/dfm2_qrc.rcc");
    // Qt counts registrations of the same file. Had each of the two opens registered it, one
    // release would not be enough and the icon would still be found.
    QResource::unregisterResource(dfm2);
    EXPECT_FALSE(QFile::exists(":/dfm2/Resources/constraint.png"));
    // Resources belong to the whole process, so the module's are put back for the tests that run
    // afterwards.
    QResource::registerResource(dfm2);
}

TEST_F(ResviewTest, ViewModesShowTheirDocksAndEnableTheirActions) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    const auto& ui = rv->form();
    // What one mode must show and enable. `boardShown` stands for the layers dock as well, since
    // the two appear together. The area filter has a column of its own because reduced mode keeps
    // it enabled while the board is hidden.
    struct Row {
        int mode;
        bool overviewShown, boardShown, boardActions, areaFilterActions;
    };
    // Results only, reduced, normal, reduced: each switch starts from the previous layout.
    const Row rows[] = {{2, false, false, false, false},
                        {1, true, false, false, true},
                        {0, true, true, true, true},
                        {1, true, false, false, true}};
    for (const Row& row : rows) {
        rv->setViewMode(row.mode);
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(rv->viewMode(), row.mode);
        // isHidden() reports whether the dock itself was hidden. isVisible() would also depend on
        // its parents and on which of several tabbed docks is in front.
        EXPECT_EQ(!ui.bviewDockWidget->isHidden(), row.overviewShown);
        EXPECT_EQ(!ui.boardViewerWidget->isHidden(), row.boardShown);
        EXPECT_EQ(!ui.layersDockWidget->isHidden(), row.boardShown);
        EXPECT_EQ(ui.actionZoom_In->isEnabled(), row.boardActions);
        EXPECT_EQ(ui.actionAreaFilter->isEnabled(), row.areaFilterActions);
    }
}

// A screen reader names every tool button of the window and its docks as the action's menu item
// reads, and follows a changed text; no icon-only button goes without a name.
TEST_F(ResviewTest, ToolButtonsAreNamedByTheirActions) {
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    int named = 0;
    for (QToolButton* button : rv->findChildren<QToolButton*>()) {
        QAction* action = button->defaultAction();
        // Buttons without a default action have no action to take a name from; the second loop
        // below covers them if they show only an icon.
        if (!action) continue;
        // An action without a text is named by its tool tip.
        const QString expected = action->iconText().isEmpty() ? action->toolTip() : action->iconText();
        EXPECT_FALSE(expected.isEmpty()) << qPrintable(action->objectName());
        EXPECT_EQ(button->accessibleName().toStdString(), expected.toStdString()) << qPrintable(action->objectName());
        ++named;
    }
    // Guards against an empty pass: if the search found few or no buttons, the checks in the loop
    // would hold without having tested much.
    EXPECT_GT(named, 20);
    // So is every other button that shows only an icon (the issue pane's, the net list's).
    for (QAbstractButton* button : rv->findChildren<QAbstractButton*>()) {
        // Names starting with "qt_" belong to buttons Qt makes for its own widgets, which the
        // window does not name.
        if (button->text().isEmpty() && !button->icon().isNull() && !button->objectName().startsWith("qt_")) {
            EXPECT_FALSE(button->accessibleName().isEmpty()) << qPrintable(button->objectName());
        }
    }
    QAction* next = rv->form().actionNext;
    QToolButton* button = nullptr;
    // widgetForAction() gives null for a tool bar that does not hold the action, and the cast
    // passes that on, so `button` ends up as the one from a bar that does.
    for (QToolBar* bar : rv->findChildren<QToolBar*>())
        if (auto* shown = qobject_cast<QToolButton*>(bar->widgetForAction(next))) button = shown;
    ASSERT_NE(button, nullptr);
    next->setText(QStringLiteral("Next result"));
    EXPECT_EQ(button->accessibleName().toStdString(), "Next result");
}

TEST_F(ResviewTest, WithoutTheEngineeringEnvironmentTheWindowStaysInNormalView) {
    // Has to be set before the open, which decides from it whether the view-mode menu is offered.
    host::world().windows.runningFromEe = false;
    int n = -1;
    // Calls the export directly, because open() passes 0 where this test needs 2. Despite that
    // argument the window must come up in mode 0, as there is no menu to switch back with.
    ASSERT_EQ(jov__proxy_open_jov(stpid, &n, 0, 2, 0, ""), 0);
    Resview* rv = window(n);
    EXPECT_EQ(rv->viewMode(), 0);
    EXPECT_FALSE(rv->form().menuView->actions().contains(rv->form().menuView_mode->menuAction()));
    EXPECT_FALSE(rv->form().boardViewerWidget->isHidden());
}

}  // namespace

TEST_F(ResviewTest, AreaFileAtNoLevelStillClosesTheViewersBracket) {
    // The 0 makes the failure last for every call, so the lookup of the area file fails at each
    // level it tries.
    host::testing::failCall("gen__kardo_get_dir", 0, 5);
    BoxAnswerer boxes;  // the reason's error box
    EXPECT_NE(open(), 0);
    // Needed beside the comparison that follows: with no "begin" at all, both counts would be 0
    // and equal. Each bracket opened on the viewer must be closed even when the set-up fails
    // inside it.
    EXPECT_GT(host::testing::callCount("begin"), 0);
    EXPECT_EQ(host::testing::callCount("begin"), host::testing::callCount("end"));
    destroyLater();
}

TEST_F(ResviewTest, ViewerPopupCallbacksReachTheStepsWindow) {
    // No window for the step yet: the callbacks have nothing to do.
    EXPECT_EQ(jov_proxy_snap_popup_cb(stpid, 1, 0), 0);
    // The same holds for an editor number that belongs to no step: having no window to reach is
    // not an error.
    EXPECT_EQ(jov_proxy_edit_components_popup_cb(-1), 0);
    const int n = open();
    ASSERT_EQ(status, 0);
    Resview* rv = window(n);
    // The tool tip is used to see that the callback arrived, since its answer is 0 with and
    // without a window. The values (1, 0) select the grid and (0, 3) the feature edge.
    EXPECT_EQ(jov_proxy_snap_popup_cb(stpid, 1, 0), 0);
    EXPECT_EQ(rv->form().actionSnap->toolTip(), QStringLiteral("Snap by grid"));
    EXPECT_EQ(jov_proxy_snap_popup_cb(stpid, 0, 3), 0);
    EXPECT_EQ(rv->form().actionSnap->toolTip(), QStringLiteral("Snap by feature edge"));
    // Addressed by the editor's number, whereas the snap callback takes the step id.
    EXPECT_EQ(jov_proxy_edit_components_popup_cb(kos()), 0);
    // A step id that names no step is refused.
    EXPECT_EQ(jov_proxy_snap_popup_cb(-1, 0, 3), 0);
    // The refused call repeats the values (0, 3) and also answers 0; the tool tip stays as the
    // last accepted call left it.
    EXPECT_EQ(rv->form().actionSnap->toolTip(), QStringLiteral("Snap by feature edge"));
}
