// The nodes of a result tree: payload, children, the flag and counts of the last filter pass.
// Measurements are rows, not nodes: a category keeps the measurements below it in the order they
// came, with the flag of the last filter pass, and the node that lists them (their leaf) keeps
// their positions in that list.
#pragma once

#include "model/jov_nodelist.h"
#include "model/jov_nodepool.h"
#include "model/jov_resultfilterstate.h"
#include "model/jov_resviewitemdata.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QVariant>

#include <functional>

class DiMan;
class IResultWindow;
class MeasData;
class ResViewCategoryItem;

// The weight of a category of an assessment area: (action, category) -> weight.
using CategoryWeightFn = std::function<int(const QString& action, const QString& category)>;

// Nodes have no virtual table (a tree holds millions): a category node is released through
// destroy(), which knows its kind; so is every node a tree owns.
class ResViewItem {
    JOV_POOLED(ResViewItem)

public:
    ResViewItem(ResViewItemData* itemData, ResViewItem* parent);
    // Deletes the sub-tree and the named payload; measurement payloads belong to the page.
    ~ResViewItem();
    ResViewItem(const ResViewItem&) = delete;
    ResViewItem& operator=(const ResViewItem&) = delete;
    // Deletes a node of either kind.
    static void destroy(ResViewItem* node);

    // The named child nodes; a leaf has none.
    ResViewItem* child(int row) const { return mLeaf ? nullptr : mChildren.at(row); }
    int childCount() const { return mLeaf ? 0 : mChildren.size(); }
    bool isCategoryNode() const { return mCategoryNode; }

    // Appends a child recorded under key (824002 for a negative key; 824002 too below a leaf). The
    // node owns the child from the call on: a refused child is destroyed.
    void addChild(int itemDataId, ResViewItem* child);
    ResViewItem* childById(int key) const;
    ResViewItem* childAt(int position) const { return child(position); }
    int allChildCount() const { return childCount(); }
    int row() const { return mParent ? int(mRow) : 0; }
    ResViewItem* parent() const { return mParent; }
    ResViewItemData* itemData() const { return mItemData; }
    // Whether the node opens onto shown classification (a leaf of measurements does not).
    bool hasExpandableChildren() const;
    // The measurements listed directly below the node, as positions in its category's list.
    int measurementRowCount() const { return mLeaf ? mLeafRows.size() : 0; }
    int categoryPositionAt(int row) const { return mLeafRows.at(row); }

    bool isVisible() const { return mVisible; }
    // Visible measurements below the node, as the last filter pass (or loading) left them.
    int visibleMeasurementCount() const { return mVisibleCount; }
    // The nearest category node above this one, or none.
    ResViewCategoryItem* categoryAncestor() const;
    // The category node this one is or lies below, or none.
    ResViewCategoryItem* ownCategory() const;
    // Whether the node is a category that lists its measurements directly.
    bool isFlatCategory() const { return mCategoryNode && mItemData && !mItemData->isClassificationShown(); }
    // This node as a category node, or none.
    ResViewCategoryItem* asCategory();
    const ResViewCategoryItem* asCategory() const;

    QVariant name(DiMan* diMan) const;
    QVariant repItemData(DiMan* diMan) const;
    QVariant type() const;
    QVariant toolTip(DiMan* diMan) const;
    QVariant innerName(DiMan* diMan) const;
    int innerNameId() const { return mItemData ? mItemData->innerNameId() : -1; }
    bool canShowResults() const { return mItemData && mItemData->canShowResults(); }
    bool isCategoryLevel() const { return mItemData && mItemData->isCategoryLevel(); }
    bool canToggleClassification() const { return mItemData && mItemData->canToggleClassification(); }
    bool isReportable() const { return mItemData && mItemData->isReportable(); }
    void toggleClassificationShown() {
        if (mItemData) mItemData->toggleClassificationShown();
    }
    int serialNumber() const { return mItemData ? mItemData->serialNumber() : 0; }
    meas_index_struc* measInfo() const { return mItemData ? mItemData->measInfo() : nullptr; }
    int severity() const { return mItemData ? mItemData->severity() : -1; }
    int weight() const { return mItemData ? mItemData->weight() : -1; }
    void setWeight(int weight) {
        if (mItemData) mItemData->setWeight(weight);
    }
    int itemId() const { return mItemData ? mItemData->itemId() : -1; }
    int viewedCount() const { return mItemData ? mItemData->viewedCount() : 0; }
    int reportedCount() const { return mItemData ? mItemData->reportedCount() : 0; }
    void addViewedCount(int delta) {
        if (mItemData) mItemData->addViewedCount(delta);
    }
    void addReportedCount(int delta) {
        if (mItemData) mItemData->addReportedCount(delta);
    }

    void collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const;
    // One filter pass over the sub-tree: visibility and the viewed, reported and visible counts.
    void applyFilter(IResultWindow* window, ResultFilterState* filter, ResViewCategoryItem* category = nullptr);
    static bool measurementPasses(IResultWindow* window, ResViewItemData* measurement, ResultFilterState* filter,
                                  bool& viewed, bool& reported);
    // Gives back the spare room of the sub-tree's lists (once it is loaded).
    void squeeze();
    // Gives every node the largest category weight below it; categories take theirs from weightOf.
    void rollUpWeight(const CategoryWeightFn& weightOf, DiMan* diMan);

protected:
    friend class DataModel;
    friend class ResViewCategoryItem;

    // A new visible measurement listed here: the counts of the node and its ancestors that show
    // it grow.
    void countNewMeasurement();
    // How far ahead a filter pass fetches the results it is about to test.
    static constexpr int kFetchAhead = 8;
    // The named children to iterate over (none for a leaf).
    struct Children {
        ResViewItem* const* first;
        ResViewItem* const* last;
        ResViewItem* const* begin() const { return first; }
        ResViewItem* const* end() const { return last; }
    };
    Children children() const {
        return mLeaf ? Children{nullptr, nullptr} : Children{mChildren.begin(), mChildren.end()};
    }

    ResViewItemData* mItemData;
    ResViewItem* mParent;
    // A node lists either named children or, as a leaf, the positions of its measurements in its
    // category's list: whichever comes first decides.
    union {
        ChildList<ResViewItem> mChildren;
        RowList mLeafRows;
    };
    // Row and flags share one word: a tree holds millions of nodes.
    static constexpr int kMaxChildren = 1 << 29;
    unsigned mRow : 29;
    bool mVisible : 1;
    bool mCategoryNode : 1;
    bool mLeaf : 1;
    int mVisibleCount = 0;
};
static_assert(sizeof(ResViewItem) == 32, "a tree holds millions of nodes");

class ResViewCategoryItem : public ResViewItem {
    JOV_POOLED(ResViewCategoryItem)

public:
    ResViewCategoryItem(ResViewItemData* itemData, ResViewItem* parent);

    // Whether the category lists its measurements directly instead of its classification.
    bool isFlat() const { return mItemData && !mItemData->isClassificationShown(); }
    // Lists a measurement below leaf (a node below this category); answers its position here.
    int addMeasurementRow(MeasData* measurement, ResViewItem* leaf);
    // The measurements below the category, in the order they came.
    int measurementCount() const { return mMeasurements.size(); }
    // Asks the processor for the results at count positions from position on (those there are).
    void fetchMeasurements(int position, int count) const;
    MeasData* measurementAt(int position) const {
        // The flag is taken off by pointer arithmetic: the address stays a pointer throughout.
        char* tagged = mMeasurements.at(position).measurement;
        return reinterpret_cast<MeasData*>(tagged - (reinterpret_cast<quintptr>(tagged) & kShownBit));
    }
    // The node that lists the measurement at position.
    ResViewItem* leafAt(int position) const { return mMeasurements.at(position).leaf; }
    bool isMeasurementShown(int position) const {
        return (reinterpret_cast<quintptr>(mMeasurements.at(position).measurement) & kShownBit) != 0;
    }
    void setMeasurementShown(int position, bool shown) {
        if (isMeasurementShown(position) == shown) return;
        Entry entry = mMeasurements.at(position);
        entry.measurement += shown ? 1 : -1;
        mMeasurements.set(position, entry);
    }
    void squeezeMeasurements() { mMeasurements.squeeze(); }

private:
    // A payload pointer (not owned) with the filter flag in its lowest bit (payloads are
    // aligned), and the node that lists it.
    struct Entry {
        char* measurement;
        ResViewItem* leaf;
    };
    static constexpr quintptr kShownBit = 1;
    CompactList<Entry> mMeasurements;
};

inline ResViewCategoryItem* ResViewItem::asCategory() {
    return mCategoryNode ? static_cast<ResViewCategoryItem*>(this) : nullptr;
}
inline const ResViewCategoryItem* ResViewItem::asCategory() const {
    return mCategoryNode ? static_cast<const ResViewCategoryItem*>(this) : nullptr;
}

Q_DECLARE_METATYPE(ResViewItem*)
