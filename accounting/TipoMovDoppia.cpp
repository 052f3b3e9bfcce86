/*
 * Clears a double-entry transaction row between analyses and reads back what it posts. Each side
 * yields its stored amounts, with the credit side's sign toggled. GetPostedSum adds the debit,
 * credit and VAT postings as decimals.
 */
#include "accounting/TipoMovDoppia.h"

namespace {

// Field by field: assigning a fresh record would make and drop five texts per side.
void ResetSide(TipoMovDoppia::Side& side) {
    side.key.Clear();
    side.typed.Clear();
    side.currency.Clear();
    side.amount.Clear();
    side.amountInCurrency.Clear();
    side.row = -1;
    side.bclass = 0;
    side.post = false;
    side.notFound = false;
    side.currencyDiffers = false;
    side.vatInForeignCurrency = false;
    side.vatWithoutAccount = false;
    side.noBClass = false;
    side.error = false;
}

// Empty text, and text that parses as a special (non-numeric) value, leave the sum unchanged.
void AddSigned(AmountDecimal& sum, const CStringW& amount) {
    if (!amount.HasText()) return;
    AmountDecimal value;
    amount.ToDecimal(value);
    if (!value.IsSpecial()) sum += value;
}

} // namespace

void TipoMovDoppia::Reset(int row) {
    TipoMovBase::Reset(row);
    amountInCurrency.Clear();
    amount.Clear();
    calculatedAmountInCurrency.Clear();
    calculatedBasicAmount.Clear();
    currency.Clear();
    rate.Clear();
    multiplier.Clear();
    tableRate.Clear();
    tableMultiplier.Clear();
    minimumRate.Clear();
    maximumRate.Clear();
    tableFixed.Clear();
    rateBelowMinimum = false;
    rateAboveMaximum = false;
    rateNotCalculated = false;
    currencyNotFound = false;
    twoBasicAmounts = false;
    rateWithoutEffect = false;
    notTheFixedRate = false;
    multiplierDiffers = false;
    ResetSide(debit);
    ResetSide(credit);
}

bool TipoMovDoppia::GetDebitPosting(CStringW& outAmount, CStringW& outAmountInCurrency) const {
    outAmount.Clear();
    outAmountInCurrency.Clear();
    // The outputs are cleared first, so a false return never leaves stale text. A side does not
    // post when it is not flagged to post or when the whole row is notPosted.
    if (!debit.post || notPosted) return false;
    outAmount = debit.amount;
    outAmountInCurrency = debit.amountInCurrency;
    return outAmount.HasText() || outAmountInCurrency.HasText();
}

bool TipoMovDoppia::GetCreditPosting(CStringW& outAmount, CStringW& outAmountInCurrency) const {
    outAmount.Clear();
    outAmountInCurrency.Clear();
    if (!credit.post || notPosted) return false;
    outAmount = credit.amount;
    outAmountInCurrency = credit.amountInCurrency;
    if (!outAmount.HasText() && !outAmountInCurrency.HasText()) return false;
    // Credit amounts are stored positive; toggling makes them negative, so a debit of 100 and a
    // credit of 100 sum to zero.
    outAmount.ToggleSign();
    outAmountInCurrency.ToggleSign();
    return true;
}

CStringW TipoMovDoppia::GetPostedSum(AmountFormat format) const {
    AmountDecimal sum;
    CStringW posted, inCurrency;
    // Only the basic amount joins the sum; the amount in currency filled by each call is ignored.
    if (GetDebitPosting(posted, inCurrency)) AddSigned(sum, posted);
    if (GetCreditPosting(posted, inCurrency)) AddSigned(sum, posted);
    if (GetVatPosting(posted, inCurrency)) AddSigned(sum, posted);
    CStringW text;
    // A zero total comes back as empty text.
    text.SetDecimal(sum, format.decimals, format.roundingType, false);
    return text;
}
