/*
 * Finds and reads the ERF file behind an action, and fills the world's list of external actions
 * from the install tree. An imported file goes before an installed one. A file that cannot be read
 * costs only its own entry in that list: it is logged and the loop goes on.
 */
#include "world/ErfModels.h"

#include "ERFData.h"
#include "gen.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace host {

QString erfFolder() { return world().installFolder + "/erfem"; }

QString erfFileOf(const Action& action) {
    if (!action.erfFile.isEmpty()) return action.erfFile;
    const QString base = erfFolder() + '/' + action.name;
    // The order matters: with both files present, ".erf" wins over ".erfz".
    for (const char* suffix : {".erf", ".erfz"})
        if (QFileInfo(base + suffix).isFile()) return base + suffix;
    return QString();
}

const ERFData* currentErfModel(const Action& action, ErfFile* file) {
    const QString path = erfFileOf(action);
    if (path.isEmpty() || !readErfFile(path, file, nullptr)) return nullptr;
    return file->model(action.erfModel);
}

void loadInstalledActions(const QString& installFolder) {
    auto& actions = world().bridge.externalActions;
    actions.clear();
    const QFileInfoList files =
        QDir(installFolder + "/erfem").entryInfoList({"*.erf", "*.erfz"}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        ErfFile file;
        QString error;
        if (!readErfFile(info.filePath(), &file, &error)) {
            gen__log_write("WARNING", "%s\n", error.toLocal8Bit().constData());
            continue;
        }
        // erfFileOf builds the path from the action's name, so a file named differently from the
        // action inside it could not be found again by that name.
        if (file.action.isEmpty() || file.action != info.completeBaseName()) continue;
        TavExtAction record{};
        gen__str_ncpy(record.name, file.action.toLocal8Bit().constData(), sizeof record.name);
        gen__str_ncpy(record.title_ref, file.title.toLocal8Bit().constData(), sizeof record.title_ref);
        actions.push_back(record);
    }
}

}  // namespace host
