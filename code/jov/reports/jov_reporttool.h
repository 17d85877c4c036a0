// The external Excel report tool: its command line and one run of it. The tool is started with a
// program and an argument list, never through a shell, so no path can change the command.
#pragma once

#include <QString>
#include <QStringList>

namespace jov {

struct ExcelToolRun {
    QString tool;
    QString layout;  // the template
    QString reportXml;  // the intermediate report
    QString output;
    QString log;
    bool open = false;

    // The arguments in the tool's order: -t, -x, -o, [-open], -log.
    QStringList arguments() const;
    // The command as a line of text, for the log only.
    QString commandLineText() const;
    // The first path that holds a double quote or a control character, else empty: such a path
    // could not be given on the tool's documented command line.
    QString unsafePath() const;
};

// Runs the tool and waits for it; its exit status, or -1 with the reason when it did not start,
// crashed or did not end within timeoutMs.
int runExcelTool(const ExcelToolRun& run, QString* error, int timeoutMs = 10 * 60 * 1000);

// Whether a text holds a double quote or a control character.
bool hasQuoteOrControl(const QString& text);

}  // namespace jov
