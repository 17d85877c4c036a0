// Host design-data library: action titles of the special checklists and checklist permissions.
#pragma once

#include "host_api.h"

HOST_EXTERN_C {
    // Gives the first count actions of the netlist (assembly-merge) checklist their display titles.
    HOST_API int tav__rep_adjust_netlist_action_titles(int chkid, int count);
    HOST_API int tav__rep_adjust_assembly_merge_action_titles(int chkid, int count);
    // Whether the user may see the checklist's data at a level (1 ranges and thresholds, 2 constraints);
    // *permitted is left as it is for an unknown checklist.
    HOST_API int tav__act_check_permission(int chkid, int level, bool* permitted);
}
