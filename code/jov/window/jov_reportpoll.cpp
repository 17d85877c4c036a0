// The name of the PDF that the report poll fetches a finished report to.
#include "window/jov_reportpoll.h"

#include <QDir>
#include <QFileInfo>

QString jov::reportPdfName(const QString& reportPath, const std::function<bool(const QString&)>& exists) {
    // The base name is taken from the file, not by replacing ".xml" anywhere in the path: a folder
    // named "a.xml" stays as it is.
    const QFileInfo report(reportPath);
    const QDir folder = report.dir();
    const QString base = report.completeBaseName();
    QString name = folder.filePath(base + QStringLiteral(".pdf"));
    for (int n = 1; exists(name); ++n) {
        if (n > kReportPdfNameAttempts) return {};
        name = folder.filePath(QStringLiteral("%1_%2.pdf").arg(base).arg(n));
    }
    return name;
}
