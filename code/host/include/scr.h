// Host automation library: the script pages of the host (run, record, history, bindings, debug).
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    HOST_API int scr__page_show_run(void);
    HOST_API int scr__page_show_record(void);
    HOST_API int scr__hist_show(void);
    HOST_API int scr__bind_show(void);
    HOST_API int scr__page_dbg_show_default(void);
    // Continues a script paused on a page.
    HOST_API int scr__page_continue(int page, const char* owner);
}
