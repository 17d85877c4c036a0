// The assembly-merge set-up form: the host's current BOM, library and board merge parameters,
// and the run of the chosen merges through the host's editor commands.
#pragma once

#include "ui_jov_asmmergesetup.h"

#include <QStringList>
#include <QWidget>

class IMergeServices;

class JovAssemblyMergeSetup : public QWidget {
    Q_OBJECT

public:
    explicit JovAssemblyMergeSetup(QWidget* parent = nullptr);

    // Loads the host's current parameters; throws the host status as InternalException when a
    // parameter record cannot be read.
    void init(IMergeServices* window, const QStringList& bomNames, const QStringList& layerNames);
    // Runs the checked merges; each reports its own failure. Emits assemblyMergeDone at the end.
    void runMerge();
    // The step's BOM names; out stays untouched while no window is known.
    void bomNames(QStringList& out);

    Ui_asmMergeSetupWidget& form() { return ui; }

signals:
    void assemblyMergeDone();

private slots:
    void on_bomListComboBox_currentIndexChanged(const QString& text);
    void on_bomBasedRadioButton_toggled(bool checked);
    void on_rxlBasedRadioButton_toggled(bool checked);
    void on_runBomMergeCheckBox_toggled(bool checked);
    void on_runLibraryMergeCheckBox_toggled(bool checked);
    void on_runBoardMergeCheckBox_toggled(bool checked);
    void on_padsOnlyNoRadioButton_toggled(bool checked);
    void on_runAssemblyMergePushButton_clicked();

private:
    void initFormState();
    void initBomMerge(int stepId, const QStringList& bomNames);
    void initLibraryMerge(int stepId, const QStringList& layerNames);
    void initBoardMerge(int stepId);
    bool mergeBom();
    void mergeLibrary();
    void mergeBoard();
    int stepId() const;

    Ui_asmMergeSetupWidget ui;
    IMergeServices* mainWindow = nullptr;
    bool rxlConnected = false;
};
