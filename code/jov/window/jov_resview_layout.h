// The result window's view modes and dock tool bars, as tables and the small operations over the
// window's form objects (found by object name) that apply them.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <vector>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QObject;
class QRect;
class QToolBar;
class QWidget;

namespace jov {

enum ResviewViewMode { kNormalView = 0, kReducedView = 1, kResultsOnlyView = 2 };

// One row of the view-mode table.
struct ViewModeLayout {
    int mode;
    const char* suffix;  // settings key suffix
    bool boardOverviewShown;  // bviewDockWidget shown (else closed)
    bool boardViewShown;  // central board view and layers dock (else hidden and closed)
    bool boardActionsEnabled;
    bool areaFilterActionsEnabled;
};

const std::array<ViewModeLayout, 3>& viewModeTable();
// The row of a mode; null for any other value.
const ViewModeLayout* viewModeLayout(int mode);
// "normal", "reduced", "results_only"; any other mode "normal".
QString viewModeSuffix(int mode);

// Object names of the actions that the view modes enable and disable ("actionMeasure" is the
// measure-mode menu action that the window adds at construction).
const std::vector<const char*>& boardActionNames();
const std::vector<const char*>& areaFilterActionNames();

// Enables the board and area-filter actions as the mode says; any other value enables both.
void enableActionsForViewMode(QObject& window, int mode);
// Shows, hides and closes the board overview, the central board view and the layers dock as the
// mode says, then enables the actions; any other value changes nothing. "Visible" here means not
// explicitly hidden, so the layout is right before the window is first shown too.
void showViewMode(QMainWindow& window, int mode);

// The first open, without a saved layout: the window takes most of the screen's free area
// `available` (all of a small screen's), the assembly merge and the performance report go below
// the board, and the docks take the shares of the window that show their contents (the results
// dock's tool bars, tree, detail pane and histogram on the right). Hidden or floating docks stay.
void fitFirstOpenLayout(QMainWindow& window, const QRect& available);

// The results dock's tool bars at the icon size the screen leaves room for: small icons on a
// screen of little height (under 900 pixels free), so that the tree and the detail pane below
// them keep their rows; the tool bars' own size on others.
void fitDockToolBarIcons(QMainWindow& window, const QRect& available);

// Fills dockMenu with the toggle-view action of every dock widget below window, in creation
// order; with no dock at all, dockMenu is taken out of viewMenu.
void addDockToggleActions(QMainWindow& window, QMenu* dockMenu, QMenu* viewMenu);

// Dock tool-bar action lists: action object names, with separators and row breaks.
struct DockToolBarEntry {
    enum Kind { Action, Separator, RowBreak };
    Kind kind;
    const char* name;  // action object name (Action only)
};
using DockToolBarList = std::vector<DockToolBarEntry>;

struct DockToolBarTables {
    DockToolBarList layers;  // layersDockWidget
    DockToolBarList boardOverviewTail;  // bviewDockWidget, after the navigator's actions
    DockToolBarList resultsExtra;  // resultsDockWidget, behind the checklist filter
    DockToolBarList results;  // resultsDockWidget, up to the zoom-mode action
    DockToolBarList resultsFullTail;  // appended outside the reduced pads mode (the dashboard's
                                      // rotate action goes between its two entries)
    DockToolBarList performance;  // checklistRunStatusDockWidget, before its widget actions
};
const DockToolBarTables& dockToolBarTables();

// The actions of a list, found below window by object name; separators and row breaks are new
// actions, children of window (a row break is a disabled separator). Names not found are skipped.
QList<QAction*> resolveDockToolBarList(QObject& window, const DockToolBarList& list);

// Builds the tool bars of one dock: an inner main window whose central widget is contents and
// whose top area holds a tool bar of widgets (and extraActions), when there are widgets, then the
// tool bars of actions; a disabled separator starts a new row. Each action placed is taken off
// mainToolBar. Does nothing and answers null unless both dock and contents exist.
QMainWindow* buildDockToolBars(QDockWidget* dock, QWidget* contents, QToolBar* mainToolBar,
                               const QList<QWidget*>& widgets, const QList<QAction*>& actions,
                               const QList<QAction*>& extraActions);

// Results dock moved: side areas give each of its first three tool bars a row of its own, top and
// bottom let them share one. Does nothing when the dock holds no inner window or tool bar.
void updateToolBarBreaks(QDockWidget* resultsDock, int area);

}  // namespace jov
