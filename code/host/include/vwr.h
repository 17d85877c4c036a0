// Host viewer library: the host's own result viewer windows.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // The viewer window open on a step, -1 when none.
    HOST_API int vwr__proxy_stpid2vwr_num(int stpid, int* vwr_num);
    HOST_API int vwr__proxy_close_vwr(int vwr_num, int a, int b);
}
