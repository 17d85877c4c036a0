// Design-data library: step checklists, undo state, step lists and reference data for the module's
// result windows.
#include "tav.h"

#include "gen.h"
#include "host_call.h"
#include "world/BoardViewWorld.h"
#include "world/BridgeData.h"

#include <algorithm>

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

// Copies each text into its own gen__str_dup_fn string, so the list outlives the vector passed in.
// The one extra slot keeps the request above zero elements when there are no texts.
char** hostList(const std::vector<QByteArray>& texts) {
    auto** list = static_cast<char**>(gen__mem_calloc(texts.size() + 1, sizeof(char*)));
    for (size_t i = 0; i < texts.size(); ++i) list[i] = gen__str_dup_fn(texts[i].constData());
    return list;
}

bool isChecklist(int id) { return checklistOf(id) != nullptr; }

}  // namespace

// The outputs have different owners: ids and action_counts are allocated anew by each call, while
// names points into the world's own storage and holds only until the next call, for whatever step,
// clears it.
int tav__jov_get_chklists(int stpid, char*** names, int** ids, int** action_counts, int* count,
                          bool* revision_compare) {
    HOST_ENTER(stpid);
    Step* step = world().step(stpid);
    // The outputs are checked before the stored names are cleared, so a failed call leaves the
    // names of the previous one intact.
    if (!step || !names || !ids || !action_counts || !count || !revision_compare) return failWith(kHostBadArgument);
    WindowWorld& w = windows();
    w.checklistNames.clear();
    w.checklistNamePtrs.clear();
    const int n = static_cast<int>(step->checklists.size());
    *ids = static_cast<int*>(gen__mem_calloc(std::max(n, 1), sizeof(int)));
    *action_counts = static_cast<int*>(gen__mem_calloc(std::max(n, 1), sizeof(int)));
    // The same index i fills names, ids and action_counts, so the three arrays stay parallel and
    // in the step's checklist order.
    for (int i = 0; i < n; ++i) {
        const Checklist& chk = step->checklists[i];
        w.checklistNames.push_back(chk.name.toLocal8Bit().toStdString());
        (*ids)[i] = chk.id;
        (*action_counts)[i] = static_cast<int>(chk.actions.size());
    }
    // Pointers are taken only after the last name is stored: growth of the container could move
    // strings that hold short text inside themselves and leave earlier pointers dangling.
    for (std::string& name : w.checklistNames) w.checklistNamePtrs.push_back(name.data());
    *names = w.checklistNamePtrs.data();
    *count = n;
    *revision_compare = w.revisionCompareSteps.count(stpid) > 0;
    return 0;
}

// A checklist without a recorded mode gets 0 and success, so a caller can't tell a stored 0 from
// no entry.
int tav__act_get_rout_mode(int chkid, int* rout_mode) {
    HOST_ENTER(chkid);
    if (!rout_mode || !isChecklist(chkid)) return failWith(kHostBadArgument);
    auto it = windows().routModes.find(chkid);
    *rout_mode = it != windows().routModes.end() ? it->second : 0;
    return 0;
}

// Either source is enough: a supplier set on the checklist itself, or its id in temporarySupplier.
int tav__act_is_temporary_dfm2_chk(int chkid, bool* temporary) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    if (!temporary || !chk) return failWith(kHostBadArgument);
    *temporary = !chk->supplier.isEmpty() || windows().temporarySupplier.count(chkid) > 0;
    return 0;
}

// Looks only in temporaryForEditor, so the answer is independent of the supplier test in
// tav__act_is_temporary_dfm2_chk.
int tav__act_is_temporary_for_kos(int chkid, bool* temporary) {
    HOST_ENTER(chkid);
    if (!temporary || !isChecklist(chkid)) return failWith(kHostBadArgument);
    *temporary = windows().temporaryForEditor.count(chkid) > 0;
    return 0;
}

int tav__data_temporary_get(int chkid, bool* mark) {
    HOST_ENTER(chkid);
    if (!mark || !isChecklist(chkid)) return failWith(kHostBadArgument);
    *mark = windows().temporaryMarks.count(chkid) > 0;
    return 0;
}

// Like the rout mode, a missing entry reads as type 0 and is no error.
int tav__act_get_type(int chkid, int* type) {
    HOST_ENTER(chkid);
    if (!type || !isChecklist(chkid)) return failWith(kHostBadArgument);
    auto it = windows().checklistTypes.find(chkid);
    *type = it != windows().checklistTypes.end() ? it->second : 0;
    return 0;
}

// A nonzero undo asks for the first flag of the editor's pair, 0 for the second. An unknown
// kos_num isn't an error: exists becomes false and the call returns 0.
int tav__data_undo_redo_exist(int kos_num, int undo, bool* exists) {
    HOST_ENTER(kos_num, undo);
    if (!exists) return failWith(kHostBadArgument);
    auto it = windows().undoRedo.find(kos_num);
    *exists = it != windows().undoRedo.end() && (undo ? it->second.first : it->second.second);
    return 0;
}

// What parent means depends on type: a step id for 25 (BOMs) and for layers, a job id for steps.
// The values a, b and c have no influence on the list.
int tav__data_list(int parent, int type, int a, int b, int c, char*** names, int* count) {
    HOST_ENTER(parent, type, a, b, c);
    // A null names or count skips this branch and the layer branch, and then fails in the final
    // check, which tests both again.
    if (type == 25 && names && count) {
        const Step* step = world().step(parent);
        if (!step) return failWith(kHostBadArgument);
        std::vector<QByteArray> texts;
        for (const QString& bom : step->boms) texts.push_back(bom.toLocal8Bit());
        *names = hostList(texts);
        *count = static_cast<int>(texts.size());
        return 0;
    }
    if (type == TAV_ENT_TYPE_LYR && names && count) {
        const Step* step = world().step(parent);
        if (!step) return failWith(kHostBadArgument);
        std::vector<QByteArray> texts;
        for (const Layer& layer : step->layers) texts.push_back(layer.name.toLocal8Bit());
        *names = hostList(texts);
        *count = static_cast<int>(texts.size());
        return 0;
    }
    // The job look-up happens for whatever type reaches this point; its result counts only when
    // type is TAV_ENT_TYPE_STP, since other types fail below.
    const Job* job = world().job(parent);
    if (!names || !count || !job || type != TAV_ENT_TYPE_STP) return failWith(kHostBadArgument);
    std::vector<QByteArray> texts;
    for (const auto& step : job->steps) texts.push_back(step->name.toLocal8Bit());
    *names = hostList(texts);
    *count = static_cast<int>(texts.size());
    return 0;
}

// Validity is kept as a list of exceptions: an id of the right entity type is valid unless it is
// in invalidReferenceData.
int tav__rlm_is_valid(int rlmid, bool* valid) {
    HOST_ENTER(rlmid);
    if (!valid || !TAV_ENT_IS(rlmid, TAV_ENT_TYPE_ILC_RLM)) return failWith(kHostBadArgument);
    *valid = windows().invalidReferenceData.count(rlmid) == 0;
    return 0;
}

// Only records the id in changedEntities; the entity itself isn't touched.
int tav__data_change_update(int id) {
    HOST_ENTER(id);
    if (!TAV_ENT_VALID(id)) return failWith(kHostBadArgument);
    windows().changedEntities.insert(id);
    return 0;
}

int tav__data_get_process_directions(int stpid, int* directions) {
    HOST_ENTER(stpid);
    const Step* step = world().step(stpid);
    if (!directions || !step) return failWith(kHostBadArgument);
    *directions = step->processDirections;
    return 0;
}

int tav__data_set_process_directions(int stpid, int directions) {
    HOST_ENTER(stpid, directions);
    Step* step = world().step(stpid);
    // Accepts 0 to 15, the values that fit in four bits; 16 or -1 fails and the step keeps its old
    // value.
    if (!step || directions < 0 || directions > 15) return failWith(kHostBadArgument);
    step->processDirections = directions;
    return 0;
}

// Only notes the step id and file name in compareDataReads; the file isn't opened here. The
// comparison itself is done by compareNetlists.
int tav__net_read_compare_data(int stpid, const char* file) {
    HOST_ENTER(stpid, file);
    if (!file) return failWith(kHostBadArgument);
    windows().compareDataReads.emplace_back(stpid, file);
    return 0;
}

int tav__lst_lyr_get_type(int lyrid, int* type) {
    HOST_ENTER(lyrid);
    // The entity type must be checked before the cast below, because data carries no type of its
    // own and is read as a Layer.
    if (!type || !TAV_ENT_IS(lyrid, TAV_ENT_TYPE_LYR)) return failWith(kHostBadArgument);
    *type = layerType(static_cast<const Layer*>(world().entities[static_cast<size_t>(lyrid)].data)->type);
    return 0;
}
