// Fuzz target: the job folder loader over arbitrary bytes as the folder's "job.json"; a job that
// loads is then listed through the host calls the module makes of every step.
#include "gen.h"
#include "tav.h"
#include "tav_net_layers.h"
#include "testing.h"
#include "world/HostWorld.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* scratch = nullptr;

// What the module asks of a loaded step: its checklists and each one's actions.
void walkStep(int stpid) {
    char** names = nullptr;
    int* ids = nullptr;
    int* counts = nullptr;
    int count = 0;
    bool revision = false;
    if (tav__jov_get_chklists(stpid, &names, &ids, &counts, &count, &revision) != 0) return;
    for (int i = 0; i < count; ++i) {
        int type = -1;
        tav__act_get_type(ids[i], &type);
    }
    gen__mem_free(ids);
    gen__mem_free(counts);
    // The board geometry the viewer draws: every net's layers and the extent of its features.
    const host::Step* step = host::world().step(stpid);
    for (size_t n = 0; step && n < step->nets.size(); ++n) {
        NetLayerEntry* entries = nullptr;
        int entryCount = 0;
        if (tav__net_get_layers_in_net(stpid, 0, static_cast<int>(n) + 1, &entries, &entryCount) == 0)
            gen__mem_free(entries);
        for (const host::NetFeature& f : step->nets[n].features)
            for (const host::Layer& l : step->layers)
                if (l.name == f.layer) static_cast<void>(l.featureBounds(f.feature));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    scratch = new QTemporaryDir;
    if (!scratch->isValid()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::testing::reset();
    QFile file(scratch->filePath("job.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    QString error;
    const int jobid = host::loadJob(scratch->path(), &error);
    if (jobid < 0 && error.isEmpty()) std::abort();  // a refusal always says why
    if (jobid >= 0)
        for (const auto& step : host::world().job(jobid)->steps) walkStep(step->id);
    host::testing::reset();
    return 0;
}
