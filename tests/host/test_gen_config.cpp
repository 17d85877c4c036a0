// The host's product folders, configuration values, and compression and encryption of buffers.
#include "host_fixture.h"

#include "gen.h"
#include "world/HostInstall.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

using GenConfigTest = HostTest;

namespace {

const char kKey[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

std::vector<char> pack(const std::string& text, int* status) {
    std::vector<char> out(text.size() + 64);
    size_t length = 0;
    *status = gen__compress_gzip_buffer(-1, 1, text.data(), text.size(), out.size(), out.data(), &length);
    out.resize(length);
    return out;
}

std::vector<char> seal(int mode, const std::vector<char>& in, int* status) {
    std::vector<char> out(gen__crypt_encrypt_max_len(mode, in.size()));
    size_t length = 0;
    *status = gen__crypt_encrypt_buffer(mode, in.data(), in.size(), out.size(), out.data(), &length);
    out.resize(length);
    return out;
}

int open(const std::vector<char>& in, std::vector<char>& out) {
    out.assign(in.size() + 10, '\0');
    size_t length = 0;
    const int status = gen__crypt_decrypt_buffer(0, in.data(), in.size(), out.size(), out.data(), &length);
    out.resize(length);
    return status;
}

}  // namespace

TEST_F(GenConfigTest, PackedFormRoundTripAndTest) {
    const std::string text(5000, 'x');
    int status = -1;
    const std::vector<char> packed = pack(text, &status);
    ASSERT_EQ(status, 0);
    EXPECT_LT(packed.size(), text.size() / 10);

    bool compressed = false;
    size_t unpacked = 0;
    EXPECT_EQ(gen__compress_test_buffer(packed.data(), &compressed, &unpacked), 0);
    EXPECT_TRUE(compressed);
    EXPECT_EQ(unpacked, text.size());
    EXPECT_EQ(gen__compress_test_buffer("<aaJOVRoot/>", &compressed, &unpacked), 0);
    EXPECT_FALSE(compressed);

    std::vector<char> out(text.size());
    size_t length = 0;
    ASSERT_EQ(gen__compress_gunzip_buffer(packed.data(), packed.size(), out.size(), out.data(), &length), 0);
    EXPECT_EQ(std::string(out.data(), length), text);

    // Too small an output, a cut stream, a wrong length in the header.
    EXPECT_EQ(gen__compress_gunzip_buffer(packed.data(), packed.size(), 10, out.data(), &length), GEN_ST_BUFFER_SMALL);
    EXPECT_EQ(gen__compress_gunzip_buffer(packed.data(), packed.size() - 5, out.size(), out.data(), &length),
              GEN_ST_BAD_DATA);
    std::vector<char> lying = packed;
    lying[4] = static_cast<char>(lying[4] - 1);
    EXPECT_EQ(gen__compress_gunzip_buffer(lying.data(), lying.size(), out.size(), out.data(), &length),
              GEN_ST_BAD_DATA);
    std::vector<char> small(20);
    EXPECT_EQ(gen__compress_gzip_buffer(-1, 1, text.data(), text.size(), small.size(), small.data(), &length),
              GEN_ST_BUFFER_SMALL);
    EXPECT_EQ(gen__compress_gzip_buffer(12, 1, text.data(), text.size(), out.size(), out.data(), &length),
              GEN_ST_BAD_ARGUMENT);
}

TEST_F(GenConfigTest, EncipheringModesAndAuthentication) {
    host::world().config["gen_crypt_key"] = kKey;
    const std::vector<char> plain = {'a', 'b', 'c'};
    for (int mode : {GEN_CRYPT_PACKED, GEN_CRYPT_PLAIN}) {
        int status = -1;
        const std::vector<char> box = seal(mode, plain, &status);
        ASSERT_EQ(status, 0) << mode;
        std::vector<char> out;
        ASSERT_EQ(open(box, out), 0) << mode;
        EXPECT_EQ(out, plain);
        // Any changed byte, also of the mode in the header, fails to authenticate.
        for (size_t at : {size_t(4), box.size() / 2, box.size() - 1}) {
            std::vector<char> changed = box;
            changed[at] = static_cast<char>(changed[at] ^ 0x02);
            EXPECT_EQ(open(changed, out), GEN_ST_BAD_DATA) << mode << " at " << at;
        }
    }
    EXPECT_EQ(gen__crypt_encrypt_max_len(0, 10), 0u);
    int status = -1;
    seal(0, plain, &status);
    EXPECT_EQ(status, GEN_ST_BAD_ARGUMENT);

    // Another key cannot open the box; without a key nothing is enciphered.
    const std::vector<char> box = seal(GEN_CRYPT_PLAIN, plain, &status);
    host::world().config["gen_crypt_key"] = std::string(64, 'f');
    std::vector<char> out;
    EXPECT_EQ(open(box, out), GEN_ST_BAD_DATA);
    host::world().config.erase("gen_crypt_key");
    seal(GEN_CRYPT_PLAIN, plain, &status);
    EXPECT_EQ(status, GEN_ST_NO_KEY);
}

TEST_F(GenConfigTest, ProductFoldersOfTheLevels) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("user"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("dc_a"));
    host::World& w = host::world();
    w.productFolders[16] = dir.filePath("user");
    w.productFolders[2] = dir.filePath("missing_system");
    w.designCentres["A"] = dir.filePath("dc_a");
    QFile(dir.filePath("user/aaJov.xmlz")).open(QIODevice::WriteOnly);

    struct Case {
        int level;
        const char* name;
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {16, "aaJov.xmlz", dir.filePath("user/aaJov.xmlz"), true},
        {16, "other", dir.filePath("user/other"), false},
        {16, "", dir.filePath("user"), true},
        {2, "", dir.filePath("missing_system"), false},
        {8, "", "", false},  // no current design centre
        {1, "aaJov.xmlz", "", false},
    };
    char path[512];
    for (const Case& c : cases) {
        bool exists = !c.exists;
        EXPECT_EQ(gen__kardo_get_dir(c.level, c.name, path, sizeof path, &exists), 0) << c.level << c.name;
        EXPECT_EQ(QString::fromLocal8Bit(path), c.path) << c.level << c.name;
        EXPECT_EQ(exists, c.exists) << c.level << c.name;
    }
    w.currentDesignCentre = "A";
    bool exists = false;
    EXPECT_EQ(gen__kardo_get_dir(8, "", path, sizeof path, &exists), 0);
    EXPECT_EQ(QString::fromLocal8Bit(path), dir.filePath("dc_a"));
    EXPECT_TRUE(exists);
    EXPECT_EQ(gen__kardo_get_dir(4, "", path, sizeof path, &exists), GEN_ST_BAD_ARGUMENT);
    EXPECT_EQ(gen__kardo_get_dir(16, "aaJov.xmlz", path, 4, &exists), GEN_ST_BUFFER_SMALL);
    EXPECT_STREQ(path, "");
}

TEST_F(GenConfigTest, InstallTreeAndConfigurationValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("misc"));
    QFile config(dir.filePath(host::kHostConfigFile));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[General]\nkex_no_yellow=true\nwidth=12\nname=abc\n");
    config.close();
    QString error;
    ASSERT_TRUE(host::useInstallFolder(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(host::world().installFolder, dir.path());
    EXPECT_EQ(host::world().productFolders[1], dir.path() + "/all");

    const std::tuple<const char*, bool, int> cases[] = {
        {"kex_no_yellow", true, 1},
        {"width", true, 12},
        {"absent", false, -7},
    };
    for (const auto& [name, known, value] : cases) {
        int v = -7;
        bool exists = !known;
        EXPECT_EQ(gen__cfg_get(name, &v, &exists), 0) << name;
        EXPECT_EQ(exists, known) << name;
        EXPECT_EQ(v, value) << name;
    }
    int v = 0;
    bool exists = false;
    EXPECT_EQ(gen__cfg_get("name", &v, &exists), GEN_ST_NOT_A_NUMBER);

    EXPECT_FALSE(host::useInstallFolder(dir.filePath("nothing"), &error));
    EXPECT_FALSE(error.isEmpty());
}
