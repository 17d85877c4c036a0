// Host product service: versions and the about dialogue.
#pragma once

#include "host_api.h"

class QWidget;

typedef void (*pim_show_about_fn)(QWidget* parent, const char* text);

HOST_EXTERN_C { HOST_API int pim__ver_show_about_dialog(QWidget * parent, pim_show_about_fn show); }

// ---- Login and product ----
HOST_EXTERN_C {
    // The user's account name; the text stays the host's.
    HOST_API const char* pim__login_get_account(int kind);
    // The product's name and version; the text stays the host's.
    HOST_API const char* pim__ver_get_product(int kind);
}
