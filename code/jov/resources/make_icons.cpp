// Draws the module's icons: reads a resource collection (.qrc) and paints every file it lists into
// the output folder, so that rcc can pack them. Simple glyphs chosen by words of the file name;
// any other name gets a plain badge of its own colour.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSize = 32;

QStringList filesOf(const QString& qrcPath, QString* error) {
    QFile file(qrcPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + qrcPath;
        return {};
    }
    QStringList files;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("file")) files << xml.readElementText();
    }
    if (xml.hasError()) *error = qrcPath + ": " + xml.errorString();
    return files;
}

QColor baseColour(const QString& name) {
    const QString n = name.toLower();
    if (n.contains("red")) return QColor(210, 40, 40);
    if (n.contains("yellow")) return QColor(230, 190, 30);
    if (n.contains("green")) return QColor(40, 160, 60);
    if (n.contains("blue")) return QColor(40, 90, 200);
    return QColor::fromHsv(int(qHash(name) % 360), 150, 190);
}

void arrow(QPainter& p, int degrees) {
    p.save();
    p.translate(16, 16);
    p.rotate(degrees);  // 0 points right
    QPainterPath path;
    path.moveTo(12, 0);
    path.lineTo(0, -10);
    path.lineTo(0, -4);
    path.lineTo(-11, -4);
    path.lineTo(-11, 4);
    path.lineTo(0, 4);
    path.lineTo(0, 10);
    path.closeSubpath();
    p.drawPath(path);
    p.restore();
}

void magnifier(QPainter& p, QChar inner) {
    p.drawEllipse(QRectF(4, 4, 17, 17));
    p.save();
    p.setPen(QPen(p.pen().color(), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.restore();
    if (inner == '+' || inner == '-') p.drawLine(QPointF(8, 12.5), QPointF(17, 12.5));
    if (inner == '+') p.drawLine(QPointF(12.5, 8), QPointF(12.5, 17));
    if (inner == 'o') p.drawRect(QRectF(9, 9, 7, 7));
}

void plusMinus(QPainter& p, bool plus, QPointF at) {
    p.save();
    p.setPen(QPen(QColor(20, 20, 20), 3));
    p.drawLine(at + QPointF(-5, 0), at + QPointF(5, 0));
    if (plus) p.drawLine(at + QPointF(0, -5), at + QPointF(0, 5));
    p.restore();
}

void rows(QPainter& p, int count) {
    for (int i = 0; i < count; ++i) p.drawRect(QRectF(4, 4 + i * 7, 24, 5));
}

void layers(QPainter& p) {
    for (int i = 2; i >= 0; --i) {
        QPolygonF sheet;
        const double y = 8 + i * 7;
        sheet << QPointF(16, y - 6) << QPointF(29, y) << QPointF(16, y + 6) << QPointF(3, y);
        p.drawPolygon(sheet);
    }
}

void bars(QPainter& p) {
    const int heights[] = {10, 22, 16, 26, 8};
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(3 + i * 5.5, 29 - heights[i], 4.5, heights[i]));
}

void funnel(QPainter& p) {
    QPolygonF f;
    f << QPointF(3, 5) << QPointF(29, 5) << QPointF(19, 16) << QPointF(19, 27) << QPointF(13, 30) << QPointF(13, 16);
    p.drawPolygon(f);
}

void lock(QPainter& p, bool open) {
    p.drawRect(QRectF(7, 15, 18, 13));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(p.pen().color(), 3));
    p.drawArc(QRectF(10, open ? 2 : 5, 12, 16), 0, 180 * 16);
    p.restore();
}

void check(QPainter& p) {
    p.save();
    p.setPen(QPen(p.brush().color().darker(160), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF() << QPointF(6, 17) << QPointF(13, 25) << QPointF(27, 7));
    p.restore();
}

void cross(QPainter& p) {
    p.save();
    p.setPen(QPen(p.brush().color().darker(130), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
    p.restore();
}

void net(QPainter& p) {
    const QPointF pts[] = {{6, 8}, {26, 10}, {16, 24}, {6, 26}};
    p.drawPolyline(pts, 4);
    for (const QPointF& pt : pts) p.drawEllipse(pt, 3.5, 3.5);
}

void ruler(QPainter& p) {
    p.drawRect(QRectF(3, 11, 26, 10));
    for (int x = 6; x < 28; x += 4) p.drawLine(QPointF(x, 11), QPointF(x, x % 8 == 6 ? 17 : 15));
}

void disk(QPainter& p) {
    p.drawRect(QRectF(4, 4, 24, 24));
    p.save();
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.drawRect(QRectF(8, 18, 16, 10));
    p.restore();
}

void badge(QPainter& p, uint seed) {
    switch (seed % 4) {
        case 0:
            p.drawEllipse(QRectF(5, 5, 22, 22));
            break;
        case 1:
            p.drawRoundedRect(QRectF(5, 5, 22, 22), 5, 5);
            break;
        case 2:
            p.drawPolygon(QPolygonF() << QPointF(16, 3) << QPointF(29, 16) << QPointF(16, 29) << QPointF(3, 16));
            break;
        default:
            p.drawPolygon(QPolygonF() << QPointF(16, 4) << QPointF(29, 27) << QPointF(3, 27));
            break;
    }
    p.save();
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(12, 12, 8, 8));
    p.restore();
}

bool has(const QString& name, const char* word) { return name.contains(QLatin1String(word), Qt::CaseInsensitive); }

void paint(QPainter& p, const QString& name) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = baseColour(name);
    p.setPen(QPen(colour.darker(170), 1.6));
    p.setBrush(colour);
    const QString n = QFileInfo(name).completeBaseName();
    if (has(n, "zoom in"))
        magnifier(p, '+');
    else if (has(n, "zoom out"))
        magnifier(p, '-');
    else if (has(n, "zoom") || has(n, "find"))
        magnifier(p, has(n, "area") || has(n, "board") ? 'o' : ' ');
    else if (n == "Left" || has(n, "process_left") || n == "Previous" || n == "First")
        arrow(p, 180);
    else if (n == "Right" || has(n, "process_right") || n == "Next" || n == "Last")
        arrow(p, 0);
    else if (n == "Up" || has(n, "process_up"))
        arrow(p, -90);
    else if (n == "Down" || has(n, "process_down"))
        arrow(p, 90);
    else if (has(n, "table")) {
        rows(p, 4);
        plusMinus(p, !has(n, "remove"), has(n, "child") ? QPointF(22, 22) : QPointF(16, 22));
    } else if (has(n, "range")) {
        p.drawEllipse(QRectF(4, 4, 24, 24));
    } else if (has(n, "unlock"))
        lock(p, true);
    else if (has(n, "lock"))
        lock(p, false);
    else if (has(n, "layer") || has(n, "matrix"))
        layers(p);
    else if (has(n, "histogram"))
        bars(p);
    else if (has(n, "filter"))
        funnel(p);
    else if (has(n, "check") || has(n, "viewed") || has(n, "select_all"))
        check(p);
    else if (has(n, "delete") || has(n, "error") || has(n, "ignore") || has(n, "select_none") || has(n, "notvisible"))
        cross(p);
    else if (has(n, "net"))
        net(p);
    else if (has(n, "measure"))
        ruler(p);
    else if (has(n, "save"))
        disk(p);
    else if (has(n, "plus") || n == "Add" || has(n, "expand") || has(n, "new")) {
        p.drawRect(QRectF(4, 4, 24, 24));
        plusMinus(p, true, {16, 16});
    } else if (has(n, "collapse")) {
        p.drawRect(QRectF(4, 4, 24, 24));
        plusMinus(p, false, {16, 16});
    } else
        badge(p, qHash(name));
}

bool writeIcon(const QString& path) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paint(painter, QFileInfo(path).fileName());
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray format = suffix == "xpm" ? "XPM" : suffix == "ico" ? "ICO" : "PNG";
    QImageWriter writer(path, format);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "make_icons: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // plugin paths for the icon writers; no text is drawn
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons <collection.qrc> <output folder>\n");
        return 2;
    }
    QString error;
    const QStringList files = filesOf(QString::fromLocal8Bit(argv[1]), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "make_icons: %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    bool ok = out.mkpath(".");
    for (const QString& file : files) ok = writeIcon(out.filePath(file)) && ok;
    return ok ? 0 : 1;
}
