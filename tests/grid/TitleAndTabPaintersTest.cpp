/*
 * Checks that column and row titles (CellaTitolo) and the two kinds of tab (CellaListaDataUnit,
 * CellaListaViste) send the expected drawing operations to a RecordingCanvas. Each test builds a
 * cell on the fixture's TestPainterView, sets its rectangle, flags and text, and calls Paint. It
 * then compares either the whole recorded stream or only the operations of one kind. Line and Fill
 * build the expected operations. One canvas is shared by every paint in a test, so ClearOps must
 * come before each reuse, or earlier operations would be counted too.
 */
#include "grid/CellaListaDataUnit.h"
#include "grid/CellaListaViste.h"
#include "grid/CellaTitolo.h"

#include "GridTestSupport.h"

#include <vector>

namespace {

// Only the kind, end points and colour are set; every other field keeps CanvasOp's defaults, so
// the recorded line must leave them at their defaults too to compare equal.
CanvasOp Line(int x1, int y1, int x2, int y2, Colour colour) {
    CanvasOp op;
    op.kind = CanvasOp::kLine;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.colour = colour;
    return op;
}

CanvasOp Fill(const PixelRect& r, Colour colour) {
    CanvasOp op;
    op.kind = CanvasOp::kFillRect;
    op.rect = r, op.colour = colour;
    return op;
}

} // namespace

class TitleAndTabPaintersTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so env_ exists before view_ asks it for its screen
    // and settings.
    TitleAndTabPaintersTest() : view_(env_.Screen(), env_.Settings()) {}
    // Reads the colour from the current system colours at call time, so expected colours follow
    // whatever the environment has installed.
    Colour Sys(int id) const { return CurrentSystemColours().Get(id); }

    ScopedPaintingEnvironment env_;
    TestPainterView view_;
    RecordingCanvas canvas_;
};

TEST_F(TitleAndTabPaintersTest, ColumnTitleExactStream) {
    CellaTitolo title(view_);
    // Arguments are left, top, width and height: the fill covers 40..120 by 0..20, the bottom line
    // sits at y 19 and the right line at x 119.
    title.SetRect(40, 0, 80, 20);
    title.topLine = true;
    title.bottomLine = true;
    title.SetText(W("Amount"));
    title.Paint(canvas_);

    const Colour shadow = Sys(SystemColours::kButtonShadow);
    const Colour light = Sys(SystemColours::kButtonHighlight);
    CanvasOp text;
    text.kind = CanvasOp::kTextInRect;
    // The text area is inset by 2 pixels on the left, top and right but not at the bottom: 40+2,
    // 0+2, 120-2, 20.
    text.rect = {42, 2, 118, 20};
    text.text = u"Amount";
    text.font = view_.GetDrawingSet().font9->Request();
    text.colour = Sys(SystemColours::kButtonText);
    text.format = {TextFormat::kCentre, TextFormat::kMiddle, true};
    // The comparison is exact, so order matters: face fill, three shadow lines, the left
    // highlight, then the text.
    const std::vector<CanvasOp> expected = {
        Fill({40, 0, 120, 20}, view_.GetDrawingSet().faceBrush),
        Line(40, 0, 120, 0, shadow),
        Line(40, 19, 120, 19, shadow),
        Line(119, 0, 119, 20, shadow),
        Line(40, 1, 40, 19, light), // highlight inside the top and bottom lines
        text,
    };
    EXPECT_EQ(canvas_.Ops(), expected);
}

TEST_F(TitleAndTabPaintersTest, RowHeaderMarksChooseTheTextColourAndFont) {
    // With error set the text is red even with message and marked also set; message alone gives
    // yellow; marked with link gives grey underlined text; no marks gives the button text colour.
    struct Case {
        bool error, message, marked, link;
        Colour colour;
        bool underlined;
    } cases[] = {
        {false, false, false, false, Sys(SystemColours::kButtonText), false},
        {true, true, true, false, Colour(255, 0, 0), false},
        {false, true, true, false, Colour(255, 255, 0), false},
        {false, false, true, true, Sys(SystemColours::kGrayText), true},
    };
    for (const Case& c : cases) {
        // The canvas is shared across cases, so it is cleared before each one.
        canvas_.ClearOps();
        CellaTitolo header(view_);
        // A rectangle at top 20 and height 19 gives the text area {2, 22, 28, 39}: 2-pixel insets
        // left, top and right, bottom at 20+19.
        header.SetRect(0, 20, 30, 19);
        header.titlePlacement = CellaBase::kPlaceTop;
        header.bottomLine = true;
        header.highlightSide = CellaBase::kHighlightTop;
        header.error = c.error;
        header.message = c.message;
        header.marked = c.marked;
        header.link = c.link;
        header.SetText(W("50000"));
        header.Paint(canvas_);
        const auto texts = canvas_.OpsOfKind(CanvasOp::kTextInRect);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].colour, c.colour);
        EXPECT_EQ(texts[0].font.underline, c.underlined);
        EXPECT_EQ(texts[0].format.vertical, TextFormat::kTop);
        EXPECT_EQ(texts[0].rect, (PixelRect{2, 22, 28, 39}));
        const auto lines = canvas_.OpsOfKind(CanvasOp::kLine);
        ASSERT_EQ(lines.size(), 3u);
        // Highlight along the top, to right - 2.
        EXPECT_EQ(lines[2], Line(0, 20, 28, 20, Sys(SystemColours::kButtonHighlight)));
    }
}

// A title without text draws its fill but no text, even with link set.
TEST_F(TitleAndTabPaintersTest, EmptyOrTinyTitles) {
    CellaTitolo corner(view_);
    corner.SetRect(0, 0, 4, 4);
    corner.link = true;
    corner.Paint(canvas_);
    EXPECT_TRUE(canvas_.OpsOfKind(CanvasOp::kTextInRect).empty());
    EXPECT_EQ(canvas_.OpsOfKind(CanvasOp::kFillRect).size(), 1u);

    // No margins in a title of 4 pixels or less.
    canvas_.ClearOps();
    // In a 4 x 4 cell the text area equals the cell itself.
    corner.SetText(W("A"));
    corner.Paint(canvas_);
    ASSERT_EQ(canvas_.OpsOfKind(CanvasOp::kTextInRect).size(), 1u);
    EXPECT_EQ(canvas_.OpsOfKind(CanvasOp::kTextInRect)[0].rect, (PixelRect{0, 0, 4, 4}));
}

TEST_F(TitleAndTabPaintersTest, TableTabs) {
    CellaListaDataUnit active(view_);
    // Rectangle 100..160 by 0..20, yet the fill and border start at 102; the raised border is
    // light on top and left, shadow at the bottom and right.
    active.SetRect(100, 0, 60, 20);
    active.SetText(W("Transactions"));
    active.fit = true;
    active.Paint(canvas_);
    const Colour shadow = Sys(SystemColours::kButtonShadow);
    const Colour light = Sys(SystemColours::kButtonHighlight);
    CanvasOp text;
    text.kind = CanvasOp::kTextInRect;
    // 157-104 gives 53 pixels; at 7 pixels a character, 7 characters (49 pixels) fit, four letters
    // and the dots.
    text.rect = {104, 2, 157, 23};
    // Bold 9-point characters are 7 wide: 53 pixels hold "Tran...".
    text.text = u"Tran...";
    text.font = view_.GetDrawingSet().font9Bold->Request();
    text.colour = Sys(SystemColours::kCaptionText);
    text.format = {TextFormat::kCentre, TextFormat::kTop, false};
    const std::vector<CanvasOp> expected = {
        Fill({102, 0, 160, 20}, Sys(SystemColours::kActiveCaption)),
        Line(102, 0, 159, 0, light),
        Line(102, 0, 102, 19, light),
        Line(102, 19, 160, 19, shadow),
        Line(159, 0, 159, 19, shadow),
        text,
    };
    EXPECT_EQ(canvas_.Ops(), expected);

    canvas_.ClearOps();
    CellaListaDataUnit other(view_);
    other.SetRect(160, 0, 60, 20);
    other.SetText(W("Accounts"));
    // An inactive tab draws no fill, a weight-300 font and the full text, since fit is not set.
    other.inactive = true;
    other.Paint(canvas_);
    EXPECT_TRUE(canvas_.OpsOfKind(CanvasOp::kFillRect).empty());
    const auto texts = canvas_.OpsOfKind(CanvasOp::kTextInRect);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Accounts"); // not fitted without the flag
    EXPECT_EQ(texts[0].font.weight, 300);
    EXPECT_EQ(texts[0].colour, Sys(SystemColours::kButtonText));
}

TEST_F(TitleAndTabPaintersTest, ViewTabs) {
    CellaListaViste inactive(view_);
    // View tabs draw positioned text (kText) at left+2, top+2, clipped to the cell; ClipDepth 0
    // shows any clip pushed while painting has been popped.
    inactive.SetRect(0, 500, 50, 20);
    inactive.inactive = true;
    inactive.SetText(W("Base"));
    inactive.Paint(canvas_);
    const auto fills = canvas_.OpsOfKind(CanvasOp::kFillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, view_.GetDrawingSet().faceBrush);
    const auto texts = canvas_.OpsOfKind(CanvasOp::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x1, 2);
    EXPECT_EQ(texts[0].y1, 502);
    EXPECT_EQ(texts[0].clip, (PixelRect{0, 500, 50, 520}));
    EXPECT_EQ(canvas_.ClipDepth(), 0);

    canvas_.ClearOps();
    CellaListaViste current(view_);
    current.SetRect(50, 500, 50, 20);
    current.SetText(W("Complete view"));
    // Without inactive the tab is filled with the active caption colour; fit cuts the text to 6
    // characters, 42 of the 46 usable pixels.
    current.fit = true;
    current.Paint(canvas_);
    EXPECT_EQ(canvas_.OpsOfKind(CanvasOp::kFillRect)[0].colour, Sys(SystemColours::kActiveCaption));
    // 46 pixels of 7-pixel bold characters: "Com...".
    EXPECT_EQ(canvas_.OpsOfKind(CanvasOp::kText)[0].text, u"Com...");
}
