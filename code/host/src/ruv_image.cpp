// Image-request library: board pictures drawn without a window, for the report of a step.
#include "gen.h"
#include "gui.h"
#include "host_call.h"
#include "ruv.h"
#include "world/BoardViewWorld.h"
#include "world/BridgeData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <climits>
#include <cstring>

using namespace host;

namespace {

// The bytes of the last picture drawn, until gui__x_retrieve_image takes them.
QByteArray& lastImage() {
    // One buffer serves all requests, so a new picture replaces one not yet fetched. Empty means
    // that no picture is waiting.
    static QByteArray bytes;
    return bytes;
}

constexpr int kLongSide = 480;
constexpr double kContextMm = 12.0;

QImage draw(const Step& step, const RuvImageRequest& r) {
    const QRectF asked(QPointF(r.limits.x1 / kUnitsPerMm, r.limits.y1 / kUnitsPerMm),
                       QPointF(r.limits.x2 / kUnitsPerMm, r.limits.y2 / kUnitsPerMm));
    // A measurement's box is small: the picture shows at least kContextMm around it.
    QRectF box = asked;
    // Widening keeps the top left corner in place, so the box is centred again afterwards. A 2 x 1
    // mm box becomes 12 x 12 mm, and a 20 x 1 mm box becomes 20 x 12 mm.
    if (r.limits_mode == 1) {
        box.setWidth(std::max(box.width(), kContextMm));
        box.setHeight(std::max(box.height(), kContextMm));
        box.moveCenter(asked.center());
    }
    const double longest = std::max(box.width(), box.height());
    // Pixels per millimetre: a 24 x 12 mm box gets scale 20 and a picture of 480 x 240. An empty
    // box outside mode 1 falls back to scale 1, which avoids a division by zero, and the floor of
    // 16 pixels per side keeps the image valid.
    const double scale = longest > 0 ? kLongSide / longest : 1;
    const QSize size(std::max(16, qRound(box.width() * scale)), std::max(16, qRound(box.height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(16, 16, 24));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Board y grows upwards, the picture's downwards.
    p.translate(0, size.height());
    p.scale(scale, -scale);
    // The painter applies the last transform first: a point is shifted by the box's corner, then
    // scaled and flipped, then moved down by the picture's height. With a 24 x 12 mm box starting
    // at (10, 10), that corner lands at pixel (0, 240), the bottom left. Changing the order of
    // these calls would misplace the drawing.
    p.translate(-box.left(), -box.top());
    // Width 0 is Qt's cosmetic pen, one pixel wide at every scale; a width of 1 would be a whole
    // millimetre here.
    p.setPen(QPen(QColor(150, 150, 150), 0));
    p.drawPolygon(step.profile);
    // The slots form the outer loop so that later slots are painted over earlier ones, whatever
    // the order of the step's layers.
    for (int slot = 0; slot < 4; ++slot) {
        for (size_t row = 0; row < step.layers.size(); ++row) {
            const Layer& l = step.layers[row];
            // The highlighted layer matches in all four passes, so it is painted again over the
            // layers of earlier slots. Within a pass, the row order decides what lies on top.
            if (l.id != r.layers[slot] && l.id != r.highlight) continue;
            // The colour follows the layer's row in the step, not its slot, so a layer looks the
            // same in whichever slot it is requested.
            const QColor colour = l.id == r.highlight ? QColor(255, 255, 255) : layerColor(static_cast<int>(row));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            for (const QPolygonF& f : l.features)
                if (f.boundingRect().intersects(box)) p.drawPolygon(f);
        }
    }
    if (r.limits_mode == 1) {
        // A measurement's picture: its place marked at the centre.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 60, 60), 2.0 / scale));
        // The radius comes from the box as asked, not the widened one: a 2 x 1 mm box gets a
        // circle of radius 1 mm.
        const double radius = std::max(asked.width(), asked.height()) / 2;
        p.drawEllipse(asked.center(), radius, radius);
    }
    return image;
}

}  // namespace

int ruv__common_image_build_request_init(RuvImageRequest* request, int a, const char* format, int b, int c) {
    HOST_ENTER(a, format, b, c);
    if (!request || !format) return failWith(kHostBadArgument);
    std::memset(request, 0, sizeof *request);
    request->stpid = -1;
    // One byte less than the field is copied, and the memset above left that byte zero, so a long
    // format name is cut but still terminated.
    std::strncpy(request->format, format, sizeof request->format - 1);
    for (int& l : request->layers) l = -1;
    request->highlight = -1;
    // Inverted limits mean "not set": ruv__common_create_image refuses them, as it does the step
    // -1, until the setters have run.
    request->limits = {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
    return 0;
}

int ruv__common_image_build_request_set_step(RuvImageRequest* request, int stpid) {
    HOST_ENTER(stpid);
    if (!request || !world().step(stpid)) return failWith(kHostBadArgument);
    request->stpid = stpid;
    return 0;
}

int ruv__common_image_build_request_set_layers(RuvImageRequest* request, int l0, int l1, int l2, int l3,
                                               int highlight) {
    HOST_ENTER(l0, l1, l2, l3, highlight);
    if (!request) return failWith(kHostBadArgument);
    request->layers[0] = l0;
    request->layers[1] = l1;
    request->layers[2] = l2;
    request->layers[3] = l3;
    request->highlight = highlight;
    return 0;
}

int ruv__common_image_build_request_set_limits(RuvImageRequest* request, const area* box, int mode) {
    HOST_ENTER(mode);
    if (!request || !box) return failWith(kHostBadArgument);
    request->limits = *box;
    request->limits_mode = mode;
    return 0;
}

int ruv__common_create_image(RuvImageRequest* request) {
    HOST_ENTER(request ? request->stpid : -1);
    if (!request || request->busy) return failWith(kHostBadArgument);
    const Step* step = world().step(request->stpid);
    if (!step || request->limits.x1 > request->limits.x2 || request->limits.y1 > request->limits.y2)
        return failWith(kHostBadArgument);
    const QImage image = draw(*step, *request);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded into a local buffer first, so a failure leaves the previous picture
    // waiting and the request's width and height unchanged.
    if (!image.save(&buffer, request->format)) return failWith(kHostFileError);
    request->width = image.width();
    request->height = image.height();
    lastImage() = bytes;
    return 0;
}

int gui__x_retrieve_image(char** data, int* size, void* info) {
    HOST_ENTER(info);
    if (!data || !size || lastImage().isEmpty()) return failWith(kHostBadArgument);
    *size = static_cast<int>(lastImage().size());
    *data = static_cast<char*>(gen__mem_malloc(static_cast<size_t>(*size)));
    std::memcpy(*data, lastImage().constData(), static_cast<size_t>(*size));
    // The caller now holds its own copy from gen__mem_malloc. Clearing the buffer makes each
    // picture retrievable once; a second call fails until another is drawn.
    lastImage().clear();
    return 0;
}
