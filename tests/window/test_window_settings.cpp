// The per-user window settings file and the window's shortcuts.
#include "host_fixture.h"

#include "window/jov_resview_form.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"
#include "window/jov_resview_shortcuts.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>

#include <memory>

namespace {

using jov::ResviewSettings;
using jov::WindowLayout;

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        install = dir.filePath("install");
        userFile = dir.filePath("user/config/jovSettings.ini");
        QDir().mkpath(install + "/all/main_win_settings");
        writeFile(install + "/all/main_win_settings/jovSettings.ini",
                  "[General]\nresultDockWidgetArea.reduced=1\nhistResolution.reduced=12\nreportHeader=kept\n");
    }
    ResviewSettings settings() const { return ResviewSettings(userFile, install); }

    QTemporaryDir dir;
    QString install;
    QString userFile;
};

TEST_F(SettingsTest, FirstUseCopiesTheInstallationDefault) {
    EXPECT_EQ(settings().defaultFilePath(), install + "/all/main_win_settings/jovSettings.ini");
    EXPECT_EQ(settings().settingsFilePath(), userFile);
    EXPECT_EQ(readFile(userFile), readFile(settings().defaultFilePath()));

    // An existing per-user file is never replaced.
    writeFile(userFile, "[General]\nhistResolution.normal=3\n");
    settings().settingsFilePath();
    EXPECT_EQ(readFile(userFile), "[General]\nhistResolution.normal=3\n");
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(SettingsTest, ModesKeepTheirOwnKeys) {
    QMainWindow window;
    Ui_resviewMainWindow form;
    form.setupUi(&window);
    window.resize(900, 500);
    form.bviewDockWidget->close();
    ASSERT_TRUE(settings().save(jov::kResultsOnlyView, WindowLayout::capture(window, Qt::LeftDockWidgetArea, 40)));

    WindowLayout reduced;
    ASSERT_TRUE(settings().restore(jov::kReducedView, reduced));
    EXPECT_EQ(reduced.resultsDockArea, Qt::LeftDockWidgetArea);
    EXPECT_EQ(reduced.histResolution, 12);
    EXPECT_TRUE(reduced.geometry.isEmpty());

    // A mode never saved: dock area 4, the rest unchanged.
    WindowLayout normal;
    normal.histResolution = 7;
    ASSERT_TRUE(settings().restore(jov::kNormalView, normal));
    EXPECT_EQ(normal.resultsDockArea, 4);
    EXPECT_EQ(normal.histResolution, 7);
    EXPECT_TRUE(normal.state.isEmpty());

    WindowLayout resultsOnly;
    ASSERT_TRUE(settings().restore(jov::kResultsOnlyView, resultsOnly));
    EXPECT_EQ(resultsOnly.resultsDockArea, Qt::LeftDockWidgetArea);
    EXPECT_EQ(resultsOnly.histResolution, 40);

    QMainWindow other;
    Ui_resviewMainWindow otherForm;
    otherForm.setupUi(&other);
    resultsOnly.applyTo(other);
    EXPECT_TRUE(otherForm.bviewDockWidget->isHidden());
    EXPECT_EQ(other.size(), QSize(900, 500));

    const QString text = QString::fromUtf8(readFile(userFile));
    EXPECT_TRUE(text.contains("geometry.results_only=@ByteArray(")) << text.toStdString();
    EXPECT_TRUE(text.contains("jovState.results_only=@ByteArray("));
    EXPECT_TRUE(text.contains("resultDockWidgetArea.results_only=1"));
    EXPECT_TRUE(text.contains("reportHeader=kept")) << "other keys of the file stay";
}

TEST_F(SettingsTest, ResolutionZeroOrLessChangesNothing) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    writeFile(userFile, "[General]\nhistResolution.normal=0\nhistResolution.reduced=-5\n");
    for (int mode : {jov::kNormalView, jov::kReducedView}) {
        WindowLayout layout;
        layout.histResolution = 9;
        ASSERT_TRUE(settings().restore(mode, layout));
        EXPECT_EQ(layout.histResolution, 9) << mode;
    }
}

TEST_F(SettingsTest, UnusableFilesRestoreAndSaveNothing) {
    QFile::remove(settings().defaultFilePath());
    ResviewSettings::OpenStatus status;
    EXPECT_FALSE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::NotFound);
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(internalLines()[0].rfind("(exists) at code/jov/window/jov_resview_settings.cpp ", 0), 0u)
        << internalLines()[0];
    EXPECT_FALSE(settings().save(jov::kNormalView, WindowLayout()));
    EXPECT_FALSE(QFile::exists(userFile)) << "saving never creates the file";

    EXPECT_FALSE(ResviewSettings(QString(), install).open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::NoPath);

    QDir().mkpath(QFileInfo(userFile).absolutePath());
    writeFile(userFile, "[General\nhistResolution.normal=5\n");
    EXPECT_FALSE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::FormatError);
    // Refused on every open, and never rewritten.
    WindowLayout layout;
    EXPECT_FALSE(settings().restore(jov::kNormalView, layout));
    EXPECT_EQ(layout.histResolution, 0);
    EXPECT_FALSE(settings().save(jov::kNormalView, layout));
    EXPECT_EQ(readFile(userFile), "[General\nhistResolution.normal=5\n");
}

TEST_F(SettingsTest, RemovingTheUserFileBringsBackTheDefault) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    writeFile(userFile, "[General]\nhistResolution.reduced=99\n");
    EXPECT_TRUE(settings().removeUserFile());
    WindowLayout layout;
    ASSERT_TRUE(settings().restore(jov::kReducedView, layout));
    EXPECT_EQ(layout.histResolution, 12);
    EXPECT_EQ(readFile(userFile), readFile(settings().defaultFilePath()));

    QFile::remove(userFile);
    EXPECT_FALSE(settings().removeUserFile());
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(internalLines()[0].rfind("(status == 0) at ", 0), 0u) << internalLines()[0];
    EXPECT_EQ(host::testing::callCount("gen__err_sound"), 1);
}

TEST(InstalledDefault, HoldsEveryModesDockAreaAndResolution) {
    QSettings installed(QStringLiteral(JOV_SAMPLES_DIR "/install/all/main_win_settings/jovSettings.ini"),
                        QSettings::IniFormat);
    ASSERT_EQ(installed.status(), QSettings::NoError);
    for (const char* suffix : {"normal", "reduced", "results_only"}) {
        EXPECT_TRUE(installed.contains(QStringLiteral("resultDockWidgetArea.%1").arg(suffix))) << suffix;
        EXPECT_GT(installed.value(QStringLiteral("histResolution.%1").arg(suffix)).toInt(), 0) << suffix;
    }
}

// Stands in for the window's pan slots.
class PanWindow : public QMainWindow {
    Q_OBJECT
public:
    QStringList panned;
public slots:
    void on_actionDown_triggered() { panned << "down"; }
    void on_actionUp_triggered() { panned << "up"; }
    void on_actionLeft_triggered() { panned << "left"; }
    void on_actionRight_triggered() { panned << "right"; }
};

TEST(ResviewShortcuts, ActionsGetFixedKeysAndPansWorkApplicationWide) {
    PanWindow window;
    Ui_resviewMainWindow form;
    form.setupUi(&window);
    window.panned.clear();
    std::array<QShortcut*, 4> pans{};
    jov::setUpResviewShortcuts(window, pans);

    const struct {
        QAction* action;
        QKeySequence key;
    } keys[] = {{form.actionFirst, QKeySequence("Ctrl+Shift+Space")},
                {form.actionPrev, QKeySequence("Shift+Space")},
                {form.actionNext, QKeySequence("Space")},
                {form.actionLast, QKeySequence("Ctrl+Space")},
                {form.actionAdd_to_Report, QKeySequence("Ctrl+Shift+R")},
                {form.actionAdd_Measurement_to_Report, QKeySequence("Ctrl+R")}};
    for (const auto& k : keys) {
        EXPECT_EQ(k.action->shortcut(), k.key) << k.action->objectName().toStdString();
        EXPECT_EQ(k.action->shortcutContext(), Qt::WindowShortcut);
    }
    for (QAction* pan : {form.actionDown, form.actionUp, form.actionLeft, form.actionRight})
        EXPECT_EQ(pan->shortcutContext(), Qt::ApplicationShortcut) << pan->objectName().toStdString();
    EXPECT_EQ(form.actionLeft->shortcut(), QKeySequence("Left")) << "the form's catalogue key stays";

    const QKeySequence shifted[] = {QKeySequence("Shift+Down"), QKeySequence("Shift+Up"), QKeySequence("Shift+Left"),
                                    QKeySequence("Shift+Right")};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pans[i]);
        EXPECT_EQ(pans[i]->key(), shifted[i]);
        EXPECT_EQ(pans[i]->context(), Qt::ApplicationShortcut);
        EXPECT_EQ(pans[i]->parent(), &window);
    }
    // Both the plain and the ambiguous activation pan.
    emit pans[2]->activated();
    emit pans[2]->activatedAmbiguously();
    emit pans[3]->activated();
    emit pans[0]->activatedAmbiguously();
    emit pans[1]->activated();
    EXPECT_EQ(window.panned, QStringList({"left", "left", "right", "down", "up"}));
}

}  // namespace

#include "test_window_settings.moc"
