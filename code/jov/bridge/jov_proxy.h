// The instance registry, the stored host callbacks and the module's copy of the supplier table.
#pragma once

#include "jov_exports.h"

class QWidget;
class Resview;

// One slot of the registry of open result windows.
struct JovInstance {
    int jov_num;  // the slot's own index
    int stpid;  // step of the window in the slot; -1 when free
    Resview* rv;  // not owned: the host destroys windows
    bool opaque_mode;  // editor page display mode when the window opened
};

constexpr int kJovInstanceCount = 50;

struct JovHostCallbacks {
    jov_save_job_cb saveJob = nullptr;
    jov_view_log_cb viewLog = nullptr;
    jov_is_rxl_connected_cb isRxlConnected = nullptr;
    jov_open_matrix_cb openMatrix = nullptr;
};

extern JovInstance jov_instances[kJovInstanceCount];
extern JovHostCallbacks jov_host_callbacks;
// The proxy's copy of the supplier table.
extern Dfm2Proxy jov_proxy_dfm2;

// The slot of a valid instance number (0..49, occupied), or null.
JovInstance* jov_proxy_get_instance(int jov_num);

// Wrappers through which the module calls the plain host callbacks.
int jov_proxy_save_job(int jobid, int kos_num);
int jov_proxy_view_log(int parent_page_num);
int jov_proxy_is_rxl_connected(bool* rxl_connected);
int jov_proxy_open_matrix(QWidget* parent, int stpid, int flag);

// Registered with the host as the report-entity free and validate callbacks.
int jov_proxy_jvp_free(int jvpid);
int jov_proxy_jvp_validate(int jvpid);
