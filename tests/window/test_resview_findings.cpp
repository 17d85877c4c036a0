// Findings filed from a result page of an opened window on the sample step: the report tree they
// build, their measurements' reported tags and the tree's counts under host failures, the issue
// pane's canned messages under the shared lock, the report entity in the job folder and the
// reported-count check at set-up.
#include "window_fixture.h"

#include "answer_box.h"

#include "EBoardView.h"
#include "InternalException.h"
#include "RepTree.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_ireportservices.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_repissue.h"
#include "dashboard/jov_res.h"
#include "model/jov_aaman.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_types.h"
#include "panes/jov_hist.h"
#include "panes/jov_resdetail.h"
#include "pim.h"
#include "reports/jov_cannedmessages.h"
#include "window/jov_resview.h"
#include "world/BridgeData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cmath>
#include <functional>
#include <ostream>

#include <unistd.h>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

const QString kName = QStringLiteral("name");

class ReportActionsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(jobDir.isValid());
        // The job's files and the shared folder live in scratch folders, never in the samples.
        host::world().jobs.back()->folder = jobDir.path();
        share = jobDir.filePath(QStringLiteral("share"));
        ASSERT_TRUE(QDir().mkpath(share));
        host::world().reportShareFolder = share;
        beforeOpen();
        open(startTab());
    }
    virtual void beforeOpen() {}
    // The host forgets the report documents it read, as a new session's host would.
    static void dropStoredReports() {
        for (auto& entry : host::world().reportEntities) {
            delete entry.second.record->report;
            entry.second.record->report = nullptr;
        }
    }
    // No result of the step is flagged.
    void clearTags() {
        for (host::Checklist& c : step->checklists)
            for (host::Action& a : c.actions)
                for (host::Category& cat : a.categories)
                    for (host::Measurement& meas : cat.measurements) meas.tags = 0;
    }
    // The tab the window opens on.
    virtual const char* startTab() const { return "Etch"; }

    void open(const char* tab = "Etch") {
        host::testing::setWindowsOff(false);  // an open without windows builds nothing
        // A box that the open shows is answered Ok and named.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                openBoxes << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        closer.start();
        int n = -2;
        ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, tab), 0);
        closer.stop();
        ASSERT_GE(n, 0);
        jovNum = n;
        rv = jov_instances[n].rv;
        ASSERT_NE(rv, nullptr) << [] {
            std::string all;
            for (const std::string& line : host::testing::logLines()) all += line + "\n";
            return all;
        }();
        dashboard = rv->form().resultViewerWidget;
        host::testing::setWindowsOff(true);
        page = dashboard->currentResultViewer();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->proxy(), nullptr);
        pane = page->reportIssue();
        ASSERT_NE(pane, nullptr);
    }

    // Selects top node row and steps onto its result number k (from 0); the current record.
    meas_index_struc* stepTo(int row, int k = 0) {
        const QModelIndex top = page->proxy()->index(row, 0);
        page->treeView()->setCurrentIndex(top);
        page->selectIndex(top);
        for (int i = 0; i <= k; ++i) page->gotoNextResult();
        return page->currentMeasData();
    }
    void select(const QModelIndex& index) {
        page->treeView()->setCurrentIndex(index);
        page->selectIndex(index);
    }
    // The first node below parent (depth first) that pred accepts.
    QModelIndex findNode(const std::function<bool(const QModelIndex&)>& pred,
                         const QModelIndex& parent = QModelIndex()) const {
        for (int row = 0; row < page->proxy()->rowCount(parent); ++row) {
            const QModelIndex index = page->proxy()->index(row, 0, parent);
            if (pred(index)) return index;
            const QModelIndex below = findNode(pred, index);
            if (below.isValid()) return below;
        }
        return {};
    }
    void setIssue(const QString& text, int priority = 0) {
        pane->form().issueComboBox->setEditText(text);
        pane->form().issueSeverityComboBox->setCurrentIndex(priority);
    }
    bool tagged(const meas_index_struc* m) const {
        QPoint point;
        bool viewed = false, toBeFixed = false, ignored = false, reported = false, solved = false, previous = false;
        rv->boardViewer()->getMeasFilterInfo(m, point, &viewed, &toBeFixed, &ignored, &reported, &solved, &previous,
                                             nullptr, nullptr, nullptr);
        return reported;
    }
    int findings() const { return rv->report()->countItemsByTag(QStringLiteral("Measurement")); }
    // The report's measurement items, or its level items of one type, below under (the whole
    // document by default), in document order.
    QList<RepItem*> itemsOf(const QString& kind, RepItem* under = nullptr) const {
        QList<RepItem*> found;
        const std::function<void(RepItem*)> walk = [&](RepItem* item) {
            for (int i = 0; i < item->childCount(); ++i) {
                RepItem* child = item->child(i);
                if (kind == QLatin1String("Measurement") ? child->tag() == kind
                                                         : child->attribute(QStringLiteral("type")) == kind)
                    found << child;
                walk(child);
            }
        };
        if (RepItem* start = under ? under : rv->report()->findRepItem(QStringLiteral("ReportBody"))) walk(start);
        return found;
    }
    RepItem* area() const {
        RepItem* body = rv->report()->findRepItem(QStringLiteral("ReportBody"));
        return body && body->childCount() ? body->child(0) : nullptr;
    }
    // The issue items under the area, by name.
    QStringList issues() const {
        QStringList names;
        if (RepItem* a = area())
            for (int i = 0; i < a->childCount(); ++i) names << a->child(i)->attribute(kName);
        return names;
    }
    QString message(const QString& text) const {
        QString who;
        QString date;
        rv->reportServices()->userNameAndDate(who, date);
        return QStringLiteral("%1 (%2): %3").arg(who, date, text);
    }
    QStringList paneItems() const {
        QStringList items;
        for (int i = 0; i < pane->form().issueComboBox->count(); ++i) items << pane->form().issueComboBox->itemText(i);
        return items;
    }

    QTemporaryDir jobDir;
    QStringList openBoxes;
    QString share;
    int jovNum = -1;
    Resview* rv = nullptr;
    JovDashboard* dashboard = nullptr;
    ResultViewer* page = nullptr;
    ReportIssue* pane = nullptr;
};

TEST_F(ReportActionsTest, ReportCurrentFilesTheResultAndRemoveCurrentTakesItBack) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    setIssue(QStringLiteral("Too close"));
    host::world().windows.changedEntities.clear();
    rv->form().actionReport_and_Move_to_Next->setChecked(false);
    rv->form().actionAdd_Measurement_to_Report->trigger();

    EXPECT_EQ(findings(), 1);
    EXPECT_TRUE(tagged(m));
    EXPECT_EQ(page->reportedResultCount(), 1);
    EXPECT_FALSE(host::world().windows.changedEntities.empty());
    // Area -> issue -> one item per tree level -> the measurement with its texts and snapshots.
    RepItem* a = area();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->attribute(QStringLiteral("type")), QStringLiteral("Assessment-Area"));
    ASSERT_EQ(a->childCount(), 1);
    RepItem* issue = a->child(0);
    EXPECT_EQ(issue->attribute(kName), message(QStringLiteral("Too close")));
    EXPECT_EQ(issue->attribute(QStringLiteral("type")), QStringLiteral("Issue"));
    EXPECT_EQ(issue->attribute(QStringLiteral("Issue-Severity")), QStringLiteral("Critical"));
    RepItem* finding = issue->findByTag(QStringLiteral("Measurement"));
    ASSERT_NE(finding, nullptr);
    int levels = 0;
    for (RepItem* up = finding->parentItem(); up != issue; up = up->parentItem()) ++levels;
    EXPECT_EQ(levels, 2);  // category and action
    for (const char* attr : {"Measurement", "Layer", "Severity", "Image", "Overview"})
        EXPECT_TRUE(finding->attributes().attrExists(QString::fromLatin1(attr))) << attr;
    EXPECT_EQ(page->currentIssueMessage(), message(QStringLiteral("Too close")));
    EXPECT_FALSE(rv->form().actionAdd_Measurement_to_Report->isEnabled());
    EXPECT_TRUE(rv->form().actionRemove_Measurement_from_Report->isEnabled());

    rv->form().actionRemove_Measurement_from_Report->trigger();
    EXPECT_EQ(findings(), 0);
    EXPECT_FALSE(tagged(m));
    EXPECT_EQ(page->reportedResultCount(), 0);
    // Removing what holds no finding moves no count.
    page->removeCurrentFromReport();
    EXPECT_EQ(page->reportedResultCount(), 0);
    EXPECT_TRUE(rv->form().actionAdd_Measurement_to_Report->isEnabled());
}

TEST_F(ReportActionsTest, ReReportingMovesTheFindingAndJoinsBothMessagesInTheNewIssue) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    setIssue(QStringLiteral("first"));
    page->addCurrentToReport();
    setIssue(QStringLiteral("second"));
    page->addCurrentToReport();

    EXPECT_EQ(findings(), 1);  // moved, not copied
    EXPECT_TRUE(tagged(m));
    EXPECT_EQ(page->reportedResultCount(), 1);
    const QString joined = message(QStringLiteral("first")) + QLatin1Char('\n') + message(QStringLiteral("second"));
    EXPECT_EQ(issues(), QStringList({message(QStringLiteral("first")), joined}));
    EXPECT_EQ(page->currentIssueMessage(), joined);
}

// The detail pane's comments row: the issue the shown result's finding is filed under.
TEST_F(ReportActionsTest, TheDetailPaneShowsTheIssueOfTheShownResultsFinding) {
    ResultDetails* details = dashboard->currentViewer()->detailPane();
    const auto comments = [details] {
        for (const QString& line : details->detailsText().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Comments\t"))) return line.mid(9);
        return QStringLiteral("<none>");
    };
    ASSERT_NE(stepTo(0, 0), nullptr);
    EXPECT_EQ(comments(), QStringLiteral("<none>"));
    setIssue(QStringLiteral("Too close"));
    page->addCurrentToReport();
    EXPECT_EQ(comments(), message(QStringLiteral("Too close")));

    // An unreported result of the same node shows none; stepping back shows it again.
    ASSERT_NE(stepTo(0, 1), nullptr);
    EXPECT_EQ(comments(), QStringLiteral("<none>"));
    ASSERT_NE(stepTo(0, 0), nullptr);
    EXPECT_EQ(comments(), message(QStringLiteral("Too close")));

    // Re-reported: both messages, the second on a continuation line of the value column.
    setIssue(QStringLiteral("Still too close"));
    page->addCurrentToReport();
    const QString text = details->detailsText();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Comments\t%1\n\t%2")
                          .arg(message(QStringLiteral("Too close")), message(QStringLiteral("Still too close")))))
        << text.toStdString();

    // Taken out of the report: the comments go with the finding.
    page->removeCurrentFromReport();
    EXPECT_EQ(comments(), QStringLiteral("<none>"));
}

TEST_F(ReportActionsTest, IssueItemsStandInPriorityOrder) {
    ASSERT_NE(stepTo(0, 0), nullptr);
    setIssue(QStringLiteral("low"), 3);
    page->addCurrentToReport();
    ASSERT_NE(stepTo(0, 1), nullptr);
    setIssue(QStringLiteral("medium"), 2);
    page->addCurrentToReport();
    ASSERT_NE(stepTo(0, 2), nullptr);
    setIssue(QStringLiteral("critical"), 0);
    page->addCurrentToReport();
    EXPECT_EQ(issues(), QStringList({message(QStringLiteral("critical")), message(QStringLiteral("medium")),
                                     message(QStringLiteral("low"))}));
    EXPECT_EQ(findings(), 3);
}

TEST_F(ReportActionsTest, GroupAddsOnlyTheUnreportedAndRemoveAllTakesEveryIssueBack) {
    meas_index_struc* first = stepTo(0);
    ASSERT_NE(first, nullptr);
    setIssue(QStringLiteral("one"));
    page->addCurrentToReport();
    // The node's results under a second issue: the reported one is not added again.
    QList<meas_index_struc*> results;
    ASSERT_TRUE(page->currentNodeResults(results));
    setIssue(QStringLiteral("two"));
    page->addGroupToReport();
    EXPECT_EQ(findings(), results.size());
    EXPECT_EQ(page->reportedResultCount(), results.size());
    EXPECT_EQ(issues().size(), 2);
    for (meas_index_struc* m : results) EXPECT_TRUE(tagged(m));
    EXPECT_FALSE(rv->form().actionAdd_to_Report->isEnabled());
    EXPECT_TRUE(rv->form().actionRemove_from_Report->isEnabled());

    page->removeGroupFromReport();
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(page->reportedResultCount(), 0);
    for (meas_index_struc* m : results) EXPECT_FALSE(tagged(m));
    EXPECT_TRUE(rv->form().actionAdd_to_Report->isEnabled());
    EXPECT_FALSE(rv->form().actionRemove_from_Report->isEnabled());
}

// Filing a node writes what filing its results one at a time writes: the action levels name the
// checklist and so do the measurements, whichever of the page's views have listed their results.
TEST_F(ReportActionsTest, FilingANodeNamesTheChecklistAsFilingOneResultDoes) {
    const QModelIndex top = page->proxy()->index(0, 0);
    ASSERT_TRUE(top.isValid());
    select(top);
    page->addGroupToReport();
    const QList<RepItem*> actions = itemsOf(QStringLiteral("Action"));
    ASSERT_FALSE(actions.isEmpty());
    QStringList grouped;
    for (RepItem* action : actions) {
        const QString checklist = action->attribute(QStringLiteral("Checklist"));
        EXPECT_FALSE(checklist.isEmpty()) << action->attribute(kName).toStdString();
        for (RepItem* finding : itemsOf(QStringLiteral("Measurement"), action)) {
            EXPECT_TRUE(finding->attribute(kName).startsWith(checklist + QLatin1Char('-')))
                << finding->attribute(kName).toStdString();
            grouped << finding->attribute(kName);
        }
    }
    EXPECT_EQ(grouped.size(), findings());
    const QString checklist = actions[0]->attribute(QStringLiteral("Checklist"));

    page->removeGroupFromReport();
    ASSERT_EQ(findings(), 0);
    ASSERT_NE(stepTo(0, 0), nullptr);
    page->addCurrentToReport();
    const QList<RepItem*> single = itemsOf(QStringLiteral("Measurement"));
    ASSERT_EQ(single.size(), 1);
    EXPECT_TRUE(grouped.contains(single[0]->attribute(kName))) << single[0]->attribute(kName).toStdString();
    const QList<RepItem*> singleActions = itemsOf(QStringLiteral("Action"));
    ASSERT_EQ(singleActions.size(), 1);
    EXPECT_EQ(singleActions[0]->attribute(QStringLiteral("Checklist")), checklist);
}

// A report stored while node filings left the checklist's name out of its findings still reads
// back, counts, and its findings are still the results' own: removed, or moved when filed again.
TEST_F(ReportActionsTest, AStoredFindingNamedWithoutItsChecklistIsStillTheResultsOwn) {
    meas_index_struc* m = stepTo(0, 0);
    ASSERT_NE(m, nullptr);
    const meas_index_struc key = *m;
    setIssue(QStringLiteral("first"));
    page->addCurrentToReport();
    ASSERT_NE(stepTo(0, 1), nullptr);
    page->addCurrentToReport();
    ASSERT_EQ(findings(), 2);
    ASSERT_EQ(rv->saveJob(), 0);
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    destroyLater();
    dropStoredReports();
    // The stored file as such a filing wrote it: no checklist name in the action or the names.
    const QString path = QDir(jobDir.path()).filePath(step->name + QStringLiteral("/jov_report.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    const QRegularExpression measurementName(
        QStringLiteral("(<item tag=\"Measurement\">\\s*<attr name=\"name\">)[^<-]+-"));
    ASSERT_EQ(xml.count(measurementName), 2);
    xml.replace(measurementName, QStringLiteral("\\1-"));
    xml.replace(QRegularExpression(QStringLiteral("(<attr name=\"Checklist\">)[^<]*")), QStringLiteral("\\1"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    open();
    EXPECT_TRUE(openBoxes.isEmpty()) << openBoxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(findings(), 2);
    for (RepItem* finding : itemsOf(QStringLiteral("Measurement")))
        ASSERT_TRUE(finding->attribute(kName).startsWith(QLatin1Char('-'))) << finding->attribute(kName).toStdString();
    EXPECT_TRUE(tagged(&key));
    EXPECT_EQ(page->reportedResultCount(), 2);
    // Filed again under another issue: it moves, it is not filed twice.
    ASSERT_NE(stepTo(0, 0), nullptr);
    EXPECT_EQ(page->currentIssueMessage(), message(QStringLiteral("first")));
    setIssue(QStringLiteral("second"));
    page->addCurrentToReport();
    EXPECT_EQ(findings(), 2);
    EXPECT_EQ(page->reportedResultCount(), 2);
    // Removed: the other stored finding goes with its result.
    ASSERT_NE(stepTo(0, 1), nullptr);
    EXPECT_TRUE(rv->form().actionRemove_Measurement_from_Report->isEnabled());
    page->removeCurrentFromReport();
    EXPECT_EQ(findings(), 1);
    EXPECT_EQ(page->reportedResultCount(), 1);
}

TEST_F(ReportActionsTest, AFindingAndItsTagNeverDivergeWhenTheHostRefuses) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    host::testing::failCall("setReportedTag", 1, 4711);
    EXPECT_THROW(page->addCurrentToReport(), InternalException);
    EXPECT_EQ(findings(), 0);
    EXPECT_FALSE(tagged(m));
    EXPECT_EQ(page->reportedResultCount(), 0);

    page->addCurrentToReport();
    ASSERT_EQ(findings(), 1);
    host::testing::failCall("setReportedTag", 1, 4711);
    EXPECT_THROW(page->removeCurrentFromReport(), InternalException);
    EXPECT_EQ(findings(), 1);
    EXPECT_TRUE(tagged(m));
    EXPECT_EQ(page->reportedResultCount(), 1);
}

TEST_F(ReportActionsTest, SavingTheJobWritesTheReportEntityIntoTheJobFolder) {
    ASSERT_NE(stepTo(0), nullptr);
    setIssue(QStringLiteral("Saved & <kept> \"as is\""));
    page->addCurrentToReport();
    ASSERT_EQ(rv->saveJob(), 0);
    const QString path = QDir(jobDir.path()).filePath(step->name + QStringLiteral("/jov_report.xml"));
    ASSERT_TRUE(QFile::exists(path));
    RepModel stored;
    ASSERT_TRUE(stored.loadReport(path));
    EXPECT_EQ(stored.countItemsByTag(QStringLiteral("Measurement")), 1);
    RepItem* body = stored.findRepItem(QStringLiteral("ReportBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->child(0)->child(0)->attribute(kName), message(QStringLiteral("Saved & <kept> \"as is\"")));
}

TEST_F(ReportActionsTest, AReportThatDisagreesWithTheFlagsIsResetAfterTheLoadAndLogged) {
    ASSERT_NE(stepTo(0), nullptr);
    page->addCurrentToReport();
    ASSERT_EQ(rv->saveJob(), 0);
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    destroyLater();
    // A new session: the host has its report entity again, but no measurement is flagged.
    clearTags();
    dropStoredReports();
    host::testing::clearLog();
    open();
    EXPECT_EQ(findings(), 0);
    ASSERT_EQ(openBoxes.size(), 1);
    EXPECT_TRUE(openBoxes[0].startsWith(QStringLiteral("The number of reported measurements is inconsistent")));
    bool logged = false;
    for (const std::string& line : host::testing::logLines("WARNING"))
        logged = logged || line.find("held 1 reported measurements, the loaded results flag 0") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Flags lost with a damaged tags file: the reset keeps the findings in a copy beside the report
// and says where; a copy already there is never written over.
TEST_F(ReportActionsTest, AResetTheUserDidNotAskForKeepsTheFindingsInACopy) {
    const QString path = QDir(jobDir.path()).filePath(step->name + QStringLiteral("/jov_report.xml"));
    const QString firstCopy = path + QStringLiteral(".before-reset");
    for (const QString& copy : {firstCopy, firstCopy + QStringLiteral(".2")}) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_NE(stepTo(0), nullptr);
        page->addCurrentToReport();
        ASSERT_NE(stepTo(1), nullptr);
        page->addCurrentToReport();
        ASSERT_EQ(findings(), 2);
        ASSERT_EQ(rv->saveJob(), 0);
        ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
        destroyLater();
        clearTags();
        dropStoredReports();
        openBoxes.clear();
        open();
        EXPECT_EQ(findings(), 0);
        ASSERT_EQ(openBoxes.size(), 1);
        EXPECT_TRUE(openBoxes[0].endsWith(QStringLiteral("Its findings are kept in '%1'.").arg(copy)))
            << openBoxes[0].toStdString();
        RepModel kept;
        ASSERT_TRUE(kept.loadReport(copy));
        EXPECT_EQ(kept.countItemsByTag(QStringLiteral("Measurement")), 2);
        // The reset report is saved; the copy stays.
        ASSERT_EQ(rv->saveJob(), 0);
        RepModel saved;
        ASSERT_TRUE(saved.loadReport(path));
        EXPECT_EQ(saved.countItemsByTag(QStringLiteral("Measurement")), 0);
        EXPECT_TRUE(kept.loadReport(copy));
        EXPECT_EQ(kept.countItemsByTag(QStringLiteral("Measurement")), 2);
    }
    RepModel first;
    ASSERT_TRUE(first.loadReport(firstCopy));
    EXPECT_EQ(first.countItemsByTag(QStringLiteral("Measurement")), 2);
}

TEST_F(ReportActionsTest, AResetDuringTheSessionKeepsTheFindingsOrSaysWhyItCannot) {
    const QString folder = QDir(jobDir.path()).filePath(step->name);
    const auto resetByALoad = [this] {
        clearTags();
        host::testing::clearLog();
        rv->reloadAllResults(QString());
        EXPECT_EQ(findings(), 0);
        QStringList warnings;
        for (const std::string& line : host::testing::logLines("WARNING")) warnings << QString::fromStdString(line);
        return warnings.join(QLatin1Char('\n'));
    };
    // The job was never saved: the copy makes the step's folder.
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_NE(stepTo(0), nullptr);
    page->addCurrentToReport();
    const QString copy = folder + QStringLiteral("/jov_report.xml.before-reset");
    EXPECT_TRUE(resetByALoad().contains(QStringLiteral("Its findings are kept in '%1'.").arg(copy)));
    RepModel kept;
    ASSERT_TRUE(kept.loadReport(copy));
    EXPECT_EQ(kept.countItemsByTag(QStringLiteral("Measurement")), 1);

    // No folder can be made where the step's is: the log says why there is no copy.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_NE(stepTo(0), nullptr);
    page->addCurrentToReport();
    EXPECT_TRUE(resetByALoad().contains(
        QStringLiteral("No copy of its findings could be kept: '%1' cannot be written.").arg(copy)));
}

TEST_F(ReportActionsTest, AResetClearsTheFlagsAndTheTreesCounts) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    const meas_index_struc key = *m;
    page->addCurrentToReport();
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    destroyLater();
    // The flag stays, the report went: the next open counts one flagged result, finds none.
    dropStoredReports();
    open();
    ASSERT_EQ(openBoxes.size(), 1);
    EXPECT_FALSE(tagged(&key));
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(page->reportedResultCount(), 0);
}

TEST_F(ReportActionsTest, AStoredReportIsReadBackWhenItsFlagsAgree) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    const meas_index_struc key = *m;  // the record goes with the window
    page->addCurrentToReport();
    ASSERT_EQ(rv->saveJob(), 0);
    ASSERT_EQ(jov__proxy_close_jov(jovNum, 0, nullptr), 0);
    destroyLater();
    dropStoredReports();
    open();
    EXPECT_TRUE(openBoxes.isEmpty());
    EXPECT_EQ(findings(), 1);
    EXPECT_TRUE(tagged(&key));
    EXPECT_EQ(page->reportedResultCount(), 1);
}

TEST_F(ReportActionsTest, GoToConstraintAsksForThePermissionWhenItRuns) {
    host::Checklist& chk = step->checklists.front();
    chk.supplier = QStringLiteral("AB");
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    host::testing::clearJournal();
    host::testing::failCall("tav__act_check_permission", 0, 4711);
    page->gotoKexConstraint();
    EXPECT_EQ(host::testing::callCount("supplierNameFromChecklist"), 0);  // a failed query: not permitted
    host::world().failures.clear();
    page->gotoKexConstraint();
    EXPECT_EQ(host::testing::callCount("supplierNameFromChecklist"), 1);
    // No supplier lists the checklist: the warning is shown, the constraint screen stays shut and
    // no override cursor is left behind.
    EXPECT_EQ(host::testing::callCount("openKexWindow"), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportActionsTest, GoToConstraintOfTheWindowNeedsTheAdministrator) {
    step->checklists.front().supplier = QStringLiteral("AB");
    ASSERT_NE(stepTo(0), nullptr);
    QAction* action = rv->form().actionGoto_KEX_Constraint;
    action->setEnabled(true);
    // Shown for a login that another window has ended since.
    ASSERT_EQ(pim__login_admin("jov-admin"), 0);  // the sample install's password (README)
    rv->updateAdministratorActions();
    ASSERT_EQ(pim__login_logout_admin(), 0);
    host::testing::clearJournal();
    EXPECT_EQ(answerBox([&] { action->trigger(); }).toStdString(),
              "This action needs the administrator to be logged in.");
    EXPECT_EQ(host::testing::callCount("tav__act_check_permission"), 0);
    EXPECT_EQ(host::testing::callCount("supplierNameFromChecklist"), 0);
    EXPECT_FALSE(action->isVisible());
    // Logged in, the page goes on to its checklist's supplier.
    ASSERT_EQ(pim__login_admin("jov-admin"), 0);
    action->trigger();
    EXPECT_EQ(host::testing::callCount("supplierNameFromChecklist"), 1);
}

TEST_F(ReportActionsTest, AddCommentFilesTheCurrentResultOrTheNodeUnderTheTypedIssue) {
    meas_index_struc* m = stepTo(0);
    ASSERT_NE(m, nullptr);
    setIssue(QStringLiteral("  note  "));
    ASSERT_TRUE(pane->form().addCommentPushButton->isEnabled());
    pane->form().addCommentPushButton->click();
    EXPECT_EQ(findings(), 1);
    EXPECT_TRUE(tagged(m));
    EXPECT_EQ(issues(), QStringList({message(QStringLiteral("  note  "))}));  // the text as typed
    EXPECT_EQ(pane->currentText(), QStringLiteral("note"));

    // A node without a current result: all its results.
    const QModelIndex node = page->treeView()->currentIndex();
    page->selectIndex(node);
    QList<meas_index_struc*> results;
    ASSERT_TRUE(page->currentNodeResults(results));
    ASSERT_EQ(page->currentMeasData(), nullptr);
    setIssue(QStringLiteral("all of them"));
    pane->form().addCommentPushButton->click();
    EXPECT_EQ(findings(), results.size());
    EXPECT_EQ(page->reportedResultCount(), results.size());
}

TEST_F(ReportActionsTest, CannedMessagesAreAddedTrimmedUnderTheLockAndUpdateChangesThePickedOne) {
    ASSERT_NE(stepTo(0), nullptr);
    setIssue(QStringLiteral("  alpha  "));
    pane->form().addPushButton->click();
    setIssue(QStringLiteral("beta"));
    pane->form().addPushButton->click();
    EXPECT_EQ(paneItems(), QStringList({"alpha", "beta"}));
    EXPECT_EQ(pane->currentText(), QStringLiteral("beta"));
    EXPECT_FALSE(QFile::exists(rv->cannedMessages()->lockPath()));
    EXPECT_TRUE(QFile::exists(rv->cannedMessages()->path()));

    // The user picks "beta" and edits it: Update replaces "beta".
    emit pane->form().issueComboBox->activated(1);
    setIssue(QStringLiteral("gamma"));
    pane->form().updatePushButton->click();
    EXPECT_EQ(paneItems(), QStringList({"alpha", "gamma"}));

    // A refill forgets the pick: Update then changes nothing, item 0 least of all.
    page->updateIssueList(page->treeView()->currentIndex());
    setIssue(QStringLiteral("delta"));
    pane->form().updatePushButton->click();
    EXPECT_EQ(paneItems(), QStringList({"alpha", "gamma"}));

    // Delete takes the text as typed.
    setIssue(QStringLiteral("gamma"));
    pane->form().deletePushButton->click();
    EXPECT_EQ(paneItems(), QStringList({"alpha"}));
    page->updateIssueList(page->treeView()->currentIndex());
    EXPECT_EQ(paneItems(), QStringList({"alpha"}));
}

TEST_F(ReportActionsTest, ASharedFileDamagedBetweenTwoEditsIsNamedInTheBox) {
    ASSERT_NE(stepTo(0), nullptr);
    setIssue(QStringLiteral("alpha"));
    pane->form().addPushButton->click();
    ASSERT_EQ(paneItems(), QStringList({"alpha"}));
    const QString path = rv->cannedMessages()->path();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<RepModel><Canned");
    }
    setIssue(QStringLiteral("beta"));
    const QString box = answerBox([this] { pane->form().addPushButton->click(); });
    EXPECT_TRUE(box.startsWith(QStringLiteral("The shared canned messages file '%1' cannot be read").arg(path)))
        << box.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<RepModel><Canned"));
    EXPECT_FALSE(QFile::exists(rv->cannedMessages()->lockPath()));
}

TEST_F(ReportActionsTest, ALockOfAnotherLiveUserRefusesEveryEditAndChangesNothing) {
    ASSERT_NE(stepTo(0), nullptr);
    {
        QFile lock(rv->cannedMessages()->lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QStringLiteral("user=other\nhost=elsewhere\npid=%1\ntoken=theirs\n")
                       .arg(static_cast<qint64>(::getppid()))
                       .toUtf8());
    }
    setIssue(QStringLiteral("mine"));
    pane->form().addPushButton->click();
    pane->form().addGlobalPushButton->click();
    EXPECT_TRUE(paneItems().isEmpty());
    EXPECT_EQ(pane->currentText(), QStringLiteral("mine"));
    EXPECT_TRUE(QFile::exists(rv->cannedMessages()->lockPath()));  // theirs stays
    EXPECT_FALSE(QFile::exists(rv->cannedMessages()->path()));
}

TEST_F(ReportActionsTest, NodesOfOneKindShareTheirMessagesAndGlobalOnesFollowEveryNode) {
    ASSERT_NE(stepTo(0), nullptr);  // an action node
    setIssue(QStringLiteral("everywhere"));
    pane->form().addGlobalPushButton->click();
    setIssue(QStringLiteral("here"));
    pane->form().addPushButton->click();
    EXPECT_EQ(paneItems(), QStringList({"here", "everywhere"}));
    // Another action node shares the action nodes' list.
    ASSERT_GE(page->proxy()->rowCount(), 2);
    ASSERT_NE(stepTo(1), nullptr);
    EXPECT_EQ(paneItems(), QStringList({"here", "everywhere"}));
    // A category node has its category's own list.
    const QModelIndex category = page->proxy()->index(0, 0);
    page->treeView()->setCurrentIndex(category);
    page->selectIndex(category);
    EXPECT_EQ(paneItems(), QStringList({"everywhere"}));
}

// A click on a histogram bar, as the user makes it.
void clickBar(Histogram* histogram, QGraphicsRectItem* bar, Qt::MouseButton button) {
    const QPointF at = bar->rect().center();
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(button);
    press.setButtons(button);
    QCoreApplication::sendEvent(histogram->scene(), &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(at);
    release.setButton(button);
    QCoreApplication::sendEvent(histogram->scene(), &release);
}

// The histogram's Report Group and Remove Group act on the results under the selected bar.
TEST_F(ReportActionsTest, TheHistogramsGroupButtonsFileAndTakeBackTheResultsUnderTheBar) {
    const QModelIndex category = findNode([this](const QModelIndex& index) {
        return page->proxy()->isWithinCategory(index) && index.data(ItemTypeRole).toInt() == Category &&
               page->proxy()->visibleMeasurementCount(index) > 3;
    });
    ASSERT_TRUE(category.isValid());
    select(category);
    QList<meas_index_struc*> all;
    ASSERT_TRUE(page->currentNodeResults(all));
    Histogram* histogram = dashboard->currentViewer()->detailPane()->histogram();
    auto* reportGroup = histogram->findChild<QAction*>(QStringLiteral("actionReport_all"));
    auto* removeGroup = histogram->findChild<QAction*>(QStringLiteral("actionRemove_from_Report"));
    ASSERT_TRUE(reportGroup && removeGroup);
    ASSERT_TRUE(reportGroup->isVisible());

    // A bar that holds some of the category's results, not all.
    QGraphicsRectItem* chosen = nullptr;
    for (QGraphicsItem* item : histogram->scene()->items(Qt::AscendingOrder)) {
        auto* bar = qgraphicsitem_cast<QGraphicsRectItem*>(item);
        if (!bar) continue;
        clickBar(histogram, bar, Qt::LeftButton);
        if (histogram->selectedBar() == bar && page->nodeResults().size() < all.size()) {
            chosen = bar;
            break;
        }
        if (histogram->selectedBar()) clickBar(histogram, bar, Qt::LeftButton);  // deselects
    }
    ASSERT_NE(chosen, nullptr);
    const QList<meas_index_struc*> underBar = page->nodeResults();
    ASSERT_FALSE(underBar.isEmpty());
    EXPECT_TRUE(reportGroup->isEnabled());
    EXPECT_FALSE(removeGroup->isEnabled());

    setIssue(QStringLiteral("Bar"));
    reportGroup->trigger();
    EXPECT_EQ(findings(), underBar.size());
    EXPECT_EQ(page->reportedResultCount(), underBar.size());
    for (meas_index_struc* m : all) EXPECT_EQ(tagged(m), underBar.contains(m));
    EXPECT_EQ(issues(), QStringList({message(QStringLiteral("Bar"))}));
    // Chosen again, the bar's results are all reported: only Remove Group is left.
    clickBar(histogram, chosen, Qt::RightButton);
    EXPECT_FALSE(reportGroup->isEnabled());
    EXPECT_TRUE(removeGroup->isEnabled());

    removeGroup->trigger();
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(page->reportedResultCount(), 0);
    for (meas_index_struc* m : all) EXPECT_FALSE(tagged(m));
}

class NetlistReportTest : public ReportActionsTest {
protected:
    const char* startTab() const override { return "Netlist"; }
};

// A result reported from a net node carries the net names of the details and the net details
// text as an issue of its own; one reported from another node carries neither.
TEST_F(NetlistReportTest, ANetResultCarriesItsNetNamesAndTheNetDetails) {
    ASSERT_EQ(page, dashboard->page(AssessmentArea::Netlist)->resultViewer());
    const QModelIndex net = findNode([](const QModelIndex& index) { return index.data(ItemTypeRole).toInt() == Net; });
    ASSERT_TRUE(net.isValid());
    select(net);
    page->gotoNextResult();
    ASSERT_NE(page->currentMeasData(), nullptr);
    ASSERT_EQ(page->treeView()->currentIndex().data(ItemTypeRole).toInt(), Net);
    QStringList nets;
    dashboard->netNames(nets);
    ASSERT_EQ(nets.size(), 2);
    const QString details = dashboard->netlistText();
    ASSERT_FALSE(details.isEmpty());

    setIssue(QStringLiteral("Short"));
    page->addCurrentToReport();
    ASSERT_EQ(findings(), 1);
    RepItem* finding = area()->findByTag(QStringLiteral("Measurement"));
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ(finding->attribute(QStringLiteral("Net1")), nets[0]);
    EXPECT_EQ(finding->attribute(QStringLiteral("Net2")), nets[1]);
    ASSERT_EQ(finding->childCount(), 1);
    RepItem* netIssue = finding->child(0);
    EXPECT_EQ(netIssue->attribute(QStringLiteral("type")), QStringLiteral("Issue"));
    EXPECT_EQ(netIssue->attribute(kName), details + QLatin1Char('\n') + message(QStringLiteral("Short")));
    // The result's issue is still the one it is filed under.
    EXPECT_EQ(page->currentIssueMessage(), message(QStringLiteral("Short")));
    page->removeCurrentFromReport();
    EXPECT_EQ(findings(), 0);

    // The same kind of result below a node of another kind.
    const QModelIndex other = findNode([this](const QModelIndex& index) {
        return index.data(ItemTypeRole).toInt() != Net && index.parent().data(ItemTypeRole).toInt() == Net &&
               page->proxy()->visibleMeasurementCount(index) == 1;
    });
    ASSERT_TRUE(other.isValid());
    select(other);
    ASSERT_NE(page->currentMeasData(), nullptr);
    dashboard->netNames(nets);
    ASSERT_FALSE(nets.isEmpty());
    page->addCurrentToReport();
    ASSERT_EQ(findings(), 1);
    finding = area()->findByTag(QStringLiteral("Measurement"));
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ(finding->childCount(), 0);
    EXPECT_FALSE(finding->attributes().attrExists(QStringLiteral("Net1")));
}

class MergeReportTest : public ReportActionsTest {
protected:
    // The sample's merge results, as the merge checklist that the window shows on its merge page.
    void beforeOpen() override {
        host::Checklist* merge = host::checklistByName(*step, QStringLiteral("assembly_merge"));
        ASSERT_NE(merge, nullptr);
        merge->name = QStringLiteral("kardo_assembly_merge");
    }
    const char* startTab() const override { return "assembly_merge"; }
    host::Measurement& hostMeasurement(const meas_index_struc& m) const {
        host::Checklist* chk = host::checklistByName(*step, QStringLiteral("kardo_assembly_merge"));
        return chk->actions[static_cast<size_t>(m.action_ind)]
            .categories[static_cast<size_t>(m.category_ind)]
            .measurements[static_cast<size_t>(m.meas_layer_ind)];
    }
};

// Rotate Component: on the window's tool bar, enabled only for a current result on a component,
// and the component turns 90 degrees clockwise.
TEST_F(MergeReportTest, RotateComponentTurnsTheComponentOfTheCurrentResult) {
    ASSERT_EQ(page, dashboard->page(AssessmentArea::AssemblyMerge)->resultViewer());
    QAction* rotate = dashboard->rotateComponentAction();
    ASSERT_NE(rotate, nullptr);
    bool onToolBar = false;
    for (QToolBar* bar : rv->form().resultsDockWidget->findChildren<QToolBar*>())
        onToolBar = onToolBar || bar->actions().contains(rotate);
    EXPECT_TRUE(onToolBar);
    EXPECT_FALSE(rotate->isEnabled());  // no result is current yet

    const QModelIndex node = page->proxy()->index(0, 0);
    select(node);
    ASSERT_EQ(page->currentMeasData(), nullptr);
    EXPECT_FALSE(rotate->isEnabled());
    page->gotoNextResult();
    meas_index_struc* m = page->currentMeasData();
    ASSERT_NE(m, nullptr);
    int side = -1, component = -1, pin = -1;
    ASSERT_EQ(rv->getCompInfo(m, &side, &component, &pin), 0);
    ASSERT_GE(component, 0);
    ASSERT_TRUE(rotate->isEnabled());
    const double before = step->components[static_cast<size_t>(component)].rotation;
    rotate->trigger();
    EXPECT_DOUBLE_EQ(step->components[static_cast<size_t>(component)].rotation, std::fmod(before + 270.0, 360.0));

    // Back on the node, no result is current: nothing to rotate.
    select(node);
    EXPECT_FALSE(rotate->isEnabled());
    // A result far from every component has none to rotate.
    page->gotoNextResult();
    ASSERT_NE(page->currentMeasData(), nullptr);
    hostMeasurement(*page->currentMeasData()).location = QPointF(-1000, -1000);
    select(node);
    page->gotoNextResult();
    EXPECT_FALSE(rotate->isEnabled());
}

// The pane's buttons by its text, its list and whether the node takes a comment.
TEST(ReportIssuePane, ButtonsFollowTheTextTheListAndTheNode) {
    struct Case {
        const char* text;
        bool commentable;
        bool add, remove, comment;
    };
    const Case cases[] = {
        {"", true, false, false, false},       {"listed", false, false, true, false},
        {"listed", true, false, true, true},   {"listed!", true, true, false, true},
        {"Listed", false, true, false, false},  // case counts
    };
    for (const Case& c : cases) {
        ReportIssue pane;
        pane.setCannedMessages({"listed", "other"});
        pane.setCommentEnabled(c.commentable);
        pane.form().issueComboBox->setEditText(QString::fromLatin1(c.text));
        const auto& ui = pane.form();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui.addPushButton->isEnabled(), c.add);
        EXPECT_EQ(ui.addGlobalPushButton->isEnabled(), c.add);
        EXPECT_EQ(ui.updatePushButton->isEnabled(), c.add);
        EXPECT_EQ(ui.actionAdd_Message->isEnabled(), c.add);
        EXPECT_EQ(ui.deletePushButton->isEnabled(), c.remove);
        EXPECT_EQ(ui.actionDelete_Message->isEnabled(), c.remove);
        EXPECT_EQ(ui.addCommentPushButton->isEnabled(), c.comment);
    }
}

TEST(ReportIssuePane, PrioritiesAndTheirLowerOnes) {
    ReportIssue pane;
    EXPECT_EQ(pane.currentPriorityText(), QStringLiteral("Critical"));
    EXPECT_EQ(pane.lowerPriorityTexts(), QStringList({"High", "Medium", "Low"}));
    pane.form().issueSeverityComboBox->setCurrentIndex(3);
    EXPECT_TRUE(pane.lowerPriorityTexts().isEmpty());
    EXPECT_EQ(pane.form().issueSeverityComboBox->itemData(2).value<IssueSeverity>(), IssueMedium);
    // A refill clears the typed text only when it brings messages.
    pane.form().issueComboBox->setEditText(QStringLiteral("typed"));
    pane.setCannedMessages({});
    EXPECT_EQ(pane.currentText(), QStringLiteral("typed"));
    pane.setCannedMessages({"a"});
    EXPECT_EQ(pane.currentText(), QString());
}

}  // namespace
