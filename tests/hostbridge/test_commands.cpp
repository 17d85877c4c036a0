// The line-command formatter, editor runs, merges and the net services of the board view.
#include "hostbridge_fixture.h"

#include "entry/jov_proxy.h"
#include "entry/jov_proxy_open.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "ruv.h"
#include "world/HostWorld.h"

#include <QFileInfo>
#include <QWidget>

#include <functional>

using host::testing::callCount;
using host::testing::callNames;
using host::testing::failCall;
using host::testing::lastArgs;

using CommandTest = HostBridgeTest;

TEST_F(CommandTest, FormatterFillsPlaceholdersInOrder) {
    char out[jov::kLineCommandSize];
    EXPECT_EQ(jov::formatLineCommand(out, "kex_open,kex=%s,n=%d,j=%.64s,%%", {"abc", 42, "job"}), 0);
    EXPECT_STREQ(out, "kex_open,kex=abc,n=42,j=job,%");
    const QList<QByteArray> names{"one", "two"};
    EXPECT_EQ(jov::formatLineCommand(out, "x,list=%s", {jov::LineValue(names)}), 0);
    EXPECT_STREQ(out, "x,list=one;two");
    const std::string exactly64(64, 'j');
    EXPECT_EQ(jov::formatLineCommand(out, "x,job=%.64s", {exactly64.c_str()}), 0);
}

TEST_F(CommandTest, FormatterRefusesValuesThatWouldChangeTheCommand) {
    const std::string longName(600, 'n');
    const std::string over64(65, 'j');
    const QList<QByteArray> emptyItem{"a", ""};
    const QList<QByteArray> badItem{"a", "b,c"};
    struct Case {
        const char* what;
        const char* format;
        std::initializer_list<jov::LineValue> values;
    };
    const Case cases[] = {
        {"comma", "chklist_open,chklist=%s", {"a,b"}},
        {"equals", "chklist_open,chklist=%s", {"a=b"}},
        {"semicolon", "chklist_open,chklist=%s", {"a;b"}},
        {"line feed", "chklist_open,chklist=%s", {"a\nb"}},
        {"carriage return", "chklist_open,chklist=%s", {"a\rb"}},
        {"tab", "chklist_open,chklist=%s", {"a\tb"}},
        {"delete", "chklist_open,chklist=%s", {"a\x7f"}},
        {"absent text", "chklist_open,chklist=%s", {static_cast<const char*>(nullptr)}},
        {"longer than the buffer", "chklist_open,chklist=%s", {longName.c_str()}},
        {"longer than its field", "x,job=%.64s", {over64.c_str()}},
        {"fewer values", "x,a=%s,b=%s", {"a"}},
        {"more values", "x,a=%s", {"a", "b"}},
        {"integer for text", "x,a=%s", {5}},
        {"empty list item", "x,a=%s", {jov::LineValue(emptyItem)}},
        {"list item with a comma", "x,a=%s", {jov::LineValue(badItem)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::testing::clearLog();
        EXPECT_EQ(jov::sendLineCommand(-1, 0, c.format, c.values), jov::kInvalidState);
        ASSERT_EQ(internalLines().size(), 1u);
        EXPECT_NE(internalLines()[0].find("refused"), std::string::npos);
    }
    EXPECT_EQ(callCount("gen__line_act"), 0);
    EXPECT_TRUE(lineCommands().empty());
}

TEST_F(CommandTest, ActionSelector) {
    struct Case {
        const char* nact;
        const char* selector;  // null: refused
    };
    const Case cases[] = {{nullptr, "a"}, {"", "a"},       {"a", "a"},     {"7", "7"},      {"12", "12"},
                          {"x", nullptr}, {"ab", nullptr}, {"0", nullptr}, {"-1", nullptr}, {"1a", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nact ? c.nact : "null");
        QByteArray selector;
        ASSERT_EQ(jov::actionSelector(c.nact, &selector), c.selector != nullptr);
        if (c.selector) {
            EXPECT_EQ(selector, QByteArray(c.selector));
        }
    }
}

TEST_F(CommandTest, ChecklistRunSendsItsCommandsAndTheHostRunsIt) {
    ChecklistInfo info;
    ASSERT_EQ(dm->reopenLibraryChecklist("quick_checks", &info, false), 0);
    host::testing::clearJournal();
    EXPECT_EQ(jov_proxy_run_checklist(kEditor, "quick_checks", 7, "2"), 0);
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"chklist_close,chklist=quick_checks,mode=destroy",
                                                     "chklist_open,chklist=quick_checks"}));
    EXPECT_EQ(lineCommands()[0].kosNum, kEditor);
    EXPECT_EQ(lastArgs("kos__comm_name_exec_params"),
              "7, \"chklist_run\", 3, chklist=\"quick_checks\", nact=\"2\", area=0");
    // Only the second action ran: its results from the job folder are current, with their status.
    const host::Checklist& chk = *stepChecklist("quick_checks");
    EXPECT_TRUE(chk.run);
    EXPECT_TRUE(chk.actions[0].categories.empty());
    ASSERT_EQ(chk.actions[1].categories.size(), 1u);
    EXPECT_EQ(chk.actions[1].categories[0].measurements.size(), 4u);
    EXPECT_EQ(chk.actions[1].runStatus, 5);
    EXPECT_GT(chk.actions[1].duration, 0);

    for (const auto& area : {std::pair<int, int>{1, 1}, {2, 2}, {0, 0}, {-1, 0}}) {
        EXPECT_EQ(jov_proxy_run_kex(kEditor, "quick_checks", area.first, nullptr), 0);
        EXPECT_EQ(lastArgs("kos__comm_name_exec_params"),
                  "7, \"kex_run\", 3, kex=\"quick_checks\", nact=\"a\", area=" + std::to_string(area.second));
    }
    EXPECT_EQ(lineTexts().back(), "kex_open,kex=quick_checks");
    EXPECT_EQ(stepChecklist("quick_checks")->actions[0].categories[0].measurements.size(), 6u);
}

TEST_F(CommandTest, RefusedRunSendsNothing) {
    EXPECT_EQ(jov_proxy_run_checklist(kEditor, "signal_checks,mode=destroy", 0, "a"), jov::kInvalidState);
    EXPECT_EQ(jov_proxy_run_checklist(kEditor, "signal_checks", 0, "ab"), jov::kInvalidState);
    EXPECT_TRUE(callNames("gen__line").empty());
    EXPECT_TRUE(callNames("kos__").empty());
}

TEST_F(CommandTest, HostFailuresOfARunArePassedOn) {
    for (const char* call : {"gen__line_act", "kos__comm_name_exec_params"}) {
        SCOPED_TRACE(call);
        failCall(call, 1, 4242);
        EXPECT_EQ(jov_proxy_run_checklist(kEditor, "signal_checks", 0, "a"), 4242);
        EXPECT_EQ(host::testing::logLines("ERROR").back().rfind("Status 4242 at ", 0), 0u);
    }
    EXPECT_EQ(callCount("kos__comm_name_exec_params"), 1);
}

TEST_F(CommandTest, MergesUseTheStepsEditor) {
    EXPECT_EQ(jov_proxy_merge_library(stepId, 1, 0, 1, "top_ref", "bot_ref", 0, 1), 0);
    EXPECT_EQ(lastArgs("kos__comm_name_exec_params"),
              "7, \"merge_library\", 6, cad=1, dubious=0, set_norxl_as_ignored=1, cpn_based=1, "
              "reftop=\"top_ref\", refbot=\"bot_ref\"");
    EXPECT_EQ(jov_proxy_merge_bom(stepId, "bom_rev_a", 1, 0, 1, 0), 0);
    EXPECT_EQ(lastArgs("kos__comm_name_exec_params"),
              "7, \"merge_bom\", 5, bom=\"bom_rev_a\", set_nopop_as_ignored=1, set_nobom_as_ignored=0, "
              "reset_rxl_pkgs=1, reset_comp_ignore=0");
    // A step without an editor page: nothing is sent.
    host::testing::clearJournal();
    EXPECT_EQ(jov_proxy_merge_board(libraryStepId, 1, 1, 1, 1), 0);
    EXPECT_EQ(jov_proxy_page_error(libraryStepId, 3, 4), 0);
    EXPECT_EQ(callNames("kos__"), (std::vector<std::string>{"kos__data_stpid2kos_num", "kos__data_stpid2kos_num"}));
}

TEST_F(CommandTest, AFailedEditorLookUpFailsTheMerge) {
    const std::vector<std::pair<const char*, std::function<int()>>> merges = {
        {"bom", [this] { return jov_proxy_merge_bom(stepId, "bom_rev_a", 1, 0, 1, 0); }},
        {"library", [this] { return jov_proxy_merge_library(stepId, 1, 0, 1, "top_ref", "bot_ref", 0, 1); }},
        {"board", [this] { return jov_proxy_merge_board(stepId, 1, 1, 1, 1); }},
    };
    for (const auto& merge : merges) {
        SCOPED_TRACE(merge.first);
        host::testing::clearJournal();
        failCall("kos__data_stpid2kos_num", 1, 4711);
        EXPECT_EQ(merge.second(), 4711);
        EXPECT_EQ(callCount("kos__comm_name_exec_params"), 0);
        EXPECT_EQ(callCount("tav__tpl_tolerance_mode"), 0);
    }
}

TEST_F(CommandTest, UnitsAndEditorPages) {
    int units = -1;
    host::world().bridge.editorUnits[kEditor] = 0;
    EXPECT_EQ(jov_proxy_get_units(stepId, &units), 0);
    EXPECT_EQ(units, 0);
    EXPECT_EQ(jov_proxy_get_units(libraryStepId, &units), jov::kInvalidState);
    failCall("kos__data_get_units", 1, 31);
    EXPECT_EQ(jov_proxy_get_units(stepId, &units), 31);

    QWidget* page = nullptr;
    EXPECT_EQ(jov_proxy_select_eda_view(stepId, &page), 0);
    EXPECT_NE(page, nullptr);
    EXPECT_EQ(jov_proxy_close_package_page(kEditor), 0);
    EXPECT_EQ(jov_proxy_open_history_for_parent(kEditor, 3, 9, true), 0);
    EXPECT_EQ(lastArgs("kos__eda_hist_open_for_parent"), "7, 3, 9, 0, 0, 1");
    EXPECT_EQ(jov_proxy_show_about(), 0);
    EXPECT_EQ(lastArgs("gui__qt_show_about_window"), "null, \"Analysis host 1.0\"");
}

TEST_F(CommandTest, FeatureHighlightModes) {
    EXPECT_EQ(jov_proxy_clear_feature_highlight(stepId, 1), jov::kInvalidState);
    EXPECT_TRUE(callNames("gui__").empty());
    EXPECT_TRUE(internalLines().empty());
    EXPECT_EQ(jov_proxy_clear_feature_highlight(stepId, 3), 0);
    EXPECT_EQ(lastArgs("kos__gdisp_fhl_del_ext"), "7, 12, 0, 1");
    EXPECT_EQ(host::world().bridge.flushes, 1);
}

TEST_F(CommandTest, NetShapesAreHighlightedAndFlushed) {
    char colour[8] = "";
    EXPECT_EQ(jov_proxy_display_net_shapes(stepId, 1, 1, 0, true, 0x3, nullptr, 0, colour, sizeof colour), 0);
    EXPECT_EQ(std::string(colour).size(), 6u);
    const host::Net& net = step().nets[0];
    const int features = static_cast<int>(host::world().bridge.shapeFeatures.size());
    EXPECT_GT(features, 0);
    EXPECT_EQ(static_cast<int>(host::world().bridge.highlights[kEditor].size()), features + net.points.size());
    EXPECT_EQ(callCount("tav__f_free"), features);
    EXPECT_EQ(host::world().bridge.flushes, 1);
    EXPECT_EQ(jov_proxy_display_net_shapes(stepId, 3, 1, 0, true, 0, nullptr, 0, nullptr, 0), jov::kInvalidState);

    // Net layers: the net's features on a layer that is not displayed, the profile as a surface.
    const int netLayer = host::world().bridge.shapeLayers[0].layer_id;
    EXPECT_EQ(jov_proxy_add_net_layer(stepId, netLayer, 0, 1), 0);
    EXPECT_FALSE(host::world().bridge.netLayers[kEditor][netLayer].empty());
    EXPECT_EQ(jov_proxy_add_profile_net_layer(stepId, step().layers[0].id), 0);
    EXPECT_EQ(host::world().bridge.netLayers[kEditor][step().layers[0].id].size(), 1u);
    EXPECT_EQ(jov_proxy_clear_all_net_layers(stepId), 0);
    EXPECT_TRUE(host::world().bridge.netLayers[kEditor].empty());
    EXPECT_EQ(host::world().bridge.flushes, 4);
}

TEST_F(CommandTest, FlushingComesBackOnWhenAHostCallFails) {
    // A layer that the first net has shapes on.
    ASSERT_EQ(jov_proxy_display_net_shapes(stepId, 1, 1, 0, false, 0, nullptr, 0, nullptr, 0), 0);
    ASSERT_FALSE(host::world().bridge.shapeLayers.empty());
    const int netLayer = host::world().bridge.shapeLayers[0].layer_id;
    struct Case {
        const char* call;
        std::function<int()> service;
    };
    const Case cases[] = {
        {"kos__bviewi_clear_all_net_layers", [&] { return jov_proxy_clear_all_net_layers(stepId); }},
        {"kos__gdisp_refresh_all", [&] { return jov_proxy_clear_feature_highlight(stepId, 0); }},
        {"tav__fcg_get_f_by_fc",
         [&] { return jov_proxy_display_net_shapes(stepId, 2, 1, 0, true, 1, nullptr, 0, nullptr, 0); }},
        {"kos__gdisp_np_hl_add_ext",
         [&] { return jov_proxy_display_net_shapes(stepId, 1, 1, 0, false, 1, nullptr, 0, nullptr, 0); }},
        {"kos__gdisp_net_lyr_add", [&] { return jov_proxy_add_profile_net_layer(stepId, step().layers[3].id); }},
        {"kos__gdisp_net_lyr_refresh", [&] { return jov_proxy_add_net_layer(stepId, netLayer, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        host::world().bridge.flushes = 0;
        failCall(c.call, 1, 555);
        EXPECT_EQ(c.service(), 555);
        EXPECT_TRUE(host::world().bridge.flushPlanes);
        EXPECT_TRUE(host::world().bridge.flushing);
        EXPECT_EQ(host::world().bridge.flushes, 0);
    }
}

TEST_F(CommandTest, LayerPairSelection) {
    EXPECT_EQ(jov_proxy_select_layer_pair(stepId, "top", -1, "", 2), 0);
    EXPECT_EQ(lastArgs("kos__comm_name_exec_params"), "7, \"sel_layer_feat\", 3, layer=\"top\", index=2, operation=0");
    EXPECT_EQ(host::world().bridge.selectedFeatures.count({step().layers[3].id, 1}), 1u);
    // Selected already: no second command.
    EXPECT_EQ(jov_proxy_select_layer_pair(stepId, "top", 2, "", -1), 0);
    EXPECT_EQ(callCount("kos__comm_name_exec_params"), 1);
    EXPECT_EQ(jov_proxy_select_layer_pair(stepId, nullptr, 1, "", 1), jov::kInvalidState);
    EXPECT_EQ(jov_proxy_select_layer_feature(kEditor, "no_such_layer", 1), jov::kInvalidState);
}

TEST_F(CommandTest, LocalSupplierRun) {
    host::world().config["suppliers/names"] = "acme";
    host::world().config["supplier.acme/downloaded"] = "true";
    char* name = nullptr;
    char* title = nullptr;
    int chkid = 0;
    int actions = -1;
    EXPECT_EQ(jov_proxy_run_supplier_local(stepId, "acme", "stage1", &name, &title, &chkid, &actions), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "kex_acme");
    EXPECT_STREQ(title, "acme::stage1");
    EXPECT_EQ(chkid, checklistId("kex_acme"));
    EXPECT_EQ(actions, 1);
    gen__mem_free(name);
    gen__mem_free(title);
    // The host answers nothing: refused, the outputs stay cleared.
    EXPECT_EQ(jov_proxy_run_supplier_local(stepId, "", "stage1", &name, &title, &chkid, &actions), jov::kInvalidState);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(chkid, -1);
    EXPECT_EQ(jov_proxy_run_supplier_local(stepId, "acme", "stage1", nullptr, &title, &chkid, &actions),
              jov::kMissingArgument);
    EXPECT_EQ(internalLines().back().rfind("(((ullong)(chk_name_p) > 1000)) at ", 0), 0u);
}

TEST_F(CommandTest, ActionTitlesWithTheirRunStatus) {
    char** titles = nullptr;
    int* statuses = nullptr;
    int count = 0;
    EXPECT_EQ(jov_proxy_get_action_titles(checklistId("signal_checks"), &titles, &statuses, &count, false), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(titles[1], "Power/Ground Checks");
    EXPECT_EQ(statuses[0], 3);
    gen__str_list_text_free(titles, count);
    gen__mem_free(statuses);
    failCall("tav__act_get_chk_res_status", 1, 93);
    EXPECT_EQ(jov_proxy_get_action_titles(checklistId("signal_checks"), &titles, &statuses, &count, false), 93);
    EXPECT_EQ(titles, nullptr);
    EXPECT_EQ(count, 0);
}

namespace {

using host::testing::callCount;
using host::testing::clearJournal;
using host::testing::failCall;
using host::testing::lastArgs;

class CallbackTest : public HostBridgeTest {};

// A component selected in the editor refreshes the package page only while the host shows one.
TEST_F(CallbackTest, SelectedComponentRefreshesAnOpenPackagePage) {
    EXPECT_EQ(jov_proxy_selected_component_cb(kEditor), 0);
    EXPECT_EQ(callCount("kos__eda_select_view"), 0);
    QWidget page;
    host::world().bridge.packagePages[kEditor] = &page;
    EXPECT_EQ(jov_proxy_selected_component_cb(kEditor), 0);
    EXPECT_EQ(lastArgs("kos__eda_select_view"), "7, 0");
    // The host's answers are passed on.
    failCall("kos__eda_is_disp_pkg_page_open", 1, 4711);
    EXPECT_EQ(jov_proxy_selected_component_cb(kEditor), 4711);
    failCall("kos__eda_select_view", 1, 4712);
    EXPECT_EQ(jov_proxy_selected_component_cb(kEditor), 4712);
    host::world().bridge.packagePages.clear();
}

// The step's netlist compare data is read when its file is there; no answer of the host fails.
TEST_F(CallbackTest, NetlistCompareDataIsReadWhenTheStepHasIt) {
    auto& reads = host::world().windows.compareDataReads;
    EXPECT_EQ(jov_proxy_read_netlist_compare_data(stepId), 0);
    EXPECT_TRUE(reads.empty());
    char folder[512] = {};
    ASSERT_EQ(ruv__vennor_id2path(stepId, folder, sizeof folder), 0);
    const QString file = QString::fromLocal8Bit(folder) + "/reps/netlist_compare_data";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile data(file);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    EXPECT_EQ(jov_proxy_read_netlist_compare_data(stepId), 0);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], std::make_pair(stepId, file.toStdString()));
    failCall("tav__net_read_compare_data", 1, 4711);
    EXPECT_EQ(jov_proxy_read_netlist_compare_data(stepId), 0);
    failCall("ruv__vennor_id2path", 1, 4712);
    EXPECT_EQ(jov_proxy_read_netlist_compare_data(stepId), 0);
    EXPECT_EQ(reads.size(), 1u);
}

TEST_F(CallbackTest, HelpGoesToTheHostsHelpPages) {
    EXPECT_EQ(jov_proxy_show_help(nullptr, "GCSH"), 0);
    EXPECT_EQ(lastArgs("gui__util_help_show").find("GCSH") != std::string::npos, true)
        << lastArgs("gui__util_help_show");
    ASSERT_FALSE(host::testing::logLines("NONE").empty());
    EXPECT_NE(host::testing::logLines("NONE").back().find("Help topic GCSH"), std::string::npos);
    failCall("gui__util_help_show", 1, 4711);
    EXPECT_EQ(jov_proxy_show_help(nullptr, "GCSH"), 4711);
}

}  // namespace
