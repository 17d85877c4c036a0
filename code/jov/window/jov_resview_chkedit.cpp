// The result window's checklist editor: made on first use, kept for the window's life.
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "setup/jov_chkedit.h"

#include <QSettings>

namespace {

// What the editor asks of the window: runs in the step's editor, run statuses, layers, the log.
class EditorServices : public QObject, public IChecklistEditorWindow {
public:
    explicit EditorServices(Resview* window) : QObject(window), mWindow(window) {}

    void runChecklistFromEditor(const QString& name, const QList<ChecklistInfo*>& checklists, int runArea,
                                const char* nact) override {
        // The window runs it, reloads the results and makes its filter show exactly these checklists,
        // before the editor reads the run statuses.
        jov::guardSlot(mWindow, [&] { mWindow->runChecklistFromEditor(name, checklists, runArea, nact, false); });
    }

    void getEditorActionTitles(int chkid, QList<ActionTitle>& out) override {
        out.clear();
        jov::guardSlot(mWindow, [&] {
            char** titles = nullptr;
            int* statuses = nullptr;
            int count = 0;
            JOV_HOST_THROW(jov_proxy_get_action_titles(chkid, &titles, &statuses, &count, true));
            for (int i = 0; i < count; ++i)
                out.append({QString::fromLocal8Bit(titles && titles[i] ? titles[i] : ""), statuses ? statuses[i] : 0});
            gen__str_list_text_free(titles, count);
            gen__mem_free(statuses);
        });
    }

    void getDisplayedLayerNames(QStringList& out) override { mWindow->getDisplayedLayerNames(out); }
    int viewLog() override { return mWindow->viewLog(); }
    int editorPage() const override { return mWindow->viewerPage(); }
    std::unique_ptr<QSettings> openSettings(bool forWrite) override {
        return forWrite ? mWindow->openSettingsForWrite() : mWindow->openSettingsForRead();
    }

private:
    Resview* mWindow;
};

}  // namespace

void Resview::on_actionChecklist_Editor_triggered() {
    jov::guardSlot(
        this,
        [&] {
            if (!L_VALID(mChecklistEditor)) {
                mChecklistEditor = new ChecklistEditor(this, new EditorServices(this), mDataManager);
                JOV_CHECK_L_PTR(this->mChecklistEditor, jov::kNotCreated);
                auto* editor = static_cast<ChecklistEditor*>(mChecklistEditor);
                connect(editor, &ChecklistEditor::LibraryOrDcChanged, this,
                        &Resview::onChecklistEditor_LibraryOrDcChanged);
                // The rule model shows its lengths in the window's units.
                connect(this, &Resview::unitsChanged, editor, &ChecklistEditor::showInCurrentUnits);
            }
            mChecklistEditor->show();
            mChecklistEditor->raise();
        },
        mReportTimer);
}

void Resview::openChecklistInEditor(const QString& name) {
    on_actionChecklist_Editor_triggered();
    if (!name.isEmpty())
        if (auto* editor = qobject_cast<ChecklistEditor*>(mChecklistEditor)) editor->openChecklist(name);
}
