// Look-ups and edits of the world's steps and checklists, shared by the stand-in's checklist, net
// and editor functions.
#pragma once

#include "world/ChecklistFolders.h"
#include "world/HostWorld.h"

#include <QString>

namespace host {

Step* stepOf(int stpid);
// The step of an editor number, or null.
Step* stepOfEditor(int kos_num);
Checklist* checklistOf(int chkid);
Step* stepOfChecklist(int chkid);
Checklist* checklistByName(Step& step, const QString& name);
// Re-points the entity table at the step's checklists after the vector changed.
void relinkChecklists(Step& step);
// Adds a checklist to a step and gives it an entity id.
Checklist& addChecklist(Step& step, Checklist checklist);
// A checklist of that name and title with no actions, not run.
Checklist blankChecklist(const QString& name);
// Removes a checklist from its step; its entity becomes free.
void removeChecklist(int chkid);

// The folder where a checklist of the library job is stored.
QString storedFolderOf(int chkid);

// Marks a checklist as run: results the job folder holds for it become current (one action,
// 1-based, or every action for 0).
void runChecklist(Step& step, Checklist& checklist, int action);

// Compares the step's CAD netlist with its current netlist: the shorts and broken nets that the
// job's netlist results record go into the netlist checklist "kardo_netlist" (made when missing),
// whose short-net and broken-net report actions are replaced; its other actions stay.
void compareNetlists(Step& step);

}  // namespace host
