// Editor library: editor pages and the module's page callbacks.
#include "kos.h"

#include "host_call.h"

using host::world;

// Stores the module's page callbacks in the world, one slot for each setter, so a later call
// replaces the earlier callback. Nothing is called from here; the page number query only reads the
// world's table of editor pages.
int kos__gpage_set_open_jov_cb(kos_open_jov_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.openJov = cb;
    return 0;
}

int kos__gpage_set_close_jov_cb(kos_close_jov_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.closeJovPage = cb;
    return 0;
}

int kos__data_set_close_jov_cb(kos_close_jov_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.closeJovData = cb;
    return 0;
}

int kos__gdisp_set_jov_enable_redo_undo_cb(kos_enable_redo_undo_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.enableRedoUndo = cb;
    return 0;
}

int kos__gpage_get_page_num(int kos_num, int* page_num) {
    HOST_ENTER(kos_num, page_num);
    if (!page_num) return host::failWith(1);
    const auto& pages = world().editorPages;
    // An editor without a page gives -1 and still returns 0.
    auto it = pages.find(kos_num);
    *page_num = it != pages.end() ? it->second : -1;
    return 0;
}
