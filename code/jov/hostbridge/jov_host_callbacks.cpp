// The plain host callbacks that initialisation stores, and the wrappers the module calls them through.
#include "hostbridge/jov_host_callbacks.h"

#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "kos.h"
#include "tav.h"

JovHostCallbacks jov_host_callbacks;

namespace {
constexpr int kSaveJobAlsoOk = 112042;  // the host's "nothing to save" answer
}

int jov_proxy_save_job(int jobid, int kos_num) {
    int kos_page_num = -1;
    JOV_HOST(kos__gpage_get_page_num(kos_num, &kos_page_num));
    JOV_CHECK(kos_page_num >= 0, jov::kInvalidState);
    if (!jov_host_callbacks.saveJob) return jov::kOk;
    const int status = jov::exportBoundary([&] { return jov_host_callbacks.saveJob(kos_page_num, jobid); });
    if (status == jov::kOk || status == kSaveJobAlsoOk) return jov::kOk;
    gen__log_status_check(__FILE__, __LINE__);
    return status;
}

int jov_proxy_view_log(int parent_page_num) {
    JOV_CHECK(parent_page_num >= 0, jov::kInvalidState);
    if (!jov_host_callbacks.viewLog) return jov::kOk;
    JOV_HOST(jov::exportBoundary([&] { return jov_host_callbacks.viewLog(parent_page_num, 0); }));
    return jov::kOk;
}

int jov_proxy_is_rxl_connected(bool* rxl_connected) {
    JOV_CHECK_PTR(rxl_connected, jov::kInvalidState);
    *rxl_connected = false;
    if (jov_host_callbacks.isRxlConnected) *rxl_connected = jov_host_callbacks.isRxlConnected() == 0;
    return jov::kOk;
}

int jov_proxy_open_matrix(QWidget* parent, int stpid, int flag) {
    if (!jov_host_callbacks.openMatrix) return jov::kOk;
    JOV_CHECK(TAV_ENT_IS(stpid, TAV_ENT_TYPE_STP), jov::kInvalidState);
    JOV_HOST(jov::exportBoundary([&] { return jov_host_callbacks.openMatrix(parent, stpid, flag, stpid); }));
    return jov::kOk;
}
