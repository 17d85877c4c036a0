// Host editor library: the records that name one measurement and describe its features.
#pragma once

#include "host_api.h"

#include <stddef.h>

// One measurement of a checklist action: six ints, compared field by field.
struct meas_index_struc {
    int chkid;
    int action_ind;
    int category_ind;
    int meas_ind;
    int layer_ind;
    int meas_layer_ind;
};

// One feature of a measurement as the board viewer describes it. Only the fields below are
// read by the module; the rest of the record is the host's.
struct sres_meas_feature_info_struc {
    int valid;                  // non-zero: the record describes a feature
    char symbol_name[84];       // padstack (symbol) name
    const char* refdes;         // reference designator
    const char* package_name;   // package name
    const char* part_number;    // part number
    char net_name[1408];        // net name
    const char* comp_type;      // component type
};

static_assert(offsetof(sres_meas_feature_info_struc, valid) == 0, "valid flag at byte 0");
static_assert(offsetof(sres_meas_feature_info_struc, symbol_name) == 4, "symbol name at byte 4");
static_assert(offsetof(sres_meas_feature_info_struc, refdes) == 88, "refdes at byte 88");
static_assert(offsetof(sres_meas_feature_info_struc, package_name) == 96, "package at byte 96");
static_assert(offsetof(sres_meas_feature_info_struc, part_number) == 104, "part number at byte 104");
static_assert(offsetof(sres_meas_feature_info_struc, net_name) == 112, "net name at byte 112");
static_assert(offsetof(sres_meas_feature_info_struc, comp_type) == 1520, "comp type at byte 1520");
