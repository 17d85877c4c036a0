/*
 * Combines a check box and a list of options into one filter value. A change to either emits
 * flagFilterChanged without the value, which the receiver fetches with filterValue.
 */
#include "dashboard/jov_flagfilteritem.h"

#include "model/jov_resultfilterstate.h"

FlagFilterItem::FlagFilterItem(QWidget* parent) : QWidget(parent) { mUi.setupUi(this); }

void FlagFilterItem::addOption(const QString& text, const QVariant& value) {
    mUi.flagOptionsComboBox->addItem(text, value);
}

int FlagFilterItem::filterValue(QString& text) const {
    if (!mUi.enableFilterCheckBox->isChecked()) return FlagNoTest;
    const QVariant option = mUi.flagOptionsComboBox->currentData();
    // An empty list has no current data and counts as FlagNoTest, in which case text stays
    // untouched.
    const int value = option.isValid() ? option.toInt() : int(FlagNoTest);
    if (value != FlagNoTest) text = mUi.flagOptionsComboBox->currentText();
    return value;
}

// Each of the two changes can emit flagFilterChanged, so one reset may signal twice.
void FlagFilterItem::reset() {
    mUi.enableFilterCheckBox->setChecked(false);
    if (mUi.flagOptionsComboBox->count() > 0) mUi.flagOptionsComboBox->setCurrentIndex(0);
}

void FlagFilterItem::on_flagOptionsComboBox_currentIndexChanged(int /*itemIndex*/) { emit flagFilterChanged(); }

void FlagFilterItem::on_enableFilterCheckBox_stateChanged(int /*state*/) { emit flagFilterChanged(); }
