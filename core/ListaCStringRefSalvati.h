#pragma once
// Process-wide pool that recycles small and medium text buffers, so that the
// many short-lived texts of a recalculation do not each cost an allocation.
// A thread that finds the pool in use bypasses it instead of waiting. The
// pooled records sit in a stack per character type, so a Get looks only at
// what is pooled and a Put is one store.

#include "core/CStringRef.h"

#include <atomic>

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

    CStringRefW* GetW(uint32_t n) { return Get(wide_, wideCount_, n); }
    CStringRefA* GetA(uint32_t n) { return Get(narrow_, narrowCount_, n); }
    void PutW(CStringRefW* r) { Put(wide_, wideCount_, r); }
    void PutA(CStringRefA* r) { Put(narrow_, narrowCount_, r); }
    template <typename CharT> CStringRef<CharT>* Get(uint32_t n);
    template <typename CharT> void Put(CStringRef<CharT>* r);

    void FreeAll();
    int PooledCount() const { return pooled_.load(std::memory_order_relaxed); }

    // For tests: holds the pool as another thread would while it works on the slots.
    bool TryTake() { return !busy_.test_and_set(std::memory_order_acquire); }
    void GiveBack() { busy_.clear(std::memory_order_release); }

private:
    template <typename CharT>
    CStringRef<CharT>* Get(CStringRef<CharT>* (&slots)[kSlots], int& count, uint32_t n);
    template <typename CharT> void Put(CStringRef<CharT>* (&slots)[kSlots], int& count, CStringRef<CharT>* r);

    // A flag, not a mutex: taking and giving back cost a few instructions,
    // and a thread that finds it set goes around the pool.
    std::atomic_flag busy_;
    // Records 0 .. count - 1 are pooled, the newest last.
    CStringRefA* narrow_[kSlots] = {};
    CStringRefW* wide_[kSlots] = {};
    int narrowCount_ = 0;
    int wideCount_ = 0;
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
