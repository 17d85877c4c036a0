// The checklist editor of a result window: opened by the editor export and by the window's action,
// kept for the window's life and gone before the window's data manager.
#include "../window/window_fixture.h"

#include "ERFData.h"
#include "gen_units.h"
#include "setup/jov_chkedit.h"
#include "setup/jov_erfview.h"
#include "window/jov_resview.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>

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

TEST_F(EditorWindowTest, TheWindowsUnitsToggleShowsTheRuleModelInTheNewUnits) {
    int n = -1;
    ASSERT_EQ(jov__proxy_open_jov_chked(step->id, &n, "signal_checks", 0, 0), 0);
    ChecklistEditor* editor = shownEditor();
    ASSERT_TRUE(editor);
    ERFViewer* viewer = editor->form().erfContentsWidget;
    const auto spacing = [&] {
        ErfParamTableModel* params = viewer->paramModel();
        for (int r = 0; r < params->rowCount(); ++r)
            if (params->param(r)->getName() == "pp_min_spacing") return params->param(r)->getCurrentValue();
        return QString();
    };
    // The page starts in micron, as the window does.
    EXPECT_EQ(viewer->units(), GEN_UNITS_MICRON);
    EXPECT_EQ(spacing(), "101.6");
    jov_instances[n].rv->form().actionToggle_Units->trigger();
    EXPECT_EQ(viewer->units(), GEN_UNITS_MIL);
    EXPECT_EQ(spacing(), "4");
    jov_instances[n].rv->form().actionToggle_Units->trigger();
    EXPECT_EQ(viewer->units(), GEN_UNITS_MICRON);
    EXPECT_EQ(spacing(), "101.6");
}

// Without a saved split the left side shows the action list's columns whole: Action, Model and
// Status, with no part of them scrolled away.
TEST_F(EditorWindowTest, TheFirstOpenShowsEveryColumnOfTheActionList) {
    int n = -1;
    ASSERT_EQ(jov__proxy_open_jov_chked(step->id, &n, "signal_checks", 0, 0), 0);
    ChecklistEditor* editor = shownEditor();
    ASSERT_TRUE(editor);
    QApplication::processEvents();
    QTableWidget* actions = editor->form().checklistActionTableWidget->form().tableWidget;
    ASSERT_EQ(actions->columnCount(), 3);
    ASSERT_GT(actions->rowCount(), 0);
    EXPECT_FALSE(actions->horizontalScrollBar()->isVisible());
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(actions->columnViewportPosition(c) + actions->columnWidth(c), actions->viewport()->width()) << c;
    EXPECT_GE(actions->viewport()->width() - actions->columnViewportPosition(2),
              actions->horizontalHeader()->sectionSizeHint(2));
    // The rule model keeps the larger part.
    const QList<int> sizes = editor->form().horizontalSplitter->sizes();
    EXPECT_GE(sizes.value(1), sizes.value(0));
}

TEST_F(EditorWindowTest, TheEditorKeepsItsSplitInTheWindowsSettingsFile) {
    int n = -1;
    ASSERT_EQ(jov__proxy_open_jov_chked(step->id, &n, "signal_checks", 0, 0), 0);
    ChecklistEditor* editor = shownEditor();
    ASSERT_TRUE(editor);
    editor->form().horizontalSplitter->setSizes({260, 570});
    const QList<int> horizontal = editor->form().horizontalSplitter->sizes();
    ASSERT_TRUE(editor->close());
    QSettings file(jov_instances[n].rv->settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("checklistEditor/horizontalSplitter").toStringList().size(), 2);
    // Another window's editor starts from it.
    ASSERT_EQ(jov__proxy_close_jov(n, 0, nullptr), 0);
    destroyLater();
    ASSERT_EQ(jov__proxy_open_jov_chked(step->id, &n, "signal_checks", 0, 0), 0);
    ASSERT_TRUE(shownEditor());
    EXPECT_EQ(shownEditor()->form().horizontalSplitter->sizes(), horizontal);
}

}  // namespace
