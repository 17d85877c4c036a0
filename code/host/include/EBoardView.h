// The editor library's board viewer: draws one step's board outline, layers and measurement
// markers, pans and zooms, highlights, and answers the measurement questions of its user.
// Calls that return an int return a host status (0 for success).
#pragma once

#include "IBoardViewUser.h"
#include "host_api.h"
#include "kos_bview_records.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef int (*kos_snap_popup_cb)(int stpid, int a, int b);
typedef int (*kos_edit_components_popup_cb)(int kos_num);

// Host statuses of the viewer.
enum kos_bview_status {
    KOS_BVIEW_BAD_ARGUMENT = 1,  // an absent or malformed argument
    KOS_BVIEW_NO_MEASUREMENT = 3,  // the index names no measurement of the step
    KOS_BVIEW_NO_CHECKLIST = 4,  // no checklist or action of that name or index
    KOS_BVIEW_NO_LAYER = 5,  // not a layer of the step
    KOS_BVIEW_NO_VIEWER = 6,  // no viewer for that editor number
    KOS_BVIEW_NO_ERF_MODEL = 7,  // the action has no ERF file or no model of that name
    KOS_BVIEW_BAD_ERF_FILE = 8,  // the action's ERF file is damaged
};

class ERFData;

namespace host {
struct Step;
struct Category;
}  // namespace host

class HOST_API EBoardView : public QWidget {
public:
    enum ZoomMode { AutoZoom = 0, PanOnly = 1, NoZoom = 3, CloseZoom = 4 };
    enum MouseState {
        ZoomByArea = 0,
        Select = 2,
        AreaFilter = 8,
        SelectByRectangle = 9,
        SelectConnected = 10,
        SelectCadNet = 11,
        Move = 12,
        Rotate = 13,
        MeasureContours = 14,
        MeasurePoints = 15,
        MeasureNets = 16,
        AnnularRing = 17,
    };
    enum EDASyncMode { EDASyncOff = -1, EDASyncManual = 0, EDASyncAutomatic = 1 };
    enum ViewMode { NormalView = 0, ReducedView = 1, ResultsOnlyView = 2 };
    enum RunChecklistMode { RunOnBoard = 0, RunInArea = 1, RunOnProfile = 2 };
    enum PanDirection { PanUp = 0, PanDown = 1, PanRight = 2, PanLeft = 3 };

    // A viewer of step `stpid` inside `parent`; `navigator` receives a small overview of the board.
    EBoardView(QWidget* parent, QWidget* navigator, int stpid, int mouseState, IBoardViewUser* user);
    ~EBoardView() override;

    // --- Identity ---
    int getStepID() const;
    int getJobID() const;
    int getKosNum() const;  // the editor number: the step id unless set
    void setKosNum(int kosNum);
    bool getDeadKos() const;
    void setDeadKos(bool dead);
    // The viewer of an editor number, or null.
    static EBoardView* forKosNum(int kosNum);

    // --- ERF rule models ---
    // Reads the model of that name of a checklist action; *out is then the caller's (delete).
    // Parameters hold the action's values in use. The model name is local 8-bit text.
    static int readErfData(int checklistId, int actionIndex, const char* modelName, ERFData** out,
                           gen_units_enum units);

    // --- Measurement information ---
    int getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                            QList<categoryInfo*>& categories, int* numMeas);
    int setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** out);
    // The next measurement of the collection; *found is 0 when there is none left.
    int getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd, int* layerId,
                    QString* layerName, int* layerInd, int* measLayerInd, int* severity, bool* viewed, bool* reported,
                    sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2, uchar* found);
    int deleteOrderedMeasCollection(ordered_meas_collection_struc* collection);
    // The texts of one measurement and its location ("%.3f" millimetres).
    int getOneMeasInfo(const meas_index_struc* index, meas_text_info_struc* info, QString& x, QString& y);
    // The measured value in internal units, as the histogram's values are; 0 for an unknown index.
    double getMeasValue(const meas_index_struc* index);
    // Location (internal units), the six tag flags (viewed, to be fixed, ignored, reported, and
    // the two revision-compare flags solved and previously found), both feature records and the
    // category name.
    int getMeasFilterInfo(const meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                          bool* reported, bool* solved, bool* previouslyFound, sres_meas_feature_info_struc* feature1,
                          sres_meas_feature_info_struc* feature2, char** name);
    int getCategoryRange(int chkid, int actionIndex, int categoryIndex, gen_units_enum units, QString& out);
    int getModelName(int chkid, int actionIndex, QString& out);
    int getRangeType(int chkid, int actionIndex, int categoryIndex, erf_range_type_enum* out);
    // The action's colours indexed by severity: red, yellow, green, blue.
    int getSeverityColors(int chkid, int actionIndex, QList<QColor>* out);
    // Values (internal units; the entries belong to the viewer), their unit system, a text, the
    // count per severity, the direction (1: smaller is worse, -1: larger is worse), the colours.
    int getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements, QList<HistMeasValue*>& values,
                                    gen_units_enum* units, QString& text, QList<int>& counts, int* direction,
                                    QList<QColor>& colors);
    int getMeasSeverityAndLayerId(const meas_index_struc* index, int* severity, int* layerId);
    // Whether a and b name a net of the step: a the net's index, b 0 or the index again.
    int isValidCADNet(int a, int b, uchar* valid);

    // --- Tags ---
    int getMeasTags(const meas_index_struc* index, uchar* viewed, uchar* toBeFixed, uchar* ignored);
    int setViewedTag(const QList<meas_index_struc*>& measurements, bool on);
    int setToBeFixedTag(const QList<meas_index_struc*>& measurements, bool on);
    int setIgnoredTag(const QList<meas_index_struc*>& measurements, bool on);
    int setViewedTag(const meas_index_struc* index, bool on);
    int setToBeFixedTag(const meas_index_struc* index, bool on);
    int setIgnoredTag(const meas_index_struc* index, bool on);
    // *changed (may be null) tells whether the tag changed.
    int setReportedTag(const meas_index_struc* index, bool on, bool* changed = nullptr);
    // Restores the tags of the last tag change and asks the user to reload that checklist.
    int undo();

    // --- Showing measurements ---
    // Shows one measurement as the current one and hands its record to the user's
    // measurementSelected, as a click on its marker does: the user's details follow every shown
    // measurement, a plain re-show included. zoomMode: AutoZoom fits it, PanOnly centres it,
    // NoZoom leaves the view, CloseZoom zooms close to it. keepShowAll keeps the markers shown
    // with showAllMeas; addToShown adds it to the shown markers. stepped (the user stepped onto
    // it rather than the caller showing it again) is the caller's own: the view treats both alike.
    int displayOneMeasurment(const meas_index_struc* index, int zoomMode, bool keepShowAll, bool addToShown,
                             bool stepped);
    // The editor command's display: the same showing, without telling the user.
    int displayMeasurementQuietly(const meas_index_struc* index, int zoomMode);
    int showAllMeas(const QList<meas_index_struc*>& measurements, bool add);
    // Removes the show-all markers; with clearCurrent also the current one.
    int clearShowAll(bool clearCurrent);
    // Removes markers: with clearShown also the show-all markers, else only the current one.
    int clearBoard(bool clearShown);
    int setDistributionInfo(const QList<meas_index_struc*>& measurements);
    int setDistributionMode(bool on, bool keepInfo);
    bool isDistributionMode() const;
    // The measurement shown as the current one: the last one shown or picked on the board (the
    // user's measurementSelected may ask for it). False when there is none.
    bool currentMeasurement(meas_index_struc* out) const;
    int openSharelistItem(const meas_index_struc* index);
    int setShowSharelistSquare(bool show);
    // The share-list square around the current measurement, in widget pixels.
    int getSharelistSquare(int* x, int* y, int* width, int* height);
    int rotateComponentForMeasurement(eda_side_enum side, int index1, int index2);
    // Pictures of the top and bottom component sides: the board alone, as large as `frame`.
    int addCompLayerImages(QWidget* frame, QImage* top, QImage* bottom);

    // --- Layers ---
    int getLayers(int stpid, QList<layerInfo*>& out);
    int getDisplayedLayerList(QList<int>& ids);
    int toggleLayerDisplayed(int lyrid);
    int setLayerDisplayed(int lyrid, bool on);
    bool isLayerDisplayed(int lyrid) const;
    int getWorkLayer(int* lyrid);
    int setWorkLayer(int lyrid);
    int getSnapLayer(int* lyrid);
    int getAffectedLayerState(int lyrid, bool& affected);
    int toggleAffectedLayer(int lyrid);
    // 1 all layers, 2 all board layers, 3 the displayed layers.
    int setAffected(int mode);
    int clearAffected();
    // The outermost silk-screen layers of both sides, -1 when absent.
    int topSideLayers(int* top, int* bottom);
    // Asks the user which layers to show (getDisplayedLayers) and shows those.
    int refreshUserLayers();
    // Net layers: the layers that carry highlighted nets.
    int setNetLayers(const QList<int>& lyrids);
    int clearAllNetLayers();

    // --- View ---
    int zoomHome();
    int zoomByProfile();
    int zoom(double factor);
    int zoomToArea(const QRectF& boardArea);  // millimetres
    int pan(int direction);  // PanDirection
    bool displayedArea(area& out) const;  // internal units
    int setMouseState(int state);
    int mouseState() const;
    // Brackets of work that changes much: painting waits for the outermost end, which also asks
    // the user for its layers and title.
    void begin();
    void end();
    int toggleUnits(gen_units_enum* units);
    gen_units_enum units() const;

    // --- Highlight and selection ---
    int highlightNet(const QString& netName);
    int highlightComponent(const QString& refdes);
    int clearHighlight();
    int clearSelection(int layer);
    int selectedComponentCount(int* count);
    QString highlightedNet() const;
    QString highlightedComponent() const;
    int setFilterArea(const area& boardArea);
    int clearFilterArea();
    int toggleMPNPkg();

    // --- Editor session (recorded; the stand-in keeps only the values) ---
    int createViewerPageNum(QWidget* owner, const char* ownerName, int* pageNum);
    int createFeatureInfoPopup(int pageNum, const char* ownerName, int* popupNum);
    int createComponentInfoPopup(int pageNum, const char* ownerName, int* popupNum);
    int createFeatureFilterPopup(int pageNum, const char* ownerName, int* popup1, int* popup2, int* popup3);
    int createComponentOptionsPopup(int pageNum, const char* ownerName);
    int createSnapPopup(int pageNum, const char* ownerName, kos_snap_popup_cb cb, int* popupNum);
    int createRXLMatchPopup(int pageNum, const char* ownerName, int* popupNum);
    int createLayerFilterPopup(int pageNum, const char* ownerName, int* popupNum);
    int createEditComponentsPopup(int pageNum, const char* ownerName, kos_edit_components_popup_cb cb, int* popupNum);
    int createElectronicNotesPopup(int pageNum, const char* ownerName, int* popupNum);
    int createPanXYPopup(int pageNum, const char* ownerName, int* popupNum);
    int restoreFeaturePopupPages(int pageNum, int featureInfo, int componentInfo, int filter1, int filter2, int filter3,
                                 int spare1, int spare2, int snap, int rxlMatch, int layerFilter, int editComponents,
                                 int electronicNotes, int panXY);
    int setFeatureEnabled(bool enabled);
    int deactivate();
    int getEDASyncMode(int* mode);
    int setEDASyncMode(int mode);
    int EDASynchronize();
    int featureInfo();
    int featureFind();
    int displaySnap();
    int openPanXYDialog(int pageNum);
    int openComponentOptionsDialog();
    int openColorsDialog(int pageNum);
    int openNotesDialog();
    int openControlDialog(int pageNum);
    int openDTM();
    int openBOMManager();
    int openEditComponentsPopup(int pageNum);
    int deleteComponent(int pageNum);
    int ResetRXLPackage(int pageNum, const char* ownerName);
    int LocalRXLMerge(int pageNum);
    int LocalBoardMerge(int pageNum);

    // --- Geometry (for tests and the demo host) ---
    QPointF boardToWidget(const QPointF& board) const;  // millimetres to widget pixels
    QPointF widgetToBoard(const QPointF& widget) const;
    QRectF visibleBoard() const;  // the part of the board in view, in millimetres
    double scale() const { return mScale; }  // pixels per millimetre
    QPointF viewCentre() const { return mCentre; }
    QList<meas_index_struc> shownMeasurements() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TagUndo {
        int chkid = -1;
        std::vector<std::pair<meas_index_struc, unsigned>> before;
    };

    int setTag(const QList<meas_index_struc*>& measurements, unsigned tag, bool on);
    QRectF boardBounds() const;
    // A picture of the board for the reports: the board's shape, its longer side the frame's
    // (within limits that keep it legible and the report small).
    static QSize boardPictureSize(const QRectF& board, const QSize& frame);
    void fit(const QRectF& boardArea);
    void notifyLayers();
    void fillLayerStates(std::vector<LayerViewState>& states, bool netLayers) const;
    const char* keepText(const QString& text);
    const char* keptCategoryName(const host::Category& category);
    void fillFeature(sres_meas_feature_info_struc* feature, const host::Step& step, bool onLayer, int n);
    void fillElements(meas_text_info_struc* info, const host::Step& step, const host::Category& category,
                      const meas_index_struc& index);
    void drawMarker(class QPainter& p, const meas_index_struc& index, int radius, bool current) const;
    // Markers by position in a grid of the board, rebuilt when their list changes, so that a
    // repaint visits only the cells in view and draws one marker per few pixels (the worst
    // severity among those that fall there).
    struct MarkerPoint {
        QPointF at;  // millimetres
        int severity;
    };
    struct MarkerIndex {
        bool valid = false;
        QRectF bounds;
        int columns = 0;
        int rows = 0;
        std::vector<MarkerPoint> points;  // ordered by cell
        std::vector<int> cellStart;  // columns * rows + 1 offsets into points
    };
    // Resolves the measurements (false when one names none) and keeps each once.
    bool collectMarkers(const QList<meas_index_struc*>& measurements, QVector<meas_index_struc>& keys,
                        std::vector<MarkerPoint>& points) const;
    void buildMarkerIndex(MarkerIndex& index, const QVector<meas_index_struc>& list) const;
    static void buildMarkerIndex(MarkerIndex& index, std::vector<MarkerPoint>&& points);
    void drawMarkers(class QPainter& p, MarkerIndex& index, const QVector<meas_index_struc>& list, int radius) const;
    void drawLayerFeatures(class QPainter& p, const host::Step& step, const QRectF& visible) const;
    // The board as the view shows it without highlights and markers: the background, the displayed
    // layers' features and the outline. paintBoard keeps it as a picture drawn again only when
    // what it shows changed, so that a paint for a new marker or highlight does not draw every
    // feature of the board again.
    struct BoardPictureKey {
        const host::Step* step = nullptr;
        const void* layers = nullptr;  // the step's layer records
        QSize size;
        QSize deviceSize;  // of the paint device
        QPoint offset;  // of the view on it
        QPointF centre;
        double scale = 0;
        std::vector<std::pair<int, QRgb>> shown;  // rows of the displayed layers, their colours
        bool operator==(const BoardPictureKey& o) const;
    };
    void drawBoard(class QPainter& p, const host::Step& step) const;
    void paintBoard(class QPainter& p, const host::Step& step);
    bool manyFeaturesInView(const host::Step& step) const;
    void drawNetHighlights(class QPainter& p, const host::Step& step) const;
    bool pickMeasurement(const QPointF& widgetPos, meas_index_struc* out) const;
    void selectMeasurement(const meas_index_struc& index);
    int showOneMeasurement(const meas_index_struc* index, int zoomMode, bool keepShowAll, bool addToShown);
    void updateNavigator();
    void repaintIfActive();

    int mStepId;
    int mKosNum;
    bool mDeadKos = false;
    IBoardViewUser* mUser;
    QWidget* mNavigator;
    QWidget* mOverview = nullptr;
    int mMouseState;
    gen_units_enum mUnits = GEN_UNITS_MICRON;
    int mBusy = 0;

    // View: the board point at the widget centre and the scale.
    QPointF mCentre;
    double mScale = 1.0;
    bool mHomed = false;
    QPoint mDragStart;
    QPoint mDragLast;
    bool mDragging = false;

    QImage mBoardPicture;
    BoardPictureKey mBoardPictureKey;

    // The value range of the category asked for last: a step asks for its category's range at
    // every result, and a category's results only grow (a merge, a bridge) or move with their list.
    struct CategoryRange {
        const host::Category* category = nullptr;
        const void* results = nullptr;
        size_t count = 0;
        double lo = 0;
        double hi = 0;
    };
    CategoryRange mCategoryRange;

    // Layers (entity ids).
    QSet<int> mDisplayed;
    QSet<int> mAffected;
    QSet<int> mNetLayers;
    int mWorkLayer = -1;
    int mSnapLayer = -1;

    // Markers.
    QVector<meas_index_struc> mShown;
    QVector<meas_index_struc> mDistribution;
    mutable MarkerIndex mShownIndex;
    mutable MarkerIndex mDistributionIndex;
    bool mDistributionMode = false;
    bool mHasCurrent = false;
    meas_index_struc mCurrent{};
    bool mShowSharelistSquare = false;
    QString mNet;
    QString mComponent;
    bool mHasFilterArea = false;
    area mFilterArea{};
    std::vector<TagUndo> mUndo;

    // Session values.
    int mEdaSyncMode = EDASyncOff;
    int mPageNum = -1;
    int mNextPopup = 1;
    bool mFeatureEnabled = true;
    bool mMpnShown = false;
    QString mTitle;

    std::set<std::string> mTexts;  // texts handed out by pointer
    // What the feature records name, per component and per net of the step: the kept texts handed
    // out by pointer, and the names copied into the records' buffers.
    struct ComponentTexts {
        std::array<const char*, 4> kept;  // refdes, package, part, type
        std::string padstack;
    };
    std::vector<ComponentTexts> mComponentTexts;
    std::vector<std::string> mNetNames;
    struct KeptName {
        QString name;  // the category's name when it was kept
        const char* text = nullptr;
    };
    std::unordered_map<const host::Category*, KeptName> mCategoryNames;  // kept names by category
    // The values handed to histograms, kept while the viewer lives (a histogram holds on to them):
    // one block per category (by checklist, action and category), one value per position in it.
    // A node of half a million results asks for all of them at once.
    struct HistValues {
        std::unique_ptr<HistMeasValue[]> values;
        size_t size = 0;
    };
    HistValues& histValuesOf(const std::array<int, 3>& category, size_t size);
    std::map<std::array<int, 3>, HistValues> mHistValues;
    std::vector<std::unique_ptr<HistMeasValue[]>> mOutgrownHistValues;  // still held by histograms
};
