/*
 * Keeps the single installed WindowList in a file-level pointer, which it does not own;
 * SetWindowList replaces it and returns the previous list so a caller can restore it.
 */
#include "document/WindowList.h"

namespace {
WindowList* installedWindowList = nullptr;
}

WindowList::~WindowList() = default;

WindowList* GetWindowList() {
    return installedWindowList;
}

WindowList* SetWindowList(WindowList* list) {
    WindowList* previous = installedWindowList;
    installedWindowList = list;
    return previous;
}
