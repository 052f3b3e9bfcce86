#pragma once
// Holds the element under an iterator. While it holds it, the element's node
// is pinned: the node cannot be removed, so the element stays alive even when
// the iterator moves on. Must not outlive the container.

class ContainerIterator;
class Node;

class ElementHandle {
public:
    ElementHandle() = default;
    // The element under the iterator; none when it is not positioned.
    explicit ElementHandle(const ContainerIterator& iterator);
    ElementHandle(const ElementHandle&) = delete;
    ElementHandle& operator=(const ElementHandle&) = delete;
    virtual ~ElementHandle() { Release(); }

    // Unpins the node; the handle then holds no element.
    void Release();

    bool HasElement() const { return element_ != nullptr; }
    void* GetElement() const { return element_; }
    template <class T> T* Get() const { return static_cast<T*>(element_); }

protected:
    void SetElement(void* element) { element_ = element; }

private:
    Node* pinned_ = nullptr;
    void* element_ = nullptr;
};
