// The result window: construction, destruction and the close road.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "ReportHeaderDialogue.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_host_callbacks.h"
#include "hostbridge/jov_supplier_table.h"
#include "model/jov_aaman.h"
#include "panes/jov_bnav.h"
#include "panes/jov_bview.h"
#include "panes/jov_lyrs.h"
#include "reports/jov_cannedmessages.h"
#include "wfl.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_reportpoll.h"
#include "window/jov_resview_reportservices.h"
#include "window/jov_resview_resources.h"
#include "window/jov_resview_shortcuts.h"
#include "window/jov_translator.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QResource>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

namespace {

QString installFolder() { return QString::fromLocal8Bit(gen__kardo_get_epath()); }

// The window's resource files: those released with the window are registered by every window;
// the module keeps the others from the first window on.
void registerWindowResources(const QString& folder) {
    static bool moduleFilesRegistered = false;
    for (const jov::ResviewResourceFile& file : jov::resviewResourceFiles()) {
        if (!file.unregisterOnClose && moduleFilesRegistered) continue;
        if (QResource::registerResource(jov::resviewResourcePath(file, folder))) {
            if (!file.unregisterOnClose) moduleFilesRegistered = true;
        } else {
            // A file that cannot be registered is only logged; the window still opens, without
            // that file's resources.
            gen__log_write("ERROR", "%s", file.failureLog);
        }
    }
}

}  // namespace

// The line number is part of the catalogue key, not just a note: 65 with "Administrator Login" is
// looked up as "@$@#jov_resview@$@#GENERAL@$@#65@$@#Administrator Login". Changing the number or
// the text at a call site therefore changes which entry is found.
QString jov::resviewText(int line, const char* text) {
    const QByteArray key = QByteArray("@$@#jov_resview@$@#GENERAL@$@#") + QByteArray::number(line) + "@$@#" + text;
    return QString::fromLocal8Bit(gen__nls_nlst(key.constData()));
}

Resview::Resview(int step, ChecklistList* stepChecklists, ChecklistList* supplierChecklists, int viewMode,
                 bool revisionCompare, bool checklistEditorMode, int units, Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags), mStepId(step), mUnits(units), mRevisionCompare(revisionCompare),
      mChecklistEditorMode(checklistEditorMode), mViewMode(viewMode) {
    // Swapping takes the records over: the caller's list is left empty and the window deletes them
    // in releaseOwned(). Either list may be null.
    if (stepChecklists) mStepChecklists.swap(*stepChecklists);
    if (supplierChecklists) mSupplierChecklists.swap(*supplierChecklists);
    mEdaSyncModeGroup = new QActionGroup(this);
    mEdaSyncModeGroup->setObjectName(QStringLiteral("EDASyncModeActionGroup"));
    mViewModeGroup = new QActionGroup(this);
    mViewModeGroup->setObjectName(QStringLiteral("viewModeActionGroup"));
    mFlagFilterMenu = new FlagFilterMenu(this);
    mFlagFilterMenu->setObjectName(QStringLiteral("FlagFilterMenu"));

    mInstallFolder = installFolder();
    jov::installCatalogueTranslator();
    registerWindowResources(mInstallFolder);
    try {
        mUi.setupUi(this);
        jov::setUpResviewShortcuts(*this, mPanShortcuts);
        init(step);
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the raw
        // pointers and the resource files are released by hand here before the exception goes on.
        releaseOwned();
        jov::unregisterResviewResources(mInstallFolder);
        throw;
    }
    // Announced to the host only once construction has succeeded, so the catch block above has no
    // registration to undo. The destructor makes the matching call with 0.
    wfl__proxy_add_remove_mainwindow(this, 1);
    if (flags & Qt::WindowFlags(2)) setWindowModality(Qt::ApplicationModal);
}

Resview::~Resview() {
    // QWidget's destructor hides the children after this part of the window is gone: no signal of
    // theirs (a dock's visibility above all) may reach a slot of the window from here on.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    wfl__proxy_add_remove_mainwindow(this, 0);
    releaseOwned();
    jov::unregisterResviewResources(mInstallFolder);
    disconnect();
}

namespace {
// Not owned: setWindowRegistry() just replaces the pointer and deletes nothing. It is null until a
// registry is installed, so users have to test it; closeJov() treats null as an error,
// runPendingClose() drops its request.
IWindowRegistry* sWindowRegistry = nullptr;
}

void jov::setWindowRegistry(IWindowRegistry* registry) { sWindowRegistry = registry; }

IWindowRegistry* jov::windowRegistry() { return sWindowRegistry; }

// Runs from the destructor and from the constructor's catch block, where later objects may not
// have been created; deleting a null pointer does nothing. Objects that are also Qt children leave
// their parent when deleted, so QObject's destructor does not delete them again.
void Resview::releaseOwned() {
    // The checklist editor works through the data manager: it goes first.
    delete mChecklistEditor;
    mChecklistEditor = nullptr;
    delete mEdaSyncModeGroup;
    mEdaSyncModeGroup = nullptr;
    delete mViewModeGroup;
    mViewModeGroup = nullptr;
    delete mFlagFilterMenu;
    mFlagFilterMenu = nullptr;
    qDeleteAll(mStepChecklists);
    mStepChecklists.clear();
    qDeleteAll(mSupplierChecklists);
    mSupplierChecklists.clear();
    // The viewer goes before the data manager, the reverse of the order in which init() creates
    // them.
    delete mBoardViewer;
    mBoardViewer = nullptr;
    delete mDataManager;
    mDataManager = nullptr;
    delete mReportHeaderDialogue;
    mReportHeaderDialogue = nullptr;
    delete mReportTimer;
    mReportTimer = nullptr;
    // Going through the addresses of the members lets the loop reset the members themselves, not
    // copies of them.
    for (QMenu** menu : {&mCopyAndRunMenu, &mSupplierMenu, &mStagesMenu}) {
        delete *menu;
        *menu = nullptr;
    }
    delete mChecklistFilterLabel;
    mChecklistFilterLabel = nullptr;
    delete mChecklistFilter;
    mChecklistFilter = nullptr;
    for (QWidget** dock : {&mRuleSetDock, &mProductSummaryDock, &mDrillToolManagerDock}) releaseSetupDock(*dock);
    delete mRxlPackagesPage;
    mRxlPackagesPage = nullptr;
    for (QShortcut*& shortcut : mPanShortcuts) {
        delete shortcut;
        shortcut = nullptr;
    }
}

QWidget* Resview::boardFrame() const { return mUi.boardViewerWidget->frameWidget(); }
QWidget* Resview::navigatorFrame() const { return mUi.boardNavigatorWidget->navigatorFrame(); }

// The order is a chain of needs: the data manager supplies the flags, the viewer has to exist
// before setUpPanes() hands it to the panes, and the full-functionality flag selects the
// assessment-area store. An exception at any step reaches the constructor's catch block.
void Resview::init(int step) {
    mReportTimer = new QTimer(this);
    connect(mReportTimer, &QTimer::timeout, this, &Resview::checkReportGenerationStatus);
    // Qt takes milliseconds: 5 seconds become 5000. The timer is only prepared here, not started.
    mReportTimer->setInterval(jov::kReportPollIntervalSeconds * 1000);
    mChecklistEditor = nullptr;

    mDataManager = new JovDataManager(step);
    JOV_CHECK_L_PTR(this->mDataManager, jov::kNotCreated);
    mFullFunctionality = mDataManager->fullFunctionality();
    mDfm4Pads = mDataManager->dfm4Pads();
    // Set after the two flags above have been read: event() tests it before it relies on
    // mDfm4Pads, as an activation may arrive earlier.
    mDataManagerReady = true;

    mBoardViewer = new EBoardView(boardFrame(), navigatorFrame(), step, 0, this);
    JOV_CHECK_L_PTR(this->mBoardViewer, jov::kNotCreated);
    setUpPanes(step);

    // Obtained through instance() and, unlike the viewer and the data manager, not deleted in
    // releaseOwned().
    mAaManager = AssessmentAreaStore::instance(mFullFunctionality);
    JOV_CHECK_L_PTR(this->mAaManager, jov::kMissingArgument);

    setUpActionData();

    // Board viewer start state.
    mBoardViewer->setMouseState(0);
    // The remembered action and state must match the state just given to the viewer, which is 0.
    mCurrentMouseAction = mUi.actionZoom_by_Area;
    mCurrentMouseState = 0;
    loadCategoryDescriptions();
    mBoardViewer->setFeatureEnabled(true);
    int edaMode = EBoardView::EDASyncOff;
    JOV_HOST_THROW(mBoardViewer->getEDASyncMode(&edaMode));
    updateEdaSyncModeMenu(edaMode);

    if (!mDataManager->isActionActiveByGraphicEditorMenuID(319)) mUi.actionShareList->setVisible(false);
    const std::pair<QAction*, const char*> wrappers[] = {{mUi.actionShareList, "sharelistWrapper"},
                                                         {mUi.actionAdd_Measurement_to_Report, "reportOneWrapper"},
                                                         {mUi.actionAdd_to_Report, "reportAllWrapper"}};
    for (const auto& w : wrappers)
        if (QWidget* button = mUi.mainToolBar->widgetForAction(w.first)) {
            // eventFilter() recognises these buttons by object name alone, so a name changed here
            // has to change there too. An action that has no widget in the toolbar is passed over.
            button->setObjectName(QLatin1String(w.second));
            button->installEventFilter(this);
        }
    mUi.statusBar->installEventFilter(this);
    loadCannedMessages();
}

void Resview::setUpPanes(int step) {
    // The board view's empty placeholder would share the frame with the viewer.
    if (auto* placeholder =
            mUi.boardViewerWidget->findChild<QWidget*>(QStringLiteral("widget"), Qt::FindDirectChildrenOnly))
        placeholder->hide();
    mUi.boardViewerWidget->setBoardView(mBoardViewer);
    mUi.boardNavigatorWidget->init(mBoardViewer, this);
    mUi.boardNavigatorWidget->setSearcherVisible(false);
    mUi.layerStackupWidget->setResview(this);
    mUi.layerStackupWidget->setColumnLayout(mRevisionCompare);
    // A step whose layers the viewer cannot list opens with an empty stack-up.
    if (fillLayerStackup(step) != 0) gen__log_status_check(__FILE__, __LINE__);
}

// Hands the step's layers to the stack-up and returns the viewer's status; on a non-zero status
// the stack-up is left as it was. The records are deleted on return, so fillLayers() must not keep
// pointers to them.
int Resview::fillLayerStackup(int step) {
    QList<layerInfo*> layers;
    // The records are the window's, whether the stack-up takes them or throws.
    struct Release {
        QList<layerInfo*>& records;
        // The guard is declared after the list and so is destroyed before it, while its reference
        // is still valid.
        ~Release() { qDeleteAll(records); }
    } release{layers};
    const int status = mBoardViewer->getLayers(step, layers);
    if (status == 0) mUi.layerStackupWidget->fillLayers(layers);
    return status;
}

// A null callback turns the notification off; the argument is handed back to the callback
// unchanged on each activation.
void Resview::setActivateCallback(ActivateCallback callback, int argument) {
    mActivateCallback = callback;
    mActivateArg = argument;
}

// Both activation steps run ahead of the normal handling and consume nothing: the event still goes
// to QMainWindow, whose answer is returned.
bool Resview::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && mActivateCallback) mActivateCallback(mActivateArg);
    // A logout in another window hides the administrator's actions here too.
    if (e->type() == QEvent::WindowActivate && mDataManagerReady && !mDfm4Pads) updateAdministratorActions();
    return QMainWindow::event(e);
}

// Returning true consumes the event, so the watched widget does not receive it. Here that covers
// enter and leave on the three toolbar buttons and a mouse release on the status bar; other events
// pass through.
bool Resview::eventFilter(QObject* watched, QEvent* e) {
    const QString name = watched->objectName();
    if (name == QLatin1String("sharelistWrapper") || name == QLatin1String("reportOneWrapper") ||
        name == QLatin1String("reportAllWrapper")) {
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (e->type()) {
            case QEvent::HoverEnter:
            case QEvent::Enter:
                // A disabled button shows no square, though its enter event is consumed all the
                // same.
                if (widget && widget->isEnabled() && mBoardViewer) mBoardViewer->setShowSharelistSquare(true);
                return true;
            case QEvent::HoverLeave:
            case QEvent::Leave:
                // Cleared without asking whether the button is enabled: one that was disabled
                // under the pointer would otherwise leave the square on the board.
                if (mBoardViewer) mBoardViewer->setShowSharelistSquare(false);
                return true;
            default:
                break;
        }
    } else if (name == QLatin1String("statusBar") && e->type() == QEvent::MouseButtonRelease) {
        if (mBoardViewer) mBoardViewer->featureInfo();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

// ---- Closing ----

QString Resview::questionTitle() const { return windowTitle().section(QStringLiteral(" ["), 0, 0); }

// The event is ignored on both outcomes, so Qt itself does not close the window. After a yes,
// closeJov() has the registry close the step and the window is merely hidden; after a no, it stays
// as it is. Since hide() follows closeJov(), the registry must not destroy the window at once. A
// further close event after a yes skips the question and hides.
void Resview::closeEvent(QCloseEvent* e) {
    if (!mCloseConfirmed) {
        const QString question = mFullFunctionality ? jov::resviewText(3307, "Close the JOV?")
                                                    : jov::resviewText(3306, "Close the Result Viewer?");
        mCloseConfirmed = closeWindow(question);
        if (mCloseConfirmed) {
            e->ignore();
            closeJov();
        }
    }
    if (mCloseConfirmed) hide();
    e->ignore();
}

// Only asks: the answer is returned and mCloseConfirmed stays unchanged. Setting it and closing is
// the work of closeConfirmed().
bool Resview::confirmClose() {
    return closeWindow(mFullFunctionality
                           ? jov::resviewText(3342, "This action will close the JOV. Proceed?")
                           : jov::resviewText(3341, "This action will close the Result Viewer. Proceed?"));
}

// Refusals come before the question, so the user is not asked about a close that the host or a
// set-up dock will block. With mDfm4Pads set those two tests are skipped. They run even when the
// close is already confirmed; just the message box is left out then.
bool Resview::closeWindow(const QString& question) {
    if (!mDfm4Pads) {
        const Dfm2Proxy& table = resviewDfm2Proxy();
        // The host's constraint windows refuse with a non-zero status.
        if (!table.close || table.close(mBoardViewer ? mBoardViewer->getKosNum() : -1) != 0) return false;
        if (!setupDocksCanClose()) return false;
    }
    if (mCloseConfirmed) return true;
    // Qt keeps override cursors on a stack: the arrow covers a busy cursor while the box is up,
    // and the restore after exec() brings the former one back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(questionTitle());
    box.setText(question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::NoButton);
    const int answer = box.exec();
    QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Ok;
}

// The flag goes first, so that a close event arriving during the teardown does not ask again.
// closeForStep() comes before closeJov() because it saves the layout and detaches the viewer,
// which needs a window that the registry has not yet released.
void Resview::closeConfirmed() {
    mCloseConfirmed = true;
    closeForStep(true);
    closeJov();
}

void Resview::closeJov() {
    jov::guardSlot(
        this,
        [&] {
            // The packages page is closed and deleted while the rest of the window still stands,
            // before the registry is asked to close the step.
            if (mRxlPackagesPage) {
                closeRxlPackagesPage();
                delete mRxlPackagesPage;
                mRxlPackagesPage = nullptr;
            }
            IWindowRegistry* registry = jov::windowRegistry();
            JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
            // The viewer's step is preferred; the step given at construction serves when there is
            // no viewer.
            JOV_HOST_THROW(registry->closeStep(mBoardViewer ? mBoardViewer->getStepID() : mStepId));
        },
        mReportTimer);
}

// Takes the window out of use without destroying it. mIsOpen turns a repeated call into a no-op
// once the close has run to its end. editorAlive reaches the viewer inverted: true here means
// setDeadKos(false).
void Resview::closeForStep(bool editorAlive) {
    if (!mIsOpen) return;
    // A window that was never shown has no layout of the user's to keep.
    if (mViewReady) saveWindowSettings();
    if (mBoardViewer) {
        mBoardViewer->setFeatureEnabled(true);
        mBoardViewer->setDeadKos(!editorAlive);
        mBoardViewer->deactivate();
    }
    if (mViewerPage < 0) return;
    if (mBoardViewer)
        mBoardViewer->restoreFeaturePopupPages(
            mViewerPage, mFeatureInfoPopup, mComponentInfoPopup, mFeatureFilterPopups[0], mFeatureFilterPopups[1],
            mFeatureFilterPopups[2], -1, -1, mSnapPopup, mRxlMatchPopup, mLayerFilterPopup, mEditComponentsPopup,
            mElectronicNotesPopup, mPanXYPopup);
    // Dropped only after the call above has used the page number to give the popup pages back.
    mViewerPage = -1;
    const Dfm2Proxy& table = resviewDfm2Proxy();
    if (table.close_kex_window && mBoardViewer) table.close_kex_window(mBoardViewer->getKosNum());
    mIsOpen = false;
    mNetlistRecalcDone = false;
    hide();
}

// kOk is the only value returned; a failure leaves through JOV_HOST_THROW. Call it only while the
// viewer exists, as the pointer is used untested.
int Resview::saveJob() {
    JOV_HOST_THROW(jov_proxy_save_job(mBoardViewer->getJobID(), mBoardViewer->getKosNum()));
    return jov::kOk;
}

int Resview::viewLog() {
    JOV_HOST_THROW(jov_proxy_view_log(mViewerPage));
    return jov::kOk;
}

// Without a viewer the answer is false and out is left untouched.
bool Resview::displayedArea(area& out) const { return mBoardViewer && mBoardViewer->displayedArea(out); }

// Returns false when nothing is loading, and the caller then closes at once. Otherwise the request
// is stored for runPendingClose(); a second request during the same load overwrites the first, so
// the last one wins.
bool Resview::deferCloseWhileLoading(int jovNum, int mode, const area* zoomArea, bool fromEditor) {
    if (!isLoadingResults()) return false;
    mPendingClose.pending = true;
    mPendingClose.jovNum = jovNum;
    mPendingClose.mode = mode;
    mPendingClose.fromEditor = fromEditor;
    mPendingClose.hasZoomArea = L_VALID(zoomArea);
    // The area is copied because the caller's object may be gone by the time the load ends.
    // hasZoomArea tells whether the copy counts, since an area from an earlier request may still
    // be stored.
    if (mPendingClose.hasZoomArea) mPendingClose.zoomArea = *zoomArea;
    return true;
}

// Carries out a close that was put off during a load. While another load is running the request
// stays stored.
void Resview::runPendingClose() {
    if (!mPendingClose.pending) return;
    if (isLoadingResults()) return;  // a later load began: its end runs the close
    const PendingClose close = mPendingClose;
    // Copied and cleared before the registry is called, so that a nested call finds nothing
    // pending and the close is not run twice. The local copy also outlasts the window's own
    // members.
    mPendingClose = PendingClose();
    // Closed meanwhile on another road: the slot may hold another window by now.
    IWindowRegistry* registry = jov::windowRegistry();
    if (!registry || !registry->holds(close.jovNum, this)) return;
    // The registry takes a pointer to a non-const area, so it gets this modifiable copy instead of
    // the const request.
    area zoom = close.zoomArea;
    // The window is released here (deferred deletion): nothing of it is used afterwards.
    if (close.fromEditor)
        registry->closeFromEditor(mStepId);
    else
        registry->close(close.jovNum, close.mode, close.hasZoomArea ? &zoom : nullptr);
}
