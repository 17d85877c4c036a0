// The board view frame's arrow keys pan the board viewer inside it; the result window's form holds
// the three panes.
#include "panes/jov_bnav.h"
#include "panes/jov_bview.h"
#include "panes/jov_lyrs.h"
#include "panes_fixture.h"
#include "window/jov_resview_form.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Puts the frame with its viewer and a line edit beside it into one active window, so a test can
// send keys from inside or outside the frame.
class BoardViewTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        window = std::make_unique<QMainWindow>();
        // The widgets below are held by their Qt parents; the raw pointers in the fixture only
        // borrow them.
        auto* central = new QWidget(window.get());
        auto* layout = new QVBoxLayout(central);
        frame = new BoardView(central);
        outside = new QLineEdit(central);
        layout->addWidget(frame);
        layout->addWidget(outside);
        window->setCentralWidget(central);
        viewer = new EBoardView(frame->frameWidget(), nullptr, step->id, EBoardView::ZoomByArea, nullptr);
        frame->layout()->addWidget(viewer);
        window->resize(500, 400);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Shortcuts fire only in an active window, so a window that does not become active ends
        // the set-up here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        viewer->zoomHome();
        viewer->setFocus();
    }
    void TearDown() override {
        // Deletes the whole widget tree, viewer included, while the resources of the base fixture
        // are still there.
        window.reset();
        PaneTest::TearDown();
    }

    // The change of the view centre, in quarters of the visible extent.
    QPointF stepsOf(int key, Qt::KeyboardModifiers modifiers, QWidget* target = nullptr) {
        const QPointF before = viewer->viewCentre();
        // The key goes to the viewer unless the test names another widget, such as the line edit
        // outside the frame.
        QTest::keyClick(target ? target : viewer, static_cast<Qt::Key>(key), modifiers);
        const QPointF d = viewer->viewCentre() - before;
        // Pixels divided by the scale give board units. With a width of 400 and a scale of 2, a
        // quarter is 400 / 4 / 2 = 50 units, so a move of 50 counts as one step.
        const double qx = viewer->width() / 4.0 / viewer->scale(), qy = viewer->height() / 4.0 / viewer->scale();
        // Rounding to thousandths takes out the floating-point noise, so that callers can compare
        // with whole steps.
        return {std::round(d.x() / qx * 1000) / 1000, std::round(d.y() / qy * 1000) / 1000};
    }

    std::unique_ptr<QMainWindow> window;
    BoardView* frame = nullptr;
    QLineEdit* outside = nullptr;
    EBoardView* viewer = nullptr;
};

TEST_F(BoardViewTest, ArrowKeysPanOneStepWithOrWithoutShift) {
    EXPECT_EQ(stepsOf(Qt::Key_Right, Qt::NoModifier), QPointF(0, 0));  // no keys before the viewer is set
    frame->setBoardView(viewer);
    // One shortcut for each of the four arrows, plain and with Shift.
    EXPECT_EQ(frame->findChildren<QShortcut*>().size(), 8);
    struct Case {
        int key;
        QPointF steps;  // board axes: y grows upwards
    };
    const Case cases[] = {
        {Qt::Key_Right, {1, 0}}, {Qt::Key_Left, {-1, 0}}, {Qt::Key_Up, {0, 1}}, {Qt::Key_Down, {0, -1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(stepsOf(c.key, Qt::NoModifier), c.steps) << c.key;
        EXPECT_EQ(stepsOf(c.key, Qt::ShiftModifier), c.steps) << "Shift " << c.key;
    }
}

TEST_F(BoardViewTest, KeysActOnlyWithTheFocusInsideTheFrame) {
    frame->setBoardView(viewer);
    outside->setFocus();
    // The line edit has the focus and gets the key, so the view must stay where it was.
    EXPECT_EQ(stepsOf(Qt::Key_Right, Qt::NoModifier, outside), QPointF(0, 0));
    EXPECT_EQ(stepsOf(Qt::Key_Up, Qt::ShiftModifier, outside), QPointF(0, 0));
}

TEST_F(BoardViewTest, AKeySharedWithAnotherShortcutStillPans) {
    frame->setBoardView(viewer);
    auto* other = new QShortcut(QKeySequence(Qt::Key_Right), window.get());
    other->setContext(Qt::WindowShortcut);
    // When two shortcuts match one key, Qt activates neither normally but signals the ambiguity to
    // one of them at a time.
    QSignalSpy otherAmbiguous(other, &QShortcut::activatedAmbiguously);
    // The two shortcuts take the ambiguous key in turn.
    const QPointF steps = stepsOf(Qt::Key_Right, Qt::NoModifier) + stepsOf(Qt::Key_Right, Qt::NoModifier);
    // Of the two presses, one reaches the frame's shortcut and the other goes to the rival, so the
    // sum is one step and not two.
    EXPECT_EQ(steps, QPointF(1, 0));
    EXPECT_EQ(otherAmbiguous.size(), 1);
}

TEST_F(BoardViewTest, AFailedPanIsReportedInsideTheSlot) {
    frame->setBoardView(viewer);
    // Makes one pan fail with status 9. The first key press then moves nothing and leaves a log
    // line, and the second one pans as usual.
    host::testing::failCall("pan", 1, 9);
    EXPECT_EQ(stepsOf(Qt::Key_Left, Qt::NoModifier), QPointF(0, 0));
    EXPECT_FALSE(host::testing::logLines().empty());
    EXPECT_EQ(stepsOf(Qt::Key_Left, Qt::NoModifier), QPointF(-1, 0));
}

// Uses the plain pane fixture, since the form builds the panes by itself and needs no viewer.
TEST_F(PaneTest, TheWindowFormHoldsThePanes) {
    QMainWindow window;
    Ui_resviewMainWindow form;
    form.setupUi(&window);
    // The class name comes from the object's own meta-object, so a plain widget standing in the
    // pane's place would be noticed.
    EXPECT_STREQ(form.boardViewerWidget->metaObject()->className(), "BoardView");
    EXPECT_STREQ(form.boardNavigatorWidget->metaObject()->className(), "BoardNavigator");
    EXPECT_STREQ(form.layerStackupWidget->metaObject()->className(), "LayerStackup");
    EXPECT_EQ(form.boardViewerWidget->frameWidget(), form.boardViewerWidget);
    EXPECT_EQ(form.boardNavigatorWidget->navigatorFrame()->objectName(), "boardNavigatorFrame");
    EXPECT_EQ(form.layerStackupWidget->table()->objectName(), "layerStackupTableWidget");
}

}  // namespace
