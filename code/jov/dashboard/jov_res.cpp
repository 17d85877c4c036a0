#include "dashboard/jov_res.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_filtersignals.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_resfilter.h"
#include "model/jov_aaman.h"
#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_resviewitem.h"
#include "model/jov_resviewitemdata.h"
#include "panes/jov_hist.h"
#include "panes/jov_lyrs.h"
#include "panes/jov_panetext.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {

// Lays out now what a step showed, hid or changed, and what that layout changed in turn (a scroll
// bar that a longer text brings, a larger part that the layouts above it make room for): the
// window then paints once, in its final layout, instead of once before the layouts that waited
// behind the paint and once after them. Each round lays out the requests the one before posted,
// one level of nesting up; the window's widgets nest fewer levels than the rounds.
void settleLayouts() {
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Turns a widget's updates off for a scope and back on (with a repaint) on every exit, unless
// they were turned off for the widget itself before. Updates that are off only because a parent
// turned them off for a moment (a tab widget switching its page) come back with the parent's.
class UpdatesOff {
public:
    explicit UpdatesOff(QWidget* widget)
        : mWidget(widget), mWasOn(!widget->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        mWidget->setUpdatesEnabled(false);
    }
    ~UpdatesOff() {
        if (!mWasOn) return;
        mWidget->setUpdatesEnabled(true);
        mWidget->update();
    }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* mWidget;
    bool mWasOn;
};

// A wait cursor for a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    void release() {
        if (mActive) QApplication::restoreOverrideCursor();
        mActive = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool mActive = true;
};

}  // namespace

ResultViewer::ResultViewer(QWidget* parent) : QFrame(parent) {
    mUi.setupUi(this);
    // Every row is one line of text with an icon: marking a result viewed changes the counts in
    // its ancestors' texts, which then need no new layout of their size each step.
    mUi.resultTreeView->setUniformRowHeights(true);
    mReportCurrent = mUi.actionAdd_Measurement_to_Report;
    mReportGroup = mUi.actionAdd_to_Report;
    mRemoveCurrent = mUi.actionRemove_Measurement_from_Report;
    mRemoveGroup = mUi.actionRemove_from_Report;
    mToggleClassification = mUi.actionToggle_feature_classification;
}

ResultViewer::~ResultViewer() {
    if (!mInitialised) return;
    // The tree lets go of the proxy before the models under it go.
    mUi.resultTreeView->setModel(nullptr);
    delete mProxy;
    mProxy = nullptr;
    deleteModels();
    qDeleteAll(mExpansionStates);
    delete mDownShortcut;
    delete mUpShortcut;
}

void ResultViewer::init(int aaType, IPageServices* window, LayerStackup* layerStackup, ReportIssue* reportIssue,
                        ResultFilter* resultFilter, Histogram* histogram, DiMan* names) {
    mAaType = aaType;
    mWindow = window;
    mNames = names;
    mUi.resultTreeView->setContextMenuPolicy(Qt::NoContextMenu);

    mUi.actionAdd_to_Report->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_R));
    mUi.actionAdd_Measurement_to_Report->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    // Made once: a later init keeps them, so each slot stays connected once.
    if (!mDownShortcut) {
        mDownShortcut =
            new QShortcut(QKeySequence(Qt::Key_Down), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        mUpShortcut = new QShortcut(QKeySequence(Qt::Key_Up), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(mDownShortcut, &QShortcut::activated, this, &ResultViewer::onDownShortcut);
        connect(mDownShortcut, &QShortcut::activatedAmbiguously, this, &ResultViewer::onDownShortcut);
        connect(mUpShortcut, &QShortcut::activated, this, &ResultViewer::onUpShortcut);
        connect(mUpShortcut, &QShortcut::activatedAmbiguously, this, &ResultViewer::onUpShortcut);
    }

    if (mWindow && mWindow->isDataManagerReady()) {
        QAction* reportCurrent = nullptr;
        QAction* reportGroup = nullptr;
        mWindow->getReportActions(reportCurrent, reportGroup);
        if (reportCurrent) mReportCurrent = reportCurrent;
        if (reportGroup) mReportGroup = reportGroup;
    }

    // The neighbours first: the new models start from the filter bar's and the window's state.
    mLayerStackup = layerStackup;
    mReportIssue = reportIssue;
    mResultFilter = resultFilter;
    mHistogram = histogram;
    // Nothing to rotate until a result is current.
    mUi.actionRotate_Component_90deg_clockwise->setEnabled(false);
    buildModels();
    if (mResultFilter) mResultFilter->init(mWindow, mViewTypes, mNames);
    connectSignals();
    mInitialised = true;
}

void ResultViewer::connectSignals() {
    // A repeated init replaces the connections, so each slot is reached once per change.
    for (const QMetaObject::Connection& connection : mConnections) disconnect(connection);
    mConnections.clear();
    const auto keep = [this](const QMetaObject::Connection& connection, const char* what) {
        if (!connection) {
            gen__log_write("ERROR", "The result page could not connect %s.\n", what);
            throw InternalException(jov::kNotCreated);
        }
        mConnections.append(connection);
    };
    if (mLayerStackup)
        keep(connect(mLayerStackup, &LayerStackup::layerFilterChanged, this,
                     &ResultViewer::layerStackup_layerFilterChanged),
             "layerFilterChanged");
    if (WindowFilterSignals* window = mWindow ? mWindow->filterSignals() : nullptr) {
        keep(connect(window, &WindowFilterSignals::severityChanged, this, &ResultViewer::resultFilter_severityChanged),
             "severityChanged");
        keep(connect(window, &WindowFilterSignals::processDirectionChanged, this,
                     &ResultViewer::resultFilter_processDirectionChanged),
             "processDirectionChanged");
        keep(connect(window, &WindowFilterSignals::unitsChanged, this, &ResultViewer::resview_unitsChanged),
             "unitsChanged");
        keep(connect(window, &WindowFilterSignals::flagsChanged, this, &ResultViewer::resultFilter_flagsChanged),
             "the window's flagsChanged");
        keep(connect(window, &WindowFilterSignals::batchEnded, this, &ResultViewer::windowFilters_batchEnded),
             "batchEnded");
    }
    if (mHistogram)
        keep(connect(mHistogram, &Histogram::histogramFilterChanged, this,
                     &ResultViewer::histogram_histogramFilterChanged),
             "histogramFilterChanged");
    if (mResultFilter) {
        keep(connect(mResultFilter, &ResultFilter::viewChanged, this, &ResultViewer::resultFilter_viewChanged),
             "viewChanged");
        keep(connect(mResultFilter, &ResultFilter::RevCmpModeChanged, this,
                     &ResultViewer::resultFilter_revCmpModeChanged),
             "RevCmpModeChanged");
        keep(connect(mResultFilter, &ResultFilter::orderChanged, this, &ResultViewer::resultFilter_orderChanged),
             "orderChanged");
        keep(connect(mResultFilter, &ResultFilter::flagsChanged, this, &ResultViewer::resultFilter_flagsChanged),
             "the filter bar's flagsChanged");
        keep(connect(mResultFilter, &ResultFilter::entityFilterChanged, this,
                     &ResultViewer::resultFilter_entityFilterChanged),
             "entityFilterChanged");
    }
}

void ResultViewer::setHistogramSource(Histogram* histogram) {
    mHistogram = histogram;
    connectSignals();
}

void ResultViewer::setTreeModel(QAbstractItemModel* model) {
    // The tree makes a selection model per model; the one it drops goes at once.
    QItemSelectionModel* old = mUi.resultTreeView->selectionModel();
    mUi.resultTreeView->setModel(model);
    if (old && old != mUi.resultTreeView->selectionModel()) delete old;
}

void ResultViewer::resetSelectionModel() {
    if (QItemSelectionModel* selection = mUi.resultTreeView->selectionModel()) selection->reset();
}

void ResultViewer::deleteModels() {
    forgetPendingRows();
    qDeleteAll(mModels);
    mModels.clear();
    mCurrentModel = nullptr;
    // The models' trees referred to the measurements; they go with them.
    mMeasurements.clear();
    mViewed.clear();
    mMarkedSinceLoad.clear();
}

void ResultViewer::buildModels() {
    // A repeated init replaces the models of the previous one; nothing of them stays behind.
    detachTree();
    deleteModels();
    forgetNavigation();
    mViewTypes.clear();
    mViewType = 0;

    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    if (!store || !mWindow) return;
    for (const AreaView& view : store->views(mAaType))
        if (view.active) mViewTypes.prepend(static_cast<int>(view.viewType));
    // New models start from the tool bar's filters, not from the record's defaults.
    OrderType order = OrderByWeight;
    const ResultFilterState state = toolBarFilterState(&order);
    // The views list measurements under one set of texts, worked out once per measurement.
    if (!mFeatureTexts || mFeatureTexts->names() != mNames) mFeatureTexts = std::make_shared<FeatureTexts>(mNames);
    for (int viewType : mViewTypes) {
        if (mModels.contains(viewType)) continue;
        auto* dataModel = new DataModel(mWindow->resultWindow(), mNames);
        dataModel->shareFeatureTexts(mFeatureTexts);
        dataModel->copyFilterState(state, order);
        mModels.insert(viewType, dataModel);
    }
}

ResultFilterState ResultViewer::toolBarFilterState(OrderType* order) const {
    ResultFilterState state;
    state.layerIds = mWindowFilters.layerIds;
    state.layerFilterOn = mWindowFilters.layerFilterOn;
    state.area = mWindowFilters.area;
    state.processDirections = mWindowFilters.processDirections;
    if (mCurrentModel) {
        *order = mCurrentModel->orderType();
        state.severityThreshold = mCurrentModel->filterState().severityThreshold;
    }
    if (mWindow) mWindow->getFilterSettings(state);
    if (mResultFilter) mResultFilter->getFilterSettings(state, *order);
    return state;
}

DataModel* ResultViewer::modelOf(int viewType) const {
    DataModel* dataModel = mModels.value(viewType);
    JOV_CHECK_L_PTR(dataModel, jov::kMissingArgument);
    return dataModel;
}

DataModel* ResultViewer::checkedModel(int viewType) const {
    listPendingRows(viewType);
    return modelOf(viewType);
}

DataModel::RowPlace ResultViewer::PendingPlace::rowPlace() const {
    return DataModel::RowPlace{checklistId, &checklistName, &actionName, &categoryName, &categoryInnerName,
                               weight,      reportable,     layerId,     &layerName};
}

int ResultViewer::pendingPlace(const DataModel::RowPlace& at) {
    // The results of a category come on a few layers in turn: one of the last few places is
    // mostly the result's, and the places stay few (and close together when they are listed).
    int place = int(mPendingPlaces.size()) - 1;
    const int oldest = std::max(0, place - kPlacesLookedBack);
    while (place >= oldest && !mPendingPlaces[size_t(place)].is(at)) --place;
    if (place >= oldest) return place;
    mPendingPlaces.push_back({at.checklistId, *at.checklistName, *at.actionName, *at.categoryName,
                              *at.categoryInnerName, *at.layerName, at.categoryWeight, at.reportable, at.layerId});
    return int(mPendingPlaces.size()) - 1;
}

void ResultViewer::deferRow(int viewType, MeasData* measurement, const sres_meas_feature_info_struc* featureInfo1,
                            const sres_meas_feature_info_struc* featureInfo2, int place, bool viewed) {
    mPendingRows[viewType].push_back(
        PendingRow{measurement, modelOf(viewType)->rowTexts(ViewType(viewType), featureInfo1, featureInfo2), place,
                   false, viewed});
}

bool ResultViewer::PendingPlace::is(const DataModel::RowPlace& at) const {
    const auto same = [](const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; };
    return checklistId == at.checklistId && weight == at.categoryWeight && reportable == at.reportable &&
           layerId == at.layerId && same(categoryInnerName, *at.categoryInnerName) &&
           same(categoryName, *at.categoryName) && same(layerName, *at.layerName) && same(actionName, *at.actionName) &&
           same(checklistName, *at.checklistName);
}

int ResultViewer::viewedSinceLoad(const MeasData* measurement, bool viewedAtLoad) const {
    // The record's address, not the record: the listing need not reach every result's payload.
    if (mMarkedSinceLoad.isEmpty() || !mMarkedSinceLoad.contains(&measurement->index())) return 0;
    return viewedAtLoad ? -1 : 1;
}

// Lists pending rows. An entity view lists the (row, entity) pairs in the order their entities
// first came, each entity's pairs in the order they came; any other view lists its rows in the
// order they came. Either builds the very tree listing them as they came would. A listed tree
// gives back its spare room.
void ResultViewer::listPendingRows(int only) const {
    if (mPendingRows.empty()) return;
    std::map<int, std::vector<PendingRow>> pending;
    if (only == kAllViews) {
        pending.swap(mPendingRows);
    } else {
        const auto it = mPendingRows.find(only);
        if (it == mPendingRows.end()) return;
        pending[only].swap(it->second);
        mPendingRows.erase(it);
    }
    // The places go with the last pending rows.
    std::vector<PendingPlace> lastPlaces;
    if (mPendingRows.empty()) lastPlaces.swap(mPendingPlaces);
    const std::vector<PendingPlace>& places = mPendingRows.empty() ? lastPlaces : mPendingPlaces;
    std::exception_ptr failure;
    // The other results are still listed; the first failure is reported.
    const auto listing = [&failure](const auto& list) {
        try {
            list();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    for (auto& [viewType, rows] : pending) {
        DataModel* dataModel = mModels.value(viewType);
        if (!dataModel) continue;
        const auto view = ViewType(viewType);
        if (DataModel::entityTypeOf(view) == Measurement) {
            for (const PendingRow& row : rows)
                listing([&] {
                    dataModel->addRow(view, places[size_t(row.place)].rowPlace(), row.texts, row.measurement,
                                      row.reported, viewedSinceLoad(row.measurement, row.viewed));
                });
        } else {
            const std::vector<EntityPair> pairs = byEntity(rows);
            for (size_t i = 0; i < pairs.size(); ++i) {
                // In the entities' order the places and labels of the results lie all over memory:
                // they are fetched a few results ahead.
                if (i + kFetchAhead < pairs.size()) fetchAhead(pairs[i + kFetchAhead], places);
                const EntityPair& pair = pairs[i];
                listing([&] {
                    dataModel->addEntityRow(view, pair.entity, pair.label, places[size_t(pair.place)].rowPlace(),
                                            pair.measurement, pair.reported,
                                            viewedSinceLoad(pair.measurement, pair.viewed));
                });
            }
        }
        dataModel->squeeze();
    }
    if (failure) std::rethrow_exception(failure);
}

void ResultViewer::fetchAhead(const EntityPair& pair, const std::vector<PendingPlace>& places) {
    const char* place = reinterpret_cast<const char*>(&places[size_t(pair.place)]);
    __builtin_prefetch(place);
    __builtin_prefetch(place + sizeof(PendingPlace) - 1);
    if (pair.label) __builtin_prefetch(&pair.label->text);
}

// A counting sort by entity: the pairs per entity, where each entity's pairs start, then the pairs
// in place. The rows are let go.
std::vector<ResultViewer::EntityPair> ResultViewer::byEntity(std::vector<PendingRow>& rows) {
    std::vector<unsigned> start(1, 0);
    for (const PendingRow& row : rows)
        for (const FeatureTexts::Entry* entity : row.texts.entities) {
            if (!entity) continue;
            if (start.size() < size_t(entity->order) + 2) start.resize(size_t(entity->order) + 2, 0);
            ++start[size_t(entity->order) + 1];
        }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<EntityPair> pairs(start.back());
    for (const PendingRow& row : rows)
        for (FeatureTexts::Entry* entity : row.texts.entities)
            if (entity)
                pairs[start[size_t(entity->order)]++] =
                    EntityPair{row.measurement, entity, row.texts.label, row.place, row.reported, row.viewed};
    std::vector<PendingRow>().swap(rows);
    return pairs;
}

void ResultViewer::forgetPendingRows() const {
    mPendingRows.clear();
    mPendingPlaces.clear();
}

ViewType ResultViewer::initialView() const {
    return static_cast<ViewType>(mViewTypes.isEmpty() ? 0 : mViewTypes.first());
}

void ResultViewer::clear() {
    detachTree();
    mViewType = 0;
    mCurrentModel = nullptr;
    forgetPendingRows();
    for (DataModel* model : mModels) model->clear();
    mMeasurements.clear();
    mViewed.clear();
    mMarkedSinceLoad.clear();
    forgetNavigation();
    mShownChecklists.clear();
}

void ResultViewer::detachTree() {
    resetSelectionModel();
    setTreeModel(nullptr);
    delete mProxy;
    mProxy = nullptr;
}

void ResultViewer::forgetNavigation() {
    qDeleteAll(mExpansionStates);
    mExpansionStates.clear();
    mNodeResults.clear();
    mCollected = {};
    forgetWorstSeverities();
    mLastShownIndex = QModelIndex();
    mCurrentResult = -1;
}

bool ResultViewer::checklistShown(int chkid) {
    auto it = mShownChecklists.constFind(chkid);
    if (it != mShownChecklists.constEnd()) return it.value();
    bool shown = false;
    mWindow->isChecklistShown(chkid, &shown);
    mShownChecklists.insert(chkid, shown);
    return shown;
}

// The report names a result's checklist (its findings' names, the action's "Checklist"): the name
// is known from the load on, whether or not a view listing checklists has listed the result yet.
void ResultViewer::registerChecklistName(int checklistId, const QString& checklistName) {
    if (checklistId < 0) return;
    const bool same = checklistId == mLastChecklistId && mLastChecklistGeneration == mNames->renameGeneration() &&
                      (checklistName.isSharedWith(mLastChecklistName) || checklistName == mLastChecklistName);
    if (same) return;
    mNames->registerItem(Checklist, checklistId, checklistName);
    mLastChecklistId = checklistId;
    mLastChecklistName = checklistName;
    mLastChecklistGeneration = mNames->renameGeneration();
}

void ResultViewer::loadData(int checklistId, const QString& checklistName, bool reportable, int actionIndex,
                            const QString& actionTitle, int categoryIndex, const QString& categoryInnerName,
                            const QString& categoryName, int categoryWeight, int layerId, const QString& layerName,
                            int layerInd, int measLayerInd, int severity, bool viewed,
                            const sres_meas_feature_info_struc* featureInfo1,
                            const sres_meas_feature_info_struc* featureInfo2) {
    mLastLoaded = nullptr;
    if (mViewTypes.isEmpty()) return;
    JOV_CHECK_L_PTR(mNames, jov::kNotCreated);
    if (mLastInnerNameId < 0 ||
        !(categoryInnerName.isSharedWith(mLastInnerName) || categoryInnerName == mLastInnerName)) {
        mLastInnerName = categoryInnerName;
        mLastInnerNameId = mNames->registerItem(CategoryInnerName, -1, categoryInnerName);
    }
    registerChecklistName(checklistId, checklistName);
    if (mFeatureTexts) mFeatureTexts->beginMeasurement();
    // The page's payload of the result; every view's tree lists that one.
    MeasData* result = &mMeasurements.emplace_back(checklistId, actionIndex, layerInd, layerId, categoryIndex,
                                                   mLastInnerNameId, -1, measLayerInd, severity);
    // Where every view lists the result, now or later.
    const DataModel::RowPlace place{checklistId,    &checklistName, &actionTitle, &categoryName, &categoryInnerName,
                                    categoryWeight, reportable,     layerId,      &layerName};
    // The views that list the result later share its pending place.
    int pending = -1;
    for (int i = 0; i < mViewTypes.size(); ++i) {
        const int viewType = mViewTypes.at(i);
        DataModel* dataModel = modelOf(viewType);
        try {
            const auto view = ViewType(viewType);
            if (dataModel->isObserved()) {
                dataModel->addRow(view, place, dataModel->rowTexts(view, featureInfo1, featureInfo2), result);
            } else {
                if (pending < 0) pending = pendingPlace(place);
                deferRow(viewType, result, featureInfo1, featureInfo2, pending, viewed);
            }
        } catch (...) {
            // A result that no tree lists is not the page's.
            if (i == 0) mMeasurements.pop_back();
            throw;
        }
        if (i == 0) {
            mLastLoaded = result;
            if (viewed) mViewed.insert(result->measInfo());
            if (checklistShown(checklistId)) dataModel->addCategoryFlag(categoryInnerName, severity, layerId, viewed);
        }
    }
}

void ResultViewer::setView(ViewType view) {
    const int v = static_cast<int>(view);
    if (v == mViewType) return;
    saveExpansion();
    bool mapped = false;
    {
        UpdatesOff updatesOff(mUi.resultTreeView);
        resetSelectionModel();
        if (!mProxy) mProxy = new ResViewSortFilterProxyModel(this);
        listPendingRows(v);
        DataModel* model = mModels.value(v);
        // A shown page filters the model before the proxy maps its rows: the proxy builds and sorts
        // them once, from that pass.
        if (model && isVisible()) {
            model->applyFilterIfDirty();
            mapped = true;
        }
        mProxy->setDataModel(model);  // rejects a view without a model (824001); nothing changed then
        mCurrentModel = model;
        if (mUi.resultTreeView->model() != mProxy) setTreeModel(mProxy);
    }
    mViewType = v;
    mCurrentResult = -1;
    mHistogramFilterOn = false;
    mLastShownIndex = QModelIndex();
    mNodeResults.clear();
    mCollected = {};
    forgetWorstSeverities();
    mReportCurrent->setEnabled(false);
    mRemoveCurrent->setEnabled(false);
    applyExpansion(mapped);
    mWindow->clearResultDetails();
}

void ResultViewer::suspendView() {
    if (!isVisible()) return;
    mUi.resultTreeView->setUpdatesEnabled(false);
    mUi.resultTreeView->setSortingEnabled(false);
    mUi.resultTreeView->hide();
}

void ResultViewer::resumeView() {
    if (!isVisible()) return;
    mUi.resultTreeView->show();
    mUi.resultTreeView->setUpdatesEnabled(true);
    Qt::SortOrder order = Qt::DescendingOrder;
    if (sortOrder(&order)) mUi.resultTreeView->header()->setSortIndicator(0, order);
    mUi.resultTreeView->setSortingEnabled(true);
    mUi.resultTreeView->update();
}

bool ResultViewer::hasChildren(const QModelIndex& index) const { return mProxy && mProxy->hasChildren(index); }

void ResultViewer::saveExpandedBelow(const QModelIndex& parent, ExpansionState& state) const {
    const int rows = mProxy->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex node = mProxy->index(row, 0, parent);
        if (!hasChildren(node) || !mUi.resultTreeView->isExpanded(node)) continue;
        saveExpandedBelow(node, state);
        const int serial = mProxy->serialNumber(node);
        if (serial >= 0) state.expanded.append(serial);
    }
}

void ResultViewer::saveExpansion() {
    if (mViewType == 0 || !mProxy) return;
    ExpansionState*& state = mExpansionStates[mViewType];
    if (!state) state = new ExpansionState;
    state->current = -1;
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (current.isValid() && mProxy->serialNumber(current) >= 0) state->current = mProxy->serialNumber(current);
    state->expanded.clear();
    saveExpandedBelow(QModelIndex(), *state);
}

QModelIndex ResultViewer::restoreExpandedBelow(const QModelIndex& parent, const QSet<int>& expanded, int current) {
    QModelIndex found;
    const int rows = mProxy->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex node = mProxy->index(row, 0, parent);
        const int serial = mProxy->serialNumber(node);
        if (serial == current) found = node;
        if (!expanded.contains(serial)) continue;
        mUi.resultTreeView->setExpanded(node, true);
        const QModelIndex below = restoreExpandedBelow(node, expanded, current);
        if (below.isValid()) found = below;
    }
    return found;
}

void ResultViewer::applyExpansion(bool mapped) {
    if (!isVisible() || !mProxy) return;
    jov::ResultLoadingScope loading(mWindow);
    UpdatesOff updatesOff(mUi.resultTreeView);
    // The tree forgets its expanded rows before the proxy filters again, and once more after, so
    // neither the re-filter nor the restore re-lays out the tree per expanded row.
    mUi.resultTreeView->reset();
    if (!mapped) mProxy->refilter();
    mUi.resultTreeView->reset();
    // A step marks its result viewed, which looks the result's rows up: a shown view has them
    // indexed before the first step.
    if (mCurrentModel) mCurrentModel->indexMeasurements();
    const ExpansionState* state = mExpansionStates.value(mViewType);
    if (!state || state->isEmpty()) {
        mUi.resultTreeView->expandAll();
        return;
    }
    // Serial numbers are looked up in a set: a page of many expanded nodes restores in one walk.
    const QSet<int> expanded(state->expanded.begin(), state->expanded.end());
    const QModelIndex found = restoreExpandedBelow(QModelIndex(), expanded, state->current);
    if (found.isValid()) mUi.resultTreeView->setCurrentIndex(found);
}

void ResultViewer::expandAll(bool expand) {
    jov::ResultLoadingScope loading(mWindow);
    if (expand)
        mUi.resultTreeView->expandAll();
    else
        mUi.resultTreeView->collapseAll();
}

void ResultViewer::on_actionExpand_All_triggered() {
    jov::guardSlot(this, [this] { expandAll(true); });
}

void ResultViewer::on_actionCollapse_All_triggered() {
    jov::guardSlot(this, [this] { expandAll(false); });
}

void ResultViewer::updateCategoryWeights(AssessmentAreaStore* store, int aaType) {
    for (int viewType : mViewTypes) checkedModel(viewType)->rollUpWeights(store, aaType);
    // New weights are new sort keys for the rows the tree holds.
    if (mProxy) mProxy->sortKeysChanged();
}

void ResultViewer::finishLoad() {
    for (const auto& [viewType, rows] : mPendingRows) modelOf(viewType)->registerEntityNames(ViewType(viewType));
    for (auto it = mModels.constBegin(); it != mModels.constEnd(); ++it)
        if (mPendingRows.count(it.key()) == 0) it.value()->squeeze();
}

void ResultViewer::clearCategoryFlags() {
    forgetWorstSeverities();
    if (!mNames) return;
    QString previous;
    for (MeasData& measData : mMeasurements) {
        const QString name = measData.categoryInnerName(mNames);
        if (name == previous) continue;
        mNames->removeCategoryFlags(name);
        previous = name;
    }
}

void ResultViewer::recountCategoryFlags() {
    if (mViewTypes.isEmpty()) return;  // an area without active views has nothing to count
    DataModel* dataModel = checkedModel(mViewTypes.first());
    mShownChecklists.clear();
    forgetWorstSeverities();
    for (MeasData& measData : mMeasurements) {
        if (!checklistShown(measData.index().chkid)) continue;
        dataModel->addCategoryFlag(measData.categoryInnerName(mNames), measData.severity(), measData.layerId(),
                                   mViewed.contains(measData.measInfo()));
    }
}

void ResultViewer::setResviewActions(const QList<QAction*>& actions) {
    if (actions.size() < 8) return;
    for (QAction* action : actions)
        if (!action) return;
    mReportCurrent = actions.at(2);
    mReportGroup = actions.at(3);
    mRemoveCurrent = actions.at(4);
    mRemoveGroup = actions.at(5);
    mToggleClassification = actions.at(6);
    mGotoKex = actions.at(7);
    actions.at(0)->setEnabled(true);
    actions.at(1)->setEnabled(true);
    for (int i = 2; i < 8; ++i) actions.at(i)->setEnabled(false);
}

// --- Refresh ---

void ResultViewer::refilter(bool clearDetails) {
    jov::ResultLoadingScope loading(mWindow);
    struct RestoreClear {
        bool& flag;
        ~RestoreClear() { flag = true; }
    } restore{mClearDetailsOnRefresh};
    mClearDetailsOnRefresh = clearDetails;
    if (mProxy) mProxy->invalidateFilterState();
    refresh();
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (current.isValid()) mUi.resultTreeView->scrollTo(current);
}

void ResultViewer::refresh() {
    if (!isVisible() || !mProxy) return;
    saveExpansion();
    resetSelectionModel();
    forgetWorstSeverities();
    applyExpansion();
    reapplyOrder();
    if (mClearDetailsOnRefresh) mWindow->clearResultDetails();
    mLastShownIndex = QModelIndex();
}

bool ResultViewer::sortOrder(Qt::SortOrder* order) const {
    if (!mCurrentModel) return false;
    // Heavier nodes first; names from A.
    switch (mCurrentModel->orderType()) {
        case OrderByWeight:
            *order = Qt::DescendingOrder;
            return true;
        case OrderAlphabetical:
            *order = Qt::AscendingOrder;
            return true;
    }
    return false;
}

void ResultViewer::reapplyOrder() {
    if (mResultFilter) {
        mResultFilter->emitCurrentOrder();
        return;
    }
    Qt::SortOrder order = Qt::DescendingOrder;
    if (!mProxy || !isVisible() || !sortOrder(&order)) return;
    sortTree(order);
}

void ResultViewer::refreshResultFilter() {
    if (mResultFilter)
        mResultFilter->reapplyFilter();
    else
        reapplyOrder();
}

// --- Filters ---

template <class Store>
void ResultViewer::storeFilter(Store&& store) {
    jov::guardSlot(this, [&] {
        if (!mProxy) return;
        store();
        WindowFilterSignals* window = mWindow ? mWindow->filterSignals() : nullptr;
        if (window && window->isBatching()) {
            mRefreshHeld = true;
            return;
        }
        refresh();
        followFilteredNode();
    });
}

void ResultViewer::windowFilters_batchEnded() {
    jov::guardSlot(this, [&] {
        if (!std::exchange(mRefreshHeld, false) || !mProxy) return;
        refresh();
        followFilteredNode();
    });
}

// After a filter change the current node's results are those the filter shows now: the current
// result stays current while it is shown; otherwise the board no longer marks it and the next
// step goes on to the first shown result after it.
void ResultViewer::followFilteredNode() {
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (!isVisible() || !current.isValid() || mHistogramFilterOn || mNodeResults.isEmpty()) return;
    const QList<meas_index_struc*> before = mNodeResults;
    const int position = mCurrentResult;
    meas_index_struc* const shown = position >= 0 && position < before.size() ? before.at(position) : nullptr;
    collectNodeResults(current, !shown, mProxy->isWithinCategory(current), 0, 0, -1, !shown);
    if (!shown) return;
    mCurrentResult = mNodeResults.indexOf(shown);
    if (mCurrentResult >= 0) {
        reshowCurrentResult();
        setReportActionsEnabled(true);
        return;
    }
    const QSet<meas_index_struc*> kept(mNodeResults.begin(), mNodeResults.end());
    mCurrentResult = -1;
    for (int i = 0; i < position; ++i)
        if (kept.contains(before.at(i))) ++mCurrentResult;
    setReportActionsEnabled(false);
    mWindow->clearShownResult();
}

void ResultViewer::setAreaFilter(int x1, int y1, int x2, int y2) {
    // Kept for the models the page shows later, as the model keeps it.
    mWindowFilters.area = QRect(QPoint(x1, y2), QPoint(x2, y1));
    storeFilter([&] { mProxy->setAreaFilter(x1, y1, x2, y2); });
}

void ResultViewer::layerStackup_layerFilterChanged(QList<int>& layerIds) {
    mWindowFilters.layerIds = layerIds;
    mWindowFilters.layerFilterOn = true;
    storeFilter([&] { mProxy->setLayerFilter(layerIds); });
}

void ResultViewer::resultFilter_severityChanged(int severity) {
    storeFilter([&] { mProxy->setSeverity(severity); });
}

void ResultViewer::resultFilter_processDirectionChanged(ProcessDirections directions) {
    mWindowFilters.processDirections = directions;
    storeFilter([&] { mProxy->setProcessDirections(directions); });
}

void ResultViewer::resultFilter_revCmpModeChanged(RevisionCompareMode revCmpMode) {
    storeFilter([&] { mProxy->setRevisionCompareMode(revCmpMode); });
}

void ResultViewer::resultFilter_flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                                             FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption) {
    storeFilter([&] { mProxy->setFlagFilters(viewedOption, toBeFixedOption, reportedOption, ignoredOption); });
}

void ResultViewer::resultFilter_entityFilterChanged(ItemDataType entityDataType, const QString& entityRegExp) {
    // An entity filter belongs to the view the user sees: a hidden page does not store it.
    if (!isVisible()) return;
    const QString pattern = entityRegExp;
    jov::guardSlot(this, [&] {
        if (!mProxy) return;
        // The same filter again (the bar sends it after every view change) shows nothing new.
        if (!mProxy->setEntityFilter(entityDataType, pattern)) return;
        refresh();
    });
}

void ResultViewer::resultFilter_viewChanged(ViewType viewType) {
    jov::guardSlot(this, [&] {
        if (!isVisible() || !mProxy) return;
        jov::ResultLoadingScope loading(mWindow);
        // The new view's model takes every filter of the tool bar before it is shown, so that
        // showing it runs the one filter pass.
        OrderType order = OrderByWeight;
        const ResultFilterState state = toolBarFilterState(&order);
        listPendingRows(int(viewType));
        DataModel* target = mModels.value(static_cast<int>(viewType));
        JOV_CHECK_L_PTR(target, jov::kMissingArgument);
        mProxy->copyFilterStateFrom(state, order, target);
        // The filter bar sends the view's entity filter and its order right after the view: the
        // new model takes them now, so that showing it is the view change's one filter pass.
        ItemDataType entityType = Measurement;
        QString entityPattern;
        if (mResultFilter && mResultFilter->currentEntityFilter(&entityType, &entityPattern))
            target->setEntityFilter(entityType, entityPattern);
        if (int(viewType) == mViewType) {
            refresh();
            return;
        }
        setView(viewType);
        reapplyOrder();
    });
}

void ResultViewer::resultFilter_orderChanged(OrderType orderType) {
    jov::guardSlot(this, [&] {
        if (!isVisible() || !mProxy) return;
        mProxy->setOrderType(orderType);
        Qt::SortOrder order = Qt::DescendingOrder;
        if (!sortOrder(&order)) return;
        sortTree(order);
    });
}

void ResultViewer::sortTree(Qt::SortOrder order) {
    // A re-filter builds every row list sorted by the current keys: the same order again sorts
    // nothing.
    if (mProxy->isSortedBy(order)) return;
    WaitCursor cursor;
    mUi.resultTreeView->sortByColumn(0, order);
}

void ResultViewer::resview_unitsChanged(gen_units_enum /*units*/) {
    jov::guardSlot(this, [&] {
        const QModelIndex current = mUi.resultTreeView->currentIndex();
        if (!isVisible() || !mProxy || !current.isValid()) return;
        const bool histogramFilterOn = mHistogramFilterOn;
        mHistogramFilterOn = false;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{mHistogramFilterOn, histogramFilterOn};
        // Collected afresh: the histogram asks the host for the values in the new units.
        mCollected = {};
        collectNodeResults(current, false, true, 0, 0, -1, false);
    });
}

void ResultViewer::histogram_histogramFilterChanged(double low, double high, int severity) {
    jov::guardSlot(this, [&] {
        const QModelIndex current = mUi.resultTreeView->currentIndex();
        if (!mProxy || !current.isValid()) return;
        mHistogramFilterOn = !(low == -1 && high == -1);
        collectNodeResults(current, true, false, low, high, severity, true);
        // The histogram's group actions act on exactly the results the filter kept, none when it
        // kept none.
        if (mHistogram)
            mHistogram->updateReportActions(static_cast<int>(mNodeResults.size()), countReported(mNodeResults));
    });
}

// --- Selection ---

void ResultViewer::setReportActionsEnabled(bool enabled) {
    if (!enabled) {
        mReportCurrent->setEnabled(false);
        mRemoveCurrent->setEnabled(false);
        return;
    }
    refreshReportActions();
}

void ResultViewer::on_resultTreeView_clicked(const QModelIndex& index) {
    jov::guardSlot(this, [this, &index] { selectIndex(index); });
}

void ResultViewer::selectIndex(const QModelIndex& index) {
    if (!mWindow || !mProxy || mWindow->isLoadingResults()) return;
    mCurrentResult = -1;
    mToggleClassification->setEnabled(mProxy->canToggleClassification(index));
    // No result is current yet: the actions follow the node, none stays enabled for the result
    // shown before.
    updateActionsFor(index);
    setReportActionsEnabled(false);
    UpdatesOff updatesOff(mUi.resultTreeView);
    // A row inside a category lists results of that category only: the Category view's action
    // rows show them as a category row does, so that the pane, the board and the steps agree.
    if (!mProxy->canShowResults(index) && !mProxy->isWithinCategory(index)) {
        mWindow->clearResultDetails();
        // Nothing is shown of such a node (an action or checklist), but its results are its own,
        // not those of the node selected before: the count, and the steps into it, are right.
        mNodeResults.clear();
        forgetWorstSeverities();
        mProxy->collectMeasInfos(index, mNodeResults);
        return;
    }
    mHistogramFilterOn = false;
    if (mProxy->visibleMeasurementCount(index) != 1) {
        collectNodeResults(index, true, mProxy->isWithinCategory(index), 0, 0, -1, true);
        return;
    }
    if (mAaType == 8 && index.data(ItemTypeRole).toInt() == Net) {
        QList<meas_index_struc*> records;
        mProxy->collectMeasInfos(index, records);
        if (records.size() == 1 && records.first()) {
            bool valid = false;
            mWindow->isValidCadNet(records.first()->chkid, records.first()->action_ind, &valid);
            if (valid) {
                mWindow->showNetDetails(mProxy->sourceDisplayText(index).toString());
                mNodeResults.clear();
                return;
            }
        }
    }
    collectNodeResults(index, false, true, 0, 0, -1, true);
    gotoFirstResult();
}

void ResultViewer::collectNodeResults(const QModelIndex& index, bool nodeSelected, bool withinCategory, double low,
                                      double high, int severity, bool clearShowAll) {
    WaitCursor cursor;
    mNodeResults.clear();
    if (mHistogramFilterOn) {
        mProxy->collectMeasInfosInRange(index, low, high, severity, mNodeResults);
        if (mNodeResults.isEmpty()) {
            cursor.release();
            QeltQMessageBox box;
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(jov::catalogueText("@$@#jov_res@$@#GENERAL@$@#2331@$@#Filter by histogram"));
            box.setText(
                jov::catalogueText("@$@#jov_res@$@#GENERAL@$@#2331@$@#Filter found no results.\n"
                                   "Please re-select category and try again."));
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return;
        }
    } else {
        mNodeResults = resultsBelow(index);
    }
    const QString innerName = index.data(CategoryInnerNameRole).toString();
    CategoryFlagsInfo* flags = mNames ? mNames->categoryFlagsInfoByName(innerName) : nullptr;
    mWindow->updateDistributionActions(worstSeverityByLayer(index), flags, mNodeResults, nodeSelected, clearShowAll,
                                       mWindow->currentSeverityFilter());
    mWindow->showCategoryDescription(innerName, index.data(PathTextRole).toString(), mNodeResults, withinCategory);
    updateIssueList(index);
}

const QList<meas_index_struc*>& ResultViewer::resultsBelow(const QModelIndex& node) {
    if (!showsCollectedResults(node)) {
        mCollected = {};
        mProxy->collectMeasInfos(node, mCollected.results);
        mCollected.node = node;
        mCollected.rowsGeneration = mProxy->rowsGeneration();
    }
    return mCollected.results;
}

bool ResultViewer::showsCollectedResults(const QModelIndex& node) const {
    const QModelIndex collected = mCollected.node;
    if (!collected.isValid() || mCollected.rowsGeneration != mProxy->rowsGeneration()) return false;
    const auto isAtOrBelow = [](QModelIndex index, const QModelIndex& above) {
        for (; index.isValid(); index = index.parent())
            if (index == above) return true;
        return false;
    };
    // Below a node lie a part of its rows: as many are all of them, in the same order.
    return (isAtOrBelow(node, collected) || isAtOrBelow(collected, node)) &&
           mProxy->visibleMeasurementCount(node) == mProxy->visibleMeasurementCount(collected);
}

void ResultViewer::onDownShortcut() {
    jov::guardSlot(this, [this] { moveSelection(true); });
}

void ResultViewer::onUpShortcut() {
    jov::guardSlot(this, [this] { moveSelection(false); });
}

void ResultViewer::moveSelection(bool down) {
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (!current.isValid()) return;
    const QModelIndex next = down ? mUi.resultTreeView->indexBelow(current) : mUi.resultTreeView->indexAbove(current);
    if (!next.isValid()) return;
    mUi.resultTreeView->setCurrentIndex(next);
    mUi.resultTreeView->scrollTo(next);
    selectIndex(next);
}

// --- Stepping ---

QModelIndex ResultViewer::firstLeaf(QModelIndex index) const {
    while (index.isValid() && hasChildren(index)) index = mProxy->index(0, 0, index);
    return index;
}

QModelIndex ResultViewer::lastLeaf(QModelIndex index) const {
    while (index.isValid() && hasChildren(index)) index = mProxy->index(mProxy->rowCount(index) - 1, 0, index);
    return index;
}

void ResultViewer::gotoFirstResult() { gotoEndResult(false); }

void ResultViewer::gotoLastResult() { gotoEndResult(true); }

// The first or last result below the current node: its leaf becomes current, and its results are
// collected when it is another node.
void ResultViewer::gotoEndResult(bool last) {
    const QModelIndex start = mUi.resultTreeView->currentIndex();
    if (!start.isValid() || !mProxy) return;
    // A chosen histogram bar keeps the steps on its results, which the start node lists.
    const QModelIndex node = mHistogramFilterOn ? start : last ? lastLeaf(start) : firstLeaf(start);
    if (!node.isValid()) return;
    enterNode(start, node, false);
    mCurrentResult = last ? mNodeResults.size() - 1 : 0;
    finishStep(start, node, false);
}

void ResultViewer::gotoNextResult() {
    const QModelIndex start = mUi.resultTreeView->currentIndex();
    if (!start.isValid() || !mProxy) return;
    QModelIndex node = start;
    if (walksItsOwnResults(start) && mCurrentResult + 1 >= mNodeResults.size()) {
        QModelIndex climb = start;
        while (climb.isValid() && climb.row() + 1 >= mProxy->rowCount(climb.parent())) climb = climb.parent();
        if (!climb.isValid()) return;  // the end of the tree
        node = climb.sibling(climb.row() + 1, 0);
        if (node.data(ItemTypeRole).toInt() != Net) mCurrentResult = -1;
    }
    if (node != start ? hasChildren(node) : !walksItsOwnResults(start)) {
        node = firstLeaf(node);
        if (!node.isValid()) return;
        mCurrentResult = 0;
    } else {
        ++mCurrentResult;
    }
    setUpdatesEnabled(false);
    if (enterNode(start, node, true) && !mWindow->isDistributionShown()) mCurrentResult = 0;
    finishStep(start, node, true);
}

void ResultViewer::gotoPreviousResult() {
    const QModelIndex start = mUi.resultTreeView->currentIndex();
    if (!start.isValid() || !mProxy) return;
    QModelIndex node = start;
    if (walksItsOwnResults(start) && mCurrentResult - 1 < 0) {
        QModelIndex climb = start;
        while (climb.isValid() && climb.row() - 1 < 0) climb = climb.parent();
        if (!climb.isValid()) return;  // the start of the tree
        node = climb.sibling(climb.row() - 1, 0);
        mCurrentResult = mProxy->visibleMeasurementCount(node);
    }
    int k;
    if (node != start ? hasChildren(node) : !walksItsOwnResults(start)) {
        node = lastLeaf(node);
        if (!node.isValid()) return;
        k = mProxy->visibleMeasurementCount(node) - 1;
    } else {
        k = --mCurrentResult;
    }
    mCurrentResult = k;
    setUpdatesEnabled(false);
    if (enterNode(start, node, true)) {
        mCurrentResult = k;
        if (mWindow->isDistributionShown()) ++mCurrentResult;
    }
    finishStep(start, node, true);
}

// A leaf steps through its results, and so does any node while a histogram bar limits them: the
// steps stay on the bar's results until they are used up.
bool ResultViewer::walksItsOwnResults(const QModelIndex& node) const {
    return mHistogramFilterOn || !hasChildren(node);
}

// Makes the step's node current; another node than the start has its results collected (the
// histogram filter off) and is announced with a beep. True when the node changed.
bool ResultViewer::enterNode(const QModelIndex& start, const QModelIndex& node, bool withinCategory) {
    mUi.resultTreeView->setCurrentIndex(node);
    if (node == start) return false;
    mHistogramFilterOn = false;
    collectNodeResults(node, false, withinCategory, 0, 0, -1, false);
    mWindow->beepForNodeChange();
    return true;
}

void ResultViewer::finishStep(const QModelIndex& start, const QModelIndex& node, bool restoreUpdates) {
    {
        struct Restore {
            QWidget* widget;
            bool active;
            ~Restore() {
                if (!active) return;
                widget->setUpdatesEnabled(true);
                widget->update();
            }
        } restore{this, restoreUpdates};
        showCurrentResult();
        mToggleClassification->setEnabled(mProxy->canToggleClassification(node));
        if (node == start) {
            CategoryFlagsInfo* flags =
                mNames ? mNames->categoryFlagsInfoByName(node.data(CategoryInnerNameRole).toString()) : nullptr;
            mWindow->updateLayerViewedIcons(worstSeverityByLayer(node), flags, mNodeResults,
                                            mWindow->currentSeverityFilter());
        }
    }
    settleLayouts();
}

const QHash<int, int>& ResultViewer::worstSeverityByLayer(const QModelIndex& node) {
    // The table depends on the results below the node and their severities only; viewing them
    // changes neither, so it holds until the tree or the counters are rebuilt, for every node
    // that holds the same results.
    if (!mWorstByLayerNode.isValid() || !holdsSameResults(mWorstByLayerNode, node)) {
        mWorstByLayer.clear();
        mProxy->collectWorstSeverityByLayer(node, mWorstByLayer);
        mWorstByLayerNode = node;
    }
    return mWorstByLayer;
}

bool ResultViewer::holdsSameResults(const QModelIndex& a, const QModelIndex& b) const {
    if (!a.isValid() || !b.isValid()) return false;
    // Every node from below up to above is its parent's one row in the model.
    const auto onlyRowsUpTo = [this](QModelIndex below, const QModelIndex& above) {
        for (; below != above; below = below.parent())
            if (!below.isValid() || mProxy->modelRowCount(below.parent()) != 1) return false;
        return true;
    };
    return onlyRowsUpTo(a, b) || onlyRowsUpTo(b, a);
}

void ResultViewer::forgetWorstSeverities() {
    mWorstByLayerNode = QPersistentModelIndex();
    mWorstByLayer.clear();
}

QList<meas_index_struc*> ResultViewer::currentResultList() {
    QList<meas_index_struc*> list;
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (!current.isValid()) return list;
    mUi.resultTreeView->scrollTo(current);
    if (mCurrentResult < 0 || mCurrentResult >= mNodeResults.size()) return list;
    meas_index_struc* record = mNodeResults.at(mCurrentResult);
    if (!record || record->meas_layer_ind < 0) return list;
    mLastShownIndex = current;
    list.append(record);
    return list;
}

void ResultViewer::showCurrentResult() {
    const QList<meas_index_struc*> list = currentResultList();
    setReportActionsEnabled(!list.isEmpty());
    if (list.isEmpty()) return;
    if (mAaType == 8) mWindow->recalcNetlistOnce();
    mWindow->showMeasurementAndMarkViewed(list);
}

void ResultViewer::reshowCurrentResult() {
    const QList<meas_index_struc*> list = currentResultList();
    if (!list.isEmpty()) mWindow->showMeasurement(list);
}

QModelIndex ResultViewer::stepNodeOf(const QModelIndex& row) const {
    QList<QModelIndex> chain;
    for (QModelIndex up = row.parent(); up.isValid(); up = up.parent()) chain.prepend(up);
    for (const QModelIndex& node : chain)
        if (!hasChildren(node)) return node;
    return QModelIndex();
}

bool ResultViewer::selectMeasurement(const meas_index_struc& measurement) {
    bool selected = false;
    jov::guardSlot(this, [&] {
        if (!mWindow || !mProxy || mWindow->isLoadingResults()) return;
        const QModelIndex row = mProxy->firstShownMeasurement(measurement);
        const QModelIndex node = row.isValid() ? stepNodeOf(row) : QModelIndex();
        if (!node.isValid()) return;
        meas_index_struc* record = mProxy->measInfo(row);
        const QModelIndex start = mUi.resultTreeView->currentIndex();
        UpdatesOff updatesOff(this);
        mUi.resultTreeView->setCurrentIndex(node);
        // The node's results as collected, unless they are another node's or a histogram range
        // left this one out.
        int position = node == start ? mNodeResults.indexOf(record) : -1;
        if (position < 0) {
            mHistogramFilterOn = false;
            collectNodeResults(node, false, true, 0, 0, -1, false);
            position = mNodeResults.indexOf(record);
        }
        mCurrentResult = position;
        finishStep(start, node, false);
        selected = position >= 0;
    });
    return selected;
}

void ResultViewer::showAllResults() {
    jov::guardSlot(this, [this] {
        const QModelIndex current = mUi.resultTreeView->currentIndex();
        if (!current.isValid() || !mProxy) return;
        WaitCursor cursor;
        QList<meas_index_struc*> records;
        mProxy->collectMeasInfos(current, records);
        mWindow->showAllMeas(records);
    });
}

void ResultViewer::on_actionToggle_feature_classification_triggered() { toggleFeatureClassification(); }

void ResultViewer::toggleFeatureClassification() {
    jov::guardSlot(this, [this] {
        const QModelIndex current = mUi.resultTreeView->currentIndex();
        if (!mProxy || !mProxy->canToggleClassification(current)) return;
        mUi.resultTreeView->collapse(current);
        if (!isVisible()) return;
        jov::ResultLoadingScope loading(mWindow);
        mProxy->toggleClassificationShown(current);
        refilter(true);
    });
}

void ResultViewer::setCurrentResultState(int level, int itemKey, bool viewed) {
    const QModelIndex current = mUi.resultTreeView->currentIndex();
    if (mCurrentResult < 0 || mCurrentResult >= mNodeResults.size() || !current.isValid()) return;
    markViewed(mNodeResults.at(mCurrentResult), level, itemKey, viewed);
}

bool ResultViewer::setResultState(const meas_index_struc* measurement, int level, int itemKey, bool viewed) {
    return measurement && markViewed(measurement, level, itemKey, viewed);
}

bool ResultViewer::markViewed(const meas_index_struc* measurement, int level, int itemKey, bool viewed) {
    if (mViewTypes.isEmpty()) return false;
    // The page's own payload of that result: its record is the key of the viewed set. Every view
    // lists that payload; the shown one has its rows at hand.
    DataModel* keyModel = mCurrentModel ? mCurrentModel : checkedModel(mViewTypes.first());
    const QList<QModelIndex> rows = keyModel->measurementIndexes(*measurement);
    if (rows.isEmpty()) return false;
    const meas_index_struc* key = keyModel->measInfo(rows.first());
    if (mViewed.contains(key) == viewed) return false;  // no change, no count
    if (viewed)
        mViewed.insert(key);
    else
        mViewed.remove(key);
    if (!mMarkedSinceLoad.remove(key)) mMarkedSinceLoad.insert(key);
    UpdatesOff updatesOff(mUi.resultTreeView);
    {
        // Only the counts in the ancestors' texts change, never rows or their (uniform) height:
        // the models tell nobody, the tree repaints once instead of measuring every changed row
        // again on each step, and the proxy builds no row lists for the rows the tree does not
        // show (it would, to pass on a change below them).
        // Every view counts the change; the shared category counters count it once.
        bool categoryCounted = false;
        // A view that lists its results later counts the change then.
        for (int viewType : mViewTypes) {
            if (mPendingRows.count(viewType) != 0) continue;
            DataModel* dataModel = modelOf(viewType);
            const QSignalBlocker quiet(dataModel);
            for (const QModelIndex& row : dataModel->measurementIndexes(*measurement)) {
                dataModel->setViewed(row, level, categoryCounted ? -1 : itemKey, viewed);
                categoryCounted = true;
            }
        }
    }
    mUi.resultTreeView->viewport()->update();
    return true;
}

meas_index_struc* ResultViewer::currentMeasData() const {
    if (mCurrentResult < 0 || mCurrentResult >= mNodeResults.size()) return nullptr;
    meas_index_struc* measData = mNodeResults.at(mCurrentResult);
    JOV_CHECK_L_PTR(measData, jov::kMissingArgument);
    return measData->meas_layer_ind < 0 ? nullptr : measData;
}

bool ResultViewer::currentNodeResults(QList<meas_index_struc*>& out) {
    if (mLastShownIndex.isValid()) mUi.resultTreeView->scrollTo(mLastShownIndex);
    if (mNodeResults.isEmpty()) return false;
    out = mNodeResults;
    return true;
}

QString ResultViewer::currentPathText() const {
    QModelIndex index = mUi.resultTreeView->currentIndex();
    QStringList parts;
    for (; index.isValid(); index = index.parent()) parts.prepend(index.data(ToolTipRole).toString());
    return parts.join(QStringLiteral(" -> "));
}

namespace {
// Each node counts the shown results below it, so the top rows add up to the page's figure.
int sumOverTopRows(const ResViewSortFilterProxyModel* proxy,
                   int (ResViewSortFilterProxyModel::*count)(const QModelIndex&) const) {
    if (!proxy || !proxy->dataModel()) return 0;
    int sum = 0;
    for (int row = 0; row < proxy->rowCount(); ++row) sum += (proxy->*count)(proxy->index(row, 0));
    return sum;
}
}  // namespace

bool ResultViewer::listsResultsTwice() const { return DataModel::entityTypeOf(ViewType(mViewType)) != Measurement; }

// An entity view lists a result below each of its entities; the page's figures count it once.
QList<meas_index_struc*> ResultViewer::distinctShownResults() const {
    QList<meas_index_struc*> out;
    if (!mProxy || !mProxy->dataModel()) return out;
    QSet<const meas_index_struc*> seen;
    QList<meas_index_struc*> below;
    for (int row = 0; row < mProxy->rowCount(); ++row) {
        below.clear();
        mProxy->collectMeasInfos(mProxy->index(row, 0), below);
        for (meas_index_struc* record : qAsConst(below))
            if (record && !seen.contains(record)) {
                seen.insert(record);
                out.append(record);
            }
    }
    return out;
}

int ResultViewer::shownResultCount() const {
    if (listsResultsTwice()) return distinctShownResults().size();
    return sumOverTopRows(mProxy, &ResViewSortFilterProxyModel::visibleMeasurementCount);
}
int ResultViewer::reportedResultCount() const {
    if (listsResultsTwice()) return countReported(distinctShownResults());
    return sumOverTopRows(mProxy, &ResViewSortFilterProxyModel::reportedCount);
}
int ResultViewer::viewedResultCount() const {
    if (!listsResultsTwice()) return sumOverTopRows(mProxy, &ResViewSortFilterProxyModel::viewedCount);
    const QList<meas_index_struc*> shown = distinctShownResults();
    return int(
        std::count_if(shown.begin(), shown.end(), [this](const meas_index_struc* r) { return mViewed.contains(r); }));
}
