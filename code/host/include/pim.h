// Host product service: versions and the about dialogue.
#pragma once

#include "host_api.h"

class QWidget;

typedef void (*pim_show_about_fn)(QWidget* parent, const char* text);

HOST_EXTERN_C { HOST_API int pim__ver_show_about_dialog(QWidget * parent, pim_show_about_fn show); }
