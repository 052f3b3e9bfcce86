/*
 * Builds the list of import formats for the chosen kind, tracks the selected row and saves and
 * restores each format's file name, encoding and clipboard choice in the choice's parameter rows.
 * FillList clears the rows, adds the kind's built-in formats, then text with headers and the
 * launcher's filter formats, and selects the first row. Select copies the row's code, filter and
 * flags into the model and reads that format's stored settings. StoreControls writes the controls
 * back under the same keys; ClickClipboard, Browse and Ok each call it first.
 */
#include "accounting/Dlg_ImportaFileModel.h"

#include "accounting/AccountingImportLauncher.h"
#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "document/DocumentFileUtils.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"

namespace {

constexpr int kDoubleEntryTransactionsText = 5700;
constexpr int kCashBookText = 5701;
constexpr int kSimpleTransactionsText = 5710;
constexpr int kAccountingFileText = 5716;
constexpr int kRatesFileText = 5518;
constexpr int kDocumentFilesFilter = 3421;
constexpr int kTransactionsFromMt940Text = 5708;
constexpr int kReceiptPaymentText = 5704;
constexpr int kTextWithHeadersText = 5715;
constexpr int kAllFilesFilter = 3427;
constexpr int kTextFilesFilter = 3429;

const CStringW kFileNameKey(u"FILENAME");
const CStringW kUtf8Key(u"UTF8");
const CStringW kClipboardKey(u"USECLIPBOARD");

// Booleans are stored as the text "1" or "0"; Select reads them back with ToLong.
CStringW Flag(bool on) {
    return CStringW(on ? u"1" : u"0");
}

} // namespace

Dlg_ImportaFileModel::Dlg_ImportaFileModel(ContBase& owner, const ImportFileChoice& choice)
    : owner_(owner), choice_(choice) {}

CStringW Dlg_ImportaFileModel::SettingsKey2(int formatCode) {
    // The key is "TIPO" followed by the code as text, so each format code has its own settings.
    CStringW code;
    code.SetInt(formatCode, true);
    CStringW key(u"TIPO");
    key += code;
    return key;
}

CStringW Dlg_ImportaFileModel::SettingsKey2(int formatCode, const CStringW& definitionPath) {
    CStringW key = SettingsKey2(formatCode);
    // Only outside-filter formats append the definition file's name, so outside filters sharing
    // one code keep separate settings.
    if (formatCode == ImportFileChoice::kFormatOutsideFilter) {
        CStringW name;
        GetPathFileName(name, definitionPath, false);
        key += name;
    }
    return key;
}

void Dlg_ImportaFileModel::Setup() {
    FillList();
}

bool Dlg_ImportaFileModel::IsKindShown(int kind) const {
    switch (kind) {
    case ImportFileChoice::kKindAccounts:
        // Accounts are offered only when the file has an accounts table and is not a cash book.
        return owner_.GetAccounts() && !owner_.IsCashBook();
    case ImportFileChoice::kKindCategories:
        return owner_.GetCategories() != nullptr;
    case ImportFileChoice::kKindExchangeRates:
        return owner_.GetExchangeRates() != nullptr;
    case ImportFileChoice::kKindTransactions:
        return true;
    default:
        return false;
    }
}

void Dlg_ImportaFileModel::SetKind(int kind) {
    // The kind is set before the rebuild, so FillList builds the new kind's list and selects its
    // first format.
    choice_.kind = kind;
    FillList();
}

void Dlg_ImportaFileModel::AddFormat(int code, int nameText, int filterText, bool utf8, bool clipboard) {
    ContCampo row;
    row.SetInt(kRowCode, code);
    CStringW name = LoadLangString(nameText);
    name.ReplaceFirst(CStringW(u"@1"), GetDocumentExtension());
    row.SetText(kRowName, name);
    CStringW sort;
    // The sort text is the row's one-based position when added, so the list keeps the order of the
    // AddFormat calls.
    sort.SetInt(rows_.GetCount() + 1, true);
    row.SetText(kRowSort, sort);
    row.SetText(kRowFilter, LoadLangString(filterText));
    row.SetInt(kRowNeedsFile, 1);
    row.SetInt(kRowUtf8, utf8 ? 1 : 0);
    row.SetInt(kRowClipboard, clipboard ? 1 : 0);
    rows_.Add(row);
}

void Dlg_ImportaFileModel::FillList() {
    // A rates kind on a file without an exchange-rates table falls back to accounts, so no rates
    // format is offered with nothing to import into.
    if (choice_.kind == ImportFileChoice::kKindExchangeRates && !owner_.GetExchangeRates())
        choice_.kind = ImportFileChoice::kKindAccounts;
    rows_.RemoveAll();
    switch (choice_.kind) {
    case ImportFileChoice::kKindTransactions:
        AddFormat(ImportFileChoice::kFormatCashBook, kCashBookText, kDocumentFilesFilter, false, false);
        // Simple-file transactions need double entry or simple accounting; the double-entry file
        // needs double entry; the other three transaction formats are always added.
        if (owner_.IsDoubleEntry() || owner_.IsSimpleAccounting())
            AddFormat(ImportFileChoice::kFormatSimpleFile, kSimpleTransactionsText, kDocumentFilesFilter, false,
                      false);
        if (owner_.IsDoubleEntry())
            AddFormat(ImportFileChoice::kFormatDoubleEntryFile, kDoubleEntryTransactionsText, kDocumentFilesFilter,
                      false, false);
        AddFormat(ImportFileChoice::kFormatMt940, kTransactionsFromMt940Text, kAllFilesFilter, false, false);
        AddFormat(ImportFileChoice::kFormatReceiptPayment, kReceiptPaymentText, kTextFilesFilter, true, true);
        break;
    case ImportFileChoice::kKindExchangeRates:
        AddFormat(ImportFileChoice::kFormatRatesFile, kRatesFileText, kDocumentFilesFilter, false, false);
        break;
    default:
        AddFormat(ImportFileChoice::kFormatAccountingFile, kAccountingFileText, kDocumentFilesFilter, false, false);
        break;
    }
    // Added for every kind, after the kind's own formats and before the launcher's filter formats.
    AddFormat(ImportFileChoice::kFormatTextWithHeaders, kTextWithHeadersText, kTextFilesFilter, true, true);
    GetAccountingImportLauncher().AppendFilterFormats(choice_.kind, rows_);
    // Selecting also loads that format's stored file name and boxes into the choice; -1 only for
    // an empty list.
    Select(rows_.GetCount() > 0 ? 0 : -1);
}

void Dlg_ImportaFileModel::Select(int index) {
    ContCampo row;
    // A bad index or unreadable row clears the selection and the three flags but leaves the
    // choice's format code and values as they were.
    if (index < 0 || !rows_.GetAt(index, row)) {
        selection_ = -1;
        needsFile_ = mayUtf8_ = mayClipboard_ = false;
        return;
    }
    selection_ = index;
    choice_.formatCode = row.GetLong(kRowCode);
    filter_.Clear();
    row.GetText(kRowFilter, filter_);
    choice_.filterDefinitionPath.Clear();
    row.GetText(kRowFilterDefinition, choice_.filterDefinitionPath);
    needsFile_ = row.GetLong(kRowNeedsFile) != 0;
    mayUtf8_ = row.GetLong(kRowUtf8) != 0;
    mayClipboard_ = row.GetLong(kRowClipboard) != 0;
    const CStringW key1(kSettingsKey1);
    // Must be built exactly as in StoreControls, or the format's saved settings are not found.
    const CStringW key2 = SettingsKey2(choice_.formatCode, choice_.filterDefinitionPath);
    CStringW text;
    choice_.fileName.Clear();
    choice_.params.GetParamText(choice_.fileName, key1, key2, kFileNameKey);
    text.Clear();
    choice_.params.GetParamText(text, key1, key2, kUtf8Key);
    choice_.utf8 = text.ToLong() != 0;
    text.Clear();
    choice_.params.GetParamText(text, key1, key2, kClipboardKey);
    choice_.fromClipboard = text.ToLong() != 0;
}

bool Dlg_ImportaFileModel::StoreControls(const CStringW& fileName, bool utf8, bool fromClipboard) {
    choice_.fileName = fileName;
    ContCampo row;
    // Without a valid selection the format falls back to code 0 with no filter, so nothing of an
    // earlier format stays in the choice.
    if (selection_ < 0 || !rows_.GetAt(selection_, row)) {
        choice_.formatCode = 0;
        filter_.Clear();
        choice_.filterDefinitionPath.Clear();
    }
    choice_.utf8 = utf8;
    choice_.fromClipboard = fromClipboard;
    if (selection_ >= 0) {
        const CStringW key1(kSettingsKey1);
        const CStringW key2 = SettingsKey2(choice_.formatCode, choice_.filterDefinitionPath);
        choice_.params.SetParamText(fileName, key1, key2, kFileNameKey);
        choice_.params.SetParamText(Flag(utf8), key1, key2, kUtf8Key);
        choice_.params.SetParamText(Flag(fromClipboard), key1, key2, kClipboardKey);
    }
    // OK is possible with the clipboard on even when no file name is typed.
    return fromClipboard || fileName.HasText();
}

void Dlg_ImportaFileModel::ClickClipboard(const CStringW& fileName, bool utf8, bool fromClipboard) {
    StoreControls(fileName, utf8, fromClipboard);
    // Reselecting the same row reads back what was just stored and refreshes the flags for shown
    // controls.
    Select(selection_);
}

bool Dlg_ImportaFileModel::Browse(const CStringW& fileName, bool utf8, bool fromClipboard) {
    StoreControls(fileName, utf8, fromClipboard);
    const OrvCartella* document = owner_.GetDocument();
    PromptService::FileChoice request;
    request.defaultExtension = GetDocumentExtension();
    request.filter = filter_;
    // The typed name may be relative to the document's folder; it is resolved so the prompt opens
    // on the real file.
    request.initialFile = document ? document->ResolvePath(fileName, false) : fileName;
    CStringW path;
    if (!GetPromptService().ChooseFile(request, path)) return false;
    // Kept relative to the document when there is one; on cancel the typed name stored above stays
    // in the choice.
    choice_.fileName = document ? document->MakeRelativePath(path) : path;
    return true;
}

bool Dlg_ImportaFileModel::Ok(const CStringW& fileName, bool utf8, bool fromClipboard) {
    return StoreControls(fileName, utf8, fromClipboard);
}
