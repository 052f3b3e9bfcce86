// F6 and Shift+F6 in the cells every accounting kind shares: each command
// changes the row as one undo step, or answers false and changes nothing.
#include "AccountingDocumentFixture.h"
#include "RecordingWindow.h"

#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "services/CellCommandRequest.h"
#include "services/MessageRecord.h"

#include <string>
#include <vector>

namespace {

// Accounts.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kOpening = 1024;
constexpr int kBudget = 1035;
constexpr int kOpeningCurrency = 1051;
// VAT codes.
constexpr int kVatRate = 1016;
constexpr int kAmountType = 1018;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDueDate = 1016;
constexpr int kRowVatCode = 1111;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;

// Compared with the top undo step's name (kEditText, kCopyRowsText) or with a message id
// (kNoMemorizedText).
constexpr int kEditText = 3337;
constexpr int kCopyRowsText = 3327;
constexpr int kNoMemorizedText = 3068;

// Fixture that starts every test on a fresh document of kind 110 with accounts 1000 and 4000 and
// an empty message log. Counts of messages and undo steps therefore begin from what the test
// itself does.
class ContBaseCellCommandsTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        Open(110);
    }

    // Replaces the logic with an empty accounting of the given kind and reads the accounts,
    // transactions and VAT-code table pointers again from it. Tests that switch kind must use the
    // members only after this call.
    void Open(int kind) {
        logic = NewEmptyAccounting(kind);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        vatCodes = logic->GetVatCodes();
        // Account rows 1000 and 4000 are present in every document; the debit and credit cells of
        // the VAT cases use these numbers.
        AddRow(accounts, {{kAccount, "1000"}, {kDescription, "Cash"}});
        AddRow(accounts, {{kAccount, "4000"}, {kDescription, "Sales"}});
        // Clearing after the rows are added keeps messages raised during setup out of later
        // CountMessages checks.
        messages.Clear(true);
    }

    // F6 (or Shift+F6) on the cell, the text as the grid hands it; the undo
    // steps it added are counted.
    bool F6(int tableId, int row, int column, const char* text, int kind = 1) {
        CellCommandRequest request;
        request.commandId = kind;
        request.tableId = tableId;
        request.row = row;
        request.column = column;
        request.cellText = Utf8ToText(text);
        // Only the difference in undo count is kept, so steps already in the history before the
        // call do not count toward added.
        const int before = document->GetUndoHistory().GetUndoCount();
        const bool done = logic->ExecuteCellCommand(request);
        added = document->GetUndoHistory().GetUndoCount() - before;
        // The request is kept after the call so a test can read fields the command fills in, such
        // as resultRow.
        lastRequest = request;
        return done;
    }
    // Name of the newest undo step, or 0 when the history is empty.
    int TopUndoName() const {
        const OperazioneUndo* top = document->GetUndoHistory().TopUndo();
        return top ? top->GetName() : 0;
    }
    // Undoes the newest step for the given table and returns what the history answers.
    bool Undo(ODTabDati* table) { return document->GetUndoHistory().Undo(table); }

    // Set by Open; the three table pointers below belong to this logic and are replaced together
    // with it.
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* vatCodes = nullptr;
    CellCommandRequest lastRequest;
    // Undo steps added by the last F6 call; 0 when that call changed nothing.
    int added = 0;
};

TEST_F(ContBaseCellCommandsTest, F6TurnsTheSignOfBudgetsAndOpenings) {
    // Each case opens a fresh document of its kind, so no rows carry over between cases. With kind
    // 110 the budget and opening turn sign but the opening in currency does not. With kind 130 it
    // is the other way round for the two opening columns. An empty budget still answers true with
    // one step. A description has no F6 command.
    const struct {
        int kind;
        int column;
        const char* before;
        bool done;
        const char* after;
    } cases[] = {
        {110, kBudget, "", true, ""},
        {110, kBudget, "-150", true, "150"},
        {110, kBudget, "150", true, "-150"},
        {110, kOpening, "20", true, "-20"},
        {110, kOpeningCurrency, "20", false, "20"},
        {130, kOpening, "20", false, "20"},
        {130, kOpeningCurrency, "-20", true, "20"},
        {130, kBudget, "5", true, "-5"},
        {110, kDescription, "Cash", false, "Cash"},
    };
    for (const auto& c : cases) {
        Open(c.kind);
        // The undo maximum is raised on each new document so the single step is recorded and can
        // be counted.
        document->GetUndoHistory().SetMaximum(10);
        const int row = AddRow(accounts, {{kAccount, "2000"}, {c.column, c.before}});
        // An empty text means the command uses the stored cell value.
        EXPECT_EQ(F6(ContBase::kAccountsId, row, c.column, ""), c.done) << c.kind << "/" << c.column;
        EXPECT_EQ(Cell(accounts, row, c.column), c.after) << c.kind << "/" << c.column << " " << c.before;
        EXPECT_EQ(added, c.done ? 1 : 0);
        if (c.done) {
            EXPECT_EQ(TopUndoName(), kEditText);
        }
    }
    // A typed text is what turns.
    Open(110);
    const int row = AddRow(accounts, {{kAccount, "2000"}, {kBudget, "7"}});
    // The stored 7 is not used: the typed -9 turns into 9.
    ASSERT_TRUE(F6(ContBase::kAccountsId, row, kBudget, "-9"));
    EXPECT_EQ(Cell(accounts, row, kBudget), "9");
    // Row 99 does not exist, so the command answers false.
    EXPECT_FALSE(F6(ContBase::kAccountsId, 99, kBudget, "1"));
}

TEST_F(ContBaseCellCommandsTest, F6OnADateGivesTheNextDay) {
    // Dates are stored as yyyymmdd. The cases cross a year end, reach 29 February in 2024 and skip
    // it in 2023. A typed text takes the place of the stored one: with 20240101 stored and 5.3.24
    // typed the result is 20240306.
    const struct {
        const char* stored;
        const char* typed;
        const char* next;
    } cases[] = {
        {"20241231", "", "20250101"},         {"20240228", "", "20240229"},
        {"20230228", "", "20230301"},         {"20240131", "", "20240201"},
        {"20240101", "31.12.24", "20250101"}, {"20240101", "5.3.24", "20240306"},
    };
    for (const auto& c : cases) {
        ClearRows(transactions);
        const int row = AddRow(transactions, {{kDate, c.stored}, {kDescription, "x"}});
        // An empty typed field is replaced by the stored text, as the grid would hand it.
        ASSERT_TRUE(F6(ContBase::kTransactionsId, row, kDate, *c.typed ? c.typed : c.stored)) << c.stored;
        EXPECT_EQ(Cell(transactions, row, kDate), c.next) << c.stored << " " << c.typed;
        EXPECT_EQ(added, 1);
        EXPECT_EQ(TopUndoName(), kEditText);
    }
    // Undo restores the date.
    ASSERT_TRUE(Undo(transactions));
    // Undo takes back only the last case's step, so row 0 returns to that case's stored 20240101.
    EXPECT_EQ(Cell(transactions, 0, kDate), "20240101");

    // An empty date: the nearest of the 20 rows above, the row itself first.
    ClearRows(transactions);
    // Row 0 carries the only due date. Rows 1 to 5 are empty, and F6 on row 5 takes the nearest
    // date above it: 20240310 plus one day gives 20240311.
    AddRow(transactions, {{kDueDate, "20240310"}});
    for (int i = 0; i < 4; ++i)
        AddRow(transactions, {{kDescription, "x"}});
    const int five = AddRow(transactions, {{kDescription, "x"}});
    ASSERT_TRUE(F6(ContBase::kTransactionsId, five, kDueDate, ""));
    EXPECT_EQ(Cell(transactions, five, kDueDate), "20240311");
    for (int i = 0; i < 20; ++i)
        AddRow(transactions, {{kDescription, "x"}});
    const int far = transactions->GetRowCount() - 1;
    // The last row now lies beyond the rows searched. No date is found, so F6 answers false and
    // records no step.
    EXPECT_FALSE(F6(ContBase::kTransactionsId, far, kDueDate, ""));
    EXPECT_EQ(Cell(transactions, far, kDueDate), "");
    EXPECT_EQ(added, 0);
    // What is no date changes nothing.
    for (const char* typed : {"abc", "...", "99999999999"})
        EXPECT_FALSE(F6(ContBase::kTransactionsId, far, kDate, typed)) << typed;
    EXPECT_EQ(Cell(transactions, far, kDate), "");
}

TEST_F(ContBaseCellCommandsTest, F6OnAnEmptyDocGivesTheNextNumber) {
    // In a table with no document numbers the first one is 1.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, AddRow(transactions, {{kDescription, "x"}}), kDoc, ""));
    EXPECT_EQ(Cell(transactions, 0, kDoc), "1");
    ClearRows(transactions);
    AddRow(transactions, {{kDoc, "7"}});
    AddRow(transactions, {{kDoc, "12"}});
    AddRow(transactions, {{kDoc, "A3"}});
    const int row = AddRow(transactions, {{kDescription, "x"}});
    ASSERT_TRUE(F6(ContBase::kTransactionsId, row, kDoc, ""));
    // With 7, 12 and A3 above, the result is 12 plus one.
    EXPECT_EQ(Cell(transactions, row, kDoc), "13");
    EXPECT_EQ(TopUndoName(), kEditText);
}

TEST_F(ContBaseCellCommandsTest, F6OnADocNamingMemorizedRowsInsertsThemAsOneStep) {
    AddRow(transactions, {{kDate, "20240201"}, {kDoc, "4"}, {kDescription, "Earlier"}});
    const int current = AddRow(transactions, {{kDate, "20240301"}, {kDescription, "Current"}});
    // Three memorized rows are used. RENT and rent match the typed text without regard to case,
    // and other does not. The second matching row also carries an old date and a value in column
    // 2.
    RigaList memorized;
    for (const Cells& cells : std::vector<Cells>{
             {{kDoc, "RENT"},
              {kDescription, "Rent office"},
              {kDebit, "4000"},
              {kCredit, "1000"},
              {kAmount, "900"}},
             {{kDoc, "other"}, {kDescription, "Other"}},
             {{kDoc, "rent"}, {kDescription, "Rent garage"}, {kDate, "20200101"}, {2, "SYS"}}}) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        // The memorized rows are locked here, so the check below shows that the inserted copies
        // are no longer protected.
        row.SetProtection(RowRecord::kLocked);
        memorized.Append(row, true);
    }
    transactions->GetSecondRows().Assign(memorized);
    document->GetUndoHistory().SetMaximum(10);

    // The typed rent matches two memorized rows. Both go in above the current row, which moves
    // from row 1 to row 3, and all of it is one undo step named kCopyRowsText.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, current, kDoc, "rent"));
    ASSERT_EQ(transactions->GetRowCount(), 4);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(TopUndoName(), kCopyRowsText);
    const struct {
        int row;
        const char* description;
    } expected[] = {{1, "Rent office"}, {2, "Rent garage"}, {3, "Current"}};
    for (const auto& e : expected)
        EXPECT_EQ(Cell(transactions, e.row, kDescription), e.description) << e.row;
    // The inserted rows get the current row's date in place of their own. They get 5, one above
    // the 4 of the earlier row, as document number. Column 2 is emptied and their protection is
    // cleared.
    for (int row : {1, 2}) {
        EXPECT_EQ(Cell(transactions, row, kDate), "20240301");
        EXPECT_EQ(Cell(transactions, row, kDoc), "5");
        EXPECT_EQ(Cell(transactions, row, 2), "");
        EXPECT_EQ(transactions->GetRows().RowAt(row)->GetProtection(), RowRecord::kNotProtected);
    }
    // Cells such as the amount are copied unchanged from the memorized row.
    EXPECT_EQ(Cell(transactions, 1, kAmount), "900");

    ASSERT_TRUE(Undo(transactions));
    ASSERT_EQ(transactions->GetRowCount(), 2);
    EXPECT_EQ(Cell(transactions, 1, kDescription), "Current");

    // No memorized row matches none. The command answers false, adds no row and raises one
    // kNoMemorizedText message whose subject is the typed text upper-cased.
    EXPECT_FALSE(F6(ContBase::kTransactionsId, 1, kDoc, "none"));
    EXPECT_EQ(CountMessages(kNoMemorizedText), 1);
    EXPECT_EQ(SubjectOf(kNoMemorizedText), "NONE");
    EXPECT_EQ(transactions->GetRowCount(), 2);
}

// The document date of memorized rows is filled only where the view the
// cursor is in shows that column; the view is the one of that number.
TEST_F(ContBaseCellCommandsTest, F6OnADocFillsTheDocumentDateWhereTheViewShowsIt) {
    constexpr int kDateDocument = 1015;
    RowRecord memorized;
    memorized.SetCellText(kDoc, u"RENT");
    memorized.SetCellText(kDescription, u"Rent office");
    RigaList texts;
    texts.Append(memorized, true);
    transactions->GetSecondRows().Assign(texts);
    ActiveRecordingWindow active(document);
    const TipoVisteList& views = transactions->GetViews();
    int showing = 0;
    int total = 0;
    // The loop runs until ViewAt returns null. Each pass empties the table and adds a fresh
    // current row, so every view starts from the same single row.
    for (int i = 0; views.ViewAt(i); ++i, ++total) {
        const int number = views.ViewNumberAt(i);
        const ColumnRecord* column = views.FindView(number)->FindColumn(kDateDocument);
        const bool shows = column && column->Visible;
        showing += shows ? 1 : 0;
        SCOPED_TRACE("view " + std::to_string(number) + (shows ? " shows" : " hides") + " DateDocument");
        transactions->ReplaceAllRows(RigaList());
        const int current = AddRow(transactions, {{kDate, "20240301"}, {kDescription, "Current"}});
        // The cursor is placed in the view of that number on the current row. The window points at
        // it only during F6, because view lives just for this pass.
        PlacedGridView view(transactions, number, current, 0);
        active.window.currentView = &view;
        ASSERT_TRUE(F6(ContBase::kTransactionsId, current, kDoc, "rent"));
        active.window.currentView = nullptr;
        // The memorized row is inserted above the current one, so it is row 0 and the current row
        // is row 1.
        ASSERT_EQ(transactions->GetRowCount(), 2);
        EXPECT_EQ(Cell(transactions, 0, kDateDocument), shows ? "20240301" : "");
    }
    // The kind makes views that show it and views that do not.
    EXPECT_GT(showing, 0);
    EXPECT_GT(total, showing);
}

// Memorized rows holding what no cell would accept still come in, as one
// step, with the current row's (empty) date and the next number.
TEST_F(ContBaseCellCommandsTest, BrokenMemorizedRowsComeInWithoutHarm) {
    const int current = AddRow(transactions, {{kDescription, "Current"}});
    RigaList memorized;
    for (const Cells& cells : std::vector<Cells>{{{kDoc, "BAD"}, {kAmount, "abc"}, {kDate, "99999999"}},
                                                 {{kDoc, "bad"}, {kDebit, std::string(5000, '9')}},
                                                 {{kDescription, "no doc"}}}) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        memorized.Append(row, true);
    }
    transactions->GetSecondRows().Assign(memorized);
    // Bad matches BAD and bad, so two rows are inserted and the one without a document number is
    // not. The current row ends at row 2.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, current, kDoc, "Bad"));
    ASSERT_EQ(transactions->GetRowCount(), 3);
    for (int row : {0, 1}) {
        EXPECT_EQ(Cell(transactions, row, kDate), "") << row;
        // The current row has no date, so the inserted rows have none. With no numbers in the
        // table both get document number 1, whatever their own cells held.
        EXPECT_EQ(Cell(transactions, row, kDoc), "1") << row;
    }
    EXPECT_EQ(added, 1);
}

TEST_F(ContBaseCellCommandsTest, F6OnADescriptionCompletesTheRowFromAnEarlierOne) {
    AddRow(transactions,
           {{kDescription, "Office rent"}, {kDebit, "4000"}, {kCredit, "1000"}, {kAmount, "50"}});
    AddRow(transactions,
           {{kDescription, "OFF-SITE"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "70"}, {1020, "5"}});
    AddRow(transactions, {{kDescription, "Other"}, {kDebit, "9"}, {kAmount, "1"}});
    const int row = AddRow(transactions, {{kDescription, "off"}, {kAmount, "10"}, {1021, "8"}});
    // Both Office rent and OFF-SITE start with off; OFF-SITE is the one taken. The row being
    // edited is not a candidate.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, row, kDescription, "off"));
    EXPECT_EQ(Cell(transactions, row, kDescription), "OFF-SITE");
    EXPECT_EQ(Cell(transactions, row, kDebit), "1000");
    EXPECT_EQ(Cell(transactions, row, kCredit), "4000");
    EXPECT_EQ(Cell(transactions, row, kAmount), "10");
    // The row already has amount 10, so that amount stays. Debit, credit and column 1020 come from
    // the source row.
    EXPECT_EQ(Cell(transactions, row, 1020), "5");
    EXPECT_EQ(Cell(transactions, row, 1021), "") << "absent in the source";
    EXPECT_EQ(TopUndoName(), kEditText);

    // Without an amount the source's is taken; nothing that matches: false.
    const int empty = AddRow(transactions, {{kDescription, "x"}});
    // The new row has no amount, so the 50 of Office rent is copied.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, empty, kDescription, "office"));
    EXPECT_EQ(Cell(transactions, empty, kAmount), "50");
    // No earlier description starts with zzz: false, and no step is added.
    EXPECT_FALSE(F6(ContBase::kTransactionsId, empty, kDescription, "zzz"));
    EXPECT_EQ(added, 0);
}

TEST_F(ContBaseCellCommandsTest, F6OnAVatCodeConvertsBetweenNetAndGross) {
    AddRow(vatCodes, {{kAccount, "V1"}, {kVatRate, "22"}, {kAmountType, "1"}});
    AddRow(vatCodes, {{kAccount, "V0"}, {kVatRate, "22"}, {kAmountType, "0"}});
    AddRow(vatCodes, {{kAccount, "V2"}, {kVatRate, "22"}, {kAmountType, "2"}});
    // With rate 22, V1 (amount type 1) turns gross 122 into net 100.00. V0 (type 0) turns 100 into
    // 122.00, and the minus sign is kept. Type 2, an empty amount and a lone minus leave the cell
    // as it was.
    const struct {
        const char* amount;
        const char* code;
        bool done;
        const char* after;
    } cases[] = {
        {"122", "v1", true, "100.00"}, {"100", "V0", true, "122.00"}, {"-122", "V1", true, "-100.00"},
        {"122", "V2", false, "122"},   {"", "V1", false, ""},         {"-", "V1", false, ""},
    };
    for (const auto& c : cases) {
        // Stored as it stands: typing would drop the minus of a double-entry amount.
        const int row = AddRow(transactions, {{kDebit, "4000"}, {kCredit, "1000"}, {kAmount, c.amount}});
        const std::string before = Cell(transactions, row, kAmount);
        EXPECT_EQ(F6(ContBase::kTransactionsId, row, kRowVatCode, c.code), c.done)
            << c.amount << " " << c.code;
        EXPECT_EQ(Cell(transactions, row, kAmount), c.done ? c.after : before) << c.amount << " " << c.code;
        if (c.done) {
            // The typed code is stored upper-cased: v1 becomes V1. The expected text is V followed
            // by the typed code after its first letter.
            EXPECT_EQ(Cell(transactions, row, kRowVatCode), "V" + std::string(c.code + 1));
            EXPECT_EQ(added, 1);
        } else {
            EXPECT_EQ(added, 0);
        }
    }
    // Without VAT in the file the column has no command.
    logic->GetProperties().hasVat = false;
    const int row = AddRow(transactions, {{kAmount, "122"}});
    EXPECT_FALSE(F6(ContBase::kTransactionsId, row, kRowVatCode, "V1"));
}

// With foreign currencies the amount in currency follows the converted amount.
TEST_F(ContBaseCellCommandsTest, F6OnAVatCodeOfAForeignCurrencyFileRecomputesTheCurrencyAmount) {
    // Kind 130 keeps amounts in foreign currency as well, which the assertion below confirms.
    Open(130);
    ASSERT_TRUE(logic->GetProperties().multiCurrency);
    AddRow(vatCodes, {{kAccount, "V1"}, {kVatRate, "22"}, {kAmountType, "1"}});
    const int row =
        AddRow(transactions,
               {{kDebit, "4000"}, {kCredit, "1000"}, {1370, "CHF"}, {1371, "122.00"}, {kAmount, "122.00"}});
    // Column 1371 holds 122.00 beside currency CHF in column 1370. Both it and the amount become
    // 100.00, net at rate 22.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, row, kRowVatCode, "V1"));
    EXPECT_EQ(Cell(transactions, row, kAmount), "100.00");
    EXPECT_EQ(Cell(transactions, row, 1371), "100.00");
}

TEST_F(ContBaseCellCommandsTest, ShiftF6InsertsARowOnlyInTransactions) {
    AddRow(transactions, {{kDate, "20240301"}, {kDoc, "9"}, {kDescription, "Head"}, {kAmount, "5"}});
    // Command kind 2 on row 0 inserts row 1 with the date and document number copied and the
    // amount left empty. resultRow reports the new row.
    ASSERT_TRUE(F6(ContBase::kTransactionsId, 0, kAmount, "", 2));
    ASSERT_EQ(transactions->GetRowCount(), 2);
    EXPECT_EQ(Cell(transactions, 1, kDate), "20240301");
    EXPECT_EQ(Cell(transactions, 1, kDoc), "9");
    EXPECT_EQ(Cell(transactions, 1, kAmount), "");
    EXPECT_EQ(lastRequest.resultRow, 1);
    // Accounts has no Shift+F6 command: false, and it still holds the two rows from Open.
    EXPECT_FALSE(F6(ContBase::kAccountsId, 0, kAccount, "", 2));
    EXPECT_EQ(accounts->GetRowCount(), 2);
}

} // namespace
