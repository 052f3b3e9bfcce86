#pragma once
// The converter of a double-entry file: rates come from its Exchange rates
// table (directly, reversed, across a third currency, through the euro),
// amounts are converted with the document's format, and the revaluation
// writes the converted balances, the exchange differences and the
// second-currency columns of Accounts.

#include "accounting/CurrencyConverter.h"
#include "core/AmountDecimal.h"
#include "document/RowRecord.h"

#include <map>
#include <utility>

class ContDoppia;

class TableCurrencyConverter : public CurrencyConverter {
public:
    explicit TableCurrencyConverter(ContDoppia& owner) : owner_(owner) {}

    bool GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) override;
    bool ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override;
    bool ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                     CStringW& out) override;
    bool ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override;
    void RoundToBasicDecimals(const CStringW& amount, CStringW& out) override;
    void CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) override;
    void CompleteImportedTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) override;
    void RevalueForeignCurrencyAccounts(ODTabDati* accounts, bool report) override;
    void BeginRatePass() override;
    void EndRatePass() override;

    // The second currency's rate read from the table (currency2Rate,
    // currency2Multiplier, and the decimals of currency2Format when the
    // rate row gives them).
    void PrepareCurrency2();
    // An amount of an account (in currency, and in basic currency) in the
    // second currency; false while the second currency is not prepared.
    bool ConvertToCurrency2(const CStringW& currency, const CStringW& amountInCurrency,
                            const CStringW& amountInBasic, CStringW& out);

private:
    // Into basic currency; a working row through the euro gets the rate applied.
    bool ConvertWorkingRow(RowRecord& rateRow, const CStringW& amount, CStringW& out);
    AmountFormat DocumentFormat() const;
    // The currency of a row: its own, else that of the debit account, else
    // that of the credit account.
    CStringW RowCurrency(const RowRecord& row, const TipoMovDoppia& analysis) const;

    ContDoppia& owner_;
    // The rate rows found during a pass over every row (recheck, balances by
    // period, revaluation), which changes no rate: the lookup, and above all the
    // cross-rate search, is made once per currency instead of once per row.
    std::map<std::u16string, std::pair<bool, RowRecord>> passRates_;
    int passDepth_ = 0;
};
