// The four plain host callbacks handed to initialisation, and the module's wrappers for them.
#pragma once

#include "host_api.h"

class QWidget;

// The four plain host callbacks handed to jov__proxy_init; each may be null.
typedef int (*jov_save_job_cb)(int page_num, int jobid);
typedef int (*jov_view_log_cb)(int parent_page_num, int zero);
typedef uchar (*jov_is_rxl_connected_cb)(void);  // 0 means connected
typedef int (*jov_open_matrix_cb)(QWidget* parent, int stpid, int flag, int stpid_again);

struct JovHostCallbacks {
    jov_save_job_cb saveJob = nullptr;
    jov_view_log_cb viewLog = nullptr;
    jov_is_rxl_connected_cb isRxlConnected = nullptr;
    jov_open_matrix_cb openMatrix = nullptr;
};

extern JovHostCallbacks jov_host_callbacks;

// Wrappers through which the module calls the plain host callbacks.
int jov_proxy_save_job(int jobid, int kos_num);
int jov_proxy_view_log(int parent_page_num);
int jov_proxy_is_rxl_connected(bool* rxl_connected);
int jov_proxy_open_matrix(QWidget* parent, int stpid, int flag);
