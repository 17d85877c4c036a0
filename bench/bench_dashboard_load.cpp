// The dashboard over generated jobs of about 10^5 and 10^6 measurements, loaded through the
// stand-in host's board viewer: the load to ready (time per measurement and peak memory), a
// click on the largest node, and a filter change on a fully expanded page with its expansion
// restored.
#include "EBoardView.h"
#include "IBoardViewUser.h"
#include "InternalException.h"
#include "bridge/jov_dm.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_pageservices.h"
#include "dashboard/jov_res.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resviewfilterproxy.h"
#include "testing.h"
#include "testing_boardview.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"
#include "world/JobLoader.h"
#include "window/jov_translator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <map>
#include <memory>

namespace {

using NullUser = host::testing::NullBoardViewUser;

// The page services forwarded to the board viewer, as the result window will.
class Window : public jov::PageServices, public IResultWindow {
public:
    Window(EBoardView* view, JovDataManager* dm) : mView(view), mDm(dm) {}
    bool isFullFunctionality() const override { return true; }
    bool isDataManagerReady() const override { return true; }
    bool isDfm4Pads() const override { return false; }
    bool suppressesProgress() const override { return true; }
    void updateCustomizedTitle(int, const QString&, const QString&) override {}
    void onResultViewerTabChanged() override {}
    void applyCategoryDescriptionToggle() override {}
    void getReportActions(QAction*&, QAction*&) override {}
    IResultWindow* resultWindow() override { return this; }
    void getActions(const QString& name, QList<ActionInfo*>& out) override { check(mDm->getActions(name, out)); }
    void getActionCategories(const QString& name, int a, QString& text, QList<categoryInfo*>& cats, int* n) override {
        check(mView->getActionCategories(name, a, text, cats, n));
    }
    void setupOrderedMeasCollection(int chkid, int a, ordered_meas_collection_struc** c) override {
        check(mView->setupOrderedMeasCollection(chkid, a, c));
    }
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* c) override {
        check(mView->deleteOrderedMeasCollection(c));
    }
    bool getMeasInfo(ordered_meas_collection_struc* c, int chkid, int* index, int* cat, int* layerId, QString* layerName,
                     int* layerInd, int* measLayerInd, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* f1, sres_meas_feature_info_struc* f2) override {
        uchar found = 0;
        check(mView->getMeasInfo(c, chkid, index, cat, layerId, layerName, layerInd, measLayerInd, severity, viewed,
                                 reported, f1, f2, &found));
        return found != 0;
    }
    bool isTemporarySupplierChecklist(int) override { return false; }
    void isChecklistShown(int, bool* shown) override { *shown = true; }
    void beginResultLoading() override { ++mLoading; }
    int endResultLoading() override { return mLoading = std::max(0, mLoading - 1); }
    bool isLoadingResults() const override { return mLoading > 0; }
    void clearResultDetails() override {}
    void showMeasurementAndMarkViewed(const QList<meas_index_struc*>&) override {}
    void showMeasurement(const QList<meas_index_struc*>&) override {}
    void showAllMeas(const QList<meas_index_struc*>&) override {}
    bool isDistributionShown() override { return false; }
    void updateDistributionActions(const QHash<int, int>&, CategoryFlagsInfo*, const QList<meas_index_struc*>&, bool,
                                   bool, int) override {}
    void updateLayerViewedIcons(const QHash<int, int>&, CategoryFlagsInfo*, const QList<meas_index_struc*>&,
                                int) override {}
    void showCategoryDescription(const QString&, const QString&, const QList<meas_index_struc*>&, bool) override {}
    int currentSeverityFilter() override { return 1; }
    void recalcNetlistOnce() override {}
    void isValidCadNet(int, int, bool* valid) override { *valid = false; }
    void showNetDetails(const QString&) override {}
    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int, QString*,
                               QString*, int* processDirection) override {
        mView->getMeasFilterInfo(index, point, viewed, toBeFixed, ignored, reported, previouslyFound, solved, nullptr,
                                 nullptr, nullptr);
        *showChklist = true;
        *processDirection = 0;
    }
    int getMinDisplayedSeverity(int* severity) override {
        *severity = 1;
        return 0;
    }
    double getMeasValue(meas_index_struc* index) override { return mView->getMeasValue(index); }

private:
    static void check(int status) {
        if (status) throw InternalException(status);
    }
    EBoardView* mView;
    JovDataManager* mDm;
    int mLoading = 0;
};

// Resident memory now, in MB.
double rssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One generated job per size, written once per run.
QString jobFolder(int n) {
    static QTemporaryDir dir;
    static std::map<int, QString> folders;
    auto it = folders.find(n);
    if (it != folders.end()) return it->second;
    const QString folder = dir.filePath(QStringLiteral("large_%1").arg(n));
    const int rc = QProcess::execute(QStringLiteral("python3"), {QStringLiteral(JOV_SAMPLES_DIR "/tools/make_large_job.py"),
                                                                 QString::number(n), folder});
    if (rc != 0) return QString();
    return folders[n] = folder;
}

// A loaded dashboard over a job of about n measurements.
struct Loaded {
    NullUser user;
    std::unique_ptr<EBoardView> view;
    std::unique_ptr<JovDataManager> dm;
    std::unique_ptr<Window> window;
    std::unique_ptr<JovDashboard> dashboard;
    std::vector<std::unique_ptr<ChecklistInfo>> checklists;
    int measurements = 0;
    double loadSeconds = 0;
    double rssBeforeMb = 0;   // the host world with the job, before the dashboard loads
    double rssAfterMb = 0;

    bool open(int n, bool shown) {
        host::testing::reset();
        host::testing::setWindowsOff(true);
        QString error;
        if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) return false;
        const QString folder = jobFolder(n);
        if (folder.isEmpty()) return false;
        const int jobId = host::loadJob(folder, &error);
        if (jobId < 1) return false;
        host::Step* step = host::world().job(jobId)->steps.front().get();
        view = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        dm = std::make_unique<JovDataManager>(step->id);
        window = std::make_unique<Window>(view.get(), dm.get());
        dashboard = std::make_unique<JovDashboard>();
        dashboard->resize(400, 800);
        if (shown) dashboard->show();
        QList<ChecklistInfo*> list;
        for (const host::Checklist& c : step->checklists) {
            auto info = std::make_unique<ChecklistInfo>();
            info->id = c.id;
            info->name = c.name;
            info->title = c.name;
            info->count = int(c.actions.size());
            list.append(info.get());
            checklists.push_back(std::move(info));
            for (const host::Action& a : c.actions)
                for (const host::Category& cat : a.categories) measurements += int(cat.measurements.size());
        }
        int reported = 0;
        rssBeforeMb = rssMb();
        QElapsedTimer timer;
        timer.start();
        const int outcome = dashboard->init(window.get(), dm.get(), nullptr, list, GEN_UNITS_MICRON, &reported, true,
                                            QStringLiteral("Etch"));
        loadSeconds = timer.nsecsElapsed() / 1e9;
        rssAfterMb = rssMb();
        return outcome == JovDashboard::LoadCompleted;
    }
};

void BM_DashboardLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        Loaded loaded;
        if (!loaded.open(n, false)) {
            state.SkipWithError("job not loaded");
            return;
        }
        state.SetIterationTime(loaded.loadSeconds);
        state.counters["measurements"] = loaded.measurements;
        state.counters["ns_per_measurement"] = loaded.loadSeconds * 1e9 / std::max(1, loaded.measurements);
        state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
        state.counters["dashboard_bytes_per_measurement"] =
            (loaded.rssAfterMb - loaded.rssBeforeMb) * 1024 * 1024 / std::max(1, loaded.measurements);
    }
}
BENCHMARK(BM_DashboardLoad)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The Etch page fully expanded: a click on its largest node, and a severity change with the
// expansion restored.
void BM_ExpandedPage(benchmark::State& state) {
    Loaded loaded;
    if (!loaded.open(int(state.range(0)), true)) {
        state.SkipWithError("job not loaded");
        return;
    }
    ResultViewer* page = loaded.dashboard->currentResultViewer();
    if (!page || !page->proxy()) {
        state.SkipWithError("no result page");
        return;
    }
    ResViewSortFilterProxyModel* proxy = page->proxy();
    QPersistentModelIndex largest;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QModelIndex top = proxy->index(row, 0);
        if (!largest.isValid() || proxy->visibleMeasurementCount(top) > proxy->visibleMeasurementCount(largest))
            largest = top;
    }
    const bool click = state.range(1) == 0;
    int severity = 1;
    for (auto _ : state) {
        if (click) {
            page->treeView()->setCurrentIndex(largest);
            page->selectIndex(largest);
        } else {
            severity = severity == 1 ? 3 : 1;
            proxy->setSeverity(severity);
            page->refilter(false);
        }
    }
    state.counters["node_results"] = proxy->visibleMeasurementCount(largest);
    state.counters["page_results"] = page->measurementCount();
}
BENCHMARK(BM_ExpandedPage)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    jov::installCatalogueTranslator();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
