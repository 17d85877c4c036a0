#include "window/jov_resview_shortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QShortcut>

namespace jov {

const std::array<ActionShortcut, 6>& resviewActionShortcuts() {
    static const std::array<ActionShortcut, 6> table = {{
        {"actionFirst", Qt::CTRL | Qt::SHIFT | Qt::Key_Space},
        {"actionPrev", Qt::SHIFT | Qt::Key_Space},
        {"actionNext", Qt::Key_Space},
        {"actionLast", Qt::CTRL | Qt::Key_Space},
        {"actionAdd_to_Report", Qt::CTRL | Qt::SHIFT | Qt::Key_R},
        {"actionAdd_Measurement_to_Report", Qt::CTRL | Qt::Key_R},
    }};
    return table;
}

const std::array<PanShortcut, 4>& resviewPanShortcuts() {
    static const std::array<PanShortcut, 4> table = {{
        {"actionDown", Qt::SHIFT | Qt::Key_Down, "on_actionDown_triggered()"},
        {"actionUp", Qt::SHIFT | Qt::Key_Up, "on_actionUp_triggered()"},
        {"actionLeft", Qt::SHIFT | Qt::Key_Left, "on_actionLeft_triggered()"},
        {"actionRight", Qt::SHIFT | Qt::Key_Right, "on_actionRight_triggered()"},
    }};
    return table;
}

namespace {

QAction* formAction(QMainWindow& window, const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }

// SLOT() spelled at run time from the table's signature.
QByteArray slotCode(const char* signature) { return QByteArray("1") + signature; }

}  // namespace

void setUpResviewShortcuts(QMainWindow& window, std::array<QShortcut*, 4>& panShortcuts) {
    for (const ActionShortcut& entry : resviewActionShortcuts())
        if (QAction* action = formAction(window, entry.action)) action->setShortcut(QKeySequence(entry.key));
    // The plain arrows belong to the focused pane: the board frame pans with them and the result
    // tree steps through its rows. Bound again here, every press would be ambiguous and only every
    // second one would act, so the pan actions' keys only label their entries.
    for (const PanShortcut& entry : resviewPanShortcuts())
        if (QAction* action = formAction(window, entry.action)) action->setShortcutContext(Qt::WidgetShortcut);
    const auto& pans = resviewPanShortcuts();
    for (size_t i = 0; i < pans.size(); ++i) {
        auto* shortcut = new QShortcut(QKeySequence(pans[i].shiftedKey), &window);
        shortcut->setContext(Qt::ApplicationShortcut);
        const QByteArray slot = slotCode(pans[i].slot);
        // A key that another shortcut also claims still pans.
        QObject::connect(shortcut, SIGNAL(activated()), &window, slot.constData());
        QObject::connect(shortcut, SIGNAL(activatedAmbiguously()), &window, slot.constData());
        panShortcuts[i] = shortcut;
    }
}

}  // namespace jov
