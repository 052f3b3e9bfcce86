// The grid view's areas, the visible range and hit testing.
#include "grid/ODTView.h"

#include "document/ODTabDati.h"
#include "grid/DrawingSet.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Text height plus external leading plus 3, raised to an even number.
int StripMeasure(const Font* font) {
    // Lays out the grid view's client area and converts between rows, columns and pixels. Relayout
    // sets the row header width and strip heights, then ComputeLayout cuts the client rectangle
    // into tab strips, data area, scroll bars and the two row boxes. The area helpers then split
    // the data area by rowHeaderWidth_ and titleHeight_. The visible-range, band and hit-test
    // methods walk row heights and column widths from firstRow_ and firstColumn_, so their results
    // depend on those and the layout being current. Scroll ranges are set last because they read
    // CellsArea.
    if (!font) return 0;
    const TextMetrics& m = font->Metrics();
    const int measure = m.height + m.externalLeading + 3;
    // An odd value gains 1: height 13 with leading 2 gives 18, which stays, while 19 becomes 20.
    return measure + (measure & 1);
}

int DecimalDigits(int64_t value) {
    // Values below 10, including 0 and negatives, count as one digit; 123 gives 3.
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

const Font* ODTView::TitleFont() const {
    // Without a drawing set there is no font, and callers fall back to one title line or leave the
    // width unchanged.
    return HasDrawingSet() ? GetDrawingSet().font9.get() : nullptr;
}

// Layout.

CStringW ODTView::ColumnTitleText(const ColumnRecord& column) {
    CStringW text = column.Header1;
    if (column.Header2.HasText()) {
        // A blank joins the two headers only when both have text.
        if (text.HasText()) text += u' ';
        text += column.Header2;
    }
    return text;
}

// A title breaks at its blanks when it is wider than its column less the
// cell's insets; the title row holds two such lines, never more.
int ODTView::TitleLinesNeeded() const {
    const Font* font = TitleFont();
    if (!font) return 1;
    for (int i = 0; i < ColumnCount(); ++i) {
        const ColumnRecord* column = ColumnAtIndex(i);
        if (!column) continue;
        const CStringW text = ColumnTitleText(*column);
        // A column of 4 pixels or less keeps its whole width as room.
        const int room = column->WidthPx > 4 ? column->WidthPx - 4 : column->WidthPx;
        // A title with no blank cannot break, so however wide it is it never asks for a second
        // line. The first column that needs two lines decides.
        if (text.ContainsChar(u' ') && font->TextWidth(text.Units()) > room) return 2;
    }
    return 1;
}

void ODTView::Relayout() {
    // The row header width is measured first because the area rectangles and the horizontal range
    // depend on it.
    UpdateRowHeaderWidth(host_.MeasureCanvas());
    if (HasDrawingSet()) {
        // A second line chosen by the corner double click is kept even when no title needs it.
        titleHeight_ = StripMeasure(TitleFont()) * std::max(titleLines_, TitleLinesNeeded());
        stripHeight_ = StripMeasure(GetDrawingSet().font10Bold.get());
    }
    // The strip height must be set before ComputeLayout, which places every rectangle from it.
    ComputeLayout();
    host_.PlaceScrollBar(GridHost::kHorizontal, hScrollBar_);
    host_.PlaceScrollBar(GridHost::kVertical, vScrollBar_);
    SetHScrollRange();
    SetVScrollRange();
}

void ODTView::ComputeLayout() {
    const PixelRect c = host_.ClientRect();
    const int w = host_.ScrollBarWidth();
    const int h = host_.ScrollBarHeight();
    const int s = stripHeight_;
    const int r = c.right - w;
    const int dataBottom = c.bottom - std::max(s, h);
    // Example: a client of 0,0,800,600 with 16-pixel scroll bars and a 20-pixel strip gives r =
    // 784 and a data bottom of 580. The view tabs end at 784 - 261 = 523, and the horizontal
    // scroll bar takes the last third of the bottom.
    const int viewTabsRight = r - (r - c.left) / 3;

    tableTabStrip_ = {c.left, c.top, r, c.top + s};
    dataArea_ = {c.left, c.top + s, r, dataBottom};
    viewTabStrip_ = {c.left, dataBottom, viewTabsRight, c.bottom};
    hScrollBar_ = {viewTabsRight, c.bottom - h, r, c.bottom};
    // The right column holds, from top to bottom, the first-row box, the vertical scroll bar and
    // the last-row box.
    firstRowBox_ = {r, c.top, c.right, c.top + h};
    vScrollBar_ = {r, c.top + h, c.right, c.bottom - h};
    lastRowBox_ = {r, c.bottom - h, c.right, c.bottom};
}

bool ODTView::UpdateRowHeaderWidth(Canvas& /*dc*/) {
    const Font* font = TitleFont();
    if (!font) return false;
    // The width fits one more 'A' than firstRow_ + 100 has digits, and never fewer than four.
    // firstRow_ 0 gives 100, three digits, so four 'A's; firstRow_ 900 gives five.
    const std::u16string run(size_t(DecimalDigits(int64_t(firstRow_) + 100) + 1), u'A');
    const int width = std::max(font->TextWidth(run), font->TextWidth(u"AAAA"));
    if (width == rowHeaderWidth_) return false;
    const int previous = rowHeaderWidth_;
    rowHeaderWidth_ = width;
    // The first measurement only sets the horizontal range and reports no change. Later changes
    // repaint the data area and return true.
    if (previous == 0) {
        SetHScrollRange();
        return false;
    }
    host_.Invalidate(dataArea_);
    return true;
}

int ODTView::ScrollScale(int rowCount) {
    int64_t scale = 1;
    // Finds the smallest power of ten for which rowCount is below kScrollUnits times it. 64-bit
    // math keeps the product from overflowing.
    while (int64_t(rowCount) >= int64_t(kScrollUnits) * scale)
        scale *= 10;
    return int(scale);
}

void ODTView::SetVScrollRange() {
    // Row indices are divided by the scale, so the bar's maximum stays below kScrollUnits.
    host_.SetScrollRange(GridHost::kVertical, 0, (RowCount() - 1) / ScrollScale(RowCount()));
}

void ODTView::SetHScrollRange() {
    const int available = CellsArea().Width();
    int end = std::max(LastColumnIndex(), 0);
    int sum = 0;
    // end becomes the smallest first column from which every column through the last fits.
    // Example: widths 100, 200, 150 with 300 pixels available: 150 fits and 350 does not, so end
    // is 2. A last column wider than the area keeps end at that column.
    for (int i = LastColumnIndex(); i >= 0; --i) {
        sum += ColumnAtIndex(i)->WidthPx;
        if (sum > available) break;
        end = i;
    }
    hScrollEnd_ = end;
    host_.SetScrollRange(GridHost::kHorizontal, 0, end);
    // firstColumn_ is pulled back, so the view is not left scrolled past that point.
    if (firstColumn_ > end) SetFirstColumn(end);
}

PixelRect ODTView::CornerCell() const {
    const PixelRect& d = dataArea_;
    return {d.left, d.top, d.left + rowHeaderWidth_, d.top + titleHeight_};
}

PixelRect ODTView::ColumnTitles() const {
    const PixelRect& d = dataArea_;
    return {d.left + rowHeaderWidth_, d.top, d.right, d.top + titleHeight_};
}

PixelRect ODTView::RowHeaders() const {
    const PixelRect& d = dataArea_;
    return {d.left, d.top + titleHeight_, d.left + rowHeaderWidth_, d.bottom};
}

PixelRect ODTView::ColumnsArea() const {
    const PixelRect& d = dataArea_;
    // ColumnsArea includes the title row and RowsArea includes the row headers, so bands cut from
    // them cover the headers too.
    return {d.left + rowHeaderWidth_, d.top, d.right, d.bottom};
}

PixelRect ODTView::RowsArea() const {
    const PixelRect& d = dataArea_;
    return {d.left, d.top + titleHeight_, d.right, d.bottom};
}

PixelRect ODTView::CellsArea() const {
    const PixelRect& d = dataArea_;
    return {d.left + rowHeaderWidth_, d.top + titleHeight_, d.right, d.bottom};
}

// Visible range.

int ODTView::LastVisibleRow(bool fully) {
    const PixelRect rows = RowsArea();
    int last = firstRow_;
    int y = rows.top;
    for (int r = firstRow_; r < RowCount(); ++r) {
        const int top = y;
        y += RowHeightAt(r);
        // With fully set, a row counts only when its bottom fits; otherwise any row whose top is
        // above the bottom counts. firstRow_ is returned even when it does not fit.
        if (fully ? y > rows.bottom : top >= rows.bottom) break;
        last = r;
    }
    return last;
}

int ODTView::LastVisibleColumn(bool fully) {
    const PixelRect cells = CellsArea();
    int last = firstColumn_;
    int x = cells.left;
    for (int c = firstColumn_; c < ColumnCount(); ++c) {
        const int left = x;
        x += ColumnAtIndex(c)->WidthPx;
        if (fully ? x > cells.right : left >= cells.right) break;
        last = c;
    }
    return last;
}

int ODTView::FirstRowOfPageEndingAt(int row, bool countLast) {
    const int height = RowsArea().Height();
    int first = row;
    int sum = 0;
    // When countLast is false the walk starts one row above, leaving the given row out of the
    // page. The result is the earliest row whose heights from the start row fit; if the start row
    // alone overflows, row itself comes back.
    for (int r = countLast ? row : row - 1; r >= 0; --r) {
        sum += RowHeightAt(r);
        if (sum > height) break;
        first = r;
    }
    return first;
}

int ODTView::FirstColumnOfPageEndingAt(int column, bool countLast) {
    const int width = ColumnsArea().Width();
    int first = column;
    int sum = 0;
    for (int c = countLast ? column : column - 1; c >= 0; --c) {
        // Indices past the last column are skipped rather than summed.
        if (c >= ColumnCount()) continue;
        sum += ColumnAtIndex(c)->WidthPx;
        if (sum > width) break;
        first = c;
    }
    return first;
}

bool ODTView::SumRowHeights(int a, int b, int limit, int& sum) {
    sum = 0;
    // Rows in [min, max) are summed whatever the argument order. The result is false as soon as
    // the limit is passed, with sum holding the partial total.
    for (int r = std::min(a, b); r < std::max(a, b); ++r) {
        sum += RowHeightAt(r);
        if (sum > limit) return false;
    }
    return true;
}

bool ODTView::SumColumnWidths(int a, int b, int limit, int& sum) {
    sum = 0;
    // The range is clamped to existing columns.
    for (int c = std::max(std::min(a, b), 0); c < std::min(std::max(a, b), ColumnCount()); ++c) {
        sum += ColumnAtIndex(c)->WidthPx;
        if (sum > limit) return false;
    }
    return true;
}

PixelRect ODTView::RowBand(int row) {
    const PixelRect rows = RowsArea();
    // An empty rect means the row is above firstRow_, past the end, or starts at or below the
    // bottom. A band may reach past the bottom when the row is cut off.
    if (row < firstRow_ || row >= RowCount()) return {};
    int y = rows.top;
    for (int r = firstRow_; r < row; ++r) {
        y += RowHeightAt(r);
        if (y >= rows.bottom) return {};
    }
    return {rows.left, y, rows.right, y + RowHeightAt(row)};
}

PixelRect ODTView::ColumnBand(int columnIndex) {
    const PixelRect columns = ColumnsArea();
    if (columnIndex < firstColumn_ || columnIndex >= ColumnCount()) return {};
    int x = columns.left;
    for (int c = firstColumn_; c < columnIndex; ++c) {
        x += ColumnAtIndex(c)->WidthPx;
        if (x >= columns.right) return {};
    }
    return {x, columns.top, x + ColumnAtIndex(columnIndex)->WidthPx, columns.bottom};
}

bool ODTView::CellRect(const Posizione& cell, PixelRect& out) {
    const PixelRect band = RowBand(cell.row);
    const PixelRect column = ColumnBand(cell.column);
    // Both bands must be on screen, and the cell is where they cross.
    if (band.IsEmpty() || column.IsEmpty()) {
        out = {};
        return false;
    }
    out = {column.left, band.top, column.right, band.bottom};
    return true;
}

// Hit testing and repainting.

Posizione ODTView::HitTestCell(int x, int y) {
    const PixelRect cells = CellsArea();
    // Points right of or below the cells miss. Points left of or above them still get a row or a
    // column, which is how clicks on row headers and titles find theirs.
    if (x >= cells.right || y >= cells.bottom) return Posizione(-1, -1);
    Posizione hit(-1, -1);
    int left = cells.left;
    for (int c = firstColumn_; c < ColumnCount() && left < cells.right; ++c) {
        const int right = left + ColumnAtIndex(c)->WidthPx;
        // Both edges are inclusive, so a point on a shared edge goes to the earlier column; rows
        // work the same way.
        if (x >= left && x <= right) {
            hit.column = c;
            break;
        }
        left = right;
    }
    int top = cells.top;
    for (int r = firstRow_; r < RowCount() && top < cells.bottom; ++r) {
        const int bottom = top + RowHeightAt(r);
        if (y >= top && y <= bottom) {
            hit.row = r;
            break;
        }
        top = bottom;
    }
    return hit;
}

void ODTView::InvalidateCell(int row, int columnIndex) {
    // The cursor is refreshed when its cell is the one being repainted.
    if (cursor_.row == row && cursor_.column == columnIndex) cursor_.Update();
    PixelRect rect;
    if (CellRect(Posizione(row, columnIndex), rect)) host_.Invalidate(rect);
}

void ODTView::InvalidateColumn(int columnNumber) {
    int left = 0;
    int right = rowHeaderWidth_;
    // -1 repaints the strip from x 0 to the row header width. Other numbers are looked up and
    // repainted only when found and on screen.
    if (columnNumber != -1) {
        int index = 0;
        if (!columns_.FindColumnIndex(columnNumber, index)) return;
        const PixelRect band = ColumnBand(index);
        if (band.IsEmpty()) return;
        left = band.left;
        right = band.right;
    }
    host_.Invalidate({left, dataArea_.top, right, dataArea_.bottom});
}
