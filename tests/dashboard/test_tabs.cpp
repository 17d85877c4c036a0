// The dashboard's tabs, its current page and the operations on every page.
#include "dashboard_fixture.h"

#include "dashboard/jov_aasel.h"
#include "gen.h"
#include "model/jov_resviewfilterproxy.h"
#include "panes/jov_panetext.h"

#include "window/jov_resview_form.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Searches the whole tree below the dashboard by object name and gives null when nothing matches.
// indexOf() answers -1 for null just as it does for a widget that is on no tab.
QWidget* tab(JovDashboard* d, const char* name) { return d->findChild<QWidget*>(QLatin1String(name)); }

// Counts the Show events that get past the filters installed after it.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        // False lets the event travel on to the next filter and the widget, so counting changes
        // nothing in the behaviour under test.
        return false;
    }
};

}  // namespace

TEST_F(DashboardTest, ShowEventOfAnAreaTabPageIsTakenByTheDashboard) {
    auto* solder = dashboard->findChild<AAResultViewer*>(QStringLiteral("solderAAWidget"));
    auto* merge = dashboard->findChild<AAResultViewer*>(QStringLiteral("asmMergeAAWidget"));
    ASSERT_TRUE(solder && merge);
    // Installed before the dashboard's filter, so they see only what it lets pass.
    ShowCounter solderShows, mergeShows;
    // Qt runs the filter installed last first. Both counters must therefore be in place before
    // init(), or they would count the event before the dashboard could take it.
    solder->installEventFilter(&solderShows);
    merge->installEventFilter(&mergeShows);
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    // Created after init(), so that signals sent while loading are not counted.
    QSignalSpy spy(dashboard.get(), &JovDashboard::tabChanged);

    // The event is made by hand and delivered synchronously, so the dashboard need not be on
    // screen and the spy can be read straight after the call.
    QShowEvent show;
    QCoreApplication::sendEvent(solder, &show);
    // Asserted rather than expected, because reading the first signal below needs an entry in the
    // spy.
    ASSERT_EQ(spy.count(), 1);
    // The viewer itself is not the tab's widget; its parent is, so the expected index is looked up
    // through the parent.
    EXPECT_EQ(spy.at(0).at(0).toInt(), dashboard->tabWidget()->indexOf(solder->parentWidget()));
    EXPECT_EQ(solderShows.shows, 0);
    // The assembly-merge page is on no tab: its Show event goes on, and no tab is announced.
    QCoreApplication::sendEvent(merge, &show);
    EXPECT_EQ(mergeShows.shows, 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(DashboardTest, LayerCompareTabGoesWithoutRevisionCompareAndComesBackWithIt) {
    dashboard->show();
    ASSERT_EQ(init(all(), false), JovDashboard::LoadCompleted);
    QTabWidget* tabs = dashboard->tabWidget();
    EXPECT_EQ(tabs->indexOf(tab(dashboard.get(), "layercompareTab")), -1);
    EXPECT_TRUE(dashboard->summary()->row(AssessmentArea::LayerCompare)->isHidden());
    // Its page still receives results; the Other tab stays though it has none.
    EXPECT_GT(dashboard->page(7)->resultViewer()->measurementCount(), 0);
    EXPECT_GE(tabs->indexOf(tab(dashboard.get(), "otherTab")), 1);
    EXPECT_EQ(dashboard->page(-1)->resultViewer()->measurementCount(), 0);

    // Choosing a removed tab's area changes nothing.
    tabs->setCurrentIndex(2);
    dashboard->on_selectAAWidget_aaSelected(AssessmentArea::LayerCompare);
    EXPECT_EQ(tabs->currentIndex(), 2);

    // A later load with revision compare puts the tab back at its place, and its Summary row.
    ASSERT_EQ(dashboard->loadResults(dataManager.get(), all(), GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    // The place is checked relative to the netlist tab: with all tabs present that one is at 8, so
    // this one returns to 9.
    EXPECT_EQ(tabs->indexOf(tab(dashboard.get(), "layercompareTab")),
              tabs->indexOf(tab(dashboard.get(), "netlistTab")) + 1);
    // QTabWidget forgets a tab's text when the tab is removed, so putting the page back has to
    // supply its label again.
    EXPECT_EQ(tabs->tabText(tabs->indexOf(tab(dashboard.get(), "layercompareTab"))),
              jov::catalogueText("@$@#jov_jovdb@$@#GENERAL@$@#370@$@#Layer Compare"));
    EXPECT_FALSE(dashboard->summary()->row(AssessmentArea::LayerCompare)->isHidden());
    // The same choice that did nothing while the tab was away must now switch to it; Etch then
    // shows that the selection can also move on.
    dashboard->on_selectAAWidget_aaSelected(AssessmentArea::LayerCompare);
    EXPECT_EQ(tabs->currentWidget(), tab(dashboard.get(), "layercompareTab"));
    dashboard->on_selectAAWidget_aaSelected(AssessmentArea::Etch);
    EXPECT_EQ(tabs->currentWidget(), tab(dashboard.get(), "etchTab"));
}

TEST_F(DashboardTest, TabsInTheFormsOrderWithRevisionCompare) {
    ASSERT_EQ(init(all(), true), JovDashboard::LoadCompleted);
    const char* order[] = {"selectAATab", "etchTab",     "solderTab",  "mechanicalTab",   "componentTab", "qualityTab",
                           "processTab",  "handlingTab", "netlistTab", "layercompareTab", "otherTab"};
    // Stops the test on a wrong count, since widget(i) is null past the last tab and the loop
    // reads its name without a check.
    ASSERT_EQ(dashboard->tabWidget()->count(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(dashboard->tabWidget()->widget(i)->objectName(), order[i]) << i;
}

TEST_F(DashboardTest, SelectTabByTextIgnoresCaseAndFallsBackToTheSummary) {
    // The lower-case text passed to init() also has to find the Etch tab, so the initial choice
    // ignores case as well.
    ASSERT_EQ(init(all(), true, QStringLiteral("etch")), JovDashboard::LoadCompleted);
    QTabWidget* tabs = dashboard->tabWidget();
    EXPECT_EQ(tabs->currentWidget(), tab(dashboard.get(), "etchTab"));
    // A null text means no choice and keeps the current tab, while an unknown text goes to index
    // 0. Starting from Etch makes the two outcomes distinguishable.
    dashboard->selectTabByText(QString());
    EXPECT_EQ(tabs->currentWidget(), tab(dashboard.get(), "etchTab"));
    dashboard->selectTabByText(QStringLiteral("no such tab"));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(DashboardTest, CurrentPageFollowsTheVisibleTabOrTheAssemblyMergePage) {
    ASSERT_EQ(init(all(), true, QStringLiteral("Solder")), JovDashboard::LoadCompleted);
    // Not shown yet: no page is current.
    EXPECT_EQ(dashboard->currentViewer(), nullptr);
    dashboard->show();
    EXPECT_EQ(dashboard->currentViewer(), dashboard->page(1));

    // The Summary has no result viewer, so the queries on the current page have to answer with
    // false, null or an empty text.
    dashboard->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(dashboard->currentViewer(), nullptr);
    QList<meas_index_struc*> results;
    EXPECT_FALSE(dashboard->currentNodeResults(results));
    EXPECT_EQ(dashboard->currentMeasData(), nullptr);
    EXPECT_TRUE(dashboard->currentPathText().isEmpty());
    // Nothing is asserted for these two calls; they only have to return when there is no current
    // page.
    dashboard->gotoNextResult();
    dashboard->expandAll(true);

    // The assembly-merge page is on no tab, so it becomes current without a change of tab index.
    // Hiding it leaves the Summary, and with it no viewer.
    dashboard->showAssemblyMergePage(true);
    EXPECT_EQ(dashboard->currentViewer(), dashboard->page(9));
    dashboard->showAssemblyMergePage(false);
    EXPECT_EQ(dashboard->currentViewer(), nullptr);  // back on the Summary
}

TEST_F(DashboardTest, SingleModeShowsOnlyTheBasicPageWithoutFilterBar) {
    // Set before init(), after which the basic page exists and the area pages do not.
    window->fullFunctionality = false;
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    AAResultViewer* single = dashboard->page(10);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(dashboard->currentViewer(), single);
    EXPECT_FALSE(dashboard->tabWidget()->isVisible());
    EXPECT_FALSE(single->resultFilter()->isVisible());
    EXPECT_EQ(dashboard->page(0), nullptr);
    // With no area pages to share the results, the one page has to hold as many measurements as
    // were loaded.
    EXPECT_EQ(loadedCount(), single->resultViewer()->measurementCount());
    EXPECT_EQ(window->tabChanges, 1);
}

TEST_F(DashboardTest, ShowingAnAreaPageEmitsItsTabIndexOnce) {
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    // A second init registers nothing twice.
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    QSignalSpy spy(dashboard.get(), &JovDashboard::tabChanged);
    // A connection made twice by the repeated init() would give two signals here instead of one.
    dashboard->tabWidget()->setCurrentIndex(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    // The Summary is not an area page, so returning to it adds no signal and the count stays at 1.
    dashboard->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(spy.count(), 1);
    // Two shortcuts for the page, not four, after two calls of init().
    EXPECT_EQ(dashboard->page(3)->resultViewer()->findChildren<QShortcut*>().size(), 2);
    // The second load has to replace the first; adding to it would count the measurements twice.
    EXPECT_EQ(loadedCount(), totalMeasurements());
}

TEST_F(DashboardTest, DockAreaSetsTabSideAndPageOrientation) {
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    const struct {
        Qt::DockWidgetArea area;
        QTabWidget::TabPosition position;
        Qt::Orientation orientation;
    } cases[] = {
        {Qt::LeftDockWidgetArea, QTabWidget::West, Qt::Vertical},
        {Qt::RightDockWidgetArea, QTabWidget::East, Qt::Vertical},
        {Qt::BottomDockWidgetArea, QTabWidget::South, Qt::Horizontal},
        {Qt::TopDockWidgetArea, QTabWidget::North, Qt::Horizontal},
    };
    // The cases run on one dashboard without a reset, so each call has to override the state left
    // by the one before. The splitter turns from vertical to horizontal between the right and the
    // bottom case.
    for (const auto& c : cases) {
        dashboard->setDockArea(c.area);
        EXPECT_EQ(dashboard->tabWidget()->tabPosition(), c.position);
        EXPECT_EQ(dashboard->page(2)->findChild<QSplitter*>("splitter")->orientation(), c.orientation);
        // The detail pane lays out its result beside its histogram for a horizontal splitter.
        const auto* top =
            qobject_cast<QBoxLayout*>(dashboard->page(2)->resultDetails()->findChild<QWidget*>("topWidget")->layout());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->direction(),
                  c.orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // Changing direction must keep both items in the layout, the result and the histogram.
        EXPECT_EQ(top->count(), 2);
    }
}

TEST_F(DashboardTest, PageWithoutReadyDataManagerHidesOnlyItsIssuePane) {
    window->dataManagerReady = false;
    dashboard->show();
    // Etch is opened as the current tab because isVisible() is true only when all parents are
    // shown; on a hidden tab both checks below would read false.
    ASSERT_EQ(init(all(), true, QStringLiteral("Etch")), JovDashboard::LoadCompleted);
    AAResultViewer* etch = dashboard->page(0);
    EXPECT_FALSE(etch->reportIssue()->isVisible());
    EXPECT_TRUE(etch->resultFilter()->isVisible());
    window->dataManagerReady = true;
    ASSERT_EQ(dashboard->loadResults(dataManager.get(), all(), GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    // A later load with the data manager ready does not bring the pane back: once hidden, it stays
    // hidden through loadResults().
    EXPECT_FALSE(etch->reportIssue()->isVisible());
}

TEST_F(DashboardTest, TheIssuePaneShowsItsWholeLabel) {
    // A fixed size gives the label a known amount of room, so the width check does not depend on a
    // default window size.
    dashboard->resize(700, 600);
    dashboard->show();
    ASSERT_EQ(init(all(), true, QStringLiteral("Etch")), JovDashboard::LoadCompleted);
    auto* label = dashboard->page(0)->reportIssue()->findChild<QLabel*>(QStringLiteral("issueLabel"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    // An empty text has an advance of 0 and would pass the width check without proving anything.
    ASSERT_FALSE(label->text().isEmpty());
    // The text is drawn whole only if the label's inner width is at least the advance of its text
    // in its own font.
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
}

TEST(DashboardForm, WindowFormHoldsTheDashboard) {
    QMainWindow window;
    Ui_resviewMainWindow form;
    form.setupUi(&window);
    // Found as a plain QWidget first and then cast, so the check covers the widget's real class
    // and not just its name.
    EXPECT_NE(qobject_cast<JovDashboard*>(window.findChild<QWidget*>(QStringLiteral("resultViewerWidget"))), nullptr);
}

namespace {

// Every weight of an area element and of what it holds set to one value (the actions get one).
void setWeights(QDomElement element, const QString& weight) {
    // Elements whose tag ends in "Action" get the attribute even if they had none; others are
    // changed only where it already exists. QDomElement is a handle to shared data, so the copy
    // passed by value still changes the document.
    if (element.hasAttribute(QStringLiteral("weight")) || element.tagName().endsWith(QLatin1String("Action")))
        element.setAttribute(QStringLiteral("weight"), weight);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        setWeights(child, weight);
}

// The sort keys of the top rows of a page's tree.
QStringList topSortKeys(AAResultViewer* page) {
    // A page without a proxy gives an empty list, because the loop tests the pointer before it
    // asks for the row count.
    ResViewSortFilterProxyModel* proxy = page->resultViewer()->proxy();
    QStringList keys;
    for (int row = 0; proxy && row < proxy->rowCount(); ++row)
        keys << proxy->index(row, 0).data(SortKeyRole).toString();
    return keys;
}

}  // namespace

// Saved weights reach every page's tree and, on the Summary tab, the shares the Summary draws.
TEST_F(DashboardTest, UpdatedCategoryWeightsReachThePagesAndTheSummary) {
    QTemporaryDir userFolder;
    ASSERT_TRUE(userFolder.isValid());
    // Points the user level at a temporary folder before init(), so the later save goes to the
    // copy and not to the installed file.
    host::world().productFolders[GEN_LEVEL_USER] = userFolder.path();
    const QString file = userFolder.filePath(QStringLiteral("aaJov.xmlz"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(JOV_INSTALL_DIR "/all/aaJov.xmlz"), file));
    // QFile::copy takes over the source's permissions, so a copy of a read-only installed file
    // could not be saved without this.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    AAResultViewer* mechanical = dashboard->page(AssessmentArea::Mechanical);
    ASSERT_NE(mechanical, nullptr);
    const QStringList keysBefore = topSortKeys(mechanical);
    ASSERT_FALSE(keysBefore.isEmpty());
    // A weight of 1 appears as "  1 " at the start of a sort key. No key may start that way yet,
    // or the check after the update would pass without any change.
    for (const QString& key : keysBefore) ASSERT_FALSE(key.startsWith(QLatin1String("  1 "))) << key.toStdString();
    // The Summary has to be the current tab for its shares to be part of the update.
    dashboard->tabWidget()->setCurrentIndex(0);
    const QString summaryBefore = dashboard->summary()->summaryText();
    ASSERT_TRUE(summaryBefore.contains(QLatin1String("Mechanical"))) << summaryBefore.toStdString();

    // As the customization dialog saves: the file, then the store read again.
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    // Confirms that the store works on the temporary copy before anything is saved.
    ASSERT_EQ(store->filePath(), file);
    QDomElement area = store->document()
                           .documentElement()
                           .firstChildElement(QStringLiteral("AssessmentAreas"))
                           .firstChildElement(QStringLiteral("Mechanical"));
    ASSERT_FALSE(area.isNull());
    setWeights(area, QStringLiteral("1"));
    // Saving and then reloading shows that the new weights come from the file and not just from
    // the edited document in memory.
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(store->reload());
    EXPECT_EQ(topSortKeys(mechanical), keysBefore);  // nothing moves before the update
    EXPECT_EQ(dashboard->summary()->summaryText().toStdString(), summaryBefore.toStdString());

    // The step that carries the reloaded weights to the trees and the Summary; until it runs, both
    // keep their old values.
    dashboard->updateCategoryWeights();
    const QStringList keysAfter = topSortKeys(mechanical);
    // New weights may reorder the rows but must not add or drop any.
    ASSERT_EQ(keysAfter.size(), keysBefore.size());
    for (const QString& key : keysAfter) EXPECT_TRUE(key.startsWith(QLatin1String("  1 "))) << key.toStdString();
    EXPECT_NE(dashboard->summary()->summaryText().toStdString(), summaryBefore.toStdString());
}
