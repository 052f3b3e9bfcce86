#include "accounting/AccountBalanceTable.h"

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kAccountsId = 100;
constexpr int kCategoriesId = 101;
constexpr int kAccountColumn = 1011;
constexpr int kBalanceColumn = 1025;
constexpr int kDebitColumn = 1026;
constexpr int kCreditColumn = 1027;

// Rows and their cells lie wherever the heap put them. Reading one row after
// the other would wait for memory at every row; the rows of a block are
// asked for together first, so that their waits overlap.
constexpr int kBlockRows = 32;
constexpr unsigned kUnitsPerLine = 32;

void AskForBlock(const RigaList& rows, int first, int last) {
    // The rows of the next block, so that their own cells can be asked for
    // at once when its turn comes.
    for (int i = last; i < std::min(rows.GetCount(), last + kBlockRows); ++i)
        __builtin_prefetch(rows.RowAt(i));
    for (int i = first; i < last; ++i) {
        const ContCampo& values = rows.RowAt(i)->Values();
        const char16_t* units = values.GetData();
        const unsigned length = values.GetLength();
        for (unsigned at = 0; at < length; at += kUnitsPerLine)
            __builtin_prefetch(units + at);
        if (length > 0) __builtin_prefetch(units + length - 1);
    }
}

uint64_t HashOf(std::u16string_view code) {
    return std::hash<std::u16string_view>{}(code);
}

// A cell as stored, read without indexing the row's items (each row is read
// once); scratch holds a value with zero units, which the usual read leaves out.
std::u16string_view CellOf(const RowRecord& row, int column, CStringW& scratch) {
    const std::u16string_view units = row.Values().StoredUnits(column);
    if (units.find(u'\0') == std::u16string_view::npos) return units;
    row.GetCellText(column, scratch);
    return scratch.Characters();
}

} // namespace

std::u16string_view AccountBalanceTable::Text(int i, Part part) const {
    const Entry& entry = entries_[size_t(i)];
    size_t at = entry.offset;
    for (int p = 0; p < part; ++p)
        at += entry.length[p];
    return std::u16string_view(texts_.data() + at, entry.length[part]);
}

size_t AccountBalanceTable::Probe(std::u16string_view code, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = uint32_t(hash >> 32);
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return i;
        if (slot.tag == tag && entries_[slot.entry - 1].hash == hash && Code(int(slot.entry - 1)) == code)
            return i;
    }
}

int AccountBalanceTable::Find(std::u16string_view code) const {
    if (entries_.empty() || code.empty()) return -1;
    return int(slots_[Probe(code, HashOf(code))].entry) - 1;
}

void AccountBalanceTable::Read(const ODTabDati* accounts, const ODTabDati* categories) {
    entries_.clear();
    texts_.clear();
    const size_t rows =
        size_t(accounts ? accounts->GetRowCount() : 0) + size_t(categories ? categories->GetRowCount() : 0);
    entries_.reserve(rows);
    // At most three quarters full, so every probe ends at a free slot.
    size_t capacity = 16;
    while (3 * capacity < 4 * rows)
        capacity *= 2;
    slots_.assign(capacity, Slot());
    ReadTable(accounts);
    ReadTable(categories);
}

void AccountBalanceTable::ReadTable(const ODTabDati* table) {
    if (!table) return;
    const RigaList& rows = table->GetRows();
    const int count = rows.GetCount();
    const int tableId = table->GetUnitId();
    const size_t mask = slots_.size() - 1;
    std::vector<PendingRow> pending(size_t(std::min(count, kBlockRows)));
    for (int first = 0; first < count; first += kBlockRows) {
        const int last = std::min(count, first + kBlockRows);
        AskForBlock(rows, first, last);
        // The cells of the block's rows, and the slots their codes go to.
        size_t taken = 0;
        for (int i = first; i < last; ++i) {
            PendingRow& next = pending[taken];
            const RowRecord& row = *rows.RowAt(i);
            const std::u16string_view code = CellOf(row, kAccountColumn, next.scratch[kCode]);
            if (code.empty() || code.front() == u':') continue;
            next.cells[kCode] = code;
            next.cells[kBalance] = CellOf(row, kBalanceColumn, next.scratch[kBalance]);
            next.cells[kDebit] = CellOf(row, kDebitColumn, next.scratch[kDebit]);
            next.cells[kCredit] = CellOf(row, kCreditColumn, next.scratch[kCredit]);
            next.row = i;
            next.hash = HashOf(code);
            __builtin_prefetch(&slots_[size_t(next.hash) & mask]);
            ++taken;
        }
        for (size_t k = 0; k < taken; ++k)
            Take(tableId, pending[k]);
    }
}

void AccountBalanceTable::Take(int tableId, const PendingRow& pending) {
    const std::u16string_view code = pending.cells[kCode];
    Slot& slot = slots_[Probe(code, pending.hash)];
    Entry* entry = nullptr;
    if (slot.entry == 0) {
        entries_.emplace_back();
        entry = &entries_.back();
        entry->hash = pending.hash;
        slot.tag = uint32_t(pending.hash >> 32);
        slot.entry = uint32_t(entries_.size());
    } else {
        // A code met again keeps its first row, unless an account's code
        // turns up in the categories: the category is what a search finds.
        entry = &entries_[slot.entry - 1];
        if (!(entry->tableId == kAccountsId && tableId == kCategoriesId)) return;
    }
    entry->tableId = tableId;
    entry->row = pending.row;
    entry->offset = uint32_t(texts_.size());
    for (int p = kCode; p < kParts; ++p) {
        const std::u16string_view cell = pending.cells[p];
        entry->length[p] = uint32_t(cell.size());
        texts_.insert(texts_.end(), cell.begin(), cell.end());
    }
}
