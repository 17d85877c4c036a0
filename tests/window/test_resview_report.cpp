// Report generation of the result window through the exports and the line command: XML, HTML and
// Excel files read back with real readers, the header dialogue's settings, and every failure
// ending in a message and a non-zero status.
#include "window_fixture.h"

#include "RepTree.h"
#include "ReportHeaderDialogue.h"
#include "base/jov_status.h"
#include "entry/jov_exports.h"
#include "reports/jov_reporthtml.h"
#include "reports/jov_stepreport.h"
#include "ruv.h"
#include "tav.h"
#include "window/jov_resview.h"
#include "window/jov_resview_settings.h"
#include "world/HostWorld.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPair>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Holds the characters that markup treats specially (angle brackets, ampersand, double quote) plus
// a tab and a line break, which separate cells and rows in the intermediate table text. The
// fixture puts it into the finding's issue and parameters() into the header texts, so a writer
// that leaves one place unescaped changes what the readers give back.
const QString kHostile = QStringLiteral("<script>alert('x')</script> & \"quoted\"\tTab\nLine");

// Runs a Python script on file and returns the JSON object it prints. A failed run is recorded as
// a non-fatal failure and gives an empty object, so the caller carries on: each lookup then yields
// a null value and each array a size of 0. Callers therefore check a size or isEmpty() with an
// ASSERT before they index rows.
QJsonObject runReader(const QString& script, const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral(JOV_PYTHON3), {script, file});
    // waitForFinished() is false for a process that did not start as well as for one still running
    // after 60 seconds. It is tested first, so the exit code is read just for a process that has
    // ended.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not JSON parses to a null document, whose object() is empty. No failure is
    // recorded on this path, so it shows up in the caller's own checks.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The first error of a well-formedness read, empty when there is none.
QString xmlError(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot open");
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) xml.readNext();
    // atEnd() turns true on a parse error as well as at the end of the document, so the loop also
    // stops at the first malformed token. hasError() tells the two apart.
    return xml.hasError() ? xml.errorString() : QString();
}

// Opens the fixture's step in a result window, makes sure the window has a report model and files
// one finding in it. Tests write a parameters file with parameters(), run the export through
// generate(), which returns its status, and then read the written file, the log or the recorded
// host calls. Windows are off after SetUp(); a test that needs a dialogue or a box turns them on
// around that one call and off again.
class ReportGenerationTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The names are set before the open because tests look for them in the output: the step
        // name comes back as the Job item's stepName and is the last folder of the share list's
        // path. The angle brackets in the customer's name check the escaping of a text that comes
        // from the job rather than from the parameters file.
        step->name = QStringLiteral("pcb");
        host::world().jobs.back()->customer = QStringLiteral("ACME <Boards>");
        ASSERT_EQ(jov__proxy_open_jov(step->id, &jovNum, 0, 0, 0, "Etch"), 0);
        rv = jov_instances[jovNum].rv;
        ASSERT_TRUE(rv);
        // The open read the step's report entity, which owns the model; without one the test
        // makes and owns it.
        const bool hadReport = rv->report() != nullptr;
        // Whether a report existed has to be recorded before this call. Afterwards there is a
        // model in either case, and nothing would tell whether the report entity or the test has
        // to delete it.
        RepModel* report = rv->createReport();
        ASSERT_TRUE(report);
        if (!hadReport) {
            ownedReport.reset(report);
            // A model the test made is set up before addFinding() runs, since that looks up the
            // ReportBody item and hangs the finding below it.
            rv->readReport(-1, out.filePath("none.xml"));
        }
        // This is the single Measurement that several tests count on: one Measurement item in the
        // XML, one table row in the HTML page, and one item that a report reset takes to zero.
        addFinding(report, kHostile);
        // With windows off a question is answered without being shown: the overwrite question gets
        // No and the reset question gets no Ok. A second generation to the same XML path therefore
        // needs the file removed first.
        host::testing::setWindowsOff(true);
    }

    // One finding under an area and an issue level, as the result pages file them.
    static void addFinding(RepModel* report, const QString& issue, const QString& severity = QStringLiteral("0")) {
        // Builds ReportBody, Level "Etch", Level issue, Measurement. Each call adds a new pair of
        // levels, even for an issue that is already there. The area is set on the outer level and
        // not on the Measurement, so a report column "Assessment-Area" can be filled just by
        // looking up through the parents.
        RepItem* body = report->findRepItem(QStringLiteral("ReportBody"));
        RepItem* area = report->addRepItem(body, QStringLiteral("Level"), QStringLiteral("type"),
                                           QStringLiteral("Assessment-Area"));
        area->addAttribute(QStringLiteral("name"), QStringLiteral("Etch"));
        RepItem* level =
            report->addRepItem(area, QStringLiteral("Level"), QStringLiteral("type"), QStringLiteral("Issue"));
        level->addAttribute(QStringLiteral("name"), issue);
        // The severity is the stored level as text, "0" to "3" in these tests. The XML keeps it as
        // it is; the HTML page and the workbook turn it into a name, such as "0" into "Red".
        RepItem* m = report->addRepItem(level, QStringLiteral("Measurement"), QStringLiteral("Severity"), severity);
        m->addAttribute(QStringLiteral("Measurement"), QStringLiteral("0.050 mm"));
        m->addAttribute(QStringLiteral("Issue"), issue);
        m->addAttribute(QStringLiteral("Layer"), QStringLiteral("top"));
    }

    // A report-parameters file choosing format, with the header texts.
    QString parameters(int format, const QString& title = kHostile, bool open = false,
                       const QString& xmlPath = QString()) {
        // Every call writes the same file, so a path returned earlier refers to the newest
        // settings. A test that edits the file has to do so after its last call of parameters(),
        // or the edit is lost.
        const QString path = out.filePath(QStringLiteral("params.ini"));
        // QSettings merges into an existing file. Without the removal, a key that this function
        // does not set on every call, such as xmlPath or a test's own excelTemplate, would carry
        // over from the call before.
        QFile::remove(path);
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup("ReportHeader");
        ini.setValue("format", format);
        ini.setValue("title", title);
        ini.setValue("description", kHostile);
        ini.setValue("jobDescription", kHostile);
        ini.setValue("openInWebBrowser", open);
        ini.setValue("columns", QStringList{"Severity", "Issue", "Layer", "Measurement", "Assessment-Area"});
        // Left out when empty, so that the parameters name no target of their own and the path
        // given to generate() is the one in play.
        if (!xmlPath.isEmpty()) ini.setValue("xmlPath", xmlPath);
        ini.endGroup();
        ini.sync();
        return path;
    }

    int generate(const QString& params, const QString& target) {
        // The byte arrays are temporaries that live until the end of this full expression, so the
        // two pointers are valid for the whole call but not after it. For the formats XML (0) and
        // Excel (2) the target is a file, for HTML (1) it is a folder.
        return jov__proxy_generate_jov_report(jovNum, params.toLocal8Bit().constData(),
                                              target.toLocal8Bit().constData());
    }

    // The lines pile up until clearLog(). Tests read back() as the latest message, so a test that
    // provokes several failures clears the log or relies on the last one being its own.
    std::vector<std::string> errors() const { return host::testing::logLines("ERROR"); }

    void TearDown() override {
        // The base teardown runs while the test's own model still exists, so whatever in it
        // reaches the window's report finds a live object. Releasing the model first would leave
        // the window with a dangling pointer.
        WindowTest::TearDown();
        ownedReport.reset();
    }

    // Set just when the open brought no report. When the step's report entity owns the model this
    // stays null, because a second owner would delete the model twice.
    std::unique_ptr<RepModel> ownedReport;
    QTemporaryDir out;
    int jovNum = -1;
    Resview* rv = nullptr;
};

TEST_F(ReportGenerationTest, XmlReportReadsBackIntoTheSameTreeWithHeaderAndExtension) {
    // Neither sub nor sub/dir exists, so the generation has to create the folders on the way to
    // the file.
    const QString path = out.filePath(QStringLiteral("sub/dir/report.xml"));
    ASSERT_EQ(generate(parameters(0), path), 0);
    EXPECT_EQ(xmlError(path), QString());
    QProcess lint;
    // A second parser besides Qt's checks the file. With --noout xmllint prints nothing but
    // errors, and its exit code is 0 for a well-formed document.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    const RepItem* header = back.findRepItem(QStringLiteral("ReportHeader"));
    ASSERT_TRUE(header);
    QStringList tags;
    for (int i = 0; i < header->childCount(); ++i) tags << header->child(i)->tag();
    EXPECT_EQ(tags, (QStringList{"Title", "Customer", "User", "Description", "Date", "Software", "Job", "TopView",
                                 "BottomView", "PellamLogo", "CustomerLogo"}));
    // XML readers turn a raw tab or line break inside an attribute value into a space. Where a
    // text is stored as an attribute, this exact match therefore needs both written as character
    // references, not just the markup characters escaped.
    EXPECT_EQ(back.findRepItem(QStringLiteral("Title"))->attribute("text"), kHostile);
    EXPECT_EQ(back.findRepItem(QStringLiteral("Customer"))->attribute("name"), "ACME <Boards>");
    EXPECT_EQ(back.findRepItem(QStringLiteral("Job"))->attribute("stepName"), "pcb");
    EXPECT_FALSE(repImageFromText(back.findRepItem(QStringLiteral("TopView"))->attribute("image")).isNull());
    EXPECT_FALSE(repImageFromText(back.findRepItem(QStringLiteral("PellamLogo"))->attribute("image")).isNull())
        << "the install tree ships the product logo";
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("Measurement")), 1);
    EXPECT_EQ(back.findRepItem(QStringLiteral("Measurement"))->attribute("Issue"), kHostile);
    EXPECT_EQ(back.findRepItem(QStringLiteral("Measurement"))->attribute("Severity"), "0") << "the stored level";
    EXPECT_EQ(back.findRepItem(QStringLiteral("Display"))->attribute("Units").isEmpty(), false);
    EXPECT_GT(back.countItemsByTag(QStringLiteral("BareBoardValue")), 0);
    EXPECT_GT(back.countItemsByTag(QStringLiteral("NetValue")), 0);

    // A second generation replaces header and extension: nothing doubles.
    const int bareBoard = back.countItemsByTag(QStringLiteral("BareBoardValue"));
    const int parts = back.countItemsByTag(QStringLiteral("part"));
    // With the file still there the overwrite question would be answered No and the generation
    // would return kReportNotWritten instead of 0.
    QFile::remove(path);
    ASSERT_EQ(generate(parameters(0), path), 0);
    // The same object is loaded a second time, so the counts below also depend on loadReport()
    // replacing the earlier tree. Adding to it would double them even for a correct file.
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("BareBoardValue")), bareBoard);
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("part")), parts);
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("Title")), 1);
    // BOM rows never stand at the report's top level.
    for (int i = 0; i < back.mainItem()->childCount(); ++i)
        EXPECT_NE(back.mainItem()->child(i)->tag(), QStringLiteral("PartNumber"));
}

TEST_F(ReportGenerationTest, HostOutputPathOverridesTheDialoguesAndNoKeepsAnExistingFile) {
    const QString fromDialogue = out.filePath(QStringLiteral("dialogue.xml"));
    const QString fromHost = out.filePath(QStringLiteral("host.xml"));
    // Two targets compete here: the parameters file names dialogue.xml and the call names
    // host.xml. The call's target wins and is also stored in the dialogue, as the path read back
    // below shows.
    ASSERT_EQ(generate(parameters(0, "T", false, fromDialogue), fromHost), 0);
    EXPECT_TRUE(QFile::exists(fromHost));
    EXPECT_FALSE(QFile::exists(fromDialogue));
    EXPECT_EQ(rv->reportHeaderDialogue()->getReportPath(ReportFormatXml), fromHost);

    // The file exists: without windows the question answers No, nothing is written and no box
    // shown, but the status and the log say that there is no report.
    QFile file(fromHost);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    // Cleared so that the checks on errors and on the last warning speak of the next generation
    // alone.
    host::testing::clearLog();
    EXPECT_EQ(generate(parameters(0), fromHost), jov::kReportNotWritten);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
    file.close();
    EXPECT_TRUE(errors().empty());
    ASSERT_FALSE(host::testing::logLines("WARNING").empty());
    EXPECT_NE(host::testing::logLines("WARNING").back().find("exists and is kept; no report is written"),
              std::string::npos);

    // With windows, Yes replaces it.
    host::testing::setWindowsOff(false);
    // The question box blocks generate() in an event loop of its own, so the click has to be
    // queued beforehand; the timer fires inside that loop. If no box is up by then, the cast gives
    // null and nothing is clicked.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(generate(parameters(0), fromHost), 0);
    host::testing::setWindowsOff(true);
    // The file held "mine", which is not XML, so a clean parse shows that the content was replaced
    // and not just that the status was 0.
    EXPECT_EQ(xmlError(fromHost), QString());
}

// A parameters file that no dialogue wrote is refused, not taken silently: no report and a status.
TEST_F(ReportGenerationTest, UnknownFormatsAndEndlessColumnsAreRefused) {
    QStringList endless;
    for (int i = 0; i < 100000; ++i) endless << QStringLiteral("Severity");
    struct Case {
        const char* name;
        const char* key;
        QVariant value;
        // Part of the expected message. The first case checks the whole list of formats, the
        // others just enough to see the refused value quoted.
        const char* says;
    };
    const Case cases[] = {
        {"format 99", "format", 99, "the report format '99' is none of 0 (XML), 1 (HTML) and 2 (Excel)"},
        {"format -1", "format", -1, "the report format '-1' is none of"},
        {"format text", "format", QStringLiteral("xlsx"), "the report format 'xlsx' is none of"},
        {"100,000 columns", "columns", endless, "it lists 100000 report columns, more than the 30 there are"},
    };
    const QString target = out.filePath(QStringLiteral("refused.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every case, so that exactly one key is out of order: the value changed by
        // the case before went with the removed file.
        const QString params = parameters(0);
        {
            // The inner scope ends the QSettings object, which writes its change to disk, before
            // generate() opens the file. The key "ReportHeader/format" is the same entry that
            // parameters() sets through beginGroup().
            QSettings ini(params, QSettings::IniFormat);
            ini.setValue(QStringLiteral("ReportHeader/%1").arg(QLatin1String(c.key)), c.value);
        }
        host::testing::clearLog();
        EXPECT_EQ(generate(params, target), jov::kReportNotWritten);
        // The refused runs must leave nothing behind for the last step too: an existing target
        // would bring up the overwrite question, and the valid parameters would end in
        // kReportNotWritten.
        EXPECT_FALSE(QFile::exists(target));
        ASSERT_FALSE(errors().empty());
        EXPECT_NE(errors().back().find(c.says), std::string::npos) << errors().back();
    }
    // The dialogue's own file is taken.
    EXPECT_EQ(generate(parameters(0), target), 0);
    EXPECT_TRUE(QFile::exists(target));
}

// Capped as the window's settings file is: a larger file is not read, the defaults stand.
TEST_F(ReportGenerationTest, AnOversizedParametersFileIsNotRead) {
    const QString params = parameters(0, QStringLiteral("From the big file"));
    {
        // The filler goes behind the valid keys, so the title is still there to be read and just
        // the size can keep it out.
        QFile file(params);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Each line is 2 + 1022 + 1 = 1025 bytes and starts as an INI comment, so the file stays
        // well-formed. With the limit of 4194304 bytes named in the warning, the loop runs for n =
        // 0 to 4092, which is 4093 lines or 4195325 bytes: over the limit even without the keys in
        // front.
        const QByteArray filler = "; " + QByteArray(1022, 'x') + "\n";
        for (qint64 n = 0; n <= jov::ResviewSettings::kMaxFileSize / filler.size(); ++n) file.write(filler);
    }
    host::testing::clearLog();
    const QString target = out.filePath(QStringLiteral("big.xml"));
    // An oversized file is no failure: the status is 0 and a warning is logged. That the target
    // then loads as a report shows that XML is written without a format from the file.
    ASSERT_EQ(generate(params, target), 0);
    bool logged = false;
    for (const std::string& line : host::testing::logLines("WARNING"))
        logged = logged || line.find("is larger than 4194304 bytes") != std::string::npos;
    EXPECT_TRUE(logged);
    RepModel back;
    ASSERT_TRUE(back.loadReport(target));
    EXPECT_NE(back.findRepItem(QStringLiteral("Title"))->attribute("text"), QStringLiteral("From the big file"));
}

TEST_F(ReportGenerationTest, UnusableTargetsGiveAMessageAndAStatus) {
    // A plain file stands where a folder is needed. No folder can be made below it, and it cannot
    // serve as the folder of an HTML report either.
    QFile blocker(out.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that cannot be made: the warning names it.
    EXPECT_EQ(generate(parameters(0), out.filePath(QStringLiteral("blocker/x/report.xml"))), jov::kReportNotWritten);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("Unable to create path"), std::string::npos);
    // An HTML folder that is a file.
    EXPECT_EQ(generate(parameters(1), blocker.fileName()), jov::kReportNotWritten);
}

TEST_F(ReportGenerationTest, HtmlReportEscapesEveryOutsideText) {
    const QString folder = out.filePath(QStringLiteral("html"));
    ASSERT_EQ(generate(parameters(1), folder), 0);
    const QString page = QDir(folder).filePath(QStringLiteral("report.html"));
    ASSERT_TRUE(QFile::exists(page));
    const QJsonObject html = runReader(QStringLiteral(JOV_HTML_READER), page);
    // A script element would be counted if the markup reached the page raw. The check of the
    // page's text further down is the counterpart: the same characters must be there as visible
    // text, not dropped.
    EXPECT_EQ(html["scripts"].toInt(), 0);
    // In the title the tab and the line break each become one space, so "Tab" and "Line" stay
    // apart. In the table cell the tab is kept and the line break becomes an element.
    EXPECT_EQ(html["title"].toString(), QString(kHostile).replace('\t', ' ').replace('\n', ' '));
    // The headings keep the order of the columns in the parameters file, with "Issue" shown as
    // "Comments". The row checks below index cells by this order: 0 is the severity, 1 the comment
    // and 4 the area.
    EXPECT_EQ(html["headers"].toArray(),
              (QJsonArray{"Severity", "Comments", "Layer", "Measurement", "Assessment-Area"}));
    const QJsonArray rows = html["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    // The line break is a <br>, whose text is empty.
    EXPECT_EQ(rows[0].toArray()[1].toString(), QString(kHostile).remove('\n'));
    // A column the finding leaves to its levels: the area it was filed under.
    EXPECT_EQ(rows[0].toArray()[4].toString(), "Etch");
    // The stored severity by the name a user reads, coloured as the workbook fills it.
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Red");
    EXPECT_EQ(html["cellClasses"].toArray()[0].toArray()[0].toString(), "severity red");
    EXPECT_EQ(html["cellStyles"].toArray()[0].toArray()[0].toString(), "background:#ff6b6b");
    EXPECT_TRUE(html["text"].toString().contains("<script>alert('x')</script>"));
    EXPECT_TRUE(html["text"].toString().contains("Job: demo_board"));
    // Both board sides beside the report, named by their headings, and no browser unless asked.
    const QJsonArray images = html["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    EXPECT_TRUE(images[0].toString().startsWith("boardView0_"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(images[1].toString())));
    EXPECT_EQ(html["alts"].toArray(), (QJsonArray{"Top View", "Bottom View"}));
    EXPECT_TRUE(host::world().browserOpened.empty());

    // The same folder is written a second time and the status is 0 without removing report.html,
    // unlike the XML target, whose existing file is kept. The third argument asks for the browser,
    // which is opened once on the cleaned path.
    ASSERT_EQ(generate(parameters(1, "T", true), folder), 0);
    ASSERT_EQ(host::world().browserOpened.size(), 1u);
    EXPECT_EQ(host::world().browserOpened[0], QDir::cleanPath(page));
}

// The host's writer turns whatever markup the intermediate text block holds into valid HTML (the
// reader parses strictly): elements balanced, unknown ones left out with their text kept, every
// picture with alt text, the rows' pictures named by their column.
TEST_F(ReportGenerationTest, HtmlWriterMakesValidMarkupOfTheIntermediateText) {
    struct Case {
        const char* block;
        const char* text;  // the block's text as the page shows it
    };
    // The blocks cover floated spans and an unknown empty element, closing tags without an opening
    // one, elements closed in the wrong order, a block element inside an inline one, entities and
    // comments, and attributes that are repeated, unquoted or hold a quote. The second member is
    // what remains as text, for instance "ab" from "<p>a</p></p></span>b".
    const Case cases[] = {
        {"<p><span style=\"float:left;\">Job</span><span style=\"float:right;\">Date</span>\n<br><left/>\nmore</p>\n",
         "JobDate\n\nmore\n"},
        {"<p>a</p></p></span>b", "ab"},
        {"<p>one<H2>Two</H2>three<div>four</span>five", "oneTwothreefourfive"},
        {"<p><strong>bold<p>next</strong></p>", "boldnext"},
        {"<unknown attr='1'>kept</unknown><br/><b/>x < y &amp; z<!-- gone -->", "keptx < y & z"},
        {"<a href = 'q\"t.jpg' href=\"twice\" data-x=plain>link</a>", "link"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the index of the case, giving folders w0 to w5, so no case can
        // pick up the page or the pictures of another.
        const QString folder = out.filePath(QStringLiteral("w%1").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage(4, 4, QImage::Format_RGB32).save(QDir(folder).filePath(QStringLiteral("cell.jpg")));
        QImage(320, 160, QImage::Format_RGB32).save(QDir(folder).filePath(QStringLiteral("big.jpg")));
        QFile intermediate(QDir(folder).filePath(QStringLiteral("jov_report_intm")));
        ASSERT_TRUE(intermediate.open(QIODevice::WriteOnly));
        // The intermediate layout: a title line, the text block under test followed by a heading
        // with its picture, then the table with tabs between cells and a line break after each
        // row. The heading "Top View" is the alt text expected for the block's picture, while the
        // two pictures in the row are named after their columns "Image" and "Overview".
        intermediate.write(QByteArray("<title>\tT\n<text>") + c.block +
                           "<H2>Top View</H2>\n<img src = \"cell.jpg\" width = \"4\" height = \"4\">\n</text>\n"
                           "<tab_title>Severity\tImage\tOverview\n1\tcell.jpg\tbig.jpg\nnone\t\t\n");
        intermediate.close();
        ASSERT_EQ(ruv__html_create_report(intermediate.fileName().toLocal8Bit().constData(), 0,
                                          folder.toLocal8Bit().constData(), 0),
                  0);
        const QJsonObject html = runReader(QStringLiteral(JOV_HTML_READER), QDir(folder).filePath("report.html"));
        ASSERT_FALSE(html.isEmpty()) << c.block;
        const QString block = html["block"].toString();
        // The fixed heading follows every case's block, so the text in front of it belongs to the
        // case. If the heading were lost, indexOf() would give -1 and left(-1) the whole text,
        // which fails the comparison as well.
        EXPECT_EQ(block.left(block.indexOf(QStringLiteral("Top View"))).toStdString(), c.text) << c.block;
        EXPECT_EQ(html["alts"].toArray(), (QJsonArray{"Top View", "Image", "Overview"})) << c.block;
        // A row's large picture as a thumbnail, a small one as it is.
        EXPECT_EQ(html["imageSizes"].toArray()[1].toArray(), (QJsonArray{"4", "4"}));
        // Entry 0 is the picture of the text block, entries 1 and 2 are those of the row. The 320
        // x 160 picture is shown at half its size, 160 x 80, which keeps its shape, while the 4 x
        // 4 one is not scaled.
        EXPECT_EQ(html["imageSizes"].toArray()[2].toArray(), (QJsonArray{"160", "80"}));
        // Cells with a picture have no text. Level "1" is shown as "Yellow", and a severity that
        // is no known level, "none", is passed through unchanged.
        EXPECT_EQ(html["rows"].toArray(), (QJsonArray{QJsonArray{"Yellow", "", ""}, QJsonArray{"none", "", ""}}));
        EXPECT_EQ(html["cellClasses"].toArray()[0].toArray()[0].toString(), "severity yellow");
        EXPECT_EQ(html["cellStyles"].toArray()[0].toArray()[0].toString(), "background:#ffe066");
    }
}

TEST_F(ReportGenerationTest, ExcelReportIsReadBackWithOpenpyxl) {
    const QString book = out.filePath(QStringLiteral("book.xlsx"));
    ASSERT_EQ(generate(parameters(2), book), 0) << (errors().empty() ? "" : errors().back());
    const QJsonObject read = runReader(QStringLiteral(JOV_WORKBOOK_READER), book);
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_FALSE(sheets.isEmpty());
    // The search goes through every cell of every sheet, so it does not depend on the workbook's
    // layout. The cell must match the whole text, with its tab and line break.
    bool foundIssue = false;
    for (const QJsonValue sheet : sheets)
        for (const QJsonValue row : sheet.toObject()["rows"].toArray())
            for (const QJsonValue c : row.toArray())
                if (c.toObject()["v"].toString() == kHostile) foundIssue = true;
    EXPECT_TRUE(foundIssue);
    // No intermediate file is left anywhere near the output.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("jov_report.xml"))));
}

// Each stored level reads as the same name in the page and the workbook, on the same fill.
TEST_F(ReportGenerationTest, SeveritiesAreNamedAndFilledAlikeInPageAndWorkbook) {
    // Together with the fixture's finding of level 0 this makes one finding per level. The issue
    // text repeats the level, so a row can be traced back to its level through its comment,
    // whatever order the rows come in.
    for (const char* level : {"1", "2", "3"})
        addFinding(rv->report(), QString::fromLatin1(level), QString::fromLatin1(level));
    const QString folder = out.filePath(QStringLiteral("html"));
    ASSERT_EQ(generate(parameters(1), folder), 0);
    const QJsonObject html = runReader(QStringLiteral(JOV_HTML_READER), QDir(folder).filePath("report.html"));
    const QString book = out.filePath(QStringLiteral("book.xlsx"));
    ASSERT_EQ(generate(parameters(2), book), 0) << (errors().empty() ? "" : errors().back());
    QJsonObject findings;
    for (const QJsonValue sheet : runReader(QStringLiteral(JOV_WORKBOOK_READER), book)["sheets"].toArray())
        if (sheet["name"].toString() == QStringLiteral("Findings")) findings = sheet.toObject();
    const QJsonArray sheetRows = findings["rows"].toArray();
    ASSERT_EQ(sheetRows.size(), 5) << "the titles and a row for each level";
    // The columns are found by their titles rather than by position. The -1 stays when a title is
    // not there, and the two ASSERTs then stop the test before it is used as an index.
    int severity = -1, comments = -1;
    const QJsonArray titles = sheetRows[0].toArray();
    for (int i = 0; i < titles.size(); ++i) {
        if (titles[i]["v"].toString() == QStringLiteral("Severity")) severity = i;
        if (titles[i]["v"].toString() == QStringLiteral("Comments")) comments = i;
    }
    ASSERT_GE(severity, 0);
    ASSERT_GE(comments, 0);

    // The page's rows by their comment: the severity's text and fill.
    QHash<QString, QPair<QString, QString>> page;
    const QJsonArray rows = html["rows"].toArray();
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < rows.size(); ++r)
        page.insert(rows[r][1].toString(), {rows[r][0].toString(), html["cellStyles"][r][0].toString()});
    // The index is the stored level: 0 is Red, 1 Yellow, 2 Green and 3 Blue.
    const QStringList names{"Red", "Yellow", "Green", "Blue"};
    QSet<QString> fills;
    for (int r = 1; r < sheetRows.size(); ++r) {
        const QJsonArray row = sheetRows[r].toArray();
        const QString issue = row[comments]["v"].toString();
        const QString level = issue == kHostile ? QStringLiteral("0") : issue;
        const QString fill = row[severity]["fill"].toString();  // "FFRRGGBB"
        // The workbook keeps the line break of the comment, while the page's reader drops it with
        // the <br>. It is removed here so that both sides use the same key.
        ASSERT_TRUE(page.contains(QString(issue).remove('\n'))) << issue.toStdString();
        const auto [name, style] = page.value(QString(issue).remove('\n'));
        const std::string expected = names.value(level.toInt()).toStdString();
        EXPECT_EQ(row[severity]["v"].toString().toStdString(), expected) << "workbook, level " << level.toStdString();
        EXPECT_EQ(name.toStdString(), expected) << "page, level " << level.toStdString();
        // The workbook's colour has two leading digits for opacity, which mid(2) cuts off. For
        // red, "FFFF6B6B" becomes "FF6B6B" and then "background:#ff6b6b", the style the page
        // carries.
        EXPECT_EQ(style.toStdString(), "background:#" + fill.mid(2).toLower().toStdString()) << level.toStdString();
        // A set keeps equal fills once, so its size reaches 4 just when no two levels share a
        // colour.
        fills.insert(fill);
    }
    EXPECT_EQ(fills.size(), 4) << "a fill of its own for each level";
}

TEST_F(ReportGenerationTest, ExcelFailuresNameTheMissingFileOrTheLog) {
    const QString book = out.filePath(QStringLiteral("book.xlsx"));
    const QString params = parameters(2);
    {
        QSettings ini(params, QSettings::IniFormat);
        ini.setValue("ReportHeader/excelTemplate", out.filePath(QStringLiteral("missing.xlsx")));
    }
    EXPECT_EQ(generate(params, book), jov::kReportNotWritten);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("Unable to find the file: '" + out.filePath("missing.xlsx").toStdString()),
              std::string::npos);

    // A template the tool refuses: the tool exits non-zero, the message names the log.
    QFile bad(out.filePath(QStringLiteral("bad.xlsx")));
    // This template exists, so the check for the file passes and the refusal has to come from the
    // tool that reads it.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not a layout");
    bad.close();
    // The temporary folder is moved into the scratch folder, which makes the log's path
    // predictable and lets the message be checked for the full path.
    host::world().tempFolder = out.filePath(QStringLiteral("tmp"));
    QDir().mkpath(host::world().tempFolder);
    {
        QSettings ini(params, QSettings::IniFormat);
        ini.setValue("ReportHeader/excelTemplate", bad.fileName());
    }
    EXPECT_EQ(generate(params, book), jov::kReportNotWritten);
    const std::string log = QDir(host::world().tempFolder).filePath("jov_report.log").toStdString();
    EXPECT_NE(errors().back().find("For details see " + log), std::string::npos) << errors().back();
    EXPECT_FALSE(QFile::exists(book));

    // A path with a double quote is refused before anything runs.
    EXPECT_EQ(generate(parameters(2), out.filePath(QStringLiteral("a\"b.xlsx"))), jov::kReportNotWritten);
    // The call above rewrote the parameters file, so the refused template is gone from it and the
    // quote in the target is what stops the run.
    EXPECT_NE(errors().back().find("double quote"), std::string::npos);
}

TEST_F(ReportGenerationTest, GenerateActionSendsTheLineCommandThatTheHostAnswers) {
    const QString path = out.filePath(QStringLiteral("action.xml"));
    const QString params = parameters(0);
    QStringList asked;
    // Plays the host's part: it receives the job and step of the line command and runs the export,
    // whose status becomes the command's answer. It runs inside trigger(), so asked and the file
    // can be checked right after it.
    host::world().generateReportCommand = [&](const QString& job, const QString& stepName) {
        asked << job + "/" + stepName;
        return generate(params, path);
    };
    rv->form().actionGenerate_Report->setVisible(true);
    rv->form().actionGenerate_Report->trigger();
    EXPECT_EQ(asked, QStringList{"demo_board/pcb"});
    EXPECT_EQ(xmlError(path), QString());

    // A step name that would forge the command is refused before it is sent.
    step->name = QStringLiteral("pcb,job=other");
    // Cleared after the first, valid command, so the empty list below speaks of the second trigger
    // alone. The comma and the "=job" part of the name would read as a further parameter of the
    // command.
    host::world().bridge.lineCommands.clear();
    rv->form().actionGenerate_Report->trigger();
    EXPECT_TRUE(host::world().bridge.lineCommands.empty());
    EXPECT_EQ(asked.size(), 1);
    // The function captured this test's local variables by reference, so it is taken out of the
    // shared host world before they go.
    host::world().generateReportCommand = nullptr;
}

TEST_F(ReportGenerationTest, ResetReportAsksFirst) {
    // Without windows the box answers no Ok: the report stays.
    rv->form().actionReset_Report->trigger();
    EXPECT_EQ(rv->report()->countItemsByTag(QStringLiteral("Measurement")), 1);
    host::testing::setWindowsOff(false);
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    rv->form().actionReset_Report->trigger();
    host::testing::setWindowsOff(true);
    EXPECT_EQ(rv->report()->countItemsByTag(QStringLiteral("Measurement")), 0);
}

TEST_F(ReportGenerationTest, ShareListPicturesComeOnlyFromTheShareListFolder) {
    // The job lives in a folder of the test's own, where its share list is.
    host::world().jobs.back()->folder = out.filePath(QStringLiteral("job"));
    // The share list is looked up under the job's folder as sharelist/<step name>, here the "pcb"
    // set in SetUp().
    const QDir shared(out.filePath(QStringLiteral("job/sharelist/pcb")));
    ASSERT_TRUE(QDir().mkpath(shared.path()));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(shared.filePath("pic1.png")));
    ASSERT_TRUE(picture.save(shared.filePath("pic1_bv.png")));
    // This picture does exist outside the folder, so its absence from the report shows that it was
    // not looked for there, rather than that there was nothing to find.
    ASSERT_TRUE(picture.save(out.filePath("outside.png")));
    RepModel list(QStringLiteral("Report"));
    RepItem* root = list.addRepItem(nullptr, QStringLiteral("KLY_SHARELIST"), QString(), QString());
    RepItem* items = list.addRepItem(root, QStringLiteral("SL_ITEM_LIST"), QString(), QString());
    // The first name points to a folder that has no part in the test, but its last part, pic1.png,
    // is in the share list folder, so that file is embedded. The others must yield no picture:
    // outside.png lies elsewhere, and ".." and "." are folders.
    const QStringList names{"/somewhere/else/pic1.png", out.filePath("outside.png"), "..", "."};
    for (const QString& v : names) {
        RepItem* item = list.addRepItem(items, QStringLiteral("SL_ITEM"), QStringLiteral("name"), v);
        list.addRepItem(item, QStringLiteral("SL_IMAGE_NAME"), QStringLiteral("V"), v);
    }
    ASSERT_TRUE(list.saveReport(shared.filePath("sharelist.xml")));

    const QString path = out.filePath(QStringLiteral("shared.xml"));
    ASSERT_EQ(generate(parameters(0), path), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    RepItem* entries = back.findRepItem(QStringLiteral("SL_ITEM_LIST"));
    ASSERT_TRUE(entries);
    // Entries without a picture stay in the list, so four names give four entries and the index
    // below still matches names.
    ASSERT_EQ(entries->childCount(), names.size());
    const RepItem* first = entries->child(0)->findByTag(QStringLiteral("SL_IMAGE_NAME"));
    EXPECT_FALSE(repImageFromText(first->attribute("SL_IMAGE")).isNull());
    EXPECT_FALSE(repImageFromText(first->attribute("SL_OVERVIEW_AREA")).isNull());
    // A picture named outside the folder is looked for in it, and is not there.
    for (int i = 1; i < names.size(); ++i) {
        const RepItem* entry = entries->child(i)->findByTag(QStringLiteral("SL_IMAGE_NAME"));
        EXPECT_FALSE(entry->attributes().attrExists("SL_IMAGE")) << names[i].toStdString();
    }
    // A second generation replaces the share list rather than adding one.
    QFile::remove(path);
    ASSERT_EQ(generate(parameters(0), path), 0);
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("KLY_SHARELIST")), 1);
}

TEST_F(ReportGenerationTest, GenerationStoresTheReportEntityAloneNotTheJob) {
    host::Job& job = *host::world().jobs.back();
    job.folder = out.filePath(QStringLiteral("job"));
    // A changed job is the state in which storing it along with the report would make a
    // difference. The journal must still show no saveJob call.
    job.changed = true;
    // The open made the step's report entity; it owns the window's model.
    bool exists = false;
    int jvpid = -1;
    ASSERT_EQ(tav__data_exists(TAV_ENT_TYPE_JVP, StepReport::fileName().toLocal8Bit().constData(), step->id, 0, &exists,
                               &jvpid),
              0);
    ASSERT_TRUE(exists);
    // Checked up front because the storing under test applies to an entity whose model is the
    // window's own; the next test covers the opposite case.
    ASSERT_TRUE(rv->ownsReport(jvpid, rv->report()));
    RepModel* report = rv->report();
    // With the fixture's finding this makes two, the number expected in the stored entity. It is
    // added to the model in memory, so the entity's file can show it just after the generation has
    // written it.
    addFinding(report, QStringLiteral("kept"));
    host::testing::clearJournal();
    ASSERT_EQ(generate(parameters(0), out.filePath(QStringLiteral("r.xml"))), 0);
    EXPECT_EQ(host::testing::callCount("saveJob"), 0);
    RepModel stored;
    ASSERT_TRUE(stored.loadReport(host::reportEntityPath(jvpid)));
    EXPECT_EQ(stored.countItemsByTag(QStringLiteral("Measurement")), 2);
    bool logged = false;
    for (const std::string& line : host::testing::logLines())
        logged = logged || line.find("only the report is stored") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The host is asked to write only an entity whose model is this window's.
TEST_F(ReportGenerationTest, AnEntityThatIsNotTheWindowsIsNotWritten) {
    bool exists = false;
    int jvpid = -1;
    ASSERT_EQ(tav__data_exists(TAV_ENT_TYPE_JVP, StepReport::fileName().toLocal8Bit().constData(), step->id, 0, &exists,
                               &jvpid),
              0);
    ASSERT_TRUE(exists);
    auto* record = static_cast<TavJvpData*>(tav_table[jvpid].data);
    // The entity's record is pointed at another model for one call and put back before the checks.
    // The ASSERT below may leave the test early, and stranger is a local: the record must not be
    // left pointing at it.
    RepModel* held = record->report;
    RepModel stranger;
    record->report = &stranger;
    host::testing::clearJournal();
    EXPECT_EQ(generate(parameters(0), out.filePath(QStringLiteral("r.xml"))), 820001);
    record->report = held;
    EXPECT_EQ(host::testing::callCount("ruv__vennor_write_jvp"), 0);
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("r.xml"))));
    ASSERT_FALSE(internalLines().empty());
    // rfind() with position 0 can match just at the start, so this asks whether the line begins
    // with the text; the rest of the line is left open.
    EXPECT_EQ(internalLines().back().rfind("(valid == true) at ", 0), 0u) << internalLines().back();
    // Its own model again: validated and written.
    host::testing::clearJournal();
    EXPECT_EQ(generate(parameters(0), out.filePath(QStringLiteral("r.xml"))), 0);
    EXPECT_EQ(host::testing::callCount("ruv__vennor_write_jvp"), 1);
}

// The extension's sections carry their own names; a stored report with the sections under their
// former names gets them replaced, not doubled, by the next generation.
TEST_F(ReportGenerationTest, ExtensionSectionsAreTaggedByName) {
    RepModel* report = rv->report();
    RepItem* main = report->findRepItem(QStringLiteral("Report"));
    ASSERT_NE(main, nullptr);
    // Stands in for a stored report: an extension that is already there, with its sections under
    // the older tags. A generation that matched sections by the new tags alone would leave these
    // five beside the new ones, and the exact list of tags below would not match.
    RepItem* old = report->addRepItem(main, QStringLiteral("ReportExtension"), QString(), QString());
    for (const char* tag : {"BareBoardItem", "ConponentItem", "BOMPartsItem", "DrillsItem", "NetsItem"})
        report->addRepItem(old, QString::fromLatin1(tag), QString(), QString());
    const QString path = out.filePath(QStringLiteral("tags.xml"));
    ASSERT_EQ(generate(parameters(0), path), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    const RepItem* extension = back.findRepItem(QStringLiteral("ReportExtension"));
    ASSERT_NE(extension, nullptr);
    QStringList tags;
    for (int i = 0; i < extension->childCount(); ++i) tags << extension->child(i)->tag();
    EXPECT_EQ(tags, (QStringList{"Display", "BareBoard", "Component", "BOMParts", "Drills", "Nets"}));
    EXPECT_EQ(back.countItemsByTag(QStringLiteral("ReportExtension")), 1);
    EXPECT_GT(back.findRepItem(QStringLiteral("BareBoard"))->childCount(), 0);
    EXPECT_GT(back.findRepItem(QStringLiteral("Nets"))->childCount(), 0);
}

TEST_F(ReportGenerationTest, RefusedHtmlWriterIsAFailureWithAMessage) {
    // The writer's own status 4711 does not reach the caller: the export answers with its general
    // kReportNotWritten and logs a message.
    host::testing::failCall("ruv__html_create_report", 1, 4711);
    EXPECT_EQ(generate(parameters(1), out.filePath(QStringLiteral("html"))), jov::kReportNotWritten);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("Unable to create the report file"), std::string::npos);
}

TEST_F(ReportGenerationTest, TheDialogueIsShownAndItsAnswerDecides) {
    QStringList asked;
    // Records the request and reports success without generating anything, since the test is about
    // whether the command is sent at all.
    host::world().generateReportCommand = [&](const QString& job, const QString&) {
        asked << job;
        return 0;
    };
    host::testing::setWindowsOff(false);
    // Cancel: no line command. Ok with a target: the host is asked.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<ReportHeaderDialogue*>(QApplication::activeModalWidget())) d->reject();
    });
    rv->form().actionGenerate_Report->trigger();
    EXPECT_TRUE(asked.isEmpty());
    const QString target = out.filePath(QStringLiteral("chosen.xml"));
    // Queued before trigger(), because the dialogue blocks there in its own event loop. The format
    // is chosen and the path is set for that same format, so that accepting finds a target.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ReportHeaderDialogue*>(QApplication::activeModalWidget());
        if (!d) return;
        d->setReportFormat(ReportFormatXml);
        d->setReportPath(ReportFormatXml, target, true);
        d->accept();
    });
    rv->form().actionGenerate_Report->trigger();
    host::testing::setWindowsOff(true);
    // One entry for two triggers: the cancelled dialogue sent no command.
    EXPECT_EQ(asked, QStringList{"demo_board"});
    host::world().generateReportCommand = nullptr;
}

namespace {

// The window's Generate Report with windows on: the header dialogue is accepted with the given
// XML target, every box is answered with Ok; the boxes' texts in order.
QStringList generateFromTheDialogue(Resview* rv, const QString& target) {
    // A repeating timer is used because the number of modal windows is not known: the dialogue
    // comes first and any boxes follow. It ticks inside their nested event loops, and each tick
    // handles the window that is active then. trigger() returns once the last one is closed, and
    // the timer ends with the function, so it answers nothing later.
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialogue = qobject_cast<ReportHeaderDialogue*>(modal)) {
            dialogue->setReportFormat(ReportFormatXml);
            dialogue->setReportPath(ReportFormatXml, target, true);
            dialogue->accept();
        }
    });
    answer.start(5);
    host::testing::setWindowsOff(false);
    rv->form().actionGenerate_Report->trigger();
    host::testing::setWindowsOff(true);
    return boxes;
}

}  // namespace

// The host answers the window's command without a parameters file or a target, as the demo host
// does: the dialogue's choice is written; a failure is one box and a log line, never silence.
TEST_F(ReportGenerationTest, GenerateFromTheWindowWritesTheDialoguesChoiceOrSaysWhyNot) {
    rv->form().actionGenerate_Report->setVisible(true);
    // Passes empty strings for the parameters file and the target, so the choice made in the
    // dialogue is the single source for both format and path.
    host::world().generateReportCommand = [&](const QString&, const QString&) {
        return jov__proxy_generate_jov_report(jovNum, "", "");
    };
    const QString chosen = out.filePath(QStringLiteral("chosen/report.xml"));
    // An empty list means that success is silent: the dialogue was accepted and no box followed.
    // The folder "chosen" did not exist and is created on the way.
    EXPECT_EQ(generateFromTheDialogue(rv, chosen), QStringList());
    EXPECT_EQ(xmlError(chosen), QString());
    EXPECT_TRUE(host::testing::logLines("WARNING").empty());  // no parameters file was missed

    // A target that cannot be made: the generation's own message, once.
    host::testing::clearLog();
    // /proc is a virtual file system in which no folder can be created, even with full rights. The
    // single box shows that the generation and the window do not both report the same failure.
    const QStringList boxes = generateFromTheDialogue(rv, QStringLiteral("/proc/no/such/report.xml"));
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Unable to create path"))) << boxes[0].toStdString();
    EXPECT_FALSE(errors().empty());

    // A host that answers nothing: the failure is shown and logged.
    host::world().generateReportCommand = nullptr;
    host::testing::clearLog();
    EXPECT_EQ(generateFromTheDialogue(rv, out.filePath(QStringLiteral("unanswered.xml"))).size(), 1);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("Status 112002"), std::string::npos) << errors().back();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("unanswered.xml"))));
}

TEST_F(ReportGenerationTest, HeaderDatedTodayIsRebuiltOnlyAfterAChange) {
    const QString path = out.filePath(QStringLiteral("dated.xml"));
    ASSERT_EQ(generate(parameters(0, "First"), path), 0);
    RepModel* report = rv->report();
    // The pointer is used again after the second generation. That works because the dated header
    // is kept there; a rebuilt header may be a different item, so the title is looked up anew
    // after each run.
    RepItem* header = report->findRepItem(QStringLiteral("ReportHeader"));
    // A header that carries today's date itself (a file edited by hand) stays as it is: generation
    // sets the dialogue up afresh, which clears its changed flag.
    header->addAttribute(QStringLiteral("date"), jov::reportDateText());
    QFile::remove(path);
    ASSERT_EQ(generate(parameters(0, "Second"), path), 0);
    // The second run succeeds and writes its file but ignores the title "Second", because the
    // header dated today was kept.
    EXPECT_EQ(report->findRepItem(QStringLiteral("Title"))->attribute("text"), "First");
    // Without that date, every generation rebuilds it.
    header->updateAttribute(QStringLiteral("date"), jov::reportDateText(), QStringLiteral("yesterday"));
    QFile::remove(path);
    ASSERT_EQ(generate(parameters(0, "Fourth"), path), 0);
    EXPECT_EQ(report->findRepItem(QStringLiteral("Title"))->attribute("text"), "Fourth");
}

TEST_F(ReportGenerationTest, DialogueSettingsRoundTripAndHeaderChangeRules) {
    ASSERT_EQ(generate(parameters(0, "First"), out.filePath("a.xml")), 0);
    ReportHeaderDialogue* d = rv->reportHeaderDialogue();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->reportColumns(), (QStringList{"Severity", "Issue", "Layer", "Measurement", "Assessment-Area"}));
    EXPECT_FALSE(d->headerChanged());
    // Settings written by one dialogue are read by another.
    QSettings ini(out.filePath("copy.ini"), QSettings::IniFormat);
    d->saveReportHeaderSettings(&ini);
    ReportHeaderDialogue other(nullptr, Qt::Dialog);
    // One column more is offered than was chosen. The restored list must equal the first
    // dialogue's five columns, so it has to come from the settings: simply taking what is offered
    // would add "Net1".
    other.initReportColumnsList({"Severity", "Issue", "Layer", "Measurement", "Net1", "Assessment-Area"});
    other.restoreReportHeaderSettings(&ini);
    EXPECT_EQ(other.title(), "First");
    EXPECT_EQ(other.reportColumns(), d->reportColumns());
    // The path was given to generate() as the target and not through the parameters file, so it is
    // part of the settings just because the dialogue took it over.
    EXPECT_EQ(other.getReportPath(ReportFormatXml), out.filePath("a.xml"));
    // Loading settings does not count as a change, although it replaces the title and the columns;
    // an edit through setTitle() does.
    EXPECT_FALSE(other.headerChanged());
    other.setTitle("Edited");
    EXPECT_TRUE(other.headerChanged());
}

}  // namespace
