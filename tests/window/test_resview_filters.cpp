// The result window's tool-bar filters: the severity menu, the flag filter menu, the process
// directions and Clear Filtering, as the result pages receive them.
#include "window_fixture.h"

#include "dashboard/jov_aares.h"
#include "dashboard/jov_flagfilteritem.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "model/jov_datamodel.h"
#include "model/jov_resviewfilterproxy.h"
#include "window/jov_resview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Opens one result window per test and reads the filters back from the data models behind its
// pages, so a test sees what reached the pages and not just what the tool bar shows.
class ResviewFilterTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        rv = openWindow();
        // A fatal assertion leaves SetUp here and the test body is skipped, so the null window is
        // never dereferenced below.
        ASSERT_NE(rv, nullptr);
        dashboard = rv->form().resultViewerWidget;
        // Windows go off only after the open, because an open without windows builds nothing.
        host::testing::setWindowsOff(true);
    }
    // The filter record of every page's current model.
    QList<const ResultFilterState*> pageStates() const {
        // The pointers lead into the live models, so the tests collect them afresh for each check
        // instead of keeping them.
        QList<const ResultFilterState*> states;
        // Keys without a page, and pages that have no proxy yet, are skipped.
        for (int key = -1; key <= 8; ++key) {
            AAResultViewer* page = dashboard->page(key);
            if (page && page->resultViewer()->proxy())
                states << &page->resultViewer()->proxy()->dataModel()->filterState();
        }
        return states;
    }

    // Both are set in SetUp and not deleted here; the dashboard is a widget of the window's form.
    Resview* rv = nullptr;
    JovDashboard* dashboard = nullptr;
};

}  // namespace

TEST_F(ResviewFilterTest, SeverityMenuSetsTheThresholdOfEveryPage) {
    Ui_resviewMainWindow& ui = rv->form();
    // The window starts at red and yellow.
    EXPECT_EQ(rv->currentSeverityFilter(), 1);
    // Without this check the loops over the pages would pass on an empty list.
    ASSERT_FALSE(pageStates().isEmpty());
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->severityThreshold, 1);
    QSignalSpy spy(rv, &Resview::severityChanged);
    ui.actionRedSeverity->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(rv->currentSeverityFilter(), 0);
    EXPECT_EQ(ui.actionSeverity->toolTip(), ui.actionRedSeverity->toolTip());
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->severityThreshold, 0);

    // Clear Filtering: the default severity, no flag filter, no process direction.
    ui.actionProcess_Direction_Left2Right->setChecked(true);
    // setChecked() emits toggled() but not triggered(), so the signal is emitted by hand, as a
    // user's click would do.
    ui.actionProcess_Direction_Left2Right->triggered(true);
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->processDirections, LeftToRight);
    rv->flagFilterMenu()->viewedFilterItem()->enableCheckBox()->setChecked(true);
    ui.actionClear_filter->trigger();
    // The threshold was 0 just before, so reading 1 here shows that clearing restored the default.
    EXPECT_EQ(rv->currentSeverityFilter(), 1);
    EXPECT_FALSE(ui.actionProcess_Direction_Left2Right->isChecked());
    EXPECT_FALSE(rv->flagFilterMenu()->viewedFilterItem()->enableCheckBox()->isChecked());
    for (const ResultFilterState* f : pageStates()) {
        EXPECT_EQ(f->severityThreshold, 1);
        EXPECT_EQ(f->processDirections, 0);
        EXPECT_EQ(f->flagFilters[FilterViewed], FlagNoTest);
    }
}

TEST_F(ResviewFilterTest, FlagFilterShowsOnTheToolBarAndReachesThePagesUnlessResultsLoad) {
    FlagFilterMenu* menu = rv->flagFilterMenu();
    QSignalSpy spy(rv, &Resview::flagsChanged);
    menu->toBeFixedFilterItem()->enableCheckBox()->setChecked(true);
    ASSERT_EQ(spy.count(), 1);
    // Argument 1 carries the new state: ticking the box alone moves the filter from FlagNoTest to
    // FlagOn.
    EXPECT_EQ(spy.at(0).at(1).toInt(), FlagOn);
    EXPECT_EQ(rv->form().actionFlag_Filter->toolTip(), menu->toBeFixedFilterItem()->optionsComboBox()->currentText());
    EXPECT_EQ(menu->menuAction()->toolTip(), rv->form().actionFlag_Filter->toolTip());
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->flagFilters[FilterToBeFixed], FlagOn);

    // While results load, a change is not passed on and the tool bar keeps its state.
    const QString toolTip = rv->form().actionFlag_Filter->toolTip();
    rv->beginResultLoading();
    menu->ignoredFilterItem()->enableCheckBox()->setChecked(true);
    rv->endResultLoading();
    // Still 1 after loading has ended: the change is dropped, not delivered late.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(rv->form().actionFlag_Filter->toolTip(), toolTip);
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->flagFilters[FilterIgnored], FlagNoTest);

    menu->reset();
    // Two boxes were ticked above, yet the reset adds a single signal, from 1 to 2.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(menu->menuAction()->toolTip(), jov::resviewText(564, "Flag Filter"));
    for (const ResultFilterState* f : pageStates()) EXPECT_EQ(f->flagFilters[FilterToBeFixed], FlagNoTest);
}
