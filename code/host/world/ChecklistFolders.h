// The stored form of a checklist: "<folder>/checklist.json" with its actions, and one time-stamp
// file "actions/<n>/def/hdr_p" per action.
#pragma once

#include "world/HostWorld.h"

#include <QString>

namespace host {

// Writes a checklist as a folder; 0 or a host status.
int writeChecklistFolder(const Checklist& checklist, const QString& folder);
// Reads the definitions of a stored checklist; a folder without "checklist.json" is empty.
int readChecklistFolder(const QString& folder, Checklist* checklist);

}  // namespace host
