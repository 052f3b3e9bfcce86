// ContCassa: the whole-file passes: the running balance of a cash book, the
// second-currency and group totals of Accounts and Categories, the
// recalculation after an edit (and F9), the recheck (Shift+F9), the error
// check of all transactions, the transaction groups, balances by period and
// the difference search.

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContCassa.h"
#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/TotalsCalculator.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/RowRecord.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <initializer_list>

namespace {

// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
constexpr int kGroupNumberColumn = 1200;
// Accounts and Categories.
constexpr int kGroupColumn = 1010;
constexpr int kGrColumn = 1014;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kIncomeTotalColumn = 1026;
constexpr int kExpensesTotalColumn = 1027;
constexpr int kBudgetColumn = 1035;
constexpr int kBudgetDifferenceColumn = 1036;
constexpr int kPriorColumn = 1037;
constexpr int kPriorDifferenceColumn = 1038;
constexpr int kOpeningCurrency2Column = 1055;
constexpr int kIncomeCurrency2Column = 1056;
constexpr int kExpensesCurrency2Column = 1057;
constexpr int kBalanceCurrency2Column = 1058;

// The amount columns of the group totals; the second-currency ones follow.
constexpr int kTotalledColumns[] = {1024, 1026, 1027, 1025, 1035, 1036, 1037,
                                    1038, 1030, 1031, 1032, 1033, 1034};
constexpr int kTotalledCurrency2Columns[] = {kOpeningCurrency2Column, kIncomeCurrency2Column,
                                             kExpensesCurrency2Column, kBalanceCurrency2Column};

constexpr int kRecalculationText = 3130; // "Recalculation in progress"
constexpr int kDifferenceNotFoundText = 5266;
constexpr int kNotifyColumnChanged = 12; // column, 0
constexpr int kNotifyRowsChanged = 13;   // 0, 0

// A null table is skipped; each listed column is removed from every row.
void RemoveFromAllRows(ODTabDati* table, std::initializer_list<int> columns) {
    if (!table) return;
    for (int column : columns)
        table->GetRows().RemoveColumnFromAll(column);
}

// Null entries are skipped, so optional tables can be listed directly.
void SetNotifyViews(std::initializer_list<ODTabDati*> tables, bool on) {
    for (ODTabDati* table : tables)
        if (table) table->SetNotifyViews(on);
}

CStringW NumberText(int number) {
    CStringW text;
    text.SetInt(number, true);
    return text;
}

} // namespace

// Nothing runs for simple accounting or without Transactions. The total starts from the
// cash-account opening and adds each posting row's signed account amount in row order. For
// example, opening 100, then +50 and -20, gives running balances of 150 and 130.
void ContCassa::RecalculateRunningBalance(bool reportMessages) {
    if (properties.simpleAccounting || !transactions) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    AmountDecimal total;
    total.SetText(GetCashAccountCell(kOpeningColumn));

    RigaList& rows = transactions->GetRows();
    const int count = rows.GetCount();
    ProgressScope progress(count, kRecalculationText);
    TipoMovCassa mov;
    CStringW text;
    AmountDecimal amount;
    for (int i = 0; i < count; ++i) {
        StepProgress();
        RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        AnalyseTransactionRow(i, *row, mov);
        if (reportMessages) ReportTransactionMessages(mov);
        // The state is set only when it changed, and the row is then fetched again from the list
        // before its cells are touched.
        if (row->GetState() != mov.rowState) transactions->SetRowState(i, mov.rowState);
        row = rows.RowAt(i);
        // Every row loses its old balance first, so a row without data ends up empty.
        row->RemoveColumn(kRunningBalanceColumn);
        if (mov.PostsAccount()) {
            mov.SignedAccountAmount().ToDecimal(amount);
            total += amount;
        }
        // Rows without data keep no balance; the total carries over them.
        if (IsRowWithoutData(*row)) continue;
        text.SetDecimal(total, format.decimals, format.roundingType, false);
        // A rounded total that gives no text is not written.
        if (text.HasText()) row->SetCellText(kRunningBalanceColumn, text);
    }
    // The views are told once about the whole column, not once per row.
    transactions->NotifyViews(kNotifyColumnChanged, kRunningBalanceColumn, 0);
}

// Only a multi-currency file is converted. The four second-currency columns are cleared on every
// row, then refilled for rows with text in 1011 from opening, balance, income and expenses. A
// conversion that returns no text leaves its cell empty.
void ContCassa::ConvertAccountsToCurrency2(ODTabDati* table) {
    if (!properties.multiCurrency || !table) return;
    RemoveFromAllRows(table, {kOpeningCurrency2Column, kIncomeCurrency2Column, kExpensesCurrency2Column,
                              kBalanceCurrency2Column});
    RigaList& rows = table->GetRows();
    const struct {
        int from;
        int to;
    } pairs[] = {{kOpeningColumn, kOpeningCurrency2Column},
                 {kBalanceColumn, kBalanceCurrency2Column},
                 {kIncomeTotalColumn, kIncomeCurrency2Column},
                 {kExpensesTotalColumn, kExpensesCurrency2Column}};
    CStringW converted;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        if (!row || !row->CellText(1011).HasText()) continue;
        for (const auto& [from, to] : pairs) {
            ConvertToCurrency2(row->CellText(from), converted);
            if (converted.HasText()) row->SetCellText(to, converted);
        }
    }
}

// Second-currency cells are converted first, so the group totals can sum them. The group totals
// fill Gr in Categories, then Accounts, before the budget and prior differences are worked out
// from the new balances. Afterwards the totals flag is cleared and the views are told about every
// totalled column.
void ContCassa::RecalculateAccountTotals() {
    if (properties.multiCurrency) {
        ConvertAccountsToCurrency2(categories);
        ConvertAccountsToCurrency2(accounts);
    }
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();

    TotalsCalculator calculator;
    calculator.groupColumn = kGroupColumn;
    calculator.totalsIntoColumn = kGrColumn;
    // slot ends at 13 for a single currency, or 17 when the four second-currency columns follow.
    int slot = 0;
    for (int column : kTotalledColumns) {
        calculator.amountFormats[slot] = format;
        calculator.amountColumns[slot++] = column;
    }
    if (properties.multiCurrency)
        for (int column : kTotalledCurrency2Columns) {
            calculator.amountFormats[slot] = properties.currency2Format;
            calculator.amountColumns[slot++] = column;
        }
    calculator.RecalculateTable(categories);
    calculator.RecalculateTable(accounts);

    ComputeDifferenceColumn(categories, kBalanceColumn, kBudgetColumn, kBudgetDifferenceColumn, format);
    ComputeDifferenceColumn(accounts, kBalanceColumn, kBudgetColumn, kBudgetDifferenceColumn, format);
    ComputeDifferenceColumn(categories, kBalanceColumn, kPriorColumn, kPriorDifferenceColumn, format);
    ComputeDifferenceColumn(accounts, kBalanceColumn, kPriorColumn, kPriorDifferenceColumn, format);
    properties.mustRecalculateTotals = false;

    for (int i = 0; i < slot; ++i)
        for (ODTabDati* table : {categories, accounts})
            if (table) table->NotifyViews(kNotifyColumnChanged, calculator.amountColumns[i], 0);
    for (ODTabDati* table : {categories, accounts})
        if (table) table->NotifyViews(kNotifyRowsChanged, 0, 0);
    for (ODTabDati* table : {categories, accounts})
        if (table) {
            table->NotifyViews(kNotifyColumnChanged, kBudgetDifferenceColumn, 0);
            table->NotifyViews(kNotifyColumnChanged, kPriorDifferenceColumn, 0);
        }
}

// This runs only after a change, when totals are dirty and recalculation is not manual. The
// progress indicator is disabled during the run and then set back to its previous state, not
// simply switched on.
void ContCassa::RecalculateIfDirty(bool afterChange) {
    if (!afterChange || !properties.mustRecalculateTotals || properties.manualRecalculation) return;
    // Typing must stay quick: no progress drawing and no account messages.
    ProgressIndicator* progress = GetProgressIndicator();
    const bool wasEnabled = progress && progress->IsEnabled();
    if (progress) progress->SetEnabled(false);
    RecalculateRunningBalance(false);
    RecalculateAccountTotals();
    CheckAccountRows(categories, false);
    CheckAccountRows(accounts, false);
    if (progress) progress->SetEnabled(wasEnabled);
}

// Unlike RecalculateIfDirty, the account checks here report their messages.
void ContCassa::RecalculateAll() {
    RecalculateRunningBalance(false);
    RecalculateAccountTotals();
    CheckAccountRows(categories, true);
    CheckAccountRows(accounts, true);
}

// Messages and key indexes are reset, the flags and the difference are cleared, and view
// notification is turned off. The computed columns are then emptied and rebuilt by replaying
// Categories, Accounts, VAT codes, then Transactions in one posting batch. Views are turned back
// on either way, but an interrupted replay stops before the running balance and totals.
void ContCassa::RecheckAll() {
    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    RebuildKeyIndexes(true);
    properties.mustRecalculateTotals = false;
    properties.mustRecalculateAll = false;
    properties.transactionsDifference.Clear();

    // The VAT table takes part only when the file has VAT.
    ODTabDati* vatTable = properties.hasVat ? vatCodes : nullptr;
    SetNotifyViews({categories, accounts, transactions, vatTable}, false);
    bool interrupted = false;
    {
        // The progress range counts transaction rows only.
        ProgressScope progress(transactions ? transactions->GetRowCount() : 0, kRecalculationText);
        ClearPeriodColumns();
        for (ODTabDati* table : {categories, accounts})
            RemoveFromAllRows(
                table, {kIncomeTotalColumn, kExpensesTotalColumn, kBalanceColumn, kBudgetDifferenceColumn});

        auto replay = [this, &interrupted](ODTabDati* table, bool step) {
            // Once a replay is interrupted, no later table is replayed.
            if (!interrupted) interrupted = !ReplayRows(table, step);
        };
        for (ODTabDati* table : {categories, accounts}) {
            if (!table) continue;
            // The keys are counted once per table, not once per replayed row.
            const AccountKeyCounts counts(table->GetRows());
            // replayCounts_ points to a local value, so it is set back to null before that value
            // goes out of scope.
            replayCounts_ = &counts;
            replay(table, false);
            replayCounts_ = nullptr;
        }
        replay(vatTable, false);
        // Every transaction posts into a few cells: summed, written once at the end.
        BeginPostingBatch();
        replay(transactions, true);
        EndPostingBatch();
    }
    SetNotifyViews({categories, accounts, transactions, vatTable}, true);
    if (interrupted) return;

    // The VAT-code rows came in as new rows, which asks for a recheck; every
    // transaction was posted again after them.
    properties.mustRecalculateAll = false;
    RecalculateRunningBalance(false);
    // Without a period the period columns stay empty (cleared above), so that
    // a recheck of a file leaves the cells the typing made; the totals follow.
    const DatiSelezionaPeriodo& period = properties.balanceByPeriodOptions.period;
    if (period.periodOn)
        CalculatePeriodBalances(period, false);
    else
        RecalculateAccountTotals();
    if (OrvCartella* document = GetDocument()) document->RefreshAllUnits();
    if (messages) messages->SetWarningDialogOn(true);
}

// The date is treated as required for this check and the setting is restored afterwards. Only rows
// with errors are reported and marked. The result is true if any error was found, and false when
// there are no Transactions.
bool ContCassa::CheckAllTransactions() {
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    RecalculateRunningBalance(false);
    if (!transactions) return false;
    const bool dateRequired = properties.dateRequired;
    // The date requirement is forced on during the check, so a row with no date is analysed as it
    // would be in a file that requires dates.
    properties.dateRequired = true;
    bool hasErrors = false;
    TipoMovCassa mov;
    for (int i = 0; i < transactions->GetRowCount(); ++i) {
        AnalyseTransactionRow(i, *transactions->GetRows().RowAt(i), mov);
        if (mov.rowState != RowRecord::kStateError) continue;
        ReportTransactionMessages(mov);
        transactions->SetRowState(i, RowRecord::kStateError);
        hasErrors = true;
    }
    properties.dateRequired = dateRequired;
    return hasErrors;
}

// A row with an account key starts a group numbered by its one-based row number. The following
// rows that have data, until the next account row, get that number, and rows before the first
// account lose the column. For example, an account on index 4 gives "5" to the rows after it,
// while its own cell is left unchanged.
void ContCassa::ComputeTransactionGroups() {
    if (!transactions) return;
    RigaList& rows = transactions->GetRows();
    ProgressScope progress(rows.GetCount(), 0);
    CStringW group;
    TipoMovCassa mov;
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        AnalyseTransactionRow(i, *row, mov);
        if (mov.accountKey.HasText()) {
            group = NumberText(i + 1);
            continue;
        }
        if (IsRowWithoutData(*row)) continue;
        if (group.HasText())
            row->SetCellText(kGroupNumberColumn, group);
        else
            row->RemoveColumn(kGroupNumberColumn);
    }
}

// The base class posts the period balances, then the group totals are rebuilt from them.
void ContCassa::CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool reportMessages) {
    ContBase::CalculatePeriodBalances(period, reportMessages);
    RecalculateAccountTotals();
}

// When a date is required, rows without one are skipped. A date inside the period posts as a
// movement, one before its start posts as an opening, and a later date is skipped.
void ContCassa::PostPeriodTransactions(const DatiSelezionaPeriodo& period, bool reportMessages) {
    if (!transactions) return;
    if (reportMessages)
        if (MsgMgr* messages = GetMsgMgr()) messages->Clear(false);
    const RigaList& rows = transactions->GetRows();
    const int count = rows.GetCount();
    ProgressScope progress(count, kRecalculationText);
    TipoMovCassa mov;
    // Nothing in the pass reads a period cell, so each cell is written once at its end.
    BeginPostingBatch();
    for (int i = 0; i < count; ++i) {
        StepProgress();
        const RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        const CStringW date = row->CellText(kDateColumn);
        if (properties.dateRequired && !date.HasText()) continue;
        int mode = 0;
        if (period.Contains(date))
            mode = PostingRequest::kPeriodMovement;
        else if (period.IsBeforeBegin(date))
            mode = PostingRequest::kPeriodBegin;
        else
            continue;
        AnalyseTransactionRow(i, *row, mov);
        if (reportMessages) ReportTransactionMessages(mov);
        PostTransaction(mov, true, mode);
    }
    EndPostingBatch();
}

// Differences in consecutive rows are summed into a group that starts at its first row. A group is
// reported when a row without a difference starts a new transaction that does not continue the
// same document; a group still open at the end is reported up to the last row. The first reported
// group is shown. Otherwise a not-found message is given, which is also the only result for an
// empty table. The return value tells whether anything was reported.
bool ContCassa::CmdSearchForTransactionDifference() {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;
    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    const int rowCount = transactions->GetRowCount();
    if (rowCount == 0) {
        if (messages) messages->ReportInUnit(transactions->GetUnitRef(), kDifferenceNotFoundText);
        return false;
    }
    const AmountFormat format = document->GetBaseData().amountFormat;
    ProgressScope progress(rowCount, 0);

    AmountDecimal sum;
    bool sumOpen = false;
    int groupStart = -1;
    int firstReported = -1;
    CStringW previousDoc;
    CStringW previousDate;
    // Reports the group from its first row to the row that ends it, notes the first reported
    // group, and resets the sum.
    auto reportGroup = [&](int lastRowNumber) {
        ReportPossibleDifference(groupStart, lastRowNumber, sum);
        if (firstReported < 0) firstReported = groupStart;
        groupStart = -1;
        sum = AmountDecimal();
        sumOpen = false;
    };

    TipoMovCassa mov;
    for (int i = 0; i < rowCount; ++i) {
        StepProgress();
        const RowRecord& row = *transactions->GetRows().RowAt(i);
        AnalyseTransactionRow(i, row, mov);
        if (row.GetState() != mov.rowState) transactions->SetRowState(i, mov.rowState);
        ReportTransactionMessages(mov);

        // A row starts a transaction when it reaches an account, a category or VAT, and it has an
        // income or expense amount.
        const bool startsTransaction = (mov.accountFound || mov.categoryFound || mov.postVat) &&
                                       (mov.income.HasText() || mov.expenses.HasText());
        const CStringW doc = row.CellText(kDocColumn);
        const CStringW date = row.CellText(kDateColumn);
        // A row continues the document when it has the same document number as the previous row
        // but a different date.
        const bool continuesDocument = doc.HasText() && doc == previousDoc && date != previousDate;
        previousDoc = doc;
        previousDate = date;

        if (mov.difference.HasText()) {
            if (groupStart < 0) groupStart = i;
            AmountDecimal value;
            mov.difference.ToDecimal(value);
            sum += value;
            sumOpen = true;
            CStringW rounded;
            rounded.SetDecimal(sum, format.decimals, format.roundingType, false);
            // When the rounded sum gives no text, the group is dropped without being reported.
            if (!rounded.HasText()) {
                groupStart = -1;
                sum = AmountDecimal();
                sumOpen = false;
            }
        } else if (sumOpen && !continuesDocument && startsTransaction) {
            reportGroup(i);
        }
    }
    // A group still open after the last row is reported using rowCount as its end.
    if (groupStart >= 0 && sumOpen) reportGroup(rowCount);

    if (firstReported >= 0)
        ShowTransactionsAt(firstReported);
    else if (messages)
        messages->ReportInUnit(transactions->GetUnitRef(), kDifferenceNotFoundText);
    document->UpdateAfterChange();
    return firstReported >= 0;
}
