// Editor library: editor pages, display modes and notices used by the module's result windows.
#include "kos.h"

#include "gen.h"
#include "host_call.h"

using namespace host;

namespace {

// Holds the display state of the editors in one shared WindowWorld: setters store what they are
// given, mostly under the editor number, and queries hand stored state back through pointers. A
// step gets its editor number from kos__gpage_show_stp, and the other per-editor calls are keyed
// by that number. Nothing is drawn here.
WindowWorld& windows() { return world().windows; }

}  // namespace

int kos__gpage_show_stp(int stpid, int show, int flag, int* kos_num) {
    HOST_ENTER(stpid, show, flag);
    if (!kos_num || !world().step(stpid)) return failWith(kHostBadArgument);
    auto& editors = world().bridge.stepEditors;
    auto it = editors.find(stpid);
    // The first call for a step allots an editor number and a page number from two separate
    // counters. Later calls find the entry and return the same number, so showing a step twice
    // makes no second editor.
    if (it == editors.end()) {
        it = editors.emplace(stpid, windows().nextKos++).first;
        world().editorPages[it->second] = windows().nextPage++;
    }
    *kos_num = it->second;
    // Only 1 means visible; 0 or 2 stores the page as hidden, and the caller still gets the editor
    // number.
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
    // One text serves as verdict and message: empty grants access, anything else denies it and is
    // the reason passed to the caller.
    const std::string& refusal = windows().drawAreaRefusal;
    *granted = refusal.empty();
    gen__str_ncpy(message, refusal.c_str(), static_cast<size_t>(size));
    return 0;
}

int kos__chk_create_predefined(int kos_num) {
    HOST_ENTER(kos_num);
    return 0;
}

int kos__ffilter_set_notify_selected_component(kos_selected_component_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    // There is one slot for all editors, so a new callback replaces the one before.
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
    // An entry can stay in the map with its flag off, so the flags are checked, not the map's
    // size. One open page is enough, and an empty map gives false.
    for (const auto& page : world().bridge.packagePages)
        if (page.second) *open = true;
    return 0;
}
