/*
 * Answers the view's row and column counts and the spreadsheet jumps to the edge of a block of
 * filled cells. Each of the four jumps checks its bounds and then hands Edge a step, a far limit
 * and a test for a filled cell. Rows are tested through the table's own row record and a column
 * number. Columns are tested through the view, by view column index, within one row.
 */
#include "grid/OggettiODTView.h"

#include "document/ODTabDati.h"
#include "grid/ODTView.h"

int OggettiODTView::RowCount() const {
    return view_.RowCount();
}

int OggettiODTView::ColumnCount() const {
    return view_.ColumnCount();
}

bool OggettiODTView::IsRowFilled(int row, int columnNumber) const {
    const RowRecord* record = view_.GetTable()->GetRows().RowAt(row);
    if (!record) return false;
    CStringW text;
    record->GetCellText(columnNumber, text);
    return text.HasText();
}

// Filled only when the view returns the cell's text and that text is not empty.
bool OggettiODTView::IsColumnFilled(int row, int columnIndex) const {
    CStringW text;
    return view_.GetCellTextAt(row, columnIndex, text) && text.HasText();
}

// Trace with step 1, last 9. From 2 with rows 3 to 5 filled, it walks while the next row is filled
// and stops on 5. From 2 with row 3 empty and row 7 the next filled, it stops on 7. With no filled
// row ahead, it stops on 9.
template <class Filled> int OggettiODTView::Edge(int from, int step, int last, Filled filled) {
    if (from == last) return from;
    int at = from + step;
    if (filled(at)) {
        while (at != last && filled(at + step))
            at += step;
        return at;
    }
    while (at != last && !filled(at))
        at += step;
    return at;
}

int OggettiODTView::RowEdgeDown(int row, int columnNumber) const {
    const int last = RowCount() - 1;
    // The last row, and any row outside the table, gives back the row unchanged, so Edge never
    // steps past the far edge.
    if (row < 0 || row >= last) return row;
    return Edge(row, 1, last, [&](int r) { return IsRowFilled(r, columnNumber); });
}

int OggettiODTView::RowEdgeUp(int row, int columnNumber) const {
    // Row 0 is already the edge, so it comes back as it is.
    if (row <= 0 || row >= RowCount()) return row;
    return Edge(row, -1, 0, [&](int r) { return IsRowFilled(r, columnNumber); });
}

int OggettiODTView::ColumnEdgeRight(int row, int columnIndex) const {
    const int last = ColumnCount() - 1;
    if (columnIndex < 0 || columnIndex >= last) return columnIndex;
    return Edge(columnIndex, 1, last, [&](int c) { return IsColumnFilled(row, c); });
}

int OggettiODTView::ColumnEdgeLeft(int row, int columnIndex) const {
    if (columnIndex <= 0 || columnIndex >= ColumnCount()) return columnIndex;
    return Edge(columnIndex, -1, 0, [&](int c) { return IsColumnFilled(row, c); });
}
