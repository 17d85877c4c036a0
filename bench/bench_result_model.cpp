// Result tree model at 10^4, 10^5 and 10^6 measurements: building one view, a filter pass and the
// display of 50 rows, each beside the same work on the same tree in a QStandardItemModel, measured
// in the same run. Each build runs in a child process of its own, on a heap that no earlier tree
// left behind, in pairs with the model first and with the standard tree first; both ratios are
// reported.
// Stepping through results is measured on the page (bench_result_stepping).
#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_resviewitemdata.h"
#include "world/HostWorld.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStandardItemModel>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Answers filter facts from the index alone, as cheaply as the host's tables would.
class BenchWindow : public IResultWindow {
public:
    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int, QString*,
                               QString*, int* processDirection) override {
        const int m = index->meas_layer_ind;
        point = QPoint(m % 1000, m / 1000);
        *viewed = m % 3 == 0;
        *toBeFixed = false;
        *ignored = m % 17 == 0;
        *reported = m % 5 == 0;
        *solved = false;
        *previouslyFound = false;
        *showChklist = true;
        *processDirection = 0;
    }
    int getMinDisplayedSeverity(int* severity) override {
        *severity = 1;
        return 0;
    }
    double getMeasValue(meas_index_struc* index) override { return index->meas_layer_ind; }
};

// A step's results as the loader delivers them: checklist > action > category > layer, with
// about 50 results per category and layer spread over 8 feature labels.
struct Step {
    struct Row {
        int checklist, action, category, layer, measLayerIndex, severity, feature;
    };
    static constexpr int kLayers = 10;
    static constexpr int kPerCategoryLayer = 50;
    static constexpr int kLabels = 8;

    QStringList checklistNames, actionNames, categoryNames, innerNames, layerNames;
    std::vector<sres_meas_feature_info_struc> features;
    std::vector<Row> rows;

    explicit Step(int n) {
        const int categories = std::max(1, n / (kLayers * kPerCategoryLayer));
        const int checklists = std::max(1, categories / 48);
        const int actions = std::max(1, categories / 6);
        for (int c = 0; c < checklists; ++c) checklistNames << QStringLiteral("Checklist %1").arg(c);
        for (int a = 0; a < actions; ++a) actionNames << QStringLiteral("action_%1").arg(a);
        for (int c = 0; c < categories; ++c) {
            categoryNames << QStringLiteral("SMD;Pad spacing %1_ww").arg(c);
            innerNames << actionNames.at(c * actions / categories) + QLatin1Char('\n') + categoryNames.last();
        }
        for (int l = 0; l < kLayers; ++l) layerNames << QStringLiteral("signal_%1").arg(l);
        features.resize(64);
        for (size_t f = 0; f < features.size(); ++f) {
            std::memset(&features[f], 0, sizeof features[f]);
            features[f].valid = 1;
            std::snprintf(features[f].symbol_name, sizeof features[f].symbol_name, "r%zu", 100 + f);
        }
        rows.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const int category = std::min(categories - 1, i / (kLayers * kPerCategoryLayer));
            const int action = category * actions / categories;
            const int layer = (i / kPerCategoryLayer) % kLayers;
            const int checklist = std::min(checklists - 1, action * checklists / actions);
            rows.push_back({checklist, action, category, layer, i, i % 4, (i * 7) % kLabels});
        }
    }
};

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Views {
    BenchWindow window;
    DiMan diMan;
    std::vector<MeasData*> payloads;
    ~Views() { qDeleteAll(payloads); }
};

// Builds one view; payloads are created when none are given and kept in views.payloads.
void buildView(DataModel& model, const Step& step, Views& views, bool shared) {
    const bool create = !shared;
    for (size_t i = 0; i < step.rows.size(); ++i) {
        const Step::Row& r = step.rows[i];
        MeasData* m = model.addMeasurement(ViewType::Default, r.checklist, step.checklistNames.at(r.checklist), true,
                                           r.action, step.actionNames.at(r.action), r.category,
                                           step.innerNames.at(r.category), step.categoryNames.at(r.category),
                                           r.category % 100, r.layer, step.layerNames.at(r.layer), r.layer,
                                           r.measLayerIndex, r.severity, false, create ? nullptr : views.payloads[i],
                                           &step.features[size_t(r.feature)], &step.features[size_t(r.feature + 8)]);
        if (create) views.payloads.push_back(m);
    }
}

// The same tree in a QStandardItemModel, found and grown the same way (last path, then by name).
struct StandardTree {
    QStandardItemModel model;
    std::vector<QStandardItem*> chain;
    std::vector<QHash<QString, QStandardItem*>> byName;
    QHash<QStandardItem*, QHash<QString, QStandardItem*>> children;
    // Feature labels by the bytes of their two symbol names, formatted once per distinct pair, as
    // the model keeps its feature texts.
    QHash<QByteArray, QString> labels;

    const QString& label(const sres_meas_feature_info_struc& first, const sres_meas_feature_info_struc& second) {
        char key[sizeof first.symbol_name + 1 + sizeof second.symbol_name];
        const size_t n1 = qstrnlen(first.symbol_name, sizeof first.symbol_name);
        const size_t n2 = qstrnlen(second.symbol_name, sizeof second.symbol_name);
        std::memcpy(key, first.symbol_name, n1);
        key[n1] = '\0';
        std::memcpy(key + n1 + 1, second.symbol_name, n2);
        const int length = int(n1 + 1 + n2);
        const auto known = labels.constFind(QByteArray::fromRawData(key, length));
        if (known != labels.constEnd()) return *known;
        return *labels.insert(QByteArray(key, length),
                              QStringLiteral("%1 - %2").arg(QString::fromLocal8Bit(first.symbol_name, int(n1)),
                                                            QString::fromLocal8Bit(second.symbol_name, int(n2))));
    }

    QStandardItem* childNamed(QStandardItem* parent, const QString& name, int level) {
        if (size_t(level) < chain.size() && chain[size_t(level)] &&
            chain[size_t(level)]->parent() == (parent == model.invisibleRootItem() ? nullptr : parent) &&
            chain[size_t(level)]->text() == name)
            return chain[size_t(level)];
        QHash<QString, QStandardItem*>& known = children[parent];
        QStandardItem*& item = known[name];
        if (!item) {
            item = new QStandardItem(name);
            item->setData(QStringLiteral("Y"), VisibleRole);
            parent->appendRow(item);
        }
        if (chain.size() <= size_t(level)) chain.resize(size_t(level) + 1);
        chain[size_t(level)] = item;
        return item;
    }
    void build(const Step& step, const std::vector<MeasData*>& payloads) {
        for (size_t i = 0; i < step.rows.size(); ++i) {
            const Step::Row& r = step.rows[i];
            QStandardItem* node = model.invisibleRootItem();
            node = childNamed(node, step.checklistNames.at(r.checklist), 0);
            node = childNamed(node, step.actionNames.at(r.action), 1);
            node = childNamed(node, step.categoryNames.at(r.category), 2);
            node = childNamed(node, step.layerNames.at(r.layer), 3);
            node = childNamed(node, label(step.features[size_t(r.feature)], step.features[size_t(r.feature + 8)]), 4);
            auto* leaf = new QStandardItem;
            leaf->setData(QVariant::fromValue(payloads[i]), ItemRole);
            leaf->setData(QStringLiteral("Y"), VisibleRole);
            node->appendRow(leaf);
        }
    }
};

// One filter pass over the standard tree: each leaf's flag and the counts of the nodes.
int standardFilterPass(QStandardItem* item, IResultWindow& window, int threshold) {
    int visible = 0;
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        int count;
        if (child->rowCount() == 0) {
            auto* meas = child->data(ItemRole).value<MeasData*>();
            bool passes = meas->severity() <= threshold;
            if (passes) {
                QPoint p;
                bool f[7];
                int d;
                window.measurementFilterInfo(meas->measInfo(), p, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], -1,
                                             nullptr, nullptr, &d);
            }
            child->setData(passes ? QStringLiteral("Y") : QStringLiteral("N"), VisibleRole);
            count = passes ? 1 : 0;
        } else {
            count = standardFilterPass(child, window, threshold);
            child->setData(count > 0 ? QStringLiteral("Y") : QStringLiteral("N"), VisibleRole);
            child->setData(count, Qt::UserRole + 20);
        }
        visible += count;
    }
    return visible;
}

double seconds(QElapsedTimer& t) { return double(t.nsecsElapsed()) * 1e-9; }

void report(benchmark::State& state, int n, double ours, double baseline, int iterations) {
    state.counters["ns_per_meas"] = ours * 1e9 / double(n) / iterations;
    state.counters["std_ns_per_meas"] = baseline * 1e9 / double(n) / iterations;
    state.counters["speedup_vs_std"] = baseline / ours;
}

// Heap bytes per measurement of the first view (payloads and view), of a second view over the
// same payloads, and of the standard tree; measured apart from the timed runs.
struct Footprint {
    double payload, view, standard;
};

Footprint footprint(const Step& step) {
    Views views;
    size_t heap = heapInUse();
    DataModel first(&views.window, &views.diMan);
    buildView(first, step, views, false);
    const size_t firstBytes = heapInUse() - heap;
    heap = heapInUse();
    DataModel second(&views.window, &views.diMan);
    buildView(second, step, views, true);
    const size_t viewBytes = heapInUse() - heap;
    heap = heapInUse();
    StandardTree standard;
    standard.build(step, views.payloads);
    const size_t standardBytes = heapInUse() - heap;
    const double n = double(step.rows.size());
    return {double(firstBytes - std::min(firstBytes, viewBytes)) / n, double(viewBytes) / n, double(standardBytes) / n};
}

// The model's build of one view, payloads included, as a load makes them.
double timeModelBuild(const Step& step) {
    Views views;
    // The list the caller keeps the payloads in is made beforehand, as the standard tree's is.
    views.payloads.reserve(step.rows.size());
    QElapsedTimer t;
    t.start();
    DataModel model(&views.window, &views.diMan);
    buildView(model, step, views, false);
    return seconds(t);
}

// The standard tree's build over payloads made beforehand (not timed).
double timeStandardBuild(const Step& step) {
    std::vector<MeasData*> payloads;
    payloads.reserve(step.rows.size());
    for (const Step::Row& r : step.rows)
        payloads.push_back(new MeasData(r.checklist, r.action, r.layer, r.layer, r.category, r.category, -1,
                                        r.measLayerIndex, r.severity));
    QElapsedTimer t;
    t.start();
    double elapsed = 0;
    {
        StandardTree standard;
        standard.build(step, payloads);
        elapsed = seconds(t);
    }
    qDeleteAll(payloads);
    return elapsed;
}

// work() in a child process, whose heap is a copy of this one's: this process builds and frees
// no tree, so each child starts on a heap that holds the step and nothing freed by an earlier
// build (whose free lists the first large allocation would otherwise have to merge).
template <class Result, class Work>
Result inAChild(Work work) {
    int fds[2];
    if (pipe(fds) != 0) return work();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Result result = work();
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    close(fds[1]);
    Result result{};
    const bool read = child > 0 && ::read(fds[0], &result, sizeof result) == ssize_t(sizeof result);
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return read ? result : work();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_BuildView(benchmark::State& state) {
    const int n = int(state.range(0));
    const Step step(n);
    // The host is up and both kinds of tree have been built before, as in a session: the children
    // find the host's world made and the code of both builds linked, and no large tree freed.
    host::world();
    footprint(Step(64));
    const Footprint bytes = inAChild<Footprint>([&] { return footprint(step); });
    const auto model = [&] { return inAChild<double>([&] { return timeModelBuild(step); }); };
    const auto standard = [&] { return inAChild<double>([&] { return timeStandardBuild(step); }); };
    double ours = 0, baseline = 0;
    int iterations = 0;
    std::vector<double> ratioModelFirst, ratioStandardFirst;
    for (auto _ : state) {
        const double firstOurs = model();
        const double firstBaseline = standard();
        const double secondBaseline = standard();
        const double secondOurs = model();
        ratioModelFirst.push_back(firstBaseline / firstOurs);
        ratioStandardFirst.push_back(secondBaseline / secondOurs);
        const double elapsed = (firstOurs + secondOurs) / 2;
        state.SetIterationTime(elapsed);
        ours += elapsed;
        baseline += (firstBaseline + secondBaseline) / 2;
        ++iterations;
    }
    report(state, n, ours, baseline, iterations);
    state.counters["median_speedup_model_first"] = median(ratioModelFirst);
    state.counters["median_speedup_std_first"] = median(ratioStandardFirst);
    state.counters["view_bytes_per_meas"] = bytes.view;
    state.counters["payload_bytes_per_meas"] = bytes.payload;
    state.counters["std_bytes_per_meas"] = bytes.standard;
}

// A loaded view with its proxy, and the same tree in a standard model.
struct Loaded {
    Views views;
    std::unique_ptr<DataModel> model;
    ResViewSortFilterProxyModel proxy;
    StandardTree standard;
    explicit Loaded(const Step& step) {
        model = std::make_unique<DataModel>(&views.window, &views.diMan);
        buildView(*model, step, views, false);
        model->applyFilterIfDirty();
        proxy.setDataModel(model.get());
        proxy.sort(0);
        standard.build(step, views.payloads);
    }
};

void BM_FilterPass(benchmark::State& state) {
    const int n = int(state.range(0));
    const Step step(n);
    Loaded loaded(step);
    double ours = 0, baseline = 0;
    int iterations = 0, severity = 0;
    for (auto _ : state) {
        severity = 1 - severity;
        QElapsedTimer t;
        t.start();
        loaded.model->setSeverity(severity);
        loaded.model->applyFilterIfDirty();
        const double elapsed = seconds(t);
        t.restart();
        standardFilterPass(loaded.standard.model.invisibleRootItem(), loaded.views.window, severity);
        baseline += seconds(t);
        state.SetIterationTime(elapsed);
        ours += elapsed;
        ++iterations;
    }
    report(state, n, ours, baseline, iterations);
}

// The first 50 rows in displayed order, opening every row on the way.
template <class Model>
QList<QModelIndex> firstRows(const Model& model, int wanted) {
    QList<QModelIndex> rows;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent) && rows.size() < wanted; ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            rows << index;
            walk(index);
        }
    };
    walk(QModelIndex());
    return rows;
}

void BM_Display50Rows(benchmark::State& state) {
    const int n = int(state.range(0));
    const Step step(n);
    Loaded loaded(step);
    loaded.proxy.refilter();
    const QList<QModelIndex> rows = firstRows(loaded.proxy, 50);
    const QList<QModelIndex> standardRows = firstRows(loaded.standard.model, 50);
    double ours = 0, baseline = 0;
    int iterations = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QModelIndex& index : rows) {
            benchmark::DoNotOptimize(loaded.proxy.data(index, Qt::DisplayRole));
            benchmark::DoNotOptimize(loaded.proxy.data(index, Qt::DecorationRole));
        }
        const double elapsed = seconds(t);
        t.restart();
        for (const QModelIndex& index : standardRows) {
            benchmark::DoNotOptimize(loaded.standard.model.data(index, Qt::DisplayRole));
            benchmark::DoNotOptimize(loaded.standard.model.data(index, Qt::DecorationRole));
        }
        baseline += seconds(t);
        state.SetIterationTime(elapsed);
        ours += elapsed;
        ++iterations;
    }
    state.counters["ns_per_row"] = ours * 1e9 / 50 / iterations;
    state.counters["std_ns_per_row"] = baseline * 1e9 / 50 / iterations;
}

}  // namespace

BENCHMARK(BM_BuildView)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BuildView)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterPass)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Display50Rows)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
