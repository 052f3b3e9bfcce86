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

// The text read as a number, rounded and without its sign; empty for zero
// or a text that holds no number.
CStringW Magnitude(const CStringW& text, int decimals, int roundingType) {
    CStringW out;
    out.SetDecimal(Decimal(text), decimals, roundingType, false);
    out.RemoveSign();
    return out;
}

// What a currency command writes into the row; an empty currency keeps the row's.
struct CurrencyCells {
    CStringW currency;
    CStringW rate;
    CStringW multiplier;
    CStringW amount;
};

// The amount in currency converted with the rate row (its multiplier and
// rate written too); the basic currency at rate 1 without a multiplier.
// False when no amount comes out.
bool ConvertedCells(ContDoppia& logic, bool basic, const RowRecord& rateRow, const CStringW& amountInCurrency,
                    CurrencyCells& cells) {
    if (basic) {
        cells.rate = u"1";
        cells.multiplier.Clear();
        logic.RoundToBasicDecimals(amountInCurrency, cells.amount);
    } else {
        cells.multiplier = rateRow.CellText(kRateMultiplierColumn);
        cells.rate = rateRow.CellText(kRateRateColumn);
        if (!logic.ConvertToBasic(rateRow, amountInCurrency, cells.amount)) return false;
    }
    return cells.amount.HasText() && cells.rate.HasText();
}

// The stored row with the cells written, replacing it as one undo step.
bool ReplaceCurrencyCells(OrvCartella& document, ODTabDati* table, int row, const CurrencyCells& cells) {
    RowRecord edited(*table->GetRows().RowAt(row));
    if (cells.currency.HasText()) edited.SetCellText(kCurrencyColumn, cells.currency);
    edited.SetCellText(kRateColumn, cells.rate);
    SetOrRemoveCell(edited, kMultiplierColumn, cells.multiplier);
    edited.SetCellText(kAmountColumn, cells.amount);
    return document.ReplaceRow(table, row, edited);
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
    SetOrRemoveCell(edited, kDebitColumn, stored->CellText(kCreditColumn));
    SetOrRemoveCell(edited, kCreditColumn, stored->CellText(kDebitColumn));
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
    CurrencyCells cells;
    cells.amount = Magnitude(text, format.decimals, format.roundingType);
    if (!cells.amount.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    if (mov.currency == properties.baseCurrency) {
        cells.rate = u"1";
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow)) return false;
        cells.multiplier = rateRow.CellText(kRateMultiplierColumn);
        if (!RateFromTwoRates(format.roundingType, cells.multiplier, cells.rate, mov.amountInCurrency, cells.amount))
            return false;
    }
    return ReplaceCurrencyCells(*document, transactions, row, cells);
}

bool ContDoppia::AmountFromRate(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    const CStringW rate = Magnitude(text, kRateDecimals, document->GetBaseData().amountFormat.roundingType);
    if (!rate.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    // The typed rate under the table's multiplier of the currency.
    RowRecord working;
    const bool basic = mov.currency == properties.baseCurrency;
    if (!basic) {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow)) return false;
        SetOrRemoveCell(working, kRateMultiplierColumn, rateRow.CellText(kRateMultiplierColumn));
        working.SetCellText(kRateRateColumn, rate);
    }
    CurrencyCells cells;
    return ConvertedCells(*this, basic, working, mov.amountInCurrency, cells) &&
           ReplaceCurrencyCells(*document, transactions, row, cells);
}

bool ContDoppia::RateFromCurrency(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    CurrencyCells cells;
    cells.currency = text;
    cells.currency.MakeUpper();
    if (!cells.currency.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    const bool basic = cells.currency == properties.baseCurrency;
    RowRecord rateRow;
    if (!basic && !GetCurrencyRate(cells.currency, rateRow)) return false;
    return ConvertedCells(*this, basic, rateRow, mov.amountInCurrency, cells) &&
           ReplaceCurrencyCells(*document, transactions, row, cells);
}
