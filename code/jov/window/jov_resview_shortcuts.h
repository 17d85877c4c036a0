// The result window's keyboard shortcuts that are set in code, beside those of its form.
#pragma once

#include <QKeySequence>

#include <array>

class QMainWindow;
class QShortcut;

namespace jov {

struct ActionShortcut {
    const char* action;  // action object name
    int key;  // fixed key code combination
};

// The six result-navigation and report shortcuts, in the order they are set.
const std::array<ActionShortcut, 6>& resviewActionShortcuts();

// The pan actions and, for each, its Shift+arrow key and the window slot that both of the
// shortcut object's signals reach.
struct PanShortcut {
    const char* action;
    int shiftedKey;
    const char* slot;  // normalised slot signature
};
// In the order Shift+Down, Shift+Up, Shift+Left, Shift+Right.
const std::array<PanShortcut, 4>& resviewPanShortcuts();

// Sets the shortcuts on the window's form actions, leaves the pan actions' plain arrows to the
// panes (their keys act only on the widgets that show the actions) and creates the four
// Shift+arrow shortcut objects (children of window, application-wide), connecting activated and
// activatedAmbiguously to the window's pan slots by name. The objects are stored in panShortcuts.
void setUpResviewShortcuts(QMainWindow& window, std::array<QShortcut*, 4>& panShortcuts);

}  // namespace jov
