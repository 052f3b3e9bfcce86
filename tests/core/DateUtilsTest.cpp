/*
 * Checks the date helpers that read and write dates as eight-digit YYYYMMDD texts, plus the
 * Posizione grid position, against a FixedClock. SetUp installs the clock before each test and
 * TearDown removes it. So every reading of today sees 17 May 2024 unless SetYear moves the year.
 * The table-driven cases cover wrong lengths, out-of-range parts, leap years, period blocks,
 * adding days, weekday numbering and the two-digit year window. Failures name the case through N,
 * which turns a UTF-16 text into printable ASCII.
 */
#include "core/DateUtils.h"

#include "core/Posizione.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <string_view>

namespace {

// Copies the buffer into a standard string so results compare directly with u"..." literals; a
// text with no data becomes an empty string instead of being built from a null pointer.
std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

// An ASCII test text for failure messages.
std::string N(std::u16string_view s) {
    // Units below 128 are kept and every other unit becomes '?', so u"äp" prints as "?p"; this
    // only serves the failure message.
    std::string out;
    for (char16_t c : s)
        out.push_back(c < 128 ? char(c) : '?');
    return out;
}

// Today is fixed at 17 May 2024, 08:05:03.007 unless a test moves it.
class DateUtilsTest : public ::testing::Test {
protected:
    // The date functions read the installed clock, so it must be in place before any test body
    // runs; TearDown installs null so no later test keeps reading this fixture's clock.
    void SetUp() override { InstallClock(&clock_); }
    void TearDown() override { InstallClock(nullptr); }
    // Only the year changes, so SetYear(2095) gives 17 May 2095 at the same time of day.
    void SetYear(int year) {
        LocalDateTime now = clock_.Now();
        now.year = year;
        clock_.Set(now);
    }

    // The fields are year, month, day, hour, minute, second and milliseconds, which
    // GetCurrentTimeText writes as HHMMSS plus three millisecond digits: "080503007".
    FixedClock clock_{LocalDateTime{2024, 5, 17, 8, 5, 3, 7}};
};

} // namespace

TEST_F(DateUtilsTest, TodayAndNowComeFromTheClock) {
    EXPECT_EQ(U(GetTodayDate()), u"20240517");
    EXPECT_EQ(U(GetCurrentTimeText()), u"080503007");
    EXPECT_EQ(GetCurrentYear(), 2024);
    EXPECT_EQ(GetCurrentMonth(), 5);
    EXPECT_EQ(GetCurrentDay(), 17);
}

// A text that is not exactly eight characters gives 0 for every part, while a valid year with a
// bad month or day keeps the year and gives 0 for the bad part, as in "20241332" giving 2024, 0,
// 0.
TEST_F(DateUtilsTest, PartsOfADateText) {
    struct Case {
        const char16_t* date;
        int year, month, day;
    } cases[] = {
        {u"20240517", 2024, 5, 17}, {u"2024051", 0, 0, 0}, // 7 characters
        {u"202405170", 0, 0, 0},                           // 9 characters
        {u"20241332", 2024, 0, 0},                         // month 13, day 32
        {u"20240000", 2024, 0, 0},  {u"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CStringW date(c.date);
        EXPECT_EQ(GetDateYear(date), c.year) << N(c.date);
        EXPECT_EQ(GetDateMonth(date), c.month);
        EXPECT_EQ(GetDateDay(date), c.day);
    }
}

// 1900 is divisible by 100 but not by 400, so February has 28 days, while 2000 is divisible by 400
// and gets 29; years outside 1..9999 and months outside 1..12 give 0.
TEST_F(DateUtilsTest, DaysInMonthFollowsTheGregorianRule) {
    struct Case {
        int year, month, days;
    } cases[] = {
        {1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30},  {2024, 12, 31},
        {2024, 13, 0}, {2024, 0, 0},  {0, 1, 0},     {10000, 1, 0}, {9999, 12, 31}, {1, 1, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;

    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(2024, 1, 0));
    EXPECT_FALSE(IsValidDate(2024, 1, 32));
}

// The year is zero-padded to four digits, so 999 becomes "0999"; any date that is invalid, or has
// a part too wide for its field, gives an empty text.
TEST_F(DateUtilsTest, MakeDateWritesOnlyValidDates) {
    EXPECT_EQ(U(MakeDate(999, 1, 5)), u"09990105");
    EXPECT_EQ(U(MakeDate(2024, 2, 29)), u"20240229");
    EXPECT_EQ(U(MakeDate(2023, 2, 29)), u"");
    EXPECT_EQ(U(MakeDate(0, 0, 0)), u"");
    // Parts too wide for their field must not be cut into another date.
    EXPECT_EQ(U(MakeDate(2024, 1, 100)), u"");
    EXPECT_EQ(U(MakeDate(12345, 1, 1)), u"");
    EXPECT_EQ(U(MakeDate(-5, 1, 1)), u"");
}

// CheckDateText edits its argument in place: texts that hold no date, such as "", "abc", "0" or
// all zeros, are accepted and cleared. A valid date is accepted and left as typed, while a
// rejected text is always left unchanged.
TEST_F(DateUtilsTest, CheckDateText) {
    struct Case {
        const char16_t* text;
        bool accepted;
        const char16_t* after;
    } cases[] = {
        {u"", true, u""},
        {u"abc", true, u""}, // no leading number: no date
        {u"0", true, u""},
        {u"00000000", true, u""},
        {u"20240229", true, u"20240229"},
        {u"20230229", false, u"20230229"},
        {u"2024a301", false, u"2024a301"},
        {u"-20240301", false, u"-20240301"},
        {u"2024", false, u"2024"},           // the month would be read from "24"
        {u"1", false, u"1"},                 // too short to hold a date, never read past its end
        {u"12", false, u"12"},
        {u"803", false, u"803"},
        {u"20245", false, u"20245"},
        {u"2010101", false, u"2010101"},     // a 3-digit year would be read from the padding
        {u"240229", true, u"240229"},        // year 24, a leap year; the text stays as typed
        {u"202403011", true, u"202403011"},  // read as its first 8 digits
        {u"20241301", false, u"20241301"},
        {u"00010101", true, u"00010101"},
    };
    // The text is a mutable copy because CheckDateText may rewrite it; the second check reads what
    // it left behind.
    for (const Case& c : cases) {
        CStringW t(c.text);
        EXPECT_EQ(CheckDateText(t), c.accepted) << N(c.text);
        EXPECT_EQ(U(t), c.after);
    }
}

// Months fall into blocks of the given length starting at January. For example, length 3 gives
// 1-3, 4-6 and so on, so month 5 lies in 4-6, and length 5 puts month 11 in block 11-15.
TEST_F(DateUtilsTest, PeriodMonths) {
    EXPECT_EQ(PeriodStartMonth(5, 3), 4);
    EXPECT_EQ(PeriodEndMonth(5, 3), 6);
    EXPECT_EQ(PeriodEndMonth(6, 3), 6);
    EXPECT_EQ(PeriodStartMonth(12, 12), 1);
    EXPECT_EQ(PeriodEndMonth(1, 12), 12);
    // A length of 0 is clamped to 1, so each month is its own block.
    EXPECT_EQ(PeriodStartMonth(5, 0), 5);  // months clamped to 1
    EXPECT_EQ(PeriodStartMonth(5, 40), 1); // and to 12
    // A month outside 1..12 gives 0 for both the start and the end.
    EXPECT_EQ(PeriodStartMonth(0, 3), 0);
    EXPECT_EQ(PeriodEndMonth(13, 3), 0);
    // A length that does not divide the year can end past December.
    EXPECT_EQ(PeriodStartMonth(11, 5), 11);
    EXPECT_EQ(PeriodEndMonth(11, 5), 15);
}

// The start date is day 1 of the block's first month and the end date is the last day of its last
// month. For example, "20240215" with length 2 gives 20240101 and the leap-year 20240229. Bad
// input, or a block ending after December, gives an empty text.
TEST_F(DateUtilsTest, PeriodDates) {
    struct Case {
        const char16_t* date;
        int months;
        const char16_t* start;
        const char16_t* end;
    } cases[] = {
        {u"20240517", 3, u"20240401", u"20240630"},
        {u"20240517", 0, u"20240501", u"20240531"},
        {u"20240517", 1, u"20240501", u"20240531"},
        {u"20240517", 12, u"20240101", u"20241231"},
        {u"20240215", 2, u"20240101", u"20240229"},
        {u"20241117", 5, u"20241101", u""}, // would end in month 15
        {u"2024051", 3, u"", u""},
        {u"20241317", 3, u"", u""},
    };
    for (const Case& c : cases) {
        const CStringW date(c.date);
        EXPECT_EQ(U(PeriodStartDate(date, c.months)), c.start) << c.months;
        EXPECT_EQ(U(PeriodEndDate(date, c.months)), c.end) << c.months;
    }
}

TEST_F(DateUtilsTest, NextMonthStartDate) {
    EXPECT_EQ(U(NextMonthStartDate(CStringW(u"20241215"))), u"20250101");
    EXPECT_EQ(U(NextMonthStartDate(CStringW(u"20240131"))), u"20240201");
    EXPECT_EQ(U(NextMonthStartDate(CStringW(u"2024121"))), u"");
    // A month that is not a month has no next month.
    EXPECT_EQ(U(NextMonthStartDate(CStringW(u"20241315"))), u"");
    // December 9999 would roll into year 10000, which is outside the calendar, so there is no next
    // month.
    EXPECT_EQ(U(NextMonthStartDate(CStringW(u"99991215"))), u"");
}

// Trace of "20240115" plus 60 days: January 31 is 16 days on, February 29 is 45 and March 15 is
// 60. A negative step leaves the date as it is, while invalid input or a result outside years
// 1..9999 gives an empty text.
TEST_F(DateUtilsTest, AddDays) {
    struct Case {
        const char16_t* date;
        int days;
        const char16_t* result;
    } cases[] = {
        {u"20240130", 1, u"20240131"},
        {u"20240131", 1, u"20240201"},
        {u"20241231", 1, u"20250101"},
        {u"20240228", 1, u"20240229"},
        {u"20230228", 1, u"20230301"},
        {u"20240101", 366, u"20250101"},
        {u"20240115", 60, u"20240315"},
        {u"20240301", 0, u"20240301"},
        {u"20240301", -5, u"20240301"},
        {u"20230229", 0, u""},
        {u"2024030", 1, u""},
        {u"99991231", 1, u""},
        {u"00000101", 1, u""},
        // A huge step walks off the calendar instead of looping or overflowing.
        {u"20240101", INT_MAX, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U(AddDays(CStringW(c.date), c.days)), c.result) << c.days;
}

// Weekdays run from Monday as 1 to Sunday as 7, so 1 January 2024, a Monday, gives 1 and 7 January
// gives 7; invalid dates give -1.
TEST_F(DateUtilsTest, DayOfWeek) {
    struct Case {
        int year, month, day, weekday;
    } cases[] = {
        {2024, 1, 1, 1}, {2024, 1, 7, 7},   {2024, 5, 17, 5},  {2000, 2, 29, 2}, {1970, 1, 1, 4},
        {1, 1, 1, 1},    {9999, 12, 31, 5}, {2023, 2, 29, -1}, {0, 1, 1, -1},    {2024, 13, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
}

// The cases follow this rule: a value up to 99 becomes 20yy when that is at most ten years after
// the clock's year, and 19yy otherwise, so in 2024 34 gives 2034 and 35 gives 1935. Values above
// 99 are returned unchanged.
TEST_F(DateUtilsTest, ExpandTwoDigitYearLooksAtMostTenYearsAhead) {
    struct Case {
        int year, expanded;
    } cases[] = {{34, 2034}, {35, 1935}, {99, 1999}, {0, 2000}, {24, 2024}, {101, 101}, {2024, 2024}};
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTwoDigitYear(c.year), c.expanded) << c.year;

    // With the year at 2095 the limit is 2105, so 5 gives 2005 and 99 gives 2099; the 21st century
    // is never chosen.
    SetYear(2095);
    EXPECT_EQ(ExpandTwoDigitYear(5), 2005);
    EXPECT_EQ(ExpandTwoDigitYear(99), 2099);
}

namespace {

// Records the moves, as the grid cursor does.
class MovingPosition : public Posizione {
public:
    // Counts each call and then calls the base Set, so row and column still change.
    void Set(int newRow, int newColumn) override {
        ++moves;
        Posizione::Set(newRow, newColumn);
    }
    int moves = 0;
};

} // namespace

TEST(Posizione, SetAndCompare) {
    Posizione a(3, 4), b(3, 4), c(3, 5), d(2, 4);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a != d);

    MovingPosition m;
    Posizione& base = m;
    // Calling through a base reference reaches the override, so the count of 1 shows that Set is
    // dispatched virtually.
    base.Set(7, 9);
    EXPECT_EQ(m.moves, 1);
    EXPECT_EQ(m.row, 7);
    EXPECT_EQ(m.column, 9);
    EXPECT_TRUE(base == Posizione(7, 9));
}
