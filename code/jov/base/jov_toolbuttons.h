// Accessible names of the tool buttons that show only an icon.
#pragma once

class QWidget;

namespace jov {

// Gives every tool button of an action below root that has no accessible name of its own the
// action's text (without its mnemonic and trailing dots; its tool tip when it has no text), so
// that a screen reader names an icon-only button as its menu item reads. The name follows the
// action's later changes; buttons added later need another call.
void nameToolButtons(QWidget& root);

}  // namespace jov
