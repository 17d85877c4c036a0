#include "report_writer.h"

#include "report_log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLocale>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// A cell holds at most this many characters.
constexpr int kMaxCellChars = 32767;
constexpr unsigned kMaxRows = LXW_ROW_MAX;
// One line of the default font, in points: what a row of wrapped text needs per line, and a little
// room below the last one. (A row of exactly the library's default 15 points would be written
// without its height, and so take the sheet's default.)
constexpr double kLinePoints = 15;
constexpr double kRowPadding = 3;
constexpr double kMaxRowPoints = 409;
constexpr int kMaxLines = static_cast<int>((kMaxRowPoints - kRowPadding) / kLinePoints);

double textRowPoints(int lines) { return lines * kLinePoints + kRowPadding; }

// The text as a cell can hold it: control characters other than tab and line feed, and the
// non-characters U+FFFE/U+FFFF, have no place in the workbook's XML.
QString cellSafe(const QString& text) {
    const auto unfit = [](QChar c) {
        const ushort u = c.unicode();
        return (u < 0x20 && u != '\t' && u != '\n') || u == 0xfffe || u == 0xffff;
    };
    if (std::none_of(text.begin(), text.end(), unfit)) return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!unfit(c)) out += c;
    return out;
}

// The text as a cell holds it; the cleaned text's length in *cutFrom when it had to be cut.
QString fitCell(const QString& value, int* cutFrom) {
    QString text = cellSafe(value);
    *cutFrom = 0;
    if (text.size() > kMaxCellChars) {
        int keep = kMaxCellChars;
        if (text.at(keep - 1).isHighSurrogate()) --keep;
        *cutFrom = text.size();
        text.truncate(keep);
    }
    return text;
}

// A column width in characters as pixels, the way the workbook application converts it.
double columnPixels(double width) { return width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5; }

// The lines a text takes wrapped in a column of that width (in characters of the default font):
// each of its lines, broken where it no longer fits. No more than a row can show.
int wrappedLines(const QString& text, double width) {
    const int perLine = std::max(1, static_cast<int>(width));
    int lines = 0;
    int length = 0;
    const auto endLine = [&] {
        lines += std::max(1, (length + perLine - 1) / perLine);
        length = 0;
    };
    for (const QChar c : text) {
        if (c != QLatin1Char('\n')) {
            ++length;
            continue;
        }
        endLine();
        if (lines >= kMaxLines) return kMaxLines;
    }
    endLine();
    return std::min(lines, kMaxLines);
}

QString sheetPlace(const QString& sheet, unsigned row, int column) {
    return QStringLiteral("sheet '%1' row %2 column %3").arg(sheet).arg(row + 1).arg(column + 1);
}

}  // namespace

ReportWriter::ReportWriter(const ReportLayout& layout, ReportLog* log) : mLayout(layout), mLog(log) {}

ReportWriter::~ReportWriter() {
    if (mWorkbook) lxw_workbook_free(mWorkbook);  // a failed run writes no file
}

bool ReportWriter::begin(QString* error) {
    if (!mTempDir.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(mTempDir.errorString());
        return false;
    }
    mTempDirName = QFile::encodeName(QDir::toNativeSeparators(mTempDir.path()));
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = mTempDirName.data();
    const QByteArray path =
        QFile::encodeName(QDir::toNativeSeparators(mTempDir.filePath(QStringLiteral("report.xlsx"))));
    mWorkbook = workbook_new_opt(path.constData(), &options);
    if (!mWorkbook) {
        *error = QStringLiteral("cannot start the workbook in '%1'").arg(mTempDir.path());
        return false;
    }
    mTitleFormat = workbook_add_format(mWorkbook);
    format_set_bold(mTitleFormat);
    format_set_pattern(mTitleFormat, LXW_PATTERN_SOLID);
    format_set_bg_color(mTitleFormat, mLayout.headerFill);
    format_set_bottom(mTitleFormat, LXW_BORDER_THIN);
    mLabelFormat = workbook_add_format(mWorkbook);
    format_set_bold(mLabelFormat);
    format_set_align(mLabelFormat, LXW_ALIGN_VERTICAL_TOP);
    mTextFormat = workbook_add_format(mWorkbook);
    format_set_text_wrap(mTextFormat);
    format_set_align(mTextFormat, LXW_ALIGN_VERTICAL_TOP);
    mNumberFormat = workbook_add_format(mWorkbook);
    format_set_align(mNumberFormat, LXW_ALIGN_VERTICAL_TOP);
    mSheets.reserve(mLayout.sheets.size());
    for (const LayoutSheet& sheet : mLayout.sheets)
        if (!addSheet(sheet, error)) return false;
    return true;
}

bool ReportWriter::addSheet(const LayoutSheet& layout, QString* error) {
    lxw_worksheet* worksheet = workbook_add_worksheet(mWorkbook, layout.name.toUtf8().constData());
    if (!worksheet) {
        *error = QStringLiteral("the workbook refuses the sheet name '%1'").arg(layout.name);
        return false;
    }
    mSheets.push_back(Sheet{&layout, worksheet, 0, false, {}, {}, {}, {}});
    Sheet& sheet = mSheets.back();
    const size_t columns = layout.kind == LayoutSheet::Kind::Header ? 2 : static_cast<size_t>(layout.columns.size());
    sheet.prepared.resize(columns);
    sheet.pictureFiles.resize(columns);
    // In constant-memory mode the library keeps no row once written and places the pictures, when
    // the workbook is closed, by the default row height. Pictures are fitted into their own row, so
    // a default of the picture rows' height anchors each where it is drawn; every row written sets
    // its own height.
    worksheet_set_default_row(worksheet, std::max(textRowPoints(1), layout.imageRowHeight), LXW_FALSE);
    if (layout.kind == LayoutSheet::Kind::Header) {
        worksheet_set_column(worksheet, 0, 0, layout.labelWidth, nullptr);
        worksheet_set_column(worksheet, 1, 1, layout.valueWidth, nullptr);
        worksheet_fit_to_pages(worksheet, 1, 1);  // labels and values on one page
        return true;
    }
    worksheet_set_landscape(worksheet);
    worksheet_fit_to_pages(worksheet, 1, 0);  // all columns across, as many pages down as it takes
    if (!check(worksheet_repeat_rows(worksheet, 0, 0), sheet, 0, error) ||
        !setRowHeight(sheet, 0, textRowPoints(1), error))
        return false;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const LayoutColumn& column = layout.columns.at(i);
        sheet.columnOf.insert(column.attribute, i);
        worksheet_set_column(worksheet, i, i, column.width, nullptr);
        if (!check(worksheet_write_string(worksheet, 0, i, cellText(sheet, 0, i, column.title).toUtf8().constData(),
                                          mTitleFormat),
                   sheet, 0, error))
            return false;
    }
    worksheet_freeze_panes(worksheet, 1, 0);
    sheet.nextRow = 1;
    return true;
}

bool ReportWriter::header(const QVector<HeaderItem>& items, QString* error) {
    for (Sheet& sheet : mSheets)
        if (sheet.layout->kind == LayoutSheet::Kind::Header && !sheet.headerWritten &&
            !writeHeaderSheet(sheet, items, error))
            return false;
    return true;
}

bool ReportWriter::writeHeaderSheet(Sheet& sheet, const QVector<HeaderItem>& items, QString* error) {
    sheet.headerWritten = true;
    for (const LayoutHeaderRow& row : sheet.layout->rows) {
        const unsigned r = sheet.nextRow++;
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const HeaderItem& h) { return h.tag == row.item; });
        const ReportAttr* attr = item == items.end() ? nullptr : findAttr(item->attrs, row.attribute);
        const bool given = attr && !attr->value.isEmpty();
        const PreparedCell* text = given && !attr->image ? &prepare(sheet, 1, attr->value, CellFormat::Text) : nullptr;
        // The row's height is set before its first cell: rows are not revisited.
        const double height =
            given && attr->image ? sheet.layout->imageRowHeight : textRowPoints(text ? text->lines : 1);
        if (!setRowHeight(sheet, r, height, error) ||
            !check(worksheet_write_string(sheet.worksheet, r, 0, cellText(sheet, r, 0, row.label).toUtf8().constData(),
                                          mLabelFormat),
                   sheet, r, error))
            return false;
        const bool ok = text    ? writePrepared(sheet, r, 1, *text, error)
                        : given ? writePicture(sheet, r, 1, *attr, row.label, error)
                                : true;
        if (!ok) return false;
    }
    return true;
}

bool ReportWriter::finding(const Finding& finding, QString* error) {
    ++mFindings;
    for (Sheet& sheet : mSheets)
        if (sheet.layout->kind == LayoutSheet::Kind::Findings && !writeFindingRow(sheet, finding, error)) return false;
    return true;
}

bool ReportWriter::writeFindingRow(Sheet& sheet, const Finding& finding, QString* error) {
    if (sheet.nextRow >= kMaxRows) {
        *error = QStringLiteral("the report has more findings than sheet '%1' holds (%2 rows)")
                     .arg(sheet.layout->name)
                     .arg(kMaxRows - 1);
        return false;
    }
    const unsigned row = sheet.nextRow++;
    const QVector<LayoutColumn>& columns = sheet.layout->columns;
    finding.resolve(sheet.columnOf, &sheet.cells);
    // The row's height is set before its first cell, as tall as its tallest cell: rows are not
    // revisited.
    double height = textRowPoints(1);
    for (int i = 0; i < columns.size(); ++i) {
        const ReportAttr* cell = sheet.cells[static_cast<size_t>(i)];
        if (!cell) continue;
        const double cellHeight = cell->image
                                      ? sheet.layout->imageRowHeight
                                      : textRowPoints(prepare(sheet, i, cell->value, columns.at(i).format).lines);
        height = std::max(height, cellHeight);
    }
    if (!setRowHeight(sheet, row, height, error)) return false;
    for (int i = 0; i < columns.size(); ++i) {
        const ReportAttr* cell = sheet.cells[static_cast<size_t>(i)];
        if (!cell) continue;
        const bool ok = cell->image ? writePicture(sheet, row, i, *cell, columns.at(i).title, error)
                                    : writePrepared(sheet, row, i, sheet.prepared[static_cast<size_t>(i)], error);
        if (!ok) return false;
    }
    return true;
}

bool ReportWriter::setRowHeight(Sheet& sheet, unsigned row, double points, QString* error) {
    return check(worksheet_set_row(sheet.worksheet, row, std::min(points, kMaxRowPoints), nullptr), sheet, row, error);
}

double ReportWriter::columnWidth(const Sheet& sheet, int column) {
    const LayoutSheet& layout = *sheet.layout;
    if (layout.kind == LayoutSheet::Kind::Header) return column == 0 ? layout.labelWidth : layout.valueWidth;
    return layout.columns.at(column).width;
}

bool ReportWriter::writePrepared(Sheet& sheet, unsigned row, int column, const PreparedCell& cell, QString* error) {
    if (cell.cutFrom) logCut(sheet, row, column, cell.cutFrom);
    if (cell.utf8.isEmpty()) return true;
    // A text is always a string cell: one that begins with "=" stays text, never a formula.
    const int status = cell.isNumber
                           ? worksheet_write_number(sheet.worksheet, row, column, cell.number, cell.format)
                           : worksheet_write_string(sheet.worksheet, row, column, cell.utf8.constData(), cell.format);
    return check(status, sheet, row, error);
}

const ReportWriter::PreparedCell& ReportWriter::prepare(Sheet& sheet, int column, const QString& value,
                                                        CellFormat format) {
    PreparedCell& cell = sheet.prepared[static_cast<size_t>(column)];
    if (cell.valid && cell.kind == format && cell.value == value) return cell;
    cell.valid = true;
    cell.kind = format;
    // A copy of its own, in storage it reuses: the report's text belongs to the reading thread.
    cell.value.setUnicode(value.constData(), value.size());
    const QString text = fitCell(value, &cell.cutFrom);
    cell.utf8 = text.toUtf8();
    cell.isNumber = false;
    cell.number = 0;
    cell.format = nullptr;
    cell.lines = 1;
    if (text.isEmpty()) return cell;
    if (format == CellFormat::Severity) {
        // The severity's name where the layout gives one, on the stored value's fill.
        cell.format = severityFormat(text);
        const auto name = mLayout.severityNames.constFind(text.trimmed().toLower());
        if (name != mLayout.severityNames.constEnd()) {
            cell.utf8 = name.value().toUtf8();
            return cell;
        }
    }
    if (format != CellFormat::Text) {
        cell.number = mNumbers.toDouble(text.trimmed(), &cell.isNumber);
        cell.isNumber = cell.isNumber && std::isfinite(cell.number);
    }
    if (format == CellFormat::Number && cell.isNumber) {
        cell.format = mNumberFormat;
    } else if (format != CellFormat::Severity) {
        cell.format = mTextFormat;
        cell.lines = wrappedLines(text, columnWidth(sheet, column));
    }
    return cell;
}

bool ReportWriter::writePicture(Sheet& sheet, unsigned row, int column, const ReportAttr& picture,
                                const QString& description, QString* error) {
    const PictureFile* file = nullptr;
    if (!pictureFile(sheet, column, picture, &file, error)) return false;
    if (file->file.isEmpty()) {
        mLog->warning(QStringLiteral("%1: the picture '%2' cannot be read; the cell says so instead")
                          .arg(sheetPlace(sheet.layout->name, row, column), picture.name));
        return check(worksheet_write_string(sheet.worksheet, row, column, "(unreadable picture)", mTextFormat), sheet,
                     row, error);
    }
    // Scaled down, never up, to fit inside the cell with a small margin.
    const double boxWidth = std::max(1.0, columnPixels(columnWidth(sheet, column)) - 4);
    const double boxHeight = std::max(1.0, sheet.layout->imageRowHeight * 4.0 / 3.0 - 4);
    const double scale = std::min({1.0, boxWidth / file->size.width(), boxHeight / file->size.height()});
    QByteArray alt = description.toUtf8();
    lxw_image_options options = {};
    options.x_offset = 2;
    options.y_offset = 2;
    options.x_scale = scale;
    options.y_scale = scale;
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    options.description = alt.data();
    return check(
        worksheet_insert_image_opt(sheet.worksheet, row, column, QFile::encodeName(file->file).constData(), &options),
        sheet, row, error);
}

bool ReportWriter::pictureFile(Sheet& sheet, int column, const ReportAttr& picture, const PictureFile** out,
                               QString* error) {
    PictureFile& last = sheet.pictureFiles[static_cast<size_t>(column)];
    *out = &last;
    if (last.valid && last.value == picture.value) return true;
    last.valid = true;
    // A copy of its own, as the prepared cells keep theirs.
    last.value.setUnicode(picture.value.constData(), picture.value.size());
    last.file.clear();
    QByteArray bytes = QByteArray::fromBase64(picture.value.toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format();
    last.size = reader.size();
    if ((kind != "jpeg" && kind != "png") || last.size.isEmpty()) return true;
    // Through a file: the workbook library keeps a picture given from memory until the workbook is
    // closed, one given by file name only as its name, so memory does not grow with the pictures.
    const QString file =
        mTempDir.filePath(QStringLiteral("picture%1.%2").arg(++mPictures).arg(kind == "png" ? "png" : "jpg"));
    QFile written(file);
    if (!written.open(QIODevice::WriteOnly) || written.write(bytes) != bytes.size()) {
        last.valid = false;
        *error = QStringLiteral("cannot write a picture into the temporary folder: %1").arg(written.errorString());
        return false;
    }
    last.file = file;
    return true;
}

lxw_format* ReportWriter::severityFormat(const QString& value) {
    const auto fill = mLayout.severityFills.constFind(value.trimmed().toLower());
    if (fill == mLayout.severityFills.constEnd()) return mNumberFormat;
    lxw_format*& format = mSeverityFormats[fill.value()];
    if (!format) {
        format = workbook_add_format(mWorkbook);
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, fill.value());
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    }
    return format;
}

QString ReportWriter::cellText(const Sheet& sheet, unsigned row, int column, const QString& value) {
    int cutFrom = 0;
    QString text = fitCell(value, &cutFrom);
    if (cutFrom) logCut(sheet, row, column, cutFrom);
    return text;
}

void ReportWriter::logCut(const Sheet& sheet, unsigned row, int column, int chars) {
    mLog->warning(QStringLiteral("%1: the text has %2 characters; a cell holds %3, the rest is left out")
                      .arg(sheetPlace(sheet.layout->name, row, column))
                      .arg(chars)
                      .arg(kMaxCellChars));
}

bool ReportWriter::check(int status, const Sheet& sheet, unsigned row, QString* error) const {
    if (status == LXW_NO_ERROR) return true;
    *error = QStringLiteral("sheet '%1' row %2: %3")
                 .arg(sheet.layout->name)
                 .arg(row + 1)
                 .arg(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(status))));
    return false;
}

bool ReportWriter::finish(QFileDevice* output, QString* error) {
    for (Sheet& sheet : mSheets) {
        if (sheet.layout->kind == LayoutSheet::Kind::Header && !sheet.headerWritten) {
            mLog->warning(
                QStringLiteral("the report has no header; sheet '%1' shows only its labels").arg(sheet.layout->name));
            if (!writeHeaderSheet(sheet, {}, error)) return false;
        }
        if (sheet.layout->kind == LayoutSheet::Kind::Findings)
            worksheet_autofilter(sheet.worksheet, 0, 0, sheet.nextRow - 1, sheet.layout->columns.size() - 1);
    }
    const lxw_error status = workbook_close(mWorkbook);
    mWorkbook = nullptr;
    if (status != LXW_NO_ERROR) {
        *error = QStringLiteral("cannot complete the workbook: %1").arg(QString::fromUtf8(lxw_strerror(status)));
        return false;
    }
    QFile made(mTempDir.filePath(QStringLiteral("report.xlsx")));
    if (!made.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the completed workbook: %1").arg(made.errorString());
        return false;
    }
    while (!made.atEnd()) {
        const QByteArray chunk = made.read(1 << 20);
        if (chunk.isEmpty() || output->write(chunk) != chunk.size()) {
            *error = QStringLiteral("cannot write the output file '%1': %2")
                         .arg(output->fileName(), chunk.isEmpty() ? made.errorString() : output->errorString());
            return false;
        }
    }
    return true;
}
