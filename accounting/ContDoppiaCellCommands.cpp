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
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/RowChange.h"
#include "document/RowRecord.h"
#include "services/CellCommandRequest.h"
#include "services/MsgMgr.h"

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

constexpr int kRateMissingText = 9501;
constexpr int kNoAmountInCurrencyText = 9720;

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

// The row with the cells written, replacing the stored one as one undo step.
bool ReplaceCurrencyCells(OrvCartella& document, ODTabDati* table, int row, RowRecord edited,
                          const CurrencyCells& cells) {
    if (cells.currency.HasText()) edited.SetCellText(kCurrencyColumn, cells.currency);
    edited.SetCellText(kRateColumn, cells.rate);
    SetOrRemoveCell(edited, kMultiplierColumn, cells.multiplier);
    edited.SetCellText(kAmountColumn, cells.amount);
    return document.ReplaceRow(table, row, edited);
}

// A command that computes nothing says why, at its cell.
bool NothingComputed(ODTabDati* table, int row, int column, const CStringW& subject, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValueAt(table, subject, textId, row, column);
    return false;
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
    case kAmountColumn: {
        // The amount is taken as the cell takes it when typed: a minus turns
        // the row round once, two signs are refused; the completion then
        // works on the row as stored. The turn is told only with the row
        // stored: a completion that computes nothing turns nothing.
        RowRecord edited;
        std::vector<RowMessage> turn;
        if (!RowWithTypedAmount(request, edited, turn)) return false;
        const bool done = request.column == kAmountColumn
                              ? RateFromAmount(request.row, edited)
                              : CompleteFromAmountInCurrency(request.row, edited);
        if (done) TellRowMessages(request.row, turn, true);
        if (done && request.rowTurned)
            if (const RowRecord* stored = transactions->GetRows().RowAt(request.row))
                request.turnMarks = TypedTurnMarks(*stored);
        return done;
    }
    case kRateColumn:
        return AmountFromRate(request.row, request.cellText);
    case kCurrencyColumn:
        return RateFromCurrency(request.row, request.cellText);
    default:
        return false;
    }
}

bool ContDoppia::RowWithTypedAmount(CellCommandRequest& request, RowRecord& edited,
                                    std::vector<RowMessage>& turn) {
    const RowRecord* stored = transactions->GetRows().RowAt(request.row);
    FieldTypeInfo type;
    if (!stored || !transactions->GetColumnType(request.column, type)) return false;
    CStringW text = request.cellText;
    type.ParseInput(text);
    RowChange change;
    change.row = request.row;
    change.before = stored->Values();
    if (const TypedRow* typed = request.view ? request.view->GetTypedRow(request.row) : nullptr)
        change.TakeTyped(*typed, *stored);
    CStringW checked = text;
    const bool held =
        PrepareCellTextInRow(kTransactionsId, change, request.column, checked) == CellInRow::kHeld;
    if (!transactions->ValidateCellText(request.row, request.column, checked, &request.cellText))
        return false;
    edited = *stored;
    if (!held) SetOrRemoveCell(edited, request.column, checked);
    change.cells.push_back({request.column, text, held, held ? checked : CStringW()});
    const RowDecision decision = DecideRowChange(change, edited, turn);
    // A refusal is told now; the turn waits for the row to be stored.
    TellRowMessages(request.row, turn, false);
    std::erase_if(turn, [](const RowMessage& message) { return !message.ofTheTurn; });
    request.rowTurned = decision.turned;
    request.cellTyped = !decision.refused && edited.CellText(request.column).HasText();
    return request.cellTyped;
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

bool ContDoppia::CompleteFromAmountInCurrency(int row, RowRecord edited) {
    OrvCartella* document = GetDocument();
    if (!document || !edited.CellText(kAmountCurrencyColumn).HasText()) return false;
    RowRecord analysed(edited);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    for (int column : {kCurrencyColumn, kRateColumn, kAmountColumn, kMultiplierColumn})
        edited.RemoveColumn(column);
    CompleteTransactionCurrency(edited, mov);
    // Without a usable rate the completion leaves the amount out.
    if (!edited.CellText(kAmountColumn).HasText())
        return NothingComputed(transactions, row, kAmountCurrencyColumn, mov.currency, kRateMissingText);
    return document->ReplaceRow(transactions, row, edited);
}

bool ContDoppia::RateFromAmount(int row, const RowRecord& edited) {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    const AmountFormat format = document->GetBaseData().amountFormat;
    CurrencyCells cells;
    cells.amount = edited.CellText(kAmountColumn);
    if (!cells.amount.HasText()) return false;
    RowRecord analysed(edited);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    if (mov.currency == properties.baseCurrency) {
        cells.rate = u"1";
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow))
            return NothingComputed(transactions, row, kAmountColumn, mov.currency, kRateMissingText);
        cells.multiplier = rateRow.CellText(kRateMultiplierColumn);
        if (!RateFromTwoRates(format.roundingType, cells.multiplier, cells.rate, mov.amountInCurrency,
                              cells.amount))
            return NothingComputed(transactions, row, kAmountColumn, CStringW(), kNoAmountInCurrencyText);
    }
    return ReplaceCurrencyCells(*document, transactions, row, edited, cells);
}

bool ContDoppia::AmountFromRate(int row, const CStringW& text) {
    OrvCartella* document = GetDocument();
    const RowRecord* stored = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !stored) return false;
    // Read and checked as the cell reads a typed rate: a negative one is
    // refused in the words it was typed in, not taken without its sign.
    FieldTypeInfo type;
    if (!transactions->GetColumnType(kRateColumn, type)) return false;
    CStringW rate = text;
    type.ParseInput(rate);
    if (!transactions->ValidateCellText(row, kRateColumn, rate, &text) || !rate.HasText()) return false;
    RowRecord analysed(*stored);
    TipoMovDoppia mov;
    AnalyseTransactionRow(row, analysed, mov);
    // The typed rate under the table's multiplier of the currency.
    RowRecord working;
    const bool basic = mov.currency == properties.baseCurrency;
    if (!basic) {
        RowRecord rateRow;
        if (!GetCurrencyRate(mov.currency, rateRow))
            return NothingComputed(transactions, row, kRateColumn, mov.currency, kRateMissingText);
        SetOrRemoveCell(working, kRateMultiplierColumn, rateRow.CellText(kRateMultiplierColumn));
        working.SetCellText(kRateRateColumn, rate);
    }
    CurrencyCells cells;
    if (!ConvertedCells(*this, basic, working, mov.amountInCurrency, cells))
        return NothingComputed(transactions, row, kRateColumn, CStringW(), kNoAmountInCurrencyText);
    return ReplaceCurrencyCells(*document, transactions, row, *stored, cells);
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
    if (!basic && !GetCurrencyRate(cells.currency, rateRow))
        return NothingComputed(transactions, row, kCurrencyColumn, cells.currency, kRateMissingText);
    if (!ConvertedCells(*this, basic, rateRow, mov.amountInCurrency, cells))
        return NothingComputed(transactions, row, kCurrencyColumn, CStringW(), kNoAmountInCurrencyText);
    return ReplaceCurrencyCells(*document, transactions, row, *stored, cells);
}
