// The open worker and the window-facing operations of the registry.
#pragma once

#include <QList>

struct ChecklistInfo;
class Resview;
struct JovInstance;

// Opens (or shows) the result window of a step; *jov_num_p receives its instance number.
int jov_proxy_open(int stpid, int* jov_num_p, const char* checklist, bool open_checklist_editor, unsigned char dialog,
                   unsigned int mode, unsigned char quiet, const char* initial_page);
// The step's checklists for the window (records owned by the list's holder).
int jov_proxy_get_step_checklists(int stpid, int kos_num, QList<ChecklistInfo*>* checklists, bool* revision_compare);
int jov_proxy_show_hide(int stpid, int mode);
int jov_proxy_raise(int jov_num);
int jov_proxy_open_checklist_editor(int jov_num, const char* checklist);
int jov_proxy_close(int jov_num, int mode, void* zoom_area);
int jov_proxy_refresh_checklists(int stpid);
int jov_proxy_selected_component_cb(int kos_num);
// The report model of a report entity (may be null).
int jov_proxy_get_jvp_model(int jvpid, class RepModel** report);
int jov_proxy_get_jvp_report(int jvpid, class RepModel** report);

// The step's temporary supplier checklists, titled "supplier::classification".
int collectReportChecklistActions(int stpid, int kos_num, QList<ChecklistInfo*>& supplierChecklists);

// The registry's face for the windows, installed by initialisation.
class IWindowRegistry;
IWindowRegistry& jov_proxy_window_registry();

namespace jov {
// The registry slot of a step's window; 0 with *slot null when the step has none. The window
// pointer itself is checked by the callers, each at its own step.
int slotOfStep(int stpid, JovInstance** slot);
// The window of a step; 0 with *window null when the step has none.
int windowOfStep(int stpid, Resview** window);
}  // namespace jov
