// jov_aafile: checks a readable assessment-area file and writes its enciphered form with the
// host's key, for the install tree.
//   jov_aafile <install folder> <source.xml> <target.xmlz>
#include "model/jov_aaman.h"
#include "testing.h"
#include "world/HostInstall.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "jov_aafile: %s\n", qPrintable(text));
    for (const std::string& line : host::testing::logLines("INTERNAL")) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: jov_aafile <install folder> <source.xml> <target.xmlz>\n");
        return 2;
    }
    const QString install = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    QString error;
    if (!host::useInstallFolder(install, &error)) return fail(error);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(source + ": " + in.errorString());
    const QByteArray text = in.readAll();

    // The source must load as it stands; a copy is loaded so that nothing is written beside it.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath("aaJov.xml");
    if (!scratch.isValid() || !QFile::copy(source, copy)) return fail("cannot copy " + source);
    AssessmentAreaStore store;
    store.setAllAreas(true);
    if (!store.load(copy, copy, false)) return fail(source + " does not load");
    if (QFile::exists(copy + ".bak")) return fail(source + " is incomplete: loading it changed it");

    QByteArray sealed;
    if (!AssessmentAreaStore::encipher(text, target, sealed)) return fail("cannot encipher " + source);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(sealed) != sealed.size() || !out.commit())
        return fail(target + ": " + out.errorString());
    return 0;
}
