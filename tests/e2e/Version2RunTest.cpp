// Version-2.02 files from the command line: saved as current files, the old
// file left as it was, the settings untouched, a protected file opened only
// with its password.
#include "CommandLineFixture.h"
#include "OldFile202Writer.h"

namespace e2e {

namespace {

// The description that OldFile202Writer turns into a version-2.02 file. Its two table-101 rows
// carry +10 and -10 in column 9, and the converted file must show them as two different VatCode
// values (A10 and V10), as the last checks of the first test expect.
const char* const kBooks = R"(
kind 100.100
mask on
document 10=VAT due;11=VAT back
decimals 2
table 100
rows
row 1=1000;2=Cash;7=100.00
row 1=3000;2=Sales
table 101
rows
row 1=20260105;2=1;3=Sale;4=1000;5=3000;6=110.00;9=10
row 1=20260106;2=2;3=Refund;4=3000;5=1000;6=20.00;9=-10
)";

// Every settings line that names the rounding of new files.
std::string RoundingSettings(const fs::path& config) {
    // Collects every line, from every regular file anywhere under the settings folder, that
    // mentions Round05Up. It gives an empty string when there is none, so a before-and-after
    // comparison catches any such line a conversion adds or changes.
    std::string lines;
    for (const auto& entry : fs::recursive_directory_iterator(config)) {
        if (!entry.is_regular_file()) continue;
        std::istringstream text(ReadBytes(entry.path()));
        for (std::string line; std::getline(text, line);)
            if (line.find("Round05Up") != std::string::npos) lines += line + "\n";
    }
    return lines;
}

} // namespace

class Version2RunTest : public CommandLineTest {
protected:
    // A failed write is only a non-fatal expectation that prints the writer's error text. The path
    // is returned either way, so later steps still run and fail on their own checks.
    fs::path Write(const std::string& name, const std::string& description) {
        const fs::path path = work_ / name;
        std::string error;
        EXPECT_TRUE(OldFile202Writer::WriteFile(path.string(), description, &error)) << error;
        return path;
    }
    // Returns the program's standard output for one cell. The exit code is not checked, so a
    // failed lookup shows up as a mismatch with the expected text.
    std::string CellOf(const std::string& file, const std::string& table, const std::string& row,
                       const std::string& column) const {
        return Run({"-cmd=get_cell", "-cmd_file=" + file, "-cmd_table=" + table, "-cmd_row=" + row,
                    "-cmd_column=" + column, "-cmd_exit=1"})
            .out;
    }
};

// The converted file gets a new name through -cmd_p1, so old.qv2 can be compared byte for byte
// with the bytes read before the run. Relative paths resolve in work_: the file written there is
// found as "old.qv2", and "../log.txt" lands in its parent, which root_ / "log.txt" reads back.
TEST_F(Version2RunTest, SaveAsWritesACurrentFileAndLeavesTheOldOne) {
    const fs::path old = Write("old.qv2", kBooks);
    const std::string bytes = ReadBytes(old);
    const std::string rounding = RoundingSettings(root_ / "config");
    const ProgramResult saved = Run(
        {"-cmd=file_saveas", "-cmd_file=old.qv2", "-cmd_p1=new.qv2", "-cmd_exit=1", "-log_file=../log.txt"});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // The log of the converting run names the old format version, which shows the file went
    // through a conversion.
    EXPECT_NE(ReadBytes(root_ / "log.txt").find("2.02"), std::string::npos);
    EXPECT_EQ(ReadBytes(old), bytes);
    EXPECT_EQ(RoundingSettings(root_ / "config"), rounding);

    // The new file is of the current format: it opens without a conversion.
    const ProgramResult info = Run({"-cmd=get_tableinfo", "-cmd_file=new.qv2", "-cmd_table=Transactions",
                                    "-cmd_exit=1", "-log_file=../log2.txt"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // Opening the saved file logs no 2.02, so it was read as a current file without converting.
    EXPECT_EQ(ReadBytes(root_ / "log2.txt").find("2.02"), std::string::npos);
    EXPECT_EQ(CellOf("new.qv2", "Transactions", "1", "VatCode"), "A10");
    EXPECT_EQ(CellOf("new.qv2", "Transactions", "2", "VatCode"), "V10");
    EXPECT_EQ(CellOf("new.qv2", "Accounts", "1", "Description"), "Cash");
}

TEST_F(Version2RunTest, AProtectedFileOpensOnlyWithItsPassword) {
    std::string description = kBooks;
    description += "password secret\n";
    Write("locked.qv2", description);
    // A first attempt without -cmd_pw must fail and must not leave a partial out.qv2 behind.
    const ProgramResult refused = Run({"-cmd=file_saveas", "-cmd_file=locked.qv2", "-cmd_p1=out.qv2",
                                       "-cmd_exit=1", "-log_file=../refused.txt"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(fs::exists(work_ / "out.qv2"));
    const std::string log = ReadBytes(root_ / "refused.txt");
    // The password is the cause, named first; the format is fine.
    EXPECT_NE(log.substr(0, log.find('\n')).find("Invalid password"), std::string::npos) << log;
    EXPECT_EQ(log.find("Invalid file format"), std::string::npos) << log;
    const ProgramResult wrong = Run({"-cmd=file_saveas", "-cmd_file=locked.qv2", "-cmd_pw=wrong",
                                     "-cmd_p1=out.qv2", "-cmd_exit=1"});
    // A wrong password gives exit code 4 specifically. With no -log_file given, the messages are
    // read from standard error instead of a log.
    EXPECT_EQ(wrong.exitCode, 4);
    EXPECT_NE(wrong.err.substr(0, wrong.err.find('\n')).find("Invalid password"), std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.err.find("Invalid file format"), std::string::npos) << wrong.err;

    const ProgramResult opened = Run({"-cmd=file_saveas", "-cmd_file=locked.qv2", "-cmd_pw=secret",
                                      "-cmd_p1=out.qv2", "-cmd_exit=1"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_TRUE(fs::exists(work_ / "out.qv2"));
    // The converted file keeps its protection.
    const ProgramResult again = Run({"-cmd=get_tableinfo", "-cmd_file=out.qv2", "-cmd_table=Accounts",
                                     "-cmd_exit=1"});
    // Without the password even a read-only query of the converted file is refused, so the
    // protection carried over into the current format.
    EXPECT_NE(again.exitCode, 0);
    const ProgramResult withPassword = Run({"-cmd=get_tableinfo", "-cmd_file=out.qv2", "-cmd_pw=secret",
                                            "-cmd_table=Accounts", "-cmd_exit=1"});
    EXPECT_EQ(withPassword.exitCode, 0) << withPassword.err;
}

} // namespace e2e
