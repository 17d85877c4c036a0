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

class ResviewSettings {
public:
    static constexpr const char* kFileName = "jovSettings.ini";

    enum class OpenStatus { Ok, NoPath, NotFound, AccessError, FormatError };

    // userFilePath: the per-user file as the host names it (empty when the host could not);
    // installFolder: the host's installation folder, which holds the default copy.
    ResviewSettings(QString userFilePath, QString installFolder);

    const QString& userFilePath() const { return mUserFilePath; }
    // "<install>/all/main_win_settings/jovSettings.ini".
    QString defaultFilePath() const;

    // The per-user path; when that file is missing the installation default is copied there first
    // (a missing default is logged as a failed check). The path is returned in every case.
    QString settingsFilePath() const;

    // The settings file opened as UTF-8 INI with atomic writes, after the first-use copy; null
    // with the reason when it is missing, unreadable or malformed. Saving writes only to a file
    // that exists.
    std::unique_ptr<QSettings> open(OpenStatus* status = nullptr) const;

    // The keys of one view mode ("geometry.%1", "jovState.%1", "resultDockWidgetArea.%1",
    // "histResolution.%1"). Reading updates layout: geometry and state as stored (empty when
    // missing), the dock area (4 when missing), the resolution only when the stored one is above 0.
    static void readLayout(const QSettings& settings, int viewMode, WindowLayout& layout);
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
