// Balances by period of a double-entry file: which transactions move the
// opening of the period and which its debit and credit.

#include "accounting/ContDoppia.h"

#include "accounting/PostingRequest.h"
#include "accounting/TipoMovDoppia.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

namespace {

constexpr int kRecalculationText = 3130; // "Recalculation in progress"
constexpr int kPeriodLinesPerRow = 2;

} // namespace

void ContDoppia::CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool withMessages) {
    // Every row is analysed again; the rates stay as they are meanwhile.
    GetCurrencyConverter().BeginRatePass();
    ContBase::CalculatePeriodBalances(period, withMessages);
    GetCurrencyConverter().EndRatePass();
    // The group rows carry the period totals of their members too.
    RecalculateGroupTotals(accounts);
    if (accounts) accounts->GetViews().SetLinesPerRow(kPeriodLinesPerRow);
}

void ContDoppia::FinishPeriodBalancesOfReplay(const DatiSelezionaPeriodo& period) {
    RebuildKeyIndexes(true);
    FinishPeriodBalances(period);
    RecalculateGroupTotals(accounts);
    if (accounts) accounts->GetViews().SetLinesPerRow(kPeriodLinesPerRow);
}

bool ContDoppia::PostPeriodTransaction(TipoMovDoppia& mov, const DatiSelezionaPeriodo& period) {
    if (properties.dateRequired && !mov.date.HasText()) return false;
    int kind = PostingRequest::kNone;
    if (period.Contains(mov.date))
        kind = PostingRequest::kPeriodMovement;
    else if (period.IsBeforeBegin(mov.date))
        kind = PostingRequest::kPeriodBegin;
    else
        return false;
    if (mov.rowState == RowRecord::kStateError) return false;
    if (properties.hasVat) PostVat(mov, true, kind);
    PostDebit(mov, true, kind);
    PostCredit(mov, true, kind);
    PostCostCentre1(mov, true, kind);
    PostCostCentre2(mov, true, kind);
    PostCostCentre3(mov, true, kind);
    return true;
}

void ContDoppia::PostPeriodTransactions(const DatiSelezionaPeriodo& period, bool withMessages) {
    if (!transactions) return;
    if (withMessages)
        if (MsgMgr* messages = GetMsgMgr()) messages->Clear(false);

    const RigaList& rows = transactions->GetRows();
    const int count = rows.GetCount();
    ProgressScope progress(count, kRecalculationText);
    ProgressIndicator* indicator = GetProgressIndicator();
    TipoMovDoppia mov;
    // Nothing in the pass reads a period cell, so each cell is written once at its end.
    BeginPostingBatch();
    for (int i = 0; i < count; ++i) {
        if (indicator) indicator->Step(1);
        const RowRecord* stored = rows.RowAt(i);
        if (!stored) continue;
        const CStringW date = stored->CellText(TipoMovBase::kDateColumn);
        if (properties.dateRequired && !date.HasText()) continue;
        if (!period.Contains(date) && !period.IsBeforeBegin(date)) continue;

        // The analysis may work on the row it is given; the table's row stays untouched.
        RowRecord row(*stored);
        AnalyseTransactionRow(i, row, mov);
        if (withMessages) ReportTransactionMessages(transactions, mov);
        PostPeriodTransaction(mov, period);
    }
    EndPostingBatch();
}
