// Fuzz target: the ERF rule-model parser over arbitrary bytes, read as the readable text and, when
// the first byte is odd, in the host's packed form; a parsed file is walked as the viewer walks it.
#include "ERFData.h"
#include "gen.h"
#include "testing.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void walk(const host::ErfFile& file) {
    for (const auto& model : file.models) {
        for (ERFParam* p : model->getParams()) {
            (void)p->getName().size();
            (void)p->getType()->getPossibleValues().size();
            p->setCurrentValue(p->getValue());
        }
        for (ERFVar* v : model->getVars()) (void)v->getValue().size();
        for (ERFRange* r : model->getRanges()) (void)(r->getRangeDescription().size() + r->getType());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    host::testing::reset();
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    if (data[0] & 1) {
        std::vector<char> packed(static_cast<size_t>(bytes.size()) + 1024);
        size_t length = 0;
        if (gen__compress_gzip_buffer(1, 1, bytes.constData(), static_cast<size_t>(bytes.size()), packed.size(),
                                      packed.data(), &length) != 0)
            return 0;
        bytes = QByteArray(packed.data(), static_cast<int>(length));
        // Damage the packed stream too: the last byte of the input flips a byte inside it.
        if (size > 2 && (data[size - 1] & 0x80) && length > 12)
            bytes.data()[12 + data[size - 1] % (length - 12)] ^= 0x5a;
    }
    host::ErfFile file;
    QString error;
    if (host::parseErfFile(bytes, &file, &error)) walk(file);
    return 0;
}
