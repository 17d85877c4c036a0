// The assembly-merge panel of the result window's dock: its set-up form, and the reload of the
// merge checklist after every run.
#pragma once

#include "ui_jov_asmmerge.h"

#include <QStringList>
#include <QWidget>

class IMergeServices;
class JovDataManager;

class JovAssemblyMerge : public QWidget {
    Q_OBJECT

public:
    explicit JovAssemblyMerge(QWidget* parent = nullptr);

    void init(IMergeServices* window, JovDataManager* manager, const QStringList& bomNames,
              const QStringList& layerNames);
    void runMerge();
    // Has the host turn the merge reports into the merge checklist and reload it.
    void loadMergeChecklist();

    JovAssemblyMergeSetup* setup() { return ui.asmMergeSetupWidget; }

private slots:
    void onAssemblyMergeDone();

private:
    Ui_assemblyMergeWidget ui;
    IMergeServices* mainWindow = nullptr;
    JovDataManager* dataManager = nullptr;
    bool setupVisible = true;
};
