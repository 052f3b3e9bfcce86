// The enhanced balance sheet's record as constructed, and its margins page
// reading centimetres by the user's decimal mark.
#include "accounting/Dlg_ReportMargini.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = ReportBilancioOpzioni;

// Constructing with null fills the section texts from language strings, copies them into the
// defaults and sets seven margins; Save and Load carry neither bag, while Assign copies the font,
// texts, start page and margins.
TEST(ReportBilancioRecord, ConstructedWithSectionTextsMarginsAndCopiedWhole) {
    ReportBilancioOpzioni record(nullptr);
    CStringW text;
    ASSERT_TRUE(record.sectionTexts.GetText(R::kSectionTotalAssets, text));
    EXPECT_EQ(text, LoadLangString(9251));
    record.sectionTexts.GetText(R::kSectionEmptyAmount, text);
    EXPECT_EQ(text, LoadLangString(9262));
    record.sectionTexts.GetText(R::kSectionTotalOffLiabilities, text);
    EXPECT_EQ(text, LoadLangString(9269));
    EXPECT_TRUE(record.defaultSectionTexts.Equals(record.sectionTexts));
    // Keys 5, 6 and 9 get no margin, which is why the count below must be exactly 7.
    for (const auto& [key, value] : {std::pair<int, const char16_t*>{1, u"650"},
                                     {2, u"300"},
                                     {3, u"320"},
                                     {4, u"0"},
                                     {7, u"250"},
                                     {8, u"250"},
                                     {10, u"400"}})
        EXPECT_TRUE(record.margins.TextEquals(key, value)) << key;
    EXPECT_EQ(record.margins.CountItems(), 7);

    // The stored part leaves the bags and the font out.
    ContCampo stored;
    // The record is stored and read back into a default-constructed one, so any text or margin it
    // showed would have come through the stored part.
    record.Save(stored, 0);
    ReportBilancioOpzioni loaded;
    loaded.Load(stored, 0);
    EXPECT_TRUE(loaded.sectionTexts.IsEmpty());
    EXPECT_TRUE(loaded.margins.IsEmpty());

    // These values differ from the constructed ones, so the checks on the copy show that Assign
    // carried them over.
    record.fontName = u"Serif";
    record.texts[R::kHeaderRow1] = u"Acme";
    record.SetStartPage(3);
    ReportBilancioOpzioni copy;
    copy.Assign(record);
    EXPECT_EQ(copy.fontName, CStringW(u"Serif"));
    EXPECT_EQ(copy.texts[R::kHeaderRow1], CStringW(u"Acme"));
    EXPECT_EQ(copy.GetStartPage(), 3);
    EXPECT_TRUE(copy.margins.Equals(record.margins));
}

// Each case installs a locale, types into the top margin edit and checks the stored text in
// hundredths of a centimetre. With "." as the decimal mark "2.5 cm" gives 250, but "2,5 cm" treats
// the comma as a thousands mark and gives 2500. "-1.234" keeps -123, and "cm" alone does not read,
// so key 1 is dropped.
TEST(ReportBilancioRecord, MarginsReadByTheUsersDecimalMark) {
    struct Case {
        const char16_t* decimal;
        const char16_t* thousands;
        const char16_t* typed;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u".", u",", u"2.5 cm", u"250"}, {u".", u",", u"2,5 cm", u"2500"}, {u",", u".", u"2,5 cm", u"250"},
        {u".", u",", u"cm", nullptr},    {u".", u",", u"-1.234", u"-123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.typed)) + " with " + TextToUtf8(CStringW(c.decimal)));
        LocaleValues values;
        values.decimalSeparator = c.decimal;
        values.thousandsSeparator = c.thousands;
        values.shortDatePattern = u"dd.mm.yyyy";
        FixedLocaleSource source(values);
        // The previous source is put back at the end of each case so later cases and tests read
        // their own locale; the cache reload makes the new separators take effect.
        const LocaleSource* previous = InstallLocaleSource(&source);
        ReloadLocaleInfoCache();
        ReportBilancioOpzioni record(nullptr);
        Dlg_ReportMargini page(record.margins);
        page.Setup();
        // The right edit starts disabled after Setup.
        EXPECT_FALSE(page.editEnabled[Dlg_ReportMargini::kRightEdit]);
        page.edits[0] = c.typed;
        page.StoreOptions();
        CStringW top;
        record.margins.GetText(1, top);
        EXPECT_EQ(top, c.stored ? CStringW(c.stored) : CStringW());
        // A margin of nothing is no key: the right margin's 0 goes, and so
        // does a top margin that does not read.
        EXPECT_FALSE(record.margins.HasAnyKey({4}));
        // Seven constructed margins minus the right margin's 0 leaves 6, or 5 when the top margin
        // also goes.
        EXPECT_EQ(record.margins.CountItems(), c.stored ? 6 : 5);
        // The untouched edits store what they showed.
        EXPECT_TRUE(record.margins.TextEquals(10, u"400"));
        InstallLocaleSource(previous);
        ReloadLocaleInfoCache();
    }
}

} // namespace
