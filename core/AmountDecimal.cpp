/*
 * Implements AmountDecimal on top of the decNumber library: parsing, arithmetic, comparison and
 * rounding to text. Parsing, addition, subtraction, division and rounding try DecimalFastPath
 * first and fall back to DecimalLibraryPath when the fast path returns false. Multiplication and
 * negation call decNumberMultiply directly. Every library call uses the one context from
 * SharedDecimalContext, built on first use with the 128-bit decimal defaults. Wide texts come in
 * by cutting each unit to a byte before the narrow parse, and library-formatted texts go out
 * widened by AssignAscii.
 */
#include "core/AmountDecimal.h"

#include "core/CStringA.h"
#include "core/CStringW.h"
#include "core/DecimalFastPath.h"
#include "core/DecimalLibraryPath.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Longest unit run SetText reads of a text.
constexpr unsigned kMaxTextUnits = 47;

// The DEC_INIT_DECIMAL128 defaults give 34 digits, matching the DECNUMDIGITS that the header fixes
// for the size of decNumber.
decContext MakeDecimal128Context() {
    decContext context;
    decContextDefault(&context, DEC_INIT_DECIMAL128);
    return context;
}

// Builds an exact integer operand, such as the -1 that Negated multiplies by.
decNumber MakeInt(int value) {
    decNumber n;
    decNumberFromInt32(&n, value);
    return n;
}

// Hands the bytes and their count to SetFromBytes. The texts passed here come from
// DecimalLibraryPath::Format.
void AssignAscii(CStringW& out, const std::string& text) {
    out.SetFromBytes(text.data(), static_cast<unsigned>(text.size()));
}

// A plain integer text as made by the rounding with 0 decimals, read with
// saturation to the int range.
int ReadSaturatedInt(const char* text, std::size_t length) {
    std::size_t i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (negative) ++i;
    long long value = 0;
    // The negative bound is the magnitude of INT_MIN, one more than INT_MAX, so -2147483648 can be
    // reached. A long long holds it without overflow.
    const long long bound = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    // Reading stops at the first non-digit, so any fraction or trailing text is ignored. Once the
    // bound is reached the loop ends, so value never grows past it. Example: "-9999999999" passes
    // 2147483648 at its tenth digit and returns INT_MIN.
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= bound) {
            value = bound;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

// As a function-local static it is built once, on the first call, and then shared by every
// operation. Calls pass it by address, so the library may set its status flags, which nothing
// reads.
decContext& SharedDecimalContext() {
    static decContext context = MakeDecimal128Context();
    return context;
}

AmountDecimal::AmountDecimal() {
    decNumberZero(&m_value);
}

AmountDecimal& AmountDecimal::SetOne() {
    return SetInt(1);
}

AmountDecimal& AmountDecimal::SetInt(int value) {
    decNumberFromInt32(&m_value, value);
    return *this;
}

AmountDecimal& AmountDecimal::SetDouble(double value) {
    if (value == 0) {
        decNumberZero(&m_value);
        return *this;
    }
    const double magnitude = value < 0 ? -value : value;
    // The integers 1 to 7 and the powers 10, 100 and 1000 take SetInt and skip the text round
    // trip. The cast keeps the sign, so -3.0 becomes -3. Any other value, 8 and 9 included, goes
    // through text.
    if ((magnitude >= 1 && magnitude <= 7 && magnitude == static_cast<int>(magnitude)) || magnitude == 10 ||
        magnitude == 100 || magnitude == 1000) {
        return SetInt(static_cast<int>(value));
    }
    // Fixed-point with six decimals, independent of the user's locale (the
    // C formatter would write a decimal comma under some locales). The widest
    // double needs 309 integer digits.
    char buffer[400];
    // to_chars may fill the buffer only up to its last byte, which keeps room for the terminator
    // written next. 0.1 becomes "0.100000", so the parsed value carries six decimals.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 6);
    // A failed conversion leaves a not-a-number. Zeroing first clears the digits and exponent, and
    // then the bits mark NaN.
    if (r.ec != std::errc()) {
        decNumberZero(&m_value);
        m_value.bits = DECNAN;
        return *this;
    }
    *r.ptr = '\0';
    return ParseNarrow(buffer);
}

AmountDecimal& AmountDecimal::SetText(const CStringWBase& text) {
    const char16_t* units = text.GetData();
    // A null data pointer reads as length 0, the empty text.
    const unsigned length = units ? std::min(text.GetLength(), kMaxTextUnits) : 0;
    // The fast path reads the wide units directly. Only when it declines is the text narrowed and
    // given to the full parse.
    if (DecimalFastPath::Parse(m_value, units, length)) return *this;
    char buffer[kMaxTextUnits + 1];
    unsigned n = 0;
    // Each unit is cut to its low byte: number texts are ASCII; anything else
    // makes the text malformed (or, cut, another character).
    for (; n < length && units[n] != 0; ++n)
        buffer[n] = static_cast<char>(units[n] & 0xFF);
    // The copy stops at a zero unit or at the 47-unit limit, so the buffer of kMaxTextUnits + 1
    // bytes always has room for this terminator.
    buffer[n] = '\0';
    return ParseNarrow(buffer);
}

AmountDecimal& AmountDecimal::SetFromNarrow(const CStringA& text) {
    return ParseNarrow(text.GetData());
}

// Both parsers write m_value. The library path is the fallback for any text the fast path
// declines.
AmountDecimal& AmountDecimal::ParseNarrow(const char* text) {
    if (!DecimalFastPath::Parse(m_value, text)) DecimalLibraryPath::Parse(m_value, text);
    return *this;
}

// The compound operators pass this object as both out and an operand, which the free functions
// allow.
AmountDecimal& AmountDecimal::operator+=(const AmountDecimal& other) {
    return DecimalSum(*this, *this, other);
}

AmountDecimal& AmountDecimal::operator-=(const AmountDecimal& other) {
    return DecimalDifference(*this, *this, other);
}

AmountDecimal& AmountDecimal::operator*=(const AmountDecimal& other) {
    return DecimalProduct(*this, *this, other);
}

AmountDecimal& AmountDecimal::operator/=(const AmountDecimal& other) {
    return DecimalQuotient(*this, *this, other);
}

AmountDecimal& AmountDecimal::Negated(AmountDecimal& out) const {
    // A zero is copied rather than multiplied, so its sign bit and exponent survive unchanged.
    if (IsZero()) {
        out.m_value = m_value;
        return out;
    }
    // Multiplying by -1 in the shared context gives the negation, and a NaN operand stays a NaN.
    const decNumber minusOne = MakeInt(-1);
    decNumberMultiply(&out.m_value, &m_value, &minusOne, &SharedDecimalContext());
    return out;
}

// A NaN or an infinity is not zero, so it reaches the sign-bit test.
int AmountDecimal::Sign() const {
    if (IsZero()) return 0;
    return decNumberIsNegative(&m_value) ? -1 : 1;
}

bool AmountDecimal::IsZero() const {
    return decNumberIsZero(&m_value);
}

bool AmountDecimal::IsNaN() const {
    return decNumberIsNaN(&m_value);
}

bool AmountDecimal::IsInfinite() const {
    return decNumberIsInfinite(&m_value);
}

CStringW& AmountDecimal::ToText(CStringW& out, bool keepZero) const {
    AssignAscii(out, DecimalLibraryPath::Format(m_value, keepZero));
    return out;
}

CStringW& AmountDecimal::ToTextDefault(CStringW& out) const {
    const AmountFormat format;
    return RoundDecimalToText(*this, out, format, false);
}

// Rounds exactly as ToTextDefault does (0 decimals, type 1), but always through the library path.
// A zero or special value formats as the empty text, which ReadSaturatedInt reads as 0.
int AmountDecimal::ToInt() const {
    const AmountFormat format;
    decNumber rounded;
    DecimalLibraryPath::Round(rounded, m_value, format.decimals, format.roundingType);
    const std::string text = DecimalLibraryPath::Format(rounded, false);
    return ReadSaturatedInt(text.data(), text.size());
}

namespace {

// The library's comparison: -1, 0 or 1, or `unordered` when either side is a
// not-a-number.
int CompareDecimal(const decNumber& a, const decNumber& b, int unordered) {
    // decNumberCompare yields -1, 0 or 1 as a number, or a NaN when either operand is a NaN. That
    // NaN maps to unordered.
    decNumber result;
    decNumberCompare(&result, &a, &b, &SharedDecimalContext());
    if (decNumberIsNaN(&result)) return unordered;
    if (decNumberIsZero(&result)) return 0;
    return decNumberIsNegative(&result) ? -1 : 1;
}

} // namespace

bool operator==(const AmountDecimal& a, const AmountDecimal& b) {
    // Infinities are rejected here too, so +Inf == +Inf is false even though the comparison itself
    // would give 0.
    if (decNumberIsSpecial(&a.m_value) || decNumberIsSpecial(&b.m_value)) return false;
    return CompareDecimal(a.m_value, b.m_value, 2) == 0;
}

bool operator<(const AmountDecimal& a, const AmountDecimal& b) {
    // Passing 2 as the unordered result means a comparison involving a NaN can never equal -1.
    return CompareDecimal(a.m_value, b.m_value, 2) == -1;
}

// The last argument false adds b. DecimalDifference passes true to subtract b through the same two
// entry points.
AmountDecimal& DecimalSum(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    if (!DecimalFastPath::Add(out.m_value, a.m_value, b.m_value, false))
        DecimalLibraryPath::Add(out.m_value, a.m_value, b.m_value, false);
    return out;
}

AmountDecimal& DecimalDifference(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    if (!DecimalFastPath::Add(out.m_value, a.m_value, b.m_value, true))
        DecimalLibraryPath::Add(out.m_value, a.m_value, b.m_value, true);
    return out;
}

AmountDecimal& DecimalProduct(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    // Multiplication has no fast path, so the library computes it directly.
    decNumberMultiply(&out.m_value, &a.m_value, &b.m_value, &SharedDecimalContext());
    return out;
}

AmountDecimal& DecimalQuotient(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    if (!DecimalFastPath::Divide(out.m_value, a.m_value, b.m_value))
        DecimalLibraryPath::Divide(out.m_value, a.m_value, b.m_value);
    return out;
}

CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, int decimals, int roundingType,
                             bool keepZero) {
    // The fast path fills a fixed char16_t array and reports its length. When it declines, the
    // library rounds and formats narrow text, which is then widened.
    char16_t text[DecimalFastPath::kMaxRoundedText];
    unsigned length = 0;
    if (DecimalFastPath::RoundToText(text, length, amount.m_value, decimals, roundingType, keepZero)) {
        out.SetText(text, length);
        return out;
    }
    decNumber rounded;
    DecimalLibraryPath::Round(rounded, amount.m_value, decimals, roundingType);
    AssignAscii(out, DecimalLibraryPath::Format(rounded, keepZero));
    return out;
}

// The format is taken by value and split into its two fields.
CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, AmountFormat format, bool keepZero) {
    return RoundDecimalToText(amount, out, format.decimals, format.roundingType, keepZero);
}
