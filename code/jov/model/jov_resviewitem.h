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

// The weight of a category of an assessment area: (action, category) -> weight.
using CategoryWeightFn = std::function<int(const QString& action, const QString& category)>;

class ResViewItem {
    JOV_POOLED(ResViewItem)

public:
    enum Kind { PlainNode, CategoryNode };
    ResViewItem(ResViewItemData* itemData, ResViewItem* parent, Kind kind = PlainNode);
    // Deletes the sub-tree and the named payload; measurement payloads belong to the page.
    ~ResViewItem();
    ResViewItem(const ResViewItem&) = delete;
    ResViewItem& operator=(const ResViewItem&) = delete;

    // The named child nodes; a leaf has none.
    ResViewItem* child(int row) const { return mChildren.at(row); }
    int childCount() const { return mChildren.size(); }
    bool isCategoryNode() const { return mCategoryNode; }

    // Appends a child recorded under key (824002 for a negative key).
    void addChild(int itemDataId, ResViewItem* child);
    ResViewItem* childById(int key) const;
    ResViewItem* childAt(int position) const { return mChildren.at(position); }
    int allChildCount() const { return mChildren.size(); }
    int row() const { return mParent ? mRow : 0; }
    ResViewItem* parent() const { return mParent; }
    ResViewItemData* itemData() const { return mItemData; }
    // Whether the node opens onto shown classification (a leaf of measurements does not).
    bool hasExpandableChildren() const;
    // The measurements listed directly below the node, as positions in its category's list.
    int measurementRowCount() const { return mCategoryNode ? 0 : mLeafRows.size(); }
    int categoryPositionAt(int row) const { return mLeafRows.at(row); }

    bool isVisible() const { return mVisible; }
    // Visible measurements below the node, as the last filter pass (or loading) left them.
    int visibleMeasurementCount() const { return mVisibleCount; }
    // The nearest category node above this one, or none.
    ResViewItem* categoryAncestor() const;
    // The category node this one is or lies below, or none.
    ResViewItem* ownCategory() const;

    // A category node's measurements, in the order they came.
    // Whether the category lists its measurements directly instead of its classification.
    bool isFlat() const { return mCategoryNode && mItemData && !mItemData->isClassificationShown(); }
    // Lists a measurement below leaf (a node below this category); answers its position here.
    int addMeasurementRow(MeasData* measurement, ResViewItem* leaf);
    int measurementCount() const { return mCategoryNode ? mEntries.size() : 0; }
    MeasData* measurementAt(int position) const {
        return reinterpret_cast<MeasData*>(mEntries.at(position).measurement & ~kShownBit);
    }
    // The node that lists the measurement at position.
    ResViewItem* leafAt(int position) const { return mEntries.at(position).leaf; }
    bool isMeasurementShown(int position) const { return (mEntries.at(position).measurement & kShownBit) != 0; }
    void setMeasurementShown(int position, bool shown) {
        Entry entry = mEntries.at(position);
        entry.measurement = shown ? entry.measurement | kShownBit : entry.measurement & ~kShownBit;
        mEntries.set(position, entry);
    }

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
    void applyFilter(IResultWindow* window, ResultFilterState* filter, ResViewItem* category = nullptr);
    static bool measurementPasses(IResultWindow* window, ResViewItemData* measurement, ResultFilterState* filter,
                                  bool& viewed, bool& reported);
    // Gives back the spare room of the sub-tree's lists (once it is loaded).
    void squeeze();
    // Gives every node the largest category weight below it; categories take theirs from weightOf.
    void rollUpWeight(const CategoryWeightFn& weightOf, DiMan* diMan);

private:
    friend class DataModel;

    // A new visible measurement listed here: the counts of the node and its ancestors that show
    // it grow.
    void countNewMeasurement();

    // A category's measurement: a payload pointer (not owned) with the filter flag in its lowest
    // bit (payloads are aligned), and the node that lists it.
    struct Entry {
        quintptr measurement;
        ResViewItem* leaf;
    };
    static constexpr quintptr kShownBit = 1;
    ResViewItemData* mItemData;
    ResViewItem* mParent;
    ChildList<ResViewItem> mChildren;
    // A category lists its measurements, a leaf their positions there (never both: every path has
    // nodes below its category).
    union {
        CompactList<Entry> mEntries;
        RowList mLeafRows;
    };
    int mRow = 0;
    int mVisibleCount = 0;
    bool mVisible = true;
    bool mCategoryNode = false;
};

Q_DECLARE_METATYPE(ResViewItem*)
