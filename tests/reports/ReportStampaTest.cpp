// The styled report printout on a recording canvas: 254 dpi (10 pixels a
// millimetre), an A4 sheet with no offsets, body from (32 mm, 65 mm) to 30 mm
// above the sheet's bottom, headings at 25 mm, 40 mm of minimum space.
// Fonts: a 10-point font is 35 pixels high (47 a line with its leading), a
// 12-point one 42 (57 a line), characters half their height wide.
#include "reports/ReportStampa.h"
#include "reports/ReportItemList.h"

#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "platform/Clock.h"
#include "platform/test/RecordingCanvas.h"
#include "platform/test/RecordingFont.h"
#include "services/ProgramSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBodyLeft = 320;
constexpr int kBodyTop = 650;
constexpr int kBodyBottom = 2670;
constexpr int kHeadingTop = 250;
constexpr int kLine10 = 47;
constexpr int kLine12 = 57;

CStringW W(const std::string& text) {
    return Utf8ToText(text);
}

std::string U8(std::u16string_view text) {
    return TextToUtf8(CStringW(std::u16string(text).c_str()));
}

ReportItem Cell(const std::string& text, bool lineEnd = true, const std::string& format = "") {
    ReportItem item(ReportItem::kText, lineEnd);
    item.Set(ReportItem::kKeyText, W(text));
    if (!format.empty()) item.Set(ReportItem::kKeyFormatName, W(format));
    return item;
}

ReportItem Format(const std::string& name, const std::map<int, std::string>& keys) {
    ReportItem item(ReportItem::kFormat);
    item.Set(ReportItem::kKeyFormatName, W(name));
    for (const auto& [key, value] : keys)
        item.Set(key, W(value));
    return item;
}

ReportItem Of(int kind, const std::string& text = "", bool lineEnd = true) {
    ReportItem item(kind, lineEnd);
    if (!text.empty()) item.Set(ReportItem::kKeyText, W(text));
    return item;
}

// One text drawn: its page, position, font height and colour.
struct Drawn {
    int page = 0;
    std::string text;
    int x = 0;
    int y = 0;
    int fontHeight = 0;
    FontRequest font;
    Colour colour;
    bool clipped = false;
    PixelRect clip;
};

class ReportStampaTest : public ::testing::Test {
protected:
    ReportStampaTest() : canvas_(254, true) {
        canvas_.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
        ReportItem& page = list_.GetPageFormat();
        for (const auto& [key, value] : std::map<int, const char16_t*>{
                 {1, u"650"}, {2, u"300"}, {3, u"320"}, {4, u"0"}, {7, u"250"}, {8, u"250"}, {10, u"400"}})
            page.Set(key, value);
        list_.Add(Format("0", {{ReportItem::kKeyFontSize, "12"}}));
        list_.Add(Format("saldo", {{ReportItem::kKeyBaseFormat, "0"}, {3, "1000"}, {8, "right"}}));
    }
    ~ReportStampaTest() override { CurrentProgramSettings().PrintAllBW = false; }

    // Runs the job's slots as the printer does; every text drawn, by page.
    std::vector<Drawn> Print(Canvas* canvas = nullptr) {
        Canvas& device = canvas ? *canvas : canvas_;
        ReportStampa printout(u"Report", list_);
        printout.SetPrintParams(&device);
        printout.BeginPrinting();
        printout.BeginDocument(1, ReportStampa::kSelectedToPage);
        std::vector<Drawn> drawn;
        footers_.clear();
        pages_ = 0;
        for (int page = 1; printout.HasPage(page); ++page) {
            pages_ = page;
            canvas_.ClearOps();
            printout.PrintPage(page, device);
            EXPECT_EQ(canvas_.ClipDepth(), 0);
            for (const CanvasOp& op : canvas_.Ops()) {
                if (op.kind != CanvasOp::kText && op.kind != CanvasOp::kTextInRect) continue;
                const bool inRect = op.kind == CanvasOp::kTextInRect;
                // The footer line below the body is kept apart.
                std::vector<Drawn>& into = !inRect && !op.clipped && op.y1 >= kBodyBottom ? footers_ : drawn;
                into.push_back(Drawn{page, U8(op.text), inRect ? op.rect.left : op.x1,
                                     inRect ? op.rect.top : op.y1, op.font.height, op.font, op.colour,
                                     op.clipped, op.clip});
            }
        }
        printout.EndDocument();
        printout.EndPrinting();
        pageCount_ = printout.GetPageCount();
        return drawn;
    }

    // Lines "Line 1" to "Line count", a 5 mm section gap after line gapAfter.
    void AddLines(int count, int gapAfter) {
        ReportItem gap(ReportItem::kSectionGap);
        gap.Set(ReportItem::kKeySpaceAbove, u"50");
        for (int i = 1; i <= count; ++i) {
            list_.Add(Cell("Line " + std::to_string(i)));
            if (i == gapAfter) list_.Add(gap);
        }
    }

    static const Drawn* Find(const std::vector<Drawn>& drawn, const std::string& text, int nth = 0) {
        for (const Drawn& d : drawn)
            if (d.text == text && nth-- == 0) return &d;
        return nullptr;
    }
    static int CountOf(const std::vector<Drawn>& drawn, const std::string& text) {
        int n = 0;
        for (const Drawn& d : drawn)
            n += d.text == text;
        return n;
    }

    RecordingCanvas canvas_;
    ReportItemList list_;
    std::vector<Drawn> footers_;
    int pages_ = 0;
    int pageCount_ = 0;
};

TEST_F(ReportStampaTest, FormatsPlaceAndSizeTheCells) {
    list_.Add(Cell("Assets", false, "0"));
    list_.Add(Cell("1,234.00", true, "saldo"));
    // An undefined base gives the format alone; a loop of bases ends.
    list_.Add(Format("lone", {{ReportItem::kKeyBaseFormat, "missing"}, {ReportItem::kKeyFontSize, "20"}}));
    list_.Add(Format("A", {{ReportItem::kKeyBaseFormat, "B"}, {ReportItem::kKeyFontSize, "14"}}));
    list_.Add(Format("B", {{ReportItem::kKeyBaseFormat, "A"}, {3, "500"}, {ReportItem::kKeyFontSize, "99"}}));
    list_.Add(Cell("Lone", true, "lone"));
    list_.Add(Cell("Looped", true, "A"));
    // The item's own attributes win over its format's.
    ReportItem own = Cell("Own", true, "saldo");
    own.Set(3, u"200");
    list_.Add(own);
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 5u);
    const Drawn& assets = drawn[0];
    EXPECT_EQ(assets.x, kBodyLeft);
    EXPECT_EQ(assets.y, kBodyTop);
    EXPECT_EQ(assets.fontHeight, -42);
    // "saldo" ends at body left + 100 mm: 8 characters of 21 pixels.
    const Drawn& saldo = drawn[1];
    EXPECT_EQ(saldo.x + 8 * 21, kBodyLeft + 1000);
    EXPECT_EQ(saldo.y, kBodyTop);
    EXPECT_EQ(saldo.fontHeight, -42) << "the size comes from the base format";
    EXPECT_EQ(drawn[2].fontHeight, -71);
    EXPECT_EQ(drawn[2].y, kBodyTop + kLine12);
    EXPECT_EQ(drawn[3].fontHeight, -49) << "A's own size wins over its base B's";
    EXPECT_EQ(drawn[3].x, kBodyLeft + 500) << "B's position is inherited";
    EXPECT_EQ(drawn[4].x + 3 * 21, kBodyLeft + 200);
    // The program's face, variable pitch and Swiss family, plain.
    const CStringW& programFace = CurrentProgramSettings().FontName;
    EXPECT_EQ(assets.font.face, std::u16string(programFace.GetData(), programFace.GetLength()));
    EXPECT_EQ(assets.font.pitchAndFamily, FontRequest::kVariablePitch | FontRequest::kFamilySwiss);
    EXPECT_EQ(assets.font.charSet, FontRequest::kDefaultCharSet);
    EXPECT_EQ(assets.font.weight, FontRequest::kWeightNormal);
    EXPECT_FALSE(assets.font.italic || assets.font.underline);
}

TEST_F(ReportStampaTest, APrintableAreaInsideTheSheetShiftsEverything) {
    // Printable from 5 mm across and 4 mm down: measures still count from the sheet's edges.
    canvas_.SetPageGeometry(PageGeometry{2100, 2970, 2000, 2900, 50, 40, 254, 254, 1 << 24});
    list_.Add(Of(ReportItem::kHeadingLine, "Heading"));
    list_.Add(Cell("Body"));
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].y, kHeadingTop - 40) << "25 mm from the sheet's top is 21 mm into the printable area";
    EXPECT_EQ(drawn[0].x, kBodyLeft - 50);
    EXPECT_EQ(drawn[1].y, kBodyTop - 40);
    EXPECT_EQ(drawn[1].x, kBodyLeft - 50);
    // The body's bottom: 30 mm above the sheet's, clipped to the printable area.
    EXPECT_EQ(drawn[1].clip, (PixelRect{0, kBodyTop - 40, 2000, kBodyBottom - 40}));
}

TEST_F(ReportStampaTest, FaceAndStyleWords) {
    ReportItem styled = Cell("Styled");
    styled.Set(ReportItem::kKeyFontFace, u"Serif Face");
    styled.Set(ReportItem::kKeyFontStyle, u"underline,bold italic");
    list_.Add(styled);
    ReportItem plain = Cell("Plain");
    plain.Set(ReportItem::kKeyFontStyle, u"Bold");
    list_.Add(plain);
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].font.face, u"Serif Face");
    EXPECT_EQ(drawn[0].font.weight, FontRequest::kWeightBold);
    EXPECT_TRUE(drawn[0].font.italic);
    EXPECT_TRUE(drawn[0].font.underline);
    EXPECT_EQ(drawn[1].font.weight, FontRequest::kWeightNormal) << "style words are compared exactly";
}

TEST_F(ReportStampaTest, AFormatDefinedTwiceChangesOnlyTheItemsAfterIt) {
    list_.Add(Format("twice", {{ReportItem::kKeyFontSize, "8"}}));
    list_.Add(Cell("First", true, "twice"));
    list_.Add(Format("twice", {{ReportItem::kKeyFontSize, "30"}}));
    list_.Add(Cell("Second", true, "twice"));
    list_.Add(Cell("Third"));
    // A hidden cell takes no height; a line of hidden cells takes none.
    ReportItem hidden = Cell("Hidden", false);
    hidden.Set(ReportItem::kKeyHidden, u"x");
    hidden.Set(ReportItem::kKeyFontSize, u"50");
    list_.Add(hidden);
    list_.Add(Cell("Fourth"));
    ReportItem hiddenLine = Cell("Gone");
    hiddenLine.Set(ReportItem::kKeyHidden, u"1");
    list_.Add(hiddenLine);
    list_.Add(Cell("Fifth"));
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].fontHeight, -28);
    EXPECT_EQ(drawn[1].fontHeight, -106);
    // 8 points: 28 + 7 + 3 a line; 30 points: 106 + 26 + 13.
    EXPECT_EQ(drawn[1].y, kBodyTop + 38);
    EXPECT_EQ(drawn[2].y, kBodyTop + 38 + 145);
    EXPECT_EQ(drawn[3].y, kBodyTop + 38 + 145 + kLine10);
    EXPECT_EQ(drawn[4].y, kBodyTop + 38 + 145 + 2 * kLine10);
    EXPECT_EQ(Find(drawn, "Hidden"), nullptr);
    EXPECT_EQ(Find(drawn, "Gone"), nullptr);
}

// Resolved formats are kept by name: a base redefined, or all formats
// cleared, must still change the items after it.
TEST_F(ReportStampaTest, ARedefinedBaseOrClearedFormatsChangeTheDerivedFormatAfterThem) {
    list_.Add(Format("base", {{ReportItem::kKeyFontSize, "8"}}));
    list_.Add(Format("derived", {{ReportItem::kKeyBaseFormat, "base"}}));
    list_.Add(Cell("One", true, "derived"));
    list_.Add(Format("base", {{ReportItem::kKeyFontSize, "30"}}));
    list_.Add(Cell("Two", true, "derived"));
    list_.Add(Of(ReportItem::kClearFormats));
    list_.Add(Cell("Three", true, "derived"));
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].fontHeight, -28);
    EXPECT_EQ(drawn[1].fontHeight, -106);
    EXPECT_EQ(drawn[2].fontHeight, -35);
}

TEST_F(ReportStampaTest, EmptyListsLastBreaksAndOrphanCells) {
    EXPECT_TRUE(Print().empty());
    EXPECT_EQ(pages_, 1) << "an empty list prints one empty page";
    EXPECT_EQ(pageCount_, 1);

    list_.Add(Of(ReportItem::kHeadingLine, "Heading"));
    list_.Add(Cell("Only"));
    list_.Add(Of(ReportItem::kPageBreak));
    EXPECT_EQ(Print().size(), 2u);
    EXPECT_EQ(pages_, 1) << "a last page break adds no page";

    list_.Add(Cell("Orphan", false));
    list_.Add(Cell("Orphan too", false));
    const std::vector<Drawn> drawn = Print();
    EXPECT_EQ(Find(drawn, "Orphan"), nullptr);
    EXPECT_EQ(Find(drawn, "Orphan too"), nullptr);
    EXPECT_EQ(list_.At(list_.Count() - 1).page, 0);
    EXPECT_EQ(pages_, 2) << "the break is no longer last";
}

TEST_F(ReportStampaTest, PagesWithoutADeviceAndItemsWithoutEffect) {
    list_.Add(Cell("One"));
    ReportStampa printout(u"Report", list_);
    const Printout::PageRange range = printout.GetPageRange();
    EXPECT_EQ(range.minPage, 1);
    EXPECT_EQ(range.maxPage, 2147483647);
    EXPECT_EQ(range.fromPage, 1);
    EXPECT_EQ(range.toPage, 30000);
    // Without a device nothing paginates and no page exists.
    printout.BeginPrinting();
    EXPECT_EQ(printout.GetPageCount(), -1);
    EXPECT_FALSE(printout.HasPage(1));
    // With one, the first question about a page paginates.
    printout.SetPrintParams(&canvas_);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_EQ(printout.GetPageCount(), 1);

    // Kind 10, 6 and unknown kinds change nothing.
    const std::vector<Drawn> before = Print();
    ReportItem ten(10);
    ten.Set(ReportItem::kKeyFormatName, u"0");
    ten.Set(ReportItem::kKeyBaseFormat, u"saldo");
    for (int kind : {6, 9, 10, 15, 99, -1}) {
        ReportItem item = ten;
        item.kind = kind;
        item.lineEnd = true;
        list_.Add(item);
    }
    list_.Add(Cell("Two", true, "0"));
    const std::vector<Drawn> after = Print();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].y, before[0].y);
    EXPECT_EQ(after[1].y, kBodyTop + kLine10);
    EXPECT_EQ(after[1].x, kBodyLeft);
    EXPECT_EQ(after[1].fontHeight, -42);
}

TEST_F(ReportStampaTest, SectionGapsAndHeaderLines) {
    list_.Add(Of(ReportItem::kHeadingLine, "Heading"));
    list_.Add(Of(ReportItem::kHeaderLine, "Header"));
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"50");
    list_.Add(gap); // at the top of the page: ignored
    list_.Add(Cell("A"));
    list_.Add(gap); // 47 + 50 high, then the header line again
    list_.Add(Cell("B"));
    // Fill the page up to where the next gap leaves less than 40 mm.
    for (int i = 0; i < 30; ++i)
        list_.Add(Cell("Filler"));
    list_.Add(gap);
    list_.Add(Cell("C"));
    const std::vector<Drawn> drawn = Print();
    ASSERT_EQ(pages_, 2);
    const int headerTop = kBodyTop;
    EXPECT_EQ(Find(drawn, "Header")->y, headerTop);
    EXPECT_EQ(Find(drawn, "A")->y, headerTop + kLine10) << "the first gap is ignored";
    const int gapEnd = headerTop + 2 * kLine10 + kLine10 + 50;
    EXPECT_EQ(Find(drawn, "Header", 1)->y, gapEnd);
    EXPECT_EQ(Find(drawn, "B")->y, gapEnd + kLine10);
    // B ends at 982 + 47; 30 fillers end at 2439; the gap would end at 2583 and
    // leave less than 400: page 2, where C stands below the header line.
    const Drawn* c = Find(drawn, "C");
    EXPECT_EQ(c->page, 2);
    EXPECT_EQ(c->y, kBodyTop + kLine10);
    EXPECT_EQ(CountOf(drawn, "Header"), 3) << "pages 1 and 2, and after the one gap drawn";
    EXPECT_EQ(Find(drawn, "Heading", 1)->page, 2);
    EXPECT_EQ(Find(drawn, "Heading", 1)->y, kHeadingTop);
    EXPECT_EQ(list_.At(list_.Count() - 2).page, -1) << "the gap that moved on is dropped";
}

TEST_F(ReportStampaTest, ColoursUnlessPrintingBlackOrOnTwoColours) {
    ReportItem red = Cell("Red", false);
    red.Set(ReportItem::kKeyColour, u"red");
    ReportItem blue = Cell("Blue");
    blue.Set(ReportItem::kKeyColour, u"blue");
    ReportItem other = Cell("Other");
    other.Set(ReportItem::kKeyColour, u"Red");
    list_.Add(red);
    list_.Add(blue);
    list_.Add(other);
    std::vector<Drawn> drawn = Print();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].colour, Colour(255, 0, 0));
    EXPECT_EQ(drawn[1].colour, Colour(0, 0, 255));
    EXPECT_EQ(drawn[2].colour, Colour(0, 0, 0));

    CurrentProgramSettings().PrintAllBW = true;
    for (const Drawn& d : Print())
        EXPECT_EQ(d.colour, Colour(0, 0, 0)) << d.text;
    CurrentProgramSettings().PrintAllBW = false;
    canvas_.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 2});
    for (const Drawn& d : Print())
        EXPECT_EQ(d.colour, Colour(0, 0, 0)) << d.text;
}

TEST_F(ReportStampaTest, AHundredAndFiftyLinesUnderHeadingsAndHeaders) {
    list_.Add(Of(ReportItem::kHeadingLine, "Report heading"));
    list_.Add(Of(ReportItem::kHeadingLine, "Second heading"));
    list_.Add(Of(ReportItem::kHeaderLine, "Column header"));
    list_.Add(Of(ReportItem::kHeaderLine, "Second header"));
    AddLines(150, 75);
    const std::vector<Drawn> drawn = Print();
    // Body 650 to 2670, header lines 94: a full page holds 40 lines
    // (744 + 40 * 47 = 2624). Line 75 ends at 2389 on page 2; the gap and the
    // header lines would end at 2580 and leave less than 400, so line 76
    // starts page 3.
    auto expectedPage = [](int i) { return i <= 40 ? 1 : i <= 75 ? 2 : i <= 115 ? 3 : 4; };
    auto firstOfPage = [](int i) { return i == 1 || i == 41 || i == 76 || i == 116; };
    EXPECT_EQ(pages_, 4);
    int previousY = 0;
    for (int i = 1; i <= 150; ++i) {
        const std::string text = "Line " + std::to_string(i);
        ASSERT_EQ(CountOf(drawn, text), 1) << text;
        const Drawn& line = *Find(drawn, text);
        EXPECT_EQ(line.page, expectedPage(i)) << text;
        const int y = firstOfPage(i) ? kBodyTop + 2 * kLine10 : previousY + kLine10;
        EXPECT_EQ(line.y, y) << text;
        EXPECT_GE(line.y, kBodyTop) << text;
        EXPECT_LE(line.y + kLine10, kBodyBottom) << text;
        EXPECT_EQ(line.x, kBodyLeft);
        previousY = line.y;
    }
    for (int page = 1; page <= 4; ++page) {
        const Drawn* heading = Find(drawn, "Report heading", page - 1);
        const Drawn* second = Find(drawn, "Second heading", page - 1);
        const Drawn* header = Find(drawn, "Column header", page - 1);
        ASSERT_TRUE(heading && second && header) << page;
        EXPECT_EQ(heading->page, page);
        EXPECT_EQ(heading->y, kHeadingTop);
        EXPECT_EQ(second->y, kHeadingTop + kLine10);
        EXPECT_FALSE(heading->clipped) << "headings stand above the body";
        EXPECT_EQ(header->page, page);
        EXPECT_EQ(header->y, kBodyTop);
        EXPECT_EQ(Find(drawn, "Second header", page - 1)->y, kBodyTop + kLine10);
    }
    EXPECT_EQ(CountOf(drawn, "Column header"), 4);
}

TEST_F(ReportStampaTest, AGapAfterAMovedLineIsCountedWhereItIsDrawn) {
    list_.Add(Of(ReportItem::kHeaderLine, "Column header"));
    // Line 42 moves to page 2 (a page holds 41 lines below one header line);
    // the gap right after it is drawn there with the header line again.
    AddLines(120, 42);
    const std::vector<Drawn> drawn = Print();
    EXPECT_EQ(Find(drawn, "Line 42")->page, 2);
    EXPECT_EQ(Find(drawn, "Line 42")->y, kBodyTop + kLine10);
    EXPECT_EQ(Find(drawn, "Column header", 2)->y, kBodyTop + 2 * kLine10 + kLine10 + 50);
    for (int i = 1; i <= 120; ++i) {
        const std::string text = "Line " + std::to_string(i);
        ASSERT_EQ(CountOf(drawn, text), 1) << text;
        EXPECT_LE(Find(drawn, text)->y + kLine10, kBodyBottom) << text << " is drawn below the body";
    }
}

TEST_F(ReportStampaTest, ALineTallerThanTheBodyStaysOnItsPageClipped) {
    ReportItem tall = Cell("Tall");
    tall.Set(ReportItem::kKeySpaceAbove, u"3000");
    list_.Add(tall);
    list_.Add(Cell("Next"));
    const std::vector<Drawn> drawn = Print();
    EXPECT_EQ(pages_, 2);
    ASSERT_NE(Find(drawn, "Tall"), nullptr);
    EXPECT_EQ(Find(drawn, "Tall")->page, 1) << "no empty first page";
    EXPECT_TRUE(Find(drawn, "Tall")->clipped);
    EXPECT_EQ(Find(drawn, "Tall")->clip, (PixelRect{0, kBodyTop, 2100, kBodyBottom}));
    EXPECT_EQ(Find(drawn, "Next")->page, 2);
    EXPECT_EQ(Find(drawn, "Next")->y, kBodyTop);
}

TEST_F(ReportStampaTest, WordBreakMeasuresTheTextInItsWidth) {
    ReportItem wrapped = Cell("aaaa bbbb cccc dddd");
    wrapped.Set(ReportItem::kKeyAlignment, u"wordbreak");
    wrapped.Set(ReportItem::kKeyWidth, u"100"); // 100 pixels: 5 characters of 17
    wrapped.Set(3, u"10");
    list_.Add(wrapped);
    list_.Add(Cell("After"));
    ReportItem noWidth = Cell("x y");
    noWidth.Set(ReportItem::kKeyAlignment, u"wordbreak");
    list_.Add(noWidth);
    list_.Add(Cell("Last"));
    const std::vector<Drawn> drawn = Print();
    const Drawn* text = Find(drawn, "aaaa bbbb cccc dddd");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x, kBodyLeft + 10);
    // Four lines of 43 pixels.
    EXPECT_EQ(Find(drawn, "After")->y, kBodyTop + 4 * 43);
    // No width: a line per word, and nothing to draw into.
    EXPECT_EQ(Find(drawn, "Last")->y, kBodyTop + 4 * 43 + kLine10 + 2 * 43);
}

// Cells alike but for their texts share what their format gives, never
// their wrapped heights.
TEST_F(ReportStampaTest, CellsOfOneWrappingFormatAreMeasuredByTheirOwnTexts) {
    list_.Add(Format("wrap", {{ReportItem::kKeyAlignment, "wordbreak"}, {ReportItem::kKeyWidth, "100"}}));
    for (const char* text : {"aaaa bbbb cccc dddd", "aaaa", "aaaa bbbb", "aaaa bbbb cccc"})
        list_.Add(Cell(text, true, "wrap"));
    list_.Add(Cell("End"));
    const std::vector<Drawn> drawn = Print();
    ASSERT_NE(Find(drawn, "End"), nullptr);
    EXPECT_EQ(Find(drawn, "aaaa")->y, kBodyTop + 4 * 43);
    EXPECT_EQ(Find(drawn, "aaaa bbbb")->y, kBodyTop + 4 * 43 + kLine10);
    EXPECT_EQ(Find(drawn, "aaaa bbbb cccc")->y, kBodyTop + 4 * 43 + kLine10 + 2 * 43);
    EXPECT_EQ(Find(drawn, "End")->y, kBodyTop + 4 * 43 + kLine10 + 5 * 43);
}

TEST_F(ReportStampaTest, FontsThatCannotBeMadeAndBadMeasures) {
    canvas_.SetMissingFace(u"Nowhere Sans");
    ReportItem missing = Cell("Missing first");
    missing.Set(ReportItem::kKeyFontFace, u"Nowhere Sans");
    missing.Set(ReportItem::kKeyFontSize, u"30");
    list_.Add(missing);
    list_.Add(Cell("Big", true, "0"));
    ReportItem again = Cell("Missing later");
    again.Set(ReportItem::kKeyFontFace, u"Nowhere Sans");
    list_.Add(again);
    // Measures that are no numbers, negative, huge or very long.
    const std::u16string megabyte(1 << 20, u'9');
    const char16_t* bad[] = {u"abc", u"-5", u"1e400", megabyte.c_str(), u"0"};
    for (const char16_t* value : bad) {
        ReportItem item = Cell("Bad");
        for (int key : {3, 4, 6, 7, 10})
            item.Set(key, value);
        item.Set(ReportItem::kKeyAlignment, u"wordbreak right");
        list_.Add(item);
    }
    for (int key : {1, 2, 3, 4, 7, 10})
        list_.GetPageFormat().Set(key, u"1e400");
    const std::vector<Drawn> drawn = Print();
    // A font before any other: the program's face at 10 points; later, the last one made.
    ASSERT_NE(Find(drawn, "Missing first"), nullptr);
    EXPECT_EQ(Find(drawn, "Missing first")->fontHeight, -35);
    EXPECT_EQ(Find(drawn, "Missing later")->fontHeight, -42);
    EXPECT_GE(pages_, 1);
    EXPECT_LE(pages_, 8) << "at worst a line a page";
}

} // namespace

// Every page that prints lines shows the print date at the body's left and
// "- n -" ending inside the right margin (mirroring the left one while the
// right margin is narrower), on the footer line 25 mm above the sheet's
// bottom edge; a page without lines shows no footer.
TEST_F(ReportStampaTest, PrintedPagesShowThePrintDateAndTheirNumberBelowTheBody) {
    FixedClock clock(LocalDateTime{2026, 3, 9, 14, 5, 0, 0});
    const Clock* previous = InstallClock(&clock);
    CStringW today(u"20260309");
    today.FormatLocaleDateFullYear();
    AddLines(60, 0);
    const std::vector<Drawn> drawn = Print();
    InstallClock(previous);
    ASSERT_EQ(pages_, 2);
    ASSERT_EQ(footers_.size(), 4u);
    for (int page = 1; page <= 2; ++page) {
        const Drawn& date = footers_[size_t(2 * page - 2)];
        const Drawn& number = footers_[size_t(2 * page - 1)];
        EXPECT_EQ(date.page, page);
        EXPECT_EQ(date.text, TextToUtf8(today));
        EXPECT_EQ(date.x, kBodyLeft);
        EXPECT_EQ(date.y, 2970 - 250);
        EXPECT_EQ(number.text, "- " + std::to_string(page) + " -");
        EXPECT_EQ(number.x + RecordingFont(number.font).TextWidth(Utf8ToText(number.text).Units()),
                  2100 - kBodyLeft);
        EXPECT_EQ(number.y, 2970 - 250);
        EXPECT_EQ(number.fontHeight, -35);
    }

    // A right margin wider than the left one is the number's.
    list_.GetPageFormat().Set(4, u"500");
    Print();
    ASSERT_EQ(footers_.size(), 4u);
    const Drawn& number = footers_[1];
    EXPECT_EQ(number.x + RecordingFont(number.font).TextWidth(Utf8ToText(number.text).Units()), 2100 - 500);
    list_.GetPageFormat().Set(4, u"0");

    // Nothing on a list without lines; the footer position is never inside the body.
    list_.GetPageFormat().Set(8, u"1000");
    ReportItemList empty;
    empty.GetPageFormat() = list_.GetPageFormat();
    ReportStampa blank(u"Blank", empty);
    blank.SetPrintParams(&canvas_);
    blank.BeginPrinting();
    canvas_.ClearOps();
    blank.PrintPage(1, canvas_);
    EXPECT_TRUE(canvas_.OpsOfKind(CanvasOp::kText).empty());
    blank.EndPrinting();
    Print();
    ASSERT_FALSE(footers_.empty());
    EXPECT_EQ(footers_[0].y, kBodyBottom);
}
