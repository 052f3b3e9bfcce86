// Next year's file and the openings taken over from last year's.
#include "accounting/ContDoppia.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/AccountingSheets.h"
#include "accounting/DlgCD_RiportaSaldi_Parametri.h"
#include "accounting/ExchangeRates.h"
#include "accounting/TipoContiDoppia.h"
#include "core/AmountDecimal.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "document/PromptService.h"
#include "services/ProgressScope.h"

#include <optional>

namespace {

// Group key column of the account rows and of the Totals rows; ResultToAllocate finds the Totals
// row "01" through it, and both AccountKeyCounts are built over it together with kAccountColumn.
constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kRateColumn = 1014;
constexpr int kRateOpeningColumn = 1015;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kOpeningCurrencyColumn = 1051;
// Receives last year's balance of each account, even when that account's opening is not carried
// over.
constexpr int kPriorColumn = 1037;
constexpr int kCurrencyColumn = 1050;
constexpr int kDataPreparationText = 3132;
constexpr int kUnregisteredDifferencesText = 9440;
constexpr int kImbalancesText = 9441;
constexpr int kResultNotAllocatedText = 9425;
constexpr int kSameFileText = 5267;
constexpr int kNotDoubleEntryText = 9421;
constexpr int kNotMultiCurrencyText = 9428;
constexpr int kAccountNotFoundText = 5258;
constexpr int kOtherMultiplierText = 9426;
constexpr int kOtherCurrencyText = 9427;
constexpr int kUpdateOpeningsText = 5332;
// kRecordKey1 with one of the two second keys names where the carry-forward choices are stored.
// CmdCreateNewYear stores them in the old file under kOldFileKey2 and copies them into the created
// file under kNewFileKey2, so CmdUpdateOpeningBalances in the new file opens the dialog with the
// same choices.
constexpr char16_t kRecordKey1[] = u"CONTA";
constexpr char16_t kOldFileKey2[] = u"RIPORTASALDI";
constexpr char16_t kNewFileKey2[] = u"RIPRENDISALDI";
// Cells an account row loses in the new year: movements, period, balances,
// openings and the prior year.
constexpr int kClearedColumns[] = {1026, 1027, 1030, 1031, 1032, 1033, 1034, 1025,
                                   1060, 1061, 1052, 1024, 1051, 1037};

// Parses both texts as decimals, adds them and returns the sum rounded to the format. For example,
// "2000.00" and "-500.00" with two decimals give "1500.00".
CStringW SumText(const CStringW& a, const CStringW& b, AmountFormat format) {
    AmountDecimal left, right, sum;
    left.SetText(a);
    right.SetText(b);
    DecimalSum(sum, left, right);
    CStringW out;
    return RoundDecimalToText(sum, out, format, false);
}

// Dialog 9028 over the stored choices of key2; on OK the choices are stored
// again with the result (the document marked modified when they changed).
bool AskCarryForward(ContDoppia& logic, const char16_t* key2, const CStringW& result,
                     DlgCD_RiportaSaldi_Parametri& record) {
    OrvCartella* document = logic.GetDocument();
    DlgCD_RiportaSaldi_Parametri stored;
    stored.LoadFromDocument(document, CStringW(kRecordKey1), CStringW(key2));
    // The dialog starts from the stored choices. Differs is checked before resultToAllocate is
    // set, so a changed result alone does not mark the document modified.
    record = stored;
    // A cancelled dialog returns false before anything is saved, and the caller stops.
    if (!GetAccountingSheets().EditCarryForwardBalances(logic, record, result)) return false;
    if (record.Differs(stored)) document->SetModified(true);
    record.resultToAllocate = result;
    record.SaveToDocument(document, CStringW(kRecordKey1), CStringW(key2));
    return true;
}

} // namespace

// Returns the balance of the Totals row "01" negated and rounded to the document's format, for
// example "-1500.00" gives "1500.00". The result is empty when there is no Totals table, no such
// row, or a balance that AmountDecimal marks special.
CStringW ContDoppia::ResultToAllocate() {
    CStringW result;
    int row = -1;
    if (!totals || !totals->FindRowByKey(kGroupColumn, CStringW(u"01"), row)) return result;
    totals->GetCellText(row, kBalanceColumn, result);
    AmountDecimal balance, negated;
    balance.SetText(result);
    if (balance.IsSpecial()) return CStringW();
    balance.Negated(negated);
    CStringW out;
    return RoundDecimalToText(negated, out, GetDocument()->GetBaseData().amountFormat, false);
}

// Turns a copy of last year's file into the new year. Transactions shrink to one empty row. Each
// account row loses its movements and balances, keeps last year's balance as its prior, and
// carries it as the opening only where the record says so. Current rates become opening rates.
void ContDoppia::ClearForNewYear(const DlgCD_RiportaSaldi_Parametri& record) {
    if (transactions) {
        RigaList empty;
        empty.AppendEmpty();
        transactions->ReplaceAllRows(empty);
        transactions->SetModified(true);
    }
    if (accounts) {
        RigaList& rows = accounts->GetRows();
        ProgressScope progress(rows.GetCount(), kDataPreparationText);
        // Every row is analysed before any changes: the balances are last year's.
        std::vector<TipoContiDoppia> analysed(size_t(rows.GetCount()));
        // Counted once over the unchanged rows and shared by every analysis, so that no analysis
        // sees a half-cleared table.
        const AccountKeyCounts keys(rows, kGroupColumn, kAccountColumn);
        for (int i = 0; i < rows.GetCount(); ++i)
            if (const RowRecord* row = rows.RowAt(i))
                AnalyseAccountRow(accounts, i, *row, analysed[size_t(i)], &keys);
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            RowRecord* row = rows.RowAt(i);
            if (!row) continue;
            const TipoContiDoppia& account = analysed[size_t(i)];
            // Includes the balance, opening and prior columns, so the cells set below are the only
            // amounts left on the row.
            for (int column : kClearedColumns)
                row->RemoveColumn(column);
            // A row whose analysis yields no account keeps only the clearing.
            if (!account.account.HasText()) continue;
            // The prior always takes the base-currency balance, also in a multi-currency file.
            if (account.balance.HasText()) row->SetCellText(kPriorColumn, account.balance);
            if (!record.IsCarried(account.bclass, account.account)) continue;
            // A multi-currency file carries the balance in the account's currency into the
            // currency opening column. Any other file carries the base balance into the opening
            // column.
            if (properties.multiCurrency) {
                if (account.balanceInCurrency.HasText())
                    row->SetCellText(kOpeningCurrencyColumn, account.balanceInCurrency);
            } else if (account.balance.HasText()) {
                row->SetCellText(kOpeningColumn, account.balance);
            }
        }
        accounts->SetModified(true);
        // Rows were changed directly rather than through the table, so the key index is marked for
        // rebuilding.
        accounts->MarkKeyIndexDirty();
    }
    // Each rate row's current rate becomes its opening rate, so the new year opens at last year's
    // closing rates.
    if (properties.multiCurrency && exchangeRates) {
        for (int i = 0; i < exchangeRates->GetRowCount(); ++i) {
            CStringW rate;
            exchangeRates->GetCellText(i, kRateColumn, rate);
            exchangeRates->SetCellText(i, kRateOpeningColumn, rate);
        }
    }
}

// Adds each allocation amount of the record to the opening of its account. With throughTable the
// table's SetCellText is used; otherwise the RowRecord is written directly, an empty sum removes
// the cell, and the table is marked modified.
void ContDoppia::AddResultAllocations(const DlgCD_RiportaSaldi_Parametri& record, bool throughTable) {
    if (!record.allocateResult || !accounts) return;
    const AmountFormat format =
        properties.multiCurrency ? properties.currencyFormat : GetDocument()->GetBaseData().amountFormat;
    const int column = properties.multiCurrency ? kOpeningCurrencyColumn : kOpeningColumn;
    for (int i = 0; i < DlgCD_RiportaSaldi_Parametri::kAllocationCount; ++i) {
        const CStringW& code = record.allocationAccounts[size_t(i)];
        AmountDecimal amount;
        amount.SetText(record.allocationAmounts[size_t(i)]);
        int row = -1;
        // An account that is not here, or an amount that is no number, is left out.
        if (amount.IsSpecial() || !accounts->FindRowByKey(kAccountColumn, code, row)) continue;
        CStringW opening;
        accounts->GetCellText(row, column, opening);
        CStringW sum = SumText(opening, record.allocationAmounts[size_t(i)], format);
        if (throughTable) {
            accounts->SetCellText(row, column, sum);
        } else if (RowRecord* target = accounts->GetRows().RowAt(row)) {
            if (sum.HasText())
                target->SetCellText(column, sum);
            else
                target->RemoveColumn(column);
            accounts->SetModified(true);
        }
    }
}

// Returns false only without a document or active window. Every cancel or refusal afterwards still
// returns true.
bool ContDoppia::CmdCreateNewYear() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    const CStringW caption = document->GetLangText(kProgramTitleText);
    PromptService& prompts = GetPromptService();
    // Declining either warning ends the command before any dialog or new file.
    if (HasUnregisteredExchangeDifferences() &&
        prompts.AskYesNo(document->GetLangText(kUnregisteredDifferencesText), caption) != PromptService::kYes)
        return true;
    if (HasAccountingDifferences() &&
        prompts.AskYesNo(document->GetLangText(kImbalancesText), caption) != PromptService::kYes)
        return true;
    // The result comes from this file, before its choices are asked for.
    const CStringW result = ResultToAllocate();
    DlgCD_RiportaSaldi_Parametri record;
    if (!AskCarryForward(*this, kOldFileKey2, result, record)) return true;

    OrvCartella* created = document->CreateFileLikeThis();
    if (!created) return true;
    auto* next = dynamic_cast<ContDoppia*>(created->GetAction());
    // A created file that does not run this logic is closed and the command ends.
    if (!next) {
        if (DocumentList* list = GetDocumentList()) list->Close(created, false);
        return true;
    }
    // Stored in the new file under the new-file key, for a later CmdUpdateOpeningBalances there.
    record.SaveToDocument(created, CStringW(kRecordKey1), CStringW(kNewFileKey2));
    next->ClearLockOfNewFile();
    // The order matters. Clearing comes first, the allocations then add onto the cleared openings,
    // and RecheckAll recomputes the balances and the opening difference from them.
    next->ClearForNewYear(record);
    next->AddResultAllocations(record, false);
    next->properties.previousYearFile = document->GetFileName();
    next->properties.takeOverPreviousDescriptions = true;
    next->RecheckAll();
    // An opening difference still left after the recheck is reported against the accounts table.
    if (next->properties.openingBalanceDifference.HasText() && next->accounts)
        if (MsgMgr* messages = GetMsgMgr())
            messages->ReportValueInUnit(next->accounts->GetUnitRef(), next->properties.openingBalanceDifference,
                                        kResultNotAllocatedText);
    next->MoveToNextYear();
    created->WriteBaseData();
    next->ShowPropertiesDialog(nullptr);
    document->UpdateAfterChange();
    return true;
}

// Re-reads last year's file into this one. Each prior and opening is emptied and refilled from
// last year's analysed balances, opening rates are taken from last year's rates, and allocations
// are added again, all as one undo step.
bool ContDoppia::CmdUpdateOpeningBalances() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow() || !accounts) return false;
    CStringW path = AskPreviousYearFile();
    if (!path.HasText()) return true;
    // The path is stored in this unresolved form below; only the resolved one is opened.
    path.ReplaceChar(u'\\', u'/');
    const CStringW resolved = document->ResolvePath(path, false);

    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    DocumentList* list = GetDocumentList();
    if (!list) return true;
    bool wasOpen = false;
    // wasOpen tells CloseUnlessWasOpen on each exit whether the file was already open before this
    // command.
    OrvCartella* previous = list->OpenDocumentSimple(resolved, nullptr, wasOpen, false);
    if (!previous) return true;
    auto* last = dynamic_cast<ContDoppia*>(previous->GetAction());
    // The file is refused if it is this same document, if it does not run this logic, or if its
    // multi-currency setting differs from this file's.
    int refusal = 0;
    if (previous == document)
        refusal = kSameFileText;
    else if (!last)
        refusal = kNotDoubleEntryText;
    else if (last->properties.multiCurrency != properties.multiCurrency)
        refusal = kNotMultiCurrencyText;
    if (refusal) {
        if (messages) messages->Report(refusal);
        list->CloseUnlessWasOpen(previous, wasOpen);
        return true;
    }
    DlgCD_RiportaSaldi_Parametri record;
    // The result to allocate is last year's, taken from the reopened file.
    if (!AskCarryForward(*this, kNewFileKey2, last->ResultToAllocate(), record)) {
        list->CloseUnlessWasOpen(previous, wasOpen);
        return true;
    }
    ClearPeriodColumns();
    ODTabDati* lastAccounts = last->accounts;
    ProgressScope progress(accounts->GetRowCount() + (lastAccounts ? lastAccounts->GetRowCount() : 0),
                           kDataPreparationText);
    const bool withRates = properties.multiCurrency && exchangeRates;

    StoriaUndo& history = document->GetUndoHistory();
    if (history.IsEnabled()) {
        // Accounts come back through the row hooks, so the Totals rows and the
        // opening difference follow an undo; after the rates, which they use.
        auto rows = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsReordered,
                                                     static_cast<OrvDataUnit*>(accounts));
        // The snapshot is taken before any cell changes, so the undo restores the rows as they
        // were.
        rows->GetSavedRows().Assign(accounts->GetRows());
        rows->SetSavedParams(CopyVariousParams());
        rows->SetUnitWasModified(accounts->IsModified());
        std::unique_ptr<OperazioneUndo> step;
        if (withRates) {
            step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowListReplaced,
                                                    static_cast<OrvDataUnit*>(exchangeRates));
            step->GetSavedRows().Assign(exchangeRates->GetRows());
            step->SetUnitWasModified(exchangeRates->IsModified());
            // The accounts step is chained onto the rates step, giving the order described above.
            step->Chain(std::move(rows));
        } else {
            step = std::move(rows);
        }
        step->SetName(kUpdateOpeningsText);
        // Openings, rates and properties together: undone from any table.
        step->SetDocument(document);
        // Added to the history before the changes it will undo.
        history.Add(std::move(step));
    }

    properties.previousYearFile = path;
    // Only amounts are written below: the row hooks share one count of the keys.
    std::optional<AccountKeyCounts::Hold> keys(std::in_place, accounts->GetRows(), kGroupColumn, kAccountColumn);
    const int openingColumn = properties.multiCurrency ? kOpeningCurrencyColumn : kOpeningColumn;
    for (int i = 0; i < accounts->GetRowCount(); ++i) {
        // The prior is removed directly, while a non-empty opening is emptied through the table so
        // that its hooks run.
        if (RowRecord* row = accounts->GetRows().RowAt(i)) row->RemoveColumn(kPriorColumn);
        CStringW opening;
        accounts->GetCellText(i, openingColumn, opening);
        if (!opening.HasText()) continue;
        CStringW empty;
        accounts->SetCellText(i, openingColumn, empty);
    }

    // Only rate rows with an empty date take an opening rate: the rate of last year's row with the
    // same reference and currency. A row whose multiplier differs is reported at that row and
    // keeps its opening rate.
    if (withRates && last->exchangeRates) {
        for (int i = 0; i < exchangeRates->GetRowCount(); ++i) {
            CStringW date, reference, currency, multiplier;
            exchangeRates->GetCellText(i, ExchangeRateColumns::kDate, date);
            if (date.HasText()) continue;
            exchangeRates->GetCellText(i, ExchangeRateColumns::kCurrencyReference, reference);
            exchangeRates->GetCellText(i, ExchangeRateColumns::kCurrency, currency);
            exchangeRates->GetCellText(i, ExchangeRateColumns::kMultiplier, multiplier);
            RowRecord found;
            if (!FindExchangeRate(last->exchangeRates->GetRows(), CStringW(), reference, currency, found)) continue;
            if (found.CellText(ExchangeRateColumns::kMultiplier) != multiplier) {
                if (messages) messages->ReportAt(exchangeRates->GetUnitRef(), kOtherMultiplierText, i, 0);
                continue;
            }
            CStringW rate(found.CellText(ExchangeRateColumns::kRate));
            exchangeRates->SetCellText(i, kRateOpeningColumn, rate);
        }
    }

    if (lastAccounts) {
        // Last year's rows are analysed by last year's logic with its own key counts, so its
        // settings decide the balances.
        const AccountKeyCounts lastKeys(lastAccounts->GetRows(), kGroupColumn, kAccountColumn);
        for (int i = 0; i < lastAccounts->GetRowCount(); ++i) {
            StepProgress();
            const RowRecord* source = lastAccounts->GetRows().RowAt(i);
            if (!source) continue;
            TipoContiDoppia account;
            last->AnalyseAccountRow(lastAccounts, i, *source, account, &lastKeys);
            if (!account.account.HasText()) continue;
            // Accounts with neither a base nor a currency balance are left untouched.
            if (!account.balance.HasText() && !account.balanceInCurrency.HasText()) continue;
            int row = -1;
            // An account of last year that is missing here is reported by its code and skipped.
            if (!accounts->FindRowByKey(kAccountColumn, account.account, row)) {
                if (messages) messages->ReportValueInUnit(accounts->GetUnitRef(), account.account, kAccountNotFoundText);
                continue;
            }
            if (properties.multiCurrency) {
                CStringW currency;
                accounts->GetCellText(row, kCurrencyColumn, currency);
                // In a multi-currency file, a differing account currency is reported at this row,
                // and neither prior nor opening is written.
                if (currency != account.currency) {
                    if (messages)
                        messages->ReportValueAt(accounts->GetUnitRef(), account.account, kOtherCurrencyText, row, 0);
                    continue;
                }
            }
            CStringW prior(account.balance);
            // The prior is set before the carry-over check, so accounts that are not carried still
            // show last year's balance.
            accounts->SetCellText(row, kPriorColumn, prior);
            if (!record.IsCarried(account.bclass, account.account)) continue;
            CStringW opening(properties.multiCurrency ? account.balanceInCurrency : account.balance);
            accounts->SetCellText(row, openingColumn, opening);
        }
    }
    // Through the table this time, so the hooks also follow the allocations.
    AddResultAllocations(record, true);
    // The shared key count is released before the group totals and the checks run.
    keys.reset();

    // Last year's file is closed before the recalculation; lastAccounts and last are not used
    // after this line.
    list->CloseUnlessWasOpen(previous, wasOpen);
    RecalculateGroupTotals(accounts);
    CheckAccountRows(accounts, true);
    document->UpdateAfterChange();
    return true;
}
