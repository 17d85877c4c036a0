// Host editor library: editor pages and their module callbacks.
#pragma once

#include "host_api.h"

typedef int (*kos_open_jov_cb)(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet,
                               const char* initial_page);
typedef int (*kos_close_jov_cb)(int stpid);
typedef int (*kos_enable_redo_undo_cb)(int stpid);

HOST_EXTERN_C {

HOST_API int kos__gpage_set_open_jov_cb(kos_open_jov_cb cb);
HOST_API int kos__gpage_set_close_jov_cb(kos_close_jov_cb cb);
HOST_API int kos__data_set_close_jov_cb(kos_close_jov_cb cb);
HOST_API int kos__gdisp_set_jov_enable_redo_undo_cb(kos_enable_redo_undo_cb cb);

// The graphic page number of an editor (kos) number; -1 when it has none.
HOST_API int kos__gpage_get_page_num(int kos_num, int* page_num);

}
