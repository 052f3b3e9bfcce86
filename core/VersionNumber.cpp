/*
 * Parses, prints and orders versions of up to four dot-separated numbers. The text constructor
 * checks the whole trimmed text before writing any part, so a rejected text leaves every part 0.
 * ToText and Compare both read the parts in the order major, minor, release, extra.
 */
#include "core/VersionNumber.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>

VersionNumber::VersionNumber(const CStringW& text) {
    CStringW trimmed(text);
    trimmed.TrimChar(u' ');
    const char16_t* p = trimmed.GetData();
    const unsigned n = trimmed.GetLength();
    // A text of two characters or fewer is rejected.
    if (n <= 2) return;
    int dots = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (p[i] == u'.')
            ++dots;
        else if (p[i] < u'0' || p[i] > u'9')
            return;
    }
    // Any other dot count is rejected. With two dots, extra stays 0.
    if (dots != 2 && dots != 3) return;
    int* parts[] = {&major, &minor, &release, &extra};
    int field = 0;
    long long value = 0;
    // The pass at i == n closes the last field, so "1.20.3" gives 1, 20 and 3.
    for (unsigned i = 0; i <= n; ++i) {
        if (i == n || p[i] == u'.') {
            *parts[field++] = int(value);
            value = 0;
        } else if (value < INT_MAX) {
            // Saturates: a field of many digits reads as the largest int.
            value = std::min<long long>(value * 10 + (p[i] - u'0'), INT_MAX);
        }
    }
}

CStringW VersionNumber::ToText() const {
    std::string text;
    const int shown[] = {major, minor, release, extra};
    for (int i = 0; i < (extra != 0 ? 4 : 3); ++i) {
        if (i > 0) text.push_back('.');
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, shown[i]);
        text.append(digits, result.ptr);
    }
    CStringW out;
    out.SetFromBytes(text.data(), unsigned(text.size()));
    return out;
}

int VersionNumber::Compare(const VersionNumber& other) const {
    const int mine[] = {major, minor, release, extra};
    const int theirs[] = {other.major, other.minor, other.release, other.extra};
    // The first part that differs decides, so 1.10.0 is above 1.9.5 because 10 > 9.
    for (int i = 0; i < 4; ++i)
        if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
    return 0;
}
