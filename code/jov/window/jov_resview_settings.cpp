#include "window/jov_resview_settings.h"
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "gen.h"
#include "window/jov_resview_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryFile>

namespace jov {

namespace {

QString key(const char* name, int viewMode) {
    return QStringLiteral("%1.%2").arg(QLatin1String(name), viewModeSuffix(viewMode));
}

// Logs a failed condition the way every check does and answers it.
bool checked(bool condition, const char* text, const char* file, int line) {
    if (!condition) logFailedCheck(text, file, line);
    return condition;
}
#define JOV_SETTINGS_CHECK(cond) checked((cond), #cond, __FILE__, __LINE__)

// The toolkit keeps parsed settings files and reports a format error only on the first read of
// an unchanged file; a copy under a new name is parsed afresh every time, so that a malformed file
// is refused on every open and never rewritten from what could be parsed of it.
ResviewSettings::OpenStatus probe(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ResviewSettings::OpenStatus::AccessError;
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/jovSettings-XXXXXX.ini"));
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return ResviewSettings::OpenStatus::AccessError;
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    switch (parsed.status()) {
        case QSettings::NoError:
            return ResviewSettings::OpenStatus::Ok;
        case QSettings::AccessError:
            return ResviewSettings::OpenStatus::AccessError;
        case QSettings::FormatError:
            break;
    }
    return ResviewSettings::OpenStatus::FormatError;
}

}  // namespace

WindowLayout WindowLayout::capture(const QMainWindow& window, int resultsDockArea, int histResolution) {
    WindowLayout layout;
    layout.geometry = window.saveGeometry();
    layout.state = window.saveState(0);
    layout.resultsDockArea = resultsDockArea;
    layout.histResolution = histResolution;
    return layout;
}

void WindowLayout::applyTo(QMainWindow& window) const {
    if (!state.isEmpty()) window.restoreState(state, 0);
    if (!geometry.isEmpty()) window.restoreGeometry(geometry);
}

ResviewSettings::ResviewSettings(QString userFilePath, QString installFolder)
    : mUserFilePath(std::move(userFilePath)), mInstallFolder(std::move(installFolder)) {}

QString ResviewSettings::defaultFilePath() const {
    return QStringLiteral("%1/all/main_win_settings/%2").arg(mInstallFolder, QLatin1String(kFileName));
}

QString ResviewSettings::settingsFilePath() const {
    if (mUserFilePath.isEmpty() || QFileInfo::exists(mUserFilePath)) return mUserFilePath;
    const QString source = defaultFilePath();
    const bool exists = QFileInfo::exists(source);
    if (!JOV_SETTINGS_CHECK(exists)) return mUserFilePath;
    QDir().mkpath(QFileInfo(mUserFilePath).absolutePath());
    // A failed copy shows up as a missing file when the path is opened.
    if (!QFile::copy(source, mUserFilePath))
        gen__log_write("ERROR", "Cannot copy '%s' to '%s'\n", qUtf8Printable(source), qUtf8Printable(mUserFilePath));
    return mUserFilePath;
}

std::unique_ptr<QSettings> ResviewSettings::open(OpenStatus* status) const {
    OpenStatus result = OpenStatus::Ok;
    std::unique_ptr<QSettings> settings;
    const QString path = settingsFilePath();
    if (path.isEmpty()) {
        result = OpenStatus::NoPath;
    } else if (!QFileInfo::exists(path)) {
        result = OpenStatus::NotFound;
    } else {
        result = probe(path);
        if (result == OpenStatus::Ok) {
            settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            settings->setIniCodec("UTF-8");
            settings->setAtomicSyncRequired(true);
        }
    }
    if (status) *status = result;
    return settings;
}

void ResviewSettings::readLayout(const QSettings& settings, int viewMode, WindowLayout& layout) {
    const int histResolution = settings.value(key("histResolution", viewMode), 0).toInt();
    if (histResolution > 0) layout.histResolution = histResolution;
    layout.resultsDockArea = settings.value(key("resultDockWidgetArea", viewMode), 4).toInt();
    layout.state = settings.value(key("jovState", viewMode)).toByteArray();
    layout.geometry = settings.value(key("geometry", viewMode)).toByteArray();
}

void ResviewSettings::writeLayout(QSettings& settings, int viewMode, const WindowLayout& layout) {
    settings.setValue(key("geometry", viewMode), layout.geometry);
    settings.setValue(key("jovState", viewMode), layout.state);
    settings.setValue(key("resultDockWidgetArea", viewMode), layout.resultsDockArea);
    settings.setValue(key("histResolution", viewMode), layout.histResolution);
}

bool ResviewSettings::restore(int viewMode, WindowLayout& layout) const {
    std::unique_ptr<QSettings> settings = open();
    if (!settings) return false;
    readLayout(*settings, viewMode, layout);
    return true;
}

bool ResviewSettings::save(int viewMode, const WindowLayout& layout) const {
    std::unique_ptr<QSettings> settings = open();
    if (!settings) return false;
    writeLayout(*settings, viewMode, layout);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool ResviewSettings::removeUserFile() const {
    const int status = !mUserFilePath.isEmpty() && QFile::remove(mUserFilePath) ? 0 : 1;
    return JOV_SETTINGS_CHECK(status == 0);
}

}  // namespace jov

namespace {

constexpr int kPathSize = 512;

QString label(int line) { return jov::resviewText(line, "Settings"); }

// The per-user settings file as the host names it; empty when it cannot.
QString userSettingsPath() {
    char buffer[kPathSize] = {};
    bool exists = false;
    const int status = gen__kardo_get_dir(16, jov::ResviewSettings::kFileName, buffer, kPathSize, &exists);
    if (status != 0) {
        jov::logFailedCheck("status == 0", __FILE__, __LINE__);
        return {};
    }
    return QString::fromLocal8Bit(buffer);
}

// Opens the settings file and writes the opener's log line.
std::unique_ptr<QSettings> openSettings(const jov::ResviewSettings& file, const QString& label) {
    jov::ResviewSettings::OpenStatus status;
    std::unique_ptr<QSettings> settings = file.open(&status);
    using S = jov::ResviewSettings::OpenStatus;
    const auto warn = [&](int line, const char* text) {
        const QString message = jov::resviewText(line, text).arg(label, file.userFilePath());
        gen__log_write("WARNING", "%s\n", message.toLocal8Bit().constData());
    };
    switch (status) {
        case S::Ok:
            gen__log_write("NONE", "%s\n",
                           jov::resviewText(5321, "%1 from file '%2' are used.")
                               .arg(label, file.userFilePath())
                               .toLocal8Bit()
                               .constData());
            break;
        case S::NoPath:
        case S::NotFound:
            warn(5327, "%1 file '%2' not found.\nDefault settings are used.");
            break;
        case S::AccessError:
            warn(5342, "%1 file '%2' cannot be accessed.\nDefault settings are used.");
            break;
        case S::FormatError:
            warn(5346, "%1 file '%2' is a malformed INI file.\nDefault settings are used.");
            break;
    }
    return settings;
}

}  // namespace

QString Resview::settingsFilePath() const {
    return jov::ResviewSettings(userSettingsPath(), mInstallFolder).settingsFilePath();
}

void Resview::restoreWindowSettings() {
    const jov::ResviewSettings file(userSettingsPath(), mInstallFolder);
    std::unique_ptr<QSettings> settings = openSettings(file, label(1424));
    if (!settings) return;
    jov::WindowLayout layout;
    layout.histResolution = mHistResolution;
    jov::ResviewSettings::readLayout(*settings, mViewMode, layout);
    settings.reset();
    mHistResolution = layout.histResolution;
    mResultsDockArea = layout.resultsDockArea;
    onResultsDockLocationChanged(static_cast<Qt::DockWidgetArea>(mResultsDockArea));
    layout.applyTo(*this);
}

void Resview::saveWindowSettings() {
    const jov::ResviewSettings file(userSettingsPath(), mInstallFolder);
    std::unique_ptr<QSettings> settings = openSettings(file, label(1413));
    if (!settings) return;
    jov::ResviewSettings::writeLayout(*settings, mViewMode,
                                      jov::WindowLayout::capture(*this, mResultsDockArea, mHistResolution));
    settings->sync();
}

void Resview::restoreDefaultView() {
    const QString path = userSettingsPath();
    if (path.isEmpty()) return;
    if (!jov::ResviewSettings(path, mInstallFolder).removeUserFile()) return;
    restoreWindowSettings();
}
