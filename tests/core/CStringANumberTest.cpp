/*
 * Tests the numeric helpers of the narrow string type: number readers, hundredths, integer and
 * double formatting by rounding type, rounding to a unit, decimal amount operations, locale
 * separators, mask formatting and MD5 hex. UserSeparators installs fixed regional separators for
 * one scope and puts the default source back when it is destroyed. Each test therefore runs its
 * default-separator checks first and only then creates a UserSeparators object. B converts results
 * to std::string so they compare and print directly.
 */
#include "core/CStringA.h"
#include "core/LocaleInfo.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

std::string B(const CStringA& t) {
    // GetData can be null for an empty string, and building a std::string from a null pointer is
    // undefined, so null maps to empty.
    return t.GetData() ? std::string(t.GetData(), t.GetLength()) : std::string();
}

// Runs a test under other regional settings and restores the default ones.
class UserSeparators {
public:
    UserSeparators(const char16_t* decimal, const char16_t* thousands) {
        LocaleValues v;
        v.decimalSeparator = decimal;
        v.thousandsSeparator = thousands;
        // source_ is a member so the installed source stays alive for as long as it is installed.
        source_ = FixedLocaleSource(v);
        InstallLocaleSource(&source_);
        // The cache holds separators read at reload, so it must be reloaded after installing the
        // source or the old ones remain.
        ReloadLocaleInfoCache();
    }
    ~UserSeparators() {
        // Passing nullptr restores the default source, and the reload keeps later tests from
        // seeing the comma settings.
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
    }

private:
    FixedLocaleSource source_;
};

} // namespace

TEST(CStringANumber, Readers) {
    // clang-format off
    struct Case {
        const char* text;
        int value;
        double real;
    } cases[] = {
        {"12abc", 12, 12.0},
        {"", 0, 0.0},
        {"abc", 0, 0.0},
        {"99999999999999999999", INT_MAX, 1e20},
        {"-99999999999999999999", INT_MIN, -1e20},
        {" \t-42.5x", -42, -42.5},
        {"+7e1", 7, 70.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(CStringA(c.text).ToLong(), c.value) << c.text;
        EXPECT_EQ(CStringA(c.text).ToInt(), c.value) << c.text;
        EXPECT_DOUBLE_EQ(CStringA(c.text).ToDouble(), c.real) << c.text;
    }
    UserSeparators comma(u",", u".");
    EXPECT_DOUBLE_EQ(CStringA("2,5").ToDouble(), 2.0);
}

// The value is scaled by 100 and cut toward zero: 1.005 gives 100 and -0.019 gives -1. 1.15 still
// gives 115 despite its binary error, and values beyond int clamp.
TEST(CStringANumber, ToHundredthsCutsTowardZero) {
    // clang-format off
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"1.15", 115}, // 114.999... in binary: still 115
        {"1.005", 100},
        {"12.349", 1234},
        {"-2.5", -250},
        {"-0.019", -1},
        {"abc", 0},
        {"", 0},
        {"1e12", INT_MAX},
        {"-1e12", INT_MIN},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CStringA(c.text).ToHundredths(), c.value) << c.text;
}

TEST(CStringANumber, SetInt) {
    CStringA t("x");
    // Zero with keepZero false gives empty text.
    t.SetInt(0, false);
    EXPECT_EQ(B(t), "");
    t.SetInt(0, true);
    EXPECT_EQ(B(t), "0");
    t.SetInt(-5, false);
    EXPECT_EQ(B(t), "-5");
    t.SetInt(INT_MIN, false);
    EXPECT_EQ(B(t), "-2147483648");
}

// The double is printed with extra digits before rounding, so 1.005 is seen as the tie 1.0050 and
// each type settles that tie. A negative decimal count acts as zero: 7.777 with -3 gives 8.
TEST(CStringANumber, SetDoubleRoundsATieByTheRoundingType) {
    // clang-format off
    struct Case {
        double value;
        int decimals;
        int roundingType;
        bool keepZero;
        const char* text;
    } cases[] = {
        {1.005, 2, 1, false, "1.01"}, // printed 1.0050: a tie, rounded up
        {1.005, 2, 0, false, "1.00"}, // half to even
        {1.005, 2, 3, false, "1.01"},
        {1.005, 2, 2, false, "1.00"},
        {1.015, 2, 2, false, "1.02"}, // 1 is odd: up
        {-1.005, 2, 3, false, "-1.01"},
        {2.5, 0, 2, false, "2"},
        {3.5, 0, 2, false, "4"},
        {2.5, 0, 1, false, "3"},
        {1.23456, 3, 1, false, "1.235"},
        {0, 2, 1, false, ""},
        {0, 2, 1, true, "0.00"},
        {-0.001, 2, 1, false, ""}, // no negative zero on screen
        {-0.001, 2, 1, true, "-0.00"},
        {7.777, -3, 1, false, "8"},
        {1e30, 1, 1, false, "10000000000000000000000.0"},
        {-1e30, 0, 1, false, "-10000000000000000000000"},
        {NAN, 2, 1, true, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starting from "old" shows that SetDouble replaces the text rather than appending to it.
        CStringA t("old");
        t.SetDouble(c.value, c.decimals, c.roundingType, c.keepZero);
        EXPECT_EQ(B(t), c.text) << c.value << " " << c.decimals << " type " << c.roundingType;
    }
    // The point stays a point whatever the user's separators.
    UserSeparators comma(u",", u".");
    CStringA t;
    t.SetDouble(1.5, 2, 1, false);
    EXPECT_EQ(B(t), "1.50");
}

// The value is rounded to a multiple of the unit. 12.325 / 0.05 is 246.5: type 1 gives 247, so
// 12.35, and type 2 gives 246, so 12.30. An empty, zero or negative unit just rounds to the
// decimals.
TEST(CStringANumber, SetDoubleToUnitAndCentimetres) {
    // clang-format off
    struct Case {
        double value;
        const char* unit;
        int roundingType;
        const char* text;
    } cases[] = {
        {12.325, "0.05", 1, "12.35"},
        {12.325, "0.05", 2, "12.30"},
        {12.33, "0.05", 2, "12.35"},
        {12.33, "", 2, "12.33"},
        {12.33, "0", 2, "12.33"},
        {12.33, "-1", 2, "12.33"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringA t;
        t.SetDoubleToUnit(c.value, 2, c.roundingType, CStringA(c.unit), false);
        EXPECT_EQ(B(t), c.text) << c.value << " unit " << c.unit;
    }
    CStringA t;
    // The argument is hundredths: 1250 prints as 12.50 cm, and zero still prints with its unit.
    t.SetCentimetres(1250);
    EXPECT_EQ(B(t), "12.50 cm");
    t.SetCentimetres(0);
    EXPECT_EQ(B(t), "0.00 cm");
}

// As the cases show, op 1 adds, op 2 subtracts and op 0 copies the other text as it is. Results
// are rounded to the decimals with the given type, and a zero result leaves the text empty. A text
// that does not start with a number counts as zero.
TEST(CStringANumber, ApplyAmountOpIsDecimal) {
    // clang-format off
    struct Case {
        const char* text;
        const char* other;
        int decimals;
        int op;
        const char* result;
    } cases[] = {
        {"10.00", "10", 2, 2, ""},
        {"", "5", 2, 1, "5.00"},
        {"0.1", "0.2", 17, 1, "0.30000000000000000"}, // binary floats would give ...04
        {"12abc", "1", 2, 1, "13.00"}, // the leading number
        {"abc", "1", 2, 1, "1.00"},
        {"1.234", "7.777", 2, 0, "7.777"},
        {"1.234", "7", 2, 3, ""},
        {"1.235", "7", 2, 9, "1.24"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringA t(c.text);
        EXPECT_TRUE(t.ApplyAmountOp(CStringA(c.other), c.decimals, 1, c.op));
        EXPECT_EQ(B(t), c.result) << c.text << " op " << c.op << " " << c.other;
    }
    CStringA t("1.10");
    // 1.10 + 2.205 is 3.305, which type 1 rounds to 3.31. Then 3.31 - 4.415 is -1.105, which type
    // 3 rounds to -1.11.
    t.AddAmount(CStringA("2.205"), 2, 1);
    EXPECT_EQ(B(t), "3.31");
    t.SubtractAmount(CStringA("4.415"), 2, 3);
    EXPECT_EQ(B(t), "-1.11");
}

TEST(CStringANumber, Separators) {
    struct Case {
        const char* text;
        const char* grouped;
        const char* normalized;
    };
    // clang-format off
    const Case pointCases[] = {
        {"1234567.891", "1'234'567.891", "1234567.891"},
        {"-123456", "-123'456", "-123456"},
        {"-123", "-123", "-123"},
        {"1234.50", "1'234.50", "1234.50"},
    };
    // clang-format on
    for (const Case& c : pointCases) {
        CStringA g(c.text), n(c.text);
        // By default the integer part is grouped in threes with an apostrophe, after any sign; the
        // fraction is left alone.
        g.InsertThousandsSeparators();
        n.NormalizeFormattedNumber();
        EXPECT_EQ(B(g), c.grouped) << c.text;
        EXPECT_EQ(B(n), c.normalized) << c.text;
    }
    CStringA formatted("1'234'567.50");
    formatted.NormalizeFormattedNumber();
    EXPECT_EQ(B(formatted), "1234567.50");
    CStringA p("1.5");
    p.ApplyLocaleDecimalPoint();
    EXPECT_EQ(B(p), "1.5");

    // Under these settings the point is the thousands separator, so normalizing "12.5" drops the
    // point and gives 125.
    UserSeparators comma(u",", u".");
    CStringA g("-1234567.891");
    g.InsertThousandsSeparators();
    EXPECT_EQ(B(g), "-1.234.567,891");
    // clang-format off
    struct Normalized {
        const char* text;
        const char* result;
    } commaCases[] = {
        {"1.234.567,891", "1234567.891"},
        {"1.234,50", "1234.50"},
        {"-12,5", "-12.5"},
        {"12.5", "125"}, // the point is the user's thousands separator
    };
    // clang-format on
    for (const Normalized& c : commaCases) {
        CStringA n(c.text);
        n.NormalizeFormattedNumber();
        EXPECT_EQ(B(n), c.result) << c.text;
    }
    // The point becomes the user's decimal separator, and DecimalSeparatorToPoint turns it back.
    p.ApplyLocaleDecimalPoint();
    EXPECT_EQ(B(p), "1,5");
    p.DecimalSeparatorToPoint();
    EXPECT_EQ(B(p), "1.5");
}

TEST(CStringANumber, FormatWithMask) {
    CStringA a("1234.5"), b("1234.5");
    // # marks where the number goes and the digits after the point give the decimals.
    // FormatWithMask also groups thousands, while the Plain variant does not.
    a.FormatWithMask(CStringA("#.00"), 1);
    b.FormatWithMaskPlain(CStringA("#.00"), 1);
    EXPECT_EQ(B(a), "1'234.50");
    EXPECT_EQ(B(b), "1234.50");

    CStringA c("2.25");
    c.FormatWithMask(CStringA("EUR #.0"), 1);
    // Text around # stays; 2.25 is rounded with type 1 to one decimal, giving 2.3.
    EXPECT_EQ(B(c), "EUR 2.3");
    CStringA d("0");
    d.FormatWithMask(CStringA("EUR #.0 net"), 1);
    // A zero number leaves its slot empty, so the text around it remains.
    EXPECT_EQ(B(d), "EUR  net");
    CStringA e("1234.5");
    e.FormatWithMask(CStringA("none"), 1);
    // A mask with no # leaves the text as it was, and an empty mask only groups thousands.
    EXPECT_EQ(B(e), "1234.5");
    e.FormatWithMask(CStringA(), 1);
    EXPECT_EQ(B(e), "1'234.5");

    UserSeparators comma(u",", u".");
    CStringA f("1234.5");
    f.FormatWithMask(CStringA("#.00"), 1);
    EXPECT_EQ(B(f), "1.234,50");
}

TEST(CStringANumber, Md5HexOfTheBytes) {
    CStringA out("stale");
    // The digest is written to out as hex, lower case or upper case by the flag, replacing out's
    // old content.
    CStringA("abc").GetMd5Hex(out, false);
    EXPECT_EQ(B(out), "900150983cd24fb0d6963f7d28e17f72");
    CStringA("abc").GetMd5Hex(out, true);
    EXPECT_EQ(B(out), "900150983CD24FB0D6963F7D28E17F72");
    // An empty string gives an empty output, not the hex of an empty input.
    CStringA().GetMd5Hex(out, false);
    EXPECT_EQ(out.GetLength(), 0u);
    // Every byte of the length counts, a zero byte too.
    CStringA withZero;
    // AppendBytes takes an explicit length, so the zero byte in the middle is hashed along with
    // the others.
    withZero.AppendBytes("a\0b", 3);
    withZero.GetMd5Hex(out, false);
    EXPECT_EQ(B(out), "70350f6027bce3713f6b76473084309b");
}
