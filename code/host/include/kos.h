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
    // Highlights net number `net` (an index into the step's nets); `counts`, when given, receives
    // its drawn features per side: top, bottom, through hole, inner, tool (five ints).
    HOST_API int kos__bviewi_display_net_points_shapes(int kos_num, int mode, int net, int flag, void* counts,
                                                       int zoom);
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

// ---- Editor commands, units, pages, histories, highlights and net layers ----
class QWidget;
struct TavFeature;

// Editor command parameter types.
enum KosParamType { KOS_PARAM_INT = 0, KOS_PARAM_OPTION = 4, KOS_PARAM_TEXT = 5 };

HOST_EXTERN_C {
    // Then count triples: parameter name (const char*), type (int), value (const char* or int).
    HOST_API int kos__comm_name_exec_params(int kos_num, const char* name, int count, ...);
    HOST_API int kos__comm_name_exec(int kos_num, const char* name);

    // The editor number of a step (-1 when it has no editor page) and back.
    HOST_API int kos__data_stpid2kos_num(int stpid, int* kos_num);
    HOST_API int kos__data_get_stpid(int kos_num, int* stpid);
    HOST_API int kos__data_get_units(int kos_num, int* units);  // 0 inch, 1 mm
    HOST_API int kos__gpage_page_err(int kos_num, int page, int error);

    HOST_API int kos__eda_hist_open_for_parent(int kos_num, int layer, int parent_page, int a, int b, int c);
    HOST_API int kos__lyr_fhist_open_for_parent(int kos_num, int layer, int parent_page, int a);
    HOST_API int kos__eda_select_view(int kos_num, int view, QWidget** page);
    HOST_API int kos__eda_close_disp_pkg_page(int kos_num);

    HOST_API int kos__gdisp_fhl_del(int kos_num, int hl_layer, int a);
    HOST_API int kos__gdisp_fhl_del_ext(int kos_num, int hl_layer, int a, int buried);
    HOST_API int kos__gdisp_fhl_add_ext(int kos_num, const TavFeature* feature, int hl_layer, int a, int buried);
    HOST_API int kos__gdisp_np_hl_add_ext(int kos_num, const TavFeature* feature, int hl_layer, int a, int buried);
    HOST_API int kos__gdisp_refresh_all(int kos_num);
    HOST_API int kos__gdisp_net_lyr_add(int kos_num, int net_layer, const TavFeature* feature);
    HOST_API int kos__gdisp_net_lyr_refresh(int kos_num, int net_layer, int lyrid);

    HOST_API int kos__lyr_id2disp(int kos_num, int lyrid, int* display);  // -1 when not displayed
    HOST_API int kos__lyr_name2id(int kos_num, const char* name, int* lyrid);
}

// ---- Editor pages, display modes and notices used by the result windows ----
typedef int (*kos_selected_component_cb)(int kos_num);

HOST_EXTERN_C {
    // Creates an editor page for a step (shown when show is 1) and answers its editor number.
    HOST_API int kos__gpage_show_stp(int stpid, int show, int flag, int* kos_num);
    HOST_API int kos__gpage_hide(int kos_num);
    HOST_API int kos__gpage_show(int kos_num, int page);
    // Makes the editor's menus the script environment.
    HOST_API int kos__menu_set_script_env(int kos_num);
    // Whether the module may take over the editor's main draw area; the host's reason otherwise
    // (message: size bytes, always terminated).
    HOST_API int kos__gdisp_try_get_main_da_access(int kos_num, bool* granted, char* message, int size);
    HOST_API int kos__chk_create_predefined(int kos_num);
    // The callback the editor calls when the user selects a component; null unregisters it.
    HOST_API int kos__ffilter_set_notify_selected_component(kos_selected_component_cb cb);
    HOST_API int kos__data_is_opaque_mode(int kos_num, bool* opaque);
    HOST_API int kos__gdi_mouse_state(int kos_num, int state);
    HOST_API int kos__gdisp_set_ov_display_mode(int kos_num, int mode);
    HOST_API int kos__gdisp_set_ov_draw_area_filter(int kos_num, int on);
    HOST_API int kos__gdisp_set_hidden_mode(int kos_num, int on);
    HOST_API int kos__gdisp_zoom_area(int kos_num, const struct area* zoom_area);
    HOST_API int kos__gdisp_zoom_home(int kos_num, int flag);
    HOST_API int kos__eda_is_disp_pkg_page_open(bool* open);
}

// ---- Highlight layer of the report's pictures ----
HOST_EXTERN_C {
    // The editor's highlight layer, -1 for none.
    HOST_API int kos__gdisp_get_highlight_layer(int kos_num);
}

// ---- The editor's design-preparation rule set editor ----
HOST_EXTERN_C {
    // The rule set editor of an editor's step, made on first use; the host keeps it.
    HOST_API int kos__rset_open_editor(int kos_num, int a, int b, QWidget** widget);
    HOST_API int kos__rset_close_page(int kos_num, int a, int b);
    // Non-zero when the editor may close.
    HOST_API int kos__rset_can_close(int kos_num);
}

// ---- The editor's menu services for viewer windows ----
HOST_EXTERN_C {
    // Writes the editor's board view as a PDF into the user's folder.
    HOST_API int kos__menu_create_pdf(int page, int kos_num);
    // Matches the step's packages against the RXL library.
    HOST_API int kos__tpl_match_rxl(int kos_num, int page, const char* owner);
}
