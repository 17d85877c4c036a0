// The window's members over the step's report.
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_jovdb.h"
#include "hostbridge/jov_dm.h"

#include <QApplication>

RepModel* Resview::createReport() { return mStepReport.create(); }

void Resview::readReport(int jvpid, const QString& path) { mStepReport.read(jvpid, path); }

bool Resview::ownsReport(int jvpid, RepModel* model) const { return mStepReport.owns(jvpid, model); }

void Resview::forgetReport(RepModel* model) { mStepReport.forget(model); }

void Resview::checkReportedCount(int reportedCount) {
    if (mStepReport.reportedCount() == reportedCount) return;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(jov::resviewText(1362, "JOV Report Issue"));
    box.setText(jov::resviewText(1363,
                                 "The number of reported measurements is inconsistent with\nthe number of "
                                 "measurements that are flagged as reported.\nJOV report will be reset."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
    resetReport();
}

void Resview::resetReport() {
    mStepReport.reset();
    ChecklistList all = mStepChecklists;
    all += mSupplierChecklists;
    JOV_HOST_THROW(mDataManager->resetReportedFlags(getStepId(), all));
    mUi.resultViewerWidget->refresh(true, false);
}

void Resview::checkReportGenerationStatus() {}
