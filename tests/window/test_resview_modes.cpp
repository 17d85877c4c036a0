// The result window's mode handlers, process directions, severity default, title and category
// descriptions, on the sample step through an opened window.
#include "window_fixture.h"

#include "answer_box.h"

#include "EBoardView.h"
#include "InternalException.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "gen.h"
#include "panes/jov_resdetail.h"
#include "pim.h"
#include "tav.h"
#include "vosk.h"
#include "window/jov_catdesc.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_reportpoll.h"
#include "window/jov_resview.h"
#include "window/jov_runmenu.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstdlib>
#include <functional>

namespace {

// Opens a fresh window for each test on the fixture's sample step, then silences dialogs and
// empties the call journal. Counts in the tests therefore start after the window has been opened.
// Helpers below read rv at the moment they are called, so none of them may be used after a test
// has closed its window.
class ResviewModesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        rv = openWindow();
        ASSERT_NE(rv, nullptr);
        // Switched off only after the window is open. From here a question box answers itself
        // without a confirmation, so a test that needs the confirmed answer wraps the click in
        // answerBox, and one that needs real window behaviour switches this back on for that step.
        host::testing::setWindowsOff(true);
        host::testing::clearJournal();
    }

    Ui_resviewMainWindow& ui() { return rv->form(); }
    // Found by object name and not through the form, so a renamed or missing action gives null
    // here, and checkedModes would then call isChecked on a null pointer.
    QAction* measure() { return rv->findChild<QAction*>(QStringLiteral("actionMeasure")); }
    // The actions of which one at a time shows the mouse mode. The area filter is left out on
    // purpose: it lies over a mode, and its test relies on this list being entirely unchecked
    // while the filter is on. A new mouse mode has to be added here, or the exclusivity checks
    // won't see it.
    QList<QAction*> modeActions() {
        return {ui().actionZoom_by_Area,
                ui().actionSelect,
                ui().actionSelectByRectangle,
                ui().actionSelect_connected_features,
                ui().actionSelect_CAD_Net,
                ui().actionMove,
                ui().actionRotate,
                measure()};
    }
    // Returns the checked actions in the order of modeActions. Comparing the result with a
    // one-element list checks two things at once: the expected action is on and the other seven
    // are off.
    QList<QAction*> checkedModes() {
        QList<QAction*> on;
        for (QAction* a : modeActions())
            if (a->isChecked()) on << a;
        return on;
    }

    // Not owned by the test. A test that closes the window sets this to null, because the window
    // is deleted soon after and the pointer would dangle.
    Resview* rv = nullptr;
};

TEST_F(ResviewModesTest, OneMouseModeIsOnAndClickingItAgainKeepsIt) {
    struct Case {
        QAction* action;
        // Written as plain numbers, while later tests use the EBoardView names, so a renumbering
        // of the viewer's modes shows up here and nowhere else.
        int state;
    };
    // The cases share one window, and each starts from the mode the previous one left on. From the
    // second case on, the first click is a real switch: select by rectangle, for example, has to
    // move the viewer from 2 to 9 and uncheck Select.
    const Case cases[] = {{ui().actionSelect, 2},
                          {ui().actionSelectByRectangle, 9},
                          {ui().actionSelect_connected_features, 10},
                          {ui().actionSelect_CAD_Net, 11},
                          {ui().actionMove, 12},
                          {ui().actionRotate, 13},
                          {ui().actionZoom_by_Area, 0}};
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_EQ(rv->boardViewer()->mouseState(), c.state) << c.action->objectName().toStdString();
        EXPECT_EQ(checkedModes(), QList<QAction*>{c.action}) << c.action->objectName().toStdString();
        // The mode that is on, clicked again: still on, nothing sent to the viewer.
        host::testing::clearJournal();
        // For a checkable action outside an exclusive group, trigger() flips the check mark before
        // the slot runs. A second click could therefore leave no mode checked at all; the window
        // has to keep the mark and leave the viewer alone.
        c.action->trigger();
        EXPECT_TRUE(c.action->isChecked());
        EXPECT_EQ(host::testing::callCount("setMouseState"), 0);
    }
}

TEST_F(ResviewModesTest, MeasureModeChosenWhileAnotherModeIsOnSwitchesMeasureOn) {
    ui().actionSelect->trigger();
    // Emits the menu's own signal with the entry as argument. This reaches slots connected to the
    // menu, as choosing the entry does, without toggling the entry itself. The single measure
    // action stands for all entries of this menu.
    ui().menuMeasure_Mode->triggered(ui().actionMeasure_between_Nets);
    EXPECT_EQ(checkedModes(), QList<QAction*>{measure()});
    EXPECT_EQ(rv->boardViewer()->mouseState(), EBoardView::MeasureNets);
    // The measure action looks the same in each measure mode, so its tool tip is what names the
    // chosen one.
    EXPECT_EQ(measure()->toolTip(), ui().actionMeasure_between_Nets->text());
    // Another measure mode while measuring: the viewer follows, the action stays on.
    ui().menuMeasure_Mode->triggered(ui().actionMeasure_Annular_Ring);
    EXPECT_EQ(rv->boardViewer()->mouseState(), EBoardView::AnnularRing);
    EXPECT_TRUE(measure()->isChecked());
    measure()->trigger();  // clicking measure while it is on keeps it on
    EXPECT_TRUE(measure()->isChecked());
}

// Checks that the filter is a layer over the current mode: the first click enters it, the second
// goes back to what was on before.
TEST_F(ResviewModesTest, AreaFilterReturnsToTheModeUnderneath) {
    struct Case {
        const char* name;
        // Puts the window into the mode that will lie underneath, either by clicking an action or
        // by emitting the measure menu's signal.
        std::function<void()> enter;
        int state;
        QAction* current;
    };
    const Case cases[] = {
        {"select", [&] { ui().actionSelect->trigger(); }, EBoardView::Select, ui().actionSelect},
        {"measure", [&] { ui().menuMeasure_Mode->triggered(ui().actionMeasure_between_Points); },
         EBoardView::MeasurePoints, measure()},
    };
    // The second case runs in the same window, after Select was restored by the first. It passes
    // only if entering the measure mode replaces the remembered mode: Select, filter, Select, then
    // MeasurePoints, filter, MeasurePoints.
    for (const Case& c : cases) {
        c.enter();
        ui().actionAreaFilter->trigger();
        EXPECT_EQ(rv->boardViewer()->mouseState(), EBoardView::AreaFilter) << c.name;
        // Empty because the filter's own action is not in modeActions, and the mode underneath
        // gives up its check mark while the filter is on.
        EXPECT_TRUE(checkedModes().isEmpty()) << c.name;
        ui().actionAreaFilter->trigger();
        EXPECT_EQ(rv->boardViewer()->mouseState(), c.state) << c.name;
        EXPECT_EQ(checkedModes(), QList<QAction*>{c.current}) << c.name;
    }
}

TEST_F(ResviewModesTest, AnAreaDrawnForTheFilterReturnsToTheMeasureMode) {
    ui().menuMeasure_Mode->triggered(ui().actionMeasure_between_Points);
    ui().actionAreaFilter->trigger();
    // Called directly, in place of a rectangle drawn in the viewer. A finished area has to end the
    // filter just as a second click does, including unchecking the action, or the next click would
    // leave the filter instead of entering it.
    rv->filterAreaSelected(0, 0, 1000, 1000);
    EXPECT_FALSE(ui().actionAreaFilter->isChecked());
    EXPECT_EQ(rv->boardViewer()->mouseState(), EBoardView::MeasurePoints);
    EXPECT_EQ(checkedModes(), QList<QAction*>{measure()});
}

// Every slot that calls the host runs in the guard: the failing call's status is logged where it
// was met, the slot ends there, and the host process goes on.
TEST_F(ResviewModesTest, AFailingHostCallEndsTheSlotInItsGuard) {
    // One slot and one host call inside it. The call is the name under which the journal records
    // it and under which the failure is armed; prepare may be empty.
    struct Case {
        const char* call;
        QAction* action;
        std::function<void()> prepare;
    };
    // setChecked changes the mark without emitting triggered, so the preparation doesn't run the
    // slot under test. It leaves a direction for Clear filter to take away, which leads it to the
    // direction query.
    const auto checkDirection = [this] { ui().actionProcess_Direction_Left2Right->setChecked(true); };
    // Names repeat where several actions use the same host call, such as zoom in and zoom out,
    // because each slot needs its own guard. Show All is checked beforehand so that the click
    // switches it off, which is the way that leads to clearShowAll.
    const Case cases[] = {
        {"setMouseState", ui().actionSelect, {}},
        {"toggleUnits", ui().actionToggle_Units, {}},
        {"tav__data_get_process_directions", ui().actionProcess_Direction_Left2Right, {}},
        {"tav__data_get_process_directions", ui().actionClear_filter, checkDirection},
        {"clearFilterArea", ui().actionClear_area_filter, {}},
        {"clearShowAll", ui().actionShow_All, [this] { ui().actionShow_All->setChecked(true); }},
        {"zoom", ui().actionZoom_In, {}},
        {"zoomHome", ui().actionHome, {}},
        {"pan", ui().actionUp, {}},
        {"featureInfo", ui().actionFeature_Info, {}},
        {"openNotesDialog", ui().actionNotes, {}},
        {"ResetRXLPackage", ui().actionReset_RXL_Package, {}},
        {"undo", ui().actionUndo, {}},
        {"EDASynchronize", ui().actionEDA_Synchronize_Now, {}},
        {"setEDASyncMode", ui().actionEDASyncManual, {}},
        {"openMatrix", ui().actionMatrix, {}},
        {"gen__line_act", ui().actionConfiguration, {}},
        {"gen__line_act", ui().actionConvert_Zones_to_Map_Areas, {}},
        {"gen__line_act", ui().actionShow_Netlist_Compare_Report, {}},
        {"gui__util_help_show", ui().actionHelp, {}},
        {"pim__ver_show_about_dialog", ui().actionAbout, {}},
        {"viewLog", ui().actionView_Log, {}},
        {"saveJob", ui().actionSave_Report, {}},
        {"kos__menu_create_pdf", ui().actionCreate_PDF, {}},
        {"scr__page_show_run", ui().actionRun, {}},
        {"scr__page_continue", ui().actionContinue, {}},
        {"kos__eda_select_view", ui().actionView_RXL_Packages, {}},
        {"downloadSupplier", ui().actionDownload_Classification_Set, {}},
        {"zoom", ui().actionZoom_Out, {}},
        {"pan", ui().actionDown, {}},
        {"setMouseState", ui().actionMove, {}},
        {"setMouseState", ui().actionAreaFilter, {}},
        {"openColorsDialog", ui().actionColors, {}},
        {"openComponentOptionsDialog", ui().actionComponent_Options, {}},
        {"openDTM", ui().actionDTM, {}},
        {"deleteComponent", ui().actionDelete, {}},
        {"openEditComponentsPopup", ui().actionEdit_Components, {}},
        {"featureFind", ui().actionFeature_Find, {}},
        {"openControlDialog", ui().actionGraphic_Control, {}},
        {"LocalRXLMerge", ui().actionLocal_RXL_Merge, {}},
        {"openBOMManager", ui().actionOpen_BOM_Manager, {}},
        {"openPanXYDialog", ui().actionPan_XY, {}},
        {"displaySnap", ui().actionSnap, {}},
        {"toggleMPNPkg", ui().actionToggleMPNPkg, {}},
        {"scr__page_show_record", ui().actionRecord, {}},
        {"scr__hist_show", ui().actionHistory, {}},
        {"scr__bind_show", ui().actionBinding, {}},
        {"scr__page_dbg_show_default", ui().actionDebug, {}},
    };
    for (const Case& c : cases) {
        const std::string name = c.action->objectName().toStdString() + " " + c.call;
        if (c.prepare) c.prepare();
        // A disabled action may ignore trigger(), and the expected call would then be missing for
        // the wrong reason. Whether the window would offer the action at this moment is not tested
        // here.
        c.action->setEnabled(true);
        host::testing::clearJournal();
        host::testing::clearLog();
        // Armed after the preparation and after both clears, so that the failure hits the click
        // and the counts and log lines below belong to it alone. The same status has to come back
        // in the log text.
        host::testing::failCall(c.call, 1, 4711);
        EXPECT_NO_THROW(c.action->trigger()) << name;
        // One call means that the slot reached the host and did not try again after the failure.
        EXPECT_EQ(host::testing::callCount(c.call), 1) << name;
        const std::vector<std::string> errors = host::testing::logLines("ERROR");
        ASSERT_FALSE(errors.empty()) << name;
        // rfind with position 0 matches only at the start, so this is a "begins with" test. The
        // file and line after the folder are left open, which lets code move within the window
        // folder without breaking the test. Only the newest error line is compared.
        EXPECT_EQ(errors.back().rfind("Status 4711 at code/jov/window/", 0), 0u) << errors.back();
    }
}

TEST_F(ResviewModesTest, ZoomModeMenusKeepTheChosenMode) {
    // The title of each menu takes over the text of the chosen entry, which is how the user sees
    // the mode without opening the menu. For the netlist menu the value kept by the window is
    // compared as well.
    ui().menuZoom_mode->triggered(ui().actionPan_only);
    ui().menuNetlist_Zoom_Mode->triggered(ui().actionNetlist_No_Zoom);
    EXPECT_EQ(ui().menuZoom_mode->title(), ui().actionPan_only->text());
    EXPECT_EQ(rv->netlistZoomMode(), EBoardView::NoZoom);
    EXPECT_EQ(ui().menuNetlist_Zoom_Mode->title(), ui().actionNetlist_No_Zoom->text());
}

TEST_F(ResviewModesTest, ViewModeGroupSwitchesOnlyToAnotherMode) {
    // The starting mode is not fixed by the test: 1 selects the reduced view's action and anything
    // else the normal view's. It must not be 2, since that is the mode the second half switches
    // to.
    const int before = rv->viewMode();
    QAction* same = before == 1 ? ui().actionReduced_view : ui().actionNormal_view;
    const QString title = ui().menuView_mode->title();
    // Choosing the mode already in force has to leave both the mode and the menu title as they
    // were.
    same->trigger();
    EXPECT_EQ(rv->viewMode(), before);
    EXPECT_EQ(ui().menuView_mode->title(), title);
    ui().actionResults_Only_view->trigger();
    EXPECT_EQ(rv->viewMode(), 2);
    EXPECT_TRUE(ui().menuView_mode->title().endsWith(ui().actionResults_Only_view->text()));
    EXPECT_FALSE(ui().actionNormal_view->isChecked());
    EXPECT_FALSE(ui().actionReduced_view->isChecked());
}

TEST_F(ResviewModesTest, UnitsToggleTellsThePages) {
    QList<gen_units_enum> told;
    // Records what is sent instead of only counting it, so the check below can compare the value
    // as well.
    QObject::connect(rv, &Resview::unitsChanged, rv, [&told](gen_units_enum units) { told << units; });
    const gen_units_enum before = rv->boardViewer()->units();
    ui().actionToggle_Units->trigger();
    EXPECT_NE(rv->boardViewer()->units(), before);
    // The signal carries the unit after the toggle, not before, and is sent once; a second
    // emission would make the list longer and fail the comparison.
    EXPECT_EQ(told, QList<gen_units_enum>{rv->boardViewer()->units()});
}

TEST_F(ResviewModesTest, BoardMergeNeedsSelectedComponents) {
    ui().actionLocal_Board_Merge->trigger();
    EXPECT_EQ(host::testing::callCount("LocalBoardMerge"), 0);
    // With nothing selected the slot asks for the count once and stops there. The count shows that
    // the click did reach the slot, so the missing merge call isn't just an action without effect.
    EXPECT_EQ(host::testing::callCount("selectedComponentCount"), 1);
}

TEST_F(ResviewModesTest, ProcessDirectionsAreStoredOnlyWhenTheyChange) {
    QList<int> told;
    QObject::connect(rv, &Resview::processDirectionChanged, rv, [&told](ProcessDirections d) { told << d; });
    ui().actionProcess_Direction_Left2Right->setChecked(true);
    ui().actionProcess_Direction_Top2Bottom->setChecked(true);
    // Both boxes are checked first and the signal is then emitted once by hand. The slot gathers
    // the directions from all boxes, so this one run stores LeftToRight and TopToBottom together,
    // with one update and one broadcast. Two trigger() calls would store twice.
    ui().actionProcess_Direction_Top2Bottom->triggered(true);
    EXPECT_EQ(step->processDirections, LeftToRight | TopToBottom);
    EXPECT_EQ(host::testing::callCount("tav__data_change_update"), 1);
    EXPECT_EQ(told, QList<int>{LeftToRight | TopToBottom});
    host::testing::clearJournal();
    // The same combination as the stored one. It has to stop before the set call, because an
    // update without a change would still mark the step's data as changed.
    rv->setProcessDirection(LeftToRight | TopToBottom);
    EXPECT_EQ(host::testing::callCount("tav__data_set_process_directions"), 0);
    EXPECT_EQ(host::testing::callCount("tav__data_change_update"), 0);
    // A window set up again shows the stored directions.
    ui().actionProcess_Direction_Left2Right->setChecked(false);
    // Works in the opposite way to the slot: it reads the stored directions and sets the boxes.
    // Left to right was unchecked above without telling the step, so its mark returns; bottom to
    // top was never stored and stays off.
    rv->updateProcessDirectionActions();
    EXPECT_TRUE(ui().actionProcess_Direction_Left2Right->isChecked());
    EXPECT_TRUE(ui().actionProcess_Direction_Top2Bottom->isChecked());
    EXPECT_FALSE(ui().actionProcess_Direction_Bottom2Top->isChecked());
}

// Checks which severity a reset chooses, and that the button's data, its text and the signal agree
// on it.
TEST_F(ResviewModesTest, SeverityDefaultsToYellowOrTheHostsMinimum) {
    struct Case {
        const char* name;
        bool byConfiguration;
        const char* minimum;  // the host's "min_displayed_severity"
        QAction* expected;
        bool failQuery;
    };
    // Without the environment variable the host's "3" is ignored and yellow is chosen. With it,
    // "3" gives blue and "2" gives green. If the query for the minimum fails, the reset still
    // finishes and falls back to red.
    const Case cases[] = {
        {"default", false, "3", ui().actionYellowSeverity, false},
        {"by configuration", true, "3", ui().actionBlueSeverity, false},
        {"by configuration, green", true, "2", ui().actionGreenSeverity, false},
        {"failed query", true, "3", ui().actionRedSeverity, true},
    };
    for (const Case& c : cases) {
        // Both branches are needed because the variable outlives a loop turn and would otherwise
        // carry over from the case before.
        if (c.byConfiguration)
            setenv("JOV_SEVERITY_BY_CONFIGURATION", "1", 1);
        else
            unsetenv("JOV_SEVERITY_BY_CONFIGURATION");
        host::world().config["min_displayed_severity"] = c.minimum;
        if (c.failQuery) host::testing::failCall("tav__act_get_min_displayed_severity", 1, 4711);
        // A new spy for each case, so its count covers one reset only.
        QSignalSpy spy(rv, &Resview::severityChanged);
        rv->resetSeverity();
        EXPECT_EQ(ui().actionSeverity->data().toInt(), c.expected->data().toInt()) << c.name;
        EXPECT_EQ(ui().actionSeverity->text(), c.expected->text()) << c.name;
        ASSERT_EQ(spy.count(), 1) << c.name;
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.expected->data().toInt()) << c.name;
    }
    // The variable belongs to the process and not to the window, so it would also change the
    // default severity in tests that run later.
    unsetenv("JOV_SEVERITY_BY_CONFIGURATION");
}

TEST_F(ResviewModesTest, TitleNamesTheCustomizationSource) {
    // Used only when the level is 8 and no folder is given; the title then names this design
    // centre.
    host::world().currentDesignCentre = QStringLiteral("demo_dc");
    struct Case {
        const char* name;
        QString before;
        int level;
        QString folder;
        QString after;
    };
    const QString file = QStringLiteral("aaJov.xmlz");
    // The level picks the name in the suffix: 16 user, 8 design centre, 2 system, 1 built-in; 4
    // leaves the title alone. An older suffix is cut away first, so going from 16 to 2 ends with
    // one suffix and not two. The title is kept up to its bracket, and the suffix text brings the
    // "]" with it.
    const Case cases[] = {
        {"user", "JOV [job/pcb]", 16, {}, "JOV [job/pcb] - Customized by <user folder>/aaJov.xmlz"},
        {"older suffix replaced",
         "JOV [job/pcb] - Customized by <user folder>/aaJov.xmlz",
         2,
         {},
         "JOV [job/pcb] - Customized by <system folder>/aaJov.xmlz"},
        {"no bracket", "JOV", 1, {}, "JOV] - Customized by <built-in folder>/aaJov.xmlz"},
        {"design centre of the host",
         "JOV [job/pcb]",
         8,
         {},
         "JOV [job/pcb] - Customized by <demo_dc folder>/aaJov.xmlz"},
        {"design centre given", "JOV [job/pcb]", 8, "dc2", "JOV [job/pcb] - Customized by <dc2 folder>/aaJov.xmlz"},
        {"other level", "JOV [job/pcb]", 4, {}, "JOV [job/pcb]"},
    };
    // A precondition of the table. Checked first, so that a changed fixture default is not
    // mistaken for wrong titles.
    ASSERT_TRUE(rv->isFullFunctionality());
    for (const Case& c : cases) {
        rv->setWindowTitle(c.before);
        host::testing::clearJournal();
        rv->updateCustomizedTitle(c.level, c.folder, file);
        EXPECT_EQ(rv->windowTitle(), c.after) << c.name;
        // The host is asked for its design centre only when the title needs it: level 8 without a
        // folder costs one call, while level 8 with "dc2" and the other levels cost none.
        EXPECT_EQ(host::testing::callCount("gen__kardo_get_current_dc"), c.level == 8 && c.folder.isEmpty() ? 1 : 0)
            << c.name;
    }
}

TEST_F(ResviewModesTest, TitleStaysWhenTheDesignCentreQueryFails) {
    rv->setWindowTitle(QStringLiteral("JOV [job/pcb]"));
    host::testing::failCall("gen__kardo_get_current_dc", 1, 4711);
    // Called directly and not through an action, so no slot guard catches the exception and it
    // reaches the caller. The title is untouched because it is set only after the query has
    // succeeded.
    EXPECT_THROW(rv->updateCustomizedTitle(8, QString(), QStringLiteral("aaJov.xmlz")), InternalException);
    EXPECT_EQ(rv->windowTitle(), QStringLiteral("JOV [job/pcb]"));
}

TEST_F(ResviewModesTest, CategoryDescriptionComesFromTheFileOrTheCategoryText) {
    const QString icons = QStringLiteral(JOV_INSTALL_DIR "/erfem/resources/icons/Categories");
    // The first text holds group, key and note on separate lines. "signal_layer_checks", "p2p" and
    // "(top)" lead to the file's entry for p2p in that group, to the picture
    // signal_layer_checks/p2p.png, and to "(top)" as the note.
    Resview::CategoryDescription shown =
        rv->describeCategory(QStringLiteral("signal_layer_checks\np2p\n(top)"), QStringLiteral("p2p"), {});
    EXPECT_TRUE(shown.description.startsWith(QStringLiteral("Spacing between pads")))
        << shown.description.toStdString();
    EXPECT_EQ(shown.icon, icons + "/signal_layer_checks/p2p.png");
    // The path is built from names, so the test also checks that the installed picture is there.
    EXPECT_TRUE(QFileInfo::exists(shown.icon));
    EXPECT_EQ(shown.note, QStringLiteral("(top)"));
    EXPECT_EQ(host::testing::callCount("imageForCategory"), 1);

    // A key text of two lines: no file description, no picture, no note.
    host::testing::clearJournal();
    shown = rv->describeCategory(QStringLiteral("signal_layer_checks\np2p"), QStringLiteral("Spacing:p2p;x"), {});
    // Taken from the category text because the file is not used: of "Spacing:p2p;x" the part
    // between the colon and the semicolon remains.
    EXPECT_EQ(shown.description, QStringLiteral("p2p"));
    EXPECT_TRUE(shown.icon.isEmpty());
    EXPECT_TRUE(shown.note.isEmpty());
    EXPECT_EQ(host::testing::callCount("imageForCategory"), 0);
}

// ---- The category descriptions file ----

jov::CategoryDescriptionTable parse(const QByteArray& text, bool utf8 = true) {
    QBuffer buffer;
    // The data has to be set before the buffer is opened, since QBuffer does not accept new data
    // while it is open. Text mode turns a carriage return and line feed into a single line feed,
    // so values end in "\n" whatever the input used.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    jov::CategoryDescriptionTable table;
    jov::readCategoryDescriptions(buffer, utf8, table);
    return table;
}

// Checks how one line is split into group, key and value, and from which line on entries count.
TEST(CategoryDescriptions, ReadsEntriesAfterTheVersionLine) {
    struct Case {
        const char* name;
        QByteArray text;
        QString group;
        QString key;
        QString value;  // empty: no entry
    };
    // Two lines: one that looks like an entry but stands before the version line and has to be
    // skipped, and the version line itself, with extra text after the number that must not matter.
    const QByteArray header = "preamble.skipped = yes\ncategory.default.version=8.2.1 and more\n";
    // The group ends at the first dot, so "a.b.c=x" is key "b.c" in group "a". After the key the
    // whole run of "=" and blanks is skipped: "a.k ==  = value = here" leaves "value = here", with
    // the later "=" kept. The line end belongs to the value and is not part of that run, so
    // "pads.clearance = " followed by a line end gives "\n".
    const Case cases[] = {
        {"preamble skipped", header, "preamble", "skipped", {}},
        {"no version line", "pads.clearance = Distance\n", "pads", "clearance", {}},
        {"plain entry", header + "pads.clearance = Distance between pads\n", "pads", "clearance",
         "Distance between pads\n"},
        {"key with dots", header + "a.b.c=x\n", "a", "b.c", "x\n"},
        {"run of = and blanks", header + "a.k ==  = value = here\n", "a", "k", "value = here\n"},
        {"nothing after the key", header + "pads.clearance\n", "pads", "clearance", {}},
        {"the line end is the value", header + "pads.clearance = \n", "pads", "clearance", "\n"},
        {"no dot", header + "pads\n", "pads", "", {}},
        {"later line replaces", header + "g.k=one\ng.k=two\n", "g", "k", "two\n"},
        {"empty lines", header + "\n\ng.k=v\n", "g", "k", "v\n"},
        {"UTF-8", header + "g.k=L\xc3\xa4nge\n", "g", "k", QString::fromUtf8("L\xc3\xa4nge\n")},
    };
    for (const Case& c : cases) {
        const jov::CategoryDescriptionTable table = parse(c.text);
        // A missing group yields an empty group and a missing key an empty text, so this one
        // comparison covers both the filled cases and the "no entry" ones.
        EXPECT_EQ(table.value(c.group).values.value(c.key), c.value) << c.name;
    }
}

TEST(CategoryDescriptions, LongLinesAreReadInChunks) {
    const QByteArray header = "category.default.version=8.2.1\n";
    // 4,998 bytes make one read; the rest of the line is read as a line of its own.
    QByteArray first = "g.k=" + QByteArray(4994, 'a');
    // Follows the 4,998 bytes of "g.k=" plus 4,994 letters with no line end between them. The
    // reader's first chunk is then exactly full, and this text, though on the same line of the
    // file, is split again as an entry of group "h".
    const QByteArray rest = "h.m=tail\n";
    const jov::CategoryDescriptionTable table = parse(header + first + rest);
    // No "\n" at the end here, unlike the other values, because the chunk ended before the line
    // did.
    EXPECT_EQ(table.value("g").values.value("k"), QString(4994, 'a'));
    EXPECT_EQ(table.value("h").values.value("m"), QStringLiteral("tail\n"));
}

TEST(CategoryDescriptions, LocalTextIsDecodedAsUtf8Again) {
    const QByteArray header = "category.default.version=8.2.1\n";
    // Read as UTF-8 with the host's flag false: the value's local bytes are UTF-8 once more.
    const QByteArray doubled = QString::fromUtf8("L\xc3\xa4nge").toUtf8();
    const jov::CategoryDescriptionTable table = parse(header + "g.k=" + doubled + "\n", false);
    // Built with the steps expected of the reader: decode as UTF-8, turn into local bytes, decode
    // as UTF-8 once more. The result depends on the local encoding of the process, so it is
    // computed here and not written out; where that encoding is UTF-8, the text comes back
    // unchanged.
    const QString expected = QString::fromUtf8(QString::fromUtf8(doubled + "\n").toLocal8Bit());
    EXPECT_EQ(table.value("g").values.value("k"), expected);
}

TEST(CategoryDescriptions, WildcardKeysMatchInFileOrder) {
    const jov::CategoryDescriptionTable table =
        parse("category.default.version=8.2.1\nvia.VIA*=first\nvia.v*=second\nvia.via_pad=exact\n");
    struct Case {
        QString key;
        QString description;
    };
    // A "*" in the requested key, not in the file's key, switches from exact lookup to pattern
    // matching. That is why "via_pad" finds its own entry although "VIA*" and "v*" stand earlier
    // and would match it. "x*" fits no pattern and gives an empty text.
    const Case cases[] = {
        {"via*", "first\n"},  // the first key of the file that matches the whole of it
        {"via_pad", "exact\n"},  // no "*": only the key itself
        {"v*", "second\n"},  // "VIA*" does not match "v*"
        {"x*", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jov::findCategoryDescription(table, "via", c.key), c.description) << c.key.toStdString();
    // An unknown group has to give an empty answer as well, not a failure.
    EXPECT_EQ(jov::findCategoryDescription(table, "nogroup", "via*"), QString());
}

// The patterns compiled as the file is read answer as the keys did: "?", sets and "*", case
// ignored, the first in file order, a repeated key's last text under its first place.
TEST(CategoryDescriptions, CompiledPatternsKeepTheAnswers) {
    // The third entry repeats the first key with a new text, and the last key has no wildcard, so
    // the order and the replacement can be told apart.
    const jov::CategoryDescriptionTable table = parse(
        "category.default.version=8.2.1\n"
        "pad.p?d_[ab]*=set\n"
        "pad.PAD*=any pad\n"
        "pad.p?d_[ab]*=set again\n"
        "pad.pad=plain\n");
    const jov::CategoryDescriptionGroup& group = table["pad"];
    // Three keys for four lines: the repeated key keeps its first place and is not listed again.
    // Were it moved to the end, "PAD*" would win for "PAD_A*".
    EXPECT_EQ(group.keys, QStringList({"p?d_[ab]*", "PAD*", "pad"}));
    // Keys and patterns belong together by position, so the two lists must have the same length.
    EXPECT_EQ(group.patterns.size(), group.keys.size());
    struct Case {
        QString key;
        QString description;
    };
    // "pod_b*" fits p?d_[ab]* through "o" and "b", and "PAD_A*" fits it because case is ignored.
    // "pad_c*" fails on the set and falls through to "PAD*". "pa*" lacks the "d" that "PAD*"
    // needs, so nothing answers.
    const Case cases[] = {
        {"pod_b*", "set again\n"}, {"PAD_A*", "set again\n"},
        {"pad_c*", "any pad\n"},   {"pa*", ""},  // "pad" matches only itself
        {"pad", "plain\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jov::findCategoryDescription(table, "pad", c.key), c.description) << c.key.toStdString();
}

// The picture's path is put together from a group and a key, and neither may lead out of the icons
// folder, whether by its characters or through a link.
TEST(CategoryDescriptions, IconPathStaysUnderTheIconsFolder) {
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    const QString icons = install.path() + "/erfem/resources/icons/Categories";
    // Only the "pads" folder is made; the other expected paths don't exist. The function therefore
    // has to answer for missing pictures too, by the names alone.
    ASSERT_TRUE(QDir().mkpath(icons + "/pads"));
    struct Case {
        QString group;
        QString key;
        QString path;
    };
    // Separators, parent steps and the "*" are dropped, not rejected. Group "../../.." shrinks to
    // nothing, so "passwd" lands directly in the icons folder; "a/b" becomes "ab" and "c\d"
    // becomes "cd".
    const Case cases[] = {
        {"pads", "clearance*", icons + "/pads/clearance.png"},
        {"../../..", "passwd", icons + "/passwd.png"},
        {"pads", "../../../../x", icons + "/pads/x.png"},
        {"a/b", "c\\d", icons + "/ab/cd.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jov::categoryIconPath(install.path(), c.group, c.key), c.path) << c.group.toStdString();

    // A link in the folder: followed to a picture inside, never to one outside.
    const QString outside = install.path() + "/secret.png";
    const QString inside = icons + "/pads/real.png";
    // The link targets are made first, so that both links can be resolved. Empty files are enough,
    // because the path is judged and not the picture.
    for (const QString& file : {outside, inside}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside, icons + "/pads/away.png"));
    ASSERT_TRUE(QFile::link(inside, icons + "/pads/here.png"));
    // The link itself lies in the right folder and only its target is outside, so the path text
    // alone would not show it; the link has to be resolved.
    EXPECT_EQ(jov::categoryIconPath(install.path(), "pads", "away"), QString());
    // A permitted link is returned under its own name, here.png, and not under the name of its
    // target.
    EXPECT_EQ(jov::categoryIconPath(install.path(), "pads", "here"), icons + "/pads/here.png");
    EXPECT_EQ(jov::categoryIconPath(install.path(), "pads", "real"), icons + "/pads/real.png");
}

}  // namespace

namespace {

// The set-up docks are the administrator's: these tests start logged in.
class ResviewSetupDocksTest : public ResviewModesTest {
protected:
    void SetUp() override {
        ResviewModesTest::SetUp();
        ASSERT_EQ(pim__login_admin(kAdminPassword), 0);
        // Cleared again after the base class did so, to keep the host calls of the login out of
        // the tests' counts.
        host::testing::clearJournal();
    }
    // Null means that no dock of this name exists in the window. The tests use that to tell "was
    // not made" from "made but empty".
    QDockWidget* dock(const char* name) { return rv->findChild<QDockWidget*>(QLatin1String(name)); }
    static constexpr char kAdminPassword[] = "jov-admin";  // the sample install's (README)
};

TEST_F(ResviewSetupDocksTest, WithoutTheAdministratorEachDockOnlyWarns) {
    struct Case {
        QAction* action;
        const char* dock;
        const char* hostCall;
    };
    // Each host call listed is the one that would fetch the dock's content, so a count of 0 shows
    // that the refusal came before the host was asked.
    const Case cases[] = {
        {ui().actionDesign_Preparation_Rule_Set, "designPreparationRuleSet", "kos__rset_open_editor"},
        {ui().actionProduct_Summary_Setup, "productSummarySetup", "gen__line_get_response"},
        {ui().actionDrill_Tool_Manager_Setup, "drillToolManagerSetup", "vosk__proxy_get_vosk"},
    };
    for (const Case& c : cases) {
        // Logged out elsewhere while this window still shows the action.
        ASSERT_EQ(pim__login_admin(kAdminPassword), 0);
        // Shows the action for the logged-in administrator. It is deliberately not called again
        // after the logout below, so the window is left with an outdated menu when the action is
        // clicked.
        rv->updateAdministratorActions();
        ASSERT_EQ(pim__login_logout_admin(), 0);
        ASSERT_TRUE(c.action->isVisible()) << c.dock;
        host::testing::clearJournal();
        // The click has to check the login anew instead of trusting that the action is visible.
        // answerBox closes the warning and returns its text for the comparison.
        EXPECT_EQ(answerBox([&] { c.action->trigger(); }).toStdString(),
                  "This action needs the administrator to be logged in.");
        EXPECT_EQ(dock(c.dock), nullptr) << c.dock;
        EXPECT_EQ(host::testing::callCount(c.hostCall), 0) << c.dock;
        EXPECT_FALSE(c.action->isVisible()) << c.dock << ": hidden once the logout is seen";
    }
    // The counter-check: with the login back, the same three actions do make docks under the same
    // names, so the nulls above were caused by the logout and not by a misspelt name.
    ASSERT_EQ(pim__login_admin(kAdminPassword), 0);
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_NE(dock(c.dock), nullptr) << c.dock;
    }
}

TEST_F(ResviewSetupDocksTest, EachDockAsksTheHostOnceAndShowsItsWidget) {
    struct Case {
        QAction* action;
        const char* dock;
        const char* hostCall;
        const char* widget;
    };
    // Action, dock name, host call and the object name of the widget that the dock has to show.
    const Case cases[] = {
        {ui().actionDesign_Preparation_Rule_Set, "designPreparationRuleSet", "kos__rset_open_editor", "ruleSetEditor"},
        {ui().actionProduct_Summary_Setup, "productSummarySetup", "gen__line_get_response", "productSummarySetup"},
        {ui().actionDrill_Tool_Manager_Setup, "drillToolManagerSetup", "vosk__proxy_get_vosk", "drillToolManager"},
    };
    for (const Case& c : cases) {
        host::testing::clearJournal();
        c.action->setVisible(true);
        c.action->trigger();
        QDockWidget* made = dock(c.dock);
        ASSERT_NE(made, nullptr) << c.dock;
        ASSERT_NE(made->widget(), nullptr) << c.dock;
        EXPECT_EQ(made->widget()->objectName(), QLatin1String(c.widget));
        EXPECT_EQ(host::testing::callCount(c.hostCall), 1) << c.dock;
        c.action->trigger();
        // The second click finds the existing dock. The same pointer and an unchanged count show
        // that it was neither built again nor filled again.
        EXPECT_EQ(dock(c.dock), made);
        EXPECT_EQ(host::testing::callCount(c.hostCall), 1) << c.dock << ": asked again";
    }
}

TEST_F(ResviewSetupDocksTest, AFailedOpenShowsTheErrorAndLeavesNoDock) {
    // Fails the call that provides the editor, so the slot ends before a dock exists and the
    // window is not left with an empty one.
    host::testing::failCall("kos__rset_open_editor", 1, 4711);
    ui().actionDesign_Preparation_Rule_Set->trigger();
    EXPECT_EQ(dock("designPreparationRuleSet"), nullptr);
    // The product summary reports its own failure and shows an empty dock.
    host::testing::failCall("gen__line_act", 1, 4711);
    ui().actionProduct_Summary_Setup->trigger();
    // The dock is looked up before its widget: here the dock has to exist and only its content is
    // missing, the opposite of the rule set's case above.
    ASSERT_NE(dock("productSummarySetup"), nullptr);
    EXPECT_EQ(dock("productSummarySetup")->widget(), nullptr);
}

TEST_F(ResviewSetupDocksTest, UnsavedDrillToolsKeepTheWindowOpen) {
    ui().actionDrill_Tool_Manager_Setup->trigger();
    QDockWidget* made = dock("drillToolManagerSetup");
    ASSERT_NE(made, nullptr);
    auto* vosk = qobject_cast<VoskViewer*>(made->widget());
    ASSERT_NE(vosk, nullptr);
    // Without a row, item(0, 1) below would be null.
    ASSERT_GT(vosk->table()->rowCount(), 0);
    // Changing the item's text makes the table report a change, as typing does. That marks the
    // data as unsaved: the title gains " *" and the window may not close.
    vosk->table()->item(0, 1)->setText(QStringLiteral("0.250"));
    EXPECT_TRUE(made->windowTitle().endsWith(QLatin1String(" *")));
    EXPECT_FALSE(rv->setupDocksCanClose());
    // Cleared before the save, so the calls counted below cover both the save and the closing
    // question.
    host::testing::clearJournal();
    vosk->save();
    EXPECT_FALSE(made->windowTitle().endsWith(QLatin1String(" *")));
    // More than a question: once nothing is unsaved, this also tells the host's tools to close,
    // and the calls checked below come from it.
    EXPECT_TRUE(rv->setupDocksCanClose());
    EXPECT_EQ(host::testing::callCount("kos__rset_close_page"), 1);
    const std::vector<std::string> calls = host::testing::callNames("gen__line_act");
    EXPECT_EQ(calls.size(), 2u);  // the product summary's close and the drill tool manager's
    // lastArgs sees only the newest of the two calls, so this also fixes the order, with the drill
    // tool manager closing last.
    EXPECT_NE(host::testing::lastArgs("gen__line_act").find("vosk_close,job="), std::string::npos);
}

// A window the host closes hands the host's widgets back; a fresh host state frees them.
TEST_F(ResviewSetupDocksTest, HostWidgetsHandedBackAreFreedWithTheHostsState) {
    const std::pair<QAction*, const char*> tools[] = {
        {ui().actionDesign_Preparation_Rule_Set, "designPreparationRuleSet"},
        {ui().actionProduct_Summary_Setup, "productSummarySetup"},
        {ui().actionDrill_Tool_Manager_Setup, "drillToolManagerSetup"},
    };
    // A QPointer turns null when its widget is deleted, so the test can follow the widgets after
    // the window and its docks are gone.
    std::vector<QPointer<QWidget>> widgets;
    for (const auto& tool : tools) {
        tool.first->trigger();
        ASSERT_NE(dock(tool.second), nullptr) << tool.second;
        widgets.emplace_back(dock(tool.second)->widget());
        ASSERT_FALSE(widgets.back().isNull()) << tool.second;
    }
    rv->boardViewer()->setDeadKos(true);  // no tool is told to close
    // The host closes a window by its slot number, so the slot is found by comparing window
    // pointers.
    for (int i = 0; i < kJovInstanceCount; ++i) {
        if (jov_instances[i].rv == rv) {
            ASSERT_EQ(jov__proxy_close_jov(i, 0, nullptr), 0);
        }
    }
    // Dropped before the pending deletion runs, since the pointer would be invalid afterwards.
    rv = nullptr;
    destroyLater();
    for (const QPointer<QWidget>& w : widgets) ASSERT_FALSE(w.isNull()) << "the host's, not the window's";
    // The widgets have to be alive just before this line and gone just after it, which pins the
    // moment of release to the host's reset and not to the window's end.
    host::testing::reset();
    for (const QPointer<QWidget>& w : widgets) EXPECT_TRUE(w.isNull()) << (w ? qPrintable(w->objectName()) : "");
}

TEST_F(ResviewSetupDocksTest, HostWidgetsOutliveTheirDocks) {
    ui().actionDesign_Preparation_Rule_Set->trigger();
    ASSERT_NE(dock("designPreparationRuleSet"), nullptr);
    QPointer<QWidget> editor = dock("designPreparationRuleSet")->widget();
    ASSERT_FALSE(editor.isNull());
    // With the editor gone the window closes without the host's page: only the window is deleted.
    rv->boardViewer()->setDeadKos(true);
    // Watches the window itself, to prove that it was really deleted and that the editor did not
    // survive merely because the window was still there.
    QPointer<Resview> window = rv;
    for (int i = 0; i < kJovInstanceCount; ++i) {
        if (jov_instances[i].rv == rv) {
            ASSERT_EQ(jov__proxy_close_jov(i, 0, nullptr), 0);
        }
    }
    rv = nullptr;
    destroyLater();
    ASSERT_TRUE(window.isNull());
    ASSERT_FALSE(editor.isNull());
    // Qt deletes child widgets together with their parent. The editor could outlive its dock only
    // by being taken out of it first, so it must have no parent now.
    EXPECT_EQ(editor->parent(), nullptr);
    // With no parent left to delete it, the test releases the editor itself.
    delete editor.data();
}

}  // namespace

namespace {

TEST(RunMenu, ActionDataSelectsTheRun) {
    struct Case {
        const char* name;
        QVariant data;
        bool separator;
        jov::RunMenuCode code;
    };
    // The number has to match exactly and has to be stored as an int: the text "-777" is refused
    // although it could be converted, and -778 is no run. A separator gives no run even with a
    // valid number.
    const Case cases[] = {
        {"step checklist", -777, false, jov::RunMenuCode::StepChecklist},
        {"design centre copy", -888, false, jov::RunMenuCode::DesignCentreCopy},
        {"library copy", -999, false, jov::RunMenuCode::LibraryCopy},
        {"local supplier", -666, false, jov::RunMenuCode::LocalSupplier},
        {"cloud supplier", -555, false, jov::RunMenuCode::CloudSupplier},
        {"separator", -777, true, jov::RunMenuCode::None},
        {"text data", QStringLiteral("-777"), false, jov::RunMenuCode::None},
        {"no data", QVariant(), false, jov::RunMenuCode::None},
        {"other int", -778, false, jov::RunMenuCode::None},
        {"zero", 0, false, jov::RunMenuCode::None},
    };
    for (const Case& c : cases) {
        QAction action(QStringLiteral("signal_checks"));
        action.setData(c.data);
        action.setSeparator(c.separator);
        const jov::RunMenuRequest request = jov::runMenuRequest(&action);
        EXPECT_EQ(request.code, c.code) << c.name;
        // The name comes from the action's text, and only with a recognised code; otherwise it
        // stays empty, so a caller can't pick up a name without a run.
        EXPECT_EQ(request.name, c.code == jov::RunMenuCode::None ? QString() : QStringLiteral("signal_checks"))
            << c.name;
    }
    // A menu can close without a chosen action, so null has to be accepted and gives no run.
    EXPECT_EQ(jov::runMenuRequest(nullptr).code, jov::RunMenuCode::None);
}

}  // namespace

namespace {

TEST_F(ResviewModesTest, ViewerActionsReachTheViewer) {
    struct Case {
        QAction* action;
        const char* call;
    };
    // Configuration has to stay the last entry, because the check after the loop reads the
    // arguments of the newest gen__line_act call.
    const Case cases[] = {
        {ui().actionHome, "zoomHome"},
        {ui().actionPan_XY, "openPanXYDialog"},
        {ui().actionSnap, "displaySnap"},
        {ui().actionFeature_Info, "featureInfo"},
        {ui().actionFeature_Find, "featureFind"},
        {ui().actionDTM, "openDTM"},
        {ui().actionOpen_BOM_Manager, "openBOMManager"},
        {ui().actionComponent_Options, "openComponentOptionsDialog"},
        {ui().actionNotes, "openNotesDialog"},
        {ui().actionColors, "openColorsDialog"},
        {ui().actionGraphic_Control, "openControlDialog"},
        {ui().actionEdit_Components, "openEditComponentsPopup"},
        {ui().actionDelete, "deleteComponent"},
        {ui().actionLocal_RXL_Merge, "LocalRXLMerge"},
        {ui().actionReset_RXL_Package, "ResetRXLPackage"},
        {ui().actionUndo, "undo"},
        {ui().actionToggleMPNPkg, "toggleMPNPkg"},
        {ui().actionEDA_Synchronize_Now, "EDASynchronize"},
        {ui().actionEDASyncAutomatic, "setEDASyncMode"},
        {ui().actionMatrix, "openMatrix"},
        {ui().actionHelp, "gui__util_help_show"},
        {ui().actionConfiguration, "gen__line_act"},
    };
    for (const Case& c : cases) {
        host::testing::clearJournal();
        c.action->trigger();
        EXPECT_EQ(host::testing::callCount(c.call), 1) << c.action->objectName().toStdString();
    }
    // Several requests share gen__line_act, so the count alone does not show that the right one
    // was sent; its argument text does.
    EXPECT_NE(host::testing::lastArgs("gen__line_act").find("show_config_param_popup,show=yes"), std::string::npos);
    // A dialog the stand-in does not have says so.
    ui().actionNotes->trigger();
    EXPECT_TRUE(ui().statusBar->currentMessage().contains(QLatin1String("stand-in host has no")));

    // Read only after the table has run, as a starting value of its own. Zooming in doubles the
    // scale and zooming out halves it, so the pair has to return to the start.
    const double scale = rv->boardViewer()->scale();
    ui().actionZoom_In->trigger();
    EXPECT_DOUBLE_EQ(rv->boardViewer()->scale(), scale * 2);
    ui().actionZoom_Out->trigger();
    EXPECT_DOUBLE_EQ(rv->boardViewer()->scale(), scale);
}

}  // namespace

namespace {

TEST_F(ResviewModesTest, PrintPdfAndScriptPagesAnswerVisibly) {
    host::testing::clearLog();
    ui().actionCreate_PDF->trigger();
    // The PDF goes to the user folder and is named after job and step, with "_board.pdf" at the
    // end.
    const QString pdf = user.path() + "/" + host::world().jobs.back()->name + "_" + step->name + "_board.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the signature at the start is checked: enough to know that a PDF was written and not an
    // empty file or a message.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    struct Case {
        QAction* action;
        const char* logText;
    };
    const Case cases[] = {{ui().actionPrint, "no printer"},
                          {ui().actionRun, "no script run page"},
                          {ui().actionRecord, "no script recorder"},
                          {ui().actionHistory, "no command history"},
                          {ui().actionBinding, "no key bindings page"},
                          {ui().actionDebug, "no script debugger"},
                          {ui().actionContinue, "no paused script"},
                          {ui().actionMatch_RXL, "no RXL library"}};
    for (const Case& c : cases) {
        host::testing::clearLog();
        c.action->trigger();
        const std::vector<std::string> lines = host::testing::logLines("NONE");
        // Exactly one line: the action has to say that the page isn't there, and say it once. The
        // log is cleared before each click so that an earlier answer can't count.
        ASSERT_EQ(lines.size(), 1u) << c.action->objectName().toStdString();
        EXPECT_NE(lines[0].find(c.logText), std::string::npos) << lines[0];
    }
}

}  // namespace

namespace {

TEST(ReportPoll, PdfNameIsTheFirstFreeNameBesideTheReport) {
    struct Case {
        const char* name;
        QString report;
        QSet<QString> existing;
        QString pdf;
    };
    // The plain name is tried first, then "_1", "_2" and so on; with report.pdf and report_1.pdf
    // taken the answer is report_2.pdf. Only a suffix at the end is replaced, so the folder x.xml
    // keeps its name.
    const Case cases[] = {
        {"free", "/jobs/a/report.xml", {}, "/jobs/a/report.pdf"},
        {"taken", "/jobs/a/report.xml", {"/jobs/a/report.pdf"}, "/jobs/a/report_1.pdf"},
        {"two taken", "/jobs/a/report.xml", {"/jobs/a/report.pdf", "/jobs/a/report_1.pdf"}, "/jobs/a/report_2.pdf"},
        {"folder with .xml", "/jobs/x.xml/report.xml", {}, "/jobs/x.xml/report.pdf"},
        {"no suffix", "/jobs/a/report", {}, "/jobs/a/report.pdf"},
    };
    for (const Case& c : cases) {
        // The question whether a file exists is passed in as a function, so the cases need no
        // files on disk.
        const auto exists = [&c](const QString& path) { return c.existing.contains(path); };
        EXPECT_EQ(jov::reportPdfName(c.report, exists), c.pdf) << c.name;
    }
    // Every name taken: the search ends.
    EXPECT_EQ(jov::reportPdfName("/jobs/a/report.xml", [](const QString&) { return true; }), QString());
}

}  // namespace

namespace {

TEST_F(ResviewModesTest, SyncClosesTheWindowBackToTheEditorOnceConfirmed) {
    // Not confirmed (windows off: the question answers without Ok): the window stays.
    ui().actionSync->trigger();
    // Checked on its own, because the calls below go through the returned pointer.
    ASSERT_NE(jov::windowRegistry(), nullptr);
    Resview* still = nullptr;
    EXPECT_TRUE(jov::windowRegistry()->windowOfStep(step->id, &still));
    EXPECT_EQ(still, rv);

    const QString question = answerBox([&] { ui().actionSync->trigger(); });
    EXPECT_FALSE(question.isEmpty());
    destroyLater();
    Resview* gone = nullptr;
    // Two answers count as closed: the registry no longer knows the step, or it knows it without a
    // window.
    EXPECT_FALSE(jov::windowRegistry()->windowOfStep(step->id, &gone) && gone);
    rv = nullptr;
}

}  // namespace

namespace {

// The stand-in host answers these requests with a small widget of its own and a log line.
TEST_F(ResviewModesTest, HostAnswersAreShown) {
    struct Case {
        QAction* action;
        const char* widget;
        const char* logText;
    };
    // Each answer is kept under its widget's name, and its log text has to appear among the lines
    // of that click.
    const Case cases[] = {
        {ui().actionView_Log, "hostLogView", "Log: "},
        {ui().actionMatrix, "hostLayerMatrix", "layers"},
        {ui().actionConfiguration, "hostConfiguration", "parameters shown"},
        {ui().actionConvert_Zones_to_Map_Areas, "hostZoneConversion", "no zone layers"},
        {ui().actionDownload_Classification_Set, "hostClassificationDownload", "Classification sets downloaded"},
    };
    for (const Case& c : cases) {
        host::testing::clearLog();
        c.action->setEnabled(true);
        c.action->trigger();
        // The lookup creates an empty entry if the name is missing, and the assertion after it
        // then fails cleanly instead of a null widget being used.
        const QPointer<QWidget> answer = host::world().windows.answers[c.widget];
        ASSERT_TRUE(answer) << c.widget;
        std::string logged;
        // An answer may take more than one log line, so the lines are joined before the search.
        for (const std::string& line : host::testing::logLines("NONE")) logged += line;
        EXPECT_NE(logged.find(c.logText), std::string::npos) << c.widget << ": " << logged;
    }
    // The matrix lists the step's layers; the configuration never shows a password's hash.
    auto* matrix = qobject_cast<QTableWidget*>(host::world().windows.answers["hostLayerMatrix"].data());
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->rowCount(), step->layers.size());
    EXPECT_EQ(matrix->item(0, 0)->text(), step->layers.front().name);
    // Puts a recognisable value into the configuration, so that the table, filled anew by the next
    // click, can be searched for it.
    host::world().config["admin_password_hash"] = "secret-hash";
    ui().actionConfiguration->trigger();
    auto* config = qobject_cast<QTableWidget*>(host::world().windows.answers["hostConfiguration"].data());
    ASSERT_NE(config, nullptr);
    for (int row = 0; row < config->rowCount(); ++row)
        EXPECT_NE(config->item(row, 1)->text(), QStringLiteral("secret-hash"));
    // A second download finds every set local: the answer says so.
    host::testing::clearLog();
    // Relies on the download already made in the loop above; on its own this would be a first
    // download with a different answer.
    ui().actionDownload_Classification_Set->trigger();
    std::string logged;
    for (const std::string& line : host::testing::logLines("NONE")) logged += line;
    EXPECT_NE(logged.find("local already"), std::string::npos) << logged;
}

TEST_F(ResviewModesTest, EdaSyncModeMenuFollowsTheChosenMode) {
    ui().actionEDASyncOff->trigger();
    EXPECT_TRUE(ui().actionEDASyncOff->isChecked());
    // With synchronization off there is nothing to start by hand, so the "now" action is disabled;
    // the manual mode enables it again.
    EXPECT_FALSE(ui().actionEDA_Synchronize_Now->isEnabled());
    EXPECT_TRUE(ui().menuEDA_Sync_Mode->title().endsWith(ui().actionEDASyncOff->text()));
    ui().actionEDASyncManual->trigger();
    EXPECT_TRUE(ui().actionEDA_Synchronize_Now->isEnabled());
    EXPECT_TRUE(ui().actionEDASyncManual->isChecked());
    EXPECT_FALSE(ui().actionEDASyncOff->isChecked());
    EXPECT_TRUE(ui().menuEDA_Sync_Mode->title().endsWith(ui().actionEDASyncManual->text()));
    // A mode the viewer refuses leaves the menu as it was.
    host::testing::failCall("setEDASyncMode", 1, 4711);
    // The viewer is asked first and the menu changed afterwards. The failure therefore stops the
    // slot while the title and the "now" action still show the manual mode.
    ui().actionEDASyncOff->trigger();
    EXPECT_TRUE(ui().actionEDA_Synchronize_Now->isEnabled());
    EXPECT_TRUE(ui().menuEDA_Sync_Mode->title().endsWith(ui().actionEDASyncManual->text()));
}

TEST_F(ResviewModesTest, RxlPackagesShowTheHostsPageAndSyncClosesIt) {
    ui().actionView_RXL_Packages->setEnabled(true);
    ui().actionView_RXL_Packages->trigger();
    auto* dock = rv->findChild<QDockWidget*>(QStringLiteral("displayRXLPackages"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(host::testing::callCount("kos__eda_select_view"), 1);
    // The host's page lists the step's packages.
    auto* packages = dock->findChild<QTableWidget*>(QStringLiteral("componentPackageTable"));
    ASSERT_NE(packages, nullptr);
    // Several components can share a package, so a set reduces them to distinct names, one for
    // each table row.
    QSet<QString> stepPackages;
    for (const host::Component& c : step->components) stepPackages.insert(c.package);
    ASSERT_FALSE(stepPackages.isEmpty());
    EXPECT_EQ(packages->rowCount(), stepPackages.size());
    // Shown again: the same dock, no second page.
    ui().actionView_RXL_Packages->trigger();
    EXPECT_EQ(host::testing::callCount("kos__eda_select_view"), 1);

    answerBox([&] { ui().actionSync->trigger(); });
    // Checked before the deferred deletion runs: the host's page has to be closed as part of the
    // confirmed sync, not as a side effect of the window's deletion.
    EXPECT_EQ(host::testing::callCount("kos__eda_close_disp_pkg_page"), 1);
    destroyLater();
    rv = nullptr;
}

TEST_F(ResviewModesTest, RefreshAllResultsReloadsOnce) {
    ui().actionRefresh_All_Results->setEnabled(true);
    ui().actionRefresh_All_Results->trigger();
    EXPECT_GT(host::testing::callCount("setupOrderedMeasCollection"), 0);
    // The action switches itself off after the reload, which keeps the user from reloading again
    // while nothing has changed.
    EXPECT_FALSE(ui().actionRefresh_All_Results->isEnabled());
}

// A tab change hands the step's process directions to the new page.
TEST_F(ResviewModesTest, TabChangeStoresAndBroadcastsTheProcessDirections) {
    for (QAction* a : {ui().actionProcess_Direction_Right2Left, ui().actionProcess_Direction_Left2Right,
                       ui().actionProcess_Direction_Bottom2Top})
        a->setChecked(false);
    // Set without emitting triggered, so nothing is stored yet; the tab change below has to pick
    // the mark up from the box.
    ui().actionProcess_Direction_Top2Bottom->setChecked(true);
    QSignalSpy told(rv, &Resview::processDirectionChanged);
    // Windows are allowed for the tab change only and silenced again right after it.
    host::testing::setWindowsOff(false);
    rv->form().resultViewerWidget->selectTabByText(QStringLiteral("Solder"));
    host::testing::setWindowsOff(true);
    // At least one and not exactly one, since the test leaves open how often a tab change repeats
    // the signal.
    ASSERT_GE(told.count(), 1);
    int stored = 0;
    // Read back through the host's own query, so the value is known to have reached the step and
    // not just the window.
    ASSERT_EQ(tav__data_get_process_directions(step->id, &stored), 0);
    EXPECT_EQ(stored, static_cast<int>(TopToBottom));
}

}  // namespace

namespace {

// The plain result viewer and its reduced pads mode: what the window leaves out, and the paths
// that still run there.
class PlainViewerTest : public WindowTest {
protected:
    void open(bool reducedPads) {
        // Both flags have to be set before the window opens, because they decide how it is built.
        // That is why each test calls this itself instead of relying on a SetUp. The journal isn't
        // cleared here, so calls made during the opening can be counted.
        host::world().bridge.fullFunctionality = false;
        host::world().bridge.dfm4Pads = reducedPads;
        rv = openWindow();
        ASSERT_NE(rv, nullptr);
        host::testing::setWindowsOff(true);
    }
    Ui_resviewMainWindow& ui() { return rv->form(); }
    Resview* rv = nullptr;
};

TEST_F(PlainViewerTest, ThePlainViewerKeepsItsFiltersAndLeavesTheCustomizationOut) {
    // Cleared before the opening, unlike in the other fixture, because the calls made while the
    // window opens are what this test counts.
    host::testing::clearJournal();
    open(false);
    EXPECT_TRUE(rv->windowTitle().startsWith(QStringLiteral("Result Viewer ["))) << rv->windowTitle().toStdString();
    EXPECT_FALSE(ui().actionOptions->isVisible());
    EXPECT_FALSE(ui().actionToggleMPNPkg->isVisible());
    EXPECT_NE(rv->checklistFilter(), nullptr);
    // Its page took the window's filters when the window was first shown: the step's directions
    // were read for it.
    EXPECT_GT(host::testing::callCount("tav__data_get_process_directions"), 1);
    EXPECT_EQ(ui().actionRedSeverity->data().toInt(), 0);
    EXPECT_EQ(ui().actionBlueSeverity->data().toInt(), 3);
}

// The page's category description follows the window's toggle from the open on, and the toggle.
TEST_F(PlainViewerTest, TheCategoryDescriptionFollowsTheToggleFromTheOpen) {
    open(false);
    ASSERT_FALSE(ui().actionToggleCategoryDescription->isChecked());
    AAResultViewer* page = rv->form().resultViewerWidget->currentViewer();
    ASSERT_NE(page, nullptr);
    auto* description = page->detailPane()->findChild<QFrame*>(QStringLiteral("bottomFrame"));
    ASSERT_NE(description, nullptr);
    // isHidden tells whether the frame itself was hidden and does not depend on its parents being
    // on screen, as isVisible would.
    EXPECT_TRUE(description->isHidden());
    ui().actionToggleCategoryDescription->trigger();
    EXPECT_FALSE(description->isHidden());
}

TEST_F(PlainViewerTest, ReducedPadsModeHasNoChecklistFilterAndAsksOnlyTheUserOnClose) {
    open(true);
    EXPECT_EQ(rv->checklistFilter(), nullptr);
    EXPECT_FALSE(ui().menuSeverity->menuAction()->isVisible());
    // The run menu is taken out of the menu bar and not just hidden, so the bar's list is searched
    // instead of a visible flag being read.
    EXPECT_FALSE(ui().menuBar->actions().contains(ui().menuRun->menuAction()));
    for (QAction* a : {ui().actionFlag_Filter, ui().actionChecklist_Editor, ui().actionShareList,
                       ui().actionView_RXL_Packages, ui().actionNotes})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // Clear filter without a checklist filter: severity, flags and directions only.
    ui().actionProcess_Direction_Left2Right->setChecked(true);
    // There is no checklist filter in this mode, so this also checks that the slot gets past the
    // null pointer and still clears the directions.
    ui().actionClear_filter->trigger();
    EXPECT_FALSE(ui().actionProcess_Direction_Left2Right->isChecked());
    // The host's constraint windows and set-up docks are not asked.
    host::testing::clearJournal();
    EXPECT_FALSE(rv->confirmClose());  // windows off: the user's question answers Cancel
    EXPECT_EQ(host::testing::callCount("closeService"), 0);
    EXPECT_EQ(host::testing::callCount("kos__rset_can_close"), 0);
}

}  // namespace
