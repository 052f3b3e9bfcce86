/*
 * Tests the print painters on a 72 dpi recording canvas. Each test builds a CellaNormStampa or
 * CellaTitoloStampa on the fixture's printout, sets its rectangle and content, paints it, then
 * inspects the recorded operations. The checks cover text and positions, font size, colour and
 * borders, and the fitting rules. Amounts shrink to fit their cell, texts shrink by at most a
 * quarter and are then shortened, wrapped lines are fitted one by one, and an empty title draws
 * nothing.
 */
#include "grid/CellaNormStampa.h"
#include "grid/CellaTitoloStampa.h"

#include "GridTestSupport.h"

// The printer runs at 72 dpi: the default style is 10 pixels high, characters
// 5 wide, line height 15. A printed line must fit the cell's width less 3.
class PrintPaintersTest : public ::testing::Test {
protected:
    // The printout is built from screenSet_, so screenSet_ must be declared before printout_ to be
    // initialised first.
    PrintPaintersTest()
        : screenSet_(env_.Screen(), false, 100, env_.Settings()), printout_(env_.Settings(), screenSet_) {}

    ScopedPaintingEnvironment env_;
    DrawingSet screenSet_;
    TestPainterPrintout printout_;
    // Operations accumulate on this canvas until ClearOps, so each case clears it before painting.
    RecordingCanvas& Printer() { return printout_.Printer(); }
};

// An amount wider than its cell prints whole in a smaller size (5 pixels,
// characters 2 wide); a text gives up at most a quarter of its size (8
// pixels, characters 4 wide) and then loses its end; both on the baseline of
// the 10-pixel font (ascent 10).
TEST_F(PrintPaintersTest, ValuesAreShrunkOrShortenedToFitTheirCell) {
    // Positions follow from the fitted width and a 1-pixel inset. The amount has 13 characters at
    // 2 px, so 26 wide and right-aligned at 40 - 26 - 1 = 13. The shortened text has 9 characters
    // at 4 px, 36 wide. The y values put each font on the 10-pixel baseline: 102 + (10 - 5) = 107,
    // and 102 + (10 - 8) = 104.
    struct Case {
        int type;
        const char* stored;
        int alignment;
        const char16_t* shown;
        int x;
        bool red;
        int height;
        int y;
    } cases[] = {
        {FieldTypeInfo::kAmount, "-1234567.5", CellaBase::kRight, u"-1'234'567.50", 40 - 26 - 1, true, 5,
         107},
        {FieldTypeInfo::kString, "abcdefghij", CellaBase::kLeft, u"abcdefghi", 2, false, 8, 104},
        {FieldTypeInfo::kString, "abcdefghij", CellaBase::kRight, u"abcdefghi", 40 - 36 - 1, false, 8, 104},
        {FieldTypeInfo::kString, "abcdefghij", CellaBase::kCentre, u"abcdefghi", 20 - 18 - 1, false, 8, 104},
        {FieldTypeInfo::kString, "-abc", CellaBase::kRight, u"-abc", 40 - 20 - 1, false, 10, 102},
        {FieldTypeInfo::kAmount, "-2", CellaBase::kCentre, u"-2.00", 20 - 12 - 1, true, 10, 102},
    };
    for (const Case& c : cases) {
        // Each case runs with and without noNegativeColour. Red is expected only for a negative
        // amount while colour is allowed; "-abc" is a string and stays black.
        for (const bool noColour : {false, true}) {
            Printer().ClearOps();
            CellaNormStampa cell(printout_);
            cell.SetRect(0, 100, 40, 15);
            cell.SetText(W(c.stored));
            cell.dataType = FieldTypeInfo(c.type);
            cell.SetFormat(c.type == FieldTypeInfo::kAmount ? W("#.00") : CStringW());
            cell.alignment = c.alignment;
            cell.noNegativeColour = noColour;
            cell.Paint(Printer());
            const auto texts = Printer().OpsOfKind(CanvasOp::kText);
            ASSERT_EQ(texts.size(), 1u) << c.stored;
            EXPECT_EQ(texts[0].text, c.shown) << c.stored;
            EXPECT_EQ(texts[0].x1, c.x) << c.stored;
            // The inset is max(2, lineHeight / 10). With line height 15 that is max(2, 1) = 2,
            // giving 100 + 2 = 102 at full size.
            EXPECT_EQ(texts[0].y1, c.y) << c.stored; // top + max(2, 15 / 10) on the 10-pixel baseline
            EXPECT_FALSE(texts[0].clipped) << "printed text is shortened, not clipped";
            EXPECT_EQ(texts[0].colour, c.red && !noColour ? Colour(255, 0, 0) : Colour(0, 0, 0)) << c.stored;
            // The font height is recorded negated, so the expected pixel size is compared as
            // -height.
            EXPECT_EQ(texts[0].font.height, -c.height) << c.stored;
        }
    }
}

// The four lines run top, bottom, left, right. The far edges sit one pixel inside: 20 + 15 - 1 =
// 34 and 10 + 40 - 1 = 49.
TEST_F(PrintPaintersTest, FrameOnAllSidesAndNothingInAnEmptyCell) {
    CellaNormStampa cell(printout_);
    cell.SetRect(10, 20, 40, 15);
    cell.border = true;
    cell.Paint(Printer());
    const auto lines = Printer().OpsOfKind(CanvasOp::kLine);
    // Exactly four operations show that a cell with no text draws only its frame.
    ASSERT_EQ(Printer().Ops().size(), 4u);
    ASSERT_EQ(lines.size(), 4u);
    for (const CanvasOp& l : lines)
        EXPECT_EQ(l.colour, Colour(84, 84, 84));
    EXPECT_EQ(lines[0].y1, 20);
    EXPECT_EQ(lines[1].y1, 34);
    EXPECT_EQ(lines[2].x1, 10);
    EXPECT_EQ(lines[3].x1, 49);

    // A cell without width draws no text.
    Printer().ClearOps();
    // Zero width with text still records no operation.
    CellaNormStampa none(printout_);
    none.SetRect(10, 20, 0, 15);
    none.SetText(W("x"));
    none.Paint(Printer());
    EXPECT_TRUE(Printer().Ops().empty());
}

// At three times the resolution, the inset rule gives max(2, 42 / 10) = 4 as the text's top.
TEST_F(PrintPaintersTest, HighRowsPlaceTheSingleLineByTheLineHeight) {
    // At 216 dpi the default style is 30 pixels high: line height 37 + 3 + 2.
    TestPainterPrintout fine(env_.Settings(), screenSet_, 216);
    CellaNormStampa cell(fine);
    cell.SetRect(0, 0, 200, 60);
    cell.SetText(W("x"));
    cell.Paint(fine.Printer());
    EXPECT_EQ(cell.lineHeight, 42);
    ASSERT_EQ(fine.Printer().OpsOfKind(CanvasOp::kText).size(), 1u);
    EXPECT_EQ(fine.Printer().OpsOfKind(CanvasOp::kText)[0].y1, 4);
}

// Width 50 less 3 leaves 47. "one two " is 8 characters at 5 px, 40 wide, and fits. Adding "three"
// would not, so it goes to a second line one line height (15) lower.
TEST_F(PrintPaintersTest, WrappedLinesAreEachFitted) {
    CellaNormStampa cell(printout_);
    cell.SetRect(0, 0, 50, 45);
    cell.SetText(W("one two three"));
    cell.alignment = CellaBase::kLeft;
    cell.wrap = true;
    // Paint relies on lines having been set from CountWrappedLines beforehand.
    cell.lines = cell.CountWrappedLines(Printer());
    ASSERT_EQ(cell.lines, 2);
    cell.Paint(Printer());
    const auto texts = Printer().OpsOfKind(CanvasOp::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"one two ");
    EXPECT_EQ(texts[0].y1, 2);
    EXPECT_EQ(texts[1].text, u"three");
    EXPECT_EQ(texts[1].y1, 2 + 15);
}

// An empty title records nothing. With text, the title records one centred, top-aligned text in
// its whole rectangle, in black, using the screen set's font9.
TEST_F(PrintPaintersTest, PrintedTitle) {
    CellaTitoloStampa title(printout_);
    title.SetRect(0, 0, 80, 30);
    title.Paint(Printer());
    EXPECT_TRUE(Printer().Ops().empty());
    title.SetText(W("Description"));
    title.Paint(Printer());
    ASSERT_EQ(Printer().Ops().size(), 1u);
    const CanvasOp& op = Printer().Ops()[0];
    EXPECT_EQ(op.kind, CanvasOp::kTextInRect);
    EXPECT_EQ(op.rect, (PixelRect{0, 0, 80, 30}));
    EXPECT_EQ(op.format, (TextFormat{TextFormat::kCentre, TextFormat::kTop, true}));
    EXPECT_EQ(op.font, screenSet_.font9->Request());
    EXPECT_EQ(op.colour, Colour(0, 0, 0));
}
