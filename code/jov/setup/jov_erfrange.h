// The range table's header with one filter drop-down under each column heading.
#pragma once

#include <QComboBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QWidget>

#include <array>

class ErfRangeTableModel;
class QPushButton;

// The Cancel and OK buttons of a filter drop-down's last row.
class OKCancelPanel : public QWidget {
    Q_OBJECT
public:
    explicit OKCancelPanel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    QPushButton* okButton() const { return mOk; }
    QPushButton* cancelButton() const { return mCancel; }

private:
    QPushButton* mCancel;
    QPushButton* mOk;
};

// Paints the value rows of a filter drop-down as check boxes.
class CheckBoxListDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A column's filter: "(All)", "(Blanks)", "(Non Blanks)", the column's distinct texts with check
// boxes, and the Cancel/OK row. A click on a value toggles its box and keeps the list open.
class CheckBoxList : public QComboBox {
    Q_OBJECT
public:
    CheckBoxList(QWidget* parent, int column);
    int column() const { return mColumn; }
    // Empties the list and fills it with the special rows, the values and the OK row.
    void setValues(const QStringList& values);
    // The texts of the checked value rows.
    QStringList checkedValues() const;
    void setChecked(int row, bool checked);
    // The pattern of the checked values (each matched as the whole cell, blanks around it
    // allowed); the marks are cleared.
    void emitCheckedSelection();
    void okClicked();
    void cancelClicked();
    // The pattern of a choice of the special rows or of checked values.
    static QString valuesPattern(const QStringList& values);

signals:
    void selectionChanged(int col, QString regex);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleSelectionChanged(int index);

    QString mDisplayText;
    int mColumn;
};

class ERFRangeHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit ERFRangeHeaderView(QWidget* parent = nullptr);
    // Creates the combos on first use and refills them from the model's column values.
    void buildFilterCombos(ErfRangeTableModel* model);
    void placeCombos(int first, int last);
    CheckBoxList* comboOfColumn(int column) const;
    QSize sizeHint() const override;
    void onScroll(int value);

signals:
    void filterChanged(int col, QString regex);

protected:
    void updateGeometries() override;

private:
    void placeVisibleCombos();

    int mFilterHeight = 0;
    std::array<CheckBoxList*, 7> mCombos{};
    ErfRangeTableModel* mModel = nullptr;
};
