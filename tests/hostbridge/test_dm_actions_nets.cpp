// Data manager: actions and parameters, nets and the netlist commands.
#include "hostbridge_fixture.h"

#include "InternalException.h"

#include <QTextCodec>

using host::testing::callCount;
using host::testing::callNames;
using host::testing::failCall;
using host::testing::lastArgs;

using DmActionTest = HostBridgeTest;
using DmNetTest = HostBridgeTest;

namespace {
QString param(const host::Action& a, const QString& name) {
    for (const auto& p : a.params)
        if (p.first == name) return p.second;
    return {};
}
}  // namespace

TEST_F(DmActionTest, ActionListsReplaceTheirRecords) {
    QList<ActionInfo*> actions;
    EXPECT_EQ(dm->getActions("signal_checks", actions), 0);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->name, "signal_layer_checks");
    EXPECT_EQ(actions[1]->title, "Power/Ground Checks");
    EXPECT_EQ(dm->getActions("mask_checks", actions), 0);
    EXPECT_EQ(actions[0]->name, "solder_mask_checks");
    EXPECT_EQ(dm->getActions(QString(), actions), 1);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(dm->getActions("no_such", actions), host::kHostNotFound);
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(DmActionTest, RuleModelsAndActionEdits) {
    ChecklistInfo info;
    ASSERT_EQ(dm->reopenLibraryChecklist("quick_checks", &info, false), 0);
    QStringList models;
    EXPECT_EQ(dm->getActionNames(info.id, 0, models), 0);
    EXPECT_EQ(models, (QStringList{"erf_quick", "erf_quick_fine"}));
    EXPECT_EQ(dm->updateActionErf(info.id, 0, "erf_quick_fine"), 0);
    QString current;
    EXPECT_EQ(dm->getActionErfName(info.id, 0, current), 0);
    EXPECT_EQ(current, "erf_quick_fine");

    host::testing::clearJournal();
    EXPECT_EQ(dm->replaceAction(info.id, 0, "quick_spacing"), 0);  // the name it has
    EXPECT_EQ(callCount("tav__act_create"), 0);
    EXPECT_EQ(dm->replaceAction(info.id, 0, "other_action"), 0);
    EXPECT_EQ(dm->addAction(info.id, "added"), 0);
    EXPECT_EQ(dm->reorderActions(info.id, 2, 0), 0);
    EXPECT_EQ(dm->deleteAction(info.id, 1), 0);
    QList<ActionInfo*> actions;
    EXPECT_EQ(dm->getActions("quick_checks", actions), 0);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->name, "added");
    EXPECT_EQ(actions[1]->name, "quick_drill");
    qDeleteAll(actions);
    // An action without models: its current model is outside the list.
    EXPECT_EQ(dm->getActionErfName(checklistId("fabrication_checks"), 0, current), jov::kUnknownException);
}

TEST_F(DmActionTest, ActionCreatedButNotAddedStaysOut) {
    const int id = checklistId("signal_checks");
    failCall("tav__act_add", 1, 61);
    EXPECT_EQ(dm->addAction(id, "added"), 61);
    EXPECT_EQ(stepChecklist("signal_checks")->actions.size(), 2u);
    failCall("kos__data_get_units", 1, 62);
    EXPECT_EQ(dm->addAction(id, "added"), 62);
    EXPECT_EQ(callCount("tav__act_create"), 1);
}

TEST_F(DmActionTest, ParameterTextAndRefusedValues) {
    const int id = checklistId("signal_checks");
    EXPECT_EQ(dm->updateActionParams(id, 0, "", "pp_tests", "Spacing"), 0);
    EXPECT_EQ(lastArgs("tav__act_upd_act_params"), std::to_string(id) + ", 0, \"((pp_tests=Spacing))\", 0, 1, 1");
    const std::pair<QString, QString> refused[] = {{"pp_tests", "a(b"}, {"pp_tests", "x)"},
                                                   {"pp(x", "v"},       {"a=b", "v"},
                                                   {"", "v"},           {"pp_tests", QString(1100, 'v')}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.first.toStdString() + "=" + r.second.left(8).toStdString());
        EXPECT_EQ(dm->updateActionParams(id, 0, "", r.first, r.second), jov::kUnknownException);
    }
    EXPECT_EQ(callCount("tav__act_upd_act_params"), 1);
    EXPECT_EQ(param(stepChecklist("signal_checks")->actions[0], "pp_tests"), "Spacing");
}

TEST_F(DmActionTest, LayerOrSideParameterForARun) {
    host::Checklist& chk = *stepChecklist("signal_checks");
    chk.actions[1].params = {{"pp_side", "Inner"}};
    struct Case {
        int action;
        QStringList layers;
        QString name;  // empty: nothing written
        QString written;
        QString previous;
    };
    const Case cases[] = {
        {0, {"top", "bot"}, "pp_layer", "top;bot", ".type=signal|power_ground"},
        {1, {"top", "sig3"}, "pp_side", "Top", "Inner"},
        {1, {"top", "bot"}, "pp_side", "Top;Bottom", "Top"},
        {1, {"sig3", "drill"}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers.join(',').toStdString());
        QString name = "x", previous = "x";
        const QString before = param(chk.actions[c.action], c.action == 0 ? "pp_layer" : "pp_side");
        EXPECT_EQ(dm->getActionLayerSide(chk.id, c.action, c.layers, name, previous), 0);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(previous, c.previous);
        EXPECT_EQ(param(chk.actions[c.action], c.action == 0 ? "pp_layer" : "pp_side"),
                  c.name.isEmpty() ? before : c.written);
    }
    EXPECT_EQ(lastArgs("tav__act_upd_act_params"), std::to_string(chk.id) + ", 1, \"((pp_side=Top;Bottom))\", 0, 1, 1");

    // Neither parameter: nothing read beyond the two look-ups, nothing written.
    host::testing::clearJournal();
    QString name = "x", previous = "x";
    EXPECT_EQ(dm->getActionLayerSide(checklistId("fabrication_checks"), 0, {"top"}, name, previous), 0);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(previous.isEmpty());
    EXPECT_EQ(callCount("tav__act_get_param"), 2);
    EXPECT_EQ(callCount("tav__act_upd_act_params"), 0);
}

TEST_F(DmActionTest, ResultsAndModelFiles) {
    const int id = checklistId("signal_checks");
    EXPECT_EQ(dm->freeChecklistResults(id, -1), 0);
    EXPECT_EQ(lastArgs("tav__act_chklist_res_free"), std::to_string(id) + ", 1, -1, 0");
    EXPECT_TRUE(stepChecklist("signal_checks")->actions[0].categories.empty());
    EXPECT_EQ(dm->rereadActionErf(id, 0, QString(513, 'f'), "model.erf"), jov::kUnknownException);
    EXPECT_EQ(callCount("tav__act_chklist_reread_erf"), 0);
}

TEST_F(DmNetTest, NetlistIdsAreLookedUpOnce) {
    QString name;
    EXPECT_EQ(dm->getNetName(0, name), 0);
    EXPECT_EQ(name, "NET_000");
    EXPECT_EQ(dm->getNetName(41, name), 0);
    EXPECT_EQ(name, "VCC");
    int number = -1;
    EXPECT_EQ(dm->getNetNumByName("GND", &number), 0);
    EXPECT_EQ(number, 40);
    EXPECT_EQ(dm->getNetNumByName("NET_003", &number), 0);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(callCount("tav__net_key2netid"), 2);
    number = 9;
    EXPECT_EQ(dm->getNetNumByName("NO_SUCH", &number), host::kHostNotFound);
    EXPECT_EQ(number, 9);
}

// Names cross the host in its local 8-bit encoding, both ways. The host's code page is set to
// Latin-1 here, so a name sent or read in any other encoding (UTF-8, say) would not match.
TEST_F(DmNetTest, NonAsciiNamesCrossTheHostInItsLocalEncoding) {
    struct LocaleCodec {
        QTextCodec* previous = QTextCodec::codecForLocale();
        LocaleCodec() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1")); }
        ~LocaleCodec() { QTextCodec::setCodecForLocale(previous); }
    } latin1;
    const QString name = QStringLiteral("Versorgung_Größe_µ");
    step().nets[5].name = name;
    int number = -1;
    ASSERT_EQ(dm->getNetNumByName(name, &number), 0);
    EXPECT_EQ(number, 5);
    QString back;
    ASSERT_EQ(dm->getNetName(5, back), 0);
    EXPECT_EQ(back, name);
}

TEST_F(DmNetTest, AnIdThatIsNoNetlistIsNotCached) {
    host::world().bridge.netlists[{stepId, 3}] = step().layers[0].id;
    QString name;
    EXPECT_EQ(dm->getNetName(0, name), jov::kUnknownException);
    EXPECT_EQ(internalLines().back().rfind("((((netlistId) >= (1)", 0), 0u);
    host::world().bridge.netlists.erase({stepId, 3});
    EXPECT_EQ(dm->getNetName(0, name), 0);
    EXPECT_EQ(name, "NET_000");
    EXPECT_EQ(callCount("tav__net_key2netid"), 2);
    failCall("tav__net_key2netid", 0, 71);
    JovDataManager other(stepId);
    EXPECT_EQ(other.getNetName(0, name), 71);
}

TEST_F(DmNetTest, EdaNetNames) {
    QString name = "x";
    EXPECT_EQ(dm->getEdaNetName(40, name), 0);
    EXPECT_EQ(name, "GND");
    JovDataManager library(libraryStepId);
    EXPECT_EQ(library.getEdaNetName(0, name), 0);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(DmNetTest, CompareNetlistsSendsItsCommandsInOrder) {
    EXPECT_EQ(dm->compareNetlists(true), 0);
    EXPECT_EQ(lineTexts(),
              (std::vector<std::string>{
                  "netlist_page_open,set=yes,job1=demo_board,step1=pcb,type1=cad,job2=demo_board,step2=pcb,"
                  "type2=cur_cad,mode=hidden",
                  "netlist_recalc,job=demo_board,step=pcb,type=cad,display=top",
                  "netlist_recalc,job=demo_board,step=pcb,type=cur_cad,display=bottom",
                  "netlist_compare,job1=demo_board,step1=pcb,type1=cad,job2=demo_board,step2=pcb,type2=cur_cad,"
                  "display=no,pin_point=yes",
                  "netlist_page_close"}));
    EXPECT_EQ(lineCommands()[0].kosNum, -1);
    EXPECT_EQ(host::testing::lastArgs("gen__line_act").substr(host::testing::lastArgs("gen__line_act").find(',')),
              ", -1, 0, 1, 1, true, null, -1");
}

TEST_F(DmNetTest, AFailedCommandEndsTheSequence) {
    failCall("gen__line_act", 2, 81);
    EXPECT_EQ(dm->compareNetlists(false), 81);
    EXPECT_EQ(callCount("gen__line_act"), 2);
    EXPECT_EQ(lineCommands().size(), 1u);
    // A job name too long for its field is refused before anything is sent.
    host::world().job(jobId)->name = QString(65, 'j');
    host::testing::clearJournal();
    EXPECT_EQ(dm->compareNetlists(false), jov::kUnknownException);
    EXPECT_EQ(callCount("gen__line_act"), 0);
}

TEST_F(DmNetTest, ReloadNamesEachChecklist) {
    EXPECT_EQ(dm->reloadChecklists("signal_checks;mask_checks"), 0);
    EXPECT_EQ(lineTexts().back(), "jov_reload_checklists,job=demo_board,step=pcb,checklists=signal_checks;mask_checks");
    for (const char* names : {"a,b", "a;;b", "", "a=b"}) {
        SCOPED_TRACE(names);
        EXPECT_EQ(dm->reloadChecklists(names), jov::kUnknownException);
    }
    EXPECT_EQ(lineCommands().size(), 1u);
}

TEST_F(DmNetTest, NetlistChecklistStateAndRecalculation) {
    bool hasActions = true, hasIssues = true;
    EXPECT_EQ(dm->getNetlistChecklistState(&hasActions, &hasIssues), 0);
    EXPECT_FALSE(hasActions);
    EXPECT_FALSE(hasIssues);
    EXPECT_EQ(dm->createCadNetsChecklist(), 0);
    EXPECT_EQ(lineTexts().back(), "netlist_page_close");
    EXPECT_EQ(dm->getNetlistChecklistState(&hasActions, &hasIssues), 0);
    EXPECT_TRUE(hasActions);
    EXPECT_FALSE(hasIssues);

    host::testing::clearJournal();
    host::world().bridge.lineCommands.clear();
    EXPECT_EQ(dm->recalcCurrentNetlist(), 0);
    ASSERT_EQ(lineTexts().size(), 3u);
    EXPECT_EQ(lineTexts()[1], "netlist_recalc, job=demo_board, step=pcb, type=cur_cad, display=bottom");
    EXPECT_EQ(dm->recalcCurrentNetlist(), 0);  // the current netlist is active now
    EXPECT_EQ(lineTexts().size(), 3u);
}

TEST_F(DmNetTest, ReportedFlagsAndComponents) {
    EXPECT_EQ(dm->resetReportedFlags(stepId, {}), 0);
    EXPECT_TRUE(callNames("tav__").empty());
    host::Measurement& m = stepChecklist("signal_checks")->actions[0].categories[0].measurements[0];
    m.tags = host::TagReported | host::TagViewed;
    ChecklistInfo info;
    info.id = checklistId("signal_checks");
    EXPECT_EQ(dm->resetReportedFlags(stepId, {&info}), 0);
    EXPECT_EQ(m.tags, static_cast<unsigned>(host::TagViewed));

    // A measurement on a component supports rotation; the host's failure throws its status.
    const host::Component& comp = step().components[0];
    m.location = comp.position;
    const meas_index_struc index{info.id, 0, 0, 0, 0, 0};
    bool supported = false;
    EXPECT_EQ(dm->isCompRotateSupported(index, &supported), 0);
    EXPECT_TRUE(supported);
    int type = -2, first = -2, second = -2;
    EXPECT_EQ(dm->getCompInfo(index, &type, &first, &second), 0);
    EXPECT_EQ(type, comp.side == "bottom" ? 1 : 0);
    EXPECT_GE(first, 0);
    failCall("tav__jov_get_comp_info", 1, 91);
    try {
        dm->getCompInfo(index, &type, &first, &second);
        ADD_FAILURE() << "no exception";
    } catch (const InternalException& e) {
        EXPECT_EQ(e.getErrNumber(), 91);
    }
}
