// GUI library: the message page of the module's result windows.
#include "gui.h"

#include "host_call.h"

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

}  // namespace

int gui__page_ok_msg_box(int page, const char* message) {
    HOST_ENTER(page, message);
    windows().pageMessages.push_back({page, message ? message : ""});
    return 0;
}
