// The external accounting report run by the built program from the command
// line: the report file beside the books, the log naming what went wrong,
// and a report that cannot be built failing with 11 rather than leaving an
// older table to be read.
#include "CommandLineFixture.h"

namespace e2e {
namespace {

class ExternalReportRunTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        for (const char* name : {"reportbooks.qv2", "report.qv2"})
            fs::copy_file(kSamples / name, work_ / name);
    }
};

TEST_F(ExternalReportRunTest, TheReportIsBuiltAndRefusalsEndWithEleven) {
    const std::string before = ReadBytes(work_ / "reportbooks.qv2");
    struct Case {
        std::vector<std::string> switches;
        int exitCode;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {{"-cmd_p1=report.qv2", "-cmd_p2=Gr1"}, 0, "\"9999\" Account without grouping"},
        {{"-cmd_p1=report.qv2", "-cmd_p2=Gr1", "-cmd_op=Ad"}, 0, nullptr},
        {{"-cmd_p1=missing.qv2", "-cmd_p2=Gr1"}, 11, "\"missing.qv2\" Accounting report not found"},
        {{"-cmd_p1=reportbooks.qv2"}, 11, "This is not an accounting report file"},
        // A grouping column the Accounts do not have is refused by its name.
        {{"-cmd_p1=report.qv2", "-cmd_p2=NoSuchColumn"}, 11, "\"NoSuchColumn\" Field non found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.front());
        std::vector<std::string> arguments = {"-cmd=acc_externalreport", "-cmd_file=reportbooks.qv2",
                                              "-cmd_exit=1", "-log_file=log.txt"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::string log = ReadBytes(work_ / "log.txt");
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Account without grouping"), std::string::npos) << log;
        }
        if (c.exitCode == 11) {
            EXPECT_EQ(log.rfind("011: ", 0), 0u) << log;
        }
        EXPECT_EQ(ReadBytes(work_ / "reportbooks.qv2"), before);
    }
}

} // namespace
} // namespace e2e
