/*
 * Keeps a copied block's corners, taken from the selection, and frames the block with a dotted
 * line while it is the program's copy source. A paste reads its cells as tab-separated text, as an
 * XHTML page or one cell at a time. ComputeRect fills rect_ and the four side flags that Draw and
 * InvalidateFrame read. Both call it first, so the frame follows the current scroll position.
 * Show, Hide and Release only invalidate the frame's area; the next paint draws or erases it
 * through Draw.
 */
#include "grid/ZonaCopia.h"

#include "core/ContCampo.h"
#include "document/ColumnRecord.h"
#include "document/DocumentHost.h"
#include "grid/DrawingSet.h"
#include "grid/GridDataWindow.h"
#include "grid/ODTView.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <new>
#include <string>

ZonaCopia::ZonaCopia(ODTView& view) : ZonaSelezione(view) {}

// The copy starts hidden whatever the selection showed, so a caller must call Show to get the
// frame painted.
void ZonaCopia::AssignFrom(const ZonaSelezione& selection) {
    anchor_ = selection.GetAnchor();
    end_ = selection.GetEnd();
    topLeft_ = selection.GetTopLeft();
    bottomRight_ = selection.GetBottomRight();
    wholeRows_ = selection.WholeRows();
    wholeColumns_ = selection.WholeColumns();
    shown_ = false;
}

// Unlike the selection's rectangle, a single cell still gets a rectangle, and the whole-row and
// whole-column marks change nothing. A side flag is true only when the block's own edge is on
// screen: if the block starts at row 3 and row 5 is the first visible one, drawTop_ is false and
// the top is the cells area's top.
bool ZonaCopia::ComputeRect() {
    rect_ = {};
    drawLeft_ = drawTop_ = drawRight_ = drawBottom_ = false;
    // The rectangle and flags are reset first, so an early false leaves Draw nothing to draw.
    if (view_.RowCount() <= 0 || view_.ColumnCount() <= 0 || !IntersectsVisibleArea()) return false;
    const PixelRect data = view_.DataArea();
    const PixelRect cells = view_.CellsArea();
    const int lastRow = view_.LastVisibleRow(false);
    const int lastColumn = view_.LastVisibleColumn(false);
    PixelRect r;
    drawTop_ = topLeft_.row >= view_.FirstVisibleRow();
    r.top = drawTop_ ? view_.RowBand(topLeft_.row).top : cells.top;
    drawBottom_ = bottomRight_.row <= lastRow;
    r.bottom = drawBottom_ ? view_.RowBand(bottomRight_.row).bottom : cells.bottom;
    drawLeft_ = topLeft_.column >= view_.FirstVisibleColumn();
    r.left = drawLeft_ ? view_.ColumnBand(topLeft_.column).left : cells.left;
    drawRight_ = bottomRight_.column <= lastColumn;
    r.right = drawRight_ ? view_.ColumnBand(bottomRight_.column).right : cells.right;
    // A side cut by the window's edge is not the block's own.
    if (r.right > data.right) {
        r.right = data.right;
        drawRight_ = false;
    }
    if (r.bottom > data.bottom) {
        r.bottom = data.bottom;
        drawBottom_ = false;
    }
    rect_ = r;
    return !r.IsEmpty();
}

// Only rows are checked; columns stay as they are. With a block on rows 8 to 12 and ten rows left,
// the last row is 9, so the bottom-right row and any anchor or end row past it become 9. The frame
// is invalidated before shrinking, while rect_ still spans the old block, which also covers the
// smaller one.
void ZonaCopia::Revalidate() {
    const int lastRow = view_.RowCount() - 1;
    if (topLeft_.row > lastRow) {
        if (shown_) InvalidateFrame();
        shown_ = false;
        return;
    }
    if (bottomRight_.row > lastRow) {
        InvalidateFrame();
        bottomRight_.row = lastRow;
        anchor_.row = std::min(anchor_.row, lastRow);
        end_.row = std::min(end_.row, lastRow);
    }
}

void ZonaCopia::Draw(Canvas& dc) {
    if (!shown_ || GetCopySource() != this || !ComputeRect()) return;
    const DrawingSet& set = view_.GetDrawingSet();
    const int left = rect_.left - 1;
    const int top = rect_.top - 1;
    const int right = rect_.right - 1;
    const int bottom = rect_.bottom - 1;
    // Both pens go over the same pixels, white first and dotted on top. The lines at left and top
    // lie one pixel outside rect_, and the clip keeps them inside the data area.
    dc.PushClip(view_.DataArea());
    for (const Pen* pen : {&set.whitePen, &set.dottedPen}) {
        if (drawLeft_) dc.DrawLine(left, top, left, bottom, *pen);
        if (drawTop_) dc.DrawLine(left, top, right, top, *pen);
        if (drawRight_) dc.DrawLine(right, top, right, bottom, *pen);
        if (drawBottom_) dc.DrawLine(left, bottom, right, bottom, *pen);
    }
    dc.PopClip();
}

void ZonaCopia::Show() {
    shown_ = true;
    InvalidateFrame();
}

void ZonaCopia::Hide() {
    if (shown_) InvalidateFrame();
    shown_ = false;
}

void ZonaCopia::InvalidateFrame() {
    if (!ComputeRect()) return;
    // One pixel wider than rect_ on each side, to take in the lines Draw puts at rect_.left - 1
    // and rect_.top - 1.
    view_.Host().Invalidate({rect_.left - 1, rect_.top - 1, rect_.right + 1, rect_.bottom + 1});
}

// The last column is held to the view's columns, but rows are not. With cells a, b over c, d, a
// block of rows 2 and 3 and columns 0 and 1 gives "a\tb\nc\td\n" before quoting, and a single row
// gives "a\tb" with no LF. Non-empty cells are put into their column type's edit form first.
bool ZonaCopia::GetText(CStringW& out) const {
    out.Clear();
    const int lastColumn = std::min(bottomRight_.column, view_.ColumnCount() - 1);
    const bool severalRows = bottomRight_.row > topLeft_.row;
    ProgressScope progress(bottomRight_.row - topLeft_.row, 0);
    ProgressIndicator* indicator = GetProgressIndicator();
    try {
        std::u16string text;
        CStringW cell;
        const int language = view_.FormattingLanguage();
        for (int r = topLeft_.row; r <= bottomRight_.row; ++r) {
            for (int c = topLeft_.column; c <= lastColumn; ++c) {
                if (c > topLeft_.column) text.push_back(u'\t');
                cell.Clear();
                view_.GetCellTextAt(r, c, cell);
                const ColumnRecord* column = view_.ColumnAtIndex(c);
                if (column && cell.HasText()) column->Type.ToEditText(cell, language);
                ContCampo::AppendQuotedField(text, cell.Characters(), u'\t');
            }
            if (severalRows) text.push_back(u'\n');
            if (indicator) indicator->Step(1);
        }
        out.SetText(text.data(), unsigned(text.size()));
    } catch (const std::bad_alloc&) {
        out.Clear();
        return false;
    }
    return true;
}

bool ZonaCopia::GetHtml(CStringW& out) const {
    out.Clear();
    ODTabDati* table = view_.GetTable();
    if (!table) return false;
    return GetDocumentHost().SelectionToHtml(*table, topLeft_.row, topLeft_.column, bottomRight_.row,
                                             bottomRight_.column, out);
}

int ZonaCopia::ColumnCount() {
    return bottomRight_.column - topLeft_.column + 1;
}

int ZonaCopia::RowCount() {
    return bottomRight_.row - topLeft_.row + 1;
}

bool ZonaCopia::GetData(CStringW& out, int format) {
    if (format == kFormatPlain) return GetText(out);
    if (format == kFormatHtml) return GetHtml(out);
    // Any other format clears out and fails.
    out.Clear();
    return false;
}

bool ZonaCopia::GetCellText(int rowOffset, int columnOffset, CStringW& out) {
    out.Clear();
    // Offsets count from the block's top-left cell and are not checked against the block here.
    return view_.GetCellTextAt(topLeft_.row + rowOffset, topLeft_.column + columnOffset, out);
}

void ZonaCopia::Release() {
    // The frame is painted only while this is the copy source, which it no
    // longer is: repainting its area erases it.
    if (view_.GetGridWindow()->GetCurrentView() == &view_) InvalidateFrame();
    shown_ = false;
}
