// Host report-server library: the shared report folder.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // The folder that every user's reports share, made when missing; fails when it does not fit
    // size bytes (terminated) or cannot be made.
    HOST_API int hab__rep_get_share_dir(char* dir, int size);
}
