// The step's report document: the host's report model of the step's report entity, with its
// Report, ReportHeader and ReportBody items. The report entity owns the model.
#pragma once

#include <QString>

class RepItem;
class RepModel;

class StepReport {
public:
    // The document's model, made on first use. Throws InternalException when it cannot be made.
    RepModel* create();
    RepModel* model() const { return mReport; }
    int entityId() const { return mReportId; }
    // Reads the stored report at path, or starts an empty document when there is none or it does
    // not read; the document then belongs to report entity jvpid.
    void read(int jvpid, const QString& path);
    bool owns(int jvpid, const RepModel* model) const { return jvpid == mReportId && model == mReport; }
    // The host freed the model: forget it without deleting it.
    void forget(const RepModel* model);
    // Empties the document down to its bare items and tells the host the entity changed.
    void reset();
    // The findings the document holds.
    int reportedCount() const;

private:
    void initItems();

    int mReportId = -1;
    RepModel* mReport = nullptr;
    RepItem* mReportHeaderItem = nullptr;
    RepItem* mReportBodyItem = nullptr;
};
