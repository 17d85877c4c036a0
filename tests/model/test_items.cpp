// Result item payloads and tree nodes: names, report data, the filter pass and the weight roll-up.
#include "model_fixture.h"

#include "RepModel.h"
#include "model/jov_resviewitem.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace {

class ItemsTest : public ModelTest {};

TEST_F(ItemsTest, FactoryMakesTheNamedKinds) {
    struct Case {
        ItemDataType type;
        const char* typeWord;  // null: no payload
        const char* prefix;
        bool canShow, reportable;
    };
    // canShow and reportable are the answers expected of each kind. A null typeWord marks the
    // kinds for which create must return null, such as Measurement, whose payload is a MeasData
    // that the tests build directly.
    const Case cases[] = {
        {Checklist, "Checklist", "Checklist: ", false, false},
        {Action, "Action", "Action: ", false, false},
        {Category, "Category", "Category: ", true, true},
        {CategoryInnerName, nullptr, nullptr, false, false},
        {Layer, "Layer", "Layer: ", true, true},
        {Padstack, "Padstack", "Padstack: ", false, false},
        {Features, "Features", "Feature: ", true, true},
        {Measurement, nullptr, nullptr, false, false},
        {Package, "Package", "Package: ", false, false},
        {RefDes, "RefDes", "RefDes: ", true, false},
        {Net, "Net", "Net: ", true, false},
        {Partnumber, "PartNumber", "PartNum: ", false, false},
        {CompType, "ComponentType", "Comp. type: ", false, false},
        {LeadType, "LeadType", "Lead type: ", false, false},
        {ItemDataType(14), nullptr, nullptr, false, false},
        {ItemDataType(15), nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        std::unique_ptr<ResViewItemData> data(ResViewItemData::create(c.type, 4, 9));
        if (!c.typeWord) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        // The payload was created with id 4 and no name. name and toolTip look it up in the
        // manager they are given, so it must be registered under the same type first.
        diMan.registerItem(c.type, 4, QStringLiteral("N4"));
        EXPECT_EQ(data->type(), c.type);
        EXPECT_EQ(data->itemId(), 4);
        EXPECT_EQ(data->serialNumber(), 9);
        EXPECT_EQ(data->name(&diMan), QStringLiteral("N4"));
        EXPECT_EQ(data->toolTip(&diMan), QString::fromLatin1(c.prefix) + QStringLiteral("N4"));
        EXPECT_EQ(data->canShowResults(), c.canShow);
        data->setReportable(true);
        // Checklist and Action keep the flag that setReportable sets. The other kinds answer from
        // their type: a Package stays false even after setReportable(true).
        const bool ownFlag = c.type == Checklist || c.type == Action;
        EXPECT_EQ(data->isReportable(), c.reportable || ownFlag);
        std::unique_ptr<RepItemData> rep(data->createRepItemData(&diMan));
        EXPECT_EQ(rep->tag(), QStringLiteral("Level"));
        EXPECT_EQ(rep->keyName(), QStringLiteral("name"));
        EXPECT_EQ(rep->keyValue(), QStringLiteral("N4"));
        EXPECT_EQ(rep->attributes().attrValueByName(QStringLiteral("type")), QString::fromLatin1(c.typeWord));
        EXPECT_EQ(data->canToggleClassification(), c.type == Category);
        EXPECT_EQ(data->isClassificationShown(), c.type != Category && c.type != Features);
    }
}

TEST_F(ItemsTest, CountersAndFlagsOfNamedPayloads) {
    std::unique_ptr<ResViewItemData> features(ResViewItemData::create(Features, 0, 0));
    features->toggleClassificationShown();
    EXPECT_FALSE(features->isClassificationShown());
    std::unique_ptr<ResViewItemData> layer(ResViewItemData::create(Layer, 0, 0));
    layer->toggleClassificationShown();
    EXPECT_FALSE(layer->isClassificationShown());
    layer->addViewedCount(3);
    layer->addViewedCount(-1);
    layer->addReportedCount(2);
    layer->setWeight(7);
    EXPECT_EQ(layer->viewedCount(), 2);
    EXPECT_EQ(layer->reportedCount(), 2);
    EXPECT_EQ(layer->weight(), 7);
    layer->resetViewedCount();
    layer->resetReportedCount();
    EXPECT_EQ(layer->viewedCount() + layer->reportedCount(), 0);
}

TEST_F(ItemsTest, LayerReportNamesOnlyForExactComponentLayers) {
    // The report replaces two exact layer names by readable ones. The match is case-sensitive, so
    // "COMP_+_TOP" passes through unchanged, and name keeps the raw form for these layers.
    const std::pair<const char*, const char*> cases[] = {{"comp_+_top", "Top Components"},
                                                         {"comp_+_bottom", "Bottom Components"},
                                                         {"COMP_+_TOP", "COMP_+_TOP"},
                                                         {"signal_1", "signal_1"}};
    int id = 0;
    for (const auto& [layerName, reported] : cases) {
        diMan.registerItem(Layer, id, QString::fromLatin1(layerName));
        std::unique_ptr<ResViewItemData> layer(ResViewItemData::create(Layer, id++, 0));
        std::unique_ptr<RepItemData> rep(layer->createRepItemData(&diMan));
        EXPECT_EQ(rep->keyValue(), QString::fromLatin1(reported));
        EXPECT_EQ(layer->name(&diMan), QString::fromLatin1(layerName));
    }
}

TEST_F(ItemsTest, MeasurementReportNameToolTipAndIndex) {
    diMan.registerItem(Checklist, 5, QStringLiteral("A"));
    diMan.registerItem(Layer, 11, QStringLiteral("top"));
    const int inner = diMan.registerItem(CategoryInnerName, -1, QStringLiteral("Act\nCat"));
    // chkid, action_ind, layer_ind, layerId, category_ind, innerNameId, meas_ind, meas_layer_ind, severity
    MeasData meas(5, 2, 8, 11, 3, inner, -1, 7, 1);
    std::unique_ptr<RepItemData> rep(meas.createRepItemData(&diMan));
    EXPECT_EQ(rep->tag(), QStringLiteral("Measurement"));
    // Checklist and layer appear by name, the rest as numbers: "A", action 2, "top", category 3,
    // measurement -1 and meas_layer_ind 7. The double dash is a separator followed by the minus of
    // -1. The layer_ind 8 is left out.
    EXPECT_EQ(rep->keyValue(), QStringLiteral("A-2-top-3--1-7"));
    EXPECT_EQ(rep->attributes().count(), 0);
    EXPECT_EQ(meas.toolTip(&diMan), QStringLiteral("Measurement: Measurement 5, 2, 3, -1"));
    // The index orders its fields differently from the constructor: checklist 5, action 2,
    // category 3, measurement -1, then layer_ind 8 and meas_layer_ind 7. The layer id 11 isn't
    // part of it.
    const meas_index_struc expected{5, 2, 3, -1, 8, 7};
    EXPECT_TRUE(sameMeasurement(*meas.measInfo(), expected));
    EXPECT_EQ(meas.categoryInnerName(&diMan), QStringLiteral("Act\nCat"));
    EXPECT_TRUE(meas.name(&diMan).isEmpty());
    EXPECT_EQ(meas.severity(), 1);
    EXPECT_EQ(meas.layerId(), 11);
}

TEST_F(ItemsTest, NamesWithPlaceholdersAreNotSubstitutedAgain) {
    // Names are free text and may look like QString::arg markers. Filling the key with one arg
    // call after another would replace the %1 inside an inserted name; the expected key shows both
    // names untouched.
    diMan.registerItem(Checklist, 1, QStringLiteral("%2%1"));
    diMan.registerItem(Layer, 1, QStringLiteral("%1"));
    MeasData meas(1, 2, 0, 1, 3, -1, -1, 4, 0);
    std::unique_ptr<RepItemData> rep(meas.createRepItemData(&diMan));
    EXPECT_EQ(rep->keyValue(), QStringLiteral("%2%1-2-%1-3--1-4"));
}

TEST_F(ItemsTest, WorstSeverityByLayer) {
    // Lower numbers are worse. The entry for layer 4 starts at 3, drops to 2 with this measurement
    // and is left at 2 by the milder one, so the call merges into the table and keeps the minimum.
    MeasData meas(1, 1, 1, 4, 1, -1, -1, 0, 2);
    QHash<int, int> table{{4, 3}};
    EXPECT_TRUE(meas.collectWorstSeverityByLayer(table, &diMan));
    EXPECT_EQ(table.value(4), 2);
    MeasData milder(1, 1, 1, 4, 1, -1, -1, 0, 3);
    milder.collectWorstSeverityByLayer(table, &diMan);
    EXPECT_EQ(table.value(4), 2);

    // A category answers from its counters, or not at all without them.
    CategoryData category(0, 0);
    category.setInnerName(QStringLiteral("Act\nCat"), &diMan);
    QHash<int, int> untouched{{9, 1}};
    EXPECT_FALSE(category.collectWorstSeverityByLayer(untouched, &diMan));
    EXPECT_EQ(untouched, (QHash<int, int>{{9, 1}}));
    // Counters for layer 4 at level 1 and layer 6 at level 3. Merged into the table, where layer 4
    // stands at 2, they lower layer 4 to 1 and add layer 6 with 3.
    diMan.addCategoryFlag(category.innerNameId(), 1, 4, false);
    diMan.addCategoryFlag(category.innerNameId(), 3, 6, false);
    EXPECT_TRUE(category.collectWorstSeverityByLayer(table, &diMan));
    EXPECT_EQ(table, (QHash<int, int>{{4, 1}, {6, 3}}));
    EXPECT_EQ(category.innerName(&diMan), QStringLiteral("Act\nCat"));
}

// A node with a category payload and measurement leaves built by hand.
struct HandTree {
    explicit HandTree(DiMan* diMan) {
        root = std::make_unique<ResViewItem>(nullptr, nullptr);
        auto* categoryData = static_cast<CategoryData*>(ResViewItemData::create(Category, 0, 0));
        categoryData->setInnerName(QStringLiteral("Act\nCat"), diMan);
        category = new ResViewCategoryItem(categoryData, root.get());
        root->addChild(0, category);
        for (int l = 0; l < 2; ++l) {
            auto* layer = new ResViewItem(ResViewItemData::create(Layer, l, 1 + l), category);
            category->addChild(l, layer);
            layers.push_back(layer);
        }
    }
    // Answers the measurement's position in the category.
    int addMeasurement(int layer, int severity, int layerId = 0) {
        // The number of measurements so far serves as meas_layer_ind, 0 for the first, which gives
        // each an index of its own. window.facts is keyed by that index, so equal ones would share
        // their facts.
        meas.push_back(std::make_unique<MeasData>(1, 1, layer, layerId, 1, 0, -1, int(meas.size()), severity));
        return category->addMeasurementRow(meas.back().get(), layers[layer]);
    }
    const meas_index_struc& key(int position) const { return category->measurementAt(position)->index(); }
    // Members are destroyed in reverse order of declaration, so root goes before the measurements
    // that its nodes refer to. Moving meas below root would turn that round.
    std::vector<std::unique_ptr<MeasData>> meas;  // outlives the nodes
    std::unique_ptr<ResViewItem> root;
    ResViewCategoryItem* category;
    std::vector<ResViewItem*> layers;
};

TEST_F(ItemsTest, MeasurementPassesAppliesItsTestsInOrder) {
    struct Case {
        const char* title;
        std::function<void(ResultFilterState&)> filter;
        std::function<void(MeasFacts&)> facts;
        int severity;
        int layerId;
        bool passes;
        // Whether the test gets as far as asking the window for the measurement's facts. Severity
        // and layer are decided from the payload, so a rejection there must not cost that call.
        bool asksWindow;
    };
    const auto none = [](auto&) {};
    // The default filter has a threshold of 1: severity 1 passes and 2 doesn't. Directions are bit
    // sets: 1 and 2 share no bit and reject, 3 and 2 share one and pass, and a measurement without
    // a direction passes too. The default revision mode rejects solved measurements, New rejects
    // those found before, and an unknown mode lets solved ones through.
    const std::vector<Case> cases = {
        {"defaults pass", none, none, 1, 2, true, true},
        {"severity above threshold", none, none, 2, 2, false, false},
        {"layer not listed",
         [](ResultFilterState& f) {
             f.layerIds = {5};
             f.layerFilterOn = true;
         },
         none, 0, 2, false, false},
        {"layer listed",
         [](ResultFilterState& f) {
             f.layerIds = {2};
             f.layerFilterOn = true;
         },
         none, 0, 2, true, true},
        {"negative layer passes any list", [](ResultFilterState& f) { f.layerIds = {5}; }, none, 0, -1, true, true},
        {"empty list with filter on", [](ResultFilterState& f) { f.layerFilterOn = true; }, none, 0, 2, false, false},
        {"checklist hidden", none, [](MeasFacts& m) { m.checklistShown = false; }, 0, 2, false, true},
        {"directions share no bit", [](ResultFilterState& f) { f.processDirections = 1; },
         [](MeasFacts& m) { m.processDirection = 2; }, 0, 2, false, true},
        {"directions share a bit", [](ResultFilterState& f) { f.processDirections = 3; },
         [](MeasFacts& m) { m.processDirection = 2; }, 0, 2, true, true},
        {"no direction of the measurement", [](ResultFilterState& f) { f.processDirections = 1; }, none, 0, 2, true,
         true},
        {"current rejects solved", none, [](MeasFacts& m) { m.solved = true; }, 0, 2, false, true},
        {"new rejects previously found", [](ResultFilterState& f) { f.revisionCompareMode = New; },
         [](MeasFacts& m) { m.previouslyFound = true; }, 0, 2, false, true},
        {"unsolved needs previously found", [](ResultFilterState& f) { f.revisionCompareMode = Unsolved; }, none, 0, 2,
         false, true},
        {"solved needs solved", [](ResultFilterState& f) { f.revisionCompareMode = Solved; },
         [](MeasFacts& m) { m.solved = true; }, 0, 2, true, true},
        {"unknown revision mode tests nothing", [](ResultFilterState& f) { f.revisionCompareMode = 7; },
         [](MeasFacts& m) { m.solved = true; }, 0, 2, true, true},
        {"outside the area", [](ResultFilterState& f) { f.area = QRect(QPoint(0, 0), QPoint(10, 10)); },
         [](MeasFacts& m) { m.location = QPoint(11, 5); }, 0, 2, false, true},
        {"on the area's edge", [](ResultFilterState& f) { f.area = QRect(QPoint(0, 0), QPoint(10, 10)); },
         [](MeasFacts& m) { m.location = QPoint(10, 10); }, 0, 2, true, true},
        {"viewed must be off", [](ResultFilterState& f) { f.flagFilters[FilterViewed] = FlagOff; },
         [](MeasFacts& m) { m.viewed = true; }, 0, 2, false, true},
        {"reported must be on", [](ResultFilterState& f) { f.flagFilters[FilterReported] = FlagOn; },
         [](MeasFacts& m) { m.reported = false; }, 0, 2, false, true},
        {"to be fixed must be on", [](ResultFilterState& f) { f.flagFilters[FilterToBeFixed] = FlagOn; },
         [](MeasFacts& m) { m.toBeFixed = true; }, 0, 2, true, true},
        {"ignored must be off", [](ResultFilterState& f) { f.flagFilters[FilterIgnored] = FlagOff; },
         [](MeasFacts& m) { m.ignored = true; }, 0, 2, false, true},
        {"flag option 3 rejects", [](ResultFilterState& f) { f.flagFilters[FilterViewed] = 3; }, none, 0, 2, false,
         true},
        {"star passes empty names",
         [](ResultFilterState& f) {
             f.entityType = Package;
             f.setEntityPattern("*");
         },
         none, 0, 2, true, true},
        {"pattern matches the second name in any case",
         [](ResultFilterState& f) {
             f.entityType = Package;
             f.setEntityPattern("ab*");
         },
         [](MeasFacts& m) {
             // "ab*" has to cover a whole name, so "xab" fails. "ABc" matches because case is
             // ignored, and one matching name of the two is enough.
             m.firstName = "xab";
             m.secondName = "ABc";
         },
         0, 2, true, true},
        {"pattern must match a whole name",
         [](ResultFilterState& f) {
             f.entityType = Package;
             f.setEntityPattern("ab*");
         },
         [](MeasFacts& m) { m.firstName = "xab"; }, 0, 2, false, true},
        {"star matches slashes",
         [](ResultFilterState& f) {
             // The star here spans slashes. A file-path wildcard, such as QRegularExpression's
             // default conversion yields, stops at a slash and would refuse "n/a/9".
             f.entityType = Net;
             f.setEntityPattern("n*9");
         },
         [](MeasFacts& m) { m.firstName = "n/a/9"; }, 0, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MeasData meas(1, 1, 1, c.layerId, 1, -1, -1, 0, c.severity);
        window.facts.clear();
        MeasFacts facts;
        // Set before the case's own changes, so that a case can still switch one off. Both differ
        // from the false that viewed and reported start with, which shows whether
        // measurementPasses filled them in.
        facts.viewed = true;
        facts.reported = true;
        c.facts(facts);
        window.facts.insert(*meas.measInfo(), facts);
        ResultFilterState filter;
        c.filter(filter);
        window.filterInfoCalls = 0;
        bool viewed = false, reported = false;
        EXPECT_EQ(ResViewItem::measurementPasses(&window, &meas, &filter, viewed, reported), c.passes);
        EXPECT_EQ(window.filterInfoCalls, c.asksWindow ? 1 : 0);
        // The two flags are handed out once the window has answered, even if a later test rejects:
        // "checklist hidden" fails and still reports viewed as true. If severity or layer rejects
        // first, they stay false.
        EXPECT_EQ(viewed, c.asksWindow && facts.viewed);
        EXPECT_EQ(reported, c.asksWindow && facts.reported);
    }
}

TEST_F(ItemsTest, FilterPassNeedsAMeasurementIndex) {
    std::unique_ptr<ResViewItemData> layer(ResViewItemData::create(Layer, 0, 0));
    ResultFilterState filter;
    bool viewed = false, reported = false;
    EXPECT_EQ(statusOf([&] { ResViewItem::measurementPasses(&window, layer.get(), &filter, viewed, reported); }),
              824001);
}

TEST_F(ItemsTest, FilterPassSumsVisibleCountsUpTheTree) {
    HandTree tree(&diMan);
    // On the first layer a has severity 0 and b has 2, and c sits alone on the second with 3. With
    // the threshold at 1, the first layer stays visible through a and the second has nothing left
    // to show.
    const int a = tree.addMeasurement(0, 0);
    const int b = tree.addMeasurement(0, 2);
    const int c = tree.addMeasurement(1, 3);
    MeasFacts viewed;
    viewed.viewed = true;
    viewed.reported = true;
    window.facts.insert(tree.key(a), viewed);
    // b is marked as viewed and reported too, yet it is filtered out. The counts of 1 below show
    // that hidden measurements aren't added in.
    window.facts.insert(tree.key(b), viewed);
    ResultFilterState filter;  // threshold 1: only a passes
    tree.root->applyFilter(&window, &filter);
    EXPECT_TRUE(tree.category->isMeasurementShown(a));
    EXPECT_FALSE(tree.category->isMeasurementShown(b));
    EXPECT_FALSE(tree.category->isMeasurementShown(c));
    EXPECT_TRUE(tree.layers[0]->isVisible());
    EXPECT_FALSE(tree.layers[1]->isVisible());
    EXPECT_EQ(tree.layers[1]->viewedCount(), 0);
    EXPECT_TRUE(tree.category->isVisible());
    EXPECT_EQ(tree.category->viewedCount(), 1);
    EXPECT_EQ(tree.category->reportedCount(), 1);
    EXPECT_EQ(tree.category->visibleMeasurementCount(), 1);

    filter.severityThreshold = -1;  // nothing passes
    // The same tree is filtered a second time, so counts and visibility have to be worked out
    // anew. Adding to the last result would leave the 1s in place.
    tree.root->applyFilter(&window, &filter);
    EXPECT_FALSE(tree.category->isVisible());
    EXPECT_EQ(tree.category->viewedCount(), 0);
    EXPECT_EQ(tree.category->reportedCount(), 0);
    EXPECT_EQ(tree.category->visibleMeasurementCount(), 0);
    EXPECT_FALSE(tree.root->isVisible());
}

TEST_F(ItemsTest, CategoryRowsSwitchBetweenFlatAndClassified) {
    HandTree tree(&diMan);
    const int a = tree.addMeasurement(0, 0);
    tree.addMeasurement(1, 0);
    const int c = tree.addMeasurement(1, 0);
    // All three in the order they came, each with the leaf that lists it.
    EXPECT_TRUE(tree.category->isFlat());
    EXPECT_EQ(tree.category->measurementCount(), 3);
    EXPECT_EQ(tree.category->leafAt(a), tree.layers[0]);
    EXPECT_EQ(tree.category->leafAt(c), tree.layers[1]);
    // Positions run over the whole category, while a leaf numbers its own rows: c is row 1 of the
    // second layer and the third measurement of the category.
    EXPECT_EQ(tree.layers[1]->measurementRowCount(), 2);
    EXPECT_EQ(tree.layers[1]->categoryPositionAt(1), c);
    EXPECT_FALSE(tree.category->hasExpandableChildren());
    tree.category->toggleClassificationShown();
    EXPECT_FALSE(tree.category->isFlat());
    EXPECT_EQ(tree.category->childCount(), 2);
    EXPECT_EQ(tree.category->child(1), tree.layers[1]);
    EXPECT_TRUE(tree.category->hasExpandableChildren());
    EXPECT_FALSE(tree.layers[0]->hasExpandableChildren());  // measurement rows
    EXPECT_EQ(tree.layers[0]->categoryAncestor(), tree.category);
}

// A leaf's positions keep their values and order whether held in the word or in a block, before
// and after giving back room; large positions and the point where the word spills included.
TEST(RowListTest, KeepsItsValuesInAndOutOfTheWord) {
    // A lone 0 must count as one value and not look like an empty list. The long case has repeats
    // in no order, so sorting or dropping duplicates would show. 2147483647 is the largest int and
    // stands first in one case and last in another.
    const std::vector<std::vector<int>> cases{
        {}, {0}, {7, 0}, {5, 2147483647}, {1, 2, 3}, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}, {2147483647, 0, 1 << 30}};
    for (const std::vector<int>& values : cases) {
        SCOPED_TRACE(::testing::PrintToString(values));
        RowList rows;
        // ASSERT_EQ returns from the lambda alone: a wrong size skips the reads by position, and
        // the test goes on with the next step.
        const auto expectValues = [&] {
            ASSERT_EQ(rows.size(), int(values.size()));
            EXPECT_EQ(rows.isEmpty(), values.empty());
            for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(rows.at(int(i)), values[i]) << i;
        };
        for (int v : values) rows.append(v);
        expectValues();
        rows.squeeze();
        expectValues();
        rows.append(42);  // still grows after giving back room
        ASSERT_EQ(rows.size(), int(values.size()) + 1);
        EXPECT_EQ(rows.at(int(values.size())), 42);
    }
}

TEST_F(ItemsTest, ChildrenByKey) {
    ResViewItem root(nullptr, nullptr);
    EXPECT_EQ(statusOf([&] { root.addChild(-1, new ResViewItem(nullptr, &root)); }), 824002);
    auto* first = new ResViewItem(nullptr, &root);
    auto* second = new ResViewItem(nullptr, &root);
    auto* third = new ResViewItem(nullptr, &root);
    root.addChild(0, first);  // positional so far
    // Key 9 lands at position 1, so from here on key and position differ, and a lookup that used
    // the key as a position would go wrong.
    root.addChild(9, second);
    root.addChild(2, third);
    EXPECT_EQ(root.childById(0), first);
    EXPECT_EQ(root.childById(9), second);
    EXPECT_EQ(root.childById(2), third);
    EXPECT_EQ(root.childById(1), nullptr);
    EXPECT_EQ(root.childById(-1), nullptr);
    EXPECT_EQ(third->row(), 2);
    // Found by key all the way from a few children to many, whatever way the node keeps them.
    std::vector<std::pair<int, ResViewItem*>> keyed{{0, first}, {9, second}, {2, third}};
    for (int i = 0; i < 40; ++i) {
        auto* child = new ResViewItem(nullptr, &root);
        // The keys fall from 1000 to 727 in steps of 7. They arrive in descending order and can't
        // clash with 0, 9 or 2, nor with 3, which is asked for as a missing key.
        const int key = 1000 - 7 * i;
        root.addChild(key, child);
        keyed.emplace_back(key, child);
        // Looks up all keys again after each insertion, since a change in how the node stores them
        // may come at any size. i + 4 is the number of children at that point.
        for (const auto& [k, node] : keyed) ASSERT_EQ(root.childById(k), node) << "key " << k << " of " << i + 4;
        ASSERT_EQ(root.childById(3), nullptr) << i + 4;
    }
    // Still found once the spare room is given back, and after growing again.
    root.squeeze();
    for (const auto& [k, node] : keyed) ASSERT_EQ(root.childById(k), node) << "squeezed, key " << k;
    auto* late = new ResViewItem(nullptr, &root);
    root.addChild(5000, late);
    keyed.emplace_back(5000, late);
    for (const auto& [k, node] : keyed) ASSERT_EQ(root.childById(k), node) << "grown again, key " << k;
    EXPECT_EQ(root.childById(3), nullptr);
    // row is the position among the siblings, not the key: the 44th child answers 43 despite its
    // key 5000. A node without a parent answers 0.
    EXPECT_EQ(late->row(), int(keyed.size()) - 1);
    EXPECT_EQ(root.row(), 0);
    // Root defaults.
    EXPECT_EQ(root.serialNumber(), 0);
    EXPECT_EQ(root.severity(), -1);
    EXPECT_EQ(root.weight(), -1);
    EXPECT_EQ(root.itemId(), -1);
    EXPECT_EQ(root.type().value<ItemDataType>(), ItemDataType(0));
    EXPECT_EQ(root.repItemData(&diMan).value<RepItemData*>(), nullptr);
}

TEST_F(ItemsTest, WeightRollUp) {
    // Answers 40 for the one pair the test uses and 5 for anything else, so that a wrongly split
    // name shows up as 5.
    const auto weightOf = [](const QString& action, const QString& category) {
        return action == QLatin1String("Act") && category == QLatin1String("Cat") ? 40 : 5;
    };
    // Three lines: the first two count.
    HandTree tree(&diMan);
    tree.addMeasurement(0, 0);
    auto* threeLines = static_cast<CategoryData*>(tree.category->itemData());
    // The first line goes to weightOf as the action and the second as the category. Were "extra"
    // passed on as part of the category, the weight would be 5 and not 40.
    threeLines->setInnerName(QStringLiteral("Act\nCat\nextra"), &diMan);
    tree.root->rollUpWeight(weightOf, &diMan);
    EXPECT_EQ(tree.category->weight(), 40);

    // One line keeps the weight; a parent takes the largest child weight, at least 0.
    ResViewItem action(ResViewItemData::create(Action, 0, 0), nullptr);
    // Adds a category under action with the given starting weight. The present child count serves
    // as the key, giving 0, 1 and 2 without clashes.
    const auto addCategory = [&](const char* innerName, int weight) {
        auto* data = static_cast<CategoryData*>(ResViewItemData::create(Category, 0, 0));
        data->setInnerName(QString::fromLatin1(innerName), &diMan);
        data->setWeight(weight);
        auto* node = new ResViewCategoryItem(data, &action);
        action.addChild(action.allChildCount(), node);
        return node;
    };
    // A name of one line has no category part to ask about, so -1 stays; a call to weightOf would
    // have left 5.
    ResViewItem* lonely = addCategory("lonely", -1);
    addCategory("alone", -1);
    // A leftover value that the roll-up has to overwrite: the children's largest weight is -1,
    // which is raised to 0.
    action.setWeight(99);
    action.rollUpWeight(weightOf, &diMan);
    EXPECT_EQ(lonely->weight(), -1);
    EXPECT_EQ(action.weight(), 0);
    addCategory("Act\nCat", 0);
    action.rollUpWeight(weightOf, &diMan);
    EXPECT_EQ(action.weight(), 40);
}

}  // namespace
