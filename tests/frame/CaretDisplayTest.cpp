// The caret as the caret controller shows it on widgets: one border wide, as
// high as asked, at its place in its owner, and gone when hidden or destroyed.

#include "app/frame/QtCaretDisplay.h"
#include "app/frame/WidgetCaretWindow.h"
#include "services/CaretManager.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets two owner widgets that are shown and exposed, each wrapped in a
// WidgetCaretWindow, and one caret manager that draws through a single QtCaretDisplay.
class CaretDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (QWidget* owner : {&grid_, &editor_}) {
            owner->resize(200, 100);
            owner->show();
            // The owners must be exposed so they have a window handle. An ASSERT that fails here
            // aborts SetUp, and the test body is skipped.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
        }
        caret_.SetDisplay(&display_);
        caret_.SetEnabled(true);
    }

    QWidget grid_;
    QWidget editor_;
    // Declared after grid_ and editor_, so each window is built after the widget whose address it
    // holds and destroyed before it.
    WidgetCaretWindow gridWindow_{&grid_};
    WidgetCaretWindow editorWindow_{&editor_};
    QtCaretDisplay display_;
    // Declared last, so the manager is destroyed first, before the display and the windows it was
    // handed.
    CaretManager caret_;
};

TEST_F(CaretDisplayTest, TheCaretMovesToItsOwnerAndGoesWhenDestroyed) {
    // The caret has height 14 at x 30, y 5. The expected geometry QRect(30, 5, 1, 14) is x, y,
    // width 1 and height 14.
    caret_.Show(&gridWindow_, 14, 30, 5, false);
    ASSERT_NE(display_.Mark(), nullptr);
    EXPECT_EQ(display_.Mark()->parentWidget(), &grid_);
    EXPECT_EQ(display_.Mark()->geometry(), QRect(30, 5, 1, 14));
    EXPECT_TRUE(display_.Mark()->isVisible());

    // Showing on another owner moves the mark there. An empty child list on grid_ shows no old
    // mark was left behind.
    caret_.Show(&editorWindow_, 10, 7, 2, false);
    ASSERT_NE(display_.Mark(), nullptr);
    EXPECT_EQ(display_.Mark()->parentWidget(), &editor_);
    EXPECT_EQ(display_.Mark()->geometry(), QRect(7, 2, 1, 10));
    EXPECT_TRUE(grid_.findChildren<QWidget*>().isEmpty());

    // Hide keeps the mark but makes it invisible. Destroy then removes it, so Mark() reads null
    // and editor_ has no children left.
    caret_.Hide();
    EXPECT_FALSE(display_.Mark()->isVisible());
    caret_.Destroy();
    EXPECT_EQ(display_.Mark(), nullptr);
    EXPECT_TRUE(editor_.findChildren<QWidget*>().isEmpty());
}

TEST_F(CaretDisplayTest, TheShownCaretBlinksAndAHiddenOneStaysHidden) {
    // The flash time is application-wide, so it is saved here and put back at the end.
    const int flashTime = QApplication::cursorFlashTime();
    // A 40 ms flash period makes the mark toggle quickly. The 60 s limits below only bound the
    // wait on a slow machine.
    QApplication::setCursorFlashTime(40);
    caret_.Show(&gridWindow_, 14, 30, 5, false);
    QWidget* mark = display_.Mark();
    ASSERT_NE(mark, nullptr);
    // Waits for an off phase and then an on phase, which proves the shown caret toggles.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mark->isVisible(); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mark->isVisible(); }, 60000));
    caret_.Hide();
    // 100 ms is more than two 40 ms periods, so a caret still blinking would have become visible
    // again.
    QTest::qWait(100);
    EXPECT_FALSE(mark->isVisible());
    QApplication::setCursorFlashTime(flashTime);
}

TEST_F(CaretDisplayTest, AWindowNotMadeYetGetsNoCaret) {
    // A widget never shown has no window handle, so Show leaves no mark and the caret does not
    // count as shown.
    QWidget unborn;
    WidgetCaretWindow unbornWindow(&unborn);
    EXPECT_FALSE(unbornWindow.HasWindowHandle());
    caret_.Show(&unbornWindow, 14, 0, 0, false);
    EXPECT_EQ(display_.Mark(), nullptr);
    EXPECT_FALSE(caret_.IsShown());

    // An owner that went away takes its caret along.
    auto owner = std::make_unique<QWidget>();
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    WidgetCaretWindow ownerWindow(owner.get());
    caret_.Show(&ownerWindow, 14, 0, 0, false);
    ASSERT_NE(display_.Mark(), nullptr);
    // Deleting the owner deletes its child mark too. Mark() must then read null rather than point
    // at the deleted widget.
    owner.reset();
    EXPECT_EQ(display_.Mark(), nullptr);
    EXPECT_FALSE(ownerWindow.HasWindowHandle());
    // Destroy runs with the owner already gone and no mark left.
    caret_.Destroy();
}

} // namespace
