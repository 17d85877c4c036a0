// The module's message box and the error boxes every slot guard shows.
#pragma once

#include "InternalException.h"

#include <QMessageBox>

#include <utility>

class QTimer;

// A parentless message box whose exec answers 0 without showing when the host has no windows.
class QeltQMessageBox : public QMessageBox {
public:
    QeltQMessageBox() : QMessageBox(nullptr) {}
    explicit QeltQMessageBox(QWidget* parent) : QMessageBox(parent) {}
    int exec() override;
};

void showErrorMessage(QWidget* parent, const QString& text);
void showErrorMessageLocal8Bit(QWidget* parent, const char* text);
void showInternalException(QWidget* parent, InternalException& e);
void showUnknownException(QWidget* parent);

namespace jov {

// Reports a failure caught by a guard: the error box, the cursor, the report poll.
void reportGuardedFailure(QWidget* owner, InternalException* e, QTimer* reportTimer);

// Runs the body of a slot, event handler or service: an InternalException shows its message, any
// other exception the host's default message; then the override cursor is restored once and the
// report-poll timer (when given) is stopped. Nothing is rethrown. Returns whether the body completed.
template <class Body>
bool guardSlot(QWidget* owner, Body&& body, QTimer* reportTimer = nullptr) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (InternalException& e) {
        reportGuardedFailure(owner, &e, reportTimer);
    } catch (...) {
        reportGuardedFailure(owner, nullptr, reportTimer);
    }
    return false;
}

}  // namespace jov
