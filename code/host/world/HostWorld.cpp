/*
 * Holds the one World of the process together with its entity table, the lookups by id and name,
 * and the test helpers that read or change its journal, log and failures. world() builds the state
 * on first use. resetWorld() refills the same object, so a reference to the World stays valid
 * while pointers to what it held do not.
 */
#include "world/HostWorld.h"

#include "RepTree.h"
#include "testing.h"

#include <algorithm>

TavEntity* tav_table = nullptr;
int num_tav_table = 0;

namespace host {

namespace {

// The table may move in memory when it grows, so this must follow each change of `entities`;
// otherwise tav_table points at freed rows.
void syncEntityTable(World& w) {
    tav_table = w.entities.data();
    num_tav_table = static_cast<int>(w.entities.size());
}

World& freshWorld(World& w) {
    // The host frees the report models its entities own.
    for (auto& entry : w.reportEntities)
        if (entry.second.record) delete entry.second.record->report;
    // Its answer widgets go with the world they describe, and so do the set-up tools that no
    // window took in (a window's dock owns those it shows).
    for (auto& answer : w.windows.answers) delete answer.second.data();
    for (auto* tools : {&w.windows.ruleSetEditors, &w.windows.productSummaries, &w.windows.drillToolManagers})
        for (auto& tool : *tools)
            if (tool.second && !tool.second->parent()) delete tool.second.data();
    // The assignment drops the raw and guarded pointers used above, so the deletions have to come
    // first.
    w = World{};
    w.entities.push_back({TAV_ENT_TYPE_NONE, -1, nullptr});  // id 0 is never valid
    syncEntityTable(w);
    return w;
}

}  // namespace

World& world() {
    static World* w = [] {
        auto* fresh = new World;  // lives until the process ends, like the host's own state
        freshWorld(*fresh);
        return fresh;
    }();
    return *w;
}

void resetWorld() { freshWorld(world()); }

Job* World::job(int id) const {
    for (const auto& j : jobs)
        if (j->id == id) return j.get();
    return nullptr;
}

Step* World::step(int id) const {
    // The type is checked before the cast because `data` is an untyped pointer: the id of a layer
    // gives null, not a misread Step.
    if (id < 1 || id >= static_cast<int>(entities.size()) || entities[id].type != TAV_ENT_TYPE_STP) return nullptr;
    return static_cast<Step*>(entities[id].data);
}

Job* World::jobByName(const QString& name) const {
    for (const auto& j : jobs)
        if (j->name == name) return j.get();
    return nullptr;
}

// The id is the index of the new row, so the first entity after a reset gets 1. Only the pointer
// is stored: the object must keep its address while the id is in use.
int World::addEntity(int type, int parent, void* data) {
    entities.push_back({type, parent, data});
    syncEntityTable(*this);
    return static_cast<int>(entities.size()) - 1;
}

namespace testing {

void failCall(const std::string& name, int nth, int status) { world().failures.push_back({name, nth, status, 0}); }

std::vector<std::string> callNames(const std::string& prefix) {
    std::vector<std::string> names;
    for (const Call& c : world().journal)
        if (c.name.compare(0, prefix.size(), prefix) == 0) names.push_back(c.name);
    return names;
}

int callCount(const std::string& name) {
    const auto& j = world().journal;
    return static_cast<int>(std::count_if(j.begin(), j.end(), [&](const Call& c) { return c.name == name; }));
}

// Searches from the newest call back. An empty answer means either no such call or one recorded
// without arguments.
std::string lastArgs(const std::string& name) {
    const auto& j = world().journal;
    for (auto it = j.rbegin(); it != j.rend(); ++it)
        if (it->name == name) return it->args;
    return {};
}

void clearJournal() { world().journal.clear(); }

std::vector<std::string> logLines(const std::string& level) {
    std::vector<std::string> lines;
    for (const LogLine& l : world().log)
        if (level.empty() || l.level == level) lines.push_back(l.text);
    return lines;
}

void clearLog() { world().log.clear(); }

void setWindowsOff(bool off) { world().windowsOff = off; }

void setJournalOn(bool on) {
    world().journalOn = on;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    if (!on) std::vector<Call>().swap(world().journal);
}

void setTranslation(const std::string& key, const std::string& text) {
    world().translations[key] = text;
    world().nlsCache.erase(key);
}

}  // namespace testing

}  // namespace host

namespace host {

// Each section's count is taken off before the next is tried. With 2 outlines and 3 pads, number 4
// becomes 2, the third pad, and number 5 becomes 0, the first track.
QRectF Layer::featureBounds(int n) const {
    if (n < 0) return {};
    if (n < features.size()) return features[n].boundingRect();
    n -= features.size();
    if (n < pads.size()) {
        const Pad& p = pads[n];
        return QRectF(p.centre - QPointF(p.size.width() / 2, p.size.height() / 2), p.size);
    }
    n -= pads.size();
    if (n < tracks.size()) {
        const Track& t = tracks[n];
        const double half = t.width / 2;
        // A track may run right to left, so the rectangle is normalized before it grows by half
        // the width: (5,0) to (1,0) with width 0.2 spans x 0.9 to 5.1 and y -0.1 to 0.1.
        return QRectF(t.from, t.to).normalized().adjusted(-half, -half, half, half);
    }
    return {};
}

}  // namespace host
