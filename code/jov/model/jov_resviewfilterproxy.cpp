/*
 * Filters, sorts and labels the rows of the current DataModel for a tree view, and walks the shown
 * results in displayed order. Proxy indexes are mapped to source indexes and most questions are
 * handed on to the model, whose own filter pass decides what is shown. The filter setters just
 * forward; refilter() runs the pass and then rebuilds the row lists from its outcome. A generation
 * counter, raised by signals about changed rows, tells the step cursors and the sort key cache
 * when they are out of date. setDataModel() has to come first, since the forwards reach the model
 * through a checked pointer.
 */
#include "model/jov_resviewfilterproxy.h"

#include "base/jov_check.h"
#include "base/jov_status.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// Lead-type suffixes of category names; the first expression that matches decides.
struct LeadTypeSuffix {
    // Matches only when a semicolon stands somewhere before the suffix. There is no end anchor, so
    // more text may follow the suffix.
    QRegularExpression expression;
    QLatin1String suffix;
    QLatin1String longForm;
};

const LeadTypeSuffix* leadTypeSuffixes(int* count) {
    // The two-letter suffixes must stand before the one-letter ones. "m;via_ww" becomes
    // "m;via_lead_to_lead"; were "_w" tried first, it would match too and give "m;via_leadw". The
    // table is static, so the expressions are built once, on the first call.
    static const LeadTypeSuffix suffixes[] = {
        {QRegularExpression(QStringLiteral("(^.*;.*)(_ww)")), QLatin1String("_ww"), QLatin1String("_lead_to_lead")},
        {QRegularExpression(QStringLiteral("(^.*;.*)(_nn)")), QLatin1String("_nn"),
         QLatin1String("_no_lead_to_no_lead")},
        {QRegularExpression(QStringLiteral("(^.*;.*)(_wn)")), QLatin1String("_wn"), QLatin1String("_lead_to_no_lead")},
        {QRegularExpression(QStringLiteral("(^.*;.*)(_nw)")), QLatin1String("_nw"), QLatin1String("_no_lead_to_lead")},
        {QRegularExpression(QStringLiteral("(^.*;.*)(_w)")), QLatin1String("_w"), QLatin1String("_lead")},
        {QRegularExpression(QStringLiteral("(^.*;.*)(_n)")), QLatin1String("_n"), QLatin1String("_no_lead")},
    };
    *count = int(sizeof suffixes / sizeof suffixes[0]);
    return suffixes;
}

void expandLeadTypeSuffix(QString& text) {
    // Every expression needs a semicolon, so other names skip the matching. This runs for each
    // display text the view asks for.
    if (!text.contains(QLatin1Char(';'))) return;
    int count = 0;
    const LeadTypeSuffix* suffixes = leadTypeSuffixes(&count);
    for (int i = 0; i < count; ++i) {
        if (!suffixes[i].expression.match(text).hasMatch()) continue;
        text.replace(suffixes[i].suffix, suffixes[i].longForm);
        return;
    }
}

// Loads the pixmap at once, so it needs a running GUI application.
QIcon checkIcon(const QString& path) {
    QIcon icon;
    icon.addPixmap(QPixmap(path), QIcon::Normal, QIcon::Off);
    return icon;
}

// A measurement's rows in displayed order: compares the row paths from the top.
QList<int> rowPath(QModelIndex index) {
    QList<int> rows;
    // Walking up and prepending puts the top level first: the third row below the second top row
    // gives {1, 2}. QList compares element by element, so {0, 5} comes before {1, 2}, as on
    // screen.
    for (; index.isValid(); index = index.parent()) rows.prepend(index.row());
    return rows;
}

}  // namespace

ResViewSortFilterProxyModel::ResViewSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SortKeyRole);
    // Filtering and sorting follow the model's filter pass, which refilter() applies: marking
    // results (counts in the display text) never moves rows.
    setDynamicSortFilter(false);
    // Any change of the rows ends the step cursors.
    const auto bump = [this] { ++mGeneration; };
    // These signals arrive when the change is done. Cursors and keys stamped with an earlier
    // generation then no longer match and are made anew on their next use, so nothing has to be
    // cleared here.
    connect(this, &QAbstractItemModel::layoutChanged, this, bump);
    connect(this, &QAbstractItemModel::modelReset, this, bump);
    connect(this, &QAbstractItemModel::rowsInserted, this, bump);
    connect(this, &QAbstractItemModel::rowsRemoved, this, bump);
    connect(this, &QAbstractItemModel::rowsMoved, this, bump);
    // Rows that come in later are placed without a sort.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { mSortKeysChanged = true; });
}

void ResViewSortFilterProxyModel::setDataModel(DataModel* model) {
    JOV_CHECK_L_PTR(model, jov::kMissingArgument);
    // Set before the source model is switched: overrides called during the reset already reach the
    // new model through model().
    mDataModel = model;
    setSourceModel(model);  // within the proxy's own model reset
    // Cleared last, so that a rowsInserted signal during the switch cannot leave the flag set.
    mSortKeysChanged = false;
}

// The checked way to the model. Use it rather than mDataModel, so that a call made before
// setDataModel() fails the check instead of going through a null pointer.
DataModel* ResViewSortFilterProxyModel::model() const {
    DataModel* dataModel = mDataModel;
    JOV_CHECK_L_PTR(dataModel, jov::kMissingArgument);
    return dataModel;
}

int ResViewSortFilterProxyModel::modelRowCount(const QModelIndex& index) const {
    return model()->rowCount(mapToSource(index));
}

bool ResViewSortFilterProxyModel::sourceHasChildren(const QModelIndex& index) const { return modelRowCount(index) > 0; }

// Judges by the first listed child alone, so it relies on the children of one node being either
// all measurement rows or all inner nodes. A node whose rows are all filtered out answers false.
bool ResViewSortFilterProxyModel::hasLeafChildren(const QModelIndex& index) const {
    return rowCount(index) > 0 && !sourceHasChildren(this->index(0, 0, index));
}

// Asks the source model and not rowCount(parent), which would make the proxy build and sort the
// row list of every node the view merely draws.
bool ResViewSortFilterProxyModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return true;
    const QModelIndex source = mapToSource(parent);
    // The source model is tested before model() is called, so a proxy without a model answers
    // false here instead of failing the check.
    if (!sourceModel() || sourceModel()->rowCount(source) == 0) return false;
    return model()->hasExpandableChildren(source);
}

QVariant ResViewSortFilterProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    if (role == Qt::DisplayRole) {
        QString text = sourceDisplayText(index).toString();
        // Line breaks go before the suffix is looked for: a dot in the expressions does not match
        // a newline, so a break ahead of the suffix would keep it from being expanded.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        expandLeadTypeSuffix(text);
        // The three-argument arg() fills all places in one pass, so a "%2" inside a name stays as
        // it is. "a;b_w" with 12 visible and 3 viewed results reads "a;b_lead (12 / 3)".
        return QStringLiteral("%1 (%2 / %3)")
            .arg(text, QString::number(visibleMeasurementCount(index)), QString::number(viewedCount(index)));
    }
    if (role == Qt::DecorationRole) {
        // With 5 visible results, 5 reported ones give the check-all icon and 1 to 4 the plain
        // check. 0 gives no icon, nor does 6, a count that does not fit the visible rows.
        const int reported = reportedCount(index);
        const int visible = visibleMeasurementCount(index);
        if (reported <= 0 || reported > visible) return QVariant();
        if (reported == visible) {
            if (!mIconsLoaded) loadIcons();
            return mCheckAllIcon;
        }
        if (!mIconsLoaded) loadIcons();
        return mCheckIcon;
    }
    return QSortFilterProxyModel::data(index, role);
}

// Called from data() on the first row that needs an icon. Both icons are loaded together, so the
// one flag covers them; it and the icons are mutable because data() is const.
void ResViewSortFilterProxyModel::loadIcons() const {
    mCheckAllIcon = checkIcon(QStringLiteral(":/resview/Resources/Check All.png"));
    mCheckIcon = checkIcon(QStringLiteral(":/resview/Resources/Check.png"));
    mIconsLoaded = true;
}

QVariant ResViewSortFilterProxyModel::sourceDisplayText(const QModelIndex& index) const {
    return model()->data(mapToSource(index), Qt::DisplayRole);
}

void ResViewSortFilterProxyModel::refilter() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The model's pass must run before the proxy rebuilds its lists: filterAcceptsRow() only reads
    // what the pass decided, so the other order would list the rows by the previous outcome.
    model()->applyFilterIfDirty();
    // The row lists are built again, sorted by the current keys.
    invalidate();
    // Cleared after invalidate(), since a rowsInserted signal sent meanwhile would set it again.
    mSortKeysChanged = false;
    QGuiApplication::restoreOverrideCursor();
}

// ---- forwards

bool ResViewSortFilterProxyModel::canShowResults(const QModelIndex& index) const {
    return model()->canShowResults(mapToSource(index));
}
bool ResViewSortFilterProxyModel::isWithinCategory(const QModelIndex& index) const {
    return model()->isWithinCategory(mapToSource(index));
}
void ResViewSortFilterProxyModel::setViewed(const QModelIndex& index, int level, int itemKey, bool viewed) {
    model()->setViewed(mapToSource(index), level, itemKey, viewed);
}
bool ResViewSortFilterProxyModel::canToggleClassification(const QModelIndex& index) const {
    return model()->canToggleClassification(mapToSource(index));
}
void ResViewSortFilterProxyModel::toggleClassificationShown(const QModelIndex& index) {
    model()->toggleClassificationShown(mapToSource(index));
}
int ResViewSortFilterProxyModel::serialNumber(const QModelIndex& index) const {
    return model()->serialNumber(mapToSource(index));
}
meas_index_struc* ResViewSortFilterProxyModel::measInfo(const QModelIndex& index) const {
    return model()->measInfo(mapToSource(index));
}
bool ResViewSortFilterProxyModel::valueInRange(const QModelIndex& index, double min, double max) const {
    return model()->valueInRange(mapToSource(index), min, max);
}
int ResViewSortFilterProxyModel::severity(const QModelIndex& index) const {
    return model()->severity(mapToSource(index));
}
void ResViewSortFilterProxyModel::collectWorstSeverityByLayer(const QModelIndex& index, QHash<int, int>& table) const {
    model()->collectWorstSeverityByLayer(mapToSource(index), table);
}
int ResViewSortFilterProxyModel::viewedCount(const QModelIndex& index) const {
    return model()->viewedCount(mapToSource(index));
}
int ResViewSortFilterProxyModel::reportedCount(const QModelIndex& index) const {
    return model()->reportedCount(mapToSource(index));
}
void ResViewSortFilterProxyModel::setReported(const QModelIndex& index, bool reported) {
    model()->setReported(mapToSource(index), reported);
}
bool ResViewSortFilterProxyModel::isReportable(const QModelIndex& index) const {
    return model()->isReportable(mapToSource(index));
}

void ResViewSortFilterProxyModel::setOrderType(OrderType orderType) {
    // The comparison has to come before the model takes the new type, or the two would always be
    // equal. The flag makes isSortedBy() answer false until the next sort or re-filter.
    if (orderType != model()->orderType()) mSortKeysChanged = true;
    model()->setOrderType(orderType);
}
// This setter and the filter setters below do not touch the proxy's row lists themselves;
// refilter() brings the tree up to date.
void ResViewSortFilterProxyModel::setSeverity(int severity) { model()->setSeverity(severity); }
void ResViewSortFilterProxyModel::setProcessDirections(ProcessDirections directions) {
    model()->setProcessDirections(directions);
}
void ResViewSortFilterProxyModel::setRevisionCompareMode(int mode) { model()->setRevisionCompareMode(mode); }
void ResViewSortFilterProxyModel::setLayerFilter(const QList<int>& layerIds) { model()->setLayerFilter(layerIds); }
void ResViewSortFilterProxyModel::setAreaFilter(int x1, int y1, int x2, int y2) {
    model()->setAreaFilter(x1, y1, x2, y2);
}
// The parameters run viewed, to be fixed, reported, ignored, while FlagFilterSlot puts ignored
// second. All four are plain ints, so a mixed-up order compiles without a word.
void ResViewSortFilterProxyModel::setFlagFilters(int viewed, int toBeFixed, int reported, int ignored) {
    model()->setFlagFilters(viewed, toBeFixed, reported, ignored);
}
bool ResViewSortFilterProxyModel::setEntityFilter(ItemDataType type, const QString& pattern) {
    DataModel* dataModel = model();
    const bool wasCurrent = dataModel->filterState().valid;
    dataModel->setEntityFilter(type, pattern);
    // The answer is read from the record's valid flag. Valid before and after the call means
    // nothing changed and gives false; a record that was stale already gives true, even for the
    // same pattern.
    return !(wasCurrent && dataModel->filterState().valid);
}

// Before the first sort the proxy's sort column is -1, so the answer is false for either order.
bool ResViewSortFilterProxyModel::isSortedBy(Qt::SortOrder order) const {
    return !mSortKeysChanged && sortColumn() == 0 && sortOrder() == order;
}

void ResViewSortFilterProxyModel::sort(int column, Qt::SortOrder order) {
    QSortFilterProxyModel::sort(column, order);
    mSortKeysChanged = false;
}
void ResViewSortFilterProxyModel::invalidateFilterState() { model()->invalidateFilterState(); }
void ResViewSortFilterProxyModel::copyFilterStateFrom(const ResultFilterState& state, OrderType orderType,
                                                      DataModel* view) {
    (view ? view : model())->copyFilterState(state, orderType);
}

// ---- walks

int ResViewSortFilterProxyModel::visibleMeasurementCount(const QModelIndex& index) const {
    // Counted by the filter pass (and loading) for every node.
    return model()->visibleMeasurementCount(mapToSource(index));
}

int ResViewSortFilterProxyModel::compareKeys(const QString& left, const QString& right) const {
    return isSortLocaleAware() ? left.localeAwareCompare(right) : left.compare(right, sortCaseSensitivity());
}

bool ResViewSortFilterProxyModel::keyLess(const DataModel::SortName& left, const DataModel::SortName& right) const {
    // A case-sensitive, plain comparison makes no key texts.
    if (!isSortLocaleAware() && sortCaseSensitivity() == Qt::CaseSensitive)
        return model()->compareSortNames(left, right) < 0;
    // The text comparison serves the locale-aware and case-insensitive settings. Both branches
    // have to stay strict orderings, as the sorts built on them require.
    return compareKeys(model()->sortKeyText(left), model()->sortKeyText(right)) < 0;
}

const DataModel::SortName& ResViewSortFilterProxyModel::sortNameBelow(const QModelIndex& parent,
                                                                      const QModelIndex& source) const {
    DataModel* dataModel = model();
    const int rows = dataModel->rowCount(parent);
    SortNames& keys = mSortNames;
    // The cache holds one parent's rows. Another parent, another row count or a raised generation
    // starts it over; its initial generation 0 never equals the proxy's, which starts at 1.
    if (keys.generation != mGeneration || keys.rows != rows || keys.parent != parent) {
        keys.parent = parent;
        keys.rows = rows;
        keys.generation = mGeneration;
        keys.names.assign(size_t(rows), {});
        keys.made.assign(size_t(rows), false);
    }
    // Used as an index without a range test, so source must be a row directly below parent.
    const size_t row = size_t(source.row());
    if (!keys.made[row]) {
        keys.names[row] = dataModel->sortNameOf(source);
        keys.made[row] = true;
    }
    return keys.names[row];
}

bool ResViewSortFilterProxyModel::lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const {
    const QModelIndex parent = sourceLeft.parent();
    // The proxy compares siblings only.
    if (parent != sourceRight.parent())
        return keyLess(model()->sortNameOf(sourceLeft), model()->sortNameOf(sourceRight));
    // Both calls return references into the same vector. That holds because the second call has
    // the same parent, row count and generation, so it fills at most one entry and never reassigns
    // the vector.
    return keyLess(sortNameBelow(parent, sourceLeft), sortNameBelow(parent, sourceRight));
}

// Makes no decision of its own, so it is only as current as the model's last filter pass.
bool ResViewSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    DataModel* dataModel = model();
    return dataModel->isShown(dataModel->index(sourceRow, 0, sourceParent));
}

std::vector<int> ResViewSortFilterProxyModel::shownSourceRows(const QModelIndex& source) const {
    DataModel* dataModel = model();
    std::vector<int> rows;
    const int count = dataModel->rowCount(source);
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        if (filterAcceptsRow(row, source)) rows.push_back(row);
    // Nothing to order, so no keys are made.
    if (rows.size() < 2) return rows;
    // Sorted as the proxy sorts its row lists: a stable sort on the same comparison, descending
    // with its arguments swapped; each key is made once.
    std::vector<DataModel::SortName> keys(static_cast<size_t>(count));
    // Keys are stored by source row, not by position in the list: of 6 rows with 1 and 4 shown,
    // only keys[1] and keys[4] are filled. The sort below can then look them up by the row numbers
    // it moves around.
    for (int row : rows) keys[size_t(row)] = dataModel->sortNameOf(dataModel->index(row, 0, source));
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    // Swapping the arguments, instead of reversing an ascending result, keeps rows with equal keys
    // in the model's order both ways: equal rows 2 and 5 stay 2, 5 in descending order too.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return ascending ? keyLess(keys[size_t(a)], keys[size_t(b)]) : keyLess(keys[size_t(b)], keys[size_t(a)]);
    });
    return rows;
}

void ResViewSortFilterProxyModel::collectFromModel(const QModelIndex& source, const double* range, int severity,
                                                   QList<meas_index_struc*>& measInfos) const {
    DataModel* dataModel = model();
    // Measurement rows share one sort key (they have neither a name nor a weight): the proxy's
    // stable sort lists the shown ones in the model's order.
    if (dataModel->collectShownMeasurements(source, range, severity, measInfos)) return;
    // Goes down through the shown children in sorted order, depth first, so the results are
    // appended in the order the tree displays them.
    for (int row : shownSourceRows(source))
        collectFromModel(dataModel->index(row, 0, source), range, severity, measInfos);
}

void ResViewSortFilterProxyModel::collect(const QModelIndex& index, const double* range, int severity,
                                          QList<meas_index_struc*>& measInfos) const {
    // A node without rows in the model adds nothing, not even itself when it is a measurement. The
    // list is appended to and never cleared.
    if (!sourceHasChildren(index)) return;
    // While the proxy sorts by its one column, the rows below come from the model in the order the
    // proxy lists them: a large node does not have every row list below it built and sorted.
    if (sortColumn() == 0) {
        collectFromModel(mapToSource(index), range, severity, measInfos);
        return;
    }
    const int rows = rowCount(index);
    if (!hasLeafChildren(index)) {
        for (int row = 0; row < rows; ++row) collect(this->index(row, 0, index), range, severity, measInfos);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        const QModelIndex leaf = this->index(row, 0, index);
        meas_index_struc* measInfo = this->measInfo(leaf);
        JOV_CHECK_L_PTR(measInfo, jov::kMissingArgument);
        // A null range means no test at all. Severity counts only together with a range, so the 0
        // that collectMeasInfos() passes is never compared.
        if (range && !(valueInRange(leaf, range[0], range[1]) && this->severity(leaf) == severity)) continue;
        measInfos.append(measInfo);
    }
}

void ResViewSortFilterProxyModel::collectMeasInfos(const QModelIndex& index,
                                                   QList<meas_index_struc*>& measInfos) const {
    JOV_CHECK_THROW(index.isValid() == true, jov::kIndexOutOfRange);
    collect(index, nullptr, 0, measInfos);
}

void ResViewSortFilterProxyModel::collectMeasInfosInRange(const QModelIndex& index, double min, double max,
                                                          int severity, QList<meas_index_struc*>& measInfos) const {
    JOV_CHECK_THROW(index.isValid() == true, jov::kIndexOutOfRange);
    const double range[2] = {min, max};
    collect(index, range, severity, measInfos);
}

// The search starts at the parent, so a row is not below itself. An invalid parentIndex gives
// false for every row because the loop ends before the root; firstShown() therefore tests for it
// first.
bool ResViewSortFilterProxyModel::isBelow(const QModelIndex& source, const QModelIndex& parentIndex) const {
    const QModelIndex parentSource = mapToSource(parentIndex);
    for (QModelIndex up = source.parent(); up.isValid(); up = up.parent())
        if (up == parentSource) return true;
    return false;
}

QModelIndex ResViewSortFilterProxyModel::findMeasurement(const QModelIndex& parentIndex,
                                                         const meas_index_struc* measIndex) const {
    return mapFromSource(findMeasurementRow(parentIndex, measIndex));
}

QModelIndex ResViewSortFilterProxyModel::findMeasurementRow(const QModelIndex& parentIndex,
                                                            const meas_index_struc* measIndex) const {
    JOV_CHECK_THROW(parentIndex.isValid() == true, jov::kIndexOutOfRange);
    JOV_CHECK_L_PTR(measIndex, jov::kMissingArgument);
    return firstShown(*measIndex, parentIndex);
}

QModelIndex ResViewSortFilterProxyModel::firstShownMeasurement(const meas_index_struc& measIndex) const {
    return mapFromSource(firstShown(measIndex, QModelIndex()));
}

// A row can pass the filter while a node above it is hidden, and then the proxy does not list it;
// hence the walk up to the top.
bool ResViewSortFilterProxyModel::isListed(const QModelIndex& source) const {
    for (QModelIndex row = source; row.isValid(); row = row.parent())
        if (!model()->isShown(row)) return false;
    return true;
}

QModelIndex ResViewSortFilterProxyModel::firstShown(const meas_index_struc& measIndex,
                                                    const QModelIndex& parentIndex) const {
    // The measurement's rows come from the model's index by key; of those the proxy lists (below
    // the parent, when one is given) the first in displayed order is the answer. A single one
    // needs no displayed order: the row lists below it are not built for it.
    QList<QModelIndex> listed;
    for (const QModelIndex& source : model()->measurementIndexes(measIndex))
        if ((!parentIndex.isValid() || isBelow(source, parentIndex)) && isListed(source)) listed.append(source);
    // value(0) gives the only row, or an invalid index when the list is empty.
    if (listed.size() < 2) return listed.value(0);
    QModelIndex found;
    QList<int> foundPath;
    for (const QModelIndex& source : qAsConst(listed)) {
        // Mapping to the proxy builds the row lists on the way down to the row, a cost paid only
        // when several listings compete.
        const QList<int> path = rowPath(mapFromSource(source));
        if (!found.isValid() || path < foundPath) {
            found = source;
            foundPath = path;
        }
    }
    return found;
}

// Goes down one level per round, with n always counted from the first result of the current node.
// With children of 5, 3 and 4 results, n = 6 passes the first child (before = 5), stops at the
// second because 6 < 8, and goes on inside it with n = 1.
QModelIndex ResViewSortFilterProxyModel::nthMeasurement(const QModelIndex& index, int n) const {
    QModelIndex current = index;
    for (;;) {
        if (hasLeafChildren(current)) return this->index(n, 0, current);
        const int rows = rowCount(current);
        // Resume where the last descent through this parent went, when n lies at or after it.
        StepCursor* cursor = nullptr;
        // Unused cursors carry generation 0 and so never match, although their invalid parent
        // equals the root index.
        for (StepCursor& c : mCursors)
            if (c.generation == mGeneration && c.parent == current) cursor = &c;
        int row = 0;
        int before = 0;
        // After the example's n = 6 the cursor holds row 1 and before 5, so n = 7 starts there. An
        // n of 4 lies ahead of it and is counted from the first child again.
        if (cursor && n >= cursor->before) {
            row = cursor->row;
            before = cursor->before;
        }
        QModelIndex next;
        for (; row < rows; ++row) {
            const QModelIndex child = this->index(row, 0, current);
            const int count = visibleMeasurementCount(child);
            if (n < before + count) {
                next = child;
                break;
            }
            before += count;
        }
        // Here n lies past the last result below this node. The cursor is left as it was.
        if (!next.isValid()) return QModelIndex();
        // A parent that has a current cursor keeps its slot; otherwise the slots are overwritten
        // in turn, the oldest assignment first.
        if (!cursor) {
            cursor = &mCursors[mNextCursor];
            mNextCursor = (mNextCursor + 1) % kCursors;
        }
        *cursor = StepCursor{current, row, before, mGeneration};
        n -= before;
        current = next;
    }
}

void ResViewSortFilterProxyModel::measurementKeyAt(const QModelIndex& index, int n, meas_index_struc* measInfo) const {
    JOV_CHECK_THROW(index.isValid() == true, jov::kIndexOutOfRange);
    JOV_CHECK_THROW(n >= 0, jov::kIndexOutOfRange);
    JOV_CHECK_L_PTR(measInfo, jov::kMissingArgument);
    // Set before the early returns: a layer index of -1 tells the caller that there is no n-th
    // result. The other fields then keep what the caller had in them.
    measInfo->meas_layer_ind = -1;
    if (!sourceHasChildren(index) || n >= visibleMeasurementCount(index)) return;
    const QModelIndex leaf = nthMeasurement(index, n);
    if (!leaf.isValid()) return;
    const meas_index_struc* measData = this->measInfo(leaf);
    JOV_CHECK_L_PTR(measData, jov::kMissingArgument);
    *measInfo = *measData;
}

void ResViewSortFilterProxyModel::setReportedIfMatches(const QModelIndex& index, const meas_index_struc* measIndex,
                                                       bool reported) {
    JOV_CHECK_THROW(index.isValid() == true, jov::kIndexOutOfRange);
    JOV_CHECK_L_PTR(measIndex, jov::kMissingArgument);
    const meas_index_struc* measData = measInfo(index);
    JOV_CHECK_L_PTR(measData, jov::kMissingArgument);
    // Makes sure the row still holds the measurement the caller means, so that an index gone out
    // of date fails here instead of marking another result.
    JOV_CHECK_THROW(sameMeasurement(*measData, *measIndex), jov::kIndexOutOfRange);
    setReported(index, reported);
}

void ResViewSortFilterProxyModel::setReportedForKeys(const QModelIndex& parentIndex,
                                                     const QList<meas_index_struc*>& measIndexes, bool reported) {
    JOV_CHECK_THROW(parentIndex.isValid() == true, jov::kIndexOutOfRange);
    // Every key is resolved before any is marked: a key that the filter hides is skipped, a key
    // that is not below the parent at all fails without a half-done marking.
    QList<QPersistentModelIndex> rows;
    QList<const meas_index_struc*> keys;
    for (const meas_index_struc* measIndex : measIndexes) {
        JOV_CHECK_L_PTR(measIndex, jov::kMissingArgument);
        const QModelIndex measModelIndex = findMeasurement(parentIndex, measIndex);
        if (measModelIndex.isValid()) {
            // Kept as a persistent index, which follows its row if the proxy's rows change before
            // the marking loop gets to it.
            rows.append(measModelIndex);
            keys.append(measIndex);
            continue;
        }
        // Set when the model has the measurement below the parent although the proxy does not list
        // it there. Only then is the key passed over.
        bool hidden = false;
        for (const QModelIndex& source : model()->measurementIndexes(*measIndex))
            hidden = hidden || isBelow(source, parentIndex);
        // The index is known to be invalid at this point, so the check always fails: the key
        // belongs to no row below the parent. Nothing has been marked yet.
        if (!hidden) JOV_CHECK_THROW(measModelIndex.isValid() == true, jov::kMissingArgument);
    }
    // Each row's measurement is compared with its key again before it is marked. The keys are the
    // caller's own objects, so they must live until the loop ends.
    for (int i = 0; i < rows.size(); ++i) setReportedIfMatches(rows.at(i), keys.at(i), reported);
}
