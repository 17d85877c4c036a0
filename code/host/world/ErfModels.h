// Where the stand-in host finds an action's ERF rule models, and the action kinds that the install
// tree's "erfem" folder describes.
#pragma once

#include "ERFData.h"
#include "world/HostWorld.h"

#include <QString>

namespace host {

// The install tree's folder of ERF files.
QString erfFolder();
// The ERF file of an action: its imported file, else "<install>/erfem/<kind>.erf" or ".erfz";
// empty when there is none.
QString erfFileOf(const Action& action);
// The action's current ERF model, read from its file into *file; null when the file or the model
// cannot be had (the action then has no lengths to convert).
const ERFData* currentErfModel(const Action& action, ErfFile* file);
// The external actions (name and title) of the ERF files in "<install>/erfem", by name.
void loadInstalledActions(const QString& installFolder);

}  // namespace host
