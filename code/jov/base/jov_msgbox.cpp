/*
 * Shows the module's error boxes and finishes a failure caught by guardSlot. The show functions
 * all end in showErrorMessage, whose box is skipped when the host runs without windows.
 */
#include "base/jov_msgbox.h"

#include "InternalException.h"
#include "gui.h"

#include <QGuiApplication>
#include <QTimer>

int QeltQMessageBox::exec() {
    // 0 equals QMessageBox::NoButton, so callers can tell it from a pressed button.
    if (gui__x_windows_off()) return 0;
    return QDialog::exec();
}

void showErrorMessage(QWidget* /*parent*/, const QString& text) {
    QeltQMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    // Put an arrow on top of the cursor stack, so a busy cursor set by the failed work does not
    // cover the box.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    QGuiApplication::restoreOverrideCursor();
}

void showErrorMessageLocal8Bit(QWidget* parent, const char* text) {
    showErrorMessage(parent, QString::fromLocal8Bit(text ? text : ""));
}

void showInternalException(QWidget* parent, InternalException& e) { showErrorMessageLocal8Bit(parent, e.getMessage()); }

void showUnknownException(QWidget* parent) { showErrorMessageLocal8Bit(parent, InternalException::getDefaultMsg()); }

namespace jov {

void reportGuardedFailure(QWidget* owner, InternalException* e, QTimer* reportTimer) {
    // guardSlot is noexcept, so an exception leaving this function would end the process.
    try {
        if (e)
            showInternalException(owner, *e);
        else
            showUnknownException(owner);
    } catch (...) {
        // The box itself must not take the window down.
    }
    QGuiApplication::restoreOverrideCursor();
    if (reportTimer) reportTimer->stop();
}

}  // namespace jov
