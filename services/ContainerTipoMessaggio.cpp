/*
 * Stores copies of MessageRecord in the base list, newest first, each destroyed through
 * DestroyElement when removed.
 */
#include "services/ContainerTipoMessaggio.h"

#include "core/NewElementHandle.h"

ContainerTipoMessaggio::~ContainerTipoMessaggio() {
    // Emptied here, while the derived DestroyElement is still the one called, so each record's
    // destructor runs.
    RemoveAll();
}

void ContainerTipoMessaggio::DestroyElement(void* element) {
    static_cast<MessageRecord*>(element)->~MessageRecord();
}

void ContainerTipoMessaggio::InsertFirst(const MessageRecord& record) {
    NewElementHandle handle(*this);
    handle.Alloc<MessageRecord>(record);
    handle.CommitAt(0);
}

bool ContainerTipoMessaggio::RemoveLast() {
    Node* last = LastNode();
    return last && RemoveNode(last);
}
