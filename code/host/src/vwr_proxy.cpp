// Viewer library: the host's own result viewers per step.
#include "vwr.h"

#include "host_call.h"

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

}  // namespace

// A step without a viewer is a normal answer: vwr_num becomes -1 and the call still returns 0.
int vwr__proxy_stpid2vwr_num(int stpid, int* vwr_num) {
    HOST_ENTER(stpid);
    if (!vwr_num) return failWith(kHostBadArgument);
    auto it = windows().viewers.find(stpid);
    *vwr_num = it != windows().viewers.end() ? it->second : -1;
    return 0;
}

// The map is keyed by step id, so closing by viewer number needs a search through its values.
int vwr__proxy_close_vwr(int vwr_num, int a, int b) {
    HOST_ENTER(vwr_num, a, b);
    auto& viewers = windows().viewers;
    for (auto it = viewers.begin(); it != viewers.end(); ++it)
        if (it->second == vwr_num) {
            // Erasing invalidates the iterator, so the loop must end here.
            viewers.erase(it);
            return 0;
        }
    return failWith(kHostNotFound);
}
