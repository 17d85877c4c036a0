// Checks: a failed condition is logged with its own source text, file and line, and then the
// enclosing function returns or throws the check's status.
#pragma once

#include "InternalException.h"
#include "gen.h"
#include "host_api.h"

#define JOV_STR_(x) #x
// Stringifies after expansion, so a check logs the condition as the compiler sees it.
#define JOV_STR(x) JOV_STR_(x)

namespace jov {

// Plain form: "(condition) at file line" at "INTERNAL", then the error sound.
void logFailedCheck(const char* condition, const char* file, int line);
// Quiet form: the plain line with stdout off and no sound.
void logFailedCheckQuiet(const char* condition, const char* file, int line);
// Report form: the plain form and the hint that a report needs an open window.
void logFailedCheckReport(const char* condition, const char* file, int line);
// L_PTR form: logs "(L_PTR(name))", the status check, and throws `status`.
[[noreturn]] void throwMissingPointer(const char* name, int status, const char* file, int line);
// A failed host call inside class code: status check with the position, then throw.
[[noreturn]] void throwHostStatus(int status, const char* file, int line);
// A failed check inside class code: plain log, then throw.
[[noreturn]] void throwFailedCheck(const char* condition, int status, const char* file, int line);

}  // namespace jov

#define JOV_CHECK(cond, status)                                       \
    do {                                                              \
        if (!(cond)) {                                                \
            ::jov::logFailedCheck(JOV_STR(cond), __FILE__, __LINE__); \
            return (status);                                          \
        }                                                             \
    } while (0)

#define JOV_CHECK_QUIET(cond, status)                                      \
    do {                                                                   \
        if (!(cond)) {                                                     \
            ::jov::logFailedCheckQuiet(JOV_STR(cond), __FILE__, __LINE__); \
            return (status);                                               \
        }                                                                  \
    } while (0)

#define JOV_CHECK_REPORT(cond, status)                                      \
    do {                                                                    \
        if (!(cond)) {                                                      \
            ::jov::logFailedCheckReport(JOV_STR(cond), __FILE__, __LINE__); \
            return (status);                                                \
        }                                                                   \
    } while (0)

#define JOV_CHECK_THROW(cond, status)                                                      \
    do {                                                                                   \
        if (!(cond)) ::jov::throwFailedCheck(JOV_STR(cond), (status), __FILE__, __LINE__); \
    } while (0)

// Pointer checks: a value of 1000 or less counts as absent.
#define JOV_CHECK_PTR(p, status) JOV_CHECK(L_VALID(p), status)
#define JOV_CHECK_PTR_THROW(p, status) JOV_CHECK_THROW(L_VALID(p), status)

// L_PTR form: an absent object pointer ends the operation with an exception.
#define JOV_CHECK_L_PTR(p, status)                                                     \
    do {                                                                               \
        if (!L_VALID(p)) ::jov::throwMissingPointer(#p, (status), __FILE__, __LINE__); \
    } while (0)

// A host call whose non-zero status is logged and returned.
#define JOV_HOST(call)                                 \
    do {                                               \
        const int jov_status_ = (call);                \
        if (jov_status_ != 0) {                        \
            gen__log_status_check(__FILE__, __LINE__); \
            return jov_status_;                        \
        }                                              \
    } while (0)

// A host call whose non-zero status is logged and thrown.
#define JOV_HOST_THROW(call)                                                           \
    do {                                                                               \
        const int jov_status_ = (call);                                                \
        if (jov_status_ != 0) ::jov::throwHostStatus(jov_status_, __FILE__, __LINE__); \
    } while (0)
