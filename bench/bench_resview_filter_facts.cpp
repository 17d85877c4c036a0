// The result window's filter facts over every measurement of the sample step, with a checklist
// filter of 8, 64 and 512 entries: a filter pass that keeps the shown states and category
// directions it has worked out, beside passes that work them out for every measurement; and a
// category description's wildcard look-up in a large group.
#include "VCheckBoxList.h"
#include "bench_module.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "testing.h"
#include "window/jov_catdesc.h"
#include "window/jov_resview.h"
#include "world/HostInstall.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <vector>

namespace {

struct OpenWindow {
    QTemporaryDir user;
    Dfm2Proxy table{};
    Resview* rv = nullptr;
    int jovNum = -1;
    std::vector<meas_index_struc> measurements;

    explicit OpenWindow(int filterEntries) {
        host::testing::reset();
        QString error;
        host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error);
        host::world().productFolders[16] = user.path();
        host::loadJob(QStringLiteral(JOV_SAMPLES_DIR "/jobs/demo_board"), &error);
        host::Step& step = *host::world().jobs.back()->steps.front();
        bench::initModule(&table);
        host::testing::setWindowsOff(false);
        jov__proxy_open_jov(step.id, &jovNum, 0, 0, 1, "");
        host::testing::setWindowsOff(true);
        rv = jovNum >= 0 ? jov_instances[jovNum].rv : nullptr;
        if (!rv) return;
        auto* filter = rv->findChild<VCheckBoxList*>(QStringLiteral("checklistFilterCheckBoxList"));
        for (int i = 0; filter && i < filterEntries; ++i)
            filter->addCheckItem(QStringLiteral("entry %1").arg(i), i % 2 == 0, 100000 + i);
        for (const host::Checklist& c : step.checklists) {
            if (filter) filter->addCheckItem(c.name, true, c.id);
            for (size_t a = 0; a < c.actions.size(); ++a)
                for (size_t k = 0; k < c.actions[a].categories.size(); ++k)
                    for (size_t m = 0; m < c.actions[a].categories[k].measurements.size(); ++m)
                        measurements.push_back({c.id, int(a), int(k), -1, 0, int(m)});
        }
        host::testing::clearJournal();
    }
    ~OpenWindow() {
        if (rv) jov__proxy_close_jov(jovNum, 0, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (JovInstance& slot : jov_instances) slot.stpid = -1;
        host::testing::reset();
    }

    void ask(meas_index_struc& m) {
        QPoint at;
        bool flags[6];
        bool shown = false;
        QString low, high;
        int direction = 0;
        rv->measurementFilterInfo(&m, at, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &shown, 10,
                                  &low, &high, &direction);
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(direction);
    }
};

// One filter pass: the facts are worked out once per checklist and category name.
void BM_FilterPassKept(benchmark::State& state) {
    OpenWindow w(static_cast<int>(state.range(0)));
    if (!w.rv) return state.SkipWithError("no window");
    for (auto _ : state) {
        w.rv->beginResultLoading();  // a new load forgets what it kept
        for (meas_index_struc& m : w.measurements) w.ask(m);
        w.rv->endResultLoading();
        host::testing::clearJournal();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(w.measurements.size()));
}

// The same pass with nothing kept between measurements.
void BM_FilterPassPerMeasurement(benchmark::State& state) {
    OpenWindow w(static_cast<int>(state.range(0)));
    if (!w.rv) return state.SkipWithError("no window");
    for (auto _ : state) {
        for (meas_index_struc& m : w.measurements) {
            w.rv->beginResultLoading();
            w.ask(m);
            w.rv->endResultLoading();
        }
        host::testing::clearJournal();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(w.measurements.size()));
}

// One wildcard look-up of a category description in a group of 1,000 and 8,000 keys, the last
// of which matches.
void BM_CategoryDescriptionLookup(benchmark::State& state) {
    QByteArray text = "category.default.version=8.2.1\n";
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) text += QStringLiteral("pads.%1_clearance*=text %1\n").arg(i).toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    jov::CategoryDescriptionTable table;
    jov::readCategoryDescriptions(buffer, true, table);
    const QString key = QStringLiteral("%1_CLEARANCE*").arg(keys - 1);
    for (auto _ : state) benchmark::DoNotOptimize(jov::findCategoryDescription(table, QStringLiteral("pads"), key));
}

}  // namespace

BENCHMARK(BM_CategoryDescriptionLookup)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterPassKept)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterPassPerMeasurement)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
