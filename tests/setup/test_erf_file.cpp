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

// Tests address these entries by position (getParams()[1] is p_int, ranges[0] is n0), so a new
// entry belongs at the end of its group. The raw string keeps the backslash in "a \| b", so the
// parser itself sees the escape. The ranges jump from n5 to n7 because type number 6 is not
// covered here.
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

// Compresses the text in memory and returns a copy of the bytes written, so the local buffer may
// go. The status is checked with EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value.
QByteArray packed(const QByteArray& text) {
    // The extra 1024 bytes leave room for the packed form's own overhead, which can make a short
    // text longer than its source.
    std::vector<char> out(static_cast<size_t>(text.size()) + 1024);
    size_t length = 0;
    EXPECT_EQ(gen__compress_gzip_buffer(-1, 1, text.constData(), static_cast<size_t>(text.size()), out.size(),
                                        out.data(), &length),
              0);
    return QByteArray(out.data(), static_cast<int>(length));
}

class ErfFileTest : public HostTest {};

TEST_F(ErfFileTest, ReadsEveryDataTypeAndRangeTypeFromTextAndPackedForm) {
    // Both forms go through the same checks, so a difference between plain and packed reading
    // shows up as a failure in one pass.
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
        // The type numbers follow the order of the sample's params: set 0, int 1, real 2, text 3,
        // choice 4, choice_text 5.
        const int types[] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(params[i]->getType()->getType(), types[i]) << i;
        // The permitted values come from the last field of the param line. The fourth field,
        // "Top;Bottom", is the default and leaves out "Inner".
        EXPECT_EQ(params[0]->getType()->getPossibleValues(), QStringList({"Top", "Bottom", "Inner"}));
        EXPECT_EQ(params[1]->getType()->getMinimum(), 1);
        EXPECT_EQ(params[1]->getType()->getMaximum(), 10);
        EXPECT_DOUBLE_EQ(params[2]->getType()->getDoubleMaximum(), 100);
        // The escaped bar must not split the field. Without an action's value laid over the model,
        // the current value equals the default.
        EXPECT_EQ(params[3]->getValue(), "a | b");
        EXPECT_EQ(params[3]->getCurrentValue(), "a | b");
        ASSERT_EQ(fine->getVars().size(), 1);
        EXPECT_EQ(fine->getVars()[0]->getValue(), "one");
        const QList<ERFRange*> ranges = fine->getRanges();
        ASSERT_EQ(ranges.size(), 7);
        // The list mirrors the order of the range lines, so the last entry is 7 although its index
        // is 6.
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
        // Lengths and their units.
        {"erf 1\nmodel m\nparam a|b|length|1\n", "line 3: a length before the model's units"},
        {"erf 1\nmodel m\nrange a|b|c|d|e|f|blank|1|length\n", "line 3: a length before the model's units"},
        {"erf 1\nunits mil\n", "line 2: units before the first model"},
        {"erf 1\nmodel m\nunits inch\n", "line 3: a model has one units statement"},
        {"erf 1\nmodel m\nunits mil\nunits micron\n", "line 4: a model has one units statement"},
        {"erf 1\nmodel m\nunits mil\nrange a|b|c|d|e|f|blank|1|wide\n", "line 4: a range needs"},
    };
    // File and error are new for each case, so nothing left by an earlier one can hide a result.
    // The models must be empty even where "model m" was read before the bad line: a refused file
    // hands over no partial content.
    for (const auto& c : cases) {
        host::ErfFile file;
        QString error;
        EXPECT_FALSE(host::parseErfFile(c.text, &file, &error)) << c.text;
        EXPECT_TRUE(error.startsWith(c.message)) << c.text << " -> " << error.toStdString();
        EXPECT_TRUE(file.models.empty());
    }
    // A packed file whose stream is cut is damaged too.
    QByteArray cut = packed(kSample);
    // In the gzip format the last eight bytes hold the checksum and the length, so this cut
    // removes the means to verify the data rather than the text itself.
    cut.chop(8);
    host::ErfFile file;
    QString error;
    EXPECT_FALSE(host::parseErfFile(cut, &file, &error));
    // Unpacking fails before there is any text to parse, so this message carries no line number.
    EXPECT_EQ(error, "the packed file is damaged");
}

TEST_F(ErfFileTest, InstallTreeListsItsActionKinds) {
    QString error;
    // The folder has to be set first, since the listing below is expected to come from it.
    // JOV_SAMPLES_DIR must be a string literal, as it is joined to "/install" at compile time.
    ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_SAMPLES_DIR "/install"), &error)) << error.toStdString();
    TavExtAction* records = nullptr;
    int count = 0;
    ASSERT_EQ(tav__act_get_ext_actions(&records, &count), 0);
    // A lower bound lets the sample tree gain kinds, while the first record is still fixed by
    // name. Stopping here also keeps records[0] from being read in an empty list.
    ASSERT_GE(count, 8);
    EXPECT_STREQ(records[0].name, "component_placement");
    EXPECT_STREQ(records[0].title_ref, "Component Placement");
}

// Gives the first action of the demo board's first checklist a packed copy of kSample and one
// value of its own, so the tests can read the model through the board viewer.
class ErfReadTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(mTemp.isValid());
        // The install folder is the fresh temporary one, which holds no model for an action kind.
        // The lookup for an action without its own file therefore finds nothing.
        host::world().installFolder = mTemp.path();
        const int job = loadSampleJob("demo_board");
        host::Step& step = *host::world().job(job)->steps.front();
        host::Checklist& chk = step.checklists.front();
        chkid = chk.id;
        chk.actions.front().erfFile = mTemp.filePath("spacing.erfz");
        // The 9 differs from the model's default of 5, which lets a test tell the action's value
        // from the default.
        chk.actions.front().params = {{"p_int", "9"}};
        // The QFile is local to SetUp, so its destructor flushes and closes it before the test
        // body reads the path.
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
    // The caller owns the model it gets back. The pointer is wrapped only after the status check,
    // before the other expectations run.
    std::unique_ptr<ERFData> owned(data);
    EXPECT_EQ(data->getName(), "fine");
    // The default and the value in use stay apart: p_int keeps 5 as its default and shows 9 from
    // the action. The action has no entry for p_set, so its current value falls back to the
    // default.
    EXPECT_EQ(data->getParams()[1]->getValue(), "5");
    EXPECT_EQ(data->getParams()[1]->getCurrentValue(), "9");
    EXPECT_EQ(data->getParams()[0]->getCurrentValue(), "Top;Bottom");
}

TEST_F(ErfReadTest, MissingModelsAndDamagedFilesGiveTheirStatus) {
    // A non-null start value makes the nullptr check meaningful: it passes only if the failed call
    // resets the output. The pointer is never dereferenced.
    ERFData* data = reinterpret_cast<ERFData*>(1);
    EXPECT_EQ(EBoardView::readErfData(chkid, 0, "nothing", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_ERF_MODEL);
    EXPECT_EQ(data, nullptr);
    // An action index beyond the list gives the same status as a missing checklist, even though
    // this checklist exists.
    EXPECT_EQ(EBoardView::readErfData(chkid, 99, "fine", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_CHECKLIST);
    // The second action has no file of its own and the install folder none for its kind.
    EXPECT_EQ(EBoardView::readErfData(chkid, 1, "erf_pg", &data, GEN_UNITS_MIL), KOS_BVIEW_NO_ERF_MODEL);
    QFile file(host::checklistOf(chkid)->actions.front().erfFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("erf 1\nmodel fine\nparam broken\n");
    // Closing flushes the buffered text; the read below opens the path separately and could
    // otherwise find an empty file. The first call in this test already read this path, so the new
    // status also shows that changed content is noticed.
    file.close();
    EXPECT_EQ(EBoardView::readErfData(chkid, 0, "fine", &data, GEN_UNITS_MIL), KOS_BVIEW_BAD_ERF_FILE);
    EXPECT_EQ(data, nullptr);
    // The status says only that the file is bad. The parser's message with the line goes to the
    // log, as its latest ERROR entry.
    EXPECT_NE(host::testing::logLines("ERROR").back().find("line 3: a parameter needs"), std::string::npos);
}

// ---- Lengths: kept in the model's units, shown and written in the caller's ----

TEST(ErfLengthTest, ConvertsBetweenMilAndMicron) {
    // Plain ints let the tables below also hold -1 and other numbers that are not units.
    const int mil = GEN_UNITS_MIL;
    const int um = GEN_UNITS_MICRON;
    // One mil is 25.4 micron, so "4" becomes 4 * 25.4 = 101.6, and "50" micron becomes 50 / 25.4 =
    // 1.9685, shown as 1.969. The decimals are a maximum, not a fixed width.
    const struct {
        const char* text;
        int from, to, decimals;
        const char* expected;
    } cases[] = {
        {"4", mil, um, 3, "101.6"},
        {"2.5", mil, um, 3, "63.5"},
        {" 3 ", mil, um, 3, "76.2"},
        {"-1", mil, um, 3, "-25.4"},
        {"50", um, mil, 3, "1.969"},  // rounded to the shown decimals
        {"12.7", um, mil, 3, "0.5"},  // trailing zeros dropped
        {"0.0001", um, mil, 3, "0"},  // no "-0" or "0.000"
        {"0.123", mil, um, 6, "3.1242"},  // an edit stored finely
        {"3.125", um, mil, 6, "0.123031"},
        {"4.0", mil, mil, 3, "4.0"},  // same units: as it stands
        {"4.12345", um, um, 3, "4.12345"},
        {"", mil, um, 3, ""},  // no number: as it stands
        {"wide", mil, um, 3, "wide"},
        {"inf", mil, um, 3, "inf"},
        {"4", -1, um, 3, "4"},  // unknown units: as it stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::convertLength(c.text, c.from, c.to, c.decimals), c.expected)
            << c.text << " " << c.from << "->" << c.to;

    // A dash counts as a sign where no number stands before it: "-2 to .5" gives -50.8, while
    // "2.5-4" is a span whose second number stays positive. Signs of comparison, spaces and words
    // pass through unchanged.
    const struct {
        const char* text;
        const char* expected;
    } texts[] = {
        {"< 2.5", "< 63.5"},    {"2.5 - 4.0", "63.5 - 101.6"}, {"2.5-4", "63.5-101.6"},  // a dash is no sign
        {">= 4.0", ">= 101.6"}, {"-2 to .5", "-50.8 to 12.7"}, {"none", "none"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(host::convertLengthsInText(t.text, mil, um, host::kShownLengthDecimals), t.expected) << t.text;
    EXPECT_EQ(host::convertLengthsInText("2.50 - 4", um, um, 3), "2.50 - 4");

    // Two numberings lead to the same units: 0 and 10 give mil, 1 and 11 give micron. Anything
    // else tried here gives -1, which convertLength takes as unknown and answers with the
    // unchanged text.
    const int codes[][2] = {{0, mil}, {10, mil}, {1, um}, {11, um}, {2, -1}, {-1, -1}};
    for (const auto& c : codes) EXPECT_EQ(host::lengthUnits(c[0]), c[1]) << c[0];
}

// Lengths stand next to plain numbers of the same size on purpose: p_open and p_real are both 2.5,
// but only p_open may be converted. Range n2 lacks the length mark, and n3 has the mark but no
// text.
const char kLengths[] = R"(erf 1
model m
units mil
param p_gap|Gap|length|4|0.5|100
param p_open|Open|length|2.5
param p_int|Results|int|5|1|10
param p_real|Ratio|real|2.5|0|100
range Cat|n0|A|||Top|all_red|< 2.5|length
range Cat|n1|A|||Top|increasing|2.5 - 4.0|length
range Cat|n2|A|||Top|all_green|>= 4
range Cat|n3|A|||Top|blank||length
)";

TEST(ErfLengthTest, LengthsNeedTheirModelsUnits) {
    host::ErfFile file;
    QString error;
    ASSERT_TRUE(host::parseErfFile(kLengths, &file, &error)) << error.toStdString();
    const ERFData* model = file.model("m");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getUnits(), GEN_UNITS_MIL);
    const QList<ERFParam*> params = model->getParams();
    // A length has no type number of its own. It is reported as Real with isLength set, so code
    // that chooses by type treats it as a real number.
    EXPECT_EQ(params[0]->getType()->getType(), ERFDataType::Real);
    EXPECT_TRUE(params[0]->getType()->isLength());
    EXPECT_FALSE(params[2]->getType()->isLength());
    EXPECT_FALSE(params[3]->getType()->isLength());
    EXPECT_TRUE(model->getRanges()[1]->fields().length);
    EXPECT_FALSE(model->getRanges()[2]->fields().length);

    // The units belong to their model: the next one has none until it says so.
    EXPECT_FALSE(host::parseErfFile("erf 1\nmodel a\nunits um\nmodel b\nparam x|X|length|1\n", &file, &error));
    EXPECT_TRUE(error.startsWith("line 5: a length before")) << error.toStdString();
}

// Sets up an action that uses kLengths, with 5 for p_gap and 9 for p_int. p_open gets no value, so
// reads of it show the model's default until a test writes one.
class ErfLengthReadTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(mTemp.isValid());
        host::world().installFolder = mTemp.path();
        const int job = loadSampleJob("demo_board");
        host::Checklist& chk = host::world().job(job)->steps.front()->checklists.front();
        chkid = chk.id;
        host::Action& action = chk.actions.front();
        action.erfFile = mTemp.filePath("lengths.erf");
        action.erfModel = "m";
        action.erfModels = QStringList{"m"};
        action.params = {{"p_gap", "5"}, {"p_int", "9"}};
        QFile file(action.erfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLengths);
    }
    // Reads the model in the given units and passes ownership to the caller. A failed status is
    // reported without stopping the test, so the result can be null.
    std::unique_ptr<ERFData> read(gen_units_enum units) {
        ERFData* data = nullptr;
        EXPECT_EQ(EBoardView::readErfData(chkid, 0, "m", &data, units), 0);
        return std::unique_ptr<ERFData>(data);
    }
    QString storedValue(const char* name) const {
        for (const auto& [n, v] : host::checklistOf(chkid)->actions.front().params)
            if (n == name) return v;
        return QStringLiteral("<none>");
    }
    // Takes the units as an int so that report codes such as 10 can be passed too. The found flag,
    // not an empty buffer, decides whether the parameter exists.
    QString getParam(const char* name, int units) {
        char value[64] = {};
        bool found = false;
        EXPECT_EQ(tav__act_get_param(chkid, 0, name, 0, units, 0, nullptr, value, sizeof value, nullptr, &found), 0);
        return found ? QString::fromLocal8Bit(value) : QStringLiteral("<none>");
    }
    QTemporaryDir mTemp;
    int chkid = -1;
};

TEST_F(ErfLengthReadTest, AModelIsShownInTheCallersUnits) {
    const std::unique_ptr<ERFData> um = read(GEN_UNITS_MICRON);
    ASSERT_TRUE(um);
    const QList<ERFParam*> p = um->getParams();
    EXPECT_EQ(p[0]->getText(), "Gap (um)");
    EXPECT_EQ(p[0]->getValue(), "101.6");
    EXPECT_EQ(p[0]->getCurrentValue(), "127");  // the action's value in use, 5 mil
    // Bounds are converted along with the value: 0.5 * 25.4 = 12.7 and 100 * 25.4 = 2540.
    EXPECT_DOUBLE_EQ(p[0]->getType()->getDoubleMinimum(), 12.7);
    EXPECT_DOUBLE_EQ(p[0]->getType()->getDoubleMaximum(), 2540);
    EXPECT_DOUBLE_EQ(p[1]->getType()->getDoubleMaximum(), 1e300);  // unbounded stays unbounded
    EXPECT_EQ(p[1]->getCurrentValue(), "63.5");
    // Other types are no lengths: values, labels and bounds as the model has them.
    EXPECT_EQ(p[2]->getText(), "Results");
    EXPECT_EQ(p[2]->getCurrentValue(), "9");
    EXPECT_EQ(p[3]->getValue(), "2.5");
    EXPECT_DOUBLE_EQ(p[3]->getType()->getDoubleMaximum(), 100);
    const QList<ERFRange*> r = um->getRanges();
    EXPECT_EQ(r[0]->getRangeDescription(), "< 63.5 um");
    EXPECT_EQ(r[1]->getRangeDescription(), "63.5 - 101.6 um");
    // Without the length mark the text is left alone, even though the model has units. The empty
    // description below gets no unit name although it is marked.
    EXPECT_EQ(r[2]->getRangeDescription(), ">= 4");
    EXPECT_EQ(r[3]->getRangeDescription(), "");

    // In the model's own units the texts stand as written; the unit is still named.
    const std::unique_ptr<ERFData> mil = read(GEN_UNITS_MIL);
    ASSERT_TRUE(mil);
    EXPECT_EQ(mil->getParams()[0]->getText(), "Gap (mil)");
    EXPECT_EQ(mil->getParams()[0]->getCurrentValue(), "5");
    EXPECT_EQ(mil->getRanges()[1]->getRangeDescription(), "2.5 - 4.0 mil");

    ERFData* data = nullptr;
    // 7 is no known unit, so the call is refused as a bad argument and gives no model.
    EXPECT_EQ(EBoardView::readErfData(chkid, 0, "m", &data, static_cast<gen_units_enum>(7)), KOS_BVIEW_BAD_ARGUMENT);
    EXPECT_EQ(data, nullptr);
}

// The lower bound is rounded down to 0.019 and the upper one up to 3.938, while the value is
// rounded to the nearest, 3.937. Rounding the lower bound to the nearest would give 0.020, which
// lies above the real limit of 0.019685.
TEST_F(ErfLengthReadTest, ShownBoundsHoldEveryShownValue) {
    // 0.5 .. 100 micron is 0.019685 .. 3.937008 mil: shown to three places, outwards.
    QFile file(host::checklistOf(chkid)->actions.front().erfFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("erf 1\nmodel m\nunits micron\nparam p_gap|Gap|length|100|0.5|100\n");
    file.close();
    // The fixture's p_gap value of 5 would otherwise take the place of the default of 100 that
    // this test is about.
    host::checklistOf(chkid)->actions.front().params.clear();
    const std::unique_ptr<ERFData> mil = read(GEN_UNITS_MIL);
    ASSERT_TRUE(mil);
    ERFDataType* type = mil->getParams()[0]->getType();
    EXPECT_DOUBLE_EQ(type->getDoubleMinimum(), 0.019);
    EXPECT_DOUBLE_EQ(type->getDoubleMaximum(), 3.938);
    EXPECT_EQ(mil->getParams()[0]->getCurrentValue(), "3.937");
}

TEST_F(ErfLengthReadTest, AnEditWrittenInTheCallersUnitsIsStoredInTheModels) {
    // The 127 is taken as micron and stored as 127 / 25.4 = 5 mil, the model's units.
    ASSERT_EQ(tav__act_upd_act_params(chkid, 0, "((p_gap=127))((p_int=7))", 0, 1, GEN_UNITS_MICRON), 0);
    EXPECT_EQ(storedValue("p_gap"), "5");
    EXPECT_EQ(storedValue("p_int"), "7");  // no length: as written
    EXPECT_EQ(read(GEN_UNITS_MIL)->getParams()[0]->getCurrentValue(), "5");
    EXPECT_EQ(read(GEN_UNITS_MICRON)->getParams()[0]->getCurrentValue(), "127");
    EXPECT_EQ(getParam("p_gap", GEN_UNITS_MICRON), "127");
    EXPECT_EQ(getParam("p_gap", 10), "5");  // the report codes of mil and micron count too

    // A value typed to the shown precision comes back as typed.
    ASSERT_EQ(tav__act_upd_act_params(chkid, 0, "((p_open=3.125))", 0, 1, GEN_UNITS_MICRON), 0);
    EXPECT_EQ(storedValue("p_open"), "0.123031");
    EXPECT_EQ(read(GEN_UNITS_MICRON)->getParams()[1]->getCurrentValue(), "3.125");
    EXPECT_EQ(read(GEN_UNITS_MIL)->getParams()[1]->getCurrentValue(), "0.123031");  // the model's own: as stored
    // Text that is no number goes as it is; unknown units write nothing.
    ASSERT_EQ(tav__act_upd_act_params(chkid, 0, "((p_open=wide))", 0, 1, GEN_UNITS_MICRON), 0);
    EXPECT_EQ(storedValue("p_open"), "wide");
    // The 5 here is the units argument. The call fails as a whole, and p_gap keeps its 5 instead
    // of taking the 1.
    EXPECT_NE(tav__act_upd_act_params(chkid, 0, "((p_gap=1))", 0, 1, 5), 0);
    EXPECT_EQ(storedValue("p_gap"), "5");
}

}  // namespace
