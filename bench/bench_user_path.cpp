// The user's path through the real result window over a generated job of about 10^6 results
// (make_large_job.py N; 10^6 unless the first argument names another size): the window opens on
// the Etch page, then every action a user takes, in the order a user takes it, is timed from its
// input (a mouse click on the tree, an action's trigger as its tool button fires it, a combo box's
// choice, a check box, a click on a histogram bar) to its visible result (the events it posted
// processed, the tree laid out and painted), first uses included: each action's first use beside
// its repetition, which is its baseline. The heap in use and the resident memory follow each
// action; the severity cycles at the end (red only, then red and yellow) give the memory each
// cycle keeps. It prints one table with each action's ratio to its goal (under 1 meets it).
#include "bench_module.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "panes/jov_hist.h"
#include "testing.h"
#include "window/jov_translator.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"
#include "world/JobLoader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Goals, in milliseconds.
constexpr double kActionGoal = 100;
// For one step of Next or Previous.
constexpr double kStepGoal = 20;
// For changes of view, order, filter or severity.
constexpr double kRefilterGoal = 1000;
constexpr double kOpenGoal = 3000;

// Includes the blocks malloc maps on their own (hblkhd), so large arrays count as well as small
// objects.
double heapMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The second field of statm is the resident set in pages: 51,200 pages of 4096 bytes give 200 MB.
// Returns 0 when the file can't be read or has too few fields.
double rssMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Every event the input posted, then the tree laid out and painted as the user sees it.
void settle(QTreeView* tree) {
    // The second call takes up events that were posted while the first was handling its own.
    // repaint() then paints at once instead of posting another event, so the cost of painting
    // falls inside the caller's timed span. The tree is null while the window is opening.
    QApplication::processEvents();
    QApplication::processEvents();
    if (tree) tree->viewport()->repaint();
}
// Switches a profiler on and off around the one action that JOV_PROFILE_ACTION names, through
// the control fifo that JOV_PROFILE_CONTROL names (scripts/profile-action.sh records that way).
void profile(const std::string& action, bool on) {
    // Both variables are read once, at the first call. The action must equal the label exactly, so
    // the calls for on and off have to pass the same text.
    static const char* wanted = getenv("JOV_PROFILE_ACTION");
    static const char* control = getenv("JOV_PROFILE_CONTROL");
    if (!wanted || !control || action != wanted) return;
    // Opening a fifo for writing waits until a reader has it open, and closing it flushes the
    // command. Callers start their timer before this call, so for the profiled action that wait is
    // part of the measured time.
    if (FILE* fifo = fopen(control, "w")) {
        fputs(on ? "enable\n" : "disable\n", fifo);
        fclose(fifo);
    }
}

// One line of the final table. The heap is the growth since the base reading in open(), while rss
// is the whole process. A skipped action keeps 0 ms and says why in its note.
struct Row {
    std::string action;
    double ms = 0;
    double goal = 0;
    double heap = 0;
    double rss = 0;
    std::string note;
};

// Drives one window through open(), run(), print() and close(), in that order. open() must have
// succeeded before run(), because it sets the window, page and tree that the actions use without
// testing them again. The actions append to rows, and print() only reads what they left.
class UserPath {
public:
    std::vector<Row> rows;

    // Prepares the host, the job and the module, then times only the opening of the window. It
    // stops at the first step that fails and returns false, after fail() has written the reason.
    bool open(int n) {
        host::testing::reset();
        host::testing::setWindowsOff(false);
        QString error;
        if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) return fail("install", error);
        host::world().productFolders[16] = mUser.path();
        const QString folder = mJobs.filePath(QStringLiteral("large"));
        std::printf("writing a job of %d results...\n", n);
        // Flushed before the child process starts, so the message shows during the wait and comes
        // ahead of the script's own output.
        std::fflush(stdout);
        if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral(JOV_SAMPLES_DIR "/tools/make_large_job.py"),
                                                          QString::number(n), folder}) != 0)
            return fail("job", QStringLiteral("make_large_job.py failed"));
        // Loaded before the timer starts, so neither writing the job nor reading it into the host
        // counts towards the opening.
        const int jobId = host::loadJob(folder, &error);
        if (jobId < 1) return fail("job", error);
        host::Step* step = host::world().job(jobId)->steps.front().get();
        if (!bench::initModule(&mTable)) return fail("init", QString());
        // As in the demo host, the session journals no host calls (host memory, not the module's).
        host::testing::setJournalOn(false);
        // Read once the job and the module are in memory, so that the heap column shows what the
        // window and the actions add to them.
        mBaseHeap = heapMb();
        int jovNum = -1;
        QElapsedTimer timer;
        timer.start();
        profile("open (load to the Etch page shown)", true);
        const int status = jov__proxy_open_jov(step->id, &jovNum, 0, 0, 0, "Etch");
        if (status != 0 || jovNum < 0 || !jov_instances[jovNum].rv) return fail("open", QString::number(status));
        mWindow = reinterpret_cast<QMainWindow*>(jov_instances[jovNum].rv);
        mWindow->resize(1600, 1000);
        // No tree is known until findPage() has run, so only the events are processed here.
        settle(nullptr);
        profile("open (load to the Etch page shown)", false);
        record("open (load to the Etch page shown)", timer, kOpenGoal);
        mJovNum = jovNum;
        // Searches for the page after the time has been recorded, which keeps the search out of
        // it.
        return findPage();
    }

    void close() {
        if (mJovNum >= 0) jov__proxy_close_jov(mJovNum, 0, nullptr);
        // main() runs no event loop that would deliver the deferred deletions, so they are sent by
        // hand; otherwise objects given to deleteLater() would still exist when the application
        // object goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The user's actions, in order.
    void run(int cycles) {
        clickLargestNode("first click on the largest node");
        trigger("actionNext", "first Next", kStepGoal);
        // A null label times the step without adding a row, so the 50 steps end up as two rows,
        // the median and the slowest.
        std::vector<double> steps;
        for (int i = 0; i < 50; ++i) steps.push_back(trigger("actionNext", nullptr, kStepGoal));
        addSeries("50 more Next (median)", steps, kStepGoal, 0.5);
        addSeries("50 more Next (slowest)", steps, kStepGoal, 1.0);
        trigger("actionPrev", "Previous", kStepGoal);
        clickLargestNode("click on the largest node again");

        // Every view through the view combo, first use and again; then back to the first view.
        QComboBox* views = control<QComboBox>("viewComboBox");
        // Starts at entry 1 and ends at 0, because choosing the entry that is already current
        // would signal no change. With three views the order is 1, 2, 0, 1, 2, 0.
        for (int pass = 0; pass < 2 && views; ++pass) {
            for (int i = 1; i < views->count(); ++i)
                choose(views, i, (views->itemText(i) + (pass ? " again" : " (first use)")).toStdString(),
                       kRefilterGoal);
            choose(views, 0, (views->itemText(0) + (pass ? " again" : " (back)")).toStdString(), kRefilterGoal);
        }
        // The view changes above have rebuilt what the tree shows, so a node is chosen afresh
        // before the filters.
        clickLargestNode("click on the largest node in the first view");

        // Each filter once and again.
        for (int pass = 0; pass < 2; ++pass) {
            // Each group of changes below ends where it began, so the second pass repeats the
            // first from the same settings and the two rows can be compared.
            const std::string again = pass ? " again" : "";
            // The window opens on red and yellow.
            trigger("actionRedSeverity", "severity red" + again, kRefilterGoal);
            trigger("actionYellowSeverity", "severity red and yellow" + again, kRefilterGoal);
            check("viewedFilterItem", true, "flag filter viewed on" + again);
            check("viewedFilterItem", false, "flag filter viewed off" + again);
            if (QComboBox* order = control<QComboBox>("orderComboBox")) {
                choose(order, 1, "order alphabetical" + again, kRefilterGoal);
                choose(order, 0, "order by weight" + again, kRefilterGoal);
            }
            // control() may also return a hidden widget, so visibility is tested here; without a
            // shown revision combo these rows are left out.
            if (QComboBox* revision = control<QComboBox>("revCmpModeComboBox"); revision && revision->isVisible()) {
                choose(revision, 2, "revision unsolved" + again, kRefilterGoal);
                choose(revision, 0, "revision current" + again, kRefilterGoal);
            }
            toggle("actionProcess_Direction_Left2Right", "process direction left to right on" + again);
            toggle("actionProcess_Direction_Left2Right", "process direction left to right off" + again);
            // setEditText() has an effect only on an editable combo, so the entity filter is timed
            // only when the box accepts text.
            if (QComboBox* value = control<QComboBox>("filterValueComboBox"); value && value->isEditable()) {
                editText(value, QStringLiteral("N*"), "entity filter N*" + again);
                editText(value, QString(), "entity filter cleared" + again);
            }
        }

        // The detail pane: the category description on and off, a histogram bar on and off.
        clickLargestNode("click on the largest node (detail pane)");
        trigger("actionToggleCategoryDescription", "category description toggled", kActionGoal);
        trigger("actionToggleCategoryDescription", "category description toggled back", kActionGoal);
        clickHistogramBar("histogram bar");
        clickHistogramBar("histogram bar again (off)");
        trigger("actionNext", "Next after the histogram", kStepGoal);

        // Severity cycles: the memory each keeps.
        for (int i = 1; i <= cycles; ++i) {
            trigger("actionRedSeverity", nullptr, kRefilterGoal);
            // Only the change back to red and yellow is shown in the cycle's row; the time of the
            // red step before it is dropped.
            const double ms = trigger("actionYellowSeverity", nullptr, kRefilterGoal);
            // Hands free heap pages back to the system first, so the resident size reflects memory
            // still in use more than memory malloc keeps for later.
            malloc_trim(0);
            Row row{"severity cycle " + std::to_string(i) + " (trimmed)",
                    ms,
                    kRefilterGoal,
                    heapMb() - mBaseHeap,
                    rssMb(),
                    ""};
            // The note compares with the cycle before, so the first has none: 812.0 MB followed by
            // 812.4 MB gives "heap +0.4 MB".
            if (!mCycleHeap.empty())
                row.note = "heap +" + QString::number(row.heap - mCycleHeap.back(), 'f', 1).toStdString() + " MB";
            mCycleHeap.push_back(row.heap);
            rows.push_back(row);
        }
    }

    void print() const {
        std::printf("\n%-52s %10s %8s %7s %9s %9s  %s\n", "action", "ms", "goal", "ratio", "heap MB", "RSS MB", "note");
        for (const Row& r : rows)
            std::printf("%-52s %10.1f %8.0f %7.2f %9.1f %9.1f  %s\n", r.action.c_str(), r.ms, r.goal, r.ms / r.goal,
                        r.heap, r.rss, r.note.c_str());
        // The growth is spread over the steps between cycles, which leaves out what the first
        // cycle allocates once. Six cycles from 300.0 to 302.5 MB give 0.50 MB each. With two
        // cycles or fewer no average is printed.
        if (mCycleHeap.size() > 2) {
            const double perCycle = (mCycleHeap.back() - mCycleHeap.front()) / double(mCycleHeap.size() - 1);
            std::printf("\nheap kept per severity cycle after the first: %.2f MB (goal: 0)\n", perCycle);
        }
    }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool fail(const char* what, const QString& why) {
        std::fprintf(stderr, "bench_user_path: %s failed: %s\n", what, qPrintable(why));
        return false;
    }

    // Finds the page through the dashboard's children. isVisible() also requires the parents to be
    // shown, which rules out pages on tabs that are not in front; if several are visible, the last
    // one is used.
    bool findPage() {
        auto* dashboard = mWindow->findChild<JovDashboard*>();
        if (!dashboard) return fail("page", QStringLiteral("no dashboard"));
        for (auto* page : dashboard->findChildren<AAResultViewer*>())
            if (page->isVisible()) mPage = page;
        if (!mPage) return fail("page", QStringLiteral("no Etch page shown"));
        mTree = mPage->resultViewer()->treeView();
        std::printf("Etch page: %d results\n", mPage->resultViewer()->measurementCount());
        return true;
    }

    void record(const std::string& action, const QElapsedTimer& timer, double goal,
                const std::string& note = std::string()) {
        // The clock is read first, so that neither the memory readings nor the printing count
        // towards the action.
        const double ms = timer.nsecsElapsed() / 1e6;
        rows.push_back({action, ms, goal, heapMb() - mBaseHeap, rssMb(), note});
        std::printf("%-52s %10.1f ms\n", action.c_str(), ms);
        std::fflush(stdout);
    }

    // Takes its own copy of the times because it sorts them. The quantile becomes a rank, rounded
    // down: with 50 times, 0.5 gives index 24 and 1.0 gives index 49, the slowest. The memory
    // columns are read now, after the whole series.
    void addSeries(const std::string& action, std::vector<double> ms, double goal, double quantile) {
        std::sort(ms.begin(), ms.end());
        const double value = ms.empty() ? 0 : ms[std::min(ms.size() - 1, size_t(quantile * double(ms.size() - 1)))];
        rows.push_back({action, value, goal, heapMb() - mBaseHeap, rssMb(), ""});
    }

    // Looks for a shown control on the page first and then takes the first of that name anywhere
    // in the window, shown or hidden. Returns null when there is none, so callers test the result.
    template <class T>
    T* control(const char* name) const {
        for (T* w : mPage->findChildren<T*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        for (T* w : mWindow->findChildren<T*>(QString::fromLatin1(name))) return w;
        return nullptr;
    }

    // The order decides which action is used when a name occurs more than once: the window's own
    // come first, then those directly in a menu, then any deeper one.
    QAction* action(const char* name) const {
        if (auto* a = mWindow->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) return a;
        for (auto* menu : mWindow->findChildren<QMenu*>())
            if (auto* a = menu->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) return a;
        return mWindow->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Answers the milliseconds; a named action is recorded.
    double trigger(const char* name, const char* label, double goal) {
        // Turns a null label into an empty one and remembers that it was null, since a std::string
        // can't be built from a null pointer.
        return trigger(name, label ? std::string(label) : std::string(), goal, label != nullptr);
    }
    // Returns the milliseconds up to the painted tree, or 0 when the action is missing or
    // disabled. In that case a recorded action still gets a row, which says it was skipped.
    double trigger(const char* name, const std::string& label, double goal, bool recorded = true) {
        QAction* a = action(name);
        if (!a || !a->isEnabled()) {
            if (recorded) rows.push_back({label, 0, goal, 0, 0, std::string("skipped: ") + name + " not enabled"});
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        profile(label, true);
        a->trigger();
        settle(mTree);
        profile(label, false);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (recorded) record(label, timer, goal);
        return ms;
    }

    void toggle(const char* name, const std::string& label) { trigger(name, label, kRefilterGoal); }

    void choose(QComboBox* combo, int index, const std::string& label, double goal) {
        // An entry the combo does not have is passed over without a row.
        if (!combo || index >= combo->count()) return;
        QElapsedTimer timer;
        timer.start();
        profile(label, true);
        combo->setCurrentIndex(index);
        settle(mTree);
        profile(label, false);
        record(label, timer, goal);
    }

    // Sets the whole text in one change, so this times one filter change and not one for each key
    // typed.
    void editText(QComboBox* combo, const QString& text, const std::string& label) {
        QElapsedTimer timer;
        timer.start();
        combo->setEditText(text);
        settle(mTree);
        record(label, timer, kRefilterGoal);
    }

    // Several widgets can carry the item's name, so the first that contains the check box is used.
    // A box already in the wanted state would signal nothing, which is why callers alternate on
    // and off.
    void check(const char* item, bool on, const std::string& label) {
        QCheckBox* box = nullptr;
        for (QWidget* w : mWindow->findChildren<QWidget*>(QString::fromLatin1(item)))
            if ((box = w->findChild<QCheckBox*>(QStringLiteral("enableFilterCheckBox")))) break;
        if (!box) {
            rows.push_back({label, 0, kRefilterGoal, 0, 0, "skipped: no check box"});
            return;
        }
        QElapsedTimer timer;
        timer.start();
        box->setChecked(on);
        settle(mTree);
        record(label, timer, kRefilterGoal);
    }

    // Picks the top row with the highest shown count; the first wins a tie. Text without a number
    // counts as 0, which still beats the starting -1, so the result is invalid only when there is
    // no model or no row.
    QModelIndex largestTopNode() const {
        QAbstractItemModel* model = mTree->model();
        QModelIndex largest;
        int most = -1;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            // The top node's figure, as its text shows it: "name (shown / viewed)".
            const QModelIndex top = model->index(row, 0);
            const QString text = top.data().toString();
            // The last parenthesis is used because a name may contain some itself. For "Spacing
            // (1200 / 30)" the text after it is "1200 / 30)", and its first word gives 1200.
            const int open = text.lastIndexOf(QLatin1Char('('));
            const int count = text.mid(open + 1).section(QLatin1Char(' '), 0, 0).toInt();
            if (count > most) {
                most = count;
                largest = top;
            }
        }
        return largest;
    }

    void clickLargestNode(const std::string& label) {
        const QModelIndex node = largestTopNode();
        if (!node.isValid()) {
            rows.push_back({label, 0, kActionGoal, 0, 0, "skipped: no node"});
            return;
        }
        // Scrolling and layout come before the timer. The row has to be inside the viewport for
        // its rectangle to give a point that the click can hit.
        mTree->scrollTo(node);
        settle(mTree);
        const QPoint at = mTree->visualRect(node).center();
        QElapsedTimer timer;
        timer.start();
        profile(label, true);
        // Sends a real press and release to the viewport, so the tree's own mouse handling is part
        // of the time, which setting the current index would bypass.
        QTest::mouseClick(mTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle(mTree);
        profile(label, false);
        record(label, timer, kActionGoal,
               QString::number(mPage->resultViewer()->currentNodeResultCount()).toStdString() + " results");
    }

    // Clicks the middle of the tallest bar. The bar is looked up anew on each call, so no pointer
    // is kept to an item that a redraw may have replaced.
    void clickHistogramBar(const std::string& label) {
        Histogram* histogram = mPage->detailPane()->histogram();
        QGraphicsView* view = histogram ? histogram->findChild<QGraphicsView*>() : nullptr;
        QGraphicsRectItem* bar = nullptr;
        if (view && histogram->scene())
            for (QGraphicsItem* item : histogram->scene()->items())
                if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
                    if (!bar || rect->rect().height() > bar->rect().height()) bar = rect;
        // A bar can only have been found through a view, so testing the bar first also guards the
        // use of the view.
        if (!bar || !view->isVisible()) {
            rows.push_back({label, 0, kActionGoal, 0, 0, "skipped: no histogram bar shown"});
            return;
        }
        // The bar's centre is in scene coordinates, while the click needs a point in the viewport.
        const QPoint at = view->mapFromScene(bar->sceneBoundingRect().center());
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle(mTree);
        record(label, timer, kActionGoal,
               QString::number(mPage->resultViewer()->currentNodeResultCount()).toStdString() + " results");
    }

    // Both folders, with the generated job in the second, are deleted together with this object.
    QTemporaryDir mUser;
    QTemporaryDir mJobs;
    Dfm2Proxy mTable{};
    QMainWindow* mWindow = nullptr;
    AAResultViewer* mPage = nullptr;
    QTreeView* mTree = nullptr;
    int mJovNum = -1;
    double mBaseHeap = 0;
    std::vector<double> mCycleHeap;
};

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is built, because the platform is chosen in its
    // constructor. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    jov::installCatalogueTranslator();
    // atoi() gives 0 for text that is not a number, so such an argument ends at the lower limit:
    // "abc" and "50" both mean 1000 results. The cycles have a lower limit of 2 in the same way.
    const int n = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int cycles = argc > 2 ? std::max(2, atoi(argv[2])) : 6;
    // Declared after the application, so it is destroyed before it, also on the early return.
    UserPath path;
    if (!path.open(n)) return 1;
    path.run(cycles);
    path.print();
    path.close();
    return 0;
}
