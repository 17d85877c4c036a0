/*
 * Builds the pieces of the intermediate report text as strings and keeps no state between calls.
 * Plain values go through oneLine, while texts bound for the markup block go through markup or
 * multiLine. Picture blocks are made first, since htmlTextBlock takes them as one finished string
 * and puts them before its closing tag.
 */
#include "reports/jov_reporthtml.h"

#include <QDate>
#include <QLocale>

namespace jov {

namespace {

QString markup(const QString& text) { return text.toHtmlEscaped(); }

// A plain value on one line of the intermediate text: no tab, no line break.
QString oneLine(QString text) {
    // Each break character becomes its own blank, so the length stays the same and a CR LF pair
    // gives two blanks.
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return text;
}

// Multi-line markup texts keep their lines as <br> and never end the block early.
QString multiLine(const QString& text) {
    // Escaping comes first; after the replacements it would turn the inserted br tags into visible
    // text.
    QString escaped = markup(text);
    // CR LF is folded before lone CRs, so a Windows line end gives one break, not two.
    escaped.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

}  // namespace

QString reportDateText() { return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat); }

QString htmlTitleLine(const QString& title) {
    return QStringLiteral("%1\t%2\n").arg(QStringLiteral("<title>"), oneLine(title));
}

QString htmlTextBlock(const HtmlTextFields& f, const QString& pictureBlocks) {
    QString text = QStringLiteral("<text><p style=\"font-size: 120%;\">");
    // This arg() overload fills its markers in one pass, so a "%1" typed in a job or step text
    // stays as it is.
    text +=
        QStringLiteral("<span style=\"float:left;\">%1%2%3%4  %5%6%7%8</span>")
            .arg(QStringLiteral("<strong>"), QStringLiteral("Job: "), QStringLiteral("</strong>"), multiLine(f.job),
                 QStringLiteral("<strong>"), QStringLiteral("Step: "), QStringLiteral("</strong>"), multiLine(f.step));
    text += QStringLiteral("<span style=\"float:right;\">  %1</span>\n<br><left/>\n").arg(multiLine(f.date));
    if (!f.description.isEmpty())
        text += QStringLiteral("%1%2\n%3%4\n<br>\n")
                    .arg(QStringLiteral("<strong>"), QStringLiteral("Description"), QStringLiteral("</strong>"),
                         multiLine(f.description));
    if (!f.jobDescription.isEmpty())
        text += QStringLiteral("%1%2\n%3%4\n")
                    .arg(QStringLiteral("<strong>"), QStringLiteral("Job Description"), QStringLiteral("</strong>"),
                         multiLine(f.jobDescription));
    text += QStringLiteral("</p>\n");
    // Inserted unescaped because it is already markup.
    text += pictureBlocks;
    text += QStringLiteral("\n</text>\n");
    return text;
}

QString htmlPictureBlock(const QString& heading, const QString& fileName, int width, int height) {
    const QString name = markup(fileName);
    return QStringLiteral("<H2>%1</H2>\n<a href=\"%2\"><img src = \"%3\" width = \"%4\" height = \"%5\"></a>\n")
        .arg(markup(heading), name, name)
        .arg(width)
        .arg(height);
}

// The columns Issue, Layer, Issue give Comments, Layer, Issue, parted by tabs: the flag stops the
// renaming after the first match, wherever it stands. An empty list gives the bare tag without a
// line break.
QString htmlTableTitleLine(const QStringList& columns) {
    QStringList titles;
    bool renamed = false;
    for (const QString& c : columns) {
        if (!renamed && c == QLatin1String("Issue")) {
            titles << QStringLiteral("Comments");
            renamed = true;
        } else {
            titles << oneLine(c);
        }
    }
    QString line = QStringLiteral("<tab_title>");
    if (!titles.isEmpty()) line += titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return line;
}

}  // namespace jov
