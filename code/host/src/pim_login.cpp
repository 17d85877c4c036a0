// The administrator login service. The host configuration keeps only a salted hash of the
// password ("admin_password_hash", libsodium's crypto_pwhash_str); a password is never journalled,
// logged or kept. A change is stored in the install tree's configuration file before it counts.
// Verifying a hash runs the cost written in it: a stored hash that asks for more than this host
// gives the hashes it writes is refused unverified, or one crafted hash would tie every login up
// for seconds and a gigabyte.
#include "gen.h"
#include "host_call.h"
#include "pim.h"
#include "world/HostInstall.h"

#include <sodium.h>

#include <charconv>
#include <cstring>
#include <string>

using namespace host;

namespace {

constexpr char kHashKey[] = "admin_password_hash";
constexpr int kRefused = 113001;
// The cost of the hashes the host writes: passes, and memory in bytes (KiB in the hash's text).
constexpr unsigned long long kPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr unsigned long long kMemoryKiB = kMemory / 1024;

// Reads "<key>=<decimal>" followed by `end` at `*at` and moves past it.
bool readCost(const char** at, const char* last, char key, char end, unsigned long long* value) {
    const char* p = *at;
    if (last - p < 2 || p[0] != key || p[1] != '=') return false;
    const auto [next, error] = std::from_chars(p + 2, last, *value);
    if (error != std::errc() || next == p + 2 || next == last || *next != end) return false;
    *at = next + 1;
    return true;
}

// Whether the hash is of the form the host writes ("$argon2id$v=19$m=..,t=..,p=1$...") at no
// more than the host's cost.
bool withinHostCost(const std::string& hash) {
    static const std::string prefix = std::string(crypto_pwhash_STRPREFIX) + "v=19$";
    if (hash.compare(0, prefix.size(), prefix) != 0) return false;
    const char* at = hash.c_str() + prefix.size();
    const char* last = hash.c_str() + hash.size();
    unsigned long long memory = 0, passes = 0, lanes = 0;
    if (!readCost(&at, last, 'm', ',', &memory) || !readCost(&at, last, 't', ',', &passes) ||
        !readCost(&at, last, 'p', '$', &lanes))
        return false;
    return memory <= kMemoryKiB && passes <= kPasses && lanes == 1;
}

// Whether the password matches the configured hash; a missing hash matches nothing.
bool matches(const char* password) {
    if (!password || sodium_init() < 0) return false;
    const auto found = world().config.find(kHashKey);
    if (found == world().config.end() || found->second.empty()) {
        gen__log_write("WARNING", "No administrator password is configured");
        return false;
    }
    if (!withinHostCost(found->second)) {
        gen__log_write("WARNING",
                       "The administrator password hash is refused: it is not one this host writes "
                       "(%s, at most m=%llu,t=%llu,p=1)",
                       crypto_pwhash_STRPREFIX, kMemoryKiB, kPasses);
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
    if (crypto_pwhash_str(hash, new_password, std::strlen(new_password), kPasses, kMemory) != 0)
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
