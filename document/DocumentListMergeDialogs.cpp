/*
 * Opens the second file of a merge or compare through the list's interactive open, closes it again
 * unless it was already open, and asks yes/no questions in the language of the document being
 * merged into. ChooseAndOpenFile must come first, because it records that document for the other
 * two calls.
 */
#include "document/DocumentListMergeDialogs.h"

#include "document/DocumentList.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"

namespace {

constexpr int kProgramTitleText = 3201;

} // namespace

OrvCartella* DocumentListMergeDialogs::ChooseAndOpenFile(OrvCartella& document, const CStringW& proposedPath,
                                                         bool& wasOpen) {
    // Until this is set, AskYesNo asks with empty texts and CloseUnlessWasOpen cannot recognise
    // the document itself.
    document_ = &document;
    wasOpen = false;
    if (proposedPath.HasText()) return list_.OpenFileInteractiveWithName(proposedPath, wasOpen, false, CStringW());
    return list_.OpenFileInteractive(wasOpen, false, CStringW());
}

void DocumentListMergeDialogs::CloseUnlessWasOpen(OrvCartella* other, bool wasOpen) {
    // The document itself, chosen by mistake, stays open.
    if (!other || other == document_) return;
    list_.CloseUnlessWasOpen(other, wasOpen);
}

bool DocumentListMergeDialogs::AskYesNo(int textId) {
    CStringW text;
    CStringW caption;
    // With no document recorded, the question goes out with an empty text and an empty caption.
    if (document_) {
        text = document_->GetLangText(textId);
        caption = document_->GetLangText(kProgramTitleText);
    }
    return GetPromptService().AskYesNo(text, caption) == PromptService::kYes;
}
