/*
 * Creates the in-place editors for the parameter table's Value column and carries their result
 * back to the model. createEditor() picks a check-box list, a combo box or a line edit by data
 * type. The list and the combo box report when the user is done, and commitAndCloseEditor() then
 * has the view call setModelData(), which hands the text to the model's setData(). SetList keeps
 * its check marks in the items under kCheckMarkRole, where its event filter changes them and
 * SetListDelegate reads them for painting.
 */
#include "setup/jov_erfparam.h"

#include "ERFData.h"
#include "setup/jov_erfmodels.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

using jov::kCheckMarkRole;

// ---- SetList ----

SetList::SetList(QWidget* parent, ERFParam* param) : QComboBox(parent), mParam(param) {
    setItemDelegate(new SetListDelegate(this));
    // Mouse events of the open list arrive at the view's viewport, not at the combo box.
    view()->viewport()->installEventFilter(this);
    // Row 0 is an empty entry without a check box, which is why the loops over the values start at
    // 1 and setChecked() refuses row 0.
    addItem(QString());
    const QStringList possible = param->getType()->getPossibleValues();
    for (const QString& value : possible) addItem(value);
    // With the possible values A, B and C, the text "A;C" checks rows 1 and 3. A part that equals
    // no possible value checks nothing.
    const QStringList parts = param->getCurrentValue().trimmed().split(';');
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        for (int row = 1; row < count(); ++row)
            if (itemText(row) == part) setChecked(row, true);
    }
}

void SetList::setChecked(int row, bool checked) {
    if (row > 0 && row < count()) setItemData(row, checked, kCheckMarkRole);
}

bool SetList::isChecked(int row) const { return itemData(row, kCheckMarkRole).toBool(); }

// Checking C and then A still gives "A;C". With nothing checked the text is empty, and
// setModelData() passes that on as the new value.
QString SetList::checkedText() const {
    QStringList values;
    for (int row = 1; row < count(); ++row)
        if (isChecked(row)) values << itemText(row);
    return values.join(';');
}

void SetList::hidePopup() {
    QComboBox::hidePopup();
    // Emitted after the popup is closed, because the commit makes the view close this editor.
    emit committed();
}

bool SetList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        // Row 0 and the space outside the rows are left to the combo box's own handling.
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->pos());
        if (index.isValid() && index.row() > 0) {
            // The box toggles at once, so the last one toggled is part of the commit.
            if (event->type() == QEvent::MouseButtonRelease) setChecked(index.row(), !isChecked(index.row()));
            view()->viewport()->update();
            // The press is swallowed as well, but only the release toggles, so one click changes a
            // box once. If the release went on to the combo box, it would count as a choice and
            // close the list.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void SetList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // initStyleOption() has filled in the text of the current item, so the checked values must
    // replace it afterwards.
    option.currentText = checkedText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void SetListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.row() == 0) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton box;
    box.state = (index.data(kCheckMarkRole).toBool() ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled;
    box.text = index.data(Qt::DisplayRole).toString();
    box.rect = option.rect;
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

// ---- ERFParamDelegate ----

ERFParamDelegate::ERFParamDelegate(QObject* parent, ErfParamTableModel* model) : QItemDelegate(parent), mModel(model) {}

// Unwinds any number of stacked proxies: if sorting shows source row 4 at the top, view row 0
// leads to param(4). An index that ends in another model gives null.
ERFParam* ERFParamDelegate::paramOf(const QModelIndex& index) const {
    QModelIndex source = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    return source.isValid() && source.model() == mModel ? mModel->param(source.row()) : nullptr;
}

QWidget* ERFParamDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    ERFParam* param = index.column() == 2 ? paramOf(index) : nullptr;
    if (!param) return nullptr;
    ERFDataType* type = param->getType();
    switch (type->getType()) {
        case ERFDataType::Set: {
            auto* list = new SetList(parent, param);
            connect(list, &SetList::committed, this, &ERFParamDelegate::commitAndCloseEditor);
            return list;
        }
        case ERFDataType::Choice:
        case ERFDataType::ChoiceOrText: {
            auto* combo = new QComboBox(parent);
            combo->addItems(type->getPossibleValues());
            // findText() gives -1 for a value that is not among the choices, which leaves nothing
            // selected; setModelData() relies on that.
            combo->setCurrentIndex(
                combo->findText(param->getCurrentValue(), Qt::MatchExactly | Qt::MatchCaseSensitive));
            if (type->getType() == ERFDataType::ChoiceOrText) {
                // The combo box has no line edit before this call, so setEditText() must come
                // after it.
                combo->setEditable(true);
                combo->setEditText(param->getCurrentValue());
            }
            // activated is sent only for a choice by the user, not for index changes made in code.
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, &ERFParamDelegate::commitAndCloseEditor);
            return combo;
        }
        default: {
            // No signal is connected here: QItemDelegate itself commits a line edit on Enter, Tab
            // or loss of focus. Types other than Integer and Real get no validator, and Real
            // accepts at most 3 decimals.
            auto* edit = new QLineEdit(param->getCurrentValue(), parent);
            if (type->getType() == ERFDataType::Integer)
                edit->setValidator(new QIntValidator(type->getMinimum(), type->getMaximum(), edit));
            else if (type->getType() == ERFDataType::Real)
                edit->setValidator(new QDoubleValidator(type->getDoubleMinimum(), type->getDoubleMaximum(), 3, edit));
            return edit;
        }
    }
}

void ERFParamDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The editors were filled from the parameter when they were made; only a line edit follows
    // the cell, so that a reopened editor shows the value in use.
    if (index.column() != 2) return;
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(index.data(Qt::EditRole).toString());
}

void ERFParamDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (index.column() != 2) return;
    QString text;
    // SetList must be tested before QComboBox, its base class; otherwise the current item's text
    // would be stored instead of the checked values.
    if (auto* list = qobject_cast<SetList*>(editor)) {
        text = list->checkedText();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value that is none of the choices stays until the user picks one.
        if (!combo->isEditable() && combo->currentIndex() < 0) return;
        text = combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // A text that the validator does not accept is not committed.
        if (!edit->hasAcceptableInput()) return;
        text = edit->text();
    } else {
        return;
    }
    // The index belongs to the given model, which may be a proxy, so it is not mapped here.
    model->setData(index, text, Qt::EditRole);
}

void ERFParamDelegate::commitAndCloseEditor() {
    // sender() is set only while a connected signal is being delivered; a plain call finds no
    // editor and returns.
    auto* editor = qobject_cast<QWidget*>(sender());
    if (!editor) return;
    // The commit must come first, since it reads the editor that closeEditor then gives up.
    // EditNextItem asks the view to go on editing at the next item.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
}
