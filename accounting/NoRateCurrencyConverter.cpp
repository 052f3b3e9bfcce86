/*
 * Implements a currency converter for which no currency has a rate. The rate lookup and the three
 * conversions clear their outputs and report failure, and revaluation does nothing. Only work that
 * needs no rate is done. RoundToBasicDecimals re-rounds an amount to the document's decimals when
 * they differ from the currency format's. CompleteTransactionCurrency uses it to fill a row's
 * currency, rate and amount, but only when the transaction is in the basic currency.
 */
#include "accounting/NoRateCurrencyConverter.h"

#include "accounting/ContDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

namespace {

constexpr int kAmountColumn = 1352;
constexpr int kCurrencyColumn = 1370;
constexpr int kRateColumn = 1372;
constexpr int kMultiplierColumn = 1373;

// An empty text removes the column rather than storing a blank cell, so the row carries no empty
// value for that column.
void SetOrRemove(RowRecord& row, int column, const CStringW& text) {
    if (text.HasText())
        row.SetCellText(column, text);
    else
        row.RemoveColumn(column);
}

} // namespace

bool NoRateCurrencyConverter::GetCurrencyRate(const CStringW& /*currency*/, RowRecord& rateRow) {
    // The row is reset so the caller never reads a rate left from an earlier lookup; false says
    // there is none.
    rateRow = RowRecord();
    return false;
}

bool NoRateCurrencyConverter::ConvertToBasic(const RowRecord& /*rateRow*/, const CStringW& /*amount*/,
                                             CStringW& out) {
    // The output is cleared so no stale value reaches a caller that ignores the false result; the
    // same holds for the two conversions below.
    out.Clear();
    return false;
}

bool NoRateCurrencyConverter::ConvertToBasicAtOpeningRate(const RowRecord& /*rateRow*/,
                                                          const CStringW& /*amount*/, CStringW& out) {
    out.Clear();
    return false;
}

bool NoRateCurrencyConverter::ConvertFromBasic(const RowRecord& /*rateRow*/, const CStringW& /*amount*/,
                                               CStringW& out) {
    out.Clear();
    return false;
}

// out starts as a copy of amount, so with no document, an empty amount or equal decimal counts the
// text comes back unchanged. Example: the document has 2 decimals and the currency format 4, so
// "1.23456" is parsed and rewritten with 2 decimals under the document's rounding type.
void NoRateCurrencyConverter::RoundToBasicDecimals(const CStringW& amount, CStringW& out) {
    out = amount;
    const OrvCartella* document = owner_.GetDocument();
    if (!document || !amount.HasText()) return;
    const AmountFormat format = document->GetBaseData().amountFormat;
    if (format.decimals == owner_.GetProperties().currencyFormat.decimals) return;
    AmountDecimal value;
    amount.ToDecimal(value);
    out.SetDecimal(value, format.decimals, format.roundingType, false);
}

void NoRateCurrencyConverter::CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) {
    const CStringW& baseCurrency = owner_.GetProperties().baseCurrency;
    CStringW currency;
    row.GetCellText(kCurrencyColumn, currency);
    // The row's own currency comes first; the debit side fills it only when it is empty and that
    // side has a row index of 0 or more.
    if (!currency.HasText() && analysis.debit.row >= 0) currency = analysis.debit.currency;
    // The credit side replaces a missing or basic currency. Example: debit in basic and credit in
    // a foreign code gives the foreign code, and the row is left as it is below.
    if ((!currency.HasText() || currency == baseCurrency) && analysis.credit.row >= 0 &&
        analysis.credit.currency.HasText())
        currency = analysis.credit.currency;
    // Any other currency needs its rate, which this converter never finds:
    // the row stays as it is rather than getting an invented amount.
    if (!currency.HasText() || currency != baseCurrency) return;
    CStringW amount;
    RoundToBasicDecimals(analysis.amountInCurrency, amount);
    SetOrRemove(row, kCurrencyColumn, currency);
    SetOrRemove(row, kRateColumn, u"1");
    // With rate 1 no multiplier is kept on the row.
    row.RemoveColumn(kMultiplierColumn);
    SetOrRemove(row, kAmountColumn, amount);
}

void NoRateCurrencyConverter::RevalueForeignCurrencyAccounts(ODTabDati* /*accounts*/, bool /*report*/) {}
