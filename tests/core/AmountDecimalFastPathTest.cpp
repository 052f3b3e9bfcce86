// The integer fast paths of the amount arithmetic against the decimal library:
// wherever a fast path answers, its number (digits, exponent, sign, coefficient
// units) and its text must be the library's exactly.
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/DecimalFastPath.h"
#include "core/DecimalLibraryPath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Formats a number as the library's text plus its raw fields, for failure messages. (digits +
// DECDPUN - 1) / DECDPUN is the ceiling of the unit count: 7 digits in units of 3 need 3 units.
std::string Describe(const decNumber& n) {
    // Leaves room beyond the maximum digits for the sign, point, exponent and terminating zero.
    char text[DECNUMDIGITS + 16];
    decNumberToString(&n, text);
    std::string s = std::string(text) + " {digits " + std::to_string(n.digits) + ", exponent " +
                    std::to_string(n.exponent) + ", bits " + std::to_string(n.bits) + ", units";
    // Special values skip the units, because their digit count does not describe a coefficient.
    if (!decNumberIsSpecial(&n))
        for (int i = 0; i < (n.digits + DECDPUN - 1) / DECDPUN; ++i)
            s += " " + std::to_string(n.lsu[i]);
    return s + "}";
}

// The fields that make the value; units past the digits are not part of it.
::testing::AssertionResult SameNumber(const decNumber& fast, const decNumber& library) {
    // Digits, exponent and the sign-and-special bits must all match. The units are compared only
    // for finite values and only as far as the digits reach. Returning an AssertionResult lets a
    // failure carry both descriptions.
    bool same =
        fast.digits == library.digits && fast.exponent == library.exponent && fast.bits == library.bits;
    if (same && !decNumberIsSpecial(&library))
        for (int i = 0; i < (library.digits + DECDPUN - 1) / DECDPUN; ++i)
            same = same && fast.lsu[i] == library.lsu[i];
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fast " << Describe(fast) << " library " << Describe(library);
}

// Parses with the library path. Every comparison in this file is against a number made this way.
decNumber Library(const std::string& text) {
    decNumber n;
    DecimalLibraryPath::Parse(n, text.c_str());
    return n;
}

// Widens each byte to one unit. It is used here on ASCII texts only.
std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Narrows each unit to a char so that fast-path and library texts compare as std::string.
std::string Ascii(const CStringW& text) {
    return std::string(text.GetData(), text.GetData() + text.GetLength());
}

std::string Ascii(const char16_t* text, unsigned length) {
    return std::string(text, text + length);
}

// Operands the arithmetic must get right: zeros of both signs and several
// exponents, carries and borrows, 18 and 19 digits, values the fast path must
// leave alone (long coefficients, far exponents, special values).
const std::vector<std::string>& AwkwardOperands() {
    // Built once on first call and shared by every test that takes it.
    static const std::vector<std::string> values = {"0",
                                                    "-0",
                                                    "0.00",
                                                    "-0.00",
                                                    "0E+3",
                                                    "-0E-7",
                                                    "1",
                                                    "-1",
                                                    "0.5",
                                                    "-0.5",
                                                    "0.05",
                                                    "2.5",
                                                    "-2.5",
                                                    "0.125",
                                                    "999.995",
                                                    "-999.995",
                                                    "1.005",
                                                    "12.345",
                                                    "2.34496",
                                                    "1234.50",
                                                    "-1234.50",
                                                    "0.01",
                                                    "-0.01",
                                                    "0.000001",
                                                    "1E+3",
                                                    "-5E-2",
                                                    "7E+17",
                                                    "999999999999999999",
                                                    "-999999999999999999",
                                                    "99999999999999999.9",
                                                    "0.999999999999999999",
                                                    "123456789012345678",
                                                    "1234567890123456789",
                                                    "100000000000000000",
                                                    "1E+999",
                                                    "1E-1000",
                                                    "1E+1001",
                                                    "1E-1001",
                                                    "3",
                                                    "-7",
                                                    "0.3",
                                                    "22",
                                                    "1234567890123456789012345678901234",
                                                    "-0.000000000000000000000000000000000001",
                                                    "NaN",
                                                    "Infinity",
                                                    "-Infinity"};
    return values;
}

// Without leadingZeros the first digit is 1 to 9, so the text has exactly count significant
// digits. For example, count 3 gives "100" to "999".
std::string RandomDigits(std::mt19937_64& random, int count, bool leadingZeros) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const bool allowZero = leadingZeros || i > 0;
        s += char('0' + (allowZero ? random() % 10 : 1 + random() % 9));
    }
    return s;
}

// A finite value in exponent form: coefficient lengths from 1 to 36 digits
// (a run of 9s now and then, for carries), zeros now and then, exponents
// around the decimals amounts have.
decNumber RandomOperand(std::mt19937_64& random) {
    // Kinds 0 to 3 reshape the operand: 17 to 20 digits, 32 to 36 digits, all nines of the 1 to 12
    // drawn length, or zero. Kinds 4 to 9, six in ten, keep 1 to 12 random digits.
    const int kind = int(random() % 10);
    int digits = 1 + int(random() % 12);
    if (kind == 0) digits = 17 + int(random() % 4);
    if (kind == 1) digits = 32 + int(random() % 5);
    std::string coefficient = RandomDigits(random, digits, false);
    if (kind == 2) coefficient = std::string(size_t(digits), '9');
    if (kind == 3) coefficient = "0";
    // The exponent runs from -18 to 5, and one operand in three is negative.
    const int exponent = int(random() % 24) - 18;
    const std::string sign = random() % 3 == 0 ? "-" : "";
    // Going through the library's parse makes the operand exactly what the library holds for that
    // text.
    return Library(sign + coefficient + "E" + std::to_string(exponent));
}

} // namespace

TEST(AmountDecimalFastPath, ParseMatchesTheLibraryOnTextsAndUnits) {
    const struct {
        std::u16string units;
        // Only the true cases are a demand. When false, the fast path must decline and leave the
        // text to the library.
        bool fast; // the fast path must take it
    } cases[] = {
        {u"", true},
        {u"0", true},
        {u"-0", true},
        {u"0.00", true},
        {u"-0.00", true},
        {u"000", true},
        {u"-000.000", true},
        {u"00012.3400", true},
        {u"1234.50", true},
        {u"-1234.50", true},
        {u"0.001", true},
        {u"-0.0000001", true},
        {u"999999999999999999", true},
        {u"1234567890123456789", true},
        {u"-0001234567890123456789.00", false},
        {u"-0001234567890123456.789", true},
        {u"123456789012345678901234567890123", false},
        {u"1234567890123456789012345678901234", false},
        {u"-123456789012345678901234567.8901234", false},
        {u"000000000000001234567890123456789012345678901234", false}, // cut to 47 units
        {u"12345678901234567890123456789012345", false},
        // 2^64 and 2^65: their 20 digits wrap a 64-bit coefficient to zero.
        {u"18446744073709551616", false},
        {u"-36893488147419103232.00", false},
        {u"0.00000000000000000000000000000000000000000000001", true},
        // What the library reads otherwise, or refuses.
        {u"1.", false},
        {u".5", false},
        {u"+5", false},
        {u"1e5", false},
        {u"1E+5", false},
        {u"12,5", false},
        {u" 12", false},
        {u"12 ", false},
        {u"--1", false},
        {u"-", false},
        {u"1.2.3", false},
        {u"Infinity", false},
        {u"NaN", false},
        // Units are cut to their low byte; a unit whose low byte is zero ends the text.
        {std::u16string(u"12") + char16_t(0x0133), true},
        {std::u16string(u"12") + char16_t(0x0100) + u"x", true},
        {std::u16string(u"12") + char16_t(0) + u"x", true},
        {std::u16string(u"1") + char16_t(0x012E) + u"5", true},
    };
    for (const auto& c : cases) {
        // The reference reads the units as SetText always has: at most 47, low bytes, up to a zero unit.
        std::string narrow;
        // The reference keeps at most 47 units, each cut to its low byte, and stops at a zero
        // unit. For example, 0x0133 becomes '3', so "12" plus that unit reads "123", and 0x012E
        // becomes '.', so "1", 0x012E, "5" reads "1.5".
        for (size_t i = 0; i < c.units.size() && i < 47 && c.units[i] != 0; ++i)
            narrow += char(c.units[i] & 0xFF);
        // A unit such as 0x0100 puts a zero byte into the string. Reassigning from c_str() cuts
        // the text there, so "12", 0x0100, "x" reads "12".
        narrow = narrow.c_str();
        const decNumber library = Library(narrow);
        decNumber fast;
        // The fast path gets the same 47-unit cap, so both sides see the same prefix of the
        // 50-unit case.
        const bool taken =
            DecimalFastPath::Parse(fast, c.units.data(), unsigned(std::min<size_t>(c.units.size(), 47)));
        EXPECT_EQ(taken, c.fast) << narrow;
        if (taken) {
            EXPECT_TRUE(SameNumber(fast, library)) << narrow;
        }

        // The narrow overload need not take a text. When it does, it must agree with the library
        // too.
        decNumber fastNarrow;
        if (DecimalFastPath::Parse(fastNarrow, narrow.c_str())) {
            EXPECT_TRUE(SameNumber(fastNarrow, library)) << narrow;
        }

        // Through the public type: the same value, unrounded.
        AmountDecimal amount;
        // SetText and ToText must give the library's text for every case, whether or not the fast
        // path took it. The NaN check makes a refused text leave the amount NaN exactly when the
        // library's number is NaN.
        amount.SetText(CStringW(c.units.c_str()));
        CStringW text;
        amount.ToText(text, true);
        EXPECT_EQ(Ascii(text), DecimalLibraryPath::Format(library, true)) << narrow;
        EXPECT_EQ(amount.IsNaN(), decNumberIsNaN(&library) != 0) << narrow;
    }
}

TEST(AmountDecimalFastPath, RandomPlainTextsParseLikeTheLibrary) {
    // A fixed seed makes any failing text reproducible from run to run.
    std::mt19937_64 random(20261214);
    int taken = 0;
    const int kTexts = 20000;
    for (int n = 0; n < kTexts; ++n) {
        // One text in four is negative, and two in three get a fraction of 1 to 12 digits. The
        // integer part has 1 to 36 digits, with leading zeros allowed.
        std::string text = random() % 4 == 0 ? "-" : "";
        text += RandomDigits(random, 1 + int(random() % 36), true);
        if (random() % 3 != 0) text += "." + RandomDigits(random, 1 + int(random() % 12), true);
        const std::u16string units = Wide(text);
        decNumber fast;
        // Texts the fast path declines are skipped. Only those it takes are compared.
        if (!DecimalFastPath::Parse(fast, units.data(), unsigned(units.size()))) continue;
        ++taken;
        ASSERT_TRUE(SameNumber(fast, Library(text))) << text;
    }
    // Texts of up to 19 significant digits are half of the sweep.
    EXPECT_GT(taken, kTexts * 4 / 10);
}

TEST(AmountDecimalFastPath, SumsAndDifferencesMatchTheLibrary) {
    std::vector<decNumber> operands;
    for (const std::string& text : AwkwardOperands())
        operands.push_back(Library(text));
    std::mt19937_64 random(4242);
    for (int n = 0; n < 60; ++n)
        operands.push_back(RandomOperand(random));

    int taken = 0;
    for (const decNumber& a : operands) {
        for (const decNumber& b : operands) {
            for (const bool subtract : {false, true}) {
                decNumber library;
                DecimalLibraryPath::Add(library, a, b, subtract);
                // The result may overwrite either operand.
                decNumber intoA = a, intoB = b;
                if (!DecimalFastPath::Add(intoA, intoA, b, subtract)) continue;
                // Once the fast path takes a pair with the result in a, it must also take the same
                // pair with the result in b.
                ASSERT_TRUE(DecimalFastPath::Add(intoB, a, intoB, subtract));
                ++taken;
                ASSERT_TRUE(SameNumber(intoA, library))
                    << Describe(a) << (subtract ? " - " : " + ") << Describe(b);
                ASSERT_TRUE(SameNumber(intoB, library))
                    << Describe(a) << (subtract ? " - " : " + ") << Describe(b);
            }
        }
    }
    // More than operands² takes out of 2·operands² attempts means over half of all sums and
    // differences stayed on the fast path.
    EXPECT_GT(taken, int(operands.size() * operands.size()));

    // Amounts as a ledger has them: the fast path must take every one.
    const struct {
        // For example, "-0" + "-0" stays "-0" while "-0" - "-0" is "0", and 999.99 + 0.01 carries
        // to "1000.00" with its two decimals kept.
        const char *a, *b, *sum, *difference;
    } plain[] = {
        {"1234.50", "-1234.50", "0.00", "2469.00"},
        {"-0", "-0", "-0", "0"},
        {"0.00", "-0", "0.00", "0.00"},
        {"999.99", "0.01", "1000.00", "999.98"},
        {"-0.5", "0.25", "-0.25", "-0.75"},
    };
    for (const auto& c : plain) {
        decNumber sum, difference;
        ASSERT_TRUE(DecimalFastPath::Add(sum, Library(c.a), Library(c.b), false)) << c.a << " + " << c.b;
        ASSERT_TRUE(DecimalFastPath::Add(difference, Library(c.a), Library(c.b), true))
            << c.a << " - " << c.b;
        EXPECT_EQ(DecimalLibraryPath::Format(sum, true), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(DecimalLibraryPath::Format(difference, true), c.difference) << c.a << " - " << c.b;
    }
}

TEST(AmountDecimalFastPath, RandomSumsMatchTheLibrary) {
    std::mt19937_64 random(777);
    for (int n = 0; n < 40000; ++n) {
        const decNumber a = RandomOperand(random);
        // One b in eight is a itself, so a - a and a + a come up often.
        const decNumber b = random() % 8 == 0 ? a : RandomOperand(random);
        const bool subtract = random() % 2 == 0;
        decNumber library, fast;
        DecimalLibraryPath::Add(library, a, b, subtract);
        // Random pairs the fast path declines are skipped. Those it takes must match the library
        // bit for bit.
        if (!DecimalFastPath::Add(fast, a, b, subtract)) continue;
        ASSERT_TRUE(SameNumber(fast, library)) << Describe(a) << (subtract ? " - " : " + ") << Describe(b);
    }
}

TEST(AmountDecimalFastPath, QuotientsMatchTheLibrary) {
    std::vector<decNumber> operands;
    for (const std::string& text : AwkwardOperands())
        operands.push_back(Library(text));
    // 1234567 / 2^40 and 1234569 / 2^40 have 35 digits ending in 5: exact ties at
    // the 34th digit, one odd and one even.
    for (const char* text : {"100", "122", "1.22", "7", "9", "11", "13", "0.3", "65536", "1024",
                             "999999999999999997", "1099511627776", "1234567", "-1234569"})
        operands.push_back(Library(text));
    int taken = 0;
    for (const decNumber& a : operands) {
        for (const decNumber& b : operands) {
            decNumber library;
            DecimalLibraryPath::Divide(library, a, b);
            // The result is written into the divisor's own storage, checking that the fast path
            // reads b before overwriting it.
            decNumber fast = b;
            if (!DecimalFastPath::Divide(fast, a, fast)) continue;
            ++taken;
            ASSERT_TRUE(SameNumber(fast, library)) << Describe(a) << " / " << Describe(b);
        }
    }
    // Over half of the operand pairs must be divided by the fast path.
    EXPECT_GT(taken, int(operands.size() * operands.size() / 2));

    std::mt19937_64 random(99);
    for (int n = 0; n < 20000; ++n) {
        const decNumber a = RandomOperand(random);
        // The divisor can be zero when RandomOperand draws kind 3. The fast path must then decline
        // or match the library.
        const decNumber b = RandomOperand(random);
        decNumber library, fast;
        DecimalLibraryPath::Divide(library, a, b);
        if (!DecimalFastPath::Divide(fast, a, b)) continue;
        ASSERT_TRUE(SameNumber(fast, library)) << Describe(a) << " / " << Describe(b);
    }

    // A division by zero is the library's.
    decNumber out;
    // A zero divisor with decimals is still zero. The fast path declines it so the library sets
    // the result.
    EXPECT_FALSE(DecimalFastPath::Divide(out, Library("1"), Library("0.00")));
}

TEST(AmountDecimalFastPath, RoundingMatchesTheLibraryForEveryTypeAndDecimals) {
    std::vector<decNumber> values;
    for (const std::string& text : AwkwardOperands())
        values.push_back(Library(text));
    for (const char* text :
         {"0.005", "-0.005", "0.015", "0.025", "1.49999", "0.00496", "-0.00496", "2.34596", "0.0000001",
          "-0.0000005", "0.4", "-0.5", "1.5", "99.9949", "99.995", "0.000000000001"})
        values.push_back(Library(text));
    std::mt19937_64 random(31337);
    for (int n = 0; n < 300; ++n)
        values.push_back(RandomOperand(random));

    int taken = 0;
    for (const decNumber& value : values) {
        // Eleven decimal counts from -2 to 8 and seven rounding types from -1 to 5 are tried for
        // every value.
        for (int decimals = -2; decimals <= 8; ++decimals) {
            for (int type = -1; type <= 5; ++type) {
                decNumber library;
                DecimalLibraryPath::Round(library, value, decimals, type);
                decNumber fast;
                // Round and RoundToText are checked independently: either may decline while the
                // other answers.
                if (DecimalFastPath::Round(fast, value, decimals, type)) {
                    ASSERT_TRUE(SameNumber(fast, library))
                        << Describe(value) << " decimals " << decimals << " type " << type;
                }
                for (const bool keepZero : {false, true}) {
                    const std::string expected = DecimalLibraryPath::Format(library, keepZero);
                    // kMaxRoundedText is the buffer size the fast path needs for the longest
                    // rounded text.
                    char16_t text[DecimalFastPath::kMaxRoundedText];
                    unsigned length = 0;
                    if (DecimalFastPath::RoundToText(text, length, value, decimals, type, keepZero)) {
                        ++taken;
                        ASSERT_EQ(Ascii(text, length), expected)
                            << Describe(value) << " decimals " << decimals << " type " << type;
                    }
                }
            }
        }
    }
    // 70 takes per value, out of 154 RoundToText attempts (11 decimals, 7 types, 2 keepZero
    // settings), must come from the fast path.
    EXPECT_GT(taken, int(values.size()) * 2 * 7 * 5);
}

// Past 19 digits the parse leaves the text to the library; a coefficient of
// 20 digits does not fit 64 bits. Multiples of 2^64 (and 2^65) wrap to exactly
// zero, and ties and runs of nines round onto them and onto powers of ten.
TEST(AmountDecimalFastPath, ValuesAroundTwoToTheSixtyFourRoundAndReadBackAsTheLibrary) {
    const char* const values[] = {
        "18446744073709551615.5",
        "18446744073709551616",
        "18446744073709551616.000",
        "18446744073709551617.5",
        "18446744073709551614.5",
        "18446744073709551615.4999",
        "18446744073709551615.99999999999999999",
        "36893488147419103231.5",
        "36893488147419103232.5",
        "36893488147419103232.00",
        "36893488147419103233.5",
        "92233720368547758079.5",
        "99999999999999999999.5",
        "9999999999999999999.5",
        "1844674407370955161.55",
        "184467440737095516.155",
    };
    for (const char* value : values) {
        // Each value is tried with both signs, so the ties are checked rounding away from zero in
        // both directions.
        for (const std::string sign : {"", "-"}) {
            const std::string text = sign + value;
            AmountDecimal amount;
            amount.SetText(CStringW(Wide(text).c_str()));
            const decNumber library = Library(text);
            CStringW read;
            amount.ToText(read, true);
            ASSERT_EQ(Ascii(read), DecimalLibraryPath::Format(library, true)) << text;
            // 19 decimal counts and rounding types 0 to 3 cover every place from the integer to
            // the last decimal of these values.
            for (int decimals = 0; decimals <= 18; ++decimals) {
                for (int type = 0; type <= 3; ++type) {
                    decNumber rounded;
                    DecimalLibraryPath::Round(rounded, library, decimals, type);
                    const std::string expected = DecimalLibraryPath::Format(rounded, true);
                    CStringW out;
                    // Rounds the amount itself, whichever path it was stored by, and compares it
                    // with the library's round-then-format.
                    RoundDecimalToText(amount, out, decimals, type, true);
                    ASSERT_EQ(Ascii(out), expected) << text << " decimals " << decimals << " type " << type;
                    // An empty expected text has no value to read back.
                    if (expected.empty()) continue;
                    // The rounded text read again is the value it shows.
                    AmountDecimal back;
                    // Reading the rounded text again must give the same text, so rounding never
                    // produces a text that parses to a different number.
                    back.SetText(out);
                    back.ToText(read, true);
                    ASSERT_EQ(Ascii(read), expected) << text << " decimals " << decimals << " type " << type;
                }
            }
        }
    }
}

TEST(AmountDecimalFastPath, PublicOperationsGiveTheLibraryResults) {
    // The wiring: the public calls take the fast path or the library's and
    // never differ from the library on the same operands.
    std::mt19937_64 random(5);
    for (int n = 0; n < 3000; ++n) {
        // ta has 1 to 20 integer digits and 1 to 4 decimals. tb is an integer of 1 to 6 digits
        // whose first digit is never zero, so no division here is by zero.
        const std::string ta = (random() % 2 ? "-" : "") +
                               RandomDigits(random, 1 + int(random() % 20), false) + "." +
                               RandomDigits(random, int(random() % 4) + 1, true);
        const std::string tb = (random() % 2 ? "-" : "") + RandomDigits(random, 1 + int(random() % 6), false);
        AmountDecimal a, b;
        a.SetText(CStringW(Wide(ta).c_str()));
        b.SetText(CStringW(Wide(tb).c_str()));
        const decNumber la = Library(ta), lb = Library(tb);
        const int decimals = int(random() % 7), type = int(random() % 4);

        decNumber sum, difference, quotient, rounded;
        DecimalLibraryPath::Add(sum, la, lb, false);
        DecimalLibraryPath::Add(difference, la, lb, true);
        DecimalLibraryPath::Divide(quotient, la, lb);

        AmountDecimal out;
        CStringW text;
        // Each public result is compared as text with the library's, unrounded (keepZero true).
        DecimalSum(out, a, b).ToText(text, true);
        ASSERT_EQ(Ascii(text), DecimalLibraryPath::Format(sum, true)) << ta << " + " << tb;
        DecimalDifference(out, a, b).ToText(text, true);
        ASSERT_EQ(Ascii(text), DecimalLibraryPath::Format(difference, true)) << ta << " - " << tb;
        DecimalQuotient(out, a, b).ToText(text, true);
        ASSERT_EQ(Ascii(text), DecimalLibraryPath::Format(quotient, true)) << ta << " / " << tb;

        DecimalLibraryPath::Round(rounded, quotient, decimals, type);
        // Rounds the quotient left in out by the division above, with keepZero false.
        RoundDecimalToText(out, text, decimals, type, false);
        ASSERT_EQ(Ascii(text), DecimalLibraryPath::Format(rounded, false)) << ta << " / " << tb;

        CStringW total(Wide(ta).c_str());
        // AddAmount adds tb to the text of ta and rounds the sum to the drawn decimals and type.
        total.AddAmount(CStringW(Wide(tb).c_str()), decimals, type);
        DecimalLibraryPath::Round(rounded, sum, decimals, type);
        // An exact zero sum must leave an empty text: "5.00" plus "-5" gives "". Any other sum
        // gives the library's rounded text.
        ASSERT_EQ(Ascii(total), decNumberIsZero(&sum) ? "" : DecimalLibraryPath::Format(rounded, false))
            << ta << " + " << tb;
    }
}
