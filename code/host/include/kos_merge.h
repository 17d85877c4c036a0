// Parameter records of the editor library's three assembly merges, as the host fills them.
// The byte layouts are fixed: the editor library and its callers share them.
#pragma once

#include "host_api.h"

#include <stddef.h>

struct kos_merge_bom_params {
    char bom[68];  // the current BOM's name, terminated
    int set_nopop_as_ignored;
    int set_nobom_as_ignored;
    int reset_rxl_pkgs;
    int reset_comp_ignore;
};
static_assert(offsetof(kos_merge_bom_params, bom) == 0, "BOM record layout");
static_assert(offsetof(kos_merge_bom_params, set_nopop_as_ignored) == 68, "BOM record layout");
static_assert(offsetof(kos_merge_bom_params, set_nobom_as_ignored) == 72, "BOM record layout");
static_assert(offsetof(kos_merge_bom_params, reset_rxl_pkgs) == 76, "BOM record layout");
static_assert(offsetof(kos_merge_bom_params, reset_comp_ignore) == 80, "BOM record layout");

enum { KOS_MERGE_LAYER_NAME_SIZE = 65 };

struct kos_merge_rxl_params {
    int cad;  // 0: CAD consistency applied
    int dubious;  // 0: perform placement, other: keep the CAD location
    int attach_attr_checkable;
    int cpn_based;  // part-number merge based on the parts library
    char reftop[KOS_MERGE_LAYER_NAME_SIZE];
    char refbot[KOS_MERGE_LAYER_NAME_SIZE];
    int cpn_rxl_available;  // the parts-library based part-number merge can be chosen
    const char* const* tolerance_options;  // message-catalogue keys, owned by the host
    int tolerance_count;
    int tolerance_index;
};
static_assert(offsetof(kos_merge_rxl_params, cad) == 0, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, dubious) == 4, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, attach_attr_checkable) == 8, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, cpn_based) == 12, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, reftop) == 16, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, refbot) == 81, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, cpn_rxl_available) == 148, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, tolerance_options) == 152, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, tolerance_count) == 160, "library record layout");
static_assert(offsetof(kos_merge_rxl_params, tolerance_index) == 164, "library record layout");

struct kos_merge_board_params {
    int pads_only;  // 0 No, 1 Yes, 2 Pins
    int keep_all_net_data;
    int break_none_net;
    int calc_mount_type;  // 0 No, 1 Yes, 2 Replace
};
static_assert(offsetof(kos_merge_board_params, pads_only) == 0, "board record layout");
static_assert(offsetof(kos_merge_board_params, keep_all_net_data) == 4, "board record layout");
static_assert(offsetof(kos_merge_board_params, break_none_net) == 8, "board record layout");
static_assert(offsetof(kos_merge_board_params, calc_mount_type) == 12, "board record layout");

// The size of the buffer that kos__reng_get_attach_attr_text fills.
enum { KOS_ATTACH_ATTR_TEXT_SIZE = 500 };

HOST_EXTERN_C {
    // Fill (mode 1) the step's current merge parameters into the record.
    HOST_API int kos__reng_merge_bom_params(int stpid, int mode, kos_merge_bom_params* params);
    HOST_API int kos__reng_merge_rxl_params(int stpid, int mode, kos_merge_rxl_params* params);
    HOST_API int kos__reng_merge_brd_params(int stpid, int mode, kos_merge_board_params* params);
    // The text of the library merge's attach-attribute choice, terminated within size bytes.
    HOST_API int kos__reng_get_attach_attr_text(int stpid, char* text, int size);
}
