/*
 * Lays out a main window's docks, board view and tool bars from constant tables, looking widgets
 * up afresh at each call, so that the tables are the only data kept here. A view mode selects a
 * table row, which decides what is shown and then which actions are enabled. For the dock tool
 * bars, a table list is first resolved into actions, and those are then placed in an inner main
 * window that becomes the dock's widget. The icon size and row break functions search the results
 * dock for that inner window, so they have an effect only after it has been built.
 */
#include "window/jov_resview_layout.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRect>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace jov {

// Lookups compare the mode field, but viewModeSuffix falls back to row 0, so the normal row must
// stay first. The flags follow the field order of ViewModeLayout: reduced keeps the overview and
// the area filter actions, and drops the board view and the board actions.
const std::array<ViewModeLayout, 3>& viewModeTable() {
    static const std::array<ViewModeLayout, 3> table = {{
        {kNormalView, "normal", true, true, true, true},
        {kReducedView, "reduced", true, false, false, true},
        {kResultsOnlyView, "results_only", false, false, false, false},
    }};
    return table;
}

// The pointer leads into the static table, so it stays valid and must not be deleted. Callers
// handle null in different ways: the suffix falls back to normal, the actions are all enabled, and
// showViewMode returns early.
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

// A name without a matching action is skipped silently, so renaming an action in the form without
// changing the tables leaves it in its old state with no message.
void enableActions(QObject& window, const std::vector<const char*>& names, bool enabled) {
    for (const char* name : names)
        if (QAction* action = window.findChild<QAction*>(QLatin1String(name))) action->setEnabled(enabled);
}

// The search goes through all levels below window and needs both the type and the name to match;
// otherwise the result is null, which callers must check.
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
    // A missing widget counts as hidden, so !hidden(w) also proves that the pointer is not null
    // before the hide and close calls below.
    const auto hidden = [](QWidget* w) { return !w || w->isHidden(); };

    // Any known mode first brings the overview back, and a row without it closes it again further
    // down. Going from results-only to reduced therefore restores the overview while the board
    // stays hidden.
    showIfHidden(overviewDock);
    if (row->boardViewShown) {
        // Normal view brings the board back only when the user had not arranged it otherwise.
        if (hidden(boardView) && hidden(layersDock)) {
            // The central widget is hidden separately from the board view, so it has to be shown
            // again too; otherwise the board view inside it would stay invisible.
            showIfHidden(window.centralWidget());
            showIfHidden(boardView);
            showIfHidden(layersDock);
        }
    } else if (!hidden(boardView) && !hidden(layersDock)) {
        boardView->hide();
        // With the central widget hidden as well, the remaining docks can take over its space
        // instead of leaving an empty middle.
        if (window.centralWidget()) window.centralWidget()->hide();
        layersDock->close();
    }
    if (!row->boardOverviewShown && !hidden(overviewDock)) overviewDock->close();
    enableActionsForViewMode(window, mode);
}

namespace {

// A dock's share of the window's width or height at the first open.
struct DockShare {
    const char* name;
    double share;
};

// Below this free area a screen is small: the window takes all of it.
constexpr int kSmallScreenWidth = 1600;
// This limit also selects the icon size in fitDockToolBarIcons, which looks at the height alone. A
// free area of 1500 by 1000 is thus small for the layout but keeps the normal tool bar icons.
constexpr int kSmallScreenHeight = 900;

// Shares are fractions of the whole window, not of the space left to docks: 0.25 of a 1600 pixel
// wide window asks for 400. The window must therefore have its final size before this is called.
void resizeDockShares(QMainWindow& window, std::initializer_list<DockShare> shares, Qt::Orientation orientation) {
    QList<QDockWidget*> docks;
    QList<int> sizes;
    const int extent = orientation == Qt::Horizontal ? window.width() : window.height();
    for (const DockShare& share : shares) {
        auto* dock = child<QDockWidget>(window, share.name);
        // Docks and sizes are appended together, because resizeDocks pairs them by index; a
        // skipped dock must not leave a size behind.
        if (!dock || dock->isHidden() || dock->isFloating()) continue;
        docks << dock;
        sizes << static_cast<int>(extent * share.share);
    }
    if (!docks.isEmpty()) window.resizeDocks(docks, sizes, orientation);
}

// The share of the window's width that shows the results dock's widest page without a sideways
// scroll (the dock's scroll area holds the pages), at most half the window.
double resultsDockShare(QMainWindow& window, double share) {
    auto* dock = child<QDockWidget>(window, "resultsDockWidget");
    auto* area = dock ? dock->findChild<QScrollArea*>() : nullptr;
    if (!area || !area->widget() || window.width() <= 0) return share;
    // The part of the dock's width that the page cannot use, such as frames, margins and a
    // vertical scroll bar.
    const int chrome = dock->width() - area->viewport()->width();
    const int needed = area->widget()->minimumSizeHint().width() + chrome;
    // The cap of one half limits the measured width, while the share passed in is the lower bound.
    // With a share of 0.36 and a window of 1800, a need of 720 gives 0.4, a need of 540 stays at
    // 0.36, and a need of 1020 is cut to 0.5.
    return std::max(share, std::min(0.5, double(needed) / window.width()));
}

// Docks of the right-hand area into the bottom one, side by side in the given order.
void moveBelowTheBoard(QMainWindow& window, std::initializer_list<const char*> names) {
    QDockWidget* previous = nullptr;
    for (const char* name : names) {
        auto* dock = child<QDockWidget>(window, name);
        if (!dock || dock->isFloating() || window.dockWidgetArea(dock) != Qt::RightDockWidgetArea) continue;
        // Only a dock that was really moved becomes the anchor for the next one. If the first is
        // floating or sits in another area, the second opens the bottom area itself.
        if (previous)
            window.splitDockWidget(previous, dock, Qt::Horizontal);
        else
            window.addDockWidget(Qt::BottomDockWidgetArea, dock);
        previous = dock;
    }
}

}  // namespace

// The order matters: the window gets its size first, then docks change areas, and only then are
// shares worked out from the new width and height.
void fitFirstOpenLayout(QMainWindow& window, const QRect& available) {
    if (!available.isValid()) return;
    const bool small = available.width() < kSmallScreenWidth || available.height() < kSmallScreenHeight;
    // A free area of 1920 by 1040 gives 1728 by 936, centred with margins of 96 and 52. At 1920 by
    // 880 the height alone makes the screen small, and the window takes it all.
    const QSize outer = small ? available.size() : available.size() * 0.9;
    // The frame that the window system draws around the window takes its part of the screen too.
    window.resize(outer - (window.frameGeometry().size() - window.geometry().size()));
    // resize() excludes the window frame but move() places the frame's corner, so centring uses
    // outer without any frame correction.
    window.move(available.topLeft() +
                QPoint((available.width() - outer.width()) / 2, (available.height() - outer.height()) / 2));
    // The assembly merge and the performance report go below the board, side by side, so that the
    // results dock keeps the whole height for its tool bars, tree, detail pane and histogram.
    moveBelowTheBoard(window, {"assemblyMergeDockWidget", "checklistRunStatusDockWidget"});
    // The layers beside the board; the results dock wide enough for its tool bars, the Summary and
    // its widest page.
    resizeDockShares(window,
                     {{"layersDockWidget", small ? 0.15 : 0.13},
                      {"resultsDockWidget", resultsDockShare(window, small ? 0.42 : 0.36)}},
                     Qt::Horizontal);
    resizeDockShares(window, {{"layersDockWidget", 0.55}, {"bviewDockWidget", 0.45}}, Qt::Vertical);
    resizeDockShares(window, {{"assemblyMergeDockWidget", small ? 0.26 : 0.24}}, Qt::Vertical);
    resizeDockShares(window, {{"assemblyMergeDockWidget", 0.25}, {"checklistRunStatusDockWidget", 0.17}},
                     Qt::Horizontal);
}

void fitDockToolBarIcons(QMainWindow& window, const QRect& available) {
    auto* dock = child<QDockWidget>(window, "resultsDockWidget");
    auto* inner = dock ? dock->findChild<QMainWindow*>() : nullptr;
    if (!inner || !available.isValid()) return;
    const bool small = available.height() < kSmallScreenHeight;
    const int extent =
        inner->style()->pixelMetric(small ? QStyle::PM_SmallIconSize : QStyle::PM_ToolBarIconSize, nullptr, inner);
    // The dock's tool bars follow the size of the window that holds them.
    inner->setIconSize(QSize(extent, extent));
}

void addDockToggleActions(QMainWindow& window, QMenu* dockMenu, QMenu* viewMenu) {
    if (!dockMenu) return;
    const QList<QDockWidget*> docks = window.findChildren<QDockWidget*>();
    // Each toggle action belongs to its dock, and its check mark follows the dock even when code
    // shows or closes it.
    for (QDockWidget* dock : docks) dockMenu->addAction(dock->toggleViewAction());
    if (docks.isEmpty() && viewMenu) viewMenu->removeAction(dockMenu->menuAction());
}

const DockToolBarTables& dockToolBarTables() {
    using E = DockToolBarEntry;
    // Only action entries carry a name; resolveDockToolBarList never reads the null name of the
    // other two kinds.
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
        // Every call creates new separators that live as long as window, so resolving the same
        // list repeatedly adds more of them.
        auto* separator = new QAction(&window);
        separator->setSeparator(true);
        // The enabled flag is the only thing that tells a row break from a plain separator, and
        // buildDockToolBars tests exactly this pair of properties.
        separator->setEnabled(entry.kind == DockToolBarEntry::Separator);
        actions << separator;
    }
    return actions;
}

namespace {

QToolBar* newDockToolBar(QMainWindow* inner) {
    auto* bar = new QToolBar(inner);
    bar->setMovable(false);
    // Keeps a right click from reaching the inner main window, whose default menu would let the
    // user hide the tool bars.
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
        // A widget in a tool bar is shown or hidden through the action that addWidget returns, so
        // visibility is set there and not on the widget.
        for (QWidget* widget : widgets) bar->addWidget(widget)->setVisible(true);
        bar->addActions(extraActions);
        inner->addToolBarBreak(Qt::TopToolBarArea);
    }
    QToolBar* current = newDockToolBar(inner);
    for (QAction* action : actions) {
        // This test must come before addAction: a row break opens a new bar and is placed on none,
        // while an enabled separator is added like an action. The results list thus becomes two
        // bars, split before actionAdd_Measurement_to_Report.
        if (action->isSeparator() && !action->isEnabled()) {
            inner->addToolBarBreak(Qt::TopToolBarArea);
            current = newDockToolBar(inner);
            continue;
        }
        current->addAction(action);
        if (mainToolBar) mainToolBar->removeAction(action);
    }
    inner->setCentralWidget(contents);
    // A QMainWindow is created as a top-level window; setting the plain widget flag along with the
    // parent embeds it in the dock, which then owns it and, through it, contents.
    inner->setParent(dock, Qt::Widget);
    dock->setWidget(inner);
    return inner;
}

void updateToolBarBreaks(QDockWidget* resultsDock, int area) {
    if (!resultsDock) return;
    auto* inner = resultsDock->findChild<QMainWindow*>();
    if (!inner) return;
    // Direct children only, so tool bars deeper inside the dock's contents are left alone.
    const QList<QToolBar*> bars = inner->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bars.isEmpty()) return;
    const bool oneRow = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // The first bar needs no break before it, and bars after the third keep the breaks they have.
    for (int i = 1; i < bars.size() && i <= 2; ++i) {
        if (oneRow)
            inner->removeToolBarBreak(bars[i]);
        else if (!inner->toolBarBreak(bars[i]))
            inner->insertToolBarBreak(bars[i]);
    }
}

}  // namespace jov
