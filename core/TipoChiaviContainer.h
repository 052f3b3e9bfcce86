#pragma once
// Hash table from a text key to an int, 101 buckets. Keys compare
// case-sensitively; the empty text is a key like any other.

#include "core/HashTable.h"
#include "core/KeyIndexEntry.h"

class TipoChiaviContainer : public HashTable {
public:
    static constexpr int kBucketCount = 101;

    TipoChiaviContainer();
    ~TipoChiaviContainer() override;

    // Adds (key, value) unless the key is present; true when added.
    bool AddIfAbsent(const CStringW& key, int value);
    // Every entry's value becomes -1.
    void MarkAll();
    // Removes every entry whose value is -1.
    void RemoveMarked();
    // The entry of key, or null; valid until that entry is removed. A shortcut
    // for KeyIterator::Find with the key text and the element under it.
    KeyIndexEntry* FindEntry(const CStringW& key);

    void DestroyElement(void* element) override;
};
