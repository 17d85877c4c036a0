// The exception boundary of every export and host callback: nothing throws into the host.
#pragma once

#include "InternalException.h"
#include "base/jov_status.h"

#include <QGuiApplication>

namespace jov {

enum class CursorOnFailure { Keep, Restore };

// Runs an export's body: an InternalException ends it with its number, anything else with
// kUnknownException. Neither is logged here: the code that raised it has logged already.
// Exports that set an override cursor ask for it to be restored when the body throws.
template <class Body>
int exportBoundary(Body&& body, CursorOnFailure cursor = CursorOnFailure::Keep) noexcept {
    int status = kUnknownException;
    try {
        return body();
    } catch (const InternalException& e) {
        status = e.getErrNumber();
    } catch (...) {
        status = kUnknownException;
    }
    if (cursor == CursorOnFailure::Restore) QGuiApplication::restoreOverrideCursor();
    return status;
}

}  // namespace jov
