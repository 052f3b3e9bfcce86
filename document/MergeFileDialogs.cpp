/*
 * Default bodies that stop both commands: no file is chosen, wasOpen is cleared, and every
 * question gets No.
 */
#include "document/MergeFileDialogs.h"

MergeFileDialogs::~MergeFileDialogs() = default;

OrvCartella* MergeFileDialogs::ChooseAndOpenFile(OrvCartella&, const CStringW&, bool& wasOpen) {
    wasOpen = false;
    return nullptr;
}

void MergeFileDialogs::CloseUnlessWasOpen(OrvCartella*, bool) {}

bool MergeFileDialogs::AskYesNo(int) {
    return false;
}
