#include "model/jov_resviewitem.h"

#include "RepModel.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "model/jov_iresultwindow.h"

#include <QPoint>

namespace {

// Up to this many children with keys of their own are found by a scan; beyond, through an index.
constexpr int kScannedChildren = 8;

}  // namespace

ResViewItem::ResViewItem(ResViewItemData* itemData, ResViewItem* parent) : mItemData(itemData), mParent(parent) {}

ResViewItem::~ResViewItem() {
    for (ResViewItem* child : mChildren) delete child;
    if (mItemData && mItemData->type() != Measurement) delete mItemData;
}

void ResViewItem::addChild(int itemDataId, ResViewItem* child) {
    JOV_CHECK_THROW(itemDataId >= 0, jov::kUnknownException);
    const int position = mChildren.size();
    child->mKey = itemDataId;
    if (itemDataId != position) mKeyedChildren = true;
    child->mRow = position;
    mChildren.append(child);
    if (!mKeyedChildren || mChildren.size() <= kScannedChildren) return;
    if (mChildIndex.isEmpty()) {
        mChildIndex.reserve(mChildren.size() * 2);
        for (int i = 0; i < mChildren.size(); ++i) mChildIndex.insert(mChildren.at(i)->mKey, i);
    } else {
        mChildIndex.insert(itemDataId, position);
    }
}

ResViewItem* ResViewItem::childById(int key) const {
    if (key < 0) return nullptr;
    if (!mKeyedChildren) return key < mChildren.size() ? mChildren.at(key) : nullptr;
    if (!mChildIndex.isEmpty()) {
        const auto it = mChildIndex.constFind(key);
        return it == mChildIndex.constEnd() ? nullptr : mChildren.at(*it);
    }
    for (ResViewItem* child : mChildren)
        if (child->mKey == key) return child;
    return nullptr;
}

bool ResViewItem::hasExpandableChildren() const {
    JOV_CHECK_L_PTR(mItemData, jov::kMissingArgument);
    if (!mLeafRows.isEmpty()) return false;
    return mItemData->isClassificationShown();
}

ResViewCategoryItem* ResViewItem::categoryAncestor() const {
    for (ResViewItem* node = mParent; node; node = node->mParent)
        if (node->isCategoryNode()) return static_cast<ResViewCategoryItem*>(node);
    return nullptr;
}

ResViewCategoryItem* ResViewItem::ownCategory() const {
    if (mCategoryNode) return static_cast<ResViewCategoryItem*>(const_cast<ResViewItem*>(this));
    return categoryAncestor();
}

void ResViewItem::countNewMeasurement() {
    for (ResViewItem* node = this; node; node = node->mParent) {
        ++node->mVisibleCount;
        if (!node->mVisible) break;
    }
}

QVariant ResViewItem::name(DiMan* diMan) const { return mItemData ? mItemData->name(diMan) : QString(); }

QVariant ResViewItem::repItemData(DiMan* diMan) const {
    if (!mItemData) return QVariant::fromValue<RepItemData*>(nullptr);
    return QVariant::fromValue(mItemData->createRepItemData(diMan));
}

QVariant ResViewItem::type() const { return QVariant::fromValue(mItemData ? mItemData->type() : ItemDataType(0)); }

QVariant ResViewItem::toolTip(DiMan* diMan) const { return mItemData ? mItemData->toolTip(diMan) : QString(); }

QVariant ResViewItem::innerName(DiMan* diMan) const { return mItemData ? mItemData->innerName(diMan) : QString(); }

void ResViewItem::collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const {
    if (!mItemData || mItemData->collectWorstSeverityByLayer(table, diMan)) return;
    for (ResViewItem* child : mChildren) child->collectWorstSeverityByLayer(table, diMan);
    if (mLeafRows.isEmpty()) return;
    const ResViewCategoryItem* category = ownCategory();
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    for (int position : mLeafRows) category->measurementAt(position)->collectWorstSeverityByLayer(table, diMan);
}

void ResViewItem::applyFilter(IResultWindow* window, ResultFilterState* filter, ResViewCategoryItem* category) {
    if (mCategoryNode) category = static_cast<ResViewCategoryItem*>(this);
    if (mChildren.isEmpty() && mLeafRows.isEmpty()) return;
    mVisible = false;
    mVisibleCount = 0;
    if (mItemData) {
        mItemData->resetViewedCount();
        mItemData->resetReportedCount();
    }
    for (ResViewItem* child : mChildren) {
        child->applyFilter(window, filter, category);
        if (!child->mVisible) continue;
        addViewedCount(child->viewedCount());
        addReportedCount(child->reportedCount());
        mVisibleCount += child->mVisibleCount;
        mVisible = true;
    }
    if (mLeafRows.isEmpty()) return;
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    int viewedCount = 0;
    int reportedCount = 0;
    for (int position : mLeafRows) {
        bool viewed = false;
        bool reported = false;
        const bool shown = measurementPasses(window, category->measurementAt(position), filter, viewed, reported);
        category->setMeasurementShown(position, shown);
        if (!shown) continue;
        viewedCount += viewed ? 1 : 0;
        reportedCount += reported ? 1 : 0;
        ++mVisibleCount;
        mVisible = true;
    }
    addViewedCount(viewedCount);
    addReportedCount(reportedCount);
}

bool ResViewItem::measurementPasses(IResultWindow* window, ResViewItemData* measurement, ResultFilterState* filter,
                                    bool& viewed, bool& reported) {
    JOV_CHECK_L_PTR(measurement, jov::kMissingArgument);
    if (measurement->severity() > filter->severityThreshold) return false;

    const int layerId = measurement->layerId();
    if (!filter->layerIds.isEmpty()) {
        if (layerId >= 0 && !filter->layerIds.contains(layerId)) return false;
    } else if (filter->layerFilterOn) {
        return false;
    }

    meas_index_struc* measInfo = measurement->measInfo();
    JOV_CHECK_L_PTR(measInfo, jov::kMissingArgument);

    QPoint location;
    bool toBeFixed = false, ignored = false, solved = false, previouslyFound = false, showChecklist = false;
    QString firstName;
    QString secondName;
    int processDirection = 0;
    window->measurementFilterInfo(measInfo, location, &viewed, &toBeFixed, &ignored, &reported, &solved,
                                  &previouslyFound, &showChecklist, filter->entityType, &firstName, &secondName,
                                  &processDirection);
    if (!showChecklist) return false;
    if (filter->processDirections != 0 && processDirection != 0 && (filter->processDirections & processDirection) == 0)
        return false;

    switch (filter->revisionCompareMode) {
        case Current:
            if (solved) return false;
            break;
        case New:
            if (solved || previouslyFound) return false;
            break;
        case Unsolved:
            if (solved || !previouslyFound) return false;
            break;
        case Solved:
            if (!solved) return false;
            break;
        default:
            break;
    }

    if (!filter->area.isNull() && !filter->area.contains(location)) return false;

    const bool flags[4] = {viewed, ignored, toBeFixed, reported};
    for (int i = 0; i < 4; ++i) {
        switch (filter->flagFilters[i]) {
            case FlagNoTest:
                break;
            case FlagOff:
                if (flags[i]) return false;
                break;
            case FlagOn:
                if (!flags[i]) return false;
                break;
            default:
                return false;
        }
    }

    if (filter->matchesEverything) return true;
    return filter->entityPattern.exactMatch(firstName) || filter->entityPattern.exactMatch(secondName);
}

void ResViewItem::rollUpWeight(const CategoryWeightFn& weightOf, DiMan* diMan) {
    if (innerNameId() < 0) {
        setWeight(0);
        int largest = 0;
        for (ResViewItem* child : mChildren) {
            JOV_CHECK_L_PTR(child, jov::kMissingArgument);
            child->rollUpWeight(weightOf, diMan);
            if (child->weight() > largest) largest = child->weight();
        }
        setWeight(largest);
        return;
    }
    const QStringList lines = innerName(diMan).toString().split(QLatin1Char('\n'));
    if (lines.size() >= 2) setWeight(weightOf(lines.at(0), lines.at(1)));
}

// ---- categories

int ResViewCategoryItem::addMeasurementRow(MeasData* measurement, ResViewItem* leaf) {
    JOV_CHECK_L_PTR(measurement, jov::kMissingArgument);
    JOV_CHECK_L_PTR(leaf, jov::kMissingArgument);
    const int position = mMeasurements.size();
    mMeasurements.append(Entry{reinterpret_cast<quintptr>(measurement) | kShownBit, leaf});
    leaf->mLeafRows.append(position);
    return position;
}
