// Every stand-in host function records itself, honours injected failures and hands lists and texts
// back to its caller through these.
#pragma once

#include "world/HostWorld.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <type_traits>

namespace host {

// Records the call and returns the injected status for it, or 0.
int enterCall(const char* name, std::string args);
// Whether calls are journaled: their arguments are formatted only then.
inline bool journalOn() { return world().journalOn; }

// Remembers a failed status for gen__log_status_check and returns it.
int failWith(int status);
// The same with the host's message for this failure, which an InternalException of that status
// then carries.
int failWith(int status, const QString& message);

// A host list of texts (gen__str_list_text_free).
char** hostList(const QStringList& texts);
// Copies into a caller's buffer; fails with kHostNoRoom (buffer left terminated) when it does not fit.
int copyOut(const QByteArray& text, char* buffer, int size);

namespace detail {
inline void formatArg(std::string& out, const char* s) {
    if (s) {
        out += '"';
        out += s;
        out += '"';
    } else {
        out += "null";
    }
}
inline void formatArg(std::string& out, char* s) { formatArg(out, static_cast<const char*>(s)); }
inline void formatArg(std::string& out, const QString& s) { formatArg(out, s.toLocal8Bit().constData()); }
inline void formatArg(std::string& out, const std::string& s) { formatArg(out, s.c_str()); }
template <class T>
void formatArg(std::string& out, const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        out += v ? "ptr" : "null";
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        out += v;
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        out += std::to_string(static_cast<int>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(static_cast<std::underlying_type_t<T>>(v));
    } else {
        std::ostringstream text;
        text << v;
        out += text.str();
    }
}
}  // namespace detail

// The journal's text of a call's arguments, ", " between them. Built by appending: the journal
// records every call, including one per result in a filter pass.
template <class... A>
std::string formatArgs(const A&... args) {
    std::string out;
    [[maybe_unused]] const char* sep = "";
    ((out += sep, detail::formatArg(out, args), sep = ", "), ...);
    return out;
}

}  // namespace host

#define HOST_ARGS_(...) (::host::journalOn() ? ::host::formatArgs(__VA_ARGS__) : std::string())

// Opens a stand-in host function that returns a status: journal entry and injected failure.
#define HOST_ENTER(...)                                                                             \
    do {                                                                                            \
        if (int injected_ = ::host::enterCall(__func__, HOST_ARGS_(__VA_ARGS__))) return injected_; \
    } while (0)
// For host functions without a status: journal entry only.
#define HOST_RECORD(...) (void)::host::enterCall(__func__, HOST_ARGS_(__VA_ARGS__))
