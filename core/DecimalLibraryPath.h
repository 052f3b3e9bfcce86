#pragma once
// The amount operations as the decimal library itself performs them, in the
// shared 34-digit context. AmountDecimal takes this path for every operand the
// fast path (DecimalFastPath) leaves alone, and the fast path is measured
// against it: whatever the fast path gives must be exactly what this gives.

#include "core/AmountDecimal.h"

#include <string>

class DecimalLibraryPath {
public:
    // A narrow text; empty (or null) gives zero, a malformed text not-a-number.
    static void Parse(decNumber& out, const char* text);
    // out = a + b, or a - b with subtract; out may be a or b.
    static void Add(decNumber& out, const decNumber& a, const decNumber& b, bool subtract);
    static void Divide(decNumber& out, const decNumber& a, const decNumber& b);
    // The value rescaled to exponent -decimals with the rounding type of
    // AmountFormat; not-a-number when it does not fit.
    static void Round(decNumber& out, const decNumber& value, int decimals, int roundingType);
    // Plain digits with a leading '-' and a decimal point for a negative
    // exponent; special values, and zeros unless keepZero, give the empty text.
    static std::string Format(const decNumber& value, bool keepZero);
};
