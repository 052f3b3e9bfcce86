#include "accounting/Dlg_AggiornaSaldiAperturaModel.h"

#include "document/OrvCartella.h"

bool Dlg_AggiornaSaldiAperturaModel::CanClose() const {
    CStringW name(fileName);
    name.TrimChar(u' ');
    return name.HasText();
}

void Dlg_AggiornaSaldiAperturaModel::Browsed(const CStringW& path) {
    fileName = document_ ? document_->MakeRelativePath(path) : path;
}
