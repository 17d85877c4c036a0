// The step's report document over a real board viewer of the sample step: its fixed items, the
// structure check, and findings that stay in step with the measurements' reported tags when the
// host refuses a tag change.
#include "host_fixture.h"
#include "testing.h"
#include "testing_boardview.h"

#include "EBoardView.h"
#include "InternalException.h"
#include "RepModel.h"
#include "RepTree.h"
#include "base/jov_status.h"
#include "reports/jov_stepreport.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each test gets its own job, viewer and report, and looks at a finding from two sides: the
// report's model, through find() and reportedCount(), and the viewer's tag, through reported().
// The two have to agree after a call that throws as well as after one that succeeds.
class StepReportTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        loadSampleJob("demo_board");
        step = host::world().jobs.back()->steps.front().get();
        viewer = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        // The report entity owns the model; here there is none, so the fixture does.
        model.reset(report.create());
        // Any valid entity stands for the report entity: the host records which entities changed.
        reportId = step->id;
        // The temporary folder is new and empty, so this read takes the missing-file path and
        // leaves the fixed items the tests start from.
        report.read(reportId, dir.filePath(QStringLiteral("none.xml")));
        // Marks made during set-up are dropped last, so entityChanged() answers only for what the
        // test itself does.
        host::world().windows.changedEntities.clear();
    }
    // Measurements differ only in their position within the step's first checklist, so the sample
    // step must have at least one checklist.
    meas_index_struc measurement(int pos) const { return meas_index_struc{step->checklists[0].id, 0, 0, -1, 0, pos}; }
    // Asks the viewer and not the report, so a tag on which the two disagree shows up. The query
    // takes a non-const pointer, hence the copy.
    bool reported(const meas_index_struc& m) {
        QPoint point;
        bool viewed = false, toBeFixed = false, ignored = false, isReported = false, previously = false, solved = false;
        meas_index_struc copy = m;
        viewer->getMeasFilterInfo(&copy, point, &viewed, &toBeFixed, &ignored, &isReported, &previously, &solved,
                                  nullptr, nullptr, nullptr);
        return isReported;
    }
    bool entityChanged() const { return host::world().windows.changedEntities.count(reportId) > 0; }
    static RepItemData finding(const QString& name) { return RepItemData(QStringLiteral("Measurement"), "name", name); }

    // Members are destroyed in reverse order: the model before the report that created it, and the
    // viewer before the user object it was given a pointer to. Keep that order when adding
    // members.
    host::testing::NullBoardViewUser user;
    host::Step* step = nullptr;
    std::unique_ptr<EBoardView> viewer;
    StepReport report;
    std::unique_ptr<RepModel> model;
    int reportId = -1;
    QTemporaryDir dir;
};

TEST_F(StepReportTest, MissingFileGivesTheFixedItemsAndABrokenOneFailsTheCheck) {
    EXPECT_EQ(report.entityId(), reportId);
    ASSERT_NE(report.headerItem(), nullptr);
    ASSERT_NE(report.bodyItem(), nullptr);
    EXPECT_EQ(report.model()->mainItem()->tag(), QStringLiteral("Report"));
    EXPECT_TRUE(report.checkStructure());

    // A header without a body: the file exists and was saved by the model itself, so the check
    // fails on the structure alone.
    RepModel broken(QStringLiteral("Report"));
    broken.addRepItem(nullptr, QStringLiteral("ReportHeader"), QString(), QString());
    const QString path = dir.filePath(QStringLiteral("broken.xml"));
    ASSERT_TRUE(broken.saveReport(path));
    report.read(reportId, path);
    EXPECT_FALSE(report.checkStructure());
    report.reset();
    EXPECT_TRUE(report.checkStructure());
    // Set-up cleared the marks, so this one comes from the second read or from the reset; the
    // check does not tell which.
    EXPECT_TRUE(entityChanged());
}

TEST_F(StepReportTest, AddingTagsTheMeasurementOnceAndMarksTheEntity) {
    const meas_index_struc m = measurement(0);
    const RepItemData data = finding(QStringLiteral("m0"));
    bool changed = false;
    RepItem* item = report.addWithKey(nullptr, &data, &m, viewer.get(), &changed, QStringLiteral("name"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(reported(m));
    EXPECT_TRUE(entityChanged());
    EXPECT_EQ(report.find(&data), item);
    EXPECT_EQ(report.parentOf(item), report.bodyItem());

    // The same key again gives back the existing item. The flag still holds true from the first
    // call, so this also shows that the call writes false when no tag changes.
    EXPECT_EQ(report.addWithKey(nullptr, &data, &m, viewer.get(), &changed, QStringLiteral("name")), item);
    EXPECT_FALSE(changed);
    EXPECT_EQ(report.reportedCount(), 1);

    // Without a measurement: the entity is not marked and changed is left alone.
    host::world().windows.changedEntities.clear();
    // Preset to true, so a call that wrote false would be noticed.
    changed = true;
    const RepItemData level(QStringLiteral("Level"), "name", QStringLiteral("top"));
    ASSERT_NE(report.addWithKey(nullptr, &level, nullptr, viewer.get(), &changed, QStringLiteral("name")), nullptr);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(entityChanged());
}

TEST_F(StepReportTest, ARefusedTagTakesTheNewFindingOutAgain) {
    const meas_index_struc m = measurement(1);
    const RepItemData data = finding(QStringLiteral("m1"));
    // The next tag call fails with error 5. The finding must then be gone from the model, and the
    // entity must stay unmarked.
    host::testing::failCall("setReportedTag", 1, 5);
    EXPECT_THROW(report.addWithKey(nullptr, &data, &m, viewer.get(), nullptr, QStringLiteral("name")),
                 InternalException);
    EXPECT_EQ(report.reportedCount(), 0);
    EXPECT_FALSE(reported(m));
    EXPECT_FALSE(entityChanged());
}

TEST_F(StepReportTest, GroupRemovalReportsChangedTagsInOrderAndARefusalKeepsTheFinding) {
    // The list below points into this vector, so it must not grow afterwards.
    std::vector<meas_index_struc> ms{measurement(0), measurement(1), measurement(2)};
    const RepItemData level(QStringLiteral("Level"), "name", QStringLiteral("node"));
    RepItem* node = report.addWithKey(nullptr, &level, nullptr, viewer.get(), nullptr, QStringLiteral("name"));
    // Tags are set directly in the viewer, so 0 and 2 count as reported and 1 does not.
    viewer->setReportedTag(&ms[0], true);
    viewer->setReportedTag(&ms[2], true);
    const QList<meas_index_struc*> list{&ms[0], &ms[1], &ms[2]};

    // The second clear is refused: the first is put back and the finding stays.
    host::testing::failCall("setReportedTag", 2, 5);
    QList<meas_index_struc*> changed;
    EXPECT_THROW(report.removeResults(node, list, viewer.get(), &changed), InternalException);
    EXPECT_TRUE(reported(ms[0]));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(report.find(&level), node);

    // The failure happened once and is spent, so the same call now goes through.
    EXPECT_TRUE(report.removeResults(node, list, viewer.get(), &changed));
    // Lists the measurements whose tag really changed, in input order: 0 and 2, without 1.
    EXPECT_EQ(changed, QList<meas_index_struc*>({&ms[0], &ms[2]}));
    EXPECT_EQ(report.find(&level), nullptr);
    EXPECT_FALSE(reported(ms[0]));
    EXPECT_TRUE(entityChanged());
}

TEST_F(StepReportTest, SingleRemovalNeedsAMeasurementAndKeepsTheFindingWhenRefused) {
    const meas_index_struc m = measurement(3);
    const RepItemData data = finding(QStringLiteral("m3"));
    RepItem* item = report.addWithKey(nullptr, &data, &m, viewer.get(), nullptr, QStringLiteral("name"));
    // The null measurement is refused before the finding is taken out; the steps below go on using
    // the same item.
    try {
        report.removeMeasurement(item, nullptr, viewer.get());
        ADD_FAILURE() << "no exception";
    } catch (const InternalException& e) {
        EXPECT_EQ(e.getErrNumber(), jov::kMissingArgument);
    }
    host::testing::failCall("setReportedTag", 1, 5);
    EXPECT_THROW(report.removeMeasurement(item, &m, viewer.get()), InternalException);
    EXPECT_EQ(report.find(&data), item);
    EXPECT_TRUE(report.removeMeasurement(item, &m, viewer.get()));
    EXPECT_EQ(report.find(&data), nullptr);
    EXPECT_FALSE(reported(m));

    // A report on which create() was never called answers with false and null instead of throwing.
    StepReport none;
    EXPECT_FALSE(none.removeMeasurement(nullptr, &m, viewer.get()));
    EXPECT_EQ(none.find(&data), nullptr);
}

}  // namespace
