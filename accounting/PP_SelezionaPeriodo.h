#pragma once
// The period page of the accounting command sheets (dialog 5010), without a
// window: "All" or a period typed as two dates or chosen from the year, month
// and period lists. The form over it shows these fields and forwards the
// user's actions; CanClose writes the period back into the caller's record.

#include "accounting/DatiSelezionaPeriodo.h"
#include "core/CStringW.h"
#include "core/ListaContCampo.h"

// First and last day ("yyyymmdd") of a month (1-12, period 0) or of a period
// (month 0: 1-4 the quarters, 5 and 6 the semesters, 7 the year). Empty for a
// year of 0 or less, or for month and period both 0.
CStringW PeriodStartDate(int year, int month, int period);
CStringW PeriodEndDate(int year, int month, int period);

class PP_SelezionaPeriodo {
public:
    static constexpr int kDialogId = 5010;
    static constexpr int kTitleText = 5311;
    static constexpr int kInvalidDateText = 3024;
    static constexpr int kProgramTitleText = 3201;

    explicit PP_SelezionaPeriodo(DatiSelezionaPeriodo& period);

    // The page's start from the caller's record (SetupWindow).
    void Setup();
    // Period on: the dates and the lists are enabled; off: "All".
    void SetMode(bool on);
    // Selects the year, month and period entries that give exactly these dates.
    void SelectFromDates(const CStringW& begin, const CStringW& end);
    // Typed text of the start or end edit; the lists follow the dates read.
    void TypeBegin(const CStringW& text);
    void TypeEnd(const CStringW& text);
    // An entry of a list chosen (0 the empty entry): the dates follow.
    void ChooseYear(int index);
    void ChooseMonth(int index);
    void ChoosePeriod(int index);
    // False, with errorMessage set, when a typed date is invalid; else the
    // caller's record takes the page's choice.
    bool CanClose();

    // The text (key 3) of a list entry.
    static CStringW EntryText(const ListaContCampo& list, int index);
    // A stored date ("yyyymmdd") in the user's form with a four-digit year.
    static CStringW ShownDate(const CStringW& date);
    // A typed date read with the general date input into "yyyymmdd"; false
    // when it is no valid date. An empty text is accepted and stays empty.
    static bool ReadCheckedDate(const CStringW& text, CStringW& date);

    // Lists: key 1 the number, key 3 the text; entry 0 is empty.
    ListaContCampo years;
    ListaContCampo months;
    ListaContCampo periods;
    int yearIndex = 0;
    int monthIndex = 0;
    int periodIndex = 0;
    // The edits' texts, in the user's date format with a four-digit year.
    CStringW beginText;
    CStringW endText;
    // The range shown after the "All" radio's caption.
    CStringW allRangeText;
    bool periodOn = false;
    // Edits and lists enabled (period on).
    bool datesEnabled = false;
    bool radiosEnabled = true;
    bool periodChoiceAllowed = true;
    int helpTopic = 0;
    CStringW errorMessage;

private:
    void RecomputeDates();
    static CStringW ReadDate(const CStringW& text);

    DatiSelezionaPeriodo& period_;
    DatiSelezionaPeriodo savedPeriod_;
};
