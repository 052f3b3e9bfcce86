/*
 * Holds a document inside a command: the constructor begins the command, and the destructor ends
 * it and, when EndCommand returns false, lets the document list finish a close deferred meanwhile.
 */
#include "document/DocumentCommandScope.h"

#include "document/DocumentList.h"
#include "document/OrvCartella.h"

DocumentCommandScope::DocumentCommandScope(OrvCartella* document) : document_(document) {
    if (document_) document_->BeginCommand();
}

DocumentCommandScope::~DocumentCommandScope() {
    if (!document_ || document_->EndCommand()) return;
    if (DocumentList* documents = GetDocumentList()) documents->FinishDeferredClose(document_);
}
