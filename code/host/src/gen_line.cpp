// Low-level library: line commands of the host's command language.
#include "gen.h"
#include "host_call.h"
#include "setup_tools.h"
#include "world/BridgeData.h"
#include "world/SupplierConfig.h"

using namespace host;

namespace {

// "name,key=value,key=value": the name and the pairs (keys and values trimmed).
std::map<QString, QString> splitCommand(const QString& text, QString* name) {
    std::map<QString, QString> pairs;
    const QStringList parts = text.split(',');
    *name = parts.value(0).trimmed();
    for (int i = 1; i < parts.size(); ++i) {
        const int eq = parts[i].indexOf('=');
        if (eq > 0) pairs[parts[i].left(eq).trimmed()] = parts[i].mid(eq + 1).trimmed();
    }
    return pairs;
}

Step* stepByNames(const QString& job, const QString& step) {
    Job* j = world().jobByName(job);
    if (!j) return nullptr;
    for (auto& s : j->steps)
        if (s->name == step) return s.get();
    return nullptr;
}

int netlistOf(Step& step, int key) {
    auto& netlists = world().bridge.netlists;
    auto it = netlists.find({step.id, key});
    if (it == netlists.end())
        it = netlists.emplace(std::make_pair(step.id, key), world().addEntity(TAV_ENT_TYPE_NET, step.id, &step)).first;
    return it->second;
}

// What the host does for the commands it acts on; the others are only recorded.
int perform(const QString& text) {
    QString name;
    auto pairs = splitCommand(text, &name);
    if (name == "netlist_recalc") {
        Step* step = stepByNames(pairs["job"], pairs["step"]);
        if (!step) return failWith(kHostNotFound);
        world().bridge.activeNetlists.insert(netlistOf(*step, pairs["type"] == "cur_cad" ? 3 : 0));
    } else if (name == "netlist_compare") {
        Step* step = stepByNames(pairs["job1"], pairs["step1"]);
        if (!step || stepByNames(pairs["job2"], pairs["step2"]) != step) return failWith(kHostNotFound);
        compareNetlists(*step);
    } else if (name == "jov_reload_checklists") {
        Step* step = stepByNames(pairs["job"], pairs["step"]);
        if (!step) return failWith(kHostNotFound);
        for (const QString& chk : pairs["checklists"].split(';', Qt::SkipEmptyParts))
            if (Checklist* c = checklistByName(*step, chk)) c->readFlags |= 3;
        if (world().reloadChecklists)
            return world().reloadChecklists(step->id, pairs["checklists"].toLocal8Bit().constData());
    } else if (name == "jov_generate_report") {
        if (!stepByNames(pairs["job"], pairs["step"])) return failWith(kHostNotFound);
        // A host that generates no report says so: the user's choice must not end in silence.
        if (!world().generateReportCommand) return failWith(kHostNotFound);
        if (const int status = world().generateReportCommand(pairs["job"], pairs["step"])) return failWith(status);
    }
    return 0;
}

int runLocalSupplier(const std::vector<std::pair<std::string, std::string>>& values) {
    std::map<std::string, std::string> v(values.begin(), values.end());
    world().bridge.lineResponse.clear();
    Step* step = stepByNames(QString::fromLocal8Bit(v["job"].c_str()), QString::fromLocal8Bit(v["step"].c_str()));
    if (!step) return failWith(kHostNotFound);
    const QString supplier = QString::fromLocal8Bit(v["supplier"].c_str());
    // A supplier without a downloaded classification set runs nothing: no checklist.
    if (supplier.isEmpty() || !supplierFlag(supplier, "downloaded")) return 0;
    Checklist* chk = runSupplierSet(*step, supplier, QString::fromLocal8Bit(v["stages"].c_str()));
    if (chk) world().bridge.lineResponse = chk->name.toLocal8Bit().toStdString();
    return 0;
}

}  // namespace

int gen__line_act(const char* text, int kos_num, int third, int a, int b, bool c, void* d, int e) {
    HOST_ENTER(text, kos_num, third, a, b, c, d, e);
    if (!text || !text[0]) return failWith(kHostBadArgument);
    world().bridge.lineCommands.push_back({text, kos_num, third});
    {
        QString name;
        auto pairs = splitCommand(QString::fromLocal8Bit(text), &name);
        int status = 0;
        if (performSetupToolCommand(name, pairs, kos_num, &status)) return status;
    }
    return perform(QString::fromLocal8Bit(text));
}

int gen__line_name2cnum(const char* name, int a, int* cnum) {
    HOST_ENTER(name, a);
    if (!name || !cnum) return failWith(kHostBadArgument);
    auto& names = world().bridge.namedCommands;
    names.push_back(name);
    *cnum = static_cast<int>(names.size()) - 1;
    return 0;
}

int gen__line_set_vals(int cnum, const GenLineVal* vals, int count, int flags) {
    HOST_ENTER(cnum, count, flags);
    BridgeWorld& bw = world().bridge;
    if (cnum < 0 || cnum >= static_cast<int>(bw.namedCommands.size()) || (count > 0 && !vals))
        return failWith(kHostBadArgument);
    bw.lineValues.clear();
    for (int i = 0; i < count; ++i)
        bw.lineValues.emplace_back(vals[i].name ? vals[i].name : "", vals[i].value ? vals[i].value : "");
    return 0;
}

int gen__line_exec_comm(int cnum, int a, int b, int c) {
    HOST_ENTER(cnum, a, b, c);
    BridgeWorld& bw = world().bridge;
    if (cnum < 0 || cnum >= static_cast<int>(bw.namedCommands.size())) return failWith(kHostBadArgument);
    if (bw.namedCommands[static_cast<size_t>(cnum)] == "dfm2_run_local") return runLocalSupplier(bw.lineValues);
    bw.lineResponse.clear();
    return 0;
}

int gen__line_get_response(const char** text) {
    HOST_ENTER(text);
    if (!text) return failWith(kHostBadArgument);
    *text = world().bridge.lineResponse.c_str();
    return 0;
}
