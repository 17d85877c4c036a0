// Editor library: the assembly merges' parameter records, the merge commands and their reports.
#include "kos_merge_commands.h"

#include "gen.h"
#include "host_call.h"
#include "kos_merge.h"
#include "world/BridgeData.h"

#include <algorithm>

using namespace host;

namespace {

// Runs the three merge commands on the step of the command's editor. Each merge takes its options
// from the command into the step's AssemblyMergeState, walks the components, changes them where
// the options ask for it and gathers findings in a Reporter. The finished findings replace that
// merge's earlier report. mergeReportActions then turns the stored reports into actions, and the
// parameter functions at the end give the stored options back to callers.
bool flag(const EditorCommand& c, const char* name) {
    const EditorParamValue* p = c.param(name);
    return p && p->value != 0;
}

// Callers pass the stored option as the fallback, so a parameter left out keeps its last value.
// This differs from flag and text, where a missing parameter gives false or an empty string.
int value(const EditorCommand& c, const char* name, int fallback) {
    const EditorParamValue* p = c.param(name);
    return p ? p->value : fallback;
}

QString text(const EditorCommand& c, const char* name) {
    const EditorParamValue* p = c.param(name);
    return p ? QString::fromLocal8Bit(p->text.c_str()) : QString();
}

// The outer signal layer of a component's side, where its findings are shown.
int sideLayer(const Step& step, const QString& side) {
    // Returns an index into step.layers, not a layer id. The first signal layer with that side
    // wins, and -1 means there is none.
    for (size_t i = 0; i < step.layers.size(); ++i) {
        const Layer& l = step.layers[i];
        if (l.type == QLatin1String("signal") && l.side == side) return static_cast<int>(i);
    }
    return -1;
}

// Collects the findings of one run. It only refers to the step, so it must not outlive the merge
// function that made it.
struct Reporter {
    const Step& step;
    QString merge;
    std::vector<MergeFinding> findings;

    void add(const Component& comp, const char* category, const char* title, int severity) {
        findings.push_back({merge, QLatin1String(category), QLatin1String(title), comp.refdes, severity, comp.position,
                            sideLayer(step, comp.side)});
    }
    // A BOM line without a component on the board: shown at the board's origin.
    void addLine(const BomLine& line, const char* category, const char* title, int severity) {
        // A step without a profile uses the point (0, 0).
        const QPointF origin = step.profile.isEmpty() ? QPointF() : step.profile.boundingRect().topLeft();
        findings.push_back({merge, QLatin1String(category), QLatin1String(title), line.refdes, severity, origin,
                            sideLayer(step, QStringLiteral("top"))});
    }
};

// The result points into merge.boms and holds only while that list is unchanged.
const Bom* bomByName(const AssemblyMergeState& merge, const QString& name) {
    for (const Bom& bom : merge.boms)
        if (bom.name == name) return &bom;
    return nullptr;
}

int mergeBom(Step& step, const EditorCommand& c) {
    AssemblyMergeState& merge = step.assemblyMerge;
    const QString name = text(c, "bom");
    const Bom* bom = bomByName(merge, name);
    if (!bom) return failWith(kHostNotFound);
    // Options are stored only once the BOM is found, so an unknown name leaves the earlier options
    // and report as they were.
    merge.currentBom = name;
    merge.setNoPopAsIgnored = flag(c, "set_nopop_as_ignored");
    merge.setNoBomAsIgnored = flag(c, "set_nobom_as_ignored");
    merge.resetRxlPackages = flag(c, "reset_rxl_pkgs");
    merge.resetComponentIgnore = flag(c, "reset_comp_ignore");

    Reporter report{step, QStringLiteral("bom_merge"), {}};
    // Maps each reference designator to its BOM line. When two lines share a designator, emplace
    // keeps the first. The pointers lead into bom->lines, which this function does not change.
    std::map<QString, const BomLine*> lines;
    for (const BomLine& line : bom->lines) lines.emplace(line.refdes, &line);
    for (Component& comp : step.components) {
        // Resets come before the checks, so they clear marks from earlier runs but not those set
        // below. A component once ignored as missing from the BOM and now listed comes back into
        // use.
        if (merge.resetComponentIgnore) comp.ignored = false;
        if (merge.resetRxlPackages) comp.attributes.removeAll(QLatin1String(kNoRxlPackageAttribute));
        const auto found = lines.find(comp.refdes);
        if (found == lines.end()) {
            report.add(comp, "not_in_bom", "Not in BOM", 1);
            if (merge.setNoBomAsIgnored) comp.ignored = true;
            continue;
        }
        const BomLine& line = *found->second;
        // Taking matched lines out leaves the map with just those that have no component on the
        // board, which the last loop reports. The line reference stays valid because it refers to
        // bom->lines and not to the map entry.
        lines.erase(found);
        // An unpopulated line still goes on to the part number check, so one component can get
        // both findings.
        if (!line.populated) {
            report.add(comp, "not_populated", "Not Populated", 3);
            if (merge.setNoPopAsIgnored) comp.ignored = true;
        }
        if (line.partNumber != comp.partNumber) {
            report.add(comp, "part_number_changed", "Part Number Changed", 1);
            // The board takes over the BOM's part number. Merging the same BOM again therefore no
            // longer reports this change, and a later library merge looks the component up by the
            // new number.
            comp.partNumber = line.partNumber;
        }
    }
    // Walks the BOM and not the map, so the findings follow the order of the BOM's lines.
    for (const BomLine& line : bom->lines)
        if (lines.count(line.refdes)) report.addLine(line, "missing_on_board", "BOM Part Not on Board", 0);
    merge.reports[report.merge] = std::move(report.findings);
    return 0;
}

int mergeLibrary(Step& step, const EditorCommand& c) {
    // Checked before anything is stored, so without the connection the options, components and
    // last report stay as they are.
    if (!world().rxlConnected) return failWith(kHostNotFound);
    AssemblyMergeState& merge = step.assemblyMerge;
    merge.cad = value(c, "cad", merge.cad);
    merge.dubious = value(c, "dubious", merge.dubious);
    merge.cpnBased = value(c, "cpn_based", merge.cpnBased);
    merge.refTop = text(c, "reftop");
    merge.refBottom = text(c, "refbot");
    const bool attach = flag(c, "set_norxl_as_ignored");

    Reporter report{step, QStringLiteral("rxl_merge"), {}};
    for (Component& comp : step.components) {
        // Components ignored by an earlier BOM merge are left out here and in the board merge, so
        // the order of the merges changes what is reported.
        if (comp.ignored) continue;
        const auto found = merge.library.find(comp.partNumber);
        if (found == merge.library.end()) {
            report.add(comp, "no_rxl_package", "No RXL Package", 0);
            // The test keeps the attribute from piling up when the merge is repeated. A BOM merge
            // with reset_rxl_pkgs removes it again.
            if (attach && !comp.attributes.contains(QLatin1String(kNoRxlPackageAttribute)))
                comp.attributes << QLatin1String(kNoRxlPackageAttribute);
            continue;
        }
        if (found->second == comp.package) continue;
        report.add(comp, "package_mismatch", "Package Mismatch", 1);
        // Without CAD consistency the library's package replaces the CAD one.
        if (merge.cad != 0) comp.package = found->second;
    }
    merge.reports[report.merge] = std::move(report.findings);
    return 0;
}

// Any type other than "th", an empty one included, counts as SMD.
QString mountTypeOf(const Component& comp) {
    return comp.type == QLatin1String("th") ? QStringLiteral("TH") : QStringLiteral("SMD");
}

int mergeBoard(Step& step, const EditorCommand& c) {
    AssemblyMergeState& merge = step.assemblyMerge;
    merge.padsOnly = value(c, "pads_only", merge.padsOnly);
    merge.breakNoneNet = flag(c, "break_none_net");
    merge.calcMountType = value(c, "calc_mount_type", merge.calcMountType);
    merge.keepAllNetData = flag(c, "keep_all_net_data");
    if (merge.padsOnly < 0 || merge.padsOnly > 2 || merge.calcMountType < 0 || merge.calcMountType > 2)
        return failWith(kHostBadArgument);

    Reporter report{step, QStringLiteral("board_merge"), {}};
    const QRectF board = step.profile.boundingRect();
    for (Component& comp : step.components) {
        if (comp.ignored) continue;
        // The test uses the profile's bounding rectangle and the component's position, not its
        // body. A part in a notch of an L-shaped board counts as inside. Without a profile the
        // test is skipped, as no position would lie in the empty rectangle.
        if (!step.profile.isEmpty() && !board.contains(comp.position))
            report.add(comp, "outside_profile", "Component Outside Board", 0);
        // Mode 0 leaves mount types alone, 1 fills in only the empty ones and 2 works out all of
        // them. Only a real change is reported: in mode 2 a "th" component already marked TH gives
        // no finding.
        const bool calculate = merge.calcMountType == 2 || (merge.calcMountType == 1 && comp.mountType.isEmpty());
        if (calculate && comp.mountType != mountTypeOf(comp)) {
            comp.mountType = mountTypeOf(comp);
            report.add(comp, "mount_type_set", "Mount Type Set", 2);
        }
    }
    merge.reports[report.merge] = std::move(report.findings);
    return 0;
}

// Builds the option list on first use and keeps it in the world, so the pointers handed out by
// kos__reng_merge_rxl_params stay good after that call returns.
const std::vector<const char*>& toleranceOptions() {
    World& w = world();
    if (w.toleranceOptions.empty()) {
        w.toleranceOptionKeys = {"@$@#kos_reng@$@#GENERAL@$@#21@$@#Loose (0.5 mm)",
                                 "@$@#kos_reng@$@#GENERAL@$@#22@$@#Normal (0.25 mm)",
                                 "@$@#kos_reng@$@#GENERAL@$@#23@$@#Tight (0.1 mm)"};
        // These pointers lead into the key byte arrays, so all keys must be in place first and
        // must not change while the list is in use.
        for (const QByteArray& key : w.toleranceOptionKeys) w.toleranceOptions.push_back(key.constData());
    }
    return w.toleranceOptions;
}

void copyName(const QString& name, char* out, size_t size) { gen__str_ncpy(out, name.toLocal8Bit().constData(), size); }

}  // namespace

namespace host {

// These names must match the ones performMergeCommand tells apart, since that function treats any
// name it does not test for as a board merge.
bool isMergeCommand(const EditorCommand& c) {
    return c.name == "merge_bom" || c.name == "merge_library" || c.name == "merge_board";
}

int performMergeCommand(const EditorCommand& c) {
    Step* step = stepOfEditor(c.kosNum);
    if (!step) return failWith(kHostBadArgument);
    if (c.name == "merge_bom") return mergeBom(*step, c);
    if (c.name == "merge_library") return mergeLibrary(*step, c);
    return mergeBoard(*step, c);
}

// Actions come in the fixed order of kMerges, whatever order the merges ran in. A merge without a
// report is left out, while one that ran and found nothing gives an action without categories.
std::vector<Action> mergeReportActions(const Step& step) {
    static const std::pair<const char*, const char*> kMerges[] = {
        {"bom_merge", "BOM Merge"}, {"rxl_merge", "RXL Merge"}, {"board_merge", "Board Merge"}};
    std::vector<Action> actions;
    for (const auto& [name, title] : kMerges) {
        const auto report = step.assemblyMerge.reports.find(QLatin1String(name));
        if (report == step.assemblyMerge.reports.end()) continue;
        Action action;
        action.name = QLatin1String(name);
        action.title = QLatin1String(title);
        for (const MergeFinding& f : report->second) {
            // Findings are grouped by category name, in the order in which each category first
            // appears; the first finding also gives the title.
            auto category = std::find_if(action.categories.begin(), action.categories.end(),
                                         [&](const Category& cat) { return cat.name == f.category; });
            if (category == action.categories.end()) {
                Category fresh;
                fresh.name = f.category;
                fresh.title = f.categoryTitle;
                action.categories.push_back(std::move(fresh));
                // Adding to the vector may move its elements and make the iterator invalid, so it
                // is taken again.
                category = action.categories.end() - 1;
            }
            Measurement m;
            m.value = 1;
            m.severity = f.severity;
            m.location = f.location;
            m.layer = f.layer;
            category->measurements.push_back(m);
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace host

int kos__reng_get_attach_attr_text(int stpid, char* text, int size) {
    HOST_ENTER(stpid, size);
    if (!stepOf(stpid)) return failWith(kHostBadArgument);
    // Built from the same attribute constant that mergeLibrary attaches, so the text always names
    // the real attribute.
    return copyOut(QByteArray("Attach attribute ") + kNoRxlPackageAttribute + " to comps with no RXL Package", text,
                   size);
}

int kos__reng_merge_bom_params(int stpid, int mode, kos_merge_bom_params* params) {
    HOST_ENTER(stpid, mode);
    Step* step = stepOf(stpid);
    // Only mode 1 is accepted; it reads the stored options into the caller's record.
    if (!step || !params || mode != 1) return failWith(kHostBadArgument);
    const AssemblyMergeState& merge = step->assemblyMerge;
    *params = kos_merge_bom_params{};
    copyName(merge.currentBom, params->bom, sizeof params->bom);
    params->set_nopop_as_ignored = merge.setNoPopAsIgnored;
    params->set_nobom_as_ignored = merge.setNoBomAsIgnored;
    params->reset_rxl_pkgs = merge.resetRxlPackages;
    params->reset_comp_ignore = merge.resetComponentIgnore;
    return 0;
}

int kos__reng_merge_rxl_params(int stpid, int mode, kos_merge_rxl_params* params) {
    HOST_ENTER(stpid, mode);
    Step* step = stepOf(stpid);
    if (!step || !params || mode != 1) return failWith(kHostBadArgument);
    const AssemblyMergeState& merge = step->assemblyMerge;
    *params = kos_merge_rxl_params{};
    params->cad = merge.cad;
    params->dubious = merge.dubious;
    params->attach_attr_checkable = merge.attachAttrCheckable;
    params->cpn_based = merge.cpnBased;
    copyName(merge.refTop, params->reftop, sizeof params->reftop);
    copyName(merge.refBottom, params->refbot, sizeof params->refbot);
    // Needs the library connection at the time of the call as well as the step's own setting.
    params->cpn_rxl_available = merge.cpnRxlAvailable && world().rxlConnected;
    const std::vector<const char*>& options = toleranceOptions();
    // The record only borrows this array and its strings, which belong to the world; callers must
    // not free them.
    params->tolerance_options = options.data();
    params->tolerance_count = static_cast<int>(options.size());
    params->tolerance_index = world().templateToleranceMode;
    return 0;
}

int kos__reng_merge_brd_params(int stpid, int mode, kos_merge_board_params* params) {
    HOST_ENTER(stpid, mode);
    Step* step = stepOf(stpid);
    if (!step || !params || mode != 1) return failWith(kHostBadArgument);
    const AssemblyMergeState& merge = step->assemblyMerge;
    params->pads_only = merge.padsOnly;
    params->keep_all_net_data = merge.keepAllNetData;
    params->break_none_net = merge.breakNoneNet;
    params->calc_mount_type = merge.calcMountType;
    return 0;
}
