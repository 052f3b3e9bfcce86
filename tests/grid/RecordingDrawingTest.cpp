/*
 * Checks the recording doubles that stand in for the drawing platform: a canvas that logs each
 * call with the clip in force, a font with fixed metrics, a tee that forwards each call to two
 * canvases, and a grid host that logs scrolls, invalidations and paints and passes each paint to a
 * GridHostClient. Tests compare whole op and event lists, so each one states exactly which calls
 * happened and in what order. The pixel expectations rest on the font's fixed cell sizes.
 */
#include "platform/GridHostClient.h"
#include "platform/test/RecordingCanvas.h"
#include "platform/test/RecordingFont.h"
#include "platform/test/RecordingGridHost.h"
#include "platform/test/TeeCanvas.h"

#include <gtest/gtest.h>

#include <vector>

// Each call, pushes and pops included, becomes one op that stores the clip in force after it, and
// a push intersects with the enclosing clip instead of replacing it.
TEST(RecordingCanvas, ClipsNestByIntersectionAndEveryOpKeepsItsClip) {
    RecordingCanvas canvas;
    const RecordingFont font(FontRequest{u"Test Sans", -13});
    canvas.FillRect({0, 0, 10, 10}, Colour(1, 2, 3));
    canvas.PushClip({0, 0, 100, 50});
    canvas.PushClip({80, 40, 200, 200});
    canvas.DrawText(85, 41, u"x", font, Colour(4, 5, 6));
    canvas.PopClip();
    canvas.InvertRect({5, 5, 6, 6});
    canvas.PopClip();
    canvas.PopClip(); // one too many: ignored
    canvas.DrawLine(0, 0, 5, 0, Pen(Colour(), Pen::kDotted));

    const auto& ops = canvas.Ops();
    // Nine calls give nine ops: the surplus PopClip is still recorded at index 7 although it
    // leaves the stack alone, so the line is index 8.
    ASSERT_EQ(ops.size(), 9u);
    EXPECT_FALSE(ops[0].clipped);
    // The second push stores the intersection: left max(0,80)=80, top max(0,40)=40, right
    // min(100,200)=100, bottom min(50,200)=50.
    EXPECT_EQ(ops[2].clip, (PixelRect{80, 40, 100, 50}));
    EXPECT_EQ(ops[3].kind, CanvasOp::kText);
    EXPECT_EQ(ops[3].clip, (PixelRect{80, 40, 100, 50}));
    EXPECT_EQ(ops[3].font.height, -13);
    EXPECT_EQ(ops[5].clip, (PixelRect{0, 0, 100, 50}));
    EXPECT_FALSE(ops[8].clipped);
    EXPECT_EQ(ops[8].penStyle, Pen::kDotted);
    EXPECT_EQ(canvas.ClipDepth(), 0);

    // Disjoint clips leave nothing to draw in.
    canvas.PushClip({0, 0, 10, 10});
    // Left 20 would lie beyond right 10, so the intersection is empty; the fill is still recorded,
    // carrying that empty clip.
    canvas.PushClip({20, 20, 30, 30});
    canvas.FillRect({0, 0, 100, 100}, Colour());
    EXPECT_TRUE(canvas.Ops().back().clip.IsEmpty());
}

// Equal op lists show that font, format flags, colours and clips all survive Replay, and that one
// replay through the tee fills both recorders.
TEST(RecordingCanvas, ReplayAndTeeGiveTheSameStream) {
    RecordingCanvas first;
    const auto font = first.CreateFont(FontRequest{u"Test Sans", -12, 700});
    first.PushClip({0, 0, 50, 50});
    first.DrawTextInRect({1, 2, 30, 40}, u"Title", *font, Colour(9, 9, 9),
                         {TextFormat::kCentre, TextFormat::kMiddle, true});
    first.DrawText(3, 4, u"abc", *font, Colour(255, 0, 0));
    first.PopClip();
    first.InvertRect({1, 1, 3, 3});

    RecordingCanvas replayed;
    first.Replay(replayed);
    EXPECT_EQ(replayed.Ops(), first.Ops());

    RecordingCanvas a, b;
    TeeCanvas tee(a, b);
    first.Replay(tee);
    EXPECT_EQ(a.Ops(), first.Ops());
    EXPECT_EQ(b.Ops(), first.Ops());
}

// A height of -13 gives a 16 pixel cell and 6 pixel characters, weight 700 widens -12 to 7, a
// positive 20 is the cell height itself, and 0 falls back to the -13 metrics.
TEST(RecordingFont, FixedMetrics) {
    struct Case {
        int height, weight;
        int cellHeight, ascent, externalLeading, charWidth;
    } cases[] = {
        {-13, 400, 16, 13, 1, 6}, {-12, 700, 15, 12, 1, 7}, {-10, 400, 12, 10, 1, 5},
        {20, 400, 20, 16, 2, 8},  {0, 400, 16, 13, 1, 6},
    };
    for (const Case& c : cases) {
        const RecordingFont font(FontRequest{u"", c.height, c.weight});
        EXPECT_EQ(font.Metrics().height, c.cellHeight) << c.height;
        EXPECT_EQ(font.Metrics().ascent, c.ascent) << c.height;
        EXPECT_EQ(font.Metrics().externalLeading, c.externalLeading) << c.height;
        EXPECT_EQ(font.TextWidth(u"ab"), 2 * c.charWidth) << c.height;
    }
    // 0xD83D followed by 0xDE00 is one UTF-16 surrogate pair; 12 is two 6 pixel characters, so the
    // pair measures as a single character beside the x.
    const char16_t pair[] = {u'x', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(RecordingFont(FontRequest{u"", -13}).TextWidth(pair), 12);
}

// Each move uncovers a strip of its own size on the side the content left: in the 40..560 clip, dy
// -19 leaves 541..560 at the bottom, and dx -100 leaves 680..780 on the right.
TEST(ScrollUncoveredRects, StripsLeftBehindByTheMove) {
    const PixelRect clip{0, 40, 780, 560};
    struct Case {
        int dx, dy;
        std::vector<PixelRect> strips;
    } cases[] = {
        {0, -19, {{0, 541, 780, 560}}}, // content up: strip at the bottom
        {0, 19, {{0, 40, 780, 59}}},
        {-100, 0, {{680, 40, 780, 560}}},
        {100, 0, {{0, 40, 100, 560}}},
        {0, 520, {clip}}, // as large as the clip: all of it
        {0, -600, {clip}},
        {0, 0, {}},
    };
    // A move of the clip's full 520 pixel height or more uncovers all of it.
    for (const Case& c : cases)
        EXPECT_EQ(ScrollUncoveredRects(c.dx, c.dy, clip), c.strips) << c.dx << "," << c.dy;
    EXPECT_TRUE(ScrollUncoveredRects(0, 5, PixelRect{}).empty());
}

namespace {

// Paints one filled rectangle for every update, so the test sees what was asked.
class FillingClient : public GridHostClient {
public:
    // Fills the whole 800 by 600 area, so any narrowing seen in the recorded op comes from the
    // clip the host applied.
    void Paint(Canvas& canvas, const PixelRect& update) override {
        updates.push_back(update);
        canvas.FillRect({0, 0, 800, 600}, Colour(1, 1, 1));
    }
    std::u16string HintText(int toolId) override { return toolId == 7 ? u"seven" : u""; }
    void Size(int width, int height) override { sizes.push_back({0, 0, width, height}); }

    std::vector<PixelRect> updates;
    std::vector<PixelRect> sizes;
};

} // namespace

// Scrolling rows 40..566 up by 19 invalidates only 547..566, and UpdateNow then paints exactly
// that strip, logged after the scroll and the invalidation.
TEST(RecordingGridHost, ScrollInvalidatesOnlyTheUncoveredStripAndUpdatePaintsIt) {
    RecordingGridHost host(800, 600);
    FillingClient client;
    host.SetClient(&client);
    const PixelRect rows{0, 40, 783, 566};
    host.ScrollPixels(0, -19, rows);
    host.UpdateNow();

    using E = RecordingGridHost::Event;
    const std::vector<E> expected = {
        {E::kScroll, rows, 0, -19},
        {E::kInvalidate, {0, 547, 783, 566}, 0, 0},
        {E::kUpdateNow, {}, 0, 0},
        {E::kPaint, {0, 547, 783, 566}, 0, 0},
    };
    EXPECT_EQ(host.Events(), expected);
    ASSERT_EQ(client.updates.size(), 1u);
    EXPECT_EQ(client.updates[0], (PixelRect{0, 547, 783, 566}));
    // The client's drawing is clipped to the update.
    ASSERT_EQ(host.PaintCanvas().OpsOfKind(CanvasOp::kFillRect).size(), 1u);
    // The full-area fill carries the update strip as its clip, so the host has clipped the
    // client's canvas before calling Paint.
    EXPECT_EQ(host.PaintCanvas().OpsOfKind(CanvasOp::kFillRect)[0].clip, (PixelRect{0, 547, 783, 566}));
    EXPECT_TRUE(host.PendingInvalid().empty());

    // Nothing pending: an update paints nothing.
    host.ClearLog();
    host.UpdateNow();
    EXPECT_EQ(host.EventsOfKind(E::kPaint).size(), 0u);

    // Several invalid rectangles are painted as their bounds; outside the client area is dropped.
    host.Invalidate({10, 10, 20, 20});
    host.Invalidate({700, 500, 900, 700});
    host.PaintPending();
    EXPECT_EQ(client.updates.back(), (PixelRect{10, 10, 800, 600}));
}

// Positions clamp to their ranges: 4999 fits 0..9999, the untouched horizontal range 0..0 turns 3
// into 0, and narrowing the range to 0..100 pulls 4999 down to 100.
TEST(RecordingGridHost, ScrollBarsToolsAndState) {
    RecordingGridHost host(640, 480);
    FillingClient client;
    host.SetClient(&client);
    host.SetScrollRange(GridHost::kVertical, 0, 9999);
    host.SetScrollPos(GridHost::kVertical, 4999);
    host.SetScrollPos(GridHost::kHorizontal, 3); // range 0..0
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 4999);
    EXPECT_EQ(host.GetScrollPos(GridHost::kHorizontal), 0);
    host.SetScrollRange(GridHost::kVertical, 0, 100);
    EXPECT_EQ(host.GetScrollPos(GridHost::kVertical), 100);
    int lo = -1, hi = -1;
    host.GetScrollRange(GridHost::kVertical, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    host.ShowScrollBar(GridHost::kVertical, true);
    host.PlaceScrollBar(GridHost::kVertical, {623, 17, 640, 463});
    EXPECT_TRUE(host.Bar(GridHost::kVertical).visible);
    EXPECT_FALSE(host.Bar(GridHost::kHorizontal).visible);
    EXPECT_EQ(host.Bar(GridHost::kVertical).placement, (PixelRect{623, 17, 640, 463}));

    // Setting tool 7 a second time replaces its rectangle, and removing 8 leaves a single tool.
    host.SetTool(7, {0, 0, 10, 10});
    host.SetTool(7, {5, 5, 15, 15});
    host.SetTool(8, {20, 20, 30, 30});
    host.RemoveTool(8);
    ASSERT_EQ(host.Tools().size(), 1u);
    EXPECT_EQ(host.Tools().at(7), (PixelRect{5, 5, 15, 15}));

    host.SetCapture();
    EXPECT_TRUE(host.HasCapture());
    host.ReleaseCapture();
    EXPECT_FALSE(host.HasCapture());
    host.SetCursorShape(CursorShape::kColumnResize);
    EXPECT_EQ(host.Cursor(), CursorShape::kColumnResize);
    host.Resize(1024, 768);
    EXPECT_EQ(host.ClientRect(), (PixelRect{0, 0, 1024, 768}));
    ASSERT_EQ(client.sizes.size(), 1u);
    EXPECT_EQ(client.sizes[0], (PixelRect{0, 0, 1024, 768}));
    EXPECT_EQ(host.MeasureCanvas().DpiY(), 96);
    EXPECT_EQ(host.WheelScrollLines(), 3);
}

// aaaa bbbb is nine characters, 54 pixels, and fits exactly; adding c makes 66 and a second line;
// with four blanks the text is 72 wide, so bbbb wraps.
TEST(RecordingCanvas, WrappedTextHeightBreaksAtBlanksAndLineFeeds) {
    RecordingCanvas canvas;
    // 16 pixels a line, 6 pixels a character.
    const RecordingFont font(FontRequest{u"Test Sans", -13});
    const struct {
        const char16_t* text;
        int width, height;
    } cases[] = {
        {u"", 60, 0},
        {u"abc", 60, 16},
        {u"aaaa bbbb", 54, 16},
        {u"aaaa bbbb c", 60, 32},
        {u"aaaa    bbbb", 60, 32},
        {u"aaaaaaaaaaaaaaa", 60, 16},    // a wider word is not split
        {u"aaaaaaaaaaaaaaa bb", 60, 32}, // and the next word starts a line
        {u"a b c", 0, 48},               // no width: a line per word
        {u"a b c", -5, 48},
        {u"a\nb", 1000, 32},
        {u"a\r\nb\n\rc", 1000, 48}, // CR LF and LF CR end one line
        {u"a\n\nb", 1000, 48},
        {u"a   ", 6, 16}, // trailing blanks take no line
        {u"   ", 60, 16},
    };
    // An empty text has no line, blanks alone still make one, and a width of zero or less gives
    // each of the three words its own line.
    for (const auto& c : cases)
        EXPECT_EQ(canvas.MeasureWrappedTextHeight(c.text, font, c.width), c.height)
            << "'" << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << "' in "
            << c.width;

    // A long text is measured in one pass, a line per word at width 0.
    std::u16string words;
    for (int i = 0; i < 200000; ++i)
        words += u"ab ";
    EXPECT_EQ(canvas.MeasureWrappedTextHeight(words, font, 0), 200000 * 16);
}

TEST(RecordingCanvas, PageGeometryIsTheTestsAndTheTeeAnswersWithTheFirst) {
    RecordingCanvas first(254, true), second(96);
    EXPECT_EQ(first.GetPageGeometry(), (PageGeometry{0, 0, 0, 0, 0, 0, 254, 254, 0}));
    const PageGeometry a4{2100, 2970, 2000, 2900, 50, 40, 254, 254, 2};
    first.SetPageGeometry(a4);
    EXPECT_EQ(first.GetPageGeometry(), a4);
    TeeCanvas tee(first, second);
    // The tee answers from the first canvas, whose 254 values differ from the second canvas's 96.
    EXPECT_EQ(tee.GetPageGeometry(), a4);
    // A face marked missing on the first canvas makes the tee's CreateFont return null, while
    // another face still succeeds.
    first.SetMissingFace(u"Nowhere Sans");
    EXPECT_EQ(tee.CreateFont(FontRequest{u"Nowhere Sans", -13}), nullptr);
    EXPECT_NE(tee.CreateFont(FontRequest{u"Test Sans", -13}), nullptr);
}
