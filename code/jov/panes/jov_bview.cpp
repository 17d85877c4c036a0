/*
 * Creates a shortcut for each arrow key, plain and with Shift, and sends it through a slot to pan,
 * which passes the direction to the current viewer. Without a viewer the keys do nothing.
 */
#include "panes/jov_bview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"

#include <QShortcut>

BoardView::BoardView(QWidget* parent) : QFrame(parent) { ui.setupUi(this); }

BoardView::~BoardView() {
    // Deleting a child takes it off its parent's list, so QWidget does not delete it again; slots
    // never filled are null, which delete accepts.
    for (QShortcut* shortcut : mShortcuts) delete shortcut;
}

void BoardView::setBoardView(EBoardView* viewer) {
    mViewer = viewer;
    // A later call replaces only the viewer: the shortcuts reach it through mViewer, so they need
    // no new connection.
    if (mShortcuts[0]) return;  // the keys exist already
    struct Key {
        int slot;  // position in mShortcuts
        int key;
        void (BoardView::*pan)();
    };
    // The rows are grouped by direction, so each one names its position in mShortcuts explicitly.
    const Key keys[] = {
        {0, Qt::Key_Down, &BoardView::onDownShortcut},   {2, Qt::SHIFT | Qt::Key_Down, &BoardView::onDownShortcut},
        {1, Qt::Key_Up, &BoardView::onUpShortcut},       {3, Qt::SHIFT | Qt::Key_Up, &BoardView::onUpShortcut},
        {4, Qt::Key_Left, &BoardView::onLeftShortcut},   {6, Qt::SHIFT | Qt::Key_Left, &BoardView::onLeftShortcut},
        {5, Qt::Key_Right, &BoardView::onRightShortcut}, {7, Qt::SHIFT | Qt::Key_Right, &BoardView::onRightShortcut},
    };
    for (const Key& k : keys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Also when another shortcut of the window takes the same key.
        connect(shortcut, &QShortcut::activated, this, k.pan);
        connect(shortcut, &QShortcut::activatedAmbiguously, this, k.pan);
        mShortcuts[static_cast<size_t>(k.slot)] = shortcut;
    }
}

QWidget* BoardView::frameWidget() { return this; }

void BoardView::pan(int direction) {
    jov::guardSlot(this, [&] {
        if (mViewer) JOV_HOST_THROW(mViewer->pan(direction));
    });
}

void BoardView::onDownShortcut() { pan(EBoardView::PanDown); }
void BoardView::onUpShortcut() { pan(EBoardView::PanUp); }
void BoardView::onLeftShortcut() { pan(EBoardView::PanLeft); }
void BoardView::onRightShortcut() { pan(EBoardView::PanRight); }
