/*
 * Turns ids and indexes into pointers to the world's own data, and layer or severity values into
 * codes, colours and a painting order. The look-ups form a chain in which each step relies on the
 * one before for its bounds checks: checklist, action, category, then measurement in resolveMeas.
 * They hand out pointers into vectors, which stop being valid once those vectors grow or shrink.
 */
#include "world/BoardViewWorld.h"

#include "kos_bview_records.h"

namespace host {

Checklist* checklistOf(int stpid, int chkid) {
    World& w = world();
    // Ids are positions in the entity table, and position 0 is never accepted as a checklist.
    if (chkid < 1 || chkid >= static_cast<int>(w.entities.size())) return nullptr;
    const TavEntity& e = w.entities[static_cast<size_t>(chkid)];
    if (e.type != TAV_ENT_TYPE_CHK || !e.data) return nullptr;
    if (stpid != -1 && e.parent != stpid) return nullptr;
    return static_cast<Checklist*>(e.data);
}

Action* actionOf(int stpid, int chkid, int actionIndex) {
    Checklist* chk = checklistOf(stpid, chkid);
    if (!chk || actionIndex < 0 || actionIndex >= static_cast<int>(chk->actions.size())) return nullptr;
    return &chk->actions[static_cast<size_t>(actionIndex)];
}

Category* categoryOf(int stpid, int chkid, int actionIndex, int categoryIndex) {
    Action* action = actionOf(stpid, chkid, actionIndex);
    if (!action || categoryIndex < 0 || categoryIndex >= static_cast<int>(action->categories.size())) return nullptr;
    return &action->categories[static_cast<size_t>(categoryIndex)];
}

// Returns false without writing to out if an index doesn't resolve. The last check comes after out
// is filled, so callers must go by the return value.
bool resolveMeas(int stpid, const meas_index_struc* index, MeasRef* out) {
    if (!index || !out) return false;
    Checklist* chk = checklistOf(stpid, index->chkid);
    Category* cat = categoryOf(stpid, index->chkid, index->action_ind, index->category_ind);
    if (!chk || !cat) return false;
    if (index->meas_layer_ind < 0 || index->meas_layer_ind >= static_cast<int>(cat->measurements.size())) return false;
    // The step comes from the entity's parent and not from stpid, which may be -1.
    out->step = world().step(world().entities[static_cast<size_t>(index->chkid)].parent);
    out->checklist = chk;
    // action_ind needs no check of its own here, because categoryOf has already gone through
    // actionOf with it.
    out->action = &chk->actions[static_cast<size_t>(index->action_ind)];
    out->category = cat;
    out->measurement = &cat->measurements[static_cast<size_t>(index->meas_layer_ind)];
    return out->step != nullptr;
}

// m.layer is a row in the step's layers, not an entity id; a row outside the list, such as the -1
// of no layer, gives -1.
int measLayerId(const Step& step, const Measurement& m) {
    if (m.layer < 0 || m.layer >= static_cast<int>(step.layers.size())) return -1;
    return step.layers[static_cast<size_t>(m.layer)].id;
}

QString measLayerName(const Step& step, const Measurement& m) {
    if (m.layer < 0 || m.layer >= static_cast<int>(step.layers.size())) return {};
    return step.layers[static_cast<size_t>(m.layer)].name;
}

QColor severityColor(int severity) {
    switch (severity) {
        case 0:
            return QColor(Qt::red);
        case 1:
            return QColor(Qt::yellow);
        case 2:
            return QColor(Qt::green);
        case 3:
            return QColor(Qt::blue);
        default:
            return QColor(Qt::gray);
    }
}

// Each row moves the hue by 47 degrees, so neighbours differ clearly: row 1 has 47, row 7 has 329,
// and row 8 wraps from 376 to 16.
QColor layerColor(int row) { return QColor::fromHsv((row * 47) % 360, 190, 235); }

// With rows 0 top, 1 bottom and 2 drill the result is 1, 0, 2: other layers from the last row up,
// then drills from the first row down.
std::vector<int> layerPaintOrder(const Step& step) {
    const auto drill = [&](int r) { return step.layers[static_cast<size_t>(r)].type == QLatin1String("drill"); };
    std::vector<int> order;
    for (int r = static_cast<int>(step.layers.size()) - 1; r >= 0; --r)
        if (!drill(r)) order.push_back(r);
    for (int r = 0; r < static_cast<int>(step.layers.size()); ++r)
        if (drill(r)) order.push_back(r);
    return order;
}

// The comparison is exact and case-sensitive; a name not listed here, including an empty one,
// counts as a document layer.
int layerType(const QString& type) {
    if (type == "signal") return KOS_LYR_SIGNAL;
    if (type == "power_ground") return KOS_LYR_POWER_GROUND;
    if (type == "solder_mask") return KOS_LYR_SOLDER_MASK;
    if (type == "silk_screen") return KOS_LYR_SILK_SCREEN;
    if (type == "solder_paste") return KOS_LYR_SOLDER_PASTE;
    if (type == "drill") return KOS_LYR_DRILL;
    if (type == "rout") return KOS_LYR_ROUT;
    if (type == "component") return KOS_LYR_COMPONENT;
    return KOS_LYR_DOCUMENT;
}

int layerSide(const QString& side) { return side == "top" ? 1 : side == "bottom" ? 2 : 0; }

}  // namespace host
