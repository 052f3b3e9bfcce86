#include "services/SorgenteCopy.h"

namespace {
SorgenteCopy* current = nullptr;
}

SorgenteCopy* GetCopySource() {
    return current;
}

SorgenteCopy* SetCopySource(SorgenteCopy* source) {
    SorgenteCopy* previous = current;
    current = source;
    return previous;
}

bool ReleasePendingClipboardData() {
    SorgenteCopy* source = current;
    if (!source) return false;
    // Forgotten first: a release that reaches the clipboard must not come back here.
    current = nullptr;
    source->Release();
    return true;
}

void ForgetCopySource(const SorgenteCopy* source) {
    if (source && current == source) current = nullptr;
}
