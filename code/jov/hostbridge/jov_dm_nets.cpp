// Data manager: netlists, the netlist checklist, netlist commands and component queries.
#include "hostbridge/jov_dm.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm_common.h"
#include "tav.h"

#include <cstring>
#include <functional>

using jov::fromHost;
using jov::toHost;

namespace {

constexpr int kDmCheck = jov::kUnknownException;

const char kNetlistChecklist[] = "kardo_netlist";
const char kPageOpen[] =
    "netlist_page_open,set=yes,job1=%.64s,step1=%.64s,type1=cad,job2=%.64s,step2=%.64s,type2=cur_cad,mode=hidden";
const char kRecalcCad[] = "netlist_recalc,job=%.64s,step=%.64s,type=cad,display=top";
const char kRecalcCurrent[] = "netlist_recalc,job=%.64s,step=%.64s,type=cur_cad,display=bottom";
const char kCompare[] =
    "netlist_compare,job1=%.64s,step1=%.64s,type1=cad,job2=%.64s,step2=%.64s,type2=cur_cad,display=no,pin_point=%s";
const char kPageClose[] = "netlist_page_close";

// Line commands of the data manager: no editor, third value 0; refusals are failed checks.
int send(const char* format, std::initializer_list<jov::LineValue> values) {
    return jov::sendLineCommand(-1, 0, format, values, kDmCheck);
}

// Opens the step's netlist page for the commands that follow; 2 when a name has no host text.
int openNetlistPage(const jov::HostText& j, const jov::HostText& s) {
    JOV_CHECK((j.get()) != 0, 2);
    JOV_CHECK((s.get()) != 0, 2);
    return send(kPageOpen, {j.get(), s.get(), j.get(), s.get()});
}

// Opens the step's netlist page, runs `work` with the job and step names and closes the page; a
// failure stops there and leaves the page as it is.
int onNetlistPage(const DataManager& dm, const std::function<int(const char* job, const char* step)>& work) {
    QString job;
    QString step;
    dm.jobAndStepNames(job, step);
    const jov::HostText j(toHost(job));
    const jov::HostText s(toHost(step));
    if (const int status = openNetlistPage(j, s)) return status;
    if (const int status = work(j.get(), s.get())) return status;
    return send(kPageClose, {});
}

bool isNetlistAction(const char* name) {
    return std::strcmp(name, "kardo_short_net_report") == 0 || std::strcmp(name, "kardo_broken_net_report") == 0 ||
           std::strcmp(name, "kardo_cad_nets") == 0;
}

bool isNetReportAction(const char* name) {
    return std::strcmp(name, "kardo_short_net_report") == 0 || std::strcmp(name, "kardo_broken_net_report") == 0;
}

}  // namespace

int JovDataManager::netKeyToId(int key) {
    if (key != 0 && key != 3) return jov::kOk;
    int& cached = key == 0 ? mCadNetlistId : mCurCadNetlistId;
    if (cached != -1) return jov::kOk;
    int netlistId = -1;
    JOV_HOST(tav__net_key2netid(getStepID(), key, &netlistId));
    // Cached only once it is known to be a netlist: a wrong id is looked up again next time.
    JOV_CHECK(TAV_ENT_IS(netlistId, TAV_ENT_TYPE_NET), kDmCheck);
    cached = netlistId;
    return jov::kOk;
}

int JovDataManager::getNetName(int number, QString& out) {
    if (const int status = netKeyToId(3)) return status;
    const char* text = nullptr;
    JOV_HOST(tav__net_get_name(mCurCadNetlistId, number, &text));
    out = fromHost(text);
    return jov::kOk;
}

int JovDataManager::getNetNumByName(const QString& name, int* number) {
    JOV_CHECK_PTR(number, kDmCheck);
    if (const int status = netKeyToId(0)) return status;
    int n = -1;
    JOV_HOST(tav__net_name2num(mCadNetlistId, toHost(name).constData(), &n));
    *number = n;
    return jov::kOk;
}

int JovDataManager::getEdaNetName(int number, QString& out) {
    out.clear();
    int edaId = -1;
    JOV_HOST(tav__eda_get_edaid(getStepID(), &edaId));
    if (edaId == -1) return jov::kOk;
    const char* text = nullptr;
    JOV_HOST(tav__eda_net_get_name(edaId, number, &text));
    out = fromHost(text);
    return jov::kOk;
}

int JovDataManager::getNetlistChecklistState(bool* hasNetlistActions, bool* hasIssues) {
    JOV_CHECK(L_VALID(hasNetlistActions) && L_VALID(hasIssues), kDmCheck);
    *hasNetlistActions = false;
    *hasIssues = false;
    bool exists = false;
    int checklistId = -1;
    tav__data_exists(TAV_ENT_TYPE_CHK, kNetlistChecklist, getStepID(), 0, &exists, &checklistId);
    if (!exists || checklistId == -1) return jov::kOk;
    int readFlags = 0;
    JOV_HOST(tav__act_chklist_get_read(checklistId, &readFlags));
    if (!(readFlags & 2)) JOV_HOST(tav__act_read_chklist_res(getStepID(), kNetlistChecklist));
    TavChkInfo info{};
    JOV_HOST(tav__act_get_info(checklistId, &info, 0));
    for (int n = 0; n < info.num_actions; ++n) {
        TavActRecord* action = nullptr;
        JOV_HOST(tav__act_get_one(checklistId, n, &action));
        JOV_CHECK(((ullong)(action) > 1000), kDmCheck);
        char name[sizeof action->name + 1];
        gen__str_ncpy(name, action->name, sizeof name);
        if (isNetlistAction(name)) *hasNetlistActions = true;
        if (isNetReportAction(name) && action->num_results > 0) {
            *hasIssues = true;
            break;
        }
    }
    return jov::kOk;
}

int JovDataManager::reloadChecklists(const QString& names) {
    QString job;
    QString step;
    jobAndStepNames(job, step);
    const jov::HostText jobCopy(toHost(job));
    const jov::HostText stepCopy(toHost(step));
    const jov::HostText namesCopy(toHost(names));
    JOV_CHECK((jobCopy.get()) != 0, 2);
    JOV_CHECK((stepCopy.get()) != 0, 2);
    JOV_CHECK((namesCopy.get()) != 0, 2);
    // The formatter joins the names with ";" itself, so that each one is checked on its own.
    QList<QByteArray> items = QByteArray(namesCopy.get()).split(';');
    return send("jov_reload_checklists,job=%s,step=%s,checklists=%s",
                {jobCopy.get(), stepCopy.get(), jov::LineValue(items)});
}

int JovDataManager::compareNetlists(bool pinPoint) {
    return onNetlistPage(*this, [&](const char* j, const char* s) {
        if (const int status = send(kRecalcCad, {j, s})) return status;
        if (const int status = send(kRecalcCurrent, {j, s})) return status;
        return send(kCompare, {j, s, j, s, pinPoint ? "yes" : "no"});
    });
}

int JovDataManager::createCadNetsChecklist() {
    return onNetlistPage(*this, [&](const char* j, const char* s) {
        if (const int status = send(kRecalcCad, {j, s})) return status;
        int checklistId = -1;
        JOV_HOST(tav__short_broken_create_all_cad_nets_checklist(getStepID(), &checklistId, 1));
        return 0;
    });
}

int JovDataManager::recalcCurrentNetlist() {
    bool active = false;
    if (const int status = jov_proxy_is_net_active(getStepID(), 3, &active)) return status;
    if (active) return jov::kOk;
    return onNetlistPage(*this, [](const char* j, const char* s) {
        return send("netlist_recalc, job=%.64s, step=%.64s, type=cur_cad, display=bottom", {j, s});
    });
}

int JovDataManager::resetReportedFlags(int stepId, QList<ChecklistInfo*> checklists) {
    if (checklists.isEmpty()) return jov::kOk;
    const int count = checklists.size();
    int* ids = static_cast<int*>(gen__mem_calloc(static_cast<size_t>(count), sizeof(int)));
    JOV_CHECK((ids) != 0, jov::kNotCreated);
    for (int i = 0; i < count; ++i) ids[i] = L_VALID(checklists[i]) ? checklists[i]->id : -1;
    const int status = tav__jov_reset_reported_flag(stepId, ids, count);
    gen__mem_free(ids);
    return status;
}

int JovDataManager::isCompRotateSupported(const meas_index_struc& measurement, bool* supported) {
    JOV_HOST_THROW(tav__jov_is_comp_rotate_supported(&measurement, supported));
    return jov::kOk;
}

int JovDataManager::getCompInfo(const meas_index_struc& measurement, int* type, int* index1, int* index2) {
    JOV_HOST_THROW(tav__jov_get_comp_info(getStepID(), &measurement, type, index1, index2));
    return jov::kOk;
}
