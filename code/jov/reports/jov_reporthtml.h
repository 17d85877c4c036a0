// The intermediate text of the HTML report, which the host's HTML writer turns into report.html.
// The text block holds markup, so every outside text in it (job, step, descriptions, picture
// names) is escaped here; the title, column titles and rows are plain text the writer escapes.
// Line breaks in plain values are written as blanks, so they cannot start a line of their own.
#pragma once

#include <QString>
#include <QStringList>

namespace jov {

struct HtmlTextFields {
    QString job;
    QString step;
    QString date;
    QString description;
    QString jobDescription;
};

// Today in the long date form of the system locale, as every report writes it.
QString reportDateText();

QString htmlTitleLine(const QString& title);
// pictureBlocks: the blocks of htmlPictureBlock, in order.
QString htmlTextBlock(const HtmlTextFields& fields, const QString& pictureBlocks);
QString htmlPictureBlock(const QString& heading, const QString& fileName, int width, int height);
// The first column "Issue" is titled "Comments".
QString htmlTableTitleLine(const QStringList& columns);

}  // namespace jov
