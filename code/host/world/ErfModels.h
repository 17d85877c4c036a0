// Where the stand-in host finds an action's ERF rule models, and the action kinds that the install
// tree's "erfem" folder describes.
#pragma once

#include "world/HostWorld.h"

#include <QString>

namespace host {

// The ERF file of an action: its imported file, else "<install>/erfem/<kind>.erf" or ".erfz";
// empty when there is none.
QString erfFileOf(const Action& action);
// The external actions (name and title) of the ERF files in "<install>/erfem", by name.
void loadInstalledActions(const QString& installFolder);

}  // namespace host
