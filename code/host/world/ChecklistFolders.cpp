/*
 * Stores a checklist's definitions as a folder and reads them back. One pair of helpers turns an
 * action into a JSON object and back, so the keys of the two must stay the same. Run status,
 * duration, categories and the imported ERF file are not stored: actions read back have the
 * defaults for them. File errors in both directions end in failWith with the same status.
 */
#include "world/ChecklistFolders.h"

#include "host_call.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace host {

namespace {

QJsonObject actionToJson(const Action& a) {
    // A JSON object has one value per key and sorts its keys: of two parameters with the same name
    // the later one wins, and the order of the list is not kept.
    QJsonObject params;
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
    for (const QJsonValue m : o.value("erfModels").toArray()) a.erfModels << m.toString();
    // A definition with only a current model still gets a list: "erfModel" "A" without "erfModels"
    // gives the one entry "A".
    if (a.erfModels.isEmpty() && !a.erfModel.isEmpty()) a.erfModels << a.erfModel;
    const QJsonObject params = o.value("params").toObject();
    for (auto it = params.begin(); it != params.end(); ++it) a.params.emplace_back(it.key(), it.value().toString());
    return a;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data);
    // A failed write makes commit() return false and leaves the old file in place, so the result
    // of write() needs no test of its own.
    return file.commit();
}

}  // namespace

int writeChecklistFolder(const Checklist& checklist, const QString& folder) {
    QJsonArray actions;
    for (const Action& a : checklist.actions) actions.append(actionToJson(a));
    const QJsonObject root{{"name", checklist.name}, {"title", checklist.title}, {"actions", actions}};
    if (!QDir().mkpath(folder)) return failWith(kHostFileError);
    for (size_t i = 0; i < checklist.actions.size(); ++i) {
        // Folder numbers start at 1: the action at index 0 goes to "actions/1/def".
        const QString def = QString("%1/actions/%2/def").arg(folder).arg(i + 1);
        if (!QDir().mkpath(def) || !writeFile(def + "/hdr_p", checklist.actions[i].name.toUtf8() + "\n"))
            return failWith(kHostFileError);
    }
    if (!writeFile(folder + "/checklist.json", QJsonDocument(root).toJson())) return failWith(kHostFileError);
    return 0;
}

int readChecklistFolder(const QString& folder, Checklist* checklist) {
    QFile file(folder + "/checklist.json");
    if (!file.exists()) return 0;  // a folder without definitions is an empty checklist
    if (!file.open(QIODevice::ReadOnly)) return failWith(kHostFileError);
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return failWith(kHostFileError);
    const QJsonObject root = doc.object();
    // The caller sets the checklist's name beforehand; the stored one is not taken over, and the
    // caller's serves as title when the file has none.
    checklist->title = root.value("title").toString(checklist->name);
    checklist->actions.clear();
    for (const QJsonValue a : root.value("actions").toArray())
        checklist->actions.push_back(actionFromJson(a.toObject()));
    return 0;
}

}  // namespace host
