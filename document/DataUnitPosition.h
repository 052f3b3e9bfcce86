#pragma once
// Where a data unit is shown: its view, row and column (-1 = not given) and
// whether the window comes to the front. Stored per unit in the document's
// parameter table and handed to the data window that opens the unit.

struct DataUnitPosition {
    int unitId = 0;
    int reserved = 0;
    int viewIndex = -1;
    int row = -1;
    int column = -1;
    // 1: bring the window to the front and focus it.
    int activate = 1;
};
