// jovhost: the demo host. It loads a job folder into the stand-in host's world, loads the module
// with dlopen and drives it through its exports, as the real host would.
#include "RepTree.h"
#include "entry/jov_exports.h"
#include "testing.h"
#include "world/HostInstall.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <dlfcn.h>
#include <algorithm>

#include <cstdio>
#include <memory>

namespace {

struct ModuleExports {
    decltype(&jov__proxy_init) init = nullptr;
    decltype(&jov__proxy_step_name2jov_num) stepName2JovNum = nullptr;
    decltype(&jov__proxy_open_jov) open = nullptr;
    decltype(&jov__proxy_open_jov_chked) openChecklistEditor = nullptr;
    decltype(&jov__proxy_close_jov) close = nullptr;
    decltype(&jov__proxy_stpid2jov_num) stpid2JovNum = nullptr;
    decltype(&jov__proxy_jov_reload_checklists) reloadChecklists = nullptr;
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

// One step of a reproduced session: a node to select ("0/2"), a window action to trigger or a
// control's item to choose ("viewComboBox=Net view").
struct SessionStep {
    enum Kind { Select, Trigger, Choose } kind;
    QString value;
};

const char* stepOptionName(SessionStep::Kind kind) {
    return kind == SessionStep::Select ? "select" : kind == SessionStep::Trigger ? "trigger" : "choose";
}

// The --select, --trigger and --choose steps in the order the command line gives them.
QList<SessionStep> sessionSteps(const QCommandLineParser& parser, const QCommandLineOption& select,
                                const QCommandLineOption& trigger, const QCommandLineOption& choose) {
    const QStringList selects = parser.values(select);
    const QStringList triggers = parser.values(trigger);
    const QStringList chooses = parser.values(choose);
    QList<SessionStep> steps;
    int s = 0;
    int t = 0;
    int c = 0;
    for (const QString& name : parser.optionNames()) {
        if (select.names().contains(name)) steps.append({SessionStep::Select, selects.value(s++)});
        if (trigger.names().contains(name)) steps.append({SessionStep::Trigger, triggers.value(t++)});
        if (choose.names().contains(name)) steps.append({SessionStep::Choose, chooses.value(c++)});
    }
    return steps;
}

// The result window that the module built: its class name is all a host can know of it.
QWidget* resultWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("Resview") && w->isVisible()) return w;
    return nullptr;
}

// The checklist editor that the module opened.
QWidget* checklistEditor() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ChecklistEditor") && w->isVisible()) return w;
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
    // The page may go on to the node's only result, below the node.
    QModelIndex current = page.tree->currentIndex();
    while (current.isValid() && current != index) current = current.parent();
    if (!current.isValid()) {
        *error = QStringLiteral("the click did not reach row %1").arg(rows);
        return false;
    }
    return true;
}

// Triggers one of the window's own actions as its menu item or tool button would.
QAction* findAction(QWidget* window, const QString& name) {
    auto* action = window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    // Entries the window builds into its menus (the Run menu's checklists, suppliers and stages)
    // belong to those menus.
    if (!action)
        for (auto* menu : window->findChildren<QMenu*>())
            if ((action = menu->findChild<QAction*>(name, Qt::FindDirectChildrenOnly))) break;
    return action;
}

// An action of the result window or, when it has none of that name, of the open checklist editor.
bool triggerAction(QWidget* window, const QString& name, QString* error) {
    QAction* action = findAction(window, name);
    if (!action)
        if (QWidget* editor = checklistEditor()) action = findAction(editor, name);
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

// Whether the widget's object name and its ancestors' end with the path's names ("a/b": a widget
// b below a widget a).
bool matchesPath(QWidget* widget, const QStringList& path) {
    if (widget->objectName() != path.last()) return false;
    QObject* up = widget->parent();
    for (int i = path.size() - 2; i >= 0; --i) {
        while (up && up->objectName() != path.at(i)) up = up->parent();
        if (!up) return false;
        up = up->parent();
    }
    return true;
}

// The control a --choose step names: on the current page first, then anywhere in the window,
// then in the window's menus (whose rows live outside it until the menu opens).
QWidget* findControl(QWidget* window, const QStringList& path) {
    const CurrentPage page = currentPage(window);
    QList<QWidget*> places;
    if (auto* viewer = qobject_cast<QWidget*>(page.viewer)) places.append(viewer->parentWidget()->parentWidget());
    places.append(window);
    for (QWidget* place : places)
        for (QWidget* w : place->findChildren<QWidget*>(path.last()))
            if (matchesPath(w, path)) return w;
    for (QWidget* w : QApplication::allWidgets())
        if (matchesPath(w, path)) return w;
    return nullptr;
}

// Chooses a control's item as a user would: a combo box's or tab widget's item by its text (an
// item of a list of check boxes is ticked or cleared), or a check box on or off
// ("viewComboBox=Net view", "viewedFilterItem/enableFilterCheckBox=on").
bool chooseItem(QWidget* window, const QString& value, QString* error) {
    const int equals = value.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        *error = QStringLiteral("expected NAME=ITEM");
        return false;
    }
    const QString name = value.left(equals);
    const QString item = value.mid(equals + 1);
    QWidget* control = findControl(window, name.split(QLatin1Char('/')));
    if (!control) {
        *error = QStringLiteral("the window has no control %1").arg(name);
        return false;
    }
    if (!control->isEnabled()) {
        *error = QStringLiteral("control %1 is disabled: a user cannot choose in it").arg(name);
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = combo->findText(item, Qt::MatchExactly);
        if (index < 0) {
            *error = QStringLiteral("%1 has no item \"%2\"").arg(name, item);
            return false;
        }
        const QModelIndex entry = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
        if (!(combo->model()->flags(entry) & Qt::ItemIsUserCheckable)) {
            combo->setCurrentIndex(index);
            return true;
        }
        // A list of check boxes: the item is ticked or cleared in the open list, which then closes.
        if (!(combo->model()->flags(entry) & Qt::ItemIsEnabled)) {
            *error = QStringLiteral("item \"%1\" of %2 is disabled").arg(item, name);
            return false;
        }
        const bool checked = entry.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        combo->showPopup();
        combo->model()->setData(entry, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        combo->hidePopup();
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == item) {
                tabs->setCurrentIndex(i);
                return true;
            }
        *error = QStringLiteral("%1 has no tab \"%2\"").arg(name, item);
        return false;
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (item != QLatin1String("on") && item != QLatin1String("off")) {
            *error = QStringLiteral("check box %1 takes on or off").arg(name);
            return false;
        }
        box->setChecked(item == QLatin1String("on"));
        return true;
    }
    *error = QStringLiteral("%1 is no combo box, tab widget or check box").arg(name);
    return false;
}

// A window that a step closed is hidden at once and deleted later.
bool stillShown(const QPointer<QWidget>& window) { return window && window->isVisible(); }

// While it lives, a dialog that opens is closed (and named), so that a session without a user
// never waits for one: at the open (the report check's box, say) as in its steps.
class DialogCloser {
public:
    DialogCloser() {
        QObject::connect(&mTimer, &QTimer::timeout, [] {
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
        mTimer.start(50);
    }

private:
    QTimer mTimer;
};

// Runs the steps in order; the first that cannot run ends the session with its reason.
bool runSession(const QPointer<QWidget>& window, const QList<SessionStep>& steps) {
    for (const SessionStep& step : steps) {
        QString error = QStringLiteral("the window has closed");
        bool done = stillShown(window);
        if (done && step.kind == SessionStep::Select) done = selectRows(window, step.value, &error);
        if (done && step.kind == SessionStep::Trigger) done = triggerAction(window, step.value, &error);
        if (done && step.kind == SessionStep::Choose) done = chooseItem(window, step.value, &error);
        QApplication::processEvents();
        if (!done) {
            std::fprintf(stderr, "jovhost: --%s %s: %s\n", stepOptionName(step.kind), qPrintable(step.value),
                         qPrintable(error));
            return false;
        }
    }
    return true;
}

// "page <tab>: <shown> of <total> results shown, <reported> reported, <viewed> viewed; current:
// <path> result <n> of <m>", read from the page's own figures.
QString stateLine(QWidget* window) {
    const CurrentPage page = currentPage(window);
    // The Summary tells each area's share instead.
    auto* tabs = window ? window->findChild<QTabWidget*>(QStringLiteral("tabWidget")) : nullptr;
    QWidget* summary = tabs && tabs->isVisible() && tabs->currentIndex() == 0 && tabs->currentWidget()
                           ? tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("selectAAWidget"))
                           : nullptr;
    if (summary) return QStringLiteral("page %1: %2").arg(page.text, summary->property("summaryText").toString());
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
struct InjectedFailure {
    std::string call;
    int nth = 1;
    int status = 4711;
};

bool parseFailure(const QString& value, InjectedFailure* out) {
    const QStringList parts = value.split(QLatin1Char(':'));
    bool nthOk = true;
    bool statusOk = true;
    const int nth = parts.size() > 1 ? parts[1].toInt(&nthOk) : 1;
    const int status = parts.size() > 2 ? parts[2].toInt(&statusOk) : 4711;
    if (parts[0].isEmpty() || parts.size() > 3 || !nthOk || !statusOk || nth < 0 || status == 0) return false;
    if (out) *out = {parts[0].toStdString(), nth, status};
    return true;
}

// Like the host, the demo host saves what changed of a job once the window has closed: the report
// entities (with their steps' tags) when a step report changed, else the measurements' tags alone
// when they changed (viewed, to be fixed, ignored); the next session reads them back.
void saveChangedReports(int jobid) {
    const host::World& world = host::world();
    bool changed = false;
    for (const auto& entry : world.reportEntities) {
        const host::Step* step = entry.second.record ? world.step(entry.second.record->stpid) : nullptr;
        changed = changed || (step && step->jobId == jobid && world.windows.changedEntities.count(entry.first) > 0);
    }
    if (changed) {
        const int status = host::saveReportEntities(jobid);
        std::printf("jovhost: the step report was saved into the job folder (status %d)\n", status);
    }
    const host::Job* job = world.job(jobid);
    const bool tagsChanged =
        job && std::any_of(job->steps.begin(), job->steps.end(), [](const auto& s) { return s->tagsChanged; });
    if (!tagsChanged) return;
    const int status = host::saveChangedMeasurementTags(jobid);
    std::printf("jovhost: the measurements' tags were saved into the job folder (status %d)\n", status);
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
        if (qstrcmp(argv[i], "--offscreen") == 0 || qstrcmp(argv[i], "--screenshot") == 0 ||
            qstrncmp(argv[i], "--screenshot=", 13) == 0)
            offscreen = true;
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// ---- The command line ----

// The exit statuses, one rule for every road (stated in --help).
enum ExitStatus {
    kExitDone = 0,
    kExitFailed = 1,  // a session step, the screenshot or a report failed
    kExitUsage = 2,  // a wrong command line
    kExitHost = 3,  // the host or the module failed: a job or the module that does not load, a failing export
};

const char kExitRule[] =
    "Exit status: 0 done; 1 a session step, the screenshot or a report failed; 2 a wrong command line "
    "(an unknown option or page, a missing value, an option given as a value); 3 the host or the module "
    "failed (a job or the module that does not load, an export that fails).";

QtMessageHandler gToolkitHandler = nullptr;

// The offscreen platform warns whenever a window's size hints change: a toolkit limit that says
// nothing about the module, kept out of the demo host's output.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (gToolkitHandler) gToolkitHandler(type, context, message);
}

// A command line that the parser took but that means something else: a value-taking option
// followed by what looks like another option ("--editor --screenshot x.png" would name the
// checklist "--screenshot"). "--editor=-x" still gives such a value on purpose.
QString optionTakenAsValue(const QStringList& arguments, const QList<QCommandLineOption>& options) {
    QStringList valueNames;
    for (const QCommandLineOption& option : options)
        if (!option.valueName().isEmpty()) valueNames += option.names();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) break;
        if (!arg.startsWith(QLatin1String("--")) || arg.contains(QLatin1Char('='))) continue;
        const QString& next = arguments.at(i + 1);
        if (valueNames.contains(arg.mid(2)) && next.size() > 1 && next.startsWith(QLatin1Char('-')))
            return QStringLiteral("%1 takes a value, not the option %2 (write %1=%2 for such a value)").arg(arg, next);
        if (valueNames.contains(arg.mid(2))) ++i;
    }
    return QString();
}

// Refuses a wrong command line with its reason and the usage.
int refuseCommandLine(const QCommandLineParser& parser, const QString& reason) {
    const QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "jovhost: %s\n%s\n(jovhost --help lists the options.)\n", qPrintable(reason),
                 qPrintable(usage));
    return kExitUsage;
}

// ---- The work folder ----

// Copies the folder's tree to target, which must not exist yet.
bool copyTree(const QString& source, const QString& target) {
    if (!QDir().mkpath(target)) return false;
    const QDir from(source);
    for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir() ? !copyTree(entry.filePath(), to) : !QFile::copy(entry.filePath(), to)) return false;
    }
    return true;
}

// The demo host's own copies of the sample job and library, <work>/jobs/demo_board and
// <work>/jobs/library, so that sessions (reports, tags, checklists) never write into the sample
// files. Made on first use, afresh on request; a copy is put in place whole or not at all.
bool prepareSampleCopies(const QString& samples, const QString& work, bool afresh, QString* error) {
    QDir jobs(QDir(work).filePath(QStringLiteral("jobs")));
    if (afresh && jobs.exists() && !jobs.removeRecursively()) {
        *error = QStringLiteral("cannot remove %1").arg(jobs.path());
        return false;
    }
    const bool made = !jobs.exists();
    if (made) {
        const QString partial = jobs.path() + QStringLiteral(".partial");
        QDir(partial).removeRecursively();
        if (!copyTree(samples + QStringLiteral("/jobs"), partial) || !QDir().rename(partial, jobs.path())) {
            QDir(partial).removeRecursively();
            // A session started beside this one may have made it meanwhile.
            if (!jobs.exists()) {
                *error = QStringLiteral("cannot copy %1/jobs into %2").arg(samples, jobs.path());
                return false;
            }
        }
    }
    std::printf("jovhost: %s the sample job and library in %s (--reset-work copies them afresh)\n",
                made ? "copied" : "working on the copies of", qPrintable(jobs.path()));
    return true;
}

// The dashboard's shown pages, by their tab texts.
QStringList pageNames(QWidget* window) {
    QStringList names;
    auto* tabs = window ? window->findChild<QTabWidget*>(QStringLiteral("tabWidget")) : nullptr;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) names.append(tabs->tabText(i));
    return names;
}

// ---- Reports from the command line ----

struct ReportTarget {
    int format;  // the header dialogue's: 0 XML, 1 HTML, 2 Excel
    QString name;
    QString path;  // a file, or the HTML folder
    QString written;  // what must exist afterwards
};

bool knownReportFormat(const QString& format) {
    return format == "xml" || format == "html" || format == "xlsx" || format == "all";
}

// The targets of --format in DIR: "<job>_<step>.xml", "html/report.html", "<job>_<step>.xlsx".
bool reportTargets(const QString& format, const QString& dir, const QString& base, QList<ReportTarget>* out) {
    const QDir folder(dir);
    const ReportTarget all[] = {
        {0, "xml", folder.filePath(base + ".xml"), folder.filePath(base + ".xml")},
        {1, "html", folder.filePath("html"), folder.filePath("html/report.html")},
        {2, "xlsx", folder.filePath(base + ".xlsx"), folder.filePath(base + ".xlsx")},
    };
    for (const ReportTarget& t : all)
        if (format == "all" || format == t.name) out->append(t);
    return !out->isEmpty();
}

// The report parameters the host hands the module: the format and every column.
bool writeReportParameters(const QString& path, int format) {
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup("ReportHeader");
    ini.setValue("format", format);
    ini.setValue("openInWebBrowser", false);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Generates each report through the window's Generate Report action: the module sends the line
// command "jov_generate_report", which this host answers with the module's export.
int generateReports(void* module, int jovNum, QWidget* window, const QList<ReportTarget>& targets) {
    using GenerateFn = int (*)(int, const char*, const char*);
    GenerateFn generate = nullptr;
    if (!resolve(module, "jov__proxy_generate_jov_report", &generate)) return 1;
    auto* action = window ? window->findChild<QAction*>(QStringLiteral("actionGenerate_Report")) : nullptr;
    if (!action) {
        std::fprintf(stderr, "jovhost: the window has no Generate Report action\n");
        return 1;
    }
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    // Each target has its own answer; the session's interactive one is put back afterwards.
    const auto sessionAnswer = host::world().generateReportCommand;
    int failures = 0;
    for (const ReportTarget& t : targets) {
        if (t.format != 1 && QFileInfo::exists(t.path)) {
            std::fprintf(stderr, "jovhost: %s exists; remove it first\n", qPrintable(t.path));
            ++failures;
            continue;
        }
        const QString params = work.filePath(t.name + ".ini");
        if (!writeReportParameters(params, t.format)) return 1;
        int status = -1;
        int asked = 0;
        host::world().generateReportCommand = [&](const QString&, const QString&) {
            ++asked;
            status = generate(jovNum, params.toLocal8Bit().constData(), t.path.toLocal8Bit().constData());
            return status;
        };
        action->trigger();
        host::world().generateReportCommand = sessionAnswer;
        const bool written = asked == 1 && status == 0 && QFileInfo(t.written).isFile();
        std::printf("jovhost: %s report %s %s (status %d)\n", qPrintable(t.name), qPrintable(t.written),
                    written ? "written" : "FAILED", status);
        if (!written) ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    chooseOffscreenWhenHeadless(argc, argv);
    gToolkitHandler = qInstallMessageHandler(dropPlatformNoise);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setApplicationName("jovhost");
    QApplication::setApplicationVersion(QStringLiteral(JOV_VERSION));

    const QString samples = QStringLiteral(JOV_SAMPLES_DIR);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Demo host: opens a job's step in the assessment module.\n"
        "After --select, --trigger and --choose steps it prints one state line of the current page:\n"
        "  page <tab text>: <shown> of <total> results shown, <reported> reported, <viewed> viewed; "
        "current: <path text> result <n> of <m>\n"
        "(current: none when nothing is selected), or on the Summary each area's share:\n"
        "  page Summary: <area> (<share>%), ...\n"
        "A step that cannot run ends the session.\n" +
        QString::fromLatin1(kExitRule));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // The sample job and library are opened as copies in a work folder of the demo host's own.
    const QString work = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCommandLineOption jobOption(
        "job", "Job folder to load, in place (default: the copy of the sample job in " + work + "/jobs/demo_board).",
        "DIR");
    QCommandLineOption libraryOption(
        "library",
        "Checklist library job folder (default: the copy of the sample library in " + work + "/jobs/library).", "DIR");
    QCommandLineOption resetWorkOption("reset-work", "Copy the sample job and library afresh into " + work +
                                                         "/jobs, dropping what sessions changed there.");
    QCommandLineOption stepOption("step", "Step to open.", "NAME", "pcb");
    QCommandLineOption pageOption("page",
                                  "Assessment page to show first (its tab text; empty, the default: the window's "
                                  "choice, the Summary).",
                                  "NAME");
    QCommandLineOption installOption("install", "Host install folder.", "DIR", QStringLiteral(JOV_INSTALL_DIR));
    QCommandLineOption moduleOption("module", "Path of the module.", "FILE",
                                    QCoreApplication::applicationDirPath() + "/libjov.so");
    QCommandLineOption userOption("user", "Per-user configuration folder (window settings).", "DIR",
                                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QCommandLineOption logOption("log", "Write the host log to this file (default: stderr).", "FILE");
    QCommandLineOption offscreenOption("offscreen", "Draw windows offscreen even where a display exists.");
    QCommandLineOption screenshotOption("screenshot",
                                        "Open the window offscreen, write a picture of it to FILE, close it and exit "
                                        "(the default where no display exists: " +
                                            work + "/jovhost_window.png).",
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
    QCommandLineOption chooseOption(
        "choose",
        "After the load, choose ITEM in the control NAME as a user would: a combo box's "
        "or tab widget's item by its text (in a list of check boxes such as the checklist filter: ticks or "
        "clears it), a check box on or off (such as "
        "viewComboBox=\"Net view\", tabWidget=Etch, "
        "viewedFilterItem/enableFilterCheckBox=on); the current page is searched first, "
        "then the window and its menus. Repeatable, in order with --select and --trigger.",
        "NAME=ITEM");
    QCommandLineOption failOption("fail",
                                  "Make the stand-in host's call NAME fail with STATUS (default 4711) on its NTH "
                                  "call from the module's start (default 1; 0: every call); repeatable.",
                                  "NAME[:NTH[:STATUS]]");
    QCommandLineOption editorOption("editor",
                                    "Open the step straight into the checklist editor on the checklist NAME of the "
                                    "library (the screenshot then pictures the editor).",
                                    "NAME");
    QCommandLineOption reportOption("report",
                                    "Open the step offscreen, generate its reports into DIR through the Generate "
                                    "Report action, close and exit (status 1 when any report fails).",
                                    "DIR");
    QCommandLineOption formatOption("format", "The formats of --report: xml, html, xlsx or all (default).", "FORMAT",
                                    "all");
    QCommandLineOption productOption("product",
                                     "The host product the module runs in: analysis (the full analysis product, "
                                     "the default), viewer (the plain result viewer) or pads (the result viewer's "
                                     "reduced pads mode).",
                                     "PRODUCT", "analysis");
    QCommandLineOption batchReportOption("batch-report",
                                         "Write the step's report without a window to FILE and its counts to "
                                         "FILE.sum, and exit (status 1 on failure).",
                                         "FILE");
    const QList<QCommandLineOption> options = {
        jobOption,  libraryOption, resetWorkOption, stepOption,       pageOption,    installOption,    moduleOption,
        userOption, logOption,     offscreenOption, screenshotOption, selectOption,  triggerOption,    chooseOption,
        failOption, editorOption,  reportOption,    formatOption,     productOption, batchReportOption};
    parser.addOptions(options);
    if (!parser.parse(QCoreApplication::arguments())) return refuseCommandLine(parser, parser.errorText());
    if (parser.isSet(helpOption)) parser.showHelp(kExitDone);
    if (parser.isSet(versionOption)) parser.showVersion();
    const QString takenAsValue = optionTakenAsValue(QCoreApplication::arguments(), options);
    if (!takenAsValue.isEmpty()) return refuseCommandLine(parser, takenAsValue);
    if (!parser.positionalArguments().isEmpty())
        return refuseCommandLine(parser, "unexpected argument " + parser.positionalArguments().constFirst());
    if (!knownReportFormat(parser.value(formatOption)))
        return refuseCommandLine(parser,
                                 "--format " + parser.value(formatOption) + ": expected xml, html, xlsx or all");
    const QString product = parser.value(productOption);
    if (product != QLatin1String("analysis") && product != QLatin1String("viewer") && product != QLatin1String("pads"))
        return refuseCommandLine(parser, "--product " + product + ": expected analysis, viewer or pads");
    for (const QString& failure : parser.values(failOption))
        if (!parseFailure(failure, nullptr))
            return refuseCommandLine(parser, "--fail " + failure + ": expected NAME[:NTH[:STATUS]]");

    host::World& world = host::world();
    world.bridge.fullFunctionality = product == QLatin1String("analysis");
    world.bridge.dfm4Pads = product == QLatin1String("pads");
    FILE* logFile = nullptr;
    if (parser.isSet(logOption)) {
        logFile = std::fopen(qPrintable(parser.value(logOption)), "w");
        if (!logFile) {
            std::fprintf(stderr, "jovhost: cannot write %s\n", qPrintable(parser.value(logOption)));
            return kExitUsage;
        }
    }
    world.logEcho = logFile ? logFile : stderr;
    QString installError;
    if (!host::useInstallFolder(parser.value(installOption), &installError))
        std::fprintf(stderr, "jovhost: install tree: %s\n", qPrintable(installError));

    const QString userFolder = parser.value(userOption);
    if (!userFolder.isEmpty() && QDir().mkpath(userFolder)) world.productFolders[16] = userFolder;

    const bool ownJob = parser.isSet(jobOption);
    const bool ownLibrary = parser.isSet(libraryOption);
    if (!ownJob || !ownLibrary || parser.isSet(resetWorkOption)) {
        QString error;
        if (!prepareSampleCopies(samples, work, parser.isSet(resetWorkOption), &error)) {
            std::fprintf(stderr, "jovhost: the work folder: %s\n", qPrintable(error));
            return kExitHost;
        }
    }
    const QString jobFolder = ownJob ? parser.value(jobOption) : work + "/jobs/demo_board";
    const QString libraryFolder = ownLibrary ? parser.value(libraryOption) : work + "/jobs/library";
    if (!loadJobOrReport(libraryFolder) || !loadJobOrReport(jobFolder)) return kExitHost;
    const host::Job* job = world.jobs.back().get();

    void* module = dlopen(qPrintable(parser.value(moduleOption)), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "jovhost: cannot load the module: %s\n", dlerror());
        return kExitHost;
    }
    ModuleExports jov;
    if (!resolve(module, "jov__proxy_init", &jov.init) ||
        !resolve(module, "jov__proxy_step_name2jov_num", &jov.stepName2JovNum) ||
        !resolve(module, "jov__proxy_open_jov", &jov.open) || !resolve(module, "jov__proxy_close_jov", &jov.close) ||
        !resolve(module, "jov__proxy_open_jov_chked", &jov.openChecklistEditor) ||
        !resolve(module, "jov__proxy_stpid2jov_num", &jov.stpid2JovNum) ||
        !resolve(module, "jov__proxy_jov_reload_checklists", &jov.reloadChecklists))
        return kExitHost;
    // The host reloads checklists that the module asks for into the step's open window.
    world.reloadChecklists = [&jov](int stpid, const char* checklists) {
        int n = -1;
        if (jov.stpid2JovNum(stpid, &n) != 0 || n < 0) return 0;
        return jov.reloadChecklists(n, checklists);
    };

    // The host answers the window's Generate Report with the module's export: no parameters
    // file and no target, so that what the user chose in the report header dialogue is written.
    using GenerateFn = int (*)(int, const char*, const char*);
    GenerateFn generate = nullptr;
    if (!resolve(module, "jov__proxy_generate_jov_report", &generate)) return kExitHost;
    world.generateReportCommand = [&jov, generate](const QString& jobName, const QString& stepName) {
        int n = -1;
        if (const host::Job* named = host::world().jobByName(jobName))
            for (const auto& s : named->steps)
                if (s->name == stepName && jov.stpid2JovNum(s->id, &n) != 0) n = -1;
        return generate(n, "", "");
    };

    for (const QString& value : parser.values(failOption)) {
        InjectedFailure failure;
        parseFailure(value, &failure);
        host::testing::failCall(failure.call, failure.nth, failure.status);
    }
    const host::testing::HostCallbackSet callbacks = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    const int status =
        jov.init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix, &table);
    std::printf("jovhost: jov__proxy_init returned %d (%zu host calls)\n", status, world.journal.size());
    // A session journals nothing further: its memory would grow with every filter pass.
    host::testing::setJournalOn(false);

    const QByteArray stepName = parser.value(stepOption).toLocal8Bit();
    host::Step* step = nullptr;
    QStringList stepNames;
    for (const auto& s : job->steps) {
        stepNames.append(s->name);
        if (s->name == parser.value(stepOption)) step = s.get();
    }
    if (!step)
        return refuseCommandLine(parser, QStringLiteral("--step %1: job %2 has no such step; its steps are %3")
                                             .arg(parser.value(stepOption), job->name, stepNames.join(", ")));
    if (status != 0) {
        // A careless host opens the window all the same: the module must refuse it.
        int jovNum = -2;
        const int open = jov.open(step->id, &jovNum, 0, 0, 0, "");
        std::printf("jovhost: after the failed init jov__proxy_open_jov returned %d, instance %d\n", open, jovNum);
        if (open == 0) closeAfterFailedOpen(jov, step->id);
        return kExitHost;
    }

    int jovNum = -2;
    const int lookup = jov.stepName2JovNum(job->id, stepName.constData(), &jovNum);
    std::printf("jovhost: job %s step %s: look-up status %d, instance %d\n", qPrintable(job->name),
                stepName.constData(), lookup, jovNum);
    if (lookup != 0) return kExitHost;

    if (parser.isSet(batchReportOption)) {
        using BatchFn = int (*)(int, int, const char*, const char*, const char*, uint, uint, uint);
        BatchFn batch = nullptr;
        if (!resolve(module, "jov__proxy_generate_noniteractive_report", &batch)) return kExitHost;
        const QString file = parser.value(batchReportOption);
        const int written = batch(step->id, 0, file.toLocal8Bit().constData(), job->name.toLocal8Bit().constData(),
                                  nullptr, 10, 50, 500);
        const bool ok = written == 0 && QFileInfo(file).isFile() && QFileInfo(file + ".sum").isFile();
        std::printf("jovhost: batch report %s %s (status %d)\n", qPrintable(file), ok ? "written" : "FAILED", written);
        return ok ? kExitDone : kExitFailed;
    }
    QList<ReportTarget> reportList;
    if (parser.isSet(reportOption)) {
        const QString dir = parser.value(reportOption);
        reportTargets(parser.value(formatOption), dir, job->name + "_" + step->name, &reportList);
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "jovhost: cannot make %s\n", qPrintable(dir));
            return kExitFailed;
        }
    }

    // Without a display there is nobody to close the window: picture it and close it ourselves.
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    QString screenshot = parser.value(screenshotOption);
    if (screenshot.isEmpty() && headless && reportList.isEmpty()) {
        QDir().mkpath(work);
        screenshot = work + "/jovhost_window.png";
    }

    const QList<SessionStep> steps = sessionSteps(parser, selectOption, triggerOption, chooseOption);
    // A session that ends by itself has nobody to answer its dialogs.
    std::unique_ptr<DialogCloser> closer;
    if (!screenshot.isEmpty() || !reportList.isEmpty() || !steps.isEmpty()) closer = std::make_unique<DialogCloser>();

    const QByteArray page = parser.value(pageOption).toLocal8Bit();
    const bool editor = parser.isSet(editorOption);
    const QByteArray checklist = parser.value(editorOption).toLocal8Bit();
    const int open = editor ? jov.openChecklistEditor(step->id, &jovNum, checklist.constData(), 0, 0)
                            : jov.open(step->id, &jovNum, 0, 0, 0, page.constData());
    std::printf("jovhost: %s returned %d, instance %d\n", editor ? "jov__proxy_open_jov_chked" : "jov__proxy_open_jov",
                open, jovNum);
    if (open != 0 || jovNum < 0) {
        closeAfterFailedOpen(jov, step->id);
        return kExitHost;
    }
    QApplication::processEvents();
    // A step may close the window: it is held by a guard from here on.
    const QPointer<QWidget> window = resultWindow();
    // The module opens an unknown page on its own choice; the command line names a page of the window.
    const QStringList pages = pageNames(window);
    if (!editor && !page.isEmpty() && !pages.contains(parser.value(pageOption), Qt::CaseInsensitive)) {
        jov.close(jovNum, 0, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return refuseCommandLine(parser, QStringLiteral("--page %1: no such page; the pages are %2")
                                             .arg(parser.value(pageOption), pages.join(QStringLiteral(", "))));
    }
    int result = kExitDone;
    // A step report made here, when the host's entity road gave the window none; freed at the end.
    std::unique_ptr<RepModel> ownReport;
    if (!reportList.isEmpty()) {
        using CreateFn = int (*)(int, const char*, RepModel**);
        using ReadFn = int (*)(int, const char*, int);
        CreateFn create = nullptr;
        ReadFn read = nullptr;
        RepModel* report = nullptr;
        if (!resolve(module, "jov__proxy_jvp_create", &create) || !resolve(module, "jov__proxy_jvp_read", &read) ||
            create(step->id, "jov_report", &report) != 0 || !report)
            return 1;
        if (!report->findRepItem(QStringLiteral("Report"))) {
            ownReport.reset(report);
            if (read(-1, "", step->id) != 0) return 1;
        }
        // Nobody answers boxes: the header dialogue's settings stand and questions answer No.
        host::testing::setWindowsOff(true);
        if (generateReports(module, jovNum, window, reportList) != 0) result = 1;
    }
    if (!steps.isEmpty()) {
        if (!runSession(window, steps)) result = 1;
        std::printf("%s\n", qPrintable(stateLine(stillShown(window) ? window : nullptr)));
        std::fflush(stdout);
    }
    if (!screenshot.isEmpty() || !reportList.isEmpty()) {
        QApplication::processEvents();
        bool saved = true;
        if (!screenshot.isEmpty()) {
            QWidget* pictured = editor ? checklistEditor() : window.data();
            saved = pictured && pictured->grab().save(screenshot, "PNG");
            std::printf("jovhost: screenshot %s %s\n", qPrintable(screenshot), saved ? "written" : "FAILED");
        }
        const int close = jov.close(jovNum, 0, nullptr);
        std::printf("jovhost: jov__proxy_close_jov returned %d\n", close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        saveChangedReports(job->id);
        if (!saved) result = kExitFailed;
        if (close != 0) result = kExitHost;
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
