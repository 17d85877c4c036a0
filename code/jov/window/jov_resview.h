// The result window of one product-model step.
#pragma once

#include "IBoardViewUser.h"
#include "dashboard/jov_ipageservices.h"
#include "did.h"
#include "gen_units.h"
#include "hostbridge/jov_commands.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resultfilterstate.h"
#include "panes/jov_ipaneservices.h"
#include "reports/jov_stepreport.h"
#include "window/jov_resview_form.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

class AssessmentAreaStore;
class CategoryFlagsInfo;
class EBoardView;
class FlagFilterMenu;
class JovDataManager;
class QActionGroup;
class QLabel;
class QMenu;
class QShortcut;
class QTimer;
class RepItem;
class RepModel;
class VCheckBoxList;
class WindowFilterSignals;
struct ActionInfo;
struct ChecklistInfo;
struct ResultFilterState;
struct area;

namespace jov {
// A text of the result window's message catalogue (module "jov_resview").
QString resviewText(int line, const char* text);
}  // namespace jov

class Resview : public QMainWindow,
                public IBoardViewUser,
                public IResultWindow,
                public IPaneServices,
                public IPageServices {
    Q_OBJECT
public:
    using ActivateCallback = int (*)(int);
    using ChecklistList = QList<ChecklistInfo*>;

    // Takes over the records of both lists. Throws InternalException when a part of the window
    // cannot be made; whatever was made is released first.
    Resview(int step, ChecklistList* stepChecklists, ChecklistList* supplierChecklists, int viewMode,
            bool revisionCompare, bool checklistEditorMode, int units, Qt::WindowFlags flags);
    ~Resview() override;

    // Opening, showing, hiding.
    void openForStep(const QString& initialPage);
    bool setUpForStep(const QString& initialPage);
    void initViewAfterOpen();
    void showWindow();
    void hideWindow();

    // The close road.
    void closeForStep(bool editorAlive);
    bool confirmClose();
    bool closeWindow(const QString& question);
    void closeConfirmed();
    void closeJov();

    int saveJob();
    int viewLog();
    bool displayedArea(area& out) const;

    bool isFullFunctionality() const override { return mFullFunctionality; }
    bool isDfm4Pads() const override { return mDfm4Pads; }
    bool isDataManagerReady() const override { return mDataManagerReady; }
    bool suppressesProgress() const override { return mSuppressProgress; }
    int netlistZoomMode() const { return mNetlistZoomMode; }
    bool isOpen() const { return mIsOpen; }
    int viewMode() const { return mViewMode; }
    int viewerPage() const { return mViewerPage; }
    int resultsDockArea() const { return mResultsDockArea; }
    RepModel* report() const { return mStepReport.model(); }
    int stepId() const { return mStepId; }
    const ChecklistList& stepChecklists() const { return mStepChecklists; }
    const ChecklistList& supplierChecklists() const { return mSupplierChecklists; }
    void setSuppressProgress(bool suppress) { mSuppressProgress = suppress; }
    void setActivateCallback(ActivateCallback callback, int argument);

    void recalcNetlistOnce() override;
    void setUndoEnabled(bool undo, bool redo);
    void refreshResultViewers();
    void refreshLayers() override;
    // Replaces both checklist lists, taking over the new records.
    void setChecklists(ChecklistList* stepChecklists, ChecklistList* supplierChecklists);
    void reloadAllResults(const QString& names);
    void openChecklistInEditor(const QString& name);

    // ---- Result loading (jov_resview_loading.cpp) ----
    // A load ends completed, cancelled by the user or failed (an exception). The step's reported
    // count is compared with the report only after a completed load of every checklist.
    enum class LoadOutcome { Completed, Cancelled, Failed };
    LoadOutcome loadResults(const ChecklistList& checklists, const ChecklistList& supplierChecklists, bool reinit);
    LoadOutcome loadNetlistResults();
    LoadOutcome loadAssemblyMergeResults(bool* loaded);
    bool isLoadingResults() const override { return mBusy > 0; }
    // The customization source in the title and the category descriptions are not shown yet.
    void updateCustomizedTitle(int /*level*/, const QString& /*folderName*/, const QString& /*fileName*/) override {}
    void showCategoryDescription(const QString& /*nodeText*/, const QString& /*name*/,
                                 const QList<meas_index_struc*>& /*measurements*/, bool /*withinCategory*/) override {}
    void beginResultLoading() override;
    int endResultLoading() override;
    void reloadAfterOptions();
    void adjustNetlistActionTitles(int chkid);
    int getNetlistChecklistState(bool* ran, bool* hasIssues);
    void updateNetlistStatusIcon(bool ran, bool hasIssues);
    void stepLayerList(QStringList& out);
    void onResultViewerTabChanged() override;
    void applyCategoryDescriptionToggle() override;
    void applyHistogramPersistence();
    QString netlistDetailsText();
    void netNames(QStringList& out);
    void clearResultDetails() override;
    void showNetDetails(const QString& net) override;
    // Compares the loaded results flagged as reported with the step's report; a mismatch is
    // reported to the user and the report reset.
    void checkReportedCount(int reportedCount);
    // Empties the step's report, clears the reported flags of the window's checklists and redraws.
    void resetReport();
    // A close asked for while results load runs once the outermost load has ended.
    bool deferCloseWhileLoading(int jovNum, int mode, const area* zoomArea, bool fromEditor);

    // ---- Result model facts (IResultWindow) ----
    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int rangeType,
                               QString* lowText, QString* highText, int* processDirection) override;
    int getMinDisplayedSeverity(int* severity) override;
    double getMeasValue(meas_index_struc* index) override;
    IResultWindow* resultWindow() override { return this; }

    // ---- Measurement information (jov_resview_measurements.cpp) ----
    void getActions(const QString& checklistName, QList<ActionInfo*>& actions) override;
    void getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                             QList<categoryInfo*>& categories, int* numMeas) override;
    void setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** collection) override;
    // The next measurement of the collection; false when it holds no further one.
    bool getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd, int* layerId,
                     QString* layerName, int* layerInd, int* measLayerInd, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2) override;
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) override;
    void getOneMeasInfo(meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& x, QString& y);
    void getCategoryRange(meas_index_struc* index, QString& out);
    void getModelName(meas_index_struc* index, QString& out);
    void getRangeType(meas_index_struc* index, erf_range_type_enum* out);
    void getSeverityColors(meas_index_struc* index, QList<QColor>* colors);
    void getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements, QList<HistMeasValue*>& values,
                                     gen_units_enum* units, QString& text, QList<int>& counts, int* mode,
                                     QList<QColor>& colors);
    int getLayerId(const QString& layerName);
    void isValidCadNet(int a, int b, bool* valid) override;
    int isCompRotateSupported(meas_index_struc* measurement, bool* supported);
    int getCompInfo(meas_index_struc* measurement, int* side, int* index1, int* index2);
    void rotateComponentForMeasurement(meas_index_struc* measurement);
    void fillMeasurementColumnTexts(char* name, int nameMaxLength, char* chkLabel, int chkLabelMaxLength,
                                    char* mdlLabel, int mdlLabelMaxLength, bool* found);
    bool isTemporarySupplierChecklist(int chkid) override;
    // Whether the checklist filter shows the checklist; kept per id until the filter or a load changes.
    void isChecklistShown(int chkid, bool* shown) override;
    // Refills the checklist filter from both checklist lists (jov_resview_runs.cpp): the netlist
    // checklist gets no entry, the assembly-merge one stands last; unchecked entries stay unchecked.
    void rebuildChecklistFilter();
    int processDirectionFromName(const char* name);
    int processDirectionFlags() const;

    // ---- Tags, display and share list (jov_resview_services.cpp) ----
    void setViewedTag(bool on);
    void setToBeFixedTag(bool on);
    void setIgnoredTag(bool on);
    void setReportedTag(bool on);
    void updateMeasTagActions(meas_index_struc* index);
    void displayOneMeasurement(const QList<meas_index_struc*>& measurements, int zoomMode, bool flag);
    void showMeasurement(const QList<meas_index_struc*>& measurement) override;
    void showMeasurementAndMarkViewed(const QList<meas_index_struc*>& measurement) override;
    void showCurrentMeasurement();
    void showAllMeas(const QList<meas_index_struc*>& measurements) override;
    void openSharelistItem(meas_index_struc* measurement);
    void setShowSharelistSquare(bool show);
    void setViewerUpdatesEnabled(bool enabled);
    void getReportActions(QAction*& reportCurrent, QAction*& reportGroup) override;
    void setGotoKexConstraintEnabled(bool enabled);
    int currentSeverityFilter() override;
    void getFilterSettings(ResultFilterState& state) override;

    // ---- Filters of the tool bar (jov_resview_filters.cpp) ----
    WindowFilterSignals* filterSignals() override;
    FlagFilterMenu* flagFilterMenu() const { return mFlagFilterMenu; }
    // actionSeverity takes the action's look and severity; severityChanged follows.
    void applySeverityAction(QAction* action);
    // Yellow, or the host's minimum displayed severity when the environment asks for it.
    void resetSeverity();
    void onProcessDirectionAction();
    void setProcessDirection(ProcessDirections flags);
    bool isDistributionShown() override;
    int histogramResolution() const { return mHistResolution; }
    void setHistogramResolution(int resolution) { mHistResolution = resolution; }
    void updateDistributionActions(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                   const QList<meas_index_struc*>& measurements, bool distribution, bool clearShowAll,
                                   int severityFilter) override;
    void updateLayerViewedIcons(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                const QList<meas_index_struc*>& measurements, int severityFilter) override;

    // ---- Layers ----
    void getDisplayedLayerNames(QStringList& out);
    void getAffectedLayerState(int layerId, bool& affected);
    void toggleAffectedLayer(int layerId);
    void toggleLayerDisplayed(int layerId);
    void getLayers(QList<layerInfo*>& out);
    int getStepId() const;

    // The id of the step's netlist checklist, shared by every window; -1 when unknown.
    static int sNetlistChecklistId;

    // View modes and settings.
    void setViewMode(int mode);
    void restoreWindowSettings();
    void saveWindowSettings();
    void restoreDefaultView();
    QString settingsFilePath() const;

    // Report services of the step's report entity (jov_resview_report.cpp).
    RepModel* createReport();
    void readReport(int jvpid, const QString& path);
    bool ownsReport(int jvpid, RepModel* model) const;
    // The host freed the report model: forget it without deleting it.
    void forgetReport(RepModel* model);
    void generateReport(const QString& paramsIni, const QString& outputPath);

    // Board viewer and its user interface.
    EBoardView* boardViewer() const { return mBoardViewer; }
    void layersChanged(LayerViewState* lyrs_info, int num_lyrs) override;
    void netLayersChanged(LayerViewState* lyrs_info, int num_lyrs) override;
    void measurementSelected(meas_text_info_struc* info) override;
    void showStatusMessage(QString text) override;
    void getDisplayedLayers(int** lyrids_p, int* num_lyrs_p) override;
    void filterAreaSelected(int x1, int y1, int x2, int y2) override;
    void setMpnPkgToggleEnabled(bool enabled) override;
    void clearNetHighlight() override;
    QString viewerTitle() override;
    void reloadActionResults(int chkid, QString name, int count) override;

    // Services of the layer stack-up, board view and navigator.
    void setWorkLayer(int layerId) override;
    void getWorkLayer(int* workLyrid) override;
    void getSnapLayer(int* snapLyrid) override;
    void clearAffectedLayers() override;
    void setAffectedLayer(int mode) override;
    void setDistributionMode(bool distribution, bool viewerFlag, bool force) override;
    void showResultInLayerView() override;

    // Services of the board viewer's popups.
    void updateSnapModeIcon(int gridState, int snapMode);
    void showRxlPackages();

    Ui_resviewMainWindow& form() { return mUi; }

signals:
    void unitsChanged(gen_units_enum units);
    // Tags of results changed.
    void measurementChanged();
    void severityChanged(int severity);
    void processDirectionChanged(ProcessDirections directions);
    // In the order viewed, to be fixed, reported, ignored.
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void checkReportGenerationStatus();
    void on_actionQuit_triggered();
    void on_actionDown_triggered();
    void on_actionUp_triggered();
    void on_actionLeft_triggered();
    void on_actionRight_triggered();
    void on_actionNormal_view_triggered();
    void on_actionReduced_view_triggered();
    void on_actionResults_Only_view_triggered();
    void on_actionRestore_Default_View_triggered();
    // Result navigation: each reaches the dashboard's current page.
    void on_actionFirst_triggered();
    void on_actionPrev_triggered();
    void on_actionNext_triggered();
    void on_actionLast_triggered();
    void on_actionExpand_All_triggered();
    void on_actionCollapse_All_triggered();
    void on_actionShow_All_triggered(bool checked);
    void on_layerStackupWidget_layerToggled(DID lyrid);
    void on_layerStackupWidget_affectedLayerToggled(DID lyrid);
    void on_resultViewerWidget_tabChanged(int tabPageIndex);
    void onResultsDockLocationChanged(Qt::DockWidgetArea area);
    // Filters of the tool bar (jov_resview_filters.cpp).
    void on_menuSeverity_triggered(QAction* action);
    void on_actionProcess_Direction_Right2Left_triggered();
    void on_actionProcess_Direction_Left2Right_triggered();
    void on_actionProcess_Direction_Bottom2Top_triggered();
    void on_actionProcess_Direction_Top2Bottom_triggered();
    void on_actionClear_filter_triggered();
    void on_actionAreaFilter_triggered();
    void on_actionClear_area_filter_triggered();

private:
    // Construction.
    void init(int step);
    void setUpActionData();
    void releaseOwned();
    // The panes' frames for the board viewer and its overview.
    QWidget* boardFrame() const;
    QWidget* navigatorFrame() const;
    void setUpPanes(int step);
    // Fills the layer stack-up from the viewer's layers of the step; the viewer's status, nothing
    // filled when it fails. A failing fill throws.
    int fillLayerStackup(int step);
    // Set-up for a step.
    void setStepTitle();
    void applyReducedPadsMode();
    // View.
    void buildToolBars();
    void createViewerPopups();
    // True when it switched to the mode, which restores that mode's settings.
    bool selectInitialViewMode(int mode);
    void pan(int direction);
    QString questionTitle() const;
    // Loading.
    LoadOutcome finishLoad(int answer, int titleLine, int textLine);
    void showLoadCancelled(int titleLine, int textLine);
    void disableResultNavigation();
    // Hands the window's result actions to the dashboard's current page.
    void resetResultActions();
    // Removes from the board what the page that was left drew there: its current result, the
    // results shown with Show All and its distribution.
    void clearPageFromBoard();
    bool coversAllChecklists(const ChecklistList& checklists, const ChecklistList& supplierChecklists) const;
    void runPendingClose();
    void forgetFilterCaches();
    // Any change of the checklist filter's entries drops the kept shown states.
    void watchChecklistFilter();
    void releaseLoadCollections();
    // Connects the flag filter menu and sets the default severity (at construction).
    void setUpFilterActions();
    // Connected with a function pointer by setUpFilterActions (not a slot, so that the form does
    // not connect it by name as well).
    void on_FlagFilterMenu_flagsChanged(FlagFilterOptions viewed, FlagFilterOptions toBeFixed,
                                        FlagFilterOptions reported, FlagFilterOptions ignored,
                                        const QStringList& flagsText);
    // Tags.
    enum class Tag { Viewed, ToBeFixed, Ignored };
    void setTagOnNodeResults(Tag tag, bool on);

    ActivateCallback mActivateCallback = nullptr;
    int mActivateArg = -1;
    Ui_resviewMainWindow mUi;
    int mStepId = -1;
    bool mIsOpen = false;
    int mUnits = 0;
    AssessmentAreaStore* mAaManager = nullptr;
    EBoardView* mBoardViewer = nullptr;
    JovDataManager* mDataManager = nullptr;
    QAction* mCurrentMouseAction = nullptr;
    int mCurrentMouseState = 0;
    QHash<QString, QStringList> mCategoryDescriptions;
    bool mCloseConfirmed = false;
    QActionGroup* mEdaSyncModeGroup = nullptr;
    QActionGroup* mViewModeGroup = nullptr;
    FlagFilterMenu* mFlagFilterMenu = nullptr;
    int mZoomMode = 0;
    QAction* mZoomModeAction = nullptr;
    int mRunMode = 2;
    StepReport mStepReport;
    RepModel* mCannedMessages = nullptr;
    RepItem* mCannedMessagesItem = nullptr;
    ChecklistList mStepChecklists;
    ChecklistList mSupplierChecklists;
    bool mRevisionCompare = false;
    bool mChecklistEditorMode = false;
    int mViewMode = 0;
    QWidget* mReportHeaderDialogue = nullptr;
    QTimer* mReportTimer = nullptr;
    QDateTime mCannedMessagesTime;
    bool mFullFunctionality = false;
    bool mDfm4Pads = false;
    bool mDataManagerReady = false;
    int mViewerPage = -1;
    int mFeatureInfoPopup = -1;
    int mPanXYPopup = -1;
    int mComponentInfoPopup = -1;
    std::array<int, 3> mFeatureFilterPopups{{-1, -1, -1}};
    int mSnapPopup = -1;
    int mRxlMatchPopup = -1;
    int mLayerFilterPopup = -1;
    int mEditComponentsPopup = -1;
    int mElectronicNotesPopup = -1;
    QWidget* mChecklistEditor = nullptr;
    bool mSuppressProgress = false;
    int mBusy = 0;
    int mMeasureMouseState = 14;
    QAction* mMeasureAction = nullptr;
    int mNetlistZoomMode = 0;
    QAction* mNetlistZoomModeAction = nullptr;
    QMenu* mCopyAndRunMenu = nullptr;
    QMenu* mSupplierMenu = nullptr;
    QMenu* mStagesMenu = nullptr;
    int mResultsDockArea = 4;
    QLabel* mChecklistFilterLabel = nullptr;
    VCheckBoxList* mChecklistFilter = nullptr;
    QWidget* mRuleSetDock = nullptr;
    QWidget* mProductSummaryDock = nullptr;
    QWidget* mDrillToolManagerDock = nullptr;
    QWidget* mRxlPackagesPage = nullptr;
    QWidget* mAdminLogin = nullptr;
    int mHistResolution = 0;
    QString mSupplierStage;
    bool mSupplierFlag = false;
    std::array<QShortcut*, 4> mPanShortcuts{{nullptr, nullptr, nullptr, nullptr}};
    bool mAssemblyMergeReady = false;
    // The result page whose actions and board the window set up last.
    QPointer<QObject> mShownPage;
    // The window is showing a result itself: the board's notice of it is no pick.
    bool mShowingMeasurement = false;
    bool mNetlistRecalcDone = false;
    // The view was set up for the user (dock tool bars, settings, viewer page).
    bool mViewReady = false;
    QString mInstallFolder;
    // A close that waits for the running load to end.
    struct PendingClose {
        bool pending = false;
        int jovNum = -1;
        int mode = 0;
        bool fromEditor = false;
        bool hasZoomArea = false;
        area zoomArea{0, 0, 0, 0};
    };
    PendingClose mPendingClose;
    // Filter facts kept for a load and a filter pass: shown state per checklist id, process
    // direction per category name.
    QHash<int, bool> mChecklistShown;
    QHash<QByteArray, int> mProcessDirectionByName;
    // Measurement collections set up during a load; those still open when it ends are released.
    QSet<ordered_meas_collection_struc*> mLoadCollections;
    // The window's filter signals as the result pages receive them; made on first use.
    WindowFilterSignals* mFilterSignals = nullptr;
};

// Callbacks handed to the board view's popups: they reach the step's registered window.
int jov_proxy_snap_popup_cb(int stpid, int a, int b);
int jov_proxy_edit_components_popup_cb(int kos_num);
