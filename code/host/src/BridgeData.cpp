/*
 * Finds steps and checklists in the shared world, edits a step's list of checklists, and stores
 * checklists as folders. A checklist id indexes the entity table, whose data pointers lead
 * straight into step.checklists, so code that shifts that list must call relinkChecklists
 * afterwards. Running a checklist computes nothing here: it copies results already held by the
 * step into the actions of the same name.
 */
#include "BridgeData.h"

#include "gen.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstring>

namespace host {

Step* stepOf(int stpid) { return world().step(stpid); }

// The type test has to come before the cast, which checks nothing itself. An id that is no
// checklist gives null.
Checklist* checklistOf(int chkid) {
    if (!TAV_ENT_IS(chkid, TAV_ENT_TYPE_CHK)) return nullptr;
    return static_cast<Checklist*>(tav_table[chkid].data);
}

// Going through checklistOf first keeps a bad id from being used as an index for the parent.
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

// Adding can move the checklists already in the list, so their entries are relinked before the new
// one is registered. The returned reference can go stale at the next add or removal; the id does
// not.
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

// The step is looked up first because its id is read from the entry that is cleared below.
void removeChecklist(int chkid) {
    Step* step = stepOfChecklist(chkid);
    if (!step) return;
    auto& list = step->checklists;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != chkid) continue;
        list.erase(it);
        break;
    }
    // The slot is emptied, not taken out: ids are positions in the table, so the others must not
    // shift.
    world().entities[chkid] = {TAV_ENT_TYPE_NONE, -1, nullptr};
    relinkChecklists(*step);
}

// One slot more than the texts is allocated and left unwritten, so two texts give three pointers,
// the last being the zero from the allocation that ends the list. The array and the strings are
// separate allocations.
char** hostList(const QStringList& texts) {
    char** list = static_cast<char**>(gen__mem_calloc(static_cast<size_t>(texts.size()) + 1, sizeof(char*)));
    for (int i = 0; i < texts.size(); ++i) list[i] = gen__str_dup_fn(texts[i].toLocal8Bit().constData());
    return list;
}

int copyOut(const QByteArray& text, char* buffer, int size) {
    if (!buffer || size <= 0) return failWith(kHostBadArgument);
    if (gen__str_ncpy(buffer, text.constData(), static_cast<size_t>(size)) != 0) return failWith(kHostNoRoom);
    return 0;
}

namespace {

QJsonObject actionToJson(const Action& a) {
    QJsonObject params;
    // Keyed by name, so of two parameters with the same name the later one is stored.
    for (const auto& p : a.params) params.insert(p.first, p.second);
    return {{"name", a.name},
            {"title", a.title},
            {"erfModel", a.erfModel},
            {"erfModels", QJsonArray::fromStringList(a.erfModels)},
            {"params", params}};
}

Action actionFromJson(const QJsonObject& o) {
    Action a;
    a.name = o.value("name").toString();
    a.title = o.value("title").toString(a.name);
    a.erfModel = o.value("erfModel").toString();
    for (const QJsonValue& m : o.value("erfModels").toArray()) a.erfModels << m.toString();
    // An entry that names a single model but no list gets a list of that one model.
    if (a.erfModels.isEmpty() && !a.erfModel.isEmpty()) a.erfModels << a.erfModel;
    const QJsonObject params = o.value("params").toObject();
    for (auto it = params.begin(); it != params.end(); ++it) a.params.emplace_back(it.key(), it.value().toString());
    return a;
}

// QSaveFile writes aside and replaces the target on commit, which also fails after a failed write,
// so the result of write needs no test of its own.
bool writeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data);
    return file.commit();
}

}  // namespace

// Action folders count from 1: the action at index 0 goes to actions/1/def. checklist.json is
// written last and is what readChecklistFolder loads.
int writeChecklistFolder(const Checklist& checklist, const QString& folder) {
    QJsonArray actions;
    for (const Action& a : checklist.actions) actions.append(actionToJson(a));
    const QJsonObject root{{"name", checklist.name}, {"title", checklist.title}, {"actions", actions}};
    if (!QDir().mkpath(folder)) return failWith(kHostFileError);
    for (size_t i = 0; i < checklist.actions.size(); ++i) {
        const QString def = QString("%1/actions/%2/def").arg(folder).arg(i + 1);
        if (!QDir().mkpath(def) || !writeFile(def + "/hdr_p", checklist.actions[i].name.toUtf8() + "\n"))
            return failWith(kHostFileError);
    }
    if (!writeFile(folder + "/checklist.json", QJsonDocument(root).toJson())) return failWith(kHostFileError);
    return 0;
}

// The checklist is changed only after the file has parsed as an object, so a failure leaves it as
// it was. Its name is kept; the stored one is not read.
int readChecklistFolder(const QString& folder, Checklist* checklist) {
    QFile file(folder + "/checklist.json");
    if (!file.exists()) return 0;  // a folder without definitions is an empty checklist
    if (!file.open(QIODevice::ReadOnly)) return failWith(kHostFileError);
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return failWith(kHostFileError);
    const QJsonObject root = doc.object();
    checklist->title = root.value("title").toString(checklist->name);
    checklist->actions.clear();
    for (const QJsonValue& a : root.value("actions").toArray())
        checklist->actions.push_back(actionFromJson(a.toObject()));
    return 0;
}

QString storedFolderOf(int chkid) {
    Checklist* chk = checklistOf(chkid);
    Step* step = stepOfChecklist(chkid);
    Job* job = step ? world().job(step->jobId) : nullptr;
    if (!chk || !job || job->folder.isEmpty()) return {};
    return QString("%1/%2/%3").arg(job->folder, step->name, chk->name);
}

// An action of 0 or less runs them all, and 2 picks index 1. Status 3 with no categories stands
// unless a stored result has the action's name; with several such results the last one wins.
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
