// Line and editor commands sent to the host, and the editor services built on them.
#pragma once

#include "base/jov_status.h"
#include "kos.h"
#include "kos_merge.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <tuple>

class QWidget;
class Resview;

namespace jov {

constexpr int kLineCommandSize = 512;

// One value of a line command: a text for "%s" / "%.Ns", an integer for "%d", or a list of
// texts for "%s" that the formatter joins with ";".
class LineValue {
public:
    LineValue(const char* text) : mText(text), mKind(Text) {}
    LineValue(const QByteArray& text) : mText(text.constData()), mKind(Text) {}
    LineValue(int value) : mValue(value), mKind(Integer) {}
    explicit LineValue(const QList<QByteArray>& items) : mItems(&items), mKind(List) {}

    enum Kind { Text, Integer, List };
    Kind kind() const { return mKind; }
    const char* text() const { return mText; }
    int value() const { return mValue; }
    const QList<QByteArray>& items() const { return *mItems; }

private:
    const char* mText = nullptr;
    int mValue = 0;
    const QList<QByteArray>* mItems = nullptr;
    Kind mKind;
};

// Fills the placeholders of format in order. Refuses, with a log line and refusedStatus, a text
// that is absent or holds ',', '=', ';' or a control character (line breaks included), a text
// longer than its placeholder's precision, an empty list or list item, values that do not match
// the placeholders, and a command that does not fit the buffer. Nothing is cut.
int formatLineCommand(char (&out)[kLineCommandSize], const char* format, std::initializer_list<LineValue> values,
                      int refusedStatus = kInvalidState);

// Formats a line command and sends it with gen__line_act(text, kos_num, third, 1, 1, true, null, -1).
int sendLineCommand(int kos_num, int third, const char* format, std::initializer_list<LineValue> values,
                    int refusedStatus = kInvalidState);

// Typed parameters of editor commands: their values reach the host as they are.
struct TextParam {
    const char* name;
    const char* value;
    auto args() const { return std::make_tuple(name, static_cast<int>(KOS_PARAM_TEXT), value); }
};
struct IntParam {
    const char* name;
    int value;
    auto args() const { return std::make_tuple(name, static_cast<int>(KOS_PARAM_INT), value); }
};
struct OptionParam {
    const char* name;
    int value;
    auto args() const { return std::make_tuple(name, static_cast<int>(KOS_PARAM_OPTION), value); }
};

// Sends an editor command: kos__comm_name_exec without parameters, else
// kos__comm_name_exec_params with one (name, type, value) triple per parameter.
template <class... P>
int sendEditorCommand(int kos_num, const char* name, const P&... params) {
    if constexpr (sizeof...(P) == 0) {
        return kos__comm_name_exec(kos_num, name);
    } else {
        return std::apply(
            [&](auto... a) { return kos__comm_name_exec_params(kos_num, name, static_cast<int>(sizeof...(P)), a...); },
            std::tuple_cat(params.args()...));
    }
}

// The editor number of a step, -1 when it has no editor page; the look-up's status.
int editorOf(int stpid, int* kos_num);

// The action selector of a run: "a" (null, empty or "a": the whole checklist) or the 1-based
// action number as given. Anything else is refused (false).
bool actionSelector(const char* nact, QByteArray* selector);

// The editor's display flushing, off for the guard's life; finish() switches it back on and
// flushes, every other way out only switches it back on.
class FlushingOff {
public:
    FlushingOff();
    ~FlushingOff();
    FlushingOff(const FlushingOff&) = delete;
    FlushingOff& operator=(const FlushingOff&) = delete;
    void finish();

private:
    bool mOn = false;
    void switchOn();
};

}  // namespace jov

// The highlight layer of the net list's feature highlights.
constexpr int kJovNetHighlightLayer = 12;

// Checklist and constraint-set runs in a step's editor: area 1 visible area, 2 inside the
// profile, anything else the board; nact as for jov::actionSelector.
int jov_proxy_run_checklist(int kos_num, const char* chklist, int area, const char* nact);
int jov_proxy_run_kex(int kos_num, const char* kex, int area, const char* nact);
// Runs a locally stored supplier classification set; *chk_name_p and *chk_title_p are host
// allocations (gen__mem_free); a null name with status 0 means no checklist was created.
int jov_proxy_run_supplier_local(int stpid, const char* supplier, const char* stages, char** chk_name_p,
                                 char** chk_title_p, int* chkid_p, int* num_act_p);
// The action titles (host list, gen__str_list_text_free) and run statuses (host array, gen__mem_free).
int jov_proxy_get_action_titles(int chkid, char*** titles, int** statuses, int* action_num, bool flag);

// Assembly merge.
int jov_proxy_merge_bom(int stpid, const char* bom, int set_nopop_as_ignored, int set_nobom_as_ignored,
                        int reset_rxl_pkgs, int reset_comp_ignore);
int jov_proxy_merge_library(int stpid, int cad, int dubious, int cpn_based, const char* reftop, const char* refbot,
                            int tolerance_mode, int set_norxl_as_ignored);
int jov_proxy_merge_board(int stpid, int pads_only, int break_none_net, int calc_mount_type, int keep_all_net_data);
// The attach-attribute text, terminated within size bytes.
int jov_proxy_get_attach_attr_text(int stpid, char* text, int size);
// The host fills the step's current merge parameters into the record.
int jov_proxy_merge_bom_params(int stpid, kos_merge_bom_params* params);
int jov_proxy_merge_rxl_params(int stpid, kos_merge_rxl_params* params);
int jov_proxy_merge_board_params(int stpid, kos_merge_board_params* params);

// Editor pages and host dialogues.
int jov_proxy_get_units(int stpid, int* units);
int jov_proxy_show_help(QWidget* parent, const char* topic);
int jov_proxy_show_about();
int jov_proxy_page_error(int stpid, int page, int error);
int jov_proxy_open_history_for_parent(int kos_num, int layer, int parent_page, bool eda);
int jov_proxy_select_eda_view(int stpid, QWidget** page);
int jov_proxy_close_package_page(int kos_num);

// Net highlights and net layers of a step's board view. colour, when present, receives the
// plane's "rrggbb" text (colour_size bytes, terminated).
int jov_proxy_clear_feature_highlight(int stpid, int mode);
int jov_proxy_display_net_shapes(int stpid, int mode, int net, int ignored, bool with_shapes, int point_mask, void* a,
                                 int b, char* colour, int colour_size);
int jov_proxy_add_profile_net_layer(int stpid, int net_layer);
int jov_proxy_select_layer_pair(int stpid, const char* layer1, int index1, const char* layer2, int index2);
int jov_proxy_select_layer_feature(int kos_num, const char* layer, int index);
int jov_proxy_add_net_layer(int stpid, int net_layer, int buried_mode, int net);
int jov_proxy_clear_all_net_layers(int stpid);
int jov_proxy_clear_highlight(int stpid);
int jov_proxy_is_net_active(int stpid, int key, bool* active);
// Reads the step's stored netlist comparison, when it has one.
int jov_proxy_read_netlist_compare_data(int stpid);
