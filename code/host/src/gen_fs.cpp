// Low-level library: files, folders and design centres.
#include "gen.h"
#include "host_call.h"
#include "world/BridgeData.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace host;

namespace {
QString fromHost(const char* path) { return QString::fromLocal8Bit(path); }
}  // namespace

int gen__unix_access(const char* path, int mode) {
    HOST_ENTER(path, mode);
    if (!path) return failWith(kHostBadArgument);
    return QFileInfo::exists(fromHost(path)) ? 0 : -1;
}

int gen__unix_file_info(const char* path, int* mode, long long* size, long long* atime, long long* mtime,
                        long long* ctime) {
    HOST_ENTER(path);
    if (!path) return failWith(kHostBadArgument);
    const QFileInfo info(fromHost(path));
    if (!info.exists()) return failWith(kHostNotFound);
    if (mode) *mode = static_cast<int>(info.permissions());
    if (size) *size = info.size();
    if (atime) *atime = info.lastRead().toSecsSinceEpoch();
    if (mtime) *mtime = info.lastModified().toSecsSinceEpoch();
    if (ctime) *ctime = info.metadataChangeTime().toSecsSinceEpoch();
    return 0;
}

int gen__fs_dir(const char* folder, const char* pattern, char*** names, int* count, int mode) {
    HOST_ENTER(folder, pattern, mode);
    if (!folder || !names || !count) return failWith(kHostBadArgument);
    const QDir dir(fromHost(folder));
    if (!dir.exists()) return failWith(kHostNotFound);
    const QDir::Filters filters = (mode == 2 ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot;
    const QStringList entries = dir.entryList(QStringList{pattern ? fromHost(pattern) : "*"}, filters, QDir::Name);
    *names = hostList(entries);
    *count = entries.size();
    return 0;
}

int gen__fs_file_type(const char* path, int* type) {
    HOST_ENTER(path);
    if (!path || !type) return failWith(kHostBadArgument);
    const QFileInfo info(fromHost(path));
    *type = info.isDir() ? 2 : info.exists() ? 1 : 0;
    return 0;
}

int gen__fs_deldir(const char* path, int flags) {
    HOST_ENTER(path, flags);
    if (!path || !path[0]) return failWith(kHostBadArgument);
    QDir dir(fromHost(path));
    if (!dir.exists()) return 0;
    return dir.removeRecursively() ? 0 : failWith(kHostFileError);
}

int gen__fs_rename(const char* from, const char* to) {
    HOST_ENTER(from, to);
    if (!from || !to) return failWith(kHostBadArgument);
    if (QFileInfo::exists(fromHost(to))) return failWith(kHostExists);
    return QDir().rename(fromHost(from), fromHost(to)) ? 0 : failWith(kHostFileError);
}

int gen__kardo_get_current_dc(char* name, int size) {
    HOST_ENTER(size);
    return copyOut(world().currentDesignCentre.toLocal8Bit(), name, size);
}

int gen__kardo_get_dc_path(const char* name, char* path, int size) {
    HOST_ENTER(name, size);
    if (!name) return failWith(kHostBadArgument);
    const auto& centres = world().designCentres;
    auto it = centres.find(fromHost(name));
    if (it == centres.end()) return failWith(kHostNotFound);
    return copyOut(it->second.toLocal8Bit(), path, size);
}
