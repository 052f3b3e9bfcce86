#include "core/ListaCStringRefSalvati.h"

#include <malloc.h>

ListaCStringRefSalvati::~ListaCStringRefSalvati() { FreeAll(); }

template <typename CharT>
CStringRef<CharT>* ListaCStringRefSalvati::Get(CStringRef<CharT>* (&slots)[kSlots], uint32_t n) {
    if (pooled_.load(std::memory_order_relaxed) > 0 && busy_.try_lock()) {
        for (auto& slot : slots) {
            CStringRef<CharT>* r = slot;
            if (r && r->capacity >= n) {
                slot = nullptr;
                pooled_.fetch_sub(1, std::memory_order_relaxed);
                busy_.unlock();
                r->length = 0;
                if (r->chars) r->chars[0] = 0;
                r->refCount.store(1, std::memory_order_relaxed);
                return r;
            }
        }
        busy_.unlock();
    }
    return MakeRecordWithCapacity<CharT>(n);
}

template <typename CharT>
void ListaCStringRefSalvati::Put(CStringRef<CharT>* (&slots)[kSlots], CStringRef<CharT>* r) {
    if (!r) return;
    const int pooled = pooled_.load(std::memory_order_relaxed);
    // Above 100 pooled records, the smallest buffers are no longer worth keeping.
    const bool keep = r->capacity <= kMaxPooledCapacity && (pooled <= 100 || r->capacity >= 100) &&
                      pooled < kSlots;
    if (keep && busy_.try_lock()) {
        for (auto& slot : slots) {
            if (!slot) {
                slot = r;
                pooled_.fetch_add(1, std::memory_order_relaxed);
                busy_.unlock();
                return;
            }
        }
        busy_.unlock();
    }
    DeleteRecord(r);
}

// The inline GetW/PutW/GetA/PutA of the header call these; an optimised build
// may inline them away here, so both character types are instantiated explicitly.
template CStringRefW* ListaCStringRefSalvati::Get(CStringRefW* (&)[kSlots], uint32_t);
template CStringRefA* ListaCStringRefSalvati::Get(CStringRefA* (&)[kSlots], uint32_t);
template void ListaCStringRefSalvati::Put(CStringRefW* (&)[kSlots], CStringRefW*);
template void ListaCStringRefSalvati::Put(CStringRefA* (&)[kSlots], CStringRefA*);

template <> CStringRefW* ListaCStringRefSalvati::Get<char16_t>(uint32_t n) { return Get(wide_, n); }
template <> CStringRefA* ListaCStringRefSalvati::Get<char>(uint32_t n) { return Get(narrow_, n); }
template <> void ListaCStringRefSalvati::Put<char16_t>(CStringRefW* r) { Put(wide_, r); }
template <> void ListaCStringRefSalvati::Put<char>(CStringRefA* r) { Put(narrow_, r); }

void ListaCStringRefSalvati::FreeAll() {
    // Waits for a thread that is working on the slots; it gives them back at once.
    std::lock_guard<std::mutex> lock(busy_);
    for (auto& slot : narrow_) {
        DeleteRecord(slot);
        slot = nullptr;
    }
    for (auto& slot : wide_) {
        DeleteRecord(slot);
        slot = nullptr;
    }
    pooled_.store(0, std::memory_order_relaxed);
}

void TrimStringPool() {
    if (auto* pool = ListaCStringRefSalvati::Instance()) pool->FreeAll();
    malloc_trim(0);
}
