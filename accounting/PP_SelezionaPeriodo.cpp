/*
 * Copies the caller's DatiSelezionaPeriodo at Setup and fills three lists (years of the usable
 * range, the twelve months, the seven periods), each headed by an empty entry 0. Typing a date
 * re-derives the three list indexes through SelectFromDates. Choosing an entry works the other
 * way: it computes dates with PeriodStartDate and PeriodEndDate and feeds them back through
 * TypeBegin and TypeEnd, which keeps both directions in step. savedPeriod_ is set only by Setup,
 * so Setup must run before CanClose restores from it.
 */
#include "accounting/PP_SelezionaPeriodo.h"

#include "accounting/PeriodText.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/LangString.h"

namespace {

constexpr int kFirstMonthText = 1022;  // "January" .. 1033 "December"
constexpr int kFirstPeriodText = 5753; // "1. Quarter" .. 5759 "Year"
constexpr int kPeriodCount = 7;

void AddEntry(ListaContCampo& list, int number, const CStringW& text) {
    ContCampo entry;
    // Entry 0 gets no number key, only its empty text.
    if (number > 0) entry.SetInt(1, number);
    entry.SetText(3, text);
    list.Add(entry);
}

// Start and end month of a period (1-4 quarters, 5-6 semesters, 7 the year).
bool PeriodMonths(int period, int& first, int& last) {
    if (period >= 1 && period <= 4) {
        // For example, period 3 gives months 7 to 9.
        first = 3 * period - 2;
        last = 3 * period;
    } else if (period == 5) {
        first = 1;
        last = 6;
    } else if (period == 6) {
        first = 7;
        last = 12;
    } else if (period == 7) {
        first = 1;
        last = 12;
    } else {
        return false;
    }
    return true;
}

bool MonthsOf(int month, int period, int& first, int& last) {
    if (month >= 1 && month <= 12) {
        first = last = month;
        return true;
    }
    // A month of 1-12 wins over the period. Month 0 falls back to the period, and any other month
    // fails.
    return month == 0 && PeriodMonths(period, first, last);
}

} // namespace

CStringW PeriodStartDate(int year, int month, int period) {
    int first = 0, last = 0;
    // For example, year 2024, month 0 and period 5 give MakeDate(2024, 1, 1).
    if (year <= 0 || !MonthsOf(month, period, first, last)) return CStringW();
    return MakeDate(year, first, 1);
}

CStringW PeriodEndDate(int year, int month, int period) {
    int first = 0, last = 0;
    if (year <= 0 || !MonthsOf(month, period, first, last)) return CStringW();
    // The last day comes from DaysInMonth, so a month's end follows the year.
    return MakeDate(year, last, DaysInMonth(year, last));
}

PP_SelezionaPeriodo::PP_SelezionaPeriodo(DatiSelezionaPeriodo& period) : period_(period) {}

CStringW PP_SelezionaPeriodo::EntryText(const ListaContCampo& list, int index) {
    ContCampo entry;
    CStringW text;
    // An index the list does not have leaves the text empty.
    if (list.GetAt(index, entry)) entry.GetText(3, text);
    return text;
}

CStringW PP_SelezionaPeriodo::ShownDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText()) text.FormatLocaleDateFullYear();
    return text;
}

CStringW PP_SelezionaPeriodo::ReadDate(const CStringW& text) {
    CStringW date(text);
    // A non-empty text that does not parse gives an empty date; an empty text stays empty.
    if (date.HasText() && !date.ParseDate(CStringW())) return CStringW();
    return date;
}

bool PP_SelezionaPeriodo::ReadCheckedDate(const CStringW& text, CStringW& date) {
    date = ReadDate(text);
    // A non-empty text must read as a date. Both cases must also pass CheckDateText, the empty
    // date included.
    return (text.HasText() ? date.HasText() : true) && CheckDateText(date);
}

void PP_SelezionaPeriodo::Setup() {
    // The copy is taken before the defaults below fill in the dates, so CanClose in "All" mode
    // restores the caller's dates, empty ones included.
    savedPeriod_ = period_;
    if (!period_.begin.HasText()) period_.begin = period_.firstDate;
    if (!period_.end.HasText()) period_.end = period_.lastDate;
    FormatPeriodText(allRangeText, period_.firstDate, period_.lastDate);
    beginText = ShownDate(period_.begin);
    endText = ShownDate(period_.end);

    years.Assign(ListaContCampo());
    AddEntry(years, 0, CStringW());
    int firstYear = GetDateYear(period_.usableFirstDate);
    const int lastYear = GetDateYear(period_.usableLastDate);
    // A missing first year falls back to the last. With neither year found and no last date,
    // today's year is used.
    if (firstYear <= 0) firstYear = lastYear;
    if (firstYear <= 0 && !period_.usableLastDate.HasText()) firstYear = GetDateYear(GetTodayDate());
    // With both dates empty the current year is the only one; with only the
    // last one empty there is no range to list.
    const bool bothEmpty = !period_.usableFirstDate.HasText() && !period_.usableLastDate.HasText();
    // For example, a usable range from 2021 to 2023 lists 2021, 2022 and 2023 at indexes 1 to 3.
    const int untilYear = bothEmpty ? firstYear : lastYear;
    // The year > 0 test keeps the list to its empty entry when no year could be found.
    for (int year = firstYear; year > 0 && year <= untilYear; ++year) {
        CStringW text;
        text.SetInt(year, true);
        AddEntry(years, year, text);
    }
    months.Assign(ListaContCampo());
    AddEntry(months, 0, CStringW());
    for (int month = 1; month <= 12; ++month)
        AddEntry(months, month, LoadLangString(kFirstMonthText + month - 1));
    periods.Assign(ListaContCampo());
    AddEntry(periods, 0, CStringW());
    for (int period = 1; period <= kPeriodCount; ++period)
        AddEntry(periods, period, LoadLangString(kFirstPeriodText + period - 1));

    // This must follow the filling of the lists, because it searches the years list.
    SelectFromDates(period_.begin, period_.end);
    SetMode(period_.periodOn);
}

void PP_SelezionaPeriodo::SetMode(bool on) {
    // When periodChoiceAllowed is false, the radios are disabled and the page is held on "All"
    // whatever on says.
    radiosEnabled = periodChoiceAllowed;
    periodOn = periodChoiceAllowed && on;
    datesEnabled = periodOn;
}

void PP_SelezionaPeriodo::SelectFromDates(const CStringW& begin, const CStringW& end) {
    // All indexes start at 0, so dates that match nothing leave every list on its empty entry.
    yearIndex = monthIndex = periodIndex = 0;
    const int year = GetDateYear(begin);
    // Dates in two different years, or unreadable dates, select nothing.
    if (year <= 0 || year != GetDateYear(end)) return;
    for (int i = 1; i < years.GetCount(); ++i)
        if (years.GetIntAt(i) == year) yearIndex = i;
    // A year outside the list also leaves the month and the period at 0.
    if (yearIndex == 0) return;
    for (int month = 1; month <= 12; ++month)
        if (PeriodStartDate(year, month, 0) == begin && PeriodEndDate(year, month, 0) == end)
            monthIndex = month;
    for (int period = 1; period <= kPeriodCount; ++period)
        if (PeriodStartDate(year, 0, period) == begin && PeriodEndDate(year, 0, period) == end)
            periodIndex = period;
}

void PP_SelezionaPeriodo::TypeBegin(const CStringW& text) {
    beginText = text;
    // Both texts are re-read, so while one is half typed the lists fall back to their empty
    // entries.
    SelectFromDates(ReadDate(beginText), ReadDate(endText));
}

void PP_SelezionaPeriodo::TypeEnd(const CStringW& text) {
    endText = text;
    SelectFromDates(ReadDate(beginText), ReadDate(endText));
}

void PP_SelezionaPeriodo::ChooseYear(int index) {
    // An out-of-range index becomes the empty entry. RecomputeDates then finds no dates and leaves
    // the texts alone.
    yearIndex = index >= 0 && index < years.GetCount() ? index : 0;
    RecomputeDates();
}

void PP_SelezionaPeriodo::ChooseMonth(int index) {
    monthIndex = index >= 0 && index <= 12 ? index : 0;
    // A month clears the period, because the date functions prefer the month. ChoosePeriod clears
    // the month in turn.
    if (monthIndex > 0) periodIndex = 0;
    RecomputeDates();
}

void PP_SelezionaPeriodo::ChoosePeriod(int index) {
    periodIndex = index >= 0 && index <= kPeriodCount ? index : 0;
    if (periodIndex > 0) monthIndex = 0;
    RecomputeDates();
}

void PP_SelezionaPeriodo::RecomputeDates() {
    const int year = years.GetIntAt(yearIndex);
    const CStringW begin = PeriodStartDate(year, monthIndex, periodIndex);
    const CStringW end = PeriodEndDate(year, monthIndex, periodIndex);
    // With no year, or with month and period both 0, no dates result and the typed texts stay.
    if (!begin.HasText() || !end.HasText()) return;
    // Set through TypeBegin and TypeEnd so the texts take the shown form and the indexes are
    // re-derived. Between the two calls the old end text may reset the indexes, and TypeEnd
    // restores them once both dates agree.
    TypeBegin(ShownDate(begin));
    TypeEnd(ShownDate(end));
}

bool PP_SelezionaPeriodo::CanClose() {
    // Cleared on every call, so a message is left only by a failed check.
    errorMessage = CStringW();
    if (!periodOn) {
        // "All" keeps the caller's dates for the next time.
        period_.periodOn = false;
        period_.begin = savedPeriod_.begin;
        period_.end = savedPeriod_.end;
        return true;
    }
    CStringW begin;
    CStringW end;
    const bool beginOk = ReadCheckedDate(beginText, begin);
    const bool endOk = ReadCheckedDate(endText, end);
    if (!beginOk || !endOk) {
        if (!beginOk) errorMessage += beginText;
        if (!endOk) {
            if (!beginOk) errorMessage += CStringW(u" : ");
            errorMessage += endText;
        }
        // For example, a bad start alone gives "start : message", and both bad give "start : end :
        // message".
        errorMessage += CStringW(u" : ");
        errorMessage += LoadLangString(kInvalidDateText);
        return false;
    }
    // Only this path stores the typed dates, in their "yyyymmdd" form as read.
    period_.periodOn = true;
    period_.begin = begin;
    period_.end = end;
    return true;
}
