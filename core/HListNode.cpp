/*
 * Walks a bucket chain through the owning next_ and raw prev_ links; when a chain ends, NextNode
 * and PrevNode ask the table for the neighbouring non-empty bucket.
 */
#include "core/HListNode.h"

#include "core/HashNode.h"

KeyNode* HListNode::Find(const void* key) {
    for (HListNode* node = this; node; node = node->next_.get()) {
        if (node->CompareKey(key) == 0) return node;
    }
    return nullptr;
}

KeyNode* HListNode::NextEqual(const void* key) {
    return next_ ? next_->Find(key) : nullptr;
}

KeyNode* HListNode::PrevEqual(const void* key) {
    for (HListNode* node = prev_; node; node = node->prev_) {
        if (node->CompareKey(key) == 0) return node;
    }
    return nullptr;
}

KeyNode* HListNode::NextNode() {
    if (next_) return next_.get();
    // bucket_ + 1, because this node's own bucket has no later node.
    return table_->FirstFrom(bucket_ + 1);
}

KeyNode* HListNode::PrevNode() {
    if (prev_) return prev_;
    return table_->LastBefore(bucket_);
}
