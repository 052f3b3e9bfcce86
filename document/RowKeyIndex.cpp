/*
 * Maps key text to a row number with open addressing and linear probing over a power-of-two slot
 * array. The low bits of the hash pick the first slot; the high 32 bits are kept as a tag, so most
 * mismatches are ruled out without comparing text. Keys of up to 8 units sit in the slot; longer
 * ones are appended to keys_ and located by offset. Nothing is removed before Clear, so a probe
 * chain is never broken by a freed slot.
 */
#include "document/RowKeyIndex.h"

#include <algorithm>
#include <functional>

uint64_t RowKeyIndex::HashOf(std::u16string_view key) {
    return std::hash<std::u16string_view>{}(key);
}

std::u16string_view RowKeyIndex::KeyOf(const Slot& slot) const {
    if (slot.length <= kInlineUnits) return std::u16string_view(slot.units, slot.length);
    return std::u16string_view(keys_.data() + slot.offset, slot.length);
}

size_t RowKeyIndex::Probe(std::u16string_view key, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = uint32_t(hash >> 32);
    // Example: with 16 slots the mask is 15, and a hash whose low bits are 0x2F starts at slot 15,
    // then wraps to 0, 1 and so on. The loop ends because AddIfAbsent keeps at least half the
    // slots free.
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.row < 0) return i;
        if (slot.tag == tag && slot.length == key.size() && KeyOf(slot) == key) return i;
    }
}

int RowKeyIndex::Find(std::u16string_view key) const {
    // Also keeps Probe away from an empty slots_, where the mask would wrap to the largest size_t
    // value.
    if (count_ == 0) return -1;
    return slots_[Probe(key, HashOf(key))].row;
}

void RowKeyIndex::Clear() {
    slots_.clear();
    keys_.clear();
    count_ = 0;
}

void RowKeyIndex::Reserve(int count) {
    if (count <= 0) return;
    size_t capacity = 16;
    // Example: Reserve(20) needs room for 40 slots; capacity goes 16, 32, 64, and 64 slots take 20
    // keys with no growth.
    while (capacity < 2 * size_t(count))
        capacity *= 2;
    if (capacity > slots_.size()) Grow(capacity);
}

void RowKeyIndex::Grow(size_t capacity) {
    // Reinsertion recomputes each hash from the stored key; offsets into keys_ stay valid because
    // keys_ itself is not touched.
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.row < 0) continue;
        const uint64_t hash = HashOf(KeyOf(slot));
        size_t i = size_t(hash) & mask;
        while (slots_[i].row >= 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

bool RowKeyIndex::AddIfAbsent(std::u16string_view key, int row) {
    // The slot stores the length in 32 bits, so a longer key could not be recorded.
    if (row < 0 || key.size() > UINT32_MAX) return false;
    // At most half full, so every probe ends at a free slot.
    if (2 * (size_t(count_) + 1) > slots_.size()) Grow(std::max<size_t>(16, 2 * slots_.size()));
    const uint64_t hash = HashOf(key);
    Slot& slot = slots_[Probe(key, hash)];
    // A key already present keeps its first row; that is what makes the index name the first row
    // holding the key.
    if (slot.row >= 0) return false;
    slot.tag = uint32_t(hash >> 32);
    slot.row = row;
    slot.length = uint32_t(key.size());
    if (key.size() <= kInlineUnits) {
        std::copy(key.begin(), key.end(), slot.units);
    } else {
        slot.offset = uint32_t(keys_.size());
        keys_.insert(keys_.end(), key.begin(), key.end());
    }
    ++count_;
    return true;
}
