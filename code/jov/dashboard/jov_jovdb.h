// The result window's dashboard: the Summary and one result page per assessment area on a tab
// widget, or the single page of the reduced mode; it locates and loads the assessment-area file
// and loads the step's checklist results into the pages.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "meas_index.h"
#include "model/jov_aaman.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include "ui_jov_jovdb.h"

class AAResultViewer;
class AASelection;
class AssessmentAreaStore;
class DiMan;
class JovDataManager;
class LayerStackup;
class QAction;
class ResultViewer;
class Resview;
struct ActionInfo;
struct ChecklistInfo;

class IPageServices;

class JovDashboard : public QFrame {
    Q_OBJECT

public:
    // How a load ended. Only a completed load covers every result that its reported count
    // counts, so only then may the caller compare that count with the step's report.
    enum LoadOutcome { LoadCompleted = 0, LoadCancelled = 1, LoadFailed = 2 };

    explicit JovDashboard(QWidget* parent = nullptr);
    ~JovDashboard() override;

    // First load of a step, or a full reload: reads the mode, the store and "aaJov.xmlz" again,
    // initialises every page and loads. Throws InternalException 828001 when the file is at no
    // level. Returns the load's outcome.
    int init(IPageServices* window, JovDataManager* dataManager, LayerStackup* layerStackup,
             const QList<ChecklistInfo*>& checklists, gen_units_enum units, int* reportedCount, bool revisionCompare,
             const QString& tabText);
    // Finds a file over the host's configuration levels 16, 8, 2 and 1: the first level that
    // holds it (path, level), and the built-in level's path in builtInPath whatever level won.
    static void locateFile(const char* fileName, char* path, bool* exists, int* location, char* builtInPath, int size);
    // Reload without re-reading the file.
    int loadResults(JovDataManager* dataManager, const QList<ChecklistInfo*>& checklists, gen_units_enum units,
                    int* reportedCount, bool revisionCompare, bool allowCancel);
    // The loader proper, over a list already in load order.
    int loadActionResults(const QList<ChecklistInfo*>& checklists, int* reportedCount, bool allowCancel);
    int loadNetlistResults(JovDataManager* dataManager, ChecklistInfo* checklist, gen_units_enum units,
                           int* reportedCount, bool revisionCompare, bool allowCancel);
    int loadAssemblyMergeResults(JovDataManager* dataManager, ChecklistInfo* checklist, gen_units_enum units,
                                 int* reportedCount, bool revisionCompare, bool allowCancel);

    void setupViewers();
    bool isDashboardMode() const { return mDashboardMode; }
    DiMan* names() const { return mNames; }
    // The page under a key (-1, 0 to 10), or null.
    AAResultViewer* page(int key) const { return mPages.value(key, nullptr); }
    QTabWidget* tabWidget() const { return mUi.tabWidget; }
    AASelection* summary() const { return mUi.selectAAWidget; }

    // --- Current page ---
    AAResultViewer* currentViewer() const;
    ResultViewer* currentResultViewer() const;

    // --- Forwarders to the current page's result tree ---
    void gotoFirstResult();
    void gotoPreviousResult();
    void gotoNextResult();
    void gotoLastResult();
    void reshowCurrentResult();
    void expandAll(bool expand);
    void showAllResults();
    meas_index_struc* currentMeasData() const;
    bool currentNodeResults(QList<meas_index_struc*>& out) const;
    void toggleFeatureClassification();
    void setCurrentResultState(int severity, int layerId, bool viewed);
    // Marks one result of the current node; false when it is not there or did not change.
    bool setResultState(const meas_index_struc* measurement, int severity, int layerId, bool viewed);
    // Makes a result of the current page current, as stepping to it would (a result picked on
    // the board); false when the current page does not show it.
    bool selectMeasurement(const meas_index_struc& measurement);
    QString currentPathText() const;
    void setResviewActions(const QList<QAction*>& actions);
    void reapplyOrder();
    // Report and canned-message actions of the current page (jov_jovdb_report.cpp).
    void addCurrentToReport();
    void removeCurrentFromReport();
    void addGroupToReport();
    void removeGroupFromReport();
    void addNodeResultsToReport();
    void removeNodeResultsFromReport();
    void gotoKexConstraint();
    void shareCurrentResult();
    void rotateCurrentComponent();
    QString currentIssueMessage() const;
    // Every page's tree forgets its reported counts (the report was reset).
    void clearReportedCounts();

    // --- Every page ---
    void setAreaFilter(int x1, int y1, int x2, int y2);
    void updateCategoryWeights();
    void setDockArea(Qt::DockWidgetArea area);
    void refresh(bool clearDetails, bool recount);

    // --- Pages and tabs ---
    void showAssemblyMergePage(bool show);
    void showNetlistTab();
    QAction* rotateComponentAction() const;
    void selectTabByText(const QString& text);
    void onCurrentTabChanged(int index);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- The detail pane of the current page (jov_jovdb_details.cpp); without a page nothing ---
    void showResult(const QString& path, meas_text_info_struc* info, bool allowYellow, bool permitted);
    void showCategory(const QString& name, const QString& note, const QString& description, const QString& imagePath,
                      const QList<meas_index_struc*>& measurements, bool fillHistogram);
    void setNetLayer(LayerViewState* states, int count);
    void clearNetHighlight();
    void clearDetails();
    void showNet(const QString& net);
    QString netlistText() const;
    void netNames(QStringList& out) const;
    // For every page: the category description's frame, the persistent histogram.
    void setBottomFrameVisible(bool visible);
    void setHistogramEnabled(bool enabled);
    void setHistogramView(bool on, bool force);
    // The window's units or tags changed: the current page's details follow.
    void detailsUnitsChanged(gen_units_enum units);
    void detailsMeasurementChanged();

public:
    // Connected to the Summary's aaSelected with a function pointer (not a slot, so that the
    // form does not connect it by name as well).
    void on_selectAAWidget_aaSelected(AssessmentArea::AssessmentAreaType aaType);

signals:
    void tabChanged(int tabPageIndex);

public slots:
    void on_tabWidget_currentChanged(int index);

private:
    void setUpPage(int key, AAResultViewer* page);
    int pageKeyOf(AAResultViewer* page) const;
    bool isAreaEmpty(int key) const;
    // The page key a category's results go to: its area in dashboard mode, Basic (or none) in
    // single mode.
    int areaOfCategory(const QString& action, const QString& category) const;
    // Shows the tab of every area that has results (Layer Compare only with revision compare) and
    // removes the others, with their Summary rows; a tab removed by an earlier load comes back.
    void removeEmptyTabs(bool revisionCompare);
    // *excluded: the checklist is one the areas exclude, so nothing was loaded.
    int loadSingleChecklist(AAResultViewer* page, JovDataManager* dataManager, ChecklistInfo* checklist,
                            gen_units_enum units, int* reportedCount, bool revisionCompare, bool netlistMode,
                            bool allowCancel, bool* excluded);
    int loadChecklists(const QList<ChecklistInfo*>& checklists, int* reportedCount, bool allowCancel,
                       class QProgressDialog* dialog);
    void loadActionMeasurements(ChecklistInfo* checklist, bool reportable, int actionIndex, const ActionInfo& action,
                                int* reportedCount, class QProgressDialog* dialog, bool* cancelled);

    // Reads the mode, the page table and the assessment-area file; the level the file was found at.
    int loadAreaFile(bool dashboardMode, bool* loaded);

    Ui::jovDashboardClass mUi;
    AssessmentAreaStore* mStore = nullptr;
    IPageServices* mWindow = nullptr;
    QHash<int, AAResultViewer*> mPages;
    DiMan* mNames = nullptr;
    bool mDashboardMode = true;
    // Every area tab of the form in its order, with what it shows, so that a removed tab can be
    // put back at its place.
    struct AreaTab {
        QWidget* page;
        QString title;
        QIcon icon;
        QString toolTip;
    };
    QList<AreaTab> mAreaTabs;
};
