// Report generation as the user meets it, at 10^4 and 10^5 findings: the XML report, the HTML
// report (the intermediate text and the host's writer) and the Excel workbook (the install tree's
// tool run as the module runs it), each beside a like-for-like baseline in the same run (for the
// workbook, the floors of its reader and of the workbook library); and the batch report of a
// generated step of about 10^6 measurements beside a plain walk that counts the same red and
// yellow measurements. Reported per finding or measurement, as ratios to the baselines, with the
// heap and peak memory (the tool's own peak for the workbook).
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
#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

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

// The cells the tool writes for one finding of stepReport: the area from its level, then the
// finding's own severity, comment, measurement, layer and location.
struct WorkbookRow {
    QByteArray area, issue, measurement, layer;
    double severity, x, y;
};

std::vector<WorkbookRow> workbookRows(const RepItem* item, const QString& area = QString()) {
    std::vector<WorkbookRow> rows;
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    for (int i = 0; i < item->childCount(); ++i) {
        const RepItem* child = item->child(i);
        if (child->tag() == QLatin1String("Measurement")) {
            rows.push_back({utf8(area), utf8(child->attribute(QStringLiteral("Issue"))),
                            utf8(child->attribute(QStringLiteral("Measurement"))),
                            utf8(child->attribute(QStringLiteral("Layer"))),
                            child->attribute(QStringLiteral("Severity")).toDouble(),
                            child->attribute(QStringLiteral("LocationX")).toDouble(),
                            child->attribute(QStringLiteral("LocationY")).toDouble()});
            continue;
        }
        const bool isArea = child->attribute(QStringLiteral("type")) == QLatin1String("Assessment-Area");
        for (WorkbookRow& row : workbookRows(child, isArea ? child->attribute(QStringLiteral("name")) : area))
            rows.push_back(std::move(row));
    }
    return rows;
}

// The workbook library's share of the job: the same rows written from memory, in the same
// constant-memory mode, with a text, a number and three severity formats.
void writeWorkbookRows(const std::vector<WorkbookRow>& rows, const QString& folder) {
    const QByteArray tmp = QFile::encodeName(folder);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/floor.xlsx"));
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Findings");
    lxw_format* text = workbook_add_format(book);
    format_set_text_wrap(text);
    lxw_format* number = workbook_add_format(book);
    format_set_align(number, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* fills[3];
    for (int i = 0; i < 3; ++i) {
        fills[i] = workbook_add_format(book);
        format_set_pattern(fills[i], LXW_PATTERN_SOLID);
        format_set_bg_color(fills[i], 0xFF6B6B + i * 0x100);
    }
    for (int c = 0; c < kColumns.size(); ++c)
        worksheet_write_string(sheet, 0, c, kColumns.at(c).toUtf8().constData(), text);
    lxw_row_t r = 1;
    for (const WorkbookRow& row : rows) {
        worksheet_write_string(sheet, r, 0, row.area.constData(), text);
        worksheet_write_number(sheet, r, 1, row.severity, fills[static_cast<int>(row.severity) % 3]);
        worksheet_write_string(sheet, r, 2, row.issue.constData(), text);
        worksheet_write_string(sheet, r, 3, row.measurement.constData(), text);
        worksheet_write_string(sheet, r, 4, row.layer.constData(), text);
        worksheet_write_number(sheet, r, 5, row.x, number);
        worksheet_write_number(sheet, r, 6, row.y, number);
        ++r;
    }
    workbook_close(book);
}

// The input floor: the same file read once with the stream reader, element texts too.
void readReportXml(const QString& path) {
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&in);
    qint64 chars = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("attr"))
            chars += reader.readElementText().size();
    benchmark::DoNotOptimize(chars);
}

// The Excel tool against its two floors, the reader's and the workbook library's: each is the best
// of three runs, as the machine may be shared. The tool reads and writes at once, so it may come
// in under the sum of the two. Its peak memory and processor time come from a run of their own.
void BM_ExcelReport(benchmark::State& state) {
    constexpr int kRuns = 3;
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("jov_report.xml"));
    std::vector<WorkbookRow> rows;
    {
        auto model = stepReport(n);
        model->saveReport(xml);
        rows = workbookRows(model->mainItem());
    }
    jov::ExcelToolRun run;
    run.tool = QStringLiteral(JOV_INSTALL_DIR "/misc/JovReport");
    run.layout = QStringLiteral(JOV_INSTALL_DIR "/report_templates/jovReportTemplate.xlsx");
    run.reportXml = xml;
    run.output = dir.filePath(QStringLiteral("report.xlsx"));
    run.log = dir.filePath(QStringLiteral("jov_report.log"));
    double tool = 0, read = 0, write = 0;
    for (auto _ : state) {
        const auto best = [&](const std::function<void()>& job) {
            double ms = std::numeric_limits<double>::max();
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer t;
                t.start();
                job();
                ms = std::min(ms, t.nsecsElapsed() / 1e6);
            }
            return ms;
        };
        tool = best([&] {
            QString why;
            if (jov::runExcelTool(run, &why) != 0) state.SkipWithError(qPrintable(why));
        });
        read = best([&] { readReportXml(xml); });
        write = best([&] { writeWorkbookRows(rows, dir.path()); });
    }
    // A child's peak as the kernel counts it for this process includes the pages it shared with
    // this process before it started the tool: the tool is measured from a small program instead.
    double toolPeak = -1, toolCpu = -1;
    const QString usageFile = dir.filePath(QStringLiteral("usage.txt"));
    if (QProcess::execute(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M %U %S"),
                                                                       QStringLiteral("-o"), usageFile, run.tool} +
                                                               run.arguments()) == 0) {
        QFile f(usageFile);
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> usage = f.readAll().simplified().split(' ');
            if (usage.size() == 3) {
                toolPeak = usage.at(0).toDouble() / 1024.0;
                toolCpu = (usage.at(1).toDouble() + usage.at(2).toDouble()) * 1e3;
            }
        }
    }
    state.counters["tool_ms"] = tool;
    state.counters["tool_us_per_finding"] = tool * 1e3 / n;
    state.counters["tool_cpu_ms"] = toolCpu;
    state.counters["read_floor_ms"] = read;
    state.counters["write_floor_ms"] = write;
    state.counters["ratio_to_floors"] = tool / (read + write);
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
