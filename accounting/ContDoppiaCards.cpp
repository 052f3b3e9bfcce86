// The card of one account or cost centre of a double-entry file: every
// transaction that moves it with its contra account, debit, credit and a
// running balance, framed by an opening or carry-forward row and a totals row.

#include "accounting/CardRowIndex.h"
#include "accounting/ContDoppia.h"
#include "accounting/TotalsHelpers.h"

#include "accounting/TipoMovDoppia.h"
#include "core/AmountDecimal.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <initializer_list>

namespace {

// Accounts.
constexpr int kAccountColumn = 1011;
// An account's opening balance. PrepareAccountCard copies it into the opening row's balance cell,
// and FinishAccountCard takes it there as the starting value of the running balance.
constexpr int kDescriptionColumn = 1012;
constexpr int kOpeningColumn = 1024;
// The account's stored balance, which FinishAccountCard compares with the card's final running
// balance when no period is selected.
constexpr int kBalanceColumn = 1025;
constexpr int kCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
// Card.
constexpr int kContraColumn = 1355;
constexpr int kContraDescriptionColumn = 1358;
constexpr int kDebitColumn = 1360;
constexpr int kCreditColumn = 1361;
constexpr int kCardBalanceColumn = 1362;
constexpr int kDebitCurrencyColumn = 1375;
constexpr int kCreditCurrencyColumn = 1376;
constexpr int kBalanceCurrencyCardColumn = 1377;
constexpr int kDebitCurrency2Column = 1378;
constexpr int kCreditCurrency2Column = 1379;
constexpr int kBalanceCurrency2Column = 1380;
// The nine amount cells of a card row. They are removed from each copied transaction row before
// its postings are applied, and removed again when the transaction is in error, so such a row adds
// nothing to the balance or the totals.
constexpr std::initializer_list<int> kCardAmountColumns = {
    kDebitColumn,          kCreditColumn,          kCardBalanceColumn,
    kDebitCurrencyColumn,  kCreditCurrencyColumn,  kBalanceCurrencyCardColumn,
    kDebitCurrency2Column, kCreditCurrency2Column, kBalanceCurrency2Column};

constexpr int kDataPreparationText = 3132; // "Data preparation"
constexpr int kVatPrefixText = 5212;       // "[VAT/Sales tax]"
// Reported only for a found account on a card without a period, when its stored balance differs
// from the card's final balance.
constexpr int kMismatchText = 5256;        // "Account balance and account card total don't match..."
constexpr int kAccountNotFoundText = 5258; // "Account not found"

// A contra code without its brackets, as Accounts knows it.
CStringW StripBrackets(const CStringW& text) {
    // Removes every bracket, not only those at the ends: "[1000]" gives "1000". The contra of a
    // one-sided group is stored in brackets, so this lets the contra's description still be found
    // among the accounts.
    CStringW out(text);
    out.RemoveChar(u'[');
    out.RemoveChar(u']');
    return out;
}

// Drops every leading minus, so "-250.00" and "--250.00" both give "250.00". AddCardAmount chooses
// the debit or credit column from the sign before calling this.
CStringW Unsigned(const CStringW& text) {
    CStringW out(text);
    while (out.HasText() && out.GetAt(0) == u'-')
        out.DeleteFirst();
    return out;
}

// The sign comes from the basic amount when it has text, and from the amount in currency
// otherwise. An empty amount with "-12" in currency gives true, so the posting goes to the credit
// columns. Two empty texts give false.
bool IsNegative(const CStringW& amount, const CStringW& amountInCurrency) {
    const CStringW& sign = amount.HasText() ? amount : amountInCurrency;
    return sign.HasText() && sign.GetAt(0) == u'-';
}

// The running sums of FinishAccountCard: basic, currency, second currency.
struct CardSums {
    // FinishAccountCard keeps three of these: the running balance over every card row, and the
    // debit and credit sums over the rows inside the period.
    AmountDecimal basic;
    AmountDecimal currency;
    AmountDecimal currency2;
};

} // namespace

// The steps run in order: start the table, append the opening row and find the account row, add
// the transaction rows, then let FinishAccountCard sort, total and check them using that account
// row. Returns nullptr when there is no card table.
ODTabDati* ContDoppia::BuildAccountCard(SchedaConto_Parametri& options) {
    if (!accountCard) return nullptr;
    StartAccountCardTable(options);
    PrepareCurrency2();
    int accountRow = -1;
    PrepareAccountCard(options, accountRow);
    const CStringW& code = options.currentAccount;
    // The first character chooses the card: ';' the third cost centre, '.' the first, ',' the
    // second. Any other character, and an empty code, give an account card.
    const char16_t first = code.HasText() ? code.GetAt(0) : u'\0';
    if (first == u';')
        BuildCostCentreCardRows(options, TipoMovBase::kCostCentre3Column);
    else if (first == u'.')
        BuildCostCentreCardRows(options, TipoMovBase::kCostCentre1Column);
    else if (first == u',')
        BuildCostCentreCardRows(options, TipoMovBase::kCostCentre2Column);
    else
        BuildAccountCardRows(options);
    FinishAccountCard(options, accountRow);
    return accountCard;
}

// Builds the card title and, for a found account with an opening amount, the opening row;
// accountRow ends as the account's row or -1. For code "1000", currency "EUR" and description
// "Cash" in a multi-currency file, the title is "1000 EUR Cash".
void ContDoppia::PrepareAccountCard(SchedaConto_Parametri& options, int& accountRow) {
    OrvCartella* document = GetDocument();
    const CStringW& code = options.currentAccount;
    CStringW title(code);
    title += u' ';
    CStringW accountCurrency;
    accountRow = -1;
    if (code.HasText() && FindAccountRowByKey(accounts, code, accountRow)) {
        const RowRecord* account = accounts->GetRows().RowAt(accountRow);
        accountCurrency = account->CellText(kCurrencyColumn);
        if (properties.multiCurrency && accountCurrency.HasText()) {
            title += accountCurrency;
            title += u' ';
        }
        title += account->CellText(kDescriptionColumn);
        const CStringW opening = account->CellText(kOpeningColumn);
        const CStringW openingCurrency =
            properties.multiCurrency ? account->CellText(kOpeningCurrencyColumn) : CStringW();
        // No opening row is added unless one of the opening amounts has text. Its balance cells
        // are then the only ones FinishAccountCard adds to the running balance apart from debits
        // and credits.
        if (opening.HasText() || openingCurrency.HasText()) {
            RowRecord row;
            MakeOpeningRow(row, options);
            row.SetCellText(kCardBalanceColumn, opening);
            if (properties.multiCurrency) {
                row.SetCellText(kBalanceCurrencyCardColumn, openingCurrency);
                CStringW converted;
                ConvertToCurrency2(accountCurrency, openingCurrency, opening, converted);
                row.SetCellText(kBalanceCurrency2Column, converted);
            }
            accountCard->GetRows().Append(row, true);
        }
    } else {
        // With an empty or unknown code, no opening row is added and accountRow stays -1, so
        // FinishAccountCard skips its balance check.
        accountRow = -1;
        title += EncloseInBrackets(document ? document->GetLangText(kAccountNotFoundText) : CStringW());
    }

    if (properties.multiCurrency) {
        // The account currency heads the three currency columns only when at most one code is
        // selected; with several codes the header is cleared.
        const bool singleCode = options.selection.items.GetCount() <= 1;
        const CStringW header = singleCode ? accountCurrency : CStringW();
        for (int column : {kDebitCurrencyColumn, kCreditCurrencyColumn, kBalanceCurrencyCardColumn})
            accountCard->GetViews().SetColumnHeader2(column, header);
    }

    SetCardTitle(title, code, options);
}

// Writes one posting into a card row. Its magnitude goes to the credit columns when IsNegative
// finds a minus, otherwise to the debit ones, so "-250.00" becomes 250.00 under credit. In a
// multi-currency file, the amount in currency and its second-currency conversion go to the same
// side.
void ContDoppia::AddCardAmount(RowRecord& row, const CStringW& amount, const CStringW& amountInCurrency,
                               const CStringW& currency) {
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    const bool credit = IsNegative(amount, amountInCurrency);
    const CStringW basic = Unsigned(amount);
    const CStringW inCurrency = Unsigned(amountInCurrency);
    // An empty basic amount writes no basic cell, but the side is still taken from the amount in
    // currency.
    if (basic.HasText())
        row.ApplyAmount(credit ? kCreditColumn : kDebitColumn, basic, format.decimals, format.roundingType,
                        1);
    if (!properties.multiCurrency) return;
    const AmountFormat currencyFormat = properties.currencyFormat;
    if (inCurrency.HasText())
        row.ApplyAmount(credit ? kCreditCurrencyColumn : kDebitCurrencyColumn, inCurrency,
                        currencyFormat.decimals, currencyFormat.roundingType, 1);
    CStringW converted;
    ConvertToCurrency2(currency, inCurrency, basic, converted);
    if (converted.HasText())
        row.ApplyAmount(credit ? kCreditCurrency2Column : kDebitCurrency2Column, Unsigned(converted),
                        currencyFormat.decimals, currencyFormat.roundingType, 1);
}

// Walks every transaction row once, analyses it and hands it to visit with a contra text. Rows
// with both accounts, or with neither, get an empty contra. A row with exactly one account opens a
// group.
void ContDoppia::ReadCardTransactions(const CardRowVisit& visit) {
    if (!transactions) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    const RigaList& rows = transactions->GetRows();
    ProgressScope progress(rows.GetCount(), kDataPreparationText);

    // The open group of a transaction spread over several one-sided rows.
    CStringW groupContra;
    CStringW groupDate;
    int groupFirstRow = -1;
    AmountDecimal groupSum;
    bool groupOpen = false;

    TipoMovDoppia mov;
    const CStringW none;
    const CStringW multiple = MultipleAccountsMarker();
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        RowRecord row(*rows.RowAt(i));
        AnalyseTransactionRow(i, row, mov);
        const bool hasDebit = mov.debit.key.HasText();
        const bool hasCredit = mov.credit.key.HasText();
        // The open group ends before this row when the date changes, when the posted sums so far
        // add up to zero, or when the row has both accounts. For example, with posted sums 300,
        // -200 and -100 on one date, the sum is zero after the third row.
        if (groupOpen && (mov.date != groupDate || groupSum.IsZero() || (hasDebit && hasCredit))) {
            groupOpen = false;
            groupContra.Clear();
            groupSum = AmountDecimal();
        }
        // A row with neither account leaves an open group open, and its posted sum is still added
        // to it.
        if (!groupOpen && hasDebit != hasCredit) {
            groupOpen = true;
            groupContra = EncloseInBrackets(hasDebit ? mov.debit.key : mov.credit.key);
            groupFirstRow = i;
            groupDate = mov.date;
        }
        if (groupOpen) groupSum += Decimal(mov.GetPostedSum(format));
        // Only a one-sided row takes its contra from the group, which is
        // always open after such a row.
        const CStringW& contra = hasDebit == hasCredit ? none : i == groupFirstRow ? multiple : groupContra;
        visit(i, row, mov, contra);
    }
}

// Records in one full pass under which account, VAT and cost-centre codes (kinds 1 to 3, as
// BuildCostCentreCardRows looks them up) each row appears, and stores its contra. The contra needs
// the group's neighbouring rows, which a later pass over one code's rows does not read.
bool ContDoppia::IndexCardRows(CardRowIndex& index) {
    if (!transactions || !accountCard) return false;
    ReadCardTransactions([&](int i, RowRecord& /*row*/, TipoMovDoppia& mov, const CStringW& contra) {
        index.Add(CardRowIndex::kAccounts, mov.debit.key, i);
        index.Add(CardRowIndex::kAccounts, mov.credit.key, i);
        index.Add(CardRowIndex::kAccounts, mov.vatAccount, i);
        index.Add(1, mov.costCentre1.account, i);
        index.Add(2, mov.costCentre2.account, i);
        index.Add(3, mov.costCentre3.account, i);
        index.SetContra(i, contra);
    });
    return true;
}

// Without an index, every transaction row is read and grouped again. With one, only the rows
// listed under the current code are analysed, and their contras come from the index.
void ContDoppia::BuildAccountCardRows(SchedaConto_Parametri& options) {
    if (!transactions || !accountCard) return;
    const OrvCartella* document = GetDocument();
    const CStringW vatPrefix = document ? document->GetLangText(kVatPrefixText) : CStringW();
    if (!cardRows_) {
        ReadCardTransactions([&](int i, RowRecord& row, TipoMovDoppia& mov, const CStringW& contra) {
            AddAccountCardRow(options, i, row, mov, contra, vatPrefix);
        });
        return;
    }
    // In a card run only the account's own rows are read again.
    const std::vector<int>* own = cardRows_->RowsOf(CardRowIndex::kAccounts, options.currentAccount);
    // A code with no rows in the index gets no transaction rows; the card keeps only what
    // PrepareAccountCard appended.
    if (!own) return;
    const RigaList& rows = transactions->GetRows();
    ProgressScope progress(int(own->size()), kDataPreparationText);
    TipoMovDoppia mov;
    for (const int i : *own) {
        StepProgress();
        RowRecord row(*rows.RowAt(i));
        AnalyseTransactionRow(i, row, mov);
        AddAccountCardRow(options, i, row, mov, cardRows_->ContraOf(i), vatPrefix);
    }
}

// The code can be the debit, credit and VAT account of one row, and each matching side applies its
// posting to the same card row. The contra comes from the first matching side: code "1000" on
// debit against "2000" on credit gives "2000".
void ContDoppia::AddAccountCardRow(SchedaConto_Parametri& options, int i, const RowRecord& row,
                                   const TipoMovDoppia& mov, const CStringW& missingContra,
                                   const CStringW& vatPrefix) {
    const CStringW& code = options.currentAccount;
    const bool hasDebit = mov.debit.key.HasText();
    const bool hasCredit = mov.credit.key.HasText();
    const bool onDebit = hasDebit && mov.debit.key == code;
    const bool onCredit = hasCredit && mov.credit.key == code;
    const bool onVat = mov.vatAccount.HasText() && mov.vatAccount == code;
    if (!onDebit && !onCredit && !onVat) return;

    RowRecord cardRow(row);
    for (int column : kCardAmountColumns)
        cardRow.RemoveColumn(column);
    cardRow.SetSourceRow(i);
    CStringW contra;
    CStringW amount, inCurrency;
    bool error = false;
    if (onDebit) {
        contra = hasCredit ? mov.credit.key : missingContra;
        error = error || mov.debit.error || mov.debit.notFound;
        if (mov.GetDebitPosting(amount, inCurrency))
            AddCardAmount(cardRow, amount, inCurrency, mov.debit.currency);
    }
    if (onCredit) {
        if (!contra.HasText()) contra = hasDebit ? mov.debit.key : missingContra;
        error = error || mov.credit.error || mov.credit.notFound;
        if (mov.GetCreditPosting(amount, inCurrency))
            AddCardAmount(cardRow, amount, inCurrency, mov.credit.currency);
    }
    if (onVat) {
        // A VAT side with an unknown account or VAT code only marks the row as an error; no VAT
        // amount is applied and the description is not prefixed.
        if (mov.vatAccountNotFound || mov.vatCodeNotFound) {
            error = true;
        } else {
            CStringW description(vatPrefix);
            description += row.CellText(kDescriptionColumn);
            cardRow.SetCellText(kDescriptionColumn, description);
            // The contra is vatSideAccount when it has text, otherwise the debit account or, if
            // there is none, the credit account.
            if (!contra.HasText())
                contra = mov.vatSideAccount.HasText() ? mov.vatSideAccount
                                                      : (hasDebit ? mov.debit.key : mov.credit.key);
            if (mov.GetVatPosting(amount, inCurrency))
                AddCardAmount(cardRow, amount, inCurrency, mov.vatAccountCurrency);
        }
    }
    if (mov.rowState == RowRecord::kStateError) {
        for (int column : kCardAmountColumns)
            cardRow.RemoveColumn(column);
    }
    if (!ApplyCardDateColumn(options, cardRow)) return;
    cardRow.SetCellText(kContraColumn, contra);
    int contraRow = -1;
    CStringW contraDescription;
    // The description is looked up without brackets; a contra not found among the accounts leaves
    // it empty.
    const CStringW contraCode = StripBrackets(contra);
    if (contraCode.HasText() && FindAccountRowByKey(accounts, contraCode, contraRow))
        contraDescription = accounts->GetRows().RowAt(contraRow)->CellText(kDescriptionColumn);
    cardRow.SetCellText(kContraDescriptionColumn, contraDescription);
    // State 0 clears any state copied from the transaction row unless an error was found.
    cardRow.SetState(error || mov.rowState == RowRecord::kStateError ? RowRecord::kStateError : 0);
    accountCard->GetRows().Append(cardRow, true);
}

// Any column other than the first and second cost-centre columns is treated as the third, both
// here and in AddCostCentreCardRow. With an index but no rows for the code, nothing is read;
// without an index, k runs over every transaction row.
void ContDoppia::BuildCostCentreCardRows(SchedaConto_Parametri& options, int costCentreColumn) {
    if (!transactions || !accountCard) return;
    const RigaList& rows = transactions->GetRows();
    const int kind = costCentreColumn == TipoMovBase::kCostCentre1Column   ? 1
                     : costCentreColumn == TipoMovBase::kCostCentre2Column ? 2
                                                                           : 3;
    const std::vector<int>* own = cardRows_ ? cardRows_->RowsOf(kind, options.currentAccount) : nullptr;
    if (cardRows_ && !own) return;
    const int count = own ? int(own->size()) : rows.GetCount();
    ProgressScope progress(count, kDataPreparationText);
    TipoMovDoppia mov;
    for (int k = 0; k < count; ++k) {
        StepProgress();
        // In a card run only the centre's own rows are read again.
        const int i = own ? (*own)[size_t(k)] : k;
        RowRecord row(*rows.RowAt(i));
        AnalyseTransactionRow(i, row, mov);
        AddCostCentreCardRow(options, costCentreColumn, i, row, mov);
    }
}

// Cost-centre rows get no contra. The amount is applied only when the centre has no error and its
// posting is returned. The row's state comes only from the centre's error and not-found flags,
// though a transaction in error still loses its amounts.
void ContDoppia::AddCostCentreCardRow(SchedaConto_Parametri& options, int costCentreColumn, int i,
                                      const RowRecord& row, const TipoMovDoppia& mov) {
    const bool first = costCentreColumn == TipoMovBase::kCostCentre1Column;
    const bool second = costCentreColumn == TipoMovBase::kCostCentre2Column;
    const TipoMovBase::CostCentre& centre = first    ? mov.costCentre1
                                            : second ? mov.costCentre2
                                                     : mov.costCentre3;
    if (!centre.account.HasText() || centre.account != options.currentAccount) return;
    RowRecord cardRow(row);
    for (int column : kCardAmountColumns)
        cardRow.RemoveColumn(column);
    cardRow.SetSourceRow(i);
    CStringW amount, inCurrency;
    const bool posted = first    ? mov.GetCostCentre1Posting(amount, inCurrency)
                        : second ? mov.GetCostCentre2Posting(amount, inCurrency)
                                 : mov.GetCostCentre3Posting(amount, inCurrency);
    if (!centre.error && posted) AddCardAmount(cardRow, amount, inCurrency, centre.currency);
    if (mov.rowState == RowRecord::kStateError) {
        for (int column : kCardAmountColumns)
            cardRow.RemoveColumn(column);
    }
    if (!ApplyCardDateColumn(options, cardRow)) return;
    cardRow.SetState(centre.error || centre.notFound ? RowRecord::kStateError : 0);
    accountCard->GetRows().Append(cardRow, true);
}

// Sorts the card by the period's date column when there is one, then walks it once. Each row gets
// the running balance, rows inside the period are kept and summed, and the card is rebuilt as
// carry-forward row, kept rows, then totals row.
void ContDoppia::FinishAccountCard(SchedaConto_Parametri& options, int accountRow) {
    if (!accountCard) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    const AmountFormat currencyFormat = properties.currencyFormat;
    const DatiSelezionaPeriodo& period = options.period;
    RigaList& card = accountCard->GetRows();
    if (period.dateColumn > 0) {
        StruCampiChiaviSort keys;
        keys.key[0] = period.dateColumn;
        card.Sort(keys);
    }

    options.cardHasTransactions = false;
    RowRecord totalsRow;
    RowRecord carryRow;
    MakeTotalsRow(totalsRow, options);
    MakeCarryForwardRow(carryRow, options);
    bool anyBefore = false;
    CardSums running;
    CardSums debit;
    CardSums credit;
    auto text = [](const AmountDecimal& value, AmountFormat f) {
        CStringW out;
        out.SetDecimal(value, f.decimals, f.roundingType, false);
        return out;
    };

    RigaList kept;
    ProgressScope progress(card.GetCount(), kDataPreparationText);
    for (int i = 0; i < card.GetCount(); ++i) {
        StepProgress();
        RowRecord row(*card.RowAt(i));
        // An opening row brings its own balance into the running one.
        running.basic += Decimal(row.CellText(kCardBalanceColumn));
        running.basic += Decimal(row.CellText(kDebitColumn));
        running.basic -= Decimal(row.CellText(kCreditColumn));
        row.SetCellText(kCardBalanceColumn, text(running.basic, format));
        if (properties.multiCurrency) {
            running.currency += Decimal(row.CellText(kBalanceCurrencyCardColumn));
            running.currency += Decimal(row.CellText(kDebitCurrencyColumn));
            running.currency -= Decimal(row.CellText(kCreditCurrencyColumn));
            running.currency2 += Decimal(row.CellText(kBalanceCurrency2Column));
            running.currency2 += Decimal(row.CellText(kDebitCurrency2Column));
            running.currency2 -= Decimal(row.CellText(kCreditCurrency2Column));
            row.SetCellText(kBalanceCurrencyCardColumn, text(running.currency, currencyFormat));
            row.SetCellText(kBalanceCurrency2Column, text(running.currency2, currencyFormat));
        }
        // A row after the period is neither kept nor summed, but its amounts are already in the
        // running balance.
        const CStringW date = period.dateColumn > 0 ? row.CellText(period.dateColumn) : CStringW();
        if (period.Contains(date)) {
            debit.basic += Decimal(row.CellText(kDebitColumn));
            credit.basic += Decimal(row.CellText(kCreditColumn));
            debit.currency += Decimal(row.CellText(kDebitCurrencyColumn));
            credit.currency += Decimal(row.CellText(kCreditCurrencyColumn));
            debit.currency2 += Decimal(row.CellText(kDebitCurrency2Column));
            credit.currency2 += Decimal(row.CellText(kCreditCurrency2Column));
            options.cardHasTransactions = true;
            kept.Append(row, false);
        } else if (period.IsBeforeBegin(date)) {
            anyBefore = true;
            carryRow.SetCellText(kCardBalanceColumn, text(running.basic, format));
            if (properties.multiCurrency) {
                carryRow.SetCellText(kBalanceCurrencyCardColumn, text(running.currency, currencyFormat));
                carryRow.SetCellText(kBalanceCurrency2Column, text(running.currency2, currencyFormat));
            }
        }
    }
    totalsRow.SetCellText(kDebitColumn, text(debit.basic, format));
    totalsRow.SetCellText(kCreditColumn, text(credit.basic, format));
    // The totals row pairs the period's debit and credit sums with the running balance after every
    // card row, later ones included.
    totalsRow.SetCellText(kCardBalanceColumn, text(running.basic, format));
    if (properties.multiCurrency) {
        totalsRow.SetCellText(kDebitCurrencyColumn, text(debit.currency, currencyFormat));
        totalsRow.SetCellText(kCreditCurrencyColumn, text(credit.currency, currencyFormat));
        totalsRow.SetCellText(kBalanceCurrencyCardColumn, text(running.currency, currencyFormat));
        totalsRow.SetCellText(kDebitCurrency2Column, text(debit.currency2, currencyFormat));
        totalsRow.SetCellText(kCreditCurrency2Column, text(credit.currency2, currencyFormat));
        totalsRow.SetCellText(kBalanceCurrency2Column, text(running.currency2, currencyFormat));
    }
    kept.Append(totalsRow, false);
    // The carry-forward row is placed first, and only when some row lay before the period.
    if (anyBefore) kept.InsertAt(0, carryRow, false);
    // The rows keep the keys they were given when they were appended.
    card.Clear();
    card.AppendAll(kept, true);

    if (accountRow < 0 || period.periodOn || !accounts) return;
    const RowRecord* account = accounts->GetRows().RowAt(accountRow);
    if (!account) return;
    const bool basicDiffers = AmountsDiffer(Decimal(account->CellText(kBalanceColumn)), running.basic);
    const bool currencyDiffers =
        properties.multiCurrency &&
        AmountsDiffer(Decimal(account->CellText(kBalanceCurrencyColumn)), running.currency);
    if (!basicDiffers && !currencyDiffers) return;
    // The mismatch is reported against the account's code in the accounts table, and a full
    // recalculation is requested.
    if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValueInUnit(accounts->GetUnitRef(), options.currentAccount, kMismatchText);
    properties.mustRecalculateAll = true;
}
