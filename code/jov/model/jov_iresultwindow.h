// What the result model needs of its result window: the host facts of one measurement. The
// result window implements it; tests and benchmarks fake it.
#pragma once

#include "kos_meas.h"

#include <QPoint>
#include <QString>

class IResultWindow {
public:
    virtual ~IResultWindow() = default;

    // The filter facts of a measurement: its board location, its six flags (viewed, toBeFixed,
    // ignored, reported, solved, previouslyFound), whether its checklist is shown, the entity
    // names of its two features for the entity kind rangeType (Padstack 5, Package 8 to CompType
    // 12; other kinds leave both texts unchanged; a null text is not asked for) and its process
    // direction.
    virtual void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed,
                                       bool* ignored, bool* reported, bool* solved, bool* previouslyFound,
                                       bool* showChklist, int rangeType, QString* lowText, QString* highText,
                                       int* processDirection) = 0;
    // The host's minimum displayed severity; answers the host status.
    virtual int getMinDisplayedSeverity(int* severity) = 0;
    // The host's measured value of a measurement.
    virtual double getMeasValue(meas_index_struc* index) = 0;
};
