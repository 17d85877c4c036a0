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
#include <QSaveFile>
#include <QTextStream>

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
    "td img{max-width:160px}";

QString esc(const QString& text) { return text.toHtmlEscaped(); }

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

// A cell: a picture file beside the report is shown, anything else is text.
QString cell(const QString& value, const QDir& folder) {
    const QString text = unflat(value);
    const bool picture = !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) &&
                         text.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) &&
                         QFileInfo(folder.filePath(text)).isFile();
    if (picture) return QStringLiteral("<a href=\"%1\"><img src=\"%1\" alt=\"\"></a>").arg(esc(text));
    return esc(text).replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString logoMarkup(const QString& path) {
    if (path.isEmpty()) return QString();
    QImage logo(path);
    if (logo.isNull()) return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return QStringLiteral("<img class=\"logo\" alt=\"\" src=\"data:image/png;base64,%1\">\n")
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
        html << "<h1>" << esc(title) << "</h1>\n<div class=\"text\">" << text << "</div>\n";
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
            for (const QString& v : line.split(QLatin1Char('\t'))) html << "<td>" << cell(v, dir) << "</td>";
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
