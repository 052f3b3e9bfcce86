/*
 * Paints single CellaNormale cells onto a RecordingCanvas and checks the recorded operations. The
 * checks cover the exact stream of a negative amount, the shown form and position of typed values,
 * empty cells, style fonts, word-wrap counting and drawing, and surrogate pairs. The fixture
 * builds a painting environment, a TestPainterView from that environment's screen and settings,
 * and a canvas. Each test fills a cell through Fill, paints it, and reads back either every
 * operation or only the text ones. Expected x positions follow the header's metrics: characters 6
 * pixels wide and a 2-pixel inner margin.
 */
#include "grid/CellaNormale.h"

#include "GridTestSupport.h"
#include "core/Utf8.h"

#include <string>
#include <vector>

// Recording metrics: the default style is 13 pixels high, 6 wide a character,
// line height 19; 9-point titles 12 high, 6 wide.
class CellaNormaleTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so env_ exists before view_ is built from its screen
    // and settings; moving view_ above env_ would hand it an unbuilt environment.
    CellaNormaleTest() : view_(env_.Screen(), env_.Settings()) {}

    // A data cell of a column type, filled as the grid fills it.
    void Fill(CellaNormale& cell, int type, const char* stored, int alignment, const PixelRect& r,
              const char* format = "") {
        // The cell keeps the stored text. Only amounts get 2 decimals, so "-12.5" is shown as
        // "-12.50" while GetText still returns the stored form.
        cell.SetRect(r.left, r.top, r.Width(), r.Height());
        cell.SetText(W(stored));
        cell.dataType = FieldTypeInfo(type);
        cell.dataType.Decimals = type == FieldTypeInfo::kAmount ? 2 : 0;
        cell.SetFormat(W(format));
        cell.alignment = alignment;
    }
    // Returns copies of the recorded text operations only, so tests can ignore the grid lines and
    // clip pushes.
    std::vector<CanvasOp> TextOps() const { return canvas_.OpsOfKind(CanvasOp::kText); }

    ScopedPaintingEnvironment env_;
    TestPainterView view_;
    RecordingCanvas canvas_;
};

// Expected stream for cell 40..120 by 20..39. First the bottom grid line at y 38 from x 40 to 120,
// then the right line at x 119 from y 38 up to 19. Then the clip is pushed to the cell rectangle
// and the red text is drawn. Its x is 120 - 6*6 - 2 = 82 (six characters of 6 pixels plus the
// margin) and its y is 20 + 2. Last the clip is popped.
TEST_F(CellaNormaleTest, NegativeAmountExactStream) {
    CellaNormale cell(view_);
    Fill(cell, FieldTypeInfo::kAmount, "-12.5", CellaBase::kRight, {40, 20, 120, 39}, "#.00");
    cell.Paint(canvas_);

    const Pen grid = view_.GetDrawingSet().gridPen;
    const PixelRect r{40, 20, 120, 39};
    std::vector<CanvasOp> expected;
    CanvasOp op;
    op.kind = CanvasOp::kLine;
    op.x1 = 40, op.y1 = 38, op.x2 = 120, op.y2 = 38, op.colour = grid.colour;
    expected.push_back(op);
    op.x1 = 119, op.y1 = 38, op.x2 = 119, op.y2 = 19;
    expected.push_back(op);
    op = CanvasOp();
    op.kind = CanvasOp::kPushClip, op.rect = r, op.clipped = true, op.clip = r;
    expected.push_back(op);
    op = CanvasOp();
    op.kind = CanvasOp::kText;
    op.x1 = 120 - 6 * 6 - 2, op.y1 = 22, op.text = u"-12.50", op.colour = Colour(255, 0, 0);
    op.font = view_.FontForStyle(0)->GetFont().Request();
    op.clipped = true, op.clip = r;
    expected.push_back(op);
    op = CanvasOp();
    op.kind = CanvasOp::kPopClip;
    expected.push_back(op);
    EXPECT_EQ(canvas_.Ops(), expected);
    // A depth of zero shows that each clip push was matched by a pop.
    EXPECT_EQ(canvas_.ClipDepth(), 0);
}

// x is relative to the cell. Right alignment gives width - text width - 2, so "1'234.50" in 80
// gives 80 - 48 - 2 = 30. Centring gives width/2 - text width/2, so "Yes" in 41 gives 20 - 9 = 11.
// Left alignment gives 2. Only the negative amount and number are red, not a string starting with
// "-". The last case shrinks a 13-character text to 2-pixel characters (26 wide). Its y of 70 is 8
// below 62, the 13 - 5 height difference, which keeps the baseline.
TEST_F(CellaNormaleTest, RowOfTypedCells) {
    // clang-format off
    struct Case {
        int type;
        const char* stored;
        const char* format;
        int alignment;
        int width;
        const char* shown;
        int x; // relative to the cell's left edge
        bool red;
        int y;
    } cases[] = {
        {FieldTypeInfo::kString, "Rent", "", CellaBase::kLeft, 80, "Rent", 2, false, 62},
        {FieldTypeInfo::kString, "-not a number", "", CellaBase::kLeft, 100, "-not a number", 2, false, 62},
        {FieldTypeInfo::kAmount, "1234.5", "#.00", CellaBase::kRight, 80, "1'234.50", 80 - 48 - 2, false, 62},
        {FieldTypeInfo::kAmount, "-12.5", "#.00", CellaBase::kRight, 80, "-12.50", 80 - 36 - 2, true, 62},
        {FieldTypeInfo::kNumber, "-3", "", CellaBase::kRight, 40, "-3", 40 - 12 - 2, true, 62},
        {FieldTypeInfo::kDate, "20240315", "", CellaBase::kCentre, 100, "15.03.2024", 50 - 30, false, 62},
        {FieldTypeInfo::kDate, "2024031", "", CellaBase::kLeft, 100, "2024031", 2, false, 62},
        {FieldTypeInfo::kBool, "1", "", CellaBase::kCentre, 41, "Yes", 20 - 9, false, 62},
        // Wider than its cell: whole in a smaller size (5 pixels, characters 2 wide), on the same baseline.
        {FieldTypeInfo::kAmount, "-1234567.5", "#.00", CellaBase::kRight, 40, "-1'234'567.50", 40 - 26 - 2, true, 70},
    };
    // clang-format on
    int left = 30;
    // Cells are laid side by side from x 30, each starting where the previous one ended.
    for (const Case& c : cases) {
        canvas_.ClearOps();
        CellaNormale cell(view_);
        const PixelRect r{left, 60, left + c.width, 79};
        Fill(cell, c.type, c.stored, c.alignment, r, c.format);
        cell.Paint(canvas_);
        const auto texts = TextOps();
        ASSERT_EQ(texts.size(), 1u) << c.stored;
        EXPECT_EQ(TextToUtf8(CStringW(texts[0].text.c_str())), c.shown) << c.stored;
        EXPECT_EQ(texts[0].x1, left + c.x) << c.stored;
        EXPECT_EQ(texts[0].y1, c.y) << c.stored;
        EXPECT_EQ(texts[0].colour, c.red ? Colour(255, 0, 0) : view_.GetDrawingSet().textColour) << c.stored;
        EXPECT_TRUE(texts[0].clipped);
        EXPECT_EQ(texts[0].clip, r) << c.stored;
        // Each bordered cell draws exactly its bottom and right grid lines.
        EXPECT_EQ(canvas_.OpsOfKind(CanvasOp::kLine).size(), 2u);
        left += c.width;
    }
}

// An empty cell draws no text and pushes no clip, so its three operations are the two grid lines
// plus the dotted page-break line along the top edge from x 0 to 50.
TEST_F(CellaNormaleTest, EmptyCellDrawsGridLinesAndPageBreakOnly) {
    CellaNormale cell(view_);
    Fill(cell, FieldTypeInfo::kAmount, "", CellaBase::kRight, {0, 0, 50, 19});
    cell.pageBreak = true;
    cell.Paint(canvas_);
    const auto lines = canvas_.OpsOfKind(CanvasOp::kLine);
    ASSERT_EQ(canvas_.Ops().size(), 3u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].penStyle, Pen::kDotted);
    EXPECT_EQ(lines[2].colour, view_.GetDrawingSet().pageBreakPen.colour);
    EXPECT_EQ(lines[2].x1, 0);
    EXPECT_EQ(lines[2].y1, 0);
    EXPECT_EQ(lines[2].x2, 50);
    EXPECT_EQ(lines[2].y2, 0);

    canvas_.ClearOps();
    cell.border = false;
    cell.pageBreak = false;
    cell.Paint(canvas_);
    // With both the border and the page break off, an empty cell paints nothing at all.
    EXPECT_TRUE(canvas_.Ops().empty());
}

TEST_F(CellaNormaleTest, StyleChoosesFontAndLineHeight) {
    CellaNormale cell(view_);
    Fill(cell, FieldTypeInfo::kString, "Total", CellaBase::kLeft, {0, 0, 100, 30});
    // For this style value the test expects a 14-point bold font and a lineHeight of 26 instead of
    // the default 19.
    cell.style = 140 | 0x400;
    cell.Paint(canvas_);
    const auto texts = TextOps();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font.height, -18); // 14 points at 96 dpi
    EXPECT_EQ(texts[0].font.weight, 700);
    EXPECT_EQ(cell.lineHeight, 22 + 2 + 2);
}

// Column widths in characters of 6 pixels: usable width = width - 2; a
// character is taken while the line stays below the usable width.
TEST_F(CellaNormaleTest, WordWrapLines) {
    // Width 72 leaves 70 usable. Eleven characters take 66 pixels and a twelfth would reach 72, so
    // "abcdefghijk" ends the first line. Width 38 leaves 36, which "abcdef" fills exactly, and a
    // text that fits whole counts as one line. A count of 0 means no wrapping was needed. Width 8
    // leaves 6, where no first character fits, so nothing is drawn.
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
        int count;
    } cases[] = {
        // Two words wide: the blank after the second word ends the first line.
        {"alpha beta gamma", 72, {"alpha beta ", "gamma"}, 2},
        // No blank: breaks before the character that no longer fits.
        {"abcdefghijklmnop", 72, {"abcdefghijk", "lmnop"}, 2},
        {"pre-paid items", 50, {"pre-", "paid ", "items"}, 3},
        {"ab\ncd", 200, {"ab", "cd"}, 2},
        {"ab\n\ncd", 200, {"ab", "", "cd"}, 3},
        {"fits on one", 200, {"fits on one"}, 0},
        // The whole text fits exactly: one line.
        {"abcdef", 38, {"abcdef"}, 0},
        // Not even the first character fits.
        {"abc", 8, {}, 0},
        {"", 100, {}, 0},
    };
    for (const Case& c : cases) {
        CellaNormale cell(view_);
        Fill(cell, FieldTypeInfo::kString, c.text, CellaBase::kLeft, {0, 0, c.width, 19});
        // The count is measured before any paint, on the cell as Fill left it.
        EXPECT_EQ(cell.CountWrappedLines(canvas_), c.count) << c.text;
        EXPECT_EQ(TextToUtf8(cell.GetText()), c.text) << "count keeps the text";

        // Ten lines leave room for every case. With the border off, only text operations are
        // recorded.
        cell.lines = 10;
        cell.wrap = true;
        cell.border = false;
        canvas_.ClearOps();
        cell.Paint(canvas_);
        std::vector<std::string> drawn;
        for (const CanvasOp& op : TextOps())
            drawn.push_back(TextToUtf8(CStringW(op.text.c_str())));
        // Empty lines are measured but not drawn.
        std::vector<std::string> expected;
        for (const std::string& l : c.lines)
            if (!l.empty()) expected.push_back(l);
        EXPECT_EQ(drawn, expected) << c.text;
    }
}

// Rectangle 10..66 leaves 54 usable pixels. "one two " is 8 characters (48 pixels), and the next
// "t" would reach 54, so the break falls at the blank. With lines = 2, "four" is never drawn. The
// second line sits one line height (19) below the first at y 102.
TEST_F(CellaNormaleTest, WrappedCellDrawsAtMostTheRowsLines) {
    CellaNormale cell(view_);
    Fill(cell, FieldTypeInfo::kString, "one two three four", CellaBase::kLeft, {10, 100, 66, 138});
    cell.wrap = true;
    cell.lines = 2;
    cell.Paint(canvas_);
    const auto texts = TextOps();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"one two ");
    EXPECT_EQ(texts[0].y1, 102);
    EXPECT_EQ(texts[1].text, u"three ");
    EXPECT_EQ(texts[1].y1, 102 + 19);

    // Without the wrap flag, or with fewer than 2 lines, the text is one line.
    for (auto [wrap, lines] : {std::pair{false, 2}, std::pair{true, 1}}) {
        canvas_.ClearOps();
        CellaNormale single(view_);
        Fill(single, FieldTypeInfo::kString, "one two three four", CellaBase::kLeft, {10, 100, 66, 138});
        single.wrap = wrap;
        single.lines = lines;
        single.Paint(canvas_);
        ASSERT_EQ(TextOps().size(), 1u);
        EXPECT_EQ(TextOps()[0].text, u"one two three four");
        EXPECT_EQ(TextOps()[0].clip, (PixelRect{10, 100, 66, 138}));
    }
}

TEST_F(CellaNormaleTest, WrapCountsTheDisplayForm) {
    // Stored "-1234.5" fits 38 pixels; shown "-1'234.50" does not.
    CellaNormale cell(view_);
    Fill(cell, FieldTypeInfo::kAmount, "-1234.5", CellaBase::kRight, {0, 0, 40, 19}, "#.00");
    // The count uses the shown "-1'234.50", not the stored text, and counting leaves the stored
    // text in place.
    EXPECT_EQ(cell.CountWrappedLines(canvas_), 2); // "-1'" then "234.50"
    EXPECT_EQ(TextToUtf8(cell.GetText()), "-1234.5");
}

// Text is "a" plus three surrogate pairs, seven UTF-16 units in 20 usable pixels. The expected
// first line has 5 units and the second 2 units starting with a high surrogate, so each break
// falls between pairs.
TEST_F(CellaNormaleTest, SurrogatePairsAreNeverSplit) {
    CellaNormale cell(view_);
    const char16_t text[] = {u'a', 0xD83D, 0xDE00, 0xD83D, 0xDE00, 0xD83D, 0xDE00, 0};
    cell.SetRect(0, 0, 22, 19); // usable 20: three characters of 6
    cell.SetText(CStringW(text));
    cell.wrap = true;
    cell.lines = 5;
    cell.Paint(canvas_);
    const auto texts = TextOps();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.size(), 5u);
    EXPECT_EQ(texts[1].text.size(), 2u);
    EXPECT_EQ(texts[1].text[0], 0xD83D);
}
