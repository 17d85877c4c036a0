// The report server's shared folder over the world.
#include "hab.h"

#include "host_call.h"
#include "world/BridgeWorld.h"
#include "world/HostWorld.h"

#include <QDir>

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
