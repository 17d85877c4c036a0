// Editor pages, viewer windows, workflow list, display switches and step look-ups that the
// module's result windows use.
#include "BridgeData.h"
#include "HostCall.h"
#include "gen.h"
#include "gui.h"
#include "kos.h"
#include "tav.h"
#include "vwr.h"
#include "wfl.h"

#include <QWidget>

#include <algorithm>
#include <cstring>

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

char** hostList(const std::vector<QByteArray>& texts) {
    auto** list = static_cast<char**>(gen__mem_calloc(texts.size() + 1, sizeof(char*)));
    for (size_t i = 0; i < texts.size(); ++i) list[i] = gen__str_dup_fn(texts[i].constData());
    return list;
}

bool isChecklist(int id) { return checklistOf(id) != nullptr; }

}  // namespace

int vwr__proxy_stpid2vwr_num(int stpid, int* vwr_num) {
    HOST_ENTER(stpid);
    if (!vwr_num) return failWith(kHostBadArgument);
    auto it = windows().viewers.find(stpid);
    *vwr_num = it != windows().viewers.end() ? it->second : -1;
    return 0;
}

int vwr__proxy_close_vwr(int vwr_num, int a, int b) {
    HOST_ENTER(vwr_num, a, b);
    auto& viewers = windows().viewers;
    for (auto it = viewers.begin(); it != viewers.end(); ++it)
        if (it->second == vwr_num) {
            viewers.erase(it);
            return 0;
        }
    return failWith(kHostNotFound);
}

int wfl__proxy_add_remove_mainwindow(QWidget* window, int add) {
    HOST_ENTER(window, add);
    auto& list = windows().mainWindows;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const QPointer<QWidget>& w) { return !w || w == window; }),
               list.end());
    if (add) list.emplace_back(window);
    return 0;
}

int kos__gpage_show_stp(int stpid, int show, int flag, int* kos_num) {
    HOST_ENTER(stpid, show, flag);
    if (!kos_num || !world().step(stpid)) return failWith(kHostBadArgument);
    auto& editors = world().bridge.stepEditors;
    auto it = editors.find(stpid);
    if (it == editors.end()) {
        it = editors.emplace(stpid, windows().nextKos++).first;
        world().editorPages[it->second] = windows().nextPage++;
    }
    *kos_num = it->second;
    windows().pageShown[*kos_num] = show == 1;
    return 0;
}

int kos__gpage_hide(int kos_num) {
    HOST_ENTER(kos_num);
    windows().pageShown[kos_num] = false;
    return 0;
}

int kos__gpage_show(int kos_num, int page) {
    HOST_ENTER(kos_num, page);
    windows().pageShown[kos_num] = true;
    return 0;
}

int kos__menu_set_script_env(int kos_num) {
    HOST_ENTER(kos_num);
    windows().scriptEnv = kos_num;
    return 0;
}

int kos__gdisp_try_get_main_da_access(int kos_num, bool* granted, char* message, int size) {
    HOST_ENTER(kos_num, size);
    if (!granted || !message || size <= 0) return failWith(kHostBadArgument);
    const std::string& refusal = windows().drawAreaRefusal;
    *granted = refusal.empty();
    gen__str_ncpy(message, refusal.c_str(), static_cast<size_t>(size));
    return 0;
}

int gui__page_ok_msg_box(int page, const char* message) {
    HOST_ENTER(page, message);
    windows().pageMessages.push_back({page, message ? message : ""});
    return 0;
}

int kos__chk_create_predefined(int kos_num) {
    HOST_ENTER(kos_num);
    return 0;
}

int kos__ffilter_set_notify_selected_component(kos_selected_component_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    windows().selectedComponentCb = cb;
    return 0;
}

int kos__data_is_opaque_mode(int kos_num, bool* opaque) {
    HOST_ENTER(kos_num);
    if (!opaque) return failWith(kHostBadArgument);
    *opaque = windows().opaqueEditors.count(kos_num) > 0;
    return 0;
}

int kos__gdi_mouse_state(int kos_num, int state) {
    HOST_ENTER(kos_num, state);
    windows().mouseStates[kos_num] = state;
    return 0;
}

int kos__gdisp_set_ov_display_mode(int kos_num, int mode) {
    HOST_ENTER(kos_num, mode);
    windows().ovDisplayModes[kos_num] = mode;
    return 0;
}

int kos__gdisp_set_ov_draw_area_filter(int kos_num, int on) {
    HOST_ENTER(kos_num, on);
    windows().ovDrawAreaFilters[kos_num] = on;
    return 0;
}

int kos__gdisp_set_hidden_mode(int kos_num, int on) {
    HOST_ENTER(kos_num, on);
    windows().hiddenModes[kos_num] = on;
    return 0;
}

int kos__gdisp_zoom_area(int kos_num, const area* zoom_area) {
    HOST_ENTER(kos_num, zoom_area);
    return zoom_area ? 0 : failWith(kHostBadArgument);
}

int kos__gdisp_zoom_home(int kos_num, int flag) {
    HOST_ENTER(kos_num, flag);
    ++windows().zoomHomes[kos_num];
    return 0;
}

int kos__eda_is_disp_pkg_page_open(bool* open) {
    HOST_ENTER();
    if (!open) return failWith(kHostBadArgument);
    *open = false;
    for (const auto& page : world().bridge.packagePages)
        if (page.second) *open = true;
    return 0;
}

int tav__jov_get_chklists(int stpid, char*** names, int** ids, int** action_counts, int* count,
                          bool* revision_compare) {
    HOST_ENTER(stpid);
    Step* step = world().step(stpid);
    if (!step || !names || !ids || !action_counts || !count || !revision_compare) return failWith(kHostBadArgument);
    WindowWorld& w = windows();
    w.checklistNames.clear();
    w.checklistNamePtrs.clear();
    const int n = static_cast<int>(step->checklists.size());
    *ids = static_cast<int*>(gen__mem_calloc(std::max(n, 1), sizeof(int)));
    *action_counts = static_cast<int*>(gen__mem_calloc(std::max(n, 1), sizeof(int)));
    for (int i = 0; i < n; ++i) {
        const Checklist& chk = step->checklists[i];
        w.checklistNames.push_back(chk.name.toLocal8Bit().toStdString());
        (*ids)[i] = chk.id;
        (*action_counts)[i] = static_cast<int>(chk.actions.size());
    }
    for (std::string& name : w.checklistNames) w.checklistNamePtrs.push_back(name.data());
    *names = w.checklistNamePtrs.data();
    *count = n;
    *revision_compare = w.revisionCompareSteps.count(stpid) > 0;
    return 0;
}

int tav__act_get_rout_mode(int chkid, int* rout_mode) {
    HOST_ENTER(chkid);
    if (!rout_mode || !isChecklist(chkid)) return failWith(kHostBadArgument);
    auto it = windows().routModes.find(chkid);
    *rout_mode = it != windows().routModes.end() ? it->second : 0;
    return 0;
}

int tav__act_is_temporary_dfm2_chk(int chkid, bool* temporary) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!temporary || !chk) return failWith(kHostBadArgument);
    *temporary = !chk->supplier.isEmpty() || windows().temporarySupplier.count(chkid) > 0;
    return 0;
}

int tav__act_is_temporary_for_kos(int chkid, bool* temporary) {
    HOST_ENTER(chkid);
    if (!temporary || !isChecklist(chkid)) return failWith(kHostBadArgument);
    *temporary = windows().temporaryForEditor.count(chkid) > 0;
    return 0;
}

int tav__act_get_type(int chkid, int* type) {
    HOST_ENTER(chkid);
    if (!type || !isChecklist(chkid)) return failWith(kHostBadArgument);
    auto it = windows().checklistTypes.find(chkid);
    *type = it != windows().checklistTypes.end() ? it->second : 0;
    return 0;
}

int tav__data_undo_redo_exist(int kos_num, int undo, bool* exists) {
    HOST_ENTER(kos_num, undo);
    if (!exists) return failWith(kHostBadArgument);
    auto it = windows().undoRedo.find(kos_num);
    *exists = it != windows().undoRedo.end() && (undo ? it->second.first : it->second.second);
    return 0;
}

int tav__data_list(int parent, int type, int a, int b, int c, char*** names, int* count) {
    HOST_ENTER(parent, type, a, b, c);
    if (type == 25 && names && count) {
        const Step* step = world().step(parent);
        if (!step) return failWith(kHostBadArgument);
        std::vector<QByteArray> texts;
        for (const QString& bom : step->boms) texts.push_back(bom.toLocal8Bit());
        *names = hostList(texts);
        *count = static_cast<int>(texts.size());
        return 0;
    }
    const Job* job = world().job(parent);
    if (!names || !count || !job || type != TAV_ENT_TYPE_STP) return failWith(kHostBadArgument);
    std::vector<QByteArray> texts;
    for (const auto& step : job->steps) texts.push_back(step->name.toLocal8Bit());
    *names = hostList(texts);
    *count = static_cast<int>(texts.size());
    return 0;
}

int tav__rlm_is_valid(int rlmid, bool* valid) {
    HOST_ENTER(rlmid);
    if (!valid || !TAV_ENT_IS(rlmid, TAV_ENT_TYPE_ILC_RLM)) return failWith(kHostBadArgument);
    *valid = windows().invalidReferenceData.count(rlmid) == 0;
    return 0;
}

int tav__data_change_update(int id) {
    HOST_ENTER(id);
    if (!TAV_ENT_VALID(id)) return failWith(kHostBadArgument);
    windows().changedEntities.insert(id);
    return 0;
}

int tav__net_read_compare_data(int stpid, const char* file) {
    HOST_ENTER(stpid, file);
    if (!file) return failWith(kHostBadArgument);
    windows().compareDataReads.emplace_back(stpid, file);
    return 0;
}

const char* gen__kardo_get_epath(void) {
    HOST_RECORD();
    windows().installPath = world().installFolder.toLocal8Bit().toStdString();
    return windows().installPath.c_str();
}

bool gen__product_get_running_from_ee(void) {
    HOST_RECORD();
    return windows().runningFromEe;
}
