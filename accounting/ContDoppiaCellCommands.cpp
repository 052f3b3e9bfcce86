// F6 in the Transactions table of a double-entry file: the debit and credit
// accounts swapped, or the currency columns completed from the cell the user
// is in. Each command builds the new row and replaces the old one as one undo
// step, so the transaction hook takes the row out of the accounts and posts
// it again. A command that cannot compute its values leaves the row alone:
// an empty amount written over the typed one would lose it.

#include "accounting/ContDoppia.h"
#include "accounting/ExchangeRates.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "services/CellCommandRequest.h"

namespace {

constexpr int kF6 = 1;

constexpr int kDebitColumn = 1350;
constexpr int kCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kRateColumn = 1372;
constexpr int kMultiplierColumn = 1373;

// Exchange rates.
constexpr int kRateMultiplierColumn = 1013;
constexpr int kRateRateColumn = 1014;

constexpr int kRateDecimals = 12;

void SetOrRemove(RowRecord& row, int column, const CStringW& text) {
    if (text.HasText())
        row.SetCellText(column, text);
    else
        row.RemoveColumn(column);
}

// The text read as a number, rounded and without its sign; empty for zero
// or a text that holds no number.
CStringW Magnitude(const CStringW& text, int decimals, int roundingType) {
    CStringW out;
    out.SetDecimal(Decimal(text), decimals, roundingType, false);
    out.RemoveSign();
    return out;
}

} // namespace

bool ContDoppia::ExecuteCellCommand(CellCommandRequest& request) {
    if (ContBase::ExecuteCellCommand(request)) return true;
    OrvCartella* document = GetDocument();
    if (request.commandId != kF6 || request.tableId != kTransactionsId || !transactions || !document ||
        !document->GetActiveWindow() || !transactions->GetRows().RowAt(request.row))
        return false;
    switch (request.column) {
    case kDebitColumn:
    case kCreditColumn:
        return SwapAccounts(request.row);
    default:
        break;
    }
    if (!properties.multiCurrency) return false;
    switch (request.column) {
    case kAmountCurrencyColumn:
        return CompleteFromAmountInCurrency(request.row, request.cellText);
    case kAmountColumn:
        return RateFromAmount(request.row, request.cellText);
    case kRateColumn:
        return AmountFromRate(request.row, request.cellText);
    case kCurrencyColumn:
        return RateFromCurrency(request.row, request.cellText);
    default:
        return false;
    }
}

bool ContDoppia::SwapAccounts(int row) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    RowRecord edited(*stored);
    SetOrRemove(edited, kDebitColumn, stored->CellText(kCreditColumn));
    SetOrRemove(edited, kCreditColumn, stored->CellText(kDebitColumn));
    return document->ReplaceRow(transactions, row, edited);
}

bool ContDoppia::CompleteFromAmountInCurrency(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    const CStringW amountInCurrency =
        Magnitude(text, properties.currencyFormat.decimals, properties.currencyFormat.roundingType);
    if (!amountInCurrency.HasText()) return false;
    RowRecord edited(*stored);
    edited.SetCellText(kAmountCurrencyColumn, amountInCurrency);
    RowRecord analysed(edited);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    for (int column : {kCurrencyColumn, kRateColumn, kAmountColumn, kMultiplierColumn})
        edited.RemoveColumn(column);
    CompleteTransactionCurrency(edited, mov);
    // Without a usable rate the completion leaves the amount out.
    if (!edited.CellText(kAmountColumn).HasText()) return false;
    return document->ReplaceRow(transactions, row, edited);
}

bool ContDoppia::RateFromAmount(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    const AmountFormat format = document->GetBaseData().amountFormat;
    const CStringW amount = Magnitude(text, format.decimals, format.roundingType);
    if (!amount.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    CStringW rate;
    CStringW multiplier;
    if (mov.currency == properties.baseCurrency) {
        rate = u"1";
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow)) return false;
        multiplier = rateRow.CellText(kRateMultiplierColumn);
        if (!RateFromTwoRates(format.roundingType, multiplier, rate, mov.amountInCurrency, amount)) return false;
    }
    RowRecord edited(*stored);
    edited.SetCellText(kAmountColumn, amount);
    SetOrRemove(edited, kMultiplierColumn, multiplier);
    edited.SetCellText(kRateColumn, rate);
    return document->ReplaceRow(transactions, row, edited);
}

bool ContDoppia::AmountFromRate(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    const AmountFormat format = document->GetBaseData().amountFormat;
    CStringW rate = Magnitude(text, kRateDecimals, format.roundingType);
    if (!rate.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    CStringW amount;
    CStringW multiplier;
    if (mov.currency == properties.baseCurrency) {
        rate = u"1";
        RoundToBasicDecimals(mov.amountInCurrency, amount);
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow)) return false;
        multiplier = rateRow.CellText(kRateMultiplierColumn);
        RowRecord working;
        SetOrRemove(working, kRateMultiplierColumn, multiplier);
        working.SetCellText(kRateRateColumn, rate);
        if (!ConvertToBasic(working, mov.amountInCurrency, amount)) return false;
    }
    if (!amount.HasText()) return false;
    RowRecord edited(*stored);
    edited.SetCellText(kAmountColumn, amount);
    SetOrRemove(edited, kMultiplierColumn, multiplier);
    edited.SetCellText(kRateColumn, rate);
    return document->ReplaceRow(transactions, row, edited);
}

bool ContDoppia::RateFromCurrency(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    CStringW currency = text;
    currency.MakeUpper();
    if (!currency.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    CStringW rate;
    CStringW multiplier;
    CStringW amount;
    if (currency == properties.baseCurrency) {
        rate = u"1";
        RoundToBasicDecimals(mov.amountInCurrency, amount);
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(currency, rateRow)) return false;
        multiplier = rateRow.CellText(kRateMultiplierColumn);
        rate = rateRow.CellText(kRateRateColumn);
        if (!ConvertToBasic(rateRow, mov.amountInCurrency, amount)) return false;
    }
    if (!amount.HasText() || !rate.HasText()) return false;
    RowRecord edited(*stored);
    edited.SetCellText(kCurrencyColumn, currency);
    edited.SetCellText(kRateColumn, rate);
    SetOrRemove(edited, kMultiplierColumn, multiplier);
    edited.SetCellText(kAmountColumn, amount);
    return document->ReplaceRow(transactions, row, edited);
}
