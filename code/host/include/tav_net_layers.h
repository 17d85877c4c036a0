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

#include "host_api.h"

HOST_EXTERN_C {
    // The layers that net `net` (number + 1) of netlist `kind` (0 CAD, 3 current) runs on, in a
    // host-allocated array that the caller frees with gen__mem_free.
    HOST_API int tav__net_get_layers_in_net(int stpid, int kind, int net, NetLayerEntry** entries, int* count);
}
