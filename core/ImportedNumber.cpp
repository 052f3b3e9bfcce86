#include "core/ImportedNumber.h"

#include "core/CharClass.h"

#include <string_view>

namespace {

CStringW ToText(std::u16string_view units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// The length of the number at the start of s: a sign, digits and one point,
// with at least one digit; 0 when s starts with none.
size_t NumberLength(std::u16string_view s) {
    size_t i = !s.empty() && (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= u'0' && s[i] <= u'9')
            digit = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    return digit ? i : 0;
}

// Blanks as other programs write them around and inside a value.
bool IsImportBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u202f';
}

} // namespace

ImportedNumber ReadImportedNumber(const CStringW& text) {
    std::u16string_view s = text.Units();
    while (!s.empty() && IsImportBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsImportBlank(s.back()))
        s.remove_suffix(1);
    ImportedNumber read;
    read.trimmed = ToText(s);
    if (s.empty()) return read;
    const size_t length = NumberLength(s);
    read.kind = ImportedNumber::kNotANumber;
    if (length == 0) return read;
    std::u16string_view rest = s.substr(length);
    // A leading plus is the sign of a positive number, as banks write credits;
    // the number is kept without it.
    const std::u16string_view number = s[0] == u'+' ? s.substr(1, length - 1) : s.substr(0, length);
    if (rest.empty()) {
        read.kind = ImportedNumber::kNumber;
        read.number = ToText(number);
        return read;
    }
    // "12abc" and "12.50.3" go on without a blank: one token that is no number.
    if (!IsImportBlank(rest.front())) return read;
    while (!rest.empty() && IsImportBlank(rest.front()))
        rest.remove_prefix(1);
    for (char16_t c : rest)
        if (IsImportBlank(c) || IsDigitW(c)) return read;
    read.kind = ImportedNumber::kNumberAndWord;
    read.number = ToText(number);
    return read;
}
