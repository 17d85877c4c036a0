// The net list pane: the description parsers, listing and drawing the nets of a result, clicks on
// nets, a highlight that fails, the zoom-mode check and showing a net by name.
#include "panes/jov_lyrs.h"
#include "panes/jov_netlist.h"
#include "panes_fixture.h"

#include "hostbridge/jov_dm.h"
#include "testing.h"

#include <QListWidget>

#include <cstring>

namespace {

// Every text goes through both parsers, so a text of one kind must also give an empty list in the
// other. A match lists the layer names first and then the feature numbers, without the "(f)" or
// "(d)" suffixes and the punctuation.
TEST(NetlistParsers, ShortedAndBrokenNetTexts) {
    struct Case {
        const char* text;
        QStringList shorted;
        QStringList broken;
    };
    // Extra spaces between words are accepted, but an unknown word such as "Pads" or a number list
    // that ends in a comma empties the whole result. A broken net without a number still yields
    // its layer.
    const Case cases[] = {
        {"Shorted Nets: A B\nShorted Features in Layer top: 12(f).", {"top", "12"}, {}},
        {"Shorted Nets: A B\nShorted  Features in Layer  top: 12, 13.", {"top", "12", "13"}, {}},
        {"Shorted Nets: A B\nShorted Features in Layers top(f)and drill(d): 12(f), 7(d).",
         {"top", "drill", "12", "7"},
         {}},
        {"Shorted Nets: A B\nShorted Drills in Layer drill: 4, 5.", {"drill", "4", "5"}, {}},
        {"Shorted Nets: A B\nShorted Pads in Layer top: 12(f).", {}, {}},
        {"Shorted Nets: A B", {}, {}},
        {"Shorted Nets: A B\nShorted Features in Layer top: 12,", {}, {}},
        {"Broken Net GND in Layer top Feature divided 15.", {}, {"top", "15"}},
        {"Broken Net GND in Layer sig3 at Feature 9.", {}, {"sig3", "9"}},
        {"Broken Net GND in Layer top", {}, {}},  // fewer than 8 words
        {"Broken Net GND in Layer top without a number", {}, {"top"}},
        {"Broken Wire GND in Layer top Feature 1.", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts filled and is shared by both calls, which shows that each parser drops
        // the old content even when it finds nothing.
        QStringList out{"stale"};
        Netlist::parseShortedNets(c.text, out);
        EXPECT_EQ(out, c.shorted);
        Netlist::parseBrokenNet(c.text, out);
        EXPECT_EQ(out, c.broken);
    }
    QStringList out{"stale"};
    Netlist::parseShortedNets(nullptr, out);
    EXPECT_TRUE(out.isEmpty());
}

// Connects a pane to a viewer, a data manager and fake services that all work on the same step.
// Tests feed it through showShort() or showNet() and then read back the rows, the highlighted net
// and the recorded host calls.
class NetlistTest : public PaneTest {
protected:
    // Recorded commands start with this number, which is how a test sees that they went to this
    // step's editor.
    static constexpr int kEditor = 7;
    void SetUp() override {
        // The base class has to run first, because the lines below already use step.
        PaneTest::SetUp();
        host::world().bridge.stepEditors[step->id] = kEditor;
        viewer = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, nullptr);
        detail.viewer = viewer.get();
        detail.stepId = step->id;
        dm = std::make_unique<JovDataManager>(step->id);
        pane = std::make_unique<Netlist>();
        pane->setResview(&detail, dm.get());
        QList<layerInfo*> layers;
        detail.getLayers(layers);
        pane->setLayers(layers);
        // The list's objects are deleted as soon as setLayers() returns, so the pane must not use
        // these pointers later.
        qDeleteAll(layers);
    }
    void TearDown() override {
        // The pane goes before the viewer, which it can reach through detail, and the base class
        // cleans up last.
        pane.reset();
        viewer.reset();
        PaneTest::TearDown();
    }
    // A short between the current net `current` and the CAD nets of `cad`.
    void showShort(std::vector<int> cad, std::vector<int> current, const char* text) {
        firstIds = std::move(cad);
        secondIds = std::move(current);
        description = text;
        record = std::make_unique<MeasResultRecord>();
        // Zeroing the record first gives every field that is not set below a defined value.
        std::memset(record.get(), 0, sizeof *record);
        record->element_count = 1;
        meas_element_entry& e = record->elements[0];
        e.kind = MEAS_ELEMENT_NET_RESULT;
        e.net_result.result_kind = 0;
        e.net_result.first_ids = firstIds.data();
        e.net_result.first_count = static_cast<int>(firstIds.size());
        e.net_result.second_ids = secondIds.data();
        e.net_result.second_count = static_cast<int>(secondIds.size());
        e.net_result.description = description.data();
        pane->showResult(record.get());
    }
    // Gives one string per row: text, kind and net number, such as the net's name followed by "3
    // 2".
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < pane->list()->count(); ++i) {
            const QListWidgetItem* item = pane->list()->item(i);
            out << QStringLiteral("%1 %2 %3")
                       .arg(item->text())
                       .arg(item->data(NetKindRole).toInt())
                       .arg(item->data(NetNumberRole).toInt());
        }
        return out;
    }
    // Takes the zero-based index into step->nets; the number stored in a row is one higher.
    QString name(int net) const { return step->nets[static_cast<size_t>(net)].name; }
    QString countText(const char* label) const { return pane->findChild<QLabel*>(label)->text(); }

    FakeDetailServices detail;
    std::unique_ptr<EBoardView> viewer;
    std::unique_ptr<JovDataManager> dm;
    std::unique_ptr<Netlist> pane;
    std::unique_ptr<MeasResultRecord> record;
    std::vector<int> firstIds, secondIds;
    std::string description;
};

TEST_F(NetlistTest, AShortListsTheCurrentNetFirstAndDrawsIt) {
    showShort({2, 4}, {1}, "Shorted Nets: x y\nShorted Features in Layer top: 12(f).");
    // The current net comes first although its ids are the second list of the record, and it is
    // marked by kind 3 instead of 0. Net index 1 appears as number 2, and index 4 as 5.
    EXPECT_EQ(rows(), (QStringList{name(1) + " 3 2", name(2) + " 0 3", name(4) + " 0 5"}));
    EXPECT_EQ(pane->highlightedMainRow(), 0);
    EXPECT_EQ(pane->highlightedOtherRow(), -1);
    EXPECT_EQ(pane->detailsText(), QString::fromStdString(description));
    EXPECT_EQ(viewer->highlightedNet(), name(1));
    // The layer and the index come from the description text, not from the net ids.
    EXPECT_EQ(host::testing::lastArgs("kos__comm_name_exec_params"),
              "7, \"sel_layer_feat\", 3, layer=\"top\", index=12, operation=0");
    EXPECT_EQ(pane->list()->item(0)->background().color(),
              QColor(0xa8, 0x08, 0xb8));  // the colour of the current netlist's plane

    // The same result again: only the features are selected again.
    host::testing::clearJournal();
    showShort({2, 4}, {1}, "Shorted Nets: x y\nShorted Features in Layer top: 12(f).");
    EXPECT_EQ(host::testing::callCount("kos__bviewi_display_net_points_shapes"), 0);
    EXPECT_EQ(pane->highlightedMainRow(), 0);

    // Clicks: another row takes its own colour, a second click on it clears it.
    pane->toggleItemHighlight(pane->list()->item(2), false, 0);
    EXPECT_EQ(pane->highlightedOtherRow(), 2);
    EXPECT_EQ(viewer->highlightedNet(), name(4));
    pane->toggleItemHighlight(pane->list()->item(1), false, 0);
    EXPECT_EQ(pane->highlightedOtherRow(), 1);
    EXPECT_EQ(pane->list()->item(2)->background().color(), pane->list()->palette().base().color());
    pane->toggleItemHighlight(pane->list()->item(1), false, 0);
    EXPECT_EQ(pane->highlightedOtherRow(), -1);
    EXPECT_EQ(pane->list()->currentRow(), 0);  // the other highlighted net is drawn again
    EXPECT_EQ(viewer->highlightedNet(), name(1));
    // With row 0 cleared as well no highlighted net is left, so the name and the counts are reset.
    pane->toggleItemHighlight(pane->list()->item(0), false, 0);
    EXPECT_EQ(pane->highlightedMainRow(), -1);
    EXPECT_EQ(countText("topCountLabel"), "0");
    EXPECT_EQ(pane->findChild<QLabel*>("netNameLabel")->text(), "");

    QStringList names;
    pane->netNames(names);
    // The current net is left out; just the two CAD nets are returned.
    EXPECT_EQ(names, (QStringList{name(2), name(4)}));
}

// The count labels show the drawn net's features per side: top, bottom, through hole, inner, tool.
TEST_F(NetlistTest, TheCountsShowTheDrawnNetsFeaturesPerSide) {
    host::Net& net = step->nets[2];
    // Set before the result is shown, because showing it draws the net and fills the labels. The
    // seven features split into 2 top, 1 bottom, 1 drilled, 1 inner and 2 tool.
    net.features = {{"top", 0}, {"top", 1}, {"bot", 0}, {"drill", 0}, {"gnd2", 0}, {"rout", 0}, {"rout", 1}};
    showShort({4}, {2}, "Shorted Nets: x y\nShorted Features in Layer top: 1(f).");
    // The labels describe the drawn net, so the comparisons below mean nothing unless row 0 was
    // highlighted.
    ASSERT_EQ(pane->highlightedMainRow(), 0);
    EXPECT_EQ(pane->findChild<QLabel*>("netNameLabel")->text(), name(2));
    const std::pair<const char*, const char*> counts[] = {{"topCountLabel", "2"},
                                                          {"bottomCountLabel", "1"},
                                                          {"thCountLabel", "1"},
                                                          {"innerCountLabel", "1"},
                                                          {"toolCountLabel", "2"}};
    for (const auto& [label, count] : counts) EXPECT_EQ(countText(label), count) << label;
}

TEST_F(NetlistTest, AFailedHighlightLeavesTheRowUnmarked) {
    // Armed before showShort(), since showing a result draws its first net at once.
    host::testing::failCall("kos__bviewi_display_net_points_shapes", 1, 555);
    showShort({2}, {1}, "Shorted Nets: x y");
    ASSERT_EQ(pane->list()->count(), 2);
    EXPECT_EQ(pane->highlightedMainRow(), -1);
    // The row was listed but never coloured: the mark depends on the drawing having succeeded.
    EXPECT_EQ(pane->list()->item(0)->background().style(), Qt::NoBrush);
    EXPECT_FALSE(host::testing::logLines().empty());

    // A zoom mode the pane does not know is an internal error: nothing is drawn.
    host::testing::clearLog();
    EXPECT_FALSE(pane->highlightNet(0, 3, name(2), false, 2, nullptr));
    ASSERT_FALSE(internalLines().empty());
    // Just the start of the message is compared, which leaves the source position after "at" free
    // to change.
    EXPECT_EQ(internalLines()[0].rfind("(zoomMode != zoomMode) at ", 0), 0u);
    // The same call with mode 1 succeeds, so it was the mode that was refused and not the row or
    // the net.
    EXPECT_TRUE(pane->highlightNet(0, 3, name(2), false, 1, nullptr));
}

TEST_F(NetlistTest, ResultsWithoutNamedNetsListNothing) {
    // None of these ids leads to a named net, and such ids are skipped rather than listed as blank
    // rows.
    showShort({-1, 9999}, {-3}, "");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(countText("toolCountLabel"), "0");
    EXPECT_EQ(pane->highlightedMainRow(), -1);
}

TEST_F(NetlistTest, ALongLayerNameIsCutBetweenCharacters) {
    // 1 + 2 x 40 bytes in UTF-8: 64 bytes end inside a character, so 63 are kept.
    const QString name = QStringLiteral("x") + QString(40, QChar(0xe4));
    const QByteArray text = ("Broken Net GND in Layer " + name + " Feature divided 15.").toUtf8();
    host::testing::clearLog();
    // Called directly, as selecting features needs only the description and no result on display.
    pane->selectResultFeatures(text.constData());
    const std::string args = host::testing::lastArgs("kos__lyr_name2id");
    // One byte for the x and 31 characters of two bytes each make the 63 bytes.
    const std::string kept = (QStringLiteral("x") + QString(31, QChar(0xe4))).toUtf8().toStdString();
    // The quotes are part of the search, so a name cut at any other length would not match.
    EXPECT_NE(args.find("\"" + kept + "\""), std::string::npos) << args;
    ASSERT_FALSE(internalLines().empty());
    // The long name is reported as an internal error, yet the lookup above still ran with the
    // shortened name.
    EXPECT_EQ(internalLines()[0].rfind("(((ba.data())?(int)strlen(ba.data()):0) <= (sizeof(layer1)-1)) at ", 0), 0u);
}

TEST_F(NetlistTest, ANetByNameAndItsRefresh) {
    pane->showNet(name(3));
    // A net shown by name is listed alone, with kind 0 and its index plus one as the number.
    EXPECT_EQ(rows(), QStringList{name(3) + " 0 4"});
    EXPECT_EQ(viewer->highlightedNet(), name(3));
    // The side boxes redraw the net with their mask.
    host::testing::clearJournal();
    pane->findChild<QCheckBox*>("toolCheckBox")->setChecked(false);
    // 15 is the four lowest bits, which stay set for the other sides once the tool side is
    // switched off.
    EXPECT_EQ(pane->featureMask(), 15);
    // Changing one box redraws exactly once; the draw made by showNet() was cleared from the
    // journal above.
    EXPECT_EQ(host::testing::callCount("kos__bviewi_display_net_points_shapes"), 1);
    pane->findChild<QToolButton*>("netShapesPointsToolButton")->click();
    EXPECT_TRUE(
        pane->findChild<QToolButton*>("netShapesPointsToolButton")->toolTip().startsWith("Display net points only."));
}

}  // namespace
