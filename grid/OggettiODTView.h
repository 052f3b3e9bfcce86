#pragma once
// What the cursor, the selection and the copy zone share: their view, its
// row and column counts, and the spreadsheet jumps to the edge of a block of
// filled cells (Ctrl + arrow keys).

class ODTView;

class OggettiODTView {
public:
    explicit OggettiODTView(ODTView& view) : view_(view) {}
    OggettiODTView(const OggettiODTView&) = default;
    OggettiODTView& operator=(const OggettiODTView&) = delete;
    virtual ~OggettiODTView() = default;

    ODTView& View() const { return view_; }
    int RowCount() const;
    int ColumnCount() const;

    // From the neighbour in the direction: over filled cells to the last
    // filled one, over empty cells to the first filled one (or the table's
    // edge). At the edge the given position. Rows are tested in a column
    // number, columns by view column in a row.
    int RowEdgeDown(int row, int columnNumber) const;
    int RowEdgeUp(int row, int columnNumber) const;
    int ColumnEdgeRight(int row, int columnIndex) const;
    int ColumnEdgeLeft(int row, int columnIndex) const;

protected:
    ODTView& view_;

private:
    bool IsRowFilled(int row, int columnNumber) const;
    bool IsColumnFilled(int row, int columnIndex) const;
    // The walk of all four searches: step is +1 or -1, last the far edge.
    template <class Filled> static int Edge(int from, int step, int last, Filled filled);
};
