// Figures and titles drawn into fixed cells are shown whole: a value wider
// than its cell is drawn in a smaller size of its font, inside the cell and on
// the line's baseline, on the screen and on paper; titles break between words
// only. Checked on the recording canvas, whose fonts have fixed metrics.
#include "grid/CellaNormStampa.h"
#include "grid/CellaNormale.h"
#include "grid/CellaTitolo.h"

#include "GridTestSupport.h"
#include "core/Utf8.h"
#include "document/FontStyle.h"
#include "platform/FittedFonts.h"
#include "platform/test/RecordingFont.h"

#include <string>
#include <vector>

namespace {

// "1'234'567.25" style display text of n nines followed by ".25", and its stored form.
std::string Grouped(int digits) {
    std::string text;
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) text += '\'';
        text += '9';
    }
    return text + ".25";
}

int Width(const CanvasOp& op) {
    return RecordingFont(op.font).TextWidth(op.text);
}

int Ascent(const FontRequest& request) {
    return RecordingFont(request).Metrics().ascent;
}

// The words of a text, blanks and line feeds separating them.
std::vector<std::u16string> Words(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

} // namespace

class WholeFiguresAndTitlesTest : public ::testing::Test {
protected:
    WholeFiguresAndTitlesTest()
        : view_(env_.Screen(), env_.Settings()), screenSet_(env_.Screen(), false, 100, env_.Settings()),
          printout_(env_.Settings(), screenSet_) {}

    ScopedPaintingEnvironment env_;
    TestPainterView view_;
    RecordingCanvas screen_;
    DrawingSet screenSet_;
    TestPainterPrintout printout_;
};

TEST_F(WholeFiguresAndTitlesTest, AmountsOfOneToFifteenDigitsAreDrawnWholeInsideTheirCell) {
    const int styles[] = {0, MakeFontStyle(100, true, false), MakeFontStyle(120, true, false),
                          MakeFontStyle(140, true, true)};
    for (const bool print : {false, true}) {
        for (const int style : styles) {
            for (int digits = 1; digits <= 15; ++digits) {
                const std::string shown = Grouped(digits);
                std::string stored(size_t(digits), '9');
                stored += ".25";
                SCOPED_TRACE((print ? "print " : "screen ") + std::to_string(style) + " " + shown);
                RecordingCanvas& canvas = print ? printout_.Printer() : screen_;
                canvas.ClearOps();
                // A column of 22 mm: 83 pixels on the screen, 62 on the 72-dpi printer.
                const PixelRect cellRect{100, 40, 100 + (print ? 62 : 83), 60};
                std::unique_ptr<CellaBase> cell;
                const Font* own = nullptr;
                if (print) {
                    cell = std::make_unique<CellaNormStampa>(printout_);
                    own = &printout_.GetFont(style)->GetFont();
                } else {
                    cell = std::make_unique<CellaNormale>(view_);
                    own = &view_.FontForStyle(style)->GetFont();
                }
                cell->SetRect(cellRect.left, cellRect.top, cellRect.Width(), cellRect.Height());
                cell->SetText(W(stored.c_str()));
                cell->dataType = FieldTypeInfo(FieldTypeInfo::kAmount);
                cell->dataType.Decimals = 2;
                cell->SetFormat(W("#.00"));
                cell->alignment = CellaBase::kRight;
                cell->style = style;
                cell->Paint(canvas);

                const auto texts = canvas.OpsOfKind(CanvasOp::kText);
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(TextToUtf8(CStringW(texts[0].text.c_str())), shown);
                EXPECT_GT(texts[0].x1, cellRect.left);
                EXPECT_LT(texts[0].x1 + Width(texts[0]), cellRect.right);
                if (own->TextWidth(texts[0].text) <= cellRect.Width() - 3)
                    EXPECT_EQ(texts[0].font, own->Request()) << "a figure that fits keeps its size";
                else
                    EXPECT_GT(-texts[0].font.height, 1);
                // On the baseline of the row's own font.
                EXPECT_EQ(texts[0].y1 + Ascent(texts[0].font),
                          cellRect.top +
                              (print ? std::max(2, printout_.GetFont(style)->LineHeight() / 10) : 2) +
                              own->Metrics().ascent);
                EXPECT_EQ(texts[0].font.weight, own->Request().weight);
            }
        }
    }
}

TEST_F(WholeFiguresAndTitlesTest, TextsGiveUpAQuarterOfTheirSizeBeforeTheirEndIsCut) {
    struct Case {
        const char* text;
        int width;
        const char* shown;
        int height;
    } cases[] = {
        // 10-pixel characters 5 wide on the 72-dpi printer; usable width = width - 3.
        {"Totals", 30, "Totals", 9},
        {"Total transactions [01.01.25\\31.03.25]", 203, "Total transactions [01.01.25\\31.03.25]", 10},
        {"Total transactions [01.01.25\\31.03.25]", 163, "Total transactions [01.01.25\\31.03.25]", 8},
        {"Total transactions [01.01.25\\31.03.25]", 103, "Total transactions [01.01", 8},
    };
    for (const Case& c : cases) {
        for (const int alignment : {CellaBase::kLeft, CellaBase::kRight}) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.width));
            printout_.Printer().ClearOps();
            CellaNormStampa cell(printout_);
            cell.SetRect(0, 0, c.width, 15);
            cell.SetText(W(c.text));
            cell.alignment = alignment;
            cell.Paint(printout_.Printer());
            const auto texts = printout_.Printer().OpsOfKind(CanvasOp::kText);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(TextToUtf8(CStringW(texts[0].text.c_str())), c.shown);
            EXPECT_EQ(-texts[0].font.height, c.height);
            EXPECT_GE(texts[0].x1, 1);
            EXPECT_LE(texts[0].x1 + Width(texts[0]), c.width - 1);
        }
    }
}

// Printed column titles (3 lines of the 80 % style, 8 pixels high and 4 wide
// a character) break between words only and get smaller until every word
// fits, but never below three quarters of their size (6 pixels, 3 wide): a
// word still too wide is then cut at its end, whatever the alignment, and
// lines beyond the cell's three are left out.
TEST_F(WholeFiguresAndTitlesTest, PrintedTitlesBreakBetweenWordsAndStayReadable) {
    const int style = MakeFontStyle(80, false, false);
    struct Case {
        const char* title;
        int width;
        const char* shown; // the words drawn, blank-separated
        int height;        // character height drawn
    } cases[] = {
        {"Date", 90, "Date", 8},
        {"Debit A/C", 30, "Debit A/C", 8},
        {"Currency", 30, "Currency", 6},
        {"Recoverable\n01.01.25\\31.03.25", 62, "Recoverable 01.01.25\\31.03.25", 6},
        {"Amount in the basic currency of the file", 45, "Amount in the basic currency of", 6},
        {"SysCod", 20, "SysCo", 6},
        {"VatNonDeductible", 40, "VatNonDeduct", 6},
        {"State/Province", 28, "State/Pr", 6},
    };
    for (const Case& c : cases) {
        for (const int alignment : {CellaBase::kCentre, CellaBase::kRight}) {
            SCOPED_TRACE(std::string(c.title) + " " + std::to_string(alignment));
            printout_.Printer().ClearOps();
            const int line = printout_.GetFont(style)->LineHeight();
            CellaNormStampa cell(printout_);
            cell.noNegativeColour = true;
            cell.style = style;
            cell.wrap = true;
            cell.wholeWords = true;
            cell.lines = 3;
            cell.alignment = alignment;
            const PixelRect r{50, 10, 50 + c.width, 10 + 3 * line};
            cell.SetRect(r.left, r.top, r.Width(), r.Height());
            cell.SetText(W(c.title));
            cell.Paint(printout_.Printer());

            const auto texts = printout_.Printer().OpsOfKind(CanvasOp::kText);
            ASSERT_FALSE(texts.empty());
            EXPECT_LE(texts.size(), 3u);
            std::vector<std::u16string> drawn;
            for (const CanvasOp& op : texts) {
                for (const std::u16string& word : Words(op.text))
                    drawn.push_back(word);
                EXPECT_GE(op.x1, r.left);
                EXPECT_LE(op.x1 + Width(op), r.right);
                EXPECT_LE(op.y1 + RecordingFont(op.font).Metrics().height, r.bottom);
                EXPECT_EQ(-op.font.height, c.height);
            }
            EXPECT_EQ(drawn, Words(W(c.shown).Units())) << "words whole, or cut at their end, in order";
        }
    }
}

// The grid's column titles: the 9-point title font (12 pixels high, 6 wide a
// character) made smaller when a word is wider than the cell or the lines are
// taller than it, but never below 9 pixels: "State/Province" in the address
// book's 10 mm column is cut at its end instead of shrinking to dots.
TEST_F(WholeFiguresAndTitlesTest, GridColumnTitlesShrinkToAReadableSizeThenCutWordsAtTheirEnd) {
    struct Case {
        const char* title;
        int width;
        int height;
        const char* shown;
        int characterHeight;
    } cases[] = {
        {"Date", 60, 36, "Date", 12},
        {"SysCod", 30, 36, "SysCod", 9},
        {"Currency", 40, 36, "Currency", 9},
        {"Recoverable\n01.01.25\\31.03.25", 83, 36, "Recoverable\n01.01.25\\31.03.25", 9},
        {"Debit A/C Currency Amount", 70, 36, "Debit A/C Currency Amount", 9},
        {"VatNonDeductible", 60, 36, "VatNonDeductib", 9},
        {"State/Province", 37, 36, "State/Pr", 9},
        {"State/Province", 37, 12, "State/Pr", 9},
    };
    const Font& font9 = *view_.GetDrawingSet().font9;
    ASSERT_EQ(FittedFonts::CharacterHeight(font9), 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        screen_.ClearOps();
        CellaTitolo cell(view_);
        cell.SetRect(0, 0, c.width, c.height);
        cell.SetText(W(c.title));
        cell.Paint(screen_);
        const auto texts = screen_.OpsOfKind(CanvasOp::kTextInRect);
        ASSERT_EQ(texts.size(), 1u);
        const RecordingFont used(texts[0].font);
        EXPECT_EQ(texts[0].text, W(c.shown).Units());
        EXPECT_EQ(FittedFonts::CharacterHeight(used), c.characterHeight);
        EXPECT_LE(WidestWord(texts[0].text, used), texts[0].rect.Width());
    }
}
