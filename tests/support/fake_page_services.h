// The result window as the dashboard's pages see it, for the dashboard tests and the benchmarks:
// every loading service forwards to a real board viewer and data manager and throws the host
// status of a failed call, as the window's services do; the rest records what the pages asked for.
#pragma once

#include "EBoardView.h"
#include "InternalException.h"
#include "dashboard/jov_ipageservices.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_iresultwindow.h"

#include <QAction>
#include <QSet>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Sees the load values as the pages receive them (the benchmarks record a load with it).
class PageLoadObserver {
public:
    // Virtual so that deleting an observer through this type runs its own destructor.
    // FakePageServices does not delete the observer it is given.
    virtual ~PageLoadObserver() = default;
    virtual void actionsRead(const QString& checklistName, const QList<ActionInfo*>& actions) = 0;
    virtual void categoriesRead(const QString& checklistName, int actionIndex, const QString& actionText,
                                const QList<categoryInfo*>& categories) = 0;
    // The two feature structures are the caller's own output variables. An observer that needs
    // them after the call must copy them.
    virtual void measurementRead(int chkid, int categoryInd, int layerId, const QString& layerName, int layerInd,
                                 int measLayerInd, int severity, bool viewed, const sres_meas_feature_info_struc& f1,
                                 const sres_meas_feature_info_struc& f2) = 0;
};

// Plays both interfaces at once: resultWindow() returns the object itself. Loading calls go to the
// view or the data manager, a failed status is thrown, and the observer is told after a success.
// Counters and lists are public so that a test can read and reset them.
class FakePageServices : public IPageServices, public IResultWindow {
public:
    // All three pointers are borrowed and must outlive this object. The observer may be null; the
    // view and the data manager are used without a check.
    FakePageServices(EBoardView* view, JovDataManager* dataManager, PageLoadObserver* observer = nullptr)
        : mView(view), mDataManager(dataManager), mObserver(observer) {}

    // Window state.
    bool fullFunctionality = true;
    bool dataManagerReady = true;
    bool suppressProgress = true;
    bool distributionShown = false;
    // Holds checklist ids. Both isChecklistShown() and measurementFilterInfo() read it, so the two
    // ways of asking agree.
    QSet<int> hiddenChecklists;
    bool validCadNet = false;
    // Called after each measurement read, with the count read so far (cancel or tamper here).
    std::function<void(int, int* categoryInd, int* measLayerInd)> afterMeasRead;

    // What the pages asked for.
    std::vector<std::string> actionsAsked;
    std::vector<int> collectionsOpened;
    int collectionsReleased = 0;
    int measReads = 0;
    int loading = 0;
    // The deepest nesting seen of begin and end calls. A value of 1 at the end shows that no load
    // was started inside another.
    int maxLoading = 0;
    int clears = 0;
    int checklistShownQueries = 0;
    // The lists hold copies of the structures, so they can be compared even after a page has freed
    // its own.
    std::vector<std::vector<meas_index_struc>> shownAndMarked;
    std::vector<std::vector<meas_index_struc>> categoryShown;
    std::vector<std::vector<meas_index_struc>> reshown;
    int shownResultClears = 0;
    std::vector<QString> netDetails;
    int tabChanges = 0;
    int descriptionToggles = 0;

    bool isFullFunctionality() const override { return fullFunctionality; }
    bool isDataManagerReady() const override { return dataManagerReady; }
    bool isDfm4Pads() const override { return false; }
    bool suppressesProgress() const override { return suppressProgress; }
    void updateCustomizedTitle(int, const QString&, const QString&) override {}
    void onResultViewerTabChanged() override { ++tabChanges; }
    void applyCategoryDescriptionToggle() override { ++descriptionToggles; }
    void getReportActions(QAction*& reportCurrent, QAction*& reportGroup) override {
        // The caller gets pointers to members of this object and must not delete them.
        reportCurrent = &mReportCurrent;
        reportGroup = &mReportGroup;
    }
    IResultWindow* resultWindow() override { return this; }

    void getActions(const QString& checklistName, QList<ActionInfo*>& actions) override {
        // Noted before the call, so a request that fails is recorded too. Collections are the
        // other way round: an id is added after the setup succeeded, and therefore counts
        // collections really opened.
        actionsAsked.push_back(checklistName.toStdString());
        throwOnFailure(mDataManager->getActions(checklistName, actions));
        if (mObserver) mObserver->actionsRead(checklistName, actions);
    }
    void getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                             QList<categoryInfo*>& categories, int* numMeas) override {
        throwOnFailure(mView->getActionCategories(checklistName, actionIndex, actionText, categories, numMeas));
        if (mObserver) mObserver->categoriesRead(checklistName, actionIndex, actionText, categories);
    }
    void setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** collection) override {
        throwOnFailure(mView->setupOrderedMeasCollection(chkid, actionIndex, collection));
        collectionsOpened.push_back(chkid);
    }
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) override {
        // Counted before the call that may throw, so a release is recorded even if the view
        // reports a failure.
        ++collectionsReleased;
        throwOnFailure(mView->deleteOrderedMeasCollection(collection));
    }
    bool getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd, int* layerId,
                     QString* layerName, int* layerInd, int* measLayerInd, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2) override {
        uchar found = 0;
        throwOnFailure(mView->getMeasInfo(collection, chkid, index, categoryInd, layerId, layerName, layerInd,
                                          measLayerInd, severity, viewed, reported, feature1, feature2, &found));
        // Nothing found ends the reading. It is not an error, and neither the counter, the
        // observer nor the hook sees it.
        if (!found) return false;
        ++measReads;
        // The observer comes before the hook, so it records the values as the view gave them,
        // before a test changes the category or layer index through the hook's pointers.
        if (mObserver)
            mObserver->measurementRead(chkid, *categoryInd, *layerId, *layerName, *layerInd, *measLayerInd, *severity,
                                       *viewed, *feature1, *feature2);
        if (afterMeasRead) afterMeasRead(measReads, categoryInd, measLayerInd);
        return true;
    }
    bool isTemporarySupplierChecklist(int) override { return false; }
    void isChecklistShown(int chkid, bool* shown) override {
        ++checklistShownQueries;
        *shown = !hiddenChecklists.contains(chkid);
    }
    // Begin, begin, end, begin takes the depth through 1, 2, 1, 2 and leaves the maximum at 2.
    void beginResultLoading() override { maxLoading = std::max(maxLoading, ++loading); }
    // Returns the depth that is left, so 0 tells the caller that the outermost load has ended. An
    // end without a begin stays at 0 and does not go negative.
    int endResultLoading() override { return loading = std::max(0, loading - 1); }
    bool isLoadingResults() const override { return loading > 0; }

    void clearResultDetails() override { ++clears; }
    void showMeasurementAndMarkViewed(const QList<meas_index_struc*>& list) override {
        shownAndMarked.push_back(copy(list));
    }
    void showMeasurement(const QList<meas_index_struc*>& list) override { reshown.push_back(copy(list)); }
    void clearShownResult() override { ++shownResultClears; }
    void showAllMeas(const QList<meas_index_struc*>&) override {}
    bool isDistributionShown() override { return distributionShown; }
    void updateDistributionActions(const QHash<int, int>&, CategoryFlagsInfo*, const QList<meas_index_struc*>&, bool,
                                   bool, int) override {}
    void updateLayerViewedIcons(const QHash<int, int>&, CategoryFlagsInfo*, const QList<meas_index_struc*>&,
                                int) override {}
    void showCategoryDescription(const QString&, const QString&, const QList<meas_index_struc*>& list, bool) override {
        categoryShown.push_back(copy(list));
    }
    int currentSeverityFilter() override { return 1; }
    void recalcNetlistOnce() override {}
    void isValidCadNet(int, int, bool* valid) override { *valid = validCadNet; }
    void showNetDetails(const QString& net) override { netDetails.push_back(net); }

    // IResultWindow
    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int, QString*,
                               QString*, int* processDirection) override {
        mView->getMeasFilterInfo(index, point, viewed, toBeFixed, ignored, reported, solved, previouslyFound, nullptr,
                                 nullptr, nullptr);
        // These two outputs may be null and are then skipped. The process direction is reported as
        // 0 for every measurement.
        if (showChklist) *showChklist = !hiddenChecklists.contains(index->chkid);
        if (processDirection) *processDirection = 0;
    }
    int getMinDisplayedSeverity(int* severity) override {
        *severity = 1;
        return 0;
    }
    double getMeasValue(meas_index_struc* index) override { return mView->getMeasValue(index); }

private:
    // Turns any status other than 0 into an exception that carries it, so a page under test meets
    // failures as exceptions and not as return values.
    static void throwOnFailure(int status) {
        if (status != 0) throw InternalException(status);
    }
    static std::vector<meas_index_struc> copy(const QList<meas_index_struc*>& list) {
        std::vector<meas_index_struc> out;
        out.reserve(static_cast<size_t>(list.size()));
        // Each entry is dereferenced, so the list must not hold null pointers.
        for (meas_index_struc* m : list) out.push_back(*m);
        return out;
    }

    EBoardView* mView;
    JovDataManager* mDataManager;
    PageLoadObserver* mObserver;
    QAction mReportCurrent{nullptr};
    QAction mReportGroup{nullptr};
};
