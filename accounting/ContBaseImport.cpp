#include "accounting/AccountingImportLauncher.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "accounting/Dlg_ImportaFileModel.h"
#include "accounting/ImportFileChoice.h"
#include "document/OrvCartella.h"
#include "document/TextImport.h"
#include "services/MsgMgr.h"

// 5019: the dialog chooses kind, format and source; the importer does the
// rest, and the file is brought up to date whatever it did.
bool ContBase::CmdImportToAccounting() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    ImportFileChoice choice;
    if (const RigaList* params = document->GetParamRows()) choice.params = *params;
    if (!GetAccountingSheets().EditImportFile(*this, choice)) return false;
    // Only the chosen format's last choices go back into the file.
    if (RigaList* params = document->GetParamRows())
        if (params->CopyParamsFrom(
                choice.params, CStringW(Dlg_ImportaFileModel::kSettingsKey1),
                Dlg_ImportaFileModel::SettingsKey2(choice.formatCode, choice.filterDefinitionPath),
                CStringW()))
            document->SetModified(true);
    const CStringW path =
        choice.fileName.HasText() ? document->ResolvePath(choice.fileName, false) : CStringW();
    // The import's messages are shown even when the user turned the box off,
    // in one box however many lines and values it names.
    MsgMgr* messages = GetMsgMgr();
    if (messages) messages->SetWarningDialogOn(true);
    const MsgMgr::DialogBatchScope oneBox(messages, path, kImportMessagesSummaryText);
    const bool imported = GetAccountingImportLauncher().Run(*this, choice, path);
    document->UpdateAfterChange(true);
    return imported;
}
