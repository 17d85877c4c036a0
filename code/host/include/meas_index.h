// The editor library's index of one measurement: checklist, action, category and two positions.
#pragma once

#include <stddef.h>

struct meas_index_struc {
    int chkid;  // checklist entity id
    int action_ind;  // action index in the checklist
    int category_ind;  // category index in the action
    int meas_ind;  // -1: not used by the viewer's look-ups
    int layer_ind;  // index of the measurement's layer in the step, -1 for none
    int meas_layer_ind;  // position of the measurement in its category; negative: no measurement
};
static_assert(sizeof(meas_index_struc) == 24, "six ints");
static_assert(offsetof(meas_index_struc, chkid) == 0, "host record layout");
static_assert(offsetof(meas_index_struc, action_ind) == 4, "host record layout");
static_assert(offsetof(meas_index_struc, category_ind) == 8, "host record layout");
static_assert(offsetof(meas_index_struc, meas_ind) == 12, "host record layout");
static_assert(offsetof(meas_index_struc, layer_ind) == 16, "host record layout");
static_assert(offsetof(meas_index_struc, meas_layer_ind) == 20, "host record layout");

// Two indexes name the same measurement when all six ints agree.
inline bool operator==(const meas_index_struc& a, const meas_index_struc& b) {
    return a.chkid == b.chkid && a.action_ind == b.action_ind && a.category_ind == b.category_ind &&
           a.meas_ind == b.meas_ind && a.layer_ind == b.layer_ind && a.meas_layer_ind == b.meas_layer_ind;
}
inline bool operator!=(const meas_index_struc& a, const meas_index_struc& b) { return !(a == b); }
