// The board viewer against the sample job: measurement walk, tags, failures, painting, view maths,
// highlight and the user callbacks.
#include "EBoardView.h"
#include "gen.h"
#include "host_fixture.h"
#include "kos.h"
#include "tav.h"
#include "world/BoardViewWorld.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace {

// Marker colours by severity: red, yellow, green, blue.
QRgb severityRgb(int severity) {
    // The severity is the index as it stands, so it has to be 0 to 3. The colours carry no alpha
    // byte, which is why they are compared with pixels whose alpha pixelAt() has masked off: an
    // opaque red pixel 0xffff0000 becomes 0xff0000 and equals entry 0.
    static const QRgb colours[] = {0xff0000, 0xffff00, 0x00ff00, 0x0000ff};
    return colours[severity];
}

// Records what the viewer tells its user.
class FakeUser : public IBoardViewUser {
public:
    // Copies the n states while the call runs, so a test can look at them later without relying on
    // the viewer's array still being there.
    void layersChanged(LayerViewState* s, int n) override {
        layerStates.assign(s, s + n);
        ++layerCalls;
    }
    // A null array stands for no net layers: the added offset is then 0 whatever n says, so
    // assign() gets an empty range and netStates ends up empty. NetAndComponentHighlight checks
    // this after the highlight is cleared.
    void netLayersChanged(LayerViewState* s, int n) override {
        netStates.assign(s, s + (s ? n : 0));
        ++netCalls;
    }
    // The copy in `picked` is taken before the label is written, so it holds the record as the
    // viewer filled it. The label goes into the viewer's own record, bounded by the size of its
    // buffer.
    void measurementSelected(meas_text_info_struc* info) override {
        picked = *info;
        ++pickCalls;
        gen__str_ncpy(info->chk_label, "Checklist", sizeof(info->chk_label));
    }
    void showStatusMessage(QString text) override { status = text; }
    // Hands out the ids in `chosen`. An empty choice gives a null array and a count of 0 without
    // allocating. Otherwise the array comes from gen__mem_calloc and the fake keeps no pointer to
    // it, so releasing it is left to the caller.
    void getDisplayedLayers(int** ids, int* n) override {
        *ids = nullptr;
        *n = static_cast<int>(chosen.size());
        if (chosen.empty()) return;
        *ids = static_cast<int*>(gen__mem_calloc(chosen.size(), sizeof(int)));
        for (size_t i = 0; i < chosen.size(); ++i) (*ids)[i] = chosen[i];
    }
    void filterAreaSelected(int x1, int y1, int x2, int y2) override {
        filterArea = {x1, y1, x2, y2};
        ++filterCalls;
    }
    // Keeps the whole sequence rather than the last value, so a test can tell {true, false} from a
    // single false.
    void setMpnPkgToggleEnabled(bool e) override { mpnEnabled.push_back(e); }
    void clearNetHighlight() override { ++netClears; }
    QString viewerTitle() override {
        // The count lets the bracket test see which end() asked for the title: it stays 0 after
        // the inner one and becomes 1 after the outer one.
        ++titleCalls;
        return QStringLiteral("Result Viewer");
    }
    void reloadActionResults(int chkid, QString name, int count) override {
        reloads.push_back({chkid, name.toStdString(), count});
    }

    struct Reload {
        int chkid;
        std::string name;
        int count;
    };
    std::vector<LayerViewState> layerStates, netStates;
    int layerCalls = 0, netCalls = 0, titleCalls = 0, pickCalls = 0, filterCalls = 0, netClears = 0;
    // Zeroed at the start, so a test that reads it before a pick sees empty fields and not
    // leftover memory.
    meas_text_info_struc picked{};
    QString status;
    std::vector<int> chosen;
    area filterArea{};
    std::vector<bool> mpnEnabled;
    std::vector<Reload> reloads;
};

// Every test starts from its own load of the sample job and a view of 400 x 250 pixels zoomed
// home. Many expected numbers below rest on that size and scale, so changing either one here
// changes what those tests have to expect. Tests are free to edit the loaded results in place.
class BoardViewTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        jobId = loadSampleJob("demo_board");
        step = host::world().job(jobId)->steps.front().get();
        view = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        // The size has to be set before zoomHome(), which fits the board to the widget's current
        // size. With 400 x 250 pixels and a 160 x 100 board the scale becomes 0.95 * 2.5 = 2.375
        // pixels per millimetre.
        view->resize(400, 250);
        view->zoomHome();
    }
    void TearDown() override {
        // The viewer goes first, while the job it was built on is still loaded. A test that has
        // already reset the view is fine here, since resetting an empty unique_ptr does nothing.
        view.reset();
        HostTest::TearDown();
    }

    const host::Checklist& checklist(const char* name) const {
        for (const host::Checklist& c : step->checklists)
            if (c.name == name) return c;
        // Throwing makes a misspelt name fail the test with that name as the message. A null
        // result would have to be checked by each caller.
        throw std::runtime_error(name);
    }
    // Finds the stored result an index names and gives write access to it: the lookup returns a
    // const reference, and the cast lets tests set tags, severities and locations in the job
    // itself. The action, category and position are used unchecked, so the index must name an
    // existing result. Indexes that are bad on purpose go to the viewer, not through here.
    host::Measurement& meas(const meas_index_struc& i) {
        return const_cast<host::Checklist&>(checklist(i.chkid))
            .actions[i.action_ind]
            .categories[i.category_ind]
            .measurements[i.meas_layer_ind];
    }
    const host::Checklist& checklist(int id) const {
        for (const host::Checklist& c : step->checklists)
            if (c.id == id) return c;
        throw std::runtime_error("no checklist");
    }
    // Builds the index of a result from its place in the stored job, taking the layer from the
    // result. The last value is the position among all results of the category, whatever their
    // layers, and meas() reads it back as meas_layer_ind. Like meas(), it needs an action,
    // category and position that exist.
    meas_index_struc index(const char* chk, int action, int category, int pos) const {
        const host::Checklist& c = checklist(chk);
        const host::Measurement& m = c.actions[action].categories[category].measurements[pos];
        return {c.id, action, category, -1, m.layer, pos};
    }
    // Up to twelve results that `wanted` takes, each more than 30 pixels from the others on the view.
    QList<meas_index_struc> resultsApart(const std::function<bool(const host::Measurement&)>& wanted) {
        // The choice is greedy and in stored order: a result is compared with those already
        // picked, so an earlier one keeps its place and a later neighbour is dropped. The same job
        // at the same scale therefore gives the same list.
        QList<meas_index_struc> picked;
        for (const host::Checklist& c : step->checklists)
            for (int a = 0; a < static_cast<int>(c.actions.size()); ++a)
                for (int k = 0; k < static_cast<int>(c.actions[a].categories.size()); ++k)
                    for (int p = 0; p < static_cast<int>(c.actions[a].categories[k].measurements.size()); ++p) {
                        const host::Measurement& m = c.actions[a].categories[k].measurements[p];
                        // The distance is measured in pixels at the current scale, so the list
                        // holds for the zoom it was made at. At the home scale of 2.375, 30 pixels
                        // are about 12.6 mm. A Manhattan distance over 30 is at least 21 pixels in
                        // a straight line, more than two markers of radius 5 with their rings
                        // need, so no picked marker covers another.
                        const bool apart = std::all_of(picked.begin(), picked.end(), [&](const meas_index_struc& q) {
                            return (view->boardToWidget(meas(q).location) - view->boardToWidget(m.location))
                                       .manhattanLength() > 30;
                        });
                        if (apart && wanted(m) && picked.size() < 12) picked.append({c.id, a, k, -1, m.layer, p});
                    }
        return picked;
    }
    // Draws the widget into an image on the spot, with no window shown and no event loop needed.
    // The image has the view's size and starts at its corner, so widget coordinates are also image
    // coordinates.
    QImage paint() const {
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view->render(&image);
        return image;
    }
    // Rounds the board point to the nearest pixel and drops the alpha, so black reads as 0. The
    // point must lie inside the view, since nothing here clips it.
    QRgb pixelAt(const QImage& image, const QPointF& board) const {
        return image.pixel(view->boardToWidget(board).toPoint()) & 0xffffff;
    }

    int jobId = -1;
    // Belongs to the job, not to the fixture. It dangles once the world is reset, so a test that
    // loads the job again has to point it at the new step before using index() or meas().
    host::Step* step = nullptr;
    // Declared before `view`, which holds its address. Members are destroyed in reverse order, so
    // the viewer is gone before the user it reports to.
    FakeUser user;
    std::unique_ptr<EBoardView> view;
};

TEST_F(BoardViewTest, ActionCategoriesListTheActionInOrder) {
    QString text;
    QList<categoryInfo*> cats;
    // Starts at a value no count can have, so the check of 150 (40 + 35 + 30 + 25 + 20) and the
    // later check of 0 both show that the call wrote it.
    int numMeas = -1;
    ASSERT_EQ(view->getActionCategories("signal_checks", 0, text, cats, &numMeas), 0);
    EXPECT_EQ(text, "Signal Layer Checks");
    QStringList names;
    for (categoryInfo* c : cats) names << c->name;
    EXPECT_EQ(names, QStringList({"p2p", "p2l", "l2l", "ar", "line_width"}));
    EXPECT_EQ(numMeas, 40 + 35 + 30 + 25 + 20);
    // The entries are handed over to the caller, who deletes them. The list still holds the dead
    // pointers afterwards, so it has to be cleared before it is used again.
    qDeleteAll(cats);

    cats.clear();
    // An unknown checklist and an unknown action number give the same status, and both reset the
    // outputs: the text and count left by the successful call above must not survive.
    EXPECT_EQ(view->getActionCategories("no_such", 0, text, cats, &numMeas), KOS_BVIEW_NO_CHECKLIST);
    EXPECT_EQ(view->getActionCategories("signal_checks", 2, text, cats, &numMeas), KOS_BVIEW_NO_CHECKLIST);
    EXPECT_TRUE(cats.isEmpty());
    EXPECT_EQ(numMeas, 0);
    EXPECT_TRUE(text.isEmpty());
}

// The walk gives every measurement of the action once, grouped by category, worst first within a
// category and in stored order within a severity, with the world's values.
TEST_F(BoardViewTest, OrderedCollectionWalksEveryMeasurementOnce) {
    int pads = 0, vias = 0;
    for (const host::Checklist& chk : step->checklists) {
        for (int a = 0; a < static_cast<int>(chk.actions.size()); ++a) {
            SCOPED_TRACE(chk.name.toStdString() + " " + std::to_string(a));
            ordered_meas_collection_struc* c = nullptr;
            ASSERT_EQ(view->setupOrderedMeasCollection(chk.id, a, &c), 0);
            std::set<std::pair<int, int>> seen;
            // All the last values start at -1, below any real one, so the first result of an
            // action passes the order checks without a special case.
            int lastCat = -1, lastSeverity = -1, lastPos = -1, expectedIndex = 0;
            for (;;) {
                int index, cat, layerId, layerInd, pos, severity;
                QString layerName;
                bool viewed, reported;
                sres_meas_feature_info_struc f1, f2;
                // Set to neither 0 nor 1, so a call that forgets to write it does not pass for the
                // end of the walk.
                uchar found = 9;
                ASSERT_EQ(view->getMeasInfo(c, chk.id, &index, &cat, &layerId, &layerName, &layerInd, &pos, &severity,
                                            &viewed, &reported, &f1, &f2, &found),
                          0);
                // Running out of results is not an error: the call returns 0 and clears `found`.
                // The other outputs are not looked at then.
                if (!found) break;
                EXPECT_EQ(index, expectedIndex++);
                // Severity 0 is the worst, so worst first means that the numbers never fall within
                // a category. Results stored with severities 2, 0, 2 at positions 0, 1, 2 are
                // walked as positions 1, 0, 2: severities 0, 2, 2, with the two equal ones in
                // stored order.
                ASSERT_GE(cat, lastCat);
                if (cat == lastCat) {
                    EXPECT_GE(severity, lastSeverity);
                    if (severity == lastSeverity) {
                        EXPECT_GT(pos, lastPos);
                    }
                }
                lastCat = cat;
                lastSeverity = severity;
                lastPos = pos;
                // The insertion fails on a pair seen before, so this is the check against
                // duplicates. Together with the count after the loop it proves that the walk is
                // complete: no repeats and as many as are stored means each one came once.
                EXPECT_TRUE(seen.insert({cat, pos}).second);
                const host::Measurement& m = chk.actions[a].categories[cat].measurements[pos];
                EXPECT_EQ(severity, m.severity);
                EXPECT_EQ(layerInd, m.layer);
                EXPECT_EQ(viewed, (m.tags & host::TagViewed) != 0);
                EXPECT_EQ(reported, (m.tags & host::TagReported) != 0);
                ASSERT_GE(m.layer, 0);
                EXPECT_EQ(layerId, step->layers[m.layer].id);
                EXPECT_EQ(layerName, step->layers[m.layer].name);
                // Features are shared: a padstack, one of the step's nets and, for a pad, one of its
                // components (a via or trace has none).
                for (const sres_meas_feature_info_struc* f : {&f1, &f2}) {
                    EXPECT_EQ(f->valid, 1);
                    EXPECT_GT(std::strlen(f->symbol_name), 0u);
                    EXPECT_TRUE(std::any_of(step->nets.begin(), step->nets.end(),
                                            [&](const host::Net& n) { return n.name == f->net_name; }));
                    // A null refdes marks a feature without a component, and its package and part
                    // number are then not read.
                    if (!f->refdes) {
                        ++vias;
                        continue;
                    }
                    ++pads;
                    const auto component =
                        std::find_if(step->components.begin(), step->components.end(),
                                     [&](const host::Component& candidate) { return candidate.refdes == f->refdes; });
                    ASSERT_NE(component, step->components.end());
                    EXPECT_EQ(component->package, QString(f->package_name));
                    EXPECT_EQ(component->partNumber, QString(f->part_number));
                }
            }
            size_t total = 0;
            for (const host::Category& cat : chk.actions[a].categories) total += cat.measurements.size();
            EXPECT_EQ(seen.size(), total);
            EXPECT_EQ(view->deleteOrderedMeasCollection(c), 0);
        }
    }
    // Guards the checks above against a sample in which one kind of feature is missing: both
    // branches must have run, and pads must be the more common kind.
    EXPECT_GT(pads, vias);
    EXPECT_GT(vias, 0);
}

TEST_F(BoardViewTest, CollectionRefusesBadArguments) {
    // A pointer that is not null and is never followed. Finding null afterwards shows that the
    // refused call reset it, so a caller that ignores the status holds no stale collection.
    ordered_meas_collection_struc* c = reinterpret_cast<ordered_meas_collection_struc*>(1);
    EXPECT_EQ(view->setupOrderedMeasCollection(step->layers[0].id, 0, &c), KOS_BVIEW_NO_CHECKLIST);  // not a checklist
    EXPECT_EQ(c, nullptr);
    const int chk = checklist("drill_checks").id;
    EXPECT_EQ(view->setupOrderedMeasCollection(chk, 5, &c), KOS_BVIEW_NO_CHECKLIST);
    EXPECT_EQ(view->setupOrderedMeasCollection(chk, 0, nullptr), KOS_BVIEW_BAD_ARGUMENT);
    ASSERT_EQ(view->setupOrderedMeasCollection(chk, 0, &c), 0);
    int i, cat, lid, li, pos, sev;
    QString ln;
    bool v, r;
    uchar found = 7;
    // A collection answers only for the checklist it was set up for: a valid collection with
    // another checklist's number is refused. `found` goes from 7 to 0, so a loop that looks at it
    // alone still stops.
    EXPECT_EQ(view->getMeasInfo(c, chk + 1, &i, &cat, &lid, &ln, &li, &pos, &sev, &v, &r, nullptr, nullptr, &found),
              KOS_BVIEW_BAD_ARGUMENT);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(view->getMeasInfo(nullptr, chk, &i, &cat, &lid, &ln, &li, &pos, &sev, &v, &r, nullptr, nullptr, &found),
              KOS_BVIEW_BAD_ARGUMENT);
    view->deleteOrderedMeasCollection(c);
}

TEST_F(BoardViewTest, MeasurementAnswersComeFromTheWorld) {
    // The first p2p result of the first action. The checks below ask several functions about this
    // one result and compare each answer with the stored record.
    const meas_index_struc i = index("signal_checks", 0, 0, 0);
    const host::Measurement& m = meas(i);
    EXPECT_DOUBLE_EQ(view->getMeasValue(&i), m.value * host::kUnitsPerMm);  // internal units

    int severity = -1, layerId = -1;
    ASSERT_EQ(view->getMeasSeverityAndLayerId(&i, &severity, &layerId), 0);
    EXPECT_EQ(severity, m.severity);
    EXPECT_EQ(layerId, step->layers[m.layer].id);

    meas_text_info_struc info;
    QString x, y;
    ASSERT_EQ(view->getOneMeasInfo(&i, &info, x, y), 0);
    EXPECT_EQ(info.id, i.chkid);
    EXPECT_STREQ(info.chk_name, "signal_checks");
    EXPECT_STREQ(info.action, "Signal Layer Checks");
    EXPECT_EQ(info.severity, m.severity);
    EXPECT_EQ(x, QString::number(m.location.x(), 'f', 3));

    QPoint point;
    // Starts as true, so the false found below must have been written by the call.
    bool reported = true;
    char* name = nullptr;
    // Each output the caller does not want may be null. The tests in this file make use of that
    // and ask for different subsets.
    ASSERT_EQ(view->getMeasFilterInfo(&i, point, nullptr, nullptr, nullptr, &reported, nullptr, nullptr, nullptr,
                                      nullptr, &name),
              0);
    // Positions come out in whole internal units, 400000 to the millimetre, rounded to the
    // nearest: 12.5 mm is 5000000.
    EXPECT_EQ(point, QPoint(qRound(m.location.x() * 400000), qRound(m.location.y() * 400000)));
    EXPECT_FALSE(reported);
    EXPECT_STREQ(name, "p2p");

    QList<QColor> colors;
    ASSERT_EQ(view->getSeverityColors(i.chkid, 0, &colors), 0);
    EXPECT_EQ(colors, (QList<QColor>{Qt::red, Qt::yellow, Qt::green, Qt::blue}));

    QString range;
    // The unit asked for shows in the text as its suffix. RangeTypeAndHistogramFollowTheValues
    // checks the numbers, with results whose values are known.
    ASSERT_EQ(view->getCategoryRange(i.chkid, 0, 0, GEN_UNITS_MICRON, range), 0);
    EXPECT_TRUE(range.endsWith(" um")) << range.toStdString();

    // Unknown positions and categories are errors, not crashes.
    for (meas_index_struc bad : {meas_index_struc{i.chkid, 0, 0, -1, 0, -1}, meas_index_struc{i.chkid, 0, 99, -1, 0, 0},
                                 meas_index_struc{i.chkid, 0, 0, -1, 0, 40}, meas_index_struc{0, 0, 0, -1, 0, 0}}) {
        // The four cases are a negative position, a category past the end, a position one past the
        // last (p2p holds 40 results, so 39 is the last) and a checklist number that names
        // nothing. getMeasValue() has no status to return, so it answers 0.0 for them.
        EXPECT_EQ(view->getMeasSeverityAndLayerId(&bad, &severity, &layerId), KOS_BVIEW_NO_MEASUREMENT);
        EXPECT_EQ(view->getMeasValue(&bad), 0.0);
    }
    EXPECT_EQ(view->getOneMeasInfo(nullptr, &info, x, y), KOS_BVIEW_NO_MEASUREMENT);
}

// A name longer than a feature record's buffer is cut to fit it, and terminated.
TEST_F(BoardViewTest, FeatureNamesAreCutToTheirBuffers) {
    // The filler goes in front of each name, so a cut copy consists of n's alone, whichever net
    // the feature is on. The real name at the end must not show up in the buffer.
    for (host::Net& net : step->nets) net.name = QString(2000, QLatin1Char('n')) + net.name;
    const host::Checklist& chk = checklist("signal_checks");
    const meas_index_struc i{chk.id, 0, 0, -1, 0, 0};
    sres_meas_feature_info_struc features[2];
    // Filled with a non-zero byte, because a missing terminator would go unnoticed in a zeroed
    // record.
    std::memset(features, 0x5a, sizeof features);
    QPoint point;
    ASSERT_EQ(view->getMeasFilterInfo(&i, point, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &features[0],
                                      &features[1], nullptr),
              0);
    for (const sres_meas_feature_info_struc& f : features) {
        ASSERT_EQ(f.valid, 1);
        // The length must be exactly one less than the buffer: a longer one would mean no
        // terminator, a shorter one that the name was cut more than needed.
        EXPECT_EQ(std::strlen(f.net_name), sizeof f.net_name - 1);
        EXPECT_EQ(QByteArray(f.net_name), QByteArray(sizeof f.net_name - 1, 'n'));
    }
}

// The filter facts name each result's category in the host's 8-bit text, also after a rename, and
// set every member of the feature records: what a record held before does not show through.
TEST_F(BoardViewTest, FilterFactsNameTheCategoryAndSetEveryFeatureMember) {
    const host::Checklist& chk = checklist("signal_checks");
    // Texts held inside the record are compared by content, while refdes, package name and part
    // number are pointers and are compared by address. Two calls for the same result therefore
    // have to hand out the same pointers, not equal copies.
    const auto sameFeature = [](const sres_meas_feature_info_struc& a, const sres_meas_feature_info_struc& b) {
        return a.valid == b.valid && std::strcmp(a.symbol_name, b.symbol_name) == 0 && a.refdes == b.refdes &&
               a.package_name == b.package_name && a.part_number == b.part_number &&
               std::strcmp(a.net_name, b.net_name) == 0 && a.comp_type == b.comp_type;
    };
    const auto namesAndFeatures = [&] {
        for (int c = 0; c < static_cast<int>(chk.actions[0].categories.size()); ++c)
            for (int pos = 0; pos < static_cast<int>(chk.actions[0].categories[c].measurements.size()); ++pos) {
                SCOPED_TRACE(std::to_string(c) + " " + std::to_string(pos));
                const meas_index_struc i{chk.id, 0, c, -1, 0, pos};
                sres_meas_feature_info_struc clean[2] = {};
                sres_meas_feature_info_struc used[2];
                std::memset(used, 0x5a, sizeof used);
                // The fill leaves the two text buffers without an end. Closing them by hand keeps
                // strcmp inside the buffer even if the call were to leave a text untouched, and
                // such a text would then differ from the clean record's.
                used[0].symbol_name[sizeof used[0].symbol_name - 1] = '\0';
                used[0].net_name[sizeof used[0].net_name - 1] = '\0';
                used[1] = used[0];
                QPoint point;
                char* name = nullptr;
                ASSERT_EQ(view->getMeasFilterInfo(&i, point, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &clean[0], &clean[1], &name),
                          0);
                // The name is checked straight after each call and not kept, so the test makes no
                // demand on how long the pointer stays good.
                EXPECT_EQ(QByteArray(name), chk.actions[0].categories[c].name.toLocal8Bit());
                ASSERT_EQ(view->getMeasFilterInfo(&i, point, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &used[0], &used[1], &name),
                          0);
                EXPECT_EQ(QByteArray(name), chk.actions[0].categories[c].name.toLocal8Bit());
                EXPECT_TRUE(sameFeature(used[0], clean[0]));
                EXPECT_TRUE(sameFeature(used[1], clean[1]));
            }
    };
    namesAndFeatures();
    // The names have already been handed out once for every category, so a viewer that kept its
    // first 8-bit text would answer with the old name in the second pass.
    host::categoryOf(-1, chk.id, 0, 0)->name = QStringLiteral("p2p_renamed");
    namesAndFeatures();
    const meas_index_struc first{chk.id, 0, 0, -1, 0, 0};
    QPoint point;
    char* name = nullptr;
    ASSERT_EQ(view->getMeasFilterInfo(&first, point, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, &name),
              0);
    EXPECT_STREQ(name, "p2p_renamed");
}

// A result's elements are its features, in their order: a component's pad gives its part (first
// element of a result whose first feature is a pad), any other feature its net.
TEST_F(BoardViewTest, TheElementsOfAResultAreItsFeatures) {
    const host::Checklist& chk = checklist("signal_checks");
    // Counts results by the kind of their first feature. Without the two checks at the end, a
    // sample holding one kind alone would leave half of the rule untested.
    int padsFirst = 0, netsFirst = 0;
    for (int c = 0; c < static_cast<int>(chk.actions[0].categories.size()); ++c)
        for (int pos = 0; pos < static_cast<int>(chk.actions[0].categories[c].measurements.size()); ++pos) {
            SCOPED_TRACE(std::to_string(c) + " " + std::to_string(pos));
            const meas_index_struc i{chk.id, 0, c, -1, 0, pos};
            sres_meas_feature_info_struc features[2];
            QPoint point;
            ASSERT_EQ(view->getMeasFilterInfo(&i, point, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              &features[0], &features[1], nullptr),
                      0);
            meas_text_info_struc info;
            QString x, y;
            ASSERT_EQ(view->getOneMeasInfo(&i, &info, x, y), 0);
            // Needed before the loop, which reads two elements. Element k is compared with feature
            // k, so the order is checked along with the content.
            ASSERT_EQ(info.element_count, 2);
            for (int k = 0; k < 2; ++k) {
                const sres_meas_feature_info_struc& f = features[k];
                const meas_element_entry& e = info.elements[k];
                if (f.refdes) {
                    EXPECT_EQ(e.kind, MEAS_ELEMENT_PART);
                    // An element of a part is named by its refdes, an element of a net by the
                    // symbol of the feature. The name of the net itself is in the element's own
                    // record.
                    EXPECT_STREQ(info.element_names[k], f.refdes);
                    EXPECT_STREQ(e.part.part_number, f.part_number);
                } else {
                    EXPECT_EQ(e.kind, MEAS_ELEMENT_NET);
                    EXPECT_STREQ(info.element_names[k], f.symbol_name);
                    EXPECT_STREQ(e.net.name, f.net_name);
                }
            }
            ++(features[0].refdes ? padsFirst : netsFirst);
        }
    EXPECT_GT(padsFirst, 0);
    EXPECT_GT(netsFirst, 0);
}

TEST_F(BoardViewTest, RangeTypeAndHistogramFollowTheValues) {
    // A category whose severities fall as the values rise is red above its threshold.
    host::Category& cat = const_cast<host::Checklist&>(checklist("drill_checks")).actions[0].categories[0];
    const int chk = checklist("drill_checks").id;
    // Replaces the sample's results by three with known numbers: the value in millimetres comes
    // first and the severity second. The values 1, 2, 3 have severities 2, 1, 0, so the worst is
    // at the top of the range.
    cat.measurements = {{1.0, 2, {10, 10}, 12, 0}, {2.0, 1, {20, 20}, 12, 0}, {3.0, 0, {30, 30}, 12, 0}};
    erf_range_type_enum type = ERF_RANGE_TYPE_NONE;
    ASSERT_EQ(view->getRangeType(chk, 0, 0, &type), 0);
    EXPECT_EQ(type, ERF_RANGE_TYPE_RED_ABOVE);

    meas_index_struc a{chk, 0, 0, -1, 12, 0}, b{chk, 0, 0, -1, 12, 2};
    QList<HistMeasValue*> values;
    gen_units_enum units;
    QString text;
    QList<int> counts;
    int direction = 0;
    QList<QColor> colors;
    // Asks for the first and the third result. The counts have one place per severity: severity 2
    // and severity 0 once each give {1, 0, 1, 0}. The second stored result was not asked for and
    // is not counted.
    ASSERT_EQ(view->getMeasurementHistogramInfo({&a, &b}, values, &units, text, counts, &direction, colors), 0);
    ASSERT_EQ(values.size(), 2);
    // Values in the entries are in internal units, so 1.0 mm is 400000.
    EXPECT_DOUBLE_EQ(values[0]->value, 400000.0);
    EXPECT_EQ(values[1]->severity, 0);
    EXPECT_EQ(counts, (QList<int>{1, 0, 1, 0}));
    QString range;
    ASSERT_EQ(view->getCategoryRange(chk, 0, 0, GEN_UNITS_MICRON, range), 0);
    // The range runs from the smallest to the largest stored value: 1 to 3 mm are 1000 to 3000 um,
    // or 1 / 0.0254 = 39.37 to 3 / 0.0254 = 118.11 mil, with two decimals.
    EXPECT_EQ(range, QStringLiteral("1000.00 - 3000.00 um"));
    ASSERT_EQ(view->getCategoryRange(chk, 0, 0, GEN_UNITS_MIL, range), 0);
    EXPECT_EQ(range, QStringLiteral("39.37 - 118.11 mil"));
    EXPECT_EQ(direction, -1);
    EXPECT_EQ(colors.size(), 4);

    // The entries belong to the viewer and stay put across calls.
    QList<HistMeasValue*> again;
    view->getMeasurementHistogramInfo({&a}, again, &units, text, counts, &direction, colors);
    // Compares addresses, not contents: the same result has to give the same entry again. value(0)
    // gives null for an empty list, so a failed call shows up as a mismatch and not as a read past
    // the end.
    EXPECT_EQ(again.value(0), values[0]);
    // A result added to the category is answered too; the entries handed out before stay readable.
    cat.measurements.push_back({4.0, 1, {40, 40}, 12, 0});
    meas_index_struc d{chk, 0, 0, -1, 12, 3};
    QList<HistMeasValue*> grown;
    ASSERT_EQ(view->getMeasurementHistogramInfo({&d, &a}, grown, &units, text, counts, &direction, colors), 0);
    ASSERT_EQ(grown.size(), 2);
    EXPECT_DOUBLE_EQ(grown[0]->value, 1600000.0);
    EXPECT_DOUBLE_EQ(grown[1]->value, 400000.0);
    EXPECT_DOUBLE_EQ(values[0]->value, 400000.0);
    EXPECT_EQ(values[1]->severity, 0);
    // So is the category's range, and another category's range is its own.
    ASSERT_EQ(view->getCategoryRange(chk, 0, 0, GEN_UNITS_MICRON, range), 0);
    EXPECT_EQ(range, QStringLiteral("1000.00 - 4000.00 um"));
    host::Category& other = const_cast<host::Checklist&>(checklist("drill_checks")).actions[0].categories[1];
    // Stored with the larger value first, so the text 250 to 500 shows that the ends come from
    // comparing the values and not from the stored order.
    other.measurements = {{0.5, 2, {10, 10}, 12, 0}, {0.25, 1, {20, 20}, 12, 0}};
    ASSERT_EQ(view->getCategoryRange(chk, 0, 1, GEN_UNITS_MICRON, range), 0);
    EXPECT_EQ(range, QStringLiteral("250.00 - 500.00 um"));
    // A list with an index that names no result is refused whole: nothing handed out changes.
    meas_index_struc beyond{chk, 0, 0, -1, 12, 4};
    EXPECT_EQ(view->getMeasurementHistogramInfo({&a, &beyond}, grown, &units, text, counts, &direction, colors),
              KOS_BVIEW_NO_MEASUREMENT);
    ASSERT_EQ(grown.size(), 2);
    EXPECT_DOUBLE_EQ(grown[0]->value, 1600000.0);

    // Here the severities rise with the values, so the red end is the low one. After it, a single
    // result of severity 3 leaves nothing but blue.
    cat.measurements = {{1.0, 0, {10, 10}, 12, 0}, {2.0, 2, {20, 20}, 12, 0}};
    view->getRangeType(chk, 0, 0, &type);
    EXPECT_EQ(type, ERF_RANGE_TYPE_RED_BELOW);
    cat.measurements = {{1.0, 3, {10, 10}, 12, 0}};
    view->getRangeType(chk, 0, 0, &type);
    EXPECT_EQ(type, ERF_RANGE_TYPE_ALL_BLUE);
}

TEST_F(BoardViewTest, TagsRoundTripThroughTheWorld) {
    meas_index_struc a = index("mask_checks", 0, 0, 0), b = index("mask_checks", 0, 1, 3);
    ASSERT_EQ(view->setViewedTag({&a, &b}, true), 0);
    ASSERT_EQ(view->setToBeFixedTag(&b, true), 0);
    ASSERT_EQ(view->setIgnoredTag({&a}, true), 0);
    // The cast gives both sides of the comparison the same unsigned type. The tags are bits of one
    // number, so the check also shows that no other tag was set along the way.
    EXPECT_EQ(meas(a).tags, unsigned(host::TagViewed | host::TagIgnored));
    EXPECT_EQ(meas(b).tags, unsigned(host::TagViewed | host::TagToBeFixed));

    uchar viewed = 0, toBeFixed = 0, ignored = 0;
    ASSERT_EQ(view->getMeasTags(&b, &viewed, &toBeFixed, &ignored), 0);
    // The flags are turned into ints so that a failure prints numbers. As uchar they would be
    // printed as characters.
    EXPECT_EQ(std::vector<int>({viewed, toBeFixed, ignored}), std::vector<int>({1, 1, 0}));

    bool changed = false;
    // Setting a tag that is already set succeeds, and `changed` tells the two cases apart: true
    // the first time, false the second.
    EXPECT_EQ(view->setReportedTag(&a, true, &changed), 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(view->setReportedTag(&a, true, &changed), 0);
    EXPECT_FALSE(changed);
    bool reported = false;
    QPoint point;
    view->getMeasFilterInfo(&a, point, nullptr, nullptr, nullptr, &reported, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    EXPECT_TRUE(reported);

    // Clearing one tag must leave the others in place: `a` goes from viewed, ignored and reported
    // to ignored and reported, and `b` keeps to be fixed.
    ASSERT_EQ(view->setViewedTag({&a, &b}, false), 0);
    EXPECT_EQ(meas(a).tags, unsigned(host::TagIgnored | host::TagReported));
    EXPECT_EQ(meas(b).tags, unsigned(host::TagToBeFixed));

    // A list with one bad index changes nothing.
    meas_index_struc bad{a.chkid, 0, 0, -1, 0, 999};
    // The valid index stands before the bad one, so a viewer that tagged as it went would already
    // have changed `a` when it met the error.
    EXPECT_EQ(view->setToBeFixedTag({&a, &bad}, true), KOS_BVIEW_NO_MEASUREMENT);
    EXPECT_EQ(meas(a).tags & host::TagToBeFixed, 0u);
}

// The tags a session changes are saved whether or not a report changed, and the next session of
// the job reads all three back; a session that changed none writes nothing.
TEST_F(BoardViewTest, ChangedTagsAreSavedAndReadBackByTheNextSession) {
    // Copied out now, because the job that holds it is gone after the reset below, and both the
    // file check and the second load need the path.
    const QString folder = host::world().job(jobId)->folder;
    const QString file = folder + "/pcb/measurement_tags.txt";
    meas_index_struc a = index("mask_checks", 0, 0, 0), b = index("mask_checks", 0, 1, 3),
                     c = index("signal_checks", 0, 2, 1);
    // The call succeeds, but clearing a tag that is not set changes nothing. The flag must stay
    // down, and saving must then not even create the file.
    ASSERT_EQ(view->setViewedTag({&a}, false), 0);  // no tag changes: nothing to save
    EXPECT_FALSE(step->tagsChanged);
    EXPECT_EQ(host::saveChangedMeasurementTags(jobId), 0);
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_EQ(view->setViewedTag({&a}, true), 0);
    ASSERT_EQ(view->setToBeFixedTag(&b, true), 0);
    ASSERT_EQ(view->setIgnoredTag(&c, true), 0);
    EXPECT_TRUE(step->tagsChanged);
    ASSERT_EQ(host::saveChangedMeasurementTags(jobId), 0);
    // Saving lowers the flag, so a second save without further changes has nothing to write.
    EXPECT_FALSE(step->tagsChanged);
    ASSERT_TRUE(QFile::exists(file));

    // The order matters: the viewer goes while its job still exists, then the world is emptied.
    // From here on `step` dangles until it is set from the newly loaded job.
    view.reset();
    host::testing::reset();
    QString error;
    const int again = host::loadJob(folder, &error);
    ASSERT_GE(again, 1) << error.toStdString();
    step = host::world().job(again)->steps.front().get();
    // The indexes are built again because they hold the checklist's number, which belongs to the
    // session that loaded it.
    a = index("mask_checks", 0, 0, 0);
    b = index("mask_checks", 0, 1, 3);
    c = index("signal_checks", 0, 2, 1);
    EXPECT_EQ(meas(a).tags, unsigned(host::TagViewed));
    EXPECT_EQ(meas(b).tags, unsigned(host::TagToBeFixed));
    EXPECT_EQ(meas(c).tags, unsigned(host::TagIgnored));
    // Reading the saved tags is not a change. If it raised the flag, each session would write the
    // file again without having been used.
    EXPECT_FALSE(step->tagsChanged);
}

TEST_F(BoardViewTest, UndoRestoresTagsAndAsksForAReload) {
    meas_index_struc a = index("mask_checks", 1, 0, 2);
    // Written straight into the result and not through the viewer, so there is no undo step for
    // it. It has to survive both undos, which shows that an undo restores the earlier tags and
    // does not just clear them.
    meas(a).tags = host::TagReported;
    view->setViewedTag({&a}, true);
    view->setIgnoredTag({&a}, true);
    // Takes back the latest step alone: ignored goes, viewed stays. The second undo then removes
    // viewed. Each of the two asks the user for one reload.
    ASSERT_EQ(view->undo(), 0);
    EXPECT_EQ(meas(a).tags, unsigned(host::TagReported | host::TagViewed));
    ASSERT_EQ(user.reloads.size(), 1u);
    EXPECT_EQ(user.reloads[0].chkid, a.chkid);
    EXPECT_EQ(user.reloads[0].name, "mask_checks");
    EXPECT_EQ(user.reloads[0].count, 2);
    view->undo();
    EXPECT_EQ(meas(a).tags, unsigned(host::TagReported));
    // With no step left, undo succeeds without asking for a reload: the count stays at 2.
    EXPECT_EQ(view->undo(), 0);  // nothing left
    EXPECT_EQ(user.reloads.size(), 2u);
}

// An injected failure returns its status before the call does anything.
TEST_F(BoardViewTest, InjectedFailuresStopTheCall) {
    meas_index_struc a = index("signal_checks", 0, 2, 1);
    // One row per function: the name under which the failure is injected, the call itself, and a
    // check that nothing it would have changed has changed.
    struct Case {
        const char* name;
        std::function<int()> call;
        std::function<bool()> unchanged;
    };
    ordered_meas_collection_struc* c = nullptr;
    QString text;
    QList<categoryInfo*> cats;
    int n = 0;
    // Taken before any call, for the zoom row to compare with. An exact comparison is right there,
    // since a refused zoom must not touch the scale at all.
    const double scale = view->scale();
    const std::vector<Case> cases = {
        {"setViewedTag", [&] { return view->setViewedTag({&a}, true); }, [&] { return meas(a).tags == 0; }},
        {"setReportedTag", [&] { return view->setReportedTag(&a, true); }, [&] { return meas(a).tags == 0; }},
        {"setupOrderedMeasCollection", [&] { return view->setupOrderedMeasCollection(a.chkid, 0, &c); },
         [&] { return c == nullptr; }},
        {"getActionCategories", [&] { return view->getActionCategories("signal_checks", 0, text, cats, &n); },
         [&] { return cats.isEmpty(); }},
        {"zoom", [&] { return view->zoom(2.0); }, [&] { return view->scale() == scale; }},
        {"toggleLayerDisplayed", [&] { return view->toggleLayerDisplayed(step->layers[0].id); },
         [&] { return !view->isLayerDisplayed(step->layers[0].id) && user.layerCalls == 0; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The first number says which call fails and the second is the status it returns. The
        // refused call still counts, as callCount() of 1 shows.
        host::testing::failCall(k.name, 1, 4711);
        EXPECT_EQ(k.call(), 4711);
        EXPECT_TRUE(k.unchanged());
        EXPECT_EQ(host::testing::callCount(k.name), 1);
    }
    // Failing the second call lets the first one through, so the error comes in the middle of a
    // walk. The setup on the next line succeeds although its first call was made to fail above: an
    // injected failure strikes once.
    host::testing::failCall("getMeasInfo", 2, 4712);
    ASSERT_EQ(view->setupOrderedMeasCollection(a.chkid, 0, &c), 0);
    int i, cat, lid, li, pos, sev;
    QString ln;
    bool v, r;
    uchar found = 0;
    EXPECT_EQ(view->getMeasInfo(c, a.chkid, &i, &cat, &lid, &ln, &li, &pos, &sev, &v, &r, nullptr, nullptr, &found), 0);
    EXPECT_EQ(view->getMeasInfo(c, a.chkid, &i, &cat, &lid, &ln, &li, &pos, &sev, &v, &r, nullptr, nullptr, &found),
              4712);
    view->deleteOrderedMeasCollection(c);
}

TEST_F(BoardViewTest, ZoomHomeFitsTheProfileInTheMiddle) {
    // The 160 x 100 outline fills the 400 x 250 view to 95 %, centred.
    EXPECT_NEAR(view->scale(), 0.95 * std::min(400.0 / 160, 250.0 / 100), 1e-9);
    EXPECT_EQ(view->viewCentre(), QPointF(80, 50));
    const QPointF bottomLeft = view->boardToWidget(QPointF(0, 0));
    // With the scale of 2.375 the board's lower left corner is at x = 200 - 190 = 10 and y = 125 +
    // 118.75 = 243.75, near the bottom of the widget, whose y grows downwards.
    EXPECT_NEAR(bottomLeft.x(), 200 - 80 * view->scale(), 1e-9);
    EXPECT_NEAR(bottomLeft.y(), 125 + 50 * view->scale(), 1e-9);  // board y grows upwards
    const QPointF p(12.5, 77.25);
    EXPECT_NEAR((view->widgetToBoard(view->boardToWidget(p)) - p).manhattanLength(), 0, 1e-9);
    area a{};
    ASSERT_TRUE(view->displayedArea(a));
    // The view is 400 / 2.375 = 168.4 mm wide for a board of 160 mm, so it reaches about 4.2 mm
    // beyond it on either side. The area is in internal units, hence the factor.
    EXPECT_LT(a.x1, 0);
    EXPECT_GT(a.x2, 160 * 400000);
}

TEST_F(BoardViewTest, PanAndZoomMoveTheView) {
    const double s = view->scale();
    ASSERT_EQ(view->zoom(2.0), 0);
    EXPECT_DOUBLE_EQ(view->scale(), 2 * s);
    EXPECT_EQ(view->viewCentre(), QPointF(80, 50));
    struct Step {
        int direction;
        QPointF move;  // in quarters of the visible extent
    };
    for (const Step& k : {Step{EBoardView::PanUp, {0, 1}}, Step{EBoardView::PanDown, {0, -1}},
                          Step{EBoardView::PanRight, {1, 0}}, Step{EBoardView::PanLeft, {-1, 0}}}) {
        const QPointF before = view->viewCentre();
        ASSERT_EQ(view->pan(k.direction), 0);
        // A step is a quarter of the view: 100 pixels across or 62.5 up and down, divided by the
        // scale. At 4.75 pixels per millimetre that is about 21.05 mm and 13.16 mm. Panning up
        // raises the centre's board y.
        const QPointF expected = before + QPointF(k.move.x() * 100 / (2 * s), k.move.y() * 62.5 / (2 * s));
        EXPECT_NEAR((view->viewCentre() - expected).manhattanLength(), 0, 1e-9) << k.direction;
    }
    EXPECT_EQ(view->pan(4), KOS_BVIEW_BAD_ARGUMENT);
    // NaN has a case of its own because every ordered comparison with it is false, so a test for
    // factors of zero or less would let it through. The scale is checked afterwards to be
    // untouched.
    for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_EQ(view->zoom(bad), KOS_BVIEW_BAD_ARGUMENT);
    EXPECT_DOUBLE_EQ(view->scale(), 2 * s);

    ASSERT_EQ(view->zoomToArea(QRectF(10, 10, 20, 10)), 0);
    // The rectangle starts at (10, 10) and is 20 x 10, so its middle is (20, 15). A rectangle
    // without width has no scale that fits it and is refused.
    EXPECT_EQ(view->viewCentre(), QPointF(20, 15));
    EXPECT_EQ(view->zoomToArea(QRectF(10, 10, 0, 5)), KOS_BVIEW_BAD_ARGUMENT);
    view->zoomHome();
    EXPECT_DOUBLE_EQ(view->scale(), s);
}

TEST_F(BoardViewTest, WheelZoomKeepsThePointUnderTheCursor) {
    const QPointF cursor(300, 60);
    const QPointF board = view->widgetToBoard(cursor);
    const double s = view->scale();
    // Qt reports 120 for one notch of a common wheel, so 240 are two notches, and the expected
    // factor is 1.25 * 1.25 = 1.5625.
    QWheelEvent wheel(cursor, view->mapToGlobal(cursor.toPoint()), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_NEAR(view->scale(), s * 1.5625, 1e-9);
    // `board` was under the cursor before the zoom. It must map back to the same pixel at the new
    // scale, which means that the centre had to move too.
    EXPECT_NEAR((view->boardToWidget(board) - cursor).manhattanLength(), 0, 1e-6);
}

TEST_F(BoardViewTest, DragPansAndRubberBandFiltersTheArea) {
    view->setMouseState(EBoardView::Select);
    const QPointF before = view->viewCentre();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // Built by hand so that the event carries the left button as held down, which is what makes
    // the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 80), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    // The board follows the cursor, so the centre goes the other way. A drag of 50 pixels to the
    // right moves it 50 / 2.375 = 21.05 mm to the left; 20 pixels up the screen moves it 8.42 mm
    // down the board.
    EXPECT_NEAR(view->viewCentre().x(), before.x() - 50 / view->scale(), 1e-9);
    EXPECT_NEAR(view->viewCentre().y(), before.y() - 20 / view->scale(), 1e-9);

    view->zoomHome();
    view->setMouseState(EBoardView::AreaFilter);
    // Dragged from the lower left to the upper right of the screen. Since board y grows upwards,
    // the start is the corner with the smaller x and y and is expected in x1 and y1.
    const QPoint from(100, 200), to(180, 40);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drag);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(user.filterCalls, 1);
    const QPointF lo = view->widgetToBoard(QPointF(from.x(), from.y())),
                  hi = view->widgetToBoard(QPointF(to.x(), to.y()));
    EXPECT_EQ(user.filterArea.x1, qRound(lo.x() * 400000));
    EXPECT_EQ(user.filterArea.y1, qRound(lo.y() * 400000));
    EXPECT_EQ(user.filterArea.x2, qRound(hi.x() * 400000));
    EXPECT_EQ(user.filterArea.y2, qRound(hi.y() * 400000));
    EXPECT_EQ(view->viewCentre(), QPointF(80, 50));  // the rubber band does not pan
}

// After zoom home every shown marker sits at its location in its severity's colour.
TEST_F(BoardViewTest, PaintingShowsMarkersInSeverityColours) {
    QList<meas_index_struc> picked = resultsApart([](const host::Measurement&) { return true; });
    std::set<int> severities;
    // The colour checks below mean little if all the picked results share one colour, so at least
    // three severities have to be among them.
    for (const meas_index_struc& i : picked) severities.insert(meas(i).severity);
    ASSERT_GE(severities.size(), 3u);
    QList<meas_index_struc*> list;
    // The list points into `picked`, so `picked` must stay unchanged for as long as the list is in
    // use.
    for (meas_index_struc& i : picked) list.append(&i);
    ASSERT_EQ(view->showAllMeas(list, false), 0);
    const QImage image = paint();
    for (const meas_index_struc& i : picked) EXPECT_EQ(pixelAt(image, meas(i).location), severityRgb(meas(i).severity));

    // The outline is drawn, the background outside it stays black.
    const QPoint edge = view->boardToWidget(QPointF(80, 0)).toPoint();
    // The line along the board's lower edge may fall one pixel to either side of the rounded
    // position, so any of three neighbouring rows will do.
    const auto white = [&](int dy) { return (image.pixel(edge.x(), edge.y() + dy) & 0xffffff) == 0xffffffu; };
    EXPECT_TRUE(white(-1) || white(0) || white(1));
    EXPECT_EQ(image.pixel(2, 2) & 0xffffff, 0u);

    // A tag change does not move a marker; clearing the board removes them.
    view->clearBoard(true);
    EXPECT_EQ(pixelAt(paint(), meas(picked[0]).location), 0u);
}

// Each marker apart from the others is the same picture as a ringed disc drawn where it is: the
// disc of its severity's colour centred in its merge cell of three pixels, in a white ring.
TEST_F(BoardViewTest, AMarkerIsARingedDiscInItsCell) {
    // The filter keeps to severities that severityRgb() has a colour for.
    QList<meas_index_struc> picked =
        resultsApart([](const host::Measurement& m) { return m.severity >= 0 && m.severity <= 3; });
    ASSERT_GE(picked.size(), 3);
    // Painted before any result is shown, so it holds the board without markers. The expected
    // markers are then drawn on top of it by hand.
    QImage expected = paint();
    {
        // The painter has its own block so that it has finished with the image before the image is
        // compared.
        QPainter p(&expected);
        p.setPen(QPen(Qt::white, 1.5));
        for (const meas_index_struc& i : picked) {
            const QPointF at = view->boardToWidget(meas(i).location);
            // Snaps the centre to the middle of its 3 x 3 pixel cell. For x = 100.2, 100.2 / 3 is
            // 33.4, its floor 33, and (33 + 0.5) * 3 gives 100.5.
            const QPointF centre((std::floor(at.x() / 3) + 0.5) * 3, (std::floor(at.y() / 3) + 0.5) * 3);
            p.setBrush(QColor::fromRgb(severityRgb(meas(i).severity)));
            p.drawEllipse(centre, 5, 5);
        }
    }
    QList<meas_index_struc*> list;
    for (meas_index_struc& i : picked) list.append(&i);
    ASSERT_EQ(view->showAllMeas(list, false), 0);
    // Compares whole pictures, so a marker in a wrong place or a stray pixel anywhere fails. The
    // order of drawing does not matter, because the picked markers do not overlap.
    EXPECT_EQ(paint(), expected);
}

// The distribution's markers show in distribution mode only, while the viewer keeps their list:
// leaving the mode with the list kept and coming back shows them again; dropping it leaves none.
TEST_F(BoardViewTest, DistributionMarkersFollowTheModeAndTheirList) {
    QList<meas_index_struc> picked =
        resultsApart([](const host::Measurement& m) { return m.severity >= 0 && m.severity <= 3; });
    ASSERT_GE(picked.size(), 4);
    // Two groups without a common result, so the picture tells which of the two lists the viewer
    // is using.
    const QList<meas_index_struc> first = picked.mid(0, 2), second = picked.mid(2, 2);
    const auto shows = [&](const QList<meas_index_struc>& results) {
        const QImage image = paint();
        return std::all_of(results.begin(), results.end(), [&](const meas_index_struc& i) {
            return pixelAt(image, meas(i).location) == severityRgb(meas(i).severity);
        });
    };
    // Stricter than the opposite of shows(), which would already hold with a single marker
    // missing: here not one of them may be visible.
    const auto showsNone = [&](const QList<meas_index_struc>& results) {
        const QImage image = paint();
        return std::none_of(results.begin(), results.end(), [&](const meas_index_struc& i) {
            return pixelAt(image, meas(i).location) == severityRgb(meas(i).severity);
        });
    };
    // Takes the results by value, so the pointers lead into a copy that is gone when the lambda
    // returns. The paints that follow can succeed only if the viewer has taken over the indexes
    // during the call.
    const auto setInfo = [&](QList<meas_index_struc> results) {
        QList<meas_index_struc*> list;
        for (meas_index_struc& i : results) list.append(&i);
        return view->setDistributionInfo(list);
    };
    ASSERT_EQ(setInfo(first), 0);
    EXPECT_TRUE(showsNone(first));
    ASSERT_EQ(view->setDistributionMode(true, false), 0);
    EXPECT_TRUE(shows(first));
    ASSERT_EQ(view->setDistributionMode(false, true), 0);
    EXPECT_TRUE(showsNone(first));
    ASSERT_EQ(view->setDistributionMode(true, true), 0);
    EXPECT_TRUE(shows(first));
    // Setting a new list while the mode is on replaces the old one at once: the second group shows
    // and the first is gone.
    ASSERT_EQ(setInfo(second), 0);
    EXPECT_TRUE(shows(second));
    EXPECT_TRUE(showsNone(first));
    // The second argument says whether the list is kept. It is dropped here, so switching the mode
    // on again finds nothing to show.
    ASSERT_EQ(view->setDistributionMode(false, false), 0);
    ASSERT_EQ(view->setDistributionMode(true, false), 0);
    EXPECT_TRUE(showsNone(second));
}

TEST_F(BoardViewTest, DisplayedLayersAreDrawnAndReported) {
    // The first feature (a pad) of layer "top" shows in the layer's colour once the layer is displayed.
    const host::Layer& top = step->layers[3];
    ASSERT_GT(top.featureCount(), 0);
    const QPointF inside = top.featureBounds(0).center();
    // Black before and not black after: the point is the middle of a pad, so the layer's display
    // makes the whole difference.
    EXPECT_EQ(pixelAt(paint(), inside), 0u);
    ASSERT_EQ(view->toggleLayerDisplayed(top.id), 0);
    EXPECT_NE(pixelAt(paint(), inside), 0u);
    ASSERT_EQ(user.layerCalls, 1);
    ASSERT_EQ(user.layerStates.size(), step->layers.size());
    EXPECT_EQ(user.layerStates[3].id, top.id);
    EXPECT_EQ(user.layerStates[3].shown, 1);
    // The user is told about every layer of the step, in the step's order, and not just about the
    // one that changed.
    EXPECT_EQ(user.layerStates[0].shown, 0);

    QList<layerInfo*> layers;
    ASSERT_EQ(view->getLayers(step->id, layers), 0);
    ASSERT_EQ(layers.size(), 14);
    EXPECT_EQ(layers[3]->name, "top");
    EXPECT_EQ(layers[3]->type, KOS_LYR_SIGNAL);
    EXPECT_EQ(layers[3]->side, 1);
    EXPECT_EQ(layers[3]->displayed, 1);
    EXPECT_EQ((layers[3]->color.rgb() & 0xffffff), static_cast<QRgb>(user.layerStates[3].color));
    qDeleteAll(layers);

    // The user's choice replaces the displayed set; ids of other kinds are ignored.
    user.chosen = {step->layers[8].id, step->id, step->layers[1].id};
    ASSERT_EQ(kos__bviewi_refresh_user_layers(view->getKosNum()), 0);
    QList<int> ids;
    view->getDisplayedLayerList(ids);
    EXPECT_EQ(ids, (QList<int>{step->layers[1].id, step->layers[8].id}));

    EXPECT_EQ(view->toggleLayerDisplayed(step->id), KOS_BVIEW_NO_LAYER);
    int topId = 0, bottomId = 0;
    view->topSideLayers(&topId, &bottomId);
    EXPECT_EQ(topId, top.id);
    EXPECT_EQ(bottomId, step->layers[8].id);
}

// The board a paint shows is kept between paints while many features are in view; each change of
// what it shows draws it again: after the change the view shows what a viewer that never painted
// before the change shows. The views below keep most of the board's features in view.
TEST_F(BoardViewTest, EachChangeOfTheViewDrawsTheBoardAgain) {
    const int top = step->layers[3].id, bottom = step->layers[8].id, drill = step->layers[12].id;
    const int mask = step->layers[9].id;
    // Both viewers of a comparison go through this same setup, so the change under test is applied
    // to the same starting state. A failed ASSERT leaves the lambda, not the test.
    const auto setUp = [&](EBoardView& v) {
        v.resize(400, 250);
        v.zoomHome();
        for (int id : {top, bottom, drill}) ASSERT_EQ(v.setLayerDisplayed(id, true), 0);
    };
    const auto wheel = [](EBoardView& v) {
        QWheelEvent e(QPointF(100, 80), QPointF(100, 80), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v, &e);
    };
    const auto drag = [](EBoardView& v) {
        QTest::mousePress(&v, Qt::RightButton, Qt::NoModifier, QPoint(200, 120));
        QMouseEvent move(QEvent::MouseMove, QPointF(230, 100), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&v, &move);
        QTest::mouseRelease(&v, Qt::RightButton, Qt::NoModifier, QPoint(230, 100));
    };
    const std::vector<std::pair<const char*, std::function<void(EBoardView&)>>> changes = {
        {"zoom", [](EBoardView& v) { v.zoom(0.8); }},
        {"wheel", wheel},
        {"zoom to an area", [](EBoardView& v) { v.zoomToArea(QRectF(-20, -10, 220, 130)); }},
        {"pan", [](EBoardView& v) { v.pan(EBoardView::PanLeft); }},
        {"drag", drag},
        {"resize", [](EBoardView& v) { v.resize(330, 270); }},
        {"layer shown", [&](EBoardView& v) { v.setLayerDisplayed(mask, true); }},
        {"layer hidden", [&](EBoardView& v) { v.toggleLayerDisplayed(top); }},
        {"the user's layers",
         [&](EBoardView& v) {
             user.chosen = {bottom, mask};
             v.refreshUserLayers();
         }},
    };
    // Every picture on a device of one size, placed at `at` on it.
    const auto picture = [](EBoardView& v, const QPoint& at = QPoint()) {
        // Larger than every view painted here: the resized one is 330 x 270, and a 400 x 250 view
        // placed at (17, 9) ends at (417, 259). A common size makes pictures from before and after
        // a resize comparable.
        QImage image(500, 320, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        v.render(&image, at);
        return image;
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EBoardView painted(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        setUp(painted);
        // This first paint is what gives the viewer a kept board that could go stale.
        const QImage before = picture(painted);
        change(painted);
        const QImage after = picture(painted);
        // The change has to be visible. If it were not, the comparison with the fresh viewer would
        // pass for a viewer that kept its old picture.
        EXPECT_FALSE(after == before);
        // This viewer goes through the same setup and change but has not painted before, so it has
        // no earlier picture to reuse. A difference from it is a leftover from the first paint.
        EBoardView fresh(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        setUp(fresh);
        change(fresh);
        EXPECT_TRUE(after == picture(fresh));
    }
    // Painted elsewhere on its device, as in a window, the view shows the same board there.
    EBoardView painted(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
    setUp(painted);
    // Painted at the origin first, then at an offset: a kept board drawn at its old place on the
    // device would differ from the fresh viewer's picture.
    picture(painted);
    EBoardView fresh(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
    setUp(fresh);
    EXPECT_TRUE(picture(painted, QPoint(17, 9)) == picture(fresh, QPoint(17, 9)));
}

// The navigator's overview shows the board, not only its outline: the laminate inside the outline
// and each displayed layer's features in the layer's colour, redrawn when the display changes.
TEST_F(BoardViewTest, TheOverviewShowsTheBoardWithItsDisplayedLayers) {
    QWidget navigator;
    navigator.setLayout(new QVBoxLayout);
    // The fixture's viewer goes first, then a new one is built that is given the navigator widget.
    // It stays in `view`, so TearDown() destroys it as usual.
    view.reset();
    view = std::make_unique<EBoardView>(nullptr, &navigator, step->id, EBoardView::ZoomByArea, &user);
    auto* overview = navigator.findChild<QWidget*>();
    ASSERT_NE(overview, nullptr);
    navigator.resize(300, 200);
    // The navigator is never shown, so its layout is made to run now. Without that the overview
    // need not have its final size when it is read on the next line.
    navigator.layout()->activate();
    const QSize size = overview->size();
    ASSERT_GT(size.width(), 100);
    const auto picture = [&] {
        // Without an alpha channel the pixels come back opaque and can be compared with plain
        // colours.
        QImage image(size, QImage::Format_RGB32);
        overview->render(&image);
        return image;
    };
    // Where a board point lands in the overview: the board fitted into 90% of it, y up.
    const QRectF board = step->profile.boundingRect();
    const double scale = 0.9 * std::min(size.width() / board.width(), size.height() / board.height());
    const auto at = [&](const QPointF& p) {
        // The middle of the board lies in the middle of the overview. x grows to the right in
        // both, while y is subtracted because it grows upwards on the board and downwards in the
        // picture.
        return QPoint(qRound(size.width() / 2.0 + (p.x() - board.center().x()) * scale),
                      qRound(size.height() / 2.0 - (p.y() - board.center().y()) * scale));
    };
    const QColor laminate(18, 64, 38);
    const QImage bare = picture();
    EXPECT_EQ(QColor(bare.pixel(at(board.center()))), laminate);
    EXPECT_EQ(QColor(bare.pixel(2, 2)), QColor(Qt::black));

    const host::Layer& top = step->layers[3];
    ASSERT_GT(top.featureCount(), 0);
    const QPoint pad = at(top.featureBounds(0).center());
    EXPECT_EQ(QColor(bare.pixel(pad)), laminate);
    ASSERT_EQ(view->toggleLayerDisplayed(top.id), 0);
    EXPECT_NE(QColor(picture().pixel(pad)), laminate);
    ASSERT_EQ(view->toggleLayerDisplayed(top.id), 0);
    // Hiding the layer again brings back the bare laminate, so the overview follows the display
    // both ways and does not just add to what it drew.
    EXPECT_EQ(QColor(picture().pixel(pad)), laminate);
}

// The extent of the white pixels (the board's outline) of a picture.
QRect whiteExtent(const QImage& image) {
    // Starts out null. Uniting a null rectangle with another gives the other one, so the first
    // white pixel sets the extent and each further one widens it. A picture without white pixels
    // gives the null rectangle.
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The threshold also takes pixels that are almost white, as a smoothed line has at its
            // edges.
            if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240) extent |= QRect(x, y, 1, 1);
        }
    return extent;
}

// The side pictures draw each side's layers framed to the board (its shape, as large as the frame
// it is shown in), whatever the frame's shape, and leave the view as it was.
TEST_F(BoardViewTest, ComponentSideImagesFrameTheBoardAndLeaveTheViewAlone) {
    // Brings the view into a state that differs from zoom home in scale, centre and layers, so
    // that any part of it the call resets is noticed at the end.
    view->zoom(3.0);
    view->pan(EBoardView::PanLeft);
    view->toggleLayerDisplayed(step->layers[12].id);
    const double scale = view->scale();
    const QPointF centre = view->viewCentre();
    const QRectF board = step->profile.boundingRect();
    QWidget frame;
    QImage top, bottom;
    // The second frame is tall and narrow while the board is wide. The picture still has the
    // board's shape, with the longer side given here: 900 pixels wide needs about 562 rows for a
    // ratio of 1.6.
    for (const auto& [frameSize, longSide] : {std::pair<QSize, int>{{320, 200}, 400}, {{300, 900}, 900}}) {
        frame.resize(frameSize);
        ASSERT_EQ(view->addCompLayerImages(&frame, &top, &bottom), 0);
        EXPECT_EQ(bottom.size(), top.size());
        EXPECT_EQ(std::max(top.width(), top.height()), longSide) << frameSize.width() << "x" << frameSize.height();
        EXPECT_NEAR(double(top.width()) / top.height(), board.width() / board.height(), 0.02);
        const QRect outline = whiteExtent(top);
        // The outline has to come within 5 % of all four edges, which fails both for a board drawn
        // too small and for one that is off centre.
        EXPECT_LE(outline.left(), top.width() * 0.05);
        EXPECT_GE(outline.right(), top.width() * 0.95);
        EXPECT_LE(outline.top(), top.height() * 0.05);
        EXPECT_GE(outline.bottom(), top.height() * 0.95);
        EXPECT_NE(top, bottom);
    }
    EXPECT_EQ(view->scale(), scale);
    EXPECT_EQ(view->viewCentre(), centre);
    EXPECT_EQ(view->size(), QSize(400, 250));
    QList<int> ids;
    view->getDisplayedLayerList(ids);
    EXPECT_EQ(ids, QList<int>{step->layers[12].id});
    EXPECT_EQ(view->addCompLayerImages(&frame, nullptr, &bottom), KOS_BVIEW_BAD_ARGUMENT);
}

TEST_F(BoardViewTest, AffectedWorkAndSnapLayers) {
    ASSERT_EQ(view->setAffected(2), 0);
    bool affected = false;
    view->getAffectedLayerState(step->layers[0].id, affected);
    EXPECT_TRUE(affected);
    // Flips the one layer set just before, so the state read next must be false.
    view->toggleAffectedLayer(step->layers[0].id);
    view->getAffectedLayerState(step->layers[0].id, affected);
    EXPECT_FALSE(affected);
    view->clearAffected();
    view->getAffectedLayerState(step->layers[5].id, affected);
    EXPECT_FALSE(affected);
    EXPECT_EQ(view->setAffected(4), KOS_BVIEW_BAD_ARGUMENT);

    ASSERT_EQ(view->setWorkLayer(step->layers[5].id), 0);
    int work = 0, snap = 0;
    view->getWorkLayer(&work);
    view->getSnapLayer(&snap);
    EXPECT_EQ(work, step->layers[5].id);
    // Setting the work layer alone also makes it the snap layer.
    EXPECT_EQ(snap, work);
    EXPECT_EQ(view->setWorkLayer(12345), KOS_BVIEW_NO_LAYER);
    EXPECT_EQ(view->getWorkLayer(nullptr), KOS_BVIEW_BAD_ARGUMENT);
}

TEST_F(BoardViewTest, DisplayOneMeasurementZoomsHighlightsAndNotifies) {
    const meas_index_struc i = index("drill_checks", 0, 1, 4);
    ASSERT_EQ(view->displayOneMeasurment(&i, EBoardView::AutoZoom, false, false, true), 0);
    // The view centres on the result exactly, so no tolerance is needed: the location is taken
    // over and not computed.
    EXPECT_EQ(view->viewCentre(), meas(i).location);
    ASSERT_EQ(user.pickCalls, 1);
    EXPECT_EQ(user.picked.id, i.chkid);
    EXPECT_STREQ(user.picked.chk_name, "drill_checks");
    EXPECT_EQ(user.picked.severity, meas(i).severity);
    meas_index_struc current{};
    ASSERT_TRUE(view->currentMeasurement(&current));
    EXPECT_EQ(current, i);
    EXPECT_EQ(pixelAt(paint(), meas(i).location), severityRgb(meas(i).severity));

    // A plain re-show tells the user too, so that its details follow; pan only keeps the scale.
    const meas_index_struc j = index("drill_checks", 0, 2, 0);
    const double s = view->scale();
    view->displayOneMeasurment(&j, EBoardView::PanOnly, false, true, false);
    EXPECT_EQ(user.pickCalls, 2);
    EXPECT_EQ(user.picked.severity, meas(j).severity);
    EXPECT_EQ(view->scale(), s);
    EXPECT_EQ(view->viewCentre(), meas(j).location);
    // The second display replaced the first: the result shown before is no longer in the list.
    EXPECT_EQ(view->shownMeasurements(), QList<meas_index_struc>{j});
    // The editor command's display does not.
    ASSERT_EQ(view->displayMeasurementQuietly(&i, EBoardView::PanOnly), 0);
    EXPECT_EQ(user.pickCalls, 2);
    ASSERT_TRUE(view->currentMeasurement(&current));
    EXPECT_EQ(current, i);
    view->displayOneMeasurment(&j, EBoardView::PanOnly, false, true, false);
    EXPECT_EQ(user.pickCalls, 3);

    // A click on the marker picks it.
    view->setMouseState(EBoardView::Select);
    // Pressed and released at one spot, so it is a click and not a pan. The marker of j is there
    // because j was the last result displayed.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, view->boardToWidget(meas(j).location).toPoint());
    EXPECT_EQ(user.pickCalls, 4);
    EXPECT_EQ(user.picked.severity, meas(j).severity);

    meas_index_struc bad{i.chkid, 0, 1, -1, 0, -1};
    EXPECT_EQ(view->displayOneMeasurment(&bad, 0, false, false, true), KOS_BVIEW_NO_MEASUREMENT);
    EXPECT_EQ(view->displayOneMeasurment(nullptr, 0, false, false, true), KOS_BVIEW_NO_MEASUREMENT);
}

TEST_F(BoardViewTest, NetAndComponentHighlight) {
    const host::Net& net = step->nets[2];
    ASSERT_FALSE(net.points.isEmpty());
    // The net is given by its place in the step, 2 here. The number 9999 at the end of the test
    // lies beyond the nets and is refused.
    ASSERT_EQ(kos__bviewi_display_net_points_shapes(view->getKosNum(), 1, 2, 1, nullptr, 0), 0);
    EXPECT_EQ(view->highlightedNet(), net.name);
    EXPECT_EQ(user.netCalls, 1);
    EXPECT_EQ(pixelAt(paint(), net.points[0]), 0x00ffffu);

    const host::Component& comp = step->components[0];
    ASSERT_EQ(view->highlightComponent(comp.refdes), 0);
    EXPECT_EQ(user.mpnEnabled, std::vector<bool>{true});
    int count = 0;
    view->selectedComponentCount(&count);
    EXPECT_EQ(count, 1);

    // One call clears both highlights, the net's and the component's. The user gets a net layer
    // report without layers, which is why netCalls rises to 2 while netStates becomes empty.
    ASSERT_EQ(kos__bviewi_clear_all_net_layers(view->getKosNum()), 0);
    EXPECT_EQ(view->highlightedNet(), "");
    EXPECT_EQ(view->highlightedComponent(), "");
    EXPECT_EQ(user.netClears, 1);
    EXPECT_EQ(user.netCalls, 2);
    EXPECT_TRUE(user.netStates.empty());
    EXPECT_EQ(user.mpnEnabled, (std::vector<bool>{true, false}));

    EXPECT_EQ(view->highlightNet("no such net"), KOS_BVIEW_BAD_ARGUMENT);
    EXPECT_EQ(kos__bviewi_display_net_points_shapes(view->getKosNum(), 1, 9999, 1, nullptr, 0), KOS_BVIEW_BAD_ARGUMENT);
}

TEST_F(BoardViewTest, EditorFunctionsReachTheViewerOfTheirNumber) {
    const meas_index_struc i = index("signal_checks", 1, 1, 3);
    ASSERT_EQ(kos__cres_disp_measurement(view->getKosNum(), i.chkid, 1, 1, 3), 0);
    meas_index_struc current{};
    ASSERT_TRUE(view->currentMeasurement(&current));
    EXPECT_EQ(current.meas_layer_ind, 3);
    // The number selects the viewer. One that belongs to none is an error here, while
    // kos__bviewi_init_zoom() further down treats it as nothing to do.
    EXPECT_EQ(kos__cres_disp_measurement(view->getKosNum() + 100, i.chkid, 1, 1, 3), KOS_BVIEW_NO_VIEWER);

    area a{};
    int centred = 0;
    ASSERT_EQ(kos__bviewi_get_measurement_area(-1, &i, &a, &centred), 0);
    EXPECT_EQ(centred, 1);
    // The area is centred on the result and is 800000 units wide, 2 mm at 400000 units to the
    // millimetre.
    EXPECT_EQ((a.x1 + a.x2) / 2, qRound(meas(i).location.x() * 400000));
    EXPECT_EQ(a.x2 - a.x1, 800000);

    int rlm = 0;
    kos__bviewi_set_curr_rlmid(view->getKosNum(), 42);
    kos__bviewi_get_curr_rlmid(view->getKosNum(), &rlm);
    EXPECT_EQ(rlm, 42);
    kos__bviewi_reset_curr_rlmid(view->getKosNum());
    kos__bviewi_get_curr_rlmid(view->getKosNum(), &rlm);
    // After a reset the getter answers -1, so -1 stands for no current id.
    EXPECT_EQ(rlm, -1);

    ASSERT_EQ(kos__bviewi_set_lyr_displayed(view->getKosNum(), step->layers[2].id, 1), 0);
    EXPECT_TRUE(view->isLayerDisplayed(step->layers[2].id));
    // No viewer for the number: nothing to do.
    EXPECT_EQ(kos__bviewi_init_zoom(777), 0);

    int severity = -1;
    EXPECT_EQ(tav__act_get_min_displayed_severity(&severity), 0);
    EXPECT_EQ(severity, 1);
    host::world().config["min_displayed_severity"] = "2";
    tav__act_get_min_displayed_severity(&severity);
    EXPECT_EQ(severity, 2);
    // A setting that is not a number is not an error: the answer falls back to 1, the same as
    // before the test wrote any setting.
    host::world().config["min_displayed_severity"] = "nine";
    tav__act_get_min_displayed_severity(&severity);
    EXPECT_EQ(severity, 1);
}

// Painting waits for the outermost end of a bracket, which asks the user for the title.
TEST_F(BoardViewTest, BracketHoldsPaintingUntilItsEnd) {
    meas_index_struc i = index("signal_checks", 0, 0, 0);
    view->begin();
    view->begin();
    view->showAllMeas({&i}, false);
    view->end();
    // Brackets nest: the first end() closes the inner one, so the marker asked for is still held
    // back even in a picture painted now.
    EXPECT_NE(pixelAt(paint(), meas(i).location), severityRgb(meas(i).severity));
    EXPECT_EQ(user.titleCalls, 0);
    view->end();
    EXPECT_EQ(user.titleCalls, 1);
    EXPECT_EQ(pixelAt(paint(), meas(i).location), severityRgb(meas(i).severity));
    view->end();  // unbalanced: harmless
}

TEST_F(BoardViewTest, ShareListSquareFollowsTheMeasurement) {
    const meas_index_struc i = index("signal_checks", 0, 0, 0);
    ASSERT_EQ(view->openSharelistItem(&i), 0);
    int x, y, w, h;
    ASSERT_EQ(view->getSharelistSquare(&x, &y, &w, &h), 0);
    // The square is in widget pixels, so the location is mapped before it is tested against it.
    const QPoint c = view->boardToWidget(meas(i).location).toPoint();
    EXPECT_TRUE(QRect(x, y, w, h).contains(c));
    EXPECT_LE(w, 120);
    EXPECT_EQ(view->getSharelistSquare(nullptr, &y, &w, &h), KOS_BVIEW_BAD_ARGUMENT);
}

}  // namespace

namespace {

TEST_F(BoardViewTest, ShownResultsAreKeptOnceAndMergedWhereTheyMeet) {
    meas_index_struc a = index("signal_checks", 0, 0, 0);
    meas_index_struc b = index("signal_checks", 0, 0, 1);
    meas(a).severity = 2;
    meas(b).severity = 0;
    // Shifted by 0.001 mm, which is about 0.002 pixels at the home scale, so the two locations
    // coincide on the screen.
    meas(b).location = meas(a).location + QPointF(0.001, 0);
    // `a` is in the list twice but is counted once. `b` has severity 0 against 2 for `a`, so the
    // shared spot must be red.
    QList<meas_index_struc*> list{&a, &b, &a};
    ASSERT_EQ(view->showAllMeas(list, false), 0);
    EXPECT_EQ(view->shownMeasurements().size(), 2);
    // Two results on one pixel: the worse one shows.
    EXPECT_EQ(pixelAt(paint(), meas(a).location), 0xff0000u);
    QList<meas_index_struc*> again{&b};
    // With true the list is added to what is already shown. `b` is there already, so the count
    // stays at 2.
    ASSERT_EQ(view->showAllMeas(again, true), 0);
    EXPECT_EQ(view->shownMeasurements().size(), 2);

    // A list naming a missing result changes nothing.
    meas_index_struc missing = a;
    missing.meas_layer_ind = 99999;
    // The valid index comes first again: a viewer that replaced its list before checking all of
    // the new one would end up with a count other than 2.
    QList<meas_index_struc*> wrong{&a, &missing};
    EXPECT_EQ(view->showAllMeas(wrong, false), KOS_BVIEW_NO_MEASUREMENT);
    EXPECT_EQ(view->shownMeasurements().size(), 2);
    view->clearShowAll(true);
    EXPECT_EQ(pixelAt(paint(), meas(a).location), 0u);
}

TEST_F(BoardViewTest, AHighlightedNetShowsItsTracks) {
    // A track of a net, away from its points.
    const host::Net* net = nullptr;
    // A point in the middle of the chosen track, worked out in board units so that pixelAt() can
    // map it.
    QPointF at;
    for (const host::Net& n : step->nets)
        for (const host::NetFeature& f : n.features)
            for (const host::Layer& l : step->layers)
                if (!net && l.name == f.layer && f.feature >= l.features.size() + l.pads.size()) {
                    // A feature number counts through the layer's features, then its pads, then
                    // its tracks. With 100 features and 20 pads, number 125 is track 5. The
                    // condition above lets in numbers of 120 and more for such a layer, so the
                    // difference is not negative.
                    const host::Track& t = l.tracks[f.feature - l.features.size() - l.pads.size()];
                    // A length of at least 20 mm puts the middle 10 mm or more from both ends,
                    // clear of the marks at the net's points. The search does not stop at the
                    // first hit, but once `net` is set the condition rejects the rest.
                    if (QLineF(t.from, t.to).length() < 20) continue;
                    net = &n;
                    at = (t.from + t.to) / 2;
                }
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(pixelAt(paint(), at), 0u);  // its layer is not displayed
    ASSERT_EQ(view->highlightNet(net->name), 0);
    // The track is drawn in white although its layer is not displayed, while the net's points are
    // cyan in NetAndComponentHighlight. The colour therefore shows that the track itself was drawn
    // here.
    EXPECT_EQ(pixelAt(paint(), at), 0xffffffu);
    ASSERT_EQ(view->clearHighlight(), 0);
    EXPECT_EQ(pixelAt(paint(), at), 0u);
}

}  // namespace
