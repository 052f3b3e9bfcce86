/*
 * Tests SystemLocale, which takes POSIX locale names for numbers, dates and currency, in that
 * order, reads their values through ICU and puts them into the program's forms. ICU date patterns
 * become the program's short-date patterns, POSIX names become ICU ids, and unknown or neutral
 * locales fall back to the program's own values. The later tests read the categories from the
 * environment and install a SystemLocale behind the locale cache.
 */
#include "platform/SystemLocale.h"

#include "core/LocaleInfo.h"
#include "core/Utf8.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const std::u16string& s) {
    CStringW t;
    t.SetText(s.data(), unsigned(s.size()));
    return TextToUtf8(t);
}

// Tracing the cases: M and L become m; a lone y and five y's become yyyy while yy stays; weekdays
// and eras drop out with their separators; quoted literals lose their quotes; direction marks drop
// and a narrow no-break space becomes a blank. A pattern without a year, a time pattern, an empty
// one and an unclosed quote all give an empty result.
TEST(SystemLocale, DatePatternsTakeTheProgramsForm) {
    const struct {
        const char16_t* icu;
        const char16_t* expected;
    } cases[] = {
        {u"dd.MM.yy", u"dd.mm.yy"},
        {u"M/d/yy", u"m/d/yy"},
        {u"dd/MM/y", u"dd/mm/yyyy"},
        {u"d-MMM-yyyy", u"d-mmm-yyyy"},
        {u"y/MM/dd", u"yyyy/mm/dd"},
        {u"d. MMMM y", u"d. mmmm yyyy"},
        {u"LL/dd/yyyyy", u"mm/dd/yyyy"},
        {u"EEE, d.M.y", u"d.m.yyyy"},
        {u"d.M.y G", u"d.m.yyyy"},
        {u"GGGGG y-MM-dd", u"yyyy-mm-dd"},
        {u"yy. M. d.", u"yy. m. d."},
        {u"d.MM.yy '\u0433'.", u"d.mm.yy \u0433."},
        {u"d 'de' MMM y", u"d  mmm yyyy"},
        {u"d 'o''clock' M y", u"d o'clock m yyyy"},
        {u"d ''x'' M y", u"d '' m yyyy"},
        {u"\u200Fd\u200F/M\u200F/y", u"d/m/yyyy"},
        {u"d.MM.yy\u202F'\u0433'.", u"d.mm.yy \u0433."},
        {u"d.M.", u""},
        {u"HH:mm", u""},
        {u"", u""},
        {u"'unclosed", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(SystemLocale::ConvertDatePattern(c.icu)), U8(c.expected)) << U8(c.icu);
}

// The codeset after '.' and the modifier after '@' are dropped; C, POSIX and an empty name give an
// empty id.
TEST(SystemLocale, PosixNamesBecomeIcuIds) {
    const struct {
        const char* posix;
        const char* icu;
    } cases[] = {
        {"de_CH.UTF-8", "de_CH"},
        {"en_US@euro", "en_US"},
        {"fr_FR.ISO-8859-1@euro", "fr_FR"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {".UTF-8", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLocale::PosixToIcu(c.posix), c.icu) << c.posix;
}

TEST(SystemLocale, ValuesOfSomeCountries) {
    const struct {
        const char* locale;
        const char16_t *decimal, *thousands, *list, *date;
        int currencyDigits;
    } cases[] = {
        // The Swiss grouping mark is an apostrophe to the program, whatever ICU's quote.
        {"de_CH", u".", u"'", u";", u"dd.mm.yy", 2},
        {"de_DE.UTF-8", u",", u".", u";", u"dd.mm.yy", 2},
        {"en_US", u".", u",", u",", u"m/d/yy", 2},
        {"fr_FR", u",", u"\u00A0", u";", u"dd/mm/yyyy", 2},
        {"ja_JP", u".", u",", u",", u"yyyy/mm/dd", 0},
        // Unknown or neutral: the program's own values.
        {"xx_YY", u".", u"'", u";", u"dd.mm.yy", 2},
        {"C", u".", u"'", u";", u"dd.mm.yy", 2},
    };
    for (const auto& c : cases) {
        const LocaleValues v = SystemLocale(c.locale, c.locale, c.locale).Read();
        EXPECT_EQ(U8(v.decimalSeparator), U8(c.decimal)) << c.locale;
        EXPECT_EQ(U8(v.thousandsSeparator), U8(c.thousands)) << c.locale;
        EXPECT_EQ(U8(v.listSeparator), U8(c.list)) << c.locale;
        EXPECT_EQ(U8(v.shortDatePattern), U8(c.date)) << c.locale;
        EXPECT_EQ(v.currencyDigits, c.currencyDigits) << c.locale;
    }
    // Each category on its own: numbers of one country, dates of another.
    const LocaleValues mixed = SystemLocale("de_DE", "en_US", "ja_JP").Read();
    EXPECT_EQ(U8(mixed.decimalSeparator), ",");
    EXPECT_EQ(U8(mixed.shortDatePattern), "m/d/yy");
    EXPECT_EQ(mixed.currencyDigits, 0);
}

TEST(SystemLocale, TheEnvironmentDecidesCategoryByCategory) {
    ScopedEnvironment env;
    env.Set("LC_ALL", std::nullopt);
    env.Set("LC_NUMERIC", "de_DE.UTF-8");
    env.Set("LC_TIME", std::nullopt);
    env.Set("LC_MONETARY", std::nullopt);
    env.Set("LANG", "en_US.UTF-8");
    SystemLocale system;
    // LC_NUMERIC wins for numbers while dates fall back to LANG; once LC_ALL is set it overrides
    // both.
    LocaleValues v = system.Read();
    EXPECT_EQ(U8(v.decimalSeparator), ",");
    EXPECT_EQ(U8(v.shortDatePattern), "m/d/yy");
    env.Set("LC_ALL", "ja_JP.UTF-8");
    // The same object reads the environment again on each Read.
    v = system.Read();
    EXPECT_EQ(U8(v.decimalSeparator), ".");
    EXPECT_EQ(v.currencyDigits, 0);
    env.Set("LC_ALL", "C.UTF-8");
    v = system.Read();
    EXPECT_EQ(U8(v.thousandsSeparator), "'");
    EXPECT_EQ(U8(v.shortDatePattern), "dd.mm.yy");
}

TEST(SystemLocale, InstalledItFeedsTheLocaleCache) {
    const SystemLocale german("de_DE", "de_DE", "de_DE");
    const LocaleSource* previous = InstallLocaleSource(&german);
    // The cache keeps its old values until it is reloaded, so each install is followed by a
    // reload.
    ReloadLocaleInfoCache();
    EXPECT_EQ(TextToUtf8(GetLocaleInfoCache()->DecimalSeparator()), ",");
    EXPECT_EQ(TextToUtf8(GetShortDatePattern(false)), "dd.mm.yy");
    InstallLocaleSource(previous);
    ReloadLocaleInfoCache();
    EXPECT_EQ(TextToUtf8(GetLocaleInfoCache()->DecimalSeparator()), ".");
}

} // namespace
