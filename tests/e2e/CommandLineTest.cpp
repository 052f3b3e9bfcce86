// The command language from the command line: the built program run on copies
// of the sample documents, checking its answers, exit codes, logs and files.
#include "CommandLineFixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace e2e;

// The answer is four tab-separated name and value lines, each ended by CRLF; the Accounts table of
// the sample has three rows and three fields.
TEST_F(CommandLineTest, TableInfoIsFourLinesAndTheExitSavesTheSettings) {
    const ProgramResult result =
        Run({"-cmd=get_tableinfo", "-cmd_file=books.qv2", "-cmd_table=Accounts", "-cmd_exit=1"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "LineCount\t3\r\nFieldCount\t3\r\nTableNameXml\tAccounts\r\nTableName\tAccounts\r\n");
    EXPECT_EQ(result.err, "");
    // The document closed at the end went into the recent-file list, which
    // the exit saved with the settings under the config folder.
    bool recentSaved = false;
    // Searches every regular file under the config folder for the document's full path, whatever
    // file name the settings use.
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "config"))
        if (entry.is_regular_file() &&
            ReadBytes(entry.path()).find((work_ / "books.qv2").string()) != std::string::npos)
            recentSaved = true;
    EXPECT_TRUE(recentSaved);
    // Reading a table leaves no backup, lock or log file beside the documents.
    EXPECT_EQ(Listing(work_), (std::set<std::string>{"books.qv2", "company.qv2"}));
}

TEST_F(CommandLineTest, GetCellFindsRowsByKeyAndFormatsOnRequest) {
    // A row given as column=value is found by key, a plain number picks the row by position, and
    // row 0 answers with the column's name.
    EXPECT_EQ(Cell("Transactions", "Doc=17", "Amount"), "1250.00");
    EXPECT_EQ(Cell("Transactions", "Doc=17", "Description"), "Office chairs");
    // get_cell gives the date as stored, eight digits with no separators, while get_line shows the
    // same date with dashes.
    EXPECT_EQ(Cell("Transactions", "3", "Date"), "20240315");
    EXPECT_EQ(Cell("Transactions", "0", "Amount"), "Amount");
    EXPECT_EQ(Cell("Accounts", "Description=Bank", "Account"), "1020");

    // Formatted as the cell editor shows it: the user's decimal mark.
    std::vector<std::string> german = environment_;
    german.push_back("LC_ALL=de_DE.UTF-8");
    german.erase(std::find(german.begin(), german.end(), "LC_ALL=en_US.UTF-8"));
    const ProgramResult formatted =
        RunProgram(kProgram,
                   {"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=Doc=17",
                    "-cmd_column=Amount", "-cmd_op=A", "-cmd_exit=1"},
                   work_.string(), german);
    // With -cmd_op=A the amount comes out as the cell editor shows it, so 1250.00 becomes 1250,00
    // under the German locale.
    EXPECT_EQ(formatted.exitCode, 0);
    EXPECT_EQ(formatted.out, "1250,00");
}

TEST_F(CommandLineTest, MissingRowExitsSevenAndTheLogSaysSo) {
    const ProgramResult result =
        Run({"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=99",
             "-cmd_column=Amount", "-cmd_exit=1", "-log_file=log.txt"});
    // The exit code is the number that leads the error text: 7 for a row that was not found.
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(result.out, "");
    const std::string log = ReadBytes(work_ / "log.txt");
    // rfind with position 0 matches only at the start, so this checks that the log begins with the
    // error line.
    EXPECT_EQ(log.rfind("007: COMMAND ERROR:Row not found\r\n", 0), 0u) << log;
    EXPECT_NE(result.err.find("007: COMMAND ERROR:Row not found"), std::string::npos);
}

// Each case leaves out or spoils one part of a command and expects the exit code that leads its
// error text; empty values count as missing.
TEST_F(CommandLineTest, EveryMissingPartGivesItsNumberedError) {
    // One failing command: its arguments, the exit code expected, and the first line the log must
    // hold.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string errorText;
    };
    const std::vector<Case> cases = {
        {{"-cmd=get_cell", "-cmd_file=nothere.qv2", "-cmd_table=Transactions", "-cmd_row=1",
          "-cmd_column=Doc"},
         4,
         "004: COMMAND ERROR:File not found"},
        {{"-cmd=get_tableinfo", "-cmd_file=books.qv2", "-cmd_table=\"Accounts\""},
         5,
         "005: COMMAND ERROR:Table not found"},
        {{"-cmd=get_tableinfo", "-cmd_file=\"books.qv2", "-cmd_table=Accounts"},
         4,
         "004: COMMAND ERROR:File not found"},
        {{"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Ledger", "-cmd_row=1", "-cmd_column=Doc"},
         5,
         "005: COMMAND ERROR:Table not found"},
        {{"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=1",
          "-cmd_column=Cost"},
         6,
         "006: COMMAND ERROR:Column not found"},
        {{"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=1", "-cmd_column="},
         6,
         "006: COMMAND ERROR:Column not found"},
        {{"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=Doc=99"},
         7,
         "007: COMMAND ERROR:Row not found"},
        {{"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=Doc="},
         7,
         "007: COMMAND ERROR:Row not found"},
        {{"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row="},
         7,
         "007: COMMAND ERROR:Row not found"},
        {{"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=Voucher=17"},
         8,
         "008: COMMAND ERROR:Comparison column not found"},
        // Command names are case-sensitive: nothing takes it, and the text names it as typed.
        {{"-cmd=GET_TABLEINFO", "-cmd_file=books.qv2", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:Unknown command: GET_TABLEINFO"},
        {{"-cmd=get_tableinfo", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:The command get_tableinfo needs a document (-cmd_file)"},
        {{"-cmd=get_tableinfo", "-cmd_file=", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:The command get_tableinfo needs a document (-cmd_file)"},
        {{"-cmd=get_tableinfo", "-cmd_file=books.qv2"},
         11,
         "011: COMMAND ERROR:The command get_tableinfo needs a table (-cmd_table)"},
        // A misspelled switch leaves its key unread: the text names it.
        {{"-cmd=get_tableinfo", "-cmd_fiel=books.qv2", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:The command get_tableinfo needs a document (-cmd_file); Unknown switch: "
         "-cmd_fiel"},
        // A bare file argument is no switch.
        {{"books.qv2", "-cmd=get_tableinfo", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:The command get_tableinfo needs a document (-cmd_file); Not a switch: books.qv2 "
         "(a "
         "document is named with -cmd_file=)"},
        {{"-cmd=get_tablinfo", "-cmd_file=books.qv2", "-cmd_table=Accounts"},
         11,
         "011: COMMAND ERROR:Unknown command: get_tablinfo"},
        {{"-cmd=file_saveas", "-cmd_file=books.qv2"}, 1, "001: COMMAND ERROR:No file given (-cmd_p1)"},
    };
    // Snapshots taken before the cases run, to show afterwards that no failing command wrote
    // beside the document or changed it.
    const std::set<std::string> before = Listing(work_);
    const std::string bytes = ReadBytes(work_ / "books.qv2");
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("-cmd_exit=1");
        // The log lies in the root, one folder above work, so it does not show up in
        // Listing(work_).
        arguments.push_back("-log_file=../log.txt");
        const ProgramResult result = Run(arguments);
        // The first three arguments name the case when the expectation fails.
        EXPECT_EQ(result.exitCode, c.exitCode) << arguments[0] << " " << arguments[1] << " " << arguments[2];
        EXPECT_EQ(result.out, "");
        // Only the first line is compared; since every case expects its own text there, each run
        // has to start the log afresh.
        const std::string log = ReadBytes(root_ / "log.txt");
        // When the log has no CRLF, find gives npos and substr takes the whole text.
        EXPECT_EQ(log.substr(0, log.find("\r\n")), c.errorText) << log;
    }
    // Nothing was written beside the document, and it is unchanged.
    EXPECT_EQ(Listing(work_), before);
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), bytes);
}

// get_line answers with LineNum and then one line for each column, its XML name and value
// separated by a tab.
TEST_F(CommandLineTest, GetLineListsEveryColumnByXmlOrDisplayedName) {
    EXPECT_EQ(Run({"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_row=Doc=17",
                   "-cmd_exit=1"})
                  .out,
              "LineNum\t3\r\nDoc\t17\r\nDate\t2024-03-15\r\nDescription\tOffice chairs\r\nAccount\t1020\r\n"
              "Amount\t1250.00\r\n");
    // A path with blanks arrives whole as one argument.
    fs::copy_file(work_ / "books.qv2", work_ / "my books.qv2");
    // TableInfo names no file in its answer, so the copy with a blank in its name has to answer
    // exactly as the original does.
    EXPECT_EQ(TableInfo("Accounts", "my books.qv2"), TableInfo("Accounts"));
    // Displayed names ignore case; a name with a blank arrives whole when quoted by the shell.
    EXPECT_EQ(Run({"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=open ITEMS", "-cmd_names=a",
                   "-cmd_row=0", "-cmd_exit=1", "-cmd_unknown_key=whatever"})
                  .out,
              "LineNum\t0\r\nDoc\tDoc\r\nDue\tDue date\r\nAmount\tAmount\r\n");
}

TEST_F(CommandLineTest, ImportAppendsMappedRowsResolvedBesideTheDocumentAndSaves) {
    // Columns are matched to the table by header name: Bogus is logged as not found, the $$$
    // column goes unmentioned, and the surrounding blanks of a value are trimmed.
    WriteBytes(work_ / "rows.txt", "Doc\t$$$\tBogus\tAmount\tDescription\n"
                                   "40\tignored\tx\t99.90\t  Desk lamp  \n"
                                   "41\tignored\ty\t12.5\tCables\n");
    // Started from another folder: the import file is found beside the document.
    const ProgramResult result =
        RunIn(root_, {"-cmd=import", "-cmd_file=work/books.qv2", "-cmd_table=Transactions",
                      "-cmd_p1=rows.txt", "-cmd_exit=1", "-log_file=import.log"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(root_ / "import.log"), "\"Bogus\" Field non found\r\n");
    // Five rows plus two imported gives 7; the prefix is 13 characters ("LineCount" is 9, then a
    // tab, one digit and CRLF), which holds for counts of one digit only.
    EXPECT_EQ(TableInfo("Transactions").substr(0, 13), "LineCount\t7\r\n");
    EXPECT_EQ(Cell("Transactions", "Doc=40", "Description"), "Desk lamp");
    // 12.5 is stored with the column's two decimals.
    EXPECT_EQ(Cell("Transactions", "Doc=41", "Amount"), "12.50");
    // Without -cmd_p2 the imported rows are appended after the five rows, so Doc 40 becomes row 6.
    EXPECT_EQ(Cell("Transactions", "6", "Doc"), "40");

    // cmd_p2 names the row the rows go before.
    WriteBytes(work_ / "first.txt", "Doc\tAmount\n1\t5.00\n");
    EXPECT_EQ(Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_p1=first.txt",
                   "-cmd_p2=1", "-cmd_exit=1"})
                  .exitCode,
              0);
    // The row inserted before row 1 takes its place, and Doc 12, row 1 before, moves down to row
    // 2.
    EXPECT_EQ(Cell("Transactions", "1", "Doc"), "1");
    EXPECT_EQ(Cell("Transactions", "2", "Doc"), "12");
}

TEST_F(CommandLineTest, AnUnclosedQuoteTakesNoOtherLineAndItsLineIsLogged) {
    const ProgramResult result = ImportIntoBooks("Doc\tDate\tDescription\tAccount\tAmount\n"
                                                 "101\t20240102\t\"Invoice 7\t1000\t12.50\n"
                                                 "102\t20240103\tRent\t1020\t800.00\n"
                                                 "103\t20240104\t\"Paper\"\t1000\t4.20\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The log repeats the whole line that was read, tabs included, between double quotes, and
    // names its line number in the import file.
    EXPECT_EQ(ReadBytes(work_ / "import.log"),
              "\"101\t20240102\t\"Invoice 7\t1000\t12.50\" "
              "Line 2: a double quote that does not close was read as a character\r\n");
    // All three rows arrive: five plus three gives 8.
    EXPECT_EQ(TableInfo("Transactions").substr(0, 13), "LineCount\t8\r\n");
    const struct {
        const char* doc;
        const char* description;
        const char* amount;
    } rows[] = {{"101", "\"Invoice 7", "12.50"}, {"102", "Rent", "800.00"}, {"103", "Paper", "4.20"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Cell("Transactions", std::string("Doc=") + row.doc, "Description"), row.description);
        EXPECT_EQ(Cell("Transactions", std::string("Doc=") + row.doc, "Amount"), row.amount);
    }
}

// Each case is one imported date and what get_cell must return afterwards; an empty stored value
// means the date was refused and the cell left empty.
TEST_F(CommandLineTest, AnImportedDateThatIsNoDateIsRefusedAsWrittenNamingItsRow) {
    const struct {
        const char* date;
        const char* stored; // empty: refused
    } cases[] = {
        {"1.1.20245", ""},
        {"20245-01-01", ""},
        {"20240230", ""},
        {"00000000", ""},
        {"0", ""},
        {"00.00.0000", ""},
        {".", ""},
        {"/:", ""},
        {"\xef\xbc\x91.\xef\xbc\x91.\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94", ""},
        // More than a date, or marks the reader would drop to find one.
        {"202401055", ""},
        {"20240105.5", ""},
        {"-20240105", ""},
        {"+20240105", ""},
        {"=20240105", ""},
        {"'20240105", ""},
        {"2024..01..05", ""},
        {"2024 01 05", ""},
        {"2024\u221201\u221205", ""},
        {"2024\u201001\u201005", ""},
        {"2024\u201101\u201105", ""},
        {"2024\u201201\u201205", ""},
        {"2024\u201301\u201305", ""},
        {"2024\u201401\u201405", ""},
        {"2024\u201501\u201505", ""},
        {"2024-01\u200B-05", ""},
        {"2024\u200F-01-05", ""},
        // A mark after the last digit.
        {"2024.01.05.", ""},
        {"2024-01-05-", ""},
        {"05.01.2024/", ""},
        {"2024-01-05", "20240105"},
        {"20240105", "20240105"},
        {"2024/01/05", "20240105"},
        {"2024-01-05 10:00:00", "20240105"},
        {"", ""},
    };
    // Doc numbers start at 201 so that every case can be found again by its key.
    std::string text = "Doc\tDate\tAmount\n";
    int doc = 200;
    for (const auto& c : cases)
        text += std::to_string(++doc) + "\t" + c.date + "\t5.00\n";
    // The exit code stays 0 although dates are refused, because refusals are logged for each cell.
    const ProgramResult result = ImportIntoBooks(text);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ReadBytes(work_ / "import.log");
    // The books hold five rows: the imported ones are rows 6 on.
    int row = 5;
    doc = 200;
    for (const auto& c : cases) {
        ++row;
        const std::string where = "Doc=" + std::to_string(++doc);
        EXPECT_EQ(Cell("Transactions", where, "Date"), c.stored) << c.date;
        const std::string place = "[Transactions : Row " + std::to_string(row) + ",Column Date] \"" + c.date;
        // An Invalid date entry is expected exactly when the date was refused and was not empty;
        // an empty date is stored empty with nothing logged.
        EXPECT_EQ(log.find(place + "\" Invalid date") != std::string::npos, !*c.stored && *c.date)
            << c.date << " in " << log;
    }
    // The time after an ISO date is named; the dates read whole are not.
    EXPECT_NE(log.find("Column Date] \"2024-01-05 10:00:00\" Read as 2024-01-05: the time after the date was "
                       "left out"),
              std::string::npos)
        << log;
    // An ISO date with nothing after it is read whole and not named in the log.
    EXPECT_EQ(log.find("\"2024-01-05\""), std::string::npos) << log;
}

TEST_F(CommandLineTest, UnreadableImportExitsThirteenAndChangesNothing) {
    // Snapshot of the rows, to show that no failed import adds one.
    const std::string before = AllLines("Transactions");
    // A folder named like a text file exists but cannot be read as one.
    fs::create_directory(work_ / "folder.txt");
    const std::string unread = "013: COMMAND ERROR:The import file cannot be read: ";
    // The error names the import file by its full path beside the document; an empty -cmd_p1 gives
    // No file given under code 13, where file_saveas gives code 1 for the same text.
    const std::pair<std::string, std::string> cases[] = {
        {"missing.txt", unread + (work_ / "missing.txt").string()},
        {"folder.txt", unread + (work_ / "folder.txt").string()},
        {"", "013: COMMAND ERROR:No file given (-cmd_p1)"},
    };
    for (const auto& [file, firstLine] : cases) {
        const ProgramResult result = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                          "-cmd_p1=" + file, "-cmd_exit=1"});
        EXPECT_EQ(result.exitCode, 13) << file;
        // Compares only the first line of standard error, up to its first line feed.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), firstLine);
    }
    EXPECT_EQ(AllLines("Transactions"), before);
}

TEST_F(CommandLineTest, DeleteLinesRemovesTheRangeAndSavesButNotOnAProtectedTable) {
    // -cmd_p1 is the first row and -cmd_p2 the count, so rows 3 and 4 go and five rows become
    // three.
    const ProgramResult result = Run({"-cmd=deletelines", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                      "-cmd_p1=3", "-cmd_p2=2", "-cmd_exit=1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(TableInfo("Transactions").substr(0, 13), "LineCount\t3\r\n");
    // The Doc values of the rows left, 12, 15 and 30, run together.
    EXPECT_EQ(Cell("Transactions", "1", "Doc") + Cell("Transactions", "2", "Doc") +
                  Cell("Transactions", "3", "Doc"),
              "121530");

    // Snapshots of the protected table and of the whole file, compared after all three refused
    // requests.
    const std::string budget = AllLines("Budget");
    const std::string bytes = ReadBytes(work_ / "books.qv2");
    WriteBytes(work_ / "rows.txt", "Account\tAmount\n3000\t1.00\n");
    // Refused as the grid refuses, with its message; the request itself is
    // handled, so the exit code stays 0.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"-cmd=deletelines", "-cmd_p1=1", "-cmd_p2=1"},
          std::vector<std::string>{"-cmd=import", "-cmd_p1=rows.txt"},
          std::vector<std::string>{"-cmd=import", "-cmd_p1=rows.txt", "-cmd_p2=1", "-cmd_op=A"}}) {
        std::vector<std::string> arguments = command;
        // Appends the common switches, so every request names the Budget table and writes the same
        // log.
        arguments.insert(arguments.end(),
                         {"-cmd_file=books.qv2", "-cmd_table=Budget", "-cmd_exit=1", "-log_file=log.txt"});
        EXPECT_EQ(Run(arguments).exitCode, 0) << command[0];
        // Each run's log holds just this one line, so the import with -cmd_p2 and -cmd_op is
        // refused in the same way as the append.
        EXPECT_EQ(ReadBytes(work_ / "log.txt"), "[Budget] Protected table: cannot add or delete rows\r\n")
            << command[0];
    }
    EXPECT_EQ(AllLines("Budget"), budget);
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), bytes);
}

TEST_F(CommandLineTest, WithoutCmdExitTheRunEndsAsIfItWereGiven) {
    // No display and no window: the change is saved and the program ends.
    const ProgramResult result =
        Run({"-cmd=deletelines", "-cmd_file=books.qv2", "-cmd_table=Accounts", "-cmd_p1=1", "-cmd_p2=1"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(TableInfo("Accounts").substr(0, 13), "LineCount\t2\r\n");
}

TEST_F(CommandLineTest, SaveAsWritesTheCopyAndNothingWithoutATarget) {
    const std::string bytes = ReadBytes(work_ / "books.qv2");
    const ProgramResult refused = Run({"-cmd=file_saveas", "-cmd_file=books.qv2", "-cmd_exit=1"});
    // Without -cmd_p1 save-as gives exit code 1, and no file appears in work.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(Listing(work_), (std::set<std::string>{"books.qv2", "company.qv2"}));
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), bytes);

    const ProgramResult saved =
        Run({"-cmd=file_saveas", "-cmd_file=books.qv2", "-cmd_p1=copy.qv2", "-cmd_exit=1"});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // The copy answers for its table exactly as the document it came from.
    EXPECT_EQ(TableInfo("Accounts", "copy.qv2"), TableInfo("Accounts"));
}

TEST_F(CommandLineTest, LogInAMissingFolderExitsFourteenAndTheCommandStillRuns) {
    // The log cannot be opened because its folder does not exist, yet the command still prints its
    // answer.
    const ProgramResult result =
        Run({"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Accounts", "-cmd_row=1",
             "-cmd_column=Balance", "-cmd_exit=1", "-log_file=nofolder/log.txt"});
    EXPECT_EQ(result.exitCode, 14);
    EXPECT_EQ(result.out, "1500.00");
    // Standard error ends this message with a line feed alone, and names the path as it was given,
    // not resolved.
    EXPECT_EQ(result.err, "014: COMMAND ERROR:The log file cannot be written: nofolder/log.txt\n");
    // The folder of the log path is not created.
    EXPECT_FALSE(fs::exists(work_ / "nofolder"));
}

TEST_F(CommandLineTest, BadDocumentsAndOverlongValuesGiveNumberedErrors) {
    // A folder, 300 bytes that form no document, the first half of a real one, an empty file and a
    // 5000-character name all give the File not found code 4.
    fs::create_directory(work_ / "folder.qv2");
    WriteBytes(work_ / "garbage.qv2", std::string(300, '\x7f'));
    const std::string sample = ReadBytes(work_ / "books.qv2");
    WriteBytes(work_ / "cut.qv2", sample.substr(0, sample.size() / 2));
    WriteBytes(work_ / "empty.qv2", "");
    for (const std::string& file :
         {std::string("folder.qv2"), std::string("garbage.qv2"), std::string("cut.qv2"),
          std::string("empty.qv2"), std::string(5000, 'x') + ".qv2"}) {
        const ProgramResult result =
            Run({"-cmd=get_tableinfo", "-cmd_file=" + file, "-cmd_table=Accounts", "-cmd_exit=1"});
        // Only the first 40 characters of the name are printed, so the failure message of the long
        // name stays short.
        EXPECT_EQ(result.exitCode, 4) << file.substr(0, 40) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // A key of 100000 digits matches no account and gives code 7 like any missing row.
    EXPECT_EQ(Run({"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=Accounts",
                   "-cmd_row=Account=" + std::string(100000, '9'), "-cmd_column=Balance", "-cmd_exit=1"})
                  .exitCode,
              7);
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), sample);
}

// xmllint on a file: its exit code and what it printed.
std::pair<int, std::string> Xmllint(const std::string& arguments) {
    // Runs xmllint through the shell and returns its exit code with standard output and standard
    // error merged.
    std::string output;
    // --nonet keeps xmllint from fetching anything over the network, such as a DTD, while it
    // validates.
    FILE* pipe = popen(("xmllint --nonet " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, output};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // A run that did not end by a normal exit, or a pipe that could not be opened, reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(CommandLineTest, ExportWritesEachFormatBesideTheDocument) {
    // Without xmllint no export can be checked, so the test stops here.
    ASSERT_EQ(Xmllint("--version").first, 0) << "xmllint is missing: install libxml2-utils (scripts/setup)";
    // Each case adds its switches to an export of books.qv2 and names the file written, the
    // xmllint check and its exact output.
    const struct {
        std::vector<std::string> arguments;
        std::string file;
        std::string check;
        std::string expected;
    } kCases[] = {
        {{"-cmd_table=Accounts", "-cmd_p2=excel", "-cmd_p1=accounts.excel.xml"},
         "accounts.excel.xml",
         "--xpath \"string((//*[local-name()='Cell'])[1]/*[local-name()='Data'])\"",
         "TableInfo"},
        {{"-cmd_p2=xml", "-cmd_p1=books.out.xml"}, "books.out.xml", "--xpath \"count(/QV2/Table)\"", "5"},
        {{"-cmd_p2=html", "-cmd_p1=books.out.html"}, "books.out.html", "--valid --noout", ""},
        {{"-cmd_table=Transactions", "-cmd_p2=html", "-cmd_p1=t.html"}, "t.html", "--valid --noout", ""},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> arguments = {"-cmd=export", "-cmd_file=books.qv2", "-cmd_exit=1"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << c.file << result.err;
        ASSERT_TRUE(fs::exists(work_ / c.file)) << c.file;
        const auto lint = Xmllint(c.check + " " + (work_ / c.file).string());
        EXPECT_EQ(lint.first, 0) << c.file << lint.second;
        // xmllint ends an XPath result with a line feed, which is why one is added to a non-empty
        // expectation.
        EXPECT_EQ(lint.second, c.expected.empty() ? "" : c.expected + "\n") << c.file;
    }
}

// The sample's Accounts as an Excel 2003 XML workbook, compared with the
// recorded one (the program's version aside). Each name refers to its range
// by a formula, '=' first, or spreadsheet programs drop it.
TEST_F(CommandLineTest, TheExcelExportOfTheAccountsKeepsItsNamesForSpreadsheetPrograms) {
    ASSERT_EQ(Xmllint("--version").first, 0) << "xmllint is missing: install libxml2-utils (scripts/setup)";
    const ProgramResult result = Run({"-cmd=export", "-cmd_file=books.qv2", "-cmd_table=Accounts",
                                      "-cmd_p2=excel", "-cmd_p1=accounts.excel.xml", "-cmd_exit=1"});
    // Stops here on failure, since the file checks below would fail anyway.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const fs::path file = work_ / "accounts.excel.xml";
    const auto lint = Xmllint("--noout " + file.string());
    EXPECT_EQ(lint.first, 0) << lint.second;
    // The export holds 37 NamedRange elements, and none of them has a RefersTo that does not start
    // with '='.
    EXPECT_EQ(Xmllint("--xpath \"count(//*[local-name()='NamedRange'])\" " + file.string()).second, "37\n");
    EXPECT_EQ(Xmllint("--xpath \"count(//*[local-name()='NamedRange']"
                      "[not(starts-with(@*[local-name()='RefersTo'], '='))])\" " +
                      file.string())
                  .second,
              "0\n");

    std::string bytes = ReadBytes(file);
    // "Orvane 5.0.12" and a line end.
    std::string number = Run({"--version"}).out;
    // Keeps what follows the first space, then strips the line end, leaving only the version
    // number.
    number.erase(0, number.find(' ') + 1);
    number.erase(number.find_last_not_of("\r\n") + 1);
    ASSERT_FALSE(number.empty());
    // Each occurrence of the version is replaced by @VERSION@, so the recorded file stays valid
    // when the version changes; searching again from the same spot never finds the placeholder.
    for (size_t at = bytes.find(number); at != std::string::npos; at = bytes.find(number, at))
        bytes.replace(at, number.size(), "@VERSION@");
    const fs::path recorded = fs::path(ORV_FIXTURES) / "export" / "books-accounts.excel.xml";
    // With ORV_RECORD_EXPORT set, the recorded file is rewritten from this run, and the comparison
    // below then matches.
    if (std::getenv("ORV_RECORD_EXPORT")) WriteBytes(recorded, bytes);
    // EXPECT_TRUE on the comparison keeps a failure from printing the whole workbook.
    EXPECT_TRUE(bytes == ReadBytes(recorded)) << "differs from " << recorded;
}

TEST_F(CommandLineTest, ExportThatCannotWriteExitsElevenAndKeepsEveryFile) {
    fs::create_directory(work_ / "folder.html");
    const std::string books = ReadBytes(work_ / "books.qv2");
    // An absolute path that is a folder, and the document's own name, which resolves beside the
    // document, both have to be refused.
    for (const std::string& target : {(work_ / "folder.html").string(), std::string("books.qv2")}) {
        const ProgramResult result = Run({"-cmd=export", "-cmd_file=books.qv2", "-cmd_p2=html",
                                          "-cmd_p1=" + target, "-cmd_exit=1", "-log_file=log.txt"});
        // A write that cannot be done gives exit code 11.
        EXPECT_EQ(result.exitCode, 11) << target;
        const std::string log = ReadBytes(work_ / "log.txt");
        EXPECT_NE(log.find("Error: saving to disk not possible"), std::string::npos) << log;
        // The log names the folder as given, and names books.qv2 by its full path in work.
        EXPECT_NE(log.find(target == "books.qv2" ? (work_ / "books.qv2").string() : target),
                  std::string::npos)
            << log;
    }
    // The folder stays empty and the document keeps its bytes.
    EXPECT_TRUE(fs::is_empty(work_ / "folder.html"));
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), books);
    // A failed export leaves nothing behind that stops the next one: an
    // accounting file then exports whole, with nothing logged.
    const ProgramResult company = Run({"-cmd=export", "-cmd_file=company.qv2", "-cmd_p2=xml", "-cmd_p1=c.xml",
                                       "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(company.exitCode, 0);
    // The log is empty after this run although the earlier runs filled it, so each run rewrites
    // the log.
    EXPECT_EQ(ReadBytes(work_ / "log.txt"), "");
    // An XML export begins its root element with QV2.
    EXPECT_NE(ReadBytes(work_ / "c.xml").find("<QV2 "), std::string::npos);
}

TEST_F(CommandLineTest, CommandsWithoutTheirSubsystemSayTheyAreNotAvailable) {
    // books.qv2 is not an accounting file, so acc_vatreport has nothing to run on there.
    for (const std::string& command : {std::string("acc_vatreport")}) {
        const ProgramResult result = Run({"-cmd=" + command, "-cmd_file=books.qv2", "-cmd_p1=out.html",
                                          "-cmd_p2=html", "-cmd_exit=1", "-log_file=log.txt"});
        EXPECT_EQ(result.exitCode, 11) << command;
        const std::string log = ReadBytes(work_ / "log.txt");
        // The log holds two lines: the numbered command error, then the command named in quotes
        // with the same text.
        EXPECT_EQ(log, "011: COMMAND ERROR:The command is not available in this version: " + command +
                           "\r\n\"" + command + "\" The command is not available in this version\r\n");
        // The output named by -cmd_p1 is never created.
        EXPECT_FALSE(fs::exists(work_ / "out.html"));
    }
}

TEST_F(CommandLineTest, TheVatReportRunsOnAnAccountingFileByItsExactName) {
    // On an accounting file the same command runs with nothing logged.
    const ProgramResult built =
        Run({"-cmd=acc_vatreport", "-cmd_file=company.qv2", "-cmd_exit=1", "-log_file=log.txt"});
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(ReadBytes(work_ / "log.txt"), "");
    const ProgramResult capitals = Run({"-cmd=ACC_VATREPORT", "-cmd_file=company.qv2", "-cmd_exit=1"});
    // Command names are case-sensitive, so the capitals give code 11.
    EXPECT_EQ(capitals.exitCode, 11);
}

TEST_F(CommandLineTest, LastErrorAndLanguageNeedNoDocument) {
    // Without a document, and with no earlier error, get_lasterror prints three tabs and nothing
    // else.
    const ProgramResult lastError = Run({"-cmd=get_lasterror", "-cmd_exit=1"});
    EXPECT_EQ(lastError.exitCode, 0);
    EXPECT_EQ(lastError.out, "\t\t\t");
    // set_language takes xx without complaint and prints nothing.
    const ProgramResult language = Run({"-cmd=set_language", "-cmd_p1=xx", "-cmd_exit=1"});
    EXPECT_EQ(language.exitCode, 0);
    EXPECT_EQ(language.out, "");
}

TEST_F(CommandLineTest, VersionAndUsage) {
    const ProgramResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("Orvane 5.0.", 0), 0u);
    // No arguments at all print the usage text and exit with 0.
    const ProgramResult usage = Run({});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("usage:"), std::string::npos);
    // A bare file name with no command exits with 1 and names the file on standard error.
    const ProgramResult file = Run({"books.qv2"});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_NE(file.err.find("books.qv2"), std::string::npos);
    // A switch that is not the command (one dash too many) runs nothing and says so.
    const ProgramResult noCommand =
        Run({"--cmd=get_tableinfo", "-cmd_file=books.qv2", "-cmd_table=Accounts"});
    EXPECT_EQ(noCommand.exitCode, 1);
    EXPECT_EQ(noCommand.out, "");
    EXPECT_NE(noCommand.err.find("no command"), std::string::npos);
}

// The lines of an answer, without their line ends.
std::vector<std::string> AnswerLines(const std::string& answer) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on CRLF; a final CRLF adds no empty line, since the loop stops when start reaches the
    // end. For "a\r\nb\r\n" the lines are a and b, and an empty answer gives none.
    while (start < answer.size()) {
        const size_t end = answer.find("\r\n", start);
        lines.push_back(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// Every table of the company sample answers get_tableinfo with four lines, the expected row count
// and its XML name, even tables with no rows.
TEST_F(CommandLineTest, CompanyFileTablesAnswerWithTheirXmlNames) {
    struct Case {
        std::string table;
        int rows;
    };
    // The rows the sample describes; Totals holds the twelve rows of a new file.
    const Case cases[] = {{"Accounts", 47}, {"Transactions", 34}, {"Totals", 12},
                          {"VatCodes", 8},  {"AccountCard", 0},   {"VatReport", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const ProgramResult info =
            Run({"-cmd=get_tableinfo", "-cmd_file=company.qv2", "-cmd_table=" + c.table, "-cmd_exit=1"});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        // The four lines of get_tableinfo: LineCount, FieldCount, TableNameXml and TableName.
        const std::vector<std::string> lines = AnswerLines(info.out);
        ASSERT_EQ(lines.size(), 4u) << info.out;
        EXPECT_EQ(lines[0], "LineCount\t" + std::to_string(c.rows));
        EXPECT_EQ(lines[2], "TableNameXml\t" + c.table);
        // Row 0 names every field of the table once, by its XML name.
        const std::vector<std::string> names =
            AnswerLines(Run({"-cmd=get_line", "-cmd_file=company.qv2", "-cmd_table=" + c.table, "-cmd_row=0",
                             "-cmd_exit=1"})
                            .out);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0], "LineNum\t0");
        // Row 0 gives LineNum and then one line for each field, so FieldCount is the number of
        // those lines less one.
        EXPECT_EQ(lines[1], "FieldCount\t" + std::to_string(names.size() - 1));
        std::set<std::string> xmlNames;
        for (size_t i = 1; i < names.size(); ++i)
            xmlNames.insert(names[i].substr(0, names[i].find('\t')));
        // A set as large as the list proves that no XML name is repeated, and the empty name never
        // occurs.
        EXPECT_EQ(xmlNames.size(), names.size() - 1);
        EXPECT_EQ(xmlNames.count(""), 0u);
    }
}

TEST_F(CommandLineTest, CompanyFileRowsAreListedByXmlName) {
    struct Case {
        std::string table;
        std::string row;
        std::vector<std::string> fields;
    };
    // Each case names a row by key and some of the lines its answer must hold; the order is not
    // checked.
    const Case cases[] = {
        {"Transactions",
         "Doc=8",
         {"Date\t2024-02-08", "Doc\t8", "Description\tTwo computers", "AccountDebit\t1520",
          "AccountCredit\t2000", "Amount\t3243.00", "VatCode\tI81", "VatTaxable\t3000.00"}},
        {"Accounts", "Account=2200", {"Account\t2200", "Description\tVAT due", "BClass\t2", "Gr\t200"}},
        {"Accounts", "Group=02", {"Group\t02", "Gr\t00"}},
        {"VatCodes", "VatCode=V81", {"VatCode\tV81", "IsDue\t1", "VatRate\t8.10", "VatAccount\t2200"}},
        {"Totals", "Group=02", {"LineNum\t6", "Group\t02", "Gr\t00", "ReportKeepRows\t1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " " + c.row);
        const ProgramResult line = Run({"-cmd=get_line", "-cmd_file=company.qv2", "-cmd_table=" + c.table,
                                        "-cmd_row=" + c.row, "-cmd_exit=1"});
        EXPECT_EQ(line.exitCode, 0) << line.err;
        const std::vector<std::string> lines = AnswerLines(line.out);
        // Each expected line has to appear whole among the answer's lines.
        for (const std::string& field : c.fields)
            EXPECT_NE(std::find(lines.begin(), lines.end(), field), lines.end()) << field << " in\n"
                                                                                 << line.out;
    }
}

// A segmented code that an import accepts leaves the file open to every
// later command: without a window the open goes on as after Yes, and the log
// says what the file holds. Reading it changes nothing; a recalculation runs.
TEST_F(CommandLineTest, AnImportedSegmentedCodeLeavesTheFileOpenToCommands) {
    // A cash book joins the company file so both kinds of document get a segment code imported.
    fs::copy_file(kSamples / "cashbook.qv2", work_ / "cash.qv2");
    struct Case {
        const char* file;
        const char* rows;
        const char* lineCount;
    } cases[] = {
        {"company.qv2",
         "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
         "20241231\t35\tSegment\t6000:05\t1020\t10.00\n",
         nullptr},
        {"cash.qv2",
         "Date\tDescription\tCategory\tIncome\tExpenses\n"
         "20240320\tRent March\tRENT:05\t\t800.00\n",
         "LineCount\t6\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = TableInfo("Transactions", c.file);
        WriteBytes(work_ / "segment.txt", c.rows);
        const ProgramResult imported = Run({"-cmd=import", "-cmd_file=" + std::string(c.file),
                                            "-cmd_table=Transactions", "-cmd_p1=segment.txt", "-cmd_exit=1"});
        // A failed import would make the checks below meaningless, so the loop stops here.
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        // The file as the import saved it, compared after a later command only reads it.
        const std::string bytes = ReadBytes(work_ / c.file);

        const ProgramResult info = Run({"-cmd=get_tableinfo", "-cmd_file=" + std::string(c.file),
                                        "-cmd_table=Transactions", "-cmd_exit=1", "-log_file=log.txt"});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        // The imported row has to change the table info.
        EXPECT_NE(info.out, before);
        if (c.lineCount) {
            EXPECT_EQ(info.out.substr(0, 13), c.lineCount);
        }
        const std::string log = ReadBytes(work_ / "log.txt");
        // The log names the unsupported features of the file but holds no question, as the open
        // went on without asking.
        EXPECT_NE(log.find("This file contains functionalities of Version 6 that are not fully supported on "
                           "this Version (Sections, Segments)"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Do you want to continue opening the file?"), std::string::npos) << log;
        // Reading the file does not write it back.
        EXPECT_EQ(ReadBytes(work_ / c.file), bytes);

        const ProgramResult recalculated =
            Run({"-cmd=calc_all", "-cmd_file=" + std::string(c.file), "-cmd_exit=1"});
        EXPECT_EQ(recalculated.exitCode, 0) << recalculated.err;
    }
}

// The saved file holds group rows brought up to date after the batch change.
TEST_F(CommandLineTest, BatchChangesSaveTheCompanyWithItsGroupRowsRecalculated) {
    // Joins the Balance of the six group rows with '|'; group 00 answers with an empty balance,
    // hence the doubled bar at the end.
    auto groups = [this] {
        std::string out;
        for (const char* group : {"100", "60", "40", "3", "02", "00"})
            out += Run({"-cmd=get_cell", "-cmd_file=company.qv2", "-cmd_table=Accounts",
                        std::string("-cmd_row=Group=") + group, "-cmd_column=Balance", "-cmd_exit=1"})
                       .out +
                   "|";
        return out;
    };
    // The balances of the sample before any change.
    ASSERT_EQ(groups(), "52465.03|14485.00|12999.07|55774.07|34874.07||");

    // Rows 3 and 4: the January rent (2400.00) and goods of 6485.00 with input VAT.
    const ProgramResult deleted = Run({"-cmd=deletelines", "-cmd_file=company.qv2", "-cmd_table=Transactions",
                                       "-cmd_p1=3", "-cmd_p2=2", "-cmd_exit=1"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    // Taking out the 2400.00 rent moves group 60 from 14485.00 to 12085.00.
    EXPECT_EQ(groups(), "54379.10|12085.00|7000.00|47375.00|26475.00||");

    WriteBytes(work_ / "rent.txt",
               "Date\tAccountDebit\tAccountCredit\tAmount\n20240315\t6000\t1020\t500.00\n");
    const ProgramResult imported = Run({"-cmd=import", "-cmd_file=company.qv2", "-cmd_table=Transactions",
                                        "-cmd_p1=rent.txt", "-cmd_exit=1"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // The 500.00 rent raises groups 60, 3 and 02 by 500 each and lowers group 100 by 500, for
    // example 12085.00 to 12585.00.
    EXPECT_EQ(groups(), "53879.10|12585.00|7000.00|47875.00|26975.00||");
}

// A negative amount imported into a double-entry file turns its row round:
// stored positive on the exchanged accounts, a VAT code with its sign
// changed, the row named in the log; every balance moves by the opposite of
// what the same row with the positive amount moves it by. A row without
// accounts gets no amount rather than one without its sign.
TEST_F(CommandLineTest, ANegativeImportedAmountBooksTheReverseOfThePositiveRow) {
    const std::string header = "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\tVatCode\n";
    // Each @ marks where the sign goes; the N4 row has no accounts.
    const std::string rows = "20240315\tN1\tRent refund\t6000\t1020\t@400.00\t\n"
                             "20240316\tN2\tInvoice cancelled\t1100\t3000\t@1081.00\tV81\n"
                             "20240317\tN3\tPaper returned\t6500\t1000\t@216.20\tM81\n"
                             "20240318\tN4\tNo accounts yet\t\t\t@50.00\t\n";
    // Replaces every @ with the sign given: with an empty sign the search resumes where the mark
    // was, with '-' it resumes at the minus sign, so neither loops for ever.
    const auto withSign = [&rows](const char* sign) {
        std::string text = rows;
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, sign);
        return text;
    };
    // Two copies of the company file, one importing the positive rows and one the negative ones,
    // while company.qv2 keeps the balances from before.
    for (const char* file : {"positive.qv2", "negative.qv2"})
        fs::copy_file(work_ / "company.qv2", work_ / file);
    WriteBytes(work_ / "positive.txt", header + withSign(""));
    WriteBytes(work_ / "negative.txt", header + withSign("-"));
    for (const char* name : {"positive", "negative"}) {
        const std::string stem(name);
        const ProgramResult imported =
            Run({"-cmd=import", "-cmd_file=" + stem + ".qv2", "-cmd_table=Transactions",
                 "-cmd_p1=" + stem + ".txt", "-cmd_exit=1", "-log_file=" + stem + ".log"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
    }
    const auto cell = [this](const std::string& file, const std::string& table, const std::string& row,
                             const std::string& column) {
        return Run({"-cmd=get_cell", "-cmd_file=" + file, "-cmd_table=" + table, "-cmd_row=" + row,
                    "-cmd_column=" + column, "-cmd_exit=1"})
            .out;
    };
    // What the negative file must hold: debit and credit exchanged, amounts positive, VAT codes
    // led by a minus sign, and nothing for the row without accounts.
    const struct {
        const char* doc;
        const char* debit;
        const char* credit;
        const char* amount;
        const char* vatCode;
    } stored[] = {{"N1", "1020", "6000", "400.00", ""},
                  {"N2", "3000", "1100", "1081.00", "-V81"},
                  {"N3", "1000", "6500", "216.20", "-M81"},
                  {"N4", "", "", "", ""}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c.doc);
        const std::string row = std::string("Doc=") + c.doc;
        EXPECT_EQ(cell("negative.qv2", "Transactions", row, "AccountDebit"), c.debit);
        EXPECT_EQ(cell("negative.qv2", "Transactions", row, "AccountCredit"), c.credit);
        EXPECT_EQ(cell("negative.qv2", "Transactions", row, "Amount"), c.amount);
        EXPECT_EQ(cell("negative.qv2", "Transactions", row, "VatCode"), c.vatCode);
    }
    // The sample's 34 rows come first: the imported ones are rows 35 to 38.
    const std::string log = ReadBytes(work_ / "negative.log");
    // Rows 35 to 37 report the exchanged accounts; row 38 reports why its amount was not taken.
    for (const char* named :
         {"[Transactions : Row 35,Column Amount] \"-400.00\" negative amount: debit and "
          "credit accounts exchanged",
          "[Transactions : Row 36,Column Amount] \"-1081.00\" negative amount: debit and "
          "credit accounts exchanged",
          "[Transactions : Row 37,Column Amount] \"-216.20\" negative amount: debit and "
          "credit accounts exchanged",
          "[Transactions : Row 38,Column Amount] \"-50.00\" The direction of a transaction "
          "is given by its debit and credit accounts"})
        EXPECT_NE(log.find(named), std::string::npos) << named << " in " << log;

    // 2200 and 1170 take the VAT of the sale and of the purchase.
    const auto cents = [](const std::string& text) {
        // Works in whole cents so that balances compare exactly: 1081.00 becomes 108100, and an
        // empty answer counts as 0.
        return std::llround(std::strtod(text.c_str(), nullptr) * 100);
    };
    for (const char* account : {"6000", "1020", "1100", "3000", "2200", "6500", "1000", "1170"}) {
        SCOPED_TRACE(account);
        const std::string row = std::string("Account=") + account;
        const long long before = cents(cell("company.qv2", "Accounts", row, "Balance"));
        const long long positive = cents(cell("positive.qv2", "Accounts", row, "Balance"));
        const long long negative = cents(cell("negative.qv2", "Accounts", row, "Balance"));
        // Each account listed has to move under the positive import, so the symmetry below is not
        // met by accounts that never moved.
        EXPECT_NE(positive, before);
        // The negative import moves each balance by the same amount as the positive one, in the
        // opposite direction.
        EXPECT_EQ(negative - before, before - positive);
    }
}

} // namespace

namespace {

using namespace e2e;

// Rows imported into a cash book are posted and get their running balance
// before the file is saved: a second run reads them as a recheck leaves them.
TEST_F(CommandLineTest, ImportIntoACashBookSavesTheRunningBalances) {
    // The import text is a sample of its own, copied beside the cash book.
    fs::copy_file(kSamples / "cashbook.qv2", work_ / "cash.qv2");
    fs::copy_file(kSamples / "cash-transactions.txt", work_ / "cash-transactions.txt");
    auto balance = [this](const std::string& row) {
        return Run({"-cmd=get_cell", "-cmd_file=cash.qv2", "-cmd_table=Transactions", "-cmd_row=" + row,
                    "-cmd_column=Balance", "-cmd_exit=1"})
            .out;
    };
    // The sample's own rows, posted when it was made.
    EXPECT_EQ(balance("5"), "747.30");
    const ProgramResult imported = Run({"-cmd=import", "-cmd_file=cash.qv2", "-cmd_table=Transactions",
                                        "-cmd_p1=cash-transactions.txt", "-cmd_exit=1"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // 747.30 + 310.00 - 12.40.
    EXPECT_EQ(balance("6"), "1057.30");
    // Row 7 takes 12.40 off the 1057.30 of row 6.
    EXPECT_EQ(balance("7"), "1044.90");
    // The AAAA account ends at the running balance of the last row, 1044.90.
    EXPECT_EQ(Run({"-cmd=get_cell", "-cmd_file=cash.qv2", "-cmd_table=Accounts", "-cmd_row=Account=AAAA",
                   "-cmd_column=Balance", "-cmd_exit=1"})
                  .out,
              "1044.90");
}

} // namespace
