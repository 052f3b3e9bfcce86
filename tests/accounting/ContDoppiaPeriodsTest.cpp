/*
 * Checks ContDoppia's period balances on a small double-entry file with VAT. The fixture builds
 * accounts 1000 to 4000, VAT account 2200, cost centre .P1 and four group rows, then types
 * transactions cell by cell. CalculatePeriodBalances takes a DatiSelezionaPeriodo and fills five
 * period columns on each account and group row. Movements dated before the begin go to the period
 * opening, those inside to debit or credit, and those after the end nowhere. The tests cover the
 * date cases, that nothing outside the period columns changes, undated rows, and rows with errors.
 */
#include "AccountingDocumentFixture.h"

#include "accounting/DatiSelezionaPeriodo.h"
#include "services/MessageRecord.h"
#include "document/ColonnaList.h"
#include "document/TipoVisteList.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Column ids of Accounts, Transactions and VAT codes. kDate also holds the group code on the group
// rows of Accounts, which is how GroupRow finds them.
constexpr int kDate = 1010;
constexpr int kAccount = 1011;
constexpr int kBClass = 1013;
constexpr int kGr = 1014;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kVatCode = 1111;
constexpr int kCostCentre1 = 1020;
// The order here matches PeriodCells, so PeriodOf fills the array in that order.
constexpr std::array<int, 5> kPeriodColumns = {1030, 1031, 1032, 1033, 1034};

// PeriodBegin, PeriodDebit, PeriodCredit, PeriodEnd, PeriodTotal.
using PeriodCells = std::array<std::string, 5>;

// A switched-on period. An empty begin or end leaves that side open, as the cases below use.
DatiSelezionaPeriodo Period(const char16_t* begin, const char16_t* end) {
    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.begin = begin;
    period.end = end;
    return period;
}

// Accounts 1000 (BClass 1), 2000 and the VAT account 2200 (2), 3000 (3) and
// 4000 (4), each in a group row; 2000 has an opening and no transactions.
class ContDoppiaPeriodsTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        // Account 2200 receives the VAT part of a transaction with a VAT code. With the single
        // code V22 at rate 22 in column 1016, a gross 122 splits into 100 to the debit account and
        // 22 to 2200.
        logic->GetProperties().vatAccount = u"2200";
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        ODTabDati* codes = logic->GetVatCodes();
        ASSERT_TRUE(accounts && transactions && codes);
        ClearRows(codes);
        AddRow(codes, {{1011, "V22"}, {1016, "22"}});
        ClearRows(accounts);
        AddRow(accounts, {{kAccount, "1000"}, {kBClass, "1"}, {kGr, "10"}});
        AddRow(accounts, {{kAccount, "2000"}, {kBClass, "2"}, {kGr, "20"}, {kOpening, "50.00"}});
        AddRow(accounts, {{kAccount, "2200"}, {kBClass, "2"}, {kGr, "20"}});
        AddRow(accounts, {{kAccount, "3000"}, {kBClass, "3"}, {kGr, "30"}});
        AddRow(accounts, {{kAccount, "4000"}, {kBClass, "4"}, {kGr, "40"}});
        // The cost-centre account that transactions reach through kCostCentre1 with the text P1,
        // without the dot.
        AddRow(accounts, {{kAccount, ".P1"}});
        // Group rows carry only their group code, so their period cells can hold nothing but the
        // sums of their members.
        for (const char* group : {"10", "20", "30", "40"})
            AddRow(accounts, {{kDate, group}});
        // The transactions are emptied so that only rows entered by each test count.
        ClearRows(transactions);
    }

    // A transaction typed cell by cell, as a user enters it.
    int Enter(const Cells& cells) {
        // Each cell goes through the table's SetCellText rather than the row record. The undated
        // test shows the account balance already updated right after such entry.
        EXPECT_TRUE(transactions->AppendEmptyRow());
        // The new row is the last one; its index is returned so tests can match messages to it.
        const int row = transactions->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(transactions->SetCellText(row, column, value)) << column << " " << text;
        }
        return row;
    }

    // The two rows of the scenario: a sale in January, a purchase with VAT in
    // February; both also go to the cost centre .P1.
    void EnterScenario() {
        // Sale of 100: debit 1000, credit 4000. The purchase of 122 with V22 debits 3000 with 100
        // and 2200 with 22, and credits 1000 with 122.
        Enter({{kDate, "20240131"},
               {kDebitAccount, "1000"},
               {kCreditAccount, "4000"},
               {kAmount, "100"},
               {kCostCentre1, "P1"}});
        Enter({{kDate, "20240215"},
               {kDebitAccount, "3000"},
               {kCreditAccount, "1000"},
               {kAmount, "122"},
               {kVatCode, "V22"},
               {kCostCentre1, "P1"}});
    }

    // Linear search by code. A miss records a non-fatal failure and returns -1.
    int AccountRow(const char* code) const {
        for (int row = 0; row < accounts->GetRowCount(); ++row)
            if (Cell(accounts, row, kAccount) == code) return row;
        ADD_FAILURE() << "no account " << code;
        return -1;
    }
    int GroupRow(const char* group) const {
        for (int row = 0; row < accounts->GetRowCount(); ++row)
            if (Cell(accounts, row, kDate) == group) return row;
        ADD_FAILURE() << "no group " << group;
        return -1;
    }
    PeriodCells PeriodOf(int row) const {
        PeriodCells cells;
        for (size_t i = 0; i < kPeriodColumns.size(); ++i)
            cells[i] = Cell(accounts, row, kPeriodColumns[i]);
        return cells;
    }
    // Every cell but the period columns, of every row of the table.
    static std::vector<std::string> CellsBesidesPeriod(const ODTabDati* table) {
        std::vector<std::string> out;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            // The row is copied so that removing the period columns leaves the table as it is. The
            // row state is compared alongside the values.
            RowRecord copy;
            table->GetRows().GetRow(row, copy);
            for (int column : kPeriodColumns)
                copy.RemoveColumn(column);
            out.push_back(TextToUtf8(copy.Values()));
            out.push_back(std::to_string(copy.GetState()));
        }
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
};

TEST_F(ContDoppiaPeriodsTest, FebruaryMovesTheOpeningWithJanuaryAndTheMovementsWithFebruary) {
    EnterScenario();
    // Group rows up to date first, so that only the period columns may differ below.
    logic->RecalculateGroupTotals(accounts);
    ODTabDati* totals = logic->GetTotals();
    ASSERT_NE(totals, nullptr);
    const std::vector<std::string> accountsBefore = CellsBesidesPeriod(accounts);
    const std::vector<std::string> totalsBefore = CellsBesidesPeriod(totals);
    const std::vector<std::string> transactionsBefore = CellsBesidesPeriod(transactions);
    // The stored debit/credit difference is kept to show the period run leaves it alone.
    const CStringW differenceBefore = logic->GetProperties().debitCreditDifference;

    // February: the January sale lies before the begin and enters only the opening, while the
    // purchase lies inside the period.
    logic->CalculatePeriodBalances(Period(u"20240201", u"20240229"), false);

    // Row 1 (January) only the opening of the period; row 2 debit and credit.
    EXPECT_EQ(PeriodOf(AccountRow("1000")), (PeriodCells{"100.00", "", "122.00", "-22.00", "-122.00"}));
    // 4000 moved only in January, so its opening equals its end and its period total stays empty.
    EXPECT_EQ(PeriodOf(AccountRow("4000")), (PeriodCells{"-100.00", "", "", "-100.00", ""}));
    EXPECT_EQ(PeriodOf(AccountRow("3000")), (PeriodCells{"", "100.00", "", "100.00", "100.00"}));
    EXPECT_EQ(PeriodOf(AccountRow("2200")), (PeriodCells{"", "22.00", "", "22.00", "22.00"}));
    EXPECT_EQ(PeriodOf(AccountRow("2000")), (PeriodCells{"50.00", "", "", "50.00", ""}));
    // The cost centre gets January's 100 as opening and the gross 122 as February debit, giving
    // end 222.
    EXPECT_EQ(PeriodOf(AccountRow(".P1")), (PeriodCells{"100.00", "122.00", "", "222.00", "122.00"}));
    // Group rows carry the sums of their members.
    EXPECT_EQ(PeriodOf(GroupRow("10")), (PeriodCells{"100.00", "", "122.00", "-22.00", "-122.00"}));
    // Group 20 sums 2000's opening 50 and 2200's debit 22, giving end 72.
    EXPECT_EQ(PeriodOf(GroupRow("20")), (PeriodCells{"50.00", "22.00", "", "72.00", "22.00"}));

    // Period postings touch nothing else: balances, class totals, the
    // debit/credit difference and the transactions themselves stay.
    EXPECT_EQ(CellsBesidesPeriod(accounts), accountsBefore);
    EXPECT_EQ(CellsBesidesPeriod(totals), totalsBefore);
    EXPECT_EQ(CellsBesidesPeriod(transactions), transactionsBefore);
    EXPECT_EQ(logic->GetProperties().debitCreditDifference, differenceBefore);
    // The balance of 1000 equals its period end, since no row lies after February.
    EXPECT_EQ(Cell(accounts, AccountRow("1000"), kBalance), "-22.00");

    // Two text lines per grid row, and the period kept with the table.
    EXPECT_EQ(accounts->GetViews().GetLinesPerRow(), 2);
    // Properties 2 and 3 of Accounts store the begin and the end of the last period.
    EXPECT_EQ(Text(accounts->GetProperty(2)), "20240201");
    EXPECT_EQ(Text(accounts->GetProperty(3)), "20240229");
    const ColumnRecord* begin = accounts->GetBaseColumns().FindColumn(1030);
    ASSERT_NE(begin, nullptr);
    // The period-begin column has a non-empty second header line, to fill the second text line per
    // row.
    EXPECT_NE(Text(begin->GetHeader2()), "");
}

// The cases run one after the other on the same file: each calculation must
// start from empty period columns, whatever the one before left.
TEST_F(ContDoppiaPeriodsTest, WhereTheDateLiesDecidesTheColumn) {
    EnterScenario();
    struct Case {
        const char* name;
        DatiSelezionaPeriodo period;
        PeriodCells account1000;
        PeriodCells account4000;
        PeriodCells account3000;
    };
    // Bounds are inclusive, as begin and end on 20240131 still post the sale. Rows after the end
    // post nowhere, and rows before the begin only into the opening. With the period off, every
    // dated row posts and nothing is opening.
    const Case cases[] = {
        {"period off: every dated row moves",
         DatiSelezionaPeriodo(),
         {"", "100.00", "122.00", "-22.00", "-22.00"},
         {"", "", "100.00", "-100.00", "-100.00"},
         {"", "100.00", "", "100.00", "100.00"}},
        {"open end",
         Period(u"20240201", u""),
         {"100.00", "", "122.00", "-22.00", "-122.00"},
         {"-100.00", "", "", "-100.00", ""},
         {"", "100.00", "", "100.00", "100.00"}},
        {"both after the end",
         Period(u"20240101", u"20240130"),
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         {"", "", "", "", ""}},
        {"the first row's day only",
         Period(u"20240131", u"20240131"),
         {"", "100.00", "", "100.00", "100.00"},
         {"", "", "100.00", "-100.00", "-100.00"},
         {"", "", "", "", ""}},
        {"both the day before the begin",
         Period(u"20240216", u"20241231"),
         {"-22.00", "", "", "-22.00", ""},
         {"-100.00", "", "", "-100.00", ""},
         {"100.00", "", "", "100.00", ""}},
    };
    for (const Case& c : cases) {
        // The same file is used again without clearing, so stale cells from the previous case
        // would show up here.
        logic->CalculatePeriodBalances(c.period, false);
        EXPECT_EQ(PeriodOf(AccountRow("1000")), c.account1000) << c.name;
        EXPECT_EQ(PeriodOf(AccountRow("4000")), c.account4000) << c.name;
        EXPECT_EQ(PeriodOf(AccountRow("3000")), c.account3000) << c.name;
        // The opening of an account without transactions is its period opening and end.
        EXPECT_EQ(PeriodOf(AccountRow("2000")), (PeriodCells{"50.00", "", "", "50.00", ""})) << c.name;
    }
}

TEST_F(ContDoppiaPeriodsTest, AnUndatedRowCountsOnlyWhenDatesAreNotRequired) {
    // Dates are switched off before entering, so the undated row is accepted and posts at once.
    logic->GetProperties().dateRequired = false;
    Enter({{kDebitAccount, "1000"}, {kCreditAccount, "3000"}, {kAmount, "10"}});
    // Debit 10 to 1000 already shows in its balance, before any period run.
    ASSERT_EQ(Cell(accounts, AccountRow("1000"), kBalance), "10.00");

    struct Case {
        const char* name;
        bool dateRequired;
        DatiSelezionaPeriodo period;
        PeriodCells account1000;
    };
    // An undated row counts as dated before any begin. It lands in the opening when a begin is
    // set, and in the period when the begin is empty. When dates are required it is left out
    // entirely.
    const Case cases[] = {
        {"period off", false, DatiSelezionaPeriodo(), {"", "10.00", "", "10.00", "10.00"}},
        // An empty date sorts before any begin.
        {"begin set", false, Period(u"20240201", u"20240229"), {"10.00", "", "", "10.00", ""}},
        {"only an end", false, Period(u"", u"20240229"), {"", "10.00", "", "10.00", "10.00"}},
        {"required, period off", true, DatiSelezionaPeriodo(), {"", "", "", "", ""}},
        {"required, begin set", true, Period(u"20240201", u"20240229"), {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // dateRequired is changed between runs on the same row, so the setting is read at
        // calculation time.
        logic->GetProperties().dateRequired = c.dateRequired;
        logic->CalculatePeriodBalances(c.period, false);
        EXPECT_EQ(PeriodOf(AccountRow("1000")), c.account1000) << c.name;
    }
}

TEST_F(ContDoppiaPeriodsTest, ARowWithAnErrorPostsNothingAndIsReportedOnlyWithMessages) {
    // Debit account unknown: the credit side is found but must not post either.
    const int bad =
        Enter({{kDate, "20240210"}, {kDebitAccount, "9999"}, {kCreditAccount, "1000"}, {kAmount, "5"}});
    Enter({{kDate, "20240211"}, {kDebitAccount, "3000"}, {kCreditAccount, "1000"}, {kAmount, "7"}});
    const DatiSelezionaPeriodo february = Period(u"20240201", u"20240229");

    // One message is planted first, to show that a run without reporting leaves the list as it
    // was.
    messages.Clear(true);
    messages.ReportText(u"earlier");
    logic->CalculatePeriodBalances(february, false);
    // Only the valid row posts: credit 7 to 1000. The 5 of the bad row is missing on both sides.
    EXPECT_EQ(PeriodOf(AccountRow("1000")), (PeriodCells{"", "", "7.00", "-7.00", "-7.00"}));
    ASSERT_EQ(messages.GetCount(), 1);
    EXPECT_EQ(Text(messages.GetMessage(0)->subject), "earlier");

    // With reporting on, the earlier message is cleared and the period results are the same as
    // before.
    logic->CalculatePeriodBalances(february, true);
    EXPECT_EQ(PeriodOf(AccountRow("1000")), (PeriodCells{"", "", "7.00", "-7.00", "-7.00"}));
    // The earlier message went; the error row's message came, at its row.
    std::vector<int> ids;
    for (int i = 0; i < messages.GetCount(); ++i) {
        const MessageRecord* record = messages.GetMessage(i);
        EXPECT_NE(Text(record->subject), "earlier");
        // Every message that remains points at the bad row.
        EXPECT_EQ(record->row, bad);
        ids.push_back(record->helpId);
    }
    // Among the help ids the one labelled here for an unknown debit account, 9525, must appear.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 9525), ids.end()) << "debit account not found";
}

} // namespace
