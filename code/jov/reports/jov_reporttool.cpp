/*
 * Describes one run of the report tool and carries it out, blocking the caller until the process
 * ends or is killed. The run takes its argument list from arguments(); commandLineText() repeats
 * the same order as text. unsafePath() is a separate check that runExcelTool does not make itself.
 */
#include "reports/jov_reporttool.h"

#include <QProcess>

namespace jov {

QStringList ExcelToolRun::arguments() const {
    QStringList args{QStringLiteral("-t"), layout, QStringLiteral("-x"), reportXml, QStringLiteral("-o"), output};
    if (open) args << QStringLiteral("-open");
    args << QStringLiteral("-log") << log;
    return args;
}

QString ExcelToolRun::commandLineText() const {
    QString text = QStringLiteral("\"%1\"  -t \"%2\" -x \"%3\" -o \"%4\"").arg(tool, layout, reportXml, output);
    if (open) text += QStringLiteral(" -open");
    return text + QStringLiteral(" -log \"") + log + QLatin1Char('"');
}

bool hasQuoteOrControl(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control) return true;
    return false;
}

// An empty path passes, so an empty result means that no path holds such a character.
QString ExcelToolRun::unsafePath() const {
    for (const QString* path : {&tool, &layout, &reportXml, &output, &log})
        if (hasQuoteOrControl(*path)) return *path;
    return QString();
}

int runExcelTool(const ExcelToolRun& run, QString* error, int timeoutMs) {
    QProcess process;
    process.setProgram(run.tool);
    process.setArguments(run.arguments());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    // Checked apart from the wait below, so that a failed start reports the reason QProcess gives.
    if (!process.waitForStarted()) {
        if (error) *error = process.errorString();
        return -1;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        if (error) *error = QStringLiteral("the tool did not finish in time");
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        if (error) *error = QStringLiteral("the tool crashed");
        return -1;
    }
    // A nonzero exit code is passed on with error left untouched.
    return process.exitCode();
}

}  // namespace jov
