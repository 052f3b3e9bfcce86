#pragma once
// A node of the doubly linked list. Each node owns the rest of the chain
// through its next pointer; the list takes the chain apart iteratively, so a
// long list never recurses on destruction.

#include "core/SeqNode.h"

class ListNode final : public SeqNode {
public:
    explicit ListNode(StorageBlock storage) : SeqNode(std::move(storage)) {}

    ListNode* GetNext() const { return next_.get(); }
    ListNode* GetPrev() const { return prev_; }

    SeqNode* Next(int n) override;
    SeqNode* Prev(int n) override;
    // An iterator on the removed node goes on to the next one (none at the end).
    Node* AdjustIterator(Node* current) override { return current == this ? next_.get() : current; }

private:
    std::unique_ptr<ListNode> next_;
    ListNode* prev_ = nullptr;
    friend class ListContainer;
};
