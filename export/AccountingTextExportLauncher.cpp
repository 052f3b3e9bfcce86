/*
 * Runs the export dialog over the accounting. Only after OK with the transactions-text format does
 * it write the transactions to the chosen file in the chosen encoding; any other outcome answers
 * false.
 */
#include "export/AccountingTextExportLauncher.h"

#include "export/AccountingTextExport.h"
#include "export/Dlg_EsportaFileModel.h"

bool AccountingTextExportLauncher::Run(ContBase& owner) {
    Dlg_EsportaFileModel dialog(&owner);
    if (dialog.Execute() != Dlg_EsportaFileModel::kIdOk) return false;
    // Every other format writes nothing.
    if (dialog.GetFormatCode() != Dlg_EsportaFileModel::kFormatTransactionsText) return false;
    AccountingTextExport writer(&owner, dialog.GetFileName(), dialog.GetUtf8());
    return writer.ExportTransactions();
}
