// The account card and the balances by period run by the built program from
// the command line: nothing is saved, the log tells what went wrong, and a
// name in capitals or a nonsense period fails with its exit code.
#include "CommandLineFixture.h"

namespace e2e {
namespace {

class AccountCardRunTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        for (const char* name : {"cards.qv2", "cards-damaged.qv2"})
            fs::copy_file(kSamples / name, work_ / name);
    }
};

TEST_F(AccountCardRunTest, TheCardIsBuiltWithoutChangingTheFile) {
    const std::string before = ReadBytes(work_ / "cards.qv2");
    const ProgramResult result = Run(
        {"-cmd=acc_accountcard", "-cmd_file=cards.qv2", "-cmd_p1=1000", "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(work_ / "log.txt"), "");
    EXPECT_EQ(ReadBytes(work_ / "cards.qv2"), before);
}

TEST_F(AccountCardRunTest, AStoredBalanceTheTransactionsDoNotExplainIsLogged) {
    const ProgramResult result = Run({"-cmd=acc_accountcard", "-cmd_file=cards-damaged.qv2", "-cmd_p1=1000",
                                      "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ReadBytes(work_ / "log.txt");
    EXPECT_NE(log.find("\"1000\" Account balance and account card total don't match"), std::string::npos)
        << log;
}

TEST_F(AccountCardRunTest, NamesInCapitalsAndNonsensePeriodsFail) {
    const ProgramResult capitals =
        Run({"-cmd=ACC_ACCOUNTCARD", "-cmd_file=cards.qv2", "-cmd_p1=1000", "-cmd_exit=1"});
    EXPECT_EQ(capitals.exitCode, 11);

    const ProgramResult period = Run({"-cmd=acc_balanceperiod", "-cmd_file=cards.qv2",
                                      "-period_begin=2024-13-45", "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(period.exitCode, 11);
    const std::string log = ReadBytes(work_ / "log.txt");
    EXPECT_EQ(log.rfind("011: ", 0), 0u) << log;
    EXPECT_NE(log.find("\"2024-13-45\" Invalid date"), std::string::npos) << log;
}

} // namespace
} // namespace e2e
