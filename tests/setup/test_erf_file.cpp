// The stand-in host's ERF rule models: the file format, its packed form, and the board viewer's
// read of an action's model.
#include "host_fixture.h"

#include "EBoardView.h"
#include "ERFData.h"
#include "gen.h"
#include "tav.h"
#include "world/BridgeData.h"
#include "world/ErfModels.h"
#include "world/HostInstall.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

const char kSample[] = R"(# a model of every kind
erf 1
action spacing_checks|Spacing Checks
model fine
param p_set|Sides|set|Top;Bottom|||Top;Bottom;Inner
param p_int|Results|int|5|1|10
param p_real|Spacing|real|2.5|0|100
param p_text|Comment|text|a \| b
param p_choice|Mode|choice|Fast|||Fast;Full
param p_free|Report|choice_text|x|||x;y
var v1|one
range Cat|n0|A|C1|C2|Top|all_red|< 1
range Cat|n1|A|C1|C2|Top|all_yellow|1
range Cat|n2|A|C1|C2|Top|all_green|2
range Cat|n3|A|C1|C2|Top|all_blue|3
range Cat|n4|A|C1|C2|Top|increasing|4
range Cat|n5|A|C1|C2|Top|decreasing|5
range Cat|n7|A|C1|C2|Top|blank|
model coarse
param p_int|Results|int|7
)";

QByteArray packed(const QByteArray& text) {
    std::vector<char> out(static_cast<size_t>(text.size()) + 1024);
    size_t length = 0;
    EXPECT_EQ(gen__compress_gzip_buffer(-1, 1, text.constData(), static_cast<size_t>(text.size()), out.size(),
                                        out.data(), &length),
              0);
    return QByteArray(out.data(), static_cast<int>(length));
}

class ErfFileTest : public HostTest {};

TEST_F(ErfFileTest, ReadsEveryDataTypeAndRangeTypeFromTextAndPackedForm) {
    for (const QByteArray& bytes : {QByteArray(kSample), packed(kSample)}) {
        host::ErfFile file;
        QString error;
        ASSERT_TRUE(host::parseErfFile(bytes, &file, &error)) << error.toStdString();
        EXPECT_EQ(file.action, "spacing_checks");
        EXPECT_EQ(file.title, "Spacing Checks");
        ASSERT_EQ(file.models.size(), 2u);
        const ERFData* fine = file.model("fine");
        ASSERT_TRUE(fine);
        const QList<ERFParam*> params = fine->getParams();
        ASSERT_EQ(params.size(), 6);
        const int types[] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(params[i]->getType()->getType(), types[i]) << i;
        EXPECT_EQ(params[0]->getType()->getPossibleValues(), QStringList({"Top", "Bottom", "Inner"}));
        EXPECT_EQ(params[1]->getType()->getMinimum(), 1);
        EXPECT_EQ(params[1]->getType()->getMaximum(), 10);
        EXPECT_DOUBLE_EQ(params[2]->getType()->getDoubleMaximum(), 100);
        EXPECT_EQ(params[3]->getValue(), "a | b");
        EXPECT_EQ(params[3]->getCurrentValue(), "a | b");
        ASSERT_EQ(fine->getVars().size(), 1);
        EXPECT_EQ(fine->getVars()[0]->getValue(), "one");
        const QList<ERFRange*> ranges = fine->getRanges();
        ASSERT_EQ(ranges.size(), 7);
        const int rangeTypes[] = {0, 1, 2, 3, 4, 5, 7};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(ranges[i]->getType(), rangeTypes[i]) << i;
        EXPECT_EQ(ranges[0]->getRangeDescription(), "< 1");
        EXPECT_EQ(ranges[0]->getClass2(), "C2");
    }
}

TEST_F(ErfFileTest, DamagedFilesAreRefusedWithTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "not an ERF file"},
        {"model m\n", "line 1: not an ERF file"},
        {"erf 2\n", "line 1: not an ERF file"},
        {"erf 1\nparam a|b|int|1\n", "line 2: param before the first model"},
        {"erf 1\nmodel m\nparam a|b|colour|1\n", "line 3: a parameter needs"},
        {"erf 1\nmodel m\nparam a|b|int|1|x|2\n", "line 3: bad bounds"},
        {"erf 1\nmodel m\nparam a|b|int|1|5|2\n", "line 3: bad bounds"},
        {"erf 1\nmodel m\nrange a|b|c\n", "line 3: a range needs"},
        {"erf 1\nmodel m\nrange a|b|c|d|e|f|pink|g\n", "line 3: a range needs"},
        {"erf 1\nmodel m\nmodel m\n", "line 3: model m is defined twice"},
        {"erf 1\nmodel m\nvar x\n", "line 3: a variable needs"},
        {"erf 1\nmodel m\nweight 3\n", "line 3: unknown statement"},
    };
    for (const auto& c : cases) {
        host::ErfFile file;
        QString error;
        EXPECT_FALSE(host::parseErfFile(c.text, &file, &error)) << c.text;
        EXPECT_TRUE(error.startsWith(c.message)) << c.text << " -> " << error.toStdString();
        EXPECT_TRUE(file.models.empty());
    }
    // A packed file whose stream is cut is damaged too.
    QByteArray cut = packed(kSample);
    cut.chop(8);
    host::ErfFile file;
    QString error;
    EXPECT_FALSE(host::parseErfFile(cut, &file, &error));
    EXPECT_EQ(error, "the packed file is damaged");
}

TEST_F(ErfFileTest, InstallTreeListsItsActionKinds) {
    QString error;
    ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_SAMPLES_DIR "/install"), &error)) << error.toStdString();
    TavExtAction* records = nullptr;
    int count = 0;
    ASSERT_EQ(tav__act_get_ext_actions(&records, &count), 0);
    ASSERT_GE(count, 8);
    EXPECT_STREQ(records[0].name, "component_placement");
    EXPECT_STREQ(records[0].title_ref, "Component Placement");
}

class ErfReadTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(mTemp.isValid());
        host::world().installFolder = mTemp.path();
        const int job = loadSampleJob("demo_board");
        host::Step& step = *host::world().job(job)->steps.front();
        host::Checklist& chk = step.checklists.front();
        chkid = chk.id;
        chk.actions.front().erfFile = mTemp.filePath("spacing.erfz");
        chk.actions.front().params = {{"p_int", "9"}};
        QFile file(chk.actions.front().erfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(packed(kSample));
    }
    QTemporaryDir mTemp;
    int chkid = -1;
};

TEST_F(ErfReadTest, ModelHoldsTheActionsValuesInUse) {
    ERFData* data = nullptr;
    ASSERT_EQ(EBoardView::readErfData(chkid, 0, "fine", &data, GEN_UNITS_MIL), 0);
    std::unique_ptr<ERFData> owned(data);
    EXPECT_EQ(data->getName(), "fine");
    EXPECT_EQ(data->getParams()[1]->getValue(), "5");
    EXPECT_EQ(data->getParams()[1]->getCurrentValue(), "9");
    EXPECT_EQ(data->getParams()[0]->getCurrentValue(), "Top;Bottom");
}

TEST_F(ErfReadTest, MissingModelsAndDamagedFilesGiveTheirStatus) {
    ERFData* data = reinterpret_cast<ERFData*>(1);
    EXPECT_EQ(EBoardView::readErfData(chkid, 0, "nothing", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_ERF_MODEL);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(EBoardView::readErfData(chkid, 99, "fine", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_CHECKLIST);
    // The second action has no file of its own and the install folder none for its kind.
    EXPECT_EQ(EBoardView::readErfData(chkid, 1, "erf_pg", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_ERF_MODEL);
    QFile file(host::checklistOf(chkid)->actions.front().erfFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("erf 1\nmodel fine\nparam broken\n");
    file.close();
    EXPECT_EQ(EBoardView::readErfData(chkid, 0, "fine", &data, GEN_UNITS_MIL), KOS_BVIEW_BAD_ERF_FILE);
    EXPECT_EQ(data, nullptr);
    EXPECT_NE(host::testing::logLines("ERROR").back().find("line 3: a parameter needs"), std::string::npos);
}

}  // namespace
