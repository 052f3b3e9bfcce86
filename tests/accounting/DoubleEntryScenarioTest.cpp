// A small double-entry file with VAT (kind 100.110) typed in cell by cell as a
// user would: the postings, the account balances, the Totals by class and the
// group rows follow each edit; the recheck rebuilds exactly the same cells.
#include "AccountingDocumentFixture.h"
#include "../document/CloseAtFirstWarning.h"
#include "RecordingInfoPane.h"

#include "accounting/RowMessages.h"
#include "core/LangString.h"
#include "document/DocumentCommandScope.h"
#include "document/FileInfoBuilder.h"
#include "services/MessageRecord.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "services/ProgressIndicator.h"
#include "services/StackNotifyChange.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Accounts.
constexpr int kGroup = 1010;
// Column ids are per table, and the same number serves several tables: kAccount and kVatCode are
// both 1011, and kGroup and kDate are both 1010. A constant is only meaningful together with the
// table it is passed with.
constexpr int kAccount = 1011;
// kDescription is used with Accounts, Transactions, VAT codes and Totals alike; each table keeps
// its own column under this id.
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kGr = 1014;
// kBalance is read both from Accounts and from Totals rows. A zero balance shows as an empty cell,
// not as 0.00, which is why balanced group rows read "".
constexpr int kBalance = 1025;
constexpr int kDebit = 1026;
constexpr int kCredit = 1027;
constexpr int kBudget = 1035;
constexpr int kBudgetDifference = 1036;
// The period columns run from 1030 through 1034. The tests read the period opening at the first,
// its debit at +1, its credit at +2 and the end balance at kPeriodEnd. The recheck fills these
// columns, so snapshots taken before it skip the whole span.
constexpr int kFirstPeriodColumn = 1030;
constexpr int kLastPeriodColumn = 1034;
constexpr int kPeriodEnd = 1033;
// VAT codes.
constexpr int kVatCode = 1011;
constexpr int kVatRate = 1016;
constexpr int kIsDue = 1015;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kRowVatCode = 1111;
constexpr int kPostedVat = 1117;
constexpr int kCostCentre1 = 1020;
// For the fixture's purchase of 122.00 with V22, the posted debit is 100.00 (the amount less VAT)
// and the posted credit 122.00. The side columns repeat these with the credit negative, and they
// stay empty for a side whose account does not post.
constexpr int kDebitPosted = 1353;
constexpr int kCreditPosted = 1354;
constexpr int kDebitSide = 1400;
constexpr int kCreditSide = 1402;

// kTransactionGroup receives the number ComputeTransactionGroups gives each row; kOpening is the
// opening column of Accounts and of Totals rows.
constexpr int kTransactionGroup = 1200;
constexpr int kOpening = 1024;

// Text ids that the tests look for in the message list, by help id and row.
constexpr int kInterruptedText = 3129;
constexpr int kNoBClassText = 9513;

// The notification kinds each table's views received.
class CountingViewList : public ViewList {
public:
    // Each notification adds its kind to a set keyed by unit id, so repeated notifications of one
    // kind collapse. A test can then require exactly one kind per table.
    void NotifyUnitViews(OrvDataUnit* unit, int kind, int, int) override {
        kinds[unit->GetUnitId()].insert(kind);
    }
    // The remaining overrides do nothing or find no view, so the document runs as if no table had
    // a window open.
    void NotifyDocumentViews(OrvCartella*) override {}
    void DeleteViewsOfUnit(OrvDataUnit*) override {}
    OrvDataView* FindView(const OrvDataUnit*, const OrvDataWindow*) const override { return nullptr; }
    OrvDataView* FindViewById(uint64_t) const override { return nullptr; }
    // Unit id to the set of notification kinds that unit's views were sent.
    std::map<int, std::set<int>> kinds;
};

// A status bar that keeps what the progress indicator draws on it.
class RecordingProgressDisplay : public ProgressDisplay {
public:
    // A fixed 600 by 20 area with 16-pixel lines; returning true lets the indicator draw.
    bool GetArea(ProgressRect& client, int& lineHeight) override {
        client = ProgressRect{0, 0, 600, 20};
        lineHeight = 16;
        return true;
    }
    // Six units per character keeps layout independent of any real font.
    int GetTextWidth(const CStringW& text) override { return int(text.GetLength()) * 6; }
    // Only the text is kept, as UTF-8, in drawing order alongside the frame and bar markers.
    void DrawMessage(const ProgressRect&, const CStringW& message, int, int) override {
        drawn.push_back(TextToUtf8(message));
    }
    // Markers in the same list record when the frame and the bar were drawn relative to the
    // messages.
    void DrawBarFrame(const ProgressRect&) override { drawn.push_back("frame"); }
    void FillBar(const ProgressRect&) override { drawn.push_back("bar"); }
    void RepaintStatusBar() override {}
    // Everything drawn since the last clear, in order.
    std::vector<std::string> drawn;
};

// Every cell of two row lists compared, except the columns first..last;
// one line per difference, empty when they hold the same.
std::string Differences(const RigaList& before, const RigaList& after, int skipFirst, int skipLast) {
    // The result is empty only when row counts, row states and every compared cell agree.
    std::string out;
    // A different row count ends the comparison at once with one "rows a -> b" line, since rows
    // can no longer be paired by index.
    if (before.GetCount() != after.GetCount())
        return "rows " + std::to_string(before.GetCount()) + " -> " + std::to_string(after.GetCount());
    for (int i = 0; i < before.GetCount(); ++i) {
        const RowRecord& a = *before.RowAt(i);
        const RowRecord& b = *after.RowAt(i);
        if (a.GetState() != b.GetState()) out += "row " + std::to_string(i) + " state\n";
        // The first pass visits the columns row a holds, the second those row b holds. A column
        // present in only one row is therefore still found.
        for (const RowRecord* keys : {&a, &b}) {
            // NextKey walks the stored column ids upward from 0, and the loop stops when it yields
            // no further positive key.
            for (int column = keys->Values().NextKey(0); column > 0;
                 column = keys->Values().NextKey(column)) {
                // Passing 0 and -1 skips nothing, because no column id is both at least 0 and at
                // most -1.
                if (column >= skipFirst && column <= skipLast) continue;
                CStringW x, y;
                a.GetCellText(column, x);
                b.GetCellText(column, y);
                // A column both rows hold was compared in the first pass.
                if (keys == &b && x.HasText()) continue;
                if (x != y)
                    out += "row " + std::to_string(i) + " column " + std::to_string(column) + ": '" +
                           TextToUtf8(x) + "' -> '" + TextToUtf8(y) + "'\n";
            }
        }
    }
    return out;
}

// Each test gets a fresh accounting document built by SetUp: an eleven-row chart, one VAT code and
// two typed transactions. Every Type call is a user edit, so postings, balances, Totals and group
// rows update as the cells are typed.
class DoubleEntryScenarioTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        // The fixture's guard becomes the current change stack for the test; the previous one is
        // kept so TearDown can put it back.
        previousGuard = SetStackNotifyChange(&guard);
        // The ASSERT stops SetUp when no accounting logic is made for this kind.
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        totals = logic->GetTotals();
        vatCodes = logic->GetVatCodes();
        ASSERT_TRUE(accounts && transactions && totals && vatCodes);
        // Accounts, Transactions and VAT codes start empty. Totals is not cleared, because its
        // class rows ("1", "2", "01" and so on) are looked up by key in the tests.
        ClearRows(accounts);
        ClearRows(transactions);
        ClearRows(vatCodes);
        // The file's VAT account: VAT of a code without an account of its own posts here. Clearing
        // it makes such codes and their rows errors.
        logic->GetProperties().vatAccount = u"2200";

        // Group rows carry a Group key and their parent in Gr. Account rows carry a BClass and the
        // group they add into, giving G1 and G2 under BS, and G3 and G4 under PL.
        const char* chart[][5] = {
            // Group, Account, Description, BClass, Gr
            {"", "1000", "Cash", "1", "G1"},       {"G1", "", "Current assets", "", "BS"},
            {"", "2000", "Suppliers", "2", "G2"},  {"", "2200", "VAT", "2", "G2"},
            {"G2", "", "Liabilities", "", "BS"},   {"BS", "", "Balance sheet", "", ""},
            {"", "3000", "Purchases", "3", "G3"},  {"", "4000", "Sales", "4", "G4"},
            {"G3", "", "Costs", "", "PL"},         {"G4", "", "Revenue", "", "PL"},
            {"PL", "", "Profit and loss", "", ""},
        };
        // Same order as the chart's fields.
        const int columns[] = {kGroup, kAccount, kDescription, kBClass, kGr};
        // Empty fields are not typed at all, so those cells stay absent rather than holding empty
        // text.
        for (int row = 0; row < int(std::size(chart)); ++row)
            for (int c = 0; c < 5; ++c)
                if (*chart[row][c]) Type(accounts, row, columns[c], chart[row][c]);
        // Not due, amount type 0 (the amount includes VAT), the file's VAT account.
        Type(vatCodes, 0, kVatCode, "V22");
        // With rate 22 and the amount including VAT, 122.00 splits into 100.00 net and 22.00 VAT.
        Type(vatCodes, 0, kVatRate, "22");

        // Row 0 is a January sale of 100.00 from 4000 into cash. Row 1 is a February purchase of
        // 122.00 on V22, paid from cash: 100.00 to 3000 and 22.00 to 2200.
        TypeTransaction(0, "20240131", "1000", "4000", "100", "");
        TypeTransaction(1, "20240215", "3000", "1000", "122", "V22");
    }
    // Restores the change stack before the fixture's own teardown, the reverse of SetUp.
    void TearDown() override {
        SetStackNotifyChange(previousGuard);
        AccountingDocumentFixture::TearDown();
    }

    // Types the cells one at a time in this order, so the row is posted again after each edit. An
    // empty string leaves that cell untouched, which lets a test type an undated or one-sided row.
    // The amount is always typed.
    void TypeTransaction(int row, const char* date, const char* debit, const char* credit, const char* amount,
                         const char* vatCode) {
        if (*date) Type(transactions, row, kDate, date);
        Type(transactions, row, kDescription, "Entry");
        if (*debit) Type(transactions, row, kDebitAccount, debit);
        if (*credit) Type(transactions, row, kCreditAccount, credit);
        Type(transactions, row, kAmount, amount);
        if (*vatCode) Type(transactions, row, kRowVatCode, vatCode);
    }

    // row starts at -1, so it stays -1 if FindAccount does not set it.
    int AccountRow(const char* code) {
        int row = -1;
        logic->FindAccount(Utf8ToText(code), row);
        return row;
    }
    // Linear scan for the first row whose Group cell matches; -1 when there is none.
    int GroupRow(const char* group) {
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            if (Cell(accounts, i, kGroup) == group) return i;
        return -1;
    }
    // Totals rows are found by their key in the Group column.
    int TotalsRow(const char* key) {
        int row = -1;
        totals->FindRowByKey(kGroup, Utf8ToText(key), row);
        return row;
    }
    std::string AccountCell(const char* code, int column) { return Cell(accounts, AccountRow(code), column); }
    std::string GroupCell(const char* group, int column) { return Cell(accounts, GroupRow(group), column); }
    std::string TotalsBalance(const char* key) { return Cell(totals, TotalsRow(key), kBalance); }

    // Balances of the accounts, then of the group rows, then of the Totals rows.
    std::string BalanceLine() {
        // Each cell is followed by '|' and the three sections are joined by a space, so an empty
        // balance appears as "||".
        std::string out;
        for (const char* code : {"1000", "2000", "2200", "3000", "4000"})
            out += AccountCell(code, kBalance) + "|";
        out += " ";
        for (const char* group : {"G1", "G2", "BS", "G3", "G4", "PL"})
            out += GroupCell(group, kBalance) + "|";
        out += " ";
        // Totals keys in the order the expected string lists them.
        for (const char* key : {"1", "2", "01", "3", "4", "02", "00", "5"})
            out += TotalsBalance(key) + "|";
        return out;
    }

    // Matches both the help id and the row, so a message for another row does not count.
    bool HasMessage(int textId, int row) const {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId && messages.GetMessage(i)->row == row) return true;
        return false;
    }

    // The change stack installed for the test's lifetime; some tests push levels on it directly.
    StackNotifyChange guard{nullptr};
    StackNotifyChange* previousGuard = nullptr;
    // Owned elsewhere; the table pointers below are taken from it once in SetUp.
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* totals = nullptr;
    ODTabDati* vatCodes = nullptr;
};

// Trace: 1000 is 100.00 - 122.00 = -22.00, 2200 is 22.00, 3000 is 100.00 and 4000 is -100.00,
// while 2000 has no movement. G1 and G2 follow, BS sums -22 + 22 = 0 and shows empty, and PL
// likewise. Totals class rows 1 to 4 mirror the accounts, and the rows 01, 02, 00 and 5 are empty.
const char kExpectedBalances[] = "-22.00||22.00|100.00|-100.00| -22.00|22.00||100.00|-100.00|| "
                                 "-22.00|22.00||100.00|-100.00||||";

TEST_F(DoubleEntryScenarioTest, TypedTransactionsPostIntoAccountsTotalsAndGroups) {
    // Row 1 without VAT, row 2 a purchase of 122.00 including 22 % VAT.
    EXPECT_EQ(Cell(transactions, 0, kDebitPosted), "100.00");
    EXPECT_EQ(Cell(transactions, 0, kCreditPosted), "100.00");
    EXPECT_EQ(Cell(transactions, 1, kDebitPosted), "100.00");
    EXPECT_EQ(Cell(transactions, 1, kCreditPosted), "122.00");
    EXPECT_EQ(Cell(transactions, 1, kDebitSide), "100.00");
    EXPECT_EQ(Cell(transactions, 1, kCreditSide), "-122.00");

    // Cash is debited 100.00 by the sale and credited 122.00 by the purchase.
    EXPECT_EQ(AccountCell("1000", kDebit), "100.00");
    EXPECT_EQ(AccountCell("1000", kCredit), "122.00");
    EXPECT_EQ(AccountCell("2200", kDebit), "22.00");
    EXPECT_EQ(AccountCell("4000", kCredit), "100.00");
    // BS holds both movements of G1 and G2, 122.00 on each side.
    EXPECT_EQ(GroupCell("BS", kDebit), "122.00");
    EXPECT_EQ(GroupCell("BS", kCredit), "122.00");
    EXPECT_EQ(BalanceLine(), kExpectedBalances);

    // No stored difference and no pending totals recalculation after the setup's edits.
    const AccountingProperties& p = logic->GetProperties();
    EXPECT_EQ(Text(p.debitCreditDifference), "");
    EXPECT_EQ(Text(p.openingBalanceDifference), "");
    EXPECT_FALSE(p.mustRecalculateTotals);
    EXPECT_FALSE(logic->HasAccountingDifferences());
    // State 0 on every account row means none is in error or carries a message.
    for (int row = 0; row < accounts->GetRowCount(); ++row)
        EXPECT_EQ(accounts->GetRows().RowAt(row)->GetState(), 0) << row;
}

TEST_F(DoubleEntryScenarioTest, RecheckRebuildsTheSameCellsAndFillsThePeriodColumns) {
    // Copies of the rows as the edits left them, to compare with what the recheck rebuilds.
    const RigaList accountsBefore(accounts->GetRows());
    const RigaList totalsBefore(totals->GetRows());
    const RigaList transactionsBefore(transactions->GetRows());
    logic->GetProperties().mustRecalculateAll = true;

    bool enabled = false;
    // The command is run through Find; the ASSERT requires Find to answer true.
    ASSERT_TRUE(logic->Find(ContBase::kCmdRecheckAccounting, false, enabled));

    // The period columns are left out because the typed state does not hold them and the recheck
    // fills them.
    EXPECT_EQ(Differences(accountsBefore, accounts->GetRows(), kFirstPeriodColumn, kLastPeriodColumn), "");
    EXPECT_EQ(Differences(totalsBefore, totals->GetRows(), 0, -1), "");
    EXPECT_EQ(Differences(transactionsBefore, transactions->GetRows(), 0, -1), "");
    // With no period chosen every dated transaction counts in the period.
    EXPECT_EQ(AccountCell("1000", kPeriodEnd), "-22.00");
    EXPECT_EQ(GroupCell("G2", kPeriodEnd), "22.00");

    const AccountingProperties& p = logic->GetProperties();
    EXPECT_FALSE(p.mustRecalculateTotals);
    EXPECT_FALSE(p.mustRecalculateAll);
    // The recheck leaves no level pushed on the change stack.
    EXPECT_EQ(guard.GetDepth(), 0);
    // View notification is switched back on for every table after the recheck.
    for (ODTabDati* table : {accounts, transactions, totals, vatCodes})
        EXPECT_TRUE(table->IsNotifyViews()) << table->GetUnitId();

    // Balances cleared by hand come back: the recheck does not add to what is there.
    accounts->GetRows().RemoveColumnFromAll(kBalance);
    totals->GetRows().RemoveColumnFromAll(kBalance);
    logic->RecheckAll();
    EXPECT_EQ(BalanceLine(), kExpectedBalances);
}

TEST_F(DoubleEntryScenarioTest, RecheckFillsThePeriodColumnsForTheStoredPeriod) {
    // A February period, stored in the balance-by-period options that RecheckAll reads.
    DatiSelezionaPeriodo& period = logic->GetProperties().balanceByPeriodOptions.period;
    period.periodOn = true;
    period.begin = u"20240201";
    period.end = u"20240229";
    logic->RecheckAll();

    // Row 1 (January) moves only the opening of the period, row 2 its movements.
    struct Case {
        const char* code;
        const char* begin;
        const char* debit;
        const char* credit;
        const char* end;
    } cases[] = {
        {"1000", "100.00", "", "122.00", "-22.00"},
        {"4000", "-100.00", "", "", "-100.00"},
        {"3000", "", "100.00", "", "100.00"},
        {"2200", "", "22.00", "", "22.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountCell(c.code, kFirstPeriodColumn), c.begin) << c.code;
        EXPECT_EQ(AccountCell(c.code, kFirstPeriodColumn + 1), c.debit) << c.code;
        EXPECT_EQ(AccountCell(c.code, kFirstPeriodColumn + 2), c.credit) << c.code;
        EXPECT_EQ(AccountCell(c.code, kPeriodEnd), c.end) << c.code;
    }
    // G1 contains only cash, so its period opening is 100.00.
    EXPECT_EQ(GroupCell("G1", kFirstPeriodColumn), "100.00");
    // The period columns do not change the overall balances.
    EXPECT_EQ(BalanceLine(), kExpectedBalances);

    // The recheck posts the period in its replay; the command's own pass over
    // the transactions gives the same cells.
    const RigaList rechecked(accounts->GetRows());
    // false is passed as given; the accounts must come out cell for cell as the recheck left them.
    logic->CalculatePeriodBalances(period, false);
    EXPECT_EQ(Differences(rechecked, accounts->GetRows(), 0, -1), "");
}

TEST_F(DoubleEntryScenarioTest, EditedAmountMovesAccountsAndGroupsFollowUnlessManual) {
    struct Case {
        bool manual;
        const char* groupBeforeF9;
    } cases[] = {{false, "-42.00"}, {true, "-22.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manual ? "manual" : "automatic");
        // Set before each case; the second case starts from balances restored by the first.
        logic->GetProperties().manualRecalculation = c.manual;
        // Cash becomes 80 - 122 = -42.00 and sales -80.00.
        Type(transactions, 0, kAmount, "80");
        // The old 100.00 left both accounts before the 80.00 came in.
        EXPECT_EQ(AccountCell("1000", kDebit), "80.00");
        EXPECT_EQ(AccountCell("1000", kBalance), "-42.00");
        EXPECT_EQ(AccountCell("4000", kBalance), "-80.00");
        // Totals class rows follow the edit in both modes; only group rows wait.
        EXPECT_EQ(TotalsBalance("1"), "-42.00");
        EXPECT_EQ(TotalsBalance("00"), "");
        EXPECT_EQ(GroupCell("G1", kBalance), c.groupBeforeF9);
        // Only manual mode records that totals are pending.
        EXPECT_EQ(logic->GetProperties().mustRecalculateTotals, c.manual);

        bool enabled = false;
        ASSERT_TRUE(logic->Find(ContBase::kCmdRecalculate, false, enabled));
        EXPECT_EQ(GroupCell("G1", kBalance), "-42.00");
        EXPECT_EQ(GroupCell("G4", kBalance), "-80.00");
        EXPECT_FALSE(logic->GetProperties().mustRecalculateTotals);
        // Typing 100 back and recalculating returns the document to the fixture balances for the
        // next case.
        Type(transactions, 0, kAmount, "100");
        logic->RecalculateAll();
        EXPECT_EQ(BalanceLine(), kExpectedBalances);
    }
}

TEST_F(DoubleEntryScenarioTest, BudgetDifferenceOnlyOnceSomeRowHasABudget) {
    logic->RecalculateAll();
    // No account has a budget yet, so no row gets a budget difference.
    for (int row = 0; row < accounts->GetRowCount(); ++row)
        EXPECT_EQ(Cell(accounts, row, kBudgetDifference), "") << row;
    // Once one row has a budget, every account row gets a difference.
    Type(accounts, AccountRow("3000"), kBudget, "150");
    logic->RecalculateAll();
    // Purchases: balance 100.00 less budget 150.00 gives -50.00.
    EXPECT_EQ(AccountCell("3000", kBudgetDifference), "-50.00");
    // Cash has no budget, so its difference equals its balance of -22.00.
    EXPECT_EQ(AccountCell("1000", kBudgetDifference), "-22.00");
    // The group row adds up the budget and the difference of its accounts.
    EXPECT_EQ(GroupCell("G3", kBudget), "150.00");
    EXPECT_EQ(GroupCell("G3", kBudgetDifference), "-50.00");
}

TEST_F(DoubleEntryScenarioTest, UndatedRowIsNotPostedWhileDatesAreRequired) {
    // This kind requires dates by default; the test depends on it.
    ASSERT_TRUE(logic->GetProperties().dateRequired);
    // An undated 50.00 sale typed as row 2.
    TypeTransaction(2, "", "1000", "4000", "50", "");
    // The row posts nothing, so every balance stays as in the fixture.
    EXPECT_EQ(BalanceLine(), kExpectedBalances);
    EXPECT_EQ(Cell(transactions, 2, kDebitSide), "");
    EXPECT_EQ(transactions->GetRows().RowAt(2)->GetState(), RowRecord::kStateError);
    EXPECT_TRUE(HasMessage(RowMessages::kNoEntryDate, 2));

    // The recheck leaves it out as well; the date brings it in.
    logic->RecheckAll();
    EXPECT_EQ(BalanceLine(), kExpectedBalances);
    // With a date the row posts: cash becomes -22 + 50 = 28.00.
    Type(transactions, 2, kDate, "20240301");
    EXPECT_EQ(AccountCell("1000", kBalance), "28.00");
    EXPECT_EQ(Cell(transactions, 2, kDebitSide), "50.00");
}

TEST_F(DoubleEntryScenarioTest, SideAmountsOnlyForTheSidesThatPost) {
    // 9999 is not in the chart, so only the debit side posts and gets a side amount.
    TypeTransaction(2, "20240301", "1000", "9999", "10", "");
    EXPECT_EQ(Cell(transactions, 2, kDebitSide), "10.00");
    EXPECT_EQ(Cell(transactions, 2, kCreditSide), "");
    // Once the credit account exists, the credit side posts negative.
    Type(transactions, 2, kCreditAccount, "4000");
    EXPECT_EQ(Cell(transactions, 2, kCreditSide), "-10.00");
    // A debit account that does not exist empties the debit side again.
    Type(transactions, 2, kDebitAccount, "9998");
    EXPECT_EQ(Cell(transactions, 2, kDebitSide), "");
    // Sales: -100.00 from row 0 and -10.00 from this row give -110.00.
    EXPECT_EQ(AccountCell("4000", kBalance), "-110.00");
}

TEST_F(DoubleEntryScenarioTest, RefusedReplayStopsTheRecheckWith3129) {
    // A change of account row 2 still being handled: its replay is refused.
    ASSERT_TRUE(guard.Push(accounts->GetUnitRef(), 2, -1, false));
    // Messages from the setup are dropped, so only the recheck's message is counted.
    messages.Clear(true);
    logic->RecheckAll();
    // The level is left only after the recheck, so it is pending for the whole run.
    guard.LeaveLevel();

    EXPECT_TRUE(HasMessage(kInterruptedText, 2));
    // Rows after it were not posted; neither group totals nor period balances ran.
    EXPECT_EQ(AccountCell("1000", kBalance), "");
    EXPECT_EQ(AccountCell("3000", kBalance), "");
    EXPECT_EQ(AccountCell("1000", kPeriodEnd), "");
    // The flag stays set because the group totals were not recalculated.
    EXPECT_TRUE(logic->GetProperties().mustRecalculateTotals);
    // Views are notified again even though the recheck stopped early.
    for (ODTabDati* table : {accounts, transactions, totals, vatCodes})
        EXPECT_TRUE(table->IsNotifyViews()) << table->GetUnitId();

    // Without the pending change the recheck completes.
    logic->RecheckAll();
    EXPECT_EQ(BalanceLine(), kExpectedBalances);
}

TEST_F(DoubleEntryScenarioTest, RecheckShowsProgressAndTellsTheViewsOnlyOnceAtTheEnd) {
    // Both hooks are installed globally and restored at the end of the test, view list last.
    CountingViewList views;
    ViewList* previousViews = SetViewList(&views);
    RecordingProgressDisplay display;
    ProgressIndicator progress;
    progress.SetDisplay(&display);
    ProgressIndicator* previousProgress = SetProgressIndicator(&progress);

    logic->RecheckAll();
    // Each table got exactly one kind of notification, a whole-table one, rather than one per
    // changed row.
    for (ODTabDati* table : {accounts, transactions, totals, vatCodes})
        EXPECT_EQ(views.kinds[table->GetUnitId()], std::set<int>{kNotifyWholeTable}) << table->GetUnitId();
    EXPECT_NE(std::find(display.drawn.begin(), display.drawn.end(), "Recalculation in progress"),
              display.drawn.end());
    // Every progress level opened by the recheck has been closed.
    EXPECT_EQ(progress.GetDepth(), 0);

    // Typing draws no progress, and the group rows still follow.
    display.drawn.clear();
    views.kinds.clear();
    // Cash is now -42.00, so G1 follows to -42.00 in automatic mode.
    Type(transactions, 0, kAmount, "80");
    EXPECT_EQ(display.drawn, std::vector<std::string>());
    // Typing leaves the indicator enabled; it simply draws nothing.
    EXPECT_TRUE(progress.IsEnabled());
    EXPECT_EQ(GroupCell("G1", kBalance), "-42.00");
    EXPECT_TRUE(views.kinds[accounts->GetUnitId()].count(12)) << "group columns redrawn";

    SetProgressIndicator(previousProgress);
    SetViewList(previousViews);
}

TEST_F(DoubleEntryScenarioTest, CheckAllTransactionsForcesDatesAndPostsNothing) {
    // With dates optional, the undated row posts: cash is -22 + 50 = 28.00.
    logic->GetProperties().dateRequired = false;
    TypeTransaction(2, "", "1000", "4000", "50", "");
    EXPECT_EQ(AccountCell("1000", kBalance), "28.00");
    messages.Clear(true);

    // The check answers true here, while row 2 lacks a date, and false once it has one.
    EXPECT_TRUE(logic->CheckAllTransactions());
    // The check applies the date rule for its own run and leaves the property as it was.
    EXPECT_FALSE(logic->GetProperties().dateRequired);
    EXPECT_EQ(transactions->GetRows().RowAt(2)->GetState(), RowRecord::kStateError);
    EXPECT_EQ(transactions->GetRows().RowAt(0)->GetState(), 0);
    EXPECT_TRUE(HasMessage(RowMessages::kNoEntryDate, 2));
    // The check posts nothing, so the balances the undated row made stay as they are.
    EXPECT_EQ(AccountCell("1000", kBalance), "28.00");

    Type(transactions, 2, kDate, "20240301");
    EXPECT_FALSE(logic->CheckAllTransactions());
}

TEST_F(DoubleEntryScenarioTest, TransactionGroupsJoinRowsThatBalanceOnOneDate) {
    // A transaction split over two rows, then a complete row on a new date.
    TypeTransaction(2, "20240301", "1000", "", "50", "");
    TypeTransaction(3, "20240301", "", "4000", "50", "");
    TypeTransaction(4, "20240302", "1000", "4000", "10", "");
    // Row 2 is debit-only and row 3 credit-only, on the same date with 50.00 each, so together
    // they balance.
    logic->ComputeTransactionGroups();
    std::string groups;
    for (int row = 0; row < transactions->GetRowCount(); ++row)
        groups += Cell(transactions, row, kTransactionGroup) + " ";
    // Each group takes the 1-based number of its first row: rows 0 and 1 get 1 and 2, rows 2 and 3
    // share 3, and row 4 gets 5.
    EXPECT_EQ(groups, "1 2 3 3 5 ");
}

TEST_F(DoubleEntryScenarioTest, AccountingDifferencesNeedAnEmptyRow00AndNoStoredDifference) {
    // Balanced books with no stored differences report none.
    EXPECT_FALSE(logic->HasAccountingDifferences());
    AccountingProperties& p = logic->GetProperties();
    // A stored debit/credit difference alone is enough to report differences; so is an opening
    // difference.
    p.debitCreditDifference = u"0.05";
    EXPECT_TRUE(logic->HasAccountingDifferences());
    p.debitCreditDifference.Clear();
    p.openingBalanceDifference = u"0.05";
    EXPECT_TRUE(logic->HasAccountingDifferences());
    p.openingBalanceDifference.Clear();

    const int row00 = TotalsRow("00");
    ASSERT_GE(row00, 0);
    // An opening on row 00 counts as a difference even with no stored difference.
    totals->GetRows().RowAt(row00)->SetCellText(kOpening, CStringW(u"3.00"));
    EXPECT_TRUE(logic->HasAccountingDifferences());
    // A Totals table with no row 00 also counts as a difference.
    ASSERT_TRUE(totals->RemoveRowAt(row00));
    EXPECT_TRUE(logic->HasAccountingDifferences());
}

TEST_F(DoubleEntryScenarioTest, AmountDecimalsFollowTheDocument) {
    Type(accounts, AccountRow("3000"), kBudget, "150.25");
    // The document's amount format changes; SetAmountDecimals reformats amounts already stored.
    document->GetBaseData().amountFormat = AmountFormat(1, 1);
    logic->SetAmountDecimals();
    // 122.00 shows as 122.0, and the budget 150.25 rounds to 150.3.
    EXPECT_EQ(Cell(transactions, 1, kAmount), "122.0");
    EXPECT_EQ(AccountCell("3000", kBudget), "150.3");
}

// A due sale whose code is changed to one that does not exist: the stored VAT
// cells stay in sight, but the row is in error and posts the whole amount on
// both sides, its cost centre included, after the edit and after the recheck.
TEST_F(DoubleEntryScenarioTest, CodeChangedToAnUnknownOnePostsNoVat) {
    // A due code at VAT row 1, next to the fixture's V22 at row 0.
    Type(vatCodes, 1, kVatCode, "D22");
    Type(vatCodes, 1, kVatRate, "22");
    Type(vatCodes, 1, kIsDue, "1");
    // Typed into the row after the last one, which appends it to the chart.
    Type(accounts, int(accounts->GetRowCount()), kAccount, ".C1");
    logic->GetProperties().cc1VatAmount = 2; // the cost centre takes the amount less posted VAT
    // A due sale of 122.00 splits into 100.00 of sales and 22.00 of VAT.
    TypeTransaction(2, "20240301", "1000", "4000", "122", "D22");
    Type(transactions, 2, kCostCentre1, "C1");
    EXPECT_EQ(Cell(transactions, 2, kPostedVat), "-22.00");
    EXPECT_EQ(AccountCell(".C1", kBalance), "100.00");
    // The 22.00 of the purchase and the -22.00 of the sale cancel, so 2200 shows empty.
    EXPECT_EQ(AccountCell("2200", kBalance), "");
    EXPECT_EQ(TotalsBalance("00"), "");
    messages.Clear(true);

    // VX is not a VAT code. The loop checks the state after the edit, then again after the recheck
    // at its end.
    Type(transactions, 2, kRowVatCode, "VX");
    for (const char* step : {"typed", "rechecked"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(transactions->GetRows().RowAt(2)->GetState(), RowRecord::kStateError);
        EXPECT_TRUE(HasMessage(RowMessages::kVatCodeNotFound, 2));
        EXPECT_EQ(SubjectOf(RowMessages::kVatCodeNotFound), "VX");
        EXPECT_EQ(Cell(transactions, 2, kPostedVat), "-22.00");
        EXPECT_EQ(TotalsBalance("00"), "");
        EXPECT_EQ(Text(logic->GetProperties().debitCreditDifference), "");
        EXPECT_EQ(AccountCell("1000", kBalance), "100.00");
        // Sales: -100.00 from row 0 and the whole -122.00 of row 2.
        EXPECT_EQ(AccountCell("4000", kBalance), "-222.00");
        // Only the fixture purchase still posts VAT.
        EXPECT_EQ(AccountCell("2200", kBalance), "22.00");
        // The cost centre takes the whole amount, since no VAT is posted.
        EXPECT_EQ(AccountCell(".C1", kBalance), "122.00");
        messages.Clear(true);
        logic->RecheckAll();
    }
}

// A locked row keeps its stored split when its code leaves the VAT codes:
// posting the whole amount on both sides keeps the books balanced.
TEST_F(DoubleEntryScenarioTest, LockedRowWhoseCodeIsGonePostsTheWholeAmount) {
    // The purchase row is locked before its code disappears.
    transactions->GetRows().RowAt(1)->SetProtection(RowRecord::kLocked);
    // Renaming the only code leaves row 1's V22 unknown.
    Type(vatCodes, 0, kVatCode, "V23");
    logic->RecheckAll();
    // The stored net debit stays in the cell.
    EXPECT_EQ(Cell(transactions, 1, kDebitPosted), "100.00");
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetState(), RowRecord::kStateError);
    // Purchases receive the whole 122.00, so the books stay balanced.
    EXPECT_EQ(AccountCell("3000", kBalance), "122.00");
    EXPECT_EQ(AccountCell("2200", kBalance), "");
    EXPECT_EQ(TotalsBalance("00"), "");
    EXPECT_EQ(Text(logic->GetProperties().debitCreditDifference), "");
}

// A code with a rate, no VAT account of its own and none for the file: the
// code row and every sale using it are errors naming the code.
TEST_F(DoubleEntryScenarioTest, VatWithNowhereToPostIsAnErrorNamingTheCode) {
    // No file VAT account, so a code with a rate has nowhere to post.
    logic->GetProperties().vatAccount.Clear();
    Type(vatCodes, 1, kVatCode, "N22");
    const struct {
        const char* rate;
        int state;
    } codes[] = {
        {"22", RowRecord::kStateError}, {"0.00", RowRecord::kStateNormal}, {"22", RowRecord::kStateError}};
    for (const auto& c : codes) {
        messages.Clear(true);
        Type(vatCodes, 1, kVatRate, c.rate);
        EXPECT_EQ(vatCodes->GetRows().RowAt(1)->GetState(), c.state) << c.rate;
        // The subject is "N22" while the row is in error and empty once the rate is 0.00.
        EXPECT_EQ(SubjectOf(RowMessages::kCodeVatAccountNotFound), c.state ? "N22" : "") << c.rate;
    }
    messages.Clear(true);

    // A 122.00 sale on N22: sales take the net amount while the 22.00 of VAT posts nowhere.
    TypeTransaction(2, "20240301", "1000", "4000", "122", "N22");
    // The recheck calculates the purchase of the fixture again, which now
    // lacks its VAT account as well.
    for (const auto& [step, difference] : {std::pair{"typed", "-22.00"}, {"rechecked", "-44.00"}}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(transactions->GetRows().RowAt(2)->GetState(), RowRecord::kStateError);
        EXPECT_TRUE(HasMessage(RowMessages::kVatAccountNotFound, 2));
        EXPECT_EQ(SubjectOf(RowMessages::kVatAccountNotFound), "N22");
        // The difference the rows leave is in sight, no longer in silence.
        EXPECT_EQ(TotalsBalance("00"), difference);
        messages.Clear(true);
        logic->RecheckAll();
    }
    // The recheck marks the V22 code row itself as an error as well.
    EXPECT_EQ(vatCodes->GetRows().RowAt(0)->GetState(), RowRecord::kStateError);
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetState(), RowRecord::kStateError);
}

// An account without BClass warns once transactions post into it, whether
// they were typed or replayed by the recheck.
TEST_F(DoubleEntryScenarioTest, RecheckKeepsTheWarningOfAnAccountWithoutClass) {
    // The new account goes into the row after the last one.
    const int row = int(accounts->GetRowCount());
    Type(accounts, row, kAccount, "5000");
    // An account without BClass and without movements raises nothing.
    EXPECT_EQ(accounts->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
    TypeTransaction(2, "20240301", "5000", "1000", "10", "");
    // The first posting into it gives the account row a message state.
    EXPECT_EQ(accounts->GetRows().RowAt(row)->GetState(), RowRecord::kStateMessage);

    messages.Clear(true);
    logic->RecheckAll();
    EXPECT_EQ(accounts->GetRows().RowAt(row)->GetState(), RowRecord::kStateMessage);
    EXPECT_TRUE(HasMessage(kNoBClassText, row));
    // The recheck's replay leaves exactly one warning, not one per pass.
    EXPECT_EQ(CountMessages(kNoBClassText), 1);
    EXPECT_EQ(AccountCell("5000", kBalance), "10.00");
}

// The XML value of the file-information item with that XML id; "-" when absent.
std::string FileInfoValue(const FileInfoBuilder& info, const char* idXml) {
    // The first row whose XML id matches gives the value. "-" means the item is absent, while ""
    // is an item present with an empty value.
    const RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        CStringW id, value;
        rows.RowAt(i)->GetCellText(FileInfoBuilder::kIdXmlColumn, id);
        if (TextToUtf8(id) != idXml) continue;
        rows.RowAt(i)->GetCellText(FileInfoBuilder::kValueXmlColumn, value);
        return TextToUtf8(value);
    }
    return "-";
}

// The first builder lives in its own scope, so the second one starts from a fresh list.
TEST_F(DoubleEntryScenarioTest, FileInformationTellsAnUnbalancedFile) {
    {
        FileInfoBuilder info(document);
        logic->AddFileInfo(info);
        // When balanced, the difference flag is not listed at all, but the debit/credit difference
        // item is listed empty.
        EXPECT_EQ(FileInfoValue(info, "AccountingDifference"), "-");
        EXPECT_EQ(FileInfoValue(info, "DebitCreditDifference"), "");
        EXPECT_EQ(FileInfoValue(info, "BasicCurrency"), "CHF");
    }
    // A row with a debit account only leaves the file unbalanced.
    TypeTransaction(2, "20240301", "1000", "", "1234.5", "");
    FileInfoBuilder info(document);
    logic->AddFileInfo(info);
    EXPECT_EQ(FileInfoValue(info, "AccountingDifference"), "Yes");
    EXPECT_EQ(FileInfoValue(info, "DebitCreditDifference"), "1234.50");
    EXPECT_EQ(FileInfoValue(info, "InitialBalanceDifference"), "");
    // No currencies in this kind.
    EXPECT_EQ(FileInfoValue(info, "Currency2"), "-");
}

TEST_F(DoubleEntryScenarioTest, TypingAClassOrVatCodeListsTheMatchingRows) {
    RecordingInfoPane pane;
    RecordingEditorProposal proposal;
    const struct {
        int column;
        const char* typed;
        const char* choices;
    } cases[] = {
        {kBClass, "0", "00 01 02 "},
        {kBClass, "4", "4 "},
        {1042, "v", "V22 "},
        // Description columns list nothing.
        {kDescription, "0", ""},
    };
    for (const auto& c : cases) {
        // Clears the previous case's choices, so each case reads only its own list.
        pane.choices.Assign(ListaContCampo());
        // Each edit is on row 0 of Accounts, with the column and text of the case.
        logic->CellEdited(ContBase::kAccountsId, 0, c.column, Utf8ToText(c.typed));
        std::string choices;
        for (int i = 0; i < pane.choices.GetCount(); ++i)
            choices += pane.Choice(i, 7) + " ";
        // An empty list is expected as "" and a filled one as each choice followed by a space.
        EXPECT_EQ(choices, c.choices) << c.column << " " << c.typed;
    }
}

// Group rows of a multi-currency file total the basic amounts only: amounts in
// different currencies are never added up.
TEST_F(AccountingDocumentFixture, MultiCurrencyGroupRowsShowNoCurrencyAmounts) {
    // A different kind from the fixture's, made directly on the fixture document.
    HookCountingContDoppia* logic = NewAccounting(130);
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    ClearRows(accounts);
    AddRow(accounts, {{kAccount, "1000"}, {kBClass, "1"}, {kGr, "G1"}, {1050, "CHF"}, {1051, "50.00"}});
    AddRow(accounts, {{kAccount, "1010"}, {kBClass, "1"}, {kGr, "G1"}, {1050, "CHF"}, {1051, "25.00"}});
    // The group row is seeded with 99.00 in columns 1051 and 1052, so the test can see the recheck
    // clear them.
    AddRow(accounts, {{kGroup, "G1"}, {1051, "99.00"}, {1052, "99.00"}});
    logic->RecheckAll();
    // The account's opening comes from its 1051 cell, and 1052 takes the same 50.00.
    EXPECT_EQ(Cell(accounts, 0, kOpening), "50.00");
    EXPECT_EQ(Cell(accounts, 0, 1052), "50.00");
    // The group's opening adds the accounts: 50.00 + 25.00 = 75.00.
    EXPECT_EQ(Cell(accounts, 2, kOpening), "75.00");
    EXPECT_EQ(Cell(accounts, 2, kBalance), "75.00");
    // The group's 1051 and 1052 cells, seeded at 99.00, are emptied.
    EXPECT_EQ(Cell(accounts, 2, 1051), "");
    EXPECT_EQ(Cell(accounts, 2, 1052), "");
}

TEST_F(DoubleEntryScenarioTest, HooksAnswerTrueForTablesTheDocumentLacks) {
    // Hooks for a table the document does not hold answer true without doing anything.
    EXPECT_TRUE(logic->CellChanging(ContBase::kCategoriesId, 0, -1));
    EXPECT_TRUE(logic->CellChanged(ContBase::kCategoriesId, 0, -1));
    // A change reported on a Totals balance answers true and leaves every balance as it was.
    EXPECT_TRUE(logic->CellChanged(ContBase::kTotalsId, 0, kBalance));
    EXPECT_EQ(BalanceLine(), kExpectedBalances);
}

// The message window's warning box as the window shows it: through the
// prompt service.
class PromptingMessageWindow : public QuietMessageWindow {
public:
    // Sending the warning through the prompt service lets the scripted service see each one as a
    // kMessageWarning question.
    int ShowWarningDialog(const MessageRecord& record, bool& beepOn) override {
        return GetPromptService().ShowMessageWarning(record.subject, record.helpId, beepOn);
    }
};

// A recheck or recalculation shows a warning box per row it finds wrong; the
// user closes the document under the first one and answers No to saving. The
// command runs to its end on the whole document, the save question comes
// after it, and only then the document goes; another document stays.
class CloseUnderACommandTest : public DoubleEntryScenarioTest {
protected:
    void ExpectCloseWaitsForTheCommand(int command);
};

void CloseUnderACommandTest::ExpectCloseWaitsForTheCommand(int command) {
    // The fixture's document is the one closed; a second document is made to check that it
    // survives.
    OrvCartella* const closing = document;
    OrvCartella* const other = list.NewDocument(TestKindDescriptor(), false);
    ASSERT_NE(other, nullptr);
    // Three rows, checked again at the end.
    FillTestKindRows(*other, 3);
    // Accounts without a class that have movements: one warning each.
    for (const char* code : {"5000", "5001"})
        Type(accounts, accounts->GetRowCount(), kAccount, code);
    // Both accounts lack a class, so each movement yields one warning during the command.
    TypeTransaction(2, "20240301", "5000", "1000", "5", "");
    TypeTransaction(3, "20240302", "5001", "1000", "6", "");
    // Makes the command rerun the whole document rather than only pending parts.
    logic->GetProperties().mustRecalculateAll = true;

    CloseAtFirstWarning scripted;
    // No is the answer scripted for the save question that ends the close.
    scripted.ScriptAnswer(PromptService::kNo);
    // The first warning requests the close through the document list, while the command is still
    // running.
    scripted.close = [&] { list.CloseAfterQuestion(closing); };
    PromptService* const previous = SetPromptService(&scripted);
    PromptingMessageWindow window;
    // Warnings now reach the scripted prompt service through PromptingMessageWindow.
    messages.SetWindow(&window);
    {
        // What the window's command road and the command language hold while
        // a command of the document runs.
        DocumentCommandScope running(closing);
        bool enabled = false;
        EXPECT_TRUE(logic->Find(command, false, enabled));
        // The document is still listed when the command returns inside the scope.
        EXPECT_TRUE(list.Contains(closing)) << "nothing closes under the command";
    }
    // Window and prompt service are restored before the close is checked.
    messages.SetWindow(nullptr);
    SetPromptService(previous);

    // The close goes through once the command scope ends.
    EXPECT_FALSE(list.Contains(closing));
    EXPECT_TRUE(list.Contains(other));
    const ODTabDati* rows = other->GetTable(TestKindLogic::kTableId);
    // -1 if the other document lost its table, otherwise its three rows.
    EXPECT_EQ(rows ? rows->GetRowCount() : -1, 3);
    std::vector<PromptService::Kind> asked;
    for (const PromptService::Question& q : scripted.Asked())
        asked.push_back(q.kind);
    // At least the two warnings and the save question.
    ASSERT_GE(asked.size(), 3u);
    // Every question but the last is a warning.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), PromptService::Kind::kMessageWarning),
              int(asked.size()) - 1)
        << "every warning of the command was shown";
    EXPECT_EQ(asked.back(), PromptService::Kind::kYesNoCancel) << "the save question waits for the end";
}

TEST_F(CloseUnderACommandTest, ARecheckWhoseDocumentIsClosedUnderAWarningRunsToItsEndFirst) {
    // The recheck command runs through the shared check.
    ExpectCloseWaitsForTheCommand(ContBase::kCmdRecheckAccounting);
}

TEST_F(CloseUnderACommandTest, ARecalculationWhoseDocumentIsClosedUnderAWarningRunsToItsEndFirst) {
    // The recalculation command runs through the same check.
    ExpectCloseWaitsForTheCommand(ContBase::kCmdRecalculate);
}

// The info pane under the cursor.

std::string LangText(int id) {
    return TextToUtf8(LoadLangString(id));
}

// "text@start/width" of the plain entry at line and start, "" when none.
std::string Placed(const RecordingInfoPane& pane, int line, int start) {
    // At finds an entry by line and start column; null when none is there.
    const RecordingInfoPane::Entry* entry = pane.At(line, start);
    return entry ? entry->heading + "@" + std::to_string(entry->start) + "/" + std::to_string(entry->width)
                 : "";
}

TEST_F(DoubleEntryScenarioTest, TheInfoPaneShowsOneLinePerPostingOfTheRowUnderTheCursor) {
    // The description is shown later as the body of the linked VAT entry.
    Type(vatCodes, 0, kDescription, "Purchases 22%");
    // Typing the VAT code asked for a recheck.
    logic->RecheckAll();
    ASSERT_FALSE(logic->GetProperties().mustRecalculateAll);
    RecordingInfoPane pane;
    // Row 1 of Transactions, with the cursor on its VAT code.
    logic->UpdateInfoPane(ContBase::kTransactionsId, 1, kRowVatCode);
    EXPECT_EQ(pane.mode, InfoPane::kModeText);
    // One update clears and repaints once.
    EXPECT_EQ(pane.clearCount, 1);
    EXPECT_EQ(pane.repaintCount, 1);

    // The hint for the cursor's column is the first line of the pane.
    const int hint = pane.LineOfText(LangText(5274));
    ASSERT_EQ(hint, 0);
    ASSERT_NE(pane.At(hint, 1), nullptr);
    EXPECT_EQ(pane.At(hint, 1)->width, 150);
    // Debit, credit (posted negative) and VAT, each with the account's balance.
    const std::vector<std::vector<std::string>> lines = {
        {"3000@1/15", "Purchases@16/40", "100.00@55/16", "100.00@72/16"},
        {"1000@1/15", "Cash@16/40", "-122.00@55/16", "-22.00@72/16"},
        {"2200@1/15", "VAT@16/40", "22.00@55/16", "22.00@72/16"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int line = hint + 1 + i;
        EXPECT_EQ((std::vector<std::string>{Placed(pane, line, 1), Placed(pane, line, 16),
                                            Placed(pane, line, 55), Placed(pane, line, 72)}),
                  lines[i]);
        EXPECT_TRUE(pane.At(line, 55) && pane.At(line, 55)->numeric && pane.At(line, 72) &&
                    pane.At(line, 72)->numeric);
    }
    // The VAT code is the only linked entry, shown with its description on the line after the
    // three posting lines.
    ASSERT_EQ(pane.Count("linked"), 1);
    const RecordingInfoPane::Entry& vat = pane.entries.back();
    EXPECT_EQ(vat.kind, "linked");
    EXPECT_EQ(vat.line, hint + 4);
    EXPECT_EQ(vat.heading, "V22");
    EXPECT_EQ(vat.body, "Purchases 22%");
    for (const RecordingInfoPane::Entry& entry : pane.entries) {
        // Nothing reaches column 89 or beyond.
        EXPECT_LT(entry.start, 89) << "no currency columns without currencies";
        // A clean row has no status lines and no coloured entries.
        EXPECT_TRUE(entry.kind != "red" && entry.kind != "blue" && entry.colour.empty()) << entry.heading;
    }

    // The F6 hint follows the column; a column without one has none.
    const struct {
        int column;
        int hint;
    } hints[] = {{kDate, 5270},         {1015, 5271},           {1011, 5272}, {kDescription, 5273},
                 {kDebitAccount, 9458}, {kCreditAccount, 9458}, {kAmount, 0}, {1370, 0}};
    for (const auto& [column, expected] : hints) {
        SCOPED_TRACE(column);
        logic->UpdateInfoPane(ContBase::kTransactionsId, 1, column);
        for (int id : {5270, 5271, 5272, 5273, 5274, 9455, 9456, 9457, 9458})
            EXPECT_EQ(pane.LineOfText(LangText(id)) >= 0, id == expected) << id;
        // Three posting lines of four entries make 12, plus one for the hint when the column has
        // one. The count stays the same on every call because each update replaces the lines.
        EXPECT_EQ(pane.Count("entry"), 12 + (expected ? 1 : 0)) << "the lines are replaced, not added";
    }
}

TEST_F(DoubleEntryScenarioTest, TheInfoPaneStatusShowsTheRecheckAloneThenRowsInError) {
    RecordingInfoPane pane;
    AccountingProperties& p = logic->GetProperties();
    p.mustRecalculateTotals = true;
    p.mustRecalculateAll = true;
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kDescription);
    EXPECT_EQ(pane.LineOf("red", 5254), 0);
    EXPECT_EQ(pane.LineOf("blue", 5253), -1) << "never both";
    EXPECT_EQ(pane.LineOf("red", 5255), -1);
    // A Transactions row shows the same status as its first entry.
    logic->UpdateInfoPane(ContBase::kTransactionsId, 0, kDescription);
    ASSERT_FALSE(pane.entries.empty());
    EXPECT_EQ(pane.entries[0].kind, "red");
    EXPECT_EQ(pane.entries[0].stringId, 5254);

    // With only the totals pending, the blue line replaces the red one.
    p.mustRecalculateAll = false;
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kDescription);
    EXPECT_EQ(pane.LineOf("blue", 5253), 0);

    // A second 4000: both rows are in error, and the duplicate names its code.
    const int duplicate = accounts->GetRowCount();
    // A second 4000 puts both rows in error.
    Type(accounts, duplicate, kAccount, "4000");
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kDescription);
    EXPECT_EQ(pane.LineOf("red", 5255), 0);
    EXPECT_EQ(pane.LineOf("blue", 5253), -1);
    // On the duplicate row, the line after the status names the code.
    logic->UpdateInfoPane(ContBase::kAccountsId, duplicate, kAccount);
    const int line = pane.LineOf("red", 5351);
    ASSERT_GE(line, 1);
    EXPECT_EQ(pane.entries[1].heading, "4000");
}

TEST_F(DoubleEntryScenarioTest, TheInfoPaneOfAnAccountRowNamesItsClassAndGroup) {
    RecordingInfoPane pane;
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kOpening);
    // The sign text and the F6 text sit on consecutive lines.
    const int sign = pane.LineOfText(LangText(5277));
    const int f6 = pane.LineOfText(LangText(5284));
    ASSERT_GE(sign, 0);
    EXPECT_EQ(f6, sign + 1);
    std::vector<std::pair<std::string, std::string>> linked;
    for (const RecordingInfoPane::Entry& entry : pane.entries)
        if (entry.kind == "linked") linked.emplace_back(entry.heading, entry.body);
    // The class is linked with its Totals description and the group with its own description, in
    // that order.
    EXPECT_EQ(linked, (std::vector<std::pair<std::string, std::string>>{
                          {"1", Cell(totals, TotalsRow("1"), kDescription)}, {"G1", "Current assets"}}));
    EXPECT_NE(Cell(totals, TotalsRow("1"), kDescription), "");
    ASSERT_FALSE(pane.entries.empty());
    // The last entry names the account and its group in quotes, 150 wide.
    const std::string& closing = pane.entries.back().heading;
    EXPECT_NE(closing.find("'1000'"), std::string::npos) << closing;
    EXPECT_NE(closing.find("'G1'"), std::string::npos) << closing;
    EXPECT_EQ(pane.entries.back().width, 150);

    // A group row shows neither the sign text nor the F6 text.
    logic->UpdateInfoPane(ContBase::kAccountsId, GroupRow("G1"), kOpening);
    EXPECT_EQ(pane.LineOfText(LangText(5277)), -1);
    EXPECT_EQ(pane.LineOfText(LangText(5284)), -1);
    ASSERT_FALSE(pane.entries.empty());
    const std::string& group = pane.entries.back().heading;
    // Text 5275 with @CN replaced by the group and @GN by the group it adds into.
    std::string expected = LangText(5275);
    expected.replace(expected.find("@CN"), 3, "G1");
    expected.replace(expected.find("@GN"), 3, "BS");
    EXPECT_EQ(group, expected);

    // An opening on one side only leaves the openings unbalanced.
    Type(accounts, AccountRow("1000"), kOpening, "10");
    ASSERT_EQ(Text(logic->GetProperties().openingBalanceDifference), "10.00");
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kDescription);
    const int difference = pane.LineOfText(LangText(9248));
    ASSERT_GE(difference, 0);
    EXPECT_EQ(Placed(pane, difference, 55), "10.00@55/16");
    ASSERT_NE(pane.At(difference, 1), nullptr);
    // The label of the difference line is red.
    EXPECT_EQ(pane.At(difference, 1)->colour, "red");
}

TEST_F(DoubleEntryScenarioTest, AMemorizedTextIsNotJudgedAsATransaction) {
    // A row typed straight into the second rows of Transactions, with no date.
    RowRecord memorized;
    memorized.SetCellText(kDescription, u"Rent");
    memorized.SetCellText(kDebitAccount, u"3000");
    memorized.SetCellText(kCreditAccount, u"1000");
    memorized.SetCellText(kAmount, u"50");
    transactions->GetSecondRows().Append(memorized, true);
    // Both ASSERTs require the command to run and the memorized-text table to count as
    // Transactions' texts.
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdRecurringTransactions));
    ASSERT_TRUE(logic->IsTransactionMemorizedTexts(OrvAction::kMemorizedTextTableId));

    logic->RecheckAll();
    RecordingInfoPane pane;
    logic->UpdateInfoPane(OrvAction::kMemorizedTextTableId, 0, kDate);
    // A sum of -2 means both LineOf calls found nothing: none of these checks is applied to the
    // memorized row.
    for (int id : {5364, 5363, 5360, 5365})
        EXPECT_EQ(pane.LineOf("red", id) + pane.LineOf("blue", id), -2) << id;
    EXPECT_EQ(pane.LineOfText(LangText(5270)), -1) << "hints belong to Transactions";
    // Its accounts still show, without the amount it does not carry.
    EXPECT_EQ(Placed(pane, 0, 1), "3000@1/15");
    EXPECT_EQ(Placed(pane, 1, 1), "1000@1/15");
    EXPECT_EQ(Placed(pane, 0, 55), "@55/16");

    // The same row in Transactions is judged.
    logic->UpdateInfoPane(ContBase::kTransactionsId, 0, kDate);
    Type(transactions, 2, kDescription, "Undated");
    Type(transactions, 2, kDebitAccount, "3000");
    logic->UpdateInfoPane(ContBase::kTransactionsId, 2, kDescription);
    EXPECT_GE(pane.LineOf("red", 5364), 0);
}

// The cases show that the first '[' and the first ']' are removed wherever they stand, while "[*]"
// is kept whole.
TEST(StripBracketsUnlessMarkerTest, RemovesTheFirstPairOnly) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"", u""},         {u"[*]", u"[*]"}, {u"[1000]", u"1000"}, {u"[[a]]", u"[a]"},
                 {u"1000", u"1000"}, {u"]x[", u"x"},   {u"[*", u"*"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextToUtf8(StripBracketsUnlessMarker(CStringW(c.in))), TextToUtf8(CStringW(c.out)))
            << TextToUtf8(CStringW(c.in));
}

// Rows are added straight into the tables, bypassing edit hooks. Each UpdateInfoPane call must
// return, and the listed status lines must appear.
TEST_F(DoubleEntryScenarioTest, TheInfoPaneSurvivesBadRowsAndDamagedTables) {
    // Straight into the rows, as a damaged or hand-edited file holds them.
    std::string huge(1 << 20, '7');
    const int missing =
        AddRow(transactions, {{kDebitAccount, "9999"}, {kCreditAccount, "1000"}, {kAmount, "5"}});
    const int unreadable =
        AddRow(transactions, {{kDebitAccount, "3000"}, {kCreditAccount, "1000"}, {kAmount, "12x"}});
    const int hugeCode = AddRow(transactions, {{kDebitAccount, huge}, {kRowVatCode, huge}, {kAmount, huge}});
    const int noVatCode =
        AddRow(transactions, {{kDebitAccount, "3000"}, {kAmount, "5"}, {kRowVatCode, "V99"}});
    ODTabDati* card = logic->GetAccountCard();
    ASSERT_NE(card, nullptr);
    // Card rows with an opening bracket and no closing one, an empty pair, and amounts "-" and
    // "1".
    AddRow(card, {{kDebitAccount, "3000"}, {1355, "[" + huge}, {kAmount, "-"}});
    AddRow(card, {{kCreditAccount, "4000"}, {1355, "[]"}, {kAmount, "1"}});
    ODTabDati* vatReport = logic->GetVatReport();
    // The VAT report may not exist in this kind; then its rows are skipped.
    if (vatReport) AddRow(vatReport, {{kRowVatCode, "V22"}, {kDebitAccount, huge}});

    RecordingInfoPane pane;
    logic->UpdateInfoPane(ContBase::kTransactionsId, missing, kDebitAccount);
    EXPECT_GE(pane.LineOf("red", 9525), 0);
    // An account that does not exist gets a red status line but no posting line.
    EXPECT_EQ(pane.LineOfText("9999"), -1) << "no line for an account that does not exist";
    // Rows -1 and 999 lie outside the table.
    for (int row : {unreadable, hugeCode, noVatCode, -1, 999})
        for (int column : {kDate, kDebitAccount, kAmount, kRowVatCode})
            logic->UpdateInfoPane(ContBase::kTransactionsId, row, column);
    logic->UpdateInfoPane(ContBase::kTransactionsId, noVatCode, kDate);
    EXPECT_GE(pane.LineOf("red", RowMessages::kVatCodeNotFound), 0);
    // From -1 through one past the last row.
    for (int row = -1; row <= card->GetRowCount(); ++row)
        logic->UpdateInfoPane(ContBase::kAccountCardId, row, kDescription);
    if (vatReport)
        for (int row = -1; row <= vatReport->GetRowCount(); ++row)
            logic->UpdateInfoPane(ContBase::kVatReportId, row, kDescription);
    // 12345 is a table id the document does not have.
    for (int table : {ContBase::kVatCodesId, ContBase::kExchangeRatesId, ContBase::kTotalsId, 12345})
        logic->UpdateInfoPane(table, 0, kDescription);

    // A Totals table without the class row: the class is not valid, not found.
    totals->GetRows().DeleteAt(TotalsRow("1"));
    totals->MarkKeyIndexDirty();
    const int huger = AddRow(accounts, {{kAccount, huge}, {kBClass, "1"}, {kGr, huge}});
    logic->UpdateInfoPane(ContBase::kAccountsId, AccountRow("1000"), kOpening);
    // Class 1 is no longer in Totals, so the account's class is reported not valid.
    EXPECT_GE(pane.LineOf("red", 9506), 0);
    logic->UpdateInfoPane(ContBase::kAccountsId, huger, kGr);
    EXPECT_GE(pane.LineOf("red", 5352), 0);
    // Every update paired its clear with a repaint.
    EXPECT_EQ(pane.repaintCount, pane.clearCount);
}

} // namespace
