// The grid view's painting: the background, then every part that the update
// rectangle reaches, clipped to that part, in a fixed order - the data area (corner, column
// titles, row headers, cells, then the selection and the cursor over them),
// the table tabs, the view tabs and the first- and last-row boxes.
#include "grid/ODTView.h"

#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "grid/CellaListaDataUnit.h"
#include "grid/CellaListaViste.h"
#include "grid/CellaNormale.h"
#include "grid/CellaTitolo.h"
#include "grid/DrawingSet.h"
#include "grid/WindowTestoIns.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"

#include <algorithm>

// Without a drawing set there are no brushes or fonts, so nothing is painted, not even the
// background. Each part is drawn only when the update rectangle touches it, and under a clip of
// its own rectangle, so a cell that reaches past its part is cut at the part's edge. For example,
// a last column wider than the space left stops at the data area's edge.
void ODTView::Paint(Canvas& dc, const PixelRect& update) {
    if (!HasDrawingSet()) return;
    // The window's background first: cells draw only their lines and text,
    // and the host leaves every pixel to the view.
    dc.FillRect(update, GetDrawingSet().windowBrush);
    if (update.Intersects(dataArea_)) {
        dc.PushClip(dataArea_);
        PaintDataArea(dc, update);
        dc.PopClip();
    }
    if (update.Intersects(tableTabStrip_)) {
        dc.PushClip(tableTabStrip_);
        PaintTableTabs(dc);
        dc.PopClip();
    }
    if (update.Intersects(viewTabStrip_)) {
        dc.PushClip(viewTabStrip_);
        PaintViewTabs(dc);
        dc.PopClip();
    }
    // The two boxes set their clip inside PaintBox, which also registers each box's tool rectangle
    // under the first- or last-row tool id.
    if (update.Intersects(firstRowBox_)) PaintBox(dc, firstRowBox_, u"A", kToolFirstRow);
    if (update.Intersects(lastRowBox_)) PaintBox(dc, lastRowBox_, u"Z", kToolLastRow);
}

// The copy zone, the selection and the cursor are drawn after the cells, so they sit over the cell
// text, with the cursor on top. Titles are skipped when the update ends at or above the data
// area's top. Row headers are skipped when the update starts right of the header strip: with the
// area's left at 0 and rowHeaderWidth_ 40, an update from x 60 on leaves them alone.
void ODTView::PaintDataArea(Canvas& dc, const PixelRect& update) {
    PaintCorner(dc);
    if (update.bottom > dataArea_.top) PaintColumnTitles(dc, update);
    if (update.left < dataArea_.left + rowHeaderWidth_) PaintRowHeaders(dc, update);
    PaintCells(dc, update);
    copyZone_.Draw(dc);
    selection_.Draw(dc);
    if (cursor_.IsVisible() && cursor_.CellRectangle().Intersects(update)) {
        // While this view's editor is open, the cursor is drawn with the editor's text.
        if (IsEditingHere())
            cursor_.DrawWhileEditing(dc, Editor()->GetText());
        else
            cursor_.Draw(dc);
    }
}

void ODTView::PaintCorner(Canvas& dc) {
    const PixelRect corner = CornerCell();
    CellaTitolo cell(*this);
    cell.SetRect(corner.left, corner.top, corner.Width(), corner.Height());
    cell.topLine = true;
    cell.bottomLine = true;
    cell.link = true;
    cell.Paint(dc);
    host_.SetTool(kToolCorner, corner);
}

// Every column's tool is removed first and set again only for the columns walked below, so columns
// scrolled off either side are left without a tool. A tool is set even for a walked column that
// the update misses.
void ODTView::PaintColumnTitles(Canvas& dc, const PixelRect& update) {
    for (int i = 0; i < ColumnCount(); ++i)
        host_.RemoveTool(kToolColumnTitle + i);
    const PixelRect cells = CellsArea();
    int x = cells.left;
    // x steps by each column's width. With cells from 40 to 300, widths of 100 and firstColumn_ 2,
    // columns 2, 3 and 4 start at 40, 140 and 240; column 5 would start at 340, which ends the
    // walk.
    for (int i = firstColumn_; i < ColumnCount() && x < cells.right; ++i) {
        const ColumnRecord& column = *ColumnAtIndex(i);
        const PixelRect rect = PixelRect::FromSize(x, dataArea_.top, column.WidthPx, titleHeight_);
        if (rect.Intersects(update)) {
            const CStringW text = ColumnTitleText(column);
            CellaTitolo cell(*this);
            cell.SetRect(rect.left, rect.top, rect.Width(), rect.Height());
            cell.topLine = true;
            cell.bottomLine = true;
            cell.SetText(text);
            cell.marked = column.IsProtected();
            cell.Paint(dc);
        }
        host_.SetTool(kToolColumnTitle + i, rect);
        x = rect.right;
    }
}

// y starts at the rows area's top and grows by each row's height. Rows ending at or above
// update.top are skipped but still move y. The walk ends at the last row, at the area's bottom or
// at the update's bottom.
void ODTView::PaintRowHeaders(Canvas& dc, const PixelRect& update) {
    const PixelRect rows = RowsArea();
    const bool extracted = table_->GetDerived() > 0;
    int y = rows.top;
    for (int r = firstRow_; r < RowCount() && y < rows.bottom && y < update.bottom; ++r) {
        const RowRecord& row = *table_->GetRows().RowAt(r);
        const int height = RowHeight(row);
        if (y + height > update.top) {
            CellaTitolo cell(*this);
            cell.SetRect(rows.left, y, rowHeaderWidth_, height);
            cell.titlePlacement = CellaBase::kPlaceTop;
            cell.bottomLine = true;
            cell.highlightSide = CellaBase::kHighlightTop;
            CStringW number;
            // Headers count from 1: row index 0 shows 1.
            number.SetInt(r + 1, true);
            cell.SetText(number);
            cell.marked = row.GetProtection() != RowRecord::kNotProtected;
            cell.error = row.GetState() == RowRecord::kStateError;
            cell.message = row.GetState() == RowRecord::kStateMessage;
            cell.link = extracted && row.GetSourceRow() >= 0;
            cell.Paint(dc);
        }
        y += height;
    }
}

// The row walk is the same as for the headers. Columns stop at the nearer of the update's and the
// cells' right edge. A column whose right edge is at or left of update.left is skipped but still
// moves x: with the update from 150, a column at 40 of width 100 ends at 140 and is skipped, while
// the next one, from 140, is drawn.
void ODTView::PaintCells(Canvas& dc, const PixelRect& update) {
    const PixelRect cells = CellsArea();
    const int right = std::min(update.right, cells.right);
    int y = cells.top;
    for (int r = firstRow_; r < RowCount() && y < update.bottom && y < cells.bottom; ++r) {
        const RowRecord& row = *table_->GetRows().RowAt(r);
        const int height = RowHeight(row);
        if (y + height > update.top) {
            int x = cells.left;
            for (int c = firstColumn_; c < ColumnCount() && x < right; ++c) {
                const ColumnRecord& column = *ColumnAtIndex(c);
                if (x + column.WidthPx > update.left) {
                    CStringW text;
                    row.GetCellText(column.Number, text);
                    CellaNormale cell(*this);
                    cell.SetRect(x, y, column.WidthPx, height);
                    cell.SetText(text);
                    cell.alignment = column.Alignment;
                    cell.SetFormat(column.Format);
                    cell.dataType = column.Type;
                    cell.wrap = column.WrapText;
                    cell.lines = row.GetWrappedLines();
                    cell.pageBreak = row.GetPageBreak();
                    // A nonzero column style wins; with column style 0, the row's style is used.
                    cell.style = column.Style != 0 ? column.Style : row.GetStyle();
                    cell.Paint(dc);
                }
                x += column.WidthPx;
            }
        }
        y += height;
    }
}

// Tab widths are capped at twenty widths of "A" in font9Light; without that font the cap is 0.
int ODTView::TabWidthLimit() const {
    const Font* font = GetDrawingSet().font9Light.get();
    return font ? 20 * font->TextWidth(u"A") : 0;
}

// The whole strip is filled first, so the space right of the last tab is painted too. Tabs share
// the strip evenly up to the cap: a 600-pixel strip, 4 shown tables and a cap of 160 give tabs of
// 150. Units are walked in the document's order, and any unit that is not a shown table is
// skipped. k counts only drawn tabs, so their tool ids run without gaps.
void ODTView::PaintTableTabs(Canvas& dc) {
    const PixelRect& strip = tableTabStrip_;
    dc.FillRect(strip, GetDrawingSet().faceBrush);
    const OrvCartella* document = GetDocument();
    const int shown = document->CountShownUnits();
    if (shown <= 0) return;
    tableTabWidth_ = std::min(strip.Width() / shown, TabWidthLimit());
    int x = strip.left;
    int k = 0;
    for (const OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit && x < strip.right;
         unit = document->NextUnitInOrder(unit)) {
        if (!unit->IsTable() || !unit->IsShown()) continue;
        const PixelRect tab = PixelRect::FromSize(x, strip.top, tableTabWidth_, strip.Height());
        CellaListaDataUnit cell(*this);
        cell.SetRect(tab.left, tab.top, tab.Width(), tab.Height());
        cell.SetText(unit->GetCaption());
        cell.fit = true;
        cell.inactive = unit != table_;
        cell.Paint(dc);
        host_.SetTool(kToolTableTab + k, tab);
        ++k;
        x += std::max(tableTabWidth_, 1);
    }
}

// Laid out like the table tabs, one tab per visible view; only the tab of currentView_ is drawn
// active.
void ODTView::PaintViewTabs(Canvas& dc) {
    const PixelRect& strip = viewTabStrip_;
    dc.FillRect(strip, GetDrawingSet().faceBrush);
    const TipoVisteList& views = table_->GetViews();
    const int visible = views.CountVisibleViews();
    if (visible <= 0) return;
    viewTabWidth_ = std::min(strip.Width() / visible, TabWidthLimit());
    int x = strip.left;
    for (int k = 0; k < visible && x < strip.right; ++k) {
        const int number = views.GetViewNumberAt(k, true);
        CStringW name;
        views.GetViewName(number, name);
        const PixelRect tab = PixelRect::FromSize(x, strip.top, viewTabWidth_, strip.Height());
        CellaListaViste cell(*this);
        cell.SetRect(tab.left, tab.top, tab.Width(), tab.Height());
        cell.SetText(name);
        cell.inactive = number != currentView_;
        cell.Paint(dc);
        host_.SetTool(kToolViewTab + k, tab);
        x += std::max(viewTabWidth_, 1);
    }
}

void ODTView::PaintBox(Canvas& dc, const PixelRect& box, const char16_t* text, int toolId) {
    dc.PushClip(box);
    CellaTitolo cell(*this);
    cell.SetRect(box.left, box.top, box.Width(), box.Height());
    cell.topLine = true;
    cell.bottomLine = true;
    cell.SetText(CStringW(text));
    cell.Paint(dc);
    dc.PopClip();
    host_.SetTool(toolId, box);
}
