// Board viewer: the ERF rule model of a checklist action.
#include "EBoardView.h"

#include "ERFData.h"
#include "gen.h"
#include "host_call.h"
#include "world/BridgeData.h"
#include "world/ErfModels.h"

using namespace host;

int EBoardView::readErfData(int checklistId, int actionIndex, const char* modelName, ERFData** out,
                            gen_units_enum units) {
    HOST_ENTER(checklistId, actionIndex, modelName, static_cast<int>(units));
    const int shownUnits = lengthUnits(units);
    if (!out || !modelName || shownUnits < 0) return failWith(KOS_BVIEW_BAD_ARGUMENT);
    *out = nullptr;
    Checklist* chk = checklistOf(checklistId);
    if (!chk || actionIndex < 0 || actionIndex >= static_cast<int>(chk->actions.size()))
        return failWith(KOS_BVIEW_NO_CHECKLIST);
    const Action& action = chk->actions[static_cast<size_t>(actionIndex)];
    const QString path = erfFileOf(action);
    if (path.isEmpty()) {
        gen__log_write("ERROR", "action %s has no ERF file\n", action.name.toLocal8Bit().constData());
        return failWith(KOS_BVIEW_NO_ERF_MODEL);
    }
    ErfFile file;
    QString error;
    if (!readErfFile(path, &file, &error)) {
        gen__log_write("ERROR", "%s\n", error.toLocal8Bit().constData());
        return failWith(KOS_BVIEW_BAD_ERF_FILE);
    }
    const ERFData* model = file.model(QString::fromLocal8Bit(modelName));
    if (!model) {
        gen__log_write("ERROR", "%s has no model %s\n", path.toLocal8Bit().constData(), modelName);
        return failWith(KOS_BVIEW_NO_ERF_MODEL);
    }
    // A copy for the caller, whose parameters hold the action's values in use, lengths in the
    // caller's units.
    *out = modelInUnits(*model, action.params, shownUnits).release();
    return 0;
}
