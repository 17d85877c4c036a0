// The board viewer's drawing of layer features, highlighted nets and measurement markers.
#include "EBoardView.h"

#include "world/BoardViewWorld.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <map>

using host::MeasRef;
using host::world;

namespace {

constexpr int kGridSide = 128;  // cells per side of the marker grid
constexpr int kMergeCell = 3;  // pixels: markers closer than this are drawn as one
constexpr int kDenseMarkers = 4000;  // above this many cells markers are drawn as squares
constexpr int kPictureFeatures = 500;  // features in view from which the board is kept as a picture

bool isDrill(const host::Layer& l) { return l.type == QLatin1String("drill"); }

// The colour of a layer's features: copper shows what lies under it, drills are solid.
QColor featureColour(const host::Layer& l, int row) {
    QColor c = host::layerColor(row);
    c.setAlpha(isDrill(l) ? 255 : 170);
    return c;
}

// A ringed marker drawn once: a marker's pixels depend only on its colour and on where its centre
// falls within a pixel, so every marker of a paint is a copy of this picture at a whole-pixel offset.
struct MarkerSprite {
    QImage image;
    QPoint origin;  // of the image, relative to the pixel that holds the marker's centre
};

MarkerSprite ringedMarker(const QColor& colour, double radius, const QPointF& centreInPixel) {
    const int reach = static_cast<int>(std::ceil(radius + 2));  // the ring's pen reaches beyond the radius
    MarkerSprite sprite{QImage(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied), {-reach, -reach}};
    sprite.image.fill(Qt::transparent);
    QPainter p(&sprite.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(QPointF(reach, reach) + centreInPixel, radius, radius);
    return sprite;
}

}  // namespace

void EBoardView::drawLayerFeatures(QPainter& p, const host::Step& step, const QRectF& visible) const {
    const auto mapPolygon = [&](const QPolygonF& poly) {
        QPolygonF out;
        out.reserve(poly.size());
        for (const QPointF& pt : poly) out << boardToWidget(pt);
        return out;
    };
    for (int r : host::layerPaintOrder(step)) {
        const host::Layer& l = step.layers[static_cast<size_t>(r)];
        if (!mDisplayed.contains(l.id)) continue;
        const QColor c = featureColour(l, r);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (const QPolygonF& f : l.features)
            if (f.boundingRect().intersects(visible)) p.drawPolygon(mapPolygon(f));
        for (const host::Pad& pad : l.pads) {
            const QRectF box(pad.centre - QPointF(pad.size.width() / 2, pad.size.height() / 2), pad.size);
            if (!box.intersects(visible)) continue;
            const QRectF shown(boardToWidget(box.bottomLeft()), boardToWidget(box.topRight()));
            const QRectF r2 =
                shown.normalized().width() < 1 ? QRectF(shown.center(), QSizeF(1, 1)) : shown.normalized();
            if (isDrill(l)) {
                p.setBrush(Qt::black);
                p.setPen(QPen(c, 1));
                p.drawEllipse(r2);
                p.setPen(Qt::NoPen);
                p.setBrush(c);
            } else if (pad.round) {
                p.drawEllipse(r2);
            } else {
                p.drawRect(r2);
            }
        }
        QPen trackPen(c);
        trackPen.setCapStyle(Qt::RoundCap);
        for (const host::Track& t : l.tracks) {
            const double half = t.width / 2;
            if (!QRectF(t.from, t.to).normalized().adjusted(-half, -half, half, half).intersects(visible)) continue;
            trackPen.setWidthF(std::max(1.0, t.width * mScale));
            p.setPen(trackPen);
            p.drawLine(boardToWidget(t.from), boardToWidget(t.to));
        }
        p.setPen(Qt::NoPen);
    }
}

bool EBoardView::BoardPictureKey::operator==(const BoardPictureKey& o) const {
    return step == o.step && layers == o.layers && size == o.size && deviceSize == o.deviceSize && offset == o.offset &&
           centre == o.centre && scale == o.scale && shown == o.shown;
}

QRectF EBoardView::visibleBoard() const {
    return QRectF(widgetToBoard(QPointF(0, height())), widgetToBoard(QPointF(width(), 0))).normalized();
}

void EBoardView::drawBoard(QPainter& p, const host::Step& step) const {
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF visible = visibleBoard();
    drawLayerFeatures(p, step, visible);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));
    if (!step.profile.isEmpty()) {
        QPolygonF outline;
        outline.reserve(step.profile.size());
        for (const QPointF& pt : step.profile) outline << boardToWidget(pt);
        p.drawPolygon(outline);
    }
}

// Whether more features are in view than a picture of them costs to draw and copy: a few, as a
// close view of one result shows, are drawn in place faster.
bool EBoardView::manyFeaturesInView(const host::Step& step) const {
    const QRectF visible = visibleBoard();
    int count = 0;
    const auto inView = [&](const QRectF& box) { return box.intersects(visible) && ++count >= kPictureFeatures; };
    for (const host::Layer& l : step.layers) {
        if (!mDisplayed.contains(l.id)) continue;
        for (const QPolygonF& f : l.features)
            if (inView(f.boundingRect())) return true;
        for (const host::Pad& pad : l.pads)
            if (inView(QRectF(pad.centre - QPointF(pad.size.width() / 2, pad.size.height() / 2), pad.size)))
                return true;
        for (const host::Track& t : l.tracks) {
            const double half = t.width / 2;
            if (inView(QRectF(t.from, t.to).normalized().adjusted(-half, -half, half, half))) return true;
        }
    }
    return false;
}

// The picture is the painter's device as a drawing of the board in place leaves it: as large as the
// device, the view where the painter places it (its offset in its window), clipped to the view, so
// that a copy of it has the very pixels of a drawing in place. A device that does not take pixels
// one to one (a scaled or vector painter, such as a report's) has the board drawn in place.
void EBoardView::paintBoard(QPainter& p, const host::Step& step) {
    const QTransform device = p.deviceTransform();
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const bool wholePixels = target && p.paintEngine()->type() == QPaintEngine::Raster &&
                             device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx()) &&
                             device.dy() == std::round(device.dy());
    if (!wholePixels) {
        drawBoard(p, step);
        return;
    }
    const QPoint offset(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
    const QRect view = QRect(offset, size()).intersected(QRect(0, 0, target->width(), target->height()));
    if (view.isEmpty()) return;
    BoardPictureKey key{
        &step, step.layers.data(), size(), QSize(target->width(), target->height()), offset, mCentre, mScale, {}};
    for (int r : host::layerPaintOrder(step)) {
        const host::Layer& l = step.layers[static_cast<size_t>(r)];
        if (mDisplayed.contains(l.id)) key.shown.emplace_back(r, featureColour(l, r).rgba());
    }
    if (mBoardPicture.isNull() || !(key == mBoardPictureKey)) {
        if (!manyFeaturesInView(step)) {
            drawBoard(p, step);
            return;
        }
        // Opaque, so that a paint copies it rather than blending it; its memory is reused while
        // the device keeps its size.
        if (mBoardPicture.size() != key.deviceSize) mBoardPicture = QImage(key.deviceSize, QImage::Format_RGB32);
        QPaintEngine* engine = mBoardPicture.paintEngine();
        engine->setSystemClip(QRegion(view));
        {
            QPainter picture(&mBoardPicture);
            picture.setTransform(device);
            drawBoard(picture, step);
        }
        engine->setSystemClip(QRegion());
        mBoardPictureKey = std::move(key);
    }
    p.drawImage(QPointF(view.topLeft() - offset), mBoardPicture, QRectF(view));
}

void EBoardView::drawNetHighlights(QPainter& p, const host::Step& step) const {
    const QColor highlight(Qt::white);
    const auto drawFeature = [&](const host::Layer& l, int n) {
        const int outlines = l.features.size();
        const int pads = l.pads.size();
        if (n >= outlines + pads && n < l.featureCount()) {
            const host::Track& t = l.tracks[n - outlines - pads];
            QPen pen(highlight);
            pen.setCapStyle(Qt::RoundCap);
            pen.setWidthF(std::max(2.0, t.width * mScale));
            p.setPen(pen);
            p.drawLine(boardToWidget(t.from), boardToWidget(t.to));
            return;
        }
        const QRectF box = l.featureBounds(n);
        if (box.isNull()) return;
        p.setPen(QPen(highlight, 1));
        p.setBrush(highlight);
        p.drawEllipse(
            QRectF(boardToWidget(box.bottomLeft()), boardToWidget(box.topRight())).normalized().adjusted(-1, -1, 1, 1));
    };
    const auto layerNamed = [&](const QString& name) -> const host::Layer* {
        for (const host::Layer& l : step.layers)
            if (l.name == name) return &l;
        return nullptr;
    };
    if (!mNet.isEmpty()) {
        for (const host::Net& n : step.nets) {
            if (n.name != mNet) continue;
            // The connection of its points under its features, the points on top.
            p.setPen(QPen(Qt::cyan, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            QPolygonF points;
            for (const QPointF& pt : n.points) points << boardToWidget(pt);
            p.drawPolyline(points);
            for (const host::NetFeature& f : n.features)
                if (const host::Layer* l = layerNamed(f.layer)) drawFeature(*l, f.feature);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::cyan);
            for (const QPointF& pt : points) p.drawEllipse(pt, 3, 3);
        }
    }
    // Features the editor was asked to highlight (net shapes and points of the net list).
    const auto it = world().bridge.highlights.find(mKosNum);
    if (it == world().bridge.highlights.end()) return;
    for (const TavFeature& f : it->second) {
        if (f.kind == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::cyan);
            p.drawEllipse(boardToWidget(QPointF(f.x, f.y)), 3, 3);
            continue;
        }
        for (const host::Layer& l : step.layers)
            if (l.id == f.layer_id) drawFeature(l, f.index);
    }
    p.setBrush(Qt::NoBrush);
}

bool EBoardView::collectMarkers(const QList<meas_index_struc*>& measurements, QVector<meas_index_struc>& keys,
                                std::vector<MarkerPoint>& points) const {
    keys.reserve(measurements.size());
    points.reserve(static_cast<size_t>(measurements.size()));
    // The measurements of a node come category by category: the last category is looked up once,
    // and a bit per measurement of it keeps each measurement once.
    const meas_index_struc* last = nullptr;
    const host::Category* category = nullptr;
    std::map<const host::Category*, std::vector<bool>> seen;
    std::vector<bool>* bits = nullptr;
    for (const meas_index_struc* i : measurements) {
        if (!i) return false;
        if (!last || last->chkid != i->chkid || last->action_ind != i->action_ind ||
            last->category_ind != i->category_ind) {
            MeasRef ref;
            if (!host::resolveMeas(mStepId, i, &ref)) return false;
            category = ref.category;
            bits = &seen[category];
            if (bits->empty()) bits->resize(category->measurements.size());
            last = i;
        }
        if (i->meas_layer_ind < 0 || i->meas_layer_ind >= static_cast<int>(category->measurements.size())) return false;
        if ((*bits)[static_cast<size_t>(i->meas_layer_ind)]) continue;
        (*bits)[static_cast<size_t>(i->meas_layer_ind)] = true;
        const host::Measurement& m = category->measurements[static_cast<size_t>(i->meas_layer_ind)];
        keys.append(*i);
        points.push_back({m.location, m.severity});
    }
    return true;
}

void EBoardView::buildMarkerIndex(MarkerIndex& index, const QVector<meas_index_struc>& list) const {
    std::vector<MarkerPoint> points;
    points.reserve(static_cast<size_t>(list.size()));
    for (const meas_index_struc& i : list) {
        MeasRef ref;
        if (!host::resolveMeas(mStepId, &i, &ref)) continue;  // results were replaced
        points.push_back({ref.measurement->location, ref.measurement->severity});
    }
    buildMarkerIndex(index, std::move(points));
}

void EBoardView::buildMarkerIndex(MarkerIndex& index, std::vector<MarkerPoint>&& points) {
    index = MarkerIndex();
    index.valid = true;
    QRectF bounds;
    if (points.empty()) return;
    double x1 = points[0].at.x(), x2 = x1, y1 = points[0].at.y(), y2 = y1;
    for (const MarkerPoint& m : points) {
        x1 = std::min(x1, m.at.x()), x2 = std::max(x2, m.at.x());
        y1 = std::min(y1, m.at.y()), y2 = std::max(y2, m.at.y());
    }
    bounds = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    index.bounds = bounds;
    index.columns = index.rows = kGridSide;
    const double cw = std::max(bounds.width(), 1e-9) / kGridSide, ch = std::max(bounds.height(), 1e-9) / kGridSide;
    const auto cellOf = [&](const QPointF& at) {
        const int cx = std::clamp(static_cast<int>((at.x() - x1) / cw), 0, kGridSide - 1);
        const int cy = std::clamp(static_cast<int>((at.y() - y1) / ch), 0, kGridSide - 1);
        return cy * kGridSide + cx;
    };
    std::vector<int> cells(points.size());
    index.cellStart.assign(kGridSide * kGridSide + 1, 0);
    for (size_t k = 0; k < points.size(); ++k) {
        cells[k] = cellOf(points[k].at);
        ++index.cellStart[static_cast<size_t>(cells[k]) + 1];
    }
    for (size_t c = 1; c < index.cellStart.size(); ++c) index.cellStart[c] += index.cellStart[c - 1];
    index.points.resize(points.size());
    std::vector<int> fill(index.cellStart.begin(), index.cellStart.end() - 1);
    for (size_t k = 0; k < points.size(); ++k)
        index.points[static_cast<size_t>(fill[static_cast<size_t>(cells[k])]++)] = points[k];
}

void EBoardView::drawMarkers(QPainter& p, MarkerIndex& index, const QVector<meas_index_struc>& list, int radius) const {
    if (!index.valid) buildMarkerIndex(index, list);
    if (index.points.empty()) return;
    const QRectF visible =
        QRectF(widgetToBoard(QPointF(-radius, height() + radius)), widgetToBoard(QPointF(width() + radius, -radius)))
            .normalized();
    const QRectF& b = index.bounds;
    const double cw = std::max(b.width(), 1e-9) / index.columns, ch = std::max(b.height(), 1e-9) / index.rows;
    const int cx1 = std::clamp(static_cast<int>(std::floor((visible.left() - b.left()) / cw)), 0, index.columns - 1);
    const int cx2 = std::clamp(static_cast<int>(std::floor((visible.right() - b.left()) / cw)), 0, index.columns - 1);
    const int cy1 = std::clamp(static_cast<int>(std::floor((visible.top() - b.top()) / ch)), 0, index.rows - 1);
    const int cy2 = std::clamp(static_cast<int>(std::floor((visible.bottom() - b.top()) / ch)), 0, index.rows - 1);
    if (visible.right() < b.left() || visible.left() > b.right() || visible.bottom() < b.top() ||
        visible.top() > b.bottom())
        return;

    // One slot per few pixels keeps the worst severity (the lowest) that falls into it.
    const int gw = width() / kMergeCell + 3, gh = height() / kMergeCell + 3;
    std::vector<unsigned char> cells(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
    std::vector<int> used;
    for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx) {
            const int cell = cy * index.columns + cx;
            for (int k = index.cellStart[static_cast<size_t>(cell)]; k < index.cellStart[static_cast<size_t>(cell) + 1];
                 ++k) {
                const MarkerPoint& m = index.points[static_cast<size_t>(k)];
                const QPointF at = boardToWidget(m.at);
                const int sx = static_cast<int>(std::floor(at.x() / kMergeCell)) + 1;
                const int sy = static_cast<int>(std::floor(at.y() / kMergeCell)) + 1;
                if (sx < 0 || sy < 0 || sx >= gw || sy >= gh) continue;
                unsigned char& slot =
                    cells[static_cast<size_t>(sy) * static_cast<size_t>(gw) + static_cast<size_t>(sx)];
                const unsigned char value = static_cast<unsigned char>(std::clamp(m.severity, 0, 250) + 1);
                if (slot == 0) used.push_back(sy * gw + sx);
                if (slot == 0 || value < slot) slot = value;
            }
        }
    const bool dense = static_cast<int>(used.size()) > kDenseMarkers;
    const double r = dense ? std::max(1.5, kMergeCell / 2.0 + 0.5) : radius;
    for (int severity = 3; severity >= 0; --severity) {  // the worst drawn last, on top
        QVector<QRectF> boxes;
        for (int s : used) {
            if (cells[static_cast<size_t>(s)] != severity + 1) continue;
            const int column = s % gw, row = s / gw;
            const QPointF centre((column - 1 + 0.5) * kMergeCell, (row - 1 + 0.5) * kMergeCell);
            boxes.append(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)));
        }
        if (boxes.isEmpty()) continue;
        p.setBrush(host::severityColor(severity));
        if (dense) {
            p.setPen(Qt::NoPen);
            p.drawRects(boxes);
            continue;
        }
        // A light ring keeps a marker apart from copper of the same colour.
        p.setPen(QPen(Qt::white, 1.5));
        MarkerSprite sprite;
        QPointF spriteFraction(-1, -1);
        for (const QRectF& box : boxes) {
            const QPointF centre = box.center();
            const QPoint pixel(static_cast<int>(std::floor(centre.x())), static_cast<int>(std::floor(centre.y())));
            const QPointF fraction = centre - QPointF(pixel);
            if (fraction != spriteFraction) {
                sprite = ringedMarker(host::severityColor(severity), r, fraction);
                spriteFraction = fraction;
            }
            p.drawImage(pixel + sprite.origin, sprite.image);
        }
    }
    for (int s : used)
        if (cells[static_cast<size_t>(s)] > 4) {  // severities without a colour of their own
            p.setBrush(host::severityColor(-1));
            const int column = s % gw, row = s / gw;
            const QPointF centre((column - 1 + 0.5) * kMergeCell, (row - 1 + 0.5) * kMergeCell);
            p.drawEllipse(centre, r, r);
        }
}
