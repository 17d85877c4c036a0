// Makes the module's icons at build time: for every file that a resource collection (.qrc) lists
// ("-": every file of the map), looks up its source in the icon map and renders it into the output
// folder, so that rcc can pack it. A collection's icons are rendered at 1x, 2x and 3x ("name@2x.png"
// beside "name.png", which QIcon picks on a high-DPI screen) and the collection is written into the
// output folder with those files listed. Sources are icons of the Breeze theme (SVG, rendered with Qt's SVG module),
// optionally with a second icon as an emblem or a coloured state dot; only severity colours, viewed shares and the
// product logo of the sample install, which no icon of the set means, are drawn here.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

constexpr int kSize = 32;  // the glyphs are laid out on 32 pixels and scaled to the size asked for
constexpr int kScales[] = {2, 3};  // the high-DPI variants beside each icon of a collection

void fail(const QString& text) { std::fprintf(stderr, "make_icons: %s\n", qPrintable(text)); }

QStringList filesOf(const QString& qrcPath, bool* ok) {
    QFile file(qrcPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail("cannot read " + qrcPath);
        *ok = false;
        return {};
    }
    QStringList files;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("file")) files << xml.readElementText();
    }
    if (xml.hasError()) {
        fail(qrcPath + ": " + xml.errorString());
        *ok = false;
    }
    return files;
}

// Resource file name -> source, from the tab-separated map; '#' starts a comment line.
QHash<QString, QString> readMap(const QString& path, bool* ok) {
    QHash<QString, QString> map;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail("cannot read " + path);
        *ok = false;
        return map;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QStringList columns = line.split('\t');
        if (columns.size() < 2 || columns[0].isEmpty() || columns[1].isEmpty()) {
            fail(QStringLiteral("%1:%2: expected <file> TAB <source>").arg(path).arg(lineNumber));
            *ok = false;
            continue;
        }
        map.insert(columns[0], columns[1]);
    }
    return map;
}

// The theme's SVG of an icon name: the tool-bar size first, actions before the other contexts.
QString themeFile(const QDir& theme, const QString& name) {
    static const char* const contexts[] = {"actions", "status", "places", "devices", "mimetypes", "emblems", "apps"};
    static const char* const sizes[] = {"22", "32", "16"};
    for (const char* context : contexts)
        for (const char* size : sizes) {
            QString path = theme.filePath(QStringLiteral("%1/%2/%3.svg").arg(context, size, name));
            if (QFileInfo::exists(path)) return path;
        }
    return {};
}

bool renderSvg(QPainter& p, const QDir& theme, const QString& name, const QRectF& into) {
    const QString path = themeFile(theme, name);
    if (path.isEmpty()) {
        fail("no icon \"" + name + "\" in " + theme.path());
        return false;
    }
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        fail("cannot render " + path);
        return false;
    }
    svg.render(&p, into);
    return true;
}

void drawDisc(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(5, 5, 22, 22));
}

// The share of a layer's results that were viewed, as a filled sector.
void drawPie(QPainter& p, int percent) {
    const QRectF circle(4, 4, 24, 24);
    p.setPen(QPen(QColor(35, 38, 41), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    if (percent <= 0) return;
    p.setBrush(QColor(61, 174, 233));
    if (percent >= 100)
        p.drawEllipse(circle);
    else
        p.drawPie(circle, 90 * 16, -percent * 360 * 16 / 100);
}

// The product's mark: a board with two tracks between pads, and a check over it. On white, as the
// reports keep their pictures as JPEG, which has no transparency.
void drawLogo(QPainter& p) {
    p.fillRect(QRectF(0, 0, kSize, kSize), Qt::white);
    p.setPen(QPen(QColor(20, 70, 40), 1));
    p.setBrush(QColor(38, 120, 66));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
    const QColor copper(222, 170, 60);
    p.setPen(QPen(copper, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(14, 9), QPointF(18, 13), QPointF(25, 13)}));
    p.drawPolyline(QPolygonF({QPointF(7, 24), QPointF(12, 24), QPointF(16, 20), QPointF(25, 20)}));
    p.setPen(Qt::NoPen);
    p.setBrush(copper);
    for (const QPointF& pad : {QPointF(7, 9), QPointF(25, 13), QPointF(7, 24), QPointF(25, 20)})
        p.drawEllipse(pad, 2.2, 2.2);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(24, 8)}));
}

void drawDot(QPainter& p, const QColor& colour) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(19, 19, 12, 12));
}

void drawEmblem(QPainter& p, const QDir& theme, const QString& name, bool* ok) {
    const QRectF box(15, 15, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(box, 3, 3);
    *ok = renderSvg(p, theme, name, box.adjusted(1, 1, -1, -1)) && *ok;
}

bool paint(QPainter& p, const QDir& theme, const QString& source) {
    p.setRenderHint(QPainter::Antialiasing);
    if (source.startsWith(QLatin1String("draw:disc:"))) {
        drawDisc(p, QColor(source.mid(10)));
        return true;
    }
    if (source.startsWith(QLatin1String("draw:pie:"))) {
        drawPie(p, source.mid(9).toInt());
        return true;
    }
    if (source == QLatin1String("draw:logo")) {
        drawLogo(p);
        return true;
    }
    const QStringList parts = source.split('+');
    bool ok = renderSvg(p, theme, parts[0], QRectF(0, 0, kSize, kSize));
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].startsWith(QLatin1String("dot:")))
            drawDot(p, QColor(parts[i].mid(4)));
        else
            drawEmblem(p, theme, parts[i], &ok);
    }
    return ok;
}

bool writeIcon(const QString& path, const QDir& theme, const QString& source, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bool ok = false;
    {
        QPainter painter(&image);
        painter.scale(double(size) / kSize, double(size) / kSize);
        ok = paint(painter, theme, source);
    }
    if (!ok || !QDir().mkpath(QFileInfo(path).path())) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray format = suffix == "xpm" ? "XPM" : suffix == "ico" ? "ICO" : "PNG";
    QImageWriter writer(path, format);
    if (writer.write(image)) return true;
    fail(path + ": " + writer.errorString());
    return false;
}

// "name@2x.png" for "name.png".
QString scaledName(const QString& file, int scale) {
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("@%1x").arg(scale);
    return dot < 0 ? file + suffix : file.left(dot) + suffix + file.mid(dot);
}

// The collection as it is, each file followed by its scaled variants.
bool writeScaledCollection(const QString& qrcPath, const QString& outPath) {
    QFile in(qrcPath);
    if (!in.open(QIODevice::ReadOnly)) {
        fail("cannot read " + qrcPath);
        return false;
    }
    QByteArray text;
    QXmlStreamReader xml(&in);
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("file")) {
            const QString file = xml.readElementText();
            out.writeTextElement(QStringLiteral("file"), file);
            for (int scale : kScales) out.writeTextElement(QStringLiteral("file"), scaledName(file, scale));
        } else if (!xml.isWhitespace()) {
            out.writeCurrentToken(xml);
        }
    }
    if (xml.hasError()) {
        fail(qrcPath + ": " + xml.errorString());
        return false;
    }
    QFile result(outPath);
    if (result.open(QIODevice::WriteOnly) && result.write(text) == text.size()) return true;
    fail("cannot write " + outPath);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // plugin paths for the image writers
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: make_icons <collection.qrc | -> <output folder> <icon map> <theme folder> [size]\n");
        return 2;
    }
    bool ok = true;
    const QHash<QString, QString> map = readMap(QString::fromLocal8Bit(argv[3]), &ok);
    const QString collection = QString::fromLocal8Bit(argv[1]);
    const bool whole = collection == QLatin1String("-");
    const QStringList files = whole ? QStringList(map.keys()) : filesOf(collection, &ok);
    const int size = argc == 6 ? QByteArray(argv[5]).toInt() : kSize;
    if (size <= 0 || size > 1024) {
        fail("bad size");
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[4]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    ok = out.mkpath(".") && ok;
    for (const QString& file : files) {
        const auto source = map.constFind(file);
        if (source == map.constEnd()) {
            fail("no entry for \"" + file + "\" in the icon map");
            ok = false;
            continue;
        }
        ok = writeIcon(out.filePath(file), theme, *source, size) && ok;
        if (!whole)
            for (int scale : kScales)
                ok = writeIcon(out.filePath(scaledName(file, scale)), theme, *source, size * scale) && ok;
    }
    if (!whole) ok = writeScaledCollection(collection, out.filePath(QFileInfo(collection).fileName())) && ok;
    return ok ? 0 : 1;
}
