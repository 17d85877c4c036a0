// Product-model library: report-entity file callbacks.
#include "ruv.h"

#include "host_call.h"
#include "world/BridgeWorld.h"
#include "world/JobLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

// Ties report entities, each a record belonging to a step, to files in the job folder by way of
// callbacks kept in the shared world. ruv__vennor_read finds or makes an entity and lets the
// callbacks fill it; saveReportEntity writes one back and then puts the step's measurement tags
// beside it. The two savers that take a job go on after a failure and return the first non-zero
// status. A callback that is not set is skipped, so it must be registered before the reads and
// saves that need it.
int ruv__vennor_set_jvp_read_cb(ruv_jvp_read_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    host::world().callbacks.jvpRead = cb;
    return 0;
}

int ruv__vennor_set_jvp_write_cb(ruv_jvp_write_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    host::world().callbacks.jvpWrite = cb;
    return 0;
}

namespace host {

// An empty result means there is no place on disk: the id or its record is unknown, the step or
// job is gone, or the job has no folder.
QString reportEntityPath(int id) {
    const auto found = world().reportEntities.find(id);
    if (found == world().reportEntities.end() || !found->second.record) return QString();
    const Step* step = world().step(found->second.record->stpid);
    const Job* job = step ? world().job(step->jobId) : nullptr;
    if (!job || job->folder.isEmpty()) return QString();
    // The arg call with three strings replaces all markers in one pass, so a "%2" inside a folder
    // name is not taken for a marker.
    return QStringLiteral("%1/%2/%3").arg(job->folder, step->name, found->second.name);
}

namespace {

// The tags of a step's measurements, one line per tagged measurement, written atomically.
int saveMeasurementTags(const Step& step, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failure leaves
    // the earlier tags file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return kHostFileError;
    for (const Checklist& chk : step.checklists)
        for (size_t a = 0; a < chk.actions.size(); ++a)
            for (size_t c = 0; c < chk.actions[a].categories.size(); ++c) {
                const auto& measurements = chk.actions[a].categories[c].measurements;
                // The positions count from 0. Tags 2 on the fourth measurement of the first
                // action's first category in "drc" give the fields drc, 0, 0, 3, 2. Without any
                // tags the file is written empty, which clears older tags.
                for (size_t m = 0; m < measurements.size(); ++m)
                    if (measurements[m].tags)
                        file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                                       .arg(chk.name)
                                       .arg(a)
                                       .arg(c)
                                       .arg(m)
                                       .arg(measurements[m].tags)
                                       .toUtf8());
            }
    return file.commit() ? 0 : kHostFileError;
}

int saveStepTags(Step& step, const QString& folder) {
    if (!QDir().mkpath(folder)) return kHostFileError;
    const int status = saveMeasurementTags(step, QDir(folder).filePath(kMeasurementTagsFile));
    // The mark goes only after a committed file, so a failed save is tried again by
    // saveChangedMeasurementTags.
    if (status == 0) step.tagsChanged = false;
    return status;
}

}  // namespace

int saveReportEntity(int id, const QString& path) {
    World& w = world();
    Step* step = w.step(w.entities[static_cast<size_t>(id)].parent);
    if (!step || path.isEmpty()) return kHostNotFound;
    // Each stage runs only while status is 0: a record that fails validation reaches neither the
    // folder nor the write callback.
    int status = w.callbacks.jvpValidate ? w.callbacks.jvpValidate(id) : 0;
    if (status == 0 && !QDir().mkpath(QFileInfo(path).absolutePath())) status = kHostFileError;
    if (status == 0 && w.callbacks.jvpWrite) status = w.callbacks.jvpWrite(id, path.toLocal8Bit().constData());
    // The tags go with the findings, so that the next session finds them in step.
    if (status == 0) status = saveStepTags(*step, QFileInfo(path).absolutePath());
    return status;
}

int saveChangedMeasurementTags(int jobid) {
    Job* job = world().job(jobid);
    if (!job) return 0;  // nothing of it to save, as for its reports
    int first = 0;
    for (const auto& step : job->steps) {
        if (!step->tagsChanged) continue;
        // A job made in memory has no folder to keep them in.
        const int status =
            job->folder.isEmpty() ? kHostNotFound : saveStepTags(*step, QDir(job->folder).filePath(step->name));
        // Statuses 0, 5, 7 return 5, and the steps after the failure are still saved.
        if (status != 0 && first == 0) first = status;
    }
    return first;
}

int saveReportEntities(int jobid) {
    World& w = world();
    int first = 0;
    for (const auto& [id, entity] : w.reportEntities) {
        const Step* step = entity.record ? w.step(entity.record->stpid) : nullptr;
        if (!step || step->jobId != jobid || !entity.record->report) continue;
        const QString path = reportEntityPath(id);
        if (path.isEmpty()) continue;
        const int status = saveReportEntity(id, path);
        if (status != 0 && first == 0) first = status;
    }
    return first;
}

}  // namespace host

int ruv__vennor_read(int stpid, int type, const char* name, int flags, bool quiet, int* id) {
    HOST_ENTER(stpid, type, name, flags, quiet);
    using namespace host;
    World& w = world();
    // The result is set to -1 before the other checks, so a failed read never leaves an old id
    // with the caller.
    if (!id) return failWith(kHostBadArgument);
    *id = -1;
    if (type != TAV_ENT_TYPE_JVP || !name || !name[0] || !w.step(stpid)) return failWith(kHostBadArgument);
    const QString wanted = QString::fromLocal8Bit(name);
    int entity = -1;
    for (const auto& [existing, report] : w.reportEntities)
        if (report.record && report.record->stpid == stpid && report.name == wanted) entity = existing;
    if (entity == -1) {
        // The record lives on the heap, so the pointer given to addEntity stays valid when the
        // entry is moved into the map.
        ReportEntity made{wanted, std::make_unique<TavJvpData>(TavJvpData{nullptr, stpid})};
        entity = w.addEntity(TAV_ENT_TYPE_JVP, stpid, made.record.get());
        w.reportEntities.emplace(entity, std::move(made));
    }
    TavJvpData* record = w.reportEntities[entity].record.get();
    // A report is created once and reused by later reads. If creation fails the entity stays, and
    // the next read finds it and tries again.
    if (!record->report && w.callbacks.jvpCreate)
        if (const int status = w.callbacks.jvpCreate(stpid, name, &record->report)) return failWith(status);
    if (w.callbacks.jvpRead)
        if (const int status = w.callbacks.jvpRead(entity, reportEntityPath(entity).toLocal8Bit().constData(), stpid))
            return failWith(status);
    *id = entity;
    return 0;
}
