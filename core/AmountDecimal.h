#pragma once
// Amounts, exchange rates and quantities: decimal floating point with up to 34
// significant digits, so that sums of money are exact. All arithmetic and
// parsing run in one shared 34-digit context; amounts become texts only by
// rounding to a number of decimals with one of the four rounding types.

// The size of decNumber depends on this; every includer must agree, so the
// decimal library is only ever included through this header.
#if defined(DECNUMDIGITS) && DECNUMDIGITS != 34
#error "decNumber must be included with DECNUMDIGITS 34 (include core/AmountDecimal.h)"
#endif
#ifndef DECNUMDIGITS
#define DECNUMDIGITS 34
#endif
#include <decContext.h>
#include <decNumber.h>

class CStringA;
class CStringW;
class CStringWBase;

// Rounding types: 0 and 1 first round to decimals + 2 half-even, then to the
// decimals half-even (0) or half-up (1); 2 rounds half-even, 3 half-up. Any
// other value rounds like 2. Half-up rounds a tie away from zero.
struct AmountFormat {
    AmountFormat() = default;
    AmountFormat(int decimalsIn, int roundingTypeIn) : decimals(decimalsIn), roundingType(roundingTypeIn) {}

    int decimals = 0;
    int roundingType = 1;
};

// The one context of the program: 34 digits, exponents -6143..6144, half-even,
// clamping on, no traps. Its status flags are never examined: an invalid
// operation simply yields a special value.
decContext& SharedDecimalContext();

class AmountDecimal {
public:
    AmountDecimal(); // zero

    AmountDecimal& SetOne();
    AmountDecimal& SetInt(int value);
    // For measures only, never for money: any value other than a small integer
    // goes through its text with six decimals.
    AmountDecimal& SetDouble(double value);
    // Reads at most the first 47 units (up to a zero unit), each cut to its low
    // byte. Empty gives zero; anything that is not a decimal number (a comma, a
    // blank) gives not-a-number.
    AmountDecimal& SetText(const CStringWBase& text);
    // As SetText, without the length limit.
    AmountDecimal& SetFromNarrow(const CStringA& text);

    AmountDecimal& operator+=(const AmountDecimal& other);
    AmountDecimal& operator-=(const AmountDecimal& other);
    AmountDecimal& operator*=(const AmountDecimal& other);
    AmountDecimal& operator/=(const AmountDecimal& other);

    // out = -this; a zero is copied as it is, so it keeps its sign.
    AmountDecimal& Negated(AmountDecimal& out) const;

    // 0 for a finite zero, else -1 or 1 by the sign (special values included).
    int Sign() const;
    bool IsZero() const;
    bool IsNaN() const;
    bool IsInfinite() const;
    bool IsSpecial() const { return IsNaN() || IsInfinite(); }

    // The unrounded value; special values and (unless keepZero) zeros give the
    // empty text.
    CStringW& ToText(CStringW& out, bool keepZero) const;
    // Rounded to 0 decimals with rounding type 1, zero as the empty text.
    CStringW& ToTextDefault(CStringW& out) const;
    // ToTextDefault read as an integer, saturated to the int range; 0 when empty.
    int ToInt() const;

    friend bool operator==(const AmountDecimal& a, const AmountDecimal& b);
    friend bool operator<(const AmountDecimal& a, const AmountDecimal& b);
    friend AmountDecimal& DecimalSum(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
    friend AmountDecimal& DecimalDifference(AmountDecimal& out, const AmountDecimal& a,
                                            const AmountDecimal& b);
    friend AmountDecimal& DecimalProduct(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
    friend AmountDecimal& DecimalQuotient(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
    friend CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, int decimals,
                                        int roundingType, bool keepZero);

private:
    AmountDecimal& ParseNarrow(const char* text);

    decNumber m_value;
};

// Equal when the decimal comparison gives zero (1.0 == 1.00); a special value
// is equal to nothing, not even itself.
bool operator==(const AmountDecimal& a, const AmountDecimal& b);
// True when the comparison gives -1; a not-a-number is never less nor greater.
bool operator<(const AmountDecimal& a, const AmountDecimal& b);

// out = a op b in the shared context; out may be a or b.
AmountDecimal& DecimalSum(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
AmountDecimal& DecimalDifference(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
AmountDecimal& DecimalProduct(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);
AmountDecimal& DecimalQuotient(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b);

// out = the amount rounded to exactly `decimals` places: plain digits with a
// leading '-' for negative values (a value rounded to zero keeps its sign).
// Zero gives the empty text unless keepZero; so does a special value and a
// value that would need more than 34 digits at that scale.
CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, int decimals, int roundingType,
                             bool keepZero);
CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, AmountFormat format, bool keepZero);
