// Design-data library: checklists, actions and parameters of steps.
#include "ERFData.h"
#include "gen.h"
#include "host_call.h"
#include "kos_merge_commands.h"
#include "tav.h"
#include "world/BridgeData.h"
#include "world/ErfModels.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

using namespace host;

namespace {

// Implements the calls that list, create, edit and query the checklists of a step and the actions
// in them. Ids are resolved to objects in the shared world, and an action is addressed by its
// position from 0, which shifts when actions are deleted or reordered. Actions go in and out as
// fixed-size TavActRecords, converted by fillRecord and actionFromRecord; tav__act_create only
// fills such a record, and tav__act_add or tav__act_replace_action puts it in a checklist.
// Parameter lengths are stored in the units of the action's ERF model and converted on the way in
// and out.
Action* actionOf(int chkid, int n) {
    Checklist* chk = checklistOf(chkid);
    if (!chk || n < 0 || n >= static_cast<int>(chk->actions.size())) return nullptr;
    return &chk->actions[static_cast<size_t>(n)];
}

// A checklist that has not run reports 0 whatever its categories hold. After a run, categories
// with 2, 0 and 5 measurements give 7.
int resultCount(const Checklist& chk, const Action& a) {
    if (!chk.run) return 0;
    int count = 0;
    for (const Category& c : a.categories) count += static_cast<int>(c.measurements.size());
    return count;
}

void fillRecord(const Action& a, int results, TavActRecord* r) {
    // Zeroed first, so that unused model slots and fields not set below do not carry data from an
    // earlier use of the record.
    std::memset(r, 0, sizeof *r);
    gen__str_ncpy(r->name, a.name.toLocal8Bit().constData(), sizeof r->name);
    // Models beyond TAV_MAX_ERFS are left out of the record.
    const int n = std::min(static_cast<int>(a.erfModels.size()), static_cast<int>(TAV_MAX_ERFS));
    r->def.num_erfs = n;
    // Stays -1 when the current model is not among the copied names, for example because it lies
    // past the limit.
    r->def.cur_erf = -1;
    for (int i = 0; i < n; ++i) {
        gen__str_ncpy(r->def.erfs[i].name, a.erfModels[i].toLocal8Bit().constData(), sizeof r->def.erfs[i].name);
        if (a.erfModels[i] == a.erfModel) r->def.cur_erf = i;
    }
    r->num_results = results;
}

// Makes a fresh action from what a record can carry: the name and the models. The title becomes
// the name, while parameters, results and the ERF file path start empty or at their defaults.
Action actionFromRecord(const TavActRecord& r) {
    Action a;
    // strnlen stops at the field's size, so a name that fills the whole field without a terminator
    // is still read within bounds.
    a.name = QString::fromLocal8Bit(r.name, static_cast<int>(strnlen(r.name, sizeof r.name)));
    a.title = a.name;
    for (int i = 0; i < r.def.num_erfs && i < TAV_MAX_ERFS; ++i)
        a.erfModels << QString::fromLocal8Bit(r.def.erfs[i].name,
                                              static_cast<int>(strnlen(r.def.erfs[i].name, TAV_NAME_SIZE)));
    // An index of -1 or past the copied models leaves the action without a current model.
    if (r.def.cur_erf >= 0 && r.def.cur_erf < a.erfModels.size()) a.erfModel = a.erfModels[r.def.cur_erf];
    return a;
}

// "((name=value))((name=value))": false for any other text.
bool parseParams(const QString& text, std::vector<std::pair<QString, QString>>* out) {
    int pos = 0;
    while (pos < text.size()) {
        // Groups must follow each other directly; even a space between two of them makes the whole
        // text invalid.
        if (!text.midRef(pos).startsWith("((")) return false;
        const int end = text.indexOf("))", pos + 2);
        if (end < 0) return false;
        // For "((a=1))((b=2))" the first end is 5, the body is "a=1" and the next group starts at
        // 7.
        const QString body = text.mid(pos + 2, end - pos - 2);
        const int eq = body.indexOf('=');
        // eq <= 0 refuses both a missing "=" and an empty name. The split is at the first "=", so
        // a value may be empty or contain another "=".
        if (eq <= 0 || body.contains('(') || body.contains(')')) return false;
        out->emplace_back(body.left(eq), body.mid(eq + 1));
        pos = end + 2;
    }
    // An empty text has no group and is refused. On any false result out may already hold the
    // earlier groups, so callers must not use it then.
    return !out->empty();
}

}  // namespace

int tav__data_id2name(int id, char* name, int size) {
    HOST_ENTER(id, size);
    // The type test has to come before the cast, because the table holds its data without a type;
    // the same goes for layers below.
    if (TAV_ENT_IS(id, TAV_ENT_TYPE_JOB))
        return copyOut(static_cast<Job*>(tav_table[id].data)->name.toLocal8Bit(), name, size);
    if (Step* step = stepOf(id)) return copyOut(step->name.toLocal8Bit(), name, size);
    if (Checklist* chk = checklistOf(id)) return copyOut(chk->name.toLocal8Bit(), name, size);
    if (TAV_ENT_IS(id, TAV_ENT_TYPE_LYR))
        return copyOut(static_cast<Layer*>(tav_table[id].data)->name.toLocal8Bit(), name, size);
    return failWith(kHostBadArgument);
}

int tav__data_getv(int id, TavAttr* attrs, int count) {
    HOST_ENTER(id, count);
    if (!TAV_ENT_VALID(id) || !attrs || count < 0) return failWith(kHostBadArgument);
    // Attributes are answered in order and the first bad one ends the call, so outputs before it
    // are already written. A count of 0 succeeds.
    for (int i = 0; i < count; ++i) {
        const std::string name = attrs[i].name ? attrs[i].name : "";
        if (!attrs[i].out) return failWith(kHostBadArgument);
        if (name == "parent") {
            *attrs[i].out = tav_table[id].parent;
        } else if (name == "job_lstid") {
            Step* step = stepOf(id);
            if (!step) return failWith(kHostBadArgument);
            *attrs[i].out = step->jobId;  // a job's layer list is addressed by the job
        } else {
            return failWith(kHostNotFound);
        }
    }
    return 0;
}

int tav__data_setv(int id, const TavAttr* attrs, int count) {
    // The first attribute's name is read only when there is one, as this line runs before the
    // arguments are checked.
    HOST_ENTER(id, count, count > 0 && attrs ? attrs[0].name : nullptr);
    Checklist* chk = checklistOf(id);
    if (!chk || !attrs || count < 0) return failWith(kHostBadArgument);
    // Changes are applied one by one and not taken back: if on_disk is followed by a name that is
    // refused, on_disk keeps its new value.
    for (int i = 0; i < count; ++i) {
        const std::string name = attrs[i].name ? attrs[i].name : "";
        if (name == "on_disk" && attrs[i].type == TAV_ATTR_INT) {
            chk->onDisk = attrs[i].ival != 0;
        } else if (name == "name" && attrs[i].type == TAV_ATTR_TEXT && attrs[i].sval && attrs[i].sval[0]) {
            Step* step = stepOfChecklist(id);
            const QString newName = QString::fromLocal8Bit(attrs[i].sval);
            // Checklists are found by name within a step, so a name already in use there is
            // refused.
            if (checklistByName(*step, newName)) return failWith(kHostExists);
            chk->name = newName;
        } else {
            return failWith(kHostBadArgument);
        }
    }
    return 0;
}

int tav__data_close(int id) {
    HOST_ENTER(id);
    Checklist* chk = checklistOf(id);
    if (!chk) return failWith(kHostNotFound);
    if (chk->onDisk) {
        // The folder is looked up from the id, so this must happen before removeChecklist drops
        // the checklist.
        const QString folder = storedFolderOf(id);
        if (!folder.isEmpty()) QDir(folder).removeRecursively();
    }
    removeChecklist(id);
    return 0;
}

int tav__data_change_create(int id) {
    HOST_ENTER(id);
    return TAV_ENT_VALID(id) ? 0 : failWith(kHostBadArgument);
}

int tav__act_chklist_list(int stpid, int a, int b, char*** names, int* count) {
    HOST_ENTER(stpid, a, b);
    Step* step = stepOf(stpid);
    if (!step || !names || !count) return failWith(kHostBadArgument);
    QStringList list;
    for (const Checklist& c : step->checklists) list << c.name;
    *names = hostList(list);
    *count = list.size();
    return 0;
}

// A missing checklist is a normal answer, not an error: the call returns 0 with exists false and
// id -1. Only the other argument may be null.
int tav__act_chklist_exists(const char* name, int stpid, bool* exists, bool* other, int* id) {
    HOST_ENTER(name, stpid);
    Step* step = stepOf(stpid);
    if (!name || !step || !exists || !id) return failWith(kHostBadArgument);
    if (other) *other = false;
    Checklist* chk = checklistByName(*step, QString::fromLocal8Bit(name));
    *exists = chk != nullptr;
    *id = chk ? chk->id : -1;
    return 0;
}

int tav__act_chklist_create(const char* name, int stpid, int flags, int* id) {
    HOST_ENTER(name, stpid, flags);
    Step* step = stepOf(stpid);
    if (!name || !name[0] || !step || !id) return failWith(kHostBadArgument);
    const QString wanted = QString::fromLocal8Bit(name);
    if (checklistByName(*step, wanted)) return failWith(kHostExists);
    *id = addChecklist(*step, blankChecklist(wanted)).id;
    return 0;
}

int tav__act_chklist_copy(int from_id, int to_id, int a, int b) {
    HOST_ENTER(from_id, to_id, a, b);
    Checklist* from = checklistOf(from_id);
    Checklist* to = checklistOf(to_id);
    if (!from || !to) return failWith(kHostBadArgument);
    // Replaces all actions of the target; its own name and id stay.
    to->actions = from->actions;
    for (Action& action : to->actions) action.categories.clear();  // definitions only
    to->run = false;
    // Keeps the first source through a chain of copies: A copied to B and B to C leaves C marked
    // as copied from A.
    to->copiedFrom = from->copiedFrom.isEmpty() ? from->name : from->copiedFrom;
    return 0;
}

int tav__act_chklist_get_read(int id, int* flags) {
    HOST_ENTER(id);
    Checklist* chk = checklistOf(id);
    if (!chk || !flags) return failWith(kHostBadArgument);
    *flags = chk->readFlags;
    return 0;
}

int tav__act_chklist_set_read(int id, int flags) {
    HOST_ENTER(id, flags);
    Checklist* chk = checklistOf(id);
    if (!chk) return failWith(kHostBadArgument);
    chk->readFlags = flags;
    return 0;
}

int tav__act_reread_chklist_erfs(int id, int flag) {
    HOST_ENTER(id, flag);
    return checklistOf(id) ? 0 : failWith(kHostBadArgument);
}

int tav__act_generate_temporary_acm_name(int stpid, char* name, int size) {
    HOST_ENTER(stpid, size);
    Step* step = stepOf(stpid);
    if (!step) return failWith(kHostBadArgument);
    QString tmp;
    // The counter is shared by all steps and goes up with each try, so two calls get different
    // names even if the first was not used yet. With the counter at 4 and "jov_tmp_5" taken, the
    // result is "jov_tmp_6".
    do tmp = QString("jov_tmp_%1").arg(++world().bridge.temporaryNames);
    while (checklistByName(*step, tmp));
    return copyOut(tmp.toLocal8Bit(), name, size);
}

int tav__act_get_info(int id, TavChkInfo* info, int flags) {
    HOST_ENTER(id, flags);
    Checklist* chk = checklistOf(id);
    if (!chk || !info) return failWith(kHostBadArgument);
    info->num_actions = static_cast<int>(chk->actions.size());
    info->run = chk->run ? 1 : 0;
    return 0;
}

int tav__act_read_chklist_res(int stpid, const char* name) {
    HOST_ENTER(stpid, name);
    Step* step = stepOf(stpid);
    Checklist* chk = step && name ? checklistByName(*step, QString::fromLocal8Bit(name)) : nullptr;
    if (!chk) return failWith(kHostNotFound);
    // Sets the bit of value 2 and leaves the others; tav__act_chklist_res_free clears it again.
    chk->readFlags |= 2;
    return 0;
}

int tav__act_chklist_res_free(int id, int all, int action, int flags) {
    HOST_ENTER(id, all, action, flags);
    Checklist* chk = checklistOf(id);
    if (!chk) return failWith(kHostBadArgument);
    // The position matters only when a single action is freed; with all set any value is accepted.
    if (!all && (action < 0 || action >= static_cast<int>(chk->actions.size()))) return failWith(kHostBadArgument);
    for (size_t i = 0; i < chk->actions.size(); ++i)
        if (all || static_cast<int>(i) == action) chk->actions[i].categories.clear();
    // Freeing one action leaves the bit set, since other actions may still hold results. The run
    // mark is not touched in either case.
    if (all) chk->readFlags &= ~2;
    return 0;
}

int tav__act_is_ilc_chk(int id, bool* ilc) {
    HOST_ENTER(id);
    Checklist* chk = checklistOf(id);
    if (!chk || !ilc) return failWith(kHostBadArgument);
    *ilc = chk->name.startsWith("ilc_");
    return 0;
}

int tav__act_get_one(int chkid, int action, TavActRecord** record) {
    HOST_ENTER(chkid, action);
    Action* a = actionOf(chkid, action);
    if (!a || !record) return failWith(kHostBadArgument);
    // The record belongs to the host and is filled again by the next call for the same checklist
    // and position. What the caller writes into it reaches the action only through
    // tav__act_replace_action.
    TavActRecord& r = world().bridge.actionRecords[{chkid, action}];
    fillRecord(*a, resultCount(*checklistOf(chkid), *a), &r);
    *record = &r;
    return 0;
}

// Hands out the host's own array, not a copy, so the caller must not free it. An empty list gives
// null and 0.
int tav__act_get_ext_actions(TavExtAction** records, int* count) {
    HOST_ENTER(records, count);
    if (!records || !count) return failWith(kHostBadArgument);
    auto& ext = world().bridge.externalActions;
    *records = ext.empty() ? nullptr : ext.data();
    *count = static_cast<int>(ext.size());
    return 0;
}

int tav__act_create(const char* name, int a, int b, int c, int d, TavActRecord* record, int e, int units) {
    HOST_ENTER(name, a, b, c, d, e, units);
    if (!name || !name[0] || !record) return failWith(kHostBadArgument);
    Action action;
    action.name = QString::fromLocal8Bit(name);
    // A new action offers the models of its kind's ERF file, the first one current.
    ErfFile file;
    const QString path = erfFileOf(action);
    // A file that is absent or cannot be read is not an error here; the fallback below then
    // supplies one model, so that front() has something to return.
    if (!path.isEmpty() && readErfFile(path, &file, nullptr))
        for (const auto& model : file.models) action.erfModels << model->getName();
    if (action.erfModels.isEmpty()) action.erfModels << "default";
    action.erfModel = action.erfModels.front();
    fillRecord(action, 0, record);
    return 0;
}

int tav__act_add(int chkid, const TavActRecord* record) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !record) return failWith(kHostBadArgument);
    chk->actions.push_back(actionFromRecord(*record));
    return 0;
}

int tav__act_replace_action(int chkid, int action, const TavActRecord* record) {
    HOST_ENTER(chkid, action);
    Action* a = actionOf(chkid, action);
    if (!a || !record) return failWith(kHostBadArgument);
    *a = actionFromRecord(*record);
    // The old action goes as a whole, with its results, parameters and ERF file path, because the
    // record does not carry them.
    return 0;
}

int tav__act_delete(int chkid, int action) {
    HOST_ENTER(chkid, action);
    if (!actionOf(chkid, action)) return failWith(kHostBadArgument);
    auto& actions = checklistOf(chkid)->actions;
    // Later actions move down by one: after deleting position 1 of four, the former 2 and 3 are 1
    // and 2.
    actions.erase(actions.begin() + action);
    return 0;
}

int tav__act_reorder_actions(int chkid, int from, int to) {
    HOST_ENTER(chkid, from, to);
    Checklist* chk = checklistOf(chkid);
    const int n = chk ? static_cast<int>(chk->actions.size()) : 0;
    if (!chk || from < 0 || from >= n || to < -1 || to >= n) return failWith(kHostBadArgument);
    // -1 means the end of the list.
    if (to == -1) to = n - 1;
    Action moved = std::move(chk->actions[static_cast<size_t>(from)]);
    // The target is the position after the move. With A B C D, from 0 and to 2, the erase leaves B
    // C D and the insert gives B C A D.
    chk->actions.erase(chk->actions.begin() + from);
    chk->actions.insert(chk->actions.begin() + to, std::move(moved));
    return 0;
}

int tav__act_upd_act_erf(int chkid, int action, const char* model, int units) {
    HOST_ENTER(chkid, action, model, units);
    Action* a = actionOf(chkid, action);
    if (!a || !model) return failWith(kHostBadArgument);
    const QString name = QString::fromLocal8Bit(model);
    // Only a model the action already offers can become current; tav__act_chklist_reread_erf is
    // the call that changes the offer.
    if (!a->erfModels.contains(name)) return failWith(kHostNotFound);
    a->erfModel = name;
    return 0;
}

int tav__act_upd_act_params(int chkid, int action, const char* params, int a, int b, int units) {
    HOST_ENTER(chkid, action, params, a, b, units);
    Action* act = actionOf(chkid, action);
    std::vector<std::pair<QString, QString>> parsed;
    const int shownUnits = lengthUnits(units);
    // The whole text is parsed before anything is stored, so one malformed group leaves the
    // action's parameters as they were.
    if (!act || !params || shownUnits < 0 || !parseParams(QString::fromLocal8Bit(params), &parsed))
        return failWith(kHostBadArgument);
    // The action keeps its lengths in its model's units; the caller wrote them in its own.
    ErfFile file;
    // Without a current model there are no units to convert to, and the values are stored as
    // written.
    if (const ERFData* model = currentErfModel(*act, &file))
        for (auto& p : parsed) p.second = storedParamValue(*model, p.first, p.second, shownUnits);
    // Known names are overwritten in place and new ones appended, while parameters not mentioned
    // stay. If a name comes twice, as in "((a=1))((a=2))", the later value remains.
    for (const auto& p : parsed) {
        auto it =
            std::find_if(act->params.begin(), act->params.end(), [&](const auto& q) { return q.first == p.first; });
        if (it != act->params.end())
            it->second = p.second;
        else
            act->params.push_back(p);
    }
    return 0;
}

int tav__act_get_param(int chkid, int action, const char* name, int a, int units, int b, void* /*c*/, char* value,
                       int size, void* /*d*/, bool* found) {
    HOST_ENTER(chkid, action, name, a, units, b, size);
    Action* act = actionOf(chkid, action);
    const int shownUnits = lengthUnits(units);
    if (!act || !name || !found || !value || size <= 0 || shownUnits < 0) return failWith(kHostBadArgument);
    *found = false;
    // An unknown parameter returns 0 with found false and an empty text, so callers must look at
    // found and not only at the status. The size check above makes room for this terminator.
    value[0] = '\0';
    for (const auto& p : act->params) {
        if (p.first != QString::fromLocal8Bit(name)) continue;
        *found = true;
        ErfFile file;
        const ERFData* model = currentErfModel(*act, &file);
        // The value is converted from the model's units to the caller's; without a model the
        // stored text goes out as it is.
        return copyOut((model ? shownParamValue(*model, p.first, p.second, shownUnits) : p.second).toLocal8Bit(), value,
                       size);
    }
    return 0;
}

int tav__act_chklist_reread_erf(TavActRecord* record, const char* folder, const char* file) {
    HOST_ENTER(record, folder, file);
    if (!record || !folder || !file) return failWith(kHostBadArgument);
    Action* action = nullptr;
    // The record is recognised by its address, so it must be the very one tav__act_get_one handed
    // out; a copy with equal contents is refused.
    for (auto& [key, r] : world().bridge.actionRecords)
        if (&r == record) action = actionOf(key.first, key.second);
    if (!action) return failWith(kHostBadArgument);
    const QString path = QString::fromLocal8Bit(folder) + "/" + QString::fromLocal8Bit(file);
    if (!QFile::exists(path)) return failWith(kHostNotFound);
    ErfFile erf;
    QString error;
    // A file that exists but cannot be read is logged and gives kHostFileError, while a missing
    // file or one without models gives kHostNotFound.
    if (!readErfFile(path, &erf, &error)) {
        gen__log_write("ERROR", "%s\n", error.toLocal8Bit().constData());
        return failWith(kHostFileError);
    }
    if (erf.models.empty()) return failWith(kHostNotFound);
    // The action's models are now the file's; its current one stays when the file has it.
    QStringList models;
    for (const auto& model : erf.models) models << model->getName();
    // Nothing is changed before this point, so a failed call leaves the action with its old
    // models. The caller's record is not refilled; a new tav__act_get_one shows the new list.
    action->erfFile = path;
    action->erfModels = models;
    // With "fine" and "coarse" in the file, a current "coarse" stays, but a current "medium"
    // becomes "fine".
    if (!models.contains(action->erfModel)) action->erfModel = models.front();
    return 0;
}

int tav__act_get_kex_data(int chkid, char** supplier, char** classification) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !supplier || !classification) return failWith(kHostBadArgument);
    *supplier = gen__str_dup_fn(chk->supplier.toLocal8Bit().constData());
    *classification = gen__str_dup_fn(chk->classification.toLocal8Bit().constData());
    return 0;
}

int tav__act_get_chk_action_titles(int chkid, char*** titles, int* count, bool flag) {
    HOST_ENTER(chkid, flag);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !titles || !count) return failWith(kHostBadArgument);
    QStringList list;
    for (const Action& a : chk->actions) list << a.title;
    *titles = hostList(list);
    *count = list.size();
    return 0;
}

int tav__act_get_chk_res_status(int chkid, int** statuses, int* count) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !statuses || !count) return failWith(kHostBadArgument);
    const size_t n = chk->actions.size();
    *statuses = static_cast<int*>(gen__mem_calloc(n ? n : 1, sizeof(int)));
    for (size_t i = 0; i < n; ++i) (*statuses)[i] = chk->actions[i].runStatus;
    *count = static_cast<int>(n);
    return 0;
}

int tav__jov_get_actions(int stpid, const char* chklist, char*** names, char*** titles, int* count) {
    HOST_ENTER(stpid, chklist);
    Step* step = stepOf(stpid);
    Checklist* chk = step && chklist ? checklistByName(*step, QString::fromLocal8Bit(chklist)) : nullptr;
    if (!names || !titles || !count) return failWith(kHostBadArgument);
    // An unknown step and an unknown checklist name both end here as kHostNotFound; null outputs
    // were refused before.
    if (!chk) return failWith(kHostNotFound);
    QStringList n, t;
    // Both lists are filled in one pass, so names and titles at the same index belong to the same
    // action.
    for (const Action& a : chk->actions) {
        n << a.name;
        t << a.title;
    }
    *names = hostList(n);
    *titles = hostList(t);
    *count = n.size();
    return 0;
}

int tav__jov_reset_reported_flag(int stpid, const int* chkids, int count) {
    HOST_ENTER(stpid, count);
    if (!stepOf(stpid) || (count > 0 && !chkids)) return failWith(kHostBadArgument);
    for (int i = 0; i < count; ++i) {
        Checklist* chk = checklistOf(chkids[i]);
        // Ids that are not checklists, or belong to another step, are passed over without an
        // error.
        if (!chk || tav_table[chkids[i]].parent != stpid) continue;
        for (Action& a : chk->actions)
            for (Category& c : a.categories)
                for (Measurement& m : c.measurements) {
                    // Must be tested before the bit is cleared. Only a real change marks the step,
                    // so a reset that finds nothing reported does not cause the tags file to be
                    // written again.
                    if (m.tags & TagReported) stepOf(stpid)->tagsChanged = true;
                    m.tags &= ~TagReported;
                }
    }
    return 0;
}

int tav__lst_lyr_get_side(int lstid, const char* layer, int* side) {
    HOST_ENTER(lstid, layer);
    // The list id is the job's id, as tav__data_getv returns it for "job_lstid".
    Job* job = world().job(lstid);
    if (!job || !layer || !side) return failWith(kHostBadArgument);
    const QString name = QString::fromLocal8Bit(layer);
    // Searches the steps in order and answers from the first layer with this name, also when other
    // steps have one too.
    for (const auto& step : job->steps)
        for (const Layer& l : step->layers) {
            if (l.name != name) continue;
            *side = l.side == "top" ? 1 : l.side == "bottom" ? 2 : l.side == "inner" ? 3 : 0;
            return 0;
        }
    return failWith(kHostNotFound);
}

int tav__rep_convert_assembly_merge_reports_to_checklist(int stpid, const char* name, int* chkid) {
    HOST_ENTER(stpid, name);
    Step* step = stepOf(stpid);
    if (!step || !name || !chkid) return failWith(kHostBadArgument);
    const QString wanted = QString::fromLocal8Bit(name);
    Checklist* chk = checklistByName(*step, wanted);
    if (!chk) {
        Checklist fresh;
        fresh.name = fresh.title = wanted;
        // The pointer must be taken from what addChecklist returns, since fresh has been moved
        // from and is not the stored checklist.
        chk = &addChecklist(*step, std::move(fresh));
    }
    // The merges' own reports when the step was merged; else what the job folder holds.
    std::vector<Action> reported = mergeReportActions(*step);
    if (reported.empty()) {
        runChecklist(*step, *chk, 0);
    } else {
        // Replaces whatever actions a checklist of this name had before, then marks it as run so
        // that its results are counted.
        chk->actions = std::move(reported);
        chk->run = true;
        chk->readFlags |= 3;
    }
    *chkid = chk->id;
    return 0;
}

// mode is the input when flag is 2 and the output otherwise, so it must not be null in either
// case.
int tav__tpl_tolerance_mode(int* mode, int flag) {
    HOST_ENTER(mode, flag);
    if (!mode) return failWith(kHostBadArgument);
    // 2 sets the template's tolerance mode; otherwise it is read.
    if (flag == 2)
        world().templateToleranceMode = *mode;
    else
        *mode = world().templateToleranceMode;
    return 0;
}
