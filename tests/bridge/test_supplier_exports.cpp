// The supplier exports and the host look-ups around the module, through the exported functions.
#include "bridge_fixture.h"

#include "entry/jov_exports.h"
#include "gen.h"
#include "world/HostInstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <string>

namespace {

class SupplierExportsTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        ASSERT_EQ(initModule(), 0);
        auto& config = host::world().config;
        config["suppliers/names"] = "Acme|Cloudy";
        config["supplier.Acme/downloaded"] = "true";
        config["supplier.Acme/updated"] = "false";
        config["supplier.Acme/version"] = "3.0";
        config["supplier.Cloudy/cloud"] = "true";
    }
    // Every journal entry's arguments and every log line.
    static std::string everything() {
        std::string all;
        for (const host::Call& c : host::world().journal) all += c.name + "(" + c.args + ")\n";
        for (const std::string& line : host::testing::logLines()) all += line;
        return all;
    }
};

TEST_F(SupplierExportsTest, ForwardersPassTheirArgumentsAsTheTableTakesThem) {
    bool flag = false;
    EXPECT_EQ(jov__proxy_download_supplier(nullptr, &flag, 1, nullptr), 0);
    EXPECT_EQ(host::testing::lastArgs("downloadSupplier"), "1, 1");  // (a, 1, b, c, d)
    EXPECT_TRUE(flag) << "the cloud supplier became local";
    EXPECT_EQ(host::world().config["supplier.Cloudy/downloaded"], "true");
    bool downloaded = false;
    EXPECT_EQ(jov__proxy_download_supplier_no_login(nullptr, "Acme", "3.0", 0, &downloaded), 0);
    EXPECT_EQ(host::testing::lastArgs("downloadSupplierNoLogin"), "\"Acme\", \"3.0\", 1, 0");  // (a, b, c, 1, d, e)
    EXPECT_EQ(jov__proxy_is_supplier_downloaded("Acme", &downloaded), 0);
    EXPECT_TRUE(downloaded);
    // A host failure is logged and returned as it is.
    host::testing::failCall("isSupplierDownloaded", 1, 4711);
    EXPECT_EQ(jov__proxy_is_supplier_downloaded("Acme", &downloaded), 4711);
}

TEST_F(SupplierExportsTest, EntriesTheTableCheckDoesNotRequireAreTestedAtTheCall) {
    Dfm2Proxy table = host::testing::supplierTable();
    table.lumora_set_credentials = nullptr;
    table.download_suppliers_role = nullptr;
    table.get_image_for_category = nullptr;
    ASSERT_EQ(jov__proxy_init(nullptr, nullptr, nullptr, nullptr, &table), 0);
    host::testing::clearLog();
    EXPECT_EQ(jov__proxy_lumora_set_credentials("user", "token"), 824001);
    EXPECT_EQ(jov__proxy_download_suppliers_role("role", 0), 824001);
    char image[1025] = {0};
    char text[1025] = {0};
    EXPECT_EQ(jov__proxy_get_image_for_category("a", "c", image, text), 824001);
    ASSERT_EQ(internalLines().size(), 3u);
    EXPECT_EQ(checkText(internalLines()[0]), "jov_table_.lumora_set_credentials != 0");
}

TEST_F(SupplierExportsTest, CredentialsAreNeitherLoggedNorJournalled) {
    EXPECT_EQ(jov__proxy_lumora_set_credentials("alice@example", "s3cr3t-t0ken"), 0);
    bool downloaded = false;
    EXPECT_EQ(
        jov__proxy_download_supplier_guiless("Acme", "3.0", "alice@example", "s3cr3t-t0ken", "/tmp", 0, &downloaded),
        0);
    EXPECT_TRUE(downloaded);
    host::testing::failCall("downloadSupplierGuiless", 1, 4711);
    EXPECT_EQ(
        jov__proxy_download_supplier_guiless("Acme", "3.0", "alice@example", "s3cr3t-t0ken", "/tmp", 0, &downloaded),
        4711);
    const std::string all = everything();
    EXPECT_NE(all.find("downloadSupplierGuiless"), std::string::npos);
    EXPECT_EQ(all.find("alice@example"), std::string::npos) << all;
    EXPECT_EQ(all.find("s3cr3t-t0ken"), std::string::npos) << all;
}

// The question stands over the caller's widget, and the update it asks for gets that widget too.
TEST_F(SupplierExportsTest, UpdateQuestionAndItsDownloadHaveTheCallersParent) {
    static QWidget* downloadParent = nullptr;
    Dfm2Proxy table = host::testing::supplierTable();
    const auto realDownload = table.download_supplier_no_login;
    static decltype(table.download_supplier_no_login) forward = nullptr;
    forward = realDownload;
    table.download_supplier_no_login = [](QWidget* parent, const char* supplier, const char* version, int gui,
                                          uchar force, bool* downloaded) {
        downloadParent = parent;
        return forward(parent, supplier, version, gui, force, downloaded);
    };
    const auto cb = host::testing::hostCallbacks();
    ASSERT_EQ(jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table), 0);
    host::world().config["supplier.Acme/updated"] = "true";
    host::testing::setWindowsOff(false);
    QWidget parent;
    QWidget* boxParent = nullptr;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxParent = box->parentWidget();
            box->button(QMessageBox::Yes)->click();
        }
    });
    bool run = false;
    EXPECT_EQ(jov__proxy_check_for_update(&parent, "Acme", &run), 0);
    host::testing::setWindowsOff(true);
    EXPECT_TRUE(run);
    EXPECT_EQ(boxParent, &parent);
    EXPECT_EQ(downloadParent, &parent);
    EXPECT_EQ(host::testing::callCount("downloadSupplierNoLogin"), 1);
}

TEST_F(SupplierExportsTest, UpdateQuestionIsOnlyPutForADownloadedUpdatedSet) {
    bool run = false;
    // Not downloaded: run as it is, no question.
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Cloudy", &run), 0);
    EXPECT_TRUE(run);
    EXPECT_EQ(host::testing::callCount("isSupplierUpdated"), 0);
    // Downloaded, not updated: run.
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Acme", &run), 0);
    EXPECT_TRUE(run);
    // Updated, the box closed without an answer (windows off): not run, and nothing downloaded.
    host::world().config["supplier.Acme/updated"] = "true";
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Acme", &run), 0);
    EXPECT_FALSE(run);
    EXPECT_EQ(host::testing::callCount("downloadSupplierNoLogin"), 0);
    // A failed update check asks whether to run anyway and is no failure of its own.
    host::testing::failCall("isSupplierUpdated", 1, 4711);
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Acme", &run), 0);
    EXPECT_TRUE(run);
    // A failed download check is returned.
    host::testing::failCall("isSupplierDownloaded", 1, 4712);
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Acme", &run), 4712);
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, nullptr, &run), 820001);
    EXPECT_EQ(jov__proxy_check_for_update(nullptr, "Acme", nullptr), 820001);
    EXPECT_EQ(checkText(internalLines().back()), "((ullong)(run_dfm2) > 1000)");
}

TEST_F(SupplierExportsTest, RunsWithoutAWindowEndQuietly) {
    char name[256] = "unchanged";
    EXPECT_EQ(jov__proxy_jov_run_supplier(-1, "Acme", name), 0);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(jov__proxy_jov_run_supplier(3, "Acme", name), 820001);
    EXPECT_EQ(checkText(internalLines().back()), "((ullong)(jov) > 1000)");
    const int job = loadSampleJob("demo_board");
    const int stpid = host::world().job(job)->steps.front()->id;
    const int chkid = host::world().job(job)->steps.front()->checklists.front().id;
    EXPECT_EQ(jov__proxy_run_dfm2_chklist(stpid, chkid, 1, "kex_x"), 0) << "the step has no window";
}

TEST_F(SupplierExportsTest, GroupLookUpFindsTheAreaFileAgainAfterAFailure) {
    char group[128] = {0};
    int categoryWeight = -1;
    EXPECT_EQ(
        jov__proxy_get_group_by_action_and_category("signal_layer_checks", "p2p", group, &categoryWeight, nullptr),
        820001)
        << "no install tree yet";
    QString error;
    ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) << error.toStdString();
    EXPECT_EQ(jov__proxy_get_group_by_action_and_category("signal_layer_checks", "p2p", group, nullptr, nullptr), 0);
    EXPECT_GT(std::strlen(group), 0u);
    EXPECT_EQ(jov__proxy_get_group_by_action_and_category("signal_layer_checks", "p2p", nullptr, nullptr, nullptr),
              820001);
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(SupplierExportsTest, UserNameDateAndCategoryImage) {
    char user[64] = {0};
    char* date = nullptr;
    EXPECT_EQ(jov__proxy_get_user_name_and_date(user, &date), 0);
    EXPECT_GT(std::strlen(user), 0u);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(std::strlen(date), 11u);
    EXPECT_EQ(jov__proxy_get_user_name_and_date(user, nullptr), 820001);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(source));
    const QByteArray from = source.toLocal8Bit();
    EXPECT_EQ(jov__proxy_save_category_image(from.constData(), dir.filePath("b.bmp").toLocal8Bit().constData()), 0);
    EXPECT_EQ(jov__proxy_save_category_image(from.constData(), dir.filePath("b.nosuch").toLocal8Bit().constData()),
              820001);
    EXPECT_EQ(jov__proxy_save_category_image("/nonexistent.png", dir.filePath("c.png").toLocal8Bit().constData()),
              820001);
}

}  // namespace
