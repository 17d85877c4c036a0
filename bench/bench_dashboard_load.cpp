// The dashboard over generated jobs of about 10^5 and 10^6 measurements on boards of matching
// size (thousands of nets and components, so entity views spread over thousands of nodes), loaded
// through the stand-in host's board viewer: the load to ready (time per measurement) beside building
// the same trees alone from recorded load values in the same run, then every view used once (the
// time the views nobody showed take to list their results then), the heap the whole dashboard
// keeps per measurement at ready and with every view listed and a first result marked viewed, peak
// memory; in the result window, a click on the largest node, each filter change that the tool bar
// and the filter bar offer on a fully expanded page with its expansion restored, a view change, and
// the Summary's refresh.
#include "EBoardView.h"
#include "IBoardViewUser.h"
#include "InternalException.h"
#include "bench_module.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_aasel.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "fake_page_services.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resviewfilterproxy.h"
#include "testing.h"
#include "testing_boardview.h"
#include "window/jov_translator.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"
#include "world/JobLoader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

#include <map>
#include <memory>

namespace {

using NullUser = host::testing::NullBoardViewUser;

// The load values a page receives, recorded from the host's answers in the dashboard's order;
// the two features of a measurement are kept once per distinct content.
class Recorder : public PageLoadObserver {
public:
    struct Action {
        QString checklistName, text;
        int index = 0;
        ActionInfo info;
        std::vector<categoryInfo> categories;
    };
    struct Measurement {
        int chkid, action, category, layerId, layerInd, measLayerInd, severity;
        bool viewed;
        QString layerName;
        int feature1, feature2;
    };
    std::vector<Action> actionList;
    std::vector<Measurement> measurements;
    std::vector<sres_meas_feature_info_struc> features;

    void actionsRead(const QString& name, const QList<ActionInfo*>& list) override {
        for (const ActionInfo* a : list) mActionInfo[name].append(*a);
    }
    void categoriesRead(const QString& name, int index, const QString& text,
                        const QList<categoryInfo*>& cats) override {
        Action a{name, text, index, mActionInfo.value(name).value(index), {}};
        for (const categoryInfo* c : cats) a.categories.push_back(*c);
        actionList.push_back(std::move(a));
    }
    void measurementRead(int chkid, int cat, int layerId, const QString& layerName, int layerInd, int measLayerInd,
                         int severity, bool viewed, const sres_meas_feature_info_struc& f1,
                         const sres_meas_feature_info_struc& f2) override {
        measurements.push_back({chkid, int(actionList.size()) - 1, cat, layerId, layerInd, measLayerInd, severity,
                                viewed, layerName, feature(f1), feature(f2)});
    }

private:
    int feature(const sres_meas_feature_info_struc& f) {
        std::string key(f.symbol_name);
        key += '\0';
        key += f.net_name;
        for (const char* p : {f.refdes, f.package_name, f.part_number, f.comp_type}) {
            key += '\0';
            key += p ? p : "";
        }
        key += char('0' + f.valid);
        auto [it, added] = mFeatures.emplace(key, int(features.size()));
        if (added) features.push_back(f);
        return it->second;
    }
    QHash<QString, QList<ActionInfo>> mActionInfo;
    std::map<std::string, int> mFeatures;
};

// Bytes the heap holds now (freed memory that the process keeps does not count).
double heapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The stand-in host's journal holds one entry per host call (one or more per measurement): host
// memory, not the dashboard's, so it is let go before the heap is read.
void releaseJournal() { std::vector<host::Call>().swap(host::world().journal); }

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
    const int rc =
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(JOV_SAMPLES_DIR "/tools/make_large_job.py"), QString::number(n), folder});
    if (rc != 0) return QString();
    return folders[n] = folder;
}

QModelIndex largestTopNode(ResViewSortFilterProxyModel* proxy) {
    QModelIndex largest;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QModelIndex top = proxy->index(row, 0);
        if (!largest.isValid() || proxy->visibleMeasurementCount(top) > proxy->visibleMeasurementCount(largest))
            largest = top;
    }
    return largest;
}

// A loaded dashboard over a job of about n measurements.
struct Loaded {
    NullUser user;
    std::unique_ptr<EBoardView> view;
    std::unique_ptr<JovDataManager> dm;
    std::unique_ptr<FakePageServices> window;
    std::unique_ptr<JovDashboard> dashboard;
    std::vector<std::unique_ptr<ChecklistInfo>> checklists;
    int measurements = 0;
    double loadSeconds = 0;  // to ready
    double listingSeconds = 0;  // every view used once afterwards
    double heapBeforeMb = 0;  // the host world with the job, before the dashboard loads
    double heapReadyMb = 0;
    double heapAfterMb = 0;  // every view listed and a first result marked viewed

    bool open(int n, bool shown, Recorder* recorder = nullptr) {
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
        window = std::make_unique<FakePageServices>(view.get(), dm.get(), recorder);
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
        releaseJournal();
        heapBeforeMb = heapInUseMb();
        QElapsedTimer timer;
        timer.start();
        const int outcome = dashboard->init(window.get(), dm.get(), nullptr, list, GEN_UNITS_MICRON, &reported, true,
                                            QStringLiteral("Etch"));
        loadSeconds = timer.nsecsElapsed() / 1e9;
        releaseJournal();
        heapReadyMb = heapInUseMb();
        timer.restart();
        listEveryView();
        listingSeconds = timer.nsecsElapsed() / 1e9;
        firstStep();
        heapAfterMb = heapInUseMb();
        return outcome == JovDashboard::LoadCompleted;
    }

    // A click on the current page's largest node and a first Next, as a user's first step: the
    // first result marked viewed builds the index that finds a result in every view.
    void firstStep() {
        ResultViewer* page = dashboard->currentResultViewer();
        if (!page || !page->proxy()) return;
        const QModelIndex largest = largestTopNode(page->proxy());
        if (!largest.isValid()) return;
        page->treeView()->setCurrentIndex(largest);
        page->selectIndex(largest);
        page->gotoNextResult();
    }

    // Uses every view of every page once, as a user going through them does: the views that list
    // their results when first used list them.
    void listEveryView() {
        for (int key = AssessmentArea::Etch; key <= AssessmentArea::Basic; ++key)
            if (AAResultViewer* page = dashboard->page(key))
                for (int viewType : page->resultViewer()->viewTypes()) page->resultViewer()->model(viewType);
    }

    // Empties every page and builds the recorded load values into them again, mapping each
    // category to its page and weight as the loader does, and ends the load as the loader does;
    // answers the seconds it took.
    double rebuildTrees(const Recorder& recorded) {
        AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
        QHash<int, QString> titles;
        for (const auto& c : checklists) titles.insert(c->id, c->title);
        struct Target {
            AAResultViewer* page;
            int weight;
            QString key, name;
        };
        std::vector<std::vector<Target>> targets;  // per recorded action, per category
        for (const Recorder::Action& a : recorded.actionList) {
            std::vector<Target> perCategory;
            for (const categoryInfo& c : a.categories) {
                const int area = store->areaTypeOf(a.info.name, c.name);
                perCategory.push_back({dashboard->page(area), store->categoryWeight(area, a.info.name, c.name),
                                       QStringLiteral("%1\n%2\n%3").arg(a.info.name, c.name, a.text), c.title});
            }
            targets.push_back(std::move(perCategory));
        }
        for (int key = AssessmentArea::Etch; key <= AssessmentArea::Basic; ++key)
            if (AAResultViewer* page = dashboard->page(key))
                page->setup(window.get(), dm.get(), GEN_UNITS_MICRON, true, key == AssessmentArea::Netlist);
        QElapsedTimer timer;
        timer.start();
        for (const Recorder::Measurement& m : recorded.measurements) {
            const Target& t = targets[size_t(m.action)][size_t(m.category)];
            if (!t.page) continue;
            const Recorder::Action& a = recorded.actionList[size_t(m.action)];
            t.page->loadData(m.chkid, titles.value(m.chkid), false, a.index, a.info.title, m.category, t.key, t.name,
                             t.weight, m.layerId, m.layerName, m.layerInd, m.measLayerInd, m.severity, m.viewed,
                             &recorded.features[size_t(m.feature1)], &recorded.features[size_t(m.feature2)]);
        }
        // As the load ends: each page's current view lists its results, the other views wait until
        // they are first used.
        for (int key = AssessmentArea::Etch; key <= AssessmentArea::Basic; ++key)
            if (AAResultViewer* page = dashboard->page(key)) {
                page->resultViewer()->finishLoad();
                page->resultViewer()->model(int(page->currentFilterView()));
            }
        return timer.nsecsElapsed() / 1e9;
    }
};

// The whole load through the host (its peak memory read before anything else runs), then the
// same trees built alone from the values the pages received, recorded in a second load.
void BM_DashboardLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        int measurements = 0;
        double loadSeconds = 0;
        {
            Loaded loaded;
            if (!loaded.open(n, false)) {
                state.SkipWithError("job not loaded");
                return;
            }
            measurements = std::max(1, loaded.measurements);
            loadSeconds = loaded.loadSeconds;
            state.counters["measurements"] = loaded.measurements;
            state.counters["ns_per_measurement"] = loadSeconds * 1e9 / measurements;
            state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
            state.counters["views_listed_ns_per_measurement"] = loaded.listingSeconds * 1e9 / measurements;
            state.counters["ready_bytes_per_measurement"] =
                (loaded.heapReadyMb - loaded.heapBeforeMb) * 1024 * 1024 / measurements;
            state.counters["dashboard_bytes_per_measurement"] =
                (loaded.heapAfterMb - loaded.heapBeforeMb) * 1024 * 1024 / measurements;
        }
        Recorder recorded;
        Loaded recording;
        if (!recording.open(n, false, &recorded)) {
            state.SkipWithError("job not loaded");
            return;
        }
        const double treesSeconds = recording.rebuildTrees(recorded);
        state.SetIterationTime(loadSeconds);
        state.counters["trees_ns_per_measurement"] = treesSeconds * 1e9 / measurements;
        state.counters["load_to_trees"] = loadSeconds / std::max(1e-9, treesSeconds);
    }
}
BENCHMARK(BM_DashboardLoad)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The result window open on the Etch page of a job of about n measurements, its pages served by
// the window itself (the board viewer, the detail pane and the histogram follow a click).
class OpenWindow {
public:
    ~OpenWindow() {
        if (mJovNum >= 0) jov__proxy_close_jov(mJovNum, 0, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool open(int n) {
        host::testing::reset();
        host::testing::setWindowsOff(false);
        QString error;
        if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) return false;
        host::world().productFolders[16] = mUser.path();
        const QString folder = jobFolder(n);
        const int jobId = folder.isEmpty() ? 0 : host::loadJob(folder, &error);
        if (jobId < 1) return false;
        if (!bench::initModule(&mTable)) return false;
        host::testing::setJournalOn(false);
        const int stepId = host::world().job(jobId)->steps.front()->id;
        if (jov__proxy_open_jov(stepId, &mJovNum, 0, 0, 0, "Etch") != 0 || mJovNum < 0) return false;
        auto* window = reinterpret_cast<QMainWindow*>(jov_instances[mJovNum].rv);
        if (!window) return false;
        window->resize(1600, 1000);
        QApplication::processEvents();
        auto* dashboard = window->findChild<JovDashboard*>();
        for (AAResultViewer* page : dashboard ? dashboard->findChildren<AAResultViewer*>() : QList<AAResultViewer*>())
            if (page->isVisible()) mPage = page;
        return mPage && mPage->resultViewer()->proxy();
    }

    AAResultViewer* page() const { return mPage; }
    ResultViewer* results() const { return mPage->resultViewer(); }
    QComboBox* combo(const char* name) const { return mPage->findChild<QComboBox*>(QString::fromLatin1(name)); }

private:
    QTemporaryDir mUser;
    Dfm2Proxy mTable{};
    int mJovNum = -1;
    AAResultViewer* mPage = nullptr;
};

// The Etch page of the result window fully expanded: a mouse click on its largest node, or one
// filter change with the expansion restored, through the page's own slot as the tool bar or the
// filter bar sends it (the severity also as the proxy's setter and a re-filter), the view and the
// order through the filter bar's combo boxes. Each ends with the events it posted handled and
// the tree laid out. Jobs of 268000 and 2680000 measurements put about 10^5 and 10^6 results on
// that page.
enum PageStep {
    Click,
    Severity,
    SeveritySlot,
    FlagSlot,
    DirectionSlot,
    RevisionSlot,
    OrderCombo,
    EntitySlot,
    ViewCombo
};

void BM_ExpandedPage(benchmark::State& state) {
    OpenWindow window;
    if (!window.open(int(state.range(0)))) {
        state.SkipWithError("window not opened");
        return;
    }
    ResultViewer* page = window.results();
    page->expandAll(true);
    ResViewSortFilterProxyModel* proxy = page->proxy();
    const QPersistentModelIndex largest = largestTopNode(proxy);
    const auto kind = static_cast<PageStep>(state.range(1));
    QComboBox* views = window.combo("viewComboBox");
    QComboBox* order = window.combo("orderComboBox");
    if (kind == ViewCombo && (!views || views->count() < 2)) {
        state.SkipWithError("the page has one view");
        return;
    }
    if (kind == OrderCombo && (!order || order->count() < 2)) {
        state.SkipWithError("the page has one order");
        return;
    }
    QTreeView* tree = page->treeView();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        switch (kind) {
            case Click: {
                state.PauseTiming();
                tree->scrollTo(largest);
                const QPoint at = tree->visualRect(largest).center();
                state.ResumeTiming();
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                break;
            }
            case Severity:
                proxy->setSeverity(flip ? 3 : 1);
                page->refilter(false);
                break;
            case SeveritySlot:
                page->resultFilter_severityChanged(flip ? 3 : 1);
                break;
            case FlagSlot:
                page->resultFilter_flagsChanged(flip ? FlagOff : FlagNoTest, FlagNoTest, FlagNoTest, FlagNoTest);
                break;
            case DirectionSlot:
                page->resultFilter_processDirectionChanged(flip ? LeftToRight : 0);
                break;
            case RevisionSlot:
                page->resultFilter_revCmpModeChanged(flip ? Unsolved : Current);
                break;
            case OrderCombo:
                order->setCurrentIndex(flip ? 1 : 0);
                break;
            case EntitySlot:
                page->resultFilter_entityFilterChanged(Net, flip ? QStringLiteral("N1*") : QString());
                break;
            case ViewCombo:
                views->setCurrentIndex(flip ? 1 : 0);
                page->expandAll(true);
                break;
        }
        // The events the change posted, then the tree lays its rows out again, as it does before
        // the user sees them (a sort, for one, only marks the rows for it).
        QApplication::processEvents();
        tree->doItemsLayout();
    }
    state.counters["node_results"] = largest.isValid() ? proxy->visibleMeasurementCount(largest) : 0;
    state.counters["page_results"] = page->measurementCount();
}
BENCHMARK(BM_ExpandedPage)
    ->Args({268000, Click})
    ->Args({268000, Severity})
    ->Args({1000000, Click})
    ->Args({1000000, Severity})
    ->Args({2680000, Severity})
    ->ArgsProduct({{268000, 2680000},
                   {SeveritySlot, FlagSlot, DirectionSlot, RevisionSlot, OrderCombo, EntitySlot, ViewCombo}})
    ->Unit(benchmark::kMillisecond);

// The Summary's refresh reads the category counters only: its time does not grow with the results.
void BM_SummaryRefresh(benchmark::State& state) {
    Loaded loaded;
    if (!loaded.open(int(state.range(0)), true)) {
        state.SkipWithError("job not loaded");
        return;
    }
    AASelection* summary = loaded.dashboard->summary();
    for (auto _ : state) summary->refreshSummary();
    state.counters["measurements"] = loaded.measurements;
}
BENCHMARK(BM_SummaryRefresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
