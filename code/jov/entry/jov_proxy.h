// The instance registry, the stored host callbacks and the module's copy of the supplier table.
#pragma once

#include "base/jov_boundary.h"
#include "entry/jov_exports.h"

#include <utility>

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

// Whether the last init succeeded. Until one does (none yet, or a failed one), the host may have
// refused a registration and the stored callbacks and table copies are not to be relied on.
extern bool jov_proxy_initialised;

// Logs that export `name` was called without a successful init and answers 820001.
int jov_proxy_refuse_uninitialised(const char* name);

namespace jov {
// The boundary of every export but init: refused (820001, logged) without a successful init.
template <class Body>
int initialisedExport(const char* name, Body&& body, CursorOnFailure cursor = CursorOnFailure::Keep) noexcept {
    if (!jov_proxy_initialised) return jov_proxy_refuse_uninitialised(name);
    return exportBoundary(std::forward<Body>(body), cursor);
}
}  // namespace jov

// Registered with the host as the report-entity free and validate callbacks.
int jov_proxy_jvp_free(int jvpid);
int jov_proxy_jvp_validate(int jvpid);
