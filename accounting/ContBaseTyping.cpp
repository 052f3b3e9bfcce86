// Typing help shared by the accounting kinds: codes cleaned before they are
// stored, and while the user types the info pane's list of matching entries
// and the date proposal of the in-cell editor. Everything runs inside one
// editor notification; only the previous year's rows are kept between calls.

#include "accounting/ContBase.h"

#include "accounting/KeyIndex.h"
#include "accounting/TotalsHelpers.h"
#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/CellEditorProposal.h"
#include "services/InfoPane.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kCostCentre1Column = 1020;
constexpr int kCostCentre2Column = 1021;
constexpr int kCostCentre3Column = 1022;
constexpr int kVatExtraInfoColumn = 1110;
constexpr int kVatCodeColumn = 1111;
constexpr int kVatAccountColumn = 1114;
constexpr int kDebitColumn = 1350;
constexpr int kCreditColumn = 1351;
constexpr int kCashAccountColumn = 1357;
// CellEdited makes date proposals on these transaction columns only.
constexpr int kTransactionDateColumns[] = {1010, 1015, 1016, 1017, 1018};
// Accounts and VAT codes.
constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kTotalsIntoColumn = 1014;
constexpr int kAccountVatCodeColumn = 1042;
constexpr int kVatCodeTotalsIntoColumn = 1013;
constexpr int kVatCodeAccountColumn = 1017;
// Exchange rates.
constexpr int kCurrencyColumn = 1010;
constexpr int kCurrencyDescriptionColumn = 1011;
constexpr int kReferenceCurrencyColumn = 1018;

// Texts.
constexpr int kBasicCurrencyText = 9019;
constexpr int kPreviousYearUnavailableText = 5264;

// How far up a date column is searched for the reference of a proposal.
constexpr int kDateSearchRows = 20;
// Dates whose letters are one of these are completed from what was typed.
constexpr const char16_t* kCompletablePatterns[] = {u"ddmmyy", u"ddmmyyyy", u"dmyy",  u"dmyyyy",
                                                    u"mdyy",   u"mmddyyyy", u"mdyyyy"};

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

bool IsTransactionDateColumn(int column) {
    for (int c : kTransactionDateColumns)
        if (c == column) return true;
    return false;
}

CStringW FromUnits(const std::u16string& units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// Each character is trimmed in the order it is listed. A character hidden behind a later-listed
// one stays: with {'.', ':'}, ":.x" becomes ".x".
void TrimLeading(CStringW& text, std::initializer_list<char16_t> characters) {
    for (char16_t c : characters)
        text.TrimLeadingChar(c);
}

// The groups offered for a row's totals-into cell. A group totalling into
// itself is a cycle, so the row's own group code is never offered.
void ShowTotalsIntoEntries(RigaList& rows, const CStringW& text, int row) {
    KeyIndex index(&rows, text, kGroupColumn, kDescriptionColumn);
    index.partIndex = 0;
    if (const RowRecord* own = rows.RowAt(row)) {
        const CStringW code = GetKeyPartOfCell(*own, kGroupColumn, 0);
        // The row's own group is registered as already seen before Build, which is what keeps it
        // out of the list. A row with an empty group adds nothing.
        if (code.HasText()) index.seen.AddIfAbsent(code, row);
    }
    index.Build();
    index.ShowInInfoWindow();
}

// The stored PW is returned unchanged when there is no password or it is already in protected
// form. Otherwise a copy is protected, so the document's own data is never changed.
CStringW ProtectedPassword(const DocumentBaseData& data) {
    if (!data.HasPassword() || DocumentBaseData::IsProtectedForm(data.PW)) return data.PW;
    // An older file's plain password never enters the digest as it stands.
    DocumentBaseData copy(data);
    copy.ProtectPlainPassword();
    return copy.PW;
}

} // namespace

// Full-width digits, minus, comma, colon and semicolon, and the ideographic and full-width full
// stops, become their ASCII forms; for example "１０００" becomes "1000". The text is rebuilt only
// when at least one unit changed.
void ContBase::NormalizeFullWidthText(CStringW& text) {
    if (!text.HasText()) return;
    std::u16string units(text.Units());
    bool changed = false;
    for (char16_t& c : units) {
        char16_t ascii = 0;
        if (c >= 0xFF10 && c <= 0xFF19)
            ascii = char16_t(u'0' + (c - 0xFF10));
        else if (c == 0xFF0D)
            ascii = u'-';
        else if (c == 0xFF0C)
            ascii = u',';
        else if (c == 0xFF1A)
            ascii = u':';
        else if (c == 0xFF1B)
            ascii = u';';
        else if (c == 0x3002 || c == 0xFF0E)
            ascii = u'.';
        if (ascii != 0) {
            c = ascii;
            changed = true;
        }
    }
    if (changed) text = FromUnits(units);
}

// Code cells first get ASCII forms and lose their spaces; then each table applies its own rules.
// In transactions the account columns depend on the kind: debit and credit for double entry, and
// otherwise the cash column and the debit column.
void ContBase::NormalizeCellText(int tableId, int column, CStringW& text) {
    const bool doubleEntry = IsDoubleEntry();
    const bool accountTable = tableId == kAccountsId || tableId == kCategoriesId;
    const bool costCentre = IsOneOf(column, {kCostCentre1Column, kCostCentre2Column, kCostCentre3Column});
    const bool transactionAccount = costCentre || column == kVatAccountColumn ||
                                    (doubleEntry ? IsOneOf(column, {kDebitColumn, kCreditColumn})
                                                 : IsOneOf(column, {kCashAccountColumn, kDebitColumn}));
    bool codeCell = false;
    if (tableId == kTransactionsId)
        codeCell = transactionAccount || column == kVatCodeColumn;
    else if (accountTable)
        codeCell = IsOneOf(column, {1010, 1011, 1013, 1014, 1015, 1016, 1042});
    else if (tableId == kVatCodesId)
        codeCell = IsOneOf(column, {1010, 1011, 1013, 1017, 1022, 1023});
    else if (tableId == kExchangeRatesId)
        codeCell = IsOneOf(column, {kCurrencyColumn, kReferenceCurrencyColumn});
    if (codeCell) {
        NormalizeFullWidthText(text);
        text.TrimChar(u' ');
    }

    // In account codes a leading '-' and '[' are dropped. After a cost-centre marker, any dashes
    // that follow are removed, so ".--100" becomes ".100" and ",200" stays as it is.
    if (accountTable && column == kAccountColumn) {
        text.TrimLeadingChar(u'-');
        text.TrimLeadingChar(u'[');
        const char16_t first = text.GetAt(0);
        if (first == u'.' || first == u',' || first == u';') {
            unsigned dashes = 0;
            while (text.GetAt(1 + dashes) == u'-')
                ++dashes;
            if (dashes > 0) text.DeleteRange(1, 1 + dashes);
        }
        text.TrimChar(u' ');
        return;
    }
    if (tableId == kTransactionsId) {
        // Markers in front of transaction account codes are dropped, so ".100" typed in a
        // cost-centre cell is stored as "100".
        if (transactionAccount) TrimLeading(text, {u'.', u',', u';', u':'});
        // A double-entry amount keeps its minus: the row, not the text, knows
        // which accounts must change places for it to be stored positive.
        if (costCentre && properties.costCentreSignFromCategory) text.TrimLeadingChar(u'-');
        return;
    }
    // The account of a VAT code loses a leading minus and every bracket, so "-[2200]" becomes
    // "2200".
    if (tableId == kVatCodesId && column == kVatCodeAccountColumn) {
        text.TrimLeadingChar(u'-');
        text.RemoveChar(u'[');
        text.RemoveChar(u']');
    }
}

// Matching is done on an upper-case copy of the typed text. Tables other than the ones handled
// here, the transactions and their memorized texts get no list.
void ContBase::CellEdited(int tableId, int row, int column, const CStringW& typedText) {
    CStringW text = typedText;
    text.MakeUpper();
    const CStringW none;
    if (tableId == kAccountsId) {
        if (column == kTotalsIntoColumn && accounts) {
            ShowTotalsIntoEntries(accounts->GetRows(), text, row);
        } else if (column == kAccountVatCodeColumn && vatCodes) {
            ShowMatchingEntries(&vatCodes->GetRows(), text, kAccountColumn, kDescriptionColumn, none, none,
                                none);
        }
        return;
    }
    if (tableId == kVatCodesId && vatCodes) {
        if (column == kVatCodeAccountColumn) {
            ShowAccountSuggestions(text, 0, true, true);
        } else if (column == kVatCodeTotalsIntoColumn) {
            ShowTotalsIntoEntries(vatCodes->GetRows(), text, row);
        }
        return;
    }
    if (tableId != kTransactionsId && !IsTransactionMemorizedTexts(tableId)) return;

    if (column == kVatCodeColumn && vatCodes) {
        CStringW searched = text;
        CStringW prefix;
        // A VAT code typed with a leading minus is searched without it. The minus is passed as a
        // prefix, so "-V" lists the codes matching "V" with the sign kept.
        if (searched.GetAt(0) == u'-') {
            searched.TrimLeadingChar(u'-');
            prefix = CStringW(u"-");
        }
        ShowMatchingEntries(&vatCodes->GetRows(), searched, kAccountColumn, kDescriptionColumn,
                            CStringW(u":"), none, prefix);
    } else if (column == kVatExtraInfoColumn && vatCodes) {
        // When the typed text ends with a blank, the index is built without a filter and the whole
        // typed text becomes the prefix of each entry offered.
        const bool afterBlank = text.HasText() && text.GetAt(text.GetLength() - 1) == u' ';
        KeyIndex index(&vatCodes->GetRows(), afterBlank ? CStringW() : text, kAccountColumn,
                       kDescriptionColumn);
        index.searchColumns.clear();
        index.levelCharacters = CStringW(u":");
        if (afterBlank) index.prefix = text;
        index.Build();
        index.ShowInInfoWindow();
    } else if (column == kCostCentre1Column) {
        // Each cost-centre column offers the accounts whose codes start with its own marker: '.',
        // ',' or ';'.
        ShowAccountSuggestions(text, u'.', true, true);
    } else if (column == kCostCentre2Column) {
        ShowAccountSuggestions(text, u',', true, true);
    } else if (column == kCostCentre3Column) {
        ShowAccountSuggestions(text, u';', true, true);
    } else if (column == kDocColumn) {
        ShowEqualEntries(transactions, text, kDocColumn, kDescriptionColumn);
    } else if (column == kDescriptionColumn) {
        ShowDescriptionSuggestions(text);
    } else if (IsTransactionDateColumn(column) && transactions) {
        // The memorized rows take their reference date from the transactions.
        ProposeDateCompletion(transactions, properties, text, row, column);
    }
}

// A cash book never offers accounts. When the larger of the two tables is over the smart-fill
// limit, the method returns without clearing the pane.
void ContBase::ShowAccountSuggestions(const CStringW& typedText, char16_t prefix, bool withAccounts,
                                      bool withCategories) {
    if (IsCashBook()) withAccounts = false;
    ODTabDati* accountRows = withAccounts ? accounts : nullptr;
    ODTabDati* categoryRows = withCategories ? categories : nullptr;
    int rowCount = 0;
    if (accountRows) rowCount = accountRows->GetRowCount();
    if (categoryRows) rowCount = std::max(rowCount, categoryRows->GetRowCount());
    if (!CurrentProgramSettings().IsWithinSmartFillLimit(rowCount)) return;

    CStringW text = typedText;
    CStringW prefixText, skip, level;
    // For a cost centre, a typed leading minus moves into the prefix and the marker becomes the
    // level character. Otherwise every marker is skipped when matching.
    if (prefix == u'.' || prefix == u',' || prefix == u';') {
        if (text.TrimLeadingChar(u'-')) prefixText = CStringW(u"-");
        level += prefix;
    } else {
        skip = CStringW(u".,;:");
    }
    if (InfoPane* pane = GetInfoPane()) pane->Clear();
    KeyIndex index(nullptr, text, kAccountColumn, kDescriptionColumn);
    index.skipCharacters = skip;
    index.levelCharacters = level;
    index.prefix = prefixText;
    if (accountRows || categoryRows) {
        // The VAT columns are searched only when properties.hasVat is set, and the address columns
        // only when withAddressFields is set.
        if (properties.hasVat) index.searchColumns.insert(index.searchColumns.end(), {1040, 1041, 1042});
        if (properties.withAddressFields)
            index.searchColumns.insert(index.searchColumns.end(), {1101, 1102, 1104, 1105, 1106, 1107, 1108,
                                                                   1110, 1115, 1114, 1122, 1123});
    }
    // One index is built over both tables in turn, so the list holds matches from the accounts
    // followed by matches from the categories.
    for (ODTabDati* table : {accountRows, categoryRows}) {
        if (!table) continue;
        index.rows = &table->GetRows();
        index.Build();
    }
    index.ShowInInfoWindow();
}

// Descriptions come from the current transactions. When the option is on, those of the previous
// year are added to the same index.
void ContBase::ShowDescriptionSuggestions(const CStringW& text) {
    KeyIndex index(transactions ? &transactions->GetRows() : nullptr, text, kDescriptionColumn,
                   kDescriptionColumn);
    index.Build();
    if (properties.takeOverPreviousDescriptions && properties.previousYearFile.HasText()) {
        LoadPreviousYearRows();
        index.rows = &previousYearRows;
        index.Build();
    }
    index.ShowInInfoWindow();
}

// The list offers a copy of the rates, plus the base currency when it is absent, plus each
// reference currency not yet offered. Because offers checks the growing copy, a reference currency
// named by several rows appears once.
void ContBase::ShowCurrencySuggestions(const CStringW& text) {
    InfoPane* pane = GetInfoPane();
    if (pane) pane->Clear();
    if (!exchangeRates || !CurrentProgramSettings().IsWithinSmartFillLimit(exchangeRates->GetRowCount()))
        return;
    if (pane) pane->SetMode(InfoPane::kModeList);
    const RigaList& rates = exchangeRates->GetRows();
    RigaList offered(rates);
    auto offers = [&offered](const CStringW& currency) {
        int found = -1;
        return offered.FindRowByText(kCurrencyColumn, currency, found);
    };
    if (!offers(properties.baseCurrency)) {
        RowRecord base;
        base.SetCellText(kCurrencyColumn, properties.baseCurrency);
        base.SetCellText(kCurrencyDescriptionColumn, LoadLangString(kBasicCurrencyText));
        offered.Append(base, true);
    }
    CStringW reference;
    for (int i = 0; i < rates.GetCount(); ++i) {
        rates.GetCellText(i, kReferenceCurrencyColumn, reference);
        if (!reference.HasText() || offers(reference)) continue;
        RowRecord added;
        added.SetCellText(kCurrencyColumn, reference);
        offered.Append(added, true);
    }
    const CStringW none;
    ShowMatchingEntries(&offered, text, kCurrencyColumn, kCurrencyDescriptionColumn, none, none, none);
}

// Backslashes become slashes and spaces are trimmed. When the document's folder is not absolute,
// only an absolute path is used. Otherwise the first resolution is returned if that file exists,
// and the second one if it does not.
CStringW ContBase::ResolvePreviousYearPath() const {
    const OrvCartella* document = GetDocument();
    CStringW path = properties.previousYearFile;
    path.ReplaceChar(u'\\', u'/');
    path.TrimChar(u' ');
    if (!document || !path.HasText()) return CStringW();
    CStringW folder;
    GetPathFolder(folder, document->GetFileName());
    // A relative path means the document's folder, never the working folder;
    // an unsaved document has none.
    if (!folder.HasText() || folder.GetAt(0) != u'/') return path.GetAt(0) == u'/' ? path : CStringW();
    const CStringW resolved = document->ResolvePath(path, false);
    if (FileExists(resolved)) return resolved;
    return document->ResolvePath(path, true);
}

// The path, both headers, both protected passwords and the current file's name are combined into
// one MD5 hex digest. A change to any of them no longer matches properties.previousYearFileHash,
// so the password check in LoadPreviousYearRows runs again.
CStringW ContBase::PreviousYearAccessDigest(const CStringW& path, const OrvCartella& previous,
                                            const OrvCartella& current) {
    const CStringW& previousHeader = previous.GetBaseData().Intestazione1;
    CStringW joined = path;
    joined += previousHeader;
    joined += ProtectedPassword(previous.GetBaseData());
    joined += previousHeader;
    joined += current.GetFileName();
    joined += ProtectedPassword(current.GetBaseData());
    CStringW digest;
    joined.GetMd5Hex(digest, true);
    return digest;
}

void ContBase::LoadPreviousYearRows() {
    if (!properties.takeOverPreviousDescriptions || !properties.previousYearFile.HasText()) return;
    // Read once per path: a file without transactions is not opened on every
    // keystroke, and rows of another path (the option changed, or undo put it
    // back) are read again.
    if (previousYearRowsFile == properties.previousYearFile) return;
    // The old rows are dropped before the new file is read, so a failed read leaves no rows from
    // another path.
    previousYearRows.Clear();
    previousYearRowsFile.Clear();

    OrvCartella* document = GetDocument();
    DocumentList* documents = GetDocumentList();
    const CStringW path = ResolvePreviousYearPath();
    bool loaded = false;
    if (document && documents && path.HasText() && FileExists(path)) {
        bool wasOpen = false;
        OrvCartella* previous = documents->OpenDocument(path, nullptr, wasOpen, false, false, false, false);
        // The document itself, or one that is not compatible with it, is not read.
        bool usable = previous && previous != document && previous->IsCompatibleWith(document);
        // The password is checked only for a file that this call opened; a file the user already
        // has open is read without the check.
        if (usable && !wasOpen && previous->GetBaseData().HasPassword()) {
            const CStringW digest = PreviousYearAccessDigest(path, *previous, *document);
            if (digest != properties.previousYearFileHash) {
                usable = DocumentList::CheckPassword(*previous, CStringW());
                if (usable) properties.previousYearFileHash = digest;
            }
        }
        if (usable) {
            RigaList rows;
            if (const ODTabDati* table = previous->GetTable(kTransactionsId))
                rows.AppendAll(table->GetRows(), false);
            previousYearRows.Assign(rows);
            previousYearRowsFile = properties.previousYearFile;
            loaded = true;
        }
        // The previous file is closed again unless it was already open before this call.
        if (previous && previous != document) documents->CloseUnlessWasOpenEx(previous, wasOpen, false);
    }
    // On failure the path is reported and the option is switched off, so later keystrokes do not
    // try the file again.
    if (loaded) return;
    if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValue(properties.previousYearFile, kPreviousYearUnavailableText);
    properties.takeOverPreviousDescriptions = false;
}

// The proposal is cleared first, so every early return leaves none. The reference date is the
// nearest filled cell above the row in the same column; from row 30, rows 29 down to 10 are
// searched, and if all are empty the opening date is used.
void ProposeDateCompletion(ODTabDati* table, const AccountingProperties& properties, CStringW typedText,
                           int row, int column) {
    CellEditorProposal* editor = GetCellEditorProposal();
    if (editor) editor->SetProposal(CStringW());
    if (!table) return;

    CStringW reference;
    const RigaList& rows = table->GetRows();
    for (int i = std::min(row, rows.GetCount()) - 1; i >= 0 && i >= row - kDateSearchRows; --i) {
        rows.GetCellText(i, column, reference);
        if (reference.HasText()) break;
    }
    if (!reference.HasText()) reference = properties.openingDate;

    // Only the d, m and y letters of the pattern are compared, so "dd.mm.yyyy" reduces to
    // "ddmmyyyy" and can be completed. For any other pattern the reference date is proposed as it
    // stands and the typed text is ignored.
    const CStringW pattern = GetShortDatePattern(true);
    CStringW letters = pattern;
    letters.KeepOnlyChars(CStringW(u"dmy"));
    bool completable = false;
    for (const char16_t* known : kCompletablePatterns)
        if (letters == CStringW(known)) completable = true;

    CStringW proposal;
    if (!completable) {
        proposal = reference;
        proposal.FormatDate(pattern);
    } else {
        proposal = typedText;
        const std::u16string_view ref = reference.Units();
        // A reference with at least 8 units that forms a valid date supplies the parts the user
        // has not typed yet.
        const bool dated = ref.size() >= 8 && IsValidDate(GetDateYear(reference), GetDateMonth(reference),
                                                          GetDateDay(reference));
        if (dated)
            proposal.ParseDateText(pattern, GetDateYear(reference), GetDateMonth(reference),
                                   GetDateDay(reference));
        else
            proposal.ParseDate(pattern);
        proposal.FormatDate(pattern);

        // The proposal follows the typed characters: a leading zero the user
        // left out goes, a typed separator replaces the pattern's. Deleting
        // shortens the proposal, so both lengths are checked at every step.
        std::u16string made(proposal.Units());
        const std::u16string_view typed = typedText.Units();
        auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
        // For example, typed "1.3" against a made "01.03.": the first '0' is erased, the next '0'
        // is erased, and the result starts "1.3.". Typed "1/" against "1." puts '/' in place of
        // the pattern's separator. A mismatch involving a digit that is not a removable zero ends
        // the loop.
        for (size_t i = 0; i < typed.size() && i < made.size(); ++i) {
            if (made[i] == typed[i]) continue;
            if (made[i] == u'0') {
                made.erase(i, 1);
                continue;
            }
            if (isDigit(made[i]) || isDigit(typed[i])) break;
            made[i] = typed[i];
        }
        proposal = FromUnits(made);
    }
    if (editor) editor->SetProposal(proposal);
}
