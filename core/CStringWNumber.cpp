// The number members of CStringW: reading and writing numbers and amounts,
// the user's separators, typed input, number masks, the MD5 digest; and the
// Base32 encoder.

#include "core/CStringW.h"

#include "core/AmountDecimal.h"
#include "core/CharClass.h"
#include "core/ImportedNumber.h"
#include "core/LocaleInfo.h"
#include "core/NumberText.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

constexpr char16_t kPoint = u'.';
constexpr char16_t kMinus = u'-';
constexpr char16_t kBlank = u' ';

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsCSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// strtod in the "C" locale, whatever LC_NUMERIC the process runs with.
double ReadDoubleC(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!cLocale) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}

// The units of the text up to the first one that cannot belong to a number
// (a zero or non-ASCII unit), as bytes.
std::string AsciiPrefix(std::u16string_view s) {
    std::string bytes;
    bytes.reserve(s.size());
    for (char16_t c : s) {
        if (c == 0 || c > 0x7F) break;
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

// Plain decimal digits with '-' for negatives; INT_MIN included.
unsigned FormatInt(int value, char16_t* out) {
    char16_t digits[12];
    unsigned n = 0;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    unsigned k = 0;
    if (value < 0) out[k++] = kMinus;
    while (n > 0)
        out[k++] = digits[--n];
    return k;
}

} // namespace

// The leading integer of the text as the C run-time reads it in base 10,
// saturated to the int range.
int ReadLeadingInt(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && IsCSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == kMinus)) negative = s[i++] == kMinus;
    const long long bound = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - u'0');
        if (value > bound) value = bound; // keep reading the digits, the value stays saturated
    }
    return static_cast<int>(negative ? -value : value);
}

// ---------------------------------------------------------------------------
// Reading numbers

int CStringW::ToLong() const {
    return ReadLeadingInt(Units());
}

int CStringW::ToInt() const {
    return ReadLeadingInt(Units());
}

double CStringW::ToDouble() const {
    if (!HasText()) return 0;
    return ReadDoubleC(AsciiPrefix(Units()).c_str());
}

AmountDecimal& CStringW::ToDecimal(AmountDecimal& out) const {
    // SetText sets the whole value, whatever out held before.
    return out.SetText(*this);
}

int CStringW::ToHundredths() const {
    CStringW copy(*this);
    // A typed width "2,5" means 2.5 to a user whose decimal mark is the comma;
    // only a text without a point can hold the user's decimal mark.
    if (!copy.ContainsChar(kPoint)) {
        const char16_t d = UserDecimalMark();
        if (d != kPoint) copy.ReplaceChar(d, kPoint);
    }
    copy.KeepNumberChars();
    AmountDecimal value;
    copy.ToDecimal(value);
    AmountDecimal hundred;
    hundred.SetInt(100);
    value *= hundred;
    CStringW text;
    RoundDecimalToText(value, text, 0, 2, true);
    return text.ToLong();
}

bool CStringW::KeepNumberChars() {
    return KeepOnlyChars(CStringW(u"-.1234567890"));
}

// ---------------------------------------------------------------------------
// Writing numbers

void CStringW::SetInt(int value, bool zeroAsDigit) {
    if (value == 0 && !zeroAsDigit) {
        Clear();
        return;
    }
    char16_t buffer[12];
    SetText(buffer, FormatInt(value, buffer));
}

void CStringW::SetDecimal(const AmountDecimal& amount, int decimals, int roundingType, bool keepZero) {
    RoundDecimalToText(amount, *this, decimals, roundingType, keepZero);
}

void CStringW::SetDouble(double value, int decimals, int roundingType, bool keepZero) {
    AmountDecimal amount;
    amount.SetDouble(value);
    SetDecimal(amount, decimals, roundingType, keepZero);
}

void CStringW::SetDecimalToUnit(const AmountDecimal& amount, int decimals, int roundingType,
                                const CStringW& unit, bool keepZero) {
    AmountDecimal rounded = amount;
    if (unit.HasText()) {
        AmountDecimal u;
        unit.ToDecimal(u);
        if (AmountDecimal() < u) {
            AmountDecimal q;
            DecimalQuotient(q, amount, u);
            CStringW whole;
            whole.SetDecimal(q, 0, roundingType, false);
            whole.ToDecimal(q);
            DecimalProduct(rounded, q, u);
        }
    }
    SetDecimal(rounded, decimals, roundingType, keepZero);
}

void CStringW::SetCentimetres(int hundredths) {
    // hundredths / 100 is exact in decimal; no need to pass through a double.
    AmountDecimal value, hundred;
    value.SetInt(hundredths);
    hundred.SetInt(100);
    value /= hundred;
    SetDecimal(value, 2, 2, true);
    Append(CStringW(u" cm"));
}

bool CStringW::ApplyAmountOp(const CStringW& other, int decimals, int roundingType, int op) {
    if (op == 0) {
        Assign(other);
        return true;
    }
    if (op == 3) {
        Clear();
        return true;
    }
    AmountDecimal result;
    result.SetText(*this);
    if (op == 1 || op == 2) {
        AmountDecimal operand;
        operand.SetText(other);
        if (op == 1)
            result += operand;
        else
            result -= operand;
    }
    if (result.IsZero())
        Clear();
    else
        SetDecimal(result, decimals, roundingType, false);
    return true;
}

bool CStringW::AddAmount(const CStringW& other, int decimals, int roundingType) {
    return ApplyAmountOp(other, decimals, roundingType, 1);
}

bool CStringW::SubtractAmount(const CStringW& other, int decimals, int roundingType) {
    return ApplyAmountOp(other, decimals, roundingType, 2);
}

// ---------------------------------------------------------------------------
// The user's separators and typed input

void CStringW::ApplyLocaleDecimalPoint() {
    if (!GetLocaleInfoCache()) return;
    const char16_t d = UserDecimalMark();
    if (d != kPoint) ReplaceChar(kPoint, d);
}

void CStringW::InsertThousandsSeparators() {
    const char16_t sep = UserThousandsMark();
    unsigned n = GetLength();
    unsigned point = 0;
    if (FindChar(kPoint, point)) {
        n = point;
        ApplyLocaleDecimalPoint();
    }
    if (sep == 0 || n <= 3) return;
    const bool negative = GetAt(0) == kMinus;
    // Right to left, so the positions still to come stay valid.
    std::u16string s(Units());
    for (unsigned k = n - 3; k > 0; k = k > 3 ? k - 3 : 0) {
        if (k == 1 && negative) break;
        s.insert(s.begin() + k, sep);
    }
    SetText(s.data(), unsigned(s.size()));
}

void CStringW::NormalizeFullWidth(char16_t decimalChar) {
    const unsigned n = GetLength();
    const char16_t* p = GetData();
    auto isWide = [](char16_t c) {
        return (c >= 0xFF10 && c <= 0xFF19) || c == 0xFF0D || c == 0x3002 || c == 0xFF0E;
    };
    unsigned i = 0;
    while (i < n && !isWide(p[i]))
        ++i;
    if (i == n || !MakeUnique()) return;
    char16_t* q = Chars();
    for (; i < n; ++i) {
        const char16_t c = q[i];
        if (c >= 0xFF10 && c <= 0xFF19)
            q[i] = char16_t(u'0' + (c - 0xFF10));
        else if (c == 0xFF0D)
            q[i] = kMinus;
        else if ((c == 0x3002 || c == 0xFF0E) && decimalChar != 0)
            q[i] = decimalChar;
    }
}

namespace {

bool IsBlankMark(char16_t c) {
    return c == u' ' || c == u'\u00a0' || c == u'\u202f';
}

// The user's marks of a typed number made plain: full-width digits, the
// user's decimal mark as '.', and one other punctuation mark taken as the
// decimal mark the user typed. Strict: only a mark between two digits is a
// decimal mark, so that "+12" or "$12" is not read as 0.12.
void NormalizeNumberMarks(CStringW& text, bool strict) {
    const char16_t d = UserDecimalMark();
    text.NormalizeFullWidth(d);
    if (d != kPoint) text.ReplaceChar(d, kPoint);
    const std::u16string_view s = text.Units();
    unsigned count = 0;
    char16_t mark = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == kBlank || c == kMinus || c == kPoint || !IsPunctuationW(c)) continue;
        ++count;
        mark = c;
        if (strict && !(i > 0 && i + 1 < s.size() && IsAsciiDigit(s[i - 1]) && IsAsciiDigit(s[i + 1])))
            return;
    }
    if (count == 1) text.ReplaceChar(mark, kPoint);
}

// The thousands separator out of the whole part of a typed number. It stands
// only between groups of three digits, as the imports read it: one elsewhere
// makes no number ("1'25.00" is not 125). A blank separator only between
// digits: elsewhere it parts the number from the word after it.
bool RemoveThousandsSeparator(CStringW& text, char16_t sep, char16_t decimal) {
    const std::u16string_view s = text.Units();
    const size_t decimalAt = s.find(decimal);
    std::u16string kept;
    kept.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (i < decimalAt && IsAsciiDigit(s[i])) {
            for (const size_t end = i + GroupedDigitsLength(s.substr(i), sep); i < end; ++i)
                if (s[i] != sep) kept.push_back(s[i]);
            continue;
        }
        const bool between = i > 0 && i + 1 < s.size() && IsAsciiDigit(s[i - 1]) && IsAsciiDigit(s[i + 1]);
        if (i < decimalAt && s[i] == sep && (between || !IsBlankMark(sep))) return false;
        kept.push_back(s[i++]);
    }
    text.SetText(kept.data(), unsigned(kept.size()));
    return true;
}

} // namespace

void CStringW::NormalizeNumberInput() {
    if (!HasText()) return;
    NormalizeNumberMarks(*this, false);
    CutAtNonNumeric();
}

bool CStringW::NormalizeFormattedNumber() {
    CStringW number(*this);
    // Full-width digits count in the groups of three as plain ones do.
    number.NormalizeFullWidth(UserDecimalMark());
    const char16_t sep = UserThousandsMark();
    if (sep != 0 && sep != UserDecimalMark() && !RemoveThousandsSeparator(number, sep, UserDecimalMark()))
        return false;
    // A leading plus is the sign the user typed, not a decimal mark.
    std::u16string_view s = number.Units();
    const size_t first = s.find_first_not_of(u" \t");
    if (first != std::u16string_view::npos && s[first] == u'+' && first + 1 < s.size() &&
        IsAsciiDigit(s[first + 1]))
        number.DeleteRange(unsigned(first), unsigned(first + 1));
    NormalizeNumberMarks(number, true);
    // Read whole, as an import reads it: cutting "12abc" or "1,234.50" short
    // would store another amount than the one typed. The marks are plain by
    // now; the user's form read again would take "1,234,567", typed with
    // decimal commas, for a number.
    const ImportedNumber read = ReadPlainImportedNumber(number);
    if (read.kind == ImportedNumber::kNotANumber) return false;
    *this = read.number;
    return true;
}

void CStringW::CutAtNonNumeric() {
    TrimChar(kBlank);
    const std::u16string_view s = Units();
    bool pointSeen = false;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (IsAsciiDigit(c)) continue;
        if (c == kMinus && i == 0) continue;
        if (c == kPoint && !pointSeen) {
            pointSeen = true;
            continue;
        }
        break;
    }
    if (i < s.size()) Truncate(unsigned(i));
}

namespace {

void ApplyMask(CStringW& text, const CStringW& mask, int roundingType, bool thousands) {
    if (!mask.HasText()) {
        if (thousands)
            text.InsertThousandsSeparators();
        else
            text.ApplyLocaleDecimalPoint();
        return;
    }
    const std::u16string_view m = mask.Units();
    size_t pos = m.find(u"#.");
    if (pos == std::u16string_view::npos) pos = m.find(u"0.");
    if (pos == std::u16string_view::npos) return;
    size_t end = pos + 2;
    while (end < m.size() && m[end] == u'0')
        ++end;
    const int decimals = int(end - pos - 2);

    AmountDecimal value;
    text.ToDecimal(value);
    CStringW number;
    number.SetDecimal(value, decimals, roundingType, false);
    if (thousands)
        number.InsertThousandsSeparators();
    else
        number.ApplyLocaleDecimalPoint();
    // The token is the first of its kind in the mask, so replacing at pos is
    // replacing its first occurrence.
    CStringW result(mask);
    result.ReplaceRange(unsigned(pos), unsigned(end), number);
    text = result;
}

} // namespace

void CStringW::FormatWithMask(const CStringW& mask, int roundingType) {
    ApplyMask(*this, mask, roundingType, true);
}

void CStringW::FormatWithMaskPlain(const CStringW& mask, int roundingType) {
    ApplyMask(*this, mask, roundingType, false);
}

// ---------------------------------------------------------------------------
// Digest

void CStringW::GetMd5Hex(CStringW& out, bool upperCase) const {
    out.Clear();
    if (!HasText()) return;
    // The digest is defined on the stored form: UTF-16, low byte first.
    const std::u16string_view s = Units();
    std::string bytes;
    bytes.reserve(s.size() * 2);
    for (char16_t c : s) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    CryptoPP::Weak::MD5 md5;
    unsigned char digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.CalculateDigest(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const char* hex = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char16_t text[2 * CryptoPP::Weak::MD5::DIGESTSIZE];
    for (unsigned i = 0; i < CryptoPP::Weak::MD5::DIGESTSIZE; ++i) {
        text[2 * i] = char16_t(hex[digest[i] >> 4]);
        text[2 * i + 1] = char16_t(hex[digest[i] & 0x0F]);
    }
    out.SetText(text, 2 * CryptoPP::Weak::MD5::DIGESTSIZE);
}

// ---------------------------------------------------------------------------
// Free helpers

int GetRoundingTypeTextId(int roundingType) {
    switch (roundingType) {
    case 0:
        return 3627;
    case 1:
        return 3628;
    case 2:
        return 3625;
    case 3:
        return 3626;
    default:
        return 0;
    }
}

char Base32Char(unsigned value) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    return value < 32 ? kAlphabet[value] : ' ';
}

CStringW EncodeBase32(const unsigned char* data, int length) {
    CStringW out;
    if (!data || length <= 0) return out;
    std::u16string text;
    text.reserve(size_t(length) * 8 / 5 + 1);
    unsigned bits = 0;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        bits |= unsigned(data[i]) << count;
        count += 8;
        while (count >= 5) {
            text.push_back(char16_t(Base32Char(bits & 31)));
            bits >>= 5;
            count -= 5;
        }
    }
    if (count > 0) text.push_back(char16_t(Base32Char(bits & 31)));
    out.SetText(text.data(), unsigned(text.size()));
    return out;
}
