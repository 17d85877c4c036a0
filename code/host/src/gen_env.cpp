// Environment look-ups of the low-level library.
#include "gen.h"
#include "host_call.h"

#include <cstdlib>

const char* gen__unix_getenv(const char* name) {
    HOST_RECORD(name);
    return name ? std::getenv(name) : nullptr;
}
