// ContDoppia: the info pane under the data windows for the cell under the
// cursor. One row is analysed per call and its accounts are found through the
// key index, so moving the cursor costs the same in a file of any size.

#include "accounting/ContDoppia.h"

#include "accounting/RowMessages.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "services/InfoPane.h"

namespace {

// Accounts.
constexpr int kDescriptionColumn = 1012;
constexpr int kOpeningColumn = 1024;
constexpr int kCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
// Transactions and the tables made of them.
constexpr int kAmountColumn = 1352;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kContraColumn = 1355;
// Exchange rates.
constexpr int kRateDescriptionColumn = 1011;
constexpr int kRateDateColumn = 1019;
constexpr int kRateCurrencyColumn = 1010;

// The currency columns of a posting line.
constexpr int kCurrencyStart = 89;
constexpr int kCurrencyWidth = 8;
constexpr int kAmountInCurrencyStart = 99;
constexpr int kBalanceCurrencyStart = 116;
constexpr int kAmountWidth = 16;

// Texts.
constexpr int kOpeningDifferenceText = 9248;
constexpr int kDebitCreditDifferenceText = 9404;
constexpr int kRecheckNeededText = 5254;
constexpr int kOpeningSignHint = 5277;
constexpr int kInvertSignHint = 5284;
constexpr int kDatedRateText = 7433;

// The F6 hint of a Transactions column; 0 for none.
int TransactionColumnHint(int column, bool multiCurrency) {
    if (const int common = ContBase::CommonTransactionHint(column)) return common;
    switch (column) {
    case 1111:
        return 5274;
    case 1350:
    case 1351:
        return 9458;
    default:
        break;
    }
    if (!multiCurrency) return 0;
    switch (column) {
    case 1370:
    case 1371:
        return 9455;
    case 1372:
        return 9457;
    case 1352:
        return 9456;
    default:
        return 0;
    }
}

// The subject is a reference, so an array of findings must not outlive the analysis or local it
// points to.
struct Finding {
    bool set;
    bool warning;
    int textId;
    const CStringW& subject;
};

// Each finding that is set, from line on; the next free line.
template <size_t N> int AddFindings(InfoPane& pane, int line, const Finding (&findings)[N]) {
    for (const Finding& finding : findings) {
        if (!finding.set) continue;
        if (finding.warning)
            pane.AddBlueEntry(line++, finding.subject, finding.textId);
        else
            pane.AddRedEntry(line++, finding.subject, finding.textId);
    }
    return line;
}

// An empty amount stays empty rather than gaining a sign.
CStringW Negated(const CStringW& amount) {
    CStringW out(amount);
    if (out.HasText()) out.ToggleSign();
    return out;
}

} // namespace

// Removes only the first '[' and the first ']'; empty text and the multiple-accounts marker come
// back unchanged. Example: "[1000]" becomes "1000".
CStringW StripBracketsUnlessMarker(const CStringW& text) {
    if (!text.HasText() || text == ContBase::MultipleAccountsMarker()) return text;
    CStringW out(text);
    for (char16_t bracket : {u'[', u']'}) {
        unsigned pos = 0;
        if (out.FindChar(bracket, pos)) out.DeleteAt(pos);
    }
    return out;
}

// Tables with no handler of their own get an empty pane, still repainted.
void ContDoppia::UpdateInfoPane(int tableId, int row, int column) {
    InfoPane* pane = StartInfoPane();
    if (!pane) return;
    if (ShowsTransactionInfo(tableId))
        ShowTransactionRowInfo(tableId, row, column);
    else if (tableId == kAccountsId)
        ShowAccountRowInfo(row, column);
    else if (tableId == kVatCodesId)
        ShowVatCodeRowInfo(row, column);
    else if (tableId == kExchangeRatesId)
        ShowExchangeRateInfo(row, column);
    pane->Repaint();
}

// Starts with the file state line, then an opening-balance difference, then the row's findings.
// Returns the next free line for the caller's own entries.
int ContDoppia::ShowAccountRowMessages(const TipoContiDoppia& account) {
    InfoPane* pane = GetInfoPane();
    if (!pane) return 0;
    int line = AddFileStateEntry(*pane, 0, accounts, [this] { return properties.mustRecalculateTotals; });
    if (properties.openingBalanceDifference.HasText())
        AddDifferenceEntries(*pane, line++, properties.openingBalanceDifference, kOpeningDifferenceText);
    const CStringW& code = account.account.HasText() ? account.account : account.group;
    const Finding findings[] = {
        {account.currencyNotFound, false, 9400, account.currency},
        {account.rateMissing, false, 9501, account.currency},
        {account.costCentreWithBClass, false, 9502, account.account},
        {account.duplicateAccount, false, 5351, account.account},
        {account.groupAndAccount && !account.duplicateAccount, false, 5354, account.account},
        {account.duplicateGroup, false, 5349, account.group},
        {account.groupWithBClass, false, 9505, account.group},
        {account.bclassNotValid, false, 9506, code},
        {account.grNotFound, false, 5352, account.gr},
        {account.grIsOwnGroup, false, 5353, account.gr},
        {account.openingWithoutAccount, false, 5367, code},
        {account.profitLossClassInForeignCurrency, true, 9512, account.account},
        {account.noBClass, true, 9513, account.account},
    };
    return AddFindings(*pane, line, findings);
}

// The analysis runs on a copy, so showing the pane never changes the stored row.
void ContDoppia::ShowAccountRowInfo(int row, int column) {
    InfoPane* pane = GetInfoPane();
    const RowRecord* stored = accounts ? accounts->GetRows().RowAt(row) : nullptr;
    if (!pane || !stored) return;
    const RowRecord copy(*stored);
    TipoContiDoppia analysed;
    AnalyseAccountRow(accounts, row, copy, analysed);
    int line = ShowAccountRowMessages(analysed);

    // The sign hints follow the column that holds the opening: the one in currency when the file
    // has currencies.
    const int openingColumn = properties.multiCurrency ? kOpeningCurrencyColumn : kOpeningColumn;
    if (analysed.account.HasText() && column == openingColumn) {
        AddHintEntry(*pane, line++, kOpeningSignHint);
        AddHintEntry(*pane, line++, kInvertSignHint);
    }
    if (analysed.totalsRow >= 0 && totals)
        pane->AddLinkedEntry(line++, analysed.bclassText,
                             totals->GetRows().RowAt(analysed.totalsRow)->CellText(kDescriptionColumn),
                             CStringW());
    if (analysed.grRow >= 0)
        pane->AddLinkedEntry(line++, analysed.gr,
                             accounts->GetRows().RowAt(analysed.grRow)->CellText(kDescriptionColumn),
                             CStringW());
    if (properties.multiCurrency && analysed.currency.HasText()) {
        CStringW description;
        int rateRow = -1;
        if (exchangeRates && exchangeRates->FindRowByKey(kRateCurrencyColumn, analysed.currency, rateRow))
            exchangeRates->GetCellText(rateRow, kRateDescriptionColumn, description);
        pane->AddLinkedEntry(line++, analysed.currency, description, CStringW());
    }

    AddGroupClosingEntry(*pane, line, analysed);
}

int ContDoppia::ShowTransactionRowMessages(const TipoMovDoppia& mov) {
    InfoPane* pane = GetInfoPane();
    if (!pane) return 0;
    int line = 0;
    if (properties.mustRecalculateAll) pane->AddRedEntry(line++, CStringW(), kRecheckNeededText);
    if (properties.debitCreditDifference.HasText())
        AddDifferenceEntries(*pane, line++, properties.debitCreditDifference, kDebitCreditDifferenceText);
    line = AddTransactionInfoEntries(mov, line);
    const CStringW none;
    const Finding findings[] = {
        {mov.rateBelowMinimum, false, 5375, none},
        {mov.rateAboveMaximum, false, 5376, none},
        {mov.rateNotCalculated, false, 5377, none},
        {mov.twoBasicAmounts, false, 5382, none},
        {mov.rateWithoutEffect, false, 5383, none},
        {mov.currencyNotFound, false, 5378, mov.currency},
        {mov.notTheFixedRate, true, 5384, mov.currency},
        {mov.multiplierDiffers, true, 5385, mov.currency},
        {mov.debit.notFound, false, 9525, mov.debit.key},
        {mov.debit.currencyDiffers, false, 9526, mov.debit.key},
        {mov.debit.vatInForeignCurrency, false, 9527, mov.debit.key},
        {mov.debit.vatWithoutAccount, true, 9528, none},
        {mov.debit.noBClass, true, 9529, mov.debit.key},
        {mov.credit.notFound, false, 9530, mov.credit.key},
        {mov.credit.currencyDiffers, false, 9531, mov.credit.key},
        {mov.credit.vatInForeignCurrency, false, 9532, mov.credit.key},
        {mov.credit.vatWithoutAccount, true, 9533, none},
        {mov.credit.noBClass, true, 9534, mov.credit.key},
    };
    return AddFindings(*pane, line, findings);
}

// Rows of memorized texts lose their amounts and flags before display, and rows outside
// Transactions are analysed with index -1. Each posting line advances the line only when it is
// actually shown.
void ContDoppia::ShowTransactionRowInfo(int tableId, int row, int column) {
    InfoPane* pane = GetInfoPane();
    const RowRecord* stored = GetInfoPaneRow(tableId, row);
    if (!pane || !stored) return;
    RowRecord copy(*stored);
    const bool memorized = IsTransactionMemorizedTexts(tableId);
    if (memorized) {
        copy.RemoveColumn(kAmountColumn);
        copy.RemoveColumn(kAmountCurrencyColumn);
    }
    TipoMovDoppia mov;
    AnalyseTransactionRow(tableId == kTransactionsId ? row : -1, copy, mov);
    if (memorized) ClearMemorizedTextFlags(mov);
    int line = ShowTransactionRowMessages(mov);

    if (tableId == kTransactionsId) {
        if (const int hint = TransactionColumnHint(column, properties.multiCurrency))
            AddHintEntry(*pane, line++, hint);
    }

    CStringW debitAmount, debitInCurrency, creditAmount, creditInCurrency;
    mov.GetDebitPosting(debitAmount, debitInCurrency);
    mov.GetCreditPosting(creditAmount, creditInCurrency);
    if (mov.debit.key.HasText() && ShowPostingLine(mov.debit.key, debitAmount, debitInCurrency, line)) ++line;
    if (mov.credit.key.HasText() && ShowPostingLine(mov.credit.key, creditAmount, creditInCurrency, line))
        ++line;
    // A one-sided card row names the account its group balances against.
    const bool oneSided = mov.debit.key.HasText() != mov.credit.key.HasText();
    // Error rows and the multiple-accounts marker get no contra line. The contra posts the one
    // side's amount negated. Example: a debit of 100 shows the contra with -100.
    if (tableId == kAccountCardId && oneSided && mov.rowState != RowRecord::kStateError) {
        const CStringW contra = StripBracketsUnlessMarker(copy.CellText(kContraColumn));
        const bool onDebit = mov.debit.key.HasText();
        // The contra takes what the one side posts, the other way round.
        if (contra != MultipleAccountsMarker() &&
            ShowPostingLine(contra, Negated(onDebit ? debitAmount : creditAmount),
                            Negated(onDebit ? debitInCurrency : creditInCurrency), line))
            ++line;
    }
    CStringW amount, inCurrency;
    if (mov.GetVatPosting(amount, inCurrency) && ShowPostingLine(mov.vatAccount, amount, inCurrency, line))
        ++line;
    for (int i = 0; i < 3; ++i)
        if (mov.GetCostCentrePostingAt(i, amount, inCurrency) &&
            ShowPostingLine(mov.CostCentreAt(i).account, amount, inCurrency, line))
            ++line;
    AddVatCodeEntry(*pane, line, mov);
}

// Answers false without a pane or code, or when the account key is not found. A base-currency or
// single-currency account shows only its account line. A foreign one adds currency, amount in
// currency and balance in currency at fixed positions.
bool ContDoppia::ShowPostingLine(const CStringW& code, const CStringW& amount,
                                 const CStringW& amountInCurrency, int line) {
    InfoPane* pane = GetInfoPane();
    int row = -1;
    if (!pane || !code.HasText() || !FindAccountRowByKey(accounts, code, row)) return false;
    AddAccountLineEntries(*pane, line, kAccountsId, row, amount);
    if (!properties.multiCurrency) return true;
    const RowRecord* account = accounts->GetRows().RowAt(row);
    const CStringW currency = account->CellText(kCurrencyColumn);
    if (!currency.HasText() || currency == properties.baseCurrency) return true;
    pane->AddEntry(line, kCurrencyStart, kCurrencyWidth, currency, false, CStringW());
    pane->AddEntry(line, kAmountInCurrencyStart, kAmountWidth, amountInCurrency, true, CStringW());
    pane->AddEntry(line, kBalanceCurrencyStart, kAmountWidth, account->CellText(kBalanceCurrencyColumn), true,
                   CStringW());
    return true;
}

// Only a rate row with a date gets a hint, in blue on the first line.
void ContDoppia::ShowExchangeRateInfo(int row, int /*column*/) {
    InfoPane* pane = GetInfoPane();
    const RowRecord* rate = exchangeRates ? exchangeRates->GetRows().RowAt(row) : nullptr;
    if (!pane || !rate || !properties.multiCurrency) return;
    if (rate->CellText(kRateDateColumn).HasText()) pane->AddBlueEntry(0, CStringW(), kDatedRateText);
}
