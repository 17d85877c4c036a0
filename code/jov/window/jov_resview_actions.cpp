// The result window's view modes, settings and the handlers of its pan and view actions.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "bridge/jov_check.h"
#include "bridge/jov_msgbox.h"
#include "gen.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>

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

void Resview::selectInitialViewMode(int mode) {
    if (!gen__product_get_running_from_ee()) {
        mViewMode = 0;
        mUi.menuView->removeAction(mUi.menuView_mode->menuAction());
        return;
    }
    for (QAction* action : mViewModeGroup->actions())
        if (action->data().toInt() == mode) {
            mViewMode = -1;
            action->trigger();
            return;
        }
}

void Resview::setViewMode(int mode) {
    if (mode == mViewMode) return;
    if (mViewMode != -1) saveWindowSettings();
    jov::showViewMode(*this, mode);
    mViewMode = mode;
    restoreWindowSettings();
    updateGeometry();
    onResultsDockLocationChanged(static_cast<Qt::DockWidgetArea>(mResultsDockArea));
}

void Resview::onResultsDockLocationChanged(Qt::DockWidgetArea area) {
    mResultsDockArea = area;
    mUi.resultsDockWidget->setUpdatesEnabled(false);
    if (!mDfm4Pads) jov::updateToolBarBreaks(mUi.resultsDockWidget, area);
    mUi.resultsDockWidget->setUpdatesEnabled(true);
    mUi.resultsDockWidget->update();
}

void Resview::pan(int direction) {
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(mBoardViewer->pan(direction)); }, mReportTimer);
}

void Resview::on_actionDown_triggered() { pan(EBoardView::PanDown); }
void Resview::on_actionUp_triggered() { pan(EBoardView::PanUp); }
void Resview::on_actionLeft_triggered() { pan(EBoardView::PanLeft); }
void Resview::on_actionRight_triggered() { pan(EBoardView::PanRight); }

void Resview::on_actionNormal_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kNormalView); }, mReportTimer);
}
void Resview::on_actionReduced_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kReducedView); }, mReportTimer);
}
void Resview::on_actionResults_Only_view_triggered() {
    jov::guardSlot(
        this, [&] { setViewMode(jov::kResultsOnlyView); }, mReportTimer);
}
void Resview::on_actionRestore_Default_View_triggered() {
    jov::guardSlot(
        this, [&] { restoreDefaultView(); }, mReportTimer);
}

void Resview::on_resultViewerWidget_tabChanged(int /*tabPageIndex*/) {
    jov::guardSlot(
        this, [&] { onResultViewerTabChanged(); }, mReportTimer);
}

void Resview::on_actionQuit_triggered() {
    jov::guardSlot(
        this, [&] { close(); }, mReportTimer);
}
