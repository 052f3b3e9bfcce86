/*
 * Keeps the grid's current cell and draws it. MoveTo and Clamp go through Update, which tells the
 * view the row and reloads copies of the row and column with Load. Only in the document's active
 * window does it also hand the cell to the editor and update the status text and the info pane.
 * Show, Hide and Invalidate only mark the cell's rectangle, which IsVisible refreshes. Draw and
 * DrawWhileEditing paint the cell from the stored copies through a temporary CellaNormale.
 */
#include "grid/Cursore.h"

#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "grid/CellaNormale.h"
#include "services/CaretManager.h"
#include "grid/DrawingSet.h"
#include "grid/GridDataWindow.h"
#include "grid/ODTView.h"
#include "grid/WindowTestoIns.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"

Cursore::Cursore(ODTView& view, int row, int column) : Posizione(row, column), OggettiODTView(view) {}

void Cursore::MoveTo(int newRow, int newColumn) {
    Set(newRow, newColumn);
    Update();
}

// Upper bounds are applied before lower ones, so with no rows lastRow is -1 and row still ends at
// 0.
void Cursore::Clamp() {
    const int lastRow = view_.RowCount() - 1;
    const int lastColumn = view_.ColumnCount() - 1;
    if (row > lastRow) row = lastRow;
    if (column > lastColumn) column = lastColumn;
    if (row < 0) row = 0;
    if (column < 0) column = 0;
    Update();
}

void Cursore::Load() {
    const ColumnRecord* viewColumn = view_.ColumnAtIndex(column);
    // A missing column or row gives a default record, so the later reads work on empty copies.
    column_ = viewColumn ? *viewColumn : ColumnRecord();
    const RowRecord* tableRow = view_.GetTable()->GetRows().RowAt(row);
    row_ = tableRow ? *tableRow : RowRecord();
    // The cell is protected when the row has any protection other than kNotProtected or the column
    // is protected.
    protected_ = row_.GetProtection() != RowRecord::kNotProtected || column_.IsProtected();
    row_.GetInputText(column_.Number, inputText_);
    row_.GetCellText(column_.Number, value_);
    editText_ = inputText_;
    // With no input text, the stored value is turned into its edit form by the column's type in
    // the view's formatting language.
    if (!editText_.HasText()) {
        editText_ = value_;
        column_.Type.ToEditText(editText_, view_.FormattingLanguage());
    }
    // A non-zero column style wins over the row's style.
    style_ = column_.Style != 0 ? column_.Style : row_.GetStyle();
}

void Cursore::Update() {
    view_.CursorAtRow(row);
    Load();
    OrvCartella* document = view_.GetDocument();
    GridDataWindow* window = view_.GetGridWindow();
    if (document->GetActiveWindow() != window) return;
    HandToEditor();
    CStringW status;
    // The status shows the one-based row over the row count: row index 4 of 120 rows gives
    // "5/120".
    status.SetInt(row + 1, true);
    status += u'/';
    CStringW count;
    count.SetInt(view_.RowCount(), true);
    status += count;
    window->ShowStatusText(status);
    if (OrvAction* logic = document->GetAction())
        logic->UpdateInfoPane(view_.GetTable()->GetUnitId(), row, column_.Number);
}

void Cursore::HandToEditor() {
    view_.SetEditPosition(row, column);
    if (WindowTestoIns* editor = GetCellEditor())
        editor->ShowCellText(&view_, editText_, column_.Type.MaxLength, protected_);
}

bool Cursore::IsVisible() {
    if (view_.RowCount() <= 0 || view_.ColumnCount() <= 0) {
        // The stored rectangle is emptied, so no later use sees the rectangle of an earlier cell.
        rect_ = {};
        return false;
    }
    return view_.CellRect(*this, rect_);
}

void Cursore::Show() {
    shown_ = true;
    // The caret (only with the setting CaretAlwaysOn) goes with the frame; it
    // is placed here, never while painting, since placing it repaints.
    if (CaretManager* caret = GetCaretManager(); caret && IsVisible())
        caret->Show(view_.CaretOwner(), rect_.Height(), rect_.left, rect_.top, true);
    Invalidate();
}

void Cursore::Hide() {
    shown_ = false;
    if (CaretManager* caret = GetCaretManager(); caret && caret->GetOwner() == view_.CaretOwner()) caret->Hide();
    Invalidate();
}

void Cursore::Invalidate() {
    if (IsVisible()) view_.Host().Invalidate(rect_);
}

void Cursore::Draw(Canvas& dc) {
    if (!IsVisible()) return;
    DrawCell(dc, value_, false, view_.GetDrawingSet().cursorPen);
}

void Cursore::DrawWhileEditing(Canvas& dc, const CStringW& editorText) {
    if (!IsVisible()) return;
    DrawCell(dc, editorText, true, view_.GetDrawingSet().editingPen);
}

void Cursore::DrawCell(Canvas& dc, const CStringW& text, bool typed, const Pen& pen) {
    const DrawingSet& set = view_.GetDrawingSet();
    const PixelRect& r = rect_;
    // Clipping to the data area keeps a partly visible cell from painting outside it.
    dc.PushClip(view_.DataArea());
    // The fill stops one pixel short on the right and bottom, so the grid lines there stay
    // visible.
    dc.FillRect({r.left, r.top, r.right - 1, r.bottom - 1}, set.windowBrush);

    CellaNormale cell(view_);
    cell.SetRect(r.left, r.top, r.Width(), r.Height());
    cell.SetText(text);
    cell.alignment = column_.Alignment;
    cell.SetFormat(column_.Format);
    // Text being typed shows as typed, without the column's formatting.
    if (!typed) cell.dataType = column_.Type;
    cell.marked = protected_;
    cell.pageBreak = row_.GetPageBreak();
    cell.style = style_;
    cell.wrap = column_.WrapText;
    cell.lines = row_.GetWrappedLines();
    cell.DrawContent(dc);

    // The frame is drawn while the cursor is shown or while editing; a hidden cursor is painted as
    // a plain cell.
    if (shown_ || typed) {
        dc.DrawLine(r.left, r.bottom - 2, r.left, r.top, pen);
        dc.DrawLine(r.left, r.top, r.right - 2, r.top, pen);
        dc.DrawLine(r.right - 2, r.top, r.right - 2, r.bottom - 2, pen);
        dc.DrawLine(r.right - 2, r.bottom - 2, r.left, r.bottom - 2, pen);
    }
    dc.PopClip();
}
