/*
 * Runs the import the user chose, and lists external import filters as extra formats for the
 * import dialog. Run sends a filter choice through RunFilter, which runs the filter to produce a
 * file or clipboard content. It then rewrites the choice into one of the built-in text formats
 * before handing it to Dispatch; every other choice goes straight to Dispatch. Dispatch picks one
 * importer by format, import kind and whether the accounting is double-entry or simple, and
 * returns that importer's result. Filter failures reach the user as a warning through the message
 * manager.
 */
#include "import/AccountingImportRunner.h"

#include "accounting/ContBase.h"
#include "accounting/Dlg_ImportaFileModel.h"
#include "accounting/ImportFileChoice.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/ListaContCampo.h"
#include "document/DocumentFileUtils.h"
#include "document/ProgramFolderLookup.h"
#include "import/AccountsImporter.h"
#include "import/CashBookImporter.h"
#include "import/ExchangeRatesImporter.h"
#include "import/ImportFilterDefinition.h"
#include "import/ImportFilterOutput.h"
#include "import/TransactionsImporter.h"
#include "services/MsgMgr.h"

namespace {

// "The import filter was cancelled: nothing was imported".
constexpr int kCancelledText = 9701;

// The task under which a filter is listed for each import kind.
const char16_t* TaskOfKind(int kind) {
    switch (kind) {
    case ImportFileChoice::kKindTransactions:
        return u"import_transactions";
    case ImportFileChoice::kKindCategories:
        return u"import_categories";
    case ImportFileChoice::kKindExchangeRates:
        return u"import_exchangerates";
    default:
        return u"";
    }
}

void Report(const CStringW& subject, int textId) {
    // Without a message manager nothing is reported; otherwise the report shows as a warning
    // dialog.
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->SetWarningDialogOn(true);
        messages->ReportValue(subject, textId);
    }
}

} // namespace

void AccountingImportRunner::AppendFilterFormats(int kind, ListaContCampo& rows) {
    const CStringW tools = LookUpProgramFolder(kProgramFolderKindExternalTools);
    // Without an external tools folder no filter rows are added.
    if (!tools.HasText()) return;
    ContCampo files;
    ListFiles(tools, CStringW(u"*.ini"), files, true);
    const CStringW task(TaskOfKind(kind));
    int sortNumber = 100;
    ImportFilterDefinition definition;
    // The key list is walked from NextKey(0) until it returns 0. Unreadable files are skipped
    // before a sort number is taken, but definitions for another task still use one up. For
    // example, with three readable files where the second is for another task, the rows get sorts
    // 100 and 102.
    for (int key = files.NextKey(0); key != 0; key = files.NextKey(key)) {
        CStringW path;
        if (!files.GetText(key, path) || !definition.ReadFile(path)) continue;
        CStringW sort;
        sort.SetInt(sortNumber++, true);
        if (definition.task != task) continue;
        ContCampo row;
        // Filter rows always need a file, read as non-UTF-8 and never from the clipboard. The
        // definition's path is stored with the row so RunFilter can read the definition again.
        row.SetInt(Dlg_ImportaFileModel::kRowCode, ImportFileChoice::kFormatOutsideFilter);
        row.SetText(Dlg_ImportaFileModel::kRowName, definition.GetDescription());
        row.SetText(Dlg_ImportaFileModel::kRowSort, sort);
        row.SetText(Dlg_ImportaFileModel::kRowFilter, definition.GetFileFilter());
        row.SetText(Dlg_ImportaFileModel::kRowFilterDefinition, path);
        row.SetInt(Dlg_ImportaFileModel::kRowNeedsFile, 1);
        row.SetInt(Dlg_ImportaFileModel::kRowUtf8, 0);
        row.SetInt(Dlg_ImportaFileModel::kRowClipboard, 0);
        rows.Add(row);
    }
}

bool AccountingImportRunner::Run(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) {
    if (choice.formatCode == ImportFileChoice::kFormatOutsideFilter) return RunFilter(owner, choice, path);
    return Dispatch(owner, choice, path);
}

bool AccountingImportRunner::RunFilter(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) {
    ImportFilterDefinition filter;
    if (!filter.ReadFile(choice.filterDefinitionPath)) return false;
    // A filter that needs an input file fails without a path, before the filter runs.
    if (filter.requireInputFile && !path.HasText()) return false;
    filter.inputPath = path;
    ImportFileChoice converted = choice;
    CStringW importPath;
    // Goes when the import is over, unless the filter is being debugged.
    ImportFilterOutput output;
    // For a clipboard filter, importPath stays empty and the importer is told to read the
    // clipboard.
    if (filter.useClipboard) {
        converted.fromClipboard = true;
    } else {
        // Never the system's shared temporary folder: only ours is private.
        if (output.Create(LookUpProgramFolder(kProgramFolderKindTemp), filter.debug))
            filter.outputPath = output.GetPath();
        importPath = filter.outputPath;
        converted.fromClipboard = false;
    }
    const int result = filter.Run(owner.GetDocument());
    if (result != ImportFilterDefinition::kOk) {
        // The filter's own error text takes precedence. Otherwise a refusal gets the text for its
        // reason, a cancellation its own text and any other failure the marker text, each reported
        // against the filter's program path.
        if (filter.errorText.HasText())
            Report(filter.errorText, ImportFilterDefinition::kMarkerText);
        else if (result == ImportFilterDefinition::kNotAllowed)
            Report(filter.programPath, ImportFilterDefinition::RefusalText(filter.refusal));
        else if (result == ImportFilterDefinition::kCancelled)
            Report(filter.programPath, kCancelledText);
        else
            Report(filter.programPath, ImportFilterDefinition::kMarkerText);
        return false;
    }
    // A filter's simple output imports as receipt and payment text, and any other output type as
    // text with headers. Filter output is always read as UTF-8.
    converted.formatCode = filter.outputType == CStringW(ImportFilterDefinition::kSimpleOutput)
                               ? ImportFileChoice::kFormatReceiptPayment
                               : ImportFileChoice::kFormatTextWithHeaders;
    converted.utf8 = true;
    // Dispatch runs while output is still in scope, so the converted file still exists while the
    // importer reads it.
    return Dispatch(owner, converted, importPath);
}

// Order matters. A cash book format is taken before anything else, then the double-entry and
// simple file formats according to the accounting's type, then the text and statement formats,
// accounts or categories, and exchange rates. A choice that matches none of them returns false.
bool AccountingImportRunner::Dispatch(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) {
    const int format = choice.formatCode;
    const int kind = choice.kind;
    if (format == ImportFileChoice::kFormatCashBook) {
        CashBookImporter importer(owner, path);
        return importer.Import();
    }
    if (owner.IsDoubleEntry() && format == ImportFileChoice::kFormatDoubleEntryFile) {
        TransactionsImporter importer(owner, path, false);
        return importer.ImportFromDoubleEntryFile(true, nullptr);
    }
    if (owner.IsDoubleEntry() && format == ImportFileChoice::kFormatSimpleFile) {
        TransactionsImporter importer(owner, path, false);
        return importer.ImportSimpleIntoDoubleEntry(true, nullptr);
    }
    if (owner.IsSimpleAccounting() && format == ImportFileChoice::kFormatSimpleFile) {
        TransactionsImporter importer(owner, path, false);
        return importer.ImportFromSimpleFile(true, nullptr);
    }
    // The text formats may come from the clipboard; a statement is always a file.
    if (kind == ImportFileChoice::kKindTransactions && format == ImportFileChoice::kFormatTextWithHeaders) {
        TransactionsImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportTextWithHeaders(true);
    }
    if (format == ImportFileChoice::kFormatReceiptPayment) {
        TransactionsImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportReceiptPaymentText();
    }
    if (format == ImportFileChoice::kFormatMt940) {
        TransactionsImporter importer(owner, path, false);
        return importer.ImportMt940();
    }
    const bool categories = kind == ImportFileChoice::kKindCategories;
    if (format == ImportFileChoice::kFormatAccountingFile ||
        ((kind == ImportFileChoice::kKindAccounts || categories) &&
         format == ImportFileChoice::kFormatTextWithHeaders)) {
        // Categories import into the categories table and other kinds into accounts; a missing
        // table fails the import.
        ODTabDati* target = categories ? owner.GetCategories() : owner.GetAccounts();
        if (!target) return false;
        const bool file = format == ImportFileChoice::kFormatAccountingFile;
        // An accounting file is never read from the clipboard, and only the text path takes the
        // UTF-8 setting.
        AccountsImporter importer(owner, path, file ? false : choice.fromClipboard);
        importer.SetCategories(categories);
        if (file) return importer.ImportFromAccountingFile(*target);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportFromText(*target);
    }
    if (format == ImportFileChoice::kFormatRatesFile) {
        ExchangeRatesImporter importer(owner, path, false);
        return importer.ImportFromFile();
    }
    if (kind == ImportFileChoice::kKindExchangeRates && format == ImportFileChoice::kFormatTextWithHeaders) {
        ExchangeRatesImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportFromText();
    }
    return false;
}
