/*
 * Keeps the installed clipboard in one pointer; installing swaps it and returns the old one.
 */
#include "platform/Clipboard.h"

namespace {
Clipboard* installed = nullptr;
}

Clipboard* GetClipboard() {
    return installed;
}

Clipboard* InstallClipboard(Clipboard* clipboard) {
    Clipboard* previous = installed;
    installed = clipboard;
    return previous;
}
