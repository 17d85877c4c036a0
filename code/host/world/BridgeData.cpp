/*
 * Finds, adds, removes and runs checklists while keeping the entity table in step with them.
 * Checklists live by value in a step's vector and the table holds their addresses, so a change of
 * the vector has to be followed by relinkChecklists. Running a checklist copies stored results
 * into its actions, and the netlist comparison gathers net results from the step's other
 * checklists into one report checklist.
 */
#include "world/BridgeData.h"

#include <algorithm>

namespace host {

Step* stepOf(int stpid) { return world().step(stpid); }

Checklist* checklistOf(int chkid) {
    if (!TAV_ENT_IS(chkid, TAV_ENT_TYPE_CHK)) return nullptr;
    return static_cast<Checklist*>(tav_table[chkid].data);
}

// The checklist test comes first so that parent is read only for an entity that really is a
// checklist.
Step* stepOfChecklist(int chkid) {
    if (!checklistOf(chkid)) return nullptr;
    return stepOf(tav_table[chkid].parent);
}

Checklist* checklistByName(Step& step, const QString& name) {
    for (Checklist& c : step.checklists)
        if (c.name == name) return &c;
    return nullptr;
}

// Growing or erasing moves checklists in memory, which leaves old addresses in the table.
// Checklists whose id isn't a position in the table are skipped.
void relinkChecklists(Step& step) {
    for (Checklist& c : step.checklists)
        if (c.id > 0 && c.id < static_cast<int>(world().entities.size())) world().entities[c.id].data = &c;
}

Checklist& addChecklist(Step& step, Checklist checklist) {
    step.checklists.push_back(std::move(checklist));
    // push_back may have moved the existing checklists, so their entries are renewed before the
    // new one is registered with its final address. The returned reference lasts only until the
    // vector changes again.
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
    // The step must be found before the entity is cleared below, because the way to it leads
    // through that entity.
    Step* step = stepOfChecklist(chkid);
    if (!step) return;
    auto& list = step->checklists;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != chkid) continue;
        list.erase(it);
        break;
    }
    // The slot is emptied but not taken out, so the other entities keep their ids. The checklists
    // behind the erased one have moved up and need relinking.
    world().entities[chkid] = {TAV_ENT_TYPE_NONE, -1, nullptr};
    relinkChecklists(*step);
}

// Empty when the checklist is unknown or its job has no folder. The three parts are filled in with
// one arg call, so a percent sign in a name isn't taken for a placeholder.
QString storedFolderOf(int chkid) {
    Checklist* chk = checklistOf(chkid);
    Step* step = stepOfChecklist(chkid);
    Job* job = step ? world().job(step->jobId) : nullptr;
    if (!chk || !job || job->folder.isEmpty()) return {};
    return QString("%1/%2/%3").arg(job->folder, step->name, chk->name);
}

namespace {

// The results a run of the checklist makes current: those the job holds for a run of it (or of
// the checklist it copies), else, for a copy, what the step's checklist of that name holds now.
const std::vector<Action>* runResultsOf(const Step& step, const Checklist& checklist) {
    // The checklist's own name is tried before the one it was copied from, so results stored for
    // the copy win. A name that isn't set is passed over.
    for (const QString& name : {checklist.name, checklist.copiedFrom}) {
        const auto stored = step.runResults.find(name);
        if (!name.isEmpty() && stored != step.runResults.end()) return &stored->second;
    }
    if (checklist.copiedFrom.isEmpty()) return nullptr;
    // Last resort for a copy: the present actions of its source, leaving out the checklist itself
    // in case it bears the source's name.
    for (const Checklist& source : step.checklists)
        if (source.name == checklist.copiedFrom && &source != &checklist) return &source.actions;
    return nullptr;
}

}  // namespace

void runChecklist(Step& step, Checklist& checklist, int action) {
    // Copied first: the source may be the checklist itself, whose results are replaced below.
    const std::vector<Action>* found = runResultsOf(step, checklist);
    const std::vector<Action> results = found ? *found : std::vector<Action>();
    for (size_t i = 0; i < checklist.actions.size(); ++i) {
        // The action number counts from 1: 2 touches only index 1, while 0 runs them all.
        if (action > 0 && static_cast<int>(i) + 1 != action) continue;
        Action& a = checklist.actions[i];
        a.categories.clear();
        // An action without a stored result still counts as run, with status 3, no categories and
        // duration 0. A result of the same name then overwrites these values, and of several the
        // last one wins.
        a.runStatus = 3;
        a.duration = 0;
        for (const Action& result : results) {
            if (result.name != a.name) continue;
            a.categories = result.categories;
            a.runStatus = result.runStatus;
            a.duration = result.duration;
        }
    }
    checklist.run = true;
    // Sets the two lowest bits and keeps the others, so 4 becomes 7.
    checklist.readFlags |= 3;
}

namespace {

// A report action of the netlist comparison, with its one category.
Action netReportAction(const char* name, const char* title, const char* category, const char* categoryTitle) {
    Action action;
    action.name = QLatin1String(name);
    action.title = QLatin1String(title);
    Category found;
    found.name = QLatin1String(category);
    found.title = QLatin1String(categoryTitle);
    // The action always gets exactly one category, which lets compareNetlists use
    // categories.front() without a check.
    action.categories.push_back(std::move(found));
    return action;
}

// Location plays no part, so the same result found at two places is reported once, at the first.
bool sameNetResult(const NetResult& a, const NetResult& b) {
    return a.kind == b.kind && a.cadNets == b.cadNets && a.currentNets == b.currentNets && a.text == b.text;
}

// Adds a finding to a report category unless the category holds it already.
void addFinding(Category& target, const Measurement& at, const NetResult& result) {
    for (const auto& held : target.netResults)
        if (sameNetResult(held.second, result)) return;
    // Works on a copy, so clearing the tags leaves the source measurement as it was.
    Measurement finding = at;
    finding.tags = 0;
    // The key is the position the measurement is about to take, so this must come before
    // push_back: with two measurements held, the key is 2.
    target.netResults.emplace(static_cast<int>(target.measurements.size()), result);
    target.measurements.push_back(finding);
}

}  // namespace

void compareNetlists(Step& step) {
    const QString netlistName = QStringLiteral("kardo_netlist");
    Action shorts = netReportAction("kardo_short_net_report", "Short Net Report", "shorted_nets", "Shorted Nets");
    Action broken = netReportAction("kardo_broken_net_report", "Broken Net Report", "broken_nets", "Broken Nets");
    // The stand-in holds one netlist: where the current netlist differs from the CAD netlist is
    // what the job's netlist results say.
    for (const Checklist& chk : step.checklists) {
        // Skips the report checklist itself, or the findings of an earlier comparison would be fed
        // back in.
        if (chk.name == netlistName) continue;
        for (const Action& action : chk.actions)
            for (const Category& category : action.categories)
                for (const auto& [position, result] : category.netResults) {
                    // A result whose position has no measurement has no place to show and is left
                    // out.
                    if (position < 0 || position >= static_cast<int>(category.measurements.size())) continue;
                    const Measurement& at = category.measurements[static_cast<size_t>(position)];
                    // Kind 0 is a short and kind 1 a broken net; other kinds aren't reported.
                    if (result.kind == 0) addFinding(shorts.categories.front(), at, result);
                    if (result.kind == 1) addFinding(broken.categories.front(), at, result);
                }
    }
    // Adding a checklist can move the step's vector, so this waits until the loop over it is done.
    Checklist* netlist = checklistByName(step, netlistName);
    if (!netlist) netlist = &addChecklist(step, blankChecklist(netlistName));
    auto& actions = netlist->actions;
    // Old reports go before the new ones come in, so repeated runs don't pile up. The names are
    // compared here because the actions are moved away just below.
    actions.erase(std::remove_if(actions.begin(), actions.end(),
                                 [&](const Action& a) { return a.name == shorts.name || a.name == broken.name; }),
                  actions.end());
    // Both are inserted at the front, broken nets first, so the short-net report ends up ahead of
    // it and the other actions follow.
    actions.insert(actions.begin(), std::move(broken));
    actions.insert(actions.begin(), std::move(shorts));
    netlist->run = true;
    netlist->readFlags |= 3;
}

// stepEditors is keyed by step id, so an editor number is searched among the values and the first
// match decides.
Step* stepOfEditor(int kos_num) {
    for (const auto& e : world().bridge.stepEditors)
        if (e.second == kos_num) return stepOf(e.first);
    return nullptr;
}

}  // namespace host
