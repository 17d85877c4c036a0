// The filters of the result pages: the flag filter menu, the filter bar and its view table, the
// pages' filter slots and refresh, and the Summary's distribution.
#include "dashboard_fixture.h"

#include "dashboard/jov_aasel.h"
#include "dashboard/jov_filtersignals.h"
#include "dashboard/jov_flagfilteritem.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_resfilter.h"
#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"
#include "panes/jov_hist.h"
#include "panes/jov_panetext.h"
#include "panes/jov_resdetail.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWidgetAction>

namespace {

QString text(const char* key) { return jov::catalogueText(key); }

// The page services with the tool bar's filter state and the window's filter signals.
class FilteringServices : public FakePageServices {
public:
    using FakePageServices::FakePageServices;
    ResultFilterState toolBar;
    WindowFilterSignals signalSource;
    void getFilterSettings(ResultFilterState& state) override {
        state.severityThreshold = toolBar.severityThreshold;
        for (int i = 0; i < 4; ++i) state.flagFilters[i] = toolBar.flagFilters[i];
        state.processDirections = toolBar.processDirections;
    }
    WindowFilterSignals* filterSignals() override { return &signalSource; }
};

struct Flags {
    int viewed, toBeFixed, reported, ignored;
    QStringList texts;
};

Flags flagsOf(const QList<QVariant>& signal) {
    return {signal.at(0).toInt(), signal.at(1).toInt(), signal.at(2).toInt(), signal.at(3).toInt(),
            signal.at(4).toStringList()};
}

class FilterTest : public DashboardTest {
protected:
    void SetUp() override {
        DashboardTest::SetUp();
        auto filtering = std::make_unique<FilteringServices>(view.get(), dataManager.get());
        services = filtering.get();
        window = std::move(filtering);
        dashboard->show();
    }
    void load(const QString& tab = QStringLiteral("Solder")) {
        ASSERT_EQ(init(all(), false, tab), JovDashboard::LoadCompleted);
    }
    AAResultViewer* solder() const { return dashboard->page(AssessmentArea::Solder); }
    // Clicks the first top node of a page that holds more than one result; answers it (invalid
    // when there is none).
    static QModelIndex clickNodeOfManyResults(ResultViewer* page) {
        ResViewSortFilterProxyModel* proxy = page->proxy();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex node = proxy->index(row, 0);
            if (proxy->visibleMeasurementCount(node) <= 1) continue;
            page->treeView()->setCurrentIndex(node);
            page->selectIndex(node);
            return node;
        }
        return QModelIndex();
    }
    AAResultViewer* etch() const { return dashboard->page(AssessmentArea::Etch); }
    static const ResultFilterState& stateOf(AAResultViewer* page) {
        return page->resultViewer()->proxy()->dataModel()->filterState();
    }

    FilteringServices* services = nullptr;
};

}  // namespace

// ---- Flag filter menu

TEST(FlagFilterMenuTest, SignalCarriesTheFlagsInTheirOrderWithTheActiveRowsTexts) {
    FlagFilterMenu menu;
    QSignalSpy spy(&menu, &FlagFilterMenu::flagsChanged);
    // An unchecked row's option changes nothing of the state, but is told.
    menu.viewedFilterItem()->optionsComboBox()->setCurrentIndex(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(flagsOf(spy.last()).viewed, FlagNoTest);
    EXPECT_TRUE(flagsOf(spy.last()).texts.isEmpty());
    menu.viewedFilterItem()->optionsComboBox()->setCurrentIndex(0);

    menu.viewedFilterItem()->enableCheckBox()->setChecked(true);
    Flags f = flagsOf(spy.last());
    EXPECT_EQ((std::vector<int>{f.viewed, f.toBeFixed, f.reported, f.ignored}), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(f.texts, QStringList{text("@$@#jov_flagfiltermenu@$@#GENERAL@$@#47@$@#Viewed")});
    menu.viewedFilterItem()->optionsComboBox()->setCurrentIndex(1);
    EXPECT_EQ(flagsOf(spy.last()).viewed, FlagOff);

    // Rows set in another order still travel viewed, to be fixed, reported, ignored.
    menu.ignoredFilterItem()->enableCheckBox()->setChecked(true);
    menu.reportedFilterItem()->optionsComboBox()->setCurrentIndex(1);
    menu.reportedFilterItem()->enableCheckBox()->setChecked(true);
    menu.toBeFixedFilterItem()->enableCheckBox()->setChecked(true);
    f = flagsOf(spy.last());
    EXPECT_EQ((std::vector<int>{f.viewed, f.toBeFixed, f.reported, f.ignored}), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(f.texts, (QStringList{text("@$@#jov_flagfiltermenu@$@#GENERAL@$@#47@$@#Not viewed"),
                                    text("@$@#jov_flagfiltermenu@$@#GENERAL@$@#48@$@#To be fixed"),
                                    text("@$@#jov_flagfiltermenu@$@#GENERAL@$@#49@$@#Not reported"),
                                    text("@$@#jov_flagfiltermenu@$@#GENERAL@$@#50@$@#Ignored")}));

    // The record keeps its own slot order: viewed, ignored, to be fixed, reported.
    ResultFilterState state;
    menu.flags(state);
    EXPECT_EQ(state.flagFilters[FilterViewed], FlagOff);
    EXPECT_EQ(state.flagFilters[FilterIgnored], FlagOn);
    EXPECT_EQ(state.flagFilters[FilterToBeFixed], FlagOn);
    EXPECT_EQ(state.flagFilters[FilterReported], FlagOff);

    const int before = spy.count();
    menu.reset();
    ASSERT_EQ(spy.count(), before + 1);
    f = flagsOf(spy.last());
    EXPECT_EQ((std::vector<int>{f.viewed, f.toBeFixed, f.reported, f.ignored}), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(f.texts.isEmpty());
    for (FlagFilterItem* item :
         {menu.viewedFilterItem(), menu.toBeFixedFilterItem(), menu.reportedFilterItem(), menu.ignoredFilterItem()}) {
        EXPECT_FALSE(item->enableCheckBox()->isChecked());
        EXPECT_EQ(item->optionsComboBox()->currentIndex(), 0);
    }
    menu.flags(state);
    EXPECT_EQ(state.flagFilters[FilterIgnored], FlagNoTest);
}

TEST_F(FilterTest, WithoutAReadyDataManagerTheMenuShowsNoReportedRow) {
    FlagFilterMenu menu;
    const auto visibleRows = [&menu] {
        QStringList rows;
        for (QAction* a : menu.actions())
            if (a->isVisible()) rows << static_cast<QWidgetAction*>(a)->defaultWidget()->objectName();
        return rows;
    };
    menu.adaptToResview(window.get());
    EXPECT_EQ(visibleRows().size(), 4);
    window->dataManagerReady = false;
    menu.adaptToResview(window.get());
    EXPECT_EQ(visibleRows(), (QStringList{"viewedFilterItem", "toBeFixedFilterItem", "ignoredFilterItem"}));
}

// ---- Filter bar

TEST(ResultFilterTest, ViewTableNamesEachViewsTreePathAndEntityKind) {
    ResultFilter bar;
    struct Row {
        ViewType view;
        const char* label;
        const char* path;
        int entity;
    };
    const Row rows[] = {
        {ViewType::Default, "35@$@#Default view", "35@$@#checklist->action->category", -1},
        {ViewType::Package, "38@$@#Package view", "38@$@#package->category", Package},
        {ViewType::RefDes, "41@$@#RefDes view", "41@$@#refdes->category", RefDes},
        {ViewType::Padstack, "44@$@#Padstack view", "44@$@#padstack->category", Padstack},
        {ViewType::Net, "47@$@#Net view", "47@$@#net->category", Net},
        {ViewType::CompType, "50@$@#Pkg. type view", "50@$@#component type->category", CompType},
        {ViewType::PartNum, "53@$@#Part number view", "53@$@#part number->category", Partnumber},
        {ViewType::Category, "56@$@#Category view", "56@$@#category->action", -1},
        {ViewType::NetlistCategory, "59@$@#Category view", "59@$@#category->net", -1},
    };
    const QString prefix = QStringLiteral("@$@#jov_resfilter@$@#GENERAL@$@#");
    for (const Row& row : rows) {
        const ResultFilter::ViewDef* def = ResultFilter::viewDef(row.view);
        ASSERT_NE(def, nullptr) << int(row.view);
        EXPECT_EQ(def->name, jov::catalogueText((prefix + row.label).toLatin1().constData()));
        EXPECT_EQ(def->treePath, jov::catalogueText((prefix + row.path).toLatin1().constData()));
        EXPECT_EQ(def->usableAsEntityFilter, row.entity >= 0);
        EXPECT_EQ(ResultFilter::entityTypeOf(row.view), row.entity);
    }
    EXPECT_EQ(ResultFilter::viewDef(static_cast<ViewType>(0)), nullptr);
}

TEST(ResultFilterTest, SilentUntilLiveThenViewEntityAndOrderInThatOrder) {
    DiMan names;
    names.registerItem(Net, -1, QStringLiteral("GND"));
    names.registerItem(Net, -1, QStringLiteral("VCC"));
    ResultFilter bar;
    const QList<int> views = {int(ViewType::Default), int(ViewType::Net), int(ViewType::Package)};
    bar.init(nullptr, views, &names);
    bar.init(nullptr, views, &names);  // a repeated init lists each view once
    EXPECT_EQ(bar.viewComboBox()->count(), 3);
    EXPECT_EQ(bar.filterComboBox()->count(), 2);

    QList<QString> order;
    QObject::connect(&bar, &ResultFilter::viewChanged, [&](ViewType) { order << "view"; });
    QObject::connect(&bar, &ResultFilter::entityFilterChanged, [&](ItemDataType type, const QString& value) {
        order << QStringLiteral("entity %1 %2").arg(int(type)).arg(value);
    });
    QObject::connect(&bar, &ResultFilter::orderChanged,
                     [&](OrderType o) { order << QStringLiteral("order %1").arg(o); });
    QObject::connect(&bar, &ResultFilter::RevCmpModeChanged, [&](RevisionCompareMode) { order << "mode"; });
    // Before the bar goes live, no choice is told.
    bar.viewComboBox()->setCurrentIndex(1);
    bar.orderComboBox()->setCurrentIndex(1);
    bar.revCmpModeComboBox()->setCurrentIndex(2);
    bar.filterValueComboBox()->setEditText(QStringLiteral("G*"));
    EXPECT_TRUE(order.isEmpty());

    bar.reapplyFilter();  // refills the values quietly, tells the order
    EXPECT_EQ(order, QList<QString>{"order 1"});
    EXPECT_EQ(bar.filterValueComboBox()->count(), 2);
    order.clear();
    bar.viewComboBox()->setCurrentIndex(0);
    EXPECT_EQ(order, (QList<QString>{"view", QStringLiteral("entity %1 ").arg(int(Net)), "order 1"}));
    EXPECT_EQ(bar.viewComboBox()->toolTip(), ResultFilter::viewDef(ViewType::Default)->treePath);
    EXPECT_EQ(bar.currentView(), ViewType::Default);

    // "None" stands for no value and is remembered so; the field keeps it.
    order.clear();
    bar.filterValueComboBox()->setEditText(QStringLiteral("None"));
    EXPECT_EQ(order, QList<QString>{QStringLiteral("entity %1 ").arg(int(Net))});
    EXPECT_EQ(bar.filterValueComboBox()->currentText(), QStringLiteral("None"));
    bar.filterValueComboBox()->setEditText(QStringLiteral("GN*"));
    EXPECT_EQ(ResultFilter::viewDef(ViewType::Net)->lastFilterValue, QStringLiteral("GN*"));
    // Only letters, digits, underscores and asterisks can be typed.
    int position = 0;
    QString typed = QStringLiteral("a b");
    EXPECT_EQ(bar.filterValueComboBox()->lineEdit()->validator()->validate(typed, position), QValidator::Invalid);
    typed = QStringLiteral("A_1*");
    EXPECT_EQ(bar.filterValueComboBox()->lineEdit()->validator()->validate(typed, position), QValidator::Acceptable);

    // Another entity: its names, and its view's last value (empty the first time).
    order.clear();
    bar.filterComboBox()->setCurrentIndex(1);
    EXPECT_EQ(order, QList<QString>{QStringLiteral("entity %1 ").arg(int(Package))});

    // The record takes the mode and the order only.
    ResultFilterState state;
    state.severityThreshold = 3;
    OrderType orderType = OrderByWeight;
    bar.getFilterSettings(state, orderType);
    EXPECT_EQ(state.revisionCompareMode, Unsolved);
    EXPECT_EQ(orderType, OrderAlphabetical);
    EXPECT_EQ(state.severityThreshold, 3);

    bar.setCurrentView(ViewType::RefDes);  // not listed: nothing changes
    EXPECT_EQ(bar.currentView(), ViewType::Default);
    // The remembered values are the module's: the next case starts without them.
    const_cast<ResultFilter::ViewDef*>(ResultFilter::viewDef(ViewType::Net))->lastFilterValue.clear();
    ResultFilter empty;
    EXPECT_EQ(int(empty.currentView()), 0);
}

// ---- The pages' filters

TEST_F(FilterTest, EveryPageIsConnectedOnceToTheWindowAndItsFilterBar) {
    load();
    load();  // a re-init connects again, once
    // The visible page refreshes once per change (its refresh clears the details once).
    const int clears = window->clears;
    services->signalSource.severityChanged(3);
    EXPECT_EQ(window->clears, clears + 1);
    services->signalSource.processDirectionChanged(LeftToRight);
    services->signalSource.flagsChanged(FlagOn, FlagNoTest, FlagOff, FlagNoTest);
    for (int key : {AssessmentArea::Etch, AssessmentArea::Solder, AssessmentArea::Mechanical}) {
        const ResultFilterState& f = stateOf(dashboard->page(key));
        EXPECT_EQ(f.severityThreshold, 3) << key;
        EXPECT_EQ(f.processDirections, LeftToRight) << key;
        // Viewed, to be fixed, reported, ignored into the record's slots.
        EXPECT_EQ(f.flagFilters[FilterViewed], FlagOn) << key;
        EXPECT_EQ(f.flagFilters[FilterReported], FlagOff) << key;
        EXPECT_EQ(f.flagFilters[FilterToBeFixed], FlagNoTest) << key;
    }
    // The bar reaches its own page only, once per change.
    ResultFilter* bar = solder()->resultFilter();
    QSignalSpy orders(bar, &ResultFilter::orderChanged);
    bar->orderComboBox()->setCurrentIndex(1);
    EXPECT_EQ(orders.count(), 1);
    EXPECT_EQ(solder()->resultViewer()->proxy()->dataModel()->orderType(), OrderAlphabetical);
    EXPECT_EQ(etch()->resultViewer()->proxy()->dataModel()->orderType(), OrderByWeight);
    bar->revCmpModeComboBox()->setCurrentIndex(3);
    EXPECT_EQ(stateOf(solder()).revisionCompareMode, Solved);
    EXPECT_EQ(stateOf(etch()).revisionCompareMode, Current);
}

TEST_F(FilterTest, HiddenPageStoresTheFilterAndShowsItAtItsNextRefresh) {
    load();
    ResultViewer* hidden = etch()->resultViewer();
    ASSERT_FALSE(hidden->isVisible());
    const int shownBefore = hidden->shownResultCount();
    ASSERT_GT(shownBefore, 0);
    services->signalSource.severityChanged(0);  // red only
    EXPECT_EQ(stateOf(etch()).severityThreshold, 0);
    EXPECT_FALSE(stateOf(etch()).valid);  // stored, not yet applied
    EXPECT_EQ(hidden->shownResultCount(), shownBefore);
    // An entity filter is the shown page's only.
    hidden->resultFilter_entityFilterChanged(Net, QStringLiteral("NO_SUCH_NET"));
    EXPECT_EQ(stateOf(etch()).entityType, -1);

    dashboard->selectTabByText(QStringLiteral("Etch"));
    ASSERT_TRUE(hidden->isVisible());
    dashboard->refresh(true, false);
    EXPECT_TRUE(stateOf(etch()).valid);
    EXPECT_LT(hidden->shownResultCount(), shownBefore);
    // The visible page refreshes at once.
    services->signalSource.severityChanged(1000);
    EXPECT_TRUE(stateOf(etch()).valid);
    EXPECT_EQ(hidden->shownResultCount(), hidden->measurementCount());
}

TEST_F(FilterTest, ViewChangeGivesTheNewViewEveryFilterOfTheToolBar) {
    load();
    ResultViewer* page = solder()->resultViewer();
    ResultFilter* bar = solder()->resultFilter();
    ASSERT_GE(bar->viewComboBox()->count(), 2);
    services->toolBar.severityThreshold = 2;
    services->toolBar.flagFilters[FilterIgnored] = FlagOff;
    services->toolBar.processDirections = TopToBottom;
    services->signalSource.severityChanged(2);
    QList<int> layers{step->layers.front().id};
    page->layerStackup_layerFilterChanged(layers);
    page->setAreaFilter(0, 0, 100000, 100000);
    bar->revCmpModeComboBox()->setCurrentIndex(1);
    bar->orderComboBox()->setCurrentIndex(1);
    const ResultFilterState before = stateOf(solder());

    bar->viewComboBox()->setCurrentIndex(bar->viewComboBox()->currentIndex() == 0 ? 1 : 0);
    ASSERT_EQ(int(page->currentView()), int(bar->currentView()));
    const ResultFilterState& after = stateOf(solder());
    EXPECT_EQ(after.severityThreshold, 2);
    EXPECT_EQ(after.flagFilters[FilterIgnored], FlagOff);
    EXPECT_EQ(after.processDirections, TopToBottom);
    EXPECT_EQ(after.layerIds, layers);
    EXPECT_TRUE(after.layerFilterOn);
    EXPECT_EQ(after.area, before.area);
    EXPECT_FALSE(after.area.isNull());
    EXPECT_EQ(after.revisionCompareMode, New);
    EXPECT_EQ(page->proxy()->dataModel()->orderType(), OrderAlphabetical);
    EXPECT_TRUE(after.valid);
    EXPECT_GT(window->maxLoading, 0);
    EXPECT_EQ(window->loading, 0);
}

// Choosing a view through the filter bar shows it with one filter pass: the bar's entity filter
// and order that follow the view add none, and a result listed below two entities is tested once.
TEST_F(FilterTest, ViewChangeThroughTheBarTestsEachResultOnce) {
    load();
    ResultViewer* page = solder()->resultViewer();
    QComboBox* views = solder()->resultFilter()->viewComboBox();
    ASSERT_GE(views->count(), 2);
    // Every result reaches the board viewer's filter facts.
    services->toolBar.severityThreshold = 3;
    services->signalSource.severityChanged(3);
    const auto factQueries = [] { return host::testing::callNames("getMeasFilterInfo").size(); };
    for (int pass = 0; pass < 2; ++pass)
        for (int i = views->count() - 1; i >= 0; --i) {
            if (i == views->currentIndex()) continue;
            const size_t before = factQueries();
            QSignalSpy mapped(page->proxy(), &QAbstractItemModel::modelReset);
            QSignalSpy relaidOut(page->proxy(), &QAbstractItemModel::layoutChanged);
            views->setCurrentIndex(i);
            ASSERT_EQ(int(page->currentView()), int(solder()->resultFilter()->currentView()));
            EXPECT_EQ(factQueries() - before, size_t(page->measurementCount())) << views->itemText(i).toStdString();
            // The new view's rows are mapped once, from its filter pass, sorted as they are mapped:
            // nothing filters or sorts them again.
            EXPECT_EQ(mapped.count(), 1) << views->itemText(i).toStdString();
            EXPECT_EQ(relaidOut.count(), 0) << views->itemText(i).toStdString();
        }
}

// A result marked viewed while a view still waits to list its results counts in that view once it
// lists them, as in the views listed before.
TEST_F(FilterTest, ViewListedAfterAMarkCountsTheViewedResult) {
    load();
    ResultViewer* page = solder()->resultViewer();
    ASSERT_GE(page->viewTypes().size(), 2);
    ASSERT_TRUE(clickNodeOfManyResults(page).isValid());
    ASSERT_FALSE(page->nodeResults().isEmpty());
    meas_index_struc* record = page->nodeResults().first();
    const auto viewedIn = [](DataModel* model) {
        int sum = 0;
        for (int row = 0; row < model->rowCount(); ++row) sum += model->viewedCount(model->index(row, 0));
        return sum;
    };
    const int shownView = int(page->currentView());
    const int before = viewedIn(page->model(shownView));
    ASSERT_TRUE(page->setResultState(record, 1, record->layer_ind, true));
    EXPECT_GT(viewedIn(page->model(shownView)), before);
    std::map<int, int> marked;
    for (int viewType : page->viewTypes()) {
        DataModel* model = page->model(viewType);
        marked[viewType] = viewedIn(model);
        EXPECT_GE(marked[viewType], 1) << viewType;
        EXPECT_FALSE(model->measurementIndexes(*record).isEmpty()) << viewType;
    }
    // Marking it again changes nothing; unmarking takes it out of every view.
    EXPECT_FALSE(page->setResultState(record, 1, record->layer_ind, true));
    ASSERT_TRUE(page->setResultState(record, 1, record->layer_ind, false));
    for (int viewType : page->viewTypes()) EXPECT_LT(viewedIn(page->model(viewType)), marked[viewType]) << viewType;
}

// A view listed later counts only the marks that still stand: marked and unmarked again before it
// lists its results, a result counts as it was loaded; marked, it counts in each of its rows.
TEST_F(FilterTest, ViewListedLaterCountsOnlyTheStandingMarks) {
    const auto viewedIn = [](DataModel* model) {
        int sum = 0;
        for (int row = 0; row < model->rowCount(); ++row) sum += model->viewedCount(model->index(row, 0));
        return sum;
    };
    load();
    ResultViewer* page = solder()->resultViewer();
    ASSERT_GE(page->viewTypes().size(), 2);
    std::map<int, int> asLoaded;
    for (int viewType : page->viewTypes()) asLoaded[viewType] = viewedIn(page->model(viewType));

    load();
    ASSERT_TRUE(clickNodeOfManyResults(page).isValid());
    ASSERT_GE(page->nodeResults().size(), 2);
    meas_index_struc* toggled = page->nodeResults().at(0);
    meas_index_struc* marked = page->nodeResults().at(1);
    ASSERT_TRUE(page->setResultState(toggled, 1, toggled->layer_ind, true));
    ASSERT_TRUE(page->setResultState(marked, 1, marked->layer_ind, true));
    ASSERT_TRUE(page->setResultState(toggled, 1, toggled->layer_ind, false));
    for (int viewType : page->viewTypes()) {
        DataModel* model = page->model(viewType);
        EXPECT_EQ(viewedIn(model), asLoaded[viewType] + model->measurementIndexes(*marked).size()) << viewType;
    }
}

TEST_F(FilterTest, ModelsOfAReInitStartFromTheToolBar) {
    load();
    services->toolBar.severityThreshold = 3;
    services->toolBar.flagFilters[FilterViewed] = FlagOn;
    services->toolBar.processDirections = BottomToTop;
    solder()->resultFilter()->orderComboBox()->setCurrentIndex(1);
    load();
    for (int viewType : solder()->resultViewer()->viewTypes()) {
        DataModel* model = solder()->resultViewer()->model(viewType);
        EXPECT_EQ(model->filterState().severityThreshold, 3) << viewType;
        EXPECT_EQ(model->filterState().flagFilters[FilterViewed], FlagOn) << viewType;
        EXPECT_EQ(model->filterState().processDirections, BottomToTop) << viewType;
        EXPECT_EQ(model->orderType(), OrderAlphabetical) << viewType;
    }
}

TEST_F(FilterTest, OrderSortsAlphabeticalAscendingAndWeightDescending) {
    load(QStringLiteral("Etch"));
    ResultViewer* page = etch()->resultViewer();
    ResViewSortFilterProxyModel* proxy = page->proxy();
    const auto topRows = [proxy](int role) {
        QStringList texts;
        for (int row = 0; row < proxy->rowCount(); ++row) texts << proxy->index(row, 0).data(role).toString();
        return texts;
    };
    ASSERT_GE(proxy->rowCount(), 3);
    page->resultFilter_orderChanged(OrderAlphabetical);
    const QStringList alphabetical = topRows(SortKeyRole);
    EXPECT_TRUE(std::is_sorted(alphabetical.begin(), alphabetical.end())) << alphabetical.join(", ").toStdString();
    page->resultFilter_orderChanged(OrderByWeight);
    // The weight-and-name keys descending: heavier first, equal weights in descending name order.
    const QStringList byWeight = topRows(SortKeyRole);
    EXPECT_TRUE(std::is_sorted(byWeight.rbegin(), byWeight.rend())) << byWeight.join(", ").toStdString();
    EXPECT_NE(topRows(Qt::DisplayRole), (QStringList{}));
    EXPECT_NE(byWeight, alphabetical);
}

// ---- Summary

TEST_F(FilterTest, SummarySharesAreOfTheShownRowsAndAddUpTo100) {
    load(QStringLiteral("Summary"));
    AASelection* summary = dashboard->summary();
    ASSERT_TRUE(summary->isBuilt());
    // Layer Compare has results but no tab without revision compare: its row is out of the total.
    ASSERT_GT(dashboard->page(AssessmentArea::LayerCompare)->resultViewer()->measurementCount(), 0);
    ASSERT_TRUE(summary->row(AssessmentArea::LayerCompare)->isHidden());
    double total = 0;
    int empty = 0;
    for (int key : {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}) {
        const AreaSummaryItem* row = summary->row(key);
        ASSERT_NE(row, nullptr) << key;
        const double share = row->value(0) + row->value(1);
        if (!row->isHidden()) total += share;
        if (share == 0) ++empty;
        // The label shows the row's name and share; its link target stays the description.
        EXPECT_TRUE(row->label()->text().contains(
            QStringLiteral("%1 (%2%)").arg(row->linkText().toHtmlEscaped(), QString::number(share, 'f', 1))))
            << row->label()->text().toStdString();
        EXPECT_FALSE(row->description().isEmpty());
        EXPECT_FALSE(row->description().contains(QLatin1Char('<')));
        if (row->isHidden()) continue;
        // Each scene covers its view exactly.
        EXPECT_EQ(row->view()->scene()->sceneRect(), QRectF(0, 0, row->view()->width(), row->view()->height()));
    }
    EXPECT_NEAR(total, 100.0, 1e-6);
    EXPECT_GT(empty, 0);  // the sample leaves the Other area empty
    EXPECT_EQ(summary->row(AssessmentArea::Undefined)->value(0), 0.0);

    // With revision compare the row counts again and the shown rows still add up to 100.
    ASSERT_EQ(dashboard->loadResults(dataManager.get(), all(), GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    ASSERT_FALSE(summary->row(AssessmentArea::LayerCompare)->isHidden());
    EXPECT_GT(
        summary->row(AssessmentArea::LayerCompare)->value(0) + summary->row(AssessmentArea::LayerCompare)->value(1),
        0.0);
    total = 0;
    for (int key : {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}) total += summary->row(key)->value(0) + summary->row(key)->value(1);
    EXPECT_NEAR(total, 100.0, 1e-6);
}

TEST_F(FilterTest, SummaryRowLinkAndBarChooseTheSameArea) {
    load(QStringLiteral("Summary"));
    AASelection* summary = dashboard->summary();
    QSignalSpy spy(summary, &AASelection::aaSelected);
    const AreaSummaryItem* row = summary->row(AssessmentArea::Solder);
    QMetaObject::invokeMethod(row->label(), "linkActivated", Q_ARG(QString, row->description()));
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    QCoreApplication::sendEvent(row->view()->scene(), &release);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), AssessmentArea::Solder);
    EXPECT_EQ(spy.at(1).at(0).toInt(), AssessmentArea::Solder);
    EXPECT_EQ(dashboard->tabWidget()->currentWidget(), dashboard->findChild<QWidget*>(QStringLiteral("solderTab")));
    // Hovering a bar shows the area's description.
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    QCoreApplication::sendEvent(summary->row(AssessmentArea::Etch)->view()->scene(), &move);
    EXPECT_EQ(summary->findChild<QLabel*>(QStringLiteral("descriptionLabel"))->text(),
              summary->row(AssessmentArea::Etch)->description());
}

TEST(AreaSummaryItemTest, WeightedSumsNormalizeAndAnEmptyTotalGivesZero) {
    QLabel label(QStringLiteral("<a href=\"Etch - a &quot;quoted&quot; description\">Etch</a>"));
    AreaSummaryItem item(&label, nullptr);
    EXPECT_EQ(item.linkText(), QStringLiteral("Etch"));
    EXPECT_EQ(item.description(), QStringLiteral("Etch - a \"quoted\" description"));
    FlagCounts counts;
    counts.add(0, true);
    counts.add(0, false);
    counts.add(1, false);
    item.add(counts, 0);  // a weight of 0 adds nothing
    EXPECT_EQ(item.value(0), 0.0);
    item.add(counts, 30);
    EXPECT_EQ(item.value(0), 60.0);
    EXPECT_EQ(item.viewedValue(0), 30.0);
    EXPECT_EQ(item.value(1), 30.0);
    item.normalize(180.0, 1);
    EXPECT_NEAR(item.value(0), 100.0 / 3, 1e-9);
    EXPECT_NEAR(item.viewedValue(0), 100.0 / 6, 1e-9);
    item.normalize(0.0, 1);
    EXPECT_EQ(item.value(0), 0.0);
    EXPECT_EQ(item.value(1), 0.0);
    item.setLinkText(QStringLiteral("Etch (1.0%)"));
    AreaSummaryItem again(&label, nullptr);
    EXPECT_EQ(again.linkText(), QStringLiteral("Etch (1.0%)"));
    EXPECT_EQ(again.description(), item.description());
}

TEST_F(FilterTest, HistogramRangeLimitsTheNodeResultsAndMinusOneEndsIt) {
    load();
    ResultViewer* page = solder()->resultViewer();
    ASSERT_TRUE(clickNodeOfManyResults(page).isValid());
    const int all = page->nodeResults().size();
    ASSERT_GT(all, 1);
    // A range that no value reaches leaves no result (and warns); (-1, -1) shows them all again.
    page->histogram_histogramFilterChanged(1e30, 2e30, 0);
    EXPECT_EQ(page->nodeResults().size(), 0);
    page->histogram_histogramFilterChanged(-1, -1, 0);
    EXPECT_EQ(page->nodeResults().size(), all);
}

// The page's own histogram drives its filter: a selected bar limits the node results and sets the
// histogram's group actions by the kept results' reported count.
TEST_F(FilterTest, TheDetailPanesHistogramFiltersThePageAndSetsItsGroupActions) {
    load();
    ResultViewer* page = solder()->resultViewer();
    Histogram* histogram = solder()->detailPane()->histogram();
    ASSERT_TRUE(clickNodeOfManyResults(page).isValid());
    const QList<meas_index_struc*> all = page->nodeResults();
    ASSERT_GT(all.size(), 1);
    ASSERT_NE(all.first(), nullptr);
    QAction* reportGroup = histogram->findChild<QAction*>(QStringLiteral("actionReport_all"));
    QAction* removeGroup = histogram->findChild<QAction*>(QStringLiteral("actionRemove_from_Report"));
    ASSERT_NE(reportGroup, nullptr);
    ASSERT_NE(removeGroup, nullptr);

    // The whole value range at the first severity that has results: nothing reported, so Report Group.
    const double low = -1e30, high = 1e30;
    int severity = 0;
    for (; severity < 4; ++severity) {
        emit histogram->histogramFilterChanged(low, high, severity);
        if (!page->nodeResults().isEmpty()) break;
    }
    ASSERT_LT(severity, 4);
    const QList<meas_index_struc*> kept = page->nodeResults();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LE(kept.size(), all.size());
    EXPECT_TRUE(reportGroup->isEnabled());
    EXPECT_FALSE(removeGroup->isEnabled());

    // Every kept result reported: Remove Group.
    for (meas_index_struc* m : kept) ASSERT_EQ(view->setReportedTag(m, true), 0);
    emit histogram->histogramFilterChanged(low, high, severity);
    EXPECT_FALSE(reportGroup->isEnabled());
    EXPECT_TRUE(removeGroup->isEnabled());

    // (-1, -1) ends the filter; a page without a histogram no longer hears it.
    emit histogram->histogramFilterChanged(-1, -1, -1);
    EXPECT_EQ(page->nodeResults().size(), all.size());
    page->setHistogramSource(nullptr);
    emit histogram->histogramFilterChanged(1e30, 2e30, severity);
    EXPECT_EQ(page->nodeResults().size(), all.size());
}

TEST_F(FilterTest, FilterArrivingWhileTheTabSwitchesLeavesTheTreeDrawn) {
    load(QStringLiteral("Summary"));
    // The window answers a page change with filters of its own (the layer stack-up's), while the
    // tab widget holds its updates off for the switch.
    QObject::connect(dashboard.get(), &JovDashboard::tabChanged, [this] { services->signalSource.severityChanged(2); });
    dashboard->selectTabByText(QStringLiteral("Etch"));
    ASSERT_TRUE(etch()->resultViewer()->isVisible());
    EXPECT_EQ(stateOf(etch()).severityThreshold, 2);
    EXPECT_TRUE(etch()->resultViewer()->treeView()->updatesEnabled());
}

TEST_F(FilterTest, ViewedResultsShowAsMarkersOnTheirAreasBar) {
    load(QStringLiteral("Summary"));
    AASelection* summary = dashboard->summary();
    const auto lines = [](const AreaSummaryItem* row) {
        int n = 0;
        for (QGraphicsItem* item : row->view()->scene()->items()) n += item->type() == QGraphicsLineItem::Type;
        return n;
    };
    const AreaSummaryItem* etchRow = summary->row(AssessmentArea::Etch);
    ASSERT_EQ(lines(etchRow), 0);
    // Every result of Etch's first category marked viewed, as the window's viewed tag does.
    ResultViewer* page = etch()->resultViewer();
    const QModelIndex node = page->proxy()->index(0, 0);
    page->selectIndex(node);
    ASSERT_FALSE(page->nodeResults().isEmpty());
    for (meas_index_struc* m : page->nodeResults()) {
        int severity = 0;
        int layerId = -1;
        ASSERT_EQ(view->getMeasSeverityAndLayerId(m, &severity, &layerId), 0);
        page->setResultState(m, severity, layerId, true);
    }
    summary->refreshSummary();
    EXPECT_GT(etchRow->viewedValue(0) + etchRow->viewedValue(1), 0.0);
    EXPECT_LE(etchRow->viewedValue(0), etchRow->value(0));
    // Each viewed part is a line along the bar's middle and one across it.
    EXPECT_GE(lines(etchRow), 2);
    EXPECT_EQ(lines(summary->row(AssessmentArea::Solder)), 0);
}

namespace {

// The display names of the shown rows below the first node that lists at least three.
QStringList rowNamesOfAGroup(ResViewSortFilterProxyModel* proxy, QModelIndex parent = QModelIndex()) {
    const int rows = proxy->rowCount(parent);
    if (rows >= 3) {
        QStringList names;
        for (int r = 0; r < rows; ++r) names << proxy->sourceDisplayText(proxy->index(r, 0, parent)).toString();
        return names;
    }
    for (int r = 0; r < rows; ++r) {
        const QStringList names = rowNamesOfAGroup(proxy, proxy->index(r, 0, parent));
        if (!names.isEmpty()) return names;
    }
    return {};
}

}  // namespace

TEST_F(FilterTest, OrderChangeSortsTheShownTree) {
    load();
    ResultViewer* page = solder()->resultViewer();
    ASSERT_TRUE(page->isVisible());
    page->resultFilter_orderChanged(OrderAlphabetical);
    const QStringList alphabetical = rowNamesOfAGroup(page->proxy());
    ASSERT_FALSE(alphabetical.isEmpty());
    QStringList sorted = alphabetical;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(alphabetical, sorted);
    page->resultFilter_orderChanged(OrderByWeight);
    const QStringList byWeight = rowNamesOfAGroup(page->proxy());
    EXPECT_NE(byWeight, alphabetical);
    page->resultFilter_orderChanged(OrderAlphabetical);
    EXPECT_EQ(rowNamesOfAGroup(page->proxy()), alphabetical);
}
