/*
 * Tests the progress indicator and its ProgressScope guard against a fake status bar that measures
 * text at 5 pixels per character and records every drawing call. A scope begins a phase with a
 * step total and a text id or text, nested scopes add their totals, and leaving the last one
 * repaints the status bar and resets the state. The indicator redraws when a step lands on a
 * multiple of 15. It lays the bar out after the message, at a third of the width and within the
 * room left.
 */
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include "core/Utf8.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A status bar of a given width whose text is 5 pixels a unit; records every call.
class CountingDisplay : public ProgressDisplay {
public:
    // Every call counts as a redraw attempt; when unavailable it reports no area, so nothing is
    // drawn.
    bool GetArea(ProgressRect& client, int& lineHeight) override {
        ++redraws;
        if (!available) return false;
        client = ProgressRect{0, 0, width, 20};
        lineHeight = 16;
        return true;
    }
    // Width is 5 pixels per character.
    int GetTextWidth(const CStringW& text) override { return 5 * int(text.GetLength()); }
    void DrawMessage(const ProgressRect&, const CStringW& message, int x, int y) override {
        messages.push_back(TextToUtf8(message));
        messageX = x;
        messageY = y;
    }
    void DrawBarFrame(const ProgressRect& bar) override { frames.push_back(bar); }
    void FillBar(const ProgressRect& filled) override { fills.push_back(filled); }
    void RepaintStatusBar() override { ++repaints; }

    // Fill widths are counted inclusively, as right - left + 1.
    std::vector<int> FillWidths() const {
        std::vector<int> widths;
        for (const auto& f : fills)
            widths.push_back(f.right - f.left + 1);
        return widths;
    }

    // The client area is this wide and 20 high.
    int width = 330;
    bool available = true;
    int redraws = 0;
    int repaints = 0;
    int messageX = -1;
    int messageY = -1;
    std::vector<std::string> messages;
    std::vector<ProgressRect> frames;
    std::vector<ProgressRect> fills;
};

class ProgressTest : public ::testing::Test {
protected:
    // The indicator is installed globally so ProgressScope and GetProgressIndicator reach it.
    void SetUp() override {
        texts_.Set(3130, u"Recalculation in progress");
        texts_.Set(3132, u"Data preparation");
        previousTexts_ = InstallTextSource(&texts_);
        indicator_.SetDisplay(&display_);
        previousIndicator_ = SetProgressIndicator(&indicator_);
    }
    void TearDown() override {
        SetProgressIndicator(previousIndicator_);
        InstallTextSource(previousTexts_);
    }

    MapTextSource texts_;
    const TextSource* previousTexts_ = nullptr;
    CountingDisplay display_;
    ProgressIndicator indicator_;
    ProgressIndicator* previousIndicator_ = nullptr;
};

TEST_F(ProgressTest, ScopeOf45StepsRedrawsEvery15) {
    {
        ProgressScope scope(45, 3132);
        EXPECT_EQ(TextToUtf8(indicator_.GetMessage()), "Data preparation");
        for (int i = 0; i < 45; ++i)
            GetProgressIndicator()->Step(1);
        EXPECT_EQ(display_.redraws, 3);
        // "Data preparation" is 16 units: the bar starts at 90; a third of 330 is 110 wide.
        ASSERT_EQ(display_.frames.size(), 1u);
        // The message is 16 characters, 80 pixels wide at x 5, so the bar left is 5 + 80 + 5 = 90.
        // The bar is 110 wide, ending at 200, with 2 pixels above and below in the height of 20.
        EXPECT_EQ(display_.frames[0], (ProgressRect{90, 2, 200, 18}));
        EXPECT_EQ(display_.messages, std::vector<std::string>{"Data preparation"});
        EXPECT_EQ(display_.messageX, 5);
        // (20 - 16) / 2 = 2 centres the 16-pixel line.
        EXPECT_EQ(display_.messageY, 2);
        // Each width is 110 times the position over 45, truncated: 15 gives 36 and 30 gives 73.
        EXPECT_EQ(display_.FillWidths(), (std::vector<int>{36, 73, 110}));
        // The fill sits one pixel inside the frame at left, top and bottom, and reaches its right
        // edge.
        EXPECT_EQ(display_.fills.back(), (ProgressRect{91, 3, 200, 17}));
        EXPECT_EQ(display_.repaints, 0);
    }
    // Leaving the last scope repaints once and clears the position, total and message.
    EXPECT_EQ(display_.repaints, 1);
    EXPECT_EQ(indicator_.GetDepth(), 0);
    EXPECT_EQ(indicator_.GetPosition(), 0);
    EXPECT_EQ(indicator_.GetTotal(), 0);
    EXPECT_FALSE(indicator_.GetMessage().HasText());
}

TEST_F(ProgressTest, RedrawsOnlyAtMultiplesOf15) {
    struct Case {
        int step;
        int steps;
        std::vector<int> redrawPositions;
    };
    const Case cases[] = {
        {1, 46, {15, 30, 45}},
        {2, 46, {30, 60, 90}}, // 14 + 2 = 16 is no multiple of 15
        {7, 20, {105}},
    };
    // A redraw happens only when the position after a step lands exactly on a multiple of 15; with
    // a step of 7, that happens within 140 only at 105.
    for (const auto& c : cases) {
        ProgressIndicator indicator;
        CountingDisplay display;
        indicator.SetDisplay(&display);
        indicator.Begin(CStringW(u"m"), 1000);
        std::vector<int> redrawn;
        for (int i = 0; i < c.steps; ++i) {
            const int before = display.redraws;
            indicator.Step(c.step);
            if (display.redraws != before) redrawn.push_back(indicator.GetPosition());
        }
        EXPECT_EQ(redrawn, c.redrawPositions) << c.step;
    }
}

TEST_F(ProgressTest, NestedScopesAddTheirTotals) {
    {
        ProgressScope outer(100, 3130);
        {
            ProgressScope inner(50, 0);
            // The inner total adds to the outer: 100 + 50.
            EXPECT_EQ(indicator_.GetTotal(), 150);
            EXPECT_EQ(indicator_.GetDepth(), 2);
            // Text id 0 keeps the outer message.
            EXPECT_EQ(TextToUtf8(indicator_.GetMessage()), "Recalculation in progress");
            ProgressScope named(0, CStringW(u"Export"));
            EXPECT_EQ(TextToUtf8(indicator_.GetMessage()), "Export");
            indicator_.SetPosition(75);
        }
        EXPECT_EQ(indicator_.GetTotal(), 150);
        EXPECT_EQ(indicator_.GetDepth(), 1);
        EXPECT_EQ(indicator_.GetPosition(), 75);
        EXPECT_EQ(TextToUtf8(indicator_.GetMessage()), "Export") << "an inner message stays to the end";
        EXPECT_EQ(display_.repaints, 0);
        // An ended inner scope makes the next drawing lay the bar out again.
        const size_t frames = display_.frames.size();
        // 75 + 15 = 90, a multiple of 15, so this step redraws.
        indicator_.Step(15);
        EXPECT_EQ(display_.frames.size(), frames + 1);
    }
    EXPECT_EQ(indicator_.GetTotal(), 0);
    EXPECT_EQ(indicator_.GetPosition(), 0);
    EXPECT_EQ(display_.repaints, 1);

    // An End without a scope still finishes cleanly; Reset abandons a phase at any depth.
    indicator_.End();
    EXPECT_EQ(indicator_.GetDepth(), 0);
    indicator_.Begin(CStringW(u"a"), 10);
    indicator_.Begin(CStringW(u"b"), 10);
    indicator_.Step(3);
    indicator_.Reset();
    EXPECT_EQ(indicator_.GetDepth(), 0);
    EXPECT_EQ(indicator_.GetTotal(), 0);
    EXPECT_EQ(indicator_.GetPosition(), 0);
    EXPECT_FALSE(indicator_.GetMessage().HasText());
}

TEST_F(ProgressTest, BarLayoutFollowsTheStatusBarWidth) {
    // Message "abcdefghij": 50 pixels, so the bar starts at 60.
    struct Case {
        int width;
        int barWidth;
        size_t frames;
    };
    // The bar is a third of the width, capped at the room right of 60, and never negative. At
    // width 80 the room gives 20, and at width 60 or less nothing is framed. A bar of width 1 or
    // less gets no fill.
    const Case cases[] = {
        {300, 100, 1}, {120, 40, 1}, {90, 30, 1}, {80, 20, 1}, {60, 0, 0}, {50, 0, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        ProgressIndicator indicator;
        CountingDisplay display;
        display.width = c.width;
        indicator.SetDisplay(&display);
        indicator.Begin(CStringW(u"abcdefghij"), 15);
        indicator.Step(15);
        EXPECT_EQ(indicator.GetBarWidth(), c.barWidth) << c.width;
        EXPECT_EQ(display.frames.size(), c.frames) << c.width;
        EXPECT_EQ(display.FillWidths(), c.barWidth > 1 ? std::vector<int>{c.barWidth} : std::vector<int>{})
            << c.width;
        // The bar left is 5 + 50 + 5 = 60 at every width.
        EXPECT_EQ(indicator.GetBarRect().left, 60);
    }
}

TEST_F(ProgressTest, TheBarNeverLeavesItsFrame) {
    indicator_.Begin(CStringW(u"m"), 30);
    // 300 of a total of 30 is clamped to a full bar.
    indicator_.SetPosition(300);
    indicator_.SetPosition(-45);
    // A total changed during the phase is used at the next drawing.
    indicator_.SetTotal(600);
    // 300 of 600 gives half the bar.
    indicator_.SetPosition(300);
    // Unchanged width: nothing drawn again.
    indicator_.SetPosition(301);
    const int full = indicator_.GetBarWidth();
    ASSERT_GT(full, 0);
    // -45 gives width 0 after a full bar: the drawn width goes back, nothing is filled.
    EXPECT_EQ(display_.FillWidths(), (std::vector<int>{full, full / 2}));
    for (const auto& f : display_.fills)
        EXPECT_LE(f.right, indicator_.GetBarRect().right);
    EXPECT_EQ(indicator_.GetDrawnWidth(), full / 2);
}

TEST_F(ProgressTest, NothingIsDrawnWhileDisabledOrWithoutStatusBar) {
    indicator_.SetEnabled(false);
    indicator_.Begin(CStringW(u"m"), 45);
    for (int i = 0; i < 45; ++i)
        indicator_.Step(1);
    EXPECT_EQ(display_.redraws, 0);
    EXPECT_EQ(indicator_.GetPosition(), 45) << "counting goes on while the display is off";
    indicator_.SetEnabled(true);
    // After enabling, a position on a multiple of 15 draws once.
    indicator_.SetPosition(45);
    EXPECT_EQ(display_.fills.size(), 1u);

    display_.available = false;
    // The status bar reports no area, so this draws nothing.
    indicator_.SetPosition(10);
    EXPECT_EQ(display_.fills.size(), 1u);
    indicator_.End();

    // Without any display, or without an indicator, scopes do nothing harmful.
    indicator_.SetDisplay(nullptr);
    {
        ProgressScope scope(15, 3130);
        indicator_.Step(15);
    }
    // With no global indicator, a scope does nothing.
    SetProgressIndicator(nullptr);
    { ProgressScope scope(15, 3130); }
    EXPECT_EQ(indicator_.GetDepth(), 0);
}

} // namespace
