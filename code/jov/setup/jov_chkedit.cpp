/*
 * Runs the window in which checklists are picked from a tree and their actions, rule models and
 * parameters are edited and run. Opening a checklist makes the data manager set up a temporary
 * copy, known by its id and tmpName; edits go to that copy and mark the state Edited, and save()
 * or saveAs() writes its contents back under a name. mCurrentRow, mCurrentAction and mCurrentModel
 * remember what the rule viewer shows, so they must follow each change of the action list.
 * JOV_HOST_THROW turns a failed host status into an exception, which a guardSlot around the slot's
 * body usually catches. Opening another checklist or closing the window first passes
 * confirmDiscardChanges().
 */
#include "setup/jov_chkedit.h"

#include "DataManager.h"
#include "InternalException.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "setup/jov_erfrange.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

// Also the argument of the help call in on_actionShow_Help_triggered(), not just a caption.
constexpr char kTitle[] = "Checklist Editor";

// Builds one lookup string from the line number and the default text: text(61, "Library") asks for
// "@$@#jov_chked@$@#GENERAL@$@#61@$@#Library". The default text goes in with the last arg(), so
// its own %1 and %2 are still there for the caller to fill.
QString text(int line, const char* defaultText) {
    return QString::fromLocal8Bit(
        gen__nls_nlst(QStringLiteral("@$@#jov_chked@$@#GENERAL@$@#%1@$@#%2").arg(line).arg(defaultText).toLocal8Bit()));
}

bool defaultNamePrompt(QWidget* parent, const QString& title, const QString& label, const QString& value,
                       QString* out) {
    // With windows off nobody can answer, so this counts as a cancel and *out stays as it was.
    if (gui__x_windows_off()) return false;
    bool ok = false;
    *out = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    return ok;
}

// One prompt shared by all editors of the process, set to the dialog on first use. It is returned
// by reference so that setNamePrompt() can replace it.
ChecklistEditor::NamePrompt& namePrompt() {
    static ChecklistEditor::NamePrompt prompt = defaultNamePrompt;
    return prompt;
}

// A Yes/No warning, No the default; true only for Yes.
bool askYesNo(const QString& title, const QString& question) {
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void warn(const QString& title, const QString& message) {
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(message);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// The wait cursor for a data-manager call that copies, saves, renames or deletes.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
    // keeps them matched when JOV_HOST_THROW leaves the block early; a copy would restore once too
    // often.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The checklist owns its ActionInfo objects, which is why addAction() stores a copy and never a
// pointer out of mAvailableActions.
EditorChecklist::~EditorChecklist() { qDeleteAll(actions); }

// The window may be null: layout and run functions then return without doing anything. The data
// manager is used unchecked and must outlive the editor, whose destructor still calls it.
ChecklistEditor::ChecklistEditor(QWidget* parent, IChecklistEditorWindow* window, JovDataManager* dataManager)
    : QMainWindow(parent, Qt::Window), mWindow(window), mDataManager(dataManager), mChecklist(new EditorChecklist) {
    mUi.setupUi(this);
    // The rule model gets the larger part of the window.
    mUi.horizontalSplitter->setStretchFactor(0, 1);
    mUi.horizontalSplitter->setStretchFactor(1, 2);
    // splitterMoved comes from a user dragging the handle, not from setSizes(). Hence
    // restoreLayout() has to set mSplitChosen itself, and fitLeftSide() can resize without marking
    // the split as chosen.
    connect(mUi.horizontalSplitter, &QSplitter::splitterMoved, this, [this] { mSplitChosen = true; });
    restoreLayout();
    init();
}

ChecklistEditor::~ChecklistEditor() {
    // Taken down with its window while shown: the close that saves the layout never came.
    if (isVisible()) saveLayout();
    // Needs mChecklist for the id, so it must come before the delete below.
    closeTemporaryCopy();
    // The viewer's rows point into its model: it empties them while the editor still stands.
    mUi.erfContentsWidget->clear();
    qDeleteAll(mAvailableActions);
    delete mChecklist;
}

// Applies to every editor, since the prompt is shared. An empty function brings the standard
// dialog back.
void ChecklistEditor::setNamePrompt(NamePrompt prompt) {
    namePrompt() = prompt ? std::move(prompt) : defaultNamePrompt;
}

// The whole setup is one guarded step: if a list cannot be read, the error is reported and the
// rest, signal connections included, is not done.
void ChecklistEditor::init() {
    jov::guardSlot(this, [&] {
        QStringList names;
        QString dcName;
        JOV_HOST_THROW(mDataManager->getLibraryChecklists(names, dcName));
        JOV_HOST_THROW(mDataManager->getExternalActions(mAvailableActions));
        JOV_CHECK_THROW(this->mAvailableActions.length() > 0, jov::kMissingArgument);
        mUi.checklistTreeWidget->setChecklists(dcName.isEmpty() ? text(61, "Library") : dcName, names);
        mUi.checklistTreeWidget->setOwner(this);
        mUi.checklistActionTableWidget->setAvailableActions(this, mAvailableActions);
        // An empty name from the data manager means library mode. The tree then still shows a
        // group caption, but calls to the data manager get an empty dcName in its place.
        mLibraryMode = dcName.isEmpty();
        setWindowTitle(QString::fromLatin1(kTitle));
        connect(mUi.checklistTreeWidget, &ChecklistTree::checklistSelected, this,
                &ChecklistEditor::onChecklistTreeChecklistSelected);
        ChecklistActionList* list = mUi.checklistActionTableWidget;
        connect(list, &ChecklistActionList::actionSelected, this,
                &ChecklistEditor::onChecklistActionTableActionSelected);
        connect(list, &ChecklistActionList::actionChanged, this, &ChecklistEditor::onChecklistActionTableActionChanged);
        connect(list, &ChecklistActionList::erfModelChanged, this,
                &ChecklistEditor::onChecklistActionTableErfModelChanged);
        connect(list, &ChecklistActionList::orderChanged, this, &ChecklistEditor::onChecklistActionTableOrderChanged);
        // The viewer keeps the edited value only if this returns true; on false it puts the
        // earlier one back.
        mUi.erfContentsWidget->setParamCommitHandler(
            [this](const QString& name, const QString& value) { return commitParamValue(name, value); });
        // These numbers are read back by setRunArea() and handed to the window with each run, so
        // they must be set before the setRunArea() call below. Profile, 2, is the area in force at
        // the start.
        mUi.actionRun_On_Board->setData(0);
        mUi.actionRun_On_Area->setData(1);
        mUi.actionRun_On_Profile->setData(2);
        setRunArea(mUi.actionRun_On_Profile);
    });
}

// Returns the trimmed name, or an empty string after warning the user, so callers only test
// isEmpty(). For example " abc " comes back as "abc", and that form is the one to use from here
// on.
QString ChecklistEditor::checkedChecklistName(QWidget* parent, const QString& entered) {
    QString name = entered.trimmed();
    if (jov::isChecklistFolderName(name.toLocal8Bit().constData())) return name;
    (void)parent;  // the module's boxes stand alone
    warn(QString::fromLatin1(kTitle), text(870,
                                           "'%1' cannot be a checklist name.\nA name is not empty, has at most %2 "
                                           "characters, holds none of / \\ : * ? \" < > | and no control "
                                           "characters, and is no device name.")
                                          .arg(entered)
                                          .arg(jov::kChecklistNameLength));
    return QString();
}

// Returns true when the caller may go on. Only New and Edited hold unsaved work; a Loaded or Saved
// checklist is given up without a question.
bool ChecklistEditor::confirmDiscardChanges(const QString& name) {
    if (!isOpen() || (mChecklist->state != EditorChecklist::New && mChecklist->state != EditorChecklist::Edited))
        return true;
    // The wording depends on the target: the open checklist's own name means a reread, an empty
    // name means the caller has no target yet (New, closing the window), and another name is shown
    // beside the one being lost. With "A" edited, opening "B" names both.
    QString question;
    if (name == mChecklist->name)
        question =
            text(137, "Reopening checklist '%1' will reread its contents\nand your changes will be lost. Continue?")
                .arg(mChecklist->name);
    else if (name.isEmpty())
        question = text(150, "Changes in checklist '%1' will be lost.\nContinue?").arg(mChecklist->name);
    else
        question = text(143, "Opening checklist '%1' will cause changes in\nchecklist '%2' to be lost. Continue?")
                       .arg(name, mChecklist->name);
    return askYesNo(QString::fromLatin1(kTitle), question);
}

// Returns true when the stored checklist may be overwritten, renamed or deleted. It compares for
// equality, not for newer: stamp 1650 in hand against 1700 stored asks, and so does 1600 stored.
bool ChecklistEditor::checkModifiedInDatabase(const QString& dcName, const QString& name, qint64 timestamp) {
    qint64 stored = 0;
    const bool read =
        jov::guardSlot(this, [&] { JOV_HOST_THROW(mDataManager->getChecklistTimestamp(dcName, name, &stored)); });
    // The error has been reported by then; an unknown stamp counts as a no, so the stored
    // checklist is left alone.
    if (!read) return false;
    if (stored == timestamp) return true;
    return askYesNo(QString::fromLatin1(kTitle),
                    text(900, "Checklist '%1' was modified\nin the database. Override?").arg(name));
}

// Asks for a name and returns true only if it is valid and not yet taken; newName is written in
// that case alone. It throws when the host call fails, so it must run inside a guardSlot. In
// Rename, confirming the offered name unchanged is refused as taken if that checklist is stored.
bool ChecklistEditor::checkNameFree(const QString& title, const QString& label, const QString& dcName,
                                    const QString& value, QString& newName) {
    QString entered;
    if (!namePrompt()(this, title, label, value, &entered)) return false;
    // The name is checked before anything touches a file.
    const QString name = checkedChecklistName(this, entered);
    if (name.isEmpty()) return false;
    bool exists = false;
    JOV_HOST_THROW(mDataManager->checklistExists(dcName, name, &exists));
    if (exists) {
        warn(title, text(865, "Checklist '%1' already exists.\nPlease choose another name").arg(name));
        return false;
    }
    newName = name;
    return true;
}

void ChecklistEditor::closeTemporaryCopy() {
    // The copy was the editor's alone: it goes with the checklist in hand.
    if (mChecklist->id != -1) mDataManager->closeTemporaryChecklist(mChecklist->id);
    // -1 means no copy is held, so calling this again, as the destructor may after a failed load,
    // does nothing.
    mChecklist->id = -1;
}

// Empties the display only; the caller sees to mChecklist. mCurrentRow at -1 is what makes the
// action functions and the parameter edit refuse to act.
void ChecklistEditor::showNoChecklist() {
    mCurrentRow = -1;
    mCurrentAction.clear();
    mCurrentModel.clear();
    mUi.checklistActionTableWidget->clearRows(0);
    mUi.erfContentsWidget->clear();
    setWindowTitle(QString::fromLatin1(kTitle));
}

// Replaces the checklist in hand without asking, so confirmDiscardChanges() must have passed.
// Failure is shown here and not returned: callers check isOpen() afterwards.
void ChecklistEditor::loadChecklist(const QString& group, const QString& name) {
    // The old copy is closed before its record is deleted, because the id needed for closing is in
    // that record. Starting with a new record also drops the old actions.
    if (mChecklist->state != EditorChecklist::None || mChecklist->id != -1) {
        closeTemporaryCopy();
        delete mChecklist;
        mChecklist = new EditorChecklist;
    }
    const QString dcName = mLibraryMode ? QString() : group;
    int id = -1;
    QString tmpName;
    qint64 stamp = 0;
    bool fresh = false;
    int status = 0;
    {
        WaitCursor wait;
        // The status is kept rather than thrown at once, so that the wait cursor is gone and the
        // display is emptied before the error is shown.
        status = mDataManager->openTemporaryChecklist(dcName, name, &id, tmpName, &stamp, &fresh);
    }
    if (status != 0) {
        // Nothing of the previous checklist stays on show: it is gone from the editor.
        showNoChecklist();
        jov::guardSlot(this, [&] { JOV_HOST_THROW(status); });
        return;
    }
    // Filled in only after the copy was opened; on failure the record keeps no id that a later
    // close would use.
    mChecklist->tmpName = tmpName;
    mChecklist->name = name;
    mChecklist->dcName = dcName;
    mChecklist->id = id;
    mChecklist->timestamp = stamp;
    // A fresh copy starts as New, which save() accepts, so openChecklist() and newChecklist() can
    // store it at once with no edit made.
    mChecklist->state = fresh ? EditorChecklist::New : EditorChecklist::Loaded;
    if (!fresh) {
        refreshActionList();
        // refreshActionList() fills the table but selects nothing; this picks the first action and
        // so brings up its model.
        reselectRow(0);
    } else {
        mUi.checklistActionTableWidget->clearRows(0);
    }
    // Covers a fresh checklist, one stored without actions, and an action list that could not be
    // read: the viewer must not go on showing the previous checklist's model.
    if (mChecklist->actions.isEmpty()) {
        mUi.erfContentsWidget->clear();
        mCurrentRow = -1;
    }
    updateWindowTitle();
}

void ChecklistEditor::updateWindowTitle() {
    if (mChecklist->dcName.isEmpty())
        setWindowTitle(QStringLiteral("Checklist Editor [Checklist: Library->%1]").arg(mChecklist->name));
    else
        setWindowTitle(
            QStringLiteral("Checklist Editor [Checklist: %1->%2]").arg(mChecklist->dcName, mChecklist->name));
}

// Works on the name and dcName in mChecklist, so after a change of name those must be set first.
// Throws on failure and then keeps the old stamp.
void ChecklistEditor::refreshTimestamp() {
    qint64 stored = 0;
    JOV_HOST_THROW(mDataManager->getChecklistTimestamp(mChecklist->dcName, mChecklist->name, &stored));
    mChecklist->timestamp = stored;
}

void ChecklistEditor::openSelected() {
    jov::guardSlot(this, [&] {
        QString group;
        QString name;
        mUi.checklistTreeWidget->selectedChecklist(group, name);
        // Both parts are needed: a group without a checklist opens nothing.
        if (group.isEmpty() || name.isEmpty()) return;
        if (confirmDiscardChanges(name)) loadChecklist(group, name);
    });
}

void ChecklistEditor::onChecklistTreeChecklistSelected(QString& group, QString& name) {
    jov::guardSlot(this, [&] {
        if (confirmDiscardChanges(name)) loadChecklist(group, name);
    });
}

// Opens a checklist by name, creating it when it does not exist yet. Without a current group, or a
// single one to fall back on, it does nothing.
void ChecklistEditor::openChecklist(const QString& requested) {
    jov::guardSlot(this, [&] {
        QString group;
        mUi.checklistTreeWidget->currentGroupOrSingle(group);
        if (group.isEmpty()) return;
        const QString name = checkedChecklistName(this, requested);
        if (name.isEmpty()) return;
        if (!confirmDiscardChanges(name)) return;
        bool exists = false;
        // Asked before loading and used after it, to choose between adding a new tree entry with a
        // first save and selecting the entry that is there.
        JOV_HOST_THROW(mDataManager->checklistExists(mLibraryMode ? QString() : group, name, &exists));
        loadChecklist(group, name);
        if (!isOpen()) return;
        if (!exists) {
            mUi.checklistTreeWidget->addChecklist(name);
            save();
        } else {
            mUi.checklistTreeWidget->selectChecklist(name);
        }
    });
}

void ChecklistEditor::newChecklist() {
    jov::guardSlot(this, [&] {
        QString group;
        QString ignored;
        mUi.checklistTreeWidget->selectedChecklist(group, ignored);
        if (group.isEmpty()) return;
        // The new name is not known yet, so the question is the general one about lost changes. It
        // comes before the name prompt: whoever declines is not asked for a name.
        if (!confirmDiscardChanges(QString())) return;
        QString name;
        if (!checkNameFree(text(234, "New Checklist"), text(236, "Create new checklist:"),
                           mLibraryMode ? QString() : group, QString(), name))
            return;
        loadChecklist(group, name);
        if (!isOpen()) return;
        updateWindowTitle();
        mUi.checklistTreeWidget->addChecklist(name);
        save();
        emit LibraryOrDcChanged();
    });
}

// Renames the stored checklist and the open copy together. Unsaved edits do not stop it, and the
// state is left as it was.
void ChecklistEditor::renameChecklist() {
    jov::guardSlot(this, [&] {
        if (!isOpen()) return;
        QString name;
        if (!checkNameFree(text(249, "Rename"), text(250, "New checklist name:"), mChecklist->dcName, mChecklist->name,
                           name))
            return;
        if (!checkModifiedInDatabase(mChecklist->dcName, mChecklist->name, mChecklist->timestamp)) return;
        {
            WaitCursor wait;
            JOV_HOST_THROW(mDataManager->renameChecklist(mChecklist->id, mChecklist->dcName, mChecklist->tmpName,
                                                         mChecklist->name, name));
        }
        // The tree finds its entry by the old name, so this has to run before mChecklist->name is
        // replaced.
        mUi.checklistTreeWidget->renameChecklist(mChecklist->name, name);
        mChecklist->name = name;
        updateWindowTitle();
        emit LibraryOrDcChanged();
    });
}

void ChecklistEditor::save() {
    jov::guardSlot(this, [&] {
        // A Loaded or Saved checklist has nothing to write, so Save on it does nothing and says
        // nothing.
        if (mChecklist->state != EditorChecklist::New && mChecklist->state != EditorChecklist::Edited) return;
        if (!checkModifiedInDatabase(mChecklist->dcName, mChecklist->name, mChecklist->timestamp)) return;
        {
            WaitCursor wait;
            JOV_HOST_THROW(
                mDataManager->saveChecklist(mChecklist->id, mChecklist->dcName, mChecklist->tmpName, mChecklist->name));
        }
        // Set as soon as the write succeeded and before the stamp is read: if reading the stamp
        // fails, the checklist still does not count as unsaved.
        mChecklist->state = EditorChecklist::Saved;
        // Our own save changed the stored time stamp: the next save must not take it for another's.
        refreshTimestamp();
    });
}

// Needs no unsaved changes: an unedited checklist can be stored under a second name. The time
// stamp is not compared, since checkNameFree() has just found nothing stored under that name.
void ChecklistEditor::saveAs() {
    jov::guardSlot(this, [&] {
        if (!isOpen()) return;
        QString name;
        if (!checkNameFree(text(251, "Save As"), text(252, "Save checklist as:"), mChecklist->dcName, mChecklist->name,
                           name))
            return;
        {
            WaitCursor wait;
            JOV_HOST_THROW(mDataManager->saveChecklist(mChecklist->id, mChecklist->dcName, mChecklist->tmpName, name));
        }
        mChecklist->state = EditorChecklist::Saved;
        // The editor goes on with the new name, so the next save() writes there and no longer to
        // the old checklist. It must be set before refreshTimestamp(), which reads the stamp by
        // this name.
        mChecklist->name = name;
        updateWindowTitle();
        mUi.checklistTreeWidget->addChecklist(name);
        refreshTimestamp();
    });
}

void ChecklistEditor::deleteChecklist() {
    jov::guardSlot(this, [&] {
        if (!isOpen()) return;
        if (!askYesNo(text(253, "Delete Checklist"),
                      text(589, "Checklist '%1' will be deleted.\nAre you sure?").arg(mChecklist->name)))
            return;
        // Comes after the user's yes, so a checklist that was changed in the database meanwhile
        // needs a second yes.
        if (!checkModifiedInDatabase(mChecklist->dcName, mChecklist->name, mChecklist->timestamp)) return;
        {
            WaitCursor wait;
            JOV_HOST_THROW(mDataManager->deleteChecklist(mChecklist->id, mChecklist->dcName, mChecklist->name));
        }
        mUi.checklistTreeWidget->removeChecklist(mChecklist->name);
        // None is neither New nor Edited, so closing the window or opening another checklist after
        // a delete asks no question.
        mChecklist->state = EditorChecklist::None;
        mChecklist->id = -1;  // the data manager closed the copy
        showNoChecklist();
        emit LibraryOrDcChanged();
    });
}

// An ignored event keeps the window open. After an accepted close the window is hidden, so the
// destructor, which saves the layout only while visible, does not save it twice.
void ChecklistEditor::closeEvent(QCloseEvent* event) {
    if (confirmDiscardChanges(QString())) {
        saveLayout();
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// Far beyond any screen; a larger stored size is damage, and sizes this small cannot overflow
// when the splitter adds them up.
constexpr int kMaxSectionSize = 100000;

// The stored sizes of a splitter's sections, or an empty list when they do not fit it.
QList<int> storedSizes(const QVariant& value, int sections) {
    // One bad entry rejects the whole list, as the sizes only make sense together. For two
    // sections "300", "600" gives {300, 600}, while "300" alone or "300", "x" gives an empty list.
    QList<int> sizes;
    for (const QString& text : value.toStringList()) {
        bool ok = false;
        const int size = text.trimmed().toInt(&ok);
        if (!ok || size < 0 || size > kMaxSectionSize) return {};
        sizes << size;
    }
    // A single zero is allowed, being a collapsed section: {0, 900} passes. All zeros would leave
    // nothing to divide, so {0, 0} is rejected.
    if (sizes.size() != sections || std::all_of(sizes.begin(), sizes.end(), [](int s) { return s == 0; })) return {};
    return sizes;
}

QVariantList sizesValue(const QSplitter* splitter) {
    QVariantList value;
    for (int size : splitter->sizes()) value << size;
    return value;
}

}  // namespace

void ChecklistEditor::restoreLayout() {
    if (!mWindow) return;
    std::unique_ptr<QSettings> settings = mWindow->openSettings(false);
    if (!settings) return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    // Each splitter is judged on its own: damaged sizes for one do not stop the other from being
    // restored.
    for (const auto& [key, splitter] : {std::make_pair(kHorizontalSplitterKey, mUi.horizontalSplitter),
                                        std::make_pair(kVerticalSplitterKey, mUi.verticalSplitter)}) {
        const QList<int> sizes = storedSizes(settings->value(QLatin1String(key)), splitter->count());
        // Sizes that do not fit (another form, a damaged file) leave the form's own split.
        if (sizes.isEmpty()) continue;
        splitter->setSizes(sizes);
        // Only the horizontal split counts here, because fitLeftSide() never touches the vertical
        // one.
        if (splitter == mUi.horizontalSplitter) mSplitChosen = true;
    }
}

// Widens the left side until the action table's columns fit, up to half of the total, and never
// narrows it. With sizes {300, 600} and columns 420 wide it sets {420, 480}; with columns 600 wide
// it stops at {450, 450}. A split chosen by the user or restored from the settings is left alone.
void ChecklistEditor::fitLeftSide() {
    if (mSplitChosen) return;
    QSplitter* splitter = mUi.horizontalSplitter;
    QList<int> sizes = splitter->sizes();
    // Before the first show the splitter has no size of its own yet: the editor's stands in.
    int total = sizes.value(0) + sizes.value(1);
    if (!splitter->isVisible()) total = std::max(total, width() - splitter->handleWidth());
    // Checked only here because value() above gives 0 for an absent section; the plain index below
    // relies on exactly two.
    if (sizes.size() != 2 || total <= 0) return;
    const int wanted = std::min(mUi.checklistActionTableWidget->columnsWidth(), total / 2);
    if (sizes[0] >= wanted) return;
    splitter->setSizes({wanted, total - wanted});
}

void ChecklistEditor::saveLayout() {
    if (!mWindow) return;
    std::unique_ptr<QSettings> settings = mWindow->openSettings(true);
    if (!settings) return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    settings->setValue(QLatin1String(kHorizontalSplitterKey), sizesValue(mUi.horizontalSplitter));
    settings->setValue(QLatin1String(kVerticalSplitterKey), sizesValue(mUi.verticalSplitter));
    settings->endGroup();
    // setValue() may only keep the values in memory. sync() forces the write, so that status()
    // below can tell whether it worked.
    settings->sync();
    // The window is going away at this point, so a failure goes to the log and not into a box.
    if (settings->status() != QSettings::NoError)
        gen__log_write("WARNING", "The checklist editor's layout could not be saved to '%s'\n",
                       settings->fileName().toLocal8Bit().constData());
}

// The names of these slots follow Qt's on_object_signal pattern, by which setupUi() connects them.
// Renaming an action in the form without its slot breaks the link with no compile error.
void ChecklistEditor::on_actionNew_triggered() { newChecklist(); }
void ChecklistEditor::on_actionOpen_triggered() { openSelected(); }
void ChecklistEditor::on_actionRename_triggered() { renameChecklist(); }
void ChecklistEditor::on_actionDelete_triggered() { deleteChecklist(); }
void ChecklistEditor::on_actionSave_triggered() { save(); }
void ChecklistEditor::on_actionSave_As_triggered() { saveAs(); }
// Goes through closeEvent(), so Exit asks about unsaved changes just as the window's own close
// button does.
void ChecklistEditor::on_actionExit_triggered() { close(); }

void ChecklistEditor::on_actionShow_Help_triggered() {
    jov::guardSlot(this, [&] { JOV_HOST_THROW(jov_proxy_show_help(this, kTitle)); });
}

void ChecklistEditor::on_actionAbout_triggered() {
    jov::guardSlot(this, [&] { JOV_HOST_THROW(jov_proxy_show_about()); });
}

// ---- Actions ----

void ChecklistEditor::refreshActionList() {
    // Rereads the actions from the temporary copy and fills the table again. Errors end here, so
    // the caller carries on; the selection is left to reselectRow(), which callers run next.
    jov::guardSlot(this, [&] {
        JOV_HOST_THROW(mDataManager->getActions(mChecklist->tmpName, mChecklist->actions));
        ChecklistActionList* list = mUi.checklistActionTableWidget;
        list->clearRows(mChecklist->actions.size());
        for (int i = 0; i < mChecklist->actions.size(); ++i) {
            QString model;
            JOV_HOST_THROW(mDataManager->getActionErfName(mChecklist->id, i, model));
            list->setActionRow(i, mChecklist->actions[i]->title, model);
        }
        // Comes after the rows are filled, because the width wanted depends on the table's
        // columns.
        fitLeftSide();
    });
}

// Forgets what was shown before it selects, so that the selection is not skipped as unchanged.
// After a delete or move another action can stand in the same row with the same title and model,
// yet its parameters may differ.
void ChecklistEditor::reselectRow(int row) {
    mCurrentRow = -1;
    mCurrentAction.clear();
    mCurrentModel.clear();
    if (mChecklist->actions.isEmpty()) {
        mUi.erfContentsWidget->clear();
        return;
    }
    // A negative row stands for the last one: with four actions, -1 selects row 3.
    mUi.checklistActionTableWidget->selectRow(row < 0 ? mChecklist->actions.size() - 1 : row);
}

void ChecklistEditor::showActionErfModel(int row, const QString& model) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    mUi.erfContentsWidget->setErfModel(mDataManager->getStepID(), mChecklist->id, row, model.toLocal8Bit().constData());
    QGuiApplication::restoreOverrideCursor();
}

void ChecklistEditor::showInCurrentUnits() {
    // This runs later, from a timer, when the checklist may have been closed or shortened, so the
    // row is checked again.
    if (!isOpen() || mCurrentRow < 0 || mCurrentRow >= mChecklist->actions.size()) return;
    showActionErfModel(mCurrentRow, mCurrentModel);
}

void ChecklistEditor::actionErfModelNames(int row, QStringList& names) {
    // Emptied first, so that a failed call does not leave the names of another row in place.
    names.clear();
    jov::guardSlot(this, [&] { JOV_HOST_THROW(mDataManager->getActionNames(mChecklist->id, row, names)); });
}

void ChecklistEditor::onChecklistActionTableActionSelected(int row, QString& action, QString& model) {
    // Rows outside the action list are ignored; the calls below take the row as the action's place
    // in the checklist.
    if (row < 0 || row >= mChecklist->actions.size()) return;
    // A repeated signal for the action already on show does not load its model again.
    // reselectRow() defeats this test on purpose by clearing the three members.
    if (row == mCurrentRow && action == mCurrentAction && model == mCurrentModel) return;
    showActionErfModel(row, model);
    mCurrentRow = row;
    mCurrentAction = action;
    mCurrentModel = model;
}

void ChecklistEditor::addAction() {
    jov::guardSlot(this, [&] {
        if (!isOpen() || mAvailableActions.isEmpty()) return;
        // A new action starts as the first available kind; the user changes it in the row, which
        // arrives at onChecklistActionTableActionChanged().
        const ActionInfo* kind = mAvailableActions.front();
        // The host comes first: if it refuses, this throws before the local list grows, and the
        // two stay in step.
        JOV_HOST_THROW(mDataManager->addAction(mChecklist->id, kind->name));
        // A copy, because the checklist deletes its actions and the editor deletes
        // mAvailableActions; a shared object would be deleted twice.
        mChecklist->actions.append(new ActionInfo(*kind));
        const int row = mChecklist->actions.size() - 1;
        QString model;
        JOV_HOST_THROW(mDataManager->getActionErfName(mChecklist->id, row, model));
        mUi.checklistActionTableWidget->setActionRow(row, kind->title, model);
        fitLeftSide();
        mUi.checklistActionTableWidget->selectRow(row);
        mChecklist->state = EditorChecklist::Edited;
    });
}

void ChecklistEditor::deleteAction() {
    jov::guardSlot(this, [&] {
        if (!isOpen() || mCurrentRow < 0) return;
        // Kept aside because refreshing and selecting change mCurrentRow.
        const int row = mCurrentRow;
        JOV_HOST_THROW(mDataManager->deleteAction(mChecklist->id, row));
        mChecklist->state = EditorChecklist::Edited;
        refreshActionList();
        // The row number stays, now holding the next action, unless the last row was deleted. With
        // four actions, deleting row 1 selects row 1 again and deleting row 3 selects row 2. With
        // none left this passes -1, and reselectRow() empties the viewer.
        reselectRow(row >= mChecklist->actions.size() ? mChecklist->actions.size() - 1 : row);
    });
}

void ChecklistEditor::onChecklistActionTableActionChanged(int row, QString& title) {
    jov::guardSlot(this, [&] {
        if (mCurrentRow < 0 || row != mCurrentRow) return;
        const ActionInfo* kind = nullptr;
        // The table knows an action by its title, while the data manager wants its name; the first
        // kind with the title supplies it. An unknown title changes nothing.
        for (const ActionInfo* a : qAsConst(mAvailableActions))
            if (a->title == title) {
                kind = a;
                break;
            }
        if (!kind) return;
        JOV_HOST_THROW(mDataManager->replaceAction(mChecklist->id, mCurrentRow, kind->name));
        // Assigns into the existing object, so the checklist goes on owning the same pointer.
        if (mCurrentRow < mChecklist->actions.size()) *mChecklist->actions[mCurrentRow] = *kind;
        QString model;
        // Another kind of action has its own model, so the name is asked for again and not carried
        // over.
        JOV_HOST_THROW(mDataManager->getActionErfName(mChecklist->id, mCurrentRow, model));
        mUi.checklistActionTableWidget->setRowModel(row, model);
        mCurrentModel = model;
        mCurrentAction = title;
        mChecklist->state = EditorChecklist::Edited;
        showActionErfModel(row, model);
    });
}

void ChecklistEditor::onChecklistActionTableErfModelChanged(int row, QString& model) {
    // False only when something threw. The early return for another row counts as success and
    // leaves the table as it is.
    const bool changed = jov::guardSlot(this, [&] {
        if (mCurrentRow < 0 || row != mCurrentRow) return;
        // mCurrentModel changes only after the host took the model, so on a refusal it still holds
        // the earlier name for the row.
        JOV_HOST_THROW(mDataManager->updateActionErf(mChecklist->id, mCurrentRow, model));
        mCurrentModel = model;
        mChecklist->state = EditorChecklist::Edited;
        showActionErfModel(row, model);
    });
    // A refused model: the row shows the action's model again, and choosing the refused one again
    // asks again.
    if (!changed && row == mCurrentRow) mUi.checklistActionTableWidget->setRowModel(row, mCurrentModel);
}

void ChecklistEditor::onChecklistActionTableOrderChanged(int from, int to) {
    jov::guardSlot(this, [&] {
        if (!isOpen()) return;
        JOV_HOST_THROW(mDataManager->reorderActions(mChecklist->id, from, to));
        mChecklist->state = EditorChecklist::Edited;
        // The whole list is reread because a move shifts the rows between from and to as well. The
        // selection then follows the moved action to its new row.
        refreshActionList();
        reselectRow(to);
    });
}

// Returns true only when the data manager stored the value. The checks run from cheap to costly,
// and nothing is changed until they have passed.
bool ChecklistEditor::commitParamValue(const QString& name, const QString& value) {
    if (!isOpen() || mCurrentRow < 0) return false;
    // The value travels inside "((name=value))": these characters would end or split it.
    if (value.contains('(') || value.contains(')') || value.contains('=')) {
        warn(QString::fromLatin1(kTitle),
             text(905, "The value '%1' of parameter '%2' is refused:\nit may not hold '(', ')' or '='.")
                 .arg(value, name));
        return false;
    }
    // The value is in the units the model was shown in, and the host takes it in the page's units
    // of now: when they differ it would store another length.
    int units = -1;
    // If the page's units cannot be read, they cannot be compared, so the value is refused.
    if (!jov::guardSlot(this, [&] { JOV_HOST_THROW(jov_proxy_get_units(mDataManager->getStepID(), &units)); }))
        return false;
    // If the model was shown in inches and the page is now in millimetres, an entered 1 would be
    // kept as 1 mm, not as 25.4 mm.
    if (units != mUi.erfContentsWidget->units()) {
        warn(QString::fromLatin1(kTitle),
             text(906,
                  "The units changed since the rule model was shown: the value '%1' of parameter '%2' is not "
                  "stored.\nThe model is shown again in the current units.")
                 .arg(value, name));
        // Not now: the viewer's rows are in use by the edit that called us.
        QTimer::singleShot(0, this, &ChecklistEditor::showInCurrentUnits);
        return false;
    }
    // Caught here and not in a guardSlot, because a refused parameter is reported in its own way
    // by reportRefusedParam(). Either way the exception ends here and the viewer gets a plain
    // false.
    try {
        JOV_HOST_THROW(mDataManager->updateActionParams(mChecklist->id, mCurrentRow, mCurrentModel, name, value));
        mChecklist->state = EditorChecklist::Edited;
        return true;
    } catch (InternalException& e) {
        reportRefusedParam(e);
    } catch (...) {
        showUnknownException(this);
        QGuiApplication::restoreOverrideCursor();
    }
    // The viewer puts the earlier value back.
    return false;
}

void ChecklistEditor::reportRefusedParam(InternalException& e) {
    // The host shows the editor's errors on the page of its step; without one the box says it.
    const int page = mWindow ? mWindow->editorPage() : -1;
    // Only a negative page means there is none; page 0 is a valid page and goes to the host.
    if (page >= 0)
        jov_proxy_page_error(mDataManager->getStepID(), page, e.getErrNumber());
    else
        showInternalException(this, e);
    QGuiApplication::restoreOverrideCursor();
}

// Affects later runs only. The number comes from the data set in init(); an action without data
// would read as 0, the same as Run On Board. The menu entry and the table's run icon take on the
// look of the choice.
void ChecklistEditor::setRunArea(QAction* action) {
    mRunArea = action->data().toInt();
    QAction* entry = mUi.menuRun_Mode->menuAction();
    entry->setText(action->text());
    entry->setIcon(action->icon());
    entry->setToolTip(action->toolTip());
    mUi.checklistActionTableWidget->setRunIcon(action->icon());
}

void ChecklistEditor::on_actionRun_On_Board_triggered() { setRunArea(mUi.actionRun_On_Board); }
void ChecklistEditor::on_actionRun_On_Area_triggered() { setRunArea(mUi.actionRun_On_Area); }
void ChecklistEditor::on_actionRun_On_Profile_triggered() { setRunArea(mUi.actionRun_On_Profile); }
void ChecklistEditor::on_actionAdd_Action_triggered() { addAction(); }
void ChecklistEditor::on_actionDelete_Action_triggered() { deleteAction(); }
void ChecklistEditor::on_actionRun_Checklist_triggered() { runChecklist(); }
void ChecklistEditor::on_actionFor_Model_Layers_triggered() { runActionForModelLayers(); }
void ChecklistEditor::on_actionFor_Displayed_Layers_triggered() { runActionForDisplayedLayers(); }

void ChecklistEditor::runChecklist() {
    // A negative number stands for the whole checklist in runActions().
    if (isOpen()) runActions(-1);
}

void ChecklistEditor::runActionForModelLayers() {
    if (isOpen() && mCurrentRow >= 0) runSelectedAction();
}

void ChecklistEditor::runSelectedAction() {
    // Tested before the results are freed: without a window nothing could run to replace them.
    if (!mWindow) return;
    jov::guardSlot(this, [&] {
        JOV_HOST_THROW(mDataManager->freeChecklistResults(mChecklist->id, -1));
        // Runs count actions from 1 and rows from 0: row 0 is action 1. If freeing the results
        // throws, this line is not reached and nothing runs.
        runActions(mCurrentRow + 1);
    });
}

// Runs one action by its 1-based number, or the whole checklist for a negative one: 3 is passed as
// "3" and -1 as "a".
void ChecklistEditor::runActions(int number) {
    if (!mWindow) return;
    ChecklistInfo info;
    info.id = mChecklist->id;
    // The run works on the temporary copy, so unsaved edits take part in it; the title carries the
    // name the user knows.
    info.name = mChecklist->tmpName;
    info.title = mChecklist->name;
    info.count = mChecklist->actions.size();
    info.flag = false;
    // A named variable, because constData() points into it and must stay valid during the call
    // below.
    const QByteArray nact = number < 0 ? QByteArray("a") : QByteArray::number(number);
    mWindow->runChecklistFromEditor(mChecklist->tmpName, {&info}, mRunArea, nact.constData());
    // Fetched after the run call returns, so that the table shows the status of this run.
    QList<ActionTitle> titles;
    mWindow->getEditorActionTitles(mChecklist->id, titles);
    mUi.checklistActionTableWidget->updateStatus(titles);
}

namespace {

// Puts an action parameter back to its earlier value on every way out of a run.
class ParamRestore {
public:
    ParamRestore(JovDataManager* dm, int id, int row, const QString& model, const QString& name, const QString& value)
        : mDm(dm), mId(id), mRow(row), mModel(model), mName(name), mValue(value) {}
    // A destructor must not throw, so a failed status is logged and not passed to JOV_HOST_THROW.
    // The log counts actions from 1, hence mRow + 1.
    ~ParamRestore() {
        if (mDm->updateActionParams(mId, mRow, mModel, mName, mValue) != 0)
            gen__log_write("ERROR", "parameter %s of action %d could not be restored\n",
                           mName.toLocal8Bit().constData(), mRow + 1);
    }
    // A second copy would write the old value back too, possibly while the run still needs the new
    // one.
    ParamRestore(const ParamRestore&) = delete;
    ParamRestore& operator=(const ParamRestore&) = delete;

private:
    // Row, model and value are kept as they were before the run, so a change of the editor's
    // current action meanwhile does not send the value to another one.
    JovDataManager* mDm;
    int mId;
    int mRow;
    QString mModel;
    QString mName;
    QString mValue;
};

}  // namespace

// Runs the current action on the layers now displayed, by way of its layer parameter, and then
// returns that parameter to its previous value. The state is not set to Edited, as the change is
// meant only for this run.
void ChecklistEditor::runActionForDisplayedLayers() {
    jov::guardSlot(this, [&] {
        if (!isOpen() || mCurrentRow < 0) return;
        QString model;
        JOV_HOST_THROW(mDataManager->getActionErfName(mChecklist->id, mCurrentRow, model));
        if (!mWindow) return;
        QStringList layers;
        mWindow->getDisplayedLayerNames(layers);
        QString param;
        QString previous;
        JOV_HOST_THROW(mDataManager->getActionLayerSide(mChecklist->id, mCurrentRow, layers, param, previous));
        // Without a layer parameter there is nothing to set or to restore, and the action is not
        // run.
        if (param.isEmpty()) return;
        // Must be a named object: an unnamed one would be destroyed at the end of this statement
        // and restore the value before the run. As it is, it lasts to the end of the block, past
        // runSelectedAction().
        const ParamRestore restore(mDataManager, mChecklist->id, mCurrentRow, model, param, previous);
        runSelectedAction();
    });
}

// Has no guardSlot of its own: a failing data manager call leaves it as an exception, which the
// caller must handle. It acts only on the current row, since mCurrentModel is updated with it.
void ChecklistEditor::importErfModels(int row) {
    if (row < 0 || row != mCurrentRow) return;
    char path[513] = {0};
    int result = 0;
    const int status = gui__qt_file_dialog_extend_exec(
        this, text(958, "Browse for ERF file...").toLocal8Bit().constData(), "kardo_prog", gen__kardo_get_sys(),
        "ERF Files (*.erf *.erfz)\n*.erf *.erfz\nAll Files (*)\n*", path, sizeof path, &result);
    if (status != 0) {
        gen__log_status_check(__FILE__, __LINE__);
        return;
    }
    if (result != 1) return;
    const QFileInfo file(QString::fromLocal8Bit(path));
    if (!file.isFile()) return;
    // The folder and the file name go separately: "/lib/a.erf" is passed as "/lib" and "a.erf".
    JOV_HOST_THROW(mDataManager->rereadActionErf(mChecklist->id, mCurrentRow, file.absolutePath(), file.fileName()));
    QString model;
    // The model is asked for again because the file read above may have changed it; the row,
    // mCurrentModel and the viewer then all take the same name.
    JOV_HOST_THROW(mDataManager->getActionErfName(mChecklist->id, mCurrentRow, model));
    mUi.checklistActionTableWidget->setRowModel(row, model);
    mCurrentModel = model;
    mChecklist->state = EditorChecklist::Edited;
    showActionErfModel(row, model);
}

void ChecklistEditor::viewActionLog() {
    if (!mWindow) return;
    jov::guardSlot(this, [&] { JOV_HOST_THROW(mWindow->viewLog()); });
}
