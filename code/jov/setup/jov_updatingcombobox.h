// The BOM list of the assembly-merge set-up: refilled from the host each time it opens.
#pragma once

#include <QComboBox>

class JovAssemblyMergeSetup;

// A combo box that asks its owner for a fresh list each time its popup opens.
class UpdatingComboBox : public QComboBox {
public:
    explicit UpdatingComboBox(QWidget* parent = nullptr);
    void setOwner(JovAssemblyMergeSetup* setup) { owner = setup; }
    void showPopup() override;

private:
    JovAssemblyMergeSetup* owner = nullptr;
};
