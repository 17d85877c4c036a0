// The stored form of the customization file: enciphered round trip, damaged input, saving.
#include "areas_fixture.h"
#include "model/jov_backupfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/resource.h>
#include <csignal>

using host::testing::failCall;
using host::testing::lastArgs;

using AreaFileTest = AreasTest;

namespace {

const QByteArray kSmall =
    "<aaJOVRoot><AssessmentAreas><Etch><RegularAction name=\"e\" weight=\"33\"/></Etch>"
    "</AssessmentAreas><ExcludedChecklists/><Views/></aaJOVRoot>";

}  // namespace

TEST_F(AreaFileTest, SaveAndLoadThroughTheEncipheredForm) {
    const QString file = copy(builtIn(), "aaJov.xmlz");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, builtIn(), true));
    QDomElement excluded = store.document().elementsByTagName("ExcludedChecklists").at(0).toElement();
    QDomElement checklist = store.document().createElement("Checklist");
    checklist.setAttribute("name", "drill_checks");
    excluded.appendChild(checklist);
    const QString saved = path("saved.xmlz");
    ASSERT_TRUE(store.saveAs(saved));
    EXPECT_EQ(store.filePath(), saved);
    EXPECT_EQ(lastArgs("gen__crypt_encrypt_max_len").substr(0, 5), "4102,");

    const QByteArray bytes = read(saved);
    EXPECT_FALSE(bytes.contains("aaJOVRoot"));
    EXPECT_FALSE(bytes.contains("drill_checks"));

    AssessmentAreaStore other;
    ASSERT_TRUE(other.load(saved, builtIn(), true));
    EXPECT_EQ(other.excludedChecklists(), QStringList{"drill_checks"});
    EXPECT_EQ(other.categoryWeight(0, "signal_layer_checks", "p2p"), 90);
    EXPECT_EQ(other.document().toByteArray(1), store.document().toByteArray(1));
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(AreaFileTest, PackingFailureFallsBackToThePlainMode) {
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(write("aaJov.xmlz", sealed(kSmall)), builtIn(), true));
    failCall("gen__compress_gzip_buffer", 1, 77);
    const QString saved = path("plain.xmlz");
    ASSERT_TRUE(store.saveAs(saved));
    EXPECT_EQ(internalLines(),
              (std::vector<std::string>{("File " + saved.toStdString() + " compression failed. Error 77.")}));
    const int length = store.document().toByteArray(1).size();
    EXPECT_EQ(lastArgs("gen__crypt_encrypt_max_len"), "6, " + std::to_string(length));
    EXPECT_EQ(lastArgs("gen__crypt_encrypt_buffer").substr(0, 2), "6,");

    AssessmentAreaStore other;
    ASSERT_TRUE(other.load(saved, builtIn(), true));
    EXPECT_EQ(other.actionWeight(0, "e"), 33);
}

TEST_F(AreaFileTest, DamagedFilesFailToLoadAndKeepTheAreas) {
    const QByteArray good = sealed(kSmall);
    QByteArray packedHuge = QByteArray("HGZ1") + QByteArray::fromHex("0000000001000000") + "junk";
    QByteArray deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;  // the start of the logged line
    };
    const Case cases[] = {
        {"empty", QByteArray(), "Empty assessment area file."},
        {"truncated", good.left(good.size() / 2), "Decryption error 101003."},
        {"foreign", QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000000000000000", 60),
         "Decryption error 101003."},
        {"plain text", kSmall, "Decryption error 101003."},
        {"unpacked size beyond the limit", sealedPlain(packedHuge),
         "Unpacked assessment area file of 4294967296 bytes"},
        {"damaged packed stream", sealedPlain(QByteArray("HGZ1") + QByteArray::fromHex("1000000000000000") + "notgzip"),
         "Illegal header of compressed buffer. Error 101003."},
        {"text cut short", sealed(kSmall.left(60)), "Cannot read "},
        {"nested too deep", sealed(deep), "Cannot read "},
        {"entities expanding without bound", sealed(read(fixture("entity_expansion.xml"))), "Cannot read "},
    };
    for (const Case& c : cases) {
        AssessmentAreaStore store;
        ASSERT_TRUE(store.load(write("good.xmlz", good), builtIn(), true));
        host::testing::clearLog();
        const QString bad = write("bad.xmlz", c.bytes);
        EXPECT_FALSE(store.load(bad, builtIn(), true)) << c.what;
        const auto lines = internalLines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << c.what << ": " << lines[0];
        EXPECT_EQ(store.actionWeight(0, "e"), 33) << c.what;
        EXPECT_EQ(store.document().toByteArray(1).count("name=\"e\""), 1) << c.what;
    }
}

TEST_F(AreaFileTest, OversizedFileIsNotRead) {
    QFile file(path("huge.xmlz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(AssessmentAreaStore::kMaxFileSize + 1));  // sparse: no disk space used
    file.close();
    AssessmentAreaStore store;
    EXPECT_FALSE(store.load(file.fileName(), builtIn(), true));
    EXPECT_EQ(internalLines(),
              (std::vector<std::string>{"File " + file.fileName().toStdString() + " is larger than 16777216 bytes."}));
    EXPECT_EQ(host::testing::callCount("gen__crypt_decrypt_buffer"), 0);
}

TEST_F(AreaFileTest, TrailingZeroBytesAfterTheDocumentAreIgnored) {
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(write("aaJov.xmlz", sealed(kSmall + QByteArray(40, '\0') + "garbage")), builtIn(), true));
    EXPECT_EQ(store.actionWeight(0, "e"), 33);
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(AreaFileTest, MissingFileAndDefaultsAreReported) {
    AssessmentAreaStore store;
    EXPECT_FALSE(store.load(path("none.xmlz"), builtIn(), true));
    EXPECT_EQ(internalLines().size(), 1u);

    host::testing::clearLog();
    // Without defaults the file's own content is all there is; nothing is copied.
    ASSERT_TRUE(store.load(write("aaJov.xmlz", sealed(kSmall)), path("none.xmlz"), true));
    EXPECT_EQ(store.actionWeight(0, "e"), 33);
    EXPECT_TRUE(store.isAreaEmpty(1));
    EXPECT_FALSE(internalLines().empty());

    // A defaults file of another root completes nothing.
    host::testing::clearLog();
    const QString foreign = write("foreign.xmlz", sealed("<Other><AssessmentAreas><Solder><RegularAction name=\"s\"/>"
                                                         "</Solder></AssessmentAreas></Other>"));
    AssessmentAreaStore other;
    ASSERT_TRUE(other.load(write("aaJov.xmlz", sealed(kSmall)), foreign, true));
    EXPECT_TRUE(other.isAreaEmpty(1));
    EXPECT_EQ(internalLines().front(), "File " + foreign.toStdString() + " is not an assessment area file.");
}

TEST_F(AreaFileTest, FailedEncipheringKeepsTheOldFile) {
    const QString file = write("aaJov.xmlz", sealed(kSmall));
    const QByteArray before = read(file);
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, true));
    host::testing::clearLog();
    failCall("gen__crypt_encrypt_buffer", 1, 55);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(internalLines(),
              (std::vector<std::string>{("File " + file.toStdString() + " encryption failed. Error 55.")}));
    EXPECT_EQ(read(file), before);
    EXPECT_FALSE(QFileInfo::exists(file + ".bak"));
    ASSERT_TRUE(store.reload());
    EXPECT_EQ(store.actionWeight(0, "e"), 33);
}

TEST_F(AreaFileTest, WriteFailingHalfWayKeepsTheOldFile) {
    const QString file = write("aaJov.xml", kSmall);
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, false));
    // A document far larger than the file-size limit below.
    QDomElement etch = store.document().elementsByTagName("Etch").at(0).toElement();
    for (int i = 0; i < 2000; ++i) {
        QDomElement action = store.document().createElement("RegularAction");
        action.setAttribute("name", QString("action_%1").arg(i));
        etch.appendChild(action);
    }
    host::testing::clearLog();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = store.save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(read(file), kSmall);
    EXPECT_FALSE(QFileInfo::exists(file + ".bak"));
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{"aaJov.xml"}) << "no temporary file is left";
}

TEST_F(AreaFileTest, FailedCommitPutsThePreviousFileBack) {
    const QString file = write("aaJov.xml", kSmall);
    QSaveFile save(file);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write("newer");
    save.cancelWriting();  // its commit now fails, as a full disk would make it
    QString error;
    EXPECT_FALSE(jov::commitKeepingBackup(save, file, file + ".bak", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(file), kSmall);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{"aaJov.xml"}) << "no backup or temporary file";
}

TEST_F(AreaFileTest, SaveKeepsThePreviousFileAsBackup) {
    const QString file = write("aaJov.xml", kSmall);
    write("aaJov.xml.bak", "older");
    AssessmentAreaStore store;
    ASSERT_TRUE(store.load(file, file, false));
    store.document().elementsByTagName("RegularAction").at(0).toElement().setAttribute("weight", "44");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(read(file + ".bak"), kSmall);
    ASSERT_TRUE(store.reload());
    EXPECT_EQ(store.actionWeight(0, "e"), 44);

    host::testing::clearLog();
    EXPECT_FALSE(store.saveAs(path("no/such/folder/aaJov.xml")));
    EXPECT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(store.filePath(), file);
}
