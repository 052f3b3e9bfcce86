/*
 * The constructor pins the iterator's node before taking its storage; Release clears pinned_, so
 * calling it again, as the destructor does, unpins nothing twice.
 */
#include "core/ElementHandle.h"

#include "core/ContainerIterator.h"
#include "core/Node.h"

ElementHandle::ElementHandle(const ContainerIterator& iterator) {
    Node* node = iterator.GetCurrentNode();
    if (!node) return;
    pinned_ = node;
    pinned_->Pin();
    element_ = node->GetStorage();
}

void ElementHandle::Release() {
    if (pinned_) pinned_->Unpin();
    pinned_ = nullptr;
    element_ = nullptr;
}
