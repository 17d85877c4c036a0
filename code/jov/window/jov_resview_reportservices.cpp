/*
 * Passes the result pages' report requests on to one result window, mostly with arguments and
 * results unchanged. The canned message calls go instead to the CannedMessages object that the
 * window hands out, fetched anew on each call. Lookups and removal accept that this object may be
 * absent, while adding and updating insist on it. The user name, the date and the range permission
 * are asked of the host directly, without the window.
 */
#include "window/jov_resview_reportservices.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "reports/jov_cannedmessages.h"
#include "tav_rep.h"
#include "window/jov_resview.h"

namespace {

// For the operations that cannot do without the messages. The pointer is checked before it is
// dereferenced, and the reference is meant for the one call: it is fetched again each time, so a
// change of the window's object is picked up.
CannedMessages& messagesOf(const Resview& window) {
    CannedMessages* messages = window.cannedMessages();
    JOV_CHECK_L_PTR(messages, jov::kNotCreated);
    return *messages;
}

}  // namespace

// The changed pointer is handed on untested; whether null is allowed is up to the window's method.
RepItem* ResviewReportServices::addToReport(RepItem* parent, RepItemData* data, meas_index_struc* measurement,
                                            bool* changed) {
    return mWindow.addToReport(parent, data, measurement, changed);
}
RepItem* ResviewReportServices::addToReportSorted(RepItem* parent, const QString& tag, const QString& attr,
                                                  const QString& value, const QString& sortAttr,
                                                  const QStringList& order) {
    return mWindow.addToReportSorted(parent, tag, attr, value, sortAttr, order);
}
RepItem* ResviewReportServices::findOrAddReportItem(RepItem* parent, const QString& tag, const QString& attr,
                                                    const QString& value) {
    return mWindow.findOrAddReportItem(parent, tag, attr, value);
}
RepItem* ResviewReportServices::findReportItem(RepItemData* data) { return mWindow.findReportItem(data); }
RepItem* ResviewReportServices::reportItemParent(RepItem* item) { return mWindow.reportItemParent(item); }
void ResviewReportServices::removeResultsFromReport(RepItem* item, const QList<meas_index_struc*>& measurements,
                                                    QList<meas_index_struc*>* removed) {
    mWindow.removeResultsFromReport(item, measurements, removed);
}
void ResviewReportServices::removeMeasurementFromReport(RepItem* item, meas_index_struc* measurement) {
    mWindow.removeMeasurementFromReport(item, measurement);
}
void ResviewReportServices::addSharelistSnapshot(RepItem* item) { mWindow.addSharelistSnapshot(item); }

// Both outputs are assigned after the host's user name call has passed its check, so a throw there
// leaves the caller's strings as they were.
void ResviewReportServices::userNameAndDate(QString& user, QString& date) {
    // Zero-filled, so the conversion below finds a terminator even if the host writes nothing. It
    // must stay an array: sizeof on a pointer would tell the host the wrong size.
    char name[256] = {};
    JOV_HOST_THROW(gen__unix_get_username(name, static_cast<int>(sizeof name)));
    user = QString::fromLocal8Bit(name);
    const char* today = gen__unix_get_system_date();
    // A null date from the host becomes an empty string, not an error.
    date = QString::fromLocal8Bit(today ? today : "");
}

// The document's operations save at every change; the lock is the issue pane's.
RepItem* ResviewReportServices::findCannedMessageNode(RepItemData* data) {
    // Without canned messages the answer is null, so callers must test the result before using it.
    const CannedMessages* messages = mWindow.cannedMessages();
    return messages ? messages->findNode(data) : nullptr;
}
RepItem* ResviewReportServices::addCannedMessageNode(RepItem* parent, RepItemData* data) {
    // Nodes are keyed by the fixed attribute "name", whereas for the messages under them the
    // caller chooses the key through keyAttr.
    return messagesOf(mWindow).addNode(parent, data, QStringLiteral("name"));
}
RepItem* ResviewReportServices::addCannedMessageItem(RepItem* parent, const QString& tag, const QString& attr,
                                                     const QString& value, const QString& keyAttr) {
    return messagesOf(mWindow).addMessage(parent, tag, attr, value, keyAttr);
}
void ResviewReportServices::updateCannedMessageItem(RepItem* item, const QString& tag, const QString& attr,
                                                    const QString& oldValue, const QString& newValue,
                                                    const QString& keyAttr) {
    messagesOf(mWindow).updateMessage(item, tag, attr, oldValue, newValue, keyAttr);
}
void ResviewReportServices::removeCannedMessage(RepItem* item, const QString& tag, const QString& keyAttr,
                                                const QString& value) {
    // With no messages object there is nothing to remove, so the call quietly does nothing, unlike
    // adding and updating.
    if (CannedMessages* messages = mWindow.cannedMessages()) messages->removeMessage(item, tag, keyAttr, value);
}
void ResviewReportServices::cannedMessageAttributes(RepItemData* node, const QString& tag, const QString& attr,
                                                    QStringList& out) {
    // With no messages object, out is left untouched and not cleared. A caller that reuses a list
    // would still see its old entries.
    if (const CannedMessages* messages = mWindow.cannedMessages()) messages->messageTexts(node, tag, attr, out);
}
// The add, update and remove methods above neither take nor test this lock, so holding it around
// an edit is up to the caller, who must look at the result before going on.
bool ResviewReportServices::lockCannedMessages() { return mWindow.lockCannedMessages(); }
void ResviewReportServices::unlockCannedMessages() { mWindow.unlockCannedMessages(); }

void ResviewReportServices::getOneMeasInfo(meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& x,
                                           QString& y) {
    mWindow.getOneMeasInfo(measIndex, measTextInfo, x, y);
}
void ResviewReportServices::getModelName(meas_index_struc* index, QString& out) { mWindow.getModelName(index, out); }
void ResviewReportServices::getCategoryRange(meas_index_struc* index, QString& out) {
    mWindow.getCategoryRange(index, out);
}
// A failed query counts as a refusal and does not throw: status 0 with permitted set gives true,
// while any other status gives false whatever the flag says. The left side of && runs first, so
// the flag is read after the host has had its chance to set it.
bool ResviewReportServices::rangePermitted(int chkid) {
    bool permitted = false;
    return tav__act_check_permission(chkid, 1, &permitted) == 0 && permitted;
}
void ResviewReportServices::netNames(QStringList& out) { mWindow.netNames(out); }
QString ResviewReportServices::netlistDetailsText() { return mWindow.netlistDetailsText(); }

void ResviewReportServices::checkKexAvailability(int chkid, bool* usable, bool* permitted) {
    mWindow.checkKexAvailability(chkid, usable, permitted);
}
bool ResviewReportServices::measurementConnectsToKex(meas_index_struc* measIndex) {
    bool connects = false;
    return mWindow.measurementConnectsToKex(measIndex, &connects);
}
bool ResviewReportServices::isSupplierChecklist(int chkid, QString& supplierName) {
    return mWindow.isSupplierChecklist(chkid, supplierName);
}
// The window id delivered here and the layer id from getLayerId are plain ints that showConstraint
// takes as arguments; none of the three checks them on this level.
void ResviewReportServices::openKexWindow(bool* opened, int* windowId) { mWindow.openKexWindow(opened, windowId); }
int ResviewReportServices::getLayerId(const QString& layerName) { return mWindow.getLayerId(layerName); }
int ResviewReportServices::showConstraint(int windowId, int chkid, int actionInd, int layerId,
                                          const QByteArray& constraint) {
    return mWindow.showConstraint(windowId, chkid, actionInd, layerId, constraint);
}
void ResviewReportServices::setGotoKexConstraintEnabled(bool enabled) { mWindow.setGotoKexConstraintEnabled(enabled); }
// Two separate results: the returned int is passed on uninterpreted, and the answer itself travels
// through supported. getCompInfo works the same way with its three outputs.
int ResviewReportServices::isCompRotateSupported(meas_index_struc* measurement, bool* supported) {
    return mWindow.isCompRotateSupported(measurement, supported);
}
int ResviewReportServices::getCompInfo(meas_index_struc* measurement, int* side, int* index1, int* index2) {
    return mWindow.getCompInfo(measurement, side, index1, index2);
}
// Gives nothing back, so a caller that needs to know whether rotation applies has to ask
// isCompRotateSupported beforehand.
void ResviewReportServices::rotateComponentForMeasurement(meas_index_struc* measurement) {
    mWindow.rotateComponentForMeasurement(measurement);
}
void ResviewReportServices::openSharelistItem(meas_index_struc* measurement) { mWindow.openSharelistItem(measurement); }
