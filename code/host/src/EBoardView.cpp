// The board viewer widget: view maths, markers, highlight, painting and the mouse.
#include "EBoardView.h"

#include "gen.h"
#include "host_call.h"
#include "world/BoardViewWorld.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

using host::MeasRef;
using host::world;

namespace {

// Limits for mScale. The view maths divides by it, so it has to stay above zero.
constexpr double kMinScale = 1e-3;  // pixels per millimetre
constexpr double kMaxScale = 1e5;
constexpr int kPickRadius = 8;  // pixels
// Half the side: the square is 120 by 120 pixels at any zoom, both when painted and when reported
// by getSharelistSquare.
constexpr int kSharelistHalf = 60;  // pixels

// Viewers by editor number, for forKosNum. The pointers are not owned: the constructor and
// setKosNum enter them, the destructor takes them out.
std::map<int, EBoardView*>& viewers() {
    static std::map<int, EBoardView*> v;
    return v;
}

// The small overview of the board in the navigator frame: the board with its displayed layers
// and the visible area. The board is drawn once per size and set of displayed layers; a repaint
// for a moved view only draws the picture and the area.
class BoardOverview : public QWidget {
public:
    BoardOverview(QWidget* parent, const EBoardView* view) : QWidget(parent), mView(view) { setMinimumSize(40, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        const host::Step* step = world().step(mView->getStepID());
        if (!step || step->profile.isEmpty()) return;
        const QRectF board = step->profile.boundingRect();
        if (board.width() <= 0 || board.height() <= 0) return;
        // The tighter direction decides, less a tenth for a margin: a 100 by 80 mm board in a 200
        // by 100 widget gives 0.9 * min(2, 1.25) = 1.125 pixels per millimetre.
        const double s = 0.9 * std::min(width() / board.width(), height() / board.height());
        // Board millimetres to widget pixels, y up.
        const QTransform toWidget = QTransform::fromTranslate(width() / 2.0, height() / 2.0)
                                        .scale(s, -s)
                                        .translate(-board.center().x(), -board.center().y());
        QList<int> displayed;
        for (const host::Layer& l : step->layers)
            if (mView->isLayerDisplayed(l.id)) displayed.append(l.id);
        // The ids were gathered in the step's layer order, so the same set of layers compares
        // equal whatever order they were switched on in.
        if (mPicture.size() != size() || displayed != mPictureLayers) {
            mPicture = drawBoard(*step, toWidget, displayed);
            mPictureLayers = displayed;
        }
        p.drawImage(0, 0, mPicture);
        area a{};
        if (mView->displayedArea(a)) {
            const double k = host::kUnitsPerMm;
            p.setPen(Qt::yellow);
            p.setBrush(Qt::NoBrush);
            // The area comes in internal units and is divided down to millimetres. mapRect gives
            // an upright rectangle although the transform flips y.
            p.drawRect(toWidget.mapRect(QRectF(QPointF(a.x1 / k, a.y1 / k), QPointF(a.x2 / k, a.y2 / k))));
        }
    }

private:
    QImage drawBoard(const host::Step& step, const QTransform& toWidget, const QList<int>& displayed) const {
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toWidget);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(18, 64, 38));  // the laminate
        p.drawPolygon(step.profile);
        const auto drill = [](const host::Layer& l) { return l.type == QLatin1String("drill"); };
        for (int r : host::layerPaintOrder(step)) {
            const host::Layer& l = step.layers[static_cast<size_t>(r)];
            if (!displayed.contains(l.id)) continue;
            // r is the layer's index in the step, not its place in the paint order, so a layer's
            // colour does not depend on what is painted before it. Drills are opaque black to look
            // like holes; the other layers let what lies below show through.
            QColor c = drill(l) ? QColor(Qt::black) : host::layerColor(r);
            if (!drill(l)) c.setAlpha(170);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (const QPolygonF& f : l.features) p.drawPolygon(f);
            for (const host::Pad& pad : l.pads) {
                const QRectF box(pad.centre - QPointF(pad.size.width() / 2, pad.size.height() / 2), pad.size);
                if (pad.round || drill(l))
                    p.drawEllipse(box);
                else
                    p.drawRect(box);
            }
            QPen track(c);
            track.setCapStyle(Qt::RoundCap);
            for (const host::Track& t : l.tracks) {
                // The painter works in board millimetres here, so the pen takes the track's real
                // width and scales with the picture.
                track.setWidthF(t.width);
                p.setPen(track);
                p.drawLine(t.from, t.to);
            }
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 0));  // cosmetic: one pixel at any scale
        p.drawPolygon(step.profile);
        return picture;
    }

    const EBoardView* mView;
    QImage mPicture;
    QList<int> mPictureLayers;
};

}  // namespace

EBoardView::EBoardView(QWidget* parent, QWidget* navigator, int stpid, int mouseState, IBoardViewUser* user)
    : QWidget(parent), mStepId(stpid), mKosNum(stpid), mUser(user), mNavigator(navigator), mMouseState(mouseState) {
    HOST_RECORD(parent, navigator, stpid, mouseState, user);
    // The viewer answers for its step's editor; a step without an editor page uses its own id.
    const auto& editors = world().bridge.stepEditors;
    if (auto it = editors.find(stpid); it != editors.end()) {
        mKosNum = it->second;
        // The viewer shows its editor page's lengths in that page's units.
        const auto& units = world().bridge.editorUnits;
        if (auto u = units.find(mKosNum); u != units.end())
            mUnits = u->second == GEN_UNITS_MIL ? GEN_UNITS_MIL : GEN_UNITS_MICRON;
    }

    setMouseTracking(true);
    setMinimumSize(100, 80);
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    if (navigator) {
        mOverview = new BoardOverview(navigator, this);
        if (navigator->layout()) navigator->layout()->addWidget(mOverview);
    }
    // A later viewer with the same number takes over the entry, which is why removal first checks
    // that the entry is still this viewer's.
    viewers()[mKosNum] = this;
}

EBoardView::~EBoardView() {
    auto it = viewers().find(mKosNum);
    if (it != viewers().end() && it->second == this) viewers().erase(it);
}

// --- Identity ---

int EBoardView::getStepID() const { return mStepId; }

int EBoardView::getJobID() const {
    const host::Step* step = world().step(mStepId);
    return step ? step->jobId : -1;
}

int EBoardView::getKosNum() const { return mKosNum; }

// The old entry has to go while mKosNum still holds the old number; otherwise the map would keep a
// pointer that the destructor no longer finds.
void EBoardView::setKosNum(int kosNum) {
    auto it = viewers().find(mKosNum);
    if (it != viewers().end() && it->second == this) viewers().erase(it);
    mKosNum = kosNum;
    viewers()[mKosNum] = this;
}

bool EBoardView::getDeadKos() const { return mDeadKos; }
void EBoardView::setDeadKos(bool dead) {
    HOST_RECORD(dead);
    mDeadKos = dead;
}

EBoardView* EBoardView::forKosNum(int kosNum) {
    auto it = viewers().find(kosNum);
    return it != viewers().end() ? it->second : nullptr;
}

// --- Showing measurements ---

void EBoardView::selectMeasurement(const meas_index_struc& index) {
    mCurrent = index;
    mHasCurrent = true;
    // The measurement is current by now even when nobody listens or its record cannot be read; the
    // user object is called only with a complete record.
    if (!mUser) return;
    auto record = std::make_unique<meas_text_info_struc>();
    QString x, y;
    if (getOneMeasInfo(&index, record.get(), x, y) != 0) return;
    // The record is freed on return, so a listener must copy what it wants to keep.
    mUser->measurementSelected(record.get());
}

// Differs from displayMeasurementQuietly in that the user object is told, once the view has
// already moved. The `stepped` argument has no effect on what is shown.
int EBoardView::displayOneMeasurment(const meas_index_struc* index, int zoomMode, bool keepShowAll, bool addToShown,
                                     bool stepped) {
    HOST_ENTER(index ? index->chkid : -1, zoomMode, keepShowAll, addToShown, stepped);
    if (const int status = showOneMeasurement(index, zoomMode, keepShowAll, addToShown)) return status;
    selectMeasurement(*index);
    repaintIfActive();
    return 0;
}

// Does not call the user object, so a listener can use it while handling measurementSelected
// without being called again.
int EBoardView::displayMeasurementQuietly(const meas_index_struc* index, int zoomMode) {
    HOST_ENTER(index ? index->chkid : -1, zoomMode);
    if (const int status = showOneMeasurement(index, zoomMode, false, false)) return status;
    repaintIfActive();
    return 0;
}

int EBoardView::showOneMeasurement(const meas_index_struc* index, int zoomMode, bool keepShowAll, bool addToShown) {
    MeasRef ref;
    // Resolved before anything changes: a measurement that is not found leaves the markers, the
    // current one and the view alone.
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    // Clearing comes before adding, so keepShowAll false with addToShown true leaves exactly this
    // measurement in the list.
    if (!keepShowAll) mShown.clear();
    if (addToShown && !mShown.contains(*index)) mShown.append(*index);
    // The index was built for the previous list and must not be used with the changed one.
    mShownIndex.valid = false;
    const QPointF at = ref.measurement->location;
    // In a 400 by 300 pixel view, AutoZoom fits 10 mm at 0.95 * min(40, 30) = 28.5 pixels per
    // millimetre, and CloseZoom fits 2 mm at 142.5. PanOnly keeps the scale, and other modes leave
    // the view where it is.
    switch (zoomMode) {
        case AutoZoom:
            fit(QRectF(at - QPointF(5, 5), QSizeF(10, 10)));
            break;
        case CloseZoom:
            fit(QRectF(at - QPointF(1, 1), QSizeF(2, 2)));
            break;
        case PanOnly:
            mCentre = at;
            break;
        default:
            break;
    }
    mCurrent = *index;
    mHasCurrent = true;
    return 0;
}

int EBoardView::showAllMeas(const QList<meas_index_struc*>& measurements, bool add) {
    HOST_ENTER(static_cast<int>(measurements.size()), add);
    QVector<meas_index_struc> keys;
    std::vector<MarkerPoint> points;
    // On failure the markers shown so far stay.
    if (!collectMarkers(measurements, keys, points)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    if (add && !mShown.isEmpty()) {
        // Old and new keys go through collectMarkers together so that the key list and the points
        // come from one pass and match. The pointers lead into mShown and keys, so neither may
        // change before the call returns; hence the separate merged list.
        QList<meas_index_struc*> both;
        both.reserve(mShown.size() + keys.size());
        for (meas_index_struc& k : mShown) both.append(&k);
        for (meas_index_struc& k : keys) both.append(&k);
        QVector<meas_index_struc> merged;
        // The points so far cover just the new measurements and would otherwise appear twice.
        points.clear();
        collectMarkers(both, merged, points);
        keys = merged;
    }
    mShown = keys;
    buildMarkerIndex(mShownIndex, std::move(points));
    repaintIfActive();
    return 0;
}

// Drops the marker list and keeps the current measurement unless asked; clearBoard does the
// reverse, dropping the current one and keeping the list unless asked.
int EBoardView::clearShowAll(bool clearCurrent) {
    HOST_ENTER(clearCurrent);
    mShown.clear();
    mShownIndex.valid = false;
    if (clearCurrent) mHasCurrent = false;
    repaintIfActive();
    return 0;
}

int EBoardView::clearBoard(bool clearShown) {
    HOST_ENTER(clearShown);
    mHasCurrent = false;
    if (clearShown) mShown.clear();
    mShownIndex.valid = false;
    repaintIfActive();
    return 0;
}

// Replaces the whole distribution list, or keeps the old one on failure. The markers are painted
// only while setDistributionMode has the mode on.
int EBoardView::setDistributionInfo(const QList<meas_index_struc*>& measurements) {
    HOST_ENTER(static_cast<int>(measurements.size()));
    QVector<meas_index_struc> keys;
    std::vector<MarkerPoint> points;
    if (!collectMarkers(measurements, keys, points)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    mDistribution = keys;
    buildMarkerIndex(mDistributionIndex, std::move(points));
    repaintIfActive();
    return 0;
}

// Switching off with keepInfo hides the markers but keeps them, so switching on again shows them
// without another setDistributionInfo.
int EBoardView::setDistributionMode(bool on, bool keepInfo) {
    HOST_ENTER(on, keepInfo);
    mDistributionMode = on;
    // The markers' index follows their list: a mode change keeps both unless it drops the list.
    if (!on && !keepInfo) {
        mDistribution.clear();
        mDistributionIndex.valid = false;
    }
    repaintIfActive();
    return 0;
}

bool EBoardView::isDistributionMode() const { return mDistributionMode; }

// Makes the measurement current and shows the square around it, but neither moves the view nor
// tells the user object.
int EBoardView::openSharelistItem(const meas_index_struc* index) {
    HOST_ENTER(index ? index->chkid : -1);
    MeasRef ref;
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    mCurrent = *index;
    mHasCurrent = true;
    mShowSharelistSquare = true;
    repaintIfActive();
    return 0;
}

int EBoardView::setShowSharelistSquare(bool show) {
    HOST_ENTER(show);
    mShowSharelistSquare = show;
    repaintIfActive();
    return 0;
}

int EBoardView::getSharelistSquare(int* x, int* y, int* w, int* h) {
    HOST_ENTER(x, y, w, h);
    if (!x || !y || !w || !h) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // The whole widget is the answer when there is no current measurement or it no longer
    // resolves.
    QRect square = rect();
    MeasRef ref;
    if (mHasCurrent && host::resolveMeas(mStepId, &mCurrent, &ref)) {
        // The square is cut to the widget: in a 400 by 300 view, a measurement at pixel (30, 50)
        // gives x 0, y 0, width 90, height 110. One far outside the view gives an empty square.
        const QPoint c = boardToWidget(ref.measurement->location).toPoint();
        square = QRect(c - QPoint(kSharelistHalf, kSharelistHalf), QSize(2 * kSharelistHalf, 2 * kSharelistHalf))
                     .intersected(rect());
    }
    *x = square.x();
    *y = square.y();
    *w = square.width();
    *h = square.height();
    return 0;
}

int EBoardView::rotateComponentForMeasurement(eda_side_enum side, int index1, int index2) {
    HOST_ENTER(static_cast<int>(side), index1, index2);
    host::Step* step = world().step(mStepId);
    if (!step || index1 < 0 || index1 >= static_cast<int>(step->components.size()) || index2 < 0)
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    host::Component& comp = step->components[static_cast<size_t>(index1)];
    const bool bottom = comp.side == "bottom";
    // A named side has to match the side the component is on. index2 is checked for being negative
    // but plays no part in the rotation.
    if ((side == EDA_SIDE_TOP && bottom) || (side == EDA_SIDE_BOTTOM && !bottom) || side == EDA_SIDE_NONE)
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // Adding 270 instead of taking 90 away keeps the angle from going negative: 90 becomes 0, and
    // 0 becomes 270. The component belongs to the shared step, so the turn is seen by whatever
    // else reads it.
    comp.rotation = std::fmod(comp.rotation + 270.0, 360.0);  // 90 degrees clockwise
    repaintIfActive();
    return 0;
}

// Renders the board's two sides by borrowing this widget: layers, title, size, centre and scale
// are saved, changed for the pictures and put back. It must run outside begin and end, because
// paintEvent draws nothing while mBusy is set.
int EBoardView::addCompLayerImages(QWidget* frame, QImage* top, QImage* bottom) {
    HOST_ENTER(frame, top, bottom);
    if (!top || !bottom) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    const host::Step* step = world().step(mStepId);
    if (!step) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // The board's shape, as large as the frame it is shown in: the picture holds the board, not the
    // view around it.
    const QRectF board = boardBounds();
    const QSize size = boardPictureSize(board, frame && !frame->size().isEmpty() ? frame->size() : this->size());
    const QSet<int> displayed = mDisplayed;
    const QSize ownSize = this->size();
    const QString title = mTitle;
    mTitle.clear();  // the view's caption would cover the board's corner
    resize(size);
    const QPointF centre = mCentre;
    const double scale = mScale;
    fit(board);
    // Pass 1 makes the top picture and pass 2 the bottom one, each showing just the board layers
    // of that side.
    for (int side = 1; side <= 2; ++side) {
        mDisplayed.clear();
        for (const host::Layer& l : step->layers)
            if (host::layerSide(l.side) == side && l.context == "board") mDisplayed.insert(l.id);
        QImage image(size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::black);
        // Goes through paintEvent, so markers and highlights appear in the pictures as well.
        render(&image);
        *(side == 1 ? top : bottom) = image;
    }
    mDisplayed = displayed;
    mCentre = centre;
    mScale = scale;
    mTitle = title;
    resize(ownSize);
    return 0;
}

// --- View ---

QSize EBoardView::boardPictureSize(const QRectF& board, const QSize& frame) {
    constexpr int kMinSide = 400, kMaxSide = 1200, kMinShortSide = 32;
    // The frame gives only the long side; the board's shape gives the other. A 100 by 50 mm board
    // in an 800 by 600 frame gives 800 by 400, and a 1000 by 10 mm strip gives 800 by 32, since 8
    // is below the minimum.
    const int longSide = std::clamp(std::max(frame.width(), frame.height()), kMinSide, kMaxSide);
    const double aspect = board.width() > 0 && board.height() > 0 ? board.width() / board.height() : 1;
    const auto shortSide = [&](double length) {
        return std::max(kMinShortSide, static_cast<int>(std::lround(length)));
    };
    return aspect >= 1 ? QSize(longSide, shortSide(longSide / aspect)) : QSize(shortSide(longSide * aspect), longSide);
}

QRectF EBoardView::boardBounds() const {
    const host::Step* step = world().step(mStepId);
    if (step && !step->profile.isEmpty()) return step->profile.boundingRect();
    QRectF bounds;
    if (step)
        for (const host::Layer& l : step->layers)
            for (const QPolygonF& f : l.features) bounds = bounds.united(f.boundingRect());
    // A step with nothing to measure still gets a real area, so that the view has something to
    // fit.
    return bounds.isValid() ? bounds : QRectF(0, 0, 100, 100);
}

// Centres the area and picks the largest scale that shows all of it with a 5% margin, within the
// limits: 200 by 100 mm in an 800 by 600 view gives 0.95 * min(4, 6) = 3.8. The lower bounds on
// the sizes avoid dividing by zero for a point or an unsized widget.
void EBoardView::fit(const QRectF& boardArea) {
    const QRectF r = boardArea.normalized();
    const double w = std::max(1, width()), h = std::max(1, height());
    const double rw = std::max(r.width(), 1e-6), rh = std::max(r.height(), 1e-6);
    mScale = std::clamp(0.95 * std::min(w / rw, h / rh), kMinScale, kMaxScale);
    mCentre = r.center();
    // From here on resizeEvent and end() leave the view as it is.
    mHomed = true;
    updateNavigator();
}

// Board y grows upward and widget y downward, hence the minus. With centre (10, 10), scale 4 and a
// 400 by 300 view, board point (15, 20) lands on pixel (220, 110).
QPointF EBoardView::boardToWidget(const QPointF& b) const {
    return QPointF(width() / 2.0 + (b.x() - mCentre.x()) * mScale, height() / 2.0 - (b.y() - mCentre.y()) * mScale);
}

// The exact inverse of boardToWidget; change the two together, as picking, dragging and the wheel
// depend on them agreeing.
QPointF EBoardView::widgetToBoard(const QPointF& w) const {
    return QPointF(mCentre.x() + (w.x() - width() / 2.0) / mScale, mCentre.y() - (w.y() - height() / 2.0) / mScale);
}

int EBoardView::zoomHome() {
    HOST_ENTER();
    fit(boardBounds());
    repaintIfActive();
    return 0;
}

int EBoardView::zoomByProfile() {
    HOST_ENTER();
    fit(boardBounds());
    repaintIfActive();
    return 0;
}

int EBoardView::zoom(double factor) {
    HOST_ENTER(factor);
    // NaN has to be stopped here, because std::clamp would let it through into the scale.
    if (!std::isfinite(factor) || factor <= 0) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    mScale = std::clamp(mScale * factor, kMinScale, kMaxScale);
    updateNavigator();
    repaintIfActive();
    return 0;
}

int EBoardView::zoomToArea(const QRectF& boardArea) {
    HOST_ENTER(boardArea.x(), boardArea.y(), boardArea.width(), boardArea.height());
    const QRectF r = boardArea.normalized();
    // An area without width or height is refused, so a perfectly straight drag does not zoom.
    if (!std::isfinite(r.width()) || !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0)
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    fit(r);
    repaintIfActive();
    return 0;
}

// Moves the centre, so the board itself slides the other way on screen. At scale 4 in a view 400
// pixels wide, PanRight moves it by 25 mm. An unknown direction fails before anything moves.
int EBoardView::pan(int direction) {
    HOST_ENTER(direction);
    // A quarter of the visible extent per step.
    const double dx = width() / 4.0 / mScale, dy = height() / 4.0 / mScale;
    switch (direction) {
        case PanUp:
            mCentre.ry() += dy;
            break;
        case PanDown:
            mCentre.ry() -= dy;
            break;
        case PanRight:
            mCentre.rx() += dx;
            break;
        case PanLeft:
            mCentre.rx() -= dx;
            break;
        default:
            return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    }
    updateNavigator();
    repaintIfActive();
    return 0;
}

bool EBoardView::displayedArea(area& out) const {
    if (width() <= 0 || height() <= 0) return false;
    // a is the lower left corner and b the upper right, so the result has x1 below x2 and y1 below
    // y2.
    const QPointF a = widgetToBoard(QPointF(0, height())), b = widgetToBoard(QPointF(width(), 0));
    const double k = host::kUnitsPerMm;
    // Converting a double beyond the range of int is undefined, and a view zoomed far out can
    // reach such values.
    const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9)); };
    out = {clampInt(a.x() * k), clampInt(a.y() * k), clampInt(b.x() * k), clampInt(b.y() * k)};
    return true;
}

int EBoardView::setMouseState(int state) {
    HOST_ENTER(state);
    mMouseState = state;
    // A drag begun in the old mode is dropped, so its release does nothing.
    mDragging = false;
    return 0;
}

int EBoardView::mouseState() const { return mMouseState; }

// Opens a stretch of changes without repainting. Calls may nest; the end() that brings the count
// back to 0 does the refresh.
void EBoardView::begin() {
    HOST_RECORD(mBusy);
    ++mBusy;
}

void EBoardView::end() {
    HOST_RECORD(mBusy);
    // An end() without a begin() leaves the count at 0 and still goes on to refresh the view.
    if (mBusy > 0) --mBusy;
    if (mBusy > 0) return;
    if (mUser) mTitle = mUser->viewerTitle();
    if (!mHomed) {
        fit(boardBounds());
        // A board first shown with no layer chosen shows its outer copper and its drills.
        if (mDisplayed.isEmpty())
            if (const host::Step* step = world().step(mStepId))
                for (const host::Layer& l : step->layers)
                    if ((l.type == "signal" && l.side != "inner") || l.type == "drill") mDisplayed.insert(l.id);
    }
    update();
}

// Hands back the new units, not the ones before the call.
int EBoardView::toggleUnits(gen_units_enum* units) {
    HOST_ENTER(units);
    if (!units) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    mUnits = mUnits == GEN_UNITS_MIL ? GEN_UNITS_MICRON : GEN_UNITS_MIL;
    *units = mUnits;
    // The page's units are the viewer's: what else reads them (rule models) follows the toggle.
    if (world().bridge.stepEditors.count(mStepId)) world().bridge.editorUnits[mKosNum] = mUnits;
    return 0;
}

gen_units_enum EBoardView::units() const { return mUnits; }

// --- Highlight and selection ---

int EBoardView::highlightNet(const QString& netName) {
    HOST_ENTER(netName);
    const host::Step* step = world().step(mStepId);
    if (!step ||
        std::none_of(step->nets.begin(), step->nets.end(), [&](const host::Net& n) { return n.name == netName; }))
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // A name the step does not have was refused above, leaving the earlier highlight in place.
    mNet = netName;
    repaintIfActive();
    return 0;
}

int EBoardView::highlightComponent(const QString& refdes) {
    HOST_ENTER(refdes);
    const host::Step* step = world().step(mStepId);
    if (!step || std::none_of(step->components.begin(), step->components.end(),
                              [&](const host::Component& c) { return c.refdes == refdes; }))
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    mComponent = refdes;
    if (mUser) mUser->setMpnPkgToggleEnabled(true);
    repaintIfActive();
    return 0;
}

int EBoardView::clearHighlight() {
    HOST_ENTER();
    // Noted before clearing, so the user object hears only about a highlight that was really
    // there. It is called after the names are empty and so sees the cleared state.
    const bool hadNet = !mNet.isEmpty(), hadComponent = !mComponent.isEmpty();
    mNet.clear();
    mComponent.clear();
    if (mUser && hadNet) mUser->clearNetHighlight();
    if (mUser && hadComponent) mUser->setMpnPkgToggleEnabled(false);
    repaintIfActive();
    return 0;
}

// Clears the component but keeps the net highlight. The layer does not narrow what is cleared.
int EBoardView::clearSelection(int layer) {
    HOST_ENTER(layer);
    const bool hadComponent = !mComponent.isEmpty();
    mComponent.clear();
    if (mUser && hadComponent) mUser->setMpnPkgToggleEnabled(false);
    repaintIfActive();
    return 0;
}

int EBoardView::selectedComponentCount(int* count) {
    HOST_ENTER(count);
    if (!count) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *count = mComponent.isEmpty() ? 0 : 1;
    return 0;
}

QString EBoardView::highlightedNet() const { return mNet; }
QString EBoardView::highlightedComponent() const { return mComponent; }

int EBoardView::setFilterArea(const area& a) {
    HOST_ENTER(a.x1, a.y1, a.x2, a.y2);
    // Corners may come in any order: (50, 10, 20, 40) is kept as (20, 10, 50, 40). paintEvent
    // counts on y2 being the larger.
    mFilterArea = {std::min(a.x1, a.x2), std::min(a.y1, a.y2), std::max(a.x1, a.x2), std::max(a.y1, a.y2)};
    mHasFilterArea = true;
    repaintIfActive();
    return 0;
}

int EBoardView::clearFilterArea() {
    HOST_ENTER();
    mHasFilterArea = false;
    repaintIfActive();
    return 0;
}

int EBoardView::toggleMPNPkg() {
    HOST_ENTER();
    mMpnShown = !mMpnShown;
    repaintIfActive();
    return 0;
}

// --- Painting ---

QList<meas_index_struc> EBoardView::shownMeasurements() const {
    return QList<meas_index_struc>(mShown.begin(), mShown.end());
}

bool EBoardView::currentMeasurement(meas_index_struc* out) const {
    if (!mHasCurrent || !out) return false;
    *out = mCurrent;
    return true;
}

// Between begin and end this does nothing, so setters can call it freely; the closing end()
// repaints the view.
void EBoardView::repaintIfActive() {
    if (mBusy > 0) return;
    update();
    // The overview shows the displayed layers too; its picture is redrawn only when they changed.
    if (mOverview) mOverview->update();
}

void EBoardView::updateNavigator() {
    if (mOverview && mBusy == 0) mOverview->update();
}

void EBoardView::drawMarker(QPainter& p, const meas_index_struc& index, int radius, bool current) const {
    MeasRef ref;
    if (!host::resolveMeas(mStepId, &index, &ref)) return;  // results were replaced
    const QPointF at = boardToWidget(ref.measurement->location);
    // Widened by the radius, so a marker whose centre is just outside the view still shows its
    // visible part.
    if (!rect().adjusted(-radius, -radius, radius, radius).contains(at.toPoint())) return;
    p.setPen(Qt::NoPen);
    p.setBrush(host::severityColor(ref.measurement->severity));
    p.drawEllipse(at, radius, radius);
    if (current) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(at, radius + 4, radius + 4);
    }
}

void EBoardView::paintEvent(QPaintEvent*) {
    // State may be half changed between begin and end, so nothing is drawn until the closing end()
    // asks for a repaint.
    if (mBusy > 0) return;
    QPainter p(this);
    const host::Step* step = world().step(mStepId);
    if (!step) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // What follows is painted over the board in order, later parts covering earlier ones.
    paintBoard(p, *step);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));

    drawNetHighlights(p, *step);
    if (!mComponent.isEmpty()) {
        for (const host::Component& c : step->components) {
            if (c.refdes != mComponent) continue;
            const QPointF at = boardToWidget(c.position);
            // Half the box is 1.5 mm but at least 4 pixels: at scale 2 it is 4 pixels, at scale 10
            // it is 15. It marks the position, not the component's outline.
            const double half = std::max(4.0, 1.5 * mScale);
            p.setPen(QPen(Qt::magenta, 2));
            p.drawRect(QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half)));
            p.drawText(at + QPointF(half + 2, -half), mMpnShown ? c.partNumber : c.refdes);
        }
    }
    if (mHasFilterArea) {
        const double k = host::kUnitsPerMm;
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        // y2 comes first because the larger board y is the upper edge on screen.
        p.drawRect(QRectF(boardToWidget(QPointF(mFilterArea.x1 / k, mFilterArea.y2 / k)),
                          boardToWidget(QPointF(mFilterArea.x2 / k, mFilterArea.y1 / k))));
    }

    // Drawn from the smallest radius to the largest, so a measurement in several lists ends up
    // with the current marker on top.
    if (mDistributionMode) drawMarkers(p, mDistributionIndex, mDistribution, 4);
    drawMarkers(p, mShownIndex, mShown, 5);
    if (mHasCurrent) drawMarker(p, mCurrent, 6, true);

    if (mShowSharelistSquare && mHasCurrent) {
        MeasRef ref;
        if (host::resolveMeas(mStepId, &mCurrent, &ref)) {
            const QPointF c = boardToWidget(ref.measurement->location);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(
                QRectF(c - QPointF(kSharelistHalf, kSharelistHalf), QSizeF(2 * kSharelistHalf, 2 * kSharelistHalf)));
        }
    }
    if (mDragging && (mMouseState == ZoomByArea || mMouseState == AreaFilter)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        p.drawRect(QRect(mDragStart, mDragLast).normalized());
    }
    if (!mTitle.isEmpty()) {
        p.setPen(Qt::gray);
        p.drawText(QPointF(6, 14), mTitle);
    }
}

// --- Mouse ---

bool EBoardView::pickMeasurement(const QPointF& pos, meas_index_struc* out) const {
    // Squared distances are compared with 8 * 8 + 1 = 65, so a marker exactly 8 pixels away, at
    // 64, can still be picked.
    double best = kPickRadius * kPickRadius + 1;
    bool found = false;
    auto consider = [&](const meas_index_struc& i) {
        MeasRef ref;
        if (!host::resolveMeas(mStepId, &i, &ref)) return;
        const QPointF d = boardToWidget(ref.measurement->location) - pos;
        const double dist = d.x() * d.x() + d.y() * d.y();
        if (dist < best) {
            best = dist;
            *out = i;
            found = true;
        }
    };
    // A marker has to be strictly nearer to win, so on a tie the current measurement comes before
    // the shown ones, and those before the distribution.
    if (mHasCurrent) consider(mCurrent);
    for (const meas_index_struc& i : mShown) consider(i);
    if (mDistributionMode)
        for (const meas_index_struc& i : mDistribution) consider(i);
    return found;
}

void EBoardView::mousePressEvent(QMouseEvent* e) {
    mDragStart = mDragLast = e->pos();
    mDragging = true;
}

void EBoardView::mouseMoveEvent(QMouseEvent* e) {
    if (mDragging && (e->buttons() & (Qt::LeftButton | Qt::MiddleButton | Qt::RightButton))) {
        const bool rubberBand =
            (e->buttons() & Qt::LeftButton) && (mMouseState == ZoomByArea || mMouseState == AreaFilter);
        // Outside a left-button rubber band, dragging with any of the three buttons pans.
        if (!rubberBand) {
            const QPoint d = e->pos() - mDragLast;
            // The board follows the cursor: 40 pixels to the right at scale 4 moves the centre 10
            // mm to the left. y is negated because the widget's y points down.
            mCentre -= QPointF(d.x() / mScale, -d.y() / mScale);
            updateNavigator();
        }
        mDragLast = e->pos();
        update();
        return;
    }
    if (mUser && mBusy == 0) {
        const QPointF b = widgetToBoard(e->pos());
        mUser->showStatusMessage(QStringLiteral("X: %1  Y: %2").arg(b.x(), 0, 'f', 3).arg(b.y(), 0, 'f', 3));
    }
}

void EBoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (!mDragging) return;
    mDragging = false;
    mDragLast = e->pos();
    // Small slips still count as a click: a move of (2, 1) adds up to 3, while (2, 2) reaches 4
    // and is a drag.
    const bool click = (mDragLast - mDragStart).manhattanLength() < 4;
    if (e->button() != Qt::LeftButton) return;
    if (click) {
        meas_index_struc picked{};
        if (pickMeasurement(e->pos(), &picked)) {
            selectMeasurement(picked);
            update();
        }
        return;
    }
    const QRectF board = QRectF(widgetToBoard(mDragStart), widgetToBoard(mDragLast)).normalized();
    if (mMouseState == ZoomByArea) {
        zoomToArea(board);
    } else if (mMouseState == AreaFilter) {
        const double k = host::kUnitsPerMm;
        // In board coordinates top() is the smaller y, so y1 gets the lower edge of the area.
        const area a{qRound(board.left() * k), qRound(board.top() * k), qRound(board.right() * k),
                     qRound(board.bottom() * k)};
        setFilterArea(a);
        if (mUser) mUser->filterAreaSelected(a.x1, a.y1, a.x2, a.y2);
    }
    // Also takes the rubber band off the screen when zoomToArea refused the area.
    update();
}

void EBoardView::wheelEvent(QWheelEvent* e) {
    // A usual wheel notch reports 120, so two notches scale by 1.25 * 1.25 = 1.5625.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps == 0) return;
    // The board point under the cursor stays where it is.
    const QPointF pos = e->position();
    const QPointF anchor = widgetToBoard(pos);
    mScale = std::clamp(mScale * std::pow(1.25, steps), kMinScale, kMaxScale);
    const QPointF moved = widgetToBoard(pos);
    // The old point has to be read before the scale changes and the new one after. Going from
    // scale 4 to 5 with the cursor 100 pixels right of centre, the offset shrinks from 25 to 20
    // mm, so the centre moves 5 mm right. At a scale limit the two agree and nothing drifts.
    mCentre += anchor - moved;
    updateNavigator();
    update();
    e->accept();
}

void EBoardView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The first real size outside begin and end fits the board. fit() then sets mHomed, so later
    // resizes keep the centre and scale.
    if (!mHomed && mBusy == 0 && !size().isEmpty()) fit(boardBounds());
}
