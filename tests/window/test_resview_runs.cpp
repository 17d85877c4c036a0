// Checklist runs, the run menus, the checklist filter, the run-status panel, supplier runs and the
// administrator login of the result window, on the sample step through opened windows.
#include "window_fixture.h"

#include "VCheckBoxList.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "pim.h"
#include "setup/jov_asmmerge.h"
#include "setup/jov_asmmergesetup.h"
#include "setup/jov_chkedit.h"
#include "window/jov_adminlogin.h"
#include "window/jov_resview.h"
#include "world/HostInstall.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <string>

namespace {

// The sample install's administrator password (README).
constexpr char kAdminPassword[] = "jov-admin";

// Answers the modal widgets a piece of code opens, with windows on: message boxes with Ok (their
// texts recorded), the administrator dialogue with the next scripted step, or Cancel when none is left.
class ModalDriver {
public:
    using Step = std::function<void(AdminLoginDialog&)>;
    // Windows are on only while a driver lives, so it has to stay in scope for as long as the code
    // under test may open something. The 5 ms timer keeps firing while a modal widget blocks its
    // caller, because that widget spins its own event loop; this is how poll() gets to answer it.
    explicit ModalDriver(std::deque<Step> steps = {}) : mSteps(std::move(steps)) {
        host::testing::setWindowsOff(false);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { poll(); });
        mTimer.start(5);
    }
    // Windows go off whatever they were before, which is the state RunsTest::SetUp leaves. With
    // two drivers nested, the end of the inner one would also turn windows off for the outer one.
    ~ModalDriver() { host::testing::setWindowsOff(true); }
    // One text per answered box, in the order of the answers and with repeats kept, so tests can
    // check how many boxes came as well as what they said.
    QStringList boxTexts;
    // Counts the scripted steps taken from the queue. The Cancel pressed on an empty queue is not
    // counted.
    int dialogSteps = 0;

private:
    // The active modal widget is the topmost one. When a dialogue step opens a message box, the
    // box is therefore answered first and the dialogue gets its next turn after the box has
    // closed. With nothing modal open both casts give null and the tick does nothing.
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << box->text();
            // The & binds before the ?:, so this asks whether the box has an Ok button and falls
            // back to Yes. A box needs one of the two, since button() returns null for a standard
            // button that the box lacks.
            box->button(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<AdminLoginDialog*>(modal)) {
            // A step has been taken but has not started yet. Without this return another tick
            // could take a second step for the same dialogue, or find the queue empty and press
            // Cancel before the first step has typed anything.
            if (mPending) return;
            if (mSteps.empty()) {
                dialog->form().dialogButtonBox->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // Copied before pop_front() destroys the element. The lambda below then holds its own
            // copy, so the step no longer depends on the queue.
            Step step = mSteps.front();
            mSteps.pop_front();
            ++dialogSteps;
            // Run outside this poll: a step that opens a box waits in it, and a timer never fires
            // inside its own slot.
            QPointer<AdminLoginDialog> target(dialog);
            mPending = true;
            QTimer::singleShot(0, [this, target, step] {
                // Cleared before the step runs, and also when the dialogue has gone meanwhile and
                // the step is skipped. Left set, it would keep the driver from answering any later
                // dialogue.
                mPending = false;
                if (target) step(*target);
            });
        }
    }
    std::deque<Step> mSteps;
    QTimer mTimer;
    bool mPending = false;
};

// A dialogue step: fills the fields and presses OK.
ModalDriver::Step typeAndOk(const QString& password, const QString& newPassword = {},
                            const QString& confirmation = {}) {
    // The strings are captured by value because the step runs later, from the event loop, when the
    // caller's arguments no longer exist. Every field is written on each use, so text left over
    // from a refused attempt cannot leak into the next one; a plain login leaves both new-password
    // fields empty.
    return [=](AdminLoginDialog& d) {
        d.form().passwordLineEdit->setText(password);
        d.form().newPasswordLineEdit->setText(newPassword);
        d.form().newPasswordRetypeLineEdit->setText(confirmation);
        d.form().dialogButtonBox->button(QDialogButtonBox::Ok)->click();
    };
}

// Fixture with a result window open on the sample step. After SetUp, windows are off and the
// journal is empty, so a call count in a test covers only what that test did. A test that expects
// a box or a dialogue puts a ModalDriver around the code that opens it.
class RunsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        rv = open(step->id);
        // A fatal failure in SetUp makes the test body be skipped, so the tests can use rv without
        // a null check.
        ASSERT_NE(rv, nullptr);
        // Both lines come after the opening on purpose: the host calls made while the window opens
        // would otherwise be part of every count taken later.
        host::testing::setWindowsOff(true);
        host::testing::clearJournal();
    }
    Resview* open(int stpid) {
        // Starts below zero, so an opening that assigns no window number ends in the null return
        // and does not index jov_instances with a stray value.
        int n = -2;
        EXPECT_EQ(jov__proxy_open_jov(stpid, &n, 0, 0, 0, ""), 0);
        return n >= 0 ? jov_instances[n].rv : nullptr;
    }
    // Looks in the host's step, not in the window's list. Tests use it to see whether a run really
    // added a checklist to the step, or, with -1, that it did not.
    int chkid(const char* name) const {
        for (const host::Checklist& c : step->checklists)
            if (c.name == QLatin1String(name)) return c.id;
        return -1;
    }
    // The filter's entries: text, with "-" for unchecked ones; separators as "|".
    QStringList filterEntries() const {
        QStringList out;
        VCheckBoxList* f = rv->checklistFilter();
        // Item 0 of the control is skipped, so positions in the result are one lower than in the
        // control. For "alpha, beta" the entry beta is result 1 but item 2, which is the index
        // that setItemChecked needs.
        for (int i = 1; i < f->count(); ++i) {
            bool checked = false;
            QVariant info;
            // An item for which itemInfo() returns false is taken as a separator, since it has
            // neither a check state nor data.
            if (!f->itemInfo(i, checked, info))
                out << QStringLiteral("|");
            else
                out << (checked ? QString() : QStringLiteral("-")) + f->itemText(i);
        }
        return out;
    }
    // Texts and data of a menu's entries ("-" for a separator, ">" before a submenu's title).
    static std::string joined(const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); }
    // The separator test comes before the submenu test, and plain entries show their integer data,
    // for example "drill_checks=-777". Comparing such lists checks order, text and tag together.
    static QStringList menuEntries(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                    : a->menu()      ? QStringLiteral(">") + a->text()
                                     : QStringLiteral("%1=%2").arg(a->text()).arg(a->data().toInt()));
        return out;
    }
    // The Summary's share of each area ("Etch" -> 39.6), as the user reads it.
    QMap<QString, double> areaShares() const {
        QMap<QString, double> out;
        const QString text = rv->form()
                                 .resultViewerWidget->findChild<QWidget*>(QStringLiteral("selectAAWidget"))
                                 ->property("summaryText")
                                 .toString();
        // The name part stops at a comma, so "Etch (39.6%), Solder (12%)" gives two matches. The
        // second name is captured with its leading blank, hence the trimmed(). An area missing
        // from the text is missing from the map too, and value() then reads as 0.0.
        const QRegularExpression share(QStringLiteral("([^,]+) \\(([0-9.]+)%\\)"));
        for (auto it = share.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.insert(m.captured(1).trimmed(), m.captured(2).toDouble());
        }
        return out;
    }
    // Searches column 0 of the top-level rows only, because the match flags do not include
    // recursion. Action rows are never returned; if several rows share a title the first one is,
    // and null means there is none.
    QTreeWidgetItem* statusRow(const QString& label) const {
        const auto rows = rv->form().checklistRunStatusTreeWidget->findItems(label, Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    Resview* rv = nullptr;
};

// ---- The checklist filter ----

TEST_F(RunsTest, FilterKeepsUncheckedEntriesListsNoNetlistAndPutsAssemblyMergeLast) {
    const auto record = [](int id, const char* name, const char* title) {
        auto* c = new ChecklistInfo;
        c->id = id;
        c->name = QLatin1String(name);
        c->title = QLatin1String(title);
        return c;
    };
    // The merge checklist is put first in the input to show that its place at the end comes from
    // the window and not from the order given. Each group gets a separator only when something
    // stands before it: step checklists, suppliers, merge.
    Resview::ChecklistList steps{record(1, "kardo_assembly_merge", "kardo_assembly_merge"), record(2, "alpha", "Alpha"),
                                 record(3, "kardo_netlist", "Netlist"), record(4, "beta", "Beta")};
    Resview::ChecklistList suppliers{record(5, "kex_s", "S::Class")};
    rv->setChecklists(&steps, &suppliers);
    EXPECT_EQ(joined(filterEntries()), "alpha, beta, |, S::Class, |, kardo_assembly_merge");

    // The user unchecks one; a rebuild with a new checklist keeps it unchecked and the new one checked.
    rv->checklistFilter()->setItemChecked(2, false);
    // Item 2 of the control was beta. The new list drops the merge, netlist and supplier records
    // and adds gamma, so the result shows an old check state carried over, a new entry starting
    // checked, and no separator left behind by the empty supplier list.
    Resview::ChecklistList more{record(2, "alpha", "Alpha"), record(4, "beta", "Beta"), record(6, "gamma", "G")};
    Resview::ChecklistList none;
    rv->setChecklists(&more, &none);
    EXPECT_EQ(joined(filterEntries()), "alpha, -beta, gamma");

    // Exclusive selection leaves exactly one entry checked, with the id given.
    rv->selectChecklistInFilter(QStringLiteral("gamma"), 7, true, true);
    EXPECT_EQ(joined(filterEntries()), "-alpha, -beta, gamma");
    // Gamma was listed with id 6, and the selection above passed 7. The lookup by 7 shows that the
    // entry took over the id it was given.
    bool shown = false;
    rv->isChecklistShown(7, &shown);
    EXPECT_TRUE(shown);
    rv->isChecklistShown(2, &shown);
    EXPECT_FALSE(shown);
}

// The window reacts to the itemStateChanged signal, which the test emits by hand in place of a
// click. The effect is read back through the item flags of the control's model.
TEST_F(RunsTest, AssemblyMergeEntryExcludesTheOthers) {
    const auto record = [](int id, const char* name) {
        auto* c = new ChecklistInfo;
        c->id = id;
        c->name = c->title = QLatin1String(name);
        return c;
    };
    Resview::ChecklistList steps{record(1, "alpha"), record(2, "kardo_assembly_merge")};
    Resview::ChecklistList none;
    rv->setChecklists(&steps, &none);
    VCheckBoxList* f = rv->checklistFilter();
    const int merge = f->findText(QStringLiteral("kardo_assembly_merge"));
    const int alpha = f->findText(QStringLiteral("alpha"));
    // With a single ordinary checklist the control holds alpha, a separator and the merge entry in
    // this order, so the separator stands directly before the merge entry.
    const int separator = merge - 1;
    const auto enabled = [f](int i) { return f->model()->flags(f->model()->index(i, 0)).testFlag(Qt::ItemIsEnabled); };
    f->setItemChecked(merge, true);
    emit f->itemStateChanged(merge, true);
    EXPECT_FALSE(enabled(alpha));
    EXPECT_FALSE(enabled(separator)) << "separators stay as they are";
    // No setItemChecked goes with this one: the others have to come back on the strength of the
    // signal's argument.
    emit f->itemStateChanged(merge, false);
    EXPECT_TRUE(enabled(alpha));
}

// ---- Run menus ----

TEST_F(RunsTest, RunMenuListsRunnableChecklistsAfterTheSupplierMenus) {
    Ui_resviewMainWindow& ui = rv->form();
    // The sample's runnable checklists; the netlist checklist and those without the flag are left out.
    QStringList expected;
    // The expected entries come from the window's own checklists, so the test follows the sample
    // data, including its order. The suffix is the run tag as menuEntries() prints it.
    for (const ChecklistInfo* c : rv->stepChecklists())
        if (c->flag && c->name != QLatin1String("kardo_netlist")) expected << c->name + "=-777";
    // Guards against an empty pass: two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(joined(menuEntries(ui.menuRun_Checklist)), joined(expected));
    // Supplier menu, stages menu, separator, then Run Checklist, Copy and Run, separator, run modes.
    const QStringList run = menuEntries(ui.menuRun);
    // Fatal, because the lines below index up to run[6].
    ASSERT_GE(run.size(), 7);
    EXPECT_EQ(joined(run.mid(0, 3)), ">Run JOV Torvane, >Stage: Production, -");
    EXPECT_EQ(run[3], ">" + ui.menuRun_Checklist->title());
    EXPECT_EQ(run[4], ">Copy and Run Checklist");
    EXPECT_EQ(run[5], "-");
    EXPECT_EQ(run[6], ">" + ui.runModeMenu->title());
    // Local suppliers, then the cloud service's after a separator.
    QMenu* suppliers = ui.menuRun->findChild<QMenu*>(QStringLiteral("DFM2SupplierMenu"));
    ASSERT_NE(suppliers, nullptr);
    // Fabrikon is offered both locally and by the cloud service. The two entries have the same
    // text and differ only in their data, -666 against -555, so the data has to decide which run
    // is started.
    EXPECT_EQ(joined(menuEntries(suppliers)), "Fabrikon=-666, Circuitra=-666, -, Fabrikon=-555, Nordlam=-555");
    // Library checklists that the step lacks, letter case ignored.
    QMenu* copy = ui.menuRun->findChild<QMenu*>(QStringLiteral("availableChkMenu"));
    ASSERT_NE(copy, nullptr);
    const QStringList entries = menuEntries(copy);
    EXPECT_TRUE(entries.contains("quick_checks=-999")) << joined(entries);
    for (const QString& e : entries) EXPECT_FALSE(rv->isChecklistListed(e.section('=', 0, 0))) << e.toStdString();
}

TEST_F(RunsTest, RebuildingTheRunMenusLeavesNoOldMenuOrEntry) {
    Ui_resviewMainWindow& ui = rv->form();
    // One refresh before the counting makes the baseline the product of the same path as the three
    // rebuilds that follow, and not of the window's opening.
    rv->refreshRunMenus();
    const QStringList before = menuEntries(ui.menuRun);
    const int menus = ui.menuRun->findChildren<QMenu*>().size();
    // findChildren() searches recursively, so an entry that was taken off a menu but is still
    // owned by it would raise this count even though the menu looks right.
    const int actions = ui.menuRun->findChildren<QAction*>().size();
    host::testing::clearJournal();
    for (int i = 0; i < 3; ++i) rv->refreshRunMenus();
    EXPECT_EQ(joined(menuEntries(ui.menuRun)), joined(before));
    EXPECT_EQ(ui.menuRun->findChildren<QMenu*>().size(), menus);
    EXPECT_EQ(ui.menuRun->findChildren<QAction*>().size(), actions);
    // The stages menu refills once per show, however often it was built.
    emit ui.menuRun->aboutToShow();
    // Three calls come from the three rebuilds and one from the show. If each rebuild connected
    // the refill once more, a single show would add several calls and the sum would be higher.
    EXPECT_EQ(host::testing::callCount("getStages"), 3 + 1);
}

TEST_F(RunsTest, ExcludedAndUnflaggedChecklistsGetNoRunEntry) {
    const QString excluded = rv->stepChecklists().first()->name;
    // The store hands out its list itself, so this changes what the window reads during the fill.
    // The name is removed again straight after the fill and before the checks, so that the shared
    // store does not carry it into other tests.
    AssessmentAreaStore::instance(true)->excludedChecklists() << excluded;
    rv->fillRunChecklistMenu();
    AssessmentAreaStore::instance(true)->excludedChecklists().removeAll(excluded);
    for (const QString& e : menuEntries(rv->form().menuRun_Checklist)) EXPECT_NE(e.section('=', 0, 0), excluded);
}

// Each case sets the host's stages, makes an earlier choice and then refills the menu. An earlier
// choice that is still on offer is kept; otherwise the last stage is taken.
TEST_F(RunsTest, StageIsTheLastEqualOneElseTheLast) {
    struct Case {
        const char* stages;
        const char* chosenBefore;
        const char* chosen;
        int count;
    };
    // For "A|B|C" with X chosen before, nothing matches and C, the last one, wins. Empty parts
    // count as stages: "A||B" makes three entries and the earlier empty choice finds the middle
    // one, while an empty setting still makes one entry with an empty text.
    const Case cases[] = {
        {"A|B|A", "A", "A", 3}, {"A|B|C", "X", "C", 3}, {"Only", "", "Only", 1}, {"", "B", "", 1}, {"A||B", "", "", 3}};
    QMenu* stages = rv->form().menuRun->findChild<QMenu*>(QStringLiteral("DFM2StagesMenu"));
    ASSERT_NE(stages, nullptr);
    for (const Case& c : cases) {
        host::world().config["suppliers/stages"] = c.stages;
        // Only the text of this action matters, as it stands for the stage picked earlier. The
        // slot below is looked up by name at run time, so renaming it or changing its signature
        // would not show up when compiling.
        QAction pick(QString::fromLatin1(c.chosenBefore));
        // The user's earlier choice, then a refill from the host.
        QMetaObject::invokeMethod(rv, "onDFM2StagesMenu_triggered", Q_ARG(QAction*, &pick));
        rv->fillDfm2StagesMenu();
        EXPECT_EQ(rv->supplierStage(), QString::fromLatin1(c.chosen)) << c.stages;
        EXPECT_EQ(stages->actions().size(), c.count) << c.stages;
        EXPECT_EQ(stages->title(), QStringLiteral("Stage: %1").arg(c.chosen));
    }
}

// ---- Runs and the run status ----

TEST_F(RunsTest, RunRefreshesResultsAndShowsFailuresInTheFailedView) {
    Ui_resviewMainWindow& ui = rv->form();
    // Hidden first, so that the later check proves that the status update itself brought the panel
    // up.
    ui.checklistRunStatusDockWidget->hide();
    rv->runChecklist(QStringLiteral("drill_checks"), rv->stepChecklists(), rv->runMode(), "a", false);
    EXPECT_NE(
        host::testing::lastArgs("kos__comm_name_exec_params").find("\"chklist_run\", 3, chklist=\"drill_checks\""),
        std::string::npos)
        << host::testing::lastArgs("kos__comm_name_exec_params");
    rv->updateRunStatus(-1, QStringLiteral("drill_checks"), QStringLiteral("drill_checks"), false);
    // The run's failed action brings the panel forward in the Failed view.
    EXPECT_FALSE(ui.checklistRunStatusDockWidget->isHidden());
    EXPECT_TRUE(ui.showFailedRadioButton->isChecked());
    QTreeWidgetItem* row = statusRow(QStringLiteral("drill_checks"));
    ASSERT_NE(row, nullptr);
    // The checklist has two actions in the sample: the first is fine and the second failed. The
    // Failed view therefore has to hide child 0 and keep child 1, and a count other than two would
    // make the checks below look at the wrong rows.
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_TRUE(row->child(0)->isHidden());
    EXPECT_FALSE(row->child(1)->isHidden());
    EXPECT_EQ(row->child(1)->text(1), QStringLiteral("Failed"));
    // The time column carries 20 trailing blanks after its value, so an exact comparison has to
    // include them; elsewhere the text is trimmed first.
    EXPECT_EQ(row->child(1)->text(2), QStringLiteral("#N/A") + QString(20, QLatin1Char(' ')));
    EXPECT_EQ(row->child(1)->toolTip(0), QStringLiteral("Failed; double click to view log for further details"));
    // Checklists without a failure are hidden in the Failed view; All shows every row again.
    QTreeWidgetItem* signal = statusRow(QStringLiteral("signal_checks"));
    ASSERT_NE(signal, nullptr);
    EXPECT_TRUE(signal->isHidden());
    ui.showAllRadioButton->setChecked(true);
    EXPECT_FALSE(signal->isHidden());
    EXPECT_FALSE(row->child(0)->isHidden());
    // A checklist unchecked in the filter loses its row until it is checked again.
    rv->selectChecklistInFilter(QStringLiteral("signal_checks"), -1, false, false);
    // Brings the tree in line with the filter. The same row pointer is checked before and after,
    // so this step has to hide and show rows and must not build them anew.
    rv->filterRunStatusTree();
    EXPECT_TRUE(signal->isHidden());
    rv->selectChecklistInFilter(QStringLiteral("signal_checks"), -1, false, true);
    rv->filterRunStatusTree();
    EXPECT_FALSE(signal->isHidden());
}

TEST_F(RunsTest, RunStatusAddsTimesOfSharedTitlesAndHidesTheNetlistRow) {
    // A reference into the host's step, so the edits below are what the host reports at the next
    // status update.
    host::Checklist& chk = step->checklists.front();
    ASSERT_GE(chk.actions.size(), 2u);
    // Two actions with one title share a row, and their times are added: 3 + 4 gives the 7 checked
    // below. The single child row also relies on this checklist having no further action with
    // another title.
    chk.actions[0].title = chk.actions[1].title = QStringLiteral("Shared");
    chk.actions[0].duration = 3;
    chk.actions[1].duration = 4;
    chk.actions[0].runStatus = chk.actions[1].runStatus = 3;
    rv->updateRunStatus(chk.id, chk.name, chk.name, false);
    QTreeWidgetItem* row = statusRow(chk.name);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 1);
    EXPECT_EQ(row->child(0)->text(2), QStringLiteral("7") + QString(20, QLatin1Char(' ')));
    EXPECT_EQ(row->child(0)->data(0, Qt::UserRole + 1).toInt(), 1);
    // The first one not completed: the second's time stands.
    chk.actions[0].runStatus = 7;
    // With the first action no longer completed its 3 is left out, so the shared row shows 4 and
    // not 7. The row is looked up again afterwards, since an update may replace the items.
    rv->updateRunStatus(chk.id, chk.name, chk.name, false);
    row = statusRow(chk.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->child(0)->text(2).trimmed(), QStringLiteral("4"));
    EXPECT_TRUE(row->text(3).isEmpty()) << "an ordinary checklist has no design flags";
    // The netlist checklist has a row but no filter entry: the row stays hidden.
    QTreeWidgetItem* netlist = statusRow(QStringLiteral("kardo_netlist"));
    // The check runs only when the sample gives the netlist checklist a row; without one there is
    // nothing to hide.
    if (netlist) {
        rv->filterRunStatusTree();
        EXPECT_TRUE(netlist->isHidden());
    }
    // A checklist the step does not have: a row without actions.
    rv->updateRunStatus(-1, QStringLiteral("no_such"), QStringLiteral("no_such"), false);
    ASSERT_NE(statusRow(QStringLiteral("no_such")), nullptr);
    EXPECT_EQ(statusRow(QStringLiteral("no_such"))->childCount(), 0);
}

// The host hands the checklists it reloads to the module, as the demo host does.
void reloadIntoTheWindow() {
    host::world().reloadChecklists = [](int stpid, const char* checklists) {
        // The host knows steps and the module knows windows by number, so the step id is
        // translated first. The result of the reload goes back to the host as the result of its
        // own call.
        int n = -1;
        jov__proxy_stpid2jov_num(stpid, &n);
        return jov__proxy_jov_reload_checklists(n, checklists);
    };
}

// The step's netlist results of one kind (0 shorts, 1 broken nets) after the first `kept`.
void dropNetResults(host::Step& step, int kind, size_t kept) {
    for (host::Checklist& chk : step.checklists)
        for (host::Action& action : chk.actions)
            for (host::Category& category : action.categories) {
                // The count starts again for each category, so `kept` is a limit per category and
                // not one for the whole step.
                size_t seen = 0;
                // No increment in the loop header, because erase() already returns the next
                // element. The counter moves only for results of the wanted kind and is compared
                // before it is raised: with kept = 3 the shorts numbered 0, 1 and 2 stay and the
                // fourth, comparing 3 >= 3, goes. Results of the other kind are neither counted
                // nor removed.
                for (auto it = category.netResults.begin(); it != category.netResults.end();)
                    it = it->second.kind == kind && seen++ >= kept ? category.netResults.erase(it) : std::next(it);
            }
}

TEST_F(RunsTest, NetlistChecklistRunsTheNetlistAnalyzer) {
    reloadIntoTheWindow();
    dropNetResults(*step, 0, 3);  // what the page shows now has 4 shorts: the analysis finds 3
    // Taken before the run and compared afterwards: the netlist checklist goes to the analyzer by
    // its name, although it is started through the same runChecklist() as an ordinary one.
    const int editorCommands = host::testing::callCount("kos__comm_name_exec_params");
    ModalDriver driver;
    rv->runChecklist(QStringLiteral("kardo_netlist"), rv->stepChecklists(), rv->runMode(), "a", false);
    EXPECT_EQ(host::testing::callCount("kos__comm_name_exec_params"), editorCommands) << "no editor run";
    EXPECT_GE(host::testing::callCount("gen__line_act"), 1);
    bool ran = false;
    bool issues = false;
    ASSERT_EQ(rv->getNetlistChecklistState(&ran, &issues), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(issues) << "the sample's shorts and broken nets are found";
    EXPECT_FALSE(driver.boxTexts.contains(QStringLiteral("Netlist Analysis done; no issues found.")));
    EXPECT_TRUE(rv->form().actionShow_Netlist_Compare_Report->isEnabled());
    // Starts at -2, so the comparison below cannot pass by way of a value that the call never
    // wrote.
    int id = -2;
    rv->netlistChecklistId(&id);
    EXPECT_EQ(Resview::sNetlistChecklistId, id);
    // The Netlist page shows what the analysis found: 3 shorts and the sample's 6 broken nets.
    ResultViewer* page = rv->form().resultViewerWidget->page(AssessmentArea::Netlist)->resultViewer();
    EXPECT_EQ(page->measurementCount(), 9);
    EXPECT_EQ(page->property("shownResults").toInt(), 9);
}

// Without shorts or broken nets in the step the analysis reports that it found nothing.
TEST_F(RunsTest, NetlistAnalyzerWithoutIssuesSaysSo) {
    reloadIntoTheWindow();
    // Both kinds have to go, as either one alone counts as an issue.
    dropNetResults(*step, 0, 0);
    dropNetResults(*step, 1, 0);
    ModalDriver driver;
    // Called directly here; the test above covers the way to it through runChecklist().
    rv->runNetlistAnalyzer();
    EXPECT_TRUE(driver.boxTexts.contains(QStringLiteral("Netlist Analysis done; no issues found.")));
    EXPECT_EQ(rv->form().resultViewerWidget->page(AssessmentArea::Netlist)->resultViewer()->measurementCount(), 0);
}

TEST_F(RunsTest, EdaSyncMenuFollowsTheMode) {
    Ui_resviewMainWindow& ui = rv->form();
    // -1 is the off mode and 1 the automatic one. Synchronizing on demand is offered in the second
    // case but not in the first.
    rv->updateEdaSyncModeMenu(-1);
    EXPECT_TRUE(ui.actionEDASyncOff->isChecked());
    EXPECT_FALSE(ui.actionEDA_Synchronize_Now->isEnabled());
    rv->updateEdaSyncModeMenu(1);
    EXPECT_TRUE(ui.actionEDASyncAutomatic->isChecked());
    EXPECT_TRUE(ui.actionEDA_Synchronize_Now->isEnabled());
    const QString title = ui.menuEDA_Sync_Mode->title();
    EXPECT_TRUE(title.endsWith(ui.actionEDASyncAutomatic->text())) << title.toStdString();
    rv->updateEdaSyncModeMenu(2);  // no such mode
    // An unknown mode leaves no action checked, yet the title keeps the text of the last valid
    // mode, so the menu title alone does not tell whether a mode is set.
    EXPECT_FALSE(ui.actionEDASyncOff->isChecked() || ui.actionEDASyncManual->isChecked() ||
                 ui.actionEDASyncAutomatic->isChecked());
    EXPECT_EQ(ui.menuEDA_Sync_Mode->title(), title);
    // The run mode takes the chosen action's look.
    ui.runGloballyAction->trigger();
    EXPECT_EQ(rv->runMode(), 0);
    EXPECT_EQ(ui.runModeMenu->menuAction()->text(), ui.runGloballyAction->text());
}

// ---- Suppliers ----

TEST_F(RunsTest, LocalSupplierRunLoadsItsChecklistWithDesignFlags) {
    ModalDriver driver;  // answers the update question with "Update and Run"
    rv->runDfmAnalysis(QStringLiteral("Fabrikon"));
    EXPECT_EQ(driver.boxTexts.size(), 1);
    EXPECT_EQ(host::testing::callCount("downloadSupplierNoLogin"), 1) << "the update came first";
    // The checklist is created in the step by the run, so its id can be asked for only now. It is
    // found by its name here, while the status row below goes by its title.
    const int id = chkid("kex_fabrikon");
    ASSERT_NE(id, -1);
    const QString title = QStringLiteral("Fabrikon::Standard Class 2");
    bool shown = false;
    rv->isChecklistShown(id, &shown);
    EXPECT_TRUE(shown);
    QTreeWidgetItem* row = statusRow(title);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->childCount(), 2);
    // The sample step has microvia drill layers only.
    EXPECT_EQ(row->text(3), QStringLiteral("-"));
    EXPECT_TRUE(row->text(4).isEmpty());
    EXPECT_EQ(row->toolTip(4), QStringLiteral("Product model contains Microvia drill layers"));
    QString supplier;
    EXPECT_TRUE(rv->isSupplierChecklist(id, supplier));
    EXPECT_EQ(supplier, QStringLiteral("Fabrikon"));
    bool connects = false;
    meas_index_struc index{id, 0, 0, -1, 0, 0};
    EXPECT_TRUE(rv->measurementConnectsToKex(&index, &connects));
}

// A run status row of a supplier's set opens the constraint screen on its action, filtered by the
// set's name; without permission it only warns, and a plain checklist's row shows the log.
TEST_F(RunsTest, PerformanceReportRowOpensTheConstraintScreen) {
    {
        // The inner scope ends the driver once the update question is answered, so the double
        // clicks below run with windows off and a warning cannot block the test.
        ModalDriver driver;
        rv->runDfmAnalysis(QStringLiteral("Fabrikon"));
    }
    QTreeWidgetItem* row = statusRow(QStringLiteral("Fabrikon::Standard Class 2"));
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->childCount(), 0);
    // This pointer is used across the login and several double clicks, so nothing in between may
    // rebuild the status tree.
    QTreeWidgetItem* action = row->child(0);
    QTreeWidget* tree = rv->form().checklistRunStatusTreeWidget;

    // Only the administrator reaches the constraints; anyone else sees the log.
    host::testing::clearJournal();
    emit tree->itemDoubleClicked(action, 0);
    EXPECT_EQ(host::testing::callCount("viewLog"), 1);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
    {
        ModalDriver driver({typeAndOk(QString::fromLatin1(kAdminPassword))});
        rv->form().actionAdministrator_Login->trigger();
    }
    host::testing::clearJournal();
    emit tree->itemDoubleClicked(action, 0);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 1);
    ASSERT_EQ(host::testing::callCount("openFilteredKex"), 1);
    EXPECT_NE(host::testing::lastArgs("openFilteredKex").find("Fabrikon"), std::string::npos)
        << host::testing::lastArgs("openFilteredKex");

    host::testing::clearJournal();
    host::testing::failCall("tav__act_check_permission", 1, 4711);  // no answer: no permission
    emit tree->itemDoubleClicked(action, 0);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
    EXPECT_EQ(host::testing::callCount("openFilteredKex"), 0);

    QTreeWidgetItem* plain = statusRow(QStringLiteral("signal_checks"));
    ASSERT_NE(plain, nullptr);
    ASSERT_GT(plain->childCount(), 0);
    host::testing::clearJournal();
    emit tree->itemDoubleClicked(plain->child(0), 0);
    EXPECT_EQ(host::testing::callCount("viewLog"), 1);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
}

TEST_F(RunsTest, SupplierNotDownloadedRunsWithoutQuestionAndCancelRunsNothing) {
    host::world().config["supplier.Fabrikon/downloaded"] = "false";
    bool proceed = false;
    // For a supplier that has not been downloaded there is nothing to compare, so the run may go
    // ahead without a question and without asking the host whether its set is up to date.
    rv->checkForUpdate(QStringLiteral("Fabrikon"), &proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(host::testing::callCount("isSupplierUpdated"), 0);

    host::world().config["supplier.Fabrikon/downloaded"] = "true";
    host::testing::setWindowsOff(false);
    // A ModalDriver would accept the box, so Cancel is pressed by a single shot. It is queued
    // before the run and fires inside the event loop of the question; queued after it, it would
    // never be reached, because the call returns only when the box is closed.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Cancel)->click();
    });
    rv->runDfmAnalysis(QStringLiteral("Fabrikon"));
    // No driver is there to do this at the end of a scope, so windows are turned off by hand.
    host::testing::setWindowsOff(true);
    EXPECT_EQ(host::testing::callCount("gen__line_exec_comm"), 0) << "cancelled: no run";
    EXPECT_EQ(chkid("kex_fabrikon"), -1);
}

TEST_F(RunsTest, CloudSupplierRunCopiesTheFlagBackAndFreesItsNames) {
    rv->runCloudSupplier(QStringLiteral("Nordlam"));
    EXPECT_NE(chkid("kex_nordlam"), -1);
    EXPECT_NE(statusRow(QStringLiteral("Nordlam::Flex Basic")), nullptr);
    EXPECT_EQ(host::testing::lastArgs("runSupplierFromLumora").rfind(QString::number(step->id).toStdString(), 0), 0u);
    // Downloads write into the window's copy of its flag, never into the window.
    rv->form().actionDownload_Classification_Set->setVisible(true);
    rv->form().actionDownload_Classification_Set->trigger();
    EXPECT_EQ(host::testing::lastArgs("downloadSupplier"), "1, 1");
}

TEST_F(RunsTest, ConstraintScreenBoundToAnotherStepIsNotOpened) {
    // The constraint window belongs to some other editor, so opening is refused: success turns
    // false and kos becomes -1, both changed from their starting values. The -1 set further down
    // means that it is bound to none, and the same call then opens it.
    host::world().windows.kexWindowEditor = 4711;
    bool success = true;
    int kos = 0;
    rv->openKexWindow(&success, &kos);
    EXPECT_FALSE(success);
    EXPECT_EQ(kos, -1);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
    host::world().windows.kexWindowEditor = -1;
    rv->openKexWindow(&success, &kos);
    EXPECT_TRUE(success);
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 1);
    // Permission answers fail closed.
    bool usable = false;
    // The two flags start with the opposite of the expected answers, so the checks show that the
    // call really wrote them.
    bool permitted = true;
    host::testing::failCall("isOk", 1, 99);
    rv->checkKexAvailability(-1, &usable, &permitted);
    EXPECT_TRUE(usable);
    EXPECT_FALSE(permitted);
    host::testing::failCall("tav__act_check_permission", 1, 99);
    rv->checkKexAvailability(chkid("signal_checks"), &usable, &permitted);
    EXPECT_FALSE(permitted);
    rv->checkKexAvailability(-1, &usable, &permitted);
    EXPECT_TRUE(permitted);
}

TEST_F(RunsTest, OnlyATemporarySupplierChecklistWithoutTheMarkRunsThroughTheConstraintManager) {
    const int plain = chkid("signal_checks");
    const int supplier = chkid("drill_checks");
    ASSERT_NE(plain, -1);
    ASSERT_NE(supplier, -1);
    // Makes the host regard drill_checks as a supplier's temporary checklist; signal_checks stays
    // an ordinary one.
    host::world().windows.temporarySupplier.insert(supplier);
    struct Case {
        const char* what;
        int chkid;
        bool marked;
        const char* failing;  // a host call that fails, "" for none
        bool keep;
        int markAsked;
    };
    // The run is kept only for a checklist that the host confirms as a supplier's and that is not
    // known to carry the mark. A failed supplier test counts as no, and the mark is then not even
    // asked for. A failed read of the mark counts as unmarked, so the run is kept.
    const Case cases[] = {
        {"no checklist", -1, false, "", false, 0},
        {"an ordinary checklist", plain, true, "", false, 0},
        {"a supplier checklist", supplier, false, "", true, 1},
        {"a supplier checklist made temporary", supplier, true, "", false, 1},
        {"an unanswered mark", supplier, true, "tav__data_temporary_get", true, 1},
        {"an unanswered supplier test", supplier, true, "tav__act_is_temporary_dfm2_chk", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::testing::clearJournal();
        // A failure set up by one case, and the marks below, would otherwise carry over into the
        // next case.
        host::world().failures.clear();
        host::world().windows.temporaryMarks.clear();
        if (c.marked) host::world().windows.temporaryMarks.insert(c.chkid);
        if (*c.failing) host::testing::failCall(c.failing, 1, 4711);
        EXPECT_EQ(rv->keepsConstraintRun(c.chkid), c.keep);
        EXPECT_EQ(host::testing::callCount("tav__data_temporary_get"), c.markAsked);
    }
}

TEST_F(RunsTest, PackagePageIsDockedOnceAndClosedByTheHost) {
    rv->showRxlPackages();
    auto* dock = rv->findChild<QDockWidget*>(QStringLiteral("displayRXLPackages"));
    ASSERT_NE(dock, nullptr);
    EXPECT_NE(dock->findChild<QWidget*>(QStringLiteral("componentPackagePage")), nullptr);
    rv->showRxlPackages();
    EXPECT_EQ(rv->findChildren<QDockWidget*>(QStringLiteral("displayRXLPackages")).size(), 1);
    // Two shows, but one call: the second show finds the existing dock and does not ask the host
    // to select the view again.
    EXPECT_EQ(host::testing::callCount("kos__eda_select_view"), 1);
    rv->closeRxlPackagesPage();
    EXPECT_EQ(host::testing::callCount("kos__eda_close_disp_pkg_page"), 1);
}

// ---- Administrator login ----

TEST_F(RunsTest, LoginShowsTheAdministratorActionsAndALogoutElsewhereHidesThem) {
    Ui_resviewMainWindow& ui = rv->form();
    EXPECT_FALSE(ui.actionQuillet_KEX->isVisible());
    {
        // The wrong password brings up one box, after which the second step logs in without one.
        // That is why two steps but only one text are expected.
        ModalDriver driver({typeAndOk(QStringLiteral("wrong")), typeAndOk(QString::fromLatin1(kAdminPassword))});
        ui.actionAdministrator_Login->trigger();
        EXPECT_EQ(driver.dialogSteps, 2);
        EXPECT_EQ(joined(driver.boxTexts), "Administrator password is incorrect; please retry.");
    }
    EXPECT_TRUE(ui.actionQuillet_KEX->isVisible());
    EXPECT_TRUE(ui.actionOpen_KEX->isVisible());
    EXPECT_FALSE(ui.actionAdministrator_Login->isEnabled());
    EXPECT_TRUE(ui.actionAdministrator_Logout->isEnabled());

    // Another window logs out; this one follows when it is activated, and its admin-only
    // actions ask the host again when they run.
    ASSERT_EQ(pim__login_logout_admin(), 0);
    host::testing::clearJournal();
    {
        ModalDriver driver;
        // The action is still visible, since the logout went past this window. Running it asks the
        // host, which ends in one box and no constraint window, and the refusal also hides the
        // action.
        ui.actionQuillet_KEX->trigger();
        EXPECT_EQ(driver.boxTexts.size(), 1);
    }
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
    EXPECT_FALSE(ui.actionQuillet_KEX->isVisible());
    ASSERT_EQ(pim__login_admin(kAdminPassword), 0);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers at once and leaves the event with the caller, so the result can be
    // checked on the next line, the same object can be sent again, and no real window activation
    // is needed.
    QApplication::sendEvent(rv, &activate);
    EXPECT_TRUE(ui.actionQuillet_KEX->isVisible());
    pim__login_logout_admin();
    QApplication::sendEvent(rv, &activate);
    EXPECT_FALSE(ui.actionQuillet_KEX->isVisible());
}

TEST_F(RunsTest, PasswordDialogueValidatesBeforeAskingTheHost) {
    struct Case {
        const char* current;
        const char* newPassword;
        const char* confirmation;
        const char* message;
        bool hostAsked;
    };
    // The current password "x" is wrong in the first four cases too, yet their messages concern
    // the new one. This shows that the new password is checked first and that the host is asked
    // only when both entries agree and are not empty.
    const Case cases[] = {
        {"x", "", "", "New password must not be empty; please retry.", false},
        {"x", "new", "", "New password must not be empty; please retry.", false},
        {"x", "", "new", "New password must not be empty; please retry.", false},
        {"x", "new", "other", "New password confirmation is incorrect; please retry.", false},
        {"wrong", "new", "new", "Administrator password is incorrect; please retry.", true},
    };
    for (const Case& c : cases) {
        host::testing::clearJournal();
        QString left;
        ModalDriver driver({[&](AdminLoginDialog& d) {
            // The step is built and run on the spot. Pressing OK returns only after the message
            // box has been answered, so the next line reads the password field as the refusal left
            // it. The queue is then empty and the driver's Cancel ends the dialogue.
            typeAndOk(c.current, c.newPassword, c.confirmation)(d);
            left = d.form().passwordLineEdit->text();
        }});
        rv->changeAdministratorPassword();
        EXPECT_EQ(joined(driver.boxTexts), c.message);
        EXPECT_EQ(host::testing::callCount("pim__login_change_admin_password"), c.hostAsked ? 1 : 0) << c.message;
        // The host's refusal clears the field, while a complaint about the new password leaves the
        // current one as typed.
        EXPECT_EQ(left.isEmpty(), c.hostAsked) << "a refusal empties the password field";
    }
}

// A password change writes the install tree: these tests work on a scratch copy of it.
class PasswordChangeTest : public RunsTest {
protected:
    QString installTree() override {
        EXPECT_TRUE(scratch.isValid());
        const QString copy = scratch.filePath(QStringLiteral("install"));
        EXPECT_TRUE(copyTree(QStringLiteral(JOV_INSTALL_DIR), copy));
        return copy;
    }
    // Reads the file in the install tree and not the host's configuration in memory, so a test can
    // tell a stored change from one that only the running host knows. The codec is set before the
    // first read because it decides how the text is decoded.
    QString storedHash() const {
        QSettings config(host::world().installFolder + "/" + host::kHostConfigFile, QSettings::IniFormat);
        config.setIniCodec("UTF-8");
        return config.value(QStringLiteral("admin_password_hash")).toString();
    }
    // Deletes the copied tree when the fixture goes.
    QTemporaryDir scratch;
};

TEST_F(PasswordChangeTest, PasswordChangeStoresOnlyANewHashAndClosingClearsTheFields) {
    const std::string before = host::world().config["admin_password_hash"];
    // Filled in by the step and used after the dialogue has closed, so the window must keep the
    // dialogue object alive and not delete it on closing.
    AdminLoginDialog* dialog = nullptr;
    {
        ModalDriver driver({[&](AdminLoginDialog& d) {
            dialog = &d;
            typeAndOk(QString::fromLatin1(kAdminPassword), QStringLiteral("n3w-secret"),
                      QStringLiteral("n3w-secret"))(d);
        }});
        rv->changeAdministratorPassword();
        EXPECT_TRUE(driver.boxTexts.isEmpty()) << joined(driver.boxTexts);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->form().passwordLineEdit->text().isEmpty());
    EXPECT_TRUE(dialog->form().newPasswordLineEdit->text().isEmpty());
    EXPECT_TRUE(dialog->form().newPasswordRetypeLineEdit->text().isEmpty());
    const std::string after = host::world().config["admin_password_hash"];
    EXPECT_NE(after, before);
    // rfind() with position 0 is a test for a prefix: the stored value has to be an encoded Argon2
    // hash. The next line makes sure that the password does not appear inside it.
    EXPECT_EQ(after.rfind("$argon2", 0), 0u);
    EXPECT_EQ(after.find("n3w-secret"), std::string::npos);
    EXPECT_EQ(storedHash().toStdString(), after) << "the install tree holds the new hash";
    // These two logins come before the scan of the journal and the log on purpose, so their
    // arguments are covered by it as well.
    EXPECT_NE(pim__login_admin(kAdminPassword), 0);
    EXPECT_EQ(pim__login_admin("n3w-secret"), 0);
    // Neither password reached the journal or the log.
    for (const host::Call& call : host::world().journal) {
        EXPECT_EQ(call.args.find("n3w-secret"), std::string::npos) << call.name;
        EXPECT_EQ(call.args.find(kAdminPassword), std::string::npos) << call.name;
    }
    for (const std::string& line : host::testing::logLines()) {
        EXPECT_EQ(line.find("n3w-secret"), std::string::npos);
        EXPECT_EQ(line.find(kAdminPassword), std::string::npos);
    }
}

TEST_F(PasswordChangeTest, AChangeThatCannotBeStoredFailsAndTheOldPasswordStays) {
    const QString before = storedHash();
    // An empty hash before and after would compare equal and make the check on the unchanged hash
    // worthless.
    ASSERT_FALSE(before.isEmpty());
    // The configuration folder has become a file: the host cannot write its configuration.
    const QString misc = host::world().installFolder + "/misc";
    // With a plain file in the folder's place, creating or replacing anything below that path
    // fails. This works on the scratch copy, never on the install tree the other tests use.
    ASSERT_TRUE(QDir(misc).removeRecursively());
    QFile blocker(misc);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalDriver driver(
        {typeAndOk(QString::fromLatin1(kAdminPassword), QStringLiteral("n3w-secret"), QStringLiteral("n3w-secret"))});
    rv->changeAdministratorPassword();
    // A change that cannot be stored is reported with the same text as a wrong password, although
    // the password given is right. The checks below make sure that memory was not left with a hash
    // the file does not have.
    EXPECT_EQ(joined(driver.boxTexts), "Administrator password is incorrect; please retry.");
    EXPECT_EQ(host::world().config["admin_password_hash"], before.toStdString());
    EXPECT_NE(pim__login_admin("n3w-secret"), 0);
    EXPECT_EQ(pim__login_admin(kAdminPassword), 0);
}

TEST_F(RunsTest, HostFailureDuringLoginLoginsNobody) {
    // The password is right but the host's call fails, which has to count as a refusal. The single
    // step is then used up, and the driver's Cancel closes the dialogue.
    host::testing::failCall("pim__login_admin", 1, 4711);
    ModalDriver driver({typeAndOk(QString::fromLatin1(kAdminPassword))});
    rv->administratorLogin();
    EXPECT_EQ(joined(driver.boxTexts), "Administrator password is incorrect; please retry.");
    EXPECT_FALSE(rv->isAdministratorLoggedIn());
    EXPECT_FALSE(rv->form().actionQuillet_KEX->isVisible());
}

// ---- The Run menu's dispatcher ----

// The entry of a run menu (or one of its submenus) with that text and data.
QAction* runMenuEntry(QMenu* menu, const QString& text, int tag) {
    // Searches the submenus too. The text alone would not do, because a supplier can be listed
    // both locally and from the cloud service; only the tag tells the two apart.
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->text() == text && a->data() == QVariant(tag)) return a;
    return nullptr;
}

TEST_F(RunsTest, RunMenuEntriesRunWhatTheirDataNames) {
    struct Case {
        const char* entry;
        int tag;
        const char* checklist;  // what the editor runs, "" for none
        const char* statusRow;  // a run-status row that the entry makes or refreshes
    };
    const Case cases[] = {
        {"drill_checks", Resview::RunChecklistTag, "drill_checks", "drill_checks"},
        {"quick_checks", Resview::CopyLibraryTag, "quick_checks", "quick_checks"},
        {"Fabrikon", Resview::SupplierTag, "", "Fabrikon::Standard Class 2"},
        {"Nordlam", Resview::CloudSupplierTag, "", "Nordlam::Flex Basic"},
    };
    ModalDriver driver;  // a supplier's update question answered "Update and Run"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString name = QString::fromLatin1(c.entry);
        // Looked up anew in each round, because the run of the round before may have rebuilt the
        // menus and deleted their entries.
        QAction* entry = runMenuEntry(rv->form().menuRun, name, c.tag);
        ASSERT_NE(entry, nullptr);
        // Unticked first, so that the later count shows that the run ticked it again: an unticked
        // entry reads "-drill_checks" in filterEntries() and does not match the bare name.
        if (*c.checklist) rv->selectChecklistInFilter(name, -1, false, false);
        host::testing::clearJournal();
        entry->trigger();
        const std::string run = host::testing::lastArgs("kos__comm_name_exec_params");
        if (*c.checklist) {
            EXPECT_NE(run.find(std::string("\"chklist_run\", 3, chklist=\"") + c.checklist + "\""), std::string::npos)
                << run;
            EXPECT_EQ(host::testing::callCount("kos__comm_name_exec_params"), 1) << "run once";
            // Checked again in the filter, and listed for the Run Checklist menu.
            EXPECT_EQ(filterEntries().count(name), 1) << joined(filterEntries());
            EXPECT_TRUE(rv->isChecklistListed(name));
            EXPECT_NE(runMenuEntry(rv->form().menuRun_Checklist, name, Resview::RunChecklistTag), nullptr);
        }
        EXPECT_NE(statusRow(QString::fromLatin1(c.statusRow)), nullptr);
    }
    // At most the one update question of the local supplier; any further box would be an error
    // message.
    EXPECT_TRUE(driver.boxTexts.size() <= 1) << joined(driver.boxTexts);
    // A copied checklist leaves the Copy and Run menu.
    EXPECT_EQ(runMenuEntry(rv->form().menuRun, QStringLiteral("quick_checks"), Resview::CopyLibraryTag), nullptr);
}

TEST_F(RunsTest, RunMenuEntriesWithoutARunRunNothing) {
    QAction other(QStringLiteral("drill_checks"), rv->form().menuRun_Checklist);
    // The text reads like the run tag, and the entry's title names a real checklist. The
    // dispatcher therefore has to look at the type of the data and not only at what it converts
    // to.
    other.setData(QStringLiteral("-777"));  // not an int
    rv->form().menuRun_Checklist->addAction(&other);
    host::testing::clearJournal();
    for (QAction* a : {&other, rv->form().runLocallyAction}) a->trigger();
    // Separators are actions too and can be triggered, but they carry no tag.
    for (QAction* a : rv->form().menuRun->actions())
        if (a->isSeparator()) a->trigger();
    EXPECT_EQ(host::testing::callCount("kos__comm_name_exec_params"), 0);
    EXPECT_EQ(rv->runMode(), 1) << "the run-mode action still sets the mode";
}

TEST_F(RunsTest, AssemblyMergeEntryRunsTheMergeOnly) {
    JovAssemblyMergeSetup* setup = rv->form().assemblyMergeWidget->setup();
    ASSERT_NE(setup, nullptr);
    QSignalSpy merged(setup, &JovAssemblyMergeSetup::assemblyMergeDone);
    QAction entry(QStringLiteral("kardo_assembly_merge"), rv->form().menuRun_Checklist);
    // Cast to int because the dispatcher expects integer data; the enum value stored under its own
    // type would not count as a tag.
    entry.setData(static_cast<int>(Resview::RunChecklistTag));
    rv->form().menuRun_Checklist->addAction(&entry);
    host::testing::clearJournal();
    entry.trigger();
    // The merge reports its end once, and the checks below show that neither a checklist run nor a
    // status query went along with it.
    EXPECT_EQ(merged.count(), 1);
    EXPECT_EQ(host::testing::lastArgs("kos__comm_name_exec_params").find("chklist_run"), std::string::npos)
        << host::testing::lastArgs("kos__comm_name_exec_params");
    EXPECT_EQ(host::testing::callCount("tav__act_get_chk_res_status"), 0) << "no run status";
}

TEST_F(RunsTest, AFailedCopyShowsTheErrorAndRunsNothing) {
    ModalDriver driver;
    QAction entry(QStringLiteral("no_such_checklist"), rv->form().menuRun_Checklist);
    entry.setData(static_cast<int>(Resview::CopyDcTag));
    rv->form().menuRun_Checklist->addAction(&entry);
    // Counted before the trigger, to show that a failed copy leaves no half-made checklist in the
    // window's list.
    const int checklists = rv->stepChecklists().size();
    host::testing::clearJournal();
    entry.trigger();
    EXPECT_EQ(driver.boxTexts.size(), 1);
    EXPECT_EQ(host::testing::callCount("kos__comm_name_exec_params"), 0);
    EXPECT_EQ(rv->stepChecklists().size(), checklists);
    EXPECT_FALSE(rv->isChecklistListed(QStringLiteral("no_such_checklist")));
}

// ---- Runs from the checklist editor ----

TEST_F(RunsTest, EditorRunShowsItsChecklistAndTheOthersWhenTicked) {
    rv->openChecklistInEditor(QStringLiteral("signal_checks"));
    auto* editor = rv->findChild<ChecklistEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->checklist().name, QStringLiteral("signal_checks"));
    host::testing::clearJournal();
    editor->runChecklist();
    // The editor runs a temporary copy, so the editor command names tmpName and not signal_checks.
    EXPECT_NE(host::testing::lastArgs("kos__comm_name_exec_params").find(editor->checklist().tmpName.toStdString()),
              std::string::npos);
    // The editor's copy stands checked for the checklist it copies; the others wait unchecked.
    EXPECT_EQ(joined(filterEntries()),
              "signal_checks, |, -mask_checks, -drill_checks, -assembly_checks, -fabrication_checks, "
              "-compare_checks, -netlist_checks, -assembly_merge");
    bool checked = false;
    QVariant info;
    ASSERT_TRUE(rv->checklistFilter()->itemInfo(1, checked, info));
    // The filter entry still reads signal_checks but carries the id of the editor's copy, so
    // showing and hiding goes by the results of the copy.
    EXPECT_EQ(info.toInt(), editor->checklist().id);
    // The run's results show, and nothing else; ticking another entry brings its results back.
    const QMap<QString, double> shown = areaShares();
    // Only one checklist is shown, so its area holds the whole share. Solder is not in the summary
    // then and reads as 0.0 from the map.
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("Etch")), 100.0) << joined(shown.keys());
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("Solder")), 0.0);
    VCheckBoxList* filter = rv->checklistFilter();
    filter->setItemChecked(filter->findText(QStringLiteral("mask_checks")), true);
    // The window takes up the ticks when the filter's popup closes, so the test sends that signal
    // after changing the entry.
    emit filter->popupHidden();
    const QMap<QString, double> ticked = areaShares();
    EXPECT_GT(ticked.value(QStringLiteral("Etch")), 0.0);
    EXPECT_GT(ticked.value(QStringLiteral("Solder")), 0.0);
    // A library or design-centre change in the editor rebuilds the run menus.
    auto* stale = new QAction(QStringLiteral("stale"), rv->form().menuRun_Checklist);
    rv->form().menuRun_Checklist->addAction(stale);
    // Becomes null when the action is deleted. Together with the check on the menu's actions this
    // separates the two stages: off the menu at once, deleted later.
    QPointer<QAction> watched(stale);
    emit editor->LibraryOrDcChanged();
    EXPECT_FALSE(rv->form().menuRun_Checklist->actions().contains(stale));
    // Entries go once the event loop runs: a triggered entry may be rebuilding its own menu.
    destroyLater();
    EXPECT_TRUE(watched.isNull());
    // A host failure during that rebuild ends in the error box, not in a throw through the signal.
    host::testing::clearJournal();
    rv->refreshRunMenus();
    // Records which host calls a rebuild makes and lets the first of them fail, so the test holds
    // even if the order of the calls changes.
    const std::vector<std::string> calls = host::testing::callNames();
    ASSERT_FALSE(calls.empty());
    host::testing::failCall(calls.front(), 1, 4711);
    ModalDriver driver;
    emit editor->LibraryOrDcChanged();
    EXPECT_EQ(driver.boxTexts.size(), 1) << calls.front();
}

}  // namespace
