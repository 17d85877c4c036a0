// Run times and design flags of checklists; the user's name and the date.
#include "gen.h"
#include "host_call.h"
#include "tav.h"
#include "world/BridgeData.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace host;

// Only an action of a run checklist whose runStatus is 3 has a duration; otherwise the call fails
// with kHostNotFound and seconds keeps its value. The action index counts from 0 here, while
// runChecklist counts from 1.
int tav__act_get_duration(int chkid, int action, int* seconds) {
    HOST_ENTER(chkid, action);
    Checklist* chk = checklistOf(chkid);
    if (!chk || !seconds || action < 0 || action >= static_cast<int>(chk->actions.size()))
        return failWith(kHostBadArgument);
    const Action& a = chk->actions[static_cast<size_t>(action)];
    // lround rounds halves away from zero, so 2.5 becomes 3 and 0.4 becomes 0.
    if (!chk->run || a.runStatus != 3) return failWith(kHostNotFound);
    *seconds = static_cast<int>(std::lround(a.duration));
    return 0;
}

// The flags come from the step, so its checklists share them; valid depends on the checklist's
// supplier alone.
int tav__act_get_kex_design_flags(int chkid, bool* valid, bool* flex, bool* microvia, bool* hdi) {
    HOST_ENTER(chkid);
    Checklist* chk = checklistOf(chkid);
    Step* step = stepOfChecklist(chkid);
    if (!chk || !step || !valid || !flex || !microvia || !hdi) return failWith(kHostBadArgument);
    *valid = !chk->supplier.isEmpty();
    *flex = step->designFlags.contains(QStringLiteral("flex"));
    *microvia = step->designFlags.contains(QStringLiteral("microvia"));
    *hdi = step->designFlags.contains(QStringLiteral("hdi"));
    return 0;
}
