#include "bridge_fixture.h"

#include "base/jov_boundary.h"
#include "base/jov_check.h"

#include <QCursor>
#include <QGuiApplication>

#include <stdexcept>

using BoundaryTest = BridgeTest;

TEST_F(BoundaryTest, ExceptionsBecomeStatusesWithoutLogLines) {
    EXPECT_EQ(jov::exportBoundary([]() -> int { throw InternalException(123); }), 123);
    EXPECT_EQ(jov::exportBoundary([]() -> int { throw std::runtime_error("x"); }), 824002);
    EXPECT_EQ(jov::exportBoundary([]() -> int { throw 5; }), 824002);
    EXPECT_EQ(jov::exportBoundary([] { return 9; }), 9);
    EXPECT_TRUE(host::testing::logLines().empty());
}

TEST_F(BoundaryTest, FailingExportRestoresItsCursor) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    EXPECT_EQ(jov::exportBoundary([]() -> int { throw InternalException(7); }, jov::CursorOnFailure::Restore), 7);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

int plainCheck(int* p) {
    JOV_CHECK_PTR(p, 820001);
    return 0;
}
int quietCheck(int n) {
    JOV_CHECK_QUIET(n >= 0, 820001);
    return 0;
}
int reportCheck(void* jov) {
    JOV_CHECK_REPORT(L_VALID(jov), 820001);
    return 0;
}
int windowCheck(void* rv) {
    return jov::exportBoundary([&] {
        JOV_CHECK_L_PTR(rv, 820001);
        return 0;
    });
}
int hostCall() {
    JOV_HOST(tav__data_lib_get_id(nullptr));
    return 0;
}

}  // namespace

TEST_F(BoundaryTest, CheckFormsLogTheirConditionFileAndLine) {
    EXPECT_EQ(plainCheck(reinterpret_cast<int*>(999)), 820001);
    EXPECT_EQ(quietCheck(-1), 820001);
    EXPECT_EQ(reportCheck(nullptr), 820001);
    EXPECT_EQ(windowCheck(nullptr), 820001);

    const auto& log = host::world().log;
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].level, "INTERNAL");
    EXPECT_EQ(log[0].text.rfind("(((ullong)(p) > 1000)) at tests/bridge/test_boundary.cpp ", 0), 0u) << log[0].text;
    EXPECT_EQ(log[0].text.back(), '\n');
    EXPECT_EQ(log[1].text.rfind("(n >= 0) at ", 0), 0u);
    EXPECT_TRUE(log[1].quiet);
    EXPECT_EQ(log[2].text.rfind("(((ullong)(jov) > 1000)) at ", 0), 0u);
    EXPECT_EQ(log[3].level, "ERROR");
    EXPECT_EQ(log[3].text, "To generate JOV report, JOV must be open first.");
    EXPECT_EQ(log[4].text.rfind("(L_PTR(rv)) at tests/bridge/test_boundary.cpp ", 0), 0u);
    EXPECT_EQ(log[5].level, "ERROR");  // the status check of the L_PTR form
    EXPECT_EQ(host::world().errSounds, 3);  // plain, report and L_PTR; the quiet form is silent
    EXPECT_EQ(host::testing::callNames("gen__log_"),
              (std::vector<std::string>{"gen__log_disable_stdout", "gen__log_enable_stdout"}));
}

TEST_F(BoundaryTest, CheckLineCarriesTheSourceLine) {
    const int line = __LINE__ + 2;
    [] {
        JOV_CHECK(1 == 2, 0);
        return 0;
    }();
    EXPECT_EQ(internalLines().at(0), "(1 == 2) at tests/bridge/test_boundary.cpp " + std::to_string(line));
}

TEST_F(BoundaryTest, HostFailureIsLoggedAndPassedOn) {
    EXPECT_EQ(hostCall(), 1);
    const auto errors = host::testing::logLines("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Status 1 at tests/bridge/test_boundary.cpp ", 0), 0u) << errors[0];
}
