// The checklist run status panel ("Performance Report"): one row per checklist, one child row per
// action with its status, tool tip, icon and elapsed time; supplier checklists show the design flags.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_supplier_table.h"
#include "tav.h"
#include "tav_rep.h"

#include <QIcon>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr int kCompleted = 3;
constexpr int kFailed = 5;
// On an action row Qt::UserRole holds the status and this role the action's position in the host's
// list; on a checklist row Qt::UserRole holds the checklist id. Code reading Qt::UserRole must
// therefore know which level it is on.
constexpr int kActionNumberRole = Qt::UserRole + 1;
// Column 2's text is followed by blanks so that the right-aligned seconds stand off the edge.
const QString kElapsedPadding(20, QLatin1Char(' '));

struct StatusLook {
    QString text;
    QString icon;
    QString toolTip;
};

// Permission matters only for supplier checklists. A failed action of one without permission gets
// "Failed" and the no permissions tip; for an ordinary checklist the tip points to the log
// whatever allowed says. Any status other than the two constants becomes "Unknown" without an
// icon.
StatusLook statusLook(int status, bool supplier, bool allowed) {
    if (status == kCompleted)
        return {jov::resviewText(6588, "Completed"), QStringLiteral(":/resview/Resources/Check.png"),
                !supplier
                    ? jov::resviewText(6597, "Completed successfully; double click to view log for further details")
                : allowed ? jov::resviewText(6592,
                                             "Completed successfully; double click to view KEX window for further "
                                             "details (Administrator only)")
                          : jov::resviewText(6593,
                                             "Completed successfully; no permissions to view constraints in KEX "
                                             "window")};
    if (status == kFailed)
        return {jov::resviewText(6604, "Failed"), QStringLiteral(":/resview/Resources/Error.png"),
                !supplier ? jov::resviewText(6613, "Failed; double click to view log for further details")
                : allowed ? jov::resviewText(6608,
                                             "Failed; double click to view KEX window for further details "
                                             "(Administrator only)")
                          : jov::resviewText(6609, "Failed; no permissions to view constraints in KEX window")};
    return {jov::resviewText(6620, "Unknown"), QString(), jov::resviewText(6621, "Undone, outdated, alarm or ignored")};
}

// Looks at each child's own hidden flag, so the answer holds even while the row itself is hidden.
// A row without children gives false.
bool hasVisibleChild(const QTreeWidgetItem* row) {
    for (int i = 0; i < row->childCount(); ++i)
        if (!row->child(i)->isHidden()) return true;
    return false;
}

}  // namespace

void Resview::updateRunStatus(int chkid, const QString& name, const QString& label, bool flag) {
    QList<ActionTitle*> titles;
    // The records are the window's to free, whatever the way out.
    const std::unique_ptr<QList<ActionTitle*>, void (*)(QList<ActionTitle*>*)> owner(
        &titles, [](QList<ActionTitle*>* list) { qDeleteAll(*list); });
    bool allCompleted = true;
    checkChecklistActionStates(name, titles, &allCompleted, flag);
    fillRunStatusTree(chkid, label, &titles);
    QDockWidget* dock = mUi.checklistRunStatusDockWidget;
    if (!dock) return;
    // A failure opens a closed panel in its Failed view; a panel that is already open keeps the
    // view the user chose.
    if (!allCompleted && !dock->isVisible()) {
        dock->show();
        // Setting a radio button that is already checked emits no toggled signal, so the slot is
        // called directly; otherwise the new rows would stay unfiltered.
        if (mUi.showFailedRadioButton->isChecked())
            on_showFailedRadioButton_toggled(true);
        else
            mUi.showFailedRadioButton->setChecked(true);
    }
    if (dock->isVisible()) {
        mUi.checklistRunStatusTreeWidget->expandAll();
        for (int column = 0; column < 3; ++column) mUi.checklistRunStatusTreeWidget->resizeColumnToContents(column);
    }
}

// Despite its name, allCompleted turns false only for a failed action: statuses 3 and 0 leave it
// true, 3 and 5 make it false. A checklist the step does not have also leaves it true, with no
// titles filled in.
void Resview::checkChecklistActionStates(const QString& name, QList<ActionTitle*>& titles, bool* allCompleted,
                                         bool flag) {
    if (!L_VALID(allCompleted)) return;
    *allCompleted = true;
    bool exists = false;
    int chkid = -1;
    const QByteArray local = name.toLocal8Bit();
    JOV_HOST_THROW(
        tav__data_exists(TAV_ENT_TYPE_CHK, local.constData(), mDataManager->getStepID(), 0, &exists, &chkid));
    if (!exists || chkid == -1) return;
    getActionTitles(chkid, titles, flag);
    for (const ActionTitle* t : qAsConst(titles))
        if (t->status == kFailed) {
            *allCompleted = false;
            break;
        }
}

void Resview::fillRunStatusTree(int chkid, const QString& label, QList<ActionTitle*>* titles) {
    QTreeWidget* tree = mUi.checklistRunStatusTreeWidget;
    if (!mUi.checklistRunStatusDockWidget || !tree) return;
    const QList<QTreeWidgetItem*> old = tree->findItems(label, Qt::MatchExactly, 0);
    // The earlier row of the same label goes with its children before the new one is added, so a
    // repeated run replaces its row. The new row is appended, which moves the checklist to the
    // end.
    if (!old.isEmpty()) delete tree->takeTopLevelItem(tree->indexOfTopLevelItem(old.first()));
    if (chkid == -1) {
        bool exists = false;
        const QByteArray local = label.toLocal8Bit();
        JOV_HOST_THROW(
            tav__data_exists(TAV_ENT_TYPE_CHK, local.constData(), mBoardViewer->getStepID(), 0, &exists, &chkid));
    }
    bool supplier = false;
    // A checklist the step does not have keeps a row without actions.
    if (chkid != -1) JOV_HOST_THROW(jov_proxy_is_temporary_dfm2_chklist(chkid, &supplier));
    // Fails closed: without the host's word the constraints are not offered.
    bool allowed = false;
    if (supplier && tav__act_check_permission(chkid, 2, &allowed) != 0) allowed = false;

    auto* chklistItem = new QTreeWidgetItem(tree);
    JOV_CHECK_THROW(chklistItem != NULL, jov::kNotCreated);
    chklistItem->setText(0, label);
    // Must be set before addDesignFlagItems is called, which reads the checklist id back from the
    // row.
    chklistItem->setData(0, Qt::UserRole, chkid);
    addDesignFlagItems(chklistItem, supplier);

    for (int number = 0; titles && number < titles->size(); ++number) {
        const ActionTitle* action = titles->at(number);
        QTreeWidgetItem* row = nullptr;
        // Actions with the same title share one row; status, tool tip, icon and number are those
        // of the last one.
        for (int i = 0; i < chklistItem->childCount() && !row; ++i)
            if (chklistItem->child(i)->text(0) == action->title) row = chklistItem->child(i);
        if (!row) row = new QTreeWidgetItem(chklistItem);
        const StatusLook look = statusLook(action->status, supplier, allowed);
        row->setText(0, action->title);
        row->setToolTip(0, look.toolTip);
        row->setData(0, Qt::UserRole, action->status);
        row->setData(0, kActionNumberRole, number);
        row->setText(1, look.text);
        row->setIcon(1, look.icon.isEmpty() ? QIcon() : QIcon(look.icon));

        // Actions sharing a title add up their times.
        QString elapsed = QStringLiteral("#N/A");
        int seconds = -1;
        if (action->status == kCompleted && tav__act_get_duration(chkid, number, &seconds) == 0) {
            bool whole = false;
            // Reads back the seconds an earlier action of this title left in the cell, without the
            // padding. With 12 there and 5 now the cell becomes 17; an empty cell or "#N/A" does
            // not parse and counts as 0.
            const int before = row->text(2).trimmed().toInt(&whole);
            const int sum = seconds + (whole ? before : 0);
            // A negative sum is not shown as a time; the cell keeps "#N/A".
            if (sum >= 0) elapsed = QString::number(sum);
        }
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, elapsed + kElapsedPadding);
    }
    for (int column = 0; column < tree->columnCount(); ++column) tree->resizeColumnToContents(column);
}

void Resview::addDesignFlagItems(QTreeWidgetItem* row, bool supplier) {
    if (!supplier || !row) return;
    const int chkid = row->data(0, Qt::UserRole).toInt();
    if (chkid == -1) return;
    bool valid = false;
    bool flags[3] = {false, false, false};
    // When the flags cannot be read or are not valid, the columns stay empty. That differs from
    // the "-" below, which is a definite no.
    if (tav__act_get_kex_design_flags(chkid, &valid, &flags[0], &flags[1], &flags[2]) != 0 || !valid) return;
    const QString set[3] = {jov::resviewText(6679, "Product model contains Flex areas"),
                            jov::resviewText(6681, "Product model contains Microvia drill layers"),
                            jov::resviewText(6683, "Product model identified as an HDI design")};
    const QString clear[3] = {jov::resviewText(6680, "Product model does not contain Flex areas"),
                              jov::resviewText(6682, "Product model does not contain Microvia drill layers"),
                              jov::resviewText(6684, "Product model identified as non-HDI design")};
    for (int i = 0; i < 3; ++i) {
        // The flags follow the three action columns, so they land in columns 3 to 5 of the
        // checklist row.
        const int column = 3 + i;
        row->setText(column, flags[i] ? QString() : QStringLiteral("-"));
        row->setIcon(column, flags[i] ? QIcon(QStringLiteral(":/resview/Resources/Check.png")) : QIcon());
        row->setToolTip(column, flags[i] ? set[i] : clear[i]);
    }
}

void Resview::filterRunStatusTree() {
    QTreeWidget* tree = mUi.checklistRunStatusTreeWidget;
    if (!mUi.checklistRunStatusDockWidget || !tree) return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        // Without a filter, or for a label the filter does not list, this stays false and the row
        // is hidden.
        bool checked = false;
        if (mChecklistFilter) {
            const int index = mChecklistFilter->findText(row->text(0), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0) checked = mChecklistFilter->itemChecked(index);
        }
        // Example from the Failed view: a ticked checklist whose actions all completed has only
        // hidden children and stays hidden, while one with a failed action reappears. A row that
        // is already visible just follows its tick.
        if (row->isHidden() && checked)
            row->setHidden(!hasVisibleChild(row));  // the Failed view keeps rows without failures hidden
        else
            row->setHidden(!checked);
    }
    // The filtering may have hidden the selected row, so the action is off until a click on a row
    // checks the permission again.
    mUi.actionOpen_KEX->setEnabled(false);
}

// ---- Slots of the panel ----

// Failed shows only the failed actions and the checklists that hold one; All shows every row.
void Resview::showRunStatusRows(bool failedOnly) {
    jov::guardSlot(
        this,
        [&] {
            QTreeWidget* tree = mUi.checklistRunStatusTreeWidget;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = tree->topLevelItem(i);
                // The children are set first because the row's own state below depends on whether
                // any of them is still visible.
                for (int c = 0; c < row->childCount(); ++c)
                    row->child(c)->setHidden(failedOnly && row->child(c)->data(0, Qt::UserRole).toInt() != kFailed);
                row->setHidden(failedOnly && !hasVisibleChild(row));
            }
            // Runs last so that unticked checklists are hidden again. In the All view the rows
            // have just been made visible, so the filter takes them by their ticks alone, and even
            // rows without actions can show.
            filterRunStatusTree();
        },
        mReportTimer);
}

void Resview::on_showFailedRadioButton_toggled(bool checked) {
    // Switching between the two buttons makes both emit toggled; ignoring the one being turned off
    // leaves a single pass per switch.
    if (checked) showRunStatusRows(true);
}

void Resview::on_showAllRadioButton_toggled(bool checked) {
    if (checked) showRunStatusRows(false);
}

void Resview::on_checklistRunStatusTreeWidget_itemClicked(QTreeWidgetItem* item, int /*column*/) {
    jov::guardSlot(
        this,
        [&] {
            const bool admin = isAdministratorLoggedIn();
            mUi.actionOpen_KEX->setVisible(admin);
            int chkid = -1;
            // Nobody but an administrator gets as far as the item check; for others the id stays
            // -1 and the permission query is not made.
            const bool chkOk = admin && isKexRunStatusItem(item, &chkid);
            bool permitted = false;  // fails closed
            if (chkOk && tav__act_check_permission(chkid, 2, &permitted) != 0) permitted = false;
            mUi.actionOpen_KEX->setEnabled(admin && chkOk && permitted);
        },
        mReportTimer);
}

void Resview::on_checklistRunStatusTreeWidget_itemDoubleClicked(QTreeWidgetItem* item, int /*column*/) {
    jov::guardSlot(
        this, [&] { openConstraintScreenForRunStatus(item); }, mReportTimer);
}

void Resview::on_actionOpen_KEX_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // Checked again when the action is triggered, since the click that made it visible may
            // lie some time back.
            if (!requireAdministrator()) return;
            openConstraintScreenForRunStatus(mUi.checklistRunStatusTreeWidget->currentItem());
        },
        mReportTimer);
}

void Resview::on_actionExpand_All_checklist_status_triggered() {
    jov::guardSlot(
        this, [&] { mUi.checklistRunStatusTreeWidget->expandAll(); }, mReportTimer);
}

void Resview::on_actionCollapse_All_checklist_status_triggered() {
    jov::guardSlot(
        this, [&] { mUi.checklistRunStatusTreeWidget->collapseAll(); }, mReportTimer);
}
