// The host's set-up tools that viewer windows show: their line commands.
#pragma once

#include <QString>

#include <map>

class QWidget;

namespace host {

// Performs "metadata_setup_dialog_do", "vosk_open" and "vosk_close"; false for any other command.
bool performSetupToolCommand(const QString& name, std::map<QString, QString>& pairs, int kosNum, int* status);

// Shows the host's answer to a request as a small top-level widget named objectName (replacing an
// earlier one of that name) and logs summary: the answer never ends in silence, with or without
// windows.
QWidget* showAnswer(const char* objectName, const QString& title, QWidget* widget, const QString& summary);

}  // namespace host
