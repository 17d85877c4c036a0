// The nodes of a result tree: payload, children, the flag and counts of the last filter pass.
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

// The weight of a category of an assessment area: (action, category) -> weight.
using CategoryWeightFn = std::function<int(const QString& action, const QString& category)>;

class ResViewItem {
    JOV_POOLED(ResViewItem)

public:
    ResViewItem(ResViewItemData* itemData, ResViewItem* parent);
    // Deletes the sub-tree and the named payload; measurement payloads belong to the page.
    virtual ~ResViewItem();
    ResViewItem(const ResViewItem&) = delete;
    ResViewItem& operator=(const ResViewItem&) = delete;

    // The rows the model shows below the node.
    virtual ResViewItem* child(int row) const;
    virtual int childCount() const;
    virtual bool isCategoryNode() const { return false; }

    // Appends a child recorded under key (824002 for a negative key).
    void addChild(int itemDataId, ResViewItem* child);
    ResViewItem* childById(int key) const;
    ResViewItem* childAt(int position) const { return mChildren.at(position); }
    int allChildCount() const { return mChildren.size(); }
    int row() const { return mParent ? mRow : 0; }
    ResViewItem* parent() const { return mParent; }
    ResViewItemData* itemData() const { return mItemData; }
    // Whether the node lists measurements directly or opens onto shown classification.
    bool hasExpandableChildren() const;

    bool isVisible() const { return mVisible; }
    // Visible measurements below the node, as the last filter pass (or loading) left them.
    int visibleMeasurementCount() const { return mVisibleCount; }
    // The nearest category node above this one, or none.
    ResViewItem* categoryAncestor() const;
    // Whether the node has a measurement payload.
    bool isMeasurement() const { return mItemData && mItemData->type() == Measurement; }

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
    void applyFilter(IResultWindow* window, ResultFilterState* filter);
    static bool measurementPasses(IResultWindow* window, ResViewItemData* measurement, ResultFilterState* filter,
                                  bool& viewed, bool& reported);
    // Gives every node the largest category weight below it; categories take theirs from weightOf.
    void rollUpWeight(const CategoryWeightFn& weightOf, DiMan* diMan);

protected:
    friend class ResViewCategoryItem;
    friend class DataModel;

    // A new visible measurement below: the counts of the ancestors that show it grow.
    void countNewMeasurement();

    ResViewItemData* mItemData;
    ResViewItem* mParent;
    NodeList<ResViewItem> mChildren;
    // Key -> position, only for a node of many children whose keys are not their positions; the
    // few children of most nodes are found by their own keys.
    QHash<int, int> mChildIndex;
    int mRow = 0;
    union {
        int mFlatRow;  // a measurement node: its position in the category's flat list
        int mKey;  // any other node: the key its parent finds it by
    };
    int mVisibleCount = 0;
    bool mVisible = true;
    bool mKeyedChildren = false;  // some child's key is not its position
};

class ResViewCategoryItem : public ResViewItem {
public:
    using ResViewItem::ResViewItem;

    ResViewItem* child(int row) const override;
    int childCount() const override;
    bool isCategoryNode() const override { return true; }
    void addMeasurementChild(ResViewItem* measurement);
    int measurementCount() const { return mMeasurements.size(); }
    ResViewItem* measurementAt(int position) const { return mMeasurements.at(position); }

private:
    NodeList<ResViewItem> mMeasurements;  // not owned
};

Q_DECLARE_METATYPE(ResViewItem*)
