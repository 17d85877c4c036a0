// Checklist runs, the run menus and the checklist filter (which checklists' results the pages show).
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "panes/jov_lyrs.h"
#include "setup/jov_asmmerge.h"
#include "tav.h"
#include "window/jov_iwindowregistry.h"
#include "window/jov_runmenu.h"

#include <QApplication>
#include <QMenu>
#include <QPair>
#include <QSet>

#include <functional>
#include <memory>

namespace {

// A Run menu entry rebuilds the run menus while it is being triggered: what goes is taken out at
// once and deleted only when the trigger has returned.
void dropActionLater(QAction* action) {
    // Without a parent the action can no longer be deleted along with its menu, so the deferred
    // delete is the one that ends it, once control is back in the event loop.
    action->setParent(nullptr);
    action->deleteLater();
}

void clearMenuLater(QMenu* menu) {
    // actions() returns a copy of the list, so taking entries out inside the loop does not disturb
    // the iteration.
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        // Only entries the menu itself owns are deleted. A submenu's menuAction() belongs to that
        // submenu, so it is merely taken out and can be added again, as refreshRunMenus does.
        if (action->parent() == menu) dropActionLater(action);
    }
}

// Takes the pointer by reference and nulls it, so that the member never points at a menu waiting
// for deletion. A null menu is left alone, which lets refreshRunMenus call this before the first
// build.
void dropMenuLater(QMenu*& menu, QMenu* container) {
    if (!menu) return;
    container->removeAction(menu->menuAction());
    clearMenuLater(menu);
    menu->setParent(nullptr);
    menu->deleteLater();
    menu = nullptr;
}

constexpr const char kNetlistChecklist[] = "kardo_netlist";
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

}  // namespace

// Carries the user's ticks over a refill. Only the unticked texts are remembered, by text because
// indexes shift, so a checklist that is new to the list starts ticked. With A unticked and B
// ticked before, a refill with A, B and C gives A unticked, B and C ticked.
void Resview::rebuildChecklistFilter() {
    if (!mChecklistFilter) return;
    QSet<QString> unchecked;
    for (int i = 0; i < mChecklistFilter->count(); ++i) {
        bool checked = false;
        QVariant info;
        if (mChecklistFilter->itemInfo(i, checked, info) && !checked) unchecked.insert(mChecklistFilter->itemText(i));
    }
    mChecklistFilter->clearItems();
    appendChecklistEntries([&](const QString& text) { return !unchecked.contains(text); }, 0, {});
    mChecklistFilter->updateDisplayText();
}

// The count in entries is what the filter already holds when this is called: 0 after a clear, or
// the number of editor entries. It runs on through the groups and decides where a separator is
// due. Texts in listed are skipped.
void Resview::appendChecklistEntries(const std::function<bool(const QString&)>& checked, int entries,
                                     const QSet<QString>& listed) {
    const auto addEntry = [&](const QString& text, int id) {
        // A skipped duplicate is not counted, so a group made up only of duplicates counts as
        // empty when the next separator is decided.
        if (listed.contains(text)) return;
        mChecklistFilter->addCheckItem(text, checked(text), id);
        ++entries;
    };
    const ChecklistInfo* assemblyMerge = nullptr;
    if (entries > 0) mChecklistFilter->addSeparatorItem();
    const int before = entries;
    for (const ChecklistInfo* record : qAsConst(mStepChecklists)) {
        if (!record || record->name == QLatin1String(kNetlistChecklist)) continue;  // always shown
        if (record->name == QLatin1String(kAssemblyMergeChecklist)) {
            assemblyMerge = record;
            continue;
        }
        // Step checklists stand under their name, supplier ones and the assembly merge under their
        // title. Later lookups go by exact text, so callers must search with the same string that
        // was added here.
        addEntry(record->name, record->id);
    }
    // Compares with the count taken before the step group, so that editor entries placed earlier
    // do not by themselves bring in this separator.
    if (entries > before && !mSupplierChecklists.isEmpty()) mChecklistFilter->addSeparatorItem();
    for (const ChecklistInfo* record : qAsConst(mSupplierChecklists))
        if (record) addEntry(record->title, record->id);
    // The assembly-merge results are never shown with the others: their entry stands last.
    if (assemblyMerge) {
        if (entries > 0) mChecklistFilter->addSeparatorItem();
        addEntry(assemblyMerge->title, assemblyMerge->id);
    }
}

// ---- Runs ----

void Resview::runChecklist(const QString& name, const ChecklistList& reload, int area, const char* nact, bool useKex) {
    // The netlist checklist has its own path through the data manager; reload, area, nact and
    // useKex play no part in it.
    if (name == QLatin1String(kNetlistChecklist)) {
        runNetlistAnalyzer();
        return;
    }
    const QByteArray local = name.toLocal8Bit();
    const int kos = mBoardViewer->getKosNum();
    if (useKex)
        JOV_HOST_THROW(jov_proxy_run_kex(kos, local.constData(), area, nact));
    else
        JOV_HOST_THROW(jov_proxy_run_checklist(kos, local.constData(), area, nact));
    // Results are loaded only once the host run has returned without an error; a throw above
    // leaves the shown results as they were.
    loadResults(reload, mSupplierChecklists, false);
    mUi.layerStackupWidget->setAllLayersChecked(true);
}

void Resview::runChecklistFromEditor(const QString& name, const ChecklistList& checklists, int area, const char* nact,
                                     bool useKex) {
    // The editor's list may be the window's own, which a run can regather: keep copies of it.
    QList<ChecklistInfo> editorChecklists;
    for (const ChecklistInfo* record : checklists)
        if (record) editorChecklists.append(*record);
    // Every checklist's results are loaded again, not only the editor's: the filter hides the
    // others, and ticking their entries brings them back.
    ChecklistList reload = mStepChecklists;
    // The list to load gets pointers into editorChecklists, so that list must not change or go
    // away before runChecklist has returned. Names the step already has are left to the window's
    // own records, which avoids loading them twice.
    for (ChecklistInfo& record : editorChecklists)
        if (!isChecklistListed(record.name)) reload.append(&record);
    runChecklist(name, reload, area, nact, useKex);
    if (!mChecklistFilter) return;
    // The editor's checklists first and checked (by their titles; the load settled their ids),
    // then the window's others, unchecked; an editor's copy stands for the checklist it copies.
    mChecklistFilter->clearItems();
    QSet<QString> editorTitles;
    for (const ChecklistInfo& record : qAsConst(editorChecklists)) {
        mChecklistFilter->addCheckItem(record.title, true, record.id);
        editorTitles.insert(record.title);
    }
    // Example, with titles equal to names: the editor holds A and B, the window B and C. The
    // filter then shows A and B ticked, a separator, and C unticked; B is not repeated because its
    // title is in editorTitles.
    appendChecklistEntries([](const QString&) { return false; }, editorChecklists.size(), editorTitles);
    mChecklistFilter->updateDisplayText();
    applyChecklistFilter();
}

// Fills the list with newly allocated records that the caller must delete; updateRunStatus does so
// through its owner. The position in the list is the action's number, which fillRunStatusTree
// later uses to ask for the duration, so the order must be kept.
void Resview::getActionTitles(int chkid, QList<ActionTitle*>& out, bool flag) {
    char** titles = nullptr;
    int* statuses = nullptr;
    int count = 0;
    // The host's last argument has the opposite sense of flag: true here is passed on as false.
    JOV_HOST_THROW(jov_proxy_get_action_titles(chkid, &titles, &statuses, &count, !flag));
    // Clearing drops the pointers without deleting the records, so a list passed in again must
    // have been freed first.
    out.clear();
    for (int i = 0; i < count; ++i)
        out.append(
            new ActionTitle{QString::fromUtf8(titles && titles[i] ? titles[i] : ""), statuses ? statuses[i] : 0});
    // The arrays come from the host's allocator and go back through its own free functions, after
    // the texts have been copied into QStrings.
    gen__str_list_text_free(titles, count);
    gen__mem_free(statuses);
}

void Resview::runSupplierChecklist(const QString& name, const QString& title, int chkid, int /*count*/,
                                   bool exclusive) {
    IWindowRegistry* registry = jov::windowRegistry();
    JOV_CHECK_PTR_THROW(registry, jov::kInvalidState);
    // The refresh comes before the selection and the run because both work from the window's
    // checklist lists: the filter is refilled from them when the title is missing, and the load
    // takes them as its input.
    JOV_HOST_THROW(registry->refreshChecklists(mBoardViewer->getStepID()));
    selectChecklistInFilter(title, chkid, exclusive, true);
    runChecklist(name, mStepChecklists, mRunMode, "a", true);
    // The name finds the checklist and its actions, while the title labels the row, so that it
    // matches the filter entry, which also carries the title.
    updateRunStatus(chkid, name, title, true);
}

void Resview::runSupplier(const QString& supplier, QString& checklistName) {
    char* name = nullptr;
    char* title = nullptr;
    int chkid = -1;
    int count = 0;
    const QByteArray supplierText = supplier.toLocal8Bit();
    const QByteArray stage = mSupplierStage.toLocal8Bit();
    const int status = jov_proxy_run_supplier_local(mBoardViewer->getStepID(), supplierText.constData(),
                                                    stage.constData(), &name, &title, &chkid, &count);
    // The texts are copied and the host's buffers freed before the status is looked at. Wrapping
    // the call itself in the throwing macro would leak both buffers on failure.
    const QString runName = QString::fromLocal8Bit(name ? name : "");
    const QString runTitle = QString::fromLocal8Bit(title ? title : "");
    gen__mem_free(name);
    gen__mem_free(title);
    if (status != 0) jov::throwHostStatus(status, __FILE__, __LINE__);
    // Set only on success: after a throw the caller's string is unchanged, and an empty string
    // means that the run made no checklist.
    checklistName = runName;
    // A set without constraints made no checklist: there is nothing to load.
    if (chkid == -1 || runName.isEmpty()) return;
    runSupplierChecklist(runName, runTitle, chkid, count, false);
}

void Resview::readDataManagerFlags() {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kNotCreated);
    mFullFunctionality = mDataManager->fullFunctionality();
    mDfm4Pads = mDataManager->dfm4Pads();
}

// The order matters: the comparison produces new results, the reload brings them into the
// checklist records, and only then are the issue state, the icon and the filtered pages worked out
// from them.
void Resview::runNetlistAnalyzer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    JOV_HOST_THROW(mDataManager->compareNetlists(true));
    mNetlistRecalcDone = true;
    mDataManager->reloadChecklists(QLatin1String(kNetlistChecklist));
    bool hasNetlistActions = false;
    bool hasIssues = false;
    getNetlistChecklistState(&hasNetlistActions, &hasIssues);
    updateNetlistStatusIcon(hasNetlistActions, hasIssues);
    applyChecklistFilter();
    QApplication::restoreOverrideCursor();
    // Read after the reload so that the shared id is that of the current record;
    // fillRunChecklistMenu uses it to keep the netlist checklist out of the ordinary run menu.
    netlistChecklistId(&sNetlistChecklistId);
    mUi.actionShow_Netlist_Compare_Report->setEnabled(true);
    // The message box is only for a clean result; with issues the method ends here, after the
    // report action has been enabled.
    if (hasIssues) return;
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(jov::resviewText(3568, "Netlist Analyzer"));
    box.setText(jov::resviewText(3569, "Netlist Analysis done; no issues found."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void Resview::netlistChecklistId(int* out) const {
    if (!out) return;
    *out = -1;
    for (const ChecklistInfo* record : mStepChecklists)
        if (record && record->name == QLatin1String(kNetlistChecklist)) {
            *out = record->id;
            return;
        }
}

// ---- Run modes ----

void Resview::updateEdaSyncModeMenu(int mode) {
    // The array is indexed by mode + 1, so -1 picks Off, 0 Manual and 1 Automatic. Its order must
    // follow the mode numbers.
    QAction* const actions[] = {mUi.actionEDASyncOff, mUi.actionEDASyncManual, mUi.actionEDASyncAutomatic};
    for (QAction* a : actions) a->setChecked(false);
    // A mode outside -1 to 1 leaves all three entries unticked and keeps the earlier title and the
    // state of Synchronize Now.
    if (mode < -1 || mode > 1) return;
    QAction* chosen = actions[mode + 1];
    mUi.actionEDA_Synchronize_Now->setEnabled(mode != -1);
    chosen->setChecked(true);
    mUi.menuEDA_Sync_Mode->setTitle(jov::resviewText(3285, "EDA Sync mode: %1").arg(chosen->text()));
}

void Resview::setRunMode(QAction* action) {
    if (!action) return;
    // The number stored in the action becomes the area argument of later runs started from the
    // menu. The submenu's own entry then takes over the action's text, icon and tool tip, so the
    // current mode shows without opening it.
    mRunMode = action->data().toInt();
    QAction* menuAction = mUi.runModeMenu->menuAction();
    menuAction->setText(action->text());
    menuAction->setIcon(action->icon());
    menuAction->setToolTip(action->toolTip());
}

void Resview::on_runGloballyAction_triggered() { setRunMode(mUi.runGloballyAction); }
void Resview::on_runLocallyAction_triggered() { setRunMode(mUi.runLocallyAction); }
void Resview::on_runOnProfileAction_triggered() { setRunMode(mUi.runOnProfileAction); }

void Resview::on_actionRefresh_All_Results_triggered() {
    jov::guardSlot(
        this,
        [&] {
            loadResults(mStepChecklists, mSupplierChecklists, false);
            // Reached only when the load did not throw, so after a failed refresh the action stays
            // enabled and can be tried again.
            mUi.actionRefresh_All_Results->setEnabled(false);
        },
        mReportTimer);
}

void Resview::on_actionRun_Netlist_Analyzer_triggered() {
    jov::guardSlot(
        this, [&] { runNetlistAnalyzer(); }, mReportTimer);
}

// ---- Run menu dispatch ----

void Resview::on_menuRun_triggered(QAction* action) {
    // Code and name are read from the action first, because the run can rebuild the menus and drop
    // the very action that was triggered.
    const jov::RunMenuRequest request = jov::runMenuRequest(action);
    if (request.code == jov::RunMenuCode::None) return;
    jov::guardSlot(
        this, [&] { runMenuEntry(request.code, request.name); }, mReportTimer);
}

void Resview::runMenuEntry(jov::RunMenuCode code, const QString& name) {
    using jov::RunMenuCode;
    if (code == RunMenuCode::LocalSupplier) {
        runDfmAnalysis(name);
        return;
    }
    if (code == RunMenuCode::CloudSupplier) {
        runCloudSupplier(name);
        return;
    }
    // Stays -1 for a checklist the step already has. That value means an unknown id further down:
    // the filter keeps the id it holds, the plain run is chosen, and fillRunStatusTree looks the
    // id up by label.
    int chkid = -1;
    if (code == RunMenuCode::DesignCentreCopy || code == RunMenuCode::LibraryCopy) {
        // The unique_ptr frees the record if the reopening fails and the status throws; release()
        // hands it to the step list only after success.
        auto record = std::make_unique<ChecklistInfo>();
        const int status = code == RunMenuCode::DesignCentreCopy
                               ? mDataManager->reopenDcChecklist(name, record.get(), false)
                               : mDataManager->reopenLibraryChecklist(name, record.get(), false);
        JOV_HOST_THROW(status);
        chkid = record->id;
        mStepChecklists << record.release();
        // Done after the record has joined the step list, since isChecklistListed reads that list:
        // the copy submenu then no longer offers a checklist that has been copied.
        refreshRunMenus();
    }
    if (name == QLatin1String(kAssemblyMergeChecklist)) {
        // Without its dock (the pads mode) the window has no merge pane.
        if (mUi.assemblyMergeDockWidget) mUi.assemblyMergeWidget->runMerge();
        return;
    }
    // The entry is ticked before the run, so that a checklist just copied is in the filter when
    // its results are loaded. The status panel comes last because it reads the states the run has
    // left.
    selectChecklistInFilter(name, chkid, false, true);
    runChecklist(name, mStepChecklists, mRunMode, "a", keepsConstraintRun(chkid));
    updateRunStatus(chkid, name, name, false);
}

// The two queries fail in opposite directions. If the first fails, or the checklist is not
// temporary, the result is false and the plain run is used. For a temporary one the mark decides:
// read and set gives false, read and clear gives true, and unreadable gives true.
bool Resview::keepsConstraintRun(int chkid) const {
    if (chkid == -1) return false;
    bool temporary = false;
    if (tav__act_is_temporary_dfm2_chk(chkid, &temporary) != 0 || !temporary) return false;
    // Only a checklist the host has marked as made temporary runs as a plain checklist; an
    // unanswered question keeps the constraint manager's run.
    bool mark = false;
    return tav__data_temporary_get(chkid, &mark) != 0 || !mark;
}

// Guarded although it only rebuilds menus: a failed read of the lists must not leave the signal by a throw.
void Resview::onChecklistEditor_LibraryOrDcChanged() {
    jov::guardSlot(
        this, [&] { refreshRunMenus(); }, mReportTimer);
}

// ---- Run menus ----

void Resview::fillRunChecklistMenu() {
    // The menu owns its entries: clearing deletes them.
    clearMenuLater(mUi.menuRun_Checklist);
    const QStringList& excluded = mAaManager->excludedChecklists();
    for (const ChecklistInfo* record : qAsConst(mStepChecklists)) {
        // Left out are records without the flag, names on the exclusion list, where case counts,
        // and the netlist checklist, recognised by the id that netlistChecklistId last stored.
        if (!record || !record->flag || excluded.contains(record->name, Qt::CaseSensitive) ||
            record->id == sNetlistChecklistId)
            continue;
        auto* chkAction = new QAction(record->name, mUi.menuRun_Checklist);
        JOV_CHECK_L_PTR(chkAction, jov::kNotCreated);
        chkAction->setObjectName(record->name);
        // The tag in the action's data tells the kinds of entry apart; those of the copy submenu
        // carry CopyDcTag or CopyLibraryTag instead.
        chkAction->setData(static_cast<int>(RunChecklistTag));
        mUi.menuRun_Checklist->addAction(chkAction);
    }
}

void Resview::fillCopyAndRunChecklistMenu() {
    QStringList dcNames;
    QStringList libNames;
    JOV_HOST_THROW(mDataManager->getDcChecklists(dcNames, libNames, true));
    // Drops names the step already has, ignoring case. With "Drill" and "Paste" on offer and
    // "drill" in the step, only "Paste" is left.
    const auto unlisted = [this](const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            if (!isChecklistListed(n)) out << n;
        return out;
    };
    const QStringList dc = unlisted(dcNames);
    const QStringList lib = unlisted(libNames);
    if (dc.isEmpty() && lib.isEmpty()) return;
    dropMenuLater(mCopyAndRunMenu, mUi.menuRun);
    mCopyAndRunMenu = new QMenu(mUi.menuRun);
    mCopyAndRunMenu->setObjectName(QStringLiteral("availableChkMenu"));
    mCopyAndRunMenu->setTitle(jov::resviewText(7797, "Copy and Run Checklist"));
    for (const QString& n : dc) addCopyAndRunChecklistAction(n, mCopyAndRunMenu, CopyDcTag);
    for (const QString& n : lib) addCopyAndRunChecklistAction(n, mCopyAndRunMenu, CopyLibraryTag);
    // The submenu and its separator go in front of the run mode entry, so that entry must already
    // be in menuRun. refreshRunMenus adds it first for this reason; otherwise Qt would append the
    // submenu at the end.
    QAction* before = mUi.runModeMenu->menuAction();
    mUi.menuRun->insertMenu(before, mCopyAndRunMenu);
    mUi.menuRun->insertSeparator(before);
    rebuildChecklistFilter();
}

void Resview::addCopyAndRunChecklistAction(const QString& name, QMenu* menu, int tag) {
    auto* chkAction = new QAction(menu);
    JOV_CHECK_L_PTR(chkAction, jov::kNotCreated);
    chkAction->setObjectName(name);
    menu->addAction(chkAction);
    chkAction->setText(name);
    chkAction->setData(tag);
}

// Ignores case, unlike the filter lookups and the exclusion list, which need an exact match.
bool Resview::isChecklistListed(const QString& name) const {
    for (const ChecklistInfo* record : mStepChecklists)
        if (record && record->name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void Resview::refreshRunMenus() {
    // The menus of an earlier build go with their entries; separators belong to menuRun.
    dropMenuLater(mCopyAndRunMenu, mUi.menuRun);
    dropMenuLater(mSupplierMenu, mUi.menuRun);
    dropMenuLater(mStagesMenu, mUi.menuRun);
    // The permanent submenus are only taken out here, as menuRun does not own their entries; the
    // next two lines put them back. Separators are owned by menuRun and go for good, so they do
    // not pile up from one refresh to the next.
    clearMenuLater(mUi.menuRun);
    mUi.menuRun->addAction(mUi.menuRun_Checklist->menuAction());
    mUi.menuRun->addAction(mUi.runModeMenu->menuAction());
    fillRunChecklistMenu();
    if (!mChecklistEditorMode) fillCopyAndRunChecklistMenu();
    createDfm2SupplierMenu();
}

// ---- The checklist filter ----

void Resview::selectChecklistInFilter(const QString& text, int chkid, bool exclusive, bool checked) {
    if (!mChecklistFilter) return;
    int index = mChecklistFilter->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // A checklist added since the last fill is not in the filter yet, so it is refilled from
        // the lists and searched once more. If the text is still missing, nothing is changed.
        rebuildChecklistFilter();
        index = mChecklistFilter->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (index < 0) return;
    // All entries are unticked before the wanted one is set below; the other way round would clear
    // that one too.
    if (exclusive)
        for (int i = 0; i < mChecklistFilter->count(); ++i) mChecklistFilter->setItemChecked(i, false);
    // A known id is stored together with the tick. With -1 only the tick is set, so that an id
    // already held by the entry is not overwritten.
    if (chkid != -1)
        mChecklistFilter->setItemInfo(index, checked, chkid);
    else
        mChecklistFilter->setItemChecked(index, checked);
    mChecklistFilter->updateDisplayText();
}

void Resview::showAssemblyMergeInFilter(const QString& page) {
    if (!mChecklistFilter) return;
    // The setup page only brings up the merge dock. Every other page name raises the results dock,
    // and just "assembly_merge" goes on to tick the entry and filter again.
    if (page == QLatin1String("assembly_merge_setup")) {
        if (mUi.assemblyMergeDockWidget) {
            mUi.assemblyMergeDockWidget->show();
            mUi.assemblyMergeDockWidget->raise();
        }
        return;
    }
    mUi.resultsDockWidget->show();
    mUi.resultsDockWidget->raise();
    if (page != QLatin1String("assembly_merge")) return;
    selectChecklistInFilter(QLatin1String(kAssemblyMergeChecklist), -1, false, true);
    applyChecklistFilter();
}

// Brings the result pages and the run status panel in line with the ticks. Painting is off
// meanwhile so that the steps in between do not show, and beginResultLoading and endResultLoading
// must stay paired around the filtering.
void Resview::applyChecklistFilter() {
    if (!mChecklistFilter) return;
    mUi.resultViewerWidget->setUpdatesEnabled(false);
    beginResultLoading();
    const int index =
        mChecklistFilter->findText(QLatin1String(kAssemblyMergeChecklist), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A missing entry gives index -1 and counts as unticked, so the ordinary pages are shown.
    const bool assemblyMerge = index >= 0 && mChecklistFilter->itemChecked(index);
    applyCategoryDescriptionToggle();
    filterRunStatusTree();
    endResultLoading();
    mUi.resultViewerWidget->showAssemblyMergePage(assemblyMerge);
    if (assemblyMerge) resetResultActions();
    mUi.resultViewerWidget->setUpdatesEnabled(true);
    mUi.resultViewerWidget->update();
}

void Resview::connectChecklistFilter() {
    if (!mChecklistFilter) return;
    // The unique connections let this be called again, for example after the filter has been set
    // up anew, without a slot running twice per signal.
    connect(mChecklistFilter, &VCheckBoxList::allItemsSet, this, &Resview::onChecklistFilterCheckBoxList_allItemsSet,
            Qt::UniqueConnection);
    connect(mChecklistFilter, &VCheckBoxList::popupHidden, this, &Resview::onChecklistFilterCheckBoxList_popupHidden,
            Qt::UniqueConnection);
    connect(mChecklistFilter, &VCheckBoxList::itemStateChanged, this,
            &Resview::onChecklistFilterCheckBoxList_itemStateChanged, Qt::UniqueConnection);
}

void Resview::onChecklistFilterCheckBoxList_allItemsSet() {
    jov::guardSlot(
        this, [&] { applyChecklistFilter(); }, mReportTimer);
}

void Resview::onChecklistFilterCheckBoxList_popupHidden() {
    jov::guardSlot(
        this,
        [&] {
            // Ticks made in the open popup take effect here, when it closes, rather than one by
            // one. A popup that hides while the window is closing must not start a filter pass.
            if (mIsOpen && !mCloseConfirmed) applyChecklistFilter();
        },
        mReportTimer);
}

void Resview::onChecklistFilterCheckBoxList_itemStateChanged(int index, bool selected) {
    jov::guardSlot(
        this,
        [&] {
            if (!mChecklistFilter || mChecklistFilter->itemText(index) != QLatin1String(kAssemblyMergeChecklist))
                return;
            // The assembly-merge results and the other checklists are never shown together.
            for (int i = 0; i < mChecklistFilter->count(); ++i) {
                // The entry itself and those with id -1 keep their state. The rest are only
                // disabled or enabled, not unticked, so their ticks are still there once the
                // assembly merge is unticked.
                if (i == index || mChecklistFilter->itemData(i, Qt::UserRole).toInt() == -1) continue;
                mChecklistFilter->setItemEnabled(i, !selected);
            }
        },
        mReportTimer);
}
