// The host's supplier/constraint service and its four plain callbacks, as stand-ins that record
// their calls. Nothing a caller passes as credentials is recorded.
#include "dfm2_proxy.h"
#include "gen.h"
#include "host_call.h"
#include "setup_tools.h"
#include "testing.h"
#include "world/BridgeData.h"
#include "world/SupplierConfig.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <cstring>
#include <string>

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

int showConstraint(QWidget*, int stpid, const char* checklist, const char* action, const char* category) {
    HOST_ENTER(stpid, checklist, action, category);
    return 0;
}
int closeService(int kos_num) {
    HOST_ENTER(kos_num);
    return 0;
}
int closeKexWindow(int kos_num) {
    HOST_ENTER(kos_num);
    if (windows().kexWindowEditor == kos_num) windows().kexWindowEditor = -1;
    return 0;
}
int openKexWindow(int kos_num, const char* job, const char* step, QWidget*) {
    HOST_ENTER(kos_num, job, step);
    windows().kexWindowEditor = kos_num;
    return 0;
}
int isOk(bool* ok) {
    HOST_ENTER();
    if (!ok) return failWith(kHostBadArgument);
    const auto found = world().config.find("suppliers/constraint_screen_ok");
    *ok = found == world().config.end() || found->second != "false";
    return 0;
}
int nameList(const QStringList& list, char*** names, int* count) {
    if (!names || !count) return failWith(kHostBadArgument);
    *names = list.isEmpty() ? nullptr : hostList(list);
    *count = list.size();
    return 0;
}
int supplierNames(char*** names, int* count) {
    HOST_ENTER();
    return nameList(suppliersWith("downloaded"), names, count);
}
int lumoraSupplierNames(char*** names, int* count) {
    HOST_ENTER();
    return nameList(suppliersWith("cloud"), names, count);
}
int isKexWindowOpenByAnotherStep(int kos_num, bool* open) {
    HOST_ENTER(kos_num);
    if (!open) return failWith(kHostBadArgument);
    *open = windows().kexWindowEditor != -1 && windows().kexWindowEditor != kos_num;
    return 0;
}
int supplierNameFromChecklist(int chkid, char** supplier) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !supplier) return failWith(kHostBadArgument);
    *supplier = chk->supplier.isEmpty() ? nullptr : gen__str_dup_fn(chk->supplier.toLocal8Bit().constData());
    return 0;
}
int openFilteredKex(const char* action, const char* filter) {
    HOST_ENTER(action, filter);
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
    if (buffer && size > 0)
        gen__str_ncpy(buffer, supplierStages().toLocal8Bit().constData(), static_cast<size_t>(size));
    return 0;
}
// A download makes the supplier's current classification set local.
bool download(const QString& supplier) {
    if (!isConfiguredSupplier(supplier)) return false;
    setSupplierValue(supplier, "downloaded", QStringLiteral("true"));
    setSupplierValue(supplier, "updated", QStringLiteral("false"));
    return true;
}
int downloadSupplier(QWidget*, int gui, bool* flag, uchar with_login, void*) {
    HOST_ENTER(gui, with_login);
    // The stand-in's choice: every set the cloud service offers that is not local yet.
    QStringList fetched;
    for (const QString& s : suppliersWith("cloud"))
        if (!supplierFlag(s, "downloaded") && download(s)) fetched << s;
    if (flag) *flag = !fetched.isEmpty();
    const QString text = fetched.isEmpty()
                             ? QStringLiteral("Every classification set of the cloud service is local already.")
                             : QStringLiteral("Classification sets downloaded: %1.").arg(fetched.join(", "));
    auto* label = new QLabel(text);
    label->setMargin(12);
    showAnswer("hostClassificationDownload", QStringLiteral("Download Classification Set"), label, text);
    return 0;
}
int runSupplierFromLumora(QWidget*, bool* flag, int stpid, const char* supplier, const char* stage, int run_mode,
                          char** name, char** title, int* chkid) {
    HOST_ENTER(stpid, supplier, stage, run_mode);
    Step* step = stepOf(stpid);
    if (!step || !supplier || !stage || !name || !title || !chkid) return failWith(kHostBadArgument);
    const QString s = QString::fromLocal8Bit(supplier);
    if (!supplierFlag(s, "cloud")) return failWith(kHostNotFound);
    download(s);
    if (flag) *flag = true;
    Checklist* chk = runSupplierSet(*step, s, QString::fromLocal8Bit(stage));
    if (!chk) return failWith(kHostNotFound);
    *name = gen__str_dup_fn(chk->name.toLocal8Bit().constData());
    *title = gen__str_dup_fn((chk->supplier + "::" + chk->classification).toLocal8Bit().constData());
    *chkid = chk->id;
    return 0;
}
int downloadSupplierNoLogin(QWidget*, const char* supplier, const char* version, int gui, uchar force,
                            bool* downloaded) {
    HOST_ENTER(supplier, version, gui, force);
    const bool done = supplier && download(QString::fromLocal8Bit(supplier));
    if (downloaded) *downloaded = done;
    return done ? 0 : failWith(kHostNotFound);
}
// The user and token are credentials: neither is journalled nor kept.
int downloadSupplierGuiless(const char* supplier, const char* version, const char*, const char*, const char* folder,
                            uchar force, bool* downloaded) {
    HOST_ENTER(supplier, version, folder, force);
    const bool done = supplier && download(QString::fromLocal8Bit(supplier));
    if (downloaded) *downloaded = done;
    return done ? 0 : failWith(kHostNotFound);
}
int isSupplierDownloaded(const char* supplier, bool* downloaded) {
    HOST_ENTER(supplier);
    if (!supplier || !downloaded) return failWith(kHostBadArgument);
    *downloaded = supplierFlag(QString::fromLocal8Bit(supplier), "downloaded");
    return 0;
}
// text_a and text_b (65 bytes each) receive the supplier and the version a download asks for.
int isSupplierUpdated(const char* supplier, bool* updated, char* text_a, char* text_b) {
    HOST_ENTER(supplier);
    if (!supplier || !updated || !text_a || !text_b) return failWith(kHostBadArgument);
    const QString s = QString::fromLocal8Bit(supplier);
    if (!isConfiguredSupplier(s)) return failWith(kHostNotFound);
    *updated = supplierFlag(s, "updated");
    gen__str_ncpy(text_a, supplier, 65);
    gen__str_ncpy(text_b, supplierValue(s, "version").toLocal8Bit().constData(), 65);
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

// Saving a job writes its report entities and the tags that changed into the job folder.
int saveJob(int page_num, int jobid) {
    HOST_ENTER(page_num, jobid);
    const int reports = host::saveReportEntities(jobid);
    const int tags = host::saveChangedMeasurementTags(jobid);
    return reports != 0 ? reports : tags;
}
int viewLog(int parent_page_num, int zero) {
    HOST_ENTER(parent_page_num, zero);
    QStringList lines;
    for (const LogLine& line : world().log) lines << QString::fromStdString(line.level + ": " + line.text).trimmed();
    auto* view = new QPlainTextEdit(lines.join('\n'));
    view->setReadOnly(true);
    view->resize(640, 400);
    showAnswer("hostLogView", QStringLiteral("Log"), view, QStringLiteral("%1 lines shown").arg(lines.size()));
    return 0;
}
// 0 when the parts library answers.
uchar isRxlConnected() {
    HOST_RECORD();
    return host::world().rxlConnected ? 0 : 1;
}
int openMatrix(QWidget*, int stpid, int flag, int stpid_again) {
    HOST_ENTER(stpid, flag, stpid_again);
    const Step* step = world().step(stpid);
    if (!step) return failWith(kHostNotFound);
    auto* table = new QTableWidget(0, 4);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Layer"), QStringLiteral("Type"), QStringLiteral("Context"), QStringLiteral("Side")});
    for (const Layer& layer : step->layers) {
        const int row = table->rowCount();
        table->insertRow(row);
        int column = 0;
        for (const QString& text : {layer.name, layer.type, layer.context, layer.side})
            table->setItem(row, column++, new QTableWidgetItem(text));
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->resize(480, 360);
    showAnswer("hostLayerMatrix", QStringLiteral("Matrix of %1").arg(step->name), table,
               QStringLiteral("%1 layers").arg(step->layers.size()));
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
