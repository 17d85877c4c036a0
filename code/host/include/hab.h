// Host report-server library: the shared report folder and the generated report.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // The folder that every user's reports share, made when missing; fails when it does not fit
    // size bytes (terminated) or cannot be made.
    HOST_API int hab__rep_get_share_dir(char* dir, int size);
    // Whether the report server has finished the report it was asked for.
    HOST_API int hab__rep_is_report_generation_done(bool* done);
    // Fetches the finished report to the file path (a PDF); fails when nothing is finished.
    HOST_API int hab__rep_get_report_file(const char* path);
}
