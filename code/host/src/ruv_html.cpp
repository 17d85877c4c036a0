// Product-model library: the step's share-list file, the report entity's own write and the HTML
// report writer.
#include "host_call.h"
#include "ruv.h"
#include "world/BridgeData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <iterator>

using namespace host;

namespace {

// The one stylesheet of every report.
const char* const kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "h1{font-size:160%;margin:.2em 0 .6em}h2{font-size:120%;margin:1.2em 0 .4em}"
    ".text{overflow:auto;margin-bottom:1em}.logo{float:right;max-height:64px}"
    "table{border-collapse:collapse;font-size:90%;clear:both}"
    "th,td{border:1px solid #bbb;padding:3px 6px;text-align:left;vertical-align:top}"
    "th{background:#e8ecf2;position:sticky;top:0}tr:nth-child(even) td{background:#f7f7f7}"
    ".text img{max-width:100%;height:auto}.clear{display:block;clear:both}"
    "@media print{body{margin:0}th{position:static}tr{break-inside:avoid}}";

// The longer side of a picture in a row, in pixels.
constexpr int kThumbnail = 160;

// The stored severity levels: the names users read (in lower case, the cell's class) and the fills
// of the workbook's severity cells. The fill is the cell's own style, so that it holds in every
// reader and over the rows' stripes.
struct Severity {
    const char* name;
    const char* fill;
};
const Severity kSeverities[] = {{"Red", "#ff6b6b"}, {"Yellow", "#ffe066"}, {"Green", "#8cd47e"}, {"Blue", "#74a9f7"}};

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// The intermediate text block as valid markup. The block holds the module's HTML fragments: known
// elements are kept and balanced (a block element ends an open paragraph, a stray end tag is
// dropped, what is still open at the end is closed), "<left/>" ends the floating lines before it,
// other elements are dropped with their text kept, and a picture without alt text is named by the
// heading before it.
class FragmentMarkup {
public:
    QString convert(const QString& text);

private:
    enum class Kind { Unknown, Void, Inline, Block };
    static Kind kindOf(const QString& name);
    static bool isHeading(const QString& name) { return name.size() == 2 && name[0] == QLatin1Char('h'); }
    bool tag(const QString& text, int* at);
    void startTag(const QString& name, const QString& attributes, bool selfClosing);
    void endTag(const QString& name);
    void closeTo(int depth);
    QString attributesOf(const QString& name, const QString& raw) const;

    QString mOut;
    QStringList mOpen;
    QString mHeading;  // the text of the last heading, as markup
    bool mInHeading = false;
};

FragmentMarkup::Kind FragmentMarkup::kindOf(const QString& name) {
    static const QSet<QString> voids = {"br", "img", "hr"};
    static const QSet<QString> inlines = {"span", "strong", "b", "em", "i", "u", "small", "sub", "sup", "code", "a"};
    static const QSet<QString> blocks = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6"};
    if (voids.contains(name)) return Kind::Void;
    if (inlines.contains(name)) return Kind::Inline;
    if (blocks.contains(name)) return Kind::Block;
    return Kind::Unknown;
}

QString FragmentMarkup::convert(const QString& text) {
    mOut.clear();
    mOpen.clear();
    int at = 0;
    while (at < text.size()) {
        if (text[at] == QLatin1Char('<')) {
            if (!tag(text, &at)) {
                mOut += QLatin1String("&lt;");
                ++at;
            }
            continue;
        }
        int next = text.indexOf(QLatin1Char('<'), at);
        if (next < 0) next = text.size();
        const QStringRef run = text.midRef(at, next - at);
        mOut += run;
        if (mInHeading) mHeading += run;
        at = next;
    }
    closeTo(0);
    return mOut;
}

// A start or end tag or a comment at *at: read and passed on, *at after it; false for a "<" that
// begins none.
bool FragmentMarkup::tag(const QString& text, int* at) {
    if (text.midRef(*at).startsWith(QLatin1String("<!--"))) {
        const int end = text.indexOf(QLatin1String("-->"), *at + 4);
        *at = end < 0 ? text.size() : end + 3;
        return true;
    }
    int from = *at + 1;
    const bool end = from < text.size() && text[from] == QLatin1Char('/');
    if (end) ++from;
    const int close = text.indexOf(QLatin1Char('>'), from);
    if (from >= text.size() || !text[from].isLetter() || close < 0) return false;
    int nameEnd = from;
    while (nameEnd < close && text[nameEnd].isLetterOrNumber()) ++nameEnd;
    const QString name = text.mid(from, nameEnd - from).toLower();
    QString rest = text.mid(nameEnd, close - nameEnd).trimmed();
    const bool selfClosing = rest.endsWith(QLatin1Char('/'));
    if (selfClosing) rest.chop(1);
    *at = close + 1;
    if (end)
        endTag(name);
    else
        startTag(name, rest, selfClosing);
    return true;
}

void FragmentMarkup::startTag(const QString& name, const QString& attributes, bool selfClosing) {
    if (name == QLatin1String("left")) {
        mOut += QLatin1String("<span class=\"clear\"></span>");
        return;
    }
    const Kind kind = kindOf(name);
    if (kind == Kind::Unknown) return;
    // A block ends the paragraph and the text elements it stands in, as a browser would.
    if (kind == Kind::Block || name == QLatin1String("hr")) {
        int depth = mOpen.size();
        while (depth > 0 && mOpen.at(depth - 1) != QLatin1String("div")) --depth;
        closeTo(depth);
    }
    mOut += QLatin1Char('<') + name + attributesOf(name, attributes) + QLatin1Char('>');
    if (kind == Kind::Void) return;
    if (selfClosing) {
        mOut += QLatin1String("</") + name + QLatin1Char('>');
        return;
    }
    mOpen.append(name);
    if (isHeading(name)) {
        mInHeading = true;
        mHeading.clear();
    }
}

void FragmentMarkup::endTag(const QString& name) {
    const int depth = mOpen.lastIndexOf(name);
    if (depth >= 0) closeTo(depth);  // else a stray end tag, or one of an element left out
}

void FragmentMarkup::closeTo(int depth) {
    while (mOpen.size() > depth) {
        const QString name = mOpen.takeLast();
        mOut += QLatin1String("</") + name + QLatin1Char('>');
        if (isHeading(name)) mInHeading = false;
    }
}

// The attributes as valid markup: each name once, every value quoted; a picture has alt text.
QString FragmentMarkup::attributesOf(const QString& name, const QString& raw) const {
    static const QRegularExpression attribute(
        QStringLiteral("\\G\\s*([A-Za-z_:][-A-Za-z0-9_:.]*)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+)))?"));
    QString out;
    QSet<QString> seen;
    auto match = attribute.globalMatch(raw);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        const QString key = m.captured(1).toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        QString value = m.captured(2) + m.captured(3) + m.captured(4);
        value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        out += QStringLiteral(" %1=\"%2\"").arg(key, value);
    }
    if (name == QLatin1String("img") && !seen.contains(QStringLiteral("alt"))) {
        QString alt = mHeading.simplified();
        alt.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        out += QStringLiteral(" alt=\"%1\"").arg(alt.isEmpty() ? QStringLiteral("Picture") : alt);
    }
    return out;
}

// The flat text of one value: "\t", "\n", "\r" and "\\" stand for themselves.
QString unflat(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        out += n == QLatin1Char('t')   ? QLatin1Char('\t')
               : n == QLatin1Char('n') ? QLatin1Char('\n')
               : n == QLatin1Char('r') ? QLatin1Char('\r')
                                       : n;
    }
    return out;
}

// A severity cell: the level's name, coloured; a value that is no level stays as it is.
QString severityCell(const QString& text) {
    bool number = false;
    const int level = text.trimmed().toInt(&number);
    QString name = text.trimmed();
    if (number && level >= 0 && level < static_cast<int>(std::size(kSeverities)))
        name = QString::fromLatin1(kSeverities[level].name);
    for (const Severity& known : kSeverities)
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("<td class=\"severity %1\" style=\"background:%2\">%3</td>")
                .arg(name.toLower(), QLatin1String(known.fill), esc(name));
    return QStringLiteral("<td>%1</td>").arg(esc(text));
}

// A cell of the column: a picture file beside the report is shown, a severity named, anything
// else is text.
QString cell(const QString& value, const QString& column, const QDir& folder) {
    const QString text = unflat(value);
    const bool picture = !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) &&
                         text.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) &&
                         QFileInfo(folder.filePath(text)).isFile();
    if (picture) {
        // A large picture is shown as a thumbnail; the link opens it whole.
        QSize size = QImageReader(folder.filePath(text)).size();
        if (size.width() > kThumbnail || size.height() > kThumbnail)
            size.scale(kThumbnail, kThumbnail, Qt::KeepAspectRatio);
        const QString shown = size.isValid()
                                  ? QStringLiteral(" width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height())
                                  : QString();
        return QStringLiteral("<td><a href=\"%1\"><img src=\"%1\"%2 alt=\"%3\"></a></td>")
            .arg(esc(text), shown, esc(column));
    }
    if (column == QLatin1String("Severity")) return severityCell(text);
    return QStringLiteral("<td>%1</td>").arg(esc(text).replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

QString logoMarkup(const QString& path) {
    if (path.isEmpty()) return QString();
    QImage logo(path);
    if (logo.isNull()) return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return QStringLiteral("<img class=\"logo\" alt=\"Customer logo\" src=\"data:image/png;base64,%1\">\n")
        .arg(QString::fromLatin1(png.toBase64()));
}

}  // namespace

int ruv__vennor_get_sharelist_file(int stpid, int kind, char* path, int size) {
    HOST_ENTER(stpid, kind, size);
    Step* step = world().step(stpid);
    if (!step || !path) return failWith(step ? kHostBadArgument : kHostNotFound);
    Job* job = world().job(step->jobId);
    const QString file =
        job ? QDir(job->folder).filePath(QStringLiteral("sharelist/%1/sharelist.xml").arg(step->name)) : QString();
    return copyOut(file.toLocal8Bit(), path, size);
}

int ruv__vennor_write_jvp(int jvpid) {
    HOST_ENTER(jvpid);
    World& w = world();
    if (jvpid < 1 || jvpid >= static_cast<int>(w.entities.size()) ||
        w.entities[static_cast<size_t>(jvpid)].type != TAV_ENT_TYPE_JVP)
        return failWith(kHostBadArgument);
    Step* step = w.step(w.entities[static_cast<size_t>(jvpid)].parent);
    Job* job = step ? w.job(step->jobId) : nullptr;
    if (!job || !w.callbacks.jvpWrite) return failWith(kHostNotFound);
    // Where the job keeps the entity, and where the next load reads it back.
    QString path = reportEntityPath(jvpid);
    if (path.isEmpty()) path = QStringLiteral("%1/%2/jov_report.xml").arg(job->folder, step->name);
    if (const int status = saveReportEntity(jvpid, path)) return failWith(status);
    return 0;
}

int ruv__html_set_report_headings(const char* text, const char* logo) {
    HOST_ENTER(text, logo);
    world().htmlHeadingText = QString::fromLocal8Bit(text ? text : "");
    world().htmlHeadingLogo = QString::fromLocal8Bit(logo ? logo : "");
    return 0;
}

int ruv__html_create_report(const char* intermediate, int a, const char* folder, int b) {
    HOST_ENTER(intermediate, a, folder, b);
    if (!intermediate || !folder) return failWith(kHostBadArgument);
    QFile in(QString::fromLocal8Bit(intermediate));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return failWith(kHostFileError);
    const QDir dir(QString::fromLocal8Bit(folder));
    QSaveFile out(dir.filePath(QStringLiteral("report.html")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return failWith(kHostFileError);
    QTextStream html(&out);
    html.setCodec("UTF-8");

    QString title;
    QString text;
    QStringList columns;
    bool inText = false;
    bool headWritten = false;
    const auto writeHead = [&] {
        if (headWritten) return;
        headWritten = true;
        html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << esc(title)
             << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n"
             << logoMarkup(world().htmlHeadingLogo);
        if (!world().htmlHeadingText.isEmpty()) html << "<p>" << esc(world().htmlHeadingText) << "</p>\n";
        html << "<h1>" << esc(title) << "</h1>\n<div class=\"text\">" << FragmentMarkup().convert(text) << "</div>\n";
    };
    while (!in.atEnd()) {
        QString line = QString::fromLocal8Bit(in.readLine());
        if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
        if (inText) {
            if (line == QLatin1String("</text>")) {
                inText = false;
            } else {
                text += line + QLatin1Char('\n');
            }
        } else if (line.startsWith(QLatin1String("<title>\t"))) {
            title = line.mid(8);
        } else if (line.startsWith(QLatin1String("<text>"))) {
            inText = true;
            text += line.mid(6) + QLatin1Char('\n');
        } else if (line.startsWith(QLatin1String("<tab_title>"))) {
            writeHead();
            columns = line.mid(11).split(QLatin1Char('\t'));
            html << "<table>\n<thead><tr>";
            for (const QString& c : columns) html << "<th>" << esc(c) << "</th>";
            html << "</tr></thead>\n<tbody>\n";
        } else if (!columns.isEmpty() && !line.isEmpty()) {
            html << "<tr>";
            const QStringList values = line.split(QLatin1Char('\t'));
            for (int i = 0; i < values.size(); ++i) html << cell(values.at(i), columns.value(i), dir);
            html << "</tr>\n";
        }
    }
    writeHead();
    if (!columns.isEmpty()) html << "</tbody>\n</table>\n";
    html << "</body>\n</html>\n";
    html.flush();
    if (in.error() != QFileDevice::NoError || html.status() != QTextStream::Ok || !out.commit())
        return failWith(kHostFileError);
    return 0;
}
