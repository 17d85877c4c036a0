// Job folder format: "<folder>/job.json", one job with its steps, layers, nets, components and
// checklists; a checklist's measurements are arrays [value, severity, x, y, layer, tags]. A layer's
// "pads" are [x, y, width, height, round] (drills too), its "tracks" [x1, y1, x2, y2, width], in
// millimetres; a net's "features" are [layer name, feature number] on its layers. A measurement's
// seventh entry, when present, is its net result {"kind", "cad": [net], "current": [net], "text"}.
#include "world/JobLoader.h"

#include "world/HostWorld.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <vector>

namespace host {

namespace {

// A missing or malformed point reads as (0,0) and raises no error, since absent entries convert to
// 0.
QPointF readPoint(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

QPolygonF readPolygon(const QJsonValue& v) {
    QPolygonF polygon;
    for (const QJsonValue p : v.toArray()) polygon << readPoint(p);
    return polygon;
}

// Finite numbers of an array entry; false when one is missing or not a number.
bool readNumbers(const QJsonArray& a, int count, double* out) {
    if (a.size() < count) return false;
    for (int i = 0; i < count; ++i) {
        if (!a.at(i).isDouble() || !std::isfinite(a.at(i).toDouble())) return false;
        out[i] = a.at(i).toDouble();
    }
    return true;
}

// Missing texts take defaults, but one bad pad or track fails the whole load. The layer is then
// half filled and the caller discards it.
bool readLayer(const QJsonObject& o, Layer* layer, QString* error) {
    layer->name = o.value("name").toString();
    layer->type = o.value("type").toString("signal");
    layer->context = o.value("context").toString("board");
    layer->side = o.value("side").toString("none");
    for (const QJsonValue f : o.value("features").toArray()) layer->features << readPolygon(f);
    for (const QJsonValue v : o.value("pads").toArray()) {
        const QJsonArray a = v.toArray();
        double n[4];
        // readNumbers must come first: `n` is uninitialized until it succeeds, and the short
        // circuit keeps the size tests from reading it.
        if (!readNumbers(a, 4, n) || n[2] <= 0 || n[3] <= 0) {
            *error = QString("bad pad in layer %1").arg(layer->name);
            return false;
        }
        // The fifth entry is optional, and anything but a boolean counts as round: [1, 2, 0.5,
        // 0.5] is a round pad, and the same with false added is a square one.
        layer->pads.push_back({QPointF(n[0], n[1]), QSizeF(n[2], n[3]), a.size() > 4 ? a.at(4).toBool(true) : true});
    }
    for (const QJsonValue v : o.value("tracks").toArray()) {
        double n[5];
        // Only the width has to be positive; a track whose ends coincide is accepted.
        if (!readNumbers(v.toArray(), 5, n) || n[4] <= 0) {
            *error = QString("bad track in layer %1").arg(layer->name);
            return false;
        }
        layer->tracks.push_back({QPointF(n[0], n[1]), QPointF(n[2], n[3]), n[4]});
    }
    return true;
}

// The first four entries are required, the layer and the tags are optional. [0.12, 1, 10, 20] is a
// yellow measurement at (10,20) with no layer and no tags.
bool readMeasurement(const QJsonValue& v, int layerCount, Measurement* m) {
    const QJsonArray a = v.toArray();
    if (a.size() < 4) return false;
    m->value = a.at(0).toDouble();
    m->severity = a.at(1).toInt(2);
    m->location = QPointF(a.at(2).toDouble(), a.at(3).toDouble());
    m->layer = a.size() > 4 ? a.at(4).toInt(-1) : -1;
    m->tags = a.size() > 5 ? static_cast<unsigned>(a.at(5).toInt()) : 0u;
    // The layer is an index into the step's layers, so with 3 layers -1 to 2 pass and 3 is
    // refused. A severity outside 0 to 3 is refused too.
    return m->severity >= 0 && m->severity <= 3 && m->layer >= -1 && m->layer < layerCount;
}

// Serves both the checklists and the stored run results of a step. layerCount must be the final
// number of the step's layers, because the measurements are checked against it.
bool readAction(const QJsonObject& o, int layerCount, Action* action, QString* error) {
    action->name = o.value("name").toString();
    action->title = o.value("title").toString(action->name);
    action->erfModel = o.value("erfModel").toString();
    action->runStatus = o.value("runStatus").toInt(3);
    action->duration = o.value("duration").toDouble();
    for (const QJsonValue m : o.value("erfModels").toArray()) action->erfModels << m.toString();
    if (action->erfModels.isEmpty() && !action->erfModel.isEmpty()) action->erfModels << action->erfModel;
    const QJsonObject params = o.value("params").toObject();
    // Parameters are kept as text. Going through a variant also converts numbers and booleans,
    // such as 0.5 to "0.5", where toString() on the JSON value would give an empty string.
    for (auto it = params.begin(); it != params.end(); ++it)
        action->params.emplace_back(it.key(), it.value().toVariant().toString());
    for (const QJsonValue c : o.value("categories").toArray()) {
        const QJsonObject co = c.toObject();
        Category category;
        category.name = co.value("name").toString();
        category.title = co.value("title").toString(category.name);
        const QJsonArray meas = co.value("meas").toArray();
        category.measurements.reserve(static_cast<size_t>(meas.size()));
        for (const QJsonValue m : meas) {
            Measurement measurement;
            if (!readMeasurement(m, layerCount, &measurement)) {
                *error = QString("bad measurement in %1/%2").arg(action->name, category.name);
                return false;
            }
            const QJsonArray a = m.toArray();
            if (a.size() > 6 && a.at(6).isObject()) {
                const QJsonObject no = a.at(6).toObject();
                NetResult net;
                // Without a kind the result is 2, neither a short (0) nor a broken net (1).
                net.kind = no.value("kind").toInt(2);
                // An entry that is not a whole number becomes -1 and keeps its place in the list.
                for (const QJsonValue id : no.value("cad").toArray()) net.cadNets.push_back(id.toInt(-1));
                for (const QJsonValue id : no.value("current").toArray()) net.currentNets.push_back(id.toInt(-1));
                net.text = no.value("text").toString().toUtf8();
                // The key is the position the measurement is about to take, so this has to run
                // before the push_back below: the first measurement gets 0.
                category.netResults.emplace(static_cast<int>(category.measurements.size()), std::move(net));
            }
            category.measurements.push_back(measurement);
        }
        action->categories.push_back(std::move(category));
    }
    return true;
}

// The step's BOMs ("boms": [{"name", "lines": [[refdes, part number, populated], ...]}]) and its
// parts library ("partsLibrary": {part number: package}).
void readAssemblyMergeData(const QJsonObject& so, Step* step) {
    AssemblyMergeState& merge = step->assemblyMerge;
    for (const QJsonValue b : so.value("boms").toArray()) {
        const QJsonObject bo = b.toObject();
        Bom bom;
        bom.name = bo.value("name").toString();
        // A BOM without a name is left out of both lists, so step->boms and merge.boms keep the
        // same order and length.
        if (bom.name.isEmpty()) continue;
        for (const QJsonValue l : bo.value("lines").toArray()) {
            const QJsonArray a = l.toArray();
            // Short lines are filled up: ["R1"] gives an empty part number and counts as
            // populated.
            bom.lines.push_back({a.at(0).toString(), a.at(1).toString(), a.at(2).toBool(true)});
        }
        step->boms << bom.name;
        merge.boms.push_back(std::move(bom));
    }
    const QJsonObject library = so.value("partsLibrary").toObject();
    for (auto it = library.begin(); it != library.end(); ++it) merge.library[it.key()] = it.value().toString();
}

// Applies the tag lines "<checklist>\t<action>\t<category>\t<measurement>\t<tags>" of a saved
// step; a missing file changes nothing, a line that names no measurement is skipped.
void readMeasurementTags(const QString& path, Step* step) {
    QFile file(path);
    // The size of a missing file is 0, so it passes the first test and ends at open(); the tags
    // read from "job.json" then stay as they are.
    if (file.size() > kMaxTagsFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    // Once the file is open it replaces the tags from "job.json" completely. A measurement without
    // a line ends up with none, and an empty file clears them all.
    for (auto& chk : step->checklists)
        for (auto& a : chk.actions)
            for (auto& c : a.categories)
                for (auto& m : c.measurements) m.tags = 0;
    while (!file.atEnd()) {
        // Indexes count from 0: the fields "drc", 0, 1, 4, 3 put tags 3 (viewed and to be fixed)
        // on the fifth measurement of the second category of the first action in checklist "drc".
        const QList<QByteArray> f = file.readLine().trimmed().split('\t');
        if (f.size() != 5) continue;
        const QString name = QString::fromUtf8(f[0]);
        bool ok[4] = {false, false, false, false};
        const int action = f[1].toInt(&ok[0]), category = f[2].toInt(&ok[1]), meas = f[3].toInt(&ok[2]);
        const unsigned tags = f[4].toUInt(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || action < 0 || category < 0 || meas < 0) continue;
        // The loop does not stop at the first match, so checklists that share a name all take the
        // tags.
        for (auto& chk : step->checklists) {
            if (chk.name != name || static_cast<size_t>(action) >= chk.actions.size()) continue;
            auto& categories = chk.actions[static_cast<size_t>(action)].categories;
            if (static_cast<size_t>(category) >= categories.size()) continue;
            auto& measurements = categories[static_cast<size_t>(category)].measurements;
            // The mask keeps the four MeasTag bits: a stored 19 becomes 3. An index past the end
            // is skipped, as when the checklist has fewer measurements than at the time of saving.
            if (static_cast<size_t>(meas) < measurements.size())
                measurements[static_cast<size_t>(meas)].tags = tags & 15u;
        }
    }
}

// The toolkit's JSON reader never frees an array or object whose key comes again later in the same
// object, so a file that repeats a key is refused before it is read. Only strings and brackets
// matter here: the reader checks everything else.
bool findRepeatedKey(const QByteArray& json, QString* key) {
    // One entry per bracket still open, innermost last. Arrays are pushed as well so that closing
    // brackets pair up. Keys are kept per object: {"a": {"a": 1}} is no repetition.
    struct Open {
        bool object;
        QSet<QByteArray> keys;
    };
    std::vector<Open> open;
    const int size = json.size();
    for (int i = 0; i < size; ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            open.push_back({c == '{', {}});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == '"') {
            int end = i + 1;
            bool escaped = false;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. If that runs past the end of the data, the test below catches it.
            for (; end < size && json[end] != '"'; ++end) {
                if (json[end] != '\\') continue;
                escaped = true;
                ++end;
            }
            if (end >= size) return false;  // unterminated: the reader refuses it
            int next = end + 1;
            // Only a following colon tells a key from a string value, and JSON allows these four
            // white-space characters before it.
            while (next < size && (json[next] == ' ' || json[next] == '\t' || json[next] == '\n' || json[next] == '\r'))
                ++next;
            if (next < size && json[next] == ':' && !open.empty() && open.back().object) {
                // Escapes spell one key in several ways: compare what they stand for.
                const QByteArray raw = json.mid(i, end - i + 1);
                const QByteArray name = escaped
                                            ? QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString().toUtf8()
                                            : raw.mid(1, raw.size() - 2);
                if (open.back().keys.contains(name)) {
                    *key = QString::fromUtf8(name);
                    return true;
                }
                open.back().keys.insert(name);
            }
            // Continues after the closing quote, so brackets and quotes inside a string are never
            // counted as structure.
            i = end;
        }
    }
    return false;
}

}  // namespace

// Returns the entity id of the new job, or -1 with a reason. The job is built completely off to
// the side, its saved tags are applied, and only then does it get entities and join the world. A
// failure on the way therefore just drops the unfinished job and leaves the loaded ones alone.
int loadJob(const QString& folder, QString* error) {
    QString ignored;
    // Gives the error texts below and the helpers, which write through the pointer without a test,
    // a valid target when the caller wants no reason.
    if (!error) error = &ignored;
    QFile file(folder + "/job.json");
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("cannot open %1").arg(file.fileName());
        return -1;
    }
    const QByteArray json = file.readAll();
    QString repeated;
    if (findRepeatedKey(json, &repeated)) {
        *error = QString("%1: the key \"%2\" appears twice in one object").arg(file.fileName(), repeated);
        return -1;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = QString("%1: %2").arg(file.fileName(), parseError.errorString());
        return -1;
    }
    const QJsonObject root = doc.object();

    World& w = world();
    auto job = std::make_unique<Job>();
    job->name = root.value("name").toString();
    job->folder = folder;
    job->library = root.value("library").toBool();
    job->customer = root.value("customer").toString();
    if (job->name.isEmpty()) {
        *error = "the job has no name";
        return -1;
    }
    // Names have to be unique because jobByName returns the first match. The new job is not in the
    // list yet, so it cannot find itself.
    if (w.jobByName(job->name)) {
        *error = QString("job %1 is loaded already").arg(job->name);
        return -1;
    }

    for (const QJsonValue sv : root.value("steps").toArray()) {
        const QJsonObject so = sv.toObject();
        // The step lives on the heap, so its address survives the move into job->steps; its entity
        // row will point at it.
        auto step = std::make_unique<Step>();
        step->name = so.value("name").toString();
        step->profile = readPolygon(so.value("profile"));
        step->processDirections = so.value("processDirections").toInt();
        for (const QJsonValue l : so.value("layers").toArray()) {
            Layer layer;
            // Returning here frees the job and the current step through their owners, so no
            // cleanup is needed.
            if (!readLayer(l.toObject(), &layer, error)) return -1;
            step->layers.push_back(std::move(layer));
        }
        for (const QJsonValue n : so.value("nets").toArray()) {
            const QJsonObject no = n.toObject();
            Net net;
            net.name = no.value("name").toString();
            for (const QJsonValue l : no.value("layers").toArray()) net.layers << l.toString();
            for (const QJsonValue p : no.value("points").toArray()) net.points << readPoint(p);
            for (const QJsonValue f : no.value("features").toArray()) {
                const QJsonArray a = f.toArray();
                // An index past the end reads as undefined and gives -1, so this may come before
                // the size test. Number 0 is valid: it is the first feature of the layer.
                const int number = a.at(1).toInt(-1);
                if (a.size() < 2 || !a.at(0).isString() || number < 0) {
                    *error = QString("bad feature of net %1").arg(net.name);
                    return -1;
                }
                net.features.push_back({a.at(0).toString(), number});
            }
            step->nets.push_back(net);
        }
        for (const QJsonValue c : so.value("components").toArray()) {
            const QJsonObject co = c.toObject();
            Component comp;
            comp.refdes = co.value("refdes").toString();
            comp.package = co.value("package").toString();
            comp.partNumber = co.value("partNumber").toString();
            comp.type = co.value("type").toString();
            comp.position = readPoint(co.value("position"));
            comp.rotation = co.value("rotation").toDouble();
            comp.side = co.value("side").toString("top");
            step->components.push_back(comp);
        }
        readAssemblyMergeData(so, step.get());
        // Taken after the layers are complete, since the measurements of both the checklists and
        // the run results refer to them by index.
        const int layerCount = static_cast<int>(step->layers.size());
        for (const QJsonValue c : so.value("checklists").toArray()) {
            const QJsonObject co = c.toObject();
            Checklist checklist;
            checklist.name = co.value("name").toString();
            checklist.title = co.value("title").toString(checklist.name);
            checklist.runMenu = co.value("runMenu").toBool();
            // Without the key a checklist counts as having current results, while it is not listed
            // in the Run menu unless the file says so.
            checklist.run = co.value("run").toBool(true);
            for (const QJsonValue a : co.value("actions").toArray()) {
                Action action;
                if (!readAction(a.toObject(), layerCount, &action, error)) return -1;
                checklist.actions.push_back(std::move(action));
            }
            step->checklists.push_back(std::move(checklist));
        }
        for (const QJsonValue f : so.value("designFlags").toArray()) step->designFlags << f.toString();
        // Results the job folder holds for checklists that a run makes current.
        const QJsonObject runResults = so.value("runResults").toObject();
        for (auto it = runResults.begin(); it != runResults.end(); ++it) {
            // The lookup creates the entry, so a checklist with an empty array is still recorded
            // as having stored results, with no actions.
            std::vector<Action>& actions = step->runResults[it.key()];
            for (const QJsonValue a : it.value().toArray()) {
                Action action;
                if (!readAction(a.toObject(), layerCount, &action, error)) return -1;
                actions.push_back(std::move(action));
            }
        }
        job->steps.push_back(std::move(step));
    }

    // The tags a saved job keeps beside its report entities.
    for (auto& step : job->steps)
        readMeasurementTags(QStringLiteral("%1/%2/%3").arg(folder, step->name, kMeasurementTagsFile), step.get());

    // Entities are created only once the whole file has been read.
    Job* j = job.get();
    // Parents come first because a child's row needs its parent's id. In an empty world, a job
    // with one step, two layers and one checklist gets job 1, step 2, layers 3 and 4, checklist 5.
    j->id = w.addEntity(TAV_ENT_TYPE_JOB, -1, j);
    for (auto& step : j->steps) {
        step->jobId = j->id;
        step->id = w.addEntity(TAV_ENT_TYPE_STP, j->id, step.get());
        // The rows point into the step's vectors. Adding or removing layers or checklists later
        // can move the others and leave their rows pointing at the old place.
        for (Layer& layer : step->layers) layer.id = w.addEntity(TAV_ENT_TYPE_LYR, step->id, &layer);
        for (Checklist& chk : step->checklists) chk.id = w.addEntity(TAV_ENT_TYPE_CHK, step->id, &chk);
    }
    // With several libraries loaded, the last one counts.
    if (j->library) w.libraryJobId = j->id;
    // Only the owning pointer moves, not the Job, so `j` and the pointer in its entity row stay
    // valid.
    w.jobs.push_back(std::move(job));
    return j->id;
}

}  // namespace host
