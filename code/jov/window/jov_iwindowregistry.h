// What a result window asks of the registry of open windows. The module's entry implements it and
// installs it at initialisation; before that a window reaches no registry.
#pragma once

class RepModel;
class Resview;
struct area;

class IWindowRegistry {
public:
    // False when no window is registered for the step; else *window is its slot's window.
    virtual bool windowOfStep(int stpid, Resview** window) = 0;
    // Whether instance jovNum still holds the window (a slot may hold another window by now).
    virtual bool holds(int jovNum, const Resview* window) = 0;
    // The exports' close road: mode 0 closes for good, 1 returns to the editor page.
    virtual int close(int jovNum, int mode, area* zoomArea) = 0;
    // The instance number of the step's window, -1 when it has none.
    virtual int instanceOfStep(int stpid, int* jovNum) = 0;
    virtual int closeStep(int stpid) = 0;
    virtual int closeFromEditor(int stpid) = 0;
    // Gathers the step's checklists again and hands them to its window.
    virtual int refreshChecklists(int stpid) = 0;
    // The report model that the host keeps for a report entity (may be null), and the entity's
    // validation as the host's validate callback gives it.
    virtual int entityReport(int jvpid, RepModel** report) = 0;
    virtual int validateReportEntity(int jvpid) = 0;

protected:
    ~IWindowRegistry() = default;
};

namespace jov {
void setWindowRegistry(IWindowRegistry* registry);
IWindowRegistry* windowRegistry();
}  // namespace jov
