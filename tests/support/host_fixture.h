// A test that starts from an empty stand-in host world without windows.
#pragma once

#include "testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::testing::reset();
        host::testing::setWindowsOff(true);
    }
    void TearDown() override { host::testing::reset(); }

    // Loads a bundled job folder ("demo_board", "library") and returns its id.
    static int loadSampleJob(const std::string& name) {
        QString error;
        const int id = host::loadJob(QStringLiteral(JOV_SAMPLES_DIR "/jobs/") + QString::fromStdString(name), &error);
        EXPECT_GE(id, 1) << error.toStdString();
        return id;
    }

    // The INTERNAL log lines without their trailing line break.
    static std::vector<std::string> internalLines() {
        std::vector<std::string> lines = host::testing::logLines("INTERNAL");
        for (std::string& l : lines)
            if (!l.empty() && l.back() == '\n') l.pop_back();
        return lines;
    }
};
