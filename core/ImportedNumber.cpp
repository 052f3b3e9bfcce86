#include "core/ImportedNumber.h"

#include "core/CharClass.h"
#include "core/LocaleInfo.h"

#include <string>
#include <string_view>

namespace {

CStringW ToText(std::u16string_view units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

size_t SignLength(std::u16string_view s) {
    return !s.empty() && (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
}

// The length of the number at the start of s: a sign, digits and one point,
// with at least one digit; 0 when s starts with none.
size_t PlainNumberLength(std::u16string_view s) {
    size_t i = SignLength(s);
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (IsAsciiDigit(s[i]))
            digit = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    return digit ? i : 0;
}

// The length of the number at the start of s as the program shows one: a
// sign, the whole part (GroupedDigitsLength), then the decimal mark with
// digits; 0 when s starts with none.
size_t ShownNumberLength(std::u16string_view s, char16_t decimal, char16_t thousands) {
    size_t i = SignLength(s);
    const size_t whole = GroupedDigitsLength(s.substr(i), thousands);
    if (whole == 0) return 0;
    i += whole;
    if (i + 1 < s.size() && s[i] == decimal && IsAsciiDigit(s[i + 1])) {
        i += 2;
        while (i < s.size() && IsAsciiDigit(s[i]))
            ++i;
    }
    return i;
}

// Blanks as other programs write them around and inside a value.
bool IsImportBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u202f';
}

std::u16string_view Trimmed(const CStringW& text) {
    std::u16string_view s = text.Units();
    while (!s.empty() && IsImportBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsImportBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// What s is once a number of `length` units is read at its start: the number
// alone, the number and one word after blanks, or no number.
ImportedNumber::Kind KindAfter(std::u16string_view s, size_t length) {
    if (length == 0) return ImportedNumber::kNotANumber;
    std::u16string_view rest = s.substr(length);
    if (rest.empty()) return ImportedNumber::kNumber;
    // "12abc" and "12.50.3" go on without a blank: one token that is no number.
    if (!IsImportBlank(rest.front())) return ImportedNumber::kNotANumber;
    while (!rest.empty() && IsImportBlank(rest.front()))
        rest.remove_prefix(1);
    for (char16_t c : rest)
        if (IsImportBlank(c) || IsDigitW(c)) return ImportedNumber::kNotANumber;
    return ImportedNumber::kNumberAndWord;
}

// A leading plus is the sign of a positive number, as banks write credits;
// the number is kept without it.
std::u16string_view WithoutPlus(std::u16string_view number) {
    return !number.empty() && number[0] == u'+' ? number.substr(1) : number;
}

ImportedNumber ReadPlain(std::u16string_view s) {
    ImportedNumber read;
    read.trimmed = ToText(s);
    if (s.empty()) return read;
    const size_t length = PlainNumberLength(s);
    read.kind = KindAfter(s, length);
    if (read.kind != ImportedNumber::kNotANumber) read.number = ToText(WithoutPlus(s.substr(0, length)));
    return read;
}

// The stored form of a number as the program shows it: its marks out, the
// decimal mark a point.
CStringW StoredForm(std::u16string_view shown, char16_t decimal, char16_t thousands) {
    std::u16string stored;
    for (char16_t c : WithoutPlus(shown)) {
        if (c == decimal)
            stored.push_back(u'.');
        else if (c != thousands)
            stored.push_back(c);
    }
    return ToText(stored);
}

} // namespace

size_t GroupedDigitsLength(std::u16string_view s, char16_t thousands) {
    size_t i = 0;
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    if (i == 0 || i > 3 || thousands == 0) return i;
    const auto groupAt = [&](size_t at) {
        if (at + 4 > s.size() || s[at] != thousands) return false;
        for (size_t k = at + 1; k < at + 4; ++k)
            if (!IsAsciiDigit(s[k])) return false;
        return at + 4 == s.size() || !IsAsciiDigit(s[at + 4]);
    };
    while (groupAt(i))
        i += 4;
    return i;
}

ImportedNumber ReadPlainImportedNumber(const CStringW& text) {
    return ReadPlain(Trimmed(text));
}

ImportedNumber ReadImportedNumber(const CStringW& text) {
    const std::u16string_view s = Trimmed(text);
    ImportedNumber read = ReadPlain(s);
    if (read.kind != ImportedNumber::kNotANumber) return read;
    const char16_t decimal = UserDecimalMark();
    // A thousands mark equal to the decimal mark could not be told from it.
    const char16_t thousands = UserThousandsMark() != decimal ? UserThousandsMark() : 0;
    const size_t length = ShownNumberLength(s, decimal, thousands);
    read.kind = KindAfter(s, length);
    if (read.kind != ImportedNumber::kNotANumber)
        read.number = StoredForm(s.substr(0, length), decimal, thousands);
    return read;
}
