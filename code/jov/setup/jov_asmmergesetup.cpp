/*
 * Fills a form from three parameter records of the host and turns the form's state back into up to
 * three host merges, in the order BOM, library, board. The button ids set at construction are the
 * numbers exchanged with the host, so loading selects by value and a run reads the checked id.
 * init has to come before a run, because the step id is taken from the window it stores. A change
 * of BOM makes the dependent merges due again, and labels show that until init or a run of the
 * merge in question hides them.
 */
#include "setup/jov_asmmergesetup.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_host_callbacks.h"
#include "setup/jov_imergeservices.h"
#include "setup/jov_updatingcombobox.h"

#include <QApplication>
#include <QSignalBlocker>

#include <array>

namespace {

int flagOf(const QAbstractButton* box) { return box->isChecked() ? 1 : 0; }

// Checks the button of the group whose id is value; any other value leaves the group as it is.
void checkById(QButtonGroup* group, int value) {
    if (QAbstractButton* button = group->button(value)) button->setChecked(true);
}

// The match is exact and case-sensitive, so "bom1" does not select "BOM1". Without a match
// findText gives -1, which leaves the combo with nothing selected and an empty current text.
void setCurrentText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
}

}  // namespace

UpdatingComboBox::UpdatingComboBox(QWidget* parent) : QComboBox(parent) {}

// The names are asked from the owner anew at each opening. The current text is remembered first
// because clear() drops it.
void UpdatingComboBox::showPopup() {
    const QString current = currentText();
    QStringList names;
    {
        // Clearing and refilling would otherwise emit currentIndexChanged, and the form would then
        // mark the library and board merges as due although the user only opened the list.
        const QSignalBlocker blocker(this);
        if (owner) owner->bomNames(names);
        clear();
        addItems(names);
        const int found = findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The remembered BOM stays chosen without a change being reported; when it is gone, the
        // first entry (which adding the list made current) stays, also unreported.
        if (found >= 0) setCurrentIndex(found);
    }
    // The blocker is out of scope by now, so a choice made in the popup is reported as usual.
    QComboBox::showPopup();
}

JovAssemblyMergeSetup::JovAssemblyMergeSetup(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    initFormState();
}

void JovAssemblyMergeSetup::initFormState() {
    bool connected = false;
    // A failed query counts as not connected. The answer is taken once, at construction, and the
    // later enabling of the library part relies on it.
    rxlConnected = jov_proxy_is_rxl_connected(&connected) == 0 && connected;
    ui.runLibraryMergeCheckBox->setChecked(rxlConnected);
    ui.runLibraryMergeCheckBox->setEnabled(rxlConnected);
    // Set directly as well, because the check box's toggled slot fires only when the tick really
    // changes.
    ui.libraryMergeWidget->setEnabled(rxlConnected);
    // These ids are the values of the host's records and of the merge calls. A pads_only of 2, for
    // example, checks the Pins button in initBoardMerge and comes back as 2 from checkedId in
    // mergeBoard, so renumbering a button changes what the host is told.
    ui.dubiousMatchButtonGroup->setId(ui.placementRadioButton, 0);
    ui.dubiousMatchButtonGroup->setId(ui.keepCadRadioButton, 1);
    ui.padsOnlyButtonGroup->setId(ui.padsOnlyNoRadioButton, 0);
    ui.padsOnlyButtonGroup->setId(ui.padsOnlyYesRadioButton, 1);
    ui.padsOnlyButtonGroup->setId(ui.padsOnlyPinsRadioButton, 2);
    ui.calcMountButtonGroup->setId(ui.calcMountNoRadioButton, 0);
    ui.calcMountButtonGroup->setId(ui.calcMountYesRadioButton, 1);
    ui.calcMountButtonGroup->setId(ui.calcMountReplaceRadioButton, 2);
}

// Asked from the window at every call, not kept, so a merge goes to the step the window has at
// that moment; -1 stands for no window.
int JovAssemblyMergeSetup::stepId() const { return mainWindow ? mainWindow->getStepId() : -1; }

void JovAssemblyMergeSetup::init(IMergeServices* window, const QStringList& bomNames, const QStringList& layerNames) {
    // Stored first, since stepId reads it. The step is then fetched once, so that all three
    // records belong to the same step.
    mainWindow = window;
    const int step = stepId();
    // This goes before the other two: filling the BOM combo can fire its change slot, which shows
    // the update-required labels that the library and board parts then hide.
    initBomMerge(step, bomNames);
    initLibraryMerge(step, layerNames);
    initBoardMerge(step);
}

void JovAssemblyMergeSetup::initBomMerge(int step, const QStringList& bomNames) {
    kos_merge_bom_params record{};
    // Read before any widget is touched, so a failing host call leaves this part of the form as it
    // was.
    JOV_HOST_THROW(jov_proxy_merge_bom_params(step, &record));
    // A second init lists each BOM once: the combos hold what this init puts in.
    ui.bomListComboBox->clear();
    ui.bomListComboBox->addItems(bomNames);
    ui.bomListComboBox->setCurrentIndex(-1);
    setCurrentText(ui.bomListComboBox, QString::fromLocal8Bit(record.bom));
    ui.bomListComboBox->setOwner(this);
    ui.noPopCheckBox->setChecked(record.set_nopop_as_ignored != 0);
    ui.notInBomCheckBox->setChecked(record.set_nobom_as_ignored != 0);
    ui.resetRXLPkgsCheckBox->setChecked(record.reset_rxl_pkgs != 0);
    ui.resetAttrCheckBox->setChecked(record.reset_comp_ignore != 0);
}

void JovAssemblyMergeSetup::initLibraryMerge(int step, const QStringList& layerNames) {
    kos_merge_rxl_params record{};
    JOV_HOST_THROW(jov_proxy_merge_rxl_params(step, &record));
    ui.LibraryMergeUpdateRequiredLabel->hide();
    ui.rxlNotAvailableLabel->setVisible(!rxlConnected);

    for (QComboBox* combo : {ui.topRefLayerListComboBox, ui.bottomRefLayerListComboBox}) {
        combo->clear();
        combo->addItems(layerNames);
    }
    setCurrentText(ui.topRefLayerListComboBox, QString::fromLocal8Bit(record.reftop));
    setCurrentText(ui.bottomRefLayerListComboBox, QString::fromLocal8Bit(record.refbot));

    ui.maxToleranceOptionsComboBox->clear();
    // A null option array gives an empty list, whatever the count says.
    for (int i = 0; i < record.tolerance_count && record.tolerance_options; ++i)
        ui.maxToleranceOptionsComboBox->addItem(QString::fromLocal8Bit(gen__nls_nlst(record.tolerance_options[i])));
    // An index past the end selects nothing: with three options, 2 selects the last and 3 becomes
    // -1. An empty list also ends at -1.
    ui.maxToleranceOptionsComboBox->setCurrentIndex(
        record.tolerance_index < ui.maxToleranceOptionsComboBox->count() ? record.tolerance_index : -1);

    // The box is the inverse of the host's value: cad 0 ticks it, and mergeLibrary turns a tick
    // back into 0.
    ui.cadConsistentCheckBox->setChecked(record.cad == 0);
    (record.dubious != 0 ? ui.keepCadRadioButton : ui.placementRadioButton)->setChecked(true);

    // The buffer starts zeroed, so the caption is empty if the call writes nothing. The last byte
    // is cleared afterwards so that the conversion stops inside the array even when the text fills
    // it.
    std::array<char, KOS_ATTACH_ATTR_TEXT_SIZE> text{};
    jov_proxy_get_attach_attr_text(step, text.data(), static_cast<int>(text.size()));
    text.back() = '\0';
    ui.attachAttrCheckBox->setText(QString::fromLocal8Bit(text.data()));
    // This has to precede setChecked, which does nothing on a box that is not checkable; such a
    // box is then sent as 0 by mergeLibrary.
    ui.attachAttrCheckBox->setCheckable(record.attach_attr_checkable != 0);
    ui.attachAttrCheckBox->setChecked(rxlConnected);
    ui.attachAttrCheckBox->setEnabled(rxlConnected);

    ui.rxlBasedRadioButton->setEnabled(record.cpn_rxl_available != 0);
    // Checking a radio button below fires its toggled slot if its state changes, and that slot
    // sets the enabling of the BOM fields and of the attach box again. The order therefore
    // matters: the radio choice has the last word over the enabling done above.
    ui.runBomMergeCheckBox->setChecked(record.cpn_based == 0);
    (record.cpn_based != 0 ? ui.rxlBasedRadioButton : ui.bomBasedRadioButton)->setChecked(true);
}

void JovAssemblyMergeSetup::initBoardMerge(int step) {
    kos_merge_board_params record{};
    JOV_HOST_THROW(jov_proxy_merge_board_params(step, &record));
    ui.boardMergeUpdateRequiredLabel->hide();
    checkById(ui.padsOnlyButtonGroup, record.pads_only);
    ui.keepOrigNetCheckBox->setChecked(record.keep_all_net_data != 0);
    ui.breakNoneNetCheckBox->setChecked(record.break_none_net != 0);
    checkById(ui.calcMountButtonGroup, record.calc_mount_type);
}

void JovAssemblyMergeSetup::bomNames(QStringList& out) {
    if (mainWindow) mainWindow->stepLayerList(out);
}

// A different BOM makes earlier library and board results out of date, so both merges are ticked
// and enabled for the next run, the library one only with a connection. The slot also runs while
// init fills the combo, but not when the popup refreshes it.
void JovAssemblyMergeSetup::on_bomListComboBox_currentIndexChanged(const QString&) {
    ui.runAssemblyMergePushButton->setEnabled(true);
    if (rxlConnected) ui.LibraryMergeUpdateRequiredLabel->show();
    ui.boardMergeUpdateRequiredLabel->show();
    if (rxlConnected) {
        ui.runLibraryMergeCheckBox->setChecked(true);
        ui.runLibraryMergeCheckBox->setEnabled(true);
        ui.libraryMergeWidget->setEnabled(true);
    }
    ui.runBoardMergeCheckBox->setChecked(true);
    ui.runBoardMergeCheckBox->setEnabled(true);
    ui.boardMergeWidget->setEnabled(true);
}

void JovAssemblyMergeSetup::on_bomBasedRadioButton_toggled(bool checked) {
    ui.bomMergeWidget->setEnabled(checked);
    ui.attachAttrCheckBox->setEnabled(!checked);
}

// Library-based matching needs no BOM merge, so its run box is unticked and locked; leaving this
// mode ticks and unlocks it again.
void JovAssemblyMergeSetup::on_rxlBasedRadioButton_toggled(bool checked) {
    ui.bomMergeWidget->setEnabled(!checked);
    ui.runBomMergeCheckBox->setChecked(!checked);
    ui.runBomMergeCheckBox->setEnabled(!checked);
    ui.attachAttrCheckBox->setEnabled(checked);
}

void JovAssemblyMergeSetup::on_runBomMergeCheckBox_toggled(bool checked) {
    // The tick alone is not enough: while library-based matching is chosen the BOM fields stay
    // disabled.
    ui.bomMergeWidget->setEnabled(checked && ui.bomBasedRadioButton->isChecked());
}

void JovAssemblyMergeSetup::on_runLibraryMergeCheckBox_toggled(bool checked) {
    ui.libraryMergeWidget->setEnabled(checked);
}

void JovAssemblyMergeSetup::on_runBoardMergeCheckBox_toggled(bool checked) { ui.boardMergeWidget->setEnabled(checked); }

// The two net options can be edited only while pads-only is No. Disabling them does not untick
// them, and mergeBoard still sends their ticks.
void JovAssemblyMergeSetup::on_padsOnlyNoRadioButton_toggled(bool checked) {
    ui.keepOrigNetCheckBox->setEnabled(checked);
    ui.breakNoneNetCheckBox->setEnabled(checked);
}

void JovAssemblyMergeSetup::on_runAssemblyMergePushButton_clicked() { runMerge(); }

void JovAssemblyMergeSetup::runMerge() {
    jov::guardSlot(this, [&] {
        bool bomMerged = false;
        // The BOM merge runs first because its result decides whether the merges skipped below are
        // shown as due.
        if (ui.runBomMergeCheckBox->isChecked()) bomMerged = mergeBom();
        if (ui.runLibraryMergeCheckBox->isChecked()) {
            mergeLibrary();
            ui.LibraryMergeUpdateRequiredLabel->hide();
        } else if (bomMerged && rxlConnected) {
            // A new BOM is in place but the library merge was not run again, so its last result is
            // older than the BOM. Without a connection it could not be run, and no label is shown.
            ui.LibraryMergeUpdateRequiredLabel->show();
        }
        if (ui.runBoardMergeCheckBox->isChecked()) {
            mergeBoard();
            ui.boardMergeUpdateRequiredLabel->hide();
        } else if (bomMerged) {
            ui.boardMergeUpdateRequiredLabel->show();
        }
        // Sent even when no box was ticked or no BOM was merged, so listeners refresh after each
        // run.
        emit assemblyMergeDone();
    });
}

// Whether a BOM was merged: a refused merge changed nothing, so it asks for no further merge.
bool JovAssemblyMergeSetup::mergeBom() {
    const QString bom = ui.bomListComboBox->currentText();
    // With no BOM selected there is nothing to send, and false keeps the update-required labels
    // from being raised.
    if (bom.isEmpty()) return false;
    return jov::guardSlot(this, [&] {
        // The temporary byte array lives until the host call has returned, so the pointer taken
        // from it stays valid for the call.
        JOV_HOST_THROW(jov_proxy_merge_bom(stepId(), bom.toLocal8Bit().constData(), flagOf(ui.noPopCheckBox),
                                           flagOf(ui.notInBomCheckBox), flagOf(ui.resetRXLPkgsCheckBox),
                                           flagOf(ui.resetAttrCheckBox)));
    });
}

void JovAssemblyMergeSetup::mergeLibrary() {
    const int cad = ui.cadConsistentCheckBox->isChecked() ? 0 : 1;
    const int dubious = ui.dubiousMatchButtonGroup->checkedId();
    const int cpnBased = ui.bomBasedRadioButton->isChecked() ? 0 : 1;
    // Kept as named arrays because the lambda passes only pointers into them; they have to outlive
    // the host call.
    const QByteArray refTop = ui.topRefLayerListComboBox->currentText().toLocal8Bit();
    const QByteArray refBottom = ui.bottomRefLayerListComboBox->currentText().toLocal8Bit();
    // The host gets the position in its own option list, not the text, so the combo must keep the
    // order of the record. Nothing selected is sent as -1.
    const int tolerance = ui.maxToleranceOptionsComboBox->currentIndex();
    const int attach = flagOf(ui.attachAttrCheckBox);
    jov::guardSlot(this, [&] {
        JOV_HOST_THROW(jov_proxy_merge_library(stepId(), cad, dubious, cpnBased, refTop.constData(),
                                               refBottom.constData(), tolerance, attach));
    });
}

void JovAssemblyMergeSetup::mergeBoard() {
    // checkedId gives the ids assigned in initFormState, or -1 when no button of the group is
    // checked.
    const int padsOnly = ui.padsOnlyButtonGroup->checkedId();
    const int breakNoneNet = flagOf(ui.breakNoneNetCheckBox);
    const int calcMount = ui.calcMountButtonGroup->checkedId();
    const int keepAllNet = flagOf(ui.keepOrigNetCheckBox);
    jov::guardSlot(
        this, [&] { JOV_HOST_THROW(jov_proxy_merge_board(stepId(), padsOnly, breakNoneNet, calcMount, keepAllNet)); });
}
