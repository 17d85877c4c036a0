// The instance registry, the stored host callbacks and the module's copy of the supplier table.
#pragma once

#include "entry/jov_exports.h"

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

extern JovInstance jov_instances[kJovInstanceCount];
// The proxy's copy of the supplier table.
extern Dfm2Proxy jov_proxy_dfm2;

// The slot of a valid instance number (0..49, occupied), or null.
JovInstance* jov_proxy_get_instance(int jov_num);

// Registered with the host as the report-entity free and validate callbacks.
int jov_proxy_jvp_free(int jvpid);
int jov_proxy_jvp_validate(int jvpid);
