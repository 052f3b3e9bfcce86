#pragma once
// What merging and comparing with another file ask of the program above the
// document: the open-file dialog with the list of open documents' open road,
// closing the other document again, and Yes/No questions. The window code
// implements it; this base refuses (no file is chosen, every question is
// answered No), so nothing is merged that the user did not confirm.

#include "core/CStringW.h"

class OrvCartella;

class MergeFileDialogs {
public:
    MergeFileDialogs() = default;
    MergeFileDialogs(const MergeFileDialogs&) = delete;
    MergeFileDialogs& operator=(const MergeFileDialogs&) = delete;
    virtual ~MergeFileDialogs();

    // The user picks a file (proposedPath offered when not empty) and it is
    // opened, or found among the open documents (wasOpen true then). Null
    // when cancelled or when it could not be opened.
    virtual OrvCartella* ChooseAndOpenFile(OrvCartella& document, const CStringW& proposedPath,
                                           bool& wasOpen);
    // Closes other unless it was open before it was chosen.
    virtual void CloseUnlessWasOpen(OrvCartella* other, bool wasOpen);
    // A message box with the program's name as title and Yes/No; true for Yes.
    virtual bool AskYesNo(int textId);
};
