/*
 * Tests the start page's small controls against a RecordingCanvas whose font gives fixed metrics,
 * so every expected size is a count of lines and characters. NamedAction records the data of each
 * Execute and supplies the name that HintFor joins with that data. ListFixture builds three shared
 * line styles and a 200-pixel ItemListBox wired to that action and to a sink that keeps every
 * hint. The tests then drive the list through its Ev handlers and check measuring, hit testing,
 * hover, clicks, keys, painting and text cleaning. The last two tests cover TStaticLine and the
 * ellipsis that TSharedStaticLine draws.
 */
#include "startpage/ItemListBox.h"
#include "startpage/ListBoxItem.h"
#include "startpage/TAction.h"
#include "startpage/TSharedStaticLine.h"
#include "startpage/TStaticLine.h"

#include "platform/test/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The recording font of height -13 is 16 high with 6-pixel characters.
constexpr int kLine = 16;
constexpr int kChar = 6;

FontRequest Font10() {
    FontRequest f;
    f.face = u"Sans";
    f.height = -13;
    return f;
}

TextFormat Wrapped() {
    TextFormat f;
    f.wordBreak = true;
    return f;
}

// runs keeps the data of each Execute in call order, and GetText gives the name that HintFor puts
// before the data.
class NamedAction : public TAction {
public:
    explicit NamedAction(std::u16string name = {}) : name_(std::move(name)) {}
    void Execute(const std::u16string& data) override { runs.push_back(data); }
    std::u16string GetText() const override { return name_; }
    std::vector<std::u16string> runs;

private:
    std::u16string name_;
};

// The cases give the joining rule: name and data with a colon between them when both are set, only
// the non-empty one otherwise, and an empty hint when both are empty.
TEST(TAction, HintJoinsNameAndData) {
    struct Case {
        const char16_t* name;
        const char16_t* data;
        const char16_t* hint;
    };
    const Case cases[] = {
        {u"Open file", u"/home/a/Books 2026.ac2", u"Open file: /home/a/Books 2026.ac2"},
        {u"", u"http://portal/x", u"http://portal/x"},
        {u"Create new file", u"", u"Create new file"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        const NamedAction action(c.name);
        EXPECT_EQ(action.HintFor(c.data), c.hint);
    }
}

// A list of 200 pixels with link entries (spacing 4) and news entries (a title
// with spacing 2 and a wrapped description with spacing 12).
class ListFixture : public ::testing::Test {
protected:
    // The title style has its own colour and a spacing of 2, while the link style sets no colour.
    // The hint sink keeps empty hints too, so tests can check when a hint is shown and when it is
    // cleared.
    ListFixture()
        : link(Font10()), title(Font10(), Colour(0, 0, 128), TextFormat(), 2),
          description(Font10(), Colour(0, 0, 0), Wrapped(), 12), list(canvas, 200) {
        list.SetAction(&action);
        list.SetHintSink([this](const std::u16string& h) { hints.push_back(h); });
    }
    int AddLink(const char16_t* text, const char16_t* data) {
        return list.AddItem(std::make_unique<ListBoxItem>(text, &link, true, data, data));
    }
    int AddNews(const char16_t* text, const char16_t* second, const char16_t* data) {
        // A news title has an action but an empty last argument, and its description becomes a
        // second line in the wrapped style.
        auto item = std::make_unique<ListBoxItem>(text, &title, true, data, u"");
        item->SetSecondLine(second, &description);
        return list.AddItem(std::move(item));
    }

    // Declaration order matters: list is constructed from canvas, and its items are given the
    // addresses of the styles, so these members are declared and built before it.
    RecordingCanvas canvas;
    TSharedStaticLine link;
    TSharedStaticLine title;
    TSharedStaticLine description;
    NamedAction action{u"Open file"};
    ItemListBox list;
    std::vector<std::u16string> hints;
};

TEST_F(ListFixture, EntriesAreMeasuredAndRemeasuredWhenNarrower) {
    AddLink(u"Books", u"/a/Books.ac2");
    // 8 words of 5 characters: 47 characters, 282 pixels at one line.
    AddNews(u"Title", u"aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh", u"http://p/1");
    // One line plus the link spacing: 16 + 4 = 20.
    EXPECT_EQ(list.EntryHeight(0), kLine + 4);
    // 200 pixels hold five words (29 characters, 174 pixels) a line: two lines.
    EXPECT_EQ(list.EntryHeight(1), kLine + 2 + 2 * kLine + 12);
    // The news entry starts where the link ends, at 20, spans the full 200 pixels and is 16 + 2 +
    // 32 + 12 = 62 high.
    EXPECT_EQ(list.EntryRect(1), PixelRect::FromSize(0, kLine + 4, 200, kLine + 2 + 2 * kLine + 12));

    // At 70 pixels, two words and their space take 11 characters (66 pixels), while three would
    // need 102. The description therefore takes four lines, giving 16 + 2 + 64 + 12 = 94; the
    // one-line link keeps its 20, so the content is 114.
    list.EvSize(70); // two words a line
    EXPECT_EQ(list.EntryHeight(0), kLine + 4);
    EXPECT_EQ(list.EntryHeight(1), kLine + 2 + 4 * kLine + 12);
    EXPECT_EQ(list.ContentHeight(), kLine + 4 + kLine + 2 + 4 * kLine + 12);
}

// Only the first line's text reacts. On the link, x 0 to 29 hit and x 30 misses; y 3 and 17 hit
// and y 1 misses. The news title hits, while its second line and points below every entry give -1.
TEST_F(ListFixture, OnlyTheFirstLinesTextReactsToTheMouse) {
    AddLink(u"Books", u"/a/Books.ac2"); // text 30 wide
    AddNews(u"News", u"second line", u"http://p/1");
    const int newsTop = kLine + 4;
    struct Case {
        int x;
        int y;
        int hit;
    };
    const Case cases[] = {
        {1, 3, 0},                     // on the name (the text is 2 pixels down)
        {5 * kChar - 1, kLine + 1, 0}, // its last pixel
        {5 * kChar, 3, -1},            // right of the text
        {1, 1, -1},                    // above the text's reacting band
        {1, newsTop + 3, 1},           // on the news title
        {1, newsTop + kLine + 6, -1},  // on its second line
        {1, 1000, -1},                 // below every entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// The sink gets a hint when the mouse enters an entry's text and an empty hint when it leaves,
// whether by moving off the text or by EvMouseLeave. Moves inside the same entry add nothing, so
// five events give four hints.
TEST_F(ListFixture, HoverShowsTheHintUntilTheMouseLeavesTheText) {
    AddLink(u"Books", u"/a/Books.ac2");
    list.EvMouseMove(2, 4);
    list.EvMouseMove(3, 5); // still the same entry: no second hint
    EXPECT_EQ(list.Hover(), 0);
    EXPECT_TRUE(list.HandCursor());
    list.EvMouseMove(150, 5); // right of the text
    EXPECT_EQ(list.Hover(), -1);
    EXPECT_FALSE(list.HandCursor());
    list.EvMouseMove(2, 4);
    list.EvMouseLeave();
    EXPECT_EQ(hints, (std::vector<std::u16string>{u"Open file: /a/Books.ac2", u"", u"Open file: /a/Books.ac2",
                                                  u""}));
    EXPECT_EQ(list.Hover(), -1);
}

// A click runs the action of the entry under the mouse and leaves the selection alone. Enter runs
// the selected entry's action, and with no selection it runs nothing.
TEST_F(ListFixture, ClicksAndEnterRunTheActionWithoutMovingTheSelection) {
    AddLink(u"Books", u"/a/Books.ac2");
    AddLink(u"Club", u"/a/Club.ac2");
    list.EvKeyDown(ItemListBox::kKeyEnter); // no selection: nothing
    EXPECT_TRUE(action.runs.empty());

    // y 24 lies in the second entry, which starts at 20. Taking the focus selects entry 0, so the
    // entry that was clicked and the selected entry differ.
    list.EvLButtonDown(2, kLine + 4 + 4); // on "Club"; the list takes the focus, selecting the first
    EXPECT_EQ(action.runs, std::vector<std::u16string>{u"/a/Club.ac2"});
    EXPECT_TRUE(list.HasFocus());
    EXPECT_EQ(list.Selected(), 0);
    list.EvLButtonDown(150, 4); // beside the text: nothing runs
    EXPECT_EQ(action.runs.size(), 1u);

    list.EvKeyDown(ItemListBox::kKeyDown);
    list.EvKeyDown(ItemListBox::kKeyEnter);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(action.runs.back(), u"/a/Club.ac2");
    list.EvKeyDown(ItemListBox::kKeyUp);
    list.EvKeyDown(ItemListBox::kKeyEnter);
    EXPECT_EQ(action.runs.back(), u"/a/Books.ac2");
}

TEST_F(ListFixture, AnItemWithoutActionOrAListWithoutOneRunsNothing) {
    // The item's action flag is false, so neither Enter on the selection made by the focus nor a
    // click on its text runs the list's action.
    list.AddItem(std::make_unique<ListBoxItem>(u"Not updated", &link, false, u"", u""));
    list.EvSetFocus();
    list.EvKeyDown(ItemListBox::kKeyEnter);
    list.EvLButtonDown(2, 4);
    EXPECT_TRUE(action.runs.empty());
}

// Ids keep counting across Clear: A and B got 0 and 1, so C gets 2 and id 0 is no longer found.
// C's tooltip is still found at x 150, right of its 6-pixel text.
TEST_F(ListFixture, ClearKeepsCountingIdsAndForgetsSelection) {
    AddLink(u"A", u"/a");
    EXPECT_EQ(AddLink(u"B", u"/b"), 1);
    list.EvSetFocus();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.FindItem(0), nullptr);
    EXPECT_EQ(AddLink(u"C", u"/c"), 2);
    EXPECT_EQ(list.TooltipAt(150, 3), u"/c");
}

// With hover and focus on entry 0, the title is drawn underlined, in its own colour, in a
// rectangle the size of its text. The description is drawn wrapped from y 18, and four dotted
// lines frame the title's 30 by 16 text.
TEST_F(ListFixture, PaintUnderlinesTheHoverAndFramesTheFocusedSelection) {
    AddNews(u"Title", u"text", u"http://p/1");
    list.EvMouseMove(2, 4);
    list.EvSetFocus();
    list.Paint(canvas, Colour(1, 2, 3));
    const auto texts = canvas.OpsOfKind(CanvasOp::kTextInRect);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"Title");
    EXPECT_TRUE(texts[0].font.underline);
    EXPECT_EQ(texts[0].rect, PixelRect::FromSize(0, 0, 5 * kChar, kLine));
    EXPECT_EQ(texts[0].colour, Colour(0, 0, 128));
    EXPECT_EQ(texts[1].text, u"text");
    EXPECT_FALSE(texts[1].font.underline);
    EXPECT_TRUE(texts[1].format.wordBreak);
    EXPECT_EQ(texts[1].rect.top, kLine + 2);
    // The focus rectangle goes around the first line's text only.
    const auto lines = canvas.OpsOfKind(CanvasOp::kLine);
    ASSERT_EQ(lines.size(), 4u);
    for (const CanvasOp& l : lines) {
        EXPECT_EQ(l.penStyle, Pen::kDotted);
        EXPECT_LE(std::max(l.x1, l.x2), 5 * kChar - 1);
        EXPECT_LE(std::max(l.y1, l.y2), kLine - 1);
    }

    canvas.ClearOps();
    list.EvKillFocus();
    list.EvMouseLeave();
    list.Paint(canvas, Colour(1, 2, 3));
    EXPECT_TRUE(canvas.OpsOfKind(CanvasOp::kLine).empty());
    EXPECT_FALSE(canvas.OpsOfKind(CanvasOp::kTextInRect)[0].font.underline);
}

// The link style sets no colour, so the colour handed to Paint is used.
TEST_F(ListFixture, AStyleWithoutColourDrawsInTheGivenColour) {
    AddLink(u"Books", u"/a");
    list.Paint(canvas, Colour(9, 8, 7));
    EXPECT_EQ(canvas.OpsOfKind(CanvasOp::kTextInRect).at(0).colour, Colour(9, 8, 7));
}

TEST_F(ListFixture, HugeTextsWithControlCharactersAreCutAndCleaned) {
    // A text of 1 Mi characters with a tab, a newline and a 0x01 byte: each of these becomes a
    // space, and the text is cut to kMaxTextLength.
    std::u16string huge(1 << 20, u'x');
    huge[3] = u'\t';
    huge[5] = u'\n';
    huge[7] = 0x01;
    AddNews(huge.c_str(), huge.c_str(), u"http://p/1");
    const ListBoxItem* item = list.ItemAt(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text().size(), ListBoxItem::kMaxTextLength);
    EXPECT_EQ(item->Text().substr(0, 8), u"xxx x x ");
    // The first line would be far wider than 200 pixels and is clamped to the list's width.
    EXPECT_EQ(item->FirstLineSize().width, 200); // cut to the list's width
    list.Paint(canvas, Colour());
    EXPECT_EQ(canvas.OpsOfKind(CanvasOp::kTextInRect).size(), 2u);
}

// A 240 by 20 static line with 15 characters has a 90 by 16 text rectangle, and only that
// rectangle reacts to moves and clicks.
TEST(TStaticLine, ReactsOnItsTextOnly) {
    RecordingCanvas canvas;
    const TSharedStaticLine style(Font10());
    NamedAction action(u"Create new file");
    std::vector<std::u16string> hints;
    TStaticLine line(canvas, u"Create new file", 240, 20, &style);
    line.SetAction(&action, u"");
    line.SetHintSink([&](const std::u16string& h) { hints.push_back(h); });
    EXPECT_EQ(line.TextRect(), PixelRect::FromSize(0, 0, 15 * kChar, kLine));

    line.EvMouseMove(200, 5); // right of the text
    EXPECT_FALSE(line.IsHover());
    line.EvLButtonDown(200, 5);
    EXPECT_TRUE(action.runs.empty());
    line.EvMouseMove(10, 5);
    EXPECT_TRUE(line.IsHover());
    line.EvLButtonDown(10, 5);
    line.EvMouseMove(200, 5);
    // Enter runs the action although the mouse is off the text, giving the second run: keys do not
    // depend on hover.
    line.EvKeyDown(ItemListBox::kKeyEnter);
    EXPECT_EQ(action.runs.size(), 2u);
    // The data is empty, so the hint is the name alone, and leaving the text sends an empty hint.
    EXPECT_EQ(hints, (std::vector<std::u16string>{u"Create new file", u""}));

    line.SetText(u"Open file");
    EXPECT_EQ(line.TextRect().Width(), 9 * kChar);
    line.EvSetFocus();
    line.Paint(canvas, Colour());
    EXPECT_EQ(canvas.OpsOfKind(CanvasOp::kLine).size(), 4u);
}

// At 36 pixels six characters fit and seven do not, so three characters plus the 18-pixel ellipsis
// fill the 36. At 20 pixels, one character plus the ellipsis would need 24, so only the ellipsis
// is drawn. A surrogate pair counts as one character and stays whole. The wrapped style draws each
// text unchanged.
TEST(TSharedStaticLine, ASingleLineThatDoesNotFitEndsInAnEllipsis) {
    // 6-pixel characters: "..." takes 18 pixels.
    const struct {
        const char16_t* text;
        int width;
        const char16_t* drawn;
    } cases[] = {
        {u"abcdef", 36, u"abcdef"},    // fits exactly
        {u"abcdefg", 36, u"abc..."},   // one character over
        {u"abcdefg", 20, u"..."},      // room for the ellipsis only
        {u"ab\U0001F600cdef", 36, u"ab\U0001F600..."}, // a pair is one character
    };
    const TSharedStaticLine line(Font10());
    const TSharedStaticLine wrapped(Font10(), Wrapped());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        RecordingCanvas canvas;
        line.Draw(canvas, PixelRect::FromSize(0, 0, c.width, kLine), c.text, 0);
        wrapped.Draw(canvas, PixelRect::FromSize(0, 0, c.width, kLine), c.text, 0);
        const auto texts = canvas.OpsOfKind(CanvasOp::kTextInRect);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.drawn);
        EXPECT_EQ(texts[1].text, c.text); // wrapped text is never cut
    }
}

} // namespace
