// The host's unit systems of lengths shown to the user.
#pragma once

enum gen_units_enum {
    GEN_UNITS_MIL = 0,
    GEN_UNITS_MICRON = 1,
};

// Internal length units: 10160 per mil, 400 per micron.
#define GEN_UNITS_PER_MIL 10160
#define GEN_UNITS_PER_MICRON 400
