// Records of the editor library's board viewer that its users read and fill.
#pragma once

#include "gen_units.h"
#include "kos_area.h"
#include "meas_index.h"

#include <QColor>
#include <QString>

#include <stddef.h>

// Range type of a checklist action's category: how severities follow the measured values.
enum erf_range_type_enum {
    ERF_RANGE_TYPE_NONE = 0,
    ERF_RANGE_TYPE_ALL_RED = 2,
    ERF_RANGE_TYPE_ALL_YELLOW = 3,
    ERF_RANGE_TYPE_ALL_GREEN = 4,
    ERF_RANGE_TYPE_ALL_BLUE = 5,
    ERF_RANGE_TYPE_RED_BELOW = 6,  // smaller values are worse
    ERF_RANGE_TYPE_RED_ABOVE = 7,  // larger values are worse
};

enum eda_side_enum {
    EDA_SIDE_TOP = 0,
    EDA_SIDE_BOTTOM = 1,
    EDA_SIDE_NONE = 2,
};

// One category of an action, in the action's order; the caller deletes the records.
struct categoryInfo {
    QString name;  // the category's name (what assessment areas match)
    QString title;  // the text shown for it
    int count = 0;  // its number of measurements
};

// Layer type codes of `layerInfo::type`.
enum kos_layer_type {
    KOS_LYR_SIGNAL = 1,
    KOS_LYR_POWER_GROUND = 2,
    KOS_LYR_SOLDER_MASK = 4,
    KOS_LYR_SILK_SCREEN = 8,
    KOS_LYR_SOLDER_PASTE = 16,
    KOS_LYR_DRILL = 32,
    KOS_LYR_ROUT = 64,
    KOS_LYR_DOCUMENT = 128,
    KOS_LYR_COMPONENT = 4096,
};

// One layer of a step as the viewer lists it; the list and its records belong to the caller.
struct layerInfo {
    int id = -1;  // layer entity id
    int ref_id = -1;  // reference layer id, -1 for none
    int row = 0;  // position in the step's layer list
    int context = 0;  // 0 board, 1 misc
    QString name;
    int reserved = 0;
    int type = 0;  // kos_layer_type
    int cls = 0;  // second class value
    int side = 0;  // 1 top, 2 bottom, 0 inner or none
    int displayed = 0;  // 1 when shown on the board
    int affected = 0;  // 1 when affected
    uchar def_image = 0;  // board-side icon: 1 the "_def" image, else the "_ok" image
    QColor color;  // the layer's board colour
};
static_assert(offsetof(layerInfo, id) == 0, "host record layout");
static_assert(offsetof(layerInfo, ref_id) == 4, "host record layout");
static_assert(offsetof(layerInfo, name) == 16, "host record layout");
static_assert(offsetof(layerInfo, type) == 28, "host record layout");
static_assert(offsetof(layerInfo, cls) == 32, "host record layout");
static_assert(offsetof(layerInfo, side) == 36, "host record layout");
static_assert(offsetof(layerInfo, def_image) == 48, "host record layout");
static_assert(offsetof(layerInfo, color) == 52, "host record layout");

// One layer's display state as the viewer reports it to its user.
struct LayerViewState {
    int id;  // layer entity id
    uchar shown;  // 1 when shown on the board
    uchar affected;  // 1 when affected
    uchar work;  // 1 for the work layer
    uchar snap;  // 1 for the snap layer
    int color;  // 0xRRGGBB
    int row;  // position in the step's layer list
    int net;  // 1 for a net layer
    int grey;  // above 0: the affected cell is painted grey
};
static_assert(sizeof(LayerViewState) == 24, "host record layout");
static_assert(offsetof(LayerViewState, shown) == 4, "host record layout");
static_assert(offsetof(LayerViewState, affected) == 5, "host record layout");
static_assert(offsetof(LayerViewState, color) == 8, "host record layout");
static_assert(offsetof(LayerViewState, grey) == 20, "host record layout");

// One measured value for the histogram, in internal length units.
struct HistMeasValue {
    double value;
    int severity;
};

// What the viewer knows of one of the two features of a measurement. Pointed-to texts belong to
// the viewer and stay valid while it lives.
struct sres_meas_feature_info_struc {
    int valid;  // non-zero: the record describes a feature
    char symbol_name[84];  // padstack (symbol) name
    const char* refdes;  // reference designator
    const char* package_name;  // package name
    const char* part_number;  // part number
    char net_name[1408];  // net name
    const char* comp_type;  // component type
};
static_assert(offsetof(sres_meas_feature_info_struc, valid) == 0, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, symbol_name) == 4, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, refdes) == 88, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, package_name) == 96, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, part_number) == 104, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, net_name) == 112, "host record layout");
static_assert(offsetof(sres_meas_feature_info_struc, comp_type) == 1520, "host record layout");

// Kinds of `meas_element_entry`: each reads its own member of the union.
enum meas_element_kind {
    MEAS_ELEMENT_NONE = 0,
    MEAS_ELEMENT_NET = 1,  // net
    MEAS_ELEMENT_PART = 2,  // part
    MEAS_ELEMENT_CHANGES = 3,  // changes
    MEAS_ELEMENT_NET_RESULT = 4,  // net_result: the nets of a netlist analysis result
};

// One element of a picked measurement: a net, a part, a change list or a netlist result.
struct meas_element_entry {
    int kind;  // meas_element_kind
    union {
        struct {
            char name[256];
        } net;
        struct {
            char part_number[64];
            char mfg_mpn[128];
            char package[64];
        } part;
        struct {
            int added_count;
            char** added;
            int deleted_count;
            char** deleted;
            int modified_count;
            char** modified;  // modified_count triples
        } changes;
        struct {
            int result_kind;  // 0 short, 1 broken net, else another net result
            int* first_ids;  // EDA (CAD) nets
            int first_count;
            int* second_ids;  // net numbers of the current netlist
            int second_count;
            char* description;
        } net_result;
    };
};

// Flags of `meas_text_info_struc::flags`.
enum meas_text_flag {
    MEAS_TEXT_VIEWED = 1,
    MEAS_TEXT_TO_BE_FIXED = 2,
    MEAS_TEXT_REPORTED = 4,
    MEAS_TEXT_IGNORED = 8,
};

// The viewer's texts of one measurement (also handed to the user when one is picked). Texts are
// zero-terminated 8-bit, UTF-8 except the checklist label (local 8-bit).
struct meas_text_info_struc {
    int id;  // checklist id
    char layer_name[256];
    char value[128];
    char element_names[2][208];
    int element_count;  // 0 to 2
    char chk_label[65];
    char chk_name[1401];
    char action[65];
    char mdl_label[65];
    char mdl_name[256];
    int severity;
    char range[256];
    meas_element_entry elements[2];
    int flags;  // meas_text_flag bits
};
static_assert(offsetof(meas_text_info_struc, id) == 0, "host record layout");
static_assert(offsetof(meas_text_info_struc, chk_label) == 808, "host record layout");
static_assert(offsetof(meas_text_info_struc, chk_name) == 873, "host record layout");
static_assert(offsetof(meas_text_info_struc, mdl_label) == 2339, "host record layout");
typedef meas_text_info_struc MeasResultRecord;

// An action's measurements in the viewer's order (grouped by category); opaque to users.
struct ordered_meas_collection_struc;
