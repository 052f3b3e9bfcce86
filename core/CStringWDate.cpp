// Dates and times typed by the user into "yyyymmdd" and "hhmmssiii", and back
// into display texts through a pattern.

#include "core/CStringW.h"

#include "core/CharClass.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Text numbers of the names: full names and abbreviations of days (Monday = 1)
// and months (January = 1) are these bases plus the number.
constexpr int kDayNameBase = 1046;
constexpr int kDayAbbreviationBase = 1039;
constexpr int kMonthNameBase = 1021;
constexpr int kMonthAbbreviationBase = 1009;

std::u16string ToU16(const CStringWBase& text) {
    return std::u16string(text.Units());
}

void SetUnits(CStringW& text, const std::u16string& units) {
    if (units.empty())
        text.Clear();
    else
        text.SetText(units.data(), unsigned(units.size()));
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::u16string Decimal(int value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

void PadFront(std::u16string& s, size_t length) {
    if (s.size() < length) s.insert(0, length - s.size(), u'0');
}

std::u16string WithoutLeadingZeros(std::u16string_view s) {
    const size_t first = s.find_first_not_of(u'0');
    return first == std::u16string_view::npos ? std::u16string() : std::u16string(s.substr(first));
}

int DigitsValue(std::u16string_view s) {
    int value = 0;
    for (char16_t c : s)
        value = value * 10 + (c - u'0');
    return value;
}

// One pattern token and the text that takes its place.
struct Substitution {
    std::u16string_view token;
    std::u16string text;
};

// Replaces the first occurrence of each token in the pattern. Occurrences are
// found in the pattern itself, so a name put in for one token (a month name
// holding an "m") is never taken for a later token. An empty text removes its
// token unless keepWhenEmpty.
std::u16string Substitute(std::u16string_view pattern, const std::vector<Substitution>& subs,
                          bool keepWhenEmpty) {
    struct Hit {
        size_t pos;
        size_t length;
        const std::u16string* text;
    };
    std::vector<Hit> hits;
    for (const Substitution& s : subs) {
        if (s.token.empty() || (keepWhenEmpty && s.text.empty())) continue;
        const size_t pos = pattern.find(s.token);
        if (pos != std::u16string_view::npos) hits.push_back({pos, s.token.size(), &s.text});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.pos < b.pos; });
    std::u16string out;
    size_t at = 0;
    for (const Hit& h : hits) {
        if (h.pos < at) continue; // tokens of different letters never overlap; kept for safety
        out.append(pattern.substr(at, h.pos - at));
        out.append(*h.text);
        at = h.pos + h.length;
    }
    out.append(pattern.substr(at));
    return out;
}

bool Holds(std::u16string_view pattern, std::u16string_view token) {
    return pattern.find(token) != std::u16string_view::npos;
}

// The name text of a number, or the empty text when the number is out of range.
std::u16string NameText(int base, int number, int count) {
    if (number < 1 || number > count) return std::u16string();
    return ToU16(LoadLangString(base + number));
}

} // namespace

bool CStringW::ParseDateText(const CStringW& orderPattern, int defaultYear, int defaultMonth,
                             int defaultDay) {
    // A date is typed in digits and separators only: "Halle 3" would otherwise
    // become the 3rd of this month. A text holding a letter is no date: the
    // answer is false and the text stays as it came.
    const std::u16string_view typed = Units();
    if (std::any_of(typed.begin(), typed.end(), IsLetterW)) return false;
    NormalizeFullWidth(0);

    CStringW pattern = orderPattern.HasText() ? orderPattern : GetShortDatePattern(true);
    pattern.KeepOnlyChars(CStringW(u"dmy"));

    // The parts in order of the pattern: each run of one letter is one part.
    struct Part {
        char16_t kind;
        size_t length;
    };
    Part parts[3] = {};
    int partCount = 0;
    int dayPos = -1, monthPos = -1, yearPos = -1;
    const std::u16string_view p = pattern.Units();
    for (size_t i = 0; i < p.size() && partCount < 3;) {
        size_t j = i;
        while (j < p.size() && p[j] == p[i])
            ++j;
        parts[partCount] = {p[i], j - i};
        if (p[i] == u'd') dayPos = partCount;
        if (p[i] == u'm') monthPos = partCount;
        if (p[i] == u'y') yearPos = partCount;
        ++partCount;
        i = j;
    }
    for (int k = 0; k < partCount; ++k) {
        parts[k].length = std::max<size_t>(parts[k].length, 2);
        if (k == 2 && parts[k].kind == u'y') parts[k].length = std::max<size_t>(parts[k].length, 4);
    }

    // Split at separators; without any, by the lengths of the parts.
    const std::u16string_view s = Units();
    std::u16string found[3];
    int current = 0;
    bool separatorSeen = false;
    for (char16_t c : s) {
        if (IsAsciiDigit(c)) {
            found[current].push_back(c);
        } else {
            separatorSeen = true;
            if (!found[current].empty() && ++current == 3) break;
        }
    }
    bool whole = true;
    if (!separatorSeen) {
        for (std::u16string& f : found)
            f.clear();
        size_t at = 0;
        for (int k = 0; k < partCount && at < s.size(); ++k) {
            const size_t n = std::min(parts[k].length, s.size() - at);
            found[k].assign(s.substr(at, n));
            at += n;
        }
        whole = at == s.size();
    }

    std::u16string day = dayPos >= 0 ? found[dayPos] : std::u16string();
    std::u16string month = monthPos >= 0 ? found[monthPos] : std::u16string();
    std::u16string year = yearPos >= 0 ? found[yearPos] : std::u16string();
    if (day.empty()) day = Decimal(defaultDay != 0 ? defaultDay : GetCurrentDay());
    if (month.empty()) month = Decimal(defaultMonth != 0 ? defaultMonth : GetCurrentMonth());
    if (year.empty()) year = Decimal(defaultYear != 0 ? defaultYear : GetCurrentYear());

    for (std::u16string* dm : {&day, &month}) {
        if (dm->size() == 1) dm->insert(0, 1, u'0');
        if (dm->size() > 2) {
            dm->resize(2);
            whole = false;
        }
    }

    if (year.size() == 1) year.insert(0, 1, u'0');
    if (year.size() == 2) {
        // Fixed window for typed years: 00-29 in the 2000s, 30-99 in the 1900s.
        const int currentYear = GetCurrentYear();
        std::u16string century;
        if (currentYear >= 1900 && currentYear <= 2099)
            century = DigitsValue(year) >= 30 ? u"19" : u"20";
        else
            century = Decimal(currentYear).substr(0, 2);
        year.insert(0, century);
    }
    if (year.size() > 4) {
        year.resize(4);
        whole = false;
    }

    SetUnits(*this, year + month + day);
    return whole;
}

bool CStringW::ParseDate(CStringW orderPattern) {
    return ParseDateText(orderPattern, 0, 0, 0);
}

bool CStringW::ParseIsoDate() {
    return ParseDateText(CStringW(u"yyyy-mm-dd"), 0, 0, 0);
}

void CStringW::NormalizeDateDigits() {
    KeepOnlyChars(CStringW(u"1234567890"));
    if (GetLength() > 8)
        Truncate(8);
    else if (GetLength() < 8)
        Clear();
}

void CStringW::KeepTimeDigits() {
    KeepOnlyChars(CStringW(u"1234567890"));
    if (GetLength() > 9)
        Truncate(9);
    else if (GetLength() < 9)
        Clear();
}

bool CStringW::FormatDate(const CStringW& pattern) {
    if (!HasText()) return true;
    if (GetLength() > 8) Truncate(8);
    const std::u16string date = ToU16(*this);
    if (date.size() < 8 || !std::all_of(date.begin(), date.end(), IsAsciiDigit)) {
        Clear();
        return false;
    }
    const std::u16string fmt = ToU16(pattern.HasText() ? pattern : GetShortDatePattern(false));
    const std::u16string_view yearDigits = std::u16string_view(date).substr(0, 4);
    const std::u16string_view monthDigits = std::u16string_view(date).substr(4, 2);
    const std::u16string_view dayDigits = std::u16string_view(date).substr(6, 2);
    const int month = DigitsValue(monthDigits);

    Substitution day, mon, year;
    if (Holds(fmt, u"dddd") || Holds(fmt, u"ddd")) {
        // A date without a weekday (not a calendar date) keeps the token.
        const bool full = Holds(fmt, u"dddd");
        const int w = DayOfWeek(DigitsValue(yearDigits), month, DigitsValue(dayDigits));
        day = {full ? u"dddd" : u"ddd", NameText(full ? kDayNameBase : kDayAbbreviationBase, w, 7)};
    } else if (Holds(fmt, u"dd")) {
        day = {u"dd", std::u16string(dayDigits)};
    } else {
        day = {u"d", WithoutLeadingZeros(dayDigits)};
    }
    if (Holds(fmt, u"mmmm"))
        mon = {u"mmmm", NameText(kMonthNameBase, month, 12)};
    else if (Holds(fmt, u"mmm"))
        mon = {u"mmm", NameText(kMonthAbbreviationBase, month, 12)};
    else if (Holds(fmt, u"mm"))
        mon = {u"mm", std::u16string(monthDigits)};
    else
        mon = {u"m", WithoutLeadingZeros(monthDigits)};
    if (Holds(fmt, u"yyyy"))
        year = {u"yyyy", std::u16string(yearDigits)};
    else if (Holds(fmt, u"yy"))
        year = {u"yy", std::u16string(yearDigits.substr(2, 2))};

    SetUnits(*this, Substitute(fmt, {day, mon, year}, true));
    return true;
}

bool CStringW::FormatIsoDate() {
    // FormatDate with "yyyy-mm-dd" without reading the pattern: exports
    // write a date in every row.
    if (!HasText()) return true;
    if (GetLength() > 8) Truncate(8);
    const std::u16string_view date = Units();
    if (date.size() < 8 || !std::all_of(date.begin(), date.end(), IsAsciiDigit)) {
        Clear();
        return false;
    }
    const char16_t iso[10] = {date[0], date[1], date[2], date[3], u'-', date[4],
                              date[5], u'-', date[6],  date[7]};
    SetText(iso, 10);
    return true;
}

bool CStringW::FormatLocaleDate() {
    if (!HasText()) return true;
    return FormatDate(GetShortDatePattern(false));
}

bool CStringW::FormatLocaleDateFullYear() {
    if (!HasText()) return true;
    CStringW pattern = GetShortDatePattern(true);
    if (!pattern.ContainsText(u"yyyy")) pattern.ReplaceFirst(CStringW(u"yy"), CStringW(u"yyyy"));
    return FormatDate(pattern);
}

bool CStringW::NormalizeTimeDigits() {
    // Hours, minutes, seconds, fraction. A full group or a separator moves on.
    std::u16string groups[4];
    int current = 0;
    for (char16_t c : Units()) {
        if (!IsAsciiDigit(c)) {
            if (++current > 3) break;
            continue;
        }
        if (current < 3 && groups[current].size() == 2) ++current;
        if (current < 3 || groups[3].size() < 3) groups[current].push_back(c);
    }
    for (int k = 0; k < 4; ++k)
        PadFront(groups[k], k < 3 ? 2 : 3);
    const std::u16string result = groups[0] + groups[1] + groups[2] + groups[3];
    SetUnits(*this, result == u"000000000" ? std::u16string() : result);
    return true;
}

bool CStringW::FormatTime(const CStringW& pattern) {
    if (!HasText()) return true;
    const std::u16string fmt = ToU16(pattern.HasText() ? pattern : CStringW(u"hh:mm"));
    const std::u16string_view t = Units();
    auto part = [&t](size_t first, size_t count) {
        return first < t.size() ? std::u16string(t.substr(first, count)) : std::u16string();
    };
    std::u16string millis = part(6, 3);
    PadFront(millis, 3);

    std::vector<Substitution> subs;
    auto add = [&](std::u16string_view longToken, std::u16string_view shortToken,
                   const std::u16string& digits) {
        if (Holds(fmt, longToken))
            subs.push_back({longToken, digits});
        else
            subs.push_back({shortToken, WithoutLeadingZeros(digits)});
    };
    add(u"hh", u"h", part(0, 2));
    add(u"mm", u"m", part(2, 2));
    add(u"ss", u"s", part(4, 2));
    add(u"iii", u"i", millis);

    SetUnits(*this, Substitute(fmt, subs, false));
    return true;
}

bool CStringW::FormatTimeSeconds() {
    return FormatTime(CStringW(u"hh:mm:ss"));
}

bool CStringW::FormatTimeWithMs() {
    return FormatTime(CStringW(u"hh:mm:ss.iii"));
}
