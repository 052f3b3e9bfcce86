// ContDoppia: the analysis of an Accounts row, its messages, and the hook
// that keeps the Totals by class and the balances right around its changes.

#include "accounting/ContDoppia.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "services/MsgMgr.h"

namespace {

// Accounts.
constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kBClassColumn = 1013;
constexpr int kGrColumn = 1014;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kDebitColumn = 1026;
constexpr int kCreditColumn = 1027;
constexpr int kBudgetColumn = 1035;
constexpr int kPriorColumn = 1037;
constexpr int kCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
constexpr int kDebitCurrencyColumn = 1060;
constexpr int kCreditCurrencyColumn = 1061;
// Totals.
constexpr int kTotalsKeyColumn = 1010;
// Exchange rates.
constexpr int kRateMultiplierColumn = 1013;
constexpr int kRateColumn = 1014;
constexpr int kRateOpeningColumn = 1015;
constexpr int kRateFixedColumn = 1020;
// Transactions: the cells that name accounts.
constexpr int kDebitAccountColumn = 1350;
constexpr int kCreditAccountColumn = 1351;
constexpr int kVatAccountColumn = 1114;
constexpr int kCostCentreColumns[] = {1020, 1021, 1022};
constexpr char16_t kCostCentrePrefixes[] = {u'.', u',', u';'};

// Messages.
constexpr int kCurrencyNotFoundText = 9400;
constexpr int kRateMissingText = 9501;
constexpr int kCostCentreWithBClassText = 9502;
constexpr int kDuplicateAccountText = 5351;
constexpr int kDuplicateGroupText = 5349;
constexpr int kGroupAndAccountText = 5354;
constexpr int kGroupWithBClassText = 9505;
constexpr int kBClassNotValidText = 9506;
constexpr int kGrIsOwnGroupText = 5353;
constexpr int kGrNotFoundText = 5352;
constexpr int kOpeningWithoutAccountText = 5367;
constexpr int kNoBClassText = 9513;

// start + debit - credit, written with the format (zero: empty).
CStringW AddMovements(const CStringW& start, const CStringW& debit, const CStringW& credit,
                      AmountFormat format) {
    AmountDecimal sum = Decimal(start);
    sum += Decimal(debit);
    sum -= Decimal(credit);
    CStringW text;
    text.SetDecimal(sum, format.decimals, format.roundingType, false);
    return text;
}

// Stores the amount (empty removes the cell) without the change hooks: the
// account hook runs inside them.
void StoreAmount(ODTabDati* table, int row, int column, const CStringW& amount, AmountFormat format) {
    constexpr int kOpStore = 0;
    constexpr int kOpRemove = 3;
    table->ApplyCellAmountNoHooks(row, column, amount, format.decimals, format.roundingType,
                                  amount.HasText() ? kOpStore : kOpRemove);
}

bool IsHandledAccountColumn(int column, bool multiCurrency) {
    switch (column) {
    case -1:
    case kGroupColumn:
    case kAccountColumn:
    case kBClassColumn:
    case kGrColumn:
    case kCurrencyColumn:
        return true;
    case kOpeningColumn:
        return !multiCurrency;
    case kOpeningCurrencyColumn:
        return multiCurrency;
    default:
        return false;
    }
}

} // namespace

bool ContDoppia::AnalyseAccountRow(ODTabDati* table, int row, const RowRecord& rowData, TipoContiDoppia& out,
                                   const AccountKeyCounts* counts) {
    out.Reset(row);
    if (!AnalyseAccountRowBase(table, row, rowData, out, counts)) return false;

    out.bclassText = rowData.CellText(kBClassColumn);
    out.bclass = out.bclassText.HasText() ? out.bclassText.ToInt() : 0;
    out.noBClass = out.isOrdinaryAccount && !out.bclassText.HasText() &&
                   (out.balance.HasText() || out.opening.HasText());

    if (properties.multiCurrency) {
        out.currency = rowData.CellText(kCurrencyColumn);
        out.openingInCurrency = rowData.CellText(kOpeningCurrencyColumn);
        out.balanceInCurrency = rowData.CellText(kBalanceCurrencyColumn);
        if (out.currency.HasText() && out.currency == properties.baseCurrency) {
            RoundToBasicDecimals(out.openingInCurrency, out.convertedOpening);
            RoundToBasicDecimals(out.balanceInCurrency, out.convertedBalance);
        } else if (out.currency.HasText()) {
            RowRecord rateRow;
            if (GetCurrencyRate(out.currency, rateRow)) {
                out.multiplier = rateRow.CellText(kRateMultiplierColumn);
                out.currentRate = rateRow.CellText(kRateColumn);
                out.openingRate = rateRow.CellText(kRateOpeningColumn);
                out.fixedRate = rateRow.CellText(kRateFixedColumn).HasText();
                if (out.fixedRate) {
                    out.openingRate = out.currentRate;
                    rateRow.SetCellText(kRateOpeningColumn, out.currentRate);
                }
                // A rate that is empty, zero or unreadable converts nothing:
                // the rate is missing, and no difference is made of it.
                if (!ConvertToBasicAtOpeningRate(rateRow, out.openingInCurrency, out.convertedOpening))
                    out.rateMissing = true;
                if (ConvertToBasic(rateRow, out.balanceInCurrency, out.convertedBalance)) {
                    const OrvCartella* document = GetDocument();
                    const AmountFormat format =
                        document ? document->GetBaseData().amountFormat : AmountFormat();
                    out.exchangeDifference =
                        AddMovements(out.balance, CStringW(), out.convertedBalance, format);
                } else {
                    out.rateMissing = true;
                }
                if ((out.bclass == 3 || out.bclass == 4) && !out.fixedRate)
                    out.profitLossClassInForeignCurrency = true;
            } else if (out.openingInCurrency.HasText() || out.account.HasText()) {
                out.currencyNotFound = true;
            }
        } else if (out.account.HasText() && out.openingInCurrency.HasText()) {
            out.currencyNotFound = true;
        }
    }

    const bool isCostCentre = out.isCostCentre1 || out.isCostCentre2 || out.isCostCentre3;
    out.groupWithBClass = out.group.HasText() && out.bclassText.HasText();
    out.costCentreWithBClass = isCostCentre && out.bclassText.HasText();

    // The valid classes are the group keys of Totals.
    if (out.bclassText.HasText()) {
        if (totals && totals->GetKeyColumn() == kTotalsKeyColumn) totals->RebuildKeyIndex(false);
        if (!totals || !totals->FindRowByKey(kTotalsKeyColumn, out.bclassText, out.totalsRow)) {
            out.totalsRow = -1;
            out.bclassNotValid = true;
        }
    }

    if (out.profitLossClassInForeignCurrency || out.noBClass) out.rowState = RowRecord::kStateMessage;
    if (out.currencyNotFound || out.rateMissing || out.costCentreWithBClass || out.groupWithBClass ||
        out.bclassNotValid)
        out.rowState = RowRecord::kStateError;
    SetAccountRowErrorState(out);
    return true;
}

bool ContDoppia::ReportAccountMessages(ODTabDati* table, const TipoContiDoppia& account) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !table) return true;
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(table, subject, text, account.rowIndex, 0);
    };
    const CStringW none;
    report(account.currencyNotFound, kCurrencyNotFoundText, account.currency);
    report(account.rateMissing, kRateMissingText, account.currency);
    report(account.costCentreWithBClass, kCostCentreWithBClassText, none);
    report(account.duplicateAccount, kDuplicateAccountText, account.account);
    report(account.duplicateGroup, kDuplicateGroupText, account.group);
    report(account.groupAndAccount, kGroupAndAccountText, account.account);
    report(account.groupWithBClass, kGroupWithBClassText, account.group);
    report(account.bclassNotValid, kBClassNotValidText, account.bclassText);
    report(account.grIsOwnGroup, kGrIsOwnGroupText, account.gr);
    report(account.grNotFound, kGrNotFoundText, account.gr);
    report(account.openingWithoutAccount, kOpeningWithoutAccountText, none);
    report(account.noBClass, kNoBClassText, none);
    return true;
}

void ContDoppia::AccountRowHook(bool after, int row, int column) {
    if (!accounts) return;
    if (column == kBudgetColumn || column == kPriorColumn) {
        properties.mustRecalculateTotals = true;
        return;
    }
    if (!IsHandledAccountColumn(column, properties.multiCurrency)) return;
    // The hook reads the row's movements: postings still pending in a batch go in first.
    if (postingBatchDepth_ > 0 && !postingBatch_.IsEmpty()) postingBatch_.Flush();
    const RowRecord* stored = accounts->GetRows().RowAt(row);
    if (!stored) return;

    TipoContiDoppia analysed;
    AnalyseAccountRow(accounts, row, *stored, analysed);
    properties.mustRecalculateTotals = true;
    if (column == -1 || column == kAccountColumn)
        NoteAccountCodeChange(after, row, column, analysed.account, *stored);
    // Group, account and Gr change no amount of the class.
    const bool postClassTotals = column != kGroupColumn && column != kAccountColumn && column != kGrColumn;

    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    CStringW opening = analysed.opening;
    CStringW balance = analysed.balance;
    if (after && !properties.multiCurrency && (column == -1 || column == kOpeningColumn)) {
        balance =
            AddMovements(opening, stored->CellText(kDebitColumn), stored->CellText(kCreditColumn), format);
        StoreAmount(accounts, row, kBalanceColumn, balance, format);
    } else if (after && properties.multiCurrency &&
               (column == -1 || column == kOpeningCurrencyColumn || column == kCurrencyColumn)) {
        opening = analysed.convertedOpening;
        CStringW balanceInCurrency;
        balance.Clear();
        if (!analysed.currencyNotFound) {
            balance = opening;
            balanceInCurrency = analysed.openingInCurrency;
        }
        balance =
            AddMovements(balance, stored->CellText(kDebitColumn), stored->CellText(kCreditColumn), format);
        balanceInCurrency = AddMovements(balanceInCurrency, stored->CellText(kDebitCurrencyColumn),
                                         stored->CellText(kCreditCurrencyColumn), properties.currencyFormat);
        StoreAmount(accounts, row, kOpeningColumn, opening, format);
        StoreAmount(accounts, row, kBalanceColumn, balance, format);
        StoreAmount(accounts, row, kBalanceCurrencyColumn, balanceInCurrency, properties.currencyFormat);
    }

    if (postClassTotals) {
        if (analysed.bclass >= 1 && analysed.bclass <= 4)
            AddOrSubtractAmount(properties.openingBalanceDifference, opening, after, format);
        if (analysed.totalsRow >= 0) {
            PostToTotals(analysed.bclass, opening, after, true);
            PostToTotals(analysed.bclass, balance, after, false);
        }
    }

    if (after) {
        // A recheck reports the account rows once their transactions are in (RecheckAll).
        if (!replayingAllRows_) ReportAccountMessages(accounts, analysed);
        const RowRecord* current = accounts->GetRows().RowAt(row);
        if (current && current->GetState() != analysed.rowState)
            accounts->SetRowState(row, analysed.rowState);
    }
}

// The hooks move the postings of a transaction only when the transaction
// itself changes. A renamed code leaves its movements on the row while the
// transactions no longer find it; a new code that transactions already name
// gets none of their movements; a deleted row takes movements with it. The
// balances then drift until the next recheck, which this flag asks for.
void ContDoppia::NoteAccountCodeChange(bool after, int row, int column, const CStringW& code,
                                       const RowRecord& stored) {
    if (replayingAllRows_) return;
    PendingAccountChange& pending = pendingAccountChange_;
    if (!after) {
        pending.valid = true;
        pending.row = row;
        pending.column = column;
        pending.code = code;
        pending.recalculateAllBefore = properties.mustRecalculateAll;
        // A deletion has no pass after it: the flag is set here and put back
        // by the pass after the change when the code stayed the same. Only
        // movements can be stranded; a code without any strands nothing.
        if (code.HasText() && (stored.HasAnyColumn(kDebitColumn, kCreditColumn, 0) ||
                               stored.HasAnyColumn(kDebitCurrencyColumn, kCreditCurrencyColumn, 0)))
            properties.mustRecalculateAll = true;
        return;
    }
    accounts->MarkKeyIndexDirty();
    const bool paired = pending.valid && pending.row == row && pending.column == column;
    pending.valid = false;
    if (paired && pending.code == code) {
        properties.mustRecalculateAll = pending.recalculateAllBefore;
        return;
    }
    if (code.HasText() && !properties.mustRecalculateAll && TransactionsNameAccount(code))
        properties.mustRecalculateAll = true;
}

// A transaction that names a code no account has is in error (account not
// found), so only rows in error are read: the scan stays cheap even when
// many account rows are inserted at once (paste, undo).
bool ContDoppia::TransactionsNameAccount(const CStringW& code) const {
    if (!transactions || !code.HasText()) return false;
    const RigaList& rows = transactions->GetRows();
    CStringW text, part;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (row.GetState() != RowRecord::kStateError) continue;
        for (int column : {kDebitAccountColumn, kCreditAccountColumn, kVatAccountColumn}) {
            if (!row.GetCellText(column, text) || !text.HasText()) continue;
            GetAccountCodePart(part, text, 0);
            if (StripBracketedCode(part) == code) return true;
        }
        for (int c = 0; c < 3; ++c) {
            if (!row.GetCellText(kCostCentreColumns[c], text) || !text.HasText()) continue;
            TakeSignPrefix(text, kCostCentrePrefixes[c]);
            if (text == code) return true;
        }
    }
    return false;
}

bool ContDoppia::AnalyseKindAccountRow(ODTabDati* table, int rowIndex, const RowRecord& row,
                                       TipoContiBase& out) {
    auto* own = dynamic_cast<TipoContiDoppia*>(&out);
    return own && AnalyseAccountRow(table, rowIndex, row, *own);
}
