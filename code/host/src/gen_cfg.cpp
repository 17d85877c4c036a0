// Host configuration values, as the install tree set them (world/HostInstall.h).
#include "gen.h"
#include "host_call.h"

using host::world;

int gen__cfg_get(const char* name, int* value, bool* exists) {
    HOST_ENTER(name);
    if (!name || !value || !exists) return host::failWith(GEN_ST_BAD_ARGUMENT);
    const auto& config = world().config;
    const auto found = config.find(name);
    *exists = found != config.end();
    if (!*exists) return 0;
    const QString text = QString::fromStdString(found->second).trimmed().toLower();
    if (text == "true" || text == "yes") {
        *value = 1;
        return 0;
    }
    if (text == "false" || text == "no") {
        *value = 0;
        return 0;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok) return host::failWith(GEN_ST_NOT_A_NUMBER);
    *value = number;
    return 0;
}
