#pragma once
// Base of the iterators. An iterator registers with its container for its
// whole life; before a node is removed the container moves every registered
// iterator standing on it to where the node's kind says (the next node of a
// list), so no iterator is ever left on a freed node.

class Container;
class Node;

class ContainerIterator {
public:
    explicit ContainerIterator(Container& container);
    ContainerIterator(const ContainerIterator& other);
    ContainerIterator& operator=(const ContainerIterator& other);
    virtual ~ContainerIterator();

    bool IsValid() const { return current_ != nullptr; }
    // Removes the current node through the container; the iterator then stands
    // on the following element. False when not positioned or the node is pinned.
    bool RemoveCurrent();

    // Null once the container is gone.
    Container* GetContainer() const { return container_; }
    Node* GetCurrentNode() const { return current_; }
    // The element under the iterator; null when not positioned.
    void* GetElement() const;
    template <class T> T* GetElementAs() const { return static_cast<T*>(GetElement()); }

protected:
    // Called by the container before node is removed / after a node went in
    // at index before existing nodes.
    virtual void OnNodeRemoved(Node& node);
    virtual void OnNodeInserted(int index) { static_cast<void>(index); }
    void SetCurrent(Node* node) { current_ = node; }

private:
    friend class Container;
    void Detach() {
        container_ = nullptr;
        current_ = nullptr;
    }

    Container* container_;
    Node* current_ = nullptr;
};
