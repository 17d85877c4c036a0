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
// The report of a step without a window; the second argument is not used (the name is spelled so).
JOV_EXPORT int jov__proxy_generate_noniteractive_report(int stpid, int unused, const char* output_path,
                                                        const char* design_name, const char* user, uint per_category,
                                                        uint per_layer, uint total);
