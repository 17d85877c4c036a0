// The result window's form: objects, initial states, catalogue texts, icons, resource files and
// the shortcuts set in code.
#include "host_fixture.h"

#include "window/jov_resview_form.h"
#include "window/jov_resview_resources.h"
#include "window/jov_resview_shortcuts.h"
#include "window/jov_translator.h"

#include <QAction>
#include <QButtonGroup>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The values are single bits, so a row can combine them: kCheckable | kChecked is 3, kDisabled |
// kHidden is 12. A row with 0 stands for an action that is enabled, visible and not checkable.
enum ActionFlag { kCheckable = 1, kChecked = 2, kDisabled = 4, kHidden = 8 };

// One row feeds several tests: the name lookup, the initial states and the two icon tests. A new
// action in the form needs a single row here to be covered by all of them.
struct ActionRow {
    // Compared with the object name through findChild, so spelling and case must match the form
    // exactly.
    const char* name;
    // The name is appended to the prefix as it stands. Some names have no extension, such as
    // "get_log"; they are full resource names too, but the high-DPI test passes over them because
    // it takes names ending in ".png".
    const char* icon;  // below ":/resview/Resources/"; "" for none
    // Combination of ActionFlag bits, tested one at a time with &.
    int flags;
};

// Every action of the form with its icon and initial state.
const ActionRow kActions[] = {
    {"actionZoom_In", "Zoom In.png", 0},
    {"actionZoom_Out", "Zoom Out.png", 0},
    {"actionLeft", "Left.png", 0},
    {"actionRight", "Right.png", 0},
    {"actionDown", "Down.png", 0},
    {"actionUp", "Up.png", 0},
    {"actionHome", "Zoom Board.png", 0},
    {"actionZoom_by_Area", "Zoom Area.png", kCheckable | kChecked},
    {"actionFirst", "First.png", kDisabled},
    {"actionPrev", "Previous.png", kDisabled},
    {"actionNext", "Next.png", kDisabled},
    {"actionLast", "Last.png", kDisabled},
    {"actionClear_filter", "Clear Criteria.png", 0},
    {"actionUnlock_all_layers", "Unlock.png", 0},
    {"actionSelect", "Select objects.png", kCheckable},
    {"actionSelectByRectangle", "Rectangle.png", kCheckable},
    {"actionSync", "Sync.png", 0},
    {"actionAreaFilter", "Set area filter.png", kCheckable},
    {"actionShareList", "get_sharelist.xpm", kDisabled},
    {"actionDTM", "drill.png", 0},
    {"actionSetViewed", "Viewed.png", kCheckable},
    {"actionClear_area_filter", "Clear area filter.png", 0},
    {"actionShow_All", "Check All.png", kCheckable | kDisabled},
    {"actionFilterOutAllLayers", "select_none.png", 0},
    {"actionFilterIncludeAllLayers", "select_all.png", 0},
    {"actionToggleCategoryDescription", "Question.png", kCheckable},
    {"actionQuit", "", 0},
    {"actionAuto_zoom", "Zoom Selected.png", 0},
    {"actionPan_only", "PanOnly.png", 0},
    {"actionNo_zoom", "Zoom None.png", 0},
    {"actionSnapshot", "check_snapshot.xpm", kDisabled},
    {"actionOptions", "", 0},
    {"actionAbout", "", 0},
    {"actionToggle_Units", "Unit conversion.png", 0},
    {"actionTo_be_Fixed", "Admin Tools.png", kCheckable},
    {"actionSave_Report", "Save.png", 0},
    {"actionReport_Header", "", 0},
    {"actionReset_Report", "", 0},
    {"actionGenerate_Report", "", 0},
    {"actionToggleMPNPkg", "Auto-Generation Table.png", kDisabled},
    {"actionAdd_to_Report", "Add Table Row.png", kDisabled},
    {"actionAdd_Measurement_to_Report", "Add Table Child Row.png", kDisabled},
    {"actionIgnore_Result", "IgnoreResult.png", kCheckable},
    {"actionSeverity", "Range Red.png", 0},
    {"actionRedSeverity", "Range Red.png", 0},
    {"actionYellowSeverity", "Range Yellow.png", 0},
    {"actionGreenSeverity", "Range Green.png", 0},
    {"actionBlueSeverity", "Range Blue.png", 0},
    {"actionComponent_Options", "", 0},
    {"actionFeature_Info", "Information16x16.png", 0},
    {"actionFeature_Find", "Find.png", 0},
    {"actionEDA_Synchronize_Now", "Stations Export.png", 0},
    {"actionEDASyncManual", "", kCheckable},
    {"actionEDASyncAutomatic", "", kCheckable},
    {"actionEDASyncOff", "", kCheckable},
    {"actionChecklist_Editor", "", 0},
    {"runGloballyAction", "Run on Board.png", 0},
    {"runLocallyAction", "Run on Area.png", 0},
    {"runOnProfileAction", "Run on Profile.png", 0},
    {"actionNormal_view", "", kCheckable},
    {"actionReduced_view", "", kCheckable},
    {"actionResults_Only_view", "", kCheckable},
    {"actionHelp", "", 0},
    {"actionRefresh_All_Results", "Refresh.png", kDisabled | kHidden},
    {"actionSnap", "kos_snap_off", 0},
    {"actionMeasure_between_Points", "Measure between Points.png", 0},
    {"actionMeasure_between_Contours", "Measure between Contours.png", 0},
    {"actionMeasure_between_Nets", "Measure between Nets.png", 0},
    {"actionMeasure_Annular_Ring", "Measure Annular Ring.png", 0},
    {"actionRun_Netlist_Analyzer", "grey_netlist_3_small.png", 0},
    {"actionNetlist_Auto_Zoom", "Nets AutoZoom.png", 0},
    {"actionNetlist_Pan_Only", "Nets PanOnly.png", 0},
    {"actionNetlist_No_Zoom", "Nets ZoomNone.png", 0},
    {"actionSelect_connected_features", "SelectConnectedFeatures.png", kCheckable},
    {"actionShow_Netlist_Compare_Report", "get_log", kDisabled},
    {"actionSelect_CAD_Net", "SelectNet.png", kCheckable},
    {"actionQuillet_KEX", "kex_16.png", 0},
    {"actionView_Log", "get_log", 0},
    {"actionConfiguration", "get_config", 0},
    {"actionShow_Histogram_Persistently", "Histogram.png", kCheckable | kChecked},
    {"actionExpand_All", "Expand.png", kDisabled},
    {"actionCollapse_All", "Collapse_all.png", kDisabled},
    {"actionRemove_from_Report", "Remove Table Row.png", kDisabled},
    {"actionRemove_Measurement_from_Report", "Remove Table Child Row.png", kDisabled},
    {"actionGoto_KEX_Constraint", "kex_16.png", kDisabled},
    {"actionProcess_Direction_Left2Right", "process_right_small.png", kCheckable},
    {"actionProcess_Direction_Right2Left", "process_left_small.png", kCheckable},
    {"actionProcess_Direction_Top2Bottom", "process_down_small.png", kCheckable},
    {"actionProcess_Direction_Bottom2Top", "process_up_small.png", kCheckable},
    {"actionToggle_feature_classification", "New 18x18.png", kDisabled},
    {"actionFlag_Filter", "Filter_Panel.png", 0},
    {"actionDesign_Preparation_Rule_Set", "dprs.xpm", 0},
    {"actionProduct_Summary_Setup", "product_summary.xpm", 0},
    {"actionDrill_Tool_Manager_Setup", "New drill.png", 0},
    {"actionMatrix", "Matrix.png", 0},
    {"actionRestore_Default_View", "", 0},
    {"actionAdministrator_Login", "", 0},
    {"actionAdministrator_Logout", "", kDisabled},
    {"actionChange_Administrator_Password", "", 0},
    {"actionOpen_KEX", "kex_16.png", kDisabled},
    {"actionExpand_All_checklist_status", "Expand.png", 0},
    {"actionCollapse_All_checklist_status", "Collapse_all.png", 0},
    {"actionOpen_BOM_Manager", "BOM_icon_22.xpm", 0},
    {"actionPrint", "print", 0},
    {"actionReport_and_Move_to_Next", "", kCheckable | kChecked},
    {"actionMatch_RXL", "Match RXL.png", 0},
    {"actionRun", "get_scr_run", 0},
    {"actionRecord", "get_scr_rec", 0},
    {"actionHistory", "get_scr_history", 0},
    {"actionBinding", "get_scr_bind", 0},
    {"actionDebug", "get_scr_dbg", 0},
    {"actionContinue", "", 0},
    {"actionView_RXL_Packages", "Package Overlay.png", 0},
    {"actionEdit_Components", "", kHidden},
    {"actionMove", "move.png", kCheckable},
    {"actionRotate", "RotateCW.png", kCheckable},
    {"actionDelete", "Delete.png", 0},
    {"actionUndo", "Undo.png", kDisabled},
    {"actionReset_RXL_Package", "Package Delete.png", 0},
    {"actionLocal_Board_Merge", "Board Merge.png", 0},
    {"actionLocal_RXL_Merge", "RXL Merge.png", 0},
    {"actionColors", "Layer_Type.png", 0},
    {"actionNotes", "notes_add", 0},
    {"actionGraphic_Control", "kos_control", 0},
    {"actionConvert_Zones_to_Map_Areas", "", 0},
    {"actionDownload_Classification_Set", "cmdDownload16_2.png", 0},
    {"actionCreate_PDF", "get_job_output_pdf.xpm", 0},
    {"actionPan_XY", "kos_xy", 0},
    {"actionComponent_filter", "comp_filter.xpm", kCheckable},
};

// Names of the form's other objects: widgets, layouts, menus and a button group. Because the kinds
// differ, they are looked up as plain QObject. The match is letter for letter, so an entry has to
// be spelled as the object is named in the form, even where the spelling looks odd.
const char* const kObjects[] = {"centralWidget",
                                "gridLayout_4",
                                "boardViewerWidget",
                                "statusBar",
                                "mainToolBar",
                                "menuBar",
                                "layersDockWidget",
                                "layersDockWidgetContents",
                                "gridLayout_2",
                                "layerStackupWidget",
                                "bviewDockWidget",
                                "bviewDockWidgetContents",
                                "gridLayout",
                                "boardNavigatorWidget",
                                "resultsDockWidget",
                                "resultsDockWidgetContents",
                                "gridLayout_3",
                                "scrollArea_3",
                                "scrollAreaWidgetContents_3",
                                "gridLayout_10",
                                "resultViewerWidget",
                                "assemblyMergeDockWidget",
                                "assemblyMergeDockWidgetContents",
                                "gridLayout_5",
                                "scrollArea_2",
                                "scrollAreaWidgetContents_2",
                                "gridLayout_9",
                                "assemblyMergeWidget",
                                "checklistRunStatusDockWidget",
                                "checklistRunstatusDockWidgetContents",
                                "gridLayout_8",
                                "scrollArea",
                                "scrollAreaWidgetContents",
                                "gridLayout_6",
                                "checklistRunStatusTreeWidget",
                                "checklistRunStatusBottomWidget",
                                "gridLayout_7",
                                "label",
                                "showFailedRadioButton",
                                "showAllRadioButton",
                                "performanceReporrtButtonGroup",
                                "menuFile",
                                "menuScript",
                                "menuEdit",
                                "menuMeasure_Mode",
                                "menuView",
                                "menuZoom_mode",
                                "menuNetlist_Zoom_Mode",
                                "menuView_mode",
                                "menuDock_Widgets",
                                "menuResults",
                                "menuSeverity",
                                "menuRun",
                                "menuRun_Checklist",
                                "runModeMenu",
                                "menuActions",
                                "menuEdit_Components",
                                "menuEDA_Sync_Mode",
                                "menuHelp"};

// JOV_INSTALL_DIR has to expand to a string literal, since QStringLiteral accepts nothing else.
// The same directory must go to the register and the unregister call, which is why both take it
// from here.
QString installDir() { return QStringLiteral(JOV_INSTALL_DIR); }

// Records every source text that the form asks to translate.
class RecordingTranslator : public QTranslator {
public:
    // Qt asks the translator installed last first. Returning a null string means "no answer here",
    // so the lookup goes on to the catalogue translator and the form still gets its normal texts
    // while they are being recorded. The context check keeps out lookups made by other classes.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "resviewMainWindow") == 0) seen << QString::fromUtf8(sourceText);
        return QString();
    }
    // A translator without a loaded file counts as empty, and installTranslator then returns false
    // and sends no language change event. The override makes this one count as filled.
    bool isEmpty() const override { return false; }
    // Mutable because translate() is const in the base class. A list rather than a set, so that a
    // key asked for twice stays visible to the test.
    mutable QStringList seen;
};

// The window is not made in SetUp but by build(), which each test calls when it is ready. This
// leaves room to install a recorder, set translations or name the window first, all of which have
// to happen before setupUi runs.
class FormTest : public HostTest {
protected:
    // As a window does: resources registered while it lives.
    void SetUp() override {
        // The base fixture comes first, and the translator and the resources follow before any
        // window is built: the form asks for its texts, and loads its icons, during setupUi.
        HostTest::SetUp();
        jov::installCatalogueTranslator();
        jov::registerResviewResources(installDir());
    }
    // Runs in the reverse order of SetUp. The window goes before the resources its icons came
    // from, and the host fixture goes last. For a test that never built a window, reset() on the
    // empty pointer does nothing.
    void TearDown() override {
        window.reset();
        jov::unregisterResviewResources(installDir());
        HostTest::TearDown();
    }

    // Makes a new window and points the members of form at its children. Earlier pointers from
    // form are dangling after a second call, because the assignment destroys the previous window
    // with everything in it.
    void build() {
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
    }
    // Searches all descendants, not just direct children, and returns null if no object has both
    // the name and the type. The default QObject finds layouts and button groups as well as
    // widgets. The window must exist, as the pointer is not checked.
    template <class T = QObject>
    T* find(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    // Turns a menu, menu bar or tool bar into a list that can be compared as text: "|" for a
    // separator, the object name of the menu for a submenu entry, otherwise the object name of the
    // action. The separator is tested first, and the order is that of the container.
    QStringList entries(QWidget* container) const {
        QStringList names;
        for (QAction* a : container->actions())
            names << (a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->menu()->objectName() : a->objectName());
        return names;
    }

    // Stays null until build() or the test itself creates a window.
    std::unique_ptr<QMainWindow> window;
    // Its members point to objects inside the window on which setupUi was last called, so they are
    // valid just as long as that window lives.
    Ui_resviewMainWindow form;
};

// The window's own name is checked separately, because findChild looks at descendants and would
// not find the window itself.
TEST_F(FormTest, EveryObjectExistsUnderItsName) {
    build();
    EXPECT_EQ(window->objectName(), "resviewMainWindow");
    for (const char* name : kObjects) EXPECT_TRUE(find(name)) << name;
    for (const ActionRow& row : kActions) EXPECT_TRUE(find<QAction>(row.name)) << row.name;
    // The name list proves that five docks exist, but not that there is no sixth. The count closes
    // that gap, so a new dock has to be added here as well as to kObjects.
    EXPECT_EQ(window->findChildren<QDockWidget*>().size(), 5);
    EXPECT_EQ(window->size(), QSize(1784, 781));
    // Compared as a whole, not as a bit test. QMainWindow starts with AnimatedDocks set as well,
    // so the form must have replaced the default options and not added to them.
    EXPECT_EQ(window->dockOptions(), QMainWindow::AllowTabbedDocks);
}

// setupUi gives its own name just to a window without one. Code that looks the window up by a name
// it chose beforehand depends on this.
TEST_F(FormTest, KeepsAnExistingWindowName) {
    window = std::make_unique<QMainWindow>();
    window->setObjectName("mine");
    form.setupUi(window.get());
    EXPECT_EQ(window->objectName(), "mine");
}

TEST_F(FormTest, ActionsStartInTheirStates) {
    build();
    for (const ActionRow& row : kActions) {
        QAction* a = find<QAction>(row.name);
        // ASSERT, not EXPECT: the lines below use the pointer, and a missing action must end the
        // test instead of crashing it.
        ASSERT_TRUE(a) << row.name;
        EXPECT_EQ(a->isCheckable(), bool(row.flags & kCheckable)) << row.name;
        // For an action that is not checkable isChecked() is false, so kChecked has an effect only
        // together with kCheckable. The rows that use it set both.
        EXPECT_EQ(a->isChecked(), bool(row.flags & kChecked)) << row.name;
        // actionEdit_Components shows why both bits are in the mask: its row has kHidden alone,
        // and yet isEnabled() is expected to be false, since Qt disables an action when it is made
        // invisible.
        EXPECT_EQ(a->isEnabled(), !(row.flags & (kDisabled | kHidden))) << row.name;  // hidden is not enabled
        // This is the action's own visible property. It does not depend on the window, which is
        // never shown in this test.
        EXPECT_EQ(a->isVisible(), !(row.flags & kHidden)) << row.name;
    }
    // The role lets Qt move the entry to the application menu on macOS without guessing from its
    // text.
    EXPECT_EQ(form.actionQuit->menuRole(), QAction::QuitRole);
    // This is the state straight after setupUi. setUpResviewShortcuts later narrows the pan
    // actions to Qt::WidgetShortcut, which ShortcutTest checks.
    EXPECT_EQ(form.actionLeft->shortcutContext(), Qt::WindowShortcut);
}

TEST_F(FormTest, PerformanceReportButtonsAreOneExclusiveGroup) {
    build();
    EXPECT_TRUE(form.showAllRadioButton->isChecked());
    EXPECT_FALSE(form.showFailedRadioButton->isChecked());
    QList<QAbstractButton*> expected{form.showAllRadioButton, form.showFailedRadioButton};
    // The comparison includes the order in which the buttons joined the group: "all" before
    // "failed".
    EXPECT_EQ(form.performanceReporrtButtonGroup->buttons(), expected);
    EXPECT_TRUE(form.performanceReporrtButtonGroup->exclusive());
    // A real click goes through the group, so checking one button has to uncheck the other.
    // Setting the state by hand on both would prove nothing about exclusivity.
    form.showFailedRadioButton->click();
    EXPECT_FALSE(form.showAllRadioButton->isChecked());
    EXPECT_EQ(form.checklistRunStatusTreeWidget->columnCount(), 6);
    EXPECT_EQ(form.checklistRunStatusTreeWidget->headerItem()->text(2), "Elapsed Time (sec.)");
    // The trailing blanks belong to the text and must survive in the catalogue's default.
    EXPECT_EQ(form.label->text(), "Show    ");
}

// Container contents are joined to one string, so a moved, lost or extra entry shows up as a
// readable difference. Submenus appear under their menu's name, for example menuScript near the
// end of the File menu.
TEST_F(FormTest, MenusHoldTheirEntriesInOrder) {
    build();
    EXPECT_EQ(entries(form.menuBar),
              QStringList({"menuFile", "menuEdit", "menuView", "menuResults", "menuRun", "menuActions", "menuHelp"}));
    EXPECT_EQ(entries(form.menuFile).join(' '),
              "actionSave_Report | actionAdministrator_Login actionChange_Administrator_Password "
              "actionAdministrator_Logout | actionPrint actionCreate_PDF | menuScript actionQuit");
    // The trailing "|" is a separator with nothing after it; the form is expected to end the menu
    // this way.
    EXPECT_EQ(entries(form.menuRun).join(' '), "menuRun_Checklist runModeMenu |");
    EXPECT_EQ(entries(form.menuResults).join(' '),
              "actionFirst actionPrev actionNext actionLast menuSeverity | actionShow_All actionUnlock_all_layers | "
              "actionSync actionShareList | actionRefresh_All_Results");
    // Both menus are empty straight after setupUi. The dock menu gets its entries from
    // addDockToggleActions, so an entry placed in the form would come on top of those.
    EXPECT_TRUE(form.menuDock_Widgets->actions().isEmpty());
    EXPECT_TRUE(form.menuRun_Checklist->actions().isEmpty());
    EXPECT_EQ(form.menuView_mode->parent(), form.menuView);

    // One action serves every container that lists it.
    EXPECT_TRUE(form.menuResults->actions().contains(form.actionShareList));
    EXPECT_TRUE(form.menuActions->actions().contains(form.actionShareList));
    EXPECT_TRUE(form.mainToolBar->actions().contains(form.actionShareList));
    const QList<QAction*> bar = form.mainToolBar->actions();
    EXPECT_EQ(bar.first(), form.actionSave_Report);
    EXPECT_EQ(bar.last(), form.actionUndo);
    // Separators are actions too and count in size(): of the 66 entries 8 are separators, which
    // leaves 58 real ones. Adding a button changes the total alone; adding a group with its
    // separator changes both numbers.
    EXPECT_EQ(std::count_if(bar.begin(), bar.end(), [](QAction* a) { return a->isSeparator(); }), 8);
    EXPECT_EQ(bar.size(), 66);
}

// The number in a key identifies its catalogue line. Two texts with the same number would share
// one translation, so the test collects the numbers of all texts looked up during build() and
// rejects repeats.
TEST_F(FormTest, EveryTextIsADistinctCatalogueKey) {
    RecordingTranslator recorder;
    // Must come before build(), since the texts are requested while the form is set up. Being
    // installed last, the recorder is asked ahead of the catalogue translator.
    QCoreApplication::installTranslator(&recorder);
    build();
    // Recording ends here, so lookups made after the build do not count. It also takes the local
    // recorder off Qt's list before it goes out of scope.
    QCoreApplication::removeTranslator(&recorder);
    // Splits a key such as "@$@#jov_resview@$@#GENERAL@$@#1400@$@#Zoom In" and captures the 1400.
    // The dollar signs are escaped because a bare one means end of text in a pattern.
    // DotMatchesEverything lets a text with line breaks match, and ".+" refuses a key without
    // default text.
    const QRegularExpression keyForm(QStringLiteral("^@\\$@#jov_resview@\\$@#GENERAL@\\$@#(\\d+)@\\$@#.+$"),
                                     QRegularExpression::DotMatchesEverythingOption);
    QSet<QString> lines;
    for (const QString& text : recorder.seen) {
        const QRegularExpressionMatch m = keyForm.match(text);
        // A text that is not a key has no number to capture, so the test stops here and names the
        // text. Repeated numbers below are reported with EXPECT, which lists all of them in one
        // run.
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_FALSE(lines.contains(m.captured(1))) << "line used twice: " << text.toStdString();
        lines.insert(m.captured(1));
    }
    // Counts distinct numbers, so a repeated one lowers the total as well as failing above. Adding
    // or removing a translatable text in the form means changing this figure.
    EXPECT_EQ(lines.size(), 252);  // every text, tool tip, shortcut and title of the form
}

// Translations are set before build(), because the form reads them during setupUi. One ordinary
// label, one shortcut and one dock title show that all three kinds go through the catalogue.
TEST_F(FormTest, TextsComeFromTheHostCatalogue) {
    // The literal is split because a hex escape takes in every hex digit that follows. Written as
    // one piece, the "e" of "ern" would become part of the \xdf escape.
    host::testing::setTranslation("@$@#jov_resview@$@#GENERAL@$@#1400@$@#Zoom In",
                                  "Vergr\xf6\xdf"
                                  "ern");
    host::testing::setTranslation("@$@#jov_resview@$@#GENERAL@$@#1407@$@#Left", "Ctrl+L");
    host::testing::setTranslation("@$@#jov_resview@$@#GENERAL@$@#1813@$@#JOV Results", "Ergebnisse");
    build();
    // The catalogue holds bytes in the local 8-bit encoding, so the expected text is decoded the
    // same way. Reading these bytes as UTF-8 would give a different string.
    EXPECT_EQ(form.actionZoom_In->text(), QString::fromLocal8Bit("Vergr\xf6\xdf"
                                                                 "ern"));
    // The shortcut is a catalogue text as well: the string "Ctrl+L" is parsed into a key sequence.
    // A translation can therefore change the key and must remain parsable.
    EXPECT_EQ(form.actionLeft->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(form.resultsDockWidget->windowTitle(), "Ergebnisse");
    // Untranslated keys give their default text.
    EXPECT_EQ(window->windowTitle(), "Kardo Brask");
    EXPECT_EQ(form.actionSave_Report->text(), "&Save");
    EXPECT_EQ(form.actionSave_Report->iconText(), "Save");
    EXPECT_EQ(form.actionNext->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(form.menuZoom_mode->toolTip(), "Auto zoom (set zoom factor per results)");
}

// Works on the translator alone, without window or host fixture. The text after the last separator
// is the answer; the context "c" and the module "m" play no part in it.
TEST(CatalogueTranslator, AnswersOnlyCatalogueKeys) {
    jov::CatalogueTranslator translator;
    EXPECT_EQ(translator.translate("c", "@$@#m@$@#GENERAL@$@#1@$@#Text"), "Text");
    // Null matters here, not just empty. Qt takes a non-null answer as the translation, so an
    // empty but non-null string would blank out every ordinary text in the program.
    EXPECT_TRUE(translator.translate("c", "Plain text").isNull());
    EXPECT_TRUE(translator.translate("c", nullptr).isNull());
    // A source that is merely the beginning of a separator is too short to be a key and must be
    // refused without reading past its end.
    EXPECT_TRUE(translator.translate("c", "@$@").isNull());
    // A second call gives the same result as the first. The fixtures rely on repeated calls being
    // allowed, since each SetUp makes one.
    EXPECT_EQ(jov::installCatalogueTranslator(), jov::installCatalogueTranslator());
}

// Compares pictures, not paths, because a QIcon does not tell which file it was made from. Both
// sides are rendered at 16 pixels and compared as images.
TEST_F(FormTest, IconsLoadFromTheRegisteredResources) {
    build();
    for (const ActionRow& row : kActions) {
        if (!*row.icon) continue;
        const QString path = QStringLiteral(":/resview/Resources/") + QLatin1String(row.icon);
        // Without this check a wrong name in the table could go unnoticed: a missing file gives an
        // empty picture, and two empty pictures compare equal. The null check on the actual image
        // guards the other side.
        ASSERT_TRUE(QFileInfo::exists(path)) << row.icon;
        const QImage expected = QIcon(path).pixmap(16).toImage();
        const QImage actual = find<QAction>(row.name)->icon().pixmap(16).toImage();
        EXPECT_FALSE(actual.isNull()) << row.name;
        EXPECT_EQ(actual, expected) << row.name << " shows another picture than " << row.icon;
    }
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(form.menuSeverity->icon().isNull());
    // No row of kActions names this picture, so it is loaded directly.
    EXPECT_FALSE(QPixmap(":/resview/Resources/show_results_lt.xpm").isNull());
}

// Each icon comes at twice and three times its size too ("name@2x.png"), which the toolkit picks
// for a high-DPI screen.
TEST_F(FormTest, IconsComeAtTheSizesOfHighDpiScreens) {
    // Counts the icons really checked, so that the test cannot pass by skipping every row.
    int icons = 0;
    for (const ActionRow& row : kActions) {
        const QString name = QLatin1String(row.icon);
        if (!name.endsWith(QLatin1String(".png"))) continue;
        const QString path = QStringLiteral(":/resview/Resources/") + name;
        const QSize base = QImage(path).size();
        // An unreadable file has an empty size, and an empty size times two is still empty. The
        // comparison below would then accept a scaled file that cannot be read either.
        ASSERT_FALSE(base.isEmpty()) << row.icon;
        for (int scale : {2, 3}) {
            const QString scaled = path.left(path.size() - 4) + QStringLiteral("@%1x.png").arg(scale);
            EXPECT_EQ(QImage(scaled).size(), base * scale) << qPrintable(scaled);
        }
        ++icons;
    }
    EXPECT_GT(icons, 0);
}

// Looks at both sides of registration: the files on disk, then a picture from each of the three
// path prefixes. After unregistering, two prefixes are gone while ":/dfm2" remains available.
TEST_F(FormTest, ResourceFilesRegisterAndTheSupplierOneStays) {
    for (const jov::ResviewResourceFile& file : jov::resviewResourceFiles())
        EXPECT_TRUE(QFileInfo::exists(jov::resviewResourcePath(file, installDir()))) << file.pattern;
    EXPECT_TRUE(QFileInfo::exists(":/resview/Resources/Save.png"));
    EXPECT_TRUE(QFileInfo::exists(":/vwr/Resources/viewer.png"));
    EXPECT_TRUE(QFileInfo::exists(":/dfm2/Resources/constraint.png"));
    EXPECT_TRUE(host::testing::logLines("ERROR").empty());

    jov::unregisterResviewResources(installDir());
    EXPECT_FALSE(QFileInfo::exists(":/resview/Resources/Save.png"));
    EXPECT_FALSE(QFileInfo::exists(":/vwr/Resources/viewer.png"));
    EXPECT_TRUE(QFileInfo::exists(":/dfm2/Resources/constraint.png"));
    // The result is 3 although one file was still registered, so a file that stayed counts as
    // success. The call also restores the registered state that TearDown expects to undo.
    EXPECT_EQ(jov::registerResviewResources(installDir()), 3);
}

// SetUp has already registered the real files, so this is a further attempt that fails for all
// three. The failure shows in the return value and in the log.
TEST_F(FormTest, ResourceFilesThatCannotRegisterAreOnlyLogged) {
    EXPECT_EQ(jov::registerResviewResources("/nonexistent"), 0);
    const std::vector<std::string> expected{"Unable to load result viewer resource file",
                                            "Unable to load viewer resource file",
                                            "Unable to load KEX viewer resource file"};
    // Compares the complete list of error lines, so the order of the files matters, and an error
    // logged during SetUp would make the test fail too.
    EXPECT_EQ(host::testing::logLines("ERROR"), expected);
}

// Stands in for the window's pan slots.
class PanWindow : public QMainWindow {
    Q_OBJECT
public:
    // Collects the calls in order, so a test can check both which slot ran and how often.
    QStringList panned;
public slots:
    // The slot names follow Qt's on_<object>_<signal> pattern, here object actionDown and signal
    // triggered, and a renamed slot no longer fits it. Slots need Q_OBJECT, and as the class is
    // defined in a .cpp file, the .moc include at the end is required.
    void on_actionDown_triggered() { panned << "down"; }
    void on_actionUp_triggered() { panned << "up"; }
    void on_actionLeft_triggered() { panned << "left"; }
    void on_actionRight_triggered() { panned << "right"; }
};

// Sets the form up on panWindow instead of the inherited window, which stays null. Tests here have
// to use form's members, since find() would go through the null pointer.
class ShortcutTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The form comes first because the shortcuts are set on its actions. Clearing the list in
        // between makes sure that the tests count just the pans they cause themselves.
        form.setupUi(&panWindow);
        panWindow.panned.clear();
        jov::setUpResviewShortcuts(panWindow, pans);
    }
    PanWindow panWindow;
    // Filled by setUpResviewShortcuts in the order down, up, left, right. The shortcuts are
    // children of panWindow, which deletes them; the array does not own them.
    std::array<QShortcut*, 4> pans{};
};

// Checks the result of setUpResviewShortcuts in three steps: fixed keys on six actions, the
// narrowed context of the pan actions, and four separate shortcuts for Shift plus arrow.
TEST_F(ShortcutTest, ActionsGetFixedKeysAndShiftedArrowsPanApplicationWide) {
    const struct {
        QAction* action;
        QKeySequence key;
    } keys[] = {{form.actionFirst, QKeySequence("Ctrl+Shift+Space")},
                {form.actionPrev, QKeySequence("Shift+Space")},
                {form.actionNext, QKeySequence("Space")},
                {form.actionLast, QKeySequence("Ctrl+Space")},
                {form.actionAdd_to_Report, QKeySequence("Ctrl+Shift+R")},
                {form.actionAdd_Measurement_to_Report, QKeySequence("Ctrl+R")}};
    for (const auto& k : keys) {
        EXPECT_EQ(k.action->shortcut(), k.key) << k.action->objectName().toStdString();
        EXPECT_EQ(k.action->shortcutContext(), Qt::WindowShortcut);
    }
    // The pan actions keep the form's catalogue keys as labels; the panes own the plain arrows.
    for (QAction* pan : {form.actionDown, form.actionUp, form.actionLeft, form.actionRight})
        EXPECT_EQ(pan->shortcutContext(), Qt::WidgetShortcut) << pan->objectName().toStdString();
    EXPECT_EQ(form.actionLeft->shortcut(), QKeySequence("Left"));

    // Same order as the pans array; the loop below pairs them by index.
    const QKeySequence shifted[] = {QKeySequence("Shift+Down"), QKeySequence("Shift+Up"), QKeySequence("Shift+Left"),
                                    QKeySequence("Shift+Right")};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pans[i]);
        EXPECT_EQ(pans[i]->key(), shifted[i]);
        // Application-wide, so the keys also work while another window of the program is active,
        // for example a floating dock.
        EXPECT_EQ(pans[i]->context(), Qt::ApplicationShortcut);
        EXPECT_EQ(pans[i]->parent(), &panWindow);
    }
    // Both the plain and the ambiguous activation pan.
    emit pans[2]->activated();
    // Qt emits this signal instead of activated() when several shortcuts match the same key. If it
    // were not connected, a second owner of Shift+Left would stop the panning.
    emit pans[2]->activatedAmbiguously();
    emit pans[3]->activated();
    emit pans[0]->activatedAmbiguously();
    emit pans[1]->activated();
    // Follows the order of the emits: index 2 twice, then 3, 0 and 1. A swapped connection would
    // put the wrong word at that place.
    EXPECT_EQ(panWindow.panned, QStringList({"left", "left", "right", "down", "up"}));
}

// A pane that takes the arrows while it has the focus, as the result tree and the board frame do,
// gets every press; the window's Shift+arrows still pan from there.
TEST_F(ShortcutTest, APaneOwnsThePlainArrowsWhileItHasTheFocus) {
    auto* central = new QWidget(&panWindow);
    auto* pane = new QWidget(central);
    pane->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pane);
    panWindow.setCentralWidget(central);
    // Fires while the pane or one of its children has the focus. No slots are given, because the
    // spies below listen to the signals. As locals, both shortcuts are destroyed before the pane
    // that is their parent, so the pane does not delete them again.
    QShortcut down(QKeySequence(Qt::Key_Down), pane, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QShortcut up(QKeySequence(Qt::Key_Up), pane, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QSignalSpy downs(&down, &QShortcut::activated);
    QSignalSpy ups(&up, &QShortcut::activated);
    // Would record presses for which Qt found a second matching shortcut. This is what happens if
    // a pan action claims the plain arrow for the whole window.
    QSignalSpy ambiguous(&down, &QShortcut::activatedAmbiguously);
    panWindow.show();
    QApplication::setActiveWindow(&panWindow);
    // Shortcuts are matched against the active window and the focus widget, so without activation
    // the key presses below would say nothing. The test stops here if the window does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panWindow));
    pane->setFocus();

    // Several presses in a row, because with competing shortcuts single presses can be lost to the
    // ambiguous signal. Each of the three has to arrive.
    for (int i = 0; i < 3; ++i) QTest::keyClick(pane, Qt::Key_Down);
    QTest::keyClick(pane, Qt::Key_Up);
    EXPECT_EQ(downs.size(), 3);
    EXPECT_EQ(ups.size(), 1);
    EXPECT_EQ(ambiguous.size(), 0);
    EXPECT_TRUE(panWindow.panned.isEmpty());

    // With Shift held, the pane's plain Down shortcut does not match, and the application-wide one
    // pans exactly once.
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(panWindow.panned, QStringList{"down"});
}

}  // namespace

#include "test_window_form.moc"
