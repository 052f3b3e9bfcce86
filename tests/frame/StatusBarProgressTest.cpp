// The progress indicator drawn on a real status bar: message, frame and a
// filled part that matches the position, gone again when the work ends.

#include "app/frame/StatusBarProgress.h"
#include "services/ProgressIndicator.h"
#include "core/Utf8.h"
#include "platform/SystemColours.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A real main window whose status bar says "Ready" receives the progress widget, and the indicator
// draws through that widget. progress_ is created with the status bar as its argument and is never
// deleted here.
class StatusBarProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_.resize(600, 300);
        frame_.statusBar()->showMessage(QStringLiteral("Ready"));
        frame_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
        progress_ = new StatusBarProgress(frame_.statusBar());
        indicator_.SetDisplay(progress_);
    }

    QStatusBar& bar() { return *frame_.statusBar(); }
    // Grabs the widget's current rendering and reads one pixel in widget coordinates.
    QRgb PixelAt(int x, int y) { return progress_->grab().toImage().pixel(x, y); }
    static QRgb Rgb(Colour colour) { return qRgb(colour.red, colour.green, colour.blue); }

    QMainWindow frame_;
    StatusBarProgress* progress_ = nullptr;
    ProgressIndicator indicator_;
};

TEST_F(StatusBarProgressTest, TheBarFillsWithThePositionAndGoesWhenTheWorkEnds) {
    const CStringW message = Utf8ToText("Recalculating");
    indicator_.Begin(message, 200);
    // Position 50 of a total of 200 is a quarter.
    indicator_.SetPosition(50);
    ASSERT_TRUE(progress_->isVisible());
    EXPECT_EQ(progress_->geometry(), bar().rect());

    const int width = bar().width();
    // The bar frame starts 10 pixels after the end of the message text.
    const int textEnd =
        QFontMetrics(progress_->font()).horizontalAdvance(QStringLiteral("Recalculating")) + 10;
    const ProgressRect frame = progress_->GetBarFrame();
    EXPECT_EQ(frame.left, textEnd);
    // The frame is a third of the bar's width, e.g. 200 for a 600-pixel bar, and its 1-pixel
    // border puts the fill's left edge at frame.left + 1.
    EXPECT_EQ(frame.right - frame.left, width / 3);
    const ProgressRect filled = progress_->GetFilled();
    EXPECT_EQ(filled.left, frame.left + 1);
    // The fill ends at a quarter of the frame's width from its left, e.g. 200 / 4 = 50 pixels for
    // position 50 of 200.
    EXPECT_EQ(filled.right, frame.left + (width / 3) / 4);

    const Colour caption = CurrentSystemColours().Get(SystemColours::kActiveCaption);
    const int middle = (frame.top + frame.bottom) / 2;
    // The filled part is drawn in the active caption colour, and the unfilled end stays white.
    EXPECT_EQ(PixelAt(filled.left + 1, middle), Rgb(caption));
    EXPECT_EQ(PixelAt(frame.right - 3, middle), qRgb(255, 255, 255));

    // Past the total the bar is full, never more.
    indicator_.SetPosition(900);
    EXPECT_EQ(progress_->GetFilled().right, frame.right);

    // End hides the widget and clears both the message and the frame.
    indicator_.End();
    EXPECT_FALSE(progress_->isVisible());
    EXPECT_FALSE(progress_->GetMessage().HasText());
    EXPECT_TRUE(progress_->GetBarFrame().IsZero());
}

TEST_F(StatusBarProgressTest, NoBarWhereTheMessageLeavesNoRoomAndNothingWithoutAStatusBar) {
    frame_.resize(120, 300);
    // The short wait lets the 120-pixel resize reach the status bar before Begin measures it.
    QTest::qWait(10);
    indicator_.Begin(Utf8ToText("A message far too long for so narrow a status bar"), 10);
    indicator_.SetPosition(5);
    EXPECT_TRUE(progress_->isVisible());
    // The message alone overflows the width, so the bar width is 0 and the frame and fill are
    // empty, while the widget still shows the message.
    EXPECT_EQ(indicator_.GetBarWidth(), 0);
    EXPECT_TRUE(progress_->GetBarFrame().IsZero());
    EXPECT_TRUE(progress_->GetFilled().IsZero());
    indicator_.End();

    // With the status bar hidden, Begin shows nothing and keeps no message.
    bar().hide();
    indicator_.Begin(Utf8ToText("Hidden"), 10);
    indicator_.SetPosition(5);
    EXPECT_FALSE(progress_->isVisible());
    EXPECT_FALSE(progress_->GetMessage().HasText());
    indicator_.End();
}

TEST_F(StatusBarProgressTest, ACancellableWaitOffersCancelAndTheWindowTakesNoOtherInput) {
    // Total 0 with a cancellable phase: the box is modal and uses the message as its label.
    // KeepWaiting stays true on repeated calls until Cancel is pressed.
    indicator_.Begin(Utf8ToText("The import filter is running"), 0);
    indicator_.BeginCancellable();
    QProgressDialog* box = progress_->GetCancelBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->labelText(), QStringLiteral("The import filter is running"));
    EXPECT_TRUE(box->isModal());
    EXPECT_TRUE(indicator_.KeepWaiting());
    EXPECT_TRUE(indicator_.KeepWaiting());

    // The first push button in the box is taken as its Cancel button.
    QPushButton* cancel = box->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(indicator_.KeepWaiting());
    EXPECT_FALSE(indicator_.KeepWaiting()) << "cancelled until the wait ends";

    // Both ends are called, and afterwards the box is gone.
    indicator_.EndCancellable();
    indicator_.End();
    EXPECT_EQ(progress_->GetCancelBox(), nullptr);
    // A phase that cannot be cancelled shows no box and always goes on.
    indicator_.Begin(Utf8ToText("Recalculating"), 10);
    EXPECT_EQ(progress_->GetCancelBox(), nullptr);
    EXPECT_TRUE(indicator_.KeepWaiting());
    indicator_.End();
}

} // namespace
