#pragma once
// Dates are 8-character texts of decimal digits, year, month, day ("yyyymmdd");
// the empty text means no date. Times are "hhmmssiii". "Now" comes from the
// platform clock so that tests can fix today's date.

#include "core/CStringW.h"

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
