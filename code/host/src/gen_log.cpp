// Logging, the error sound and the message catalogue.
#include "gen.h"
#include "host_call.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

using host::world;

namespace {

const char kMarker[] = "@$@#";

void appendLine(const char* level, std::string text) {
    host::World& w = world();
    if (w.logEcho && w.stdoutEnabled) {
        std::fprintf(w.logEcho, "%s: %s%s", level, text.c_str(), (!text.empty() && text.back() == '\n') ? "" : "\n");
        std::fflush(w.logEcho);
    }
    w.log.push_back({level ? level : "", std::move(text), !w.stdoutEnabled});
}

// The default text of a catalogue key: what follows its fourth marker.
std::string defaultText(const std::string& key) {
    if (key.compare(0, sizeof(kMarker) - 1, kMarker) != 0) return key;
    size_t pos = 0;
    for (int field = 0; field < 4; ++field) {
        pos = key.find(kMarker, pos);
        if (pos == std::string::npos) return key;
        pos += sizeof(kMarker) - 1;
    }
    return key.substr(pos);
}

}  // namespace

int gen__log_write(const char* level, const char* format, ...) {
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    appendLine(level ? level : "NONE", std::move(text));
    return 0;
}

int gen__log_status_check(const char* file, int line) {
    host::World& w = world();
    char text[512];
    if (file)
        std::snprintf(text, sizeof text, "Status %d at %s %d", w.lastStatus, file, line);
    else
        std::snprintf(text, sizeof text, "Status %d", w.lastStatus);
    appendLine("ERROR", text);
    return w.lastStatus;
}

void gen__log_disable_stdout(void) {
    HOST_RECORD();
    world().stdoutEnabled = false;
}

void gen__log_enable_stdout(void) {
    HOST_RECORD();
    world().stdoutEnabled = true;
}

void gen__err_sound(void) {
    HOST_RECORD();
    ++world().errSounds;
}

const char* gen__nls_nlst(const char* key) {
    if (!key) return "";
    host::World& w = world();
    auto cached = w.nlsCache.find(key);
    if (cached != w.nlsCache.end()) return cached->second.c_str();
    auto translated = w.translations.find(key);
    std::string text = translated != w.translations.end() ? translated->second : defaultText(key);
    return w.nlsCache.emplace(key, std::move(text)).first->second.c_str();
}
