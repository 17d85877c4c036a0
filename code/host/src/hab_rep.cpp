// The report server's shared folder and its generated report over the world.
#include "hab.h"

#include "host_call.h"
#include "world/BridgeWorld.h"
#include "world/HostWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>

using namespace host;

int hab__rep_get_share_dir(char* dir, int size) {
    HOST_ENTER(size);
    if (!dir || size <= 0) return failWith(kHostBadArgument);
    QString folder = world().reportShareFolder;
    if (folder.isEmpty()) {
        if (world().installFolder.isEmpty()) return failWith(kHostBadArgument);
        folder = QDir(world().installFolder).filePath(QStringLiteral("reports/share"));
    }
    if (!QDir().mkpath(folder)) return failWith(kHostBadArgument);
    const QByteArray bytes = QDir::toNativeSeparators(folder).toLocal8Bit();
    if (bytes.size() >= size) return failWith(kHostBadArgument);
    std::memcpy(dir, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return 0;
}

int hab__rep_is_report_generation_done(bool* done) {
    HOST_ENTER();
    if (!done) return failWith(kHostBadArgument);
    ++world().reportServerQueries;
    *done = world().reportServerDone;
    return 0;
}

int hab__rep_get_report_file(const char* path) {
    HOST_ENTER(path);
    if (!path || !path[0] || !world().reportServerDone) return failWith(kHostBadArgument);
    const QString file = QString::fromLocal8Bit(path);
    {
        // The stand-in server's report: one page that names the file it was fetched to.
        QPdfWriter pdf(file);
        pdf.setTitle(QFileInfo(file).completeBaseName());
        QPainter painter;
        if (!painter.begin(&pdf)) return failWith(kHostBadArgument);
        painter.drawText(QRect(0, 0, pdf.width(), pdf.height() / 10), Qt::AlignCenter, pdf.title());
    }
    if (!QFileInfo::exists(file)) return failWith(kHostBadArgument);
    world().reportServerFetched.push_back(file);
    return 0;
}
