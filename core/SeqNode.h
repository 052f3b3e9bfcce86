#pragma once
// A node of a sequence container: it can step forwards and backwards.

#include "core/Node.h"

class SeqNode : public Node {
public:
    // The node n steps further (Next) or back (Prev); null past either end.
    // A negative count reaches no node.
    virtual SeqNode* Next(int n) = 0;
    virtual SeqNode* Prev(int n) = 0;

protected:
    using Node::Node;
};
