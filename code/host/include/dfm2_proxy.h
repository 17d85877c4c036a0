// Host supplier/constraint service: the function table handed to the module at initialisation.
#pragma once

#include "host_api.h"

class QWidget;

struct Dfm2Proxy {
    int (*show_constraint)(QWidget* parent, int stpid, const char* checklist, const char* action,
                           const char* category);  // 0
    int (*close)(int stpid);  // 1
    int (*close_kex_window)(int stpid);  // 2
    int (*open_kex_window)(int kos_num, const char* job, const char* step, QWidget* parent);  // 3
    int (*is_ok)(bool* ok);  // 4
    int (*get_supplier_names)(char*** names, int* count);  // 5
    int (*get_lumora_supplier_names)(char*** names, int* count);  // 6
    int (*spare_7)(void);  // 7
    int (*is_kex_window_open_by_another_step)(int stpid, bool* open);  // 8
    // *supplier: a host text (gen__mem_free), null for a checklist without supplier.
    int (*supplier_name_from_chklist)(int chkid, char** supplier);  // 9
    int (*open_filtered_kex)(const char* action, const char* filter);  // 10
    int (*spare_11)(void);  // 11
    int (*get_image_for_category)(const char* action, const char* category, char* image,
                                  char* text);  // 12
    int (*set_step_supplier_names)(char** names, int count);  // 13
    int (*get_stages)(char* buffer, int size);  // 14
    int (*spare_15)(void);  // 15
    // Lets the user choose classification sets to download; *flag is set when one was downloaded.
    int (*download_supplier)(QWidget* parent, int gui, bool* flag, uchar with_login, void* reserved);  // 16
    // Runs a cloud supplier's set on the step; *name and *title are host texts (gen__mem_free).
    int (*run_supplier_from_lumora)(QWidget* parent, bool* flag, int stpid, const char* supplier, const char* stage,
                                    int run_mode, char** name, char** title, int* chkid);  // 17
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
