// Window-facing callbacks registered at initialisation. Until result windows can be built, an
// open creates nothing and every request about a step finds no window.
#include "jov_boundary.h"
#include "jov_check.h"
#include "jov_proxy.h"
#include "jov_status.h"

int jov__proxy_open_jov(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet,
                        const char* initial_page) {
    return jov::exportBoundary([&] {
        // The check has to come before the write below, which dereferences jov_num_p.
        JOV_CHECK_PTR(jov_num_p, jov::kMissingArgument);
        *jov_num_p = -1;
        // *jov_num_p already holds -1 here. Registry slots are numbered 0 to 49, so a caller that
        // overlooks the status still has no number that could name a window.
        return jov::kNotCreated;
    });
}

// With no window to close, every stpid gets kOk, and a repeated close gives the same answer.
int jov__proxy_close_jov_from_kos(int stpid) {
    return jov::exportBoundary([&] { return jov::kOk; });
}

int jov__proxy_enable_redo_undo(int stpid) {
    return jov::exportBoundary([&] { return jov::kOk; });
}

int jov__proxy_jvp_create(int stpid, const char* name, RepModel** report) {
    return jov::exportBoundary([&] {
        // -1 is the stpid that marks a free registry slot, so it cannot stand for a step.
        JOV_CHECK(stpid != -1, jov::kInvalidState);
        return jov::kOk;
    });
}

int jov__proxy_jvp_read(int jvpid, const char* path, int stpid) {
    return jov::exportBoundary([&] { return jov::kOk; });
}

int jov__proxy_jvp_write(int jvpid, const char* path) {
    return jov::exportBoundary([&] { return jov::kOk; });
}

int jov_proxy_jvp_free(int jvpid) {
    return jov::exportBoundary([&] { return jov::kOk; });
}

int jov_proxy_jvp_validate(int jvpid) {
    return jov::exportBoundary([&] { return jov::kOk; });
}
