#pragma once
// The balances of a file's accounts and categories, read in one pass over the
// rows of both tables into contiguous storage. The rows lie scattered over the
// heap and are read once, in order; comparing two files then looks each code
// up here once, in a table small enough to stay in the processor's caches.

#include "core/CStringW.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ODTabDati;

class AccountBalanceTable {
public:
    // Replaces the contents with the codes of accounts, then categories (a
    // null table adds none), in the order a selection list filled from them
    // lists them: a code at the first row holding it, rows whose code is empty
    // or begins with ':' left out. Each code keeps the row FindAccountOrCategory
    // finds: its first row in categories, else its first row in accounts.
    void Read(const ODTabDati* accounts, const ODTabDati* categories);

    int GetCount() const { return int(entries_.size()); }
    // The entry holding code; -1 when none does.
    int Find(std::u16string_view code) const;

    // Entry i (0 <= i < GetCount()): its table (100 accounts, 101 categories),
    // its row there and the texts of the row's code, 1025 balance, 1026 debit
    // and 1027 credit as stored. The views stay valid until the next Read.
    int TableId(int i) const { return entries_[size_t(i)].tableId; }
    int Row(int i) const { return entries_[size_t(i)].row; }
    std::u16string_view Code(int i) const { return Text(i, kCode); }
    std::u16string_view Balance(int i) const { return Text(i, kBalance); }
    std::u16string_view Debit(int i) const { return Text(i, kDebit); }
    std::u16string_view Credit(int i) const { return Text(i, kCredit); }

private:
    enum Part { kCode, kBalance, kDebit, kCredit, kParts };
    struct Entry {
        uint64_t hash = 0;
        uint32_t offset = 0; // of the code in texts_; the amounts follow it
        uint32_t length[kParts] = {};
        int32_t row = -1;
        int32_t tableId = 0;
    };

    std::u16string_view Text(int i, Part part) const;
    // The slot holding code's entry, or the free slot where it would go.
    size_t Probe(std::u16string_view code, uint64_t hash) const;
    // A row's cells as read, before its code is looked up.
    struct PendingRow {
        int row = -1;
        uint64_t hash = 0;
        std::u16string_view cells[kParts];
        // The rare cell that cannot be read in place.
        CStringW scratch[kParts];
    };
    void ReadTable(const ODTabDati* table);
    // A new entry for the row, or the existing one taken over by a category.
    void Take(int tableId, const PendingRow& pending);

    std::vector<Entry> entries_;
    std::vector<char16_t> texts_;
    // Open addressing, linear probing, at most 3/4 full: entry index + 1
    // (0 a free slot), next to the high half of the entry's hash.
    struct Slot {
        uint32_t tag = 0;
        uint32_t entry = 0;
    };
    std::vector<Slot> slots_;
};
