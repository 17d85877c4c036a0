// The report of one step without a window (batch use): header, the red and yellow measurements of
// the step's temporary supplier checklists grouped by layer and category, and the host's design
// figures, saved as one report XML file with a ".sum" file of the counts beside it.
#pragma once

#include "kos_area.h"

#include <QList>
#include <QString>

#include <memory>

class RepItem;
class RepModel;
struct ChecklistInfo;
struct RuvImageRequest;

class NiReportBuilder;
using OwnSection = void (*)(NiReportBuilder& builder, int stepId, RepModel& model, RepItem* parent);
using HostSection = int (*)(int stpid, int units, int* index, const char** name, const char** value);

struct ReportSection {
    QString parentItem;
    QString sectionItem;
    QString rowElement;
    OwnSection own = nullptr;
    HostSection host = nullptr;
};

class NiReportBuilder {
public:
    NiReportBuilder(int stepId, const QString& mainItemName, int maxRowsPerCategory, int maxRowsPerLayer, int maxRows);
    ~NiReportBuilder();
    NiReportBuilder(const NiReportBuilder&) = delete;
    NiReportBuilder& operator=(const NiReportBuilder&) = delete;

    void setDesignName(const char* name);
    void setUserName(const char* name);
    // A new item under parent (null: the main item) with no attribute.
    RepItem* addItem(RepItem* parent, const QString& name);
    void setSections(const QList<ReportSection>& sections) { mSections = sections; }
    void runSections();
    // The report and its ".sum" file; false when either cannot be written.
    bool save(const QString& path) const;

    void countRed() { ++mRedCount; }
    void countYellow() { ++mYellowCount; }
    int stepId() const { return mStepId; }
    RepModel& model() { return *mModel; }
    const QString& designName() const { return mDesignName; }
    const QString& userName() const { return mUserName; }
    int maxRowsPerCategory() const { return mMaxRowsPerCategory; }
    int maxRowsPerLayer() const { return mMaxRowsPerLayer; }
    int maxRows() const { return mMaxRows; }
    int redCount() const { return mRedCount; }
    int yellowCount() const { return mYellowCount; }
    const area& boardLimits() const { return mBoardLimits; }

private:
    void addHostSection(const ReportSection& section);

    int mStepId;
    std::unique_ptr<RepModel> mModel;
    QString mMainItemName;
    QString mDesignName;
    QString mUserName;
    int mMaxRowsPerCategory;
    int mMaxRowsPerLayer;
    int mMaxRows;
    QList<ReportSection> mSections;
    int mRedCount = 0;
    int mYellowCount = 0;
    area mBoardLimits;
};

// 0, the number of an InternalException that ended the work, 824001 for an empty output path,
// 829001 when a file could not be written, 824002 for any other exception. The limits are
// compared as signed values.
int jov_nireport_generate(int stepId, const char* outPath, const char* designName, const char* userName,
                          unsigned maxRowsPerCategory, unsigned maxRowsPerLayer, unsigned maxRows);

// The own generators and what the body shares with the header.
void addReportHeader(NiReportBuilder& builder, int stepId, RepModel& model, RepItem* parent);
void addReportBody(NiReportBuilder& builder, int stepId, RepModel& model, RepItem* parent);
// A rendered picture: a child item tagged name holding it (asItem), else the attributes "image" and
// "count" on parent. The status of the failing host call, else 0.
int addRenderedImage(RepModel& model, RepItem* parent, const QString& name, RuvImageRequest& request, bool asItem);
