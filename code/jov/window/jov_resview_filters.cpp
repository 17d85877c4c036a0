// The result window's filters of the tool bar: the severity menu, the flag filter and Clear
// Filtering. The result pages follow them through the window's filter signals.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "dashboard/jov_filtersignals.h"
#include "dashboard/jov_flagfiltermenu.h"
#include "dashboard/jov_jovdb.h"
#include "gen.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

}  // namespace

WindowFilterSignals* Resview::filterSignals() {
    if (!mFilterSignals) {
        mFilterSignals = new WindowFilterSignals(this);
        connect(this, &Resview::severityChanged, mFilterSignals, &WindowFilterSignals::severityChanged);
        connect(this, &Resview::processDirectionChanged, mFilterSignals, &WindowFilterSignals::processDirectionChanged);
        connect(this, &Resview::unitsChanged, mFilterSignals, &WindowFilterSignals::unitsChanged);
        connect(this, &Resview::flagsChanged, mFilterSignals, &WindowFilterSignals::flagsChanged);
    }
    return mFilterSignals;
}

void Resview::setUpFilterActions() {
    // With a function pointer: the flags travel as a custom type.
    connect(mFlagFilterMenu, &FlagFilterMenu::flagsChanged, this, &Resview::on_FlagFilterMenu_flagsChanged);
    resetSeverity();
}

// ---- Severity

void Resview::on_menuSeverity_triggered(QAction* action) {
    jov::guardSlot(
        this, [&] { applySeverityAction(action); }, mReportTimer);
}

// ---- Flag filter

void Resview::on_FlagFilterMenu_flagsChanged(FlagFilterOptions viewed, FlagFilterOptions toBeFixed,
                                             FlagFilterOptions reported, FlagFilterOptions ignored,
                                             const QStringList& flagsText) {
    // A change while results load is not passed on (its state stays in the menu for the next
    // filter record).
    if (isLoadingResults()) return;
    const QString toolTip = flagsText.join(QStringLiteral("; "));
    const QString iconPath = toolTip.isEmpty() ? QStringLiteral(":/resview/Resources/Filter_Panel.png")
                                               : QStringLiteral(":/resview/Resources/Filter Now.png");
    const QIcon icon{QPixmap(iconPath)};
    // The tool bar shows the menu's action in place of actionFlag_Filter: both show the state.
    for (QAction* action : {mUi.actionFlag_Filter, mFlagFilterMenu->menuAction()}) {
        action->setToolTip(toolTip.isEmpty() && action != mUi.actionFlag_Filter ? jov::resviewText(564, "Flag Filter")
                                                                                : toolTip);
        action->setIcon(icon);
    }
    emit flagsChanged(viewed, toBeFixed, reported, ignored);
}

// ---- Clear Filtering

void Resview::on_actionClear_filter_triggered() {
    jov::guardSlot(
        this,
        [&] {
            if (mChecklistFilter) {
                for (int i = 0; i < mChecklistFilter->count(); ++i) {
                    bool checked = false;
                    QVariant info;
                    if (!mChecklistFilter->itemInfo(i, checked, info)) continue;
                    if (mChecklistFilter->itemText(i) == QLatin1String(kAssemblyMergeChecklist)) continue;
                    mChecklistFilter->setItemChecked(i, true);
                }
            }
            resetSeverity();
            mFlagFilterMenu->reset();
            const QList<QAction*> directions = {
                mUi.actionProcess_Direction_Right2Left, mUi.actionProcess_Direction_Left2Right,
                mUi.actionProcess_Direction_Bottom2Top, mUi.actionProcess_Direction_Top2Bottom};
            bool changed = false;
            for (QAction* action : directions) {
                changed = changed || action->isChecked();
                action->setChecked(false);
            }
            // Unchecking by code triggers nothing: the pages learn of it as from the actions.
            if (changed) onProcessDirectionAction();
        },
        mReportTimer);
}
