/*
 * Turns each message into one time-stamped line of a file, flushed as it is written, and sends
 * errors to stderr too.
 */
#include "report_log.h"

#include <QDateTime>

#include <cstdio>

namespace {

// One entry is one line: paths and report texts may hold line breaks or control characters.
QString oneLine(const QString& text) {
    QString out = text;
    // Each character is replaced by one space, so "a\r\nb" becomes "a", two spaces, "b".
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
    return out;
}

}  // namespace

bool ReportLog::open(const QString& path, QString* error) {
    mFile.setFileName(path);
    if (mFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
    if (error) *error = mFile.errorString();
    return false;
}

void ReportLog::info(const QString& text) { write("INFO", text); }

void ReportLog::warning(const QString& text) { write("WARNING", text); }

void ReportLog::error(const QString& text) {
    // Comes before the write, which does nothing while the file is closed.
    std::fprintf(stderr, "JovReport: %s\n", oneLine(text).toLocal8Bit().constData());
    write("ERROR", text);
}

void ReportLog::write(const char* level, const QString& text) {
    if (!mFile.isOpen()) return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // One arg() call with three values: in a chain, a "%3" inside a path would be replaced too.
    mFile.write(QStringLiteral("%1 %2 %3\n").arg(stamp, QLatin1String(level), oneLine(text)).toUtf8());
    mFile.flush();
}
