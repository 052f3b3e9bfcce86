#pragma once
// An analysed row of the Accounts table of a double-entry file: the common
// account part, its base class and the Totals row of that class, and, in a
// multi-currency file, the account's currency with its balances converted
// into basic currency.

#include "accounting/TipoContiBase.h"

class RowRecord;

class TipoContiDoppia : public TipoContiBase {
public:
    TipoContiDoppia() = default;
    ~TipoContiDoppia() override = default;

    // The base reset, then every own text empty, rows -1, class 0, no flag.
    void Reset(int row) override;

    // A balance in basic or in the account's own currency.
    bool HasBalance() const;
    // An opening (basic or own currency), or a Debit or Credit cell in the row.
    bool HasOpeningOrMovements(const RowRecord& row) const;
    // An ordinary account of class 1, 2, 5 or 6.
    bool IsBalanceSheetAccount() const;
    // The class text is a number from 1 to 4.
    bool HasMainBClass() const;

    CStringW bclassText;
    CStringW currency;
    CStringW convertedOpening;
    CStringW openingInCurrency;
    CStringW balanceInCurrency;
    CStringW convertedBalance;
    CStringW exchangeDifference;
    CStringW currentRate;
    CStringW openingRate;
    CStringW multiplier;
    bool fixedRate = false;
    // The row of the class in Totals, -1 when the class has none.
    int totalsRow = -1;
    int bclass = 0;

    bool currencyNotFound = false;
    bool costCentreWithBClass = false;
    bool groupWithBClass = false;
    bool bclassNotValid = false;
    bool rateMissing = false;
    bool profitLossClassInForeignCurrency = false;
    bool noBClass = false;
};
