// The result window's per-user settings file: window geometry, dock and tool-bar state, results
// dock area and histogram resolution, one set of keys per view mode.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QMainWindow;
class QSettings;

namespace jov {

// What one view mode keeps.
struct WindowLayout {
    QByteArray geometry;  // saveGeometry; empty: leave the geometry
    QByteArray state;  // saveState(0); empty: leave docks and tool bars
    int resultsDockArea = 4;  // Qt::DockWidgetArea
    int histResolution = 0;  // applied only when above 0

    static WindowLayout capture(const QMainWindow& window, int resultsDockArea, int histResolution);
    // Restores state (version 0), then geometry; empty or unusable values change nothing.
    void applyTo(QMainWindow& window) const;
};

// Whether a main window's saved state can be restored in bounded time: every count of its records
// fits the bytes that follow and its docks nest no deeper than a window's do. The toolkit's
// restore trusts them, so that a damaged state could stall the window for minutes or overflow
// the stack.
bool isSoundWindowState(const QByteArray& state);

class ResviewSettings {
public:
    static constexpr const char* kFileName = "jovSettings.ini";
    // Layouts and the report header's settings take a few kilobytes; anything far larger is not
    // this file, and reading it would stall the window.
    static constexpr qint64 kMaxFileSize = qint64{4} * 1024 * 1024;

    // Damaged: opened, but the file holds bytes that no INI text holds (NUL and other control
    // bytes, invalid UTF-8), which the settings class reads leniently: what it read is used and a
    // save rewrites the file from it. Every other status but Ok opens nothing.
    enum class OpenStatus { Ok, Damaged, NoPath, NotFound, AccessError, FormatError, TooLarge };

    // The bytes of a settings file, read once and at most one byte past kMaxFileSize: Ok, or
    // AccessError (not a plain file, unreadable) or TooLarge with bytes left as they are. Every
    // INI file the window reads is capped this way.
    static OpenStatus readCapped(const QString& path, QByteArray* bytes);

    // userFilePath: the per-user file as the host names it (empty when the host could not);
    // installFolder: the host's installation folder, which holds the default copy.
    ResviewSettings(QString userFilePath, QString installFolder);

    const QString& userFilePath() const { return mUserFilePath; }
    // "<install>/all/main_win_settings/jovSettings.ini".
    QString defaultFilePath() const;

    // The per-user path; when that file is missing the installation default is copied there first
    // (a missing default is logged as a failed check). The path is returned in every case.
    QString settingsFilePath() const;

    // The settings file opened as UTF-8 INI with atomic writes, after the first-use copy, and
    // parsed once; null with the reason when it is missing, unreadable, too large or malformed
    // (the file is then left as it is). Saving writes only to a file that exists.
    std::unique_ptr<QSettings> open(OpenStatus* status = nullptr) const;

    // The keys of one view mode ("geometry.%1", "jovState.%1", "resultDockWidgetArea.%1",
    // "histResolution.%1"). Reading updates layout: geometry and state as stored (empty when
    // missing), the dock area (4 when missing), the resolution only when the stored one is above 0.
    // A state that is not sound (isSoundWindowState) is left empty, and the answer is false.
    static bool readLayout(const QSettings& settings, int viewMode, WindowLayout& layout);
    static void writeLayout(QSettings& settings, int viewMode, const WindowLayout& layout);

    // Open, read or write one mode, close. False when the file could not be used (nothing changed).
    bool restore(int viewMode, WindowLayout& layout) const;
    bool save(int viewMode, const WindowLayout& layout) const;

    // Deletes the per-user file, so that the next restore starts from a fresh copy of the
    // installation default. False (and a failed-check log line) when there was none to delete.
    bool removeUserFile() const;

private:
    QString mUserFilePath;
    QString mInstallFolder;
};

}  // namespace jov
