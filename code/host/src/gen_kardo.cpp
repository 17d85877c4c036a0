// Product folders of the configuration levels.
#include "gen.h"
#include "host_call.h"

#include <QFileInfo>

#include <cstring>

using host::world;

namespace {

// The folder of a level; the design-centre level is the current design centre's folder when there
// is one.
QString levelFolder(int level) {
    const host::World& w = world();
    if (level == GEN_LEVEL_DESIGN_CENTRE && !w.currentDesignCentre.isEmpty()) {
        const auto dc = w.designCentres.find(w.currentDesignCentre);
        return dc != w.designCentres.end() ? dc->second : QString();
    }
    const auto folder = w.productFolders.find(level);
    return folder != w.productFolders.end() ? folder->second : QString();
}

}  // namespace

int gen__kardo_get_dir(int level, const char* name, char* path, int size, bool* exists) {
    HOST_ENTER(level, name, static_cast<void*>(path), size, exists);
    if (!path || size <= 0 || !exists) return host::failWith(GEN_ST_BAD_ARGUMENT);
    path[0] = '\0';
    *exists = false;
    if (level != GEN_LEVEL_BUILTIN && level != GEN_LEVEL_SYSTEM && level != GEN_LEVEL_DESIGN_CENTRE &&
        level != GEN_LEVEL_USER)
        return host::failWith(GEN_ST_BAD_ARGUMENT);
    const QString folder = levelFolder(level);
    if (folder.isEmpty()) return 0;
    const QString file = name ? QString::fromLocal8Bit(name) : QString();
    const QString full = file.isEmpty() ? folder : folder + "/" + file;
    const QByteArray bytes = full.toLocal8Bit();
    if (bytes.size() >= size) return host::failWith(GEN_ST_BUFFER_SMALL);
    std::memcpy(path, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    const QFileInfo info(full);
    *exists = file.isEmpty() ? info.isDir() : info.exists();
    return 0;
}
