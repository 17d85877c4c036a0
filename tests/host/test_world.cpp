#include "host_fixture.h"

#include "gen.h"
#include "tav.h"

using host::testing::callCount;
using host::testing::callNames;

using WorldTest = HostTest;

TEST_F(WorldTest, JournalRecordsCallsWithArguments) {
    int libid = 0;
    bool exists = true;
    int id = 0;
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(tav__data_exists(TAV_ENT_TYPE_STP, "pcb", 7, 0, &exists, &id), 0);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"tav__data_lib_get_id", "tav__data_exists"}));
    EXPECT_EQ(host::testing::lastArgs("tav__data_exists"), "1, \"pcb\", 7, 0");
    EXPECT_FALSE(exists);
    EXPECT_EQ(id, -1);
}

TEST_F(WorldTest, InjectedFailureHitsOnlyTheNthCall) {
    host::testing::failCall("tav__data_lib_get_id", 2, 12345);
    int libid = 0;
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(tav__data_lib_get_id(&libid), 12345);
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(callCount("tav__data_lib_get_id"), 3);
}

TEST_F(WorldTest, InjectedFailureOnEveryCallAndStatusCheck) {
    host::testing::failCall("tav__data_lib_get_id", 0, 777);
    int libid = 0;
    EXPECT_EQ(tav__data_lib_get_id(&libid), 777);
    EXPECT_EQ(tav__data_lib_get_id(&libid), 777);
    EXPECT_EQ(gen__log_status_check("a.cpp", 12), 777);
    EXPECT_EQ(host::testing::logLines("ERROR"), (std::vector<std::string>{"Status 777 at a.cpp 12"}));
}

// A session without the journal records no call, yet injected failures still hit; a reset turns
// the journal back on.
TEST_F(WorldTest, JournalOffRecordsNothingButFailuresStillHit) {
    int libid = 0;
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    host::testing::setJournalOn(false);
    EXPECT_EQ(callCount("tav__data_lib_get_id"), 0);
    host::testing::failCall("tav__data_lib_get_id", 2, 4711);
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(tav__data_lib_get_id(&libid), 4711);
    EXPECT_EQ(callCount("tav__data_lib_get_id"), 0);
    host::testing::reset();
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(callCount("tav__data_lib_get_id"), 1);
}

TEST_F(WorldTest, ResetForgetsEverything) {
    loadSampleJob("library");
    host::testing::failCall("tav__data_lib_get_id", 0, 5);
    gen__log_write("NONE", "x");
    host::testing::reset();
    int libid = 0;
    EXPECT_EQ(tav__data_lib_get_id(&libid), 0);
    EXPECT_EQ(libid, -1);
    EXPECT_EQ(num_tav_table, 1);
    EXPECT_TRUE(host::testing::logLines().empty());
}

TEST_F(WorldTest, LogLinesAreFormattedAndMarkedQuietWhileStdoutIsOff) {
    gen__log_write("WARNING", "%s has %d layers", "pcb", 14);
    gen__log_disable_stdout();
    gen__log_write("INTERNAL", "(%s) at %s %d\n", "x > 1", "f.cpp", 3);
    gen__log_enable_stdout();
    const auto& log = host::world().log;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "pcb has 14 layers");
    EXPECT_FALSE(log[0].quiet);
    EXPECT_EQ(log[1].text, "(x > 1) at f.cpp 3\n");
    EXPECT_TRUE(log[1].quiet);
}

TEST_F(WorldTest, CatalogueAnswersDefaultTextOrTranslation) {
    const char* key = "@$@#jov_proxy@$@#GENERAL@$@#2694@$@#Running JOV Torvane Classification Set";
    EXPECT_STREQ(gen__nls_nlst(key), "Running JOV Torvane Classification Set");
    host::testing::setTranslation(key, "Klassifikation l\xe4uft");
    EXPECT_STREQ(gen__nls_nlst(key), "Klassifikation l\xe4uft");
    EXPECT_STREQ(gen__nls_nlst("plain text"), "plain text");
    EXPECT_STREQ(gen__nls_nlst("@$@#broken@$@#key"), "@$@#broken@$@#key");
    EXPECT_STREQ(gen__nls_nlst(nullptr), "");
}

TEST_F(WorldTest, StringCopyIsBoundedAndTerminated) {
    char buffer[6];
    EXPECT_EQ(gen__str_ncpy(buffer, "abc", sizeof buffer), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(gen__str_ncpy(buffer, "abcdefgh", sizeof buffer), 1);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(gen__str_ncpy(buffer, nullptr, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    char* copy = gen__str_dup_fn("pcb");
    EXPECT_STREQ(copy, "pcb");
    gen__mem_free(copy);
    EXPECT_EQ(gen__str_dup_fn(nullptr), nullptr);
}
