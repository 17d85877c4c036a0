#include "host_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using JobLoaderTest = HostTest;

namespace {

QString writeJob(const QTemporaryDir& dir, const QByteArray& json) {
    QFile f(dir.path() + "/job.json");
    f.open(QIODevice::WriteOnly);
    f.write(json);
    return dir.path();
}

}  // namespace

TEST_F(JobLoaderTest, SampleJobBecomesEntitiesOfTheRightTypes) {
    const int libid = loadSampleJob("library");
    const int jobid = loadSampleJob("demo_board");
    host::World& w = host::world();
    EXPECT_EQ(w.libraryJobId, libid);
    ASSERT_EQ(tav_table[jobid].type, TAV_ENT_TYPE_JOB);

    const host::Job* job = w.job(jobid);
    ASSERT_EQ(job->steps.size(), 1u);
    const host::Step& step = *job->steps[0];
    EXPECT_EQ(step.name, "pcb");
    EXPECT_EQ(tav_table[step.id].type, TAV_ENT_TYPE_STP);
    EXPECT_EQ(tav_table[step.id].parent, jobid);
    EXPECT_EQ(w.step(step.id), &step);
    EXPECT_GE(step.layers.size(), 10u);
    EXPECT_EQ(tav_table[step.layers[0].id].type, TAV_ENT_TYPE_LYR);
    ASSERT_GE(step.checklists.size(), 5u);
    EXPECT_EQ(tav_table[step.checklists[0].id].type, TAV_ENT_TYPE_CHK);

    size_t measurements = 0;
    bool severities[4] = {};
    for (const auto& chk : step.checklists)
        for (const auto& act : chk.actions)
            for (const auto& cat : act.categories)
                for (const auto& m : cat.measurements) {
                    ++measurements;
                    severities[m.severity] = true;
                }
    EXPECT_GT(measurements, 300u);
    EXPECT_TRUE(severities[0] && severities[1] && severities[2]);

    const host::Job* library = w.job(libid);
    EXPECT_EQ(library->steps[0]->name, "checklib");
}

TEST_F(JobLoaderTest, BadFilesAreRefusedWithoutEntities) {
    struct Case {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"not json", "{ nope"},
        {"no name", R"({"steps": []})"},
        {"layer out of range", R"({"name":"j","steps":[{"name":"s","layers":[],"checklists":[{"name":"c",
            "actions":[{"name":"a","categories":[{"name":"k","meas":[[1,0,1,1,3]]}]}]}]}]})"},
        {"severity out of range", R"({"name":"j","steps":[{"name":"s","checklists":[{"name":"c",
            "actions":[{"name":"a","categories":[{"name":"k","meas":[[1,7,1,1]]}]}]}]}]})"},
        {"pad without a size", R"({"name":"j","steps":[{"name":"s","layers":[{"name":"top","pads":[[1,2,0,1]]}]}]})"},
        {"pad of text", R"({"name":"j","steps":[{"name":"s","layers":[{"name":"top","pads":[[1,"x",1,1]]}]}]})"},
        {"short track", R"({"name":"j","steps":[{"name":"s","layers":[{"name":"top","tracks":[[1,2,3,4]]}]}]})"},
        {"net feature without a number", R"({"name":"j","steps":[{"name":"s","nets":[{"name":"n",
            "features":[["top"]]}]}]})"},
        {"repeated key", R"({"name":"j","steps":[{"name":"s","layers":[],"layers":[]}]})"},
        {"repeated key spelt with an escape", R"({"name":"k","steps":[{"n\u0061me":{},"name":{}}]})"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QString error;
        EXPECT_EQ(host::loadJob(writeJob(dir, c.json), &error), -1) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(num_tav_table, 1) << c.what;
        EXPECT_TRUE(host::world().jobs.empty()) << c.what;
    }
    QString error;
    EXPECT_EQ(host::loadJob("/nonexistent/folder", &error), -1);
}

TEST_F(JobLoaderTest, SameJobTwiceIsRefused) {
    loadSampleJob("library");
    QString error;
    EXPECT_EQ(host::loadJob(QStringLiteral(JOV_SAMPLES_DIR "/jobs/library"), &error), -1);
    EXPECT_TRUE(error.contains("loaded already"));
}

TEST_F(JobLoaderTest, SavedTagsAreReadBackAndBadLinesSkipped) {
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(JOV_SAMPLES_DIR "/jobs/demo_board/job.json"), dir.filePath("job.json"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("pcb"));
    QFile tags(dir.filePath("pcb/measurement_tags.txt"));
    ASSERT_TRUE(tags.open(QIODevice::WriteOnly));
    tags.write(
        "signal_checks\t0\t0\t3\t8\n"  // reported
        "signal_checks\t0\t0\t99999\t8\n"  // no such measurement
        "signal_checks\t-1\t0\t0\t8\n"
        "no_such_checklist\t0\t0\t0\t8\n"
        "signal_checks\t0\t0\tx\t8\n"
        "broken line\n");
    tags.close();
    QString error;
    const int jobid = host::loadJob(dir.path(), &error);
    ASSERT_GE(jobid, 1) << error.toStdString();
    int tagged = 0;
    for (const host::Checklist& c : host::world().job(jobid)->steps[0]->checklists)
        for (const host::Action& a : c.actions)
            for (const host::Category& cat : a.categories)
                for (const host::Measurement& m : cat.measurements) tagged += m.tags != 0;
    EXPECT_EQ(tagged, 1);
    const host::Checklist* chk = nullptr;
    for (const host::Checklist& c : host::world().job(jobid)->steps[0]->checklists)
        if (c.name == "signal_checks") chk = &c;
    ASSERT_NE(chk, nullptr);
    EXPECT_EQ(chk->actions[0].categories[0].measurements[3].tags, host::TagReported);
}

TEST_F(JobLoaderTest, BoardGeometryAndNetResults) {
    QTemporaryDir dir;
    const QByteArray json = R"({"name":"j","steps":[{"name":"s",
        "layers":[{"name":"top","features":[[[0,0],[1,0],[1,1]]],"pads":[[10,20,2,1,false],[5,5,1,1]],
                   "tracks":[[0,0,4,0,0.5]]}],
        "nets":[{"name":"A","layers":["top"],"features":[["top",2],["top",3]]}],
        "checklists":[{"name":"c","actions":[{"name":"a","categories":[{"name":"k","meas":[[0,0,1,1,0],
            [0,0,10,20,0,0,{"kind":1,"cad":[0],"current":[0,5],"text":"Broken Net A in Layer top"}]]}]}]}]}]})";
    QString error;
    const int jobid = host::loadJob(writeJob(dir, json), &error);
    ASSERT_GE(jobid, 1) << error.toStdString();
    const host::Step& step = *host::world().job(jobid)->steps[0];
    const host::Layer& top = step.layers[0];
    ASSERT_EQ(top.featureCount(), 4);
    EXPECT_FALSE(top.pads[0].round);
    EXPECT_TRUE(top.pads[1].round);
    // Numbers: the outline, then the pads, then the tracks.
    EXPECT_EQ(top.featureBounds(1), QRectF(9, 19.5, 2, 1));
    EXPECT_EQ(top.featureBounds(3), QRectF(-0.25, -0.25, 4.5, 0.5));
    EXPECT_TRUE(top.featureBounds(4).isNull());
    EXPECT_TRUE(top.featureBounds(-1).isNull());
    ASSERT_EQ(step.nets[0].features.size(), 2);
    EXPECT_EQ(step.nets[0].features[1].feature, 3);
    const host::Category& cat = step.checklists[0].actions[0].categories[0];
    ASSERT_EQ(cat.netResults.size(), 1u);
    const host::NetResult& net = cat.netResults.at(1);
    EXPECT_EQ(net.kind, 1);
    EXPECT_EQ(net.currentNets, (std::vector<int>{0, 5}));
    EXPECT_EQ(net.text, "Broken Net A in Layer top");
}
