#pragma once
// The table copies of the version-2.02 import: rows carried from a table of
// the temporary document read from the old file into a table of the new
// document by a map of old column numbers to new ones, and the user's own
// columns carried into the new table's views. The per-kind conversions (the
// file kinds' logic) are made of these.

#include <initializer_list>
#include <utility>
#include <vector>

class ODTabDati;
class RigaList;
class RowRecord;

class Version2Conversion {
public:
    // Old column numbers 0..4095 and the new number of each; a column not
    // listed is not copied.
    using ColumnMap = std::vector<std::pair<int, int>>;
    static constexpr int kMapSize = 4096;

    // A new file's tables start with an empty row for typing: a list of
    // nothing but empty rows is emptied, so that converted rows take its place.
    static void DropStarterRows(RigaList& list);
    // newRow = oldRow with its values emptied; then the non-empty values of
    // the user columns (4096..8192) under their own numbers and those of the
    // mapped columns under their new numbers. A protection of 2 becomes 0.
    static void ConvertRowByMap(const RowRecord& oldRow, RowRecord& newRow, const ColumnMap& map);
    // Every row of the old rows list (second list) converted and appended to
    // the new table's with a new row key; a list of nothing but empty rows
    // (a new file's starter row) is emptied first. False when either table
    // is missing.
    static bool ConvertRowsByMap(ODTabDati* newTable, const ODTabDati* oldTable, const ColumnMap& map);
    static bool ConvertSecondRowsByMap(ODTabDati* newTable, const ODTabDati* oldTable, const ColumnMap& map);
    // Both lists: the rows, then the second list.
    static bool CopyTableByMap(ODTabDati* newTable, const ODTabDati* oldTable, const ColumnMap& map);
    // The user columns (4096 and above) of the old table's current view
    // appended to the new table's current view and to the document's tables
    // that share its columns; false when either table is missing.
    static bool CopyUserColumns(ODTabDati* newTable, const ODTabDati* oldTable);
};
