// Host GUI library.
#pragma once

#include "host_api.h"

class QWidget;

HOST_EXTERN_C {

// Whether the host runs without windows (batch mode): message boxes answer without showing.
HOST_API int gui__x_windows_off(void);
// Destroys a widget later, from the event loop, so windows may close from inside their own calls.
HOST_API void gui__qt_destroy(QWidget* widget);

}
