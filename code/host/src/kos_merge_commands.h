// The editor's assembly merges over the world, shared by the editor commands and the report
// conversion of the design-data library.
#pragma once

#include "world/BridgeWorld.h"
#include "world/HostWorld.h"

#include <vector>

namespace host {

// Whether the editor command is one of the three merges.
bool isMergeCommand(const EditorCommand& c);
// Runs a merge command on the step of its editor: changes the step's components and replaces
// that merge's report.
int performMergeCommand(const EditorCommand& c);
// The merge reports of a step as checklist actions (one per merge that reported), or none.
std::vector<Action> mergeReportActions(const Step& step);

}  // namespace host
