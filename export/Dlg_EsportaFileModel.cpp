/*
 * Holds the export dialog's state with no window of its own. The chosen kind builds a list of
 * format rows, selecting a row loads the file name and UTF-8 choice stored for that format code,
 * and OK writes them back. Execute sets up, clears the OK flag and hands the model to the prompt
 * service; only a successful CmOk during that call yields kIdOk. ReadControls must run before
 * GetFormatCode and GetFilter mean anything. Stored values live in section kSettingsKey, under a
 * key made of kFormatKeyPrefix plus the format code.
 */
#include "export/Dlg_EsportaFileModel.h"

#include "accounting/ContBase.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/FileDialogData.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"

namespace {

// The chooser completes a name typed without extension as the text file the
// formats write (the document's own extension would name a text file as a
// document).
constexpr const char16_t* kDefaultExtension = u"txt";

} // namespace

// accounting_ may be null; then every document step is skipped, and nothing is loaded or stored.
Dlg_EsportaFileModel::Dlg_EsportaFileModel(ContBase* accounting) : accounting_(accounting) {}

OrvCartella* Dlg_EsportaFileModel::GetDocument() const {
    return accounting_ ? accounting_->GetDocument() : nullptr;
}

// Rebuilds the list for the current kind by passing its radio back through ChooseKind, which also
// selects the first format.
void Dlg_EsportaFileModel::SetupWindow() {
    ChooseKind(RadioOfKind(kind_));
}

// closedWithOk_ is reset after set-up so that an earlier OK cannot make this run answer kIdOk.
int Dlg_EsportaFileModel::Execute() {
    SetupWindow();
    closedWithOk_ = false;
    const bool answered = GetPromptService().EditAccountingExport(*this);
    return answered && closedWithOk_ ? kIdOk : kIdCancel;
}

// An unknown kind maps to 0, which ChooseKind ignores.
int Dlg_EsportaFileModel::RadioOfKind(int kind) {
    switch (kind) {
    case kKindAccounts:
        return kRadioAccounts;
    case kKindTransactions:
        return kRadioTransactions;
    case kKindCategories:
        return kRadioCategories;
    case kKindAccounting:
        return kRadioAccounting;
    default:
        return 0;
    }
}

bool Dlg_EsportaFileModel::IsRadioShown(int radio) const {
    // Only the transactions kind has a format.
    return radio == kRadioTransactions;
}

// An unknown radio returns before kind_ or the list is touched. An empty list selects -1, which
// SelectFormat treats as no selection with both controls hidden.
void Dlg_EsportaFileModel::ChooseKind(int radio) {
    switch (radio) {
    case kRadioAccounts:
        kind_ = kKindAccounts;
        break;
    case kRadioTransactions:
        kind_ = kKindTransactions;
        break;
    case kRadioCategories:
        kind_ = kKindCategories;
        break;
    case kRadioAccounting:
        kind_ = kKindAccounting;
        break;
    default:
        return;
    }
    BuildFormatRows();
    SelectFormat(formats_.GetCount() > 0 ? 0 : -1);
}

// Only the transactions kind gets a row; for every other kind the list stays empty before the
// sort.
void Dlg_EsportaFileModel::BuildFormatRows() {
    formats_.RemoveAll();
    if (kind_ == kKindTransactions) {
        ContCampo row;
        row.SetInt(kKeyCode, kFormatTransactionsText);
        row.SetText(kKeyName, LoadLangString(kTransactionsTextName));
        row.SetText(kKeyFilter, LoadLangString(kFilterText));
        row.SetInt(kKeyNeedsFileName, 1);
        row.SetInt(kKeyOffersUtf8, 1);
        formats_.Add(row);
        // The transactions' formats keep their order.
        return;
    }
    formats_.SortByKey4(true);
}

CStringW Dlg_EsportaFileModel::GetFormatEntryText(int index) const {
    ContCampo row;
    CStringW name;
    if (formats_.GetAt(index, row)) row.GetText(kKeyName, name);
    // A row with no name, or an index with no row, shows as a single space, so the entry is never
    // empty.
    return name.HasText() ? name : CStringW(u" ");
}

void Dlg_EsportaFileModel::SelectFormat(int index) {
    ContCampo row;
    // A failed GetAt covers -1 and every index past the end.
    if (!formats_.GetAt(index, row)) {
        selected_ = -1;
        fileNameShown_ = false;
        utf8Shown_ = false;
        return;
    }
    selected_ = index;
    fileNameShown_ = row.GetLong(kKeyNeedsFileName) != 0;
    utf8Shown_ = row.GetLong(kKeyOffersUtf8) != 0;
    const int code = row.GetLong(kKeyCode);
    // fileName_ and utf8_ are replaced only when there is a document; without one, the edit keeps
    // what was there for the previous format.
    if (const OrvCartella* document = GetDocument()) {
        fileName_ = GetStoredFileName(*document, code);
        utf8_ = GetStoredUtf8(*document, code);
    }
}

bool Dlg_EsportaFileModel::ReadControls() {
    // Code and filter are reset first so a stale format cannot outlive a lost selection. The
    // answer depends only on fileName_, not on the selection.
    filter_.Clear();
    formatCode_ = 0;
    ContCampo row;
    if (formats_.GetAt(selected_, row)) {
        formatCode_ = row.GetLong(kKeyCode);
        row.GetText(kKeyFilter, filter_);
    }
    return fileName_.HasText();
}

bool Dlg_EsportaFileModel::Browse() {
    ReadControls();
    FileDialogData data(FileDialogData::kSave);
    data.SetDefaultExtension(CStringW(kDefaultExtension));
    // An empty row filter falls back to the all-files filter.
    data.SetFilter(filter_.HasText() ? filter_ : LoadLangString(kFilterAllFiles));
    const OrvCartella* document = GetDocument();
    if (document) {
        CStringW folder;
        GetPathFolder(folder, document->GetFileName());
        data.SetFileOrDirectory(document->ResolvePath(fileName_, false), folder);
    } else {
        data.SetFileName(fileName_);
    }
    if (!data.Execute(CStringW())) return false;
    // The chosen path is made relative to the document again, the form in which it is stored. If
    // Execute returns false, fileName_ is left as it was.
    fileName_ = document ? document->MakeRelativePath(data.GetFileName()) : data.GetFileName();
    return true;
}

bool Dlg_EsportaFileModel::CmOk() {
    if (!ReadControls()) return false;
    if (OrvCartella* document = GetDocument()) {
        const CStringW section(kSettingsKey);
        const CStringW format = FormatKey(formatCode_);
        // The name is made relative before storing, since it may have been typed as a full path.
        // The UTF-8 choice is stored as "1" or "0" text. SetModified runs only when SetParamText
        // reports a change.
        const bool nameChanged = document->SetParamText(document->MakeRelativePath(fileName_), section,
                                                        format, CStringW(kFileNameKey));
        const bool utf8Changed =
            document->SetParamText(CStringW(utf8_ ? u"1" : u"0"), section, format, CStringW(kUtf8Key));
        if (nameChanged || utf8Changed) document->SetModified(true);
    }
    closedWithOk_ = true;
    return true;
}

// Joins kFormatKeyPrefix with the text of formatCode, giving each format its own key within
// kSettingsKey.
CStringW Dlg_EsportaFileModel::FormatKey(int formatCode) {
    CStringW number;
    number.SetInt(formatCode, true);
    return CStringW(kFormatKeyPrefix) + number;
}

CStringW Dlg_EsportaFileModel::GetStoredFileName(const OrvCartella& document, int formatCode) {
    CStringW name;
    document.GetParamText(name, CStringW(kSettingsKey), FormatKey(formatCode), CStringW(kFileNameKey));
    return name;
}

bool Dlg_EsportaFileModel::GetStoredUtf8(const OrvCartella& document, int formatCode) {
    // value starts at 0, and any nonzero value reads as true, matching the "1" that CmOk writes.
    int value = 0;
    document.GetParamInt(value, CStringW(kSettingsKey), FormatKey(formatCode), CStringW(kUtf8Key));
    return value != 0;
}
