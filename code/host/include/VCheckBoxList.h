// Host GUI library: a combo box whose items are check boxes, each with an info value.
#pragma once

#include "host_api.h"

#include <QComboBox>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;

class HOST_API VCheckBoxList : public QComboBox {
    Q_OBJECT
public:
    // With `withAllItem`, the list starts with an "All" item that checks or clears every item.
    VCheckBoxList(QWidget* parent, bool withAllItem);

    // Appends a check item and returns its index.
    int addCheckItem(const QString& text, bool checked, const QVariant& info);
    // Appends a disabled separator (data -1 under Qt::UserRole).
    int addSeparatorItem();
    // Removes every item but the "All" item.
    void clearItems();

    void setItemInfo(int index, bool checked, const QVariant& info);
    // The item's check state and info value; false for an index that is not a check item.
    bool itemInfo(int index, bool& checked, QVariant& info) const;
    void setItemChecked(int index, bool checked);
    bool itemChecked(int index) const;
    void setItemEnabled(int index, bool enabled);
    // Shows the checked items' texts (or "All" / "None") as the box's text.
    void updateDisplayText();
    QString displayText() const { return mDisplayText; }

    bool hasAllItem() const { return mWithAllItem; }

    void showPopup() override;
    void hidePopup() override;

signals:
    // The "All" item was toggled: every item has its new state.
    void allItemsSet();
    void popupHidden();
    void itemStateChanged(int index, bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onItemChanged(QStandardItem* item);
    bool isCheckItem(int index) const;

    QStandardItemModel* mModel;
    bool mWithAllItem;
    bool mUpdating = false;
    bool mPopupOpen = false;
    QString mDisplayText;
};
