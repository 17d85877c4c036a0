// The sort/filter proxy a result page's tree shows over its current result tree model.
#pragma once

#include "kos_meas.h"
#include "model/jov_datamodel.h"

#include <QIcon>
#include <QList>
#include <QSortFilterProxyModel>

#include <vector>

class ResViewSortFilterProxyModel : public QSortFilterProxyModel {
public:
    explicit ResViewSortFilterProxyModel(QObject* parent = nullptr);

    // Replaces the source model (a model reset); 824001 for a missing model.
    void setDataModel(DataModel* model);
    DataModel* dataModel() const { return mDataModel; }

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVariant sourceDisplayText(const QModelIndex& index) const;
    // Runs a stale filter pass and filters and sorts again.
    void refilter();

    // The rows the model holds below the mapped index, shown or not.
    int modelRowCount(const QModelIndex& index) const;
    // Forwards to the model's operation for the mapped index.
    bool canShowResults(const QModelIndex& index) const;
    bool isWithinCategory(const QModelIndex& index) const;
    void setViewed(const QModelIndex& index, int level, int itemKey, bool viewed);
    bool canToggleClassification(const QModelIndex& index) const;
    void toggleClassificationShown(const QModelIndex& index);
    int serialNumber(const QModelIndex& index) const;
    meas_index_struc* measInfo(const QModelIndex& index) const;
    bool valueInRange(const QModelIndex& index, double min, double max) const;
    int severity(const QModelIndex& index) const;
    void collectWorstSeverityByLayer(const QModelIndex& index, QHash<int, int>& table) const;
    int viewedCount(const QModelIndex& index) const;
    int reportedCount(const QModelIndex& index) const;
    void setReported(const QModelIndex& index, bool reported);
    bool isReportable(const QModelIndex& index) const;

    // Forwards to the model's filter record.
    void setOrderType(OrderType orderType);
    void setSeverity(int severity);
    void setProcessDirections(ProcessDirections directions);
    void setRevisionCompareMode(int mode);
    void setLayerFilter(const QList<int>& layerIds);
    void setAreaFilter(int x1, int y1, int x2, int y2);
    void setFlagFilters(int viewed, int toBeFixed, int reported, int ignored);
    // False when the model had that entity filter already (and its record is current).
    bool setEntityFilter(ItemDataType type, const QString& pattern);
    void invalidateFilterState();
    // Into the model of a view about to be shown (so that showing it runs the one filter pass), or
    // into the current model.
    void copyFilterStateFrom(const ResultFilterState& state, OrderType orderType, DataModel* view = nullptr);

    // Whether the rows are sorted by column 0 in that order with the model's current keys. Every
    // row list the proxy builds is sorted as it is built: after a re-filter only another order,
    // new keys (an order type, new weights) or new rows need a sort.
    bool isSortedBy(Qt::SortOrder order) const;
    void sortKeysChanged() { mSortKeysChanged = true; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Counts the changes of the proxy's rows (a re-filter, a sort, a new model, rows added or
    // removed): while it stands, every node shows the same results in the same order.
    quint64 rowsGeneration() const { return mGeneration; }

    // Walks over the visible rows below an index, in displayed order.
    int visibleMeasurementCount(const QModelIndex& index) const;
    void collectMeasInfos(const QModelIndex& index, QList<meas_index_struc*>& measInfos) const;
    void collectMeasInfosInRange(const QModelIndex& index, double min, double max, int severity,
                                 QList<meas_index_struc*>& measInfos) const;
    QModelIndex findMeasurement(const QModelIndex& parentIndex, const meas_index_struc* measIndex) const;
    // The model's row that findMeasurement() answers: a measurement that the proxy lists once
    // below the parent is found without the row lists below it.
    QModelIndex findMeasurementRow(const QModelIndex& parentIndex, const meas_index_struc* measIndex) const;
    // The first shown row of a measurement anywhere in the tree, in displayed order; invalid when
    // the tree does not show it.
    QModelIndex firstShownMeasurement(const meas_index_struc& measIndex) const;
    void measurementKeyAt(const QModelIndex& index, int n, meas_index_struc* measInfo) const;
    void setReportedIfMatches(const QModelIndex& index, const meas_index_struc* measIndex, bool reported);
    void setReportedForKeys(const QModelIndex& parentIndex, const QList<meas_index_struc*>& measIndexes, bool reported);

protected:
    // Compares the rows' sort keys as texts, as the base class compares them, without variants.
    bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const override;
    // The rows the model's filter pass shows.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    DataModel* model() const;
    int compareKeys(const QString& left, const QString& right) const;
    // The proxy's comparison of two rows' keys, in ascending order.
    bool keyLess(const DataModel::SortName& left, const DataModel::SortName& right) const;
    // The key of a row of the model below parent, made once for a sort of parent's rows.
    const DataModel::SortName& sortNameBelow(const QModelIndex& parent, const QModelIndex& source) const;
    // The rows of a model node that the filter shows, in the order the proxy lists them, without
    // the proxy's own row list.
    std::vector<int> shownSourceRows(const QModelIndex& source) const;
    // collect() over the model's rows below a model node, in displayed order.
    void collectFromModel(const QModelIndex& source, const double* range, int severity,
                          QList<meas_index_struc*>& measInfos) const;
    void loadIcons() const;
    bool sourceHasChildren(const QModelIndex& index) const;
    bool hasLeafChildren(const QModelIndex& index) const;
    // The n-th visible measurement row below index (n below its visible count).
    QModelIndex nthMeasurement(const QModelIndex& index, int n) const;
    void collect(const QModelIndex& index, const double* range, int severity,
                 QList<meas_index_struc*>& measInfos) const;
    // The model's row of the first listing of a measurement (below parentIndex, when valid).
    QModelIndex firstShown(const meas_index_struc& measIndex, const QModelIndex& parentIndex) const;
    // Whether the proxy lists a row of the model: the filter pass shows it and every row above.
    bool isListed(const QModelIndex& source) const;
    // Whether a row of the model lies below the row of parentIndex.
    bool isBelow(const QModelIndex& source, const QModelIndex& parentIndex) const;

    DataModel* mDataModel = nullptr;
    mutable QIcon mCheckAllIcon;
    mutable QIcon mCheckIcon;
    mutable bool mIconsLoaded = false;

    // Where the last descent through a parent went: stepping through results in order then
    // resumes the scan instead of adding up the children from the first again.
    struct StepCursor {
        QModelIndex parent;
        int row = 0;
        int before = 0;
        quint64 generation = 0;
    };
    static constexpr int kCursors = 16;
    mutable StepCursor mCursors[kCursors];
    mutable int mNextCursor = 0;
    quint64 mGeneration = 1;
    bool mSortKeysChanged = false;
    // The keys of the rows below the parent sorted last, each made once (a sort asks for a key
    // about twice the logarithm of the row count times). They hold while the parent's row count
    // and the proxy's rows stand: every sort and re-filter ends with a change of the rows, and so
    // does a new model.
    struct SortNames {
        QModelIndex parent;
        int rows = -1;
        quint64 generation = 0;
        std::vector<DataModel::SortName> names;
        std::vector<bool> made;
    };
    mutable SortNames mSortNames;
};
