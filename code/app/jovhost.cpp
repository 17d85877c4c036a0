// jovhost: the demo host. It loads a job folder into the stand-in host's world, loads the module
// with dlopen and drives it through its exports, as the real host would.
#include "entry/jov_exports.h"
#include "testing.h"
#include "world/HostInstall.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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

// One step of a reproduced session: a node to select ("0/2") or a window action to trigger.
struct SessionStep {
    enum Kind { Select, Trigger } kind;
    QString value;
};

// The --select and --trigger steps in the order the command line gives them.
QList<SessionStep> sessionSteps(const QCommandLineParser& parser, const QCommandLineOption& select,
                                const QCommandLineOption& trigger) {
    const QStringList selects = parser.values(select);
    const QStringList triggers = parser.values(trigger);
    QList<SessionStep> steps;
    int s = 0;
    int t = 0;
    for (const QString& name : parser.optionNames()) {
        if (select.names().contains(name)) steps.append({SessionStep::Select, selects.value(s++)});
        if (trigger.names().contains(name)) steps.append({SessionStep::Trigger, triggers.value(t++)});
    }
    return steps;
}

// The result window that the module built: its class name is all a host can know of it.
QWidget* resultWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("Resview") && w->isVisible()) return w;
    return nullptr;
}

// The window's current result page as the user sees it: the dashboard's current tab and the
// result tree shown on it (none on a page without results, such as the Summary).
struct CurrentPage {
    QString text;
    QObject* viewer = nullptr;
    QTreeView* tree = nullptr;
};

CurrentPage currentPage(QWidget* window) {
    CurrentPage page;
    page.text = QStringLiteral("(no window)");
    auto* dashboard = window ? window->findChild<QWidget*>(QStringLiteral("resultViewerWidget")) : nullptr;
    if (!dashboard) return page;
    QWidget* shown = dashboard;
    auto* tabs = dashboard->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    if (tabs && tabs->isVisible() && tabs->currentWidget()) {
        page.text = tabs->tabText(tabs->currentIndex());
        shown = tabs->currentWidget();
    } else {
        page.text = QStringLiteral("(single page)");
    }
    for (auto* w : shown->findChildren<QWidget*>())
        if (w->inherits("ResultViewer") && w->isVisible()) {
            page.viewer = w;
            page.tree = w->findChild<QTreeView*>(QStringLiteral("resultTreeView"));
            break;
        }
    return page;
}

// Clicks the node at the rows, from the top, of the current page's tree ("0/2": the third child
// of the first top node), as a user would: its parents open, the click selects it.
bool selectRows(QWidget* window, const QString& rows, QString* error) {
    const CurrentPage page = currentPage(window);
    if (!page.tree || !page.tree->model()) {
        *error = QStringLiteral("page %1 has no result tree").arg(page.text);
        return false;
    }
    QAbstractItemModel* model = page.tree->model();
    QModelIndex index;
    for (const QString& part : rows.split(QLatin1Char('/'))) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (!ok || row < 0 || row >= model->rowCount(index)) {
            *error = QStringLiteral("no row %1 in %2 (%3 rows there)").arg(part, rows).arg(model->rowCount(index));
            return false;
        }
        index = model->index(row, 0, index);
    }
    page.tree->scrollTo(index);
    QApplication::processEvents();
    QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, Qt::NoModifier, page.tree->visualRect(index).center());
    if (page.tree->currentIndex() != index) {
        *error = QStringLiteral("the click did not reach row %1").arg(rows);
        return false;
    }
    return true;
}

// Triggers one of the window's own actions as its menu item or tool button would.
bool triggerAction(QWidget* window, const QString& name, QString* error) {
    auto* action = window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (!action) {
        *error = QStringLiteral("the window has no action %1").arg(name);
        return false;
    }
    if (!action->isEnabled() || !action->isVisible()) {
        *error = QStringLiteral("action %1 is %2: a user cannot trigger it")
                     .arg(name, action->isEnabled() ? QStringLiteral("hidden") : QStringLiteral("disabled"));
        return false;
    }
    action->trigger();
    return true;
}

// A window that a step closed is hidden at once and deleted later.
bool stillShown(const QPointer<QWidget>& window) { return window && window->isVisible(); }

// Runs the steps in order; the first that cannot run ends the session with its reason. A dialog
// that a step opens is closed (and named), so that a session never waits for a user.
bool runSession(const QPointer<QWidget>& window, const QList<SessionStep>& steps) {
    QTimer dialogs;
    QObject::connect(&dialogs, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        // A progress dialog waits for nobody; closing it would cancel its work.
        if (!modal || qobject_cast<QProgressDialog*>(modal)) return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        std::printf("jovhost: closing dialog \"%s\"%s%s\n", qPrintable(modal->windowTitle()), box ? ": " : "",
                    box ? qPrintable(box->text()) : "");
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    dialogs.start(50);
    for (const SessionStep& step : steps) {
        QString error = QStringLiteral("the window has closed");
        const bool done =
            stillShown(window) && (step.kind == SessionStep::Select ? selectRows(window, step.value, &error)
                                                                    : triggerAction(window, step.value, &error));
        QApplication::processEvents();
        if (!done) {
            std::fprintf(stderr, "jovhost: --%s %s: %s\n", step.kind == SessionStep::Select ? "select" : "trigger",
                         qPrintable(step.value), qPrintable(error));
            return false;
        }
    }
    return true;
}

// "page <tab>: <shown> of <total> results shown, <reported> reported, <viewed> viewed; current:
// <path> result <n> of <m>", read from the page's own figures.
QString stateLine(QWidget* window) {
    const CurrentPage page = currentPage(window);
    const auto figure = [&page](const char* name) { return page.viewer ? page.viewer->property(name).toInt() : 0; };
    QString line = QStringLiteral("page %1: %2 of %3 results shown, %4 reported, %5 viewed; current: ")
                       .arg(page.text)
                       .arg(figure("shownResults"))
                       .arg(figure("totalResults"))
                       .arg(figure("reportedResults"))
                       .arg(figure("viewedResults"));
    const QString path = page.viewer ? page.viewer->property("currentPath").toString() : QString();
    if (path.isEmpty()) return line + QStringLiteral("none");
    return line + QStringLiteral("%1 result %2 of %3")
                      .arg(path)
                      .arg(figure("currentResult"))
                      .arg(figure("currentNodeResults"));
}

// "NAME[:NTH[:STATUS]]": the stand-in host's call NAME fails with STATUS (4711) on its NTH call
// (1; 0: every call), as the tests inject failures. False for a value that does not parse.
bool injectFailure(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(':'));
    bool nthOk = true;
    bool statusOk = true;
    const int nth = parts.size() > 1 ? parts[1].toInt(&nthOk) : 1;
    const int status = parts.size() > 2 ? parts[2].toInt(&statusOk) : 4711;
    if (parts[0].isEmpty() || parts.size() > 3 || !nthOk || !statusOk || nth < 0 || status == 0) return false;
    host::testing::failCall(parts[0].toStdString(), nth, status);
    return true;
}

// Like the host, the demo host saves a job whose step report changed once the window has closed:
// the report entities and the measurements' tags go into the job folder, where the next session
// reads them back.
void saveChangedReports(int jobid) {
    const host::World& world = host::world();
    bool changed = false;
    for (const auto& entry : world.reportEntities) {
        const host::Step* step = entry.second.record ? world.step(entry.second.record->stpid) : nullptr;
        changed = changed || (step && step->jobId == jobid && world.windows.changedEntities.count(entry.first) > 0);
    }
    if (!changed) return;
    const int status = host::saveReportEntities(jobid);
    std::printf("jovhost: the step report was saved into the job folder (status %d)\n", status);
}

// An open that failed after the window took its slot leaves it registered: close it.
void closeAfterFailedOpen(const ModuleExports& jov, int stpid) {
    int n = -1;
    if (jov.stpid2JovNum(stpid, &n) != 0 || n < 0) return;
    const int close = jov.close(n, 0, nullptr);
    std::printf("jovhost: the failed open left instance %d open: jov__proxy_close_jov returned %d\n", n, close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    parser.setApplicationDescription(
        "Demo host: opens a job's step in the assessment module.\n"
        "After --select and --trigger steps it prints one state line of the current page:\n"
        "  page <tab text>: <shown> of <total> results shown, <reported> reported, <viewed> viewed; "
        "current: <path text> result <n> of <m>\n"
        "(current: none when nothing is selected). A step that cannot run ends the session: exit status 1.");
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
    QCommandLineOption selectOption("select",
                                    "After the load, click the node of the current page at ROWS, row numbers from "
                                    "the top (\"0/2\": the third child of the first top node).",
                                    "ROWS");
    QCommandLineOption triggerOption("trigger",
                                     "After the load, trigger the window's action of this object name (such as "
                                     "actionNext); repeatable. --select and --trigger run in the order given, "
                                     "before the screenshot, and a state line of the current page follows them.",
                                     "ACTION");
    QCommandLineOption failOption("fail",
                                  "Make the stand-in host's call NAME fail with STATUS (default 4711) on its NTH "
                                  "call from the module's start (default 1; 0: every call); repeatable.",
                                  "NAME[:NTH[:STATUS]]");
    parser.addOptions({jobOption, libraryOption, stepOption, pageOption, installOption, moduleOption, userOption,
                       logOption, offscreenOption, screenshotOption, selectOption, triggerOption, failOption});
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

    for (const QString& failure : parser.values(failOption))
        if (!injectFailure(failure)) {
            std::fprintf(stderr, "jovhost: --fail %s: expected NAME[:NTH[:STATUS]]\n", qPrintable(failure));
            return 2;
        }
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
    if (open != 0 || jovNum < 0) {
        closeAfterFailedOpen(jov, step->id);
        return 1;
    }
    QApplication::processEvents();
    // A step may close the window: it is held by a guard from here on.
    const QPointer<QWidget> window = resultWindow();
    int result = 0;
    const QList<SessionStep> steps = sessionSteps(parser, selectOption, triggerOption);
    if (!steps.isEmpty()) {
        if (!runSession(window, steps)) result = 1;
        std::printf("%s\n", qPrintable(stateLine(stillShown(window) ? window : nullptr)));
        std::fflush(stdout);
    }
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        const bool saved = window && window->grab().save(screenshot, "PNG");
        std::printf("jovhost: screenshot %s %s\n", qPrintable(screenshot), saved ? "written" : "FAILED");
        const int close = jov.close(jovNum, 0, nullptr);
        std::printf("jovhost: jov__proxy_close_jov returned %d\n", close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        saveChangedReports(job->id);
        if (!saved || close != 0) result = 1;
    } else {
        // Runs until the user closes the window: its close road frees the registry slot.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            int n = -1;
            if (jov.stpid2JovNum(step->id, &n) != 0 || n == -1) QApplication::quit();
        });
        poll.start(200);
        QApplication::exec();
        saveChangedReports(job->id);
    }

    world.logEcho = nullptr;
    if (logFile) std::fclose(logFile);
    return result;
}
