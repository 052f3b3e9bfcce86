#pragma once
// Minimal singly linked list of untyped pointers with one cursor. It never
// owns the data it points to; it owns only its nodes.

#include <memory>

class PtrList {
public:
    struct Node {
        void* data = nullptr;
        std::unique_ptr<Node> next;
    };

    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    // Frees whatever nodes are left, never the data.
    ~PtrList();

    int Count() const { return count_; }

    // New node at the head; it becomes the cursor.
    void PushFront(void* data);
    // Cursor to the head; the head's data, null when empty.
    void* First();
    // Cursor one node on (when there is one); the new cursor node.
    Node* Advance();
    // Advance; the new cursor's data, null at the end.
    void* Next();
    // Cursor to the last node; that node, null when empty.
    Node* MoveToLast();
    // Searches from the head; a node found further on is moved to the front.
    // The found node becomes the cursor at the head and data is returned;
    // absent: null and no cursor.
    void* Find(void* data);
    // Unlinks the cursor node; the cursor moves to the following node.
    void RemoveCurrent();
    // Find, then RemoveCurrent.
    void Remove(void* data);

    Node* GetCursor() const { return cursor_; }

private:
    // The owner of the cursor node: the head or the next of the node before it.
    std::unique_ptr<Node>& CursorSlot() { return beforeCursor_ ? beforeCursor_->next : head_; }

    int count_ = 0;
    std::unique_ptr<Node> head_;
    Node* cursor_ = nullptr;
    Node* beforeCursor_ = nullptr;
};
