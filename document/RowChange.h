#pragma once
// The cells one change (a typed cell, a paste, a replace, a fill) wrote into
// one stored row. The document's logic sees them together once the change
// has written its last cell there, so that cells which decide together (a
// minus before an amount, the codes that turn with it) are decided once per
// row, whatever order the change wrote them in.

#include "core/CStringW.h"
#include "core/ContCampo.h"

#include <initializer_list>
#include <utility>
#include <vector>

class RowRecord;
struct TypedRow;

// What a turn of a row wrote that must stand for typing to go on with it:
// the non-empty cells by column, as the turn stored them.
using TurnMarks = std::vector<std::pair<int, CStringW>>;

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
    // Typing: the cells written into this row through the window since the
    // cursor came to it (since its turn, when it was turned) that the row
    // still holds as they were stored; they count with this change's cells.
    std::vector<Cell> typedBefore;
    // Typing goes on with the turn made while the row was typed: the row
    // still holds what the turn wrote.
    bool continuesTurn = false;

    CStringW Before(int column) const {
        CStringW text;
        before.GetText(column, text);
        return text;
    }
    // What the typed row says of this row as it stands.
    void TakeTyped(const TypedRow& typed, const RowRecord& row);
};

// Typing, as the view remembers it: the row the cursor is in, the turn made
// there since the cursor came, and the cells written into it through the
// window since then (as written and as stored). Handed to the next change
// the window makes in that row, which goes on with the turn while the row
// holds what the turn wrote, whatever happened in it meanwhile.
struct TypedRow {
    struct Cell {
        int column = 0;
        CStringW written;
        CStringW stored;
    };
    int row = -1;
    std::vector<Cell> cells;
    // The turn made while the row was typed (empty: none).
    TurnMarks turn;

    // Every cell the turn wrote stands on its side; a cell it left empty may
    // have been filled since.
    bool TurnStands(const RowRecord& current) const;
    // The last text written into a column counts: an amount emptied or
    // written again no longer speaks for the row as it was first.
    void Remember(int column, const CStringW& written, const RowRecord& current);
};

// The marks of a turn that wrote row: its cells of columns that hold a text.
TurnMarks TurnMarksOf(const RowRecord& row, std::initializer_list<int> columns);
