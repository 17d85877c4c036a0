// Design-data library: action titles of the netlist and assembly-merge checklists, permissions.
#include "tav_rep.h"
#include "host_call.h"
#include "world/BridgeData.h"

#include <algorithm>

using namespace host;

namespace {

int adjustTitles(int chkid, int count, const char* prefix) {
    Checklist* chk = checklistOf(chkid);
    if (!chk || count < 0) return failWith(kHostBadArgument);
    const int n = std::min(count, static_cast<int>(chk->actions.size()));
    for (int i = 0; i < n; ++i) {
        Action& a = chk->actions[static_cast<size_t>(i)];
        if (!a.title.startsWith(QLatin1String(prefix))) a.title = QLatin1String(prefix) + a.title;
    }
    return 0;
}

}  // namespace

int tav__rep_adjust_netlist_action_titles(int chkid, int count) {
    HOST_ENTER(chkid, count);
    return adjustTitles(chkid, count, "Netlist: ");
}

int tav__rep_adjust_assembly_merge_action_titles(int chkid, int count) {
    HOST_ENTER(chkid, count);
    return adjustTitles(chkid, count, "Assembly Merge: ");
}

int tav__act_check_permission(int chkid, int level, bool* permitted) {
    HOST_ENTER(chkid, level);
    if (!permitted) return failWith(kHostBadArgument);
    if (!checklistOf(chkid)) return failWith(kHostBadArgument);
    *permitted = true;
    return 0;
}
