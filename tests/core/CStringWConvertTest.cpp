/*
 * Checks conversions between CStringW and byte texts. It covers the code pages chosen by 0 and 1,
 * UTF-8 in both directions, and the free functions Utf8ToText and TextToUtf8. Bytes builds inputs
 * with an explicit length, so zero bytes inside a text are converted like any other byte.
 */
#include "core/CStringA.h"
#include "core/CStringW.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

std::string B(const CStringA& t) {
    return t.GetData() ? std::string(t.GetData(), t.GetLength()) : std::string();
}

CStringA Bytes(std::string_view s) {
    CStringA t;
    t.AppendBytes(s.data(), unsigned(s.size()));
    return t;
}

} // namespace

TEST(CStringWConvert, FromNarrowAndToNarrowInTheAnsiCodePage) {
    CStringW w;
    EXPECT_TRUE(w.FromNarrow(Bytes("\x80 \x9F \xE9"), 0));
    EXPECT_EQ(U(w), u"\u20AC \u0178 \u00E9");
    EXPECT_EQ(B(w.ToNarrow(0)), "\x80 \x9F \xE9");
    // Characters the code page lacks become '?'.
    EXPECT_EQ(B(CStringW(u"a\u0100\u4E2D").ToNarrow(0)), "a??");
}

// An empty source or an unknown code page still returns true, but leaves the empty text and
// discards the old contents.
TEST(CStringWConvert, EmptySourceOrUnknownCodePageGivesTheEmptyText) {
    CStringW w(u"old text");
    EXPECT_TRUE(w.FromNarrow(CStringA(), 0));
    EXPECT_EQ(w.GetLength(), 0u);
    w = CStringW(u"old text");
    EXPECT_TRUE(w.FromNarrow(CStringA("abc"), 12345));
    EXPECT_EQ(w.GetLength(), 0u);
    EXPECT_EQ(CStringW(u"abc").ToNarrow(12345).GetLength(), 0u);
}

TEST(CStringWConvert, EveryByteOfTheLengthIsConverted) {
    CStringW w;
    // The middle zero byte converts to a zero wide character, because conversion follows the
    // length, not a terminator.
    w.FromNarrow(Bytes(std::string_view("a\0\xE9", 3)), 0);
    EXPECT_EQ(U(w), std::u16string(u"a\0\u00E9", 3));
    EXPECT_EQ(B(w.ToNarrow(0)), std::string("a\0\xE9", 3));
}

TEST(CStringWConvert, Utf8BothWays) {
    CStringW w(u"x");
    // The four-byte sequence becomes a surrogate pair and converts back to the same bytes.
    EXPECT_TRUE(w.FromUtf8(Bytes("\xC3\xA9\xF0\x9F\x98\x80")));
    EXPECT_EQ(U(w), u"\u00E9\xD83D\xDE00");
    EXPECT_EQ(B(w.ToUtf8()), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE(w.FromUtf8(CStringA()));
    EXPECT_EQ(w.GetLength(), 0u);
    EXPECT_EQ(CStringW().ToUtf8().GetLength(), 0u);
}

TEST(CStringWConvert, InvalidUtf8IsReplaced) {
    CStringW w;
    EXPECT_TRUE(w.FromUtf8(Bytes("ok\xFF\xE2\x82")));
    // The stray byte and the cut-off three-byte sequence at the end each become one U+FFFD.
    EXPECT_EQ(U(w), u"ok\uFFFD\uFFFD");
    // A lone surrogate cannot be written as UTF-8.
    EXPECT_EQ(B(CStringW(u"a\xD800").ToUtf8()), "a\xEF\xBF\xBD");
}

TEST(CStringWConvert, OemCodePage) {
    CStringW w;
    // Code page 1 is the OEM page, unlike 0 above.
    w.FromNarrow(Bytes("\x82\x9B"), 1);
    EXPECT_EQ(U(w), u"\u00E9\u00F8");
    EXPECT_EQ(B(w.ToNarrow(1)), "\x82\x9B");
}

TEST(Utf8, TextsAndStdStrings) {
    EXPECT_EQ(U(Utf8ToText("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC")), u"Gr\u00FC\u00DFe \u20AC");
    // A lead byte with nothing after it is replaced in the same way.
    EXPECT_EQ(U(Utf8ToText("bad\xC0")), u"bad\uFFFD");
    EXPECT_EQ(Utf8ToText("").GetLength(), 0u);
    EXPECT_EQ(TextToUtf8(CStringW(u"\u00E9\xD83D\xDE00")), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(TextToUtf8(CStringW()), "");
}
