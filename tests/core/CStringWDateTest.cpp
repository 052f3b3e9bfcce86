/*
 * Exercises the date and time conversions of CStringW and CStringA. Typed dates are parsed into
 * eight-digit yyyymmdd text, and stored dates and nine-digit hhmmssiii times are formatted through
 * patterns, so the two directions meet at that stored form. The fixture installs a text source
 * holding English day and month names, a fixed clock and, when a test asks, a locale source with
 * its own short-date pattern. TearDown removes all three and reloads the locale cache, so each
 * test starts from the default pattern. Most tests run a table of input, pattern and expected
 * text, checking both the boolean result and the text left behind.
 */
#include "core/CStringW.h"

#include "core/CStringA.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "platform/Clock.h"
#include "platform/LocaleSource.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

namespace {

// Copies the stored units into a std::u16string so gtest can compare and print them; a text whose
// data pointer is null, as an empty CStringW's is, gives the empty string.
std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

// SetText takes the length explicitly, so texts with an embedded zero unit, as in the ISO test, or
// 100000 units reach the CStringW whole.
CStringW W(const std::u16string& s) {
    CStringW t;
    t.SetText(s.data(), unsigned(s.size()));
    return t;
}

std::string B(const CStringA& t) {
    return t.GetData() ? std::string(t.GetData(), t.GetLength()) : std::string();
}

std::string N(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out.push_back(c < 128 ? char(c) : '?');
    return out;
}

// English day and month names under their text numbers, today fixed at
// 17 May 2024, and the user's short-date pattern settable per test.
class CStringWDateTest : public ::testing::Test {
protected:
    // Long day names go under 1047 to 1053 starting with Monday, short ones under 1040 to 1046,
    // long month names under 1022 to 1033 and short ones under 1010 to 1021; tests later overwrite
    // single numbers, such as 1024 for March's long name.
    void SetUp() override {
        const char16_t* days[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                  u"Friday", u"Saturday", u"Sunday"};
        const char16_t* dayAbbr[] = {u"Mon", u"Tue", u"Wed", u"Thur", u"Fri", u"Sat", u"Sun"};
        const char16_t* months[] = {u"January",   u"February", u"March",    u"April",
                                    u"May",       u"June",     u"July",     u"August",
                                    u"September", u"October",  u"November", u"December"};
        const char16_t* monthAbbr[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
        for (int i = 0; i < 7; ++i) {
            texts_.Set(1047 + i, days[i]);
            texts_.Set(1040 + i, dayAbbr[i]);
        }
        for (int i = 0; i < 12; ++i) {
            texts_.Set(1022 + i, months[i]);
            texts_.Set(1010 + i, monthAbbr[i]);
        }
        // The previous text source is kept so TearDown can put it back; the clock and locale
        // source have no saved predecessor and are cleared to nullptr instead.
        previousTexts_ = InstallTextSource(&texts_);
        InstallClock(&clock_);
    }
    // The locale source is removed before ReloadLocaleInfoCache, so the cache reloads the default
    // pattern rather than the one a test set.
    void TearDown() override {
        InstallTextSource(previousTexts_);
        InstallClock(nullptr);
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
    }
    // The source is copied into the member locale_, so the pointer handed to InstallLocaleSource
    // stays valid until TearDown; only shortDatePattern is set, and the cache reload is what makes
    // parse and format calls see it.
    void SetUserDatePattern(const std::u16string& pattern) {
        LocaleValues v;
        v.shortDatePattern = pattern;
        locale_ = FixedLocaleSource(v);
        InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
    }
    // Only the year of the fixed clock changes; month, day and time stay at 17 May, 12:00.
    void SetYear(int year) {
        LocalDateTime now = clock_.Now();
        now.year = year;
        clock_.Set(now);
    }

    MapTextSource texts_;
    const TextSource* previousTexts_ = nullptr;
    FixedClock clock_{LocalDateTime{2024, 5, 17, 12, 0, 0, 0}};
    FixedLocaleSource locale_;
};

// One row of the ParseDateText table: a zero in year, month or day means that part comes from
// today's date, and result is the stored text the call must leave.
struct ParseCase {
    const char16_t* text;
    const char16_t* pattern;
    int year, month, day; // defaults
    const char16_t* result;
    // False: digits the user typed had to be dropped.
    bool whole = true;
};

} // namespace

// Each row parses a fresh CStringW, so rows cannot leak state into one another. For instance,
// "123.456.2004" with dd.mm.yy keeps "12" of the day and "45" of the month, giving 20044512 and
// reporting false. "1.3.20045" cuts the year to 2004, and a three-digit year such as 999 stays
// three digits, giving the seven-unit 9990301.
TEST_F(CStringWDateTest, ParseDateText) {
    const ParseCase cases[] = {
        // Without separators the parts are cut by the pattern's lengths.
        {u"01032004", u"ddmmyyyy", 0, 0, 0, u"20040301"},
        {u"040301", u"yymmdd", 0, 0, 0, u"20040301"},
        {u"20040301", u"yyyymmdd", 0, 0, 0, u"20040301"},
        {u"01032004", u"dd.mm.yy", 0, 0, 0, u"20040301"}, // a year in third place takes 4 digits
        {u"010304", u"dd.mm.yy", 0, 0, 0, u"20040301"},
        {u"030104", u"mm/dd/yy", 0, 0, 0, u"20040301"},
        // With separators each run of digits is one part.
        {u"1.3.2004", u"dd-mm-yy", 2003, 10, 11, u"20040301"},
        {u"14.3.2001", u"dd-mm-yy", 2003, 10, 11, u"20010314"},
        {u"0.3.2.001", u"dd-mm-yy", 2003, 10, 11, u"20020300"},
        {u"0.333333.2.001", u"dd-mm-yy", 2003, 10, 11, u"20023300", false},
        {u"", u"dd-mm-yy", 2003, 10, 11, u"20031011"},
        {u"..1 / 3 -- 2004..", u"dd-mm-yy", 2003, 10, 11, u"20040301"},
        {u"2004-3-1", u"yyyy-mm-dd", 0, 0, 0, u"20040301"},
        {u"3/1/04", u"m/d/yy", 0, 0, 0, u"20040301"},
        // Missing parts from the defaults, or from today when the default is 0.
        {u"7", u"dd.mm.yyyy", 2003, 10, 11, u"20031007"},
        {u"7.2", u"dd.mm.yyyy", 0, 0, 0, u"20240207"},
        {u"", u"dd.mm.yyyy", 0, 0, 0, u"20240517"},
        // Years: two digits get a fixed century, one digit first a zero, more
        // than four are cut, and a cut is told.
        {u"1.3.29", u"dd.mm.yy", 0, 0, 0, u"20290301"},
        {u"1.3.30", u"dd.mm.yy", 0, 0, 0, u"19300301"},
        {u"1.3.5", u"dd.mm.yy", 0, 0, 0, u"20050301"},
        {u"1.3.20045", u"dd.mm.yy", 0, 0, 0, u"20040301", false},
        {u"1.1.02024", u"dd.mm.yyyy", 0, 0, 0, u"02020101", false},
        {u"1.3.999", u"dd.mm.yy", 0, 0, 0, u"9990301"},
        {u"123.456.2004", u"dd.mm.yy", 0, 0, 0, u"20044512", false},
        {u"010120245", u"ddmmyyyy", 0, 0, 0, u"20240101", false},
        // Full-width digits are typed digits.
        {u"\uFF11\uFF14.\uFF13.\uFF12\uFF10\uFF10\uFF11", u"dd.mm.yyyy", 0, 0, 0, u"20010314"},
        // A pattern naming only some parts leaves the others to the defaults.
        {u"5", u"dd", 2003, 10, 0, u"20031005"},
        {u"5", u"xyz", 2003, 10, 11, u"20051011"}, // only "y" is left of it
    };
    for (const ParseCase& c : cases) {
        CStringW t(c.text);
        // The return value is the whole flag, false only when typed digits were dropped, and the
        // parsed date replaces the text in place.
        EXPECT_EQ(t.ParseDateText(CStringW(c.pattern), c.year, c.month, c.day), c.whole) << N(c.text);
        EXPECT_EQ(U(t), c.result) << N(c.text) << " / " << N(c.pattern);
    }
}

// Latin letters, an accented letter and a full-width letter all count as letters; in each case the
// call returns false and leaves the text unchanged.
TEST_F(CStringWDateTest, ATextHoldingALetterIsNoDateAndStaysAsItCame) {
    for (const char16_t* text : {u"Halle 3", u"Industriestrasse 22", u"Halle", u"3 Dec 2024", u"1.3.2004x",
                                 u"2024-03-01T10:00", u"\u00e4 1.3.2004", u"\uFF21\uFF11"}) {
        CStringW t(text);
        EXPECT_FALSE(t.ParseDateText(CStringW(u"dd.mm.yy"), 2003, 10, 11)) << N(text);
        EXPECT_EQ(U(t), text) << N(text);
    }
    // Separators of any kind, and blanks, are no letters.
    for (const char16_t* text : {u"1.3.2004", u" 1 / 3 - 2004 ", u"1,3,2004", u"1\u00b73\u00b72004", u"01032004"}) {
        CStringW t(text);
        EXPECT_TRUE(t.ParseDateText(CStringW(u"dd.mm.yyyy"), 2003, 10, 11)) << N(text);
        EXPECT_EQ(U(t), u"20040301") << N(text);
    }
}

// With today in 2150, both 29 and 95 land in the 2100s, so the split seen with today in 2024 (29
// gives 2029, 30 gives 1930) follows today's year rather than fixed centuries.
TEST_F(CStringWDateTest, TwoDigitYearsOutsideTheTwentiethAndTwentyFirstCenturies) {
    SetYear(2150);
    CStringW t(u"1.3.29");
    t.ParseDate(CStringW(u"dd.mm.yy"));
    EXPECT_EQ(U(t), u"21290301");
    t.AssignText(u"1.3.95");
    t.ParseDate(CStringW(u"dd.mm.yy"));
    EXPECT_EQ(U(t), u"21950301");
}

// ParseDate with an empty pattern falls back to the user's short-date pattern; with no locale
// source installed that is dd.mm.yy, as the first check shows.
TEST_F(CStringWDateTest, ParseUsesTheUserPatternWhenNoneIsGiven) {
    CStringW t(u"1.3.04");
    t.ParseDate(CStringW());
    EXPECT_EQ(U(t), u"20040301"); // dd.mm.yy

    SetUserDatePattern(u"MM/dd/yyyy");
    t.AssignText(u"3/1/04");
    t.ParseDate(CStringW());
    EXPECT_EQ(U(t), u"20040301");

    // Month names in the user pattern read as month numbers.
    SetUserDatePattern(u"dd-MMM-yyyy");
    t.AssignText(u"01032004");
    t.ParseDate(CStringW());
    EXPECT_EQ(U(t), u"20040301");

    t.AssignText(u"2004-03-01");
    EXPECT_TRUE(t.ParseIsoDate());
    EXPECT_EQ(U(t), u"20040301");
}

// Four inputs of about 100000 units each, covering long digit runs, long separator runs, a long
// single part and a long pattern, must together finish within two seconds of steady_clock time.
TEST_F(CStringWDateTest, ParseLongTextsIsLinear) {
    const auto start = std::chrono::steady_clock::now();

    // A 100000-unit run of '1' is cut by ddmmyyyy into 11, 11 and 1111, and the rest is dropped.
    CStringW digits = W(std::u16string(100000, u'1'));
    digits.ParseDateText(CStringW(u"ddmmyyyy"), 0, 0, 0);
    EXPECT_EQ(U(digits), u"11111111");

    // The 100000 trailing sevens join the year's run, which is then cut to its first four digits,
    // 2004.
    CStringW separators = W(std::u16string(100000, u'.') + u"1.3.2004" + std::u16string(100000, u'7'));
    separators.ParseDateText(CStringW(u"dd.mm.yyyy"), 0, 0, 0);
    EXPECT_EQ(U(separators), u"20040301");

    CStringW longPart = W(u"1." + std::u16string(100000, u'3') + u".2004");
    longPart.ParseDateText(CStringW(u"dd.mm.yyyy"), 0, 0, 0);
    EXPECT_EQ(U(longPart), u"20043301");

    CStringW longPattern(u"1.3.2004");
    // With no m in the pattern, "1" is the day, "3" is the one-digit year that becomes 03 and so
    // 2003, "2004" has no part left, and the month is today's 05.
    longPattern.ParseDateText(W(std::u16string(50000, u'd') + std::u16string(50000, u'y')), 0, 0, 0);
    EXPECT_EQ(U(longPattern), u"20030501"); // day and year only: the month is today's

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// NormalizeDateDigits keeps the first eight digits and drops separators, emptying the text when
// fewer than eight remain; KeepTimeDigits likewise empties "08:30", which has only four digits.
TEST_F(CStringWDateTest, DateDigits) {
    CStringW t(u"2004-03-01");
    t.NormalizeDateDigits();
    EXPECT_EQ(U(t), u"20040301");
    t.AssignText(u"20040301123");
    t.NormalizeDateDigits();
    EXPECT_EQ(U(t), u"20040301");
    t.AssignText(u"2004-03-0");
    t.NormalizeDateDigits();
    EXPECT_EQ(U(t), u"");

    t.AssignText(u"08:30:15.250");
    t.KeepTimeDigits();
    EXPECT_EQ(U(t), u"083015250");
    t.AssignText(u"08:30");
    t.KeepTimeDigits();
    EXPECT_EQ(U(t), u"");
}

// ok is false only for input that is not eight leading digits, and then the text is emptied; an
// empty input stays empty and still returns true.
TEST_F(CStringWDateTest, FormatDate) {
    struct Case {
        const char16_t* date;
        const char16_t* pattern;
        const char16_t* result;
        bool ok;
    } cases[] = {
        {u"20040301", u"dd-mm-yyyy", u"01-03-2004", true},
        {u"20040301", u"dd-mm-yy", u"01-03-04", true},
        {u"20040301", u"yyyy-mm-dd", u"2004-03-01", true},
        {u"20040301", u"d.m.yyyy", u"1.3.2004", true},
        // Only the first day token is replaced.
        {u"20040301", u"dddd, dd mmmm yyyy", u"Monday, dd March 2004", true},
        {u"20040301", u"ddd d mmm yy", u"Mon d Mar 04", true},
        {u"20241231", u"dddd dd mmmm", u"Tuesday dd December", true},
        {u"20040301", u"", u"01.03.04", true},                 // the user's pattern
        {u"200403011234", u"dd.mm.yyyy", u"01.03.2004", true}, // cut to 8
        {u"2004-03-01", u"dd-mm-yyyy", u"", false},
        {u"2004030", u"dd-mm-yyyy", u"", false},
        {u"2004030x", u"dd-mm-yyyy", u"", false},
        {u"", u"dd-mm-yyyy", u"", true},
        // A zero day has no text, so its token stays.
        {u"20040300", u"d.m.yyyy", u"d.3.2004", true},
        // No weekday for a day that is not in the calendar, no name for month 13 or 0.
        {u"20230229", u"dddd dd", u"dddd dd", true},
        {u"20041301", u"mmmm yyyy", u"mmmm 2004", true},
        {u"20040001", u"mmm yyyy", u"mmm 2004", true},
        {u"20040301", u"[ ]", u"[ ]", true},
    };
    // Each row formats a fresh text, so one pattern's output never feeds the next.
    for (const Case& c : cases) {
        CStringW t(c.date);
        EXPECT_EQ(t.FormatDate(CStringW(c.pattern)), c.ok) << N(c.date) << " / " << N(c.pattern);
        EXPECT_EQ(U(t), c.result) << N(c.date) << " / " << N(c.pattern);
    }
}

// The overwritten Tuesday and March names contain the letters m, d and yy, yet they stay intact:
// replacement works on the pattern's tokens, not on text already put in.
TEST_F(CStringWDateTest, FormatDateNeverRescansAName) {
    // A name holding the letters of a later token stays as it is.
    texts_.Set(1048, u"mardi");
    texts_.Set(1024, u"mars-yy");
    CStringW t(u"20040302");
    t.FormatDate(CStringW(u"dddd d.m.yyyy"));
    EXPECT_EQ(U(t), u"mardi d.3.2004");
    t.AssignText(u"20040302");
    t.FormatDate(CStringW(u"d mmmm yy"));
    EXPECT_EQ(U(t), u"2 mars-yy 04");
}

// Removing the text source makes every name empty, so dddd and mmmm stay, while yyyy, which needs
// no text, still becomes 2004.
TEST_F(CStringWDateTest, DayAndMonthNamesWithoutTexts) {
    // Without language texts the names are empty and the tokens stay.
    InstallTextSource(nullptr);
    CStringW t(u"20040301");
    t.FormatDate(CStringW(u"dddd mmmm yyyy"));
    EXPECT_EQ(U(t), u"dddd mmmm 2004");
}

// The ISO date takes its own short way; it must answer as the general
// formatter does with the same pattern, stored dates and damaged ones alike.
TEST_F(CStringWDateTest, IsoDateAnswersAsThePattern) {
    // Covers empty, short and long inputs, a separator, a letter, all zeros, an embedded zero unit
    // (hence the explicit length 8), a full-width digit and month 13.
    const std::u16string inputs[] = {u"",         u"20040301",   u"2004030112", u"200403",
                                     u"2004-03-01", u"2004030x",  u"00000000",   std::u16string(u"2004\0" u"301", 8),
                                     u"\uFF12004030", u"20041399"};
    for (const std::u16string& input : inputs) {
        CStringW fast = W(input);
        CStringW general = W(input);
        const bool fastResult = fast.FormatIsoDate();
        const bool generalResult = general.FormatDate(CStringW(u"yyyy-mm-dd"));
        EXPECT_EQ(fastResult, generalResult) << N(input);
        EXPECT_EQ(U(fast), U(general)) << N(input);
    }
}

// FormatLocaleDate writes names for MMM and MMMM tokens, while FormatLocaleDateFullYear turns them
// into two-digit months and yy into four digits; dddd there becomes the day's digits 01 while the
// later d stays.
TEST_F(CStringWDateTest, LocaleDates) {
    CStringW t(u"20040301");
    EXPECT_TRUE(t.FormatIsoDate());
    EXPECT_EQ(U(t), u"2004-03-01");

    struct Case {
        const char16_t* userPattern;
        const char16_t* local;
        const char16_t* fullYear;
    } cases[] = {
        {u"dd.mm.yy", u"01.03.04", u"01.03.2004"},
        {u"dd-MMM-yyyy", u"01-Mar-2004", u"01-03-2004"},
        {u"M/d/yy", u"3/1/04", u"3/1/2004"},
        {u"yyyy/MM/dd", u"2004/03/01", u"2004/03/01"},
        {u"dddd d MMMM yyyy", u"Monday d March 2004", u"01 d 03 2004"},
    };
    for (const Case& c : cases) {
        SetUserDatePattern(c.userPattern);
        t.AssignText(u"20040301");
        EXPECT_TRUE(t.FormatLocaleDate());
        EXPECT_EQ(U(t), c.local) << N(c.userPattern);
        t.AssignText(u"20040301");
        EXPECT_TRUE(t.FormatLocaleDateFullYear());
        EXPECT_EQ(U(t), c.fullYear) << N(c.userPattern);
    }

    // An empty text returns true from both calls and stays empty, but seven digits make
    // FormatLocaleDateFullYear return false and empty the text.
    CStringW empty;
    EXPECT_TRUE(empty.FormatLocaleDate());
    EXPECT_TRUE(empty.FormatLocaleDateFullYear());
    EXPECT_EQ(U(empty), u"");
    CStringW bad(u"2004031");
    EXPECT_FALSE(bad.FormatLocaleDateFullYear());
    EXPECT_EQ(U(bad), u"");
}

// Groups separated by ':' or '.' become two-digit hours, minutes and seconds and three-digit
// thousandths, each padded on the left, so ".25" gives 025; an unbroken digit run is cut 2, 2, 2
// and then the rest, so "1234567" gives 12, 34, 56 and 007, and an all-zero time gives the empty
// text.
TEST_F(CStringWDateTest, NormalizeTimeDigits) {
    struct Case {
        const char16_t* text;
        const char16_t* result;
    } cases[] = {
        {u"8:5", u"080500000"},
        {u"123456789", u"123456789"},
        {u"0:0", u""},
        {u"", u""},
        {u"1234", u"123400000"},
        {u"8:30:15.25", u"083015025"},
        {u"8::5", u"080005000"},           // two separators skip a group
        {u"12:34:56.78912", u"123456789"}, // the fraction is cut to 3
        {u"1:2:3:4:5", u"010203004"},      // nothing after the fourth group
        {u"1234567", u"123456007"},
    };
    for (const Case& c : cases) {
        CStringW t(c.text);
        EXPECT_TRUE(t.NormalizeTimeDigits());
        EXPECT_EQ(U(t), c.result) << N(c.text);
    }

    // Only the first nine of 100000 nines survive.
    CStringW longText = W(std::u16string(100000, u'9'));
    longText.NormalizeTimeDigits();
    EXPECT_EQ(U(longText), u"999999999");
}

// Each pattern letter takes its part from the nine-digit time; a single letter drops the leading
// zero, and an empty pattern gives hh:mm.
TEST_F(CStringWDateTest, FormatTime) {
    struct Case {
        const char16_t* time;
        const char16_t* pattern;
        const char16_t* result;
    } cases[] = {
        {u"083000000", u"hh:mm", u"08:30"},
        {u"083000000", u"h:mm", u"8:30"},
        {u"003000000", u"h:mm", u":30"}, // a zero hour removes its letter
        {u"083000000", u"", u"08:30"},
        {u"080501007", u"h:m:s.i", u"8:5:1.7"},
        {u"080501007", u"hh:mm:ss.iii", u"08:05:01.007"},
        {u"0830", u"hh:mm:ss.iii", u"08:30:.000"},
        {u"", u"hh:mm", u""},
    };
    for (const Case& c : cases) {
        CStringW t(c.time);
        EXPECT_TRUE(t.FormatTime(CStringW(c.pattern)));
        EXPECT_EQ(U(t), c.result) << N(c.time) << " / " << N(c.pattern);
    }

    // FormatTimeSeconds and FormatTimeWithMs are fixed patterns over the same stored time, giving
    // seconds or thousandths at the end.
    CStringW t(u"083015250");
    EXPECT_TRUE(t.FormatTimeSeconds());
    EXPECT_EQ(U(t), u"08:30:15");
    t.AssignText(u"083015250");
    EXPECT_TRUE(t.FormatTimeWithMs());
    EXPECT_EQ(U(t), u"08:30:15.250");
}

// The CStringA calls take the same patterns and give the same results as the wide ones, with the
// names from the text source converted to eight-bit bytes.
TEST_F(CStringWDateTest, EightBitTexts) {
    CStringA t("1.3.2004");
    EXPECT_TRUE(t.ParseDateText(CStringA("dd-mm-yy"), 2003, 10, 11));
    EXPECT_EQ(B(t), "20040301");
    t.AssignText("");
    t.ParseDateText(CStringA("dd-mm-yy"), 2003, 10, 11);
    EXPECT_EQ(B(t), "20031011");
    t.AssignText("010304");
    t.ParseDate(CStringA());
    EXPECT_EQ(B(t), "20040301");

    // Names arrive as ANSI bytes.
    texts_.Set(1024, u"M\u00E4rz");
    t.AssignText("20040301");
    EXPECT_TRUE(t.FormatDate(CStringA("dddd, d. mmmm yyyy")));
    EXPECT_EQ(B(t), "Monday, d. M\xE4rz 2004");
    t.AssignText("2004-03-01");
    EXPECT_FALSE(t.FormatDate(CStringA("dd.mm.yyyy")));
    EXPECT_EQ(B(t), "");

    t.AssignText("20040301");
    EXPECT_TRUE(t.FormatIsoDate());
    EXPECT_EQ(B(t), "2004-03-01");
    SetUserDatePattern(u"dd-MMM-yy");
    t.AssignText("20040301");
    EXPECT_TRUE(t.FormatLocaleDate());
    EXPECT_EQ(B(t), "01-Mar-04");
    t.AssignText("20040301");
    EXPECT_TRUE(t.FormatLocaleDateFullYear());
    EXPECT_EQ(B(t), "01-03-2004");

    t.AssignText("8:5");
    EXPECT_TRUE(t.NormalizeTimeDigits());
    EXPECT_EQ(B(t), "080500000");
    t.AssignText("003000000");
    t.FormatTime(CStringA("h:mm"));
    EXPECT_EQ(B(t), ":30");
    t.AssignText("083015250");
    t.FormatTimeSeconds();
    EXPECT_EQ(B(t), "08:30:15");
    t.AssignText("083015250");
    t.FormatTimeWithMs();
    EXPECT_EQ(B(t), "08:30:15.250");
}

// GetShortDatePatternA writes tokens in lower case; with true, MMM becomes mm so the pattern holds
// only digit parts.
TEST_F(CStringWDateTest, EightBitPatternsAndTexts) {
    SetUserDatePattern(u"dd-MMM-yyyy");
    EXPECT_EQ(B(GetShortDatePatternA(false)), "dd-mmm-yyyy");
    EXPECT_EQ(B(GetShortDatePatternA(true)), "dd-mm-yyyy");

    // With the cache destroyed, the eight-bit pattern is "ddmmyy" while the wide one is still
    // "dd.mm.yy"; the cache is recreated before the text checks.
    DestroyLocaleInfoCache();
    EXPECT_EQ(B(GetShortDatePatternA(true)), "ddmmyy");
    EXPECT_EQ(U(GetShortDatePattern(true)), u"dd.mm.yy");
    CreateLocaleInfoCache();

    // LoadLangStringA gives 511 units in full but the empty text for 512, while a non-ASCII first
    // letter arrives as one byte; a number that was never set gives the empty text.
    texts_.Set(5000, std::u16string(511, u'x'));
    texts_.Set(5001, std::u16string(512, u'x'));
    texts_.Set(5002, u"\u00C4rger");
    EXPECT_EQ(LoadLangStringA(5000).GetLength(), 511u);
    EXPECT_EQ(B(LoadLangStringA(5001)), "");
    EXPECT_EQ(B(LoadLangStringA(5002)), "\xC4rger");
    EXPECT_EQ(U(LoadLangString(5002)), u"\u00C4rger");
    EXPECT_EQ(U(LoadLangString(5003)), u"");
}
