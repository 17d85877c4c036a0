#include "window/jov_resview_settings.h"

#include "bridge/jov_check.h"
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
