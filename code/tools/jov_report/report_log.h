// The tool's log file: created anew on every run, one UTF-8 line per entry with a time stamp.
// Errors also go to stderr, so that a failure is never silent when the log cannot be read.
#pragma once

#include <QFile>
#include <QString>

class ReportLog {
public:
    // Creates or truncates the file; false with the reason when it cannot be written.
    bool open(const QString& path, QString* error);
    void info(const QString& text);
    void warning(const QString& text);
    void error(const QString& text);

private:
    void write(const char* level, const QString& text);

    QFile mFile;
};
