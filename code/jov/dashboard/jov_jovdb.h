// The result window's dashboard: the frame that holds the assessment-area pages.
#pragma once

#include "InternalException.h"
#include "gen_units.h"
#include "kos_bview_records.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class AssessmentAreaStore;
class JovDataManager;
class Resview;
struct ChecklistInfo;

class JovDashboard : public QFrame {
    Q_OBJECT
public:
    explicit JovDashboard(QWidget* parent = nullptr);
    ~JovDashboard() override;

    // First load of a step: locates "aaJov.xmlz" over the host's configuration levels (none:
    // InternalException 828001), loads the assessment-area store, counts the reported results into
    // *reportedCount and selects the page named initialPage. 0 on success.
    int init(Resview* window, JovDataManager* dataManager, QWidget* layerStackup, QList<ChecklistInfo*> checklists,
             int units, int* reportedCount, bool revisionCompare, const QString& initialPage);

    // Finds a configuration file: the first of the user, design-centre, system and built-in levels
    // that holds it; the built-in level's path in builtInPath. False when no level holds it.
    static bool locateFile(const QString& name, QString& path, int& level, QString& builtInPath);

    Resview* window() const { return mWindow; }
    AssessmentAreaStore* store() const { return mStore; }

    // ---- Stand-in block: the calls of the result window until the pages exist. Each records
    // "name(arguments)" in stubCalls; the loads answer stubAnswer (or throw stubThrow when set) and
    // count stubReportedCount reported results; currentNodeResults answers stubNodeResults. ----
    enum LoadOutcome { LoadCompleted = 0, LoadCancelled = 1, LoadFailed = 2 };
    QStringList stubCalls;
    int stubAnswer = LoadCompleted;
    int stubThrow = 0;
    int stubReportedCount = 0;
    QList<meas_index_struc*> stubNodeResults;
    int stubLoad(const QString& call, int* reportedCount) { stubCalls << call; if (stubThrow) throw InternalException(stubThrow); if (reportedCount) *reportedCount = stubReportedCount; return stubAnswer; }
    int loadResults(JovDataManager*, QList<ChecklistInfo*> checklists, gen_units_enum, int* reportedCount, bool, bool) { QStringList names; for (const ChecklistInfo* c : checklists) names << stubName(c); return stubLoad(QStringLiteral("loadResults(%1)").arg(names.join(QLatin1Char(','))), reportedCount); }
    static QString stubName(const ChecklistInfo* checklist);
    int loadNetlistResults(JovDataManager*, ChecklistInfo*, gen_units_enum, int* reportedCount, bool, bool) { return stubLoad(QStringLiteral("loadNetlistResults"), reportedCount); }
    int loadAssemblyMergeResults(JovDataManager*, ChecklistInfo*, gen_units_enum, int* reportedCount, bool, bool) { return stubLoad(QStringLiteral("loadAssemblyMergeResults"), reportedCount); }
    void showNetlistTab() { stubCalls << QStringLiteral("showNetlistTab"); }
    void refresh(bool clearDetails, bool recount) { stubCalls << QStringLiteral("refresh(%1,%2)").arg(clearDetails).arg(recount); }
    void reapplyOrder() { stubCalls << QStringLiteral("reapplyOrder"); }
    void setAreaFilter(int x1, int y1, int x2, int y2) { stubCalls << QStringLiteral("setAreaFilter(%1,%2,%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2); }
    bool currentNodeResults(QList<meas_index_struc*>& out) const { out = stubNodeResults; return !out.isEmpty(); }
    bool setResultState(const meas_index_struc* m, int severity, int layerId, bool viewed) { stubCalls << QStringLiteral("setResultState(%1,%2,%3,%4)").arg(m ? m->meas_layer_ind : -1).arg(severity).arg(layerId).arg(viewed); return true; }
    QString currentPathText() const { return QStringLiteral("Area -> Category"); }
    void reshowCurrentResult() { stubCalls << QStringLiteral("reshowCurrentResult"); }
    void addNodeResultsToReport() { stubCalls << QStringLiteral("addNodeResultsToReport"); }
    void removeNodeResultsFromReport() { stubCalls << QStringLiteral("removeNodeResultsFromReport"); }
    void showResult(const QString& path, meas_text_info_struc*, bool allowYellow, bool permitted) { stubCalls << QStringLiteral("showResult(%1,%2,%3)").arg(path).arg(allowYellow).arg(permitted); }
    void setNetLayer(LayerViewState*, int count) { stubCalls << QStringLiteral("setNetLayer(%1)").arg(count); }
    void clearNetHighlight() { stubCalls << QStringLiteral("clearNetHighlight"); }
    void clearDetails() { stubCalls << QStringLiteral("clearDetails"); }
    void showNet(const QString& net) { stubCalls << QStringLiteral("showNet(%1)").arg(net); }
    QString netlistText() const { return QString(); }
    void netNames(QStringList& out) const { out.clear(); }
    void setBottomFrameVisible(bool visible) { stubCalls << QStringLiteral("setBottomFrameVisible(%1)").arg(visible); }
    void setHistogramEnabled(bool enabled) { stubCalls << QStringLiteral("setHistogramEnabled(%1)").arg(enabled); }
    void setHistogramView(bool on, bool force) { stubCalls << QStringLiteral("setHistogramView(%1,%2)").arg(on).arg(force); }
    // ---- End of the stand-in block. ----

signals:
    void tabChanged(int tabPageIndex);

private:
    Resview* mWindow = nullptr;
    AssessmentAreaStore* mStore = nullptr;
    bool mDashboardMode = true;
};
