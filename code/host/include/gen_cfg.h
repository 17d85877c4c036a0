// Host configuration values (the host's settings by name).
#pragma once

#include "host_api.h"

// Reads the integer configuration value `name`. *exists (may be null) tells whether the host knows
// it; an unknown value leaves *value as it is and is no failure. A value that does not read as an
// integer, or an absent name or value pointer, fails with status 1.
HOST_API int gen__cfg_get(const char* name, int* value, bool* exists);
