// The report-generation poll: each tick of the window's report timer asks the host's report server
// whether the report is done, then fetches it as a PDF beside the step's report and opens it.
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hab.h"
#include "ruv.h"
#include "window/jov_reportpoll.h"

#include <QTimer>

namespace {

// Seconds polled so far, one count for the whole module.
int reportPollElapsed = 0;

bool hostFileExists(const QString& name) {
    bool exists = false;
    JOV_HOST_THROW(gen__unix_check_existance(name.toLocal8Bit().constData(), &exists));
    return exists;
}

}  // namespace

void Resview::checkReportGenerationStatus() {
    jov::guardSlot(
        this, [this] { pollReportGeneration(); }, mReportTimer);
    // A poll that ended (done, timed out or failed) leaves no time for the next one to inherit.
    if (!mReportTimer || !mReportTimer->isActive()) reportPollElapsed = 0;
}

void Resview::pollReportGeneration() {
    reportPollElapsed += jov::kReportPollIntervalSeconds;
    bool done = false;
    JOV_HOST_THROW(hab__rep_is_report_generation_done(&done));
    if (!done) {
        if (reportPollElapsed > jov::kReportPollTimeoutSeconds) {
            if (mReportTimer) mReportTimer->stop();
            showErrorMessage(this, jov::resviewText(5976,
                                                    "Report generation timeout passed.\n"
                                                    "Please check that report server is running."));
        }
        return;
    }
    if (mReportTimer) mReportTimer->stop();
    char path[4096] = {};
    JOV_HOST_THROW(ruv__vennor_id2path(mStepReport.entityId(), path, static_cast<int>(sizeof path)));
    const QString name = jov::reportPdfName(QString::fromLocal8Bit(path), hostFileExists);
    if (name.isEmpty()) {
        gen__log_write("ERROR", "No free name for the report's PDF beside %s.\n", path);
        throw InternalException(jov::kReportNotWritten);
    }
    const QByteArray file = name.toLocal8Bit();
    JOV_HOST_THROW(hab__rep_get_report_file(file.constData()));
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(jov::resviewText(6023, "Generate JOV Report"));
    box.setText(jov::resviewText(6022, "Report file created in\n%1").arg(name));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    JOV_HOST_THROW(gen__windows_activate_viewer(file.constData(), false));
}
