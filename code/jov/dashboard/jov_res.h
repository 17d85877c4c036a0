// The result tree of one assessment-area page: one result model per active view of the area,
// shown through one sort/filter proxy, with its expansion kept per view, the results of the
// selected node and the stepping through them.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "model/jov_datamodel.h"
#include "model/jov_featuretexts.h"
#include "model/jov_resultfilterstate.h"
#include "model/jov_resviewitemdata.h"
#include "model/jov_types.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "ui_jov_res.h"

class AssessmentAreaStore;
class DataModel;
class DiMan;
class Histogram;
class LayerStackup;
class MeasData;
class QAction;
class QShortcut;
class IReportServices;
class RepItem;
class RepItemData;
class ReportIssue;
class ResultFilter;
class ResViewSortFilterProxyModel;

class IPageServices;

class ResultViewer : public QFrame {
    Q_OBJECT
    // Read-only figures of the page for a host that reaches it through the object tree only (the
    // demo host's state line): the module exports no classes.
    Q_PROPERTY(int totalResults READ measurementCount)
    Q_PROPERTY(int shownResults READ shownResultCount)
    Q_PROPERTY(int reportedResults READ reportedResultCount)
    Q_PROPERTY(int viewedResults READ viewedResultCount)
    Q_PROPERTY(QString currentPath READ currentPathText)
    Q_PROPERTY(int currentResult READ currentResultNumber)
    Q_PROPERTY(int currentNodeResults READ currentNodeResultCount)

public:
    explicit ResultViewer(QWidget* parent = nullptr);
    ~ResultViewer() override;

    // At every dashboard init: remembers the page's neighbours and rebuilds the models from the
    // store's current views. A repeated init makes no second shortcut or connection.
    void init(int aaType, IPageServices* window, LayerStackup* layerStackup, ReportIssue* reportIssue,
              ResultFilter* resultFilter, Histogram* histogram, DiMan* names);
    // Empties the page for a new load; the models stay, their trees are emptied.
    void clear();
    // One measurement into every view model; all views share one MeasData.
    void loadData(int checklistId, const QString& checklistName, bool reportable, int actionIndex,
                  const QString& actionTitle, int categoryIndex, const QString& categoryInnerName,
                  const QString& categoryName, int categoryWeight, int layerId, const QString& layerName, int layerInd,
                  int measLayerInd, int severity, bool viewed, const sres_meas_feature_info_struc* featureInfo1,
                  const sres_meas_feature_info_struc* featureInfo2);
    // Shows the model of a view; nothing for the current view.
    void setView(ViewType view);
    ViewType currentView() const { return static_cast<ViewType>(mViewType); }
    // The view a page starts with: the first of its view types, 0 without any.
    ViewType initialView() const;
    QList<int> viewTypes() const { return mViewTypes; }
    void suspendView();
    void resumeView();
    void expandAll(bool expand);
    void updateCategoryWeights(AssessmentAreaStore* store, int aaType);
    // Ends a load: the names of the entities of views that list their results later are registered
    // (the filter bar offers them), and the listed trees give back their spare room.
    void finishLoad();
    void clearCategoryFlags();
    void recountCategoryFlags();
    void setResviewActions(const QList<QAction*>& actions);
    QAction* rotateComponentAction() const { return mUi.actionRotate_Component_90deg_clockwise; }

    // --- Refresh ---
    // Marks the current model's filter stale and refreshes.
    void refilter(bool clearDetails);
    // Re-filters the visible page keeping the expansion and current node, sorts it again and,
    // unless inside refilter(false), clears the details. A hidden page does nothing.
    void refresh();
    // The filter bar sends its current order again, which sorts the tree (weight descending,
    // alphabetical ascending); without a bar the current model's order sorts it.
    void reapplyOrder();
    // The filter bar refills its entity values and sends its current order.
    void refreshResultFilter();
    void setAreaFilter(int x1, int y1, int x2, int y2);
    // The histogram whose selected bar limits the node results; null disconnects. A failed
    // connection throws.
    void setHistogramSource(Histogram* histogram);

    // --- Selection and stepping ---
    void selectIndex(const QModelIndex& index);
    void collectNodeResults(const QModelIndex& index, bool nodeSelected, bool withinCategory, double low, double high,
                            int severity, bool clearShowAll);
    void gotoFirstResult();
    void gotoPreviousResult();
    void gotoNextResult();
    void gotoLastResult();
    void reshowCurrentResult();
    // The result loaded last is flagged as reported: every view counts it.
    void markLastLoadedReported();
    // The report was reset: no result counts as reported any more.
    void clearReportedCounts();
    // Makes a result current as a step to it would (a result picked on the board): its node
    // becomes the tree's current node, its results are collected when it is another node, and
    // the result is shown and marked viewed. False, with nothing changed, when the current view
    // does not show the result.
    bool selectMeasurement(const meas_index_struc& measurement);
    void showAllResults();
    void toggleFeatureClassification();
    // Marks the current result viewed or not.
    void setCurrentResultState(int level, int itemKey, bool viewed);
    // Marks one result viewed or not in every view (level its severity, itemKey its layer id, -1
    // for no category counter); nothing when the page has no such result or its state would not
    // change. True when it changed.
    bool setResultState(const meas_index_struc* measurement, int level, int itemKey, bool viewed);
    // The record of the current result, or null (none, or a result without a measurement).
    meas_index_struc* currentMeasData() const;
    bool currentNodeResults(QList<meas_index_struc*>& out);
    int currentResultNumber() const { return mCurrentResult + 1; }
    QString currentPathText() const;

    // For the dashboard and tests.
    QTreeView* treeView() const { return mUi.resultTreeView; }
    ResViewSortFilterProxyModel* proxy() const { return mProxy; }
    DataModel* model(int viewType) const {
        listPendingRows(viewType);
        return mModels.value(viewType);
    }
    int measurementCount() const { return int(mMeasurements.size()); }
    int currentResultIndex() const { return mCurrentResult; }
    const QList<meas_index_struc*>& nodeResults() const { return mNodeResults; }
    int currentNodeResultCount() const { return mNodeResults.size(); }
    // The tree's counts over the results its filters show, added up over its top rows.
    // The page's figures: the shown results, and how many of them are reported and viewed.
    int shownResultCount() const;
    int reportedResultCount() const;
    int viewedResultCount() const;

    // --- Report and canned messages (jov_res_report.cpp) ---
    // The page's issue pane; it is told that this page serves it.
    void setReportIssue(ReportIssue* pane);
    ReportIssue* reportIssue() const { return mReportIssue; }
    void addCurrentToReport();
    void removeCurrentFromReport();
    void addGroupToReport();
    void removeGroupFromReport();
    // The node's results (possibly a histogram range) into or out of the report.
    void addNodeResultsToReport();
    void removeNodeResultsFromReport();
    void addComment();
    // The issue of the current result's finding; empty without one.
    QString currentIssueMessage() const;
    int countReported(const QList<meas_index_struc*>& records) const;
    bool listsResultsTwice() const;
    QList<meas_index_struc*> distinctShownResults() const;
    void addIssueToCurrent(const QString& text);
    void addIssueToGroup(const QString& text);
    void editIssue(const QString& oldText, const QString& newText);
    void removeIssue(const QString& text);
    bool lockCannedMessages();
    void unlockCannedMessages();
    void gotoKexConstraint();
    void shareCurrentResult();
    void rotateCurrentComponent();
    void updateReportActions(const QModelIndex& index);
    void updateRotateAction(const QModelIndex& index);
    void updateKexAction();
    void updateIssueList(const QModelIndex& index);

public slots:
    // The filters of the window, the layer stack-up, the filter bar and the histogram. A filter
    // is stored in the current view's model; a visible page refreshes at once, a hidden one shows
    // it at its next refresh.
    void layerStackup_layerFilterChanged(QList<int>& layerIds);
    void resultFilter_severityChanged(int severity);
    void resultFilter_processDirectionChanged(ProcessDirections directions);
    void resview_unitsChanged(gen_units_enum units);
    void resultFilter_viewChanged(ViewType viewType);
    void resultFilter_revCmpModeChanged(RevisionCompareMode revCmpMode);
    void resultFilter_orderChanged(OrderType orderType);
    void resultFilter_flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                                   FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);
    void resultFilter_entityFilterChanged(ItemDataType entityDataType, const QString& entityRegExp);
    void histogram_histogramFilterChanged(double low, double high, int severity);
    // The refresh that the filters stored during a batch of the window's changes held back.
    void windowFilters_batchEnded();

private slots:
    void on_resultTreeView_clicked(const QModelIndex& index);
    void on_actionToggle_feature_classification_triggered();
    void on_actionExpand_All_triggered();
    void on_actionCollapse_All_triggered();
    void onDownShortcut();
    void onUpShortcut();
    void on_actionRemove_Measurement_from_Report_triggered();
    void on_actionRemove_from_Report_triggered();
    void on_actionGoto_KEX_Constraint_triggered();
    void on_actionRotate_Component_90deg_clockwise_triggered();

private:
    struct ExpansionState {
        QList<int> expanded;
        int current = -1;
        bool isEmpty() const { return current < 0 && expanded.isEmpty(); }
    };

    void buildModels();
    // The record a model shown anew starts from: the layer and area filters the page holds, the
    // tool bar's severity, flags and directions, the filter bar's revision mode and order.
    ResultFilterState toolBarFilterState(OrderType* order) const;
    void connectSignals();
    // A plain filter slot's road: nothing without a proxy; the store, then a refresh when visible.
    template <class Store>
    void storeFilter(Store&& store);
    void followFilteredNode();
    void deleteModels();
    // The model of a view with every result listed (checkedModel) or as loading left it (modelOf).
    DataModel* checkedModel(int viewType) const;
    DataModel* modelOf(int viewType) const;
    // Results a view that nothing shows lists when it is first used: a view nobody uses costs no
    // tree, and an entity view listed entity by entity finds each entity's nodes where it left them
    // instead of all over memory. A view that is observed (shown) lists its results at once.
    struct PendingPlace {
        int checklistId;
        QString checklistName, actionName, categoryName, categoryInnerName, layerName;
        int weight;
        bool reportable;
        int layerId;
        DataModel::RowPlace rowPlace() const;
        bool is(const DataModel::RowPlace& at) const;
    };
    // How many places before the last one a deferred row looks for its own.
    static constexpr int kPlacesLookedBack = 8;
    struct PendingRow {
        MeasData* measurement;
        DataModel::RowTexts texts;
        int place;
        bool reported;  // reported when it was loaded
        bool viewed;  // viewed when it was loaded
    };
    struct EntityPair {
        MeasData* measurement;
        FeatureTexts::Entry* entity;
        FeatureTexts::Entry* label;
        int place;
        bool reported;
        bool viewed;
    };
    void deferRow(int viewType, MeasData* measurement, const sres_meas_feature_info_struc* featureInfo1,
                  const sres_meas_feature_info_struc* featureInfo2, int place, bool viewed);
    // The pending place of a result's rows (one of the last few, or a new one).
    int pendingPlace(const DataModel::RowPlace& at);
    // What marking a result viewed since its load added to the viewed counts of each of its rows:
    // a view listed later counts it as the listed views did.
    int viewedSinceLoad(const MeasData* measurement, bool viewedAtLoad) const;
    static std::vector<EntityPair> byEntity(std::vector<PendingRow>& rows);
    // Asks the processor for what listing a pair reads, ahead of its listing.
    static constexpr size_t kFetchAhead = 8;
    static void fetchAhead(const EntityPair& pair, const std::vector<PendingPlace>& places);
    static constexpr int kAllViews = -1;
    // Lists the pending rows of one view, or of every view.
    void listPendingRows(int only = kAllViews) const;
    void forgetPendingRows() const;
    bool checklistShown(int chkid);
    void registerChecklistName(int checklistId, const QString& checklistName);
    void saveExpansion();
    // Re-filters the proxy (unless its rows were just mapped from the model's current pass) and
    // restores the expansion of the view.
    void applyExpansion(bool mapped = false);
    void saveExpandedBelow(const QModelIndex& parent, ExpansionState& state) const;
    QModelIndex restoreExpandedBelow(const QModelIndex& parent, const QSet<int>& expanded, int current);
    void setTreeModel(QAbstractItemModel* model);
    void resetSelectionModel();
    // Takes the models and the proxy off the tree view.
    void detachTree();
    // Forgets the expansion states, the node's results and the current result.
    void forgetNavigation();
    QModelIndex firstLeaf(QModelIndex index) const;
    QModelIndex lastLeaf(QModelIndex index) const;
    // The node that the stepping takes a result row to belong to: its first ancestor from the top
    // that the tree shows without children.
    QModelIndex stepNodeOf(const QModelIndex& row) const;
    void gotoEndResult(bool last);
    bool enterNode(const QModelIndex& start, const QModelIndex& node, bool withinCategory);
    bool walksItsOwnResults(const QModelIndex& node) const;
    bool hasChildren(const QModelIndex& index) const;
    void finishStep(const QModelIndex& start, const QModelIndex& node, bool restoreUpdates);
    // The worst severity per layer below a node, worked out once per node: a step inside the node
    // takes it from here instead of walking every result below the node again.
    const QHash<int, int>& worstSeverityByLayer(const QModelIndex& node);
    void forgetWorstSeverities();
    void showCurrentResult();
    QList<meas_index_struc*> currentResultList();
    // Every shown result below the node in displayed order, collected again only when the node
    // shows other results than those collected last.
    const QList<meas_index_struc*>& resultsBelow(const QModelIndex& node);
    bool showsCollectedResults(const QModelIndex& node) const;
    // Whether two nodes hold the same results, shown or not: one is the other or lies below it as
    // the one row of each node between.
    bool holdsSameResults(const QModelIndex& a, const QModelIndex& b) const;
    void setReportActionsEnabled(bool enabled);
    void moveSelection(bool down);
    // The sort order of the current model's order type; false for none.
    bool sortOrder(Qt::SortOrder* order) const;
    // Sorts the tree in that order unless it is sorted so already.
    void sortTree(Qt::SortOrder order);
    bool markViewed(const meas_index_struc* measurement, int level, int itemKey, bool viewed);
    // Report helpers (jov_res_report.cpp).
    IReportServices* reports() const;
    QModelIndex currentTreeIndex() const;
    QString areaText() const;
    RepItem* nodeFinding(const QModelIndex& index) const;
    RepItem* measurementFinding(const QModelIndex& index, const meas_index_struc* record) const;
    RepItem* findingWithoutChecklistName(const RepItemData& repData, const meas_index_struc* record) const;
    RepItem* areaFinding() const;
    QString issueMessageOf(const QModelIndex& index, const meas_index_struc* record, RepItem** issueItem) const;
    bool isReportedResult(meas_index_struc* record) const;
    RepItem* addIssueReportItem(RepItem* parent, const QString& comment);
    void addMeasurementAttributes(RepItemData* repData, meas_index_struc* record);
    void addKindAttributes(RepItemData* repData, int kind, meas_index_struc* record);
    RepItem* addLevelReportItem(RepItem* parent, const QModelIndex& index, meas_index_struc* record);
    RepItem* addPathReportItems(RepItem* root, const QModelIndex& index);
    // The area item, a new issue item and the path items of index: the node's item.
    RepItem* fileNode(const QModelIndex& index);
    void fileCurrentResult(const QModelIndex& current, const QModelIndex& measModelIndex, meas_index_struc* record);
    void removeCurrentResultFinding(const QModelIndex& current, meas_index_struc* record);
    void addUnreportedBelow(RepItem* parent, const QModelIndex& index);
    void refreshReportActions();
    // The report, rotation and constraint actions for a node and the current result.
    void updateActionsFor(const QModelIndex& index);
    QAction* gotoKexAction() const;
    // The canned-message node of a tree node; the global node for an invalid index.
    std::unique_ptr<RepItemData> cannedNodeData(const QModelIndex& index) const;

    Ui::resultViewerClass mUi;
    bool mInitialised = false;
    IPageServices* mWindow = nullptr;
    LayerStackup* mLayerStackup = nullptr;
    ReportIssue* mReportIssue = nullptr;
    ResultFilter* mResultFilter = nullptr;
    Histogram* mHistogram = nullptr;
    DiMan* mNames = nullptr;
    int mAaType = -1;
    QShortcut* mDownShortcut = nullptr;
    QShortcut* mUpShortcut = nullptr;
    QPersistentModelIndex mLastShownIndex;
    QList<meas_index_struc*> mNodeResults;
    // Every shown result below a node, in displayed order, as the proxy's rows stood when they
    // were collected: a step into a node that shows the same results (one lies below the other
    // and both count as many) takes them again, and so do the results after a histogram range.
    struct CollectedResults {
        QPersistentModelIndex node;
        quint64 rowsGeneration = 0;
        QList<meas_index_struc*> results;
    } mCollected;
    QPersistentModelIndex mWorstByLayerNode;
    QHash<int, int> mWorstByLayer;
    QList<int> mViewTypes;
    QHash<int, DataModel*> mModels;
    ResViewSortFilterProxyModel* mProxy = nullptr;
    DataModel* mCurrentModel = nullptr;
    int mViewType = 0;
    // The page's results, one payload each, shared by the trees of every view.
    std::deque<MeasData> mMeasurements;
    std::shared_ptr<FeatureTexts> mFeatureTexts;
    mutable std::map<int, std::vector<PendingRow>> mPendingRows;  // by view type
    mutable std::vector<PendingPlace> mPendingPlaces;
    // The inner name whose id the last result's payload took.
    QString mLastInnerName;
    int mLastInnerNameId = -1;
    // The checklist name the last result registered, and the name tables' rename count then.
    QString mLastChecklistName;
    int mLastChecklistId = -1;
    quint64 mLastChecklistGeneration = 0;
    QHash<int, ExpansionState*> mExpansionStates;
    int mCurrentResult = -1;
    bool mHistogramFilterOn = false;
    bool mClearDetailsOnRefresh = true;
    // A filter was stored during a batch of the window's filter changes: the page refreshes at its end.
    bool mRefreshHeld = false;
    // The window-wide filters that are not the filter bar's, as the page last received them.
    ResultFilterState mWindowFilters;
    QList<QMetaObject::Connection> mConnections;
    // The page's Report Current, Report Group, Remove Current and Remove All: the form's own until
    // the window hands over its actions.
    QAction* mReportCurrent = nullptr;
    QAction* mReportGroup = nullptr;
    QAction* mRemoveCurrent = nullptr;
    QAction* mRemoveGroup = nullptr;
    QAction* mToggleClassification = nullptr;
    QAction* mGotoKex = nullptr;
    // The result of the last loadData, null when it loaded none.
    MeasData* mLastLoaded = nullptr;
    // The results marked viewed, by their payload's record: the models count viewed results per
    // node only, so the page keeps each result's own state.
    QSet<const meas_index_struc*> mViewed;
    // The results whose viewed state differs from the one they were loaded with: a view listed
    // later counts the others as they came, without looking each of them up.
    QSet<const meas_index_struc*> mMarkedSinceLoad;
    // Whether each checklist is shown, asked once per load or recount.
    QHash<int, bool> mShownChecklists;
};
