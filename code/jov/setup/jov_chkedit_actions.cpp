/*
 * Shows a checklist's actions as table rows with an action, a model and a status icon, and turns
 * what the user does there into signals or calls on the owning editor. Rows are filled from
 * outside; a click or a change of row remembers the row's two texts and emits actionSelected. The
 * drop-downs take their current entry from those remembered texts, and a choice is reported when
 * it differs from them. A dragged row travels as text and ends in orderChanged, without the table
 * reordering itself. Menu commands and the log go straight to the editor, so setAvailableActions
 * has to supply it first.
 */
#include "setup/jov_chkedit_actions.h"

#include "base/jov_msgbox.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "setup/jov_chkedit.h"

#include <QComboBox>
#include <QDataStream>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

namespace {

// The lookup key carries the message number and the English text: catalogue(61, "Action") asks for
// "@$@#jov_actlistdnd@$@#GENERAL@$@#61@$@#Action". The text is inserted last, so a percent sign in
// it is not taken for a placeholder.
QString catalogue(int line, const char* text) {
    return QString::fromLocal8Bit(
        gen__nls_nlst(QStringLiteral("@$@#jov_actlistdnd@$@#GENERAL@$@#%1@$@#%2").arg(line).arg(text).toLocal8Bit()));
}

QString actionsText(int line, const char* text) {
    return QString::fromLocal8Bit(
        gen__nls_nlst(QStringLiteral("@$@#jov_chkactions@$@#GENERAL@$@#%1@$@#%2").arg(line).arg(text).toLocal8Bit()));
}

// Shows the current text in a filled combo: its entry when it has one.
void showText(QComboBox* combo, const QString& text) {
    // Without a matching entry the combo keeps the index it had. The match is exact and
    // case-sensitive, so titles differing in case stay distinct.
    const QSignalBlocker blocker(combo);
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) combo->setCurrentIndex(i);
}

}  // namespace

// ---- ActionsTableWithDnD ----

ActionsTableWithDnD::ActionsTableWithDnD(QWidget* parent) : QTableWidget(parent) {
    // The columns must exist before the labels are set, because Qt labels just the columns the
    // table has.
    if (columnCount() < 3) setColumnCount(3);
    setHorizontalHeaderLabels({catalogue(61, "Action"), catalogue(63, "Model"), catalogue(65, "Status")});
    if (objectName().isEmpty()) setObjectName(QStringLiteral("ActionsTableWithDnD"));
    resize(295, 300);
    setAcceptDrops(true);
    setFrameShape(QFrame::Panel);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setGridStyle(Qt::DotLine);
    horizontalHeader()->setStretchLastSection(true);
}

// With an owner the table offers its row-move format alone; without one it behaves as a stock
// table.
QStringList ActionsTableWithDnD::mimeTypes() const {
    return mOwner ? QStringList(QString::fromLatin1(jov::kTableMoveMimeType)) : QTableWidget::mimeTypes();
}

// A single dragged cell is written as a streamed QString "row,column", for example "2,0" for the
// first cell of the third row. dropEvent must read it back the same way. Any other number of items
// gets the stock payload, which dropEvent hands to the base class.
QMimeData* ActionsTableWithDnD::mimeData(const QList<QTableWidgetItem*> items) const {
    if (!mOwner || items.size() != 1) return QTableWidget::mimeData(items);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QStringLiteral("%1,%2").arg(items.front()->row()).arg(items.front()->column());
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(jov::kTableMoveMimeType), bytes);
    return mime;
}

void ActionsTableWithDnD::dropEvent(QDropEvent* event) {
    if (!mOwner) {
        QTableWidget::dropEvent(event);
        return;
    }
    // Row numbers mean something just within this table, so a drop from another widget is refused.
    if (event->source() != this || !(event->dropAction() == Qt::CopyAction || event->dropAction() == Qt::MoveAction)) {
        event->ignore();
        return;
    }
    const QString type = QString::fromLatin1(jov::kTableMoveMimeType);
    if (!event->mimeData()->hasFormat(type)) {
        QTableWidget::dropEvent(event);
        return;
    }
    QByteArray bytes = event->mimeData()->data(type);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString text;
    stream >> text;
    const QStringList parts = text.split(',');
    if (parts.size() != 2) {
        event->ignore();
        return;
    }
    bool rowOk = false;
    bool columnOk = false;
    const int row = parts[0].toInt(&rowOk, 10);
    const int column = parts[1].toInt(&columnOk, 10);
    if (!rowOk || !columnOk) return;
    // A drop where there is no item, such as below the last row, gives -1 for the target row and
    // column.
    const QTableWidgetItem* target = itemAt(event->pos());
    if (mOwner->moveRow(row, column, target ? target->row() : -1, target ? target->column() : -1))
        event->accept();
    else
        event->ignore();
}

// ---- OptionMenuDelegate ----

OptionMenuDelegate::OptionMenuDelegate(QObject* parent) : QItemDelegate(parent) {}

// The delegate's parent must be the ChecklistActionList, since the options come from there; with
// another parent the combo stays empty. Filling is done with signals blocked, and textActivated
// fires on a user's choice but not on a programmatic one, so opening the editor reports nothing.
QWidget* OptionMenuDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    auto* pane = qobject_cast<ChecklistActionList*>(this->parent());
    if (!pane) return combo;
    QStringList options;
    QString current;
    if (index.column() == 0)
        pane->actionOptions(options, current);
    else if (index.column() == 1)
        pane->modelOptions(index.row(), options, current);
    else
        return combo;
    {
        const QSignalBlocker blocker(combo);
        combo->addItems(options);
    }
    showText(combo, current);
    connect(combo, &QComboBox::textActivated, this, &OptionMenuDelegate::newOptionChosen);
    return combo;
}

void OptionMenuDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) showText(combo, index.data(Qt::DisplayRole).toString());
}

void OptionMenuDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    // An empty combo has index -1; skipping it keeps the cell's text instead of overwriting it
    // with an empty one.
    if (combo && combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::DisplayRole);
}

// ---- ChecklistActionList ----

ChecklistActionList::ChecklistActionList(QWidget* parent) : QWidget(parent) {
    // setupUi also connects the on_<object>_<signal> slots below by name, so renaming a widget or
    // action in the form silently cuts its slot off.
    mUi.setupUi(this);
    mUi.tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    mDelegate = new OptionMenuDelegate(this);
    mUi.tableWidget->setItemDelegate(mDelegate);
    connect(mDelegate, &OptionMenuDelegate::newOptionChosen, this, &ChecklistActionList::onComboBoxNewOptionChosen);
    const auto separator = [this] {
        auto* s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    mUi.tableWidget->addActions({mUi.actionAdd_Action, mUi.actionDelete_Action, separator(),
                                 mUi.actionRun_For_Model_Layers, mUi.actionRun_For_Displayed_Layers, separator(),
                                 mUi.actionImport_ERF_Models});
    // Setting the owner switches the table from stock drag and drop to the row-move format.
    mUi.tableWidget->setOwner(this);
    mUi.tableWidget->setColumnWidth(0, 150);
    mUi.tableWidget->setColumnWidth(2, 35);
    mUi.tableWidget->resizeColumnToContents(1);
    mUi.tableWidget->resizeColumnToContents(2);
}

// Copies the titles in the given order, so a later change to the actions shows up after another
// call.
void ChecklistActionList::setAvailableActions(ChecklistEditor* owner, const QList<ActionInfo*>& actions) {
    mActionTitles.clear();
    for (const ActionInfo* a : actions) mActionTitles << a->title;
    mOwner = owner;
}

void ChecklistActionList::clearRows(int count) {
    // Dropping rows can change the current cell; blocking the table's signals keeps that from
    // being reported as a selection.
    const QSignalBlocker blocker(mUi.tableWidget);
    mUi.tableWidget->clearContents();
    mUi.tableWidget->setRowCount(count);
}

// Grows the table when needed: row 4 in a table of three rows makes it five. The table owns the
// items and deletes the ones they replace.
void ChecklistActionList::setActionRow(int row, const QString& title, const QString& model) {
    QTableWidget* t = mUi.tableWidget;
    if (row >= t->rowCount()) t->setRowCount(row + 1);
    t->setItem(row, 0, new QTableWidgetItem(title));
    t->setItem(row, 1, new QTableWidgetItem(model));
    auto* status = new QTableWidgetItem;
    status->setFlags(status->flags() & ~Qt::ItemIsEditable);
    // True means "not failed", so a double click on a fresh row opens no log.
    status->setData(Qt::UserRole, true);
    t->setItem(row, 2, status);
    t->setCellWidget(row, 2, new QWidget);
    t->resizeColumnToContents(1);
    t->resizeColumnToContents(2);
}

void ChecklistActionList::setRowModel(int row, const QString& model) {
    // The current row's model is what a choice in its drop-down is compared with.
    if (row == mUi.tableWidget->currentRow()) mCurrentModelText = model;
    mUi.tableWidget->setItem(row, 1, new QTableWidgetItem(model));
    mUi.tableWidget->resizeColumnToContents(1);
}

// The vertical scroll bar is counted even while hidden, so its appearance does not squeeze the
// columns. With a row header of 20, a frame of 1, a scroll bar of 15, columns of 150 and 90 and a
// last title of 45, the result is 20 + 2 + 15 + 150 + 90 + 45 = 322.
int ChecklistActionList::columnsWidth() const {
    const QTableWidget* t = mUi.tableWidget;
    int width =
        t->verticalHeader()->sizeHint().width() + 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    const int last = t->columnCount() - 1;
    for (int c = 0; c < last; ++c) width += t->columnWidth(c);
    // The last section, the status icons, stretches over what is left: its title is what it needs.
    if (last >= 0) width += t->horizontalHeader()->sectionSizeHint(last);
    return width;
}

QString ChecklistActionList::cellText(int row, int column) const {
    const QTableWidgetItem* item = mUi.tableWidget->item(row, column);
    return item ? item->text() : QString();
}

void ChecklistActionList::selectRow(int row) {
    QTableWidget* t = mUi.tableWidget;
    if (t->rowCount() == 0) return;
    // Out-of-range rows are clamped: with three rows, 7 selects row 2 and -1 selects row 0.
    row = qBound(0, row, t->rowCount() - 1);
    mCurrentActionText = cellText(row, 0);
    mCurrentModelText = cellText(row, 1);
    if (t->currentRow() == row)
        reportCurrentRow(row);  // the cell is current already: the editor still learns of it
    else
        t->setCurrentCell(row, 0);
}

void ChecklistActionList::setRunIcon(const QIcon& icon) {
    mUi.actionRun_For_Model_Layers->setIcon(icon);
    mUi.actionRun_For_Displayed_Layers->setIcon(icon);
}

// Titles and rows are paired by position, and the surplus of the longer side is left alone. Item
// and widget are rebuilt on each call, so an earlier icon, tip or failure flag does not linger.
void ChecklistActionList::updateStatus(const QList<ActionTitle>& titles) {
    QTableWidget* t = mUi.tableWidget;
    for (int row = 0; row < t->rowCount() && row < titles.size(); ++row) {
        const int status = titles[row].status;
        QString icon;
        QString tip;
        if (status == 3) {
            icon = QStringLiteral(":/resview/Resources/Check.png");
            tip = actionsText(203, "Completed");
        } else if (status == 5) {
            icon = QStringLiteral(":/resview/Resources/Error.png");
            tip = actionsText(209, "Failed; double click to view log for further details");
        }
        auto* item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setToolTip(tip);
        // False for a failed action alone; the double-click handler reads this flag to decide
        // whether to open the log.
        item->setData(Qt::UserRole, status != 5);
        t->setItem(row, 2, item);
        auto* cell = new QWidget;
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(cell);
        label->setAlignment(Qt::AlignCenter);
        label->setMaximumSize(16, 16);
        label->setScaledContents(true);
        if (!icon.isEmpty()) label->setPixmap(QIcon(icon).pixmap(16, 16, QIcon::Normal, QIcon::Off));
        // The widget covers the item, so the label needs the tip as well.
        label->setToolTip(tip);
        layout->addWidget(label);
        t->setCellWidget(row, 2, cell);
    }
}

void ChecklistActionList::actionOptions(QStringList& options, QString& current) const {
    options = mActionTitles;
    current = mCurrentActionText;
}

// The model names depend on the row, unlike the action titles, and are asked of the editor each
// time a drop-down opens. Without an owner the list is empty.
void ChecklistActionList::modelOptions(int row, QStringList& options, QString& current) const {
    options.clear();
    if (mOwner) mOwner->actionErfModelNames(row, options);
    current = mCurrentModelText;
}

// Moves no cells itself: whoever handles orderChanged has to reorder the actions and refill the
// rows. Dragging row 2 onto row 0 emits (2, 0); a drop outside the items emits (2, -1), so the
// handler must cope with -1. The columns play no part.
bool ChecklistActionList::moveRow(int fromRow, int, int toRow, int) {
    if (fromRow == toRow) return false;
    emit orderChanged(fromRow, toRow);
    return true;
}

// The signal brings just the text, so row and column come from the table's current cell. Picking
// the entry already shown emits nothing. The remembered text is updated before the signal, so a
// handler that reads it back gets the new choice.
void ChecklistActionList::onComboBoxNewOptionChosen(const QString& text) {
    const int row = mUi.tableWidget->currentRow();
    QString chosen = text;
    switch (mUi.tableWidget->currentColumn()) {
        case 0:
            if (text == mCurrentActionText) return;
            mCurrentActionText = text;
            emit actionChanged(row, chosen);
            break;
        case 1:
            if (text == mCurrentModelText) return;
            mCurrentModelText = text;
            emit erfModelChanged(row, chosen);
            break;
        default:
            break;
    }
}

// Reads the cells afresh, then passes copies, so a handler that alters its arguments leaves the
// remembered texts alone. A row of -1, meaning no current cell, is not reported.
void ChecklistActionList::reportCurrentRow(int row) {
    if (row < 0) return;
    mCurrentActionText = cellText(row, 0);
    mCurrentModelText = cellText(row, 1);
    QString action = mCurrentActionText;
    QString model = mCurrentModelText;
    emit actionSelected(row, action, model);
}

// A press reports its row even when it is current already; a press that also changes the row can
// therefore report it twice, and handlers must tolerate the repeat.
void ChecklistActionList::on_tableWidget_cellPressed(int row, int) { reportCurrentRow(row); }

void ChecklistActionList::on_tableWidget_currentCellChanged(int row, int, int previousRow, int) {
    // Moving between columns of one row is not a new selection.
    if (row != previousRow) reportCurrentRow(row);
}

void ChecklistActionList::on_tableWidget_cellDoubleClicked(int row, int column) {
    if (column != 2 || !mOwner) return;
    const QTableWidgetItem* item = mUi.tableWidget->item(row, 2);
    if (item && !item->data(Qt::UserRole).toBool()) mOwner->viewActionLog();
}

void ChecklistActionList::on_actionAdd_Action_triggered() {
    if (mOwner) mOwner->addAction();
}
void ChecklistActionList::on_actionDelete_Action_triggered() {
    if (mOwner) mOwner->deleteAction();
}
void ChecklistActionList::on_actionRun_For_Model_Layers_triggered() {
    if (mOwner) mOwner->runActionForModelLayers();
}
void ChecklistActionList::on_actionRun_For_Displayed_Layers_triggered() {
    if (mOwner) mOwner->runActionForDisplayedLayers();
}
void ChecklistActionList::on_actionImport_ERF_Models_triggered() {
    // The row is read when the import starts and is -1 when no cell is current.
    if (mOwner) jov::guardSlot(this, [&] { mOwner->importErfModels(mUi.tableWidget->currentRow()); });
}
