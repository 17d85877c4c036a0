/*
 * Answers questions about one step, holding just its id and looking the step up again on each
 * call. A step that is gone therefore gives empty names or layer id -1, not a stale pointer.
 */
#include "DataManager.h"

#include "world/BridgeData.h"

using namespace host;

DataManager::DataManager(int stpid) : mStepId(stpid) {}

void DataManager::jobAndStepNames(QString& job, QString& step) const {
    job.clear();
    step.clear();
    Step* s = stepOf(mStepId);
    Job* j = s ? world().job(s->jobId) : nullptr;
    // Without the job, the step's name stays empty too.
    if (!j) return;
    job = j->name;
    step = s->name;
}

bool DataManager::fullFunctionality() const { return world().bridge.fullFunctionality; }

bool DataManager::dfm4Pads() const { return world().bridge.dfm4Pads; }

int DataManager::getLayerID() const {
    Step* s = stepOf(mStepId);
    if (!s) return -1;
    // With several board layers, the first in list order wins.
    for (const Layer& l : s->layers)
        if (l.context == "board") return l.id;
    return -1;
}

int DataManager::getLayerID(const QString& layerName) const {
    Step* s = stepOf(mStepId);
    if (!s) return -1;
    for (const Layer& l : s->layers)
        if (l.name == layerName) return l.id;
    return -1;
}

bool DataManager::isActionActiveByGraphicEditorMenuID(int menuId) const {
    return world().bridge.activeMenuIds.count(menuId) != 0;
}
