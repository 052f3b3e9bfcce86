/*
 * These tests drive QtGridHost, a Qt widget, with a NotingClient that records every paint
 * rectangle, scroll, wheel and mouse-down call it receives, and then compare those records with
 * what the host was asked to do. Invalidate followed by UpdateNow paints through the client at
 * once, and a pixel scroll leaves only the uncovered strip to repaint. A scroll bar action is only
 * reported to the client. The position changes only when the client calls SetScrollPos itself,
 * which is why the client holds a reference to the host. Tool rectangles map points to ids, and
 * mouse, wheel and cursor changes pass between Qt and the client.
 */
#include "platform/qt/QtGridHost.h"

#include "platform/GridHostClient.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One recorded Scroll call: which bar, which code and the position the host passed.
struct ScrollEvent {
    GridHost::ScrollBar bar;
    GridHostClient::ScrollCode code;
    int position;
};

// Fills what it is asked to paint and notes every event.
class NotingClient : public GridHostClient {
public:
    explicit NotingClient(GridHost& host) : host_(host) {}
    void Paint(Canvas& canvas, const PixelRect& update) override {
        updates.push_back(update);
        canvas.FillRect({0, 0, 1000, 1000}, Colour(0, 128, 0));
        canvas.FillRect({10, 10, 20, 20}, Colour(255, 0, 0));
    }
    // Only tool 52 has a hint; every other id gets an empty string.
    std::u16string HintText(int toolId) override { return toolId == 52 ? u"Select all" : u""; }
    void Scroll(GridHost::ScrollBar bar, ScrollCode code, int position) override {
        scrolls.push_back({bar, code, position});
        if (followLines && code == kLineDown) host_.SetScrollPos(bar, host_.GetScrollPos(bar) + 1);
    }
    void Wheel(int /*modifiers*/, int delta, int /*x*/, int /*y*/) override { wheel.push_back(delta); }
    void MouseDown(MouseButton button, int modifiers, int x, int y) override {
        // The button, modifiers and point are stored as one vector of ints, so a whole call can be
        // compared in a single expectation.
        downs.push_back({int(button), modifiers, x, y});
    }

    GridHost& host_;
    bool followLines = false;
    std::vector<PixelRect> updates;
    std::vector<ScrollEvent> scrolls;
    std::vector<int> wheel;
    std::vector<std::vector<int>> downs;
};

} // namespace

TEST(QtGridHost, PaintsThroughTheClientAndUpdatesAtOnce) {
    QtGridHost host;
    NotingClient client(host);
    host.SetClient(&client);
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Pending events are processed first, so the host has its final 300x200 size before ClientRect
    // is checked.
    QApplication::processEvents();
    EXPECT_EQ(host.ClientRect(), (PixelRect{0, 0, 300, 200}));

    client.updates.clear();
    host.Invalidate({50, 60, 70, 80});
    // UpdateNow paints right away, so the last recorded rectangle must be exactly the one just
    // invalidated.
    host.UpdateNow();
    ASSERT_FALSE(client.updates.empty());
    EXPECT_EQ(client.updates.back(), (PixelRect{50, 60, 70, 80}));

    // Pixel 15,15 lies inside the client's red square and 100,100 outside it, so both colours come
    // from NotingClient::Paint.
    const QImage image = host.grab().toImage();
    EXPECT_EQ(image.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0, 128, 0));

    // A pixel scroll leaves the uncovered strip for the next update.
    client.updates.clear();
    // Content in the area from row 20 to row 200 moves up by 10 pixels. Only the strip uncovered
    // at the bottom needs painting: 200 - 10 = 190, so the strip runs from 190 to 200.
    host.ScrollPixels(0, -10, {0, 20, 300, 200});
    host.UpdateNow();
    ASSERT_FALSE(client.updates.empty());
    EXPECT_EQ(client.updates.back(), (PixelRect{0, 190, 300, 200}));
    EXPECT_GT(host.MeasureCanvas().DpiY(), 0);
}

TEST(QtGridHost, ScrollBarActionsLeaveThePositionToTheClient) {
    QtGridHost host;
    NotingClient client(host);
    host.SetClient(&client);
    host.resize(300, 200);
    host.SetScrollRange(GridHost::kVertical, 0, 9999);
    host.SetScrollPos(GridHost::kVertical, 4999);
    host.ShowScrollBar(GridHost::kVertical, true);
    // PlaceScrollBar takes left, top, right and bottom. The widget geometry becomes a width of 300
    // - 283 = 17 and a height of 183 - 17 = 166.
    host.PlaceScrollBar(GridHost::kVertical, {283, 17, 300, 183});
    QScrollBar* bar = host.ScrollBarWidget(GridHost::kVertical);
    EXPECT_EQ(bar->geometry(), QRect(283, 17, 17, 166));
    EXPECT_TRUE(bar->isVisibleTo(&host));

    // The step is reported as kLineDown, but the position stays 4999 because this client does not
    // move the bar.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(client.scrolls.size(), 1u);
    EXPECT_EQ(client.scrolls[0].code, GridHostClient::kLineDown);
    EXPECT_EQ(client.scrolls[0].bar, GridHost::kVertical);
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 4999);

    client.followLines = true;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 5000);

    // A page-up is reported as kPageUp. Only line-down is followed by the client, so the position
    // stays at 5000.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(client.scrolls.back().code, GridHostClient::kPageUp);
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 5000);

    // Dragging the thumb reports tracking positions; the release the final one.
    client.scrolls.clear();
    // Holding the slider down makes each position change a kThumbTrack carrying that position.
    // Releasing it sends one kThumbPosition with the last position, 7100.
    bar->setSliderDown(true);
    bar->setSliderPosition(7000);
    bar->setSliderPosition(7100);
    bar->setSliderDown(false);
    ASSERT_EQ(client.scrolls.size(), 3u);
    EXPECT_EQ(client.scrolls[0].code, GridHostClient::kThumbTrack);
    EXPECT_EQ(client.scrolls[0].position, 7000);
    EXPECT_EQ(client.scrolls[1].code, GridHostClient::kThumbTrack);
    EXPECT_EQ(client.scrolls[2].code, GridHostClient::kThumbPosition);
    EXPECT_EQ(client.scrolls[2].position, 7100);

    int lo = -1, hi = -1;
    host.GetScrollRange(GridHost::kVertical, lo, hi);
    EXPECT_EQ(hi, 9999);
    // A position beyond the range is clamped to the top of the range, 9999.
    host.SetScrollPos(GridHost::kVertical, 20000);
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 9999);
}

TEST(QtGridHost, ToolsMouseAndWheelReachTheClient) {
    QtGridHost host;
    NotingClient client(host);
    host.SetClient(&client);
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // ToolAt returns the id whose rectangle contains the point, or -1. Point 10,30 lies in tool
    // 52's rectangle but not in tool 100's strip above y=20, so it maps to -1 once tool 52 is
    // removed.
    host.SetTool(52, {0, 20, 40, 40});
    host.SetTool(100, {0, 0, 300, 20});
    EXPECT_EQ(host.ToolAt(10, 30), 52);
    EXPECT_EQ(host.ToolAt(10, 5), 100);
    EXPECT_EQ(host.ToolAt(100, 100), -1);
    host.RemoveTool(52);
    EXPECT_EQ(host.ToolAt(10, 30), -1);

    // The client receives kLeftButton as the button, and its modifiers carry both the pressed
    // button (kLeftDown) and Shift.
    QTest::mouseClick(&host, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    ASSERT_EQ(client.downs.size(), 1u);
    EXPECT_EQ(client.downs[0],
              (std::vector<int>{GridHostClient::kLeftButton,
                                GridHostClient::kLeftDown | GridHostClient::kShift, 30, 40}));

    // A vertical angle delta of -120 must reach the client's Wheel unchanged.
    QWheelEvent wheel(QPointF(50, 50), host.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&host, &wheel);
    ASSERT_EQ(client.wheel.size(), 1u);
    EXPECT_EQ(client.wheel[0], -120);

    // Letting go of a scroll bar ends the scrolling.
    host.SetScrollRange(GridHost::kHorizontal, 0, 10);
    host.ShowScrollBar(GridHost::kHorizontal, true);
    host.PlaceScrollBar(GridHost::kHorizontal, {0, 183, 200, 200});
    QScrollBar* bar = host.ScrollBarWidget(GridHost::kHorizontal);
    // A click near the right end of the horizontal bar must produce at least one step on that bar,
    // and the release must end with kEndScroll.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
    QApplication::processEvents();
    ASSERT_GE(client.scrolls.size(), 2u);
    EXPECT_EQ(client.scrolls.front().bar, GridHost::kHorizontal);
    EXPECT_NE(client.scrolls.front().code, GridHostClient::kEndScroll);
    EXPECT_EQ(client.scrolls.back().code, GridHostClient::kEndScroll);

    // The column-resize shape maps to Qt's horizontal split cursor.
    host.SetCursorShape(CursorShape::kColumnResize);
    EXPECT_EQ(host.cursor().shape(), Qt::SplitHCursor);
}
