// Accounting-report files and the reports a double-entry file builds from
// them (external report, accounts with balance, balance sheet by classes):
// the rows, their order and totals worked out by hand for a small chart.
#include "AccountingDocumentFixture.h"
#include "RecordingWindow.h"

#include "accounting/ContProsp1.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/ProspettoItems.h"
#include "accounting/ProspettoParam.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/FileUtils.h"
#include "document/ColonnaList.h"
#include "document/DerivedTableHost.h"
#include "document/DocumentSaver.h"
#include "document/OperazioneUndo.h"
#include "document/TipoVisteList.h"
#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

constexpr int kGroup = 1010;
constexpr int kAccount = 1011;
constexpr int kBClass = 1013;
constexpr int kGr = 1014;
constexpr int kGr1 = 1015;
constexpr int kTot = 1018;
constexpr int kKeep = 1019;
constexpr int kWithMov = 1020;
constexpr int kOpening = 1024;
constexpr int kReportId = 151;

using Rows = std::vector<std::string>;

// Runs the external-report and report-command tests against one double-entry file, books.qv2, with
// a fixed six-account chart. It also writes a default report file, report.qv2, beside it. A
// derived-table host is installed for the test and restored afterwards.
class AccountingReportTest : public AccountingDocumentFixture {
protected:
    using ReportRow = std::vector<std::pair<int, std::string>>;

    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        // The list of open documents refuses derived tables; the program's host makes them.
        previousHost_ = SetDocumentHost(&derivedTables_);
        books = NewAccounting(100);
        ASSERT_NE(books, nullptr);
        ODTabDati* accounts = books->GetAccounts();
        // Accounts starts empty, so the chart below is the only data and the hand-worked totals
        // hold.
        ClearRows(accounts);
        // Gr1 is the grouping column: 1000, 1100 and 1300 fall in CA, 1200 in REC, 2000 in LIA,
        // and 9999 has no Gr1 and so belongs to no group. With these openings CA sums to 500 + 200
        // + 0 = 700.00 and REC to 300.00.
        AddRow(accounts, {{kAccount, "1000"}, {kGr1, "CA"}, {kOpening, "500.00"}, {kBClass, "1"}});
        AddRow(accounts, {{kAccount, "1100"}, {kGr1, "CA"}, {kOpening, "200.00"}, {kBClass, "1"}});
        AddRow(accounts, {{kAccount, "1200"}, {kGr1, "REC"}, {kOpening, "300.00"}, {kBClass, "1"}});
        // 1300 and 2000 have no opening, so they count as zero-balance accounts and show only when
        // zero balances are included or their group asks for them.
        AddRow(accounts, {{kAccount, "1300"}, {kGr1, "CA"}, {kBClass, "1"}});
        AddRow(accounts, {{kAccount, "2000"}, {kGr1, "LIA"}, {kBClass, "2"}});
        AddRow(accounts, {{kAccount, "9999"}, {kOpening, "10.00"}, {kBClass, "1"}});
        // AddRow writes straight into the row list and skips the edit hooks, so the whole table is
        // rechecked before saving.
        books->RecheckAll();
        // The saved books file is what the report tests later open as the wrong kind of file, and
        // what the move test relocates.
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
        booksDocument = document;
        WriteReport("report.qv2", DefaultReport());
        // Messages from building the fixture are dropped, so each test counts only the messages it
        // causes.
        messages.Clear(false);
    }

    void TearDown() override {
        // Restored before the base TearDown, the reverse of the order SetUp used.
        SetDocumentHost(previousHost_);
        AccountingDocumentFixture::TearDown();
    }

    // CA and REC both sum into AS through Gr, so AS is 700 + 300 = 1000.00. LIA stands alone, and
    // EMPTY has no accounts but carries Keep, so it stays in the report.
    static std::vector<ReportRow> DefaultReport() {
        return {{{kGroup, "CA"}, {kGr, "AS"}},
                {{kGroup, "REC"}, {kGr, "AS"}},
                {{kGroup, "AS"}},
                {{kGroup, "LIA"}},
                {{kGroup, "EMPTY"}, {kKeep, "1"}}};
    }

    // An accounting-report file with the rows, saved under name and closed.
    void WriteReport(const std::string& name, const std::vector<ReportRow>& rows) {
        // Kind 500 gives an accounting-report document, as the first test checks through its kind
        // code.
        OrvCartella* report = list.NewDocument(NewFileDescriptor(100, 500, 100), false);
        ASSERT_NE(report, nullptr);
        auto* logic = dynamic_cast<ContProsp1*>(report->GetAction());
        ASSERT_NE(logic, nullptr);
        ODTabDati* table = logic->GetReportTable();
        // The new file's default row is removed, so the report holds exactly the given rows.
        ClearRows(table);
        for (const ReportRow& row : rows)
            AddRow(table, row);
        // The parent folder is created first, so names such as reports/plan.qv2 can be saved.
        std::filesystem::create_directories(std::filesystem::path(TextToUtf8(Path(name))).parent_path());
        ASSERT_TRUE(DocumentSaver::SaveToPath(*report, Path(name)));
        // The file is closed after saving, so building a report has to read it from disk.
        ASSERT_TRUE(list.CloseDocument(report));
    }

    // Unit 151 of the books; it is null until a report has been opened, and every helper that
    // reads it allows for that.
    ODTabDati* Report() const { return booksDocument->GetTable(kReportId); }

    // The external report of the options; its rows as account or group codes.
    bool Build(ProspettoParam& p) {
        // Opening and computing are two steps; computing runs only on a table the open step gave
        // back.
        ODTabDati* report = books->OpenAccountingReport(p);
        return report && books->ComputeAccountingReport(report, p);
    }
    Rows Labels() const {
        Rows labels;
        const ODTabDati* report = Report();
        for (int i = 0; report && i < report->GetRowCount(); ++i) {
            const std::string account = Cell(report, i, kAccount);
            // Account rows carry an account code and group rows do not, so a group row is labelled
            // by its Group cell. This gives lists such as 1000, 1100, CA.
            labels.push_back(account.empty() ? Cell(report, i, kGroup) : account);
        }
        return labels;
    }
    // Gives -1 when no row has the label, so callers test the result before reading a cell.
    int RowOf(const std::string& label) const {
        const Rows labels = Labels();
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == label) return int(i);
        return -1;
    }
    std::string Opening(const std::string& label) const { return Cell(Report(), RowOf(label), kOpening); }
    std::vector<std::string> Subjects(int textId) const {
        std::vector<std::string> subjects;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId)
                subjects.push_back(TextToUtf8(messages.GetMessage(i)->subject));
        // Sorted, so the comparison does not depend on the order in which the messages were
        // raised.
        std::sort(subjects.begin(), subjects.end());
        return subjects;
    }
    // Only the file and grouping column are set; every other option keeps ProspettoParam's
    // default.
    static ProspettoParam Options(const std::string& file, int groupingColumn) {
        ProspettoParam p;
        p.reportFile = Utf8ToText(file);
        p.groupingColumn = groupingColumn;
        return p;
    }

    HookCountingContDoppia* books = nullptr;
    OrvCartella* booksDocument = nullptr;

private:
    DerivedTableHost derivedTables_;
    DocumentHost* previousHost_ = nullptr;
};

TEST_F(AccountingReportTest, ANewReportFileHasItsTableAndSurvivesASave) {
    OrvCartella* report = list.NewDocument(NewFileDescriptor(100, 500, 100), false);
    ASSERT_NE(report, nullptr);
    // A new file of kind 500 comes with one table, unit 100, keyed on Group, holding a single row,
    // and with its rows saved.
    EXPECT_EQ(report->GetKindCode(), OrvCartella::kKindAccountingReport);
    ODTabDati* table = report->GetTable(100);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(table->GetXmlName()), "AccountingRepor");
    EXPECT_EQ(table->GetKeyColumn(), kGroup);
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_TRUE(table->GetSaveRows());
    const ColonnaList& columns = table->GetBaseColumns();
    // The expected columns in order: number and XML name must both match at each position.
    const std::vector<std::pair<int, std::string>> expected = {{1, "Index"},
                                                               {2, "SysCod"},
                                                               {kGroup, "Group"},
                                                               {1012, "Description"},
                                                               {kGr, "Gr"},
                                                               {kTot, "ReportTotalsOnly"},
                                                               {kKeep, "ReportKeepRows"},
                                                               {kWithMov, "ReportWithMovements"}};
    ASSERT_EQ(columns.GetCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(columns.ColumnAt(int(i))->Number, expected[i].first);
        EXPECT_EQ(Text(columns.ColumnAt(int(i))->GetXmlName()), expected[i].second);
    }

    // Typed text goes through the document's normalization first; the surrounding spaces are
    // trimmed before it is stored.
    CStringW typed(u"  Cash  ");
    report->GetAction()->NormalizeCellText(100, kGroup, typed);
    EXPECT_EQ(Text(typed), "Cash");
    // Written to the row list directly, replacing the default row's group. AddRow then appends a
    // second row, so two rows must come back after reopening.
    table->GetRows().SetCellText(0, kGroup, typed);
    AddRow(table, {{kGroup, "AS"}, {kTot, "1"}});

    const CStringW path = Path("new-report.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*report, path));
    ASSERT_TRUE(list.CloseDocument(report));
    bool wasOpen = false;
    OrvCartella* reopened = list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(reopened, nullptr);
    auto* logic = dynamic_cast<ContProsp1*>(reopened->GetAction());
    ASSERT_NE(logic, nullptr);
    ODTabDati* again = logic->GetReportTable();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRowCount(), 2);
    EXPECT_EQ(Cell(again, 0, kGroup), "Cash");
    EXPECT_EQ(Cell(again, 1, kTot), "1");
    // The reopened table has the same base columns, not only the same rows.
    EXPECT_EQ(again->GetBaseColumns().GetCount(), int(expected.size()));
}

TEST_F(AccountingReportTest, TheRowsOfEachOptionAreThoseWorkedOutByHand) {
    // Each case gives the options, the report file's rows, the labels expected in order, and the
    // accounts reported as having no grouping.
    struct Case {
        const char* name;
        std::function<void(ProspettoParam&)> options;
        std::vector<ReportRow> report;
        Rows rows;
        std::vector<std::string> missingGrouping;
    };
    // DefaultReport with Totals only set on CA: its accounts 1000 and 1100 drop out and only the
    // CA total row remains. 1200 under REC is still listed.
    std::vector<ReportRow> totalsOnCa = DefaultReport();
    totalsOnCa[0].push_back({kTot, "1"});
    // With movements set on LIA: 2000 is listed though its balance is zero, and LIA comes with it.
    std::vector<ReportRow> withMovementsOnLia = DefaultReport();
    withMovementsOnLia[3].push_back({kWithMov, "1"});
    const std::vector<Case> cases = {
        {"defaults",
         [](ProspettoParam&) {},
         DefaultReport(),
         {"1000", "1100", "CA", "1200", "REC", "AS", "EMPTY"},
         {"9999"}},
        // Every account of a matching group is taken: 2000 brings LIA along.
        {"A",
         [](ProspettoParam& p) { p.includeZeroBalance = true; },
         DefaultReport(),
         {"1000", "1100", "1300", "CA", "1200", "REC", "AS", "2000", "LIA", "EMPTY"},
         {"9999"}},
        {"C",
         [](ProspettoParam& p) { p.groupTotalsOnly = true; },
         DefaultReport(),
         {"CA", "REC", "AS", "EMPTY"},
         {"9999"}},
        {"Tot on CA", [](ProspettoParam&) {}, totalsOnCa, {"CA", "1200", "REC", "AS", "EMPTY"}, {"9999"}},
        {"With mov. on LIA",
         [](ProspettoParam&) {},
         withMovementsOnLia,
         {"1000", "1100", "CA", "1200", "REC", "AS", "2000", "LIA", "EMPTY"},
         {"9999"}},
        {"no grouping column",
         [](ProspettoParam& p) { p.groupingColumn = 0; },
         DefaultReport(),
         {"AS", "EMPTY"},
         {"1000", "1100", "1200", "9999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file name is rewritten for each case, so each build reads that case's rows.
        WriteReport("case.qv2", c.report);
        messages.Clear(false);
        ProspettoParam p = Options("case.qv2", kGr1);
        c.options(p);
        ASSERT_TRUE(Build(p));
        EXPECT_EQ(Labels(), c.rows);
        EXPECT_EQ(Subjects(9418), c.missingGrouping);
        // Guarded because Opening reads the row RowOf finds, and RowOf gives -1 for a label that
        // is absent.
        if (RowOf("CA") >= 0) {
            EXPECT_EQ(Opening("CA"), "700.00");
        }
        if (RowOf("REC") >= 0) {
            EXPECT_EQ(Opening("REC"), "300.00");
        }
        // AS sums CA 700 and REC 300 to 1000.00. It is empty only in the no-grouping case, whose
        // two rows are AS and EMPTY.
        EXPECT_EQ(Opening("AS"), c.rows.size() == 2 ? "" : "1000.00");
        // Every row of the built report, account or group, is protected against editing.
        for (int i = 0; i < Report()->GetRowCount(); ++i)
            EXPECT_EQ(Report()->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected) << i;
    }
}

TEST_F(AccountingReportTest, AnAccountRowCopyKeepsItsGroupAndOriginalRow) {
    ProspettoParam p = Options("report.qv2", kGr1);
    ASSERT_TRUE(Build(p));
    const ODTabDati* report = Report();
    const RowRecord* copy = report->GetRows().RowAt(RowOf("1000"));
    EXPECT_EQ(Text(copy->CellText(kGr)), "CA");
    // The source row is the account's index in Accounts: 1000 is row 0 and 1200 is row 2.
    EXPECT_EQ(copy->GetSourceRow(), 0);
    EXPECT_EQ(report->GetRows().RowAt(RowOf("1200"))->GetSourceRow(), 2);
    // The missing grouping is reported at the account's row of Accounts.
    for (int i = 0; i < messages.GetCount(); ++i)
        if (messages.GetMessage(i)->helpId == 9418) {
            // 9999, the account without Gr1, is the sixth row added to Accounts, index 5.
            EXPECT_EQ(messages.GetMessage(i)->row, 5);
        }
    // Unit 151: Accounts views, its own names, rows lead back to Accounts, not saved.
    EXPECT_EQ(Text(report->GetXmlName()), "AccountingReport");
    // The report unit derives from unit 100, is shown with display order 99, and is not saved.
    // Building it leaves the books unmodified.
    EXPECT_EQ(report->GetDerived(), 100);
    EXPECT_EQ(report->GetSourceTable(), 0);
    EXPECT_EQ(report->GetDisplayOrder(), 99);
    EXPECT_TRUE(report->IsShown());
    EXPECT_FALSE(report->IsSaved());
    EXPECT_FALSE(booksDocument->IsModified());
}

TEST_F(AccountingReportTest, EachReportRowHasItsOwnKeyAndARowAddedLaterANewOne) {
    ProspettoParam p = Options("report.qv2", kGr1);
    // Zero balances are included, so all ten rows take part in the key check.
    p.includeZeroBalance = true;
    ASSERT_TRUE(Build(p));
    RigaList& rows = Report()->GetRows();
    std::set<int> keys;
    for (int i = 0; i < rows.GetCount(); ++i)
        keys.insert(rows.RowAt(i)->GetRowKey());
    // As many distinct keys as rows means no two rows share a key.
    EXPECT_EQ(int(keys.size()), rows.GetCount());
    rows.Append(RowRecord(), true);
    // A row appended after the build gets a key none of the built rows had.
    EXPECT_EQ(keys.count(rows.RowAt(rows.GetCount() - 1)->GetRowKey()), 0u);
}

TEST_F(AccountingReportTest, TheGroupingColumnIsFoundByXmlNameThenByName) {
    // The column number is 0 and only the XML name is given; the build must resolve it and write
    // 1015 back into the options.
    ProspettoParam byXml = Options("report.qv2", 0);
    byXml.groupingColumnName = u"Gr1";
    ASSERT_TRUE(Build(byXml));
    EXPECT_EQ(byXml.groupingColumn, kGr1);
    EXPECT_EQ(Labels(), (Rows{"1000", "1100", "CA", "1200", "REC", "AS", "EMPTY"}));

    // A name that is no column would leave every account out: refused, named.
    messages.Clear(true);
    ProspettoParam unknown = Options("report.qv2", 0);
    unknown.groupingColumnName = u"NoSuchColumn";
    // An unknown name fails the build before any account is grouped, so the column stays 0. The
    // only message names the unknown column, and no account is reported for missing grouping.
    EXPECT_FALSE(Build(unknown));
    EXPECT_EQ(unknown.groupingColumn, 0);
    EXPECT_EQ(CountMessages(3056), 1);
    EXPECT_EQ(SubjectOf(3056), "NoSuchColumn");
    EXPECT_EQ(CountMessages(9418), 0);
}

TEST_F(AccountingReportTest, DuplicateGroupsTakeTheirAccountsAtTheFirst) {
    // CA appears twice and the second row carries Keep.
    WriteReport("twice.qv2", {{{kGroup, "CA"}}, {{kGroup, "CA"}, {kKeep, "1"}}, {{kGroup, "REC"}}});
    ProspettoParam p = Options("twice.qv2", kGr1);
    ASSERT_TRUE(Build(p));
    // Accounts 1000 and 1100 come before the first CA only. The second CA is kept but gets none,
    // and row 2 is the first CA with 500 + 200 = 700.00.
    EXPECT_EQ(Labels(), (Rows{"1000", "1100", "CA", "CA", "1200", "REC"}));
    EXPECT_EQ(Cell(Report(), 2, kOpening), "700.00");
}

TEST_F(AccountingReportTest, GroupsSummingIntoEachOtherLeaveNoReport) {
    // CA sums into AS and AS into CA.
    WriteReport("loop.qv2", {{{kGroup, "CA"}, {kGr, "AS"}}, {{kGroup, "AS"}, {kGr, "CA"}}});
    ProspettoParam p = Options("loop.qv2", kGr1);
    EXPECT_FALSE(Build(p));
    EXPECT_GE(CountMessages(3021), 1);
    // The report table still exists after the refusal but holds no rows.
    EXPECT_EQ(Report()->GetRowCount(), 0);
}

TEST_F(AccountingReportTest, WrongReportFilesGiveTheirMessageAndNoTable) {
    // A folder named like a report file.
    ASSERT_TRUE(CreateFolder(Path("folder.qv2")));
    {
        // A file with the report's extension whose bytes are no document.
        std::ofstream garbage(TextToUtf8(Path("garbage.qv2")), std::ios::binary);
        garbage << "this is no document";
    }
    // Another double-entry file, not open.
    OrvCartella* other = list.NewDocument(NewFileDescriptor(100, 100, 100), false);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*other, Path("other.qv2")));
    ASSERT_TRUE(list.CloseDocument(other));

    // A report file with a password: no one can type it during the report.
    OrvCartella* secret = list.NewDocument(NewFileDescriptor(100, 500, 100), false);
    ASSERT_NE(secret, nullptr);
    secret->GetBaseData().SetPassword(u"Sesam");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*secret, Path("secret.qv2")));
    ASSERT_TRUE(list.CloseDocument(secret));

    struct Case {
        const char* file;
        int message;
    };
    // Expected messages: 9410 for an empty path, a file that does not exist, and a folder; 9419
    // for another double-entry file and for the books themselves. The garbage and password files
    // are checked only for giving some message.
    for (const Case& c :
         {Case{"", 9410}, Case{"missing.qv2", 9410}, Case{"folder.qv2", 9410}, Case{"other.qv2", 9419},
          Case{"books.qv2", 9419}, Case{"garbage.qv2", 0}, Case{"secret.qv2", 0}}) {
        SCOPED_TRACE(c.file);
        messages.Clear(false);
        // Counted before each attempt, so any document opened to read the file must be closed
        // again by the time it fails.
        const int documentsBefore = list.GetCount();
        EXPECT_EQ(books->OpenAccountingReport(Options(c.file, kGr1)), nullptr);
        EXPECT_EQ(Report(), nullptr);
        EXPECT_GE(messages.GetCount(), 1);
        if (c.message) {
            EXPECT_EQ(CountMessages(c.message), 1);
        }
        // Nothing opened for the check stays open; the current file stays as it was.
        EXPECT_EQ(list.GetCount(), documentsBefore);
        EXPECT_TRUE(list.Contains(booksDocument));
        EXPECT_FALSE(booksDocument->IsModified());
    }
    // After the loop the messages hold only the password case, so 9419 has no subject there.
    EXPECT_EQ(SubjectOf(9419), "");
    messages.Clear(false);
    books->OpenAccountingReport(Options("other.qv2", kGr1));
    // The subject is the file name as it was passed, other.qv2.
    EXPECT_EQ(SubjectOf(9419), "other.qv2");
}

TEST_F(AccountingReportTest, AReportOpenInAWindowStaysOpenAndOneReadForTheReportCloses) {
    const int before = list.GetCount();
    ProspettoParam p = Options("report.qv2", kGr1);
    ASSERT_TRUE(Build(p));
    // The report file was closed, so the build opens it, reads it and closes it again.
    EXPECT_EQ(list.GetCount(), before);

    bool wasOpen = false;
    // Now the report file is opened in the list before the build.
    OrvCartella* open = list.OpenDocument(Path("report.qv2"), nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(Build(p));
    // A report file already open stays open after a build reads it.
    EXPECT_TRUE(list.Contains(open));
}

TEST_F(AccountingReportTest, RelativePathsAreFoundBesideTheFileWhereverItMoves) {
    WriteReport("reports/plan.qv2", DefaultReport());
    // A stored path with backslashes is read with folder separators.
    ProspettoParam stored = Options("reports\\plan.qv2", kGr1);
    ASSERT_TRUE(Build(stored));
    // Seven rows, the same as the default labels.
    EXPECT_EQ(Labels().size(), 7u);

    // Both files move to another folder: the relative path still finds the report.
    namespace fs = std::filesystem;
    const fs::path moved = fs::path(Folder()) / "moved";
    fs::create_directories(moved / "reports");
    // Closed before moving, so the books are reopened from the new folder and resolve paths from
    // there.
    ASSERT_TRUE(list.CloseDocument(booksDocument));
    fs::rename(fs::path(Folder()) / "books.qv2", moved / "books.qv2");
    fs::rename(fs::path(Folder()) / "reports" / "plan.qv2", moved / "reports" / "plan.qv2");
    bool wasOpen = false;
    // The reopened document gives a new pointer, so booksDocument is updated and Report reads the
    // moved file's unit.
    booksDocument = list.OpenDocument(Utf8ToText((moved / "books.qv2").string()), nullptr, wasOpen, false,
                                      true, false, false);
    ASSERT_NE(booksDocument, nullptr);
    auto* logic = dynamic_cast<ContDoppia*>(booksDocument->GetAction());
    ASSERT_NE(logic, nullptr);
    ProspettoParam p = Options("reports/plan.qv2", kGr1);
    ODTabDati* report = logic->OpenAccountingReport(p);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(logic->ComputeAccountingReport(report, p));
    EXPECT_EQ(Labels().size(), 7u);

    // The file's own folder wins over the working folder, which holds another file of that name.
    const CStringW previous = GetCurrentFolder();
    ASSERT_TRUE(ChangeFolder(Utf8ToText(Folder())));
    fs::create_directories(fs::path(Folder()) / "reports");
    fs::copy_file(moved / "books.qv2", fs::path(Folder()) / "reports" / "plan.qv2");
    messages.Clear(false);
    report = logic->OpenAccountingReport(p);
    // The working folder is restored before any check, so a failed expectation does not leave the
    // process in the test folder.
    ASSERT_TRUE(ChangeFolder(previous));
    EXPECT_NE(report, nullptr);
    // A non-null report and no 9419 show that the path was resolved beside the moved books file.
    EXPECT_EQ(CountMessages(9419), 0);
}

TEST_F(AccountingReportTest, BalanceSheetByClassesListsEachClassWithItsAccounts) {
    ASSERT_TRUE(books->CmdBalanceSheetByClasses());
    const Rows labels = Labels();
    // Row of class 1; the four account rows before it are read, so it must sit at index 4 or
    // later.
    const int classOne = RowOf("1");
    ASSERT_GE(classOne, 4);
    EXPECT_EQ(Rows(labels.begin() + classOne - 4, labels.begin() + classOne + 1),
              (Rows{"1000", "1100", "1200", "9999", "1"}));
    // Class 1 takes only accounts with a balance: 500 + 200 + 300 + 10 = 1010.00. 1300 has none
    // and is left out.
    EXPECT_EQ(Opening("1"), "1010.00");
    // Every Totals row is kept: they all carry Keep.
    EXPECT_EQ(int(labels.size()), books->GetTotals()->GetRowCount() + 4);
    EXPECT_EQ(CountMessages(9418), 0);
}

TEST_F(AccountingReportTest, AccountsWithBalanceListSeparatorsAndAccountsWithAmounts) {
    ODTabDati* accounts = books->GetAccounts();
    // An empty row at index 6 of Accounts, followed by accounts with amounts only in columns 1035
    // and 1037, and 3200 with no amount.
    AddRow(accounts, {});
    AddRow(accounts, {{kAccount, "3000"}, {1035, "50.00"}});
    AddRow(accounts, {{kAccount, "3100"}, {1037, "60.00"}});
    AddRow(accounts, {{kAccount, "3200"}});
    // The balances by period leave their table first.
    CmdExecute_param period(booksDocument, nullptr);
    period.cmd = u"acc_balanceperiod";
    books->RunNamedCommand(period);
    ASSERT_NE(Report(), nullptr);
    // A leftover property; MaxKey 0 afterwards shows the command cleared the properties.
    Report()->SetProperty(7, u"left by the period table");
    // As a unit 151 an older file saved would be.
    Report()->SetSaveRows(true);
    Report()->SetSaveStructure(true);
    booksDocument->SetModified(false);

    ASSERT_TRUE(books->CmdAccountsWithBalanceOnly());
    // The empty Accounts row comes through as an unlabelled separator, and 3000 and 3100 are
    // listed for their amounts. 1300, 2000 and 3200 are left out.
    EXPECT_EQ(Labels(), (Rows{"1000", "1100", "1200", "9999", "", "3000", "3100"}));
    const ODTabDati* report = Report();
    for (int i = 0; i < report->GetRowCount(); ++i)
        EXPECT_EQ(report->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected);
    // The separator's source row is the empty Accounts row, index 6.
    EXPECT_EQ(report->GetRows().RowAt(4)->GetSourceRow(), 6);
    EXPECT_EQ(Text(report->GetXmlName()), "AccountingReport");
    // The report takes its lines per row from the Accounts views.
    EXPECT_EQ(report->GetViews().GetLinesPerRow(), accounts->GetViews().GetLinesPerRow());
    EXPECT_EQ(report->GetProperties().MaxKey(), 0);
    EXPECT_FALSE(booksDocument->IsModified());

    // Saved without unit 151.
    const CStringW path = Path("books.qv2");
    // Marked modified so the save writes the file even though the command left it unmodified.
    booksDocument->SetModified(true);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*booksDocument, path));
    ASSERT_TRUE(list.CloseDocument(booksDocument));
    bool wasOpen = false;
    OrvCartella* reopened = list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(reopened, nullptr);
    // After reopening no unit 151 exists, despite the save flags set above.
    EXPECT_EQ(reopened->FindUnit(kReportId), nullptr);
}

TEST_F(AccountingReportTest, AReportTableAnOlderFileSavedIsNotSavedAgain) {
    ProspettoParam p = Options("report.qv2", kGr1);
    ASSERT_TRUE(Build(p));
    // The report unit is flagged as an older file would have saved it, then saved and reopened.
    Report()->SetSaveRows(true);
    Report()->SetSaveStructure(true);
    const CStringW path = Path("older.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*booksDocument, path));
    ASSERT_TRUE(list.CloseDocument(booksDocument));
    bool wasOpen = false;
    OrvCartella* reopened = list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(reopened, nullptr);
    const OrvDataUnit* older = reopened->FindUnit(kReportId);
    ASSERT_NE(older, nullptr);
    // The unit is read back from the file, but the reopened one is marked not to be saved.
    EXPECT_FALSE(older->IsSaved());
}

TEST_F(AccountingReportTest, TheCommandLanguageBuildsTheReportWithoutTouchingTheItems) {
    RigaList* params = booksDocument->GetParamRows();
    ASSERT_NE(params, nullptr);
    // A LASTUSED value and a copy of the parameter rows; the command runs must change neither.
    params->SetParamValue(u"7", u"PROSPETTI", u"VALORI", u"LASTUSED");
    const RigaList paramsBefore(*params);

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        int errorCode;
        Rows rows;
        int message;
    };
    // In each case the cmd_p1 file and cmd_p2 grouping name are given, with an error code, the
    // labels and a message to expect. "Ad" includes zero balances and turns off the
    // missing-grouping signal, so it expects no 9418.
    const std::vector<Case> cases = {
        {"defaults",
         {{"cmd_p1", "report.qv2"}, {"cmd_p2", "Gr1"}},
         0,
         {"1000", "1100", "CA", "1200", "REC", "AS", "EMPTY"},
         9418},
        {"Ad",
         {{"cmd_p1", "report.qv2"}, {"cmd_p2", "Gr1"}, {"cmd_op", "Ad"}},
         0,
         {"1000", "1100", "1300", "CA", "1200", "REC", "AS", "2000", "LIA", "EMPTY"},
         0},
        {"missing", {{"cmd_p1", "missing.qv2"}, {"cmd_p2", "Gr1"}}, 11, {}, 9410},
        {"itself", {{"cmd_p1", "books.qv2"}}, 11, {}, 9419},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(false);
        CmdExecute_param request(booksDocument, nullptr);
        request.cmd = u"acc_externalreport";
        for (const auto& [name, value] : c.values)
            request.values.Set(Utf8ToText(name), Utf8ToText(value));
        books->RunNamedCommand(request);
        EXPECT_TRUE(request.handled);
        EXPECT_EQ(request.errorCode, c.errorCode);
        // Failing cases list no rows, so the labels are checked only when rows are expected.
        if (!c.rows.empty()) {
            EXPECT_EQ(Labels(), c.rows);
        }
        if (c.message) {
            EXPECT_GE(CountMessages(c.message), 1);
        }
        if (!c.message) {
            EXPECT_EQ(CountMessages(9418), 0);
        }
    }
    // The command runs leave the stored items and LASTUSED as they were, unlike the dialog.
    EXPECT_EQ(params->GetCount(), paramsBefore.GetCount());
    CStringW lastUsed;
    params->GetParamValue(lastUsed, u"PROSPETTI", u"VALORI", u"LASTUSED");
    EXPECT_EQ(Text(lastUsed), "7");
    EXPECT_TRUE(list.Contains(booksDocument));
}

TEST_F(AccountingReportTest, ACashBookLeavesTheRequestUnhandled) {
    // A document created with descriptor (130, 110, 100), which the test name calls a cash book.
    const NewFileDescriptor descriptor(130, 110, 100);
    OrvCartella* cash = list.NewDocument(descriptor, false);
    ASSERT_NE(cash, nullptr);
    CmdExecute_param request(cash, nullptr);
    request.cmd = u"acc_externalreport";
    request.values.Set(u"cmd_p1", u"report.qv2");
    cash->GetAction()->RunNamedCommand(request);
    // That document's action does not take the request, and no report unit is created.
    EXPECT_FALSE(request.handled);
    EXPECT_EQ(cash->FindUnit(kReportId), nullptr);
}

} // namespace

namespace {

// Dialog 9016 driven through the sheets as the window's form drives it.
class ExternalReportCommandTest : public AccountingReportTest {
protected:
    // The scripted sheets and a one-window list are installed after the base SetUp, so the books
    // exist and the window can take them as its document.
    void SetUp() override {
        AccountingReportTest::SetUp();
        previousSheets_ = SetAccountingSheets(&sheets);
        previousWindows_ = SetWindowList(&windows_);
        window_ = std::make_unique<RecordingWindow>(booksDocument);
        windows_.window = window_.get();
        booksDocument->SetActiveWindow(window_.get());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the active window is dropped before the window
        // list and sheets are swapped back.
        booksDocument->SetActiveWindow(nullptr);
        SetWindowList(previousWindows_);
        SetAccountingSheets(previousSheets_);
        AccountingReportTest::TearDown();
    }
    // Each item as key=file, e.g. "1=first.qv2".
    std::vector<std::string> ItemFiles(const ProspettoItems& dialog) const {
        std::vector<std::string> files;
        for (const ProspettoItems::Item& item : dialog.items)
            files.push_back(Text(item.itemKey) + "=" + Text(item.reportFile));
        return files;
    }
    // Reads one column of the stored item row whose third key is key3; missing values come back as
    // "".
    std::string Stored(const std::string& key3, int column) const {
        ContCampo bag;
        booksDocument->GetParamRows()->GetParamRow(bag, u"PROSPETTI", u"VALORI", Utf8ToText(key3));
        CStringW text;
        bag.GetText(column, text);
        return Text(text);
    }
    std::string LastUsed() const {
        CStringW text;
        booksDocument->GetParamRows()->GetParamValue(text, u"PROSPETTI", u"VALORI", u"LASTUSED");
        return Text(text);
    }

    // acc_externalreport with the report file and grouping; true when it was carried out.
    bool RunCommand(const char16_t* file, const char16_t* grouping) {
        CmdExecute_param request(booksDocument, nullptr);
        request.cmd = u"acc_externalreport";
        request.values.Set(u"cmd_p1", file);
        request.values.Set(u"cmd_p2", grouping);
        books->RunNamedCommand(request);
        return request.errorCode == 0;
    }

    ScriptedAccountingSheets sheets;
    std::unique_ptr<RecordingWindow> window_;

private:
    AccountingSheets* previousSheets_ = nullptr;
    OneWindowList windows_;
    WindowList* previousWindows_ = nullptr;
};

TEST_F(ExternalReportCommandTest, AFirstUseShowsItemOneAndAnEmptyFileIsNotFound) {
    // Runs as the dialog: the checks run when the command shows it, and the lambda's result is
    // what OK or Cancel returns.
    sheets.externalReport = [this](ProspettoItems& dialog) {
        EXPECT_TRUE(dialog.items.empty());
        EXPECT_EQ(Text(dialog.current.itemKey), "1");
        EXPECT_EQ(Text(dialog.reportFileText), "");
        EXPECT_TRUE(dialog.signalMissingGrouping);
        // The grouping choices: BClass, Gr, Gr1 and Gr2 of Accounts (GrVat only with VAT).
        std::vector<std::string> names;
        for (const auto& choice : dialog.groupingChoices)
            names.push_back(Text(choice.name));
        EXPECT_EQ(names, (std::vector<std::string>{"BClass", "Gr", "Gr1", "Gr2"}));
        // Calculate with an empty file fails, so the command returns false with 9410 and opens no
        // window.
        return dialog.Calculate();
    };
    EXPECT_FALSE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
    EXPECT_EQ(sheets.externalReportAsks, 1);
    EXPECT_EQ(CountMessages(9410), 1);
    EXPECT_EQ(Report(), nullptr);
    EXPECT_TRUE(window_->opened.empty());
    // The item was remembered all the same, with Gr1 for a grouping left empty.
    EXPECT_EQ(Stored("1", ProspettoParam::kKeyGroupingColumn), "1015");
    EXPECT_EQ(LastUsed(), "1");
}

TEST_F(ExternalReportCommandTest, ItemsAreAddedSelectedAndRemovedAsTheirHandlersSay) {
    sheets.externalReport = [this](ProspettoItems& dialog) {
        dialog.reportFileText = u"first.qv2";
        // Adding stores the current item as 1 with first.qv2 and starts item 2 at index 1, with Gr
        // as its grouping text.
        dialog.AddItem();
        EXPECT_EQ(ItemFiles(dialog), (std::vector<std::string>{"1=first.qv2", "2="}));
        EXPECT_EQ(Text(dialog.current.itemKey), "2");
        EXPECT_EQ(dialog.selectedItem, 1);
        EXPECT_EQ(Text(dialog.groupingText), "Gr");
        dialog.reportFileText = u"second.qv2";
        dialog.AddItem();
        dialog.reportFileText = u"third.qv2";
        dialog.groupTotalsOnly = true;
        // A selection change stores the item left.
        dialog.SelectItem(0);
        EXPECT_EQ(ItemFiles(dialog),
                  (std::vector<std::string>{"1=first.qv2", "2=second.qv2", "3=third.qv2"}));
        EXPECT_EQ(Text(dialog.reportFileText), "first.qv2");
        EXPECT_FALSE(dialog.groupTotalsOnly);
        dialog.SelectItem(2);
        EXPECT_TRUE(dialog.groupTotalsOnly);
        // Remove moves to the neighbour: past the end it goes back by one.
        dialog.RemoveItem();
        EXPECT_EQ(ItemFiles(dialog), (std::vector<std::string>{"1=first.qv2", "2=second.qv2"}));
        EXPECT_EQ(Text(dialog.current.itemKey), "2");
        dialog.SelectItem(0);
        // With item 1 removed, its neighbour item 2 becomes current.
        dialog.RemoveItem();
        EXPECT_EQ(Text(dialog.current.itemKey), "2");
        // The next number is above the largest stored, not the count.
        dialog.AddItem();
        // Only item 2 remains, so the count is 1, yet the new key is 3, one above the largest
        // stored key 2.
        EXPECT_EQ(Text(dialog.current.itemKey), "3");
        dialog.RemoveItem();
        dialog.RemoveItem();
        EXPECT_TRUE(dialog.items.empty());
        // Remove with no item does nothing.
        dialog.RemoveItem();
        // With no items left, the current item starts again at key 1.
        EXPECT_EQ(Text(dialog.current.itemKey), "1");
        dialog.reportFileText = u"report.qv2";
        dialog.groupingText = u"Gr1";
        return dialog.Calculate();
    };
    // Undo steps counted before the command, to check that one OK adds exactly one step.
    const int undoSteps = booksDocument->GetUndoHistory().GetUndoCount();
    ASSERT_TRUE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
    EXPECT_EQ(Labels(), (Rows{"1000", "1100", "CA", "1200", "REC", "AS", "EMPTY"}));
    ASSERT_EQ(window_->opened.size(), 1u);
    // The window opens unit 151 with view index -1.
    EXPECT_EQ(window_->opened[0].unitId, kReportId);
    EXPECT_EQ(window_->opened[0].viewIndex, -1);
    EXPECT_EQ(Stored("1", ProspettoParam::kKeyReportFile), "report.qv2");
    // Item 2 was removed in the dialog, so no file is stored under key 2.
    EXPECT_EQ(Stored("2", ProspettoParam::kKeyReportFile), "");
    EXPECT_EQ(LastUsed(), "1");
    EXPECT_TRUE(booksDocument->IsModified());
    ASSERT_EQ(booksDocument->GetUndoHistory().GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(booksDocument->GetUndoHistory().TopUndo()->GetName(), 5336);

    // The next time the dialog opens on the item used last.
    sheets.externalReport = [](ProspettoItems& dialog) {
        EXPECT_EQ(Text(dialog.current.itemKey), "1");
        EXPECT_EQ(Text(dialog.reportFileText), "report.qv2");
        EXPECT_EQ(Text(dialog.groupingText), "Gr1");
        // Returning false cancels without calculating; the check is that the fields reloaded from
        // item 1.
        return false;
    };
    EXPECT_FALSE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
}

// A refused report, by the window or by a command, leaves no report table
// on screen: not the groups of the file, not an older report a window shows.
TEST_F(ExternalReportCommandTest, ARefusedReportLeavesNoTableShown) {
    // A report file whose groups sum into each other, used by two of the three roads.
    WriteReport("loop.qv2", {{{kGroup, "CA"}, {kGr, "AS"}}, {{kGroup, "AS"}, {kGr, "CA"}}});
    struct Road {
        const char* name;
        std::function<bool()> run;
    };
    const std::vector<Road> roads = {
        {"window, groups summing into each other",
         [this] {
             sheets.externalReport = [](ProspettoItems& dialog) {
                 dialog.reportFileText = u"loop.qv2";
                 dialog.groupingText = u"Gr1";
                 return dialog.Calculate();
             };
             return books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport);
         }},
        {"command, unknown grouping column", [this] { return RunCommand(u"report.qv2", u"NoSuchColumn"); }},
        {"command, groups summing into each other", [this] { return RunCommand(u"loop.qv2", u"Gr1"); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // A good report first, shown in the window.
        ProspettoParam good = Options("report.qv2", kGr1);
        ASSERT_TRUE(Build(good));
        ASSERT_NE(Report(), nullptr);
        ASSERT_TRUE(Report()->IsShown());
        PlacedGridView onReport(Report(), 0, 0, 0);
        window_->currentView = &onReport;
        window_->opened.clear();

        EXPECT_FALSE(road.run());
        window_->currentView = nullptr;
        // After a refusal the report unit is hidden and empty.
        EXPECT_FALSE(Report()->IsShown());
        EXPECT_EQ(Report()->GetRowCount(), 0);
        // The window leaves the report for the accounts and never opens it again.
        EXPECT_EQ(window_->opened.size(), 1u);
        if (!window_->opened.empty()) {
            EXPECT_EQ(window_->opened.back().unitId, 100);
        }
    }
}

// Undoing an OK puts the remembered items back as they were before it, the
// removed ones included; redoing takes them out again.
TEST_F(ExternalReportCommandTest, UndoOfOkBringsRemovedItemsBackAndRedoRemovesThemAgain) {
    // The first OK stores 1=other.qv2, then adds and calculates item 2 with report.qv2.
    sheets.externalReport = [](ProspettoItems& dialog) {
        dialog.reportFileText = u"other.qv2";
        dialog.AddItem();
        dialog.reportFileText = u"report.qv2";
        dialog.groupingText = u"Gr1";
        return dialog.Calculate();
    };
    ASSERT_TRUE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
    sheets.externalReport = [this](ProspettoItems& dialog) {
        EXPECT_EQ(ItemFiles(dialog), (std::vector<std::string>{"1=other.qv2", "2=report.qv2"}));
        // Set while item 2 is current; SelectItem stores it under item 2 before item 1 is selected
        // and removed.
        dialog.groupTotalsOnly = true;
        dialog.SelectItem(0);
        dialog.RemoveItem();
        EXPECT_EQ(ItemFiles(dialog), (std::vector<std::string>{"2=report.qv2"}));
        return dialog.Calculate();
    };
    ASSERT_TRUE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
    ASSERT_EQ(Stored("1", ProspettoParam::kKeyReportFile), "");
    ASSERT_EQ(Stored("2", ProspettoParam::kKeyTotalsOnly), "1");

    // Shows the dialog with a sheet that returns false. It only collects the item list and does
    // not calculate.
    auto listed = [this] {
        std::vector<std::string> files;
        sheets.externalReport = [&files, this](ProspettoItems& dialog) {
            files = ItemFiles(dialog);
            return false;
        };
        books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport);
        return files;
    };
    StoriaUndo& history = booksDocument->GetUndoHistory();
    ASSERT_EQ(history.TopUndo()->GetName(), 5336);
    // Undoing the second OK restores item 1 and item 2 without Totals only. LASTUSED goes back to
    // 2, the item the first OK used.
    ASSERT_TRUE(history.Undo(books->GetAccounts()));
    EXPECT_EQ(listed(), (std::vector<std::string>{"1=other.qv2", "2=report.qv2"}));
    EXPECT_EQ(Stored("2", ProspettoParam::kKeyTotalsOnly), "");
    EXPECT_EQ(LastUsed(), "2");

    ASSERT_TRUE(history.Redo(books->GetAccounts()));
    EXPECT_EQ(listed(), (std::vector<std::string>{"2=report.qv2"}));
    EXPECT_EQ(Stored("2", ProspettoParam::kKeyTotalsOnly), "1");

    // The first OK's undo leaves no item behind: there was none before it.
    ASSERT_TRUE(history.Undo(books->GetAccounts()));
    ASSERT_TRUE(history.Undo(books->GetAccounts()));
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(LastUsed(), "");
}

TEST_F(ExternalReportCommandTest, BrowseOffersTheResolvedPathAndKeepsItRelative) {
    // Prompts are answered yes, and the file prompt is scripted to pick reports/plan.qv2 beside
    // the books.
    Answering(true);
    prompts.ScriptFile(Path("reports/plan.qv2"));
    ProspettoItems dialog(booksDocument);
    // A dialog object used directly, without going through the command, set up before use.
    dialog.Setup();
    dialog.reportFileText = u"old.qv2";
    ASSERT_TRUE(dialog.Browse());
    // Offered where the typed path resolves beside the file.
    ASSERT_FALSE(prompts.Asked().empty());
    // The prompt is offered the typed old.qv2 resolved beside the books file.
    EXPECT_EQ(Text(prompts.Asked().back().detail), Text(Path("old.qv2")));
    // The chosen file is stored relative to the books folder, with forward slashes.
    EXPECT_EQ(Text(dialog.current.reportFile), "reports/plan.qv2");
    EXPECT_EQ(Text(dialog.reportFileText), "reports/plan.qv2");
}

TEST_F(ExternalReportCommandTest, RowsThatAreNoItemsAreLeftOut) {
    RigaList* params = booksDocument->GetParamRows();
    // A stored row under key 1 holding a text that is not an item, and a LASTUSED that names no
    // item.
    params->SetParamValue(u"garbage", u"PROSPETTI", u"VALORI", u"1");
    params->SetParamValue(u"9", u"PROSPETTI", u"VALORI", u"LASTUSED");
    sheets.externalReport = [](ProspettoItems& dialog) {
        EXPECT_TRUE(dialog.items.empty());
        // The row that is not an item is skipped, and the dialog starts with a new item 1.
        EXPECT_EQ(Text(dialog.current.itemKey), "1");
        return false;
    };
    EXPECT_FALSE(books->ExecuteOwnCommand(ContDoppia::kCmdExternalAccountingReport));
    EXPECT_EQ(sheets.externalReportAsks, 1);
}

} // namespace

namespace {

TEST(ProspettoParamTest, StoredKeysAndCommandLetters) {
    ProspettoParam p;
    // The missing-grouping signal is on by default.
    EXPECT_TRUE(p.signalMissingGrouping);
    p.itemKey = u"3";
    p.reportFile = u"reports/plan.qv2";
    p.groupingColumn = 1015;
    p.groupTotalsOnly = true;
    p.signalMissingGrouping = false;
    ContCampo bag;
    p.Save(bag, 0);
    CStringW text;
    // All stored values joined into one text, to check the file path is among them.
    bag.JoinValues(text, u'|', true);
    // Flags as 1 or absent; the grouping column's name is not stored.
    EXPECT_NE(TextToUtf8(text).find("reports/plan.qv2"), std::string::npos);
    EXPECT_EQ(bag.GetLong(ProspettoParam::kKeyTotalsOnly), 1);
    bag.GetText(ProspettoParam::kKeySignalMissing, text);
    // A false flag is not stored at all, rather than stored as 0.
    EXPECT_FALSE(text.HasText());
    ProspettoParam loaded;
    // Set before loading; Load brings it back to false, since the bag holds no value for it.
    loaded.includeZeroBalance = true;
    loaded.Load(bag, 0);
    EXPECT_EQ(TextToUtf8(loaded.itemKey), "3");
    EXPECT_EQ(TextToUtf8(loaded.reportFile), "reports/plan.qv2");
    EXPECT_EQ(loaded.groupingColumn, 1015);
    EXPECT_FALSE(loaded.includeZeroBalance);
    EXPECT_TRUE(loaded.groupTotalsOnly);
    EXPECT_FALSE(loaded.signalMissingGrouping);

    struct Case {
        const char* op;
        bool a, b, c, d;
    };
    // Letters in cmd_op and the flags they give. A, C and B turn their options on. A lowercase d
    // turns the missing-grouping signal off, and a lowercase b leaves its option off. In "aA" the
    // capital A still leaves the option off.
    for (const Case& c : {Case{"", false, false, false, true}, Case{"AbC", true, false, true, true},
                          Case{"Ad", true, false, false, false}, Case{"aA", false, false, false, true},
                          Case{"BD", false, true, false, true}}) {
        SCOPED_TRACE(c.op);
        ProspettoParam read;
        read.reportFile = u"kept.qv2";
        NamedValues values;
        if (*c.op) values.Set(u"cmd_op", Utf8ToText(c.op));
        values.Set(u"cmd_p2", u"Gr1");
        // Reading the command parameters sets the options from cmd_op and the grouping name from
        // cmd_p2. The report file already in the options is kept.
        read.ReadCommandParameters(values);
        EXPECT_EQ(read.includeZeroBalance, c.a);
        EXPECT_EQ(read.includeNoTransactions, c.b);
        EXPECT_EQ(read.groupTotalsOnly, c.c);
        EXPECT_EQ(read.signalMissingGrouping, c.d);
        EXPECT_EQ(TextToUtf8(read.reportFile), "kept.qv2");
        EXPECT_EQ(TextToUtf8(read.groupingColumnName), "Gr1");
        // Reset empties the report file but keeps the grouping column's name.
        read.Reset();
        EXPECT_EQ(TextToUtf8(read.groupingColumnName), "Gr1");
        EXPECT_FALSE(read.reportFile.HasText());
    }
}

} // namespace
