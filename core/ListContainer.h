#pragma once
// Doubly linked list of separately allocated nodes, the base of every typed
// list. The list owns its first node, and each node the rest of the chain.
// Derived lists add the element type and DestroyElement, and call RemoveAll in
// their destructor.

#include "core/ListNode.h"
#include "core/SeqContainer.h"

#include <vector>

class ContainerIterator;

class ListContainer : public SeqContainer {
public:
    ListContainer() = default;
    ~ListContainer() override;

    Node* RootNode() override { return first_.get(); }
    Node* LastNode() override { return last_; }
    // Appends at the tail.
    bool Add(StorageBlock storage) override;
    // The new node takes position index: 0 (or a negative index) makes it the
    // first node, an index at or past the count appends.
    bool AddAt(StorageBlock storage, int index) override;
    bool RemoveNode(Node* node) override;

    // Read-only walks for const callers, which cannot register an iterator.
    const ListNode* GetFirstNode() const { return first_.get(); }
    const ListNode* GetLastNode() const { return last_; }
    // The element at index, reached from the nearer end as SeqIterator::Seek
    // does; null when out of range.
    const void* ElementAt(int index) const;

    // Moving elements between nodes without copying them, for sorting.
    // Swaps the elements under two positioned iterators of this list; false
    // when either is not positioned here or its node is pinned.
    bool ExchangeStorage(const ContainerIterator& a, const ContainerIterator& b);
    // Gives the nodes, in order, the storage blocks listed (each must be the
    // storage of one of this list's nodes, every one exactly once). False and
    // nothing changed otherwise, or when a node is pinned.
    bool ReorderStorage(const std::vector<void*>& storageInOrder);

private:
    void Link(std::unique_ptr<ListNode> node, ListNode* after);

    std::unique_ptr<ListNode> first_;
    ListNode* last_ = nullptr;
};
