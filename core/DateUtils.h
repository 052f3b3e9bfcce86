#pragma once
// Dates are 8-character texts of decimal digits, year, month, day ("yyyymmdd");
// the empty text means no date. Times are "hhmmssiii". "Now" comes from the
// platform clock so that tests can fix today's date.

#include "core/CStringW.h"

#include <string_view>

CStringW GetTodayDate();
CStringW GetCurrentTimeText();
int GetCurrentYear();
int GetCurrentMonth();
int GetCurrentDay();

// Parts of a date text; 0 when the text is not 8 characters or the part is out of range.
int GetDateYear(const CStringWBase& date);
int GetDateMonth(const CStringWBase& date);
int GetDateDay(const CStringWBase& date);

// 28-31; 0 for a year outside 1-9999 or a month outside 1-12.
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
// Empties a text that reads as the number 0 (no date) and accepts it; otherwise
// the text must be all digits and a valid date. Six digits read as a year of 1-99
// (two blanks in front), a longer text is cut to 8; other lengths are refused.
bool CheckDateText(CStringW& date);
// A date text from outside that a date reader takes without dropping any of
// it: digit groups parted by one mark '.', '-' or '/' (one blank may follow
// the mark), nothing before the first digit or after the last, at most eight
// digits. "20240105", "2024-01-05", "5.1.24", "5. 1. 2024" are; "-20240105",
// "202401055", "2024..01..05", "2024 01 05", "2024.01.05." are not.
bool IsPlainDateText(std::u16string_view text);
// The length of an ISO date "yyyy-mm-dd" that starts the text and is followed
// by a blank or 'T' and a time "h:mm", "hh:mm:ss" or "hh:mm:ss.fff"; else 0.
unsigned IsoDateLengthBeforeTime(std::u16string_view text);
// "yyyymmdd" with the year zero-padded to 4 digits; empty for an invalid date.
CStringW MakeDate(int year, int month, int day);

// Periods of 1-12 months counted from January; 0 for a month outside 1-12.
int PeriodStartMonth(int month, int months);
int PeriodEndMonth(int month, int months);
CStringW PeriodStartDate(const CStringWBase& date, int months);
CStringW PeriodEndDate(const CStringWBase& date, int months);
CStringW NextMonthStartDate(const CStringWBase& date);
// The date that many days later; days of 0 or less give the date rebuilt.
CStringW AddDays(const CStringWBase& date, int days);
// 1 = Monday ... 7 = Sunday by the Gregorian calendar; -1 for an invalid date.
int DayOfWeek(int year, int month, int day);
// Completes a year of up to two digits to at most 10 years after today's year.
int ExpandTwoDigitYear(int year);
