// Host state behind the editor and line commands, the netlists and the display of the stand-in.
#pragma once

#include "tav.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Status codes of the stand-in's own failures.
enum BridgeStatus {
    kHostBadArgument = 112001,
    kHostNotFound = 112002,
    kHostExists = 112003,
    kHostNoRoom = 112004,  // a value does not fit the caller's buffer
    kHostFileError = 112005,
};

struct EditorParamValue {
    std::string name;
    int type = 0;  // KosParamType
    std::string text;  // text parameters
    int value = 0;  // integer and option parameters
};

struct EditorCommand {
    int kosNum = -1;
    std::string name;
    std::vector<EditorParamValue> params;

    // The parameter of that name, or null.
    const EditorParamValue* param(const char* wanted) const {
        for (const EditorParamValue& p : params)
            if (p.name == wanted) return &p;
        return nullptr;
    }
};

struct LineCommand {
    std::string text;
    int kosNum = -1;
    int third = 0;
};

struct PageError {
    int kosNum;
    int page;
    int error;
};

struct BridgeWorld {
    // Editors: step id -> editor (kos) number, and each editor's units (0 inch, 1 mm).
    std::map<int, int> stepEditors;
    std::map<int, int> editorUnits;
    std::vector<EditorCommand> editorCommands;
    std::vector<LineCommand> lineCommands;
    std::vector<PageError> pageErrors;
    std::map<int, QPointer<QWidget>> packagePages;  // editor -> its package page (docked by the window)

    // Named line commands: number -> name, the values set last and the answer.
    std::vector<std::string> namedCommands;
    std::vector<std::pair<std::string, std::string>> lineValues;
    std::string lineResponse;

    // Netlists: (step, key) -> netlist entity; active netlists; EDA entities per step.
    std::map<std::pair<int, int>, int> netlists;
    std::set<int> activeNetlists;
    std::map<int, int> edaIds;

    // Display: flushing switches, highlights per editor, displayed layers, net layers.
    bool flushPlanes = true;
    bool flushing = true;
    int flushes = 0;
    std::map<int, std::vector<TavFeature>> highlights;
    std::map<int, std::set<int>> displayedLayers;  // editor -> layer ids
    std::map<int, std::map<int, std::vector<TavFeature>>> netLayers;  // editor -> net layer
    std::set<std::pair<int, int>> selectedFeatures;  // (layer id, 0-based index)

    // Data access: the reader switch, temporary names, records handed out by tav__act_get_one,
    // the external actions and the last net-shape query.
    bool readNamesOnly = false;
    int temporaryNames = 0;
    std::map<std::pair<int, int>, TavActRecord> actionRecords;
    std::vector<TavExtAction> externalActions;
    std::vector<TavNetLayerEntry> shapeLayers;
    std::vector<TavNetFeatureEntry> shapeFeatures;
    std::vector<TavNetPoint> shapePoints;
    std::map<int, std::string> netNames;  // stable storage of name answers

    // Product modes of the data manager and the menu ids that are active.
    bool fullFunctionality = true;
    bool dfm4Pads = false;
    std::set<int> activeMenuIds;
};

}  // namespace host
