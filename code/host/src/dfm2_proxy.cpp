// The host's supplier/constraint service and its four plain callbacks, as stand-ins that record
// their calls. Nothing a caller passes as credentials is recorded.
#include "dfm2_proxy.h"
#include "gen.h"
#include "host_call.h"
#include "testing.h"

#include <cstring>
#include <string>

namespace {

int showConstraint(QWidget*, int stpid, const char* checklist, const char* action, const char* category) {
    HOST_ENTER(stpid, checklist, action, category);
    return 0;
}
int closeService(int stpid) {
    HOST_ENTER(stpid);
    return 0;
}
int closeKexWindow(int stpid) {
    HOST_ENTER(stpid);
    return 0;
}
int openKexWindow(QWidget*, int stpid) {
    HOST_ENTER(stpid);
    return 0;
}
int isOk(bool* ok) {
    HOST_ENTER();
    if (ok) *ok = true;
    return 0;
}
int supplierNames(char*** names, int* count) {
    HOST_ENTER();
    if (names) *names = nullptr;
    if (count) *count = 0;
    return 0;
}
int lumoraSupplierNames(char*** names, int* count) {
    HOST_ENTER();
    if (names) *names = nullptr;
    if (count) *count = 0;
    return 0;
}
int isKexWindowOpenByAnotherStep(int stpid, bool* open) {
    HOST_ENTER(stpid);
    if (open) *open = false;
    return 0;
}
int supplierNameFromChecklist(const char* checklist, char* supplier, int size) {
    HOST_ENTER(checklist);
    if (supplier && size > 0) supplier[0] = '\0';
    return 0;
}
int openFilteredKex(QWidget*, int stpid, const char* filter) {
    HOST_ENTER(stpid, filter);
    return 0;
}
int imageForCategory(const char* action, const char* category, char* image, char* text) {
    HOST_ENTER(action, category);
    if (image) image[0] = '\0';
    if (text) text[0] = '\0';
    return 0;
}
int setStepSupplierNames(char** names, int count) {
    std::string joined;  // the names as the journal shows them, "|"-separated
    for (int i = 0; names && i < count; ++i) joined += (i ? "|" : "") + std::string(names[i] ? names[i] : "");
    HOST_ENTER(joined, count);
    return 0;
}
int getStages(char* buffer, int size) {
    HOST_ENTER(size);
    if (buffer && size > 0) gen__str_ncpy(buffer, "Prototype|Pilot|Production", static_cast<size_t>(size));
    return 0;
}
int downloadSupplier(QWidget*, int gui, const char* supplier, uchar force, bool* downloaded) {
    HOST_ENTER(gui, supplier, force);
    if (downloaded) *downloaded = true;
    return 0;
}
int runSupplierFromLumora(QWidget*, int stpid, const char* supplier, const char* stage, const char*, const char*,
                          uchar quiet, char* checklist, int size) {
    HOST_ENTER(stpid, supplier, stage, quiet);
    if (checklist && size > 0) checklist[0] = '\0';
    return 0;
}
int downloadSupplierNoLogin(QWidget*, const char* supplier, const char* version, int gui, uchar force,
                            bool* downloaded) {
    HOST_ENTER(supplier, version, gui, force);
    if (downloaded) *downloaded = true;
    return 0;
}
int downloadSupplierGuiless(const char* supplier, const char* version, const char*, const char*, const char* folder,
                            uchar force, bool* downloaded) {
    HOST_ENTER(supplier, version, folder, force);
    if (downloaded) *downloaded = true;
    return 0;
}
int isSupplierDownloaded(const char* supplier, bool* downloaded) {
    HOST_ENTER(supplier);
    if (downloaded) *downloaded = false;
    return 0;
}
int isSupplierUpdated(const char* supplier, bool* updated, char* text_a, char* text_b) {
    HOST_ENTER(supplier);
    if (updated) *updated = false;
    if (text_a) text_a[0] = '\0';
    if (text_b) text_b[0] = '\0';
    return 0;
}
int downloadSuppliersRole(const char* role, int gui) {
    HOST_ENTER(role, gui);
    return 0;
}
int lumoraSetCredentials(const char*, const char*) {
    HOST_ENTER();
    return 0;
}

// Saving a job writes its report entities into the job folder.
int saveJob(int page_num, int jobid) {
    HOST_ENTER(page_num, jobid);
    return host::saveReportEntities(jobid);
}
int viewLog(int parent_page_num, int zero) {
    HOST_ENTER(parent_page_num, zero);
    return 0;
}
// 0 when the parts library answers.
uchar isRxlConnected() {
    HOST_RECORD();
    return host::world().rxlConnected ? 0 : 1;
}
int openMatrix(QWidget*, int stpid, int flag, int stpid_again) {
    HOST_ENTER(stpid, flag, stpid_again);
    return 0;
}

}  // namespace

namespace host::testing {

Dfm2Proxy supplierTable() {
    Dfm2Proxy t;
    std::memset(&t, 0, sizeof t);
    t.show_constraint = showConstraint;
    t.close = closeService;
    t.close_kex_window = closeKexWindow;
    t.open_kex_window = openKexWindow;
    t.is_ok = isOk;
    t.get_supplier_names = supplierNames;
    t.get_lumora_supplier_names = lumoraSupplierNames;
    t.is_kex_window_open_by_another_step = isKexWindowOpenByAnotherStep;
    t.supplier_name_from_chklist = supplierNameFromChecklist;
    t.open_filtered_kex = openFilteredKex;
    t.get_image_for_category = imageForCategory;
    t.set_step_supplier_names = setStepSupplierNames;
    t.get_stages = getStages;
    t.download_supplier = downloadSupplier;
    t.run_supplier_from_lumora = runSupplierFromLumora;
    t.download_supplier_no_login = downloadSupplierNoLogin;
    t.download_supplier_guiless = downloadSupplierGuiless;
    t.is_supplier_downloaded = isSupplierDownloaded;
    t.is_supplier_updated = isSupplierUpdated;
    t.download_suppliers_role = downloadSuppliersRole;
    t.lumora_set_credentials = lumoraSetCredentials;
    return t;
}

HostCallbackSet hostCallbacks() { return {saveJob, viewLog, isRxlConnected, openMatrix}; }

}  // namespace host::testing
