/*
 * Turns a JSON layout file into a ReportLayout, or into one message that names the place of the
 * first fault. loadLayout screens the file and parses the JSON, then a LayoutParser walks from the
 * root object down to the sheets and their rows or columns. The small typed readers record a fault
 * and return false, and their callers pass that false straight up, so nothing is read after the
 * first fault. The caller's layout is assigned after the whole file has been accepted.
 */
#include "report_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

namespace {

// A layout is a few kilobytes; a larger file is not one (a workbook or a report chosen by mistake).
constexpr qint64 kMaxLayoutBytes = 1 << 20;
constexpr int kMaxColumns = 16384;  // the columns of a sheet
constexpr double kMaxWidth = 255;  // characters
constexpr double kMaxRowHeight = 409;  // points

// Reads one layout object by object; the first fault ends it with its place ("sheets[1].width").
class LayoutParser {
public:
    // Use a new parser for each layout: the sheet names gathered by one run are not cleared and
    // would count as duplicates in the next.
    bool parse(const QJsonObject& root, ReportLayout* layout);
    QString error() const { return mError; }

private:
    // Returns false in every case, so a check can record its fault and leave in one statement.
    bool fail(const QString& where, const QString& what) {
        // Both texts go into one arg call, so a "%1" inside a key from the file is not taken for a
        // placeholder. An empty place gives the message alone.
        mError = where.isEmpty() ? what : QStringLiteral("%1: %2").arg(where, what);
        return false;
    }
    // Builds the path shown to the user: "sheets[1]" and "width" give "sheets[1].width", and at
    // the root the key stands alone.
    static QString at(const QString& where, const QString& key) {
        return where.isEmpty() ? key : where + QLatin1Char('.') + key;
    }
    bool keys(const QJsonObject& object, const QString& where, std::initializer_list<const char*> allowed);
    bool text(const QJsonObject& object, const QString& where, const char* key, bool required, QString* out);
    bool number(const QJsonObject& object, const QString& where, const char* key, double max, double* out);
    bool colour(const QJsonValue& value, const QString& where, uint32_t* out);
    bool array(const QJsonObject& object, const QString& where, const char* key, QJsonArray* out);
    bool object(const QJsonValue& value, const QString& where, QJsonObject* out);
    bool sheet(const QJsonObject& entry, const QString& where, LayoutSheet* out);
    bool sheetName(const QString& name, const QString& where);
    bool column(const QJsonObject& entry, const QString& where, LayoutColumn* out);
    bool headerRow(const QJsonObject& entry, const QString& where, LayoutHeaderRow* out);
    bool severityFills(const QJsonObject& root, ReportLayout* layout);
    bool severityNames(const QJsonObject& root, ReportLayout* layout);

    // A later fail would overwrite this, so a caller must not report again after a reader has
    // returned false.
    QString mError;
    // Names of the sheets accepted so far, in lower case.
    QSet<QString> mSheetNames;
};

// Unknown keys are faults, so a misspelt optional key such as "widht" is reported instead of
// silently leaving the default in force. The comparison respects case.
bool LayoutParser::keys(const QJsonObject& object, const QString& where, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == QLatin1String(key);
        if (!known) return fail(at(where, it.key()), QStringLiteral("unknown key"));
    }
    return true;
}

// An optional key that is missing leaves *out alone, so callers store the default there first. An
// optional key that is present must still be a string, though it may be empty; a required one may
// not.
bool LayoutParser::text(const QJsonObject& object, const QString& where, const char* key, bool required, QString* out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() && !required) return true;
    if (!value.isString() || (required && value.toString().isEmpty()))
        return fail(at(where, QLatin1String(key)), QStringLiteral("a non-empty text is required"));
    *out = value.toString();
    return true;
}

bool LayoutParser::number(const QJsonObject& object, const QString& where, const char* key, double max, double* out) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing number keeps the value already in *out. A JSON null is not undefined and is
    // rejected below.
    if (value.isUndefined()) return true;
    // Both ends are allowed: with a maximum of 255, the widths 0 and 255 pass and 255.5 does not.
    if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > max)
        return fail(at(where, QLatin1String(key)), QStringLiteral("a number from 0 to %1 is required").arg(max));
    *out = value.toDouble();
    return true;
}

bool LayoutParser::colour(const QJsonValue& value, const QString& where, uint32_t* out) {
    // Demanding exactly six hex digits first means the conversion below cannot fail: "#FF8000"
    // loses its "#" and becomes 0xFF8000. Short forms and colour names are refused.
    static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!value.isString() || !rgb.match(value.toString()).hasMatch())
        return fail(where, QStringLiteral("a colour \"#RRGGBB\" is required"));
    *out = value.toString().mid(1).toUInt(nullptr, 16);
    return true;
}

bool LayoutParser::array(const QJsonObject& object, const QString& where, const char* key, QJsonArray* out) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key is undefined and so fails here too, which makes each list read through this
    // method mandatory.
    if (!value.isArray()) return fail(at(where, QLatin1String(key)), QStringLiteral("a list is required"));
    *out = value.toArray();
    return true;
}

bool LayoutParser::object(const QJsonValue& value, const QString& where, QJsonObject* out) {
    if (!value.isObject()) return fail(where, QStringLiteral("an object is required"));
    *out = value.toObject();
    return true;
}

// The order of the steps decides which fault is reported when there are several: unknown root
// keys, version, header fill, severity tables, then the sheets in file order.
bool LayoutParser::parse(const QJsonObject& root, ReportLayout* layout) {
    if (!keys(root, QString(), {"version", "headerFill", "severityFills", "severityNames", "sheets"})) return false;
    // toInt(-1) yields -1 for a missing version, for a text and for a fraction such as 1.5, so all
    // of these are refused like a wrong number.
    if (root.value(QLatin1String("version")).toInt(-1) != 1 || !root.value(QLatin1String("version")).isDouble())
        return fail(QStringLiteral("version"), QStringLiteral("version 1 is required"));
    // The key is looked for first because colour rejects an undefined value; without it the fill
    // already in the layout stays.
    if (root.contains(QLatin1String("headerFill")) &&
        !colour(root.value(QLatin1String("headerFill")), QStringLiteral("headerFill"), &layout->headerFill))
        return false;
    if (!severityFills(root, layout) || !severityNames(root, layout)) return false;
    QJsonArray sheets;
    if (!array(root, QString(), "sheets", &sheets)) return false;
    if (sheets.isEmpty()) return fail(QStringLiteral("sheets"), QStringLiteral("at least one sheet is required"));
    for (int i = 0; i < sheets.size(); ++i) {
        const QString where = QStringLiteral("sheets[%1]").arg(i);
        QJsonObject entry;
        // Made anew for each sheet, so columns or rows of one sheet cannot carry over into the
        // next.
        LayoutSheet sheetLayout;
        if (!object(sheets.at(i), where, &entry) || !sheet(entry, where, &sheetLayout)) return false;
        layout->sheets.append(sheetLayout);
    }
    return true;
}

// The keys of this object are severities chosen by the layout's writer, so they are not checked
// against a fixed list.
bool LayoutParser::severityFills(const QJsonObject& root, ReportLayout* layout) {
    const QJsonValue value = root.value(QLatin1String("severityFills"));
    if (value.isUndefined()) return true;
    QJsonObject fills;
    if (!object(value, QStringLiteral("severityFills"), &fills)) return false;
    for (auto it = fills.begin(); it != fills.end(); ++it) {
        uint32_t fill = 0;
        if (!colour(it.value(), at(QStringLiteral("severityFills"), it.key()), &fill)) return false;
        // Keys are stored trimmed and in lower case, " Error " as "error"; a lookup must bring its
        // severity into the same form.
        layout->severityFills.insert(it.key().trimmed().toLower(), fill);
    }
    return true;
}

bool LayoutParser::severityNames(const QJsonObject& root, ReportLayout* layout) {
    const QJsonValue value = root.value(QLatin1String("severityNames"));
    if (value.isUndefined()) return true;
    QJsonObject names;
    if (!object(value, QStringLiteral("severityNames"), &names)) return false;
    for (auto it = names.begin(); it != names.end(); ++it) {
        // A name of blanks counts as empty and is refused, but an accepted name is stored with its
        // blanks and case as written.
        if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
            return fail(at(QStringLiteral("severityNames"), it.key()), QStringLiteral("a non-empty text is required"));
        layout->severityNames.insert(it.key().trimmed().toLower(), it.value().toString());
    }
    return true;
}

// Reads the parts common to both kinds, then splits on the kind. The key list covers both kinds
// together, so each branch has to refuse the keys that belong to the other.
bool LayoutParser::sheet(const QJsonObject& entry, const QString& where, LayoutSheet* out) {
    if (!keys(entry, where, {"name", "kind", "columns", "rows", "labelWidth", "valueWidth", "imageRowHeight"}) ||
        !text(entry, where, "name", true, &out->name) || !sheetName(out->name, at(where, QStringLiteral("name"))))
        return false;
    // A missing kind or one that is not a string becomes an empty text, which matches neither kind
    // and ends in the error further down.
    const QString kind = entry.value(QLatin1String("kind")).toString();
    if (!number(entry, where, "imageRowHeight", kMaxRowHeight, &out->imageRowHeight)) return false;
    if (kind == QLatin1String("header")) {
        out->kind = LayoutSheet::Kind::Header;
        if (entry.contains(QLatin1String("columns")))
            return fail(at(where, QStringLiteral("columns")), QStringLiteral("a header sheet has rows, not columns"));
        QJsonArray rows;
        // The widths may be left out, but the row list must be there; it may be empty, unlike the
        // columns of a findings sheet.
        if (!number(entry, where, "labelWidth", kMaxWidth, &out->labelWidth) ||
            !number(entry, where, "valueWidth", kMaxWidth, &out->valueWidth) || !array(entry, where, "rows", &rows))
            return false;
        for (int i = 0; i < rows.size(); ++i) {
            const QString rowWhere = QStringLiteral("%1.rows[%2]").arg(where).arg(i);
            QJsonObject rowEntry;
            LayoutHeaderRow row;
            if (!object(rows.at(i), rowWhere, &rowEntry) || !headerRow(rowEntry, rowWhere, &row)) return false;
            out->rows.append(row);
        }
        return true;
    }
    if (kind != QLatin1String("findings"))
        return fail(at(where, QStringLiteral("kind")), QStringLiteral("\"header\" or \"findings\" is required"));
    out->kind = LayoutSheet::Kind::Findings;
    if (entry.contains(QLatin1String("rows")) || entry.contains(QLatin1String("labelWidth")) ||
        entry.contains(QLatin1String("valueWidth")))
        return fail(where, QStringLiteral("a findings sheet has columns, not header rows"));
    QJsonArray columns;
    // The list is checked for presence and size before any column is read, so an oversized list is
    // refused at once.
    if (!array(entry, where, "columns", &columns)) return false;
    if (columns.isEmpty() || columns.size() > kMaxColumns)
        return fail(at(where, QStringLiteral("columns")),
                    QStringLiteral("1 to %1 columns are required").arg(kMaxColumns));
    for (int i = 0; i < columns.size(); ++i) {
        const QString columnWhere = QStringLiteral("%1.columns[%2]").arg(where).arg(i);
        QJsonObject columnEntry;
        LayoutColumn layoutColumn;
        if (!object(columns.at(i), columnWhere, &columnEntry) || !column(columnEntry, columnWhere, &layoutColumn))
            return false;
        // Compared with each earlier column of this sheet, by exact case; another sheet may use
        // the same attribute again.
        for (const LayoutColumn& earlier : out->columns)
            if (earlier.attribute == layoutColumn.attribute)
                return fail(at(columnWhere, QStringLiteral("attribute")),
                            QStringLiteral("the attribute has a column already"));
        out->columns.append(layoutColumn);
    }
    return true;
}

// The workbook's own rules for sheet names; a name it refuses would fail only when writing.
bool LayoutParser::sheetName(const QString& name, const QString& where) {
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // size() counts UTF-16 units, so a character outside the basic plane takes two of the 31. The
    // pattern is unanchored and finds a forbidden character at any position.
    if (name.size() > 31 || forbidden.match(name).hasMatch() || name.startsWith(QLatin1Char('\'')) ||
        name.endsWith(QLatin1Char('\'')))
        return fail(where, QStringLiteral("a sheet name has at most 31 characters, none of []:*?/\\, "
                                          "and does not begin or end with an apostrophe"));
    for (const QChar c : name)
        if (c.unicode() < 0x20) return fail(where, QStringLiteral("a sheet name holds no control characters"));
    // Compared in lower case because Excel treats "Summary" and "SUMMARY" as one name. The name is
    // recorded after the other checks have passed.
    if (mSheetNames.contains(name.toLower())) return fail(where, QStringLiteral("the sheet name is used twice"));
    mSheetNames.insert(name.toLower());
    return true;
}

bool LayoutParser::column(const QJsonObject& entry, const QString& where, LayoutColumn* out) {
    if (!keys(entry, where, {"attribute", "title", "width", "format"}) ||
        !text(entry, where, "attribute", true, &out->attribute))
        return false;
    // Set before the optional title is read, so a column without a title is headed by its
    // attribute. An empty title in the file does replace it.
    out->title = out->attribute;
    // The same pattern: a missing format means text, while an empty one matches no format and is
    // refused.
    QString format = QStringLiteral("text");
    if (!text(entry, where, "title", false, &out->title) || !number(entry, where, "width", kMaxWidth, &out->width) ||
        !text(entry, where, "format", false, &format))
        return false;
    if (format == QLatin1String("text"))
        out->format = CellFormat::Text;
    else if (format == QLatin1String("number"))
        out->format = CellFormat::Number;
    else if (format == QLatin1String("severity"))
        out->format = CellFormat::Severity;
    else
        return fail(at(where, QStringLiteral("format")),
                    QStringLiteral("\"text\", \"number\" or \"severity\" is required"));
    return true;
}

bool LayoutParser::headerRow(const QJsonObject& entry, const QString& where, LayoutHeaderRow* out) {
    // The chain stops at the first fault, so the recorded place is that of the first bad key. All
    // three texts are required and must not be empty.
    return keys(entry, where, {"label", "item", "attribute"}) && text(entry, where, "label", true, &out->label) &&
           text(entry, where, "item", true, &out->item) && text(entry, where, "attribute", true, &out->attribute);
}

}  // namespace

// On failure *error is set and *layout keeps what it held; on success *error is left alone.
bool loadLayout(const QString& path, ReportLayout* layout, QString* error) {
    const auto fail = [&](const QString& why) {
        *error = QStringLiteral("layout file '%1': %2").arg(path, why);
        return false;
    };
    QFile file(path);
    if (!file.exists()) return fail(QStringLiteral("not found"));
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    // Tested before readAll so that a huge file is not pulled into memory. The limit is 1 << 20 =
    // 1048576 bytes, and a file of exactly that size is still read.
    if (file.size() > kMaxLayoutBytes) return fail(QStringLiteral("too large for a layout file"));
    const QByteArray bytes = file.readAll();
    // An xlsx workbook is a ZIP archive and begins with these two letters. Asked before the JSON
    // parse, this gives the user the likely mix-up instead of a syntax error.
    if (bytes.startsWith("PK"))
        return fail(QStringLiteral("a workbook, not this tool's layout file (JSON with the sheets and columns)"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(
            QStringLiteral("not valid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    // A list at the top level is valid JSON and gets past the parser, but has no keys to read.
    if (!document.isObject()) return fail(QStringLiteral("a JSON object is required"));
    LayoutParser parser;
    ReportLayout parsed;
    // Parsed into a local layout, because a fault in a late sheet leaves the earlier sheets
    // already appended to it.
    if (!parser.parse(document.object(), &parsed)) return fail(parser.error());
    *layout = parsed;
    return true;
}
