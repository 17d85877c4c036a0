// The result window's services behind a result page's report and canned-message actions: the
// step's report, the shared canned messages, the measurement texts that a finding carries and the
// constraint screen. The result window implements them; tests fake them.
//
// Services throw InternalException on a host failure; a null parent item stands for the report
// body (or the canned messages' root).
#pragma once

#include "kos_bview_records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class RepItem;
class RepItemData;

class IReportServices {
public:
    virtual ~IReportServices() = default;

    // --- The step's report ---
    // The finding of data, found or added; with a measurement its reported tag is set, and
    // changed tells whether the tag changed.
    virtual RepItem* addToReport(RepItem* parent, RepItemData* data, meas_index_struc* measurement, bool* changed) = 0;
    virtual RepItem* addToReportSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                       const QString& sortAttr, const QStringList& order) = 0;
    virtual RepItem* findOrAddReportItem(RepItem* parent, const QString& tag, const QString& attr,
                                         const QString& value) = 0;
    virtual RepItem* findReportItem(RepItemData* data) = 0;
    virtual RepItem* reportItemParent(RepItem* item) = 0;
    // Clears the tags of measurements (those whose tag changed go to removed) and removes item.
    virtual void removeResultsFromReport(RepItem* item, const QList<meas_index_struc*>& measurements,
                                         QList<meas_index_struc*>* removed) = 0;
    virtual void removeMeasurementFromReport(RepItem* item, meas_index_struc* measurement) = 0;
    // The board view inside the share-list square as "Image", the navigator as "Overview".
    virtual void addSharelistSnapshot(RepItem* item) = 0;
    // "%1 (%2)" parts of an issue message: the user's name and the host's date text.
    virtual void userNameAndDate(QString& user, QString& date) = 0;

    // --- Canned messages ---
    virtual RepItem* findCannedMessageNode(RepItemData* data) = 0;
    virtual RepItem* addCannedMessageNode(RepItem* parent, RepItemData* data) = 0;
    virtual RepItem* addCannedMessageItem(RepItem* parent, const QString& tag, const QString& attr,
                                          const QString& value, const QString& keyAttr) = 0;
    virtual void updateCannedMessageItem(RepItem* item, const QString& tag, const QString& attr,
                                         const QString& oldValue, const QString& newValue, const QString& keyAttr) = 0;
    virtual void removeCannedMessage(RepItem* item, const QString& tag, const QString& keyAttr,
                                     const QString& value) = 0;
    virtual void cannedMessageAttributes(RepItemData* node, const QString& tag, const QString& attr,
                                         QStringList& out) = 0;
    // False when another user holds the lock.
    virtual bool lockCannedMessages() = 0;
    virtual void unlockCannedMessages() = 0;

    // --- Measurement texts ---
    virtual void getOneMeasInfo(meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& x,
                                QString& y) = 0;
    virtual void getModelName(meas_index_struc* index, QString& out) = 0;
    virtual void getCategoryRange(meas_index_struc* index, QString& out) = 0;
    // Whether the user may see the checklist's ranges (level 1); a failed query means no.
    virtual bool rangePermitted(int chkid) = 0;
    virtual void netNames(QStringList& out) = 0;
    virtual QString netlistDetailsText() = 0;

    // --- Constraint screen, rotation and share list ---
    virtual void checkKexAvailability(int chkid, bool* usable, bool* permitted) = 0;
    virtual bool measurementConnectsToKex(meas_index_struc* measIndex) = 0;
    virtual bool isSupplierChecklist(int chkid, QString& supplierName) = 0;
    virtual void openKexWindow(bool* opened, int* windowId) = 0;
    virtual int getLayerId(const QString& layerName) = 0;
    // The host's status of showing the constraint on the constraint screen.
    virtual int showConstraint(int windowId, int chkid, int actionInd, int layerId, const QByteArray& constraint) = 0;
    virtual void setGotoKexConstraintEnabled(bool enabled) = 0;
    virtual int isCompRotateSupported(meas_index_struc* measurement, bool* supported) = 0;
    virtual int getCompInfo(meas_index_struc* measurement, int* side, int* index1, int* index2) = 0;
    virtual void rotateComponentForMeasurement(meas_index_struc* measurement) = 0;
    virtual void openSharelistItem(meas_index_struc* measurement) = 0;
};
