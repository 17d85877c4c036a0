/*
 * Logs failed checks and, in the throwing forms, raises an InternalException with the caller's
 * status. Logging comes before each throw, because exportBoundary turns the exception into a
 * number without logging it.
 */
#include "base/jov_check.h"

namespace jov {

namespace {
const char kCheckFormat[] = "(%s) at %s %d\n";
}

void logFailedCheck(const char* condition, const char* file, int line) {
    gen__log_write("INTERNAL", kCheckFormat, condition, file, line);
    gen__err_sound();
}

void logFailedCheckQuiet(const char* condition, const char* file, int line) {
    // Stdout is off for this one line only and must be turned on again before returning.
    gen__log_disable_stdout();
    gen__log_write("INTERNAL", kCheckFormat, condition, file, line);
    gen__log_enable_stdout();
}

void logFailedCheckReport(const char* condition, const char* file, int line) {
    logFailedCheck(condition, file, line);
    gen__log_write("ERROR", "To generate JOV report, JOV must be open first.");
}

void throwMissingPointer(const char* name, int status, const char* file, int line) {
    gen__log_write("INTERNAL", "(L_PTR(%s)) at %s %d\n", name, file, line);
    gen__err_sound();
    // No position is passed here, as the line above has already logged it.
    gen__log_status_check(nullptr, 0);
    throw InternalException(status);
}

void throwHostStatus(int status, const char* file, int line) {
    gen__log_status_check(file, line);
    throw InternalException(status);
}

void throwFailedCheck(const char* condition, int status, const char* file, int line) {
    logFailedCheck(condition, file, line);
    throw InternalException(status);
}

}  // namespace jov
