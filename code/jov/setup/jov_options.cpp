/*
 * Edits the assessment area document of the shared AssessmentAreaStore in three trees and saves it
 * to the user, design centre or system folder. One CatWeightDomModel feeds three filter proxies,
 * one for each tree. mModified marks changes that closing must ask about, mTouched marks a
 * document that differs from what was loaded, and mSaved decides whether the dialog ends accepted
 * or rejected. Saving writes the file, reloads the store and refreshes the result viewers. Closing
 * without saving reloads the store to drop the edits.
 */
#include "setup/jov_options.h"

#include "base/jov_msgbox.h"
#include "gen.h"
#include "model/jov_aaman.h"
#include "panes/jov_panetext.h"
#include "setup/jov_catweightdommodel.h"
#include "setup/jov_optionsfilterproxy.h"
#include "setup/jov_optionsservices.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kPathSize = 512;
// The same file name is used at each level; the folder alone tells the levels apart.
constexpr char kAreaFileName[] = "aaJov.xmlz";

QString boxTitle() { return jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#213@$@#JOV Customization"); }

// A warning box of the dialog; true when the user answers Yes. Without windows the box answers
// nothing, which counts as No.
bool askYesNo(const QString& question) {
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(boxTitle());
    box.setText(question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Pressing Enter without reading must not overwrite a file or drop changes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void warn(const QString& message) {
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(boxTitle());
    box.setText(message);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// The folder of a configuration level; empty when the host reports none.
QString levelFolder(int level) {
    char path[kPathSize] = {};
    bool exists = false;
    // An error code and a folder reported as not existing both give an empty string, which callers
    // take as a level that can't be used.
    if (gen__kardo_get_dir(level, "", path, kPathSize, &exists) != 0 || !exists) return {};
    return QString::fromLocal8Bit(path);
}

// Edits that the model refuses are told to the user rather than dropped in silence.
class CheckedEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class ignores the result of setData, so the value is fetched and written here to
    // learn whether the model refused it.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The user property is the one a Qt editor marks as its main value, such as the text of a
        // line edit, so this works for different editor widgets.
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QVariant value = editor->property(property.constData());
        if (model->setData(index, value, Qt::EditRole)) return;
        // Column 1 holds the weights and the others are treated as names. A refused 101 in column
        // 1 brings up the message about 0 to 100.
        if (index.column() == 1)
            warn(jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#300@$@#A weight is a whole number from 0 to 100."));
        else
            warn(jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#302@$@#A name cannot be empty."));
    }
};

}  // namespace

OptionsDialog::OptionsDialog(IOptionsServices* window, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mResview(window) {
    // The models come first because setUpViews attaches the proxies to the trees.
    setUpModels();
    mUi.setupUi(this);
    setUpViews();
}

OptionsDialog::~OptionsDialog() {
    // The views let go of the proxies before these go.
    mUi.weightsTreeView->setModel(nullptr);
    mUi.excludedChecklistTreeView->setModel(nullptr);
    mUi.viewsTreeView->setModel(nullptr);
    // The proxies go before the model they read from. Deleting a child object also takes it off
    // its parent's list, so the dialog does not delete it a second time.
    delete mAaFilterProxyModel;
    delete mExChkFilterProxyModel;
    delete mViewsFilterProxyModel;
    delete mCatWeightDomModel;
}

void OptionsDialog::setUpModels() {
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    mCatWeightDomModel = new CatWeightDomModel(store->document(), this);
    connect(mCatWeightDomModel, &QAbstractItemModel::dataChanged, this, &OptionsDialog::catWeightDomModel_dataChanged);
    // These two signals on their own set mTouched but not mModified: closing then reloads the
    // store without a question, whereas a data change makes it ask.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(mCatWeightDomModel, signal, this, [this] { mTouched = true; });
    mAaFilterProxyModel = new AaSortFilterProxyModel(this);
    mAaFilterProxyModel->setObjectName(QStringLiteral("AaFilterProxyModel"));
    mExChkFilterProxyModel = new ExChkSortFilterProxyModel(this);
    mExChkFilterProxyModel->setObjectName(QStringLiteral("ExChkFilterProxyModel"));
    mViewsFilterProxyModel = new ViewsSortFilterProxyModel(this);
    mViewsFilterProxyModel->setObjectName(QStringLiteral("ViewsFilterProxyModel"));
    mAaFilterProxyModel->setCatWeightDomModel(mCatWeightDomModel);
    mExChkFilterProxyModel->setCatWeightDomModel(mCatWeightDomModel);
    mViewsFilterProxyModel->setCatWeightDomModel(mCatWeightDomModel);
    connect(mAaFilterProxyModel, &AaSortFilterProxyModel::itemDropped, this,
            &OptionsDialog::AaFilterProxyModel_itemDropped);
}

void OptionsDialog::setUpViews() {
    mUi.weightsTreeView->setModel(mAaFilterProxyModel);
    mUi.excludedChecklistTreeView->setModel(mExChkFilterProxyModel);
    mUi.viewsTreeView->setModel(mViewsFilterProxyModel);
    // The views tree is left out and keeps its default delegate.
    for (QTreeView* view : {mUi.weightsTreeView, mUi.excludedChecklistTreeView})
        view->setItemDelegate(new CheckedEditDelegate(view));
    mUi.weightsTreeView->collapseAll();
    mUi.excludedChecklistTreeView->expandAll();
    mUi.viewsTreeView->expandAll();
    // Comes after collapseAll, which would close these rows again.
    expandAssessmentAreas();
    mUi.weightsTreeView->setColumnWidth(0, 400);

    QAbstractButton* close = mUi.buttonBox->button(QDialogButtonBox::Close);
    if (close) close->setToolTip(jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#98@$@#Close the dialog."));
    QAbstractButton* save = saveButton();
    if (save)
        save->setToolTip(jov::catalogueText(
            "@$@#jov_options@$@#GENERAL@$@#100@$@#Save all changes; JOV will be refreshed as soon as "
            "the dialog is closed."));
    // Accepts null, in case the button box has no Save button.
    setUpSaveMenu(save);
    setUpContextMenus();

    // The context actions follow the current row, whichever way it became current.
    connect(mUi.weightsTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { updateWeightActions(current); });
    // setModel gives a tree a new selection model, so these connections must be made after the
    // proxies are set.
    connect(mUi.excludedChecklistTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { updateChecklistActions(current); });
    // Nothing is connected to a first row yet, so the actions are put into their state for no
    // current row by hand.
    updateWeightActions(QModelIndex());
    updateChecklistActions(QModelIndex());
}

void OptionsDialog::setUpContextMenus() {
    // A widget lists an action once, so each separator has to be an action of its own.
    const auto separator = [this] {
        auto* action = new QAction(this);
        action->setSeparator(true);
        return action;
    };
    // Expand All and Collapse All are shared with the views tree; their handlers find out which
    // tree is meant by its visibility.
    mUi.weightsTreeView->addActions({mUi.actionAdd_User_Action, mUi.actionDelete_User_Action, separator(),
                                     mUi.actionExpand_All, mUi.actionCollapse_All});
    mUi.excludedChecklistTreeView->addActions({mUi.actionChecklistAdd, mUi.actionChecklistDelete});
    mUi.viewsTreeView->addActions({mUi.actionExpand_All, mUi.actionCollapse_All, separator(), mUi.actionSelect_All});
}

QAbstractButton* OptionsDialog::saveButton() const { return mUi.buttonBox->button(QDialogButtonBox::Save); }

// With a menu attached, a click on Save opens the menu instead of saving, and the entries do the
// work.
void OptionsDialog::setUpSaveMenu(QAbstractButton* save) {
    auto* button = qobject_cast<QPushButton*>(save);
    if (!button) return;
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("SaveMenu"));
    menu->addAction(mUi.actionIn_User_Folder);
    // A folder of /cfg/dc1 gives the entry "In dc1 Folder". When the host reports no folder, the
    // entry is left out of the menu.
    const QString designCentre = levelFolder(GEN_LEVEL_DESIGN_CENTRE);
    if (!designCentre.isEmpty()) {
        // The design centre's own name, as the host spells it.
        mUi.actionIn_Design_Center_Folder->setText(
            QStringLiteral("In %1 Folder").arg(designCentre.section(QLatin1Char('/'), -1)));
        menu->addAction(mUi.actionIn_Design_Center_Folder);
    }
    menu->addAction(mUi.actionIn_System_Folder);
    button->setMenu(menu);
}

// Opens the first top-level row and its direct children; deeper rows keep their state. An empty
// proxy has no such row, and nothing happens.
void OptionsDialog::expandAssessmentAreas() {
    QTreeView* view = mUi.weightsTreeView;
    const QModelIndex group = mAaFilterProxyModel->index(0, 0);
    if (!group.isValid()) return;
    view->expand(group);
    for (int row = 0; row < mAaFilterProxyModel->rowCount(group); ++row)
        view->expand(mAaFilterProxyModel->index(row, 0, group));
}

// ---- Saving ----

void OptionsDialog::on_actionIn_User_Folder_triggered() { saveAtLevel(GEN_LEVEL_USER, mUi.actionIn_User_Folder); }

// The slots named on_..._triggered follow the pattern that Qt's generated setupUi connects by
// name, so renaming an action or its slot breaks the link without a compile error.
void OptionsDialog::on_actionIn_Design_Center_Folder_triggered() {
    saveAtLevel(GEN_LEVEL_DESIGN_CENTRE, mUi.actionIn_Design_Center_Folder);
}

void OptionsDialog::on_actionIn_System_Folder_triggered() { saveAtLevel(GEN_LEVEL_SYSTEM, mUi.actionIn_System_Folder); }

// Saves to one level and then updates the menu. A level without a folder is left without a
// message.
void OptionsDialog::saveAtLevel(int level, QAction* action) {
    jov::guardSlot(this, [&] {
        const QString folder = levelFolder(level);
        if (folder.isEmpty()) return;
        // False covers a failed write as well as a user who declined to replace the file.
        const bool saved = saveToFolder(folder);
        if (saved && mResview) mResview->updateCustomizedTitle(level, QString(), QString::fromLatin1(kAreaFileName));
        // After a success this level's entry is switched off until the next change, while the
        // other levels stay available. After a failure or a refusal all entries are enabled, so
        // the user can try again.
        updateSaveMenu(action, saved);
    });
}

// Returns true once the file is written and the store reloaded. A refusal or failure returns
// before either the document or the flags change.
bool OptionsDialog::saveToFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QString path = QStringLiteral("%1/%2").arg(folder, QString::fromLatin1(kAreaFileName));
    if (QFileInfo::exists(path) &&
        !askYesNo(jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#212@$@#File %1 exists.\nReplace it?")
                      .arg(QString::fromLatin1(kAreaFileName))))
        return false;
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    if (!store->saveAs(path)) {
        warn(jov::catalogueText(
                 "@$@#jov_options@$@#GENERAL@$@#223@$@#Cannot save %1 in folder\n%2\nPlease check write permissions "
                 "and disk space.")
                 .arg(QString::fromLatin1(kAreaFileName), folder));
        return false;
    }
    gen__log_write("NONE", "JOV customization file saved at: %s\n", path.toLocal8Bit().constData());
    // Comes before the viewers are refreshed and also clears mTouched.
    reloadStore();
    if (mResview) mResview->refreshResultViewers();
    // mSaved is set when there were changes to save, and it then stays set. Edit, save and close
    // ends accepted; saving without an edit and closing ends rejected.
    if (mModified) {
        mModified = false;
        mSaved = true;
    }
    return true;
}

// Reads the store again and points the model at the result. The model reset closes the branches
// and drops the current rows, so the expansion and the actions are set up again. mModified is left
// to the callers.
void OptionsDialog::reloadStore() {
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    store->reload();
    // The document is fetched after the reload, not kept from before it.
    mCatWeightDomModel->resetDocument(store->document());
    // Cleared after the reset, so that row signals sent during it do not count as changes.
    mTouched = false;
    mUi.excludedChecklistTreeView->expandAll();
    mUi.viewsTreeView->expandAll();
    expandAssessmentAreas();
    updateWeightActions(QModelIndex());
    updateChecklistActions(QModelIndex());
}

// With disable set, switches off the one entry given; otherwise enables the whole menu, and the
// action is not looked at.
void OptionsDialog::updateSaveMenu(QAction* action, bool disable) {
    QAbstractButton* save = saveButton();
    auto* button = qobject_cast<QPushButton*>(save);
    if (!button || !button->menu()) return;
    const QList<QAction*> entries = button->menu()->actions();
    if (disable) {
        if (action) action->setEnabled(false);
        // The button stays usable while an entry is left. Once the user, design centre and system
        // entries have all been used, it goes off until setModified enables them again.
        const bool anyEnabled =
            std::any_of(entries.cbegin(), entries.cend(), [](QAction* a) { return a->isEnabled(); });
        button->setEnabled(anyEnabled);
        return;
    }
    for (QAction* a : entries) a->setEnabled(true);
    button->setEnabled(true);
}

void OptionsDialog::setModified(bool modified) {
    mModified = modified;
    if (modified) mTouched = true;
    // A change makes the files saved so far out of date, so the save entries become available
    // again. This also happens when modified is false.
    updateSaveMenu(nullptr, false);
}

void OptionsDialog::catWeightDomModel_dataChanged(const QModelIndex&, const QModelIndex&) { setModified(true); }

// ---- Closing ----

bool OptionsDialog::confirmDiscard() {
    // True means that closing may go on: there was nothing to lose or the user agreed to lose it.
    if (!mModified) return true;
    if (!askYesNo(jov::catalogueText("@$@#jov_options@$@#GENERAL@$@#258@$@#All changes will be lost.\nAre you sure?")))
        return false;
    // The store is reached through instance() and is not deleted with the dialog, so edits must be
    // removed from it by a reload.
    reloadStore();
    mModified = false;
    return true;
}

// The way out shared by the Close button, the Escape key and the window's close box. When the user
// keeps the changes, the dialog stays open.
void OptionsDialog::closeDialog() {
    if (!confirmDiscard()) return;
    // Rows added but never edited are not kept in the store's document either.
    if (mTouched) reloadStore();
    // After a discard, mTouched is already false and the reload above is skipped. An earlier save
    // still counts here, even if later edits were dropped.
    if (mSaved)
        accept();
    else
        QDialog::reject();
}

// QDialog calls this for the Escape key. closeDialog names QDialog::reject explicitly, since
// calling this override from there would recurse without end.
void OptionsDialog::reject() {
    jov::guardSlot(this, [&] { closeDialog(); });
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // The event is refused at first; closeDialog hides the dialog itself if the user agrees.
    event->ignore();
    jov::guardSlot(this, [&] { closeDialog(); });
}

void OptionsDialog::on_buttonBox_clicked(QAbstractButton* button) {
    jov::guardSlot(this, [&] {
        // The other buttons need nothing here, as saving runs through the entries of the Save
        // menu.
        if (mUi.buttonBox->standardButton(button) == QDialogButtonBox::Close) closeDialog();
    });
}

// ---- Assessment Areas tab ----

void OptionsDialog::updateWeightActions(const QModelIndex& index) {
    // Adding needs a row below the top level: it is off for the top group and on for an area
    // inside it. Deleting is left to rows that the proxy reports as user actions.
    mUi.actionAdd_User_Action->setEnabled(index.isValid() && index.parent().isValid());
    mUi.actionDelete_User_Action->setEnabled(mAaFilterProxyModel->isUserAction(index));
}

void OptionsDialog::on_weightsTreeView_pressed(const QModelIndex& index) {
    // A right click on the row that is already current sends no currentChanged, so the actions are
    // updated here before the context menu is used.
    if (QGuiApplication::mouseButtons() & Qt::RightButton) updateWeightActions(index);
}

void OptionsDialog::on_actionAdd_User_Action_triggered() {
    jov::guardSlot(this, [&] {
        const QModelIndex current = mUi.weightsTreeView->currentIndex();
        if (!current.isValid()) return;
        QModelIndex created;
        mAaFilterProxyModel->addUserAction(current, created);
        // The index stays invalid when the proxy added nothing.
        if (!created.isValid()) return;
        // The parent is opened first, because an editor can't show in a closed branch. Making the
        // row current also updates the actions.
        mUi.weightsTreeView->expand(created.parent());
        mUi.weightsTreeView->setCurrentIndex(created);
        mUi.weightsTreeView->edit(created);
    });
}

void OptionsDialog::on_actionDelete_User_Action_triggered() {
    jov::guardSlot(this, [&] {
        const QModelIndex current = mUi.weightsTreeView->currentIndex();
        // The top group itself is not deleted, even if the action is triggered while it is
        // current.
        if (!current.isValid() || current == mAaFilterProxyModel->index(0, 0)) return;
        mAaFilterProxyModel->deleteUserAction(current);
    });
}

void OptionsDialog::AaFilterProxyModel_itemDropped(const QModelIndex& index) {
    // Opens the dropped row and its ancestors up to the root, so that it can be seen where it
    // landed.
    for (QModelIndex i = index; i.isValid(); i = i.parent()) mUi.weightsTreeView->expand(i);
    mUi.weightsTreeView->setCurrentIndex(index);
}

void OptionsDialog::on_actionExpand_All_triggered() {
    // A tree on a tab that is not open is not visible, so this picks the tree of the open tab. On
    // the Excluded Checklists tab neither test holds and nothing happens.
    if (mUi.weightsTreeView->isVisible())
        mUi.weightsTreeView->expandAll();
    else if (mUi.viewsTreeView->isVisible())
        mUi.viewsTreeView->expandAll();
}

void OptionsDialog::on_actionCollapse_All_triggered() {
    QTreeView* view = mUi.weightsTreeView->isVisible() ? mUi.weightsTreeView
                      : mUi.viewsTreeView->isVisible() ? mUi.viewsTreeView
                                                       : nullptr;
    if (!view) return;
    view->collapseAll();
    // The selected row may now lie inside a closed branch. The current index is not changed by
    // this call.
    view->clearSelection();
}

// ---- Excluded Checklists tab ----

void OptionsDialog::updateChecklistActions(const QModelIndex& index) {
    mUi.actionChecklistDelete->setEnabled(mExChkFilterProxyModel->isChecklist(index));
}

void OptionsDialog::on_excludedChecklistTreeView_pressed(const QModelIndex& index) {
    if (QGuiApplication::mouseButtons() & Qt::RightButton) updateChecklistActions(index);
}

void OptionsDialog::on_actionChecklistAdd_triggered() {
    jov::guardSlot(this, [&] {
        QModelIndex created;
        // The new checklist goes under the first top-level row whatever is selected, so no current
        // row is needed, unlike for user actions.
        mExChkFilterProxyModel->addChecklist(mExChkFilterProxyModel->index(0, 0), created);
        if (!created.isValid()) return;
        mUi.excludedChecklistTreeView->expand(created.parent());
        mUi.excludedChecklistTreeView->setCurrentIndex(created);
        mUi.excludedChecklistTreeView->edit(created);
    });
}

void OptionsDialog::on_actionChecklistDelete_triggered() {
    jov::guardSlot(this, [&] {
        const QModelIndex current = mUi.excludedChecklistTreeView->currentIndex();
        // The top row holds the checklists and must stay, since adding one uses it as the parent.
        if (!current.isValid() || current == mExChkFilterProxyModel->index(0, 0)) return;
        mExChkFilterProxyModel->removeChecklist(current);
    });
}

// ---- Views tab ----

void OptionsDialog::on_viewsTreeView_clicked(const QModelIndex& index) {
    // Runs after the click has changed the box. If view A was the last one ticked in its area and
    // the user unticks it, no sibling is left, so the warning appears and A is ticked again.
    // Clicks on rows that are not views are ignored.
    jov::guardSlot(this, [&] {
        // isViewNode belongs to the source model and needs a source index, while the proxy's own
        // methods take the index from the tree.
        if (!mCatWeightDomModel->isViewNode(mViewsFilterProxyModel->mapToSource(index))) return;
        if (!mViewsFilterProxyModel->noViewCheckedAmongSiblings(index)) return;
        warn(jov::catalogueText(
            "@$@#jov_options@$@#GENERAL@$@#490@$@#At least one view must be selected for each assessment area."));
        mViewsFilterProxyModel->setViewChecked(index, true);
    });
}

void OptionsDialog::on_actionSelect_All_triggered() {
    // The action does nothing unless the Views tab is open.
    if (mUi.viewsTreeView->isVisible()) setAllViewsChecked(true);
}

// Goes over the top-level rows and leaves it to the proxy to set the views below them.
void OptionsDialog::setAllViewsChecked(bool checked) {
    for (int row = 0; row < mViewsFilterProxyModel->rowCount(); ++row)
        mViewsFilterProxyModel->setChildViewsChecked(mViewsFilterProxyModel->index(row, 0), checked);
}
