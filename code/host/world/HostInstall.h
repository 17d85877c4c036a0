// The host's install tree: the built-in configuration level and the host configuration file.
#pragma once

#include <QString>

namespace host {

// The name of the host configuration file below the install folder.
inline constexpr const char kHostConfigFile[] = "misc/host_config.ini";

// Makes a folder the world's install tree: its "all" folder becomes the built-in configuration
// level and the keys of its host configuration file become host configuration values. False with
// a reason when the configuration file cannot be read.
bool useInstallFolder(const QString& folder, QString* error);

// Writes one value into the host configuration file of the world's install tree, keeping its other
// keys; the file is replaced whole or not at all. False with a reason when nothing was stored.
bool storeHostConfigValue(const QString& key, const QString& value, QString* error);

}  // namespace host
