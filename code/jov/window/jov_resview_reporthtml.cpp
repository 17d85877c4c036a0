// The HTML report of the result window: the intermediate text and its board pictures in the
// report folder, then the host's HTML writer.
#include "window/jov_resview.h"

#include "RepTree.h"
#include "ReportHeaderDialogue.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_dm.h"
#include "reports/jov_reporthtml.h"
#include "ruv.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Joins folder and name into one path with forward slashes. cleanPath folds doubled separators, so
// "/tmp/rep/" and "report.html" first give "/tmp/rep//report.html" and come back as
// "/tmp/rep/report.html"; a trailing slash on the folder does no harm.
QString inFolder(const QString& folder, const QString& name) {
    return QDir::cleanPath(QDir::fromNativeSeparators(folder + QDir::separator() + name));
}

}  // namespace

bool Resview::writeHtmlReport() {
    // Checked before any file is touched, because appendHtmlBoardImages and writeHtmlTableRows
    // dereference the model without testing it.
    JOV_CHECK_L_PTR(mStepReport.model(), jov::kNotCreated);
    QFile file;
    QString folder;
    if (!openHtmlIntermediateFile(file, folder)) return false;
    // The order of the calls is the layout of the intermediate file: title, text block with
    // pictures, column titles, rows. The first failure stops the chain, so the host's writer is
    // not run on a file whose earlier steps failed.
    if (!setHtmlReportHeadings(file) || !writeHtmlTitle(file) || !writeHtmlText(file, folder) ||
        !writeHtmlTableTitles(file) || !writeHtmlTableRows(folder, file) || !createHtmlReport(folder, file))
        return false;
    if (mReportHeaderDialogue->openInWebBrowser())
        JOV_HOST_THROW(
            gui__util_run_browser(inFolder(folder, QStringLiteral("report.html")).toLocal8Bit().constData()));
    return true;
}

// Sets folder before anything is checked, so it holds the report path even when false comes back.
// On true the file is open for writing and emptied of any earlier run's text.
bool Resview::openHtmlIntermediateFile(QFile& file, QString& folder) {
    folder = mReportHeaderDialogue->getReportPath(ReportFormatHtml);
    if (!ensureReportFolder(folder)) return false;
    const QFileInfo self(folder);
    if (!self.isWritable()) {
        showReportWarning(5585, jov::resviewText(5581,
                                                 "Unable to write to folder '%1'.\nPlease check write "
                                                 "permissions.")
                                    .arg(folder));
        return false;
    }
    // The later steps take this name from file.fileName(), both for their warnings and for the
    // host's writer. A writable folder does not prove that the file can be opened, for instance
    // when an old copy is read-only, hence the second test.
    file.setFileName(inFolder(folder, QStringLiteral("jov_report_intm")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        showReportWarning(5601, jov::resviewText(5597,
                                                 "Unable to open file for writing: '%1'.\nPlease check write "
                                                 "permissions.")
                                    .arg(file.fileName()));
        file.close();
        return false;
    }
    return true;
}

// Writes nothing to the intermediate file: the logo path goes straight to the host's writer, ahead
// of createHtmlReport. Status 0 counts as success.
bool Resview::setHtmlReportHeadings(QFile&) {
    // A refusal of the writer is its own to report.
    return ruv__html_set_report_headings("", mReportHeaderDialogue->customerLogoPath().toLocal8Bit().constData()) == 0;
}

bool Resview::writeHtmlTitle(QFile& file) {
    return checkReportWrite(file.fileName(),
                            file.write(jov::htmlTitleLine(mReportHeaderDialogue->title()).toLocal8Bit()));
}

bool Resview::writeHtmlText(QFile& file, const QString& folder) {
    jov::HtmlTextFields fields;
    mDataManager->jobAndStepNames(fields.job, fields.step);
    fields.date = jov::reportDateText();
    fields.description = mReportHeaderDialogue->description();
    fields.jobDescription = mReportHeaderDialogue->jobDescription();
    QString pictures;
    // Saves the pictures first, since the text block written below embeds the markup collected
    // here.
    appendHtmlBoardImages(file, folder, pictures);
    return checkReportWrite(file.fileName(), file.write(jov::htmlTextBlock(fields, pictures).toLocal8Bit()));
}

void Resview::appendHtmlBoardImages(QFile&, const QString& folder, QString& text) {
    // Index 0 is the top side and 1 the bottom in all three arrays, so they must be changed
    // together.
    const bool shown[2] = {mReportHeaderDialogue->showTopSide(), mReportHeaderDialogue->showBottomSide()};
    if (!shown[0] && !shown[1]) return;
    const char* const items[2] = {"TopView", "BottomView"};
    const char* const headings[2] = {"Top View", "Bottom View"};
    // Taken once, so both pictures of a report carry the same stamp, while a report made in a
    // later second gets new file names.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int side = 0; side < 2; ++side) {
        if (!shown[side]) continue;
        RepItem* item = mStepReport.model()->findRepItem(QString::fromLatin1(items[side]));
        // A side without an item, data, a readable image or a successful save is skipped, and the
        // report goes on without that picture.
        if (!item || !item->data()) continue;
        const QImage picture = repImageFromText(item->attribute(QStringLiteral("image")));
        if (picture.isNull()) continue;
        // arg() fills the lowest-numbered marker first, so %3 takes the side and %4 the time: side
        // 1 at 1700000000 gives "boardView1_1700000000.jpg". The suffix also makes save() choose
        // the JPEG format.
        const QString name = QStringLiteral("boardView%3_%4.jpg").arg(side).arg(now);
        if (!picture.save(inFolder(folder, name))) continue;
        text += jov::htmlPictureBlock(QString::fromLatin1(headings[side]), name, picture.width(), picture.height());
    }
}

// Takes the same reportColumns() as writeHtmlTableRows, which keeps titles and rows in step.
bool Resview::writeHtmlTableTitles(QFile& file) {
    return checkReportWrite(file.fileName(),
                            file.write(jov::htmlTableTitleLine(mReportHeaderDialogue->reportColumns()).toLocal8Bit()));
}

bool Resview::writeHtmlTableRows(const QString& folder, QFile& file) {
    // The model reports failure as a bool; -1 turns it into the failed write that checkReportWrite
    // warns about.
    if (!mStepReport.model()->saveReportInFlatText(folder, file, mReportHeaderDialogue->reportColumns()))
        return checkReportWrite(file.fileName(), -1);
    return true;
}

bool Resview::createHtmlReport(const QString& folder, QFile& file) {
    const QString name = file.fileName();
    // QFile buffers its writes, so a full disk may show up only here. close() returns nothing, so
    // the flush result is kept, and the file is closed before the host's writer is given its name.
    const bool flushed = file.flush();
    file.close();
    if (!flushed) return checkReportWrite(name, -1);
    if (ruv__html_create_report(name.toLocal8Bit().constData(), 0, folder.toLocal8Bit().constData(), 0) == 0)
        return true;
    gen__log_status_check(__FILE__, __LINE__);
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside the path is not
    // taken for a marker.
    showReportError(jov::resviewText(5478, "Unable to create the report file: '%1'.\nFor details see %2")
                        .arg(inFolder(folder, QStringLiteral("report.html")), QStringLiteral("the host log")));
    return false;
}

// Takes the result of QFile::write, where -1 means failure; 0 bytes passes, so an empty line is no
// error. Warns the user itself, so callers just return its result.
bool Resview::checkReportWrite(const QString& fileName, qint64 written) {
    if (written >= 0) return true;
    showReportWarning(5810, jov::resviewText(5806,
                                             "Error while writing to file: '%1'.\nPlease check disk space and "
                                             "write permissions.")
                                .arg(fileName));
    return false;
}
