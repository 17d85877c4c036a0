// The step's report document: the host's report model of the step's report entity, with its
// Report, ReportHeader and ReportBody items. The report entity owns the model.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EBoardView;
class RepItem;
class RepItemData;
class RepModel;
struct meas_index_struc;

class StepReport {
public:
    // The document's model, made on first use. Throws InternalException when it cannot be made.
    RepModel* create();
    RepModel* model() const { return mReport; }
    int entityId() const { return mReportId; }
    // Reads the stored report at path, or starts an empty document when there is none; the
    // document then belongs to report entity jvpid. False when the file does not read or lacks
    // the fixed items (the caller tells the user and resets); a file that does not read is kept
    // beside as "<path>.unreadable" before anything can be written over it.
    bool read(int jvpid, const QString& path);
    // Takes the model of an existing report entity; false when its structure is broken.
    bool adopt(int jvpid, RepModel* model);
    bool owns(int jvpid, const RepModel* model) const { return jvpid == mReportId && model == mReport; }
    // The host freed the model: forget it without deleting it.
    void forget(const RepModel* model);
    // Empties the document down to its bare items and tells the host the entity changed.
    void reset();
    // Before a reset the user did not ask for: writes the document beside the file it was read
    // from, as "<path>.before-reset" (numbered when that name is taken), and answers the copy's
    // path. Empty when the document holds no finding; error (when given) says why no copy was
    // written otherwise.
    QString keepCopy(QString* error) const;
    // The findings the document holds.
    int reportedCount() const;
    // Looks up the header and body items again; false when either is missing (the caller tells
    // the user and resets).
    bool checkStructure();

    // ---- Findings. A null parent stands for the body. A finding and its measurement's reported
    // tag never diverge: when the host refuses the tag, the finding just added is taken out again;
    // when it refuses to clear it, the finding stays. Host failures are thrown. ----

    // The finding of data, found or added; with a measurement, its reported tag is set in viewer
    // and changed (when given) tells whether the tag changed.
    RepItem* addWithKey(RepItem* parent, const RepItemData* data, const meas_index_struc* measurement,
                        EBoardView* viewer, bool* changed, const QString& keyAttr);
    RepItem* addSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                       const QString& sortAttr, const QStringList& order);
    RepItem* findOrAdd(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                       const QString& keyAttr);
    // Null without a document.
    RepItem* find(const RepItemData* data) const;
    RepItem* parentOf(RepItem* item) const;
    // Clears the reported tags of measurements (those whose tag changed go to changed, in list
    // order) and removes the finding; false when there is no document or finding.
    bool removeResults(RepItem* item, const QList<meas_index_struc*>& measurements, EBoardView* viewer,
                       QList<meas_index_struc*>* changed);
    // Removes the finding of one measurement and clears its tag; false without a document.
    bool removeMeasurement(RepItem* item, const meas_index_struc* measIndex, EBoardView* viewer);
    RepItem* headerItem() const { return mReportHeaderItem; }
    RepItem* bodyItem() const { return mReportBodyItem; }

    static QString baseName() { return QStringLiteral("jov_report"); }
    static QString fileName() { return QStringLiteral("%1.xml").arg(baseName()); }

private:
    void markChanged() const;
    void initItems();

    int mReportId = -1;
    RepModel* mReport = nullptr;
    RepItem* mReportHeaderItem = nullptr;
    RepItem* mReportBodyItem = nullptr;
};
