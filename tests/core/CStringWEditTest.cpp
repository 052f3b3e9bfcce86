/*
 * Checks CStringW's in-place and out-parameter text edits together with its natural comparison,
 * CRC-32 and text hash. Each test is mostly a table of input and expected output run in a loop,
 * and the failure message gives the row index as &c - cases. Out parameters start as "old", so a
 * method that should clear or overwrite its output shows it. Several tests also pass the text
 * itself as output or replacement, so in-place aliasing must work.
 */
#include "core/CStringW.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

CStringW W(const std::u16string& s) {
    CStringW t;
    t.SetText(s.data(), unsigned(s.size()));
    return t;
}

// Reduces any int to -1, 0 or 1, so CompareNatural is judged only by its sign; for -7 it is 0 - 1
// = -1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

// With true, TrimCharAtSide trims the end, so "xxabxx" becomes "xxab", then false trims the start.
TEST(CStringWEdit, Trimming) {
    CStringW t(u"  ab c  ");
    t.TrimChar(u' ');
    EXPECT_EQ(U(t), u"ab c");

    t.AssignText(u"xxabxx");
    t.TrimCharAtSide(true, u'x');
    EXPECT_EQ(U(t), u"xxab");
    t.TrimCharAtSide(false, u'x');
    EXPECT_EQ(U(t), u"ab");

    t.AssignText(u"xxxx");
    t.TrimChar(u'x');
    EXPECT_EQ(t.GetLength(), 0u);

    t.AssignText(u"0070");
    // TrimLeadingChar reports whether it removed anything; a second call on "70" and a call with
    // the zero unit both return false.
    EXPECT_TRUE(t.TrimLeadingChar(u'0'));
    EXPECT_EQ(U(t), u"70");
    EXPECT_FALSE(t.TrimLeadingChar(u'0'));
    EXPECT_FALSE(t.TrimLeadingChar(0));

    // Trimming an empty text leaves its data pointer null rather than making a buffer.
    CStringW empty;
    empty.TrimChar(u' ');
    EXPECT_EQ(empty.GetData(), nullptr);
}

// Each of RemoveChar, RemoveControlChars and KeepOnlyChars returns true only when the text
// changed, so a second identical call returns false.
TEST(CStringWEdit, RemovingAndKeepingCharacters) {
    CStringW t(u"a b  c");
    EXPECT_TRUE(t.RemoveChar(u' '));
    EXPECT_EQ(U(t), u"abc");
    EXPECT_FALSE(t.RemoveChar(u' '));
    EXPECT_FALSE(CStringW().RemoveChar(u' '));

    // Only the units before the first zero unit are looked at.
    CStringW z = W(std::u16string{u'a', u'-', 0, u'-'});
    EXPECT_TRUE(z.RemoveChar(u'-'));
    EXPECT_EQ(U(z), (std::u16string{u'a', 0, u'-'}));

    // Tab, carriage return, line feed and 0x1F all count as control characters and go.
    t.AssignText(u"a\tb\r\nc\x1F");
    EXPECT_TRUE(t.RemoveControlChars());
    EXPECT_EQ(U(t), u"abc");
    EXPECT_FALSE(t.RemoveControlChars());

    t.AssignText(u"CHF 1'234.50-");
    EXPECT_TRUE(t.KeepOnlyChars(CStringW(u"0123456789.-")));
    EXPECT_EQ(U(t), u"1234.50-");
    EXPECT_FALSE(t.KeepOnlyChars(CStringW(u"0123456789.-")));
}

// r, n and g are copies of t, and the last check shows that none of the three edits reaches t.
TEST(CStringWEdit, Signs) {
    const struct {
        std::u16string text;
        int sign;
        std::u16string removed, negative, toggled;
    } cases[] = {
        {u"", 0, u"", u"", u""},        {u"0.50", 1, u"0.50", u"-0.50", u"-0.50"},
        {u"-3", -1, u"3", u"-3", u"3"}, {u"--3", -1, u"3", u"-3", u"3"},
        {u"-", -1, u"", u"", u""},
    };
    for (const auto& c : cases) {
        CStringW t(c.text.c_str());
        EXPECT_EQ(t.GetSign(), c.sign) << "case at " << &c - cases;
        CStringW r(t), n(t), g(t);
        r.RemoveSign();
        n.MakeNegative();
        g.ToggleSign();
        EXPECT_EQ(U(r), c.removed) << "case at " << &c - cases;
        EXPECT_EQ(U(n), c.negative) << "case at " << &c - cases;
        EXPECT_EQ(U(g), c.toggled) << "case at " << &c - cases;
        EXPECT_EQ(U(t), c.text);
    }
}

// Indexes past the last unit (6 and 99) and kinds outside those listed (-1 and 6) give false
// rather than failing.
TEST(CStringWEdit, CharacterKinds) {
    const CStringW t(u"7a_B\u00E9 ");
    const struct {
        unsigned index;
        int kind;
        bool result;
    } cases[] = {
        {0, 0, true},  {1, 0, false},  {0, 1, true},  {1, 2, true},   {2, 2, false}, {2, 3, true},
        {5, 3, false}, {1, 4, true},   {3, 4, false}, {3, 5, true},   {4, 4, true},  {4, 5, false},
        {0, 6, false}, {1, -1, false}, {6, 1, false}, {99, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.IsCharKindAt(c.index, c.kind), c.result) << c.index << " kind " << c.kind;
}

// Fields are counted from 0 between ';' marks; an empty field between two marks is found with
// true, while an index past the last field returns false and empties out.
TEST(CStringWEdit, GetField) {
    const struct {
        std::u16string text;
        unsigned index;
        bool result;
        std::u16string field;
    } cases[] = {
        {u"a;b;;c", 0, true, u"a"}, {u"a;b;;c", 1, true, u"b"}, {u"a;b;;c", 2, true, u""},
        {u"a;b;;c", 3, true, u"c"}, {u"a;b;;c", 4, false, u""}, {u"a;", 1, true, u""},
        {u"a;", 2, false, u""},     {u"", 0, false, u""},       {u"abc", 0, true, u"abc"},
        {u";", 0, true, u""},       {u"abc", 1, false, u""},
    };
    for (const auto& c : cases) {
        CStringW out(u"old");
        EXPECT_EQ(CStringW(c.text.c_str()).GetField(c.index, u';', out), c.result)
            << "case at " << &c - cases;
        EXPECT_EQ(U(out), c.field) << "case at " << &c - cases;
    }
    // The text itself may receive its field.
    CStringW t(u"x|yy|z");
    // The text is both source and target here, and it ends as its own field "yy".
    EXPECT_TRUE(t.GetField(1, u'|', t));
    EXPECT_EQ(U(t), u"yy");
}

// An index equal to the field count appends a ';' and the field, as "a;b;c" with 3 gives
// "a;b;c;x"; a higher or negative index leaves the text as it was, and dropRest cuts every field
// after the replaced one.
TEST(CStringWEdit, ReplaceField) {
    const struct {
        std::u16string text;
        int index;
        bool dropRest;
        std::u16string expected;
    } cases[] = {
        {u"a;b;c", 1, false, u"a;x;c"}, {u"a;b;c", 1, true, u"a;x"},    {u"a;b;c", 3, false, u"a;b;c;x"},
        {u"a;b;c", 5, false, u"a;b;c"}, {u"a;b;c", 0, false, u"x;b;c"}, {u"a;b;c", -1, false, u"a;b;c"},
        {u"", 0, false, u"x"},          {u"", 1, false, u""},           {u"a;", 1, false, u"a;x"},
        {u"a;;c", 1, false, u"a;x;c"},
    };
    const CStringW x(u"x");
    for (const auto& c : cases) {
        CStringW out(u"old");
        CStringW(c.text.c_str()).ReplaceField(out, c.index, u';', x, c.dropRest);
        EXPECT_EQ(U(out), c.expected) << "case at " << &c - cases;
    }
    // With t as source, output and replacement, field 2 becomes the original "1,2,3", giving
    // "1,2,1,2,3".
    CStringW t(u"1,2,3");
    t.ReplaceField(t, 2, u',', t, false);
    EXPECT_EQ(U(t), u"1,2,1,2,3");
}

// With false Enclose leaves an empty text empty, while true wraps it, giving two quote marks.
TEST(CStringWEdit, Shaping) {
    CStringW out;
    CStringW(u"x").Enclose(out, u'"', false);
    EXPECT_EQ(U(out), u"\"x\"");
    CStringW().Enclose(out, u'"', false);
    EXPECT_EQ(U(out), u"");
    CStringW().Enclose(out, u'\'', true);
    EXPECT_EQ(U(out), u"''");

    // PadTo returns false and changes nothing when the text already has at least the asked length;
    // true as the last argument pads at the end, as "007" to "007  " shows.
    CStringW t(u"abcd");
    EXPECT_FALSE(t.PadTo(u'0', 3, false));
    EXPECT_FALSE(t.PadTo(u'0', 4, true));
    EXPECT_EQ(U(t), u"abcd");
    t.AssignText(u"7");
    EXPECT_TRUE(t.PadTo(u'0', 3, false));
    EXPECT_EQ(U(t), u"007");
    EXPECT_TRUE(t.PadWithSpaces(5, true));
    EXPECT_EQ(U(t), u"007  ");

    EXPECT_TRUE(t.Reverse());
    EXPECT_EQ(U(t), u"  700");
    CStringW e;
    EXPECT_TRUE(e.Reverse());
    EXPECT_EQ(e.GetLength(), 0u);
}

// out receives the part of the text after the prefix it shares with the other text: "abcdef"
// against "abX" shares "ab" and leaves "cdef".
TEST(CStringWEdit, RemainderAfterCommonPrefix) {
    const struct {
        std::u16string text, other, rest;
    } cases[] = {
        {u"abcdef", u"abX", u"cdef"}, {u"abcdef", u"ab", u"cdef"}, {u"abc", u"abcdef", u""},
        {u"abc", u"abc", u""},        {u"abc", u"", u""},          {u"", u"abc", u""},
        {u"abc", u"xyz", u"abc"},
    };
    for (const auto& c : cases) {
        CStringW out(u"old");
        CStringW(c.text.c_str()).RemainderAfterCommonPrefix(out, CStringW(c.other.c_str()));
        EXPECT_EQ(U(out), c.rest) << "case at " << &c - cases;
    }
}

// A word starts after any non-letter, digits and '_' included, so "2nd" becomes "2Nd"; with
// lowerFirst the rest of each word is lowered, otherwise it keeps its case.
TEST(CStringWEdit, Capitalise) {
    const struct {
        std::u16string text;
        bool lowerFirst;
        std::u16string expected;
    } cases[] = {
        {u"hello world-wide 2nd", false, u"Hello World-Wide 2Nd"},
        {u"hELLO wORLD", false, u"HELLO WORLD"},
        {u"hELLO wORLD", true, u"Hello World"},
        {u"\u00E9t\u00E9 \u00E0 z\u00FCrich", false, u"\u00C9t\u00E9 \u00C0 Z\u00FCrich"},
        {u"", false, u""},
        {u"aB1cD_eF g", true, u"Ab1Cd_Ef G"},
        {u"aB1cD_eF g", false, u"AB1CD_EF G"},
    };
    for (const auto& c : cases) {
        CStringW out(u"old");
        CStringW(c.text.c_str()).Capitalise(out, c.lowerFirst);
        EXPECT_EQ(U(out), c.expected) << "case at " << &c - cases;
    }
}

// The fill character is asserted first because every expected identifier below spells it as '_'.
TEST(CStringWEdit, ToIdentifier) {
    ASSERT_EQ(GetIdentifierFillChar(), u'_');
    const struct {
        std::u16string text;
        bool upperCase;
        std::u16string expected;
    } cases[] = {
        {u"Amount (CHF)", false, u"Amount_CHF"},
        {u"ab--cd", false, u"Ab_Cd"},
        {u"Total?!.", false, u"Total"},
        {u"  net  amount ", false, u"NetAmount"},
        {u"net amount", true, u"NETAMOUNT"},
        {u"(a)", false, u"_A"},
        {u"=x", false, u"X"},
        {u"a=b\tc", false, u"A=B\tC"},
        {u"user@host", false, u"User_Host"},
        {u"\u00A7 5\u00B0", false, u"_5"},
        {u"a.:;b", false, u"A_B"},
        {u"", false, u""},
        {u"...", false, u""},
    };
    // As the rows show, blanks vanish and make the next letter upper case, a run of punctuation
    // inside the text becomes one fill character, and trailing punctuation vanishes.
    for (const auto& c : cases) {
        CStringW out(u"old");
        CStringW(c.text.c_str()).ToIdentifier(out, c.upperCase);
        EXPECT_EQ(U(out), c.expected) << "case at " << &c - cases;
    }
    // Every character of the punctuation list becomes the fill character.
    const std::u16string_view punctuation = u".,;:/\\#!?*+{}[]()'\"^~-<>&$%\u00AC|\u00A6\u00A7\u00B0@";
    // Asserting the list's length pins the 33 units the loop must check, each between 'a' and 'b'.
    ASSERT_EQ(punctuation.size(), 33u);
    for (char16_t p : punctuation) {
        CStringW out;
        CStringW(std::u16string{u'a', p, u'b'}.c_str()).ToIdentifier(out, false);
        EXPECT_EQ(U(out), u"A_B") << "unit " << int(p);
    }
}

// EscapeXml leaves both quote marks as they are, EscapeXmlAttribute escapes them as well, and both
// return a new text, leaving t unchanged.
TEST(CStringWEdit, XmlEscaping) {
    const CStringW t(u"a<b>&\"c'");
    EXPECT_EQ(U(t.EscapeXml()), u"a&lt;b&gt;&amp;\"c'");
    EXPECT_EQ(U(t.EscapeXmlAttribute()), u"a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(U(t), u"a<b>&\"c'");
    EXPECT_EQ(CStringW().EscapeXml().GetLength(), 0u);
}

// Each row is also checked reversed with the opposite sign, so the comparison must be
// antisymmetric.
TEST(CStringWEdit, CompareNatural) {
    const struct {
        std::u16string a, b;
        int sign;
    } cases[] = {
        {u"a2", u"a10", -1},
        {u"a10", u"b1", -1},
        {u"item 9", u"item 10", -1},
        {u"ABC", u"abc", 0},
        {u"a007x", u"a7x", 0},
        {u"a007", u"a7", 0},
        {u"a007b", u"a7c", -1},
        {u"", u"a", -1},
        {u"", u"", 0},
        {u"ab", u"abc", -1},
        {u"x1y", u"x1", 1},
        // Only A-Z fold, and they fold to lower case: '_' sorts before letters.
        {u"_", u"A", -1},
        {u"\u00C4", u"\u00E4", -1},
        // Runs longer than any machine integer still compare by value.
        {u"n123456789012345678901234567890", u"n123456789012345678901234567891", -1},
        {u"n123456789012345678901234567890", u"n99999999999999999999999999999", 1},
        {u"n000000000000000000000000000001", u"n1", 0},
        {u"n18446744073709551616", u"n18446744073709551615", 1},
    };
    // Digit runs compare by value with leading zeros ignored, so "a007x" equals "a7x", and the
    // letters after them then decide, as "a007b" before "a7c" shows.
    for (const auto& c : cases) {
        const CStringW a(c.a.c_str()), b(c.b.c_str());
        EXPECT_EQ(Sign(a.CompareNatural(b)), c.sign) << "case at " << &c - cases;
        EXPECT_EQ(Sign(b.CompareNatural(a)), -c.sign) << "reversed case at " << &c - cases;
    }
}

// With start 0, an empty text gives 0xFFFFFFFF, the register's initial value left unchanged.
TEST(CStringWEdit, Crc32HasNoFinalInversion) {
    // The standard check values are the complements of these.
    const struct {
        std::u16string text;
        uint32_t crc;
    } cases[] = {
        {u"123456789", ~0xCBF43926u},
        {u"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
        {u"", 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStringW(c.text.c_str()).Crc32(0), c.crc);

    // A start value continues an earlier run.
    const unsigned head = CStringW(u"12345").Crc32(0);
    EXPECT_EQ(CStringW(u"6789").Crc32(head), ~0xCBF43926u);
    EXPECT_EQ(CStringW().Crc32(1234), 1234u);

    // Only the low byte of each unit counts.
    EXPECT_EQ(CStringW(u"\u4131\uFF32\u0133").Crc32(0), CStringW(u"123").Crc32(0));
}

// The hash is the unit count XORed with the little-endian 32-bit words of the first count bytes of
// the stored units, so only the first half of the units ever counts.
TEST(CStringWEdit, TextHashCoversTheFirstLengthBytes) {
    const struct {
        std::u16string key;
        uint32_t hash;
    } cases[] = {
        {u"a", 1u ^ 0x61u},
        {u"ab", 2u ^ 0x61u},
        {u"\u1234\u5678\u9ABC", 3u ^ 0x781234u},
        {u"abcd", 4u ^ 0x00620061u},
        // 5 units: the first word, then the low byte of the third unit.
        {u"ab\u1263de", 5u ^ 0x00620061u ^ 0x63u},
        {u"abcdefgh", 8u ^ 0x00620061u ^ 0x00640063u},
        // The last four units do not count.
        {u"abcdWXYZ", 8u ^ 0x00620061u ^ 0x00640063u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStringW(c.key.c_str()).TextHash(), c.hash) << "case at " << &c - cases;
    // An empty text and a cleared one both hash to 0.
    EXPECT_EQ(CStringW().TextHash(), 0u);
    CStringW cleared(u"abc");
    cleared.Clear();
    EXPECT_EQ(cleared.TextHash(), 0u);
}
