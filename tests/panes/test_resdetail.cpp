// The result detail pane: lead-type names, range words and legends, the severity strip, the
// details text of a result, empty categories and the view switches.
#include "panes/jov_hist.h"
#include "panes/jov_resdetail.h"
#include "panes_fixture.h"

#include "testing.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>

#include <cstring>

namespace {

// The field is taken as a reference to an array, so N comes from the record's own declaration and
// a plain pointer does not compile. strncpy() writes no terminator when the text fills the field,
// hence the limit of N - 1 and the explicit zero: in a field of 4, "abcdef" becomes "abc". Longer
// texts are cut without an error.
template <size_t N>
void put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

// The pane gets the address of detail in SetUp(), so detail is declared before it: members are
// destroyed in reverse order, and the pane goes first. Keep that order when adding members.
class DetailTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        pane = std::make_unique<ResultDetails>();
        pane->resize(500, 300);
        pane->setResview(&detail, nullptr, GEN_UNITS_MIL, false);
        record = std::make_unique<MeasResultRecord>();
        // Every text starts empty and every count and flag at zero, so a test sets just the fields
        // it checks and the remaining rows stay predictable.
        std::memset(record.get(), 0, sizeof *record);
        put(record->layer_name, "top");
        put(record->value, "3.20 mil");
        put(record->chk_label, "Checklist");
        put(record->chk_name, "signal_checks");
        put(record->action, "Signal Layer Checks");
        // Other tests depend on the words of this text. The one before "=" is the 5 of "Red when <
        // 5", and the third word from the start is the 4 of the threshold row.
        put(record->range, "Width: 3 4 5 = Red");
        record->severity = 0;
    }
    // Boxes of the strip: their colours, and the index of the box with the dot (-1: none).
    std::pair<std::vector<QColor>, int> strip() const {
        std::vector<QColor> boxes;
        int dot = -1;
        QList<QGraphicsItem*> items = pane->stripScene()->items(Qt::AscendingOrder);
        // Sorting by the left edge makes the indexes run from left to right, whatever order the
        // items were added in. boundingRect() is in item coordinates, so this and the containment
        // check below hold only while items are placed through their rectangle and not through
        // setPos().
        std::sort(items.begin(), items.end(),
                  [](QGraphicsItem* a, QGraphicsItem* b) { return a->boundingRect().x() < b->boundingRect().x(); });
        for (QGraphicsItem* item : items)
            if (auto* box = qgraphicsitem_cast<QGraphicsRectItem*>(item)) boxes.push_back(box->brush().color());
        for (QGraphicsItem* item : items)
            if (auto* d = qgraphicsitem_cast<QGraphicsEllipseItem*>(item)) {
                // i counts boxes only. The ellipse is in the same list and would otherwise shift
                // the index of the boxes sorted after it.
                int i = 0;
                for (QGraphicsItem* other : items)
                    if (qgraphicsitem_cast<QGraphicsRectItem*>(other)) {
                        // The centre of the dot decides, so a dot that is wider than its box still
                        // belongs to one. If the centre is in no box, the result stays -1.
                        if (other->boundingRect().contains(d->boundingRect().center())) dot = i;
                        ++i;
                    }
            }
        return {boxes, dot};
    }
    // split() keeps empty parts, so an empty row still takes an index. The tests address rows by
    // number and depend on that.
    QStringList lines() const { return pane->detailsText().split('\n'); }

    FakeDetailServices detail;
    std::unique_ptr<ResultDetails> pane;
    std::unique_ptr<MeasResultRecord> record;
};

TEST(ResultDetailsNames, LeadTypeSuffixes) {
    struct Case {
        const char* name;
        const char* category;
        const char* suffix;
    };
    // The lead codes are looked for only after a ";": "pad_ww" alone stays as it is, while
    // "Etch;pad_ww" is expanded. The replacement works on characters, not on whole words, so the
    // "_w" of "b_width" becomes "_lead" and leaves "b_leadidth". With "b_nn_nn" both codes are
    // expanded in the name, yet the suffix appears once.
    const Case cases[] = {
        {"Etch;pad_ww", "Etch;pad_lead_to_lead", " (Leaded to Leaded)"},
        {"pad_ww", "pad_ww", ""},
        {"A;b_nw", "A;b_no_lead_to_lead", " (Unleaded to Leaded)"},
        {"A;b_width", "A;b_leadidth", " (Leaded)"},
        {"A;b_nn_nn", "A;b_no_lead_to_no_lead_no_lead_to_no_lead", " (Unleaded to Unleaded)"},
        {"A;plain", "A;plain", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultDetails::normalisedCategoryName(c.name), c.category);
        EXPECT_EQ(ResultDetails::leadTypeSuffix(c.name), c.suffix);
    }
}

TEST_F(DetailTest, RangeWordsAndLegends) {
    struct Word {
        const char* range;
        int type;
        const char* word;
    };
    // Words are separated by runs of blanks, so the double blank after "Spacing:" adds no empty
    // word. Type 1 takes the third word, 4.0, and type 6 the fifth, 6.0. "Spacing: 3.0" has just
    // two words and gives an empty string.
    const Word words[] = {
        {"Spacing:  3.0 4.0 5.0 6.0 = Red", 1, "4.0"},
        {"Spacing:  3.0 4.0 5.0 6.0 = Red", 6, "6.0"},
        {"Spacing: 3.0", 6, ""},  // too few words: no threshold
        {"", 1, ""},
    };
    for (const Word& w : words) EXPECT_EQ(ResultDetails::thresholdWord(w.range, w.type), w.word) << w.range;

    struct Legend {
        const char* range;
        erf_range_type_enum type;
        const char* legend;
    };
    // The ALL types replace what follows "=", while the RED types keep the text and append the
    // third word from the end: in "Width < 2.5 = Red" the words from the end are Red, =, 2.5,
    // which gives "when < 2.5". ERF_RANGE_TYPE_NONE leaves the text alone.
    const Legend legends[] = {
        {"Width 3 = anything", ERF_RANGE_TYPE_ALL_RED, "Width 3 = All Red"},
        {"Width 3 = anything", ERF_RANGE_TYPE_ALL_BLUE, "Width 3 = All Blue"},
        {"Width < 2.5 = Red", ERF_RANGE_TYPE_RED_BELOW, "Width < 2.5 = Red when < 2.5"},
        {"Width > 2.5 = Red", ERF_RANGE_TYPE_RED_ABOVE, "Width > 2.5 = Red when > 2.5"},
        {"= x", ERF_RANGE_TYPE_RED_BELOW, "= x"},  // fewer than three words: unchanged
        {"Width 3 = anything", ERF_RANGE_TYPE_NONE, "Width 3 = anything"},
    };
    for (const Legend& l : legends)
        EXPECT_EQ(ResultDetails::rangeLegendText(l.range, l.type), l.legend) << l.range << " " << l.type;
    // With this setting at "0" a value equal to the threshold counts as red too, so ">" turns into
    // ">=". It is set after the loop because the table above expects the plain ">".
    host::world().config["chk_thresh_as_low_severity"] = "0";
    EXPECT_EQ(ResultDetails::rangeLegendText("Width > 2.5 = Red", ERF_RANGE_TYPE_RED_ABOVE),
              "Width > 2.5 = Red when >= 2.5");
}

TEST_F(DetailTest, SeverityStripPerRangeType) {
    const QColor r(Qt::red), y(Qt::yellow), g(Qt::green), b(Qt::blue), extra(Qt::magenta);
    struct Case {
        erf_range_type_enum type;
        QList<QColor> colours;
        int severity;
        bool yellow;
        std::vector<QColor> boxes;
        int dot;
    };
    // The dot is an index into the boxes drawn, not the severity itself. ALL_GREEN with severity 2
    // has one box, so its dot is 0; ALL_RED with severity 2 has no box for that severity, so there
    // is no dot. A false yellow flag drops the yellow box in the severity 0 row, but the severity
    // 1 row keeps it, as the dot needs it. Unused fifth colours are not drawn.
    const Case cases[] = {
        {ERF_RANGE_TYPE_ALL_RED, {r, y, g, b}, 0, true, {r}, 0},
        {ERF_RANGE_TYPE_ALL_RED, {r, y, g, b}, 2, true, {r}, -1},
        {ERF_RANGE_TYPE_ALL_GREEN, {r, y, g, b}, 2, true, {g}, 0},
        {ERF_RANGE_TYPE_NONE, {r, y, g, b, extra}, 3, true, {r, y, g, b}, 3},
        {ERF_RANGE_TYPE_NONE, {r, y, g, b, extra}, 0, false, {r, g}, 0},
        {ERF_RANGE_TYPE_RED_BELOW, {r, y, g, b}, 1, false, {r, y, g}, 1},
        {ERF_RANGE_TYPE_RED_BELOW, {r, y, g, b}, 2, true, {r, y, g}, 2},
        // Colour tables too short for the range type or the severity: no strip.
        {ERF_RANGE_TYPE_ALL_BLUE, {r, y}, 0, true, {}, -1},
        {ERF_RANGE_TYPE_ALL_YELLOW, {r}, 0, true, {}, -1},
        {ERF_RANGE_TYPE_RED_BELOW, {r, y}, 3, true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " severity " << c.severity << " yellow " << c.yellow);
        // Each row starts from an empty scene. Boxes left by the row before would otherwise be
        // counted in the rows that expect no strip.
        pane->stripScene()->clear();
        pane->setSeverityColours(c.colours, c.type);
        pane->drawSeverityStrip(c.severity, c.yellow);
        const auto [boxes, dot] = strip();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(dot, c.dot);
    }
}

TEST_F(DetailTest, TheDetailsTextOfAResult) {
    // The empty category is the source of the "of 0" in the measurement text. It has to come
    // before setSeverityColours(), since showing a category without measurements leaves the pane
    // with no colours.
    pane->showCategory("p2p", "", "", "", {}, false);
    pane->setSeverityColours({Qt::red, Qt::yellow, Qt::green, Qt::blue}, ERF_RANGE_TYPE_RED_BELOW);
    // The flags are bits, and the row joins the names of those set with "; ".
    record->flags = MEAS_TEXT_VIEWED | MEAS_TEXT_REPORTED;
    record->element_count = 1;
    put(record->element_names[0], "pad 1");
    record->elements[0].kind = MEAS_ELEMENT_PART;
    put(record->elements[0].part.part_number, "PN-1");
    pane->showResult("Etch -> A;pad_ww", *record, 2, "", true, true);
    // The number is printed as it was passed, 2, and is not checked against the category's count
    // of 0. The lead suffix comes from the "A;pad_ww" part of the path.
    EXPECT_EQ(pane->measurementText(), "Measured\t3.20 mil (Leaded to Leaded) #2 of 0");
    const QStringList l = lines();
    EXPECT_EQ(l[0], "Range\tWidth: 3 4 5 = Red when < 5");
    EXPECT_EQ(l[1], "Layer\ttop");
    EXPECT_EQ(l[2], "Checklist\tsignal_checks");
    EXPECT_EQ(l[5], "Flags\tViewed; Reported");
    EXPECT_EQ(l[8], "Elements\tpad 1");
    EXPECT_EQ(l[9], "Part number\tPN-1");

    // A net first and a part second, two columns; no range when it may not be seen.
    record->flags = MEAS_TEXT_TO_BE_FIXED;
    // Without the range row the flags move up from row 5 to row 4. The two-line comment then adds
    // a row, so the elements are at 8 - 1 + 1 = 8 again.
    record->element_count = 2;
    record->elements[0].kind = MEAS_ELEMENT_NET;
    put(record->elements[0].net.name, "GND");
    put(record->element_names[1], "pad 2");
    record->elements[1].kind = MEAS_ELEMENT_PART;
    put(record->elements[1].part.part_number, "PN-2");
    pane->showResult("Etch", *record, 1, "see\nhere", true, false);
    const QStringList m = lines();
    EXPECT_EQ(m[0], "Layer\ttop");
    EXPECT_EQ(m[4], "Flags\tNone; To be fixed");
    EXPECT_EQ(m[5], "Comments\tsee");
    EXPECT_EQ(m[6], "\there");
    // Only the two ends of the row are compared, so the number of tabs between the columns is left
    // open.
    EXPECT_TRUE(m[8].startsWith("Elements\tpad 1\t")) << m[8].toStdString();
    EXPECT_TRUE(m[8].endsWith("\tpad 2"));
    EXPECT_TRUE(m[9].startsWith("Net/Part no.\tGND\t"));
    // The first name is not written again. Net name and part number start at the same bytes of the
    // record, so the "GND" stored as a net name is now read as a part number. For the same reason
    // a name must be written after the last write to the other member.
    record->elements[0].kind = MEAS_ELEMENT_PART;
    record->elements[1].kind = MEAS_ELEMENT_NET;
    put(record->elements[1].net.name, "VCC");
    pane->showResult("Etch", *record, 1, "", true, false);
    // The comment is back to a single row, so this row is at 8 and not at 9 as in the case before.
    EXPECT_TRUE(lines()[8].startsWith("Part no./Net\tGND\t")) << pane->detailsText().toStdString();
}

// The pane asks for the room of a result from the start: neither the category's histogram nor the
// first result shown grows it, so a splitter above it takes nothing from the result tree. While
// no result shows, the histogram fills that room instead of a blank frame.
TEST_F(DetailTest, ShowingAResultKeepsThePanesMinimumSize) {
    // The histogram needs some values, or the check that it has bins would fail for want of data.
    detail.values = {{1.0, 0}, {2.0, 1}, {2.5, 1}};
    detail.direction = 1;
    detail.severityColours = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
    // isVisible() is true only when every ancestor is shown as well. Without this call each
    // visibility check below would read false.
    pane->show();
    pane->clear();
    // As the splitter sees it once the layouts have taken in what was shown or hidden.
    const auto minimumHeight = [this] {
        // Showing or hiding a child posts a layout request, and handling it can post another one
        // to the parent. A single round could therefore still read the old size hint.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return pane->minimumSizeHint().height();
    };
    // This height, taken with neither a category nor a result shown, is the reference for all
    // later ones. They must equal it exactly, so shrinking fails too.
    const int empty = minimumHeight();
    EXPECT_FALSE(pane->form().measFrame->isVisible());
    meas_index_struc m{1, 0, 0, -1, 0, 0};
    pane->showCategory("p2p", "", "", "", {&m}, true);
    pane->setHistogramView(true, true);
    EXPECT_EQ(minimumHeight(), empty);
    EXPECT_FALSE(pane->form().measFrame->isVisible());
    EXPECT_FALSE(pane->histogram()->bins().isEmpty());
    // The view is switched before the result is shown, so that the details are on screen when the
    // height is measured.
    pane->setHistogramView(false, false);
    pane->showResult("Etch", *record, 1, "", true, true);
    EXPECT_EQ(minimumHeight(), empty);
    EXPECT_TRUE(pane->form().measFrame->isVisible());
    EXPECT_TRUE(pane->form().detailsInfoPlainTextEdit->isVisible());
    // Back to the category's histogram: the room stays.
    pane->setHistogramView(true, true);
    EXPECT_EQ(minimumHeight(), empty);
}

TEST_F(DetailTest, TheReducedModeShowsTheThresholdWord) {
    detail.dfm4Pads = true;
    // Type 1 picks the third word of "Width: 3 4 5 = Red", which is 4. The threshold row takes the
    // place of the range row, so it is row 0.
    pane->setSeverityColours({Qt::red}, static_cast<erf_range_type_enum>(1));
    pane->showResult("Etch", *record, 1, "", true, true);
    EXPECT_EQ(lines()[0], "Threshold\t4");
    // This type yields no threshold word, so the row is left out altogether and the layer moves up
    // to row 0.
    pane->setSeverityColours({Qt::red}, ERF_RANGE_TYPE_ALL_RED);
    pane->showResult("Etch", *record, 1, "", true, true);
    EXPECT_EQ(lines()[0], "Layer\ttop");
}

TEST_F(DetailTest, ACategoryWithoutMeasurementsReadsNone) {
    meas_index_struc m{1, 0, 0, -1, 0, 0};
    // The same entry is passed twice and counts as two: the pane counts what it is given and does
    // not look for duplicates.
    pane->showCategory("p2p", "note", "About it", "", {&m, &m}, false);
    // The comparison covers the order as well: colours first, then the range type, and nothing
    // else is asked of the services.
    EXPECT_EQ(detail.calls, (QStringList{"getSeverityColors", "getRangeType"}));
    EXPECT_EQ(pane->titleText(), "Category\tp2p  (note)");
    EXPECT_EQ(pane->measurementCount(), 2);
    // The recorded calls are dropped here, so that the check for no calls covers only the empty
    // category that follows.
    detail.calls.clear();
    host::testing::clearLog();
    pane->showCategory("q", "", "", "", {}, true);
    EXPECT_TRUE(detail.calls.isEmpty());
    EXPECT_EQ(pane->titleText(), "Category\tq");
    EXPECT_EQ(pane->measurementCount(), 0);
    // Its results show no strip rather than another category's colours.
    pane->showResult("q", *record, 1, "", true, true);
    EXPECT_TRUE(pane->stripScene()->items().isEmpty());
    EXPECT_EQ(pane->measurementText(), "Measured\t3.20 mil #1 of 0");
}

// The note names the action once: a path whose action row already shows it in parentheses
// gets no second copy.
TEST_F(DetailTest, TheTitleNamesTheActionOnce) {
    // The note follows the name after two blanks and in parentheses. In the second row the name
    // already ends with "(Signal Layer Checks)", so it is the whole title; the third shows that an
    // empty note leaves no empty parentheses.
    const struct {
        const char* name;
        const char* note;
        const char* title;
    } cases[] = {
        {"Pad to Pad Spacing", "Signal Layer Checks", "Category\tPad to Pad Spacing  (Signal Layer Checks)"},
        {"Pad to Pad Spacing / Signal Layer Checks (Signal Layer Checks)", "Signal Layer Checks",
         "Category\tPad to Pad Spacing / Signal Layer Checks (Signal Layer Checks)"},
        {"Pad to Pad Spacing", "", "Category\tPad to Pad Spacing"},
    };
    for (const auto& c : cases) {
        pane->showCategory(c.name, c.note, "", "", {}, false);
        EXPECT_EQ(pane->titleText(), c.title);
    }
}

TEST_F(DetailTest, ViewSwitchesAndNetPassThroughs) {
    auto& ui = pane->form();
    pane->show();
    EXPECT_TRUE(pane->isHistogramView());
    EXPECT_FALSE(ui.measurementFrame->isVisible());
    EXPECT_TRUE(ui.histogramFrame->isVisible());
    pane->setHistogramView(false, false);
    EXPECT_TRUE(ui.measurementFrame->isVisible());
    EXPECT_TRUE(ui.detailsInfoPlainTextEdit->isVisible());
    EXPECT_TRUE(ui.histogramFrame->isVisible());  // shown persistently
    // The second argument decides whether the measurement frame gives way to the histogram: with
    // false both are visible, with true the histogram stands alone.
    pane->setHistogramView(true, false);
    EXPECT_TRUE(ui.measurementFrame->isVisible());  // beside the histogram
    pane->setHistogramView(true, true);
    EXPECT_FALSE(ui.measurementFrame->isVisible());
    // Disabling alone is not what is checked: the frame has to be gone once the pane is back in
    // the details view, where it stayed visible before.
    pane->setHistogramEnabled(false);
    pane->setHistogramView(false, false);
    EXPECT_FALSE(ui.histogramFrame->isVisible());

    // The window's changes show the current measurement again, only in the details view.
    pane->resview_measurementChanged();
    // The list must hold exactly this call, which also shows that none of the view switches above
    // asked the services for anything.
    EXPECT_EQ(detail.calls, QStringList{"showCurrentMeasurement"});
    pane->setHistogramView(true, true);
    pane->resview_unitsChanged(GEN_UNITS_MICRON);
    EXPECT_EQ(detail.calls.size(), 1);

    // Outside netlist mode the net calls do nothing.
    pane->showNet("GND");
    EXPECT_EQ(pane->titleText(), "");
    EXPECT_EQ(pane->netlistText(), "");
    // The list is passed by reference and starts with an entry, so the check catches both a
    // cleared and an extended list.
    QStringList names{"x"};
    pane->netNames(names);
    EXPECT_EQ(names, QStringList{"x"});

    pane->setHorizontalLayout(true);
    EXPECT_EQ(ui.topWidget->layout()->objectName(), "horizontalLayoutForTopWidget");
    // The count shows that both children moved into the new layout; the name alone would also
    // match an empty one.
    EXPECT_EQ(ui.topWidget->layout()->count(), 2);
}

// What the strip paints, not only the items it holds: each box's colour fills its share of the
// view, and the dot sits on the box of the result's severity.
TEST_F(DetailTest, TheSeverityStripPaintsItsBoxes) {
    pane->show();
    // The pane starts in the histogram view, where the measurement frame is hidden and there would
    // be nothing to grab.
    pane->setHistogramView(false, false);
    pane->setSeverityColours({Qt::red, Qt::yellow, Qt::green, Qt::blue}, ERF_RANGE_TYPE_RED_BELOW);
    pane->drawSeverityStrip(1, true);
    QGraphicsView* view = pane->form().measurementGraphicsView;
    ASSERT_TRUE(view->isVisible());
    // The viewport is grabbed rather than the view, so a frame around the view cannot shift the
    // sample points.
    const QImage image = view->viewport()->grab().toImage();
    const int w = image.width(), h = image.height();
    ASSERT_GT(w, 30);
    ASSERT_GT(h, 10);
    // Three boxes share the width, so their centres are at 1/6, 1/2 and 5/6: for a width of 300
    // that is 50, 150 and 250. A quarter of the height is above the dot and shows the plain box
    // colour.
    EXPECT_EQ(QColor(image.pixel(w / 6, h / 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(w / 2, h / 4)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(image.pixel(5 * w / 6, h / 4)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(w / 2, h / 2)), QColor(Qt::black));  // the dot
    // This is the height of the dot, but in the first box. It is still red, so the dot is confined
    // to the box of severity 1.
    EXPECT_EQ(QColor(image.pixel(w / 6, h / 2)), QColor(Qt::red));
}

}  // namespace
