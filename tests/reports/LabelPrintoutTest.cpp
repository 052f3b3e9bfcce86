// Label texts composed from address rows, the label printout's pages, grid
// and font fitting on a recording canvas, and the label sheet's pages.
// Canvas: 254 dpi (a tenth of a millimetre is one pixel), an A4 sheet of
// 2100 x 2970 pixels. Fonts: n points are n * 254 / 72 pixels high (12: 42,
// 10: 35, 9: 32, 8: 28), characters half that wide (12: 21, 10: 17, 9: 16).
#include "core/ListaContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "platform/LocaleSource.h"
#include "platform/test/RecordingCanvas.h"
#include "reports/OrvRubrica.h"
#include "reports/PrintoutEtichette.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using S = StruStampaEtichette;

// Column ids of the address table that OrvRubrica::BuildTable creates. AddRow keys its cells by
// them, and arrangements use the same numbers as codes, so a code picks the column whose text goes
// on the label.
constexpr int kSalutation = 1024;
constexpr int kName = 1011;
constexpr int kCompany = 1012;
constexpr int kAddress1 = 1014;
constexpr int kZip = 1017;
constexpr int kTown = 1018;
constexpr int kCountry = 1020;
constexpr int kBirth = 1027;
constexpr int kLimit = 1035;

// Labels and canvas texts hold CStringW, so expectations written as std::string literals are
// compared through this conversion.
std::string U8(const CStringW& text) {
    return TextToUtf8(text);
}

// The lines of a label, keys 10 up.
std::vector<std::string> Lines(const ContCampo& label) {
    std::vector<std::string> lines;
    // Reads every key from the first line key up to the label's highest key. A missing key in
    // between still gives an entry, as an empty string. A label with no line keys gives an empty
    // vector, which the building test reads as a blank label.
    for (int key = S::kLabelFirstLineKey; key <= label.MaxKey(); ++key) {
        CStringW line;
        label.GetText(key, line);
        lines.push_back(U8(line));
    }
    return lines;
}

ContCampo At(const ListaContCampo& list, int index) {
    // Copies the entry out by value, so a test can read it and then change or add to the list
    // without holding a reference into it.
    ContCampo row;
    list.GetAt(index, row);
    return row;
}

class LabelTest : public ::testing::Test {
protected:
    // Each test starts with an address table emptied of rows. The canvas gets a whole A4 sheet as
    // its printable area, with no offset and 254 dpi both ways, so one pixel is a tenth of a
    // millimetre and the pixel sums in the tests can use sheet sizes directly.
    LabelTest() : table(OrvRubrica::BuildTable(nullptr, 2)), canvas(254, true) {
        table->ReplaceAllRows(RigaList());
        canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
        // The printouts and sheets report through the installed message manager. Installing this
        // one lets CountMessages see what they report, and the destructor puts the previous
        // manager back.
        previous_ = SetMsgMgr(&messages);
    }
    ~LabelTest() override { SetMsgMgr(previous_); }

    // Converts each UTF-8 cell, appends the row and returns its index, which is the row count
    // minus one. An empty map still appends a row, one with no cells.
    int AddRow(const std::map<int, std::string>& cells) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        table->GetRows().Append(row, true);
        return table->GetRowCount() - 1;
    }
    // n labels with one line each: "L0", "L1" ...
    void MakeLabels(int n) {
        for (int i = 0; i < n; ++i) {
            ContCampo label;
            label.SetText(S::kLabelFirstLineKey, Utf8ToText("L" + std::to_string(i)));
            labels.Add(label);
        }
    }
    int CountMessages(int id) const {
        // Counts by help id over all messages recorded since the fixture was built, so counts
        // build up within one test.
        int n = 0;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == id) ++n;
        return n;
    }
    // Only text-in-rectangle operations, in the order they were drawn. Tests use their position in
    // this vector to tell which label a text belongs to.
    std::vector<CanvasOp> Texts() const { return canvas.OpsOfKind(CanvasOp::kTextInRect); }

    std::unique_ptr<ODTabDati> table;
    S layout;
    ListaContCampo labels;
    RecordingCanvas canvas;
    MsgMgr messages;

private:
    MsgMgr* previous_ = nullptr;
};

TEST_F(LabelTest, TheAddressArrangementComposesSalutationNameTownAndCountry) {
    layout.SetArrangement(OrvRubrica::DefaultArrangement(2));
    const int row = AddRow({{kSalutation, "Ms"},
                            {kName, "Anna Meier"},
                            {kAddress1, "Main Street 1"},
                            {kZip, "8000"},
                            {kTown, "Zurich"},
                            {kCountry, "Switzerland"}});
    ContCampo label;
    // The default arrangement for this table puts the salutation, the name and company, the
    // address, zip and town, and the country on lines of their own.
    EXPECT_TRUE(layout.ComposeLabel(*table, row, label));
    // The blank after the name stays: the company that would follow it is empty.
    EXPECT_EQ(Lines(label),
              (std::vector<std::string>{"Ms", "Anna Meier ", "Main Street 1", "8000 Zurich", "Switzerland"}));
}

TEST_F(LabelTest, DividersFollowTheirRules) {
    struct Case {
        const char* what;
        std::vector<int> codes;
        std::vector<std::string> lines;
    };
    // Each case is written as codes at keys 1, 2, … of a fresh arrangement. All cases use the same
    // row, so only the dividers and columns differ from one case to the next.
    const Case cases[] = {
        {"return after return adds no line",
         {kName, S::kCodeReturn, S::kCodeReturn, kTown},
         {"Anna", "Zurich"}},
        {"always return adds a blank line",
         {kName, S::kCodeReturn, S::kCodeAlwaysReturn, kTown},
         {"Anna", " ", "Zurich"}},
        {"a leading space is dropped", {S::kCodeSpace, kName, S::kCodeSpace, kTown}, {"Anna Zurich"}},
        {"an empty column adds nothing", {kCompany, S::kCodeReturn, kName}, {"Anna"}},
        {"a code 0 ends the arrangement", {kName, 0, kTown}, {"Anna"}},
        {"an unknown column adds nothing", {31000, kName}, {"Anna"}},
    };
    // The company column is left empty, and the "an empty column adds nothing" case relies on
    // that.
    const int row = AddRow({{kName, "Anna"}, {kTown, "Zurich"}});
    for (const Case& c : cases) {
        ContCampo arrangement;
        for (size_t i = 0; i < c.codes.size(); ++i)
            arrangement.SetInt(int(i) + 1, c.codes[i]);
        layout.SetArrangement(arrangement);
        ContCampo label;
        layout.ComposeLabel(*table, row, label);
        EXPECT_EQ(Lines(label), c.lines) << c.what;
    }
}

TEST_F(LabelTest, DatesAndAmountsAreFormattedForDisplay) {
    // Replacing the arrangement with an empty bag first means the AppendCode calls below build it
    // from nothing.
    layout.SetArrangement(ContCampo());
    layout.AppendCode(kBirth);
    layout.AppendCode(S::kCodeReturn);
    layout.AppendCode(kLimit);
    // Both values are in stored form: a yyyymmdd date and an amount with a point and one decimal.
    const int row = AddRow({{kBirth, "20240315"}, {kLimit, "1234.5"}});
    ContCampo label;
    layout.ComposeLabel(*table, row, label);
    // As the grid shows them, never as stored.
    const auto shown = [this](int column, const char16_t* stored) {
        CStringW text(stored);
        const ColumnRecord* record = table->GetBaseColumns().FindColumn(column);
        EXPECT_TRUE(record->Type.FormatForDisplay(text, record->Format, 0));
        return U8(text);
    };
    EXPECT_EQ(Lines(label), (std::vector<std::string>{shown(kBirth, u"20240315"), shown(kLimit, u"1234.5")}));
    // Shows that formatting changed the date, so the label cannot be passing on the raw stored
    // text.
    EXPECT_NE(Lines(label)[0], "20240315");
}

TEST_F(LabelTest, BuildingSkipsEmptyRowsKeepsBlankLabelsAndThePrintoutRepeatsCopies) {
    layout.SetArrangement(OrvRubrica::DefaultArrangement(2));
    // Row 1 has no cells at all. Row 2 only has column 1000, which the expected labels show
    // composes to no text.
    AddRow({{kName, "Anna"}});
    AddRow({});
    AddRow({{1000, "only a code"}});
    AddRow({{kName, "Ben"}});
    layout.copies = 3;
    ASSERT_TRUE(layout.BuildLabels(*table, labels));
    std::vector<std::string> seen;
    for (int i = 0; i < labels.GetCount(); ++i) {
        const ContCampo label = At(labels, i);
        const std::vector<std::string> lines = Lines(label);
        // Each entry is "row index:first line", with the part after the colon empty for a label
        // that has no lines.
        seen.push_back(std::to_string(label.GetInt(S::kLabelRowKey)) + ":" + (lines.empty() ? "" : lines[0]));
    }
    // One label per row: the copies are the printout's.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:Anna ", "2:", "3:Ben "}));

    // Every row gives three consecutive labels; the blank ones keep their cells.
    PrintoutEtichette printout(u"Labels", labels, layout);
    // Nine labels go to the 3 x 8 grid: Anna's three copies fill row 0, the blank label's copies
    // fill row 1, and Ben's fill row 2. The blank labels draw nothing, so only six texts are
    // recorded.
    printout.SetPrintParams(&canvas);
    printout.BeginPrinting();
    printout.BeginDocument(1, 1);
    EXPECT_EQ(printout.PageCount(), 1);
    printout.PrintPage(1, canvas);
    std::vector<std::u16string> drawn;
    for (const CanvasOp& op : Texts())
        drawn.push_back(op.text);
    EXPECT_EQ(drawn, (std::vector<std::u16string>{u"Anna ", u"Anna ", u"Anna ", u"Ben ", u"Ben ", u"Ben "}));
    // LabelRect takes the column, then the row. Ben's first copy is label 6, which is column 0 of
    // row 2, so the fourth text drawn must start inside that cell's height.
    const PixelRect firstBen = printout.LabelRect(0, 2);
    ASSERT_EQ(Texts().size(), 6u);
    EXPECT_GE(Texts()[3].rect.top, firstBen.top);
    EXPECT_LT(Texts()[3].rect.top, firstBen.bottom);

    ListaContCampo selected;
    layout.copies = 1;
    layout.selectedRowsOnly = true;
    // The range runs past the last row. Only rows 2 and 3 are in the table, and row 2 is kept even
    // though its label is blank.
    layout.firstSelectedRow = 2;
    layout.lastSelectedRow = 40;
    ASSERT_TRUE(layout.BuildLabels(*table, selected));
    EXPECT_EQ(selected.GetCount(), 2);
    EXPECT_EQ(At(selected, 0).GetInt(S::kLabelRowKey), 2);
}

TEST_F(LabelTest, CopiesAreCountedNotStoredAndStopAtTheirBound) {
    layout.SetArrangement(OrvRubrica::DefaultArrangement(2));
    AddRow({{kName, "Anna"}});
    AddRow({{kName, "Ben"}});
    struct Case {
        int copies;
        int64_t labelsPrinted;
    };
    // 3 across, 8 down: 24 labels a page.
    for (const Case& c : {Case{1, 2}, Case{S::kMaxCopies, 2 * int64_t(S::kMaxCopies)},
                          Case{S::kMaxCopies + 1, 2 * int64_t(S::kMaxCopies)},
                          Case{2147483647, 2 * int64_t(S::kMaxCopies)}, Case{-3, 2}}) {
        layout.copies = c.copies;
        ListaContCampo built;
        ASSERT_TRUE(layout.BuildLabels(*table, built));
        EXPECT_EQ(built.GetCount(), 2) << c.copies << ": the list does not grow with the copies";
        PrintoutEtichette printout(u"Labels", built, layout);
        // Pages are the printed labels divided by 24, rounded up. For one copy, (2 + 23) / 24 is 1
        // page holding both labels.
        const int64_t pages = (c.labelsPrinted + 23) / 24;
        EXPECT_EQ(printout.PageCount(), pages) << c.copies;
        EXPECT_EQ(printout.GetPageRange().maxPage, pages) << c.copies;
        // The last page holds the rest of Ben's copies, and nothing after it.
        canvas.ClearOps();
        printout.SetPrintParams(&canvas);
        printout.BeginPrinting();
        printout.BeginDocument(int(pages), int(pages));
        printout.PrintPage(int(pages), canvas);
        // The labels left for the last page after the full pages before it. For one copy that is 2
        // - 0 * 24 = 2.
        const int64_t onLast = c.labelsPrinted - (pages - 1) * 24;
        ASSERT_EQ(int64_t(Texts().size()), onLast) << c.copies;
        // Ben's copies come after all of Anna's, so the last text drawn on the last page is Ben's.
        EXPECT_EQ(Texts().back().text, u"Ben ") << c.copies;
        EXPECT_FALSE(printout.HasPage(int(pages) + 1)) << c.copies;
        // Detaches the canvas at the end of each case, before this case's printout is destroyed
        // and the next one is built on the same canvas.
        printout.SetPrintParams(nullptr);
    }
}

TEST_F(LabelTest, AnEmptyArrangementReports7226AndBuildsNothing) {
    // The layout keeps the arrangement it was built with. The test expects building to fail on it,
    // report one message and leave the list empty.
    AddRow({{kName, "Anna"}});
    EXPECT_FALSE(layout.BuildLabels(*table, labels));
    EXPECT_EQ(labels.GetCount(), 0);
    EXPECT_EQ(CountMessages(S::kTextArrangementEmpty), 1);
}

TEST_F(LabelTest, PagesFollowTheStartAndTheGrid) {
    struct Case {
        int across, down, startRow, startColumn, labels;
        std::vector<int64_t> firsts;
    };
    // Each firsts list gives the first label of pages 1, 2, … and ends in -1, the answer for the
    // page after the last. Starting at row 2, column 1 of 3 x 8 leaves 24 - (2 * 3 + 1) = 17 cells
    // on page 1, so page 2 starts at label 17 and page 3 at 17 + 24 = 41.
    const Case cases[] = {
        {3, 8, 2, 1, 18, {0, 17, -1}},
        {3, 8, 2, 1, 54, {0, 17, 41, -1}},
        {3, 8, 0, 0, 24, {0, -1}},
        {3, 8, 0, 0, 25, {0, 24, -1}},
        {3, 8, 0, 0, 0, {-1}},
        // A start outside the grid reads as its first cell.
        {3, 8, 9, 7, 24, {0, -1}},
    };
    for (const Case& c : cases) {
        ListaContCampo list;
        for (int i = 0; i < c.labels; ++i)
            list.Add(ContCampo());
        layout.labelsAcross = c.across;
        layout.labelsDown = c.down;
        layout.startRow = c.startRow;
        layout.startColumn = c.startColumn;
        PrintoutEtichette printout(u"Labels", list, layout);
        const std::string what = std::to_string(c.labels) + " from " + std::to_string(c.startRow) + "," +
                                 std::to_string(c.startColumn);
        for (size_t page = 0; page < c.firsts.size(); ++page)
            EXPECT_EQ(printout.FirstLabelOfPage(int64_t(page) + 1), c.firsts[page])
                << what << " page " << page + 1;
        // Because of the -1 at the end, the page count is one less than the list's size, and the
        // page number equal to the list's size is the first page that does not exist.
        EXPECT_EQ(printout.PageCount(), int64_t(c.firsts.size()) - 1) << what;
        EXPECT_EQ(printout.HasPage(int(c.firsts.size())), false) << what;
    }
}

TEST_F(LabelTest, HugeCountsNeitherOverflowNorDivideByZero) {
    MakeLabels(5);
    struct Case {
        int across, down;
        int64_t pages;
    };
    // Counts below 1 are read as 1. Zero by zero gives one label a page, so five pages. Across -4
    // by down 2 gives two a page, so three pages. Two maximum counts must neither overflow their
    // product nor leave more than one page.
    for (const auto& [across, down, pages] :
         {Case{0, 0, 5}, Case{-4, 2, 3}, Case{2147483647, 2147483647, 1}}) {
        layout.labelsAcross = across;
        layout.labelsDown = down;
        // A start row far outside the grid is read as the first cell, as in the grid test above,
        // so every case starts at label 0.
        layout.startRow = 2147483647;
        PrintoutEtichette printout(u"Labels", labels, layout);
        printout.SetPrintParams(&canvas);
        printout.BeginPrinting();
        EXPECT_EQ(printout.PageCount(), pages);
        EXPECT_EQ(printout.FirstLabelOfPage(2147483647), -1);
        // Every page is printed, so a count that could overflow or divide by zero would fail here
        // and not just in PageCount.
        for (int page = 1; printout.HasPage(page); ++page)
            printout.PrintPage(page, canvas);
    }
}

TEST_F(LabelTest, LabelRectanglesSitInTheGridInsideTheirMargins) {
    MakeLabels(1);
    PrintoutEtichette printout(u"Labels", labels, layout);
    printout.SetPrintParams(&canvas);
    ASSERT_TRUE(printout.BeginLayout());
    // Default grid of 3 x 8 with label margins of 10. Cells are 2100 / 3 = 700 wide and 2970 / 8 =
    // 371 high. Column 1, row 2 spans 700..1400 and 742..1113, and taking 10 off each side gives
    // 710, 752, 1390 and 1103.
    EXPECT_EQ(printout.LabelRect(1, 2), (PixelRect{710, 752, 1390, 1103}));

    // The printable area starts 40 pixels into the sheet: rectangles move
    // with it and are cut at its edge.
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2020, 2890, 40, 40, 254, 254, 1 << 24});
    ASSERT_TRUE(printout.BeginLayout());
    // Cells are still worked out from the whole sheet. Cell (0, 0) inside its margins is 10..690
    // by 10..361; shifted by -40 that is -30..650 by -30..321, and cutting at the printable area's
    // edge gives 0, 0, 650 and 321.
    EXPECT_EQ(printout.LabelRect(0, 0), (PixelRect{0, 0, 650, 321}));
}

TEST_F(LabelTest, TheTextBlockIsCentredByIntegerHalvesWithItsLinesLeftAligned) {
    ContCampo label;
    label.SetText(10, CStringW(u"abc"));
    label.SetText(11, CStringW(u"abcdefg"));
    labels.Add(label);
    PrintoutEtichette printout(u"Labels", labels, layout);
    printout.SetPrintParams(&canvas);
    printout.BeginPrinting();
    printout.BeginDocument(1, 1);
    printout.PrintPage(1, canvas);
    const std::vector<CanvasOp> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Label (10, 10, 690, 361): the block is 7 x 21 = 147 wide, 2 x 52 = 104 high.
    EXPECT_EQ(texts[0].rect.left, 10 + (680 - 147) / 2);
    // (351 - 104) / 2 is 123, so the first line's top is at y = 133. The second line sits one line
    // pitch of 52 below it.
    EXPECT_EQ(texts[0].rect.top, 10 + (351 - 104) / 2);
    EXPECT_EQ(texts[1].rect.left, texts[0].rect.left);
    EXPECT_EQ(texts[1].rect.top, texts[0].rect.top + 52);
    // The default base size is 12 points, 42 pixels, which the canvas records as -42.
    EXPECT_EQ(texts[0].font.height, -42);
}

TEST_F(LabelTest, ReduceToFitStopsAboveTheMinimum) {
    // Ten labels across with a right margin of 3.5 mm: every text rectangle
    // is 165 pixels wide.
    layout.labelsAcross = 10;
    layout.labelMarginRight = 35;
    ContCampo fitsAt9, needs8;
    // The cell is 2100 / 10 = 210 wide. Taking off the default left margin of 10 and the right
    // margin of 35 leaves 165, so ten characters fit at 9 pt (10 x 16 = 160) but not at 10 pt
    // (170).
    fitsAt9.SetText(10, CStringW(u"0123456789")); // 9 pt: 160, 10 pt: 170
    needs8.SetText(10, CStringW(u"0123456789a")); // 9 pt: 176, 8 pt: 154
    labels.Add(fitsAt9);
    labels.Add(needs8);
    struct Case {
        bool reduce;
        std::vector<int> heights;
        int tooLong;
    };
    // With reduction on, the longer label is still drawn at 9 pt, the same as the first, and
    // counted too long. With reduction off, both are drawn at 12 pt and both are counted.
    for (const Case& c : {Case{true, {-32, -32}, 1}, Case{false, {-42, -42}, 2}}) {
        layout.reduceToFit = c.reduce;
        PrintoutEtichette printout(u"Labels", labels, layout);
        canvas.ClearOps();
        printout.SetPrintParams(&canvas);
        printout.BeginPrinting();
        printout.BeginDocument(1, 1);
        printout.PrintPage(1, canvas);
        std::vector<int> heights;
        for (const CanvasOp& op : Texts())
            heights.push_back(op.font.height);
        EXPECT_EQ(heights, c.heights) << c.reduce;
        EXPECT_EQ(printout.GetLabelsTooLong(), c.tooLong) << c.reduce;
        // The too-long mark is written into the shared list's entries, so it outlasts each
        // printout.
        EXPECT_EQ(At(labels, 1).GetInt(S::kLabelTooLongKey), 1);
    }
    // Label 0 only overflows at 12 pt, so its mark can only come from the second case.
    EXPECT_EQ(At(labels, 0).GetInt(S::kLabelTooLongKey), 1) << "marked by the run without reduction";
}

TEST_F(LabelTest, AnUnusableLabelSizeIsReportedOncePerPrintout) {
    MakeLabels(3);
    // The page margins add up to 3000 tenths of a millimetre, more than the 2100-wide sheet, so no
    // label can get a usable width.
    layout.pageMarginLeft = 1500;
    layout.pageMarginRight = 1500;
    PrintoutEtichette printout(u"Labels", labels, layout);
    printout.SetPrintParams(&canvas);
    // A preview lays the printout out on every paint.
    for (int paint = 0; paint < 3; ++paint) {
        printout.BeginPrinting();
        printout.BeginDocument(1, 1);
        printout.PrintPage(1, canvas);
    }
    // Three layouts produce a single message. The too-long count equals the three labels rather
    // than three times three, so it does not add up over the paints either.
    EXPECT_EQ(CountMessages(PrintoutEtichette::kTextLabelSize), 1);
    EXPECT_EQ(printout.GetLabelsTooLong(), 3);
}

TEST_F(LabelTest, LayoutBagsReadBadValuesAsUsableOnes) {
    ContCampo bag;
    bag.SetText(18, CStringW(u"-3"));
    bag.SetText(19, CStringW(u"abc"));
    bag.SetText(27, CStringW(u"99999999"));
    bag.SetText(28, CStringW(u"-5"));
    bag.SetText(11, CStringW(u"1e400"));
    bag.SetText(12, CStringW(u"-250"));
    // The bag holds a negative count, text that is not a number, a very large size, a negative
    // size, a number beyond any int and a negative margin. The checks below read the values they
    // load as.
    layout.Load(bag, 0);
    // Counts come back as at least 1, the base size is capped at kMaxFontSize and the minimum size
    // is raised to 0. A margin too large to read becomes 0, while the negative margin of -250 is
    // kept as given.
    EXPECT_EQ(layout.Across(), 1);
    EXPECT_EQ(layout.Down(), 1);
    EXPECT_EQ(layout.BaseSize(), S::kMaxFontSize);
    EXPECT_EQ(layout.MinimumSize(), 0);
    EXPECT_EQ(layout.pageMarginLeft, 0);
    EXPECT_EQ(layout.pageMarginTop, -250);
    // Flags absent read as off, the label margins as 0.
    EXPECT_FALSE(layout.reduceToFit);
    EXPECT_EQ(layout.labelMarginLeft, 0);

    ContCampo saved;
    S defaults;
    // Saving the defaults, loading them and saving again must give an equal bag, so every default
    // survives a round trip through Load and Save.
    defaults.Save(saved, 0);
    S loaded;
    loaded.Load(saved, 0);
    ContCampo again;
    loaded.Save(again, 0);
    EXPECT_TRUE(again.Equals(saved));
    EXPECT_EQ(loaded.labelMarginBottom, 10);
    EXPECT_EQ(loaded.labelsAcross, 3);
    EXPECT_TRUE(loaded.warnTooLong);
}

TEST_F(LabelTest, ArrangementsStopAt255CodesAndLinesWithBreaksMeasureAsDrawn) {
    ContCampo arrangement;
    for (int key = 1; key <= 400; ++key)
        arrangement.SetInt(key, key % 2 ? kName : S::kCodeAlwaysReturn);
    layout.SetArrangement(arrangement);
    EXPECT_EQ(layout.ArrangementCodes().size(), size_t(S::kMaxCodes));
    const int row = AddRow({{kName, "a\r\nb"}});
    ContCampo label;
    layout.ComposeLabel(*table, row, label);
    // Of the first 255 codes, 128 are names and 127 are returns, so 128 lines.
    EXPECT_EQ(Lines(label).size(), 128u);
    labels.Add(label);
    PrintoutEtichette printout(u"Labels", labels, layout);
    printout.SetPrintParams(&canvas);
    printout.BeginPrinting();
    printout.BeginDocument(1, 1);
    printout.PrintPage(1, canvas);
    EXPECT_EQ(printout.GetLabelsTooLong(), 1);
    ASSERT_FALSE(Texts().empty());
    // The CR LF inside the name stays within one line and is drawn as one text, not split into
    // lines of its own.
    EXPECT_EQ(Texts()[0].text, u"a\r\nb");
}

// Every text of every label, on every row and column, lies inside its own
// label (within the label's margins) and inside the page's margins and the
// printer's printable area; equal labels stand at the same place in their
// column on every row. The cells are worked out here from the sheet: its
// margins, the label pitch and the label margins.
TEST_F(LabelTest, EveryTextLiesInsideItsLabelAndThePageOnEveryRow) {
    struct Setup {
        const char* what;
        int across, down;
        bool landscape;
        int pageLeft, pageRight, pageTop, pageBottom; // tenths of a millimetre
        int labelMargin;
        int border; // the printer's unprintable border, pixels (tenths of a millimetre)
        int startRow, startColumn;
        bool centre;
    };
    const Setup setups[] = {
        {"3 x 8, no margins", 3, 8, false, 0, 0, 0, 0, 10, 0, 0, 0, true},
        {"3 x 8, no margins, printer border 4.2 mm", 3, 8, false, 0, 0, 0, 0, 10, 42, 0, 0, true},
        {"3 x 8, uncentred, printer border 4.2 mm", 3, 8, false, 0, 0, 0, 0, 10, 42, 0, 0, false},
        {"2 x 7, page and label margins", 2, 7, false, 100, 150, 120, 80, 30, 0, 0, 0, true},
        {"2 x 7, page margins, printer border 6 mm", 2, 7, false, 40, 40, 40, 40, 20, 60, 0, 0, false},
        {"3 x 8 from row 3, column 2", 3, 8, false, 70, 70, 130, 130, 10, 42, 2, 1, true},
        {"2 x 4 landscape, margins", 2, 4, true, 50, 50, 50, 50, 10, 0, 0, 0, true},
    };
    // Short and long addresses in turn; the long one needs a smaller size in
    // three columns.
    const std::vector<std::vector<std::u16string>> texts = {
        {u"Anna Meier", u"Main Street 1", u"8000 Zurich"},
        {u"Daniel Keller-Zimmermann AG", u"Industriestrasse 145a", u"8400 Winterthur", u"Switzerland"},
        {u"Ben Frei", u"Seeweg 12", u"6000 Luzern"},
    };
    // Fourteen labels cycle through the three addresses, so label i carries texts[i % 3].
    for (int i = 0; i < 14; ++i) {
        ContCampo label;
        for (size_t line = 0; line < texts[i % 3].size(); ++line)
            label.SetText(S::kLabelFirstLineKey + int(line), CStringW(texts[i % 3][line].c_str()));
        labels.Add(label);
    }
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        const int sheetWidth = s.landscape ? 2970 : 2100;
        const int sheetHeight = s.landscape ? 2100 : 2970;
        // The printer's border is taken off every side, and the printable area is placed that far
        // into the sheet.
        canvas.SetPageGeometry(PageGeometry{sheetWidth, sheetHeight, sheetWidth - 2 * s.border,
                                            sheetHeight - 2 * s.border, s.border, s.border, 254, 254,
                                            1 << 24});
        canvas.ClearOps();
        layout.labelsAcross = s.across;
        layout.labelsDown = s.down;
        layout.landscape = s.landscape;
        layout.pageMarginLeft = s.pageLeft;
        layout.pageMarginRight = s.pageRight;
        layout.pageMarginTop = s.pageTop;
        layout.pageMarginBottom = s.pageBottom;
        layout.labelMarginLeft = layout.labelMarginRight = s.labelMargin;
        layout.labelMarginTop = layout.labelMarginBottom = s.labelMargin;
        layout.startRow = s.startRow;
        layout.startColumn = s.startColumn;
        layout.centreHorizontally = layout.centreVertically = s.centre;
        PrintoutEtichette printout(u"Labels", labels, layout);
        printout.SetPrintParams(&canvas);
        printout.BeginPrinting();
        printout.BeginDocument(1, 1);
        printout.PrintPage(1, canvas);
        EXPECT_EQ(printout.GetLabelsTooLong(), 0);

        // On the sheet: the area inside the page margins, cut into equal cells.
        const int areaLeft = s.pageLeft, areaTop = s.pageTop;
        // Cells divide the area inside the page margins evenly, in integer division. For the first
        // setup that is 2100 / 3 = 700 by 2970 / 8 = 371.
        const int cellWidth = (sheetWidth - s.pageRight - areaLeft) / s.across;
        const int cellHeight = (sheetHeight - s.pageBottom - areaTop) / s.down;
        const PixelRect page{areaLeft, areaTop, sheetWidth - s.pageRight, sheetHeight - s.pageBottom};
        const PixelRect printable{s.border, s.border, sheetWidth - s.border, sheetHeight - s.border};
        const std::vector<CanvasOp> ops = Texts();
        size_t op = 0;
        // The first line's place of each kind of label, by column and by row.
        std::map<std::pair<int, int>, int> leftOfKindInColumn;
        std::map<std::pair<int, int>, int> topOfKindInRow;
        int column = s.startColumn, row = s.startRow;
        // Cells are filled from the start cell onwards and only the first page is checked, so a
        // grid with fewer free cells than 14 (2 x 4 has 8) stops early. The final check then shows
        // that page 1 drew nothing more.
        for (int i = 0; i < 14 && row < s.down; ++i) {
            const PixelRect cell{areaLeft + column * cellWidth + s.labelMargin,
                                 areaTop + row * cellHeight + s.labelMargin,
                                 areaLeft + (column + 1) * cellWidth - s.labelMargin,
                                 areaTop + (row + 1) * cellHeight - s.labelMargin};
            // A text must stay inside its label's margins, the page margins and the printable area
            // all at once.
            const PixelRect allowed = cell.Intersection(page).Intersection(printable);
            for (size_t line = 0; line < texts[i % 3].size(); ++line, ++op) {
                ASSERT_LT(op, ops.size());
                const CanvasOp& text = ops[op];
                ASSERT_EQ(text.text, texts[i % 3][line]);
                const std::unique_ptr<Font> font = canvas.CreateFont(text.font);
                // Where the text stands on the sheet (the canvas starts at the printable area).
                const PixelRect box = PixelRect::FromSize(text.rect.left + s.border, text.rect.top + s.border,
                                                          font->TextWidth(text.text), font->Metrics().height);
                const std::string where = "label " + std::to_string(i) + " (column " +
                                          std::to_string(column) + ", row " + std::to_string(row) +
                                          ") line " + std::to_string(line);
                EXPECT_TRUE(box.left >= allowed.left && box.right <= allowed.right &&
                            box.top >= allowed.top && box.bottom <= allowed.bottom)
                    << where << ": text " << box.left << "," << box.top << ".." << box.right << ","
                    << box.bottom << " outside " << allowed.left << "," << allowed.top << ".."
                    << allowed.right << "," << allowed.bottom;
                // Only the first line of each label is used for the alignment checks, since the
                // later lines follow from it.
                if (line != 0) continue;
                // The first label of each kind in a column records its left edge, and every later
                // one of that kind in the same column must match it. Rows are checked the same way
                // for the top edge.
                const auto [x, newColumn] = leftOfKindInColumn.emplace(std::pair{i % 3, column}, box.left);
                if (!newColumn) {
                    EXPECT_EQ(box.left, x->second) << where << ": left as on the rows before";
                }
                const auto [y, newRow] = topOfKindInRow.emplace(std::pair{i % 3, row}, box.top);
                if (!newRow) {
                    EXPECT_EQ(box.top, y->second) << where << ": top as in the columns before";
                }
            }
            // Same order as the printout: across a row, then down to the next row.
            if (++column == s.across) {
                column = 0;
                ++row;
            }
        }
        EXPECT_EQ(op, ops.size()) << "every text drawn belongs to a label";
        printout.SetPrintParams(nullptr);
    }
}

// The sheet's pages, worked as a user works their controls.
class LabelSheetTest : public LabelTest {
protected:
    // columns is declared before sheet, so it is built before the sheet that is given it. The
    // sheet writes what the user enters into the fixture's layout.
    LabelSheetTest() : columns(table->GetBaseColumns()), sheet(columns, layout) {}
    ColonnaList columns;
    StampaEtichetteSheet sheet;
};

TEST_F(LabelSheetTest, AStartOutsideTheGridKeepsTheUserOnPrint) {
    LabelPageControls& print = sheet.PrintPage().Controls();
    // The column is shown counting from 1, so the default start column of 0 reads "1".
    EXPECT_EQ(U8(print.GetText(StampaLabelDlg::kHorizontal)), "1");
    print.SetText(StampaLabelDlg::kHorizontal, CStringW(u"4"));
    // Column 4 does not exist in the 3-across grid, so the sheet refuses to change page and
    // reports the start as outside the grid.
    EXPECT_FALSE(sheet.SelectPage(StampaEtichetteSheet::kPageSettings));
    EXPECT_EQ(sheet.GetCurrentPage(), StampaEtichetteSheet::kPagePrint);
    EXPECT_EQ(CountMessages(StampaLabelDlg::kTextOutsideGrid), 1);

    // Column 3 of 3 passes; then the count is lowered to 2 and OK pressed
    // on "Page settings": the check is repeated and the user is back on "Print".
    print.SetText(StampaLabelDlg::kHorizontal, CStringW(u"3"));
    ASSERT_TRUE(sheet.SelectPage(StampaEtichetteSheet::kPageSettings));
    sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kAcross, CStringW(u"2"));
    // The settings page now gives 2 across, so column 3 is outside the grid. Closing is refused,
    // the user is taken back to "Print", and the result stays cancelled.
    EXPECT_FALSE(sheet.Close(StampaEtichetteSheet::kPreview));
    EXPECT_EQ(sheet.GetCurrentPage(), StampaEtichetteSheet::kPagePrint);
    EXPECT_EQ(sheet.GetResult(), StampaEtichetteSheet::kCancelled);
    EXPECT_EQ(CountMessages(StampaLabelDlg::kTextOutsideGrid), 2);

    print.SetText(StampaLabelDlg::kHorizontal, CStringW(u"-7"));
    print.SetText(StampaLabelDlg::kVertical, CStringW(u"0"));
    // Values below 1 are not refused. They are stored as the first row and column, while the 2
    // across from the settings page is kept.
    EXPECT_TRUE(sheet.Close(StampaEtichetteSheet::kPrint));
    EXPECT_EQ(sheet.GetResult(), StampaEtichetteSheet::kPrint);
    EXPECT_EQ(layout.startColumn, 0);
    EXPECT_EQ(layout.startRow, 0);
    EXPECT_EQ(layout.labelsAcross, 2);
}

TEST_F(LabelSheetTest, MoreCopiesThanTheBoundKeepTheUserOnPrint) {
    LabelPageControls& print = sheet.PrintPage().Controls();
    struct Case {
        const char16_t* typed;
        bool closes;
        int copies;
    };
    const Case cases[] = {
        {u"9999", true, 9999},         {u"10000", false, 9999}, {u"2147483647", false, 9999},
        {u"99999999999999999999", false, 9999}, {u"0", true, 1},         {u"-5", true, 1},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        print.SetText(StampaLabelDlg::kCopies, CStringW(c.typed));
        EXPECT_EQ(sheet.Close(StampaEtichetteSheet::kPrint), c.closes) << TextToUtf8(CStringW(c.typed));
        EXPECT_EQ(layout.copies, c.copies) << TextToUtf8(CStringW(c.typed));
        if (!c.closes) ++refusals;
        EXPECT_EQ(CountMessages(StampaLabelDlg::kTextTooManyCopies), refusals);
    }
    // Leaving the page is refused as well, and the message names the typed
    // number and the most allowed.
    print.SetText(StampaLabelDlg::kCopies, CStringW(u"2147483647"));
    EXPECT_FALSE(sheet.SelectPage(StampaEtichetteSheet::kPageSettings));
    EXPECT_EQ(sheet.GetCurrentPage(), StampaEtichetteSheet::kPagePrint);
    // Message 0 is checked as the newest one recorded. Its subject carries the text exactly as
    // typed, even past the int range.
    const MessageRecord* newest = messages.GetMessage(0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->helpId, StampaLabelDlg::kTextTooManyCopies);
    EXPECT_EQ(U8(newest->subject), "2147483647");
    EXPECT_EQ(U8(newest->text), "Too many copies: at most 9999 of each label");
}

TEST_F(LabelSheetTest, PageSettingsReadCountsSizesAndCentimetres) {
    LabelPageControls& settings = sheet.SettingsPage().Controls();
    // Margins are shown in centimetres with two decimals. The default label margin of 10 tenths of
    // a millimetre reads "0.10 cm".
    EXPECT_EQ(U8(settings.GetText(DatiLabelDlg::kLabelLeft)), "0.10 cm");
    EXPECT_EQ(U8(settings.GetText(DatiLabelDlg::kPageLeft)), "0.00 cm");
    settings.SetText(DatiLabelDlg::kAcross, CStringW(u"0"));
    settings.SetText(DatiLabelDlg::kDown, CStringW(u""));
    settings.SetText(DatiLabelDlg::kMinimumSize, CStringW(u""));
    settings.SetText(DatiLabelDlg::kPageTop, CStringW(u"2,5 cm"));
    settings.SetChecked(DatiLabelDlg::kReduceToFit, false);
    // Unchecking "reduce to fit" and running its command disables the minimum size control.
    sheet.SettingsPage().CmReduceToFit();
    EXPECT_FALSE(settings.IsEnabled(DatiLabelDlg::kMinimumSize));
    {
        // The user's decimal mark is the comma.
        LocaleValues values;
        values.decimalSeparator = u",";
        values.thousandsSeparator = u".";
        // The comma locale is installed only for the transfer, so "2,5 cm" is read as 2.5 cm,
        // which is 250 tenths of a millimetre.
        FixedLocaleSource comma(values);
        InstallLocaleSource(&comma);
        ReloadLocaleInfoCache();
        EXPECT_TRUE(sheet.SettingsPage().TransferFromControls());
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
    }
    // A count of 0 and an empty count both become 1, and an empty minimum size becomes 0.
    EXPECT_EQ(layout.labelsAcross, 1);
    EXPECT_EQ(layout.labelsDown, 1);
    EXPECT_EQ(layout.minimumSize, 0);
    EXPECT_EQ(layout.pageMarginTop, 250);
    EXPECT_FALSE(layout.reduceToFit);
}

TEST_F(LabelSheetTest, ComposeAddsFieldsAndDividersAndShowsTheLines) {
    DisponiCampiLabelDlg& compose = sheet.ComposePage();
    LabelPageControls& controls = compose.Controls();
    EXPECT_TRUE(controls.GetLines(DisponiCampiLabelDlg::kArrangementList).empty());
    // With no column selected, adding a field leaves the arrangement empty.
    compose.CmAddField();
    EXPECT_TRUE(layout.GetArrangement().IsEmpty()) << "nothing selected";

    int nameIndex = -1;
    columns.FindColumnIndex(kName, nameIndex);
    controls.Select(DisponiCampiLabelDlg::kFieldList, nameIndex);
    compose.CmAddField();
    // Divider 1 is the one that adds kCodeReturn, as the expected codes show. The next CmAddField
    // adds the name again, since it is still selected.
    controls.Select(DisponiCampiLabelDlg::kDividerList, 1);
    compose.CmAddDivider();
    compose.CmAddField();
    // A column no longer in the table shows nothing.
    layout.AppendCode(31000);
    compose.ShowArrangement();
    const std::vector<CStringW>& lines = controls.GetLines(DisponiCampiLabelDlg::kArrangementList);
    ASSERT_EQ(lines.size(), 2u);
    // A return divider ends its line in the list, and the unknown column 31000 adds no text to the
    // second line.
    EXPECT_EQ(U8(lines[0]), "Name<return>");
    EXPECT_EQ(U8(lines[1]), "Name");
    EXPECT_EQ(layout.ArrangementCodes(), (std::vector<int>{kName, S::kCodeReturn, kName, 31000}));
    // Only the last code, the unknown column, is removed. CmDeleteAll then empties both the codes
    // and the shown list.
    compose.CmDeleteLast();
    EXPECT_EQ(layout.ArrangementCodes().size(), 3u);
    compose.CmDeleteAll();
    EXPECT_TRUE(layout.ArrangementCodes().empty());
    EXPECT_TRUE(controls.GetLines(DisponiCampiLabelDlg::kArrangementList).empty());
}

} // namespace
