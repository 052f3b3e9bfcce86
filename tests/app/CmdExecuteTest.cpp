// The executor in process: requests run one after another on documents that
// stay open, as over the IPC connection.
#include "AppTestSupport.h"

#include "app/AppDocumentList.h"
#include "app/CCmdExecute.h"
#include "services/MsgMgr.h"
#include "core/LanguageModules.h"
#include "document/DefStrutDatiExport.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

#include <fstream>

namespace {

// Items has three keyed rows, Empty has a column but no rows, and Bare has neither; the table-info
// and row-resolution test compares the three.
const char kBooks[] = R"(document books.qv2
table Items Items
column Doc string key Doc
column Amount amount:2 Amount
column Day date Day
row 1 | 10.00 | 20240101
row 2 | 20.00 | 20240202
row 3 | 30.00 | 20240303
table Empty Empty table
column Note string Note
table Bare Bare
)";

// Two tables whose digests the hash total chains.
const char kHashed[] = R"(document hashed.qv2
table First First
column A string A
column B string B
row a | 1
row b | 2
table Second Second
column X string X
row x
)";

// Both sample files are written before each test, but none is opened; Open returns the document of
// the file_open request, null when it fails.
class CmdExecuteTest : public AppTestBase {
protected:
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kBooks);
        WriteSamples(kHashed);
    }
    OrvCartella* Open(const std::string& file) {
        Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf(file));
        return last_.document;
    }
};

// Counts the documents brought to the front.
class ShowCountingExecutor : public CCmdExecute {
public:
    // Counts the calls of ShowDocument, which file_open makes unless cmd_p1 is noshow.
    int shown = 0;

protected:
    void ShowDocument(OrvCartella&) override { ++shown; }
};

// Builds one answer line as get_line gives it: name, tab, value and CR LF.
std::string Line(const char* name, const std::string& value) {
    return std::string(name) + "\t" + value + "\r\n";
}

TEST_F(CmdExecuteTest, FileInfoFillsTheTableThatGetLineReadsOnTheSameDocument) {
    // fileinfo must run first: it fills the FileInfo table of the same open document, which the
    // later requests read.
    ASSERT_NE(Open("hashed.qv2"), nullptr);
    Run("cmd=fileinfo cmd_file=hashed.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);

    // The hash total chains the tables' digests in table order:
    // MD5(MD5(d + d) + e), d and e the row chains of the two tables, all
    // over UTF-16 little-endian text.
    Run("cmd=get_line cmd_file=hashed.qv2 cmd_table=FileInfo cmd_row=IdXml=HashTotal");
    // A fixed digest of the kHashed text; any change to that sample or to the chaining changes it.
    const std::string total = "631cf918ed7305db65556ae71d5f77f3";
    EXPECT_NE(Answer(last_).find(Line("Value", total) + Line("ValueXml", total)), std::string::npos)
        << Answer(last_);

    // The sections the report gives: base, file, free texts, then one per table.
    Run("cmd=get_tableinfo cmd_file=hashed.qv2 cmd_table=FileInfo");
    // The answer starts with "LineCount" and a tab, ten characters, so stoi reads the row count
    // and stops at the CR.
    const int rows = std::stoi(Answer(last_).substr(10));
    std::string sections;
    std::string lastSection;
    // get_cell rows count from 1; empty and repeated sections are skipped, so each section appears
    // once as long as its rows follow one another.
    for (int row = 1; row <= rows; ++row) {
        Run("cmd=get_cell cmd_file=hashed.qv2 cmd_table=FileInfo cmd_column=SectionXml cmd_row=" +
            std::to_string(row));
        const std::string section = Answer(last_);
        if (section.empty() || section == lastSection) continue;
        sections += section + " ";
        lastSection = section;
    }
    EXPECT_EQ(sections, "Base FreeTexts First Second ");
    Run("cmd=get_line cmd_file=hashed.qv2 cmd_table=FileInfo cmd_row=IdXml=HashComplete");
    // The HashComplete row lies in the section of the first table.
    EXPECT_NE(Answer(last_).find(Line("SectionXml", "First")), std::string::npos);
    EXPECT_NE(Answer(last_).find(Line("ValueXml", "450aa2b54d0ae3974004d1e4e90eeb87")), std::string::npos);
    Run("cmd=get_line cmd_file=hashed.qv2 cmd_table=FileInfo cmd_row=IdXml=FileName");
    // FileName holds the full path the file was opened with.
    EXPECT_NE(Answer(last_).find(Line("ValueXml", PathOf("hashed.qv2"))), std::string::npos);
}

TEST_F(CmdExecuteTest, LastErrorAnswersThePreviousRequestOfTheSameExecutor) {
    Open("books.qv2");
    Run("cmd=get_cell cmd_file=books.qv2 cmd_table=Items cmd_column=Amount cmd_row=99");
    // Row 99 is past the three rows, so the request fails with the row-not-found error.
    EXPECT_EQ(last_.errorCode, CCmdExecute::kErrRowNotFound);
    Run("cmd=get_lasterror");
    // The answer holds the code, the error text and two more fields, separated by tabs.
    EXPECT_EQ(Answer(last_), "7\t007: COMMAND ERROR:Row not found\t\t");
    EXPECT_TRUE(last_.handled);
    // get_lasterror is not a request of its own: asked again it answers the same.
    Run("cmd=get_lasterror");
    EXPECT_EQ(Answer(last_), "7\t007: COMMAND ERROR:Row not found\t\t");
    Run("cmd=get_cell cmd_file=books.qv2 cmd_table=Items cmd_column=Amount cmd_row=2");
    // A successful request replaces the stored error, so the next get_lasterror answers three tabs
    // and nothing else.
    EXPECT_EQ(Answer(last_), "20.00");
    Run("cmd=get_lasterror");
    EXPECT_EQ(Answer(last_), "\t\t\t");
}

TEST_F(CmdExecuteTest, OpenDocumentsAreFoundByPathOrPartOfItAndShownUnlessNoshow) {
    // A separate executor, but the document it opens goes into the application's list, as GetCount
    // shows below.
    ShowCountingExecutor executor;
    CmdExecute_param open = Request("cmd=file_open cmd_file=" + PathOf("books.qv2"));
    executor.Execute(open);
    ASSERT_NE(open.document, nullptr);
    EXPECT_TRUE(open.handled);
    // Without noshow the opened document is shown once.
    EXPECT_EQ(executor.shown, 1);

    CmdExecute_param again = Request("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("books.qv2"));
    executor.Execute(again);
    // Opening an open file again returns the same document, does not show it under noshow and adds
    // nothing to the list.
    EXPECT_EQ(again.document, open.document);
    EXPECT_TRUE(again.handled);
    EXPECT_EQ(executor.shown, 1);
    EXPECT_EQ(app_->GetDocuments()->GetCount(), 1);

    // A part of the path finds the open document for every command but file_open.
    CmdExecute_param info = Request("cmd=get_tableinfo cmd_file=books.qv2 cmd_table=Items");
    executor.Execute(info);
    EXPECT_EQ(info.document, open.document);
    // "LineCount", a tab, "3" and CR LF make 13 characters: the three rows of Items.
    EXPECT_EQ(TextToUtf8(info.answer).substr(0, 13), "LineCount\t3\r\n");
    EXPECT_EQ(executor.shown, 1);
    CmdExecute_param partialOpen = Request("cmd=file_open cmd_file=books.qv2");
    executor.Execute(partialOpen);
    // file_open needs the full path: the part alone is taken, with the file-not-found error and no
    // document.
    EXPECT_EQ(partialOpen.document, nullptr);
    EXPECT_EQ(partialOpen.errorCode, CCmdExecute::kErrFileNotFound);
    EXPECT_TRUE(partialOpen.handled);

    // A request from inside the program does not open files.
    CmdExecute_param notOpen = Request("cmd=get_tableinfo cmd_table=Items cmd_file=" + PathOf("hashed.qv2"));
    executor.Execute(notOpen);
    // get_tableinfo does not open the full path of a file that is not open: the list still holds
    // only books.qv2.
    EXPECT_EQ(notOpen.errorCode, CCmdExecute::kErrFileNotFound);
    EXPECT_EQ(app_->GetDocuments()->GetCount(), 1);
}

TEST_F(CmdExecuteTest, FileCloseClosesAModifiedDocumentWithoutSaving) {
    OrvCartella* document = Open("books.qv2");
    ASSERT_NE(document, nullptr);
    std::ofstream(PathOf("rows.txt")) << "Doc\tAmount\n9\t90.00\n";
    Run("cmd=import cmd_file=books.qv2 cmd_table=Items cmd_p1=rows.txt");
    EXPECT_EQ(last_.errorCode, 0);
    EXPECT_TRUE(document->IsModified());
    Run("cmd=file_close cmd_file=books.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.document, nullptr);
    EXPECT_EQ(app_->GetDocuments()->GetCount(), 0);
    // Opened again, the import is not there.
    Open("books.qv2");
    Run("cmd=get_tableinfo cmd_file=books.qv2 cmd_table=Items");
    // Three rows again, not four: the imported row was never written to the file.
    EXPECT_EQ(Answer(last_).substr(0, 13), "LineCount\t3\r\n");
}

TEST_F(CmdExecuteTest, TableInfoOfEmptyTablesAndRowResolution) {
    Open("books.qv2");
    Run("cmd=get_tableinfo cmd_file=books.qv2 cmd_table=Empty");
    EXPECT_EQ(Answer(last_),
              "LineCount\t0\r\nFieldCount\t1\r\nTableNameXml\tEmpty\r\nTableName\tEmpty table\r\n");
    Run("cmd=get_tableinfo cmd_file=books.qv2 cmd_table=Bare");
    // Bare has no columns, and its field count is answered empty rather than 0.
    EXPECT_EQ(Answer(last_), "LineCount\t0\r\nFieldCount\t\r\nTableNameXml\tBare\r\nTableName\tBare\r\n");

    struct Case {
        const char* row;
        int error;
        const char* answer;
    };
    // Row selectors: a number counts from 1 and 0 answers the column's name; Column=value finds
    // the row holding the value and ignores text after a second '='; an empty value, a number out
    // of range or text that is no number gives 7, and an unknown column name gives 8.
    const Case cases[] = {
        {"0", 0, "Amount"},
        {"3", 0, "30.00"},
        {"Doc=2", 0, "20.00"},
        {"Amount=30.00", 0, "30.00"},
        {"Doc=2=junk", 0, "20.00"},
        {"4", 7, ""},
        {"-1", 7, ""},
        {"Doc=", 7, ""},
        {"", 7, ""},
        {"Nope=1", 8, ""},
        {"x", 7, ""},
    };
    for (const Case& c : cases) {
        // The quotes pass an empty selector as an empty value instead of dropping it.
        Run(std::string("cmd=get_cell cmd_file=books.qv2 cmd_table=Items cmd_column=Amount cmd_row=\"") +
            c.row + "\"");
        EXPECT_EQ(last_.errorCode, c.error) << c.row;
        EXPECT_EQ(Answer(last_), c.answer) << c.row;
    }
    // Displayed names when asked, ignoring case; an empty table has no row 1.
    Run("cmd=get_line cmd_file=books.qv2 cmd_table=\"empty TABLE\" cmd_names=a cmd_row=1");
    EXPECT_EQ(last_.errorCode, CCmdExecute::kErrRowNotFound);
    // Row 0 answers the line number and the names of the columns, here the one column, so an empty
    // table still answers row 0.
    Run("cmd=get_line cmd_file=books.qv2 cmd_table=\"empty TABLE\" cmd_names=a cmd_row=0");
    EXPECT_EQ(Answer(last_), "LineNum\t0\r\nNote\tNote\r\n");
}

TEST_F(CmdExecuteTest, CommandsNobodyTakesAndTheStartupRule) {
    // From outside, not at start-up: nothing takes it and nothing is raised (011 is the caller's).
    Run("cmd=calc_all");
    // Not handled and error 0: the request only says that nobody took it.
    EXPECT_FALSE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);

    // At start-up the request must say that nothing ran, before its log is written.
    const std::string log = PathOf("log.txt");
    CmdExecute_param startup =
        Request("cmd=calc_everything cmd_file=" + PathOf("books.qv2") + " log_file=" + log);
    // Marked as start-up, the unknown command gets kErrNotHandled, and its text is the first line
    // of the log file.
    startup.startupRequest = true;
    app_->GetExecutor().Execute(startup);
    EXPECT_EQ(startup.errorCode, CCmdExecute::kErrNotHandled);
    std::ifstream in(log, std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline drops the LF of the CR LF ending, so the CR stays at the end of the line read.
    EXPECT_EQ(first, "011: COMMAND ERROR:Unknown command: calc_everything\r");
    // Opened by the start-up request, left open without cmd_exit.
    EXPECT_EQ(app_->GetDocuments()->GetCount(), 1);

    // file_close is taken when it closes, after the log.
    CmdExecute_param close = Request("cmd=file_close cmd_file=books.qv2");
    close.startupRequest = true;
    app_->GetExecutor().Execute(close);
    // As a start-up request, file_close is handled once the document is closed, which leaves the
    // list empty.
    EXPECT_TRUE(close.handled);
    EXPECT_EQ(close.errorCode, 0);
    EXPECT_EQ(app_->GetDocuments()->GetCount(), 0);

    // The accounting commands and an export to no known format say why they did not run.
    Open("books.qv2");
    for (const char* command : {"acc_vatreport", "export"}) {
        // Each command is refused with a message whose subject, in first place, is the command's
        // name, and out.xml is never written.
        Run(std::string("cmd=") + command + " cmd_file=books.qv2 cmd_p2=XML cmd_p1=" + PathOf("out.xml"));
        EXPECT_FALSE(last_.handled) << command;
        const MsgMgr* messages = GetMsgMgr();
        ASSERT_GT(messages->GetCount(), 0);
        EXPECT_EQ(TextToUtf8(messages->GetMessage(0)->subject), command);
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.xml")));
}

TEST_F(CmdExecuteTest, AnExportThatCannotWriteNamesItsOwnTargetWhateverCameBefore) {
    ASSERT_NE(Open("books.qv2"), nullptr);
    // A folder with the target's name makes writing out.html fail.
    std::filesystem::create_directory(PathOf("out.html"));
    // Messages of earlier work stay when the caller keeps them (a start-up
    // command, the desktop's open): one without a subject, one about another file.
    MsgMgr* messages = GetMsgMgr();
    messages->ReportPlainText(CStringW(), CStringW(u"started"));
    messages->ReportValue(Utf8ToText(PathOf("other.html")), 3061);
    CmdExecute_param request =
        Request("cmd=export cmd_file=books.qv2 cmd_table=Items cmd_p2=html cmd_p1=" + PathOf("out.html"));
    // With externalCaller false the earlier messages stay, so the error text must come from this
    // export's own message and name out.html, not other.html.
    request.externalCaller = false;
    app_->GetExecutor().Execute(request);
    EXPECT_FALSE(request.handled);
    EXPECT_EQ(request.errorCode, CCmdExecute::kErrNotHandled);
    EXPECT_EQ(TextToUtf8(request.errorText),
              "011: COMMAND ERROR:Error: saving to disk not possible: " + PathOf("out.html"));
    // Nothing was written inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty(PathOf("out.html")));
}

TEST_F(CmdExecuteTest, SetLanguageKeepsTheLanguageWhenNoneMatchesAndTheFileStepsRun) {
    LanguageModules* modules = GetLanguageModules();
    ASSERT_NE(modules, nullptr);
    const int before = modules->GetCurrentLanguage();
    Open("books.qv2");
    // An unknown language code leaves the language unchanged and the request handled; the file and
    // table steps still run, so the missing table gives the table-not-found error.
    Run("cmd=set_language cmd_p1=XX cmd_file=" + PathOf("books.qv2") + " cmd_table=Nothing");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(modules->GetCurrentLanguage(), before);
    // The table step still ran.
    EXPECT_EQ(last_.errorCode, CCmdExecute::kErrTableNotFound);
    Run("cmd=set_language cmd_p1=EN");
    // EN switches the language, and without a file or table the request ends with no error.
    EXPECT_EQ(modules->GetCurrentLanguage(), 9);
    EXPECT_EQ(last_.errorCode, 0);
}

TEST_F(CmdExecuteTest, GridImportRunsOnARequestMadeForItsTable) {
    OrvCartella* document = Open("books.qv2");
    ASSERT_NE(document, nullptr);
    ODTabDati* items = document->GetTable(100);
    ASSERT_NE(items, nullptr);
    std::ofstream(PathOf("rows.txt")) << "Amount\tDoc\n7.5\t7\n8\t8\n";
    const int undoSteps = document->GetUndoHistory().GetUndoCount();

    // The request is built on the document and table directly, with no command string; ImportRows
    // reads the file named in the definition.
    CmdExecute_param request(document, items);
    request.cmd_p2 = CStringW(u"2");
    DefStrutDatiExport definition;
    definition.fileName = CStringW(u"rows.txt");
    app_->GetExecutor().ImportRows(request, definition);
    EXPECT_EQ(request.errorCode, 0);
    // Three rows plus the two imported, all in one undo step.
    EXPECT_EQ(items->GetRowCount(), 5);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), undoSteps + 1);
    CStringW cell;
    // Columns are matched by name, not by position, since the file lists Amount first; 7.5 is
    // stored with the column's two decimals as 7.50.
    items->GetCellText(1, 1010, cell);
    EXPECT_EQ(TextToUtf8(cell), "7");
    items->GetCellText(1, 1020, cell);
    EXPECT_EQ(TextToUtf8(cell), "7.50");

    request.recordUndo = false;
    definition.fileName = CStringW(u"missing.txt");
    app_->GetExecutor().ImportRows(request, definition);
    // A file that cannot be read gives kErrImportNotRead and changes neither the rows nor the undo
    // history.
    EXPECT_EQ(request.errorCode, CCmdExecute::kErrImportNotRead);
    EXPECT_EQ(items->GetRowCount(), 5);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), undoSteps + 1);
}

} // namespace
