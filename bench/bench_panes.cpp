// The panes over large result sets: the board viewer's markers of a node of 10^4 to 10^6 results
// (the click on the node in the result window that shows them all, and a pan over them), the
// histogram's build and a resolution change over 10^5 and 10^6 values against a plain sort of the
// same values, and the detail pane's update on a click (independent of N).
#include "EBoardView.h"
#include "bench_module.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "model/jov_resviewfilterproxy.h"
#include "panes/jov_hist.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_resdetail.h"
#include "testing.h"
#include "window/jov_resview.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// The demo board with one category that holds n results spread over the board.
struct BigNode {
    explicit BigNode(int n) {
        host::testing::reset();
        QString error;
        const int jobId = host::loadJob(QStringLiteral(JOV_SAMPLES_DIR "/jobs/demo_board"), &error);
        step = host::world().job(jobId)->steps.front().get();
        host::Checklist& chk = step->checklists.front();
        host::Category& cat = chk.actions.front().categories.front();
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> x(1, 159), y(1, 99);
        cat.measurements.resize(static_cast<size_t>(n));
        for (host::Measurement& m : cat.measurements) {
            m.location = QPointF(x(rng), y(rng));
            m.severity = static_cast<int>(rng() % 4);
            m.layer = 3;
        }
        keys.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            keys[static_cast<size_t>(i)] = {chk.id, 0, 0, -1, 3, i};
            list.append(&keys[static_cast<size_t>(i)]);
        }
        view = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, nullptr);
        view->resize(1200, 800);
        view->zoomHome();
    }
    ~BigNode() {
        view.reset();
        host::testing::reset();
    }
    void paint() {
        QImage image(view->size(), QImage::Format_ARGB32);
        view->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }

    host::Step* step = nullptr;
    std::vector<meas_index_struc> keys;
    QList<meas_index_struc*> list;
    std::unique_ptr<EBoardView> view;
};

// The result window open on the demo board with the big node on its Etch page, served by the
// window's own page services.
class BigNodeWindow {
public:
    explicit BigNodeWindow(int n) : mNode(n) {}
    ~BigNodeWindow() {
        if (mJovNum >= 0) jov__proxy_close_jov(mJovNum, 0, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool open() {
        host::testing::setWindowsOff(false);
        QString error;
        if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) return false;
        host::world().productFolders[16] = mUser.path();
        if (!bench::initModule(&mTable)) return false;
        host::testing::setJournalOn(false);
        if (jov__proxy_open_jov(mNode.step->id, &mJovNum, 0, 0, 0, "Etch") != 0 || mJovNum < 0) return false;
        window = reinterpret_cast<Resview*>(jov_instances[mJovNum].rv);
        if (!window) return false;
        window->resize(1600, 1000);
        QApplication::processEvents();
        auto* dashboard = window->findChild<JovDashboard*>();
        page = dashboard ? dashboard->currentResultViewer() : nullptr;
        if (!page || !page->proxy()) return false;
        for (int row = 0; row < page->proxy()->rowCount(); ++row) {
            const QModelIndex top = page->proxy()->index(row, 0);
            if (!node.isValid() ||
                page->proxy()->visibleMeasurementCount(top) > page->proxy()->visibleMeasurementCount(node))
                node = top;
        }
        return node.isValid();
    }

    Resview* window = nullptr;
    ResultViewer* page = nullptr;
    QPersistentModelIndex node;

private:
    BigNode mNode;
    QTemporaryDir mUser;
    Dfm2Proxy mTable{};
    int mJovNum = -1;
};

// A mouse click on the node in the window: the page collects the node's results and hands them
// to the board viewer, which draws them once (with the detail pane and histogram updated).
void BM_MarkersClick(benchmark::State& state) {
    BigNodeWindow big(static_cast<int>(state.range(0)));
    if (!big.open()) {
        state.SkipWithError("window not opened");
        return;
    }
    QTreeView* tree = big.page->treeView();
    EBoardView* board = big.window->boardViewer();
    for (auto _ : state) {
        state.PauseTiming();
        tree->scrollTo(big.node);
        const QPoint at = tree->visualRect(big.node).center();
        state.ResumeTiming();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        QImage image(board->size(), QImage::Format_ARGB32);
        board->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["node_results"] = big.page->currentNodeResultCount();
    state.SetLabel("click, show all and paint");
}
BENCHMARK(BM_MarkersClick)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Panning over the shown results: each step repaints from the viewer's marker grid.
void BM_MarkersPan(benchmark::State& state) {
    BigNode node(static_cast<int>(state.range(0)));
    node.view->showAllMeas(node.list, false);
    node.view->zoom(4);
    int direction = 0;
    for (auto _ : state) {
        node.view->pan(direction++ % 2 ? EBoardView::PanLeft : EBoardView::PanRight);
        node.paint();
    }
}
BENCHMARK(BM_MarkersPan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

std::vector<HistMeasValue> randomValues(int n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> value(0, 2.0e6);
    std::vector<HistMeasValue> values(static_cast<size_t>(n));
    for (HistMeasValue& v : values) v = {value(rng), static_cast<int>(rng() % 4)};
    return values;
}

QList<HistMeasValue*> pointers(std::vector<HistMeasValue>& values) {
    QList<HistMeasValue*> out;
    out.reserve(static_cast<int>(values.size()));
    for (HistMeasValue& v : values) out << &v;
    return out;
}

const QList<QColor> kColours{Qt::red, Qt::yellow, Qt::green, Qt::blue};

// Baseline: sorting the same values by severity and value, which any build must do.
void BM_HistogramSortBaseline(benchmark::State& state) {
    std::vector<HistMeasValue> values = randomValues(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QList<HistMeasValue*> list = pointers(values);
        std::sort(list.begin(), list.end(), [](const HistMeasValue* a, const HistMeasValue* b) {
            return a->severity != b->severity ? a->severity < b->severity : a->value < b->value;
        });
        benchmark::DoNotOptimize(list.front());
    }
}
BENCHMARK(BM_HistogramSortBaseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HistogramBuild(benchmark::State& state) {
    std::vector<HistMeasValue> values = randomValues(static_cast<int>(state.range(0)));
    Histogram histogram;
    for (auto _ : state) {
        histogram.setValues(pointers(values), 1, kColours);
        histogram.rebuild(GEN_UNITS_PER_MIL * 10);
        histogram.redraw();
    }
    state.counters["bars"] = histogram.bins().size();
}
BENCHMARK(BM_HistogramBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A resolution change rebuilds the bars from the sorted values.
void BM_HistogramResolutionChange(benchmark::State& state) {
    std::vector<HistMeasValue> values = randomValues(static_cast<int>(state.range(0)));
    Histogram histogram;
    histogram.setValues(pointers(values), 1, kColours);
    int resolution = GEN_UNITS_PER_MIL * 10;
    for (auto _ : state) {
        resolution = resolution == GEN_UNITS_PER_MIL * 10 ? GEN_UNITS_PER_MIL * 20 : GEN_UNITS_PER_MIL * 10;
        histogram.rebuild(resolution);
        histogram.redraw();
    }
}
BENCHMARK(BM_HistogramResolutionChange)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The detail pane's update for a clicked result: its cost does not depend on the node's size.
void BM_DetailShowResult(benchmark::State& state) {
    ResultDetails details;
    details.setSeverityColours(kColours, ERF_RANGE_TYPE_RED_BELOW);
    auto record = std::make_unique<MeasResultRecord>();
    std::memset(record.get(), 0, sizeof *record);
    std::strcpy(record->layer_name, "top");
    std::strcpy(record->value, "3.2 mil");
    std::strcpy(record->range, "Width: 3 4 5 = Red");
    record->element_count = 1;
    record->elements[0].kind = MEAS_ELEMENT_NET;
    std::strcpy(record->elements[0].net.name, "GND");
    for (auto _ : state) details.showResult(QStringLiteral("Etch -> Width"), *record, 5, QString(), true, true);
}
BENCHMARK(BM_DetailShowResult)->Unit(benchmark::kMicrosecond);

}  // namespace
