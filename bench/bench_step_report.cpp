// The step report's tree at 10^4 and 10^5 findings: adding them one at a time under one node,
// removing them one at a time, saving the report and reading it back, beside the same work on a
// QDomDocument in the same run. Reported per finding, with the heap the tree holds and the file
// size.
#include "RepTree.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <memory>

namespace {

// Bytes malloc has handed out from its arenas, in MB. Blocks that malloc maps on their own are
// counted in hblkhd and are not part of this figure.
double heapMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
}

// The last number makes every name distinct, although the prefix repeats every 91 findings. For i
// = 100 it gives "CL-2-top-9--1-100".
QString findingName(int i) { return QStringLiteral("CL-%1-top-%2--1-%3").arg(i % 7).arg(i % 13).arg(i); }

// The finding's report attributes, as a result page fills them.
void fillFinding(RepItem* item, int i) {
    // QString::number keeps six significant digits, so i = 3 gives "0.375" and i = 99999 gives
    // "12499.9".
    item->addAttribute(QStringLiteral("value"), QString::number(i * 0.125));
    item->addAttribute(QStringLiteral("severity"), QStringLiteral("Red"));
    item->addAttribute(QStringLiteral("layer"), QStringLiteral("top"));
}

// Adds, saves, removes and reads back in that order: the save needs the full tree, and the read
// needs the saved file. The variables are assigned rather than summed, so the counters show the
// last pass.
void BM_ReportTree(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    double add = 0, remove = 0, save = 0, read = 0, heldMb = 0, readMb = 0;
    qint64 fileBytes = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        // Taken before the model exists, so the held figure includes the model and its two upper
        // nodes as well as the findings.
        const double before = heapMb();
        auto model = std::make_unique<RepModel>(QStringLiteral("Report"));
        RepItem* body = model->addRepItem(nullptr, QStringLiteral("ReportBody"), QString(), QString());
        RepItem* node = model->addRepItem(body, QStringLiteral("Level"), QStringLiteral("name"), QStringLiteral("A"));
        t.start();
        for (int i = 0; i < n; ++i) {
            // The names are distinct, so each call has to find that there is no such child before
            // it adds one. By then the node already holds i findings.
            RepItem* item = model->findOrAddRepItem(node, QStringLiteral("Measurement"), QStringLiteral("name"),
                                                    findingName(i), QStringLiteral("name"));
            fillFinding(item, i);
        }
        // Nanoseconds to microseconds per finding: 50 ms for 10,000 findings gives 5. The time is
        // stored before the heap is read, which keeps that reading out of it.
        add = t.nsecsElapsed() / 1e3 / n;
        heldMb = heapMb() - before;
        t.restart();
        if (!model->saveReport(path)) state.SkipWithError("save failed");
        save = t.nsecsElapsed() / 1e3 / n;
        fileBytes = QFileInfo(path).size();
        t.restart();
        // Removes in the order of adding, so the finding asked for is always the oldest one left.
        for (int i = 0; i < n; ++i)
            model->removeFromReport(node, QStringLiteral("Measurement"), QStringLiteral("name"), findingName(i));
        remove = t.nsecsElapsed() / 1e3 / n;
        // Frees the first tree before the next heap reading, so that its memory does not blur what
        // the loaded tree takes.
        model.reset();
        const double beforeRead = heapMb();
        t.restart();
        // Built inside the timed span and alive until the end of the pass, so the heap reading
        // below still sees the whole tree.
        RepModel back;
        if (!back.loadReport(path)) state.SkipWithError("read failed");
        read = t.nsecsElapsed() / 1e3 / n;
        readMb = heapMb() - beforeRead;
        benchmark::DoNotOptimize(back.countItemsByTag(QStringLiteral("Measurement")));
    }
    state.counters["add_us"] = add;
    state.counters["remove_us"] = remove;
    state.counters["save_us"] = save;
    state.counters["read_us"] = read;
    // Back from microseconds per finding to milliseconds for the file: 4 us times 100,000 findings
    // is 400 ms.
    state.counters["read_total_ms"] = read * n / 1e3;
    state.counters["held_MB"] = heldMb;
    // Heap growth for each MB of file: 30 MB for a file of 12 MB gives 2.5.
    state.counters["read_MB_per_file_MB"] = readMb / (static_cast<double>(fileBytes) / (1024.0 * 1024.0));
}

// The same findings as elements of a QDomDocument: each add looks for an equal sibling first, as
// a tree without a key index must.
void BM_DomBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    double add = 0, remove = 0, save = 0, read = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Report"));
        doc.appendChild(root);
        QDomElement node = doc.createElement(QStringLiteral("Level"));
        root.appendChild(node);
        // Walks the siblings from the first one and returns a null element when none has the name.
        const auto find = [&](const QString& name) {
            for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                if (e.attribute(QStringLiteral("name")) == name) return e;
            return QDomElement();
        };
        t.start();
        for (int i = 0; i < n; ++i) {
            const QString name = findingName(i);
            // No name repeats, so this never skips and each scan runs over all earlier siblings:
            // 10,000 adds make about 50 million comparisons.
            if (!find(name).isNull()) continue;
            QDomElement e = doc.createElement(QStringLiteral("Measurement"));
            e.setAttribute(QStringLiteral("name"), name);
            e.setAttribute(QStringLiteral("value"), QString::number(i * 0.125));
            e.setAttribute(QStringLiteral("severity"), QStringLiteral("Red"));
            e.setAttribute(QStringLiteral("layer"), QStringLiteral("top"));
            node.appendChild(e);
        }
        add = t.nsecsElapsed() / 1e3 / n;
        t.restart();
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(doc.toByteArray());
        out.close();
        save = t.nsecsElapsed() / 1e3 / n;
        t.restart();
        // Here the match is always the first child, so the scan ends at once, unlike in the adds.
        for (int i = 0; i < n; ++i) node.removeChild(find(findingName(i)));
        remove = t.nsecsElapsed() / 1e3 / n;
        t.restart();
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        QDomDocument back;
        back.setContent(&in);
        read = t.nsecsElapsed() / 1e3 / n;
    }
    state.counters["add_us"] = add;
    state.counters["remove_us"] = remove;
    state.counters["save_us"] = save;
    state.counters["read_us"] = read;
}

BENCHMARK(BM_ReportTree)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// The baseline grows with the square of the findings: 10^5 would take minutes.
BENCHMARK(BM_DomBaseline)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
