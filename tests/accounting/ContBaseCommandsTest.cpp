/*
 * Tests ContBase commands and helpers beyond the F6 cell command: sorting transactions, the VAT
 * report and export launchers, recurring transactions, file information, account cards, period
 * tables and row and text helpers. SetUp installs the fixture's own message manager, view list,
 * window list, prompt service and document host. TearDown destroys the document and then restores
 * the previous services in reverse order. MakeDocument builds a document of the requested kind
 * with a CountingDoppia as its action and binds its tables. Tests fill tables with SetRows and
 * read cells back as UTF-8. Recording doubles stand in for the launchers and the window, so each
 * test checks which calls reached them.
 */
#include "../document/DocumentFixture.h"

#include "accounting/ContDoppia.h"
#include "accounting/TipoMovBase.h"
#include "accounting/VatReportLauncher.h"
#include "accounting/AccountingExportLauncher.h"
#include "services/CellCommandRequest.h"
#include "services/MessageWindow.h"
#include "core/AmountDecimal.h"
#include "core/Utf8.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTableHost.h"
#include "document/FileInfoBuilder.h"
#include "document/FontStyle.h"
#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A double-entry logic that counts its rechecks.
class CountingDoppia : public ContDoppia {
public:
    using ContDoppia::ContDoppia;
    // Only counts, so a test can see whether a recheck was requested without running one.
    void RecheckAll() override { ++rechecks; }
    int rechecks = 0;
};

// Records every data-unit position it is asked to open and reports success. Tests read which
// table, view, row and column were requested.
class OpeningWindow : public FakeWindow {
public:
    using FakeWindow::FakeWindow;
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return true;
    }
    std::vector<DataUnitPosition> opened;
};

// Keeps the message manager out of silent mode, so questions are asked.
class SilentMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return kNoOwner; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

// Stores the owner and the code filter, as UTF-8, for each run and returns answer. A test sets
// answer to false to act as a cancelled report.
class RecordingLauncher : public VatReportLauncher {
public:
    bool Run(ContBase& owner, const CStringW& codeFilter) override {
        owners.push_back(&owner);
        filters.push_back(TextToUtf8(codeFilter));
        return answer;
    }
    bool answer = true;
    std::vector<ContBase*> owners;
    std::vector<std::string> filters;
};

// Stores the owner of each run and returns answer, with false standing for a cancelled or empty
// export.
class RecordingExportLauncher : public AccountingExportLauncher {
public:
    bool Run(ContBase& owner) override {
        owners.push_back(&owner);
        return answer;
    }
    bool answer = true;
    std::vector<ContBase*> owners;
};

CStringW W(const char* text) {
    return Utf8ToText(text);
}

// Reads a cell as UTF-8 so tests compare it with plain string literals; the second overload does
// the same for a detached row.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW out;
    table->GetCellText(row, column, out);
    return TextToUtf8(out);
}

std::string Cell(const RowRecord& row, int column) {
    CStringW out;
    row.GetCellText(column, out);
    return TextToUtf8(out);
}

class ContBaseCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each setter returns the object it replaces, which TearDown puts back.
        previousMessages_ = SetMsgMgr(&messages);
        previousViews_ = SetViewList(&views);
        previousWindows_ = SetWindowList(&windows);
        previousPrompts_ = SetPromptService(&prompts);
        previousHost_ = SetDocumentHost(&host);
    }

    void TearDown() override {
        // The document goes first, before the services it was created under are swapped back.
        document.reset();
        // Some tests attach messageWindow to the manager; it is detached here before the manager
        // is restored.
        messages.SetWindow(nullptr);
        SetDocumentHost(previousHost_);
        SetPromptService(previousPrompts_);
        SetWindowList(previousWindows_);
        SetViewList(previousViews_);
        SetMsgMgr(previousMessages_);
    }

    // A new double-entry document of the kind (110 has VAT, 100 has not).
    CountingDoppia* MakeDocument(int kind) {
        // The previous document first, while its window still exists.
        document.reset();
        windows.windows.clear();
        window_.reset();
        NewFileDescriptor descriptor(100, kind, 100);
        document = std::make_unique<OrvCartella>(descriptor);
        document->GetBaseData().fileType = descriptor.fileType;
        auto made = std::make_unique<CountingDoppia>(document.get(), descriptor);
        CountingDoppia* logic = made.get();
        // The document now owns the logic. The raw pointer returned stays usable until the next
        // MakeDocument or TearDown resets document.
        document->SetAction(std::move(made));
        EXPECT_TRUE(document->SetupNewDocument());
        EXPECT_TRUE(logic->BindTables());
        return logic;
    }

    // Each inner list becomes one row of column and UTF-8 text pairs, and an empty list gives an
    // empty row. The table's rows are replaced in one call.
    void SetRows(ODTabDati* table, const std::vector<std::vector<std::pair<int, const char*>>>& rows) {
        RigaList list;
        for (const auto& cells : rows) {
            RowRecord row;
            for (const auto& [column, text] : cells)
                row.SetCellText(column, W(text));
            list.Append(row, true);
        }
        table->ReplaceAllRows(list);
    }

    // Creates a new OpeningWindow, adds it to the window list and makes it the document's active
    // window; the fixture owns it.
    OpeningWindow& ActiveWindow() {
        window_ = std::make_unique<OpeningWindow>(document.get());
        windows.windows.push_back(window_.get());
        document->SetActiveWindow(window_.get());
        return *window_;
    }

    std::unique_ptr<OrvCartella> document;
    MsgMgr messages;
    RecordingViewList views;
    RecordingWindowList windows;
    PromptService prompts;
    DerivedTableHost host;
    SilentMessageWindow messageWindow;

private:
    std::unique_ptr<OpeningWindow> window_;
    MsgMgr* previousMessages_ = nullptr;
    ViewList* previousViews_ = nullptr;
    WindowList* previousWindows_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
};

// Sort by date (5002)

TEST_F(ContBaseCommandsTest, SortByDateDropsLeadingEmptyRowsButKeepsOne) {
    struct Case {
        std::vector<const char*> dates; // null: an empty row
        std::vector<std::string> expected;
    };
    // Three empty rows ahead of dated rows are dropped. Empty rows between dated rows vanish too,
    // as the second case shows. A table holding only empty rows keeps one empty row.
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, "20240301", "20240101", "20240201"},
         {"20240101", "20240201", "20240301"}},
        {{"20240301", nullptr, "20240101", nullptr}, {"20240101", "20240301"}},
        {{nullptr}, {""}},
        {{nullptr, nullptr}, {""}},
        // Equal dates keep their order; digits compare as numbers.
        {{"20240105", "20240105", "20231231"}, {"20231231", "20240105", "20240105"}},
    };
    for (const Case& c : cases) {
        ContBase* logic = MakeDocument(100);
        ODTabDati* transactions = logic->GetTransactions();
        RigaList rows;
        for (size_t i = 0; i < c.dates.size(); ++i) {
            RowRecord row;
            if (c.dates[i]) {
                row.SetCellText(1010, W(c.dates[i]));
                // Only dated rows get a description, so the other rows stay fully empty.
                row.SetCellText(1012, W(("row " + std::to_string(i)).c_str()));
            }
            rows.Append(row, true);
        }
        transactions->ReplaceAllRows(rows);

        ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdSortTransactionsByDate));
        std::vector<std::string> dates;
        for (int i = 0; i < transactions->GetRowCount(); ++i)
            dates.push_back(Cell(transactions, i, 1010));
        EXPECT_EQ(dates, c.expected) << c.dates.size() << " rows";
    }
}

TEST_F(ContBaseCommandsTest, SortByDateIsOneUndoStepThatRestoresEveryRow) {
    ContBase* logic = MakeDocument(100);
    document->GetUndoHistory().SetMaximum(10);
    ODTabDati* transactions = logic->GetTransactions();
    // Four rows, two of them empty. The sort leaves two rows with a first, and the dropped rows
    // must come back on undo.
    SetRows(transactions, {{}, {{1010, "20240301"}, {1012, "c"}}, {}, {{1010, "20240101"}, {1012, "a"}}});
    FakeView* view = views.AddView(transactions, nullptr);

    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdSortTransactionsByDate));
    ASSERT_EQ(transactions->GetRowCount(), 2);
    EXPECT_EQ(Cell(transactions, 0, 1012), "a");
    EXPECT_TRUE(transactions->IsModified());
    // The view must have been told that the whole table changed.
    EXPECT_NE(std::find(view->notes.begin(), view->notes.end(), FakeView::Note{kNotifyWholeTable, 0, 0}),
              view->notes.end());

    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.TopUndo()->GetName(), 3321);
    // A single undo brings back all four rows in their old order, empty row first.
    ASSERT_TRUE(history.Undo(transactions));
    ASSERT_EQ(transactions->GetRowCount(), 4);
    EXPECT_TRUE(transactions->GetRows().RowAt(0)->IsEmpty());
    EXPECT_EQ(Cell(transactions, 1, 1012), "c");
    EXPECT_EQ(Cell(transactions, 3, 1012), "a");
}

// With the undo maximum at 0 the sort still happens but records no step.
TEST_F(ContBaseCommandsTest, SortByDateWithUndoOffRecordsNothing) {
    ContBase* logic = MakeDocument(100);
    document->GetUndoHistory().SetMaximum(0);
    SetRows(logic->GetTransactions(), {{{1010, "20240301"}}, {{1010, "20240101"}}});
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdSortTransactionsByDate));
    EXPECT_EQ(Cell(logic->GetTransactions(), 0, 1010), "20240101");
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
}

// VAT report (5004)

TEST_F(ContBaseCommandsTest, VatReportGoesToTheInstalledLauncherWithNoCodeFilter) {
    ContBase* logic = MakeDocument(110);
    // Nothing installed: no report exists, the command is not carried out.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdVatReport));

    RecordingLauncher launcher;
    // The launcher it replaces is returned and restored before the checks, so later tests see the
    // previous one.
    VatReportLauncher* previous = SetVatReportLauncher(&launcher);
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    launcher.answer = false; // cancelled
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    SetVatReportLauncher(previous);

    EXPECT_EQ(launcher.owners, (std::vector<ContBase*>{logic, logic}));
    EXPECT_EQ(launcher.filters, (std::vector<std::string>{"", ""}));
}

// Kind 100 has no VAT. The command is disabled and refused even with a launcher installed, and the
// launcher is never called.
TEST_F(ContBaseCommandsTest, VatReportIsNeverRunInAFileWithoutVat) {
    ContBase* logic = MakeDocument(100);
    RecordingLauncher launcher;
    VatReportLauncher* previous = SetVatReportLauncher(&launcher);
    EXPECT_FALSE(logic->IsCommandEnabled(ContBase::kCmdVatReport));
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    SetVatReportLauncher(previous);
    EXPECT_TRUE(launcher.owners.empty());
}

// Export accounting (5020)

TEST_F(ContBaseCommandsTest, ExportAccountingNeedsAnActiveWindowAndTheExportLayer) {
    ContBase* logic = MakeDocument(100);
    // The command is enabled without a window, yet executing it needs one.
    EXPECT_TRUE(logic->IsCommandEnabled(ContBase::kCmdExportAccounting));
    RecordingExportLauncher launcher;
    AccountingExportLauncher* previous = SetAccountingExportLauncher(&launcher);
    // No window of the document: nothing is asked.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdExportAccounting));
    EXPECT_TRUE(launcher.owners.empty());
    // Once a window is active the launcher is reached. Its answer is the command's result.
    ActiveWindow();
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdExportAccounting));
    launcher.answer = false; // cancelled, or nothing written
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdExportAccounting));
    SetAccountingExportLauncher(previous);
    EXPECT_EQ(launcher.owners, (std::vector<ContBase*>{logic, logic}));
    // Without the export layer no file is claimed.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdExportAccounting));
}

// Recurring transactions (5010)

TEST_F(ContBaseCommandsTest, RecurringTransactionsOpensTheMemorizedRowsOfTransactions) {
    ContBase* logic = MakeDocument(100);
    RowRecord memorized;
    memorized.SetCellText(1012, W("Rent"));
    logic->GetTransactions()->GetSecondRows().Append(memorized, true);
    // Before the command, table 1001 is not the memorized-texts table of transactions.
    EXPECT_FALSE(logic->IsTransactionMemorizedTexts(1001));
    OpeningWindow& window = ActiveWindow();

    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdRecurringTransactions));
    // The command builds table 1001 from the transactions' memorized rows, so the one Rent row
    // appears in it.
    const ODTabDati* table = document->GetTable(1001);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(Cell(table, 0, 1012), "Rent");
    EXPECT_TRUE(logic->IsTransactionMemorizedTexts(1001));
    EXPECT_FALSE(logic->IsTransactionMemorizedTexts(103));
    // The table is opened once, with -1 for view index, row and column.
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 1001);
    EXPECT_EQ(window.opened[0].viewIndex, -1);
    EXPECT_EQ(window.opened[0].row, -1);
    EXPECT_EQ(window.opened[0].column, -1);
}

// Without a window nothing is opened, but table 1001 is still made, with one empty row.
TEST_F(ContBaseCommandsTest, RecurringTransactionsWithoutAWindowStillBuildsTheTable) {
    ContBase* logic = MakeDocument(100);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdRecurringTransactions));
    // One empty row to type the first text into.
    ASSERT_NE(document->GetTable(1001), nullptr);
    EXPECT_EQ(document->GetTable(1001)->GetRowCount(), 1);
}

// File information

std::vector<std::string> ItemIds(const FileInfoBuilder& info) {
    // Reads the id column of each row the builder produced, in order.
    std::vector<std::string> ids;
    const RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i)
        ids.push_back(Cell(*rows.RowAt(i), FileInfoBuilder::kIdXmlColumn));
    return ids;
}

// Value of the first row with the given id. Returns <missing> when no row has it, so an absent
// item differs from any real value.
std::string ValueOf(const FileInfoBuilder& info, const char* id) {
    const RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (Cell(*rows.RowAt(i), FileInfoBuilder::kIdXmlColumn) == id)
            return Cell(*rows.RowAt(i), FileInfoBuilder::kValueXmlColumn);
    return "<missing>";
}

TEST_F(ContBaseCommandsTest, FileInfoListsTheAccountingBaseDataAndVatItemsOnlyWithVat) {
    // Expected ids in order: the head, whose first id is empty, then the VAT items only for kind
    // 110, then the address items.
    const std::vector<std::string> head = {"",
                                           "Recalculate",
                                           "BasicCurrency",
                                           "OpeningDate",
                                           "ClosureDate",
                                           "ObligatoryDate",
                                           "CostCenterSign",
                                           "FileNamePreviousYear"};
    const std::vector<std::string> vat = {"VatAccount", "VatRounding", "Cc1VatAmount", "Cc2VatAmount",
                                          "Cc3VatAmount"};
    const std::vector<std::string> address = {"Company", "Name",  "Address1",     "Address2", "Zip",
                                              "City",    "State", "Country",      "Web",      "Email",
                                              "Phone",   "Fax",   "FiscalNumber", "VatNumber"};
    for (int kind : {100, 110}) {
        ContBase* logic = MakeDocument(kind);
        AccountingProperties& p = logic->GetProperties();
        p.baseCurrency = W("CHF");
        p.openingDate = W("20240101");
        p.vatAccount = W("2200");
        p.addressCity = W("Lugano");
        FileInfoBuilder info(document.get());
        // The qualified call runs ContBase's own AddFileInfo, bypassing any override in the
        // double-entry class.
        logic->ContBase::AddFileInfo(info);

        std::vector<std::string> expected = head;
        if (kind == 110) expected.insert(expected.end(), vat.begin(), vat.end());
        expected.insert(expected.end(), address.begin(), address.end());
        EXPECT_EQ(ItemIds(info), expected) << kind;
        EXPECT_EQ(ValueOf(info, "Recalculate"), "No");
        EXPECT_EQ(ValueOf(info, "BasicCurrency"), "CHF");
        // The stored 20240101 is listed as 2024-01-01.
        EXPECT_EQ(ValueOf(info, "OpeningDate"), "2024-01-01");
        EXPECT_EQ(ValueOf(info, "ObligatoryDate"), "Yes");
        EXPECT_EQ(ValueOf(info, "City"), "Lugano");
        EXPECT_EQ(ValueOf(info, "VatAccount"), kind == 110 ? "2200" : "<missing>");
        EXPECT_EQ(TextToUtf8(info.GetSectionXml()), "AccountingDataBase");
    }
}

TEST_F(ContBaseCommandsTest, FileInfoRechecksAsAskedOrToldAndReportsIt) {
    struct Case {
        bool interactive;
        bool withWindow;
        int answer; // scripted answer; 0 none
        bool callerFlag;
        int questions;
        bool recheck;
    };
    // When nothing is interactive, the caller's flag decides. When the session is interactive and
    // a window exists, the question is asked and its answer decides, even against the flag. An
    // interactive session without a window asks nothing and rechecks. The Recalculate value
    // reports whether the recheck ran.
    const Case cases[] = {
        {false, true, 0, false, 0, false},
        {false, false, 0, true, 0, true},
        {true, true, PromptService::kYes, false, 1, true},
        {true, true, PromptService::kNo, true, 1, false},
        // Nobody to ask: the recheck runs.
        {true, false, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        CountingDoppia* logic = MakeDocument(100);
        // The message window is attached for each document so that the question can be asked.
        messages.SetWindow(&messageWindow);
        prompts.ClearAsked();
        // An answer of 0 scripts nothing, for cases where no question is expected.
        if (c.answer) prompts.ScriptAnswer(c.answer);
        if (c.withWindow) ActiveWindow();
        FileInfoBuilder info(document.get());
        info.SetInteractive(c.interactive);
        info.SetRecalculate(c.callerFlag);
        logic->AddFileInfo(info);

        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), c.questions);
        EXPECT_EQ(logic->rechecks, c.recheck ? 1 : 0);
        EXPECT_EQ(ValueOf(info, "Recalculate"), c.recheck ? "Yes" : "No");
        if (c.questions) {
            EXPECT_EQ(TextToUtf8(prompts.Asked().back().text), "Recalculate entire accounting?");
        }
    }
}

TEST_F(ContBaseCommandsTest, VatCodesDigestFollowsTheCodeColumnsOnly) {
    ContBase* logic = MakeDocument(110);
    ODTabDati* codes = logic->GetVatCodes();
    auto digest = [&] {
        FileInfoBuilder info(document.get());
        logic->AddVatCodesFileInfo(info);
        return TextToUtf8(info.GetHashTotal());
    };
    SetRows(codes, {{{1011, "V22"}, {1012, "Standard"}, {1016, "22.00"}, {1017, "2200"}}});
    const std::string first = digest();
    EXPECT_FALSE(first.empty());
    codes->GetRows().SetCellText(0, 1012, W("Standard rate"));
    // A new description changes no digest, so column 1012 is not part of it.
    EXPECT_EQ(digest(), first);
    codes->GetRows().SetCellText(0, 1016, W("21.00"));
    // A changed rate in column 1016 gives a different digest.
    EXPECT_NE(digest(), first);

    // Exchange rates exist only in multi-currency files.
    FileInfoBuilder info(document.get());
    // Kind 110 is not multi-currency, so no exchange-rate rows are added.
    logic->AddExchangeRatesFileInfo(info);
    EXPECT_EQ(info.GetRows().GetCount(), 0);
}

// Account cards

TEST_F(ContBaseCommandsTest, StartAccountCardTableEmptiesTheCardForTransactions) {
    ContBase* logic = MakeDocument(100);
    ODTabDati* card = logic->GetAccountCard();
    SetRows(card, {{{1012, "old"}}, {{1012, "older"}}});
    // Both passes empty the card, mark it derived from 103 and clear cardHasTransactions. The date
    // column is set to 1010 only when the period is on; otherwise the 0 given stays.
    for (bool periodOn : {false, true}) {
        SchedaConto_Parametri options;
        options.period.periodOn = periodOn;
        options.period.dateColumn = 0;
        options.cardHasTransactions = true;
        logic->StartAccountCardTable(options);
        EXPECT_EQ(card->GetRowCount(), 0);
        EXPECT_EQ(card->GetDerived(), 103);
        EXPECT_FALSE(options.cardHasTransactions);
        EXPECT_EQ(options.period.dateColumn, periodOn ? 1010 : 0);
    }
}

TEST_F(ContBaseCommandsTest, SpecialCardRowsAreProtectedGeneratedRows) {
    ContBase* logic = MakeDocument(100);
    SchedaConto_Parametri options;
    options.period.periodOn = true;
    options.period.begin = W("20240201");
    options.period.end = W("20240229");
    options.period.dateColumn = 1015;

    RowRecord opening, carry, totals;
    logic->MakeOpeningRow(opening, options);
    logic->MakeCarryForwardRow(carry, options);
    logic->MakeTotalsRow(totals, options);
    // Each row is protected, marked as a generated row, carries its code in column 2 and has a
    // description that starts with the text given.
    const struct {
        const RowRecord& row;
        const char* code;
        const char* description;
    } cases[] = {{opening, "Opening", "Initial balance"},
                 {carry, "CarryForward", "Carry forward"},
                 {totals, "Totals", "Total transactions ["}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.row.GetProtection(), RowRecord::kProtected) << c.code;
        EXPECT_EQ(c.row.GetReservedA(), ContBase::kGeneratedRowKind) << c.code;
        EXPECT_EQ(Cell(c.row, 2), c.code);
        // rfind with position 0 equals 0 only when the description starts with the expected text.
        EXPECT_EQ(Cell(c.row, 1012).rfind(c.description, 0), 0u) << Cell(c.row, 1012);
    }
    // The carry-forward row puts the period begin in the chosen date column 1015, not in 1010. The
    // totals row ends its description with ] and dates itself with the period end in 1010.
    EXPECT_EQ(Cell(carry, 1015), "20240201");
    EXPECT_EQ(Cell(carry, 1010), "");
    EXPECT_EQ(Cell(totals, 1012).back(), ']');
    EXPECT_EQ(Cell(totals, 1010), "20240229");
    EXPECT_TRUE(IsFontStyleBold(totals.GetStyle()));
    EXPECT_FALSE(IsFontStyleBold(opening.GetStyle()));

    // Without a period: no date and the plain text.
    options.period.periodOn = false;
    logic->MakeTotalsRow(totals, options);
    logic->MakeCarryForwardRow(carry, options);
    EXPECT_EQ(Cell(totals, 1012), "Total transactions");
    EXPECT_EQ(Cell(totals, 1010), "");
    EXPECT_EQ(Cell(carry, 1015), "");
}

// Balances by period

TEST_F(ContBaseCommandsTest, PeriodTableIsAProtectedCopyOfAccountsShownOnThePeriodView) {
    ContBase* logic = MakeDocument(100);
    SetRows(logic->GetAccounts(), {{{1011, "1000"}, {1012, "Cash"}}, {{1011, "2000"}}});
    OpeningWindow& window = ActiveWindow();
    ContiPerPeriodo_Parametri options;
    // Double entry has no Categories: the request falls back to Accounts.
    options.tableId = 101;

    // Two runs are made. Both give two rows, so the period table is rebuilt each time rather than
    // added to. In both runs the call returns Accounts as the source.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(logic->CreatePeriodTable(options), logic->GetAccounts());
        const ODTabDati* table = document->GetTable(151);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetRowCount(), 2) << "run " << run;
        EXPECT_EQ(Cell(table, 0, 1012), "Cash");
        EXPECT_EQ(table->GetRows().RowAt(1)->GetProtection(), RowRecord::kProtected);
        EXPECT_EQ(table->GetDerived(), 100);
        EXPECT_EQ(table->GetDisplayOrder(), 99);
        EXPECT_EQ(table->GetViews().GetLinesPerRow(), 2);
        EXPECT_EQ(TextToUtf8(table->GetName()), "AccountsPeriods");
        // The source keeps its rows editable.
        EXPECT_EQ(logic->GetAccounts()->GetRows().RowAt(0)->GetProtection(), RowRecord::kNotProtected);
    }
    // Each run opens the table. The second request is for table 151 in view index 15, with no row
    // chosen.
    ASSERT_EQ(window.opened.size(), 2u);
    EXPECT_EQ(window.opened[1].unitId, 151);
    EXPECT_EQ(window.opened[1].viewIndex, 15);
    EXPECT_EQ(window.opened[1].row, -1);
}

TEST_F(ContBaseCommandsTest, PeriodTableIsNotClaimedWhenItCannotBeMade) {
    ContBase* logic = MakeDocument(100);
    DocumentHost refusing;
    SetDocumentHost(&refusing);
    // The replacement host makes table creation fail, so nullptr is returned and no table 151 is
    // left behind.
    EXPECT_EQ(logic->CreatePeriodTable(ContiPerPeriodo_Parametri()), nullptr);
    SetDocumentHost(&host);
    EXPECT_EQ(document->GetTable(151), nullptr);
}

TEST_F(ContBaseCommandsTest, PeriodBeginAndEndFollowOpeningDebitAndCredit) {
    ContBase* logic = MakeDocument(100);
    ODTabDati* accounts = logic->GetAccounts();
    // Opening, debit, credit -> begin, end, total.
    struct Case {
        const char* opening;
        const char* debit;
        const char* credit;
        const char* begin;
        const char* end;
        const char* total;
    };
    // Begin equals opening, total is debit minus credit, and end is begin plus total, with zero
    // shown as an empty cell. Example: 100.00 opening, 50.00 debit and 20.00 credit give end
    // 130.00 and total 30.00. Likewise 10.00 + 5.00 - 15.00 gives an empty end and a total of
    // -10.00.
    const Case cases[] = {
        {"100.00", "50.00", "20.00", "100.00", "130.00", "30.00"},
        {"", "", "", "", "", ""},
        {"-10.00", "", "5.50", "-10.00", "-15.50", "-5.50"},
        {"10.00", "5.00", "15.00", "10.00", "", "-10.00"},
        {"", "0.10", "0.10", "", "", ""},
    };
    RigaList rows;
    for (const Case& c : cases) {
        RowRecord row;
        row.SetCellText(1024, W(c.opening));
        row.SetCellText(1031, W(c.debit));
        row.SetCellText(1032, W(c.credit));
        // Left over from an earlier period.
        row.SetCellText(1030, W("999.00"));
        row.SetCellText(1034, W("999.00"));
        rows.Append(row, true);
    }
    accounts->ReplaceAllRows(rows);

    // The begin values are set first and the end is computed twice. Equal results after the second
    // call show the end comes from the row values and is not added onto the previous end.
    logic->InitPeriodBegin();
    logic->ComputePeriodEnd();
    // A second run changes nothing.
    logic->ComputePeriodEnd();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int row = int(i);
        EXPECT_EQ(Cell(accounts, row, 1030), c.begin) << i;
        EXPECT_EQ(Cell(accounts, row, 1033), c.end) << i;
        EXPECT_EQ(Cell(accounts, row, 1034), c.total) << i;
    }
}

// Row and table helpers

TEST_F(ContBaseCommandsTest, CodeAndAmountTextHelpers) {
    // A code starting with a dot, comma or semicolon is a cost-centre code; a leading minus makes
    // it not one. StripBracketedCode empties a bracketed code and returns other text unchanged.
    const struct {
        const char* code;
        bool costCentre;
        const char* stripped;
    } codes[] = {{".P1", true, ".P1"}, {",P2", true, ",P2"},  {";P3", true, ";P3"},   {"1000", false, "1000"},
                 {"", false, ""},      {"[1000]", false, ""}, {"-.P1", false, "-.P1"}};
    for (const auto& c : codes) {
        EXPECT_EQ(ContBase::IsCostCentreCode(W(c.code)), c.costCentre) << c.code;
        EXPECT_EQ(TextToUtf8(ContBase::StripBracketedCode(W(c.code))), c.stripped) << c.code;
    }
    EXPECT_EQ(TextToUtf8(ContBase::MultipleAccountsMarker()), "[*]");

    ContBase* logic = MakeDocument(100);
    // Only currency amounts use this format. Plain amounts keep two decimals: 12.345 gives 12.35
    // but 12.345 in currency. Zero is empty in both. -0.004 rounds to empty as an amount but stays
    // -0.004 in currency.
    logic->GetProperties().currencyFormat = AmountFormat(3, 1);
    const struct {
        const char* value;
        const char* amount;
        const char* currency;
    } amounts[] = {
        {"12.345", "12.35", "12.345"}, {"0", "", ""}, {"-0.004", "", "-0.004"}, {"-1.5", "-1.50", "-1.500"}};
    for (const auto& c : amounts) {
        AmountDecimal value;
        value.SetText(W(c.value));
        EXPECT_EQ(TextToUtf8(logic->FormatAmount(value)), c.amount) << c.value;
        EXPECT_EQ(TextToUtf8(logic->FormatCurrencyAmount(value)), c.currency) << c.value;
    }
}

TEST_F(ContBaseCommandsTest, AccountDescriptionGoesIntoTheTransactionCellOnlyWhenItDiffers) {
    ContBase* logic = MakeDocument(100);
    SetRows(logic->GetAccounts(), {{{1011, "1000"}, {1012, "Cash"}}, {{1011, "2000"}, {1012, "Bank"}}});
    SetRows(logic->GetTransactions(), {{{1010, "20240101"}}});
    int row = -1;
    // Account 2000 is on row 1. An unknown key and a null table both answer false.
    ASSERT_TRUE(logic->FindAccountRowByKey(logic->GetAccounts(), W("2000"), row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(logic->FindAccountRowByKey(logic->GetAccounts(), W("3000"), row));
    EXPECT_FALSE(logic->FindAccountRowByKey(nullptr, W("1000"), row));

    // Bank, from account row 1, is written to transaction row 0. The same call again answers
    // false, because the cell already holds that text.
    EXPECT_TRUE(logic->SetDescriptionFromAccount(1, 100, 0, 1356));
    EXPECT_EQ(Cell(logic->GetTransactions(), 0, 1356), "Bank");
    EXPECT_FALSE(logic->SetDescriptionFromAccount(1, 100, 0, 1356));
    // Another table or no account row: the cell is emptied.
    EXPECT_TRUE(logic->SetDescriptionFromAccount(0, 103, 0, 1356));
    EXPECT_EQ(Cell(logic->GetTransactions(), 0, 1356), "");
    // The previous call emptied the cell. With no account row there is nothing to change, so the
    // answer is false.
    EXPECT_FALSE(logic->SetDescriptionFromAccount(-1, 100, 0, 1356));
    // A target row that does not exist changes nothing.
    EXPECT_FALSE(logic->SetDescriptionFromAccount(0, 100, 5, 1356));
}

TEST_F(ContBaseCommandsTest, AWholeRowChangeDropsSystemProtectedCells) {
    ContBase* logic = MakeDocument(100);
    ODTabDati* transactions = logic->GetTransactions();
    // The first system-protected column numbered from 1000 to 1999 in the base columns of
    // transactions is used; the test stops if there is none.
    int protectedColumn = 0;
    const ColonnaList& columns = transactions->GetBaseColumns();
    for (int i = 0; i < columns.GetCount() && !protectedColumn; ++i) {
        ColumnRecord column;
        if (columns.GetColumnAt(i, column) && column.SystemProtected && column.Number >= 1000 &&
            column.Number <= 1999)
            protectedColumn = column.Number;
    }
    ASSERT_NE(protectedColumn, 0) << "Transactions has no system-protected column";
    SetRows(transactions, {{{1012, "Rent"}}});
    auto fill = [&] { transactions->GetRows().SetCellText(0, protectedColumn, W("7")); };

    fill();
    // A change naming one column, 1012, leaves the protected cell alone.
    logic->ClearSystemProtectedCells(103, 0, 1012);
    EXPECT_EQ(Cell(transactions, 0, protectedColumn), "7");
    // A change to the whole row, column -1, empties the protected cell and keeps the others.
    logic->ClearSystemProtectedCells(103, 0, -1);
    EXPECT_EQ(Cell(transactions, 0, protectedColumn), "");
    EXPECT_EQ(Cell(transactions, 0, 1012), "Rent");
    // Rows and tables that do not exist are left alone.
    logic->ClearSystemProtectedCells(103, 4, -1);
    logic->ClearSystemProtectedCells(999, 0, -1);
}

TEST_F(ContBaseCommandsTest, SideAmountsAreWrittenOnlyWhenTheyChange) {
    for (int kind : {110, 130}) {
        ContBase* logic = MakeDocument(kind);
        const bool multiCurrency = kind == 130;
        // The analysis posts VAT of 22.00 and a cost centre 2 amount of 100.00, or 90.00 in
        // currency, with both marked negative.
        TipoMovBase analysis;
        analysis.Reset(0);
        analysis.postVat = true;
        analysis.postedVat = W("22.00");
        analysis.vatNegative = true;
        analysis.costCentre2.post = true;
        analysis.costCentre2.amount = W("100.00");
        analysis.costCentre2.amountInCurrency = W("90.00");
        analysis.costCentre2.negative = true;
        RowRecord row;
        row.SetCellText(1207, W("5.00")); // left from an earlier analysis

        // Negative flags write the amounts with a minus. Column 1207, filled earlier, is emptied.
        // The currency amount goes to 1210 only in the multi-currency kind 130.
        EXPECT_TRUE(logic->WriteSideAmounts(row, analysis));
        EXPECT_EQ(Cell(row, 1205), "-22.00");
        EXPECT_EQ(Cell(row, 1207), "");
        EXPECT_EQ(Cell(row, 1209), "-100.00");
        EXPECT_EQ(Cell(row, 1210), multiCurrency ? "-90.00" : "");
        // Writing the same analysis again changes nothing and answers false.
        EXPECT_FALSE(logic->WriteSideAmounts(row, analysis));

        // A row that is not posted posts nothing beside its accounts.
        analysis.notPosted = true;
        EXPECT_TRUE(logic->WriteSideAmounts(row, analysis));
        EXPECT_EQ(Cell(row, 1205), "");
        EXPECT_EQ(Cell(row, 1209), "");
        EXPECT_EQ(Cell(row, 1210), "");
    }
    // Without VAT the VAT cell is not touched.
    ContBase* logic = MakeDocument(100);
    TipoMovBase analysis;
    analysis.Reset(0);
    RowRecord row;
    row.SetCellText(1205, W("1.00"));
    EXPECT_FALSE(logic->WriteSideAmounts(row, analysis));
    EXPECT_EQ(Cell(row, 1205), "1.00");
}

TEST_F(ContBaseCommandsTest, ShiftF6StartsATransactionWithTheHeaderAbove) {
    // Header cells copied by Shift+F6. The amount in 1352 is set only on the filled row and must
    // never be copied.
    const std::vector<std::pair<int, const char*>> header = {
        {1010, "20240105"}, {1015, "20240104"}, {1018, "20240106"}, {1011, "D7"},
        {1019, "P1"},       {1024, "O1"},       {1027, "file.pdf"}, {1012, "Invoice"},
    };
    struct Case {
        int filledRow; // the one filled row among 30
        int cursor;
        int insertedAt;
        bool withHeader;
    };
    // On a filled row the new row goes below it. On an empty row it goes at the cursor, taking the
    // header from the nearest filled row no more than 20 rows up. A cursor past the end inserts at
    // the end.
    const Case cases[] = {
        {5, 5, 6, true},    // on a filled row: below it
        {5, 9, 9, true},    // on an empty row: at it, header from above
        {5, 25, 25, true},  // 20 rows up is still searched
        {5, 26, 26, false}, // 21 rows up is not
        {5, 2, 2, false},   // nothing above
        {5, 99, 30, false}, // past the end: at the end, 20 rows up are empty
    };
    for (const Case& c : cases) {
        ContBase* logic = MakeDocument(100);
        document->GetUndoHistory().SetMaximum(10);
        ODTabDati* transactions = logic->GetTransactions();
        RigaList rows;
        for (int i = 0; i < 30; ++i) {
            RowRecord row;
            if (i == c.filledRow) {
                for (const auto& [column, text] : header)
                    row.SetCellText(column, W(text));
                row.SetCellText(1352, W("100.00"));
            }
            rows.Append(row, true);
        }
        transactions->ReplaceAllRows(rows);

        CellCommandRequest request;
        request.commandId = 2;
        request.tableId = 103;
        request.row = c.cursor;
        // Each case adds exactly one row as one undo step named 3327. The result points at the new
        // row, with column 1012 as the cell to edit next.
        ASSERT_TRUE(logic->InsertRowWithPreviousHeader(transactions, request)) << c.cursor;
        ASSERT_EQ(transactions->GetRowCount(), 31);
        const RowRecord& made = *transactions->GetRows().RowAt(c.insertedAt);
        for (const auto& [column, text] : header)
            EXPECT_EQ(Cell(made, column), c.withHeader ? text : "") << c.cursor << " column " << column;
        EXPECT_EQ(Cell(made, 1352), "") << c.cursor;
        EXPECT_EQ(request.resultRow, c.insertedAt);
        EXPECT_EQ(request.targetColumn, 1012);
        ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
        EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3327);
    }
}

TEST_F(ContBaseCommandsTest, ShiftF6IsRefusedInAProtectedTable) {
    ContBase* logic = MakeDocument(100);
    ODTabDati* transactions = logic->GetTransactions();
    SetRows(transactions, {{{1012, "a"}}});
    // In a protected table the insertion is refused, no row is added and message 3019 is raised.
    transactions->SetProtectedTable(true);
    CellCommandRequest request;
    request.row = 0;
    EXPECT_FALSE(logic->InsertRowWithPreviousHeader(transactions, request));
    EXPECT_EQ(transactions->GetRowCount(), 1);
    ASSERT_NE(messages.GetMessage(0), nullptr);
    EXPECT_EQ(messages.GetMessage(0)->helpId, 3019);
}

TEST_F(ContBaseCommandsTest, RemovingALinkRespectsProtectionAndIsOneEdit) {
    ContBase* logic = MakeDocument(100);
    document->GetUndoHistory().SetMaximum(10);
    ODTabDati* transactions = logic->GetTransactions();
    SetRows(transactions, {{{1012, "a"}, {1027, "a.pdf"}}, {{1012, "b"}, {1027, "b.pdf"}}});
    // Row 1 is locked, so removing its link is refused with message 3015 and the link stays.
    transactions->GetRows().RowAt(1)->SetProtection(RowRecord::kLocked);

    EXPECT_FALSE(logic->RemoveLinkFromRow(transactions, 1));
    EXPECT_EQ(Cell(transactions, 1, 1027), "b.pdf");
    ASSERT_NE(messages.GetMessage(0), nullptr);
    EXPECT_EQ(messages.GetMessage(0)->helpId, 3015);

    EXPECT_FALSE(logic->RemoveLinkFromRow(transactions, 2));
    EXPECT_FALSE(logic->RemoveLinkFromRow(logic->GetAccounts(), 0));
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);

    // Only the link cell of row 0 is emptied, as one undo step named 3337. Row 2 does not exist
    // and accounts was refused, and neither left a step.
    ASSERT_TRUE(logic->RemoveLinkFromRow(transactions, 0));
    EXPECT_EQ(Cell(transactions, 0, 1027), "");
    EXPECT_EQ(Cell(transactions, 0, 1012), "a");
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3337);

    // Protecting the whole table refuses the removal with message 3019, although row 0 itself is
    // not locked.
    transactions->SetProtectedTable(true);
    EXPECT_FALSE(logic->RemoveLinkFromRow(transactions, 0));
    EXPECT_EQ(messages.GetMessage(0)->helpId, 3019);
}

// Second header line of a base column, or <no column> when the table is null or lacks the column.
std::string Header2(const ODTabDati* table, int column) {
    ColumnRecord record;
    if (!table || !table->GetBaseColumns().GetColumn(column, record)) return "<no column>";
    return TextToUtf8(record.GetHeader2());
}

TEST_F(ContBaseCommandsTest, CurrencyNamesGoIntoTheSecondHeaderLines) {
    ContBase* logic = MakeDocument(130);
    logic->GetProperties().baseCurrency = W("CHF");
    // The two texts go to the double-entry columns and to the VAT columns. In transactions, column
    // 1352 gets the base currency CHF instead of the text given.
    logic->SetCurrencyHeadersDoubleEntry(W("Basic"), W("EUR*"));
    logic->SetCurrencyHeadersVat(W("Basic"), W("EUR*"));
    EXPECT_EQ(Header2(logic->GetAccounts(), 1024), "Basic");
    EXPECT_EQ(Header2(logic->GetAccounts(), 1055), "EUR*");
    EXPECT_EQ(Header2(logic->GetAccounts(), 1053), "Basic");
    EXPECT_EQ(Header2(logic->GetTransactions(), 1352), "CHF");
    EXPECT_EQ(Header2(logic->GetTotals(), 1025), "Basic");
    EXPECT_EQ(Header2(logic->GetAccountCard(), 1378), "EUR*");
    EXPECT_EQ(Header2(logic->GetTransactions(), 1100), "Basic");
    EXPECT_EQ(Header2(logic->GetVatReport(), 1137), "EUR*");
    // Every view carries the text too.
    ColonnaList view;
    // View 1 of accounts carries the same second header as the base column.
    logic->GetAccounts()->GetViews().GetView(view, 1);
    ColumnRecord record;
    ASSERT_TRUE(view.GetColumn(1024, record));
    EXPECT_EQ(TextToUtf8(record.GetHeader2()), "Basic");
}

TEST_F(ContBaseCommandsTest, VatDrillDownTextsLoseSignAndBracketsOrAreCleared) {
    // In VAT-code columns a leading minus and brackets are removed: [-V22] becomes V22. Columns
    // 1112 and 1016 are emptied and still count as applying. A description, a lone -V and an
    // account code in table 100 are left as typed, with false returned.
    const struct {
        int table;
        int column;
        const char* text;
        bool applies;
        const char* result;
    } cases[] = {
        {103, 1111, "[-V22]", true, "V22"}, {111, 1111, "-V8", true, "V8"},
        {120, 1111, "V2", true, "V2"},      {110, 1011, "-V22", true, "V22"},
        {103, 1112, "22.00", true, ""},     {120, 1112, "8", true, ""},
        {110, 1016, "22", true, ""},        {103, 1012, "-x", false, "-x"},
        {110, 1111, "-V", false, "-V"},     {100, 1011, "[1000]", false, "[1000]"},
    };
    for (const auto& c : cases) {
        CStringW text = W(c.text);
        EXPECT_EQ(ContBase::PrepareVatDrillDownText(c.table, c.column, text), c.applies)
            << c.table << "/" << c.column;
        EXPECT_EQ(TextToUtf8(text), c.result) << c.table << "/" << c.column;
    }
}

TEST_F(ContBaseCommandsTest, DescriptionStartFindsTheFirstInSortOrder) {
    RigaList rows;
    for (const char* text : {"Rent office", "rent garage", "Salary", "Rent", ""}) {
        RowRecord row;
        row.SetCellText(1012, W(text));
        row.SetCellText(1010, W(std::to_string(rows.GetCount()).c_str()));
        rows.Append(row, true);
    }
    // Rows 0 to 4 hold Rent office, rent garage, Salary, Rent and an empty text, with their index
    // in 1010. The match ignores case and returns the first in sort order, and the row at skip is
    // never returned. For example, rent with row 3 skipped gives rent garage, while RENT with row
    // 1 skipped gives Rent. Salary with its own row skipped finds nothing.
    const struct {
        const char* text;
        int skip;
        const char* found; // the row's 1010, null: none
    } cases[] = {{"rent", 3, "1"},   {"RENT", 1, "3"},       {"rent o", -1, "0"},
                 {"x", -1, nullptr}, {"Salary", 2, nullptr}, {"", -1, "4"}};
    for (const auto& c : cases) {
        RowRecord out;
        const bool found = FindRowByDescriptionStart(rows, c.skip, W(c.text), out);
        EXPECT_EQ(found, c.found != nullptr) << c.text;
        if (c.found) {
            EXPECT_EQ(Cell(out, 1010), c.found) << c.text;
        }
    }
}

TEST_F(ContBaseCommandsTest, AddressColumnsArriveHiddenWithTheirViewAsOneUndoStep) {
    ContBase* logic = MakeDocument(100);
    document->GetUndoHistory().SetMaximum(10);
    ODTabDati* accounts = logic->GetAccounts();
    SetRows(accounts, {{{1011, "1000"}}});
    // Before the call accounts has neither column 1100 nor view 21.
    ASSERT_FALSE(accounts->GetBaseColumns().HasColumn(1100));
    ASSERT_EQ(accounts->GetViews().FindView(21), nullptr);

    // Adds the address columns hidden in view 1 and a visible Address view 21 that shows 1100 and
    // hides 1035. All of it is one undo step named 3179, and the property flag is set.
    logic->AddAddressColumns();
    EXPECT_TRUE(logic->GetProperties().withAddressFields);
    ColumnRecord column;
    ColonnaList first;
    accounts->GetViews().GetView(first, 1);
    ASSERT_TRUE(first.GetColumn(1123, column));
    EXPECT_FALSE(column.Visible);
    const ColonnaList* address = accounts->GetViews().FindView(21);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(TextToUtf8(address->GetName()), "Address");
    EXPECT_TRUE(address->IsVisible());
    ASSERT_TRUE(address->GetColumn(1100, column));
    EXPECT_TRUE(column.Visible);
    ASSERT_TRUE(address->GetColumn(1035, column));
    EXPECT_FALSE(column.Visible);
    EXPECT_TRUE(accounts->IsModified());
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3179);

    // A second time adds nothing.
    const int viewCount = accounts->GetViews().GetCount();
    const int columnCount = first.GetCount();
    logic->AddAddressColumns();
    EXPECT_EQ(accounts->GetViews().GetCount(), viewCount);
    accounts->GetViews().GetView(first, 1);
    EXPECT_EQ(first.GetCount(), columnCount);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 1);

    // Undo removes both the view and the columns, while the row data stays.
    ASSERT_TRUE(document->GetUndoHistory().Undo(accounts));
    EXPECT_EQ(accounts->GetViews().FindView(21), nullptr);
    EXPECT_FALSE(accounts->GetBaseColumns().HasColumn(1100));
    EXPECT_EQ(Cell(accounts, 0, 1011), "1000");
}

} // namespace
