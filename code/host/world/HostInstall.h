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

}  // namespace host
