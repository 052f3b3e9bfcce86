// The enhanced balance sheet's item list, built headless on the engine's own
// postings; every amount was worked out by hand.
#include "BalanceSheetFixture.h"

#include "accounting/PeriodText.h"
#include "core/LangString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using R = ReportBilancioOpzioni;
using LineList = std::vector<std::string>;

// The test body works only through BalanceSheetFixture.
class ReportBilancioTest : public BalanceSheetFixture {};

// Bank 1,000 equals Loan 900 plus Profit 100, and 100 / 1,000 is 10.0%. The revenue section
// repeats TOTAL EXPENSES, 400, then the profit as a share of the revenue: 100 / 500 is 20.0%.
TEST_F(ReportBilancioTest, ProfitStaysWithLiabilitiesAndIsRepeatedAfterTheRevenues) {
    PostProfit();
    ASSERT_GE(TotalsResultRow(), 0);
    ASSERT_EQ(Cell(logic->GetTotals(), TotalsResultRow(), kBalance), "100.00");
    Answering(true);
    ASSERT_TRUE(Build());
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_EQ(Lines(), (LineList{"Bank|1,000.00|100.0%", "TOTAL ASSETS|1,000.00", "Loan|900.00|90.0%",
                                 "Profit|100.00|10.0%", "TOTAL LIABILITIES|1,000.00", "Costs|400.00|100.0%",
                                 "TOTAL EXPENSES|400.00", "Sales|500.00|100.0%", "TOTAL REVENUE|500.00",
                                 "TOTAL EXPENSES|400.00", "Profit|100.00|20.0%"}));
}

// Without the option the 100 loss moves to assets: 900 plus 100 is 1,000 against the Loan's 1,000.
// With the option it stays under liabilities as -100: 1,000 / 900 is 111.1% and -100 / 900 is
// -11.1%. The last line's -25.0% is -100 over 400.
TEST_F(ReportBilancioTest, LossMovesToAssetsOnlyWithoutLossInLiabilities) {
    PostLoss();
    Answering(true);
    struct Case {
        bool lossInLiabilities;
        LineList balanceSheet;
    };
    const Case cases[] = {
        {false,
         {"Bank|900.00|90.0%", "Loss|100.00|10.0%", "TOTAL ASSETS|1,000.00", "Loan|1,000.00|100.0%",
          "TOTAL LIABILITIES|1,000.00"}},
        {true,
         {"Bank|900.00|100.0%", "TOTAL ASSETS|900.00", "Loan|1,000.00|111.1%", "Loss|-100.00|-11.1%",
          "TOTAL LIABILITIES|900.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lossInLiabilities);
        // The list is reset so each case's lines come from its own build only.
        list = ReportItemList();
        options.options[R::kLossInLiabilities] = c.lossInLiabilities;
        ASSERT_TRUE(Build());
        const LineList lines = Lines();
        ASSERT_GE(lines.size(), c.balanceSheet.size());
        EXPECT_EQ(LineList(lines.begin(), lines.begin() + long(c.balanceSheet.size())), c.balanceSheet);
        EXPECT_EQ(lines.back(), "Loss|-100.00|-25.0%");
    }
    EXPECT_TRUE(prompts.Asked().empty());
}

// The February totals are Bank 1,400 with a period profit of 500, so Loan is 900 / 1,400, 64.3%,
// and the profit is 35.7%.
TEST_F(ReportBilancioTest, PeriodPrintsPeriodEndAndPeriodTotalWithoutPriorOrCurrencyColumns) {
    PostProfit();
    options.period.periodOn = true;
    options.period.begin = u"20240201";
    options.period.end = u"20240229";
    options.options[R::kPriorYear] = true;
    const std::string period = " [" + Text(options.period.GetPeriodText()) + "]";
    ASSERT_TRUE(Build());
    // Costs have no movement in February but debits in the year: "-.-".
    EXPECT_EQ(Lines(),
              (LineList{"Bank|1,400.00|100.0%", "TOTAL ASSETS|1,400.00", "Loan|900.00|64.3%",
                        "Profit" + period + "|500.00|35.7%", "TOTAL LIABILITIES|1,400.00", "Costs|-.-",
                        "TOTAL EXPENSES|-.-", "Sales|500.00|100.0%", "TOTAL REVENUE|500.00",
                        "TOTAL EXPENSES|-.-", "Profit" + period + "|500.00|100.0%"}));
    // kPriorYear is set, yet no header item starts with prec:, so a period drops the prior-year
    // column.
    for (const std::string& item : Items(ReportItem::kHeaderLine))
        EXPECT_NE(item.rfind("prec:", 0), 0u) << item;
}

// Asked once with texts 9280 and 3201. After No the list holds only format, text, page break and
// heading items, with no amount lines, while the page body top of 650 is still set.
TEST_F(ReportBilancioTest, TotalsMismatchAsksOnceAndNoStopsAfterTheHeadings) {
    PostProfit();
    const int row = TotalsResultRow();
    ASSERT_GE(row, 0);
    logic->GetTotals()->GetRows().RowAt(row)->SetCellText(kBalance, u"90.00");
    options.options[R::kFirstPage] = true;
    options.texts[R::kHeaderRow1] = u"Acme";
    Answering(true);
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_FALSE(Build());
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, LoadLangString(9280));
    EXPECT_EQ(prompts.Asked()[0].detail, LoadLangString(3201));
    std::set<int> kinds;
    for (int i = 0; i < list.Count(); ++i)
        kinds.insert(list.At(i).kind);
    EXPECT_EQ(kinds, (std::set<int>{ReportItem::kFormat, ReportItem::kText, ReportItem::kPageBreak,
                                    ReportItem::kHeadingLine}));
    EXPECT_EQ(list.GetPageFormat().Get(ReportItem::kPageBodyTop), CStringW(u"650"));

    // Yes prints the amounts as computed.
    list = ReportItemList();
    prompts.ClearAsked();
    prompts.ScriptAnswer(PromptService::kYes);
    EXPECT_TRUE(Build());
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(Lines().back(), "Profit|100.00|20.0%");
}

TEST_F(ReportBilancioTest, ResultsCompareAsAmountsAndAMovedOrMissingTotalsRowAsksNothing) {
    PostProfit();
    ODTabDati* totals = logic->GetTotals();
    const int row = TotalsResultRow();
    ASSERT_GE(row, 0);
    Answering(true);
    // The same amount written otherwise is no mismatch.
    totals->GetRows().RowAt(row)->SetCellText(kBalance, u"100");
    EXPECT_TRUE(Build());
    // Another row at the result's place: the result is found by its key.
    RowRecord moved = *totals->GetRows().RowAt(row);
    totals->GetRows().RowAt(row)->SetCellText(kGroup, u"XX");
    totals->GetRows().Append(moved, true);
    list = ReportItemList();
    EXPECT_TRUE(Build());
    // No result row at all.
    ClearRows(totals);
    list = ReportItemList();
    EXPECT_TRUE(Build());
    EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(ReportBilancioTest, ProfitAndLossMismatchAsksTheBalanceColumnQuestion) {
    PostProfit();
    // A class 3 account typed without posting: the statements disagree.
    AddRow(accounts, {{kKey, "4100"}, {kDescription, "Other"}, {kBClass, "3"}, {kBalance, "10.00"}});
    logic->GetTotals()->GetRows().RowAt(TotalsResultRow())->SetCellText(kBalance, u"100.00");
    Answering(true);
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_FALSE(Build());
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, LoadLangString(9281));
}

TEST_F(ReportBilancioTest, WhichEmptyBalancesPrint) {
    PostProfit();
    // 5000 never moved; 5100 moved and came back to nothing; 5200 has a prior year only.
    AddRow(accounts, {{kKey, "5000"}, {kDescription, "Idle"}, {kBClass, "1"}});
    AddAccount("5100", "Moved", "1");
    AddTransaction("20240401", "5100", "1000", "50.00");
    AddTransaction("20240402", "1000", "5100", "50.00");
    AddRow(accounts, {{kKey, "5200"}, {kDescription, "Last year"}, {kBClass, "1"}, {1037, "20.00"}});
    // Its other side, so that last year's statements agree.
    AddRow(accounts, {{kKey, "5300"}, {kDescription, "Last year's loan"}, {kBClass, "2"}, {1037, "-20.00"}});
    struct Case {
        bool zero, withTransactions, prior;
        std::set<std::string> printed;
    };
    // Bank always prints. The zero option prints every zero balance, kWithTransactions adds only
    // the account that moved, and the prior-year option adds only the account with a prior-year
    // amount.
    const Case cases[] = {
        {false, false, false, {"Bank"}},
        {false, true, false, {"Bank", "Moved"}},
        {true, false, false, {"Bank", "Idle", "Moved", "Last year"}},
        {false, false, true, {"Bank", "Last year"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zero) + std::to_string(c.withTransactions) + std::to_string(c.prior));
        options.options[R::kZeroBalance] = c.zero;
        options.options[R::kWithTransactions] = c.withTransactions;
        options.options[R::kPriorYear] = c.prior;
        // Only the assets section is built, so the loan from last year never appears.
        options.options[R::kLiabilities] = options.options[R::kExpenses] = options.options[R::kRevenue] =
            false;
        list = ReportItemList();
        ASSERT_TRUE(Build());
        std::set<std::string> printed;
        for (const std::string& item : Items(ReportItem::kText))
            if (item.rfind("des:", 0) == 0) printed.insert(item.substr(4, item.find(':', 4) - 4));
        EXPECT_EQ(printed, c.printed);
    }
}

// The totals stay 1,000 and 500, so the group rows and the .C1 row add nothing; the expected lines
// show -900.00 and -30.00 kept as signed and the revenue group printed as 500.00.
TEST_F(ReportBilancioTest, GroupAndCostCentreRowsKeepTheirSignOnlyNormalAccountsAreTotalled) {
    PostProfit();
    AddRow(accounts,
           {{kGroup, "2G"}, {kDescription, "Liabilities group"}, {kBClass, "2"}, {kBalance, "-900.00"}});
    AddRow(accounts, {{kKey, ".C1"}, {kDescription, "Centre"}, {kBClass, "2"}, {kBalance, "-30.00"}});
    AddRow(accounts,
           {{kGroup, "4G"}, {kDescription, "Revenue group"}, {kBClass, "4"}, {kBalance, "-500.00"}});
    ASSERT_TRUE(Build());
    const LineList lines = Lines();
    for (const char* expected : {"Liabilities group|-900.00", "Centre|-30.00", "Revenue group|500.00",
                                 "TOTAL LIABILITIES|1,000.00", "TOTAL REVENUE|500.00"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

// Shares are over the expense total of 1,000: 400 is 40.0%, and -10,400 prints its sign as
// -1040.0%. 11,000 would be 1100.0%, at least ten times the base, so it prints stars.
TEST_F(ReportBilancioTest, AShareOfTenTimesTheBaseOrMorePrintsStarsANegativeOneItsSign) {
    PostProfit();
    // Expenses of 400 - 10,400 + 11,000 = 1,000.
    AddAccount("4100", "Refund", "3");
    AddAccount("4200", "Big", "3");
    AddTransaction("20240401", "1000", "4100", "10400.00");
    AddTransaction("20240402", "4200", "1000", "11000.00");
    options.options[R::kAssets] = options.options[R::kLiabilities] = options.options[R::kRevenue] = false;
    Answering(true);
    ASSERT_TRUE(Build());
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_EQ(Lines(), (LineList{"Costs|400.00|40.0%", "Refund|-10,400.00|-1040.0%", "Big|11,000.00|****%",
                                 "TOTAL EXPENSES|1,000.00"}));
}

// With no accounts and no totals, every section still gets its title and a total of -.-; the six
// titles are the four sections and the two off-balance ones.
TEST_F(ReportBilancioTest, EmptyAccountsGiveTitlesHeadingsAndEmptyTotals) {
    ClearRows(accounts);
    ClearRows(logic->GetTotals());
    options.options[R::kOffBalanceAssets] = options.options[R::kOffBalanceLiab] = true;
    ASSERT_TRUE(Build());
    EXPECT_EQ(Lines(), (LineList{"TOTAL ASSETS|-.-", "TOTAL LIABILITIES|-.-", "TOTAL EXPENSES|-.-",
                                 "TOTAL REVENUE|-.-", "Total off balance sheet assets|-.-",
                                 "Total off balance sheet liabilities|-.-"}));
    int titles = 0;
    for (const std::string& item : Items(ReportItem::kHeaderLine))
        if (item.rfind("desTitolo:", 0) == 0) ++titles;
    EXPECT_EQ(titles, 6);
}

// Clearing the totals leaves nothing for the result check to compare.
TEST_F(ReportBilancioTest, BadCellsCountAsNothingAndNeverCrash) {
    PostProfit();
    AddRow(accounts, {{kKey, "6000"}, {kDescription, "Odd class"}, {kBClass, "x"}, {kBalance, "12"}});
    AddRow(accounts, {{kKey, "6100"}, {kDescription, "Class twelve"}, {kBClass, "12"}, {kBalance, "5.00"}});
    AddRow(accounts, {{kKey, "6200"}, {kDescription, "Garbage"}, {kBClass, "1"}, {kBalance, "abc"}});
    ClearRows(logic->GetTotals());
    ASSERT_TRUE(Build());
    const LineList lines = Lines();
    // The unreadable amount prints as typed, without a share, and adds nothing.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Garbage|abc"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TOTAL ASSETS|1,000.00"), lines.end());
    // Class x never prints.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Odd class"), std::string::npos) << line;
}

TEST_F(ReportBilancioTest, AccountLineItemsAndTwoClassesPerPage) {
    PostProfit();
    options.options[R::kAccountNumber] = true;
    options.options[R::kTwoClassesPerPage] = true;
    options.options[R::kExpenses] = options.options[R::kRevenue] = false;
    ASSERT_TRUE(Build());
    const std::vector<std::string> texts = Items(ReportItem::kText);
    // With kAccountNumber a numero item comes before des, and an account line ends with the ::E
    // item.
    const std::vector<std::string> bank{"numero:1000", "des:Bank", "saldo:1,000.00", "perc:100.0%", "::E"};
    EXPECT_NE(std::search(texts.begin(), texts.end(), bank.begin(), bank.end()), texts.end());
    // One page run: the only page break follows the liabilities.
    int breaks = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list.At(i).kind == ReportItem::kPageBreak) ++breaks;
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(list.At(list.Count() - 1).kind, ReportItem::kPageBreak);
    // With kTwoClassesPerPage each section title item has 35 space above.
    for (int i = 0; i < list.Count(); ++i) {
        const ReportItem& item = list.At(i);
        if (item.kind == ReportItem::kText &&
            item.Get(ReportItem::kKeyFormatName) == CStringW(u"desTitolo")) {
            EXPECT_EQ(item.Get(ReportItem::kKeySpaceAbove), CStringW(u"35"));
        }
    }
}

// Heading lines come only from the header rows that are set, row 1 and row 3 here, each in bold.
// Each printed section adds its title, its own date or year text, the % column and a blank balance
// line.
TEST_F(ReportBilancioTest, SectionHeadersAndPageHeading) {
    PostProfit();
    options.texts[R::kHeaderRow1] = u"Acme";
    options.texts[R::kHeaderRow3] = u"Third";
    options.texts[R::kBalanceCurrent] = u"31.12.2024";
    options.texts[R::kProfitCurrent] = u"2024";
    options.options[R::kLiabilities] = options.options[R::kExpenses] = false;
    ASSERT_TRUE(Build());
    EXPECT_EQ(Items(ReportItem::kHeadingLine), (std::vector<std::string>{":Acme:E", ":Third:E"}));
    for (int i = 0; i < list.Count(); ++i)
        if (list.At(i).kind == ReportItem::kHeadingLine) {
            EXPECT_EQ(list.At(i).Get(ReportItem::kKeyFontStyle), CStringW(u"bold"));
        }
    EXPECT_EQ(Items(ReportItem::kHeaderLine),
              (std::vector<std::string>{"desTitolo:ASSETS", "saldo:31.12.2024", "perc:%", "::E", "saldo: :E",
                                        "desTitolo:REVENUES", "saldo:2024", "perc:%", "::E", "saldo: :E"}));
}

} // namespace

namespace {

// The two accounts cancel, so the assets still total 1,000, and 500 and -500 are each 50.0% of it.
TEST_F(ReportBilancioTest, ForeignCurrencyAccountPrintsItsCurrencyBalanceOnASecondLine) {
    PostProfit();
    logic->GetProperties().multiCurrency = true;
    logic->GetProperties().baseCurrency = u"CHF";
    // Two class 1 rows that cancel out, so the statements still agree.
    AddRow(accounts, {{kKey, "1100"},
                      {kDescription, "Euro account"},
                      {kBClass, "1"},
                      {kBalance, "500.00"},
                      {kCurrency, "EUR"},
                      {1052, "450.00"}});
    AddRow(accounts, {{kKey, "1200"},
                      {kDescription, "Franc account"},
                      {kBClass, "1"},
                      {kBalance, "-500.00"},
                      {kCurrency, "CHF"},
                      {1052, "-500.00"}});
    options.options[R::kLiabilities] = options.options[R::kExpenses] = options.options[R::kRevenue] = false;
    for (bool currencyOption : {true, false}) {
        SCOPED_TRACE(currencyOption);
        options.options[R::kAccountCurrency] = currencyOption;
        list = ReportItemList();
        ASSERT_TRUE(Build());
        const std::vector<std::string> texts = Items(ReportItem::kText);
        // With the option, the EUR line ends after des, and a saldodiv line with the currency
        // balance comes before the base-currency amount.
        const std::vector<std::string> euro =
            currencyOption
                ? std::vector<std::string>{"des:Euro account:E", "saldodiv:EUR 450.00", "saldo:500.00",
                                           "perc:50.0%", "::E"}
                : std::vector<std::string>{"des:Euro account", "saldo:500.00", "perc:50.0%", "::E"};
        EXPECT_NE(std::search(texts.begin(), texts.end(), euro.begin(), euro.end()), texts.end());
        // The basic currency needs no second line.
        const std::vector<std::string> franc{"des:Franc account", "saldo:-500.00", "perc:-50.0%", "::E"};
        EXPECT_NE(std::search(texts.begin(), texts.end(), franc.begin(), franc.end()), texts.end());
    }
    // A file without currencies never prints them, whatever the option says.
    logic->GetProperties().multiCurrency = false;
    options.options[R::kAccountCurrency] = true;
    list = ReportItemList();
    ASSERT_TRUE(Build());
    for (const std::string& item : Items(ReportItem::kText))
        EXPECT_NE(item.rfind("saldodiv:", 0), 0u) << item;
}

} // namespace
