// The enhanced statement built from a posted simple-accounting file: the
// report rows, the result check and the printed lines, case by case with the
// amounts worked out by hand; then the options that shape the layout.
#include "StatementFixture.h"

#include "core/LangString.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using R = ReportSempliceOpzioni;
using Texts = std::vector<std::string>;

class ReportSempliceTest : public StatementFixture {
protected:
    void SetUp() override {
        StatementFixture::SetUp();
        Answering(true);
    }
    // Only the result-check question is counted, matched on both its text and its detail; any
    // other prompt is ignored.
    size_t Questions() const {
        size_t count = 0;
        for (const auto& asked : prompts.Asked())
            if (asked.text == LoadLangString(6100) && asked.detail == LoadLangString(3201)) ++count;
        return count;
    }
};

TEST_F(ReportSempliceTest, TheYearsRowsAreSummedAndBothResultsAgree) {
    PostYear();
    options.texts[R::kInitialDate] = u"01.01.2024";
    options.texts[R::kFinalDate] = u"31.12.2024";
    options.texts[R::kPreviousYear] = u"2023";
    ASSERT_TRUE(Build());
    // Worked example: the bank goes from 1,000 to 1,200, an increase of 200 (200 / 1,200 = 16.7%).
    // Sales of 500 less rent of 300 give a profit of 200 (200 / 300 = 66.7%). Both results are
    // 200, so the difference row has no amounts.
    EXPECT_EQ(Rows(), (Texts{
                          "1|1||||Estate|01.01.2024|%|31.12.2024|%|",
                          "1|2||TOT_CONTI|BANK|Bank|1000.00|100.0|1200.00|100.0|",
                          "1|3|TOT_CONTI|||Total|1000.00|100.0|1200.00|100.0|",
                          "1|4|UTILE_CONTI|||Estate increase|||200.00|16.7|",
                          "2|1||||Operating result|Income|%|Expenses|%|2023",
                          "2|2||TOT_CAT|SALES|Sales|500.00|100.0|||",
                          "2|2||TOT_CAT|RENT|Rent|||300.00|100.0|",
                          "2|3|TOT_CAT|||Total|500.00|100.0|300.00|100.0|",
                          "2|4|UTILE_CAT|||Profit|||200.00|66.7|",
                          "2|5|DIFFERENZA|||Difference (Error)|||||",
                      }));
    EXPECT_EQ(Questions(), 0u);
}

TEST_F(ReportSempliceTest, CasesWorkedOutByHand) {
    struct Case {
        const char* name;
        std::function<void()> file;
        std::function<void(ReportSempliceOpzioni&)> choose;
        int answer;
        bool built;
        size_t questions;
        Texts lines;
    };
    auto year = [this] { PostYear(); };
    // The 50 has no category: the bank ends at 1,150, an increase of 150, while the profit stays
    // at 200, leaving a difference of -50 and one question.
    auto withUncategorised = [this] {
        PostYear();
        Type(transactions, {{kDate, "20240120"}, {kAccount, "BANK"}, {kExpenses, "50.00"}});
    };
    auto percentages = [](ReportSempliceOpzioni& o) { o.options[R::kPercentages] = true; };
    auto defaults = [](ReportSempliceOpzioni&) {};
    // In the loss case the bank goes from 1,000 to 800, a loss of 200: -200 / 800 = -25.0% and
    // -200 / 500 = -40.0%. A declined question builds nothing and draws no lines.
    const Case cases[] = {
        {"defaults",
         year,
         defaults,
         0,
         true,
         0,
         {"des:Bank importo1:1,000.00 importo2:1,200.00",
          "desTitolo:Total importo1:1,000.00 importo2:1,200.00", "desTitolo:Estate increase importo2:200.00",
          "des:Sales importo1:500.00", "des:Rent importo2:300.00",
          "desTitolo:Total importo1:500.00 importo2:300.00", "desTitolo:Profit importo2:200.00"}},
        {"percentages",
         year,
         percentages,
         0,
         true,
         0,
         {"des:Bank importo1:1,000.00 perc1:100.0 importo2:1,200.00 perc2:100.0",
          "desTitolo:Total importo1:1,000.00 perc1:100.0 importo2:1,200.00 perc2:100.0",
          "desTitolo:Estate increase importo2:200.00 perc2:16.7", "des:Sales importo1:500.00 perc1:100.0",
          "des:Rent importo2:300.00 perc2:100.0",
          "desTitolo:Total importo1:500.00 perc1:100.0 importo2:300.00 perc2:100.0",
          "desTitolo:Profit importo2:200.00 perc2:66.7"}},
        {"an uncategorised expense, Yes",
         withUncategorised,
         defaults,
         PromptService::kYes,
         true,
         1,
         {"des:Bank importo1:1,000.00 importo2:1,150.00",
          "desTitolo:Total importo1:1,000.00 importo2:1,150.00", "desTitolo:Estate increase importo2:150.00",
          "des:Sales importo1:500.00", "des:Rent importo2:300.00",
          "desTitolo:Total importo1:500.00 importo2:300.00", "desTitolo:Profit importo2:200.00",
          "desTitolo:Difference (Error) importo2:-50.00"}},
        {"an uncategorised expense, No", withUncategorised, defaults, PromptService::kNo, false, 1, {}},
        {"a loss",
         [this] { PostYear("300.00", "500.00"); },
         percentages,
         0,
         true,
         0,
         {"des:Bank importo1:1,000.00 perc1:100.0 importo2:800.00 perc2:100.0",
          "desTitolo:Total importo1:1,000.00 perc1:100.0 importo2:800.00 perc2:100.0",
          "desTitolo:Estate decrease importo2:-200.00 perc2:-25.0", "des:Sales importo1:300.00 perc1:100.0",
          "des:Rent importo2:500.00 perc2:100.0",
          "desTitolo:Total importo1:300.00 perc1:100.0 importo2:500.00 perc2:100.0",
          "desTitolo:Loss importo2:-200.00 perc2:-40.0"}},
        {"a period from 06.01.2024",
         year,
         [](ReportSempliceOpzioni& o) {
             // The expected lines put the sale before the period's start: 1,000 + 500 = 1,500 at
             // the start, 1,200 at the end, a decrease of 300 that equals the loss on the rent
             // alone.
             o.period.periodOn = true;
             o.period.begin = u"20240106";
             o.period.end = u"20241231";
         },
         0,
         true,
         0,
         {"des:Bank importo1:1,500.00 importo2:1,200.00",
          "desTitolo:Total importo1:1,500.00 importo2:1,200.00", "desTitolo:Estate decrease importo2:-300.00",
          "des:Sales", "des:Rent importo2:300.00", "desTitolo:Total importo2:300.00",
          "desTitolo:Loss importo2:-300.00"}},
        {"categories of group rows only",
         [this] {
             // Only a group row stands among the categories: the 50 of expenses lowers the bank to
             // 950, the categories part shows empty totals, and no question is asked, so the
             // scripted No is never used.
             Type(accounts, {{kKey, "BANK"}, {kDescription, "Bank"}, {kOpening, "1000.00"}});
             Type(categories, {{kGroup, "G1"}, {kDescription, "Group"}});
             Type(transactions, {{kDate, "20240120"}, {kAccount, "BANK"}, {kExpenses, "50.00"}});
         },
         defaults,
         PromptService::kNo,
         true,
         0,
         {"des:Bank importo1:1,000.00 importo2:950.00", "desTitolo:Total importo1:1,000.00 importo2:950.00",
          "desTitolo:Estate decrease importo2:-50.00", "desTitolo:Total", "desTitolo:Profit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(ContCassa::kGroupSimple, 100), nullptr);
        c.file();
        // Each case starts from a fresh record not tied to a document, so no choice leaks from the
        // case before it.
        options = ReportSempliceOpzioni(nullptr);
        c.choose(options);
        // Clearing the asked prompts makes Questions count only this case; an answer of 0 scripts
        // nothing.
        prompts.ClearAsked();
        if (c.answer) prompts.ScriptAnswer(c.answer);
        EXPECT_EQ(Build(), c.built);
        EXPECT_EQ(Questions(), c.questions);
        EXPECT_EQ(Lines(), c.lines);
        // Declined, nothing; built, both parts keep their headings whatever the amounts.
        EXPECT_EQ(Items(ReportItem::kHeaderLine).size(), c.built ? 2u * 8u : 0u);
        if (!c.built) {
            EXPECT_EQ(items.Count(), 0);
        }
    }
}

TEST_F(ReportSempliceTest, OptionsShapeTheLayout) {
    PostYear();
    // "OLD" has only a prior-year amount of -40, so it is printed only when zero balances or the
    // prior year are shown.
    Type(categories, {{kKey, "OLD"}, {kDescription, "Old"}, {kPrior, "-40.00"}});
    struct Case {
        const char* name;
        std::function<void(ReportSempliceOpzioni&)> choose;
        const char* baseSize;
        std::vector<std::string> shownFormats;
        int pageBreaks;
        bool estate;
        bool old;
    };
    const Case cases[] = {
        {"defaults",
         [](ReportSempliceOpzioni&) {},
         "12",
         {"des", "desTitolo", "importo1", "importo2"},
         0,
         true,
         false},
        {"number, prior year and percentages",
         [](ReportSempliceOpzioni& o) {
             o.options[R::kAccountNumber] = true;
             o.options[R::kPriorYear] = true;
             o.options[R::kPercentages] = true;
         },
         "11",
         {"des", "desTitolo", "importo1", "importo2", "numero", "perc1", "perc2", "prec"},
         0,
         true,
         true},
        {"number and percentages, no prior year",
         [](ReportSempliceOpzioni& o) {
             o.options[R::kAccountNumber] = true;
             o.options[R::kPercentages] = true;
         },
         "12",
         {"des", "desTitolo", "importo1", "importo2", "numero", "perc1", "perc2"},
         0,
         true,
         false},
        {"prior year under a period",
         [](ReportSempliceOpzioni& o) {
             // Under a period the prior year stays hidden even when it is ticked, and "OLD" is not
             // shown.
             o.options[R::kPriorYear] = true;
             o.period.periodOn = true;
             o.period.begin = u"20240101";
         },
         "12",
         {"des", "desTitolo", "importo1", "importo2"},
         0,
         true,
         false},
        {"page break after the accounts, zero balances",
         [](ReportSempliceOpzioni& o) {
             o.options[R::kPageBreak] = true;
             o.options[R::kZeroBalance] = true;
         },
         "12",
         {"des", "desTitolo", "importo1", "importo2"},
         1,
         true,
         true},
        {"categories only, with a cover",
         [](ReportSempliceOpzioni& o) {
             // Leaving out the accounts drops the estate heading; the cover page brings the one
             // page break.
             o.options[R::kAccounts] = false;
             o.options[R::kFirstPage] = true;
             o.texts[R::kHeaderRow1] = u"Acme";
         },
         "12",
         {"des", "desTitolo", "importo1", "importo2"},
         1,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options = ReportSempliceOpzioni(nullptr);
        c.choose(options);
        ASSERT_TRUE(Build());
        EXPECT_EQ(TextToUtf8(Format("0").Get(ReportItem::kKeyFontSize)), c.baseSize);
        std::vector<std::string> shown;
        for (const char* name :
             {"des", "desTitolo", "importo1", "importo2", "numero", "perc1", "perc2", "prec"})
            if (!Format(name).Get(ReportItem::kKeyHidden).HasText()) shown.push_back(name);
        EXPECT_EQ(shown, c.shownFormats);
        EXPECT_EQ(Items(ReportItem::kPageBreak).size(), size_t(c.pageBreaks));
        const std::vector<std::string> headers = Items(ReportItem::kHeaderLine);
        EXPECT_EQ(std::count(headers.begin(), headers.end(), "desTitolo:Estate"), c.estate ? 1 : 0);
        EXPECT_EQ(std::count(headers.begin(), headers.end(), "desTitolo:Operating result"), 1);
        const std::vector<std::string> lines = Lines();
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("des:Old") != std::string::npos; }),
            c.old ? 1 : 0);
    }
    // The prior year shown: its heading, the category's amount and the prior result.
    options = ReportSempliceOpzioni(nullptr);
    options.options[R::kPriorYear] = true;
    options.texts[R::kPreviousYear] = u"2023";
    ASSERT_TRUE(Build());
    const std::vector<std::string> headers = Items(ReportItem::kHeaderLine);
    EXPECT_NE(std::find(headers.begin(), headers.end(), "prec:2023"), headers.end());
    const std::vector<std::string> lines = Lines();
    // The prior result is the sum of the prior amounts, here only "OLD"'s -40, printed beside the
    // profit of 200.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "des:Old prec:-40.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "desTitolo:Profit importo2:200.00 prec:-40.00"),
              lines.end());
}

TEST_F(ReportSempliceTest, EmptyTablesAndBadAmountsStillGiveBothParts) {
    // No accounts and no categories: headings, totals and results only;
    // key 12 typed on the texts page stands for the empty amounts.
    options.rowTexts.SetText(R::kRowEmptyAmount, u"-.-");
    ASSERT_TRUE(Build());
    // With no rows every total and result is empty, so each amount shows the typed text instead of
    // a number.
    EXPECT_EQ(Lines(), (Texts{"desTitolo:Total importo1:-.- importo2:-.-",
                              "desTitolo:Estate increase importo1:-.- importo2:-.-",
                              "desTitolo:Total importo1:-.- importo2:-.-",
                              "desTitolo:Profit importo1:-.- importo2:-.-"}));
    EXPECT_EQ(Questions(), 0u);

    // An amount that does not read is printed as it stands and counts as
    // nothing in the sums; no question comes of it.
    AddRowDirect(accounts, {{kKey, "ODD"}, {kDescription, "Odd"}, {kOpening, "abc"}, {1025, "12x"}});
    // Posting after the odd row leaves the totals at 1,000 and 1,200 with 100.0%: the unreadable
    // amounts add nothing to the sums or to the percentages' base.
    PostYear();
    options.options[R::kPercentages] = true;
    ASSERT_TRUE(Build());
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "des:Odd importo1:abc importo2:12x");
    EXPECT_EQ(lines[2], "desTitolo:Total importo1:1,000.00 perc1:100.0 importo2:1,200.00 perc2:100.0");
    EXPECT_EQ(Questions(), 0u);
}

} // namespace
