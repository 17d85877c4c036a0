// Tests of the host bridge: the demo job with an editor page on its step, the checklist library
// loaded from a temporary copy (saves write beside it) and a temporary design-centre folder.
#pragma once

#include "host_fixture.h"

#include "base/jov_status.h"
#include "hostbridge/jov_dm.h"
#include "testing.h"
#include "world/ChecklistFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class HostBridgeTest : public HostTest {
protected:
    static constexpr int kEditor = 7;

    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(mTemp.isValid());
        jobId = loadSampleJob("demo_board");
        stepId = host::world().job(jobId)->steps.front()->id;
        host::world().bridge.stepEditors[stepId] = kEditor;
        QDir().mkpath(mTemp.path() + "/library");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(JOV_SAMPLES_DIR "/jobs/library/job.json"), mTemp.path() + "/library/job.json"));
        QString error;
        libraryJobId = host::loadJob(mTemp.path() + "/library", &error);
        ASSERT_GE(libraryJobId, 1) << error.toStdString();
        libraryStepId = host::world().job(libraryJobId)->steps.front()->id;
        dm = std::make_unique<JovDataManager>(stepId);
        host::testing::clearJournal();
        host::testing::clearLog();
    }

    // Registers the design centre "dc1" with its folder under the temporary folder; current
    // unless told otherwise. Returns its "checklib" folder (not created).
    QString makeDesignCentre(bool current = true) {
        const QString folder = mTemp.path() + "/dc1";
        QDir().mkpath(folder);
        host::world().designCentres["dc1"] = folder;
        if (current) host::world().currentDesignCentre = "dc1";
        return folder + "/checklib";
    }

    // A stored design-centre checklist with one action and its time-stamp file.
    QString storeDcChecklist(const QString& name, const QString& action = "stored_action") {
        const QString folder = makeDesignCentre() + "/" + name;
        host::Checklist chk;
        chk.name = name;
        host::Action a;
        a.name = a.title = action;
        chk.actions.push_back(a);
        EXPECT_EQ(host::writeChecklistFolder(chk, folder), 0);
        return folder;
    }

    host::Step& step() { return *host::world().step(stepId); }
    host::Step& libraryStep() { return *host::world().step(libraryStepId); }
    host::Checklist* stepChecklist(const QString& name) {
        for (host::Checklist& c : step().checklists)
            if (c.name == name) return &c;
        return nullptr;
    }
    int checklistId(const QString& name) {
        host::Checklist* c = stepChecklist(name);
        return c ? c->id : -1;
    }
    static const std::vector<host::LineCommand>& lineCommands() { return host::world().bridge.lineCommands; }
    static std::vector<std::string> lineTexts() {
        std::vector<std::string> texts;
        for (const auto& c : lineCommands()) texts.push_back(c.text);
        return texts;
    }
    static const std::vector<host::EditorCommand>& editorCommands() { return host::world().bridge.editorCommands; }

    QTemporaryDir mTemp;
    int jobId = -1;
    int stepId = -1;
    int libraryJobId = -1;
    int libraryStepId = -1;
    std::unique_ptr<JovDataManager> dm;
};
