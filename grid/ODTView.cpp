/*
 * Shows one data table in a grid data window. Selecting a column view fills columns_ and a cache
 * of its visible columns, and cells are read and written by turning a view column index into the
 * table's column number. Row heights come from the view and row fonts and from wrapped text. Table
 * notifications invalidate only the area they concern, then clamp the cursor and selection.
 * SelectView has to run, from ShowAt or Refresh, before columns or cells are used. A row being
 * typed into is tracked in typed_ together with the identity of its record, so the tracking is
 * dropped when another record sits at that index or the cursor leaves the row.
 */
#include "grid/ODTView.h"

#include "core/DeviceMetrics.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowChange.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "grid/CellaNormale.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridDataWindow.h"
#include "grid/WindowTestoIns.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"
#include "services/ProgramSettings.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <climits>

ODTView::ODTView(ODTabDati* table, GridDataWindow* window)
    : OrvDataView(table, window), table_(table), window_(window), host_(window->Host()), cursor_(*this, 0, 0),
      selection_(*this), copyZone_(*this) {
    // Only the view number is recorded here; columns_ and the cache stay empty until ShowAt or
    // Refresh calls SelectView.
    currentView_ = table_->GetViews().GetCurrentViewNumber();
    RegisterCommands();
}

ODTView::~ODTView() {
    // An edit open in this view can be committed nowhere now: it is dropped.
    if (WindowTestoIns* editor = GetCellEditor()) editor->DetachView(this);
    // A pending copy of this view can be pasted from nowhere now.
    ForgetCopySource(&copyZone_);
}

OrvCartella* ODTView::GetDocument() const {
    return table_->GetDocument();
}

bool ODTView::IsCurrentViewOfWindow() const {
    return window_->GetCurrentView() == this;
}

void ODTView::GetPosition(DataUnitPosition& out) const {
    // Resetting first gives every field not set below, reserved included, its default.
    out = DataUnitPosition();
    out.unitId = table_->GetUnitId();
    out.viewIndex = currentView_;
    out.row = cursor_.row;
    out.column = cursor_.column;
}

void ODTView::PlaceCursor(int row, int column) {
    cursor_.MoveTo(row, column);
    // The selection collapses to the single cell under the cursor.
    selection_.Set(Posizione(row, column), false, false);
}

// Views and cells.

int ODTView::RowCount() const {
    return table_->GetRowCount();
}

const ColumnRecord* ODTView::ColumnAtIndex(int index) const {
    // An index outside the cached columns gives null, which GetHintText uses to leave a hint
    // empty.
    return index >= 0 && index < ColumnCount() ? columnCache_[size_t(index)] : nullptr;
}

void ODTView::RebuildColumnCache() {
    columnCache_.clear();
    // Walks ColumnAt until its first null and caches the pointers it returns, so any change to
    // columns_ needs this rebuild before ColumnAtIndex is used again.
    for (int i = 0;; ++i) {
        const ColumnRecord* column = columns_.ColumnAt(i);
        if (!column) break;
        columnCache_.push_back(column);
    }
}

bool ODTView::SelectView(int viewNumber) {
    TipoVisteList& views = table_->GetViews();
    // GetView fills columns_, and the view number is then read back from columns_ rather than
    // taken from the argument.
    views.GetView(columns_, viewNumber);
    currentView_ = columns_.GetViewNumber();
    views.SetCurrentView(currentView_);
    // Hidden columns go before the widths and the cache are built, so view column indices count
    // visible columns only.
    columns_.RemoveHiddenColumns();

    DeviceMetrics screen;
    const Canvas* device = CurrentScreenCanvas();
    // The zoomed pixel widths use the screen canvas's horizontal DPI when there is one, else the
    // host's measuring canvas.
    screen.pixelsPerInchX = device ? device->DpiX() : host_.MeasureCanvas().DpiX();
    columns_.ComputePixelWidths(PixelsPerTenthMmX(screen, CurrentProgramSettings().Zoom));
    RebuildColumnCache();
    // A width read from a damaged file must not run the geometry backwards.
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnRecord* column = columns_.ColumnAt(i); column && column->WidthPx < 0) column->WidthPx = 0;
    viewStyle_ = ComputeViewStyle();
    return true;
}

int ODTView::ComputeViewStyle() {
    // The view style is the style of the column with the tallest font; ties keep the earlier
    // column. Starting at -1 lets the first column win even when its font is missing (height 0),
    // and with no columns the style is 0.
    int best = 0;
    int bestHeight = -1;
    for (const ColumnRecord* column : columnCache_) {
        const FontCacheEntry* entry = FontForStyle(column->Style);
        const int height = entry ? entry->GetFont().Metrics().height : 0;
        if (height > bestHeight) {
            bestHeight = height;
            best = column->Style;
        }
    }
    return best;
}

bool ODTView::GetCellTextAt(int row, int columnIndex, CStringW& out) const {
    int number = 0;
    // A view index with no column fails before the table is touched.
    if (!columns_.GetColumnNumberAt(columnIndex, number)) return false;
    return table_->GetCellText(row, number, out);
}

bool ODTView::SetCellTextAt(int row, int columnIndex, CStringW& text) {
    int number = 0;
    if (!columns_.GetColumnNumberAt(columnIndex, number)) return false;
    return table_->SetCellText(row, number, text);
}

bool ODTView::StoreTypedCell(int row, int columnIndex, CStringW& text) {
    const TypedRow* typed = TypedRowForChange(row);
    // The table change wraps the write, and Finish runs even when the write failed; the result is
    // true only when both succeed.
    ODTabDati::CellChange change(*table_, typed);
    bool ok = SetCellTextAt(row, columnIndex, text);
    ok = change.Finish() && ok;
    // A refused cell was not typed into the row: the change hands none back.
    NoteChange(change.TypedRowCells(), change.TurnOf(row));
    return ok;
}

const TypedRow* ODTView::GetTypedRow(int row) const {
    const RowRecord* current = table_->GetRows().RowAt(row);
    // The tracked row counts only when it has the same index and the record there still has the
    // recorded identity; a row inserted above shifts another record to this index, and the
    // identity check rejects it.
    if (!typed_ || typed_->row != row || !current || current->GetIdentity() != typedIdentity_) return nullptr;
    return typed_.get();
}

const TypedRow* ODTView::TypedRowForChange(int row) {
    if (const TypedRow* typed = GetTypedRow(row)) return typed;
    // Tracking for any other row is dropped before a fresh one starts; a row outside the table
    // starts none.
    typed_.reset();
    const RowRecord* current = table_->GetRows().RowAt(row);
    if (!current) return nullptr;
    typed_ = std::make_unique<TypedRow>();
    typed_->row = row;
    typedIdentity_ = current->GetIdentity();
    return typed_.get();
}

void ODTView::NoteChange(const std::vector<RowChange::Cell>& cells, const TurnMarks* turn) {
    if (!typed_) return;
    const RowRecord* stored = table_->GetRows().RowAt(typed_->row);
    // When the record at the tracked index is no longer the recorded one, the tracking is
    // abandoned rather than written into another row.
    if (!stored || stored->GetIdentity() != typedIdentity_) {
        typed_.reset();
        return;
    }
    // The cells of a turning change are the turn's; what comes after is
    // written into the turned row.
    if (turn) {
        typed_->turn = *turn;
        typed_->cells.clear();
        return;
    }
    for (const RowChange::Cell& cell : cells)
        typed_->Remember(cell.column, cell.written, *stored);
}

void ODTView::CursorAtRow(int row) {
    // Moving the cursor to another row forgets the typed row; staying on it keeps it.
    if (typed_ && row != typed_->row) typed_.reset();
}

// Fonts and rows.

const FontCacheEntry* ODTView::FontForStyle(int style) {
    // A size percent of 0 stands for the document default: the size comes from the document's
    // default style, while bold and italic stay those of the style asked for.
    if (FontStyleSizePercent(style) == 0) {
        const int documentSize = FontStyleSizePercent(GetDocument()->GetBaseData().StileDefault);
        style = MakeFontStyle(documentSize, IsFontStyleBold(style), IsFontStyleItalic(style));
    }
    return GetScreenFont(style);
}

const DrawingSet& ODTView::GetDrawingSet() const {
    return *GetScreenDrawingSet();
}

bool ODTView::HasDrawingSet() const {
    return GetScreenDrawingSet() != nullptr;
}

int ODTView::FormattingLanguage() const {
    return GetDocument()->GetBaseData().LangID_current;
}

int ODTView::RowHeight(const RowRecord& row) {
    const FontCacheEntry* viewFont = FontForStyle(viewStyle_);
    const FontCacheEntry* rowFont = FontForStyle(row.GetStyle());
    int height = std::max(viewFont ? viewFont->LineHeight() : 0, rowFont ? rowFont->LineHeight() : 0);
    // Example: the taller of the view and row fonts gives 16, and a row wrapped to 3 lines gets
    // 48; a wrapped count of 0 or 1 leaves 16.
    if (row.GetWrappedLines() >= 2) height *= row.GetWrappedLines();
    // Without fonts a row still takes a pixel, so walks over rows always end.
    return std::max(height, 1);
}

int ODTView::RowHeightAt(int row) {
    const RowRecord* record = table_->GetRows().RowAt(row);
    return record ? RowHeight(*record) : 0;
}

void ODTView::RecalcRowHeights(int firstRow, int lastRow) {
    RigaList& rows = table_->GetRows();
    const int a = std::max(firstRow, 0);
    // The range is clamped to the table, and every row in it first loses its wrapped count, so the
    // maximum taken below starts from 0; an empty range runs no loop.
    const int b = std::min(lastRow, rows.GetCount() - 1);
    for (int r = a; r <= b; ++r)
        rows.RowAt(r)->SetWrappedLines(0);

    std::vector<const ColumnRecord*> wrapping;
    for (const ColumnRecord* column : columnCache_)
        if (column->WrapText) wrapping.push_back(column);
    {
        // The progress scope ends with this block, before the views are notified.
        ProgressScope progress(int(wrapping.size()) * std::max(b - a, 0), 0);
        ProgressIndicator* indicator = GetProgressIndicator();
        Canvas& dc = host_.MeasureCanvas();
        for (const ColumnRecord* column : wrapping) {
            for (int r = a; r <= b; ++r) {
                RowRecord& row = *rows.RowAt(r);
                CStringW text;
                row.GetCellText(column->Number, text);
                CellaNormale cell(*this);
                // Each cell is measured at its column's pixel width only to count wrapped lines,
                // and a row keeps the largest count over all wrapping columns.
                cell.SetRect(0, 0, column->WidthPx, 0);
                cell.SetText(text);
                cell.SetFormat(column->Format);
                cell.dataType = column->Type;
                cell.style = row.GetStyle();
                row.SetWrappedLines(std::max(row.GetWrappedLines(), cell.CountWrappedLines(dc)));
                if (indicator) indicator->Step(1);
            }
        }
    }
    // One whole-table notification covers every view of this table after all rows are measured.
    if (ViewList* views = GetViewList()) views->NotifyUnitViews(table_, kNotifyWholeTable, 0, 0);
}

bool ODTView::RecalcAllRowHeights() {
    RecalcRowHeights(0, LastRowIndex());
    return true;
}

// Showing.

void ODTView::ShowAt(const DataUnitPosition& position) {
    mouseDown_ = false;
    resizing_ = false;
    window_->ShowStatusText(CStringW());
    // A negative view index means the table's current view.
    SelectView(position.viewIndex > -1 ? position.viewIndex : table_->GetViews().GetCurrentViewNumber());

    // The position's reserved field carries a column number, used when no
    // column index is given.
    int column = position.column;
    // A column number not found in this view falls back to column 0.
    if (column < 0 && position.reserved > 0 && !columns_.FindColumnIndex(position.reserved, column))
        column = 0;
    int row = position.row;
    // Indices past the end are pulled back to the last row and column; negative values pass on to
    // the branch below.
    if (row > LastRowIndex()) row = LastRowIndex();
    if (column > LastColumnIndex()) column = LastColumnIndex();

    const int lines = table_->GetViews().GetLinesPerRow();
    titleLines_ = lines >= 2 ? 2 : 1;

    host_.ShowScrollBar(GridHost::kHorizontal, true);
    host_.ShowScrollBar(GridHost::kVertical, true);
    BuildWindowMenu();
    Relayout();
    window_->SetInfoPaneView(this);

    // Without a row the cursor stays and only moves when clamping changed it; with a row, the
    // column comes from the position, else the cursor's column, else the first shown column.
    if (row < 0) {
        const int before = cursor_.row;
        cursor_.Clamp();
        if (cursor_.row != before) GoToCell(cursor_.row, cursor_.column);
    } else {
        int target = column;
        if (target < 0) target = cursor_.column >= 0 ? cursor_.column : firstColumn_;
        GoToCell(row, target);
    }
    if (!cursor_.IsShown()) {
        cursor_.Update();
        cursor_.Show();
    }
    // The vertical position is the cursor row divided by ScrollScale of the row count; the
    // horizontal position is the first shown column index.
    host_.SetScrollPos(GridHost::kVertical, cursor_.row / ScrollScale(RowCount()));
    host_.SetScrollPos(GridHost::kHorizontal, firstColumn_);
    InvalidateAll();
}

void ODTView::Refresh() {
    BuildWindowMenu();
    Relayout();
    // The view is selected again so that column changes reach the cache before the scroll ranges
    // are recomputed.
    SelectView(currentView_);
    SetHScrollRange();
    SetVScrollRange();
    InvalidateAll();
    cursor_.Clamp();
    selection_.Revalidate();
    cursor_.Update();
}

bool ODTView::BuildWindowMenu() {
    return window_->BuildWindowMenu(*this);
}

void ODTView::Activate(bool active) {
    host_.Invalidate(tableTabStrip_);
    host_.Invalidate(viewTabStrip_);
    if (active)
        ShowCursorAndSelection();
    else
        HideCursorAndSelection();
}

void ODTView::ShowCursorAndSelection() {
    selection_.Show();
    cursor_.Update();
    cursor_.Show();
}

void ODTView::HideCursorAndSelection() {
    selection_.Hide();
    cursor_.Hide();
}

void ODTView::InvalidateAll() {
    host_.Invalidate(host_.ClientRect());
}

// Notifications.

void ODTView::Notify(int code, int a, int b) {
    // Only the window's current view reacts; other views of the table in the same window ignore
    // the notification.
    if (!IsCurrentViewOfWindow()) return;
    switch (code) {
    case kNotifyCell: {
        int index = 0;
        // a is the row and b the table column number; a column not in this view repaints nothing.
        if (columns_.FindColumnIndex(b, index)) InvalidateCell(a, index);
        break;
    }
    case kNotifyRowsInserted:
    case kNotifyRowsDeleted:
        // After rows come or go, the first shown row, cursor, selection and copy zone are all kept
        // inside the table.
        if (firstRow_ > LastRowIndex()) SetFirstRow(LastRowIndex());
        cursor_.Clamp();
        selection_.Revalidate();
        copyZone_.Revalidate();
        host_.Invalidate(RowsArea());
        SetVScrollRange();
        break;
    case kNotifyRowState: {
        // a is the first row and b the count; the last row is computed in 64 bits, never below a
        // and capped at INT_MAX. Example: a 10 with b 5 gives 14, and a 10 with b 0 gives 10.
        const int last = int(std::min<long long>(std::max<long long>(1LL * a + b - 1, a), INT_MAX));
        const int lastVisible = LastVisibleRow(false);
        // Only rows that overlap the visible ones are repainted; a range reaching above or below
        // the visible rows extends to the edge of the rows area.
        if (last >= firstRow_ && a <= lastVisible) {
            const PixelRect rows = RowsArea();
            const int top = a < firstRow_ ? rows.top : RowBand(a).top;
            const int bottom = last > lastVisible ? rows.bottom : RowBand(last).bottom;
            host_.Invalidate({rows.left, top, rows.right, bottom});
        }
        cursor_.Clamp();
        selection_.Revalidate();
        break;
    }
    case kNotifyViewLayout:
        // a is a view number; only a layout change of this view's current view refreshes it.
        if (a == currentView_) Refresh();
        break;
    case kNotifyViewsRestored:
        Refresh();
        break;
    case kNotifyWholeTable:
        if (firstRow_ > LastRowIndex()) SetFirstRow(LastRowIndex());
        Refresh();
        break;
    case kNotifyRepaintData:
        host_.Invalidate(dataArea_);
        cursor_.Clamp();
        selection_.Revalidate();
        cursor_.Update();
        break;
    case kNotifyColumn:
        InvalidateColumn(a);
        break;
    case kNotifyRowMarks:
        InvalidateColumn(-1);
        break;
    case kNotifyEditorText:
        EditorTextChanged();
        break;
    case kNotifyCopyZoneEnds:
        // The end of a copy zone is handled like the Esc key, and the cursor is redrawn.
        CmdKeyEsc();
        cursor_.Update();
        cursor_.Invalidate();
        break;
    case kNotifyDocumentEdit:
        // Only the document's active window updates its cursor.
        if (GetDocument()->GetActiveWindow() == window_) cursor_.Update();
        break;
    default:
        break;
    }
}

// Hints.

void ODTView::GetHintText(CStringW& out, int toolId) const {
    out.Clear();
    if (toolId == kToolFirstRow) {
        out = LoadLangString(kTextFirstRowHint);
    } else if (toolId == kToolLastRow) {
        out = LoadLangString(kTextLastRowHint);
    } else if (toolId == kToolCorner) {
        out = LoadLangString(kTextSelectAllHint);
    } else if (toolId >= kToolTableTab && toolId < kToolViewTab) {
        const OrvCartella* document = GetDocument();
        // k counts down over the shown tables in document order, so the hint belongs to the k-th
        // shown table counted from 0; hidden units and non-tables are not counted.
        int k = toolId - kToolTableTab;
        for (const OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable() || !unit->IsShown() || k-- > 0) continue;
            out = LoadLangString(kTextTableHint);
            out += unit->GetCaption();
            if (unit->GetDescription().HasText()) {
                out += CStringW(u": ");
                out += unit->GetDescription();
            }
            return;
        }
    } else if (toolId >= kToolViewTab && toolId < kToolColumnTitle) {
        const TipoVisteList& views = table_->GetViews();
        // A view number of 0 gives no view hint.
        const int number = views.GetViewNumberAt(toolId - kToolViewTab, true);
        CStringW name;
        if (number != 0 && views.GetViewName(number, name)) {
            out = LoadLangString(kTextViewHint);
            out += name;
        }
    } else if (const ColumnRecord* column = ColumnAtIndex(toolId - kToolColumnTitle)) {
        out = column->Header1;
        // The description is added only when it says something besides the header.
        if (column->Description.HasText() && column->Description != column->Header1) {
            out += CStringW(u": ");
            out += column->Description;
        }
    }
}

std::u16string ODTView::HintText(int toolId) {
    CStringW text;
    GetHintText(text, toolId);
    return std::u16string(text.Characters());
}

void ODTView::Scroll(GridHost::ScrollBar bar, ScrollCode code, int position) {
    if (bar == GridHost::kVertical)
        EvVScroll(code, position);
    else
        EvHScroll(code, position);
}

bool ODTView::GetSelectedRowRange(int& firstRow, int& lastRow) const {
    firstRow = lastRow = -1;
    if (!table_ || table_->GetRowCount() == 0) return false;
    int firstColumn, lastColumn;
    SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
    // A block that starts past the last row answers false, with both rows set to -1.
    lastRow = std::min(lastRow, table_->GetRowCount() - 1);
    if (firstRow > lastRow) {
        firstRow = lastRow = -1;
        return false;
    }
    return true;
}

void ODTView::SelectionBlock(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const {
    const Posizione& topLeft = selection_.GetTopLeft();
    const Posizione& bottomRight = selection_.GetBottomRight();
    // The corners may come in any order, for example after dragging upwards, so min and max
    // normalise them; whole rows widen to all view columns, whole columns to all table rows, and
    // negative starts are lifted to 0.
    firstRow = std::min(topLeft.row, bottomRight.row);
    lastRow = std::max(topLeft.row, bottomRight.row);
    firstColumn = std::min(topLeft.column, bottomRight.column);
    lastColumn = std::max(topLeft.column, bottomRight.column);
    if (selection_.WholeRows()) {
        firstColumn = 0;
        lastColumn = columns_.GetCount() - 1;
    }
    if (selection_.WholeColumns()) {
        firstRow = 0;
        lastRow = table_->GetRowCount() - 1;
    }
    firstRow = std::max(0, firstRow);
    firstColumn = std::max(0, firstColumn);
}

bool ODTView::SelectionToHtml(CStringW& out) {
    out.Clear();
    if (!table_) return false;
    int firstRow, firstColumn, lastRow, lastColumn;
    SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
    return GetDocumentHost().SelectionToHtml(*table_, firstRow, firstColumn, lastRow, lastColumn, out);
}

bool ODTView::ExportTable(int format) {
    if (!table_) return false;
    int firstRow, firstColumn, lastRow, lastColumn;
    SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
    // One cell selected: the whole table.
    const bool block = firstRow != lastRow || firstColumn != lastColumn;
    const bool done =
        GetDocumentHost().ExportTable(*table_, format, block, firstRow, firstColumn, lastRow, lastColumn);
    // The selection is repainted after the export when its rectangle can be computed.
    if (selection_.ComputeRect()) host_.Invalidate(selection_.Rect());
    return done;
}
