/*
 * Tests the import through outside filter programs. Definition files in an ExternalTools folder
 * name a program. The program runs on the chosen file and leaves its answer in an output file in a
 * temporary folder or on the clipboard, and the import then reads that answer. The fixture points
 * the program-folder lookup at test folders, installs the runner and allows third-party tools,
 * restoring all three in TearDown. The tests cover reading and listing definitions, the arguments
 * passed, programs that are refused, timeouts and cancels that must end the filter's whole process
 * tree, and the clean-up of outputs that other instances left.
 */
#include "ImportFixture.h"
#include "../core/ProcessEnd.h"

#include "accounting/Dlg_ImportaFileModel.h"
#include "accounting/ImportFileChoice.h"
#include "document/FileTypeTriple.h"
#include "document/ProgramFolderLookup.h"
#include "import/AccountingImportRunner.h"
#include "import/ImportFilterDefinition.h"
#include "import/ImportFilterOutput.h"
#include "platform/Shell.h"
#include "platform/test/RecordingClipboard.h"
#include "services/ProgramSettings.h"
#include "services/ProgressDisplay.h"
#include "services/ProgressIndicator.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using FileAnswer = ScriptedAccountingSheets::ImportFileAnswer;
using MovAnswer = ScriptedAccountingSheets::ImportTransactionsAnswer;

// The clipboard another program writes: the filter script leaves its answer
// in a file, which becomes the clipboard's text when it is next read.
class FilterClipboard : public RecordingClipboard {
public:
    explicit FilterClipboard(std::string file) : file_(std::move(file)) {}
    // When the file exists, its bytes become a foreign clipboard change and the file is removed,
    // so each answer is applied once; without the file the recorded text is returned unchanged.
    bool GetText(std::u16string& out) override {
        std::ifstream in(file_, std::ios::binary);
        if (in) {
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ForeignChange(std::u16string(Utf8ToText(bytes).Units()));
            fs::remove(file_);
        }
        return RecordingClipboard::GetText(out);
    }

private:
    std::string file_;
};

class ImportFilterTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        tools_ = Folder() + "/ExternalTools";
        temp_ = Folder() + "/temp";
        fs::create_directories(tools_);
        fs::create_directories(temp_);
        // The temporary folder's mode is replaced with owner read, write and execute only.
        fs::permissions(temp_, fs::perms::owner_all, fs::perm_options::replace);
        // The lookup returns folders with a trailing slash and an empty text for any other kind;
        // capturing this holds until TearDown restores the previous lookup.
        previousLookup_ = SetProgramFolderLookup([this](int kind) {
            if (kind == kProgramFolderKindExternalTools) return Utf8ToText(tools_ + "/");
            if (kind == kProgramFolderKindTemp) return Utf8ToText(temp_ + "/");
            return CStringW();
        });
        previousLauncher_ = SetAccountingImportLauncher(&runner_);
        // The setting is saved before it is switched on so TearDown can restore it; some tests
        // switch it off again.
        previousAllow_ = CurrentProgramSettings().AllowThirdPartiesExternalTools;
        CurrentProgramSettings().AllowThirdPartiesExternalTools = true;
    }
    // Undoes SetUp in reverse order, then lets the base fixture tear down.
    void TearDown() override {
        CurrentProgramSettings().AllowThirdPartiesExternalTools = previousAllow_;
        SetAccountingImportLauncher(previousLauncher_);
        SetProgramFolderLookup(previousLookup_);
        ImportFixture::TearDown();
    }

    // A file under ExternalTools (folders made); its path.
    std::string Tool(const std::string& relative, const std::string& text, bool executable = false) {
        // Writes text as given; when executable is set the mode becomes owner read, write and
        // execute, and otherwise no execute bit is set.
        const fs::path path = fs::path(tools_) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
        return path.string();
    }
    // A filter script that records its arguments beside itself ("<script>.args")
    // and then runs body.
    std::string Script(const std::string& relative, const std::string& body) {
        // Writes each argument on its own line into "<script>.args" through $0, so a test can read
        // the arguments after the script has run.
        return Tool(relative, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body, true);
    }

    bool TempIsEmpty() const { return fs::is_empty(temp_); }

    // The command with the first filter of the kind chosen on file (relative
    // to the private folder, as typed).
    bool ImportThroughFilter(ContBase& logic, const std::string& file,
                             int kind = ImportFileChoice::kKindTransactions) {
        // The transactions answer is queued even when the run should fail before that dialog; such
        // tests check that importTransactionsShown stays empty.
        FileAnswer answer;
        answer.kind = kind;
        answer.formatCode = ImportFileChoice::kFormatOutsideFilter;
        answer.fileName = Utf8ToText(file);
        sheets.ScriptImportFile(answer);
        MovAnswer options;
        options.account = CStringW(u"1020");
        sheets.ScriptImportTransactions(options);
        return logic.ExecuteCommand(ContBase::kCmdImportToAccounting);
    }

    // Two receipt lines as a printf format: the doubled backslashes leave \n in the script, and
    // the shell's printf turns it into real line ends.
    static constexpr const char* kReceipts = "15.03.2024;Sale;100.00;\\n16.03.2024;Fee;;5.00\\n";

    std::string tools_;
    std::string temp_;
    AccountingImportRunner runner_;

private:
    AccountingImportLauncher* previousLauncher_ = nullptr;
    ProgramFolderLookup previousLookup_;
    bool previousAllow_ = false;
};

TEST_F(ImportFilterTest, DefinitionLinesAreReadByTheirRules) {
    // Each case is one definition's text and what it must yield. Without a setting the description
    // falls back to the file name, the show command to 2, the wait to 3 seconds and the task to
    // empty.
    const struct {
        const char* text;
        const char* description;
        int showCommand;
        int waitSeconds;
        const char* task;
    } cases[] = {
        {"SHOWCMD=show\n", "d.ini", 1, 3, ""},
        {"showcmd=Show\n", "d.ini", 2, 3, ""},
        {"description=Bank\r\ndescription.ENU = Bank statement \n", "Bank statement", 2, 3, ""},
        {"description.deu=Bankauszug\ndescription=a=b=c\n", "a", 2, 3, ""},
        {"waitmaxsecond=0\n", "d.ini", 2, 0, ""},
        {"waitmaxsecond=x\n", "d.ini", 2, 0, ""},
        {"waitmaxsecond=-5\n", "d.ini", 2, 0, ""},
        // Seconds times 1000 stay inside an int.
        {"waitmaxsecond=99999999999\n", "d.ini", 2, ImportFilterDefinition::kMaxWaitSeconds, ""},
        {"\xEF\xBB\xBFtask = Import_Transactions\n=orphan\n", "d.ini", 2, 3, "Import_Transactions"},
    };
    // As the cases show: keys match in any case, but only the value "show" gives 1.
    // description.ENU wins over description, spaces trimmed, and description.deu is ignored. A
    // value stops at its next '=' (a=b=c gives a). Zero, non-numeric and negative waits give 0,
    // and huge ones are capped. An empty key is skipped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Tool("d.ini", c.text);
        ImportFilterDefinition definition;
        ASSERT_TRUE(definition.ReadFile(Utf8ToText(path)));
        EXPECT_EQ(Text(definition.GetDescription()), c.description);
        EXPECT_EQ(definition.showCommand, c.showCommand);
        EXPECT_EQ(definition.waitSeconds, c.waitSeconds);
        EXPECT_EQ(Text(definition.task), c.task);
        // Without fileexecute the program path defaults to a fixed file name in the ExternalTools
        // folder.
        EXPECT_EQ(Text(definition.programPath), tools_ + "/pemrix.exe");
    }
    // No definition at all: missing, empty, binary, without '=', a 1 MB line.
    ImportFilterDefinition definition;
    // One object is reused; each failed read leaves it with no settings, whatever it held before.
    EXPECT_FALSE(definition.ReadFile(Utf8ToText(tools_ + "/missing.ini")));
    // The binary case is built with an explicit length of 7, so the bytes after the embedded NUL
    // are kept.
    for (const std::string& text : {std::string(), std::string("a=b\0\x01\x02\xFF", 7), std::string("no setting\n"),
                                    "description=" + std::string(1 << 20, 'x') + "\n"}) {
        EXPECT_FALSE(definition.ReadFile(Utf8ToText(Tool("bad.ini", text))));
        EXPECT_EQ(definition.settings.GetCount(), 0);
    }
}

TEST_F(ImportFilterTest, FiltersAreListedUnderTheKindTheirTaskNames) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // Listed in name order, folders after files, depth first.
    Tool("a.ini", "description=Accounts filter\n");
    Tool("b.ini", "task=Import_Transactions\n");
    Tool("bank/bank.ini", "description=Bank one\ntask=import_transactions\nfilefilter=CSV|*.csv|\n");
    Tool("broken.ini", "");
    Tool("other/bank.ini", "description=Bank two\ntask=import_transactions\n");
    Tool("rates.ini", "task=import_exchangerates\n");
    Tool("readme.txt", "task=import_transactions\n");
    // Gives "name@sort" for each row AppendFilterFormats adds for the kind.
    const auto listed = [&](int kind) {
        ListaContCampo rows;
        runner_.AppendFilterFormats(kind, rows);
        std::vector<std::string> out;
        for (int i = 0; i < rows.GetCount(); ++i) {
            ContCampo row;
            rows.GetAt(i, row);
            CStringW name, sort;
            row.GetText(Dlg_ImportaFileModel::kRowName, name);
            row.GetText(Dlg_ImportaFileModel::kRowSort, sort);
            out.push_back(Text(name) + "@" + Text(sort));
        }
        return out;
    };
    // Sort numbers count readable definitions from 100 in listing order across all kinds: a.ini
    // 100, b.ini 101, rates.ini 102, bank/bank.ini 103, other/bank.ini 104. The empty broken.ini
    // and readme.txt, which is not an .ini, get none.
    EXPECT_EQ(listed(ImportFileChoice::kKindTransactions), std::vector<std::string>({"Bank one@103", "Bank two@104"}));
    // a.ini has no task yet lists under accounts; rates.ini has no description and lists under its
    // file name; b.ini takes a number but lists under none of the four kinds.
    EXPECT_EQ(listed(ImportFileChoice::kKindAccounts), std::vector<std::string>({"Accounts filter@100"}));
    EXPECT_EQ(listed(ImportFileChoice::kKindExchangeRates), std::vector<std::string>({"rates.ini@102"}));
    EXPECT_TRUE(listed(ImportFileChoice::kKindCategories).empty());

    // Two definitions of one name share their settings key.
    EXPECT_EQ(Text(Dlg_ImportaFileModel::SettingsKey2(51, Utf8ToText(tools_ + "/bank/bank.ini"))), "TIPO51bank.ini");
    // The key is TIPO, the format code and the definition's file name without its folder.
    EXPECT_EQ(Text(Dlg_ImportaFileModel::SettingsKey2(51, Utf8ToText(tools_ + "/other/bank.ini"))), "TIPO51bank.ini");

    // The dialog's list ends with them, after the program's own formats.
    FileAnswer cancel;
    cancel.ok = false;
    sheets.ScriptImportFile(cancel);
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    // Both transactions filters appear as format 51, after the document's six formats.
    EXPECT_EQ(sheets.importFileShown[0].formatCodes, std::vector<int>({101, 102, 100, 112, 104, 50, 51, 51}));

    // A folder that loops into itself, or is gone, lists no filter twice or none.
    fs::create_directory_symlink(tools_, tools_ + "/bank/loop");
    // A link from bank/loop back to the tools folder must neither list the filters again nor make
    // the walk endless.
    EXPECT_EQ(listed(ImportFileChoice::kKindTransactions).size(), 2u);
    // Once the folder is gone the listing is empty rather than failing.
    fs::remove_all(tools_);
    EXPECT_TRUE(listed(ImportFileChoice::kKindTransactions).empty());
}

TEST_F(ImportFilterTest, ABankFileComesInThroughTheFilterWithItsArgumentsWhole) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const std::string definition =
        Tool("bank/filter.ini", "task=import_transactions\noutputtype=transactions_simple\n"
                                "fileexecute=conv.sh\nwaitmaxsecond=60\ndescription=Bank CSV\n");
    // The script writes kReceipts to its second argument, the output file.
    const std::string script = Script("bank/conv.sh", std::string("printf '") + kReceipts + "' > \"$2\"\n");
    // A name the shell would take apart and run.
    const std::string input = "my \"bank\" $(touch pwned).csv";
    // The name holds spaces, quotes and a command substitution. Had a shell split or expanded it,
    // the args file would show other pieces and a pwned file would exist.
    WriteFile(input, "whatever the bank writes\n");
    ASSERT_TRUE(ImportThroughFilter(*logic, input));
    EXPECT_EQ(TransactionRows(*logic), 2);
    EXPECT_EQ(UndoSteps(), 1);
    std::vector<std::string> args;
    {
        std::ifstream in(script + ".args");
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
    }
    // Six arguments in order: the input's full path, the output file in the temp folder with the
    // output name prefix, the language, the document's file type, its file name and the
    // definition's path.
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[0], Folder() + "/" + input);
    EXPECT_EQ(args[1].rfind(temp_ + "/" + Text(CStringW(ImportFilterOutput::kNamePrefix)), 0), 0u) << args[1];
    EXPECT_EQ(args[2], "enu");
    EXPECT_EQ(args[3], Text(document->GetFileType().ToText()));
    EXPECT_EQ(args[4], Text(document->GetFileName()));
    EXPECT_EQ(args[5], definition);
    EXPECT_FALSE(fs::exists(Folder() + "/pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(TempIsEmpty()) << "the output file goes after the import";
    // The choice is kept under the filter's own key.
    CStringW kept;
    EXPECT_TRUE(document->GetParamText(kept, u"IMPORTACONTA", u"TIPO51filter.ini", u"FILENAME"));
    EXPECT_EQ(Text(kept), input);
}

TEST_F(ImportFilterTest, AFailingOrRefusedFilterChangesNothingAndLeavesNothingBehind) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    const std::string outside = Folder() + "/outside.sh";
    // Each program that must never run would leave "<program>.ran" if started; every case checks
    // that none of these files appears.
    std::ofstream(outside) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(outside, fs::perms::owner_all, fs::perm_options::replace);
    // ExternalToolsX begins with the folder's own name, so its refusal shows the check is more
    // than a text-prefix test on the path.
    fs::create_directories(Folder() + "/ExternalToolsX");
    const std::string beside = Folder() + "/ExternalToolsX/x.sh";
    std::ofstream(beside) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(beside, fs::perms::owner_all, fs::perm_options::replace);
    // A link inside the folder that leads to a system shell.
    fs::create_symlink("/bin/sh", tools_ + "/sh-link");
    Tool("plain.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    const std::string sleeper = tools_ + "/hang.sh";
    // Each case gives the script body, written only when not empty, the program the definition
    // names, its wait in seconds, and the message code and subject expected.
    const struct {
        const char* name;
        std::string body;
        const char* program;
        int wait;
        int message;
        std::string subject;
    } cases[] = {
        {"refusal", "printf 'error: account 1020 missing\\nmore\\n' > \"$2\"\n", "f.sh", 60, 3159,
         " account 1020 missing"},
        {"no answer", "exit 3\n", "f.sh", 60, 3159, tools_ + "/f.sh"},
        {"too much", "head -c 52428800 /dev/zero > \"$2\"\n", "f.sh", 60, 3159, tools_ + "/f.sh"},
        {"hangs", "sleep 60 &\necho $! > \"$0.pid\"\nwait\n", "hang.sh", 1, 3159, sleeper},
        {"outside", "", "../outside.sh", 60, 9702, outside},
        {"link", "", "sh-link", 60, 9703, tools_ + "/sh-link"},
        {"beside", "", "../ExternalToolsX/x.sh", 60, 9702, beside},
        {"not executable", "", "plain.sh", 60, 9705, tools_ + "/plain.sh"},
    };
    // Messages are cleared first so each case counts only its own; filter.ini is rewritten every
    // time, while earlier scripts stay on disk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(true);
        Tool("filter.ini", std::string("task=import_transactions\nfileexecute=") + c.program +
                               "\nwaitmaxsecond=" + std::to_string(c.wait) + "\n");
        if (!c.body.empty()) Script(c.program, c.body);
        // A first line starting with error: gives 3159 with the rest of that line, leading space
        // included. No answer, 52428800 output bytes, or still running after one second give 3159
        // naming the program.
        EXPECT_FALSE(ImportThroughFilter(*logic, "bank.csv"));
        EXPECT_EQ(CountMessages(c.message), 1);
        EXPECT_EQ(SubjectOf(c.message), c.subject);
        EXPECT_EQ(TransactionRows(*logic), 0);
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_TRUE(TempIsEmpty());
        EXPECT_TRUE(sheets.importTransactionsShown.empty());
        for (const std::string& program : {outside, beside, tools_ + "/plain.sh"})
            EXPECT_FALSE(fs::exists(program + ".ran")) << program;
    }
    // The hangs case's background sleep saved its pid; the import must have ended that child too,
    // within 10 seconds.
    std::ifstream pidFile(sleeper + ".pid");
    long pid = 0;
    ASSERT_TRUE(pidFile >> pid);
    EXPECT_TRUE(EndsWithin(pid_t(pid), std::chrono::seconds(10))) << "the filter's child outlived it";
}

TEST_F(ImportFilterTest, WithoutOutsideToolsOnlyPemrixRuns) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // With the setting off, a program of any other name is refused with 9706 before it starts, so
    // no args file is written.
    CurrentProgramSettings().AllowThirdPartiesExternalTools = false;
    WriteFile("bank.csv", "data\n");
    const std::string answer = std::string("printf '") + kReceipts + "' > \"$2\"\n";
    Script("pemrix.exe.sh", answer);
    Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nfileexecute=pemrix.exe.sh\n");
    EXPECT_FALSE(ImportThroughFilter(*logic, "bank.csv"));
    EXPECT_EQ(SubjectOf(9706), tools_ + "/pemrix.exe.sh");
    EXPECT_FALSE(fs::exists(tools_ + "/pemrix.exe.sh.args"));

    // A script under the default program name, with no fileexecute line, does run with the setting
    // off.
    Script("pemrix.exe", answer);
    Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nwaitmaxsecond=60\n");
    ASSERT_TRUE(ImportThroughFilter(*logic, "bank.csv"));
    EXPECT_EQ(TransactionRows(*logic), 2);
}

TEST_F(ImportFilterTest, TheFilterOptionsChangeHowItIsCalledAndAnswered) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    const std::string clipFile = Folder() + "/clip";
    FilterClipboard clipboard(clipFile);
    const std::string args = tools_ + "/f.sh.args";
    // Joins the first two recorded arguments with "|"; an empty argument shows as nothing on its
    // side of the bar.
    const auto firstArgs = [&] {
        std::ifstream in(args);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        return first + "|" + second;
    };

    // The answer through the clipboard: no output file at all.
    Script("f.sh", "printf 'Date;Description;AccountDebit;AccountCredit;Amount\\n20240315;Sale;1000;1020;7.00\\n' > '" +
                       clipFile + "'\n");
    // With useclipboard the script writes clipFile, which FilterClipboard turns into clipboard
    // text at the next read. The second argument is empty, so no output file is made.
    Tool("filter.ini", "task=import_transactions\nfileexecute=f.sh\nwaitmaxsecond=60\nuseclipboard=TRUE\n");
    ASSERT_TRUE(ImportThroughFilter(*logic, "bank.csv"));
    EXPECT_EQ(firstArgs(), Folder() + "/bank.csv|");
    EXPECT_EQ(TransactionRows(*logic), 1);
    EXPECT_TRUE(TempIsEmpty());
    // The clipboard refused: its error line is the message.
    messages.Clear(true);
    // The error: rule holds for a clipboard answer too.
    Script("f.sh", "printf 'error: account 1020 missing\\n' > '" + clipFile + "'\n");
    EXPECT_FALSE(ImportThroughFilter(*logic, "bank.csv"));
    EXPECT_EQ(SubjectOf(3159), " account 1020 missing");

    // No input file needed: the first argument is empty. Without the
    // setting nothing starts.
    Script("f.sh", "printf 'Date\\tDescription\\tAccountDebit\\tAccountCredit\\tAmount\\n"
                   "20240315\\tFee\\t1000\\t1020\\t3.00\\n' > \"$2\"\n");
    // requireinputfile=FALSE lets Run go with an empty file name; the first argument is then
    // empty, and the rows grow from 1 to 2.
    const std::string definition = Tool("filter.ini", "task=import_transactions\nfileexecute=f.sh\n"
                                                      "waitmaxsecond=60\nrequireinputfile=FALSE\n");
    ImportFileChoice choice;
    choice.formatCode = ImportFileChoice::kFormatOutsideFilter;
    choice.filterDefinitionPath = Utf8ToText(definition);
    sheets.ScriptImportTransactions(MovAnswer{});
    ASSERT_TRUE(runner_.Run(*logic, choice, CStringW()));
    EXPECT_EQ(firstArgs().substr(0, 1), "|");
    EXPECT_EQ(TransactionRows(*logic), 2);
    // The args file is removed so the next check shows whether the script started at all.
    fs::remove(args);
    Tool("filter.ini", "task=import_transactions\nfileexecute=f.sh\nwaitmaxsecond=60\n");
    // Without requireinputfile=FALSE, an empty file name fails before the script starts.
    EXPECT_FALSE(runner_.Run(*logic, choice, CStringW()));
    EXPECT_FALSE(fs::exists(args));

    // Debugged: the output file stays, after a failure too.
    Tool("filter.ini", "task=import_transactions\nfileexecute=f.sh\nwaitmaxsecond=60\ndebug=true\n");
    // With debug=true the output stays: one entry after a success, two after a run whose script
    // exits without an answer. Only the successful run reaches the options dialog, so only it gets
    // a scripted answer.
    sheets.ScriptImportTransactions(MovAnswer{});
    ASSERT_TRUE(runner_.Run(*logic, choice, Utf8ToText(Folder() + "/bank.csv")));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_), fs::directory_iterator()), 1);
    Script("f.sh", "exit 0\n");
    EXPECT_FALSE(runner_.Run(*logic, choice, Utf8ToText(Folder() + "/bank.csv")));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_), fs::directory_iterator()), 2);

    // Receipt/payment output under the accounts kind is still read as transactions.
    for (const auto& entry : fs::directory_iterator(temp_))
        fs::remove_all(entry.path());
    // Temp was emptied just above, so the final TempIsEmpty check concerns this run alone.
    const int before = TransactionRows(*logic);
    Script("f.sh", std::string("printf '") + kReceipts + "' > \"$2\"\n");
    // With no task line this definition is the accounts kind's filter, yet its transactions_simple
    // output still adds two transaction rows.
    Tool("filter.ini", "fileexecute=f.sh\nwaitmaxsecond=60\noutputtype=transactions_simple\n");
    ASSERT_TRUE(ImportThroughFilter(*logic, "bank.csv", ImportFileChoice::kKindAccounts));
    EXPECT_EQ(TransactionRows(*logic), before + 2);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ImportFilterTest, EachRefusedProgramNamesItsOwnCauseOnItsFirstLine) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    const std::string outside = Folder() + "/outside.sh";
    std::ofstream(outside) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(outside, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_symlink(outside, tools_ + "/out-link");
    fs::create_symlink(tools_ + "/gone.sh", tools_ + "/dangling");
    Tool("plain.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    // A folder with a program-like name, for the folder case.
    fs::create_directories(tools_ + "/folder.exe");
    Script("other.sh", "touch \"$0.ran\"\n");
    const struct {
        const char* name;
        const char* program;
        bool allowOutsideTools;
        std::string subject;
        const char* line;
    } cases[] = {
        {"missing", "missing.sh", true, tools_ + "/missing.sh", "File not found: cannot load"},
        {"dangling link", "dangling", true, tools_ + "/dangling", "File not found: cannot load"},
        {"parent folder", "../outside.sh", true, outside,
         "Not started: the filter program lies outside the ExternalTools folder"},
        {"link out", "out-link", true, tools_ + "/out-link",
         "Not started: the filter program is a link that leads out of the ExternalTools folder"},
        {"no execute bit", "plain.sh", true, tools_ + "/plain.sh",
         "Not started: the filter program has no execute permission"},
        {"folder", "folder.exe", true, tools_ + "/folder.exe",
         "Not started: the filter program is a folder or no regular file"},
        {"name without the setting", "other.sh", false, tools_ + "/other.sh",
         "Not started: only pemrix.exe runs as a filter unless the setting AllowThirdPartiesExternalTools "
         "allows other programs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(true);
        // Set per case; only the last case turns it off, and TearDown restores it.
        CurrentProgramSettings().AllowThirdPartiesExternalTools = c.allowOutsideTools;
        Tool("filter.ini",
             std::string("task=import_transactions\nfileexecute=") + c.program + "\nwaitmaxsecond=60\n");
        EXPECT_FALSE(ImportThroughFilter(*logic, "bank.csv"));
        ASSERT_EQ(messages.GetCount(), 1);
        CStringW all;
        messages.GetMessagesText(all);
        const std::string text = Text(all);
        // Only the message text's first line is compared: the quoted subject, a space and the
        // cause.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "\"" + c.subject + "\" " + c.line);
        EXPECT_EQ(TransactionRows(*logic), 0);
        for (const std::string& program : {outside, tools_ + "/plain.sh", tools_ + "/other.sh"})
            EXPECT_FALSE(fs::exists(program + ".ran")) << program;
    }
}

// A filter's process tree as it leaves it: a child that left the filter's
// session writes "pid session" into "<script>.tree" before the filter ends.
constexpr const char* kSessionLeaver = "setsid sh -c 'echo $$ $(cut -d\" \" -f6 /proc/$$/stat) > \"$1.tmp\" "
                                       "&& mv \"$1.tmp\" \"$1\"; exec sleep 60' "
                                       "leaver \"$0.tree\" &\n"
                                       "while [ ! -s \"$0.tree\" ]; do sleep 0.01; done\n";

// Reads the "pid session" line that kSessionLeaver renames into place, so it is never half
// written; 0 means the file is missing or unreadable.
pid_t TreeChild(const std::string& script, long* session = nullptr) {
    std::ifstream in(script + ".tree");
    long pid = 0, sid = 0;
    if (!(in >> pid >> sid)) return 0;
    if (session) *session = sid;
    return pid_t(pid);
}

// Ends a process a failing test left running.
void EndLeftOver(pid_t pid) {
    // Skips pids of 0 or below, since kill would then signal a process group or every process.
    // Otherwise it sends SIGKILL when EndsWithin with no wait gives false.
    if (pid > 0 && !EndsWithin(pid, std::chrono::milliseconds(0))) kill(pid, SIGKILL);
}

TEST_F(ImportFilterTest, AChildThatLeftTheFiltersSessionEndsWithTheImport) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    const std::string script =
        Script("bank.sh", std::string(kSessionLeaver) + "printf '" + kReceipts + "' > \"$2\"\n");
    Tool("filter.ini",
         "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\nwaitmaxsecond=60\n");
    ASSERT_TRUE(ImportThroughFilter(*logic, "bank.csv"));
    EXPECT_EQ(TransactionRows(*logic), 2);
    long session = 0;
    // The child wrote its own pid and session id; equal values mean setsid made it a session
    // leader, outside the filter's session.
    const pid_t child = TreeChild(script, &session);
    ASSERT_GT(child, 0);
    EXPECT_EQ(session, long(child)) << "the child leads a session of its own";
    EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(10))) << "the child outlived the import";
    // Kills the child only if the import did not end it, so a failing test leaves no sleep 60
    // behind.
    EndLeftOver(child);
}

// A status bar that draws nothing, of a fixed size; what the wait does with
// its Cancel is the scripted displays' own.
class StatusBarDisplay : public ProgressDisplay {
public:
    // A fixed 400 by 20 area with a line height of 16; text width is 7 per character, so 10
    // characters measure 70.
    bool GetArea(ProgressRect& client, int& lineHeight) override {
        client = ProgressRect{0, 0, 400, 20};
        lineHeight = 16;
        return true;
    }
    int GetTextWidth(const CStringW& text) override { return int(text.GetLength()) * 7; }
    void DrawMessage(const ProgressRect&, const CStringW&, int, int) override {}
    void DrawBarFrame(const ProgressRect&) override {}
    void FillBar(const ProgressRect&) override {}
    void RepaintStatusBar() override {}
};

// The status bar of a window, scripted: Cancel is pressed once the filter
// has started its tree; it records what the wait showed.
class CancellingDisplay : public StatusBarDisplay {
public:
    explicit CancellingDisplay(std::string script) : script_(std::move(script)) {}
    // Records each show, with its message, and each hide.
    void ShowCancel(bool shown, const CStringW& message) override {
        shows.push_back(shown ? "shown: " + TextToUtf8(message) : std::string("hidden"));
    }
    // Counts polls, notes the indicator's depth at each one, and presses Cancel once the tree file
    // shows the session-leaving child exists, so the cancel has a detached child to end.
    bool PollCancel() override {
        ++polls;
        if (const ProgressIndicator* indicator = GetProgressIndicator())
            depthWhilePolled = indicator->GetDepth();
        return TreeChild(script_) > 0;
    }

    std::vector<std::string> shows;
    int polls = 0;
    int depthWhilePolled = 0;

private:
    std::string script_;
};

TEST_F(ImportFilterTest, AHangingFilterIsCancelledFromTheWindowWithEverythingItStarted) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    // Hangs far past any test's patience unless it is cancelled.
    const std::string script = Script("hang.sh", std::string(kSessionLeaver) + "sleep 300 &\nwait\n");
    Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nfileexecute=hang.sh\n"
                       "waitmaxsecond=300\n");
    // This display's indicator is installed for the run alone and the previous one restored right
    // after, before any assertion.
    CancellingDisplay display(script);
    ProgressIndicator indicator;
    indicator.SetDisplay(&display);
    ProgressIndicator* previous = SetProgressIndicator(&indicator);
    const auto start = std::chrono::steady_clock::now();
    const bool imported = ImportThroughFilter(*logic, "bank.csv");
    const auto took = std::chrono::steady_clock::now() - start;
    SetProgressIndicator(previous);
    EXPECT_FALSE(imported);
    // Both the wait and the script's sleep are 300 seconds, so ending within 100 shows that the
    // cancel, not the timeout, ended the run.
    EXPECT_LT(took, std::chrono::seconds(100)) << "cancelled, not waited out";
    // The Cancel control is shown once with its text and hidden once at the end.
    EXPECT_EQ(display.shows, (std::vector<std::string>{"shown: The import filter is running", "hidden"}));
    EXPECT_GT(display.polls, 0);
    EXPECT_EQ(display.depthWhilePolled, 1) << "the wait runs inside a progress phase";
    // Back to 0 after the cancel, so the progress phase opened for the wait was closed.
    EXPECT_EQ(indicator.GetDepth(), 0);
    // Message 9701 names the cancelled program's path.
    EXPECT_EQ(CountMessages(9701), 1);
    EXPECT_EQ(SubjectOf(9701), tools_ + "/hang.sh");
    EXPECT_EQ(TransactionRows(*logic), 0);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_TRUE(sheets.importTransactionsShown.empty());
    const pid_t child = TreeChild(script);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(10))) << "the filter's child outlived the cancel";
    EndLeftOver(child);
}

// Another instance of the program: a child process that runs the import
// through the filter and is killed with -9 while the filter waits.
TEST_F(ImportFilterTest, TheOutputOfAKilledInstanceIsHeldWhileItRunsAndGoesAtTheNextStart) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    // The script writes its answer, starts a background sleep and records its pid. It then writes
    // the output path to .tmp and renames it to .ready, so the parent never reads half a line.
    const std::string script = Script(
        "bank.sh", std::string("printf '") + kReceipts +
                       "' > \"$2\"\nsleep 60 &\necho $! > \"$0.pid\"\necho \"$2\" > \"$0.tmp\"\n"
                       "mv \"$0.tmp\" \"$0.ready\"\nwait\n");
    Tool("filter.ini",
         "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\nwaitmaxsecond=120\n");
    // What the clean-up must leave alone: other names, a folder of the naming.
    const std::vector<std::string> others = {"notes.txt", "~orvfilter-abc123.tmp.txt",
                                             "~orvfilter-abc123.tmp", "temp123456.tmp",
                                             "~orvsave-abc123.tmp"};
    for (const std::string& name : others)
        std::ofstream(temp_ + "/" + name) << "keep";
    fs::create_directory(temp_ + "/~orvfilter-dir123.tmp");
    // A folder of the naming without a lock file: a debugged filter's, kept for good.
    fs::create_directory(temp_ + "/~orvfilter-Kept12");
    std::ofstream(temp_ + "/~orvfilter-Kept12/output.txt") << "keep";

    // The forked child plays the other instance; _exit keeps it from running the parent's exit
    // handlers or returning into the test framework.
    const pid_t instance = fork();
    ASSERT_GE(instance, 0);
    if (instance == 0) {
        ImportThroughFilter(*logic, "bank.csv");
        _exit(0);
    }
    // Waits up to 60 seconds for .ready; if it never comes, output stays empty and the assertion
    // below fails after the child is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(script + ".ready") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string output;
    std::getline(std::ifstream(script + ".ready"), output);
    const bool started = !output.empty();
    // A clean-up while the instance runs must leave its output in place.
    if (started) {
        ImportFilterOutput::RemoveLeftOvers(Utf8ToText(temp_));
        EXPECT_TRUE(fs::exists(output)) << "held by the running instance";
    }
    // SIGKILL lets none of the instance's own clean-up run; waitpid reaps it.
    kill(instance, SIGKILL);
    int status = 0;
    waitpid(instance, &status, 0);
    ASSERT_TRUE(started) << "the filter never ran";
    EXPECT_EQ(output.rfind(temp_ + "/~orvfilter-", 0), 0u) << output;
    std::string rows;
    std::getline(std::ifstream(output), rows);
    EXPECT_NE(rows.find("Sale"), std::string::npos) << "the bank rows are there";
    long child = 0;
    // The background sleep must end within 10 seconds, although the instance that started the
    // filter was killed.
    std::ifstream(script + ".pid") >> child;
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(10))) << "the filter's child outlived its instance";
    EndLeftOver(child);

    // A second clean-up, with no instance alive, removes the output and keeps every other name,
    // the folder of the naming and the debugged filter's folder.
    ImportFilterOutput::RemoveLeftOvers(Utf8ToText(temp_));
    EXPECT_FALSE(fs::exists(output)) << "no running instance holds it any more";
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(temp_ + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(temp_ + "/~orvfilter-dir123.tmp"));
    EXPECT_TRUE(fs::exists(temp_ + "/~orvfilter-Kept12/output.txt"));
}

// A filter that writes a new file and renames it over its output, as careful
// writers do, while another instance starts and cleans up. Locks belong to
// open files, not processes, so a clean-up on another thread meets them as
// another instance's would.
TEST_F(ImportFilterTest, AnOutputRenamedIntoPlaceStaysTheImportsWhileAnotherInstanceStarts) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    // The script writes .new, renames it over the output and touches .renamed, then waits for
    // .started, so the filter still runs while the other start cleans up.
    const std::string script =
        Script("bank.sh", std::string("printf '") + kReceipts +
                              "' > \"$2.new\"\nmv \"$2.new\" \"$2\"\ntouch \"$0.renamed\"\n"
                              "while [ ! -e \"$0.started\" ]; do sleep 0.01; done\n");
    Tool(
        "filter.ini",
        "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\nwaitmaxsecond=120\n");
    bool startedMeanwhile = false;
    // Waits up to 60 seconds for the rename, runs RemoveLeftOvers, then lets the script go on;
    // startedMeanwhile records whether the rename came first.
    std::thread otherStart([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(script + ".renamed") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        startedMeanwhile = fs::exists(script + ".renamed");
        ImportFilterOutput::RemoveLeftOvers(Utf8ToText(temp_));
        std::ofstream(script + ".started") << "go";
    });
    const bool imported = ImportThroughFilter(*logic, "bank.csv");
    // Joined before the checks so startedMeanwhile is final.
    otherStart.join();
    EXPECT_TRUE(startedMeanwhile) << "the filter never renamed its output";
    EXPECT_TRUE(imported);
    // No 3159: the renamed output was neither removed nor refused.
    EXPECT_EQ(CountMessages(3159), 0);
    EXPECT_EQ(TransactionRows(*logic), 2);
    EXPECT_TRUE(TempIsEmpty()) << "the output goes when the import ends";
}

// A debugged filter's output stays in the temporary folder: after its
// instance has ended and at the next start.
TEST_F(ImportFilterTest, ADebuggedFiltersOutputOutlivesItsInstanceAndTheNextStart) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    const std::string script = Script("bank.sh", std::string("printf '") + kReceipts + "' > \"$2\"\n");
    Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\n"
                       "waitmaxsecond=60\ndebug=true\n");
    // The forked instance exits 0 only when the import succeeded with two rows; the exit status
    // carries that to the parent.
    const pid_t instance = fork();
    ASSERT_GE(instance, 0);
    if (instance == 0) _exit(ImportThroughFilter(*logic, "bank.csv") && TransactionRows(*logic) == 2 ? 0 : 1);
    // EndsWithin allows up to 60 seconds before waitpid reaps the child and reads its status.
    ASSERT_TRUE(EndsWithin(instance, std::chrono::seconds(60)));
    int status = -1;
    ASSERT_EQ(waitpid(instance, &status, 0), instance);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the instance imported the rows";

    // The second recorded argument is the output path, which must lie in the temp folder.
    std::ifstream args(script + ".args");
    std::string input, output;
    std::getline(args, input);
    std::getline(args, output);
    ASSERT_EQ(output.rfind(temp_ + "/", 0), 0u) << output;
    // A clean-up after the instance has ended must keep the debugged output.
    ImportFilterOutput::RemoveLeftOvers(Utf8ToText(temp_));
    std::string rows;
    std::getline(std::ifstream(output), rows);
    EXPECT_NE(rows.find("Sale"), std::string::npos) << "the output stayed";
}

// A filter that ends or freezes what watches it: its link and its guard.
TEST_F(ImportFilterTest, AFilterThatKillsOrStopsItsWatchersLeavesNothingRunning) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    for (const char* signal : {"KILL", "STOP"}) {
        SCOPED_TRACE(signal);
        messages.Clear(true);
        // The script sets link to its parent's pid and guard to link's parent, the second field
        // after the command name in /proc/<link>/stat. It records both, starts a background sleep,
        // then sends both the loop's signal before writing its answer.
        const std::string script = Script(
            "bank.sh", std::string("link=$PPID\nguard=$(sed 's/.*) //' /proc/$link/stat | cut -d' ' -f2)\n"
                                   "echo $guard $link > \"$0.watchers\"\nsleep 60 &\necho $! > \"$0.pid\"\n"
                                   "kill -") +
                           signal + " $guard $link\nprintf '" + kReceipts + "' > \"$2\"\nwait\n");
        // A one-second wait; for either signal the import must fail with 3159 and end the child.
        Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\n"
                           "waitmaxsecond=1\n");
        EXPECT_FALSE(ImportThroughFilter(*logic, "bank.csv"));
        EXPECT_EQ(CountMessages(3159), 1);
        EXPECT_EQ(TransactionRows(*logic), 0);
        EXPECT_TRUE(TempIsEmpty());
        long child = 0, guard = 0, link = 0;
        std::ifstream(script + ".pid") >> child;
        std::ifstream(script + ".watchers") >> guard >> link;
        ASSERT_GT(child, 0);
        ASSERT_GT(guard, 0);
        const bool ended = EndsWithin(pid_t(child), std::chrono::seconds(10));
        EXPECT_TRUE(ended) << "the filter's child outlived the import";
        // If the child survived, all three processes are killed so none outlives the test.
        if (!ended) {
            for (const long pid : {child, guard, link})
                EndLeftOver(pid_t(pid));
        }
        // The pid files are removed so the next signal's run reads fresh values.
        fs::remove(script + ".pid");
        fs::remove(script + ".watchers");
    }
}

// The status bar of a window while a filter runs, scripted: once the filter
// has started its child, a web link is handed to the desktop (as the help
// does for a link clicked meanwhile), whose opener leaves a browser running;
// at the next poll the filter is told to go on. Cancel is pressed when the
// filter asks for it.
class HandingOffDisplay : public StatusBarDisplay {
public:
    HandingOffDisplay(std::string script, std::string opener)
        : script_(std::move(script)), opener_(std::move(opener)) {}
    void ShowCancel(bool, const CStringW&) override {}
    // A .cancel file presses Cancel. Otherwise, once the filter's child wrote .pid, the link is
    // opened once through opener_, set for that call only and then restored, and the opener's pid
    // becomes browser. The next poll writes .go once so the script goes on.
    bool PollCancel() override {
        if (fs::exists(script_ + ".cancel")) return true;
        if (browser == 0 && fs::exists(script_ + ".pid")) {
            const std::string previous = Shell::DesktopOpener();
            Shell::SetDesktopOpener(opener_);
            if (Shell::OpenWithDesktop("https://example.org/", 60000))
                std::ifstream(opener_ + ".pid") >> browser;
            Shell::SetDesktopOpener(previous);
        } else if (browser > 0 && !told_) {
            std::ofstream(script_ + ".go") << "go";
            told_ = true;
        }
        return false;
    }

    long browser = 0;

private:
    std::string script_;
    std::string opener_;
    bool told_ = false;
};

TEST_F(ImportFilterTest, ABrowserHandedOffWhileAFilterRunsOutlivesTheImport) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    WriteFile("bank.csv", "data\n");
    // The opener leaves a background sleep running and publishes its pid through .tmp and a
    // rename.
    const std::string opener =
        Tool("opener.sh", "#!/bin/sh\nsleep 60 &\necho $! > \"$0.tmp\" && mv \"$0.tmp\" \"$0.pid\"\n", true);
    // Shell text that sets link to the script's parent pid and guard to that parent's parent, read
    // from /proc.
    const std::string watchers = "link=$PPID\nguard=$(sed 's/.*) //' /proc/$link/stat | cut -d' ' -f2)\n";
    // "ends" answers and imports two rows; "kills its watchers" signals KILL and waits; "stops its
    // watchers" signals STOP and touches .cancel, so the next poll presses Cancel.
    const struct {
        const char* name;
        std::string tail;
        bool imported;
    } cases[] = {
        {"ends", std::string("printf '") + kReceipts + "' > \"$2\"\n", true},
        {"kills its watchers", watchers + "kill -KILL $guard $link\nwait\n", false},
        {"stops its watchers", watchers + "kill -STOP $guard $link\ntouch \"$0.cancel\"\nwait\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a sleep, records its pid and waits for .go before its tail, so the
        // browser is always handed off while the filter runs.
        const std::string script =
            Script("bank.sh", "sleep 60 &\necho $! > \"$0.pid\"\nwhile [ ! -e \"$0.go\" ]; do sleep 0.01; done\n" +
                                  c.tail);
        Tool("filter.ini", "task=import_transactions\noutputtype=transactions_simple\nfileexecute=bank.sh\n"
                           "waitmaxsecond=120\n");
        HandingOffDisplay display(script, opener);
        ProgressIndicator indicator;
        indicator.SetDisplay(&display);
        // Installed for this run only and restored before any assertion.
        ProgressIndicator* previous = SetProgressIndicator(&indicator);
        const int rowsBefore = TransactionRows(*logic);
        EXPECT_EQ(ImportThroughFilter(*logic, "bank.csv"), c.imported);
        SetProgressIndicator(previous);
        EXPECT_EQ(TransactionRows(*logic) - rowsBefore, c.imported ? 2 : 0);
        long child = 0;
        std::ifstream(script + ".pid") >> child;
        ASSERT_GT(child, 0);
        ASSERT_GT(display.browser, 0) << "the browser was not handed off";
        const pid_t browser = pid_t(display.browser);
        EXPECT_TRUE(EndsWithin(pid_t(child), std::chrono::seconds(10)))
            << "the filter's child outlived the import";
        // EndsWithin with no wait must be false: the browser still runs, so ending the filter's
        // tree did not reach it.
        EXPECT_FALSE(EndsWithin(browser, std::chrono::milliseconds(0))) << "the browser was ended with the filter";
        EndLeftOver(pid_t(child));
        EndLeftOver(browser);
        // The marker files are removed so the next case's display starts without .pid, .go or
        // .cancel.
        for (const char* kept : {".pid", ".go", ".cancel"})
            fs::remove(script + kept);
        fs::remove(opener + ".pid");
    }
}

} // namespace
