/*
 * Tests VAT arithmetic on decimal texts in two layers. The free split helpers take an amount, rate
 * and rounding step as text and return the two derived amounts in output arguments. CalcoloIva
 * looks up a VAT code in the fixture's code table, works out the split and writes it into numbered
 * cells of a RowRecord. It reports through flags: whether the row changed and why a calculation
 * failed. Each CalcoloIvaTest case builds its code table afresh in SetUp, and CalcoloIva objects
 * are constructed on that accounting.
 */
#include "AccountingDocumentFixture.h"

#include "accounting/CalcoloIva.h"
#include "accounting/VatSplit.h"

#include <string>

namespace {

// Shared format for every call here; its two decimals explain why results such as "100.00" carry
// two places even when the input was "10" or "97".
const AmountFormat kTwoDecimals(2, 1);

// Converts to UTF-8 so that EXPECT_EQ compares against the plain char literals in the tables and
// prints readable mismatches.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}
CStringW W(const char* text) {
    return Utf8ToText(text);
}

TEST(VatSplitTest, SplitsOnAmountTexts) {
    struct Case {
        const char* what;
        const char* amount;
        const char* rate;
        const char* step;
        const char* first;
        const char* second;
    } cases[] = {
        {"gross", "122.00", "22", "", "22.00", "100.00"},
        {"gross", "10", "7.7", "", "0.71", "9.29"},
        // The VAT is brought to a multiple of the step, the taxable amount follows.
        {"gross", "10", "7.7", "0.05", "0.70", "9.30"},
        {"gross", "50", "", "", "", "50.00"},
        {"gross", "50", "x", "", "", "50.00"},
        // 1 + rate/100 of zero: nothing to split.
        {"gross", "50", "-100", "", "", "50.00"},
        {"net", "100.00", "22", "", "22.00", "122.00"},
        {"net", "100.00", "-22", "", "22.00", "122.00"},
        {"net", "100.00", "0", "", "", "100.00"},
        {"vat", "22.00", "22", "", "100.00", "122.00"},
        {"vat", "22.00", "", "", "", ""},
        {"vat", "1.00", "7.7", "0.05", "13.00", "14.00"},
    };
    // For "vat" the amount is the VAT itself, so first is the taxable amount and second the gross.
    // Example: 1.00/0.077 = 12.987, which the 0.05 step brings to 13.00 and then 14.00 gross.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.amount + " at " + c.rate + " step " + c.step);
        CStringW first, second;
        const std::string what = c.what;
        // Any text other than "gross" or "net" falls through to SplitVatAmount.
        if (what == "gross")
            SplitGrossAmount(W(c.amount), W(c.rate), W(c.step), kTwoDecimals, first, second);
        else if (what == "net")
            SplitNetAmount(W(c.amount), W(c.rate), W(c.step), kTwoDecimals, first, second);
        else
            SplitVatAmount(W(c.amount), W(c.rate), W(c.step), kTwoDecimals, first, second);
        EXPECT_EQ(S(first), c.first);
        EXPECT_EQ(S(second), c.second);
    }
}

// A deductible percentage keeps the VAT less that share, and its sign is ignored: 22.00 less 50 or
// -50 gives 11.00. With 100 or more nothing is left, so the output is empty. Example: 22.00 less
// 33% is 14.74, which the 0.05 step brings to 14.75.
TEST(VatSplitTest, DeductibleVatAndRateOnGross) {
    struct Deductible {
        const char* vat;
        const char* percentage;
        const char* step;
        const char* result;
    } deductible[] = {
        {"22.00", "", "", "22.00"},       {"22.00", "50", "", "11.00"}, {"22.00", "-50", "", "11.00"},
        {"22.00", "0", "", "22.00"},      {"22.00", "100", "", ""},     {"22.00", "150", "", ""},
        {"22.00", "33", "0.05", "14.75"}, {"", "50", "", ""},
    };
    for (const Deductible& c : deductible) {
        CStringW out;
        DeductibleVat(W(c.vat), W(c.percentage), W(c.step), kTwoDecimals, out);
        EXPECT_EQ(S(out), c.result) << c.vat << " less " << c.percentage << "%";
    }

    CStringW rate;
    // A rate on gross of r is r/(1 - r/100) on net: 10 gives 10/0.9 = 11.11..., and 50 gives 100.
    RateOnNetFromRateOnGross(W("1"), W("10"), rate);
    // The full precision stays: 34 significant digits.
    EXPECT_EQ(S(rate), "11.11111111111111111111111111111111");
    // An empty first argument returns the rate as given, unconverted.
    RateOnNetFromRateOnGross(W(""), W("10"), rate);
    EXPECT_EQ(S(rate), "10");
    RateOnNetFromRateOnGross(W("1"), W("50"), rate);
    EXPECT_EQ(S(rate), "100");
    // Only rates strictly between 0 and 100 convert; anything else, including text that is not a
    // number, yields an empty rate.
    for (const char* outside : {"0", "100", "120", "-5", "abc"}) {
        RateOnNetFromRateOnGross(W("1"), W(outside), rate);
        EXPECT_EQ(S(rate), "") << outside;
    }
}

TEST(VatSplitTest, CardCommission) {
    CStringW gross, commission;
    EXPECT_TRUE(GrossUpForCardCommission(W("97"), W("3"), kTwoDecimals, gross, commission));
    EXPECT_EQ(S(gross), "100.00");
    EXPECT_EQ(S(commission), "3.00");
    EXPECT_TRUE(GrossUpForCardCommission(W("97"), W(""), kTwoDecimals, gross, commission));
    EXPECT_EQ(S(gross), "97.00");
    EXPECT_EQ(S(commission), "");
    EXPECT_TRUE(GrossUpForCardCommission(W("97"), W("-3"), kTwoDecimals, gross, commission));
    EXPECT_EQ(S(gross), "97.00");
    // No amount is left after a commission of 100 % or more.
    for (const char* percentage : {"100", "150"}) {
        EXPECT_FALSE(GrossUpForCardCommission(W("97"), W(percentage), kTwoDecimals, gross, commission));
        EXPECT_EQ(S(gross), "") << percentage;
        EXPECT_EQ(S(commission), "") << percentage;
    }
}

// Column numbers of the VAT code table used by AddRow in SetUp.
constexpr int kCode = 1011;
constexpr int kIsDue = 1015;
constexpr int kRate = 1016;
constexpr int kCodeAccount = 1017;
constexpr int kAmountType = 1018;
constexpr int kOnGross = 1019;
constexpr int kRounding = 1021;

class CalcoloIvaTest : public AccountingDocumentFixture {
protected:
    // Each code covers one case: a plain code, amount type 1 with its own account, amount type 2,
    // a due code, a rate on gross, a rounding step, a rate high enough to exceed the amount, and
    // DV1 combining due, type 2 and whole-unit rounding. The file VAT account 2200 is the default
    // for codes without an account.
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        logic->GetProperties().vatAccount = u"2200";
        ODTabDati* codes = logic->GetVatCodes();
        ASSERT_NE(codes, nullptr);
        ClearRows(codes);
        AddRow(codes, {{kCode, "V22"}, {kRate, "22"}});
        AddRow(codes, {{kCode, "N22"}, {kRate, "22"}, {kAmountType, "1"}, {kCodeAccount, "2201"}});
        AddRow(codes, {{kCode, "T22"}, {kRate, "22"}, {kAmountType, "2"}});
        AddRow(codes, {{kCode, "DUE"}, {kRate, "22"}, {kIsDue, "1"}});
        AddRow(codes, {{kCode, "G10"}, {kRate, "10"}, {kOnGross, "1"}});
        AddRow(codes, {{kCode, "R05"}, {kRate, "7.7"}, {kRounding, "0.05"}});
        AddRow(codes, {{kCode, "BIG"}, {kRate, "150"}, {kAmountType, "1"}});
        AddRow(codes,
               {{kCode, "DV1"}, {kRate, "22"}, {kIsDue, "1"}, {kAmountType, "2"}, {kRounding, "1.00"}});
    }

    // Builds a row whose cells hold the given UTF-8 texts; cells not named stay empty.
    static RowRecord Row(const Cells& cells) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        return row;
    }
    static std::string Get(const RowRecord& row, int column) {
        CStringW text;
        row.GetCellText(column, text);
        return TextToUtf8(text);
    }

    // Owned by the fixture's accounting; only the pointer is kept here.
    HookCountingContDoppia* logic = nullptr;
};

// Each case is calculated once and checked cell by cell, then calculated again on the same row,
// where rowChanged must be false. Example: V22 on 97.00 with a 3% card grosses up to 100.00. The
// VAT is 100 - 100/1.22 = 18.03 and the taxable amount 81.97, while gross less posted is 97.00 -
// 18.03 = 78.97. For DV1 the whole-unit rounding gives a taxable amount of 85.00 and a posted VAT
// of 19.00, and the stored effective rate is 18.63/85 = 21.92.
TEST_F(CalcoloIvaTest, CalculatesAndStoresTheSplit) {
    struct Case {
        const char* code;
        const char* amount;
        const char* nonDeductible;
        const char* card;
        // 1115 VAT, 1100 taxable, 1117 posted, 1126 non-deductible, 1121 gross,
        // 1122 gross less posted, 1124 negative, 1119 effective rate, 1112 rate, 1142 commission
        const char* cells[10];
    } cases[] = {
        {"V22",
         "122.00",
         "",
         "",
         {"22.00", "100.00", "22.00", "", "122.00", "100.00", "", "22.00", "22", ""}},
        {"V22",
         "-122",
         "50",
         "",
         {"22.00", "100.00", "11.00", "11.00", "122.00", "111.00", "", "22.00", "22", ""}},
        {"N22",
         "100.00",
         "",
         "",
         {"22.00", "100.00", "22.00", "", "122.00", "100.00", "", "22.00", "22", ""}},
        // The VAT itself: the gross amount is the VAT, nothing remains after posting it.
        {"T22", "22.00", "", "", {"22.00", "100.00", "22.00", "", "22.00", "", "", "22.00", "22", ""}},
        // Due VAT is negative; a minus before a due code cancels it, the taxable amount keeps it.
        {"DUE",
         "122",
         "",
         "",
         {"-22.00", "100.00", "-22.00", "", "122.00", "100.00", "1", "-22.00", "-22", ""}},
        {"-DUE", "122", "", "", {"22.00", "-100.00", "22.00", "", "122.00", "100.00", "", "22.00", "22", ""}},
        {"-V22",
         "122",
         "",
         "",
         {"-22.00", "-100.00", "-22.00", "", "122.00", "100.00", "1", "-22.00", "-22", ""}},
        {"R05", "10.00", "", "", {"0.70", "9.30", "0.70", "", "10.00", "9.30", "", "7.53", "7.7", ""}},
        // A rate on gross of 10 is 11.11... on net; the stored effective rate has 2 decimals.
        {"G10", "110.00", "", "", {"11.00", "99.00", "11.00", "", "110.00", "99.00", "", "11.11", "10", ""}},
        {"V22",
         "97.00",
         "",
         "3",
         {"18.03", "81.97", "18.03", "", "97.00", "78.97", "", "22.00", "22", "3.00"}},
        // Rounded to whole units the posted VAT exceeds the VAT: the part kept
        // back is negative before the sign, so posted + kept back is the VAT.
        {"DV1",
         "18.63",
         "0.5",
         "",
         {"-18.63", "85.00", "-19.00", "0.37", "18.63", "-0.37", "1", "-21.92", "-22", ""}},
        {"-DV1",
         "18.63",
         "0.5",
         "",
         {"18.63", "-85.00", "19.00", "-0.37", "18.63", "-0.37", "", "21.92", "22", ""}},
    };
    const int columns[10] = {1115, 1100, 1117, 1126, 1121, 1122, 1124, 1119, 1112, 1142};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.amount);
        // 1111 holds the code, 1116 the non-deductible percentage and 1113 the card percentage.
        RowRecord row = Row({{1111, c.code}, {1116, c.nonDeductible}, {1113, c.card}});
        CalcoloIva vat(logic);
        ASSERT_TRUE(vat.CalculateAndStore(row, W(c.amount)));
        EXPECT_TRUE(vat.rowChanged);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Get(row, columns[i]), c.cells[i]) << "cell " << columns[i];
        // Cell 1125 is the VAT-greater-than-amount marker, which a successful calculation leaves
        // empty.
        EXPECT_EQ(Get(row, 1125), "");
        // Calculating again changes nothing.
        CalcoloIva again(logic);
        ASSERT_TRUE(again.CalculateAndStore(row, W(c.amount)));
        EXPECT_FALSE(again.rowChanged);
    }
}

// Cell 1114 takes the code's account or the file's, and 1141 takes the code's rounding or the
// file's vatRounding. The default rounding is read at calculation time, so the change made here
// shows up only on the next row.
TEST_F(CalcoloIvaTest, CodeValuesAndTheirDefaults) {
    RowRecord row = Row({{1111, "V22"}});
    CalcoloIva vat(logic);
    ASSERT_TRUE(vat.CalculateAndStore(row, W("122")));
    // An empty account and rounding of the code take the file's defaults.
    EXPECT_EQ(Get(row, 1114), "2200");
    EXPECT_EQ(Get(row, 1141), "");
    logic->GetProperties().vatRounding = u"0.05";
    row = Row({{1111, "N22"}});
    ASSERT_TRUE(vat.CalculateAndStore(row, W("100")));
    EXPECT_EQ(Get(row, 1114), "2201");
    EXPECT_EQ(Get(row, 1131), "1");
    EXPECT_EQ(Get(row, 1141), "0.05");

    row = Row({{1111, "G10"}});
    ASSERT_TRUE(vat.CalculateAndStore(row, W("110")));
    // rateUsed keeps the full converted rate on net, unlike the two-decimal effective rate in cell
    // 1119. LoadFromRow reads the same value back.
    EXPECT_EQ(S(vat.rateUsed), "11.11111111111111111111111111111111");
    EXPECT_EQ(Get(row, 1144), "1");
    // The stored cells read back as they were calculated.
    CalcoloIva loaded(logic);
    ASSERT_TRUE(loaded.LoadFromRow(row));
    EXPECT_EQ(S(loaded.rateUsed), "11.11111111111111111111111111111111");
    EXPECT_EQ(S(loaded.postedVat), "11.00");
    EXPECT_EQ(S(loaded.grossLessPostedVat), "99.00");
    EXPECT_EQ(S(loaded.vatCode), "G10");
    EXPECT_FALSE(loaded.negative);

    // The minus before V22 makes it negative, so rateUsed is stored as -22.
    row = Row({{1111, "-V22"}});
    ASSERT_TRUE(vat.CalculateAndStore(row, W("122")));
    ASSERT_TRUE(loaded.LoadFromRow(row));
    EXPECT_TRUE(loaded.minusPrefix);
    EXPECT_TRUE(loaded.negative);
    EXPECT_EQ(S(loaded.rateUsed), "-22");
}

// Stale values stand in every cell the calculation owns, so the test can see which failures clear
// them and which leave them.
TEST_F(CalcoloIvaTest, FailuresClearOrKeepTheCells) {
    const Cells stale = {{1115, "5.00"},  {1100, "20.00"}, {1117, "5.00"}, {1142, "1.00"},
                         {1121, "25.00"}, {1112, "25"},    {1114, "2200"}};

    // VAT above the amount: cells cleared, the marker set.
    Cells cells = stale;
    cells.push_back({1111, "BIG"});
    RowRecord row = Row(cells);
    CalcoloIva vat(logic);
    // BIG's 150% on a net amount of 10 gives a VAT of 15, more than the amount, so the calculation
    // fails, clears the owned cells and sets marker 1125.
    EXPECT_FALSE(vat.CalculateAndStore(row, W("10")));
    EXPECT_TRUE(vat.vatGreaterThanAmount);
    EXPECT_TRUE(vat.rowChanged);
    EXPECT_EQ(Get(row, 1125), "1");
    for (int column : {1115, 1100, 1117, 1142, 1121, 1112, 1114})
        EXPECT_EQ(Get(row, column), "") << column;
    // With a code that fits, the marker goes.
    row.SetCellText(1111, u"N22");
    EXPECT_TRUE(vat.CalculateAndStore(row, W("10")));
    EXPECT_EQ(Get(row, 1125), "");
    EXPECT_EQ(Get(row, 1115), "2.20");

    // A card percentage of 100 or more: nothing calculated, no commission kept.
    for (const char* percentage : {"100", "250"}) {
        cells = stale;
        cells.push_back({1111, "V22"});
        cells.push_back({1113, percentage});
        row = Row(cells);
        EXPECT_FALSE(vat.CalculateAndStore(row, W("50")));
        EXPECT_TRUE(vat.cardPercentageTooLarge);
        EXPECT_FALSE(vat.vatGreaterThanAmount);
        for (int column : {1115, 1100, 1117, 1142, 1121, 1125})
            EXPECT_EQ(Get(row, column), "") << percentage << " " << column;
    }
    // The percentage has no use for an amount without VAT.
    row = Row({{1111, "N22"}, {1113, "150"}});
    EXPECT_TRUE(vat.CalculateAndStore(row, W("100")));
    EXPECT_FALSE(vat.cardPercentageTooLarge);

    // An unknown code leaves the cells as they were.
    cells = stale;
    cells.push_back({1111, "NOPE"});
    row = Row(cells);
    // codeNotFound leaves every cell untouched, which is why rowChanged is false.
    EXPECT_FALSE(vat.CalculateAndStore(row, W("50")));
    EXPECT_TRUE(vat.codeNotFound);
    EXPECT_FALSE(vat.rowChanged);
    EXPECT_EQ(Get(row, 1115), "5.00");
    EXPECT_EQ(Get(row, 1142), "1.00");

    // No code: the VAT cells go.
    row = Row(stale);
    EXPECT_FALSE(vat.CalculateAndStore(row, W("50")));
    EXPECT_FALSE(vat.codeNotFound);
    EXPECT_TRUE(vat.rowChanged);
    EXPECT_EQ(Get(row, 1115), "");
    EXPECT_EQ(Get(row, 1114), "");
    RowRecord empty;
    EXPECT_FALSE(vat.ClearFromRow(empty));

    // Without an owner there is nothing to calculate with.
    CalcoloIva alone(nullptr);
    row = Row({{1111, "V22"}});
    EXPECT_FALSE(alone.Calculate(row, W("122")));
    EXPECT_EQ(alone.format.decimals, 0);
}

} // namespace
