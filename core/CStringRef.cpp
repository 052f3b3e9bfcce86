/*
 * Implements the record operations declared in CStringRef.h for char and char16_t, together with
 * start-up and tear-down of the string globals. A header is allocated with new and its character
 * buffer separately with malloc, sized by RoundCapacity64. AcquireRecord and ReleaseRecord go
 * through the pool whenever ListaCStringRefSalvati::Instance returns one, and otherwise fall back
 * to MakeRecordWithCapacity and DeleteRecord. InitStringGlobals creates the pool before the two
 * permanent empty records. DestroyStringGlobals deletes the pool first and retires the empty
 * records instead of freeing them.
 */
#include "core/CStringRef.h"

#include "core/ListaCStringRefSalvati.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Picks g_sharedEmptyA or g_sharedEmptyW by character size.
template <typename CharT> std::atomic<CStringRef<CharT>*>& SharedEmpty() { return SharedEmptySlot<CharT>(); }

// The shared empty records of an earlier start-up of the string globals.
template <typename CharT> CStringRef<CharT>*& RetiredEmpty() {
    static CStringRef<CharT>* retired = nullptr;
    return retired;
}

// The count is set before InitStringGlobals publishes the record through its atomic slot, so a
// relaxed store is enough. From then on, AddReference and ReleaseRecord skip the record because
// permanent is true.
template <typename CharT> CStringRef<CharT>* MakePermanent(CStringRef<CharT>* r) {
    r->permanent = true;
    r->refCount.store(kPermanentCount, std::memory_order_relaxed);
    return r;
}

// The product is taken in size_t, so a capacity near 2^32 times two bytes cannot wrap. A null
// result is passed on to the callers.
template <typename CharT> CharT* AllocChars(uint32_t capacity) {
    return static_cast<CharT*>(std::malloc(size_t(capacity) * sizeof(CharT)));
}

} // namespace

template <typename CharT> CStringRef<CharT>* MakeRecordEmpty() { return new CStringRef<CharT>(); }

template <typename CharT> CStringRef<CharT>* MakeRecordWithCapacity(uint32_t n) {
    auto* r = new CStringRef<CharT>();
    if (n == 0) return r;
    // For example, 65 rounds to 128 and 64 stays 64. A request of 0xFFFFFFC1 rounds past 2^32 to
    // 0, which the next line catches.
    uint32_t cap = RoundCapacity64(n);
    if (cap < n) return r; // n near 2^32: no such buffer
    CharT* p = AllocChars<CharT>(cap);
    if (!p) return r;
    p[0] = 0;
    if constexpr (sizeof(CharT) == 2) p[1] = 0;
    r->chars = p;
    r->capacity = cap;
    return r;
}

// The copy takes the source's capacity, not its length, and copies length + 1 units so that the
// terminator comes along. If either side has no buffer, the copy stays empty.
template <typename CharT> CStringRef<CharT>* MakeRecordCopy(const CStringRef<CharT>& src) {
    auto* r = MakeRecordWithCapacity<CharT>(src.capacity);
    if (r->chars && src.chars) {
        std::memcpy(r->chars, src.chars, (size_t(src.length) + 1) * sizeof(CharT));
        r->length = src.length;
    }
    return r;
}

// n counts units including the terminator. For example, a record of capacity 128 and length 100
// resized with n = 50 is reallocated to 64 units, its length is cut to 63 and the terminator is
// rewritten there. On every failure path the record is left untouched.
template <typename CharT> bool ResizeRecord(CStringRef<CharT>& r, uint32_t n) {
    if (n == 0xFFFFFFFFu) return false;
    if (n == 0) {
        FreeRecordBuffer(r);
        return true;
    }
    if (n == r.capacity) return true;
    uint32_t cap = RoundCapacity64(n);
    if (cap < n) return false; // rounding would wrap past 2^32
    if (r.chars) {
        auto* p = static_cast<CharT*>(std::realloc(r.chars, size_t(cap) * sizeof(CharT)));
        if (!p) return false;
        r.chars = p;
        r.capacity = cap;
        if (r.length >= cap) r.length = cap - 1;
        r.chars[r.length] = 0;
    } else {
        CharT* p = AllocChars<CharT>(cap);
        if (!p) return false;
        p[0] = 0;
        r.chars = p;
        r.capacity = cap;
        r.length = 0;
    }
    return true;
}

template <typename CharT> void FreeRecordBuffer(CStringRef<CharT>& r) {
    std::free(r.chars);
    r.chars = nullptr;
    r.capacity = 0;
    r.length = 0;
}

template <typename CharT> void DeleteRecord(CStringRef<CharT>* r) {
    if (!r) return;
    std::free(r->chars);
    delete r;
}

template <typename CharT> CStringRef<CharT>* AcquireRecord(uint32_t n) {
    if (auto* pool = ListaCStringRefSalvati::Instance()) return pool->Get<CharT>(n);
    return MakeRecordWithCapacity<CharT>(n);
}

template <typename CharT> void ReleaseRecord(CStringRef<CharT>* r) {
    if (!r || r->permanent) return;
    // Only the caller whose decrement takes the count from 1 to 0 recycles the record. acq_rel
    // makes the other holders' writes visible before the buffer is reused.
    if (r->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (auto* pool = ListaCStringRefSalvati::Instance())
        pool->Put<CharT>(r);
    else
        DeleteRecord(r);
}

// The result is false for null, and also false for a retired empty record once
// DestroyStringGlobals has cleared the slot.
template <typename CharT> bool IsSharedEmptyRecord(const CStringRef<CharT>* r) {
    return r && r == SharedEmpty<CharT>().load(std::memory_order_acquire);
}

// Explicit instantiations for both character kinds, so that the declarations in CStringRef.h link
// against the definitions here.
#define ORV_INSTANTIATE(CharT)                                                                              \
    template CStringRef<CharT>* MakeRecordEmpty<CharT>();                                                   \
    template CStringRef<CharT>* MakeRecordWithCapacity<CharT>(uint32_t);                                    \
    template CStringRef<CharT>* MakeRecordCopy<CharT>(const CStringRef<CharT>&);                            \
    template bool ResizeRecord<CharT>(CStringRef<CharT>&, uint32_t);                                        \
    template void FreeRecordBuffer<CharT>(CStringRef<CharT>&);                                              \
    template void DeleteRecord<CharT>(CStringRef<CharT>*);                                                  \
    template CStringRef<CharT>* AcquireRecord<CharT>(uint32_t);                                             \
    template void ReleaseRecord<CharT>(CStringRef<CharT>*);                                                 \
    template bool IsSharedEmptyRecord<CharT>(const CStringRef<CharT>*);
ORV_INSTANTIATE(char16_t)
ORV_INSTANTIATE(char)
#undef ORV_INSTANTIATE

namespace {
std::atomic<ListaCStringRefSalvati*> g_pool{nullptr};
}

// Returns null before InitStringGlobals and after DestroyStringGlobals; the record functions then
// allocate and free directly.
ListaCStringRefSalvati* ListaCStringRefSalvati::Instance() { return g_pool.load(std::memory_order_acquire); }

void InitStringGlobals() {
    // The char16_t slot is filled last, so once it is set the start-up has already run.
    if (g_sharedEmptyW.load()) return;
    // An earlier pool, if any, goes first.
    delete g_pool.exchange(nullptr);
    g_pool.store(new ListaCStringRefSalvati());
    g_sharedEmptyA.store(MakePermanent(MakeRecordEmpty<char>()));
    g_sharedEmptyW.store(MakePermanent(MakeRecordEmpty<char16_t>()));
}

template <typename CharT> static void DropSharedEmpty() {
    // Texts may still refer to it (globals destroyed later): it stays, reachable
    // from here, until the process ends.
    if (CStringRef<CharT>* e = SharedEmpty<CharT>().exchange(nullptr)) RetiredEmpty<CharT>() = e;
}

void DestroyStringGlobals() {
    // Because the pool is gone first, any record released afterwards goes through DeleteRecord.
    delete g_pool.exchange(nullptr);
    DropSharedEmpty<char>();
    DropSharedEmpty<char16_t>();
}
