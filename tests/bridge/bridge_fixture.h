// Tests of the module entry: an empty world, the module initialised with the host's table.
#pragma once

#include "host_fixture.h"

#include "entry/jov_proxy.h"

#include <cstring>

class BridgeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Slots that an earlier case occupied would make the module refuse a new init.
        for (JovInstance& slot : jov_instances) slot = JovInstance{-1, -1, nullptr, false};
        jov_host_callbacks = JovHostCallbacks{};
        std::memset(&jov_proxy_dfm2, 0, sizeof jov_proxy_dfm2);
        jov_proxy_initialised = false;  // as a module that was just loaded
    }

    // Initialises the module as the host does, with its four callbacks and its complete table.
    int initModule() {
        const auto cb = host::testing::hostCallbacks();
        const Dfm2Proxy table = host::testing::supplierTable();
        const int status = jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table);
        host::testing::clearJournal();
        host::testing::clearLog();
        return status;
    }

    // Marks slot n as holding a window of the step (the window itself is not needed here).
    static void occupySlot(int n, int stpid) {
        jov_instances[n].stpid = stpid;
        jov_instances[n].rv = reinterpret_cast<Resview*>(0x10000);
    }

    // "(condition) at <file> <line>": the condition and the file's base name of an INTERNAL line.
    static std::string checkText(const std::string& line) {
        const size_t at = line.rfind(") at ");
        return at == std::string::npos || line.empty() ? line : line.substr(1, at - 1);
    }
};
