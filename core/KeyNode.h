#pragma once
// A node of a keyed container. It knows its owner, whose functions give and
// compare the keys of elements.

#include "core/Node.h"

class KeyContainer;

class KeyNode : public Node {
public:
    KeyContainer& GetOwner() const { return *owner_; }
    // compare(key, key of the element); 1 for a node without element.
    int CompareKey(const void* key) const;

    virtual KeyNode* Find(const void* key) = 0;
    virtual KeyNode* NextEqual(const void* key) = 0;
    virtual KeyNode* PrevEqual(const void* key) = 0;
    virtual KeyNode* NextNode() = 0;
    virtual KeyNode* PrevNode() = 0;

    // An iterator on the removed node goes on to the next node with an equal
    // key, or is left not positioned.
    Node* AdjustIterator(Node* current) override;

protected:
    KeyNode(KeyContainer& owner, StorageBlock storage) : Node(std::move(storage)), owner_(&owner) {}

private:
    KeyContainer* owner_;
};
