// The checklist editor's left pane: one group (the design centre or the library) with its
// checklists.
#pragma once

#include "ui_jov_chkedit_tree.h"

#include <QWidget>

class ChecklistEditor;
class QTreeWidgetItem;

class ChecklistTree : public QWidget {
    Q_OBJECT
public:
    explicit ChecklistTree(QWidget* parent = nullptr);
    void setOwner(ChecklistEditor* owner) { mOwner = owner; }
    // Adds one group with one child per name, in order; a refill replaces the tree.
    void setChecklists(const QString& group, const QStringList& names);
    void selectedChecklist(QString& group, QString& checklist) const;
    // The group of the current item, expanded and selected when it was collapsed.
    void expandCurrentGroup(QString& group);
    // The one top-level group, made current, when the view has no current item yet.
    void currentGroupOrSingle(QString& group);
    void addChecklist(const QString& name);
    void removeChecklist(const QString& name);
    void renameChecklist(const QString& oldName, const QString& newName);
    void selectChecklist(const QString& name);
    QTreeWidgetItem* selectedGroupItem() const;
    QTreeWidgetItem* selectedChecklistItem() const;
    QTreeWidgetItem* findChecklistItem(const QString& name) const;
    Ui_ChecklistTree& form() { return mUi; }

signals:
    void checklistSelected(QString& group, QString& checklist);

private slots:
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionRename_triggered();
    void on_actionDelete_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionRun_Checklist_triggered();

private:
    QTreeWidgetItem* selectedItem() const;

    Ui_ChecklistTree mUi;
    ChecklistEditor* mOwner = nullptr;
    QTreeWidgetItem* mCurrentChecklistItem = nullptr;
};
