// Cash books and simple accounting while rows are typed and rechecked: the
// postings into accounts and categories, the running balance, F9, Shift+F9,
// balances by period, the difference search and F6.

#include "../document/DocumentListFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "accounting/DatiSelezionaPeriodo.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/DerivedTableHost.h"
#include "document/ColonnaList.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "services/CellCommandRequest.h"
#include "services/MessageRecord.h"
#include "services/StackNotifyChange.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Accounts and Categories.
constexpr int kSysCod = 2;
// Column ids are per table: kGroup shares 1010 with kDate, and kKey shares 1011 with kDoc and
// kCode, so which constant a call means depends only on the table it is passed with.
constexpr int kGroup = 1010;
constexpr int kKey = 1011;
constexpr int kDescription = 1012;
constexpr int kGr = 1014;
constexpr int kVatCodeOfAccount = 1042;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kIncomeTotal = 1026;
constexpr int kExpensesTotal = 1027;
constexpr int kPeriodBegin = 1030;
constexpr int kPeriodIncome = 1031;
constexpr int kPeriodExpenses = 1032;
constexpr int kPeriodEnd = 1033;
constexpr int kBudget = 1035;
constexpr int kBudgetDifference = 1036;
constexpr int kPrior = 1037;
constexpr int kPriorDifference = 1038;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kCostCentre1 = 1020;
constexpr int kVatCode = 1111;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kRunning = 1353;
constexpr int kAccountAmount = 1354;
constexpr int kCategoryAmount = 1355;
constexpr int kAccount = 1357;
constexpr int kNetAmount = 1359;
constexpr int kTransactionGroup = 1200;
// VAT codes.
constexpr int kCode = 1011;
constexpr int kCodeRate = 1016;
constexpr int kCodeVatAccount = 1017;
constexpr int kCodeIsDue = 1015;

using Cells = std::vector<std::pair<int, std::string>>;

// Reads a cell as the table formats it, so every expectation below is formatted text: two decimals
// under the amount format that Open sets, and "" for an empty cell.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// A grid view standing in for the window's: its position names the view shown.
class FixedView : public OrvDataView {
public:
    // The second base argument is null. Only the view index carries any meaning, because
    // GetPosition reports nothing else; the F6 tests show ExecuteCellCommand choosing the view
    // from that number.
    FixedView(OrvDataUnit* unit, int viewIndex) : OrvDataView(unit, nullptr), viewIndex_(viewIndex) {}
    // Notifications are dropped: the tests read the tables directly and never redraw.
    void Notify(int, int, int) override {}
    void GetPosition(DataUnitPosition& out) const override { out.viewIndex = viewIndex_; }

private:
    int viewIndex_;
};

// Every test goes through Open first, because the helpers below use the table pointers and logic
// that Open fills in.
class CashBookPostingTest : public DocumentListFixture {
protected:
    // Accounting kinds are registered after the base setup, so NewDocument can create kinds 100 to
    // 150 in Open.
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
    }
    // The base fixture is torn down first, so its documents are gone before their kinds are
    // unregistered.
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // A new file of the kind with 2 decimals and dated rows, Transactions empty.
    ContCassa* Open(int group, int kind) {
        // A null document or a non-ContCassa action returns nullptr, which is why each test wraps
        // Open in ASSERT_NE.
        document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (!document) return nullptr;
        logic = dynamic_cast<ContCassa*>(document->GetAction());
        if (!logic) return nullptr;
        // Two decimals: this is why the typed "50" reads back as "50.00" and why 12.5 reads back
        // as 12.50.
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        // Transaction's default date of 20240110 falls inside this year, and so do the period
        // test's dates.
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        accounts = logic->GetAccounts();
        categories = logic->GetCategories();
        transactions = logic->GetTransactions();
        vatCodes = logic->GetVatCodes();
        // Transactions and Categories are always emptied. Accounts is emptied only in simple
        // accounting, so a cash book keeps the rows it came with, including the one
        // FindCashAccountRow finds.
        transactions->ReplaceAllRows(RigaList());
        categories->ReplaceAllRows(RigaList());
        // vatCodes is null for kinds without that table, hence the check.
        if (group == ContCassa::kGroupSimple) accounts->ReplaceAllRows(RigaList());
        if (vatCodes) vatCodes->ReplaceAllRows(RigaList());
        // Setup may leave messages behind; clearing them lets Messages count only what the test
        // itself causes.
        messages.Clear(true);
        return logic;
    }

    // A new row typed cell by cell through the table's edit road.
    int Type(ODTabDati* table, const Cells& cells) {
        // The new row is always the last one. Each Set then goes through SetCellText one cell at a
        // time, in the order listed, so postings and checks run after every cell just as they
        // would when the user types.
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells)
            Set(table, row, column, text);
        return row;
    }
    void Set(ODTabDati* table, int row, int column, const std::string& text) {
        CStringW value = Utf8ToText(text);
        // EXPECT rather than ASSERT: a refused cell is reported with its column and text, and the
        // test goes on.
        EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
    }
    // A dated transaction.
    int Transaction(const Cells& cells) {
        // The date goes in first, so it is set before any amount is typed.
        Cells dated{{kDate, "20240110"}};
        dated.insert(dated.end(), cells.begin(), cells.end());
        return Type(transactions, dated);
    }
    void TypeCategory(const std::string& key, const Cells& more = {}) {
        // Key and description are typed before the extra cells. The description is only "Category
        // " plus the key.
        Cells cells{{kKey, key}, {kDescription, "Category " + key}};
        cells.insert(cells.end(), more.begin(), more.end());
        Type(categories, cells);
    }
    void TypeAccount(const std::string& key, const Cells& more = {}) {
        // Same as TypeCategory, but with an "Account " description and the Accounts table.
        Cells cells{{kKey, key}, {kDescription, "Account " + key}};
        cells.insert(cells.end(), more.begin(), more.end());
        Type(accounts, cells);
    }
    // Returns the first row whose key text matches. An empty key therefore finds the first keyless
    // row, such as a group-total row. "<missing>" tells an absent row apart from an empty cell "".
    std::string Of(ODTabDati* table, const std::string& key, int column) {
        for (int i = 0; i < table->GetRowCount(); ++i)
            if (Cell(table, i, kKey) == key) return Cell(table, i, column);
        return "<missing>";
    }
    // Reads from whatever row FindCashAccountRow returns, so the cash account's position is never
    // hard-coded.
    std::string Cash(int column) { return Cell(accounts, logic->FindCashAccountRow(), column); }
    // Includes every row, so an appended empty row shows up as a trailing "".
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int i = 0; i < transactions->GetRowCount(); ++i)
            out.push_back(Cell(transactions, i, column));
        return out;
    }
    // Messages of that text: "row:subject" each.
    std::vector<std::string> Messages(int textId) {
        // Only messages whose helpId equals textId are kept. Null entries are skipped.
        std::vector<std::string> out;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (const MessageRecord* m = messages.GetMessage(i); m && m->helpId == textId)
                out.push_back(std::to_string(m->row) + ":" + TextToUtf8(m->subject));
        return out;
    }
    // Every cell of the three tables, row states included.
    std::map<std::string, std::string> Snapshot() {
        // Keys take the form "unitId/row/column" or "unitId/row/state", so two snapshots are equal
        // only if every row holds the same non-empty cells and the same state.
        std::map<std::string, std::string> out;
        for (ODTabDati* table : {categories, accounts, transactions}) {
            const RigaList& rows = table->GetRows();
            for (int i = 0; i < rows.GetCount(); ++i) {
                const RowRecord* row = rows.RowAt(i);
                // Using the table's unit id keeps the rows of the three tables apart, even though
                // their column ids overlap.
                const std::string prefix = std::to_string(table->GetUnitId()) + "/" + std::to_string(i) + "/";
                out[prefix + "state"] = std::to_string(row->GetState());
                // The scan covers ids 1 to 1999, which includes every column used here (the
                // highest is 1360). Empty cells are left out, so a cell that was cleared and a
                // cell that was never set compare equal.
                for (int column = 1; column < 2000; ++column) {
                    CStringW text;
                    if (row->GetCellText(column, text) && text.HasText())
                        out[prefix + std::to_string(column)] = TextToUtf8(text);
                }
            }
        }
        // The difference text is part of the state that a recheck must also leave unchanged.
        out["difference"] = TextToUtf8(logic->GetProperties().transactionsDifference);
        return out;
    }

    OrvCartella* document = nullptr;
    ContCassa* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* categories = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* vatCodes = nullptr;
};

// Opening 100, plus income 50 gives 150, minus expenses 30 gives 120. The same numbers must hold
// in each of the four kinds of group 130.
TEST_F(CashBookPostingTest, CashBookKeepsItsRunningBalanceInEveryVariant) {
    // Each pass reopens a fresh file, so no kind inherits the rows of the previous one.
    for (int kind : {100, 110, 140, 150}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(Open(130, kind), nullptr);
        Set(accounts, logic->FindCashAccountRow(), kOpening, "100");
        TypeCategory("SALES");
        TypeCategory("RENT");
        Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
        Transaction({{kCategory, "RENT"}, {kExpenses, "30"}});
        // An empty last row after the update must get no running balance, which is the trailing
        // "".
        ASSERT_TRUE(transactions->AppendEmptyRow());
        document->UpdateAfterChange();

        // Expenses count as negative: RENT's balance and the second net amount are both -30.
        EXPECT_EQ(Column(kRunning), (std::vector<std::string>{"150.00", "120.00", ""}));
        EXPECT_EQ(Cash(kIncomeTotal), "50.00");
        EXPECT_EQ(Cash(kExpensesTotal), "30.00");
        EXPECT_EQ(Cash(kBalance), "120.00");
        EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "50.00");
        EXPECT_EQ(Of(categories, "RENT", kExpensesTotal), "30.00");
        EXPECT_EQ(Of(categories, "RENT", kBalance), "-30.00");
        EXPECT_FALSE(logic->GetProperties().transactionsDifference.HasText());
        EXPECT_EQ(Column(kNetAmount), (std::vector<std::string>{"50.00", "-30.00", ""}));

        // The Opening moves the Balance at once, the running balance after the edit.
        Set(accounts, logic->FindCashAccountRow(), kOpening, "200");
        // 200 + 50 - 30 = 220 appears at once in Balance, while the running column still shows the
        // old values until UpdateAfterChange.
        EXPECT_EQ(Cash(kBalance), "220.00");
        document->UpdateAfterChange();
        EXPECT_EQ(Column(kRunning), (std::vector<std::string>{"250.00", "220.00", ""}));

        // An edit takes the old posting out exactly.
        Set(transactions, 0, kIncome, "70");
        document->UpdateAfterChange();
        EXPECT_EQ(Cash(kIncomeTotal), "70.00");
        EXPECT_EQ(Cash(kBalance), "240.00");
        EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "70.00");
        EXPECT_EQ(Column(kRunning), (std::vector<std::string>{"270.00", "240.00", ""}));
    }
}

// With manual recalculation the running balance stays empty and the flag is raised.
// RecalculateAll, the F9 of the file's header, fills the balances and clears the flag.
TEST_F(CashBookPostingTest, TotalsWaitForF9WhenRecalculationIsManualAndBudgetOnlyMarksThem) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    document->UpdateAfterChange();
    logic->GetProperties().manualRecalculation = true;
    Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
    document->UpdateAfterChange();
    // Typing under manual recalculation computes no running balance at all.
    EXPECT_EQ(Cell(transactions, 0, kRunning), "");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateTotals);
    logic->RecalculateAll();
    EXPECT_EQ(Cell(transactions, 0, kRunning), "50.00");
    EXPECT_FALSE(logic->GetProperties().mustRecalculateTotals);

    // A Budget edit only raises the flag: the difference stays empty until the next F9, and the
    // posted Balance of 50 does not change.
    Set(categories, 0, kBudget, "80");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateTotals);
    EXPECT_EQ(Of(categories, "SALES", kBudgetDifference), "");
    EXPECT_EQ(Of(categories, "SALES", kBalance), "50.00");
}

// The journal is built from the transactions, not from the stale running column.
TEST_F(CashBookPostingTest, TheJournalOfAManuallyRecalculatedCashBookCarriesFreshRunningBalances) {
    ASSERT_NE(Open(130, 100), nullptr);
    DerivedTableHost derivedTables;
    // BuildJournalTable needs a document host for its derived table. The previous host is put back
    // before the ASSERT, so a failing assertion cannot leave the test host installed.
    DocumentHost* previousHost = SetDocumentHost(&derivedTables);
    TypeCategory("SALES");
    logic->GetProperties().manualRecalculation = true;
    Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
    Transaction({{kCategory, "SALES"}, {kExpenses, "20"}});
    logic->RecalculateAll();
    ASSERT_EQ(Column(kRunning), (std::vector<std::string>{"50.00", "30.00"}));
    // Changed after the last F9: the running balances are stale.
    Set(transactions, 0, kIncome, "70");
    // Under manual recalculation the edit leaves the running balances at 50/30 until F9.
    document->UpdateAfterChange();
    ASSERT_EQ(Column(kRunning), (std::vector<std::string>{"50.00", "30.00"}));

    // The journal recomputes the balances: 70, then 70 - 20 = 50.
    ODTabDati* journal = logic->BuildJournalTable(true);
    SetDocumentHost(previousHost);
    ASSERT_NE(journal, nullptr);
    std::vector<std::string> running;
    for (int i = 0; i < journal->GetRowCount(); ++i)
        running.push_back(Cell(journal, i, kRunning));
    EXPECT_EQ(running, (std::vector<std::string>{"70.00", "50.00"}));
}

// AAAA is the key the damaged-book test below finds in Accounts, so this row's category names an
// account and not a category.
TEST_F(CashBookPostingTest, CashBookCategoryMustBeACategoryAndEveryRowPostsToTheCashAccount) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    // The messages are cleared after the category has been typed, so only the check made by the
    // Income edit counts.
    const int row = Transaction({{kCategory, "AAAA"}});
    messages.Clear(true);
    Set(transactions, row, kIncome, "50");
    document->UpdateAfterChange();
    EXPECT_EQ(Messages(6071), std::vector<std::string>{"0:AAAA"});
    // The row is marked in error (state 2), yet it still posts its 50 to the cash account and
    // still gets a running balance.
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), 2);
    EXPECT_EQ(Cash(kIncomeTotal), "50.00");
    EXPECT_EQ(Cell(transactions, row, kRunning), "50.00");

    // An imported row naming another account in 1357 still posts to the cash account.
    RowRecord imported;
    // The row is built directly and never goes through SetCellText, so no check runs until
    // ProcessImportedRows and InsertRows.
    imported.SetCellText(kDate, u"20240111");
    imported.SetCellText(kAccount, u"OTHER");
    imported.SetCellText(kCategory, u"SALES");
    imported.SetCellText(kIncome, u"5");
    // Cells the file derives itself are recomputed, whatever the import carried.
    imported.SetCellText(kRunning, u"999");
    // The imported values for Running, the account amount, the category amount and the net amount
    // (999, 1, 2, 3) must all be replaced.
    imported.SetCellText(kAccountAmount, u"1");
    imported.SetCellText(kCategoryAmount, u"2");
    imported.SetCellText(kNetAmount, u"3");
    RigaList rows;
    rows.Append(imported, true);
    // The import hook runs on the detached rows before they enter the table.
    logic->ProcessImportedRows(ContBase::kTransactionsId, &rows);
    // After insertion, the expectations at row 1 read the imported row. Its running balance is 55:
    // the earlier row's 50 plus this row's 5.
    ASSERT_TRUE(document->InsertRows(transactions, 0, false, &rows, -1));
    document->UpdateAfterChange();
    EXPECT_EQ(Cash(kIncomeTotal), "55.00");
    EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "5.00");
    // The cash account collects 55 and SALES only this row's 5, because the earlier row named no
    // category.
    EXPECT_EQ(Cell(transactions, 1, kRunning), "55.00");
    EXPECT_EQ(Cell(transactions, 1, kAccountAmount), "5.00");
    EXPECT_EQ(Cell(transactions, 1, kCategoryAmount), "5.00");
    EXPECT_EQ(Cell(transactions, 1, kNetAmount), "5.00");
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetState(), 0);
}

// A damaged cash book: the cash account lost its mark (no running balance and
// no account side, categories still post), or its table lost the protection.
TEST_F(CashBookPostingTest, DamagedCashBooksStillCompute) {
    // Row 1 of Accounts is the row whose system code is removed. With the mark gone nothing posts
    // to an account, while categories still post.
    for (const bool markLost : {true, false}) {
        SCOPED_TRACE(markLost ? "mark lost" : "protection lost");
        ASSERT_NE(Open(130, 100), nullptr);
        if (markLost)
            accounts->GetRows().RowAt(1)->RemoveColumn(kSysCod);
        else
            accounts->SetProtectedTable(false);
        TypeCategory("SALES");
        Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
        document->UpdateAfterChange();
        EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "50.00");
        // With the mark lost, the AAAA row receives nothing. With only the protection lost, it
        // still acts as the cash account.
        EXPECT_EQ(Of(accounts, "AAAA", kIncomeTotal), markLost ? "" : "50.00");
        EXPECT_EQ(Cell(transactions, 0, kRunning), markLost ? "" : "50.00");
        EXPECT_EQ(transactions->GetRows().RowAt(0)->GetState(), 0);
        // A full recheck must come to the same results as the typing did, in both damaged cases.
        logic->RecheckAll();
        EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "50.00");
        EXPECT_EQ(Cell(transactions, 0, kRunning), markLost ? "" : "50.00");
    }
}

// An imported row without a VAT code takes its category's; one with a code keeps it.
TEST_F(CashBookPostingTest, ImportedRowsTakeTheirCategorysVatCode) {
    // Kind 110 has a VAT codes table. SALES carries code S1, and S1 and S2 are both at 10% on the
    // VAT category.
    ASSERT_NE(Open(130, 110), nullptr);
    TypeCategory("VAT");
    TypeCategory("SALES", {{kVatCodeOfAccount, "S1"}});
    // Both codes have a rate of 10 and post their VAT to the VAT category.
    Type(vatCodes, {{kCode, "S1"}, {kCodeRate, "10"}, {kCodeVatAccount, "VAT"}, {kCodeIsDue, "1"}});
    Type(vatCodes, {{kCode, "S2"}, {kCodeRate, "10"}, {kCodeVatAccount, "VAT"}, {kCodeIsDue, "1"}});
    RigaList rows;
    // An empty code means the VAT code cell is left unset, not set to "".
    for (const char* code : {"", "S2"}) {
        RowRecord row;
        row.SetCellText(kDate, u"20240301");
        row.SetCellText(kCategory, u"SALES");
        row.SetCellText(kIncome, u"110");
        // Only the second row carries a code of its own.
        if (*code) row.SetCellText(kVatCode, Utf8ToText(code));
        rows.Append(row, true);
    }
    logic->ProcessImportedRows(ContBase::kTransactionsId, &rows);
    ASSERT_TRUE(document->InsertRows(transactions, 0, false, &rows, -1));
    document->UpdateAfterChange();
    // The first row took S1 from SALES; the second kept its own S2.
    EXPECT_EQ(Column(kVatCode), (std::vector<std::string>{"S1", "S2"}));
    // Each 110 splits into a net 100 and VAT 10. Over the two rows that is SALES 200, VAT 20, and
    // 220 in cash.
    EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "200.00");
    EXPECT_EQ(Of(categories, "VAT", kIncomeTotal), "20.00");
    EXPECT_EQ(Cash(kIncomeTotal), "220.00");
    EXPECT_FALSE(logic->GetProperties().transactionsDifference.HasText());
}

// In simple accounting a row posts to the Account it names. A Category that is an account key
// moves money between two accounts.
TEST_F(CashBookPostingTest, SimpleAccountingPostsTransfersAndCategories) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("BANK", {{kOpening, "1000"}});
    TypeAccount("CASH");
    TypeCategory("RENT");
    // BANK 1000 - 200 = 800, and CASH receives the 200. Simple accounting keeps no running
    // balance.
    Transaction({{kAccount, "BANK"}, {kCategory, "CASH"}, {kExpenses, "200"}});
    document->UpdateAfterChange();
    EXPECT_EQ(Of(accounts, "BANK", kBalance), "800.00");
    EXPECT_EQ(Of(accounts, "CASH", kBalance), "200.00");
    EXPECT_EQ(messages.GetCount(), 0);
    EXPECT_FALSE(logic->GetProperties().transactionsDifference.HasText());
    // The running column stays empty for every row of simple accounting.
    EXPECT_EQ(Cell(transactions, 0, kRunning), "");

    // This row posts to a category: RENT -200, and BANK 800 - 200 = 600.
    Transaction({{kAccount, "BANK"}, {kCategory, "RENT"}, {kExpenses, "200"}});
    document->UpdateAfterChange();
    EXPECT_EQ(Of(categories, "RENT", kExpensesTotal), "200.00");
    EXPECT_EQ(Of(categories, "RENT", kBalance), "-200.00");
    EXPECT_EQ(Of(accounts, "BANK", kBalance), "600.00");
    EXPECT_FALSE(logic->GetProperties().transactionsDifference.HasText());

    // Deleting the row takes its postings out again.
    ASSERT_TRUE(document->DeleteRows(transactions, true, 1, 1));
    document->UpdateAfterChange();
    EXPECT_EQ(Of(categories, "RENT", kBalance), "");
    EXPECT_EQ(Of(accounts, "BANK", kBalance), "800.00");
}

// Each case: the key typed in Account, whether minus separates segments, and the income total that
// account 1000 is expected to show.
TEST_F(CashBookPostingTest, SegmentedAndBracketedKeys) {
    struct KeyCase {
        const char* key;
        bool minusSeparates;
        const char* posted;
    };
    // "1000:05" always reaches 1000. "1000-05" reaches it only with the minus option set. A
    // bracketed "[1000]" never does.
    const KeyCase cases[] = {{"1000:05", false, "100.00"},
                             {"1000-05", true, "100.00"},
                             {"1000-05", false, ""},
                             {"[1000]", false, ""}};
    // Each case reopens the file, so the option and the posting of one case do not carry over to
    // the next.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(Open(110, 100), nullptr);
        // The option is set before the row is typed, so the typed key is parsed with it already in
        // force.
        logic->GetProperties().minusAsSegmentSeparator = c.minusSeparates;
        TypeAccount("1000");
        Transaction({{kAccount, c.key}, {kIncome, "100"}});
        document->UpdateAfterChange();
        EXPECT_EQ(Of(accounts, "1000", kIncomeTotal), c.posted);
    }
}

// Income 100 and expenses 30 give a net of 70. F6 swaps that net between the two columns.
TEST_F(CashBookPostingTest, F6MovesTheAmountBetweenIncomeAndExpenses) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    Transaction({{kCategory, "SALES"}, {kIncome, "100"}, {kExpenses, "30"}});
    document->UpdateAfterChange();
    // Running 70 = 100 - 30 is the starting point for the swap.
    ASSERT_EQ(Cell(transactions, 0, kRunning), "70.00");
    // The base view must show both amount columns, or the command would behave as in the following
    // test.
    const ColonnaList* base = transactions->GetViews().ViewAt(0);
    ASSERT_TRUE(base && base->FindColumn(kIncome) && base->FindColumn(kExpenses));
    // View number 0 is the position the command reads to find the view.
    FixedView view(transactions, 0);
    CellCommandRequest request;
    // Command 1 on the Income cell of row 0 is the request sent to ExecuteCellCommand.
    request.commandId = 1;
    request.tableId = ContBase::kTransactionsId;
    request.row = 0;
    request.column = kIncome;
    request.view = &view;

    // The undo count is taken beforehand, so the test can check that each F6 adds exactly one
    // step.
    const int steps = document->GetUndoHistory().GetUndoCount();
    ASSERT_TRUE(logic->ExecuteCellCommand(request));
    EXPECT_EQ(Cell(transactions, 0, kIncome), "");
    // The net 70 moves to Expenses and Income empties, so the running balance and Balance become
    // -70.
    EXPECT_EQ(Cell(transactions, 0, kExpenses), "70.00");
    EXPECT_EQ(Cell(transactions, 0, kRunning), "-70.00");
    EXPECT_EQ(Cash(kBalance), "-70.00");
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);
    // The step is named with the text id 3337.
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3337);

    // A second F6 moves 70 back into Income and adds a second undo step.
    ASSERT_TRUE(logic->ExecuteCellCommand(request));
    EXPECT_EQ(Cell(transactions, 0, kIncome), "70.00");
    EXPECT_EQ(Cell(transactions, 0, kExpenses), "");
    EXPECT_EQ(Cash(kBalance), "70.00");
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 2);

    // Not an amount column, or no view: not handled.
    request.column = kCategory;
    // Only the amount columns are handled. A request with a null view is refused as well.
    EXPECT_FALSE(logic->ExecuteCellCommand(request));
    request.column = kIncome;
    request.view = nullptr;
    EXPECT_FALSE(logic->ExecuteCellCommand(request));
}

// A view that is not the current one, and hides Expenses, decides where the turned amount goes.
TEST_F(CashBookPostingTest, F6WritesTheAmountWhereTheViewOfThatNumberShowsIt) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    Transaction({{kCategory, "SALES"}, {kIncome, "100"}});
    document->UpdateAfterChange();
    // A view of the user's, without Expenses, appended after the kind's views:
    // its number is no position in the list.
    TipoVisteList& views = transactions->GetViews();
    // Copies the current view and then renumbers it as the first user view.
    ColonnaList incomeOnly;
    views.GetView(incomeOnly, views.GetCurrentViewNumber());
    // The copy keeps its columns but takes the user-view number, so SetView stores it as a new
    // view.
    incomeOnly.SetViewNumber(TipoVisteList::kFirstUserView);
    ASSERT_NE(incomeOnly.FindColumn(kExpenses), nullptr);
    incomeOnly.FindColumn(kExpenses)->Visible = false;
    ASSERT_TRUE(views.SetView(incomeOnly));
    // ViewAt takes a list position, so it finds nothing at this number, even though SetView
    // accepted the view.
    ASSERT_EQ(views.ViewAt(TipoVisteList::kFirstUserView), nullptr);

    // The command must find the view by number, not by position in the list.
    FixedView view(transactions, TipoVisteList::kFirstUserView);
    CellCommandRequest request;
    request.commandId = 1;
    request.tableId = ContBase::kTransactionsId;
    request.row = 0;
    request.column = kIncome;
    request.view = &view;
    // With no Expenses column in that view, the amount stays in Income with its sign turned: 100
    // becomes -100.
    ASSERT_TRUE(logic->ExecuteCellCommand(request));
    // The view shows no Expenses: the turned amount stays in Income.
    EXPECT_EQ(Cell(transactions, 0, kIncome), "-100.00");
    EXPECT_EQ(Cell(transactions, 0, kExpenses), "");
}

// Kind 140 has a second currency. At a rate of 0.9, every expected value is the base amount times
// 0.9.
TEST_F(CashBookPostingTest, SecondCurrencyColumnsFollowF9) {
    ASSERT_NE(Open(130, 140), nullptr);
    logic->GetProperties().currency2 = u"EUR";
    // The rate is text. The test reads it as 0.9.
    logic->GetProperties().currency2Rate = u"0.9";
    logic->GetProperties().currency2Format = AmountFormat(2, 1);
    Set(accounts, logic->FindCashAccountRow(), kOpening, "100");
    TypeCategory("SALES");
    TypeCategory("RENT");
    Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
    Transaction({{kCategory, "RENT"}, {kExpenses, "30"}});
    logic->RecalculateAll();
    // 100 → 90, 50 → 45 and 30 → 27, and the balance 120 → 108. For the categories, SALES gets 45
    // and RENT -27.
    EXPECT_EQ(Cash(1055), "90.00");
    EXPECT_EQ(Cash(1056), "45.00");
    EXPECT_EQ(Cash(1057), "27.00");
    EXPECT_EQ(Cash(1058), "108.00");
    EXPECT_EQ(Of(categories, "SALES", 1056), "45.00");
    EXPECT_EQ(Of(categories, "RENT", 1058), "-27.00");
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetState(), 0);
}

// The file is built by typing, then rechecked. Every cell and row state must come out unchanged.
TEST_F(CashBookPostingTest, RecheckLeavesExactlyTheSameCells) {
    for (const auto& [group, kind] : {std::pair{130, 110}, std::pair{110, 150}}) {
        // The trace label encodes group and kind as a single number, for example 130110.
        SCOPED_TRACE(group * 1000 + kind);
        ASSERT_NE(Open(group, kind), nullptr);
        // The helper row() adds BANK as the account only when simple is true.
        const bool simple = group == 110;
        if (simple) {
            TypeAccount("BANK", {{kOpening, "1000"}});
            TypeAccount("CASH");
        } else {
            Set(accounts, logic->FindCashAccountRow(), kOpening, "500");
        }
        // VAT codes with a VAT account in Categories, a cost centre, group
        // totals, a transfer (simple accounting) and a row in error.
        TypeCategory("VAT");
        // SALES carries code S1 and belongs to group TOT, like RENT.
        TypeCategory("SALES", {{kVatCodeOfAccount, "S1"}, {kGr, "TOT"}});
        TypeCategory("RENT", {{kGr, "TOT"}});
        // A keyless row with Group TOT is the total row that Of(categories, "") finds.
        TypeCategory("", {{kGroup, "TOT"}, {kDescription, "Total"}});
        // The ".P1" category collects the rows whose cost centre is P1.
        TypeCategory(".P1");
        // S1 is due and P1 is not. Both are at 10% on the VAT category.
        Type(vatCodes, {{kCode, "S1"}, {kCodeRate, "10"}, {kCodeVatAccount, "VAT"}, {kCodeIsDue, "1"}});
        Type(vatCodes, {{kCode, "P1"}, {kCodeRate, "10"}, {kCodeVatAccount, "VAT"}});
        // A cash book has no Account column: its rows post to the cash account.
        auto row = [simple](Cells cells) {
            // In simple accounting, Account is inserted at the front so that it is typed before
            // the category.
            if (simple) cells.insert(cells.begin(), {kAccount, "BANK"});
            return cells;
        };
        // 110 at 10% gives SALES a net 100 and VAT 10.
        Transaction(row({{kCategory, "SALES"}, {kIncome, "110"}}));
        Transaction(row({{kCategory, "RENT"}, {kVatCode, "P1"}, {kExpenses, "55"}, {kCostCentre1, "P1"}}));
        // NOWHERE is no category. Row 2 ends in error, yet its 7 still reaches cash or BANK.
        Transaction(row({{kCategory, "NOWHERE"}, {kIncome, "7"}}));
        // The transfer only exists in simple accounting: 100 from BANK to CASH.
        if (simple) Transaction({{kAccount, "BANK"}, {kCategory, "CASH"}, {kExpenses, "100"}});
        Transaction(row({{kDoc, "5"}, {kCategory, "RENT"}, {kExpenses, "12.5"}}));
        document->UpdateAfterChange();

        // The typed file is right before the comparison means anything.
        EXPECT_EQ(Cell(transactions, 0, kVatCode), "S1");
        // VAT 10 - 5 = 5. RENT 50 + 12.5 = 62.50. ".P1" -55, the gross amount of the cost-centre
        // row. Group TOT 100 - 62.50 = 37.50.
        EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "100.00");
        EXPECT_EQ(Of(categories, "VAT", kBalance), "5.00");
        EXPECT_EQ(Of(categories, "RENT", kExpensesTotal), "62.50");
        EXPECT_EQ(Of(categories, ".P1", kBalance), "-55.00");
        EXPECT_EQ(Of(categories, "", kBalance), "37.50");
        EXPECT_EQ(transactions->GetRows().RowAt(1)->GetState(), 0);
        EXPECT_EQ(transactions->GetRows().RowAt(2)->GetState(), 2);
        // Cash: 500 + 110 - 55 + 7 - 12.5 = 549.50. BANK: 1000 + 110 - 55 + 7 - 100 - 12.5 =
        // 949.50.
        EXPECT_EQ(simple ? Of(accounts, "BANK", kBalance) : Cash(kBalance), simple ? "949.50" : "549.50");

        // The snapshot is taken only after the expectations above pass, so the comparison checks a
        // file that is known to be right.
        const std::map<std::string, std::string> before = Snapshot();
        logic->RecheckAll();
        const std::map<std::string, std::string> after = Snapshot();
        EXPECT_EQ(before, after);
        // The recheck also leaves no pending request for another one.
        EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    }
}

// LIQ totals the openings of BANK and CASH. The difference columns stay empty until a Budget or a
// Prior is set.
TEST_F(CashBookPostingTest, GroupTotalsAndDifferenceColumnsOnlyWithBudgetOrPrior) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("BANK", {{kOpening, "300"}, {kGr, "LIQ"}});
    TypeAccount("CASH", {{kOpening, "20"}, {kGr, "LIQ"}});
    // A row with only Group set is the total row; it is row 2.
    Type(accounts, {{kGroup, "LIQ"}, {kDescription, "Liquidity"}});
    logic->RecalculateAll();
    // 300 + 20 = 320, in both Opening and Balance.
    EXPECT_EQ(Cell(accounts, 2, kOpening), "320.00");
    EXPECT_EQ(Cell(accounts, 2, kBalance), "320.00");
    for (int column : {kBudgetDifference, kPriorDifference})
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            EXPECT_EQ(Cell(accounts, i, column), "") << column;
    // BANK gets a budget and CASH a prior amount.
    Set(accounts, 0, kBudget, "350");
    Set(accounts, 1, kPrior, "15");
    logic->RecalculateAll();
    // BANK: 300 - 350 = -50. CASH: 20 - 15 = 5.
    EXPECT_EQ(Cell(accounts, 0, kBudgetDifference), "-50.00");
    EXPECT_EQ(Cell(accounts, 1, kPriorDifference), "5.00");
}

// The period runs from March to June. The February row goes into the period's beginning, and the
// December row is outside the period.
TEST_F(CashBookPostingTest, PeriodBalances) {
    ASSERT_NE(Open(130, 100), nullptr);
    Set(accounts, logic->FindCashAccountRow(), kOpening, "100");
    TypeCategory("SALES");
    TypeCategory("RENT");
    Type(transactions, {{kDate, "20240215"}, {kCategory, "SALES"}, {kIncome, "50"}});
    Type(transactions, {{kDate, "20240310"}, {kCategory, "RENT"}, {kExpenses, "30"}});
    Type(transactions, {{kDate, "20241210"}, {kCategory, "SALES"}, {kIncome, "5"}});
    // periodOn must be set, or begin and end would not apply.
    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.begin = u"20240301";
    period.end = u"20240630";
    logic->CalculatePeriodBalances(period, false);
    // Begin 100 + 50 = 150. No income in the period, so that cell is "". Expenses 30. End 120.
    EXPECT_EQ(Cash(kPeriodBegin), "150.00");
    EXPECT_EQ(Cash(kPeriodIncome), "");
    EXPECT_EQ(Cash(kPeriodExpenses), "30.00");
    EXPECT_EQ(Cash(kPeriodEnd), "120.00");
    EXPECT_EQ(Of(categories, "SALES", kPeriodBegin), "50.00");
    EXPECT_EQ(Of(categories, "SALES", kPeriodIncome), "");
    EXPECT_EQ(Of(categories, "RENT", kPeriodExpenses), "30.00");
}

TEST_F(CashBookPostingTest, DifferenceSearchReportsTheOpenRows) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("BANK");
    TypeCategory("SALES");
    Transaction({{kAccount, "BANK"}, {kIncome, "100"}});
    // The first row names only an account and this one only a category.
    Transaction({{kCategory, "SALES"}, {kIncome, "100"}});
    messages.Clear(true);
    bool enabled = false;
    // Find reports whether the command is known and sets enabled. The test expects both.
    ASSERT_TRUE(logic->Find(ContCassa::kCmdSearchTransactionDifference, true, enabled));
    EXPECT_TRUE(enabled);
    // While both one-sided rows exist, the search returns false with one message of id 5266 and
    // none of id 5265.
    EXPECT_FALSE(logic->CmdSearchForTransactionDifference());
    EXPECT_EQ(Messages(5266).size(), 1u);
    EXPECT_TRUE(Messages(5265).empty());

    // With the category row gone, the search succeeds and reports row 0 with 100.00.
    ASSERT_TRUE(document->DeleteRows(transactions, false, 1, 1));
    messages.Clear(true);
    EXPECT_TRUE(logic->CmdSearchForTransactionDifference());
    EXPECT_EQ(Messages(5265), std::vector<std::string>{"0:100.00"});
    // found keeps the result for the last 5265 message. Its text counts rows from one, while the
    // message's row field is 0.
    bool found = false;
    for (int i = 0; i < messages.GetCount(); ++i)
        if (messages.GetMessage(i)->helpId == 5265)
            found =
                TextToUtf8(messages.GetMessage(i)->text) == "Possible difference (from row: 1  - to row: 1)";
    EXPECT_TRUE(found);
}

// Rows 1 and 2 name only a category. ComputeTransactionGroups marks them as group 1 in simple
// accounting and leaves every row empty in a cash book.
TEST_F(CashBookPostingTest, TransactionGroupsOnlyInSimpleAccounting) {
    for (int group : {110, 130}) {
        SCOPED_TRACE(group);
        ASSERT_NE(Open(group, 100), nullptr);
        TypeCategory("SALES");
        if (group == 110) {
            TypeAccount("BANK");
            Transaction({{kAccount, "BANK"}, {kIncome, "100"}});
        } else {
            Transaction({{kIncome, "100"}});
        }
        Transaction({{kCategory, "SALES"}, {kIncome, "60"}});
        Transaction({{kCategory, "SALES"}, {kIncome, "40"}});
        // The groups are computed only on this call, not while the rows are typed.
        logic->ComputeTransactionGroups();
        if (group == 110)
            EXPECT_EQ(Column(kTransactionGroup), (std::vector<std::string>{"", "1", "1"}));
        else
            EXPECT_EQ(Column(kTransactionGroup), (std::vector<std::string>{"", "", ""}));
    }
}

// Without a required date, the undated row is accepted as typed (state 0).
TEST_F(CashBookPostingTest, CheckAllTransactionsRequiresDatesForTheCheckOnly) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    logic->GetProperties().dateRequired = false;
    Type(transactions, {{kCategory, "SALES"}, {kIncome, "10"}});
    document->UpdateAfterChange();
    // CheckAllTransactions flags the missing date with one message of id 5364, marks the row in
    // error, and leaves dateRequired false.
    EXPECT_EQ(transactions->GetRows().RowAt(0)->GetState(), 0);
    messages.Clear(true);
    EXPECT_TRUE(logic->CheckAllTransactions());
    EXPECT_EQ(Messages(5364).size(), 1u);
    EXPECT_EQ(transactions->GetRows().RowAt(0)->GetState(), 2);
    EXPECT_FALSE(logic->GetProperties().dateRequired);
}

// The shared notify stack is replaced by one owned by the test, so the second row can be marked as
// already in progress.
TEST_F(CashBookPostingTest, RefusedReentryStopsTheRecheckAndTheNextOneRepairs) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    Transaction({{kCategory, "SALES"}, {kIncome, "10"}});
    Transaction({{kCategory, "SALES"}, {kIncome, "20"}});
    document->UpdateAfterChange();
    const std::map<std::string, std::string> good = Snapshot();

    StackNotifyChange own;
    // The previous stack is put back at the very end.
    StackNotifyChange* previous = SetStackNotifyChange(&own);
    StackNotifyChange* guard = &own;
    // The second row's notification is already being handled further up.
    ASSERT_TRUE(guard->Push(transactions->GetUnitRef(), 1, -1, false));
    messages.Clear(true);
    // The recheck meets row 1 as already in progress: one message of id 3129 for row 1 with an
    // empty subject, and SALES keeps only row 0's 10.
    logic->RecheckAll();
    guard->LeaveLevel();
    EXPECT_EQ(Messages(3129), std::vector<std::string>{"1:"});
    EXPECT_EQ(Of(categories, "SALES", kIncomeTotal), "10.00");

    // Once the guard's level is left, a recheck restores exactly the snapshot taken before.
    logic->RecheckAll();
    EXPECT_EQ(Snapshot(), good);
    SetStackNotifyChange(previous);
}

// Only a changed key of a posted category raises mustRecalculateAll.
TEST_F(CashBookPostingTest, RenamingAPostedCategoryAsksForARecheck) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("BANK");
    TypeCategory("SALES");
    Transaction({{kAccount, "BANK"}, {kCategory, "SALES"}, {kIncome, "10"}});
    document->UpdateAfterChange();
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    // A whole row replaced with its key unchanged (an undo) strands nothing.
    RowRecord same(*categories->GetRows().RowAt(0));
    // A copy of row 0 with only its description changed keeps the key SALES, so the replacement
    // raises no flag.
    same.SetCellText(kDescription, u"Sales and fees");
    ASSERT_TRUE(document->ReplaceRow(categories, 0, same));
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    // The new key INCOME leaves the posted transaction pointing at SALES.
    Set(categories, 0, kKey, "INCOME");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateAll);
    logic->RecheckAll();
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    // After the recheck INCOME has no total, and the transaction's SALES is reported (id 6071) on
    // row 0.
    EXPECT_EQ(Of(categories, "INCOME", kIncomeTotal), "");
    EXPECT_EQ(Messages(6071), std::vector<std::string>{"0:SALES"});
}

// The same key X1 in Accounts and in Categories gives one 5351 message for each table, and both
// rows are put in error.
TEST_F(CashBookPostingTest, DuplicateKeyAcrossTheTwoTablesIsReportedOnBoth) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("X1");
    TypeCategory("X1");
    messages.Clear(true);
    logic->RecalculateAll();
    EXPECT_EQ(Messages(5351), (std::vector<std::string>{"0:X1", "0:X1"}));
    EXPECT_EQ(accounts->GetRows().RowAt(0)->GetState(), 2);
    EXPECT_EQ(categories->GetRows().RowAt(0)->GetState(), 2);
}

} // namespace

namespace {

// The second-currency check of a cash-book row: an equivalent below zero is
// an error without a message of its own, unless the row's own amount in the
// second currency converts back to its net amount.
TEST_F(CashBookPostingTest, SecondCurrencyErrorMarksTheRowWithoutAMessage) {
    // Each case gives the second-currency amount, whether the rate is valid from the base
    // currency, and the expected row state.
    struct Case {
        const char* amountCurrency2;
        bool rateValidFromBase;
        int state;
    };
    // At -0.9 the 100 becomes -90. Only a row amount of -90, together with a rate valid from the
    // base currency, clears the error.
    const Case cases[] = {{"", true, 2}, {"-90", false, 2}, {"-90", true, 0}, {"-80", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amountCurrency2) + (c.rateValidFromBase ? " valid" : ""));
        ASSERT_NE(Open(130, 140), nullptr);
        // A rate below zero is the only way to an equivalent below zero.
        logic->GetProperties().currency2Rate = u"-0.9";
        logic->GetProperties().currency2Format = AmountFormat(2, 1);
        logic->GetProperties().rateValidFromBaseCurrency = c.rateValidFromBase;
        TypeCategory("SALES");
        RowRecord row;
        row.SetCellText(kDate, u"20240110");
        row.SetCellText(kCategory, u"SALES");
        row.SetCellText(kIncome, u"100");
        row.SetCellText(kAccountAmount, u"100.00");
        row.SetCellText(kNetAmount, u"100.00");
        // An empty case field leaves cell 1360 unset.
        if (*c.amountCurrency2) row.SetCellText(1360, Utf8ToText(c.amountCurrency2));
        TipoMovCassa mov;
        // The row is analysed directly and never enters the table, so only mov reports the
        // outcome.
        logic->AnalyseTransactionRow(0, row, mov);
        EXPECT_EQ(mov.currency2Error, c.state == 2);
        EXPECT_EQ(mov.rowState, c.state);
        messages.Clear(true);
        // Even a row in error produces no message of its own.
        logic->ReportTransactionMessages(mov);
        EXPECT_EQ(messages.GetCount(), 0);
    }
}

} // namespace

namespace {

// A changed VAT rate reaches the VAT-code hook: the transactions that use the
// code need a recheck, which posts them at the new rate.
TEST_F(CashBookPostingTest, ChangedVatRateAsksForTheRecheckThatAppliesIt) {
    // SALES carries S1, so the income of 110 is split at S1's rate.
    ASSERT_NE(Open(130, 110), nullptr);
    TypeCategory("VAT");
    TypeCategory("SALES", {{kVatCodeOfAccount, "S1"}});
    const int code =
        Type(vatCodes, {{kCode, "S1"}, {kCodeRate, "10"}, {kCodeVatAccount, "VAT"}, {kCodeIsDue, "1"}});
    // The recheck clears the flags raised by typing the code, so the assertion at 769 only sees
    // what the transaction did.
    logic->RecheckAll();
    Transaction({{kCategory, "SALES"}, {kIncome, "110"}});
    document->UpdateAfterChange();
    EXPECT_EQ(Of(categories, "VAT", kBalance), "10.00");
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    // A rate change on a code that is in use raises mustRecalculateAll.
    Set(vatCodes, code, kCodeRate, "22");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateAll);
    logic->RecheckAll();
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
    // At 22%: 110 / 1.22 = 90.16 net, 110 - 90.16 = 19.84 VAT, and cash stays at 110.
    EXPECT_EQ(Of(categories, "VAT", kBalance), "19.84");
    EXPECT_EQ(Of(categories, "SALES", kBalance), "90.16");
    EXPECT_EQ(Cash(kBalance), "110.00");
}

// Deleting many rows and undoing it: the postings leave and come back, the
// running balance follows the one pass after each step.
TEST_F(CashBookPostingTest, UndoAndRedoOfManyRowsKeepTheBalances) {
    // Five rows with income 10 to 50 give running balances of 10, 30, 60, 100 and 150.
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    for (int i = 1; i <= 5; ++i)
        Transaction({{kCategory, "SALES"}, {kIncome, std::to_string(i * 10)}});
    document->UpdateAfterChange();
    const std::map<std::string, std::string> full = Snapshot();
    // Deletes the three rows starting at row 1 (20, 30 and 40).
    ASSERT_TRUE(document->DeleteRows(transactions, true, 1, 3));
    document->UpdateAfterChange();
    // What remains is 10 and 50: running 10, then 60.
    EXPECT_EQ(Column(kRunning), (std::vector<std::string>{"10.00", "60.00"}));
    EXPECT_EQ(Cash(kBalance), "60.00");
    const std::map<std::string, std::string> shortened = Snapshot();
    // One undo brings back every cell of the full file, and one redo brings back the shortened
    // one.
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(Snapshot(), full);
    ASSERT_TRUE(document->GetUndoHistory().Redo(transactions));
    EXPECT_EQ(Snapshot(), shortened);
}

// The info pane under the cursor.

std::string LangText(int id) {
    // Compares against the current language's text, so the tests never hard-code a translation.
    return TextToUtf8(LoadLangString(id));
}

// "code amount balance" of each posting line, in line order.
std::vector<std::string> PostingLines(const RecordingInfoPane& pane) {
    // Posting codes are the entries at column 1 with width 15. Their amount and balance are the
    // entries at columns 55 and 72 of the same line, or "?" if absent.
    std::vector<std::string> out;
    for (const RecordingInfoPane::Entry& entry : pane.entries) {
        // Headings, colours and other entries are skipped.
        if (entry.kind != "entry" || entry.start != 1 || entry.width != 15) continue;
        // At looks up an entry by line and start column.
        const RecordingInfoPane::Entry* amount = pane.At(entry.line, 55);
        const RecordingInfoPane::Entry* balance = pane.At(entry.line, 72);
        out.push_back(entry.heading + " " + (amount ? amount->heading : "?") + " " +
                      (balance ? balance->heading : "?"));
    }
    return out;
}

// Income 50 on a cash book gives one line for the cash account and one for SALES.
TEST_F(CashBookPostingTest, TheInfoPaneShowsTheCashAccountsLineWithItsBalance) {
    ASSERT_NE(Open(130, 100), nullptr);
    Set(accounts, logic->FindCashAccountRow(), kOpening, "100");
    TypeCategory("SALES");
    TypeCategory("RENT");
    const int income = Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
    Transaction({{kCategory, "RENT"}, {kExpenses, "30"}});
    document->UpdateAfterChange();
    ASSERT_EQ(Cash(kBalance), "120.00");
    // The cash account's key is read from the logic, not assumed.
    const std::string cash = TextToUtf8(logic->GetCashAccountKey());

    RecordingInfoPane pane;
    // The cursor is on the Income cell of the income row.
    logic->UpdateInfoPane(ContBase::kTransactionsId, income, kIncome);
    EXPECT_EQ(pane.mode, InfoPane::kModeText);
    EXPECT_EQ(pane.repaintCount, 1);
    EXPECT_EQ(pane.LineOfText(LangText(5284)), 0);
    EXPECT_EQ(PostingLines(pane), (std::vector<std::string>{cash + " 50.00 120.00", "SALES 50.00 50.00"}));
    EXPECT_EQ(pane.Count("red") + pane.Count("blue"), 0);

    const struct {
        int column;
        int hint;
    } hints[] = {{kIncome, 5284}, {kExpenses, 5284},    {kDate, 5270},
                 {kDoc, 5272},    {kDescription, 5273}, {kCategory, 0}};
    for (const auto& [column, expected] : hints) {
        logic->UpdateInfoPane(ContBase::kTransactionsId, income, column);
        for (int id : {5270, 5272, 5273, 5274, 5284})
            EXPECT_EQ(pane.LineOfText(LangText(id)) == 0, id == expected) << column << " " << id;
    }

    // The account entries: the sign hint in Opening and Budget only.
    for (int column : {kOpening, kBudget, kDescription}) {
        // The sign hint appears for Opening and Budget but not for Description.
        logic->UpdateInfoPane(ContBase::kAccountsId, logic->FindCashAccountRow(), column);
        EXPECT_EQ(pane.LineOfText(LangText(5284)) >= 0, column != kDescription) << column;
    }
}

// Both kinds have VAT, but the VAT-code hint (id 5274) shows only for kind 150.
TEST_F(CashBookPostingTest, TheVatHintOfACashBookNeedsCurrencies) {
    for (const int kind : {150, 110}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(Open(130, kind), nullptr);
        ASSERT_TRUE(logic->GetProperties().hasVat);
        TypeCategory("SALES");
        const int row = Transaction({{kCategory, "SALES"}, {kIncome, "50"}});
        RecordingInfoPane pane;
        logic->UpdateInfoPane(ContBase::kTransactionsId, row, kVatCode);
        EXPECT_EQ(pane.LineOfText(LangText(5274)) >= 0, kind == 150);
    }
}

// A pending total shows as blue 5253 only when some category belongs to a group.
TEST_F(CashBookPostingTest, TotalsNotUpdatedShowOnlyWhereCategoriesAreGrouped) {
    ASSERT_NE(Open(130, 100), nullptr);
    TypeCategory("SALES");
    document->UpdateAfterChange();
    AccountingProperties& p = logic->GetProperties();
    RecordingInfoPane pane;
    // With no grouped categories, the pane drops the flag instead of showing it.
    p.mustRecalculateTotals = true;
    logic->UpdateInfoPane(ContBase::kAccountsId, logic->FindCashAccountRow(), kDescription);
    EXPECT_EQ(pane.LineOf("blue", 5253), -1);
    EXPECT_FALSE(p.mustRecalculateTotals) << "nothing to total: the flag goes";

    // INCOME is placed in group G, and a total row for G is added.
    TypeCategory("INCOME", {{kGr, "G"}});
    Type(categories, {{kGroup, "G"}, {kDescription, "All income"}});
    p.mustRecalculateTotals = true;
    logic->UpdateInfoPane(ContBase::kAccountsId, logic->FindCashAccountRow(), kDescription);
    EXPECT_EQ(pane.LineOf("blue", 5253), 0);
    EXPECT_TRUE(p.mustRecalculateTotals);

    // A grouped category names its group; a recheck goes before anything else.
    p.mustRecalculateAll = true;
    // Row 1 is the G total row. mustRecalculateAll shows as red 5254 and takes the blue line's
    // place.
    logic->UpdateInfoPane(ContBase::kCategoriesId, 1, kDescription);
    EXPECT_EQ(pane.LineOf("red", 5254), 0);
    EXPECT_EQ(pane.LineOf("blue", 5253), -1);
    ASSERT_GE(pane.Count("linked"), 1);
    // The last entry names the group. It is the text of id 5276 with @CN and @GN replaced.
    const RecordingInfoPane::Entry& closing = pane.entries.back();
    std::string expected = LangText(5276);
    // Each placeholder is three characters long, replaced by the category key and the group key.
    expected.replace(expected.find("@CN"), 3, "INCOME");
    expected.replace(expected.find("@GN"), 3, "G");
    EXPECT_EQ(closing.heading, expected);
    EXPECT_EQ(pane.entries[pane.entries.size() - 2].body, "All income");
}

// On a transaction row, the difference shows only once some row uses a category. On the account
// entries it always shows.
TEST_F(CashBookPostingTest, ADifferenceOfSimpleAccountingShowsOnRowsOnceACategoryIsUsed) {
    ASSERT_NE(Open(110, 100), nullptr);
    TypeAccount("BANK");
    TypeCategory("SALES");
    const int plain = Transaction({{kAccount, "BANK"}, {kIncome, "5"}});
    AccountingProperties& p = logic->GetProperties();
    // Set directly, so the pane has a difference to show.
    p.transactionsDifference = u"5.00";
    RecordingInfoPane pane;
    logic->UpdateInfoPane(ContBase::kTransactionsId, plain, kDescription);
    // The single row names only an account.
    EXPECT_EQ(pane.LineOfText(LangText(6058)), -1) << "no row has a category";
    // The account entries show it whatever the rows hold.
    logic->UpdateInfoPane(ContBase::kAccountsId, 0, kDescription);
    // Account row 0 shows the difference line whatever the transactions hold.
    EXPECT_GE(pane.LineOfText(LangText(6058)), 0);

    Transaction({{kAccount, "BANK"}, {kCategory, "SALES"}, {kIncome, "7"}});
    // Set again after typing, so the pane reads 5.00 whatever the typing left there.
    p.transactionsDifference = u"5.00";
    logic->UpdateInfoPane(ContBase::kTransactionsId, plain, kDescription);
    const int line = pane.LineOfText(LangText(6058));
    ASSERT_GE(line, 0);
    // The line is red at column 1 and carries the amount at column 55.
    ASSERT_TRUE(pane.At(line, 1) && pane.At(line, 55));
    EXPECT_EQ(pane.At(line, 1)->colour, "red");
    EXPECT_EQ(pane.At(line, 55)->heading, "5.00");
}

// A row naming an unknown account and an unknown category gets red 6072 and 6071 lines and no
// posting lines.
TEST_F(CashBookPostingTest, TheInfoPaneOfBadRowsNamesWhatIsMissing) {
    ASSERT_NE(Open(110, 110), nullptr);
    TypeAccount("BANK");
    // The key is 1 MiB of 'K'. Along with "1x" as the amount, it feeds the pane values no typed
    // row could hold.
    const std::string huge(1 << 20, 'K');
    RecordingInfoPane pane;
    // Kind 110 is opened in group 110, so Account is typed as well.
    const int missing = Transaction({{kAccount, "NOPE"}, {kCategory, "GONE"}, {kIncome, "5"}});
    logic->UpdateInfoPane(ContBase::kTransactionsId, missing, kCategory);
    EXPECT_GE(pane.LineOf("red", 6072), 0);
    EXPECT_GE(pane.LineOf("red", 6071), 0);
    EXPECT_TRUE(PostingLines(pane).empty());
    RowRecord bad;
    bad.SetCellText(kAccount, Utf8ToText(huge));
    bad.SetCellText(kIncome, u"1x");
    bad.SetCellText(kVatCode, Utf8ToText(huge));
    // Appended straight to the row list, so no edit check or posting runs on it.
    transactions->GetRows().Append(bad, true);
    for (int column : {kAccount, kIncome, kVatCode})
        logic->UpdateInfoPane(ContBase::kTransactionsId, transactions->GetRowCount() - 1, column);
    // Other tables, including the ids 160 and 1001, and rows -1, 0 and 5, which may not exist, are
    // also shown.
    for (int table : {ContBase::kAccountCardId, ContBase::kVatReportId, ContBase::kCategoriesId, 160, 1001})
        for (int row : {-1, 0, 5})
            logic->UpdateInfoPane(table, row, kDescription);
    // After all these calls, the pane's repaint count must equal its clear count.
    EXPECT_EQ(pane.repaintCount, pane.clearCount);
}

// V8 twice, on a VAT account that does not exist: row 0 has something to report.
TEST_F(CashBookPostingTest, TheVatCodesTableKeepsItsOwnEntries) {
    ASSERT_NE(Open(130, 110), nullptr);
    Type(vatCodes, {{kCode, "V8"}, {kCodeRate, "8"}, {kCodeVatAccount, "NOWHERE"}});
    // The second row repeats the code with nothing else set.
    Type(vatCodes, {{kCode, "V8"}});
    // Kind, line, heading and text id of each entry, so two displays can be compared as one
    // string.
    auto describe = [](const RecordingInfoPane& pane) {
        std::string out;
        for (const RecordingInfoPane::Entry& entry : pane.entries)
            out += entry.kind + std::to_string(entry.line) + entry.heading + std::to_string(entry.stringId) +
                   ";";
        return out;
    };
    RecordingInfoPane pane;
    // Shown through the table dispatch of UpdateInfoPane.
    logic->UpdateInfoPane(ContBase::kVatCodesId, 0, kCodeVatAccount);
    const std::string shown = describe(pane);
    pane.Clear();
    // Called directly, ShowVatCodeRowInfo must produce the very same entries, including a red 5251
    // line.
    logic->ShowVatCodeRowInfo(0, kCodeVatAccount);
    EXPECT_EQ(shown, describe(pane));
    EXPECT_GE(pane.LineOf("red", 5251), 0) << shown;
}

} // namespace
