// The number members of CStringA. Readers and the measure writers follow the
// C run-time (strtol, strtod, fixed-point printing, always with '.'); amounts
// are computed in decimal, as everywhere else in the program.

#include "core/CStringA.h"

#include "core/AmountDecimal.h"
#include "core/LocaleInfo.h"

// Crypto++ puts MD5 in its Weak namespace, which this macro must enable before the header is
// included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

constexpr char kPoint = '.';
constexpr char kMinus = '-';
constexpr char kApostrophe = '\'';

// Decimals beyond this add nothing to any double (its exact value ends sooner).
constexpr int kMaxDoubleDecimals = 1100;

std::string_view Bytes(const CStringA& t) {
    return t.GetData() ? std::string_view(t.GetData(), t.GetLength()) : std::string_view();
}

// The bytes before the first zero byte: what the C run-time readers see.
const char* CText(const CStringA& t) {
    // Without storage the readers get an empty C string instead of a null pointer.
    return t.GetData() ? t.GetData() : "";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsCSpace(char c) {
    // The same six bytes that isspace accepts in the "C" locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The user's decimal separator as a byte; '.' without the cache or when the locale gives none.
char UserDecimalChar() {
    const LocaleInfo* cache = GetLocaleInfoCache();
    if (!cache || cache->DecimalSeparatorA().empty()) return kPoint;
    return cache->DecimalSeparatorA()[0];
}

// The user's thousands separator; the apostrophe without the cache, 0 when the locale gives none.
char UserThousandsChar() {
    const LocaleInfo* cache = GetLocaleInfoCache();
    if (!cache) return kApostrophe;
    return cache->ThousandsSeparatorA().empty() ? 0 : cache->ThousandsSeparatorA()[0];
}

// Example: " +12abc" gives 12 and "-99999999999" gives INT_MIN. The value stops growing at the
// bound, 2147483648 for a minus sign, so the negation lands exactly on INT_MIN. Text without
// digits gives 0.
int ReadLeadingInt(const char* s) {
    while (IsCSpace(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == kMinus) negative = *s++ == kMinus;
    const long long bound = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; IsDigit(*s); ++s) {
        value = value * 10 + (*s - '0');
        if (value > bound) value = bound;
    }
    return static_cast<int>(negative ? -value : value);
}

double ReadDoubleC(const char* text) {
    // The "C" locale is created once, so strtod_l always reads '.' as the point. If it cannot be
    // created, plain strtod follows the process locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!cLocale) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}

// The leading decimal number of the text as strtod would take it (blanks,
// sign, digits, point, digits, exponent); "" when there is none.
std::string LeadingNumber(const char* s) {
    // Example: "  -1.5e3x" gives "-1.5e3". "1e" gives "1", since an exponent without digits is not
    // taken. "-.5" is kept, while "." alone gives "".
    while (IsCSpace(*s))
        ++s;
    const char* start = s;
    if (*s == '+' || *s == kMinus) ++s;
    const char* digitsStart = s;
    while (IsDigit(*s))
        ++s;
    bool any = s != digitsStart;
    if (*s == kPoint) {
        const char* fraction = ++s;
        while (IsDigit(*s))
            ++s;
        any = any || s != fraction;
    }
    if (!any) return {};
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == kMinus) ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            s = e;
        }
    }
    return std::string(start, s);
}

void ReadAmount(const CStringA& text, AmountDecimal& out) {
    // Only the leading number reaches the decimal, so "12.50 kg" reads as 12.50.
    CStringA number(LeadingNumber(CText(text)).c_str());
    out.SetFromNarrow(number);
}

// A wide number text (ASCII only) as bytes.
void AssignAscii(CStringA& out, const CStringWBase& text) {
    // Each 16-bit unit keeps only its low byte, which leaves ASCII digits, signs and points as
    // they are.
    std::string bytes;
    bytes.reserve(text.GetLength());
    for (unsigned i = 0; i < text.GetLength(); ++i)
        bytes.push_back(static_cast<char>(text.GetData()[i]));
    out.SetText(bytes.data(), unsigned(bytes.size()));
}

// Fixed-point with `decimals` places and '.', whatever the process locale.
std::string FixedText(double value, int decimals) {
    // The buffer has room for the up to 309 integer digits of a double plus sign, point and
    // decimals. A failed conversion gives "".
    std::string buffer(size_t(340 + decimals), '\0');
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    buffer.resize(r.ec == std::errc() ? size_t(r.ptr - buffer.data()) : 0);
    return buffer;
}

double ReadFixed(const std::string& text) {
    double value = 0;
    // Text that does not parse leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// ---------------------------------------------------------------------------
// Reading numbers

int CStringA::ToLong() const {
    return ReadLeadingInt(CText(*this));
}

int CStringA::ToInt() const {
    return ReadLeadingInt(CText(*this));
}

double CStringA::ToDouble() const {
    return ReadDoubleC(CText(*this));
}

int CStringA::ToHundredths() const {
    // NaN gives 0, and products beyond the int range clamp before the cast.
    const double value = ReadDoubleC(CText(*this)) * 100;
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    // Cut toward zero, but a product that misses an integer only by the
    // error of binary fractions (1.15 * 100 = 114.999...) is that integer.
    const double nearest = std::nearbyint(value);
    if (std::fabs(value - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(value))) return int(nearest);
    // Example: "1.999" gives 199.9, too far from 200, so it is cut to 199; "-2.5" gives -250.
    return int(std::trunc(value));
}

// ---------------------------------------------------------------------------
// Writing numbers

void CStringA::SetInt(int value, bool zeroAsDigit) {
    if (value == 0 && !zeroAsDigit) {
        Clear();
        return;
    }
    // 12 bytes hold "-2147483648".
    char buffer[12];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetText(buffer, unsigned(r.ptr - buffer));
}

void CStringA::SetDouble(double value, int decimals, int roundingType, bool keepZero) {
    Clear();
    if (std::isnan(value)) return;
    // The Part's clamp is 1e22 on top; the same on the negative side keeps
    // the text finite either way.
    if (value > 1e22) value = 1e22;
    if (value < -1e22) value = -1e22;
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDoubleDecimals) decimals = kMaxDoubleDecimals;
    // decimals is held between 0 and kMaxDoubleDecimals. A zero value gives an empty text unless
    // keepZero is set.
    if (value == 0 && !keepZero) return;

    // Two more places show whether the value lies exactly on a half.
    std::string text = FixedText(value, decimals + 2);
    const size_t n = text.size();
    // Example with decimals 2: 2.675 prints as "2.6750". Its 7 is odd, so "50" becomes "60" and
    // 2.676 prints "2.68". With decimals 0, "2.50" skips the point, finds the even 2 and prints
    // "2". Types 1 and 3 always step away from zero: "-2.6750" becomes "-2.6760".
    if (n >= 3 && text[n - 2] == '5' && text[n - 1] == '0') {
        bool up = roundingType == 1 || roundingType == 3;
        if (!up) {
            size_t k = n - 3;
            if (text[k] == kPoint) --k;
            up = (text[k] - '0') % 2 != 0; // half to even
        }
        text[n - 2] = up ? '6' : '4';
        value = ReadFixed(text);
    }
    text = FixedText(value, decimals);
    // Text made only of '-', '0' and '.', such as "-0.00" for -0.001, leaves the text empty unless
    // keepZero is set.
    if (!keepZero && text.find_first_not_of("-0.") == std::string::npos) return;
    SetText(text.data(), unsigned(text.size()));
}

void CStringA::SetDoubleToUnit(double value, int decimals, int roundingType, const CStringA& unit,
                               bool keepZero) {
    // The value is first moved to the nearest multiple of the unit: 7.3 with unit "0.5" gives
    // 14.6, rounded to 15, so 7.5. A unit that is not positive leaves the value unchanged.
    if (unit.HasText()) {
        const double u = unit.ToDouble();
        if (u > 0) {
            CStringA whole;
            whole.SetDouble(value / u, 0, roundingType, false);
            value = whole.ToDouble() * u;
        }
    }
    SetDouble(value, decimals, roundingType, keepZero);
}

void CStringA::SetCentimetres(int hundredths) {
    // Example: 1234 gives "12.34 cm", and 0 gives "0.00 cm" since keepZero is set.
    SetDouble(hundredths / 100.0, 2, 2, true);
    Append(CStringA(" cm"));
}

bool CStringA::ApplyAmountOp(const CStringA& other, int decimals, int roundingType, int op) {
    // op 0 copies other, 1 adds, 2 subtracts and 3 clears. Any other op only rounds the current
    // amount.
    if (op == 0) {
        Assign(other);
        return true;
    }
    if (op == 3) {
        Clear();
        return true;
    }
    AmountDecimal result;
    ReadAmount(*this, result);
    if (op == 1 || op == 2) {
        AmountDecimal operand;
        ReadAmount(other, operand);
        if (op == 1)
            result += operand;
        else
            result -= operand;
    }
    // A zero result leaves the text empty instead of writing "0".
    if (result.IsZero()) {
        Clear();
        return true;
    }
    CStringW text;
    RoundDecimalToText(result, text, decimals, roundingType, false);
    AssignAscii(*this, text);
    return true;
}

bool CStringA::AddAmount(const CStringA& other, int decimals, int roundingType) {
    return ApplyAmountOp(other, decimals, roundingType, 1);
}

bool CStringA::SubtractAmount(const CStringA& other, int decimals, int roundingType) {
    return ApplyAmountOp(other, decimals, roundingType, 2);
}

// ---------------------------------------------------------------------------
// The user's separators

void CStringA::ApplyLocaleDecimalPoint() {
    // Without the cache nothing changes. Only the first byte of the user's separator is used.
    if (!GetLocaleInfoCache()) return;
    const char d = UserDecimalChar();
    if (d != kPoint) ReplaceChar(kPoint, d);
}

void CStringA::DecimalSeparatorToPoint() {
    if (!GetLocaleInfoCache()) return;
    const char d = UserDecimalChar();
    if (d != kPoint) ReplaceChar(d, kPoint);
}

void CStringA::InsertThousandsSeparators() {
    const char sep = UserThousandsChar();
    // n ends at the first '.', or at the length. The point becomes the user's decimal byte before
    // any grouping, which keeps positions because both are one byte.
    unsigned n = GetLength();
    unsigned point = 0;
    if (FindChar(kPoint, point)) {
        n = point;
        ApplyLocaleDecimalPoint();
    }
    if (sep == 0 || n <= 3) return;
    const bool negative = GetAt(0) == kMinus;
    std::string s(Bytes(*this));
    // Separators go in from the right so earlier positions stay valid. Example with ',':
    // "-1234567.5" has n 8, and inserts at 5 and 2 give "-1,234,567.5". k 1 on a negative number
    // would follow the sign, so the loop stops.
    for (unsigned k = n - 3; k > 0; k = k > 3 ? k - 3 : 0) {
        if (k == 1 && negative) break;
        s.insert(s.begin() + k, sep);
    }
    SetText(s.data(), unsigned(s.size()));
}

void CStringA::NormalizeFormattedNumber() {
    const char sep = UserThousandsChar();
    // Example with '.' for thousands and ',' for decimals: "1.234,5" becomes "1234,5", then
    // "1234.5". A thousands byte equal to the decimal byte is not removed.
    if (sep != 0 && sep != UserDecimalChar()) RemoveChar(sep);
    DecimalSeparatorToPoint();
}

namespace {

void ApplyMask(CStringA& text, const CStringA& mask, int roundingType, bool thousands) {
    if (!mask.HasText()) {
        if (thousands)
            text.InsertThousandsSeparators();
        else
            text.ApplyLocaleDecimalPoint();
        return;
    }
    // "#." is searched for first, then "0.", and the zeros after the point give the decimals.
    // Example: mask "Total #.00" with "1234.567" gives "Total 1,234.57". A mask with neither
    // pattern leaves the text unchanged.
    const std::string_view m = Bytes(mask);
    size_t pos = m.find("#.");
    if (pos == std::string_view::npos) pos = m.find("0.");
    if (pos == std::string_view::npos) return;
    size_t end = pos + 2;
    while (end < m.size() && m[end] == '0')
        ++end;
    const int decimals = int(end - pos - 2);

    AmountDecimal value;
    value.SetFromNarrow(text);
    CStringW rounded;
    RoundDecimalToText(value, rounded, decimals, roundingType, false);
    CStringA number;
    AssignAscii(number, rounded);
    if (thousands)
        number.InsertThousandsSeparators();
    else
        number.ApplyLocaleDecimalPoint();
    CStringA result(mask);
    result.ReplaceRange(unsigned(pos), unsigned(end), number);
    text = result;
}

} // namespace

void CStringA::FormatWithMask(const CStringA& mask, int roundingType) {
    ApplyMask(*this, mask, roundingType, true);
}

void CStringA::FormatWithMaskPlain(const CStringA& mask, int roundingType) {
    ApplyMask(*this, mask, roundingType, false);
}

void CStringA::GetMd5Hex(CStringA& out, bool upperCase) const {
    // An empty text gives an empty out, not a digest. Otherwise all stored bytes are hashed, zero
    // bytes included, and written as 32 hex digits with the high nibble first.
    out.Clear();
    if (!HasText()) return;
    CryptoPP::Weak::MD5 md5;
    unsigned char digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.CalculateDigest(digest, reinterpret_cast<const unsigned char*>(GetData()), GetLength());
    const char* hex = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[2 * CryptoPP::Weak::MD5::DIGESTSIZE];
    for (unsigned i = 0; i < CryptoPP::Weak::MD5::DIGESTSIZE; ++i) {
        text[2 * i] = hex[digest[i] >> 4];
        text[2 * i + 1] = hex[digest[i] & 0x0F];
    }
    out.SetText(text, sizeof text);
}
