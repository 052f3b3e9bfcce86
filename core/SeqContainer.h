#pragma once
// A container whose elements have an order: index 0 is the first node.

#include "core/Container.h"
#include "core/SeqNode.h"

class SeqContainer : public Container {
public:
    SeqNode* FirstSeqNode() { return static_cast<SeqNode*>(FirstNode()); }
    SeqNode* LastSeqNode() { return static_cast<SeqNode*>(LastNode()); }

    void ForEach(const std::function<void(void* element)>& fn) override {
        SeqNode* node = FirstSeqNode();
        while (node && node->GetStorage()) {
            // The pin keeps the node in the list while fn runs, so its successor
            // can be read afterwards even when fn removed others.
            node->Pin();
            fn(node->GetStorage());
            SeqNode* next = node->Next(1);
            node->Unpin();
            node = next;
        }
    }

protected:
    SeqContainer() = default;
};
