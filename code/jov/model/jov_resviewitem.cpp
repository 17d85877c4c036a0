/*
 * Builds, filters, weighs and tears down the result tree. A category holds its measurements in one
 * list, and the leaves below it hold positions into that list, so work on a leaf's rows needs the
 * category as well. A filter pass goes down to the leaves, tests the measurements there, and
 * brings visibility and counts up on the way back. addChild and addMeasurementRow keep a node
 * either a parent or a leaf. The flags mLeaf and mCategoryNode decide which union member,
 * destructor and cast are valid.
 */
#include "model/jov_resviewitem.h"

#include "RepModel.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "model/jov_iresultwindow.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <memory>

ResViewItem::ResViewItem(ResViewItemData* itemData, ResViewItem* parent)
    : mItemData(itemData), mParent(parent), mRow(0), mVisible(true), mCategoryNode(false), mLeaf(false) {
    // Union members are not constructed by themselves, so the list is built in place. A node
    // starts as an empty parent; addMeasurementRow may turn it into a leaf later.
    new (&mChildren) ChildList<ResViewItem>();
}

ResViewItem::~ResViewItem() {
    if (mLeaf) {
        mLeafRows.~RowList();
    } else {
        // The children go while their list is still alive, and through destroy(), because the
        // destructor is not virtual and a category has members of its own to release.
        for (ResViewItem* child : children()) destroy(child);
        mChildren.~ChildList<ResViewItem>();
    }
    // The payload is asked for its kind here, so a measurement payload must outlive a node that
    // points to it.
    if (mItemData && mItemData->type() != Measurement) delete mItemData;
}

void ResViewItem::destroy(ResViewItem* node) {
    if (node && node->mCategoryNode)
        delete static_cast<ResViewCategoryItem*>(node);
    else
        delete node;
}

void ResViewItem::addChild(int itemDataId, ResViewItem* child) {
    // The child is this node's from the call on: a refused one is destroyed, not left to the caller.
    std::unique_ptr<ResViewItem, void (*)(ResViewItem*)> owned(child, &ResViewItem::destroy);
    JOV_CHECK_THROW(itemDataId >= 0, jov::kUnknownException);
    JOV_CHECK_THROW(!mLeaf, jov::kUnknownException);
    JOV_CHECK_THROW(mChildren.size() < kMaxChildren, jov::kUnknownException);
    // The row is the index the child is about to get. The size limit above keeps the largest row
    // at 2^29 - 1, which just fits the 29 bits of mRow.
    child->mRow = unsigned(mChildren.size());
    mChildren.append(child, itemDataId);
    // Ownership passes to the list only after the append, so an exception before this point still
    // destroys the child.
    static_cast<void>(owned.release());
}

ResViewItem* ResViewItem::childById(int key) const { return mLeaf ? nullptr : mChildren.find(key); }

bool ResViewItem::hasExpandableChildren() const {
    JOV_CHECK_L_PTR(mItemData, jov::kMissingArgument);
    if (measurementRowCount() > 0) return false;
    return mItemData->isClassificationShown();
}

ResViewCategoryItem* ResViewItem::categoryAncestor() const {
    // The walk starts at the parent, so a category gets the category above it, not itself;
    // ownCategory() covers that case.
    for (ResViewItem* node = mParent; node; node = node->mParent)
        if (ResViewCategoryItem* category = node->asCategory()) return category;
    return nullptr;
}

ResViewCategoryItem* ResViewItem::ownCategory() const {
    return mCategoryNode ? const_cast<ResViewItem*>(this)->asCategory() : categoryAncestor();
}

void ResViewItem::countNewMeasurement() {
    // A hidden node still counts the measurement for itself, but the walk stops there, since
    // applyFilter adds only visible children to a parent. With a visible leaf below a hidden
    // category, leaf and category grow by one and the root stays as it was.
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
    // A payload that returns true has answered for the whole sub-tree, so nothing below is
    // visited. A node without a payload ends the descent too.
    if (!mItemData || mItemData->collectWorstSeverityByLayer(table, diMan)) return;
    for (ResViewItem* child : children()) child->collectWorstSeverityByLayer(table, diMan);
    const int rows = measurementRowCount();
    if (rows == 0) return;
    const ResViewCategoryItem* category = ownCategory();
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    // The rows are read whether or not the last filter pass shows them.
    for (int row = 0; row < rows; ++row)
        category->measurementAt(mLeafRows.at(row))->collectWorstSeverityByLayer(table, diMan);
}

void ResViewItem::applyFilter(IResultWindow* window, ResultFilterState* filter, ResViewCategoryItem* category) {
    // Leaves store positions only, so the category is handed down the recursion; a nested category
    // replaces the one from above.
    if (mCategoryNode) category = asCategory();
    const int rows = measurementRowCount();
    // A node with neither children nor rows keeps its earlier visibility and counts.
    if (childCount() == 0 && rows == 0) return;
    mVisible = false;
    mVisibleCount = 0;
    if (mItemData) {
        mItemData->resetViewedCount();
        mItemData->resetReportedCount();
    }
    const Children nodes = children();
    for (ResViewItem* const* at = nodes.begin(); at != nodes.end(); ++at) {
        // The results lie all over memory in the order the tree lists them: the first results of
        // the next category come while this one is filtered, and a category's results a few
        // positions ahead while one is tested.
        if (at + 1 != nodes.end() && at[1]->mCategoryNode) at[1]->asCategory()->fetchMeasurements(0, kFetchAhead);
        ResViewItem* child = *at;
        child->applyFilter(window, filter, category);
        if (!child->mVisible) continue;
        // Viewed and reported counts live in the payload, so a node without one drops them and
        // reports 0 to its parent. The visible count lives in the node and always gets through.
        addViewedCount(child->viewedCount());
        addReportedCount(child->reportedCount());
        mVisibleCount += child->mVisibleCount;
        mVisible = true;
    }
    if (rows == 0) return;
    JOV_CHECK_L_PTR(category, jov::kMissingArgument);
    int viewedCount = 0;
    int reportedCount = 0;
    for (int row = 0; row < rows; ++row) {
        const int position = mLeafRows.at(row);
        // Positions within a leaf only grow, so looking ahead from the current one pays off. Past
        // the end of the list this does nothing.
        category->fetchMeasurements(position + kFetchAhead, 1);
        bool viewed = false;
        bool reported = false;
        bool shown = false;
        MeasData* measurement = category->measurementAt(position);
        if (!measurement->passOutcome(filter->passNumber, shown, viewed, reported)) {
            shown = measurementPasses(window, measurement, filter, viewed, reported);
            // The outcome is kept in the measurement, so another leaf listing it in the same pass
            // skips the test. Pass 5 with shown and reported set is stored as 5 * 8 + 1 + 4 = 45,
            // and 45 >> 3 gives the pass number back.
            measurement->keepPassOutcome(filter->passNumber, shown, viewed, reported);
        }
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
    // Tests that need only the payload come before the window is queried. With a threshold of 2,
    // severity 2 stays and 3 is dropped. These early exits leave viewed and reported as the caller
    // set them.
    if (measurement->severity() > filter->severityThreshold) return false;

    const int layerId = measurement->layerId();
    // A measurement with a negative layer id passes any non-empty layer list. An empty list means
    // no layer test, unless the layer filter is on: then nothing passes.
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
    // A pattern that matches everything needs no entity names.
    const bool names = !filter->matchesEverything;
    window->measurementFilterInfo(measInfo, location, &viewed, &toBeFixed, &ignored, &reported, &solved,
                                  &previouslyFound, &showChecklist, filter->entityType, names ? &firstName : nullptr,
                                  names ? &secondName : nullptr, &processDirection);
    if (!showChecklist) return false;
    // The directions are bit masks, and 0 on either side switches the test off. A filter of 2
    // rejects direction 1 (2 & 1 = 0) but accepts 3 (2 & 3 = 2).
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

    // The order must match flagFilters. It differs from the argument order of
    // measurementFilterInfo, where toBeFixed comes before ignored.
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

    // This must come before the pattern test, because the names were not requested in this case
    // and are still empty.
    if (filter->matchesEverything) return true;
    return filter->entityPattern.exactMatch(firstName) || filter->entityPattern.exactMatch(secondName);
}

void ResViewItem::rollUpWeight(const CategoryWeightFn& weightOf, DiMan* diMan) {
    // A node without an inner name takes the maximum of its children: weights 3, 0 and 7 give 7.
    // The maximum starts at 0, so the -1 of a child without a payload has no effect.
    if (innerNameId() < 0) {
        setWeight(0);
        int largest = 0;
        for (ResViewItem* child : children()) {
            JOV_CHECK_L_PTR(child, jov::kMissingArgument);
            child->rollUpWeight(weightOf, diMan);
            if (child->weight() > largest) largest = child->weight();
        }
        setWeight(largest);
        return;
    }
    const QStringList lines = innerName(diMan).toString().split(QLatin1Char('\n'));
    // The first line of the inner name is the action, the second the category. With fewer than two
    // lines the weight stays unchanged. The recursion ends at such a node.
    if (lines.size() >= 2) setWeight(weightOf(lines.at(0), lines.at(1)));
}

void ResViewItem::squeeze() {
    // Returning here keeps mChildren untouched while the row list is the live union member. No
    // category is missed, as addMeasurementRow never makes one a leaf.
    if (mLeaf) {
        mLeafRows.squeeze();
        return;
    }
    mChildren.squeeze();
    if (ResViewCategoryItem* category = asCategory()) category->squeezeMeasurements();
    for (ResViewItem* child : children()) child->squeeze();
}

// ---- categories

ResViewCategoryItem::ResViewCategoryItem(ResViewItemData* itemData, ResViewItem* parent)
    : ResViewItem(itemData, parent) {
    // asCategory() and destroy() cast by this flag, so it must be set for this class and no other.
    mCategoryNode = true;
}

void ResViewCategoryItem::fetchMeasurements(int position, int count) const {
    // The range is cut at the end of the list: with 10 measurements, position 6 and count 8 fetch
    // 6 to 9.
    for (const int end = std::min(position + count, measurementCount()); position < end; ++position)
        measurementAt(position)->fetch();
}

int ResViewCategoryItem::addMeasurementRow(MeasData* measurement, ResViewItem* leaf) {
    JOV_CHECK_L_PTR(measurement, jov::kMissingArgument);
    JOV_CHECK_L_PTR(leaf, jov::kMissingArgument);
    // Only a node below the category without children of its own lists measurements.
    JOV_CHECK_THROW(!leaf->mCategoryNode && (leaf->mLeaf || leaf->mChildren.isEmpty()), jov::kUnknownException);
    if (!leaf->mLeaf) {
        // The empty children list becomes the empty row list (both are one cleared word).
        leaf->mChildren.~ChildList<ResViewItem>();
        new (&leaf->mLeafRows) RowList();
        leaf->mLeaf = true;
    }
    const int position = mMeasurements.size();
    // Adding the bit marks the new entry as shown. The visible counts are not touched here;
    // countNewMeasurement() does that. A measurement listed below several leaves gets an entry and
    // a position for each.
    mMeasurements.append(Entry{reinterpret_cast<char*>(measurement) + kShownBit, leaf});
    leaf->mLeafRows.append(position);
    return position;
}
