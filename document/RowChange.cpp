/*
 * Compares the typing the view remembers with the row as it is stored now. TakeTyped keeps only
 * the typed cells the row still holds as they were stored, and notes whether the turn made during
 * typing still stands. TurnMarksOf records a turn's marks for TurnStands to check later.
 */
#include "document/RowChange.h"

#include "document/RowRecord.h"

#include <algorithm>

void RowChange::TakeTyped(const TypedRow& typed, const RowRecord& row) {
    typedBefore.clear();
    // No turn means nothing to go on with, so an empty turn gives false and TurnStands is not
    // asked.
    continuesTurn = !typed.turn.empty() && typed.TurnStands(row);
    for (const TypedRow::Cell& cell : typed.cells)
        if (row.CellEquals(cell.column, cell.stored))
            typedBefore.push_back({cell.column, cell.written, false, {}});
}

bool TypedRow::TurnStands(const RowRecord& current) const {
    return std::all_of(turn.begin(), turn.end(),
                       [&current](const auto& mark) { return current.CellEquals(mark.first, mark.second); });
}

void TypedRow::Remember(int column, const CStringW& written, const RowRecord& current) {
    // Only the last write per column is kept, and it moves to the end, which keeps cells in the
    // order of their latest writes.
    std::erase_if(cells, [column](const Cell& old) { return old.column == column; });
    // The stored form is read from the row after the write, so it holds what the row kept, which
    // may differ from what was written.
    cells.push_back({column, written, current.CellText(column)});
}

TurnMarks TurnMarksOf(const RowRecord& row, std::initializer_list<int> columns) {
    TurnMarks marks;
    for (int column : columns)
        if (CStringW text = row.CellText(column); text.HasText()) marks.emplace_back(column, std::move(text));
    return marks;
}
