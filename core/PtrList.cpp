/*
 * Links untyped pointers from the head with one cursor; beforeCursor_ trails it so RemoveCurrent
 * can unlink in place, and Find moves each hit to the front.
 */
#include "core/PtrList.h"

PtrList::~PtrList() {
    // Unlinks one node per pass, so a long list is freed without nested destructor calls down the
    // chain.
    while (head_)
        head_ = std::move(head_->next);
}

void PtrList::PushFront(void* data) {
    auto node = std::make_unique<Node>();
    node->data = data;
    node->next = std::move(head_);
    head_ = std::move(node);
    ++count_;
    cursor_ = head_.get();
    beforeCursor_ = nullptr;
}

void* PtrList::First() {
    cursor_ = head_.get();
    beforeCursor_ = nullptr;
    return cursor_ ? cursor_->data : nullptr;
}

PtrList::Node* PtrList::Advance() {
    beforeCursor_ = cursor_;
    if (cursor_) cursor_ = cursor_->next.get();
    return cursor_;
}

void* PtrList::Next() {
    Node* node = Advance();
    return node ? node->data : nullptr;
}

PtrList::Node* PtrList::MoveToLast() {
    beforeCursor_ = nullptr;
    cursor_ = head_.get();
    while (cursor_ && cursor_->next) {
        beforeCursor_ = cursor_;
        cursor_ = cursor_->next.get();
    }
    return cursor_;
}

void* PtrList::Find(void* data) {
    Node* before = nullptr;
    Node* node = head_.get();
    while (node && node->data != data) {
        before = node;
        node = node->next.get();
    }
    if (!node) {
        cursor_ = nullptr;
        beforeCursor_ = nullptr;
        return nullptr;
    }
    if (before) {
        // Move to front: the node leaves its place and becomes the head.
        std::unique_ptr<Node> moved = std::move(before->next);
        before->next = std::move(moved->next);
        moved->next = std::move(head_);
        head_ = std::move(moved);
    }
    cursor_ = head_.get();
    beforeCursor_ = nullptr;
    return data;
}

void PtrList::RemoveCurrent() {
    if (!cursor_) return;
    // The slot is the head or the previous node's next; the follower takes that slot, so
    // beforeCursor_ stays right.
    std::unique_ptr<Node>& slot = CursorSlot();
    std::unique_ptr<Node> removed = std::move(slot);
    slot = std::move(removed->next);
    cursor_ = slot.get();
    --count_;
}

void PtrList::Remove(void* data) {
    // Find leaves a found node at the head with the cursor on it, so the head is removed; absent
    // data leaves no cursor and nothing is removed.
    Find(data);
    RemoveCurrent();
}
