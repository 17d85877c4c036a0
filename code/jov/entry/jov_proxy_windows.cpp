// Opening, showing, hiding and closing result windows, the editor callbacks about them, and the
// report-entity callbacks.
#include "RepTree.h"
#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "entry/jov_proxy.h"
#include "entry/jov_proxy_open.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_supplier_table.h"
#include "kos.h"
#include "ruv.h"
#include "tav.h"
#include "vwr.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_resview.h"

#include <QApplication>

namespace {

constexpr int kMessageSize = 4000;

// The list owns its records through raw pointers. Clearing it after the delete leaves no dangling
// entries, so calling this twice or on an empty list does no harm.
void deleteRecords(QList<ChecklistInfo*>& list) {
    qDeleteAll(list);
    list.clear();
}

// Supplier names handed to the host table: host-allocated copies, freed by the host's list free.
struct SupplierNames {
    char** names = nullptr;
    int count = 0;
    // names is null as long as nothing is owned. openWindow sets it back to null after freeing the
    // list by hand, which keeps this from freeing it twice.
    ~SupplierNames() {
        if (names) gen__str_list_text_free(names, count);
    }
};

// An empty list leaves names null and count 0, and openWindow then skips the supplier table.
int collectSupplierNames(const QList<ChecklistInfo*>& supplierChecklists, SupplierNames& out) {
    if (supplierChecklists.isEmpty()) return jov::kOk;
    char** supplier_names = static_cast<char**>(gen__mem_malloc(sizeof(char*) * supplierChecklists.size()));
    JOV_CHECK_PTR(supplier_names, jov::kNotCreated);
    out.names = supplier_names;
    for (const ChecklistInfo* chk : supplierChecklists) {
        const int at = chk->title.indexOf(QLatin1String("::"));
        // Covers both a title without "::" (indexOf gives -1) and a name under two characters.
        // "A::x" gives 1 and is skipped; "AB::x" gives 2 and yields "AB".
        if (at < 2) continue;
        char* copy = gen__str_dup_fn(chk->title.left(at).toLocal8Bit().constData());
        if (L_VALID(copy)) out.names[out.count++] = copy;
    }
    return jov::kOk;
}

JovInstance* freeSlot() {
    for (JovInstance& slot : jov_instances)
        if (slot.stpid == -1) return &slot;
    return nullptr;
}

// jov_num stays as it is, because it is the slot's index and not part of the window's state.
void releaseSlot(JovInstance& slot) {
    slot.stpid = -1;
    slot.rv = nullptr;
    slot.opaque_mode = false;
}

bool anyWindowOpen() {
    for (const JovInstance& slot : jov_instances)
        if (slot.stpid != -1) return true;
    return false;
}

// Unregisters the component-selection notice once the last window has gone.
int unregisterSelectionNoticeWhenLast() {
    // A closing window's slot has to be released first; otherwise it would still count as open and
    // the notice would stay registered.
    if (anyWindowOpen()) return jov::kOk;
    JOV_HOST(kos__ffilter_set_notify_selected_component(nullptr));
    return jov::kOk;
}

// The open worker from the window's construction on, in its registry slot.
int openWindow(JovInstance& slot, int stpid, int kos_num, int* jov_num_p, const char* checklist,
               bool open_checklist_editor, uchar dialog, uint mode, uchar quiet, const char* initial_page,
               QList<ChecklistInfo*>& checklists, QList<ChecklistInfo*>& supplier_checklists, bool revision_compare,
               int units) {
    const Qt::WindowFlags flags = dialog ? Qt::WindowFlags(2) : Qt::WindowFlags();
    // Any mode other than 1 or 2 becomes 0, so 7 opens the same view as 0.
    const int viewMode = mode == 1 ? 1 : mode == 2 ? 2 : 0;
    Resview* rv = new Resview(stpid, &checklists, &supplier_checklists, viewMode, revision_compare,
                              open_checklist_editor, units, flags);
    JOV_CHECK_PTR(rv, jov::kNotCreated);

    rv->setActivateCallback(kos__menu_set_script_env, kos_num);
    SupplierNames names;
    // Until the window holds its slot no close can reach it: a failure here destroys it.
    int prepared = kos__ffilter_set_notify_selected_component(jov_proxy_selected_component_cb);
    if (prepared != 0)
        gen__log_status_check(__FILE__, __LINE__);
    else
        prepared = collectSupplierNames(rv->supplierChecklists(), names);
    if (prepared != 0) {
        // The slot is still free at this point, so the notice is withdrawn only if no other window
        // is open.
        unregisterSelectionNoticeWhenLast();
        gui__qt_destroy(rv);
        return prepared;
    }

    // The slot is filled before openForStep so that look-ups by step find the window while it sets
    // itself up, and a close in that time can release it.
    slot.stpid = stpid;
    slot.rv = rv;
    *jov_num_p = slot.jov_num;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rv->setSuppressProgress(quiet != 0);
        rv->openForStep(QString::fromLocal8Bit(initial_page ? initial_page : ""));
        QApplication::restoreOverrideCursor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // A window that failed to set itself up leaves the registry and is destroyed.
        if (slot.rv == rv) {
            // Runs if the slot still holds this window. Had a close during the setup released it,
            // destroying here would hit a window already handed to gui__qt_destroy.
            releaseSlot(slot);
            unregisterSelectionNoticeWhenLast();
            gui__qt_destroy(rv);
        }
        *jov_num_p = -1;
        throw;
    }
    // A window that closed itself while setting up has freed its slot: the open ends there.
    const bool stillOpen = slot.rv == rv && slot.stpid == stpid;
    if (!stillOpen) *jov_num_p = -1;
    JOV_CHECK(stillOpen, jov::kInvalidState);

    // From here on a failing call returns its status while the window stays open and registered,
    // with its number in *jov_num_p.
    if (open_checklist_editor) JOV_HOST(jov_proxy_open_checklist_editor(slot.jov_num, checklist));
    if (names.count > 0) {
        const Dfm2Proxy& table = resviewDfm2Proxy();
        JOV_CHECK(table.set_step_supplier_names != 0, jov::kMissingArgument);
        const int status = table.set_step_supplier_names(names.names, names.count);
        // Freed before the status is looked at, so both outcomes release the list; the null that
        // follows tells the destructor that nothing is left.
        gen__str_list_text_free(names.names, names.count);
        names.names = nullptr;
        if (status != 0) {
            gen__log_status_check(__FILE__, __LINE__);
            return status;
        }
    }
    JOV_HOST(kos__cres_reset_adaptive_zoom_session());
    bool opaque = false;
    JOV_HOST(kos__data_is_opaque_mode(kos_num, &opaque));
    // Kept for jov_proxy_close, which sends "multi_layer_disp" with mode 1 only when this was true
    // on opening.
    slot.opaque_mode = opaque;
    JOV_HOST(jov::sendEditorCommand(kos_num, "multi_layer_disp", jov::OptionParam{"mode", 0},
                                    jov::OptionParam{"show_board", 0}));
    if (!quiet) JOV_HOST(kos__bviewi_init_zoom(kos_num));
    return jov::kOk;
}

}  // namespace

// The registry slot of a step's window; 0 with *slot null when the step has none. The window
// pointer itself is checked by the callers, each at its own step.
int jov::slotOfStep(int stpid, JovInstance** slot) {
    *slot = nullptr;
    int n = -1;
    JOV_HOST(jov__proxy_stpid2jov_num(stpid, &n));
    if (n == -1) return jov::kOk;
    JovInstance* jov = jov_proxy_get_instance(n);  // the name is part of the check's log text
    // A step that has a number but no valid slot is an error, unlike a step without a number,
    // which left with kOk above.
    JOV_CHECK_PTR(jov, jov::kInvalidState);
    *slot = jov;
    return jov::kOk;
}

// The window of a step; 0 with *window null when the step has none.
int jov::windowOfStep(int stpid, Resview** window) {
    *window = nullptr;
    JovInstance* jov = nullptr;
    if (const int status = jov::slotOfStep(stpid, &jov)) return status;
    if (!jov) return jov::kOk;
    Resview* rv = jov->rv;  // the name is part of the check's log text
    JOV_CHECK_PTR(rv, jov::kInvalidState);
    *window = rv;
    return jov::kOk;
}

// Gathers the step's lasting checklists; collectReportChecklistActions gathers the temporary
// supplier ones. Old records are deleted first, so a list can be reused. When a host call fails
// midway, the records gathered so far stay in the list for its owner to delete.
int jov_proxy_get_step_checklists(int stpid, int kos_num, QList<ChecklistInfo*>* checklists, bool* revision_compare) {
    *revision_compare = false;
    deleteRecords(*checklists);
    // A negative kos_num skips the creation and goes straight to reading the step's checklists.
    if (kos_num >= 0) JOV_HOST(kos__chk_create_predefined(kos_num));
    char** names = nullptr;
    int* ids = nullptr;
    int* counts = nullptr;
    int count = 0;
    JOV_HOST(tav__jov_get_chklists(stpid, &names, &ids, &counts, &count, revision_compare));
    // JOV_HOST can return from the middle of the loop, so the destructor frees both arrays on each
    // way out.
    struct Arrays {
        int* ids;
        int* counts;
        ~Arrays() {
            gen__mem_free(ids);
            gen__mem_free(counts);
        }
    } arrays{ids, counts};
    bool displayProfile = false;
    for (int i = 0; i < count; ++i) {
        const int id = ids[i];
        int routMode = 0;
        JOV_HOST(tav__act_get_rout_mode(id, &routMode));
        // Judged before the filters below, so a checklist that is later left out still counts: a
        // temporary one in mode 3 adds no record but turns displayProfile on.
        if (routMode == 1 || routMode == 3 || routMode == 5) displayProfile = true;
        bool temporary = false;
        JOV_HOST(tav__act_is_temporary_dfm2_chk(id, &temporary));
        if (temporary) continue;
        bool temporaryForEditor = false;
        JOV_HOST(tav__act_is_temporary_for_kos(id, &temporaryForEditor));
        const QString name = QString::fromLocal8Bit(names && names[i] ? names[i] : "");
        // Of the checklists that are temporary for the editor, "kardo_netlist" alone is kept.
        if (temporaryForEditor && name != QLatin1String("kardo_netlist")) continue;
        int type = -1;
        JOV_HOST(tav__act_get_type(id, &type));
        if (type != 0) continue;
        bool ilc = false;
        JOV_HOST(tav__act_is_ilc_chk(id, &ilc));
        auto* info = new ChecklistInfo;
        info->id = id;
        info->name = info->title = name;
        info->count = counts[i];
        info->flag = !ilc;
        checklists->append(info);
    }
    if (displayProfile) JOV_HOST(jov::sendEditorCommand(kos_num, "display_profile", jov::OptionParam{"display", 0}));
    return jov::kOk;
}

int collectReportChecklistActions(int stpid, int, QList<ChecklistInfo*>& supplierChecklists) {
    deleteRecords(supplierChecklists);
    char** names = nullptr;
    int* ids = nullptr;
    int* counts = nullptr;
    int count = 0;
    bool revision = false;
    JOV_HOST(tav__jov_get_chklists(stpid, &names, &ids, &counts, &count, &revision));
    int status = jov::kOk;
    // A failing call ends the loop through its condition and not by a return, so the frees below
    // are reached.
    for (int i = 0; i < count && status == jov::kOk; ++i) {
        bool temporary = false;
        status = tav__act_is_temporary_dfm2_chk(ids[i], &temporary);
        if (status != 0 || !temporary) continue;
        char* supplier = nullptr;
        char* classification = nullptr;
        status = tav__act_get_kex_data(ids[i], &supplier, &classification);
        if (status != 0) continue;
        auto* info = new ChecklistInfo;
        info->id = ids[i];
        info->name = QString::fromLocal8Bit(names && names[i] ? names[i] : "");
        // Supplier "abc" with classification "rules" gives "abc::rules"; collectSupplierNames cuts
        // it at the "::" to get "abc" back. jov__proxy_run_dfm2_chklist builds its titles in the
        // same form.
        info->title = QString::fromLocal8Bit(supplier ? supplier : "") + QLatin1String("::") +
                      QString::fromLocal8Bit(classification ? classification : "");
        info->count = counts[i];
        supplierChecklists.append(info);
        gen__mem_free(supplier);
        gen__mem_free(classification);
    }
    gen__mem_free(ids);
    gen__mem_free(counts);
    if (status != 0) gen__log_status_check(__FILE__, __LINE__);
    return status;
}

// kOk does not mean that a window opened. With windows off, refused access or invalid reference
// data this returns kOk and *jov_num_p stays -1, so callers test the number as well.
int jov_proxy_open(int stpid, int* jov_num_p, const char* checklist, bool open_checklist_editor, uchar dialog,
                   uint mode, uchar quiet, const char* initial_page) {
    JOV_CHECK_PTR(jov_num_p, jov::kMissingArgument);
    *jov_num_p = -1;
    int vwr_num = -1;
    JOV_HOST(vwr__proxy_stpid2vwr_num(stpid, &vwr_num));
    if (vwr_num != -1) JOV_HOST(vwr__proxy_close_vwr(vwr_num, 0, 0));
    int kos_num = -1;
    JOV_HOST(kos__data_stpid2kos_num(stpid, &kos_num));
    // Without an editor for the step, one is shown and its number fills kos_num; an existing one
    // is hidden instead. The calls below need that number either way.
    if (kos_num == -1)
        JOV_HOST(kos__gpage_show_stp(stpid, 1, 0, &kos_num));
    else
        JOV_HOST(kos__gpage_hide(kos_num));
    if (gui__x_windows_off()) {
        JOV_HOST(kos__menu_set_script_env(kos_num));
        return jov::kOk;
    }
    int n = -1;
    JOV_HOST(jov__proxy_stpid2jov_num(stpid, &n));
    // This keeps a step to one window: opening it again raises the existing one, and the other
    // arguments, such as checklist, mode and initial_page, have no effect.
    if (n != -1) {
        JOV_HOST(jov_proxy_raise(n));
        *jov_num_p = n;
        return jov::kOk;
    }
    bool granted = false;
    char message[kMessageSize] = {};
    JOV_HOST(kos__gdisp_try_get_main_da_access(kos_num, &granted, message, kMessageSize));
    // The user learns of the refusal from the host's own message, so it is not passed on as an
    // error status.
    if (!granted) {
        int page = -1;
        JOV_HOST(kos__gpage_get_page_num(kos_num, &page));
        JOV_HOST(gui__page_ok_msg_box(page, message));
        return jov::kOk;
    }
    int units = 0;
    JOV_HOST(kos__data_get_units(kos_num, &units));

    QList<ChecklistInfo*> checklists;
    QList<ChecklistInfo*> supplier_checklists;
    // Frees the records at each return, including the early ones. For the last return this happens
    // after openWindow has finished, so the records live through the whole setup.
    struct Lists {
        QList<ChecklistInfo*>& a;
        QList<ChecklistInfo*>& b;
        ~Lists() {
            deleteRecords(a);
            deleteRecords(b);
        }
    } owner{checklists, supplier_checklists};
    bool revision_compare = false;
    // When the checklist editor is requested, both lists stay empty and revision_compare stays
    // false, so the reference data check below is skipped too.
    if (!open_checklist_editor) {
        JOV_HOST(jov_proxy_get_step_checklists(stpid, kos_num, &checklists, &revision_compare));
        JOV_HOST(collectReportChecklistActions(stpid, kos_num, supplier_checklists));
    }
    if (revision_compare) {
        bool exists = false;
        int rlm_id = -1;
        JOV_HOST(tav__data_exists(TAV_ENT_TYPE_ILC_RLM, "ilc_rlm", stpid, 0, &exists, &rlm_id));
        // Missing reference data is an error, whereas data that exists but is invalid is explained
        // to the user and ends with kOk.
        JOV_CHECK(exists, jov::kInvalidState);
        bool valid = false;
        JOV_HOST(tav__rlm_is_valid(rlm_id, &valid));
        if (!valid) {
            int page = -1;
            JOV_HOST(kos__gpage_get_page_num(kos_num, &page));
            const char* text = gen__nls_nlst(
                "@$@#jov_proxy@$@#GENERAL@$@#616@$@#Invalid reference data. Please delete iteration compare data and "
                "rerun checklists");
            JOV_HOST(gui__page_ok_msg_box(page, text));
            return jov::kOk;
        }
        JOV_HOST(kos__bviewi_set_curr_rlmid(kos_num, rlm_id));
    }
    // The window is built only when the registry can take it.
    JovInstance* slot = freeSlot();
    JOV_CHECK(slot != nullptr, jov::kInvalidState);
    return openWindow(*slot, stpid, kos_num, jov_num_p, checklist, open_checklist_editor, dialog, mode, quiet,
                      initial_page, checklists, supplier_checklists, revision_compare, units);
}

int jov__proxy_open_jov(int stpid, int* jov_num_p, uchar dialog, uint mode, uchar quiet, const char* initial_page) {
    return jov::initialisedExport(
        __func__, [&] { return jov_proxy_open(stpid, jov_num_p, nullptr, false, dialog, mode, quiet, initial_page); },
        jov::CursorOnFailure::Keep);
}

// Passes true for open_checklist_editor, which leaves the step's lists unread and opens checklist
// in the editor once the window is set up.
int jov__proxy_open_jov_chked(int stpid, int* jov_num_p, const char* checklist, uchar dialog, uint mode) {
    return jov::initialisedExport(
        __func__, [&] { return jov_proxy_open(stpid, jov_num_p, checklist, true, dialog, mode, 0, ""); });
}

int jov_proxy_show_hide(int stpid, int mode) {
    JovInstance* jov = nullptr;
    if (const int status = jov::slotOfStep(stpid, &jov)) return status;
    // Showing or hiding needs a window, so its absence is an error here, unlike in
    // jov_proxy_refresh_checklists.
    if (!jov) return jov::kInvalidState;
    Resview* rv = jov->rv;
    JOV_CHECK_L_PTR(rv, jov::kInvalidState);
    if (mode == 1)
        rv->showWindow();
    else if (mode == 2)
        rv->hideWindow();
    else
        return jov::kInvalidState;
    return jov::kOk;
}

int jov__proxy_show_jov(int stpid) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_show_hide(stpid, 1); });
}

int jov__proxy_hide_jov(int stpid) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_show_hide(stpid, 2); });
}

int jov_proxy_raise(int jov_num) {
    JovInstance* jov = jov_proxy_get_instance(jov_num);
    JOV_CHECK_PTR(jov, jov::kInvalidState);
    Resview* rv = jov->rv;
    JOV_CHECK_L_PTR(rv, jov::kInvalidState);
    // raise() changes just the stacking order, so a hidden window has to be shown first.
    rv->show();
    rv->raise();
    return jov::kOk;
}

int jov_proxy_open_checklist_editor(int jov_num, const char* checklist) {
    JovInstance* jov = jov_proxy_get_instance(jov_num);
    JOV_CHECK_PTR(jov, jov::kInvalidState);
    Resview* rv = jov->rv;
    JOV_CHECK_PTR(rv, jov::kInvalidState);
    rv->openChecklistInEditor(QString::fromLocal8Bit(checklist ? checklist : ""));
    return jov::kOk;
}

int jov__proxy_can_close_jov(int jov_num, int* can_close) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK_PTR(can_close, jov::kMissingArgument);
        JovInstance* jov = jov_proxy_get_instance(jov_num);
        JOV_CHECK_QUIET(L_VALID(jov), jov::kInvalidState);
        Resview* rv = jov->rv;
        JOV_CHECK_QUIET(L_VALID(rv), jov::kInvalidState);
        *can_close = rv->confirmClose() ? 1 : 0;
        return jov::kOk;
    });
}

int jov_proxy_close(int jov_num, int mode, void* zoom_area) {
    JovInstance* jov = jov_proxy_get_instance(jov_num);
    // An empty slot counts as closed already, so closing the same number twice answers kOk.
    JOV_CHECK_QUIET(L_VALID(jov), jov::kOk);
    Resview* rv = jov->rv;
    JOV_CHECK_L_PTR(rv, jov::kInvalidState);
    // Results are loading: the window closes once the load has ended.
    if (rv->deferCloseWhileLoading(jov_num, mode, static_cast<const area*>(zoom_area), false)) return jov::kOk;
    // Read before releaseSlot: afterwards the slot gives stpid -1 and opaque_mode false, and the
    // calls below could no longer find the step's editor or restore its mode.
    const int stpid = jov->stpid;
    const bool opaque = jov->opaque_mode;
    const bool dfm4Pads = mode == 0 && rv->isDfm4Pads();
    rv->closeForStep(true);
    releaseSlot(*jov);

    // The host is handed its editor back; a failing call does not keep the window alive.
    int first = jov::kOk;
    // Logs each failure and keeps the first. Results 0, 5, 0, 7 run all four steps, log two and
    // return 5.
    const auto step = [&first](int status, int line) {
        if (status == 0) return;
        gen__log_status_check(__FILE__, line);
        if (first == jov::kOk) first = status;
    };
    step(unregisterSelectionNoticeWhenLast(), __LINE__);
    step(jov_proxy_clear_all_net_layers(stpid), __LINE__);
    int kos_num = -1;
    step(kos__data_stpid2kos_num(stpid, &kos_num), __LINE__);
    // openWindow switched the mode to 0; only an editor that was opaque before gets 1 back.
    if (opaque)
        step(jov::sendEditorCommand(kos_num, "multi_layer_disp", jov::OptionParam{"mode", 1},
                                    jov::OptionParam{"show_board", 0}),
             __LINE__);
    step(kos__gdi_mouse_state(kos_num, 0), __LINE__);
    step(kos__gdisp_set_ov_display_mode(kos_num, 0), __LINE__);
    step(kos__gdisp_set_ov_draw_area_filter(kos_num, 0), __LINE__);
    step(kos__bviewi_undisplay_ref_lyrs(kos_num), __LINE__);
    step(kos__bviewi_reset_curr_rlmid(kos_num), __LINE__);
    // Mode 0 closes the editor page along with the window. Otherwise the page is shown again,
    // refreshed and zoomed to the given area, or to its home view when there is none.
    if (mode == 0) {
        step(jov::sendEditorCommand(kos_num, "editor_page_close"), __LINE__);
        if (dfm4Pads) step(jov::sendLineCommand(-1, 0, "dpw_do,op=continue", {}), __LINE__);
    } else {
        step(kos__gdisp_set_hidden_mode(kos_num, 0), __LINE__);
        step(kos__gpage_show(kos_num, -1), __LINE__);
        step(kos__gdisp_refresh_all(kos_num), __LINE__);
        if (L_VALID(zoom_area))
            step(kos__gdisp_zoom_area(kos_num, static_cast<const area*>(zoom_area)), __LINE__);
        else
            step(kos__gdisp_zoom_home(kos_num, 1), __LINE__);
    }
    // Comes last and does not depend on first, so the window goes even if each step before it
    // failed.
    gui__qt_destroy(rv);
    return first;
}

int jov__proxy_close_jov(int jov_num, int mode, void* zoom_area) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK(mode == 0 || mode == 1, jov::kInvalidState);
        return jov_proxy_close(jov_num, mode, zoom_area);
    });
}

// Here the close comes from the editor, so none of the calls with which jov_proxy_close restores
// it are made, and closeForStep gets false instead of true.
int jov__proxy_close_jov_from_kos(int stpid) {
    return jov::initialisedExport(__func__, [&] {
        JovInstance* jov = nullptr;
        if (const int status = jov::slotOfStep(stpid, &jov)) return status;
        if (!jov) return jov::kOk;
        Resview* rv = jov->rv;
        JOV_CHECK_L_PTR(rv, jov::kInvalidState);
        if (rv->deferCloseWhileLoading(jov->jov_num, 0, nullptr, true)) return jov::kOk;
        rv->closeForStep(false);
        gui__qt_destroy(rv);
        // The slot lies in the static array, so it can still be written after the window is gone.
        // It has to be cleared before the notice is checked.
        releaseSlot(*jov);
        JOV_HOST(unregisterSelectionNoticeWhenLast());
        return jov::kOk;
    });
}

int jov__proxy_jov_reload_checklists(int jov_num, const char* checklists) {
    return jov::initialisedExport(__func__, [&] {
        if (jov_num == -1) return jov::kOk;
        JovInstance* jov = jov_proxy_get_instance(jov_num);
        JOV_CHECK_PTR(jov, jov::kInvalidState);
        JOV_HOST(kos__cres_reset_adaptive_zoom_session());
        Resview* rv = jov->rv;
        JOV_CHECK_L_PTR(rv, jov::kInvalidState);
        rv->reloadAllResults(QString::fromLocal8Bit(checklists ? checklists : ""));
        return jov::kOk;
    });
}

// A step without an editor or without a window has nothing to refresh and answers kOk.
int jov_proxy_refresh_checklists(int stpid) {
    int kos_num = -1;
    JOV_HOST(kos__data_stpid2kos_num(stpid, &kos_num));
    if (kos_num < 0) return jov::kOk;
    JovInstance* jov = nullptr;
    if (const int status = jov::slotOfStep(stpid, &jov)) return status;
    if (!jov) return jov::kOk;
    QList<ChecklistInfo*> checklists;
    QList<ChecklistInfo*> supplier_checklists;
    bool revision_compare = false;
    int status = jov_proxy_get_step_checklists(stpid, kos_num, &checklists, &revision_compare);
    if (status == jov::kOk) status = collectReportChecklistActions(stpid, kos_num, supplier_checklists);
    Resview* rv = jov->rv;
    // Tested by hand because a check that returns on the spot would skip the deletes at the end.
    if (status == jov::kOk && !L_VALID(rv)) {
        jov::logFailedCheck("((ullong)(rv) > 1000)", __FILE__, __LINE__);
        status = jov::kInvalidState;
    }
    // The lists are locals and their records are deleted right after, so the window has to take
    // what it needs during this call.
    if (status == jov::kOk) rv->setChecklists(&checklists, &supplier_checklists);
    deleteRecords(checklists);
    deleteRecords(supplier_checklists);
    return status;
}

int jov__proxy_enable_redo_undo(int stpid) {
    return jov::initialisedExport(__func__, [&] {
        JovInstance* jov = nullptr;
        if (const int status = jov::slotOfStep(stpid, &jov)) return status;
        if (!jov) return jov::kOk;
        int kos_num = -1;
        JOV_HOST(kos__data_stpid2kos_num(stpid, &kos_num));
        if (kos_num < 0) return jov::kOk;
        bool undo = false;
        bool redo = false;
        JOV_HOST(tav__data_undo_redo_exist(kos_num, 1, &undo));
        JOV_HOST(tav__data_undo_redo_exist(kos_num, 0, &redo));
        Resview* rv = jov->rv;
        JOV_CHECK_L_PTR(rv, jov::kInvalidState);
        rv->setUndoEnabled(undo, redo);
        return jov::kOk;
    });
}

int jov__proxy_refresh_layers(int jobid) {
    return jov::initialisedExport(__func__, [&] {
        char** names = nullptr;
        int count = 0;
        JOV_HOST(tav__data_list(jobid, TAV_ENT_TYPE_STP, 0, 0, 0, &names, &count));
        struct Names {
            char** list;
            int count;
            ~Names() { gen__str_list_text_free(list, count); }
        } owner{names, count};
        for (int i = 0; i < count; ++i) {
            bool exists = false;
            int stpid = -1;
            JOV_HOST(tav__data_exists(TAV_ENT_TYPE_STP, names[i], jobid, 0, &exists, &stpid));
            if (!exists) continue;
            JovInstance* jov = nullptr;
            if (const int status = jov::slotOfStep(stpid, &jov)) return status;
            // Steps without a window are passed over, but a failing look-up ends the loop and
            // leaves the later steps unrefreshed.
            if (!jov) continue;
            Resview* rv = jov->rv;
            JOV_CHECK_PTR(rv, jov::kInvalidState);
            rv->refreshLayers();
        }
        return jov::kOk;
    });
}

// Registered by openWindow and withdrawn when the last window goes. It does nothing unless
// kos__eda_is_disp_pkg_page_open reports the page as open.
int jov_proxy_selected_component_cb(int kos_num) {
    return jov::exportBoundary([&] {
        bool open = false;
        JOV_HOST(kos__eda_is_disp_pkg_page_open(&open));
        if (!open) return jov::kOk;
        QWidget* scratch = nullptr;
        JOV_HOST(kos__eda_select_view(kos_num, 0, &scratch));
        return jov::kOk;
    });
}

// ---- The registry as the windows see it ----

namespace {

// Holds no state of its own: the windows are found through jov_instances. Methods that go through
// an export are refused without a successful init; those that call a worker directly are not.
class WindowRegistry final : public IWindowRegistry {
public:
    bool windowOfStep(int stpid, Resview** window) override {
        *window = nullptr;
        JovInstance* slot = nullptr;
        // An error and a step without a window both read as false. True comes with the slot's
        // pointer unchecked, so a caller still tests it for null.
        if (jov::slotOfStep(stpid, &slot) != jov::kOk || !slot) return false;
        *window = slot->rv;
        return true;
    }
    bool holds(int jovNum, const Resview* window) override {
        const JovInstance* slot = jov_proxy_get_instance(jovNum);
        // Tells whether the number still belongs to this very window; its slot may have been
        // released and taken by another since.
        return slot && slot->rv == window;
    }
    int close(int jovNum, int mode, area* zoomArea) override { return jov__proxy_close_jov(jovNum, mode, zoomArea); }
    int instanceOfStep(int stpid, int* jovNum) override { return jov__proxy_stpid2jov_num(stpid, jovNum); }
    int closeStep(int stpid) override {
        int jovNum = -1;
        JOV_HOST(jov__proxy_stpid2jov_num(stpid, &jovNum));
        // For a step without a window jovNum is -1, no slot matches, and jov_proxy_close answers
        // kOk.
        return jov__proxy_close_jov(jovNum, 0, nullptr);
    }
    int closeFromEditor(int stpid) override { return jov__proxy_close_jov_from_kos(stpid); }
    int refreshChecklists(int stpid) override { return jov_proxy_refresh_checklists(stpid); }
    int entityReport(int jvpid, RepModel** report) override { return jov_proxy_get_jvp_report(jvpid, report); }
    int validateReportEntity(int jvpid) override { return jov_proxy_jvp_validate(jvpid); }
};

}  // namespace

IWindowRegistry& jov_proxy_window_registry() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // the windows that use it.
    static WindowRegistry registry;
    return registry;
}
