// Transactions in a foreign currency imported from the command line into a
// copy of the multi-currency sample (one CHF buys 1.25 USD): with option A the
// program completes the rate and the basic amount, keeping what was given.
#include "CommandLineFixture.h"

#include <cstdlib>

namespace {

using namespace e2e;

class CurrencyImportTest : public CommandLineTest {
protected:
    std::string CurrencyCell(const std::string& doc, const std::string& column) const {
        return Run({"-cmd=get_cell", "-cmd_file=currency.qv2", "-cmd_table=Transactions",
                    "-cmd_row=Doc=" + doc, "-cmd_column=" + column, "-cmd_exit=1"})
            .out;
    }
    void Import(const std::string& options) const {
        fs::copy_file(kSamples / "currency.qv2", work_ / "currency.qv2",
                      fs::copy_options::overwrite_existing);
        WriteBytes(work_ / "rows.txt",
                   "Doc\tDate\tAccountDebit\tAccountCredit\tExchangeCurrency\tAmountCurrency\t"
                   "Amount\tExchangeRate\n"
                   "1\t20240110\t1000\t2000\tUSD\t100\t80\t\n"
                   "2\t20240111\t1000\t2000\tUSD\t100\t\t1.6\n"
                   "3\t20240112\t1000\t2000\tUSD\t100\t\t\n");
        std::vector<std::string> arguments = {"-cmd=import", "-cmd_file=currency.qv2",
                                              "-cmd_table=Transactions", "-cmd_p1=rows.txt", "-cmd_exit=1"};
        if (!options.empty()) arguments.push_back("-cmd_op=" + options);
        const ProgramResult result = Run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    // Rates are compared as numbers: the column keeps them with 12 decimals.
    static double Number(const std::string& text) {
        return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
    }
};

TEST_F(CurrencyImportTest, OptionACompletesRatesAndAmounts) {
    Import("A");
    struct Case {
        const char* doc;
        const char* amount;
        double rate;
    } cases[] = {{"1", "80.00", 1.25}, {"2", "62.50", 1.6}, {"3", "80.00", 1.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        EXPECT_EQ(CurrencyCell(c.doc, "Amount"), c.amount);
        EXPECT_DOUBLE_EQ(Number(CurrencyCell(c.doc, "ExchangeRate")), c.rate);
        EXPECT_EQ(CurrencyCell(c.doc, "AmountCurrency"), "100.00");
    }
}

// A rate with a multiplier: 100 GBP cost 1.50 CHF. 1000.00 GBP given as
// 10.00 CHF is rate 1 at that multiplier; the program's own check of the row
// finds the amounts it was made from, on import and on a recalculation.
TEST_F(CurrencyImportTest, ARateFromTwoAmountsHoldsWithAMultiplier) {
    fs::copy_file(kSamples / "currency.qv2", work_ / "currency.qv2", fs::copy_options::overwrite_existing);
    WriteBytes(work_ / "rates.txt", "Currency\tDescription\tRate\tMultiplier\nGBP\tPound\t1.5\t100\n");
    ASSERT_EQ(Run({"-cmd=import", "-cmd_file=currency.qv2", "-cmd_table=ExchangeRates", "-cmd_p1=rates.txt",
                   "-cmd_exit=1"})
                  .exitCode,
              0);
    WriteBytes(work_ / "rows.txt",
               "Doc\tDate\tAccountDebit\tAccountCredit\tExchangeCurrency\tAmountCurrency\t"
               "Amount\n"
               "7\t20240110\t1000\t6800\tGBP\t1000.00\t10.00\n");
    const ProgramResult imported =
        Run({"-cmd=import", "-cmd_file=currency.qv2", "-cmd_table=Transactions", "-cmd_p1=rows.txt",
             "-cmd_op=A", "-cmd_exit=1", "-log_file=import.log"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(CurrencyCell("7", "Amount"), "10.00");
    EXPECT_EQ(CurrencyCell("7", "AmountCurrency"), "1000.00");
    EXPECT_DOUBLE_EQ(Number(CurrencyCell("7", "ExchangeMultiplier")), 100.0);
    EXPECT_DOUBLE_EQ(Number(CurrencyCell("7", "ExchangeRate")), 1.0);

    const ProgramResult recalculated =
        Run({"-cmd=calc_all", "-cmd_file=currency.qv2", "-cmd_exit=1", "-log_file=calc.log"});
    EXPECT_EQ(recalculated.exitCode, 0) << recalculated.err;
    const char* const notCalculated = "The exchange rate input is not the one actually calculated";
    for (const char* log : {"import.log", "calc.log"})
        EXPECT_EQ(ReadBytes(work_ / log).find(notCalculated), std::string::npos) << log << ":\n"
                                                                                 << ReadBytes(work_ / log);
}

TEST_F(CurrencyImportTest, WithoutOptionATheRowsKeepWhatWasImported) {
    Import("");
    EXPECT_EQ(CurrencyCell("1", "Amount"), "80.00");
    EXPECT_EQ(CurrencyCell("1", "ExchangeRate"), "");
    EXPECT_EQ(CurrencyCell("3", "Amount"), "");
    EXPECT_EQ(CurrencyCell("3", "ExchangeRate"), "");
}

} // namespace
