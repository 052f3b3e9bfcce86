#include "core/ListaCStringRefSalvati.h"

#include <malloc.h>

#include <thread>

ListaCStringRefSalvati::~ListaCStringRefSalvati() {
    FreeAll();
}

template <typename CharT>
CStringRef<CharT>* ListaCStringRefSalvati::Get(CStringRef<CharT>* (&slots)[kSlots], int& count, uint32_t n) {
    if (pooled_.load(std::memory_order_relaxed) > 0 && TryTake()) {
        // The newest record that is large enough; the top of the stack fills its place.
        for (int i = count - 1; i >= 0; --i) {
            CStringRef<CharT>* r = slots[i];
            if (r->capacity < n) continue;
            slots[i] = slots[--count];
            slots[count] = nullptr;
            // Only the holder of the flag changes the count: no locked add needed.
            pooled_.store(pooled_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
            GiveBack();
            r->length = 0;
            r->indexed = false;
            if (r->chars) r->chars[0] = 0;
            r->refCount.store(1, std::memory_order_relaxed);
            return r;
        }
        GiveBack();
    }
    return MakeRecordWithCapacity<CharT>(n);
}

template <typename CharT>
void ListaCStringRefSalvati::Put(CStringRef<CharT>* (&slots)[kSlots], int& count, CStringRef<CharT>* r) {
    if (!r) return;
    const int pooled = pooled_.load(std::memory_order_relaxed);
    // Above 100 pooled records, the smallest buffers are no longer worth keeping.
    const bool keep =
        r->capacity <= kMaxPooledCapacity && (pooled <= 100 || r->capacity >= 100) && pooled < kSlots;
    if (keep && TryTake()) {
        if (count < kSlots) {
            slots[count++] = r;
            pooled_.store(pooled_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            GiveBack();
            return;
        }
        GiveBack();
    }
    DeleteRecord(r);
}

// The inline GetW/PutW/GetA/PutA of the header call these; an optimised build
// may inline them away here, so both character types are instantiated explicitly.
template CStringRefW* ListaCStringRefSalvati::Get(CStringRefW* (&)[kSlots], int&, uint32_t);
template CStringRefA* ListaCStringRefSalvati::Get(CStringRefA* (&)[kSlots], int&, uint32_t);
template void ListaCStringRefSalvati::Put(CStringRefW* (&)[kSlots], int&, CStringRefW*);
template void ListaCStringRefSalvati::Put(CStringRefA* (&)[kSlots], int&, CStringRefA*);

template <> CStringRefW* ListaCStringRefSalvati::Get<char16_t>(uint32_t n) {
    return Get(wide_, wideCount_, n);
}
template <> CStringRefA* ListaCStringRefSalvati::Get<char>(uint32_t n) {
    return Get(narrow_, narrowCount_, n);
}
template <> void ListaCStringRefSalvati::Put<char16_t>(CStringRefW* r) {
    Put(wide_, wideCount_, r);
}
template <> void ListaCStringRefSalvati::Put<char>(CStringRefA* r) {
    Put(narrow_, narrowCount_, r);
}

void ListaCStringRefSalvati::FreeAll() {
    // Waits for a thread that is working on the slots; it gives them back at once.
    while (!TryTake())
        std::this_thread::yield();
    for (auto& slot : narrow_) {
        DeleteRecord(slot);
        slot = nullptr;
    }
    for (auto& slot : wide_) {
        DeleteRecord(slot);
        slot = nullptr;
    }
    narrowCount_ = wideCount_ = 0;
    pooled_.store(0, std::memory_order_relaxed);
    GiveBack();
}

void TrimStringPool() {
    if (auto* pool = ListaCStringRefSalvati::Instance()) pool->FreeAll();
    malloc_trim(0);
}
