// Net highlights, net shapes and net layers of a step's board view.
#include "hostbridge/jov_commands.h"

#include "base/jov_check.h"
#include "gen.h"
#include "gui.h"
#include "mat.h"
#include "ruv.h"
#include "tav.h"

#include <memory>

namespace {

using jov::editorOf;

// The shapes and points of one net, as the host hands them out (the host keeps them).
struct NetShapes {
    TavNetShapes shapes{};
    TavNetPoint* points = nullptr;
    int pointCount = 0;
};

int queryNetShapes(int stpid, int buried_mode, int net, NetShapes* out) {
    TavNetBuriedMap* map = nullptr;
    JOV_HOST(tav__net_buried_map(stpid, &map, net, &out->shapes));
    double resolution = 0;
    JOV_HOST(tav__net_raster_resolution_for_step(stpid, &resolution));
    JOV_HOST(tav__net_all_points_shapes_buried(stpid, buried_mode, net - 1, &out->shapes, resolution, &out->points,
                                               &out->pointCount, &map, 0, 0));
    return jov::kOk;
}

bool isFlaggedLayer(const TavNetShapes& shapes, int lyrid) {
    for (int i = 0; i < shapes.num_layers; ++i)
        if (shapes.layers[i].layer_id == lyrid && shapes.layers[i].flag) return true;
    return false;
}

// A fetched feature is freed on every way out.
class FetchedFeature {
public:
    int fetch(int lyrid, int number) {
        JOV_HOST(tav__fcg_get_f_by_fc(lyrid, number, &mFeature));
        mHeld = true;
        return jov::kOk;
    }
    ~FetchedFeature() {
        if (mHeld) tav__f_free(&mFeature, 1);
    }
    const TavFeature* get() const { return &mFeature; }

private:
    TavFeature mFeature{};
    bool mHeld = false;
};

struct ContourFree {
    void operator()(MatContour* c) const { mat__cont_free(c); }
};

int highlightFeatures(int kos_num, const NetShapes& net, int buried) {
    for (int i = 0; i < net.shapes.num_features; ++i) {
        const TavNetFeatureEntry& entry = net.shapes.features[i];
        if (!isFlaggedLayer(net.shapes, entry.layer_id)) continue;
        FetchedFeature feature;
        if (const int status = feature.fetch(entry.layer_id, entry.feature)) return status;
        JOV_HOST(kos__gdisp_fhl_add_ext(kos_num, feature.get(), kJovNetHighlightLayer, 0, buried));
    }
    JOV_HOST(kos__bviewi_set_hl_width_mode(kos_num, buried, 0, 2));
    return jov::kOk;
}

int highlightPoints(int kos_num, const NetShapes& net, int point_mask, int buried) {
    for (int i = 0; i < net.pointCount; ++i) {
        TavFeature feature{};
        JOV_HOST(tav__short_set_disp_f_from_net_point(&net.points[i], &feature));
        bool visible = false;
        int colour = 0;
        JOV_HOST(tav__net_get_net_point_display_info(point_mask, &net.points[i], &visible, &colour));
        if (visible) JOV_HOST(kos__gdisp_np_hl_add_ext(kos_num, &feature, kJovNetHighlightLayer, 0, buried));
    }
    return jov::kOk;
}

// The end of every net-layer service: refreshed, flushed, the user layers redrawn.
int refreshNetLayer(int kos_num, int net_layer, int lyrid, jov::FlushingOff& flushing) {
    JOV_HOST(kos__gdisp_net_lyr_refresh(kos_num, net_layer, lyrid));
    JOV_HOST(kos__gdisp_refresh_all(kos_num));
    flushing.finish();
    JOV_HOST(kos__bviewi_refresh_user_layers(kos_num));
    return jov::kOk;
}

}  // namespace

int jov_proxy_clear_feature_highlight(int stpid, int mode) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    if (mode == 0)
        JOV_HOST(kos__gdisp_fhl_del(kos_num, kJovNetHighlightLayer, 0));
    else if (mode == 3)
        JOV_HOST(kos__gdisp_fhl_del_ext(kos_num, kJovNetHighlightLayer, 0, 1));
    else
        return jov::kInvalidState;
    jov::FlushingOff flushing;
    JOV_HOST(kos__gdisp_refresh_all(kos_num));
    flushing.finish();
    return jov::kOk;
}

int jov_proxy_display_net_shapes(int stpid, int mode, int net, int ignored, bool with_shapes, int point_mask, void* a,
                                 int b, char* colour, int colour_size) {
    (void)ignored;
    JOV_CHECK(mode == 1 || mode == 2, jov::kInvalidState);
    const int plane = mode == 1 ? 5 : 8;
    const int buriedMode = mode == 1 ? 0 : 3;
    const int buried = mode == 2 ? 1 : 0;
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    JOV_CHECK(kos_num >= 0, jov::kInvalidState);
    if (colour) JOV_HOST(gui__x_plane2rrggbb(plane, colour, colour_size));
    JOV_HOST(kos__gdisp_fhl_del_ext(kos_num, kJovNetHighlightLayer, 0, buried));
    NetShapes shapes;
    if (const int status = queryNetShapes(stpid, buriedMode, net, &shapes)) return status;
    JOV_CHECK(((ullong)(shapes.points) > 1000) || shapes.pointCount == 0, jov::kInvalidState);
    jov::FlushingOff flushing;
    // The editor numbers nets from 0, the net services from 1 (as the shape query above).
    JOV_HOST(kos__bviewi_display_net_points_shapes(kos_num, mode, net - 1, 1, a, b));
    if (with_shapes)
        if (const int status = highlightFeatures(kos_num, shapes, buried)) return status;
    if (const int status = highlightPoints(kos_num, shapes, point_mask, buried)) return status;
    JOV_HOST(kos__bviewi_set_hl_width_mode(kos_num, buried, 1, 0));
    JOV_HOST(kos__gdisp_refresh_all(kos_num));
    flushing.finish();
    return jov::kOk;
}

int jov_proxy_add_profile_net_layer(int stpid, int net_layer) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    int lyrid = -1;
    JOV_HOST(kos__bviewi_get_net_lyrid(kos_num, net_layer, &lyrid));
    if (!TAV_ENT_IS(lyrid, TAV_ENT_TYPE_LYR)) return jov::kOk;
    int display = -1;
    JOV_HOST(kos__lyr_id2disp(kos_num, lyrid, &display));
    jov::FlushingOff flushing;
    if (display == -1) {
        JOV_HOST(tav__fglobal_delete(lyrid, 0, 0, 1));
        MatContour* raw = nullptr;
        JOV_HOST(tav__stp_prf2cont(stpid, 1, 0, 0, 0, 0, &raw));
        const std::unique_ptr<MatContour, ContourFree> contour(raw);
        if (mat__cont_get_type(contour.get()) == 1) return jov::kOk;
        TavFeature surface{};
        JOV_HOST(tav__f_from_mat(contour.get(), 512, &surface));
        const int added = kos__gdisp_net_lyr_add(kos_num, net_layer, &surface);
        tav__f_free(&surface, 1);
        JOV_HOST(added);
        JOV_HOST(tav__fglobal_copy(net_layer, lyrid));
    }
    return refreshNetLayer(kos_num, net_layer, lyrid, flushing);
}

int jov_proxy_add_net_layer(int stpid, int net_layer, int buried_mode, int net) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    NetShapes shapes;
    if (const int status = queryNetShapes(stpid, buried_mode, net, &shapes)) return status;
    if (shapes.shapes.num_features == 0) return jov::kOk;
    int lyrid = -1;
    JOV_HOST(kos__bviewi_get_net_lyrid(kos_num, net_layer, &lyrid));
    if (!TAV_ENT_IS(lyrid, TAV_ENT_TYPE_LYR)) return jov::kOk;
    if (!isFlaggedLayer(shapes.shapes, net_layer)) return jov::kOk;
    jov::FlushingOff flushing;
    int display = -1;
    JOV_HOST(kos__lyr_id2disp(kos_num, lyrid, &display));
    if (display == -1) {
        JOV_HOST(tav__fglobal_delete(lyrid, 0, 0, 1));
        for (int i = 0; i < shapes.shapes.num_features; ++i) {
            const TavNetFeatureEntry& entry = shapes.shapes.features[i];
            if (entry.layer_id != net_layer) continue;
            FetchedFeature feature;
            if (const int status = feature.fetch(entry.layer_id, entry.feature)) return status;
            JOV_HOST(kos__gdisp_net_lyr_add(kos_num, net_layer, feature.get()));
        }
    }
    return refreshNetLayer(kos_num, net_layer, lyrid, flushing);
}

int jov_proxy_clear_all_net_layers(int stpid) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    jov::FlushingOff flushing;
    JOV_HOST(kos__bviewi_clear_all_net_layers(kos_num));
    JOV_HOST(kos__gdisp_refresh_all(kos_num));
    flushing.finish();
    JOV_HOST(kos__bviewi_refresh_user_layers(kos_num));
    return jov::kOk;
}

int jov_proxy_select_layer_feature(int kos_num, const char* layer, int index) {
    int lyrid = -1;
    JOV_HOST(kos__lyr_name2id(kos_num, layer, &lyrid));
    JOV_CHECK(TAV_ENT_VALID(lyrid), jov::kInvalidState);
    int display = -1;
    JOV_HOST(kos__lyr_id2disp(kos_num, lyrid, &display));
    if (display == -1) JOV_HOST(kos__bviewi_set_lyr_displayed(kos_num, lyrid, 1));
    bool selected = false;
    JOV_HOST(tav__f_is_selected(lyrid, index - 1, &selected));
    if (selected) return jov::kOk;
    JOV_HOST(jov::sendEditorCommand(kos_num, "sel_layer_feat", jov::TextParam{"layer", layer},
                                    jov::IntParam{"index", index}, jov::OptionParam{"operation", 0}));
    return jov::kOk;
}

int jov_proxy_select_layer_pair(int stpid, const char* layer1, int index1, const char* layer2, int index2) {
    JOV_CHECK_PTR(layer1, jov::kInvalidState);
    JOV_CHECK_PTR(layer2, jov::kInvalidState);
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    if (kos_num < 0) return jov::kOk;
    if (layer1[0] && index1 >= 0)
        if (const int status = jov_proxy_select_layer_feature(kos_num, layer1, index1)) return status;
    if (index2 >= 0 && (layer1[0] || layer2[0]))
        return jov_proxy_select_layer_feature(kos_num, layer2[0] ? layer2 : layer1, index2);
    return jov::kOk;
}

int jov_proxy_is_net_active(int stpid, int key, bool* active) {
    JOV_CHECK_PTR(active, jov::kInvalidState);
    *active = false;
    int net = -1;
    JOV_HOST(tav__net_key2netid(stpid, key, &net));
    JOV_HOST(tav__net_is_active(net, active));
    return jov::kOk;
}

int jov_proxy_clear_highlight(int stpid) {
    int kos_num = -1;
    JOV_HOST(editorOf(stpid, &kos_num));
    JOV_HOST(jov::sendEditorCommand(kos_num, "clear_highlight"));
    return jov::kOk;
}

int jov_proxy_read_netlist_compare_data(int stpid) {
    constexpr int kPathSize = 512;
    char path[kPathSize] = {};
    if (ruv__vennor_id2path(stpid, path, kPathSize) != 0) return jov::kOk;
    const QByteArray file = QByteArray(path) + "/reps/netlist_compare_data";
    int type = 0;
    if (gen__fs_file_type(file.constData(), &type) == 0 && type != 0)
        tav__net_read_compare_data(stpid, file.constData());
    return jov::kOk;
}
