#pragma once
// Base of every container node. A node owns the storage block of its element
// (the element is constructed at the start of the block) and counts the pins
// of the handles and ForEach walks that hold the element: a pinned node cannot
// be removed.

#include <cstddef>
#include <memory>
#include <new>

struct StorageDeleter {
    void operator()(void* block) const noexcept { ::operator delete(block); }
};
// One allocation per element. Freeing the block does not end the element's
// life: the container's DestroyElement does that first.
using StorageBlock = std::unique_ptr<void, StorageDeleter>;

inline StorageBlock AllocStorage(std::size_t size) {
    return StorageBlock(::operator new(size ? size : 1));
}

class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    void* GetStorage() const { return storage_.get(); }
    int GetPinCount() const { return pinCount_; }
    bool IsPinned() const { return pinCount_ > 0; }
    void Pin() { ++pinCount_; }
    void Unpin() {
        if (pinCount_ > 0) --pinCount_;
    }

    // Where an iterator standing on `current` goes when this node is removed.
    virtual Node* AdjustIterator(Node* current) = 0;

protected:
    Node() = default;
    explicit Node(StorageBlock storage) : storage_(std::move(storage)) {}

private:
    StorageBlock storage_;
    int pinCount_ = 0;
    friend class Container;
};
