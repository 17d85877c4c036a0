// One row of the flag filter menu: a check box that turns the filter of one result flag on and
// the choice whether the flag must be set or must not be set.
#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include "ui_jov_flagfilteritem.h"

class FlagFilterItem : public QWidget {
    Q_OBJECT
public:
    explicit FlagFilterItem(QWidget* parent = nullptr);

    void addOption(const QString& text, const QVariant& value);
    // FlagNoTest while the box is unchecked; otherwise the current option's value, whose text then
    // goes into text.
    int filterValue(QString& text) const;
    // Unchecked, with the first option current.
    void reset();

    QCheckBox* enableCheckBox() const { return mUi.enableFilterCheckBox; }
    QComboBox* optionsComboBox() const { return mUi.flagOptionsComboBox; }

signals:
    void flagFilterChanged();

private slots:
    void on_flagOptionsComboBox_currentIndexChanged(int itemIndex);
    void on_enableFilterCheckBox_stateChanged(int state);

private:
    Ui::FlagFilterItem mUi;
};
