#include "core/DecimalFastPath.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(DECDPUN == 3, "the coefficient units are read and written as three digits each");

namespace {

// Values handled here: up to 18 digits, so that two aligned coefficients and
// their sum fit in 64 bits; exponents far from the context's limits, so that no
// result can overflow, underflow or be clamped.
constexpr int kMaxDigits = 18;
constexpr int kExponentLimit = 1000;

constexpr uint64_t kPow10[] = {1ULL,
                               10ULL,
                               100ULL,
                               1000ULL,
                               10000ULL,
                               100000ULL,
                               1000000ULL,
                               10000000ULL,
                               100000000ULL,
                               1000000000ULL,
                               10000000000ULL,
                               100000000000ULL,
                               1000000000000ULL,
                               10000000000000ULL,
                               100000000000000ULL,
                               1000000000000000ULL,
                               10000000000000000ULL,
                               100000000000000000ULL,
                               1000000000000000000ULL,
                               10000000000000000000ULL};

// A finite value: coefficient * 10^exponent, negative for a set sign (a zero
// keeps its sign too).
struct SmallDecimal {
    uint64_t coefficient;
    int exponent;
    bool negative;
};

// Digits of the coefficient; a zero has one.
int DigitCount(uint64_t value) {
    value |= 1; // same count, and zero counts as one digit
    const int bits = 64 - std::countl_zero(value);
    const int guess = (bits * 1233) >> 12; // about log10(2^bits), at most one too small
    return guess + (value >= kPow10[guess] ? 1 : 0);
}

bool Load(const decNumber& number, SmallDecimal& out) {
    if ((number.bits & DECSPECIAL) != 0 || number.digits > kMaxDigits || number.exponent < -kExponentLimit ||
        number.exponent > kExponentLimit)
        return false;
    uint64_t coefficient = 0;
    for (int unit = (number.digits + DECDPUN - 1) / DECDPUN - 1; unit >= 0; --unit)
        coefficient = coefficient * 1000 + number.lsu[unit];
    out = {coefficient, number.exponent, (number.bits & DECNEG) != 0};
    return true;
}

void Store(decNumber& out, const SmallDecimal& value) {
    out.bits = value.negative ? DECNEG : 0;
    out.exponent = value.exponent;
    uint64_t coefficient = value.coefficient;
    out.digits = DigitCount(coefficient);
    decNumberUnit* unit = out.lsu;
    do {
        *unit++ = decNumberUnit(coefficient % 1000);
        coefficient /= 1000;
    } while (coefficient != 0);
}

// The same value at a lower exponent, with zeros appended to the coefficient;
// false when that needs more than kMaxDigits digits.
bool Pad(SmallDecimal& value, int exponent) {
    const int shift = value.exponent - exponent;
    if (shift == 0 || value.coefficient == 0) {
        value.exponent = exponent;
        return true;
    }
    if (DigitCount(value.coefficient) + shift > kMaxDigits) return false;
    value.coefficient *= kPow10[shift];
    value.exponent = exponent;
    return true;
}

// The library's rescale to `exponent`, half-up or half-even; a value rounded
// to zero keeps its sign.
bool Rescale(SmallDecimal& value, int exponent, bool halfUp) {
    if (value.exponent >= exponent) return Pad(value, exponent);
    const int drop = exponent - value.exponent;
    uint64_t quotient = 0;
    // Beyond 19 dropped digits an 18-digit coefficient is below half a unit.
    if (drop <= 19) {
        quotient = value.coefficient / kPow10[drop];
        const uint64_t rest = value.coefficient % kPow10[drop];
        const uint64_t half = 5 * kPow10[drop - 1];
        if (rest > half || (rest == half && (halfUp || (quotient & 1) != 0))) ++quotient;
    }
    value.coefficient = quotient;
    value.exponent = exponent;
    return true;
}

// The rounding of AmountFormat. A value already at the wanted exponent or above
// is only padded; the two-step types cut to two guard decimals first only when
// the value has more than that.
bool RoundSmall(SmallDecimal& value, int decimals, int roundingType) {
    if (decimals < 0 || decimals > kMaxDigits) return false;
    const bool halfUp = roundingType == 1 || roundingType == 3;
    if ((roundingType == 0 || roundingType == 1) && value.exponent < -(decimals + 2))
        Rescale(value, -(decimals + 2), false);
    return Rescale(value, -decimals, halfUp);
}

// DecimalLibraryPath::Format for an exponent of -kMaxDigits..0.
unsigned FormatSmall(char16_t* text, const SmallDecimal& value, bool keepZero) {
    if (value.coefficient == 0 && !keepZero) return 0;
    char16_t digits[20];
    int count = 0;
    uint64_t coefficient = value.coefficient;
    do {
        digits[count++] = char16_t(u'0' + coefficient % 10);
        coefficient /= 10;
    } while (coefficient != 0);
    const int decimals = -value.exponent;
    unsigned length = 0;
    if (value.negative) text[length++] = u'-';
    if (count > decimals) {
        while (count > decimals)
            text[length++] = digits[--count];
        if (decimals > 0) text[length++] = u'.';
    } else {
        text[length++] = u'0';
        text[length++] = u'.';
        for (int i = count; i < decimals; ++i)
            text[length++] = u'0';
    }
    while (count > 0)
        text[length++] = digits[--count];
    return length;
}

bool IsDigit(unsigned c) {
    return c - '0' < 10;
}

// "[-]digits[.digits]" (or the empty text) read as the library reads it: the
// coefficient without leading zeros, the exponent minus the count of decimals.
// `at(i)` gives the i-th of the text's `length` characters.
template <typename CharAt> bool ParsePlain(decNumber& out, const CharAt& at, unsigned length) {
    if (length == 0) {
        decNumberZero(&out);
        return true;
    }
    unsigned i = at(0) == '-' ? 1 : 0;
    const bool negative = i == 1;
    const unsigned integerStart = i;
    while (i < length && IsDigit(at(i)))
        ++i;
    const unsigned integerEnd = i;
    unsigned decimals = 0;
    if (i < length && at(i) == '.') {
        ++i;
        while (i < length && IsDigit(at(i)))
            ++i;
        decimals = i - integerEnd - 1;
        // "5." is left to the library.
        if (decimals == 0) return false;
    }
    if (i != length || integerEnd == integerStart) return false;

    unsigned significant = 0;
    unsigned first = integerStart;
    while (first < integerEnd && at(first) == '0')
        ++first;
    if (first < integerEnd) {
        significant = integerEnd - first + decimals;
    } else {
        unsigned firstDecimal = integerEnd + 1;
        while (firstDecimal < length && at(firstDecimal) == '0')
            ++firstDecimal;
        significant = decimals == 0 ? 0 : length - firstDecimal;
    }
    if (significant > DECNUMDIGITS) return false;

    out.bits = negative ? DECNEG : 0;
    out.exponent = -static_cast<int32_t>(decimals);
    if (significant == 0) {
        out.digits = 1;
        out.lsu[0] = 0;
        return true;
    }
    out.digits = static_cast<int32_t>(significant);
    unsigned position = length; // one past the digit to take next, right to left
    decNumberUnit* unit = out.lsu;
    for (unsigned left = significant; left > 0;) {
        unsigned value = 0;
        for (unsigned scale = 1; scale <= 100 && left > 0; scale *= 10, --left) {
            --position;
            if (position == integerEnd) --position; // the point (never reached without decimals)
            value += (at(position) - '0') * scale;
        }
        *unit++ = decNumberUnit(value);
    }
    return true;
}

// Decimal digits (most significant first, no leading zero) into the units.
void StoreDigits(decNumber& out, const uint8_t* digits, int count, int exponent, bool negative) {
    out.bits = negative ? DECNEG : 0;
    out.exponent = exponent;
    out.digits = count;
    decNumberUnit* unit = out.lsu;
    for (int end = count; end > 0; end -= DECDPUN) {
        unsigned value = digits[end - 1];
        if (end >= 2) value += 10u * digits[end - 2];
        if (end >= 3) value += 100u * digits[end - 3];
        *unit++ = decNumberUnit(value);
    }
}

} // namespace

bool DecimalFastPath::Parse(decNumber& out, const char16_t* units, unsigned count) {
    unsigned length = 0;
    if (units) {
        while (length < count && (units[length] & 0xFF) != 0)
            ++length;
    }
    return ParsePlain(out, [units](unsigned i) { return unsigned(units[i] & 0xFF); }, length);
}

bool DecimalFastPath::Parse(decNumber& out, const char* text) {
    // Longer texts than any amount are left to the library.
    constexpr unsigned kLongest = 64;
    if (!text) return false;
    const unsigned length = unsigned(strnlen(text, kLongest));
    if (length == kLongest) return false;
    return ParsePlain(out, [text](unsigned i) { return unsigned(static_cast<unsigned char>(text[i])); }, length);
}

bool DecimalFastPath::Add(decNumber& out, const decNumber& a, const decNumber& b, bool subtract) {
    SmallDecimal x, y;
    if (!Load(a, x) || !Load(b, y)) return false;
    if (subtract) y.negative = !y.negative;
    const int exponent = std::min(x.exponent, y.exponent);
    if (!Pad(x, exponent) || !Pad(y, exponent)) return false;
    SmallDecimal sum{0, exponent, x.negative};
    if (x.negative == y.negative) {
        // Two zeros of one sign keep it: -0 + -0 is -0.
        sum.coefficient = x.coefficient + y.coefficient;
    } else if (x.coefficient >= y.coefficient) {
        sum.coefficient = x.coefficient - y.coefficient;
        // An exact zero of opposite signs is +0 when rounding half-even.
        if (sum.coefficient == 0) sum.negative = false;
    } else {
        sum.coefficient = y.coefficient - x.coefficient;
        sum.negative = y.negative;
    }
    Store(out, sum);
    return true;
}

bool DecimalFastPath::Divide(decNumber& out, const decNumber& a, const decNumber& b) {
    SmallDecimal x, y;
    if (!Load(a, x) || !Load(b, y) || y.coefficient == 0) return false;
    const bool negative = x.negative != y.negative;
    // An exact quotient takes the exponent a.exponent - b.exponent, or the
    // nearest below that it can be written with.
    const int ideal = x.exponent - y.exponent;
    uint64_t quotient = x.coefficient / y.coefficient;
    uint64_t rest = x.coefficient % y.coefficient;
    if (rest == 0) {
        Store(out, {quotient, ideal, negative});
        return true;
    }
    // Long division, one digit at a time: rest < divisor < 10^18, so ten times
    // it stays within 64 bits.
    uint8_t digits[DECNUMDIGITS];
    int count = quotient == 0 ? 0 : DigitCount(quotient);
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = uint8_t(quotient % 10);
        quotient /= 10;
    }
    int exponent = ideal;
    while (rest != 0 && count < DECNUMDIGITS) {
        rest *= 10;
        const uint64_t digit = rest / y.coefficient;
        rest -= digit * y.coefficient;
        --exponent;
        if (count > 0 || digit != 0) digits[count++] = uint8_t(digit);
    }
    if (rest != 0) {
        // 34 digits and more to come: round half-even on what is left.
        const uint64_t twice = 2 * rest;
        if (twice > y.coefficient || (twice == y.coefficient && (digits[count - 1] & 1) != 0)) {
            int i = count - 1;
            while (i >= 0 && digits[i] == 9)
                digits[i--] = 0;
            if (i >= 0) {
                ++digits[i];
            } else {
                // All nines became a power of ten: one digit fewer, one higher exponent.
                // (A divisor below 10^18 keeps a quotient further than that from a
                // power of ten; the branch only keeps the digits sound.)
                digits[0] = 1;
                ++exponent;
            }
        }
    }
    StoreDigits(out, digits, count, exponent, negative);
    return true;
}

bool DecimalFastPath::Round(decNumber& out, const decNumber& value, int decimals, int roundingType) {
    SmallDecimal small;
    if (!Load(value, small) || !RoundSmall(small, decimals, roundingType)) return false;
    Store(out, small);
    return true;
}

bool DecimalFastPath::RoundToText(char16_t* text, unsigned& length, const decNumber& value, int decimals,
                                  int roundingType, bool keepZero) {
    SmallDecimal small;
    if (!Load(value, small) || !RoundSmall(small, decimals, roundingType)) return false;
    length = FormatSmall(text, small, keepZero);
    return true;
}
