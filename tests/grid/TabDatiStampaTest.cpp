// The table printout on a recording canvas at 254 dpi (10 pixels a
// millimetre): an A4 sheet without offsets, margins of 10 mm, a 200-row
// ledger whose row 120 opens the section "Part B" keeping 5 lines.
#include "ViewTestSupport.h"

#include "grid/TabDatiStampa.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

constexpr int kSectionRow = 120;

// Each test gets its own grid with a 200-row ledger and a layout canvas passed to SetPrintParams,
// while Page draws on separate canvases; env_ is declared first, so it is built before grid_ and
// canvas_ and destroyed after them.
class TabDatiStampaTest : public ::testing::Test {
protected:
    TabDatiStampaTest() : canvas_(254, true) {
        SetScreenFontSettings(CStringW(u"Test Sans"), 100);
        // With 10 mm (100 pixel) margins and no offsets, the body's right edge is 2100 - 100 =
        // 2000, the value the page number test checks.
        canvas_.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
        table_ = grid_.MakeLedger(200);
        // Marked before any printout is made, so every layout from Make sees the section row;
        // tests remove it with MarkRow(kSectionRow, "").
        MarkRow(kSectionRow, "SECTION_HEADER", "Part B", "5");
    }

    // Writes all three columns every time, so an omitted title or keep clears the earlier value
    // and a marker of "" removes the mark altogether.
    void MarkRow(int index, const char* marker, const char* title = "", const char* keep = "") {
        RowRecord* row = table_->GetRows().RowAt(index);
        row->SetCellText(TabDatiStampa::kMarkerColumn, W(marker));
        row->SetCellText(TabDatiStampa::kSectionTitleColumn, W(title));
        row->SetCellText(TabDatiStampa::kSectionKeepColumn, W(keep));
    }

    // Print view 1, the view every printout here is built for; the dereference expects the ledger
    // to have that view.
    ColonnaList& View() { return *table_->GetViews().FindView(1); }

    // Runs the calls in the order a print job makes them: parameters on the layout canvas,
    // BeginPrinting, then BeginDocument over all pages. lastPrintRow is clamped to the last row,
    // so the default INT_MAX prints to the end, while first passes through unchecked and a test
    // can give -5.
    std::unique_ptr<TabDatiStampa> Make(int first = 0, int last = INT_MAX) {
        auto printout = std::make_unique<TabDatiStampa>(u"Ledger", *table_, 1);
        printout->zoom = 0;
        printout->firstPrintRow = first;
        printout->lastPrintRow = std::min(last, table_->GetRowCount() - 1);
        printout->SetPrintParams(&canvas_);
        printout->BeginPrinting();
        printout->BeginDocument(1, TabDatiStampa::kMaxPage);
        return printout;
    }

    // The ops of one page rendered on a fresh canvas.
    std::vector<CanvasOp> Page(TabDatiStampa& printout, int page) {
        // A fresh canvas per page keeps the op list to that page alone, so pages from different
        // printouts can be compared with ==.
        RecordingCanvas sheet(254, true);
        printout.PrintPage(page, sheet);
        return sheet.Ops();
    }

    // Both kinds of text op are gathered in draw order; lines and other ops are dropped.
    static std::vector<std::u16string> Texts(const std::vector<CanvasOp>& ops) {
        std::vector<std::u16string> out;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::kText || op.kind == CanvasOp::kTextInRect) out.push_back(op.text);
        return out;
    }
    // Returns the first match in draw order, so position checks use the earliest drawing of a
    // repeated text.
    static const CanvasOp* Find(const std::vector<CanvasOp>& ops, const std::u16string& text) {
        for (const CanvasOp& op : ops)
            if ((op.kind == CanvasOp::kText || op.kind == CanvasOp::kTextInRect) && op.text == text)
                return &op;
        return nullptr;
    }
    static int Count(const std::vector<CanvasOp>& ops, const std::u16string& text) {
        const auto texts = Texts(ops);
        return int(std::count(texts.begin(), texts.end(), text));
    }
    // The text the tests expect for a row index: index 9 gives "Row 10".
    static std::u16string RowText(int index) { return U(("Row " + std::to_string(index + 1)).c_str()); }

    // Table row index -> page it printed on, for every page.
    std::map<int, int> PagesOfRows(TabDatiStampa& printout) {
        // Walks pages while HasPage holds and turns each "Row n" text back into index n - 1; a row
        // seen on two pages keeps the later page, and rows that draw no such text are absent.
        std::map<int, int> out;
        for (int page = 1; printout.HasPage(page); ++page)
            for (const std::u16string& text : Texts(Page(printout, page)))
                if (text.rfind(u"Row ", 0) == 0)
                    out[std::stoi(std::string(text.begin() + 4, text.end())) - 1] = page;
        return out;
    }

    ScopedPaintingEnvironment env_;
    GridDocument grid_;
    RecordingCanvas canvas_;
    ODTabDati* table_ = nullptr;
};

TEST(TabDatiStampaZoomTest, ShrinkToWidthTable) {
    // Each case runs ShrinkZoom with the body width available, the width the columns need and the
    // wanted zoom; a failure prints the first two.
    struct Case {
        int64_t available, needed;
        int wanted, zoom;
    } cases[] = {
        {1000, 1210, 100, 81},  // 1000 * 100 / 1210 - 1
        {1000, 60000, 100, 1},  // would be 0: held at 1
        {1000, 1000, 100, 100}, // fits
        {0, 1210, 100, 100},    // no body width: the wanted zoom
        {1000, -5, 100, 100},   // columns without width
        {1000, 1210, 50, 50},   // fits at the wanted zoom
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabDatiStampa::ShrinkZoom(c.available, c.needed, c.wanted), c.zoom)
            << c.available << " " << c.needed;
}

TEST_F(TabDatiStampaTest, ShrinkFromTheViewsColumnsAndBody) {
    // Body 1000 wide, columns 1200 + 10, 200 rows, row numbers off.
    canvas_.SetPageGeometry(PageGeometry{1200, 2970, 1200, 2970, 0, 0, 254, 254, 1 << 24});
    for (int i = 0; ColumnRecord* column = View().ColumnAt(i); ++i)
        column->Width = 400;
    // The same 1000 and 1210 as the first ShrinkZoom case, so 81.
    EXPECT_EQ(Make()->GetLayoutZoom(), 81);
    for (int i = 0; ColumnRecord* column = View().ColumnAt(i); ++i)
        column->Width = 20000;
    // Far wider than the body: the shrunk zoom would reach 0 and is held at 1.
    EXPECT_EQ(Make()->GetLayoutZoom(), 1);
    // Stored zooms of 0 and out of range: 100 %, held to 30..300.
    View().PrintSetup().Zoom = 0;
    EXPECT_EQ(Make()->GetLayoutZoom(), 100);
    View().PrintSetup().Zoom = 100000;
    EXPECT_EQ(Make()->GetLayoutZoom(), 300);
    View().PrintSetup().Zoom = 5;
    EXPECT_EQ(Make()->GetLayoutZoom(), 30);
}

// Built without Make, so zoom and firstPrintRow keep their defaults; firstPageNumber 7 makes page
// 1 read "- 7 -" and page 2 "- 8 -", and no "- 1 -" appears.
TEST_F(TabDatiStampaTest, PageNumberFromTheFirstNumberAtTheBodysRightEdge) {
    auto printout = std::make_unique<TabDatiStampa>(u"Ledger", *table_, 1);
    printout->firstPageNumber = 7;
    printout->lastPrintRow = 199;
    printout->SetPrintParams(&canvas_);
    printout->BeginPrinting();
    printout->BeginDocument(1, TabDatiStampa::kMaxPage);
    const auto page1 = Page(*printout, 1);
    const CanvasOp* number = Find(page1, u"- 7 -");
    ASSERT_NE(number, nullptr);
    const auto font = canvas_.CreateFont(number->font);
    // The number is right-aligned: its start plus its width, measured with the font it was drawn
    // in, lands exactly on the body's right edge.
    EXPECT_EQ(number->x1 + font->TextWidth(number->text), printout->GetBodyRect().right);
    EXPECT_EQ(printout->GetBodyRect().right, 2000);
    EXPECT_NE(Find(Page(*printout, 2), u"- 8 -"), nullptr);
    EXPECT_EQ(Find(page1, u"- 1 -"), nullptr);
}

// Column 0 has only a second header line, which stands as its title and is drawn once; column 1
// keeps "Amount" above "EUR", each drawn as its own text, and no text carries a line break.
TEST_F(TabDatiStampaTest, ColumnTitleOfAnEmptyFirstLineIsTheSecondLine) {
    View().ColumnAt(0)->Header1 = CStringW();
    View().ColumnAt(0)->Header2 = CStringW(u"B");
    View().ColumnAt(1)->Header2 = CStringW(u"EUR");
    auto printout = Make();
    const auto page1 = Page(*printout, 1);
    EXPECT_EQ(Count(page1, u"B"), 1);
    EXPECT_EQ(Count(page1, u"Amount"), 1);
    EXPECT_EQ(Count(page1, u"EUR"), 1);
    for (const std::u16string& text : Texts(page1))
        EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
}

TEST_F(TabDatiStampaTest, MarkedRowsTakeNoSpaceAndSectionTitlesReachTheHeader) {
    MarkRow(10, "NOPRINT");
    auto printout = Make();
    const auto page1 = Page(*printout, 1);
    ASSERT_NE(Find(page1, RowText(9)), nullptr);
    ASSERT_NE(Find(page1, RowText(11)), nullptr);
    // The pitch of two ordinary rows; rows 9 and 11 must sit the same distance apart, so the
    // NOPRINT row 10 leaves no gap.
    const int rowHeight = Find(page1, RowText(9))->y1 - Find(page1, RowText(8))->y1;
    EXPECT_GT(rowHeight, 0);
    EXPECT_EQ(Find(page1, RowText(11))->y1 - Find(page1, RowText(9))->y1, rowHeight);
    EXPECT_EQ(Find(page1, RowText(10)), nullptr);

    const std::map<int, int> pages = PagesOfRows(*printout);
    EXPECT_EQ(pages.count(kSectionRow), 0u);
    // 200 rows less the NOPRINT row and the section row.
    EXPECT_EQ(int(pages.size()), 198);
    // Only pages wholly after or wholly before the section row are checked; a page holding rows on
    // both sides is not.
    for (int page = 1; page <= printout->GetPageCount(); ++page) {
        const auto ops = Page(*printout, page);
        int first = INT_MAX;
        int last = -1;
        for (const auto& [row, on] : pages)
            if (on == page) {
                first = std::min(first, row);
                last = std::max(last, row);
            }
        if (first > kSectionRow) {
            EXPECT_NE(Find(ops, u"Part B"), nullptr) << "page " << page;
        }
        if (last < kSectionRow) {
            EXPECT_EQ(Find(ops, u"Part B"), nullptr) << "page " << page;
        }
    }
}

// A page break on the section row starts a page with it, so its title is drawn once in the header,
// above row 121's text, and the page before shows none.
TEST_F(TabDatiStampaTest, SectionRowAtThePageTopDrawsNoHeading) {
    table_->GetRows().RowAt(kSectionRow)->SetPageBreak(true);
    auto printout = Make();
    const std::map<int, int> pages = PagesOfRows(*printout);
    const int page = pages.at(kSectionRow + 1);
    EXPECT_EQ(pages.at(kSectionRow - 1), page - 1);
    const auto ops = Page(*printout, page);
    // Once, in the header's autotext line; no heading below it.
    EXPECT_EQ(Count(ops, u"Part B"), 1);
    EXPECT_LT(Find(ops, u"Part B")->y1, Find(ops, RowText(kSectionRow + 1))->y1);
    EXPECT_EQ(Find(Page(*printout, page - 1), u"Part B"), nullptr);
}

TEST_F(TabDatiStampaTest, PageBreakMarksLeaveNoEmptyPage) {
    // Row 0 opens page 1 and row 60 is moved to page 2 by its mark; the
    // mark of a row that starts a page anyway adds no page.
    table_->GetRows().RowAt(0)->SetPageBreak(true);
    // Rows 30 and 31 both break, so row 30 is alone on page 2 and row 31 opens page 3.
    table_->GetRows().RowAt(30)->SetPageBreak(true);
    table_->GetRows().RowAt(31)->SetPageBreak(true);
    auto printout = Make();
    const std::map<int, int> pages = PagesOfRows(*printout);
    EXPECT_EQ(pages.at(0), 1);
    EXPECT_EQ(pages.at(29), 1);
    EXPECT_EQ(pages.at(30), 2);
    EXPECT_EQ(pages.at(31), 3);
    // Rows per page, indexed by page number; every page must hold at least one row.
    std::vector<int> rowsOnPage(size_t(printout->GetPageCount() + 1), 0);
    for (const auto& [row, page] : pages)
        ++rowsOnPage[size_t(page)];
    for (int page = 1; page <= printout->GetPageCount(); ++page)
        EXPECT_GT(rowsOnPage[size_t(page)], 0) << "page " << page;
}

TEST_F(TabDatiStampaTest, SectionHeadingKeepsLinesBelowItUnlessTheSectionFits) {
    // Rows per page and the heading's height from a layout without marks.
    MarkRow(kSectionRow, "");
    // With the section mark cleared, perPage ends as the number of rows on page 1.
    std::map<int, int> plain = PagesOfRows(*Make());
    int perPage = 0;
    while (plain.at(perPage) == 1)
        ++perPage;
    // Row 20 as a heading with no keep count, only to measure what a heading costs.
    MarkRow(20, "SECTION_HEADER", "Mid", "");
    const std::map<int, int> probe = PagesOfRows(*Make());
    int shifted = 0;
    // Skips row 20, which prints no row text, so shifted ends as the first index on page 2. For
    // example, with perPage 40 and a heading worth two rows, page 1 holds rows 0-19 and 21-38,
    // shifted is 39, and headingRows is 40 - 38 = 2.
    while (probe.at(shifted == 20 ? ++shifted : shifted) == 1)
        ++shifted;
    // Rows the heading costs on a page.
    const int headingRows = perPage - (shifted - 1);
    ASSERT_GT(headingRows, 0);
    MarkRow(20, "");

    // A heading at a place where it and one row fit but not 5 lines: moved.
    const int at = perPage - headingRows - 2;
    MarkRow(at, "SECTION_HEADER", "Tail", "5");
    std::map<int, int> pages = PagesOfRows(*Make());
    EXPECT_EQ(pages.at(at - 1), 1);
    EXPECT_EQ(pages.at(at + 1), 2);

    // The same heading whose section (one row up to the next section row) fits stays.
    MarkRow(at + 2, "SECTION_HEADER", "Next", "");
    pages = PagesOfRows(*Make());
    EXPECT_EQ(pages.at(at + 1), 1);
}

// Rows 0 and 3 are far taller than the body: each takes a page of its own, rows 1 and 2 share page
// 2, and row 4 starts page 4.
TEST_F(TabDatiStampaTest, RowTallerThanTheBodyStaysOnItsOwnPage) {
    View().PrintSetup().SetInclude(ViewPrintSetup::kGrid, true);
    table_->GetRows().RowAt(0)->SetWrappedLines(1000);
    table_->GetRows().RowAt(3)->SetWrappedLines(1000);
    auto printout = Make();
    const std::map<int, int> pages = PagesOfRows(*printout);
    EXPECT_EQ(pages.at(0), 1);
    EXPECT_EQ(pages.at(1), 2);
    EXPECT_EQ(pages.at(2), 2);
    EXPECT_EQ(pages.at(3), 3);
    EXPECT_EQ(pages.at(4), 4);
    // Cut at the body's bottom.
    int lines = 0;
    // Every grid line of page 1 must stay within the body's bottom edge, and at least one is
    // drawn.
    for (const CanvasOp& op : Page(*printout, 1)) {
        if (op.kind != CanvasOp::kLine) continue;
        ++lines;
        EXPECT_LE(std::max(op.y1, op.y2), printout->GetBodyRect().bottom);
    }
    EXPECT_GT(lines, 0);
}

TEST_F(TabDatiStampaTest, ReversedSelectionPrintsItsRowsInOrder) {
    // First 5 and last 2: the printout takes rows 2 to 5, in ascending order, on one page.
    auto printout = Make(5, 2);
    const std::map<int, int> pages = PagesOfRows(*printout);
    std::vector<int> rows;
    for (const auto& [row, page] : pages)
        rows.push_back(row);
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(printout->GetPageCount(), 1);
}

TEST_F(TabDatiStampaTest, ColumnsBeyondTheRowsRightEdgeNeverPrint) {
    // 151 mm + 40 mm reach past the body (190 mm); the third starts beyond it.
    View().ColumnAt(0)->Width = 1510;
    View().ColumnAt(1)->Width = 400;
    View().ColumnAt(2)->Width = 300;
    View().PrintSetup().Zoom = 100;
    View().PrintSetup().SetInclude(ViewPrintSetup::kGrid, true);
    auto printout = Make();
    const auto page1 = Page(*printout, 1);
    EXPECT_NE(Find(page1, u"Amount"), nullptr);
    EXPECT_EQ(Find(page1, u"Date"), nullptr);
    EXPECT_EQ(Find(page1, u"15.01.2024"), nullptr);
    int rightmost = 0;
    for (const CanvasOp& op : page1)
        if (op.kind == CanvasOp::kLine) rightmost = std::max({rightmost, op.x1, op.x2});
    // The second column, which starts inside the body, is still drawn whole: its grid lines pass
    // the right edge.
    EXPECT_GT(rightmost, printout->GetBodyRect().right);
}

TEST_F(TabDatiStampaTest, EmptyAndOneRowTables) {
    // Built without Make: the empty ledger has no page 1 either before or after BeginDocument, and
    // printing it draws nothing.
    ODTabDati* empty = grid_.MakeLedger(0, -1, 101);
    TabDatiStampa none(u"None", *empty, 1);
    none.SetPrintParams(&canvas_);
    none.BeginPrinting();
    EXPECT_FALSE(none.HasPage(1));
    none.BeginDocument(1, 1);
    EXPECT_FALSE(none.HasPage(1));
    RecordingCanvas sheet(254, true);
    none.PrintPage(1, sheet);
    EXPECT_TRUE(sheet.Ops().empty());

    // A one-row ledger has exactly page 1, known already after BeginPrinting.
    ODTabDati* one = grid_.MakeLedger(1, -1, 102);
    TabDatiStampa single(u"One", *one, 1);
    single.SetPrintParams(&canvas_);
    single.BeginPrinting();
    EXPECT_TRUE(single.HasPage(1));
    EXPECT_FALSE(single.HasPage(2));
    single.BeginDocument(1, 1);
    EXPECT_TRUE(single.HasPage(1));
    single.PrintPage(1, sheet);
    EXPECT_NE(Find(sheet.Ops(), u"Row 1"), nullptr);
}

TEST_F(TabDatiStampaTest, PagesInAnyOrderDrawAsALayoutFromTheFirstRow) {
    // Row 50's break forces an extra page; pages 3, 1 and 5 drawn out of order from one printout
    // must match the same pages from fresh printouts.
    table_->GetRows().RowAt(50)->SetPageBreak(true);
    auto printout = Make();
    ASSERT_TRUE(printout->HasPage(5));
    const int pages = printout->GetPageCount();
    auto fromStart = [&](int page) {
        auto fresh = Make();
        return Page(*fresh, page);
    };
    for (int page : {3, 1, 5})
        EXPECT_EQ(Page(*printout, page), fromStart(page)) << "page " << page;
    // Another document of the same layout, pages in order.
    printout->BeginPrinting();
    printout->BeginDocument(1, TabDatiStampa::kMaxPage);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(Page(*printout, page), fromStart(page)) << "page " << page;
    EXPECT_FALSE(printout->HasPage(pages + 1));
}

TEST_F(TabDatiStampaTest, BadStoredSetupsAndRowsNeitherLoopNorOverflow) {
    ViewPrintSetup& setup = View().PrintSetup();
    RowRecord* tall = table_->GetRows().RowAt(3);
    // Row 3 taller than any page, next to a section keeping 99999999 lines and column widths of 0
    // and -500.
    tall->SetWrappedLines(2147483647);
    table_->GetRows().RowAt(kSectionRow)->SetCellText(TabDatiStampa::kSectionKeepColumn, W("99999999"));
    View().ColumnAt(0)->Width = 0;
    View().ColumnAt(1)->Width = -500;
    for (const auto& [margin, zoom] : std::vector<std::pair<int, int>>{
             {-100000, 0}, {INT_MAX, -100000}, {INT_MIN, INT_MIN}, {100, -100}}) {
        // Each pair sets all four margins and the stored zoom to extremes; Make gets rows -5 to
        // 100000, the last clamped to 199.
        setup.MarginLeft = setup.MarginRight = setup.MarginTop = setup.MarginBottom = margin;
        setup.Zoom = zoom;
        auto printout = Make(-5, 100000);
        int page = 1;
        // Draws every page the printout claims, so the page count must stay finite.
        for (; printout->HasPage(page); ++page)
            Page(*printout, page);
        // Every page holds a row: never more pages than rows.
        EXPECT_GE(page - 1, 1);
        EXPECT_LE(page - 1, 200);
        EXPECT_GE(printout->GetLayoutZoom(), 1);
    }
    // The table emptied between the layout and the page.
    auto printout = Make();
    ASSERT_TRUE(printout->HasPage(1));
    // Rows cleared after the layout: PrintPage on page 1 then has no rows, and HasPage(1) must
    // answer false.
    table_->GetRows().Clear();
    RecordingCanvas sheet(254, true);
    printout->PrintPage(1, sheet);
    EXPECT_FALSE(printout->HasPage(1));
}

} // namespace

// A preview asks has page on its device before it draws and between paints
// (after end printing): the answers are the pages a print job would have.
TEST_F(TabDatiStampaTest, HasPageOnAGivenDeviceCountsWithoutBeginPrinting) {
    auto printed = Make();
    ASSERT_TRUE(printed->HasPage(1));
    // The reference page count from a full print job on the layout canvas.
    const int pages = printed->GetPageCount();
    ASSERT_GT(pages, 2);

    // Built without Make, so no device and no BeginPrinting yet.
    TabDatiStampa preview(u"Ledger", *table_, 1);
    preview.zoom = 0;
    preview.lastPrintRow = table_->GetRowCount() - 1;
    // No device: nothing measured, only the first page is known.
    EXPECT_TRUE(preview.HasPage(1));
    EXPECT_FALSE(preview.HasPage(2));

    // Setting the device alone is enough for HasPage to count every page.
    preview.SetPrintParams(&canvas_);
    EXPECT_TRUE(preview.HasPage(pages));
    EXPECT_FALSE(preview.HasPage(pages + 1));
    // One paint of page 2, as the preview draws it; then the questions again.
    preview.BeginPrinting();
    // BeginDocument(2, 2) covers only the page painted; the drawing must equal page 2 of the full
    // job, and the page answers stay the same after EndPrinting.
    preview.BeginDocument(2, 2);
    ASSERT_TRUE(preview.HasPage(2));
    RecordingCanvas sheet(254, true);
    preview.PrintPage(2, sheet);
    preview.EndDocument();
    preview.EndPrinting();
    EXPECT_EQ(sheet.Ops(), Page(*printed, 2));
    EXPECT_TRUE(preview.HasPage(3));
    EXPECT_TRUE(preview.HasPage(pages));
    EXPECT_FALSE(preview.HasPage(pages + 1));

    // A device of half the height holds more pages: the answers follow it.
    RecordingCanvas half(254, true);
    // Half the height (1485 of 2970): each page holds fewer rows, so there is at least one page
    // more.
    half.SetPageGeometry(PageGeometry{2100, 1485, 2100, 1485, 0, 0, 254, 254, 1 << 24});
    preview.SetPrintParams(&half);
    EXPECT_TRUE(preview.HasPage(pages + 1));
}
