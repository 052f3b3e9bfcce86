#pragma once
// Reference-counted character buffers shared by the text types and the value
// bag. A record is a small header plus a separate buffer of `capacity`
// characters (terminator counted); capacity is 0 or a multiple of 64.

#include <atomic>
#include <cstdint>

template <typename CharT> struct CStringRef {
    // Atomic so that texts handed to a download thread can be released there.
    std::atomic<int32_t> refCount{1};
    uint32_t length = 0;
    uint32_t capacity = 0;
    // The shared empty records live as long as the process and are never
    // counted: every empty text refers to them, and counting them was a large
    // share of the time of a whole-file pass. Their count stays at
    // kPermanentCount, so they always read as shared and are never written.
    bool permanent = false;
    // Set while a value bag's item index may describe this buffer: the text
    // operations then tell the index before they change it (see ContCampo).
    bool indexed = false;
    CharT* chars = nullptr;
};

constexpr int32_t kPermanentCount = int32_t(1) << 30;

// One more reference to r (none is counted for a permanent record).
template <typename CharT> inline void AddReference(CStringRef<CharT>* r) {
    if (!r->permanent) r->refCount.fetch_add(1, std::memory_order_relaxed);
}

using CStringRefW = CStringRef<char16_t>;
using CStringRefA = CStringRef<char>;

// round64(n) = ((n - 1) with the low six bits cleared) + 64, for n > 0.
inline uint32_t RoundCapacity64(uint32_t n) { return n == 0 ? 0 : ((n - 1) & ~uint32_t(63)) + 64; }

// Record operations, the same for both kinds. Allocation failure leaves the
// record without a buffer (capacity 0) or, for resizes, unchanged.
template <typename CharT> CStringRef<CharT>* MakeRecordEmpty();
template <typename CharT> CStringRef<CharT>* MakeRecordWithCapacity(uint32_t n);
template <typename CharT> CStringRef<CharT>* MakeRecordCopy(const CStringRef<CharT>& r);
// Resizes an unshared record to round64(n); false when n is 2^32 - 1 or memory is short.
template <typename CharT> bool ResizeRecord(CStringRef<CharT>& r, uint32_t n);
template <typename CharT> void FreeRecordBuffer(CStringRef<CharT>& r);
template <typename CharT> void DeleteRecord(CStringRef<CharT>* r);

// A record for a text that needs room for n characters: from the pool when it
// exists, else new.
template <typename CharT> CStringRef<CharT>* AcquireRecord(uint32_t n);
// Drops one reference; the last one hands the record to the pool or frees it.
template <typename CharT> void ReleaseRecord(CStringRef<CharT>* r);
// A reference to the shared empty record of the kind (count + 1), or, before the
// string globals exist or after they are gone, a record of its own from
// AcquireRecord(0).
template <typename CharT> inline CStringRef<CharT>* AcquireEmptyRecord();
// True when r is the shared empty record of its kind.
template <typename CharT> bool IsSharedEmptyRecord(const CStringRef<CharT>* r);

// The pool and the two shared empty records, in the order the core start-up
// needs them; a second Init does nothing.
void InitStringGlobals();
void DestroyStringGlobals();

// Where the shared empty record of each kind is kept (null outside the
// string globals' lifetime). Inline, so that making an empty text and
// letting it go cost no call.
inline std::atomic<CStringRefW*> g_sharedEmptyW{nullptr};
inline std::atomic<CStringRefA*> g_sharedEmptyA{nullptr};
template <typename CharT> inline std::atomic<CStringRef<CharT>*>& SharedEmptySlot() {
    if constexpr (sizeof(CharT) == 2)
        return g_sharedEmptyW;
    else
        return g_sharedEmptyA;
}

template <typename CharT> inline CStringRef<CharT>* AcquireEmptyRecord() {
    if (auto* e = SharedEmptySlot<CharT>().load(std::memory_order_acquire)) return e;
    return AcquireRecord<CharT>(0);
}
