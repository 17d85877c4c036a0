// Data manager: actions, parameters and rule models of the step's checklists.
#include "hostbridge/jov_dm.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm_common.h"
#include "tav.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

using jov::fromHost;
using jov::toHost;

namespace {

// Reads and edits the actions inside a checklist that is already in the step, addressed by
// checklist id and action number. Reading methods copy text out of fixed-size host records into Qt
// strings, checking indexes and lengths on the way. Changing methods convert names to the host
// encoding and, where the host call needs units, fetch the step's units first, so a failure there
// leaves the action unchanged. getActionLayerSide combines both: it finds a parameter, works out
// its new value and writes it through updateActionParams.
constexpr int kDmCheck = jov::kUnknownException;
constexpr int kParamSize = 1024;
constexpr int kParamValueSize = 1000;
// Longest folder or file name accepted by rereadActionErf, in bytes and for each of the two
// separately.
constexpr int kPathPartLength = 512;

// The list owns its records. qDeleteAll frees them but leaves the pointers in the list, so it has
// to be cleared as well.
void clearActions(QList<ActionInfo*>& list) {
    qDeleteAll(list);
    list.clear();
}

// A host record's text (fixed-size field, maybe unterminated).
QString recordText(const char* text, size_t size) {
    // strnlen stops at the end of the field, so a name that fills it without a terminator is read
    // whole and no further.
    return QString::fromLocal8Bit(text, static_cast<int>(strnlen(text, size)));
}

bool holdsParenthesis(const QByteArray& text) { return text.contains('(') || text.contains(')'); }

}  // namespace

int JovDataManager::getActions(const QString& name, QList<ActionInfo*>& out) {
    clearActions(out);
    // Only a null string is refused, with status 1; an empty but non-null name goes on to the
    // host. The list has been emptied in either case.
    if (name.isNull()) return 1;
    char** names = nullptr;
    char** titles = nullptr;
    int count = 0;
    if (const int status = tav__jov_get_actions(getStepID(), toHost(name).constData(), &names, &titles, &count))
        return status;
    const QStringList actionNames = jov::takeHostList(names, count);
    const QStringList actionTitles = jov::takeHostList(titles, count);
    for (int i = 0; i < count; ++i) {
        auto* info = new ActionInfo;
        // value() returns an empty string beyond the end, so a list shorter than count gives blank
        // texts instead of a bad access.
        info->name = actionNames.value(i);
        info->title = actionTitles.value(i);
        out.append(info);
    }
    return jov::kOk;
}

int JovDataManager::getExternalActions(QList<ActionInfo*>& out) {
    clearActions(out);
    TavExtAction* records = nullptr;
    int count = 0;
    JOV_HOST(tav__act_get_ext_actions(&records, &count));
    // A null record array gives an empty list, whatever the count says.
    for (int i = 0; records && i < count; ++i) {
        auto* info = new ActionInfo;
        info->name = recordText(records[i].name, sizeof records[i].name);
        // One byte longer than the field, to leave room for a terminator when the reference fills
        // it.
        char ref[sizeof records[i].title_ref + 1];
        gen__str_ncpy(ref, records[i].title_ref, sizeof ref);
        // The record holds a reference, not the title itself; the host looks up the text to show.
        info->title = fromHost(gen__nls_nlst_odb(ref));
        out.append(info);
    }
    return jov::kOk;
}

int JovDataManager::getActionErfName(int id, int n, QString& out) {
    TavActRecord* action = nullptr;
    JOV_HOST(tav__act_get_one(id, n, &action));
    JOV_CHECK(((ullong)(action) > 1000), kDmCheck);
    // The current index must lie below both the action's own count and the size of the array. With
    // two models, 0 and 1 pass and 2 fails.
    JOV_CHECK(
        action->def.cur_erf >= 0 && action->def.cur_erf < action->def.num_erfs && action->def.cur_erf < TAV_MAX_ERFS,
        kDmCheck);
    out = recordText(action->def.erfs[action->def.cur_erf].name, TAV_NAME_SIZE);
    return jov::kOk;
}

int JovDataManager::getActionNames(int id, int n, QStringList& out) {
    out.clear();
    TavActRecord* action = nullptr;
    JOV_HOST(tav__act_get_one(id, n, &action));
    JOV_CHECK(((ullong)(action) > 1000), kDmCheck);
    // The count is clamped, not refused: a negative one gives no names, and one above TAV_MAX_ERFS
    // stops at the end of the array.
    const int models = qBound(0, action->def.num_erfs, static_cast<int>(TAV_MAX_ERFS));
    for (int i = 0; i < models; ++i) out << recordText(action->def.erfs[i].name, TAV_NAME_SIZE);
    return jov::kOk;
}

int JovDataManager::addAction(int id, const QString& name) {
    int units = 0;
    if (const int status = jov_proxy_get_units(getStepID(), &units)) return status;
    TavActRecord newAction{};
    JOV_HOST(tav__act_create(toHost(name).constData(), 0, 0, 0, 0, &newAction, 1, units));
    JOV_HOST(tav__act_add(id, &newAction));
    return jov::kOk;
}

int JovDataManager::replaceAction(int id, int n, const QString& name) {
    TavActRecord* curr_act = nullptr;
    JOV_HOST(tav__act_get_one(id, n, &curr_act));
    JOV_CHECK(((ullong)(curr_act) > 1000), kDmCheck);
    const QByteArray newName = toHost(name);
    // Replacing an action by one of the same name does nothing, so its settings stay. Lengths are
    // compared first: "drill" does not match "drill2", and memcmp cannot run past the field.
    if (strnlen(curr_act->name, sizeof curr_act->name) == static_cast<size_t>(newName.size()) &&
        std::memcmp(curr_act->name, newName.constData(), static_cast<size_t>(newName.size())) == 0)
        return jov::kOk;
    int units = 0;
    if (const int status = jov_proxy_get_units(getStepID(), &units)) return status;
    TavActRecord newAction{};
    JOV_HOST(tav__act_create(newName.constData(), 0, 0, 0, 0, &newAction, 1, units));
    JOV_HOST(tav__act_replace_action(id, n, &newAction));
    return jov::kOk;
}

int JovDataManager::deleteAction(int id, int n) {
    JOV_HOST(tav__act_delete(id, n));
    return jov::kOk;
}

// The host status goes straight back to the caller, without the log line that JOV_HOST adds.
int JovDataManager::reorderActions(int id, int from, int to) { return tav__act_reorder_actions(id, from, to); }

int JovDataManager::updateActionErf(int id, int n, const QString& model) {
    int units = 0;
    if (const int status = jov_proxy_get_units(getStepID(), &units)) return status;
    JOV_HOST(tav__act_upd_act_erf(id, n, toHost(model).constData(), units));
    return jov::kOk;
}

int JovDataManager::updateActionParams(int id, int n, const QString& model, const QString& name, const QString& value) {
    (void)model;
    const QByteArray paramName = toHost(name);
    const QByteArray paramValue = toHost(value);
    // The parameter text ends at "))": neither part may hold a parenthesis, the name no "=".
    JOV_CHECK(!paramName.isEmpty() && !holdsParenthesis(paramName) && !paramName.contains('='), kDmCheck);
    // Unlike the name, the value may hold "=".
    JOV_CHECK(!holdsParenthesis(paramValue), kDmCheck);
    char params[kParamSize];
    // Name "pp_side" with value "Top" gives "((pp_side=Top))". The five fixed characters and the
    // terminator leave 1018 bytes for name and value together; anything longer is refused, not
    // cut.
    const int length = std::snprintf(params, sizeof params, "%c%c%s=%s%c%c", '(', '(', paramName.constData(),
                                     paramValue.constData(), ')', ')');
    JOV_CHECK(length >= 0 && length < (int)sizeof params, kDmCheck);
    int units = 0;
    if (const int status = jov_proxy_get_units(getStepID(), &units)) return status;
    JOV_HOST(tav__act_upd_act_params(id, n, params, 0, 1, units));
    return jov::kOk;
}

// Changes the action in spite of its name. It looks for "pp_layer" first and "pp_side" only if
// that is missing. Success with an empty paramName means that nothing was changed; otherwise
// previousValue holds the text needed to undo the change.
int JovDataManager::getActionLayerSide(int id, int n, const QStringList& layers, QString& paramName,
                                       QString& previousValue) {
    paramName.clear();
    previousValue.clear();
    int units = 0;
    if (const int status = jov_proxy_get_units(getStepID(), &units)) return status;
    char value[kParamValueSize];
    bool found = false;
    const char* name = "pp_layer";
    JOV_HOST(tav__act_get_param(id, n, name, 0, units, 0, nullptr, value, sizeof value, nullptr, &found));
    if (!found) {
        name = "pp_side";
        JOV_HOST(tav__act_get_param(id, n, name, 0, units, 0, nullptr, value, sizeof value, nullptr, &found));
        if (!found) return jov::kOk;
    }
    QString model;
    if (const int status = getActionErfName(id, n, model)) return status;

    QString newValue;
    if (std::strcmp(name, "pp_layer") == 0) {
        newValue = layers.join(';');
    } else {
        int job_lstid = -1;
        // The last field points to the variable that receives the attribute; the value fields are
        // unused when reading.
        TavAttr attribute{"job_lstid", TAV_ATTR_INT, 0, nullptr, &job_lstid};
        JOV_HOST(tav__data_getv(getStepID(), &attribute, 1));
        bool top = false;
        bool bottom = false;
        for (const QString& layer : layers) {
            int side = 0;
            JOV_HOST(tav__lst_lyr_get_side(job_lstid, toHost(layer).constData(), &side));
            // Side 1 counts as top and 2 as bottom; layers with another side add nothing.
            top = top || side == 1;
            bottom = bottom || side == 2;
        }
        // Layers on sides 1 and 2 give "Top;Bottom" however many there are. If none lies on either
        // side the text is empty, and the parameter keeps its old value.
        newValue = top && bottom ? "Top;Bottom" : top ? "Top" : bottom ? "Bottom" : "";
    }
    if (newValue.isEmpty()) return jov::kOk;
    // The outputs are set only after this succeeds, so a failed update does not report a change.
    if (const int status = updateActionParams(id, n, model, name, newValue)) return status;
    paramName = name;
    previousValue = fromHost(value);
    return jov::kOk;
}

int JovDataManager::rereadActionErf(int id, int n, const QString& folder, const QString& file) {
    const QByteArray folderText = toHost(folder);
    const QByteArray fileText = toHost(file);
    // A cut path would name another file: a longer one is refused.
    JOV_CHECK(folderText.size() <= kPathPartLength && fileText.size() <= kPathPartLength, kDmCheck);
    TavActRecord* action = nullptr;
    JOV_HOST(tav__act_get_one(id, n, &action));
    JOV_CHECK(((ullong)(action) > 1000), kDmCheck);
    JOV_HOST(tav__act_chklist_reread_erf(action, folderText.constData(), fileText.constData()));
    return jov::kOk;
}

// A negative n sets the flag argument to 1, any other n sets it to 0; n itself is passed on in
// both cases.
int JovDataManager::freeChecklistResults(int id, int n) { return tav__act_chklist_res_free(id, n < 0 ? 1 : 0, n, 0); }

void JovDataManager::convertAssemblyMergeReports() {
    int checklistId = -1;
    // The id only fills the call's output argument. Callers get neither it nor a status, as the
    // method returns nothing.
    tav__rep_convert_assembly_merge_reports_to_checklist(getStepID(), "kardo_assembly_merge", &checklistId);
}
