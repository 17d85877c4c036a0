// The Run menu's data codes.
#include "window/jov_runmenu.h"

#include <QAction>

jov::RunMenuRequest jov::runMenuRequest(const QAction* action) {
    // A null action gives the same empty request, code None and no name, as a separator.
    if (!action || action->isSeparator()) return {};
    const QVariant data = action->data();
    // The type is tested before toInt because a text such as "-555" would convert too. An int -777
    // yields StepChecklist with the action's text; an int 5 falls to the default.
    if (data.userType() != QMetaType::Int) return {};
    const int code = data.toInt();
    switch (code) {
        case static_cast<int>(RunMenuCode::CloudSupplier):
        case static_cast<int>(RunMenuCode::LocalSupplier):
        case static_cast<int>(RunMenuCode::StepChecklist):
        case static_cast<int>(RunMenuCode::DesignCentreCopy):
        case static_cast<int>(RunMenuCode::LibraryCopy):
            return {static_cast<RunMenuCode>(code), action->text()};
        default:
            return {};
    }
}
