// Host design-data library: entities, jobs, steps and the report-entity callbacks.
#pragma once

#include "host_api.h"

#include <stddef.h>

class RepModel;

enum TavEntType {
    TAV_ENT_TYPE_NONE = -1,
    TAV_ENT_TYPE_JOB = 0,
    TAV_ENT_TYPE_STP = 1,
    TAV_ENT_TYPE_LYR = 3,
    TAV_ENT_TYPE_CHK = 8,
    TAV_ENT_TYPE_ILC_RLM = 32,
    TAV_ENT_TYPE_JVP = 33,
};

// One entry of the host's entity table.
struct TavEntity {
    int type;  // TavEntType
    int parent;  // parent entity id, -1 for none
    void* data;  // type-specific record
};
static_assert(offsetof(TavEntity, type) == 0, "type is the first field");
static_assert(offsetof(TavEntity, parent) == 4, "host record layout");
static_assert(offsetof(TavEntity, data) == 8, "host record layout");

// The data record of a report entity: its first field is the report model.
struct TavJvpData {
    RepModel* report;
    int stpid;
};
static_assert(offsetof(TavJvpData, report) == 0, "the report model is the first field");

HOST_EXTERN_C {
    // The entity table; valid ids are 1 <= id < num_tav_table.
    HOST_API extern TavEntity* tav_table;
    HOST_API extern int num_tav_table;
}

#define TAV_ENT_VALID(id) ((id) >= (1) && (id) < num_tav_table && (tav_table[id].type) != TAV_ENT_TYPE_NONE)
// The text of this test is logged by the checks that use it, so it stays as the host spells it.
#define TAV_ENT_IS(id, t) (TAV_ENT_VALID(id) && (tav_table[id].type) == t)  // NOLINT(bugprone-macro-parentheses)

typedef int (*tav_jvp_free_cb)(int jvpid);
typedef int (*tav_jvp_val_cb)(int jvpid);
typedef int (*tav_jvp_create_cb)(int stpid, const char* name, RepModel** report);

HOST_EXTERN_C {
    HOST_API int tav__data_set_jvp_free_cb(tav_jvp_free_cb cb);
    HOST_API int tav__data_set_jvp_val_cb(tav_jvp_val_cb cb);
    HOST_API int tav__data_set_jvp_create_cb(tav_jvp_create_cb cb);

    // The id of the checklist library job.
    HOST_API int tav__data_lib_get_id(int* libid);
    // Looks up an entity of a type by name under a parent; *exists tells, *id is -1 when absent.
    HOST_API int tav__data_exists(int type, const char* name, int parent, int flags, bool* exists, int* id);
}

// --- Severity shown by the editor ---
HOST_EXTERN_C {
    // The least severe level that the host displays (configuration value "min_displayed_severity",
    // 1 when unset).
    HOST_API int tav__act_get_min_displayed_severity(int* severity);
}

// ---- Checklists, actions, nets, EDA data and components ----

enum TavEntTypeBridge {
    TAV_ENT_TYPE_NET = 5,  // a netlist of a step
    TAV_ENT_TYPE_EDA = 6,  // the EDA data of a step
};

// Attribute entry of tav__data_getv / tav__data_setv.
enum TavAttrType { TAV_ATTR_INT = 0, TAV_ATTR_TEXT = 5 };
struct TavAttr {
    const char* name;
    int type;  // TavAttrType (setv)
    int ival;  // integer value (setv)
    const char* sval;  // text value (setv)
    int* out;  // where getv writes an integer value
};

// First ints of a checklist's information record.
struct TavChkInfo {
    int num_actions;
    int run;  // 1 when the checklist has current results
};
static_assert(offsetof(TavChkInfo, num_actions) == 0, "the action count is the first int");

enum { TAV_MAX_ERFS = 16, TAV_NAME_SIZE = 128 };
struct TavErf {
    char name[TAV_NAME_SIZE];
};
struct TavActDef {
    int num_erfs;
    int cur_erf;
    TavErf erfs[TAV_MAX_ERFS];
};
// The host's action record, as tav__act_get_one returns it and tav__act_create fills it.
struct TavActRecord {
    char name[TAV_NAME_SIZE];
    TavActDef def;
    int num_results;  // measurements of the action's current results
};

struct TavExtAction {
    char name[TAV_NAME_SIZE];
    char title_ref[TAV_NAME_SIZE];  // catalogue reference of the title (gen__nls_nlst_odb)
};

// A feature as the display functions take it.
struct TavFeature {
    int layer_id;
    int index;  // 0-based feature number on the layer
    int kind;  // 0 line/pad, 1 surface, 2 net point
    double x;
    double y;
};

struct TavNetLayerEntry {
    int layer_id;
    int flag;  // 1 when the net has shapes on the layer
};
struct TavNetFeatureEntry {
    int layer_id;
    int value;
    int feature;  // 0-based feature number
};
struct TavNetShapes {
    TavNetLayerEntry* layers;
    int num_layers;
    TavNetFeatureEntry* features;
    int num_features;
};
// One net point: a host record of 68 bytes.
struct TavNetPoint {
    int layer_id;
    int type;  // bit index tested against the caller's point mask
    int feature;
    float x;
    float y;
    int flags;
    char reserved[44];
};
static_assert(sizeof(TavNetPoint) == 68, "host record layout");
struct TavNetBuriedMap;
struct MatContour;

#include "meas_index.h"

HOST_EXTERN_C {
    // The name of a job or step entity (size bytes, always terminated).
    HOST_API int tav__data_id2name(int id, char* name, int size);
    HOST_API int tav__data_getv(int id, TavAttr* attrs, int count);
    HOST_API int tav__data_setv(int id, const TavAttr* attrs, int count);
    // Closes an entity (a checklist leaves its step; one marked "on_disk" is also removed from disk).
    HOST_API int tav__data_close(int id);
    HOST_API int tav__data_change_create(int id);

    // Checklists of a step. Name lists are host allocations (gen__str_list_text_free).
    HOST_API int tav__act_chklist_list(int stpid, int a, int b, char*** names, int* count);
    HOST_API int tav__act_chklist_exists(const char* name, int stpid, bool* exists, bool* other, int* id);
    HOST_API int tav__act_chklist_create(const char* name, int stpid, int flags, int* id);
    HOST_API int tav__act_chklist_copy(int from_id, int to_id, int a, int b);
    // Read flags: 1 definitions read, 2 results read.
    HOST_API int tav__act_chklist_get_read(int id, int* flags);
    HOST_API int tav__act_chklist_set_read(int id, int flags);
    HOST_API int tav__act_reread_chklist_erfs(int id, int flag);
    HOST_API int tav__act_generate_temporary_acm_name(int stpid, char* name, int size);
    HOST_API int tav__act_get_info(int id, TavChkInfo* info, int flags);
    HOST_API int tav__act_read_chklist_res(int stpid, const char* name);
    HOST_API int tav__act_chklist_res_free(int id, int all, int action, int flags);
    HOST_API int tav__act_is_ilc_chk(int id, bool* ilc);

    // Actions. A record from tav__act_get_one stays valid until the next call for the same action.
    HOST_API int tav__act_get_one(int chkid, int action, TavActRecord** record);
    HOST_API int tav__act_get_ext_actions(TavExtAction * *records, int* count);
    HOST_API int tav__act_create(const char* name, int a, int b, int c, int d, TavActRecord* record, int e, int units);
    HOST_API int tav__act_add(int chkid, const TavActRecord* record);
    HOST_API int tav__act_replace_action(int chkid, int action, const TavActRecord* record);
    HOST_API int tav__act_delete(int chkid, int action);
    HOST_API int tav__act_reorder_actions(int chkid, int from, int to);
    HOST_API int tav__act_upd_act_erf(int chkid, int action, const char* model, int units);
    // Parameter text "((name=value))", one or more.
    HOST_API int tav__act_upd_act_params(int chkid, int action, const char* params, int a, int b, int units);
    // Fills value (size bytes, always terminated); a value that does not fit fails.
    HOST_API int tav__act_get_param(int chkid, int action, const char* name, int a, int units, int b, void* c,
                                    char* value, int size, void* d, bool* found);
    HOST_API int tav__act_chklist_reread_erf(TavActRecord * record, const char* folder, const char* file);
    HOST_API int tav__act_get_kex_data(int chkid, char** supplier, char** classification);
    HOST_API int tav__act_get_chk_action_titles(int chkid, char*** titles, int* count, bool flag);
    // The run status of each action (3 completed, 5 failed) as a host array (gen__mem_free).
    HOST_API int tav__act_get_chk_res_status(int chkid, int** statuses, int* count);
    // Run time in whole seconds of a completed action (0-based) of a checklist that has run.
    HOST_API int tav__act_get_duration(int chkid, int action, int* seconds);
    // Design flags of the product model for a supplier checklist; *valid false for any other.
    HOST_API int tav__act_get_kex_design_flags(int chkid, bool* valid, bool* flex, bool* microvia, bool* hdi);

    HOST_API int tav__jov_get_actions(int stpid, const char* chklist, char*** names, char*** titles, int* count);
    HOST_API int tav__jov_reset_reported_flag(int stpid, const int* chkids, int count);
    HOST_API int tav__jov_is_comp_rotate_supported(const meas_index_struc* meas, bool* supported);
    HOST_API int tav__jov_get_comp_info(int stpid, const meas_index_struc* meas, int* type, int* index1, int* index2);

    HOST_API int tav__lst_lyr_get_side(int lstid, const char* layer, int* side);  // 1 top, 2 bottom
    HOST_API int tav__rep_convert_assembly_merge_reports_to_checklist(int stpid, const char* name, int* chkid);
    HOST_API int tav__tpl_tolerance_mode(int* mode, int flag);

    // Netlists (key 0 CAD, 3 current CAD) and EDA nets; net numbers are 0-based. Texts are the host's.
    HOST_API int tav__net_key2netid(int stpid, int key, int* netid);
    HOST_API int tav__net_get_name(int netid, int net, const char** name);
    HOST_API int tav__net_name2num(int netid, const char* name, int* net);
    HOST_API int tav__net_is_active(int netid, bool* active);
    HOST_API int tav__eda_get_edaid(int stpid, int* edaid);
    HOST_API int tav__eda_net_get_name(int edaid, int net, const char** name);
    HOST_API int tav__short_broken_create_all_cad_nets_checklist(int stpid, int* chkid, int flag);

    // Net shapes; the shapes and points stay the host's until the next query.
    HOST_API int tav__net_buried_map(int stpid, TavNetBuriedMap** map, int net, TavNetShapes* shapes);
    HOST_API int tav__net_raster_resolution_for_step(int stpid, double* resolution);
    HOST_API int tav__net_all_points_shapes_buried(int stpid, int buried_mode, int net, TavNetShapes* shapes,
                                                   double resolution, TavNetPoint** points, int* count,
                                                   TavNetBuriedMap** map, int a, int b);
    HOST_API int tav__short_set_disp_f_from_net_point(const TavNetPoint* point, TavFeature* feature);
    HOST_API int tav__net_get_net_point_display_info(int point_mask, const TavNetPoint* point, bool* visible,
                                                     int* colour);

    // Features and global attributes of layers.
    HOST_API int tav__fcg_get_f_by_fc(int lyrid, int feature, TavFeature* out);
    HOST_API int tav__f_free(TavFeature * feature, int count);
    HOST_API int tav__f_is_selected(int lyrid, int index, bool* selected);
    HOST_API int tav__f_from_mat(const MatContour* contour, int flags, TavFeature* out);
    HOST_API int tav__fglobal_delete(int lyrid, int a, int b, int c);
    HOST_API int tav__fglobal_copy(int from_lyrid, int to_lyrid);
    HOST_API int tav__stp_prf2cont(int stpid, int a, int b, int c, int d, int e, MatContour** contour);
}

// ---- Step checklists, undo state, step lists and reference data for the result windows ----
HOST_EXTERN_C {
    // The step's checklists: names (the host keeps them), ids and action counts (gen__mem_free), and
    // whether the step carries iteration-compare data.
    HOST_API int tav__jov_get_chklists(int stpid, char*** names, int** ids, int** action_counts, int* count,
                                       bool* revision_compare);
    HOST_API int tav__act_get_rout_mode(int chkid, int* rout_mode);
    HOST_API int tav__act_is_temporary_dfm2_chk(int chkid, bool* temporary);
    HOST_API int tav__act_is_temporary_for_kos(int chkid, bool* temporary);
    // Whether the host marked the checklist as made temporary (a mark it keeps per checklist).
    HOST_API int tav__data_temporary_get(int chkid, bool* mark);
    HOST_API int tav__act_get_type(int chkid, int* type);
    // undo 1 asks for undo, 0 for redo.
    HOST_API int tav__data_undo_redo_exist(int kos_num, int undo, bool* exists);
    // Names of the children of an entity of a type (1: the steps of a job); a host list.
    HOST_API int tav__data_list(int parent, int type, int a, int b, int c, char*** names, int* count);
    // The layer's type flags (kos_layer_type bits).
    HOST_API int tav__lst_lyr_get_type(int lyrid, int* type);
    HOST_API int tav__rlm_is_valid(int rlmid, bool* valid);
    HOST_API int tav__data_change_update(int id);
    // The process directions of a step (flags 1 right to left, 2 left to right, 4 top to bottom,
    // 8 bottom to top).
    HOST_API int tav__data_get_process_directions(int stpid, int* directions);
    HOST_API int tav__data_set_process_directions(int stpid, int directions);
    HOST_API int tav__net_read_compare_data(int stpid, const char* file);
}

// ---- Report: the job's customer, entity changes, design statistics ----
HOST_EXTERN_C {
    // The customer of the step's job into buffer (size bytes, always terminated; "" for none).
    HOST_API int tav__data_get_customer(int stpid, char* buffer, int size);
    // *changed is 1 when the entity's job holds changes besides the entity itself, else 0.
    HOST_API int tav__data_change_check(int id, int* changed);
    // Design statistics of a step, one row per call: *index -1 asks for the first row; afterwards
    // *index is the row handed back, or -1 when there is none left (then no row is given). The
    // texts stay the host's until the next call. units: 0 inch, 1 mm.
    HOST_API int tav__jov_report_bare_board(int stpid, int units, int* index, const char** name, const char** value);
    HOST_API int tav__jov_report_component(int stpid, int units, int* index, const char** name, const char** value);
    HOST_API int tav__jov_report_nets(int stpid, int units, int* index, const char** name, const char** value);
    // An empty name opens the next drill (group row); the rows after it describe that drill.
    HOST_API int tav__jov_report_drills(int stpid, int units, int* index, const char** name, const char** value);
    // An empty name opens the next part; the rows after it carry their own tag.
    HOST_API int tav__jov_report_bom_parts(int stpid, int units, int* index, const char** tag, const char** name,
                                           const char** value);
}

// ---- Results by sub-result, layers and units (the report without a window) ----
#include "kos_area.h"

// An action's results fall into sub-results: one per category and layer, in category order.
struct TavCategoryRecord {
    char name[TAV_NAME_SIZE];  // the key name
    char title[TAV_NAME_SIZE];  // the name shown
    int severity_param;
};
struct TavMeasRecord {
    int category;  // index into the action's category table
    int display;  // display index of the measurement's layers
    unsigned flags;  // bit 0 excluded; bits 1-2 state (2 and 3: not reported)
    int severity;  // 0 red, 1 yellow, 2 green, 3 blue
    int position;  // the measurement's position in its category
};
struct TavSubResult {
    char layer_name[TAV_NAME_SIZE];
    int num_meas;
    TavMeasRecord* meas;  // the host's until the next sub-result query
    double value;
};
struct TavMeasInfo {
    char layer_name[TAV_NAME_SIZE];
    char text[TAV_NAME_SIZE];
    int severity;
    char range[TAV_NAME_SIZE];
};

HOST_EXTERN_C {
    // The action's category table (the host's) and its number of sub-results.
    HOST_API int tav__act_get_categories(int chkid, int action, const TavCategoryRecord** table, int* count);
    HOST_API int tav__act_get_sres_count(int chkid, int action, int* count);
    HOST_API int tav__act_get_sres_info(int chkid, int action, int a, int sres, TavSubResult** out, int b);
    HOST_API int tav__act_get_meas_info(int chkid, int action, int category, int a, int sres, int meas, double value,
                                        int b, TavMeasInfo* info);
    // The layer id of display slot d (0 to 3) of a measurement; -1 for an empty slot.
    HOST_API int tav__act_res_get_disp(int chkid, const TavSubResult* sres, int display, int d, int a, int* layer);
    HOST_API int tav__act_severity_of_meas(const TavMeasRecord* meas, const TavCategoryRecord* category, int param,
                                           const TavActRecord* action, int* severity, int a);
    HOST_API int tav__lst_get_lstid(int stpid, int* lstid);
    // The layer's row in the step's layer list (unchanged when the layer is not in it).
    HOST_API int tav__lst_find_lyr_row(int lstid, const char* layer, int* row);
    // A length in internal units as text (64 bytes) in the step's units.
    HOST_API int tav__data_gen_pixels2str(double value, int a, int b, int c, char* text);
    HOST_API int tav__data_get_ent_units(int stpid, int* units);
    // The job and step names (256 bytes each).
    HOST_API int tav__vwr_get_job_and_step_names(int stpid, char* job, char* step);
    // The outermost board layer of a side (0 top, 1 bottom) whose kind is in mask (4096 signal,
    // 1 any); -1 when there is none.
    HOST_API int tav__lst_get_outer_lyr(int stpid, int side, int mask, int* lyrid);
    HOST_API int tav__f_lyr_limits(int lyrid, struct area* box);
}
