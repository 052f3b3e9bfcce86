/*
 * Lays out a table view's rows across printed pages and draws them. Construction copies the view's
 * columns, without hidden ones, and its print set-up, and sets texts 3 and 4 to the document's two
 * headings. BeginPrinting measures the device: margins, zoom (shrunk to the width when negative),
 * pixel widths, the row number width and the tallest column style. EndPrinting lets these go.
 * RenderPage is the single walk that both counts pages (no canvas) and draws page n; it caches
 * each page's first row and section state. CheckLayoutKey empties that cache whenever body, zoom,
 * row range, row count or resolution change.
 */
#include "grid/TabDatiStampa.h"

#include "document/DocumentHost.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "grid/CellaNormStampa.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/ODTView.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// Saturates instead of wrapping, so a coordinate far below the page still reaches int drawing
// calls as a large value with the right sign.
int HeldToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

CStringW CellOf(const RowRecord& row, int column) {
    CStringW text;
    row.GetCellText(column, text);
    return text;
}

// to_string gives only ASCII digits and a minus sign, so widening byte by byte to char16_t keeps
// the text.
CStringW DecimalText(int64_t value) {
    const std::string digits = std::to_string(value);
    return CStringW(std::u16string(digits.begin(), digits.end()).c_str());
}

} // namespace

TabDatiStampa::TabDatiStampa(const std::u16string& title, ODTView& view)
    : TabDatiStampa(title, *view.GetTable(), view.GetCurrentViewNumber()) {}

TabDatiStampa::TabDatiStampa(const std::u16string& title, ODTabDati& table, int viewNumber)
    : title_(title), table_(table), fonts_(std::make_unique<FontCache>()) {
    table.GetViews().GetView(columns_, viewNumber);
    columns_.RemoveHiddenColumns();
    setup_ = columns_.PrintSetup();
    if (const OrvCartella* document = table.GetDocument()) {
        setup_.SetPrintText(3, document->GetBaseData().Intestazione1);
        setup_.SetPrintText(4, document->GetBaseData().Intestazione2);
    }
    setupAutotext_ = setup_.GetPrintText(5);
}

TabDatiStampa::~TabDatiStampa() = default;

int TabDatiStampa::EffectiveZoom() const {
    // A zoom of 0 falls back to the set-up's zoom, and both 0 means 100. The sign survives the
    // clamp: -500 gives -300 and -10 gives -30.
    const int64_t asked = zoom != 0 ? zoom : setup_.Zoom;
    if (asked == 0) return 100;
    const int64_t held = std::clamp<int64_t>(asked < 0 ? -asked : asked, kMinZoom, kMaxZoom);
    return int(asked < 0 ? -held : held);
}

// Example: available 1900, needed 2500, wanted 100. Since 2500 > 1900, the result is 1900 × 100 /
// 2500 − 1 = 75, one under the exact fit. Non-positive inputs, or columns that already fit, keep
// the wanted zoom.
int TabDatiStampa::ShrinkZoom(int64_t available, int64_t needed, int wanted) {
    if (available > 0 && needed > 0 && needed * wanted / 100 > available) {
        // Columns needing more than fifty times the width would give 0, which
        // fonts and widths read as 100 %.
        return std::max(1, int(double(available) * 100.0 / double(needed) - 1.0));
    }
    return wanted;
}

void TabDatiStampa::BeginPrinting() {
    // Everything from an earlier device goes first, so a missing device leaves laidOut_ false and
    // nothing measured.
    drawingSet_.reset();
    fonts_->Clear();
    device_ = GetPrintCanvas();
    laidOut_ = false;
    if (!device_) return;
    metrics_.Read(*device_);
    twoColourDevice_ = device_->GetPageGeometry().colours == 2;

    DeviceRect body;
    // Margins in tenths of a millimetre at 100 % become pixels. Right and bottom are taken from
    // the physical page size before clipping into body_.
    metrics_.ToPrintableOrigin(
        body, metrics_.TenthsMmToPixelsX(setup_.MarginLeft, 100),
        metrics_.TenthsMmToPixelsY(setup_.MarginTop, 100),
        HeldToInt(int64_t(metrics_.physicalWidthPx) - metrics_.TenthsMmToPixelsX(setup_.MarginRight, 100)),
        HeldToInt(int64_t(metrics_.physicalHeightPx) - metrics_.TenthsMmToPixelsY(setup_.MarginBottom, 100)));
    metrics_.ClipRect(body_, body.left, body.top, body.right, body.bottom);

    layoutZoom_ = EffectiveZoom();
    if (layoutZoom_ < 0) {
        const int wanted = -layoutZoom_;
        // The body width in tenths of a millimetre: pixels × 10 / pixels per mm, so 1900 px at 10
        // px/mm gives 1900. It is 0 when the resolution is unknown, which leaves the wanted zoom.
        const int64_t available =
            metrics_.pixelsPerMmX > 0
                ? int64_t(double(body_.right - body_.left) * 10.0 / metrics_.pixelsPerMmX)
                : 0;
        const int rows = table_.GetRowCount();
        // Extra tenths are added for the row number column, and more above 900 and 10000 rows,
        // where the numbers grow wider.
        int64_t needed = int64_t(columns_.SumWidths()) + 10;
        if (setup_.GetInclude(ViewPrintSetup::kRowNumbers)) needed += 70;
        if (rows > 900) needed += 130;
        if (rows > 10000) needed += 200;
        layoutZoom_ = ShrinkZoom(available, needed, wanted);
    }

    // The drawing set must exist before GetFont can build fonts, and widths are computed at the
    // final zoom.
    drawingSet_ = std::make_unique<DrawingSet>(*device_, true, layoutZoom_, CurrentProgramSettings());
    columns_.ComputePixelWidths(PixelsPerTenthMmX(metrics_, layoutZoom_));
    // A column of no or negative width takes no room.
    for (int i = 0; ColumnRecord* column = columns_.ColumnAt(i); ++i)
        column->WidthPx = std::max(column->WidthPx, 0);

    const FontCacheEntry* font = GetFont(0);
    // Measured on the row count plus 100 with an "A" added in style 0. For example, 950 rows
    // measure "1050A", leaving room to spare.
    rowNumberWidth_ = font ? font->GetFont().TextWidth(
                                 (DecimalText(int64_t(table_.GetRowCount()) + 100) + CStringW(u"A")).Units())
                           : 0;
    tallestStyle_ = 0;
    int tallest = -1;
    // Strict > keeps the first column on ties. RowHeight uses this style as every row's minimum
    // height.
    for (int i = 0; const ColumnRecord* column = columns_.ColumnAt(i); ++i) {
        const int height = LineHeightOf(column->Style);
        if (height > tallest) {
            tallest = height;
            tallestStyle_ = column->Style;
        }
    }
    laidOut_ = true;
    // Comes after laidOut_ so that a new body or zoom drops any page starts from an earlier
    // layout.
    CheckLayoutKey();
}

void TabDatiStampa::BeginDocument(int, int) {
    lastRowPlaced_ = -1;
    pageLaidOutLast_ = 0;
    ClampRowRange();
    CheckLayoutKey();
}

// Example with 10 rows, first 12 and last -3: last becomes 0, first becomes 9, and the swap gives
// 0 to 9. An empty table gives 0 to 0. Placement restarts just before the first row.
void TabDatiStampa::ClampRowRange() {
    const int last = table_.GetRowCount() - 1;
    lastPrintRow = std::clamp(lastPrintRow, 0, std::max(last, 0));
    firstPrintRow = std::clamp(firstPrintRow, 0, std::max(last, 0));
    if (firstPrintRow > lastPrintRow) std::swap(firstPrintRow, lastPrintRow);
    lastRowPlaced_ = firstPrintRow - 1;
}

void TabDatiStampa::CheckLayoutKey() {
    const LayoutKey key{body_,
                        layoutZoom_,
                        firstPrintRow,
                        lastPrintRow,
                        table_.GetRowCount(),
                        metrics_.pixelsPerInchX,
                        metrics_.pixelsPerInchY};
    // An unchanged key keeps the page starts and count, so the same pages are not laid out again.
    if (key == key_) return;
    key_ = key;
    pageCount_ = 0;
    pageStarts_.clear();
}

void TabDatiStampa::SetPrintParams(Canvas* canvas) {
    // A different canvas ends the current printing, so fonts and measures of the old device are
    // not used on the new one.
    if (canvas != device_ && device_) EndPrinting();
    Printout::SetPrintParams(canvas);
}

bool TabDatiStampa::HasPage(int page) {
    // A table without rows has no pages, not even page 1.
    if (table_.GetRowCount() == 0 || page < 1) return false;
    if (!laidOut_) {
        if (!GetPrintCanvas()) return page == 1;
        // Measured here stays measured until end printing or another device,
        // so that a preview's page moves ask cheaply.
        BeginPrinting();
    }
    if (pageCount_ == 0) {
        ClampRowRange();
        CheckLayoutKey();
        // kMaxPage with no canvas lays out every page, draws nothing and sets pageCount_.
        RenderPage(kMaxPage, nullptr);
    }
    return page <= pageCount_;
}

void TabDatiStampa::PrintPage(int page, Canvas& canvas) {
    // Needs BeginPrinting, since the body, fonts and widths come from it.
    if (!laidOut_ || table_.GetRowCount() == 0 || page < 1) return;
    ClampRowRange();
    CheckLayoutKey();
    if (pageCount_ == 0) RenderPage(kMaxPage, nullptr);
    if (page > pageCount_) return;
    RenderPage(page, &canvas);
}

void TabDatiStampa::EndPrinting() {
    // The page starts and count stay; the layout key decides whether the next printing can reuse
    // them.
    drawingSet_.reset();
    fonts_->Clear();
    device_ = nullptr;
    laidOut_ = false;
}

// Fonts and measures.

const FontCacheEntry* TabDatiStampa::GetFont(int style) {
    // Both BeginPrinting and EndPrinting clear the cache, so outside printing this returns null.
    if (const FontCacheEntry* entry = fonts_->Find(style)) return entry;
    if (!device_ || !drawingSet_) return nullptr;
    return fonts_->Add(*device_, style, drawingSet_->Face(), layoutZoom_);
}

int TabDatiStampa::LineHeightOf(int style) {
    const FontCacheEntry* entry = GetFont(style);
    // Without a font the height is 0, so layouts before BeginPrinting take no room.
    return entry ? entry->LineHeight() : 0;
}

Pen TabDatiStampa::GridPen() const {
    return drawingSet_ ? drawingSet_->gridPen : Pen();
}

Colour TabDatiStampa::TextColour() const {
    return drawingSet_ ? drawingSet_->textColour : Colour();
}

const Font* TabDatiStampa::TitleFont() const {
    return drawingSet_ ? drawingSet_->font9.get() : nullptr;
}

FittedFonts* TabDatiStampa::GetFittedFonts() {
    return drawingSet_ ? &drawingSet_->fittedFonts : nullptr;
}

int TabDatiStampa::FormattingLanguage() const {
    const OrvCartella* document = table_.GetDocument();
    return document ? document->GetBaseData().LangID_current : 0;
}

int TabDatiStampa::HeaderStyle() const {
    // The large font option raises the first value from 100 to 120; with it, titles use style 0.
    return MakeFontStyle(setup_.GetInclude(ViewPrintSetup::kLargeFont) ? 120 : 100, true, false);
}

int TabDatiStampa::TitleStyle() const {
    return setup_.GetInclude(ViewPrintSetup::kLargeFont) ? 0 : MakeFontStyle(80, false, false);
}

int64_t TabDatiStampa::RowHeight(const RowRecord& row) {
    int64_t height = std::max(LineHeightOf(tallestStyle_), LineHeightOf(row.GetStyle()));
    // Example: tallest style 40, row style 30, 3 wrapped lines gives 40 × 3 = 120. A single line
    // keeps 40.
    if (row.GetWrappedLines() >= 2) height *= row.GetWrappedLines();
    return height;
}

// Layout.

void TabDatiStampa::RenderPage(int n, Canvas* dc) {
    RigaList& rows = table_.GetRows();
    const int64_t top = body_.top;
    const int64_t bottom = body_.bottom;
    const int64_t defaultLine = LineHeightOf(0);

    // Page 1 always starts at the first print row, with the set-up's autotext and the default
    // section state.
    if (pageStarts_.empty()) pageStarts_.push_back(PageStart{firstPrintRow, SectionState{setupAutotext_}});
    // Resumes from page n's own start when known, otherwise from the last known one. With 3 starts
    // and n = 5, it lays out pages 3 and 4 without drawing, then draws 5.
    const int from = std::min<int64_t>(n, int64_t(pageStarts_.size()));
    int page = from;
    int index = pageStarts_[size_t(from - 1)].firstRow;
    SectionState state = pageStarts_[size_t(from - 1)].state;
    int64_t y = top;
    bool pageStart = true;

    for (; index <= lastPrintRow; ++index) {
        const RowRecord* row = rows.RowAt(index);
        if (!row) break;
        const CStringW marker = CellOf(*row, kMarkerColumn);
        bool printable = true;
        bool heading = false;
        // NOPRINT rows take no height but are still walked, so their page break still counts. A
        // section row is not printed; it sets the autotext, the column titles flag and the lines
        // to keep. It gets a heading only mid-page, as a page header already shows the autotext.
        if (marker == CStringW(u"NOPRINT")) {
            printable = false;
        } else if (marker == CStringW(u"SECTION_HEADER")) {
            printable = false;
            heading = !pageStart;
            state.autotext = CellOf(*row, kSectionTitleColumn);
            if (CellOf(*row, kSectionNoTitlesColumn) == CStringW(u"NO_INTCOLSEZ")) state.columnTitles = false;
            const CStringW keep = CellOf(*row, kSectionKeepColumn);
            if (keep.HasText()) state.keepLines = keep.ToInt();
        }
        const int64_t rowHeight = printable ? RowHeight(*row) : 0;
        int64_t headingHeight = heading ? DrawSectionHeading(0, state, nullptr) : 0;
        const int64_t needed = headingHeight + rowHeight;
        const int64_t keepSpace = state.keepLines * defaultLine + headingHeight;
        // The first row of a page stays there whatever its height, so every
        // page holds a row and the layout always moves on.
        if (!pageStart &&
            (row->GetPageBreak() || y + needed > bottom ||
             (heading && y + keepSpace > bottom && !SectionFits(index + 1, bottom - needed - y)))) {
            // On a new page the heading is dropped, because the page header shows this section's
            // autotext.
            ++page;
            y = top;
            pageStart = true;
            heading = false;
            headingHeight = 0;
            // A start is recorded only for the next unseen page; pages laid out again from the
            // cache already have theirs.
            if (size_t(page) == pageStarts_.size() + 1) pageStarts_.push_back(PageStart{index, state});
            // Page n is complete once the walk reaches page n+1, so the rest is not laid out.
            if (page > n) return;
        }
        lastRowPlaced_ = index;
        pageLaidOutLast_ = page;
        // Only page n draws; earlier pages only move y, with the same heights.
        Canvas* draw = page == n ? dc : nullptr;
        if (pageStart) {
            y += DrawPageHeader(page, y, state, draw);
        } else if (heading) {
            DrawSectionHeading(y, state, draw);
            y += headingHeight;
        }
        if (printable) {
            if (draw) PrintRow(*row, index, y, rowHeight, *draw);
            y += rowHeight;
        }
        pageStart = false;
    }
    // Reached only when the rows run out, so the count is the last page placed.
    if (lastRowPlaced_ >= firstPrintRow) pageCount_ = pageLaidOutLast_;
}

// True at the next section row or the end of the range, where the section's rows have all fitted.
// NOPRINT rows cost nothing, and it is false as soon as the space goes negative.
bool TabDatiStampa::SectionFits(int fromRow, int64_t space) {
    const RigaList& rows = table_.GetRows();
    for (int index = fromRow; index <= lastPrintRow; ++index) {
        const RowRecord* row = rows.RowAt(index);
        if (!row) break;
        const CStringW marker = CellOf(*row, kMarkerColumn);
        if (marker == CStringW(u"SECTION_HEADER")) return true;
        if (marker == CStringW(u"NOPRINT")) continue;
        space -= RowHeight(*row);
        if (space < 0) return false;
    }
    return true;
}

// Drawing.

void TabDatiStampa::DrawLeftRight(const CStringW& left, const CStringW& right, int64_t y, Canvas& dc) {
    const FontCacheEntry* entry = GetFont(HeaderStyle());
    if (!entry) return;
    const Font& font = entry->GetFont();
    const int top = HeldToInt(y);
    if (left.HasText()) dc.DrawText(body_.left, top, left.Units(), font, TextColour());
    // The right text ends at the body's right edge.
    if (right.HasText())
        dc.DrawText(HeldToInt(int64_t(body_.right) - font.TextWidth(right.Units())), top, right.Units(), font,
                    TextColour());
}

int64_t TabDatiStampa::DrawPageHeader(int page, int64_t y, const SectionState& state, Canvas* dc) {
    // Heights are added with or without a canvas, so counting and drawing place rows alike.
    const int64_t start = y;
    const int64_t line = LineHeightOf(HeaderStyle());
    const bool date = setup_.GetInclude(ViewPrintSetup::kPrintDate);
    const bool time = setup_.GetInclude(ViewPrintSetup::kPrintTime);
    const bool numbers = setup_.GetInclude(ViewPrintSetup::kPageNumbers);
    if (date || time || numbers) {
        if (dc) {
            CStringW left;
            const LocalDateTime now = CurrentClock().Now();
            char buffer[32];
            if (date) {
                // The date goes as eight digits, year first, to FormatLocaleDateFullYear.
                std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", now.year, now.month, now.day);
                const std::string digits(buffer);
                CStringW day(std::u16string(digits.begin(), digits.end()).c_str());
                day.FormatLocaleDateFullYear();
                left = day + CStringW(u" ");
            }
            if (time) {
                std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
                const std::string clock(buffer);
                left = left + CStringW(std::u16string(clock.begin(), clock.end()).c_str());
            }
            CStringW number;
            if (numbers)
                number = CStringW(u"- ") + DecimalText(int64_t(page) + firstPageNumber - 1) + CStringW(u" -");
            DrawLeftRight(left, number, y, *dc);
        }
        y += line;
    }
    if (setup_.GetInclude(ViewPrintSetup::kFileHeader)) {
        if (dc) DrawLeftRight(setup_.GetPrintText(3), setup_.GetPrintText(4), y, *dc);
        y += line;
    }
    if (setup_.GetInclude(ViewPrintSetup::kTableHeader)) {
        if (dc) DrawLeftRight(setup_.GetPrintText(1), setup_.GetPrintText(2), y, *dc);
        y += line;
    }
    if (setup_.GetInclude(ViewPrintSetup::kAutotext)) {
        if (dc) DrawLeftRight(state.autotext, setup_.GetPrintText(6), y, *dc);
        y += line;
    }
    y += line / 2;
    if (setup_.GetInclude(ViewPrintSetup::kColumnHeaders)) y += DrawColumnTitles(y, dc);
    return y - start;
}

int64_t TabDatiStampa::DrawColumnTitles(int64_t y, Canvas* dc) {
    const int style = TitleStyle();
    // Three lines of the title style, whether or not they are drawn.
    const int64_t height = 3 * int64_t(LineHeightOf(style));
    if (!dc) return height;
    CellaNormStampa cell(*this);
    cell.noNegativeColour = true;
    cell.style = style;
    cell.wrap = true;
    cell.wholeWords = true;
    cell.lines = 3;
    cell.border = setup_.GetInclude(ViewPrintSetup::kGrid);
    int64_t x = body_.left;
    if (setup_.GetInclude(ViewPrintSetup::kRowNumbers)) x += rowNumberWidth_;
    // A column starting past the body's right edge is not drawn, and neither are those after it.
    // One starting inside may run over.
    for (int i = 0; const ColumnRecord* column = columns_.ColumnAt(i); ++i) {
        if (x > body_.right) break;
        cell.SetRect(HeldToInt(x), HeldToInt(y), column->WidthPx, HeldToInt(height));
        CStringW text = column->Header1;
        // Two header lines become one two-line title; either alone stands as it is.
        if (column->Header2.HasText())
            text = text.HasText() ? text + CStringW(u"\n") + column->Header2 : column->Header2;
        cell.SetText(text);
        cell.alignment = column->Alignment;
        cell.Paint(*dc);
        x += column->WidthPx;
    }
    return height;
}

int64_t TabDatiStampa::DrawSectionHeading(int64_t y, const SectionState& state, Canvas* dc) {
    const int64_t start = y;
    const int64_t line = LineHeightOf(HeaderStyle());
    // A blank line separates the heading from the rows above it.
    y += line;
    if (setup_.GetInclude(ViewPrintSetup::kAutotext)) {
        if (dc) DrawLeftRight(state.autotext, setup_.GetPrintText(6), y, *dc);
        y += line;
    }
    y += line / 2;
    // A section marked NO_INTCOLSEZ leaves out its column titles.
    if (setup_.GetInclude(ViewPrintSetup::kColumnHeaders) && state.columnTitles) y += DrawColumnTitles(y, dc);
    return y - start;
}

void TabDatiStampa::PrintRow(const RowRecord& row, int index, int64_t y, int64_t height, Canvas& dc) {
    const bool grid = setup_.GetInclude(ViewPrintSetup::kGrid);
    const bool colourless = allBlackWhite || twoColourDevice_;
    const int top = HeldToInt(y);
    // A row taller than the rest of the page (the first of a page) is cut at the body's bottom.
    const int h = HeldToInt(std::min(height, std::max<int64_t>(int64_t(body_.bottom) - y, 0)));
    int64_t x = body_.left;
    if (setup_.GetInclude(ViewPrintSetup::kRowNumbers)) {
        CellaNormStampa number(*this);
        number.border = grid;
        number.alignment = CellaBase::kLeft;
        number.SetRect(HeldToInt(x), top, rowNumberWidth_, h);
        // Rows are numbered from 1.
        number.SetText(DecimalText(int64_t(index) + 1));
        number.Paint(dc);
        x += rowNumberWidth_;
    }
    for (int i = 0; const ColumnRecord* column = columns_.ColumnAt(i); ++i) {
        if (x > body_.right) break;
        CStringW text;
        row.GetCellText(column->Number, text);
        // Empty cells are skipped, except when a grid needs their borders.
        if (grid || text.HasText()) {
            CellaNormStampa cell(*this);
            cell.noNegativeColour = colourless;
            cell.border = grid;
            cell.lines = row.GetWrappedLines();
            cell.wrap = column->WrapText;
            cell.alignment = column->Alignment;
            cell.SetFormat(column->Format);
            cell.dataType = column->Type;
            // A column style of 0 takes the row's style.
            cell.style = column->Style != 0 ? column->Style : row.GetStyle();
            cell.SetRect(HeldToInt(x), top, column->WidthPx, h);
            cell.SetText(text);
            cell.Paint(dc);
        }
        x += column->WidthPx;
    }
}
