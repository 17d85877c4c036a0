#include "window/jov_resview_layout.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace jov {

const std::array<ViewModeLayout, 3>& viewModeTable() {
    static const std::array<ViewModeLayout, 3> table = {{
        {kNormalView, "normal", true, true, true, true},
        {kReducedView, "reduced", true, false, false, true},
        {kResultsOnlyView, "results_only", false, false, false, false},
    }};
    return table;
}

const ViewModeLayout* viewModeLayout(int mode) {
    for (const ViewModeLayout& row : viewModeTable())
        if (row.mode == mode) return &row;
    return nullptr;
}

QString viewModeSuffix(int mode) {
    const ViewModeLayout* row = viewModeLayout(mode);
    return QString::fromLatin1(row ? row->suffix : viewModeTable()[0].suffix);
}

const std::vector<const char*>& boardActionNames() {
    static const std::vector<const char*> names = {"actionFilterOutAllLayers",
                                                   "actionFilterIncludeAllLayers",
                                                   "actionUnlock_all_layers",
                                                   "actionZoom_In",
                                                   "actionZoom_Out",
                                                   "actionZoom_by_Area",
                                                   "actionHome",
                                                   "actionSelect",
                                                   "actionFeature_Info",
                                                   "actionFeature_Find",
                                                   "actionMeasure",
                                                   "actionToggleMPNPkg",
                                                   "actionLeft",
                                                   "actionRight",
                                                   "actionUp",
                                                   "actionDown"};
    return names;
}

const std::vector<const char*>& areaFilterActionNames() {
    static const std::vector<const char*> names = {"actionAreaFilter", "actionClear_area_filter"};
    return names;
}

namespace {

void enableActions(QObject& window, const std::vector<const char*>& names, bool enabled) {
    for (const char* name : names)
        if (QAction* action = window.findChild<QAction*>(QLatin1String(name))) action->setEnabled(enabled);
}

template <class T>
T* child(QObject& window, const char* name) {
    return window.findChild<T*>(QLatin1String(name));
}

void showIfHidden(QWidget* w) {
    if (w && w->isHidden()) w->show();
}

}  // namespace

void enableActionsForViewMode(QObject& window, int mode) {
    const ViewModeLayout* row = viewModeLayout(mode);
    enableActions(window, boardActionNames(), row ? row->boardActionsEnabled : true);
    enableActions(window, areaFilterActionNames(), row ? row->areaFilterActionsEnabled : true);
}

void showViewMode(QMainWindow& window, int mode) {
    const ViewModeLayout* row = viewModeLayout(mode);
    if (!row) return;
    QWidget* boardView = child<QWidget>(window, "boardViewerWidget");
    QDockWidget* layersDock = child<QDockWidget>(window, "layersDockWidget");
    QDockWidget* overviewDock = child<QDockWidget>(window, "bviewDockWidget");
    const auto hidden = [](QWidget* w) { return !w || w->isHidden(); };

    showIfHidden(overviewDock);
    if (row->boardViewShown) {
        // Normal view brings the board back only when the user had not arranged it otherwise.
        if (hidden(boardView) && hidden(layersDock)) {
            showIfHidden(window.centralWidget());
            showIfHidden(boardView);
            showIfHidden(layersDock);
        }
    } else if (!hidden(boardView) && !hidden(layersDock)) {
        boardView->hide();
        if (window.centralWidget()) window.centralWidget()->hide();
        layersDock->close();
    }
    if (!row->boardOverviewShown && !hidden(overviewDock)) overviewDock->close();
    enableActionsForViewMode(window, mode);
}

void addDockToggleActions(QMainWindow& window, QMenu* dockMenu, QMenu* viewMenu) {
    if (!dockMenu) return;
    const QList<QDockWidget*> docks = window.findChildren<QDockWidget*>();
    for (QDockWidget* dock : docks) dockMenu->addAction(dock->toggleViewAction());
    if (docks.isEmpty() && viewMenu) viewMenu->removeAction(dockMenu->menuAction());
}

const DockToolBarTables& dockToolBarTables() {
    using E = DockToolBarEntry;
    const auto a = [](const char* name) { return E{E::Action, name}; };
    const E sep{E::Separator, nullptr};
    const E rowBreak{E::RowBreak, nullptr};
    static const DockToolBarTables tables = {
        {a("actionFilterOutAllLayers"), a("actionFilterIncludeAllLayers"), a("actionUnlock_all_layers"),
         a("actionMatrix")},
        {sep, a("actionAreaFilter"), a("actionClear_area_filter")},
        {a("actionSeverity"), a("actionFlag_Filter"), a("actionProcess_Direction_Right2Left"),
         a("actionProcess_Direction_Left2Right"), a("actionProcess_Direction_Bottom2Top"),
         a("actionProcess_Direction_Top2Bottom"), a("actionClear_filter")},
        {a("actionExpand_All"),
         a("actionCollapse_All"),
         sep,
         a("actionFirst"),
         a("actionPrev"),
         a("actionNext"),
         a("actionLast"),
         a("actionShow_All"),
         sep,
         a("actionSetViewed"),
         a("actionIgnore_Result"),
         a("actionTo_be_Fixed"),
         a("actionToggleCategoryDescription"),
         rowBreak,
         a("actionAdd_Measurement_to_Report"),
         a("actionAdd_to_Report"),
         a("actionRemove_Measurement_from_Report"),
         a("actionRemove_from_Report"),
         sep,
         a("actionZoomMode")},
        {a("actionToggle_feature_classification"), a("actionGoto_KEX_Constraint")},
        {a("actionExpand_All_checklist_status"), a("actionCollapse_All_checklist_status"), a("actionView_Log"),
         a("actionOpen_KEX"), sep},
    };
    return tables;
}

QList<QAction*> resolveDockToolBarList(QObject& window, const DockToolBarList& list) {
    QList<QAction*> actions;
    for (const DockToolBarEntry& entry : list) {
        if (entry.kind == DockToolBarEntry::Action) {
            if (QAction* action = child<QAction>(window, entry.name)) actions << action;
            continue;
        }
        auto* separator = new QAction(&window);
        separator->setSeparator(true);
        separator->setEnabled(entry.kind == DockToolBarEntry::Separator);
        actions << separator;
    }
    return actions;
}

namespace {

QToolBar* newDockToolBar(QMainWindow* inner) {
    auto* bar = new QToolBar(inner);
    bar->setMovable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    inner->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

}  // namespace

QMainWindow* buildDockToolBars(QDockWidget* dock, QWidget* contents, QToolBar* mainToolBar,
                               const QList<QWidget*>& widgets, const QList<QAction*>& actions,
                               const QList<QAction*>& extraActions) {
    if (!dock || !contents) return nullptr;
    auto* inner = new QMainWindow(nullptr, Qt::WindowFlags());
    if (!widgets.isEmpty()) {
        QToolBar* bar = newDockToolBar(inner);
        bar->setContentsMargins(0, 4, 0, 2);
        for (QWidget* widget : widgets) bar->addWidget(widget)->setVisible(true);
        bar->addActions(extraActions);
        inner->addToolBarBreak(Qt::TopToolBarArea);
    }
    QToolBar* current = newDockToolBar(inner);
    for (QAction* action : actions) {
        if (action->isSeparator() && !action->isEnabled()) {
            inner->addToolBarBreak(Qt::TopToolBarArea);
            current = newDockToolBar(inner);
            continue;
        }
        current->addAction(action);
        if (mainToolBar) mainToolBar->removeAction(action);
    }
    inner->setCentralWidget(contents);
    inner->setParent(dock, Qt::Widget);
    dock->setWidget(inner);
    return inner;
}

void updateToolBarBreaks(QDockWidget* resultsDock, int area) {
    if (!resultsDock) return;
    auto* inner = resultsDock->findChild<QMainWindow*>();
    if (!inner) return;
    const QList<QToolBar*> bars = inner->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bars.isEmpty()) return;
    const bool oneRow = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    for (int i = 1; i < bars.size() && i <= 2; ++i) {
        if (oneRow)
            inner->removeToolBarBreak(bars[i]);
        else if (!inner->toolBarBreak(bars[i]))
            inner->insertToolBarBreak(bars[i]);
    }
}

}  // namespace jov
