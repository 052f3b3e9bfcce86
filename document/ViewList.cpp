/*
 * Keeps the single installed ViewList in a file-level pointer, which it does not own; SetViewList
 * swaps it and returns the old one.
 */
#include "document/ViewList.h"

namespace {
ViewList* installedViewList = nullptr;
}

ViewList::~ViewList() = default;

ViewList* GetViewList() {
    return installedViewList;
}

ViewList* SetViewList(ViewList* list) {
    ViewList* previous = installedViewList;
    installedViewList = list;
    return previous;
}
