#pragma once
// A table unit: columns and views, the rows, a second list of rows (the
// table's memorized texts) and an index of the key column. Every change of a
// cell goes through here so that the document's logic can normalise,
// validate, refuse and follow up the change, and the views are told.
//
// The edit road (SetCellText): the column's type and the logic check the
// text; the row must exist; the logic's CellChanging may refuse; the value is
// stored; CellChanged always follows a CellChanging that let the change
// through (on the unchanged row when the store failed, so that the logic can
// post back what it took out); then the input text is cleared, the table
// marked modified and the views told. A CellChanged answering false does not
// undo the store: the operation answers false and says through `stored` that
// the value is in the table.
//
// Row arguments are indexes in the rows list; a missing row changes nothing.

#include "core/CStringW.h"
#include "document/OrvDataUnit.h"
#include "document/RowChange.h"
#include "document/RigaList.h"
#include "document/TipoVisteList.h"

#include <functional>
#include <memory>

class ColonnaList;
class ExtractionCondition;
class FieldTypeInfo;
class OrvAction;
class RowKeyIndex;
class RowRecord;
struct RowChange;
struct TypedRow;
class StruCampiChiaviSort;

class ODTabDati : public OrvDataUnit {
public:
    // Message of a row that cannot grow: "Row length has reached maximum allowed: data not saved".
    static constexpr int kRowTooLongMessage = 3030;
    // Message of a column the table does not have.
    static constexpr int kNoSuchColumnMessage = 3029;
    // The column that holds a row's identifier for the XML exports.
    static constexpr int kIdentifierColumn = 1;

    // One empty view numbered 1, empty row lists, no key column.
    ODTabDati(OrvCartella* document, int unitId);
    // The unit's copy, views, both row lists (keys kept), key column, the
    // key-index dirty flag and the protected flag; no key index.
    ODTabDati(const ODTabDati& other);
    ~ODTabDati() override;
    // A whole copy (as the copy above: names, save flags and the other unit
    // settings included) that is the unit unitId of document. CopyFrom takes
    // only views and rows into a table that has its own settings.
    std::unique_ptr<ODTabDati> CopyAs(OrvCartella* document, int unitId) const;

    bool CopyFrom(const OrvDataUnit& other) override;
    bool IsTable() const override { return true; }
    // Takes a table of another document: its columns merged, then its rows
    // and second rows appended (from a copy, so the other is never changed).
    bool ImportFrom(const OrvDataUnit& other, int options) override;
    void OnBroadcast(int a, int b, int c) override;
    // On true the key index is marked dirty too.
    void SetModified(bool modified) override;

    // The lists, for readers and for code that changes rows in bulk. Code that
    // inserts, removes or replaces rows without the operations below calls
    // MarkKeyIndexDirty.
    RigaList& GetRows() { return *rows_; }
    const RigaList& GetRows() const { return *rows_; }
    RigaList& GetSecondRows() { return *secondRows_; }
    const RigaList& GetSecondRows() const { return *secondRows_; }
    int GetRowCount() const { return rows_->GetCount(); }
    const TipoVisteList& GetViews() const { return views_; }
    TipoVisteList& GetViews() { return views_; }
    // The views become a copy.
    void SetViews(const TipoVisteList& views);
    const ColonnaList& GetBaseColumns() const { return views_.GetBaseColumns(); }

    // Cells.
    bool GetCellText(int row, int column, CStringW& out) const;
    bool GetColumnType(int column, FieldTypeInfo& out) const;
    // The column must exist (else message 3029); the logic normalises; the
    // column's type checks (its message on refusal); then the logic's answer.
    // The text may be rewritten to its stored form. subject: the words a
    // refusal quotes, when not the text.
    bool ValidateCellText(int row, int column, CStringW& text, const CStringW* subject = nullptr);
    // The edit road (see above). stored (when given) tells whether the value
    // reached the table, also when the answer is false. With no change open
    // the cell is a change of its own.
    bool SetCellText(int row, int column, CStringW& text, bool* stored = nullptr);

    // One change of several cells (a paste, a replace, a fill): while it is
    // open, the logic decides about each row once, after the last cell the
    // change writes there: when the change moves on to another row, and when
    // it finishes. Opened while another is open, it is part of that one.
    class CellChange {
    public:
        // typed: typing, what the previous typed changes wrote into the row
        // the cursor is in (null: none); it must outlive the change.
        explicit CellChange(ODTabDati& table, const TypedRow* typed = nullptr);
        ~CellChange();
        CellChange(const CellChange&) = delete;
        CellChange& operator=(const CellChange&) = delete;
        // Decides the row still open; false when the logic refused its change.
        bool Finish();
        // What this change's turn of row wrote (null: it did not turn it).
        const TurnMarks* TurnOf(int row) const;
        // The cells this change wrote into the typed row and the logic took.
        const std::vector<RowChange::Cell>& TypedRowCells() const { return typedCells_; }

    private:
        friend class ODTabDati;
        ODTabDati& table_;
        bool owner_ = false;
        const TypedRow* typed_ = nullptr;
        std::vector<std::pair<int, TurnMarks>> turns_;
        std::vector<RowChange::Cell> typedCells_;
        bool heldStored_ = false;
        std::unique_ptr<RowChange> open_;
    };
    // As SetCellText without the text checks: op 0 stores the amount rounded,
    // 1 adds it, 2 subtracts it, 3 removes the cell (a zero result removes it).
    bool ApplyCellAmount(int row, int column, const CStringW& amount, int decimals, int roundingType, int op,
                         bool* stored = nullptr);
    // The same store, modified flag and notification without CellChanging and
    // CellChanged: for the posting code of the accounting logic, which runs
    // inside those hooks.
    bool ApplyCellAmountNoHooks(int row, int column, const CStringW& amount, int decimals, int roundingType,
                                int op);
    // For a row being built outside the table (imports): the logic's checks
    // (false without a message), then the column's type (message at row -1).
    bool CheckAndSetRowCell(RowRecord& row, int column, CStringW& text);

    // Key column and its index.
    int GetKeyColumn() const { return keyColumn_; }
    void SetKeyColumn(int column);
    void MarkKeyIndexDirty() { keyIndexDirty_ = true; }
    bool IsKeyIndexDirty() const { return keyIndexDirty_; }
    bool HasKeyIndex() const { return keyIndex_ != nullptr; }
    // The first row whose column holds text; through the key index when the
    // column is the key column and the index exists (rebuilt first when
    // dirty). False for an empty text or no such row (out -1).
    bool FindRowByKey(int column, const CStringW& text, int& out);
    // Rebuilds (creating it) when forced, missing or dirty. The index is
    // never made by FindRowByKey: the logic builds it where it pays off.
    bool RebuildKeyIndex(bool force);

    // Rows: each marks the table modified and tells the views.
    bool AppendEmptyRow();
    bool InsertEmptyRows(int at, int count);
    bool InsertRow(int at, const RowRecord& row, bool newKey);
    // Copies of every row of rows (with new keys, or keeping theirs) before
    // at, in one move of the rows below.
    bool InsertRows(int at, const RigaList& rows, bool newKeys = true);
    // For the undo history and the document's row operations: no
    // notification, the modified flag untouched, the key index kept right.
    bool RemoveRowAt(int row);
    // As RemoveRowAt for the rows first..first + count - 1 that exist, in one
    // move of the rows below; the number removed.
    int RemoveRows(int first, int count);
    // The row becomes a full copy of the given one (its key too).
    bool ReplaceRowAt(int row, const RowRecord& record);
    void ReplaceAllRows(const RigaList& rows);
    bool SetRowState(int row, int state);
    bool HasProtectedRowInRange(int first, int last) const;
    bool HasErrorRows() const;
    void KeepMatchingRows(const ExtractionCondition& condition);
    // Keys of every type but String compare as decimal numbers.
    void Sort(const StruCampiChiaviSort& request);
    bool ReformatColumn(int column, int decimals, int roundingType, bool keepZero);

    // Row identifiers for the XML exports, in column 1.
    bool ClearRowIdentifiers();
    void FillRowIdentifiers(const CStringW& prefix);
    // The identifier each row gets from FillRowIdentifiers, in row order
    // (empty for a row without one), without giving it: the workbook's cell
    // names need the texts, not the cells.
    void ForEachRowIdentifier(const CStringW& prefix,
                              const std::function<void(int, const CStringW&)>& visit);
    // As ForEachRowIdentifier until visit returns false; gives the index of
    // the row it stopped at, or the row count when it ran to the end.
    int VisitRowIdentifiers(const CStringW& prefix, const std::function<bool(int, const CStringW&)>& visit);
    // How many of the rows first to last would get an identifier. Whether a
    // row gets one never depends on the rows before it, so no uniqueness
    // look-ups are made.
    int CountRowIdentifiers(const CStringW& prefix, int first, int last);

    // Views and columns.
    void SetViewsPrintTexts(const CStringW& text5, const CStringW& text6);
    // Columns carrying the delete mark leave both row lists, then the views take the edits.
    void ApplyColumnEdits(const ColonnaList& edited);
    // False when the new number is used already (nothing changes then).
    bool RenumberColumn(int oldColumn, int newColumn);
    // The other's user columns this table lacks, appended hidden.
    void AddUserColumnsFrom(const ODTabDati& other);
    // Brings the other's columns in before its rows are appended: renumbers
    // cells in the other's row lists so that they land in the right columns.
    bool MergeColumnsFrom(ODTabDati& other, int option1, int option2);
    bool AppendRowsFrom(const ODTabDati* other);
    bool AppendRowsFrom2(const ODTabDati* other);
    // As ImportFrom without appending rows.
    bool MergeStructureFrom(const OrvDataUnit& other, int options);

    // Notification to the views of this unit (nothing while notify views is off).
    void NotifyViews(int kind, int a, int b);

private:
    // A row's identifier before it is made unique (empty for a row without one).
    CStringW RowIdentifierBase(const RowRecord& row, const CStringW& prefix, OrvAction* logic);
    // What a store through the edit road did.
    struct StoreResult {
        bool ok = false;
        bool stored = false;
    };
    template <class Store> StoreResult StoreWithHooks(int row, int column, bool withHooks, Store store);
    // The open change's row becomes row (deciding the one before).
    void EnterChangeRow(int row, const RowRecord& current);
    // Hands the open change's row to the logic; false when it refused it.
    bool FinishChangeRow();
    void MarkModifiedAfterStore(int column);
    // Removes the trailing empty rows of list beyond its first keep rows.
    static void RemoveTrailingEmptyRows(RigaList& list, int keep);

    TipoVisteList views_;
    std::unique_ptr<RigaList> rows_;
    std::unique_ptr<RigaList> secondRows_;
    int keyColumn_ = 0;
    bool keyIndexDirty_ = false;
    std::unique_ptr<RowKeyIndex> keyIndex_;
    CellChange* openChange_ = nullptr;
};
