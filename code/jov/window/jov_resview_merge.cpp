// The result window's assembly merge: the panel's BOM and layer lists, the merge checklist's
// results and the checklist filter's switch between them and the other checklists.
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "kos_bview_records.h"
#include "setup/jov_asmmerge.h"
#include "tav.h"
#include "window/jov_resview.h"

#include <QApplication>

namespace {
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";
constexpr int kNoStep = -1;
}  // namespace

// The panel is costly to fill, so that waits until it can be seen; its results are loaded in
// either case. An unseen panel is filled later by the visibility handler, with mAssemblyMergeReady
// keeping the two roads from both doing it.
void Resview::setUpAssemblyMerge() {
    if (!mUi.assemblyMergeDockWidget) return;
    // An empty visible region also covers a dock that is open but hidden behind another tab. A
    // floating panel is filled at once, even if nothing of it shows yet.
    if (!mUi.assemblyMergeDockWidget->visibleRegion().isEmpty() || mUi.assemblyMergeDockWidget->isFloating()) {
        initAssemblyMergeWidget();
        mAssemblyMergeReady = true;
    }
    initAssemblyMergeResults();
    // The unique connection lets this method run again without the handler being called twice for
    // one change.
    connect(mUi.assemblyMergeDockWidget, &QDockWidget::visibilityChanged, this,
            &Resview::onAssemblyMergeDockwidget_visibilityChanged, Qt::UniqueConnection);
}

void Resview::initAssemblyMergeWidget() {
    jov::guardSlot(
        this,
        [&] {
            const int step = mDataManager->getStepID();
            JOV_CHECK_THROW(step != kNoStep, jov::kIndexOutOfRange);
            QStringList bomNames;
            stepLayerList(bomNames);

            char** names = nullptr;
            int count = 0;
            JOV_HOST_THROW(tav__data_list(step, TAV_ENT_TYPE_LYR, 0, 0, false, &names, &count));
            QStringList layerNames;
            // The names are a plain host array, which an exception would not release. It is
            // therefore freed by hand before each throw in the loop and once after it.
            const auto freeNames = [&] { gen__str_list_text_free(names, count); };
            for (int i = 0; i < count; ++i) {
                bool exists = false;
                int lyrid = -1;
                int type = 0;
                int status = tav__data_exists(TAV_ENT_TYPE_LYR, names[i], step, 0, &exists, &lyrid);
                // A name that the host lists but can't find again stops the whole fill, so the
                // panel isn't given a partial layer list.
                if (status == 0 && (!exists || lyrid == -1)) {
                    freeNames();
                    JOV_CHECK_THROW(exists && lyrid != -1, jov::kIndexOutOfRange);
                }
                if (status == 0) status = tav__lst_lyr_get_type(lyrid, &type);
                if (status != 0) {
                    freeNames();
                    JOV_HOST_THROW(status);
                }
                // Tests one bit of the type: a layer that has the component bit together with
                // others is left out too.
                if (!(type & KOS_LYR_COMPONENT)) layerNames << QString::fromLocal8Bit(names[i]);
            }
            freeNames();
            mUi.assemblyMergeWidget->init(this, mDataManager, bomNames, layerNames);
        },
        mReportTimer);
}

// Loads the merge results, or converts the reports and reloads the checklist when the step has
// none. Its filter entry is then unticked, so that the window starts with the other checklists'
// results.
void Resview::initAssemblyMergeResults() {
    bool loaded = false;
    loadAssemblyMergeResults(&loaded);
    if (!loaded) {
        mDataManager->convertAssemblyMergeReports();
        mDataManager->reloadChecklists(QLatin1String(kAssemblyMergeChecklist));
    }
    if (!mChecklistFilter) return;
    // An exact, case-sensitive search, so an entry that merely contains this name is not unticked
    // by mistake.
    const int index =
        mChecklistFilter->findText(QLatin1String(kAssemblyMergeChecklist), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    mChecklistFilter->setItemChecked(index, false);
    mChecklistFilter->updateDisplayText();
    applyChecklistFilter();
}

// Fills the panel the first time it is shown; once the ready flag is set, later showings return at
// once. Painting is off during the fill, so the half-filled panel isn't drawn.
void Resview::onAssemblyMergeDockwidget_visibilityChanged(bool visible) {
    if (mAssemblyMergeReady || !visible) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mUi.assemblyMergeDockWidget->setUpdatesEnabled(false);
    initAssemblyMergeWidget();
    mAssemblyMergeReady = true;
    mUi.assemblyMergeDockWidget->setUpdatesEnabled(true);
    mUi.assemblyMergeDockWidget->raise();
    QApplication::restoreOverrideCursor();
}
