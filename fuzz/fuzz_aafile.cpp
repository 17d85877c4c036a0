// Fuzz target: the assessment-area loader over arbitrary bytes. The first byte picks how the rest
// reaches the loader: 0 as the plain XML file, 1 enciphered as it stands, 2 packed and enciphered
// as the store saves it, 3 as the stored file itself.
#include "model/jov_aaman.h"
#include "testing.h"
#include "world/HostInstall.h"

#include "gen.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* scratch = nullptr;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray sealedAsItStands(const QByteArray& text) {
    QByteArray out(static_cast<int>(gen__crypt_encrypt_max_len(GEN_CRYPT_PLAIN, text.size())), '\0');
    size_t length = 0;
    if (gen__crypt_encrypt_buffer(GEN_CRYPT_PLAIN, text.constData(), text.size(), out.size(), out.data(), &length) != 0)
        std::abort();
    out.truncate(static_cast<int>(length));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QString error;
    if (!host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) {
        std::fprintf(stderr, "fuzz_aafile: %s\n", qPrintable(error));
        std::abort();
    }
    scratch = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The host keeps its log and journal; forget them so that memory stays flat across runs.
    host::testing::clearLog();
    host::testing::clearJournal();
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    const int form = data[0] & 3;
    const QString file = scratch->filePath(form == 0 ? "aaJov.xml" : "aaJov.xmlz");
    QByteArray stored = body;
    if (form == 1) stored = sealedAsItStands(body);
    if (form == 2 && !AssessmentAreaStore::encipher(body, file, stored)) std::abort();
    if (!writeFile(file, stored)) std::abort();

    AssessmentAreaStore store;
    const bool loaded = form == 0 ? store.load(file, QStringLiteral(JOV_SAMPLES_DIR "/install/all/aaJov.xml"), false)
                                  : store.load(file, QStringLiteral(JOV_INSTALL_DIR "/all/aaJov.xmlz"), true);
    for (int area = -1; area <= 11; ++area) {
        store.views(area);
        store.isAreaEmpty(area);
        store.categoryWeight(area, "signal_layer_checks", "x:p2p;1");
        store.maxCategoryWeight(area, "signal_layer_checks");
    }
    store.areaTypeOf("signal_layer_checks", "p2p");
    if (loaded) store.save();
    return 0;
}
