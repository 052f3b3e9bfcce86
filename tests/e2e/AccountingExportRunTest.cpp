// The whole export of an accounting file run by the built program from the
// command line: the workbook with the tables, the accounts by month, the VAT
// report by quarter and a worksheet per card, read back with xmllint; a
// target that cannot be written fails with 011 and leaves the old file.
#include "CommandLineFixture.h"

namespace e2e {
namespace {

// xmllint's answer for an XPath expression over the file (empty on failure).
std::string XPath(const fs::path& file, const std::string& expression) {
    const std::string command =
        "xmllint --nonet --xpath \"string(" + expression + ")\" '" + file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

using AccountingExportRunTest = CommandLineTest;

TEST_F(AccountingExportRunTest, TheCompanyFileExportsAsAWorkbookWithEveryPart) {
    ASSERT_EQ(std::system("command -v xmllint >/dev/null"), 0) << "xmllint is missing";
    const std::string before = ReadBytes(work_ / "company.qv2");
    const ProgramResult result = Run({"-cmd=export", "-cmd_file=company.qv2", "-cmd_p2=excel",
                                      "-export_include=IMN", "-export_include_ma=1", "-export_include_mv=3",
                                      "-cmd_p1=acc.excel.xml", "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(work_ / "log.txt"), "");
    EXPECT_EQ(ReadBytes(work_ / "company.qv2"), before);
    const fs::path out = work_ / "acc.excel.xml";
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + out.string() + "'").c_str()), 0);

    const std::string sheet = "/*[local-name()='Workbook']/*[local-name()='Worksheet']";
    auto count = [&](const std::string& predicate) {
        return XPath(out, "count(" + sheet + "[" + predicate + "])");
    };
    for (const char* name : {"Accounts", "Transactions", "VatCodes", "VatReport", "AccountsPeriods",
                             "VatReport_1", "VatReport_2", "VatReport_3", "VatReport_4"})
        EXPECT_EQ(count("@*[local-name()='Name']='" + std::string(name) + "'"), "1") << name;
    EXPECT_EQ(count("@*[local-name()='Name']='VatReport_5'"), "0");
    // One worksheet per card, each of its own name.
    const std::string cards = count("starts-with(@*[local-name()='Name'],'AccountCard_')");
    EXPECT_GT(std::stoi(cards), 10) << cards;
    EXPECT_EQ(XPath(out, "count(" + sheet +
                             "[not(@*[local-name()='Name']=preceding-sibling::*/@*[local-name()='Name'])])"),
              XPath(out, "count(" + sheet + ")"));
    // Twelve months, each with its five columns, debit and credit hidden.
    const std::string periods = sheet + "[@*[local-name()='Name']='AccountsPeriods']";
    const std::string accounts = sheet + "[@*[local-name()='Name']='Accounts']";
    const std::string hidden =
        "/*[local-name()='Table']/*[local-name()='Column'][@*[local-name()='Hidden']='1']";
    EXPECT_EQ(std::stoi(XPath(out, "count(" + periods + hidden + ")")) -
                  std::stoi(XPath(out, "count(" + accounts + hidden + ")")),
              24);
    const std::string cell = periods + "//*[local-name()='Cell']";
    auto named = [&](const std::string& name) {
        return XPath(out, "count(" + cell + "[normalize-space(.)='" + name + "'])");
    };
    EXPECT_NE(named("PeriodEnd_12"), "0");
    EXPECT_EQ(named("PeriodEnd_13"), "0");
}

TEST_F(AccountingExportRunTest, ATargetThatCannotBeWrittenFailsWith011AndLeavesTheDocument) {
    fs::create_directory(work_ / "folder.excel.xml");
    for (const char* target : {"folder.excel.xml", "missing/acc.excel.xml", "company.qv2"}) {
        const std::string before = ReadBytes(work_ / "company.qv2");
        const ProgramResult result =
            Run({"-cmd=export", "-cmd_file=company.qv2", "-cmd_p2=excel", "-export_include=IMN",
                 std::string("-cmd_p1=") + target, "-cmd_exit=1", "-log_file=log.txt"});
        EXPECT_EQ(result.exitCode, 11) << target;
        const std::string log = ReadBytes(work_ / "log.txt");
        EXPECT_EQ(log.rfind("011: ", 0), 0u) << target << ": " << log;
        EXPECT_EQ(ReadBytes(work_ / "company.qv2"), before) << target;
    }
    EXPECT_TRUE(fs::is_directory(work_ / "folder.excel.xml"));
    EXPECT_FALSE(fs::exists(work_ / "missing"));
}

} // namespace
} // namespace e2e
