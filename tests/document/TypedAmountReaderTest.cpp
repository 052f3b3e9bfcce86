// Numbers typed into dialogs read as a cell reads them: whole or refused,
// decided by the user's separators.
#include "document/TypedAmountReader.h"

#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"
#include "platform/TextSource.h"

#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

} // namespace

// Each case installs its own decimal and thousands separators, so the same text can pass under one
// pair and fail under another: "1,085.5" is refused while the thousands separator is "'", but
// reads as 1085.5 once it is ",".
TEST(TypedAmountReader, ReadsWholeByTheUsersSeparatorsOrRefuses) {
    const struct {
        const char16_t* decimal;
        const char16_t* thousands;
        int decimals;
        const char* typed;
        const char* stored;  // nullptr: refused as no number
    } cases[] = {
        {u".", u"'", 2, "1,234.50", nullptr},
        {u".", u"'", 2, "1234.50", "1234.50"},
        {u".", u"'", 2, "1'234.50", "1234.50"},
        {u".", u"'", 2, " 1234.5 ", "1234.50"},
        {u".", u"'", 2, "-3.456", "-3.46"},
        {u".", u"'", 2, "12abc", nullptr},
        {u".", u"'", 2, "=1+2", nullptr},
        {u".", u"'", 2, "", ""},
        {u".", u"'", 2, "   ", ""},
        {u".", u"'", 2, "0.00", ""},
        {u".", u"'", 12, "1,085.5", nullptr},
        {u".", u",", 12, "1,085.5", "1085.500000000000"},
        {u",", u".", 12, "1.085,5", "1085.500000000000"},
        {u",", u".", 12, "1,085.5", nullptr},
        {u",", u".", 12, "0,5", "0.500000000000"},
        {u",", u"'", 2, "1,25", "1.25"},
    };
    for (const auto& c : cases) {
        const ScopedLocale separators(c.decimal, c.thousands);
        // The first argument sets the digits written to the stored text, which always uses "."
        // whatever the user's decimal separator is: "-3.456" at 2 gives "-3.46", and "1,25" under
        // "," gives "1.25".
        const TypedAmountReader reader(AmountFormat(c.decimals, 1));
        // Starting from "kept" shows that a refusal leaves the output alone, while blank,
        // spaces-only or zero input overwrites it with the empty string.
        CStringW stored(u"kept");
        const int code = reader.Read(Utf8ToText(c.typed), stored);
        const std::string where = std::string(c.typed) + " with '" + TextToUtf8(CStringW(c.decimal)) + "' decimals";
        if (c.stored) {
            EXPECT_EQ(code, kValidOk) << where;
            EXPECT_EQ(TextToUtf8(stored), c.stored) << where;
        } else {
            EXPECT_EQ(code, kValidNotNumeric) << where;
            EXPECT_EQ(TextToUtf8(stored), "kept") << where;
        }
    }
}

TEST(TypedAmountReader, TooLargeIsRefusedAndARefusalNamesTheFieldAndTheText) {
    const ScopedLocale separators(u".", u"'");
    const TypedAmountReader reader(AmountFormat(2, 1));
    CStringW stored;
    // Thirty nines are a number, but too large, so they get kValidAboveMaximum and not
    // kValidNotNumeric.
    EXPECT_EQ(reader.Read(Utf8ToText(std::string(30, '9')), stored), kValidAboveMaximum);

    MapTextSource texts({{TypedAmountReader::kRefusalText, u"@1 (@2): @3"}, {3026, u"Must be a numeric value"}});
    const TextSource* previous = InstallTextSource(&texts);
    CStringW refusal;
    // The typed "@3" comes out unchanged in the expected text, so text already put into the
    // pattern is not searched again for placeholders.
    EXPECT_FALSE(reader.ReadField(Utf8ToText("1,234.50 @3"), CStringW(u"Rate"), stored, refusal));
    EXPECT_EQ(TextToUtf8(refusal), "Rate (1,234.50 @3): Must be a numeric value");
    EXPECT_TRUE(reader.ReadField(Utf8ToText("7"), CStringW(u"Rate"), stored, refusal));
    EXPECT_EQ(TextToUtf8(stored), "7.00");
    // Puts back the earlier text source so later tests do not read from this map.
    InstallTextSource(previous);
}
