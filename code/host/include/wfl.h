// Host workflow panel: the list of the host application's main windows.
#pragma once

#include "host_api.h"

class QWidget;

HOST_EXTERN_C {
    // add 1 appends the window to the list, 0 removes it.
    HOST_API int wfl__proxy_add_remove_mainwindow(QWidget * window, int add);
}
