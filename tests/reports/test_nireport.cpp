// The report of a step without a window: its tree read back, the ".sum" counts, the row limits
// per category, layer and in total, the row order, and its failures.
#include "host_fixture.h"

#include "RepTree.h"
#include "base/jov_status.h"
#include "entry/jov_exports.h"
#include "kos.h"
#include "world/HostWorld.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

class NiReportTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        const auto cb = host::testing::hostCallbacks();
        const Dfm2Proxy table = host::testing::supplierTable();
        ASSERT_EQ(jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table), 0);
        loadSampleJob("demo_board");
        // The world owns the step and this is only a pointer into it, valid as long as the job
        // stays loaded.
        step = host::world().jobs.back()->steps.front().get();
        // The first checklist becomes the step's temporary supplier checklist.
        host::Checklist& chk = step->checklists.front();
        // Supplier and classification come back joined as "ACME::Fine" in the report. It is the
        // supplier that makes the checklist count: once it is cleared, the body is empty.
        chk.supplier = QStringLiteral("ACME");
        chk.classification = QStringLiteral("Fine");
        for (const host::Action& a : chk.actions)
            for (const host::Category& c : a.categories)
                for (const host::Measurement& m : c.measurements) {
                    // The expected counts are taken straight from the sample data, so they do not
                    // depend on the code that writes the report.
                    if (m.severity == 0) ++red;
                    if (m.severity == 1) ++yellow;
                }
        // The limits used below are as small as 5 rows, and they prove something only if there are
        // clearly more rows to cut.
        ASSERT_GT(red + yellow, 20);
        path = dir.filePath(QStringLiteral("batch.xml"));
        // The measurements are pictured as the step's editor shows them.
        int editor = -1;
        ASSERT_EQ(kos__gpage_show_stp(step->id, 1, 0, &editor), 0);
    }

    // The default design name contains markup characters, so reading the title back also checks
    // that they are escaped. The temporary byte array of the path lives until the call has
    // returned, which makes constData() valid for its duration.
    int generate(unsigned perCategory, unsigned perLayer, unsigned total, const char* design = "Board <A>") {
        return jov__proxy_generate_noniteractive_report(step->id, 0, path.toLocal8Bit().constData(), design, nullptr,
                                                        perCategory, perLayer, total);
    }

    // A missing file gives an empty string, which no expected summary equals.
    QString sum() const {
        QFile f(path + ".sum");
        return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    QString path;
    host::Step* step = nullptr;
    int red = 0;
    int yellow = 0;
};

TEST_F(NiReportTest, WritesHeaderBodyExtensionAndTheCounts) {
    ASSERT_EQ(generate(1000, 1000, 1000), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(sum(), QStringLiteral("Red Count :%1\nYellow Count :%2\n").arg(red).arg(yellow));
    EXPECT_EQ(back.findRepItem("Title")->attribute("text"), "Board <A>");
    EXPECT_EQ(back.findRepItem("Job")->attribute("Classification"), "ACME::Fine");
    EXPECT_FALSE(repImageFromText(back.findRepItem("Top View")->attribute("image")).isNull());
    EXPECT_FALSE(repImageFromText(back.findRepItem("Bottom View")->attribute("image")).isNull());
    EXPECT_EQ(back.findRepItem("numberOfErrors")->attribute("value"), QString::number(red));
    // The limits of 1000 are meant to cut nothing, so every red and yellow measurement must have a
    // row.
    EXPECT_EQ(back.countItemsByTag("Measurement"), red + yellow);
    const RepItem* m = back.findRepItem("Measurement");
    EXPECT_FALSE(m->attribute("LocationX").isEmpty());
    EXPECT_FALSE(repImageFromText(m->attribute("image")).isNull());
    EXPECT_GT(back.countItemsByTag("BareBoardValue"), 0);
    EXPECT_GT(back.countItemsByTag("NetValue"), 0);
    // The extension's sections carry the names the interactive report gives them.
    const RepItem* extension = back.findRepItem("ReportExtension");
    ASSERT_TRUE(extension);
    QStringList sections;
    for (int i = 0; i < extension->childCount(); ++i) sections << extension->child(i)->tag();
    EXPECT_EQ(sections, (QStringList{"BareBoard", "Component", "Nets"}));
    // Each Layer level is one layer of one action; its rows come sorted by value within a category.
    const RepItem* body = back.findRepItem("ReportBody");
    // The key joins checklist, action and layer name. A layer may return under another action, but
    // the same three together must occur once.
    std::map<QString, int> layerLevels;
    for (int i = 0; i < body->childCount(); ++i) {
        const RepItem* level = body->child(i);
        if (level->attribute("type") != "Layer") continue;
        ++layerLevels[level->attribute("Checklist") + level->attribute("Action") + level->attribute("name")];
        for (int c = 0; c < level->childCount(); ++c) {
            const RepItem* cat = level->child(c);
            for (int r = 1; r < cat->childCount(); ++r) {
                // Rows are compared only with a neighbour of the same severity: a red 4.5 followed
                // by a yellow 3.2 is in order, two reds in that sequence are not.
                if (cat->child(r)->attribute("Severity") != cat->child(r - 1)->attribute("Severity")) continue;
                // The attribute is text such as "3.20 mil". Its first word is compared as a
                // number, because as text "10" would sort before "9".
                EXPECT_LE(cat->child(r - 1)->attribute("Measurement").split(' ')[0].toDouble(),
                          cat->child(r)->attribute("Measurement").split(' ')[0].toDouble());
            }
        }
    }
    for (const auto& [key, n] : layerLevels) EXPECT_EQ(n, 1) << key.toStdString();
}

TEST_F(NiReportTest, WithoutAnEditorTheMeasurementsHaveNoPictureOrLocation) {
    // This undoes the last step of SetUp(), which opened the editor.
    host::world().bridge.stepEditors.erase(step->id);
    ASSERT_EQ(generate(1000, 1000, 1000), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.countItemsByTag("Measurement"), red + yellow);
    const RepItem* m = back.findRepItem("Measurement");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->attribute("Measurement").isEmpty());
    EXPECT_EQ(m->attribute("LocationX"), QString());
    EXPECT_EQ(m->attribute("image"), QString());
    // The host must not even be asked to show a measurement when no editor is open; an attempt
    // that failed quietly would be counted here.
    EXPECT_EQ(host::testing::callCount("kos__cres_disp_measurement"), 0);
    // The board views need no editor.
    EXPECT_FALSE(repImageFromText(back.findRepItem("Top View")->attribute("image")).isNull());
}

// The measurements' pictures are numbered on from one report to the next.
TEST_F(NiReportTest, PictureNumbersRunOnAcrossReports) {
    const auto counts = [this] {
        RepModel back;
        EXPECT_TRUE(back.loadReport(path));
        QList<int> numbers;
        // The function calls itself, so it needs a named type: a lambda held by auto cannot refer
        // to itself in its own body.
        const std::function<void(const RepItem*)> walk = [&](const RepItem* item) {
            if (item->tag() == QLatin1String("Measurement") && !item->attribute("count").isEmpty())
                numbers << item->attribute("count").chopped(1).toInt();
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        walk(back.mainItem());
        return numbers;
    };
    // The sample has more than 20 rows, so a total of 4 is reached and each report yields exactly
    // four numbers.
    ASSERT_EQ(generate(2, 2, 4), 0);
    const QList<int> first = counts();
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(generate(2, 2, 4), 0);
    const QList<int> second = counts();
    ASSERT_EQ(second.size(), 4);
    // Each report's pictures have their own numbers, and the board views between them take theirs.
    for (int i = 1; i < first.size(); ++i) EXPECT_EQ(first[i], first[i - 1] + 1);
    // The two board views take the numbers in between: if the first report ends at 4, the views
    // use 5 and 6 and the next measurement gets 7, which is 4 + 3.
    EXPECT_EQ(second.front(), first.back() + 3);
}

TEST_F(NiReportTest, LimitsBoundTheRowsButNotTheCounts) {
    struct Case {
        unsigned perCategory, perLayer, total;
    };
    // In the first three cases one limit is tight and the others are too wide to matter, so a
    // failure points at the limit that broke. The last sets all of them to 1.
    for (const Case& c : {Case{2, 1000, 1000}, Case{1000, 3, 1000}, Case{1000, 1000, 5}, Case{1, 1, 1}}) {
        ASSERT_EQ(generate(c.perCategory, c.perLayer, c.total), 0);
        RepModel back;
        ASSERT_TRUE(back.loadReport(path));
        EXPECT_EQ(sum(), QStringLiteral("Red Count :%1\nYellow Count :%2\n").arg(red).arg(yellow));
        EXPECT_LE(back.countItemsByTag("Measurement"), static_cast<int>(c.total));
        std::map<QString, int> perLayer;
        std::map<QString, int> perCategory;
        const RepItem* body = back.findRepItem("ReportBody");
        for (int i = 0; i < body->childCount(); ++i) {
            const RepItem* level = body->child(i);
            for (int k = 0; k < level->childCount(); ++k) {
                const RepItem* cat = level->child(k);
                if (cat->attribute("type") != "Category") continue;
                // The sums run over the whole body under the plain name, so a layer or category
                // that appears in several levels shares one limit among them.
                perLayer[level->attribute("name")] += cat->childCount();
                perCategory[cat->attribute("name")] += cat->childCount();
            }
        }
        for (const auto& [name, n] : perLayer) EXPECT_LE(n, static_cast<int>(c.perLayer)) << name.toStdString();
        for (const auto& [name, n] : perCategory) EXPECT_LE(n, static_cast<int>(c.perCategory)) << name.toStdString();
    }
    // No rows at all: the summary keeps the full counts.
    ASSERT_EQ(generate(1000, 1000, 0), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.countItemsByTag("Measurement"), 0);
    EXPECT_EQ(back.findRepItem("numberOfWarnings")->attribute("value"), QString::number(yellow));
    // A total that is negative as a signed value stops before the first checklist.
    ASSERT_EQ(generate(1000, 1000, 0xFFFFFFFFu), 0);
    // Loading replaces the tree of the report before, so a missing item here really is missing
    // from the new file.
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.findRepItem("numberOfErrors"), nullptr);
    EXPECT_EQ(sum(), QStringLiteral("Red Count :0\nYellow Count :0\n"));
}

TEST_F(NiReportTest, FailuresAreErrorsAndWriteNothing) {
    // No output path: an argument error, no file anywhere.
    EXPECT_EQ(jov__proxy_generate_noniteractive_report(step->id, 0, "", nullptr, nullptr, 5, 5, 5),
              jov::kMissingArgument);
    EXPECT_EQ(jov__proxy_generate_noniteractive_report(step->id, 0, nullptr, nullptr, nullptr, 5, 5, 5),
              jov::kMissingArgument);
    // A failed severity query fails the report rather than counting red.
    host::testing::failCall("tav__act_severity_of_meas", 3, 4711);
    // The third severity query fails, and its status comes back unchanged. The report file is
    // written only after the queries, so none exists.
    EXPECT_EQ(generate(5, 5, 5), 4711);
    EXPECT_FALSE(QFile::exists(path));
    // A failing board picture fails the report.
    host::testing::failCall("ruv__common_create_image", 1, 4712);
    // Each planned failure is used up by the run it hits, which is why this run reports 4712 and a
    // later one can succeed.
    EXPECT_EQ(generate(5, 5, 5), 4712);
    EXPECT_FALSE(QFile::exists(path + ".sum"));
    // A host section that fails keeps what came before and the others still run.
    host::testing::failCall("tav__jov_report_bare_board", 3, 4713);
    ASSERT_EQ(generate(5, 5, 5), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    // The third call fails, so the two values written before it remain, and the report as a whole
    // still returns 0.
    EXPECT_EQ(back.countItemsByTag("BareBoardValue"), 2);
    EXPECT_GT(back.countItemsByTag("NetValue"), 0);
    // A folder that cannot take the file: a write error.
    QFile blocker(dir.filePath("blocker"));
    // A plain file stands where the path needs a folder, so "blocker/x.xml" cannot be created
    // whatever rights the user has.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(jov__proxy_generate_noniteractive_report(step->id, 0, (blocker.fileName() + "/x.xml").toLocal8Bit(),
                                                       nullptr, nullptr, 5, 5, 5),
              jov::kReportNotWritten);
}

TEST_F(NiReportTest, StepWithoutSupplierChecklistsHasAnEmptyBody) {
    step->checklists.front().supplier.clear();
    ASSERT_EQ(generate(5, 5, 5, nullptr), 0);
    RepModel back;
    ASSERT_TRUE(back.loadReport(path));
    EXPECT_EQ(back.findRepItem("Title")->attribute("text"), "Anonymous Design");
    EXPECT_EQ(back.findRepItem("Job")->attribute("Classification"), "");
    EXPECT_TRUE(back.findRepItem("Top View"));
    EXPECT_EQ(back.findRepItem("ReportBody")->childCount(), 0);
    // The checklist still holds its red and yellow measurements, but without a supplier they are
    // not counted.
    EXPECT_EQ(sum(), QStringLiteral("Red Count :0\nYellow Count :0\n"));
}

}  // namespace
