// The layer stack-up over the sample job's layers: filling, clicks and presses, the services it
// calls, severity colours and viewed icons, the board viewer's layer states, net mode.
#include "panes/jov_lyrs.h"
#include "panes_fixture.h"
#include "testing_boardview.h"

#include "gen.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Hands the viewer's layer reports to the stack-up, as the result window does.
class ForwardingUser : public host::testing::NullBoardViewUser {
public:
    void layersChanged(LayerViewState* s, int n) override {
        // The check covers the times when the viewer lives without a stack-up, at the start of
        // SetUp and during TearDown.
        if (stack) stack->refreshLayerStates(s, n);
    }

    LayerStackup* stack = nullptr;
};

// Viewed counters by layer, as the result model keeps them.
struct FakeFlags {
    // The struct has no base class: the stack-up takes it by the shape of this member alone. A
    // layer without an entry has the ratio 0.
    float cumulativeViewedRatio(int layerId, int level) {
        asked << qMakePair(layerId, level);
        return ratios.value(layerId);
    }
    QHash<int, float> ratios;
    QList<QPair<int, int>> asked;
};

// Records the layer-filter lists (the signal passes a reference, which QSignalSpy cannot hold).
struct FilterRecorder {
    explicit FilterRecorder(LayerStackup* stack) {
        // The lambda holds the recorder's address and has no context object to end the connection,
        // so the recorder must not move and must outlive the last signal of the stack-up.
        QObject::connect(stack, &LayerStackup::layerFilterChanged, [this](QList<int>& ids) { lists << ids; });
    }
    QList<QList<int>> lists;
};

// Pixmaps have no comparison by content, so both sides are turned into images. A cell without a
// pixmap gives a null image.
QImage imageOf(const QVariant& v) { return v.value<QPixmap>().toImage(); }
QImage iconImage(const char* path) { return QIcon(QString::fromLatin1(path)).pixmap(16).toImage(); }

// Main-layout columns.
enum { SeeCol = 0, KeepCol = 1, AffectedCol = 2, RefCol = 3, ColourCol = 4, NameCol = 5, ViewedCol = 6 };

// Wires a real viewer and a real stack-up in a loop: the stack-up calls the services, they act on
// the viewer, and the viewer's reports come back to the stack-up through the user. The user is
// declared before the viewer and so outlives it.
class LayersTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        viewer = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        services.viewer = viewer.get();
        stack = std::make_unique<LayerStackup>();
        stack->setResview(&services);
        // Connected last, so that no report reaches the stack-up before it has its services.
        user.stack = stack.get();
    }
    void TearDown() override {
        // Cut first, because the viewer outlives the stack-up by a moment and must not report to a
        // deleted object.
        user.stack = nullptr;
        stack.reset();
        viewer.reset();
        PaneTest::TearDown();
    }

    // The viewer's layer list, as the result window's refresh hands it over.
    void fillFromViewer(bool mainLayout = true) {
        // The layout decides which columns exist, so it has to be set before the rows are filled.
        stack->setColumnLayout(mainLayout);
        // The records are the caller's, also when the stack-up throws.
        QList<layerInfo*> layers;
        const std::unique_ptr<QList<layerInfo*>, void (*)(QList<layerInfo*>*)> release(
            &layers, [](QList<layerInfo*>* records) { qDeleteAll(*records); });
        // A failed assertion returns from this helper only; the guard above frees the records on
        // that path too.
        ASSERT_EQ(viewer->getLayers(step->id, layers), 0);
        stack->fillLayers(layers);
        layerColours.clear();
        // The colours are copied out while the records still exist; the guard deletes them at the
        // end of this helper.
        for (const layerInfo* l : layers) layerColours << l->color;
    }
    // The records live only as long as this call, and the tests read the table afterwards, so the
    // stack-up has to copy what it needs.
    void fill(std::vector<layerInfo> records) {
        QList<layerInfo*> layers;
        for (layerInfo& r : records) layers << &r;
        stack->fillLayers(layers);
    }
    // A reference id of -1 stands for a layer without a reference layer.
    static layerInfo layer(int id, const char* name, int type = KOS_LYR_SIGNAL, int refId = -1) {
        layerInfo l;
        l.id = id;
        l.ref_id = refId;
        l.name = QString::fromLatin1(name);
        l.type = type;
        l.color = QColor(10, 20, 30);
        return l;
    }
    QTableWidget* t() const { return stack->table(); }
    QTableWidgetItem* cell(int row, int column) const { return t()->item(row, column); }
    // Relies on the table keeping the step's layer order, which the first layer test checks row by
    // row.
    int layerId(int row) const { return step->layers[static_cast<size_t>(row)].id; }
    void click(int row, int column) {
        // The slot is called by its name, without a mouse press before it. The string must follow
        // a renaming of the slot, since the compiler does not check it.
        QMetaObject::invokeMethod(stack.get(), "on_layerStackupTableWidget_cellClicked", Q_ARG(int, row),
                                  Q_ARG(int, column));
    }
    // Presses a cell with the mouse; a right press arms the context menu's histogram actions.
    void press(int row, int column, Qt::MouseButton button) {
        stack->show();
        // A cell has its final place only once the widget is shown and laid out, and the press is
        // aimed at the cell's centre.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
        const QRect r = t()->visualRect(t()->model()->index(row, column));
        QTest::mousePress(t()->viewport(), button, Qt::NoModifier, r.center());
        QTest::mouseRelease(t()->viewport(), button, Qt::NoModifier, r.center());
    }
    QAction* action(const char* name) const { return stack->findChild<QAction*>(QLatin1String(name)); }

    ForwardingUser user;
    QList<QColor> layerColours;  // the viewer's board colours, by row
    std::unique_ptr<EBoardView> viewer;
    std::unique_ptr<LayerStackup> stack;
};

TEST_F(LayersTest, FillsOneRowPerLayerOfTheStep) {
    fillFromViewer();
    ASSERT_EQ(t()->rowCount(), static_cast<int>(step->layers.size()));
    // Ends the test on a wrong layout, because the column constants used below fit only the
    // seven-column one.
    ASSERT_EQ(t()->columnCount(), 7);
    for (int row = 0; row < t()->rowCount(); ++row) {
        const host::Layer& l = step->layers[static_cast<size_t>(row)];
        EXPECT_EQ(cell(row, NameCol)->text(), l.name);
        EXPECT_EQ(cell(row, NameCol)->data(LayerIdRole).toInt(), l.id);
        EXPECT_EQ(cell(row, NameCol)->background().color(), layerColours[row]);
        // The sample's layers have no reference layers, so the cell holds -1 and a click on it has
        // nothing to switch.
        EXPECT_EQ(cell(row, RefCol)->data(LayerIdRole).toInt(), -1);
        for (int column : {SeeCol, KeepCol, AffectedCol}) {
            EXPECT_TRUE(cell(row, column)->flags() & Qt::ItemIsUserCheckable) << column;
            EXPECT_EQ(cell(row, column)->checkState(), Qt::Unchecked);
        }
        // Only the first three columns carry check boxes; the name cell must not offer one.
        EXPECT_FALSE(cell(row, NameCol)->flags() & Qt::ItemIsUserCheckable);
    }
    EXPECT_EQ(cell(3, NameCol)->data(LayerTypeRole).toInt(), KOS_LYR_SIGNAL);
    EXPECT_EQ(t()->horizontalHeaderItem(SeeCol)->toolTip(), "Check layer to see measurements found on it");
    EXPECT_EQ(t()->horizontalHeaderItem(RefCol)->toolTip(), "Color of features for reference layers");
    EXPECT_EQ(t()->horizontalHeaderItem(NameCol)->text(), "Layer List");
    EXPECT_EQ(t()->horizontalHeaderItem(ViewedCol)->toolTip(), "Approximate amount of viewed measurements per layer");
    EXPECT_EQ(t()->iconSize(), QSize(91, 16));
    EXPECT_TRUE(t()->verticalHeader()->isHidden());
    EXPECT_GE(t()->columnWidth(NameCol), 95);
    EXPECT_EQ(t()->horizontalHeader()->sectionResizeMode(NameCol), QHeaderView::Interactive);
    EXPECT_EQ(t()->horizontalHeader()->sectionResizeMode(SeeCol), QHeaderView::Fixed);

    // A refill starts over.
    cell(0, SeeCol)->setCheckState(Qt::Checked);
    fillFromViewer();
    EXPECT_EQ(t()->rowCount(), static_cast<int>(step->layers.size()));
    // The box ticked before the refill is clear again, so a refill does not carry over the user's
    // choices.
    EXPECT_EQ(cell(0, SeeCol)->checkState(), Qt::Unchecked);
}

TEST_F(LayersTest, ReducedLayoutDropsOnlyTheReferenceColumn) {
    fillFromViewer(false);
    EXPECT_EQ(t()->columnCount(), 6);
    // Without the reference column the later columns move one to the left: the colour goes from 4
    // to 3 and the name from 5 to 4.
    EXPECT_EQ(cell(0, 4)->text(), step->layers[0].name);
    EXPECT_TRUE(t()->horizontalHeaderItem(3)->toolTip().startsWith("Color of features for each layer"));
    // A second call keeps the layout as it is.
    fillFromViewer(false);
    EXPECT_EQ(t()->columnCount(), 6);
    EXPECT_EQ(cell(0, 4)->text(), step->layers[0].name);
}

TEST_F(LayersTest, NameCellShowsIconsForComponentAndBoardSideLayers) {
    struct Case {
        int type, cls, side;
        uchar defImage;
        const char* icon;  // null: the name is shown as text
    };
    // Component layers pick their icon by side alone. For type 512 with class 64, a def_image of 1
    // gives the "def" picture and 0 or 2 the "ok" one; side 1 gives top, and 2 or 0 gives bottom.
    // The last two rows show that type and class must both match, otherwise the name stays as
    // text.
    const Case cases[] = {
        {KOS_LYR_COMPONENT, 0, 1, 0, ":/resview/Resources/CompTop.png"},
        {KOS_LYR_COMPONENT, 0, 2, 0, ":/resview/Resources/CompBottom.png"},
        {512, 64, 1, 1, ":/resview/Resources/kos_wb_top_def.png"},
        {512, 64, 2, 1, ":/resview/Resources/kos_wb_bot_def.png"},
        {512, 64, 1, 0, ":/resview/Resources/kos_wb_top_ok.png"},
        {512, 64, 0, 2, ":/resview/Resources/kos_wb_bot_ok.png"},
        {512, 0, 1, 1, nullptr},
        {KOS_LYR_SIGNAL, 64, 1, 1, nullptr},
    };
    std::vector<layerInfo> records;
    for (const Case& c : cases) {
        layerInfo l = layer(100 + static_cast<int>(records.size()), "name", c.type);
        l.cls = c.cls;
        l.side = c.side;
        l.def_image = c.defImage;
        records.push_back(l);
    }
    fill(records);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        QTableWidgetItem* name = cell(row, NameCol);
        // An icon replaces the text, so the name cell of such a layer is empty and the path is
        // kept under a role of its own.
        EXPECT_EQ(name->text(), c.icon ? "" : "name") << row;
        EXPECT_EQ(name->data(LeftIconRole).toString(), c.icon ? c.icon : "") << row;
        EXPECT_EQ(name->data(LayerTypeRole).toInt(), c.type);
    }
}

TEST_F(LayersTest, LongNamesGetAToolTipByTheConfiguredLength) {
    // The limit is read at each fill. "ab" has exactly two characters and still fits, so only the
    // longer name needs a tool tip.
    host::world().config["kos_matrix_layer_name_length"] = "2";
    fill({layer(7, "ab"), layer(8, "a_very_long_layer_name")});
    EXPECT_TRUE(cell(0, NameCol)->toolTip().isEmpty());
    EXPECT_EQ(cell(1, NameCol)->toolTip(), "a_very_long_layer_name");
    EXPECT_EQ(t()->columnWidth(NameCol), 95);  // narrowed to the limit, then widened to the icons

    // With a limit of 200 the same long name fits, which shows that the new setting is picked up
    // by the next fill.
    host::world().config["kos_matrix_layer_name_length"] = "200";
    fill({layer(7, "ab"), layer(8, "a_very_long_layer_name")});
    EXPECT_TRUE(cell(1, NameCol)->toolTip().isEmpty());
}

TEST_F(LayersTest, AFailingConfigurationReadThrowsAndBuildsNoRows) {
    fillFromViewer();
    // Makes the next configuration read fail with status 42, which has to arrive unchanged in the
    // exception.
    host::testing::failCall("gen__cfg_get", 1, 42);
    QList<layerInfo*> none;
    // Caught by hand instead of with the throw macro, since the error number has to be checked as
    // well.
    try {
        stack->fillLayers(none);
        FAIL() << "no exception";
    } catch (InternalException& e) {
        EXPECT_EQ(e.getErrNumber(), 42);
    }
    // The rows of the earlier fill are gone too, so a failed fill leaves an empty table and not an
    // outdated one.
    EXPECT_EQ(t()->rowCount(), 0);
    EXPECT_FALSE(host::testing::logLines().empty());

    host::world().config["kos_matrix_layer_name_length"] = "many";
    // A value that is not a number is refused in the same way as a failed read.
    EXPECT_THROW(fillFromViewer(), InternalException);
}

TEST_F(LayersTest, ClicksActByColumn) {
    struct Case {
        bool mainLayout;
        int column;
        const char* effect;  // "filter", "toggle", "affected", "work" or "" for nothing
    };
    const Case cases[] = {
        {true, SeeCol, "filter"},    {true, KeepCol, ""},       {true, AffectedCol, "affected"},
        {true, RefCol, "ref"},       {true, ColourCol, "work"}, {true, NameCol, "toggle"},
        {true, ViewedCol, "toggle"}, {false, 0, "filter"},      {false, 1, ""},
        {false, 2, "affected"},      {false, 3, "work"},        {false, 4, "toggle"},
        {false, 5, "toggle"},
    };
    services.viewer = nullptr;  // the ids here are not the step's
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.mainLayout << " column " << c.column);
        // A fresh stack-up for each case, so no layout or check state is left from the case
        // before.
        stack = std::make_unique<LayerStackup>();
        // The old stack-up was deleted by the assignment above, so the forwarder is pointed at the
        // new one straight away.
        user.stack = stack.get();
        stack->setResview(&services);
        stack->setColumnLayout(c.mainLayout);
        // The second layer has the reference layer 9 and is the one clicked, so a click on the
        // reference column has an id of its own to report.
        fill({layer(7, "top"), layer(8, "bot", KOS_LYR_SIGNAL, 9)});
        // Row 0 is ticked while row 1 is clicked. The filter must therefore list the ticked layer
        // 7, and a list with the clicked layer 8 would show up as wrong.
        cell(0, 0)->setCheckState(Qt::Checked);
        services.calls.clear();
        QSignalSpy toggled(stack.get(), &LayerStackup::layerToggled);
        QSignalSpy affected(stack.get(), &LayerStackup::affectedLayerToggled);
        FilterRecorder filter(stack.get());
        click(1, c.column);
        // Held as a string, so that the comparisons below compare the text and not two addresses.
        const std::string effect = c.effect;
        EXPECT_EQ(filter.lists.size(), effect == "filter" ? 1 : 0);
        if (effect == "filter") {
            EXPECT_EQ(filter.lists[0], QList<int>{7});
        }
        EXPECT_EQ(affected.size(), effect == "affected" ? 1 : 0);
        if (effect == "affected") {
            EXPECT_EQ(affected[0][0].toInt(), 8);
        }
        EXPECT_EQ(services.calls, effect == "work" ? QStringList{"setWorkLayer 8"} : QStringList{});
        ASSERT_EQ(toggled.size(), effect == "toggle" || effect == "ref" ? 1 : 0);
        if (!toggled.isEmpty()) {
            // The reference column switches the reference layer 9; the name and viewed columns
            // switch the row's own layer 8.
            EXPECT_EQ(toggled[0][0].toInt(), effect == "ref" ? 9 : 8);
        }
    }
}

TEST_F(LayersTest, ClicksOnCellsWithoutAnIdDoNothing) {
    fill({layer(7, "top")});
    QSignalSpy toggled(stack.get(), &LayerStackup::layerToggled);
    click(0, RefCol);  // reference id -1
    // Three kinds of missing id are tried: the -1 above, an empty value here, and a text that is
    // no number below. A plain conversion would turn the last two into layer 0.
    cell(0, NameCol)->setData(LayerIdRole, QVariant());
    click(0, NameCol);
    cell(0, NameCol)->setData(LayerIdRole, "seven");
    click(0, ViewedCol);
    click(0, ColourCol);
    // The table has a single row, so there is no item at this place and the slot must cope with
    // that.
    click(5, NameCol);  // no such row
    EXPECT_EQ(toggled.size(), 0);
    EXPECT_TRUE(services.calls.isEmpty());
}

TEST_F(LayersTest, TheColourColumnSetsTheViewersWorkLayer) {
    fillFromViewer();
    // Runs the whole way: the click calls the service, the service sets the work layer on the
    // viewer, and the viewer is asked for it below.
    click(3, ColourCol);
    int work = -1;
    viewer->getWorkLayer(&work);
    EXPECT_EQ(work, layerId(3));
}

TEST_F(LayersTest, ARightPressPicksTheHistogramAndHoldsBackTheNextClick) {
    std::vector<layerInfo> records = {layer(7, "top"), layer(8, "comp", KOS_LYR_COMPONENT)};
    fill(records);
    QSignalSpy histogram(stack.get(), &LayerStackup::showFeatureHistogram);
    QSignalSpy toggled(stack.get(), &LayerStackup::layerToggled);

    // The action works on the layer remembered by a right press, so before the first press it must
    // stay silent.
    action("actionFeature_Histogram")->trigger();  // nothing remembered yet
    EXPECT_EQ(histogram.size(), 0);

    // The right press remembers the layer and shows only the histogram action that fits its type.
    press(1, NameCol, Qt::RightButton);
    EXPECT_FALSE(action("actionFeature_Histogram")->isVisible());
    EXPECT_TRUE(action("actionComponent_Histogram")->isVisible());
    click(1, NameCol);
    EXPECT_EQ(toggled.size(), 0);  // the click of the right press
    action("actionComponent_Histogram")->trigger();
    ASSERT_EQ(histogram.size(), 1);
    EXPECT_EQ(histogram[0][0].toInt(), 8);
    // The second argument is true for a component layer and false for the signal layer further
    // down.
    EXPECT_TRUE(histogram[0][1].toBool());

    press(0, NameCol, Qt::RightButton);
    EXPECT_TRUE(action("actionFeature_Histogram")->isVisible());
    EXPECT_FALSE(action("actionComponent_Histogram")->isVisible());
    action("actionFeature_Histogram")->trigger();
    EXPECT_EQ(histogram.last()[0].toInt(), 7);
    EXPECT_FALSE(histogram.last()[1].toBool());

    toggled.clear();
    press(0, NameCol, Qt::LeftButton);  // a left press ends the hold; its click acts
    // One signal and not two: the press itself does nothing but end the hold, and the click that
    // follows it switches the layer.
    EXPECT_EQ(toggled.size(), 1);
}

TEST_F(LayersTest, ContextMenuAndAffectedActionsCallTheWindow) {
    QStringList names;
    for (QAction* a : t()->actions()) names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    // The order matters, because under this menu policy Qt builds the menu from the table's own
    // actions as they were added.
    EXPECT_EQ(names, QStringList({"actionFeature_Histogram", "actionComponent_Histogram", "|", "actionAffected_None",
                                  "actionAffected_All", "actionAffected_Board", "actionAffected_Filter"}));
    EXPECT_EQ(t()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(action("actionAffected_Filter")->text(), "Affected Filter...");
    EXPECT_EQ(action("actionAffected_Filter")->toolTip(), "Open layer filter");

    for (const char* name :
         {"actionAffected_None", "actionAffected_All", "actionAffected_Board", "actionAffected_Filter"})
        action(name)->trigger();
    // "None" has a service of its own; the other three share one and differ by the modes 1, 2 and
    // 3.
    EXPECT_EQ(services.calls,
              QStringList({"clearAffectedLayers", "setAffectedLayer 1", "setAffectedLayer 2", "setAffectedLayer 3"}));

    // A failing service is shown by the guard and does not leave the slot.
    services.failWith = 824000;
    // Only clearAffectedLayers throws in the fake, so this is the action to try. Qt does not
    // support exceptions that leave a slot.
    EXPECT_NO_THROW(action("actionAffected_None")->trigger());
}

TEST_F(LayersTest, SeverityColoursAndViewedIcons) {
    fill({layer(1, "a"), layer(2, "b"), layer(3, "c"), layer(4, "d"), layer(5, "e"), layer(6, "f"), layer(7, "g"),
          layer(8, "h")});
    QList<QColor> colours = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
    // layer -> (severity, viewed ratio, icon or null)
    struct Case {
        int layer, severity;
        float ratio;
        const char* icon;
    };
    // Each step of the icon includes its lower bound: 0.25 already shows 25, while 0.2499 still
    // shows 0 and 0.7499 shows 50. Severities 4 and -1 lie outside the four colours, so these rows
    // get neither colour nor icon, although their ratio is 1.
    const Case cases[] = {
        {1, 0, 0.0f, ":/resview/Resources/View0.png"},
        {2, 1, 0.2499f, ":/resview/Resources/View0.png"},
        {3, 2, 0.25f, ":/resview/Resources/View25.png"},
        {4, 3, 0.7499f, ":/resview/Resources/View50.png"},
        {5, 0, 0.75f, ":/resview/Resources/View75.png"},
        {6, 1, 1.0f, ":/resview/Resources/View100.png"},
        {7, 4, 1.0f, nullptr},
        {8, -1, 1.0f, nullptr},
    };
    QHash<int, int> worst;
    FakeFlags flags;
    for (const Case& c : cases) {
        worst[c.layer] = c.severity;
        flags.ratios[c.layer] = c.ratio;
    }
    // A layer that has no row must be passed over without touching the others.
    worst[99] = 0;  // not in the table
    // Makes sure that the pictures differ, since two missing resources would compare as equal and
    // hide a wrong icon.
    ASSERT_NE(iconImage(":/resview/Resources/View75.png"), iconImage(":/resview/Resources/View50.png"));
    stack->updateViewedIcons(worst, colours, &flags, 2);
    const QColor base = t()->palette().color(QPalette::Base);
    for (const Case& c : cases) {
        // The ids run from 1 to 8 in row order, so the row is the id less one.
        const int row = c.layer - 1;
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, SeeCol)->background().color(), c.icon ? colours[c.severity] : base);
        if (c.icon) {
            EXPECT_EQ(imageOf(cell(row, ViewedCol)->data(LeftIconRole)), iconImage(c.icon));
        } else {
            EXPECT_TRUE(cell(row, ViewedCol)->data(LeftIconRole).value<QPixmap>().isNull());
        }
    }
    // The last argument of the update is passed on to the counters as the level.
    EXPECT_TRUE(flags.asked.contains(qMakePair(1, 2)));
    // The same figures again (a step within one node) change no cell: the table repaints nothing.
    QSignalSpy changed(t()->model(), &QAbstractItemModel::dataChanged);
    stack->updateViewedIcons(worst, colours, &flags, 2);
    EXPECT_EQ(changed.count(), 0);

    // Without counters the rows are coloured and the icons cleared; a short colour list leaves the base.
    QHash<int, int> second = {{1, 3}, {2, 0}};
    QList<QColor> two = {Qt::magenta, Qt::cyan};
    stack->updateViewedIcons(second, two, nullptr, 2);
    EXPECT_EQ(cell(0, SeeCol)->background().color(), base);
    EXPECT_EQ(cell(1, SeeCol)->background().color(), QColor(Qt::magenta));
    EXPECT_EQ(cell(2, SeeCol)->background().color(), base);
    for (int row = 0; row < t()->rowCount(); ++row)
        EXPECT_TRUE(cell(row, ViewedCol)->data(LeftIconRole).value<QPixmap>().isNull());
    // A typed null pointer has to work as well as the literal one above: the colours are set and
    // no counter is asked.
    FakeFlags* noFlags = nullptr;
    stack->updateViewedIcons(worst, colours, noFlags, 0);
    EXPECT_EQ(cell(0, SeeCol)->background().color(), QColor(Qt::red));
}

TEST_F(LayersTest, AllLayersCheckedAndKeptOnLayers) {
    std::vector<layerInfo> records = {layer(7, "top", KOS_LYR_SIGNAL, 17), layer(8, "mid"), layer(9, "bot")};
    fill(records);
    FilterRecorder filter(stack.get());
    cell(0, SeeCol)->setBackground(Qt::red);
    stack->setAllLayersChecked(true);
    // One signal for the whole change and not one per row, with the complete list in it.
    ASSERT_EQ(filter.lists.size(), 1);
    EXPECT_EQ(filter.lists[0], QList<int>({7, 8, 9}));
    // Setting all the boxes also takes away the severity colour that was put on the cell above.
    EXPECT_EQ(cell(0, SeeCol)->background().color(), t()->palette().color(QPalette::Base));
    stack->setAllLayersChecked(false);
    EXPECT_TRUE(filter.lists[1].isEmpty());

    // Each layer is followed by its reference layer, so 17 comes right after 7.
    EXPECT_EQ(stack->collectLayers(), QList<int>({7, 17, 8, 9}));
    cell(1, KeepCol)->setCheckState(Qt::Checked);
    // A layer ticked in the keep column is left out. Once row 0 is kept too, its reference layer
    // 17 goes with it.
    EXPECT_EQ(stack->collectLayers(), QList<int>({7, 17, 9}));
    cell(0, KeepCol)->setCheckState(Qt::Checked);
    cell(2, KeepCol)->setCheckState(Qt::Checked);
    EXPECT_TRUE(stack->collectLayers().isEmpty());
    stack->unlockAllLayers();
    EXPECT_EQ(stack->collectLayers().size(), 4);
}

TEST_F(LayersTest, BoardStatesPaintColoursMarkersAndAffectedBoxes) {
    fillFromViewer();
    const QColor base = t()->palette().color(QPalette::Base);
    // No direct call to the stack-up is needed: the viewer reports each change to its user, which
    // passes the states on.
    viewer->setLayerDisplayed(layerId(3), true);  // reports the states to the table
    viewer->setWorkLayer(layerId(3));
    viewer->toggleAffectedLayer(layerId(5));
    // Compared by RGB only, so a difference in transparency does not count.
    EXPECT_EQ(cell(3, ColourCol)->background().color().rgb(), layerColours[3].rgb());
    EXPECT_EQ(cell(3, ColourCol)->data(CentreIconRole).toString(), ":/resview/Resources/BallBlack.png");
    // The ball marks the work layer, and the snap icon stands there too, although no snap layer
    // was set by the test.
    EXPECT_EQ(cell(3, NameCol)->data(RightIconRole).toString(), ":/resview/Resources/kos_lyr_snap");
    EXPECT_EQ(cell(4, ColourCol)->background().color(), base);  // not shown
    // Layer 5 is not displayed, yet its box is ticked: being affected does not depend on being
    // shown.
    EXPECT_EQ(cell(5, AffectedCol)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(3, AffectedCol)->checkState(), Qt::Unchecked);

    // A hidden work layer gets neither colour nor marker, but keeps the snap icon.
    viewer->setLayerDisplayed(layerId(3), false);
    EXPECT_EQ(cell(3, ColourCol)->background().color(), base);
    EXPECT_FALSE(cell(3, ColourCol)->data(CentreIconRole).isValid());
    EXPECT_EQ(cell(3, NameCol)->data(RightIconRole).toString(), ":/resview/Resources/kos_lyr_snap");
    // Each layer the viewer reported has a row here, so the stack-up never had to ask the window
    // for a new list.
    EXPECT_TRUE(services.calls.filter("refreshLayers").isEmpty());
}

TEST_F(LayersTest, BoardStatesOfReferenceAndUnknownLayers) {
    fill({layer(7, "top", KOS_LYR_SIGNAL, 17), layer(8, "bot")});
    LayerViewState states[4] = {};
    states[0] = {7, 1, 1, 0, 0, 0x112233, 0, 0, 1};
    states[1] = {17, 1, 0, 0, 0, 0x445566, 0, 0, 0};  // the reference layer of row 0
    states[2] = {8, 0, 0, 0, 0, 0x778899, 0, 0, 0};
    states[3] = {55, 1, 0, 0, 0, 0x000000, 0, 0, 0};  // unknown to the table
    // Only the first three records are passed; the fourth, unknown one is held back for the second
    // call.
    stack->refreshLayerStates(states, 3);
    // The colour is read as red, green and blue bytes from the top down: 0x112233 gives 0x11, 0x22
    // and 0x33.
    EXPECT_EQ(cell(0, ColourCol)->background().color(), QColor(0x11, 0x22, 0x33));
    // The record for layer 17 has no row of its own and is matched through the reference id of row
    // 0.
    EXPECT_EQ(cell(0, RefCol)->background().color(), QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(cell(0, AffectedCol)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(0, AffectedCol)->background().color(), QColor(Qt::gray));
    EXPECT_TRUE(services.calls.isEmpty());
    stack->refreshLayerStates(states, 4);
    // Layer 55 is neither a row nor a reference layer, so the table is out of date and the window
    // is asked once to refresh it.
    EXPECT_EQ(services.calls, QStringList{"refreshLayers"});
    // An absent array counts as no records.
    stack->refreshLayerStates(nullptr, 4);
    // The colour of the last report is gone, so each refresh starts from the base colour and does
    // not add to the state before.
    EXPECT_EQ(cell(0, ColourCol)->background().color(), t()->palette().color(QPalette::Base));
}

TEST_F(LayersTest, InTheReducedLayoutAReferenceLayerLeavesTheRowsColour) {
    stack->setColumnLayout(false);
    fill({layer(7, "top", KOS_LYR_SIGNAL, 17)});
    LayerViewState states[2] = {};
    states[0] = {7, 1, 0, 0, 0, 0x112233, 0, 0, 0};
    states[1] = {17, 1, 0, 0, 0, 0x445566, 0, 0, 0};  // the reference layer of row 0
    stack->refreshLayerStates(states, 2);
    // Both records belong to row 0, and the reference layer comes second. With no column for its
    // colour it must be dropped, not written over the row's own colour.
    EXPECT_EQ(cell(0, 3)->background().color(), QColor(0x11, 0x22, 0x33));
    // Only the reference layer reported: the row's colour cell stays on the base colour.
    stack->refreshLayerStates(states + 1, 1);
    EXPECT_EQ(cell(0, 3)->background().color(), t()->palette().color(QPalette::Base));
    // The reference layer still counts as known in this layout, so no refresh is asked for.
    EXPECT_TRUE(services.calls.isEmpty());
}

TEST_F(LayersTest, NetModeListsTheLayersOfANet) {
    std::vector<layerInfo> records = {layer(7, "top"), layer(8, "mid"), layer(9, "bot")};
    QList<layerInfo*> layers;
    for (layerInfo& r : records) layers << &r;
    stack->fillNetLayers(layers);
    // Net mode has its own layout of check icon, colour and name, in this order.
    ASSERT_EQ(t()->columnCount(), 3);
    EXPECT_EQ(t()->horizontalHeaderItem(2)->text(), "Involved Layers");
    EXPECT_EQ(t()->horizontalHeaderItem(0)->toolTip(), "Layers participating in the selected Net");
    // The actions menu of the normal mode is switched off, since its actions do not apply to a
    // net's layers.
    EXPECT_EQ(t()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(cell(1, 2)->text(), "mid");
    EXPECT_FALSE(cell(0, 0)->flags() & Qt::ItemIsUserCheckable);

    const NetLayerEntry entries[] = {{9, 0, 1, 0}, {7, 0, 0, 0}, {42, 0, 1, 0}};
    // Rows whose layer is not among the entries are hidden, here the one of layer 8. The order of
    // the entries does not matter, and 42 has no row and is passed over.
    stack->showLayersOfNet(entries, 3, true);
    EXPECT_FALSE(t()->isRowHidden(0));
    EXPECT_TRUE(t()->isRowHidden(1));
    EXPECT_FALSE(t()->isRowHidden(2));
    EXPECT_TRUE(stack->isLayerChecked(9));
    // Layer 7 is listed, so its row is visible, but its third field is 0: it gets the
    // changed-check icon and does not count as checked.
    EXPECT_FALSE(stack->isLayerChecked(7));
    EXPECT_FALSE(stack->isLayerChecked(42));
    EXPECT_EQ(imageOf(cell(2, 0)->data(LeftIconRole)), iconImage(":/resview/Resources/Check.png"));
    EXPECT_EQ(imageOf(cell(0, 0)->data(LeftIconRole)), iconImage(":/resview/Resources/CheckChanged.png"));
    stack->showLayersOfNet(nullptr, 0, false);
    EXPECT_TRUE(cell(2, 0)->data(LeftIconRole).value<QPixmap>().isNull());
    // An empty call clears the icons but leaves the rows hidden as they were.
    EXPECT_TRUE(t()->isRowHidden(1));

    QSignalSpy toggled(stack.get(), &LayerStackup::layerToggled);
    FilterRecorder filter(stack.get());
    click(0, 2);
    click(0, 1);  // the colour column does nothing
    click(0, 0);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled[0][0].toInt(), 7);
    ASSERT_EQ(filter.lists.size(), 1);
    // The cells of net mode have no check boxes, so the filter signal comes with an empty list.
    EXPECT_TRUE(filter.lists[0].isEmpty());
    EXPECT_TRUE(services.calls.isEmpty());

    // Net mode is for good: a second fill leaves the table and its hidden rows.
    std::vector<layerInfo> other = {layer(1, "x")};
    QList<layerInfo*> otherList = {&other[0]};
    stack->fillNetLayers(otherList);
    EXPECT_EQ(t()->rowCount(), 3);
    EXPECT_TRUE(t()->isRowHidden(1));
    stack->setFrameStyle(QFrame::NoFrame);
    // The style set on the stack-up is handed on to the table inside it.
    EXPECT_EQ(t()->frameStyle(), QFrame::NoFrame);
}

TEST_F(LayersTest, NetModeTriesAgainAfterAFailedConfigurationRead) {
    std::vector<layerInfo> records = {layer(7, "top")};
    QList<layerInfo*> layers = {&records[0]};
    host::testing::failCall("gen__cfg_get", 1, 5);
    EXPECT_THROW(stack->fillNetLayers(layers), InternalException);
    // The failed call leaves the normal seven columns. Net mode may be marked as entered only
    // after the read has worked, or the second call would be taken for a repeat and do nothing.
    EXPECT_EQ(t()->columnCount(), 7);
    stack->fillNetLayers(layers);
    EXPECT_EQ(t()->columnCount(), 3);
    EXPECT_EQ(t()->rowCount(), 1);
}

}  // namespace
