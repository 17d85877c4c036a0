// The result window: opening for a step, the view after opening, showing and hiding, the step's
// checklists and its report model.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "VCheckBoxList.h"
#include "bridge/jov_check.h"
#include "bridge/jov_dm.h"
#include "bridge/jov_exports.h"
#include "bridge/jov_msgbox.h"
#include "bridge/jov_proxy.h"
#include "bridge/jov_proxy_open.h"
#include "bridge/jov_status.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "panes/jov_bnav.h"
#include "panes/jov_lyrs.h"
#include "tav.h"
#include "tav_rep.h"
#include "window/jov_resview_layout.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QToolBar>
#include <QWidgetAction>

namespace {

constexpr const char kOwnerName[] = "JOV_ResView";
constexpr const char kNetlistChecklist[] = "kardo_netlist";
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

// A result load: the window's loading counter, then the board viewer's painting bracket; both
// close on every exit, exceptions included, the board first.
class LoadBracket {
public:
    explicit LoadBracket(Resview& window) : mWindow(window), mViewer(window.boardViewer()) {
        mWindow.beginResultLoading();
        if (mViewer) mViewer->begin();
    }
    ~LoadBracket() {
        if (mViewer) mViewer->end();
        mWindow.endResultLoading();
    }
    LoadBracket(const LoadBracket&) = delete;
    LoadBracket& operator=(const LoadBracket&) = delete;

private:
    Resview& mWindow;
    EBoardView* mViewer;
};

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
    const int loaded = mUi.resultViewerWidget->init(this, mDataManager, mUi.layerStackupWidget, checklists,
                                                    static_cast<gen_units_enum>(mUnits), &reportedCount,
                                                    mRevisionCompare, initialPage);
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
    mChecklistShown.clear();
}

void Resview::reloadAllResults(const QString& names) {
    if (names.isEmpty()) {
        // Regathers both lists through setChecklists; a failure leaves the lists as they were.
        jov_proxy_refresh_checklists(getStepId());
        loadResults(mStepChecklists, mSupplierChecklists, false);
    } else if (names == QLatin1String(kNetlistChecklist)) {
        loadNetlistResults();
    } else if (names == QLatin1String(kAssemblyMergeChecklist)) {
        bool loaded = false;
        loadAssemblyMergeResults(&loaded);
    } else {
        const QStringList parts = names.split(QLatin1Char(';'));
        ChecklistList chosen;
        for (ChecklistInfo* record : qAsConst(mStepChecklists))
            if (record && parts.contains(record->name)) chosen << record;
        loadResults(chosen, mSupplierChecklists, false);
    }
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

// ---- Result loading ----

void Resview::beginResultLoading() {
    // A new outermost load reads the checklist filter and the category names afresh.
    if (mBusy == 0) forgetFilterCaches();
    ++mBusy;
}

int Resview::endResultLoading() {
    if (mBusy < 1) return mBusy;
    --mBusy;
    if (mBusy == 0) releaseLoadCollections();
    if (mBusy == 0 && mPendingClose.pending)
        QMetaObject::invokeMethod(
            this, [this] { runPendingClose(); }, Qt::QueuedConnection);
    return mBusy;
}

bool Resview::deferCloseWhileLoading(int jovNum, int mode, const area* zoomArea, bool fromEditor) {
    if (!isLoadingResults()) return false;
    mPendingClose.pending = true;
    mPendingClose.jovNum = jovNum;
    mPendingClose.mode = mode;
    mPendingClose.fromEditor = fromEditor;
    mPendingClose.hasZoomArea = L_VALID(zoomArea);
    if (mPendingClose.hasZoomArea) mPendingClose.zoomArea = *zoomArea;
    return true;
}

void Resview::runPendingClose() {
    if (!mPendingClose.pending) return;
    if (isLoadingResults()) return;  // a later load began: its end runs the close
    const PendingClose close = mPendingClose;
    mPendingClose = PendingClose();
    // Closed meanwhile on another road: the slot may hold another window by now.
    const JovInstance* slot = jov_proxy_get_instance(close.jovNum);
    if (!slot || slot->rv != this) return;
    area zoom = close.zoomArea;
    // The window is released here (deferred deletion): nothing of it is used afterwards.
    if (close.fromEditor)
        jov__proxy_close_jov_from_kos(mStepId);
    else
        jov__proxy_close_jov(close.jovNum, close.mode, close.hasZoomArea ? &zoom : nullptr);
}

bool Resview::coversAllChecklists(const ChecklistList& checklists, const ChecklistList& supplierChecklists) const {
    QSet<int> loaded;
    for (const ChecklistList* list : {&checklists, &supplierChecklists})
        for (const ChecklistInfo* record : *list)
            if (record) loaded.insert(record->id);
    for (const ChecklistList* list : {&mStepChecklists, &mSupplierChecklists})
        for (const ChecklistInfo* record : *list)
            if (record && !loaded.contains(record->id)) return false;
    return true;
}

void Resview::disableResultNavigation() {
    for (QAction* a : {mUi.actionFirst, mUi.actionNext, mUi.actionPrev, mUi.actionLast, mUi.actionShow_All})
        a->setEnabled(false);
    mUi.actionShow_All->setChecked(false);
    mUi.actionShareList->setEnabled(false);
}

void Resview::resetResultActions() {
    disableResultNavigation();
    mUi.resultViewerWidget->setResviewActions({mUi.actionExpand_All, mUi.actionCollapse_All,
                                               mUi.actionAdd_Measurement_to_Report, mUi.actionAdd_to_Report,
                                               mUi.actionRemove_Measurement_from_Report, mUi.actionRemove_from_Report,
                                               mUi.actionToggle_feature_classification, mUi.actionGoto_KEX_Constraint});
}

void Resview::showLoadCancelled(int titleLine, int textLine) {
    disableResultNavigation();
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(jov::resviewText(titleLine, "Operation Canceled"));
    box.setText(jov::resviewText(textLine,
                                 "Result loading canceled.\nResults might probably be partial or "
                                 "inconsistent.\nPlease rerun checklist or restart JOV to retain complete "
                                 "data."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Resview::LoadOutcome Resview::finishLoad(int answer, int titleLine, int textLine) {
    if (answer == JovDashboard::LoadCompleted) return LoadOutcome::Completed;
    if (answer == JovDashboard::LoadCancelled) {
        showLoadCancelled(titleLine, textLine);
        return LoadOutcome::Cancelled;
    }
    return LoadOutcome::Failed;
}

Resview::LoadOutcome Resview::loadResults(const ChecklistList& checklists, const ChecklistList& supplierChecklists,
                                          bool reinit) {
    const bool everything = coversAllChecklists(checklists, supplierChecklists);
    ChecklistList all = checklists;
    all += supplierChecklists;
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        int reportedCount = 0;
        JovDashboard* dashboard = mUi.resultViewerWidget;
        const gen_units_enum units = static_cast<gen_units_enum>(mUnits);
        const int answer =
            reinit ? dashboard->init(this, mDataManager, mUi.layerStackupWidget, all, units, &reportedCount,
                                     mRevisionCompare, QString())
                   : dashboard->loadResults(mDataManager, all, units, &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 825, 826);
        // The count covers only what was loaded: a partial or broken load says nothing of the report,
        // and a window that holds no report has nothing to compare.
        if (outcome == LoadOutcome::Completed && everything && mReport) checkReportedCount(reportedCount);
    }
    return outcome;
}

Resview::LoadOutcome Resview::loadNetlistResults() {
    ChecklistInfo* netlist = nullptr;
    for (ChecklistInfo* record : qAsConst(mStepChecklists))
        if (record && record->name == QLatin1String(kNetlistChecklist)) {
            netlist = record;
            break;
        }
    if (!netlist) return LoadOutcome::Completed;
    adjustNetlistActionTitles(netlist->id);
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        int reportedCount = 0;
        const int answer = mUi.resultViewerWidget->loadNetlistResults(
            mDataManager, netlist, static_cast<gen_units_enum>(mUnits), &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 900, 901);
    }
    mUi.resultViewerWidget->showNetlistTab();
    return outcome;
}

void Resview::adjustNetlistActionTitles(int chkid) {
    if (chkid == -1) return;
    jov::guardSlot(
        this,
        [&] {
            TavChkInfo info{};
            JOV_HOST_THROW(tav__act_get_info(chkid, &info, 0));
            JOV_HOST_THROW(tav__rep_adjust_netlist_action_titles(chkid, info.num_actions));
        },
        mReportTimer);
}

Resview::LoadOutcome Resview::loadAssemblyMergeResults(bool* loaded) {
    JOV_CHECK_L_PTR(loaded, jov::kMissingArgument);
    *loaded = false;
    bool exists = false;
    int chkid = -1;
    JOV_HOST_THROW(tav__data_exists(TAV_ENT_TYPE_CHK, kAssemblyMergeChecklist, getStepId(), 0, &exists, &chkid));
    if (!exists || chkid == -1) return LoadOutcome::Completed;
    *loaded = true;
    LoadOutcome outcome = LoadOutcome::Failed;
    {
        LoadBracket bracket(*this);
        TavChkInfo info{};
        JOV_HOST_THROW(tav__act_get_info(chkid, &info, 0));
        ChecklistInfo* record = nullptr;
        for (ChecklistInfo* r : qAsConst(mStepChecklists))
            if (r && r->name == QLatin1String(kAssemblyMergeChecklist)) {
                record = r;
                break;
            }
        if (record) {
            record->id = chkid;
            record->title = QLatin1String(kAssemblyMergeChecklist);
            tav__rep_adjust_assembly_merge_action_titles(chkid, info.num_actions);
        } else {
            record = new ChecklistInfo;
            record->id = chkid;
            record->name = record->title = QLatin1String(kAssemblyMergeChecklist);
            record->count = info.num_actions;
            record->flag = true;
            mStepChecklists << record;
        }
        mChecklistShown.remove(chkid);
        int reportedCount = 0;
        const int answer = mUi.resultViewerWidget->loadAssemblyMergeResults(
            mDataManager, record, static_cast<gen_units_enum>(mUnits), &reportedCount, mRevisionCompare, false);
        outcome = finishLoad(answer, 1021, 1022);
        applyCategoryDescriptionToggle();
    }
    mUi.resultsDockWidget->raise();
    mUi.resultViewerWidget->reapplyOrder();
    resetResultActions();
    mUi.actionExpand_All->trigger();
    mUi.layerStackupWidget->setAllLayersChecked(true);
    return outcome;
}

void Resview::reloadAfterOptions() {
    jov::guardSlot(
        this,
        [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            loadResults(mStepChecklists, mSupplierChecklists, true);
            QApplication::restoreOverrideCursor();
        },
        mReportTimer);
}

int Resview::getNetlistChecklistState(bool* ran, bool* hasIssues) {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kNotCreated);
    return mDataManager->getNetlistChecklistState(ran, hasIssues);
}

void Resview::updateNetlistStatusIcon(bool ran, bool hasIssues) {
    if (hasIssues) {
        mUi.actionRun_Netlist_Analyzer->setIcon(QIcon(QStringLiteral(":/resview/Resources/red_netlist_3_small.png")));
        mUi.actionRun_Netlist_Analyzer->setToolTip(jov::resviewText(3623, "Netlist issues found"));
    } else if (ran) {
        mUi.actionRun_Netlist_Analyzer->setIcon(QIcon(QStringLiteral(":/resview/Resources/green_netlist_3_small.png")));
        mUi.actionRun_Netlist_Analyzer->setToolTip(jov::resviewText(3628, "No Netlist issues"));
    }
}

void Resview::stepLayerList(QStringList& out) {
    jov::guardSlot(
        this,
        [&] {
            const int step = getStepId();
            if (step == -1) return;
            char** names = nullptr;
            int count = 0;
            JOV_HOST_THROW(tav__data_list(step, 25, 0, 0, false, &names, &count));
            out.clear();
            for (int i = 0; i < count; ++i)
                if (names && names[i]) out << QString::fromLocal8Bit(names[i]);
            gen__str_list_text_free(names, count);
        },
        mReportTimer);
}

void Resview::onResultViewerTabChanged() {
    resetResultActions();
    mUi.layerStackupWidget->setAllLayersChecked(true);
    mUi.resultViewerWidget->reapplyOrder();
}

void Resview::applyCategoryDescriptionToggle() {
    mUi.resultViewerWidget->setBottomFrameVisible(mUi.actionToggleCategoryDescription->isChecked());
}

void Resview::applyHistogramPersistence() {
    mUi.resultViewerWidget->setHistogramEnabled(mUi.actionShow_Histogram_Persistently->isChecked());
}

QString Resview::netlistDetailsText() { return mUi.resultViewerWidget->netlistText(); }

void Resview::netNames(QStringList& out) { mUi.resultViewerWidget->netNames(out); }

void Resview::clearResultDetails() {
    mUi.actionShareList->setEnabled(false);
    mUi.resultViewerWidget->clearDetails();
}

void Resview::showNetDetails(const QString& net) { mUi.resultViewerWidget->showNet(net); }

// ---- The reported count against the step's report ----

void Resview::checkReportedCount(int reportedCount) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    if (mReport->countItemsByTag(QStringLiteral("Measurement")) == reportedCount) return;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(jov::resviewText(1362, "JOV Report Issue"));
    box.setText(jov::resviewText(1363,
                                 "The number of reported measurements is inconsistent with\nthe number of "
                                 "measurements that are flagged as reported.\nJOV report will be reset."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
    resetReport();
}

void Resview::resetReport() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReport->reset();
    initReportItems();
    if (mReportId != -1) JOV_HOST_THROW(tav__data_change_update(mReportId));
    ChecklistList all = mStepChecklists;
    all += mSupplierChecklists;
    JOV_HOST_THROW(mDataManager->resetReportedFlags(getStepId(), all));
    mUi.resultViewerWidget->refresh(true, false);
}
