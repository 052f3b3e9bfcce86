/*
 * Carries out the removal and iterator registry that every container shares. RemoveNode first
 * moves each positioned iterator off the node, then destroys the element and resets the node's
 * storage. RemoveAll repeats that removal from the last node backwards.
 */
#include "core/Container.h"

#include "core/ContainerIterator.h"

#include <algorithm>

Container::~Container() {
    for (ContainerIterator* iterator : iterators_)
        iterator->Detach();
}

bool Container::RemoveNode(Node* node) {
    if (!node || node->IsPinned()) return false;
    for (ContainerIterator* iterator : iterators_) {
        if (iterator->IsValid()) iterator->OnNodeRemoved(*node);
    }
    void* element = node->GetStorage();
    if (!element) return false;
    DestroyElement(element);
    node->storage_.reset();
    --count_;
    return true;
}

bool Container::RemoveAll() {
    while (count_ > 0) {
        // A pinned last node makes RemoveNode fail. Breaking here avoids an endless loop and makes
        // the result false.
        if (!RemoveNode(LastNode())) break;
    }
    return count_ == 0;
}

void Container::RegisterIterator(ContainerIterator* iterator) {
    if (std::find(iterators_.begin(), iterators_.end(), iterator) == iterators_.end())
        iterators_.push_back(iterator);
}

void Container::UnregisterIterator(ContainerIterator* iterator) {
    auto it = std::find(iterators_.begin(), iterators_.end(), iterator);
    if (it == iterators_.end()) return;
    *it = iterators_.back();
    iterators_.pop_back();
}

void Container::NotifyInserted(int index) {
    for (ContainerIterator* iterator : iterators_) {
        if (iterator->IsValid()) iterator->OnNodeInserted(index);
    }
}
