#pragma once
// Amount arithmetic without the decimal library's generality, for the operands
// a ledger is made of: sums of amounts of one scale unit by unit, texts and
// other operands of up to 18 or 19 digits on 64-bit integers, rounding on the
// coefficient's digits. Each operation either gives exactly what the library
// gives in the shared context (same digits, exponent, sign and coefficient
// units) or returns false and leaves `out` untouched, so that the caller takes
// DecimalLibraryPath.

#include "core/AmountDecimal.h"

class DecimalFastPath {
public:
    // Room for the longest text RoundToText writes.
    static constexpr unsigned kMaxRoundedText = 48;

    // "[-]digits[.digits]" of at most 19 significant digits, read as
    // AmountDecimal::SetText reads its units: each cut to its low byte, the
    // text ending at the first unit whose low byte is zero.
    static bool Parse(decNumber& out, const char16_t* units, unsigned count);
    // The same for a zero-terminated narrow text.
    static bool Parse(decNumber& out, const char* text);
    // out = a + b, or a - b with subtract; out may be a or b.
    static bool Add(decNumber& out, const decNumber& a, const decNumber& b, bool subtract);
    static bool Divide(decNumber& out, const decNumber& a, const decNumber& b);
    // DecimalLibraryPath::Round.
    static bool Round(decNumber& out, const decNumber& value, int decimals, int roundingType);
    // DecimalLibraryPath::Format of DecimalLibraryPath::Round, written to `text`
    // (kMaxRoundedText units), its length in `length`.
    static bool RoundToText(char16_t* text, unsigned& length, const decNumber& value, int decimals,
                            int roundingType, bool keepZero);
};
