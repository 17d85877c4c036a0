// Host design-data access of one step.
#pragma once

#include "host_api.h"

#include <QString>

class HOST_API DataManager {
public:
    explicit DataManager(int stpid);
    ~DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    int getStepID() const { return mStepId; }
    // The names of the step and its job; empty when the step is gone.
    void jobAndStepNames(QString& job, QString& step) const;
    // Whether the full analysis product runs (false: the plain result viewer).
    bool fullFunctionality() const;
    // Within the plain result viewer: the reduced pads mode.
    bool dfm4Pads() const;
    // The step's first board layer, -1 for none.
    int getLayerID() const;
    // The id of the step's layer of that name, -1 for none.
    int getLayerID(const QString& layerName) const;
    bool isActionActiveByGraphicEditorMenuID(int menuId) const;

private:
    int mStepId;
};
