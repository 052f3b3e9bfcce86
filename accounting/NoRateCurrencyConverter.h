#pragma once
// The converter of a double-entry file until exchange rates can be looked up:
// no currency has a rate, so nothing is converted and no account is revalued.
// What needs no rate works: amounts in basic currency are rounded to the
// document's decimals and a transaction in basic currency gets rate 1 and its
// basic amount.

#include "accounting/CurrencyConverter.h"

class ContDoppia;

class NoRateCurrencyConverter : public CurrencyConverter {
public:
    explicit NoRateCurrencyConverter(ContDoppia& owner) : owner_(owner) {}

    bool GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) override;
    bool ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override;
    bool ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                     CStringW& out) override;
    bool ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override;
    void RoundToBasicDecimals(const CStringW& amount, CStringW& out) override;
    void CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) override;
    void RevalueForeignCurrencyAccounts(ODTabDati* accounts, bool report) override;

private:
    ContDoppia& owner_;
};
