// The enhanced statement's record (as constructed, stored and read back) and
// its base page model, whose row 4 and column headings follow the period.
#include "accounting/ReportSempliceOpzioni.h"
#include "accounting/Dlg_ReportSemplice.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = ReportSempliceOpzioni;
using Page = Dlg_ReportSemplice;

// UTF-8 makes failed comparisons print readably.
std::string Text(const CStringW& text) {
    return TextToUtf8(text);
}

// Keys 1 to 11 and 13 take strings 6102 to 6111, 6120 and 6121, and key 12 is left out. Accounts
// and categories are the only options on, and every later option is off.
TEST(ReportSempliceRecord, ConstructedWithRowTextsMarginsAndTheTwoPartsOn) {
    ReportSempliceOpzioni record(nullptr);
    const std::pair<int, int> texts[] = {{1, 6102}, {2, 6103}, {3, 6104}, {4, 6105},  {5, 6106},  {6, 6107},
                                         {7, 6108}, {8, 6109}, {9, 6110}, {10, 6111}, {11, 6120}, {13, 6121}};
    for (const auto& [key, id] : texts) {
        CStringW text;
        EXPECT_TRUE(record.rowTexts.GetText(key, text)) << key;
        EXPECT_EQ(text, LoadLangString(id)) << key;
    }
    // An empty amount prints nothing until the user gives key 12 a text.
    EXPECT_FALSE(record.rowTexts.HasAnyKey({12}));
    EXPECT_EQ(record.rowTexts.CountItems(), 12);
    EXPECT_TRUE(record.defaultRowTexts.Equals(record.rowTexts));
    EXPECT_TRUE(record.margins.TextEquals(1, u"650"));
    EXPECT_TRUE(record.margins.TextEquals(10, u"400"));
    EXPECT_EQ(record.margins.CountItems(), 7);
    EXPECT_TRUE(record.options[R::kAccounts]);
    EXPECT_TRUE(record.options[R::kCategories]);
    for (int option = R::kPageBreak; option < R::kOptionCount; ++option)
        EXPECT_FALSE(record.options[size_t(option)]) << option;
}

TEST(ReportSempliceRecord, SavedUnderItsKeysAndReadBackWithoutTheBags) {
    ReportSempliceOpzioni record(nullptr);
    record.SetStartPage(2);
    for (int text = 0; text < R::kTextCount; ++text)
        record.texts[size_t(text)] = Utf8ToText("text " + std::to_string(R::TextKey(text)));
    // Header row 3 is key 12, and an empty text is not saved, as the check on key 12 shows.
    record.texts[R::kHeaderRow3].Clear();
    record.options[R::kPercentages] = true;
    record.options[R::kAccounts] = false;
    record.period.periodOn = true;
    record.period.begin = u"20240106";
    ContCampo bag;
    record.Save(bag, 0);
    EXPECT_TRUE(bag.TextEquals(1, u"2"));
    EXPECT_TRUE(bag.TextEquals(17, u"text 17"));
    EXPECT_TRUE(bag.TextEquals(16, u"text 16"));
    EXPECT_FALSE(bag.HasAnyKey({12}));
    // Options are saved as "1" only when on. Percentages is key 32 and categories is key 21, and
    // switched-off accounts leaves key 20 absent.
    EXPECT_TRUE(bag.TextEquals(32, u"1"));
    EXPECT_TRUE(bag.TextEquals(21, u"1"));
    EXPECT_FALSE(bag.HasAnyKey({20, 22, 30, 31, 33, 34, 35, 36}));
    // The period's own keys are saved shifted by 1100.
    EXPECT_TRUE(bag.HasAnyKey({1100 + DatiSelezionaPeriodo::kKeyBegin}));

    ReportSempliceOpzioni loaded(nullptr);
    loaded.Load(bag, 0);
    EXPECT_EQ(loaded.GetStartPage(), 2);
    EXPECT_EQ(loaded.texts, record.texts);
    EXPECT_EQ(loaded.options, record.options);
    EXPECT_TRUE(loaded.period.Equals(record.period));
    EXPECT_TRUE(loaded.IsPeriodSelected());

    // The stored part leaves the row texts, margins and font out.
    ReportSempliceOpzioni bare;
    bare.Load(bag, 0);
    EXPECT_TRUE(bare.rowTexts.IsEmpty());
    EXPECT_TRUE(bare.margins.IsEmpty());
}

// "99" reads as start page 99, and a one-million-character text under key 12 loads whole into
// header row 3. For options, "yes" and "0" read as off, but "7 times" under key 31 reads as prior
// year on.
TEST(ReportSempliceRecord, BadBagsReadAsEmptyTextsAndOptionsOff) {
    ContCampo bag;
    bag.SetText(1, u"99");
    bag.SetText(20, u"yes");
    bag.SetText(21, u"0");
    bag.SetText(31, u"7 times");
    bag.SetText(12, CStringW(std::u16string(1 << 20, u'x').c_str()));
    ReportSempliceOpzioni record(nullptr);
    record.Load(bag, 0);
    EXPECT_EQ(record.GetStartPage(), 99);
    EXPECT_FALSE(record.options[R::kAccounts]);
    EXPECT_FALSE(record.options[R::kCategories]);
    EXPECT_TRUE(record.options[R::kPriorYear]);
    EXPECT_TRUE(record.ShowsPriorYear());
    EXPECT_EQ(record.texts[R::kHeaderRow3].GetLength(), 1u << 20);
    EXPECT_FALSE(record.texts[R::kHeaderRow1].HasText());
    EXPECT_FALSE(record.IsPeriodSelected());
}

// The fixture installs a locale with the short date pattern dd.mm.yy and restores the earlier one
// in TearDown. The record's texts are set as the whole-year texts the page shows when no period is
// on.
class ReportSemplicePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleValues values;
        values.decimalSeparator = u".";
        values.thousandsSeparator = u",";
        values.shortDatePattern = u"dd.mm.yy";
        locale_ = FixedLocaleSource(values);
        previous_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        record.texts[R::kHeaderRow1] = u"Acme";
        record.texts[R::kHeaderRow4] = u"Whole year";
        record.texts[R::kInitialDate] = u"01.01.2024";
        record.texts[R::kFinalDate] = u"31.12.2024";
        record.texts[R::kPreviousYear] = u"2023";
    }
    void TearDown() override {
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
    }
    std::string Edit(const Page& page, int edit) const { return Text(page.edits[size_t(edit)]); }

    ReportSempliceOpzioni record{nullptr};

private:
    FixedLocaleSource locale_;
    const LocaleSource* previous_ = nullptr;
};

TEST_F(ReportSemplicePageTest, APeriodShowsItsTextsAndDisablesThePriorYearSwitchedOffTheYearsTextsReturn) {
    Page page(record);
    page.LoadControls();
    EXPECT_EQ(Edit(page, Page::kRow1), "Acme");
    EXPECT_EQ(Edit(page, Page::kRow4), "Whole year");
    EXPECT_EQ(Edit(page, Page::kInitialDate), "01.01.2024");
    EXPECT_EQ(Edit(page, Page::kPreviousYear), "2023");
    EXPECT_TRUE(page.editEnabled[Page::kPreviousYear]);
    EXPECT_TRUE(page.boxEnabled[R::kPriorYear]);
    EXPECT_EQ(page.boxes, record.options);

    // As the period page leaves it, then the base page shown again.
    record.period.periodOn = true;
    record.period.begin = u"20240106";
    record.period.end = u"20241231";
    page.LoadControls();
    // Under a period, row 4 shows the period's text and the dates follow the locale pattern, so
    // "20240106" shows as "06.01.24".
    EXPECT_EQ(page.edits[Page::kRow4], record.period.GetPeriodText());
    EXPECT_EQ(Edit(page, Page::kInitialDate), "06.01.24");
    EXPECT_EQ(Edit(page, Page::kFinalDate), "31.12.24");
    // A period disables the previous-year edit and the prior-year box.
    EXPECT_FALSE(page.editEnabled[Page::kPreviousYear]);
    EXPECT_FALSE(page.boxEnabled[R::kPriorYear]);
    EXPECT_TRUE(page.editEnabled[Page::kFinalDate]);

    // Typed under a period: the period's heading changes, the year's stays;
    // shown again it keeps what was typed, until another period is chosen.
    page.edits[Page::kFinalDate] = u"Period end";
    page.boxes[R::kPercentages] = true;
    // Under a period, the final date edit is stored into the final-period text and the year's
    // final date stays as it was.
    page.StoreOptions();
    EXPECT_EQ(Text(record.texts[R::kFinalPeriod]), "Period end");
    EXPECT_EQ(Text(record.texts[R::kFinalDate]), "31.12.2024");
    EXPECT_TRUE(record.options[R::kPercentages]);
    page.LoadControls();
    EXPECT_EQ(Edit(page, Page::kFinalDate), "Period end");
    record.period.end = u"20240630";
    // A changed period end replaces the typed "Period end" with the new date.
    page.LoadControls();
    EXPECT_EQ(Edit(page, Page::kFinalDate), "30.06.24");

    record.period.periodOn = false;
    page.LoadControls();
    EXPECT_EQ(Edit(page, Page::kRow4), "Whole year");
    EXPECT_EQ(Edit(page, Page::kInitialDate), "01.01.2024");
    EXPECT_EQ(Edit(page, Page::kFinalDate), "31.12.2024");
    EXPECT_TRUE(page.editEnabled[Page::kPreviousYear]);
    EXPECT_TRUE(page.boxEnabled[R::kPriorYear]);
    page.edits[Page::kFinalDate] = u"Year end";
    // With the period off, the edit goes to the year's final date. The final-period text holds
    // "30.06.24", the date shown for the changed period, not the earlier typed text.
    page.StoreOptions();
    EXPECT_EQ(Text(record.texts[R::kFinalDate]), "Year end");
    EXPECT_EQ(Text(record.texts[R::kFinalPeriod]), "30.06.24");
}

} // namespace
