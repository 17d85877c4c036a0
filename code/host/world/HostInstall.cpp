#include "world/HostInstall.h"

#include "gen.h"
#include "world/ErfModels.h"
#include "world/HostWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace host {

bool useInstallFolder(const QString& folder, QString* error) {
    World& w = world();
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    w.installFolder = root;
    w.productFolders[GEN_LEVEL_BUILTIN] = root + "/all";
    // The system level holds what the installation ships beside the built-in files (the report
    // templates); a test may have set its own.
    w.productFolders.emplace(GEN_LEVEL_SYSTEM, root);
    const QString path = root + "/" + kHostConfigFile;
    if (!QFileInfo(path).isReadable()) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (settings.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("%1 is not a valid configuration file").arg(path);
        return false;
    }
    for (const QString& key : settings.allKeys())
        w.config[key.toStdString()] = settings.value(key).toString().toStdString();
    loadInstalledActions(root);
    return true;
}

bool storeHostConfigValue(const QString& key, const QString& value, QString* error) {
    const QString root = world().installFolder;
    if (root.isEmpty()) {
        if (error) *error = QStringLiteral("no install tree is in use");
        return false;
    }
    const QString path = root + "/" + kHostConfigFile;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // Through a temporary file that replaces the old one: a failed write leaves the old file whole.
    settings.setAtomicSyncRequired(true);
    if (settings.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace host
