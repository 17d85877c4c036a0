// The module's exported C interface, as the host calls it.
#pragma once

#include "dfm2_proxy.h"
#include "host_api.h"

// Forward declarations are enough here, because the interface only passes pointers to these
// classes.
class QWidget;
class RepModel;

// C linkage leaves parameter types out of the symbol name, so a changed signature still links
// against a host built for the old one. Default visibility keeps the symbol exported even in a
// build that hides symbols.
#define JOV_EXPORT extern "C" __attribute__((visibility("default")))

// The four plain host callbacks handed to jov__proxy_init; each may be null.
typedef int (*jov_save_job_cb)(int page_num, int jobid);
typedef int (*jov_view_log_cb)(int parent_page_num, int zero);
typedef uchar (*jov_is_rxl_connected_cb)(void);   // 0 means connected
typedef int (*jov_open_matrix_cb)(QWidget* parent, int stpid, int flag, int stpid_again);

JOV_EXPORT int jov__proxy_init(jov_save_job_cb save_job, jov_view_log_cb view_log,
                               jov_is_rxl_connected_cb is_rxl_connected,
                               jov_open_matrix_cb open_matrix, const Dfm2Proxy* dfm2_proxy);
// The return value is the status, so the number found comes back through jov_num_p.
JOV_EXPORT int jov__proxy_stpid2jov_num(int stpid, int* jov_num_p);
JOV_EXPORT int jov__proxy_step_name2jov_num(int jobid, const char* step_name, int* jov_num_p);

// dialog, mode and quiet convert to one another silently, so swapped arguments still compile.
JOV_EXPORT int jov__proxy_open_jov(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet,
                                   const char* initial_page);
JOV_EXPORT int jov__proxy_close_jov_from_kos(int stpid);
JOV_EXPORT int jov__proxy_enable_redo_undo(int stpid);

JOV_EXPORT int jov__proxy_jvp_create(int stpid, const char* name, RepModel** report);
// The step id comes last here but first in jov__proxy_jvp_create.
JOV_EXPORT int jov__proxy_jvp_read(int jvpid, const char* path, int stpid);
JOV_EXPORT int jov__proxy_jvp_write(int jvpid, const char* path);
