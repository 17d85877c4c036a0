// Report generation as the user meets it, at 10^4 and 10^5 findings: the XML report, the HTML
// report (the intermediate text and the host's writer) and the Excel workbook (the install tree's
// tool run as the module runs it), each beside a like-for-like baseline in the same run; and the
// batch report of a generated step of about 10^6 measurements beside a plain walk that counts the
// same red and yellow measurements. Reported per finding or measurement, as ratios to the
// baselines, with the heap and peak memory (the tool's own peak for the workbook).
#include "RepTree.h"
#include "entry/jov_exports.h"
#include "reports/jov_reporthtml.h"
#include "reports/jov_reporttool.h"
#include "ruv.h"
#include "testing.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"
#include "world/JobLoader.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <malloc.h>
#include <sys/resource.h>

#include <map>
#include <memory>

namespace {

double heapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double peakMb(int who) {
    struct rusage usage {};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const QStringList kColumns{"Assessment-Area", "Severity", "Issue", "Measurement", "Layer", "LocationX", "LocationY"};

// A step report of n findings under areas and issues, as the result pages file them.
std::unique_ptr<RepModel> stepReport(int n) {
    auto model = std::make_unique<RepModel>(QStringLiteral("Report"));
    RepItem* header = model->addRepItem(nullptr, QStringLiteral("ReportHeader"), QString(), QString());
    model->addRepItem(header, QStringLiteral("Title"), QStringLiteral("text"), QStringLiteral("Benchmark <board>"));
    RepItem* body = model->addRepItem(nullptr, QStringLiteral("ReportBody"), QString(), QString());
    RepItem* issue = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            RepItem* area = model->addRepItem(body, QStringLiteral("Level"), QStringLiteral("type"),
                                              QStringLiteral("Assessment-Area"));
            area->addAttribute(QStringLiteral("name"), QStringLiteral("Etch %1").arg(i / 1000));
            issue = model->addRepItem(area, QStringLiteral("Level"), QStringLiteral("type"), QStringLiteral("Issue"));
            issue->addAttribute(QStringLiteral("name"), QStringLiteral("Too close <%1> & \"near\"").arg(i));
        }
        RepItem* m =
            model->addRepItem(issue, QStringLiteral("Measurement"), QStringLiteral("Severity"), QString::number(i % 3));
        m->addAttribute(QStringLiteral("Measurement"), QStringLiteral("%1 mm").arg(0.05 + (i % 97) * 0.001, 0, 'f', 3));
        m->addAttribute(QStringLiteral("Issue"), QStringLiteral("Too close <%1>\tnote").arg(i));
        m->addAttribute(QStringLiteral("Layer"), QStringLiteral("top"));
        m->addAttribute(QStringLiteral("LocationX"), QString::number(i * 0.01, 'f', 3));
        m->addAttribute(QStringLiteral("LocationY"), QString::number(i * 0.02, 'f', 3));
    }
    return model;
}

// Baseline of the XML report: the same tree as a DOM document, serialised.
qint64 domBaseline(const RepItem* item, QDomDocument& doc, QDomElement parent) {
    QDomElement e = doc.createElement(QStringLiteral("item"));
    e.setAttribute(QStringLiteral("tag"), item->tag());
    for (const RepAttributes::Attribute& a : item->attributes().items()) {
        QDomElement attr = doc.createElement(QStringLiteral("attr"));
        attr.setAttribute(QStringLiteral("name"), a.name);
        attr.appendChild(doc.createTextNode(a.value));
        e.appendChild(attr);
    }
    parent.appendChild(e);
    qint64 n = 1;
    for (int i = 0; i < item->childCount(); ++i) n += domBaseline(item->child(i), doc, e);
    return n;
}

void BM_XmlReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto model = stepReport(n);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    double report = 0, baseline = 0, heap = 0;
    for (auto _ : state) {
        const double before = heapMb();
        QElapsedTimer t;
        t.start();
        if (!model->saveReport(path)) state.SkipWithError("save failed");
        report = t.nsecsElapsed() / 1e3 / n;
        heap = heapMb() - before;
        t.restart();
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("RepModel"));
        doc.appendChild(root);
        domBaseline(model->mainItem(), doc, root);
        QFile out(dir.filePath(QStringLiteral("dom.xml")));
        out.open(QIODevice::WriteOnly);
        out.write(doc.toByteArray(1));
        baseline = t.nsecsElapsed() / 1e3 / n;
    }
    state.counters["report_us_per_finding"] = report;
    state.counters["dom_baseline_us_per_finding"] = baseline;
    state.counters["ratio"] = report / baseline;
    state.counters["heap_during_MB"] = heap;
    state.counters["peak_MB"] = peakMb(RUSAGE_SELF);
}

void BM_HtmlReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto model = stepReport(n);
    QTemporaryDir dir;
    double report = 0, baseline = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile file(dir.filePath(QStringLiteral("jov_report_intm")));
        file.open(QIODevice::WriteOnly | QIODevice::Text);
        file.write(jov::htmlTitleLine(QStringLiteral("Benchmark")).toLocal8Bit());
        file.write(
            jov::htmlTextBlock({QStringLiteral("job"), QStringLiteral("pcb"), jov::reportDateText(), {}, {}}, QString())
                .toLocal8Bit());
        file.write(jov::htmlTableTitleLine(kColumns).toLocal8Bit());
        model->saveReportInFlatText(dir.path(), file, kColumns);
        file.close();
        if (ruv__html_create_report(file.fileName().toLocal8Bit().constData(), 0, dir.path().toLocal8Bit().constData(),
                                    0) != 0)
            state.SkipWithError("writer failed");
        report = t.nsecsElapsed() / 1e3 / n;
        // Baseline: the same cells escaped into one table, no intermediate file and no writer.
        t.restart();
        QFile plain(dir.filePath(QStringLiteral("plain.html")));
        plain.open(QIODevice::WriteOnly);
        QTextStream html(&plain);
        std::vector<const RepItem*> stack{model->mainItem()};
        while (!stack.empty()) {
            const RepItem* item = stack.back();
            stack.pop_back();
            for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
            if (item->tag() != QLatin1String("Measurement")) continue;
            html << "<tr>";
            for (const QString& c : kColumns) html << "<td>" << item->attribute(c).toHtmlEscaped() << "</td>";
            html << "</tr>\n";
        }
        html.flush();
        baseline = t.nsecsElapsed() / 1e3 / n;
    }
    host::testing::clearJournal();
    state.counters["report_us_per_finding"] = report;
    state.counters["escape_baseline_us_per_finding"] = baseline;
    state.counters["ratio"] = report / baseline;
    state.counters["peak_MB"] = peakMb(RUSAGE_SELF);
}

void BM_ExcelReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("jov_report.xml"));
    stepReport(n)->saveReport(xml);
    jov::ExcelToolRun run;
    run.tool = QStringLiteral(JOV_INSTALL_DIR "/misc/JovReport");
    run.layout = QStringLiteral(JOV_INSTALL_DIR "/report_templates/jovReportTemplate.xlsx");
    run.reportXml = xml;
    run.output = dir.filePath(QStringLiteral("report.xlsx"));
    run.log = dir.filePath(QStringLiteral("jov_report.log"));
    double tool = 0, baseline = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString why;
        if (jov::runExcelTool(run, &why) != 0) state.SkipWithError(qPrintable(why));
        tool = t.nsecsElapsed() / 1e6;
        // Baseline: reading the same file once with the stream reader, the tool's input floor.
        t.restart();
        QFile in(xml);
        in.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&in);
        qint64 tokens = 0;
        while (!reader.atEnd()) tokens += reader.readNext() != QXmlStreamReader::Invalid;
        benchmark::DoNotOptimize(tokens);
        baseline = t.nsecsElapsed() / 1e6;
    }
    // The tool's own peak, measured apart: a child's peak as the kernel counts it includes the
    // pages it shared with this process before it started the tool.
    double toolPeak = -1;
    const QString peakFile = dir.filePath(QStringLiteral("peak.txt"));
    if (QProcess::execute(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                                                       QStringLiteral("-o"), peakFile, run.tool} +
                                                               run.arguments()) == 0) {
        QFile f(peakFile);
        if (f.open(QIODevice::ReadOnly)) toolPeak = f.readAll().trimmed().toDouble() / 1024.0;
    }
    state.counters["tool_ms"] = tool;
    state.counters["tool_us_per_finding"] = tool * 1e3 / n;
    state.counters["read_baseline_ms"] = baseline;
    state.counters["ratio"] = tool / baseline;
    state.counters["tool_peak_MB"] = toolPeak;
}

// One generated job per size, written once per run.
QString jobFolder(int n) {
    static QTemporaryDir dir;
    static std::map<int, QString> folders;
    if (auto it = folders.find(n); it != folders.end()) return it->second;
    const QString folder = dir.filePath(QStringLiteral("large_%1").arg(n));
    if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral(JOV_SAMPLES_DIR "/tools/make_large_job.py"),
                                                      QString::number(n), folder}) != 0)
        return QString();
    return folders[n] = folder;
}

void BM_BatchReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    host::testing::reset();
    host::testing::setWindowsOff(true);
    QString error;
    host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error);
    const QString folder = jobFolder(n);
    const int jobId = folder.isEmpty() ? -1 : host::loadJob(folder, &error);
    if (jobId < 1) {
        state.SkipWithError("no job");
        return;
    }
    host::Step* step = host::world().job(jobId)->steps.front().get();
    // Every checklist is a temporary supplier checklist: the report walks all measurements.
    int measurements = 0;
    for (host::Checklist& c : step->checklists) {
        c.supplier = QStringLiteral("ACME");
        c.classification = QStringLiteral("Fine");
        for (const host::Action& a : c.actions)
            for (const host::Category& cat : a.categories) measurements += static_cast<int>(cat.measurements.size());
    }
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("batch.xml")).toLocal8Bit();
    double report = 0, baseline = 0, heap = 0;
    for (auto _ : state) {
        host::testing::clearJournal();
        const double before = heapMb();
        QElapsedTimer t;
        t.start();
        if (jov__proxy_generate_noniteractive_report(step->id, 0, path.constData(), "bench", "bench", 10, 50, 500) != 0)
            state.SkipWithError("report failed");
        report = t.nsecsElapsed() / 1e9;
        heap = heapMb() - before;
        t.restart();
        int red = 0, yellow = 0;
        for (const host::Checklist& c : step->checklists)
            for (const host::Action& a : c.actions)
                for (const host::Category& cat : a.categories)
                    for (const host::Measurement& m : cat.measurements) {
                        red += m.severity == 0;
                        yellow += m.severity == 1;
                    }
        benchmark::DoNotOptimize(red + yellow);
        baseline = t.nsecsElapsed() / 1e9;
    }
    host::testing::clearJournal();
    state.counters["measurements"] = measurements;
    state.counters["report_s"] = report;
    state.counters["report_ns_per_measurement"] = report * 1e9 / measurements;
    state.counters["walk_baseline_s"] = baseline;
    state.counters["ratio"] = report / baseline;
    state.counters["heap_during_MB"] = heap;
    state.counters["peak_MB"] = peakMb(RUSAGE_SELF);
}

}  // namespace

BENCHMARK(BM_XmlReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HtmlReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExcelReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
