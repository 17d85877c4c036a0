// The assembly-merge panel: its widget states from the host's parameters and the user's choices,
// the merge run with its failures, the BOM list's refresh, and a merge seen on the merge page.
#include "answer_box.h"
#include "host_fixture.h"
#include "window_fixture.h"

#include "InternalException.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_host_callbacks.h"
#include "kos_merge.h"
#include "setup/jov_asmmerge.h"
#include "setup/jov_asmmergesetup.h"
#include "setup/jov_imergeservices.h"
#include "setup/jov_updatingcombobox.h"
#include "window/jov_resview.h"

#include <QLabel>
#include <QSignalSpy>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FakeMergeWindow : public IMergeServices {
public:
    explicit FakeMergeWindow(host::Step* s) : step(s) {}
    int getStepId() const override { return step->id; }
    // Hands out the step's BOM names, read anew at each call, so a test that changes step->boms
    // afterwards sees the change at the next refresh.
    void stepLayerList(QStringList& out) override { out = step->boms; }
    host::Step* step;
};

QStringList layerNames(const host::Step& step) {
    QStringList names;
    for (const host::Layer& l : step.layers) names << l.name;
    return names;
}

// Drives the set-up form without a result window: the fake window supplies the step, and the host
// world records the commands that a run sends. Tests change the host's parameters first and call
// makeSetup() after that, because the form reads them in its constructor and in init().
class AssemblyMergeSetupTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        loadSampleJob("demo_board");
        step = host::world().jobs.back()->steps.front().get();
        // Registers the step as open in editor 7. The number comes back as the first argument of
        // the merge commands, as the run test checks.
        host::world().bridge.stepEditors[step->id] = 7;
        window = std::make_unique<FakeMergeWindow>(step);
        // The module asks the host's callback whether the parts library answers.
        jov_host_callbacks.isRxlConnected = host::testing::hostCallbacks().isRxlConnected;
    }
    void TearDown() override {
        // The callback table is global, so the entry is cleared here and does not reach tests that
        // never set it.
        jov_host_callbacks.isRxlConnected = nullptr;
        HostTest::TearDown();
    }

    // A set-up form made after the host's state is arranged (the constructor asks for the library).
    std::unique_ptr<JovAssemblyMergeSetup> makeSetup() {
        // The form only borrows the window, which stays owned by the fixture. Tests that need
        // something to happen between construction and init() build the form themselves.
        auto setup = std::make_unique<JovAssemblyMergeSetup>();
        setup->init(window.get(), step->boms, layerNames(*step));
        return setup;
    }

    // Names in the order the host recorded them, so a comparison with a list checks the order of
    // the merges as well as their choice.
    std::vector<std::string> mergeCommands() const {
        std::vector<std::string> names;
        for (const host::EditorCommand& c : host::world().bridge.editorCommands) names.push_back(c.name);
        return names;
    }

    host::Step* step = nullptr;
    std::unique_ptr<FakeMergeWindow> window;
};

// What a widget of the form shows: enabled, checked (check boxes and radio buttons) or visible
// (labels).
struct WidgetState {
    const char* name;
    bool enabled;
    // Compared only for buttons and labels. For container widgets such as bomMergeWidget the value
    // in the table has no effect.
    bool on;
};

bool isOn(JovAssemblyMergeSetup& setup, const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->isChecked();
    // The form is never shown, so isVisible() would be false for each label. isVisibleTo() tells
    // whether the label would appear if the form were shown.
    return w->isVisibleTo(&setup);
}

// One row of the table: host arranges the step before the form exists, user acts on the finished
// form, and only the widgets listed in expected are checked.
struct CascadeCase {
    const char* what;
    std::function<void(host::Step&)> host;  // before the form is made
    std::function<void(JovAssemblyMergeSetup&)> user;  // after init
    std::vector<WidgetState> expected;
};

TEST_F(AssemblyMergeSetupTest, WidgetStatesFollowTheHostAndTheUser) {
    const std::vector<CascadeCase> cases = {
        {"part numbers from the BOM, library connected",
         [](host::Step&) {},
         [](JovAssemblyMergeSetup&) {},
         {{"runBomMergeCheckBox", true, true},
          {"bomMergeWidget", true, true},
          {"attachAttrCheckBox", false, true},
          {"runLibraryMergeCheckBox", true, true},
          {"libraryMergeWidget", true, true},
          {"rxlNotAvailableLabel", true, false},
          {"LibraryMergeUpdateRequiredLabel", true, false},
          {"boardMergeUpdateRequiredLabel", true, false}}},
        {"part numbers from the library",
         [](host::Step& s) { s.assemblyMerge.cpnBased = 1; },
         [](JovAssemblyMergeSetup&) {},
         {{"rxlBasedRadioButton", true, true},
          {"runBomMergeCheckBox", false, false},
          {"bomMergeWidget", false, true},
          {"attachAttrCheckBox", true, true}}},
        {"library not connected",
         [](host::Step&) { host::world().rxlConnected = false; },
         [](JovAssemblyMergeSetup&) {},
         {{"runLibraryMergeCheckBox", false, false},
          {"libraryMergeWidget", false, true},
          {"rxlNotAvailableLabel", true, true},
          {"rxlBasedRadioButton", false, false},
          {"attachAttrCheckBox", false, false}}},
        {"pads only: yes",
         [](host::Step& s) { s.assemblyMerge.padsOnly = 1; },
         [](JovAssemblyMergeSetup&) {},
         {{"padsOnlyYesRadioButton", true, true},
          {"keepOrigNetCheckBox", false, false},
          {"breakNoneNetCheckBox", false, false}}},
        {"pads only: no",
         [](host::Step& s) { s.assemblyMerge.padsOnly = 0; },
         [](JovAssemblyMergeSetup&) {},
         {{"padsOnlyNoRadioButton", true, true},
          {"keepOrigNetCheckBox", true, false},
          {"breakNoneNetCheckBox", true, false}}},
        {"host values out of range keep the form's choices",
         [](host::Step& s) {
             // Neither 7 nor -1 picks a button, so the choices the form starts with stay: pins for
             // the pads, no for the mount type.
             s.assemblyMerge.padsOnly = 7;
             s.assemblyMerge.calcMountType = -1;
         },
         [](JovAssemblyMergeSetup&) {},
         {{"padsOnlyPinsRadioButton", true, true}, {"calcMountNoRadioButton", true, true}}},
        {"the user picks another BOM",
         [](host::Step& s) { s.assemblyMerge.currentBom = QStringLiteral("bom_rev_a"); },
         [](JovAssemblyMergeSetup& setup) {
             // Switched off first, so that finding it checked afterwards proves that the new BOM
             // turns the board merge on again.
             setup.form().runBoardMergeCheckBox->setChecked(false);
             // Index 1 is bom_rev_b, while the host's current BOM was set to bom_rev_a above. The
             // combo box signals a change only when the index really moves.
             setup.form().bomListComboBox->setCurrentIndex(1);
         },
         {{"LibraryMergeUpdateRequiredLabel", true, true},
          {"boardMergeUpdateRequiredLabel", true, true},
          {"runBoardMergeCheckBox", true, true},
          {"boardMergeWidget", true, true}}},
        {"library merge switched off",
         [](host::Step&) {},
         [](JovAssemblyMergeSetup& setup) { setup.form().runLibraryMergeCheckBox->setChecked(false); },
         {{"libraryMergeWidget", false, true}}},
    };
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh world. The step pointer, the editor entry and the window
        // all belong to the previous step, so they are set up again before the case arranges the
        // host.
        host::testing::reset();
        loadSampleJob("demo_board");
        step = host::world().jobs.back()->steps.front().get();
        host::world().bridge.stepEditors[step->id] = 7;
        window = std::make_unique<FakeMergeWindow>(step);
        c.host(*step);
        auto setup = makeSetup();
        c.user(*setup);
        for (const WidgetState& expected : c.expected) {
            SCOPED_TRACE(expected.name);
            auto* w = setup->findChild<QWidget*>(QLatin1String(expected.name));
            // A missing widget ends the whole test, not just this case, because the lines below
            // use the pointer.
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->isEnabled(), expected.enabled);
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(isOn(*setup, w), expected.on);
            }
        }
    }
}

TEST_F(AssemblyMergeSetupTest, InitShowsTheHostsParametersOnce) {
    step->assemblyMerge.currentBom = QStringLiteral("bom_rev_b");
    step->assemblyMerge.refTop = QStringLiteral("top");
    // No layer has this name, so the bottom list must end up without a current entry instead of
    // falling back to the first layer.
    step->assemblyMerge.refBottom = QStringLiteral("nonexistent");
    host::world().templateToleranceMode = 2;
    // The key holds the original text of a tolerance entry and the value its translation. Finding
    // "Eng" as the current text below shows that mode 2 picks this entry and that the list went
    // through the host's translations.
    host::world().translations["@$@#kos_reng@$@#GENERAL@$@#23@$@#Tight (0.1 mm)"] = "Eng";
    auto setup = makeSetup();
    // A second init (the dock shown again) lists everything once.
    setup->init(window.get(), step->boms, layerNames(*step));
    Ui_asmMergeSetupWidget& ui = setup->form();
    EXPECT_EQ(ui.bomListComboBox->count(), 2);
    EXPECT_EQ(ui.bomListComboBox->currentText(), QStringLiteral("bom_rev_b"));
    EXPECT_EQ(ui.topRefLayerListComboBox->count(), static_cast<int>(step->layers.size()));
    EXPECT_EQ(ui.topRefLayerListComboBox->currentText(), QStringLiteral("top"));
    EXPECT_EQ(ui.bottomRefLayerListComboBox->currentIndex(), -1);
    EXPECT_EQ(ui.maxToleranceOptionsComboBox->count(), 3);
    EXPECT_EQ(ui.maxToleranceOptionsComboBox->currentText(), QStringLiteral("Eng"));
    EXPECT_EQ(ui.attachAttrCheckBox->text(),
              QStringLiteral("Attach attribute .no_rxl_package to comps with no RXL Package"));
    // The button ids are the values exchanged with the host. Replace has id 2, for example, and
    // the run test sees it sent as calc_mount_type=2.
    EXPECT_EQ(ui.dubiousMatchButtonGroup->id(ui.keepCadRadioButton), 1);
    EXPECT_EQ(ui.calcMountButtonGroup->id(ui.calcMountReplaceRadioButton), 2);

    // A host BOM name that is not among the step's BOMs: no current entry, no BOM merge.
    step->assemblyMerge.currentBom = QStringLiteral("bom_gone");
    setup->init(window.get(), step->boms, layerNames(*step));
    EXPECT_EQ(ui.bomListComboBox->currentIndex(), -1);
    // Without a current BOM the run leaves out merge_bom and still sends the other two. The exact
    // list also shows that the two init() calls sent no merge.
    setup->runMerge();
    EXPECT_EQ(mergeCommands(), (std::vector<std::string>{"merge_library", "merge_board"}));
}

TEST_F(AssemblyMergeSetupTest, AnUnreadableRecordIsThrown) {
    // init() reads three records from the host. Each pass makes one of them fail and expects the
    // host's error number to arrive unchanged in the exception.
    for (const char* call :
         {"kos__reng_merge_bom_params", "kos__reng_merge_rxl_params", "kos__reng_merge_brd_params"}) {
        SCOPED_TRACE(call);
        // Built by hand because makeSetup() would already run init(), which has to happen inside
        // the try block with the failure armed.
        auto setup = std::make_unique<JovAssemblyMergeSetup>();
        host::testing::failCall(call, 1, 4711);
        try {
            setup->init(window.get(), step->boms, layerNames(*step));
            ADD_FAILURE() << "no exception";
        } catch (InternalException& e) {
            EXPECT_EQ(e.getErrNumber(), 4711);
        }
    }
}

TEST_F(AssemblyMergeSetupTest, ARunSendsTheChosenMergesAndChangesTheBoard) {
    auto setup = makeSetup();
    Ui_asmMergeSetupWidget& ui = setup->form();
    // Looked up by name, so the test does not depend on the order of the BOM list.
    ui.bomListComboBox->setCurrentIndex(ui.bomListComboBox->findText(QStringLiteral("bom_rev_b")));
    ui.noPopCheckBox->setChecked(true);
    ui.calcMountReplaceRadioButton->setChecked(true);
    QSignalSpy done(setup.get(), &JovAssemblyMergeSetup::assemblyMergeDone);
    setup->runMerge();
    EXPECT_EQ(done.count(), 1);
    // The BOM goes first, then the library, then the board, whatever order the user made the
    // choices in.
    EXPECT_EQ(mergeCommands(), (std::vector<std::string>{"merge_bom", "merge_library", "merge_board"}));
    // These are the arguments of the last command, the board merge: 7 is the editor set in the
    // fixture, and calc_mount_type=2 comes from the Replace button chosen above.
    EXPECT_EQ(host::testing::lastArgs("kos__comm_name_exec_params"),
              "7, \"merge_board\", 4, pads_only=2, break_none_net=0, calc_mount_type=2, keep_all_net_data=0");
    // The run also stores the chosen BOM in the host, so a later init() would show it as current.
    EXPECT_EQ(step->assemblyMerge.currentBom, QStringLiteral("bom_rev_b"));
    // The BOM left some components out; each merge reported on the board.
    EXPECT_TRUE(std::any_of(step->components.begin(), step->components.end(),
                            [](const host::Component& c) { return c.ignored; }));
    // Reports are keyed by names such as bom_merge, unlike the commands, which are called
    // merge_bom and so on. Indexing a missing key adds an empty entry, which fails the check.
    for (const char* merge : {"bom_merge", "rxl_merge", "board_merge"})
        EXPECT_FALSE(step->assemblyMerge.reports[QLatin1String(merge)].empty()) << merge;
    // All three merges have run, so neither label has anything left to ask for.
    EXPECT_FALSE(ui.LibraryMergeUpdateRequiredLabel->isVisibleTo(setup.get()));
    EXPECT_FALSE(ui.boardMergeUpdateRequiredLabel->isVisibleTo(setup.get()));
}

// Runs the BOM merge alone, once accepted and once refused. The update labels may appear only in
// the first case, since a refused merge leaves the other results as they were.
TEST_F(AssemblyMergeSetupTest, OnlyAMergedBomAsksForTheOtherMerges) {
    struct Case {
        const char* what;
        bool failBom;
        bool boardLabel;
    };
    for (const Case& c : {Case{"merged", false, true}, Case{"refused by the host", true, false}}) {
        SCOPED_TRACE(c.what);
        host::world().bridge.editorCommands.clear();
        auto setup = makeSetup();
        Ui_asmMergeSetupWidget& ui = setup->form();
        ui.bomListComboBox->setCurrentIndex(0);
        // Must come after the BOM is picked, because picking one can tick the merge boxes again.
        // With both off, the BOM merge is the only command sent.
        ui.runBoardMergeCheckBox->setChecked(false);
        ui.runLibraryMergeCheckBox->setChecked(false);
        // Picking the BOM may already have shown the label. Hidden here, it can only be visible
        // later because of the run.
        ui.boardMergeUpdateRequiredLabel->hide();
        // The failure hits the first command, which is the BOM merge because the other two are
        // switched off.
        if (c.failBom) host::testing::failCall("kos__comm_name_exec_params", 1, 4242);
        QSignalSpy done(setup.get(), &JovAssemblyMergeSetup::assemblyMergeDone);
        const QString box = answerBox([&] { setup->runMerge(); });
        // A box opens exactly when the host refuses; the text of an unexpected one is printed with
        // the failure.
        EXPECT_EQ(!box.isEmpty(), c.failBom) << box.toStdString();
        // The signal comes once per run, after a refusal too, so listeners cannot take it as a
        // sign of success.
        EXPECT_EQ(done.count(), 1);
        EXPECT_EQ(ui.boardMergeUpdateRequiredLabel->isVisibleTo(setup.get()), c.boardLabel);
        EXPECT_EQ(ui.LibraryMergeUpdateRequiredLabel->isVisibleTo(setup.get()), c.boardLabel);
    }
}

TEST_F(AssemblyMergeSetupTest, AFailedMergeDoesNotStopTheOthers) {
    auto setup = makeSetup();
    setup->form().bomListComboBox->setCurrentIndex(0);
    // The order matters: a form made while the library is away has its library merge disabled and
    // unchecked, and merge_library would not be sent at all.
    host::world().rxlConnected = false;  // the library stops answering after the form was made
    QSignalSpy done(setup.get(), &JovAssemblyMergeSetup::assemblyMergeDone);
    // The returned text is not checked here; the wrapper is there to answer a box, which would
    // otherwise wait for a user.
    answerBox([&] { setup->runMerge(); });
    // merge_board still follows the library merge that could not succeed.
    EXPECT_EQ(mergeCommands(), (std::vector<std::string>{"merge_bom", "merge_library", "merge_board"}));
    EXPECT_EQ(done.count(), 1);
}

TEST_F(AssemblyMergeSetupTest, TheBomListIsRefreshedWhenItOpens) {
    auto setup = makeSetup();
    UpdatingComboBox* combo = setup->form().bomListComboBox;
    combo->setCurrentIndex(1);  // bom_rev_b
    // Moves bom_rev_b from index 1 to 2, so a refresh that kept the index would select the wrong
    // BOM.
    step->boms.prepend(QStringLiteral("bom_new"));
    // Created after the first selection, so that one is not counted. The single count at the end
    // covers both refreshes.
    QSignalSpy changed(combo, qOverload<int>(&QComboBox::currentIndexChanged));
    // Opening the list is what triggers the refresh; it is closed again at once so that the next
    // opening refreshes anew.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("bom_rev_b"));
    // The chosen BOM is gone: the first one is current, and no change is reported.
    step->boms = QStringList{QStringLiteral("bom_x"), QStringLiteral("bom_y")};
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->currentText(), QStringLiteral("bom_x"));
    EXPECT_EQ(changed.count(), 0);
}

// Names longer than the fixed character arrays are cut and still end in a null character. Building
// a std::string from the array relies on that, as it reads up to the terminator.
TEST_F(AssemblyMergeSetupTest, TheHostsRecordsAreTerminated) {
    step->assemblyMerge.currentBom = QString(200, QLatin1Char('b'));
    step->assemblyMerge.refTop = QString(100, QLatin1Char('t'));
    kos_merge_bom_params bom{};
    EXPECT_EQ(jov_proxy_merge_bom_params(step->id, &bom), 0);
    // The 200 characters are cut to 67, and the 100 of the layer name below to 64.
    EXPECT_EQ(std::string(bom.bom), std::string(67, 'b'));
    kos_merge_rxl_params rxl{};
    EXPECT_EQ(jov_proxy_merge_rxl_params(step->id, &rxl), 0);
    EXPECT_EQ(std::string(rxl.reftop), std::string(64, 't'));
    char text[8];
    // Eight bytes hold "Attach " with its seven characters and the terminator. A text that does
    // not fit is reported by a nonzero result, but the part that fits is still delivered.
    EXPECT_NE(jov_proxy_get_attach_attr_text(step->id, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), "Attach ");
}

class AssemblyMergeWindowTest : public WindowTest {};

// Follows one merge through the whole module: the panel sends the commands, the host reloads its
// checklists through the callback set here, and the dashboard's merge page shows the findings.
TEST_F(AssemblyMergeWindowTest, AMergeRunShowsItsResultsOnTheMergePage) {
    // The host hands the checklists it reloads to the module, as the demo host does.
    host::world().reloadChecklists = [](int stpid, const char* checklists) {
        // The host knows the step's id and the module its own instance number, so the one is
        // turned into the other before the reload is passed on.
        int n = -1;
        jov__proxy_stpid2jov_num(stpid, &n);
        return jov__proxy_jov_reload_checklists(n, checklists);
    };
    // The open call fills in the instance number, which then serves as index into jov_instances.
    int n = -2;
    ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
    Resview* rv = jov_instances[n].rv;
    ASSERT_NE(rv, nullptr);
    host::testing::setWindowsOff(true);
    JovAssemblyMerge* panel = rv->form().assemblyMergeWidget;
    JovDashboard* dashboard = rv->form().resultViewerWidget;
    // The dock is set up at the open; showing it again lists the BOMs once.
    rv->form().assemblyMergeDockWidget->show();
    ASSERT_EQ(panel->setup()->form().bomListComboBox->count(), 2);

    panel->setup()->form().bomListComboBox->setCurrentIndex(1);
    panel->runMerge();
    AAResultViewer* mergePage = dashboard->page(AssessmentArea::AssemblyMerge);
    ASSERT_NE(mergePage, nullptr);
    ASSERT_NE(mergePage->resultViewer(), nullptr);
    // Adds up the findings of all merge reports. The page must show one measurement for each, and
    // the check for more than zero keeps two empty sides from passing as equal.
    size_t findings = 0;
    for (const auto& report : step->assemblyMerge.reports) findings += report.second.size();
    EXPECT_GT(findings, 0u);
    EXPECT_EQ(mergePage->resultViewer()->measurementCount(), static_cast<int>(findings));
    const host::Checklist* merged = nullptr;
    for (const host::Checklist& c : step->checklists)
        if (c.name == QLatin1String("kardo_assembly_merge")) merged = &c;
    ASSERT_NE(merged, nullptr);
    // The merged checklist has one action for each of the three merges.
    EXPECT_EQ(merged->actions.size(), 3u);
}

}  // namespace
