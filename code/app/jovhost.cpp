// jovhost: the demo host. It loads a job folder into the stand-in host's world, loads the module
// with dlopen and drives it through its exports, as the real host would.
#include "bridge/jov_exports.h"
#include "testing.h"
#include "world/HostInstall.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdio>

namespace {

struct ModuleExports {
    decltype(&jov__proxy_init) init = nullptr;
    decltype(&jov__proxy_step_name2jov_num) stepName2JovNum = nullptr;
};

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
        if (qstrcmp(argv[i], "--offscreen") == 0) offscreen = true;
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
    QCommandLineOption installOption("install", "Host install folder.", "DIR", QStringLiteral(JOV_INSTALL_DIR));
    QCommandLineOption moduleOption("module", "Path of the module.", "FILE",
                                    QCoreApplication::applicationDirPath() + "/libjov.so");
    QCommandLineOption logOption("log", "Write the host log to this file (default: stderr).", "FILE");
    QCommandLineOption offscreenOption("offscreen", "Draw windows offscreen even where a display exists.");
    parser.addOptions({jobOption, libraryOption, stepOption, installOption, moduleOption, logOption, offscreenOption});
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

    if (!loadJobOrReport(parser.value(libraryOption)) || !loadJobOrReport(parser.value(jobOption))) return 2;
    const host::Job* job = world.jobs.back().get();

    void* module = dlopen(qPrintable(parser.value(moduleOption)), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "jovhost: cannot load the module: %s\n", dlerror());
        return 2;
    }
    ModuleExports jov;
    if (!resolve(module, "jov__proxy_init", &jov.init) ||
        !resolve(module, "jov__proxy_step_name2jov_num", &jov.stepName2JovNum))
        return 2;

    const host::testing::HostCallbackSet callbacks = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    const int status = jov.init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected,
                                callbacks.openMatrix, &table);
    std::printf("jovhost: jov__proxy_init returned %d (%zu host calls)\n", status, world.journal.size());
    if (status != 0) return 1;

    const QByteArray stepName = parser.value(stepOption).toLocal8Bit();
    int jovNum = -2;
    const int lookup = jov.stepName2JovNum(job->id, stepName.constData(), &jovNum);
    std::printf("jovhost: job %s step %s: look-up status %d, instance %d\n", qPrintable(job->name),
                stepName.constData(), lookup, jovNum);
    if (lookup != 0) return 1;

    world.logEcho = nullptr;
    if (logFile) std::fclose(logFile);
    return 0;
}
