// Low-level library: file existence, the temporary folder and unit names; product texts; the web
// browser.
#include "gen.h"
#include "gui.h"
#include "host_call.h"
#include "pim.h"
#include "world/BridgeData.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

using namespace host;

int gen__unix_check_existance(const char* path, bool* exists) {
    HOST_ENTER(path);
    if (!path || !exists) return failWith(kHostBadArgument);
    *exists = QFileInfo::exists(QString::fromLocal8Bit(path));
    return 0;
}

int gen__fs_tempname(int a, int b, char* buffer, int size) {
    HOST_ENTER(a, b, size);
    if (!buffer) return failWith(kHostBadArgument);
    const QString folder = world().tempFolder.isEmpty() ? QDir::tempPath() : world().tempFolder;
    return copyOut((QDir::cleanPath(folder) + QLatin1Char('/')).toLocal8Bit(), buffer, size);
}

const char* gen__kardo_get_Units_str(int units) {
    HOST_RECORD(units);
    return units == 1 ? "MM" : "Inch";
}

const char* pim__login_get_account(int kind) {
    HOST_RECORD(kind);
    static QByteArray account;
    const char* user = gen__unix_getenv("USER");
    account = user && user[0] ? QByteArray(user) : QByteArray("user");
    return account.constData();
}

const char* pim__ver_get_product(int kind) {
    HOST_RECORD(kind);
    return "Demo Host 1.0";
}

int gui__util_run_browser(const char* path) {
    HOST_ENTER(path);
    if (!path || !path[0]) return failWith(kHostBadArgument);
    const QString file = QString::fromLocal8Bit(path);
    world().browserOpened.push_back(file);
    // Only a session with a display and windows has a browser to show it.
    if (!world().windowsOff && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return 0;
}

int gen__windows_activate_viewer(const char* path, bool wait) {
    HOST_ENTER(path, wait);
    if (!path || !path[0]) return failWith(kHostBadArgument);
    const QString file = QString::fromLocal8Bit(path);
    if (!QFileInfo::exists(file)) return failWith(kHostBadArgument);
    world().viewerOpened.push_back(file);
    // As the browser: only a session with a display and windows has a viewer to show it.
    if (!world().windowsOff && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return 0;
}
