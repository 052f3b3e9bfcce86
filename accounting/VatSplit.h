#pragma once
// The arithmetic of the VAT split. Every result is rounded with the given
// format; results "to the step" are first brought to a multiple of the rounding
// step (when it is a positive number). Zero results are empty texts. An input
// that is empty or not a number counts as absent.
//
// The calculation of a row works on VatSplit::Amount, a text together with the
// value read from it once, so that one step's result goes into the next without
// being read again; the functions on plain texts below give the same texts.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

class VatSplit {
public:
    // An amount text and its value. Empty or not a number: absent, value zero.
    struct Amount {
        CStringW text;
        AmountDecimal value;
        bool present = false;
        // The text is what rounding its value with the format gives and the
        // value holds exactly the format's decimals (at most 30 digits), so it
        // needs no rounding again and sums of such amounts are exact.
        bool rounded = false;

        void Read(const CStringW& amount, AmountFormat format);
        void Clear();
        // The value rounded with the format (zero: the empty text), read back.
        void SetRounded(const AmountDecimal& amount, AmountFormat format);
        // As SetRounded after bringing the value to a multiple of step.
        void SetRoundedToStep(const AmountDecimal& amount, const CStringW& step, AmountFormat format);
    };

    // A VAT rate read once: rate / 100 serves every step that needs it.
    struct Rate {
        bool present = false;
        AmountDecimal share;   // |rate / 100|
        AmountDecimal onePlus; // |1 + rate / 100|

        void Read(const CStringW& rate);
    };

    // Amount rounded with the format; the empty text when it is absent.
    static Amount Rounded(const Amount& amount, AmountFormat format);
    // a + b and a - b as the texts' amount operations give them: zero is the
    // empty text, a text that is not a number makes the result empty.
    static Amount Sum(const Amount& a, const Amount& b, AmountFormat format);
    static Amount Difference(const Amount& a, const Amount& b, AmountFormat format);

    static bool GrossUpForCardCommission(const Amount& amount, const CStringW& percentage,
                                         AmountFormat format, Amount& withCommission, Amount& commission);
    static void SplitGrossAmount(const Amount& gross, const Rate& rate, const CStringW& step,
                                 AmountFormat format, Amount& vat, Amount& taxable);
    static void SplitNetAmount(const Amount& net, const Rate& rate, const CStringW& step, AmountFormat format,
                               Amount& vat, Amount& gross);
    static void SplitVatAmount(const Amount& vat, const Rate& rate, const CStringW& step, AmountFormat format,
                               Amount& net, Amount& gross);
    static void DeductibleVat(const Amount& vat, const CStringW& nonDeductible, const CStringW& step,
                              AmountFormat format, Amount& out);
};

// withCommission = amount / (1 - percentage/100), commission = withCommission -
// amount, for a positive percentage; otherwise withCommission = amount and no
// commission. A percentage of 100 or more has no such amount: both results
// are empty and the answer is false.
bool GrossUpForCardCommission(const CStringW& amount, const CStringW& percentage, AmountFormat format,
                              CStringW& withCommission, CStringW& commission);

// gross includes VAT at rate: vat = gross - gross / |1 + rate/100| (to the
// step), taxable = gross - vat. Without a rate: no VAT, taxable = gross.
void SplitGrossAmount(const CStringW& gross, const CStringW& rate, const CStringW& step, AmountFormat format,
                      CStringW& vat, CStringW& taxable);
// net excludes VAT: vat = net x |rate/100| (to the step), gross = net + vat.
void SplitNetAmount(const CStringW& net, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& vat, CStringW& gross);
// vat is the VAT itself: net = vat / |rate/100| (to the step), gross = net + vat;
// both empty without a rate.
void SplitVatAmount(const CStringW& vat, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& net, CStringW& gross);
// The part of vat that may be deducted: vat x (100 - p) / 100 (to the step)
// for the non-deductible percentage p taken without sign; a p of 100 or more
// leaves nothing.
void DeductibleVat(const CStringW& vat, const CStringW& nonDeductible, const CStringW& step,
                   AmountFormat format, CStringW& out);
// A rate on the gross amount as the rate on the net amount: rate / (100 - rate)
// x 100 in full precision when the flag is set and 0 < rate < 100 (otherwise
// empty); the rate unchanged without the flag.
void RateOnNetFromRateOnGross(const CStringW& rateOnGross, const CStringW& rate, CStringW& out);
