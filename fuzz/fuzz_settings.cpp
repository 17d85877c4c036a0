// Fuzz target: the per-user window settings file over arbitrary bytes: opened as the window
// opens it, every view mode's layout read and applied to the window's form, then saved back.
#include "window/jov_resview_form.h"
#include "window/jov_resview_layout.h"
#include "window/jov_resview_settings.h"

#include "testing.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* scratch = nullptr;
QMainWindow* window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fuzzer ends the process with exit(): an application destroyed then would tear down the
    // form's window after Qt's thread storage is gone. It lives as long as the process instead.
    new QApplication(*argc, *argv);
    scratch = new QTemporaryDir;
    if (!scratch->isValid()) std::abort();
    window = new QMainWindow;
    static Ui_resviewMainWindow form;
    form.setupUi(window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::testing::clearLog();
    host::testing::clearJournal();
    const QString path = scratch->filePath("jovSettings.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    const jov::ResviewSettings settings(path, scratch->path());
    for (const int mode : {jov::kNormalView, jov::kReducedView, jov::kResultsOnlyView}) {
        jov::WindowLayout layout;
        if (!settings.restore(mode, layout)) return 0;
        layout.applyTo(*window);
        settings.save(mode, jov::WindowLayout::capture(*window, layout.resultsDockArea, layout.histResolution));
    }
    return 0;
}
