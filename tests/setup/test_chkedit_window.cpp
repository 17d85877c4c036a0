// The checklist editor of a result window: opened by the editor export and by the window's action,
// kept for the window's life and gone before the window's data manager.
#include "../window/window_fixture.h"

#include "setup/jov_chkedit.h"
#include "window/jov_resview.h"

#include <QApplication>
#include <QPointer>

namespace {

// The window fixture loads the checklist library beside the sample job.
class EditorWindowTest : public WindowTest {
protected:
    static ChecklistEditor* shownEditor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<ChecklistEditor*>(w); e && e->isVisible()) return e;
        return nullptr;
    }
    int temporaryCopies() const {
        int n = 0;
        for (const host::Checklist& c : step->checklists) n += c.name.startsWith("jov_tmp_") ? 1 : 0;
        return n;
    }
};

TEST_F(EditorWindowTest, TheEditorExportOpensTheStepStraightIntoTheEditor) {
    int n = -1;
    ASSERT_EQ(jov__proxy_open_jov_chked(step->id, &n, "signal_checks", 0, 0), 0);
    ASSERT_GE(n, 0);
    QPointer<ChecklistEditor> editor = shownEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->checklist().name, "signal_checks");
    EXPECT_EQ(editor->parent(), jov_instances[n].rv);
    EXPECT_EQ(temporaryCopies(), 1);
    // The window's action shows the same editor again.
    editor->hide();
    jov_instances[n].rv->form().actionChecklist_Editor->trigger();
    EXPECT_EQ(shownEditor(), editor.data());
    // Closing the window takes the editor and its temporary copy with it.
    ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(temporaryCopies(), 0);
}

TEST_F(EditorWindowTest, TheWindowsActionMakesTheEditorOnce) {
    int n = -1;
    ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
    Resview* rv = jov_instances[n].rv;
    EXPECT_FALSE(shownEditor());
    rv->form().actionChecklist_Editor->trigger();
    ChecklistEditor* editor = shownEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "Checklist Editor");
    EXPECT_EQ(editor->checklist().id, -1);
    rv->form().actionChecklist_Editor->trigger();
    EXPECT_EQ(rv->findChildren<ChecklistEditor*>().size(), 1);
}

}  // namespace
