// Workflow library: the list of the host application's main windows.
#include "wfl.h"

#include "host_call.h"

#include <QWidget>

#include <algorithm>

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

}  // namespace

int wfl__proxy_add_remove_mainwindow(QWidget* window, int add) {
    HOST_ENTER(window, add);
    auto& list = windows().mainWindows;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const QPointer<QWidget>& w) { return !w || w == window; }),
               list.end());
    if (add) list.emplace_back(window);
    return 0;
}
