// The grid view's scrolling: by rows, columns, pages, scroll bars, the wheel
// and by going to a cell.
#include "grid/ODTView.h"

#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "grid/WindowPosizione.h"

#include "platform/GridHost.h"

#include <algorithm>
#include <string>

// What is pending is painted from the state before a scroll, so the pixels
// the scroll moves are right; the scroll itself then invalidates the strip it
// uncovers.
void ODTView::FlushBeforeScroll() {
    // Paints any pending invalid region synchronously. Callers measure the distance first and call
    // this before changing the first row or column, so the paint still uses the old origin.
    host_.UpdateNow();
}

// When fits is false, the pixels on screen are not reused and the whole area is invalidated
// instead. Either way, UpdateNow paints the uncovered or invalidated part at once with the new
// first row or column.
void ODTView::MoveArea(bool fits, int dx, int dy, const PixelRect& area) {
    if (fits)
        host_.ScrollPixels(dx, dy, area);
    else
        host_.Invalidate(area);
    host_.UpdateNow();
}

// The upper clamp runs before the lower one, so an empty table whose LastRowIndex() is -1 ends at
// row 0. The bar position is the row divided by ScrollScale: with a scale of 4, row 10 sets
// position 2. The row header width is measured again after every change of first row.
void ODTView::SetFirstRow(int row) {
    if (row > LastRowIndex()) row = LastRowIndex();
    if (row < 0) row = 0;
    firstRow_ = row;
    host_.SetScrollPos(GridHost::kVertical, row / ScrollScale(RowCount()));
    UpdateRowHeaderWidth(host_.MeasureCanvas());
}

// The horizontal bar is not scaled: its position is the column index itself, held between 0 and
// hScrollEnd_.
void ODTView::SetFirstColumn(int columnIndex) {
    firstColumn_ = std::clamp(columnIndex, 0, hScrollEnd_);
    host_.SetScrollPos(GridHost::kHorizontal, firstColumn_);
}

// The step is cut to the rows above the first one: with firstRow_ 2 and n 5, only 2 rows scroll.
// The heights summed are those of the rows coming into view, measured before the first row
// changes. A positive dy moves the content down.
bool ODTView::ScrollRowsUp(int n) {
    n = std::min(n, firstRow_);
    if (n <= 0) return false;
    const int from = firstRow_;
    int sum = 0;
    const bool fits = SumRowHeights(from - n, from, dataArea_.Height(), sum);
    FlushBeforeScroll();
    SetFirstRow(from - n);
    MoveArea(fits, 0, sum, RowsArea());
    return true;
}

// The step is cut to the rows after the first one. The heights summed are those of the rows
// leaving at the top, and the content moves up by that sum.
bool ODTView::ScrollRowsDown(int n) {
    n = std::min(n, LastRowIndex() - firstRow_);
    if (n <= 0) return false;
    const int from = firstRow_;
    int sum = 0;
    const bool fits = SumRowHeights(from, from + n, dataArea_.Height(), sum);
    FlushBeforeScroll();
    SetFirstRow(from + n);
    MoveArea(fits, 0, -sum, RowsArea());
    return true;
}

// The widths summed are those of the columns coming into view on the left, and the content moves
// right by that sum.
bool ODTView::ScrollColumnsLeft(int n) {
    n = std::min(n, firstColumn_);
    if (n <= 0) return false;
    const int from = firstColumn_;
    int sum = 0;
    const bool fits = SumColumnWidths(from - n, from, ColumnsArea().Width(), sum);
    FlushBeforeScroll();
    SetFirstColumn(from - n);
    MoveArea(fits, sum, 0, ColumnsArea());
    return true;
}

bool ODTView::ScrollColumnsRight(int n) {
    n = std::min(n, LastColumnIndex() - firstColumn_);
    // The second limit stops the scroll once the last column is fully shown: with last index 9 and
    // last fully visible column 7, at most 2 columns scroll.
    n = std::min(n, LastColumnIndex() - LastVisibleColumn(true));
    if (n <= 0) return false;
    const int from = firstColumn_;
    // The scroll range may hold the column back.
    const int to = std::clamp(from + n, 0, hScrollEnd_);
    // When the first column already sits at hScrollEnd_, the clamp gives back the same column and
    // nothing moves.
    if (to == from) return false;
    int sum = 0;
    const bool fits = SumColumnWidths(from, to, ColumnsArea().Width(), sum);
    FlushBeforeScroll();
    SetFirstColumn(to);
    MoveArea(fits, -sum, 0, ColumnsArea());
    return true;
}

// The last visible row becomes the first. If it already is the first (a row taller than the area),
// the page still advances by one row unless it is the table's last row. The rows area is only
// invalidated and is painted later.
void ODTView::PageDown() {
    int row = LastVisibleRow(false);
    if (row == firstRow_ && row < LastRowIndex()) ++row;
    SetFirstRow(row);
    host_.Invalidate(RowsArea());
}

// The current first row becomes the bottom of the new page. The same one-row guard keeps PageUp
// from standing still.
void ODTView::PageUp() {
    int row = FirstRowOfPageEndingAt(firstRow_, false);
    if (row == firstRow_ && row > 0) --row;
    SetFirstRow(row);
    host_.Invalidate(RowsArea());
}

// A column wider than the area gives back the first column itself, so the step is forced to one.
// SetFirstColumn then caps it at hScrollEnd_.
void ODTView::PageRight() {
    int column = LastVisibleColumn(false);
    if (column == firstColumn_) ++column;
    SetFirstColumn(column);
    host_.Invalidate(ColumnsArea());
}

// The column before the current first one ends the new page. Whatever this gives back is clamped
// by SetFirstColumn.
void ODTView::PageLeft() {
    SetFirstColumn(FirstColumnOfPageEndingAt(firstColumn_ - 1, true));
    host_.Invalidate(ColumnsArea());
}

// An index out of range leaves that axis unchanged, so -1 scrolls only the other one. Only one
// pixel scroll is made. A column scroll that follows a row scroll, or any scroll too long to fit,
// ends in a single repaint of the whole data area.
void ODTView::EnsureVisible(int row, int columnIndex) {
    bool rowsMoved = false;
    bool repaint = false;
    if (row >= 0 && row < RowCount()) {
        int target = firstRow_;
        // A row above the page becomes the first row. A row below the last fully visible one
        // becomes the bottom row of its page.
        if (row < firstRow_)
            target = row;
        else if (row > LastVisibleRow(true))
            target = FirstRowOfPageEndingAt(row, true);
        if (target != firstRow_) {
            const int from = firstRow_;
            int sum = 0;
            const bool fits = SumRowHeights(from, target, dataArea_.Height(), sum);
            FlushBeforeScroll();
            SetFirstRow(target);
            if (fits) {
                host_.ScrollPixels(0, target < from ? sum : -sum, RowsArea());
                host_.UpdateNow();
                rowsMoved = true;
            } else {
                repaint = true;
            }
        }
    }
    if (columnIndex >= 0 && columnIndex < ColumnCount()) {
        int target = firstColumn_;
        if (columnIndex < firstColumn_)
            target = columnIndex;
        else if (columnIndex > LastVisibleColumn(true))
            target = FirstColumnOfPageEndingAt(columnIndex, true);
        // The scroll bar's end can hold the first column back, so the target may come out equal to
        // the current first column and nothing moves.
        target = std::clamp(target, 0, hScrollEnd_);
        if (target != firstColumn_) {
            const int from = firstColumn_;
            int sum = 0;
            const bool fits = SumColumnWidths(from, target, ColumnsArea().Width(), sum);
            // The column scroll is pixel-scrolled only when it is the only move and its distance
            // fits, so the flush is needed only then.
            if (!rowsMoved && !repaint && fits) FlushBeforeScroll();
            SetFirstColumn(target);
            if (!rowsMoved && !repaint && fits) {
                host_.ScrollPixels(target < from ? sum : -sum, 0, ColumnsArea());
                host_.UpdateNow();
                return;
            }
            repaint = true;
        }
    }
    if (repaint) {
        host_.Invalidate(dataArea_);
        host_.UpdateNow();
    }
}

// The cursor and selection are hidden before scrolling so their marks are not shifted with the
// pixels. They are drawn again once they are set to the single target cell.
void ODTView::GoToCell(int row, int columnIndex) {
    HideCursorAndSelection();
    EnsureVisible(row, columnIndex);
    cursor_.MoveTo(row, columnIndex);
    selection_.Set(Posizione(row, columnIndex), false, false);
    ShowCursorAndSelection();
}

// ---- Window messages

void ODTView::EvSize(int width, int height) {
    // A minimised window has no area to lay out.
    if (width <= 0 || height <= 0) return;
    InvalidateAll();
    Relayout();
}

// Thumb tracking only updates the tip; the rows move when the thumb position is given. That
// position is scaled back with 64-bit arithmetic and capped at the last row: with a scale of 4,
// position 250 gives row 1000.
void ODTView::EvVScroll(GridHostClient::ScrollCode code, int position) {
    switch (code) {
    case kLineUp:
        ScrollRowsUp(1);
        break;
    case kLineDown:
        ScrollRowsDown(1);
        break;
    case kPageUp:
        PageUp();
        break;
    case kPageDown:
        PageDown();
        break;
    case kThumbPosition:
        SetFirstRow(int(std::min<long long>(1LL * position * ScrollScale(RowCount()), LastRowIndex())));
        host_.Invalidate(dataArea_);
        host_.UpdateNow();
        break;
    case kThumbTrack:
        ShowPositionTip(position);
        break;
    case kEndScroll:
        if (WindowPosizione* tip = GetPositionTip()) tip->Hide();
        host_.SetFocus();
        break;
    default:
        break;
    }
}

// An empty table is shown as row 0. The 1-based number is padded with spaces to 5 places, so row
// 41 reads "   42". The digits are ASCII, so widening them char by char is exact. The document's
// action, when there is one, is handed the text together with the unit and row.
CStringW ODTView::PositionTipText(int position) {
    const long long row = std::min<long long>(1LL * position * ScrollScale(RowCount()), std::max(LastRowIndex(), 0));
    const std::string digits = std::to_string(row + 1);
    std::u16string number(digits.begin(), digits.end());
    if (number.size() < 5) number.insert(0, 5 - number.size(), u' ');
    CStringW text = LoadLangString(kTextRow);
    text += u':';
    text += CStringW(number.c_str());
    if (OrvAction* logic = GetDocument()->GetAction()) logic->GetKeyDescription(table_->GetUnitId(), int(row), text);
    return text;
}

// The text is refreshed on every track event, but the tip is placed only when it first appears.
void ODTView::ShowPositionTip(int position) {
    WindowPosizione* tip = GetPositionTip();
    if (!tip) return;
    tip->SetText(PositionTipText(position));
    if (tip->IsShown()) return;
    // Beside the bar, at the thumb's height between the two arrows.
    int minimum = 0;
    int maximum = 0;
    host_.GetScrollRange(GridHost::kVertical, minimum, maximum);
    const int arrow = host_.ScrollBarHeight();
    const int track = std::max(vScrollBar_.Height() - 2 * arrow, 0);
    const int range = std::max(maximum - minimum, 1);
    // With a bar 200 high, arrows 17 high and a range of 0 to 100, position 50 gives y = top + 17
    // + 166 * 50 / 100 = top + 100. A range of at least 1 keeps the division from being by zero.
    const int y = vScrollBar_.top + arrow + int(1LL * track * (position - minimum) / range);
    tip->ShowAt(host_, vScrollBar_.left, y, true);
}

// Unlike the vertical bar, tracking moves the columns live. A step of exactly one column is
// pixel-scrolled; any other jump repaints the columns area.
void ODTView::EvHScroll(GridHostClient::ScrollCode code, int position) {
    switch (code) {
    case kLineUp:
        ScrollColumnsLeft(1);
        break;
    case kLineDown:
        ScrollColumnsRight(1);
        break;
    case kPageUp:
        PageLeft();
        break;
    case kPageDown:
        PageRight();
        break;
    case kThumbTrack:
        if (position == firstColumn_ - 1) {
            ScrollColumnsLeft(1);
        } else if (position == firstColumn_ + 1) {
            ScrollColumnsRight(1);
        } else {
            SetFirstColumn(position);
            host_.Invalidate(ColumnsArea());
            host_.UpdateNow();
        }
        break;
    case kEndScroll:
        host_.SetFocus();
        break;
    default:
        break;
    }
}

// Touchpads send many small deltas: they add up until they make whole rows,
// and what is left over waits for the next event in the same direction.
void ODTView::EvMouseWheel(int /*modifiers*/, int delta) {
    // A non-positive system setting falls back to 3 lines a notch. The sum carries the earlier
    // remainder, and division truncates toward zero, so the remainder keeps the sign of its
    // direction. With 3 lines, a delta of a third of kWheelDelta makes exactly one row. The clamp
    // keeps the cast in range, and the scroll methods trim it further.
    if (delta == 0) return;
    int lines = host_.WheelScrollLines();
    if (lines <= 0) lines = 3;
    // A change of direction throws away what was left over from the other way.
    if ((wheelRemainder_ > 0 && delta < 0) || (wheelRemainder_ < 0 && delta > 0)) wheelRemainder_ = 0;
    const long long total = 1LL * delta * lines + wheelRemainder_;
    const long long rows = total / kWheelDelta;
    wheelRemainder_ = int(total - rows * kWheelDelta);
    const int n = int(std::clamp<long long>(rows, -RowCount(), RowCount()));
    if (n > 0)
        ScrollRowsUp(n);
    else if (n < 0)
        ScrollRowsDown(-n);
}
