/*
 * Checks the previous year's file name and lets the user browse for one, storing a chosen path
 * relative to the document when there is one.
 */
#include "accounting/Dlg_AggiornaSaldiAperturaModel.h"

#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"

bool Dlg_AggiornaSaldiAperturaModel::CanClose() const {
    CStringW name(fileName);
    name.TrimChar(u' ');
    // A name made only of blanks is refused too.
    return name.HasText();
}

void Dlg_AggiornaSaldiAperturaModel::Browsed(const CStringW& path) {
    // Without a document the path is kept as given.
    fileName = document_ ? document_->MakeRelativePath(path) : path;
}

bool Dlg_AggiornaSaldiAperturaModel::Browse() {
    PromptService::FileChoice request;
    request.defaultExtension = GetDocumentExtension();
    request.filter = LoadLangString(kFileFilterText);
    // A relative name is resolved against the document so the file dialog opens on the real file.
    if (fileName.HasText()) request.initialFile = document_ ? document_->ResolvePath(fileName, false) : fileName;
    CStringW chosen;
    // A cancelled dialog or an empty choice keeps the name as it was.
    if (!GetPromptService().ChooseFile(request, chosen) || !chosen.HasText()) return false;
    Browsed(chosen);
    return true;
}
