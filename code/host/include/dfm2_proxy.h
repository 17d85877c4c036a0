// Host supplier/constraint service: the function table handed to the module at initialisation.
#pragma once

#include "host_api.h"

class QWidget;

struct Dfm2Proxy {
    int (*show_constraint)(QWidget* parent, int stpid, const char* checklist, const char* action,
                           const char* category);  // 0
    int (*close)(int stpid);  // 1
    int (*close_kex_window)(int stpid);  // 2
    int (*open_kex_window)(QWidget* parent, int stpid);  // 3
    int (*is_ok)(bool* ok);  // 4
    int (*get_supplier_names)(char*** names, int* count);  // 5
    int (*get_lumora_supplier_names)(char*** names, int* count);  // 6
    int (*spare_7)(void);  // 7
    int (*is_kex_window_open_by_another_step)(int stpid, bool* open);  // 8
    int (*supplier_name_from_chklist)(const char* checklist, char* supplier, int size);  // 9
    int (*open_filtered_kex)(QWidget* parent, int stpid, const char* filter);  // 10
    int (*spare_11)(void);  // 11
    int (*get_image_for_category)(const char* action, const char* category, char* image,
                                  char* text);  // 12
    int (*set_step_supplier_names)(char** names, int count);  // 13
    int (*get_stages)(char* buffer, int size);  // 14
    int (*spare_15)(void);  // 15
    int (*download_supplier)(QWidget* parent, int gui, const char* supplier, uchar force,
                             bool* downloaded);  // 16
    int (*run_supplier_from_lumora)(QWidget* parent, int stpid, const char* supplier, const char* stage,
                                    const char* user, const char* token, uchar quiet, char* checklist, int size);  // 17
    int (*download_supplier_no_login)(QWidget* parent, const char* supplier, const char* version, int gui, uchar force,
                                      bool* downloaded);  // 18
    int (*spare_19)(void);  // 19
    int (*spare_20)(void);  // 20
    int (*download_supplier_guiless)(const char* supplier, const char* version, const char* user, const char* token,
                                     const char* folder, uchar force, bool* downloaded);  // 21
    int (*is_supplier_downloaded)(const char* supplier, bool* downloaded);  // 22
    int (*is_supplier_updated)(const char* supplier, bool* updated, char* text_a,
                               char* text_b);  // 23
    int (*download_suppliers_role)(const char* role, int gui);  // 24
    int (*lumora_set_credentials)(const char* user, const char* token);  // 25
};
static_assert(sizeof(Dfm2Proxy) == 26 * sizeof(void*), "the table has 26 entries");
