// Design-data library: the job's customer, entity changes and the design statistics of a report.
#include "host_call.h"
#include "tav.h"
#include "world/BridgeData.h"

#include <QRectF>

#include <map>
#include <set>

using namespace host;

namespace {

struct StatRow {
    QByteArray tag;
    QByteArray name;
    QByteArray value;
};

// The rows of the last statistics asked for, kept until the next call.
std::vector<StatRow>& rowsHeld() {
    static std::vector<StatRow> rows;
    return rows;
}

QByteArray length(double mm, int units) {
    return units == 1 ? QByteArray::number(mm, 'f', 3) + " mm" : QByteArray::number(mm / 25.4, 'f', 4) + " inch";
}

QByteArray count(size_t n) { return QByteArray::number(static_cast<qulonglong>(n)); }

std::vector<StatRow> bareBoardRows(const Step& step, int units) {
    const QRectF box = step.profile.boundingRect();
    std::map<QString, int> byType;
    for (const Layer& l : step.layers)
        if (l.context == "board") ++byType[l.type];
    std::vector<StatRow> rows{{"", "Layers", count(step.layers.size())},
                              {"", "Board Width", length(box.width(), units)},
                              {"", "Board Height", length(box.height(), units)}};
    for (const auto& [type, n] : byType) rows.push_back({"", "Layers " + type.toUtf8(), QByteArray::number(n)});
    return rows;
}

std::vector<StatRow> componentRows(const Step& step) {
    size_t top = 0;
    std::set<QString> packages;
    for (const Component& c : step.components) {
        if (c.side == "top") ++top;
        packages.insert(c.package);
    }
    return {{"", "Components", count(step.components.size())},
            {"", "Top Side", count(top)},
            {"", "Bottom Side", count(step.components.size() - top)},
            {"", "Packages", count(packages.size())}};
}

std::vector<StatRow> bomRows(const Step& step) {
    struct Part {
        QString package;
        int quantity = 0;
    };
    std::map<QString, Part> parts;
    for (const Component& c : step.components) {
        if (c.partNumber.isEmpty()) continue;
        Part& p = parts[c.partNumber];
        p.package = c.package;
        ++p.quantity;
    }
    std::vector<StatRow> rows;
    for (const auto& [number, part] : parts) {
        rows.push_back({"", "", ""});
        rows.push_back({"PartNumber", "Part Number", number.toUtf8()});
        rows.push_back({"Package", "Package", part.package.toUtf8()});
        rows.push_back({"Quantity", "Quantity", QByteArray::number(part.quantity)});
    }
    return rows;
}

std::vector<StatRow> drillRows(const Step& step) {
    std::vector<StatRow> rows;
    for (const Layer& l : step.layers) {
        if (l.type != "drill" && l.type != "rout") continue;
        rows.push_back({"", "", ""});
        rows.push_back({"", "Layer", l.name.toUtf8()});
        rows.push_back({"", "Type", l.type.toUtf8()});
        rows.push_back({"", "Holes", count(static_cast<size_t>(l.features.size()))});
    }
    return rows;
}

std::vector<StatRow> netRows(const Step& step) {
    size_t points = 0;
    for (const Net& n : step.nets) points += static_cast<size_t>(n.points.size());
    return {{"", "Nets", count(step.nets.size())}, {"", "Net Points", count(points)}};
}

// One row per call: the rows are made when the first is asked for.
template <class Make>
int nextRow(int stpid, int* index, const char** tag, const char** name, const char** value, Make make) {
    if (!index || !name || !value) return failWith(kHostBadArgument);
    Step* step = world().step(stpid);
    if (!step) return failWith(kHostNotFound);
    std::vector<StatRow>& rows = rowsHeld();
    if (*index < 0) rows = make(*step);
    const int next = *index < 0 ? 0 : *index + 1;
    if (next >= static_cast<int>(rows.size())) {
        *index = -1;
        return 0;
    }
    *index = next;
    const StatRow& row = rows[static_cast<size_t>(next)];
    if (tag) *tag = row.tag.constData();
    *name = row.name.constData();
    *value = row.value.constData();
    return 0;
}

}  // namespace

int tav__data_get_customer(int stpid, char* buffer, int size) {
    HOST_ENTER(stpid, size);
    Step* step = world().step(stpid);
    if (!step || !buffer) return failWith(step ? kHostBadArgument : kHostNotFound);
    Job* job = world().job(step->jobId);
    return copyOut(job ? job->customer.toLocal8Bit() : QByteArray(), buffer, size);
}

int tav__data_change_check(int id, int* changed) {
    HOST_ENTER(id);
    if (!changed || id < 1 || id >= static_cast<int>(world().entities.size())) return failWith(kHostBadArgument);
    int stpid = id;
    while (stpid > 0 && world().entities[static_cast<size_t>(stpid)].type != TAV_ENT_TYPE_STP)
        stpid = world().entities[static_cast<size_t>(stpid)].parent;
    const Step* step = world().step(stpid);
    const Job* job = step ? world().job(step->jobId) : nullptr;
    *changed = job && job->changed ? 1 : 0;
    return 0;
}

int tav__jov_report_bare_board(int stpid, int units, int* index, const char** name, const char** value) {
    HOST_ENTER(stpid, units, index ? *index : -2);
    return nextRow(stpid, index, nullptr, name, value, [units](const Step& s) { return bareBoardRows(s, units); });
}

int tav__jov_report_component(int stpid, int units, int* index, const char** name, const char** value) {
    HOST_ENTER(stpid, units, index ? *index : -2);
    return nextRow(stpid, index, nullptr, name, value, componentRows);
}

int tav__jov_report_nets(int stpid, int units, int* index, const char** name, const char** value) {
    HOST_ENTER(stpid, units, index ? *index : -2);
    return nextRow(stpid, index, nullptr, name, value, netRows);
}

int tav__jov_report_drills(int stpid, int units, int* index, const char** name, const char** value) {
    HOST_ENTER(stpid, units, index ? *index : -2);
    return nextRow(stpid, index, nullptr, name, value, drillRows);
}

int tav__jov_report_bom_parts(int stpid, int units, int* index, const char** tag, const char** name,
                              const char** value) {
    HOST_ENTER(stpid, units, index ? *index : -2);
    if (!tag) return failWith(kHostBadArgument);
    return nextRow(stpid, index, tag, name, value, bomRows);
}
