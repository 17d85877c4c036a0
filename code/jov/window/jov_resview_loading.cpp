// The result window: opening for a step, the view after opening, showing and hiding, the step's
// checklists and its report model.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "bridge/jov_check.h"
#include "bridge/jov_dm.h"
#include "bridge/jov_msgbox.h"
#include "bridge/jov_proxy_open.h"
#include "bridge/jov_status.h"
#include "VCheckBoxList.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "panes/jov_bnav.h"
#include "panes/jov_lyrs.h"
#include "gen.h"
#include "window/jov_resview_layout.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

namespace {

constexpr const char kOwnerName[] = "JOV_ResView";

}  // namespace

void Resview::openForStep(const QString& initialPage) {
    if (mIsOpen) return;
    if (!setUpForStep(initialPage) || mSuppressProgress) return;
    mIsOpen = true;
    initViewAfterOpen();
}

void Resview::setStepTitle() {
    QString job;
    QString step;
    mDataManager->jobAndStepNames(job, step);
    const QString stepText = jov::resviewText(6987, "[Job: %1; Step: %2]").arg(job, step);
    if (mFullFunctionality) {
        if (mRevisionCompare)
            setWindowTitle(QStringLiteral("%1 %2 %3").arg(windowTitle(), jov::resviewText(7113, "<Revision Compare>"), stepText));
        else
            setWindowTitle(QStringLiteral("%1 %2").arg(windowTitle(), stepText));
        return;
    }
    setWindowTitle(QStringLiteral("%1 %2").arg(jov::resviewText(6994, "Result Viewer"), stepText));
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/resview/Resources/show_results_lt.xpm"))));
    mUi.resultsDockWidget->setWindowTitle(jov::resviewText(7001, "Results"));
    mUi.actionOptions->setVisible(false);
    mUi.actionToggleMPNPkg->setVisible(false);
    if (mDfm4Pads) applyReducedPadsMode();
}

void Resview::applyReducedPadsMode() {
    const auto hide = [](std::initializer_list<QAction*> actions) {
        for (QAction* a : actions)
            if (a) a->setVisible(false);
    };
    hide({mUi.actionSeverity, mUi.menuSeverity->menuAction()});
    mUi.menuResults->removeAction(mUi.menuSeverity->menuAction());
    hide({mUi.actionSelect_connected_features, mUi.actionSelect_CAD_Net, mUi.actionFlag_Filter,
          mFlagFilterMenu->menuAction(), mUi.actionTo_be_Fixed, mUi.actionIgnore_Result, mUi.actionSetViewed,
          mUi.menuRun->menuAction(), mUi.actionChecklist_Editor, mUi.actionFeature_Find});
    mUi.menuBar->removeAction(mUi.menuRun->menuAction());
    mUi.menuView->removeAction(mUi.actionFeature_Find);
    hide({mUi.actionShareList, mUi.actionRun_Netlist_Analyzer, mNetlistZoomModeAction});
    mUi.menuView->removeAction(mUi.menuNetlist_Zoom_Mode->menuAction());
    hide({mUi.actionAdministrator_Login, mUi.actionChange_Administrator_Password, mUi.actionAdministrator_Logout,
          mUi.actionOpen_BOM_Manager, mUi.actionMatch_RXL, mUi.actionView_RXL_Packages, mUi.actionEdit_Components});
    for (QAction* a : mUi.menuEdit_Components->actions()) a->setVisible(false);
    mUi.menuEdit_Components->menuAction()->setVisible(false);
    const QList<QAction*> bar = mUi.mainToolBar->actions();
    int separators = 0;
    for (int i = bar.size() - 1; i >= 0 && separators < 2; --i)
        if (bar[i]->text().isEmpty()) {
            bar[i]->setVisible(false);
            ++separators;
        }
    hide({mUi.actionDesign_Preparation_Rule_Set, mUi.actionProduct_Summary_Setup, mUi.actionDrill_Tool_Manager_Setup,
          mUi.actionConfiguration, mUi.actionNotes});
    int top = -1;
    int bottom = -1;
    mBoardViewer->topSideLayers(&top, &bottom);
    if (top != -1) mBoardViewer->toggleLayerDisplayed(top);
    if (bottom != -1) mBoardViewer->toggleLayerDisplayed(bottom);
}

bool Resview::setUpForStep(const QString& initialPage) {
    mIsOpen = true;
    setStepTitle();
    if (!mFullFunctionality && !mDfm4Pads)
        for (QAction* a : {mUi.actionRedSeverity, mUi.actionYellowSeverity, mUi.actionGreenSeverity, mUi.actionBlueSeverity})
            a->setData(a == mUi.actionRedSeverity ? 0 : a == mUi.actionYellowSeverity ? 1 : a == mUi.actionGreenSeverity ? 2 : 3);
    // The viewer's bracket closes on every exit, a failed dashboard init included.
    struct ViewerBracket {
        EBoardView* viewer;
        explicit ViewerBracket(EBoardView* v) : viewer(v) { viewer->begin(); }
        ~ViewerBracket() { close(); }
        void close() {
            if (viewer) viewer->end();
            viewer = nullptr;
        }
    } bracket(mBoardViewer);
    for (QAction* a : {mUi.actionSave_Report, mUi.actionReset_Report, mUi.actionGenerate_Report})
        a->setVisible(mDataManagerReady);

    if (!mDfm4Pads) {
        bool hasNetlist = false;
        bool hasIssues = false;
        if (mDataManager->getNetlistChecklistState(&hasNetlist, &hasIssues) == 0) {
            if (!hasNetlist)
                mDataManager->createCadNetsChecklist();
            else
                recalcNetlistOnce();
        }
        const int stepId = mBoardViewer->getStepID();
        jov_proxy_read_netlist_compare_data(stepId);
        jov_proxy_refresh_checklists(stepId);
    }

    int reportedCount = 0;
    QList<ChecklistInfo*> checklists = mStepChecklists;
    checklists += mSupplierChecklists;
    const int loaded = mUi.resultViewerWidget->init(this, mDataManager, mUi.layerStackupWidget, checklists, mUnits,
                                                    &reportedCount, mRevisionCompare, initialPage);
    bracket.close();
    if (loaded != jov::kOk) {
        mIsOpen = false;
        closeConfirmed();
        return false;
    }

    mUi.actionMeasure_between_Contours->setCheckable(true);
    mUi.actionMeasure_between_Contours->setChecked(true);
    mUi.menuMeasure_Mode->setIcon(mUi.actionMeasure_between_Contours->icon());
    mUi.menuMeasure_Mode->setTitle(mUi.actionMeasure_between_Contours->text());
    mMeasureAction->setToolTip(mUi.actionMeasure_between_Contours->text());
    return true;
}

void Resview::initViewAfterOpen() {
    mBoardViewer->setUpdatesEnabled(false);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    if (!mViewReady) buildToolBars();
    mViewReady = true;

    show();
    selectInitialViewMode(mViewMode);
    restoreWindowSettings();
    mBoardViewer->show();
    mBoardViewer->setUpdatesEnabled(true);
    updateGeometry();
    // The panes take their sizes now, so that the board is fitted into the viewer's real frame.
    if (layout()) layout()->activate();
    createViewerPopups();
}

void Resview::buildToolBars() {
    if (mDfm4Pads) {
        delete mUi.assemblyMergeDockWidget;
        mUi.assemblyMergeDockWidget = nullptr;
    }
    jov::addDockToggleActions(*this, mUi.menuDock_Widgets, mUi.menuView);

    const jov::DockToolBarTables& tables = jov::dockToolBarTables();
    QToolBar* bar = mUi.mainToolBar;
    jov::buildDockToolBars(mUi.layersDockWidget, mUi.layersDockWidgetContents, bar, {},
                           jov::resolveDockToolBarList(*this, tables.layers), {});
    QList<QAction*> overview;
    mUi.boardNavigatorWidget->appendActions(overview);
    overview += mUi.boardNavigatorWidget->actions();
    overview += jov::resolveDockToolBarList(*this, tables.boardOverviewTail);
    jov::buildDockToolBars(mUi.bviewDockWidget, mUi.bviewDockWidgetContents, bar, {}, overview, {});

    QList<QWidget*> filterWidgets;
    QList<QAction*> filterActions;
    if (mChecklistFilter) {
        filterWidgets << mChecklistFilterLabel << mChecklistFilter;
        filterActions = jov::resolveDockToolBarList(*this, tables.resultsExtra);
        // The menus of severity and flag filter stand in for their form actions.
        for (QAction*& a : filterActions) {
            if (a == mUi.actionSeverity) a = mUi.menuSeverity->menuAction();
            if (a == mUi.actionFlag_Filter) a = mFlagFilterMenu->menuAction();
        }
    }
    QList<QAction*> results = jov::resolveDockToolBarList(*this, tables.results);
    if (!mDfm4Pads) results += jov::resolveDockToolBarList(*this, tables.resultsFullTail);
    jov::buildDockToolBars(mUi.resultsDockWidget, mUi.resultsDockWidgetContents, bar, filterWidgets, results,
                           filterActions);

    mUi.actionOpen_KEX->setVisible(false);   // shown while an administrator is logged in
    QList<QAction*> performance = jov::resolveDockToolBarList(*this, tables.performance);
    for (QWidget* w : std::initializer_list<QWidget*>{mUi.label, mUi.showFailedRadioButton, mUi.showAllRadioButton}) {
        auto* action = new QWidgetAction(this);
        action->setDefaultWidget(w);
        performance << action;
    }
    jov::buildDockToolBars(mUi.checklistRunStatusDockWidget, mUi.checklistRunstatusDockWidgetContents, bar, {},
                           performance, {});
    mUi.checklistRunStatusBottomWidget->hide();
    connect(mUi.resultsDockWidget, &QDockWidget::dockLocationChanged, this, &Resview::onResultsDockLocationChanged);
}

void Resview::createViewerPopups() {
    if (mBoardViewer->createViewerPageNum(this, kOwnerName, &mViewerPage) != 0 || mViewerPage < 0) return;
    EBoardView& v = *mBoardViewer;
    v.createFeatureInfoPopup(mViewerPage, kOwnerName, &mFeatureInfoPopup);
    v.createComponentInfoPopup(mViewerPage, kOwnerName, &mComponentInfoPopup);
    v.createFeatureFilterPopup(mViewerPage, kOwnerName, &mFeatureFilterPopups[0], &mFeatureFilterPopups[1],
                               &mFeatureFilterPopups[2]);
    v.createComponentOptionsPopup(mViewerPage, kOwnerName);
    v.createSnapPopup(mViewerPage, kOwnerName, jov_proxy_snap_popup_cb, &mSnapPopup);
    v.createRXLMatchPopup(mViewerPage, kOwnerName, &mRxlMatchPopup);
    v.createLayerFilterPopup(mViewerPage, kOwnerName, &mLayerFilterPopup);
    v.createEditComponentsPopup(mViewerPage, kOwnerName, jov_proxy_edit_components_popup_cb, &mEditComponentsPopup);
    v.createElectronicNotesPopup(mViewerPage, kOwnerName, &mElectronicNotesPopup);
    v.createPanXYPopup(mViewerPage, kOwnerName, &mPanXYPopup);
    v.zoomByProfile();
}

void Resview::showWindow() {
    if (mIsOpen && mViewReady) {
        show();
        raise();
        return;
    }
    // A quiet open loaded the step without setting the view up for the user.
    initViewAfterOpen();
    mIsOpen = true;
}

void Resview::hideWindow() {
    if (mIsOpen) hide();
}

// ---- Checklists ----

void Resview::setChecklists(ChecklistList* stepChecklists, ChecklistList* supplierChecklists) {
    qDeleteAll(mStepChecklists);
    mStepChecklists.clear();
    qDeleteAll(mSupplierChecklists);
    mSupplierChecklists.clear();
    if (stepChecklists) mStepChecklists.swap(*stepChecklists);
    if (supplierChecklists) mSupplierChecklists.swap(*supplierChecklists);
}

void Resview::reloadAllResults(const QString&) {
    // The step's checklists as the host lists them now; their results load with the dashboard.
    JOV_HOST_THROW(jov_proxy_refresh_checklists(mBoardViewer->getStepID()));
}

void Resview::refreshLayers() {
    QList<layerInfo*> layers;
    const int status = mBoardViewer->getLayers(mBoardViewer->getStepID(), layers);
    if (status == 0) mUi.layerStackupWidget->fillLayers(layers);
    qDeleteAll(layers);
    if (status != 0) jov::throwHostStatus(status, __FILE__, __LINE__);
}

void Resview::openChecklistInEditor(const QString&) {}

void Resview::recalcNetlistOnce() {
    if (mNetlistRecalcDone) return;
    mNetlistRecalcDone = true;
    mDataManager->recalcCurrentNetlist();
}

void Resview::setUndoEnabled(bool undo, bool) { mUi.actionUndo->setEnabled(undo); }

void Resview::refreshResultViewers() {}

// ---- The step's report model ----

RepModel* Resview::createReport() {
    if (!mReport) mReport = new RepModel();
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport;
}

void Resview::initReportItems() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReport->updateMainItem(QStringLiteral("Report"));
    RepItem* mainRepItem = mReport->findRepItem(QStringLiteral("Report"));
    JOV_CHECK_L_PTR(mainRepItem, jov::kNotCreated);
    mReportHeaderItem = mReport->addRepItem(mainRepItem, QStringLiteral("ReportHeader"), QString(), QString());
    JOV_CHECK_L_PTR(this->mReportHeaderItem, jov::kNotCreated);
    mReportBodyItem = mReport->addRepItem(mainRepItem, QStringLiteral("ReportBody"), QString(), QString());
    JOV_CHECK_L_PTR(this->mReportBodyItem, jov::kNotCreated);
}

void Resview::readReport(int jvpid, const QString& path) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    if (QFileInfo::exists(path) && mReport->loadReport(path)) {
        mReportHeaderItem = mReport->findRepItem(QStringLiteral("ReportHeader"));
        mReportBodyItem = mReport->findRepItem(QStringLiteral("ReportBody"));
    } else {
        mReport->reset();
        initReportItems();
    }
    mReportId = jvpid;
}

bool Resview::ownsReport(int jvpid, RepModel* model) const { return jvpid == mReportId && model == mReport; }

void Resview::forgetReport(RepModel* model) {
    if (!model || model != mReport) return;
    mReport = nullptr;
    mReportHeaderItem = mReportBodyItem = mReportExtensionItem = nullptr;
}

void Resview::generateReport(const QString&, const QString&) { JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated); }
