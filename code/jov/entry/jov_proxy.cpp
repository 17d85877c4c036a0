// Module initialisation, the instance registry and the host-callback wrappers.
#include "entry/jov_proxy.h"

#include "entry/jov_proxy_open.h"
#include "hostbridge/jov_supplier_table.h"
#include "window/jov_iwindowregistry.h"

#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "kos.h"
#include "ruv.h"
#include "tav.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// A fixed set of slots; stpid -1 marks a free one.
JovInstance jov_instances[kJovInstanceCount];
Dfm2Proxy jov_proxy_dfm2;
bool jov_proxy_initialised = false;

namespace {

// Stricter than a used slot: the window pointer must be valid as well as the step id.
bool holdsWindow(const JovInstance& slot) { return slot.stpid != -1 && L_VALID(slot.rv); }

void resetRegistry() {
    for (int i = 0; i < kJovInstanceCount; ++i) {
        // jov_num repeats the slot's index, so a number found by searching the slots also works as
        // an index in jov_proxy_get_instance.
        jov_instances[i].jov_num = i;
        jov_instances[i].stpid = -1;
        jov_instances[i].rv = nullptr;
        jov_instances[i].opaque_mode = false;
    }
}

// Stops at the first refused registration and returns its status; callbacks registered before it
// stay in place.
int registerCallbacks() {
    JOV_HOST(tav__data_set_jvp_free_cb(jov_proxy_jvp_free));
    JOV_HOST(tav__data_set_jvp_val_cb(jov_proxy_jvp_validate));
    JOV_HOST(tav__data_set_jvp_create_cb(jov__proxy_jvp_create));
    JOV_HOST(ruv__vennor_set_jvp_read_cb(jov__proxy_jvp_read));
    JOV_HOST(ruv__vennor_set_jvp_write_cb(jov__proxy_jvp_write));
    JOV_HOST(kos__gpage_set_open_jov_cb(jov__proxy_open_jov));
    JOV_HOST(kos__gpage_set_close_jov_cb(jov__proxy_close_jov_from_kos));
    JOV_HOST(kos__data_set_close_jov_cb(jov__proxy_close_jov_from_kos));
    JOV_HOST(kos__gdisp_set_jov_enable_redo_undo_cb(jov__proxy_enable_redo_undo));
    return jov::kOk;
}

}  // namespace

// Null for a number out of range and for a free slot, so callers need one test for both.
JovInstance* jov_proxy_get_instance(int jov_num) {
    if (jov_num < 0 || jov_num >= kJovInstanceCount) return nullptr;
    JovInstance* slot = &jov_instances[jov_num];
    return slot->stpid == -1 ? nullptr : slot;
}

int jov__proxy_init(jov_save_job_cb save_job, jov_view_log_cb view_log, jov_is_rxl_connected_cb is_rxl_connected,
                    jov_open_matrix_cb open_matrix, const Dfm2Proxy* dfm2_proxy) {
    return jov::exportBoundary([&] {
        // Resetting the registry under open windows would forget them, and a later close of a
        // forgotten one would reach the window reopened in its slot: init waits until they are closed.
        const bool windowsOpen = std::any_of(std::begin(jov_instances), std::end(jov_instances), holdsWindow);
        JOV_CHECK(windowsOpen == false, jov::kInvalidState);
        // The flag goes down first and up again only as the last step, so a failure in between
        // leaves the module uninitialised. A refusal because of open windows comes earlier and
        // changes nothing.
        jov_proxy_initialised = false;
        resetRegistry();
        jov::setWindowRegistry(&jov_proxy_window_registry());
        if (const int status = registerCallbacks()) return status;
        jov_host_callbacks = {save_job, view_log, is_rxl_connected, open_matrix};
        // A pointer of 1000 or less is absent here as everywhere else; the check keeps its text.
        if (!L_VALID(dfm2_proxy)) {
            jov::logFailedCheck("dfm2_proxy != 0", __FILE__, __LINE__);
            return jov::kMissingArgument;
        }
        // The caller's struct is copied, and the host is given the address of the module's copy,
        // which lasts as long as the module.
        std::memcpy(&jov_proxy_dfm2, dfm2_proxy, sizeof jov_proxy_dfm2);
        JOV_HOST(resviewSetDfm2Proxy(&jov_proxy_dfm2));
        jov_proxy_initialised = true;
        return jov::kOk;
    });
}

int jov_proxy_refuse_uninitialised(const char* name) {
    gen__log_write("ERROR", "%s refused: the module is not initialised (jov__proxy_init failed or was not called)\n",
                   name);
    return jov::kInvalidState;
}

// Finding no window is a success with -1 in the output, so callers must look at the number and not
// just at the status.
int jov__proxy_stpid2jov_num(int stpid, int* jov_num_p) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK_PTR(jov_num_p, jov::kMissingArgument);
        *jov_num_p = -1;
        // The test against -1 keeps a query for step -1 from matching free slots.
        for (const JovInstance& slot : jov_instances)
            if (slot.stpid != -1 && slot.stpid == stpid) *jov_num_p = slot.jov_num;
        return jov::kOk;
    });
}

// Resolves the name to a step id and leaves the search to jov__proxy_stpid2jov_num. An unknown
// step gives kOk and -1.
int jov__proxy_step_name2jov_num(int jobid, const char* step_name, int* jov_num_p) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK(L_VALID(step_name) && L_VALID(jov_num_p), jov::kMissingArgument);
        int libid = -1;
        JOV_HOST(tav__data_lib_get_id(&libid));
        *jov_num_p = -1;
        if (jobid == libid) return jov::kOk;  // the checklist library job has no windows
        bool exists = false;
        int stpid = -1;
        JOV_HOST(tav__data_exists(TAV_ENT_TYPE_STP, step_name, jobid, 0, &exists, &stpid));
        if (!exists) return jov::kOk;
        // A step that exists but has no window also ends with -1 here.
        JOV_HOST(jov__proxy_stpid2jov_num(stpid, jov_num_p));
        return jov::kOk;
    });
}
