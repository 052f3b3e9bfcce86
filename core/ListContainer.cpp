/*
 * Implements insertion, removal, indexed lookup and storage reordering for the linked list.
 * Ownership runs through first_ and each node's next_, while prev_ and last_ are plain
 * back-pointers kept in step by Link and RemoveNode. Add and AddAt go through Link. RemoveNode
 * unlinks only after the base class has accepted the removal. ExchangeStorage and ReorderStorage
 * move storage blocks between nodes, so the nodes themselves stay where they are.
 */
#include "core/ListContainer.h"

#include "core/ContainerIterator.h"

#include <unordered_map>

ListContainer::~ListContainer() {
    // Whatever the derived list could not remove (a pinned node) is only freed
    // here; the chain is taken apart one node at a time.
    last_ = nullptr;
    // Assigning first_ its successor first empties the old node's next_ and then destroys that
    // node, so destruction never recurses down the chain.
    while (first_)
        first_ = std::move(first_->next_);
}

void ListContainer::Link(std::unique_ptr<ListNode> node, ListNode* after) {
    ListNode* raw = node.get();
    // slot is the owning pointer that holds the node which will follow the new one: first_ when
    // inserting at the head.
    std::unique_ptr<ListNode>& slot = after ? after->next_ : first_;
    raw->next_ = std::move(slot);
    raw->prev_ = after;
    // With no successor, the new node becomes the tail.
    if (raw->next_)
        raw->next_->prev_ = raw;
    else
        last_ = raw;
    slot = std::move(node);
    CountAdded();
}

bool ListContainer::Add(StorageBlock storage) {
    if (!storage) return false;
    Link(std::make_unique<ListNode>(std::move(storage)), last_);
    return true;
}

bool ListContainer::AddAt(StorageBlock storage, int index) {
    if (!storage) return false;
    // An empty list, or an index at or past the count, appends: with 3 nodes, index 5 gives the
    // fourth node.
    if (!first_ || index >= GetCount()) return Add(std::move(storage));
    if (index < 0) index = 0;
    // Next(index - 1) from the first node is the node at index - 1; for index 2 the new node is
    // linked after the second node and takes position 2.
    ListNode* after = index == 0 ? nullptr : static_cast<ListNode*>(first_->Next(index - 1));
    Link(std::make_unique<ListNode>(std::move(storage)), after);
    NotifyInserted(index);
    return true;
}

bool ListContainer::RemoveNode(Node* node) {
    if (!Container::RemoveNode(node)) return false;
    auto* listNode = static_cast<ListNode*>(node);
    ListNode* prev = listNode->prev_;
    std::unique_ptr<ListNode>& slot = prev ? prev->next_ : first_;
    // removed owns the unlinked node. Its next_ is handed to slot before removed is destroyed at
    // return, so only this one node is freed.
    std::unique_ptr<ListNode> removed = std::move(slot);
    slot = std::move(removed->next_);
    if (slot)
        slot->prev_ = prev;
    else
        last_ = prev;
    return true;
}

const void* ListContainer::ElementAt(int index) const {
    const int count = GetCount();
    if (index < 0 || index >= count) return nullptr;
    const ListNode* node = nullptr;
    // A far index is reached from the tail. With count 100, index 90 takes 9 steps back instead of
    // 90 forward; index 8 of 12 still walks forward.
    if (index > 10 && index > count / 2) {
        node = last_;
        for (int steps = count - index - 1; node && steps > 0; --steps)
            node = node->prev_;
    } else {
        node = first_.get();
        for (int steps = index; node && steps > 0; --steps)
            node = node->next_.get();
    }
    return node ? node->GetStorage() : nullptr;
}

bool ListContainer::ExchangeStorage(const ContainerIterator& a, const ContainerIterator& b) {
    if (a.GetContainer() != this || b.GetContainer() != this) return false;
    Node* nodeA = a.GetCurrentNode();
    Node* nodeB = b.GetCurrentNode();
    if (!nodeA || !nodeB || nodeA->IsPinned() || nodeB->IsPinned()) return false;
    StorageOf(*nodeA).swap(StorageOf(*nodeB));
    return true;
}

bool ListContainer::ReorderStorage(const std::vector<void*>& storageInOrder) {
    if (storageInOrder.size() != static_cast<size_t>(GetCount())) return false;
    // Position of each storage block in the list now; -1 once claimed.
    std::unordered_map<void*, int> position;
    std::vector<ListNode*> nodes;
    nodes.reserve(storageInOrder.size());
    for (ListNode* node = first_.get(); node; node = node->next_.get()) {
        if (node->IsPinned()) return false;
        position.emplace(node->GetStorage(), static_cast<int>(nodes.size()));
        nodes.push_back(node);
    }
    std::vector<int> source;
    source.reserve(storageInOrder.size());
    for (void* storage : storageInOrder) {
        auto it = position.find(storage);
        // Storage that is not in the list, or is listed twice, fails here, before any block has
        // moved.
        if (it == position.end() || it->second < 0) return false;
        source.push_back(it->second);
        it->second = -1;
    }
    std::vector<StorageBlock> blocks;
    blocks.reserve(nodes.size());
    // Every block is taken out before any is put back, so a block is never overwritten. For list
    // A,B,C and order C,A,B, source is 2,0,1 and node 0 gets C.
    for (ListNode* node : nodes)
        blocks.push_back(std::move(StorageOf(*node)));
    for (size_t i = 0; i < nodes.size(); ++i)
        StorageOf(*nodes[i]) = std::move(blocks[source[i]]);
    return true;
}
