/*
 * Moves a position through a KeyContainer by asking the current KeyNode for a neighbour or an
 * equal node; every move ends in SetCurrent and reports IsValid, so a move that finds nothing
 * leaves the iterator not positioned.
 */
#include "core/KeyIterator.h"

#include "core/KeyContainer.h"
#include "core/KeyNode.h"

KeyIterator::KeyIterator(KeyContainer& container) : ContainerIterator(container) {}

KeyNode* KeyIterator::CurrentKeyNode() const {
    return static_cast<KeyNode*>(GetCurrentNode());
}

bool KeyIterator::First() {
    SetCurrent(GetContainer() ? GetContainer()->FirstNode() : nullptr);
    return IsValid();
}

bool KeyIterator::Last() {
    SetCurrent(GetContainer() ? GetContainer()->LastNode() : nullptr);
    return IsValid();
}

bool KeyIterator::Find(const void* key) {
    // Lookup starts at the root node, which for a hash table searches only the key's bucket.
    auto* root = GetContainer() ? static_cast<KeyNode*>(GetContainer()->RootNode()) : nullptr;
    SetCurrent(root ? root->Find(key) : nullptr);
    return IsValid();
}

bool KeyIterator::Next() {
    // Past the end the iterator is not positioned, so a further Next starts again at the first
    // node.
    if (!IsValid()) return First();
    SetCurrent(CurrentKeyNode()->NextNode());
    return IsValid();
}

bool KeyIterator::Prev() {
    if (!IsValid()) return Last();
    SetCurrent(CurrentKeyNode()->PrevNode());
    return IsValid();
}

bool KeyIterator::NextEqual(const void* key) {
    if (!IsValid()) return false;
    SetCurrent(CurrentKeyNode()->NextEqual(key));
    return IsValid();
}

bool KeyIterator::PrevEqual(const void* key) {
    if (!IsValid()) return false;
    SetCurrent(CurrentKeyNode()->PrevEqual(key));
    return IsValid();
}
