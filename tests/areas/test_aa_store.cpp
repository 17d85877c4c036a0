// The assessment-area store: loading and completing the customization file, views, queries.
#include "areas_fixture.h"

#include <QFileInfo>

using StoreTest = AreasTest;

namespace {

std::vector<std::pair<int, bool>> viewList(const AssessmentAreaStore& store, int area) {
    std::vector<std::pair<int, bool>> out;
    for (const AreaView& v : store.views(area)) out.emplace_back(static_cast<int>(v.viewType), v.active);
    return out;
}

}  // namespace

TEST(StoreKeys, NameParts) {
    const std::pair<const char*, const char*> cases[] = {
        {"x:y;z", "y"},     {"y;z", "y"},       {"x:y", "y"}, {";y", ";y"}, {"a;b:c", "c"},
        {"a:b:c;d", "b:c"}, {"plain", "plain"}, {"", ""},     {"x:", ""},
    };
    for (const auto& [key, part] : cases) EXPECT_EQ(AssessmentAreaStore::extractKeyPart(key), part) << key;
    EXPECT_EQ(AssessmentAreaStore::extractAssignedKeyPart("x:y = 3"), "y");
    EXPECT_EQ(AssessmentAreaStore::extractAssignedKeyPart("  a:b;c  "), "b");
}

TEST_F(StoreTest, CompletesTheFileFromTheDefaults) {
    const QString file = copy(fixture("user.xml"), "aaJov.xml");
    const QByteArray original = read(file);
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, fixture("defaults.xml"), false));
    EXPECT_TRUE(internalLines().empty());

    struct Case {
        int area;
        const char* action;
        const char* category;
        int weight;
    };
    const Case cases[] = {
        // A default regular action that the user moved to another area stays there.
        {0, "signal", "p2p", -1},
        {2, "signal", "p2p", 20},
        // A missing default category joins the user's partial action, at that action's weight.
        {0, "shared", "etch_a", 45},
        {0, "shared", "etch_b", 45},
        // A default category that a regular action of that name takes elsewhere is not added.
        {1, "paste", "p1", 35},
        {1, "paste", "p2", -1},
        // Default actions that no area has are added to their area.
        {1, "mask", "any", 60},
        {2, "drill", "any", 55},
        // An area missing from the file is copied whole.
        {4, "shared", "q_x", 30},
        // With all areas on the basic area is not read.
        {10, "basic_only", "any", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.categoryWeight(c.area, c.action, c.category), c.weight) << c.area << " " << c.action;
    EXPECT_TRUE(store.isAreaEmpty(3));
    EXPECT_FALSE(store.isAreaEmpty(4));
    EXPECT_EQ(store.areaTypeOf("paste", "p2"), 6);
    EXPECT_EQ(store.areaTypeOf("paste", "p1"), 1);

    // Views: the missing ones of an area are added, a missing area is copied; last read comes first.
    EXPECT_EQ(viewList(store, 0), (std::vector<std::pair<int, bool>>{{1, true}, {5, true}, {8, true}}));
    EXPECT_EQ(viewList(store, 1), (std::vector<std::pair<int, bool>>{{4, false}}));
    EXPECT_EQ(viewList(store, 4), (std::vector<std::pair<int, bool>>{{1, true}}));

    // The completed file was saved at once, with the previous content as the backup.
    EXPECT_EQ(read(file + ".bak"), original);
    const QByteArray completed = read(file);
    EXPECT_TRUE(completed.contains("name=\"etch_b\""));
    EXPECT_EQ(completed.count("name=\"p2\""), 0);

    // Loading the completed file copies and saves nothing.
    AssessmentAreaStore again;
    ASSERT_TRUE(again.load(file, fixture("defaults.xml"), false));
    EXPECT_EQ(read(file), completed);
    EXPECT_EQ(read(file + ".bak"), original);
    EXPECT_EQ(again.categoryWeight(0, "shared", "etch_b"), 45);
}

TEST_F(StoreTest, AreaHeldTwiceWithoutDefaultStaysEmpty) {
    const QString file = write("aaJov.xml", R"(<aaJOVRoot><AssessmentAreas>
 <Handling><RegularAction name="a"/></Handling>
 <Handling><RegularAction name="b"/></Handling>
</AssessmentAreas><Views/></aaJOVRoot>)");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, fixture("defaults.xml"), false));
    EXPECT_TRUE(store.isAreaEmpty(6));
    EXPECT_EQ(store.areaTypeOf("a", "x"), -1);
}

TEST_F(StoreTest, ForeignRootIsWrappedAndSavedWrapped) {
    const QString file = write("aaJov.xml",
                               "<Old><AssessmentAreas><Etch><RegularAction name=\"e\"/></Etch>"
                               "</AssessmentAreas><Views/></Old>");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, fixture("defaults.xml"), false));
    EXPECT_EQ(store.document().documentElement().tagName(), "aaJOVRoot");
    EXPECT_EQ(store.areaTypeOf("e", "x"), 0);
    ASSERT_TRUE(store.save());
    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(read(file)));
    EXPECT_EQ(saved.documentElement().tagName(), "aaJOVRoot");
    EXPECT_EQ(saved.documentElement().firstChildElement().tagName(), "Old");
}

TEST_F(StoreTest, AreasListThatIsNotSingleFailsAndKeepsTheAreas) {
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(copy(fixture("user.xml"), "aaJov.xml"), fixture("defaults.xml"), false));
    for (const char* text : {"<aaJOVRoot/>", "<aaJOVRoot><AssessmentAreas/><AssessmentAreas/></aaJOVRoot>"}) {
        host::testing::clearLog();
        const QString other = write("other.xml", text);
        EXPECT_FALSE(store.load(other, fixture("defaults.xml"), false)) << text;
        EXPECT_TRUE(internalLines().empty());
        EXPECT_EQ(store.categoryWeight(2, "signal", "x"), 20);
    }
}

TEST_F(StoreTest, AllAreasOffReadsOnlyBasic) {
    const QString file = copy(fixture("user.xml"), "aaJov.xml");
    AssessmentAreaStore store;
    store.setAllAreas(false);
    ASSERT_TRUE(store.load(file, fixture("defaults.xml"), false));
    EXPECT_EQ(store.areaTypeOf("basic_only", "x"), 10);
    EXPECT_EQ(store.areaTypeOf("signal", "x"), -1);
    EXPECT_TRUE(store.isAreaEmpty(0));
    EXPECT_FALSE(store.isAreaEmpty(10));

    store.setAllAreas(true);
    ASSERT_TRUE(store.reload());
    EXPECT_EQ(store.areaTypeOf("signal", "x"), 2);
    EXPECT_TRUE(store.isAreaEmpty(10));
    EXPECT_EQ(store.areaTypeOf("basic_only", "x"), -1);
}

TEST_F(StoreTest, ViewsReadFromTheFile) {
    const QString file = write("aaJov.xml", R"(<aaJOVRoot><AssessmentAreas/><ExcludedChecklists/>
<Views>
 <Etch>
  <View name="Default" active="yes"/>
  <View name="Package" active="Yes"/>
  <View name="NoSuchView" active="yes"/>
  <View name="Net"/>
 </Etch>
 <NoSuchArea><View name="Net" active="yes"/></NoSuchArea>
 <Basic><View name="Category" active="yes"/></Basic>
</Views></aaJOVRoot>)");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, false));
    EXPECT_EQ(viewList(store, 0), (std::vector<std::pair<int, bool>>{{5, false}, {2, false}, {1, true}}));
    EXPECT_EQ(viewList(store, 10), (std::vector<std::pair<int, bool>>{{8, true}}));
    EXPECT_EQ(viewList(store, 1), (std::vector<std::pair<int, bool>>{{1, true}}));

    host::testing::clearLog();
    const QString bad = write("bad.xml",
                              "<aaJOVRoot><AssessmentAreas/>\n<Views><Etch>\n<View active=\"yes\"/>"
                              "</Etch></Views></aaJOVRoot>");
    EXPECT_FALSE(store.load(bad, bad, false));
    EXPECT_EQ(internalLines(), (std::vector<std::string>{"Illegal view name at line 3."}));
}

TEST_F(StoreTest, ExcludedChecklists) {
    const QByteArray text = "<aaJOVRoot><AssessmentAreas/><Views/></aaJOVRoot>";
    const QString file = write("aaJov.xml", text);
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, false));
    EXPECT_TRUE(store.excludedChecklists().isEmpty());
    // The element is added to the working document only.
    EXPECT_EQ(store.document().elementsByTagName("ExcludedChecklists").count(), 1);
    EXPECT_EQ(read(file), text);

    const QString listed = write("listed.xml",
                                 "<aaJOVRoot><AssessmentAreas/><Views/><ExcludedChecklists>"
                                 "<Checklist name=\"b\"/><Checklist name=\"A\"/></ExcludedChecklists>"
                                 "</aaJOVRoot>");
    ASSERT_TRUE(store.load(listed, listed, false));
    EXPECT_EQ(store.excludedChecklists(), (QStringList{"b", "A"}));

    const QString bad = write("bad.xml",
                              "<aaJOVRoot><AssessmentAreas/><Views/>\n<ExcludedChecklists>"
                              "<Checklist name=\"b\"/>\n<Checklist/></ExcludedChecklists></aaJOVRoot>");
    EXPECT_FALSE(store.load(bad, bad, false));
    EXPECT_EQ(store.excludedChecklists(), (QStringList{"b"}));
    EXPECT_EQ(internalLines(), (std::vector<std::string>{"Illegal excluded checklist name at line 3."}));
}

TEST_F(StoreTest, QueriesOutsideTheAreas) {
    AssessmentAreaStore store;
    EXPECT_EQ(store.categoryWeight(-1, "a", "b"), 50);
    EXPECT_EQ(store.categoryWeight(11, "a", "b"), -1);
    EXPECT_EQ(store.actionWeight(-1, "a"), 50);
    EXPECT_EQ(store.maxCategoryWeight(11, "a"), -1);
    EXPECT_FALSE(store.isAreaEmpty(11));
    EXPECT_FALSE(store.areaIncludesCategory(11, "a", "b"));
    QString folder = "x";
    store.fileFolder(folder);
    EXPECT_TRUE(folder.isEmpty());
}

TEST_F(StoreTest, KeysAreCutOnceAndExclusionsDecideTheArea) {
    const QString file = write("aaJov.xml", R"(<aaJOVRoot><AssessmentAreas>
 <Etch><RegularAction name="act" weight="10"><ExcludedCategories><Category name="moved"/></ExcludedCategories>
  <WeightOverwrite weight="77"><Category name="b:c"/></WeightOverwrite></RegularAction></Etch>
 <Quality><PartialAction name="act" weight="30"><Categories><Category name="moved"/></Categories></PartialAction></Quality>
</AssessmentAreas><Views/></aaJOVRoot>)");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, false));
    EXPECT_EQ(store.areaTypeOf("act", "a:b:c;d"), 0);
    EXPECT_EQ(store.categoryWeight(0, "act", "a:b:c;d"), 77);
    EXPECT_EQ(store.areaTypeOf("act", "x:moved;1"), 4);
    EXPECT_EQ(store.categoryWeight(4, "act", "x:moved;1"), 30);
    EXPECT_FALSE(store.areaIncludesCategory(0, "act", "moved"));
    EXPECT_TRUE(store.areaIncludesCategory(0, "act", "kept"));
    QString folder;
    store.fileFolder(folder);
    EXPECT_EQ(folder, QFileInfo(file).absolutePath());
}

TEST_F(StoreTest, BuiltInFileAssignsTheSampleJob) {
    const QString file = copy(builtIn(), "aaJov.xmlz");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, builtIn(), true));
    EXPECT_TRUE(internalLines().empty());
    EXPECT_FALSE(QFileInfo::exists(file + ".bak")) << "the built-in file is complete";
    struct Case {
        const char* action;
        const char* category;
        int area;
        int weight;
    };
    const Case cases[] = {
        {"signal_layer_checks", "p2p", 0, 90},          {"signal_layer_checks", "line_width", 0, 40},
        {"solder_mask_checks", "sm_clearance", 1, 85},  {"solder_mask_checks", "sm_coverage", 4, 40},
        {"paste_checks", "paste_to_pad", 1, 55},        {"drill_checks", "hole_to_copper", 2, 80},
        {"drill_checks", "hole_spacing", 2, 45},        {"component_placement", "fiducials", 4, 35},
        {"component_placement", "comp_to_comp", 3, 90}, {"process_setup", "etch_compensation", 0, 60},
        {"process_setup", "copper_balance", 5, 40},     {"board_handling", "copper_to_edge", 6, 60},
        {"layer_compare", "added_features", 7, 50},     {"netlist_compare", "shorted_nets", 8, 100},
        {"bom_merge", "missing_parts", 9, 70},          {"unknown_action", "x", -1, 50},
    };
    for (const Case& c : cases) {
        const int area = store.areaTypeOf(c.action, c.category);
        EXPECT_EQ(area, c.area) << c.action << " / " << c.category;
        EXPECT_EQ(store.categoryWeight(area, c.action, c.category), c.weight) << c.action << " / " << c.category;
    }
    for (int area = 0; area <= 9; ++area) {
        EXPECT_FALSE(store.isAreaEmpty(area)) << area;
        EXPECT_EQ(store.views(area).first().viewType, area == 8 ? ViewType::NetlistCategory : ViewType::Default);
    }
    AssessmentAreaStore viewer;
    viewer.setAllAreas(false);
    ASSERT_TRUE(viewer.load(file, builtIn(), true));
    EXPECT_EQ(viewer.areaTypeOf("drill_checks", "hole_size"), 10);
}

TEST_F(StoreTest, InstanceIsOneStoreWithTheLastSwitch) {
    AssessmentAreaStore* store = AssessmentAreaStore::instance(false);
    EXPECT_FALSE(store->allAreas());
    EXPECT_EQ(AssessmentAreaStore::instance(true), store);
    EXPECT_TRUE(store->allAreas());
}
