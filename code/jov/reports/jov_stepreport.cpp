#include "reports/jov_stepreport.h"

#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "tav.h"

#include <QFileInfo>

RepModel* StepReport::create() {
    if (!mReport) mReport = new RepModel();
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport;
}

void StepReport::initItems() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReport->updateMainItem(QStringLiteral("Report"));
    RepItem* mainRepItem = mReport->findRepItem(QStringLiteral("Report"));
    JOV_CHECK_L_PTR(mainRepItem, jov::kNotCreated);
    mReportHeaderItem = mReport->addRepItem(mainRepItem, QStringLiteral("ReportHeader"), QString(), QString());
    JOV_CHECK_L_PTR(this->mReportHeaderItem, jov::kNotCreated);
    mReportBodyItem = mReport->addRepItem(mainRepItem, QStringLiteral("ReportBody"), QString(), QString());
    JOV_CHECK_L_PTR(this->mReportBodyItem, jov::kNotCreated);
}

void StepReport::read(int jvpid, const QString& path) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    if (QFileInfo::exists(path) && mReport->loadReport(path)) {
        mReportHeaderItem = mReport->findRepItem(QStringLiteral("ReportHeader"));
        mReportBodyItem = mReport->findRepItem(QStringLiteral("ReportBody"));
    } else {
        mReport->reset();
        initItems();
    }
    mReportId = jvpid;
}

void StepReport::forget(const RepModel* model) {
    if (!model || model != mReport) return;
    mReport = nullptr;
    mReportHeaderItem = mReportBodyItem = nullptr;
}

void StepReport::reset() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReport->reset();
    initItems();
    if (mReportId != -1) JOV_HOST_THROW(tav__data_change_update(mReportId));
}

int StepReport::reportedCount() const {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport->countItemsByTag(QStringLiteral("Measurement"));
}
