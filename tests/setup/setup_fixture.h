// Tests of the checklist editor and the ERF viewer: the demo job with an editor page on its step,
// the install tree's rule models, and the checklist library loaded from a temporary copy (saves
// write beside it).
#pragma once

#include "host_fixture.h"

#include "hostbridge/jov_dm.h"
#include "setup/jov_chkedit.h"
#include "testing.h"
#include "world/BridgeData.h"
#include "world/HostInstall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The result window as the editor sees it: runs and their selectors are recorded.
class FakeEditorWindow : public IChecklistEditorWindow {
public:
    void runChecklistFromEditor(const QString& name, const QList<ChecklistInfo*>& checklists, int runArea,
                                const char* nact) override {
        runs.push_back({name, checklists.size(), runArea, nact});
        if (onRun) onRun();
    }
    void getEditorActionTitles(int, QList<ActionTitle>& out) override { out = titles; }
    void getDisplayedLayerNames(QStringList& out) override { out = layers; }
    int viewLog() override { return ++logViews, 0; }
    int editorPage() const override { return page; }
    std::unique_ptr<QSettings> openSettings(bool) override {
        if (settingsPath.isEmpty()) return nullptr;
        return std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    }

    struct Run {
        QString name;
        int checklists;
        int area;
        std::string nact;
    };
    std::vector<Run> runs;
    std::function<void()> onRun;
    QList<ActionTitle> titles;
    QStringList layers;
    int logViews = 0;
    int page = -1;  // the host page of the editor's step; -1: none
    QString settingsPath;  // empty: the window keeps no settings
};

class SetupTest : public HostTest {
protected:
    static constexpr int kEditor = 7;

    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(mTemp.isValid());
        QString error;
        ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_SAMPLES_DIR "/install"), &error)) << error.toStdString();
        const int jobId = loadSampleJob("demo_board");
        stepId = host::world().job(jobId)->steps.front()->id;
        host::world().bridge.stepEditors[stepId] = kEditor;
        QDir().mkpath(mTemp.path() + "/library");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(JOV_SAMPLES_DIR "/jobs/library/job.json"), mTemp.path() + "/library/job.json"));
        ASSERT_GE(host::loadJob(mTemp.path() + "/library", &error), 1) << error.toStdString();
        dm = std::make_unique<JovDataManager>(stepId);
    }
    void TearDown() override {
        editor.reset();
        ChecklistEditor::setNamePrompt(nullptr);
        HostTest::TearDown();
    }

    ChecklistEditor& makeEditor() {
        editor = std::make_unique<ChecklistEditor>(nullptr, &window, dm.get());
        return *editor;
    }

    host::Step& step() { return *host::world().step(stepId); }
    int temporaryCopies() {
        int n = 0;
        for (const host::Checklist& c : step().checklists) n += c.name.startsWith("jov_tmp_") ? 1 : 0;
        return n;
    }
    host::Checklist* copy() { return editor ? host::checklistOf(editor->checklist().id) : nullptr; }

    QTemporaryDir mTemp;
    int stepId = -1;
    std::unique_ptr<JovDataManager> dm;
    FakeEditorWindow window;
    std::unique_ptr<ChecklistEditor> editor;
};
