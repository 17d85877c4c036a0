// The editors of the parameter table's Value column, chosen by the parameter's data type.
#pragma once

#include <QComboBox>
#include <QItemDelegate>

class ERFParam;
class ErfParamTableModel;

// A set parameter's editor: the possible values with check boxes; a click toggles a box and keeps
// the list open, closing the list commits the checked values.
class SetList : public QComboBox {
    Q_OBJECT
public:
    SetList(QWidget* parent, ERFParam* param);
    // The checked values in item order, joined by ";".
    QString checkedText() const;
    void setChecked(int row, bool checked);
    bool isChecked(int row) const;
    void hidePopup() override;

signals:
    void committed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ERFParam* mParam;
};

class SetListDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ERFParamDelegate : public QItemDelegate {
    Q_OBJECT
public:
    ERFParamDelegate(QObject* parent, ErfParamTableModel* model);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The parameter of a view index (through the view's proxy), or null.
    ERFParam* paramOf(const QModelIndex& index) const;

private:
    void commitAndCloseEditor();

    ErfParamTableModel* mModel;
};
