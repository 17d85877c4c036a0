// The result window's copy of the host supplier table.
#pragma once

#include "dfm2_proxy.h"

class QWidget;

// Checks the table's twelve required entries and, when all are present, copies it for the windows.
int resviewSetDfm2Proxy(const Dfm2Proxy* dfm2_proxy);

// The windows' copy (all null until a complete table arrived).
const Dfm2Proxy& resviewDfm2Proxy();

// Forwarders to the table's entries, shared by the exports and the windows. Every entry is tested
// at the call (824001, logged): the copy is all null until a complete table arrived. A non-zero
// status of an entry is logged and returned. Credentials pass through and are neither logged nor kept.
int jov_proxy_get_supplier_names(char*** names, int* count);
int jov_proxy_is_ok(bool* ok);
int jov_proxy_is_kex_window_open_by_another_step(int kos_num, bool* open);
int jov_proxy_open_kex_window(int kos_num, const char* job, const char* step, QWidget* parent);
int jov_proxy_supplier_name_from_chklist(int chkid, char** supplier);
int jov_proxy_open_filtered_kex(const char* action, const char* filter);
int jov_proxy_show_constraint(QWidget* parent, int stpid, const char* checklist, const char* action,
                              const char* category);
int jov_proxy_get_image_for_category(const char* action, const char* category, char* image, char* text);
int jov_proxy_is_supplier_downloaded(const char* supplier, bool* downloaded);
int jov_proxy_is_supplier_updated(const char* supplier, bool* updated, char* text_a, char* text_b);
int jov_proxy_download_suppliers_role(const char* role, int gui);
int jov_proxy_lumora_set_credentials(const char* user, const char* token);
int jov_proxy_download_supplier_guiless(const char* supplier, const char* version, const char* user, const char* token,
                                        const char* folder, uchar force, bool* downloaded);
int jov_proxy_run_supplier_from_lumora(QWidget* parent, bool* flag, int stpid, const char* supplier, const char* stage,
                                       int run_mode, char** name, char** title, int* chkid);
// Entry 16 with (parent, 1, flag, with_login, reserved).
int jov_proxy_download_supplier(QWidget* parent, bool* flag, uchar with_login, void* reserved);
// Entry 18 with (parent, supplier, version, 1, force, downloaded).
int jov_proxy_download_supplier_no_login(QWidget* parent, const char* supplier, const char* version, uchar force,
                                         bool* downloaded);
// Whether a checklist is a temporary supplier checklist; false unless the host says so.
int jov_proxy_is_temporary_dfm2_chklist(int chkid, bool* is_dfm2_chklist);
