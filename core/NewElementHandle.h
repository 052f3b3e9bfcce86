#pragma once
// Makes a new element in place: Alloc gives it a storage block and constructs
// it there, Commit hands it to the container. An element still pending when
// the handle goes (or when the next one is allocated) is appended.

#include "core/Container.h"
#include "core/ElementHandle.h"

#include <utility>

class NewElementHandle : public ElementHandle {
public:
    explicit NewElementHandle(Container& container) : container_(container) {}
    ~NewElementHandle() override { Commit(); }

    template <class T, class... Args> T* Alloc(Args&&... args) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "storage blocks have new's alignment");
        Commit();
        StorageBlock block = AllocStorage(sizeof(T));
        T* element = ::new (block.get()) T(std::forward<Args>(args)...);
        pending_ = std::move(block);
        SetElement(element);
        return element;
    }

    // Adds / inserts the pending element; false when none is pending.
    bool Commit();
    bool CommitAt(int index);

private:
    Container& container_;
    StorageBlock pending_;
};
