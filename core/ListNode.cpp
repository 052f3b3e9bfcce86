/*
 * Walks n links forward or back from this node; null for a negative n, or when the chain ends
 * first.
 */
#include "core/ListNode.h"

SeqNode* ListNode::Next(int n) {
    if (n < 0) return nullptr;
    ListNode* node = this;
    for (; node && n > 0; --n)
        node = node->next_.get();
    return node;
}

SeqNode* ListNode::Prev(int n) {
    if (n < 0) return nullptr;
    ListNode* node = this;
    for (; node && n > 0; --n)
        node = node->prev_;
    return node;
}
