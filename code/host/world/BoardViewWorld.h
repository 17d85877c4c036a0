// Look-ups of the board viewer in the world: a measurement index to its checklist, action,
// category and measurement.
#pragma once

#include "meas_index.h"
#include "world/HostWorld.h"

#include <QColor>

#include <vector>

namespace host {

struct MeasRef {
    Step* step = nullptr;
    Checklist* checklist = nullptr;
    Action* action = nullptr;
    Category* category = nullptr;
    Measurement* measurement = nullptr;
};

// The checklist of an entity id, when it belongs to the step (any step for stpid -1).
Checklist* checklistOf(int stpid, int chkid);
Action* actionOf(int stpid, int chkid, int actionIndex);
Category* categoryOf(int stpid, int chkid, int actionIndex, int categoryIndex);
// An index names a measurement by checklist, action, category and its position in the category
// (meas_layer_ind); layer_ind and meas_ind only describe it.
bool resolveMeas(int stpid, const meas_index_struc* index, MeasRef* out);

// The entity id of a measurement's layer, -1 for none.
int measLayerId(const Step& step, const Measurement& m);
QString measLayerName(const Step& step, const Measurement& m);

QColor severityColor(int severity);
// A layer's board colour by its position in the step; its type code and side code (1 top, 2 bottom).
QColor layerColor(int row);
// The step's layer rows in painting order: the bottom of the stack first, so that the top side is
// drawn over it, and drill layers last, as holes.
std::vector<int> layerPaintOrder(const Step& step);
int layerType(const QString& type);
int layerSide(const QString& side);
// Millimetres of the world to internal length units and back.
constexpr double kUnitsPerMm = 400000.0;

}  // namespace host
