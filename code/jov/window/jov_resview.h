// The result window of one product-model step.
#pragma once

#include "IBoardViewUser.h"
#include "bridge/jov_commands.h"
#include "panes/jov_paneservices.h"
#include "window/jov_resview_form.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>

class AssessmentAreaStore;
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
struct ChecklistInfo;
struct area;

namespace jov {
// A text of the result window's message catalogue (module "jov_resview").
QString resviewText(int line, const char* text);
}  // namespace jov

class Resview : public QMainWindow,
                public IBoardViewUser,
                public jov::JovPopupTarget,
                public jov::ResviewPaneServices {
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

    bool isFullFunctionality() const { return mFullFunctionality; }
    bool isDfm4Pads() const { return mDfm4Pads; }
    bool isDataManagerReady() const { return mDataManagerReady; }
    bool suppressesProgress() const { return mSuppressProgress; }
    int netlistZoomMode() const { return mNetlistZoomMode; }
    bool isOpen() const { return mIsOpen; }
    int viewMode() const { return mViewMode; }
    int viewerPage() const { return mViewerPage; }
    int resultsDockArea() const { return mResultsDockArea; }
    RepModel* report() const { return mReport; }
    int stepId() const { return mStepId; }
    const ChecklistList& stepChecklists() const { return mStepChecklists; }
    const ChecklistList& supplierChecklists() const { return mSupplierChecklists; }
    void setSuppressProgress(bool suppress) { mSuppressProgress = suppress; }
    void setActivateCallback(ActivateCallback callback, int argument);

    void recalcNetlistOnce();
    void setUndoEnabled(bool undo, bool redo);
    void refreshResultViewers();
    void refreshLayers() override;
    // Replaces both checklist lists, taking over the new records.
    void setChecklists(ChecklistList* stepChecklists, ChecklistList* supplierChecklists);
    void reloadAllResults(const QString& checklists);
    void openChecklistInEditor(const QString& name);

    // View modes and settings.
    void setViewMode(int mode);
    void restoreWindowSettings();
    void saveWindowSettings();
    void restoreDefaultView();
    QString settingsFilePath() const;

    // Report services of the step's report entity.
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

    // Popup services of the board viewer's popups.
    void updateSnapModeIcon(int a, int b) override;
    void showRxlPackages() override;

    Ui_resviewMainWindow& form() { return mUi; }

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
    void onResultsDockLocationChanged(Qt::DockWidgetArea area);

private:
    // Construction.
    void init(int step);
    void setUpActionData();
    void releaseOwned();
    // The panes' frames for the board viewer and its overview.
    QWidget* boardFrame() const;
    QWidget* navigatorFrame() const;
    void setUpPanes(int step);
    // Set-up for a step.
    void setStepTitle();
    void applyReducedPadsMode();
    void initReportItems();
    // View.
    void buildToolBars();
    void createViewerPopups();
    void selectInitialViewMode(int mode);
    void pan(int direction);
    QString questionTitle() const;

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
    int mReportId = -1;
    RepModel* mReport = nullptr;
    RepItem* mReportHeaderItem = nullptr;
    RepItem* mReportBodyItem = nullptr;
    RepItem* mReportExtensionItem = nullptr;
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
    bool mNetlistRecalcDone = false;
    // The view was set up for the user (dock tool bars, settings, viewer page).
    bool mViewReady = false;
    QString mInstallFolder;
};
