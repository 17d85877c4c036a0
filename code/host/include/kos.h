// Host editor library: editor pages and their module callbacks.
#pragma once

#include "host_api.h"

typedef int (*kos_open_jov_cb)(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet,
                               const char* initial_page);
typedef int (*kos_close_jov_cb)(int stpid);
typedef int (*kos_enable_redo_undo_cb)(int stpid);

HOST_EXTERN_C {

HOST_API int kos__gpage_set_open_jov_cb(kos_open_jov_cb cb);
HOST_API int kos__gpage_set_close_jov_cb(kos_close_jov_cb cb);
HOST_API int kos__data_set_close_jov_cb(kos_close_jov_cb cb);
HOST_API int kos__gdisp_set_jov_enable_redo_undo_cb(kos_enable_redo_undo_cb cb);

// The graphic page number of an editor (kos) number; -1 when it has none.
HOST_API int kos__gpage_get_page_num(int kos_num, int* page_num);

}

// --- Board viewer of an editor (kos number); a number without a viewer does nothing. ---
#include "kos_area.h"
#include "meas_index.h"

HOST_EXTERN_C {

// Zooms the viewer to its board.
HOST_API int kos__bviewi_init_zoom(int kos_num);
// The iteration-compare reference data the viewer compares against (-1 after the reset).
HOST_API int kos__bviewi_set_curr_rlmid(int kos_num, int rlmid);
HOST_API int kos__bviewi_reset_curr_rlmid(int kos_num);
HOST_API int kos__bviewi_get_curr_rlmid(int kos_num, int* rlmid);
HOST_API int kos__bviewi_undisplay_ref_lyrs(int kos_num);
// Highlights net number `net` (an index into the step's nets).
HOST_API int kos__bviewi_display_net_points_shapes(int kos_num, int mode, int net, int flag, void* a, int b);
HOST_API int kos__bviewi_set_hl_width_mode(int kos_num, int buried_mode, int a, int b);
// The layer id of net layer `net_layer` (the step's layer at that position), -1 when none.
HOST_API int kos__bviewi_get_net_lyrid(int kos_num, int net_layer, int* lyrid);
HOST_API int kos__bviewi_clear_all_net_layers(int kos_num);
// Shows the layers the viewer's user chooses.
HOST_API int kos__bviewi_refresh_user_layers(int kos_num);
HOST_API int kos__bviewi_set_lyr_displayed(int kos_num, int lyrid, int displayed);
// The board area (internal units) of a measurement and whether it is centred on it; kos_num may be
// -1 (no viewer needed).
HOST_API int kos__bviewi_get_measurement_area(int kos_num, const meas_index_struc* index, struct area* area_out,
                                              int* centred);
// Shows a measurement (category, position) of a checklist action in the editor's viewer.
HOST_API int kos__cres_disp_measurement(int kos_num, int chkid, int action_ind, int category_ind, int meas_ind);
HOST_API int kos__cres_reset_adaptive_zoom_session(void);

}
