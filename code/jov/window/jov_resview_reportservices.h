// The result window's report services as the result pages see them.
#pragma once

#include "dashboard/jov_ireportservices.h"

// A forward declaration is enough, because the class just stores a reference; the full type is
// needed where the methods are defined. Code that includes this header is spared the window's own
// header.
class Resview;

// Lets pages work against IReportServices without knowing the window class. It keeps no data of
// its own beyond the window reference, so two instances on the same window are interchangeable.
class ResviewReportServices : public IReportServices {
public:
    // Binds the reference without calling into the window, so it may run while the window is still
    // being constructed.
    explicit ResviewReportServices(Resview& window) : mWindow(window) {}

    RepItem* addToReport(RepItem* parent, RepItemData* data, meas_index_struc* measurement, bool* changed) override;
    RepItem* addToReportSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                               const QString& sortAttr, const QStringList& order) override;
    RepItem* findOrAddReportItem(RepItem* parent, const QString& tag, const QString& attr,
                                 const QString& value) override;
    RepItem* findReportItem(RepItemData* data) override;
    RepItem* reportItemParent(RepItem* item) override;
    void removeResultsFromReport(RepItem* item, const QList<meas_index_struc*>& measurements,
                                 QList<meas_index_struc*>* removed) override;
    void removeMeasurementFromReport(RepItem* item, meas_index_struc* measurement) override;
    void addSharelistSnapshot(RepItem* item) override;
    // Can throw when the host fails to give the user name.
    void userNameAndDate(QString& user, QString& date) override;

    RepItem* findCannedMessageNode(RepItemData* data) override;
    // This one, addCannedMessageItem and updateCannedMessageItem need the window's canned messages
    // to exist; the other operations on nodes and messages tolerate their absence.
    RepItem* addCannedMessageNode(RepItem* parent, RepItemData* data) override;
    RepItem* addCannedMessageItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                  const QString& keyAttr) override;
    void updateCannedMessageItem(RepItem* item, const QString& tag, const QString& attr, const QString& oldValue,
                                 const QString& newValue, const QString& keyAttr) override;
    void removeCannedMessage(RepItem* item, const QString& tag, const QString& keyAttr, const QString& value) override;
    // Results come through out, which may hold earlier entries if the caller did not empty it.
    void cannedMessageAttributes(RepItemData* node, const QString& tag, const QString& attr, QStringList& out) override;
    bool lockCannedMessages() override;
    void unlockCannedMessages() override;

    void getOneMeasInfo(meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& x,
                        QString& y) override;
    void getModelName(meas_index_struc* index, QString& out) override;
    void getCategoryRange(meas_index_struc* index, QString& out) override;
    // False covers both a refusal and a failed query; the two cannot be told apart here.
    bool rangePermitted(int chkid) override;
    void netNames(QStringList& out) override;
    QString netlistDetailsText() override;

    void checkKexAvailability(int chkid, bool* usable, bool* permitted) override;
    bool measurementConnectsToKex(meas_index_struc* measIndex) override;
    bool isSupplierChecklist(int chkid, QString& supplierName) override;
    void openKexWindow(bool* opened, int* windowId) override;
    int getLayerId(const QString& layerName) override;
    int showConstraint(int windowId, int chkid, int actionInd, int layerId, const QByteArray& constraint) override;
    void setGotoKexConstraintEnabled(bool enabled) override;
    int isCompRotateSupported(meas_index_struc* measurement, bool* supported) override;
    int getCompInfo(meas_index_struc* measurement, int* side, int* index1, int* index2) override;
    void rotateComponentForMeasurement(meas_index_struc* measurement) override;
    void openSharelistItem(meas_index_struc* measurement) override;

private:
    // Not owned: the window must outlive this object. Being a reference, it cannot be null or
    // rebound, which also rules out copy assignment.
    Resview& mWindow;
};
