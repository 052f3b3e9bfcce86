/*
 * Tests byte-to-UTF-16 conversion in both directions (BytesToUtf16 and Utf16ToBytes) and the
 * in-place OEM and ANSI helpers against fixed expectations. The two local helpers record a false
 * return as a failure but still hand back the output, so each test can compare results directly.
 * The cases cover a round trip of every ANSI byte, code pages chosen by number, refusal of unknown
 * code pages, and replacement of invalid or unmappable input. They also check that input is
 * bounded by its length, that long texts convert completely, and that several threads can convert
 * at once.
 */
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns the output even when the conversion fails, so a later EXPECT_EQ reports the units that
// came out instead of stopping the test.
std::u16string ToUnits(int codePage, std::string_view bytes) {
    std::u16string out;
    EXPECT_TRUE(BytesToUtf16(codePage, bytes, out)) << codePage;
    return out;
}

std::string ToBytes(int codePage, std::u16string_view units) {
    std::string out;
    EXPECT_TRUE(Utf16ToBytes(codePage, units, out)) << codePage;
    return out;
}

} // namespace

TEST(CodePage, AnsiEuroAndYDiaeresisBothWays) {
    EXPECT_EQ(ToUnits(kCodePageAnsi, "\x80\x9F"), u"\u20AC\u0178");
    EXPECT_EQ(ToBytes(kCodePageAnsi, u"\u20AC\u0178"), "\x80\x9F");
}

// Each of the 256 bytes must decode to exactly one unit and encode back to itself. The size check
// is an ASSERT because a wrong size would make the round-trip comparison meaningless.
TEST(CodePage, EveryAnsiByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string unit = ToUnits(kCodePageAnsi, byte);
        ASSERT_EQ(unit.size(), 1u) << b;
        EXPECT_EQ(ToBytes(kCodePageAnsi, unit), byte) << b;
    }
}

TEST(CodePage, KnownCodePagesByNumber) {
    const struct {
        int codePage;
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {kCodePageOem, "\x82\x9B", u"\u00E9\u00F8"},
        {850, "\x82\x9B", u"\u00E9\u00F8"},
        {437, "\x82\x9B", u"\u00E9\u00A2"},
        {852, "\xA5", u"\u0105"},
        {1250, "\x8A\xB9", u"\u0160\u0105"},
        {1251, "\xC0", u"\u0410"},
        {28592, "\xB1", u"\u0105"},
        {932, "\x82\xA0", u"\u3042"},
        {kCodePageUtf8, "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {3, "\x80", u"\u20AC"},
    };
    // Each case is checked in both directions, so the byte string must be the one the encoder
    // produces for those units, not just one that decodes to them.
    for (const auto& c : cases) {
        EXPECT_EQ(ToUnits(c.codePage, c.bytes), c.units) << c.codePage;
        EXPECT_EQ(ToBytes(c.codePage, c.units), c.bytes) << c.codePage;
    }
}

TEST(CodePage, UnknownCodePagesGiveFalseAndEmptyOutput) {
    // Both outputs start non-empty, so these checks show that a refused code page clears the
    // output instead of leaving the old content.
    for (int codePage : {-1, 5, 42, 1200, 12000, 12345, 99999}) {
        std::u16string units = u"old";
        std::string bytes = "old";
        EXPECT_FALSE(BytesToUtf16(codePage, "abc", units)) << codePage;
        EXPECT_FALSE(Utf16ToBytes(codePage, u"abc", bytes)) << codePage;
        EXPECT_TRUE(units.empty()) << codePage;
        EXPECT_TRUE(bytes.empty()) << codePage;
    }
}

// A sequence cut short collapses to one U+FFFD, as "x\xE2\x82" gives x and one replacement. Bytes
// of a malformed sequence give one U+FFFD each: two for the overlong form, three for the encoded
// surrogate and four above U+10FFFF.
TEST(CodePage, InvalidUtf8IsReplacedNotRejected) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"stray byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"lone trail byte", "\x80x", u"\uFFFDx"},
        {"truncated at the end", "x\xE2\x82", u"x\uFFFD"},
        {"truncated before ASCII", "\xE2\x82x", u"\uFFFDx"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"four-byte character", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"zero byte kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUnits(kCodePageUtf8, c.bytes), c.units) << c.name;
}

// The input ends where its length says, even inside a multi-byte sequence.
TEST(CodePage, ConversionNeverReadsPastTheInput) {
    // These heap arrays hold exactly the stated bytes with no terminating zero after them, so any
    // read past the length runs off the allocation.
    const auto euro = std::make_unique<char[]>(2);
    euro[0] = '\xE2';
    euro[1] = '\x82';
    EXPECT_EQ(ToUnits(kCodePageUtf8, std::string_view(euro.get(), 2)), u"\uFFFD");
    const auto lead = std::make_unique<char[]>(1);
    lead[0] = '\x82'; // first byte of a double-byte character
    EXPECT_EQ(ToUnits(932, std::string_view(lead.get(), 1)), u"\uFFFD");
}

TEST(CodePage, UnmappableCharactersBecomeTheDefaultCharacter) {
    EXPECT_EQ(ToBytes(kCodePageAnsi, u"A\u0100\u4E2Dz"), "A??z");
    EXPECT_EQ(ToBytes(kCodePageOem, u"\u20AC"), "?");
    EXPECT_EQ(ToBytes(932, u"\u0100\u3042"), "?\x82\xA0");
    EXPECT_EQ(ToBytes(37, u"A\u20AC"), "\xC1\x6F"); // EBCDIC: its own question mark
    // The literal is split so that the b is not taken as part of the \xD800 escape.
    EXPECT_EQ(ToBytes(kCodePageAnsi, u"a\xD800"
                                     "b"),
              "a?b");
    // UTF-8 cannot carry a lone surrogate: the replacement character is written.
    EXPECT_EQ(ToBytes(kCodePageUtf8, u"a\xDC00"
                                     "b"),
              "a\xEF\xBF\xBD"
              "b");
}

// 20000 repetitions of a three-byte and a two-byte sequence make 100000 bytes and 40000 units.
// Checking the last two units shows that the tail was converted too.
TEST(CodePage, LongTextsConvertCompletely) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "\xE2\x82\xAC\xC3\xA9";
    const std::u16string units = ToUnits(kCodePageUtf8, bytes);
    ASSERT_EQ(units.size(), 40000u);
    EXPECT_EQ(units.substr(39998), u"\u20AC\u00E9");
    EXPECT_EQ(ToBytes(kCodePageUtf8, units), bytes);
}

// ASCII controls keep their values in the OEM code pages.
TEST(CodePage, OemControlCharactersAreNotRotated) {
    const std::string controls = "\x1A\x1C\x7F\x01\x1F";
    for (int codePage : {kCodePageOem, 437, 852}) {
        EXPECT_EQ(ToUnits(codePage, controls), u"\x1A\x1C\x7F\x01\x1F") << codePage;
        EXPECT_EQ(ToBytes(codePage, u"\x1A\x1C\x7F\x01\x1F"), controls) << codePage;
    }
}

TEST(CodePage, OemAndAnsiInPlace) {
    // e acute, o slash, a box-drawing line that ANSI lacks, plain ASCII.
    std::string text = "\x82\x9B\xB3"
                       "Az";
    // 0xB3 has no ANSI counterpart and becomes '?', which stays '?' on the way back. This makes
    // the round trip lossy for that byte only.
    OemToAnsiInPlace(text.data(), text.size());
    EXPECT_EQ(text, "\xE9\xF8?Az");
    AnsiToOemInPlace(text.data(), text.size());
    EXPECT_EQ(text, "\x82\x9B?Az");
    std::string euro = "\x80";
    AnsiToOemInPlace(euro.data(), euro.size());
    EXPECT_EQ(euro, "?");
    // A null buffer with a non-zero length must be accepted and change nothing.
    OemToAnsiInPlace(nullptr, 3);
}

// Every thread keeps its own converters.
TEST(CodePage, ThreadsConvertAtTheSameTime) {
    // Odd threads decode ANSI and even threads decode UTF-8, and all of them encode to OEM, so
    // different code pages are used at the same time. Each thread counts failures only in its own
    // slot, so the vector needs no lock.
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 500; ++i) {
                std::u16string units;
                std::string bytes;
                BytesToUtf16(t % 2 ? kCodePageAnsi : kCodePageUtf8, t % 2 ? "\x80" : "\xE2\x82\xAC", units);
                Utf16ToBytes(kCodePageOem, u"\u00E9", bytes);
                if (units != u"\u20AC" || bytes != "\x82") ++failures[size_t(t)];
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
