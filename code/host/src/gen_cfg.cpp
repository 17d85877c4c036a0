#include "gen_cfg.h"

#include "HostCall.h"

#include <QByteArray>

namespace {

constexpr int kCfgBadValue = 1;

// The stored text of a known value, or null.
const std::string* storedValue(const char* name, bool* exists) {
    if (exists) *exists = false;
    const auto& config = host::world().config;
    const auto it = config.find(name);
    if (it == config.end()) return nullptr;
    if (exists) *exists = true;
    return &it->second;
}

}  // namespace

int gen__cfg_get(const char* name, int* value, bool* exists) {
    HOST_ENTER(name, value, exists);
    if (!name || !value) return host::failWith(kCfgBadValue);
    const std::string* text = storedValue(name, exists);
    if (!text) return 0;
    bool ok = false;
    const int v = QByteArray::fromStdString(*text).trimmed().toInt(&ok);
    if (!ok) return host::failWith(kCfgBadValue);
    *value = v;
    return 0;
}
