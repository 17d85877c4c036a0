// Host widget library: colour values.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // The RGB value (0xRRGGBB) of a host colour value; r, g and b (each may be null) receive its parts.
    HOST_API unsigned int getRgb(int colour, int* r, int* g, int* b);
}
