// The line-command formatter, editor runs, merges, editor pages and the popup callbacks.
#include "hostbridge/jov_commands.h"

#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "gen.h"
#include "gui.h"
#include "pim.h"
#include "tav.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace jov {

namespace {

// The cast to unsigned char matters: with a signed char, bytes of 0x80 and above would be negative
// and fall under the 0x20 test, so UTF-8 text would be refused. Empty text passes, because the
// loop never runs. The text must not be null.
bool isPlainValue(const char* text) {
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == ',' || u == '=' || u == ';' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

// Logs why a command was refused. Only the command's name (from the code) and the value's
// position are written: the refused value itself may hold line breaks.
int refuse(const char* format, const char* reason, int position, int status) {
    // The name is what stands before the first comma, so "kex_open,kex=%s" is logged as
    // "kex_open". A format without a comma is logged whole, up to 64 characters.
    const char* comma = std::strchr(format, ',');
    const int nameLength = comma ? static_cast<int>(comma - format) : static_cast<int>(std::strlen(format));
    gen__log_write("INTERNAL", "Line command %.*s refused: %s (value %d)\n", nameLength > 64 ? 64 : nameLength, format,
                   reason, position);
    gen__err_sound();
    return status;
}

// The null test must come first, since both later tests read the text. On a refusal nothing is
// appended.
int appendText(const char* format, const char* t, long precision, int position, int refusedStatus, std::string* text) {
    if (!t) return refuse(format, "absent text", position, refusedStatus);
    // Unlike printf, a precision is a limit that rejects, not one that cuts: "%.64s" takes 64
    // bytes and refuses 65. A negative precision means no limit.
    if (precision >= 0 && std::strlen(t) > static_cast<size_t>(precision))
        return refuse(format, "text longer than its field", position, refusedStatus);
    if (!isPlainValue(t)) return refuse(format, "text holds a separator or control character", position, refusedStatus);
    *text += t;
    return kOk;
}

}  // namespace

// The command is built in a string and copied to out only after every check has passed, so a
// refusal leaves out as an empty string. For example, "kex_open,kex=%s" with "abc" gives
// "kex_open,kex=abc".
int formatLineCommand(char (&out)[kLineCommandSize], const char* format, std::initializer_list<LineValue> values,
                      int refusedStatus) {
    out[0] = '\0';
    if (!format) return refuse("", "no command", 0, refusedStatus);
    std::string text;
    auto value = values.begin();
    int position = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        // After a lone "%" at the end of the format, p stands on the terminator. Every path below
        // then refuses and returns, so the loop cannot step past the end of the format.
        ++p;
        if (*p == '%') {
            text += '%';
            continue;
        }
        // For "%.64s", strtol reads 64 and leaves p on the "s", so the kind tests below see the
        // same letter with or without a precision.
        long precision = -1;
        if (*p == '.') {
            char* end = nullptr;
            precision = std::strtol(p + 1, &end, 10);
            p = end;
        }
        // Positions count from 1 and cover only placeholders that take a value; "%%" was handled
        // above and is not counted.
        ++position;
        if (value == values.end()) return refuse(format, "fewer values than placeholders", position, refusedStatus);
        if (*p == 's' && value->kind() == LineValue::Text) {
            if (const int status = appendText(format, value->text(), precision, position, refusedStatus, &text))
                return status;
        } else if (*p == 's' && value->kind() == LineValue::List && precision < 0) {
            // An empty list is refused because it would leave a parameter with nothing after its
            // "=".
            if (value->items().isEmpty()) return refuse(format, "empty list", position, refusedStatus);
            // The items "a" and "b" become "a;b". Each item is checked for separators on its own,
            // so every ";" added here comes from the join and the list keeps its number of items.
            for (int i = 0; i < value->items().size(); ++i) {
                if (i) text += ';';
                const QByteArray& item = value->items()[i];
                if (item.isEmpty()) return refuse(format, "empty list item", position, refusedStatus);
                if (const int status = appendText(format, item.constData(), -1, position, refusedStatus, &text))
                    return status;
            }
        } else if (*p == 'd' && value->kind() == LineValue::Integer) {
            text += std::to_string(value->value());
        } else {
            return refuse(format, "value does not match its placeholder", position, refusedStatus);
        }
        ++value;
    }
    // Leftover values are refused as well, so a format and its values must change together. The
    // logged position is that of the first unused value.
    if (value != values.end()) return refuse(format, "more values than placeholders", position + 1, refusedStatus);
    // Equality is refused too, because the terminator needs a byte: with a 512-byte buffer, 511
    // characters is the longest command. Position 0 stands for the command as a whole.
    if (text.size() >= sizeof out) return refuse(format, "command longer than its buffer", 0, refusedStatus);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return kOk;
}

int sendLineCommand(int kos_num, int third, const char* format, std::initializer_list<LineValue> values,
                    int refusedStatus) {
    char command[kLineCommandSize];
    // Formatting comes first, so a refused command returns its status here and never reaches the
    // host.
    if (const int status = formatLineCommand(command, format, values, refusedStatus)) return status;
    JOV_HOST(gen__line_act(command, kos_num, third, 1, 1, true, nullptr, -1));
    return kOk;
}

// The -1 is set before the look-up, so a caller may test kos_num for a negative value even when it
// ignores the status.
int editorOf(int stpid, int* kos_num) {
    *kos_num = -1;
    return kos__data_stpid2kos_num(stpid, kos_num);
}

bool actionSelector(const char* nact, QByteArray* selector) {
    if (!nact || !nact[0] || std::strcmp(nact, "a") == 0) {
        *selector = "a";
        return true;
    }
    const size_t length = std::strlen(nact);
    // Nine digits at most keep the number within 999999999, so strtol cannot overflow. The strspn
    // test rules out signs and spaces, which strtol would accept. "12" passes, while "0", "-1" and
    // "3x" are refused and leave the selector untouched.
    if (length > 9 || std::strspn(nact, "0123456789") != length || std::strtol(nact, nullptr, 10) < 1) return false;
    *selector = nact;
    return true;
}

FlushingOff::FlushingOff() {
    gui__x_enable_flush_planes(false);
    gui__x_enable_flushing(false);
}

FlushingOff::~FlushingOff() { switchOn(); }

void FlushingOff::switchOn() {
    // mOn makes the switch happen once per guard, so the destructor does nothing more after
    // finish().
    if (mOn) return;
    mOn = true;
    gui__x_enable_flush_planes(true);
    gui__x_enable_flushing(true);
}

// Flushing is enabled again before the two flush calls, so they do not run while it is still off.
void FlushingOff::finish() {
    switchOn();
    gui__x_flush_planes();
    gui__x_flush();
}

}  // namespace jov

namespace {

using jov::editorOf;

// Closes the named set with mode=destroy, opens it again and then runs it, so the run starts from
// a freshly opened set. The two line commands also vet the name: a null name or one with a
// separator is refused by the first, before anything is sent.
int runInEditor(int kos_num, const char* closeFormat, const char* openFormat, const char* command, const char* key,
                const char* name, int area, const char* nact) {
    QByteArray selector;
    // The selector is checked before the close command, so a bad action number does not cost the
    // editor its open set.
    JOV_CHECK(jov::actionSelector(nact, &selector), jov::kInvalidState);
    if (const int status = jov::sendLineCommand(kos_num, 0, closeFormat, {name})) return status;
    if (const int status = jov::sendLineCommand(kos_num, 0, openFormat, {name})) return status;
    const int runArea = area == 1 || area == 2 ? area : 0;
    // Three parameters expand to a count of 3 and nine arguments, a name, type and value for each.
    // The selector must outlive this call, as only a pointer to its bytes is passed.
    JOV_HOST(jov::sendEditorCommand(kos_num, command, jov::TextParam{key, name},
                                    jov::TextParam{"nact", selector.constData()}, jov::OptionParam{"area", runArea}));
    return jov::kOk;
}

}  // namespace

int jov_proxy_run_checklist(int kos_num, const char* chklist, int area, const char* nact) {
    return runInEditor(kos_num, "chklist_close,chklist=%s,mode=destroy", "chklist_open,chklist=%s", "chklist_run",
                       "chklist", chklist, area, nact);
}

int jov_proxy_run_kex(int kos_num, const char* kex, int area, const char* nact) {
    return runInEditor(kos_num, "kex_close,kex=%s,mode=destroy", "kex_open,kex=%s", "kex_run", "kex", kex, area, nact);
}

// Finds the step's parent job, runs dfm2_run_local with the job and step names, and takes the
// command's response as the name of the checklist. That name is looked up in the step to get the
// id, the action count and the title.
int jov_proxy_run_supplier_local(int stpid, const char* supplier, const char* stages, char** chk_name_p,
                                 char** chk_title_p, int* chkid_p, int* num_act_p) {
    JOV_CHECK_PTR(supplier, jov::kMissingArgument);
    JOV_CHECK_PTR(stages, jov::kMissingArgument);
    JOV_CHECK_PTR(chkid_p, jov::kMissingArgument);
    JOV_CHECK_PTR(num_act_p, jov::kMissingArgument);
    JOV_CHECK_PTR(chk_name_p, jov::kMissingArgument);
    JOV_CHECK_PTR(chk_title_p, jov::kMissingArgument);
    *chk_name_p = nullptr;
    *chk_title_p = nullptr;
    *chkid_p = -1;
    *num_act_p = 0;

    int jobid = -1;
    // The attribute holds the address of jobid, so the look-up writes the parent's id there. It is
    // then checked to be a job before its name is used.
    TavAttr parent{"parent", TAV_ATTR_INT, 0, nullptr, &jobid};
    JOV_HOST(tav__data_getv(stpid, &parent, 1));
    JOV_CHECK(TAV_ENT_IS(jobid, TAV_ENT_TYPE_JOB), jov::kInvalidState);
    // Room for 64 bytes and the terminator; the run goes on only if the copy reports 0.
    char supplierName[65];
    JOV_CHECK(gen__str_ncpy(supplierName, supplier, sizeof supplierName) == 0, jov::kInvalidState);
    char jobName[256];
    char stepName[256];
    JOV_HOST(tav__data_id2name(jobid, jobName, sizeof jobName));
    JOV_HOST(tav__data_id2name(stpid, stepName, sizeof stepName));
    int cnum = -1;
    JOV_HOST(gen__line_name2cnum("dfm2_run_local", -1, &cnum));
    // These values are set by name instead of being written into a command text, so they do not
    // pass through formatLineCommand. The count of 5 in the next call must match this array.
    const GenLineVal values[] = {
        {"supplier", supplierName}, {"stages", stages}, {"job", jobName}, {"step", stepName}, {"mode", "0"}};
    JOV_HOST(gen__line_set_vals(cnum, values, 5, 0));
    JOV_HOST(gen__line_exec_comm(cnum, 0, 0, 0));
    const char* chk_name = nullptr;
    JOV_HOST(gen__line_get_response(&chk_name));
    JOV_CHECK(!((chk_name) ? (chk_name)[0] == '\0' : 1), jov::kInvalidState);

    bool exists = false;
    int chkid = -1;
    JOV_HOST(tav__data_exists(TAV_ENT_TYPE_CHK, chk_name, stpid, 0, &exists, &chkid));
    // No checklist is a normal result here: the outputs keep their reset values, null texts, id -1
    // and 0 actions.
    if (!exists) {
        gen__log_write("WARNING", "No constraints associated with this KEX execution");
        return jov::kOk;
    }
    JOV_CHECK(exists && chkid != -1, jov::kInvalidState);
    TavChkInfo info{};
    JOV_HOST(tav__act_get_info(chkid, &info, 0));
    char* supplierText = nullptr;
    char* classification = nullptr;
    JOV_HOST(tav__act_get_kex_data(chkid, &supplierText, &classification));
    // The 64 spare bytes cover the "::" and the terminator. Texts of 3 and 2 characters give 69
    // bytes, of which the title needs 8.
    const size_t titleSize =
        std::strlen(supplierText ? supplierText : "") + std::strlen(classification ? classification : "") + 64;
    char* name = gen__str_dup_fn(chk_name);
    char* title = static_cast<char*>(gen__mem_calloc(titleSize, 1));
    if (title)
        std::snprintf(title, titleSize, "%s::%s", supplierText ? supplierText : "",
                      classification ? classification : "");
    // Both texts have been copied into the title by now and are released before the checks, so no
    // exit below has to free them.
    gen__mem_free(supplierText);
    gen__mem_free(classification);
    // If either allocation fails, both are released here. The checks that follow then pick the
    // status, 2 for the name and kNotCreated for the title, and the caller's outputs stay reset.
    if (!name || !title) {
        gen__mem_free(name);
        gen__mem_free(title);
    }
    JOV_CHECK((name) != 0, 2);
    JOV_CHECK((title) != 0, jov::kNotCreated);
    *chkid_p = chkid;
    *num_act_p = info.num_actions;
    *chk_name_p = name;
    *chk_title_p = title;
    return jov::kOk;
}

// Titles and statuses are parallel arrays that share one count. They are handed over only when
// both look-ups succeed and agree in length; until then this function owns them.
int jov_proxy_get_action_titles(int chkid, char*** titles, int** statuses, int* action_num, bool flag) {
    JOV_CHECK(L_VALID(titles) && L_VALID(statuses) && L_VALID(action_num), jov::kInvalidState);
    *titles = nullptr;
    *statuses = nullptr;
    *action_num = 0;
    char** names = nullptr;
    int act_num = 0;
    JOV_HOST(tav__act_get_chk_action_titles(chkid, &names, &act_num, flag));
    int* runStatuses = nullptr;
    int statusCount = 0;
    // The status is handled by hand here because the titles already fetched must be released
    // before returning.
    if (const int status = tav__act_get_chk_res_status(chkid, &runStatuses, &statusCount)) {
        gen__str_list_text_free(names, act_num);
        gen__log_status_check(__FILE__, __LINE__);
        return status;
    }
    // With 5 titles and 4 statuses, for example, a caller walking both by one count would read
    // past the shorter array. Both are released before the check below reports the mismatch.
    if (act_num != statusCount) {
        gen__str_list_text_free(names, act_num);
        gen__mem_free(runStatuses);
    }
    JOV_CHECK(act_num == statusCount, jov::kInvalidState);
    *titles = names;
    *statuses = runStatuses;
    *action_num = act_num;
    return jov::kOk;
}

int jov_proxy_merge_bom(int stpid, const char* bom, int set_nopop_as_ignored, int set_nobom_as_ignored,
                        int reset_rxl_pkgs, int reset_comp_ignore) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    // A step without an editor is not an error: nothing is merged and the status is still kOk. The
    // library and board merges follow the same rule.
    if (kos_num < 0) return jov::kOk;
    JOV_HOST(jov::sendEditorCommand(kos_num, "merge_bom", jov::TextParam{"bom", bom},
                                    jov::OptionParam{"set_nopop_as_ignored", set_nopop_as_ignored},
                                    jov::OptionParam{"set_nobom_as_ignored", set_nobom_as_ignored},
                                    jov::OptionParam{"reset_rxl_pkgs", reset_rxl_pkgs},
                                    jov::OptionParam{"reset_comp_ignore", reset_comp_ignore}));
    return jov::kOk;
}

int jov_proxy_merge_library(int stpid, int cad, int dubious, int cpn_based, const char* reftop, const char* refbot,
                            int tolerance_mode, int set_norxl_as_ignored) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    if (kos_num < 0) return jov::kOk;
    // The tolerance mode goes to the host in a call of its own ahead of the merge, as the
    // merge_library parameters do not carry it.
    JOV_HOST(tav__tpl_tolerance_mode(&tolerance_mode, 2));
    JOV_HOST(jov::sendEditorCommand(
        kos_num, "merge_library", jov::OptionParam{"cad", cad}, jov::OptionParam{"dubious", dubious},
        jov::OptionParam{"set_norxl_as_ignored", set_norxl_as_ignored}, jov::OptionParam{"cpn_based", cpn_based},
        jov::TextParam{"reftop", reftop}, jov::TextParam{"refbot", refbot}));
    return jov::kOk;
}

int jov_proxy_merge_board(int stpid, int pads_only, int break_none_net, int calc_mount_type, int keep_all_net_data) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    if (kos_num < 0) return jov::kOk;
    JOV_HOST(jov::sendEditorCommand(kos_num, "merge_board", jov::OptionParam{"pads_only", pads_only},
                                    jov::OptionParam{"break_none_net", break_none_net},
                                    jov::OptionParam{"calc_mount_type", calc_mount_type},
                                    jov::OptionParam{"keep_all_net_data", keep_all_net_data}));
    return jov::kOk;
}

int jov_proxy_get_attach_attr_text(int stpid, char* text, int size) {
    return kos__reng_get_attach_attr_text(stpid, text, size);
}

int jov_proxy_merge_bom_params(int stpid, kos_merge_bom_params* params) {
    return kos__reng_merge_bom_params(stpid, 1, params);
}
int jov_proxy_merge_rxl_params(int stpid, kos_merge_rxl_params* params) {
    return kos__reng_merge_rxl_params(stpid, 1, params);
}
int jov_proxy_merge_board_params(int stpid, kos_merge_board_params* params) {
    return kos__reng_merge_brd_params(stpid, 1, params);
}

int jov_proxy_get_units(int stpid, int* units) {
    JOV_CHECK_PTR(units, jov::kInvalidState);
    *units = 0;
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    // Unlike the merges, a missing editor is an error here, since kOk would pass off the preset 0
    // as the step's units.
    JOV_CHECK(kos_num >= 0, jov::kInvalidState);
    JOV_HOST(kos__data_get_units(kos_num, units));
    return jov::kOk;
}

int jov_proxy_show_help(QWidget* parent, const char* topic) { return gui__util_help_show(parent, topic); }

int jov_proxy_show_about() { return pim__ver_show_about_dialog(nullptr, gui__qt_show_about_window); }

int jov_proxy_page_error(int stpid, int page, int error) {
    int kos_num = -1;
    // The look-up's status is dropped on purpose of the flow: only a negative kos_num, preset by
    // editorOf, decides that there is no page to mark, and the result is kOk either way.
    editorOf(stpid, &kos_num);
    if (kos_num >= 0) kos__gpage_page_err(kos_num, page, error);
    return jov::kOk;
}

int jov_proxy_open_history_for_parent(int kos_num, int layer, int parent_page, bool eda) {
    // The branches have no braces, so JOV_HOST has to remain usable as a single statement before
    // an else.
    if (eda)
        JOV_HOST(kos__eda_hist_open_for_parent(kos_num, layer, parent_page, 0, 0, 1));
    else
        JOV_HOST(kos__lyr_fhist_open_for_parent(kos_num, layer, parent_page, 0));
    return jov::kOk;
}

int jov_proxy_select_eda_view(int stpid, QWidget** page) {
    JOV_CHECK_PTR(page, jov::kInvalidState);
    *page = nullptr;
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    // The status is kOk with a null page when the step has no editor, so callers must test the
    // page as well as the status.
    if (kos_num < 0) return jov::kOk;
    JOV_HOST(kos__eda_select_view(kos_num, 1, page));
    return jov::kOk;
}

int jov_proxy_close_package_page(int kos_num) { return kos__eda_close_disp_pkg_page(kos_num); }
