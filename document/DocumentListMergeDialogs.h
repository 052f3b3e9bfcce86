#pragma once
// The merge and compare dialogs over the list of open documents: the file is
// chosen and opened on the list's open road and closed again unless it was
// open before; the questions go to the prompt service with the program's name
// as caption.

#include "document/MergeFileDialogs.h"

class DocumentList;

class DocumentListMergeDialogs : public MergeFileDialogs {
public:
    explicit DocumentListMergeDialogs(DocumentList& list) : list_(list) {}

    OrvCartella* ChooseAndOpenFile(OrvCartella& document, const CStringW& proposedPath, bool& wasOpen) override;
    void CloseUnlessWasOpen(OrvCartella* other, bool wasOpen) override;
    bool AskYesNo(int textId) override;

private:
    DocumentList& list_;
    // The document asked about, for the texts in its language.
    OrvCartella* document_ = nullptr;
};
