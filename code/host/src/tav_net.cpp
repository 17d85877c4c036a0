// Design-data library: netlists, EDA nets, net shapes, features and components.
#include "gen.h"
#include "host_call.h"
#include "mat.h"
#include "tav.h"
#include "world/BridgeData.h"

#include <cmath>
#include <cstring>

using namespace host;

struct MatContour {
    int type;  // 0 outline, 1 empty
    QPolygonF outline;
};

namespace {

// The step a netlist or EDA entity belongs to.
Step* stepOfEntity(int id, int type) {
    if (!TAV_ENT_IS(id, type)) return nullptr;
    return stepOf(tav_table[id].parent);
}

Layer* layerOf(int lyrid) {
    if (!TAV_ENT_IS(lyrid, TAV_ENT_TYPE_LYR)) return nullptr;
    return static_cast<Layer*>(tav_table[lyrid].data);
}

int hostText(int key, const QString& text, const char** out) {
    std::string& stored = world().bridge.netNames[key];
    stored = text.toLocal8Bit().toStdString();
    *out = stored.c_str();
    return 0;
}

const Net* netOf(Step* step, int net) {
    if (!step || net < 0 || net >= static_cast<int>(step->nets.size())) return nullptr;
    return &step->nets[static_cast<size_t>(net)];
}

Layer* layerByName(Step& step, const QString& name) {
    for (Layer& l : step.layers)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace

int tav__net_key2netid(int stpid, int key, int* netid) {
    HOST_ENTER(stpid, key);
    Step* step = stepOf(stpid);
    if (!step || !netid || (key != 0 && key != 3)) return failWith(kHostBadArgument);
    auto& netlists = world().bridge.netlists;
    auto it = netlists.find({stpid, key});
    if (it == netlists.end())
        it = netlists.emplace(std::make_pair(stpid, key), world().addEntity(TAV_ENT_TYPE_NET, stpid, step)).first;
    *netid = it->second;
    return 0;
}

int tav__net_get_name(int netid, int net, const char** name) {
    HOST_ENTER(netid, net);
    const Net* n = netOf(stepOfEntity(netid, TAV_ENT_TYPE_NET), net);
    if (!n || !name) return failWith(kHostBadArgument);
    return hostText(netid, n->name, name);
}

int tav__net_name2num(int netid, const char* name, int* net) {
    HOST_ENTER(netid, name);
    Step* step = stepOfEntity(netid, TAV_ENT_TYPE_NET);
    if (!step || !name || !net) return failWith(kHostBadArgument);
    const QString wanted = QString::fromLocal8Bit(name);
    for (size_t i = 0; i < step->nets.size(); ++i)
        if (step->nets[i].name == wanted) {
            *net = static_cast<int>(i);
            return 0;
        }
    return failWith(kHostNotFound);
}

int tav__net_is_active(int netid, bool* active) {
    HOST_ENTER(netid);
    if (!stepOfEntity(netid, TAV_ENT_TYPE_NET) || !active) return failWith(kHostBadArgument);
    *active = world().bridge.activeNetlists.count(netid) != 0;
    return 0;
}

int tav__eda_get_edaid(int stpid, int* edaid) {
    HOST_ENTER(stpid);
    Step* step = stepOf(stpid);
    if (!step || !edaid) return failWith(kHostBadArgument);
    *edaid = -1;
    if (step->nets.empty() && step->components.empty()) return 0;  // no EDA data
    auto& ids = world().bridge.edaIds;
    auto it = ids.find(stpid);
    if (it == ids.end()) it = ids.emplace(stpid, world().addEntity(TAV_ENT_TYPE_EDA, stpid, step)).first;
    *edaid = it->second;
    return 0;
}

int tav__eda_net_get_name(int edaid, int net, const char** name) {
    HOST_ENTER(edaid, net);
    const Net* n = netOf(stepOfEntity(edaid, TAV_ENT_TYPE_EDA), net);
    if (!n || !name) return failWith(kHostBadArgument);
    return hostText(edaid, n->name, name);
}

int tav__short_broken_create_all_cad_nets_checklist(int stpid, int* chkid, int flag) {
    HOST_ENTER(stpid, flag);
    Step* step = stepOf(stpid);
    if (!step || !chkid) return failWith(kHostBadArgument);
    Checklist* chk = checklistByName(*step, "kardo_netlist");
    if (!chk) {
        Checklist fresh;
        fresh.name = fresh.title = "kardo_netlist";
        chk = &addChecklist(*step, std::move(fresh));
    }
    bool has = false;
    for (const Action& a : chk->actions) has = has || a.name == "kardo_cad_nets";
    if (!has) {
        Action a;
        a.name = "kardo_cad_nets";
        a.title = "CAD Nets";
        chk->actions.push_back(a);
    }
    chk->run = true;
    *chkid = chk->id;
    return 0;
}

int tav__net_buried_map(int stpid, TavNetBuriedMap** map, int net, TavNetShapes* shapes) {
    HOST_ENTER(stpid, net);
    if (!stepOf(stpid) || !map || !shapes) return failWith(kHostBadArgument);
    *map = nullptr;
    std::memset(shapes, 0, sizeof *shapes);
    return 0;
}

int tav__net_raster_resolution_for_step(int stpid, double* resolution) {
    HOST_ENTER(stpid);
    if (!stepOf(stpid) || !resolution) return failWith(kHostBadArgument);
    *resolution = 0.01;
    return 0;
}

int tav__net_all_points_shapes_buried(int stpid, int buried_mode, int net, TavNetShapes* shapes, double resolution,
                                      TavNetPoint** points, int* count, TavNetBuriedMap** map, int a, int b) {
    HOST_ENTER(stpid, buried_mode, net, resolution, a, b);
    Step* step = stepOf(stpid);
    const Net* n = netOf(step, net);
    if (!n || !shapes || !points || !count) return failWith(kHostBadArgument);
    BridgeWorld& bw = world().bridge;
    bw.shapeLayers.clear();
    bw.shapeFeatures.clear();
    bw.shapePoints.clear();
    for (const QString& name : n->layers) {
        Layer* layer = layerByName(*step, name);
        if (!layer) continue;
        bw.shapeLayers.push_back({layer->id, 1});
        // The net's own features on the layer; a net without any is given the layer's first few.
        bool own = false;
        for (const NetFeature& f : n->features)
            if (f.layer == name && f.feature < layer->featureCount()) {
                bw.shapeFeatures.push_back({layer->id, 0, f.feature});
                own = true;
            }
        if (own || !n->features.isEmpty()) continue;
        const int features = std::min(3, layer->featureCount());
        for (int f = 0; f < features; ++f) bw.shapeFeatures.push_back({layer->id, 0, f});
    }
    for (int i = 0; i < n->points.size(); ++i) {
        TavNetPoint p{};
        p.layer_id = bw.shapeLayers.empty() ? -1 : bw.shapeLayers.front().layer_id;
        p.type = i % 2;
        p.feature = i;
        p.x = static_cast<float>(n->points[i].x());
        p.y = static_cast<float>(n->points[i].y());
        bw.shapePoints.push_back(p);
    }
    shapes->layers = bw.shapeLayers.data();
    shapes->num_layers = static_cast<int>(bw.shapeLayers.size());
    shapes->features = bw.shapeFeatures.data();
    shapes->num_features = static_cast<int>(bw.shapeFeatures.size());
    *points = bw.shapePoints.empty() ? nullptr : bw.shapePoints.data();
    *count = static_cast<int>(bw.shapePoints.size());
    if (map) *map = nullptr;
    return 0;
}

int tav__short_set_disp_f_from_net_point(const TavNetPoint* point, TavFeature* feature) {
    HOST_ENTER(point);
    if (!point || !feature) return failWith(kHostBadArgument);
    *feature = {point->layer_id, point->feature, 2, point->x, point->y};
    return 0;
}

int tav__net_get_net_point_display_info(int point_mask, const TavNetPoint* point, bool* visible, int* colour) {
    HOST_ENTER(point_mask, point);
    if (!point || !visible) return failWith(kHostBadArgument);
    *visible = (point_mask & (1 << point->type)) != 0;
    if (colour) *colour = 0;
    return 0;
}

int tav__fcg_get_f_by_fc(int lyrid, int feature, TavFeature* out) {
    HOST_ENTER(lyrid, feature);
    Layer* layer = layerOf(lyrid);
    if (!layer || !out || feature < 0 || feature >= layer->featureCount()) return failWith(kHostBadArgument);
    const QPointF c = layer->featureBounds(feature).center();
    *out = {lyrid, feature, 0, c.x(), c.y()};
    return 0;
}

int tav__f_free(TavFeature* feature, int count) {
    HOST_ENTER(feature, count);
    if (!feature) return failWith(kHostBadArgument);
    for (int i = 0; i < count; ++i) feature[i] = {};
    return 0;
}

int tav__f_is_selected(int lyrid, int index, bool* selected) {
    HOST_ENTER(lyrid, index);
    if (!layerOf(lyrid) || !selected) return failWith(kHostBadArgument);
    *selected = world().bridge.selectedFeatures.count({lyrid, index}) != 0;
    return 0;
}

int tav__f_from_mat(const MatContour* contour, int flags, TavFeature* out) {
    HOST_ENTER(contour, flags);
    if (!contour || !out) return failWith(kHostBadArgument);
    const QPointF c = contour->outline.boundingRect().center();
    *out = {-1, 0, 1, c.x(), c.y()};
    return 0;
}

int tav__fglobal_delete(int lyrid, int a, int b, int c) {
    HOST_ENTER(lyrid, a, b, c);
    return layerOf(lyrid) ? 0 : failWith(kHostBadArgument);
}

int tav__fglobal_copy(int from_lyrid, int to_lyrid) {
    HOST_ENTER(from_lyrid, to_lyrid);
    return layerOf(to_lyrid) ? 0 : failWith(kHostBadArgument);
}

int tav__stp_prf2cont(int stpid, int a, int b, int c, int d, int e, MatContour** contour) {
    HOST_ENTER(stpid, a, b, c, d, e);
    Step* step = stepOf(stpid);
    if (!step || !contour) return failWith(kHostBadArgument);
    *contour = new MatContour{step->profile.isEmpty() ? 1 : 0, step->profile};
    return 0;
}

int mat__cont_get_type(const MatContour* contour) { return contour ? contour->type : 1; }

void mat__cont_free(MatContour* contour) { delete contour; }

namespace {

// The component nearest to a measurement's location, within 5 mm; -1 when there is none.
int componentOfMeasurement(const meas_index_struc* m, Step** stepOut) {
    Checklist* chk = m ? checklistOf(m->chkid) : nullptr;
    Step* step = chk ? stepOfChecklist(m->chkid) : nullptr;
    if (!step || m->action_ind < 0 || m->action_ind >= static_cast<int>(chk->actions.size())) return -2;
    const Action& a = chk->actions[static_cast<size_t>(m->action_ind)];
    if (m->category_ind < 0 || m->category_ind >= static_cast<int>(a.categories.size())) return -2;
    const Category& cat = a.categories[static_cast<size_t>(m->category_ind)];
    // The measurement's position in its category, as every look-up of the viewer takes it.
    if (m->meas_layer_ind < 0 || m->meas_layer_ind >= static_cast<int>(cat.measurements.size())) return -2;
    const QPointF at = cat.measurements[static_cast<size_t>(m->meas_layer_ind)].location;
    *stepOut = step;
    int best = -1;
    double bestDistance = 5.0;
    for (size_t i = 0; i < step->components.size(); ++i) {
        const QPointF d = step->components[i].position - at;
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

int tav__jov_is_comp_rotate_supported(const meas_index_struc* meas, bool* supported) {
    HOST_ENTER(meas);
    Step* step = nullptr;
    const int comp = componentOfMeasurement(meas, &step);
    if (comp == -2 || !supported) return failWith(kHostBadArgument);
    *supported = comp >= 0;
    return 0;
}

int tav__jov_get_comp_info(int stpid, const meas_index_struc* meas, int* type, int* index1, int* index2) {
    HOST_ENTER(stpid, meas);
    Step* step = nullptr;
    const int comp = componentOfMeasurement(meas, &step);
    if (comp == -2 || !type || !index1 || !index2 || step->id != stpid) return failWith(kHostBadArgument);
    *type = comp < 0 ? -1 : step->components[static_cast<size_t>(comp)].side == "bottom" ? 1 : 0;
    *index1 = comp;
    *index2 = comp < 0 ? -1 : 0;
    return 0;
}
