// The Excel report tool as the module runs it: a report tree saved by the host, the tool started
// with an argument vector, and the workbook read back by a real reader (openpyxl).
#include "RepTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

namespace {

// Runs the report tool as a separate process and judges it by its exit code, log, error output and
// workbook. Most tests build a tree with RepModel and save it, while malformed input is written by
// hand. run() starts the tool and collects a ToolRun, then readWorkbook() has a Python script turn
// the workbook into JSON, which the small lookup helpers read. Files go into one temporary folder
// per test, and args() sends the log to the tool.log that run() reads back. In the findings sheet
// row 0 holds the titles, so finding n stands in row n.
const QString kTool = QStringLiteral(JOV_REPORT_TOOL);
// The installed layout that the tool reads for its sheets and columns. Despite the file's ending
// it is not a workbook: a real one given with -t is refused, as the failure cases below show.
const QString kLayout = QStringLiteral(JOV_INSTALL_DIR "/report_templates/jovReportTemplate.xlsx");

struct ToolRun {
    // Stays -1 when the tool crashed, a value that no test expects.
    int exitCode = -1;
    QString log;
    QString stderrText;
};

class JovReportTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Replaces a file that already exists. It is closed when the function returns, so the tool
    // started afterwards sees all the bytes.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Never a desktop program from a test: no display unless a test gives one.
    static QProcessEnvironment quietEnvironment() {
        // Both variables have to go, since either an X11 or a Wayland display would be enough to
        // open a window.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    ToolRun run(const QStringList& args, const QProcessEnvironment& env = quietEnvironment()) const {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(kTool, args);
        EXPECT_TRUE(process.waitForFinished(120000)) << qPrintable(kTool);
        ToolRun result;
        // After a crash the exit code means nothing, so -1 is reported in its place.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
        // Reads whatever lies under tool.log, whichever log file the arguments named. A test that
        // runs the tool several times removes the file in between, so that it does not read an
        // earlier run's log.
        QFile log(path(QStringLiteral("tool.log")));
        if (log.open(QIODevice::ReadOnly)) result.log = QString::fromUtf8(log.readAll());
        return result;
    }

    // Gives a complete command line. Tests append further options with <<, or write their own list
    // when an option has to be missing.
    QStringList args(const QString& report, const QString& output, const QString& layout = kLayout) const {
        return {QStringLiteral("-t"), layout, QStringLiteral("-x"),   report,
                QStringLiteral("-o"), output, QStringLiteral("-log"), path(QStringLiteral("tool.log"))};
    }

    // The workbook as the reader script sees it; empty when it cannot be read.
    static QJsonObject readWorkbook(const QString& file) {
        QProcess reader;
        reader.start(QStringLiteral(JOV_PYTHON3), {QStringLiteral(JOV_WORKBOOK_READER), file});
        EXPECT_TRUE(reader.waitForFinished(120000));
        const QByteArray out = reader.readAllStandardOutput();
        // A failing script is reported with its error text but does not stop the test. The empty
        // object that follows then makes the later checks fail as well.
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
        return QJsonDocument::fromJson(out).object();
    }

    static QJsonObject sheet(const QJsonObject& book, const QString& name) {
        for (const QJsonValue& s : book.value(QStringLiteral("sheets")).toArray())
            if (s.toObject().value(QStringLiteral("name")).toString() == name) return s.toObject();
        // An unknown sheet gives an empty object, whose rows and pictures read as empty lists.
        return {};
    }

    // Row and column count from 0. QJsonArray gives an undefined value past its end, so a cell
    // that is not there reads as an empty object instead of crashing the test.
    static QJsonObject cell(const QJsonObject& sheetObject, int row, int column) {
        return sheetObject.value(QStringLiteral("rows")).toArray().at(row).toArray().at(column).toObject();
    }

    static QStringList rowTexts(const QJsonObject& sheetObject, int row) {
        QStringList out;
        for (const QJsonValue& c : sheetObject.value(QStringLiteral("rows")).toArray().at(row).toArray())
            out << c.toObject().value(QStringLiteral("v")).toVariant().toString();
        return out;
    }

    QTemporaryDir dir;
};

QImage picture(const QColor& colour) {
    // 48 by 32 is a shape of 1.5 to 1, which the picture test compares with the size in the
    // workbook.
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A step report as the module builds it: header items, then findings under nested levels, then
// a share list whose items must not become rows.
void buildReport(RepModel& model) {
    RepItem* header = model.addRepItem(nullptr, QStringLiteral("ReportHeader"), QString(), QString());
    // The markup has to arrive as plain characters, not as bold text.
    model.addRepItem(header, QStringLiteral("Title"), QStringLiteral("text"), QStringLiteral("Review <b>bold</b>"));
    model.addRepItem(header, QStringLiteral("Customer"), QStringLiteral("name"), QStringLiteral("Ærø Électronique"));
    model.addRepItem(header, QStringLiteral("User"), QStringLiteral("name"), QStringLiteral("tester"));
    model.addRepItem(header, QStringLiteral("Description"), QStringLiteral("text"), QStringLiteral("one\ntwo"));
    model.addRepItem(header, QStringLiteral("Date"), QStringLiteral("date"), QStringLiteral("Monday, 1 January 2024"));
    model.addRepItem(header, QStringLiteral("Software"), QStringLiteral("version"), QStringLiteral("Jov 1.0"));
    RepItem* job = model.addRepItem(header, QStringLiteral("Job"), QStringLiteral("jobName"), QStringLiteral("job1"));
    // Attributes of one item can fill several rows: this one becomes "Step", and the description
    // below becomes "Job description".
    job->addAttribute(QStringLiteral("stepName"), QStringLiteral("pcb"));
    job->addAttribute(QStringLiteral("description"), QStringLiteral("=HYPERLINK(\"http://x\")"));
    model.addRepItem(header, QStringLiteral("TopView"), QStringLiteral("image"), picture(Qt::darkGreen));

    RepItem* body = model.addRepItem(nullptr, QStringLiteral("ReportBody"), QString(), QString());
    // A level's type decides which column its name fills for the findings below it: the Etch level
    // fills "Assessment Area", for instance.
    const auto level = [&](RepItem* parent, const QString& name, const QString& type) {
        RepItem* item = model.addRepItem(parent, QStringLiteral("Level"), QStringLiteral("name"), name);
        item->addAttribute(QStringLiteral("type"), type);
        return item;
    };
    RepItem* area = level(body, QStringLiteral("Etch"), QStringLiteral("Assessment-Area"));
    // The name looks like a formula and ends up in the "Comments" column of the findings under
    // this issue, where it has to stay text.
    RepItem* issue = level(area, QStringLiteral("=1+2"), QStringLiteral("Issue"));
    issue->addAttribute(QStringLiteral("Issue-Severity"), QStringLiteral("High"));
    RepItem* action = level(issue, QStringLiteral("Spacing"), QStringLiteral("Action"));
    action->addAttribute(QStringLiteral("Checklist"), QStringLiteral("DFM checks"));
    RepItem* category = level(action, QStringLiteral("Pad to Pad"), QStringLiteral("Category"));
    // Filed as a group: the picture is the level's, for the findings without their own.
    category->addAttribute(QStringLiteral("Image"), picture(Qt::blue));

    RepItem* f1 =
        model.addRepItem(category, QStringLiteral("Measurement"), QStringLiteral("name"), QStringLiteral("m1"));
    f1->addAttribute(QStringLiteral("Measurement"), QStringLiteral("0.125"));
    f1->addAttribute(QStringLiteral("LocationX"), QStringLiteral("10.5"));
    f1->addAttribute(QStringLiteral("LocationY"), QStringLiteral("-3"));
    // Severities come in two forms: a stored number, where 0 is shown as Red and 1 as Yellow, or a
    // name such as Green on the third finding.
    f1->addAttribute(QStringLiteral("Severity"), QStringLiteral("0"));
    f1->addAttribute(QStringLiteral("Feature1"), QStringLiteral("<b>pad</b>"));
    // A picture of its own, which takes the place of the category's blue one. The second finding
    // has none and gets the blue one.
    f1->addAttribute(QStringLiteral("Image"), picture(Qt::red));

    RepItem* f2 =
        model.addRepItem(category, QStringLiteral("Measurement"), QStringLiteral("name"), QStringLiteral("m2"));
    f2->addAttribute(QStringLiteral("Severity"), QStringLiteral("1"));
    f2->addAttribute(QStringLiteral("Checklist"), QStringLiteral("Own checklist"));
    f2->addAttribute(QStringLiteral("Layer"), QStringLiteral("Ünïcødé 層"));
    // A formula-like text in a column meant for numbers. It must be neither calculated nor turned
    // into a number.
    f2->addAttribute(QStringLiteral("Measurement"), QStringLiteral("=SUM(A1:A9)"));

    // A second issue without severity, picture or category level. Its finding shows that nothing
    // leaks over from the neighbouring issue.
    RepItem* other = level(area, QStringLiteral("Other issue"), QStringLiteral("Issue"));
    RepItem* f3 = model.addRepItem(other, QStringLiteral("Measurement"), QStringLiteral("name"), QStringLiteral("m3"));
    f3->addAttribute(QStringLiteral("Severity"), QStringLiteral("Green"));
    f3->addAttribute(QStringLiteral("Measurement"), QStringLiteral("n/a"));
    f3->addAttribute(QStringLiteral("Category"), QStringLiteral("Own category"));

    // A Measurement item outside the report body. If it were taken for a finding, the log would
    // count 4 instead of 3 and the sheet would have a fifth row.
    RepItem* shareList = model.addRepItem(nullptr, QStringLiteral("KLY_SHARELIST"), QString(), QString());
    model.addRepItem(shareList, QStringLiteral("Measurement"), QStringLiteral("name"), QStringLiteral("decoy"));
}

// The findings columns of the installed layout, by title.
int columnOf(const QJsonObject& findings, const QString& title) {
    const QJsonArray titles = findings.value(QStringLiteral("rows")).toArray().at(0).toArray();
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i).toObject().value(QStringLiteral("v")).toString() == title) return i;
    // Reports the missing title without stopping the test. The 0 that follows just names the first
    // column, so that the lookups after it stay valid.
    ADD_FAILURE() << "no column " << qPrintable(title);
    return 0;
}

TEST_F(JovReportTest, WritesHeaderAndEveryFindingOfASavedReportTree) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    const QString report = path(QStringLiteral("jov_report.xml"));
    // The tool is tested on a file that the host's own model saved, so a change in either side's
    // idea of the format shows up here.
    ASSERT_TRUE(model.saveReport(report));
    const QString output = path(QStringLiteral("report.xlsx"));

    const ToolRun result = run(args(report, output));
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.log + result.stderrText);
    EXPECT_TRUE(result.log.contains(QStringLiteral("wrote 3 findings"))) << qPrintable(result.log);

    const QJsonObject book = readWorkbook(output);
    QStringList names;
    for (const QJsonValue& s : book.value(QStringLiteral("sheets")).toArray())
        names << s.toObject().value(QStringLiteral("name")).toString();
    EXPECT_EQ(names, QStringList({QStringLiteral("Header"), QStringLiteral("Findings")}));

    const QJsonObject header = sheet(book, QStringLiteral("Header"));
    const QList<QStringList> expectedHeader = {
        {QStringLiteral("Title"), QStringLiteral("Review <b>bold</b>")},
        {QStringLiteral("Customer"), QStringLiteral("Ærø Électronique")},
        {QStringLiteral("User"), QStringLiteral("tester")},
        {QStringLiteral("Description"), QStringLiteral("one\ntwo")},
        {QStringLiteral("Date"), QStringLiteral("Monday, 1 January 2024")},
        {QStringLiteral("Software"), QStringLiteral("Jov 1.0")},
        {QStringLiteral("Job"), QStringLiteral("job1")},
        {QStringLiteral("Step"), QStringLiteral("pcb")},
        {QStringLiteral("Job description"), QStringLiteral("=HYPERLINK(\"http://x\")")}};
    for (int r = 0; r < expectedHeader.size(); ++r) {
        EXPECT_EQ(rowTexts(header, r), expectedHeader.at(r)) << "header row " << r;
        // Type "s" is text. It matters most for the job description, which a spreadsheet would
        // otherwise treat as a live link formula.
        EXPECT_EQ(cell(header, r, 1).value(QStringLiteral("t")).toString(), QStringLiteral("s")) << "header row " << r;
    }
    const QJsonArray headerPictures = header.value(QStringLiteral("pictures")).toArray();
    ASSERT_EQ(headerPictures.size(), 1);
    // The picture is tied to its row by the label in column 0, so the test holds even if the
    // header gets more rows.
    EXPECT_EQ(rowTexts(header, headerPictures.at(0)[QStringLiteral("row")].toInt()).value(0),
              QStringLiteral("Top view"));
    EXPECT_EQ(headerPictures.at(0)[QStringLiteral("col")].toInt(), 1);

    const QJsonObject findings = sheet(book, QStringLiteral("Findings"));
    ASSERT_EQ(findings.value(QStringLiteral("rows")).toArray().size(), 4) << "title row and three findings";
    // Freezing at A2 keeps the title row in view while the findings scroll.
    EXPECT_EQ(findings.value(QStringLiteral("freeze")).toString(), QStringLiteral("A2"));
    EXPECT_EQ(cell(findings, 0, 0).value(QStringLiteral("fill")).toString(), QStringLiteral("FFD9E1F2"));
    // Cells are looked up by column title, so the checks do not depend on the order of the columns
    // in the layout.
    const auto at = [&](int row, const char* title) {
        return cell(findings, row, columnOf(findings, QLatin1String(title)));
    };
    const auto text = [&](int row, const char* title) {
        return at(row, title).value(QStringLiteral("v")).toVariant().toString();
    };

    // Values a finding lacks come from its levels: their attribute, else their name by type.
    EXPECT_EQ(text(1, "Assessment Area"), QStringLiteral("Etch"));
    EXPECT_EQ(text(1, "Issue Severity"), QStringLiteral("High"));
    EXPECT_EQ(text(1, "Checklist"), QStringLiteral("DFM checks"));
    // The finding's own checklist wins over the one its action level offers, while the first
    // finding, which has none, inherits "DFM checks".
    EXPECT_EQ(text(2, "Checklist"), QStringLiteral("Own checklist"));
    EXPECT_EQ(text(1, "Category"), QStringLiteral("Pad to Pad"));
    EXPECT_EQ(text(3, "Category"), QStringLiteral("Own category"));
    EXPECT_EQ(text(3, "Comments"), QStringLiteral("Other issue"));
    // No level above the third finding has this attribute, so the cell stays empty; the "High"
    // belongs to the other issue.
    EXPECT_EQ(text(3, "Issue Severity"), QString());
    EXPECT_EQ(text(1, "Feature1"), QStringLiteral("<b>pad</b>"));
    EXPECT_EQ(text(2, "Layer"), QStringLiteral("Ünïcødé 層"));

    // Texts that look like formulas stay text.
    for (const auto& [row, title] : {std::pair<int, const char*>{1, "Comments"}, {2, "Comments"}, {2, "Measurement"}}) {
        EXPECT_EQ(at(row, title).value(QStringLiteral("t")).toString(), QStringLiteral("s")) << row << " " << title;
        EXPECT_TRUE(text(row, title).startsWith(QLatin1Char('='))) << row << " " << title;
    }
    // Numbers as numbers; a text in a number column stays text.
    EXPECT_EQ(at(1, "Measurement").value(QStringLiteral("v")).toDouble(), 0.125);
    EXPECT_EQ(at(1, "Measurement").value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    EXPECT_EQ(at(1, "Location X").value(QStringLiteral("v")).toDouble(), 10.5);
    EXPECT_EQ(at(1, "Location Y").value(QStringLiteral("v")).toDouble(), -3);
    // "n/a" cannot be read as a number and is kept as text, so the content is not lost.
    EXPECT_EQ(at(3, "Measurement").value(QStringLiteral("t")).toString(), QStringLiteral("s"));

    // Severities by name, coloured by the stored level or the name.
    EXPECT_EQ(at(1, "Severity").value(QStringLiteral("fill")).toString(), QStringLiteral("FFFF6B6B"));
    EXPECT_EQ(at(2, "Severity").value(QStringLiteral("fill")).toString(), QStringLiteral("FFFFE066"));
    EXPECT_EQ(at(3, "Severity").value(QStringLiteral("fill")).toString(), QStringLiteral("FF8CD47E"));
    EXPECT_EQ(text(1, "Severity"), QStringLiteral("Red"));
    EXPECT_EQ(at(1, "Severity").value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_EQ(text(2, "Severity"), QStringLiteral("Yellow"));
    EXPECT_EQ(text(3, "Severity"), QStringLiteral("Green"));

    // The finding's own picture and its level's, embedded in their rows and column with the
    // column's title as alt text; the finding under another level has none.
    const QJsonArray pictures = findings.value(QStringLiteral("pictures")).toArray();
    // Three findings but two pictures: the first has its own, the second takes the category's, and
    // the third has neither.
    ASSERT_EQ(pictures.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pictures.at(i)[QStringLiteral("row")].toInt(), i + 1);
        EXPECT_EQ(pictures.at(i)[QStringLiteral("col")].toInt(), columnOf(findings, QStringLiteral("Image")));
        EXPECT_TRUE(pictures.at(i)[QStringLiteral("jpeg")].toBool());
        EXPECT_EQ(pictures.at(i)[QStringLiteral("descr")].toString(), QStringLiteral("Image"));
    }
}

// Drawing anchors are in EMU: 12700 a point, 9525 a pixel.
constexpr double kEmuPerPoint = 12700;
// A point is 12700/9525 = 4/3 of a pixel, so a row of 90 points is 1143000 EMU or 120 pixels tall.
constexpr double kEmuPerPixel = 9525;

// A sheet laid out as a spreadsheet program lays it out, from its row heights and column widths.
class SheetGeometry {
public:
    explicit SheetGeometry(const QJsonObject& sheet)
        : mHeights(sheet.value(QStringLiteral("rowHeights")).toArray()),
          mDefault(sheet.value(QStringLiteral("defaultRowHeight")).toDouble()),
          mWidths(sheet.value(QStringLiteral("columnWidths")).toArray()) {}

    double rowPoints(int row) const {
        // A row without a height of its own comes as a value that is not a number; it then takes
        // the sheet's default.
        const QJsonValue h = mHeights.at(row);
        return h.isDouble() ? h.toDouble() : mDefault;
    }
    double rowEmu(int row) const { return rowPoints(row) * kEmuPerPoint; }
    // A width in characters of the default font as the program's whole pixels.
    double columnEmu(int column) const { return std::floor(mWidths.at(column).toDouble() * 7 + 0.5) * kEmuPerPixel; }

    // The height or width an anchor spans: from its start cell's offset to its end cell's offset.
    double span(const QJsonArray& from, const QJsonArray& to, bool vertical) const {
        // An anchor is four numbers: column, offset in the column, row, offset in the row. The
        // horizontal pair therefore starts at 0 and the vertical pair at 2.
        const int cell = vertical ? 2 : 0;
        double emu = to.at(cell + 1).toDouble() - from.at(cell + 1).toDouble();
        // Adds the full size of every cell from the start cell up to, but not including, the end
        // cell. For row 2 offset 1000 to row 4 offset 500 that is rows 2 and 3, less 500. Within a
        // single cell just the difference of the offsets is left.
        for (int i = from.at(cell).toInt(); i < to.at(cell).toInt(); ++i) emu += vertical ? rowEmu(i) : columnEmu(i);
        return emu;
    }

private:
    QJsonArray mHeights;
    double mDefault;
    QJsonArray mWidths;
};

// Pictures sit inside their own cell at their own size and shape, measured against the sheet's row
// heights and column widths; every row is as tall as its text wraps; the sheets print.
TEST_F(JovReportTest, PicturesSitInTheirCellsRowsFitTheirTextAndSheetsPrint) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    RepItem* header = model.findRepItem(QStringLiteral("ReportHeader"));
    // Much taller than wide, so it has to be scaled down by its height. A picture squeezed to fit
    // its cell would miss the expected shape.
    QImage tall(40, 300, QImage::Format_RGB32);
    tall.fill(Qt::yellow);
    model.addRepItem(header, QStringLiteral("BottomView"), QStringLiteral("image"), tall);
    RepItem* other = model.findRepItem(QStringLiteral("ReportBody"))->child(0)->child(1);  // "Other issue"
    // Added after the third finding, so it becomes row 4 of the findings sheet.
    RepItem* wrapped =
        model.addRepItem(other, QStringLiteral("Measurement"), QStringLiteral("name"), QStringLiteral("m4"));
    wrapped->addAttribute(QStringLiteral("Action"), QString(80, QLatin1Char('w')));  // 18 characters wide
    const QString report = path(QStringLiteral("jov_report.xml"));
    ASSERT_TRUE(model.saveReport(report));
    const QString output = path(QStringLiteral("report.xlsx"));
    const ToolRun result = run(args(report, output));
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.log + result.stderrText);
    const QJsonObject book = readWorkbook(output);

    // The expected width divided by height, looked up by the alt text that each picture carries.
    const QHash<QString, double> aspects = {{QStringLiteral("Top view"), 48.0 / 32},
                                            {QStringLiteral("Bottom view"), 40.0 / 300},
                                            {QStringLiteral("Image"), 48.0 / 32}};
    // Counted because the checks sit inside a loop over the pictures: with none in the workbook
    // the loop would pass without testing anything.
    int pictures = 0;
    for (const char* name : {"Header", "Findings"}) {
        const QJsonObject s = sheet(book, QLatin1String(name));
        const SheetGeometry geometry(s);
        for (const QJsonValue p : s.value(QStringLiteral("pictures")).toArray()) {
            ++pictures;
            const QJsonArray from = p[QStringLiteral("from")].toArray();
            const QJsonArray to = p[QStringLiteral("to")].toArray();
            const QString where =
                QStringLiteral("%1 %2").arg(QLatin1String(name), p[QStringLiteral("descr")].toString());
            // Within its own cell, so that it covers no other...
            EXPECT_EQ(to.at(0).toInt(), from.at(0).toInt()) << qPrintable(where);
            EXPECT_EQ(to.at(2).toInt(), from.at(2).toInt()) << qPrintable(where);
            EXPECT_LE(to.at(1).toDouble(), geometry.columnEmu(to.at(0).toInt())) << qPrintable(where);
            EXPECT_LE(to.at(3).toDouble(), geometry.rowEmu(to.at(2).toInt())) << qPrintable(where);
            // ...the span its anchors give is its size (to a pixel), unstretched.
            const double cx = p[QStringLiteral("cx")].toDouble();
            const double cy = p[QStringLiteral("cy")].toDouble();
            // One pixel of slack, since sizes and offsets are rounded to whole units on the way
            // into the file.
            EXPECT_NEAR(geometry.span(from, to, false), cx, kEmuPerPixel) << qPrintable(where);
            EXPECT_NEAR(geometry.span(from, to, true), cy, kEmuPerPixel) << qPrintable(where);
            EXPECT_NEAR(cx / cy, aspects.value(p[QStringLiteral("descr")].toString()), 0.05) << qPrintable(where);
        }
        // Every row has a height of its own: none is left to the sheet's default.
        const QJsonArray heights = s.value(QStringLiteral("rowHeights")).toArray();
        // A height left to the default comes out as something other than a number, and that is
        // what this catches.
        for (int r = 0; r < heights.size(); ++r) EXPECT_TRUE(heights.at(r).isDouble()) << name << " row " << r;
    }
    EXPECT_EQ(pictures, 4) << "two board sides and two findings' pictures";

    const QJsonObject findings = sheet(book, QStringLiteral("Findings"));
    const SheetGeometry rows(findings);
    // Row 1 holds a finding with a picture, which sets its height to 90 points.
    EXPECT_EQ(rows.rowPoints(1), 90) << "a picture row";
    EXPECT_LT(rows.rowPoints(3), 30) << "a row of one line each";
    // 80 characters at 18 to a line need five lines, since 80 / 18 is about 4.4. At 15 points each
    // that is at least 75. The upper limit below shows that the height comes from the text and is
    // not simply that of a picture row.
    EXPECT_GE(rows.rowPoints(4), 5 * 15) << "80 characters wrapped in 18";
    EXPECT_LT(rows.rowPoints(4), 90);

    const QJsonObject page = findings.value(QStringLiteral("page")).toObject();
    EXPECT_EQ(page[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    EXPECT_TRUE(page[QStringLiteral("fitToPage")].toBool());
    EXPECT_EQ(page[QStringLiteral("fitToWidth")].toInt(), 1);
    // The fallback of -1 keeps a missing setting from passing as the 0 that is expected.
    EXPECT_EQ(page[QStringLiteral("fitToHeight")].toInt(-1), 0) << "as many pages down as it takes";
    // Repeats the title row at the top of every printed page.
    EXPECT_EQ(page[QStringLiteral("printTitleRows")].toString(), QStringLiteral("$1:$1"));
    const QJsonObject headerPage = sheet(book, QStringLiteral("Header")).value(QStringLiteral("page")).toObject();
    EXPECT_TRUE(headerPage[QStringLiteral("fitToPage")].toBool());
    EXPECT_EQ(headerPage[QStringLiteral("fitToWidth")].toInt(), 1);
    EXPECT_EQ(headerPage[QStringLiteral("fitToHeight")].toInt(), 1);
}

// Text the workbook cannot hold as it is, unknown elements and pictures that do not decode.
TEST_F(JovReportTest, CleansTextSkipsUnknownElementsAndKeepsGoingPastABadPicture) {
    // Longer than the 32767 characters that one cell can hold.
    const QString longText(40000, QLatin1Char('x'));
    // The carriage return is written as a character reference because an XML parser turns a raw
    // one into a line feed before the tool sees it. The report also has no header item, a finding
    // inside an unknown element, and a picture whose bytes are no image.
    const QString report = writeFile(
        QStringLiteral("in.xml"),
        QStringLiteral("<?xml version=\"1.0\"?><RepModel version=\"1\"><item tag=\"Report\"><item tag=\"ReportBody\">"
                       "<future><item tag=\"Measurement\"><attr name=\"Severity\">0</attr></item></future>"
                       "<item tag=\"Measurement\"><attr name=\"Measurement\">a&#13;b\tc\nd</attr>"
                       "<attr name=\"Layer\">%1</attr><attr name=\"Image\" kind=\"jpg\">bm90IGEgcGljdHVyZQ==</attr>"
                       "<unknown>ignored</unknown></item>"
                       "</item></item></RepModel>")
            .arg(longText)
            .toUtf8());
    const QString output = path(QStringLiteral("out.xlsx"));
    const ToolRun result = run(args(report, output));
    // None of these flaws is fatal: the workbook is written, the exit code is 0, and each problem
    // is named in the log.
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.log + result.stderrText);
    EXPECT_TRUE(result.log.contains(QStringLiteral("the picture 'Image' cannot be read"))) << qPrintable(result.log);
    EXPECT_TRUE(result.log.contains(QStringLiteral("a cell holds 32767"))) << qPrintable(result.log);
    EXPECT_TRUE(result.log.contains(QStringLiteral("the report has no header"))) << qPrintable(result.log);

    const QJsonObject findings = sheet(readWorkbook(output), QStringLiteral("Findings"));
    ASSERT_EQ(findings.value(QStringLiteral("rows")).toArray().size(), 2) << "the finding inside <future> is skipped";
    const auto text = [&](const char* title) {
        return cell(findings, 1, columnOf(findings, QLatin1String(title))).value(QStringLiteral("v")).toString();
    };
    // The carriage return is dropped, while the tab and the line feed stay.
    EXPECT_EQ(text("Measurement"), QStringLiteral("ab\tc\nd"));
    EXPECT_EQ(text("Layer"), longText.left(32767));
    // The cell says that a picture was there, so the reader does not take the finding for one
    // without a picture.
    EXPECT_EQ(text("Image"), QStringLiteral("(unreadable picture)"));
    EXPECT_TRUE(findings.value(QStringLiteral("pictures")).toArray().isEmpty());
}

// A report far larger than what the reader hands the writer at a time: every finding comes out
// once, in file order, under its own level, and a run of equal texts ends where the text changes.
TEST_F(JovReportTest, ManyFindingsComeOutOnceInFileOrderUnderTheirOwnLevels) {
    // Eight areas of 200 give 1600 findings.
    constexpr int kAreas = 8;
    constexpr int kPerArea = 200;
    RepModel model(QStringLiteral("Report"));
    RepItem* body = model.addRepItem(nullptr, QStringLiteral("ReportBody"), QString(), QString());
    QStringList expected;
    for (int a = 0; a < kAreas; ++a) {
        RepItem* area =
            model.addRepItem(body, QStringLiteral("Level"), QStringLiteral("name"), QStringLiteral("Area %1").arg(a));
        area->addAttribute(QStringLiteral("type"), QStringLiteral("Assessment-Area"));
        for (int k = 0; k < kPerArea; ++k) {
            // A running number over all areas: area 2 with k = 5 gives 405. It is stored as the X
            // location and so identifies each finding in the result.
            const int i = a * kPerArea + k;
            RepItem* finding =
                model.addRepItem(area, QStringLiteral("Measurement"), QStringLiteral("LocationX"), QString::number(i));
            // The layer changes after every seven findings. As 200 is not a multiple of 7, some
            // runs cross into the next area: findings 196 to 202 all have layer 28, while the area
            // changes at 200.
            finding->addAttribute(QStringLiteral("Layer"), QStringLiteral("layer %1").arg(i / 7));
            // A number column whose texts turn from numbers to words and back.
            const bool number = i % 10 < 5;
            finding->addAttribute(QStringLiteral("Measurement"),
                                  number ? QStringLiteral("1.5") : QStringLiteral("n/a"));
            // The whole row as one text. Finding 407 gives "Area 2|407|layer 58|s": 407 / 7 is 58
            // in whole numbers, and a last digit of 5 or more means the measurement is a word.
            expected << QStringLiteral("Area %1|%2|layer %3|%4").arg(a).arg(i).arg(i / 7).arg(number ? "n" : "s");
        }
    }
    const QString report = path(QStringLiteral("many.xml"));
    ASSERT_TRUE(model.saveReport(report));
    const QString output = path(QStringLiteral("many.xlsx"));
    const ToolRun result = run(args(report, output));
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.log + result.stderrText);
    EXPECT_TRUE(result.log.contains(QStringLiteral("wrote %1 findings").arg(kAreas * kPerArea)))
        << qPrintable(result.log);

    const QJsonObject findings = sheet(readWorkbook(output), QStringLiteral("Findings"));
    const QJsonArray rows = findings.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), expected.size() + 1) << "the title row and every finding";
    const int area = columnOf(findings, QStringLiteral("Assessment Area"));
    const int x = columnOf(findings, QStringLiteral("Location X"));
    const int layer = columnOf(findings, QStringLiteral("Layer"));
    const int measurement = columnOf(findings, QStringLiteral("Measurement"));
    for (int i = 0; i < expected.size(); ++i) {
        const auto value = [&](int column) { return cell(findings, i + 1, column).value(QStringLiteral("v")); };
        // Put together in the same order as the expected text, so one comparison covers the area,
        // the position, the layer and the cell type.
        const QString got =
            QStringLiteral("%1|%2|%3|%4")
                .arg(value(area).toString())
                .arg(value(x).toDouble())
                .arg(value(layer).toString(), cell(findings, i + 1, measurement).value(QStringLiteral("t")).toString());
        // Stops at the first difference. One lost or doubled finding shifts all that follow and
        // would otherwise report hundreds of failures.
        ASSERT_EQ(got.toStdString(), expected.at(i).toStdString()) << "finding " << i;
    }
}

// In the table below, 1 is the code for a file that is missing, wrong or cannot be written, and 2
// the one for a faulty command line.
struct FailureCase {
    const char* name;
    int exitCode;
    const char* logText;  // what the log names
};

// Each failure exits non-zero, names the problem in the log and leaves an existing output as it was.
TEST_F(JovReportTest, FailuresExitNonZeroWithTheProblemInTheLog) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    const QString good = path(QStringLiteral("good.xml"));
    ASSERT_TRUE(model.saveReport(good));
    QString deep = QStringLiteral("<RepModel version=\"1\"><item tag=\"Report\"><item tag=\"ReportBody\">");
    for (int i = 0; i < 300; ++i) deep += QStringLiteral("<item tag=\"Level\">");
    // 302 closing tags: 300 for the levels, one for the report body and one for the report. The
    // file is well-formed, so the depth is the sole reason to refuse it.
    for (int i = 0; i < 302; ++i) deep += QStringLiteral("</item>");
    deep += QStringLiteral("</RepModel>");
    const QString output = path(QStringLiteral("out.xlsx"));
    const QString missing = path(QStringLiteral("nothing/here.xml"));
    // The misspelt key is intended. The message has to give its full place in the layout, so that
    // the user can find it.
    const QString layoutTypo = writeFile(QStringLiteral("typo.json"),
                                         R"({"version": 1, "sheets": [{"name": "F", "kind": "findings",
                                             "columns": [{"attribute": "Severity", "widht": 3}]}]})");
    // A slash is not allowed in the name of a worksheet.
    const QString sheetName = writeFile(QStringLiteral("sheet.json"),
                                        R"({"version": 1, "sheets": [{"name": "a/b", "kind": "findings",
                                            "columns": [{"attribute": "Severity"}]}]})");
    // Begins with the signature of a zip archive, as every xlsx workbook does. The rest does not
    // matter for this case.
    const QString workbook = writeFile(QStringLiteral("real.xlsx"), QByteArray("PK\x03\x04 not a layout"));
    const QString badJson = writeFile(QStringLiteral("bad.json"), "{\"version\": 1,");
    const QString truncated = writeFile(QStringLiteral("truncated.xml"),
                                        "<RepModel version=\"1\"><item tag=\"Report\"><item tag=\"ReportBody\">"
                                        "<item tag=\"Measurement\"><attr name=\"Severity\">1</attr>");
    // Declares an entity and uses it, so the file needs its document type declaration. The tool
    // refuses such declarations outright instead of expanding them.
    const QString dtd =
        writeFile(QStringLiteral("dtd.xml"),
                  "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\">]>"
                  "<RepModel version=\"1\"><item tag=\"Report\"><attr name=\"x\">&a;</attr></item></RepModel>");
    // 3000 good findings come before the break, so the error turns up when much of the report has
    // already been handled. Even then the earlier output has to stay as it was.
    QByteArray broken = "<RepModel version=\"1\"><item tag=\"Report\"><item tag=\"ReportBody\">";
    for (int i = 0; i < 3000; ++i) broken += "<item tag=\"Measurement\"><attr name=\"Severity\">1</attr></item>";
    const QString brokenLate = writeFile(QStringLiteral("broken.xml"), broken + "<item tag=\"Measurement\"><at");
    const QString notReport = writeFile(QStringLiteral("page.xml"), "<html><body/></html>");
    const QString tooDeep = writeFile(QStringLiteral("deep.xml"), deep.toUtf8());

    const QString log = path(QStringLiteral("tool.log"));
    // Each text is a part of the expected message, long enough to tell the cases apart. The
    // command line cases keep a usable -log option, because the message is looked for in the log
    // as well.
    const QList<QPair<FailureCase, QStringList>> cases = {
        {{"missing layout", 1, "not found"}, args(good, output, path(QStringLiteral("none.xlsx")))},
        {{"layout is a workbook", 1, "a workbook, not this tool's layout file"}, args(good, output, workbook)},
        {{"layout not JSON", 1, "not valid JSON"}, args(good, output, badJson)},
        {{"layout key misspelt", 1, "sheets[0].columns[0].widht: unknown key"}, args(good, output, layoutTypo)},
        {{"bad sheet name", 1, "sheets[0].name: a sheet name"}, args(good, output, sheetName)},
        {{"missing report", 1, "nothing/here.xml': not found"}, args(missing, output)},
        {{"truncated report", 1, "Premature end of document"}, args(truncated, output)},
        {{"report broken after many findings", 1, "Premature end of document"}, args(brokenLate, output)},
        {{"report with a DTD", 1, "document type declarations"}, args(dtd, output)},
        {{"not a report", 1, "not a report file"}, args(notReport, output)},
        {{"nested too deep", 1, "items nested too deep"}, args(tooDeep, output)},
        {{"output folder missing", 1, "cannot be written"}, args(good, path(QStringLiteral("no/such/out.xlsx")))},
        {{"output is a folder", 1, "cannot be written"}, args(good, dir.path())},
        {{"output is the report", 1, "is also the report file"}, args(good, good)},
        {{"missing -o", 2, "option -o is missing"},
         {QStringLiteral("-t"), kLayout, QStringLiteral("-x"), good, QStringLiteral("-log"), log}},
        {{"unknown option", 2, "unknown option '-p'"}, args(good, output) << QStringLiteral("-p")},
        {{"option twice", 2, "option -t is given twice"}, args(good, output) << QStringLiteral("-t") << kLayout},
        {{"option without value", 2, "option -x needs a file path"},
         {QStringLiteral("-t"), kLayout, QStringLiteral("-o"), output, QStringLiteral("-log"), log,
          QStringLiteral("-x")}},
    };
    for (const auto& [expected, arguments] : cases) {
        SCOPED_TRACE(expected.name);
        // Written anew for every case, so each one proves for itself that the output was left
        // alone.
        writeFile(QStringLiteral("out.xlsx"), "earlier report");
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, expected.exitCode);
        EXPECT_TRUE(result.log.contains(QStringLiteral(" ERROR ")) &&
                    result.log.contains(QString::fromUtf8(expected.logText)))
            << qPrintable(result.log);
        // The same message must reach the error output, where a caller sees it without opening the
        // log.
        EXPECT_TRUE(result.stderrText.contains(QString::fromUtf8(expected.logText))) << qPrintable(result.stderrText);
        QFile kept(output);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier report"));
        // run() reads any tool.log it finds, so a log left behind could make the next case pass on
        // this one's text.
        QFile::remove(log);
    }
}

// Two options that name one file, also through a link or another spelling of its path: nothing
// is written, least of all over an input.
TEST_F(JovReportTest, EveryClashBetweenItsFilesIsRefused) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    const QString report = path(QStringLiteral("report.xml"));
    ASSERT_TRUE(model.saveReport(report));
    QFile reportFile(report);
    ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
    // Kept in memory to compare with after each case, since several of them name the report as a
    // file to be written.
    const QByteArray reportBytes = reportFile.readAll();
    reportFile.close();
    const QString layout = path(QStringLiteral("layout.json"));
    // A copy, because one case names the layout as the log. A tool that failed to refuse it would
    // otherwise damage the installed file.
    ASSERT_TRUE(QFile::copy(kLayout, layout));
    ASSERT_TRUE(QFile::link(report, path(QStringLiteral("report_link.xml"))));
    // The folder has to exist for the path "sub/../report.xml" to lead back to the report.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString viaSub = path(QStringLiteral("sub/../report.xml"));
    const QString output = path(QStringLiteral("out.xlsx"));
    const QString log = path(QStringLiteral("tool.log"));
    // Sets all four paths freely, unlike args(), which fixes the log.
    const auto command = [](const QString& t, const QString& x, const QString& o, const QString& l) {
        return QStringList{QStringLiteral("-t"), t, QStringLiteral("-x"),   x,
                           QStringLiteral("-o"), o, QStringLiteral("-log"), l};
    };
    const QString link = path(QStringLiteral("report_link.xml"));
    // The message repeats the path as it was given on the command line, so a link or a detour is
    // named as the user wrote it and not as the file it leads to.
    const auto clash = [](const char* first, const QString& file, const char* second) {
        return QStringLiteral("the %1 file '%2' is also the %3 file")
            .arg(QLatin1String(first), file, QLatin1String(second));
    };
    struct Case {
        const char* name;
        QStringList arguments;
        QString says;
    };
    const Case cases[] = {
        {"log is the report", command(layout, report, output, report), clash("log", report, "report")},
        {"log is the report through a link", command(layout, report, output, link), clash("log", link, "report")},
        {"log is the layout", command(layout, report, output, layout), clash("log", layout, "layout")},
        {"log is the output", command(layout, report, output, output), clash("output", output, "log")},
        {"layout is the report", command(viaSub, report, output, log), clash("layout", viaSub, "report")},
        {"output is the report through a link", command(layout, report, link, log), clash("output", link, "report")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        // Checked on the error output, since in most of these cases the log itself is part of the
        // clash and must not be written.
        EXPECT_TRUE(result.stderrText.contains(c.says)) << qPrintable(result.stderrText);
        QFile kept(report);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), reportBytes);
        // No case gets as far as creating the output, even when the output path itself is not the
        // one that clashes with an input.
        EXPECT_FALSE(QFile::exists(output));
        QFile layoutKept(layout);
        QFile original(kLayout);
        ASSERT_TRUE(layoutKept.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_EQ(layoutKept.readAll(), original.readAll());
    }
}

TEST_F(JovReportTest, WithoutAWritableLogTheProblemGoesToStderr) {
    // The report named here does not exist. The expected message is still the one about the log,
    // so the log option is dealt with before the report is opened.
    const QStringList noLog = {QStringLiteral("-t"), kLayout,
                               QStringLiteral("-x"), path(QStringLiteral("a.xml")),
                               QStringLiteral("-o"), path(QStringLiteral("a.xlsx"))};
    ToolRun result = run(noLog);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.stderrText.contains(QStringLiteral("option -log is missing"))) << qPrintable(result.stderrText);

    // Here the option is given but its folder is missing. That is a problem with a file, not with
    // the command line, so the code is 1 instead of 2.
    result = run(QStringList(noLog) << QStringLiteral("-log") << path(QStringLiteral("no/such/folder/tool.log")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stderrText.contains(QStringLiteral("cannot be written"))) << qPrintable(result.stderrText);
}

TEST_F(JovReportTest, OpenIsSkippedWithoutADisplay) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    const QString report = path(QStringLiteral("in.xml"));
    ASSERT_TRUE(model.saveReport(report));
    const QString output = path(QStringLiteral("out.xlsx"));
    const ToolRun result = run(args(report, output) << QStringLiteral("-open"));
    // Asking to open the workbook where there is no display is not a failure: the file is written
    // and the log says why nothing opened.
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.log);
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_TRUE(result.log.contains(QStringLiteral("no display"))) << qPrintable(result.log);
}

#ifdef Q_OS_LINUX
// The desktop opener gets the workbook's path as one argument, however it is spelt: no shell.
TEST_F(JovReportTest, OpenHandsThePathToTheDesktopOpenerAsOneArgument) {
    RepModel model(QStringLiteral("Report"));
    buildReport(model);
    const QString report = path(QStringLiteral("in.xml"));
    ASSERT_TRUE(model.saveReport(report));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    const QString record = path(QStringLiteral("opened.txt"));
    // Stands in for the desktop opener and records the number of arguments and then each argument,
    // all followed by a bar. It writes to a temporary name and renames that at the end, so the
    // file that the test waits for is complete as soon as it appears.
    const QString opener = writeFile(
        QStringLiteral("bin/xdg-open"),
        QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Quotes, a semicolon, spaces and a command substitution: a shell would split this name or run
    // a part of it. The path has to arrive unchanged.
    const QString output = path(QStringLiteral("it's a \"report\"; $(true).xlsx"));

    QProcessEnvironment env = quietEnvironment();
    // Any value will do to make the tool believe in a display, since the script does not connect
    // to one.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The script's folder comes first, so it is found before an installed opener. The rest of the
    // path is kept because the script itself needs mv.
    env.insert(QStringLiteral("PATH"),
               path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    const ToolRun result = run(args(report, output) << QStringLiteral("-open"), env);
    EXPECT_EQ(result.exitCode, 0) << qPrintable(result.log);
    // The tool may end before the opener has finished, so the test looks for the record up to 100
    // times, 50 ms apart, which makes about five seconds at most.
    for (int i = 0; i < 100 && !QFile::exists(record); ++i) QThread::msleep(50);
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "the opener did not run";
    // "1" is the argument count. A path split at its spaces would give a higher number and more
    // bars.
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), QStringLiteral("1|%1|").arg(output));

    // Written but not opened is not success either.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("empty")));
    // The path now holds just an empty folder, so no opener can be found.
    env.insert(QStringLiteral("PATH"), path(QStringLiteral("empty")));
    const ToolRun unopened = run(args(report, output) << QStringLiteral("-open"), env);
    // A code of its own, apart from 1 and 2, tells a caller that the workbook exists even though
    // it could not be shown.
    EXPECT_EQ(unopened.exitCode, 3);
    EXPECT_TRUE(unopened.log.contains(QStringLiteral("was written but cannot be opened"))) << qPrintable(unopened.log);
    EXPECT_TRUE(QFile::exists(output));
}
#endif

}  // namespace
