/*
 * Checks that LegacyCodePage turns single bytes and whole byte strings into UTF-16 units through a
 * table chosen by code page number. Numbers outside the accepted range fall back to 1252, and
 * FromHeaderValue chooses its page by the same rule. Each page is read back through Number()
 * before its decoding is checked.
 */
#include "core/LegacyCodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(LegacyCodePage, DecodesEachCodePageByItsOwnTable) {
    // Each case pairs a code page, one byte, and the single UTF-16 unit Decode must return for it;
    // bytes marked undefined come back as the unit of equal value rather than as a replacement
    // character.
    struct Case {
        int codePage;
        unsigned char byte;
        char16_t unit;
    };
    const Case cases[] = {
        {1252, 0x80, u'\u20AC'}, // euro sign
        {1252, 0x96, u'\u2013'}, // en dash
        {1252, 0x99, u'\u2122'}, // trade mark
        {1252, 0xC0, u'\u00C0'},
        {1252, 0x41, u'A'},
        {1252, 0x00, u'\0'},
        {1252, 0x81, u'\u0081'}, // undefined: keeps its value
        {1252, 0x9D, u'\u009D'}, // undefined
        {1250, 0x8A, u'\u0160'},
        {1251, 0xC0, u'\u0410'},
        {1251, 0x80, u'\u0402'},
        {1253, 0xC1, u'\u0391'},
        {1253, 0xAA, u'\u00AA'}, // undefined
        {1254, 0xD0, u'\u011E'},
        {1255, 0xE0, u'\u05D0'},
        {1255, 0xFB, u'\u00FB'}, // undefined
        {1256, 0xC7, u'\u0627'},
        {1257, 0xC0, u'\u0104'},
        {1257, 0xA1, u'\u00A1'}, // undefined
        {1258, 0xCC, u'\u0300'},
    };
    for (const Case& c : cases) {
        const LegacyCodePage page(c.codePage);
        EXPECT_EQ(page.Number(), c.codePage);
        // Both sides are widened to int so that a failure prints numbers rather than char16_t
        // values, and the message names the page and the byte.
        EXPECT_EQ(int(page.Decode(c.byte)), int(c.unit)) << c.codePage << " byte " << int(c.byte);
    }
}

TEST(LegacyCodePage, DecodesWholeTextsUnitForUnit) {
    const LegacyCodePage page(1252);
    // The explicit length 11 keeps every byte as written, and the literal is split after \x96 so
    // that the following 6 is not taken into the hex escape.
    EXPECT_EQ(page.Decode(std::string("Caf\xE9 \x80 5\x96" "6\x81", 11)), u"Caf\u00E9 \u20AC 5\u20136\u0081");
    // An embedded zero byte must pass through as a zero unit, so both sides are built with
    // explicit lengths.
    EXPECT_EQ(page.Decode(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    std::u16string out = u"x";
    // AppendDecoded keeps what the output already holds and adds one unit per byte after it.
    LegacyCodePage(1251).AppendDecoded("\xC0\xC1", out);
    EXPECT_EQ(out, u"x\u0410\u0411");
    EXPECT_TRUE(page.Decode("").empty());
}

TEST(LegacyCodePage, EveryByteGivesOneUnitInEveryCodePage) {
    // Runs over every page number from kFirst to kLast, both ends included.
    for (int cp = LegacyCodePage::kFirst; cp <= LegacyCodePage::kLast; ++cp) {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const std::u16string units = LegacyCodePage(cp).Decode(all);
        ASSERT_EQ(units.size(), 256u) << cp;
        // The lower half, 0x00 to 0x7F, must decode to itself on every page.
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(int(units[size_t(b)]), b) << cp;
        // No byte may decode to U+FFFD on any page, which fits the undefined-byte cases above
        // keeping their own value.
        for (char16_t u : units)
            EXPECT_NE(int(u), 0xFFFD) << cp;
    }
}

TEST(LegacyCodePage, ChoosesTheCodePageFromAHeaderValue) {
    const struct {
        uint32_t header;
        int codePage;
    } cases[] = {{0, 1252},    {1250, 1250}, {1251, 1251},       {1258, 1258},
                 {1249, 1252}, {1259, 1252}, {0xFFFFFFFFu, 1252}, {1252, 1252}};
    for (const auto& c : cases)
        EXPECT_EQ(LegacyCodePage::FromHeaderValue(c.header).Number(), c.codePage) << c.header;
    // The constructor applies the same fallback as FromHeaderValue, both to 0 and to a number far
    // outside the range.
    EXPECT_EQ(LegacyCodePage(0).Number(), 1252);
    EXPECT_EQ(LegacyCodePage(65001).Number(), 1252);
    // The fallback page really decodes as 1252: 0xC0 gives U+00C0 here, while page 1251 gives
    // U+0410.
    EXPECT_EQ(int(LegacyCodePage::FromHeaderValue(0).Decode(0xC0)), 0xC0);
    EXPECT_EQ(int(LegacyCodePage::FromHeaderValue(1251).Decode(0xC0)), 0x410);
}
