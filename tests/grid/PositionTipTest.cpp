// The position tip beside the vertical scroll bar while the thumb is dragged.
#include "EditTestSupport.h"

#include "grid/WindowPosizione.h"
#include "grid/WindowPosizioneDisplay.h"

#include <gtest/gtest.h>

namespace {

// Copies the text's characters into a std::u16string so that gtest can compare it with char16_t
// literals.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// Every character 7 pixels wide and 13 high; the owner's client at (100, 50) on screen.
class RecordingTipDisplay : public WindowPosizioneDisplay {
public:
    // Records every string the tip measures, in order, so a test can check the padded measuring
    // text. A 20-character text gives 140 by 13.
    void MeasureText(const CStringW& text, int& width, int& height) override {
        measured.push_back(S(text));
        width = int(text.GetLength()) * 7;
        height = 13;
    }
    // Shifts the anchor by the owner client's screen offset and reports its width. It always
    // returns true, so the tip always goes on to place itself.
    bool OwnerToScreen(GridHost& owner, int& x, int& y, int& clientWidth) override {
        x += 100;
        y += 50;
        clientWidth = owner.ClientRect().Width();
        return true;
    }
    // Stores right and bottom edges rather than the size. It counts calls so that a test can tell
    // when the tip was moved again.
    void Place(int left, int top, int width, int height) override {
        placed = {left, top, left + width, top + height};
        ++places;
    }
    void SetVisible(bool on) override { visible = on; }

    std::vector<std::u16string> measured;
    PixelRect placed;
    int places = 0;
    bool visible = false;
};

class PositionTipTest : public GridEditFixture {
protected:
    // The display must be attached before the tip is installed as the current position tip. The
    // destructor puts the previous tip back so later tests see their own.
    PositionTipTest() {
        tip.SetDisplay(&display);
        previous_ = SetPositionTip(&tip);
    }
    ~PositionTipTest() override { SetPositionTip(previous_); }

    RecordingTipDisplay display;
    WindowPosizione tip;

private:
    WindowPosizione* previous_ = nullptr;
};

TEST_F(PositionTipTest, TheThumbShowsTheRowItReachesAndReleasingHidesTheTip) {
    struct Case {
        int rows;
        int position;
        const char16_t* text;
    };
    // With 100000 rows, thumb position 5000 reaches row 50001. With 120 rows, position 7 is row 8,
    // padded to the five characters of the larger case.
    for (const Case c : {Case{100000, 5000, u"Row:50001"}, Case{120, 7, u"Row:    8"}}) {
        ODTView* view = Show(c.rows);
        view->EvVScroll(GridHostClient::kThumbTrack, c.position);
        EXPECT_TRUE(tip.IsShown());
        EXPECT_TRUE(display.visible);
        EXPECT_EQ(S(tip.GetText()), c.text);
        EXPECT_EQ(view->FirstVisibleRow(), 0) << "tracking does not scroll";
        view->EvVScroll(GridHostClient::kEndScroll, c.position);
        EXPECT_FALSE(tip.IsShown());
        EXPECT_FALSE(display.visible);
    }
}

TEST_F(PositionTipTest, TheTipIsMeasuredInStepsOfTenCharactersAndNeverShrinksWhileShown) {
    // Text is measured padded with 'A' up to the next multiple of ten characters. A text of
    // exactly ten still gets ten more, so "1234567890" is measured at 20 characters.
    tip.SetText(CStringW(u"12"));
    EXPECT_EQ(display.measured.back(), u"12AAAAAAAA");
    tip.SetText(CStringW(u"1234567890"));
    EXPECT_EQ(S(tip.MeasuringText()), u"1234567890AAAAAAAAAA");

    ODTView* view = Show(10);
    tip.SetText(CStringW(u"Row:1234567890"));
    // The right edge 800 is the anchor 700 plus the client's screen offset of 100. The top 80 is
    // 30 plus 50.
    tip.ShowAt(view->Host(), 700, 30, true);
    EXPECT_EQ(display.placed.right, 800) << "right-aligned at the anchor";
    EXPECT_EQ(display.placed.top, 80);
    // A shorter text while shown must not call Place again, so the tip keeps its width.
    const int places = display.places;
    tip.SetText(CStringW(u"Row:1"));
    EXPECT_EQ(display.places, places);
}

} // namespace
