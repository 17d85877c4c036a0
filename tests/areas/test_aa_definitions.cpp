// Areas and action entries: reading their elements and answering category questions.
#include "areas_fixture.h"

#include <tuple>

using AreaDefinitionTest = HostTest;

namespace {

const char kEtch[] = R"(<Etch>
 <RegularAction name="reg" weight="60">
  <ExcludedCategories>
   <Category name="Skip_Me"/>
   <Category name="tmp_*"/>
  </ExcludedCategories>
  <WeightOverwrite weight="80">
   <Category name="P2P"/>
   <Category name="l2*" weight="70"/>
  </WeightOverwrite>
  <WeightOverwrite>
   <Category name="ar"/>
  </WeightOverwrite>
  <Category name="stray" weight="1"/>
 </RegularAction>
 <RegularAction name="empty_weight" weight=""/>
 <RegularAction name="plain"/>
 <PartialAction name="part" weight="30">
  <Categories weight="40">
   <Category name="a"/>
   <Category name="B" weight="45"/>
  </Categories>
  <Categories weight="-1">
   <Category name="c"/>
   <Category name="q?z"/>
  </Categories>
  <Categories>
   <Category name="d?[xy]*"/>
  </Categories>
 </PartialAction>
 <PartialAction name="all">
  <Categories>
   <Category name="*" weight="20"/>
  </Categories>
 </PartialAction>
 <RegularAction name="dup" weight="10"/>
 <PartialAction name="dup" weight="20">
  <Categories>
   <Category name="x"/>
  </Categories>
 </PartialAction>
</Etch>)";

struct WeightCase {
    const char* action;
    const char* category;
    int weight;
};

}  // namespace

TEST(AreaTypeText, KeysDisplayTextsAndValues) {
    struct Case {
        int type;
        const char* key;
        const char* display;
    };
    const Case cases[] = {
        {-1, "Undefined", "Undefined"},
        {0, "Etch", "Etch"},
        {3, "ComponentPlacement", "Component Placement"},
        {5, "ProcessSetup", "Process Setup"},
        {7, "LayerCompare", "Layer Compare"},
        {9, "AssemblyMerge", "Assembly Merge"},
        {10, "Basic", "Basic"},
        {11, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assessmentAreaTypeText(c.type, false), c.key) << c.type;
        EXPECT_EQ(assessmentAreaTypeText(c.type, true), c.display) << c.type;
    }
    const std::pair<const char*, int> texts[] = {
        {"Component Placement", 3},   {"Etch", 0},     {"Basic", 10}, {"etch", -1}, {"Undefined", -1}, {"", -1},
        {"AssessmentArea::Etch", -1}, {"Nothing", -1},
    };
    for (const auto& [text, type] : texts) EXPECT_EQ(assessmentAreaTypeFromText(text), type) << text;
}

TEST(AreaAttributes, IntAndStringReading) {
    int out = 7;
    EXPECT_TRUE(readIntAttribute("", out, true));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(readIntAttribute("", out, false));
    EXPECT_TRUE(readIntAttribute("-12", out, false));
    EXPECT_EQ(out, -12);
    EXPECT_FALSE(readIntAttribute("1x", out, true));
    EXPECT_EQ(out, 0);
    QString text;
    EXPECT_FALSE(readStringAttribute("", text, false));
    EXPECT_TRUE(readStringAttribute("", text, true));
    EXPECT_TRUE(readStringAttribute("a", text, false));
    EXPECT_EQ(text, "a");
}

TEST_F(AreaDefinitionTest, CategoryWeightsOfRegularAndPartialActions) {
    QDomDocument doc;
    AssessmentArea area(AssessmentArea::Etch);
    ASSERT_TRUE(area.readXml(parseElement(doc, kEtch)));
    EXPECT_EQ(area.lineNumber(), 1);
    const WeightCase cases[] = {
        // Overwrites by whole name and by pattern, ignoring case; a WeightOverwrite without weight
        // passes on the action's; a stray Category counts for nothing.
        {"reg", "p2p", 80},
        {"reg", "P2P", 80},
        {"reg", "l2l", 70},
        {"reg", "L2X", 70},
        {"reg", "ar", 60},
        {"reg", "stray", 60},
        {"reg", "other", 60},
        // Exclusions by name and by pattern.
        {"reg", "skip_me", -1},
        {"reg", "TMP_1", -1},
        {"empty_weight", "any", 0},
        {"plain", "any", 50},
        // Categories defaults: their own weight, the action's for a negative one, and per category.
        {"part", "A", 40},
        {"part", "b", 45},
        {"part", "c", 30},
        {"part", "zzz", -1},
        // A name without "*" is compared whole: "?" has no special meaning there.
        {"part", "q?z", 30},
        {"part", "qaz", -1},
        // With "*" the whole wildcard syntax applies.
        {"part", "DAx", 30},
        {"part", "dayzz", 30},
        {"part", "dz", -1},
        {"all", "anything", 20},
        // The partial action, read after the regular one of the same name, replaces it.
        {"dup", "x", 20},
        {"dup", "y", -1},
        {"missing", "x", -1},
    };
    for (const WeightCase& c : cases)
        EXPECT_EQ(area.categoryWeight(c.action, c.category), c.weight) << c.action << " / " << c.category;

    EXPECT_EQ(area.actionWeight("reg"), 60);
    EXPECT_EQ(area.actionWeight("missing"), -1);
    EXPECT_EQ(area.maxCategoryWeight("reg"), 80);
    EXPECT_EQ(area.maxCategoryWeight("plain"), 0);
    EXPECT_EQ(area.maxCategoryWeight("part"), 45);
    EXPECT_EQ(area.maxCategoryWeight("missing"), -1);

    // The area-level question of an action ignores a regular action's exclusions.
    EXPECT_TRUE(area.actionIncludesCategory("reg", "skip_me"));
    EXPECT_FALSE(area.actionTakesCategory("reg", "skip_me"));
    EXPECT_TRUE(area.actionIncludesCategory("part", "a"));
    EXPECT_FALSE(area.actionIncludesCategory("part", "zzz"));
    EXPECT_FALSE(area.actionIncludesCategory("missing", "a"));
    EXPECT_TRUE(internalLines().empty());
}

// Of two patterns that both match a category, the one written first decides, whichever it is.
TEST_F(AreaDefinitionTest, FirstMatchingPatternInFileOrderDecides) {
    const char kRegular[] = R"(<Etch><RegularAction name="act" weight="50">
  <WeightOverwrite weight="70"><Category name="%1"/></WeightOverwrite>
  <WeightOverwrite weight="30"><Category name="%2"/></WeightOverwrite>
 </RegularAction></Etch>)";
    const char kPartial[] = R"(<Etch><PartialAction name="act" weight="50"><Categories>
  <Category name="%1" weight="70"/>
  <Category name="%2" weight="30"/>
 </Categories></PartialAction></Etch>)";
    for (const char* form : {kRegular, kPartial}) {
        // (first pattern, second pattern, a name only the second one takes)
        const std::tuple<const char*, const char*, const char*> orders[] = {{"pad_*", "*_spacing", "via_spacing"},
                                                                            {"*_spacing", "pad_*", "pad_size"}};
        for (const auto& [first, second, secondOnly] : orders) {
            SCOPED_TRACE(std::string(form == kRegular ? "regular " : "partial ") + first);
            QDomDocument doc;
            AssessmentArea area(AssessmentArea::Etch);
            ASSERT_TRUE(area.readXml(parseElement(doc, QString::fromLatin1(form).arg(first, second))));
            EXPECT_EQ(area.categoryWeight("act", "Pad_Spacing"), 70);
            EXPECT_EQ(area.categoryWeight("act", secondOnly), 30);
        }
    }
}

TEST_F(AreaDefinitionTest, AreaQuestionsByActionKind) {
    QDomDocument doc;
    AssessmentArea area(AssessmentArea::Solder);
    ASSERT_TRUE(area.readXml(parseElement(doc, R"(<Solder>
 <RegularAction name="r"><ExcludedCategories><Category name="gone"/></ExcludedCategories></RegularAction>
 <PartialAction name="p"><Categories><Category name="listed"/></Categories></PartialAction>
</Solder>)")));
    EXPECT_TRUE(area.includesCategory("any", true, false));
    EXPECT_FALSE(area.includesCategory("gone", true, false));
    EXPECT_FALSE(area.includesCategory("any", false, true));
    EXPECT_TRUE(area.includesCategory("listed", false, true));
    EXPECT_FALSE(area.includesCategory("listed", false, false));

    AssessmentArea undefined(AssessmentArea::Undefined);
    EXPECT_EQ(undefined.categoryWeight("none", "x"), 50);
    EXPECT_EQ(undefined.actionWeight("none"), 50);
    EXPECT_EQ(undefined.maxCategoryWeight("none"), 50);

    area.clear();
    EXPECT_TRUE(area.isEmpty());
    EXPECT_TRUE(area.readXml(QDomNode()));
    EXPECT_EQ(area.lineNumber(), -1);
}

TEST_F(AreaDefinitionTest, ReadingErrorsAreLoggedWithTheirLines) {
    struct Case {
        const char* action;  // the failing action element, on line 3 of its area
        const char* message;
    };
    const Case cases[] = {
        {R"(<RegularAction weight="1"/>)", "Missing required attribute of action: \"name\" at line 3"},
        {R"(<RegularAction name=""/>)", "Cannot define action at line 3. Error reading string attribute \"name\""},
        {R"(<PartialAction name="a" weight="heavy"/>)",
         "Cannot define action at line 3. Error reading action int attribute \"weight\""},
        {R"(<RegularAction name="a"><ExcludedCategories><Category/></ExcludedCategories></RegularAction>)",
         "Cannot define RegularAction at line 3. Excluded category name missing"},
        {R"(<RegularAction name="a"><WeightOverwrite weight="z"/></RegularAction>)",
         "Cannot define action at line 3. Error reading WeightOverwrite int attribute \"weight\""},
        {R"(<RegularAction name="a"><WeightOverwrite><Category weight="2"/></WeightOverwrite></RegularAction>)",
         "Cannot define RegularAction at line 3. Name for category in WeightOverwrite missing"},
        {R"(<RegularAction name="a"><WeightOverwrite><Category name="c" weight="%d"/></WeightOverwrite></RegularAction>)",
         "Cannot define action at line 3. Error reading category int attribute \"weight\""},
        {R"(<PartialAction name="a"><Categories weight="x"/></PartialAction>)",
         "Cannot define action at line 3. Error reading PartialAction int attribute \"weight\""},
        {R"(<PartialAction name="a"><Categories><Category/></Categories></PartialAction>)",
         "Cannot define PartialAction at line 3. Name for category in Categories missing"},
    };
    for (const Case& c : cases) {
        host::testing::clearLog();
        QDomDocument doc;
        AssessmentArea area(AssessmentArea::Etch);
        const QString xml = QString("<Etch>\n <RegularAction name=\"good\"/>\n %1\n</Etch>").arg(c.action);
        EXPECT_FALSE(area.readXml(parseElement(doc, xml))) << c.action;
        EXPECT_TRUE(area.hasAction("good")) << "actions read before the failure stay";
        EXPECT_FALSE(area.hasAction("a"));
        EXPECT_EQ(internalLines(),
                  (std::vector<std::string>{c.message,
                                            "Cannot define assessment area at line 1. Error reading regular action"}))
            << c.action;
    }
}

TEST_F(AreaDefinitionTest, ActionOfAnotherTagIsRefused) {
    QDomDocument doc;
    AssessmentArea area(AssessmentArea::Etch);
    const QDomElement etch = parseElement(doc, "<Etch>\n<RegularAction name=\"r\"/>\n</Etch>");
    const QDomElement regular = etch.firstChildElement();
    EXPECT_FALSE(area.readAction(regular, "PartialAction"));
    EXPECT_FALSE(area.readAction(regular, "Other"));
    EXPECT_TRUE(area.readAction(regular, "RegularAction"));
    EXPECT_EQ(internalLines(),
              (std::vector<std::string>{"Cannot define PartialAction at line 2.",
                                        "Cannot define assessment area at line -1. Error reading regular action"}));
    // A category can be added to a partial action only.
    EXPECT_FALSE(area.addPartialActionCategory("r", regular));
    EXPECT_FALSE(area.addPartialActionCategory("none", regular));
}

TEST_F(AreaDefinitionTest, InternalErrorsAreWrittenAsPlainText) {
    reportInternalError("100% done: %s %d %n");
    EXPECT_EQ(internalLines(), (std::vector<std::string>{"100% done: %s %d %n"}));
}
