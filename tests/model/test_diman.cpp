// Item-name manager: registration rules and the category counters.
#include "model_fixture.h"

namespace {

class DiManTest : public ModelTest {};

// One call of registerItem. An id of -1 registers by name and lets the manager find or choose the
// id; another id asks for that very number.
struct Registration {
    ItemDataType type;
    int id;
    const char* name;
    int expected;  // the answer, or the status of the failure
};

// A run of registrations made in order on one manager, then the names it must hold at the end. An
// empty expected name means that the id has lost its name or never got one.
struct RegistrationCase {
    const char* title;
    std::vector<Registration> steps;
    // Afterwards: (type, id) -> name.
    std::vector<std::tuple<ItemDataType, int, const char*>> names;
};

TEST_F(DiManTest, RegisterItemFollowsItsFiveCases) {
    const std::vector<RegistrationCase> cases = {
        {"by name answers the known id",
         {{Package, -1, "A", 0}, {Package, -1, "B", 1}, {Package, -1, "A", 0}},
         {{Package, 0, "A"}, {Package, 1, "B"}}},
        {"a type without names", {{Measurement, -1, "x", -1}, {ItemDataType(15), 3, "x", -1}}, {}},
        {"new ids skip taken ones",
         {{Net, 1, "n1", 1}, {Net, -1, "n2", 2}, {Net, -1, "n3", 3}},
         {{Net, 1, "n1"}, {Net, 2, "n2"}, {Net, 3, "n3"}}},
        {"a known id with its own name", {{Net, 4, "a", 4}, {Net, 4, "a", 4}}, {{Net, 4, "a"}}},
        {"a known id with another name", {{Net, 4, "a", 4}, {Net, 4, "b", 824002}}, {{Net, 4, "a"}}},
        {"layer name moves to a new id",
         {{Layer, 7, "top", 7}, {Layer, 9, "top", 9}},
         {{Layer, 7, ""}, {Layer, 9, "top"}}},
        {"other kinds refuse a second id",
         {{Package, 0, "P", 0}, {Package, 5, "P", 824002}},
         {{Package, 0, "P"}, {Package, 5, ""}}},
        {"checklist id renamed",
         {{Checklist, 3, "old", 3}, {Checklist, 4, "keep", 4}, {Checklist, 3, "new", 3}},
         {{Checklist, 3, "new"}, {Checklist, 4, "keep"}}},
        {"checklist name moves between known ids",
         {{Checklist, 1, "A", 1}, {Checklist, 2, "B", 2}, {Checklist, 2, "A", 2}},
         {{Checklist, 1, ""}, {Checklist, 2, "A"}}},
        {"checklist name moves to a new id",
         {{Checklist, 1, "A", 1}, {Checklist, 8, "A", 8}},
         {{Checklist, 1, ""}, {Checklist, 8, "A"}}},
    };
    // With Net 1 taken, the two by-name calls answer 2 and 3. Giving Net 4 a second name fails
    // with 824002, while Checklist 3 simply takes the name "new". A layer or checklist name can
    // move to another id and leaves the old one nameless; a package name can't.
    for (const RegistrationCase& c : cases) {
        SCOPED_TRACE(c.title);
        DiMan names;
        for (const Registration& r : c.steps) {
            int answer = 0;
            // statusOf turns a failure into a nonzero status. answer then keeps its 0, so the
            // comparison takes the status when there is one and the returned id otherwise.
            const int status =
                statusOf([&] { answer = names.registerItem(r.type, r.id, QString::fromLatin1(r.name)); });
            EXPECT_EQ(status ? status : answer, r.expected) << r.name;
        }
        for (const auto& [type, id, name] : c.names)
            EXPECT_EQ(names.itemName(type, id), QString::fromLatin1(name)) << id;
    }
}

TEST_F(DiManTest, MovedNamesStayConsistentForLaterLookups) {
    // After a move the old name of the id is free again and the forgotten id is unknown.
    diMan.registerItem(Checklist, 1, QStringLiteral("A"));
    // A starts on 1 and B on 2. The next call moves A onto 2, which takes it from 1 and pushes B
    // out, so both directions of the lookup have to change.
    diMan.registerItem(Checklist, 2, QStringLiteral("B"));
    diMan.registerItem(Checklist, 2, QStringLiteral("A"));
    EXPECT_FALSE(diMan.itemNameEquals(Checklist, 1, QStringLiteral("A")));
    EXPECT_TRUE(diMan.itemNameEquals(Checklist, 2, QStringLiteral("A")));
    EXPECT_EQ(diMan.registerItem(Checklist, -1, QStringLiteral("A")), 2);
    // B lost its id in the move and is registered as a new name. Its id isn't pinned, apart from
    // not being 2. Should it be the freed 1, the later call with "C" still answers 1, because a
    // checklist id may be renamed.
    const int b = diMan.registerItem(Checklist, -1, QStringLiteral("B"));
    EXPECT_NE(b, 2);
    EXPECT_EQ(diMan.itemName(Checklist, b), QStringLiteral("B"));
    EXPECT_EQ(diMan.registerItem(Checklist, 1, QStringLiteral("C")), 1);
    EXPECT_EQ(diMan.itemName(Checklist, 1), QStringLiteral("C"));
}

TEST_F(DiManTest, LookUpsAnswerEmptyForUnknownIdsAndTypes) {
    diMan.registerItem(Layer, 0, QStringLiteral("top"));
    for (int type = 0; type <= 13; ++type) EXPECT_TRUE(diMan.itemName(ItemDataType(type), -1).isEmpty());
    EXPECT_TRUE(diMan.itemName(Layer, 1).isEmpty());
    EXPECT_FALSE(diMan.itemNameEquals(Layer, 0, QString()));
    EXPECT_FALSE(diMan.itemNameEquals(Measurement, 0, QStringLiteral("top")));
    EXPECT_TRUE(diMan.itemNames(Measurement).isEmpty());
    EXPECT_EQ(diMan.itemNames(Layer), QStringList{QStringLiteral("top")});
    EXPECT_EQ(diMan.typeCaption(Partnumber), QStringLiteral("Part Number"));
    EXPECT_EQ(diMan.typeCaption(LeadType), QStringLiteral("Lead. Type"));
    EXPECT_TRUE(diMan.typeCaption(Measurement).isEmpty());
}

TEST_F(DiManTest, CategoryCountersByLevelAndItem) {
    // add takes item, level and viewed flag, while toggle takes the level before the item. Item 1
    // has entries at levels 2 and 4 and answers 2 as the worst, so a lower number is worse.
    CategoryFlagsInfo info;
    info.add(1, 2, false);
    info.add(1, 4, true);
    info.add(2, 0, true);
    info.add(2, 0, false);
    info.add(2, 1, true);
    info.add(2, 1, false);
    EXPECT_EQ(info.worstLevel(1), 2);
    EXPECT_EQ(info.worstLevel(2), 0);
    EXPECT_EQ(info.worstLevel(99), 0);
    // The ratio sums level 0 up to the given one: for item 2 that is 2 viewed of 4, or 0.5. Where
    // nothing is counted, as for item 99 or level -1, the answer is 0.
    EXPECT_FLOAT_EQ(info.cumulativeViewedRatio(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(info.cumulativeViewedRatio(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(info.cumulativeViewedRatio(99, 1), 0.0f);
    EXPECT_FLOAT_EQ(info.cumulativeViewedRatio(2, -1), 0.0f);
    EXPECT_EQ(info.totalCount(0), 2);
    EXPECT_EQ(info.totalFlagged(1), 1);

    CategoryFlagsInfo quarter;
    quarter.add(5, 0, true);
    quarter.add(5, 0, false);
    quarter.add(5, 1, false);
    quarter.add(5, 1, false);
    EXPECT_FLOAT_EQ(quarter.cumulativeViewedRatio(5, 1), 0.25f);

    // Viewed counts never fall below 0.
    quarter.toggle(0, 5, false);
    quarter.toggle(0, 5, false);
    EXPECT_EQ(quarter.item(5)->flaggedCount(0), 0);
}

TEST_F(DiManTest, TogglesStayWithinZeroAndTheTotal) {
    CategoryFlagsInfo info;
    info.add(1, 3, false);
    // The item's counter and the total over the items have to stop at the same bounds, 0 and the
    // one result added. If just one were clamped, the two would drift apart.
    info.toggle(3, 1, true);
    info.toggle(3, 1, true);  // only one result to view
    EXPECT_EQ(info.item(1)->flaggedCount(3), 1);
    EXPECT_EQ(info.totalFlagged(3), 1);
    info.toggle(3, 1, false);
    info.toggle(3, 1, false);
    EXPECT_EQ(info.item(1)->flaggedCount(3), 0);
    EXPECT_EQ(info.totalFlagged(3), 0);
    info.toggle(3, 42, true);  // no counters for the item
    EXPECT_EQ(info.totalFlagged(3), 0);
}

TEST_F(DiManTest, LevelsOutsideTheCountersAreRefusedAndLogged) {
    for (int level : {-1, 5, 1000, -100000}) {
        SCOPED_TRACE(level);
        // Cleared for each level, so that the first line read below comes from counts.add in this
        // round and not from an earlier one.
        host::testing::clearLog();
        FlagCounts counts;
        counts.add(level, true);
        counts.setCount(level, 7);
        EXPECT_EQ(counts.count(level), 0);
        CategoryFlagsInfo info;
        info.add(1, level, true);
        info.toggle(level, 1, true);
        EXPECT_FLOAT_EQ(info.cumulativeViewedRatio(1, level), 0.0f);
        diMan.addCategoryFlag(0, level, 1, true);
        EXPECT_EQ(diMan.categoryFlagsInfo(0), nullptr);
        ASSERT_FALSE(internalLines().empty());
        EXPECT_NE(internalLines().front().find("level >= 0"), std::string::npos);
    }
}

TEST_F(DiManTest, CategoryRecordsLiveUntilResetOrRemoval) {
    const int spacing = diMan.registerItem(CategoryInnerName, -1, QStringLiteral("Act\nSpacing"));
    const int width = diMan.registerItem(CategoryInnerName, -1, QStringLiteral("Act\nWidth"));
    diMan.addCategoryFlag(spacing, 1, 3, false);
    diMan.addCategoryFlag(spacing, 1, 3, false);
    diMan.addCategoryFlag(width, 0, 3, true);
    diMan.addCategoryFlag(-1, 0, 3, true);  // ignored
    diMan.toggleCategoryFlag(spacing, 1, 3, true);
    diMan.toggleCategoryFlag(77, 1, 3, true);  // no record: nothing

    QString innerName;
    FlagCounts totals;
    diMan.categoryFlagSummary(spacing, innerName, totals);
    EXPECT_EQ(innerName, QStringLiteral("Act\nSpacing"));
    EXPECT_EQ(totals.count(1), 2);
    EXPECT_EQ(totals.flaggedCount(1), 1);
    // For an id without a record the name is emptied but totals keeps the values of the call
    // before, so a caller who reuses the object has to look at the name first.
    diMan.categoryFlagSummary(77, innerName, totals);
    EXPECT_TRUE(innerName.isEmpty());
    EXPECT_EQ(totals.count(1), 2);  // untouched

    QList<int> ids;
    diMan.categoryIds(ids);
    // Sorted because the test relies on no order from categoryIds. spacing was registered first
    // and so has the lower id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{spacing, width}));
    EXPECT_EQ(diMan.categoryFlagsInfoByName(QStringLiteral("Act\nWidth")), diMan.categoryFlagsInfo(width));
    EXPECT_EQ(diMan.categoryFlagsInfoByName(QString()), nullptr);

    diMan.removeCategoryFlags(QStringLiteral("Act\nWidth"));
    EXPECT_EQ(diMan.categoryFlagsInfo(width), nullptr);
    // Reset drops the counters but not the registered names, so an id held elsewhere still leads
    // to its text.
    diMan.resetCategoryFlags();
    EXPECT_EQ(diMan.categoryFlagsInfo(spacing), nullptr);
    EXPECT_EQ(diMan.itemName(CategoryInnerName, spacing), QStringLiteral("Act\nSpacing"));  // names stay
}

}  // namespace
