#include "core/DecimalFastPath.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(DECDPUN == 3, "the coefficient units are read and written as three digits each");

namespace {

// Operands taken into 64 bits (sums of two exponents, quotients) have up to 18
// digits, so that two aligned coefficients and their sum fit; roundings go to
// at most 18 decimals. Exponents stay far from the context's limits, so that no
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

// "[-]digits[.digits]" (or the empty text) read as the library reads it, in
// one pass: the coefficient without leading zeros, the exponent minus the count
// of decimals. `at(i)` gives the i-th character; the text ends at the first
// zero character or, with cutAtCount, after `count` of them. Up to 19
// significant digits (the coefficient stays within 64 bits).
template <bool cutAtCount, typename CharAt>
bool ParsePlain(decNumber& out, const CharAt& at, unsigned count) {
    if (count == 0 || at(0) == 0) {
        decNumberZero(&out);
        return true;
    }
    const bool negative = at(0) == '-';
    unsigned i = negative ? 1 : 0;
    uint64_t coefficient = 0;
    int significant = 0;
    const unsigned integerStart = i;
    for (; i < count; ++i) {
        const unsigned digit = at(i) - '0';
        if (digit > 9) break;
        coefficient = coefficient * 10 + digit;
        significant += significant != 0 || digit != 0 ? 1 : 0;
    }
    if (i == integerStart) return false;
    int decimals = 0;
    if (i < count && at(i) == '.') {
        for (++i; i < count; ++i, ++decimals) {
            const unsigned digit = at(i) - '0';
            if (digit > 9) break;
            coefficient = coefficient * 10 + digit;
            significant += significant != 0 || digit != 0 ? 1 : 0;
        }
        // "5." is left to the library.
        if (decimals == 0) return false;
    }
    if (i < count ? at(i) != 0 : !cutAtCount) return false;
    // Beyond 19 digits the coefficient has wrapped: the library reads it. The
    // digits are counted from the first non-zero one, not by the coefficient,
    // which wraps to exactly zero on a multiple of 2^64.
    if (significant > 19) return false;
    Store(out, {coefficient, -decimals, negative});
    return true;
}

unsigned UnitCount(int digits) {
    return unsigned(digits + DECDPUN - 1) / DECDPUN;
}

unsigned UnitDigits(unsigned unit) {
    return unit >= 100 ? 3 : unit >= 10 ? 2 : 1;
}

// -1, 0 or 1 as |a| is below, equal to or above |b| (same exponent).
int CompareUnits(const decNumber& a, const decNumber& b) {
    if (a.digits != b.digits) return a.digits < b.digits ? -1 : 1;
    for (int i = int(UnitCount(a.digits)) - 1; i >= 0; --i)
        if (a.lsu[i] != b.lsu[i]) return a.lsu[i] < b.lsu[i] ? -1 : 1;
    return 0;
}

// The sum of two finite values of one exponent and at most 31 digits each,
// unit by unit as on paper: no conversion of the coefficients at all. Each
// unit is read before the same unit of `out` is written, so out may be a or b.
void AddUnits(decNumber& out, const decNumber& a, const decNumber& b, bool bNegative) {
    const int exponent = a.exponent;
    const bool aNegative = (a.bits & DECNEG) != 0;
    unsigned count = 0;
    bool negative = aNegative;
    if (aNegative == bNegative) {
        // Longer operand first; past the shorter one only the carry moves.
        const bool aLonger = a.digits >= b.digits;
        const decNumber& longer = aLonger ? a : b;
        const decNumber& shorter = aLonger ? b : a;
        const unsigned nl = UnitCount(longer.digits), ns = UnitCount(shorter.digits);
        unsigned carry = 0;
        unsigned i = 0;
        for (; i < ns; ++i) {
            const unsigned sum = unsigned(longer.lsu[i]) + shorter.lsu[i] + carry;
            carry = sum >= 1000 ? 1 : 0;
            out.lsu[i] = decNumberUnit(sum - carry * 1000);
        }
        for (; i < nl; ++i) {
            if (carry == 0 && &out == &longer) break; // a running total: its upper units stay
            const unsigned sum = unsigned(longer.lsu[i]) + carry;
            carry = sum >= 1000 ? 1 : 0;
            out.lsu[i] = decNumberUnit(sum - carry * 1000);
        }
        count = nl;
        if (carry != 0) out.lsu[count++] = 1;
    } else {
        const int order = CompareUnits(a, b);
        if (order == 0) {
            // An exact zero of opposite signs is +0 when rounding half-even.
            out.bits = 0;
            out.exponent = exponent;
            out.digits = 1;
            out.lsu[0] = 0;
            return;
        }
        const decNumber& big = order > 0 ? a : b;
        const decNumber& small = order > 0 ? b : a;
        negative = order > 0 ? aNegative : bNegative;
        const unsigned nb = UnitCount(big.digits), ns = UnitCount(small.digits);
        unsigned borrow = 0;
        for (unsigned i = 0; i < nb; ++i) {
            const int difference = int(big.lsu[i]) - int(i < ns ? small.lsu[i] : 0u) - int(borrow);
            borrow = difference < 0 ? 1 : 0;
            out.lsu[i] = decNumberUnit(difference + int(borrow) * 1000);
        }
        count = nb;
        while (count > 1 && out.lsu[count - 1] == 0)
            --count;
    }
    out.bits = negative ? DECNEG : 0;
    out.exponent = exponent;
    out.digits = int32_t((count - 1) * DECDPUN + UnitDigits(out.lsu[count - 1]));
}

// A coefficient as decimal digits (values 0..9), most significant first; room
// for the carry of a rounding and two guard digits of padding.
struct DigitRun {
    uint8_t digits[DECNUMDIGITS + 3];
    int count;
    int exponent;
    bool negative;
};

void ReadDigits(const decNumber& number, DigitRun& run) {
    const unsigned units = UnitCount(number.digits);
    int k = 0;
    unsigned unit = number.lsu[units - 1];
    const int top = number.digits - int(units - 1) * DECDPUN;
    if (top == 3) run.digits[k++] = uint8_t(unit / 100);
    if (top >= 2) run.digits[k++] = uint8_t(unit / 10 % 10);
    run.digits[k++] = uint8_t(unit % 10);
    for (int i = int(units) - 2; i >= 0; --i) {
        unit = number.lsu[i];
        run.digits[k++] = uint8_t(unit / 100);
        run.digits[k++] = uint8_t(unit / 10 % 10);
        run.digits[k++] = uint8_t(unit % 10);
    }
    run.count = k;
    run.exponent = number.exponent;
    run.negative = (number.bits & DECNEG) != 0;
}

bool IsZeroRun(const DigitRun& run) {
    return run.count == 1 && run.digits[0] == 0;
}

// The library's rescale of a run to `exponent` with half-up or half-even; false
// where the library would refuse (more than 34 digits after padding).
bool RescaleRun(DigitRun& run, int exponent, bool halfUp) {
    if (IsZeroRun(run)) {
        run.exponent = exponent;
        return true;
    }
    if (run.exponent >= exponent) {
        const int pad = run.exponent - exponent;
        if (run.count + pad > DECNUMDIGITS) return false;
        for (int i = 0; i < pad; ++i)
            run.digits[run.count++] = 0;
        run.exponent = exponent;
        return true;
    }
    const int drop = exponent - run.exponent;
    const int kept = run.count - drop;
    run.exponent = exponent;
    if (kept < 0) {
        // Below a tenth of the last place: rounds to zero, keeping its sign.
        run.count = 1;
        run.digits[0] = 0;
        return true;
    }
    const unsigned first = run.digits[kept];
    bool up = first > 5;
    if (first == 5) {
        bool rest = false;
        for (int i = kept + 1; i < run.count && !rest; ++i)
            rest = run.digits[i] != 0;
        up = rest || halfUp || (kept > 0 && (run.digits[kept - 1] & 1) != 0);
    }
    run.count = kept;
    if (up) {
        int i = kept - 1;
        while (i >= 0 && run.digits[i] == 9)
            run.digits[i--] = 0;
        if (i >= 0) {
            ++run.digits[i];
        } else {
            // 9...9 became 10...0: one digit more in front.
            std::memmove(run.digits + 1, run.digits, size_t(run.count));
            run.digits[0] = 1;
            ++run.count;
        }
    } else if (kept == 0) {
        run.count = 1;
        run.digits[0] = 0;
    }
    return true;
}

// The rounding of AmountFormat: types 0 and 1 first cut to two guard decimals
// (half-even), then all round to the decimals, 1 and 3 half-up.
bool RoundRun(DigitRun& run, int decimals, int roundingType) {
    if (decimals < 0 || decimals > kMaxDigits || run.exponent < -kExponentLimit ||
        run.exponent > kExponentLimit)
        return false;
    const bool halfUp = roundingType == 1 || roundingType == 3;
    if (roundingType == 0 || roundingType == 1) {
        const int guard = -(decimals + 2);
        if (run.exponent < guard) {
            RescaleRun(run, guard, false);
        } else if (!IsZeroRun(run) && run.count + (run.exponent - guard) > DECNUMDIGITS) {
            // Padding to the guard decimals would not fit: the library refuses.
            return false;
        }
        // Otherwise padding to the guard decimals and cutting them again is no change.
    }
    return RescaleRun(run, -decimals, halfUp);
}

// DecimalLibraryPath::Format of a run with an exponent of -kMaxDigits..0.
unsigned FormatRun(char16_t* text, const DigitRun& run, bool keepZero) {
    if (IsZeroRun(run) && !keepZero) return 0;
    const int decimals = -run.exponent;
    unsigned length = 0;
    if (run.negative) text[length++] = u'-';
    int next = 0;
    if (run.count > decimals) {
        while (next < run.count - decimals)
            text[length++] = char16_t(u'0' + run.digits[next++]);
        if (decimals > 0) text[length++] = u'.';
    } else {
        text[length++] = u'0';
        text[length++] = u'.';
        for (int i = run.count; i < decimals; ++i)
            text[length++] = u'0';
    }
    while (next < run.count)
        text[length++] = char16_t(u'0' + run.digits[next++]);
    return length;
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
    if (!units) count = 0;
    return ParsePlain<true>(
        out, [units](unsigned i) { return unsigned(units[i] & 0xFF); }, count);
}

bool DecimalFastPath::Parse(decNumber& out, const char* text) {
    // Longer texts than any amount are left to the library.
    constexpr unsigned kLongest = 64;
    if (!text) return false;
    return ParsePlain<false>(
        out, [text](unsigned i) { return unsigned(static_cast<unsigned char>(text[i])); }, kLongest);
}

bool DecimalFastPath::Add(decNumber& out, const decNumber& a, const decNumber& b, bool subtract) {
    // Amounts of one scale (the common case): unit by unit.
    if (a.exponent == b.exponent && unsigned(a.exponent + kExponentLimit) <= 2 * kExponentLimit &&
        ((a.bits | b.bits) & DECSPECIAL) == 0 && (a.digits | b.digits) < 32) {
        AddUnits(out, a, b, ((b.bits & DECNEG) != 0) != subtract);
        return true;
    }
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
    if ((value.bits & DECSPECIAL) != 0) return false;
    DigitRun run;
    ReadDigits(value, run);
    if (!RoundRun(run, decimals, roundingType)) return false;
    StoreDigits(out, run.digits, run.count, run.exponent, run.negative);
    return true;
}

bool DecimalFastPath::RoundToText(char16_t* text, unsigned& length, const decNumber& value, int decimals,
                                  int roundingType, bool keepZero) {
    if ((value.bits & DECSPECIAL) != 0) return false;
    DigitRun run;
    ReadDigits(value, run);
    if (!RoundRun(run, decimals, roundingType)) return false;
    length = FormatRun(text, run, keepZero);
    return true;
}
