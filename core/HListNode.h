#pragma once
// A node of a hash table's bucket chain. Like the list, each node owns the
// rest of its chain; the table takes chains apart iteratively.

#include "core/KeyNode.h"

class HashNode;

class HListNode final : public KeyNode {
public:
    HListNode(KeyContainer& owner, HashNode& table, int bucket, StorageBlock storage)
        : KeyNode(owner, std::move(storage)), table_(&table), bucket_(bucket) {}

    HListNode* GetNext() const { return next_.get(); }
    HListNode* GetPrev() const { return prev_; }
    int GetBucket() const { return bucket_; }

    // This node or a later one of the chain whose key is equal; null when none.
    KeyNode* Find(const void* key) override;
    // A later / earlier node of the same chain whose key is equal.
    KeyNode* NextEqual(const void* key) override;
    KeyNode* PrevEqual(const void* key) override;
    // In the table's order: along the chain, then on to the neighbouring
    // non-empty buckets.
    KeyNode* NextNode() override;
    KeyNode* PrevNode() override;

private:
    HashNode* table_;
    // Kept rather than computed again from the key, so a walk never depends on
    // an element's key staying unchanged.
    int bucket_;
    std::unique_ptr<HListNode> next_;
    HListNode* prev_ = nullptr;
    friend class HashNode;
};
