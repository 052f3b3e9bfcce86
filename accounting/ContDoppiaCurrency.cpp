// ContDoppia: the currency operations the row analysis uses, handed to the
// file's currency converter.

#include "accounting/ContDoppia.h"
#include "accounting/TableCurrencyConverter.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

// The converter is built lazily over this file's own tables on first use. A later
// SetCurrencyConverter replaces it, and passing null makes the next call build a table converter
// again.
CurrencyConverter& ContDoppia::GetCurrencyConverter() {
    if (!currencyConverter_) currencyConverter_ = std::make_unique<TableCurrencyConverter>(*this);
    return *currencyConverter_;
}

void ContDoppia::SetCurrencyConverter(std::unique_ptr<CurrencyConverter> converter) {
    currencyConverter_ = std::move(converter);
}

// This method and the ones below it forward unchanged to the current converter, so a converter set
// for the row analysis answers them all.
bool ContDoppia::GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) {
    return GetCurrencyConverter().GetCurrencyRate(currency, rateRow);
}

bool ContDoppia::ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) {
    return GetCurrencyConverter().ConvertToBasic(rateRow, amount, out);
}

bool ContDoppia::ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                             CStringW& out) {
    return GetCurrencyConverter().ConvertToBasicAtOpeningRate(rateRow, amount, out);
}

bool ContDoppia::ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) {
    return GetCurrencyConverter().ConvertFromBasic(rateRow, amount, out);
}

void ContDoppia::RoundToBasicDecimals(const CStringW& amount, CStringW& out) {
    GetCurrencyConverter().RoundToBasicDecimals(amount, out);
}

void ContDoppia::CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) {
    GetCurrencyConverter().CompleteTransactionCurrency(row, analysis);
}

// Does nothing in a single-currency file; a null table means the file's own Accounts.
void ContDoppia::RevalueForeignCurrencyAccounts(ODTabDati* table, bool report) {
    if (!properties.multiCurrency) return;
    GetCurrencyConverter().RevalueForeignCurrencyAccounts(table ? table : accounts, report);
}

// Only the converter of the file's own table has a second currency; one set
// by a test for the row analysis has none.
void ContDoppia::PrepareCurrency2() {
    if (auto* converter = dynamic_cast<TableCurrencyConverter*>(&GetCurrencyConverter()))
        converter->PrepareCurrency2();
}

// Out is cleared first, so a converter without a second currency answers false with an empty
// result.
bool ContDoppia::ConvertToCurrency2(const CStringW& currency, const CStringW& amountInCurrency,
                                    const CStringW& amountInBasic, CStringW& out) {
    out.Clear();
    auto* converter = dynamic_cast<TableCurrencyConverter*>(&GetCurrencyConverter());
    return converter && converter->ConvertToCurrency2(currency, amountInCurrency, amountInBasic, out);
}

// Looks in the member table if set, else in the document's exchange-rates table. Rows are scanned
// in order, and the first whose 1010 cell equals the code is the match. An empty code answers
// false. Out may be null to test only for presence.
bool ContDoppia::FindCurrency(const CStringW& code, RowRecord* out) const {
    const OrvCartella* document = GetDocument();
    const ODTabDati* rates = exchangeRates ? exchangeRates : document ? document->GetTable(kExchangeRatesId) : nullptr;
    if (!rates || !code.HasText()) return false;
    const RigaList& rows = rates->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row || !row->CellEquals(1010, code)) continue;
        if (out) *out = *row;
        return true;
    }
    return false;
}

// Only rows in a foreign currency are touched: the rate table's 1013 cell is written to the row's
// 1373. An unknown currency leaves the row as it was. Rows come from the document's table, not the
// member pointer.
void ContDoppia::ConvertCurrencyRows() {
    OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(kTransactionsId) : nullptr;
    if (!properties.multiCurrency || !table) return;
    RigaList& rows = table->GetRows();
    RowRecord rate;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        const CStringW currency = row->CellText(1370);
        if (!currency.HasText() || currency == properties.baseCurrency) continue;
        if (FindCurrency(currency, &rate)) row->SetCellText(1373, rate.CellText(1013));
    }
}
