#include "core/AmountDecimal.h"

#include "core/CStringA.h"
#include "core/CStringW.h"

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

decContext MakeDecimal128Context() {
    decContext context;
    decContextDefault(&context, DEC_INIT_DECIMAL128);
    return context;
}

decNumber MakeInt(int value) {
    decNumber n;
    decNumberFromInt32(&n, value);
    return n;
}

// Sets the exponent of `value` to `exponent`, rounding the coefficient with the
// context's rounding; a result that needs more digits than the context has is
// not-a-number.
void Rescale(decNumber& result, const decNumber& value, long long exponent, decContext& context) {
    // Beyond the library's exponent range the rescale is refused as invalid (a
    // not-a-number), which is what an absurd decimals count should give; the
    // clamp only keeps the value an int.
    const long long limit = 1000000000LL;
    const decNumber scale = MakeInt(static_cast<int>(std::clamp(exponent, -limit, limit)));
    decNumberRescale(&result, &value, &scale, &context);
}

// The rounding of RoundDecimalToText, without the text.
decNumber RoundToDecimals(const decNumber& amount, int decimals, int roundingType) {
    decContext first = MakeDecimal128Context();
    decContext last = MakeDecimal128Context();
    if (roundingType == 1 || roundingType == 3) last.round = DEC_ROUND_HALF_UP;

    decNumber result;
    if (roundingType == 0 || roundingType == 1) {
        // Two steps: the value is first cut to two guard decimals, so that a
        // tail like ...496 counts as a tie (the behaviour of the old versions).
        decNumber guarded;
        Rescale(guarded, amount, -(static_cast<long long>(decimals) + 2), first);
        Rescale(result, guarded, -static_cast<long long>(decimals), last);
    } else {
        Rescale(result, amount, -static_cast<long long>(decimals), last);
    }
    return result;
}

// The value in plain digits (sign, integer part, and a decimal part when the
// exponent is negative), built from the coefficient and the exponent: the
// library's own text switches to exponent form below 1E-6 and for positive
// exponents, and "1E-8" would read back as 1. Empty for the empty text.
std::string FormatNumber(const decNumber& value, bool keepZero) {
    if (decNumberIsSpecial(&value)) return {};
    if (decNumberIsZero(&value) && !keepZero) return {};
    uint8_t bcd[DECNUMDIGITS];
    decNumberGetBCD(&value, bcd);
    std::string digits;
    digits.reserve(std::size_t(value.digits));
    for (int i = 0; i < value.digits; ++i)
        digits.push_back(char('0' + bcd[i]));
    std::string text = decNumberIsNegative(&value) ? "-" : "";
    if (value.exponent >= 0) {
        text += digits;
        // A zero coefficient stays "0" whatever its exponent.
        if (!decNumberIsZero(&value)) text.append(std::size_t(value.exponent), '0');
        return text;
    }
    const std::size_t decimals = std::size_t(-static_cast<long long>(value.exponent));
    if (digits.size() > decimals) {
        text += digits.substr(0, digits.size() - decimals);
        text += '.';
        text += digits.substr(digits.size() - decimals);
    } else {
        text += "0.";
        text.append(decimals - digits.size(), '0');
        text += digits;
    }
    return text;
}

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
    const long long bound = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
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
    if ((magnitude >= 1 && magnitude <= 7 && magnitude == static_cast<int>(magnitude)) || magnitude == 10 ||
        magnitude == 100 || magnitude == 1000) {
        return SetInt(static_cast<int>(value));
    }
    // Fixed-point with six decimals, independent of the user's locale (the
    // C formatter would write a decimal comma under some locales). The widest
    // double needs 309 integer digits.
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {
        decNumberZero(&m_value);
        m_value.bits = DECNAN;
        return *this;
    }
    *r.ptr = '\0';
    return ParseNarrow(buffer);
}

AmountDecimal& AmountDecimal::SetText(const CStringWBase& text) {
    char buffer[kMaxTextUnits + 1];
    const char16_t* units = text.GetData();
    const unsigned length = units ? std::min(text.GetLength(), kMaxTextUnits) : 0;
    unsigned n = 0;
    // Each unit is cut to its low byte: number texts are ASCII; anything else
    // makes the text malformed (or, cut, another character).
    for (; n < length && units[n] != 0; ++n)
        buffer[n] = static_cast<char>(units[n] & 0xFF);
    buffer[n] = '\0';
    return ParseNarrow(buffer);
}

AmountDecimal& AmountDecimal::SetFromNarrow(const CStringA& text) {
    return ParseNarrow(text.GetData());
}

AmountDecimal& AmountDecimal::ParseNarrow(const char* text) {
    if (!text || !*text) {
        decNumberZero(&m_value);
        return *this;
    }
    // A syntax error leaves a quiet not-a-number in m_value (no traps).
    decNumberFromString(&m_value, text, &SharedDecimalContext());
    return *this;
}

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
    if (IsZero()) {
        out.m_value = m_value;
        return out;
    }
    const decNumber minusOne = MakeInt(-1);
    decNumberMultiply(&out.m_value, &m_value, &minusOne, &SharedDecimalContext());
    return out;
}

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
    AssignAscii(out, FormatNumber(m_value, keepZero));
    return out;
}

CStringW& AmountDecimal::ToTextDefault(CStringW& out) const {
    const AmountFormat format;
    return RoundDecimalToText(*this, out, format, false);
}

int AmountDecimal::ToInt() const {
    const AmountFormat format;
    const decNumber rounded = RoundToDecimals(m_value, format.decimals, format.roundingType);
    const std::string text = FormatNumber(rounded, false);
    return ReadSaturatedInt(text.data(), text.size());
}

namespace {

// The library's comparison: -1, 0 or 1, or `unordered` when either side is a
// not-a-number.
int CompareDecimal(const decNumber& a, const decNumber& b, int unordered) {
    decNumber result;
    decNumberCompare(&result, &a, &b, &SharedDecimalContext());
    if (decNumberIsNaN(&result)) return unordered;
    if (decNumberIsZero(&result)) return 0;
    return decNumberIsNegative(&result) ? -1 : 1;
}

} // namespace

bool operator==(const AmountDecimal& a, const AmountDecimal& b) {
    if (decNumberIsSpecial(&a.m_value) || decNumberIsSpecial(&b.m_value)) return false;
    return CompareDecimal(a.m_value, b.m_value, 2) == 0;
}

bool operator<(const AmountDecimal& a, const AmountDecimal& b) {
    return CompareDecimal(a.m_value, b.m_value, 2) == -1;
}

AmountDecimal& DecimalSum(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    decNumberAdd(&out.m_value, &a.m_value, &b.m_value, &SharedDecimalContext());
    return out;
}

AmountDecimal& DecimalDifference(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    decNumberSubtract(&out.m_value, &a.m_value, &b.m_value, &SharedDecimalContext());
    return out;
}

AmountDecimal& DecimalProduct(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    decNumberMultiply(&out.m_value, &a.m_value, &b.m_value, &SharedDecimalContext());
    return out;
}

AmountDecimal& DecimalQuotient(AmountDecimal& out, const AmountDecimal& a, const AmountDecimal& b) {
    decNumberDivide(&out.m_value, &a.m_value, &b.m_value, &SharedDecimalContext());
    return out;
}

CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, int decimals, int roundingType,
                             bool keepZero) {
    const decNumber rounded = RoundToDecimals(amount.m_value, decimals, roundingType);
    AssignAscii(out, FormatNumber(rounded, keepZero));
    return out;
}

CStringW& RoundDecimalToText(const AmountDecimal& amount, CStringW& out, AmountFormat format, bool keepZero) {
    return RoundDecimalToText(amount, out, format.decimals, format.roundingType, keepZero);
}
