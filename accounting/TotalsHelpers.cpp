/*
 * Implements the shared helpers on rows, key texts and amount texts. Key texts are split into
 * ':'-fields through GetKeyPart, which the lookups, counts and the ancestor walk all use.
 * Difference columns are filled row by row with one progress step per row, and percentages are
 * computed on decimals. Minimum, maximum and lookup helpers scan the rows in order. The table
 * variants only turn a null table into a null row list, which each scan treats as zero rows.
 */
#include "accounting/TotalsHelpers.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <vector>

namespace {

constexpr char16_t kColon = u':';
// Bounds the walk in FindGroupAncestor. The loop runs while step <= this, so up to 101 rows are
// checked before a chain of totals-into codes that loops back on itself gives -1.
constexpr int kMaxAncestorSteps = 100;
// Highest column id of the program's own columns; data columns start above.
constexpr int kLastSystemColumn = 999;

// Starting value of the minimum. Only a cell text that compares below it can be taken, and the
// found flag clears the result when none did.
const char16_t kMinimumStart[] = u"999999999";

CStringW FirstKeyPart(const CStringW& text) {
    return GetKeyPart(text, 0);
}

const RigaList* RowsOf(const ODTabDati* table) {
    return table ? &table->GetRows() : nullptr;
}

} // namespace

CStringW GetKeyPart(const CStringW& text, int part) {
    CStringW out;
    // A negative part returns the empty text here; the cast below would otherwise turn it into a
    // very large field index.
    if (part < 0) return out;
    text.GetField(unsigned(part), kColon, out);
    return out;
}

CStringW GetKeyPartOfCell(const RowRecord& row, int column, int part) {
    CStringW cell;
    row.GetCellText(column, cell);
    return GetKeyPart(cell, part);
}

bool TakeSignPrefix(CStringW& code, char16_t prefix) {
    if (!code.HasText()) return false;
    code.RemoveChar(u'[');
    code.RemoveChar(u']');
    // Brackets are removed first, so "[-A]" is read as "-A": the minus is found and removed,
    // leaving "A" and answering true.
    const bool minus = code.GetAt(0) == u'-';
    if (minus) code.DeleteAt(0);
    // With prefix '+', "-A" becomes "+A" and "A" also becomes "+A"; only the returned flag keeps
    // the sign.
    if (prefix != 0) code.InsertChar(prefix, 0);
    return minus;
}

namespace {

// Every row's resultColumn becomes columnA - columnB.
void FillDifferenceColumn(RigaList& rows, const DifferenceColumns& columns, AmountFormat format) {
    // The progress range is the row count, matched by one Step per row below.
    ProgressScope progress(rows.GetCount(), 0);
    ProgressIndicator* indicator = GetProgressIndicator();
    CStringW a, b;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        row->GetCellText(columns.columnA, a);
        row->GetCellText(columns.columnB, b);
        // a holds columnA - columnB, rounded with the format. It is reused for every row because
        // GetCellText overwrites it each time.
        a.SubtractAmount(b, format.decimals, format.roundingType);
        row->SetCellText(columns.resultColumn, a);
        if (indicator) indicator->Step(1);
    }
}

} // namespace

void ComputeDifferenceColumn(ODTabDati* table, int columnA, int columnB, int resultColumn,
                             AmountFormat format) {
    if (!table || columnA == 0 || columnB == 0 || resultColumn == 0) return;
    RigaList& rows = table->GetRows();
    // The result is cleared before the check, so an old result never stays behind when no row
    // holds columnB.
    rows.RemoveColumnFromAll(resultColumn);
    if (!rows.AnyRowHasColumns(columnB, 0, 0)) return;
    FillDifferenceColumn(rows, {columnA, columnB, resultColumn}, format);
}

void ComputeDifferenceColumns(ODTabDati* table, std::span<const DifferenceColumns> differences,
                              AmountFormat format) {
    if (!table) return;
    std::vector<DifferenceColumns> used;
    for (const DifferenceColumns& d : differences)
        if (d.columnA != 0 && d.columnB != 0 && d.resultColumn != 0) used.push_back(d);
    if (used.empty()) return;
    // One visit of each row clears every result and looks for every second column.
    RigaList& rows = table->GetRows();
    // Once an entry has found its columnB in some row, later rows skip the lookup for it.
    std::vector<bool> withSecond(used.size(), false);
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        for (size_t k = 0; k < used.size(); ++k) {
            // Every entry's result is removed in this single pass, before any entry is filled.
            // This is why no entry may read another's result column.
            row->RemoveColumn(used[k].resultColumn);
            if (!withSecond[k] && row->Values().HasAnyKey(used[k].columnB, 0, 0)) withSecond[k] = true;
        }
    }
    for (size_t k = 0; k < used.size(); ++k)
        if (withSecond[k]) FillDifferenceColumn(rows, used[k], format);
}

void FormatPercentage(CStringW& out, const CStringW& value, const CStringW& base, int decimals, int limit) {
    out.Clear();
    if (!value.HasText() || !base.HasText()) return;
    AmountDecimal v, b;
    value.ToDecimal(v);
    base.ToDecimal(b);
    FormatPercentage(out, v, b, decimals, limit);
}

void FormatPercentage(CStringW& out, const AmountDecimal& value, const AmountDecimal& base, int decimals,
                      int limit) {
    out.Clear();
    if (base.IsZero() || base.IsSpecial() || value.IsSpecial()) return;
    AmountDecimal hundred;
    hundred.SetInt(100);
    AmountDecimal percent;
    DecimalQuotient(percent, value, base);
    // For value 45 and base 60, the quotient is 0.75 and the percent is 75.
    DecimalProduct(percent, percent, hundred);
    // Below limit - 1 the integer part is below the limit however it is cut.
    AmountDecimal clearlyBelow;
    // With limit 1000, a percent of 998.7 is below 999 and skips the test. A percent of 999.5 has
    // integer part 999 and is written. A percent of 1000.2 has integer part 1000 and gives "****".
    // A negative percent is always below limit - 1, so it never gives "****".
    if (limit > 0 && !(percent < clearlyBelow.SetInt(limit - 1))) {
        // The integer part, cut toward zero.
        CStringW whole;
        RoundDecimalToText(percent, whole, 6, 2, true);
        unsigned point = 0;
        // Dropping the text after the point cuts toward zero, so -12.9 gives -12.
        if (whole.FindChar(u'.', point)) whole.Truncate(point);
        AmountDecimal integerPart, limitValue;
        whole.ToDecimal(integerPart);
        limitValue.SetInt(limit);
        if (!(integerPart < limitValue)) {
            out = CStringW(u"****");
            return;
        }
    }
    out.SetDecimal(percent, decimals, 1, false);
}

bool RemoveRowsOutsideRange(RigaList* rows, const CStringW& from, const CStringW& to, int column) {
    if (!rows || (!from.HasText() && !to.HasText())) return true;
    CStringW cell;
    // Rows are walked from the end, so deleting one never shifts a row that is still to be
    // checked.
    for (int i = rows->GetCount() - 1; i >= 0; --i) {
        rows->GetCellText(i, column, cell);
        // The comparison is on text: with from "2", a cell "10" counts as below and is deleted.
        if ((from.HasText() && cell < from) || (to.HasText() && cell > to)) rows->DeleteAt(i);
    }
    return true;
}

void SplitCellAtColon(CStringW& out, const RowRecord& row, int column, CStringW& first, CStringW& second) {
    row.GetCellText(column, out);
    // Without ':' the cell is left whole in out, and first and second keep whatever they held.
    if (!out.ContainsChar(kColon)) return;
    first = GetKeyPart(out, 0);
    second = GetKeyPart(out, 1);
    out = first;
}

int FindRowByKeyPart(const RigaList* rows, int column, const CStringW& key, int part) {
    if (!rows || !key.HasText()) return -1;
    CStringW cell;
    for (int i = 0; i < rows->GetCount(); ++i) {
        rows->GetCellText(i, column, cell);
        if (GetKeyPart(cell, part) == key) return i;
    }
    return -1;
}

int CountRowsWithKey(const RigaList* rows, int column, const CStringW& key, int maxCount) {
    if (!rows || !key.HasText()) return 0;
    int count = 0;
    CStringW cell;
    for (int i = 0; i < rows->GetCount(); ++i) {
        rows->GetCellText(i, column, cell);
        if (FirstKeyPart(cell) != key) continue;
        // With maxCount at 0 or below, ++count is never equal to it, so every matching row is
        // counted.
        if (++count == maxCount) break;
    }
    return count;
}

int FindGroupAncestor(const RigaList* rows, int row, const CStringW& group, int groupColumn,
                      int totalsIntoColumn) {
    if (!rows || !group.HasText()) return -1;
    CStringW cell;
    for (int step = 0; step <= kMaxAncestorSteps; ++step) {
        const RowRecord* current = rows->RowAt(row);
        if (!current) return -1;
        current->GetCellText(groupColumn, cell);
        if (FirstKeyPart(cell) == group) return row;
        current->GetCellText(totalsIntoColumn, cell);
        if (!cell.HasText()) return -1;
        // The whole totals-into cell is the key, matched against the first ':'-field of each group
        // cell. The search scans from the top, so the first such row is taken.
        row = FindRowByKeyPart(rows, groupColumn, cell, 0);
        if (row < 0) return -1;
    }
    return -1;
}

void GetColumnMinimum(CStringW& out, const RigaList* rows, int column, bool withEmpty) {
    out = CStringW(kMinimumStart);
    bool found = false;
    CStringW cell;
    const int count = rows ? rows->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const RowRecord& row = *rows->RowAt(i);
        row.GetCellText(column, cell);
        // With withEmpty, an empty cell of a row that holds data is kept. Empty text sorts before
        // any other text, so it becomes the minimum.
        if (!cell.HasText() && (!withEmpty || IsRowWithoutData(row))) continue;
        if (cell < out) {
            out = cell;
            found = true;
        }
    }
    if (!found) out.Clear();
}

void GetColumnMaximum(CStringW& out, const RigaList* rows, int column) {
    out.Clear();
    CStringW cell;
    const int count = rows ? rows->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        rows->GetCellText(i, column, cell);
        // out starts empty and an empty cell is never greater, so the result stays empty when
        // every cell is empty.
        if (cell > out) out = cell;
    }
}

void GetTableColumnMinimum(CStringW& out, const ODTabDati* table, int column, bool withEmpty) {
    GetColumnMinimum(out, RowsOf(table), column, withEmpty);
}

void GetTableColumnMaximum(CStringW& out, const ODTabDati* table, int column) {
    GetColumnMaximum(out, RowsOf(table), column);
}

int GetColumnMaxInt(const RigaList* rows, int column) {
    bool found = false;
    int maximum = 0;
    CStringW cell;
    const int count = rows ? rows->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        rows->GetCellText(i, column, cell);
        if (!cell.HasText()) continue;
        const int value = cell.ToInt();
        // The first non-empty cell sets the maximum even when it is negative; a plain compare
        // against the starting 0 would lose it.
        if (!found || value > maximum) maximum = value;
        found = true;
    }
    return maximum;
}

int GetTableColumnMaxInt(const ODTabDati* table, int column) {
    return GetColumnMaxInt(RowsOf(table), column);
}

bool IsRowWithoutData(const RowRecord& row) {
    // A row whose highest column id is below kLastSystemColumn holds no data column.
    return row.IsEmpty() || row.Values().MaxKey() < kLastSystemColumn;
}

AmountDecimal Decimal(const CStringW& text) {
    AmountDecimal value;
    text.ToDecimal(value);
    return value;
}

void AddOrSubtractAmount(CStringW& total, const CStringW& amount, bool add, AmountFormat format) {
    // Operation 1 adds and 2 subtracts.
    total.ApplyAmountOp(amount, format.decimals, format.roundingType, add ? 1 : 2);
}

void SubtractOrAddAmount(CStringW& total, const CStringW& amount, bool subtract, AmountFormat format) {
    AddOrSubtractAmount(total, amount, !subtract, format);
}

void ListTableColumns(const ODTabDati* table, ListaContCampo& out, bool withEmptyEntry) {
    // out is emptied first, so a null table leaves it empty.
    out.Assign(ListaContCampo());
    if (!table) return;
    const ColonnaList& columns = table->GetBaseColumns();
    ListaContCampo entries;
    ColumnRecord column;
    for (int i = 0; i < columns.GetCount(); ++i) {
        int number = 0;
        // A column whose record or number cannot be read gets no entry.
        if (!columns.GetColumnAt(i, column) || !columns.GetColumnNumberAt(i, number)) continue;
        ContCampo bag;
        bag.SetInt(1, number);
        bag.SetText(3, column.GetName());
        bag.SetText(4, column.GetName());
        entries.Add(bag);
    }
    // Sorting happens before the empty entry is added, so that entry stays first.
    entries.SortByKey4(true);
    if (withEmptyEntry) out.Add(ContCampo());
    for (int i = 0; i < entries.GetCount(); ++i) {
        ContCampo bag;
        entries.GetAt(i, bag);
        out.Add(bag);
    }
}
