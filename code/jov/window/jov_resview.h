// The result window of one product-model step.
#pragma once

#include "IBoardViewUser.h"
#include "dashboard/jov_ipageservices.h"
#include "did.h"
#include "gen_units.h"
#include "hostbridge/jov_commands.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resultfilterstate.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_ipaneservices.h"
#include "reports/jov_stepreport.h"
#include "setup/jov_chkedit_window.h"
#include "setup/jov_imergeservices.h"
#include "setup/jov_optionsservices.h"
#include "window/jov_catdesc.h"
#include "window/jov_resview_form.h"
#include "window/jov_runmenu.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class AdminLoginDialog;
class AssessmentAreaStore;
class CannedMessages;
class IReportServices;
class RepItemData;
class ResviewReportServices;
class CategoryFlagsInfo;
class EBoardView;
class FlagFilterMenu;
class JovDataManager;
class QActionGroup;
class QDockWidget;
class QLabel;
class QFile;
class QSettings;
class ReportHeaderDialogue;
class QMenu;
class QShortcut;
class QProgressDialog;
class QTimer;
class QTreeWidgetItem;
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
                public IPageServices,
                public IMergeServices,
                public IOptionsServices {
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
    QTimer* reportTimer() const { return mReportTimer; }
    int reportEntityId() const { return mStepReport.entityId(); }
    int stepId() const { return mStepId; }
    const ChecklistList& stepChecklists() const { return mStepChecklists; }
    const ChecklistList& supplierChecklists() const { return mSupplierChecklists; }
    void setSuppressProgress(bool suppress) { mSuppressProgress = suppress; }
    void setActivateCallback(ActivateCallback callback, int argument);

    void recalcNetlistOnce() override;
    void setUndoEnabled(bool undo, bool redo);
    void refreshResultViewers() override;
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
    // Shows which copy of the customization file is in force after the title's "]" (jov_resview_title.cpp).
    void updateCustomizedTitle(int level, const QString& folderName, const QString& fileName) override;
    // The current page's detail pane shows the category (jov_resview_details.cpp).
    void showCategoryDescription(const QString& nodeText, const QString& name,
                                 const QList<meas_index_struc*>& measurements, bool withinCategory) override;
    IDetailServices* detailServices() override;
    void beginResultLoading() override;
    int endResultLoading() override;
    void reloadAfterOptions();
    void adjustNetlistActionTitles(int chkid);
    int getNetlistChecklistState(bool* ran, bool* hasIssues);
    void updateNetlistStatusIcon(bool ran, bool hasIssues);
    void stepLayerList(QStringList& out) override;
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
    // Appends the window's checklists to the filter after `entries` items (but those whose texts
    // are `listed` already), each checked as `checked` says of its text.
    void appendChecklistEntries(const std::function<bool(const QString&)>& checked, int entries,
                                const QSet<QString>& listed);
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
    void clearShownResult() override;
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
    int getStepId() const override;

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
    // Opens the step's report entity when the window holds no report yet.
    void readStepReport();
    // The report's structure is broken: tells the user and resets the report.
    void reportInvalidStructure();
    // Findings and canned messages for the result pages (jov_resview_report.cpp).
    IReportServices* reportServices() override;
    RepItem* addToReport(RepItem* parent, RepItemData* repData, meas_index_struc* measurement, bool* changed);
    RepItem* addToReportWithKey(RepItem* parent, RepItemData* repData, meas_index_struc* measurement, bool* changed,
                                const QString& keyAttr);
    RepItem* addToReportSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                               const QString& sortAttr, const QStringList& order);
    RepItem* findOrAddReportItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value);
    RepItem* findReportItem(RepItemData* repData);
    RepItem* reportItemParent(RepItem* item);
    void removeResultsFromReport(RepItem* item, const QList<meas_index_struc*>& measurements,
                                 QList<meas_index_struc*>* removed);
    void removeMeasurementFromReport(RepItem* item, meas_index_struc* measurement);
    void addSharelistSnapshot(RepItem* item);
    // Reads the shared canned messages once; a failure is shown, and the window goes on without them.
    void loadCannedMessages();
    CannedMessages* cannedMessages() const { return mCannedMessages.get(); }
    bool lockCannedMessages();
    void unlockCannedMessages();
    // Constraint screen (jov_resview_kex.cpp).
    int showConstraint(int windowId, int chkid, int actionInd, int layerId, const QByteArray& constraint);
    ReportHeaderDialogue* reportHeaderDialogue() const { return mReportHeaderDialogue; }

    // ---- Report generation (jov_resview_reportgen.cpp, jov_resview_reporthtml.cpp) ----
    // Each write returns false after telling the user why; generateReport then throws.
    void setUpReportHeaderDialogue();
    void initReportColumns();
    void restoreReportHeaderSettings();
    void saveReportHeaderSettings();
    // False when the file holds what no report may be written from (the user was told).
    bool restoreReportParameters(const QString& paramsIni);
    // An existing INI file opened for reading and writing (the caller owns it), else null; the
    // reasons go to the log only.
    QSettings* openIniSettings(const QString& path, const QString& label);
    // The per-user settings file, null when it cannot be used (the reason is logged).
    std::unique_ptr<QSettings> openSettingsForRead();
    std::unique_ptr<QSettings> openSettingsForWrite();
    void fillReportHeader();
    void addBoardImagesToReport();
    void fillReportSharelist();
    void fillReportExtension();
    void addBareBoardSection(int stepId);
    void addComponentSection(int stepId);
    void addBomPartsSection(int stepId);
    void addDrillsSection(int stepId);
    void addNetsSection(int stepId);
    void excelTemplatePath(QString& out);
    void reportTemplatesFolder(QString& out);
    bool writeReportFile();
    bool writeXmlReport(const QString& path);
    static void fileErrorText(int error, const QString& name, QString& out);
    bool writeExcelReport();
    void excelReportToolPath(QString& out);
    void showReportError(const QString& text);
    bool checkFileFound(const QString& path);
    bool removeFileIfExists(const QString& path);
    bool ensureReportFolder(const QString& path);
    bool writeHtmlReport();
    bool openHtmlIntermediateFile(QFile& file, QString& folder);
    bool setHtmlReportHeadings(QFile& file);
    bool writeHtmlTitle(QFile& file);
    bool writeHtmlText(QFile& file, const QString& folder);
    void appendHtmlBoardImages(QFile& file, const QString& folder, QString& text);
    bool writeHtmlTableTitles(QFile& file);
    bool writeHtmlTableRows(const QString& folder, QFile& file);
    bool createHtmlReport(const QString& folder, QFile& file);
    bool checkReportWrite(const QString& fileName, qint64 written);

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

    // ---- Modes and units (jov_resview_modes.cpp) ----
    void toggleUnits();

    // ---- Process directions and severity (jov_resview_setupdocks.cpp) ----
    void onProcessDirectionAction();
    void setProcessDirection(ProcessDirections flags);
    void updateProcessDirectionActions();
    void applySeverityAction(QAction* action);
    void resetSeverity();
    void localBoardMerge();
    void showDesignPreparationRuleSet();
    void showProductSummarySetup();
    void showDrillToolManagerSetup();
    QWidget* openRuleSetEditor();
    QWidget* openProductSummarySetup();
    QWidget* openDrillToolManager();
    void closeRuleSetEditor(bool* canClose);
    void closeProductSummarySetup(bool* canClose);
    void closeDrillToolManager(bool* canClose);
    // Asks the three set-up tools in turn; false when one refuses to close.
    bool setupDocksCanClose();
    void tabifyAndShowDock(QDockWidget* dock);
    QDockWidget* createScrollDockWidget(QWidget* widget, const QString& title);

    // ---- Category descriptions and icons (jov_resview_descriptions.cpp) ----
    void loadCategoryDescriptions();
    QString categoryIcon(const QString& group, const QString& key, QString& description, bool reducedMode);
    // What the detail pane shows of a category: its description (the host's, the file's, else the
    // category text's key part), its picture and the note of its key text.
    struct CategoryDescription {
        QString description;
        QString icon;
        QString note;
    };
    CategoryDescription describeCategory(const QString& key, const QString& category,
                                         const QList<meas_index_struc*>& measurements);
    // One tick of the report-generation poll (jov_resview_reportpoll.cpp); host failures throw.
    void pollReportGeneration();
    // ---- Checklist runs, run menus and the checklist filter (jov_resview_runs.cpp) ----
    // Data of the run menus' actions, read by the Run menu's dispatcher.
    enum RunMenuTag {
        CloudSupplierTag = -555,
        SupplierTag = -666,
        RunChecklistTag = -777,
        CopyDcTag = -888,
        CopyLibraryTag = -999
    };
    // Runs a checklist in the step's editor (the netlist checklist through the netlist analyzer) and
    // reloads the results of `reload` and of the supplier checklists. Throws on a host failure.
    void runChecklist(const QString& name, const ChecklistList& reload, int area, const char* nact, bool useKex);
    // As runChecklist; then the filter holds exactly the given checklists, all checked.
    void runChecklistFromEditor(const QString& name, const ChecklistList& checklists, int area, const char* nact,
                                bool useKex);
    // Titles and run statuses of a checklist's actions; `out` is cleared (its records belong to the caller).
    void getActionTitles(int chkid, QList<ActionTitle*>& out, bool flag);
    void runSupplierChecklist(const QString& name, const QString& title, int chkid, int count, bool exclusive);
    void runSupplier(const QString& supplier, QString& checklistName);
    void readDataManagerFlags();
    void runNetlistAnalyzer();
    void netlistChecklistId(int* out) const;
    void updateEdaSyncModeMenu(int mode);
    void setRunMode(QAction* action);
    int runMode() const { return mRunMode; }
    void fillRunChecklistMenu();
    void fillCopyAndRunChecklistMenu();
    void refreshRunMenus();
    void addCopyAndRunChecklistAction(const QString& name, QMenu* menu, int tag);
    bool isChecklistListed(const QString& name) const;
    void selectChecklistInFilter(const QString& text, int chkid, bool exclusive, bool checked);
    void showAssemblyMergeInFilter(const QString& page);
    void applyChecklistFilter();
    VCheckBoxList* checklistFilter() const { return mChecklistFilter; }
    // One Run menu entry: a supplier run, or a step checklist run (copied into the step first for the
    // design-centre and library entries). Throws on a host failure.
    void runMenuEntry(jov::RunMenuCode code, const QString& name);
    // Whether a checklist runs through the constraint manager: a temporary supplier checklist does,
    // unless the host marked it as made temporary.
    bool keepsConstraintRun(int chkid) const;

    // ---- Run status panel (jov_resview_runstatus.cpp) ----
    void updateRunStatus(int chkid, const QString& name, const QString& label, bool flag);
    void checkChecklistActionStates(const QString& name, QList<ActionTitle*>& titles, bool* allCompleted, bool flag);
    void fillRunStatusTree(int chkid, const QString& label, QList<ActionTitle*>* titles);
    void addDesignFlagItems(QTreeWidgetItem* row, bool supplier);
    void filterRunStatusTree();
    void showRunStatusRows(bool failedOnly);

    // ---- Suppliers and the constraint screen (jov_resview_supplier.cpp) ----
    void createDfm2SupplierMenu();
    void fillDfm2SupplierActions();
    void addCloudSupplierActions();
    void createDfm2StagesMenu();
    void fillDfm2StagesMenu();
    void checkForUpdate(const QString& supplier, bool* proceed);
    void runDfmAnalysis(const QString& supplier);
    static void updateProgress(QProgressDialog* dialog, const QString& label, int* step);
    void runCloudSupplier(const QString& supplier);
    void openKexWindow(bool* success, int* kosNum);
    void checkKexAvailability(int chkid, bool* usable, bool* permitted);
    bool measurementConnectsToKex(meas_index_struc* measIndex, bool* measConnectsToKEX);
    bool isSupplierChecklist(int chkid, QString& supplierName);
    void openConstraintScreenForRunStatus(QTreeWidgetItem* item);
    bool isKexRunStatusItem(QTreeWidgetItem* item, int* chkid);
    const QString& supplierStage() const { return mSupplierStage; }
    // Asks the host to close its component package page when the packages dock was made.
    void closeRxlPackagesPage();

    // ---- Administrator login (jov_resview_admin.cpp) ----
    void administratorLogin();
    void changeAdministratorPassword();
    void administratorLogout();
    // Shows the administrator-only actions exactly while the host reports a logged-in administrator.
    void updateAdministratorActions();
    void hideReportActions();
    bool isAdministratorLoggedIn();
    // For administrator-only operations: asks the host again; when nobody is logged in, the actions
    // are hidden, the user is told and the answer is false.
    bool requireAdministrator();

signals:
    // Tags of results changed.
    void measurementChanged();
    void unitsChanged(gen_units_enum units);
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
    // The Run menu's entries (and its submenus'), told apart by their data (RunMenuTag).
    void on_menuRun_triggered(QAction* action);
    void onChecklistEditor_LibraryOrDcChanged();
    void on_actionGenerate_Report_triggered();
    void on_actionReset_Report_triggered();
    void on_actionQuit_triggered();
    void on_actionDown_triggered();
    void on_actionUp_triggered();
    void on_actionLeft_triggered();
    void on_actionRight_triggered();
    void on_actionRestore_Default_View_triggered();
    // Report actions: each reaches the dashboard's current page.
    void on_actionAdd_Measurement_to_Report_triggered();
    void on_actionRemove_Measurement_from_Report_triggered();
    void on_actionAdd_to_Report_triggered();
    void on_actionRemove_from_Report_triggered();
    void on_actionGoto_KEX_Constraint_triggered();
    void on_actionShareList_triggered();
    void on_actionToggle_feature_classification_triggered();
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
    void onAssemblyMergeDockwidget_visibilityChanged(bool visible);
    // The customization dialog (jov_resview_options.cpp).
    void on_actionOptions_triggered();
    // Modes, tags, view and the road back to the editor (jov_resview_modes.cpp).
    void on_menuZoom_mode_triggered(QAction* action);
    void on_menuNetlist_Zoom_Mode_triggered(QAction* action);
    void on_menuMeasure_Mode_triggered(QAction* action);
    void actionMeasure_triggered(bool checked);
    void on_actionZoom_by_Area_triggered();
    void on_actionSelect_triggered();
    void on_actionSelectByRectangle_triggered();
    void on_actionSelect_connected_features_triggered();
    void on_actionSelect_CAD_Net_triggered();
    void on_actionMove_triggered();
    void on_actionRotate_triggered();
    void on_actionAreaFilter_triggered();
    void on_actionClear_area_filter_triggered();
    void on_actionIgnore_Result_triggered();
    void on_actionSetViewed_triggered();
    void on_actionTo_be_Fixed_triggered();
    void on_viewModeActionGroup_triggered(QAction* action);
    void on_actionSync_triggered();
    void onDFM2StagesMenu_triggered(QAction* action);
    void onVOSKViewer_dataChanged(bool dataChanged);
    void on_actionSnapshot_triggered();
    void on_actionToggle_Units_triggered();
    void kex_unitsChanged(gen_units_enum units);
    // The board viewer's actions, layer switches, matrix, configuration and help
    // (jov_resview_viewer.cpp).
    void on_actionZoom_In_triggered();
    void on_actionZoom_Out_triggered();
    void on_actionHome_triggered();
    void on_actionPan_XY_triggered();
    void on_actionSnap_triggered();
    void on_actionFeature_Info_triggered();
    void on_actionFeature_Find_triggered();
    void on_actionDTM_triggered();
    void on_actionOpen_BOM_Manager_triggered();
    void on_actionComponent_Options_triggered();
    void on_actionNotes_triggered();
    void on_actionColors_triggered();
    void on_actionGraphic_Control_triggered();
    void on_actionEdit_Components_triggered();
    void on_actionDelete_triggered();
    void on_actionLocal_RXL_Merge_triggered();
    void on_actionReset_RXL_Package_triggered();
    void on_actionUndo_triggered();
    void on_actionToggleMPNPkg_triggered();
    void on_actionEDA_Synchronize_Now_triggered();
    void on_EDASyncModeActionGroup_triggered(QAction* action);
    void on_actionUnlock_all_layers_triggered();
    void on_actionFilterOutAllLayers_triggered();
    void on_actionFilterIncludeAllLayers_triggered();
    void on_actionComponent_filter_triggered(bool checked);
    void on_actionMatrix_triggered();
    void on_actionConfiguration_triggered();
    void on_actionConvert_Zones_to_Map_Areas_triggered();
    void on_actionShow_Netlist_Compare_Report_triggered();
    void on_actionHelp_triggered();
    void on_actionAbout_triggered();
    void on_actionView_Log_triggered();
    void on_actionToggleCategoryDescription_triggered();
    void on_actionShow_Histogram_Persistently_triggered();
    void on_layerStackupWidget_showFeatureHistogram(DID lyrid, bool isCompLayer);
    void on_actionSave_Report_triggered();
    void on_actionPrint_triggered();
    void on_actionCreate_PDF_triggered();
    void on_actionMatch_RXL_triggered();
    void on_actionRun_triggered();
    void on_actionRecord_triggered();
    void on_actionHistory_triggered();
    void on_actionBinding_triggered();
    void on_actionDebug_triggered();
    void on_actionContinue_triggered();
    // Process directions and board merge (jov_resview_setupdocks.cpp).
    // Filters of the tool bar (jov_resview_filters.cpp).
    void on_menuSeverity_triggered(QAction* action);
    void on_actionProcess_Direction_Right2Left_triggered();
    void on_actionProcess_Direction_Left2Right_triggered();
    void on_actionProcess_Direction_Bottom2Top_triggered();
    void on_actionProcess_Direction_Top2Bottom_triggered();
    void on_actionLocal_Board_Merge_triggered();
    void on_actionClear_filter_triggered();
    // Runs, the run menus and the checklist filter.
    void on_actionRun_Netlist_Analyzer_triggered();
    void on_runGloballyAction_triggered();
    void on_runLocallyAction_triggered();
    void on_runOnProfileAction_triggered();
    void on_actionRefresh_All_Results_triggered();
    void onChecklistFilterCheckBoxList_allItemsSet();
    void onChecklistFilterCheckBoxList_popupHidden();
    void onChecklistFilterCheckBoxList_itemStateChanged(int index, bool selected);
    // Suppliers and the constraint screen.
    void on_actionDownload_Classification_Set_triggered();
    void on_actionQuillet_KEX_triggered();
    void on_actionView_RXL_Packages_triggered();
    void onDFM2SupplierMenu_aboutToShow();
    void onDFM2StagesMenu_aboutToShow();
    // The run status panel.
    void on_actionOpen_KEX_triggered();
    void on_checklistRunStatusTreeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_checklistRunStatusTreeWidget_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_actionExpand_All_checklist_status_triggered();
    void on_actionCollapse_All_checklist_status_triggered();
    void on_showFailedRadioButton_toggled(bool checked);
    void on_showAllRadioButton_toggled(bool checked);
    // Administrator login.
    void on_actionAdministrator_Login_triggered();
    void on_actionChange_Administrator_Password_triggered();
    void on_actionAdministrator_Logout_triggered();
    // Opens the checklist editor, made on first use (jov_resview_chkedit.cpp).
    void on_actionChecklist_Editor_triggered();
    void on_actionProduct_Summary_Setup_triggered();
    void on_actionDesign_Preparation_Rule_Set_triggered();
    void on_actionDrill_Tool_Manager_Setup_triggered();

private:
    // The result's tags on the tag actions; answers whether it is viewed. A result about to be
    // marked viewed (markingViewed) leaves a checked viewed action checked.
    bool showMeasTags(meas_index_struc* index, bool markingViewed);
    AdminLoginDialog* adminLoginDialog();
    void connectChecklistFilter();
    // The detail panes' services over this window, made on first use.
    std::unique_ptr<IDetailServices> mDetailServices;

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
    // Assembly merge (jov_resview_merge.cpp): the panel's lists, the merge results, the checklist
    // filter's effect on the dashboard.
    void setUpAssemblyMerge();
    void initAssemblyMergeWidget();
    void initAssemblyMergeResults();
    // Removes from the board what the page that was left drew there: its current result, the
    // results shown with Show All and its distribution.
    void clearPageFromBoard();
    bool coversAllChecklists(const ChecklistList& checklists, const ChecklistList& supplierChecklists) const;
    void runPendingClose();
    void forgetFilterCaches();
    // Any change of the checklist filter's entries drops the kept shown states.
    void watchChecklistFilter();
    void releaseLoadCollections();
    // Mouse modes: the checked mode is kept by hand; the area filter passes over it.
    void switchMouseMode(QAction* action, int state);
    int currentModeMouseState() const;
    // Connects the flag filter menu and sets the default severity (at construction).
    void setUpFilterActions();
    // A board-viewer call under the guard.
    void viewerAction(const std::function<int(EBoardView&)>& call);
    void sendWindowLineCommand(const char* command);
    void scriptPageAction(int (*call)());
    // Shows a set-up dock, making it with the host's widget on first use.
    void showSetupDock(QWidget*& dock, const char* objectName, const QString& title,
                       const std::function<QWidget*()>& open);
    int sendDrillToolCommand(const char* format);
    // Deletes a set-up dock after handing its host widget back to the host.
    static void releaseSetupDock(QWidget*& dock);
    // Connected with a function pointer by setUpFilterActions (not a slot, so that the form does
    // not connect it by name as well).
    void on_FlagFilterMenu_flagsChanged(FlagFilterOptions viewed, FlagFilterOptions toBeFixed,
                                        FlagFilterOptions reported, FlagFilterOptions ignored,
                                        const QStringList& flagsText);
    // Tags.
    enum class Tag { Viewed, ToBeFixed, Ignored };
    void setTagOnNodeResults(Tag tag, bool on);
    // Report generation's boxes and sections.
    QString reportBoxTitle(int line) const;
    void showReportWarning(int titleLine, const QString& text);
    bool askReplaceFile(const QString& path);
    // A section of the extension; checkName names it in the log when it cannot be made.
    RepItem* addExtensionSection(const char* tag, const char* checkName);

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
    jov::CategoryDescriptionTable mCategoryDescriptions;
    bool mCloseConfirmed = false;
    QActionGroup* mEdaSyncModeGroup = nullptr;
    QActionGroup* mViewModeGroup = nullptr;
    FlagFilterMenu* mFlagFilterMenu = nullptr;
    int mZoomMode = 0;
    QAction* mZoomModeAction = nullptr;
    int mRunMode = 2;
    StepReport mStepReport;
    std::unique_ptr<CannedMessages> mCannedMessages;
    std::unique_ptr<ResviewReportServices> mReportServices;
    // How often the report was reset: a reset while the report is read makes the load's count stale.
    int mReportResets = 0;
    ChecklistList mStepChecklists;
    ChecklistList mSupplierChecklists;
    bool mRevisionCompare = false;
    bool mChecklistEditorMode = false;
    int mViewMode = 0;
    ReportHeaderDialogue* mReportHeaderDialogue = nullptr;
    RepItem* mReportExtensionItem = nullptr;
    QTimer* mReportTimer = nullptr;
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
    // The host's product summary widget while it lives.
    QPointer<QWidget> mProductSummaryWidget;
    QWidget* mRxlPackagesPage = nullptr;
    AdminLoginDialog* mAdminLogin = nullptr;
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
    QByteArray mLastDirectionName;
    int mLastDirection = 0;
    // Measurement collections set up during a load; those still open when it ends are released.
    QSet<ordered_meas_collection_struc*> mLoadCollections;
    // The window's filter signals as the result pages receive them; made on first use.
    WindowFilterSignals* mFilterSignals = nullptr;
};

// Callbacks handed to the board view's popups: they reach the step's registered window.
int jov_proxy_snap_popup_cb(int stpid, int a, int b);
int jov_proxy_edit_components_popup_cb(int kos_num);
