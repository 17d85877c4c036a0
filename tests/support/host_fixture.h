// A test that starts from an empty stand-in host world without windows.
#pragma once

#include "testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::testing::reset();
        host::testing::setWindowsOff(true);
    }
    void TearDown() override { host::testing::reset(); }

    // Loads a copy of a bundled job folder ("demo_board", "library") and returns its id. The copy
    // is the test's own: what the test saves into its job stays there, and what a demo session
    // saved into the bundled job never reaches the test.
    static int loadSampleJob(const std::string& name) {
        static std::vector<std::unique_ptr<QTemporaryDir>> copies;
        copies.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = copies.back()->filePath(QString::fromStdString(name));
        const QString source = QStringLiteral(JOV_SAMPLES_DIR "/jobs/") + QString::fromStdString(name);
        EXPECT_TRUE(QDir().mkpath(folder) && QFile::copy(source + "/job.json", folder + "/job.json"));
        QString error;
        const int id = host::loadJob(folder, &error);
        EXPECT_GE(id, 1) << error.toStdString();
        return id;
    }

    // Copies a folder with everything below it: a test that writes into an install tree works on
    // its own copy. False when anything was not copied.
    static bool copyTree(const QString& from, const QString& to) {
        if (!QDir().mkpath(to)) return false;
        const QFileInfoList entries =
            QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            const QString target = to + "/" + entry.fileName();
            if (!(entry.isDir() ? copyTree(entry.filePath(), target) : QFile::copy(entry.filePath(), target)))
                return false;
        }
        return true;
    }

    // The INTERNAL log lines without their trailing line break.
    static std::vector<std::string> internalLines() {
        std::vector<std::string> lines = host::testing::logLines("INTERNAL");
        for (std::string& l : lines)
            if (!l.empty() && l.back() == '\n') l.pop_back();
        return lines;
    }
};
