#pragma once
// What the double-entry analysis asks of the exchange rates: the rate row of
// a currency, the conversions with it, the rounding of amounts in basic
// currency, the completion of a transaction's currency cells and the
// revaluation of foreign-currency accounts. The analysis reaches the rates
// only through this interface, so that a file whose rates cannot be found
// reports its rows instead of posting invented amounts.

#include "core/CStringW.h"

class ODTabDati;
class RowRecord;
class TipoMovDoppia;

class CurrencyConverter {
public:
    virtual ~CurrencyConverter();

    // The rate row of currency against the basic currency; false when none.
    virtual bool GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) = 0;
    // amount in the rate row's currency into basic currency (current or
    // opening rate); false, out empty, when it cannot be converted.
    virtual bool ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) = 0;
    virtual bool ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                             CStringW& out) = 0;
    // amount in basic currency into the rate row's currency.
    virtual bool ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) = 0;
    // out = amount, rounded with the document's format when the decimals of
    // amounts in currency differ from the document's.
    virtual void RoundToBasicDecimals(const CStringW& amount, CStringW& out) = 0;
    // Currency, rate, multiplier and amount of a transaction row from its
    // amount in currency; a currency without rate leaves the row unchanged.
    virtual void CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) = 0;
    // The same for an imported row: a given basic amount is kept (the rate is
    // then computed from the two amounts) and a given rate is kept.
    virtual void CompleteImportedTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) = 0;
    // The exchange differences of the foreign-currency accounts, before the group totals.
    virtual void RevalueForeignCurrencyAccounts(ODTabDati* accounts, bool report) = 0;
    // Around a pass over many rows that changes no rate (nested pairs): a
    // converter may then keep the rates it found. Nothing by default.
    virtual void BeginRatePass() {}
    virtual void EndRatePass() {}
};
