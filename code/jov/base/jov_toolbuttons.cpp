/*
 * Names tool buttons after their default actions and keeps the names current through each action's
 * changed signal.
 */
#include "base/jov_toolbuttons.h"

#include <QAction>
#include <QToolButton>

namespace jov {

namespace {

constexpr char kNamedProperty[] = "jovNamedFromAction";

QString actionName(const QAction& action) {
    // iconText is the text without its mnemonic and trailing dots.
    const QString text = action.iconText();
    return text.isEmpty() ? action.toolTip() : text;
}

}  // namespace

void nameToolButtons(QWidget& root) {
    for (QToolButton* button : root.findChildren<QToolButton*>()) {
        QAction* action = button->defaultAction();
        // The property is needed beside the name check: an action without any text leaves the name
        // empty, and a second call would connect the button again.
        if (!action || button->property(kNamedProperty).toBool() || !button->accessibleName().isEmpty()) continue;
        button->setProperty(kNamedProperty, true);
        button->setAccessibleName(actionName(*action));
        // With the button as context, the connection ends when either object is destroyed, so the
        // captured pointers are not used afterwards.
        QObject::connect(action, &QAction::changed, button,
                         [button, action] { button->setAccessibleName(actionName(*action)); });
    }
}

}  // namespace jov
