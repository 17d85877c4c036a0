// Replacing a precious file while keeping its previous content as a backup beside it.
#pragma once

#include <QString>

class QSaveFile;

namespace jov {

// Commits a save file that holds the new content of path: an older backup is removed, the
// previous file becomes the backup, then the new content takes its place. When the commit fails
// the previous file is put back. False, with the reason in *error, when the file is not replaced.
bool commitKeepingBackup(QSaveFile& file, const QString& path, const QString& backup, QString* error);

}  // namespace jov
