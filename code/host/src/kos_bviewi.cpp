// The editor's board-viewer functions, over the viewer of each editor number.
#include "kos.h"
#include "tav.h"

#include "EBoardView.h"
#include "host_call.h"
#include "world/BoardViewWorld.h"
#include "world/BridgeData.h"

#include <QStringList>

#include <algorithm>
#include <map>

using host::world;

namespace {

// Reference data per editor number, and the adaptive-zoom session count.
std::map<int, int>& rlmIds() {
    static std::map<int, int> ids;
    return ids;
}
int sAdaptiveZoomSessions = 0;

}  // namespace

int kos__bviewi_init_zoom(int kos_num) {
    HOST_ENTER(kos_num);
    EBoardView* v = EBoardView::forKosNum(kos_num);
    return v ? v->zoomHome() : 0;
}

int kos__bviewi_set_curr_rlmid(int kos_num, int rlmid) {
    HOST_ENTER(kos_num, rlmid);
    rlmIds()[kos_num] = rlmid;
    return 0;
}

int kos__bviewi_reset_curr_rlmid(int kos_num) {
    HOST_ENTER(kos_num);
    rlmIds().erase(kos_num);
    return 0;
}

int kos__bviewi_get_curr_rlmid(int kos_num, int* rlmid) {
    HOST_ENTER(kos_num, rlmid);
    if (!rlmid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    auto it = rlmIds().find(kos_num);
    *rlmid = it != rlmIds().end() ? it->second : -1;
    return 0;
}

int kos__bviewi_undisplay_ref_lyrs(int kos_num) {
    HOST_ENTER(kos_num);
    return 0;  // the stand-in shows no reference layers
}

namespace {

// The side a layer's features count on: 0 top, 1 bottom, 2 through hole, 3 inner, 4 tool.
int sideOfLayer(const host::Layer& layer) {
    if (layer.type == QLatin1String("drill")) return 2;
    if (layer.type == QLatin1String("rout")) return 4;
    if (layer.side == QLatin1String("top")) return 0;
    if (layer.side == QLatin1String("bottom")) return 1;
    return layer.side == QLatin1String("inner") ? 3 : -1;
}

// The features of a net drawn on each side: the net's own features, or the first few of each of
// its layers for a net that lists none (as the net shape query gives them).
void countNetFeatures(const host::Step& step, const host::Net& net, int counts[5]) {
    for (int i = 0; i < 5; ++i) counts[i] = 0;
    for (const host::Layer& layer : step.layers) {
        const int side = sideOfLayer(layer);
        if (side < 0) continue;
        if (net.features.isEmpty()) {
            if (net.layers.contains(layer.name)) counts[side] += std::min(3, layer.featureCount());
            continue;
        }
        for (const host::NetFeature& f : net.features)
            if (f.layer == layer.name && f.feature >= 0 && f.feature < layer.featureCount()) ++counts[side];
    }
}

}  // namespace

int kos__bviewi_display_net_points_shapes(int kos_num, int mode, int net, int flag, void* counts, int zoom) {
    HOST_ENTER(kos_num, mode, net, flag, counts, zoom);
    EBoardView* v = EBoardView::forKosNum(kos_num);
    if (!v) return 0;
    const host::Step* step = world().step(v->getStepID());
    if (!step || net < 0 || net >= static_cast<int>(step->nets.size())) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    const host::Net& n = step->nets[static_cast<size_t>(net)];
    if (counts) countNetFeatures(*step, n, static_cast<int*>(counts));
    QList<int> layers;
    for (const host::Layer& l : step->layers)
        if (n.layers.contains(l.name)) layers.append(l.id);
    if (const int status = v->setNetLayers(layers)) return status;
    return v->highlightNet(n.name);
}

int kos__bviewi_set_hl_width_mode(int kos_num, int buried_mode, int a, int b) {
    HOST_ENTER(kos_num, buried_mode, a, b);
    return 0;
}

int kos__bviewi_get_net_lyrid(int kos_num, int net_layer, int* lyrid) {
    HOST_ENTER(kos_num, net_layer, lyrid);
    if (!lyrid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *lyrid = -1;
    // A net layer is shown on the board layer of the same id: -1 for a layer of another step.
    EBoardView* v = EBoardView::forKosNum(kos_num);
    const host::Step* step = v ? world().step(v->getStepID()) : host::stepOfEditor(kos_num);
    if (step)
        for (const host::Layer& l : step->layers)
            if (l.id == net_layer) *lyrid = l.id;
    return 0;
}

int kos__bviewi_clear_all_net_layers(int kos_num) {
    HOST_ENTER(kos_num);
    world().bridge.netLayers[kos_num].clear();
    EBoardView* v = EBoardView::forKosNum(kos_num);
    if (!v) return 0;
    if (const int status = v->clearAllNetLayers()) return status;
    return v->clearHighlight();
}

int kos__bviewi_refresh_user_layers(int kos_num) {
    HOST_ENTER(kos_num);
    EBoardView* v = EBoardView::forKosNum(kos_num);
    return v ? v->refreshUserLayers() : 0;
}

int kos__bviewi_set_lyr_displayed(int kos_num, int lyrid, int displayed) {
    HOST_ENTER(kos_num, lyrid, displayed);
    if (!TAV_ENT_IS(lyrid, TAV_ENT_TYPE_LYR)) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    auto& shown = world().bridge.displayedLayers[kos_num];
    if (displayed)
        shown.insert(lyrid);
    else
        shown.erase(lyrid);
    EBoardView* v = EBoardView::forKosNum(kos_num);
    return v ? v->setLayerDisplayed(lyrid, displayed != 0) : 0;
}

int kos__bviewi_get_measurement_area(int kos_num, const meas_index_struc* index, area* area_out, int* centred) {
    HOST_ENTER(kos_num, index ? index->chkid : -1, area_out, centred);
    if (!index || !area_out || !centred) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    host::MeasRef ref;
    if (!host::resolveMeas(-1, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    // A square of 2 mm on each side around the measurement.
    const double k = host::kUnitsPerMm;
    const QPointF at = ref.measurement->location;
    *area_out = {qRound((at.x() - 1) * k), qRound((at.y() - 1) * k), qRound((at.x() + 1) * k),
                 qRound((at.y() + 1) * k)};
    *centred = 1;
    return 0;
}

int kos__cres_disp_measurement(int kos_num, int chkid, int action_ind, int category_ind, int meas_ind) {
    HOST_ENTER(kos_num, chkid, action_ind, category_ind, meas_ind);
    EBoardView* v = EBoardView::forKosNum(kos_num);
    // An editor page without a result window shows it on its own board: nothing to draw here.
    if (!v) return host::stepOfEditor(kos_num) ? 0 : host::failWith(KOS_BVIEW_NO_VIEWER);
    const meas_index_struc index{chkid, action_ind, category_ind, -1, -1, meas_ind};
    return v->displayMeasurementQuietly(&index, EBoardView::AutoZoom);
}

int kos__cres_reset_adaptive_zoom_session(void) {
    HOST_ENTER();
    ++sAdaptiveZoomSessions;
    return 0;
}

int tav__act_get_min_displayed_severity(int* severity) {
    HOST_ENTER(severity);
    if (!severity) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    const auto& config = world().config;
    auto it = config.find("min_displayed_severity");
    bool ok = false;
    const int value = it != config.end() ? QString::fromStdString(it->second).toInt(&ok) : 1;
    *severity = (it == config.end() || !ok || value < 0 || value > 3) ? 1 : value;
    return 0;
}
