// Supplier runs and the constraint screen: the supplier and stages menus of the Run menu, local and
// cloud supplier runs, the window's questions about the constraint screen and the host's component
// package page.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_supplier_table.h"
#include "panes/jov_lyrs.h"
#include "tav.h"
#include "tav_rep.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_supplier_update.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTreeWidget>

#include <memory>

namespace {

// Supplier names come from the host into two kinds of tagged menu entries, local and cloud, and
// the stage chosen in mSupplierStage goes along with either kind of run. A run returns a checklist
// name, title and id, and the window then runs or selects that checklist. The constraint screen is
// opened through openKexWindow, after checks of login, permission and of which step the screen is
// bound to. Host lists and texts are held in small owners that free them on return or throw, and
// most entry points run inside guardSlot.
constexpr int kStagesSize = 1400;
// Labels longer than this are cut: 40 characters are shown whole, while 41 become the first 40
// followed by three dots.
constexpr int kProgressLabelLength = 40;

// The host's name list, freed on every way out.
struct HostNames {
    // The host fills names and count through their addresses, and the destructor frees the list
    // with that same count. An instance must not be copied, or both copies would free one list.
    char** names = nullptr;
    int count = 0;
    ~HostNames() { gen__str_list_text_free(names, count); }
    // Returns converted copies that outlive the host's list. A null entry becomes an empty string,
    // so the positions and the number of names are kept.
    QStringList texts() const {
        QStringList out;
        for (int i = 0; names && i < count; ++i) out << QString::fromLocal8Bit(names[i] ? names[i] : "");
        return out;
    }
};

// A host text handed to the window, freed on every way out.
struct HostText {
    // Filled by the host through its address and freed by the destructor, so the same rule against
    // copying holds. Text that is needed longer has to be taken with local().
    char* text = nullptr;
    ~HostText() { gen__mem_free(text); }
    QString local() const { return QString::fromLocal8Bit(text ? text : ""); }
};

}  // namespace

// ---- Menus ----

void Resview::createDfm2SupplierMenu() {
    // Builds the supplier menu and, through createDfm2StagesMenu, the stages menu. The names are
    // queried first only to learn whether there are any: with none, or with a failed query, the
    // Run menu is left as it is.
    if (mDfm4Pads) return;
    {
        HostNames local;
        if (jov_proxy_get_supplier_names(&local.names, &local.count) != 0 || local.count <= 0) return;
    }
    // Deleting the old menu also takes its entry out of the Run menu, so a rebuild does not show
    // it twice.
    delete mSupplierMenu;
    mSupplierMenu = new QMenu(mUi.menuRun);
    mSupplierMenu->setObjectName(QStringLiteral("DFM2SupplierMenu"));
    mSupplierMenu->setTitle(jov::resviewText(8274, "Run JOV Torvane"));
    // The entries are filled again each time the menu opens, so a change in the host's supplier
    // list shows without rebuilding the menu.
    connect(mSupplierMenu, &QMenu::aboutToShow, this, &Resview::onDFM2SupplierMenu_aboutToShow, Qt::UniqueConnection);
    fillDfm2SupplierActions();
    // Everything is inserted before this same entry, so the order of the calls is the order on
    // screen: suppliers, stages, separator, checklists.
    QAction* before = mUi.menuRun_Checklist->menuAction();
    mUi.menuRun->insertMenu(before, mSupplierMenu);
    createDfm2StagesMenu();
    mUi.menuRun->insertSeparator(before);
    rebuildChecklistFilter();
}

// Clears and refills the menu in place, with local suppliers first and cloud suppliers after them.
// If the local query fails or gives no names, the menu stays empty and the cloud is not asked.
void Resview::fillDfm2SupplierActions() {
    if (mDfm4Pads || !mSupplierMenu) return;
    mSupplierMenu->clear();  // the menu owns its entries
    {
        HostNames local;
        if (jov_proxy_get_supplier_names(&local.names, &local.count) != 0 || local.count <= 0) return;
        for (const QString& name : local.texts()) {
            auto* sAction = new QAction(name, mSupplierMenu);
            JOV_CHECK_L_PTR(sAction, jov::kNotCreated);
            sAction->setObjectName(name);
            // The tag in the action's data tells a local supplier from a cloud one, since both
            // kinds carry just the name as text and object name.
            sAction->setData(static_cast<int>(SupplierTag));
            mSupplierMenu->addAction(sAction);
        }
    }
    addCloudSupplierActions();
}

// Runs under its own guardSlot, apart from the local part, so the local entries are already in the
// menu when the cloud query is made.
void Resview::addCloudSupplierActions() {
    jov::guardSlot(
        this,
        [&] {
            const Dfm2Proxy& table = resviewDfm2Proxy();
            // The query is a function pointer in a table, so it is checked before the call.
            JOV_CHECK_THROW(table.get_lumora_supplier_names != 0, jov::kMissingArgument);
            HostNames cloud;
            JOV_HOST_THROW(table.get_lumora_supplier_names(&cloud.names, &cloud.count));
            // Leaving here keeps a lone separator out of the menu when the cloud has no suppliers.
            if (cloud.count <= 0 || !mSupplierMenu) return;
            mSupplierMenu->addSeparator();
            for (const QString& name : cloud.texts()) {
                auto* action =
                    new QAction(QIcon(QStringLiteral(":/resview/Resources/cmdDownload16_2.png")), name, mSupplierMenu);
                action->setObjectName(name);
                action->setData(static_cast<int>(CloudSupplierTag));
                mSupplierMenu->addAction(action);
            }
            rebuildChecklistFilter();
        },
        mReportTimer);
}

void Resview::createDfm2StagesMenu() {
    if (mDfm4Pads) return;
    delete mStagesMenu;
    mStagesMenu = new QMenu(mUi.menuRun);
    mStagesMenu->setObjectName(QStringLiteral("DFM2StagesMenu"));
    connect(mStagesMenu, &QMenu::triggered, this, &Resview::onDFM2StagesMenu_triggered, Qt::UniqueConnection);
    connect(mStagesMenu, &QMenu::aboutToShow, this, &Resview::onDFM2StagesMenu_aboutToShow, Qt::UniqueConnection);
    // The stage is part of the submenu's title, which is visible as soon as the Run menu opens, so
    // it is refreshed then and not just when the submenu opens. The Run menu outlives the stages
    // menu, and the unique connection keeps repeated creation from stacking up calls.
    connect(mUi.menuRun, &QMenu::aboutToShow, this, &Resview::onDFM2StagesMenu_aboutToShow, Qt::UniqueConnection);
    fillDfm2StagesMenu();
    mUi.menuRun->insertMenu(mUi.menuRun_Checklist->menuAction(), mStagesMenu);
}

// Splits the host's text at '|' and settles which stage is current. For "A|B|C", an earlier choice
// of B is kept; if the earlier choice is empty or no longer listed, the last one, C, is taken. The
// result is stored for the next run and shown in the title.
void Resview::fillDfm2StagesMenu() {
    if (mDfm4Pads || !mStagesMenu) return;
    mStagesMenu->clear();
    const Dfm2Proxy& table = resviewDfm2Proxy();
    JOV_CHECK_THROW(table.get_stages != 0, jov::kMissingArgument);
    char buffer[kStagesSize] = {0};
    table.get_stages(buffer, kStagesSize);  // an unanswered query leaves one empty stage
    // Guarantees an end to the text even if the host filled the whole buffer.
    buffer[kStagesSize - 1] = '\0';
    const QStringList stages = QString::fromLocal8Bit(buffer).split(QLatin1Char('|'));
    // Calling last() needs a non-empty list, and split gives at least one element even for an
    // empty text.
    QString chosen = stages.last();
    for (const QString& stage : stages) {
        auto* action = new QAction(stage, mStagesMenu);
        mStagesMenu->addAction(action);
        if (stage == mSupplierStage) chosen = stage;
    }
    mSupplierStage = chosen;
    mStagesMenu->setTitle(jov::resviewText(8508, "Stage: %1").arg(chosen));
    mStagesMenu->setToolTip(chosen);
}

void Resview::onDFM2SupplierMenu_aboutToShow() {
    jov::guardSlot(
        this, [&] { fillDfm2SupplierActions(); }, mReportTimer);
}

void Resview::onDFM2StagesMenu_aboutToShow() {
    jov::guardSlot(
        this, [&] { fillDfm2StagesMenu(); }, mReportTimer);
}

// ---- Runs ----

void Resview::checkForUpdate(const QString& supplier, bool* proceed) {
    // The answer is set to true before the host is asked, so an update check that fails does not
    // hold up the run. Only a check that succeeds can turn it to false.
    jov::guardSlot(
        this,
        [&] {
            JOV_CHECK_L_PTR(proceed, jov::kNotCreated);
            *proceed = true;
            bool run = true;
            const QByteArray local = supplier.toLocal8Bit();
            JOV_HOST_THROW(jov_proxy_check_for_update(this, local.constData(), &run));
            *proceed = run;
        },
        mReportTimer);
}

// Shows the label, moves the bar to the current step and then advances the counter for the next
// call. Without a dialog it does nothing, and the counter stays put.
void Resview::updateProgress(QProgressDialog* dialog, const QString& label, int* step) {
    if (!dialog || !step) return;
    dialog->setLabelText(
        label.size() <= kProgressLabelLength ? label : label.left(kProgressLabelLength) + QStringLiteral("..."));
    dialog->setValue(*step);
    ++*step;
    // The host's run blocks the event loop, so pending events are handled here to get the dialog
    // painted before it starts. Other queued events may run here too.
    QCoreApplication::processEvents();
}

// Asks about updates, shows progress unless it is suppressed, lets the host prepare the supplier's
// checklist for the current stage, and passes the result to runSupplierChecklist.
void Resview::runDfmAnalysis(const QString& supplier) {
    jov::guardSlot(
        this,
        [&] {
            bool proceed = true;
            checkForUpdate(supplier, &proceed);
            if (!proceed) return;
            std::unique_ptr<QProgressDialog> dialog;
            int step = 1;
            if (!mSuppressProgress) {
                dialog = std::make_unique<QProgressDialog>(this, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
                dialog->setLabelText(QString());
                // With no cancel button the dialog offers no way to stop, as the host call below
                // cannot be interrupted from here.
                dialog->setCancelButton(nullptr);
                // The counter starts at 1, so the two updates set the bar to 1 and then to 2, its
                // end.
                dialog->setRange(0, 2);
                dialog->setWindowModality(Qt::WindowModal);
                dialog->setWindowTitle(jov::resviewText(8563, "Running DFM Analysis..."));
                dialog->setFixedWidth(300);
                dialog->show();
                updateProgress(dialog.get(), jov::resviewText(8571, "Preparing Data for ") + supplier, &step);
            }
            HostText name;
            HostText title;
            int chkid = -1;
            int count = 0;
            // The converted texts are kept in named variables because constData points into them
            // during the host call.
            const QByteArray supplierText = supplier.toLocal8Bit();
            const QByteArray stage = mSupplierStage.toLocal8Bit();
            JOV_HOST_THROW(jov_proxy_run_supplier_local(mBoardViewer->getStepID(), supplierText.constData(),
                                                        stage.constData(), &name.text, &title.text, &chkid, &count));
            if (dialog) {
                updateProgress(dialog.get(), jov::resviewText(8587, "Running ") + supplier, &step);
                // This resets the smart pointer and so deletes the dialog before the checklist run
                // starts; it is not the dialog's own reset().
                dialog.reset();
            }
            // An id of -1 or an empty name means the host produced no checklist, and the run ends
            // quietly.
            if (chkid != -1 && name.text && name.text[0])
                runSupplierChecklist(name.local(), title.local(), chkid, count, false);
        },
        mReportTimer);
}

void Resview::runCloudSupplier(const QString& supplier) {
    jov::guardSlot(
        this,
        [&] {
            IWindowRegistry* registry = jov::windowRegistry();
            JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
            const int stepId = mBoardViewer->getStepID();
            // The checklists are refreshed for the step before the supplier runs, and a failure
            // here throws before the cloud is contacted.
            JOV_HOST_THROW(registry->refreshChecklists(stepId));
            HostText name;
            HostText title;
            int chkid = -1;
            const QByteArray supplierText = supplier.toLocal8Bit();
            const QByteArray stage = mSupplierStage.toLocal8Bit();
            // The host writes the flag into the window's copy, never into the window itself.
            bool flag = mSupplierFlag;
            const int status =
                jov_proxy_run_supplier_from_lumora(this, &flag, stepId, supplierText.constData(), stage.constData(),
                                                   mRunMode, &name.text, &title.text, &chkid);
            // Stored before the status is tested, so the flag the host wrote is kept even when the
            // run failed.
            mSupplierFlag = flag;
            if (status != 0) jov::throwHostStatus(status, __FILE__, __LINE__);
            if (chkid == -1 || !name.text || !name.text[0]) return;
            // The results are reloaded and all layers checked before the new checklist is selected
            // in the filter and its status updated.
            reloadAllResults(QString());
            mUi.layerStackupWidget->setAllLayersChecked(true);
            selectChecklistInFilter(title.local(), chkid, false, true);
            updateRunStatus(chkid, name.local(), title.local(), true);
        },
        mReportTimer);
}

void Resview::on_actionDownload_Classification_Set_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // Works on a copy of the flag as in runCloudSupplier and stores it before the status
            // can throw. The run menus are refreshed only after a download that succeeded.
            bool flag = mSupplierFlag;
            const int status = jov_proxy_download_supplier(this, &flag, 1, nullptr);
            mSupplierFlag = flag;
            if (status != 0) jov::throwHostStatus(status, __FILE__, __LINE__);
            refreshRunMenus();
        },
        mReportTimer);
}

// ---- The constraint screen ----

void Resview::openKexWindow(bool* success, int* kosNum) {
    // Reports through two outputs: success, which is required, and kosNum, which may be null and
    // stays -1 until the screen has been opened. Being bound to another step is a normal end of
    // the guarded code, so that branch sets success to false itself; a failure inside the guard is
    // caught by the test at the end.
    const bool completed = jov::guardSlot(
        this,
        [&] {
            JOV_CHECK_L_PTR(success, jov::kNotCreated);
            *success = true;
            if (kosNum) *kosNum = -1;
            const int kos = mBoardViewer->getKosNum();
            bool bound = false;
            // Asked before opening, because the screen serves one step at a time; the user has to
            // close the other one first.
            JOV_HOST_THROW(jov_proxy_is_kex_window_open_by_another_step(kos, &bound));
            if (bound) {
                QeltQMessageBox box;
                box.setIcon(QMessageBox::Information);
                box.setWindowTitle(jov::resviewText(8117, "KEX from JOV"));
                box.setText(jov::resviewText(8116,
                                             "The KEX screen is connected to another product model or step.\n"
                                             "Please close the other JOV screen first."));
                box.setStandardButtons(QMessageBox::Ok);
                box.exec();
                *success = false;
                return;
            }
            QString job;
            QString step;
            mDataManager->jobAndStepNames(job, step);
            const QByteArray jobText = job.toLocal8Bit();
            const QByteArray stepText = step.toLocal8Bit();
            JOV_HOST_THROW(jov_proxy_open_kex_window(kos, jobText.constData(), stepText.constData(), this));
            if (kosNum) *kosNum = kos;
        },
        mReportTimer);
    // A screen that failed to open is no success for the caller.
    if (!completed && L_VALID(success)) *success = false;
}

// Either output may be null. The reduced pads mode answers no to both, otherwise usable is true
// and permitted depends on the checklist and on the host.
void Resview::checkKexAvailability(int chkid, bool* usable, bool* permitted) {
    if (usable) *usable = true;
    if (mDfm4Pads) {
        if (usable) *usable = false;
        if (permitted) *permitted = false;
        return;
    }
    if (!permitted) return;
    // Fails closed: a query the host does not answer means not permitted.
    *permitted = chkid == -1;
    // An id of -1 stands for no checklist and needs no permission: it starts as permitted and
    // skips this query. Any other id, say 12, starts as not permitted and needs the host's yes.
    if (chkid != -1 && tav__act_check_permission(chkid, 2, permitted) != 0) *permitted = false;
    bool ok = false;
    // This last test can only take the permission away, whatever the checklist query said.
    if (jov_proxy_is_ok(&ok) != 0 || !ok) *permitted = false;
}

// The answer is given twice, as the return value and through the pointer. Both come from a local
// variable that starts as false.
bool Resview::measurementConnectsToKex(meas_index_struc* measIndex, bool* measConnectsToKEX) {
    JOV_CHECK_L_PTR(measIndex, jov::kNotCreated);
    JOV_CHECK_L_PTR(measConnectsToKEX, jov::kNotCreated);
    *measConnectsToKEX = false;
    bool temporary = false;
    jov_proxy_is_temporary_dfm2_chklist(measIndex->chkid, &temporary);
    *measConnectsToKEX = temporary;
    return temporary;
}

// The checklist's supplier name is looked up in the host's list of local suppliers, with upper and
// lower case kept apart. Once the list is there, supplierName is filled even if the name is not in
// it, so callers must go by the return value.
bool Resview::isSupplierChecklist(int chkid, QString& supplierName) {
    bool found = false;
    jov::guardSlot(
        this,
        [&] {
            HostText name;
            JOV_HOST_THROW(jov_proxy_supplier_name_from_chklist(chkid, &name.text));
            HostNames local;
            if (jov_proxy_get_supplier_names(&local.names, &local.count) != 0) {
                // Fails closed: without the host's list the checklist is no supplier's.
                gen__log_status_check(__FILE__, __LINE__);
                return;
            }
            found = local.texts().contains(name.local(), Qt::CaseSensitive);
            supplierName = name.local();
        },
        mReportTimer);
    return found;
}

// Run status rows are children of a checklist row, and the parent's user data holds the checklist
// id. The id is written to chkid before the login tests, so it may be set although the answer is
// false.
bool Resview::isKexRunStatusItem(QTreeWidgetItem* item, int* chkid) {
    bool answer = false;
    jov::guardSlot(
        this,
        [&] {
            if (!item || !item->parent() || !chkid) return;
            bool number = false;
            *chkid = item->parent()->data(0, Qt::UserRole).toInt(&number);
            // The window's remembered login is not enough: the host is asked again, as the
            // administrator may have logged out since.
            if (!number || !mAdminLogin || !isAdministratorLoggedIn()) return;
            bool temporary = false;
            JOV_HOST_THROW(jov_proxy_is_temporary_dfm2_chklist(*chkid, &temporary));
            answer = temporary;
        },
        mReportTimer);
    return answer;
}

// Decides what opening a run status row does: rows without a number are ignored, ordinary ones
// open the log, and those of a temporary checklist lead to the constraint screen. Host failures
// are thrown to the caller, since this method has no guard of its own.
void Resview::openConstraintScreenForRunStatus(QTreeWidgetItem* item) {
    if (!item) return;
    bool number = false;
    item->data(0, Qt::UserRole).toInt(&number);
    if (!number) return;
    int chkid = -1;
    if (!isKexRunStatusItem(item, &chkid)) {
        viewLog();
        return;
    }
    bool permitted = false;  // fails closed
    if (tav__act_check_permission(chkid, 2, &permitted) != 0) permitted = false;
    if (!permitted) {
        QeltQMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(jov::resviewText(6859, "Performance Report"));
        box.setText(jov::resviewText(6860, "No permissions to view constraints for this Classification set."));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return;
    }
    TavActRecord* action = nullptr;
    // The row's first user value was only tested for being a number; the action's id is in the
    // next role.
    JOV_HOST_THROW(tav__act_get_one(chkid, item->data(0, Qt::UserRole + 1).toInt(), &action));
    if (!item->parent() || !action) return;
    // The filter is the parent's text up to the first colon: "Power: 3 results" gives "Power", and
    // a text without a colon is used whole.
    const QString filter = item->parent()->text(0).section(QLatin1Char(':'), 0, 0);
    bool success = false;
    int kosNum = -1;
    openKexWindow(&success, &kosNum);
    // No message is needed here, because openKexWindow has already dealt with the refusal or the
    // failure.
    if (!success) return;
    const QByteArray filterText = filter.toLocal8Bit();
    // The filter is applied to a screen that is open, so this has to follow openKexWindow.
    JOV_HOST_THROW(jov_proxy_open_filtered_kex(action->name, filterText.constData()));
}

void Resview::on_actionQuillet_KEX_triggered() {
    jov::guardSlot(
        this,
        [&] {
            // The administrator is asked for when the slot runs, before any host call is made for
            // the screen.
            if (!requireAdministrator()) return;
            bool success = false;
            openKexWindow(&success, nullptr);
        },
        mReportTimer);
}

// ---- The component package page ----

void Resview::on_actionView_RXL_Packages_triggered() {
    jov::guardSlot(
        this, [&] { showRxlPackages(); }, mReportTimer);
}

// A page that exists is shown and raised again; otherwise the host supplies one for the current
// step, and it is wrapped in a scroll area inside a new dock.
void Resview::showRxlPackages() {
    if (mRxlPackagesPage) {
        mRxlPackagesPage->show();
        mRxlPackagesPage->raise();
        return;
    }
    QWidget* page = nullptr;
    JOV_HOST_THROW(jov_proxy_select_eda_view(mBoardViewer->getStepID(), &page));
    // A step without an editor page has no package page to show.
    JOV_CHECK_L_PTR(page, jov::kInvalidState);
    auto* dock = new QDockWidget(jov::resviewText(3152, "RXL Packages"), this);
    dock->setObjectName(QStringLiteral("displayRXLPackages"));
    auto* scroll = new QScrollArea(dock);
    // Lets the page grow with the dock; otherwise the scroll area would keep it at its own size.
    scroll->setWidgetResizable(true);
    // The page stays the host's: it closes it, and the host's pointer to it follows a deletion.
    scroll->setWidget(page);
    dock->setWidget(scroll);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    tabifyDockWidget(mUi.resultsDockWidget, dock);
    dock->show();
    dock->raise();
    // Remembered only after all steps have succeeded, so a failed attempt leaves the member unset
    // and the next click tries again.
    mRxlPackagesPage = dock;
}

void Resview::closeRxlPackagesPage() {
    // With no page remembered the host is not called, so closing may be requested at any time.
    if (!mRxlPackagesPage) return;
    JOV_HOST_THROW(jov_proxy_close_package_page(mBoardViewer->getKosNum()));
}
