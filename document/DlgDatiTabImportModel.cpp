/*
 * Holds the import dialog's state: the clipboard and autocomplete boxes on top of the shared
 * model, an open chooser that returns a full path, and both boxes copied back into the record by
 * SaveToOptions.
 */
#include "document/DlgDatiTabImportModel.h"

#include "core/LangString.h"
#include "document/FileDialogData.h"

DlgDatiTabImportModel::DlgDatiTabImportModel(OrvCartella* document, const DefStrutDatiExport& options)
    : DlgDatiTabModel(document, options), fromClipboard_(options.importFromClipboard),
      autocomplete_(options.autocomplete) {}

void DlgDatiTabImportModel::SetFromClipboard(bool on) {
    fromClipboard_ = on;
    // Stored at once because AreFileControlsEnabled reads the record, not fromClipboard_.
    SaveToOptions();
}

bool DlgDatiTabImportModel::Browse() {
    // With the clipboard chosen there is no file to pick, so the chooser never opens.
    if (!AreFileControlsEnabled()) return false;
    FileDialogData data(FileDialogData::kOpenExplorer);
    data.SetFilter(LoadLangString(kFilterText));
    data.SetDefaultExtension(CStringW(u"txt"));
    if (!data.Execute(CStringW())) return false;
    SetFileName(data.GetFileName());
    return true;
}

void DlgDatiTabImportModel::SaveToOptions() {
    DlgDatiTabModel::SaveToOptions();
    options_.importFromClipboard = fromClipboard_;
    options_.autocomplete = autocomplete_;
}
