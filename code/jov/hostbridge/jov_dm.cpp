// Data manager: the class, checklists of the step, the design centre and the library.
#include "hostbridge/jov_dm.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_dm_common.h"
#include "ruv.h"
#include "tav.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>

using jov::fromHost;
using jov::toHost;

namespace {

// Lists, opens, saves, renames and deletes checklists held in one of two stores: folders below a
// design centre's "checklib", or the library step reached by host ids. Methods that take a
// design-centre name branch on it: an empty one leads through getChecklibStepId to the library,
// another through dcChecklistPath to the disk. Opening puts a checklist into the current step and
// hands out its id, timestamp and whether it is new; saving needs that id and, for a design
// centre, the temporary name too. Statuses travel upward unchanged, and outputs are mostly filled
// only after the last step that can fail.
constexpr int kDmCheck = jov::kUnknownException;  // a failed check inside the data manager
// Size of the buffers for design-centre names and generated temporary names, terminator included.
constexpr int kNameSize = 256;
// One byte more than the longest path, for the terminator: 512 + 1 = 513.
constexpr int kPathSize = jov::kChecklistPathLength + 1;
const char kChecklib[] = "checklib";

// Joins "%s/%s" or "%s/%s/%s" into a path buffer; false when it would not fit.
bool joinPath(char (&out)[kPathSize], const char* a, const char* b, const char* c = nullptr) {
    // snprintf returns the length the whole text needs, not what it wrote. With 513 bytes a result
    // of 512 fits exactly, while 513 means that the last character was cut.
    const int n =
        c ? std::snprintf(out, sizeof out, "%s/%s/%s", a, b, c) : std::snprintf(out, sizeof out, "%s/%s", a, b);
    return n >= 0 && n < static_cast<int>(sizeof out);
}

// The folders of a design centre's checklist: its "checklib" folder and, for a name, the
// checklist's folder inside it. A name that is not one folder name, or a path that would not
// fit, is refused before anything is touched.
int dcChecklistPath(const char* dc, const char* name, char (&checklib)[kPathSize], char (&folder)[kPathSize]) {
    JOV_CHECK(!((dc) ? (dc)[0] == '\0' : 1), kDmCheck);
    JOV_CHECK(jov::isChecklistFolderName(name), kDmCheck);
    char dc_path[kPathSize];
    JOV_HOST(gen__kardo_get_dc_path(dc, dc_path, sizeof dc_path));
    // An empty root would turn the joined path into "/checklib", at the top of the file system.
    JOV_CHECK(dc_path[0] != '\0', kDmCheck);
    JOV_CHECK(joinPath(checklib, dc_path, kChecklib) && joinPath(folder, dc_path, kChecklib, name), kDmCheck);
    // One component keeps the path inside "<dc>/checklib"; the cleaned path says the same.
    const QString root = QDir::cleanPath(fromHost(checklib));
    // The added slash matters: without it a sibling such as "/dc/checklib2" would also count as
    // starting with "/dc/checklib".
    JOV_CHECK(QDir::cleanPath(fromHost(folder)).startsWith(root + '/'), kDmCheck);
    return jov::kOk;
}

// Tells whether the host reports type 2 for the path. The output is written only when the query
// succeeds, so callers set it to false beforehand.
int isFolder(const char* path, bool* folder) {
    int type = 0;
    JOV_HOST(gen__fs_file_type(path, &type));
    *folder = type == 2;
    return jov::kOk;
}

// The checklist folders of a design centre; nothing when it has no "checklib" folder.
int listDcChecklists(const char* dc, QStringList* names) {
    char dc_path[kPathSize];
    JOV_HOST(gen__kardo_get_dc_path(dc, dc_path, sizeof dc_path));
    char checklib[kPathSize];
    JOV_CHECK(joinPath(checklib, dc_path, kChecklib), kDmCheck);
    // An access failure counts as an empty design centre, not as an error: the caller's list stays
    // as it was and the status is success.
    if (gen__unix_access(checklib, 0) != 0) return jov::kOk;
    char** list = nullptr;
    int count = 0;
    JOV_HOST(gen__fs_dir(checklib, "*", &list, &count, 2));
    *names = jov::takeHostList(list, count);
    return jov::kOk;
}

// Success with an empty name means that no design centre is current, so callers test the first
// character as well as the status.
int currentDc(char (&name)[kNameSize]) {
    JOV_HOST(gen__kardo_get_current_dc(name, sizeof name));
    return jov::kOk;
}

int libraryChecklistNames(QStringList* names) {
    int stepId = -1;
    if (const int status = jov::getChecklibStepId(&stepId)) return status;
    // Without a library step the caller's list is left alone and the status is still success.
    if (stepId == -1) return jov::kOk;
    char** list = nullptr;
    int count = 0;
    JOV_HOST(tav__act_chklist_list(stepId, 0, 0, &list, &count));
    *names = jov::takeHostList(list, count);
    return jov::kOk;
}

// The library checklist of a name: its id, or -1 (also when there is no library).
int libraryChecklist(const char* name, int* libStep, int* libId) {
    *libId = -1;
    if (const int status = jov::getChecklibStepId(libStep)) return status;
    if (*libStep == -1) return jov::kOk;
    bool exists = false;
    bool other = false;
    JOV_HOST(tav__act_chklist_exists(name, *libStep, &exists, &other, libId));
    // The id is forced back to -1 whatever the host wrote there, so callers can test the id alone
    // and need no separate flag.
    if (!exists) *libId = -1;
    return jov::kOk;
}

// Closes a checklist that an operation created before it failed; the failure's status stays.
int closeAfterFailure(int chkid, int status) {
    // The status of the close is dropped on purpose: the caller has to see the first failure. An
    // id of -1 means nothing was created, and nothing is closed.
    if (chkid != -1) tav__data_close(chkid);
    return status;
}

// The integer form fills the third field and the text form the fourth. The last field stays null
// in both, as these attributes are for setting values, not for reading them.
TavAttr intAttr(const char* name, int value) { return TavAttr{name, TAV_ATTR_INT, value, nullptr, nullptr}; }
TavAttr textAttr(const char* name, const char* value) { return TavAttr{name, TAV_ATTR_TEXT, 0, value, nullptr}; }

}  // namespace

JovDataManager::JovDataManager(int stpid) : DataManager(stpid) {}

namespace jov {

bool isChecklistFolderName(const char* name) {
    // The length is counted in bytes of the host encoding, so a name with multi-byte characters
    // reaches the limit of 100 with fewer characters.
    if (!name || !name[0] || std::strlen(name) > static_cast<size_t>(kChecklistNameLength)) return false;
    for (const char* c = name; *c; ++c) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up would be negative, fall
        // below 0x20 and make names with accented letters fail.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7f || std::strchr("/\\:*?\"<>|", u)) return false;
    }
    // The ends are judged on decoded text, because a single byte of a multi-byte character says
    // nothing about being a blank.
    const QString text = fromHost(name);
    // Blanks or a dot at the ends are dropped by some file systems: the folder would be another.
    if (text.front().isSpace() || text.back().isSpace() || text.back() == '.' || text == "." || text == "..")
        return false;
    // A device name is refused in any case and with any extension: "CON", "nul.txt" and "com1.a"
    // match, "console" and "com10" do not. Being static, the pattern is built once.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !device.match(text).hasMatch();
}

// Finds the step that holds the library's checklists. A missing library job or step is logged but
// returns success with -1, so every caller must test the id as well as the status.
int getChecklibStepId(int* chklib_id) {
    JOV_CHECK(((ullong)(chklib_id) > 1000), kDmCheck);
    *chklib_id = -1;
    int lib_jobid = -1;
    JOV_HOST(tav__data_lib_get_id(&lib_jobid));
    if (!(lib_jobid != -1)) {
        logFailedCheck("lib_jobid != -1", __FILE__, __LINE__);
        return kOk;
    }
    bool lib_exists = false;
    int lib_stpid = -1;
    ruv__vennor_set_read_checklist_names_only(1);
    const int status =
        tav__data_exists(TAV_ENT_TYPE_STP, kChecklib, lib_jobid, TAV_ENT_TYPE_CHK, &lib_exists, &lib_stpid);
    // The names-only switch goes back to 0 before the status is examined. JOV_HOST returns on
    // failure, and a check placed earlier would leave the switch on for later reads.
    ruv__vennor_set_read_checklist_names_only(0);
    JOV_HOST(status);
    if (!(lib_exists && lib_stpid != -1)) {
        logFailedCheck("lib_exists && lib_stpid != -1", __FILE__, __LINE__);
        return kOk;
    }
    *chklib_id = lib_stpid;
    return kOk;
}

// A checklist's time is the modification time of its first action's definition file, not that of
// its folder. Without this file found stays false, timeStamp is not written and the status is
// success.
int readChecklistDefTime(const char* chk_path, qint64* timeStamp, bool* found) {
    *found = false;
    char def_file_path[kPathSize];
    // The suffix and its slash take 20 characters, so a checklist path longer than 492 fails here
    // although it fits the 512 limit itself.
    JOV_CHECK(joinPath(def_file_path, chk_path, "actions/1/def/hdr_p"), kDmCheck);
    if (gen__unix_access(def_file_path, 0) != 0) return kOk;
    long long mtime = 0;
    JOV_HOST(gen__unix_file_info(def_file_path, nullptr, nullptr, nullptr, &mtime, nullptr));
    *timeStamp = mtime;
    *found = true;
    return kOk;
}

// The id chooses the source: -1 takes the folder given in dc_path, any other value asks the host
// for the path and ignores dc_path. A checklist without a definition file gets time 0; on failure
// timeStamp is not written.
int getChecklistPathTimestamp(int id, const char* dc_path, qint64* timeStamp) {
    char chk_path[kPathSize];
    if (id == -1) {
        JOV_CHECK(!((dc_path) ? (dc_path)[0] == '\0' : 1), kDmCheck);
        // Checked before the copy into the fixed buffer, since a shortened path would name another
        // folder.
        JOV_CHECK(((dc_path) ? (int)strlen(dc_path) : 0) <= (int)(sizeof(chk_path) - 1), kDmCheck);
        gen__str_ncpy(chk_path, dc_path, sizeof chk_path);
    } else {
        // Emptied first so that the check after the call can tell when the host reports success
        // without giving a path.
        chk_path[0] = '\0';
        JOV_HOST(ruv__vennor_id2path(id, chk_path, sizeof chk_path));
        JOV_CHECK(chk_path[0] != '\0', kDmCheck);
    }
    bool found = false;
    qint64 stamp = 0;
    if (const int status = readChecklistDefTime(chk_path, &stamp, &found)) return status;
    *timeStamp = found ? stamp : 0;
    return kOk;
}

// Creates newName in the step and fills it from the library checklist called name. If the library
// or the checklist is missing, the result is an empty checklist with newChk true and time 0, not
// an error. The id is handed out only on success; until then chk_id stays -1.
int openLibraryChecklist(int stepId, const char* name, const char* newName, int* chk_id, qint64* timeStamp,
                         bool* newChk) {
    JOV_CHECK(((ullong)(chk_id) > 1000), kDmCheck);
    *chk_id = -1;
    *newChk = false;
    int libStep = -1;
    if (const int status = getChecklibStepId(&libStep)) return status;
    int chkid = -1;
    // The target exists from here on, so later failures must leave through closeAfterFailure. A
    // bare JOV_HOST would return and leave the half-made checklist in the step.
    JOV_HOST(tav__act_chklist_create(newName, stepId, 0, &chkid));
    JOV_CHECK(chkid != -1, kDmCheck);
    int lib_chkid = -1;
    bool exists = false;
    if (libStep != -1) {
        bool other = false;
        if (const int status = tav__act_chklist_exists(name, libStep, &exists, &other, &lib_chkid)) {
            gen__log_status_check(__FILE__, __LINE__);
            return closeAfterFailure(chkid, status);
        }
    }
    if (!exists || lib_chkid == -1) {
        *timeStamp = 0;
        *newChk = true;
        *chk_id = chkid;
        return kOk;
    }
    int readFlags = 0;
    int status = tav__act_chklist_get_read(lib_chkid, &readFlags);
    // The checklist is read from the library when both low bits of the flags are clear: 0 and 4
    // lead to a read, 1, 2 and 3 do not. "kardo_netlist" is read again whatever its flags say.
    if (status == 0 && ((readFlags & 3) == 0 || std::strcmp(name, "kardo_netlist") == 0)) {
        status = ruv__vennor_read_chk(libStep, name, 0, &lib_chkid);
        if (status == 0 && lib_chkid == -1) {
            logFailedCheck("lib_chkid != -1", __FILE__, __LINE__);
            return closeAfterFailure(chkid, kDmCheck);
        }
    }
    if (status != 0) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(chkid, status);
    }
    qint64 stamp = 0;
    // The time belongs to the library checklist, not to the copy, so it can be compared later with
    // what getChecklistTimestamp returns.
    if ((status = getChecklistPathTimestamp(lib_chkid, nullptr, &stamp))) return closeAfterFailure(chkid, status);
    if ((status = tav__act_chklist_copy(lib_chkid, chkid, 1, 1))) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(chkid, status);
    }
    *timeStamp = stamp;
    *chk_id = chkid;
    return kOk;
}

// Reads a stored folder straight into the step under newName, without the separate create and copy
// of the library variant. A path that is not a folder yields an empty new checklist with time 0.
int openDcChecklist(int stepId, const char* folder, const char* newName, int* chk_id, qint64* timeStamp, bool* newChk) {
    JOV_CHECK(((ullong)(chk_id) > 1000), kDmCheck);
    *chk_id = -1;
    *newChk = false;
    bool stored = false;
    // Tested before anything is created, so this failure can return without closing a checklist.
    if (const int status = isFolder(folder, &stored)) return status;
    int chkid = -1;
    if (!stored) {
        JOV_HOST(tav__act_chklist_create(newName, stepId, 0, &chkid));
        JOV_CHECK(chkid != -1, kDmCheck);
        *timeStamp = 0;
        *newChk = true;
        *chk_id = chkid;
        return kOk;
    }
    JOV_HOST(ruv__vennor_read_chk_spec(stepId, newName, folder, &chkid));
    JOV_CHECK(chkid != -1, kDmCheck);
    qint64 stamp = 0;
    if (const int status = getChecklistPathTimestamp(-1, folder, &stamp)) return closeAfterFailure(chkid, status);
    // The id is not handed out yet: if this call fails, the checklist just read is closed and the
    // caller keeps -1.
    if (const int status = tav__data_change_create(chkid)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(chkid, status);
    }
    *timeStamp = stamp;
    *chk_id = chkid;
    return kOk;
}

// The host supplies only the number of actions; the title repeats the name, and the flag is set
// for every checklist. The record is filled after the query, so a failure leaves it unchanged.
int getChecklistInfo(const char* name, int id, ChecklistInfo* out) {
    TavChkInfo info{};
    JOV_HOST(tav__act_get_info(id, &info, 0));
    out->id = id;
    out->name = fromHost(name);
    out->title = out->name;
    out->count = info.num_actions;
    out->flag = true;
    return kOk;
}

int copyChecklistToLibrary(int id, const char* name) {
    int libStep = -1;
    int lib_chkid = -1;
    if (const int status = libraryChecklist(name, &libStep, &lib_chkid)) return status;
    // Lookups accept a missing library, but saving has nowhere to write without one and fails.
    JOV_CHECK(libStep != -1, kDmCheck);
    // An existing library checklist of this name is closed before its replacement is created under
    // the same name.
    if (lib_chkid != -1) JOV_HOST(tav__data_close(lib_chkid));
    // Reset so that the check after the create tests the new id and not the one just closed.
    lib_chkid = -1;
    JOV_HOST(tav__act_chklist_create(name, libStep, 0, &lib_chkid));
    JOV_CHECK(lib_chkid != -1, kDmCheck);
    JOV_HOST(tav__act_chklist_copy(id, lib_chkid, 1, 1));
    // Written last, once the copied actions are in the library checklist.
    JOV_HOST(ruv__vennor_write(lib_chkid, 0, 0, 0));
    return kOk;
}

// Replaces a stored checklist by renaming folders. With name "drill" and tmpName "t1", the host
// writes "checklib/t1", "drill" moves to ".t1.old", "t1" becomes "drill", and ".t1.old" is
// deleted. The checklist must still bear tmpName in the step, because its folder is looked for
// under that name.
int writeChecklistToDc(int id, const char* dc, const char* name, const char* tmpName) {
    char checklib[kPathSize];
    char target[kPathSize];
    char temporary[kPathSize];
    char aside[kPathSize];
    if (const int status = dcChecklistPath(dc, name, checklib, target)) return status;
    if (const int status = dcChecklistPath(dc, tmpName, checklib, temporary)) return status;
    // The old checklist waits beside the new one in a hidden folder until the new one is in place.
    JOV_CHECK(std::snprintf(aside, sizeof aside, "%s/.%s.old", checklib, tmpName) < (int)sizeof aside, kDmCheck);

    // Leftovers under both working names go first. Otherwise an old temporary folder could pass
    // for the result of this write, and the old checklist could not be moved to a free name.
    JOV_HOST(gen__fs_deldir(temporary, 0));
    JOV_HOST(gen__fs_deldir(aside, 0));
    JOV_HOST(ruv__vennor_write_chk_spec(id, checklib));
    bool written = false;
    // The host gets only the parent folder, so this confirms that it wrote the checklist under the
    // expected name before the stored one is touched.
    if (const int status = isFolder(temporary, &written)) return status;
    JOV_CHECK(written, kDmCheck);

    bool old = false;
    if (const int status = isFolder(target, &old)) return status;
    if (old) {
        // If the stored checklist cannot be moved away it is still in its place, so only the
        // temporary folder has to be removed.
        if (const int status = gen__fs_rename(target, aside)) {
            gen__log_status_check(__FILE__, __LINE__);
            gen__fs_deldir(temporary, 0);
            return status;
        }
    }
    // Both folders are on disk until this rename succeeds, which is what allows the old one to be
    // put back.
    if (const int status = gen__fs_rename(temporary, target)) {
        gen__log_status_check(__FILE__, __LINE__);
        if (old) gen__fs_rename(aside, target);  // the stored checklist comes back
        gen__fs_deldir(temporary, 0);
        return status;
    }
    // The new checklist is stored; a leftover old folder is removed by the next save.
    if (old && gen__fs_deldir(aside, 0) != 0) gen__log_status_check(__FILE__, __LINE__);
    return kOk;
}

int deleteChecklistFolderInDc(const char* dc, const char* name) {
    char checklib[kPathSize];
    char folder[kPathSize];
    if (const int status = dcChecklistPath(dc, name, checklib, folder)) return status;
    bool stored = false;
    if (const int status = isFolder(folder, &stored)) return status;
    // Deleting a checklist that is not stored counts as success.
    if (stored) JOV_HOST(gen__fs_deldir(folder, 0));
    return kOk;
}

int renameChecklistFolderInDc(const char* dc, const char* oldName, const char* newName) {
    char checklib[kPathSize];
    char from[kPathSize];
    char to[kPathSize];
    if (const int status = dcChecklistPath(dc, oldName, checklib, from)) return status;
    // Both names are checked before the disk is changed, so a bad new name leaves the old folder
    // as it was.
    if (const int status = dcChecklistPath(dc, newName, checklib, to)) return status;
    bool stored = false;
    if (const int status = isFolder(from, &stored)) return status;
    // A checklist that was never stored has no folder to rename, and the call still succeeds.
    if (stored) JOV_HOST(gen__fs_rename(from, to));
    return kOk;
}

}  // namespace jov

// A current design centre hides the library: its checklists are listed even when there are none.
// An empty dcName tells the caller that the names come from the library. The list must arrive
// empty.
int JovDataManager::getLibraryChecklists(QStringList& chkLists, QString& dcName) {
    JOV_CHECK(chkLists.count() == 0, kDmCheck);
    char dc[kNameSize];
    if (const int status = currentDc(dc)) return status;
    // Names are gathered in a local list, so a failure leaves the caller's list unchanged.
    QStringList names;
    if (dc[0]) {
        if (const int status = listDcChecklists(dc, &names)) return status;
        dcName = fromHost(dc);
    } else {
        if (const int status = libraryChecklistNames(&names)) return status;
        dcName.clear();
    }
    chkLists = names;
    return jov::kOk;
}

// Fills both lists at once. With skipDuplicates, library names that the design centre also has are
// left out, ignoring case: "Drill" there hides "drill" here, while "mask" stays. With no current
// design centre the first list stays empty and nothing is hidden.
int JovDataManager::getDcChecklists(QStringList& dcChkLists, QStringList& libChkLists, bool skipDuplicates) {
    JOV_CHECK(dcChkLists.count() == 0, kDmCheck);
    JOV_CHECK(libChkLists.count() == 0, kDmCheck);
    char dc[kNameSize];
    if (const int status = currentDc(dc)) return status;
    QStringList dcNames;
    if (dc[0])
        if (const int status = listDcChecklists(dc, &dcNames)) return status;
    QStringList libNames;
    if (const int status = libraryChecklistNames(&libNames)) return status;
    dcChkLists = dcNames;
    for (const QString& name : libNames)
        if (!skipDuplicates || !dcNames.contains(name, Qt::CaseInsensitive)) libChkLists << name;
    return jov::kOk;
}

int JovDataManager::checklistExists(const QString& dc, const QString& name, bool* exists) {
    JOV_CHECK(((ullong)(exists) > 1000), kDmCheck);
    *exists = false;
    const QByteArray chkName = toHost(name);
    if (dc.isEmpty()) {
        int libStep = -1;
        int libId = -1;
        if (const int status = libraryChecklist(chkName.constData(), &libStep, &libId)) return status;
        *exists = libId != -1;
        return jov::kOk;
    }
    char checklib[kPathSize];
    char folder[kPathSize];
    // The bytes made by toHost(dc) live only until this call ends, so their pointer must not be
    // kept. The checklist name is used again and therefore has its own variable.
    if (const int status = dcChecklistPath(toHost(dc).constData(), chkName.constData(), checklib, folder))
        return status;
    return isFolder(folder, exists);
}

// Gives 0 both for a checklist that is not stored and for one without a definition file, so 0 does
// not prove that it is absent.
int JovDataManager::getChecklistTimestamp(const QString& dc, const QString& name, qint64* timeStamp) {
    JOV_CHECK(((ullong)(timeStamp) > 1000), kDmCheck);
    *timeStamp = 0;
    const QByteArray chkName = toHost(name);
    if (dc.isEmpty()) {
        int libStep = -1;
        int libId = -1;
        if (const int status = libraryChecklist(chkName.constData(), &libStep, &libId)) return status;
        return libId == -1 ? jov::kOk : jov::getChecklistPathTimestamp(libId, nullptr, timeStamp);
    }
    char checklib[kPathSize];
    char folder[kPathSize];
    if (const int status = dcChecklistPath(toHost(dc).constData(), chkName.constData(), checklib, folder))
        return status;
    return jov::getChecklistPathTimestamp(-1, folder, timeStamp);
}

int JovDataManager::openTemporaryChecklist(const QString& dc, const QString& name, int* chkId, QString& tmpName,
                                           qint64* timeStamp, bool* newChk) {
    JOV_CHECK(((ullong)(chkId) > 1000) && ((ullong)(timeStamp) > 1000) && ((ullong)(newChk) > 1000), kDmCheck);
    *timeStamp = 0;
    *newChk = false;
    *chkId = -1;
    const int stp_id = getStepID();
    JOV_CHECK(TAV_ENT_IS(stp_id, TAV_ENT_TYPE_STP), kDmCheck);
    const QByteArray chkName = toHost(name);
    char checklib[kPathSize];
    char folder[kPathSize];
    // The folder name is checked before a temporary name is requested or a checklist created, so a
    // bad name leaves the step unchanged.
    if (!dc.isEmpty())
        if (const int status = dcChecklistPath(toHost(dc).constData(), chkName.constData(), checklib, folder))
            return status;
    char chk_name_tmp[kNameSize];
    chk_name_tmp[0] = '\0';
    JOV_HOST(tav__act_generate_temporary_acm_name(stp_id, chk_name_tmp, sizeof chk_name_tmp));
    JOV_CHECK(chk_name_tmp[0] != '\0', kDmCheck);

    int id = -1;
    qint64 stamp = 0;
    bool fresh = false;
    const int status = dc.isEmpty()
                           ? jov::openLibraryChecklist(stp_id, chkName.constData(), chk_name_tmp, &id, &stamp, &fresh)
                           : jov::openDcChecklist(stp_id, folder, chk_name_tmp, &id, &stamp, &fresh);
    if (status) return status;
    if (const int s = tav__act_reread_chklist_erfs(id, 0)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(id, s);
    }
    // The value 3 sets the two low bits, the same ones openLibraryChecklist tests in a checklist's
    // read flags.
    if (const int s = tav__act_chklist_set_read(id, 3)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(id, s);
    }
    *timeStamp = stamp;
    *newChk = fresh;
    *chkId = id;
    // The caller must keep this name: saving to a design centre uses it to find the folder the
    // host writes.
    tmpName = fromHost(chk_name_tmp);
    return jov::kOk;
}

// The two names change places on the way to writeChecklistToDc, which takes the final name first.
// The library branch has no use for the temporary name. Neither branch closes the checklist in the
// step.
int JovDataManager::saveChecklist(int id, const QString& dc, const QString& tmpName, const QString& name) {
    if (dc.isEmpty()) return jov::copyChecklistToLibrary(id, toHost(name).constData());
    return jov::writeChecklistToDc(id, toHost(dc).constData(), toHost(name).constData(), toHost(tmpName).constData());
}

int JovDataManager::deleteChecklist(int id, const QString& dc, const QString& name) {
    const QByteArray chkName = toHost(name);
    // A bad name is refused before the close, so the checklist in the step stays open when nothing
    // can be deleted.
    if (!dc.isEmpty()) {
        char checklib[kPathSize];
        char folder[kPathSize];
        if (const int status = dcChecklistPath(toHost(dc).constData(), chkName.constData(), checklib, folder))
            return status;
    }
    JOV_HOST(tav__data_close(id));
    if (!dc.isEmpty()) return jov::deleteChecklistFolderInDc(toHost(dc).constData(), chkName.constData());
    int libStep = -1;
    int libId = -1;
    if (const int status = libraryChecklist(chkName.constData(), &libStep, &libId)) return status;
    // With the copy in the step closed and nothing stored in the library, the deletion is
    // complete.
    if (libId == -1) return jov::kOk;
    TavAttr attributes[] = {intAttr("on_disk", 1)};
    // The attribute is set while the library checklist is still open; the close that follows must
    // not come first.
    JOV_HOST(tav__data_setv(libId, attributes, 1));
    JOV_HOST(tav__data_close(libId));
    return jov::kOk;
}

int JovDataManager::closeTemporaryChecklist(int id) {
    JOV_HOST(tav__data_close(id));
    return jov::kOk;
}

// Only the stored checklist is renamed. The open copy keeps its temporary name, which a later save
// still relies on.
int JovDataManager::renameChecklist(int id, const QString& dc, const QString& tmpName, const QString& oldName,
                                    const QString& newName) {
    (void)id;
    (void)tmpName;
    const QByteArray from = toHost(oldName);
    const QByteArray to = toHost(newName);
    if (!dc.isEmpty()) return jov::renameChecklistFolderInDc(toHost(dc).constData(), from.constData(), to.constData());
    int libStep = -1;
    int libId = -1;
    if (const int status = libraryChecklist(from.constData(), &libStep, &libId)) return status;
    // A checklist that has not been saved to the library has nothing to rename, which counts as
    // success.
    if (libId == -1) return jov::kOk;
    TavAttr attributes[] = {textAttr("name", to.constData())};
    JOV_HOST(tav__data_setv(libId, attributes, 1));
    return jov::kOk;
}

int JovDataManager::reopenLibraryChecklist(const QString& name, ChecklistInfo* chkInfo, bool reread) {
    JOV_CHECK(((ullong)(chkInfo) > 1000), kDmCheck);
    const int stp_id = getStepID();
    JOV_CHECK(TAV_ENT_IS(stp_id, TAV_ENT_TYPE_STP), kDmCheck);
    const QByteArray chkName = toHost(name);
    int id = -1;
    qint64 stamp = 0;
    bool fresh = false;
    // The same name serves as source and target, so the copy bears the stored name. The time and
    // the new flag are dropped: a name missing from the library gives an empty checklist, not a
    // failure.
    if (const int status =
            jov::openLibraryChecklist(stp_id, chkName.constData(), chkName.constData(), &id, &stamp, &fresh))
        return status;
    if (const int status = tav__act_reread_chklist_erfs(id, reread ? 1 : 0)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(id, status);
    }
    if (const int status = jov::getChecklistInfo(chkName.constData(), id, chkInfo))
        return closeAfterFailure(id, status);
    return jov::kOk;
}

int JovDataManager::reopenDcChecklist(const QString& name, ChecklistInfo* chkInfo, bool reread) {
    JOV_CHECK(((ullong)(chkInfo) > 1000), kDmCheck);
    const int stp_id = getStepID();
    JOV_CHECK(TAV_ENT_IS(stp_id, TAV_ENT_TYPE_STP), kDmCheck);
    char dc_name[kNameSize];
    if (const int status = currentDc(dc_name)) return status;
    // Unlike the listing methods, this one cannot go on without a current design centre and does
    // not fall back to the library.
    JOV_CHECK(dc_name[0] != '\0', kDmCheck);
    const QByteArray chkName = toHost(name);
    char checklib[kPathSize];
    char folder[kPathSize];
    if (const int status = dcChecklistPath(dc_name, chkName.constData(), checklib, folder)) return status;
    int id = -1;
    qint64 stamp = 0;
    bool fresh = false;
    if (const int status = jov::openDcChecklist(stp_id, folder, chkName.constData(), &id, &stamp, &fresh))
        return status;
    if (const int status = tav__act_reread_chklist_erfs(id, reread ? 1 : 0)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(id, status);
    }
    if (const int status = tav__act_chklist_set_read(id, 3)) {
        gen__log_status_check(__FILE__, __LINE__);
        return closeAfterFailure(id, status);
    }
    // The checklist is already in the step here, so even a failed query for its details closes it
    // again.
    if (const int status = jov::getChecklistInfo(chkName.constData(), id, chkInfo))
        return closeAfterFailure(id, status);
    return jov::kOk;
}

// Looks among the checklists of the current step only; the library and the design centre are not
// searched.
int JovDataManager::stepEntityExists(const QString& name, bool* exists, int* id) {
    JOV_HOST(tav__data_exists(TAV_ENT_TYPE_CHK, toHost(name).constData(), getStepID(), 0, exists, id));
    return jov::kOk;
}
