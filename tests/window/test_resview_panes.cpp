// The result window and its pages' detail panes: a clicked category's description and picture,
// the units toggle, and the report-generation poll.
#include "window_fixture.h"

#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "model/jov_aaman.h"
#include "model/jov_datamodel.h"
#include "model/jov_resviewfilterproxy.h"
#include "panes/jov_hist.h"
#include "panes/jov_resdetail.h"
#include "window/jov_resview.h"
#include "window/jov_resview_layout.h"
#include "world/HostWorld.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <functional>

namespace {

// The application's font for a scope.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font) { QApplication::setFont(font); }
    ~ApplicationFont() { QApplication::setFont(mSaved); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    const QFont mSaved = QApplication::font();
};

class ResviewPanesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(jobDir.isValid());
        // The report entity and the fetched PDF live in a scratch job folder, never in the samples.
        host::world().jobs.back()->folder = jobDir.path();
        int n = -2;
        ASSERT_EQ(jov__proxy_open_jov(step->id, &n, 0, 0, 0, "Etch"), 0);
        ASSERT_GE(n, 0);
        rv = jov_instances[n].rv;
        ASSERT_NE(rv, nullptr);
        dashboard = rv->form().resultViewerWidget;
        viewer = dashboard->currentViewer();
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(viewer->resultViewer()->proxy(), nullptr);
        host::testing::setWindowsOff(true);
    }

    // The first node below parent (depth first) that pred accepts.
    QModelIndex findNode(const std::function<bool(const QModelIndex&)>& pred,
                         const QModelIndex& parent = QModelIndex()) const {
        ResViewSortFilterProxyModel* proxy = viewer->resultViewer()->proxy();
        for (int row = 0; row < proxy->rowCount(parent); ++row) {
            const QModelIndex index = proxy->index(row, 0, parent);
            if (pred(index)) return index;
            const QModelIndex below = findNode(pred, index);
            if (below.isValid()) return below;
        }
        return {};
    }
    // A category node of the signal layer checks with several results.
    QModelIndex signalCategory() const {
        ResViewSortFilterProxyModel* proxy = viewer->resultViewer()->proxy();
        return findNode([proxy](const QModelIndex& index) {
            const QStringList parts = index.data(CategoryInnerNameRole).toString().split('\n');
            return parts.size() == 3 && parts[0] == QLatin1String("signal_layer_checks") &&
                   proxy->isWithinCategory(index) && proxy->visibleMeasurementCount(index) > 1;
        });
    }
    void select(const QModelIndex& index) const {
        viewer->resultViewer()->treeView()->setCurrentIndex(index);
        viewer->resultViewer()->selectIndex(index);
    }
    ResultDetails* pane() const { return viewer->detailPane(); }
    static QString unitsText(Histogram* histogram) {
        auto* label = histogram->findChild<QLabel*>(QStringLiteral("unitsLabel"));
        return label ? label->text() : QStringLiteral("<no label>");
    }

    // Runs one poll tick with windows on; boxes are answered Ok and their texts kept.
    void pollOnce() {
        host::testing::setWindowsOff(false);
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + "|" + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        closer.start();
        ASSERT_TRUE(QMetaObject::invokeMethod(rv, "checkReportGenerationStatus"));
        closer.stop();
        host::testing::setWindowsOff(true);
    }
    QString reportFolder() const { return QFileInfo(host::reportEntityPath(rv->reportEntityId())).path(); }

    QTemporaryDir jobDir;
    Resview* rv = nullptr;
    JovDashboard* dashboard = nullptr;
    AAResultViewer* viewer = nullptr;
    QStringList boxes;
};

}  // namespace

TEST_F(ResviewPanesTest, AClickedCategoryShowsItsDescriptionPictureAndHistogram) {
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    select(category);
    const QStringList parts = category.data(CategoryInnerNameRole).toString().split('\n');
    const QString key = AssessmentAreaStore::extractKeyPart(parts[1]);
    // The sample install's descriptions of the signal layer checks.
    const QMap<QString, QString> described = {
        {"p2p", "Spacing between pads"}, {"p2l", "Spacing between a pad"}, {"l2l", "Spacing between lines"},
        {"ar", "Annular ring"},          {"line_width", "Width of lines"},
    };
    ASSERT_TRUE(described.contains(key)) << key.toStdString();
    const QString description = pane()->form().detailsCategoryDescriptionPlainTextEdit->toPlainText();
    EXPECT_TRUE(description.startsWith(described.value(key))) << description.toStdString();
    // The category's picture from the install tree, and the histogram of its results.
    QGraphicsScene* picture = pane()->form().detailsCategoryGraphicsView->scene();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->items().isEmpty());
    EXPECT_FALSE(pane()->histogram()->bins().isEmpty());
    EXPECT_EQ(pane()->measurementCount(), viewer->resultViewer()->nodeResults().size());
    if (!parts[2].isEmpty()) {
        EXPECT_TRUE(pane()->titleText().contains(parts[2])) << pane()->titleText().toStdString();
    }

    // A histogram range keeps the bars it was chosen from.
    const int bins = static_cast<int>(pane()->histogram()->bins().size());
    emit pane()->histogram()->histogramFilterChanged(-1e30, 1e30, 0);
    EXPECT_EQ(static_cast<int>(pane()->histogram()->bins().size()), bins);
}

// The first open on a small and a large screen: the window fits, the tree shows ten rows, the
// chosen category's histogram is whole and the assembly merge is more than its title; the first
// step onto a result takes no rows from the tree. In the font of a desktop without settings of its
// own (the offscreen platform's is larger).
TEST_F(ResviewPanesTest, TheFirstOpenLayoutFitsTheScreenAndShowsEveryPane) {
    const ApplicationFont desktopFont(QFont(QStringLiteral("Sans Serif"), 9));
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    QList<int> iconSizes;
    for (const QRect& screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        select(category);
        jov::fitDockToolBarIcons(*rv, screen);
        jov::fitFirstOpenLayout(*rv, screen);
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(rv->frameGeometry()))
            << rv->frameGeometry().width() << "x" << rv->frameGeometry().height();
        QTreeView* tree = viewer->resultViewer()->treeView();
        ASSERT_GT(tree->sizeHintForRow(0), 0);
        EXPECT_GE(tree->viewport()->height() / tree->sizeHintForRow(0), 10)
            << tree->viewport()->height() << " / " << tree->sizeHintForRow(0) << "; pane " << pane()->height()
            << " min " << pane()->minimumSizeHint().height();
        auto* bars = pane()->histogram()->findChild<QGraphicsView*>(QStringLiteral("histogramGraphicsView"));
        ASSERT_NE(bars, nullptr);
        EXPECT_TRUE(bars->isVisible());
        EXPECT_FALSE(bars->verticalScrollBar()->isVisible())
            << "the histogram is cut off: " << bars->viewport()->height() << " for " << bars->sceneRect().height()
            << "; tree " << tree->viewport()->height() << ", pane " << pane()->height();
        // Every page of the results dock fits its width: no sideways scroll.
        auto* pages = rv->findChild<QDockWidget*>(QStringLiteral("resultsDockWidget"))->findChild<QScrollArea*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_FALSE(pages->horizontalScrollBar()->isVisible())
            << pages->viewport()->width() << " for " << pages->widget()->minimumSizeHint().width();
        // The results dock's tool bars leave the small screen's rows to the tree and the pane.
        auto* dockBar = rv->findChild<QDockWidget*>(QStringLiteral("resultsDockWidget"))->findChild<QToolBar*>();
        ASSERT_NE(dockBar, nullptr);
        iconSizes << dockBar->iconSize().height();
        auto* merge = rv->findChild<QDockWidget*>(QStringLiteral("assemblyMergeDockWidget"));
        ASSERT_NE(merge, nullptr);
        EXPECT_GE(merge->height(), 100);

        const int treeHeight = tree->height();
        rv->form().actionNext->trigger();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_TRUE(pane()->form().detailsInfoPlainTextEdit->isVisible());
        EXPECT_EQ(tree->height(), treeHeight);
        EXPECT_FALSE(bars->verticalScrollBar()->isVisible());
    }
    ASSERT_EQ(iconSizes.size(), 2);
    EXPECT_LT(iconSizes[0], iconSizes[1]);
}

// A step lays out what it showed, and what that layout changed in turn, before anything paints:
// the window paints once, in its final layout, and no part of it moves or resizes after the paint
// (a scroll area may still show its scroll bar inside it).
TEST_F(ResviewPanesTest, AStepIsLaidOutBeforeItPaints) {
    struct GeometryChanges : QObject {
        QStringList moved;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Resize && event->type() != QEvent::Move) return false;
            const auto inner = [](const QObject* o) { return o && o->objectName().startsWith(QLatin1String("qt_")); };
            if (!inner(watched) && !inner(watched->parent())) moved << watched->objectName();
            return false;
        }
    };
    // The window's open has laid out and painted before the step starts.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    select(category);
    QApplication::processEvents();
    for (const char* which : {"first", "second"}) {
        rv->form().actionNext->trigger();
        GeometryChanges changes;
        qApp->installEventFilter(&changes);
        QApplication::processEvents();
        qApp->removeEventFilter(&changes);
        ASSERT_TRUE(pane()->form().detailsInfoPlainTextEdit->isVisible());
        EXPECT_TRUE(changes.moved.isEmpty()) << which << ": " << changes.moved.join(QLatin1Char(' ')).toStdString();
    }
}

// A chosen bar limits what follows to its results: the board's distribution, the steps through
// the node and the group actions, which a bar without results leaves disabled.
TEST_F(ResviewPanesTest, AChosenHistogramBarLimitsTheBoardTheStepsAndTheGroupActions) {
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    select(category);
    ResultViewer* page = viewer->resultViewer();
    Histogram* histogram = pane()->histogram();
    const int all = static_cast<int>(page->nodeResults().size());
    // The fullest bar, as its click emits it.
    QGraphicsRectItem* bar = nullptr;
    for (QGraphicsItem* item : histogram->scene()->items())
        if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
            if (!bar || rect->rect().height() > bar->rect().height()) bar = rect;
    ASSERT_NE(bar, nullptr);
    const double a = bar->data(0).toDouble(), b = bar->data(1).toDouble();
    const int severity = bar->data(3).toInt();
    emit histogram->histogramFilterChanged(std::min(a, b), std::max(a, b), severity);
    const QList<meas_index_struc*> kept = page->nodeResults();
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_LT(kept.size(), all);
    EXPECT_EQ(host::testing::lastArgs("setDistributionInfo"), std::to_string(kept.size()));

    // Next steps through the bar's results only, in their order.
    for (int i = 0; i < kept.size(); ++i) {
        rv->form().actionNext->trigger();
        ASSERT_EQ(page->currentMeasData(), kept.at(i)) << i;
        EXPECT_EQ(page->treeView()->currentIndex(), category);
    }
    rv->form().actionPrev->trigger();
    if (kept.size() > 1) {
        EXPECT_EQ(page->currentMeasData(), kept.at(kept.size() - 2));
    }
    rv->form().actionFirst->trigger();
    EXPECT_EQ(page->currentMeasData(), kept.first());
    rv->form().actionLast->trigger();
    EXPECT_EQ(page->currentMeasData(), kept.last());

    QAction* reportGroup = histogram->findChild<QAction*>(QStringLiteral("actionReport_all"));
    QAction* removeGroup = histogram->findChild<QAction*>(QStringLiteral("actionRemove_from_Report"));
    ASSERT_TRUE(reportGroup && removeGroup);
    EXPECT_TRUE(reportGroup->isEnabled());
    emit histogram->histogramFilterChanged(1e30, 2e30, severity);
    EXPECT_TRUE(page->nodeResults().isEmpty());
    EXPECT_FALSE(reportGroup->isEnabled());
    EXPECT_FALSE(removeGroup->isEnabled());
}

TEST_F(ResviewPanesTest, TheUnitsToggleReachesEveryPagesHistogramAndTheTree) {
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    select(category);
    Histogram* shown = pane()->histogram();
    AAResultViewer* hidden = nullptr;
    for (int key = AssessmentArea::Etch + 1; key <= 8 && !hidden; ++key)
        if (dashboard->page(key) && dashboard->page(key) != viewer) hidden = dashboard->page(key);
    ASSERT_NE(hidden, nullptr);
    const QString before = unitsText(shown);

    rv->form().actionToggle_Units->trigger();
    const QString after = unitsText(shown);
    EXPECT_NE(after, before);
    EXPECT_EQ(unitsText(hidden->detailPane()->histogram()), after);
    // The tree collected its node again: the category is shown anew, its histogram refilled.
    EXPECT_EQ(viewer->resultViewer()->nodeResults().size(), pane()->measurementCount());
    EXPECT_FALSE(shown->bins().isEmpty());

    rv->form().actionToggle_Units->trigger();
    EXPECT_EQ(unitsText(shown), before);
    EXPECT_EQ(unitsText(hidden->detailPane()->histogram()), before);
}

// A shown result is rebuilt in the new units: its measurement line and its range row.
TEST_F(ResviewPanesTest, TheUnitsToggleRebuildsTheShownResultInTheNewUnits) {
    const QModelIndex category = signalCategory();
    ASSERT_TRUE(category.isValid());
    select(category);
    viewer->resultViewer()->gotoNextResult();
    ASSERT_NE(viewer->resultViewer()->currentMeasData(), nullptr);
    ASSERT_FALSE(pane()->isHistogramView());
    const auto rangeRow = [this] {
        for (const QString& line : pane()->detailsText().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Range\t"))) return line;
        return QString();
    };
    const QString before = pane()->measurementText();
    ASSERT_TRUE(before.contains(QLatin1String(" um #1 of "))) << before.toStdString();
    ASSERT_TRUE(rangeRow().contains(QLatin1String(" um"))) << rangeRow().toStdString();

    rv->form().actionToggle_Units->trigger();
    const QString after = pane()->measurementText();
    EXPECT_TRUE(after.contains(QLatin1String(" mil #1 of "))) << after.toStdString();
    EXPECT_TRUE(rangeRow().contains(QLatin1String(" mil"))) << rangeRow().toStdString();
    EXPECT_FALSE(rangeRow().contains(QLatin1String(" um"))) << rangeRow().toStdString();

    rv->form().actionToggle_Units->trigger();
    EXPECT_EQ(pane()->measurementText(), before);
}

TEST_F(ResviewPanesTest, TheReportPollFetchesTheFinishedReportBesideTheReportAndOpensIt) {
    QTimer* timer = rv->reportTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 5000);
    timer->start();
    host::world().reportServerDone = false;
    pollOnce();
    pollOnce();
    EXPECT_EQ(host::world().reportServerQueries, 2);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(boxes.isEmpty());

    // An earlier report's PDF stays: the next free name is used.
    ASSERT_TRUE(QDir().mkpath(reportFolder()));
    const QString earlier = QDir(reportFolder()).filePath(QStringLiteral("jov_report.pdf"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();
    host::world().reportServerDone = true;
    pollOnce();
    const QString fetched = QDir(reportFolder()).filePath(QStringLiteral("jov_report_1.pdf"));
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(host::world().reportServerFetched.size(), 1u);
    EXPECT_EQ(host::world().reportServerFetched.front(), fetched);
    EXPECT_TRUE(QFile(fetched).open(QIODevice::ReadOnly) && QFile(fetched).size() > 0);
    QFile read(fetched);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read.read(5) == "%PDF-");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front(), "Generate JOV Report|Report file created in\n" + fetched);
    ASSERT_EQ(host::world().viewerOpened.size(), 1u);
    EXPECT_EQ(host::world().viewerOpened.front(), fetched);
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

TEST_F(ResviewPanesTest, TheReportPollTimesOutOnceAndAFailureStopsIt) {
    QTimer* timer = rv->reportTimer();
    ASSERT_NE(timer, nullptr);
    host::world().reportServerDone = false;
    timer->start();
    // 1200 seconds are still waited for; the tick after them gives up.
    for (int tick = 0; tick < 240; ++tick) pollOnce();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(boxes.isEmpty());
    pollOnce();
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("Report generation timeout passed.")) << boxes.front().toStdString();

    // A new poll starts from no time waited.
    boxes.clear();
    timer->start();
    pollOnce();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(boxes.isEmpty());

    // A failing report server stops the poll with an error box; nothing is fetched.
    host::testing::failCall("hab__rep_is_report_generation_done", 1, 4711);
    pollOnce();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(host::world().reportServerFetched.empty());
    EXPECT_TRUE(host::world().viewerOpened.empty());
}
