/*
 * Rows of an old table are rewritten into a new table by a column map. MakeTable turns the map's
 * pairs into a 4096-slot lookup array. ConvertRow copies one row and rebuilds its value bag
 * through that array. ConvertList clears a new list of its starter rows and then appends every
 * converted row. The public calls run this over the rows list, with progress, and over the second
 * list, and CopyUserColumns carries user columns over through the table's and the document's
 * column edits.
 */
#include "document/Version2Conversion.h"

#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "core/ContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

#include <array>
#include <string_view>

namespace {

// Keys from ColumnRecord::kFirstUserColumn up to this number, inclusive, keep their own number
// without any map entry.
constexpr int kLastUserValueColumn = 8192;

using MapTable = std::array<int, Version2Conversion::kMapSize>;

// Unlisted and out-of-range old numbers stay 0, which ConvertRow reads as a column to drop; for a
// repeated old number the later pair wins, so {{5,12},{5,20}} maps 5 to 20.
MapTable MakeTable(const Version2Conversion::ColumnMap& map) {
    MapTable table{};
    for (const auto& [from, to] : map)
        if (from >= 0 && from < Version2Conversion::kMapSize) table[size_t(from)] = to;
    return table;
}

void ConvertRow(const RowRecord& oldRow, RowRecord& newRow, const MapTable& table) {
    newRow = oldRow;
    ContCampo values;
    const ContCampo& old = oldRow.Values();
    for (unsigned pos = old.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = old.NextItem(pos)) {
        const int key = old.GetData()[pos];
        int target = 0;
        // The user range is tested before the map, so a map entry never renames a user column;
        // negative keys and keys above the user range with no map slot get target 0.
        if (key >= ColumnRecord::kFirstUserColumn && key <= kLastUserValueColumn)
            target = key;
        else if (key >= 0 && key < Version2Conversion::kMapSize)
            target = table[size_t(key)];
        // A target of 0 or below, whether unlisted or mapped so, is dropped, and so is a value
        // whose text is empty.
        if (target <= 0) continue;
        CStringW text;
        if (old.GetText(key, text) && text.HasText()) values.SetText(target, text);
    }
    newRow.SetValues(values);
    if (newRow.GetProtection() == 2) newRow.SetProtection(0);
}

void ConvertList(RigaList& target, const RigaList& source, const MapTable& table, bool withProgress) {
    const int count = source.GetCount();
    // Only a non-empty source clears the starter rows; converting an empty list leaves the new
    // table's rows as they are.
    if (count > 0) Version2Conversion::DropStarterRows(target);
    ProgressIndicator* progress = withProgress ? GetProgressIndicator() : nullptr;
    for (int i = 0; i < count; ++i) {
        if (progress) progress->Step(1);
        RowRecord row;
        ConvertRow(*source.RowAt(i), row, table);
        target.Append(row, true);
    }
}

} // namespace

void Version2Conversion::DropStarterRows(RigaList& list) {
    // A single non-empty row keeps the whole list; a list with no rows also reaches Clear.
    for (int i = 0; i < list.GetCount(); ++i)
        if (!list.RowAt(i)->IsEmpty()) return;
    list.Clear();
}

void Version2Conversion::ConvertRowByMap(const RowRecord& oldRow, RowRecord& newRow, const ColumnMap& map) {
    ConvertRow(oldRow, newRow, MakeTable(map));
}

bool Version2Conversion::ConvertRowsByMap(ODTabDati* newTable, const ODTabDati* oldTable, const ColumnMap& map) {
    if (!newTable || !oldTable) return false;
    // The scope's range equals the row count because ConvertList steps the indicator once per row.
    ProgressScope progress(oldTable->GetRows().GetCount(), 0);
    ConvertList(newTable->GetRows(), oldTable->GetRows(), MakeTable(map), true);
    // Rows were appended behind the key index, so it is marked for rebuilding.
    newTable->MarkKeyIndexDirty();
    return true;
}

bool Version2Conversion::ConvertSecondRowsByMap(ODTabDati* newTable, const ODTabDati* oldTable,
                                                const ColumnMap& map) {
    if (!newTable || !oldTable) return false;
    ConvertList(newTable->GetSecondRows(), oldTable->GetSecondRows(), MakeTable(map), false);
    return true;
}

bool Version2Conversion::CopyTableByMap(ODTabDati* newTable, const ODTabDati* oldTable, const ColumnMap& map) {
    // The second list is converted even when the first fails; the result is true only when both
    // succeed.
    const bool rows = ConvertRowsByMap(newTable, oldTable, map);
    return ConvertSecondRowsByMap(newTable, oldTable, map) && rows;
}

bool Version2Conversion::CopyUserColumns(ODTabDati* newTable, const ODTabDati* oldTable) {
    if (!newTable || !oldTable) return false;
    ColonnaList oldView;
    oldTable->GetViews().GetView(oldView, 0);
    ColonnaList edits;
    newTable->GetViews().GetView(edits, 0);
    bool appended = false;
    // Walks the old current view until ColumnAt returns null; a user column the new view already
    // has keeps the new table's definition.
    for (int i = 0; const ColumnRecord* column = oldView.ColumnAt(i); ++i) {
        if (column->Number < ColumnRecord::kFirstUserColumn || edits.HasColumn(column->Number)) continue;
        edits.InsertColumn(*column, -1);
        appended = true;
    }
    // Nothing is applied when no column was added, and the result is true either way.
    if (appended) {
        newTable->ApplyColumnEdits(edits);
        if (OrvCartella* document = newTable->GetDocument())
            document->ApplyColumnEditsToTables(newTable->GetUnitId(), edits);
    }
    return true;
}
