#pragma once
// An analysed row of the Transactions table of a double-entry file: the
// common transaction part, the amount and its currency, and each side (debit
// and credit) with the account it posts to and why it may not.

#include "accounting/TipoMovBase.h"
#include "core/AmountDecimal.h"

class TipoMovDoppia : public TipoMovBase {
public:
    // One side of the transaction.
    struct Side {
        // The account part of the typed code, and the code as typed.
        CStringW key;
        CStringW typed;
        CStringW currency;
        // 1353 (debit) or 1354 (credit), as stored by the VAT step.
        CStringW amount;
        CStringW amountInCurrency;
        // Row in Accounts, -1 when not found.
        int row = -1;
        int bclass = 0;
        bool post = false;
        bool notFound = false;
        bool currencyDiffers = false;
        bool vatInForeignCurrency = false;
        bool vatWithoutAccount = false;
        bool noBClass = false;
        // Found, but not posted (currency differs or VAT in foreign currency).
        bool error = false;
    };

    TipoMovDoppia() = default;
    ~TipoMovDoppia() override = default;

    // The base reset, then every own text empty, both sides cleared.
    void Reset(int row) override;

    // What the debit side posts (credit: made negative); false when the side
    // is not posted or there is nothing to post.
    bool GetDebitPosting(CStringW& amount, CStringW& amountInCurrency) const;
    bool GetCreditPosting(CStringW& amount, CStringW& amountInCurrency) const;
    // The sum of what the row posts into accounts: debit, credit (negative)
    // and the VAT part, with format (zero: empty). Cost centres are left out.
    CStringW GetPostedSum(AmountFormat format) const;

    CStringW amountInCurrency;
    CStringW amount;
    CStringW calculatedAmountInCurrency;
    CStringW calculatedBasicAmount;
    CStringW currency;
    CStringW rate;
    CStringW multiplier;
    CStringW tableRate;
    CStringW tableMultiplier;
    CStringW minimumRate;
    CStringW maximumRate;
    CStringW tableFixed;

    bool rateBelowMinimum = false;
    bool rateAboveMaximum = false;
    bool rateNotCalculated = false;
    bool currencyNotFound = false;
    bool twoBasicAmounts = false;
    bool rateWithoutEffect = false;
    bool notTheFixedRate = false;
    bool multiplierDiffers = false;

    Side debit;
    Side credit;
};
