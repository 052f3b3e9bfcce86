// Files of program versions 3.00 and 4.00 saved as current files from the
// command line: the conversion is logged, the copy reopens as a current file
// with the same rows, the old file is left byte for byte and the program's
// new-file defaults stay as they were.
#include "../support/OldFile202Writer.h"
#include "../support/OldFileWriter.h"
#include "CommandLineFixture.h"

namespace {

using namespace e2e;

class OldVersionRunTest : public CommandLineTest {};

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// A double-entry file of the version: an account, a transaction, and (4.00)
// the tables and parameter rows a 4.00 file carries.
std::string OldDoubleEntry(int version) {
    auto table = [&](int id, const std::string& columns, const std::string& rows) {
        std::string s = "1 1111\n2 1110\n3 1 1=" + std::to_string(id) + "; 10=1; 11=1; 12=1\n2 1 1=0\n";
        s += "2 1106\n3 1 1=1\n3 1104\n4 1 1=Base; 2=1; 3=1\n" + columns;
        const std::string list = "2 1102\n3 1 2=1; 3=1\n" + rows;
        if (version == 300) s += "2 1102\n3 1 2=0; 3=2\n";
        s += list;
        if (version == 400) s += "2 1102\n3 1 2=0; 3=2\n";
        return s;
    };
    std::string s = "header 100 100 " + std::to_string(version) + "\n0 1102\n1 1 1=103\n1 1103\n";
    s += "2 1 10=Firm; 20=2\n";
    s += table(100, "4 1105\n5 1 1=Account; 10=11; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n",
               "3 1103\n4 2 11=1000; 12=Cash\n");
    s += table(103, "4 1105\n5 1 1=Date; 10=10; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n",
               "3 1103\n4 2 10=20240105; 12=First\n");
    if (version == 400) {
        s += table(120, "4 1105\n5 1 1=Date; 10=10\n", "");
        s += table(150, "4 1105\n5 1 1=Group; 10=10\n", "");
        s += table(50, "4 1105\n5 1 1=Key; 10=1010\n",
                   "3 1103\n4 2 1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=LangID_current; 1020=0\n");
    }
    return s + "1 9999\n";
}

// The line of the settings file that holds the rounding default.
std::string RoundingSetting(const fs::path& config) {
    for (const auto& entry : fs::recursive_directory_iterator(config)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = ReadBytes(entry.path());
        const size_t at = text.find("Round05Up=");
        if (at != std::string::npos) return text.substr(at, text.find('\n', at) - at);
    }
    return std::string();
}

// Rounding 3 as the user's new-file default, in the settings file's General section.
void SetRoundingSetting(const fs::path& config) {
    for (const auto& entry : fs::recursive_directory_iterator(config)) {
        if (!entry.is_regular_file()) continue;
        std::string text = ReadBytes(entry.path());
        const size_t at = text.find("[General]\n");
        if (at == std::string::npos) continue;
        text.insert(at + 10, "Round05Up=dword:00000003\n");
        WriteBytes(entry.path(), text);
    }
}

TEST_F(OldVersionRunTest, SaveAsWritesACurrentFileAndLeavesTheOldOneAndTheDefaults) {
    // A first run leaves the settings file; its rounding default is then set apart.
    ASSERT_EQ(Run({"-cmd=get_tableinfo", "-cmd_file=books.qv2", "-cmd_table=Accounts", "-cmd_exit=1"}).exitCode, 0);
    SetRoundingSetting(root_ / "config");
    const std::string rounding = "Round05Up=dword:00000003";
    ASSERT_EQ(RoundingSetting(root_ / "config"), rounding);

    for (const int version : {300, 400}) {
        SCOPED_TRACE(version);
        const std::string old = "old" + std::to_string(version) + ".qv2";
        const std::string copy = "new" + std::to_string(version) + ".qv2";
        ASSERT_TRUE(OldFileWriter::WriteText(OldDoubleEntry(version), (work_ / old).string()));
        const std::string bytes = ReadBytes(work_ / old);

        const ProgramResult saved = Run({"-cmd=file_saveas", "-cmd_file=" + old, "-cmd_p1=" + copy,
                                         "-cmd_exit=1", "-log_file=convert.log"});
        EXPECT_EQ(saved.exitCode, 0) << saved.err;
        EXPECT_NE(ReadBytes(work_ / "convert.log").find(version == 300 ? "File conversion from version: 3.00"
                                                                       : "File conversion from version: 4.00"),
                  std::string::npos);
        EXPECT_EQ(ReadBytes(work_ / old), bytes);
        EXPECT_EQ(RoundingSetting(root_ / "config"), rounding);

        // The copy is a current file: it opens without a conversion.
        const ProgramResult cell = Run({"-cmd=get_cell", "-cmd_file=" + copy, "-cmd_table=Transactions",
                                        "-cmd_row=1", "-cmd_column=Description", "-cmd_exit=1",
                                        "-log_file=reopen.log"});
        EXPECT_EQ(cell.exitCode, 0) << cell.err;
        EXPECT_EQ(cell.out, "First");
        EXPECT_EQ(ReadBytes(work_ / "reopen.log").find("File conversion"), std::string::npos);
        EXPECT_EQ(ReadBytes(work_ / copy).substr(12, 4), std::string("\xF4\x01\0\0", 4));
    }
}

// A command cannot ask before an old file is replaced by the current format:
// a save in place (file_save, or the save after a batch import) fails and
// names the old file, which stays byte for byte, without a backup; Save as
// writes a new file.
TEST_F(OldVersionRunTest, ACommandNeverReplacesAnOldFileInPlace) {
    WriteBytes(work_ / "rows.txt", "Date\tDescription\n20240106\tSecond\n");
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    std::string bytes202;
    ASSERT_TRUE(OldFile202Writer::ToBytes(OldFile202Writer::DoubleEntryDescription(3), bytes202));
    cases.push_back({"old202.ac2", bytes202});
    for (const int version : {300, 400}) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(OldFileWriter::FromText(OldDoubleEntry(version), bytes, error)) << error;
        cases.push_back({"old" + std::to_string(version) + ".qv2", bytes});
    }
    cases.push_back({"second_currency.qv2",
                     ReadBytes(fs::path(ORV_FIXTURES) / "../fuzz/corpus/version400_second_currency.qv2")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 100u);
        WriteBytes(work_ / c.name, c.bytes);
        const std::set<std::string> listing = Listing(work_);
        const std::string full = fs::canonical(work_ / c.name).string();
        const std::vector<std::vector<std::string>> commands = {
            {"-cmd=file_save", "-cmd_file=" + c.name},
            {"-cmd=file_saveas", "-cmd_file=" + c.name, "-cmd_p1=" + c.name},
            {"-cmd=import", "-cmd_file=" + c.name, "-cmd_table=Transactions", "-cmd_p1=rows.txt"},
        };
        for (std::vector<std::string> command : commands) {
            SCOPED_TRACE(command[0]);
            command.push_back("-cmd_exit=1");
            command.push_back("-log_file=../save.log");
            const ProgramResult saved = Run(command);
            EXPECT_EQ(saved.exitCode, 11) << saved.err;
            const std::string first = FirstLine(ReadBytes(root_ / "save.log"));
            EXPECT_NE(first.find("A command does not replace a file of an older version"), std::string::npos)
                << first;
            EXPECT_NE(first.find(full), std::string::npos) << first;
            EXPECT_EQ(FirstLine(saved.err), first);
            EXPECT_EQ(ReadBytes(work_ / c.name), c.bytes);
            EXPECT_EQ(Listing(work_), listing);
        }

        const ProgramResult copied = Run({"-cmd=file_saveas", "-cmd_file=" + c.name, "-cmd_p1=copy.qv2",
                                          "-cmd_exit=1"});
        EXPECT_EQ(copied.exitCode, 0) << copied.err;
        EXPECT_EQ(ReadBytes(work_ / c.name), c.bytes);
        const ProgramResult reopened = Run({"-cmd=get_tableinfo", "-cmd_file=copy.qv2",
                                            "-cmd_table=Accounts", "-cmd_exit=1"});
        EXPECT_EQ(reopened.exitCode, 0) << reopened.err;
        EXPECT_EQ(reopened.out.rfind("LineCount\t", 0), 0u) << reopened.out;
        fs::remove(work_ / "copy.qv2");
    }
}

// A protected 3.00 file opened without its password, or with a wrong one,
// says so on the first line: the format is not the cause.
TEST_F(OldVersionRunTest, AProtectedFileNamesThePasswordFirst) {
    std::string text = OldDoubleEntry(300);
    const std::string base = "2 1 10=Firm; 20=2\n";
    ASSERT_NE(text.find(base), std::string::npos);
    text.replace(text.find(base), base.size(), "2 1 10=Firm; 20=2; 21=secret\n");
    ASSERT_TRUE(OldFileWriter::WriteText(text, (work_ / "locked.qv2").string()));
    for (const char* password : {"", "wrong"}) {
        SCOPED_TRACE(password);
        std::vector<std::string> command = {"-cmd=get_tableinfo", "-cmd_file=locked.qv2", "-cmd_table=Accounts",
                                            "-cmd_exit=1"};
        if (*password) command.push_back(std::string("-cmd_pw=") + password);
        const ProgramResult refused = Run(command);
        EXPECT_EQ(refused.exitCode, 4);
        EXPECT_NE(FirstLine(refused.err).find("Invalid password"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.err.find("Invalid file format"), std::string::npos) << refused.err;
    }
    const ProgramResult opened = Run({"-cmd=get_tableinfo", "-cmd_file=locked.qv2", "-cmd_pw=secret",
                                      "-cmd_table=Accounts", "-cmd_exit=1"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
}

} // namespace
