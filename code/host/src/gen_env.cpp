// Environment look-ups of the low-level library.
#include "gen.h"
#include "host_call.h"

#include "world/BridgeWorld.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>

#include <cstdlib>
#include <string>

const char* gen__unix_getenv(const char* name) {
    HOST_RECORD(name);
    return name ? std::getenv(name) : nullptr;
}

int gen__unix_get_username(char* name, int size) {
    HOST_ENTER(size);
    if (!name || size <= 0) return host::failWith(host::kHostBadArgument);
    const char* user = std::getenv("USER");
    if (!user || !user[0]) user = std::getenv("USERNAME");
    return host::copyOut(QByteArray(user && user[0] ? user : "user"), name, size);
}

const char* gen__unix_get_system_date() {
    HOST_RECORD();
    std::string& kept = host::world().nlsCache["gen__unix_get_system_date"];
    kept = QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")).toStdString();
    return kept.c_str();
}
