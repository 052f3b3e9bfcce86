#include "core/DecimalLibraryPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

decContext MakeDecimal128Context(enum rounding round) {
    decContext context;
    decContextDefault(&context, DEC_INIT_DECIMAL128);
    context.round = round;
    return context;
}

// Sets the exponent of `value` to `exponent`, rounding the coefficient with the
// context's rounding; a result that needs more digits than the context has is
// not-a-number.
void Rescale(decNumber& result, const decNumber& value, long long exponent, decContext& context) {
    // Beyond the library's exponent range the rescale is refused as invalid (a
    // not-a-number), which is what an absurd decimals count should give; the
    // clamp only keeps the value an int.
    const long long limit = 1000000000LL;
    decNumber scale;
    decNumberFromInt32(&scale, static_cast<int32_t>(std::clamp(exponent, -limit, limit)));
    decNumberRescale(&result, &value, &scale, &context);
}

} // namespace

void DecimalLibraryPath::Parse(decNumber& out, const char* text) {
    if (!text || !*text) {
        decNumberZero(&out);
        return;
    }
    // A syntax error leaves a quiet not-a-number (no traps).
    decNumberFromString(&out, text, &SharedDecimalContext());
}

void DecimalLibraryPath::Add(decNumber& out, const decNumber& a, const decNumber& b, bool subtract) {
    if (subtract)
        decNumberSubtract(&out, &a, &b, &SharedDecimalContext());
    else
        decNumberAdd(&out, &a, &b, &SharedDecimalContext());
}

void DecimalLibraryPath::Divide(decNumber& out, const decNumber& a, const decNumber& b) {
    decNumberDivide(&out, &a, &b, &SharedDecimalContext());
}

void DecimalLibraryPath::Round(decNumber& out, const decNumber& value, int decimals, int roundingType) {
    // The contexts' status flags are never read, so they may be shared.
    static decContext halfEven = MakeDecimal128Context(DEC_ROUND_HALF_EVEN);
    static decContext halfUp = MakeDecimal128Context(DEC_ROUND_HALF_UP);
    decContext& last = roundingType == 1 || roundingType == 3 ? halfUp : halfEven;
    if (roundingType == 0 || roundingType == 1) {
        // Two steps: the value is first cut to two guard decimals, so that a
        // tail like ...496 counts as a tie (the behaviour of the old versions).
        decNumber guarded;
        Rescale(guarded, value, -(static_cast<long long>(decimals) + 2), halfEven);
        Rescale(out, guarded, -static_cast<long long>(decimals), last);
    } else {
        Rescale(out, value, -static_cast<long long>(decimals), last);
    }
}

// Built from the coefficient and the exponent: the library's own text switches
// to exponent form below 1E-6 and for positive exponents, and "1E-8" would read
// back as 1.
std::string DecimalLibraryPath::Format(const decNumber& value, bool keepZero) {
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
