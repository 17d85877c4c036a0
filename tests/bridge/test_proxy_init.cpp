#include "bridge_fixture.h"

#include "hostbridge/jov_supplier_table.h"

using host::testing::callNames;

namespace {

const std::vector<std::string> kRegistrations = {
    "tav__data_set_jvp_free_cb",   "tav__data_set_jvp_val_cb",     "tav__data_set_jvp_create_cb",
    "ruv__vennor_set_jvp_read_cb", "ruv__vennor_set_jvp_write_cb", "kos__gpage_set_open_jov_cb",
    "kos__gpage_set_close_jov_cb", "kos__data_set_close_jov_cb",   "kos__gdisp_set_jov_enable_redo_undo_cb",
};

}  // namespace

using InitTest = BridgeTest;

TEST_F(InitTest, RegistersNineCallbacksInOrderAndKeepsTheTable) {
    for (int i = 0; i < kJovInstanceCount; ++i) jov_instances[i] = {99, 5, nullptr, false};
    const auto cb = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    EXPECT_EQ(jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table), 0);

    EXPECT_EQ(callNames(), kRegistrations);
    for (int i = 0; i < kJovInstanceCount; ++i) {
        EXPECT_EQ(jov_instances[i].jov_num, i);
        EXPECT_EQ(jov_instances[i].stpid, -1);
    }
    const host::Callbacks& registered = host::world().callbacks;
    EXPECT_EQ(registered.openJov, &jov__proxy_open_jov);
    EXPECT_EQ(registered.closeJovPage, &jov__proxy_close_jov_from_kos);
    EXPECT_EQ(registered.closeJovData, &jov__proxy_close_jov_from_kos);
    EXPECT_EQ(registered.jvpFree, &jov_proxy_jvp_free);
    EXPECT_EQ(jov_host_callbacks.saveJob, cb.saveJob);
    EXPECT_EQ(jov_proxy_dfm2.is_supplier_updated, table.is_supplier_updated);
    EXPECT_EQ(resviewDfm2Proxy().close, table.close);
    EXPECT_TRUE(jov_proxy_initialised);
    EXPECT_TRUE(host::testing::logLines().empty());
}

TEST_F(InitTest, FailedRegistrationStopsAndStoresNothing) {
    for (size_t failing = 0; failing < kRegistrations.size(); ++failing) {
        SCOPED_TRACE(kRegistrations[failing]);
        host::testing::reset();
        SetUp();
        host::testing::failCall(kRegistrations[failing], 1, 4711);
        const auto cb = host::testing::hostCallbacks();
        const Dfm2Proxy table = host::testing::supplierTable();
        EXPECT_EQ(jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table), 4711);
        const std::vector<std::string> made(kRegistrations.begin(), kRegistrations.begin() + failing + 1);
        EXPECT_EQ(callNames(), made);
        EXPECT_EQ(jov_host_callbacks.saveJob, nullptr);
        EXPECT_EQ(jov_proxy_dfm2.close, nullptr);
        EXPECT_FALSE(jov_proxy_initialised);
        EXPECT_EQ(host::testing::logLines("ERROR").size(), 1u);  // the status check of the failing call
    }
}

TEST_F(InitTest, AbsentTableIsAMissingArgument) {
    // Null, and the small values that count as absent everywhere: never read.
    for (const uintptr_t absent : {uintptr_t{0}, uintptr_t{8}, uintptr_t{1000}}) {
        SCOPED_TRACE(absent);
        host::testing::reset();
        SetUp();
        const auto* table = reinterpret_cast<const Dfm2Proxy*>(absent);
        EXPECT_EQ(jov__proxy_init(nullptr, nullptr, nullptr, nullptr, table), 824001);
        const auto lines = internalLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(checkText(lines[0]), "dfm2_proxy != 0");
        EXPECT_NE(lines[0].find("code/jov/entry/jov_proxy.cpp "), std::string::npos);
        EXPECT_EQ(host::world().errSounds, 1);

        // The window side's check on its own refuses it the same way.
        EXPECT_EQ(resviewSetDfm2Proxy(table), 824001);
        EXPECT_EQ(checkText(internalLines().back()), "dfm2_proxy != 0");
    }
}

TEST_F(InitTest, RefusedWhileAWindowIsOpen) {
    ASSERT_EQ(initModule(), 0);
    occupySlot(12, 42);
    const auto cb = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    EXPECT_EQ(jov__proxy_init(nullptr, nullptr, nullptr, nullptr, &table), 820001);
    ASSERT_EQ(internalLines().size(), 1u);
    EXPECT_EQ(checkText(internalLines()[0]), "windowsOpen == false");
    // Nothing was touched: the window keeps its slot, the host its registrations and callbacks.
    for (const char* library : {"tav__", "ruv__", "kos__"}) EXPECT_TRUE(callNames(library).empty()) << library;
    EXPECT_EQ(jov_instances[12].stpid, 42);
    EXPECT_EQ(jov_host_callbacks.saveJob, cb.saveJob);
    EXPECT_TRUE(jov_proxy_initialised);  // the refused init leaves the module as it was

    // Once it has closed, init goes ahead.
    jov_instances[12] = JovInstance{12, -1, nullptr, false};
    EXPECT_EQ(jov__proxy_init(nullptr, nullptr, nullptr, nullptr, &table), 0);
    EXPECT_EQ(jov_host_callbacks.saveJob, nullptr);
}

TEST_F(InitTest, TableCheckReportsTheFirstMissingEntryInCheckOrder) {
    struct Case {
        std::vector<size_t> missing;  // entry numbers
        const char* reported;  // null: accepted
    } cases[] = {
        {{1}, "dfm2_proxy->close != 0"},
        {{4, 3}, "dfm2_proxy->is_ok != 0"},
        {{0, 9}, "dfm2_proxy->show_constraint != 0"},
        {{23, 22}, "dfm2_proxy->is_supplier_downloaded != 0"},
        {{23}, "dfm2_proxy->is_supplier_updated != 0"},
        {{5, 2}, "dfm2_proxy->close_kex_window != 0"},
        {{10, 16}, "dfm2_proxy->open_filtered_kex != 0"},
        {{8, 5}, "dfm2_proxy->get_supplier_names != 0"},
        {{13, 14, 25}, nullptr},
        {{6, 7, 11, 12, 15, 17, 18, 19, 20, 21, 24}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported ? c.reported : "accepted");
        host::testing::reset();
        SetUp();
        Dfm2Proxy table = host::testing::supplierTable();
        void** entries = reinterpret_cast<void**>(&table);
        for (size_t n : c.missing) entries[n] = nullptr;
        Dfm2Proxy before;
        std::memcpy(&before, &resviewDfm2Proxy(), sizeof before);

        const int status = jov__proxy_init(nullptr, nullptr, nullptr, nullptr, &table);
        const auto lines = internalLines();
        if (!c.reported) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(std::memcmp(&resviewDfm2Proxy(), &table, sizeof table), 0);
            continue;
        }
        EXPECT_EQ(status, 824001);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(checkText(lines[0]), c.reported);
        EXPECT_NE(lines[0].find("code/jov/hostbridge/jov_supplier_table.cpp "), std::string::npos);
        EXPECT_EQ(std::memcmp(&resviewDfm2Proxy(), &before, sizeof before), 0) << "window copy untouched";
    }
}
