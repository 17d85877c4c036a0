#include "VCheckBoxList.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {
constexpr int kInfoRole = Qt::UserRole + 1;
constexpr int kSeparatorData = -1;
}  // namespace

VCheckBoxList::VCheckBoxList(QWidget* parent, bool withAllItem)
    : QComboBox(parent), mModel(new QStandardItemModel(this)), mWithAllItem(withAllItem) {
    setModel(mModel);
    if (mWithAllItem) {
        auto* all = new QStandardItem(QStringLiteral("All"));
        all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        all->setCheckState(Qt::Checked);
        mModel->appendRow(all);
    }
    connect(mModel, &QStandardItemModel::itemChanged, this, &VCheckBoxList::onItemChanged);
    view()->viewport()->installEventFilter(this);
    updateDisplayText();
}

int VCheckBoxList::addCheckItem(const QString& text, bool checked, const QVariant& info) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(text, Qt::ToolTipRole);
    mUpdating = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(info, kInfoRole);
    mModel->appendRow(item);
    mUpdating = false;
    return mModel->rowCount() - 1;
}

int VCheckBoxList::addSeparatorItem() {
    auto* item = new QStandardItem(QStringLiteral("----------"));
    item->setFlags(Qt::NoItemFlags);
    item->setData(kSeparatorData, Qt::UserRole);
    mModel->appendRow(item);
    return mModel->rowCount() - 1;
}

void VCheckBoxList::clearItems() {
    const int first = mWithAllItem ? 1 : 0;
    if (mModel->rowCount() > first) mModel->removeRows(first, mModel->rowCount() - first);
    updateDisplayText();
}

bool VCheckBoxList::isCheckItem(int index) const {
    const QStandardItem* item = mModel->item(index);
    return item && (item->flags() & Qt::ItemIsUserCheckable) && !(mWithAllItem && index == 0);
}

void VCheckBoxList::setItemInfo(int index, bool checked, const QVariant& info) {
    if (!isCheckItem(index)) return;
    mUpdating = true;
    mModel->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    mModel->item(index)->setData(info, kInfoRole);
    mUpdating = false;
}

bool VCheckBoxList::itemInfo(int index, bool& checked, QVariant& info) const {
    if (!isCheckItem(index)) return false;
    checked = mModel->item(index)->checkState() == Qt::Checked;
    info = mModel->item(index)->data(kInfoRole);
    return true;
}

void VCheckBoxList::setItemChecked(int index, bool checked) {
    if (!isCheckItem(index)) return;
    mUpdating = true;
    mModel->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    mUpdating = false;
}

bool VCheckBoxList::itemChecked(int index) const {
    return isCheckItem(index) && mModel->item(index)->checkState() == Qt::Checked;
}

void VCheckBoxList::setItemEnabled(int index, bool enabled) {
    QStandardItem* item = mModel->item(index);
    if (!item || item->data(Qt::UserRole) == QVariant(kSeparatorData)) return;
    item->setEnabled(enabled);
}

void VCheckBoxList::updateDisplayText() {
    QStringList checked;
    int items = 0;
    for (int i = 0; i < mModel->rowCount(); ++i) {
        if (!isCheckItem(i)) continue;
        ++items;
        if (mModel->item(i)->checkState() == Qt::Checked) checked << mModel->item(i)->text();
    }
    if (items > 0 && checked.size() == items)
        mDisplayText = QStringLiteral("All");
    else if (checked.isEmpty())
        mDisplayText = QStringLiteral("None");
    else
        mDisplayText = checked.join(QStringLiteral(", "));
    if (mWithAllItem) {
        mUpdating = true;
        mModel->item(0)->setCheckState(items > 0 && checked.size() == items ? Qt::Checked : Qt::Unchecked);
        mUpdating = false;
    }
    setToolTip(mDisplayText);
    update();
}

void VCheckBoxList::onItemChanged(QStandardItem* item) {
    if (mUpdating) return;
    const bool checked = item->checkState() == Qt::Checked;
    if (mWithAllItem && item->row() == 0) {
        mUpdating = true;
        for (int i = 1; i < mModel->rowCount(); ++i)
            if (isCheckItem(i) && mModel->item(i)->isEnabled())
                mModel->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        mUpdating = false;
        updateDisplayText();
        emit allItemsSet();
        return;
    }
    updateDisplayText();
    emit itemStateChanged(item->row(), checked);
}

bool VCheckBoxList::eventFilter(QObject* watched, QEvent* event) {
    // A click toggles the item under the mouse and keeps the popup open.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->pos());
        QStandardItem* item = mModel->itemFromIndex(index);
        if (item && (item->flags() & Qt::ItemIsUserCheckable) && item->isEnabled())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void VCheckBoxList::showPopup() {
    mPopupOpen = true;
    QComboBox::showPopup();
}

void VCheckBoxList::hidePopup() {
    QComboBox::hidePopup();
    if (!mPopupOpen) return;
    mPopupOpen = false;
    emit popupHidden();
}

void VCheckBoxList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = mDisplayText;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
