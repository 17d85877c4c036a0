// JovReport: writes the Excel workbook of a report from the report tree's XML file.
//   JovReport -t LAYOUT -x REPORT_XML -o OUTPUT.xlsx [-open] -log LOGFILE
// The options come in any order. Exit status: 0 the workbook was written (and, with -open,
// handed to the desktop or skipped for want of a display); 1 it was not written; 2 a wrong
// command line; 3 it was written but could not be opened. Every fault is in the log file, but for
// a log that names another of its files: that one goes to stderr, and no file is touched.
#include "report_layout.h"
#include "report_log.h"
#include "report_pipeline.h"
#include "report_reader.h"
#include "report_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

enum ExitStatus { kWritten = 0, kFailed = 1, kUsage = 2, kNotOpened = 3 };

const char kUsageText[] = "usage: JovReport -t LAYOUT -x REPORT_XML -o OUTPUT.xlsx [-open] -log LOGFILE";

struct Options {
    QString layout;
    QString report;
    QString output;
    QString log;
    bool open = false;
};

// The problems of the command line, none when it is complete.
QStringList parseOptions(const QStringList& args, Options* options) {
    const QList<QPair<QString, QString*>> valued = {{QStringLiteral("-t"), &options->layout},
                                                    {QStringLiteral("-x"), &options->report},
                                                    {QStringLiteral("-o"), &options->output},
                                                    {QStringLiteral("-log"), &options->log}};
    const auto isOption = [&](const QString& arg) {
        if (arg == QLatin1String("-open")) return true;
        for (const auto& option : valued)
            if (option.first == arg) return true;
        return false;
    };
    QStringList problems;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!isOption(arg)) {
            problems << QStringLiteral("unknown option '%1'").arg(arg);
            continue;
        }
        if (seen.contains(arg)) problems << QStringLiteral("option %1 is given twice").arg(arg);
        seen << arg;
        if (arg == QLatin1String("-open")) {
            options->open = true;
            continue;
        }
        if (i + 1 >= args.size() || isOption(args.at(i + 1)) || args.at(i + 1).isEmpty()) {
            problems << QStringLiteral("option %1 needs a file path").arg(arg);
            if (i + 1 < args.size() && args.at(i + 1).isEmpty()) ++i;
            continue;
        }
        for (const auto& option : valued)
            if (option.first == arg) *option.second = args.at(++i);
    }
    for (const auto& option : valued)
        if (!seen.contains(option.first)) problems << QStringLiteral("option %1 is missing").arg(option.first);
    return problems;
}

// The file a path names, links and "." or ".." resolved; a file yet to be made is named through
// its folder's resolved path.
QString samePathKey(const QString& path) {
    const QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    if (!folder.isEmpty()) return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

struct FileClash {
    QString text;
    bool involvesLog = false;
};

// Every pair of the four files that names one file: the output and the log replace theirs, and
// no file can be read as two kinds.
QList<FileClash> fileClashes(const Options& options) {
    const QList<QPair<QString, QString>> files = {{QStringLiteral("output"), options.output},
                                                  {QStringLiteral("log"), options.log},
                                                  {QStringLiteral("layout"), options.layout},
                                                  {QStringLiteral("report"), options.report}};
    QList<FileClash> clashes;
    for (int i = 0; i < files.size(); ++i)
        for (int j = i + 1; j < files.size(); ++j)
            if (samePathKey(files[i].second) == samePathKey(files[j].second))
                clashes.append({QStringLiteral("the %1 file '%2' is also the %3 file")
                                    .arg(files[i].first, files[i].second, files[j].first),
                                files[i].first == QLatin1String("log") || files[j].first == QLatin1String("log")});
    return clashes;
}

bool hasDisplay() {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Hands the workbook to the desktop's program for it, with an argument vector (never a shell).
ExitStatus openWorkbook(const QString& path, ReportLog* log) {
    if (!hasDisplay()) {
        log->info(QStringLiteral("no display: the workbook is not opened"));
        return kWritten;
    }
#if defined(Q_OS_WIN)
    const QString program = QStringLiteral("explorer");
#elif defined(Q_OS_MACOS)
    const QString program = QStringLiteral("open");
#else
    const QString program = QStringLiteral("xdg-open");
#endif
    const QString target = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!QProcess::startDetached(program, {target})) {
        log->error(QStringLiteral("the workbook '%1' was written but cannot be opened: '%2' does not start")
                       .arg(path, program));
        return kNotOpened;
    }
    log->info(QStringLiteral("opened '%1' with %2").arg(path, program));
    return kWritten;
}

ExitStatus run(const Options& options, ReportLog* log) {
    const auto fail = [&](const QString& text) {
        log->error(text);
        return kFailed;
    };
    ReportLayout layout;
    QString error;
    if (!loadLayout(options.layout, &layout, &error)) return fail(error);
    QFile report(options.report);
    if (!report.exists()) return fail(QStringLiteral("report file '%1': not found").arg(options.report));
    if (!report.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("report file '%1': %2").arg(options.report, report.errorString()));
    // Opened first so that an unwritable target fails before the work; replaced only on success.
    QSaveFile output(options.output);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("output file '%1' cannot be written: %2").arg(options.output, output.errorString()));
    ReportWriter writer(layout, log);
    if (!writer.begin(&error)) return fail(error);
    if (!readReportAhead(&report, &writer, &error))
        return fail(QStringLiteral("report file '%1': %2").arg(options.report, error));
    if (!writer.finish(&output, &error)) return fail(error);
    if (!output.commit())
        return fail(QStringLiteral("output file '%1' cannot be written: %2").arg(options.output, output.errorString()));
    log->info(QStringLiteral("wrote %1 findings to '%2'").arg(writer.findingCount()).arg(options.output));
    return options.open ? openWorkbook(options.output, log) : kWritten;
}

}  // namespace

int main(int argc, char** argv) {
    // The application gives the picture reader its plugin folders; it needs no display.
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList problems = parseOptions(app.arguments().mid(1), &options);
    // Checked before the log is opened: a log that names an input would truncate it.
    const QList<FileClash> clashes = problems.isEmpty() ? fileClashes(options) : QList<FileClash>();
    const bool logClashes =
        std::any_of(clashes.begin(), clashes.end(), [](const FileClash& clash) { return clash.involvesLog; });
    if (logClashes) {
        for (const FileClash& clash : clashes)
            std::fprintf(stderr, "JovReport: %s\n", clash.text.toLocal8Bit().constData());
        return kFailed;
    }
    ReportLog log;
    QString logError;
    if (options.log.isEmpty() || !log.open(options.log, &logError)) {
        if (!options.log.isEmpty())
            std::fprintf(stderr, "JovReport: the log file '%s' cannot be written: %s\n",
                         options.log.toLocal8Bit().constData(), logError.toLocal8Bit().constData());
        for (const QString& problem : problems)
            std::fprintf(stderr, "JovReport: %s\n", problem.toLocal8Bit().constData());
        std::fprintf(stderr, "%s\n", kUsageText);
        return problems.isEmpty() ? kFailed : kUsage;
    }
    if (!problems.isEmpty()) {
        for (const QString& problem : problems) log.error(problem);
        log.error(QString::fromLatin1(kUsageText));
        return kUsage;
    }
    if (!clashes.isEmpty()) {
        for (const FileClash& clash : clashes) log.error(clash.text);
        return kFailed;
    }
    log.info(
        QStringLiteral("layout '%1', report '%2', output '%3'").arg(options.layout, options.report, options.output));
    return run(options, &log);
}
