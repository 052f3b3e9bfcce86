/*
 * Tests ReadImportedNumber, which turns imported text into a Kind and a stored number written with
 * '.' as the decimal mark and no grouping. Each block sets the decimal and thousands marks through
 * ScopedLocale; the plain form, digits with an optional leading sign and '.', is tried first, then
 * the form built from those marks. Check compares both fields for one case, naming the input on
 * failure.
 */
#include "core/ImportedNumber.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"

#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr auto kEmpty = ImportedNumber::kEmpty;
constexpr auto kNumber = ImportedNumber::kNumber;
constexpr auto kWord = ImportedNumber::kNumberAndWord;
constexpr auto kNone = ImportedNumber::kNotANumber;

struct Case {
    const char* text;
    ImportedNumber::Kind kind;
    const char* number; // the stored form; empty for kEmpty and kNone
};

// The text goes in as UTF-8 and is converted, so cases can hold a no-break space.
void Check(const Case& c) {
    const ImportedNumber read = ReadImportedNumber(Utf8ToText(c.text));
    EXPECT_EQ(read.kind, c.kind) << c.text;
    EXPECT_EQ(TextToUtf8(read.number), c.number) << c.text;
}

struct Block {
    const char16_t* decimal;
    const char16_t* thousands;
    std::vector<Case> cases;
};

} // namespace

// Rules the cases pin down: a sign appears once and touches the digits, and a '+' is dropped; with
// grouping, the first group has one to three digits and each later group exactly three, so
// "1'234'567" gives "1234567" while "1234'567" and "1'2500" fail; a decimal mark needs digits
// after it; one blank then a word gives kNumberAndWord; exponents are not read.
TEST(ImportedNumber, ReadsThePlainFormFirstAndThenTheFormTheProgramShows) {
    // clang-format off
    const Block blocks[] = {
        // The program's own marks: '.' and the apostrophe.
        {u".", u"'", {
            {"1250.00", kNumber, "1250.00"},
            {"-3.5", kNumber, "-3.5"},
            {"+12", kNumber, "12"},
            {".5", kNumber, ".5"},
            {"12.50 CHF", kWord, "12.50"},
            {" \t ", kEmpty, ""},
            {"1'250.00", kNumber, "1250.00"},
            {"-1'081.00", kNumber, "-1081.00"},
            {"+1'081.00", kNumber, "1081.00"},
            {"1'234'567", kNumber, "1234567"},
            {"12'345.5 CHF", kWord, "12345.5"},
            {"8,200.00", kNone, ""},
            {"--5", kNone, ""},
            {"-+5", kNone, ""},
            {"+-5", kNone, ""},
            {"- 5", kNone, ""},
            {"-'5", kNone, ""},
            {"1e3", kNone, ""},
            {"7O.00", kNone, ""},
            {"abc", kNone, ""},
            {"1'2'3", kNone, ""},
            {"12'50.00", kNone, ""},
            {"1234'567", kNone, ""},
            {"1'2500", kNone, ""},
            {"'250", kNone, ""},
            {"1'250.", kNone, ""},
            {"1'250.00'", kNone, ""},
            {"1.250'000", kNone, ""},
            {"1'250.00-", kNone, ""},
            {"1'250 2", kNone, ""},
        }},
        // A comma between thousands: read only where it is the user's mark.
        {u".", u",", {
            {"8,200.00", kNumber, "8200.00"},
            {"-1,081.00", kNumber, "-1081.00"},
            {"1,234,567.5 USD", kWord, "1234567.5"},
            {"1,25", kNone, ""},
            {"1'250.00", kNone, ""},
            {"1.250", kNumber, "1.250"},
        }},
        // The plain form wins where both could apply.
        {u",", u".", {
            {"1.250,00", kNumber, "1250.00"},
            {"-1.234.567,8", kNumber, "-1234567.8"},
            {"12,5", kNumber, "12.5"},
            {"1,5 EUR", kWord, "1.5"},
            {"1.250", kNumber, "1.250"},
            {"1.25,00", kNone, ""},
            {"1,250.00", kNone, ""},
            {"12,", kNone, ""},
        }},
        // Blank thousands marks part groups; before a word a blank parts the word.
        {u",", u"\u00a0", {
            {"1\u00a0250,00", kNumber, "1250.00"},
            {"12\u00a0500", kNumber, "12500"},
            {"1\u00a0250 EUR", kWord, "1250"},
            {"1 250,00", kNone, ""},
        }},
        {u".", u" ", {
            {"12 500", kNumber, "12500"},
            {"-12 500.25 CHF", kWord, "-12500.25"},
            {"100 EUR", kWord, "100"},
            {"12 50", kNone, ""},
            {"12  500", kNone, ""},
        }},
        // No thousands mark at all.
        {u".", u"", {
            {"1250.00", kNumber, "1250.00"},
            {"1'250.00", kNone, ""},
        }},
    };
    // clang-format on
    for (const Block& block : blocks) {
        SCOPED_TRACE(TextToUtf8(CStringW(block.decimal)) + " " + TextToUtf8(CStringW(block.thousands)));
        // The marks stay in force for the whole block and end with it.
        const ScopedLocale marks(block.decimal, block.thousands);
        for (const Case& c : block.cases)
            Check(c);
    }
}

TEST(ImportedNumber, ARefusalKeepsTheValueAsWrittenAndNoCacheMeansTheProgramsMarks) {
    // On refusal trimmed keeps the text as written, with only surrounding blanks, no-break space
    // included, removed.
    EXPECT_EQ(TextToUtf8(ReadImportedNumber(CStringW(u" \u00a07O.00\t")).trimmed), "7O.00");
    EXPECT_EQ(TextToUtf8(ReadImportedNumber(CStringW(u" 1'250.00 CHF ")).trimmed), "1'250.00 CHF");

    // Without the locale cache the program's own marks apply, so the apostrophe groups digits and
    // a comma is refused.
    DestroyLocaleInfoCache();
    const ImportedNumber read = ReadImportedNumber(CStringW(u"-1'081.00"));
    const ImportedNumber comma = ReadImportedNumber(CStringW(u"8,200.00"));
    // The cache is remade before the checks, so later tests find it even when an expectation here
    // fails.
    CreateLocaleInfoCache();
    EXPECT_EQ(read.kind, kNumber);
    EXPECT_EQ(TextToUtf8(read.number), "-1081.00");
    EXPECT_EQ(comma.kind, kNone);
}
