// The host's assembly-merge state of a step: its BOMs' contents, the parts library, the current
// merge parameters and the reports the merges leave for the merge checklist.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace host {

struct BomLine {
    QString refdes;
    QString partNumber;
    bool populated = true;
};

struct Bom {
    QString name;
    std::vector<BomLine> lines;
};

// One line of a merge report: what a merge found about one component (or BOM line).
struct MergeFinding {
    QString merge;  // "bom_merge", "rxl_merge" or "board_merge"
    QString category;  // category name
    QString categoryTitle;
    QString refdes;
    int severity = 2;  // 0 red, 1 yellow, 2 green, 3 blue
    QPointF location;
    int layer = -1;  // index into the step's layers
};

struct AssemblyMergeState {
    std::vector<Bom> boms;
    // The parts library: part number -> package.
    std::map<QString, QString> library;

    // BOM merge parameters.
    QString currentBom;
    bool setNoPopAsIgnored = false;
    bool setNoBomAsIgnored = true;
    bool resetRxlPackages = true;
    bool resetComponentIgnore = true;
    // Library merge parameters.
    int cad = 0;
    int dubious = 0;
    bool attachAttrCheckable = true;
    int cpnBased = 0;
    QString refTop;
    QString refBottom;
    bool cpnRxlAvailable = true;
    // Board merge parameters.
    int padsOnly = 2;
    bool keepAllNetData = false;
    bool breakNoneNet = false;
    int calcMountType = 0;

    // Merge reports, one list per merge, replaced by each run of that merge.
    std::map<QString, std::vector<MergeFinding>> reports;
};

// The attribute that a library merge attaches to components without a parts-library package.
constexpr const char kNoRxlPackageAttribute[] = ".no_rxl_package";

}  // namespace host
