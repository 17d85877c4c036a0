/*
 * Hosts the merge set-up form in a panel and, whenever that form reports a finished run, has the
 * data manager convert the merge reports and then reload the checklist built from them.
 */
#include "setup/jov_asmmerge.h"

#include "hostbridge/jov_dm.h"
#include "setup/jov_asmmergesetup.h"

namespace {
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";
}

JovAssemblyMerge::JovAssemblyMerge(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    ui.asmMergeSetupWidget->setVisible(setupVisible);
    connect(ui.asmMergeSetupWidget, &JovAssemblyMergeSetup::assemblyMergeDone, this,
            &JovAssemblyMerge::onAssemblyMergeDone);
}

void JovAssemblyMerge::init(IMergeServices* window, JovDataManager* manager, const QStringList& bomNames,
                            const QStringList& layerNames) {
    mainWindow = window;
    dataManager = manager;
    ui.asmMergeSetupWidget->init(window, bomNames, layerNames);
}

void JovAssemblyMerge::runMerge() { ui.asmMergeSetupWidget->runMerge(); }

void JovAssemblyMerge::onAssemblyMergeDone() { loadMergeChecklist(); }

void JovAssemblyMerge::loadMergeChecklist() {
    // Until init has handed over a manager, or when it was given null, a finished run leaves the
    // checklist alone.
    if (!dataManager) return;
    // Neither result is looked at: the reload shows what the host has.
    dataManager->convertAssemblyMergeReports();
    dataManager->reloadChecklists(QLatin1String(kAssemblyMergeChecklist));
}
