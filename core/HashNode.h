#pragma once
// The bucket table of a hash table: one chain head per bucket. It is the
// table's root node; it holds no element and is never removed.

#include "core/HListNode.h"

#include <vector>

class HashNode final : public KeyNode {
public:
    HashNode(KeyContainer& owner, int bucketCount);
    ~HashNode() override;

    int GetBucketCount() const { return static_cast<int>(buckets_.size()); }
    HListNode* GetBucketHead(int bucket) const;

    // Looks in the key's bucket only.
    KeyNode* Find(const void* key) override;
    KeyNode* NextEqual(const void* key) override;
    KeyNode* PrevEqual(const void* key) override;
    KeyNode* NextNode() override { return FirstFrom(0); }
    KeyNode* PrevNode() override { return LastBefore(GetBucketCount()); }
    Node* AdjustIterator(Node* current) override { return current; }

    // Head of the first non-empty bucket at or after bucket; null when none.
    HListNode* FirstFrom(int bucket) const;
    // Last node of the last non-empty bucket before bucket; null when none.
    HListNode* LastBefore(int bucket) const;

    int BucketOf(const void* key) const;
    // Appends at the end of the bucket's chain.
    HListNode* Insert(int bucket, StorageBlock storage);
    void Unlink(HListNode& node);

private:
    std::vector<std::unique_ptr<HListNode>> buckets_;
};
