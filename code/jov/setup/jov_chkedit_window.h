// What the checklist editor needs of the result window that created it.
#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

struct ChecklistInfo;

// One action's run status: 3 completed, 5 failed.
struct ActionTitle {
    QString title;
    int status = 0;
};

class IChecklistEditorWindow {
public:
    virtual ~IChecklistEditorWindow() = default;
    // Runs a checklist of the step in the window's editor: area 0 board, 1 area, 2 profile; nact
    // "a" or the 1-based action number. Failures are shown inside.
    virtual void runChecklistFromEditor(const QString& name, const QList<ChecklistInfo*>& checklists, int runArea,
                                        const char* nact) = 0;
    // One record per action of the checklist, in order; failures are shown inside.
    virtual void getEditorActionTitles(int chkid, QList<ActionTitle>& out) = 0;
    virtual void getDisplayedLayerNames(QStringList& out) = 0;
    virtual int viewLog() = 0;
    // The host page that shows the editor's step, where the host reports the editor's errors; -1
    // when there is none.
    virtual int editorPage() const { return -1; }
    // The per-user settings file, where the editor keeps its layout; null when it cannot be used
    // (the reason is logged) or the window keeps none.
    virtual std::unique_ptr<QSettings> openSettings(bool forWrite) {
        (void)forWrite;
        return nullptr;
    }
};
