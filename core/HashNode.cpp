/*
 * Owns one chain per bucket and serves as the hash table's root node. Insert appends at a bucket's
 * tail, Unlink splices a node out and frees it, and FirstFrom and LastBefore carry walks across
 * empty buckets.
 */
#include "core/HashNode.h"

#include "core/HashTable.h"

HashNode::HashNode(KeyContainer& owner, int bucketCount)
    : KeyNode(owner, StorageBlock()), buckets_(bucketCount > 0 ? bucketCount : 1) {}

HashNode::~HashNode() {
    for (std::unique_ptr<HListNode>& head : buckets_) {
        // Moving next_ out before the old head is dropped frees one node per step, without
        // recursion down the chain.
        while (head)
            head = std::move(head->next_);
    }
}

HListNode* HashNode::GetBucketHead(int bucket) const {
    if (bucket < 0 || bucket >= GetBucketCount()) return nullptr;
    return buckets_[bucket].get();
}

int HashNode::BucketOf(const void* key) const {
    const unsigned hash = static_cast<HashTable&>(GetOwner()).Hash(key);
    // Hash 23 with 8 buckets gives bucket 7.
    return static_cast<int>(hash % static_cast<unsigned>(buckets_.size()));
}

KeyNode* HashNode::Find(const void* key) {
    HListNode* head = buckets_[BucketOf(key)].get();
    return head ? head->Find(key) : nullptr;
}

KeyNode* HashNode::NextEqual(const void* key) {
    return Find(key);
}

KeyNode* HashNode::PrevEqual(const void* key) {
    HListNode* head = buckets_[BucketOf(key)].get();
    KeyNode* found = nullptr;
    // Keeps the last match, the equal node nearest the tail.
    for (HListNode* node = head; node; node = node->next_.get()) {
        if (node->CompareKey(key) == 0) found = node;
    }
    return found;
}

HListNode* HashNode::FirstFrom(int bucket) const {
    for (int b = bucket < 0 ? 0 : bucket; b < GetBucketCount(); ++b) {
        if (buckets_[b]) return buckets_[b].get();
    }
    return nullptr;
}

HListNode* HashNode::LastBefore(int bucket) const {
    for (int b = (bucket > GetBucketCount() ? GetBucketCount() : bucket) - 1; b >= 0; --b) {
        HListNode* node = buckets_[b].get();
        if (!node) continue;
        while (node->next_)
            node = node->next_.get();
        return node;
    }
    return nullptr;
}

HListNode* HashNode::Insert(int bucket, StorageBlock storage) {
    auto node = std::make_unique<HListNode>(GetOwner(), *this, bucket, std::move(storage));
    HListNode* raw = node.get();
    // Tail walk: slot ends as the empty next_ of the old tail, and prev as that tail.
    std::unique_ptr<HListNode>* slot = &buckets_[bucket];
    HListNode* prev = nullptr;
    while (*slot) {
        prev = slot->get();
        slot = &(*slot)->next_;
    }
    raw->prev_ = prev;
    *slot = std::move(node);
    return raw;
}

void HashNode::Unlink(HListNode& node) {
    HListNode* prev = node.prev_;
    std::unique_ptr<HListNode>& slot = prev ? prev->next_ : buckets_[node.bucket_];
    // removed frees the node on return, after its successor has been moved out; node must not be
    // used afterwards.
    std::unique_ptr<HListNode> removed = std::move(slot);
    slot = std::move(removed->next_);
    if (slot) slot->prev_ = prev;
}
