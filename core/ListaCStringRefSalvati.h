#pragma once
// Process-wide pool that recycles small and medium text buffers, so that the
// many short-lived texts of a recalculation do not each cost an allocation.
// A thread that finds the pool in use bypasses it instead of waiting.

#include "core/CStringRef.h"

#include <mutex>

class ListaCStringRefSalvati {
public:
    static constexpr int kSlots = 200;
    static constexpr uint32_t kMaxPooledCapacity = 1024;

    ListaCStringRefSalvati() = default;
    ~ListaCStringRefSalvati();
    ListaCStringRefSalvati(const ListaCStringRefSalvati&) = delete;
    ListaCStringRefSalvati& operator=(const ListaCStringRefSalvati&) = delete;

    // The process's pool, null before InitStringGlobals and after DestroyStringGlobals.
    static ListaCStringRefSalvati* Instance();

    CStringRefW* GetW(uint32_t n) { return Get(wide_, n); }
    CStringRefA* GetA(uint32_t n) { return Get(narrow_, n); }
    void PutW(CStringRefW* r) { Put(wide_, r); }
    void PutA(CStringRefA* r) { Put(narrow_, r); }
    template <typename CharT> CStringRef<CharT>* Get(uint32_t n);
    template <typename CharT> void Put(CStringRef<CharT>* r);

    void FreeAll();
    int PooledCount() const { return pooled_.load(std::memory_order_relaxed); }

    // For tests: holds the pool as another thread would while it works on the slots.
    bool TryTake() { return busy_.try_lock(); }
    void GiveBack() { busy_.unlock(); }

private:
    template <typename CharT> CStringRef<CharT>* Get(CStringRef<CharT>* (&slots)[kSlots], uint32_t n);
    template <typename CharT> void Put(CStringRef<CharT>* (&slots)[kSlots], CStringRef<CharT>* r);

    std::mutex busy_;
    CStringRefA* narrow_[kSlots] = {};
    CStringRefW* wide_[kSlots] = {};
    std::atomic<int> pooled_{0};

    friend void InitStringGlobals();
    friend void DestroyStringGlobals();
};

// Frees every pooled record and returns free memory to the system.
void TrimStringPool();

template <> CStringRefW* ListaCStringRefSalvati::Get<char16_t>(uint32_t n);
template <> CStringRefA* ListaCStringRefSalvati::Get<char>(uint32_t n);
template <> void ListaCStringRefSalvati::Put<char16_t>(CStringRefW* r);
template <> void ListaCStringRefSalvati::Put<char>(CStringRefA* r);
