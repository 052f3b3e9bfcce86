#pragma once
// Iterator over a sequence container that knows the index of its element.
// Stepping follows the nodes, so it stays right while the list changes; the
// index is kept when the change allows it and otherwise counted again the
// next time it is asked for.

#include "core/ContainerIterator.h"

class SeqContainer;
class SeqNode;

class SeqIterator : public ContainerIterator {
public:
    explicit SeqIterator(SeqContainer& container);
    SeqIterator(const SeqIterator& other) = default;
    SeqIterator& operator=(const SeqIterator& other) = default;

    // Each answers false and leaves the iterator not positioned when there is
    // no such element.
    bool First();
    bool Last();
    // Not positioned: First / Last.
    bool Next();
    bool Prev();
    // From the nearer end: backwards only for an index above 10 in the second half.
    bool Seek(int index);
    // Index of the current element; -1 when not positioned.
    int GetIndex() const;

protected:
    void OnNodeRemoved(Node& node) override;
    void OnNodeInserted(int index) override;

private:
    SeqContainer* Seq() const;
    SeqNode* CurrentSeqNode() const;
    void Unposition();

    mutable int index_ = -1;
    mutable bool indexKnown_ = true;
};
