#include "gui.h"

#include "host_call.h"

#include <QWidget>

int gui__x_windows_off(void) { return host::world().windowsOff ? 1 : 0; }

void gui__qt_destroy(QWidget* widget) {
    HOST_RECORD(widget);
    if (widget) widget->deleteLater();
}
