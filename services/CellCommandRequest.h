#pragma once
// The record the grid hands to the logic of a file kind for a cell command
// (F6 and Shift+F6, or a choice taken in the info pane): which command, which
// cell with which text, and the answers the logic gives back to the view.

#include "core/CStringW.h"

#include <utility>
#include <vector>

class OrvDataView;

class CellCommandRequest {
public:
    CellCommandRequest() = default;

    int commandId = 0; // 1 F6, 2 Shift+F6
    int tableId = 0;   // the table's unit id
    int row = -1;
    int column = 0; // column number
    CStringW cellText;
    OrvDataView* view = nullptr;
    // Answers: the row to move the cursor to (-1: keep it) and a positive
    // refreshRequest to have the view redrawn.
    int resultRow = -1;
    int refreshRequest = 0;
    int extra = 0;
    // Answers the grid also reads: the column number to move to (0: keep the
    // column) and whether to go on to the next visible column after it.
    int targetColumn = 0;
    bool after = false;
    // The command took the cell's text as typing it would (cellTyped), and
    // stored the row turned round for its minus (rowTurned).
    bool cellTyped = false;
    bool rowTurned = false;
    // The row stored turned: the cells the turn wrote, by column, for typing
    // to go on with it.
    std::vector<std::pair<int, CStringW>> turnMarks;
};
