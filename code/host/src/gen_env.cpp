// Environment look-ups of the low-level library.
#include "HostCall.h"
#include "gen.h"

#include <cstdlib>

const char* gen__unix_getenv(const char* name) {
    HOST_RECORD(name);
    return name ? std::getenv(name) : nullptr;
}
