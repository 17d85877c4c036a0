/*
 * Registers a fixed table of Qt binary resource files found under an installation folder, and
 * later unregisters the ones marked for release. Both passes build their paths through the same
 * function, so the release call needs the folder string that was given at registration; with
 * another one Qt would be asked for files it never registered.
 */
#include "window/jov_resview_resources.h"

#include "gen.h"

#include <QResource>

namespace jov {

const std::array<ResviewResourceFile, 3>& resviewResourceFiles() {
    static const std::array<ResviewResourceFile, 3> files = {{
        {"%1/all/jov_resview_qrc.rcc", "Unable to load result viewer resource file", true},
        {"%1/all/vwr_baseview_qrc.rcc", "Unable to load viewer resource file", true},
        {"%1/all/dfm2_qrc.rcc", "Unable to load KEX viewer resource file", false},
    }};
    return files;
}

QString resviewResourcePath(const ResviewResourceFile& file, const QString& installFolder) {
    // Only the pattern is read as Latin-1; the folder goes in as Unicode, so accented folder names
    // survive.
    return QString::fromLatin1(file.pattern).arg(installFolder);
}

int registerResviewResources(const QString& installFolder) {
    int registered = 0;
    for (const ResviewResourceFile& file : resviewResourceFiles()) {
        if (QResource::registerResource(resviewResourcePath(file, installFolder)))
            ++registered;
        else
            gen__log_write("ERROR", "%s", file.failureLog);
    }
    return registered;
}

void unregisterResviewResources(const QString& installFolder) {
    // Released in the reverse order of registration.
    const auto& files = resviewResourceFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if (it->unregisterOnClose) QResource::unregisterResource(resviewResourcePath(*it, installFolder));
}

}  // namespace jov
