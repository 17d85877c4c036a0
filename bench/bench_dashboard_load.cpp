// The dashboard over generated jobs of about 10^5 and 10^6 measurements on boards of matching
// size (thousands of nets and components, so entity views spread over thousands of nodes), loaded
// through the stand-in host's board viewer: the load to ready (time per measurement, the heap the
// whole dashboard keeps per measurement, peak memory) beside building the same trees alone from
// recorded load values in the same run, a click on the largest node, and a filter change on a
// fully expanded page with its expansion restored.
#include "EBoardView.h"
#include "IBoardViewUser.h"
#include "InternalException.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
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
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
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

// A loaded dashboard over a job of about n measurements.
struct Loaded {
    NullUser user;
    std::unique_ptr<EBoardView> view;
    std::unique_ptr<JovDataManager> dm;
    std::unique_ptr<FakePageServices> window;
    std::unique_ptr<JovDashboard> dashboard;
    std::vector<std::unique_ptr<ChecklistInfo>> checklists;
    int measurements = 0;
    double loadSeconds = 0;
    double heapBeforeMb = 0;  // the host world with the job, before the dashboard loads
    double heapAfterMb = 0;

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
        heapAfterMb = heapInUseMb();
        return outcome == JovDashboard::LoadCompleted;
    }

    // Empties every page and builds the recorded load values into them again, mapping each
    // category to its page and weight as the loader does; answers the seconds it took.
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

// The Etch page fully expanded: a click on its largest node, and a severity change with the
// expansion restored. Jobs of 268000 and 2680000 measurements put about 10^5 and 10^6 results
// on that page.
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
    page->expandAll(true);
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
BENCHMARK(BM_ExpandedPage)
    ->Args({268000, 0})
    ->Args({268000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({2680000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
