// Shared set-up of the dashboard tests: the demo board step with the built install tree, a real
// board viewer on the step, and a result window fake that forwards the page services to it.
#pragma once

#include "host_fixture.h"
#include "testing_boardview.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"

#include "EBoardView.h"
#include "IBoardViewUser.h"
#include "InternalException.h"
#include "hostbridge/jov_dm.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_res.h"
#include "model/jov_aaman.h"
#include "model/jov_iresultwindow.h"
#include "window/jov_translator.h"

#include <QAction>
#include <QApplication>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class NullBoardUser : public host::testing::NullBoardViewUser {
public:
    NullBoardUser() { title = QStringLiteral("Result Viewer"); }
};

// The result window as the pages see it: every loading service forwards to the board viewer and
// throws the host status of a failed call, as the window's services do.
class FakeWindow : public IPageServices, public IResultWindow {
public:
    explicit FakeWindow(EBoardView* view, JovDataManager* dataManager) : mView(view), mDataManager(dataManager) {}

    // Window state.
    bool fullFunctionality = true;
    bool dataManagerReady = true;
    bool suppressProgress = true;
    bool distributionShown = false;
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
    int maxLoading = 0;
    int clears = 0;
    int checklistShownQueries = 0;
    std::vector<std::vector<meas_index_struc>> shownAndMarked;
    std::vector<std::vector<meas_index_struc>> categoryShown;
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
        reportCurrent = &mReportCurrent;
        reportGroup = &mReportGroup;
    }
    IResultWindow* resultWindow() override { return this; }

    void getActions(const QString& checklistName, QList<ActionInfo*>& actions) override {
        actionsAsked.push_back(checklistName.toStdString());
        throwOnFailure(mDataManager->getActions(checklistName, actions));
    }
    void getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                             QList<categoryInfo*>& categories, int* numMeas) override {
        throwOnFailure(mView->getActionCategories(checklistName, actionIndex, actionText, categories, numMeas));
    }
    void setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** collection) override {
        throwOnFailure(mView->setupOrderedMeasCollection(chkid, actionIndex, collection));
        collectionsOpened.push_back(chkid);
    }
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) override {
        ++collectionsReleased;
        throwOnFailure(mView->deleteOrderedMeasCollection(collection));
    }
    bool getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd, int* layerId,
                     QString* layerName, int* layerInd, int* measLayerInd, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2) override {
        uchar found = 0;
        throwOnFailure(mView->getMeasInfo(collection, chkid, index, categoryInd, layerId, layerName, layerInd,
                                          measLayerInd, severity, viewed, reported, feature1, feature2, &found));
        if (!found) return false;
        ++measReads;
        if (afterMeasRead) afterMeasRead(measReads, categoryInd, measLayerInd);
        return true;
    }
    bool isTemporarySupplierChecklist(int) override { return false; }
    void isChecklistShown(int chkid, bool* shown) override {
        ++checklistShownQueries;
        *shown = !hiddenChecklists.contains(chkid);
    }
    void beginResultLoading() override { maxLoading = std::max(maxLoading, ++loading); }
    int endResultLoading() override { return loading = std::max(0, loading - 1); }
    bool isLoadingResults() const override { return loading > 0; }

    void clearResultDetails() override { ++clears; }
    void showMeasurementAndMarkViewed(const QList<meas_index_struc*>& list) override {
        shownAndMarked.push_back(copy(list));
    }
    void showMeasurement(const QList<meas_index_struc*>&) override {}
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
        mView->getMeasFilterInfo(index, point, viewed, toBeFixed, ignored, reported, previouslyFound, solved, nullptr,
                                 nullptr, nullptr);
        if (showChklist) *showChklist = !hiddenChecklists.contains(index->chkid);
        if (processDirection) *processDirection = 0;
    }
    int getMinDisplayedSeverity(int* severity) override {
        *severity = 1;
        return 0;
    }
    double getMeasValue(meas_index_struc* index) override { return mView->getMeasValue(index); }

private:
    static void throwOnFailure(int status) {
        if (status != 0) throw InternalException(status);
    }
    static std::vector<meas_index_struc> copy(const QList<meas_index_struc*>& list) {
        std::vector<meas_index_struc> out;
        for (meas_index_struc* m : list) out.push_back(*m);
        return out;
    }

    EBoardView* mView;
    JovDataManager* mDataManager;
    QAction mReportCurrent{nullptr};
    QAction mReportGroup{nullptr};
};

class DashboardTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        QString error;
        ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) << error.toStdString();
        jov::installCatalogueTranslator();
        const int jobId = loadSampleJob("demo_board");
        step = host::world().job(jobId)->steps.front().get();
        view = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        dataManager = std::make_unique<JovDataManager>(step->id);
        window = std::make_unique<FakeWindow>(view.get(), dataManager.get());
        dashboard = std::make_unique<JovDashboard>();
        dashboard->resize(400, 800);
        for (const host::Checklist& c : step->checklists) {
            auto info = std::make_unique<ChecklistInfo>();
            info->id = c.id;
            info->name = c.name;
            info->title = c.title.isEmpty() ? c.name : c.title;
            info->count = static_cast<int>(c.actions.size());
            checklists.push_back(std::move(info));
        }
    }
    void TearDown() override {
        dashboard.reset();
        window.reset();
        dataManager.reset();
        view.reset();
        HostTest::TearDown();
    }

    QList<ChecklistInfo*> all() const {
        QList<ChecklistInfo*> list;
        for (const auto& c : checklists) list.append(c.get());
        return list;
    }
    ChecklistInfo* named(const char* name) const {
        for (const auto& c : checklists)
            if (c->name == QLatin1String(name)) return c.get();
        throw std::runtime_error(name);
    }
    int init(QList<ChecklistInfo*> list, bool revisionCompare = true, const QString& tab = QString()) {
        reported = -1;
        return dashboard->init(window.get(), dataManager.get(), nullptr, list, GEN_UNITS_MICRON, &reported,
                               revisionCompare, tab);
    }
    // The number of measurements the pages hold.
    int loadedCount() const {
        int n = 0;
        for (int key = -1; key <= 10; ++key)
            if (AAResultViewer* p = dashboard->page(key)) n += p->resultViewer()->measurementCount();
        return n;
    }
    // The page holding results that has a tab, after init.
    AAResultViewer* pageWithResults() const {
        for (int key = 0; key <= 8; ++key) {
            AAResultViewer* p = dashboard->page(key);
            if (p && p->resultViewer()->measurementCount() > 1 &&
                dashboard->tabWidget()->indexOf(p->parentWidget()) >= 1)
                return p;
        }
        return nullptr;
    }
    int totalMeasurements(const QString& checklistName = QString()) const {
        int n = 0;
        for (const host::Checklist& c : step->checklists)
            if (checklistName.isEmpty() || c.name == checklistName)
                for (const host::Action& a : c.actions)
                    for (const host::Category& cat : a.categories) n += static_cast<int>(cat.measurements.size());
        return n;
    }

    host::Step* step = nullptr;
    NullBoardUser user;
    std::unique_ptr<EBoardView> view;
    std::unique_ptr<JovDataManager> dataManager;
    std::unique_ptr<FakeWindow> window;
    std::unique_ptr<JovDashboard> dashboard;
    std::vector<std::unique_ptr<ChecklistInfo>> checklists;
    int reported = -1;
};
