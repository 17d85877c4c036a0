// Result loading: the load list, the host walk and how a load ends.
#include "answer_box.h"
#include "dashboard_fixture.h"

#include "base/jov_status.h"
#include "model/jov_diman.h"
#include "model/jov_resviewfilterproxy.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

// The count is used up across the whole checklist, in the order actions, categories, measurements.
// With count 7 the first seven measurements get the tag; after that the count goes on below zero
// and the test stays false. A count larger than the checklist simply tags all of it.
void tagReported(host::Step* step, const char* checklist, int count) {
    for (host::Checklist& c : step->checklists) {
        if (c.name != QLatin1String(checklist)) continue;
        for (host::Action& a : c.actions)
            for (host::Category& cat : a.categories)
                for (host::Measurement& m : cat.measurements)
                    if (count-- > 0) m.tags |= host::TagReported;
    }
}

// The result window's actions query: its data manager answers a failed host query with an empty
// list, which is all the loader sees.
class QuietActionsServices : public FakePageServices {
public:
    using FakePageServices::FakePageServices;
    // Only InternalException is turned into an empty list; anything else still passes through. The
    // clear also drops entries the base query may have added before it threw.
    void getActions(const QString& checklistName, QList<ActionInfo*>& actions) override {
        try {
            FakePageServices::getActions(checklistName, actions);
        } catch (const InternalException&) {
            actions.clear();
        }
    }
};

}  // namespace

TEST_F(DashboardTest, LoadsEveryMeasurementOnceIntoItsAreaPage) {
    dashboard->show();
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    EXPECT_EQ(loadedCount(), totalMeasurements());
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(window->loading, 0);
    EXPECT_EQ(window->collectionsReleased, static_cast<int>(window->collectionsOpened.size()));
    // Each checklist's shown state is asked once per page that receives it, not per measurement.
    EXPECT_LT(window->checklistShownQueries, 11 * static_cast<int>(checklists.size()));
}

TEST_F(DashboardTest, LoadListIsReversedWithoutExcludedOrMissingChecklists) {
    // An empty load list still ends as completed. This load comes first, so the exclusion and the
    // counters below concern the second load alone.
    ASSERT_EQ(init({}), JovDashboard::LoadCompleted);
    ChecklistInfo ghost;
    ghost.id = 999;
    ghost.name = QStringLiteral("no_such_checklist");
    ghost.count = 1;
    AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
    store->excludedChecklists() << QStringLiteral("mask_checks");
    window->actionsAsked.clear();
    // The call log keeps the look-ups of earlier loads, so the case compares a difference and not
    // the total.
    const size_t lookupsBefore = host::testing::callNames("tav__data_exists").size();

    // Walked from the back, the list gives the ghost, drill_checks, mask_checks and signal_checks.
    // The ghost, drill_checks and signal_checks are looked up, which makes three; the ghost is not
    // found, so actions are asked for drill_checks and then signal_checks.
    const int outcome = dashboard->loadResults(
        dataManager.get(), {named("signal_checks"), named("mask_checks"), named("drill_checks"), &ghost},
        GEN_UNITS_MICRON, &reported, true, false);
    // The store is shared by the loads that follow, so the name comes out again before the results
    // are checked.
    store->excludedChecklists().removeAll(QStringLiteral("mask_checks"));

    EXPECT_EQ(outcome, JovDashboard::LoadCompleted);
    EXPECT_EQ(window->actionsAsked, (std::vector<std::string>{"drill_checks", "signal_checks"}));
    // The excluded checklist is never looked up; the others are.
    EXPECT_EQ(host::testing::callNames("tav__data_exists").size() - lookupsBefore, 3u);
    EXPECT_EQ(loadedCount(), totalMeasurements("drill_checks") + totalMeasurements("signal_checks"));
}

TEST_F(DashboardTest, ChecklistWhoseHostIdChangedLoadsUnderTheNewId) {
    ChecklistInfo* drill = named("drill_checks");
    const int hostId = drill->id;
    // Moving the record off the host's id makes the look-up visible: the load has to write the
    // host's id back into the record and open its collections under that id.
    drill->id = hostId + 1000;
    ASSERT_EQ(init({drill}), JovDashboard::LoadCompleted);
    EXPECT_EQ(drill->id, hostId);
    // Without this the loop below would pass on a load that opened no collection at all.
    ASSERT_FALSE(window->collectionsOpened.empty());
    for (int chkid : window->collectionsOpened) EXPECT_EQ(chkid, hostId);
    EXPECT_EQ(loadedCount(), totalMeasurements("drill_checks"));
}

TEST_F(DashboardTest, FailedLookupKeepsTheRecordAndAFailedReadEndsTheLoadAsFailed) {
    ChecklistInfo* drill = named("drill_checks");
    drill->id = 4242;  // the look-up fails, so this stale id is used and the host refuses it
    host::testing::failCall("tav__data_exists", 1, 7);
    EXPECT_EQ(init({drill}), JovDashboard::LoadFailed);
    EXPECT_EQ(drill->id, 4242);
    EXPECT_EQ(loadedCount(), 0);
    EXPECT_EQ(window->loading, 0);
}

TEST_F(DashboardTest, FailedMeasurementReadReleasesTheCollectionAndReportsFailure) {
    // The fourth read fails. Three reads are therefore counted and their three results stay on the
    // pages: a failed load keeps what it has loaded, but it still closes its collection and ends
    // the loading state.
    host::testing::failCall("getMeasInfo", 4, 3);
    EXPECT_EQ(init({named("signal_checks")}), JovDashboard::LoadFailed);
    EXPECT_EQ(window->measReads, 3);
    EXPECT_EQ(loadedCount(), 3);
    EXPECT_EQ(window->collectionsReleased, static_cast<int>(window->collectionsOpened.size()));
    EXPECT_EQ(window->loading, 0);
}

TEST_F(DashboardTest, CancelStopsAtOnceReleasesTheCollectionAndKeepsTheCountSoFar) {
    // More results are tagged than the five that get read, so the reported count has to match the
    // loaded count at the moment of the cancel.
    tagReported(step, "signal_checks", 1000);
    // The hook below cancels through the progress dialog and uses the pointer it finds directly,
    // so this load has to run with its progress shown.
    window->suppressProgress = false;
    // The hook runs after the read, so the fifth result is already in hand when the cancel
    // arrives. It is still added and counted, and no sixth read follows.
    window->afterMeasRead = [this](int n, int*, int*) {
        if (n == 5) dashboard->findChild<QProgressDialog*>()->cancel();
    };
    EXPECT_EQ(init({named("signal_checks")}), JovDashboard::LoadCancelled);
    EXPECT_EQ(window->measReads, 5);
    EXPECT_EQ(loadedCount(), 5);
    EXPECT_EQ(reported, 5);
    EXPECT_EQ(window->collectionsReleased, static_cast<int>(window->collectionsOpened.size()));
    EXPECT_EQ(window->loading, 0);
    EXPECT_EQ(dashboard->findChild<QProgressDialog*>(), nullptr);
}

TEST_F(DashboardTest, ReportedCountCoversEveryResultTheHostFlags) {
    // The tags are spread over two checklists, so the expected 7 + 2 = 9 also shows that the count
    // runs on from one checklist to the next.
    tagReported(step, "signal_checks", 7);
    tagReported(step, "netlist_checks", 2);
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    EXPECT_EQ(reported, 9);
}

// The board viewer hands feature texts over in the host's 8-bit encoding (Latin-1 here, as a
// Windows code page), and the pages read them back in it.
TEST_F(DashboardTest, NonAsciiNetNamesReachTheNetViewIntact) {
    // The codec is global to the process. The member initializer stores the old one before the
    // constructor body replaces it, and the destructor puts it back even when an ASSERT leaves the
    // case early.
    struct LocaleCodec {
        QTextCodec* previous = QTextCodec::codecForLocale();
        LocaleCodec() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1")); }
        ~LocaleCodec() { QTextCodec::setCodecForLocale(previous); }
    } latin1;
    QSet<QString> names;
    for (size_t i = 0; i < step->nets.size(); ++i) {
        // The names are changed before the load, so that it picks them up. The characters ö and ß
        // are one byte each in Latin-1 but two in UTF-8, so reading them back in the wrong
        // encoding would show; the index keeps the names distinct.
        step->nets[i].name = QStringLiteral("Netz_Größe_%1").arg(i);
        names.insert(step->nets[i].name);
    }
    dashboard->show();
    ASSERT_EQ(init({named("signal_checks")}, true, QStringLiteral("Etch")), JovDashboard::LoadCompleted);
    ResultViewer* page = dashboard->page(AssessmentArea::Etch)->resultViewer();
    page->setView(ViewType::Net);
    ResViewSortFilterProxyModel* proxy = page->proxy();
    ASSERT_GT(proxy->rowCount(), 0);
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QString net = proxy->sourceDisplayText(proxy->index(row, 0)).toString();
        EXPECT_TRUE(names.contains(net)) << net.toStdString();
    }
}

// Every row below index as text, indented by level: the node texts (with their counts and reported
// counts) in the order the tree lists them, and the results below each node.
QStringList treeText(const DataModel& model, const QModelIndex& parent = QModelIndex(), const QString& indent = {}) {
    // Each node's line is followed at once by its subtree, two spaces deeper, so comparing two
    // lists compares texts, nesting and order together. A row without children adds an empty list,
    // which ends the recursion.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString line = indent + model.data(index).toString();
        // A node row carries its reported count, a measurement row the four numbers of its record.
        // The record tells apart results that have the same text.
        if (!DataModel::isMeasurementRow(index)) line += QStringLiteral(" reported %1").arg(model.reportedCount(index));
        if (const meas_index_struc* key = DataModel::isMeasurementRow(index) ? model.measInfo(index) : nullptr)
            line += QStringLiteral(" #%1/%2/%3/%4")
                        .arg(key->chkid)
                        .arg(key->action_ind)
                        .arg(key->category_ind)
                        .arg(key->meas_layer_ind);
        lines << line << treeText(model, index, indent + QStringLiteral("  "));
    }
    return lines;
}

// The views of a page that nothing shows list their results when first used (entity views entity
// by entity); the trees (reported counts included) are the very ones that listing each result as
// it comes builds, and the names the filter bar offers are there, in the same order, before that.
TEST_F(DashboardTest, ViewsListedWhenFirstUsedMatchListingEachResultAsItComes) {
    // Four tags per checklist make sure that some reported counts in the trees differ from zero,
    // which the last check of this case relies on.
    for (const host::Checklist& c : step->checklists) tagReported(step, c.name.toLatin1().constData(), 4);
    const auto entityNames = [&] {
        std::map<int, std::string> names;
        for (ItemDataType type : {Package, RefDes, Padstack, Net, CompType, Partnumber})
            names[type] = dashboard->names()->itemNames(type).join(QStringLiteral(", ")).toStdString();
        return names;
    };
    // Walking a view's rows is a first use of that view, so calling this makes the views list
    // their results.
    const auto entityTrees = [&] {
        std::map<std::pair<int, int>, QStringList> trees;
        for (int area = AssessmentArea::Etch; area <= AssessmentArea::Basic; ++area) {
            AAResultViewer* page = dashboard->page(area);
            // The areas are walked as a range of numbers, and an area may have no page.
            if (!page) continue;
            for (int viewType : page->resultViewer()->viewTypes())
                trees[{area, viewType}] = treeText(*page->resultViewer()->model(viewType));
        }
        return trees;
    };
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    // The names have to be taken before the trees: the next line makes the views list their
    // results, and the names are meant to be there without that.
    const auto namesBeforeListing = entityNames();
    const auto listedAfter = entityTrees();

    // A model with a listener takes each result at once: listen to every view's rows from the first
    // result on.
    QSet<DataModel*> listened;
    // The hook looks at the pages' models again after each read and connects those it has not met
    // yet; the set keeps a model from being connected twice.
    window->afterMeasRead = [&](int, int*, int*) {
        for (int area = AssessmentArea::Etch; area <= AssessmentArea::Basic; ++area) {
            AAResultViewer* page = dashboard->page(area);
            if (!page) continue;
            for (int viewType : page->resultViewer()->viewTypes()) {
                DataModel* model = page->resultViewer()->model(viewType);
                if (listened.contains(model)) continue;
                listened.insert(model);
                // The slot does nothing, as it is the connection that counts. With the model as
                // its context object, the connection ends together with the model.
                QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [] {});
            }
        }
    };
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    const auto listedAsTheyCame = entityTrees();
    EXPECT_EQ(namesBeforeListing, entityNames());
    EXPECT_GT(reported, 0);

    // These checks keep the comparison below from passing on empty or tiny trees.
    ASSERT_FALSE(listedAfter.empty());
    EXPECT_FALSE(listened.isEmpty());
    int rows = 0;
    for (const auto& [page, tree] : listedAfter) rows += tree.size();
    EXPECT_GT(rows, 100);
    // A view that the second load lacks makes at() throw, which fails the case as well.
    for (const auto& [page, tree] : listedAfter)
        EXPECT_EQ(tree, listedAsTheyCame.at(page)) << "area " << page.first << ", view " << page.second;
    EXPECT_FALSE(namesBeforeListing.at(Net).empty());
    EXPECT_FALSE(namesBeforeListing.at(RefDes).empty());
    EXPECT_TRUE(std::any_of(listedAfter.begin(), listedAfter.end(), [](const auto& entry) {
        return entry.second.filter(QRegularExpression(QStringLiteral("reported [1-9]"))).size() > 0;
    }));
}

TEST_F(DashboardTest, CategoryIndexOutsideTheActionSkipsThatMeasurementWithALogLine) {
    // Only the third read is altered. That one result is left out, the reads after it go on, and
    // the load still ends as completed.
    window->afterMeasRead = [](int n, int* categoryInd, int*) {
        if (n == 3) *categoryInd = 99;
    };
    ASSERT_EQ(init({named("signal_checks")}), JovDashboard::LoadCompleted);
    EXPECT_EQ(loadedCount(), totalMeasurements("signal_checks") - 1);
    const std::vector<std::string> lines = internalLines();
    ASSERT_FALSE(lines.empty());
    // The line is matched by the text of the checked condition itself, so rewording that condition
    // in the loader means changing this string too.
    EXPECT_NE(lines.back().find("(categoryInd >= 0 && categoryInd < categoryCount) at"), std::string::npos);
}

TEST_F(DashboardTest, HiddenChecklistAddsNoCategoryCounters) {
    ChecklistInfo* signal = named("signal_checks");
    window->hiddenChecklists.insert(signal->id);
    ASSERT_EQ(init({signal}), JovDashboard::LoadCompleted);
    QList<int> ids;
    dashboard->names()->categoryIds(ids);
    EXPECT_TRUE(ids.isEmpty());

    // The same dashboard loads the same checklist again, so the shown state is the only
    // difference. The list of ids was empty after the hidden load, and what it holds now comes
    // from this one.
    window->hiddenChecklists.clear();
    ASSERT_EQ(dashboard->loadResults(dataManager.get(), {signal}, GEN_UNITS_MICRON, &reported, true, false),
              JovDashboard::LoadCompleted);
    dashboard->names()->categoryIds(ids);
    EXPECT_FALSE(ids.isEmpty());
}

TEST_F(DashboardTest, AreaFileAtNoLevelIsLoggedShownAndThrownBeforeAnythingLoads) {
    host::testing::failCall("gen__kardo_get_dir", 0, 5);
    int status = 0;
    // The exception is caught inside the callback, so that answerBox() returns normally with the
    // text of the box; the error number is carried out through status.
    const QString shown = answerBox([&] {
        try {
            init(all());
        } catch (InternalException& e) {
            status = e.getErrNumber();
        }
    });
    EXPECT_EQ(status, jov::kAreaFileNotFound);
    EXPECT_TRUE(shown.contains(QLatin1String("aaJov.xmlz"))) << shown.toStdString();
    const std::vector<std::string> errors = host::testing::logLines("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("aaJov.xmlz"), std::string::npos);
    EXPECT_TRUE(window->actionsAsked.empty());
}

TEST_F(DashboardTest, FailedActionsQueryOfAChecklistIsLoggedAndTheOthersLoad) {
    // The services are replaced before the load, because the failed query has to reach the loader
    // as an empty list and not as an exception.
    window = std::make_unique<QuietActionsServices>(view.get(), dataManager.get());
    host::testing::failCall("tav__jov_get_actions", 1, 4711);  // drill_checks, which loads first
    ASSERT_EQ(init({named("signal_checks"), named("drill_checks")}), JovDashboard::LoadCompleted);
    EXPECT_EQ(loadedCount(), totalMeasurements("signal_checks"));
    const std::vector<std::string> warnings = host::testing::logLines("WARNING");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("drill_checks"), std::string::npos);
}

// The module has one area store: a load with every area (another window, the host's area
// look-up) leaves the areas filled, and the single page still gets what the basic area takes.
TEST_F(DashboardTest, SinglePageGetsEveryResultTheBasicAreaTakes) {
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    dashboard = std::make_unique<JovDashboard>();
    window->fullFunctionality = false;
    ASSERT_EQ(init(all()), JovDashboard::LoadCompleted);
    AssessmentAreaStore* store = AssessmentAreaStore::instance(false);
    int basic = 0;
    bool anyOtherArea = false;
    for (const host::Checklist& c : step->checklists)
        for (const host::Action& a : c.actions)
            for (const host::Category& cat : a.categories) {
                // What counts is whether the basic area takes the category, not which area the
                // category is typed as. A category typed as another area therefore still adds its
                // measurements to the expected number.
                if (!store->areaIncludesCategory(AssessmentArea::Basic, a.name, cat.name)) continue;
                basic += static_cast<int>(cat.measurements.size());
                anyOtherArea = anyOtherArea || store->areaTypeOf(a.name, cat.name) != AssessmentArea::Basic;
            }
    // The case needs at least one category that the basic area takes but that is typed as another
    // area; without one it could not tell the two ways of sorting results apart.
    ASSERT_TRUE(anyOtherArea) << "the areas of the first load are still in the store";
    EXPECT_GT(basic, 0);
    EXPECT_EQ(dashboard->page(AssessmentArea::Basic)->resultViewer()->measurementCount(), basic);
}

TEST_F(DashboardTest, LocateFileNeedsItsOutputs) {
    char path[64];
    char builtIn[64];
    bool exists = true;
    // The level pointer is null here, and a missing output is refused by an exception.
    EXPECT_THROW(JovDashboard::locateFile("aaJov.xmlz", path, &exists, nullptr, builtIn, 64), InternalException);
    int level = 0;
    JovDashboard::locateFile("aaJov.xmlz", path, &exists, &level, builtIn, 64);
    EXPECT_TRUE(exists);
    EXPECT_EQ(level, 1);
    // At level 1 the path found is the built-in one, so both buffers end up with the same text.
    EXPECT_STREQ(path, builtIn);
}
