// The tool's own layout file: which sheets the workbook has, their columns, widths and cell
// formats. It is JSON (the module looks it up under the name "jovReportTemplate.xlsx", so the
// name stays while the content is this tool's own format, not a workbook).
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

enum class CellFormat { Text, Number, Severity };

// A column of the findings sheet: the finding attribute it shows and how.
struct LayoutColumn {
    QString attribute;
    QString title;
    double width = 12;
    CellFormat format = CellFormat::Text;
};

// A label/value row of the header sheet: an attribute of one "ReportHeader" child item.
struct LayoutHeaderRow {
    QString label;
    QString item;
    QString attribute;
};

struct LayoutSheet {
    enum class Kind { Header, Findings };
    QString name;
    Kind kind = Kind::Findings;
    QVector<LayoutColumn> columns;  // findings
    QVector<LayoutHeaderRow> rows;  // header
    double labelWidth = 20;  // header
    double valueWidth = 60;  // header
    double imageRowHeight = 80;  // points; the height of a row that holds a picture
};

struct ReportLayout {
    QVector<LayoutSheet> sheets;
    uint32_t headerFill = 0xD9E1F2;
    // Severity cell fills by the stored text or its name, trimmed and in lower case ("0", "red", ...).
    QHash<QString, uint32_t> severityFills;
    // The name a severity cell shows for a stored text, trimmed and in lower case ("0" -> "Red").
    QHash<QString, QString> severityNames;
};

// Reads and checks a layout file; false with a message naming the file and the fault.
bool loadLayout(const QString& path, ReportLayout* layout, QString* error);
