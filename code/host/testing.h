// Control surface of the stand-in host for tests and the demo host.
#pragma once

#include "dfm2_proxy.h"
#include "world/HostWorld.h"
#include "world/JobLoader.h"

#include <string>
#include <vector>

namespace host::testing {

// Resets the world between test cases.
inline void reset() { resetWorld(); }

// The nth call of `name` from now returns `status` (nth 0: every call).
void failCall(const std::string& name, int nth, int status);

// Names of the journal's calls, in order; with a filter, only names that start with it.
std::vector<std::string> callNames(const std::string& prefix = {});
int callCount(const std::string& name);
// Arguments of the last call of a name ("" when it was never called).
std::string lastArgs(const std::string& name);
void clearJournal();

// Log lines at a level ("" for all levels).
std::vector<std::string> logLines(const std::string& level = {});
void clearLog();

void setWindowsOff(bool off);
// Records calls in the journal (the default) or not; turning it off empties it.
void setJournalOn(bool on);
void setTranslation(const std::string& key, const std::string& text);

// The host's supplier table: every entry present, each recording its calls (spares stay null).
Dfm2Proxy supplierTable();

// The four plain callbacks the host hands to the module, recording their calls.
struct HostCallbackSet {
    int (*saveJob)(int page_num, int jobid);
    int (*viewLog)(int parent_page_num, int zero);
    unsigned char (*isRxlConnected)();
    int (*openMatrix)(QWidget* parent, int stpid, int flag, int stpid_again);
};
HostCallbackSet hostCallbacks();

}  // namespace host::testing
