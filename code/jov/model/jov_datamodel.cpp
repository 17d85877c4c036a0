/*
 * Builds a tree of check results and serves it to Qt views. Groups are nodes of the tree, while a
 * measurement is only a row listed by its leaf node and its category, so most index methods first
 * ask which kind of row they have. Loading runs from addMeasurement or addRow through listRow,
 * which describes one path in mPathEntries, to insertPath, which finds or creates the nodes and
 * lists the payload. Filter setters only mark the filter record as out of date, and
 * applyFilterIfDirty does the pass. The table behind measurementIndexes is built at the first
 * lookup and kept up by later insertions.
 */
#include "model/jov_datamodel.h"

#include "RepModel.h"
#include "gen.h"
#include "model/jov_diman.h"
#include "model/jov_iresultwindow.h"

#include <QMetaMethod>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The two answers to VisibleRole, which are texts and not booleans.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// The initializer of the static local runs once, so models created later pay only for a check.
void registerMetaTypes() {
    static const bool registered = [] {
        qRegisterMetaType<ItemDataType>("ItemDataType");
        qRegisterMetaType<ResViewItemData*>("ResViewItemData*");
        qRegisterMetaType<MeasData*>("MeasData*");
        qRegisterMetaType<ResViewItem*>("ResViewItem*");
        qRegisterMetaType<RepItemData*>("RepItemData*");
        return true;
    }();
    (void)registered;
}

// Without a line break lastIndexOf gives -1, so mid(0) returns the whole text: "a\nb" gives "b"
// and "abc" gives "abc". A text that ends in a line break gives an empty string.
QString lastLine(const QString& text) { return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1); }

}  // namespace

// Mixes the six fields one whole int at a time. Keys that sameMeasurement takes as equal must
// agree in all six, or find would start at another slot and miss the entry.
uint DataModel::MeasurementIndex::hashOf(const meas_index_struc& i) {
    uint h = 2166136261u;
    for (int v : {i.chkid, i.action_ind, i.category_ind, i.meas_ind, i.layer_ind, i.meas_layer_ind})
        h = (h ^ uint(v)) * 16777619u;
    // The slot is taken from the low bits alone, so the high half is folded into them.
    return h ^ (h >> 16);
}

// The table stores no keys. They are read from the payload each time, so the index of a listed
// payload must not change while the table refers to it.
const meas_index_struc& DataModel::MeasurementIndex::keyOf(const MeasurementPlace& place) {
    return place.category->measurementAt(place.position)->index();
}

// Keeps at most three quarters of the slots in use. With 64 slots the 48th entry still fits (48 *
// 4 = 192, not above 64 * 3), and the 49th doubles the table to 128. An empty table takes this
// branch too and starts with 64 slots.
void DataModel::MeasurementIndex::insert(const MeasurementPlace& place) {
    if ((mCount + 1) * 4 > mSlots.size() * 3) {
        // Starting at 64 and doubling keeps the size a power of two, which the masks in place and
        // find depend on.
        std::vector<MeasurementPlace> old(std::max<size_t>(64, mSlots.size() * 2), MeasurementPlace{nullptr, 0, 0});
        old.swap(mSlots);
        mCount = 0;
        // These nested calls cannot grow the table again, because it has just become at least
        // twice as large.
        for (const MeasurementPlace& p : old)
            if (p.category) insert(p);
    }
    // The parameter hides the method of the same name, hence the this->.
    this->place(place, hashOf(keyOf(place)));
}

// Linear probing from the hash's slot to the first free one. There must be a free slot or the loop
// would not end, so callers make room beforehand. Equal keys are not merged: a measurement listed
// in two places takes two slots.
void DataModel::MeasurementIndex::place(const MeasurementPlace& place, uint hash) {
    const size_t mask = mSlots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (!mSlots[slot].category) {
            mSlots[slot] = place;
            ++mCount;
            return;
        }
    }
}

// Bulk form of insert. Hashes are computed in one loop and slots filled in a second, and each loop
// prefetches the memory that it will touch 16 entries later.
void DataModel::MeasurementIndex::insertAll(const std::vector<MeasurementPlace>& places) {
    constexpr size_t kAhead = 16;
    // The size must be settled before the mask is taken. The second loop calls place directly,
    // which does not check for room.
    reserve(mCount + places.size());
    std::vector<uint> hashes(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        if (i + kAhead < places.size()) {
            const MeasurementPlace& ahead = places[i + kAhead];
            __builtin_prefetch(ahead.category->measurementAt(ahead.position));
        }
        hashes[i] = hashOf(keyOf(places[i]));
    }
    const size_t mask = mSlots.size() - 1;
    for (size_t i = 0; i < places.size(); ++i) {
        if (i + kAhead < places.size()) __builtin_prefetch(&mSlots[hashes[i + kAhead] & mask]);
        place(places[i], hashes[i]);
    }
}

// Takes the smallest power of two, from 64 up, that holds count entries at three quarters full.
// For 100 entries 64 and 128 fail (128 * 3 = 384 is below 400), so the table gets 256 slots. It
// never shrinks.
void DataModel::MeasurementIndex::reserve(size_t count) {
    size_t size = 64;
    while (size * 3 < count * 4) size *= 2;
    if (size <= mSlots.size()) return;
    std::vector<MeasurementPlace> old(size, MeasurementPlace{nullptr, 0, 0});
    old.swap(mSlots);
    mCount = 0;
    for (const MeasurementPlace& p : old)
        if (p.category) insert(p);
}

// Returns every place with the key, in slot order and not in tree order. The search may stop at
// the first free slot because entries are never removed one by one, which would leave gaps in a
// probe sequence; clear drops them all together.
QList<DataModel::MeasurementPlace> DataModel::MeasurementIndex::find(const meas_index_struc& key) const {
    QList<MeasurementPlace> places;
    // With no slots the mask would wrap round to the largest size_t and the loop would read
    // outside the vector.
    if (mSlots.empty()) return places;
    const size_t mask = mSlots.size() - 1;
    for (size_t slot = hashOf(key) & mask; mSlots[slot].category; slot = (slot + 1) & mask)
        if (sameMeasurement(keyOf(mSlots[slot]), key)) places.append(mSlots[slot]);
    return places;
}

// Gives up the slots and not just the entries. The payloads they pointed to are not touched.
void DataModel::MeasurementIndex::clear() {
    mSlots.clear();
    mCount = 0;
}

// Both arguments are checked before anything is allocated. The model keeps the plain pointers and
// uses them in nearly every method, so the window and the manager must outlive it.
DataModel::DataModel(IResultWindow* resviewParent, DiMan* dataItemManager) {
    JOV_CHECK_L_PTR(resviewParent, jov::kMissingArgument);
    JOV_CHECK_L_PTR(dataItemManager, jov::kMissingArgument);
    registerMetaTypes();
    // The root has neither parent nor data. It stands for the invalid index and is never given an
    // index of its own.
    mRoot = new ResViewItem(nullptr, nullptr);
    mResview = resviewParent;
    mDiMan = dataItemManager;
    mFeatureTexts = std::make_shared<FeatureTexts>(mDiMan);
    // With this variable set the first threshold comes from the window, or is 0 if the window
    // leaves the value alone. Otherwise the filter record keeps its default.
    if (gen__unix_getenv("JOV_SEVERITY_BY_CONFIGURATION")) {
        int severity = 0;
        mResview->getMinDisplayedSeverity(&severity);
        mFilterState.severityThreshold = severity;
    }
}

// The tree goes first, because its rows may still refer to the orphans, the payloads that
// addMeasurement made and could not hand to a caller.
DataModel::~DataModel() {
    delete mRoot;
    qDeleteAll(mOrphans);
}

// Lets several models use one set of texts. The entries carry ids that one manager registered, so
// texts that belong to another manager are rejected: their ids would name other items here.
void DataModel::shareFeatureTexts(const std::shared_ptr<FeatureTexts>& texts) {
    JOV_CHECK_L_PTR(texts.get(), jov::kMissingArgument);
    JOV_CHECK_THROW(texts->names() == mDiMan, jov::kMissingArgument);
    mFeatureTexts = texts;
}

// Whatever holds node pointers has to go together with the tree: the insertion chain, its texts,
// which run parallel to it, and the measurement table. The level memos may stay, since they hold
// ids of the manager and no nodes. Serial numbers also carry on and do not start again.
void DataModel::clear() {
    beginResetModel();
    delete mRoot;
    mRoot = new ResViewItem(nullptr, nullptr);
    mInsertionChain.clear();
    mChainTexts.clear();
    mMeasurements.clear();
    mMeasurementCount = 0;
    qDeleteAll(mOrphans);
    mOrphans.clear();
    endResetModel();
}

// ---- Qt model

ResViewItem* DataModel::itemFromIndex(const QModelIndex& index) const {
    // The invalid index means the root, and a measurement row gives null because it has no node.
    // Callers that may hold such a row must test for it first.
    if (!index.isValid()) return mRoot;
    return isMeasurementRow(index) ? nullptr : static_cast<ResViewItem*>(index.internalPointer());
}

// Translates a row to a position in its category's list. A flat category shows that list itself,
// so row and position are the same number. Elsewhere the owner is a leaf, which lists only its own
// share and has to map the row.
DataModel::MeasurementRow DataModel::measurementRow(const QModelIndex& index) const {
    ResViewItem* owner = rowOwner(index);
    JOV_CHECK_L_PTR(owner, jov::kMissingArgument);
    if (owner->isFlatCategory()) return {owner->asCategory(), index.row()};
    ResViewCategoryItem* category = owner->ownCategory();
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    return {category, owner->categoryPositionAt(index.row())};
}

// Reverse of measurementRow. A measurement at position 7 of its category and at row 2 of its leaf
// is row 7 under the category while that is flat, and row 2 under the leaf otherwise.
QModelIndex DataModel::indexOfPlace(const MeasurementPlace& place) const {
    if (place.category->isFlat()) return measurementRowIndex(place.category, place.position);
    return measurementRowIndex(place.category->leafAt(place.position), place.leafRow);
}

// Needs a valid index, since checkedItem fails on an invalid one. The callers below test validity
// first, and most also allow for a node without data.
ResViewItemData* DataModel::payloadOf(const QModelIndex& index) const {
    if (!isMeasurementRow(index)) return checkedItem(index)->itemData();
    const MeasurementRow row = measurementRow(index);
    return row.category->measurementAt(row.position);
}

// For a measurement this is its leaf even when a flat category hides that leaf, so it can differ
// from parent(). Counts must climb through the hidden nodes as well, or they would be wrong once
// the category shows its groups again.
ResViewItem* DataModel::upperNodeOf(const QModelIndex& index) const {
    if (!isMeasurementRow(index)) return checkedItem(index)->parent();
    const MeasurementRow row = measurementRow(index);
    return row.category->leafAt(row.position);
}

// hasIndex goes through rowCount, so the bounds are already checked here, and a node in the middle
// of a toggle yields no rows. A node that is flat or has no children can then only list
// measurements.
QModelIndex DataModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent) || isMeasurementRow(parent)) return QModelIndex();
    ResViewItem* node = itemFromIndex(parent);
    const bool flat = node->isFlatCategory();
    if (flat || node->childCount() == 0) return measurementRowIndex(node, row);
    return createIndex(row, 0, node->child(row));
}

// A measurement's parent is the node that currently shows it, a flat category or a leaf. Top-level
// rows answer with the invalid index, because the root is never exposed.
QModelIndex DataModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return QModelIndex();
    ResViewItem* parent = isMeasurementRow(index) ? rowOwner(index) : itemFromIndex(index)->parent();
    if (!parent || parent == mRoot) return QModelIndex();
    return createIndex(parent->row(), 0, parent);
}

// While a category is being toggled it reports no rows, so that the count agrees with the signals
// sent between removal and insertion.
int DataModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0 || isMeasurementRow(parent)) return 0;
    ResViewItem* item = itemFromIndex(parent);
    return item == mCollapsing ? 0 : rowsBelow(item);
}

// A node shows one kind of row at a time: the whole measurement list if it is a flat category,
// else its child nodes, and measurements only when it has no children.
int DataModel::rowsBelow(ResViewItem* item) {
    if (item->isFlatCategory()) return item->asCategory()->measurementCount();
    return item->childCount() > 0 ? item->childCount() : item->measurementRowCount();
}

int DataModel::columnCount(const QModelIndex&) const { return 1; }

// Nodes below a flat category get the invalid index, since the model shows the category's
// measurements in their place. Callers that walk up the tree must expect such gaps.
QModelIndex DataModel::indexForItem(ResViewItem* item) const {
    if (!item || item == mRoot) return QModelIndex();
    ResViewCategoryItem* category = item->categoryAncestor();
    const bool flat = category && category->isFlat();
    return flat ? QModelIndex() : createIndex(item->row(), 0, item);
}

QVariant DataModel::data(const QModelIndex& index, int role) const {
    // The invalid index stands for the root, which counts as visible whatever the filter says.
    if (!index.isValid()) return role == VisibleRole ? QVariant(kYes) : QVariant();
    if (isMeasurementRow(index)) return measurementData(index, role);
    ResViewItem* item = checkedItem(index);
    switch (role) {
        case Qt::DisplayRole:
            return item->name(mDiMan);
        case ItemRole:
            return QVariant::fromValue(item);
        case VisibleRole:
            return item->isVisible() ? kYes : kNo;
        case SortKeyRole:
            return sortKey(item->name(mDiMan).toString(), item->weight());
        case ToolTipRole:
            return item->toolTip(mDiMan);
        case CategoryInnerNameRole:
            return categoryInnerName(item);
        case PathTextRole:
            return pathText(item);
        case RepItemDataRole:
            return item->repItemData(mDiMan);
        case ItemTypeRole:
            return item->type();
        default:
            return QVariant();
    }
}

// A measurement row reads its payload; what it inherits (the inner name, the path) comes from the
// leaf that lists it.
QVariant DataModel::measurementData(const QModelIndex& index, int role) const {
    const MeasurementRow row = measurementRow(index);
    const MeasData* measurement = row.category->measurementAt(row.position);
    switch (role) {
        case Qt::DisplayRole:
            return measurement->name(mDiMan);
        case ItemRole:
            // There is no node to give, but the null is typed, so the variant still holds a
            // ResViewItem pointer.
            return QVariant::fromValue<ResViewItem*>(nullptr);
        case VisibleRole:
            return row.category->isMeasurementShown(row.position) ? kYes : kNo;
        case SortKeyRole:
            return sortKey(measurement->name(mDiMan), measurement->weight());
        case ToolTipRole:
            return measurement->toolTip(mDiMan);
        case CategoryInnerNameRole:
            // leafAt gives the leaf even under a flat category, so the inner name and the path do
            // not depend on how the category is shown.
            return categoryInnerName(row.category->leafAt(row.position));
        case PathTextRole:
            return pathText(row.category->leafAt(row.position));
        case RepItemDataRole:
            return QVariant::fromValue(measurement->createRepItemData(mDiMan));
        case ItemTypeRole:
            return QVariant::fromValue(Measurement);
        default:
            return QVariant();
    }
}

QVariant DataModel::headerData(int, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return mRoot->name(mDiMan);
    return QVariant();
}

Qt::ItemFlags DataModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Gives the two parts of a sort key unjoined. A caller can keep them and compare with
// compareSortNames without building a key text for each comparison.
DataModel::SortName DataModel::sortNameOf(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    if (isMeasurementRow(index)) {
        const MeasurementRow row = measurementRow(index);
        const MeasData* measurement = row.category->measurementAt(row.position);
        return {measurement->name(mDiMan), measurement->weight()};
    }
    ResViewItem* item = checkedItem(index);
    ResViewItemData* itemData = item->itemData();
    return {itemData ? itemData->name(mDiMan) : QString(), item->weight()};
}

// Must order rows exactly as a comparison of their sortKey texts would. The result is negative,
// zero or positive, as from QString::compare, and zero for every pair when the order type has no
// keys.
int DataModel::compareSortNames(const SortName& left, const SortName& right) const {
    if (mOrderType != OrderByWeight && mOrderType != OrderAlphabetical) return 0;  // no keys
    if (mOrderType == OrderByWeight) {
        // Weights of up to three digits lead the key right-aligned: they compare as numbers.
        const auto aligned = [](int weight) { return weight >= 0 && weight <= 999; };
        // Past three digits, or below zero, the weight no longer lines up in the key, so numbers
        // and texts could order differently. The full texts then decide.
        if (!aligned(left.weight) || !aligned(right.weight)) return sortKeyText(left).compare(sortKeyText(right));
        // Weights 7 and 12 lead their keys as "  7" and " 12". A blank sorts before a digit, so
        // the texts agree with the numbers and 7 comes first.
        if (left.weight != right.weight) return left.weight < right.weight ? -1 : 1;
    }
    // With equal weights the keys start alike, which leaves the names to decide.
    return left.name.compare(right.name);
}

// Same answer as VisibleRole, without the detour through a QVariant and a text.
bool DataModel::isShown(const QModelIndex& index) const {
    if (!index.isValid()) return true;
    if (isMeasurementRow(index)) {
        const MeasurementRow row = measurementRow(index);
        return row.category->isMeasurementShown(row.position);
    }
    return checkedItem(index)->isVisible();
}

QString DataModel::sortKey(const QString& name, int weight) const {
    switch (mOrderType) {
        case OrderByWeight: {
            // "%1 %2" of the weight right-aligned in 3 characters and the name, built directly: the
            // proxy asks for it at every comparison.
            if (weight < 0 || weight > 999)
                return QStringLiteral("%1 %2").arg(QStringLiteral("%1").arg(weight, 3), name);
            // Filled with blanks, so that positions not written below serve as padding and as the
            // separator. Weight 42 with the name "Net" gives " 42 Net", seven characters, and
            // weight 0 gives "  0 Net".
            QString key(4 + name.size(), QLatin1Char(' '));
            QChar* out = key.data();
            if (weight >= 100) out[0] = QLatin1Char(char('0' + weight / 100));
            // The remainder matters from 100 up: for 305 the tens digit is 30 % 10 = 0, which must
            // still be written as a digit and not left blank.
            if (weight >= 10) out[1] = QLatin1Char(char('0' + weight / 10 % 10));
            out[2] = QLatin1Char(char('0' + weight % 10));
            std::copy(name.constBegin(), name.constEnd(), out + 4);
            return key;
        }
        case OrderAlphabetical:
            return name;
        default:
            // An empty key for every row, so that no row sorts before another.
            return QString();
    }
}

// Climbs from the item itself to the nearest node with an inner name. insertPath gives one only to
// categories, so an item above its categories gets an empty string.
QVariant DataModel::categoryInnerName(ResViewItem* item) const {
    for (ResViewItem* node = item; node; node = node->parent()) {
        const QString innerName = node->innerName(mDiMan).toString();
        if (!innerName.isEmpty()) return innerName;
    }
    return QString();
}

// Joins the names from the category down to the item with " / ", putting each one in front while
// climbing. Empty names are left out, so no doubled separators appear.
QString DataModel::pathText(ResViewItem* item) const {
    static const QRegularExpression withParentheses(QStringLiteral("^.*\\(.*\\)$"));
    QString text;
    for (ResViewItem* node = item; node; node = node->parent()) {
        QString name = node->name(mDiMan).toString();
        const QString innerName = node->innerName(mDiMan).toString();
        const bool isCategory = !innerName.isEmpty();
        // A category named "Spacing (Board)" whose inner name ends in "Spacing" repeats what the
        // inner name says, so the name of its parent takes its place. With a parent "Checks" and a
        // layer "Top" the path reads "Checks / Top".
        if (isCategory && withParentheses.match(name).hasMatch() &&
            name.left(name.indexOf(QLatin1Char('('))).trimmed() == lastLine(innerName) && node->parent())
            name = node->parent()->name(mDiMan).toString();
        if (!name.isEmpty()) text = text.isEmpty() ? name : QStringLiteral("%1 / %2").arg(name, text);
        // Comes after the name has been added, so the category is part of the path and nothing
        // above it is.
        if (isCategory) break;
    }
    return text;
}

// ---- item operations

ResViewItem* DataModel::checkedItem(const QModelIndex& index) const {
    // The cast holds only for rows with a node of their own. Callers have to rule out measurement
    // rows beforehand.
    ResViewItem* item = static_cast<ResViewItem*>(index.internalPointer());
    JOV_CHECK_L_PTR(item, jov::kMissingArgument);
    return item;
}

bool DataModel::canShowResults(const QModelIndex& index) const {
    return index.isValid() && payloadOf(index) && payloadOf(index)->canShowResults();
}

bool DataModel::isWithinCategory(const QModelIndex& index) const {
    if (!index.isValid()) return false;
    if (isMeasurementRow(index)) return true;  // every measurement is listed below its category
    // Starts at the node itself, so a category counts as being within a category.
    for (ResViewItem* node = checkedItem(index); node; node = node->parent())
        if (node->isCategoryLevel()) return true;
    return false;
}

bool DataModel::canToggleClassification(const QModelIndex& index) const {
    return index.isValid() && !isMeasurementRow(index) && checkedItem(index)->canToggleClassification();
}

void DataModel::toggleClassificationShown(const QModelIndex& index) {
    if (!index.isValid() || isMeasurementRow(index)) return;
    ResViewItem* item = checkedItem(index);
    // Only a category swaps its list of rows. For any other node the rows stay as they are and no
    // signal is due.
    if (!item->isCategoryNode()) {
        item->toggleClassificationShown();
        return;
    }
    // The category's rows change from one list to the other: remove the old rows, insert the new.
    const int oldCount = rowsBelow(item);
    // With no rows the last row would be -1, before the first, which beginRemoveRows does not
    // accept. The same holds for the insertion below. For a category going from 3 groups to 40
    // measurements, rows 0 to 2 are removed and then rows 0 to 39 inserted.
    if (oldCount > 0) beginRemoveRows(index, 0, oldCount - 1);
    // Set before endRemoveRows, so that listeners to rowsRemoved already find the category empty
    // although its node still holds everything.
    mCollapsing = item;
    if (oldCount > 0) endRemoveRows();
    item->toggleClassificationShown();
    const int newCount = rowsBelow(item);
    if (newCount > 0) beginInsertRows(index, 0, newCount - 1);
    // Reset between begin and end: rowsAboutToBeInserted must still see no rows, while
    // rowsInserted must see all the new ones.
    mCollapsing = nullptr;
    if (newCount > 0) endInsertRows();
}

int DataModel::serialNumber(const QModelIndex& index) const {
    if (!index.isValid()) return 0;
    ResViewItemData* payload = payloadOf(index);
    return payload ? payload->serialNumber() : 0;
}

meas_index_struc* DataModel::measInfo(const QModelIndex& index) const {
    return index.isValid() && isMeasurementRow(index) ? payloadOf(index)->measInfo() : nullptr;
}

// For measurement rows only. Any other index has no measurement info and fails the check.
bool DataModel::valueInRange(const QModelIndex& index, double min, double max) const {
    meas_index_struc* measInfo = this->measInfo(index);
    JOV_CHECK_L_PTR(measInfo, jov::kMissingArgument);
    return valueInRange(measInfo, min, max);
}

// Both limits belong to the range. The value is fetched from the window at each call.
bool DataModel::valueInRange(meas_index_struc* measInfo, double min, double max) const {
    const double value = mResview->getMeasValue(measInfo);
    return value >= min && value <= max;
}

void DataModel::collectWorstSeverityByLayer(const QModelIndex& index, QHash<int, int>& table) const {
    if (!index.isValid()) return;
    if (isMeasurementRow(index))
        payloadOf(index)->collectWorstSeverityByLayer(table, mDiMan);
    else
        checkedItem(index)->collectWorstSeverityByLayer(table, mDiMan);
}

int DataModel::viewedCount(const QModelIndex& index) const {
    return index.isValid() && payloadOf(index) ? payloadOf(index)->viewedCount() : 0;
}

int DataModel::reportedCount(const QModelIndex& index) const {
    return index.isValid() && payloadOf(index) ? payloadOf(index)->reportedCount() : 0;
}

// -1 stands for no severity, when the index is invalid or its node has no data.
int DataModel::severity(const QModelIndex& index) const {
    return index.isValid() && payloadOf(index) ? payloadOf(index)->severity() : -1;
}

bool DataModel::isReportable(const QModelIndex& index) const {
    return index.isValid() && !isMeasurementRow(index) && checkedItem(index)->isReportable();
}

// Appends the measurements that the filter lets through and that the node lists directly. False
// means that the node shows child nodes, and the caller has to descend into them itself. True
// means that the node is dealt with, even if nothing was appended. Without a range the severity
// argument is ignored.
bool DataModel::collectShownMeasurements(const QModelIndex& node, const double* range, int severity,
                                         QList<meas_index_struc*>& measInfos) const {
    if (isMeasurementRow(node)) return true;  // lists no rows
    ResViewItem* item = itemFromIndex(node);
    const bool flat = item->isFlatCategory();
    if (!flat && item->childCount() > 0) return false;
    // Agrees with rowCount, so that a call made from a slot during a toggle finds no rows either.
    const int rows = item == mCollapsing ? 0 : rowsBelow(item);
    if (rows == 0) return true;
    const ResViewCategoryItem* category = flat ? item->asCategory() : item->ownCategory();
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    for (int row = 0; row < rows; ++row) {
        const int position = flat ? row : item->categoryPositionAt(row);
        if (!category->isMeasurementShown(position)) continue;
        MeasData* measurement = category->measurementAt(position);
        meas_index_struc* measInfo = measurement->measInfo();
        // Comes after the visibility test, so the window is asked for values only of measurements
        // that are shown.
        if (range && !(valueInRange(measInfo, range[0], range[1]) && measurement->severity() == severity)) continue;
        measInfos.append(measInfo);
    }
    return true;
}

int DataModel::visibleMeasurementCount(const QModelIndex& index) const {
    if (isMeasurementRow(index)) return 0;
    return itemFromIndex(index)->visibleMeasurementCount();
}

bool DataModel::hasExpandableChildren(const QModelIndex& index) const {
    return !isMeasurementRow(index) && itemFromIndex(index)->hasExpandableChildren();
}

namespace {
void clearReportedBelow(ResViewItem* node) {
    if (ResViewItemData* data = node->itemData()) data->resetReportedCount();
    for (int i = 0; i < node->childCount(); ++i) clearReportedBelow(node->child(i));
}
}  // namespace

void DataModel::clearReportedCounts() { clearReportedBelow(mRoot); }

// Moves the viewed count of every node above the row, root included, by one. Nothing checks the
// earlier state, so it has to be called once per actual change: marking a row viewed twice counts
// it twice.
void DataModel::setViewed(const QModelIndex& index, int level, int itemKey, bool viewed) {
    if (!index.isValid()) return;
    ResViewItem* upper = upperNodeOf(index);
    for (ResViewItem* node = upper; node; node = node->parent()) {
        node->addViewedCount(viewed ? 1 : -1);
        // Only nodes with an inner name, the categories, have a flag in the manager. An itemKey of
        // -1 changes the counts and leaves the flags alone.
        if (itemKey != -1 && node->innerNameId() >= 0)
            mDiMan->toggleCategoryFlag(node->innerNameId(), level, itemKey, viewed);
    }
    emitCountsChanged(upper);
}

// Like setViewed this adds or takes away one on each call, so it is meant for a real change of
// state.
void DataModel::setReported(const QModelIndex& index, bool reported) {
    if (index.isValid()) addReportedCount(upperNodeOf(index), reported);
}

void DataModel::addReportedCount(ResViewItem* upper, bool reported) {
    for (ResViewItem* node = upper; node; node = node->parent()) node->addReportedCount(reported ? 1 : -1);
    emitCountsChanged(upper);
}

// The counts of a row's ancestors changed: their rows repaint. Neither the sort key nor the filter
// role changes.
void DataModel::emitCountsChanged(ResViewItem* upper) {
    static const QVector<int> roles{Qt::DisplayRole, Qt::DecorationRole};
    for (ResViewItem* node = upper; node && node != mRoot; node = node->parent()) {
        const QModelIndex index = indexForItem(node);
        // A node hidden by a flat category has no index. It is passed over and the climb goes on
        // to the nodes that are shown.
        if (index.isValid()) emit dataChanged(index, index, roles);
    }
}

// ---- filter record

void DataModel::setSeverity(int severity) {
    // An unchanged threshold leaves the record valid, which saves a pass over the whole tree.
    if (mFilterState.severityThreshold == severity) return;
    mFilterState.severityThreshold = severity;
    mFilterState.valid = false;
}

void DataModel::setProcessDirections(ProcessDirections directions) {
    mFilterState.processDirections = directions;
    mFilterState.valid = false;
}

void DataModel::setRevisionCompareMode(int mode) {
    mFilterState.revisionCompareMode = mode;
    mFilterState.valid = false;
}

// The switch is kept apart from the list, so an empty list with the filter on can be told from
// having no layer filter.
void DataModel::setLayerFilter(const QList<int>& layerIds) {
    mFilterState.layerIds = layerIds;
    mFilterState.layerFilterOn = true;
    mFilterState.valid = false;
}

// QRect counts both corners as inside. The area x1 = 10, y1 = 50, x2 = 30, y2 = 20 is 21 wide and
// 31 high.
void DataModel::setAreaFilter(int x1, int y1, int x2, int y2) {
    // Board coordinates: top is y2, bottom y1. x2 = x1 - 1 and y1 = y2 - 1 give the null rectangle.
    mFilterState.area = QRect(QPoint(x1, y2), QPoint(x2, y1));
    mFilterState.valid = false;
}

// Each flag is stored under its own index, so the order of the parameters need not match the order
// in the array.
void DataModel::setFlagFilters(int viewed, int toBeFixed, int reported, int ignored) {
    mFilterState.flagFilters[FilterViewed] = viewed;
    mFilterState.flagFilters[FilterIgnored] = ignored;
    mFilterState.flagFilters[FilterToBeFixed] = toBeFixed;
    mFilterState.flagFilters[FilterReported] = reported;
    mFilterState.valid = false;
}

void DataModel::setEntityFilter(ItemDataType type, const QString& pattern) {
    // The filter bar sends its entity filter again with every view change: the same filter costs
    // no filter pass.
    const QString text = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    // Compares with the stored form, and so counts on setEntityPattern keeping an empty pattern as
    // "*".
    if (mFilterState.entityType == type && mFilterState.entityPattern.pattern() == text) return;
    mFilterState.entityType = type;
    mFilterState.setEntityPattern(pattern);
    mFilterState.valid = false;
}

void DataModel::copyFilterState(const ResultFilterState& state, OrderType orderType) {
    // Every filter the window, the layer stack-up and the board set, so that the tree of a view
    // shown anew matches the tool bar; only the entity filter stays the view's own (the filter bar
    // sends it again for the new view).
    mOrderType = orderType;
    mFilterState.severityThreshold = state.severityThreshold;
    mFilterState.revisionCompareMode = state.revisionCompareMode;
    mFilterState.layerIds = state.layerIds;
    mFilterState.layerFilterOn = state.layerFilterOn;
    mFilterState.area = state.area;
    mFilterState.processDirections = state.processDirections;
    for (int i = 0; i < 4; ++i) mFilterState.flagFilters[i] = state.flagFilters[i];
    mFilterState.valid = false;
}

void DataModel::applyFilterIfDirty() {
    if (mFilterState.valid) return;
    // Numbered across every model: the views of a page share their results' payloads.
    static quint32 lastPass = 0;
    // Runs from 1 to kLastPassNumber and then starts at 1 again, so 0 is never the number of a
    // pass. It has to change before each pass, because payloads shared between models would
    // otherwise mix up two passes.
    lastPass = lastPass >= MeasData::kLastPassNumber ? 1 : lastPass + 1;
    mFilterState.passNumber = lastPass;
    mRoot->applyFilter(mResview, &mFilterState);
    // Set last: if the pass throws, the record stays out of date and the next call tries again.
    mFilterState.valid = true;
}

// ---- loading

const QString& DataModel::actionText(const QString& actionName, const QString& innerName, bool innerNameFirst) {
    // Remembers the last text built, as neighbouring rows often have the same action. Sharing the
    // same string data settles equality without reading characters. The null test covers the first
    // call, where empty names would match the empty memory.
    const bool same = (actionName.isSharedWith(mActionName) || actionName == mActionName) &&
                      (innerName.isSharedWith(mActionInnerName) || innerName == mActionInnerName) &&
                      innerNameFirst == mActionInnerNameFirst && !mActionText.isNull();
    if (!same) {
        mActionName = actionName;
        mActionInnerName = innerName;
        mActionInnerNameFirst = innerNameFirst;
        // The inner name "Group\nTrace" and the action "Spacing" give "Trace (Spacing)", or
        // "Spacing (Trace)" in the other order. Passing both texts to one arg call keeps a "%1"
        // inside a name from being replaced.
        mActionText = innerNameFirst ? QStringLiteral("%1 (%2)").arg(lastLine(innerName), actionName)
                                     : QStringLiteral("%1 (%2)").arg(actionName, lastLine(innerName));
    }
    return mActionText;
}

// Looks up an inner name in the manager only when it differs from the last one. A negative id
// counts as not known, so a failed registration is tried again.
int DataModel::payloadInnerNameId(const QString& innerName) {
    if (mPayloadInnerNameId < 0 || !(innerName.isSharedWith(mPayloadInnerName) || innerName == mPayloadInnerName)) {
        mPayloadInnerName = innerName;
        mPayloadInnerNameId = mDiMan->registerItem(CategoryInnerName, -1, innerName);
    }
    return mPayloadInnerNameId;
}

// Entries are reused for each row, so all fields are set anew; a payload or id pointer left over
// from another path would mislead insertPath. Only the address of the name is kept, so the text
// must live until insertPath returns.
void DataModel::setEntry(int i, ItemDataType type, int id, const QString& name, bool showChildren) {
    ItemPathEntry& entry = mPathEntries[i];
    entry.type = type;
    entry.id = id;
    entry.name = &name;
    entry.payload = nullptr;
    entry.registeredId = nullptr;
    entry.showChildren = showChildren;
}

MeasData* DataModel::addMeasurement(ViewType viewType, int checklistId, const QString& checklistName, bool reportable,
                                    int actionIndex, const QString& actionName, int categoryIndex,
                                    const QString& categoryInnerName, const QString& categoryName, int categoryWeight,
                                    int layerId, const QString& layerName, int layerIndex, int measLayerIndex,
                                    int severity, bool /*viewed*/, MeasData* measData,
                                    const sres_meas_feature_info_struc* featureInfo1,
                                    const sres_meas_feature_info_struc* featureInfo2) {
    const bool created = measData == nullptr;
    if (created) {
        const int innerNameId = payloadInnerNameId(categoryInnerName);
        measData = new MeasData(checklistId, actionIndex, layerIndex, layerId, categoryIndex, innerNameId, -1,
                                measLayerIndex, severity);
    }
    // Tells the handler below whether the tree took the payload before something failed.
    const size_t before = mMeasurementCount;
    try {
        const RowPlace place{checklistId,    &checklistName, &actionName, &categoryName, &categoryInnerName,
                             categoryWeight, reportable,     layerId,     &layerName};
        listRow(viewType, place, textsOf(viewType, featureInfo1, featureInfo2), measData, false, 0);
    } catch (...) {
        // A payload made here that its caller will never see: released now, or with the tree.
        if (created) {
            // An unchanged count means that no row refers to the payload, so it can be deleted. In
            // an entity view the row below the first entity may exist when the second one fails.
            // Deleting would leave that row dangling, so the payload is kept until the tree goes.
            if (mMeasurementCount == before)
                delete measData;
            else
                mOrphans.append(measData);
        }
        throw;
    }
    return measData;
}

// Lists a payload that the caller already has, with texts from rowTexts. If it fails the payload
// is left to the caller, unlike one that addMeasurement made.
void DataModel::addRow(ViewType viewType, const RowPlace& place, const RowTexts& texts, MeasData* measData,
                       bool reported, int viewedCount) {
    listRow(viewType, place, texts, measData, reported, viewedCount);
}

// Brings in the counts of a result that was viewed or reported before it was loaded, for its leaf
// and all nodes above.
void DataModel::countNewRow(ResViewItem* leaf, bool reported, int viewedCount) {
    if (reported) addReportedCount(leaf, true);
    if (viewedCount == 0) return;
    for (ResViewItem* node = leaf; node; node = node->parent()) node->addViewedCount(viewedCount);
}

// Decides the order of levels for each view and lists the result below them. Each path contains a
// category, which insertMeasurement relies on, and ends with the measurement. An entity view lists
// the result once per entity, so up to twice, and an unknown view type lists nothing.
Q_ALWAYS_INLINE void DataModel::listRow(ViewType viewType, const RowPlace& place, const RowTexts& texts,
                                        MeasData* measData, bool reported, int viewedCount) {
    JOV_CHECK_L_PTR(measData, jov::kMissingArgument);
    const auto labelEntry = [&](int i) {
        JOV_CHECK_L_PTR(texts.label, jov::kMissingArgument);
        setLabelEntry(i, texts.label);
    };
    const auto finish = [&](int i) {
        ResViewItem* leaf = finishPath(i, measData, place.categoryWeight, *place.categoryInnerName, place.reportable);
        countNewRow(leaf, reported, viewedCount);
    };
    switch (viewType) {
        // Five levels at 0 to 4 and the measurement at 5, which makes six entries for insertPath.
        case ViewType::Default:
            setEntry(0, Checklist, place.checklistId, *place.checklistName, true);
            setEntry(1, Action, -1, actionText(*place.actionName, *place.categoryInnerName, false), true);
            setEntry(2, Category, -1, *place.categoryName, false);
            setEntry(3, Layer, place.layerId, *place.layerName, true);
            labelEntry(4);
            finish(5);
            break;
        case ViewType::Category:
            setEntry(0, Category, -1, *place.categoryName, true);
            setEntry(1, Action, -1, actionText(*place.actionName, *place.categoryInnerName, true), false);
            setEntry(2, Layer, place.layerId, *place.layerName, true);
            labelEntry(3);
            finish(4);
            break;
        case ViewType::NetlistCategory: {
            FeatureTexts::Entry* net = texts.entities[0];
            setEntry(0, Category, -1, *place.categoryName, true);
            if (net) {
                setEntry(1, Net, -1, net->text, false);
                mPathEntries[1].registeredId = &net->registeredId;
            } else {
                // Neither feature has a net, so the result goes below a net with an empty name.
                // The text is a member because the entry keeps its address.
                setEntry(1, Net, -1, mEmptyText, false);
            }
            setEntry(2, Layer, place.layerId, *place.layerName, true);
            labelEntry(3);
            finish(4);
            break;
        }
        case ViewType::Package:
        case ViewType::RefDes:
        case ViewType::Padstack:
        case ViewType::Net:
        case ViewType::CompType:
        case ViewType::PartNum:
            for (FeatureTexts::Entry* entity : texts.entities)
                if (entity) addEntityRow(viewType, entity, texts.label, place, measData, reported, viewedCount);
            break;
        default:
            break;
    }
}

// Measurement serves as the answer for views that do not group by entity, and callers test for it.
ItemDataType DataModel::entityTypeOf(ViewType viewType) {
    switch (viewType) {
        case ViewType::Package:
            return Package;
        case ViewType::RefDes:
            return RefDes;
        case ViewType::Padstack:
            return Padstack;
        case ViewType::Net:
            return Net;
        case ViewType::CompType:
            return CompType;
        case ViewType::PartNum:
            return Partnumber;
        default:
            return Measurement;
    }
}

// The returned entries belong to mFeatureTexts, so they have to be used before shareFeatureTexts
// puts another set in its place.
DataModel::RowTexts DataModel::rowTexts(ViewType viewType, const sres_meas_feature_info_struc* featureInfo1,
                                        const sres_meas_feature_info_struc* featureInfo2) {
    return textsOf(viewType, featureInfo1, featureInfo2);
}

Q_ALWAYS_INLINE DataModel::RowTexts DataModel::textsOf(ViewType viewType,
                                                       const sres_meas_feature_info_struc* featureInfo1,
                                                       const sres_meas_feature_info_struc* featureInfo2) {
    JOV_CHECK_L_PTR(mFeatureTexts.get(), jov::kNotCreated);
    const auto label = [&] { return mFeatureTexts->label(featureInfo1, featureInfo2); };
    switch (viewType) {
        case ViewType::Default:
        case ViewType::Category:
            return RowTexts{{nullptr, nullptr}, label()};
        case ViewType::NetlistCategory: {
            FeatureTexts::Entry* net = mFeatureTexts->entity(featureInfo1, Net);
            // The first feature's net wins, and the second is asked only when the first has none.
            // The result is listed below one net here, unlike in the Net view.
            if (!net) net = mFeatureTexts->entity(featureInfo2, Net);
            return RowTexts{{net, nullptr}, label()};
        }
        default:
            break;
    }
    const ItemDataType entityType = entityTypeOf(viewType);
    if (entityType == Measurement) return RowTexts{{nullptr, nullptr}, nullptr};  // a view that lists nothing
    // A padstack path has no label level, so no label is looked up for it.
    RowTexts texts{{mFeatureTexts->entity(featureInfo1, entityType), mFeatureTexts->entity(featureInfo2, entityType)},
                   viewType == ViewType::Padstack ? nullptr : label()};
    if (!texts.entities[0] && !texts.entities[1]) texts.entities[0] = mFeatureTexts->noneEntity(entityType);
    // Two features of one entity list the result once below it: its count and steps count results.
    if (texts.entities[1] == texts.entities[0]) texts.entities[1] = nullptr;
    return texts;
}

// The pointer to the id lets insertPath write the id into the text's entry at its first use, so
// later rows with this label need no registration.
void DataModel::setLabelEntry(int i, FeatureTexts::Entry* label) {
    setEntry(i, Features, -1, label->text, false);
    mPathEntries[i].registeredId = &label->registeredId;
}

ResViewItem* DataModel::finishPath(int i, MeasData* measData, int categoryWeight, const QString& categoryInnerName,
                                   bool reportable) {
    // Cleared as a whole, since this slot may have held a text level of a longer path.
    mPathEntries[i] = ItemPathEntry();
    mPathEntries[i].type = Measurement;
    mPathEntries[i].payload = measData;
    return insertPath(i + 1, categoryWeight, categoryInnerName, reportable);
}

// Registers in one go the names that have no id yet. Rows added afterwards then find their entity
// by id alone.
void DataModel::registerEntityNames(ViewType viewType) {
    const ItemDataType entityType = entityTypeOf(viewType);
    if (entityType == Measurement || !mFeatureTexts) return;
    JOV_CHECK_L_PTR(mDiMan, jov::kNotCreated);
    for (FeatureTexts::Entry* entity : mFeatureTexts->entities(entityType))
        if (entity->registeredId < 0) entity->registeredId = mDiMan->registerItem(entityType, -1, entity->text);
}

void DataModel::addEntityRow(ViewType viewType, FeatureTexts::Entry* entity, FeatureTexts::Entry* label,
                             const RowPlace& place, MeasData* measData, bool reported, int viewedCount) {
    JOV_CHECK_L_PTR(entity, jov::kMissingArgument);
    JOV_CHECK_L_PTR(measData, jov::kMissingArgument);
    const ItemDataType entityType = entityTypeOf(viewType);
    JOV_CHECK_THROW(entityType != Measurement, jov::kUnknownException);
    // The group of all CAD nets starts closed in the Net view. The setting counts only for the row
    // that creates the entity's node.
    const bool showEntityChildren =
        !(viewType == ViewType::Net && *place.categoryName == QLatin1String("All CAD Nets"));
    setEntry(0, entityType, -1, entity->text, showEntityChildren);
    mPathEntries[0].registeredId = &entity->registeredId;
    setEntry(1, Category, -1, *place.categoryName, false);
    setEntry(2, Layer, place.layerId, *place.layerName, true);
    // Without a label, for padstacks, the measurement takes entry 3. Otherwise the label does and
    // the measurement moves to 4.
    int depth = 3;
    if (viewType != ViewType::Padstack) {
        JOV_CHECK_L_PTR(label, jov::kMissingArgument);
        setLabelEntry(depth++, label);
    }
    ResViewItem* leaf = finishPath(depth, measData, place.categoryWeight, *place.categoryInnerName, place.reportable);
    countNewRow(leaf, reported, viewedCount);
}

// Walks down from the root and returns the leaf that now lists the measurement. Levels that match
// the previous path are taken from mInsertionChain without a search. After A/B/C/D the path
// A/B/X/D reuses A and B, looks for X, and looks for D again too, since the old D hangs below C.
ResViewItem* DataModel::insertPath(int count, int categoryWeight, const QString& categoryInnerName, bool reportable) {
    ResViewItem* parent = mRoot;
    JOV_CHECK_L_PTR(parent, jov::kMissingArgument);
    ResViewCategoryItem* currentCategory = nullptr;
    bool reuse = true;
    // Rows are announced only to listeners (views, proxies, testers).
    const bool signalled = hasRowListeners();
    for (int i = 0; i < count; ++i) {
        ItemPathEntry& entry = mPathEntries[i];
        // A category is identified by its inner name and not by the name shown. Equal shown names
        // with different inner names give separate nodes.
        const bool isCategory = entry.type == Category;
        const bool isText = entry.payload == nullptr && entry.type != Measurement;
        int key = -1;
        if (isText) {
            const QString& text = isCategory ? categoryInnerName : *entry.name;
            // A text whose id is known matches by id alone and needs no registration: neither its
            // characters nor its reference count are touched (an entity view lists each result
            // below a label of its own).
            const bool known = !isCategory && entry.registeredId && *entry.registeredId >= 0;
            if (reuse && size_t(i) < mInsertionChain.size() && mInsertionChain[size_t(i)]) {
                // Two empty strings can share the same data without meaning the same node, hence
                // the test for an empty text in the shortcut.
                ResViewItem* node = mInsertionChain[size_t(i)];
                // The very text that matched this node last time, with no name changed since,
                // matches again.
                const bool sameText = text.isSharedWith(mChainTexts[size_t(i)]) && !text.isEmpty() &&
                                      mChainGeneration == mDiMan->renameGeneration();
                // From cheapest to dearest: shared text, then a known id, then a comparison of
                // names in the manager.
                const bool same =
                    sameText || (known        ? *entry.registeredId == node->itemId()
                                 : isCategory ? mDiMan->itemNameEquals(CategoryInnerName, node->innerNameId(), text)
                                              : mDiMan->itemNameEquals(entry.type, node->itemId(), text));
                if (same) {
                    // Keeps this very string, so that the next row using it is recognised by
                    // sharing alone.
                    if (!sameText && !known) mChainTexts[size_t(i)] = text;
                    parent = node;
                    if (isCategory) currentCategory = node->ownCategory();
                    continue;
                }
            }
            // From here down the remembered nodes belong to another parent and must not be used,
            // even if their texts match.
            reuse = false;
            if (size_t(i) < mInsertionChain.size()) {
                // Emptied until the new node is in place. If something fails in between, the next
                // path finds null here and searches from this level on.
                mInsertionChain[size_t(i)] = nullptr;
            } else {
                mInsertionChain.push_back(nullptr);
                mChainTexts.emplace_back();
            }
            if (!known) {
                mChainTexts[size_t(i)] = text;
            } else if (!mChainTexts[size_t(i)].isNull()) {
                // The old text belongs to the node that was here before. Left in place, it could
                // match the new node by mistake.
                mChainTexts[size_t(i)].clear();
            }

            if (known) {
                entry.id = *entry.registeredId;
            } else {
                // Saved before entry.id is overwritten, because the memo is looked up by the id
                // the path gave, and the inner name is registered with it.
                const int givenId = entry.id;
                // Feature-group names never move between ids: one registration per label serves.
                // The texts this level registered lately, with no name changed since, have the same
                // ids again.
                const LevelMemo* remembered =
                    rememberedTexts(size_t(i), entry, isCategory ? &categoryInnerName : nullptr);
                const int id = remembered ? remembered->id : mDiMan->registerItem(entry.type, givenId, *entry.name);
                // If registration gives no id, the entry keeps the one it came with.
                if (id >= 0) entry.id = id;
                if (entry.registeredId) *entry.registeredId = id;
                int innerId = -1;
                if (isCategory) {
                    // The inner name is registered by name, under the id the path gave (-1).
                    innerId = remembered ? remembered->innerId
                                         : mDiMan->registerItem(CategoryInnerName, givenId, categoryInnerName);
                    key = innerId;
                }
                // Failed registrations are not remembered, so they are tried again.
                if (!remembered && id >= 0) {
                    LevelMemos& level = mLevelMemos[size_t(i)];
                    level.memos[level.next] = LevelMemo{*entry.name,
                                                        isCategory ? categoryInnerName : QString(),
                                                        entry.type,
                                                        givenId,
                                                        id,
                                                        innerId,
                                                        mDiMan->renameGeneration()};
                    // The memos of a level form a ring, in which the oldest one is overwritten.
                    level.next = (level.next + 1) % kMemosPerLevel;
                }
            }
            if (!isCategory) key = entry.id;
        }

        // Reached only by the measurement, which is the last entry of a path, so the loop ends
        // here.
        if (!isText) {
            // The last entry: the measurement, listed as a row of its leaf.
            auto* measurement = static_cast<MeasData*>(entry.payload);
            JOV_CHECK_L_PTR(measurement, jov::kMissingArgument);
            insertMeasurement(measurement, parent, currentCategory, signalled);
            // Each level was matched or looked up during this call, so the shortcut through shared
            // texts holds until the next renaming.
            mChainGeneration = mDiMan->renameGeneration();
            return parent;
        }
        ResViewItem* node = parent->childById(key);
        if (!node) {
            ResViewItemData* itemData = ResViewItemData::create(entry.type, entry.id, mNextSerialNumber);
            JOV_CHECK_THROW(itemData != NULL, jov::kUnknownException);
            // Applied only when the node is created. Later rows leave it alone, so they do not
            // undo a toggle made in the view.
            itemData->setClassificationShown(entry.showChildren);
            ++mNextSerialNumber;
            if (isCategory) {
                itemData->setWeight(categoryWeight);
                static_cast<CategoryData*>(itemData)->setInnerName(categoryInnerName, mDiMan);
            }
            node = isCategory ? new ResViewCategoryItem(itemData, parent) : new ResViewItem(itemData, parent);
            // Has to come before addChild, since the row number is counted from the rows present
            // so far. Its destructor ends the insertion when this block is left, after the weights
            // above have been raised.
            const RowInsertion insertion(this, parent, nullptr, signalled);
            itemData->setReportable(reportable);
            parent->addChild(key >= 0 ? key : parent->allChildCount(), node);
            if (isCategory) raiseAncestorWeights(node, categoryWeight);
        }
        if (isCategory) currentCategory = node->ownCategory();
        // Only levels emptied above are filled here, with the node that was found or created.
        if (isText && mInsertionChain[size_t(i)] == nullptr) mInsertionChain[size_t(i)] = node;
        parent = node;
    }
    mChainGeneration = mDiMan->renameGeneration();
    return nullptr;
}

const DataModel::LevelMemo* DataModel::rememberedTexts(size_t level, const ItemPathEntry& entry,
                                                       const QString* innerName) {
    // Must happen before the early returns: insertPath writes to the memos of this level after a
    // miss, without checking the size.
    if (mLevelMemos.size() <= level) mLevelMemos.resize(level + 1);
    if (entry.name->isEmpty()) return nullptr;
    const auto same = [](const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; };
    for (const LevelMemo& memo : mLevelMemos[level].memos) {
        // A renaming changes the generation and thereby rules out all older memos, as their texts
        // may now belong to other ids.
        if (memo.id >= 0 && memo.type == entry.type && memo.givenId == entry.id &&
            memo.generation == mDiMan->renameGeneration() && same(*entry.name, memo.name) &&
            (!innerName || same(*innerName, memo.innerName)))
            return &memo;
    }
    return nullptr;
}

namespace {
// Covers both signals of an insertion, since a listener to either one makes the announcement
// necessary. The method lookups are done once.
bool isRowInsertionSignal(const QMetaMethod& signal) {
    static const QMetaMethod aboutToBeInserted = QMetaMethod::fromSignal(&QAbstractItemModel::rowsAboutToBeInserted);
    static const QMetaMethod inserted = QMetaMethod::fromSignal(&QAbstractItemModel::rowsInserted);
    return signal == aboutToBeInserted || signal == inserted;
}
}  // namespace

// Whether row insertions have listeners is looked up again after any change of the connections
// to them (an invalid method stands for all signals).
void DataModel::connectNotify(const QMetaMethod& signal) {
    if (isRowInsertionSignal(signal)) mRowListenersKnown = false;
}

void DataModel::disconnectNotify(const QMetaMethod& signal) {
    if (!signal.isValid() || isRowInsertionSignal(signal)) mRowListenersKnown = false;
}

// Asked for each path, so the answer is kept until connectNotify or disconnectNotify discards it.
bool DataModel::hasRowListeners() {
    if (!mRowListenersKnown) {
        mRowListeners = isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemModel::rowsAboutToBeInserted)) ||
                        isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemModel::rowsInserted));
        mRowListenersKnown = true;
    }
    return mRowListeners;
}

// Tells whether child rows of the node appear in the model. A flat category shows measurements in
// their place, and a node without an index is itself hidden below one.
bool DataModel::rowsShown(ResViewItem* item) const {
    if (item == mRoot) return true;
    if (item->isFlatCategory()) return false;
    return indexForItem(item).isValid();
}

// Announces the one row that a new node or measurement adds to what the model shows, if it shows
// it: a measurement of a flat category appears at the end of the category's rows, anything else at
// the end of its parent's rows when those are shown.
DataModel::RowInsertion::RowInsertion(DataModel* model, ResViewItem* parent, ResViewCategoryItem* category,
                                      bool signalled)
    : mModel(model) {
    // Without listeners the begin and end calls are saved, which matters when many rows are
    // loaded.
    if (!signalled) return;
    if (category && category->isFlat()) {
        // Runs before the row is added, so the present count is the number of the new row: with 5
        // measurements listed it is row 5.
        model->beginInsertRows(model->indexForItem(category), category->measurementCount(),
                               category->measurementCount());
    } else if (model->rowsShown(parent)) {
        const int row = rowsBelow(parent);
        model->beginInsertRows(model->indexForItem(parent), row, row);
    } else {
        return;
    }
    // Set only after a begin call, so the destructor never ends an insertion that was not begun.
    mActive = true;
}

// Also runs when adding the row throws, so each begin gets its end.
DataModel::RowInsertion::~RowInsertion() {
    if (mActive) mModel->endInsertRows();
}

void DataModel::insertMeasurement(MeasData* measurement, ResViewItem* leaf, ResViewCategoryItem* category,
                                  bool signalled) {
    // Every path runs through a category, which lists the measurements below it.
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    {
        // The enclosing block ends the announced insertion before the new measurement is counted
        // below.
        const RowInsertion insertion(this, leaf, category, signalled);
        const int position = category->addMeasurementRow(measurement, leaf);
        ++mMeasurementCount;  // from here on the tree refers to the payload
        // While the table has not been built there is nothing to keep up, and the first lookup
        // will gather this row with the others. The leaf already lists the row, so its number
        // there is the count less one.
        if (mMeasurements.isBuilt())
            mMeasurements.insert(MeasurementPlace{category, position, leaf->measurementRowCount() - 1});
    }
    leaf->countNewMeasurement();
}

// Keeps each node below the root at least as heavy as its heaviest category. A category of weight
// 30 under an action of 20 and a checklist of 50 raises the action to 30 and stops at the
// checklist, because whatever lies above a heavy enough node is heavy enough too.
void DataModel::raiseAncestorWeights(ResViewItem* newItem, int weight) {
    JOV_CHECK_L_PTR(newItem, jov::kMissingArgument);
    for (ResViewItem* parent = newItem->parent(); parent != mRoot; parent = parent->parent()) {
        JOV_CHECK_L_PTR(parent, jov::kMissingArgument);
        if (parent->weight() >= weight) return;
        parent->setWeight(weight);
    }
}

void DataModel::rollUpWeights(const CategoryWeightFn& weightOf) {
    JOV_CHECK_L_PTR(mRoot, jov::kMissingArgument);
    mRoot->rollUpWeight(weightOf, mDiMan);
}

void DataModel::squeeze() { mRoot->squeeze(); }

// Consecutive flags of one category cost a single registration. The id must be valid before a flag
// is stored under it.
void DataModel::addCategoryFlag(const QString& categoryInnerName, int level, int itemKey, bool viewed) {
    if (categoryInnerName != mLastInnerName || mLastInnerNameId == -1) {
        mLastInnerName = categoryInnerName;
        mLastInnerNameId = mDiMan->registerItem(CategoryInnerName, -1, categoryInnerName);
    }
    const int catInnerNameIndex = mLastInnerNameId;
    JOV_CHECK_THROW(catInnerNameIndex >= 0, jov::kUnknownException);
    mDiMan->addCategoryFlag(catInnerNameIndex, level, itemKey, viewed);
}

// Does nothing once the table exists, since insertMeasurement keeps it up from then on. An empty
// model is left without a table.
void DataModel::indexMeasurements() const {
    if (mMeasurements.isBuilt() || mMeasurementCount == 0) return;
    // Every measurement row once, from the rows of the leaves, into a table sized for them all.
    // The places are gathered first, then their keys' hashes, then the places go into their
    // slots: the payloads and the slots lie all over memory, and each phase fetches them ahead.
    std::vector<MeasurementPlace> places;
    places.reserve(mMeasurementCount);
    std::function<void(ResViewItem*, ResViewCategoryItem*)> gather = [&](ResViewItem* node,
                                                                         ResViewCategoryItem* category) {
        // Passes the category down, so that each leaf knows whose list its rows refer to.
        if (ResViewCategoryItem* own = node->asCategory()) category = own;
        for (int i = 0; i < node->childCount(); ++i) gather(node->child(i), category);
        const int rows = node->measurementRowCount();
        if (rows == 0) return;
        JOV_CHECK_L_PTR(category, jov::kMissingArgument);
        // A place records both numbers, the position in the category and the row in the leaf, so
        // it stays right when the category is toggled. indexOfPlace picks the one that applies.
        for (int row = 0; row < rows; ++row)
            places.push_back(MeasurementPlace{category, node->categoryPositionAt(row), row});
    };
    gather(mRoot, nullptr);
    mMeasurements.insertAll(places);
}

// A result below two entities gives two indexes, and an unknown key gives an empty list. The
// indexes describe the rows as shown now, so they must be asked for again after a toggle.
QList<QModelIndex> DataModel::measurementIndexes(const meas_index_struc& index) const {
    indexMeasurements();
    QList<QModelIndex> indexes;
    for (const MeasurementPlace& place : mMeasurements.find(index)) indexes.append(indexOfPlace(place));
    return indexes;
}
