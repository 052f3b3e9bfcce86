/*
 * Builds pick lists from exchange-rate rows and reads the program-wide history file. Each list
 * item keeps the value under key 1, the shown text under key 3 and the sort text under key 4. The
 * file is located first, then opened through the document list; its rates rows are copied out
 * before the document is closed again. Failures are reported only when the caller asks for
 * messages.
 */
#include "accounting/ExchangeRateHistory.h"

#include "accounting/StoricoCambi.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/ProgramFolderLookup.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <set>
#include <string>

namespace {

// Column numbers of the rate rows.
constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kCurrencyReference = 1018;
constexpr int kDate = 1019;

// Keys of a list item: the stored value, the shown text and the sort text.
constexpr int kKeyValue = 1;
constexpr int kKeyShown = 3;
constexpr int kKeySort = 4;

// Texts.
constexpr int kMostRecentRatesText = 7413;
constexpr int kInvalidHistoryFileText = 9436;
constexpr int kHistoryFileNameText = 5248;
constexpr int kDocumentExtensionText = 3426;
constexpr int kProgramTitleText = 3201;

// The empty date sorts above every date.
constexpr char16_t kEmptyDateSortKey[] = u"99999999";
// The long form of a date in the list: day, month name, year.
constexpr char16_t kLongDatePattern[] = u"d mmmm yyyy";

CStringW Cell(const RowRecord& row, int column) {
    CStringW text;
    row.GetCellText(column, text);
    return text;
}

void AddCurrency(ListaContCampo& list, const CStringW& code, const CStringW& shown) {
    ContCampo item;
    item.SetText(kKeyValue, code);
    item.SetText(kKeyShown, shown);
    item.SetText(kKeySort, code);
    list.Add(item);
}

void ReportInvalidFile(const CStringW& path, bool showMessages) {
    if (!showMessages) return;
    CStringW text(path);
    text += u'\n';
    text += LoadLangString(kInvalidHistoryFileText);
    GetPromptService().ShowMessageOk(text, LoadLangString(kProgramTitleText));
}

} // namespace

bool BuildCurrencyList(const RigaList& rows, ListaContCampo& list) {
    // The codes seen, so that a long list is not searched once per row.
    std::set<std::u16string> seen;
    for (int i = 0; i < list.GetCount(); ++i) {
        ContCampo item;
        list.GetAt(i, item);
        CStringW code;
        item.GetText(kKeyValue, code);
        seen.insert(std::u16string(code.Units()));
    }
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        const CStringW code = Cell(*row, kCurrency);
        // insert reports false for a code already seen; rows with EUR, USD, EUR add EUR and USD.
        // An empty Currency is listed once, like any other code.
        if (!seen.insert(std::u16string(code.Units())).second) continue;
        CStringW shown(code);
        shown += u' ';
        shown += Cell(*row, kDescription);
        AddCurrency(list, code, shown);
    }
    // Reference codes get an item only when no row had them as Currency, and they are shown as the
    // bare code.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        const CStringW code = Cell(*row, kCurrencyReference);
        if (!seen.insert(std::u16string(code.Units())).second) continue;
        AddCurrency(list, code, code);
    }
    list.SortByKey4(true);
    return true;
}

bool BuildRateDateList(const RigaList& rows, ListaContCampo& list) {
    // The set both removes repeated dates and orders them by their text.
    std::set<std::u16string> dates;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row || !Cell(*row, kCurrency).HasText()) continue;
        dates.insert(std::u16string(Cell(*row, kDate).Units()));
    }
    // Unlike BuildCurrencyList, this starts from an empty list.
    list.Assign(ListaContCampo());
    for (const std::u16string& value : dates) {
        const CStringW date(value.c_str());
        ContCampo item;
        item.SetText(kKeyValue, date);
        if (date.HasText()) {
            item.SetText(kKeySort, date);
            CStringW shown(date);
            // A text that is no date is listed as it stands.
            if (!shown.FormatDate(CStringW(kLongDatePattern))) shown = date;
            item.SetText(kKeyShown, shown);
        } else {
            // The list is sorted with false, so the empty date, with this sort key, comes out on
            // top.
            item.SetText(kKeySort, CStringW(kEmptyDateSortKey));
            item.SetText(kKeyShown, LoadLangString(kMostRecentRatesText));
        }
        list.Add(item);
    }
    list.SortByKey4(false);
    return true;
}

CStringW FindExchangeRateHistoryFile() {
    CStringW name = LoadLangString(kHistoryFileNameText);
    name += LoadLangString(kDocumentExtensionText);
    // The user's data folder is searched before the program folder; a folder that cannot be found
    // is skipped.
    for (const int kind : {kProgramFolderKindUserData, kProgramFolderKindProgram}) {
        const CStringW folder = LookUpProgramFolder(kind);
        if (!folder.HasText()) continue;
        CStringW path(folder);
        path += name;
        if (FileExists(path)) return path;
    }
    return CStringW();
}

bool LoadExchangeRateHistory(RigaList& out, bool showMessages) {
    // out is emptied first, so every false return leaves it empty.
    out.Clear();
    const CStringW path = FindExchangeRateHistoryFile();
    // No file anywhere: false, and no message.
    if (!path.HasText()) return false;
    DocumentList* documents = GetDocumentList();
    if (!documents) {
        ReportInvalidFile(path, showMessages);
        return false;
    }
    bool wasOpen = false;
    // No window, no recent-file entry, no messages of the open road: the box below says it.
    OrvCartella* document = documents->OpenDocument(path, nullptr, wasOpen, false, false, false, true);
    if (!document) {
        ReportInvalidFile(path, showMessages);
        return false;
    }
    // A document whose action is not a StoricoCambi, or that has no rates table, gives null here
    // and is reported as invalid.
    const auto* history = dynamic_cast<const StoricoCambi*>(document->GetAction());
    const ODTabDati* rates = history ? history->GetRatesTable() : nullptr;
    // The rows are copied before the close below.
    if (rates) out.AppendAll(rates->GetRows(), false);
    documents->CloseUnlessWasOpenEx(document, wasOpen, false);
    // The test comes after the close, so the document is closed on this failure path too.
    if (!rates) {
        ReportInvalidFile(path, showMessages);
        return false;
    }
    return true;
}
