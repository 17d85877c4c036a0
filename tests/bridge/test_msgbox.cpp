#include "answer_box.h"
#include "bridge_fixture.h"

#include "base/jov_msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using MessageBoxTest = BridgeTest;

TEST_F(MessageBoxTest, WithoutWindowsExecAnswersAtOnce) {
    QeltQMessageBox box;
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_EQ(box.exec(), 0);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(MessageBoxTest, ErrorBoxLeavesTheCursorStackAsItWas) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    showErrorMessage(nullptr, "broken");
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(MessageBoxTest, GuardEndsTheFailureRemovesTheWaitCursorAndStopsThePoll) {
    struct Case {
        const char* what;
        void (*body)();
    } cases[] = {
        {"internal", [] { throw InternalException(4711); }},
        {"standard", [] { throw std::runtime_error("x"); }},
    };
    for (const Case& c : cases) {
        QTimer poll;
        poll.start(5000);
        const bool completed = jov::guardSlot(
            nullptr,
            [&] {
                QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
                c.body();
            },
            &poll);
        EXPECT_FALSE(completed) << c.what;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_FALSE(poll.isActive()) << c.what;
    }
    bool ran = false;
    EXPECT_TRUE(jov::guardSlot(nullptr, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(MessageBoxTest, GuardShowsTheExceptionsMessageOrTheDefaultMessage) {
    host::world().statusMessages[4711] = "Layer not found";
    EXPECT_EQ(answerBox([] { jov::guardSlot(nullptr, [] { throw InternalException(4711); }); }), "Layer not found");
    EXPECT_EQ(answerBox([] { jov::guardSlot(nullptr, [] { throw std::bad_alloc(); }); }),
              "An internal error occurred.");
    EXPECT_EQ(answerBox([] { showErrorMessageLocal8Bit(nullptr, "Gr\xfc\xdf"); }),
              QString::fromLocal8Bit("Gr\xfc\xdf"));
    EXPECT_STREQ(InternalException(5, "custom").getMessage(), "custom");
}
