// Stepping through the results of one node of a result page with the page's own Next and
// Previous (ResultViewer::gotoNextResult, gotoPreviousResult), each result shown and marked viewed
// as the window does, in the Category, Default and Net views of the Etch page, for nodes of 10^4,
// 10^5 and 10^6 results. Reports the time per step; it should not grow with the node.
#include "dashboard/jov_res.h"
#include "fake_page_services.h"
#include "model/jov_aaman.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"
#include "window/jov_translator.h"
#include "world/HostInstall.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kSteps = 5000;  // per direction: the first results forwards, the last ones backwards
constexpr int kLayerId = 3;

// The window as the page sees it while stepping: every shown result is marked viewed on the page,
// as the window's Set Viewed does; board work is the host's and is left out.
class SteppingServices : public FakePageServices {
public:
    SteppingServices() : FakePageServices(nullptr, nullptr) {}
    ResultViewer* page = nullptr;
    bool markViewed = true;  // each run marks the other way, so every step changes the counts

    void showMeasurementAndMarkViewed(const QList<meas_index_struc*>& list) override {
        page->setCurrentResultState(list.first()->meas_layer_ind % 2, kLayerId, markViewed);
    }
    void showCategoryDescription(const QString&, const QString&, const QList<meas_index_struc*>&, bool) override {}
    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int, QString*,
                               QString*, int* processDirection) override {
        point = QPoint(index->meas_layer_ind % 1000, index->meas_layer_ind / 1000);
        *viewed = *toBeFixed = *ignored = *reported = *solved = *previouslyFound = false;
        if (showChklist) *showChklist = true;
        if (processDirection) *processDirection = 0;
    }
    double getMeasValue(meas_index_struc* index) override { return index->meas_layer_ind; }
};

bool loadAreas() {
    static const bool loaded = [] {
        QString error;
        if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) return false;
        const QString file = QStringLiteral(JOV_INSTALL_DIR "/all/aaJov.xmlz");
        return AssessmentAreaStore::instance(true)->load(file, file, true);
    }();
    return loaded;
}

// An Etch page whose one category, layer, net and padstack hold n results: every view has one
// leaf node of n results, all of them red or yellow, so that the default severity filter shows
// every one.
struct SteppingPage {
    SteppingServices services;
    DiMan names;
    ResultViewer page;
    sres_meas_feature_info_struc feature{};
    sres_meas_feature_info_struc none{};

    SteppingPage(int n, ViewType view) {
        feature.valid = 1;
        std::snprintf(feature.symbol_name, sizeof feature.symbol_name, "r150");
        std::snprintf(feature.net_name, sizeof feature.net_name, "GND");
        services.page = &page;
        page.init(AssessmentArea::Etch, &services, nullptr, nullptr, nullptr, nullptr, &names);
        const QString checklist = QStringLiteral("Signal Checks");
        const QString action = QStringLiteral("Signal layer checks");
        const QString key = QStringLiteral("signal_layer_checks\np2p\nSpacing");
        const QString category = QStringLiteral("Pad to pad spacing");
        const QString layer = QStringLiteral("signal_1");
        for (int i = 0; i < n; ++i)
            page.loadData(1, checklist, false, 0, action, 0, key, category, 90, kLayerId, layer, 2, i, i % 2, false,
                          &feature, &none);
        page.resize(400, 800);
        page.show();
        page.setView(view);
    }

    // The top node clicked, then First: the leaf of all results with its first result current.
    bool enterNode(int n) {
        ResViewSortFilterProxyModel* proxy = page.proxy();
        if (!proxy || proxy->rowCount() != 1) return false;
        const QModelIndex top = proxy->index(0, 0);
        page.treeView()->setCurrentIndex(top);
        page.selectIndex(top);
        page.gotoFirstResult();
        return page.currentResultIndex() == 0 && page.nodeResults().size() == n &&
               proxy->visibleMeasurementCount(page.treeView()->currentIndex()) == n;
    }
};

void BM_PageStepping(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto view = static_cast<ViewType>(state.range(1));
    if (!loadAreas()) {
        state.SkipWithError("areas not loaded");
        return;
    }
    SteppingPage stepping(n, view);
    const int steps = std::min(kSteps, n - 1);
    double next = 0, previous = 0;
    int iterations = 0;
    for (auto _ : state) {
        if (!stepping.enterNode(n)) {
            state.SkipWithError("no node of all results");
            return;
        }
        stepping.services.markViewed = iterations % 2 == 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < steps; ++i) stepping.page.gotoNextResult();
        const double forwards = double(t.nsecsElapsed()) * 1e-9;
        if (stepping.page.currentResultIndex() != steps) {
            state.SkipWithError("stepping forwards went astray");
            return;
        }
        stepping.page.gotoLastResult();
        t.restart();
        for (int i = 0; i < steps; ++i) stepping.page.gotoPreviousResult();
        const double backwards = double(t.nsecsElapsed()) * 1e-9;
        if (stepping.page.currentResultIndex() != n - 1 - steps) {
            state.SkipWithError("stepping backwards went astray");
            return;
        }
        state.SetIterationTime(forwards + backwards);
        next += forwards;
        previous += backwards;
        ++iterations;
    }
    state.counters["node_results"] = n;
    state.counters["next_us_per_step"] = next * 1e6 / steps / iterations;
    state.counters["previous_us_per_step"] = previous * 1e6 / steps / iterations;
}

void views(benchmark::internal::Benchmark* b) {
    for (ViewType view : {ViewType::Category, ViewType::Default, ViewType::Net})
        for (int n : {10000, 100000, 1000000}) b->Args({n, int(view)});
}

}  // namespace

BENCHMARK(BM_PageStepping)->Apply(views)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
