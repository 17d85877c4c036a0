// The binary resource files of the result window, found in the host's installation folder.
#pragma once

#include <QString>

#include <array>

namespace jov {

struct ResviewResourceFile {
    const char* pattern;  // "%1" is the host's installation folder
    const char* failureLog;  // "ERROR" log line when registration fails
    bool unregisterOnClose;  // the window's destruction unregisters it
};

// In the order of registration.
const std::array<ResviewResourceFile, 3>& resviewResourceFiles();

QString resviewResourcePath(const ResviewResourceFile& file, const QString& installFolder);

// Registers all three; each failure is only logged. Returns how many registered.
int registerResviewResources(const QString& installFolder);
// Unregisters the files that the window's destruction releases (the supplier one stays).
void unregisterResviewResources(const QString& installFolder);

}  // namespace jov
