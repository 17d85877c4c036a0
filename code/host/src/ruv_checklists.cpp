// Product-model library: stored checklists (folders of the library job and of design centres).
#include "gen.h"
#include "host_call.h"
#include "ruv.h"
#include "world/BridgeData.h"

#include <QDir>
#include <QFileInfo>

using namespace host;

// Loads, locates and saves checklists as folders. A checklist is found by name within its step or
// by id, its folder comes from storedFolderOf or from the caller, and readChecklistFolder and
// writeChecklistFolder do the file work and supply the status returned. ruv__vennor_read_chk
// reloads a checklist the step already has, while ruv__vennor_read_chk_spec adds one it does not
// have yet.
int ruv__vennor_set_read_checklist_names_only(int on) {
    HOST_ENTER(on);
    world().bridge.readNamesOnly = on != 0;
    return 0;
}

int ruv__vennor_read_chk(int stpid, const char* name, int flags, int* chkid) {
    HOST_ENTER(stpid, name, flags);
    Step* step = stepOf(stpid);
    // An unknown step or a null name gives no checklist here, and so ends as kHostNotFound rather
    // than as a bad argument.
    Checklist* chk = step && name ? checklistByName(*step, QString::fromLocal8Bit(name)) : nullptr;
    if (!chkid) return failWith(kHostBadArgument);
    *chkid = -1;
    if (!chk) return failWith(kHostNotFound);
    const QString folder = storedFolderOf(chk->id);
    // No folder on disk is not an error: the checklist stays as it is in memory and the call
    // succeeds. A failed read returns its status with the id still -1.
    if (QFileInfo(folder).isDir())
        if (const int status = readChecklistFolder(folder, chk)) return status;
    chk->readFlags = 3;
    *chkid = chk->id;
    return 0;
}

int ruv__vennor_id2path(int chkid, char* path, int size) {
    HOST_ENTER(chkid, size);
    if (TAV_ENT_IS(chkid, TAV_ENT_TYPE_JVP)) {  // a report entity's file
        const QString file = reportEntityPath(chkid);
        if (file.isEmpty()) return failWith(kHostNotFound);
        return copyOut(file.toLocal8Bit(), path, size);
    }
    QString folder = storedFolderOf(chkid);
    if (const Step* step = stepOf(chkid)) {  // a step's own folder
        const Job* job = world().job(step->jobId);
        // For a step this replaces the stored folder: job folder "/jobs/a" and step "pcb" give
        // "/jobs/a/pcb".
        if (job && !job->folder.isEmpty()) folder = QString("%1/%2").arg(job->folder, step->name);
    }
    if (folder.isEmpty()) return failWith(kHostNotFound);
    return copyOut(folder.toLocal8Bit(), path, size);
}

int ruv__vennor_read_chk_spec(int stpid, const char* name, const char* folder, int* chkid) {
    HOST_ENTER(stpid, name, folder);
    Step* step = stepOf(stpid);
    if (!step || !name || !name[0] || !folder || !chkid) return failWith(kHostBadArgument);
    *chkid = -1;
    const QString wanted = QString::fromLocal8Bit(name);
    if (checklistByName(*step, wanted)) return failWith(kHostExists);
    // The checklist is built apart and joins the step only after its folder was read, so a failed
    // read leaves the step unchanged.
    Checklist chk = blankChecklist(wanted);
    if (const int status = readChecklistFolder(QString::fromLocal8Bit(folder), &chk)) return status;
    *chkid = addChecklist(*step, std::move(chk)).id;
    return 0;
}

int ruv__vennor_write_chk_spec(int chkid, const char* parent) {
    HOST_ENTER(chkid, parent);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !parent || !parent[0]) return failWith(kHostBadArgument);
    return writeChecklistFolder(*chk, QString::fromLocal8Bit(parent) + "/" + chk->name);
}

int ruv__vennor_write(int chkid, int a, int b, int c) {
    HOST_ENTER(chkid, a, b, c);
    Checklist* chk = checklistOf(chkid);
    const QString folder = storedFolderOf(chkid);
    if (!chk || folder.isEmpty()) return failWith(kHostBadArgument);
    return writeChecklistFolder(*chk, folder);
}
