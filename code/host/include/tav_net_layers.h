// Design-data library: the layers that a net runs on.
#pragma once

#include <stddef.h>

// One layer of a net.
struct NetLayerEntry {
    int lyrid;
    int reserved;
    int flagged;  // non-zero: the layer is flagged for the net
    int spare;
};
static_assert(sizeof(NetLayerEntry) == 16, "host record layout");
static_assert(offsetof(NetLayerEntry, flagged) == 8, "host record layout");
