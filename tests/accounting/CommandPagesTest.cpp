// The period page and the VAT report options page without windows: what the
// controls show and what the caller's record holds after OK.
#include "accounting/DlgCalcolaIva_Opzioni.h"
#include "accounting/PP_SelezionaPeriodo.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts to UTF-8 so that gtest compares and prints std::string values instead of CStringW.
std::string T(const CStringW& text) {
    return TextToUtf8(text);
}

// A date as the page's edits show it (the user's format, four-digit year).
CStringW Shown(const char16_t* date) {
    // Copies the stored yyyymmdd text and formats it in place, so tests compare the edits' text
    // with what a user would see.
    CStringW text(date);
    text.FormatLocaleDateFullYear();
    return text;
}

class PeriodPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A usable range across 2024 and 2025 makes Setup build three year entries: one before
        // them at index 0, then 2024 and 2025.
        period.firstDate = period.usableFirstDate = u"20240115";
        period.lastDate = period.usableLastDate = u"20251120";
        period.periodOn = true;
        // The caller's period is March 2024, so Setup selects month index 3 and no quarter,
        // semester or year.
        period.begin = u"20240301";
        period.end = u"20240331";
    }
    DatiSelezionaPeriodo period;
};

// A month from 1 to 12 with period 0 gives that month, and February follows leap years (29 in
// 2024, 28 in 2023). With month 0, periods 1 to 4 are quarters, 5 and 6 semesters and 7 the whole
// year. Year 0, month and period both 0, or period 8 give empty text for both dates.
TEST(PeriodDatesTest, MonthsQuartersSemestersAndTheYear) {
    const struct {
        int year, month, period;
        const char* start;
        const char* end;
    } cases[] = {
        {2024, 2, 0, "20240201", "20240229"},
        {2023, 2, 0, "20230201", "20230228"},
        {2024, 0, 2, "20240401", "20240630"},
        {2024, 0, 4, "20241001", "20241231"},
        {2024, 0, 5, "20240101", "20240630"},
        {2024, 0, 6, "20240701", "20241231"},
        {2024, 0, 7, "20240101", "20241231"},
        {0, 1, 0, "", ""},
        {2024, 0, 0, "", ""},
        {2024, 0, 8, "", ""},
    };
    for (const auto& c : cases) {
        // Year, month and period are streamed without separators, so a failure for 2024, 0, 2
        // prints "202402".
        EXPECT_EQ(T(PeriodStartDate(c.year, c.month, c.period)), c.start) << c.year << c.month << c.period;
        EXPECT_EQ(T(PeriodEndDate(c.year, c.month, c.period)), c.end) << c.year << c.month << c.period;
    }
}

TEST_F(PeriodPageTest, SetupShowsTheCallersPeriodAndSelectsItsMonth) {
    PP_SelezionaPeriodo page(period);
    page.Setup();
    EXPECT_EQ(page.beginText, Shown(u"20240301"));
    EXPECT_EQ(page.endText, Shown(u"20240331"));
    ASSERT_EQ(page.years.GetCount(), 3);
    EXPECT_EQ(page.years.GetIntAt(1), 2024);
    EXPECT_EQ(page.years.GetIntAt(2), 2025);
    EXPECT_EQ(page.yearIndex, 1);
    // Index 2 of months names February, so index n is month n and index 3 here is March.
    EXPECT_EQ(page.monthIndex, 3);
    EXPECT_EQ(page.periodIndex, 0);
    EXPECT_TRUE(page.periodOn);
    EXPECT_TRUE(page.datesEnabled);
    EXPECT_EQ(page.months.GetCount(), 13);
    EXPECT_EQ(T(PP_SelezionaPeriodo::EntryText(page.months, 2)), "February");
    EXPECT_EQ(T(PP_SelezionaPeriodo::EntryText(page.periods, 2)), "2. Quarter");
    // The text for the whole range only has to contain a backslash.
    EXPECT_NE(T(page.allRangeText).find("\\"), std::string::npos);
}

TEST_F(PeriodPageTest, ListChoicesFillTheDatesAndTypedDatesSelectTheLists) {
    PP_SelezionaPeriodo page(period);
    page.Setup();
    // Choosing quarter 2 fills both dates from the selected year 2024 and clears the month index
    // to 0; choosing a month clears the period index in the same way.
    page.ChoosePeriod(2);
    EXPECT_EQ(page.beginText, Shown(u"20240401"));
    EXPECT_EQ(page.endText, Shown(u"20240630"));
    EXPECT_EQ(page.monthIndex, 0);
    EXPECT_EQ(page.periodIndex, 2);

    page.ChooseMonth(2);
    EXPECT_EQ(page.periodIndex, 0);
    EXPECT_EQ(page.endText, Shown(u"20240229"));

    // Typed dates select the lists back: 1 January to 31 December 2024 matches period 7 (the
    // year).
    page.TypeBegin(Shown(u"20240101"));
    page.TypeEnd(Shown(u"20241231"));
    EXPECT_EQ(page.yearIndex, 1);
    EXPECT_EQ(page.monthIndex, 0);
    EXPECT_EQ(page.periodIndex, 7);

    // 15 to 31 January matches no month or period, so both indexes fall to 0 while the year stays
    // 2024.
    page.TypeBegin(Shown(u"20240115"));
    page.TypeEnd(Shown(u"20240131"));
    EXPECT_EQ(page.yearIndex, 1);
    EXPECT_EQ(page.monthIndex, 0);
    EXPECT_EQ(page.periodIndex, 0);

    // Quarter 1 is recomputed from the new year 2025, and CanClose writes the dates into the
    // caller's record as yyyymmdd.
    page.ChoosePeriod(1);
    page.ChooseYear(2);
    EXPECT_EQ(page.beginText, Shown(u"20250101"));
    ASSERT_TRUE(page.CanClose());
    EXPECT_TRUE(period.periodOn);
    EXPECT_EQ(T(period.begin), "20250101");
    EXPECT_EQ(T(period.end), "20250331");
}

TEST_F(PeriodPageTest, AllRestoresTheCallersDatesAndInvalidDatesKeepThePage) {
    {
        PP_SelezionaPeriodo page(period);
        page.Setup();
        page.ChoosePeriod(7);
        // Mode false turns the period off and disables the dates. CanClose then stores periodOn
        // false but keeps the caller's March dates, not the year chosen before.
        page.SetMode(false);
        EXPECT_FALSE(page.datesEnabled);
        ASSERT_TRUE(page.CanClose());
        EXPECT_FALSE(period.periodOn);
        EXPECT_EQ(T(period.begin), "20240301");
        EXPECT_EQ(T(period.end), "20240331");
    }
    // The first block cleared periodOn, so it is set again before the second page reads the
    // record.
    period.periodOn = true;
    PP_SelezionaPeriodo page(period);
    page.Setup();
    // An unparsable date makes CanClose refuse. The message is the typed text, " : ", and the
    // localized invalid-date string, and the record keeps its earlier begin.
    page.TypeBegin(u"31/02/2024x");
    EXPECT_FALSE(page.CanClose());
    EXPECT_EQ(T(page.errorMessage),
              "31/02/2024x : " + T(LoadLangString(PP_SelezionaPeriodo::kInvalidDateText)));
    EXPECT_EQ(T(period.begin), "20240301");
    // An empty date is accepted.
    page.TypeBegin(CStringW());
    EXPECT_TRUE(page.CanClose());
    EXPECT_EQ(T(period.begin), "");
}

TEST_F(PeriodPageTest, YearsWithoutUsableDatesAndAForbiddenChoice) {
    // With no usable dates, the years list holds its first entry and the current year only.
    period.usableFirstDate = period.usableLastDate = CStringW();
    {
        PP_SelezionaPeriodo page(period);
        page.Setup();
        ASSERT_EQ(page.years.GetCount(), 2);
        EXPECT_EQ(page.years.GetIntAt(1), GetDateYear(GetTodayDate()));
    }
    period.usableFirstDate = u"20240115";
    {
        PP_SelezionaPeriodo page(period);
        page.Setup();
        // With only a usable first date, only the first entry is left.
        EXPECT_EQ(page.years.GetCount(), 1);
    }
    PP_SelezionaPeriodo page(period);
    // Disallowing the period choice before Setup disables the radios and shows the period off,
    // even though the record has periodOn true.
    page.periodChoiceAllowed = false;
    page.Setup();
    EXPECT_FALSE(page.radiosEnabled);
    EXPECT_FALSE(page.periodOn);
}

TEST(VatOptionsPageTest, TheBoxesTheSortColumnAndTheText) {
    RiassuntoIva_Parametri options;
    options.period.dateColumn = 1012;
    options.codeOrGroup = u"v22";
    ListaContCampo rows;
    // Row 0 is empty, so sort index 0 stands for column 0. The column of row n is read from field
    // 1.
    rows.Add(ContCampo());
    for (int column : {1010, 1012}) {
        ContCampo entry;
        entry.SetInt(1, column);
        rows.Add(entry);
    }
    DlgCalcolaIva_Opzioni page(options, rows);
    page.Setup();
    // The stored date column 1012 is found in row 2, so Setup selects index 2.
    EXPECT_EQ(page.sortIndex, 2);
    EXPECT_EQ(page.flags, options.flags);
    EXPECT_EQ(T(page.text), "v22");

    // The only-code and only-group flags exclude each other: setting either clears the other.
    page.SetFlag(RiassuntoIva_Parametri::kOnlyCode, true);
    page.SetFlag(RiassuntoIva_Parametri::kOnlyGroup, true);
    EXPECT_FALSE(page.flags[RiassuntoIva_Parametri::kOnlyCode]);
    page.SetFlag(RiassuntoIva_Parametri::kOnlyCode, true);
    EXPECT_FALSE(page.flags[RiassuntoIva_Parametri::kOnlyGroup]);
    page.SetFlag(RiassuntoIva_Parametri::kIncludeTransactions, false);
    // CanClose trims the text and uppercases it (" v22;i22 " becomes "V22;I22"), and sort index 0
    // stores date column 0.
    page.text = u" v22;i22 ";
    page.sortIndex = 0;
    ASSERT_TRUE(page.CanClose());
    EXPECT_TRUE(options.flags[RiassuntoIva_Parametri::kOnlyCode]);
    EXPECT_FALSE(options.flags[RiassuntoIva_Parametri::kOnlyGroup]);
    EXPECT_FALSE(options.flags[RiassuntoIva_Parametri::kIncludeTransactions]);
    EXPECT_EQ(options.period.dateColumn, 0);
    EXPECT_EQ(T(options.codeOrGroup), "V22;I22");
}

} // namespace
