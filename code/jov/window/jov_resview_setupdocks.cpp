// The result window's smaller settings and side windows: the step's process directions, the
// severity threshold of the result pages with its default, the local board merge of selected
// components, and the set-up docks that show the host's own set-up tools.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "kos.h"
#include "tav.h"
#include "vosk.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QScrollArea>

// Settings flow from the window's actions to the host: direction clicks are gathered into one flag
// set, the chosen severity is copied onto one shown action and then signalled. The three set-up
// docks share one path, where a slot checks the administrator, showSetupDock reuses a dock or
// builds one around the widget that an opener fetched, and tabifyAndShowDock puts it beside the
// results. Closing runs through setupDocksCanClose, which asks the editors in turn, and
// releaseSetupDock hands the host's widget back before the dock goes.
void Resview::onProcessDirectionAction() {
    const ProcessDirections flags = processDirectionFlags();
    setProcessDirection(flags);
    emit processDirectionChanged(flags);
}

// The stored set is read first and an equal one ends the call, so repeating the same choice
// neither writes to the step nor marks it as changed.
void Resview::setProcessDirection(ProcessDirections flags) {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kMissingArgument);
    int current = 0;
    JOV_HOST_THROW(tav__data_get_process_directions(mStepId, &current));
    if (current == flags) return;
    JOV_HOST_THROW(tav__data_set_process_directions(mStepId, flags));
    // Reached only after the new set was written, since a failing write throws on the line before.
    JOV_HOST_THROW(tav__data_change_update(mStepId));
}

// Works from the host's value towards the actions, the reverse of onProcessDirectionAction.
// Without a board viewer the set stays 0 and all four actions are unchecked. setChecked does not
// emit triggered, so this update does not run the slots below and write the set back.
void Resview::updateProcessDirectionActions() {
    int directions = 0;
    if (mBoardViewer) tav__data_get_process_directions(mBoardViewer->getStepID(), &directions);
    // Each flag is tested on its own bit, so several directions can be checked at once.
    mUi.actionProcess_Direction_Right2Left->setChecked(directions & RightToLeft);
    mUi.actionProcess_Direction_Left2Right->setChecked(directions & LeftToRight);
    mUi.actionProcess_Direction_Top2Bottom->setChecked(directions & TopToBottom);
    mUi.actionProcess_Direction_Bottom2Top->setChecked(directions & BottomToTop);
}

// The four direction actions are read together: each click sends the whole set.
void Resview::on_actionProcess_Direction_Right2Left_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Left2Right_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Bottom2Top_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}
void Resview::on_actionProcess_Direction_Top2Bottom_triggered() {
    jov::guardSlot(
        this, [&] { onProcessDirectionAction(); }, mReportTimer);
}

// The shown action doubles as the store of the current severity: its data holds the number, always
// as an int. The signal goes out last, when the tool bar already shows the new choice.
void Resview::applySeverityAction(QAction* action) {
    if (!action) return;
    QAction* shown = mUi.actionSeverity;
    shown->setIcon(action->icon());
    shown->setText(action->text());
    shown->setToolTip(action->toolTip());
    shown->setData(action->data().toInt());
    // The tool bar shows the severity menu in place of its form action.
    mUi.menuSeverity->setIcon(action->icon());
    mUi.menuSeverity->menuAction()->setToolTip(action->toolTip());
    emit severityChanged(action->data().toInt());
}

// Picks the start severity and sends it through applySeverityAction, so a reset also emits
// severityChanged. The default is 1; with the environment variable present, the configured minimum
// is used instead. If no menu entry carries the number, the shown severity stays as it was.
void Resview::resetSeverity() {
    int severity = 1;
    if (gen__unix_getenv("JOV_SEVERITY_BY_CONFIGURATION")) {
        severity = 0;
        getMinDisplayedSeverity(&severity);  // a failed query leaves red
    }
    // The isValid test matters for severity 0: an entry without data, such as a separator,
    // converts to 0 as well and would otherwise match.
    for (QAction* action : mUi.menuSeverity->actions())
        if (action->data().isValid() && action->data().toInt() == severity) {
            applySeverityAction(action);
            return;
        }
}

void Resview::localBoardMerge() {
    int count = 0;
    JOV_HOST_THROW(mBoardViewer->selectedComponentCount(&count));
    // With at least one component selected the merge is handed to the viewer with its page; a
    // count of 0 leads to the message box and leaves the board alone.
    if (count > 0) {
        JOV_HOST_THROW(mBoardViewer->LocalBoardMerge(mViewerPage));
        return;
    }
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("JOV_ResView"));
    box.setText(jov::resviewText(3869, "No components are selected."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void Resview::on_actionLocal_Board_Merge_triggered() {
    jov::guardSlot(
        this, [&] { localBoardMerge(); }, mReportTimer);
}

// ---- Set-up docks: the host's rule set editor, product summary and drill tool manager ----

namespace {

constexpr int kEditorOnly = -1;  // the third value of a line command sent to an editor

// The null test comes first, so callers may pass a viewer that was never set. Openers then return
// no widget, and closers have nobody to ask.
bool liveEditor(const EBoardView* viewer) { return viewer && !viewer->getDeadKos(); }

}  // namespace

// The dock is passed as a reference to the member that remembers it: the first call fills that
// member, later calls only show and raise the same dock without running open again. After
// releaseSetupDock has reset the member to null, the next call builds a new dock.
void Resview::showSetupDock(QWidget*& dock, const char* objectName, const QString& title,
                            const std::function<QWidget*()>& open) {
    if (auto* existing = qobject_cast<QDockWidget*>(dock)) {
        existing->show();
        existing->raise();
        return;
    }
    // The content first: a host call that fails leaves no empty dock behind.
    QWidget* content = open();
    auto* made = new QDockWidget(title, this, Qt::WindowFlags());
    // Qt identifies docks by object name when it saves and restores a main window's layout, so
    // each set-up dock needs its own stable name.
    made->setObjectName(QLatin1String(objectName));
    // From here the dock is the parent of the host's widget and would delete it along with itself;
    // releaseSetupDock undoes this link first.
    made->setWidget(content);
    dock = made;
    tabifyAndShowDock(made);
}

void Resview::showDesignPreparationRuleSet() {
    showSetupDock(mRuleSetDock, "designPreparationRuleSet", jov::resviewText(8901, "Design Preparation Rule Set"),
                  [this] { return openRuleSetEditor(); });
}

void Resview::showProductSummarySetup() {
    showSetupDock(mProductSummaryDock, "productSummarySetup", jov::resviewText(8932, "Product Summary Setup"),
                  [this] { return openProductSummarySetup(); });
}

void Resview::showDrillToolManagerSetup() {
    showSetupDock(mDrillToolManagerDock, "drillToolManagerSetup", jov::resviewText(8963, "Drill Tool Manager Setup"),
                  [this] { return openDrillToolManager(); });
}

// The set-up docks are the administrator's: each slot asks the host again when it runs, since
// another window may have logged out while the action was still shown here.
void Resview::on_actionDesign_Preparation_Rule_Set_triggered() {
    jov::guardSlot(
        this,
        [&] {
            if (requireAdministrator()) showDesignPreparationRuleSet();
        },
        mReportTimer);
}
void Resview::on_actionProduct_Summary_Setup_triggered() {
    jov::guardSlot(
        this,
        [&] {
            if (requireAdministrator()) showProductSummarySetup();
        },
        mReportTimer);
}
void Resview::on_actionDrill_Tool_Manager_Setup_triggered() {
    jov::guardSlot(
        this,
        [&] {
            if (requireAdministrator()) showDrillToolManagerSetup();
        },
        mReportTimer);
}

// Tabs the dock onto the results dock if that one is docked, otherwise onto the assembly-merge
// dock. A floating dock is passed over as a partner. When neither qualifies, the dock is shown
// without being tabbed.
void Resview::tabifyAndShowDock(QDockWidget* dock) {
    if (!dock) return;
    // The assembly-merge dock is gone in the reduced pads mode.
    if (mUi.resultsDockWidget && !mUi.resultsDockWidget->isFloating())
        tabifyDockWidget(mUi.resultsDockWidget, dock);
    else if (mUi.assemblyMergeDockWidget && !mUi.assemblyMergeDockWidget->isFloating())
        tabifyDockWidget(mUi.assemblyMergeDockWidget, dock);
    dock->show();
    // A newly tabbed dock can lie behind its neighbour, so show alone may not bring it to the
    // front.
    dock->raise();
}

// Wraps a widget in a scroll area inside a new dock on the right side. Ownership moves along the
// chain: the scroll area takes the widget, the dock takes the scroll area, and the window owns the
// dock.
QDockWidget* Resview::createScrollDockWidget(QWidget* widget, const QString& title) {
    JOV_CHECK_L_PTR(widget, jov::kMissingArgument);
    auto* scrollArea = new QScrollArea(this);
    JOV_CHECK_L_PTR(scrollArea, jov::kMissingArgument);
    scrollArea->setWidget(widget);
    auto* dockWidget = new QDockWidget(title, this, Qt::WindowFlags());
    JOV_CHECK_L_PTR(dockWidget, jov::kMissingArgument);
    dockWidget->setAllowedAreas(Qt::AllDockWidgetAreas);
    dockWidget->setWidget(scrollArea);
    addDockWidget(Qt::RightDockWidgetArea, dockWidget);
    return dockWidget;
}

// Returns null without asking the host when there is no live editor; a host call that fails throws
// instead, so showSetupDock never gets as far as making a dock.
QWidget* Resview::openRuleSetEditor() {
    if (!liveEditor(mBoardViewer)) return nullptr;
    QWidget* widget = nullptr;
    JOV_HOST_THROW(kos__rset_open_editor(mBoardViewer->getKosNum(), 0, 0, &widget));
    return widget;
}

void Resview::closeRuleSetEditor(bool* canClose) {
    if (!canClose) return;
    *canClose = true;
    // Without a live editor there is nothing to refuse the close, so the answer stays true.
    if (!liveEditor(mBoardViewer)) return;
    const int kos = mBoardViewer->getKosNum();
    JOV_HOST_THROW(kos__rset_close_page(kos, 0, 0));
    *canClose = kos__rset_can_close(kos) != 0;
}

// Fetches the widget in two steps, a line command and then its text response. The response is read
// only if the command returned 0, and an empty one counts as a failure. Whatever the outcome,
// mProductSummaryWidget is updated, so after a failure it holds null and not an older widget.
QWidget* Resview::openProductSummarySetup() {
    if (!liveEditor(mBoardViewer)) return nullptr;
    const int kos = mBoardViewer->getKosNum();
    QWidget* widget = nullptr;
    const char* response = nullptr;
    if (jov::sendLineCommand(kos, kEditorOnly, "metadata_setup_dialog_do,op=open", {}) == 0 &&
        gen__line_get_response(&response) == 0 && response && *response) {
        // The host answers with the widget's address as a number: only a widget that lives is taken.
        bool ok = false;
        // The number is read as decimal after trimming: "4096" with a trailing newline gives 4096,
        // while "0x1000" sets ok to false and matches nothing.
        const quintptr address = QByteArray(response).trimmed().toULongLong(&ok);
        const QWidgetList live = QApplication::allWidgets();
        // The address is compared with the application's widgets and not dereferenced, so a stale
        // or garbled number ends in the error box instead of a bad access.
        for (QWidget* candidate : live)
            if (ok && reinterpret_cast<quintptr>(candidate) == address) widget = candidate;
    }
    mProductSummaryWidget = widget;
    if (!widget) {
        QeltQMessageBox box;
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(jov::resviewText(9057, "Error"));
        box.setText(jov::resviewText(
            9059, "Error opening Product Summary Setup window.\nCheck log file for further information."));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
    return widget;
}

// This editor has no question to answer before closing: the command is sent and canClose stays
// true, whatever status comes back.
void Resview::closeProductSummarySetup(bool* canClose) {
    if (!canClose) return;
    *canClose = true;
    if (!liveEditor(mBoardViewer)) return;
    jov::sendLineCommand(mBoardViewer->getKosNum(), kEditorOnly, "metadata_setup_dialog_do,op=close", {});
}

// The names are passed in the order job, step, so a format must have its two %s places in that
// order, as in "vosk_open,job=%s,step=%s".
int Resview::sendDrillToolCommand(const char* format) {
    QString job;
    QString step;
    mDataManager->jobAndStepNames(job, step);
    return jov::sendLineCommand(-1, -1, format, {job.toLocal8Bit(), step.toLocal8Bit()});
}

QWidget* Resview::openDrillToolManager() {
    if (!liveEditor(mBoardViewer)) return nullptr;
    QWidget* widget = nullptr;
    // The order counts: the open command has to succeed before the proxy is asked for the step's
    // widget, and && stops at the first failure.
    bool ok = sendDrillToolCommand("vosk_open,job=%s,step=%s") == 0 &&
              vosk__proxy_get_vosk(mBoardViewer->getStepID(), &widget) == 0 && widget;
    if (ok) {
        // A widget of another class gives a null cast and is treated as a failed opening, with the
        // same error box.
        auto* vosk = qobject_cast<VoskViewer*>(widget);
        ok = vosk && vosk__proxy_set_parent_viewer(widget, this) == 0;
        if (vosk) connect(vosk, &VoskViewer::dataChanged, this, &Resview::onVOSKViewer_dataChanged);
    }
    if (ok) return widget;
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(jov::resviewText(9112, "Error"));
    box.setText(jov::resviewText(
        9114, "Error opening Drill Tool Manager Setup window.\nCheck log file for further information."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return nullptr;
}

void Resview::closeDrillToolManager(bool* canClose) {
    if (!canClose) return;
    *canClose = true;
    if (!liveEditor(mBoardViewer)) return;
    bool can = false;
    if (vosk__proxy_can_close(mBoardViewer->getStepID(), &can) != 0) return;
    // A refusal returns before the close command is sent, so the tool manager stays open with its
    // contents.
    if (!can) {
        *canClose = false;
        return;
    }
    sendDrillToolCommand("vosk_close,job=%s,step=%s");
}

// The editors are asked in a fixed order, and the first refusal ends the round so that the later
// ones stay open. Those asked earlier have already been told to close by then.
bool Resview::setupDocksCanClose() {
    bool canClose = true;
    closeRuleSetEditor(&canClose);
    if (!canClose) return false;
    closeProductSummarySetup(&canClose);
    if (!canClose) return false;
    closeDrillToolManager(&canClose);
    return canClose;
}

// Takes the remembering member by reference and leaves it null, which lets showSetupDock build
// afresh. A member that is already null passes through unchanged.
void Resview::releaseSetupDock(QWidget*& dock) {
    // The host's widget goes back to the host before its dock is deleted: the module never deletes it.
    if (auto* d = qobject_cast<QDockWidget*>(dock))
        if (QWidget* content = d->widget()) {
            content->hide();
            // A QWidget deletes its children when it is destroyed, so the content must have no
            // parent before the delete below.
            content->setParent(nullptr);
        }
    delete dock;
    dock = nullptr;
}
