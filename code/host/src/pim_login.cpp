// The administrator login service. The host configuration keeps only a salted hash of the
// password ("admin_password_hash", libsodium's crypto_pwhash_str); a password is never journalled,
// logged or kept. A change is stored in the install tree's configuration file before it counts.
#include "gen.h"
#include "host_call.h"
#include "pim.h"
#include "world/HostInstall.h"

#include <sodium.h>

#include <cstring>
#include <string>

using namespace host;

namespace {

constexpr char kHashKey[] = "admin_password_hash";
constexpr int kRefused = 113001;

// Whether the password matches the configured hash; a missing hash matches nothing.
bool matches(const char* password) {
    if (!password || sodium_init() < 0) return false;
    const auto found = world().config.find(kHashKey);
    if (found == world().config.end() || found->second.empty()) {
        gen__log_write("WARNING", "No administrator password is configured");
        return false;
    }
    return crypto_pwhash_str_verify(found->second.c_str(), password, std::strlen(password)) == 0;
}

}  // namespace

int pim__login_admin(const char* password) {
    HOST_ENTER();
    if (!matches(password)) {
        world().adminLoggedIn = false;
        return failWith(kRefused);
    }
    world().adminLoggedIn = true;
    return 0;
}

int pim__login_change_admin_password(const char* password, const char* new_password) {
    HOST_ENTER();
    if (!new_password || !*new_password || !matches(password)) return failWith(kRefused);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, new_password, std::strlen(new_password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return failWith(kRefused);
    // Unless the file holds the new hash, the old password stays the valid one.
    QString error;
    if (!storeHostConfigValue(QLatin1String(kHashKey), QString::fromLatin1(hash), &error)) {
        gen__log_write("WARNING", "The administrator password was not changed: %s", error.toLocal8Bit().constData());
        return failWith(kHostFileError);
    }
    world().config[kHashKey] = hash;
    return 0;
}

int pim__login_logout_admin(void) {
    HOST_ENTER();
    world().adminLoggedIn = false;
    return 0;
}

int pim__login_is_admin(void) {
    HOST_RECORD();
    return world().adminLoggedIn ? 1 : 0;
}
