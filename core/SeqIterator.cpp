/*
 * Moves an iterator through a sequence container node by node while keeping track of the current
 * element's index, so positioned calls can report it without a full walk. First, Last and Seek set
 * the index outright, and Next and Prev adjust it by one. The container's removal and insertion
 * notices either correct the index or mark it unknown; GetIndex then counts predecessors and
 * caches the result in the mutable fields.
 */
#include "core/SeqIterator.h"

#include "core/SeqContainer.h"

SeqIterator::SeqIterator(SeqContainer& container) : ContainerIterator(container) {}

SeqContainer* SeqIterator::Seq() const {
    return static_cast<SeqContainer*>(GetContainer());
}

SeqNode* SeqIterator::CurrentSeqNode() const {
    return static_cast<SeqNode*>(GetCurrentNode());
}

// Being unpositioned leaves the index -1 and known, so the next First, Last or Seek starts clean
// with nothing left to recount.
void SeqIterator::Unposition() {
    SetCurrent(nullptr);
    index_ = -1;
    indexKnown_ = true;
}

bool SeqIterator::First() {
    SeqNode* node = Seq() ? Seq()->FirstSeqNode() : nullptr;
    if (!node) {
        Unposition();
        return false;
    }
    SetCurrent(node);
    index_ = 0;
    indexKnown_ = true;
    return true;
}

bool SeqIterator::Last() {
    SeqNode* node = Seq() ? Seq()->LastSeqNode() : nullptr;
    if (!node) {
        Unposition();
        return false;
    }
    SetCurrent(node);
    index_ = Seq()->GetCount() - 1;
    indexKnown_ = true;
    return true;
}

bool SeqIterator::Next() {
    // Stepping from no position starts at the nearer end: Next goes to the first element and Prev
    // to the last.
    if (!IsValid()) return First();
    SeqNode* next = CurrentSeqNode()->Next(1);
    if (!next) {
        Unposition();
        return false;
    }
    SetCurrent(next);
    // An unknown index stays unknown; shifting it by one would not make it right, so GetIndex
    // counts it later.
    if (indexKnown_) ++index_;
    return true;
}

bool SeqIterator::Prev() {
    if (!IsValid()) return Last();
    SeqNode* prev = CurrentSeqNode()->Prev(1);
    if (!prev) {
        Unposition();
        return false;
    }
    SetCurrent(prev);
    if (indexKnown_) --index_;
    return true;
}

bool SeqIterator::Seek(int index) {
    SeqContainer* seq = Seq();
    const int count = seq ? seq->GetCount() : 0;
    if (index < 0 || index >= count) {
        Unposition();
        return false;
    }
    if (index == 0) return First();
    if (index == count - 1) return Last();
    // Example: with 30 elements, index 20 is above 10 and above 15, so the walk runs 9 steps back
    // from the last node. Index 8 of 12 is in the second half but not above 10, so it walks 8
    // steps forward.
    SeqNode* node = (index > 10 && index > count / 2) ? seq->LastSeqNode()->Prev(count - index - 1)
                                                      : seq->FirstSeqNode()->Next(index);
    if (!node) {
        Unposition();
        return false;
    }
    SetCurrent(node);
    index_ = index;
    indexKnown_ = true;
    return true;
}

int SeqIterator::GetIndex() const {
    if (!IsValid()) return -1;
    // Counting the predecessors costs one step per earlier element; the result is cached until a
    // removal makes it unknown again.
    if (!indexKnown_) {
        int steps = 0;
        for (SeqNode* node = CurrentSeqNode()->Prev(1); node; node = node->Prev(1))
            ++steps;
        index_ = steps;
        indexKnown_ = true;
    }
    return index_;
}

void SeqIterator::OnNodeRemoved(Node& node) {
    if (GetCurrentNode() == &node) {
        // The following element takes over the index.
        ContainerIterator::OnNodeRemoved(node);
        if (!IsValid()) Unposition();
        return;
    }
    if (!indexKnown_) return;
    SeqContainer* seq = Seq();
    // A removed first node lay before the current one. The last node or the immediate successor
    // lay after it and leave the index alone. Any other node could be on either side.
    if (&node == seq->FirstNode())
        --index_;
    else if (&node != seq->LastNode() && &node != CurrentSeqNode()->Next(1))
        indexKnown_ = false; // before or after us: counted again when asked
}

void SeqIterator::OnNodeInserted(int index) {
    // An insertion at or before the current index pushes the current element back one: index 3
    // with an insertion at 3 becomes 4.
    if (indexKnown_ && index_ >= index) ++index_;
}
