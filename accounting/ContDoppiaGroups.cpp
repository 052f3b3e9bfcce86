// The transaction groups of a double-entry file: rows that together make one
// balanced transaction (a row with only a debit or only a credit account,
// followed by the rows that balance it on the same date) share the number of
// their first row in column 1200, which the accounting-file export writes.

#include "accounting/ContDoppia.h"

#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

namespace {

constexpr int kGroupNumberColumn = 1200;

// What the rows seen so far leave for the next one.
struct GroupState {
    CStringW runningSum;
    CStringW groupDate;
    CStringW groupNumber;
    bool previousContinued = false;
};

CStringW RowNumberText(int rowIndex) {
    CStringW text;
    text.SetInt(rowIndex + 1, true);
    return text;
}

// One row's effect on the state; answers whether the row continues a group.
bool AdvanceGroup(GroupState& state, const TipoMovDoppia& row, const CStringW& sum, AmountFormat format) {
    const bool hasDebit = row.debit.key.HasText();
    const bool hasCredit = row.credit.key.HasText();
    const CStringW& date = row.date;
    if (hasDebit && hasCredit) {
        const bool continues =
            state.runningSum.HasText() && date == state.groupDate && state.previousContinued;
        if (!state.previousContinued || !state.runningSum.HasText() || date != state.groupDate) {
            state.runningSum.Clear();
            state.groupDate.Clear();
        }
        return continues;
    }
    const bool anyAccount = hasDebit || hasCredit || row.vatAccount.HasText();
    const bool newGroup =
        state.runningSum.HasText() ? (date.HasText() && date != state.groupDate) : anyAccount;
    if (newGroup) {
        state.groupDate = date;
        state.groupNumber = RowNumberText(row.rowIndex);
        state.runningSum = sum;
    } else {
        AddOrSubtractAmount(state.runningSum, sum, true, format);
    }
    return true;
}

} // namespace

void ContDoppia::ComputeTransactionGroups() {
    if (!transactions) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    RigaList& rows = transactions->GetRows();
    ProgressScope progress(rows.GetCount(), 0);
    ProgressIndicator* indicator = GetProgressIndicator();

    GroupState state;
    TipoMovDoppia analysis;
    for (int i = 0; i < rows.GetCount(); ++i) {
        if (indicator) indicator->Step(1);
        RowRecord* row = rows.RowAt(i);
        AnalyseTransactionRow(i, *row, analysis);
        const bool continues = AdvanceGroup(state, analysis, analysis.GetPostedSum(format), format);
        if (!continues) state.groupNumber = RowNumberText(i);
        state.previousContinued = continues;
        if (!IsRowWithoutData(*row)) row->SetCellText(kGroupNumberColumn, state.groupNumber);
    }
}
