// What an action of the Run menu asks for: its data code and the checklist or supplier it names.
#pragma once

#include <QString>

class QAction;

namespace jov {

enum class RunMenuCode {
    None = 0,  // a separator, data that is not an int, or an unknown code
    CloudSupplier = -555,  // run a cloud-service supplier on the step
    LocalSupplier = -666,  // run a supplier classification set on the step
    StepChecklist = -777,  // run a checklist of the step
    DesignCentreCopy = -888,  // copy a design-centre checklist into the step, then run it
    LibraryCopy = -999,  // copy a checklist-library checklist into the step, then run it
};

struct RunMenuRequest {
    RunMenuCode code = RunMenuCode::None;
    QString name;  // the action's text
};

RunMenuRequest runMenuRequest(const QAction* action);

// The checklist that runs the assembly merge rather than a checklist run.
constexpr char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

}  // namespace jov
