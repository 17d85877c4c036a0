#include "world/BridgeData.h"

namespace host {

Step* stepOf(int stpid) { return world().step(stpid); }

Checklist* checklistOf(int chkid) {
    if (!TAV_ENT_IS(chkid, TAV_ENT_TYPE_CHK)) return nullptr;
    return static_cast<Checklist*>(tav_table[chkid].data);
}

Step* stepOfChecklist(int chkid) {
    if (!checklistOf(chkid)) return nullptr;
    return stepOf(tav_table[chkid].parent);
}

Checklist* checklistByName(Step& step, const QString& name) {
    for (Checklist& c : step.checklists)
        if (c.name == name) return &c;
    return nullptr;
}

void relinkChecklists(Step& step) {
    for (Checklist& c : step.checklists)
        if (c.id > 0 && c.id < static_cast<int>(world().entities.size())) world().entities[c.id].data = &c;
}

Checklist& addChecklist(Step& step, Checklist checklist) {
    step.checklists.push_back(std::move(checklist));
    relinkChecklists(step);
    Checklist& added = step.checklists.back();
    added.id = world().addEntity(TAV_ENT_TYPE_CHK, step.id, &added);
    return added;
}

Checklist blankChecklist(const QString& name) {
    Checklist chk;
    chk.name = name;
    chk.title = name;
    chk.run = false;
    return chk;
}

void removeChecklist(int chkid) {
    Step* step = stepOfChecklist(chkid);
    if (!step) return;
    auto& list = step->checklists;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != chkid) continue;
        list.erase(it);
        break;
    }
    world().entities[chkid] = {TAV_ENT_TYPE_NONE, -1, nullptr};
    relinkChecklists(*step);
}

QString storedFolderOf(int chkid) {
    Checklist* chk = checklistOf(chkid);
    Step* step = stepOfChecklist(chkid);
    Job* job = step ? world().job(step->jobId) : nullptr;
    if (!chk || !job || job->folder.isEmpty()) return {};
    return QString("%1/%2/%3").arg(job->folder, step->name, chk->name);
}

void runChecklist(Step& step, Checklist& checklist, int action) {
    auto stored = step.runResults.find(checklist.name);
    for (size_t i = 0; i < checklist.actions.size(); ++i) {
        if (action > 0 && static_cast<int>(i) + 1 != action) continue;
        Action& a = checklist.actions[i];
        a.categories.clear();
        a.runStatus = 3;
        a.duration = 0;
        if (stored == step.runResults.end()) continue;
        for (const Action& result : stored->second) {
            if (result.name != a.name) continue;
            a.categories = result.categories;
            a.runStatus = result.runStatus;
            a.duration = result.duration;
        }
    }
    checklist.run = true;
    checklist.readFlags |= 3;
}

Step* stepOfEditor(int kos_num) {
    for (const auto& e : world().bridge.stepEditors)
        if (e.second == kos_num) return stepOf(e.first);
    return nullptr;
}

}  // namespace host
