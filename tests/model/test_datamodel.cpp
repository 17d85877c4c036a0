// The result tree model: paths per view, roles, the filter record, counters and model consistency.
#include "model_fixture.h"

#include "RepModel.h"
#include "model/jov_resviewfilterproxy.h"

#include <QAbstractItemModelTester>

namespace {

class DataModelTest : public ModelTest {
protected:
    // The same two features for every measurement of a test.
    Feature f1, f2;
    // The features differ in every text, so an expected name tells which of the two it came from.
    void SetUp() override {
        ModelTest::SetUp();
        f1.symbol("r10").package("P1").refdes("R1").net("GND").partNumber("PN1").compType("res");
        f2.symbol("r20").package("P2").refdes("R2").net("VCC").partNumber("PN2").compType("cap");
    }
    Load load() {
        Load l;
        l.first = &f1;
        l.second = &f2;
        return l;
    }
    // Top-level row of a model; the tests descend from here with index(row, 0, parent).
    QModelIndex top(DataModel* model, int row = 0) { return model->index(row, 0); }
};

TEST_F(DataModelTest, PathsPerView) {
    struct Case {
        ViewType view;
        QStringList path;  // display names down to the measurements' parent
        QList<bool> shown;  // classification flag of each level
    };
    // For example, the Net view files the result under GND, then Spacing, then the layer, then the
    // label of both symbols. Padstack has no label level, because its top level already names the
    // symbol.
    const QList<Case> cases = {
        {ViewType::Default, {"CL", "Act (Spacing)", "Spacing", "top", "r10 - r20"}, {true, true, false, true, false}},
        {ViewType::Category, {"Spacing", "Spacing (Act)", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::NetlistCategory, {"Spacing", "GND", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::Package, {"P1", "Spacing", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::RefDes, {"R1", "Spacing", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::Padstack, {"r10", "Spacing", "top"}, {true, false, true}},
        {ViewType::Net, {"GND", "Spacing", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::CompType, {"res", "Spacing", "top", "r10 - r20"}, {true, false, true, false}},
        {ViewType::PartNum, {"PN1", "Spacing", "top", "r10 - r20"}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.view));
        DataModel* model = newModel();
        add(model, c.view, load());
        // Walk down the classified tree; flat categories are opened for the walk.
        QModelIndex index;
        QStringList names;
        QList<bool> shown;
        while (model->rowCount(index) > 0) {
            index = model->index(0, 0, index);
            // Measurements are the leaves of the walk and not part of the expected path.
            if (DataModel::isMeasurementRow(index)) break;
            ResViewItem* item = model->itemFromIndex(index);
            names << model->data(index).toString();
            // Recorded before the toggle below, so the list holds the state right after loading.
            shown << item->itemData()->isClassificationShown();
            // A closed category lists its measurements directly and hides the levels between.
            // Opening it brings the layer and label rows into the model.
            if (item->isCategoryNode() && !item->itemData()->isClassificationShown()) {
                model->toggleClassificationShown(index);
                // The rows below have changed with the toggle, so the walk goes on from an index
                // fetched anew.
                index = model->index(index.row(), 0, index.parent());
            }
        }
        EXPECT_EQ(names, c.path);
        EXPECT_EQ(shown, c.shown);
        // Entity views list a measurement with two entities under both.
        const bool entityView = c.view >= ViewType::Package && c.view <= ViewType::PartNum;
        // In the Net view, for instance, the result appears under GND and under VCC. The range
        // test relies on the entity views being consecutive in the enumeration.
        EXPECT_EQ(model->rowCount(), entityView ? 2 : 1);
    }
}

// A checklist renamed by another page in between gets its own name back with its next result,
// although the same text object comes again.
TEST_F(DataModelTest, NamesRenamedElsewhereAreRegisteredAgain) {
    DataModel* model = newModel();
    const Load first = load();
    add(model, ViewType::Default, first);
    // The name manager is shared, so registering id 1 again has the same effect as another page
    // doing it.
    diMan.registerItem(Checklist, 1, QStringLiteral("Renamed"));
    EXPECT_EQ(model->data(top(model)).toString(), QStringLiteral("Renamed"));
    // Copying a QString shares its character data. A shortcut that only compares the text object
    // would take the name as already registered and leave "Renamed" in place.
    Load again = first;  // the same text object
    again.measLayerIndex = 1;
    add(model, ViewType::Default, again);
    EXPECT_EQ(model->rowCount(), 1);
    // The new result brings its own name along, and the node shows it because names are looked up
    // through the manager.
    EXPECT_EQ(model->data(top(model)).toString(), QStringLiteral("CL"));
    EXPECT_EQ(model->rowCount(top(model)), 1);  // the same checklist node
}

TEST_F(DataModelTest, ConsecutiveMeasurementsShareTheirPath) {
    DataModel* model = newModel();
    Load l = load();
    add(model, ViewType::Default, l);
    l.measLayerIndex = 1;
    add(model, ViewType::Default, l);
    l.layerId = 2;
    l.layerName = "bottom";
    l.measLayerIndex = 2;
    add(model, ViewType::Default, l);
    // Checklist, action and category: the items are reached directly here, past what the model
    // shows as rows.
    ResViewItem* category = model->rootItem()->childAt(0)->childAt(0)->childAt(0);
    ASSERT_EQ(category->allChildCount(), 2);  // two layers
    EXPECT_EQ(category->childAt(0)->childAt(0)->measurementRowCount(), 2);  // one feature group, two results
    // The item holds two layers, but the closed category shows results: two on "top" and one on
    // "bottom".
    EXPECT_EQ(model->rowCount(model->indexForItem(category)), 3);  // flat list of all three
    EXPECT_EQ(category->visibleMeasurementCount(), 3);

    // A path that returns after another branch finds its nodes again by key.
    Load other = load();
    other.checklistId = 2;
    other.checklistName = "CL2";
    add(model, ViewType::Default, other);
    // The load still says "bottom", so after the detour over CL2 this result belongs to the second
    // layer, next to number 2.
    l.measLayerIndex = 3;
    add(model, ViewType::Default, l);
    // CL and CL2, without a second node for CL.
    EXPECT_EQ(model->rowCount(), 2);
    // Results 2 and 3 share the label group that was made before the detour.
    EXPECT_EQ(category->childAt(1)->childAt(0)->measurementRowCount(), 2);
}

TEST_F(DataModelTest, EntityNamesOfTheTwoFeatures) {
    Feature noPackage, withPackage, bare;
    noPackage.symbol("s1");
    withPackage.symbol("s2").package("PK");
    Load l = load();
    l.first = &noPackage;
    l.second = &withPackage;
    DataModel* model = newModel();
    add(model, ViewType::Package, l);
    // The feature without a package adds no "None" row as long as the other one has a name.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(top(model)).toString(), QStringLiteral("PK"));

    DataModel* none = newModel();
    l.first = &bare;
    l.second = nullptr;
    add(none, ViewType::Package, l);
    ASSERT_EQ(none->rowCount(), 1);
    // With no package on either side the result still needs a place in the tree, so it is filed
    // under "None".
    EXPECT_EQ(none->data(top(none)).toString(), QStringLiteral("None"));
    // The category starts closed, so it is opened to bring the label level into the path.
    none->toggleClassificationShown(none->index(0, 0, top(none)));
    EXPECT_EQ(pathToFirstMeasurement(*none).last(), QStringLiteral("None"));  // feature label too

    // Both features on one entity: listed once under it, so its count counts results.
    Feature same1, same2;
    same1.package("Q");
    same2.package("Q");
    l.first = &same1;
    l.second = &same2;
    DataModel* once = newModel();
    add(once, ViewType::Package, l);
    ASSERT_EQ(once->rowCount(), 1);
    // Listing it once per feature would make this 2 for a single result.
    EXPECT_EQ(once->itemFromIndex(top(once))->visibleMeasurementCount(), 1);
}

TEST_F(DataModelTest, AllCadNetsStartClosed) {
    Load l = load();
    l.categoryName = "All CAD Nets";
    DataModel* model = newModel();
    add(model, ViewType::Net, l);
    // The net's node starts closed if its result belongs to this category; a plain category, as in
    // the second model, leaves it open.
    EXPECT_FALSE(model->itemFromIndex(top(model))->itemData()->isClassificationShown());
    DataModel* other = newModel();
    add(other, ViewType::Net, load());
    EXPECT_TRUE(other->itemFromIndex(top(other))->itemData()->isClassificationShown());
}

TEST_F(DataModelTest, PayloadsAreSharedAndOwnedByTheCaller) {
    DataModel* first = newModel();
    DataModel* second = newModel();
    MeasData* meas = add(first, ViewType::Default, load());
    // Given a payload, the model files that one and hands the same pointer back, so several views
    // can refer to one measurement.
    EXPECT_EQ(add(second, ViewType::Category, load(), meas), meas);
    EXPECT_EQ(meas->categoryInnerName(&diMan), QStringLiteral("Act\nSpacing"));
    first->clear();  // does not release the payload
    EXPECT_EQ(first->rowCount(), 0);
    // Reads the payload after its model was emptied, which works because the model only refers to
    // it.
    EXPECT_EQ(meas->severity(), 0);
    // An unknown view inserts nothing but still makes the payload.
    DataModel* unknown = newModel();
    // The caller still gets a payload to own and to share with other views.
    EXPECT_NE(add(unknown, ViewType(12), load()), nullptr);
    EXPECT_EQ(unknown->rowCount(), 0);
}

TEST_F(DataModelTest, SerialNumbersKeepGrowingAfterClear) {
    DataModel* model = newModel();
    add(model, ViewType::Default, load());
    const int before = model->serialNumber(top(model));
    EXPECT_EQ(before, 0);
    model->clear();
    add(model, ViewType::Default, load());
    // The Default path has five nodes: checklist, action, category, layer and label. They took 0
    // to 4, so counting goes on with 5 after the clear; measurement rows use up no number.
    EXPECT_EQ(model->serialNumber(top(model)), 5);
    // An invalid index answers 0, which is also the number of a real node, so 0 does not mean "no
    // item".
    EXPECT_EQ(model->serialNumber(QModelIndex()), 0);
}

TEST_F(DataModelTest, RolesOfItems) {
    DataModel* model = newModel();
    Load l = load();
    l.weight = 5;
    l.categoryName = "Width (outer)";
    l.innerName = "Act\nWidth";
    add(model, ViewType::Default, l);
    const QModelIndex checklist = top(model);
    const QModelIndex action = model->index(0, 0, checklist);
    const QModelIndex category = model->index(0, 0, action);
    // Opened so that the layer and label rows used below exist.
    model->toggleClassificationShown(category);
    const QModelIndex layer = model->index(0, 0, category);
    const QModelIndex group = model->index(0, 0, layer);
    const QModelIndex meas = model->index(0, 0, group);

    EXPECT_EQ(model->data(QModelIndex(), VisibleRole).toString(), QStringLiteral("Y"));
    EXPECT_FALSE(model->data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_EQ(model->data(category, VisibleRole).toString(), QStringLiteral("Y"));
    // The weight is padded to three characters so that comparing texts also orders the numbers: "
    // 5" comes before " 70", and that before "100".
    EXPECT_EQ(model->data(category, SortKeyRole).toString(), QStringLiteral("  5 Width (outer)"));
    // The checklist has no weight of its own; it shows the one of the category below it.
    EXPECT_EQ(model->data(checklist, SortKeyRole).toString(), QStringLiteral("  5 CL"));  // raised weight
    model->setOrderType(OrderAlphabetical);
    EXPECT_EQ(model->data(category, SortKeyRole).toString(), QStringLiteral("Width (outer)"));
    // An order type without a rule gives an empty key rather than an error.
    model->setOrderType(OrderType(4));
    EXPECT_TRUE(model->data(category, SortKeyRole).toString().isEmpty());
    EXPECT_EQ(model->data(category, ToolTipRole).toString(), QStringLiteral("Category: Width (outer)"));
    EXPECT_EQ(model->data(meas, CategoryInnerNameRole).toString(), QStringLiteral("Act\nWidth"));
    // The action lies above the category level, so it has no inner name to answer.
    EXPECT_TRUE(model->data(action, CategoryInnerNameRole).toString().isEmpty());
    // The category's name repeats its inner name's last line: the action's name stands in.
    EXPECT_EQ(model->data(group, PathTextRole).toString(), QStringLiteral("Act (Width) / top / r10 - r20"));
    // Above a category the path starts at the top of the tree; inside one it starts at the
    // category, as in the line before.
    EXPECT_EQ(model->data(action, PathTextRole).toString(), QStringLiteral("CL / Act (Width)"));
    EXPECT_EQ(model->data(meas, ItemTypeRole).value<ItemDataType>(), Measurement);
    EXPECT_EQ(model->data(meas, ItemRole).value<ResViewItem*>(), model->itemFromIndex(meas));
    // The role hands out a newly made object, and the caller has to delete it.
    std::unique_ptr<RepItemData> rep(model->data(layer, RepItemDataRole).value<RepItemData*>());
    EXPECT_EQ(rep->keyValue(), QStringLiteral("top"));
    // The model answers its own ToolTipRole and leaves Qt's role of the same name empty.
    EXPECT_FALSE(model->data(meas, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model->flags(meas), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);

    // Item operations by index.
    EXPECT_TRUE(model->isWithinCategory(meas));
    // The action contains the category and does not lie within it.
    EXPECT_FALSE(model->isWithinCategory(action));
    EXPECT_TRUE(model->canToggleClassification(category));
    EXPECT_FALSE(model->canToggleClassification(layer));
    EXPECT_TRUE(model->canShowResults(group));
    // Null tells the caller that the row is not a measurement; a label group has no single index
    // to offer.
    EXPECT_EQ(model->measInfo(group), nullptr);
    EXPECT_NE(model->measInfo(meas), nullptr);
    // Here -1 does mark a missing item, since severities start at 0.
    EXPECT_EQ(model->severity(QModelIndex()), -1);
    EXPECT_TRUE(model->isReportable(checklist));
    EXPECT_FALSE(model->canShowResults(QModelIndex()));
}

TEST_F(DataModelTest, PathTextRunsToTheTopWithoutCategory) {
    ResViewItem root(nullptr, nullptr);
    // QString::arg would take such a name for a place marker if the path were built by chained
    // replacements. The name has to come out as it went in.
    diMan.registerItem(Checklist, 1, QStringLiteral("%1"));
    auto* checklist = new ResViewItem(ResViewItemData::create(Checklist, 1, 0), &root);
    root.addChild(1, checklist);
    DataModel* model = newModel();
    Load l = load();
    l.checklistName = "%1";
    add(model, ViewType::Default, l);
    const QModelIndex action = model->index(0, 0, top(model));
    EXPECT_EQ(model->data(action, PathTextRole).toString(), QStringLiteral("%1 / Act (Spacing)"));
}

TEST_F(DataModelTest, ValueInRange) {
    DataModel* model = newModel();
    Load l = load();
    add(model, ViewType::Padstack, l);
    MeasFacts facts;
    facts.value = 2.5;
    // Inserted after loading, so the value is asked from the window when the range is tested and
    // is not kept in the model.
    window.facts.insert(l.key(), facts);
    QModelIndex category = model->index(0, 0, top(model));
    // The closed category lists the measurement directly, so two levels below the top are enough.
    const QModelIndex meas = model->index(0, 0, category);
    // Both bounds belong to the range.
    EXPECT_TRUE(model->valueInRange(meas, 2.5, 2.5));
    EXPECT_FALSE(model->valueInRange(meas, 2.6, 3.0));
    EXPECT_EQ(statusOf([&] { model->valueInRange(QModelIndex(), 0, 1); }), 824001);
    // A category has no value to compare. That is an error for the caller to handle, not a "not in
    // range".
    EXPECT_EQ(statusOf([&] { model->valueInRange(category, 0, 1); }), 824001);
}

TEST_F(DataModelTest, FilterRecordSetters) {
    DataModel* model = newModel();
    // A reference to the model's own record, so each setter below shows through it at once.
    const ResultFilterState& f = model->filterState();
    EXPECT_EQ(f.severityThreshold, 1);
    EXPECT_EQ(f.entityType, -1);
    model->applyFilterIfDirty();
    EXPECT_TRUE(f.valid);
    model->setSeverity(1);
    // Setting the value it already has must not cause another filter pass.
    EXPECT_TRUE(f.valid);  // unchanged value
    model->setSeverity(2);
    EXPECT_FALSE(f.valid);

    model->setEntityFilter(Package, QString());
    // An empty pattern becomes one that matches everything, so clearing the input shows all names
    // again.
    EXPECT_EQ(f.entityPattern.pattern(), QStringLiteral("*"));
    EXPECT_EQ(f.entityType, Package);
    // These corners give a rectangle of width and height 0, which QRect calls null.
    model->setAreaFilter(0, -1, -1, 0);
    EXPECT_TRUE(f.area.isNull());
    model->setAreaFilter(0, 0, 10, 20);
    // Both edges count: 0 to 10 is 11 wide and 0 to 20 is 21 high. normalized() makes the check
    // independent of which vertical edge comes first.
    EXPECT_EQ(f.area.normalized(), QRect(0, 0, 11, 21));
    model->setFlagFilters(0, 1, 2, 3);  // viewed, toBeFixed, reported, ignored
    // The setter's order differs from that of the array: viewed 0 goes to slot 0, ignored 3 to
    // slot 1, toBeFixed 1 to slot 2 and reported 2 to slot 3. Use the slot names when reading the
    // array.
    EXPECT_EQ((std::vector<int>(f.flagFilters, f.flagFilters + 4)), (std::vector<int>{0, 3, 1, 2}));
    model->setLayerFilter({4});
    EXPECT_TRUE(f.layerFilterOn);

    ResultFilterState other;
    other.severityThreshold = 0;
    other.revisionCompareMode = Solved;
    other.flagFilters[FilterReported] = FlagOn;
    other.layerIds = {9};
    other.area = QRect(1, 1, 2, 2);
    other.processDirections = 4;
    // Makes the record valid first, so the next check proves that copying marks it as outdated.
    model->applyFilterIfDirty();
    // The order type is not part of the filter record and is passed separately.
    model->copyFilterState(other, OrderAlphabetical);
    EXPECT_FALSE(f.valid);
    EXPECT_EQ(f.severityThreshold, 0);
    EXPECT_EQ(f.revisionCompareMode, Solved);
    EXPECT_EQ(f.flagFilters[FilterReported], FlagOn);
    EXPECT_EQ(model->orderType(), OrderAlphabetical);
    // Every filter of the record, so that a view shown anew matches the tool bar.
    EXPECT_EQ(f.layerIds, QList<int>{9});
    EXPECT_EQ(f.area, QRect(1, 1, 2, 2));
    EXPECT_EQ(f.processDirections, 4);
}

TEST_F(DataModelTest, SeverityFromTheHostWhenConfigured) {
    qputenv("JOV_SEVERITY_BY_CONFIGURATION", "1");
    window.minDisplayedSeverity = 3;
    DataModel* model = newModel();
    // The variable belongs to the whole process. It is removed again so that models made by later
    // tests start with the usual threshold of 1.
    qunsetenv("JOV_SEVERITY_BY_CONFIGURATION");
    EXPECT_EQ(model->filterState().severityThreshold, 3);
}

TEST_F(DataModelTest, EntityKindReachesTheWindowOnEveryPass) {
    DataModel* model = newModel();
    add(model, ViewType::Default, load());
    model->applyFilterIfDirty();
    EXPECT_EQ(window.lastRangeType, -1);  // neutral: no entity names asked for
    model->setEntityFilter(Net, QStringLiteral("G*"));
    MeasFacts facts;
    facts.firstName = "GND";
    // The names matched by the filter come from the window and not from the loaded records, so
    // they have to be supplied here.
    window.facts.insert(load().key(), facts);
    model->applyFilterIfDirty();
    EXPECT_EQ(window.lastRangeType, int(Net));
    EXPECT_EQ(model->data(top(model), VisibleRole).toString(), QStringLiteral("Y"));
    model->setEntityFilter(Net, QStringLiteral("V*"));
    model->applyFilterIfDirty();
    // The loaded record's second net is VCC, which "V*" would match. The window answers GND and an
    // empty second name, so nothing matches and even the checklist node becomes invisible.
    EXPECT_EQ(model->data(top(model), VisibleRole).toString(), QStringLiteral("N"));
}

TEST_F(DataModelTest, ViewedAndReportedMarksMoveTheAncestorCounts) {
    DataModel* model = newModel();
    Load l = load();
    add(model, ViewType::Default, l);
    // Registers the result as not flagged, so that the category's counters have something to move.
    model->addCategoryFlag(l.innerName, 0, l.layerId, false);
    const QModelIndex checklist = top(model);
    const QModelIndex category = model->index(0, 0, model->index(0, 0, checklist));
    const QModelIndex meas = model->index(0, 0, category);  // flat list
    EXPECT_EQ(model->parent(meas), category);

    // Severity and layer id pick the counter of the category; the index picks the row whose
    // ancestors are updated.
    model->setViewed(meas, 0, l.layerId, true);
    model->setReported(meas, true);
    EXPECT_EQ(model->viewedCount(checklist), 1);
    EXPECT_EQ(model->viewedCount(category), 1);
    EXPECT_EQ(model->reportedCount(category), 1);
    const CategoryFlagsInfo* info = diMan.categoryFlagsInfoByName(l.innerName);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->totalFlagged(0), 1);
    model->setViewed(meas, 0, -1, false);  // without item key: counters stay
    // The count in the tree goes down from 1 to 0 although the counter was left alone: the two are
    // updated separately.
    EXPECT_EQ(model->viewedCount(category), 0);
    EXPECT_EQ(info->totalFlagged(0), 1);
    model->setViewed(QModelIndex(), 0, 1, true);  // nothing
    EXPECT_EQ(model->viewedCount(category), 0);
    // Unmarking more often than marking leaves the reported counts at zero.
    model->setReported(meas, false);
    model->setReported(meas, false);
    EXPECT_EQ(model->reportedCount(category), 0);
    EXPECT_EQ(model->reportedCount(checklist), 0);
    model->setReported(meas, true);
    // Had the second unmarking brought the count to -1, this would be 0.
    EXPECT_EQ(model->reportedCount(checklist), 1);
}

TEST_F(DataModelTest, CountingLoadedResults) {
    DataModel* model = newModel();
    model->addCategoryFlag(QStringLiteral("Act\nA"), 1, 4, true);
    model->addCategoryFlag(QStringLiteral("Act\nA"), 2, 4, false);
    model->addCategoryFlag(QStringLiteral("Act\nB"), 0, 4, false);
    const CategoryFlagsInfo* a = diMan.categoryFlagsInfoByName(QStringLiteral("Act\nA"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->totalCount(1) + a->totalCount(2), 2);
    // Only the first of the two results was flagged, and it counts under its own severity.
    EXPECT_EQ(a->totalFlagged(1), 1);
    EXPECT_EQ(diMan.categoryFlagsInfoByName(QStringLiteral("Act\nB"))->totalCount(0), 1);
}

TEST_F(DataModelTest, RollUpFromAStore) {
    // Any type with a fitting categoryWeight will do as a store. This one answers 70 only for the
    // expected area, action and category, so a mixed-up argument shows as 1.
    struct Store {
        int categoryWeight(int area, const QString& action, const QString& category) const {
            return area == 3 && action == QLatin1String("Act") && category == QLatin1String("Spacing") ? 70 : 1;
        }
    } store;
    DataModel* model = newModel();
    add(model, ViewType::Default, load());
    model->rollUpWeights(&store, 3);
    // The category's new weight of 70, in place of the loaded 10, is carried up to the checklist.
    EXPECT_EQ(model->data(top(model), SortKeyRole).toString(), QStringLiteral(" 70 CL"));
    // A bare nullptr would not tell the template which store type is meant, hence the cast.
    EXPECT_EQ(statusOf([&] { model->rollUpWeights(static_cast<Store*>(nullptr), 3); }), 824001);
}

TEST_F(DataModelTest, MeasurementLookUpFollowsLoading) {
    DataModel* model = newModel();
    Load l = load();
    add(model, ViewType::Package, l);  // listed under both packages
    EXPECT_EQ(model->measurementIndexes(l.key()).size(), 2);
    Load later = load();
    later.measLayerIndex = 7;
    // A look-up that finds nothing must not keep the result from being found once it is loaded.
    EXPECT_TRUE(model->measurementIndexes(later.key()).isEmpty());
    add(model, ViewType::Package, later);  // after the first look-up
    const QList<QModelIndex> rows = model->measurementIndexes(later.key());
    ASSERT_EQ(rows.size(), 2);
    // Both rows, one under each package, lead back to the same measurement index.
    for (const QModelIndex& row : rows) EXPECT_TRUE(sameMeasurement(*model->measInfo(row), later.key()));
    model->clear();
    // A row kept in the table past the clear would point to a deleted item.
    EXPECT_TRUE(model->measurementIndexes(l.key()).isEmpty());

    // Many results, the first ones indexed by a look-up and the others as they come: each is found
    // in both its rows while the table fills and grows.
    DataModel* many = newModel();
    Load m = load();
    for (int i = 0; i < 1500; ++i) {
        m.measLayerIndex = i;
        add(many, ViewType::Package, m);
        // The look-up at 500 indexes results 0 to 500 in one go; those from 501 on are added one
        // at a time while the table grows.
        if (i == 500) {
            EXPECT_EQ(many->measurementIndexes(m.key()).size(), 2);
        }
    }
    for (int i = 0; i < 1500; ++i) {
        m.measLayerIndex = i;
        ASSERT_EQ(many->measurementIndexes(m.key()).size(), 2) << i;
    }
}

TEST_F(DataModelTest, ConstructionNeedsWindowAndNames) {
    EXPECT_EQ(statusOf([&] { DataModel m(nullptr, &diMan); }), 824001);
    EXPECT_EQ(statusOf([&] { DataModel m(&window, nullptr); }), 824001);
    // Shared texts carry ids of one item-name manager.
    DiMan otherNames;
    DataModel* model = newModel();
    // With another manager the ids in the texts would stand for other names, or for none, so the
    // model refuses them.
    EXPECT_EQ(statusOf([&] { model->shareFeatureTexts(std::make_shared<FeatureTexts>(&otherNames)); }), 824001);
    EXPECT_EQ(statusOf([&] { model->shareFeatureTexts(nullptr); }), 824001);
}

// The views of a page share their texts: each measurement's records are read anew, also when the
// host hands them over in the same buffers.
TEST_F(DataModelTest, SharedTextsFollowEachMeasurement) {
    auto texts = std::make_shared<FeatureTexts>(&diMan);
    DataModel* byCategory = newModel();
    DataModel* byNet = newModel();
    byCategory->shareFeatureTexts(texts);
    byNet->shareFeatureTexts(texts);
    Load l = load();
    l.second = nullptr;
    const auto addToBoth = [&] {
        // Called once per result and not once per view, so the second view can use the texts that
        // the first one has read.
        texts->beginMeasurement();
        MeasData* m = add(byCategory, ViewType::Category, l);
        add(byNet, ViewType::Net, l, m);
    };
    addToBoth();
    // The record keeps its address while its contents change. Texts remembered by address alone
    // would file the second result under r10 and GND again.
    f1.symbol("s99").net("SIG");  // the same buffer, new texts
    ++l.measLayerIndex;
    addToBoth();
    EXPECT_EQ(pathToFirstMeasurement(*byCategory).last(), QStringLiteral("r10"));
    QStringList nets;
    for (int row = 0; row < byNet->rowCount(); ++row) nets << byNet->data(top(byNet, row)).toString();
    nets.sort();
    EXPECT_EQ(nets, (QStringList{QStringLiteral("GND"), QStringLiteral("SIG")}));
    // In this view the layer level is reached without opening anything.
    const QModelIndex layer = byCategory->index(0, 0, byCategory->index(0, 0, top(byCategory)));
    QStringList labels;
    for (int row = 0; row < byCategory->rowCount(layer); ++row)
        labels << byCategory->data(byCategory->index(row, 0, layer)).toString();
    // The order of the rows is not the subject here, so both lists are sorted before they are
    // compared.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("r10"), QStringLiteral("s99")}));
}

// Results that come from more layers and categories in turn than a path level remembers texts
// of: each node keeps its own name and results, under texts of equal characters in other strings.
TEST_F(DataModelTest, LevelsInTurnKeepTheirNames) {
    DataModel* model = newModel();
    Load l = load();
    l.second = nullptr;
    // Two categories and six layers in turn: i = 0 goes to Cat0 and L1, i = 1 to Cat1 and L2, and
    // from i = 6 on the layers come round again.
    for (int i = 0; i < 36; ++i) {
        l.categoryName = QStringLiteral("Cat%1").arg(i % 2);  // a new string each time
        l.innerName = QStringLiteral("Act\nCat%1").arg(i % 2);
        l.layerId = 1 + i % 6;
        l.layerName = QStringLiteral("L%1").arg(l.layerId);
        l.layerIndex = l.layerId;
        l.measLayerIndex = i;
        add(model, ViewType::Net, l);
    }
    ASSERT_EQ(model->rowCount(), 1);  // GND
    const QModelIndex net = top(model);
    ASSERT_EQ(model->rowCount(net), 2);
    for (int c = 0; c < 2; ++c) {
        const QModelIndex category = model->index(c, 0, net);
        EXPECT_EQ(model->data(category).toString(), QStringLiteral("Cat%1").arg(c));
        model->toggleClassificationShown(category);
        // Fetched anew after the toggle, as the category's rows are now layers and no longer
        // results.
        const QModelIndex shown = model->index(c, 0, net);
        // Category c holds the results i with i % 2 == c: layers 1 + c, 3 + c, 5 + c.
        ASSERT_EQ(model->rowCount(shown), 3);
        for (int row = 0; row < 3; ++row) {
            const QModelIndex layer = model->index(row, 0, shown);
            // For c = 1 and row = 2 this is 1 + 1 + 4, so L6.
            EXPECT_EQ(model->data(layer).toString(), QStringLiteral("L%1").arg(1 + c + 2 * row));
            // 36 results over six layers make six on each, so none was filed under a neighbour.
            EXPECT_EQ(model->visibleMeasurementCount(layer), 6);
        }
    }
}

// Each distinct text is one entry, found again by its bytes however many there are: two symbols
// joined in a label are not one symbol, nor the same bytes split elsewhere, nor another kind's name.
TEST_F(DataModelTest, FeatureTextsKeepOneEntryPerText) {
    FeatureTexts texts(&diMan);
    // The features live only during the call, so an entry must hold its own text and cannot point
    // into the record.
    const auto label = [&](const char* a, const char* b) {
        Feature first, second;
        if (a) first.symbol(a);
        if (b) second.symbol(b);
        return texts.label(a ? first.record() : nullptr, b ? second.record() : nullptr);
    };
    const auto net = [&](const std::string& name) {
        Feature f;
        f.net(name.c_str());
        return texts.entity(f.record(), Net);
    };
    // The three labels use the same letters in the same order. Only the place of the split, or its
    // absence, tells them apart.
    FeatureTexts::Entry* ab = label("ab", "c");
    FeatureTexts::Entry* a = label("a", "bc");
    FeatureTexts::Entry* abc = label("abc", nullptr);
    EXPECT_EQ(ab->text, QStringLiteral("ab - c"));
    EXPECT_EQ(a->text, QStringLiteral("a - bc"));
    EXPECT_EQ(abc->text, QStringLiteral("abc"));
    EXPECT_EQ(label("ab", "d")->text, QStringLiteral("ab - d"));
    EXPECT_EQ(label("ab", nullptr)->text, QStringLiteral("ab"));
    EXPECT_EQ(label(nullptr, "abc"), abc);  // one symbol, whichever record names it
    EXPECT_EQ(label("ab", "c"), ab);
    EXPECT_EQ(label("a", "bc"), a);
    EXPECT_EQ(label(nullptr, nullptr)->text, texts.noneText());
    // Names of every length, many enough for the table to grow several times, and the same bytes
    // as a label are another entry.
    std::vector<FeatureTexts::Entry*> nets;
    // A run of 0 to 22 letters followed by the number, such as "nn25" for 25. The number makes
    // each name unique, and the run varies the length.
    for (int i = 0; i < 3000; ++i) nets.push_back(net(std::string(size_t(i % 23), 'n') + std::to_string(i)));
    for (int i = 0; i < 3000; ++i) {
        FeatureTexts::Entry* again = net(std::string(size_t(i % 23), 'n') + std::to_string(i));
        ASSERT_EQ(again, nets[size_t(i)]) << i;
        // The order counts the entries of one kind from 0, so the labels made before do not shift
        // it.
        ASSERT_EQ(again->order, i) << i;
    }
    // The second round found all names again and added none.
    EXPECT_EQ(texts.entities(Net).size(), 3000u);
    // Same bytes, but a net name and a label are different kinds and must not share an entry.
    EXPECT_NE(net("abc"), abc);
    EXPECT_EQ(net("abc")->text, QStringLiteral("abc"));
}

TEST_F(DataModelTest, NameConflictsLoseNoPayload) {
    DataModel* model = newModel();
    diMan.registerItem(Layer, 3, QStringLiteral("top"));
    Load l = load();
    l.layerId = 3;
    l.layerName = "other";  // id 3 is "top": the layer level fails
    // The failure comes at the fourth level, when checklist, action and category have already been
    // passed.
    EXPECT_EQ(statusOf([&] { add(model, ViewType::Default, l); }), 824002);
    EXPECT_EQ(payloads.size(), 0);  // released by the model, which holds no reference to it
    // The failed result must not be found later, as its payload is gone.
    EXPECT_TRUE(model->measurementIndexes(l.key()).isEmpty());
}

// Every view in both category modes, through filter passes, toggles, sorting and resets.
TEST_F(DataModelTest, EveryViewPassesTheModelTester) {
    const ViewType views[] = {ViewType::Default,  ViewType::Package,  ViewType::RefDes,
                              ViewType::Padstack, ViewType::Net,      ViewType::CompType,
                              ViewType::PartNum,  ViewType::Category, ViewType::NetlistCategory};
    Feature g1, g2;
    // A third set of names, so each view gets more than one branch at its entity levels.
    g1.symbol("r30").package("P3").refdes("R3").net("SIG").partNumber("PN3").compType("ind");
    for (ViewType view : views) {
        SCOPED_TRACE(int(view));
        DataModel* model = newModel();
        // The tester follows the model's signals and stops the program at the first breach of Qt's
        // rules, such as rows that change without being announced.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ResViewSortFilterProxyModel proxy;
        // Connected while the model is still empty, so the proxy lives through loading and
        // clearing as well.
        proxy.setDataModel(model);
        proxy.sort(0);
        const auto load = [&] {
            for (int i = 0; i < 12; ++i) {
                // The lambda has the same name as the fixture's method, so "this->" is needed to
                // reach the method.
                Load l = this->load();
                l.categoryIndex = i % 3;
                l.categoryName = QStringLiteral("Cat%1").arg(i % 3);
                l.innerName = QStringLiteral("Act\nCat%1").arg(i % 3);
                l.layerId = i % 2;
                l.layerName = i % 2 ? "bottom" : "top";
                // Twelve results cover each pairing of three categories and two layers twice.
                // Numbers 0, 4 and 8 use the third feature set.
                l.measLayerIndex = i;
                l.severity = i % 3;
                l.first = i % 4 ? &f1 : &g1;
                add(model, view, l);
            }
        };
        model->clear();
        load();
        proxy.setDataModel(model);
        proxy.refilter();
        // A std::function, because the lambda has to call itself.
        std::function<void(const QModelIndex&)> toggleAll = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                if (model->canToggleClassification(index)) model->toggleClassificationShown(index);
                // The toggle may have replaced the rows below, so the descent uses a fresh index.
                toggleAll(model->index(row, 0, parent));
            }
        };
        toggleAll(QModelIndex());  // classified
        // A second tester that starts on a filled and opened tree. The proxy is its parent and
        // deletes it at the end of the round.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, &proxy);
        // The results carry severities 0 to 2, and the changed threshold makes the next refilter a
        // real pass.
        model->setSeverity(0);
        proxy.refilter();
        QModelIndex first = model->index(0, 0);
        model->setViewed(model->index(0, 0, first), 0, 1, true);
        toggleAll(QModelIndex());  // flat again
        model->setOrderType(OrderAlphabetical);
        proxy.refilter();
        // Clears a filled, sorted and filtered tree under both testers, then loads again to show
        // that the model can be reused.
        model->clear();
        load();
        proxy.setDataModel(model);
        proxy.refilter();
    }
}

}  // namespace
