// Opening a step's window, its set-up, showing and hiding, tool bars and the viewer's popups.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "base/jov_toolbuttons.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "panes/jov_bnav.h"
#include "panes/jov_bview.h"
#include "panes/jov_lyrs.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_resview_layout.h"

#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

namespace {

constexpr const char kOwnerName[] = "JOV_ResView";

void setActionData(const std::initializer_list<std::pair<QAction*, int>>& rows) {
    for (const auto& row : rows)
        if (row.first) row.first->setData(row.second);
}

// A tool-bar entry for a form menu: its menu action, named, with the icon and tool tip of one of
// its actions, inserted before another action of the main tool bar.
QAction* menuToolAction(QMenu* menu, const char* name, QAction* look, QToolBar* bar, QAction* before) {
    QAction* action = menu->menuAction();
    action->setObjectName(QLatin1String(name));
    if (look) {
        action->setIcon(look->icon());
        action->setToolTip(look->toolTip());
    }
    bar->insertAction(before, action);
    return action;
}

// Replaces a form action on the main tool bar by another action.
void replaceToolAction(QToolBar* bar, QAction* old, QAction* replacement) {
    if (!old || !replacement) return;
    bar->insertAction(old, replacement);
    bar->removeAction(old);
    old->setVisible(false);
}

}  // namespace

void Resview::openForStep(const QString& initialPage) {
    if (mIsOpen) return;
    if (!setUpForStep(initialPage) || mSuppressProgress) return;
    mIsOpen = true;
    initViewAfterOpen();
    showAssemblyMergeInFilter(initialPage);
}

void Resview::setStepTitle() {
    QString job;
    QString step;
    mDataManager->jobAndStepNames(job, step);
    const QString stepText = jov::resviewText(6987, "[Job: %1; Step: %2]").arg(job, step);
    if (mFullFunctionality) {
        if (mRevisionCompare)
            setWindowTitle(
                QStringLiteral("%1 %2 %3").arg(windowTitle(), jov::resviewText(7113, "<Revision Compare>"), stepText));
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
        for (QAction* a :
             {mUi.actionRedSeverity, mUi.actionYellowSeverity, mUi.actionGreenSeverity, mUi.actionBlueSeverity})
            a->setData(a == mUi.actionRedSeverity      ? 0
                       : a == mUi.actionYellowSeverity ? 1
                       : a == mUi.actionGreenSeverity  ? 2
                                                       : 3);
    resetSeverity();
    updateProcessDirectionActions();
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
    hideReportActions();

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
        if (IWindowRegistry* registry = jov::windowRegistry()) registry->refreshChecklists(stepId);
        updateNetlistStatusIcon(hasNetlist, hasIssues);
    }
    netlistChecklistId(&sNetlistChecklistId);
    // A host that cannot list the stored checklists or suppliers leaves those menus out.
    jov::guardSlot(
        this,
        [&] {
            fillRunChecklistMenu();
            if (!mChecklistEditorMode) fillCopyAndRunChecklistMenu();
            createDfm2SupplierMenu();
        },
        mReportTimer);

    int reportedCount = 0;
    QList<ChecklistInfo*> checklists = mStepChecklists;
    checklists += mSupplierChecklists;
    const int loaded = mUi.resultViewerWidget->init(this, mDataManager, mUi.layerStackupWidget, checklists,
                                                    static_cast<gen_units_enum>(mUnits), &reportedCount,
                                                    mRevisionCompare, initialPage);
    struct RunStatusRow {
        int id;
        QString name;
        QString title;
    };
    QList<RunStatusRow> rows;
    for (const ChecklistList* list : {&mStepChecklists, &mSupplierChecklists})
        for (const ChecklistInfo* record : *list)
            if (record) rows.append({record->id, record->name, record->title});
    for (const RunStatusRow& row : qAsConst(rows))
        jov::guardSlot(
            this, [&] { updateRunStatus(row.id, row.name, row.title, false); }, mReportTimer);
    applyCategoryDescriptionToggle();
    selectChecklistInFilter(QStringLiteral("kardo_assembly_merge"), -1, false, false);
    bracket.close();
    if (loaded != jov::kOk) {
        mIsOpen = false;
        closeConfirmed();
        return false;
    }
    bool kexUsable = true;
    bool kexPermitted = false;
    checkKexAvailability(-1, &kexUsable, &kexPermitted);
    if (!kexUsable)
        mUi.actionQuillet_KEX->setVisible(false);
    else
        mUi.actionQuillet_KEX->setEnabled(kexPermitted);
    if (!mDfm4Pads) updateAdministratorActions();

    mUi.actionMeasure_between_Contours->setCheckable(true);
    mUi.actionMeasure_between_Contours->setChecked(true);
    mUi.menuMeasure_Mode->setIcon(mUi.actionMeasure_between_Contours->icon());
    mUi.menuMeasure_Mode->setTitle(mUi.actionMeasure_between_Contours->text());
    mMeasureAction->setToolTip(mUi.actionMeasure_between_Contours->text());
    // init loaded every checklist to its end, so its count may be judged against the report; a
    // report reset while it was read cleared the flags that count counted.
    const int resets = mReportResets;
    readStepReport();
    if (mReportResets == resets) checkReportedCount(reportedCount);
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
    // The plain result viewer's page is current without a tab change: it takes the window's
    // actions and filters now.
    if (!mFullFunctionality)
        jov::guardSlot(
            this, [&] { onResultViewerTabChanged(); }, mReportTimer);

    show();
    // A mode switch restores that mode's settings itself: the file is read once per open.
    if (!selectInitialViewMode(mViewMode)) restoreWindowSettings();
    mBoardViewer->show();
    mBoardViewer->setUpdatesEnabled(true);
    updateGeometry();
    // The panes take their sizes now, so that the board is fitted into the viewer's real frame.
    if (layout()) layout()->activate();
    createViewerPopups();
    setUpAssemblyMerge();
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
    if (!mDfm4Pads) {
        QList<QAction*> tail = jov::resolveDockToolBarList(*this, tables.resultsFullTail);
        // The assembly-merge page's Rotate Component stands between the classification toggle and
        // the constraint screen.
        if (QAction* rotate = mUi.resultViewerWidget->rotateComponentAction())
            tail.insert(tail.indexOf(mUi.actionToggle_feature_classification) + 1, rotate);
        results += tail;
    }
    jov::buildDockToolBars(mUi.resultsDockWidget, mUi.resultsDockWidgetContents, bar, filterWidgets, results,
                           filterActions);

    mUi.actionOpen_KEX->setVisible(false);  // shown while an administrator is logged in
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
    jov::nameToolButtons(*this);
}

void Resview::createViewerPopups() {
    // A viewer that cannot make the page ends the open with its status; a page number below 0
    // only means a viewer without popups.
    JOV_HOST_THROW(mBoardViewer->createViewerPageNum(this, kOwnerName, &mViewerPage));
    if (mViewerPage < 0) return;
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

void Resview::setUpActionData() {
    QToolBar* bar = mUi.mainToolBar;
    setActionData({{mUi.actionAuto_zoom, 0}, {mUi.actionPan_only, 1}, {mUi.actionNo_zoom, 3}});
    mZoomModeAction =
        menuToolAction(mUi.menuZoom_mode, "actionZoomMode", mUi.actionAuto_zoom, bar, mUi.actionEDA_Synchronize_Now);
    setActionData({{mUi.actionNetlist_Auto_Zoom, 0}, {mUi.actionNetlist_Pan_Only, 1}, {mUi.actionNetlist_No_Zoom, 3}});
    mNetlistZoomModeAction = menuToolAction(mUi.menuNetlist_Zoom_Mode, "actionNetlistZoomMode",
                                            mUi.actionNetlist_Auto_Zoom, bar, mUi.actionToggle_Units);
    setActionData({{mUi.actionRedSeverity, 0},
                   {mUi.actionYellowSeverity, 1},
                   {mUi.actionGreenSeverity, 2},
                   {mUi.actionBlueSeverity, 3}});
    replaceToolAction(bar, mUi.actionSeverity, mUi.menuSeverity->menuAction());

    mFlagFilterMenu->adaptToResview(this);
    mFlagFilterMenu->menuAction()->setIcon(QIcon(QPixmap(QStringLiteral(":/resview/Resources/Filter_Panel.png"))));
    mFlagFilterMenu->menuAction()->setToolTip(jov::resviewText(564, "Flag Filter"));
    replaceToolAction(bar, mUi.actionFlag_Filter, mFlagFilterMenu->menuAction());
    setUpFilterActions();

    setActionData({{mUi.actionMeasure_between_Points, 15},
                   {mUi.actionMeasure_between_Contours, 14},
                   {mUi.actionMeasure_between_Nets, 16},
                   {mUi.actionMeasure_Annular_Ring, 17}});
    mMeasureAction = mUi.menuMeasure_Mode->menuAction();
    mMeasureAction->setObjectName(QStringLiteral("actionMeasure"));
    mMeasureAction->setCheckable(true);
    bar->insertAction(mUi.actionSnap, mMeasureAction);
    connect(mMeasureAction, &QAction::triggered, this, &Resview::actionMeasure_triggered);

    setActionData({{mUi.actionEDASyncOff, -1}, {mUi.actionEDASyncManual, 0}, {mUi.actionEDASyncAutomatic, 1}});
    for (QAction* a : {mUi.actionEDASyncOff, mUi.actionEDASyncManual, mUi.actionEDASyncAutomatic})
        mEdaSyncModeGroup->addAction(a);
    setActionData({{mUi.actionNormal_view, 0}, {mUi.actionReduced_view, 1}, {mUi.actionResults_Only_view, 2}});
    for (QAction* a : {mUi.actionNormal_view, mUi.actionReduced_view, mUi.actionResults_Only_view}) {
        a->setCheckable(true);
        a->setChecked(false);
        mViewModeGroup->addAction(a);
    }
    setActionData({{mUi.runGloballyAction, 0}, {mUi.runLocallyAction, 1}, {mUi.runOnProfileAction, 2}});
    for (QAction* a :
         {mUi.actionDesign_Preparation_Rule_Set, mUi.actionProduct_Summary_Setup, mUi.actionDrill_Tool_Manager_Setup,
          mUi.actionAdministrator_Login, mUi.actionAdministrator_Logout})
        a->setVisible(false);

    if (!mDfm4Pads) {
        mChecklistFilter = new VCheckBoxList(this, true);
        mChecklistFilter->setObjectName(QStringLiteral("checklistFilterCheckBoxList"));
        mChecklistFilterLabel = new QLabel(jov::resviewText(616, " Filter: "), this);
        bar->addWidget(mChecklistFilterLabel);
        bar->addWidget(mChecklistFilter);
        mChecklistFilter->setMinimumSize(150, mChecklistFilter->minimumSize().height());
        mChecklistFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        watchChecklistFilter();
        connectChecklistFilter();
        rebuildChecklistFilter();
        mUi.actionAdministrator_Login->setVisible(true);
        mUi.actionAdministrator_Logout->setVisible(true);
    }
}
