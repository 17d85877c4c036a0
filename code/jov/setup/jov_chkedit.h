// The checklist editor: a main window over the checklists of the library or the current design
// centre. A loaded checklist is edited as a temporary copy in the step; Save writes it back.
#pragma once

#include "setup/jov_chkedit_window.h"
#include "ui_jov_chkedit.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class InternalException;
class JovDataManager;
struct ActionInfo;

// The checklist in hand.
struct EditorChecklist {
    enum State { None = 0, Loaded = 1, New = 2, Edited = 3, Saved = 4 };
    EditorChecklist() = default;
    EditorChecklist(const EditorChecklist&) = delete;
    EditorChecklist& operator=(const EditorChecklist&) = delete;
    ~EditorChecklist();

    QString tmpName;
    QString name;
    QString dcName;  // empty: the library
    int id = -1;  // the temporary copy; -1 when no checklist is open
    qint64 timestamp = 0;  // of the stored checklist, when it was loaded or last saved
    int state = None;
    QList<ActionInfo*> actions;
};

class ChecklistEditor : public QMainWindow {
    Q_OBJECT
public:
    // Asks for a checklist name: false for Cancel. Tests replace it; by default a text dialog,
    // which answers Cancel when the host runs without windows.
    using NamePrompt = std::function<bool(QWidget* parent, const QString& title, const QString& label,
                                          const QString& text, QString* out)>;

    ChecklistEditor(QWidget* parent, IChecklistEditorWindow* window, JovDataManager* dataManager);
    ~ChecklistEditor() override;

    // Opens a checklist of the current group, offering to discard unsaved changes first; a name
    // that the group does not hold is created and stored at once.
    void openChecklist(const QString& requested);

    // Checklist commands.
    void newChecklist();
    void openSelected();
    void renameChecklist();
    void deleteChecklist();
    void save();
    void saveAs();
    // Action commands and runs.
    void addAction();
    void deleteAction();
    void runChecklist();
    void runActionForModelLayers();
    void runActionForDisplayedLayers();
    void importErfModels(int row);
    void viewActionLog();
    void actionErfModelNames(int row, QStringList& names);
    void refreshActionList();
    void setRunArea(QAction* action);

    const EditorChecklist& checklist() const { return *mChecklist; }
    int currentRow() const { return mCurrentRow; }
    QString currentAction() const { return mCurrentAction; }
    QString currentModel() const { return mCurrentModel; }
    int runArea() const { return mRunArea; }
    bool isLibraryMode() const { return mLibraryMode; }
    const QList<ActionInfo*>& availableActions() const { return mAvailableActions; }
    Ui_ChecklistEditor& form() { return mUi; }
    static void setNamePrompt(NamePrompt prompt);

    // A checklist name after trimming, or an empty text (with a message) when it cannot be one.
    static QString checkedChecklistName(QWidget* parent, const QString& entered);

    // Settings of the editor's layout: the section sizes of each splitter, left to right or top
    // to bottom, in pixels.
    static constexpr const char* kSettingsGroup = "checklistEditor";
    static constexpr const char* kHorizontalSplitterKey = "horizontalSplitter";
    static constexpr const char* kVerticalSplitterKey = "verticalSplitter";

public slots:
    // Shows the current action's rule model again, now in the units of the step's editor page.
    void showInCurrentUnits();

signals:
    void LibraryOrDcChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionRename_triggered();
    void on_actionDelete_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionExit_triggered();
    void on_actionShow_Help_triggered();
    void on_actionAbout_triggered();
    void on_actionAdd_Action_triggered();
    void on_actionDelete_Action_triggered();
    void on_actionRun_Checklist_triggered();
    void on_actionFor_Model_Layers_triggered();
    void on_actionFor_Displayed_Layers_triggered();
    void on_actionRun_On_Board_triggered();
    void on_actionRun_On_Area_triggered();
    void on_actionRun_On_Profile_triggered();

private:
    void init();
    // Splitter positions: restored when the editor is made, saved when it closes (or goes while
    // shown).
    void restoreLayout();
    void saveLayout();
    // Until a saved layout or the user sets the split, the left side widens to the action list's
    // columns, up to half the editor.
    void fitLeftSide();
    bool isOpen() const { return mChecklist->id != -1; }
    bool confirmDiscardChanges(const QString& name);
    bool checkModifiedInDatabase(const QString& dcName, const QString& name, qint64 timestamp);
    bool checkNameFree(const QString& title, const QString& label, const QString& dcName, const QString& value,
                       QString& newName);
    void loadChecklist(const QString& group, const QString& name);
    void updateWindowTitle();
    void refreshTimestamp();
    void closeTemporaryCopy();
    void showNoChecklist();
    // Forgets the row shown, then makes a row current (or none when there are no rows).
    void reselectRow(int row);

    void onChecklistTreeChecklistSelected(QString& group, QString& name);
    void onChecklistActionTableActionSelected(int row, QString& action, QString& model);
    void onChecklistActionTableActionChanged(int row, QString& title);
    void onChecklistActionTableErfModelChanged(int row, QString& model);
    void onChecklistActionTableOrderChanged(int from, int to);
    // The viewer's parameter edit: false (after a message) when it is refused.
    bool commitParamValue(const QString& name, const QString& value);
    void reportRefusedParam(InternalException& e);
    void showActionErfModel(int row, const QString& model);
    void runSelectedAction();
    void runActions(int number);

    Ui_ChecklistEditor mUi;
    IChecklistEditorWindow* mWindow;
    JovDataManager* mDataManager;
    QList<ActionInfo*> mAvailableActions;
    EditorChecklist* mChecklist;
    int mRunArea = 2;
    bool mLibraryMode = false;
    bool mSplitChosen = false;
    int mCurrentRow = -1;
    QString mCurrentAction;
    QString mCurrentModel;
};
