/*
 * Moves an accounting file on to the following year. It shifts the opening and closing dates by
 * one year and replaces the old closing year with the new one, at its first occurrence, in both
 * headers and in every report variable. It then clears the period of every report option so no
 * report keeps last year's range. Separate helpers ask for the previous year's file name and copy
 * the parameter rows stored under CONTADATIBASE and VARIA.
 */
#include "accounting/ContBase.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "core/DateUtils.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"

namespace {

// Accepts exactly eight digits, read as year, month and day: "20240229" gives 2024, 2 and 29. The
// parts are not range-checked here.
bool SplitDate(const CStringW& date, int& year, int& month, int& day) {
    if (date.GetLength() != 8) return false;
    for (unsigned i = 0; i < 8; ++i)
        if (date.GetAt(i) < u'0' || date.GetAt(i) > u'9') return false;
    CStringW part;
    date.Mid(part, 0, 4);
    year = part.ToInt();
    date.Mid(part, 4, 2);
    month = part.ToInt();
    date.Mid(part, 6, 2);
    day = part.ToInt();
    return true;
}

// The same day a year later; a 29 February that has no match goes to the
// last day of the month for a closing date and to 1 March for an opening one.
CStringW NextYearDate(const CStringW& date, bool closing) {
    int year = 0, month = 0, day = 0;
    if (!SplitDate(date, year, month, day)) return date;
    if (month == 2 && day == 29 && !IsValidDate(year + 1, 2, 29))
        return closing ? MakeDate(year + 1, 2, 28) : MakeDate(year + 1, 3, 1);
    CStringW moved = MakeDate(year + 1, month, day);
    return moved.HasText() ? moved : date;
}

CStringW YearText(const CStringW& date) {
    CStringW year;
    if (date.GetLength() >= 4) date.Mid(year, 0, 4);
    // "0999" is year 999: compared as the decimal number.
    CStringW out;
    out.SetInt(year.ToInt(), true);
    return out;
}

} // namespace

// The years are taken from the closing date only. If it is empty, or its shift gives no text, no
// header or variable is touched, but the periods are still cleared.
void ContBase::MoveToNextYear() {
    if (properties.openingDate.HasText())
        properties.openingDate = NextYearDate(properties.openingDate, false);
    CStringW oldYear, newYear;
    if (properties.closingDate.HasText()) {
        oldYear = YearText(properties.closingDate);
        properties.closingDate = NextYearDate(properties.closingDate, true);
        if (properties.closingDate.HasText()) newYear = YearText(properties.closingDate);
    }
    if (oldYear.HasText() && newYear.HasText()) {
        if (OrvCartella* document = GetDocument()) {
            // Only the first occurrence is replaced: a closing date of "20241231" turns "Accounts
            // 2024" into "Accounts 2025".
            document->GetBaseData().Intestazione1.ReplaceFirst(oldYear, newYear);
            document->GetBaseData().Intestazione2.ReplaceFirst(oldYear, newYear);
        }
        const int last = reportVariables.MaxKey();
        // Every key from 1 to the highest is tried. Only texts that change are written back.
        for (int key = 1; key <= last; ++key) {
            CStringW text;
            if (!reportVariables.GetText(key, text) || !text.ReplaceFirst(oldYear, newYear)) continue;
            reportVariables.SetText(key, text);
        }
    }
    properties.accountCardOptions.period.ClearPeriod();
    properties.vatReportOptions.period.ClearPeriod();
    properties.balanceByPeriodOptions.period.ClearPeriod();
    properties.journalPeriod.ClearPeriod();
    // The balance report options are saved at key 0 with an empty period, using the double-entry
    // or the simple form to match the file.
    if (IsDoubleEntry()) {
        ReportBilancioOpzioni options;
        options.period.ClearPeriod();
        options.Save(reportVariables, 0);
    } else {
        ReportSempliceOpzioni options;
        options.period.ClearPeriod();
        options.Save(reportVariables, 0);
    }
}

CStringW ContBase::AskPreviousYearFile() {
    OrvCartella* document = GetDocument();
    // Returns an empty name when there is no active window or when the dialog is cancelled. The
    // stored previous-year file name is offered as the starting text.
    if (!document || !document->GetActiveWindow()) return CStringW();
    CStringW fileName(properties.previousYearFile);
    if (!GetAccountingSheets().EditPreviousYearFile(*this, fileName)) return CStringW();
    // Only spaces are trimmed from both ends.
    fileName.TrimChar(u' ');
    return fileName;
}

RigaList ContBase::CopyVariousParams() {
    RigaList copy;
    OrvCartella* document = GetDocument();
    if (!document) return copy;
    // WriteBaseData runs before the copy, so the copied rows reflect the current base data.
    document->WriteBaseData();
    if (const RigaList* params = document->GetParamRows())
        copy.CopyParamsFrom(*params, CStringW(u"CONTADATIBASE"), CStringW(u"VARIA"), CStringW());
    return copy;
}
