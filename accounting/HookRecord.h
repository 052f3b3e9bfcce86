#pragma once
// The record a cell hook analyses a row into, kept from call to call so that
// its texts keep their buffers (a recheck runs the hook once per row). A hook
// running inside another (never expected) gets a record of its own.

#include <optional>

template <class Record> class HookRecord {
public:
    // The record for one run of the hook, given back when the lease ends.
    class Lease {
    public:
        explicit Lease(HookRecord& owner) : owner_(owner), shared_(!owner.inUse_) {
            if (shared_)
                owner_.inUse_ = true;
            else
                own_.emplace();
        }
        ~Lease() {
            if (shared_) owner_.inUse_ = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Record& operator*() { return shared_ ? owner_.record_ : *own_; }

    private:
        HookRecord& owner_;
        bool shared_;
        std::optional<Record> own_;
    };

private:
    Record record_;
    bool inUse_ = false;
};
