#include "core/CharClass.h"

#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CharClass, ClassesOfUnits) {
    const struct {
        char16_t ch;
        bool digit, letter, letterOrDigit, lower, upper, punct;
    } cases[] = {
        {u'a', false, true, true, true, false, false},
        {u'Z', false, true, true, false, true, false},
        {u'7', true, false, true, false, false, false},
        {0x0663, true, false, true, false, false, false},   // Arabic-Indic three
        {0xFF11, true, false, true, false, false, false},   // full-width one
        {0x00B2, false, false, false, false, false, false}, // superscript two is no decimal digit
        {0x00E9, false, true, true, true, false, false},
        {0x00DF, false, true, true, true, false, false},
        {0x4E2D, false, true, true, false, false, false}, // ideograph: a letter without case
        {u'_', false, false, false, false, false, true},
        {u' ', false, false, false, false, false, false},
        {u'$', false, false, false, false, false, true},
        {u'+', false, false, false, false, false, true},
        {u'`', false, false, false, false, false, true},
        {0x20AC, false, false, false, false, false, true},
        {0xD800, false, false, false, false, false, false}, // lone surrogate
        {0xDC00, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.ch));
        EXPECT_EQ(IsDigitW(c.ch), c.digit);
        EXPECT_EQ(IsLetterW(c.ch), c.letter);
        EXPECT_EQ(IsLetterOrDigitW(c.ch), c.letterOrDigit);
        EXPECT_EQ(IsLowerW(c.ch), c.lower);
        EXPECT_EQ(IsUpperW(c.ch), c.upper);
        EXPECT_EQ(IsPunctuationW(c.ch), c.punct);
    }
}

// For ASCII, punctuation is every printable character other than letters, digits and blank.
TEST(CharClass, AsciiPunctuationIsTheRuntimeSet) {
    for (char16_t ch = 0; ch < 128; ++ch) {
        const bool expected = ch > 32 && ch < 127 && !IsLetterOrDigitW(ch);
        EXPECT_EQ(IsPunctuationW(ch), expected) << int(ch);
    }
}

TEST(CharClass, CaseMappingIsOneUnitToOneUnit) {
    const struct {
        char16_t ch, upper, lower;
    } cases[] =
        {
            {u'a', u'A', u'a'},       {u'A', u'A', u'a'},
            {0x00DF, 0x00DF, 0x00DF}, // sharp s has no one-unit upper case: never "SS"
            {0x00FF, 0x0178, 0x00FF}, {0x0178, 0x0178, 0x00FF},
            {0x01C6, 0x01C4, 0x01C6}, {0x0130, 0x0130, u'i'},
            {0xFB00, 0xFB00, 0xFB00}, // ligature ff: only a length-changing upper case exists
            {0x03C2, 0x03A3, 0x03C2}, {0xD801, 0xD801, 0xD801},
            {0xDC28, 0xDC28, 0xDC28}, {u'7', u'7', u'7'},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUpperW(c.ch), c.upper) << std::hex << int(c.ch);
        EXPECT_EQ(ToLowerW(c.ch), c.lower) << std::hex << int(c.ch);
    }
}

TEST(CharClass, BufferCaseMappingKeepsLengthAndSurrogatePairs) {
    // "straße" and a supplementary letter (U+10428) stored as a surrogate pair.
    std::u16string text = u"stra\u00DFe \xD801\xDC28 \u00E9";
    UpperCaseBufferW(text.data(), text.size());
    EXPECT_EQ(text, u"STRA\u00DFE \xD801\xDC28 \u00C9");
    LowerCaseBufferW(text.data(), text.size());
    EXPECT_EQ(text, u"stra\u00DFe \xD801\xDC28 \u00E9");
    UpperCaseBufferW(nullptr, 5); // nothing to do, no crash
}

TEST(CharClass, AnsiBytesAreWindows1252Characters) {
    const struct {
        unsigned char b;
        bool alpha, lower, upper;
    } cases[] = {
        {'a', true, true, false},    {'Q', true, false, true},    {'5', false, false, false},
        {0x8A, true, false, true},   {0x9A, true, true, false},   {0x9F, true, false, true},
        {0xFF, true, true, false},   {0xAA, true, false, false},  {0xB2, false, false, false},
        {0xDF, true, true, false},   {0xD7, false, false, false}, {0x80, false, false, false},
        {0x81, false, false, false},
    };
    for (const auto& c : cases) {
        const char ch = static_cast<char>(c.b);
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << int(c.b));
        EXPECT_EQ(IsCharAlphaA(ch), c.alpha);
        EXPECT_EQ(IsCharLowerA(ch), c.lower);
        EXPECT_EQ(IsCharUpperA(ch), c.upper);
        EXPECT_EQ(IsCharAlphaNumericA(ch), c.alpha || (c.b >= '0' && c.b <= '9'));
    }
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(IsDigitA(static_cast<char>(b)), b >= '0' && b <= '9') << b;
}

// The byte classes and the ANSI conversion must agree on what every byte is.
TEST(CharClass, ByteClassesAgreeWithTheAnsiConversion) {
    for (int b = 0; b < 256; ++b) {
        const char ch = static_cast<char>(b);
        std::u16string unit;
        ASSERT_TRUE(BytesToUtf16(kCodePageAnsi, std::string(1, ch), unit));
        ASSERT_EQ(unit.size(), 1u) << b;
        EXPECT_EQ(IsCharAlphaA(ch), IsLetterW(unit[0])) << b;
        EXPECT_EQ(IsCharUpperA(ch), IsUpperW(unit[0])) << b;
        EXPECT_EQ(IsCharLowerA(ch), IsLowerW(unit[0])) << b;
    }
}

TEST(CharClass, AnsiCaseMappingStaysInTheCodePage) {
    // a, e acute, y diaeresis, s caron, oe, micro sign, sharp s, euro sign.
    std::string text = "a\xE9\xFF\x9A\x9C\xB5\xDF\x80";
    UpperCaseBufferA(text.data(), text.size());
    // Micro sign and sharp s have no upper case in the code page and stay.
    EXPECT_EQ(text, "A\xC9\x9F\x8A\x8C\xB5\xDF\x80");
    LowerCaseBufferA(text.data(), text.size());
    EXPECT_EQ(text, "a\xE9\xFF\x9A\x9C\xB5\xDF\x80");
}
