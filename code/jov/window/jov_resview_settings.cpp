#include "window/jov_resview_settings.h"
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "gen.h"
#include "window/jov_resview_layout.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTextCodec>

#include <algorithm>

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

// Bytes that the toolkit's INI writer never leaves raw: it escapes control characters and
// writes UTF-8, so a file holding them was damaged outside the window.
bool holdsNonText(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return true;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 || state.remainingChars > 0;
}

// The toolkit keeps parsed settings files and reports a format error only on the read that
// parsed the file; a file found malformed is remembered until it changes, so that it is refused
// on every open and never rewritten from what could be parsed of it.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp& other) const { return size == other.size && modified == other.modified; }
};

QHash<QString, FileStamp>& malformedFiles() {
    static QHash<QString, FileStamp> files;
    return files;
}

FileStamp stampOf(const QFileInfo& info) { return {info.size(), info.lastModified()}; }

// The one parse of the file, every section of it, so that a malformed line anywhere is found
// now; null with the reason when the file cannot be used.
std::unique_ptr<QSettings> parse(const QString& path, ResviewSettings::OpenStatus* status) {
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    const FileStamp stamp = stampOf(info);
    const auto known = malformedFiles().constFind(key);
    *status = ResviewSettings::OpenStatus::FormatError;
    if (known != malformedFiles().constEnd() && *known == stamp) return nullptr;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
    settings->setAtomicSyncRequired(true);
    settings->allKeys();
    switch (settings->status()) {
        case QSettings::NoError:
            malformedFiles().remove(key);
            *status = ResviewSettings::OpenStatus::Ok;
            return settings;
        case QSettings::AccessError:
            *status = ResviewSettings::OpenStatus::AccessError;
            return nullptr;
        case QSettings::FormatError:
            break;
    }
    malformedFiles().insert(key, stamp);
    return nullptr;
}

// A walk over a main window's saved state, in the toolkit's layout stream. The toolkit's own
// restore trusts the stream's counts and nesting: a damaged count keeps it reading past the end
// for minutes, a deep nesting exhausts the stack. This walk reads the same records but refuses
// a count that the remaining bytes cannot hold, a nesting deeper than any window has, and a dock
// area that does not exist.
class WindowStateWalk {
public:
    explicit WindowStateWalk(const QByteArray& state) : mStream(state) {}

    bool sound() {
        qint32 marker = 0;
        qint32 version = -1;
        mStream >> marker >> version;
        if (!ok() || marker != kVersionMarker) return false;
        while (!mStream.atEnd()) {
            quint8 section = 0;
            mStream >> section;
            bool read = false;
            switch (section) {
                case kToolBarMarker:
                case kToolBarMarkerEx:
                    read = toolBars(section == kToolBarMarkerEx);
                    break;
                case kDockAreasMarker:
                    read = dockAreas();
                    break;
                case kFloatingTabsMarker:
                    read = skipInts(4) && dockArea(0);  // the group's geometry, then its docks
                    break;
                default:
                    break;
            }
            if (!read) return false;
        }
        return ok();
    }

private:
    // The markers and limits of the stream as the toolkit writes it.
    static constexpr qint32 kVersionMarker = 0xff;
    static constexpr quint8 kToolBarMarker = 0xfe;
    static constexpr quint8 kToolBarMarkerEx = 0xfc;
    static constexpr quint8 kDockAreasMarker = 0xfd;
    static constexpr quint8 kFloatingTabsMarker = 0xf9;
    static constexpr quint8 kSequenceMarker = 0xfc;
    static constexpr quint8 kTabMarker = 0xfa;
    static constexpr quint8 kWidgetMarker = 0xfb;
    static constexpr qint32 kDockAreaCount = 4;
    static constexpr int kMaxNesting = 32;

    bool ok() const { return mStream.status() == QDataStream::Ok; }
    qint64 remaining() const { return mStream.device()->bytesAvailable(); }
    // A count of records of at least `bytes` each, all within the stream.
    bool readCount(qint64 bytes, qint32* count) {
        mStream >> *count;
        return ok() && *count >= 0 && *count <= remaining() / bytes;
    }
    bool skipInts(int n) { return mStream.skipRawData(4 * n) == 4 * n; }
    bool skipString() {
        quint32 bytes = 0;
        mStream >> bytes;
        if (!ok()) return false;
        if (bytes == 0xffffffff) return true;  // a null string
        return bytes % 2 == 0 && bytes <= remaining() && mStream.skipRawData(static_cast<int>(bytes)) == int(bytes);
    }
    bool dockAreaIndex() {
        qint32 area = -1;
        mStream >> area;
        return ok() && area >= 0 && area < kDockAreaCount;
    }

    // Tool-bar lines: area, count, then per tool bar its name, shown flag and three or four ints.
    bool toolBars(bool extended) {
        const int ints = extended ? 4 : 3;
        qint32 lines = 0;
        if (!readCount(8, &lines)) return false;
        for (qint32 line = 0; line < lines; ++line) {
            qint32 bars = 0;
            if (!dockAreaIndex() || !readCount(4 + 1 + 4 * ints, &bars)) return false;
            for (qint32 bar = 0; bar < bars; ++bar) {
                quint8 shown = 0;
                if (!skipString()) return false;
                mStream >> shown;
                if (!skipInts(ints)) return false;
            }
        }
        return ok();
    }

    // Dock areas: their count, per area its index, size and docks; the central size and corners.
    bool dockAreas() {
        qint32 areas = 0;
        if (!readCount(4 + 8 + 6, &areas)) return false;
        for (qint32 a = 0; a < areas; ++a)
            if (!dockAreaIndex() || !skipInts(2) || !dockArea(0)) return false;
        return skipInts(2 + 4);
    }

    // The docks of one area or sequence: a dock widget or a nested sequence each.
    bool dockArea(int nesting) {
        if (nesting > kMaxNesting) return false;
        quint8 marker = 0;
        quint8 orientation = 0;
        mStream >> marker;
        if (!ok() || (marker != kSequenceMarker && marker != kTabMarker)) return false;
        if (marker == kTabMarker && !skipInts(1)) return false;  // the tab on top
        mStream >> orientation;
        qint32 items = 0;
        if (!readCount(1 + 4 + 1 + 16, &items)) return false;
        for (qint32 i = 0; i < items; ++i) {
            quint8 item = 0;
            mStream >> item;
            if (!ok()) return false;
            if (item == kWidgetMarker) {
                quint8 flags = 0;
                if (!skipString()) return false;
                mStream >> flags;
                if (!skipInts(4)) return false;
            } else if (item != kSequenceMarker || !skipInts(4) || !dockArea(nesting + 1)) {
                return false;
            }
        }
        return ok();
    }

    QDataStream mStream;
};

}  // namespace

bool isSoundWindowState(const QByteArray& state) { return WindowStateWalk(state).sound(); }

WindowLayout WindowLayout::capture(const QMainWindow& window, int resultsDockArea, int histResolution) {
    WindowLayout layout;
    layout.geometry = window.saveGeometry();
    layout.state = window.saveState(0);
    layout.resultsDockArea = resultsDockArea;
    layout.histResolution = histResolution;
    return layout;
}

namespace {

// The frame's top left corner that a saved geometry holds, when the window was neither maximized
// nor full screen and the corner lies on a screen.
bool savedFramePosition(const QByteArray& geometry, QPoint* at) {
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    qint32 screen = 0;
    quint8 maximized = 0, fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major != 3 || maximized || fullScreen ||
        !frame.isValid())
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool onScreen = std::any_of(screens.cbegin(), screens.cend(), [&frame](const QScreen* s) {
        return s->availableGeometry().contains(frame.topLeft());
    });
    if (!onScreen) return false;
    *at = frame.topLeft();
    return true;
}

}  // namespace

void WindowLayout::applyTo(QMainWindow& window) const {
    if (!state.isEmpty()) window.restoreState(state, 0);
    if (geometry.isEmpty()) return;
    window.restoreGeometry(geometry);
    // The restore keeps room for a title bar of its own guess above the window, so a window
    // closed at the top of the screen would open lower on every open: its frame goes back to
    // where it was saved.
    QPoint at;
    if (savedFramePosition(geometry, &at)) window.move(at);
}

ResviewSettings::OpenStatus ResviewSettings::readCapped(const QString& path, QByteArray* bytes) {
    const QFileInfo info(path);
    if (!info.isFile()) return OpenStatus::AccessError;
    if (info.size() > kMaxFileSize) return OpenStatus::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return OpenStatus::AccessError;
    QByteArray read = file.read(kMaxFileSize + 1);
    if (read.size() > kMaxFileSize) return OpenStatus::TooLarge;
    *bytes = std::move(read);
    return OpenStatus::Ok;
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
        QByteArray bytes;
        result = readCapped(path, &bytes);
        if (result == OpenStatus::Ok) settings = parse(path, &result);
        if (result == OpenStatus::Ok && holdsNonText(bytes)) result = OpenStatus::Damaged;
    }
    if (status) *status = result;
    return settings;
}

bool ResviewSettings::readLayout(const QSettings& settings, int viewMode, WindowLayout& layout) {
    const int histResolution = settings.value(key("histResolution", viewMode), 0).toInt();
    if (histResolution > 0) layout.histResolution = histResolution;
    layout.resultsDockArea = settings.value(key("resultDockWidgetArea", viewMode), 4).toInt();
    layout.state = settings.value(key("jovState", viewMode)).toByteArray();
    layout.geometry = settings.value(key("geometry", viewMode)).toByteArray();
    if (layout.state.isEmpty() || isSoundWindowState(layout.state)) return true;
    layout.state.clear();
    return false;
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
    const auto log = [](const QString& message) {
        gen__log_write("WARNING", "%s\n", message.toLocal8Bit().constData());
    };
    const auto warn = [&](int line, const char* text) {
        log(jov::resviewText(line, text).arg(label, file.userFilePath()));
    };
    switch (status) {
        case S::Ok:
            gen__log_write("NONE", "%s\n",
                           jov::resviewText(5321, "%1 from file '%2' are used.")
                               .arg(label, file.userFilePath())
                               .toLocal8Bit()
                               .constData());
            break;
        case S::Damaged:
            log(QStringLiteral("%1 file '%2' holds bytes that are not INI text (binary data, NUL bytes or invalid "
                               "UTF-8).\nWhat could be read of it is used; saving rewrites the file.")
                    .arg(label, file.userFilePath()));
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
        case S::TooLarge:
            log(QStringLiteral("%1 file '%2' is larger than %3 bytes.\nDefault settings are used.")
                    .arg(label, file.userFilePath())
                    .arg(jov::ResviewSettings::kMaxFileSize));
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
    if (!jov::ResviewSettings::readLayout(*settings, mViewMode, layout))
        gen__log_write("WARNING", "%s\n",
                       QStringLiteral("%1 file '%2': the saved docks and tool bars of view mode %3 are damaged and "
                                      "are not restored.")
                           .arg(label(1424), file.userFilePath(), jov::viewModeSuffix(mViewMode))
                           .toLocal8Bit()
                           .constData());
    settings.reset();
    mHistResolution = layout.histResolution;
    mResultsDockArea = layout.resultsDockArea;
    onResultsDockLocationChanged(static_cast<Qt::DockWidgetArea>(mResultsDockArea));
    layout.applyTo(*this);
    if (!screen()) return;
    jov::fitDockToolBarIcons(*this, screen()->availableGeometry());
    // Nothing saved for this mode yet: the window is fitted to its screen.
    if (layout.geometry.isEmpty() && layout.state.isEmpty())
        jov::fitFirstOpenLayout(*this, screen()->availableGeometry());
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

std::unique_ptr<QSettings> Resview::openSettingsForRead() {
    return openSettings(jov::ResviewSettings(userSettingsPath(), mInstallFolder), label(1424));
}

std::unique_ptr<QSettings> Resview::openSettingsForWrite() {
    return openSettings(jov::ResviewSettings(userSettingsPath(), mInstallFolder), label(1413));
}
