// Product-model library: report-entity file callbacks.
#include "ruv.h"

#include "host_call.h"

int ruv__vennor_set_jvp_read_cb(ruv_jvp_read_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    host::world().callbacks.jvpRead = cb;
    return 0;
}

int ruv__vennor_set_jvp_write_cb(ruv_jvp_write_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    host::world().callbacks.jvpWrite = cb;
    return 0;
}
