#include "bridge_fixture.h"

#include "base/jov_status.h"
#include "entry/jov_proxy_open.h"

#include <functional>

using host::testing::callNames;

class LookupTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        ASSERT_EQ(initModule(), 0);
    }
};

TEST_F(LookupTest, StepIdLookupScansAllSlotsAndTheLastMatchWins) {
    occupySlot(3, 42);
    occupySlot(17, 42);
    occupySlot(20, 43);
    struct Case {
        int stpid;
        int expected;
    } cases[] = {{42, 17}, {43, 20}, {44, -1}, {-1, -1}};
    for (const Case& c : cases) {
        int n = -2;
        EXPECT_EQ(jov__proxy_stpid2jov_num(c.stpid, &n), 0);
        EXPECT_EQ(n, c.expected) << c.stpid;
    }
}

TEST_F(LookupTest, AbsentOutPointersAreRefused) {
    EXPECT_EQ(jov__proxy_stpid2jov_num(1, reinterpret_cast<int*>(1000)), 824001);
    EXPECT_EQ(jov__proxy_step_name2jov_num(1, "pcb", nullptr), 824001);
    int n = 7;
    EXPECT_EQ(jov__proxy_step_name2jov_num(1, reinterpret_cast<const char*>(8), &n), 824001);
    EXPECT_EQ(n, 7);
    const auto lines = internalLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(checkText(lines[0]), "((ullong)(jov_num_p) > 1000)");
    EXPECT_EQ(checkText(lines[1]), "((ullong)(step_name) > 1000) && ((ullong)(jov_num_p) > 1000)");
    EXPECT_EQ(host::world().errSounds, 3);
    EXPECT_TRUE(callNames("tav__").empty());
}

TEST_F(LookupTest, StepNameLookup) {
    const int libid = loadSampleJob("library");
    const int jobid = loadSampleJob("demo_board");
    const int stpid = host::world().job(jobid)->steps[0]->id;
    occupySlot(9, stpid);

    int n = -2;
    EXPECT_EQ(jov__proxy_step_name2jov_num(jobid, "pcb", &n), 0);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(jov__proxy_step_name2jov_num(jobid, "no_such_step", &n), 0);
    EXPECT_EQ(n, -1);

    host::testing::clearJournal();
    n = -2;
    EXPECT_EQ(jov__proxy_step_name2jov_num(libid, "checklib", &n), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"tav__data_lib_get_id"}));
}

TEST_F(LookupTest, StepNameLookupPassesHostFailuresOn) {
    for (const char* failing : {"tav__data_lib_get_id", "tav__data_exists"}) {
        host::testing::failCall(failing, 1, 5150);
        int n = -2;
        EXPECT_EQ(jov__proxy_step_name2jov_num(3, "pcb", &n), 5150) << failing;
    }
    EXPECT_EQ(host::testing::logLines("ERROR").size(), 2u);
}

TEST_F(LookupTest, SaveJobWrapper) {
    host::world().editorPages[4] = 11;
    EXPECT_EQ(jov_proxy_save_job(77, 4), 0);
    EXPECT_EQ(host::testing::lastArgs("saveJob"), "11, 77");

    host::testing::failCall("saveJob", 1, 112042);  // "nothing to save" counts as success
    EXPECT_EQ(jov_proxy_save_job(77, 4), 0);
    host::testing::failCall("saveJob", 1, 31);
    EXPECT_EQ(jov_proxy_save_job(77, 4), 31);

    EXPECT_EQ(jov_proxy_save_job(77, 5), jov::kInvalidState);  // editor without a page
    EXPECT_EQ(checkText(internalLines().back()), "kos_page_num >= 0");
    host::testing::failCall("kos__gpage_get_page_num", 1, 66);
    EXPECT_EQ(jov_proxy_save_job(77, 4), 66);

    jov_host_callbacks.saveJob = nullptr;
    EXPECT_EQ(jov_proxy_save_job(77, 4), 0);
}

TEST_F(LookupTest, ViewLogAndRxlWrappers) {
    EXPECT_EQ(jov_proxy_view_log(-1), jov::kInvalidState);
    EXPECT_EQ(checkText(internalLines().back()), "parent_page_num >= 0");
    EXPECT_EQ(jov_proxy_view_log(2), 0);
    EXPECT_EQ(host::testing::lastArgs("viewLog"), "2, 0");
    host::testing::failCall("viewLog", 1, 8);
    EXPECT_EQ(jov_proxy_view_log(2), 8);

    EXPECT_EQ(jov_proxy_is_rxl_connected(nullptr), jov::kInvalidState);
    EXPECT_EQ(checkText(internalLines().back()), "((ullong)(rxl_connected) > 1000)");
    bool connected = false;
    EXPECT_EQ(jov_proxy_is_rxl_connected(&connected), 0);
    EXPECT_TRUE(connected);  // the host answers 0: connected
    jov_host_callbacks.isRxlConnected = [] { return static_cast<uchar>(1); };
    EXPECT_EQ(jov_proxy_is_rxl_connected(&connected), 0);
    EXPECT_FALSE(connected);
    jov_host_callbacks.isRxlConnected = nullptr;
    connected = true;
    EXPECT_EQ(jov_proxy_is_rxl_connected(&connected), 0);
    EXPECT_FALSE(connected);
}

TEST_F(LookupTest, OpenMatrixWrapperChecksTheStepEntity) {
    const int jobid = loadSampleJob("demo_board");
    const host::Step& step = *host::world().job(jobid)->steps[0];

    EXPECT_EQ(jov_proxy_open_matrix(nullptr, step.id, 3), 0);
    EXPECT_EQ(host::testing::lastArgs("openMatrix"), "" + std::to_string(step.id) + ", 3, " + std::to_string(step.id));
    for (int bad : {0, -1, jobid, step.layers[0].id, num_tav_table}) {
        EXPECT_EQ(jov_proxy_open_matrix(nullptr, bad, 3), jov::kInvalidState) << bad;
    }
    EXPECT_EQ(checkText(internalLines().back()),
              "(((stpid) >= (1) && (stpid) < num_tav_table && (tav_table[stpid].type) != TAV_ENT_TYPE_NONE) "
              "&& (tav_table[stpid].type) == TAV_ENT_TYPE_STP)");

    jov_host_callbacks.openMatrix = nullptr;
    EXPECT_EQ(jov_proxy_open_matrix(nullptr, -5, 3), 0);  // no callback: nothing is checked
}

TEST_F(LookupTest, AnOccupiedSlotWithoutItsWindowIsReportedInEachOperationsForm) {
    const int jobid = loadSampleJob("demo_board");
    const int stpid = host::world().job(jobid)->steps[0]->id;
    host::world().bridge.stepEditors[stpid] = 101;
    const int n = 6;
    jov_instances[n].stpid = stpid;  // the window pointer stays null
    enum Form { LPtr, Plain, Quiet };
    const struct Case {
        const char* name;
        std::function<int()> call;
        Form form;
    } cases[] = {
        {"show", [&] { return jov__proxy_show_jov(stpid); }, LPtr},
        {"hide", [&] { return jov__proxy_hide_jov(stpid); }, LPtr},
        {"close", [&] { return jov__proxy_close_jov(n, 1, nullptr); }, LPtr},
        {"close from editor", [&] { return jov__proxy_close_jov_from_kos(stpid); }, LPtr},
        {"reload", [&] { return jov__proxy_jov_reload_checklists(n, ""); }, LPtr},
        {"undo/redo", [&] { return jov__proxy_enable_redo_undo(stpid); }, LPtr},
        {"open raises",
         [&] {
             host::testing::setWindowsOff(false);
             int opened = -2;
             const int status = jov__proxy_open_jov(stpid, &opened, 0, 0, 0, "");
             host::testing::setWindowsOff(true);
             return status;
         },
         LPtr},
        {"refresh layers", [&] { return jov__proxy_refresh_layers(jobid); }, Plain},
        {"checklist editor", [&] { return jov_proxy_open_checklist_editor(n, "x"); }, Plain},
        {"can close",
         [&] {
             int canClose = 0;
             return jov__proxy_can_close_jov(n, &canClose);
         },
         Quiet},
        {"report", [&] { return jov__proxy_generate_jov_report(n, "", ""); }, Quiet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::testing::clearLog();
        const int sounds = host::world().errSounds;
        EXPECT_EQ(c.call(), 820001);
        const auto lines = internalLines();
        ASSERT_EQ(lines.size(), 1u);
        switch (c.form) {
            case LPtr:
                EXPECT_EQ(lines[0].rfind("(L_PTR(rv)) at code/jov/entry/jov_proxy_windows.cpp ", 0), 0u) << lines[0];
                EXPECT_EQ(host::testing::logLines("ERROR").size(), 1u) << "the status check of the form";
                EXPECT_EQ(host::world().errSounds, sounds + 1);
                break;
            case Plain:
                EXPECT_EQ(checkText(lines[0]), "((ullong)(rv) > 1000)");
                EXPECT_EQ(host::world().errSounds, sounds + 1);
                break;
            case Quiet:
                EXPECT_EQ(checkText(lines[0]), "((ullong)(rv) > 1000)");
                EXPECT_TRUE(host::world().log.back().quiet);
                EXPECT_EQ(host::world().errSounds, sounds);
                break;
        }
        EXPECT_EQ(jov_instances[n].stpid, stpid) << "the slot stays as it was";
    }
}

TEST_F(LookupTest, ABadCloseModeIsRefusedWithItsCondition) {
    occupySlot(2, 42);
    for (const int mode : {-1, 2}) {
        EXPECT_EQ(jov__proxy_close_jov(2, mode, nullptr), 820001) << mode;
        EXPECT_EQ(checkText(internalLines().back()), "mode == 0 || mode == 1");
    }
    EXPECT_EQ(jov_instances[2].stpid, 42);
    EXPECT_TRUE(host::testing::callNames("kos__").empty());
}
