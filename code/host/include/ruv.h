// Host product-model library: report-entity files.
#pragma once

#include "host_api.h"

typedef int (*ruv_jvp_read_cb)(int jvpid, const char* path, int stpid);
typedef int (*ruv_jvp_write_cb)(int jvpid, const char* path);

HOST_EXTERN_C {

HOST_API int ruv__vennor_set_jvp_read_cb(ruv_jvp_read_cb cb);
HOST_API int ruv__vennor_set_jvp_write_cb(ruv_jvp_write_cb cb);

}
