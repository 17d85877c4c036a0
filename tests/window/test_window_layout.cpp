// View modes and dock tool bars over the result window's form.
#include "host_fixture.h"

#include "window/jov_resview_form.h"
#include "window/jov_resview_layout.h"
#include "window/jov_translator.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <memory>

namespace {

// Unlike FormTest, this fixture builds the window for each test in SetUp and registers no resource
// files, as its tests look at visibility, states and order but not at pictures.
class LayoutTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Installed before setupUi, so the form's keys turn into their default texts. The dock
        // titles compared further down depend on it.
        jov::installCatalogueTranslator();
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
        // Gets a name and the window as parent, so a lookup by object name finds it just like the
        // form's own actions.
        measure = new QAction(window.get());
        measure->setObjectName("actionMeasure");
    }
    // Uses the lookup result unchecked, so the name has to belong to an existing action of the
    // window.
    bool enabled(const char* name) const { return window->findChild<QAction*>(QLatin1String(name))->isEnabled(); }
    QStringList names(QToolBar* bar) const {
        QStringList out;
        for (QAction* a : bar->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return out;
    }
    // Direct children only, so a tool bar nested deeper inside the dock's contents is not counted
    // as a row.
    QList<QToolBar*> bars(QMainWindow* inner) const {
        return inner->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    }

    std::unique_ptr<QMainWindow> window;
    Ui_resviewMainWindow form;
    QAction* measure = nullptr;
};

// For an unknown mode the two functions differ: the suffix falls back to "normal", while the
// layout is null. Callers of viewModeLayout therefore have to handle null, as -1 and 3 show.
TEST(ViewModeTable, SuffixesAndUnknownModes) {
    const struct {
        int mode;
        const char* suffix;
        bool known;
    } cases[] = {{0, "normal", true},
                 {1, "reduced", true},
                 {2, "results_only", true},
                 {-1, "normal", false},
                 {3, "normal", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(jov::viewModeSuffix(c.mode), c.suffix) << c.mode;
        EXPECT_EQ(jov::viewModeLayout(c.mode) != nullptr, c.known) << c.mode;
    }
}

TEST_F(LayoutTest, ModesEnableBoardAndAreaFilterActions) {
    // The modes run one after another on the same window, so their order matters. The second 2
    // disables everything again, which gives the unknown mode 9 something to restore and shows
    // that it acts like normal.
    const struct {
        int mode;
        bool board;
        bool area;
    } cases[] = {{1, false, true}, {2, false, false}, {0, true, true}, {2, false, false}, {9, true, true}};
    for (const auto& c : cases) {
        jov::enableActionsForViewMode(*window, c.mode);
        for (const char* name : jov::boardActionNames()) EXPECT_EQ(enabled(name), c.board) << c.mode << " " << name;
        for (const char* name : jov::areaFilterActionNames()) EXPECT_EQ(enabled(name), c.area) << c.mode << " " << name;
        EXPECT_TRUE(enabled("actionSync")) << "not a board action";
    }
    // Keeps the loops above from passing on a shortened list.
    EXPECT_EQ(jov::boardActionNames().size(), 16u);
}

// Uses isHidden() because the window is never shown: isVisible() would be false for every widget,
// whereas isHidden() tells whether a widget itself was hidden.
TEST_F(LayoutTest, ReducedHidesTheBoardAndResultsOnlyClosesTheOverview) {
    jov::showViewMode(*window, jov::kReducedView);
    EXPECT_TRUE(form.boardViewerWidget->isHidden());
    EXPECT_TRUE(form.centralWidget->isHidden());
    EXPECT_TRUE(form.layersDockWidget->isHidden());
    EXPECT_FALSE(form.bviewDockWidget->isHidden());
    EXPECT_FALSE(form.actionZoom_In->isEnabled());

    jov::showViewMode(*window, jov::kResultsOnlyView);
    EXPECT_TRUE(form.bviewDockWidget->isHidden());
    EXPECT_FALSE(form.actionAreaFilter->isEnabled());

    // Going back from results-only has to reopen the overview that this mode closed, while the
    // board stays hidden.
    jov::showViewMode(*window, jov::kReducedView);
    EXPECT_FALSE(form.bviewDockWidget->isHidden());
    EXPECT_TRUE(form.boardViewerWidget->isHidden());

    jov::showViewMode(*window, jov::kNormalView);
    EXPECT_FALSE(form.boardViewerWidget->isHidden());
    EXPECT_FALSE(form.centralWidget->isHidden());
    EXPECT_FALSE(form.layersDockWidget->isHidden());
    EXPECT_TRUE(form.actionZoom_In->isEnabled());
}

TEST_F(LayoutTest, UserClosedDocksStayAsTheUserLeftThem) {
    // A layers dock closed by hand: reduced keeps the board, normal does not reopen the dock.
    form.layersDockWidget->close();
    // In the previous test reduced mode hid the board together with an open layers dock. With that
    // dock already closed, the board stays.
    jov::showViewMode(*window, jov::kReducedView);
    EXPECT_FALSE(form.boardViewerWidget->isHidden());
    jov::showViewMode(*window, jov::kNormalView);
    EXPECT_TRUE(form.layersDockWidget->isHidden());

    // An unknown mode must not reopen the dock either.
    jov::showViewMode(*window, 7);
    EXPECT_TRUE(form.layersDockWidget->isHidden());
    EXPECT_FALSE(form.boardViewerWidget->isHidden());
}

TEST_F(LayoutTest, DockMenuListsTheDocksOrGoesWhenThereAreNone) {
    // Deleting the dock removes it from the window's children, so four of the form's five docks
    // are left to list.
    delete form.assemblyMergeDockWidget;  // as in the reduced pads mode
    jov::addDockToggleActions(*window, form.menuDock_Widgets, form.menuView);
    QStringList titles;
    for (QAction* a : form.menuDock_Widgets->actions()) titles << a->text();
    EXPECT_EQ(titles.join(", ").toStdString(), "Layer Controls, Board Overview, JOV Results, Performance Report");
    // Shown first, so that the overview is open and triggering its entry, index 1, closes it.
    window->show();
    form.menuDock_Widgets->actions()[1]->trigger();
    EXPECT_TRUE(form.bviewDockWidget->isHidden());

    // A window without docks: the submenu's entry is expected to leave the parent menu, so that no
    // empty submenu remains.
    QMainWindow bare;
    QMenu view, docks;
    view.addMenu(&docks);
    jov::addDockToggleActions(bare, &docks, &view);
    EXPECT_TRUE(view.actions().isEmpty());
}

// Four entries give three actions, because a name without an action is skipped silently.
TEST_F(LayoutTest, ListsResolveSeparatorsAndRowBreaks) {
    const jov::DockToolBarList list = {{jov::DockToolBarEntry::Action, "actionFirst"},
                                       {jov::DockToolBarEntry::Separator, nullptr},
                                       {jov::DockToolBarEntry::Action, "noSuchAction"},
                                       {jov::DockToolBarEntry::RowBreak, nullptr}};
    const QList<QAction*> actions = jov::resolveDockToolBarList(*window, list);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], form.actionFirst);
    // Both kinds come back as separator actions and are told apart by the enabled state: enabled
    // is a visible separator, disabled marks the start of a new row. Disabling an ordinary
    // separator would thus turn it into a row break.
    EXPECT_TRUE(actions[1]->isSeparator() && actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator() && !actions[2]->isEnabled());
    EXPECT_EQ(actions[2]->parent(), window.get());
}

TEST_F(LayoutTest, DockToolBarsTakeTheirActionsOffTheMainToolBar) {
    const QList<QAction*> actions = jov::resolveDockToolBarList(*window, jov::dockToolBarTables().layers);
    QMainWindow* inner =
        jov::buildDockToolBars(form.layersDockWidget, form.layersDockWidgetContents, form.mainToolBar, {}, actions, {});
    ASSERT_TRUE(inner);
    // The dock's widget is replaced by an inner main window, which takes the former contents as
    // its central widget. That is what allows tool bars inside a dock.
    EXPECT_EQ(form.layersDockWidget->widget(), inner);
    EXPECT_EQ(inner->centralWidget(), form.layersDockWidgetContents);
    ASSERT_EQ(bars(inner).size(), 1);
    EXPECT_EQ(names(bars(inner)[0]), QStringList({"actionFilterOutAllLayers", "actionFilterIncludeAllLayers",
                                                  "actionUnlock_all_layers", "actionMatrix"}));
    EXPECT_FALSE(bars(inner)[0]->isMovable());
    for (QAction* a : actions) EXPECT_FALSE(form.mainToolBar->actions().contains(a)) << a->objectName().toStdString();
    // Menus keep them.
    EXPECT_TRUE(form.menuActions->actions().contains(form.actionFilterOutAllLayers));

    // Without a dock or without contents nothing is built, and the last check shows that the
    // overview dock keeps its own contents.
    EXPECT_EQ(jov::buildDockToolBars(nullptr, form.bviewDockWidgetContents, form.mainToolBar, {}, actions, {}),
              nullptr);
    EXPECT_EQ(jov::buildDockToolBars(form.bviewDockWidget, nullptr, form.mainToolBar, {}, actions, {}), nullptr);
    EXPECT_EQ(form.bviewDockWidget->widget(), form.bviewDockWidgetContents);
}

TEST_F(LayoutTest, ResultsDockRowsFollowTheDockArea) {
    // Created before the lists are resolved; otherwise its name would be skipped and the third row
    // would lack it.
    auto* zoomMode = new QAction(window.get());
    zoomMode->setObjectName("actionZoomMode");
    auto* label = new QLabel(" Filter: ", window.get());
    const auto& tables = jov::dockToolBarTables();
    // A copy, since the tail is appended to it and the shared tables must stay unchanged.
    jov::DockToolBarList list = tables.results;
    list.insert(list.end(), tables.resultsFullTail.begin(), tables.resultsFullTail.end());
    QMainWindow* inner = jov::buildDockToolBars(form.resultsDockWidget, form.resultsDockWidgetContents,
                                                form.mainToolBar, {label}, jov::resolveDockToolBarList(*window, list),
                                                jov::resolveDockToolBarList(*window, tables.resultsExtra));
    ASSERT_TRUE(inner);
    const QList<QToolBar*> rows = bars(inner);
    ASSERT_EQ(rows.size(), 3);
    // A widget in a tool bar is held by an action of its own, so the label counts: 1 + 7 = 8.
    EXPECT_EQ(rows[0]->actions().size(), 8);  // the label and seven filter actions
    EXPECT_EQ(rows[0]->contentsMargins(), QMargins(0, 4, 0, 2));
    EXPECT_EQ(names(rows[1]).first(), "actionExpand_All");
    EXPECT_EQ(names(rows[1]).last(), "actionToggleCategoryDescription");
    EXPECT_EQ(names(rows[2]),
              QStringList({"actionAdd_Measurement_to_Report", "actionAdd_to_Report",
                           "actionRemove_Measurement_from_Report", "actionRemove_from_Report", "|", "actionZoomMode",
                           "actionToggle_feature_classification", "actionGoto_KEX_Constraint"}));
    EXPECT_FALSE(form.mainToolBar->actions().contains(form.actionFirst));
    EXPECT_TRUE(form.menuResults->actions().contains(form.actionFirst));

    // At the top there is width enough to place the rows side by side, so the breaks go. On the
    // left and right each row after the first starts a new line.
    jov::updateToolBarBreaks(form.resultsDockWidget, Qt::TopDockWidgetArea);
    EXPECT_FALSE(inner->toolBarBreak(rows[1]));
    EXPECT_FALSE(inner->toolBarBreak(rows[2]));
    jov::updateToolBarBreaks(form.resultsDockWidget, Qt::LeftDockWidgetArea);
    EXPECT_TRUE(inner->toolBarBreak(rows[1]));
    EXPECT_TRUE(inner->toolBarBreak(rows[2]));
    jov::updateToolBarBreaks(form.resultsDockWidget, Qt::RightDockWidgetArea);
    EXPECT_TRUE(inner->toolBarBreak(rows[1]));
    // A dock without tool bars is left alone.
    jov::updateToolBarBreaks(form.assemblyMergeDockWidget, Qt::LeftDockWidgetArea);
    jov::updateToolBarBreaks(nullptr, Qt::LeftDockWidgetArea);
}

}  // namespace
