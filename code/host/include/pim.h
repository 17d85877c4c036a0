// Host product service: versions and the about dialogue; the administrator login.
#pragma once

#include "host_api.h"

class QWidget;

typedef void (*pim_show_about_fn)(QWidget* parent, const char* text);

HOST_EXTERN_C {
    HOST_API int pim__ver_show_about_dialog(QWidget * parent, pim_show_about_fn show);

    // Administrator login. Passwords are the user's text in the local 8-bit encoding; 0 means
    // logged in / changed, anything else refused.
    HOST_API int pim__login_admin(const char* password);
    HOST_API int pim__login_change_admin_password(const char* password, const char* new_password);
    HOST_API int pim__login_logout_admin(void);
    // Non-zero while the administrator is logged in.
    HOST_API int pim__login_is_admin(void);

    // The user's account name; the text stays the host's.
    HOST_API const char* pim__login_get_account(int kind);
    // The product's name and version; the text stays the host's.
    HOST_API const char* pim__ver_get_product(int kind);
}
