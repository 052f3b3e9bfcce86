#pragma once
// Common base of the program's containers: the element count, the registry of
// live iterators and the removal every container shares. Iterators register
// themselves, so a removal can move each of them off the removed node before
// it goes; every live iterator is registered, however many there are.

#include "core/Node.h"

#include <functional>
#include <vector>

class ContainerIterator;

class Container {
public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    // Iterators still registered are detached (left not positioned), so one
    // that outlives its container does no harm.
    virtual ~Container();

    int GetCount() const { return count_; }

    virtual Node* RootNode() = 0;
    virtual Node* FirstNode() { return RootNode(); }
    virtual Node* LastNode() { return RootNode(); }
    // Takes a constructed element's storage into the container; false for no storage.
    virtual bool Add(StorageBlock storage) = 0;
    // Keyed containers place by key and ignore the index.
    virtual bool AddAt(StorageBlock storage, int index) {
        static_cast<void>(index);
        return Add(std::move(storage));
    }
    // The node must belong to this container. False, with nothing changed,
    // while the node is pinned.
    virtual bool RemoveNode(Node* node);
    // Ends the life of one element; its storage is freed by the container.
    virtual void DestroyElement(void* element) = 0;
    // Removes from the last node backwards; stops at a pinned node. True when empty.
    virtual bool RemoveAll();
    // Calls fn with every element, the element's node pinned during the call.
    virtual void ForEach(const std::function<void(void* element)>& fn) = 0;

    void RegisterIterator(ContainerIterator* iterator);
    void UnregisterIterator(ContainerIterator* iterator);
    int GetIteratorCount() const { return static_cast<int>(iterators_.size()); }

protected:
    Container() = default;
    void CountAdded() { ++count_; }
    // A node went in at index, before nodes that were there: iterators shift.
    void NotifyInserted(int index);
    static StorageBlock& StorageOf(Node& node) { return node.storage_; }

private:
    int count_ = 0;
    std::vector<ContainerIterator*> iterators_;
};
