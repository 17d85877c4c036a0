/*
 * Gives tree nodes their names, report items, tool tips and worst severities. Payloads store ids
 * and look the text up in the DiMan passed to each call, so without one the names come out empty.
 * Severities are gathered into a table by layer, where a lower number is worse. A category can
 * answer from its flags info; otherwise the tree walks on to the measurements, which enter their
 * own values.
 */
#include "model/jov_resviewitemdata.h"

#include "RepModel.h"
#include "model/jov_diman.h"

namespace {

const QString kLevel = QStringLiteral("Level");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kMeasurement = QStringLiteral("Measurement");

// Keeps the minimum per key. With 3 stored, a level of 2 replaces it and 5 changes nothing; a
// missing key takes the level as it is.
void lowerEntry(QHash<int, int>& table, int key, int level) {
    const auto it = table.find(key);
    if (it == table.end())
        table.insert(key, level);
    else if (level < *it)
        *it = level;
}

}  // namespace

QString ResViewItemData::innerName(DiMan*) const { return QString(); }

// False tells the tree node to go on and ask its children.
bool ResViewItemData::collectWorstSeverityByLayer(QHash<int, int>&, DiMan*) const { return false; }

// The caller owns the new payload. Measurement falls to the default and gives null, since a
// MeasData needs its full index and is built through its own constructor.
ResViewItemData* ResViewItemData::create(ItemDataType type, int itemId, int serialNumber) {
    switch (type) {
        case Checklist:
            return new ChecklistData(itemId, serialNumber);
        case Action:
            return new ActionData(itemId, serialNumber);
        case Category:
            return new CategoryData(itemId, serialNumber);
        case Layer:
            return new LayerData(itemId, serialNumber);
        case Padstack:
            return new PadstackData(itemId, serialNumber);
        case Features:
            return new FeaturesData(itemId, serialNumber);
        case Package:
            return new PackageData(itemId, serialNumber);
        case RefDes:
            return new RefDesData(itemId, serialNumber);
        case Net:
            return new NetData(itemId, serialNumber);
        case Partnumber:
            return new PartnumberData(itemId, serialNumber);
        case CompType:
            return new CompTypeData(itemId, serialNumber);
        case LeadType:
            return new LeadTypeData(itemId, serialNumber);
        default:
            return nullptr;
    }
}

// ---- named kinds

QString NamedItemData::name(DiMan* diMan) const { return diMan ? diMan->itemName(type(), mItemId) : QString(); }

// The kind supplies the type word and may replace the name through reportName(), so one body
// serves all the named kinds.
RepItemData* NamedItemData::createRepItemData(DiMan* diMan) const {
    RepItemData* data = new RepItemData(kLevel, kName, reportName(diMan));
    data->addAttribute(kType, QString::fromLatin1(reportTypeWord()));
    return data;
}

// Uses name() rather than reportName(), so a layer's tool tip shows the stored layer name even
// where the report has a replacement.
QString NamedItemData::toolTip(DiMan* diMan) const { return QString::fromLatin1(toolTipPrefix()) + name(diMan); }

QString CategoryData::innerName(DiMan* diMan) const {
    return diMan ? diMan->itemName(CategoryInnerName, mInnerNameId) : QString();
}

// Until this has run with a manager, the id stays -1, and rollUpWeight treats the node as one
// without an inner name.
void CategoryData::setInnerName(const QString& innerName, DiMan* diMan) {
    if (diMan) mInnerNameId = diMan->registerItem(CategoryInnerName, -1, innerName);
}

// Once flags info exists the answer is true, even if it holds no keys, and the measurements below
// are not read. The keys go into the same table as the layer ids of measurements. Without info,
// false sends the caller down the tree.
bool CategoryData::collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const {
    const CategoryFlagsInfo* info = diMan ? diMan->categoryFlagsInfo(mInnerNameId) : nullptr;
    if (!info) return false;
    QList<int> keys;
    info->itemKeys(keys);
    for (int key : keys) lowerEntry(table, key, info->worstLevel(key));
    return true;
}

// The match is exact and case-sensitive; any other name, an empty one included, goes through
// unchanged.
QString LayerData::reportName(DiMan* diMan) const {
    QString layerName = name(diMan);
    if (layerName == QLatin1String("comp_+_top")) return QStringLiteral("Top Components");
    if (layerName == QLatin1String("comp_+_bottom")) return QStringLiteral("Bottom Components");
    return layerName;
}

// ---- measurements

// The page keeps one per result: the filter pass's memo takes no room of its own.
static_assert(sizeof(MeasData) <= 8 + sizeof(meas_index_struc) + 4 * sizeof(int), "MeasData grew");

// The index is filled by position, in an order other than that of the parameters: layerInd comes
// third here but fifth in the index. layerInd and layerId are separate values; names, layer
// filtering and severities use layerId.
MeasData::MeasData(int chkid, int actionInd, int layerInd, int layerId, int categoryInd, int categoryInnerNameId,
                   int measInd, int measLayerInd, int severity)
    : mIndex{chkid, actionInd, categoryInd, measInd, layerInd, measLayerInd}, mCategoryInnerNameId(categoryInnerNameId),
      mSeverity(severity), mLayerId(layerId) {}

// Checklist "A", action 2, layer "top", category 3, measurement 4 and measurement layer 5 give
// "A-2-top-3-4-5". All texts go to a single arg() call, so a "%1" inside a checklist or layer name
// is not replaced in turn.
RepItemData* MeasData::createRepItemData(DiMan* diMan) const {
    const QString checklist = diMan ? diMan->itemName(Checklist, mIndex.chkid) : QString();
    const QString layer = diMan ? diMan->itemName(Layer, mLayerId) : QString();
    const QString name =
        QStringLiteral("%1-%2-%3-%4-%5-%6")
            .arg(checklist, QString::number(mIndex.action_ind), layer, QString::number(mIndex.category_ind),
                 QString::number(mIndex.meas_ind), QString::number(mIndex.meas_layer_ind));
    return new RepItemData(kMeasurement, kName, name);
}

QString MeasData::toolTip(DiMan*) const {
    return QStringLiteral("Measurement: ") + QStringLiteral("Measurement %1, %2, %3, %4")
                                                 .arg(QString::number(mIndex.chkid), QString::number(mIndex.action_ind),
                                                      QString::number(mIndex.category_ind),
                                                      QString::number(mIndex.meas_ind));
}

// Answers true in every case, and a negative layer id becomes a key like any other.
bool MeasData::collectWorstSeverityByLayer(QHash<int, int>& table, DiMan*) const {
    lowerEntry(table, mLayerId, mSeverity);
    return true;
}

// Only the id is stored per measurement; the text is looked up on each call.
QString MeasData::categoryInnerName(DiMan* diMan) const {
    return diMan ? diMan->itemName(CategoryInnerName, mCategoryInnerNameId) : QString();
}
