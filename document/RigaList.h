#pragma once
// The rows of a table (or of any other row list: the second list of a table,
// the parameter table, an undo step). Rows are owned one by one and held in a
// vector, so a row is reached by index in constant time and sorting moves
// rows without copying them.
//
// Every row carries a key issued by its list: keys never change when rows are
// inserted, removed or sorted, and are not reused while the list lives
// (only Clear starts them again from 1).
//
// Index arguments outside the list name a missing row: reads give false, -1
// or the empty text, writes do nothing and give false or 2.

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/RowRecord.h"

#include <memory>
#include <vector>

class ExtractionCondition;
class RowKeyIndex;
class StruCampiChiaviSort;

class RigaList {
public:
    // List kinds.
    static constexpr int kKindNone = 0;
    static constexpr int kKindRows = 1;
    static constexpr int kKindSecondRows = 2;
    // Result of the cell writers for a missing row.
    static constexpr int kMissingRow = 2;

    RigaList() = default;
    // Copies last key, kind and every row (index tag 0); row keys are kept.
    RigaList(const RigaList& other);
    RigaList& operator=(const RigaList& other) { return Assign(other); }
    ~RigaList();
    // Empties this list first, then copies as the copy constructor.
    RigaList& Assign(const RigaList& other);
    // Empties the list; the last row key goes back to 0. True.
    bool Clear();

    int GetCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.empty(); }
    int GetLastRowKey() const { return lastRowKey_; }
    // For the file reader, which restores the key saved with the list.
    void SetLastRowKey(int key) { lastRowKey_ = key; }
    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }

    // The row at index in place, or null for a missing row. Valid until the
    // row is removed or replaced; a sort keeps it valid (it moves the row).
    const RowRecord* RowAt(int index) const;
    RowRecord* RowAt(int index);
    // The same number of rows holding the same values, row by row (keys,
    // states and styles aside).
    bool HasSameValues(const RigaList& other) const;

    // Adding and removing. With newKey the copy gets the list's next key,
    // otherwise it keeps the key it had.
    void Append(const RowRecord& row, bool newKey);
    // A new empty row at the end, key 0, for the file reader to fill in place.
    RowRecord& AppendEmpty();
    // Before index; an index at or past the end appends, a negative one inserts first.
    void InsertAt(int index, const RowRecord& row, bool newKey);
    // Copies of every row of other (index tag 0). other may be this list.
    void AppendAll(const RigaList& other, bool newKeys);
    // Copies of every row of other (index tag 0) before index, in other's
    // order; the rows after index move once, whatever the number inserted.
    // other must not be this list.
    void InsertAll(int index, const RigaList& other, bool newKeys);
    bool DeleteAt(int index);
    // The rows index..index + count - 1 that exist, in one move of the rows
    // below; the number removed.
    int DeleteRange(int index, int count);
    // The row at index becomes a full copy of row, its key included.
    bool ReplaceAt(int index, const RowRecord& row);
    // A full copy; out untouched for a missing row.
    bool GetRow(int index, RowRecord& out) const;

    // Cells.
    bool GetCellText(int index, int column, CStringW& out) const;
    int SetCellText(int index, int column, const CStringW& text);
    int ApplyAmount(int index, int column, const CStringW& amount, int decimals, int roundingType, int op);
    int SetInputText(int index, int column, const CStringW& text);
    bool RemoveCell(int index, int column);
    bool RemoveColumnFromAll(int column);
    void RenameColumn(int oldColumn, int newColumn);
    // Every non-empty value of column is read as a decimal and written back rounded.
    bool ReformatColumn(int column, int decimals, int roundingType, bool keepZero);

    // Attributes.
    bool SetRowState(int index, int state);
    // True when the row is protected or locked, or missing.
    bool IsRowProtected(int index) const;

    // Counting and finding.
    enum CountWhat {
        kCountErrors = 0,
        kCountMessages = 1,
        kCountProtected = 2,
        kCountLocked = 3,
        kCountInColumn = 4
    };
    int CountRows(int what, int column) const;
    // Rows whose value of column equals text; stops at maxCount when above 0.
    int CountRowsWithText(int column, const CStringW& text, int maxCount) const;
    bool AnyRowHasColumns(int c1, int c2, int c3) const;
    // Index of the first row extracted from sourceRow; -1 when none.
    int FindByOriginalRow(int sourceRow) const;
    // First row whose value of column equals text; out -1 when none.
    bool FindRowByText(int column, const CStringW& text, int& out) const;
    // The index maps each non-empty key text of keyColumn to its first row.
    // False without an index; keyColumn 0 empties the index and gives false.
    bool BuildKeyIndex(RowKeyIndex* index, int keyColumn) const;
    // Keeps the rows that satisfy the condition; false (nothing removed) when
    // the condition takes all rows. True when a row was removed.
    bool RemoveRowsNotMatching(const ExtractionCondition& condition);
    // Copies of the rows of other that satisfy keep (every row when keep is
    // null or asks for all rows), each protected and carrying its index in
    // other as its source row; key counter and kind as Assign. Only the kept
    // rows are copied, so a narrow selection costs one pass over other.
    RigaList& AssignSelection(const RigaList& other, const ExtractionCondition* keep);

    // Stable sort by the request's keys, over the request's row range when
    // it asks for selected rows only. Rows move, they are not copied.
    void Sort(const StruCampiChiaviSort& request);
    // The rows put in the given order of their indexes, moved, not copied;
    // false (nothing changed) unless order names every index exactly once.
    bool Reorder(const std::vector<int>& order);

    // Running lower-case MD5 over the rows (only locked rows with lockedOnly):
    // each row's values of the columns listed in columns (under keys 1..n),
    // followed by the digest so far. Empty for no rows.
    void ChainHash(CStringW& out, const ContCampo& columns, bool lockedOnly) const;

    // Parameter rows: rows addressed by key texts k1..k4 (see ParamRowKeys.h);
    // "the row of k1, k2, k3" has an empty fourth key. Nothing is found or
    // stored with an empty k1.
    // The bag's four keys are kept and the rest dropped; when a row has
    // exactly these keys the bag becomes a copy of its values.
    bool FindParamRow(ContCampo& bag) const;
    // The row's values without its key columns; out emptied first.
    bool GetParamRow(ContCampo& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const;
    bool GetParamValue(CStringW& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const;
    bool GetParamText(CStringW& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const {
        return GetParamValue(out, k1, k2, k3);
    }
    // out 0 when the row is absent.
    bool GetParamInt(int& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const;
    // out: the value is not empty.
    bool GetParamBool(bool& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const;
    bool HasParamRow(const CStringW& k1, const CStringW& k2, const CStringW& k3, const CStringW& k4) const;
    // The row with the bag's keys takes the bag as its values (true), unless
    // they are equal already (false); without such a row one is appended.
    bool StoreParamRow(const ContCampo& bag);
    // StoreParamRow of bag with keys 1-3 set to k1..k3 (its key 4 as it is).
    bool SetParamRow(const ContCampo& bag, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // The row's values become only its keys and value.
    bool SetParamValue(const CStringW& value, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    bool SetParamText(const CStringW& value, const CStringW& k1, const CStringW& k2, const CStringW& k3) {
        return SetParamValue(value, k1, k2, k3);
    }
    bool SetParamInt(int value, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // Removes the rows of k1 (and k2, k3 when given; key 4 not looked at).
    // False for an empty k1, or an empty k2 with a k3.
    bool DeleteParams(const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // Stores here every row of source whose keys match; empty keys match any
    // (but no k2 without k1, no k3 without k2). True when a row changed.
    bool CopyParamsFrom(const RigaList& source, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // Each row here takes the values of the row with its keys in other, when
    // they differ; rows only in other are not added. True when a row changed.
    bool UpdateParamsFrom(const RigaList& other);

private:
    int NextRowKey();
    std::unique_ptr<RowRecord> MakeCopy(const RowRecord& row, bool newKey);
    // Index of the first row with exactly these four keys; -1 when none.
    int FindParamIndex(const CStringW& k1, const CStringW& k2, const CStringW& k3, const CStringW& k4) const;

    std::vector<std::unique_ptr<RowRecord>> rows_;
    int lastRowKey_ = 0;
    int kind_ = kKindNone;
};
