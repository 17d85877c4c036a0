// The host's set-up tools that viewer windows show: their line commands.
#pragma once

#include <QString>

#include <map>

namespace host {

// Performs "metadata_setup_dialog_do", "vosk_open" and "vosk_close"; false for any other command.
bool performSetupToolCommand(const QString& name, std::map<QString, QString>& pairs, int kosNum, int* status);

}  // namespace host
