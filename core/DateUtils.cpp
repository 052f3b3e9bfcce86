#include "core/DateUtils.h"

#include "platform/Clock.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The leading decimal number of the units (blanks, sign, digits), 0 when there
// is none; saturates at the int range like the run-time's reader.
int ReadInt(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    int64_t value = 0;
    for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - u'0');
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    }
    if (negative) return value > INT_MAX ? INT_MIN : -int(value);
    return value > INT_MAX ? INT_MAX : int(value);
}

CStringW Ascii(const char* text, int n) {
    CStringW result;
    if (n > 0) result.SetFromBytes(text, unsigned(n));
    return result;
}

// The year, month and day fields of an 8-character date; false for any other length.
bool SplitDate(const CStringWBase& date, int& year, int& month, int& day) {
    if (date.GetLength() != 8) return false;
    year = GetDateYear(date);
    month = GetDateMonth(date);
    day = GetDateDay(date);
    return true;
}

int ClampMonths(int months) {
    return months < 1 ? 1 : (months > 12 ? 12 : months);
}

} // namespace

CStringW GetTodayDate() {
    const LocalDateTime now = CurrentClock().Now();
    char buffer[48];
    return Ascii(buffer, std::snprintf(buffer, sizeof buffer, "%d%02d%02d", now.year, now.month, now.day));
}

CStringW GetCurrentTimeText() {
    const LocalDateTime now = CurrentClock().Now();
    char buffer[64];
    return Ascii(buffer, std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%03d", now.hour, now.minute,
                                       now.second, now.millisecond));
}

int GetCurrentYear() {
    return CurrentClock().Now().year;
}
int GetCurrentMonth() {
    return CurrentClock().Now().month;
}
int GetCurrentDay() {
    return CurrentClock().Now().day;
}

int GetDateYear(const CStringWBase& date) {
    if (date.GetLength() != 8) return 0;
    return ReadInt(date.Units().substr(0, 4));
}

int GetDateMonth(const CStringWBase& date) {
    if (date.GetLength() != 8) return 0;
    const int month = ReadInt(date.Units().substr(4, 2));
    return month >= 1 && month <= 12 ? month : 0;
}

int GetDateDay(const CStringWBase& date) {
    if (date.GetLength() != 8) return 0;
    const int day = ReadInt(date.Units().substr(6, 2));
    return day >= 1 && day <= 31 ? day : 0;
}

int DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return day >= 1 && day <= DaysInMonth(year, month);
}

bool CheckDateText(CStringW& date) {
    if (ReadInt(date.Units()) == 0) {
        date.Clear();
        return true;
    }
    for (char16_t c : date.Units())
        if (!IsAsciiDigit(c)) return false;
    // The padding and the cut only serve the reading: the caller's text keeps
    // what was typed, so a refused or short text is never silently rewritten.
    // Only six digits (a year of 1-99) or eight and more make the three
    // fields: a shorter text would be read past its end, and seven digits
    // would take the year from the padding.
    const unsigned length = date.GetLength();
    if (length < 8 && length != 6) return false;
    CStringW probe(date);
    if (probe.GetLength() < 8)
        probe.InsertAt(CStringW(u"  "), 0);
    else
        probe.Truncate(8);
    const std::u16string_view s = probe.Units();
    return IsValidDate(ReadInt(s.substr(0, 4)), ReadInt(s.substr(4, 2)), ReadInt(s.substr(6, 2)));
}

namespace {

bool IsDateMark(char16_t c) {
    return c == u'.' || c == u'-' || c == u'/';
}

// Digits at pos, at least `least` and at most `most`; pos moves past them.
bool TakeDigits(std::u16string_view s, size_t& pos, size_t least, size_t most) {
    size_t n = 0;
    while (pos < s.size() && n < most && IsAsciiDigit(s[pos])) {
        ++pos;
        ++n;
    }
    return n >= least;
}

bool IsTimeOfDay(std::u16string_view s) {
    size_t pos = 0;
    if (!TakeDigits(s, pos, 1, 2)) return false;
    for (int group = 0; group < 2 && pos < s.size() && s[pos] == u':'; ++group) {
        ++pos;
        if (!TakeDigits(s, pos, 2, 2)) return false;
    }
    if (pos == 0 || s.find(u':') == std::u16string_view::npos) return false;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        if (!TakeDigits(s, pos, 1, 9)) return false;
    }
    return pos == s.size();
}

} // namespace

bool IsPlainDateText(std::u16string_view text) {
    // A mark after the last digit may stand for a part that was cut off.
    if (text.empty() || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) return false;
    unsigned digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsAsciiDigit(c)) {
            ++digits;
            continue;
        }
        if (!IsDateMark(c)) return false;
        // One mark, perhaps one blank after it, then digits or the end.
        if (i + 1 < text.size() && text[i + 1] == u' ') ++i;
        if (i + 1 < text.size() && !IsAsciiDigit(text[i + 1])) return false;
    }
    return digits <= 8;
}

unsigned IsoDateLengthBeforeTime(std::u16string_view text) {
    constexpr size_t kIsoLength = 10;
    if (text.size() < kIsoLength + 2) return 0;
    for (size_t i = 0; i < kIsoLength; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : !IsAsciiDigit(text[i])) return 0;
    }
    if (text[kIsoLength] != u' ' && text[kIsoLength] != u'T') return 0;
    return IsTimeOfDay(text.substr(kIsoLength + 1)) ? unsigned(kIsoLength) : 0;
}

CStringW MakeDate(int year, int month, int day) {
    // Parts are checked before writing: a day of 100 or a year of 5 digits would
    // otherwise be cut into a different, valid date.
    if (!IsValidDate(year, month, day)) return CStringW();
    char buffer[48];
    return Ascii(buffer, std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day));
}

int PeriodStartMonth(int month, int months) {
    months = ClampMonths(months);
    if (month < 1 || month > 12) return 0;
    return months * ((month - 1) / months) + 1;
}

int PeriodEndMonth(int month, int months) {
    months = ClampMonths(months);
    if (month < 1 || month > 12) return 0;
    if (month % months == 0) return month;
    return months * (month / months + 1);
}

CStringW PeriodStartDate(const CStringWBase& date, int months) {
    int year = 0, month = 0, day = 0;
    if (!SplitDate(date, year, month, day) || month == 0) return CStringW();
    return MakeDate(year, PeriodStartMonth(month, months), 1);
}

CStringW PeriodEndDate(const CStringWBase& date, int months) {
    int year = 0, month = 0, day = 0;
    if (!SplitDate(date, year, month, day) || month == 0) return CStringW();
    const int end = PeriodEndMonth(month, months);
    return MakeDate(year, end, DaysInMonth(year, end));
}

CStringW NextMonthStartDate(const CStringWBase& date) {
    int year = 0, month = 0, day = 0;
    if (!SplitDate(date, year, month, day) || month == 0) return CStringW();
    return month == 12 ? MakeDate(year + 1, 1, 1) : MakeDate(year, month + 1, 1);
}

CStringW AddDays(const CStringWBase& date, int days) {
    int year = 0, month = 0, day = 0;
    if (!SplitDate(date, year, month, day)) return CStringW();
    // Outside the calendar every month would have 0 days and the walk would not
    // advance; such a date has no result.
    if (year < 1 || year > 9999) return CStringW();
    int64_t d = day;
    int64_t rest = days;
    while (rest > 0 && year <= 9999) {
        const int n = DaysInMonth(year, month);
        d += rest;
        if (d <= n) break;
        rest = d - n - 1;
        d = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return MakeDate(year, month, int(d));
}

int DayOfWeek(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return -1;
    // Sakamoto's rule: 0 = Sunday.
    static const int kOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    const int w = (y + y / 4 - y / 100 + y / 400 + kOffset[month - 1] + day) % 7;
    return w == 0 ? 7 : w;
}

int ExpandTwoDigitYear(int year) {
    if (year > 100) return year;
    const int today = GetCurrentYear();
    int result = today / 100 * 100 + year;
    if (result > today + 10) result -= 100;
    return result;
}
