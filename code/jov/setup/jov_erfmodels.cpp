/*
 * Presents the parameters, variables and ranges of a rule model as three flat Qt tables over lists
 * of pointers that the models do not own. Each set method first clears the old rows and then
 * inserts the new ones between the begin and end calls, so that attached views and proxies stay in
 * step. Only the parameter table can be edited: setData() writes the value, asks the commit
 * handler, and takes the value back if it is refused. The range table also collects the distinct
 * texts of each column for columnValues().
 */
#include "setup/jov_erfmodels.h"

#include "ERFData.h"
#include "gen.h"

#include <QPixmap>
#include <QSet>

#include <algorithm>

// ---- Parameters ----

ErfParamTableModel::ErfParamTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent means a cell, and cells have no children in a flat table, hence 0. The other
// models follow the same rule.
int ErfParamTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mParams.size(); }

int ErfParamTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

// Display and edit roles give the same text, so an editor that reads Qt::EditRole starts with what
// the cell shows.
QVariant ErfParamTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mParams.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const ERFParam* p = mParams[index.row()];
    switch (index.column()) {
        case 0:
            return p->getText();
        case 1:
            return p->getValue();
        case 2:
            return p->getCurrentValue();
        default:
            return QVariant();
    }
}

// Returns true for an unchanged text without calling the handler or sending a signal. Changing "5"
// to "7" stores "7" and calls the handler; if that returns false, "5" is put back and the result
// is false.
bool ErfParamTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != 2 || index.row() >= mParams.size() || !mCommit)
        return false;
    ERFParam* p = mParams[index.row()];
    const QString previous = p->getCurrentValue();
    const QString text = value.toString();
    if (text == previous) return true;
    // Stored before the handler runs, so a handler that reads the parameter itself already finds
    // the new value.
    p->setCurrentValue(text);
    if (!mCommit(p->getName(), text)) {
        p->setCurrentValue(previous);
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit paramValueChanged(p->getName(), p->getCurrentValue());
    return true;
}

QVariant ErfParamTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
        case 0:
            return tr("Name");
        case 1:
            return tr("ERF Value");
        case 2:
            return tr("Value");
        default:
            return QVariant();
    }
}

// Views check this flag before they open an editor, so without a handler none is opened.
Qt::ItemFlags ErfParamTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 2 && mCommit) f |= Qt::ItemIsEditable;
    return f;
}

void ErfParamTableModel::setParams(const QList<ERFParam*>& params) {
    clear();
    // An empty list would announce the rows 0 to -1, which is not a valid range. Three parameters
    // announce 0 to 2.
    if (params.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, params.size() - 1);
    // The list may change only between the begin and end calls, because listeners still read the
    // old state when beginInsertRows() reports.
    mParams = params;
    endInsertRows();
}

void ErfParamTableModel::clear() {
    if (mParams.isEmpty()) return;
    beginRemoveRows(QModelIndex(), 0, mParams.size() - 1);
    mParams.clear();
    endRemoveRows();
}

// Gives null for a row outside the list, negative ones included.
ERFParam* ErfParamTableModel::param(int row) const { return mParams.value(row, nullptr); }

void ErfParamTableModel::setCommitHandler(CommitHandler handler) {
    mCommit = std::move(handler);
    // The handler decides whether column 2 is editable, and a change of flags has no signal of its
    // own, so the column is reported as changed.
    if (!mParams.isEmpty()) emit dataChanged(index(0, 2), index(mParams.size() - 1, 2));
}

// ---- Variables ----

ErfVarTableModel::ErfVarTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ErfVarTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mVars.size(); }

int ErfVarTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ErfVarTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mVars.size() || role != Qt::DisplayRole) return QVariant();
    const ERFVar* v = mVars[index.row()];
    // The QVariant in the last branch makes the whole expression a QVariant, so the texts are
    // converted to it.
    return index.column() == 0 ? v->getName() : index.column() == 1 ? v->getValue() : QVariant();
}

QVariant ErfVarTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return section == 0 ? tr("Name") : section == 1 ? tr("Value") : QVariant();
}

void ErfVarTableModel::setVars(const QList<ERFVar*>& vars) {
    clear();
    if (vars.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, vars.size() - 1);
    mVars = vars;
    endInsertRows();
}

void ErfVarTableModel::clear() {
    if (mVars.isEmpty()) return;
    beginRemoveRows(QModelIndex(), 0, mVars.size() - 1);
    mVars.clear();
    endRemoveRows();
}

// ---- Ranges ----

ErfRangeTableModel::ErfRangeTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ErfRangeTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mRanges.size(); }

int ErfRangeTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Used for the cells and for the value lists in setRanges(), so a listed value always equals the
// text shown in the table.
QString ErfRangeTableModel::cellText(const ERFRange* r, int column) {
    switch (column) {
        case Category:
            return r->getCategory();
        case Name:
            return r->getName();
        case Area:
            return r->getArea();
        case Class1:
            return r->getClass1();
        case Class2:
            return r->getClass2();
        case Sides:
            return r->getSides();
        case Value:
            return r->getRangeDescription();
        default:
            return QString();
    }
}

QVariant ErfRangeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mRanges.size()) return QVariant();
    const ERFRange* r = mRanges[index.row()];
    if (role == Qt::DisplayRole) return cellText(r, index.column());
    if (role == Qt::DecorationRole && index.column() == Value) {
        const QIcon icon = rangeTypeIcon(r->getType());
        // An invalid variant tells the view that there is no decoration, where a null icon would
        // still be a value.
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return QVariant();
}

QVariant ErfRangeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    // The order must follow the Column enum, which indexes this array. QT_TR_NOOP only marks the
    // texts for translation; tr() looks them up when a heading is asked for.
    static const char* const headings[] = {QT_TR_NOOP("Category"), QT_TR_NOOP("Name"),   QT_TR_NOOP("Area"),
                                           QT_TR_NOOP("Class1"),   QT_TR_NOOP("Class2"), QT_TR_NOOP("Side(s)"),
                                           QT_TR_NOOP("Value")};
    return section >= 0 && section < ColumnCount ? tr(headings[section]) : QVariant();
}

void ErfRangeTableModel::setRanges(const QList<ERFRange*>& ranges) {
    clear();
    // Done before the rows are inserted, so a listener to the insertion already gets the new lists
    // from columnValues(). Areas "B", "A", "B" become "A", "B"; an empty text counts as a value
    // too.
    for (int c = 0; c < ColumnCount; ++c) {
        QSet<QString> distinct;
        for (const ERFRange* r : ranges) distinct.insert(cellText(r, c));
        QStringList values(distinct.begin(), distinct.end());
        // QSet has no defined order, so without the sort the list could differ from run to run.
        std::sort(values.begin(), values.end());
        mValues[static_cast<size_t>(c)] = values;
    }
    if (ranges.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, ranges.size() - 1);
    mRanges = ranges;
    endInsertRows();
}

void ErfRangeTableModel::clear() {
    // Emptied before the early return, because the lists must go even when there are no rows.
    for (QStringList& v : mValues) v.clear();
    if (mRanges.isEmpty()) return;
    beginRemoveRows(QModelIndex(), 0, mRanges.size() - 1);
    mRanges.clear();
    endRemoveRows();
}

QStringList ErfRangeTableModel::columnValues(int column) const {
    return column >= 0 && column < ColumnCount ? mValues[static_cast<size_t>(column)] : QStringList();
}

QIcon ErfRangeTableModel::rangeTypeIcon(int type) {
    static const char* const files[] = {"all_red_range.png",
                                        "all_yellow_range.png",
                                        "all_green_range.png",
                                        "all_blue_range.png",
                                        "incr_range.png",
                                        "decr_range.png",
                                        nullptr,
                                        "blank_range.png"};
    // Type 6 has a null entry and gets no icon, like any type outside 0 to 7. The range test has
    // to come first, as it protects the array access.
    if (type < 0 || type > 7 || !files[type]) return QIcon();
    // The three texts are filled in with one arg() call, so a "%2" inside the directory name is
    // not taken for a placeholder.
    const QString path = QStringLiteral("%1/%2/%3")
                             .arg(QString::fromLocal8Bit(gen__kardo_get_epath()), "erfem/resources/icons", files[type]);
    QIcon icon;
    // addPixmap() ignores a null pixmap, so a picture that cannot be loaded leaves the icon null
    // and data() then reports no decoration.
    icon.addPixmap(QPixmap(path), QIcon::Normal, QIcon::Off);
    return icon;
}
