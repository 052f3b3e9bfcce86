#pragma once
// The arithmetic of the VAT split on amount texts. Every result is rounded with
// the given format; results "to the step" are first brought to a multiple of
// the rounding step (when it is a positive number). Zero results are empty
// texts. An input that is empty or not a number counts as absent.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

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
