/*
 * Tests the decimal amount type: reading text into a value, rounding it to a count of decimals by
 * a rounding type, plain printing, integer conversion, arithmetic and comparison. Every case
 * builds its value through Amount, which calls SetText, and reads the result back through Rounded
 * or Plain as an ASCII std::string, so failures print readably. An empty expected string means the
 * formatter wrote no text, which is how zero without keepZero, special values and unreachable
 * precision all show up.
 */
#include "core/AmountDecimal.h"

#include "core/CStringA.h"
#include "core/CStringW.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Amount texts are ASCII; a plain string gives readable failure messages.
std::string Ascii(const CStringW& text) {
    std::string s;
    // Each UTF-16 unit is narrowed by a cast to char, so this only gives faithful text for ASCII
    // amounts.
    for (unsigned i = 0; i < text.GetLength(); ++i)
        s += static_cast<char>(text.GetAt(i));
    return s;
}

CStringW Wide(const std::string& ascii) {
    // Each ASCII byte becomes one UTF-16 unit; c_str supplies the terminator that the CStringW
    // constructor reads up to.
    std::u16string units(ascii.begin(), ascii.end());
    return CStringW(units.c_str());
}

AmountDecimal Amount(const std::string& text) {
    // A fresh AmountDecimal is zero, but SetText replaces the whole value anyway, as the last part
    // of SetTextReadsAtMost47UnitsUpToAZeroUnit checks.
    AmountDecimal a;
    a.SetText(Wide(text));
    return a;
}

std::string Rounded(const AmountDecimal& a, int decimals, int type, bool keepZero) {
    CStringW out;
    // keepZero decides whether a result equal to zero is printed with its places or leaves the
    // text empty.
    RoundDecimalToText(a, out, decimals, type, keepZero);
    return Ascii(out);
}

std::string Plain(const AmountDecimal& a, bool keepZero = true) {
    CStringW out;
    a.ToText(out, keepZero);
    return Ascii(out);
}

AmountDecimal Quotient(int a, int b) {
    AmountDecimal x, y, q;
    x.SetInt(a);
    y.SetInt(b);
    // DecimalQuotient writes into q and returns it, so the quotient can be returned directly.
    return DecimalQuotient(q, x, y);
}

} // namespace

TEST(AmountDecimal, RoundsByTypeAndDecimals) {
    const struct {
        const char* text;
        int decimals, type;
        bool keepZero;
        const char* expected;
    } cases[] = {
        // The two-step types see ...496 as a tie after cutting to two guard decimals.
        {"2.34496", 2, 1, false, "2.35"},
        {"2.34496", 2, 3, false, "2.34"},
        {"2.34496", 2, 0, false, "2.34"},
        {"2.34596", 2, 0, false, "2.35"},
        {"2.345", 2, 3, false, "2.35"},
        {"2.345", 2, 2, false, "2.34"},
        {"2.345", 2, 0, false, "2.34"},
        {"2.345", 2, 1, false, "2.35"},
        {"2.355", 2, 2, false, "2.36"},
        {"2.355", 2, 3, false, "2.36"},
        {"-2.345", 2, 3, false, "-2.35"},
        {"-2.345", 2, 2, false, "-2.34"},
        {"2.5", 0, 2, false, "2"},
        {"3.5", 0, 2, false, "4"},
        {"2.5", 0, 3, false, "3"},
        // Any unknown type rounds half-even.
        {"2.345", 2, 7, false, "2.34"},
        {"2.345", 2, -1, false, "2.34"},
        // Places are filled with zeros.
        {"1.5", 4, 2, false, "1.5000"},
        {"-12", 2, 2, false, "-12.00"},
        {"0", 2, 2, true, "0.00"},
        {"0", 2, 2, false, ""},
        // A value rounded to zero keeps its sign and counts as zero.
        {"-0.001", 2, 2, true, "-0.00"},
        {"-0.001", 2, 2, false, ""},
        {"0.0000004", 6, 2, true, "0.000000"},
        {"0.000001", 6, 2, false, "0.000001"},
        // More than 34 digits at the scale cannot be had.
        {"1E30", 6, 2, true, ""},
        {"1E30", 0, 2, false, "1000000000000000000000000000000"},
        {"1234567890123456789012345678901234", 0, 2, false, "1234567890123456789012345678901234"},
        {"1234567890123456789012345678901234", 1, 2, false, ""},
        // The guard step of types 0 and 1 needs two more digits.
        {"123456789012345678901234567890123", 0, 1, false, ""},
        // Special values never print, even with keepZero.
        {"12,5", 2, 2, true, ""},
        {"Infinity", 2, 2, true, ""},
        {"NaN", 0, 1, true, ""},
    };
    // The result needs at most 34 digits: 1E30 at six decimals needs 37 and prints nothing. For a
    // 33-digit integer, type 1 needs 35 for its guard step.
    for (const auto& c : cases) {
        EXPECT_EQ(Rounded(Amount(c.text), c.decimals, c.type, c.keepZero), c.expected)
            << c.text << " decimals " << c.decimals << " type " << c.type << " keepZero " << c.keepZero;
    }
}

// Decimal counts at the int limits, or 40 places for 1.5 (41 digits), exceed the 34-digit limit
// and give empty text instead of overflowing.
TEST(AmountDecimal, ExtremeDecimalCountsGiveTheEmptyText) {
    const AmountDecimal a = Amount("1.5");
    EXPECT_EQ(Rounded(a, INT_MAX, 1, true), "");
    EXPECT_EQ(Rounded(a, INT_MIN, 0, true), "");
    EXPECT_EQ(Rounded(a, 40, 2, true), "");
}

TEST(AmountDecimal, FormatOverloadAndDefaultFormat) {
    CStringW out;
    // AmountFormat bundles the decimal count and the rounding type, here two decimals with type 3.
    RoundDecimalToText(Amount("2.345"), out, AmountFormat(2, 3), false);
    EXPECT_EQ(Ascii(out), "2.35");
    const AmountFormat def;
    EXPECT_EQ(def.decimals, 0);
    EXPECT_EQ(def.roundingType, 1);

    // Default: 0 decimals, type 1; 2.4996 is first cut to 2.50, so it rounds up.
    EXPECT_EQ(Ascii(Amount("2.4996").ToTextDefault(out)), "3");
    // Type 1 rounds the tie -2.5 away from zero, to -3.
    EXPECT_EQ(Ascii(Amount("-2.5").ToTextDefault(out)), "-3");
    // 0.4 rounds to zero and the default call prints no zero, so the text is empty.
    EXPECT_EQ(Ascii(Amount("0.4").ToTextDefault(out)), "");
}

// Plain printing keeps the value's own scale and spells out any exponent. -5.0E-7 has the digits
// 50 at eight places, so it prints as -0.00000050 with its trailing zero.
TEST(AmountDecimal, ToTextGivesTheUnroundedValueInPlainDigits) {
    const struct {
        const char* text;
        bool keepZero;
        const char* expected;
    } cases[] = {
        {"1.50", false, "1.50"},
        {"-0.000001", false, "-0.000001"},
        {"0.0000001", false, "0.0000001"},
        {"-5.0E-7", false, "-0.00000050"},
        {"1E3", false, "1000"},
        {"0E+5", true, "0"},
        {"1000", false, "1000"},
        {"0", false, ""},
        {"0", true, "0"},
        {"-0", true, "-0"},
        {"0.00", true, "0.00"},
        {"Infinity", true, ""},
        {"NaN", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plain(Amount(c.text), c.keepZero), c.expected) << c.text;
}

// ToInt rounds like the default format, so 2.4996 is first reduced to 2.50 and gives 3. Values
// beyond int clamp to INT_MAX or INT_MIN, and malformed or special values give 0.
TEST(AmountDecimal, ToIntRoundsAndSaturates) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"2.4996", 3},
        {"2.49", 2},
        {"", 0},
        {"0.4", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"1E20", INT_MAX},
        {"-1E20", INT_MIN},
        {"12,5", 0},
        {"Infinity", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Amount(c.text).ToInt(), c.expected) << c.text;
}

// A sign, an exponent and a bare leading point are accepted, and empty text reads as zero. Spaces,
// a comma, an apostrophe or a second point make the whole text NaN.
TEST(AmountDecimal, SetTextParsesNumbersAndRejectsTheRest) {
    const struct {
        const char* text;
        const char* expected; // nullptr: not-a-number
    } cases[] = {
        {"12.50", "12.50"}, {"-0.5", "-0.5"},  {"+7", "7"},        {"1e2", "100"},   {".5", "0.5"},
        {"", "0"},          {"12,5", nullptr}, {" 12", nullptr},   {"12 ", nullptr}, {"1'000", nullptr},
        {"abc", nullptr},   {"-", nullptr},    {"1.2.3", nullptr},
    };
    for (const auto& c : cases) {
        const AmountDecimal a = Amount(c.text);
        if (c.expected) {
            EXPECT_FALSE(a.IsSpecial()) << c.text;
            EXPECT_EQ(Plain(a), c.expected) << c.text;
        } else {
            EXPECT_TRUE(a.IsNaN()) << c.text;
            // A rejected text has a nonzero Sign, so code that tests Sign or IsZero cannot mistake
            // it for zero.
            EXPECT_NE(a.Sign(), 0) << c.text; // never silently zero
        }
    }
    EXPECT_TRUE(Amount("Infinity").IsInfinite());
    EXPECT_EQ(Amount("-Inf").Sign(), -1);
    EXPECT_TRUE(Amount("NaN").IsNaN());
}

TEST(AmountDecimal, SetTextReadsAtMost47UnitsUpToAZeroUnit) {
    // 47 characters of a number, then junk that would make it malformed.
    const std::string number47 = "1" + std::string(46, '0');
    AmountDecimal a = Amount(number47 + "abc");
    EXPECT_FALSE(a.IsNaN());
    // Only the 47 units of the number are read, so the trailing junk never reaches the parser.
    EXPECT_TRUE(a == Amount("1E46"));

    // Of 50 digits, 47 are read: the value is about 1.2E46, not 1.2E49.
    a = Amount("12345678901234567890123456789012345678901234567890");
    EXPECT_TRUE(Amount("1E46") < a);
    EXPECT_TRUE(a < Amount("2E46"));

    // A zero unit inside the text's length ends the number.
    const char16_t units[] = {u'1', u'2', 0, u'3', u'4'};
    CStringW withZero;
    // SetText with an explicit count keeps the zero unit, so the string really holds five units.
    withZero.SetText(units, 5);
    ASSERT_EQ(withZero.GetLength(), 5u);
    a.SetText(withZero);
    EXPECT_EQ(Plain(a), "12");

    // Units are cut to their low byte: U+0131 reads as '1'.
    const char16_t dotless[] = {u'2', u'\u0131', 0};
    // Cutting U+0131 to its low byte gives the ASCII digit 1, so the text reads as 21.
    a.SetText(CStringW(dotless));
    EXPECT_EQ(Plain(a), "21");

    // The text that is read is the whole value: an old value does not survive.
    a.SetInt(5);
    a.SetText(CStringW());
    EXPECT_TRUE(a.IsZero());
}

TEST(AmountDecimal, SetFromNarrowHasNoLengthLimit) {
    AmountDecimal a;
    const std::string digits = "1" + std::string(49, '0');
    a.SetFromNarrow(CStringA(digits.c_str()));
    EXPECT_TRUE(a == Amount("1E49"));
    a.SetFromNarrow(CStringA("-3.25"));
    EXPECT_EQ(Plain(a), "-3.25");
    a.SetFromNarrow(CStringA("12,5"));
    EXPECT_TRUE(a.IsNaN());
    a.SetFromNarrow(CStringA());
    EXPECT_TRUE(a.IsZero());
}

// Integers such as 1, -7, 1000 and -100 print without decimals, while 8.0 and other values print
// with six decimals.
TEST(AmountDecimal, SetDoubleUsesSixDecimalsExceptForSmallIntegers) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},         {-0.0, "0"},
        {1.0, "1"},         {-7.0, "-7"},
        {1000.0, "1000"},   {-100.0, "-100"},
        {8.0, "8.000000"},  {0.1, "0.100000"},
        {2.5, "2.500000"},  {-1234.5678915, "-1234.567892"},
        {1e-7, "0.000000"}, {1e20, "100000000000000000000.000000"},
    };
    for (const auto& c : cases) {
        AmountDecimal a;
        EXPECT_EQ(Plain(a.SetDouble(c.value)), c.expected) << c.value;
    }
    AmountDecimal tiny;
    // 1e-7 rounds to 0.000000 at six decimals, which is zero with sign 0, not a tiny nonzero
    // value.
    EXPECT_TRUE(tiny.SetDouble(1e-7).IsZero());
    EXPECT_EQ(tiny.Sign(), 0);
}

TEST(AmountDecimal, ArithmeticIsExactDecimal) {
    AmountDecimal sum;
    // In exact decimal arithmetic 0.1 + 0.2 is exactly 0.3, which binary floating point cannot
    // give.
    DecimalSum(sum, Amount("0.1"), Amount("0.2"));
    EXPECT_TRUE(sum == Amount("0.3"));

    AmountDecimal total;
    // Each addition of 0.01 stays at scale two, so a thousand of them give exactly 10.00.
    for (int i = 0; i < 1000; ++i)
        total += Amount("0.01");
    EXPECT_EQ(Plain(total), "10.00");

    AmountDecimal diff;
    EXPECT_EQ(Plain(DecimalDifference(diff, Amount("10.00"), Amount("10"))), "0.00");
    EXPECT_TRUE(diff.IsZero());

    AmountDecimal product;
    // A product's scale is the sum of the operands' scales: 2 + 2 places gives 1.2100.
    EXPECT_EQ(Plain(DecimalProduct(product, Amount("1.10"), Amount("1.10"))), "1.2100");

    // The shared context keeps 34 significant digits.
    EXPECT_EQ(Plain(Quotient(1, 3)), "0." + std::string(34, '3'));
    // The 34th digit of 2/3 is rounded, so the quotient ends in 7.
    EXPECT_EQ(Plain(Quotient(2, 3)), "0." + std::string(33, '6') + "7");

    // The result may be one of the operands.
    AmountDecimal a = Amount("5");
    // The result may be the same object as both operands.
    DecimalProduct(a, a, a);
    EXPECT_EQ(Plain(a), "25");
    a -= Amount("30");
    EXPECT_EQ(Plain(a), "-5");
    a *= Amount("1.5");
    EXPECT_EQ(Plain(a), "-7.5");
    a /= Amount("2.5");
    EXPECT_EQ(Plain(a), "-3");
}

TEST(AmountDecimal, DivisionByZeroAndOverflowGiveSpecialValues) {
    // A nonzero value divided by zero gives an infinity with the dividend's sign; 0/0 gives NaN
    // with Sign 1.
    const AmountDecimal inf = Quotient(1, 0);
    EXPECT_TRUE(inf.IsInfinite());
    EXPECT_EQ(inf.Sign(), 1);
    EXPECT_FALSE(inf.IsZero());
    EXPECT_EQ(Rounded(inf, 2, 1, true), "");
    EXPECT_EQ(Quotient(-1, 0).Sign(), -1);

    const AmountDecimal nan = Quotient(0, 0);
    EXPECT_TRUE(nan.IsNaN());
    EXPECT_EQ(nan.Sign(), 1);
    EXPECT_FALSE(nan.IsZero());
    EXPECT_EQ(Rounded(nan, 2, 1, true), "");

    // Beyond the largest exponent the result is infinite, not a trap.
    AmountDecimal big = Amount("9E6144");
    // 9E6144 times 10 needs a larger exponent than the context allows, so the product becomes
    // infinite.
    big *= Amount("10");
    EXPECT_TRUE(big.IsInfinite());

    // A special value stays special through later arithmetic.
    AmountDecimal x = nan;
    x += Amount("1");
    EXPECT_TRUE(x.IsNaN());
}

TEST(AmountDecimal, NegatedKeepsZerosAsTheyAre) {
    AmountDecimal out;
    // Negated writes into out and returns it. It keeps the scale and flips the sign except on
    // zeros, which print as they were.
    EXPECT_EQ(Plain(Amount("2.50").Negated(out)), "-2.50");
    EXPECT_EQ(Plain(Amount("-3").Negated(out)), "3");
    EXPECT_EQ(Plain(Amount("0.00").Negated(out)), "0.00");
    EXPECT_EQ(Plain(Amount("-0").Negated(out)), "-0");
    EXPECT_TRUE(Amount("NaN").Negated(out).IsNaN());
    // Negating an infinity flips its sign, and negating NaN leaves NaN.
    EXPECT_EQ(Amount("Infinity").Negated(out).Sign(), -1);

    AmountDecimal self = Amount("4");
    self.Negated(self);
    EXPECT_EQ(Plain(self), "-4");
}

// A zero of any scale or exponent has Sign 0. NaN and Infinity take their written sign and never
// count as zero.
TEST(AmountDecimal, SignAndIsZero) {
    const struct {
        const char* text;
        int sign;
        bool zero;
    } cases[] = {
        {"0", 0, true},           {"-0.000", 0, true},  {"0E+5", 0, true},
        {"0.01", 1, false},       {"-0.01", -1, false}, {"Infinity", 1, false},
        {"-Infinity", -1, false}, {"NaN", 1, false},    {"-NaN", -1, false},
    };
    for (const auto& c : cases) {
        const AmountDecimal a = Amount(c.text);
        EXPECT_EQ(a.Sign(), c.sign) << c.text;
        EXPECT_EQ(a.IsZero(), c.zero) << c.text;
    }
    AmountDecimal one;
    EXPECT_TRUE(one.IsZero());
    // SetOne and SetInt return the object, and SetInt takes INT_MIN without overflow.
    EXPECT_EQ(Plain(one.SetOne()), "1");
    EXPECT_EQ(Plain(one.SetInt(INT_MIN)), "-2147483648");
}

// Equality ignores scale and the sign of zero. Any NaN, and even two equal infinities, compare
// neither equal nor less. An infinity still orders against finite values.
TEST(AmountDecimal, ComparisonsTreatSpecialValuesAsUnequal) {
    const struct {
        const char* a;
        const char* b;
        bool equal, less;
    } cases[] = {
        {"1.0", "1.00", true, false},    {"0", "-0", true, false},
        {"1", "2", false, true},         {"2", "1", false, false},
        {"-5", "0.01", false, true},     {"1E2", "99.99", false, false},
        {"NaN", "NaN", false, false},    {"NaN", "1", false, false},
        {"1", "NaN", false, false},      {"Infinity", "Infinity", false, false},
        {"-Infinity", "0", false, true}, {"0", "Infinity", false, true},
        {"12,5", "0", false, false},
    };
    for (const auto& c : cases) {
        const AmountDecimal a = Amount(c.a), b = Amount(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(a != b, !c.equal) << c.a << " != " << c.b;
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
    }
}
