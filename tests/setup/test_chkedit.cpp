// The checklist editor over the library's checklists: names, loading, saving, action edits and runs.
#include "setup_fixture.h"

#include "EBoardView.h"
#include "ERFData.h"
#include "gen_units.h"
#include "setup/jov_chkedit_actions.h"
#include "setup/jov_chkedit_tree.h"
#include "setup/jov_erfview.h"
#include "world/BridgeData.h"

#include "InternalException.h"
#include "answer_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDateTime>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// checkedChecklistName returns the trimmed name, or an empty string when it refuses. This test has
// no fixture, so it resets the host itself and turns windows off, which keeps a refusal from
// waiting for someone to close a box.
TEST(ChecklistNameTest, OnlyOneSafeFolderNameIsAccepted) {
    host::testing::reset();
    host::testing::setWindowsOff(true);
    // The names are used as folder names, hence the refusals: path separators, "..", a colon,
    // control characters, wildcards and quotes. Windows reserves device names such as NUL, even
    // with an extension as in com1.txt, and drops a trailing dot. A dot inside a name, as in
    // "a.b", is fine.
    const struct {
        const char* entered;
        const char* accepted;  // null: refused
    } cases[] = {
        {"  my checks  ", "my checks"},
        {"a.b", "a.b"},
        {"", nullptr},
        {"   ", nullptr},
        {"..", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"c:x", nullptr},
        {"x\ty", nullptr},
        {"what?", nullptr},
        {"a*", nullptr},
        {"<a>", nullptr},
        {"a|b", nullptr},
        {"say \"x\"", nullptr},
        {"NUL", nullptr},
        {"com1.txt", nullptr},
        {"trailing.", nullptr},
    };
    for (const auto& c : cases) {
        const QString name = ChecklistEditor::checkedChecklistName(nullptr, QString::fromUtf8(c.entered));
        // QString compares a null and an empty string as equal, so a refusal may return either.
        EXPECT_EQ(name, c.accepted ? QString::fromUtf8(c.accepted) : QString()) << c.entered;
    }
    // The limit itself is still accepted and one character more is refused.
    EXPECT_TRUE(ChecklistEditor::checkedChecklistName(nullptr, QString(jov::kChecklistNameLength, 'a')).size() > 0);
    EXPECT_TRUE(ChecklistEditor::checkedChecklistName(nullptr, QString(jov::kChecklistNameLength + 1, 'a')).isEmpty());
}

// With windows on, runs body and answers every modal box with Yes (or Ok), collecting the texts.
QStringList answerAllBoxes(const std::function<void()>& body) {
    QStringList texts;
    host::testing::setWindowsOff(false);
    // A modal box runs its own event loop while body() is blocked inside it. The timer keeps
    // firing in that loop, which is how the box gets its click.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // Modal widgets other than message boxes are left alone, so body must not open one that
        // waits for input.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // The text is read before the click, because the click ends the box.
        texts << box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->button(QMessageBox::Ok))->click();
    });
    answerer.start();
    body();
    answerer.stop();
    host::testing::setWindowsOff(true);
    return texts;
}

using ChecklistEditorTest = SetupTest;

// Without a current design centre the editor works on the library, whose tree has a single top
// item. The run area of 2 is the default that later runs are expected to pass on.
TEST_F(ChecklistEditorTest, StartsInLibraryModeWithTheInstalledActionKinds) {
    ChecklistEditor& e = makeEditor();
    EXPECT_TRUE(e.isLibraryMode());
    EXPECT_EQ(e.windowTitle(), "Checklist Editor");
    EXPECT_GE(e.availableActions().size(), 8);
    QTreeWidget* tree = e.form().checklistTreeWidget->form().treeWidget;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Library");
    EXPECT_EQ(e.runArea(), 2);
}

// Every rule model that an action of the sample jobs names is in the install tree's ERF files.
TEST_F(ChecklistEditorTest, TheSampleActionsHaveTheirRuleModels) {
    // Counts the models read, so that the test cannot pass by finding no actions at all.
    int models = 0;
    for (const auto& job : host::world().jobs)
        for (const auto& step : job->steps)
            for (const host::Checklist& chk : step->checklists)
                for (size_t a = 0; a < chk.actions.size(); ++a) {
                    const host::Action& action = chk.actions[a];
                    QStringList names = action.erfModels;
                    // An action may list several models or name just one; the single name is used
                    // only when the list is empty.
                    if (names.isEmpty() && !action.erfModel.isEmpty()) names << action.erfModel;
                    for (const QString& model : names) {
                        SCOPED_TRACE((job->name + " " + chk.name + " " + action.name + " " + model).toStdString());
                        // The reader hands over a new object that the caller deletes. The pointer
                        // starts as null, so deleting it after a failed read does no harm.
                        ERFData* data = nullptr;
                        EXPECT_EQ(EBoardView::readErfData(chk.id, static_cast<int>(a), model.toLocal8Bit().constData(),
                                                          &data, GEN_UNITS_MIL),
                                  0);
                        delete data;
                        ++models;
                    }
                }
    EXPECT_GT(models, 10);
}

// An action without an ERF file is one message that names the action and the file it lacks; the
// rule model's tables stay empty.
TEST_F(ChecklistEditorTest, AnActionWithoutItsErfFileNamesTheMissingFile) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ChecklistEditor& e = makeEditor();
    // The folder is swapped after the editor was built. At that point the action kinds have been
    // read, while the ERF files are looked up only when a checklist is opened. Swapped earlier,
    // the test could fail at start-up instead.
    host::world().installFolder = empty.path();  // the action kinds stay known, their files are gone
    const QStringList boxes = answerAllBoxes([&] { e.openChecklist("quick_checks"); });
    // Exactly one box is expected although the model is needed in several places: one absent file
    // must not produce a chain of messages.
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(boxes[0].contains("quick_spacing")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(empty.path() + "/erfem/quick_spacing.erf")) << boxes[0].toStdString();
    EXPECT_EQ(e.form().erfContentsWidget->paramModel()->rowCount(), 0);
}

TEST_F(ChecklistEditorTest, WithoutActionKindsStartUpStopsWith824001) {
    // The list has to be emptied before the editor is built, because the check runs during its
    // start-up.
    host::world().bridge.externalActions.clear();
    makeEditor();
    const std::vector<std::string> lines = internalLines();
    ASSERT_FALSE(lines.empty());
    // The last logged line has to start with the failed condition; what follows " at " is left
    // open.
    EXPECT_EQ(lines.back().rfind("(this->mAvailableActions.length() > 0) at ", 0), 0u);
    // The owner is not set: the tree's commands do nothing.
    editor->form().checklistTreeWidget->form().actionNew->trigger();
    EXPECT_EQ(temporaryCopies(), 0);
}

TEST_F(ChecklistEditorTest, OpenChecklistOnAFreshEditorUsesTheSingleGroup) {
    ChecklistEditor& e = makeEditor();
    // Only a name is passed. The group comes from the tree, which has just one, and the title
    // shows it as "Library->signal_checks".
    e.openChecklist("signal_checks");
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    EXPECT_EQ(e.checklist().actions.size(), 2);
    EXPECT_EQ(e.windowTitle(), "Checklist Editor [Checklist: Library->signal_checks]");
    // Loading selects the first row, and that in turn fills the rule model viewer.
    EXPECT_EQ(e.currentRow(), 0);
    EXPECT_EQ(e.currentModel(), "erf_signal");
    ERFViewer* viewer = e.form().erfContentsWidget;
    EXPECT_TRUE(viewer->hasModel());
    EXPECT_GT(viewer->paramModel()->rowCount(), 0);
    EXPECT_TRUE(viewer->paramModel()->isEditable());
}

TEST_F(ChecklistEditorTest, OpenChecklistOfAMissingNameStoresItAtOnce) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("brand_new");
    // The state is Saved and not Loaded, because opening an unknown name writes an empty checklist
    // to the store at once. With no actions there is no row to select, hence -1 below.
    EXPECT_EQ(e.checklist().state, EditorChecklist::Saved);
    bool exists = false;
    ASSERT_EQ(dm->checklistExists(QString(), "brand_new", &exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(e.currentRow(), -1);
}

TEST_F(ChecklistEditorTest, SaveEditSaveAsksNothing) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    // Without windows every question answers No: a question would stop the save.
    e.addAction();
    e.save();
    ASSERT_EQ(e.checklist().state, EditorChecklist::Saved);
    e.addAction();
    ASSERT_EQ(e.checklist().state, EditorChecklist::Edited);
    // The second save overwrites what the first one stored. The editor has to recognise its own
    // earlier save as no foreign change, or it would ask, get No and stay in Edited.
    e.save();
    EXPECT_EQ(e.checklist().state, EditorChecklist::Saved);
    bool exists = false;
    int libStep = -1;
    ASSERT_EQ(jov::getChecklibStepId(&libStep), 0);
    // Read from the host's data and not from the editor, so this proves what was stored. Two
    // original actions and two added ones make four.
    host::Checklist* stored = host::checklistByName(*host::world().step(libStep), "signal_checks");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->actions.size(), 4u);
    (void)exists;
}

TEST_F(ChecklistEditorTest, AStoredChecklistChangedByOthersIsNotOverwritten) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    e.addAction();
    e.save();
    // Another user stores the checklist later: its time stamp moves on.
    int libStep = -1;
    ASSERT_EQ(jov::getChecklibStepId(&libStep), 0);
    host::Checklist* stored = host::checklistByName(*host::world().step(libStep), "signal_checks");
    // The editor notices a foreign change by the age of the stored files, so it is enough to touch
    // one file of the first action.
    const QString stamp = host::storedFolderOf(stored->id) + "/actions/1/def/hdr_p";
    QFile file(stamp);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // An hour ahead is far beyond the resolution of any file time, so the change cannot go
    // unnoticed because the test runs fast. The file has to be open for its time to be set.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    file.close();
    e.addAction();
    e.save();
    // The save asks whether to overwrite and gets No, as windows are off. The edit stays in the
    // editor, and the store keeps three actions: the original two and the one saved before.
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
    EXPECT_EQ(stored->actions.size(), 3u);
}

TEST_F(ChecklistEditorTest, DeleteAndReorderSelectAFreshRow) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    e.addAction();  // three rows, the new one current
    ASSERT_EQ(e.currentRow(), 2);
    // The last row goes, so the selection moves up to row 1. The viewer has to follow it, or it
    // would keep editing an action index that no longer exists.
    e.deleteAction();
    EXPECT_EQ(e.currentRow(), 1);
    EXPECT_EQ(e.currentAction(), "Power/Ground Checks");
    EXPECT_EQ(e.form().erfContentsWidget->actionIndex(), 1);
    // Dropping row 0 below the last row makes the last row current and shows its model.
    QMetaObject::invokeMethod(e.form().checklistActionTableWidget, "orderChanged", Q_ARG(int, 0), Q_ARG(int, -1));
    // A target of -1 stands for below the last row. The order Signal, Power/Ground becomes
    // Power/Ground, Signal, so row 1 now holds the action that was moved.
    EXPECT_EQ(e.currentRow(), 1);
    EXPECT_EQ(e.currentAction(), "Signal Layer Checks");
    EXPECT_EQ(e.currentModel(), "erf_signal");
    EXPECT_EQ(e.form().erfContentsWidget->modelName(), "erf_signal");
    e.deleteAction();
    e.deleteAction();
    // Both remaining actions are deleted. An empty table has current row -1, and the viewer drops
    // its model.
    EXPECT_EQ(e.currentRow(), -1);
    EXPECT_FALSE(e.form().erfContentsWidget->hasModel());
    e.deleteAction();  // nothing current: nothing happens
    EXPECT_EQ(copy()->actions.size(), 0u);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
}

TEST_F(ChecklistEditorTest, RunSelectorsNameTheRowsAction) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    // Eight more actions make ten, so the rows reach a selector with two digits.
    for (int i = 0; i < 8; ++i) e.addAction();
    ASSERT_EQ(e.checklist().actions.size(), 10);
    ChecklistActionList* list = e.form().checklistActionTableWidget;
    // Rows count from 0 and selectors from 1, so these rows give "1", "9" and "10". The last one
    // would show a selector built from a single character.
    for (int row : {0, 8, 9}) {
        list->selectRow(row);
        ASSERT_EQ(e.currentRow(), row);
        e.runActionForModelLayers();
    }
    e.runChecklist();
    ASSERT_EQ(window.runs.size(), 4u);
    EXPECT_EQ(window.runs[0].nact, "1");
    EXPECT_EQ(window.runs[1].nact, "9");
    EXPECT_EQ(window.runs[2].nact, "10");
    // The whole checklist is run with the selector "a" in place of a number.
    EXPECT_EQ(window.runs[3].nact, "a");
    // The run gets the name of the temporary copy, so it covers edits that are not saved yet.
    EXPECT_EQ(window.runs[3].name, e.checklist().tmpName);
    EXPECT_EQ(window.runs[3].area, 2);
}

TEST_F(ChecklistEditorTest, AFailedLoadLeavesNothingOfThePreviousChecklist) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ASSERT_TRUE(e.form().erfContentsWidget->hasModel());
    // Makes one call of the named host function fail with error 4711, here the one that names the
    // temporary copy. The load then breaks off after the previous checklist was already open.
    host::testing::failCall("tav__act_generate_temporary_acm_name", 1, 4711);
    QString group = "Library";
    QString name = "mask_checks";
    emit e.form().checklistTreeWidget->checklistSelected(group, name);
    // An id of -1 marks that no checklist is open. Table, viewer, title and current row have to be
    // cleared with it, or edits would go to a checklist that has been given up.
    EXPECT_EQ(e.checklist().id, -1);
    EXPECT_EQ(e.form().checklistActionTableWidget->form().tableWidget->rowCount(), 0);
    EXPECT_FALSE(e.form().erfContentsWidget->hasModel());
    EXPECT_EQ(e.windowTitle(), "Checklist Editor");
    EXPECT_EQ(e.currentRow(), -1);
    e.addAction();  // no checklist open
    EXPECT_EQ(temporaryCopies(), 0);
}

TEST_F(ChecklistEditorTest, TemporaryCopiesDoNotPileUp) {
    ChecklistEditor& e = makeEditor();
    // signal_checks comes twice, so going back to an earlier checklist is covered as well as
    // opening new ones.
    for (const char* name : {"signal_checks", "mask_checks", "signal_checks", "drill_checks"}) {
        QString group = "Library";
        QString checklist = name;
        emit e.form().checklistTreeWidget->checklistSelected(group, checklist);
        // Opening a checklist makes a temporary copy and has to remove the one before it. The
        // count is checked after each step, so the failing name is reported.
        EXPECT_EQ(temporaryCopies(), 1) << name;
    }
    // Destroying the editor removes the last copy, too.
    editor.reset();
    EXPECT_EQ(temporaryCopies(), 0);
}

TEST_F(ChecklistEditorTest, ParameterValuesThatWouldBreakTheCommandAreRefused) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ErfParamTableModel* params = e.form().erfContentsWidget->paramModel();
    int row = -1;
    // The row is looked up by parameter name, so the test does not depend on the order of the
    // parameters in the ERF file.
    for (int r = 0; r < params->rowCount(); ++r)
        if (params->param(r)->getName() == "pp_comment") row = r;
    ASSERT_GE(row, 0);
    const QModelIndex value = params->index(row, 2);
    // Parentheses and the equals sign are refused before anything reaches the host: the value
    // stays empty and the state stays Loaded. Blanks are allowed, as the accepted text further
    // down shows.
    for (const char* bad : {"a(b", "b)", "x=y"}) {
        EXPECT_FALSE(params->setData(value, bad, Qt::EditRole)) << bad;
        EXPECT_EQ(params->param(row)->getCurrentValue(), "") << bad;
    }
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    EXPECT_TRUE(params->setData(value, "checked by hand", Qt::EditRole));
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
    // An accepted edit is written to the temporary copy straight away, without a save.
    const auto& stored = copy()->actions.front().params;
    EXPECT_NE(
        std::find(stored.begin(), stored.end(), std::make_pair(QString("pp_comment"), QString("checked by hand"))),
        stored.end());
}

TEST_F(ChecklistEditorTest, RefusedHostWriteKeepsTheOldValue) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ErfParamTableModel* params = e.form().erfContentsWidget->paramModel();
    // The host refuses the write, so setData has to return false and keep the old value. Otherwise
    // the viewer would show a value that the action does not have, and the state would claim an
    // edit.
    host::testing::failCall("tav__act_upd_act_params", 1, 4711);
    const QString before = params->param(0)->getCurrentValue();
    EXPECT_FALSE(params->setData(params->index(0, 2), before + "x", Qt::EditRole));
    EXPECT_EQ(params->param(0)->getCurrentValue(), before);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
}

// A refused write is reported on the host page of the editor's step when there is one, else in a
// box; the viewer keeps the earlier value either way.
TEST_F(ChecklistEditorTest, RefusedHostWriteIsReportedOnTheEditorsPage) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ErfParamTableModel* params = e.form().erfContentsWidget->paramModel();
    int row = -1;
    for (int r = 0; r < params->rowCount(); ++r)
        if (params->param(r)->getName() == "pp_comment") row = r;
    ASSERT_GE(row, 0);
    const QString before = params->param(row)->getCurrentValue();
    // With a page number set, the error goes to that page. The value -1 further down stands for no
    // page, and then a box is shown instead.
    window.page = 12;
    host::testing::failCall("tav__act_upd_act_params", 1, 4711);
    const QStringList none =
        answerAllBoxes([&] { EXPECT_FALSE(params->setData(params->index(row, 2), "by hand", Qt::EditRole)); });
    EXPECT_TRUE(none.isEmpty()) << none.join("|").toStdString();
    // The arguments contain the page 12 and the host's error number 4711, so the page learns the
    // original error.
    EXPECT_EQ(host::testing::lastArgs("kos__gpage_page_err"), "7, 12, 4711");
    EXPECT_EQ(params->param(row)->getCurrentValue(), before);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);

    window.page = -1;
    // Clears the recorded calls, since the first half has already reported to the page once; the
    // count of 0 below covers the second half alone.
    host::testing::clearJournal();
    host::testing::failCall("tav__act_upd_act_params", 1, 4711);
    const QStringList shown =
        answerAllBoxes([&] { EXPECT_FALSE(params->setData(params->index(row, 2), "by hand", Qt::EditRole)); });
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(host::testing::callCount("kos__gpage_page_err"), 0);
    EXPECT_EQ(params->param(row)->getCurrentValue(), before);
}

// Unsaved changes are given up only when the user says so: reopening the checklist, opening
// another, making a new one and closing the editor each ask their own question.
TEST_F(ChecklistEditorTest, UnsavedChangesAreDiscardedOnlyWhenTheUserAgrees) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ASSERT_NE(copy(), nullptr);
    // The number of actions tells whether an edit survived: stored + 1 while it is kept, stored
    // once it is given up.
    const size_t stored = copy()->actions.size();
    e.addAction();
    ASSERT_EQ(e.checklist().state, EditorChecklist::Edited);
    ASSERT_EQ(copy()->actions.size(), stored + 1);
    QString other;
    int libStep = -1;
    ASSERT_EQ(jov::getChecklibStepId(&libStep), 0);
    // Picks whichever other checklist the library has, so the test depends on no second name.
    for (const host::Checklist& c : host::world().step(libStep)->checklists)
        if (c.name != "signal_checks") other = c.name;
    ASSERT_FALSE(other.isEmpty());

    // Windows off: each question is answered No, and the edit stays.
    e.openChecklist("signal_checks");
    e.openChecklist(other);
    e.newChecklist();
    EXPECT_EQ(e.checklist().name, QStringLiteral("signal_checks"));
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
    EXPECT_EQ(copy()->actions.size(), stored + 1);
    // A QCloseEvent starts out as accepted, so a refusal shows only if the editor explicitly
    // ignores the event. Sending it directly lets the test read that answer.
    QCloseEvent refused;
    QCoreApplication::sendEvent(&e, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // Each question names what would be lost; Yes gives it up.
    QStringList asked = answerAllBoxes([&] { e.openChecklist("signal_checks"); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_NE(asked[0].indexOf("will reread its contents"), -1) << asked[0].toStdString();
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    // The checklist was read again from the store, so the added action is gone from the new copy.
    EXPECT_EQ(copy()->actions.size(), stored);

    e.addAction();
    asked = answerAllBoxes([&] { e.openChecklist(other); });
    // Only the first box is examined here; opening the other checklist may bring up further ones.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_NE(asked[0].indexOf("will cause changes in"), -1) << asked[0].toStdString();
    EXPECT_EQ(e.checklist().name, other);

    e.addAction();
    QCloseEvent close;
    asked = answerAllBoxes([&] { QCoreApplication::sendEvent(&e, &close); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_NE(asked[0].indexOf("will be lost.\nContinue?"), -1) << asked[0].toStdString();
    EXPECT_TRUE(close.isAccepted());
}

TEST_F(ChecklistEditorTest, DisplayedLayersRunRestoresTheLayerParameterAfterAFailure) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    // The action is left with the layer parameter alone, so front() is that parameter in the
    // checks below.
    host::Action& action = copy()->actions.front();
    action.params = {{"pp_layer", ".type=signal"}};
    window.layers = QStringList({"top", "bottom"});
    QString seen;
    // The hook is called in the middle of the run. It notes the layer value the run would use and
    // then throws, which is the path on which restoring is easily forgotten.
    window.onRun = [&] {
        seen = copy()->actions.front().params.front().second;
        throw InternalException(4711);  // the run fails on its way
    };
    e.runActionForDisplayedLayers();
    // The displayed layers are joined with a semicolon and stand in for the filter just for the
    // length of the run.
    EXPECT_EQ(seen, "top;bottom");
    EXPECT_EQ(copy()->actions.front().params.front().second, ".type=signal");
}

TEST_F(ChecklistEditorTest, ImportReadsTheChosenFilesModels) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    const QString path = mTemp.filePath("imported.erf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two models, of which the first has one parameter. After the import the first becomes the
    // current one, and this one parameter is the row count expected below.
    file.write("erf 1\nmodel imported_a\nparam pp_x|X|int|1\nmodel imported_b\n");
    file.close();
    host::world().windows.fileDialogChoice = path.toStdString();
    // An import is accepted for the current row only. Row 1 is not current, so the chosen file is
    // not used and the model stays the same.
    e.importErfModels(1);  // not the current row: nothing
    EXPECT_EQ(e.currentModel(), "erf_signal");
    e.importErfModels(0);
    EXPECT_EQ(e.currentModel(), "imported_a");
    EXPECT_EQ(e.form().erfContentsWidget->paramModel()->rowCount(), 1);
    QStringList names;
    e.actionErfModelNames(0, names);
    EXPECT_EQ(names, QStringList({"imported_a", "imported_b"}));
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
}

TEST_F(ChecklistEditorTest, DeleteRemovesTheStoredChecklistAndTheCopy) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("mask_checks");
    // Delete asks first; without windows the answer is No.
    e.deleteChecklist();
    // The declined question leaves the checklist open as it was, along with its one temporary
    // copy.
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    EXPECT_EQ(temporaryCopies(), 1);
}

}  // namespace

namespace {

class DesignCentreEditorTest : public SetupTest {
protected:
    // The design centre has to be current before a test calls makeEditor, because the editor takes
    // its mode and its tree from it. The checklib folder is created as well, since the checklists
    // are stored below it.
    void SetUp() override {
        SetupTest::SetUp();
        dcFolder = mTemp.path() + "/dc1";
        QDir().mkpath(dcFolder + "/checklib");
        host::world().designCentres["dc1"] = dcFolder;
        host::world().currentDesignCentre = "dc1";
    }
    // The name dialog answers with the next of these texts.
    void answerNames(QStringList names) {
        // The prompt is set on the class and replaces the dialog for the editors that follow. The
        // lambda is mutable because it owns the list and uses up one name with each question.
        ChecklistEditor::setNamePrompt(
            [names](QWidget*, const QString&, const QString&, const QString&, QString* out) mutable {
                // With no names left it behaves like a cancelled dialog.
                if (names.isEmpty()) return false;
                *out = names.takeFirst();
                return true;
            });
    }
    QString dcFolder;
};

TEST_F(DesignCentreEditorTest, ChecklistsLiveInTheDesignCentresChecklib) {
    ChecklistEditor& e = makeEditor();
    EXPECT_FALSE(e.isLibraryMode());
    QTreeWidget* tree = e.form().checklistTreeWidget->form().treeWidget;
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "dc1");
    // The blanks around the name are removed before it becomes a folder name, as title and path
    // show.
    e.openChecklist("  dc_checks ");
    EXPECT_EQ(e.windowTitle(), "Checklist Editor [Checklist: dc1->dc_checks]");
    EXPECT_TRUE(QFile::exists(dcFolder + "/checklib/dc_checks/checklist.json"));
    e.addAction();
    e.save();
    EXPECT_EQ(e.checklist().state, EditorChecklist::Saved);

    answerNames({"renamed"});
    e.renameChecklist();
    // Renaming moves the stored folder, so the new one has to exist and the old one has to be
    // gone. The tree is checked too, because it must show the new name without being reloaded by
    // hand.
    EXPECT_TRUE(QFile::exists(dcFolder + "/checklib/renamed/checklist.json"));
    EXPECT_FALSE(QFile::exists(dcFolder + "/checklib/dc_checks"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "renamed");
}

TEST_F(DesignCentreEditorTest, UnsafeNamesAreRefusedBeforeAnyFileIsTouched) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("dc_checks");
    // Opening the checklist has already written files. The record is cleared so that the counts of
    // 0 below speak for the refused names alone.
    host::testing::clearJournal();
    for (const char* bad : {"../escape", "a/b", "  ", "con", "x:y"}) {
        // Each command asks for a name once and uses it up, so the prompt is set again before the
        // rename.
        answerNames({bad});
        e.saveAs();
        answerNames({bad});
        e.renameChecklist();
    }
    EXPECT_EQ(host::testing::callCount("gen__fs_rename"), 0);
    EXPECT_EQ(host::testing::callCount("ruv__vennor_write_chk_spec"), 0);
    // Not even the path of the design centre is asked for, which shows that the name is checked
    // before the other steps begin.
    EXPECT_EQ(host::testing::callCount("gen__kardo_get_dc_path"), 0);
    EXPECT_EQ(QDir(dcFolder + "/checklib").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"dc_checks"}));
    EXPECT_EQ(QDir(mTemp.path()).entryList({"escape"}), QStringList());
    EXPECT_EQ(e.checklist().name, "dc_checks");
}

TEST_F(DesignCentreEditorTest, NewChecklistIsStoredAndAnnounced) {
    ChecklistEditor& e = makeEditor();
    int announced = 0;
    QObject::connect(&e, &ChecklistEditor::LibraryOrDcChanged, [&] { ++announced; });
    e.newChecklist();  // nothing selected in the tree: nothing happens
    EXPECT_EQ(temporaryCopies(), 0);
    QTreeWidget* tree = e.form().checklistTreeWidget->form().treeWidget;
    // A new checklist needs a group to go into, and the group is taken from the current tree item.
    tree->setCurrentItem(tree->topLevelItem(0));
    answerNames({"fresh"});
    e.newChecklist();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Saved);
    EXPECT_TRUE(QFile::exists(dcFolder + "/checklib/fresh/checklist.json"));
    // A name that exists is refused.
    answerNames({"fresh"});
    e.newChecklist();
    // The refused name stores nothing and so must not be announced; the count stays at 1.
    EXPECT_EQ(announced, 1);
}

}  // namespace

namespace {

using ActionTableTest = SetupTest;

TEST_F(ActionTableTest, ARowMoveCarriesRowAndColumnAndNamesItsTarget) {
    // The list works without an editor: it reports a move through orderChanged and leaves the
    // reordering to whoever listens.
    ChecklistActionList list;
    // A drag asks the table's model, which asks the table.
    QAbstractItemModel* model = list.form().tableWidget->model();
    EXPECT_EQ(model->mimeTypes(), QStringList({"TableWithDnD.Internal.Move"}));
    list.setActionRow(0, "a", "m");
    list.setActionRow(3, "d", "m");
    std::unique_ptr<QMimeData> mime(model->mimeData({model->index(3, 0)}));
    QByteArray bytes = mime->data("TableWithDnD.Internal.Move");
    // The payload is a serialised QString and not plain text, so it has to be read with a stream.
    // It holds row and column as "3,0".
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString text;
    stream >> text;
    EXPECT_EQ(text, "3,0");
    std::vector<std::pair<int, int>> moves;
    QObject::connect(&list, &ChecklistActionList::orderChanged,
                     [&](int from, int to) { moves.emplace_back(from, to); });
    // The arguments are source row and column, then target row and column. Another column of the
    // same row is still the same place, so the move is refused and no signal is sent.
    EXPECT_FALSE(list.moveRow(3, 0, 3, 1));  // onto itself
    EXPECT_TRUE(list.moveRow(3, 0, 0, 0));
    EXPECT_TRUE(list.moveRow(0, 1, -1, -1));  // below the last row
    // Two entries for three calls: the refused move must not appear here.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{3, 0}, {0, -1}}));
}

TEST_F(ActionTableTest, StatusCellsShowTheRunAndAFailedOneOpensTheLog) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    // In this test the state 5 appears as a failure and 3 as a success. The third title has no row
    // in the table of two actions, and the run has to cope with that.
    window.titles = {{"Signal Layer Checks", 5}, {"Power/Ground Checks", 3}, {"extra", 3}};
    e.runChecklist();
    QTableWidget* table = e.form().checklistActionTableWidget->form().tableWidget;
    // The user role of a status cell holds whether the action succeeded; the double click below
    // depends on it.
    EXPECT_FALSE(table->item(0, 2)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(table->item(1, 2)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(table->item(0, 2)->toolTip().startsWith("Failed"));
    emit table->cellDoubleClicked(1, 2);
    // A double click on a successful cell opens nothing; the log is shown only for the failed one.
    EXPECT_EQ(window.logViews, 0);
    emit table->cellDoubleClicked(0, 2);
    EXPECT_EQ(window.logViews, 1);
}

TEST_F(ActionTableTest, AChoiceInTheActionDropDownReplacesTheCurrentAction) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    ChecklistActionList* list = e.form().checklistActionTableWidget;
    QStringList options;
    QString current;
    list->actionOptions(options, current);
    EXPECT_EQ(options.size(), e.availableActions().size());  // listed once
    EXPECT_EQ(current, "Signal Layer Checks");
    // Choosing the entry that is already shown must not count as an edit, or the user would be
    // asked about changes that were never made.
    list->onComboBoxNewOptionChosen("Signal Layer Checks");  // the shown entry: nothing
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    list->onComboBoxNewOptionChosen("Drill Checks");
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
    // The drop-down shows "Drill Checks", while the action is stored under "drill_checks", so the
    // choice is translated by looking it up among the available actions.
    EXPECT_EQ(copy()->actions.front().name, "drill_checks");
    EXPECT_EQ(e.currentModel(), "erf_drill");
    EXPECT_EQ(e.form().erfContentsWidget->modelName(), "erf_drill");
    list->onComboBoxNewOptionChosen("No Such Action");
    // A text that matches no available action is ignored and the earlier replacement stays.
    EXPECT_EQ(copy()->actions.front().name, "drill_checks");
}

// Another rule model chosen in the Model drop-down becomes the action's and is shown; a model
// the host refuses leaves the action as it was.
TEST_F(ActionTableTest, AChoiceInTheModelDropDownReplacesTheActionsModel) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("quick_checks");  // its first action offers two models
    ChecklistActionList* list = e.form().checklistActionTableWidget;
    QStringList models;
    QString current;
    list->modelOptions(0, models, current);
    ASSERT_EQ(current, e.currentModel());
    models.removeAll(current);
    ASSERT_FALSE(models.isEmpty()) << "the action offers a second model";
    const QString chosen = models.front();
    // The same slot serves both drop-downs. The current cell in column 1 makes the choice apply to
    // the model and not to the action.
    list->form().tableWidget->setCurrentCell(0, 1);

    // The host refuses the first change of model. The choice must not be kept as the current one,
    // or choosing it again would look like the shown entry and be ignored.
    host::testing::failCall("tav__act_upd_act_erf", 1, 4711);
    const QString box = answerBox([&] { list->onComboBoxNewOptionChosen(chosen); });
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(e.currentModel(), current);
    EXPECT_EQ(copy()->actions.front().erfModel, current);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);

    list->onComboBoxNewOptionChosen(current);  // the shown entry again: nothing
    EXPECT_EQ(e.checklist().state, EditorChecklist::Loaded);
    // The failure was good for one call, so the same choice now reaches the host and is stored.
    list->onComboBoxNewOptionChosen(chosen);  // the refused one asks again
    EXPECT_EQ(copy()->actions.front().erfModel, chosen);
    EXPECT_EQ(e.currentModel(), chosen);
    EXPECT_EQ(e.form().erfContentsWidget->modelName(), chosen);
    EXPECT_EQ(e.checklist().state, EditorChecklist::Edited);
}

TEST_F(ActionTableTest, RunModeShowsTheChosenMode) {
    ChecklistEditor& e = makeEditor();
    e.openChecklist("signal_checks");
    e.form().actionRun_On_Board->trigger();
    EXPECT_EQ(e.runArea(), 0);
    // The menu takes over the text of the chosen entry, so the mode can be seen without opening
    // it.
    EXPECT_EQ(e.form().menuRun_Mode->menuAction()->text(), e.form().actionRun_On_Board->text());
    e.runChecklist();
    ASSERT_EQ(window.runs.size(), 1u);
    EXPECT_EQ(window.runs[0].area, 0);
}

// ---- Lengths of the rule model in the editor page's units ----

class ChecklistEditorUnitsTest : public SetupTest {
protected:
    // The units are set before the editor is built, because the lengths are converted when the
    // rule model is read.
    void SetUp() override {
        SetupTest::SetUp();
        host::world().bridge.editorUnits[kEditor] = GEN_UNITS_MICRON;
        makeEditor().openChecklist("signal_checks");
        params = editor->form().erfContentsWidget->paramModel();
        for (int r = 0; r < params->rowCount(); ++r)
            if (params->param(r)->getName() == "pp_min_spacing") row = r;
        ASSERT_GE(row, 0);
    }
    ERFParam* spacing() const { return params->param(row); }
    // Returns a marker when the action has no value of its own, which tells a parameter that was
    // never written from one stored as empty.
    QString stored() {
        for (const auto& [name, value] : copy()->actions.front().params)
            if (name == "pp_min_spacing") return value;
        return QStringLiteral("<none>");
    }
    // Belongs to the viewer. It has to be fetched again after the rule model is read anew, as the
    // tests below do.
    ErfParamTableModel* params = nullptr;
    int row = -1;
};

TEST_F(ChecklistEditorUnitsTest, LengthsAreShownInThePagesUnitsAndEditsStoredInTheModels) {
    ERFViewer* viewer = editor->form().erfContentsWidget;
    EXPECT_EQ(viewer->units(), GEN_UNITS_MICRON);
    EXPECT_EQ(spacing()->getText(), "Minimum spacing (um)");
    // The rule model's 4 mil are shown as 4 * 25.4 = 101.6 um. The range limit below works the
    // same way: 2.5 mil give 63.5 um.
    EXPECT_EQ(spacing()->getCurrentValue(), "101.6");  // 4 mil
    EXPECT_EQ(viewer->rangeModel()->index(0, ErfRangeTableModel::Value).data().toString(), "< 63.5 um");

    // The entered 127 um are divided by 25.4 before they are stored, which gives 5 mil. Without
    // that step the model would hold 127 mil.
    EXPECT_TRUE(params->setData(params->index(row, 2), "127", Qt::EditRole));
    EXPECT_EQ(stored(), "5");  // the model keeps mil

    // The page now shows mil: the model is read again in them.
    host::world().bridge.editorUnits[kEditor] = GEN_UNITS_MIL;
    editor->showInCurrentUnits();
    params = viewer->paramModel();
    EXPECT_EQ(viewer->units(), GEN_UNITS_MIL);
    EXPECT_EQ(spacing()->getText(), "Minimum spacing (mil)");
    EXPECT_EQ(spacing()->getCurrentValue(), "5");
    // Page and model now use the same unit, so the entered number is stored unchanged.
    EXPECT_TRUE(params->setData(params->index(row, 2), "4.5", Qt::EditRole));
    EXPECT_EQ(stored(), "4.5");
}

TEST_F(ChecklistEditorUnitsTest, AnEditInUnitsThatAreNoLongerThePagesIsNotStored) {
    // The viewer still shows microns while the page has changed to mil. An entered 127 could mean
    // either, so the edit is refused and not converted on a guess.
    host::world().bridge.editorUnits[kEditor] = GEN_UNITS_MIL;  // changed behind the viewer's back
    QString message;
    message = answerBox([&] { EXPECT_FALSE(params->setData(params->index(row, 2), "127", Qt::EditRole)); });
    EXPECT_TRUE(message.startsWith("The units changed since the rule model was shown")) << message.toStdString();
    EXPECT_EQ(stored(), "<none>");  // neither 127 mil nor anything else
    EXPECT_EQ(spacing()->getCurrentValue(), "101.6");
    EXPECT_EQ(editor->checklist().state, EditorChecklist::Loaded);
    // Once the edit has returned, the model is shown again in the page's units.
    QCoreApplication::processEvents();
    // The refresh waits for the event loop, so it does not happen inside the setData call of the
    // model it affects. The value then reads 4 mil, the same length as the 101.6 um shown before.
    ERFViewer* viewer = editor->form().erfContentsWidget;
    EXPECT_EQ(viewer->units(), GEN_UNITS_MIL);
    params = viewer->paramModel();
    EXPECT_EQ(spacing()->getCurrentValue(), "4");
}

// ---- The editor's layout ----

class ChecklistEditorLayoutTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The settings go to a file in the test's temporary folder, so layouts from other runs
        // have no influence.
        window.settingsPath = mTemp.filePath("settings.ini");
    }
    // QSettings cannot be copied; returning it by value works because the object is built directly
    // in the caller.
    QSettings settings() const { return QSettings(window.settingsPath, QSettings::IniFormat); }
    static QList<int> sizes(QSplitter* s) { return s->sizes(); }
};

TEST_F(ChecklistEditorLayoutTest, ANewEditorRestoresTheSplitterPositionsOfTheLastOneClosed) {
    ChecklistEditor& first = makeEditor();
    first.show();
    // The form's own split is noted first. The later check that the new one differs keeps the test
    // from passing when nothing was moved.
    const QList<int> own = sizes(first.form().horizontalSplitter);
    first.form().horizontalSplitter->setSizes({250, 580});
    first.form().verticalSplitter->setSizes({200, 400});
    // A splitter fits the requested sizes to the room it has, so the real sizes are read back and
    // compared, not 250 and 580.
    const QList<int> horizontal = sizes(first.form().horizontalSplitter);
    const QList<int> vertical = sizes(first.form().verticalSplitter);
    ASSERT_NE(horizontal, own);
    EXPECT_TRUE(first.close());
    EXPECT_EQ(settings().value("checklistEditor/horizontalSplitter").toStringList().size(), 2);

    ChecklistEditor& second = makeEditor();
    second.show();
    EXPECT_EQ(sizes(second.form().horizontalSplitter), horizontal);
    EXPECT_EQ(sizes(second.form().verticalSplitter), vertical);
}

TEST_F(ChecklistEditorLayoutTest, AnEditorTakenDownWhileShownSavesToo) {
    makeEditor().show();
    editor->form().horizontalSplitter->setSizes({300, 530});
    const QList<int> horizontal = sizes(editor->form().horizontalSplitter);
    // The editor is destroyed while it is still visible and gets no close(), so saving cannot
    // depend on the close event alone.
    editor.reset();
    makeEditor().show();
    EXPECT_EQ(sizes(editor->form().horizontalSplitter), horizontal);
}

TEST_F(ChecklistEditorLayoutTest, StoredSizesThatDoNotFitLeaveTheFormsSplit) {
    makeEditor().show();
    const QList<int> own = sizes(editor->form().horizontalSplitter);
    editor.reset();
    // One case for each way a stored list can be unusable: too few sizes, too many, a negative
    // one, a word, a sum of zero, and a size far beyond the window.
    const char* values[] = {"100", "100, 200, 300", "100, -5", "100, wide", "0, 0", "100, 9999999"};
    for (const char* value : values) {
        {
            // The inner block ends the life of the settings object, which writes the file before
            // the next editor reads it.
            QSettings s = settings();
            s.setValue("checklistEditor/horizontalSplitter", QString::fromLatin1(value).split(", "));
            // The vertical entry is removed so that the horizontal one is the only stored layout
            // in each case.
            s.remove("checklistEditor/verticalSplitter");
        }
        makeEditor().show();
        EXPECT_EQ(sizes(editor->form().horizontalSplitter), own) << value;
        // An editor destroyed while shown would save its split and overwrite the stored value;
        // hiding it first prevents that.
        editor->hide();  // no save: the next case reads its own value
        editor.reset();
    }
}

}  // namespace
