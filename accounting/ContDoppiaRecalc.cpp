// What keeps a double-entry file consistent after a change: the row hooks
// around every stored cell, the group totals after an edit (F9), and the
// recheck that posts every row again from empty balances (Shift+F9).

#include "accounting/ContDoppia.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsCalculator.h"
#include "accounting/TotalsHelpers.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "services/StackNotifyChange.h"

#include <initializer_list>
#include <optional>

namespace {

// Accounts columns.
constexpr int kGroupColumn = 1010;
constexpr int kGrColumn = 1014;
constexpr int kMarkColumn = 1019;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kDebitColumn = 1026;
constexpr int kCreditColumn = 1027;
constexpr int kBudgetColumn = 1035;
constexpr int kBudgetDifferenceColumn = 1036;
constexpr int kPriorColumn = 1037;
constexpr int kPriorDifferenceColumn = 1038;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
constexpr int kBalanceCalculatedColumn = 1053;
constexpr int kDebitCurrencyColumn = 1060;
constexpr int kCreditCurrencyColumn = 1061;
// Transactions columns.
constexpr int kAmountColumn = 1352;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kDebitSideColumn = 1400;
constexpr int kDebitSideCurrencyColumn = 1401;
constexpr int kCreditSideColumn = 1402;
constexpr int kCreditSideCurrencyColumn = 1403;
// Totals key of the row that must stay empty in a balanced file.
constexpr char16_t kDifferenceKey[] = u"00";

// The amount columns of the group totals, in slot order; the currency
// columns follow in a multi-currency file.
constexpr int kTotalledColumns[] = {1024, 1026, 1027, 1025, 1035, 1036, 1037,
                                    1038, 1030, 1031, 1032, 1033, 1034};
constexpr int kTotalledCurrencyColumns[] = {1053, 1054, 1055, 1056, 1057, 1058, 1059};
// Slots from here on hold amounts in the second currency.
constexpr int kFirstCurrency2Slot = 15;

constexpr int kRecalculationText = 3130; // "Recalculation in progress"
constexpr int kNotifyColumnChanged = 12; // column, 0
constexpr int kNotifyRowsChanged = 13;   // 0, 0

void SetNotifyViews(std::initializer_list<ODTabDati*> tables, bool on) {
    for (ODTabDati* table : tables)
        if (table) table->SetNotifyViews(on);
}

void RemoveFromAllRows(ODTabDati* table, std::initializer_list<int> columns) {
    if (!table) return;
    for (int column : columns)
        table->GetRows().RemoveColumnFromAll(column);
}

bool SetOrClear(RowRecord& row, int column, const CStringW& text) {
    return row.SetCellTextIfChanged(column, text);
}

// One hook call: the guard refuses a notification that is already being
// handled further up (a change that would feed itself).
bool RunRowHook(ContDoppia& logic, int tableId, int row, int column, bool after) {
    OrvCartella* document = logic.GetDocument();
    OrvDataUnit* unit = document ? document->FindUnit(tableId) : nullptr;
    if (!unit) return true;
    StackNotifyChange* guard = GetStackNotifyChange();
    if (guard && !guard->Push(unit->GetUnitRef(), row, column, !after)) return false;
    switch (tableId) {
    case ContBase::kAccountsId:
        logic.AccountRowHook(after, row, column);
        break;
    case ContBase::kTransactionsId:
        logic.TransactionRowHook(after, row, column);
        break;
    case ContBase::kVatCodesId:
        logic.VatCodeRowChanged(after, row, column);
        break;
    case OrvAction::kMemorizedTextTableId:
        if (after) logic.ClearSystemProtectedCells(tableId, row, column);
        break;
    default:
        break;
    }
    return guard ? guard->LeaveLevel() : true;
}

} // namespace

bool AmountsDiffer(const AmountDecimal& a, const AmountDecimal& b) {
    return !(a == b);
}

bool ContDoppia::CellChanging(int tableId, int row, int column) {
    return RunRowHook(*this, tableId, row, column, false);
}

bool ContDoppia::CellChanged(int tableId, int row, int column) {
    return RunRowHook(*this, tableId, row, column, true);
}

void ContDoppia::RecalculateIfDirty(bool afterEdit) {
    if (!afterEdit || !properties.mustRecalculateTotals || properties.manualRecalculation) return;
    // Typing must stay quick: no progress drawing and no account messages.
    ProgressIndicator* progress = GetProgressIndicator();
    const bool wasEnabled = progress && progress->IsEnabled();
    if (progress) progress->SetEnabled(false);
    RecalculateGroupTotals(accounts);
    CheckAccountRows(accounts, false);
    if (progress) progress->SetEnabled(wasEnabled);
}

void ContDoppia::RecalculateAll() {
    RecalculateGroupTotals(accounts);
    CheckAccountRows(accounts, true);
}

bool ContDoppia::RecalculateGroupTotals(ODTabDati* table) {
    if (!table) return false;
    if (table == accounts) {
        if (properties.multiCurrency) RevalueForeignCurrencyAccounts(table, true);
        properties.mustRecalculateTotals = false;
    }
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();

    TotalsCalculator calculator;
    calculator.groupColumn = kGroupColumn;
    calculator.totalsIntoColumn = kGrColumn;
    calculator.markColumn = kMarkColumn;
    int slot = 0;
    for (int column : kTotalledColumns)
        calculator.amountColumns[slot++] = column;
    if (properties.multiCurrency)
        for (int column : kTotalledCurrencyColumns)
            calculator.amountColumns[slot++] = column;
    for (int i = 0; i < slot; ++i)
        calculator.amountFormats[i] = i < kFirstCurrency2Slot ? format : properties.currency2Format;

    if (properties.multiCurrency) {
        // Amounts in different currencies are never added up.
        TotalsCalculator currencyColumns;
        currencyColumns.groupColumn = kGroupColumn;
        currencyColumns.amountColumns[0] = kOpeningCurrencyColumn;
        currencyColumns.amountColumns[1] = kBalanceCurrencyColumn;
        currencyColumns.ClearGroupRowAmounts(&table->GetRows());
    }
    const bool summed = calculator.RecalculateTable(table);
    const DifferenceColumns differences[] = {{kBalanceColumn, kBudgetColumn, kBudgetDifferenceColumn},
                                             {kBalanceColumn, kPriorColumn, kPriorDifferenceColumn}};
    ComputeDifferenceColumns(table, differences, format);

    for (int i = 0; i < slot; ++i)
        table->NotifyViews(kNotifyColumnChanged, calculator.amountColumns[i], 0);
    table->NotifyViews(kNotifyRowsChanged, 0, 0);
    table->NotifyViews(kNotifyColumnChanged, kBudgetDifferenceColumn, 0);
    table->NotifyViews(kNotifyColumnChanged, kPriorDifferenceColumn, 0);
    return summed;
}

void ContDoppia::CheckAccountRows(ODTabDati* table, bool withMessages) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    ProgressScope progress(rows.GetCount(), kRecalculationText);
    // The keys are counted once for the pass; nothing below changes them.
    const AccountKeyCounts counts(rows);
    TipoContiDoppia account;
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        const RowRecord* row = rows.RowAt(i);
        AnalyseAccountRow(table, i, *row, account, &counts);
        if (withMessages) ReportAccountMessages(table, account);
        if (row->GetState() != account.rowState) table->SetRowState(i, account.rowState);
    }
}

void ContDoppia::RecheckAll() {
    properties.mustRecalculateTotals = false;
    properties.mustRecalculateAll = false;
    properties.openingBalanceDifference.Clear();
    properties.debitCreditDifference.Clear();
    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    ODTabDati* vatTable = properties.hasVat ? vatCodes : nullptr;
    SetNotifyViews({accounts, transactions, totals, vatTable}, false);

    if (accounts) {
        accounts->RebuildKeyIndex(true);
        RemoveFromAllRows(accounts, {kDebitColumn, kCreditColumn, kBalanceColumn});
        if (properties.multiCurrency)
            RemoveFromAllRows(accounts, {kDebitCurrencyColumn, kCreditCurrencyColumn, kBalanceCurrencyColumn,
                                         kOpeningColumn, kBalanceCalculatedColumn});
    }
    if (vatTable) vatTable->RebuildKeyIndex(true);
    ClearPeriodColumns();
    if (totals) {
        totals->RebuildKeyIndex(true);
        RemoveFromAllRows(totals, {kBalanceColumn, kOpeningColumn});
    }

    bool interrupted = false;
    {
        const int accountRows = accounts ? accounts->GetRowCount() : 0;
        const int transactionRows = transactions ? transactions->GetRowCount() : 0;
        ProgressScope progress(accountRows + transactionRows, kRecalculationText);
        // The account hook's search for transactions naming a changed code
        // has nothing to find while every row comes in anew.
        SetReplayingAllRows(true);
        auto replay = [this, &interrupted](ODTabDati* table, bool step) {
            if (!interrupted) interrupted = !ReplayRows(table, step);
        };
        {
            // The account hook analyses each row against the keys of the
            // whole table; the replay changes no key, so they are counted once.
            std::optional<AccountKeyCounts::Hold> keys;
            if (accounts) keys.emplace(accounts->GetRows());
            replay(accounts, true);
        }
        replay(vatTable, false);
        // The period columns are posted in the same pass as the balances:
        // PeriodBegin starts from the openings the account rows just got.
        const DatiSelezionaPeriodo& period = properties.balanceByPeriodOptions.period;
        InitPeriodBegin();
        replayPeriod_ = &period;
        replay(transactions, true);
        replayPeriod_ = nullptr;
        SetReplayingAllRows(false);
    }
    // An account's findings can depend on its movements (no BClass), which
    // were not in when its row was replayed: one pass over the accounts now.
    CheckAccountRows(accounts, true);
    if (!interrupted) {
        // The VAT-code rows came in as new rows, which marks the transactions
        // as needing a recheck; they were all posted again after them.
        properties.mustRecalculateAll = false;
        FinishPeriodBalancesOfReplay(properties.balanceByPeriodOptions.period);
    } else {
        // An interrupted recheck leaves no half-posted period behind.
        ClearPeriodColumns();
    }

    SetNotifyViews({accounts, transactions, totals, vatTable}, true);
    if (OrvCartella* document = GetDocument()) document->RefreshAllUnits();
    if (messages) messages->SetWarningDialogOn(true);
}

bool ContDoppia::CheckAllTransactions() {
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    if (!transactions) return false;
    const bool dateRequired = properties.dateRequired;
    properties.dateRequired = true;
    bool hasErrors = false;
    TipoMovDoppia analysis;
    for (int i = 0; i < transactions->GetRowCount(); ++i) {
        RowRecord row(*transactions->GetRows().RowAt(i));
        AnalyseTransactionRow(i, row, analysis);
        if (analysis.rowState != RowRecord::kStateError) continue;
        ReportTransactionMessages(transactions, analysis);
        transactions->SetRowState(i, RowRecord::kStateError);
        hasErrors = true;
    }
    properties.dateRequired = dateRequired;
    return hasErrors;
}

bool ContDoppia::WriteTransactionSideAmounts(RowRecord& row, const TipoMovDoppia& analysis) {
    bool changed = WriteSideAmounts(row, analysis);
    CStringW amount, inCurrency;
    if (!analysis.GetDebitPosting(amount, inCurrency)) amount = inCurrency = CStringW();
    changed |= SetOrClear(row, kDebitSideColumn, amount);
    changed |= SetOrClear(row, kDebitSideCurrencyColumn, properties.multiCurrency ? inCurrency : CStringW());
    if (!analysis.GetCreditPosting(amount, inCurrency)) amount = inCurrency = CStringW();
    changed |= SetOrClear(row, kCreditSideColumn, amount);
    changed |= SetOrClear(row, kCreditSideCurrencyColumn, properties.multiCurrency ? inCurrency : CStringW());
    return changed;
}

void ContDoppia::SetAmountDecimals() {
    const OrvCartella* document = GetDocument();
    if (!document) return;
    const AmountFormat format = document->GetBaseData().amountFormat;
    const AmountFormat currency = properties.currencyFormat;
    auto reformat = [](ODTabDati* table, int column, AmountFormat f) {
        if (table) table->ReformatColumn(column, f.decimals, f.roundingType, false);
    };
    reformat(accounts, kBudgetColumn, format);
    reformat(accounts, kPriorColumn, format);
    reformat(transactions, kAmountColumn, format);
    if (properties.multiCurrency) {
        reformat(accounts, kOpeningCurrencyColumn, currency);
        reformat(transactions, kAmountCurrencyColumn, currency);
    } else {
        reformat(accounts, kOpeningColumn, format);
    }
}

bool ContDoppia::HasAccountingDifferences() const {
    if (!totals) return true;
    int row = -1;
    if (!totals->FindRowByKey(kGroupColumn, CStringW(kDifferenceKey), row)) return true;
    CStringW balance, opening;
    totals->GetCellText(row, kBalanceColumn, balance);
    totals->GetCellText(row, kOpeningColumn, opening);
    return balance.HasText() || opening.HasText() || properties.openingBalanceDifference.HasText() ||
           properties.debitCreditDifference.HasText();
}
