// The customization dialog: its save menu and the saves at each level, closing with and without
// changes, the checks of its tabs, and the result window's Options action.
#include "../window/window_fixture.h"
#include "customization_fixture.h"
#include "setup/jov_catweightdommodel.h"
#include "setup/jov_options.h"
#include "setup/jov_optionsfilterproxy.h"
#include "window/jov_resview.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Drives a real OptionsDialog through its menu actions, models, delegates and key presses, then
// checks the store's document, the written customization files and what the window was told.
// open() builds the dialog on a fake window object that records titles and refreshes. An edit goes
// into the store's document at once, a save writes that document to one folder's file, and
// readBack parses the file again. Message boxes are answered with answerBoxes or okBoxText; an
// action triggered outside them runs without windows, where a question takes No. The last test
// goes through the real result window instead, with a timer working inside the modal dialog.
class OptionsDialogTest : public CustomizationTest {
protected:
    // The dialog is deleted before the base class tears down, so its models and their testers are
    // gone before whatever they were built on is reset.
    void TearDown() override {
        dialog.reset();
        CustomizationTest::TearDown();
    }

    // Assigning to the member builds the new dialog first and deletes the old one after it. A test
    // that opens twice therefore calls dialog.reset() itself, so that two dialogs never work on
    // one store at the same time.
    OptionsDialog& open() {
        dialog = std::make_unique<OptionsDialog>(&window, nullptr);
        // In Fatal mode a model that breaks the item model contract, such as a wrong parent or a
        // missing row signal, aborts the test program at that spot. The testers are children of
        // the dialog and go with it.
        const auto mode = QAbstractItemModelTester::FailureReportingMode::Fatal;
        for (QAbstractItemModel* m : std::initializer_list<QAbstractItemModel*>{
                 dialog->catWeightDomModel(), dialog->aaFilterProxyModel(), dialog->exChkFilterProxyModel(),
                 dialog->viewsFilterProxyModel()})
            new QAbstractItemModelTester(m, mode, dialog.get());
        return *dialog;
    }

    CatWeightDomModel* model() const { return dialog->catWeightDomModel(); }
    // A path lists row numbers from the root down: "0/0" is the Etch area in the first group,
    // "0/0/0" its first action, and "0/0/0/0/0" a category below that action's first overwrite.
    QModelIndex at(const char* path) const { return model()->indexOfRowPath(QString::fromLatin1(path)); }
    // An edit of the Etch area's weight, as the user makes it in the weights column.
    bool setEtchWeight(const char* weight) const {
        // Column 1 holds the weight. The result is the model's own answer, so a caller can tell an
        // edit that was taken from one that was refused.
        return model()->setData(at("0/0").siblingAtColumn(1), QString::fromLatin1(weight));
    }
    static QString etchWeight(const QDomDocument& doc) {
        // A missing attribute gives a null string, which compares equal to "". The tests use ""
        // for "no weight stored"; a document without an Etch element would read the same.
        return doc.elementsByTagName("Etch").at(0).toElement().attribute("weight");
    }

    QPushButton* saveButton() const {
        return qobject_cast<QPushButton*>(dialog->form().buttonBox->button(QDialogButtonBox::Save));
    }
    QStringList saveEntries() const {
        QStringList texts;
        // Menu order is kept, and the tests compare the whole list, so an extra entry fails as
        // well as a moved one.
        for (QAction* a : saveButton()->menu()->actions()) texts << a->text();
        return texts;
    }

    // Declared before the dialog because members are destroyed in reverse order: the dialog is
    // given a pointer to this object and has to go first.
    FakeOptionsServices window;
    std::unique_ptr<OptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, TheSaveMenuOffersTheDesignCentreOnlyWhenTheHostReportsOne) {
    open();
    ASSERT_TRUE(saveButton()->menu());
    EXPECT_EQ(saveButton()->menu()->objectName(), "SaveMenu");
    EXPECT_EQ(saveEntries(), (QStringList{"In User Folder", "In System Folder"}));
    // The host's report changes between two dialogs, not under an open one. What is checked is the
    // menu as a dialog builds it, not a live update.
    dialog.reset();
    useDesignCentre();
    open();
    EXPECT_EQ(saveEntries(), (QStringList{"In User Folder", "In north_dc Folder", "In System Folder"}));
    EXPECT_EQ(dialog->windowTitle(), "JOV Customization");
}

TEST_F(OptionsDialogTest, ASaveAtEachLevelIsReadBackAndRetitlesAndRefreshesTheWindow) {
    useDesignCentre();
    // With the user's file in place the first save would ask whether to replace it, and without
    // windows that question takes No, so nothing would be written.
    QFile::remove(userFile());
    // Each case pairs a menu entry with the file it must write and the level the window must be
    // told. The entry is a function of the dialog, so the action is looked up when it is needed.
    const struct {
        int level;
        QAction* (*entry)(OptionsDialog&);
        QString file;
    } cases[] = {
        {16, [](OptionsDialog& d) { return d.form().actionIn_User_Folder; }, userFile()},
        {8, [](OptionsDialog& d) { return d.form().actionIn_Design_Center_Folder; }, centreFile()},
        {2, [](OptionsDialog& d) { return d.form().actionIn_System_Folder; }, systemFile()},
    };
    // Raised before each use, so the three saves write 12, 13 and 14. Different values keep one
    // file's content from passing for another's.
    int weight = 11;
    open();
    for (const auto& c : cases) {
        const QByteArray typed = QByteArray::number(++weight);
        ASSERT_TRUE(setEtchWeight(typed.constData()));
        EXPECT_TRUE(dialog->isModified());
        c.entry(*dialog)->trigger();
        const QString& file = c.file;
        EXPECT_EQ(etchWeight(readBack(file)), QString::fromLatin1(typed)) << c.level;
        // After a save the store works from the file just written, which is also the one the new
        // title describes.
        EXPECT_EQ(store->filePath(), file);
        ASSERT_FALSE(window.titles.empty());
        EXPECT_EQ(window.titles.back().level, c.level);
        EXPECT_EQ(window.titles.back().folder, "");
        EXPECT_EQ(window.titles.back().fileName, "aaJov.xmlz");
        EXPECT_FALSE(dialog->isModified());
        EXPECT_TRUE(dialog->isSaved());
        // The entry of a location that already holds the current state is switched off. The next
        // round's edit makes the dialog modified again.
        EXPECT_FALSE(c.entry(*dialog)->isEnabled());
    }
    EXPECT_EQ(window.refreshes, 3);
    // The system file is the last case, so its path has to be in the last line. The trailing line
    // break is part of the logged text.
    const std::vector<std::string> saved = host::testing::logLines("NONE");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back(), "JOV customization file saved at: " + systemFile().toStdString() + "\n");
}

TEST_F(OptionsDialogTest, AfterSavesInEveryLocationTheNextChangeMakesAllSavableAgain) {
    open();
    // The user's file already exists here, so this save asks first and needs the Yes. The system
    // file does not exist yet, which is why its save below can run without an answer.
    answerBoxes({QMessageBox::Yes}, [&] { dialog->form().actionIn_User_Folder->trigger(); });
    // Without a design centre the menu has two entries. One of them can still be used after the
    // first save, so the button stays on until the second save is done.
    EXPECT_TRUE(saveButton()->isEnabled());
    dialog->form().actionIn_System_Folder->trigger();
    EXPECT_FALSE(saveButton()->isEnabled());
    ASSERT_TRUE(setEtchWeight("20"));
    EXPECT_TRUE(saveButton()->isEnabled());
    for (QAction* a : saveButton()->menu()->actions()) EXPECT_TRUE(a->isEnabled());
}

TEST_F(OptionsDialogTest, EditsAfterASaveReachTheNextSave) {
    open();
    ASSERT_TRUE(setEtchWeight("41"));
    dialog->form().actionIn_System_Folder->trigger();
    ASSERT_EQ(etchWeight(readBack(systemFile())), "41");
    // The store read its file again; the model follows the new document.
    ASSERT_TRUE(setEtchWeight("42"));
    // Guards against a model that still edits the document from before the save: the edit would be
    // accepted, but this would still read 41 and the next save would lose it.
    EXPECT_EQ(etchWeight(store->document()), "42");
    // answerBoxes returns the texts of the boxes it answered. The first save created the system
    // file, so this one asks exactly one question.
    const auto texts = answerBoxes({QMessageBox::Yes}, [&] { dialog->form().actionIn_System_Folder->trigger(); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "File aaJov.xmlz exists.\nReplace it?");
    EXPECT_EQ(etchWeight(readBack(systemFile())), "42");
}

TEST_F(OptionsDialogTest, AnExistingFileIsKeptUnlessTheUserAgreesToReplaceIt) {
    // Read before the dialog opens, so a write during opening would show up as a difference too,
    // not just one made by the refused save.
    const QByteArray before = [&] {
        QFile f(userFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    open();
    ASSERT_TRUE(setEtchWeight("33"));
    // Without windows the question takes No.
    dialog->form().actionIn_User_Folder->trigger();
    QFile file(userFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(dialog->isModified());
    // A refused save has to leave all traces of a save out: still modified, not saved, entry
    // enabled, no new title and no refresh.
    EXPECT_FALSE(dialog->isSaved());
    EXPECT_TRUE(dialog->form().actionIn_User_Folder->isEnabled());
    EXPECT_TRUE(window.titles.empty());
    EXPECT_EQ(window.refreshes, 0);
    // The same refusal given in a real box. The file still has no Etch weight, hence "", and a Yes
    // on the very same action then writes 33, so neither refusal lost the edit.
    answerBoxes({QMessageBox::No}, [&] { dialog->form().actionIn_User_Folder->trigger(); });
    EXPECT_EQ(etchWeight(readBack(userFile())), "");
    answerBoxes({QMessageBox::Yes}, [&] { dialog->form().actionIn_User_Folder->trigger(); });
    EXPECT_EQ(etchWeight(readBack(userFile())), "33");
}

TEST_F(OptionsDialogTest, AFailedSaveIsToldAndLeavesEverythingSavable) {
    open();
    ASSERT_TRUE(setEtchWeight("33"));
    // A folder where the file should be cannot be written over.
    ASSERT_TRUE(QDir().mkpath(systemFile()));
    // Two boxes come up in this order: something already exists at the path, so the replace
    // question is answered Yes, and then the failure message is closed with Ok.
    const auto texts =
        answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, [&] { dialog->form().actionIn_System_Folder->trigger(); });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], QStringLiteral("Cannot save aaJov.xmlz in folder\n%1\nPlease check write permissions and disk "
                                       "space.")
                            .arg(mSystem.path()));
    // The edit must survive the failure, and the entry must stay enabled, so that the user can try
    // again or choose another folder.
    EXPECT_TRUE(dialog->isModified());
    EXPECT_TRUE(dialog->form().actionIn_System_Folder->isEnabled());
    EXPECT_TRUE(window.titles.empty());
}

TEST_F(OptionsDialogTest, ClosingWithChangesAsksAndDiscardReadsTheFileAgain) {
    open();
    // Both signals are watched because reject() can end the dialog either way: accepted if changes
    // were saved, rejected if not.
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    ASSERT_TRUE(setEtchWeight("33"));
    // No, or no windows to ask: the dialog stays open with the edit.
    auto texts = answerBoxes({QMessageBox::No}, [&] { dialog->reject(); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "All changes will be lost.\nAre you sure?");
    // This call runs without windows, where the question takes No. The count below covers both
    // refusals.
    dialog->reject();
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_EQ(etchWeight(store->document()), "33");
    // Escape takes the same road.
    texts = answerBoxes({QMessageBox::No}, [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); });
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(rejected.count(), 0);
    texts = answerBoxes({QMessageBox::Yes}, [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); });
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
    // The edit was already in the store's document, so closing alone would not undo it. Reading
    // the file again brings back the state without a weight.
    EXPECT_EQ(etchWeight(store->document()), "");
}

TEST_F(OptionsDialogTest, ClosingEndsAcceptedOnlyAfterASaveOfChanges) {
    open();
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    // A save without a change writes and refreshes, but is nothing to reload for.
    dialog->form().actionIn_System_Folder->trigger();
    EXPECT_TRUE(QFileInfo::exists(systemFile()));
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_FALSE(dialog->isSaved());
    // A new event starts out accepted, so finding it not accepted afterwards shows that the dialog
    // handled the close itself. Sending the event directly, instead of calling close(), lets the
    // test look at that flag.
    QCloseEvent close;
    QApplication::sendEvent(dialog.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(accepted.count(), 0);

    dialog.reset();
    open();
    // The first spy watched the dialog that has been deleted, so the new one needs its own.
    QSignalSpy acceptedAfterSave(dialog.get(), &QDialog::accepted);
    ASSERT_TRUE(setEtchWeight("33"));
    // The first half of the test left a system file behind, so this save asks before it replaces
    // it.
    answerBoxes({QMessageBox::Yes}, [&] { dialog->form().actionIn_System_Folder->trigger(); });
    dialog->form().buttonBox->button(QDialogButtonBox::Close)->click();
    EXPECT_EQ(acceptedAfterSave.count(), 1);
}

TEST_F(OptionsDialogTest, RefusedEditsAreToldAndChangeNothing) {
    open();
    QAbstractItemModel* areas = dialog->aaFilterProxyModel();
    const QModelIndex etch = areas->index(0, 0, areas->index(0, 0));
    ASSERT_EQ(etch.data().toString(), "Etch");
    // The delegate is called directly, as a view calls it when the user commits an editor. The
    // messages about refused input come from this step.
    QAbstractItemDelegate* delegate = dialog->form().weightsTreeView->itemDelegate();
    QLineEdit editor;
    // 101 is the first whole number above the allowed range of 0 to 100.
    editor.setText("101");
    EXPECT_EQ(okBoxText([&] { delegate->setModelData(&editor, areas, etch.siblingAtColumn(1)); }),
              "A weight is a whole number from 0 to 100.");
    EXPECT_EQ(etchWeight(store->document()), "");
    EXPECT_FALSE(dialog->isModified());
    // A leading zero is accepted, but the number is stored in plain form: "07" becomes "7". An
    // empty result from okBoxText means that no box opened.
    editor.setText("07");
    EXPECT_EQ(okBoxText([&] { delegate->setModelData(&editor, areas, etch.siblingAtColumn(1)); }), "");
    EXPECT_EQ(etchWeight(store->document()), "7");

    QModelIndex checklist;
    dialog->exChkFilterProxyModel()->addChecklist(dialog->exChkFilterProxyModel()->index(0, 0), checklist);
    ASSERT_TRUE(checklist.isValid());
    // A name of nothing but spaces counts as empty. The row keeps the name it was created with.
    editor.setText("  ");
    EXPECT_EQ(okBoxText([&] {
                  dialog->form().excludedChecklistTreeView->itemDelegate()->setModelData(
                      &editor, dialog->exChkFilterProxyModel(), checklist);
              }),
              "A name cannot be empty.");
    EXPECT_EQ(checklist.data().toString(), "checklist");
}

TEST_F(OptionsDialogTest, AddedRowsMarkNothingUntilEditedAndGoWhenTheDialogCloses) {
    open();
    dialog->show();
    QTreeView* weights = dialog->form().weightsTreeView;
    const QModelIndex etch = weights->model()->index(0, 0, weights->model()->index(0, 0));
    weights->setCurrentIndex(etch);
    EXPECT_TRUE(dialog->form().actionAdd_User_Action->isEnabled());
    // The current row is an area, where a user action can be added but there is none to delete.
    // Adding makes the new row current, which turns the delete action on.
    EXPECT_FALSE(dialog->form().actionDelete_User_Action->isEnabled());
    dialog->form().actionAdd_User_Action->trigger();
    const QModelIndex created = weights->currentIndex();
    EXPECT_EQ(created.data().toString(), "Type User Action Name");
    EXPECT_TRUE(dialog->form().actionDelete_User_Action->isEnabled());
    // A row that still has its placeholder name is no change yet. If it were, closing below would
    // ask about losing changes the user never made.
    EXPECT_FALSE(dialog->isModified());
    dialog->form().tabWidget->setCurrentIndex(1);
    dialog->form().actionChecklistAdd->trigger();
    EXPECT_EQ(dialog->form().excludedChecklistTreeView->currentIndex().data().toString(), "checklist");
    EXPECT_TRUE(dialog->form().actionChecklistDelete->isEnabled());
    EXPECT_FALSE(dialog->isModified());
    dialog->reject();  // nothing to ask
    EXPECT_FALSE(dialog->isVisible());
    // Placeholder rows must also leave the store's document, or a later save would write them into
    // the file.
    EXPECT_EQ(store->document().elementsByTagName("Checklist").count(), 0);
    EXPECT_TRUE(named(store->document(), "RegularAction", "Type User Action Name").isNull());
}

TEST_F(OptionsDialogTest, AUserActionIsSavedWithTheNameTyped) {
    open();
    QModelIndex created;
    model()->addUserAction(at("0/1"), created);
    // The space at the end is deliberate: the name is kept exactly as typed, both in the file and
    // in the lookup below.
    ASSERT_TRUE(model()->setData(created, QStringLiteral("Fab Check ")));
    dialog->form().actionIn_System_Folder->trigger();
    const QDomDocument saved = readBack(systemFile());
    const QDomElement action = named(saved, "RegularAction", "Fab Check ");
    ASSERT_FALSE(action.isNull());
    EXPECT_EQ(action.attribute("isUserAction"), "true");
    EXPECT_EQ(action.parentNode().nodeName(), "Solder");
}

TEST_F(OptionsDialogTest, EveryAreaKeepsOneCheckedView) {
    open();
    ViewsSortFilterProxyModel* views = dialog->viewsFilterProxyModel();
    const QModelIndex solder = views->index(1, 0, views->index(0, 0));
    ASSERT_EQ(solder.data().toString(), "Solder");
    // Solder: Category off, Padstack on, Default on and locked.
    views->setData(views->index(2, 0, solder), Qt::Unchecked, Qt::CheckStateRole);
    const QModelIndex padstack = views->index(1, 0, solder);
    views->setData(padstack, Qt::Unchecked, Qt::CheckStateRole);
    QTreeView* tree = dialog->form().viewsTreeView;
    // The rule is applied when the view reports a click, so the test first changes the check state
    // and then emits the signal by hand. The refusal puts the check mark back in the model and in
    // the document.
    EXPECT_EQ(okBoxText([&] { emit tree->clicked(padstack); }),
              "At least one view must be selected for each assessment area.");
    EXPECT_EQ(padstack.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(named(store->document(), "View", "Padstack").attribute("active"), "yes");
    // Rows that are no views ask nothing.
    EXPECT_EQ(okBoxText([&] { emit tree->clicked(solder); }), "");
    EXPECT_EQ(okBoxText([&] { emit tree->clicked(views->index(0, 0)); }), "");

    // Select All checks every view a user may switch; locked ones keep their state.
    dialog->show();
    dialog->form().tabWidget->setCurrentIndex(2);
    dialog->form().actionSelect_All->trigger();
    const QDomNodeList all = store->document().elementsByTagName("View");
    for (int i = 0; i < all.count(); ++i) {
        const QDomElement view = all.at(i).toElement();
        // A view whose element has no "editable" attribute counts as one the user may switch.
        const bool locked = view.attribute("editable") == "no";
        const bool solderDefault = locked && view.parentNode().nodeName() == "Solder";
        EXPECT_EQ(view.attribute("active"), solderDefault ? "no" : "yes") << i;
    }
}

TEST_F(OptionsDialogTest, ADropShowsTheMovedItemAndMarksTheDialogChanged) {
    open();
    dialog->show();
    // The category "sm_coverage" of Quality's partial action onto Solder.
    auto* areas = dialog->aaFilterProxyModel();
    const QModelIndex group = areas->index(0, 0);
    QModelIndex quality;
    // The area is found by its name, so the test does not depend on the row where Quality is
    // listed.
    for (int row = 0; row < areas->rowCount(group); ++row)
        if (areas->index(row, 0, group).data().toString() == "Quality") quality = areas->index(row, 0, group);
    ASSERT_TRUE(quality.isValid());
    QModelIndex category;
    for (int row = 0; row < areas->rowCount(quality) && !category.isValid(); ++row) {
        const QModelIndex action = areas->index(row, 0, quality);
        // A category lies two levels below its action, with one row between them. That is why the
        // check after the drop climbs three parents to reach the area.
        if (action.data().toString() == "solder_mask_checks") category = areas->index(0, 0, areas->index(0, 0, action));
    }
    ASSERT_EQ(category.data().toString(), "sm_coverage");
    // The caller owns what mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(areas->mimeData({category}));
    // Row and column -1 mean a drop onto the parent item itself, here the Solder area, and not
    // between two of its rows.
    ASSERT_TRUE(areas->dropMimeData(data.get(), Qt::CopyAction, -1, -1, areas->index(1, 0, group)));
    const QModelIndex current = dialog->form().weightsTreeView->currentIndex();
    EXPECT_EQ(current.data().toString(), "sm_coverage");
    EXPECT_EQ(current.parent().parent().parent().data().toString(), "Solder");
    EXPECT_TRUE(dialog->form().weightsTreeView->isExpanded(current.parent()));
    EXPECT_TRUE(dialog->isModified());
}

TEST_F(OptionsDialogTest, AnActionsWeightCountsForTheCategoriesNoWeightOverwriteNames) {
    open();
    // Etch -> signal_layer_checks (weight 70): overwrites of 90 (p2p, l2l), 80 (p2l, ar 85) and 40 (line_*).
    const QModelIndex action = at("0/0/0");
    ASSERT_EQ(action.data().toString(), "signal_layer_checks");
    // The starting point: no overwrite names via_spacing, so it takes the action's 70. The 33
    // expected further down can then come only from the edit.
    ASSERT_EQ(store->categoryWeight(AssessmentArea::Etch, "signal_layer_checks", "via_spacing"), 70);
    ASSERT_TRUE(model()->setData(action.siblingAtColumn(1), QStringLiteral("33")));
    // The save makes the store read its file again, so the weights below come from what was
    // written.
    const auto texts = answerBoxes({QMessageBox::Yes}, [&] { dialog->form().actionIn_User_Folder->trigger(); });
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(store->filePath(), userFile());
    const struct {
        const char* key;
        int weight;
    } cases[] = {
        {"ar", 85},  // listed with a weight of its own
        {"p2p", 90},  // listed, the overwrite's weight
        {"p2l", 80},
        {"line_width", 40},  // named by a pattern of an overwrite
        {"via_spacing", 33},  // named by no overwrite: the action's weight
        {"Etch:drc;pad_ring", 33},  // the same through a full category key
    };
    for (const auto& c : cases)
        EXPECT_EQ(store->categoryWeight(AssessmentArea::Etch, "signal_layer_checks", c.key), c.weight) << c.key;
}

TEST_F(OptionsDialogTest, TheWeightColumnTellsWhereTheWeightOfAnOverwrittenCategoryComesFrom) {
    open();
    // Takes the tip from the weight column, since the name column of the same row has none.
    const auto tip = [&](const char* path) { return at(path).siblingAtColumn(1).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(tip("0/0/0"), "Weight of the action's categories that no WeightOverwrite names");
    EXPECT_EQ(tip("0/0/0/0"), "Weight 90, its own");
    EXPECT_EQ(tip("0/0/0/0/0"), "Weight 90, from its WeightOverwrite");
    EXPECT_EQ(tip("0/0/0/1/1"), "Weight 85, its own");
    ASSERT_EQ(at("0/0/2/0/0").data().toString(), "etch_compensation");
    EXPECT_EQ(tip("0/0"), "");  // an area
    EXPECT_EQ(tip("0/0/2/0/0"), "");  // a category of a partial action
    EXPECT_EQ(at("0/0/0/0/0").data(Qt::ToolTipRole).toString(), "");
    // The shown texts stay the element's own.
    EXPECT_EQ(at("0/0/0/0/0").siblingAtColumn(1).data().toString(), "");
    // Without the overwrite's weight its categories take the action's.
    ASSERT_TRUE(model()->setData(at("0/0/0/0").siblingAtColumn(1), QString()));
    EXPECT_EQ(tip("0/0/0/0"), "Weight 70, from the action");
    EXPECT_EQ(tip("0/0/0/0/0"), "Weight 70, from the action");
    // With the action's weight cleared as well, the last fallback is 50. The same categories thus
    // go from 90 to 70 to 50 as one weight after the other is removed.
    ASSERT_TRUE(model()->setData(at("0/0/0").siblingAtColumn(1), QString()));
    EXPECT_EQ(tip("0/0/0/0/1"), "Weight 50, from the action");
}

// ---- Through the result window ----

class OptionsWindowTest : public WindowTest {};

TEST_F(OptionsWindowTest, TheOptionsActionSavesForTheUserAndTheNextOpenReadsIt) {
    int jovNum = -1;
    ASSERT_EQ(jov__proxy_open_jov(step->id, &jovNum, 0, 0, 0, ""), 0);
    Resview* window = jov_instances[jovNum].rv;
    ASSERT_TRUE(window);
    bool seen = false;
    // Set up before the action is triggered, because the trigger runs the modal dialog and returns
    // when it closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        // Without the expected dialog nothing is clicked, and "seen" stays false, which fails the
        // test after the trigger.
        if (!options) return;
        seen = true;
        CatWeightDomModel* model = options->catWeightDomModel();
        model->setData(model->indexOfRowPath("0/0").siblingAtColumn(1), QStringLiteral("64"));
        options->form().actionIn_User_Folder->trigger();
        // The dialog has to be closed here, or the trigger below would not return.
        options->form().buttonBox->button(QDialogButtonBox::Close)->click();
    });
    window->form().actionOptions->trigger();
    ASSERT_TRUE(seen);
    const QString userFile = user.filePath(QStringLiteral("aaJov.xmlz"));
    ASSERT_TRUE(QFileInfo::exists(userFile));
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    destroyLater();

    ASSERT_EQ(jov__proxy_open_jov(step->id, &jovNum, 0, 0, 0, ""), 0);
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    // The path proves that the second open chose the user's file, and the weight proves that it
    // read the edited content.
    EXPECT_EQ(store->filePath(), userFile);
    EXPECT_EQ(store->document().elementsByTagName("Etch").at(0).toElement().attribute("weight"), "64");
}

}  // namespace
