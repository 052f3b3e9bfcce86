// Rate lookups (direct, reversed, across a third currency, through the euro)
// and the conversions with a rate row, checked against hand-computed amounts.
#include "AccountingDocumentFixture.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ExchangeRates.h"
#include "accounting/TotalsHelpers.h"

#include <string>
#include <vector>

namespace {

using namespace ExchangeRateColumns;
using Cells = std::vector<std::pair<int, std::string>>;

// Builds one row from (column, UTF-8 text) pairs, leaving every other column unset.
RowRecord RateRow(const Cells& cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        row.SetCellText(column, Utf8ToText(text));
    return row;
}

// Appends the rows in the order given.
RigaList RateRows(const std::vector<Cells>& rows) {
    RigaList list;
    for (const auto& cells : rows)
        list.Append(RateRow(cells), true);
    return list;
}

// Cell text of one column as UTF-8, for comparing with literals.
std::string CellOf(const RowRecord& row, int column) {
    return TextToUtf8(row.CellText(column));
}

// Short wrapper that turns a UTF-8 literal into a CStringW argument.
CStringW T(const char* text) {
    return Utf8ToText(text);
}

// Only a CHF-reference row exists, so asking USD to CHF swaps the reference and currency and marks
// the row with multiplier -1. With -1 the rate multiplies into the reference (90 × 0.9 = 81.00)
// and divides out of it (81 / 0.9 = 90.00).
TEST(ExchangeRatesTest, AReversedRowConvertsBothWays) {
    const RigaList rows = RateRows({{{kCurrencyReference, "CHF"}, {kCurrency, "USD"}, {kRate, "0.9"}}});
    RowRecord found;
    ASSERT_TRUE(FindExchangeRate(rows, CStringW(), T("USD"), T("CHF"), found));
    EXPECT_EQ(CellOf(found, kMultiplier), "-1");
    EXPECT_EQ(CellOf(found, kCurrencyReference), "USD");
    EXPECT_EQ(CellOf(found, kCurrency), "CHF");
    CStringW out;
    EXPECT_TRUE(ConvertToReference(2, 1, found, T("90"), out));
    EXPECT_EQ(TextToUtf8(out), "81.00");
    EXPECT_TRUE(ConvertFromReference(2, 1, found, T("81"), out));
    EXPECT_EQ(TextToUtf8(out), "90.00");

    // Asked for 20240101, the lookup finds no row and returns false, leaving the out row untouched
    // with its rate still 7.
    RowRecord untouched = RateRow({{kRate, "7"}});
    EXPECT_FALSE(FindExchangeRate(rows, T("20240101"), T("USD"), T("CHF"), untouched));
    EXPECT_EQ(CellOf(untouched, kRate), "7");
}

// EUR gets 2 decimals even when its row says 0 and even with no rows at all. USD has no row, so it
// fails. Same-to-same needs no row and gives a rate-1 row for CHF.
TEST(ExchangeRatesTest, SameCurrencyAndEuroDecimalsNeedNoRow) {
    const RigaList rows = RateRows({{{kCurrency, "EUR"}, {kDecimalPoints, "0"}, {kRate, "1.1"}}});
    CStringW decimals;
    ASSERT_TRUE(GetCurrencyDecimals(rows, T("EUR"), decimals));
    EXPECT_EQ(TextToUtf8(decimals), "2");
    ASSERT_TRUE(GetCurrencyDecimals(RigaList(), T("EUR"), decimals));
    EXPECT_EQ(TextToUtf8(decimals), "2");
    EXPECT_FALSE(GetCurrencyDecimals(rows, T("USD"), decimals));

    RowRecord found;
    ASSERT_TRUE(FindExchangeRate(RigaList(), CStringW(), T("CHF"), T("CHF"), found));
    EXPECT_EQ(CellOf(found, kRate), "1");
    EXPECT_EQ(CellOf(found, kCurrency), "CHF");
}

TEST(ExchangeRatesTest, ConversionsRefuseUnusableRates) {
    struct Case {
        const char* rate;
        const char* multiplier;
        const char* amount;
        bool ok;
        const char* to;   // into the reference
        const char* from; // out of it
    };
    // An empty or 0 multiplier acts as 1: 100 / 1.25 = 80.00 into the reference and 100 × 1.25 =
    // 125.00 out. Multiplier 100 divides again (0.80) or multiplies again (12500.00). Rate 3 gives
    // 1 / 3 = 0.33.
    const Case cases[] = {
        {"1.25", "", "100", true, "80.00", "125.00"},
        {"1.25", "0", "100", true, "80.00", "125.00"},
        {"1.25", "100", "100", true, "0.80", "12500.00"},
        {"0.9", "-1", "90", true, "81.00", "100.00"},
        {"1.25", "", "", true, "", ""},
        {"0", "", "100", false, "", ""},
        {"", "", "100", false, "", ""},
        {"abc", "", "100", false, "", ""},
        {"1.25", "x", "100", false, "", ""},
        {"3", "", "1", true, "0.33", "3.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " / " + c.multiplier + " / " + c.amount);
        const RowRecord row = RateRow({{kRate, c.rate}, {kMultiplier, c.multiplier}});
        // "junk" is placed first so the test shows the output is overwritten, and emptied on
        // failure. ConvertFromReference returns true even for the bad rates, with empty output.
        CStringW out = T("junk");
        EXPECT_EQ(ConvertToReference(2, 1, row, T(c.amount), out), c.ok);
        EXPECT_EQ(TextToUtf8(out), c.to);
        out = T("junk");
        EXPECT_TRUE(ConvertFromReference(2, 1, row, T(c.amount), out));
        EXPECT_EQ(TextToUtf8(out), c.from);
    }
}

// The first two calls only need to return without crashing for a 31-digit amount. At rate 1, an
// amount with 30 integer digits comes back unchanged.
TEST(ExchangeRatesTest, AmountsAtTheDigitLimitConvertWithoutCrash) {
    const RowRecord row = RateRow({{kRate, "0.000001"}});
    CStringW out;
    ConvertToReference(2, 1, row, T("9999999999999999999999999999999.99"), out);
    ConvertFromReference(2, 1, row, T("9999999999999999999999999999999.99"), out);
    EXPECT_TRUE(
        ConvertToReference(2, 1, RateRow({{kRate, "1"}}), T("999999999999999999999999999999.99"), out));
    EXPECT_EQ(TextToUtf8(out), "999999999999999999999999999999.99");
}

// The rate made from two amounts is the one ConvertToReference applies:
// with any multiplier, direct or reversed, it turns the amount in currency
// back into the other amount to the cent, and ConvertFromReference the other
// way. 1000 GBP for 10.00 at multiplier 100 is rate 1 (not 10000).
TEST(ExchangeRatesTest, RateFromTwoAmountsReproducesBothAmounts) {
    // A positive multiplier m gives converted = amount / rate / m, so 100 / 0.125 / 10 = 80. A
    // negative one gives amount × rate / |m|, so 100 × 8 / 10 = 80. Rates carry 12 decimals, and
    // the last case is 99999999.99 / 0.3 = 333333333.3.
    struct Case {
        const char* multiplier;
        const char* inCurrency;
        const char* converted;
        const char* rate;
    } cases[] = {
        {"", "100", "80", "1.250000000000"},
        {"1", "100", "80", "1.250000000000"},
        {"10", "100", "80", "0.125000000000"},
        {"100", "1000.00", "10.00", "1.000000000000"},
        {"100", "123.45", "67.89", "0.018183826779"},
        {"-1", "100", "80", "0.800000000000"},
        {"-10", "100", "80", "8.000000000000"},
        {"-100", "1000.00", "10.00", "1.000000000000"},
        {"-100", "123.45", "67.89", "54.993924665857"},
        {"10", "99999999.99", "0.03", "333333333.300000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiplier) + " " + c.inCurrency + " " + c.converted);
        CStringW rate;
        ASSERT_TRUE(RateFromTwoRates(1, T(c.multiplier), rate, T(c.inCurrency), T(c.converted)));
        EXPECT_EQ(TextToUtf8(rate), c.rate);
        const RowRecord row = RateRow({{kMultiplier, c.multiplier}, {kRate, TextToUtf8(rate)}});
        CStringW back;
        ASSERT_TRUE(ConvertToReference(2, 1, row, T(c.inCurrency), back));
        EXPECT_TRUE(Decimal(back) == Decimal(T(c.converted))) << TextToUtf8(back);
        ASSERT_TRUE(ConvertFromReference(2, 1, row, T(c.converted), back));
        EXPECT_TRUE(Decimal(back) == Decimal(T(c.inCurrency))) << TextToUtf8(back);
    }
    // An empty multiplier with a converted amount of 0 fails, as does an empty amount in currency.
    // Both leave the rate empty.
    CStringW out;
    EXPECT_FALSE(RateFromTwoRates(1, CStringW(), out, T("100"), T("0")));
    EXPECT_FALSE(out.HasText());
    EXPECT_FALSE(RateFromTwoRates(1, T("100"), out, CStringW(), T("10")));
    EXPECT_FALSE(out.HasText());
}

// Through the euro with a multiplier on the working row, the rate written
// back is still the one that gives the rounded result on its own.
TEST(ExchangeRatesTest, TheRateAppliedThroughTheEuroHoldsWithAMultiplier) {
    // Each multiplier goes through the euro first. The rate written back must then give the same
    // text when used directly.
    for (const char* multiplier : {"", "10", "100", "-100"}) {
        SCOPED_TRACE(multiplier);
        RowRecord working = RateRow({{kIntermediate, "EUR"},
                                     {kMultiplier, multiplier},
                                     {kFirstLegRate, "1.95583"},
                                     {kSecondLegRate, "6.55957"}});
        CStringW out;
        ASSERT_TRUE(ConvertThroughEuro(2, 1, working, T("70000"), out));
        ASSERT_TRUE(out.HasText());
        CStringW plain;
        ASSERT_TRUE(ConvertToReference(2, 1, working, T("70000"), plain));
        EXPECT_EQ(TextToUtf8(plain), TextToUtf8(out));
    }
}

// DEM and FRF were both tied to the euro: the working row carries both legs,
// and 700 FRF goes to 106.714 EUR, then to 208.71 DEM (the plain cross rate
// would give 208.72).
TEST(ExchangeRatesTest, ACrossRateThroughTheEuroConvertsInTwoRoundedLegs) {
    const RigaList rows = RateRows({{{kCurrencyReference, "EUR"}, {kCurrency, "DEM"}, {kRate, "1.95583"}},
                                    {{kCurrencyReference, "EUR"}, {kCurrency, "FRF"}, {kRate, "6.55957"}}});
    const NewFileDescriptor descriptor(100, 130, 130);
    AccountingProperties properties(descriptor);
    properties.baseCurrency = T("DEM");
    properties.currencyFormat = AmountFormat(2, 1);
    RowRecord working;
    // The working row runs FRF to DEM with EUR between them. Its rate is 6.55957 / 1.95583, and
    // the two leg rates are stored with 12 decimals.
    ASSERT_TRUE(GetCurrencyRateRow(properties, &rows, T("FRF"), working));
    EXPECT_EQ(CellOf(working, kIntermediate), "EUR");
    EXPECT_EQ(CellOf(working, kCurrency), "FRF");
    EXPECT_EQ(CellOf(working, kCurrencyReference), "DEM");
    EXPECT_EQ(CellOf(working, kRate), "3.353854885138");
    EXPECT_EQ(CellOf(working, kFirstLegRate), "1.955830000000");
    EXPECT_EQ(CellOf(working, kSecondLegRate), "6.559570000000");

    CStringW plain;
    ASSERT_TRUE(ConvertToReference(2, 1, working, T("700"), plain));
    EXPECT_EQ(TextToUtf8(plain), "208.72");
    CStringW out;
    // 700 / 6.55957 is rounded to 106.714 EUR, and × 1.95583 gives 208.71. The rate is then
    // rewritten as 700 / 208.71.
    ASSERT_TRUE(ConvertThroughEuro(2, 1, working, T("700"), out));
    EXPECT_EQ(TextToUtf8(out), "208.71");
    EXPECT_EQ(CellOf(working, kRate), "3.353936083561");
    // The applied rate gives back the same amount on its own.
    ASSERT_TRUE(ConvertToReference(2, 1, working, T("700"), plain));
    EXPECT_EQ(TextToUtf8(plain), "208.71");

    RowRecord direct = RateRow({{kRate, "2"}});
    // A row with no intermediate currency is refused.
    EXPECT_FALSE(ConvertThroughEuro(2, 1, direct, T("700"), out));
}

// A cross rate is right whichever way its stored rows are written: 1 EUR buys
// 0.95 CHF and 1 USD buys 0.9 EUR, so 1 CHF buys 1 / (0.95 x 0.9) USD.
TEST(ExchangeRatesTest, ACrossRateFoldsTheDirectionOfEachLeg) {
    const RigaList rows = RateRows({{{kCurrencyReference, "EUR"}, {kCurrency, "CHF"}, {kRate, "0.95"}},
                                    {{kCurrencyReference, "USD"}, {kCurrency, "EUR"}, {kRate, "0.9"}}});
    RowRecord cross;
    // EUR is the only code shared by the two rows, so it becomes the intermediate. JPY has no row
    // and fails.
    ASSERT_TRUE(FindCrossRate(rows, CStringW(), T("CHF"), T("USD"), cross, 2, 1));
    EXPECT_EQ(CellOf(cross, kIntermediate), "EUR");
    CStringW out;
    ASSERT_TRUE(ConvertToReference(2, 1, cross, T("1000"), out));
    EXPECT_EQ(TextToUtf8(out), "855.00"); // 1000 USD = 900 EUR = 855 CHF
    EXPECT_FALSE(FindCrossRate(rows, CStringW(), T("CHF"), T("JPY"), cross, 2, 1));
}

// "eur" matches currency2 "EUR", so the match ignores case, and no rate rows are needed. The rate
// comes from currency2Rate, the row is flagged fixed and the decimals come from currency2Format.
// USD is not the second currency and there are no rows, so it fails.
TEST(ExchangeRatesTest, TheFixedSecondCurrencyComesFromTheProperties) {
    const NewFileDescriptor descriptor(100, 130, 130);
    AccountingProperties properties(descriptor);
    properties.secondCurrency = true;
    properties.baseCurrency = T("CHF");
    properties.currency2 = T("EUR");
    properties.currency2Rate = T("0.95");
    properties.currency2Format = AmountFormat(2, 1);
    RowRecord row;
    ASSERT_TRUE(GetCurrencyRateRow(properties, nullptr, T("eur"), row));
    EXPECT_EQ(CellOf(row, kRate), "0.95");
    EXPECT_EQ(CellOf(row, kIsFixed), "1");
    EXPECT_EQ(CellOf(row, kDecimalPoints), "2");
    EXPECT_FALSE(GetCurrencyRateRow(properties, nullptr, T("USD"), row));
}

} // namespace
