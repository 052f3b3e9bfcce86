/*
 * Ties the key functions to a HashNode root: Add puts each element at the tail of its key's
 * bucket, RemoveNode unlinks a node after the Container step, and ForEach visits every element
 * bucket by bucket.
 */
#include "core/HashTable.h"

HashTable::HashTable(KeyFunction key, KeyCompareFunction compare, KeyHashFunction hash, int bucketCount)
    : KeyContainer(key, compare), hashFunction_(hash),
      table_(std::make_unique<HashNode>(*this, bucketCount)) {}

HashTable::~HashTable() = default;

bool HashTable::Add(StorageBlock storage) {
    if (!storage) return false;
    const int bucket = table_->BucketOf(KeyOf(storage.get()));
    table_->Insert(bucket, std::move(storage));
    CountAdded();
    return true;
}

bool HashTable::RemoveNode(Node* node) {
    if (node == table_.get()) return false;
    if (!Container::RemoveNode(node)) return false;
    // Unlink frees the node, so it comes last.
    table_->Unlink(*static_cast<HListNode*>(node));
    return true;
}

void HashTable::ForEach(const std::function<void(void* element)>& fn) {
    for (int bucket = 0; bucket < table_->GetBucketCount(); ++bucket) {
        HListNode* node = table_->GetBucketHead(bucket);
        while (node) {
            HListNode* next = node;
            if (node->GetStorage()) {
                node->Pin();
                fn(node->GetStorage());
                // next is read after fn, while the node is still pinned, so it reflects any change
                // fn made to the chain.
                next = node->GetNext();
                node->Unpin();
            } else {
                next = node->GetNext();
            }
            node = next;
        }
    }
}
