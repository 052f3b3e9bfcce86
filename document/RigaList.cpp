/*
 * Holds a table's rows as individually owned RowRecord objects in a vector and issues each new row
 * key from a running counter. Copy, insert and append paths build fresh RowRecord copies. The
 * search, cell and attribute methods reach a row through RowAt's bounds check. Sort and Reorder
 * move the owning pointers rather than the rows, so row addresses survive a reorder.
 * AssignSelection and RemoveRowsNotMatching filter rows through an ExtractionCondition tested
 * against one column's text.
 */
#include "document/RigaList.h"

#include "core/AmountDecimal.h"
#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "core/TipoRigaSortContainer.h"
#include "document/RigaListProgress.h"
#include "document/RowKeyIndex.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

RigaList::RigaList(const RigaList& other) {
    Assign(other);
}

RigaList::~RigaList() {
    Clear();
}

RigaList& RigaList::Assign(const RigaList& other) {
    // Without this check, Clear would empty the source before its rows were copied.
    if (this == &other) return *this;
    Clear();
    rows_.reserve(other.rows_.size());
    for (const auto& row : other.rows_)
        rows_.push_back(std::make_unique<RowRecord>(*row, 0));
    lastRowKey_ = other.lastRowKey_;
    kind_ = other.kind_;
    return *this;
}

bool RigaList::Clear() {
    rows_.clear();
    // Resetting the counter makes the next issued key 1 again.
    lastRowKey_ = 0;
    return true;
}

int RigaList::NextRowKey() {
    if (lastRowKey_ < INT_MAX) return ++lastRowKey_;
    // Only a damaged file gets here: the smallest key no row holds keeps the
    // rows' keys unique without counting past the int range.
    std::unordered_set<int> used;
    for (const auto& row : rows_)
        used.insert(row->GetRowKey());
    // The search starts at 1, so key 0 is never handed out by this fallback.
    int key = 1;
    while (used.count(key))
        ++key;
    return key;
}

std::unique_ptr<RowRecord> RigaList::MakeCopy(const RowRecord& row, bool newKey) {
    auto copy = std::make_unique<RowRecord>(row);
    if (newKey) copy->SetRowKey(NextRowKey());
    return copy;
}

// Both overloads share this bounds check, and every index-based method below relies on its null
// result for a missing row.
const RowRecord* RigaList::RowAt(int index) const {
    return index >= 0 && index < GetCount() ? rows_[size_t(index)].get() : nullptr;
}

RowRecord* RigaList::RowAt(int index) {
    return index >= 0 && index < GetCount() ? rows_[size_t(index)].get() : nullptr;
}

bool RigaList::HasSameValues(const RigaList& other) const {
    // The comparison is order-sensitive: the same rows in a different order give false.
    if (GetCount() != other.GetCount()) return false;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i]->Values().Equals(other.rows_[i]->Values())) return false;
    return true;
}

// ---- Adding and removing

void RigaList::Append(const RowRecord& row, bool newKey) {
    rows_.push_back(MakeCopy(row, newKey));
}

// The row sits behind its own unique_ptr, so the returned reference stays valid when later appends
// reallocate the vector.
RowRecord& RigaList::AppendEmpty() {
    rows_.push_back(std::make_unique<RowRecord>());
    return *rows_.back();
}

void RigaList::InsertAt(int index, const RowRecord& row, bool newKey) {
    // Out-of-range indexes are clamped; with 4 rows, index 99 gives 4 (append) and -3 gives 0.
    const int at = std::clamp(index, 0, GetCount());
    rows_.insert(rows_.begin() + at, MakeCopy(row, newKey));
}

void RigaList::InsertAll(int index, const RigaList& other, bool newKeys) {
    // Copies are built in a side vector first so one range insert shifts the trailing rows only
    // once.
    if (&other == this || other.IsEmpty()) return;
    const int at = std::clamp(index, 0, GetCount());
    std::vector<std::unique_ptr<RowRecord>> copies;
    copies.reserve(other.rows_.size());
    for (const auto& row : other.rows_) {
        auto copy = std::make_unique<RowRecord>(*row, 0);
        if (newKeys) copy->SetRowKey(NextRowKey());
        copies.push_back(std::move(copy));
    }
    rows_.insert(rows_.begin() + at, std::make_move_iterator(copies.begin()),
                 std::make_move_iterator(copies.end()));
}

void RigaList::AppendAll(const RigaList& other, bool newKeys) {
    // Counted first, so appending a list to itself copies each row once.
    const int n = other.GetCount();
    rows_.reserve(rows_.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        auto copy = std::make_unique<RowRecord>(*other.rows_[size_t(i)], 0);
        if (newKeys) copy->SetRowKey(NextRowKey());
        rows_.push_back(std::move(copy));
    }
}

bool RigaList::DeleteAt(int index) {
    if (!RowAt(index)) return false;
    rows_.erase(rows_.begin() + index);
    return true;
}

int RigaList::DeleteRange(int index, int count) {
    if (index < 0 || index >= GetCount() || count <= 0) return 0;
    // The count is capped to the rows that exist; with 10 rows, index 8 and count 5 give n = 2,
    // removing rows 8 and 9.
    const int n = std::min(count, GetCount() - index);
    rows_.erase(rows_.begin() + index, rows_.begin() + index + n);
    return n;
}

bool RigaList::ReplaceAt(int index, const RowRecord& row) {
    RowRecord* target = RowAt(index);
    if (!target) return false;
    *target = row;
    return true;
}

bool RigaList::GetRow(int index, RowRecord& out) const {
    const RowRecord* row = RowAt(index);
    if (!row) return false;
    out = *row;
    return true;
}

// ---- Cells

bool RigaList::GetCellText(int index, int column, CStringW& out) const {
    const RowRecord* row = RowAt(index);
    if (!row) {
        // Clearing the output keeps a caller from reading text left over from an earlier row.
        out.Clear();
        return false;
    }
    return row->GetCellText(column, out);
}

int RigaList::SetCellText(int index, int column, const CStringW& text) {
    RowRecord* row = RowAt(index);
    // The writers return kMissingRow for a bad index, otherwise whatever the row's own writer
    // returns.
    return row ? row->SetCellText(column, text) : kMissingRow;
}

int RigaList::ApplyAmount(int index, int column, const CStringW& amount, int decimals, int roundingType,
                          int op) {
    RowRecord* row = RowAt(index);
    return row ? row->ApplyAmount(column, amount, decimals, roundingType, op) : kMissingRow;
}

int RigaList::SetInputText(int index, int column, const CStringW& text) {
    RowRecord* row = RowAt(index);
    return row ? row->SetInputText(column, text) : kMissingRow;
}

bool RigaList::RemoveCell(int index, int column) {
    RowRecord* row = RowAt(index);
    if (!row) return false;
    row->RemoveColumn(column);
    return true;
}

bool RigaList::RemoveColumnFromAll(int column) {
    for (auto& row : rows_)
        row->RemoveColumn(column);
    return true;
}

void RigaList::RenameColumn(int oldColumn, int newColumn) {
    for (auto& row : rows_)
        row->RenameColumn(oldColumn, newColumn);
}

bool RigaList::ReformatColumn(int column, int decimals, int roundingType, bool keepZero) {
    // A column that is not a valid field key is left alone and still reported as success.
    if (!ContCampo::IsValidFieldKey(column)) return true;
    CStringW text;
    AmountDecimal amount;
    for (auto& row : rows_) {
        row->GetCellText(column, text);
        if (!text.HasText()) continue;
        text.ToDecimal(amount);
        text.SetDecimal(amount, decimals, roundingType, keepZero);
        // The write goes through the if-changed setter, so a value already in the target format is
        // not written again.
        row->SetCellTextIfChanged(column, text);
    }
    return true;
}

// ---- Attributes

bool RigaList::SetRowState(int index, int state) {
    RowRecord* row = RowAt(index);
    return row && row->SetState(state);
}

bool RigaList::IsRowProtected(int index) const {
    const RowRecord* row = RowAt(index);
    // A missing row counts as protected, so a caller that refuses edits to protected rows also
    // refuses a bad index.
    return !row || row->GetProtection() != RowRecord::kNotProtected;
}

// ---- Counting and finding

int RigaList::CountRows(int what, int column) const {
    return int(std::count_if(rows_.begin(), rows_.end(), [&](const auto& row) {
        switch (what) {
        case kCountErrors:
            return row->GetState() == RowRecord::kStateError;
        case kCountMessages:
            return row->GetState() == RowRecord::kStateMessage;
        case kCountProtected:
            return row->GetProtection() == RowRecord::kProtected;
        case kCountLocked:
            return row->GetProtection() == RowRecord::kLocked;
        case kCountInColumn:
            return row->HasAnyColumn(column, 0, 0);
        // An unknown selector matches no row, so the count is 0.
        default:
            return false;
        }
    }));
}

int RigaList::CountRowsWithText(int column, const CStringW& text, int maxCount) const {
    if (column <= 0) return 0;
    int count = 0;
    for (const auto& row : rows_) {
        if (!row->CellEquals(column, text)) continue;
        // Because count is at least 1 here, a maxCount of 0 or less never stops the loop. A
        // maxCount of 2 stops at the second match.
        if (++count == maxCount) break;
    }
    return count;
}

bool RigaList::AnyRowHasColumns(int c1, int c2, int c3) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const auto& row) { return row->Values().HasAnyKey(c1, c2, c3); });
}

int RigaList::FindByOriginalRow(int sourceRow) const {
    if (sourceRow < 0) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (rows_[size_t(i)]->GetSourceRow() == sourceRow) return i;
    return -1;
}

bool RigaList::FindRowByText(int column, const CStringW& text, int& out) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (rows_[size_t(i)]->CellEquals(column, text)) {
            out = i;
            return true;
        }
    }
    out = -1;
    return false;
}

bool RigaList::BuildKeyIndex(RowKeyIndex* index, int keyColumn) const {
    if (!index) return false;
    index->Clear();
    // The index is cleared before this check, so keyColumn 0 leaves it empty as well as returning
    // false.
    if (keyColumn == 0) return false;
    index->Reserve(GetCount());
    CStringW key;
    for (int i = 0; i < GetCount(); ++i) {
        rows_[size_t(i)]->GetCellText(keyColumn, key);
        // A duplicate key text keeps pointing at its first row.
        if (key.HasText()) index->AddIfAbsent(key, i);
    }
    return true;
}

RigaList& RigaList::AssignSelection(const RigaList& other, const ExtractionCondition* keep) {
    if (this == &other) return *this;
    Clear();
    const bool all = !keep || keep->IsAllRows();
    CStringW text;
    for (size_t i = 0; i < other.rows_.size(); ++i) {
        const RowRecord& row = *other.rows_[i];
        if (!all) {
            row.GetCellText(keep->GetColumn(), text);
            if (!keep->Matches(text)) continue;
        }
        auto copy = std::make_unique<RowRecord>(row, 0);
        copy->SetProtection(RowRecord::kProtected);
        // The source row is the row's index in other, which FindByOriginalRow later looks up.
        copy->SetSourceRow(int(i));
        rows_.push_back(std::move(copy));
    }
    lastRowKey_ = other.lastRowKey_;
    kind_ = other.kind_;
    return *this;
}

bool RigaList::RemoveRowsNotMatching(const ExtractionCondition& condition) {
    if (condition.IsAllRows()) return false;
    CStringW text;
    // stable_partition keeps the matching rows in their original order at the front, and the
    // returned iterator marks where the rejected rows begin.
    const auto kept = std::stable_partition(rows_.begin(), rows_.end(), [&](const auto& row) {
        row->GetCellText(condition.GetColumn(), text);
        return condition.Matches(text);
    });
    const bool removed = kept != rows_.end();
    rows_.erase(kept, rows_.end());
    return removed;
}

// ---- Sorting and digests

bool RigaList::Reorder(const std::vector<int>& order) {
    if (order.size() != rows_.size()) return false;
    std::vector<bool> seen(rows_.size(), false);
    // The whole permutation is validated before anything moves, so a bad order leaves the list
    // untouched. Example: order {2, 0, 1} yields old rows 2, 0, 1.
    for (int index : order) {
        if (index < 0 || size_t(index) >= rows_.size() || seen[size_t(index)]) return false;
        seen[size_t(index)] = true;
    }
    std::vector<std::unique_ptr<RowRecord>> moved;
    moved.reserve(rows_.size());
    for (int index : order)
        moved.push_back(std::move(rows_[size_t(index)]));
    rows_ = std::move(moved);
    return true;
}

void RigaList::Sort(const StruCampiChiaviSort& request) {
    // The last slot naming a column bounds the keys; the slots before it are
    // used even when they name none (every row then has the same empty value).
    int used = 0;
    for (int i = 0; i < StruCampiChiaviSort::kKeyCount; ++i)
        if (request.key[i] > 0) used = i + 1;
    // No usable key or fewer than two rows means nothing can change order.
    if (used == 0 || rows_.size() < 2) return;

    TipoRigaSortContainer records;
    {
        RigaListProgressScope progress(GetCount());
        CStringW text;
        for (int i = 0; i < GetCount(); ++i) {
            // Each record holds the address of the row's owning pointer in rows_, and these
            // addresses come back from GetSortedRows as the void* slots.
            SortRow* record = records.AddRow(&rows_[size_t(i)], i);
            for (int position = 0; position < used; ++position) {
                text.Clear();
                if (request.key[position] > 0) rows_[size_t(i)]->GetCellText(request.key[position], text);
                // Example: keys {3, 0, 5, 0, ...} give used = 3, so slot 1 stores an empty text
                // between columns 3 and 5.
                record->SetValue(request, position, text);
            }
            progress.Step();
        }
    }
    // This count check and the size check on the sorted order both return before any pointer is
    // moved, so an incomplete result leaves rows_ as it was.
    if (records.GetCount() != GetCount()) return;

    const std::vector<void*> order = request.selectedRowsOnly
                                         ? records.GetSortedRows(request.firstRow, request.lastRow)
                                         : records.GetSortedRows(0, -1);
    if (order.size() != rows_.size()) return;
    RigaListProgressScope progress(GetCount());
    std::vector<std::unique_ptr<RowRecord>> sorted;
    sorted.reserve(rows_.size());
    for (void* slot : order) {
        // Moving out of each slot empties that element of rows_; the old vector is then replaced
        // wholesale by sorted.
        sorted.push_back(std::move(*static_cast<std::unique_ptr<RowRecord>*>(slot)));
        progress.Step();
    }
    rows_ = std::move(sorted);
}

void RigaList::ChainHash(CStringW& out, const ContCampo& columns, bool lockedOnly) const {
    out.Clear();
    // A missing key of the columns bag reads as column 0, which adds nothing.
    std::vector<int> order(size_t(std::max(columns.MaxKey(), 0)));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = columns.GetLong(int(i) + 1);
    CStringW text;
    CStringW value;
    for (const auto& row : rows_) {
        if (lockedOnly && row->GetProtection() != RowRecord::kLocked) continue;
        text.Clear();
        for (int column : order) {
            row->GetCellText(column, value);
            text += value;
        }
        // Appending the previous digest chains the rows, so both the values and the order of the
        // rows affect the final result. When no row qualifies, out stays empty.
        text += out;
        text.GetMd5Hex(out, false);
    }
}
