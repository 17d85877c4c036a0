// The item model of one result tree: one view of one assessment area.
#pragma once

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "kos_meas.h"
#include "model/jov_featuretexts.h"
#include "model/jov_resultfilterstate.h"
#include "model/jov_resviewitem.h"
#include "model/jov_types.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class DiMan;
class IResultWindow;
class MeasData;

// Item roles beyond the display role.
enum ResultItemRole {
    ItemRole = Qt::UserRole + 1,  // 257 the node (ResViewItem*; none for a measurement row)
    VisibleRole = Qt::UserRole + 2,  // 258 "Y" or "N"
    SortKeyRole = Qt::UserRole + 3,  // 259
    ToolTipRole = Qt::UserRole + 4,  // 260
    CategoryInnerNameRole = Qt::UserRole + 5,  // 261
    PathTextRole = Qt::UserRole + 6,  // 262
    RepItemDataRole = Qt::UserRole + 7,  // 263 a new RepItemData*, owned by the caller
    ItemTypeRole = Qt::UserRole + 8,  // 264 ItemDataType
};

// One level of an insertion path: a text registered under type and id, or a ready payload.
struct ItemPathEntry {
    ItemDataType type = Checklist;
    int id = -1;
    const QString* name = nullptr;  // held by the caller of insertPath for its duration
    ResViewItemData* payload = nullptr;
    int* registeredId = nullptr;  // where the id of this text is kept once registered (or none)
    bool showChildren = true;
};

class DataModel : public QAbstractItemModel {
    Q_OBJECT

public:
    DataModel(IResultWindow* resviewParent, DiMan* dataItemManager);
    ~DataModel() override;

    // Empties the tree (a model reset); the filter record, order and serial numbers stay.
    void clear();
    // Lists measurements under texts shared with other models of the same item-name manager (the
    // views of one page); refused (824001) for texts of another manager.
    void shareFeatureTexts(const std::shared_ptr<FeatureTexts>& texts);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Operations on one item; an invalid index answers the neutral value.
    bool canShowResults(const QModelIndex& index) const;
    bool isWithinCategory(const QModelIndex& index) const;
    bool canToggleClassification(const QModelIndex& index) const;
    void toggleClassificationShown(const QModelIndex& index);
    int serialNumber(const QModelIndex& index) const;
    meas_index_struc* measInfo(const QModelIndex& index) const;
    bool valueInRange(const QModelIndex& index, double min, double max) const;
    void collectWorstSeverityByLayer(const QModelIndex& index, QHash<int, int>& table) const;
    int viewedCount(const QModelIndex& index) const;
    int reportedCount(const QModelIndex& index) const;
    int severity(const QModelIndex& index) const;
    // A row's sort key in its parts, without a variant: the text the proxy sorts the row by (its
    // SortKeyRole) is made of both.
    struct SortName {
        QString name;
        int weight = -1;
    };
    SortName sortNameOf(const QModelIndex& index) const;
    QString sortKeyText(const SortName& key) const { return sortKey(key.name, key.weight); }
    // Compares two keys as QString::compare() compares their texts, mostly without making them.
    int compareSortNames(const SortName& left, const SortName& right) const;
    // Whether the filter pass shows the row (its VisibleRole), without a variant.
    bool isShown(const QModelIndex& index) const;
    bool isReportable(const QModelIndex& index) const;
    void setViewed(const QModelIndex& index, int level, int itemKey, bool viewed);
    void setReported(const QModelIndex& index, bool reported);

    // Filter record setters; all but setOrderType mark the record stale.
    void setOrderType(OrderType orderType) { mOrderType = orderType; }
    OrderType orderType() const { return mOrderType; }
    void setSeverity(int severity);
    void setProcessDirections(ProcessDirections directions);
    void setRevisionCompareMode(int mode);
    void setLayerFilter(const QList<int>& layerIds);
    void setAreaFilter(int x1, int y1, int x2, int y2);
    void setFlagFilters(int viewed, int toBeFixed, int reported, int ignored);
    void setEntityFilter(ItemDataType type, const QString& pattern);
    void invalidateFilterState() { mFilterState.valid = false; }
    void copyFilterState(const ResultFilterState& state, OrderType orderType);
    const ResultFilterState& filterState() const { return mFilterState; }
    // Runs a filter pass when the record is stale.
    void applyFilterIfDirty();

    // Inserts one measurement along the path of viewType and answers its payload (created when
    // measData is none). The feature records are the host's, either may be null.
    MeasData* addMeasurement(ViewType viewType, int checklistId, const QString& checklistName, bool reportable,
                             int actionIndex, const QString& actionName, int categoryIndex,
                             const QString& categoryInnerName, const QString& categoryName, int categoryWeight,
                             int layerId, const QString& layerName, int layerIndex, int measLayerIndex, int severity,
                             bool viewed, MeasData* measData, const sres_meas_feature_info_struc* featureInfo1,
                             const sres_meas_feature_info_struc* featureInfo2);
    // Where a view lists a measurement: its checklist, action, category and layer.
    struct RowPlace {
        int checklistId;
        const QString* checklistName;
        const QString* actionName;
        const QString* categoryName;
        const QString* categoryInnerName;
        int categoryWeight;
        bool reportable;
        int layerId;
        const QString* layerName;
    };
    // The texts a view lists a measurement below, worked out from its feature records: its
    // feature label (none in the Padstack view) and, in an entity view, the names of its entities
    // (one "None" when its records name none; the second is null when only one does), in the
    // Netlist Category view its net (null for none).
    using RowTexts = FeatureTexts::EntityTexts;
    RowTexts rowTexts(ViewType viewType, const sres_meas_feature_info_struc* featureInfo1,
                      const sres_meas_feature_info_struc* featureInfo2);
    // Lists measData (the caller's) in the view of type, as addMeasurement() does with the texts
    // of its feature records; a reported measurement counts as setReported() counts it, and
    // viewedCount is added to the viewed counts above each of its rows as setViewed() adds it.
    void addRow(ViewType viewType, const RowPlace& place, const RowTexts& texts, MeasData* measData,
                bool reported = false, int viewedCount = 0);
    // Lists measData in an entity view below one of its entities.
    void addEntityRow(ViewType viewType, FeatureTexts::Entry* entity, FeatureTexts::Entry* label, const RowPlace& place,
                      MeasData* measData, bool reported = false, int viewedCount = 0);
    // Registers the names of the entities an entity view lists its measurements below, in the
    // order listing them registers them (before they are listed, so that the names are offered).
    void registerEntityNames(ViewType viewType);
    // The kind of entity a view lists its measurements below (Measurement for a view of another
    // kind).
    static ItemDataType entityTypeOf(ViewType viewType);
    // Whether anything listens to the rows the model inserts (a view, a proxy, a tester).
    bool isObserved() { return hasRowListeners(); }
    // Recomputes the weights from the category weights of an area store
    // (store->categoryWeight(area, action, category)).
    template <class Store, class AreaType>
    void rollUpWeights(Store* store, AreaType area) {
        JOV_CHECK_L_PTR(store, jov::kMissingArgument);
        rollUpWeights([store, area](const QString& action, const QString& category) {
            return store->categoryWeight(area, action, category);
        });
    }
    void rollUpWeights(const CategoryWeightFn& weightOf);
    // Gives back the spare room of the tree's lists once a load is done; later loads still append.
    void squeeze();
    // Counts one loaded result in the category counters of the item-name manager.
    void addCategoryFlag(const QString& categoryInnerName, int level, int itemKey, bool viewed);

    // The node of an index (the root for an invalid one, none for a measurement row) and back.
    ResViewItem* itemFromIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(ResViewItem* item) const;
    static bool isMeasurementRow(const QModelIndex& index) { return (quintptr(index.internalPointer()) & 1) != 0; }
    // Every row of the tree that shows the measurement with this index, as the tree lists it now.
    QList<QModelIndex> measurementIndexes(const meas_index_struc& index) const;
    // Indexes the rows of the measurements listed so far (the first look-up does it otherwise);
    // rows listed later are indexed as they come.
    void indexMeasurements() const;
    // Appends the shown measurement rows that a node lists directly, in the model's order; with a
    // range, only those of that severity whose value lies in it. False, appending nothing, for a
    // node that lists named rows.
    bool collectShownMeasurements(const QModelIndex& node, const double* range, int severity,
                                  QList<meas_index_struc*>& measInfos) const;
    // Visible measurements below an index (none for a measurement row).
    int visibleMeasurementCount(const QModelIndex& index) const;
    bool hasExpandableChildren(const QModelIndex& index) const;
    // Every node's reported count back to zero.
    void clearReportedCounts();
    ResViewItem* rootItem() const { return mRoot; }
    DiMan* itemNameManager() const { return mDiMan; }

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // Whether the host gives the measurement a value in [min, max].
    bool valueInRange(meas_index_struc* measInfo, double min, double max) const;
    // Where a measurement is listed: its category, its position there and its row in its leaf.
    struct MeasurementPlace {
        ResViewCategoryItem* category;
        int position;
        int leafRow;
    };
    // The places of the measurements by their six-int index: open addressing, built on the first
    // look-up, then kept. The table is filled to three quarters at most: a tree's table is large,
    // and a look-up (one per step) may well probe a few more slots.
    class MeasurementIndex {
    public:
        void insert(const MeasurementPlace& place);
        // Many places at once, in the order given (as many insert() calls would).
        void insertAll(const std::vector<MeasurementPlace>& places);
        // Room for count places without growing.
        void reserve(size_t count);
        bool isBuilt() const { return !mSlots.empty(); }
        QList<MeasurementPlace> find(const meas_index_struc& key) const;
        void clear();
        size_t size() const { return mCount; }

    private:
        // Into the first free slot from the hash's (the table has room).
        void place(const MeasurementPlace& place, uint hash);
        static uint hashOf(const meas_index_struc& i);
        static const meas_index_struc& keyOf(const MeasurementPlace& place);
        std::vector<MeasurementPlace> mSlots;  // a free slot has no category
        size_t mCount = 0;
    };

    // A measurement row's category and position.
    struct MeasurementRow {
        ResViewCategoryItem* category;
        int position;
    };
    static ResViewItem* rowOwner(const QModelIndex& index) {
        // The tag is taken off by pointer arithmetic: the address stays a pointer throughout.
        char* tagged = static_cast<char*>(index.internalPointer());
        return reinterpret_cast<ResViewItem*>(tagged - (reinterpret_cast<quintptr>(tagged) & 1));
    }
    QModelIndex measurementRowIndex(ResViewItem* owner, int row) const {
        return createIndex(row, 0, reinterpret_cast<char*>(owner) + 1);
    }
    MeasurementRow measurementRow(const QModelIndex& index) const;
    QModelIndex indexOfPlace(const MeasurementPlace& place) const;
    // The payload of any row: the node's, or the measurement.
    ResViewItemData* payloadOf(const QModelIndex& index) const;
    // The node a row hangs from: a node's parent, a measurement's leaf.
    ResViewItem* upperNodeOf(const QModelIndex& index) const;
    QVariant measurementData(const QModelIndex& index, int role) const;
    // The rows the model lists below a node.
    static int rowsBelow(ResViewItem* item);

    // Row signals around the insertion of one row (none when nothing listens).
    class RowInsertion {
    public:
        RowInsertion(DataModel* model, ResViewItem* parent, ResViewCategoryItem* category, bool signalled);
        ~RowInsertion();

    private:
        DataModel* mModel;
        bool mActive = false;
    };
    bool rowsShown(ResViewItem* item) const;

    // Answers the leaf that lists the measurement at the path's end.
    ResViewItem* insertPath(int count, int categoryWeight, const QString& categoryInnerName, bool reportable);
    void insertMeasurement(MeasData* measurement, ResViewItem* leaf, ResViewCategoryItem* category, bool signalled);
    void raiseAncestorWeights(ResViewItem* newItem, int weight);
    void setEntry(int i, ItemDataType type, int id, const QString& name, bool showChildren);
    void setLabelEntry(int i, FeatureTexts::Entry* label);
    // addRow() and rowTexts(), built into the per-result path of addMeasurement() (this file only).
    inline void listRow(ViewType viewType, const RowPlace& place, const RowTexts& texts, MeasData* measData,
                        bool reported, int viewedCount);
    // The counts of a new row: reported, and viewed (a delta) in the leaf and above.
    void countNewRow(ResViewItem* leaf, bool reported, int viewedCount);
    inline RowTexts textsOf(ViewType viewType, const sres_meas_feature_info_struc* featureInfo1,
                            const sres_meas_feature_info_struc* featureInfo2);
    // The last entry of a path: the measurement; then the path is inserted.
    ResViewItem* finishPath(int i, MeasData* measData, int categoryWeight, const QString& categoryInnerName,
                            bool reportable);
    void addReportedCount(ResViewItem* upper, bool reported);
    const QString& actionText(const QString& actionName, const QString& innerName, bool innerNameFirst);
    int payloadInnerNameId(const QString& innerName);
    ResViewItem* checkedItem(const QModelIndex& index) const;
    QString sortKey(const QString& name, int weight) const;
    QString pathText(ResViewItem* item) const;
    QVariant categoryInnerName(ResViewItem* item) const;
    void emitCountsChanged(ResViewItem* upper);

    ResViewItem* mRoot;
    IResultWindow* mResview;
    DiMan* mDiMan;
    OrderType mOrderType = OrderByWeight;
    ResultFilterState mFilterState;
    int mNextSerialNumber = 0;
    // The node of each path level of the previous insertion, with the text it matched.
    std::vector<ResViewItem*> mInsertionChain;
    std::vector<QString> mChainTexts;
    // The texts each path level registered last, with the ids they got: a few per level, as the
    // results of one node of an entity view come from a few layers and categories in turn.
    struct LevelMemo {
        QString name, innerName;
        ItemDataType type = Checklist;
        int givenId = -1;
        int id = -1;
        int innerId = -1;
        quint64 generation = 0;
    };
    static constexpr size_t kMemosPerLevel = 4;
    struct LevelMemos {
        LevelMemo memos[kMemosPerLevel];
        size_t next = 0;  // the one a new registration replaces
    };
    // The memo of a level that registered these texts with no name changed since, or none.
    const LevelMemo* rememberedTexts(size_t level, const ItemPathEntry& entry, const QString* innerName);
    std::vector<LevelMemos> mLevelMemos;
    quint64 mChainGeneration = 0;
    QString mLastInnerName;
    int mLastInnerNameId = -1;
    ItemPathEntry mPathEntries[10];
    mutable MeasurementIndex mMeasurements;
    size_t mMeasurementCount = 0;
    QList<MeasData*> mOrphans;  // payloads created here whose caller never received them
    ResViewItem* mCollapsing = nullptr;
    bool hasRowListeners();
    bool mRowListeners = false;  // anything connected to the row insertion signals
    bool mRowListenersKnown = false;  // a category whose rows are being swapped
    // The feature labels and entity names of the trees (shared by the views of a page).
    std::shared_ptr<FeatureTexts> mFeatureTexts;
    QString mEmptyText;
    QString mActionName, mActionInnerName, mActionText;
    bool mActionInnerNameFirst = false;
    QString mPayloadInnerName;
    int mPayloadInnerNameId = -1;
};
