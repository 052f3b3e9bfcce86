// What both accounting kinds share when a file is turned into a new file of
// another kind: the settings copied, the currency names in the headers, the
// choice of the target kind, the rows of the shared tables, the last steps on
// the new file and the comparison of the balances of both files.

#include "accounting/AccountBalanceTable.h"
#include "accounting/ContBase.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/FileTypeTriple.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <vector>

namespace {

// Text numbers read through GetLangText or passed to the message manager. The first two are the
// header names used when the file sets no currency name of its own.
constexpr int kBasicCurrencyText = 9019;
constexpr int kCurrency2Text = 9020;
constexpr int kNoBaseCurrencyText = 9435;
constexpr int kBalanceDiffersText = 5430;

// Key 1 of a kind-list row: the triple's text; key 3: the text shown.
constexpr int kKindValueKey = 1;
constexpr int kKindTextKey = 3;

// The column named in a balance difference message, so the message points at the code cell of the
// source row.
constexpr int kAccountColumn = 1011;

// A table with no rows also counts as empty. TakeCopyOfFile fills a table only when this returns
// true, so a target table with any entered row keeps its own rows.
bool OnlyEmptyRows(const RigaList& rows) {
    for (int i = 0; i < rows.GetCount(); ++i)
        if (!rows.RowAt(i)->IsEmpty()) return false;
    return true;
}

// Copies by pointer and length, so the view need not end with a terminator.
CStringW TextOf(std::u16string_view view) {
    CStringW text;
    text.SetText(view.data(), unsigned(view.size()));
    return text;
}

// An amount in the common format of the comparison (zero: empty).
CStringW Reformatted(std::u16string_view stored, AmountFormat format, bool negate) {
    CStringW text = TextOf(stored);
    // Parses the stored text into a decimal. With negate set, the sign is flipped so that a
    // balance on one side can be compared with the turned balance on the other.
    AmountDecimal value = Decimal(text);
    if (negate) {
        AmountDecimal negated;
        value = value.Negated(negated);
    }
    // Rounds to the shared decimals and rounding type. For example, with two decimals the stored
    // texts "10.5" and "10.50" give the same text.
    text.SetDecimal(value, format.decimals, format.roundingType, false);
    return text;
}

} // namespace

// Nothing is copied when the other document has no ContBase action or is this one. Mode 0 also
// copies the report variables, margins and texts; any other mode copies only the properties.
void ContBase::CopySettingsFrom(OrvCartella* other, int mode) {
    const ContBase* theirs = other ? dynamic_cast<const ContBase*>(other->GetAction()) : nullptr;
    if (!theirs || theirs == this) return;
    if (mode == 0) {
        reportVariables = theirs->reportVariables;
        reportMargins = theirs->reportMargins;
        reportTexts = theirs->reportTexts;
    }
    const AccountingProperties from(theirs->properties);
    AccountingProperties& to = properties;
    // Fields are copied one at a time. This file keeps its own accountingKind, multiCurrency,
    // hasVat and withAddressFields, so the conditions below compare the kinds of the two files.
    to.openingDate = from.openingDate;
    to.closingDate = from.closingDate;
    to.vatAccount = from.vatAccount;
    to.vatRounding = from.vatRounding;
    to.cc1VatAmount = from.cc1VatAmount;
    to.cc2VatAmount = from.cc2VatAmount;
    to.cc3VatAmount = from.cc3VatAmount;
    to.dateRequired = from.dateRequired;
    to.baseCurrency = from.baseCurrency;
    to.journalPeriod = from.journalPeriod;
    to.balanceByPeriodOptions = from.balanceByPeriodOptions;
    to.accountCardOptions = from.accountCardOptions;
    to.vatReportOptions = from.vatReportOptions;
    to.addressCompany = from.addressCompany;
    to.addressName = from.addressName;
    to.addressStreet1 = from.addressStreet1;
    to.addressStreet2 = from.addressStreet2;
    to.addressZip = from.addressZip;
    to.addressCity = from.addressCity;
    to.addressRegion = from.addressRegion;
    to.addressCountry = from.addressCountry;
    to.addressWeb = from.addressWeb;
    to.addressEmail = from.addressEmail;
    to.addressPhone = from.addressPhone;
    to.addressFax = from.addressFax;
    to.addressFiscalNumber = from.addressFiscalNumber;
    to.addressVatNumber = from.addressVatNumber;
    // Double entry takes the sign of a cost centre from its own rows.
    if (!IsDoubleEntry()) to.costCentreSignFromCategory = from.costCentreSignFromCategory;
    // The previous year's file is only of use to a file of the same kind.
    if (to.accountingKind == from.accountingKind) {
        to.previousYearFile = from.previousYearFile;
        to.takeOverPreviousDescriptions = from.takeOverPreviousDescriptions;
    }
    // The second currency and its rate are taken only when both files are multi-currency. The
    // exchange profit and loss accounts go only to a double-entry file.
    if (to.multiCurrency && from.multiCurrency) {
        to.currency2 = from.currency2;
        to.currency2Multiplier = from.currency2Multiplier;
        to.currency2Rate = from.currency2Rate;
        to.rateValidFromBaseCurrency = from.rateValidFromBaseCurrency;
        if (IsDoubleEntry()) {
            to.exchangeProfitAccount = from.exchangeProfitAccount;
            to.exchangeLossAccount = from.exchangeLossAccount;
        }
    }
}

// With an undo operation, one step saving each table's current views is chained before the headers
// change, so undo can bring back the old headers. FinishConvertedFile passes null, and nothing is
// recorded.
void ContBase::ApplyCurrencyNamesToHeaders(OperazioneUndo* undo) {
    OrvCartella* document = GetDocument();
    if (!document) return;
    if (undo) {
        for (ODTabDati* table : {accounts, categories, transactions, totals, accountCard, vatReport}) {
            if (!table) continue;
            auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams,
                                                         static_cast<OrvDataUnit*>(table));
            step->SetSavedViews(table->GetViews());
            undo->Chain(std::move(step));
        }
    }
    // Uses the base currency name, or the language text when none is set. A set second currency
    // gets a trailing star: "EUR" becomes "EUR*". Without one, the generic language text is used
    // unmarked.
    const CStringW basic =
        properties.baseCurrency.HasText() ? properties.baseCurrency : document->GetLangText(kBasicCurrencyText);
    CStringW second = document->GetLangText(kCurrency2Text);
    if (properties.currency2.HasText()) {
        second = properties.currency2;
        second += u'*';
    }
    // Double entry and the other kinds set their headers through different methods. VAT headers
    // are added only when the file has VAT.
    if (IsDoubleEntry())
        SetCurrencyHeadersDoubleEntry(basic, second);
    else
        SetCurrencyHeadersCashBook(basic, second);
    if (properties.hasVat) SetCurrencyHeadersVat(basic, second);
    // Each listed table's views are told that the whole table changed, so they redraw with the new
    // headers.
    for (ODTabDati* table : {accountCard, transactions, accounts, categories, totals})
        if (table) table->NotifyViews(kNotifyWholeTable, 0, 0);
}

// Returns false without a document or an active window. Only for the two listed target kinds must
// a source without currencies of its own have a base currency set. If it has none, the user is
// told and false is returned. Any other target passes.
bool ContBase::CheckBaseCurrencyFor(const FileTypeTriple& target, bool sourceHasCurrencies) {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    const bool multiCurrencyTarget =
        target.SameKind(FileTypeTriple(100, 120, 0)) || target.SameKind(FileTypeTriple(100, 130, 0));
    if (!multiCurrencyTarget || sourceHasCurrencies || properties.baseCurrency.HasText()) return true;
    GetPromptService().ShowMessageOk(document->GetLangText(kNoBaseCurrencyText),
                                     document->GetLangText(kProgramTitleText));
    return false;
}

bool ContBase::ChooseConversionTarget(std::initializer_list<FileTypeTriple> kinds, NewFileDescriptor& descriptor) {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    const int language = document->GetBaseData().LangID_current;
    ListaContCampo list;
    // Each offered kind becomes one row. Key 1 holds the triple's text, and key 3 holds that text,
    // a space and the kind's name in the current language.
    for (const FileTypeTriple& kind : kinds) {
        ContCampo row;
        row.SetText(kKindValueKey, kind.ToText());
        CStringW text = kind.ToText();
        text += u' ';
        text += GetFileKindName(kind, language);
        row.SetText(kKindTextKey, text);
        list.Add(row);
    }
    FileTypeTriple chosen;
    chosen.Clear();
    // A false return from the choice ends here, and the descriptor is left untouched.
    if (!ChooseTargetFileKind(list, chosen)) return false;
    // Only a kind of the list can be made from this file.
    if (std::none_of(kinds.begin(), kinds.end(), [&](const FileTypeTriple& kind) { return kind.SameKind(chosen); }))
        return false;
    // The descriptor starts from this document's data. Only its file type is then replaced by the
    // chosen kind.
    descriptor.InitFromDocument(document);
    descriptor.fileType = chosen;
    return true;
}

// Copies the tables from source first. Then each remaining data table that holds only empty rows
// takes the rows of the source table with the same unit id. Protected, derived, account card, VAT
// report and parameter tables are skipped.
void ContBase::TakeCopyOfFile(OrvCartella& source) {
    OrvCartella* document = GetDocument();
    if (!document || document == &source) return;
    document->CopyTablesFrom(&source, 0);
    for (int i = 0; i < document->GetUnitCount(); ++i) {
        ODTabDati* table = dynamic_cast<ODTabDati*>(document->GetUnitAt(i));
        if (!table || table->IsProtectedTable() || table->GetDerived() != 0 || table == accountCard ||
            table == vatReport || table->GetUnitId() == OrvDataUnit::kParameterTableId)
            continue;
        const ODTabDati* theirs = dynamic_cast<const ODTabDati*>(source.FindUnit(table->GetUnitId()));
        if (!theirs || !OnlyEmptyRows(table->GetRows())) continue;
        table->ReplaceAllRows(theirs->GetRows());
        // The second row list is replaced only when it too holds only empty rows. The table is
        // marked modified whenever its rows were replaced.
        if (OnlyEmptyRows(table->GetSecondRows())) table->GetSecondRows().Assign(theirs->GetSecondRows());
        table->SetModified(true);
    }
}

void ContBase::FinishConvertedFile() {
    // The lock is removed before the rows are touched. RecheckAll then runs on rows that are
    // already unlocked, and the headers are set last from the new properties, with no undo record.
    RemoveTransactionLock(false);
    // The lock date never comes along, so rows copied locked are unlocked
    // here, and no row keeps the values of a lock.
    if (transactions) {
        RigaList& rows = transactions->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord& row = *rows.RowAt(i);
            if (row.GetProtection() == RowRecord::kLocked) row.SetProtection(0);
            // Every row has its lock columns cleared, whether or not it was locked.
            ClearLockColumnsOfUnlockedRow(row);
        }
    }
    properties.lockActiveDate.Clear();
    properties.lockPassword.Clear();
    RecheckAll();
    ApplyCurrencyNamesToHeaders(nullptr);
}

// Empty text removes the column from the row instead of storing an empty cell.
void SetOrRemoveCell(RowRecord& row, int column, const CStringW& text) {
    if (text.HasText())
        row.SetCellText(column, text);
    else
        row.RemoveColumn(column);
}

void AddUserColumnsOf(ODTabDati* table, const ODTabDati* other) {
    if (table && other) table->AddUserColumnsFrom(*other);
}

// The first row is deleted only when the table has at least two rows and that row is empty and
// unprotected, so a table never loses its last row. The key index is marked dirty because every
// row position has moved.
void RemoveStartingRow(ODTabDati* table) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    if (rows.GetCount() > 1 && rows.RowAt(0)->IsEmpty() && rows.RowAt(0)->GetProtection() == 0) {
        rows.DeleteAt(0);
        table->MarkKeyIndexDirty();
    }
}

// VAT or address data is cleared only when the source had it and this file's kind does not.
void ContBase::DropWhatTheKindLacks(const AccountingProperties& source) {
    if (!properties.hasVat && source.hasVat) ClearVatData();
    if (!properties.withAddressFields && source.withAddressFields) ClearAddressData();
}

// Returns null when the source has no document or the host creates none. A created document
// without an action is closed again, and null is returned. Otherwise the source document's
// properties are copied in with mode 1.
OrvAction* NewDocumentForConversion(const NewFileDescriptor& descriptor, bool askSettings, ContBase* source) {
    if (!source || !source->GetDocument()) return nullptr;
    OrvCartella* created = GetDocumentHost().NewDocument(descriptor, askSettings);
    if (!created) return nullptr;
    if (OrvAction* logic = created->GetAction()) {
        created->CopyPropertiesFrom(source->GetDocument(), 1);
        return logic;
    }
    if (DocumentList* list = GetDocumentList()) list->Close(created, false);
    return nullptr;
}

// A null logic, a logic without a document, or a missing document list does nothing.
void DiscardConvertedDocument(OrvAction* logic) {
    OrvCartella* document = logic ? logic->GetDocument() : nullptr;
    if (DocumentList* list = GetDocumentList(); list && document) list->Close(document, false);
}

// Returns true when either file or document is missing. Otherwise each source code is looked up in
// the target. Any missing code or differing amount sets the result to false, and a message is
// reported for it when possible.
bool CompareAccountBalances(ContBase* source, ContBase* target, bool compareDebitCredit) {
    if (!source || !target || !source->GetDocument() || !target->GetDocument()) return true;
    const AmountFormat sourceFormat = source->GetDocument()->GetBaseData().amountFormat;
    const AmountFormat targetFormat = target->GetDocument()->GetBaseData().amountFormat;
    // Uses the format with more decimals, so no digits of the finer file are rounded away. For
    // example, a source with 2 decimals and a target with 4 compare at 4. When the decimals are
    // equal, the source's format is used.
    const AmountFormat format = targetFormat.decimals > sourceFormat.decimals ? targetFormat : sourceFormat;

    // Each file's rows are read once, in order; the comparison then works on
    // the two tables alone. The source's table lists its codes as a selection
    // list filled from its Accounts and then its Categories would.
    AccountBalanceTable from;
    from.Read(source->GetAccounts(), source->GetCategories());
    AccountBalanceTable to;
    to.Read(target->GetAccounts(), target->GetCategories());

    MsgMgr* messages = GetMsgMgr();
    bool same = true;
    // A converted file lists its codes in the source's order: the entry after
    // the last one found is tried before the target's hash.
    int next = 0;
    for (int i = 0; i < from.GetCount(); ++i) {
        const std::u16string_view code = from.Code(i);
        // Example: both files list 1000 and then 1010. 1000 is found at 0 and next becomes 1, so
        // 1010 matches at index 1 without a lookup. A code missing from the target gives -1 and
        // counts as different.
        const int j = next < to.GetCount() && to.Code(next) == code ? next : to.Find(code);
        bool differs = j < 0;
        if (!differs) {
            next = j + 1;
            // An account in one file that is a category in the other shows its balance the other way round.
            const bool turned = from.TableId(i) != to.TableId(j) && !ContBase::IsCostCentreCode(TextOf(code));
            // Equal texts stay equal in any format.
            const auto matches = [&](std::u16string_view mine, std::u16string_view theirs) {
                return mine == theirs ||
                       Reformatted(mine, format, false) == Reformatted(theirs, format, false);
            };
            // For a turned code, the negated source balance must equal the target balance, and
            // debit is compared with credit. For example, a source balance of 100 with debit 100
            // matches a target balance of -100 with credit 100.
            if (turned) {
                differs =
                    Reformatted(from.Balance(i), format, true) != Reformatted(to.Balance(j), format, false);
                // Debit and credit are compared only when asked for, and only once the balances
                // already match.
                if (compareDebitCredit && !differs)
                    differs = !matches(from.Debit(i), to.Credit(j)) || !matches(from.Credit(i), to.Debit(j));
            } else {
                differs = !matches(from.Balance(i), to.Balance(j));
                if (compareDebitCredit && !differs)
                    differs = !matches(from.Debit(i), to.Debit(j)) || !matches(from.Credit(i), to.Credit(j));
            }
        }
        if (!differs) continue;
        same = false;
        // The message points at the source row and its code column. It is sent only when a message
        // manager and the source table exist, but the difference sets the result to false either
        // way.
        const ODTabDati* at = source->GetAccountTable(from.TableId(i));
        if (messages && at)
            messages->ReportValueAt(at->GetUnitRef(), TextOf(from.Code(i)), kBalanceDiffersText, from.Row(i),
                                    kAccountColumn);
    }
    return same;
}
