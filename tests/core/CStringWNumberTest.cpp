/*
 * Checks the numeric conversions of CStringW: writing integers and decimals, reading numbers back,
 * rounding to a unit, amount arithmetic, thousands grouping, normalising typed and formatted
 * numbers, masks, MD5 and Base32. UserSeparators swaps the decimal and thousands separators for
 * the rest of a scope, so several tests run their table first under the defaults and then under
 * the user's marks. Inputs go through UTF-8 via W and S, so non-ASCII characters appear as byte
 * escapes.
 */
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/LocaleInfo.h"
#include "core/NumberText.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Converts to UTF-8 so expectations can be byte strings.
std::string S(const CStringWBase& t) {
    return TextToUtf8(t);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Runs a test under other regional settings and restores the default ones.
class UserSeparators {
public:
    // The source is stored in the member source_, so the installed pointer stays valid while the
    // object lives; the cache reload makes the new separators visible to the conversions.
    UserSeparators(const char16_t* decimal, const char16_t* thousands) {
        LocaleValues v;
        v.decimalSeparator = decimal;
        v.thousandsSeparator = thousands;
        source_ = FixedLocaleSource(v);
        InstallLocaleSource(&source_);
        ReloadLocaleInfoCache();
    }
    // The destructor returns to the defaults, not to an earlier instance, so a second instance in
    // the same scope overrides the first and either destruction ends both.
    ~UserSeparators() {
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
    }

private:
    FixedLocaleSource source_;
};

} // namespace

// Zero gives the empty text unless zeroAsDigit is set; INT_MIN is written in full.
TEST(CStringWNumber, SetInt) {
    // clang-format off
    struct Case {
        int value;
        bool zeroAsDigit;
        const char* text;
    } cases[] = {
        {0, false, ""},
        {0, true, "0"},
        {-5, false, "-5"},
        {42, false, "42"},
        {INT_MAX, false, "2147483647"},
        {INT_MIN, true, "-2147483648"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW t(u"old");
        t.SetInt(c.value, c.zeroAsDigit);
        EXPECT_EQ(S(t), c.text) << c.value;
    }
}

// Leading blanks and tabs are skipped, one sign is read, and digits stop at the first non-digit;
// out-of-range values saturate at INT_MAX or INT_MIN, and a blank after the sign gives 0.
TEST(CStringWNumber, ToLongReadsTheLeadingNumberAndSaturates) {
    // clang-format off
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {" \t-42x", -42},
        {"+7", 7},
        {"- 7", 0},
        {"1.9", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(W(c.text).ToLong(), c.value) << c.text;
        EXPECT_EQ(W(c.text).ToInt(), c.value) << c.text;
    }
}

// Even with ',' as the user's decimal, only '.' is a decimal mark, so "2,5" stops at 2.0.
TEST(CStringWNumber, ToDoubleReadsWithAPointWhateverTheUser) {
    UserSeparators comma(u",", u".");
    EXPECT_DOUBLE_EQ(W("1.5e2").ToDouble(), 150.0);
    EXPECT_DOUBLE_EQ(W(" -2.25x").ToDouble(), -2.25);
    EXPECT_DOUBLE_EQ(W("2,5").ToDouble(), 2.0);
    EXPECT_EQ(W("").ToDouble(), 0.0);
    EXPECT_EQ(W("abc").ToDouble(), 0.0);
}

// ToDecimal overwrites d, so the 5 put in first becomes zero for the empty text and NaN for "1,5".
TEST(CStringWNumber, ToDecimalOfMalformedTextIsNotANumber) {
    AmountDecimal d;
    d.SetInt(5);
    EXPECT_TRUE(W("").ToDecimal(d).IsZero());
    EXPECT_TRUE(W("1,5").ToDecimal(d).IsNaN());
    CStringW back;
    // The arguments 2 and 3 ask for two decimals and rounding type 3, so -12.345 becomes -12.35.
    back.SetDecimal(W("-12.345").ToDecimal(d), 2, 3, false);
    EXPECT_EQ(S(back), "-12.35");
}

// Half hundredths go to the even neighbour, so 1.005 gives 100 and 1.015 gives 102, and under the
// defaults a comma is dropped, so "2,5" reads as 25.
TEST(CStringWNumber, ToHundredths) {
    // clang-format off
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"1.005", 100}, // a half goes to the even hundredth
        {"1.015", 102},
        {"12.345 cm", 1234}, // unit letters dropped
        {"2,5", 2500}, // the comma is no decimal mark here
        {"-0.5", -50},
        {"", 0},
        {"abc", 0},
        {"1.2.3", 0}, // not a number
        {"99999999999", INT_MAX},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(W(c.text).ToHundredths(), c.value) << c.text;

    // With ',' as decimal both marks read as decimal points, and 12.345 ties between 1234 and
    // 1235, going to the even 1234.
    UserSeparators comma(u",", u".");
    EXPECT_EQ(W("2,5").ToHundredths(), 250);
    EXPECT_EQ(W("2.50").ToHundredths(), 250);
    EXPECT_EQ(W("12,345 cm").ToHundredths(), 1234);
}

TEST(CStringWNumber, SetDecimalSetDoubleAndCentimetres) {
    CStringW t;
    AmountDecimal a;
    // A zero amount gives the empty text unless the last argument is true.
    t.SetDecimal(a, 2, 1, false);
    EXPECT_EQ(S(t), "");
    t.SetDecimal(a, 2, 1, true);
    EXPECT_EQ(S(t), "0.00");

    t.SetDouble(0.1, 2, 1, false);
    EXPECT_EQ(S(t), "0.10");
    t.SetDouble(2.675, 2, 3, false); // exact through its six-decimal text, so a true tie
    EXPECT_EQ(S(t), "2.68");
    // With type 2, both ties go to the even hundredth, so 2.675 gives 2.68 and 2.665 gives 2.66.
    t.SetDouble(2.675, 2, 2, false);
    EXPECT_EQ(S(t), "2.68");
    t.SetDouble(2.665, 2, 2, false);
    EXPECT_EQ(S(t), "2.66");
    t.SetDouble(0, 2, 1, true);
    EXPECT_EQ(S(t), "0.00");

    // The value is in hundredths, always written with two decimals and " cm", zero included.
    t.SetCentimetres(1250);
    EXPECT_EQ(S(t), "12.50 cm");
    t.SetCentimetres(0);
    EXPECT_EQ(S(t), "0.00 cm");
    t.SetCentimetres(-5);
    EXPECT_EQ(S(t), "-0.05 cm");
}

TEST(CStringWNumber, SetDecimalToUnit) {
    // clang-format off
    struct Case {
        const char* amount;
        const char* unit;
        int roundingType;
        const char* text;
    } cases[] = {
        {"12.325", "0.05", 0, "12.30"},
        {"12.325", "0.05", 1, "12.35"},
        {"12.325", "0.05", 2, "12.30"},
        {"12.325", "0.05", 3, "12.35"},
        {"12.33", "0.05", 0, "12.35"},
        {"12.33", "0.05", 1, "12.35"},
        {"12.33", "0.05", 2, "12.35"},
        {"12.33", "0.05", 3, "12.35"},
        {"-12.33", "0.05", 3, "-12.35"},
        {"12.33", "", 1, "12.33"},
        {"12.33", "0", 1, "12.33"},
        {"12.33", "-0.05", 1, "12.33"},
        {"12.33", "x", 1, "12.33"},
        {"0.02", "0.05", 1, ""},
        {"7", "0.25", 1, "7.00"},
    };
    // clang-format on
    for (const Case& c : cases) {
        AmountDecimal amount;
        W(c.amount).ToDecimal(amount);
        CStringW t;
        t.SetDecimalToUnit(amount, 2, c.roundingType, W(c.unit), false);
        EXPECT_EQ(S(t), c.text) << c.amount << " unit " << c.unit << " type " << c.roundingType;
    }
}

// Op 1 adds and op 2 subtracts, since 1.10 and 2.205 give 3.31 and -1.11 or -1.10 depending on how
// the tie at -1.105 is taken; every row returns true, non-numbers included, which leave the empty
// text.
TEST(CStringWNumber, ApplyAmountOp) {
    // clang-format off
    struct Case {
        const char* text;
        const char* other;
        int roundingType;
        int op;
        const char* result;
    } cases[] = {
        {"10.00", "10", 1, 2, ""}, // a zero result is the empty text
        {"", "5", 1, 1, "5.00"},
        {"1.234", "7.777", 1, 0, "7.777"}, // op 0 assigns without rounding
        {"1.234", "7", 1, 3, ""},
        {"1.235", "99", 1, 7, "1.24"}, // another op rewrites the own value
        {"1.10", "2.205", 1, 1, "3.31"},
        {"1.10", "2.205", 3, 2, "-1.11"}, // half up, away from zero
        {"1.10", "2.205", 2, 2, "-1.10"},
        {"0.001", "0", 1, 1, ""}, // rounds to zero
        {"abc", "5", 1, 1, ""}, // not a number
        {"5", "1,5", 1, 1, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW t = W(c.text);
        EXPECT_TRUE(t.ApplyAmountOp(W(c.other), 2, c.roundingType, c.op));
        EXPECT_EQ(S(t), c.result) << c.text << " op " << c.op << " " << c.other;
    }
    // AddAmount and SubtractAmount apply the same arithmetic; with 0 decimals, 3.31 - 0.31 gives
    // "3".
    CStringW t(u"1.10");
    EXPECT_TRUE(t.AddAmount(W("2.205"), 2, 1));
    EXPECT_EQ(S(t), "3.31");
    EXPECT_TRUE(t.SubtractAmount(W("0.31"), 0, 1));
    EXPECT_EQ(S(t), "3");
}

// b is copied from a before the addition and keeps "10.00" afterwards.
TEST(CStringWNumber, ApplyAmountOpLeavesASharedCopyAlone) {
    CStringW a(u"10.00");
    CStringW b(a);
    a.AddAmount(W("1"), 2, 1);
    EXPECT_EQ(S(a), "11.00");
    EXPECT_EQ(S(b), "10.00");
}

TEST(CStringWNumber, RoundingTypeTextIds) {
    // Types 0 to 3 each have a text number, and type 4, like -1, gives 0.
    const int ids[] = {3627, 3628, 3625, 3626, 0};
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(GetRoundingTypeTextId(type), ids[type]) << type;
    EXPECT_EQ(GetRoundingTypeTextId(-1), 0);
}

// Grouping covers only the digits before the first point, and the sign is never grouped, so "-123"
// stays as it is. Under the comma locale every point becomes a comma, as "1234.5.6" to "1.234,5,6"
// shows.
TEST(CStringWNumber, InsertThousandsSeparators) {
    // clang-format off
    struct Case {
        const char* text;
        const char* defaultResult; // '.' and apostrophe
        const char* commaResult;   // ',' decimal, '.' thousands
    } cases[] = {
        {"1234567.891", "1'234'567.891", "1.234.567,891"},
        {"-123456", "-123'456", "-123.456"},
        {"-123", "-123", "-123"},
        {"-1234", "-1'234", "-1.234"},
        {"123456", "123'456", "123.456"},
        {"999.5", "999.5", "999,5"},
        {"1234.5.6", "1'234.5.6", "1.234,5,6"},
        {"", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW t = W(c.text);
        t.InsertThousandsSeparators();
        EXPECT_EQ(S(t), c.defaultResult) << c.text;
    }
    UserSeparators comma(u",", u".");
    for (const Case& c : cases) {
        CStringW t = W(c.text);
        t.InsertThousandsSeparators();
        EXPECT_EQ(S(t), c.commaResult) << c.text;
    }
}

// An empty thousands mark groups nothing, but the decimal point still becomes the user's comma.
TEST(CStringWNumber, LocaleWithoutThousandsSeparatorGroupsNothing) {
    UserSeparators none(u",", u"");
    CStringW t(u"1234567.5");
    t.InsertThousandsSeparators();
    EXPECT_EQ(S(t), "1234567,5");
}

TEST(CStringWNumber, ApplyLocaleDecimalPoint) {
    CStringW t(u"1.5");
    t.ApplyLocaleDecimalPoint();
    EXPECT_EQ(S(t), "1.5");
    UserSeparators comma(u",", u".");
    t.ApplyLocaleDecimalPoint();
    EXPECT_EQ(S(t), "1,5");
}

// Full-width digits and minus become ASCII, and both full stops become the given unit, or stay
// unchanged when it is 0; t is a copy, and the checks on wide show the edit does not reach it.
TEST(CStringWNumber, NormalizeFullWidth) {
    // full-width 1 2, ideographic full stop, full-width 5, full-width full stop, full-width minus
    const CStringW wide = W("\xEF\xBC\x91\xEF\xBC\x92\xE3\x80\x82\xEF\xBC\x95\xEF\xBC\x8E\xEF\xBC\x8D");
    CStringW t(wide);
    t.NormalizeFullWidth(u',');
    EXPECT_EQ(S(t), "12,5,-");
    EXPECT_EQ(wide.GetLength(), 6u);
    EXPECT_EQ(wide.GetAt(0), char16_t(0xFF11)); // the shared copy is untouched

    t = wide;
    t.NormalizeFullWidth(0);
    EXPECT_EQ(S(t), "12\xE3\x80\x82"
                    "5\xEF\xBC\x8E-");
}

// NormalizeNumberInput keeps the leading number it can read, so "1 000" gives "1".
// NormalizeFormattedNumber instead accepts the whole text or nothing. It drops a trailing unit
// word and accepts a thousands mark only between groups of three digits, so "1'25.00" and
// "12'3456" are refused.
TEST(CStringWNumber, NormalizeNumberInputAndFormattedNumbers) {
    struct Case {
        const char* text;
        const char* input;     // NormalizeNumberInput
        const char* formatted; // NormalizeFormattedNumber; nullptr: no number, the text unchanged
    };
    const auto check = [](const Case& c) {
        CStringW a = W(c.text), b = W(c.text);
        a.NormalizeNumberInput();
        EXPECT_EQ(S(a), c.input) << c.text;
        EXPECT_EQ(b.NormalizeFormattedNumber(), c.formatted != nullptr) << c.text;
        EXPECT_EQ(S(b), c.formatted ? c.formatted : c.text) << c.text;
    };
    // clang-format off
    const Case pointCases[] = {
        {"12,50", "12.50", "12.50"},
        {"1 000", "1", nullptr},
        {"1'234.50", "1.234", "1234.50"},
        {"1,234.50", "1.234", nullptr},
        {"12abc", "12", nullptr},
        {"abc", "", nullptr},
        {"+12", ".12", "12"},
        {"$12", ".12", nullptr},
        {"1'234.5'0", "1", nullptr},
        // A thousands mark only between groups of three digits.
        {"-1'081.00", "-1.081", "-1081.00"},
        {"12'345'678.90", "12", "12345678.90"},
        {"1'25.00", "1.25", nullptr},
        {"12'3456", "12.3456", nullptr},
        {"'125", ".125", nullptr},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95", "12.5", "12.5"},
        {"\xEF\xBC\x8D\xEF\xBC\x93", "-3", "-3"},
        {"  -7.5 EUR", "-7.5", "-7.5"},
        {"12.50 CHF", "12.50", "12.50"},
        {"12;5", "12.5", "12.5"},
        {"1;2;3", "1", nullptr},
        {"", "", ""},
    };
    // clang-format on
    for (const Case& c : pointCases)
        check(c);

    // Under comma decimals a point is the thousands mark, so "12.50", whose last group has two
    // digits, is refused as a formatted number.
    UserSeparators comma(u",", u".");
    // clang-format off
    const Case commaCases[] = {
        {"12,50", "12.50", "12.50"},
        {"12.50", "12.50", nullptr},
        {"1.25,00", "1.25", nullptr},
        {"1.234,50", "1.234", "1234.50"},
        {"-1.234.567,8", "-1.234", "-1234567.8"},
        {"1,234.50", "1.234", nullptr},
        // Two decimal commas are no thousands marks once made points.
        {"1,234,567", "1.234", nullptr},
        {"\xEF\xBC\x91\xE3\x80\x82\xEF\xBC\x95", "1.5", "1.5"},
    };
    // clang-format on
    for (const Case& c : commaCases)
        check(c);

    // A blank as the user's separator parts digits only; before a word it parts the word.
    UserSeparators blank(u",", u"\u00a0");
    // clang-format off
    const Case blankCases[] = {
        {"1\xC2\xA0" "000,5", "1", "1000.5"},
        {"1\xC2\xA0" "0000,5", "1", nullptr},
        {"12,50\xC2\xA0" "EUR", "12.50", "12.50"},
        {"1 000", "1", nullptr},
    };
    // clang-format on
    for (const Case& c : blankCases)
        check(c);
}

// When both marks are ',', the comma is read as the decimal mark and is not removed as a thousands
// mark.
TEST(CStringWNumber, ThousandsSeparatorEqualToDecimalIsNotRemoved) {
    UserSeparators same(u",", u",");
    CStringW t(u"12,5");
    t.NormalizeFormattedNumber();
    EXPECT_EQ(S(t), "12.5");
}

// Leading blanks are skipped, one sign and one point are kept, and the first other character ends
// the text, so "--1" leaves only "-".
TEST(CStringWNumber, CutAtNonNumeric) {
    // clang-format off
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {" -12.5.3x", "-12.5"},
        {"1-2", "1"},
        {"abc", ""},
        {"  7  ", "7"},
        {"--1", "-"},
        {".5.", ".5"},
        {"", ""},
        {"12", "12"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW t = W(c.text);
        t.CutAtNonNumeric();
        EXPECT_EQ(S(t), c.result) << c.text;
    }
}

// Only the "0." or "#." token takes the number, with the mask's decimals after the point. The
// masked form groups thousands and the plain one does not, and a zero result removes the token but
// keeps the words around it.
TEST(CStringWNumber, FormatWithMask) {
    // clang-format off
    struct Case {
        const char* text;
        const char* mask;
        int roundingType;
        const char* masked;
        const char* plain;
    } cases[] = {
        {"1234.5", "#.00", 1, "1'234.50", "1234.50"},
        {"2.25", "EUR #.0", 1, "EUR 2.3", "EUR 2.3"},
        {"2.25", "EUR #.0", 2, "EUR 2.2", "EUR 2.2"},
        {"-1234567", "0.00 CHF", 1, "-1'234'567.00 CHF", "-1234567.00 CHF"},
        {"7", "#.", 1, "7", "7"},
        {"0", "EUR #.00 net", 1, "EUR  net", "EUR  net"}, // zero drops the token
        {"abc", "#.00", 1, "", ""}, // not a number
        {"1234.5", "", 1, "1'234.5", "1234.5"},
        {"1234.5", "none", 1, "1234.5", "1234.5"},
        {"1234.5", "#,##0.00", 1, "#,##1'234.50", "#,##1234.50"}, // only the "0." token is the number
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW a = W(c.text), b = W(c.text);
        a.FormatWithMask(W(c.mask), c.roundingType);
        b.FormatWithMaskPlain(W(c.mask), c.roundingType);
        EXPECT_EQ(S(a), c.masked) << c.text << " mask " << c.mask;
        EXPECT_EQ(S(b), c.plain) << c.text << " mask " << c.mask;
    }

    // The user's marks apply to both forms: comma decimals, with points between groups only in the
    // masked one.
    UserSeparators comma(u",", u".");
    CStringW a(u"1234.5"), b(u"1234.5");
    a.FormatWithMask(W("#.00"), 1);
    b.FormatWithMaskPlain(W("#.00"), 1);
    EXPECT_EQ(S(a), "1.234,50");
    EXPECT_EQ(S(b), "1234,50");
}

// The upper flag chooses the case of the hex digits, and an empty text gives an empty out rather
// than the digest of zero bytes.
TEST(CStringWNumber, Md5HexOfTheStoredUnits) {
    CStringW out(u"stale");
    CStringW(u"abc").GetMd5Hex(out, false);
    EXPECT_EQ(S(out), "ce1473cf80c6b3fda8e3dfc006adc315");
    CStringW(u"abc").GetMd5Hex(out, true);
    EXPECT_EQ(S(out), "CE1473CF80C6B3FDA8E3DFC006ADC315");
    CStringW().GetMd5Hex(out, true);
    EXPECT_EQ(out.GetLength(), 0u);
    // Each unit gives its two bytes, low byte first: U+20AC is AC 20.
    W("\xE2\x82\xAC").GetMd5Hex(out, false);
    EXPECT_EQ(S(out), "94a4e171de16580742c4d141e6607bf7");
}

// Five bits per character are taken from the low end of each byte first: 0xFF gives 31 ('7') and
// then its last three bits, 7 ('H'). The output has ceil(8 * n / 5) characters with no padding, 13
// for 8 bytes, and a null pointer or a length of 0 or less gives the empty text.
TEST(CStringWNumber, Base32LowBitsFirst) {
    const unsigned char abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(S(EncodeBase32(abc, 3)), "BTYGG");
    const unsigned char ff[] = {0xFF};
    EXPECT_EQ(S(EncodeBase32(ff, 1)), "7H");
    const unsigned char zeros[10] = {};
    EXPECT_EQ(S(EncodeBase32(zeros, 10)), std::string(16, 'A'));
    EXPECT_EQ(EncodeBase32(zeros, 8).GetLength(), 13u);
    EXPECT_EQ(EncodeBase32(nullptr, 4).GetLength(), 0u);
    EXPECT_EQ(EncodeBase32(abc, 0).GetLength(), 0u);
    EXPECT_EQ(EncodeBase32(abc, -1).GetLength(), 0u);

    // Values 0 to 25 map to A to Z and 26 to 31 to 2 to 7, and 32 falls outside and gives a blank.
    EXPECT_EQ(Base32Char(0), 'A');
    EXPECT_EQ(Base32Char(25), 'Z');
    EXPECT_EQ(Base32Char(26), '2');
    EXPECT_EQ(Base32Char(31), '7');
    EXPECT_EQ(Base32Char(32), ' ');
}
