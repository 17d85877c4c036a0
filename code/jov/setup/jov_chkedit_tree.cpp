/*
 * Shows one group with its checklists as a two-level tree and passes the menu commands on to the
 * owning editor. The lookups start from the tree's current item, and most of them count it only
 * while it is also selected. mCurrentChecklistItem remembers the checklist last clicked or added,
 * so that a second click on it is not announced again. It points to an item that the tree owns, so
 * code that deletes items has to reset it.
 */
#include "setup/jov_chkedit_tree.h"

#include "setup/jov_chkedit.h"

#include <QAction>
#include <QTreeWidgetItem>

ChecklistTree::ChecklistTree(QWidget* parent) : QWidget(parent) {
    mUi.setupUi(this);
    // Each call makes a new action, because a widget lists the same QAction only once and a shared
    // separator would appear in one place.
    const auto separator = [this] {
        auto* s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    mUi.treeWidget->addActions({mUi.actionNew, mUi.actionOpen, separator(), mUi.actionRename, mUi.actionDelete,
                                separator(), mUi.actionSave, mUi.actionSave_As, separator(), mUi.actionRun_Checklist});
}

void ChecklistTree::setChecklists(const QString& group, const QStringList& names) {
    mUi.treeWidget->clear();
    // clear() has deleted the items, so the remembered pointer must not survive it.
    mCurrentChecklistItem = nullptr;
    auto* top = new QTreeWidgetItem(mUi.treeWidget, QStringList(group));
    for (const QString& name : names) new QTreeWidgetItem(top, QStringList(name));
}

// Qt keeps the current item and the selection apart: an item can stay current after it was
// deselected, and that counts here as nothing selected.
QTreeWidgetItem* ChecklistTree::selectedItem() const {
    QTreeWidgetItem* item = mUi.treeWidget->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QTreeWidgetItem* ChecklistTree::selectedGroupItem() const {
    QTreeWidgetItem* item = selectedItem();
    if (!item) return nullptr;
    return item->parent() ? item->parent() : item;
}

QTreeWidgetItem* ChecklistTree::selectedChecklistItem() const {
    QTreeWidgetItem* item = selectedItem();
    return item && item->parent() ? item : nullptr;
}

// Looks only among the children of the selected group, by exact, case-sensitive name, and returns
// the first match. With nothing selected the group is null and the loop does not run.
QTreeWidgetItem* ChecklistTree::findChecklistItem(const QString& name) const {
    QTreeWidgetItem* group = selectedGroupItem();
    for (int i = 0; group && i < group->childCount(); ++i)
        if (group->child(i)->text(0) == name) return group->child(i);
    return nullptr;
}

// A selected group gives its name and an empty checklist. A checklist gives both names, but under
// a collapsed group, where its row is hidden, both stay empty.
void ChecklistTree::selectedChecklist(QString& group, QString& checklist) const {
    group.clear();
    checklist.clear();
    QTreeWidgetItem* item = selectedItem();
    if (!item) return;
    if (item->parent()) {
        if (!item->parent()->isExpanded()) return;
        group = item->parent()->text(0);
        checklist = item->text(0);
    } else {
        group = item->text(0);
    }
}

// Works from the current item whether or not it is selected. If the group was collapsed, the group
// itself becomes current in place of a child.
void ChecklistTree::expandCurrentGroup(QString& group) {
    group.clear();
    QTreeWidgetItem* item = mUi.treeWidget->currentItem();
    if (!item) return;
    QTreeWidgetItem* top = item->parent() ? item->parent() : item;
    group = top->text(0);
    if (!top->isExpanded()) {
        top->setExpanded(true);
        mUi.treeWidget->setCurrentItem(top);
    }
}

void ChecklistTree::currentGroupOrSingle(QString& group) {
    // A fresh tree has no current item; its only group is the one meant.
    if (!mUi.treeWidget->currentItem() && mUi.treeWidget->topLevelItemCount() == 1)
        mUi.treeWidget->setCurrentItem(mUi.treeWidget->topLevelItem(0));
    expandCurrentGroup(group);
    // selectedItem() ignores a current item that is not selected, so the later lookups need this.
    if (QTreeWidgetItem* item = mUi.treeWidget->currentItem()) item->setSelected(true);
}

void ChecklistTree::addChecklist(const QString& name) {
    QTreeWidgetItem* group = selectedGroupItem();
    if (!group) return;
    auto* item = new QTreeWidgetItem(group, QStringList(name));
    if (QTreeWidgetItem* previous = selectedChecklistItem()) previous->setSelected(false);
    item->setSelected(true);
    // The new item counts as already shown, so a click on it does not emit checklistSelected.
    mCurrentChecklistItem = item;
}

void ChecklistTree::removeChecklist(const QString& name) {
    if (QTreeWidgetItem* item = findChecklistItem(name)) {
        // Otherwise an item created later at the same address would be taken for the one already
        // shown, and its click ignored.
        if (item == mCurrentChecklistItem) mCurrentChecklistItem = nullptr;
        delete item;
    }
}

void ChecklistTree::renameChecklist(const QString& oldName, const QString& newName) {
    if (QTreeWidgetItem* item = findChecklistItem(oldName)) item->setText(0, newName);
}

void ChecklistTree::selectChecklist(const QString& name) {
    QTreeWidgetItem* item = findChecklistItem(name);
    if (!item) return;
    if (QTreeWidgetItem* previous = selectedChecklistItem()) previous->setSelected(false);
    item->setSelected(true);
}

// Reacts to checklists only: a group has no parent, so even an empty one is skipped.
void ChecklistTree::on_treeWidget_itemClicked(QTreeWidgetItem* item, int column) {
    if (!item || column < 0 || item == mCurrentChecklistItem || item->childCount() > 0 || !item->parent()) return;
    // Set before the emit, and the texts are copied first, so a receiver may refill the tree: the
    // item is not touched afterwards.
    mCurrentChecklistItem = item;
    QString group = item->parent()->text(0);
    QString checklist = item->text(column);
    emit checklistSelected(group, checklist);
}

// This and the handlers below do nothing until setOwner() has supplied an editor.
void ChecklistTree::on_actionNew_triggered() {
    if (mOwner) mOwner->newChecklist();
}
void ChecklistTree::on_actionOpen_triggered() {
    if (mOwner) mOwner->openSelected();
}
void ChecklistTree::on_actionRename_triggered() {
    if (mOwner) mOwner->renameChecklist();
}
void ChecklistTree::on_actionDelete_triggered() {
    if (mOwner) mOwner->deleteChecklist();
}
void ChecklistTree::on_actionSave_triggered() {
    if (mOwner) mOwner->save();
}
void ChecklistTree::on_actionSave_As_triggered() {
    if (mOwner) mOwner->saveAs();
}
void ChecklistTree::on_actionRun_Checklist_triggered() {
    if (mOwner) mOwner->runChecklist();
}
