// The checklist editor's action table: Action, Model and Status of each action, a drop-down for
// the Action and Model cells, and row moves by drag and drop.
#pragma once

#include "setup/jov_chkedit_window.h"

#include <QItemDelegate>
#include <QTableWidget>
#include <QWidget>

// Declared ahead because the table only keeps a pointer to it, while the full class has to follow
// the ui header further down.
class ChecklistActionList;
class ChecklistEditor;
struct ActionInfo;

namespace jov {
// The drag-and-drop type of a row move inside one action table.
constexpr char kTableMoveMimeType[] = "TableWithDnD.Internal.Move";
}  // namespace jov

class ActionsTableWithDnD : public QTableWidget {
    Q_OBJECT
public:
    explicit ActionsTableWithDnD(QWidget* parent = nullptr);
    // Stores the pointer without owning it; mOwner is null until this call.
    void setOwner(ChecklistActionList* owner) { mOwner = owner; }

protected:
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;
    // The list is taken by value to match the QTableWidget signature of Qt 5; with another
    // parameter type the override would not compile.
    QMimeData* mimeData(const QList<QTableWidgetItem*> items) const override;

private:
    ChecklistActionList* mOwner = nullptr;
};

class OptionMenuDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OptionMenuDelegate(QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // Carries the text alone, without row or column, so a receiver must know from elsewhere which
    // cell was being edited.
    void newOptionChosen(const QString& text);
};

#include "ui_jov_chkedit_actions.h"

// The form is held by value, so ui_jov_chkedit_actions.h must be included before this class.
class ChecklistActionList : public QWidget {
    Q_OBJECT
public:
    explicit ChecklistActionList(QWidget* parent = nullptr);
    void setAvailableActions(ChecklistEditor* owner, const QList<ActionInfo*>& actions);
    void clearRows(int count);
    void setActionRow(int row, const QString& title, const QString& model);
    void setRowModel(int row, const QString& model);
    void selectRow(int row);
    void setRunIcon(const QIcon& icon);
    void updateStatus(const QList<ActionTitle>& titles);
    void actionOptions(QStringList& options, QString& current) const;
    void modelOptions(int row, QStringList& options, QString& current) const;
    bool moveRow(int fromRow, int fromColumn, int toRow, int toColumn);
    // The width that shows the table's columns whole, with its row numbers, frame and scroll bar.
    int columnsWidth() const;
    // Not declared as a slot: connect it by member pointer, as the string-based SLOT() form would
    // not find it.
    void onComboBoxNewOptionChosen(const QString& text);
    Ui_ChecklistActionList& form() { return mUi; }

signals:
    // The strings travel as non-const references. A directly connected receiver can change the
    // emitter's strings, and a queued connection cannot carry them.
    void actionSelected(int row, QString& action, QString& model);
    void actionChanged(int row, QString& action);
    void erfModelChanged(int row, QString& model);
    void orderChanged(int from, int to);

private slots:
    // The on_object_signal names are matched at run time by QMetaObject::connectSlotsByName, which
    // uic normally calls from setupUi. Renaming a slot or its form object alone loses the
    // connection without a compile error.
    void on_tableWidget_cellPressed(int row, int column);
    void on_tableWidget_cellDoubleClicked(int row, int column);
    void on_tableWidget_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_actionAdd_Action_triggered();
    void on_actionDelete_Action_triggered();
    void on_actionRun_For_Model_Layers_triggered();
    void on_actionRun_For_Displayed_Layers_triggered();
    void on_actionImport_ERF_Models_triggered();

private:
    void reportCurrentRow(int row);
    QString cellText(int row, int column) const;

    Ui_ChecklistActionList mUi;
    QStringList mActionTitles;
    ChecklistEditor* mOwner = nullptr;
    OptionMenuDelegate* mDelegate = nullptr;
    QString mCurrentActionText;
    QString mCurrentModelText;
};
