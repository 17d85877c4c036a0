// Host configuration values and the install tree they come from.
#include "HostCall.h"
#include "gen.h"
#include "world/HostInstall.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using host::world;

namespace host {

bool useInstallFolder(const QString& folder, QString* error) {
    World& w = world();
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    w.installFolder = root;
    w.productFolders[GEN_LEVEL_BUILTIN] = root + "/all";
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
    return true;
}

}  // namespace host

int gen__cfg_get(const char* name, int* value, bool* exists) {
    HOST_ENTER(name);
    if (!name || !value || !exists) return host::failWith(GEN_ST_BAD_ARGUMENT);
    const auto& config = world().config;
    const auto found = config.find(name);
    *exists = found != config.end();
    if (!*exists) return 0;
    const QString text = QString::fromStdString(found->second).trimmed().toLower();
    if (text == "true" || text == "yes") {
        *value = 1;
        return 0;
    }
    if (text == "false" || text == "no") {
        *value = 0;
        return 0;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok) return host::failWith(GEN_ST_NOT_A_NUMBER);
    *value = number;
    return 0;
}
