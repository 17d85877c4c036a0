// Design-data library: lengths in internal units as the user's texts.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // Writes `value` (internal units) in unit system `units` (0 or 10 mil, 1 or 11 micron) with
    // `decimals` digits after the point; `trim` drops trailing zeros. The text is always terminated.
    HOST_API int tav__data_gen_pixels2str_cond(double value, int units, int decimals, int flags, bool trim, char* text,
                                               int size);
}
