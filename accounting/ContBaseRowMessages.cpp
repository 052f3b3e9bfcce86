// ContBase: the messages of analysed rows and the dispatch of a row to the
// analysis of the file's kind.

#include "accounting/ContBase.h"
#include "accounting/RowMessages.h"
#include "accounting/TipoContiBase.h"
#include "accounting/TipoMovBase.h"
#include "accounting/TipoRigaCodIva.h"
#include "services/MsgMgr.h"
#include "document/ODTabDati.h"

// Each flag that the analysis set on a transaction becomes one message at that transaction's row,
// column 0, in the order of the calls below. The method returns true even when there is no message
// manager or table, so a missing one never stops the caller.
bool ContBase::ReportTransactionMessages(ODTabDati* table, const TipoMovBase& mov) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !table) return true;
    const int row = mov.rowIndex;
    // A cleared flag reports nothing. The lambda captures the row and the manager, so every
    // message lands on the same row.
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(table, subject, text, row, 0);
    };
    // The date is reformatted with the full year on a copy. Only the two date messages name it.
    CStringW date = mov.date;
    date.FormatLocaleDateFullYear();
    const CStringW none;
    report(mov.noEntryDate, RowMessages::kNoEntryDate, none);
    report(mov.lockedPeriod, RowMessages::kLockedPeriod, none);
    report(mov.vatCodeNotFound, RowMessages::kVatCodeNotFound, mov.vatCode);
    report(mov.cardPercentageWithAmountType, RowMessages::kCardPercentageWithAmountType, none);
    report(mov.cardPercentageTooLarge, RowMessages::kCardPercentageTooLarge, none);
    report(mov.vatDataDiffer, RowMessages::kVatDataDiffer, mov.vatCode);
    // A VAT account that is missing altogether is named by the VAT code that lacks it.
    report(mov.vatAccountNotFound, RowMessages::kVatAccountNotFound,
           mov.vatAccount.HasText() ? mov.vatAccount : mov.vatCode);
    report(mov.vatAccountNotInBasicCurrency, RowMessages::kVatAccountNotInBasicCurrency, mov.vatAccount);
    report(mov.vatGreaterThanAmount, RowMessages::kVatGreaterThanAmount, none);
    // All three cost centres get the same two checks. Index i picks the text for that centre, so
    // both text arrays must hold three entries in the same order as the centres.
    const TipoMovBase::CostCentre* centres[3] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
    for (int i = 0; i < 3; ++i) {
        report(centres[i]->notInEnteredCurrency, RowMessages::kCostCentreNotInEnteredCurrency[i],
               centres[i]->account);
        report(centres[i]->notFound, RowMessages::kCostCentreNotFound[i], centres[i]->account);
    }
    report(mov.recoverableVatWrong, RowMessages::kRecoverableVatWrong, none);
    report(mov.dueVatWrong, RowMessages::kDueVatWrong, none);
    report(mov.vatAccountUsedTwice, RowMessages::kVatAccountUsedTwice, none);
    report(mov.cardPercentageUsed, RowMessages::kCardPercentageUsed, none);
    report(mov.costCentreMinusSign, RowMessages::kCostCentreMinusSign, none);
    report(mov.dateBeforeOpening, RowMessages::kDateBeforeOpening, date);
    report(mov.dateAfterClosing, RowMessages::kDateAfterClosing, date);
    return true;
}

// Messages for a VAT code row always go to the vatCodes table and that row's index. When there is
// no manager or no table, nothing is reported and the result is still true.
bool ContBase::ReportVatCodeRowMessages(const TipoRigaCodIva& row) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !vatCodes) return true;
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(vatCodes, subject, text, row.rowIndex, 0);
    };
    report(row.codeExistsTwice, RowMessages::kCodeExistsTwice, row.code);
    // As for transactions, a row with no VAT account at all is named by its own code.
    report(row.vatAccountNotFound, RowMessages::kCodeVatAccountNotFound,
           row.vatAccount.HasText() ? row.vatAccount : row.code);
    report(row.vatAccountNotInBasicCurrency, RowMessages::kVatAccountNotInBasicCurrency, row.vatAccount);
    report(row.groupWithCode, RowMessages::kGroupWithCode, row.code);
    report(row.grNotFound, RowMessages::kGrNotFound, row.gr);
    report(row.groupEqualsGr, RowMessages::kGroupEqualsGr, row.gr);
    report(row.groupExistsTwice, RowMessages::kGroupExistsTwice, row.group);
    return true;
}

// Any one of the six flags marks the row with state 2. Otherwise rowState keeps the value the
// analysis left in it.
bool ContBase::SetAccountRowErrorState(TipoContiBase& row) {
    if (row.openingWithoutAccount || row.groupAndAccount || row.duplicateGroup || row.grNotFound ||
        row.grIsOwnGroup || row.duplicateAccount)
        row.rowState = 2;
    return true;
}

// When the kind's analysis declines the row, it is reset. The caller then never sees fields that
// were only half filled.
bool ContBase::AnalyseAccountRowByKind(ODTabDati* table, int rowIndex, const RowRecord& row,
                                       TipoContiBase& out) {
    if (AnalyseKindAccountRow(table, rowIndex, row, out)) return true;
    out.Reset(rowIndex);
    return false;
}

// Same as for account rows: a declined transaction row is reset before false is returned.
bool ContBase::AnalyseTransactionRowByKind(int rowIndex, RowRecord& row, TipoMovBase& out) {
    if (AnalyseKindTransactionRow(rowIndex, row, out)) return true;
    out.Reset(rowIndex);
    return false;
}

// The base handles no row and returns false. Through the wrappers above, the row then ends reset
// and the call reports false.
bool ContBase::AnalyseKindAccountRow(ODTabDati* /*table*/, int /*rowIndex*/, const RowRecord& /*row*/,
                                     TipoContiBase& /*out*/) {
    return false;
}

bool ContBase::AnalyseKindTransactionRow(int /*rowIndex*/, RowRecord& /*row*/, TipoMovBase& /*out*/) {
    return false;
}
