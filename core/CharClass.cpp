#include "core/CharClass.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

namespace {

// Characters of windows-1252 bytes 0x80-0x9F; the undefined bytes stand for the
// C1 control of the same value, as the system's ANSI conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t AnsiByteToUnit(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
}

// The windows-1252 byte of a character, or -1 when the code page has none.
int UnitToAnsiByte(UChar32 c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

// One-to-one simple case mapping of a unit; a mapping that leaves the BMP keeps the unit.
char16_t MapUnit(char16_t ch, UChar32 (*map)(UChar32)) {
    if (ch >= 0xD800 && ch <= 0xDFFF) return ch;
    UChar32 m = map(ch);
    return m <= 0xFFFF ? char16_t(m) : ch;
}

struct AnsiCaseTables {
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
    AnsiCaseTables() {
        for (int b = 0; b < 256; ++b) {
            char16_t u = AnsiByteToUnit(static_cast<unsigned char>(b));
            int up = UnitToAnsiByte(u_toupper(u));
            int lo = UnitToAnsiByte(u_tolower(u));
            upper[b] = static_cast<unsigned char>(up < 0 ? b : up);
            lower[b] = static_cast<unsigned char>(lo < 0 ? b : lo);
        }
    }
};

const AnsiCaseTables& CaseTables() {
    static const AnsiCaseTables tables;
    return tables;
}

char16_t AnsiUnit(char ch) {
    return AnsiByteToUnit(static_cast<unsigned char>(ch));
}

} // namespace

bool IsDigitW(char16_t ch) {
    return u_isdigit(ch) != 0;
}
bool IsLetterW(char16_t ch) {
    return u_isalpha(ch) != 0;
}
bool IsLetterOrDigitW(char16_t ch) {
    return u_isalnum(ch) != 0;
}
bool IsLowerW(char16_t ch) {
    return u_islower(ch) != 0;
}
bool IsUpperW(char16_t ch) {
    return u_isupper(ch) != 0;
}

// Punctuation in the run-time's sense: marks and symbols, so that for ASCII it is
// exactly the printable characters that are neither letters, digits nor blank.
bool IsPunctuationW(char16_t ch) {
    if (u_ispunct(ch)) return true;
    int8_t type = u_charType(ch);
    return type == U_MATH_SYMBOL || type == U_CURRENCY_SYMBOL || type == U_MODIFIER_SYMBOL ||
           type == U_OTHER_SYMBOL;
}

char16_t ToUpperW(char16_t ch) {
    return MapUnit(ch, u_toupper);
}
char16_t ToLowerW(char16_t ch) {
    return MapUnit(ch, u_tolower);
}

void UpperCaseBufferW(char16_t* p, size_t n) {
    if (!p) return;
    for (size_t i = 0; i < n; ++i)
        p[i] = ToUpperW(p[i]);
}

void LowerCaseBufferW(char16_t* p, size_t n) {
    if (!p) return;
    for (size_t i = 0; i < n; ++i)
        p[i] = ToLowerW(p[i]);
}

bool IsCharAlphaA(char ch) {
    return u_isalpha(AnsiUnit(ch)) != 0;
}
bool IsCharAlphaNumericA(char ch) {
    return u_isalnum(AnsiUnit(ch)) != 0;
}
bool IsCharLowerA(char ch) {
    return u_islower(AnsiUnit(ch)) != 0;
}
bool IsCharUpperA(char ch) {
    return u_isupper(AnsiUnit(ch)) != 0;
}
bool IsDigitA(char ch) {
    return ch >= '0' && ch <= '9';
}

void UpperCaseBufferA(char* p, size_t n) {
    if (!p) return;
    const auto& t = CaseTables().upper;
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<char>(t[static_cast<unsigned char>(p[i])]);
}

void LowerCaseBufferA(char* p, size_t n) {
    if (!p) return;
    const auto& t = CaseTables().lower;
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<char>(t[static_cast<unsigned char>(p[i])]);
}
