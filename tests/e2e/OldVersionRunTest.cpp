// Files of program versions 3.00 and 4.00 saved as current files from the
// command line: the conversion is logged, the copy reopens as a current file
// with the same rows, the old file is left byte for byte and the program's
// new-file defaults stay as they were.
#include "../support/OldFileWriter.h"
#include "CommandLineFixture.h"

namespace {

using namespace e2e;

class OldVersionRunTest : public CommandLineTest {};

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

} // namespace
