// Board viewer: the ERF rule model of a checklist action.
#include "EBoardView.h"

#include "ERFData.h"
#include "gen.h"
#include "host_call.h"
#include "world/BridgeData.h"
#include "world/ErfModels.h"

using namespace host;

// Hands the caller its own copy of one ERF model for a checklist action, with the action's
// parameters applied and lengths in the requested units. Control passes a chain of checks, from
// the arguments to the checklist and action, the file path, the file's contents and the model
// name, and a failed check leaves through failWith. The output is nulled once the arguments pass,
// so a later failure cannot leave a stale pointer in it.
int EBoardView::readErfData(int checklistId, int actionIndex, const char* modelName, ERFData** out,
                            gen_units_enum units) {
    HOST_ENTER(checklistId, actionIndex, modelName, static_cast<int>(units));
    const int shownUnits = lengthUnits(units);
    // A negative result from lengthUnits marks units that cannot be used, so they are refused
    // before any file is read.
    if (!out || !modelName || shownUnits < 0) return failWith(KOS_BVIEW_BAD_ARGUMENT);
    *out = nullptr;
    Checklist* chk = checklistOf(checklistId);
    if (!chk || actionIndex < 0 || actionIndex >= static_cast<int>(chk->actions.size()))
        return failWith(KOS_BVIEW_NO_CHECKLIST);
    const Action& action = chk->actions[static_cast<size_t>(actionIndex)];
    const QString path = erfFileOf(action);
    if (path.isEmpty()) {
        const QString message = QStringLiteral("The action %1 has no ERF file: %2.erf is missing.")
                                    .arg(action.name, erfFolder() + QLatin1Char('/') + action.name);
        gen__log_write("ERROR", "%s\n", message.toLocal8Bit().constData());
        return failWith(KOS_BVIEW_NO_ERF_MODEL, message);
    }
    ErfFile file;
    QString error;
    if (!readErfFile(path, &file, &error)) {
        gen__log_write("ERROR", "%s\n", error.toLocal8Bit().constData());
        return failWith(
            KOS_BVIEW_BAD_ERF_FILE,
            QStringLiteral("The ERF file %1 of the action %2 cannot be read: %3.").arg(path, action.name, error));
    }
    const ERFData* model = file.model(QString::fromLocal8Bit(modelName));
    if (!model) {
        const QString message = QStringLiteral("The ERF file %1 of the action %2 has no model %3.")
                                    .arg(path, action.name, QString::fromLocal8Bit(modelName));
        gen__log_write("ERROR", "%s\n", message.toLocal8Bit().constData());
        return failWith(KOS_BVIEW_NO_ERF_MODEL, message);
    }
    // A copy for the caller, whose parameters hold the action's values in use, lengths in the
    // caller's units.
    *out = modelInUnits(*model, action.params, shownUnits).release();
    // release() has detached the model from its smart pointer, so it now belongs to the caller.
    return 0;
}
