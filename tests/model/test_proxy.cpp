// The sort/filter proxy: display texts, icons, expandability and the walks over visible rows.
#include "model_fixture.h"

#include "model/jov_resviewfilterproxy.h"

#include <QIcon>
#include <QImage>

namespace {

// These tests build small result models and check what the sort/filter proxy shows of them. Each
// test loads rows through the fixture's add helpers, changes filters, order or measurement facts,
// and then reads texts, counts, icons or keys back through the proxy. Facts live in the fixture's
// window and rows in the model, so a changed filter is followed by refilter() and a changed order
// by sort() before the visible rows are judged. The measurement key ties the parts together: rows,
// facts and lookups must agree on the same category index and layer index.
class ProxyTest : public ModelTest {
protected:
    // The base fixture is set up first, then a new model is attached. GoogleTest builds a new
    // fixture object for each test, so filters, order and rows never carry over from one to the
    // next.
    void SetUp() override {
        ModelTest::SetUp();
        model = newModel();
        proxy.setDataModel(model);
    }
    // n measurements of one category on layer 1, measLayerIndex 0..n-1, severity 0.
    void addMeasurements(int n, ViewType view = ViewType::Padstack, const QString& category = "Spacing") {
        for (int i = 0; i < n; ++i) {
            Load l;
            l.categoryName = category;
            l.innerName = "Act\n" + category;
            // The index is computed from the name exactly as key() does it, which is how a test
            // can later address a row by category name and measLayerIndex alone.
            l.categoryIndex = int(qHash(category) % 1000);
            l.measLayerIndex = i;
            // Points at the fixture member rather than a local, so the address stays good for the
            // whole test body.
            l.first = &feature;
            add(model, view, l);
        }
    }
    // Rebuilds the identity of a row made by addMeasurements without adding anything. A category
    // passed here must be spelled as it was there, or the key names a different measurement.
    Load key(int measLayerIndex, const QString& category = "Spacing") {
        Load l;
        l.categoryIndex = int(qHash(category) % 1000);
        l.measLayerIndex = measLayerIndex;
        return l;
    }
    // Reads the present facts, lets the caller change them and writes them back, so marks set by
    // earlier calls survive; a key without an entry starts from default facts. The proxy isn't
    // told: callers refilter when the change must show.
    void setFacts(int measLayerIndex, const std::function<void(MeasFacts&)>& change) {
        MeasFacts facts = window.facts.value(key(measLayerIndex).key());
        change(facts);
        window.facts.insert(key(measLayerIndex).key(), facts);
    }
    // In the padstack view: padstack > category > layer > measurements.
    QModelIndex padstack() { return proxy.index(0, 0); }
    // Looked up anew on each call instead of being stored, because a model index must not be kept
    // across clearing, refiltering or sorting.
    QModelIndex category() { return proxy.index(0, 0, padstack()); }

    // Declared before the proxy and therefore destroyed after it, since rows carry this feature's
    // address.
    Feature feature = [] {
        Feature f;
        f.symbol("pad");
        return f;
    }();
    DataModel* model = nullptr;
    ResViewSortFilterProxyModel proxy;
};

// Samples one pixel inside the border of a small rendering. The icon must be valid, as a null one
// gives an empty image with no pixel to read. The result includes alpha, so it equals a qRgb()
// value only if the pixel is opaque.
QRgb iconColour(const QVariant& icon) { return icon.value<QIcon>().pixmap(4, 4).toImage().pixel(1, 1); }

TEST_F(ProxyTest, LeadTypeSuffixes) {
    // Only the part after the semicolon is translated, one underscore-separated token at a time: w
    // becomes lead, n becomes no_lead, and a pair is joined by "to". So "A;B_nw_x_nw" has both nw
    // tokens expanded and x kept, while "Pad_ww" has no semicolon and "_ww;A" has its token before
    // it, so both stay as they are. A line break turns into a space, and "%1" in a name must come
    // out literally rather than be filled in as a placeholder.
    const std::pair<const char*, const char*> cases[] = {
        {"SMD;Pad_ww", "SMD;Pad_lead_to_lead"},
        {"Pad_ww", "Pad_ww"},
        {"A;B_w_n", "A;B_lead_n"},
        {"A;B_nn", "A;B_no_lead_to_no_lead"},
        {"A;B_wn", "A;B_lead_to_no_lead"},
        {"A;B_nw_x_nw", "A;B_no_lead_to_lead_x_no_lead_to_lead"},
        {"A;B_n", "A;B_no_lead"},
        {"_ww;A", "_ww;A"},
        {"A\nB;C_w", "A B;C_lead"},
        {"%1;%2_w", "%1;%2_lead"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        // Without this the categories of earlier cases would remain, and category(), which takes
        // row 0, could read the wrong one.
        model->clear();
        addMeasurements(1, ViewType::Padstack, QString::fromLatin1(name));
        EXPECT_EQ(proxy.data(category()).toString(), QString::fromLatin1(shown) + QStringLiteral(" (1 / 0)"));
    }
}

TEST_F(ProxyTest, CountsAndReportedIcon) {
    addMeasurements(5);
    for (int i = 0; i < 2; ++i) setFacts(i, [](MeasFacts& f) { f.viewed = true; });
    // All five reported gives green, three of five gives red, none gives no icon. Zero can stand
    // for "no icon" because qRgb() sets full alpha and so never returns 0.
    const struct {
        int reported;
        QRgb colour;  // 0: no icon
    } cases[] = {{5, qRgb(0, 255, 0)}, {3, qRgb(255, 0, 0)}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        // Assigns false as well as true, which clears the marks of the previous case: going from 5
        // to 3 unmarks rows 3 and 4.
        for (int i = 0; i < 5; ++i) setFacts(i, [&](MeasFacts& f) { f.reported = i < c.reported; });
        // The facts were changed directly in the window after rows had already been counted, so
        // the proxy is told to drop its filter state before it passes over the rows again.
        proxy.invalidateFilterState();
        proxy.refilter();
        EXPECT_EQ(proxy.data(category()).toString(), QStringLiteral("Spacing (5 / 2)"));
        const QVariant icon = proxy.data(category(), Qt::DecorationRole);
        if (c.colour)
            EXPECT_EQ(iconColour(icon), c.colour);
        else
            EXPECT_FALSE(icon.isValid());
    }
    EXPECT_FALSE(proxy.data(QModelIndex()).isValid());
    EXPECT_EQ(proxy.data(category(), ToolTipRole).toString(), QStringLiteral("Category: Spacing"));
}

TEST_F(ProxyTest, DisplayFollowsTheFilterOnlyAfterRefilter) {
    addMeasurements(3);
    setFacts(0, [](MeasFacts& f) { f.viewed = true; });
    proxy.refilter();
    EXPECT_EQ(proxy.data(category()).toString(), QStringLiteral("Spacing (3 / 1)"));
    // The first flag concerns viewed results. Row 0 is the viewed one, so "3 / 1" becomes "2 / 0",
    // but only once refilter() has run; until then the text keeps the old counts.
    proxy.setFlagFilters(FlagOff, FlagNoTest, FlagNoTest, FlagNoTest);  // only unviewed ones
    EXPECT_EQ(proxy.data(category()).toString(), QStringLiteral("Spacing (3 / 1)"));
    proxy.refilter();
    EXPECT_EQ(proxy.data(category()).toString(), QStringLiteral("Spacing (2 / 0)"));
    // The rows have severity 0, above a threshold of -1, so all are hidden. Parents left without
    // visible measurements go too, which is why even the top level is empty.
    proxy.setSeverity(-1);
    proxy.refilter();
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(ProxyTest, WhichRowsOpen) {
    // This view nests checklist, action and category. The category holds its measurements directly
    // until its classification is shown, after which a layer and a group level lie between them.
    addMeasurements(2, ViewType::Default);
    const QModelIndex checklist = proxy.index(0, 0);
    const QModelIndex action = proxy.index(0, 0, checklist);
    const QModelIndex category = proxy.index(0, 0, action);
    EXPECT_TRUE(proxy.hasChildren(QModelIndex()));
    EXPECT_TRUE(proxy.hasChildren(action));
    EXPECT_FALSE(proxy.hasChildren(category));  // flat: rows exist for counting only
    EXPECT_EQ(proxy.rowCount(category), 2);
    EXPECT_FALSE(proxy.hasChildren(proxy.index(0, 0, category)));
    // The category index is used again after the toggle, so toggling has to leave it valid. The
    // layer and group indexes can only be fetched now, since those levels weren't there before.
    proxy.toggleClassificationShown(category);
    EXPECT_TRUE(proxy.hasChildren(category));
    const QModelIndex layer = proxy.index(0, 0, category);
    const QModelIndex group = proxy.index(0, 0, layer);
    EXPECT_FALSE(proxy.hasChildren(group));  // measurement rows
    // The count reaches through all levels below the given row, but does not include the row
    // itself, so a measurement row gives 0.
    EXPECT_EQ(proxy.visibleMeasurementCount(checklist), 2);
    EXPECT_EQ(proxy.visibleMeasurementCount(proxy.index(0, 0, group)), 0);
}

TEST_F(ProxyTest, WalksCheckTheirIndex) {
    addMeasurements(1);
    QList<meas_index_struc*> list;
    meas_index_struc out{};
    const meas_index_struc k = key(0).key();
    // Each call is wrapped so that statusOf can run it and report its status. An invalid parent is
    // refused even when the key list is empty, and a negative position is refused although its
    // parent is valid.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"collectMeasInfos", [&] { proxy.collectMeasInfos(QModelIndex(), list); }},
        {"collectMeasInfosInRange", [&] { proxy.collectMeasInfosInRange(QModelIndex(), 0, 1, 0, list); }},
        {"findMeasurement", [&] { proxy.findMeasurement(QModelIndex(), &k); }},
        {"measurementKeyAt", [&] { proxy.measurementKeyAt(QModelIndex(), 0, &out); }},
        {"measurementKeyAt negative", [&] { proxy.measurementKeyAt(category(), -1, &out); }},
        {"setReportedIfMatches", [&] { proxy.setReportedIfMatches(QModelIndex(), &k, true); }},
        {"setReportedForKeys", [&] { proxy.setReportedForKeys(QModelIndex(), {}, true); }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(statusOf(call), 823001) << name;
    // With a valid index, a null pointer is reported by a different status than a bad index.
    EXPECT_EQ(statusOf([&] { proxy.findMeasurement(category(), nullptr); }), 824001);
    EXPECT_EQ(statusOf([&] { proxy.measurementKeyAt(category(), 0, nullptr); }), 824001);
    // Has to be the last failing call, because the check below reads the newest internal log line
    // and expects it to name this argument.
    EXPECT_EQ(statusOf([&] { proxy.setDataModel(nullptr); }), 824001);
    // Stops the test here if nothing was logged, as back() on an empty container is undefined.
    ASSERT_FALSE(internalLines().empty());
    EXPECT_NE(internalLines().back().find("(L_PTR(model))"), std::string::npos);
}

TEST_F(ProxyTest, CollectAndFindVisibleMeasurements) {
    addMeasurements(4);
    for (int i = 0; i < 4; ++i) setFacts(i, [&](MeasFacts& f) { f.value = i; });
    setFacts(2, [](MeasFacts& f) { f.ignored = true; });
    // The fourth flag concerns ignored results, so measurement 2 drops out and 0, 1 and 3 remain.
    proxy.setFlagFilters(FlagNoTest, FlagNoTest, FlagNoTest, FlagOff);  // ignored ones hidden
    proxy.refilter();
    QList<meas_index_struc*> list;
    proxy.collectMeasInfos(padstack(), list);
    QList<int> found;
    for (meas_index_struc* m : list) found << m->meas_layer_ind;
    EXPECT_EQ(found, (QList<int>{0, 1, 3}));

    list.clear();
    // Both ends of the range count: values 1 and 3 are taken, and 2 lies between them but is
    // hidden by the filter, leaving two.
    proxy.collectMeasInfosInRange(padstack(), 1.0, 3.0, 0, list);
    EXPECT_EQ(list.size(), 2);
    list.clear();
    // The same range with 1 as the next argument matches nothing, so that argument narrows the
    // result as well.
    proxy.collectMeasInfosInRange(padstack(), 1.0, 3.0, 1, list);
    EXPECT_TRUE(list.isEmpty());

    const meas_index_struc visible = key(3).key();
    const QModelIndex row = proxy.findMeasurement(padstack(), &visible);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(proxy.measInfo(row)->meas_layer_ind, 3);
    // A filtered-out measurement and one that was never added look the same to the caller: both
    // give an invalid index, not an error.
    const meas_index_struc hidden = key(2).key();
    EXPECT_FALSE(proxy.findMeasurement(padstack(), &hidden).isValid());
    const meas_index_struc absent = key(99).key();
    EXPECT_FALSE(proxy.findMeasurement(padstack(), &absent).isValid());
}

TEST_F(ProxyTest, FindPrefersTheFirstShownCopy) {
    // Listed under two entities: the first in displayed order answers.
    Feature a, b;
    a.package("B-pkg");
    b.package("A-pkg");
    Load l;
    // One measurement with two entities yields two top-level rows. The entity added first has the
    // later name, so insertion order and alphabetical order disagree and the result shows which
    // one counts.
    l.first = &a;
    l.second = &b;
    add(model, ViewType::Package, l);
    proxy.setOrderType(OrderAlphabetical);
    proxy.sort(0);
    proxy.refilter();
    ASSERT_EQ(proxy.rowCount(), 2);
    const meas_index_struc k = l.key();
    QModelIndex first = proxy.index(0, 0);
    ASSERT_EQ(proxy.sourceDisplayText(first).toString(), QStringLiteral("A-pkg"));
    // A parent above both: the search runs below the invisible root's first row only.
    const QModelIndex found = proxy.findMeasurement(first, &k);
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(proxy.sourceDisplayText(found.parent().parent()).toString(), QStringLiteral("A-pkg"));
}

// Every list of siblings is in the order of the rows' sort keys, in either order type, weights of
// more than three digits and below zero included, and only the rows the filter pass shows.
TEST_F(ProxyTest, RowsFollowTheirSortKeysAndTheFilterPass) {
    // Holds three equal weights, names differing only in case, and 999 beside 1000, where
    // comparing unpadded digits as text would give the wrong order.
    const std::pair<const char*, int> categories[] = {{"b", 5},    {"a", 5},  {"B", 5},    {"c", 40},
                                                      {"d", 1000}, {"e", -1}, {"aa", 120}, {"f", 999}};
    int index = 0;
    for (const auto& [name, weight] : categories) {
        Load l;
        l.categoryName = QString::fromLatin1(name);
        l.innerName = "Act\n" + l.categoryName;
        l.categoryIndex = ++index;
        l.weight = weight;
        // Odd indexes get severity 1 and even ones 0, four of each. Threshold 1 therefore shows
        // all 8 measurements and threshold 0 shows 4.
        l.severity = index % 2;
        l.measLayerIndex = index;
        l.first = &feature;
        add(model, ViewType::Default, l);
    }
    int listed = 0;
    // A std::function because the lambda calls itself through the captured variable. It compares
    // each row's key with the one before it and then descends, so every level is checked, not just
    // the top.
    std::function<void(const QModelIndex&, bool)> checkBelow = [&](const QModelIndex& parent, bool ascending) {
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            const QModelIndex node = proxy.index(row, 0, parent);
            EXPECT_EQ(proxy.data(node, VisibleRole).toString(), QStringLiteral("Y"));
            if (row > 0) {
                const QString before = proxy.data(proxy.index(row - 1, 0, parent), SortKeyRole).toString();
                const QString key = proxy.data(node, SortKeyRole).toString();
                // Equal keys are allowed, so ties don't fail in either direction.
                EXPECT_TRUE(ascending ? before <= key : before >= key)
                    << before.toStdString() << " | " << key.toStdString();
            }
            ++listed;
            checkBelow(node, ascending);
        }
    };
    for (const auto& [orderType, sortOrder] :
         {std::pair{OrderByWeight, Qt::DescendingOrder}, std::pair{OrderAlphabetical, Qt::AscendingOrder}}) {
        for (int severity : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "order " << orderType << ", severity " << severity);
            proxy.setOrderType(orderType);
            proxy.setSeverity(severity);
            proxy.refilter();
            proxy.sort(0, sortOrder);
            listed = 0;
            checkBelow(QModelIndex(), sortOrder == Qt::AscendingOrder);
            // An empty tree would pass checkBelow without a single comparison; this makes sure
            // rows were really visited.
            EXPECT_GT(listed, 0);
            EXPECT_EQ(proxy.visibleMeasurementCount(QModelIndex()), severity == 1 ? 8 : 4);
        }
    }
}

// A sort makes each row's key once: sorting the same rows again after new rows or new weights
// takes the keys as they stand then.
TEST_F(ProxyTest, SortingAgainFollowsNewRowsAndWeights) {
    int index = 0;
    const auto addCategory = [&](const char* name, int weight) {
        Load l;
        l.categoryName = QString::fromLatin1(name);
        l.innerName = "Act\n" + l.categoryName;
        l.categoryIndex = ++index;
        l.weight = weight;
        l.measLayerIndex = index;
        l.first = &feature;
        add(model, ViewType::Default, l);
    };
    // The texts of the first rows that have siblings, in displayed order.
    const auto siblings = [&] {
        // Goes down from the invisible root while there is exactly one row, and starts over on
        // each call because sorting moves rows. With no rows at all it returns an empty list.
        QModelIndex parent;
        while (proxy.rowCount(parent) == 1) parent = proxy.index(0, 0, parent);
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(parent); ++row)
            texts << proxy.sourceDisplayText(proxy.index(row, 0, parent)).toString();
        return texts;
    };
    // Added in the order b, a, c, while descending weights 7, 5, 3 ask for a, b, c, so rows left
    // in insertion order would fail.
    for (const auto& [name, weight] : {std::pair{"b", 5}, std::pair{"a", 7}, std::pair{"c", 3}})
        addCategory(name, weight);
    proxy.setOrderType(OrderByWeight);
    proxy.refilter();
    proxy.sort(0, Qt::DescendingOrder);
    ASSERT_EQ(siblings(), (QStringList{"Act (a)", "Act (b)", "Act (c)"}));
    addCategory("d", 6);
    // Same column and direction as the previous sort, yet it must not be skipped: d with weight 6
    // belongs between a (7) and b (5).
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(siblings(), (QStringList{"Act (a)", "Act (d)", "Act (b)", "Act (c)"}));
    // Now c weighs 9 and the others 1 each. The tie is settled by name, descending like the
    // weights, which gives c, d, b, a.
    model->rollUpWeights([](const QString&, const QString& category) { return category == "c" ? 9 : 1; });
    // The weights changed while the rows stayed the same, so the proxy must be told that sort keys
    // made earlier no longer hold.
    proxy.sortKeysChanged();
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(siblings(), (QStringList{"Act (c)", "Act (d)", "Act (b)", "Act (a)"}));
}

TEST_F(ProxyTest, SteppingVisitsEveryVisibleResultOnceInDisplayedOrder) {
    for (const char* category : {"C3", "C1", "C2"}) addMeasurements(7, ViewType::Padstack, category);
    for (int i = 0; i < 7; i += 3) setFacts(i, [](MeasFacts& f) { f.solved = true; });  // hidden in Current
    // Collecting reads the rows from the model; stepping walks the proxy's own row lists: both in
    // the displayed order, in either order.
    for (const auto& [orderType, sortOrder] :
         {std::pair{OrderAlphabetical, Qt::AscendingOrder}, std::pair{OrderByWeight, Qt::DescendingOrder}}) {
        proxy.setOrderType(orderType);
        proxy.sort(0, sortOrder);
        proxy.refilter();
        // Collected anew for each order type, as the positions compared below depend on the
        // displayed order.
        QList<meas_index_struc*> expected;
        proxy.collectMeasInfos(padstack(), expected);
        const int count = proxy.visibleMeasurementCount(padstack());
        ASSERT_EQ(count, expected.size());
        // Forward, then backward, then one random jump: the cursor must not change the answers.
        std::vector<int> order;
        for (int n = 0; n < count; ++n) order.push_back(n);
        for (int n = count - 1; n >= 0; --n) order.push_back(n);
        // The backward run ends at position 0, so asking for 5 is a jump to a place that isn't
        // next to the last one.
        order.push_back(5);
        for (int n : order) {
            meas_index_struc out{};
            proxy.measurementKeyAt(padstack(), n, &out);
            EXPECT_TRUE(sameMeasurement(out, *expected.at(n))) << n << " in order " << orderType;
        }
    }
    // Filled with non-zero values to tell fields that were written from fields left alone. A
    // position equal to the count is one past the end and is no error, unlike a negative one: the
    // layer index becomes -1 and chkid keeps its 1.
    meas_index_struc out{1, 1, 1, 1, 1, 5};
    proxy.measurementKeyAt(padstack(), proxy.visibleMeasurementCount(padstack()), &out);
    EXPECT_EQ(out.meas_layer_ind, -1);
    EXPECT_EQ(out.chkid, 1);
}

TEST_F(ProxyTest, ViewedAndReportedMarks) {
    addMeasurements(3);
    // Registered under the same inner name that addMeasurements gives its rows, so that marking a
    // row as viewed has a category total to raise.
    model->addCategoryFlag(QStringLiteral("Act\nSpacing"), 0, 1, false);
    proxy.refilter();
    const meas_index_struc viewedKey = key(2).key();
    proxy.setViewed(proxy.findMeasurement(padstack(), &viewedKey), 0, 1, true);
    // One viewed measurement raises the count of its category and of the padstack above, and the
    // text below shows it without another refilter().
    EXPECT_EQ(proxy.viewedCount(category()), 1);
    EXPECT_EQ(proxy.viewedCount(padstack()), 1);
    EXPECT_EQ(diMan.categoryFlagsInfoByName(QStringLiteral("Act\nSpacing"))->totalFlagged(0), 1);
    EXPECT_EQ(proxy.data(padstack()).toString(), QStringLiteral("pad (3 / 1)"));

    const meas_index_struc k1 = key(1).key();
    const QModelIndex row = proxy.findMeasurement(padstack(), &k1);
    proxy.setReportedIfMatches(row, &k1, true);
    EXPECT_EQ(proxy.reportedCount(category()), 1);
    const meas_index_struc k2 = key(2).key();
    // The row holds measurement 1 but the key names 2. The mismatch is refused with the status
    // used for a bad index, and the reported count stays at 1.
    EXPECT_EQ(statusOf([&] { proxy.setReportedIfMatches(row, &k2, true); }), 823001);
    EXPECT_EQ(proxy.reportedCount(category()), 1);
}

TEST_F(ProxyTest, ReportingKeysSkipsHiddenAndRefusesUnknownOnesWholly) {
    addMeasurements(3);
    setFacts(1, [](MeasFacts& f) { f.solved = true; });
    proxy.refilter();
    meas_index_struc k0 = key(0).key(), k1 = key(1).key(), k2 = key(2).key(), unknown = key(50).key();
    // A key that exists but is hidden is passed over silently, so three keys mark two
    // measurements.
    proxy.setReportedForKeys(padstack(), {&k0, &k1, &k2}, true);  // k1 is filtered out
    EXPECT_EQ(proxy.reportedCount(category()), 2);
    // The known key comes first on purpose of the check: had it been unmarked before the unknown
    // one was noticed, the count would fall to 1 instead of staying at 2.
    EXPECT_EQ(statusOf([&] { proxy.setReportedForKeys(padstack(), {&k0, &unknown}, false); }), 824001);
    EXPECT_EQ(proxy.reportedCount(category()), 2);  // nothing half done
    proxy.setReportedForKeys(padstack(), {&k0, &k2}, false);
    EXPECT_EQ(proxy.reportedCount(category()), 0);
}

TEST_F(ProxyTest, ForwardsReachTheCurrentModel) {
    addMeasurements(2);
    proxy.refilter();
    EXPECT_TRUE(proxy.canShowResults(category()));
    EXPECT_TRUE(proxy.isWithinCategory(category()));
    EXPECT_TRUE(proxy.canToggleClassification(category()));
    EXPECT_GE(proxy.serialNumber(category()), 1);
    EXPECT_TRUE(proxy.isReportable(category()));
    EXPECT_EQ(proxy.severity(proxy.index(0, 0, category())), 0);
    QHash<int, int> worst;
    proxy.collectWorstSeverityByLayer(padstack(), worst);
    // A single entry: both measurements lie on layer 1 with severity 0.
    EXPECT_EQ(worst, (QHash<int, int>{{1, 0}}));
    ResultFilterState state;
    state.severityThreshold = -1;
    // Copies the threshold of -1 from a separate state object. As with the individual setters, the
    // rows are judged by it at the next refilter(), which hides these severity 0 results.
    proxy.copyFilterStateFrom(state, OrderAlphabetical);
    proxy.refilter();
    EXPECT_EQ(proxy.rowCount(), 0);

    // Switching to another model replaces the rows.
    DataModel* other = newModel();
    proxy.setDataModel(other);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(proxy.dataModel(), other);
}

}  // namespace
