/*
 * Compares keys through the owner's functions and moves iterators off a removed node.
 */
#include "core/KeyNode.h"

#include "core/KeyContainer.h"

int KeyNode::CompareKey(const void* key) const {
    void* element = GetStorage();
    if (!element) return 1;
    return owner_->CompareKeys(key, owner_->KeyOf(element));
}

Node* KeyNode::AdjustIterator(Node* current) {
    if (current != this) return current;
    void* element = GetStorage();
    // The search starts after this node, with its own key.
    return element ? NextEqual(owner_->KeyOf(element)) : nullptr;
}
