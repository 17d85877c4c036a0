// jovhost: the demo host. It loads a job folder into the stand-in host's world, loads the module
// with dlopen and drives it through its exports, as the real host would.
#include "entry/jov_exports.h"
#include "testing.h"
#include "world/HostInstall.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>

namespace {

struct ModuleExports {
    decltype(&jov__proxy_init) init = nullptr;
    decltype(&jov__proxy_step_name2jov_num) stepName2JovNum = nullptr;
    decltype(&jov__proxy_open_jov) open = nullptr;
    decltype(&jov__proxy_close_jov) close = nullptr;
    decltype(&jov__proxy_stpid2jov_num) stpid2JovNum = nullptr;
};

// The opened window: the top-level main window that the module built.
QWidget* openedWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow") && w->isVisible()) return w;
    return nullptr;
}

template <class F>
bool resolve(void* handle, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(handle, name));
    if (!*out) std::fprintf(stderr, "jovhost: the module has no export %s\n", name);
    return *out != nullptr;
}

bool loadJobOrReport(const QString& folder) {
    QString error;
    if (host::loadJob(folder, &error) < 0) {
        std::fprintf(stderr, "jovhost: cannot load job %s: %s\n", qPrintable(folder), qPrintable(error));
        return false;
    }
    return true;
}

// Without a display (or with --offscreen) the windows are drawn offscreen.
void chooseOffscreenWhenHeadless(int argc, char** argv) {
    bool offscreen = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--offscreen") == 0 || qstrcmp(argv[i], "--screenshot") == 0) offscreen = true;
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
    chooseOffscreenWhenHeadless(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("jovhost");

    const QString samples = QStringLiteral(JOV_SAMPLES_DIR);
    QCommandLineParser parser;
    parser.setApplicationDescription("Demo host: opens a job's step in the assessment module.");
    parser.addHelpOption();
    QCommandLineOption jobOption("job", "Job folder to load.", "DIR", samples + "/jobs/demo_board");
    QCommandLineOption libraryOption("library", "Checklist library job folder.", "DIR", samples + "/jobs/library");
    QCommandLineOption stepOption("step", "Step to open.", "NAME", "pcb");
    QCommandLineOption pageOption("page", "Assessment page to show first (its tab text; empty: the window's choice).",
                                  "NAME", "Etch");
    QCommandLineOption installOption("install", "Host install folder.", "DIR", QStringLiteral(JOV_INSTALL_DIR));
    QCommandLineOption moduleOption("module", "Path of the module.", "FILE",
                                    QCoreApplication::applicationDirPath() + "/libjov.so");
    QCommandLineOption userOption("user", "Per-user configuration folder (window settings).", "DIR",
                                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QCommandLineOption logOption("log", "Write the host log to this file (default: stderr).", "FILE");
    QCommandLineOption offscreenOption("offscreen", "Draw windows offscreen even where a display exists.");
    QCommandLineOption screenshotOption("screenshot",
                                        "Open the window offscreen, write a picture of it to FILE, close it and exit "
                                        "(the default where no display exists: jovhost_window.png).",
                                        "FILE");
    parser.addOptions({jobOption, libraryOption, stepOption, pageOption, installOption, moduleOption, userOption,
                       logOption, offscreenOption, screenshotOption});
    parser.process(app);

    host::World& world = host::world();
    FILE* logFile = nullptr;
    if (parser.isSet(logOption)) {
        logFile = std::fopen(qPrintable(parser.value(logOption)), "w");
        if (!logFile) {
            std::fprintf(stderr, "jovhost: cannot write %s\n", qPrintable(parser.value(logOption)));
            return 2;
        }
    }
    world.logEcho = logFile ? logFile : stderr;
    QString installError;
    if (!host::useInstallFolder(parser.value(installOption), &installError))
        std::fprintf(stderr, "jovhost: install tree: %s\n", qPrintable(installError));

    const QString userFolder = parser.value(userOption);
    if (!userFolder.isEmpty() && QDir().mkpath(userFolder)) world.productFolders[16] = userFolder;

    if (!loadJobOrReport(parser.value(libraryOption)) || !loadJobOrReport(parser.value(jobOption))) return 2;
    const host::Job* job = world.jobs.back().get();

    void* module = dlopen(qPrintable(parser.value(moduleOption)), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "jovhost: cannot load the module: %s\n", dlerror());
        return 2;
    }
    ModuleExports jov;
    if (!resolve(module, "jov__proxy_init", &jov.init) ||
        !resolve(module, "jov__proxy_step_name2jov_num", &jov.stepName2JovNum) ||
        !resolve(module, "jov__proxy_open_jov", &jov.open) || !resolve(module, "jov__proxy_close_jov", &jov.close) ||
        !resolve(module, "jov__proxy_stpid2jov_num", &jov.stpid2JovNum))
        return 2;

    const host::testing::HostCallbackSet callbacks = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    const int status =
        jov.init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix, &table);
    std::printf("jovhost: jov__proxy_init returned %d (%zu host calls)\n", status, world.journal.size());
    if (status != 0) return 1;

    const QByteArray stepName = parser.value(stepOption).toLocal8Bit();
    int jovNum = -2;
    const int lookup = jov.stepName2JovNum(job->id, stepName.constData(), &jovNum);
    std::printf("jovhost: job %s step %s: look-up status %d, instance %d\n", qPrintable(job->name),
                stepName.constData(), lookup, jovNum);
    if (lookup != 0) return 1;

    host::Step* step = nullptr;
    for (const auto& s : job->steps)
        if (s->name == parser.value(stepOption)) step = s.get();
    if (!step) {
        std::fprintf(stderr, "jovhost: job %s has no step %s\n", qPrintable(job->name), stepName.constData());
        return 1;
    }

    // Without a display there is nobody to close the window: picture it and close it ourselves.
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    QString screenshot = parser.value(screenshotOption);
    if (screenshot.isEmpty() && headless) screenshot = QStringLiteral("jovhost_window.png");

    const QByteArray page = parser.value(pageOption).toLocal8Bit();
    const int open = jov.open(step->id, &jovNum, 0, 0, 0, page.constData());
    std::printf("jovhost: jov__proxy_open_jov returned %d, instance %d\n", open, jovNum);
    if (open != 0 || jovNum < 0) return 1;
    int result = 0;
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        QWidget* window = openedWindow();
        const bool saved = window && window->grab().save(screenshot, "PNG");
        std::printf("jovhost: screenshot %s %s\n", qPrintable(screenshot), saved ? "written" : "FAILED");
        const int close = jov.close(jovNum, 0, nullptr);
        std::printf("jovhost: jov__proxy_close_jov returned %d\n", close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        result = saved && close == 0 ? 0 : 1;
    } else {
        // Runs until the user closes the window: its close road frees the registry slot.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            int n = -1;
            if (jov.stpid2JovNum(step->id, &n) != 0 || n == -1) QApplication::quit();
        });
        poll.start(200);
        QApplication::exec();
    }

    world.logEcho = nullptr;
    if (logFile) std::fclose(logFile);
    return result;
}
