/*
 * Loads the analysis results of a step into result pages, one per assessment area, and routes the
 * window's commands to the page on show. init reads the area file, sets up the page table and
 * hands over to loadResults; from there control runs through checklists, actions and single
 * measurements, and the area store picks the page that takes a measurement's category. In
 * dashboard mode the pages sit on tabs that come and go with their areas, otherwise one page takes
 * the basic area alone. The pages share one DiMan for names and category flags, so flags are reset
 * before they are counted again. init must run before the loaders, since they work through the
 * window that it stores.
 */
#include "dashboard/jov_jovdb.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_aasel.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_res.h"
#include "dashboard/jov_resfilter.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "model/jov_diman.h"
#include "panes/jov_lyrs.h"
#include "panes/jov_panetext.h"
#include "panes/jov_resdetail.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>

#include <cstring>
#include <memory>
#include <utility>

namespace {

// The same name serves the search through the configuration levels and the window title that init
// sets.
const char kAreaFileName[] = "aaJov.xmlz";
constexpr int kPathSize = 512;

// Deletes the records of a list on every exit.
template <class T>
class OwnedRecords {
public:
    // Keeps a reference, not a copy, so the list must be declared before its guard: locals are
    // destroyed in reverse order, and the list is then still alive when the guard deletes its
    // records.
    explicit OwnedRecords(QList<T*>& list) : mList(list) {}
    ~OwnedRecords() { release(); }
    // The list is emptied after the delete, so the destructor finds nothing left to free after an
    // explicit call.
    void release() {
        qDeleteAll(mList);
        mList.clear();
    }
    // A copy would refer to the same list, and two guards would answer for one set of records.
    OwnedRecords(const OwnedRecords&) = delete;
    OwnedRecords& operator=(const OwnedRecords&) = delete;

private:
    QList<T*>& mList;
};

// The host's measurement collection of one action, released on every exit.
class MeasCollection {
public:
    explicit MeasCollection(IPageServices* window) : mWindow(window) {}
    // A destructor that throws during unwinding ends the program, so a failed release is swallowed
    // here. Code that wants to hear of the failure calls release() itself, as
    // loadActionMeasurements does at its normal end.
    ~MeasCollection() {
        try {
            release();
        } catch (...) {
            // Only reached while another failure unwinds; the host has logged its status.
        }
    }
    // Releases the collection; a host failure passes on.
    void release() {
        // The member is cleared before the host call. If that call throws, the destructor finds
        // null and does not release the same collection a second time.
        ordered_meas_collection_struc* collection = mCollection;
        mCollection = nullptr;
        if (collection) mWindow->deleteOrderedMeasCollection(collection);
    }
    // The host writes the new collection straight into the member, so one object serves one setup
    // call; a second would overwrite a pointer that is still to be released.
    ordered_meas_collection_struc** out() { return &mCollection; }
    ordered_meas_collection_struc* get() const { return mCollection; }
    MeasCollection(const MeasCollection&) = delete;
    MeasCollection& operator=(const MeasCollection&) = delete;

private:
    IPageServices* mWindow;
    ordered_meas_collection_struc* mCollection = nullptr;
};

// The current page's tree, hidden for a load and shown again on every exit.
class SuspendedView {
public:
    // A null viewer is allowed and makes both ends do nothing; this happens when no page is
    // current, for example while the dashboard is not yet visible.
    explicit SuspendedView(ResultViewer* viewer) : mViewer(viewer) {
        if (mViewer) mViewer->suspendView();
    }
    ~SuspendedView() {
        if (mViewer) mViewer->resumeView();
    }
    SuspendedView(const SuspendedView&) = delete;
    SuspendedView& operator=(const SuspendedView&) = delete;

private:
    ResultViewer* mViewer;
};

// A category index from the host names one of the action's categories.
bool categoryInRange(int categoryInd, int categoryCount) {
    // With 3 categories the indexes 0 to 2 pass, while -1 and 3 fail the check; with no categories
    // every index fails.
    JOV_CHECK(categoryInd >= 0 && categoryInd < categoryCount, false);
    return true;
}

}  // namespace

JovDashboard::JovDashboard(QWidget* parent) : QFrame(parent), mNames(new DiMan) {
    mUi.setupUi(this);
    // Tab 0 holds the area selection and stays for good. Only the tabs from 1 on belong to areas
    // and are recorded below.
    mUi.tabWidget->setCurrentIndex(0);
    // removeTab drops a tab's title, icon and tool tip, so they are saved here for removeEmptyTabs
    // to put back. The order of this list is also the order in which tabs return.
    for (int i = 1; i < mUi.tabWidget->count(); ++i)
        mAreaTabs.append({mUi.tabWidget->widget(i), mUi.tabWidget->tabText(i), mUi.tabWidget->tabIcon(i),
                          mUi.tabWidget->tabToolTip(i)});
    connect(mUi.selectAAWidget, &AASelection::aaSelected, this, &JovDashboard::on_selectAAWidget_aaSelected);
}

// Child widgets are destroyed after this body, in the base class destructor. A page that got
// mNames from init must therefore not use it while it is being destroyed.
JovDashboard::~JovDashboard() { delete mNames; }

// --- Page table ---

void JovDashboard::setupViewers() {
    // The table decides which pages exist for the rest of the class: loops over mPages reach these
    // and no others. The assembly merge page is in the dashboard's table although it starts hidden
    // and has no tab.
    if (mDashboardMode) {
        mUi.aaResultViewerWidget->hide();
        mUi.asmMergeAAWidget->hide();
        mUi.tabWidget->show();
        mPages.insert(AssessmentArea::Etch, mUi.etchAAWidget);
        mPages.insert(AssessmentArea::Solder, mUi.solderAAWidget);
        mPages.insert(AssessmentArea::Mechanical, mUi.mechanicalAAWidget);
        mPages.insert(AssessmentArea::ComponentPlacement, mUi.componentAAWidget);
        mPages.insert(AssessmentArea::Quality, mUi.qualityAAWidget);
        mPages.insert(AssessmentArea::ProcessSetup, mUi.processAAWidget);
        mPages.insert(AssessmentArea::Handling, mUi.handlingAAWidget);
        mPages.insert(AssessmentArea::LayerCompare, mUi.layercompareAAWidget);
        mPages.insert(AssessmentArea::Netlist, mUi.netlistAAWidget);
        mPages.insert(AssessmentArea::Undefined, mUi.otherAAWidget);
        mPages.insert(AssessmentArea::AssemblyMerge, mUi.asmMergeAAWidget);
    } else {
        mUi.tabWidget->hide();
        mUi.asmMergeAAWidget->hide();
        mUi.aaResultViewerWidget->hideResultFilter();
        mUi.aaResultViewerWidget->show();
        // With Basic as the only key, a category that maps to another area finds no page, and its
        // results are not shown.
        mPages.insert(AssessmentArea::Basic, mUi.aaResultViewerWidget);
    }
}

// Searches the table backwards from page to key. A pointer that is not in the table, null
// included, gives 0.
int JovDashboard::pageKeyOf(AAResultViewer* page) const {
    for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it)
        if (it.value() == page) return it.key();
    return 0;
}

// Without a store no area counts as empty, so pages are still set up and tabs stay.
bool JovDashboard::isAreaEmpty(int key) const { return mStore && mStore->isAreaEmpty(key); }

int JovDashboard::areaOfCategory(const QString& action, const QString& category) const {
    if (!mStore) return AssessmentArea::Undefined;
    if (mDashboardMode) return mStore->areaTypeOf(action, category);
    // The single page takes what the basic area takes, also when an earlier load with every area
    // (another caller of the module's one store) left the other areas filled.
    return mStore->areaIncludesCategory(AssessmentArea::Basic, action, category) ? AssessmentArea::Basic
                                                                                 : AssessmentArea::Undefined;
}

// --- Init and the file ---

void JovDashboard::locateFile(const char* fileName, char* path, bool* exists, int* location, char* builtInPath,
                              int size) {
    // The pointers are checked before the search writes through them. location is written only on
    // a hit, which is why the caller gives it a starting value.
    JOV_CHECK_L_PTR(exists, jov::kMissingArgument);
    JOV_CHECK_L_PTR(location, jov::kMissingArgument);
    *exists = false;
    // The first hit wins, so the order of the numbers is the precedence. A lookup that returns a
    // non-zero status counts as not found and the search goes on: if 16 fails and 8 has the file,
    // location becomes 8 and 2 and 1 are not asked for it.
    for (int candidate : {16, 8, 2, 1}) {
        bool found = false;
        if (gen__kardo_get_dir(candidate, fileName, path, size, &found) == 0 && found) {
            *exists = true;
            *location = candidate;
            break;
        }
    }
    if (!*exists) return;
    bool builtInExists = false;
    // The path for candidate 1 is looked up whichever candidate won, because the store's load
    // takes both paths. When candidate 1 itself won, both lookups ask for the same file.
    gen__kardo_get_dir(1, fileName, builtInPath, size, &builtInExists);
}

int JovDashboard::loadAreaFile(bool dashboardMode, bool* loaded) {
    // The mode must be set first: setupViewers builds the page table from it, and the store
    // instance is requested with it.
    mDashboardMode = dashboardMode;
    setupViewers();
    mStore = AssessmentAreaStore::instance(mDashboardMode);

    // Zero-filled buffers are valid empty C strings even if a lookup writes nothing into them, so
    // the conversions below have a terminator to stop at.
    char path[kPathSize] = {};
    char builtInPath[kPathSize] = {};
    bool exists = false;
    int level = 0;
    locateFile(kAreaFileName, path, &exists, &level, builtInPath, kPathSize);
    if (!exists) {
        // The window cannot open without the areas: the user and the log learn why.
        gen__log_write("ERROR", "The assessment area file %s is at no configuration level.\n", kAreaFileName);
        showErrorMessage(this, jov::catalogueText("@$@#jov_jovdb@$@#GENERAL@$@#540@$@#The assessment area file "
                                                  "aaJov.xmlz was not found in the user, design centre, system or "
                                                  "built-in configuration."));
        // Leaves before loaded is written. init does not catch this, so its caller sees the
        // exception and no results are loaded.
        throw InternalException(jov::kAreaFileNotFound);
    }
    *loaded = mStore && mStore->load(QString::fromLocal8Bit(path), QString::fromLocal8Bit(builtInPath), true);
    // The result is the location number from locateFile, not a status; init passes it on to the
    // window title.
    return level;
}

int JovDashboard::init(IPageServices* window, JovDataManager* dataManager, LayerStackup* layerStackup,
                       const QList<ChecklistInfo*>& checklists, gen_units_enum units, int* reportedCount,
                       bool revisionCompare, const QString& tabText) {
    // The check stands before the first use of window, which is the call to loadAreaFile below.
    JOV_CHECK_L_PTR(window, jov::kMissingArgument);
    // A file that cannot be read leaves the store with the defaults it could read; the load goes on.
    bool loaded = false;
    // The call must precede the loop over mPages, because it fills that table. loaded is not
    // consulted afterwards, so an unreadable file does not stop init.
    const int level = loadAreaFile(window->isFullFunctionality(), &loaded);

    mWindow = window;
    mWindow->updateCustomizedTitle(level, QString(), QString::fromLatin1(kAreaFileName));
    for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it) {
        // Each viewer is told its own area key and given the shared mNames, the pointer through
        // which the pages' category flags come together.
        it.value()->resultViewer()->init(it.key(), mWindow, layerStackup, nullptr, it.value()->resultFilter(),
                                         it.value()->detailPane()->histogram(), mNames);
        it.value()->resultViewer()->setReportIssue(it.value()->issuePane());
        it.value()->removeEventFilter(this);
        // Makes the page's Show event pass through eventFilter, which turns it into tabChanged.
        it.value()->installEventFilter(this);
    }
    const int outcome = loadResults(dataManager, checklists, units, reportedCount, revisionCompare, true);
    // Comes after the load, because loadResults removes and restores tabs. A title looked up
    // earlier could name a tab that is about to go.
    selectTabByText(tabText);
    return outcome;
}

// --- Loading ---

int JovDashboard::loadResults(JovDataManager* dataManager, const QList<ChecklistInfo*>& checklists,
                              gen_units_enum units, int* reportedCount, bool revisionCompare, bool allowCancel) {
    // The flags are shared by the pages, so what an earlier load left is dropped before new
    // results arrive.
    mNames->resetCategoryFlags();
    for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it)
        if (!isAreaEmpty(it.key()))
            it.value()->setup(mWindow, dataManager, units, revisionCompare, it.key() == AssessmentArea::Netlist);

    // The last checklist loads first; excluded ones are left out unasked.
    const QStringList excluded = mStore ? mStore->excludedChecklists() : QStringList();
    QList<ChecklistInfo*> loadList;
    // Walks backwards: checklists A, B, C go into loadList as C, B, A.
    for (int i = checklists.size() - 1; i >= 0; --i) {
        ChecklistInfo* checklist = checklists.at(i);
        if (!checklist || excluded.contains(checklist->name, Qt::CaseSensitive)) continue;
        bool exists = false;
        int id = -1;
        // Only a successful query may drop a checklist. If it succeeds and reports no entity, or
        // the id -1, the checklist is skipped; if it fails, or there is no data manager, the
        // checklist stays with the id it has.
        if (dataManager && dataManager->stepEntityExists(checklist->name, &exists, &id) == 0) {
            if (!exists || id == -1) continue;
            // Changes the caller's own record, so the current id is also what the caller sees
            // after the load.
            if (checklist->id != id) checklist->id = id;
        }
        loadList.append(checklist);
    }
    const int outcome = loadActionResults(loadList, reportedCount, allowCancel);

    if (!mDashboardMode) {
        mWindow->onResultViewerTabChanged();
        return outcome;
    }
    // Tabs are settled first, since removing one can shift the current index that is read on the
    // next line.
    removeEmptyTabs(revisionCompare);
    onCurrentTabChanged(mUi.tabWidget->currentIndex());
    // Clears the details and filters the current page again, without a recount of the flags.
    refresh(true, false);
    return outcome;
}

void JovDashboard::removeEmptyTabs(bool revisionCompare) {
    // The selection page is built anew before showArea and hideArea are applied to its areas in
    // the loop.
    mUi.selectAAWidget->build(mStore, mNames);
    // Walks the form's tabs in their order: a tab that should show and is not there goes back
    // behind the tabs before it.
    int position = 1;
    // position is the index where the next shown tab belongs, starting behind tab 0. With tabs A,
    // B, C of which B was removed earlier, A is found and position becomes 2; B has index -1, goes
    // in at 2, and position becomes 3, where C now stands.
    for (const AreaTab& tab : mAreaTabs) {
        JOV_CHECK_L_PTR(tab.page, jov::kMissingArgument);
        const int key = pageKeyOf(tab.page->findChild<AAResultViewer*>());
        // Layer compare needs both results and a revision comparison; other areas show as soon as
        // they are not empty.
        const bool shown = !isAreaEmpty(key) && (key != AssessmentArea::LayerCompare || revisionCompare);
        const int index = mUi.tabWidget->indexOf(tab.page);
        if (shown) {
            if (index < 0) {
                mUi.tabWidget->insertTab(position, tab.page, tab.icon, tab.title);
                // insertTab takes no tool tip, so it is restored in a second call.
                mUi.tabWidget->setTabToolTip(position, tab.toolTip);
            }
            mUi.selectAAWidget->showArea(key);
            ++position;
        } else {
            // removeTab does not delete the page widget, so the pointer in mAreaTabs stays usable
            // for a later insert.
            if (index >= 0) mUi.tabWidget->removeTab(index);
            mUi.selectAAWidget->hideArea(key);
        }
    }
    mUi.selectAAWidget->refreshSummary();
}

int JovDashboard::loadActionResults(const QList<ChecklistInfo*>& checklists, int* reportedCount, bool allowCancel) {
    JOV_CHECK_L_PTR(reportedCount, jov::kMissingArgument);
    JOV_CHECK_L_PTR(mWindow, jov::kNotCreated);
    *reportedCount = 0;
    int outcome = LoadCompleted;
    {
        // These two guards end in reverse order: the loading counter is lowered first and the tree
        // is shown again after it. The block closes before the return, so the view is back when
        // the caller gets the outcome.
        SuspendedView suspended(currentResultViewer());
        jov::ResultLoadingScope loading(mWindow);

        int total = 0;
        // The dialog counts actions, not results. Two checklists with counts 3 and 5 give a
        // maximum of 8.
        for (ChecklistInfo* checklist : checklists) total += checklist->count;
        // A suppressed dialog is never made, so it is never shown, updated or asked.
        std::unique_ptr<QProgressDialog> dialog;
        if (!mWindow->suppressesProgress()) {
            // A null cancel text makes QProgressDialog leave out the button, which is how a load
            // that may not be cancelled looks to the user.
            dialog.reset(new QProgressDialog(
                QString(), allowCancel ? jov::catalogueText("@$@#jov_jovdb@$@#GENERAL@$@#526@$@#Cancel") : QString(), 0,
                total, this, Qt::WindowTitleHint | Qt::WindowSystemMenuHint));
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setWindowTitle(
                jov::catalogueText("@$@#jov_jovdb@$@#GENERAL@$@#531@$@#Loading DFM Analysis Results..."));
            dialog->setFixedWidth(300);
            dialog->setMinimum(0);
            dialog->show();
        }
        outcome = loadChecklists(checklists, reportedCount, allowCancel, dialog.get());
        // The dialog is gone before the pages are finished, so it does not stand over the trees
        // while they are built.
        dialog.reset();

        // Runs after a cancelled or failed load too, so the results that did arrive are shown. The
        // guard sits inside the loop, so a failure in one page does not keep the next from being
        // finished.
        for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it) {
            ResultViewer* viewer = it.value()->resultViewer();
            jov::guardSlot(this, [&] {
                viewer->finishLoad();
                viewer->setView(it.value()->currentFilterView());
                viewer->refreshResultFilter();
            });
        }
    }
    return outcome;
}

int JovDashboard::loadChecklists(const QList<ChecklistInfo*>& checklists, int* reportedCount, bool allowCancel,
                                 QProgressDialog* dialog) {
    bool cancelled = false;
    QWidget* owner = this;
    const bool ok = jov::guardSlot(owner, [&] {
        int progress = 0;
        for (ChecklistInfo* checklist : checklists) {
            bool reportable = false;
            // Has a guard of its own: if the query fails, reportable stays false and the checklist
            // is still loaded.
            jov::guardSlot(owner, [&] { reportable = mWindow->isTemporarySupplierChecklist(checklist->id); });

            QList<ActionInfo*> actions;
            OwnedRecords<ActionInfo> ownedActions(actions);
            mWindow->getActions(checklist->name, actions);
            // A checklist with actions that reads none lost them to a failed host query.
            if (actions.isEmpty() && checklist->count > 0)
                gen__log_write("WARNING", "No actions of checklist %s could be read; its %d actions are not loaded.\n",
                               checklist->name.toLocal8Bit().constData(), checklist->count);
            // The position in the list is also the action index sent to the host, so the list must
            // keep the order in which getActions filled it.
            for (int a = 0; a < actions.size(); ++a) {
                if (dialog) {
                    dialog->setLabelText(QStringLiteral("%1 - %2").arg(checklist->title, actions.at(a)->title));
                    // Shows the number of actions already begun, so the first one shows 0. For a
                    // modal dialog setValue also processes pending events, which lets a click on
                    // Cancel be seen by the test that follows.
                    dialog->setValue(progress++);
                    if (allowCancel && dialog->wasCanceled()) cancelled = true;
                }
                // The dialog is passed on only when cancelling is allowed. The loader uses it for
                // nothing but that question, so null there means the action runs to its end.
                if (!cancelled)
                    loadActionMeasurements(checklist, reportable, a, *actions.at(a), reportedCount,
                                           allowCancel ? dialog : nullptr, &cancelled);
                // This returns from the lambda, not from the method, and guardSlot sees a normal
                // end.
                if (cancelled) return;
            }
        }
    });
    // cancelled is tested first because a cancelled load leaves ok true and would otherwise be
    // reported as completed.
    if (cancelled) return LoadCancelled;
    return ok ? LoadCompleted : LoadFailed;
}

void JovDashboard::loadActionMeasurements(ChecklistInfo* checklist, bool reportable, int actionIndex,
                                          const ActionInfo& action, int* reportedCount, QProgressDialog* dialog,
                                          bool* cancelled) {
    QString actionText;
    QList<categoryInfo*> categories;
    OwnedRecords<categoryInfo> ownedCategories(categories);
    int numMeas = 0;
    // The categories are later looked up by the index that comes with a measurement, so their
    // order must stay as the host delivered it.
    mWindow->getActionCategories(checklist->name, actionIndex, actionText, categories, &numMeas);
    MeasCollection collection(mWindow);
    mWindow->setupOrderedMeasCollection(checklist->id, actionIndex, collection.out());

    // The page, weight and texts of the last category are kept across results and worked out again
    // only when the index changes. haveCategory forces this for the first result, even if its
    // index equals the starting value -1.
    int previousCategory = -1;
    bool haveCategory = false;
    bool categoryKnown = false;
    AAResultViewer* page = nullptr;
    int weight = 0;
    QString categoryKey;
    QString categoryName;
    int index = 0, categoryInd = 0, layerId = 0, layerInd = 0, measLayerInd = 0, severity = 0;
    QString layerName;
    bool viewed = false, reported = false;
    sres_meas_feature_info_struc feature1;
    sres_meas_feature_info_struc feature2;
    for (;;) {
        if (dialog && dialog->wasCanceled()) {
            *cancelled = true;
            // The collection is released by its destructor on this path. A host failure there is
            // swallowed, and the load still ends as cancelled.
            return;
        }
        // Both records are cleared for every result, so fields that the host leaves unwritten do
        // not carry over from the previous one.
        std::memset(&feature1, 0, sizeof feature1);
        std::memset(&feature2, 0, sizeof feature2);
        if (!mWindow->getMeasInfo(collection.get(), checklist->id, &index, &categoryInd, &layerId, &layerName,
                                  &layerInd, &measLayerInd, &severity, &viewed, &reported, &feature1, &feature2))
            break;
        // The report counts every result the host flags, also those no page shows.
        if (reported) ++*reportedCount;
        if (!haveCategory || categoryInd != previousCategory) {
            haveCategory = true;
            previousCategory = categoryInd;
            // The range test must come first, since at() needs a valid index. An index out of
            // range or a null entry leaves page null until the category changes again.
            categoryKnown = categoryInRange(categoryInd, categories.size()) && categories.at(categoryInd);
            page = nullptr;
            if (categoryKnown) {
                const categoryInfo& category = *categories.at(categoryInd);
                // An Undefined area has a page in dashboard mode, but none in single-page mode,
                // where value() gives null and the results are left out.
                const int area = areaOfCategory(action.name, category.name);
                page = mPages.value(area, nullptr);
                // Without a store the weight is 50; such results can reach only the page for
                // undefined areas in dashboard mode.
                weight = mStore ? mStore->categoryWeight(area, action.name, category.name) : 50;
                // The three parts are joined by line breaks, so the key tells apart categories
                // that share a name but belong to different actions.
                categoryKey = QStringLiteral("%1\n%2\n%3").arg(action.name, category.name, actionText);
                categoryName = category.title;
            }
        }
        if (!page) continue;
        page->loadData(checklist->id, checklist->title, reportable, actionIndex, action.title, categoryInd, categoryKey,
                       categoryName, weight, layerId, layerName, layerInd, measLayerInd, severity, viewed, &feature1,
                       &feature2);
        // Must follow loadData directly, because the mark goes to the result that was loaded last.
        if (reported) page->resultViewer()->markLastLoadedReported();
    }
    // Called openly so that a host failure reaches the caller. The destructor then has nothing
    // left to release.
    collection.release();
}

int JovDashboard::loadSingleChecklist(AAResultViewer* page, JovDataManager* dataManager, ChecklistInfo* checklist,
                                      gen_units_enum units, int* reportedCount, bool revisionCompare, bool netlistMode,
                                      bool allowCancel, bool* excluded) {
    // Clears the flags of this page only; loadResults resets those of every page. The callers have
    // checked page and checklist for null.
    page->resultViewer()->clearCategoryFlags();
    page->setup(mWindow, dataManager, units, revisionCompare, netlistMode);
    const QStringList excludedChecklists = mStore ? mStore->excludedChecklists() : QStringList();
    *excluded = excludedChecklists.contains(checklist->name, Qt::CaseSensitive);
    // An excluded checklist is a success with nothing to load. The page has been set up by then,
    // and the flag tells the callers to skip their refresh.
    if (*excluded) {
        if (reportedCount) *reportedCount = 0;
        return LoadCompleted;
    }
    return loadActionResults(QList<ChecklistInfo*>{checklist}, reportedCount, allowCancel);
}

int JovDashboard::loadNetlistResults(JovDataManager* dataManager, ChecklistInfo* checklist, gen_units_enum units,
                                     int* reportedCount, bool revisionCompare, bool allowCancel) {
    AAResultViewer* netlistPage = page(AssessmentArea::Netlist);
    // A missing checklist or page is not an error, but reportedCount keeps its old value on this
    // path.
    if (!checklist || !netlistPage || !netlistPage->resultViewer()) return LoadCompleted;
    bool excluded = false;
    const int outcome = loadSingleChecklist(netlistPage, dataManager, checklist, units, reportedCount, revisionCompare,
                                            true, allowCancel, &excluded);
    if (excluded) return outcome;
    if (mDashboardMode) {
        // The tabs are not rebuilt here as they are in loadResults; only the current one is
        // brought up to date.
        onCurrentTabChanged(mUi.tabWidget->currentIndex());
        refresh(true, false);
    } else {
        mWindow->onResultViewerTabChanged();
    }
    return outcome;
}

int JovDashboard::loadAssemblyMergeResults(JovDataManager* dataManager, ChecklistInfo* checklist, gen_units_enum units,
                                           int* reportedCount, bool revisionCompare, bool allowCancel) {
    AAResultViewer* mergePage = page(AssessmentArea::AssemblyMerge);
    if (!mergePage) return LoadCompleted;
    // The pages are switched before the checklist is tested, so the merge page shows even with
    // nothing to load. It must also precede the load: in dashboard mode currentViewer goes by
    // visibility, and the load and refresh act on the page it returns.
    mUi.tabWidget->hide();
    mUi.aaResultViewerWidget->hide();
    mUi.asmMergeAAWidget->show();
    if (!checklist || !mergePage->resultViewer()) return LoadCompleted;
    bool excluded = false;
    const int outcome = loadSingleChecklist(mergePage, dataManager, checklist, units, reportedCount, revisionCompare,
                                            false, allowCancel, &excluded);
    if (excluded) return outcome;
    if (mDashboardMode)
        refresh(true, false);
    else
        mWindow->onResultViewerTabChanged();
    return outcome;
}

// --- Current page ---

AAResultViewer* JovDashboard::currentViewer() const {
    if (!mDashboardMode) return mUi.aaResultViewerWidget;
    // isVisible is false while a parent is hidden, so in dashboard mode there is no current page
    // until the dashboard itself is on screen. With the tabs hidden, the merge page is current if
    // it is visible.
    if (!mUi.tabWidget->isVisible()) return mUi.asmMergeAAWidget->isVisible() ? mUi.asmMergeAAWidget : nullptr;
    QWidget* tabPageWidget = mUi.tabWidget->currentWidget();
    JOV_CHECK_L_PTR(tabPageWidget, jov::kMissingArgument);
    // Searches the tab's whole widget tree and gives null for a tab without a result page.
    return tabPageWidget->findChild<AAResultViewer*>();
}

ResultViewer* JovDashboard::currentResultViewer() const {
    AAResultViewer* viewer = currentViewer();
    return viewer ? viewer->resultViewer() : nullptr;
}

// --- Forwarders ---

void JovDashboard::gotoFirstResult() {
    // With no current page, this and the forwarders below do nothing, or return null, false or an
    // empty text. The pages in the background are not touched.
    if (ResultViewer* v = currentResultViewer()) v->gotoFirstResult();
}
void JovDashboard::gotoPreviousResult() {
    if (ResultViewer* v = currentResultViewer()) v->gotoPreviousResult();
}
void JovDashboard::gotoNextResult() {
    if (ResultViewer* v = currentResultViewer()) v->gotoNextResult();
}
void JovDashboard::gotoLastResult() {
    if (ResultViewer* v = currentResultViewer()) v->gotoLastResult();
}
void JovDashboard::reshowCurrentResult() {
    if (ResultViewer* v = currentResultViewer()) v->reshowCurrentResult();
}
void JovDashboard::expandAll(bool expand) {
    if (ResultViewer* v = currentResultViewer()) v->expandAll(expand);
}
void JovDashboard::showAllResults() {
    if (ResultViewer* v = currentResultViewer()) v->showAllResults();
}
meas_index_struc* JovDashboard::currentMeasData() const {
    ResultViewer* v = currentResultViewer();
    return v ? v->currentMeasData() : nullptr;
}
bool JovDashboard::currentNodeResults(QList<meas_index_struc*>& out) const {
    ResultViewer* v = currentResultViewer();
    // Without a current page the result is false and out is left as it was.
    return v && v->currentNodeResults(out);
}
void JovDashboard::toggleFeatureClassification() {
    if (ResultViewer* v = currentResultViewer()) v->toggleFeatureClassification();
}
void JovDashboard::setCurrentResultState(int severity, int layerId, bool viewed) {
    if (ResultViewer* v = currentResultViewer()) v->setCurrentResultState(severity, layerId, viewed);
}
bool JovDashboard::setResultState(const meas_index_struc* measurement, int severity, int layerId, bool viewed) {
    ResultViewer* v = currentResultViewer();
    return v && v->setResultState(measurement, severity, layerId, viewed);
}
bool JovDashboard::selectMeasurement(const meas_index_struc& measurement) {
    ResultViewer* v = currentResultViewer();
    return v && v->selectMeasurement(measurement);
}
QString JovDashboard::currentPathText() const {
    ResultViewer* v = currentResultViewer();
    return v ? v->currentPathText() : QString();
}
void JovDashboard::setResviewActions(const QList<QAction*>& actions) {
    if (ResultViewer* v = currentResultViewer()) v->setResviewActions(actions);
}
void JovDashboard::reapplyOrder() {
    if (ResultViewer* v = currentResultViewer()) v->reapplyOrder();
}

// --- Every page ---

void JovDashboard::setAreaFilter(int x1, int y1, int x2, int y2) {
    // Goes to every page in the table, so the filter already holds when the user changes tabs.
    for (AAResultViewer* p : mPages) p->resultViewer()->setAreaFilter(x1, y1, x2, y2);
}

void JovDashboard::updateCategoryWeights() {
    for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it)
        it.value()->resultViewer()->updateCategoryWeights(mStore, it.key());
    // The summary on tab 0 is redrawn at once if it is on show; otherwise switching to that tab
    // does it.
    if (mUi.tabWidget->currentIndex() == 0) onCurrentTabChanged(0);
}

void JovDashboard::setDockArea(Qt::DockWidgetArea area) {
    // North also stands for the top area and for no area at all. Docked left, the tabs go West and
    // the pages are laid out vertically; docked at the bottom, the tabs go South and the pages
    // stay horizontal.
    QTabWidget::TabPosition position = QTabWidget::North;
    if (area == Qt::LeftDockWidgetArea) position = QTabWidget::West;
    if (area == Qt::RightDockWidgetArea) position = QTabWidget::East;
    if (area == Qt::BottomDockWidgetArea) position = QTabWidget::South;
    mUi.tabWidget->setTabPosition(position);
    const bool sideways = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    for (AAResultViewer* p : mPages) p->setOrientation(sideways ? Qt::Vertical : Qt::Horizontal);
}

void JovDashboard::refresh(bool clearDetails, bool recount) {
    // Filtering and ordering touch the current page alone, while the recount below covers the
    // pages of all areas that are not empty.
    if (ResultViewer* v = currentResultViewer()) {
        v->refilter(clearDetails);
        v->reapplyOrder();
    }
    if (!recount) return;
    // The reset stands before the loop and not in it, since the pages add to the same shared flags
    // and a later reset would wipe what earlier pages counted.
    mNames->resetCategoryFlags();
    for (auto it = mPages.constBegin(); it != mPages.constEnd(); ++it)
        if (!isAreaEmpty(it.key())) it.value()->recountCategoryFlags();
    mUi.selectAAWidget->refreshSummary();
}

// --- Pages and tabs ---

void JovDashboard::showAssemblyMergePage(bool show) {
    // Outside dashboard mode there are no tabs to swap with, so the call has no effect.
    if (!mDashboardMode) return;
    if (show) {
        mUi.tabWidget->hide();
        mUi.asmMergeAAWidget->show();
    } else {
        mUi.asmMergeAAWidget->hide();
        mUi.tabWidget->show();
    }
    if (mWindow) mWindow->applyCategoryDescriptionToggle();
    // Must follow the switch above, because the current page is found by visibility. The details
    // stay and the flags are counted again.
    refresh(false, true);
}

void JovDashboard::showNetlistTab() {
    AAResultViewer* netlistPage = page(AssessmentArea::Netlist);
    if (!netlistPage) return;
    mUi.tabWidget->setCurrentWidget(mUi.netlistTab);
    mUi.tabWidget->update();
    netlistPage->resultFilter()->setCurrentView(ViewType::NetlistCategory);
    netlistPage->resultViewer()->expandAll(false);
}

QAction* JovDashboard::rotateComponentAction() const {
    AAResultViewer* mergePage = page(AssessmentArea::AssemblyMerge);
    return mergePage && mergePage->resultViewer() ? mergePage->resultViewer()->rotateComponentAction() : nullptr;
}

void JovDashboard::selectTabByText(const QString& text) {
    // An empty text keeps the current tab, whereas a text that matches no tab falls back to tab 0.
    // That includes the title of a tab that has been removed.
    if (text.isEmpty()) return;
    for (int i = 0; i < mUi.tabWidget->count(); ++i) {
        if (mUi.tabWidget->tabText(i).compare(text, Qt::CaseInsensitive) == 0) {
            mUi.tabWidget->setCurrentIndex(i);
            return;
        }
    }
    mUi.tabWidget->setCurrentIndex(0);
}

void JovDashboard::on_selectAAWidget_aaSelected(AssessmentArea::AssessmentAreaType aaType) {
    QWidget* tab = nullptr;
    // Areas without a tab of their own, such as Basic and AssemblyMerge, end in the default branch
    // and leave the current tab alone.
    switch (aaType) {
        case AssessmentArea::Undefined:
            tab = mUi.otherTab;
            break;
        case AssessmentArea::Etch:
            tab = mUi.etchTab;
            break;
        case AssessmentArea::Solder:
            tab = mUi.solderTab;
            break;
        case AssessmentArea::Mechanical:
            tab = mUi.mechanicalTab;
            break;
        case AssessmentArea::ComponentPlacement:
            tab = mUi.componentTab;
            break;
        case AssessmentArea::Quality:
            tab = mUi.qualityTab;
            break;
        case AssessmentArea::ProcessSetup:
            tab = mUi.processTab;
            break;
        case AssessmentArea::Handling:
            tab = mUi.handlingTab;
            break;
        case AssessmentArea::LayerCompare:
            tab = mUi.layercompareTab;
            break;
        case AssessmentArea::Netlist:
            tab = mUi.netlistTab;
            break;
        default:
            return;
    }
    // A removed tab is no longer in the widget: nothing changes.
    if (mUi.tabWidget->indexOf(tab) >= 0) mUi.tabWidget->setCurrentWidget(tab);
}

// No connect call is written for this slot. Qt's connectSlotsByName, which a generated setupUi
// calls, pairs it with the signal by its name, so renaming the slot or the tab widget would cut
// the link.
void JovDashboard::on_tabWidget_currentChanged(int index) { onCurrentTabChanged(index); }

void JovDashboard::onCurrentTabChanged(int index) {
    jov::guardSlot(this, [this, index] {
        // The signal can arrive before init has stored a window, and Qt sends index -1 when no tab
        // is left; both cases are passed over.
        if (index >= 0 && mWindow) mWindow->applyCategoryDescriptionToggle();
        if (index == 0) mUi.selectAAWidget->refreshSummary();
    });
}

bool JovDashboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (AAResultViewer* viewer = qobject_cast<AAResultViewer*>(watched)) {
            // The viewer must be a direct child of its tab page for this lookup to succeed. The
            // merge page and the single page are on no tab, give -1, and their events take the
            // normal path.
            const int index = mUi.tabWidget->indexOf(viewer->parentWidget());
            if (index >= 1) {
                emit tabChanged(index);
                // Returning true ends the event here, so the viewer's own showEvent is not called
                // for a page on an area tab. The index sent is the present one and shifts when
                // tabs before it are removed.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
