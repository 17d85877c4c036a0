/*
 * Puts new content in place of a file in steps, each begun only after the one before it succeeded,
 * so a failure leaves any previous content on disk under one of its two names.
 */
#include "model/jov_backupfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool jov::commitKeepingBackup(QSaveFile& file, const QString& path, const QString& backup, QString* error) {
    // QFile::rename does not overwrite, so an older backup has to be gone first.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        *error = QString::asprintf("Backup file %s could not be removed.", backup.toLocal8Bit().constData());
        file.cancelWriting();
        return false;
    }
    const bool hadFile = QFileInfo::exists(path);
    if (hadFile && !QFile::rename(path, backup)) {
        *error = QString::asprintf("File %s cannot be renamed to %s.", path.toLocal8Bit().constData(),
                                   backup.toLocal8Bit().constData());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        if (hadFile) QFile::rename(backup, path);
        return false;
    }
    return true;
}
