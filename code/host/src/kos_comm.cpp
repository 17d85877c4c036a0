// Editor library: editor commands, units, pages, histories, highlights and net layers.
#include "gen.h"
#include "host_call.h"
#include "kos.h"
#include "kos_merge_commands.h"
#include "world/BridgeData.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdarg>
#include <cstdlib>

using namespace host;

namespace {

// "a" for every action, else a 1-based action number; -1 for anything else.
int actionSelector(const std::string& text, int actions) {
    // Zero stands for every action, so a typed "0" cannot mean the same and fails the range test
    // below.
    if (text == "a") return 0;
    // Only plain digits pass, so a sign, a space or a list such as "1,2" gives -1.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    // A number too long for a long comes back from strtol as the largest long, which the range
    // test then refuses. With 4 actions, "4" gives 4 and "5" gives -1.
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return n >= 1 && n <= actions ? static_cast<int>(n) : -1;
}

// Shared by chklist_run and kex_run, which differ only in the parameter that names the checklist;
// that name is the key passed in. Every check comes before runChecklist, so a refused command runs
// nothing.
int runFromEditor(const EditorCommand& c, const char* key) {
    Step* step = stepOfEditor(c.kosNum);
    const EditorParamValue* name = c.param(key);
    const EditorParamValue* nact = c.param("nact");
    const EditorParamValue* area = c.param("area");
    // The checklist name and the action selector must have been sent as text. An action number
    // sent as an integer is refused, because actionSelector parses a string.
    if (!step || !name || !nact || !area || name->type != KOS_PARAM_TEXT || nact->type != KOS_PARAM_TEXT)
        return failWith(kHostBadArgument);
    Checklist* chk = checklistByName(*step, QString::fromLocal8Bit(name->text.c_str()));
    if (!chk) return failWith(kHostNotFound);
    const int action = actionSelector(nact->text, static_cast<int>(chk->actions.size()));
    // An action of 0 is valid here and means all of them; only -1 is an error. The area must be 0,
    // 1 or 2.
    if (action < 0 || area->value < 0 || area->value > 2) return failWith(kHostBadArgument);
    runChecklist(*step, *chk, action);
    return 0;
}

// Looks the layer up by name in the editor's step and records one of its features as selected. An
// unknown layer gives kHostNotFound, while a bad index on a known layer gives kHostBadArgument.
int selectLayerFeature(const EditorCommand& c) {
    Step* step = stepOfEditor(c.kosNum);
    const EditorParamValue* layer = c.param("layer");
    const EditorParamValue* index = c.param("index");
    if (!step || !layer || !index) return failWith(kHostBadArgument);
    for (const Layer& l : step->layers)
        if (l.name == QString::fromLocal8Bit(layer->text.c_str())) {
            // The command counts features from 1 and the selection stores them from 0. On a layer
            // with 5 features, index 5 is stored as 4, and both 0 and 6 are refused.
            if (index->value < 1 || index->value > l.featureCount()) return failWith(kHostBadArgument);
            world().bridge.selectedFeatures.insert({l.id, index->value - 1});
            return 0;
        }
    return failWith(kHostNotFound);
}

// What the editor does for the commands it acts on; the others are only recorded.
int perform(const EditorCommand& c) {
    // The status of the chosen action becomes the status of the whole command. A name that matches
    // nothing here still returns 0, so callers cannot tell from the result whether a command had
    // an effect.
    if (c.name == "chklist_run") return runFromEditor(c, "chklist");
    if (c.name == "kex_run") return runFromEditor(c, "kex");
    if (c.name == "sel_layer_feat") return selectLayerFeature(c);
    if (isMergeCommand(c)) return performMergeCommand(c);
    if (c.name == "clear_highlight") world().bridge.highlights[c.kosNum].clear();
    return 0;
}

// An editor exists as long as stepOfEditor finds a step for it; most entry points below use this
// as their argument check.
bool editorExists(int kos_num) { return stepOfEditor(kos_num) != nullptr; }

}  // namespace

// Each parameter takes three variable arguments: its name, its type, then a const char* for
// KOS_PARAM_TEXT or an int for any other type. Callers must keep exactly this order and these
// types, since va_arg cannot check them.
int kos__comm_name_exec_params(int kos_num, const char* name, int count, ...) {
    EditorCommand c;
    c.kosNum = kos_num;
    c.name = name ? name : "";
    va_list args;
    va_start(args, count);
    // At most 32 parameters are read; further ones are dropped, and a zero or negative count reads
    // none.
    for (int i = 0; i < count && i < 32; ++i) {
        EditorParamValue p;
        const char* pname = va_arg(args, const char*);
        p.name = pname ? pname : "";
        p.type = va_arg(args, int);
        if (p.type == KOS_PARAM_TEXT) {
            const char* text = va_arg(args, const char*);
            p.text = text ? text : "";
        } else {
            p.value = va_arg(args, int);
        }
        c.params.push_back(p);
    }
    va_end(args);
    std::string summary;
    for (const EditorParamValue& p : c.params)
        summary += ", " + p.name + "=" + (p.type == KOS_PARAM_TEXT ? '"' + p.text + '"' : std::to_string(p.value));
    // The call is entered by hand instead of through HOST_ENTER because the parameters must be
    // read first to appear in the logged arguments. A nonzero result from enterCall ends the call
    // before the command is recorded or performed.
    if (int injected = enterCall(__func__, formatArgs(kos_num, name, count) + summary)) return injected;
    if (!name || !editorExists(kos_num)) return failWith(kHostBadArgument);
    // Recorded before it is performed, so a command that then fails is still in the list.
    world().bridge.editorCommands.push_back(c);
    return perform(c);
}

// The form without parameters. Commands that need some, such as chklist_run, are recorded and then
// fail in perform with kHostBadArgument.
int kos__comm_name_exec(int kos_num, const char* name) {
    HOST_ENTER(kos_num, name);
    if (!name || !editorExists(kos_num)) return failWith(kHostBadArgument);
    EditorCommand c;
    c.kosNum = kos_num;
    c.name = name;
    world().bridge.editorCommands.push_back(c);
    return perform(c);
}

// A step without an editor is not an error: the call returns 0 and the editor number is -1.
int kos__data_stpid2kos_num(int stpid, int* kos_num) {
    HOST_ENTER(stpid);
    if (!kos_num) return failWith(kHostBadArgument);
    const auto& editors = world().bridge.stepEditors;
    auto it = editors.find(stpid);
    *kos_num = it != editors.end() ? it->second : -1;
    return 0;
}

int kos__data_get_stpid(int kos_num, int* stpid) {
    HOST_ENTER(kos_num);
    Step* step = stepOfEditor(kos_num);
    if (!stpid || !step) return failWith(kHostBadArgument);
    *stpid = step->id;
    return 0;
}

// An editor with no stored units reports 1.
int kos__data_get_units(int kos_num, int* units) {
    HOST_ENTER(kos_num);
    if (!units || !editorExists(kos_num)) return failWith(kHostBadArgument);
    const auto& all = world().bridge.editorUnits;
    auto it = all.find(kos_num);
    *units = it != all.end() ? it->second : 1;
    return 0;
}

// The editor number is not checked, so an error for an unknown editor is recorded and logged too.
int kos__gpage_page_err(int kos_num, int page, int error) {
    HOST_ENTER(kos_num, page, error);
    world().bridge.pageErrors.push_back({kos_num, page, error});
    // The stand-in has no page to show it on: the log tells it.
    gen__log_write("ERROR", "Page %d of editor %d reports error %d\n", page, kos_num, error);
    return 0;
}

int kos__eda_hist_open_for_parent(int kos_num, int layer, int parent_page, int a, int b, int c) {
    HOST_ENTER(kos_num, layer, parent_page, a, b, c);
    return editorExists(kos_num) ? 0 : failWith(kHostBadArgument);
}

int kos__lyr_fhist_open_for_parent(int kos_num, int layer, int parent_page, int a) {
    HOST_ENTER(kos_num, layer, parent_page, a);
    return editorExists(kos_num) ? 0 : failWith(kHostBadArgument);
}

namespace {

// The package page of an editor: the packages of its step's components, each with its part
// numbers and reference designators.
QWidget* makePackagePage(const Step* step) {
    // The map sorts the rows by package name and gathers the components of one package in one row.
    // Part numbers are listed once each, but every reference designator is kept: R1 and R2 with
    // the same part number give one part and two components.
    std::map<QString, std::pair<QStringList, QStringList>> packages;
    if (step)
        for (const Component& c : step->components) {
            auto& [parts, refdes] = packages[c.package];
            if (!c.partNumber.isEmpty() && !parts.contains(c.partNumber)) parts << c.partNumber;
            refdes << c.refdes;
        }
    // The table starts without rows, and a null step leaves it so; the page is still built.
    auto* table = new QTableWidget(0, 3);
    table->setObjectName("componentPackageTable");
    table->setHorizontalHeaderLabels({"Package", "Part numbers", "Components"});
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [package, lists] : packages) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(package));
        table->setItem(row, 1, new QTableWidgetItem(lists.first.join(", ")));
        table->setItem(row, 2, new QTableWidgetItem(lists.second.join(", ")));
    }
    // The page has no parent here, so its holder must delete it. The table becomes its child
    // through the layout and the items belong to the table, so deleting the page frees them all.
    auto* page = new QWidget;
    page->setObjectName("componentPackagePage");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return page;
}

}  // namespace

int kos__eda_select_view(int kos_num, int view, QWidget** page) {
    HOST_ENTER(kos_num, view);
    if (!page || !editorExists(kos_num)) return failWith(kHostBadArgument);
    // The QPointer turns null when the page is destroyed elsewhere, for example along with a
    // parent it was given. The next call then builds a new page instead of returning a dangling
    // pointer.
    QPointer<QWidget>& stored = world().bridge.packagePages[kos_num];
    // A living page is returned as it was built, so packages changed since then, for example by a
    // library merge, show only after the page is closed and selected again.
    if (!stored) stored = makePackagePage(stepOfEditor(kos_num));
    *page = stored;
    return 0;
}

int kos__eda_close_disp_pkg_page(int kos_num) {
    HOST_ENTER(kos_num);
    auto& pages = world().bridge.packagePages;
    auto it = pages.find(kos_num);
    if (it == pages.end()) return 0;
    // Deletion waits for the event loop, so the page may be closed from one of its own event
    // handlers. The entry is erased at once, and the next kos__eda_select_view builds a new page.
    if (it->second) it->second->deleteLater();
    pages.erase(it);
    return 0;
}

int kos__gdisp_fhl_del(int kos_num, int hl_layer, int a) {
    HOST_ENTER(kos_num, hl_layer, a);
    if (!editorExists(kos_num)) return failWith(kHostBadArgument);
    // Highlights are kept per editor and not per highlight layer, so this clears all of the
    // editor's, whatever hl_layer says.
    world().bridge.highlights[kos_num].clear();
    return 0;
}

int kos__gdisp_fhl_del_ext(int kos_num, int hl_layer, int a, int buried) {
    HOST_ENTER(kos_num, hl_layer, a, buried);
    if (!editorExists(kos_num)) return failWith(kHostBadArgument);
    world().bridge.highlights[kos_num].clear();
    return 0;
}

int kos__gdisp_fhl_add_ext(int kos_num, const TavFeature* feature, int hl_layer, int a, int buried) {
    HOST_ENTER(kos_num, hl_layer, a, buried);
    if (!feature || !editorExists(kos_num)) return failWith(kHostBadArgument);
    world().bridge.highlights[kos_num].push_back(*feature);
    return 0;
}

int kos__gdisp_np_hl_add_ext(int kos_num, const TavFeature* feature, int hl_layer, int a, int buried) {
    HOST_ENTER(kos_num, hl_layer, a, buried);
    if (!feature || !editorExists(kos_num)) return failWith(kHostBadArgument);
    // Goes into the same list as kos__gdisp_fhl_add_ext, so either delete function removes these
    // highlights too.
    world().bridge.highlights[kos_num].push_back(*feature);
    return 0;
}

int kos__gdisp_refresh_all(int kos_num) {
    HOST_ENTER(kos_num);
    return editorExists(kos_num) ? 0 : failWith(kHostBadArgument);
}

int kos__gdisp_net_lyr_add(int kos_num, int net_layer, const TavFeature* feature) {
    HOST_ENTER(kos_num, net_layer);
    if (!feature || !editorExists(kos_num)) return failWith(kHostBadArgument);
    // Features gather under the editor and the net layer until kos__bviewi_clear_all_net_layers
    // empties the editor's whole set. Adding the same feature twice is not checked for here.
    world().bridge.netLayers[kos_num][net_layer].push_back(*feature);
    return 0;
}

int kos__gdisp_net_lyr_refresh(int kos_num, int net_layer, int lyrid) {
    HOST_ENTER(kos_num, net_layer, lyrid);
    return editorExists(kos_num) ? 0 : failWith(kHostBadArgument);
}

int kos__lyr_id2disp(int kos_num, int lyrid, int* display) {
    HOST_ENTER(kos_num, lyrid);
    if (!display || !editorExists(kos_num)) return failWith(kHostBadArgument);
    // The set is kept by kos__bviewi_set_lyr_displayed. The display number is the layer's position
    // in it, counted from 0, so the third layer gets 2 and a layer not shown gets -1. Hiding a
    // layer that comes earlier shifts the number, so callers should not keep it.
    const auto& shown = world().bridge.displayedLayers[kos_num];
    auto it = shown.find(lyrid);
    *display = it == shown.end() ? -1 : static_cast<int>(std::distance(shown.begin(), it));
    return 0;
}

int kos__lyr_name2id(int kos_num, const char* name, int* lyrid) {
    HOST_ENTER(kos_num, name);
    Step* step = stepOfEditor(kos_num);
    if (!step || !name || !lyrid) return failWith(kHostBadArgument);
    *lyrid = -1;
    // An unknown name returns 0 with the id left at -1. The search does not stop at a match, so
    // the last layer of that name would win.
    for (const Layer& l : step->layers)
        if (l.name == QString::fromLocal8Bit(name)) *lyrid = l.id;
    return 0;
}
