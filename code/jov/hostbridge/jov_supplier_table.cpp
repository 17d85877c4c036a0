#include "hostbridge/jov_supplier_table.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "tav.h"

#include <cstring>

namespace {
Dfm2Proxy sResviewDfm2Proxy;
}

int resviewSetDfm2Proxy(const Dfm2Proxy* dfm2_proxy) {
    // Order matters: the first missing entry is the one reported.
    if (!L_VALID(dfm2_proxy)) {  // absent: 1000 or less, as every pointer the host passes
        jov::logFailedCheck("dfm2_proxy != 0", __FILE__, __LINE__);
        return jov::kMissingArgument;
    }
    JOV_CHECK(dfm2_proxy->close != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->close_kex_window != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->get_supplier_names != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_kex_window_open_by_another_step != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_ok != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->open_kex_window != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->show_constraint != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->supplier_name_from_chklist != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->open_filtered_kex != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->download_supplier != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_supplier_downloaded != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_supplier_updated != 0, jov::kMissingArgument);
    std::memcpy(&sResviewDfm2Proxy, dfm2_proxy, sizeof sResviewDfm2Proxy);
    return jov::kOk;
}

const Dfm2Proxy& resviewDfm2Proxy() { return sResviewDfm2Proxy; }

// An entry of the windows' copy: tested, and its status logged when it is not 0.
#define JOV_SUPPLIER_ENTRY(entry, ...)                           \
    do {                                                         \
        const Dfm2Proxy& jov_table_ = resviewDfm2Proxy();        \
        JOV_CHECK(jov_table_.entry != 0, jov::kMissingArgument); \
        JOV_HOST(jov_table_.entry(__VA_ARGS__));                 \
        return jov::kOk;                                         \
    } while (0)

int jov_proxy_get_supplier_names(char*** names, int* count) { JOV_SUPPLIER_ENTRY(get_supplier_names, names, count); }

int jov_proxy_is_ok(bool* ok) { JOV_SUPPLIER_ENTRY(is_ok, ok); }

int jov_proxy_is_kex_window_open_by_another_step(int kos_num, bool* open) {
    JOV_SUPPLIER_ENTRY(is_kex_window_open_by_another_step, kos_num, open);
}

int jov_proxy_open_kex_window(int kos_num, const char* job, const char* step, QWidget* parent) {
    JOV_SUPPLIER_ENTRY(open_kex_window, kos_num, job, step, parent);
}

int jov_proxy_supplier_name_from_chklist(int chkid, char** supplier) {
    JOV_SUPPLIER_ENTRY(supplier_name_from_chklist, chkid, supplier);
}

int jov_proxy_open_filtered_kex(const char* action, const char* filter) {
    JOV_SUPPLIER_ENTRY(open_filtered_kex, action, filter);
}

int jov_proxy_show_constraint(QWidget* parent, int stpid, const char* checklist, const char* action,
                              const char* category) {
    JOV_SUPPLIER_ENTRY(show_constraint, parent, stpid, checklist, action, category);
}

int jov_proxy_get_image_for_category(const char* action, const char* category, char* image, char* text) {
    JOV_SUPPLIER_ENTRY(get_image_for_category, action, category, image, text);
}

int jov_proxy_is_supplier_downloaded(const char* supplier, bool* downloaded) {
    JOV_SUPPLIER_ENTRY(is_supplier_downloaded, supplier, downloaded);
}

int jov_proxy_is_supplier_updated(const char* supplier, bool* updated, char* text_a, char* text_b) {
    JOV_SUPPLIER_ENTRY(is_supplier_updated, supplier, updated, text_a, text_b);
}

int jov_proxy_download_suppliers_role(const char* role, int gui) {
    JOV_SUPPLIER_ENTRY(download_suppliers_role, role, gui);
}

int jov_proxy_lumora_set_credentials(const char* user, const char* token) {
    JOV_SUPPLIER_ENTRY(lumora_set_credentials, user, token);
}

int jov_proxy_download_supplier_guiless(const char* supplier, const char* version, const char* user, const char* token,
                                        const char* folder, uchar force, bool* downloaded) {
    JOV_SUPPLIER_ENTRY(download_supplier_guiless, supplier, version, user, token, folder, force, downloaded);
}

int jov_proxy_run_supplier_from_lumora(QWidget* parent, bool* flag, int stpid, const char* supplier, const char* stage,
                                       int run_mode, char** name, char** title, int* chkid) {
    JOV_SUPPLIER_ENTRY(run_supplier_from_lumora, parent, flag, stpid, supplier, stage, run_mode, name, title, chkid);
}

int jov_proxy_download_supplier(QWidget* parent, bool* flag, uchar with_login, void* reserved) {
    JOV_SUPPLIER_ENTRY(download_supplier, parent, 1, flag, with_login, reserved);
}

int jov_proxy_download_supplier_no_login(QWidget* parent, const char* supplier, const char* version, uchar force,
                                         bool* downloaded) {
    JOV_SUPPLIER_ENTRY(download_supplier_no_login, parent, supplier, version, 1, force, downloaded);
}

int jov_proxy_is_temporary_dfm2_chklist(int chkid, bool* is_dfm2_chklist) {
    JOV_CHECK_PTR(is_dfm2_chklist, jov::kInvalidState);
    *is_dfm2_chklist = false;
    const int status = tav__act_is_temporary_dfm2_chk(chkid, is_dfm2_chklist);
    // Fails closed: a checklist the host cannot answer for is no supplier checklist.
    if (status != 0) *is_dfm2_chklist = false;
    return status;
}
