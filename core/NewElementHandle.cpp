/*
 * Hands the pending storage block to the container, appended or inserted at index, then releases
 * the handle.
 */
#include "core/NewElementHandle.h"

bool NewElementHandle::Commit() {
    if (!pending_) return false;
    container_.Add(std::move(pending_));
    Release();
    return true;
}

bool NewElementHandle::CommitAt(int index) {
    if (!pending_) return false;
    container_.AddAt(std::move(pending_), index);
    Release();
    return true;
}
