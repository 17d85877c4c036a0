// The per-user window settings file.
#include "host_fixture.h"

#include "window/jov_resview_form.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

using jov::ResviewSettings;
using jov::WindowLayout;

// Opening with WriteOnly truncates, so the text becomes the whole file, byte for byte since no
// Text flag is set. QFile does not create folders: the parent must exist already. A failed ASSERT
// leaves only this helper, and the calling test runs on.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads the same as an empty one, so an empty result does not prove
// that the file exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a test a temporary install tree holding a default settings file, and a per-user path next
// to it where neither the file nor its folders exist yet. Tests that write the per-user file
// themselves therefore call mkpath first, while the others rely on the settings class to create it
// from the default.
class SettingsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        install = dir.filePath("install");
        userFile = dir.filePath("user/config/jovSettings.ini");
        QDir().mkpath(install + "/all/main_win_settings");
        // Only the reduced mode has keys here; normal and results_only have none, which the tests
        // use to see what a missing key does. The reportHeader key belongs to no mode and shows
        // whether foreign keys survive a save.
        writeFile(install + "/all/main_win_settings/jovSettings.ini",
                  "[General]\nresultDockWidgetArea.reduced=1\nhistResolution.reduced=12\nreportHeader=kept\n");
    }
    // Builds a new object on each call, so consecutive calls in a test share nothing but the files
    // on disk and whatever the class keeps outside its objects.
    ResviewSettings settings() const { return ResviewSettings(userFile, install); }

    // Owns the whole tree and deletes it with the fixture. GoogleTest makes a new fixture for each
    // test, so no settings file carries over.
    QTemporaryDir dir;
    QString install;
    QString userFile;
};

TEST_F(SettingsTest, FirstUseCopiesTheInstallationDefault) {
    EXPECT_EQ(settings().defaultFilePath(), install + "/all/main_win_settings/jovSettings.ini");
    // This call makes the copy that the next check reads, so the two must stay in this order.
    EXPECT_EQ(settings().settingsFilePath(), userFile);
    EXPECT_EQ(readFile(userFile), readFile(settings().defaultFilePath()));

    // An existing per-user file is never replaced.
    writeFile(userFile, "[General]\nhistResolution.normal=3\n");
    // Called for its side effect: with the per-user file present it must leave the contents alone.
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
    // No per-user file exists at this point, so the save itself has to start from the default.
    // Otherwise the reportHeader line checked at the end would be missing.
    ASSERT_TRUE(settings().save(jov::kResultsOnlyView, WindowLayout::capture(window, Qt::LeftDockWidgetArea, 40)));

    // These values come from the copied default: area 1 is Qt::LeftDockWidgetArea and the
    // resolution is 12. It has no geometry key for this mode, so the geometry stays empty.
    WindowLayout reduced;
    ASSERT_TRUE(settings().restore(jov::kReducedView, reduced));
    EXPECT_EQ(reduced.resultsDockArea, Qt::LeftDockWidgetArea);
    EXPECT_EQ(reduced.histResolution, 12);
    EXPECT_TRUE(reduced.geometry.isEmpty());

    // A mode never saved: dock area 4, the rest unchanged.
    WindowLayout normal;
    // Preset to a value found in no file, so that an untouched field can be told from one that was
    // reset. The dock area, in contrast, does get a fallback: 4, which is Qt::TopDockWidgetArea.
    normal.histResolution = 7;
    ASSERT_TRUE(settings().restore(jov::kNormalView, normal));
    EXPECT_EQ(normal.resultsDockArea, 4);
    EXPECT_EQ(normal.histResolution, 7);
    EXPECT_TRUE(normal.state.isEmpty());

    WindowLayout resultsOnly;
    ASSERT_TRUE(settings().restore(jov::kResultsOnlyView, resultsOnly));
    EXPECT_EQ(resultsOnly.resultsDockArea, Qt::LeftDockWidgetArea);
    EXPECT_EQ(resultsOnly.histResolution, 40);

    // restoreState matches docks and tool bars by object name, so the second window needs the same
    // form set up before the layout is applied.
    QMainWindow other;
    Ui_resviewMainWindow otherForm;
    otherForm.setupUi(&other);
    resultsOnly.applyTo(other);
    EXPECT_TRUE(otherForm.bviewDockWidget->isHidden());
    EXPECT_EQ(other.size(), QSize(900, 500));

    const QString text = QString::fromUtf8(readFile(userFile));
    // QSettings writes a QByteArray value in an INI file as @ByteArray(...), so this also pins
    // down the stored type.
    EXPECT_TRUE(text.contains("geometry.results_only=@ByteArray(")) << text.toStdString();
    EXPECT_TRUE(text.contains("jovState.results_only=@ByteArray("));
    EXPECT_TRUE(text.contains("resultDockWidgetArea.results_only=1"));
    EXPECT_TRUE(text.contains("reportHeader=kept")) << "other keys of the file stay";
}

// A window restored from its saved geometry opens where it was closed, however often it reopens,
// also right under the top of the screen.
TEST_F(SettingsTest, AReopenedWindowKeepsItsPlace) {
    for (const QPoint at : {QPoint(40, 0), QPoint(120, 75)}) {
        SCOPED_TRACE(at.y());
        QByteArray geometry;
        {
            // The inner scope destroys the first window before any reopening, so just the captured
            // bytes carry its place forward.
            QMainWindow first;
            first.resize(700, 400);
            first.move(at);
            first.show();
            geometry = WindowLayout::capture(first, Qt::RightDockWidgetArea, 1).geometry;
        }
        // Each round applies the geometry captured in the round before. A shift by the height of
        // the title bar would add up over the three rounds instead of being hidden by a single
        // one.
        for (int reopen = 0; reopen < 3; ++reopen) {
            QMainWindow window;
            WindowLayout layout;
            layout.geometry = geometry;
            layout.applyTo(window);
            window.show();
            // move() places the outer frame, so the frame's corner is compared with the requested
            // point, while size() is the client area without the frame.
            EXPECT_EQ(window.frameGeometry().topLeft(), at) << "reopen " << reopen;
            EXPECT_EQ(window.size(), QSize(700, 400));
            geometry = WindowLayout::capture(window, Qt::RightDockWidgetArea, 1).geometry;
        }
    }
}

TEST_F(SettingsTest, ResolutionZeroOrLessChangesNothing) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // Since the file exists beforehand, the default is not copied over it: the reduced mode meets
    // -5 here, not the default's 12.
    writeFile(userFile, "[General]\nhistResolution.normal=0\nhistResolution.reduced=-5\n");
    for (int mode : {jov::kNormalView, jov::kReducedView}) {
        WindowLayout layout;
        // A non-positive stored value must count as absent, so the preset 9 has to come through
        // for both 0 and -5.
        layout.histResolution = 9;
        ASSERT_TRUE(settings().restore(mode, layout));
        EXPECT_EQ(layout.histResolution, 9) << mode;
    }
}

TEST_F(SettingsTest, UnusableFilesRestoreAndSaveNothing) {
    // Without the default there is nothing to copy, and the per-user file does not exist either,
    // so open yields no settings object and reports NotFound.
    QFile::remove(settings().defaultFilePath());
    ResviewSettings::OpenStatus status;
    EXPECT_FALSE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::NotFound);
    ASSERT_EQ(internalLines().size(), 1u);
    // rfind with start position 0 can match only at the beginning, which makes this a starts-with
    // test; the rest of the line is left free.
    EXPECT_EQ(internalLines()[0].rfind("(exists) at code/jov/window/jov_resview_settings.cpp ", 0), 0u)
        << internalLines()[0];
    EXPECT_FALSE(settings().save(jov::kNormalView, WindowLayout()));
    EXPECT_FALSE(QFile::exists(userFile)) << "saving never creates the file";

    EXPECT_FALSE(ResviewSettings(QString(), install).open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::NoPath);

    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // The section header lacks its closing bracket. The key below it is well formed, yet nothing
    // of the file may be used: the layout keeps its 0 instead of taking the 5.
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

TEST_F(SettingsTest, MalformedAnywhereIsFoundAndForgottenOnceTheFileChanges) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // A line without "=" in a section the window never reads.
    writeFile(userFile, "[General]\nhistResolution.normal=5\n[ReportHeader]\nno equals sign\n");
    ResviewSettings::OpenStatus status;
    // The second round opens the unchanged file again and must get the same answer as the first.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(settings().open(&status)) << round;
        EXPECT_EQ(status, ResviewSettings::OpenStatus::FormatError) << round;
    }
    // The bad line is replaced by a valid one and the file's length changes with it. The earlier
    // verdict must not outlast the rewrite, even one that follows at once.
    writeFile(userFile, "[General]\nhistResolution.normal=5\n[ReportHeader]\ntitle=x\n");
    EXPECT_TRUE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::Ok);
}

TEST_F(SettingsTest, TooLargeAFileIsRefusedAndLeftAsItIs) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    QByteArray text("[General]\nhistResolution.normal=5\npadding=");
    // Pads to one byte over the limit. The text so far is 42 bytes, so kMaxFileSize - 41 fill
    // bytes are added, for a total of kMaxFileSize + 1.
    text += QByteArray(static_cast<int>(ResviewSettings::kMaxFileSize) - text.size() + 1, 'x');
    writeFile(userFile, text);
    ResviewSettings::OpenStatus status;
    EXPECT_FALSE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::TooLarge);
    WindowLayout layout;
    EXPECT_FALSE(settings().restore(jov::kNormalView, layout));
    EXPECT_EQ(layout.histResolution, 0);
    EXPECT_FALSE(settings().save(jov::kNormalView, layout));
    EXPECT_EQ(QFileInfo(userFile).size(), text.size());

    // At the limit it is read.
    text.chop(1);
    writeFile(userFile, text);
    EXPECT_TRUE(settings().restore(jov::kNormalView, layout));
    EXPECT_EQ(layout.histResolution, 5);
}

TEST_F(SettingsTest, BytesNoIniTextHoldsAreReportedAndASaveRewritesThem) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // The NUL entry passes its length because a QByteArray built from a plain literal would end at
    // the first NUL; 42 bytes reach up to y=2. In the UTF-8 entries, 0x28 cannot follow 0xc3, 0xff
    // never occurs, and 0xe2 0x82 is a three-byte character missing its last byte.
    const struct {
        const char* name;
        QByteArray text;
    } damaged[] = {
        {"NUL byte", QByteArray("[General]\nhistResolution.normal=5\nx=1\0\0y=2\n", 42)},
        {"control byte", QByteArray("[General]\nhistResolution.normal=5\nx=\x01\x02\n")},
        {"invalid UTF-8", QByteArray("[General]\nhistResolution.normal=5\nx=\xc3\x28\xff\n")},
        {"cut UTF-8", QByteArray("[General]\nhistResolution.normal=5\nx=\xe2\x82")},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        writeFile(userFile, d.text);
        ResviewSettings::OpenStatus status;
        // Unlike FormatError and TooLarge, Damaged still hands out a usable settings object, so
        // the status has to be looked at separately from the result.
        EXPECT_TRUE(settings().open(&status));
        EXPECT_EQ(status, ResviewSettings::OpenStatus::Damaged);
        WindowLayout layout;
        ASSERT_TRUE(settings().restore(jov::kNormalView, layout));
        EXPECT_EQ(layout.histResolution, 5) << "what could be read is used";
        ASSERT_TRUE(settings().save(jov::kNormalView, layout));
        settings().open(&status);
        EXPECT_EQ(status, ResviewSettings::OpenStatus::Ok) << "the save wrote text";
    }

    // What the settings class writes itself is text, whatever bytes a layout holds.
    WindowLayout layout;
    // Covers all 256 byte values, including NUL, control bytes and invalid UTF-8. They must be
    // escaped on writing, or the next open would report the file as Damaged. Only the geometry is
    // compared afterwards, as the state set below is plain text and not something saveState
    // produced.
    for (int i = 0; i < 256; ++i) layout.geometry.append(static_cast<char>(i));
    layout.state = QString::fromUtf8("\xc3\xa4\xe2\x82\xac").toUtf8();
    ASSERT_TRUE(settings().save(jov::kReducedView, layout));
    ResviewSettings::OpenStatus status;
    EXPECT_TRUE(settings().open(&status));
    EXPECT_EQ(status, ResviewSettings::OpenStatus::Ok);
    WindowLayout read;
    ASSERT_TRUE(settings().restore(jov::kReducedView, read));
    EXPECT_EQ(read.geometry, layout.geometry);
}

// The window's form in a layout of its own: docks tabbed, floating and hidden, a tool bar moved.
QByteArray arrangedState(QMainWindow& window, Ui_resviewMainWindow& form) {
    // The form has to be set up first, because the calls below rearrange its docks and its tool
    // bar.
    form.setupUi(&window);
    window.resize(900, 600);
    window.tabifyDockWidget(form.layersDockWidget, form.bviewDockWidget);
    form.assemblyMergeDockWidget->setFloating(true);
    form.resultsDockWidget->hide();
    window.addToolBar(Qt::LeftToolBarArea, form.mainToolBar);
    // Version 0 must match the number given to restoreState, which refuses a state saved under
    // another one.
    return window.saveState(0);
}

// Overwrites the big-endian 32-bit value at a byte offset.
QByteArray withInt(QByteArray state, int at, quint32 value) {
    // Writes the highest byte first, as QDataStream does by default: 0x3f000001 becomes 3f 00 00
    // 01. The state is taken by value, so the caller's copy stays sound for the next case.
    for (int i = 0; i < 4; ++i) state[at + i] = static_cast<char>(value >> (24 - 8 * i));
    return state;
}

TEST(WindowStateWalk, SoundStatesPassAndDamagedCountsOrNestingDoNot) {
    QMainWindow window;
    Ui_resviewMainWindow form;
    const QByteArray state = arrangedState(window, form);
    ASSERT_FALSE(state.isEmpty());
    EXPECT_TRUE(jov::isSoundWindowState(state));
    QMainWindow plain;
    Ui_resviewMainWindow plainForm;
    plainForm.setupUi(&plain);
    EXPECT_TRUE(jov::isSoundWindowState(plain.saveState(0)));
    // The walk agrees with the toolkit on what it reads.
    QMainWindow other;
    Ui_resviewMainWindow otherForm;
    otherForm.setupUi(&other);
    EXPECT_TRUE(other.restoreState(state, 0));
    EXPECT_TRUE(otherForm.resultsDockWidget->isHidden());

    // A record count that no remaining bytes can hold: the tool-bar line's (which kept the
    // toolkit reading for minutes), then the dock areas' count right after the header.
    const int toolBars = state.lastIndexOf(QByteArray("\xfc\0\0\0", 4));
    ASSERT_GT(toolBars, 0);
    // The header is two 32-bit numbers, the version marker and the version, so the first section
    // starts at byte 8. Its count is at 9 and the first area's index at 13; Qt numbers its dock
    // positions 0 to 3, which makes 7 invalid.
    const int dockAreas = 8;
    ASSERT_EQ(static_cast<unsigned char>(state[dockAreas]), 0xfdu);
    const struct {
        const char* name;
        QByteArray state;
    } damaged[] = {
        {"tool bar count", withInt(state, toolBars + 1 + 4 + 4, 0x3f000001)},
        {"tool bar line count", withInt(state, toolBars + 1, 0x7fffffff)},
        {"tool bar area", withInt(state, toolBars + 1 + 4, 9)},
        {"dock area count", withInt(state, dockAreas + 1, 0x10000000)},
        {"dock area index", withInt(state, dockAreas + 1 + 4, 7)},
        {"version marker", withInt(state, 0, 0xfe)},
        {"cut short", state.left(state.size() - 3)},
        {"unknown section", state + QByteArray("\x42", 1)},
    };
    for (const auto& d : damaged) EXPECT_FALSE(jov::isSoundWindowState(d.state)) << d.name;

    // Sequences nested far deeper than any window's docks.
    QByteArray deep = state.left(dockAreas) + QByteArray("\xfd\0\0\0\x01\0\0\0\0\0\0\0\x10\0\0\0\x10", 17);
    // Each round adds 23 bytes: a sequence holding one entry (6 bytes), and that entry's marker
    // with four 32-bit numbers (17 bytes), which is itself a sequence and so needs the next round.
    // The lengths are spelled out because the literals contain zero bytes.
    for (int i = 0; i < 200; ++i) deep += QByteArray("\xfc\x02\0\0\0\x01\xfc\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 23);
    // The innermost sequence, empty; then the central size and the corners.
    deep += QByteArray("\xfc\x02\0\0\0\0", 6) + QByteArray(24, '\0');
    EXPECT_FALSE(jov::isSoundWindowState(deep));
    // The same at a window's depth is sound.
    QByteArray shallow = state.left(dockAreas) + QByteArray("\xfd\0\0\0\x01\0\0\0\0\0\0\0\x10\0\0\0\x10", 17);
    // Built from the same bytes with 3 levels in place of 200, so the refusal above is due to
    // depth and not to a mistake in the hand-made records.
    for (int i = 0; i < 3; ++i) shallow += QByteArray("\xfc\x02\0\0\0\x01\xfc\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 23);
    shallow += QByteArray("\xfc\x02\0\0\0\0", 6) + QByteArray(24, '\0');
    EXPECT_TRUE(jov::isSoundWindowState(shallow));
}

TEST_F(SettingsTest, AStateThatIsNotSoundIsNotRestored) {
    QMainWindow window;
    Ui_resviewMainWindow form;
    WindowLayout saved = WindowLayout::capture(window, Qt::LeftDockWidgetArea, 3);
    // Replaces the state captured before the form was set up with one that has docks and tool
    // bars; the dock area and the resolution 3 stay from the capture.
    saved.state = arrangedState(window, form);
    ASSERT_TRUE(settings().save(jov::kNormalView, saved));
    std::unique_ptr<QSettings> file = settings().open();
    ASSERT_TRUE(file);
    WindowLayout read;
    EXPECT_TRUE(ResviewSettings::readLayout(*file, jov::kNormalView, read));
    EXPECT_EQ(read.state, saved.state);

    const int toolBars = saved.state.lastIndexOf(QByteArray("\xfc\0\0\0", 4));
    saved.state = withInt(saved.state, toolBars + 1 + 4 + 4, 0x3f000001);
    // Changed through the open QSettings object, which returns the new value at once, so
    // readLayout sees it without the file being written first.
    file->setValue("jovState.normal", saved.state);
    EXPECT_FALSE(ResviewSettings::readLayout(*file, jov::kNormalView, read));
    // The same layout still held the sound state from the first read, so this shows that a refused
    // state is cleared rather than left as it was.
    EXPECT_TRUE(read.state.isEmpty());
    EXPECT_EQ(read.resultsDockArea, Qt::LeftDockWidgetArea) << "the other keys are read";
    EXPECT_EQ(read.histResolution, 3);
}

TEST_F(SettingsTest, RemovingTheUserFileBringsBackTheDefault) {
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    writeFile(userFile, "[General]\nhistResolution.reduced=99\n");
    EXPECT_TRUE(settings().removeUserFile());
    WindowLayout layout;
    // With the file gone, restoring copies the default again, so the resolution is the default's
    // 12 and not the 99 just removed.
    ASSERT_TRUE(settings().restore(jov::kReducedView, layout));
    EXPECT_EQ(layout.histResolution, 12);
    EXPECT_EQ(readFile(userFile), readFile(settings().defaultFilePath()));

    QFile::remove(userFile);
    EXPECT_FALSE(settings().removeUserFile());
    // A count of one also shows that the successful removal and the restore before it reported
    // nothing.
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(internalLines()[0].rfind("(status == 0) at ", 0), 0u) << internalLines()[0];
    EXPECT_EQ(host::testing::callCount("gen__err_sound"), 1);
}

TEST(InstalledDefault, HoldsEveryModesDockAreaAndResolution) {
    QSettings installed(QStringLiteral(JOV_SAMPLES_DIR "/install/all/main_win_settings/jovSettings.ini"),
                        QSettings::IniFormat);
    // QSettings also reports NoError for a file that does not exist, so the contains checks below
    // are what show that the default is there.
    ASSERT_EQ(installed.status(), QSettings::NoError);
    for (const char* suffix : {"normal", "reduced", "results_only"}) {
        EXPECT_TRUE(installed.contains(QStringLiteral("resultDockWidgetArea.%1").arg(suffix))) << suffix;
        // toInt gives 0 for a missing or non-numeric value, so this one comparison covers those as
        // well as a resolution that restoring would ignore.
        EXPECT_GT(installed.value(QStringLiteral("histResolution.%1").arg(suffix)).toInt(), 0) << suffix;
    }
}

}  // namespace
