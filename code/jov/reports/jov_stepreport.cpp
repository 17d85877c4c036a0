/*
 * Keeps the report document and the reported tags in the viewer in step. A model comes from
 * create() followed by read(), or from adopt(); both then set the header and body pointers that
 * later calls rely on. Adding a finding changes the document first and the tag second, while
 * removal clears the tags first, so a refusal by the host can be answered by undoing or by leaving
 * the document alone. Changes to a finding with a measurement are then announced to the host
 * through markChanged().
 */
#include "reports/jov_stepreport.h"

#include "EBoardView.h"
#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "tav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A second call returns the same model. It is not deleted anywhere in this class, because the
// report entity owns it.
RepModel* StepReport::create() {
    if (!mReport) mReport = new RepModel();
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport;
}

// Expects a model that was just reset or is new. The main item must be set before it can be looked
// up as the parent of the other two, and both member pointers are replaced here.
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

namespace {

// The file a document was read from travels with its model, which the report entity keeps
// beyond the window that read it.
const char kSourcePathProperty[] = "jovSourcePath";

}  // namespace

// Needs a model from create() or adopt(). The two false results differ: after a failed load the
// document is already back to its bare items, but when only the structure is broken the loaded
// content is still there, so keepCopy() can save it before the caller resets.
bool StepReport::read(int jvpid, const QString& path) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReportId = jvpid;
    // Set even when the file does not exist yet, so that keepCopy() knows where to write for a
    // report that was never saved.
    mReport->setProperty(kSourcePathProperty, path);
    if (!QFileInfo::exists(path)) {
        mReport->reset();
        initItems();
        return true;
    }
    QString error;
    if (mReport->loadReport(path, &error)) return checkStructure();
    gen__log_write("WARNING", "%s\n",
                   QStringLiteral("The report file '%1' cannot be read (%2); a copy is kept as '%1.unreadable'.")
                       .arg(path, error)
                       .toLocal8Bit()
                       .constData());
    const QString kept = path + QStringLiteral(".unreadable");
    // QFile::copy does not overwrite, so an earlier copy has to go first; just the latest
    // unreadable file is kept.
    QFile::remove(kept);
    QFile::copy(path, kept);
    mReport->reset();
    initItems();
    return false;
}

// Sets no source path: keepCopy() relies on the one the model already carries from an earlier
// read().
bool StepReport::adopt(int jvpid, RepModel* model) {
    mReport = model;
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReportId = jvpid;
    return checkStructure();
}

void StepReport::forget(const RepModel* model) {
    // The pointer comparison keeps the current document when the host frees some other model.
    if (!model || model != mReport) return;
    mReport = nullptr;
    mReportHeaderItem = mReportBodyItem = nullptr;
}

void StepReport::reset() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReport->reset();
    initItems();
    // An id of -1 means no entity is attached yet, so there is nothing to announce.
    if (mReportId != -1) JOV_HOST_THROW(tav__data_change_update(mReportId));
}

// An empty result with an empty error means there was nothing to keep; an empty result with a text
// means the copy failed. A caller about to reset has to tell the two apart.
QString StepReport::keepCopy(QString* error) const {
    QString ignored;
    // Points error at a local string, so the code below can write to it without testing for null.
    if (!error) error = &ignored;
    error->clear();
    if (!mReport || reportedCount() == 0) return QString();
    const QString source = mReport->property(kSourcePathProperty).toString();
    if (source.isEmpty()) {
        *error = QStringLiteral("the report has no file to keep the copy beside");
        return QString();
    }
    const QString base = source + QStringLiteral(".before-reset");
    QString copy = base;
    // Earlier copies are not overwritten: for jov_report.xml the names tried are
    // jov_report.xml.before-reset, then the same with .2, .3 and so on until one is free.
    for (int n = 2; QFileInfo::exists(copy); ++n) copy = QStringLiteral("%1.%2").arg(base).arg(n);
    // A job never saved has no step folder yet.
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !mReport->saveReport(copy)) {
        *error = QStringLiteral("'%1' cannot be written").arg(copy);
        return QString();
    }
    return copy;
}

int StepReport::reportedCount() const {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    // Counts the Measurement items; grouping items with other tags do not make a report worth
    // keeping.
    return mReport->countItemsByTag(QStringLiteral("Measurement"));
}

// Also refreshes both pointers, so after a false result one or both are null and a null parent may
// no longer stand for the body until reset() rebuilds the items.
bool StepReport::checkStructure() {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    mReportHeaderItem = mReport->findRepItem(QStringLiteral("ReportHeader"));
    mReportBodyItem = mReport->findRepItem(QStringLiteral("ReportBody"));
    return mReportHeaderItem && mReportBodyItem;
}

void StepReport::markChanged() const {
    if (mReportId != -1) JOV_HOST_THROW(tav__data_change_update(mReportId));
}

RepItem* StepReport::addWithKey(RepItem* parent, const RepItemData* data, const meas_index_struc* measurement,
                                EBoardView* viewer, bool* changed, const QString& keyAttr) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    RepItem* under = parent ? parent : mReportBodyItem;
    // Asked before the call below, because afterwards a found item and an added one look the same.
    const bool existed = under && data && under->findChild(data->tag(), keyAttr, data->value(keyAttr));
    RepItem* item = mReport->findOrAddRepItem(under, data, keyAttr);
    JOV_CHECK_L_PTR(item, jov::kNotCreated);
    // Without a measurement there is no tag to set: the host is not told of a change, and changed
    // keeps the caller's value.
    if (!measurement) return item;
    JOV_CHECK_L_PTR(viewer, jov::kNotCreated);
    bool tagChanged = false;
    if (const int status = viewer->setReportedTag(measurement, true, &tagChanged)) {
        // Takes back just what this call added; a finding that was there before stays in the
        // document.
        if (!existed) mReport->removeFromReport(under, item, keyAttr);
        jov::throwHostStatus(status, __FILE__, __LINE__);
    }
    if (changed) *changed = tagChanged;
    markChanged();
    return item;
}

// Items are matched by "name", the same key that find() and the remove methods use. Like
// findOrAdd(), this does not announce a change to the host.
RepItem* StepReport::addSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                               const QString& sortAttr, const QStringList& order) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport->findOrAddRepItemSorted(parent ? parent : mReportBodyItem, tag, attr, value, QStringLiteral("name"),
                                           sortAttr, order);
}

RepItem* StepReport::findOrAdd(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                               const QString& keyAttr) {
    JOV_CHECK_L_PTR(this->mReport, jov::kNotCreated);
    return mReport->findOrAddRepItem(parent ? parent : mReportBodyItem, tag, attr, value, keyAttr);
}

RepItem* StepReport::find(const RepItemData* data) const {
    return mReport ? mReport->findRepItem(data, QStringLiteral("name")) : nullptr;
}

RepItem* StepReport::parentOf(RepItem* item) const { return mReport ? mReport->repItemParent(item) : nullptr; }

bool StepReport::removeResults(RepItem* item, const QList<meas_index_struc*>& measurements, EBoardView* viewer,
                               QList<meas_index_struc*>* changed) {
    if (!mReport || !item) return false;
    JOV_CHECK_L_PTR(viewer, jov::kNotCreated);
    // Holds just the tags that this call really changed. If A was cleared, B was already clear and
    // C is refused, A alone is set again and B is not switched on by mistake.
    QList<meas_index_struc*> cleared;
    for (meas_index_struc* m : measurements) {
        bool tagChanged = false;
        if (const int status = viewer->setReportedTag(m, false, &tagChanged)) {
            // The finding stays: put back the tags already cleared.
            for (meas_index_struc* back : cleared) viewer->setReportedTag(back, true);
            jov::throwHostStatus(status, __FILE__, __LINE__);
        }
        if (tagChanged) cleared.append(m);
    }
    // Appended to the caller's list, and not before every tag was accepted, so a refusal leaves
    // that list as it was.
    if (changed) *changed += cleared;
    mReport->removeFromReport(mReportBodyItem, item, QStringLiteral("name"));
    markChanged();
    return true;
}

bool StepReport::removeMeasurement(RepItem* item, const meas_index_struc* measIndex, EBoardView* viewer) {
    if (!mReport) return false;
    JOV_CHECK_THROW(measIndex != NULL, jov::kMissingArgument);
    JOV_CHECK_L_PTR(viewer, jov::kNotCreated);
    // The tag first: a refused clear leaves the finding where it is.
    JOV_HOST_THROW(viewer->setReportedTag(measIndex, false));
    // Reached once the tag is cleared, since a refusal has thrown above.
    mReport->removeFromReport(mReportBodyItem, item, QStringLiteral("name"));
    markChanged();
    return true;
}
