/*
 * Keeps each iterator registered with its container for as long as both live. Construction and
 * copying register it, assignment moves the registration only when the container differs, and
 * destruction unregisters it unless the container has already detached it. RemoveCurrent goes
 * through the container, so every other registered iterator is moved as well.
 */
#include "core/ContainerIterator.h"

#include "core/Container.h"

ContainerIterator::ContainerIterator(Container& container) : container_(&container) {
    container_->RegisterIterator(this);
}

ContainerIterator::ContainerIterator(const ContainerIterator& other)
    : container_(other.container_), current_(other.current_) {
    if (container_) container_->RegisterIterator(this);
}

ContainerIterator& ContainerIterator::operator=(const ContainerIterator& other) {
    if (this == &other) return *this;
    // With the same container the registration is already in place, so only the position is
    // copied.
    if (container_ != other.container_) {
        if (container_) container_->UnregisterIterator(this);
        container_ = other.container_;
        if (container_) container_->RegisterIterator(this);
    }
    current_ = other.current_;
    return *this;
}

ContainerIterator::~ContainerIterator() {
    if (container_) container_->UnregisterIterator(this);
}

bool ContainerIterator::RemoveCurrent() {
    if (!current_ || !container_) return false;
    return container_->RemoveNode(current_);
}

void* ContainerIterator::GetElement() const {
    return current_ ? current_->GetStorage() : nullptr;
}

void ContainerIterator::OnNodeRemoved(Node& node) {
    current_ = node.AdjustIterator(current_);
}
