/*
 * Puts a row of filter drop-downs under the headings of a horizontal table header and turns what
 * the user picks there into a regular expression for that column. buildFilterCombos creates the
 * lists and fills them from the table model, and setValues tags the rows with a kind under
 * kFilterRowRole that painting and click handling go by. Special rows arrive through activated,
 * value rows through eventFilter, and ticked values through the OK button. These choices end in
 * selectionChanged, which the header passes on as filterChanged. The header reserves mFilterHeight
 * below its sections and moves the lists whenever sections move.
 */
#include "setup/jov_erfrange.h"

#include "setup/jov_erfmodels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStylePainter>

using jov::kCheckMarkRole;
using jov::kFilterRowRole;

namespace {

int rowKind(const QModelIndex& index) { return index.data(kFilterRowRole).toInt(); }

}  // namespace

// ---- OKCancelPanel ----

OKCancelPanel::OKCancelPanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    mCancel = new QPushButton(QCoreApplication::translate("OKCancelPanel", "&Cancel"), this);
    mOk = new QPushButton(QCoreApplication::translate("OKCancelPanel", "&OK"), this);
    layout->addWidget(mCancel);
    layout->addWidget(mOk);
    layout->addStretch();
}

// ---- CheckBoxListDelegate ----

void CheckBoxListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Special rows are drawn as plain items. The last row has no text of its own and is covered by
    // the button panel.
    if (rowKind(index) != jov::ValueRow) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton box;
    // Without State_Enabled the style would draw the box greyed out.
    box.state = (index.data(kCheckMarkRole).toBool() ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled;
    box.text = index.data(Qt::DisplayRole).toString();
    box.rect = option.rect;
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

QSize CheckBoxListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize size = QItemDelegate::sizeHint(option, index);
    // The button row needs room for the panel: a base height of 16 becomes 36 there and 18 in the
    // other rows.
    return size + QSize(0, rowKind(index) == jov::OkCancelRow ? 20 : 2);
}

// ---- CheckBoxList ----

CheckBoxList::CheckBoxList(QWidget* parent, int column) : QComboBox(parent), mColumn(column) {
    setItemDelegate(new CheckBoxListDelegate(this));
    // An item view gets its mouse events on the viewport, so the filter goes there and not on the
    // view. Qt runs the filter installed last first, so this one sees a click before the popup's
    // own filter can close the list.
    view()->viewport()->installEventFilter(this);
    // activated also fires when the current row is picked again, so choosing "(All)" twice in a
    // row still resets the filter.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CheckBoxList::handleSelectionChanged);
}

// The new rows carry no check mark, so a refill also drops the ticks made before it.
void CheckBoxList::setValues(const QStringList& values) {
    clear();
    const auto add = [this](const QString& text, int kind) {
        addItem(text);
        // The kind is stored with the row because the text can't tell it: a cell that really reads
        // "(All)" is still a value row.
        setItemData(count() - 1, kind, kFilterRowRole);
    };
    add(QStringLiteral("(All)"), jov::AllRow);
    add(QStringLiteral("(Blanks)"), jov::BlanksRow);
    add(QStringLiteral("(Non Blanks)"), jov::NonBlanksRow);
    // Blank texts get no box of their own, since the "(Blanks)" row stands for them.
    for (const QString& value : values)
        if (!value.trimmed().isEmpty()) add(value, jov::ValueRow);
    add(QString(), jov::OkCancelRow);
    auto* panel = new OKCancelPanel();
    connect(panel->okButton(), &QPushButton::clicked, this, &CheckBoxList::okClicked);
    connect(panel->cancelButton(), &QPushButton::clicked, this, &CheckBoxList::cancelClicked);
    // The view takes ownership of the panel, which is why it is created without a parent. The row
    // must already exist, as its index is what the panel is attached to.
    view()->setIndexWidget(model()->index(count() - 1, 0), panel);
}

QStringList CheckBoxList::checkedValues() const {
    QStringList values;
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kFilterRowRole).toInt() == jov::ValueRow && itemData(i, kCheckMarkRole).toBool())
            values << itemText(i);
    return values;
}

void CheckBoxList::setChecked(int row, bool checked) {
    // Other kinds of row are passed over, so a caller may loop over the whole list without testing
    // them.
    if (itemData(row, kFilterRowRole).toInt() == jov::ValueRow) setItemData(row, checked, kCheckMarkRole);
}

// Trims and escapes the values, so that they match literally: "1.5" and " A+B " give
// ^\s*(?:1\.5|A\+B)\s*$. The group is needed because without it the anchors would bind to the
// first and the last alternative alone. An empty list gives an empty pattern, the same as "(All)".
QString CheckBoxList::valuesPattern(const QStringList& values) {
    if (values.isEmpty()) return QString();
    QStringList escaped;
    for (const QString& v : values) escaped << QRegularExpression::escape(v.trimmed());
    return QStringLiteral("^\\s*(?:%1)\\s*$").arg(escaped.join('|'));
}

void CheckBoxList::emitCheckedSelection() {
    // The pattern is built before the loop clears the marks it is made from.
    const QString pattern = valuesPattern(checkedValues());
    for (int i = 0; i < count(); ++i) setChecked(i, false);
    emit selectionChanged(mColumn, pattern);
}

void CheckBoxList::okClicked() {
    emitCheckedSelection();
    hidePopup();
}

// Emits nothing, so the filter in force stays.
void CheckBoxList::cancelClicked() { hidePopup(); }

// Turns a special row into its pattern: nothing for "(All)", an empty or whitespace-only cell for
// "(Blanks)", and at least one visible character for "(Non Blanks)".
void CheckBoxList::handleSelectionChanged(int index) {
    switch (itemData(index, kFilterRowRole).toInt()) {
        case jov::AllRow:
            emit selectionChanged(mColumn, QString());
            break;
        case jov::BlanksRow:
            emit selectionChanged(mColumn, QStringLiteral("^\\s*$"));
            break;
        case jov::NonBlanksRow:
            emit selectionChanged(mColumn, QStringLiteral("\\S"));
            break;
        default:
            break;  // value rows toggle, the OK row has its buttons
    }
}

// Returning true keeps the click from the combo box, which would otherwise take it as a choice and
// close the popup. Press and release are both swallowed, but the box toggles on the release, so
// one click toggles it once.
bool CheckBoxList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->pos());
        // A click below the last row has no valid index and goes on to the default handling.
        const int kind = index.isValid() ? rowKind(index) : -1;
        if (kind == jov::ValueRow || kind == jov::OkCancelRow) {
            // A box toggles and the list stays open; the buttons take their own clicks.
            if (kind == jov::ValueRow && event->type() == QEvent::MouseButtonRelease)
                setChecked(index.row(), !index.data(kCheckMarkRole).toBool());
            view()->viewport()->update();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckBoxList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Replaces the current row's text that initStyleOption has just filled in, so this must come
    // after it.
    option.currentText = mDisplayText;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- ERFRangeHeaderView ----

ERFRangeHeaderView::ERFRangeHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // A wider or narrower section shifts those to its right. With seven columns, resizing the one
    // at visual position 2 places 2 to 6 again.
    connect(this, &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { placeCombos(visualIndex(logical), count() - 1); });
}

// Safe to repeat: a list is created and connected once, and later calls refill it. A null model
// leaves the special rows without values.
void ERFRangeHeaderView::buildFilterCombos(ErfRangeTableModel* model) {
    mModel = model;
    mFilterHeight = 0;
    for (int column = 0; column < static_cast<int>(mCombos.size()); ++column) {
        // A reference to the array slot, so that the new list is stored there.
        CheckBoxList*& combo = mCombos[static_cast<size_t>(column)];
        if (!combo) {
            combo = new CheckBoxList(this, column);
            connect(combo, &CheckBoxList::selectionChanged, this, &ERFRangeHeaderView::filterChanged);
        }
        combo->setValues(model ? model->columnValues(column) : QStringList());
        mFilterHeight = qMax(mFilterHeight, combo->sizeHint().height());
    }
    updateGeometries();
}

CheckBoxList* ERFRangeHeaderView::comboOfColumn(int column) const {
    return column >= 0 && column < static_cast<int>(mCombos.size()) ? mCombos[static_cast<size_t>(column)] : nullptr;
}

void ERFRangeHeaderView::placeCombos(int first, int last) {
    // The base class height is used because this class's own sizeHint already includes the lists.
    const int top = QHeaderView::sizeHint().height();
    for (int visual = qMax(0, first); visual <= last && visual < count(); ++visual) {
        // Positions run in visual order but the lists are stored by logical column, and the two
        // differ once sections are moved.
        const int logical = logicalIndex(visual);
        CheckBoxList* combo = comboOfColumn(logical);
        if (!combo) continue;
        if (isSectionHidden(logical)) {
            combo->hide();
            continue;
        }
        combo->setGeometry(sectionViewportPosition(logical), top, sectionSize(logical), mFilterHeight);
        combo->show();
    }
}

// Seven combos: every one is placed, so that none stays behind where its section scrolled away.
void ERFRangeHeaderView::placeVisibleCombos() { placeCombos(0, count() - 1); }

void ERFRangeHeaderView::onScroll(int) { placeVisibleCombos(); }

void ERFRangeHeaderView::updateGeometries() {
    // The bottom margin keeps the sections out of the strip where the lists sit. It is set before
    // the base class lays out its viewport.
    setViewportMargins(0, 0, 0, mFilterHeight);
    QHeaderView::updateGeometries();
    placeVisibleCombos();
}

// The table view sizes its header by this hint. A base height of 24 with lists of 22 gives 50.
QSize ERFRangeHeaderView::sizeHint() const {
    const QSize base = QHeaderView::sizeHint();
    return QSize(base.width() + 20, base.height() + mFilterHeight + 4);
}
