#pragma once
// Chained hash table: a fixed number of buckets, each a chain in insertion
// order; the table's order is bucket by bucket. Derived tables give the
// element type, the three key functions and DestroyElement, and call
// RemoveAll in their destructor.

#include "core/HashNode.h"
#include "core/KeyContainer.h"

class HashTable : public KeyContainer {
public:
    HashTable(KeyFunction key, KeyCompareFunction compare, KeyHashFunction hash, int bucketCount);
    ~HashTable() override;

    // The bucket table.
    Node* RootNode() override { return table_.get(); }
    Node* FirstNode() override { return table_->FirstFrom(0); }
    Node* LastNode() override { return table_->LastBefore(table_->GetBucketCount()); }
    // Goes to the end of the chain of bucket hash(key) modulo the bucket count.
    bool Add(StorageBlock storage) override;
    bool RemoveNode(Node* node) override;
    void ForEach(const std::function<void(void* element)>& fn) override;

    unsigned Hash(const void* key) const { return hashFunction_(key); }
    int GetBucketCount() const { return table_->GetBucketCount(); }
    int BucketOf(const void* key) const { return table_->BucketOf(key); }
    HashNode& GetTable() const { return *table_; }

private:
    KeyHashFunction hashFunction_;
    std::unique_ptr<HashNode> table_;
};
