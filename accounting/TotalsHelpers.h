#pragma once
// Small helpers on rows, columns and amount texts shared by the accounting
// kinds, the group totals and the info-pane lists. A null table or row list
// counts as empty.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

#include <span>

class ListaContCampo;
class ODTabDati;
class RigaList;
class RowRecord;

// The part-th ':'-field of text (from 0); empty when it has fewer fields.
CStringW GetKeyPart(const CStringW& text, int part);
CStringW GetKeyPartOfCell(const RowRecord& row, int column, int part);

// Cleans a totals-into code: every '[' and ']' goes, and a leading '-' is
// removed and answers true (subtract). With a non-zero prefix the result
// starts with it: a leading '-' is replaced by it, a code without '-' gets it
// in front. False for an empty code.
bool TakeSignPrefix(CStringW& code, char16_t prefix);

// Every row's resultColumn becomes columnA - columnB (empty for zero), but only
// when some row holds a value in columnB; otherwise the column is just cleared.
// Nothing when a column id is 0.
void ComputeDifferenceColumn(ODTabDati* table, int columnA, int columnB, int resultColumn,
                             AmountFormat format);
// ComputeDifferenceColumn of each entry in turn, where no entry reads or
// writes another's result column: the rows are visited once for all of them,
// and again only for an entry whose columnB some row holds.
struct DifferenceColumns {
    int columnA = 0;
    int columnB = 0;
    int resultColumn = 0;
};
void ComputeDifferenceColumns(ODTabDati* table, std::span<const DifferenceColumns> differences,
                              AmountFormat format);

// value / base * 100 with decimals (rounding type 1); empty when value or base
// is empty or base is zero; "****" when limit > 0 and the integer part is limit or more.
void FormatPercentage(CStringW& out, const CStringW& value, const CStringW& base, int decimals, int limit);
// The same for amounts read already (a base used for many values is read once).
void FormatPercentage(CStringW& out, const AmountDecimal& value, const AmountDecimal& base, int decimals,
                      int limit);

// Deletes each row whose cell is below from (when given) or above to (when
// given), comparing texts. True.
bool RemoveRowsOutsideRange(RigaList* rows, const CStringW& from, const CStringW& to, int column);

// out = the cell; when it holds ':' first and second take its first two
// ':'-fields and out becomes first.
void SplitCellAtColon(CStringW& out, const RowRecord& row, int column, CStringW& first, CStringW& second);

// First row whose cell's part-th ':'-field equals key; -1 when none or key is empty.
int FindRowByKeyPart(const RigaList* rows, int column, const CStringW& key, int part);
// Rows whose cell's first ':'-field equals key, counting stops at maxCount
// when it is above 0; 0 for an empty key.
int CountRowsWithKey(const RigaList* rows, int column, const CStringW& key, int maxCount);

// Walks from row up its totals-into codes to the row whose group code is
// group; -1 when the group is empty, the chain breaks or runs over 100 steps.
int FindGroupAncestor(const RigaList* rows, int row, const CStringW& group, int groupColumn,
                      int totalsIntoColumn);

// Smallest cell text below "999999999" (an empty cell counts only with
// withEmpty); largest cell text. Rows without data are passed over when their
// cell is empty.
void GetColumnMinimum(CStringW& out, const RigaList* rows, int column, bool withEmpty);
void GetColumnMaximum(CStringW& out, const RigaList* rows, int column);
void GetTableColumnMinimum(CStringW& out, const ODTabDati* table, int column, bool withEmpty);
void GetTableColumnMaximum(CStringW& out, const ODTabDati* table, int column);
// Largest integer value of the column; 0 when no row holds the cell.
int GetColumnMaxInt(const RigaList* rows, int column);
int GetTableColumnMaxInt(const ODTabDati* table, int column);

// True when the row is empty or holds only columns below 999 (system columns).
bool IsRowWithoutData(const RowRecord& row);

// The text's value as a decimal; the empty text is zero.
AmountDecimal Decimal(const CStringW& text);

// total +/- amount in decimal arithmetic, written with the format (zero: empty).
void AddOrSubtractAmount(CStringW& total, const CStringW& amount, bool add, AmountFormat format);
void SubtractOrAddAmount(CStringW& total, const CStringW& amount, bool subtract, AmountFormat format);

// One bag per column of the table (key 1 its id, keys 3 and 4 its name),
// sorted by key 4; with withEmptyEntry an empty bag first.
void ListTableColumns(const ODTabDati* table, ListaContCampo& out, bool withEmptyEntry);
