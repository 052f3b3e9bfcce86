#pragma once
// The message manager's list of messages, newest at index 0.

#include "services/MessageRecord.h"
#include "core/ListContainer.h"

class ContainerTipoMessaggio : public ListContainer {
public:
    ContainerTipoMessaggio() = default;
    ~ContainerTipoMessaggio() override;

    // Puts a copy of record at index 0.
    void InsertFirst(const MessageRecord& record);
    // Removes the last (oldest) message; false when there is none or it is held.
    bool RemoveLast();
    // Null when index is out of range.
    MessageRecord* GetAt(int index) {
        return static_cast<MessageRecord*>(const_cast<void*>(ElementAt(index)));
    }
    const MessageRecord* GetAt(int index) const {
        return static_cast<const MessageRecord*>(ElementAt(index));
    }

    void DestroyElement(void* element) override;
};
