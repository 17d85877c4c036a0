// The stand-in host's administrator login service on a scratch copy of the sample install tree: a
// password change is stored in the tree's host configuration file, or it does not happen.
#include "host_fixture.h"

#include "pim.h"
#include "world/BridgeWorld.h"
#include "world/HostInstall.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <sodium.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr char kPassword[] = "jov-admin";  // the sample install's (README)
constexpr char kNewPassword[] = u8"n3w-s\u00e9cret";  // UTF-8, as the dialogue sends it
const QString kHashKey = QStringLiteral("admin_password_hash");

class AdminLoginServiceTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        install = scratch.filePath(QStringLiteral("install"));
        useFreshTree();
    }
    // A new copy of the sample install tree, in use by the host.
    void useFreshTree() {
        ASSERT_TRUE(QDir(install).removeRecursively());
        ASSERT_TRUE(copyTree(QStringLiteral(JOV_SAMPLES_DIR "/install"), install));
        QString error;
        ASSERT_TRUE(host::useInstallFolder(install, &error)) << error.toStdString();
    }
    // Every key of the install tree's configuration file with its value.
    QMap<QString, QString> storedConfig() const {
        QSettings config(install + "/" + host::kHostConfigFile, QSettings::IniFormat);
        config.setIniCodec("UTF-8");
        QMap<QString, QString> values;
        for (const QString& key : config.allKeys()) values[key] = config.value(key).toStringList().join(',');
        return values;
    }
    QTemporaryDir scratch;
    QString install;
};

TEST_F(AdminLoginServiceTest, AChangeIsStoredInTheInstallTreeBesideTheOtherKeys) {
    const QMap<QString, QString> before = storedConfig();
    ASSERT_TRUE(before.contains(kHashKey));
    ASSERT_EQ(pim__login_change_admin_password(kPassword, kNewPassword), 0);
    QMap<QString, QString> after = storedConfig();
    const QString hash = after.take(kHashKey);
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2"))) << hash.toStdString();
    EXPECT_NE(hash, before.value(kHashKey));
    EXPECT_EQ(hash.toStdString(), host::world().config["admin_password_hash"]);
    QMap<QString, QString> others = before;
    others.remove(kHashKey);
    EXPECT_EQ(after, others) << "the other keys are kept as they were";
    QFile file(install + "/" + host::kHostConfigFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("n3w-s")) << "only the hash is stored";

    // A host started afresh on the tree takes the new password only.
    host::testing::reset();
    QString error;
    ASSERT_TRUE(host::useInstallFolder(install, &error)) << error.toStdString();
    EXPECT_NE(pim__login_admin(kPassword), 0);
    EXPECT_EQ(pim__login_admin(kNewPassword), 0);
}

TEST_F(AdminLoginServiceTest, AChangeThatCannotBeStoredFailsAndTheOldPasswordStays) {
    struct Case {
        const char* what;
        std::function<void()> breakTree;
    };
    const QString misc = install + "/misc";
    const Case cases[] = {
        {"no install tree", [] { host::world().installFolder.clear(); }},
        {"the configuration folder is a file",
         [&] {
             ASSERT_TRUE(QDir(misc).removeRecursively());
             QFile blocker(misc);
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         }},
        {"the configuration file is a folder",
         [&] {
             ASSERT_TRUE(QDir(misc).removeRecursively());
             ASSERT_TRUE(QDir().mkpath(install + "/" + host::kHostConfigFile));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFreshTree();
        const std::string hash = host::world().config["admin_password_hash"];
        ASSERT_FALSE(hash.empty());
        c.breakTree();
        host::testing::clearLog();
        EXPECT_EQ(pim__login_change_admin_password(kPassword, kNewPassword), host::kHostFileError);
        EXPECT_EQ(host::world().config["admin_password_hash"], hash);
        EXPECT_NE(pim__login_admin(kNewPassword), 0);
        EXPECT_EQ(pim__login_admin(kPassword), 0);
        bool warned = false;
        for (const std::string& line : host::testing::logLines("WARNING")) {
            warned = warned || line.find("The administrator password was not changed") != std::string::npos;
            EXPECT_EQ(line.find("n3w-s"), std::string::npos);
            EXPECT_EQ(line.find(kPassword), std::string::npos);
        }
        EXPECT_TRUE(warned);
    }
}

// The host's hash of kPassword at the given cost.
std::string hashAt(unsigned long long passes, size_t memory) {
    char hash[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str(hash, kPassword, std::strlen(kPassword), passes, memory), 0);
    return hash;
}

// Verifying runs the stored hash's own cost: one asking for more than the host writes is refused
// unverified, even when it is the right password's; the host's own hashes verify.
TEST_F(AdminLoginServiceTest, AStoredHashCostlierThanTheHostWritesIsRefused) {
    const std::string sample = host::world().config["admin_password_hash"];
    const std::string tail = sample.substr(sample.find("$m="));  // "$m=65536,t=2,p=1$salt$hash"
    const std::string salted = tail.substr(tail.find("p=1$") + 3);
    const std::string head = "$argon2id$v=19$";
    struct Case {
        const char* what;
        std::string hash;
        bool refused;
    };
    const Case cases[] = {
        {"the sample's", sample, false},
        {"written now", hashAt(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE), false},
        {"cheaper", hashAt(1, crypto_pwhash_MEMLIMIT_MIN * 2), false},
        {"one pass more", hashAt(crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_INTERACTIVE), true},
        {"twice the memory", hashAt(1, crypto_pwhash_MEMLIMIT_INTERACTIVE * 2), true},
        {"4 TiB of memory", head + "m=4294967295,t=2,p=1" + salted, true},
        {"a hundred passes", head + "m=65536,t=100,p=1" + salted, true},
        {"four lanes", head + "m=65536,t=2,p=4" + salted, true},
        {"a cost past any number", head + "m=99999999999999999999999,t=2,p=1" + salted, true},
        {"another algorithm", "$argon2i$v=19$m=65536,t=2,p=1" + salted, true},
        {"no cost", head + salted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::world().config["admin_password_hash"] = c.hash;
        host::testing::clearLog();
        EXPECT_EQ(pim__login_admin(kPassword) != 0, c.refused) << c.hash;
        bool warned = false;
        for (const std::string& line : host::testing::logLines("WARNING"))
            warned = warned || line.find("The administrator password hash is refused") != std::string::npos;
        EXPECT_EQ(warned, c.refused);
        EXPECT_EQ(pim__login_is_admin(), c.refused ? 0 : 1);
    }
}

}  // namespace
