// Tests that open result windows: windows on, a per-user folder, the built install tree, the sample
// job with the checklist library and an initialised module; every window still open is closed at the end.
#pragma once

#include "host_fixture.h"

#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "world/HostInstall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

class WindowTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host::testing::setWindowsOff(false);
        ASSERT_TRUE(user.isValid());
        QString error;
        ASSERT_TRUE(host::useInstallFolder(installTree(), &error)) << error.toStdString();
        host::world().productFolders[16] = user.path();
        // The checklist library, as a host has one: the Run menu lists what it could copy.
        loadSampleJob("library");
        loadSampleJob("demo_board");
        step = host::world().jobs.back()->steps.front().get();
        const auto callbacks = host::testing::hostCallbacks();
        table = host::testing::supplierTable();
        ASSERT_EQ(jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix,
                                  &table),
                  0);
    }
    void TearDown() override {
        for (int i = 0; i < kJovInstanceCount; ++i)
            if (jov_instances[i].rv) jov__proxy_close_jov(i, 0, nullptr);
        for (JovInstance& slot : jov_instances) slot.stpid = -1;
        destroyLater();
        HostTest::TearDown();
    }

    // Opens the step's window and answers it (none, with a failure, when it does not open).
    Resview* openWindow(int* jovNum = nullptr) {
        int n = -2;
        EXPECT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, ""), 0);
        if (jovNum) *jovNum = n;
        return n >= 0 && n < kJovInstanceCount ? jov_instances[n].rv : nullptr;
    }

    // The install tree the host uses; a test that changes it gives its own copy.
    virtual QString installTree() { return QStringLiteral(JOV_INSTALL_DIR); }

    // Runs the deletions that gui__qt_destroy asked for.
    static void destroyLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir user;
    Dfm2Proxy table{};
    host::Step* step = nullptr;
};
