#pragma once
// Index of a table's key column: key text -> index of the first row holding
// it. Lookups stay O(1) in tables of any size: an open-addressing hash table
// that doubles before it is half full. A slot holds a short key itself (the
// usual account and code numbers), so most lookups read one slot and nothing
// else; longer keys sit in one shared buffer. Filled by RigaList::BuildKeyIndex.

#include "core/CStringW.h"

#include <cstdint>
#include <string_view>
#include <vector>

class RowKeyIndex {
public:
    RowKeyIndex() = default;

    // Row index of key; -1 when absent.
    int Find(const CStringW& key) const { return Find(key.Characters()); }
    int Find(std::u16string_view key) const;
    bool Contains(const CStringW& key) const { return Find(key) >= 0; }
    int GetCount() const { return count_; }
    void Clear();
    // Room for count keys without growing.
    void Reserve(int count);
    // Adds (key, row) unless the key is present; true when added. A negative
    // row is no row and is not added.
    bool AddIfAbsent(const CStringW& key, int row) { return AddIfAbsent(key.Characters(), row); }
    bool AddIfAbsent(std::u16string_view key, int row);

private:
    static constexpr unsigned kInlineUnits = 8;
    struct Slot {
        uint32_t tag = 0; // high half of the key's hash
        int32_t row = -1; // -1: the slot is free
        uint32_t length = 0;
        uint32_t offset = 0; // in keys_, for keys longer than kInlineUnits
        char16_t units[kInlineUnits] = {};
    };

    static uint64_t HashOf(std::u16string_view key);
    std::u16string_view KeyOf(const Slot& slot) const;
    // The slot holding key, or the free slot where it would go.
    size_t Probe(std::u16string_view key, uint64_t hash) const;
    void Grow(size_t capacity);

    std::vector<Slot> slots_; // size a power of two, or empty
    std::vector<char16_t> keys_;
    int count_ = 0;
};
