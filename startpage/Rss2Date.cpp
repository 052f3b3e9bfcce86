/*
 * Parses an RFC 822 date by splitting it at white space into tokens and reading them in order: an
 * optional weekday, then day, month name, year, "hh:mm:ss" time and zone. A number that fails to
 * read stops the reading and leaves it and every later field 0, as a stream in fail state would.
 * Digits writes fields as fixed-width decimal text.
 */
#include "startpage/Rss2Date.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Leading digits of token (with an optional sign) as an int; false when it
// has none or they do not fit, which stops every later read as in a stream.
bool ReadInt(const std::string& token, int& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars accepts "-" but not "+", so a leading plus is skipped here.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end != first;
}

// Two characters from at as a number; a failed read leaves 0, and a single leading digit counts
// alone, so "7:" gives 7.
int TwoDigits(const std::string& text, size_t at) {
    int value = 0;
    std::from_chars(text.data() + at, text.data() + at + 2, value);
    return value;
}

// One plus the index of the first name the token equals, or with prefix begins with (so "Monday"
// matches "Mon"); 0 when none.
int Lookup(const std::string& token, const char* const* names, int count, bool prefix) {
    for (int i = 0; i < count; ++i) {
        const size_t n = std::strlen(names[i]);
        if (prefix ? token.compare(0, n, names[i]) == 0 : token == names[i]) return i + 1;
    }
    return 0;
}

CStringW Digits(std::initializer_list<std::pair<int, int>> parts) {
    std::string text;
    char buffer[32];
    for (const auto& [value, width] : parts) {
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        text += buffer;
    }
    CStringW out;
    for (const char c : text)
        out += char16_t(c);
    return out;
}

} // namespace

void Rss2Date::ParseRssDate(const char* text) {
    *this = Rss2Date();
    if (!text) return;
    std::istringstream stream(text);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    size_t next = 0;
    const auto token = [&]() -> std::string { return next < tokens.size() ? tokens[next++] : std::string(); };
    bool reading = true;
    const auto readInt = [&](int& field) {
        if (reading && !ReadInt(token(), field)) {
            field = 0;
            reading = false;
        }
    };

    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string first = token();
    // A first token of three or more characters is taken as a weekday and the day follows it; a
    // shorter one is the day itself, so "7" sets day 7.
    if (first.size() >= 3) {
        weekday = Lookup(first, kDays, 7, true);
        readInt(day);
    } else if (!ReadInt(first, day)) {
        day = 0;
        reading = false;
    }
    if (!reading) return;
    month = Lookup(token(), kMonths, 12, false);
    readInt(year);
    if (!reading) return;
    const std::string time = token();
    // Only an eight-character token is read as time, from offsets 0, 3 and 6, so "09:30:00" gives
    // 9, 30, 0; any other length leaves them 0.
    if (time.size() == 8) {
        hour = TwoDigits(time, 0);
        minute = TwoDigits(time, 3);
        second = TwoDigits(time, 6);
    }
    struct Zone {
        const char* name;
        int hours;
    };
    static const Zone kZones[] = {{"UT", 0},  {"GMT", 0}, {"EST", 5}, {"EDT", 4}, {"CST", 6},
                                  {"CDT", 5}, {"MST", 7}, {"MDT", 6}, {"PST", 8}, {"PDT", 7}};
    const std::string zone = token();
    for (const Zone& z : kZones)
        if (zone == z.name) hour += z.hours;
    // A numeric zone is subtracted to reach UTC: "+0130" takes off 1 hour and 30 minutes, "-05" is
    // padded to "050000" and adds 5 hours. Named zones above add their hours likewise, "EST"
    // adding 5; nothing carries, so hour may leave 0 to 23.
    if (!zone.empty() && (zone[0] == '+' || zone[0] == '-')) {
        const int sign = zone[0] == '+' ? -1 : 1;
        const std::string digits = zone.substr(1) + "0000";
        hour += sign * TwoDigits(digits, 0);
        minute += sign * TwoDigits(digits, 2);
    }
}

CStringW Rss2Date::DateText() const {
    return Digits({{year, 4}, {month, 2}, {day, 2}});
}

CStringW Rss2Date::TimeText() const {
    return Digits({{hour, 2}, {minute, 2}, {second, 2}});
}
