#pragma once
// Iterator over a keyed container: by key, or through the whole table in its
// order. An iterator whose node is removed goes on to the next node with an
// equal key, or is left not positioned.

#include "core/ContainerIterator.h"

class KeyContainer;
class KeyNode;

class KeyIterator : public ContainerIterator {
public:
    explicit KeyIterator(KeyContainer& container);
    KeyIterator(const KeyIterator& other) = default;
    KeyIterator& operator=(const KeyIterator& other) = default;

    // Each answers whether the iterator is positioned afterwards.
    bool First();
    bool Last();
    bool Find(const void* key);
    // Not positioned: First / Last.
    bool Next();
    bool Prev();
    // Only when positioned.
    bool NextEqual(const void* key);
    bool PrevEqual(const void* key);

private:
    KeyNode* CurrentKeyNode() const;
};
