#pragma once
// The cells one change (a typed cell, a paste, a replace, a fill) wrote into
// one stored row. The document's logic sees them together once the change
// has written its last cell there, so that cells which decide together (a
// minus before an amount, the codes that turn with it) are decided once per
// row, whatever order the change wrote them in.

#include "core/CStringW.h"
#include "core/ContCampo.h"

#include <vector>

struct RowChange {
    struct Cell {
        int column = 0;
        // As the change wrote it, before the logic read it.
        CStringW written;
        // Held back by the logic: not in the table yet; checked is its stored
        // form, which the logic stores with the row or refuses.
        bool held = false;
        CStringW checked;
    };
    int row = -1;
    // The row's cells before the change's first write into it.
    ContCampo before;
    // In the order they were written; a refused cell is not among them.
    std::vector<Cell> cells;
    // Typing: the cells the previous typed changes wrote into this row since
    // the cursor came to it (as written), while nothing else changed the row;
    // they count with this change's cells.
    std::vector<Cell> typedBefore;
    // One of them turned the row round.
    bool continuesTurn = false;

    CStringW Before(int column) const {
        CStringW text;
        before.GetText(column, text);
        return text;
    }
};

// Typing, as the view remembers it: the row the cursor is in, the cells typed
// into it since the cursor came (as written), and whether one of them turned
// the row round. Handed to the next typed change of the same row.
struct TypedRow {
    int row = -1;
    bool turned = false;
    std::vector<RowChange::Cell> cells;
};
