/*
 * Holds the export dialog's state on top of the shared model: the two row and column boxes, a save
 * chooser, and their return into the record. The constructor seeds selectedRowsOnly_ and its
 * enabling from the same option. An export opened with that option off can therefore never turn it
 * on, while one opened with it on may toggle it freely.
 */
#include "document/DlgDatiTabExportModel.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/DocumentFileUtils.h"
#include "document/FileDialogData.h"
#include "document/OrvCartella.h"

DlgDatiTabExportModel::DlgDatiTabExportModel(OrvCartella* document, const DefStrutDatiExport& options)
    : DlgDatiTabModel(document, options), selectedRowsOnly_(options.selectedRowsOnly),
      selectedRowsOnlyEnabled_(options.selectedRowsOnly), visibleColumnsOnly_(options.visibleColumnsOnly) {}

void DlgDatiTabExportModel::SetSelectedRowsOnly(bool on) {
    // A call while disabled is dropped, so the stored value stays off.
    if (selectedRowsOnlyEnabled_) selectedRowsOnly_ = on;
}

bool DlgDatiTabExportModel::Browse() {
    FileDialogData data(FileDialogData::kSave);
    data.SetOverwriteQuestion(false);
    data.SetFilter(LoadLangString(kFilterText));
    data.SetDefaultExtension(CStringW(u"txt"));
    CStringW folder;
    if (document_) {
        GetPathFolder(folder, document_->GetFileName());
        // The stored name may be relative, so it is resolved against the document before the
        // chooser starts in the document's folder.
        data.SetFileOrDirectory(document_->ResolvePath(GetFileName(), false), folder);
    } else {
        data.SetFileName(GetFileName());
    }
    if (!data.Execute(CStringW())) return false;
    CStringW chosen = data.GetFileName();
    CStringW extension;
    // "rows" becomes "rows.txt", while "rows.csv" keeps its own extension.
    if (!GetPathExtension(extension, chosen).HasText()) chosen += CStringW(u".txt");
    SetFileName(document_ ? document_->MakeRelativePath(chosen) : chosen);
    return true;
}

void DlgDatiTabExportModel::SaveToOptions() {
    DlgDatiTabModel::SaveToOptions();
    options_.selectedRowsOnly = selectedRowsOnly_;
    options_.visibleColumnsOnly = visibleColumnsOnly_;
}
