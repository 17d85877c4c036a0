// The module's exported C interface, as the host calls it.
#pragma once

#include "dfm2_proxy.h"
#include "host_api.h"
#include "hostbridge/jov_host_callbacks.h"

class QWidget;
class RepModel;

#define JOV_EXPORT extern "C" __attribute__((visibility("default")))

JOV_EXPORT int jov__proxy_init(jov_save_job_cb save_job, jov_view_log_cb view_log,
                               jov_is_rxl_connected_cb is_rxl_connected, jov_open_matrix_cb open_matrix,
                               const Dfm2Proxy* dfm2_proxy);
JOV_EXPORT int jov__proxy_stpid2jov_num(int stpid, int* jov_num_p);
JOV_EXPORT int jov__proxy_step_name2jov_num(int jobid, const char* step_name, int* jov_num_p);

JOV_EXPORT int jov__proxy_open_jov(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet,
                                   const char* initial_page);
JOV_EXPORT int jov__proxy_open_jov_chked(int stpid, int* jov_num_p, const char* checklist, uchar dialog, uint mode);
JOV_EXPORT int jov__proxy_show_jov(int stpid);
JOV_EXPORT int jov__proxy_hide_jov(int stpid);
// *can_close: 1 when the user agreed to close the window, else 0.
JOV_EXPORT int jov__proxy_can_close_jov(int jov_num, int* can_close);
// mode 0 closes for good, 1 returns to the editor page (zoomed to zoom_area, a struct area, when given).
JOV_EXPORT int jov__proxy_close_jov(int jov_num, int mode, void* zoom_area);
JOV_EXPORT int jov__proxy_close_jov_from_kos(int stpid);
// checklists: ";"-separated names, all when empty.
JOV_EXPORT int jov__proxy_jov_reload_checklists(int jov_num, const char* checklists);
JOV_EXPORT int jov__proxy_refresh_layers(int jobid);
JOV_EXPORT int jov__proxy_enable_redo_undo(int stpid);

JOV_EXPORT int jov__proxy_jvp_create(int stpid, const char* name, RepModel** report);
JOV_EXPORT int jov__proxy_jvp_read(int jvpid, const char* path, int stpid);
JOV_EXPORT int jov__proxy_jvp_write(int jvpid, const char* path);
JOV_EXPORT int jov__proxy_generate_jov_report(int jov_num, const char* params_ini, const char* output_path);

// ---- Supplier service and look-ups ----
// Forwarders to the host's supplier table (entry numbers of its table in brackets).
JOV_EXPORT int jov__proxy_get_image_for_category(const char* action, const char* category, char* image,
                                                 char* text);  // 12
JOV_EXPORT int jov__proxy_is_supplier_downloaded(const char* supplier, bool* downloaded);  // 22
JOV_EXPORT int jov__proxy_is_supplier_updated(const char* supplier, bool* updated, char* text_a,
                                              char* text_b);  // 23
JOV_EXPORT int jov__proxy_download_suppliers_role(const char* role, int gui);  // 24
// The credentials pass to the host and are neither logged nor kept.
JOV_EXPORT int jov__proxy_lumora_set_credentials(const char* user, const char* token);  // 25
JOV_EXPORT int jov__proxy_download_supplier_guiless(const char* supplier, const char* version, const char* user,
                                                    const char* token, const char* folder, uchar force,
                                                    bool* downloaded);  // 21
JOV_EXPORT int jov__proxy_run_supplier_from_lumora(QWidget* parent, bool* flag, int stpid, const char* supplier,
                                                   const char* stage, int run_mode, char** name, char** title,
                                                   int* chkid);  // 17
JOV_EXPORT int jov__proxy_download_supplier(QWidget* parent, bool* flag, uchar with_login, void* reserved);  // 16
JOV_EXPORT int jov__proxy_download_supplier_no_login(QWidget* parent, const char* supplier, const char* version,
                                                     uchar force, bool* downloaded);  // 18
// Runs a supplier's classification set on the window's step; checklist_name receives the name of
// the checklist it made (UTF-8).
JOV_EXPORT int jov__proxy_jov_run_supplier(int jov_num, const char* supplier, char* checklist_name);
// Runs a supplier checklist that the host produced, in the window of its step.
JOV_EXPORT int jov__proxy_run_dfm2_chklist(int stpid, int chkid, int action_count, const char* display_name);
JOV_EXPORT int jov__proxy_check_for_update(QWidget* parent, const char* supplier_name, bool* run);
// The assessment area (display text, 8-bit) of a result category and its weights.
JOV_EXPORT int jov__proxy_get_group_by_action_and_category(const char* action, const char* category, char* group,
                                                           int* category_weight, int* action_weight);
JOV_EXPORT int jov__proxy_get_user_name_and_date(char* user_name, char** date);
JOV_EXPORT int jov__proxy_save_category_image(const char* source, const char* target);
// Shows the ERF rule model of a checklist action in a dialog of its own.
JOV_EXPORT int jov__proxy_open_erf_viewer(int chkid, int action_index, const char* model_name);
// The report of a step without a window; the second argument is not used (the name is spelled so).
JOV_EXPORT int jov__proxy_generate_noniteractive_report(int stpid, int unused, const char* output_path,
                                                        const char* design_name, const char* user, uint per_category,
                                                        uint per_layer, uint total);
