// The module's data-manager layer over the host's per-step DataManager and design-data library:
// checklists and the checklist library, actions and parameters, nets and components.
#pragma once

#include "DataManager.h"
#include "tav.h"

#include <QList>
#include <QString>
#include <QStringList>

// One checklist of the step.
struct ChecklistInfo {
    int id = 0;
    QString name;
    QString title;
    int count = 0;
    bool flag = false;  // gets an entry in the Run Checklist menu
};

// One action of a checklist.
struct ActionInfo {
    QString name;
    QString title;
};

// Every operation returns a status (0 success): a host status passed on after its log line,
// 824002 for a failed check, 2 for a failed copy of a name into host memory. Names cross the
// host boundary in the host's local 8-bit encoding. The library is addressed by an empty
// design-centre name.
class JovDataManager : public DataManager {
public:
    explicit JovDataManager(int stpid);
    ~JovDataManager() = default;

    // Checklists of the current design centre (dcName its name), or of the library when there is none.
    int getLibraryChecklists(QStringList& chkLists, QString& dcName);
    int getDcChecklists(QStringList& dcChkLists, QStringList& libChkLists, bool skipDuplicates);
    int checklistExists(const QString& dc, const QString& name, bool* exists);
    int getChecklistTimestamp(const QString& dc, const QString& name, qint64* timeStamp);
    // A temporary copy of a stored checklist in the step, for the checklist editor.
    int openTemporaryChecklist(const QString& dc, const QString& name, int* chkId, QString& tmpName, qint64* timeStamp,
                               bool* newChk);
    int saveChecklist(int id, const QString& dc, const QString& tmpName, const QString& name);
    int deleteChecklist(int id, const QString& dc, const QString& name);
    int renameChecklist(int id, const QString& dc, const QString& tmpName, const QString& oldName,
                        const QString& newName);
    // Closes a temporary copy that openTemporaryChecklist made.
    int closeTemporaryChecklist(int id);
    // A copy of a stored checklist in the step under its own name ("Copy and Run Checklist").
    int reopenLibraryChecklist(const QString& name, ChecklistInfo* chkInfo, bool reread);
    int reopenDcChecklist(const QString& name, ChecklistInfo* chkInfo, bool reread);
    int stepEntityExists(const QString& name, bool* exists, int* id);

    // Actions of checklists in the step; lists are emptied (records deleted) before they are filled.
    int getActions(const QString& name, QList<ActionInfo*>& out);
    int getExternalActions(QList<ActionInfo*>& out);
    int getActionErfName(int id, int n, QString& out);
    int getActionNames(int id, int n, QStringList& out);
    int addAction(int id, const QString& name);
    int replaceAction(int id, int n, const QString& name);
    int deleteAction(int id, int n);
    int reorderActions(int id, int from, int to);
    int updateActionErf(int id, int n, const QString& model);
    // Writes "((name=value))"; a name or value holding "(" or ")" (or a name holding "=") is refused.
    int updateActionParams(int id, int n, const QString& model, const QString& name, const QString& value);
    // Points the action's "pp_layer" or "pp_side" parameter at the layers; reports what it changed.
    int getActionLayerSide(int id, int n, const QStringList& layers, QString& paramName, QString& previousValue);
    int rereadActionErf(int id, int n, const QString& folder, const QString& file);
    int freeChecklistResults(int id, int n);
    void convertAssemblyMergeReports();

    // Nets: key 0 the CAD netlist, 3 the current-CAD netlist; their ids are cached once checked.
    int netKeyToId(int key);
    int getNetName(int number, QString& out);
    int getNetNumByName(const QString& name, int* number);
    int getEdaNetName(int number, QString& out);
    int getNetlistChecklistState(bool* hasNetlistActions, bool* hasIssues);
    // names: one checklist name or several joined by ";".
    int reloadChecklists(const QString& names);
    int compareNetlists(bool pinPoint);
    int createCadNetsChecklist();
    int recalcCurrentNetlist();
    int resetReportedFlags(int stepId, QList<ChecklistInfo*> checklists);
    // Component queries of a measurement: a host failure throws InternalException.
    int isCompRotateSupported(const meas_index_struc& measurement, bool* supported);
    int getCompInfo(const meas_index_struc& measurement, int* type, int* index1, int* index2);

private:
    int mCadNetlistId = -1;
    int mCurCadNetlistId = -1;
};

namespace jov {

// Paths are at most this long.
constexpr int kChecklistPathLength = 512;

// Checklist names are at most this many bytes.
constexpr int kChecklistNameLength = 100;

// Whether a name can be a checklist folder: one path component of at most kChecklistNameLength
// bytes, not empty, "." or "..", free of "/", "\\", ":", "*", "?", "\"", "<", ">", "|" and control
// characters, without blanks or a dot at its ends, and no device name (con, nul, com1, ...).
bool isChecklistFolderName(const char* name);

int getChecklibStepId(int* chklib_id);
int openLibraryChecklist(int stepId, const char* name, const char* newName, int* chk_id, qint64* timeStamp,
                         bool* newChk);
int openDcChecklist(int stepId, const char* folder, const char* newName, int* chk_id, qint64* timeStamp, bool* newChk);
int getChecklistInfo(const char* name, int id, ChecklistInfo* out);
int getChecklistPathTimestamp(int id, const char* dc_path, qint64* timeStamp);
int readChecklistDefTime(const char* chk_path, qint64* timeStamp, bool* found);
int copyChecklistToLibrary(int id, const char* name);
int writeChecklistToDc(int id, const char* dc, const char* name, const char* tmpName);
int deleteChecklistFolderInDc(const char* dc, const char* name);
int renameChecklistFolderInDc(const char* dc, const char* oldName, const char* newName);

}  // namespace jov
