/*
 * Keeps the grid selection as an anchor and an end cell, derives topLeft_ and bottomRight_ from
 * them, and paints the block by inverting rect_. Set, SetEnd, Revalidate, FitToSource and Extend
 * move the corners; all but Set finish with Normalize, while Set assigns the corners directly.
 * ComputeRect turns the corners into pixels for Draw, Show, Hide and RedrawChange, and these
 * invalidate rather than paint. Extend is the keyboard path: it computes a new end, scrolls to it,
 * moves the end and has RedrawChange repaint the old and new blocks.
 */
#include "grid/ZonaSelezione.h"

#include "document/ODTabDati.h"
#include "grid/ODTView.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"

#include <algorithm>

ZonaSelezione::ZonaSelezione(ODTView& view) : OggettiODTView(view) {}

// p is not clamped here; only the marks take bounds from the view. With whole rows, p at (4, 2)
// and six columns, the anchor becomes (4, 0) and the end (4, 5).
void ZonaSelezione::Set(const Posizione& p, bool wholeRows, bool wholeColumns) {
    wholeRows_ = wholeRows;
    wholeColumns_ = wholeColumns;
    const int lastRow = view_.RowCount() - 1;
    const int lastColumn = view_.ColumnCount() - 1;
    if (wholeRows && wholeColumns) {
        anchor_ = Posizione(0, 0);
        end_ = Posizione(lastRow, lastColumn);
    } else if (wholeRows) {
        anchor_ = Posizione(p.row, 0);
        end_ = Posizione(p.row, lastColumn);
    } else if (wholeColumns) {
        anchor_ = Posizione(0, p.column);
        end_ = Posizione(lastRow, p.column);
    } else {
        anchor_ = Posizione(p.row, p.column);
        end_ = Posizione(p.row, p.column);
    }
    topLeft_ = anchor_;
    bottomRight_ = end_;
}

// With whole rows only the end's row follows p, keeping its column. With whole columns only its
// column follows. With both marks the end stays put. Normalize then raises negative values to 0
// but sets no upper bound.
void ZonaSelezione::SetEnd(const Posizione& p) {
    if (wholeRows_ && !wholeColumns_)
        end_ = Posizione(p.row, end_.column);
    else if (wholeColumns_ && !wholeRows_)
        end_ = Posizione(end_.row, p.column);
    else if (!wholeRows_ && !wholeColumns_)
        end_ = Posizione(p.row, p.column);
    Normalize();
}

void ZonaSelezione::Normalize() {
    for (Posizione* p : {&anchor_, &end_}) {
        p->row = std::max(p->row, 0);
        p->column = std::max(p->column, 0);
    }
    // Anchor (5, 2) with end (3, 7) gives top-left (3, 2) and bottom-right (5, 7), so the anchor
    // is not always the top-left corner.
    topLeft_ = Posizione(std::min(anchor_.row, end_.row), std::min(anchor_.column, end_.column));
    bottomRight_ = Posizione(std::max(anchor_.row, end_.row), std::max(anchor_.column, end_.column));
}

// The corners are first lowered to the last row and column. A marked block's end is then stretched
// to them again, so whole columns still reach the new last row. With no rows left, rows become -1
// and Normalize raises them to 0.
void ZonaSelezione::Revalidate() {
    const int lastRow = view_.RowCount() - 1;
    const int lastColumn = view_.ColumnCount() - 1;
    for (Posizione* p : {&anchor_, &end_}) {
        p->row = std::min(p->row, lastRow);
        p->column = std::min(p->column, lastColumn);
    }
    if (wholeColumns_) end_.row = lastRow;
    if (wholeRows_) end_.column = lastColumn;
    Normalize();
}

bool ZonaSelezione::Contains(int row, int column) const {
    // Row -1 with column 3 is true whenever column 3 lies within the block's columns, whatever the
    // rows.
    if (row == -1 && column == -1) return false;
    const bool rowInside = row >= topLeft_.row && row <= bottomRight_.row;
    const bool columnInside = column >= topLeft_.column && column <= bottomRight_.column;
    if (row == -1) return columnInside;
    if (column == -1) return rowInside;
    return rowInside && columnInside;
}

bool ZonaSelezione::IntersectsVisibleArea() const {
    ODTView& v = view_;
    return bottomRight_.row >= v.FirstVisibleRow() && bottomRight_.column >= v.FirstVisibleColumn() &&
           topLeft_.row <= v.LastVisibleRow(false) && topLeft_.column <= v.LastVisibleColumn(false);
}

// Whole columns run from the data area's top to the last visible row's bottom, and whole rows from
// its left to one pixel past the last visible column. Otherwise a side that is off screen takes
// the cells area's edge. Right and bottom are then held inside the data area.
bool ZonaSelezione::ComputeRect() {
    rect_ = {};
    if (IsSingleCell() || view_.RowCount() <= 0 || view_.ColumnCount() <= 0 || !IntersectsVisibleArea())
        return false;
    const PixelRect data = view_.DataArea();
    const PixelRect cells = view_.CellsArea();
    const int lastRow = view_.LastVisibleRow(false);
    const int lastColumn = view_.LastVisibleColumn(false);

    PixelRect r;
    if (wholeColumns_) {
        r.top = data.top;
        r.bottom = view_.RowBand(lastRow).bottom;
    } else {
        r.top = topLeft_.row < view_.FirstVisibleRow() ? cells.top : view_.RowBand(topLeft_.row).top;
        r.bottom = bottomRight_.row > lastRow ? cells.bottom : view_.RowBand(bottomRight_.row).bottom;
    }
    if (wholeRows_) {
        r.left = data.left;
        r.right = view_.ColumnBand(lastColumn).right + 1;
    } else {
        r.left = topLeft_.column < view_.FirstVisibleColumn() ? cells.left
                                                              : view_.ColumnBand(topLeft_.column).left;
        r.right =
            bottomRight_.column > lastColumn ? cells.right : view_.ColumnBand(bottomRight_.column).right;
    }
    r.right = std::min(r.right, data.right);
    r.bottom = std::min(r.bottom, data.bottom);
    rect_ = r;
    return !r.IsEmpty();
}

void ZonaSelezione::Draw(Canvas& dc) {
    if (!shown_ || !ComputeRect()) return;
    dc.PushClip(view_.DataArea());
    dc.InvertRect(rect_);
    dc.PopClip();
}

void ZonaSelezione::Show() {
    shown_ = true;
    if (ComputeRect()) view_.Host().Invalidate(rect_);
}

void ZonaSelezione::Hide() {
    // The area is invalidated while the block still counts as shown and shown_ is cleared after,
    // so the repaint leaves the block uninverted.
    if (shown_ && ComputeRect()) view_.Host().Invalidate(rect_);
    shown_ = false;
}

bool ZonaSelezione::IsProtected() const {
    return view_.GetTable()->HasProtectedRowInRange(topLeft_.row, bottomRight_.row) ||
           view_.HasProtectedColumnInRange(topLeft_.column, bottomRight_.column);
}

// A 4-row block accepts a 2-row source unchanged, but a 3-row block fails against it. A single row
// against a 3-row source grows to three rows from its top, and the anchor moves to the top. The
// last check uses RowCount() and ColumnCount() after growing.
bool ZonaSelezione::FitToSource(int rows, int columns) {
    if (rows <= 0 || columns <= 0) return false;
    const int height = bottomRight_.row - topLeft_.row + 1;
    const int width = bottomRight_.column - topLeft_.column + 1;
    if (height > 1 && rows > 1 && height % rows != 0) return false;
    if (width > 1 && columns > 1 && width % columns != 0) return false;
    if (height < rows) {
        anchor_.row = topLeft_.row;
        end_.row = topLeft_.row + rows - 1;
    }
    if (width < columns) {
        anchor_.column = topLeft_.column;
        end_.column = topLeft_.column + columns - 1;
    }
    Normalize();
    return bottomRight_.row < RowCount() && bottomRight_.column < ColumnCount();
}

void ZonaSelezione::RedrawChange(const ZonaSelezione& previous) {
    // Drawing is retained: the old and the new block are painted again from
    // the new state, which inverts exactly what changed.
    ZonaSelezione old(previous);
    // previous is const and ComputeRect stores into rect_, so the old rectangle is worked out on a
    // copy. Both rectangles use the scroll position at the time of this call.
    if (old.ComputeRect()) view_.Host().Invalidate(old.Rect());
    shown_ = true;
    if (ComputeRect()) view_.Host().Invalidate(rect_);
    view_.ShowSelectionSum();
}

void ZonaSelezione::Extend(int code) {
    ODTView& v = view_;
    const int lastRow = RowCount() - 1;
    const int lastColumn = ColumnCount() - 1;
    // An empty table leaves nothing to extend.
    if (lastRow < 0 || lastColumn < 0) return;
    // Taken before any change, so RedrawChange can invalidate where the block was.
    const ZonaSelezione before(*this);
    int r = end_.row;
    int c = end_.column;
    switch (code) {
    case 1:
    case 16:
        if (c < lastColumn) ++c;
        break;
    case 2:
    case 15:
        if (c > 0) --c;
        break;
    case 3:
        if (r > 0) --r;
        break;
    case 4:
        if (r < lastRow) ++r;
        break;
    case 5:
    case 6:
        // The view scrolls a page first and the end moves to the new first visible row. Since
        // scrolling moved everything, the whole data area is invalidated instead of going through
        // RedrawChange.
        if (code == 5)
            v.PageUp();
        else
            v.PageDown();
        SetEnd(Posizione(v.FirstVisibleRow(), c));
        v.Host().Invalidate(v.DataArea());
        v.ShowSelectionSum();
        return;
    case 7:
        c = 0;
        break;
    case 8:
        c = lastColumn;
        break;
    case 9:
        r = 0;
        c = 0;
        break;
    case 10:
        r = lastRow;
        c = lastColumn;
        break;
    case 11:
        // At row 4's last column the end moves to row 5, column 0; at the table's last cell it
        // stays, and the check below returns.
        if (c < lastColumn) {
            ++c;
        } else if (r < lastRow) {
            ++r;
            c = 0;
        }
        break;
    case 12:
        if (c > 0) {
            --c;
        } else if (r > 0) {
            --r;
            c = lastColumn;
        }
        break;
    case 13:
    case 14:
        // The marks are only switched on here. Anchor and end stretch across the table and are
        // repainted at once, without scrolling.
        if (code == 13) {
            wholeRows_ = true;
            anchor_ = Posizione(anchor_.row, 0);
            end_ = Posizione(end_.row, lastColumn);
        } else {
            wholeColumns_ = true;
            anchor_ = Posizione(0, anchor_.column);
            end_ = Posizione(lastRow, end_.column);
        }
        Normalize();
        v.GetCursor().Hide();
        RedrawChange(before);
        v.GetCursor().Show();
        return;
    case 17:
    case 18: {
        const ColumnRecord* column = v.ColumnAtIndex(c);
        // Without a column record, the row edge is looked for with number 0.
        const int number = column ? column->Number : 0;
        r = code == 17 ? RowEdgeDown(r, number) : RowEdgeUp(r, number);
        break;
    }
    default:
        return;
    }
    // If the end did not move, there is no scroll and no repaint.
    if (r == end_.row && c == end_.column) return;
    v.GetCursor().Hide();
    // The view scrolls before SetEnd, so RedrawChange works out both the old and the new rectangle
    // at the new scroll position.
    v.EnsureVisible(r, c);
    SetEnd(Posizione(r, c));
    RedrawChange(before);
    v.GetCursor().Show();
}
