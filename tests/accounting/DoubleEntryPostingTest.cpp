// Posting of double-entry rows while they are typed: transactions into their
// accounts, the Totals by class and the debit/credit difference, taken out
// exactly before every change.

#include "AccountingDocumentFixture.h"

#include "accounting/TipoMovDoppia.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

// Accounts.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kVatCodeOfAccount = 1042;
constexpr int kCurrency = 1050;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kDebit = 1026;
constexpr int kCredit = 1027;
constexpr int kBalanceCurrency = 1052;
constexpr int kDebitCurrency = 1060;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kDebitAmount = 1353;
constexpr int kCreditAmount = 1354;
constexpr int kDebitDescription = 1356;
constexpr int kTransactionCurrency = 1370;
constexpr int kAmountCurrency = 1371;
constexpr int kRate = 1372;
constexpr int kVatCode = 1111;
constexpr int kLockNumber = 1050;
constexpr int kLockDigest = 1051;
// VAT codes.
constexpr int kCode = 1011;
constexpr int kCodeRate = 1016;
constexpr int kCodeVatAccount = 1017;

// Each test builds its own accounting through Open and reads the Accounts, Transactions and Totals
// tables through the pointers below. The helpers return cell text, so an amount that nets to zero
// reads as "" rather than "0.00".
class DoubleEntryPostingTest : public AccountingDocumentFixture {
protected:
    // Accounts and Transactions are emptied, but Totals is not. Its key rows such as "1", "01" and
    // "00" therefore already exist when the first row is typed, and Total can find them without
    // creating them.
    void Open(int kind) {
        logic = NewAccounting(kind);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        totals = logic->GetTotals();
        ASSERT_TRUE(accounts && transactions && totals);
        ClearRows(accounts);
        ClearRows(transactions);
        messages.Clear(true);
    }

    // A new row typed cell by cell through the table's edit road.
    int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells)
            Set(table, row, column, text);
        return row;
    }
    // The column and text are streamed into the failure message, so a rejected cell can be
    // identified among many cells of one row.
    void Set(ODTabDati* table, int row, int column, const std::string& text) {
        CStringW value = Utf8ToText(text);
        EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
    }

    // Accounts 1000 (class 1), 2000 (2), 3000 (3), 4000 (4), VAT account 2200 (2).
    void TypeChartOfAccounts() {
        // Account 2200 shares class 2 with 2000. A VAT posting to 2200 therefore lands in the same
        // class total as 2000.
        for (const auto& [account, bclass] :
             {std::pair{"1000", "1"}, {"2000", "2"}, {"3000", "3"}, {"4000", "4"}, {"2200", "2"}})
            Type(accounts,
                 {{kAccount, account}, {kDescription, std::string("Account ") + account}, {kBClass, bclass}});
    }

    // "<missing>" tells an absent account apart from a present account whose cell is empty,
    // because the balance of an empty or zeroed account reads "".
    std::string Account(const char* code, int column) {
        int row = -1;
        if (!logic->FindAccount(Utf8ToText(code), row)) return "<missing>";
        return Cell(accounts, row, column);
    }
    // The Totals row is searched through its key in column 1010 and never taken by position. Tests
    // that insert or remove Totals rows still reach the right row this way.
    std::string Total(const char* key, int column = kBalance) {
        int row = -1;
        if (!totals->FindRowByKey(1010, Utf8ToText(key), row)) return "<missing>";
        return Cell(totals, row, column);
    }
    // Every class total and group of Totals, by key.
    std::map<std::string, std::string> TotalsByKey() {
        std::map<std::string, std::string> out;
        for (int i = 0; i < totals->GetRowCount(); ++i)
            out[Cell(totals, i, 1010)] = Cell(totals, i, kBalance) + "/" + Cell(totals, i, kOpening);
        return out;
    }
    // The value is "debit/credit/balance" per account code. Comparing two snapshots shows any
    // remainder left in any of the three columns.
    std::map<std::string, std::string> Balances() {
        std::map<std::string, std::string> out;
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            out[Cell(accounts, i, kAccount)] = Cell(accounts, i, kDebit) + "/" + Cell(accounts, i, kCredit) +
                                               "/" + Cell(accounts, i, kBalance);
        return out;
    }

    // The pointers are set by Open and stay owned by the accounting that logic returns. They are
    // only valid after Open has run.
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* totals = nullptr;
};

// Debit 1000 (class 1) and credit 4000 (class 4) with 100 give +100 and -100. Group "01" collects
// class 1 and group "02" collects class 4, while "00" stays empty because both sides are equal.
TEST_F(DoubleEntryPostingTest, TypedTransactionPostsIntoAccountsAndTotalsByClass) {
    Open(100);
    TypeChartOfAccounts();
    const int row =
        Type(transactions,
             {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "100"}});
    EXPECT_EQ(Cell(transactions, row, kDebitAmount), "100.00");
    EXPECT_EQ(Cell(transactions, row, kCreditAmount), "100.00");
    // The debit description is copied from account 1000's description "Account 1000", which
    // TypeChartOfAccounts filled in.
    EXPECT_EQ(Cell(transactions, row, kDebitDescription), "Account 1000");
    EXPECT_EQ(Account("1000", kDebit), "100.00");
    EXPECT_EQ(Account("1000", kBalance), "100.00");
    EXPECT_EQ(Account("4000", kCredit), "100.00");
    EXPECT_EQ(Account("4000", kBalance), "-100.00");
    EXPECT_EQ(Total("1"), "100.00");
    EXPECT_EQ(Total("01"), "100.00");
    EXPECT_EQ(Total("4"), "-100.00");
    EXPECT_EQ(Total("02"), "-100.00");
    // A zero total reads "", so the empty "00" row means that debit and credit match.
    EXPECT_EQ(Total("00"), "");
    EXPECT_EQ(Total("2"), "");
    EXPECT_FALSE(logic->GetProperties().debitCreditDifference.HasText());
    EXPECT_TRUE(logic->GetProperties().mustRecalculateTotals);
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
}

// Every change takes the old postings out with the amounts they came with, so
// editing and deleting leave no remainder anywhere.
TEST_F(DoubleEntryPostingTest, EditsAndDeletionLeaveNoRemainder) {
    Open(100);
    TypeChartOfAccounts();
    const auto emptyBalances = Balances();
    const auto emptyTotals = TotalsByKey();
    const int row =
        Type(transactions,
             {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "100"}});

    // Going from 100 to 80 first takes out the old 100 and then posts 80. Account 1000 shows
    // 80.00, not 180.00.
    Set(transactions, row, kAmount, "80");
    EXPECT_EQ(Account("1000", kBalance), "80.00");
    EXPECT_EQ(Account("4000", kBalance), "-80.00");
    EXPECT_EQ(Total("01"), "80.00");

    // The debit moves to another account of another class.
    Set(transactions, row, kDebitAccount, "3000");
    // Account 1000 loses both its debit and its balance, and both read "" because they net to
    // zero.
    EXPECT_EQ(Account("1000", kBalance), "");
    EXPECT_EQ(Account("1000", kDebit), "");
    EXPECT_EQ(Account("3000", kBalance), "80.00");
    EXPECT_EQ(Total("1"), "");
    // "02" is empty because class 3 gains +80 while class 4 still holds -80. This shows that "02"
    // sums classes 3 and 4.
    EXPECT_EQ(Total("02"), "");
    EXPECT_EQ(Total("3"), "80.00");

    // A one-sided row leaves a debit/credit difference; completing it clears it.
    Set(transactions, row, kCreditAccount, "");
    EXPECT_EQ(Text(logic->GetProperties().debitCreditDifference), "80.00");
    EXPECT_EQ(Total("00"), "80.00");
    Set(transactions, row, kCreditAccount, "4000");
    EXPECT_FALSE(logic->GetProperties().debitCreditDifference.HasText());

    // The snapshots were taken before the row was typed. Equal maps after deletion mean that every
    // posting made by the edits was taken out again.
    ASSERT_TRUE(document->DeleteRows(transactions, false, row, 1));
    EXPECT_EQ(Balances(), emptyBalances);
    EXPECT_EQ(TotalsByKey(), emptyTotals);
    EXPECT_FALSE(logic->GetProperties().debitCreditDifference.HasText());
}

// The Totals rows are found by their group key: an inserted row moves the
// others, and a missing key receives nothing.
TEST_F(DoubleEntryPostingTest, TotalsArePostedByKeyNotByPosition) {
    // The "X" row inserted at index 0 shifts every other Totals row down by one. The "00" row is
    // removed to show that a posting does not create a missing key.
    Open(100);
    TypeChartOfAccounts();
    RowRecord extra;
    extra.SetCellText(1010, u"X");
    ASSERT_TRUE(totals->InsertRow(0, extra, true));
    int differenceRow = -1;
    ASSERT_TRUE(totals->FindRowByKey(1010, u"00", differenceRow));
    ASSERT_TRUE(totals->RemoveRowAt(differenceRow));

    Type(transactions,
         {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "2000"}, {kAmount, "50"}});
    // Row 0 is now "X", which no class or group matches, so it gets nothing even though the
    // class-1 row used to sit there.
    EXPECT_EQ(Cell(totals, 0, kBalance), "");
    EXPECT_EQ(Total("1"), "50.00");
    EXPECT_EQ(Total("2"), "-50.00");
    // 1000 (class 1, +50) and 2000 (class 2, -50) both fall into "01", so it nets to zero and
    // reads "".
    EXPECT_EQ(Total("01"), "");
    EXPECT_EQ(Total("00"), "<missing>");
}

// An opening of 500 with nothing set against it leaves the whole 500 as the opening balance
// difference.
TEST_F(DoubleEntryPostingTest, AccountOpeningPostsIntoItsClassAndOpeningDifference) {
    Open(100);
    TypeChartOfAccounts();
    int row = -1;
    ASSERT_TRUE(logic->FindAccount(u"1000", row));
    Set(accounts, row, kOpening, "500");
    EXPECT_EQ(Cell(accounts, row, kBalance), "500.00");
    EXPECT_EQ(Total("1", kOpening), "500.00");
    EXPECT_EQ(Total("1"), "500.00");
    EXPECT_EQ(Text(logic->GetProperties().openingBalanceDifference), "500.00");

    // A movement, then a new class: the whole balance moves with the account.
    Type(transactions, {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kAmount, "20"}});
    EXPECT_EQ(Cell(accounts, row, kBalance), "520.00");
    // Moving 1000 from class 1 to class 2 carries its opening and its movement along. "01" stays
    // at 520 because it covers classes 1 and 2 alike.
    Set(accounts, row, kBClass, "2");
    EXPECT_EQ(Total("1"), "");
    EXPECT_EQ(Total("1", kOpening), "");
    EXPECT_EQ(Total("2"), "520.00");
    EXPECT_EQ(Total("01"), "520.00");

    // Description and Budget post nothing.
    const auto before = TotalsByKey();
    Set(accounts, row, kDescription, "Cash");
    EXPECT_EQ(TotalsByKey(), before);
    // No invalid-class message (9506) is raised by the description edit either.
    EXPECT_EQ(CountMessages(9506), 0);
}

TEST_F(DoubleEntryPostingTest, VatPurchaseSplitsIntoNetAndVatAndBalances) {
    // Kind 110 is the kind these VAT tests open, and it has a VAT codes table.
    Open(110);
    TypeChartOfAccounts();
    ODTabDati* codes = logic->GetVatCodes();
    ASSERT_NE(codes, nullptr);
    ClearRows(codes);
    // The file's VAT account first: a code with a rate and no account is an error.
    logic->GetProperties().vatAccount = u"2200";
    Type(codes, {{kCode, "V22"}, {kCodeRate, "22"}, {kCodeVatAccount, "2200"}});

    // 122 gross at the 22 rate of V22 gives a net of 122 * 100 / 122 = 100 on debit 3000 and VAT
    // of 22 on 2200. Credit 1000 takes the full 122, and 100 + 22 = 122 leaves no difference.
    const int row = Type(transactions, {{kDate, "20240215"},
                                        {kDebitAccount, "3000"},
                                        {kCreditAccount, "1000"},
                                        {kAmount, "122"},
                                        {kVatCode, "V22"}});
    EXPECT_EQ(Cell(transactions, row, kDebitAmount), "100.00");
    EXPECT_EQ(Cell(transactions, row, kCreditAmount), "122.00");
    EXPECT_EQ(Cell(transactions, row, 1123), "3000");
    EXPECT_EQ(Account("3000", kBalance), "100.00");
    EXPECT_EQ(Account("2200", kBalance), "22.00");
    EXPECT_EQ(Account("1000", kBalance), "-122.00");
    EXPECT_EQ(Total("00"), "");
    EXPECT_FALSE(logic->GetProperties().debitCreditDifference.HasText());
    // No message at all is expected, which shows that the VAT account set in the properties
    // satisfies the check on the code.
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(DoubleEntryPostingTest, AccountVatCodeIsSuggestedUnlessBothAccountsHaveOne) {
    Open(110);
    TypeChartOfAccounts();
    ODTabDati* codes = logic->GetVatCodes();
    ClearRows(codes);
    Type(codes, {{kCode, "V22"}, {kCodeRate, "22"}, {kCodeVatAccount, "2200"}});
    Type(codes, {{kCode, "V8"}, {kCodeRate, "8"}, {kCodeVatAccount, "2200"}});
    int row3000 = -1, row4000 = -1;
    ASSERT_TRUE(logic->FindAccount(u"3000", row3000));
    ASSERT_TRUE(logic->FindAccount(u"4000", row4000));
    // Only 3000 carries a VAT code, V22, so a transaction that names 3000 has a code to be
    // suggested from.
    Set(accounts, row3000, kVatCodeOfAccount, "V22");

    const int row = Type(transactions, {{kDate, "20240215"}, {kVatCode, "V8"}, {kAmount, "100"}});
    // Typing debit 3000 replaces the V8 typed earlier with 3000's own V22. A typed code is
    // therefore not kept when one side's account carries a code.
    Set(transactions, row, kDebitAccount, "3000");
    EXPECT_EQ(Cell(transactions, row, kVatCode), "V22");
    EXPECT_EQ(Cell(transactions, row, 1112), "22.00");

    // Now both 3000 and 4000 carry codes, and no code is suggested. The VAT code cleared just
    // before stays empty.
    Set(accounts, row4000, kVatCodeOfAccount, "V8");
    Set(transactions, row, kVatCode, "");
    Set(transactions, row, kCreditAccount, "4000");
    EXPECT_EQ(Cell(transactions, row, kVatCode), "");
}

TEST_F(DoubleEntryPostingTest, UndatedRowIsNotPostedWhenDatesAreRequired) {
    Open(100);
    TypeChartOfAccounts();
    // This test relies on kind 100 requiring a date, and stops if it does not.
    ASSERT_TRUE(logic->GetProperties().dateRequired);
    // Without a date the row is marked as an error with message 5364 and nothing is posted, even
    // though both accounts and the amount are valid.
    const int row = Type(transactions, {{kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "100"}});
    EXPECT_EQ(Account("1000", kBalance), "");
    EXPECT_EQ(Total("1"), "");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateError);
    EXPECT_GE(CountMessages(5364), 1);

    // Adding the date posts the row and returns it to the normal state.
    Set(transactions, row, kDate, "20240131");
    EXPECT_EQ(Account("1000", kBalance), "100.00");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
    // With the date no longer required, clearing it keeps the row posted at 100.
    logic->GetProperties().dateRequired = false;
    Set(transactions, row, kDate, "");
    EXPECT_EQ(Account("1000", kBalance), "100.00");
}

TEST_F(DoubleEntryPostingTest, RowsWithUnknownAccountsPostOnlyTheirKnownSide) {
    Open(100);
    TypeChartOfAccounts();
    const int row =
        Type(transactions,
             {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "9999"}, {kAmount, "10"}});
    // The known debit side posts 10, and the unknown credit 9999 posts nothing. The 10 is left
    // over as the debit/credit difference.
    EXPECT_EQ(Account("1000", kBalance), "10.00");
    EXPECT_EQ(Text(logic->GetProperties().debitCreditDifference), "10.00");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateError);
    EXPECT_EQ(SubjectOf(9530), "9999");
    EXPECT_EQ(Cell(transactions, row, 1357), "");
}

// A row copied from a locked row loses its lock cells; a locked row is posted
// as it stands and keeps every cell.
TEST_F(DoubleEntryPostingTest, LockCellsOfUnlockedRowsGoLockedRowsStayUntouched) {
    // Each case gives a protection level, a lock number (empty means the cell is never set) and
    // whether the lock cells are expected to be cleared.
    struct Case {
        int protection;
        const char* lockNumber;
        bool cleared;
    } cases[] = {{RowRecord::kNotProtected, "7", true},
                 {RowRecord::kProtected, "7", true},
                 {RowRecord::kLocked, "7", false},
                 {RowRecord::kNotProtected, "", false}};
    for (const Case& c : cases) {
        RowRecord row;
        row.SetProtection(c.protection);
        if (*c.lockNumber) row.SetCellText(kLockNumber, Utf8ToText(c.lockNumber));
        row.SetCellText(kLockDigest, u"abc");
        row.SetCellText(kAmount, u"5.00");
        // The return value reports whether anything was cleared. The digest must be gone exactly
        // when it returns true, and the amount must survive in every case.
        EXPECT_EQ(ContBase::ClearLockColumnsOfUnlockedRow(row), c.cleared) << c.protection;
        CStringW digest;
        row.GetCellText(kLockDigest, digest);
        EXPECT_EQ(digest.HasText(), !c.cleared) << c.protection;
        EXPECT_TRUE(row.CellEquals(kAmount, u"5.00"));
    }

    Open(100);
    TypeChartOfAccounts();
    const int copied = AddRow(transactions, {{kDate, "20240131"}, {kLockNumber, "3"}, {kLockDigest, "abc"}});
    // The copied row's lock cells are cleared once an edit reaches it, because the row itself is
    // not locked.
    Set(transactions, copied, kDebitAccount, "1000");
    EXPECT_EQ(Cell(transactions, copied, kLockNumber), "");
    EXPECT_EQ(Cell(transactions, copied, kLockDigest), "");

    // A locked row whose stored side amounts disagree with its amount posts
    // what is stored and is not rewritten.
    const int locked = AddRow(transactions, {{kDate, "20240131"},
                                             {kDebitAccount, "2000"},
                                             {kAmount, "50.00"},
                                             {kDebitAmount, "40.00"},
                                             {kLockNumber, "4"},
                                             {kLockDigest, "d"}});
    // Protection is set after the row is added, and the hook is then called directly: true posts
    // the row and false takes it out again.
    transactions->GetRows().RowAt(locked)->SetProtection(RowRecord::kLocked);
    logic->TransactionRowHook(true, locked, -1);
    // The stored debit amount of 40 is posted, not the 50 amount. The row keeps its digest, and
    // its debit description is not filled in.
    EXPECT_EQ(Account("2000", kBalance), "40.00");
    EXPECT_EQ(Cell(transactions, locked, kDebitAmount), "40.00");
    EXPECT_EQ(Cell(transactions, locked, kLockDigest), "d");
    EXPECT_EQ(Cell(transactions, locked, kDebitDescription), "");
    logic->TransactionRowHook(false, locked, -1);
    // Taking the locked row out removes exactly the 40 it posted.
    EXPECT_EQ(Account("2000", kBalance), "");
}

// A renamed, new or deleted account code that transactions name asks for a
// recheck instead of leaving balances that no edit can set right.
TEST_F(DoubleEntryPostingTest, AccountCodeChangesThatStrandPostingsAskForARecheck) {
    Open(100);
    TypeChartOfAccounts();
    // Credit account 5555 does not exist yet, so this transaction names a code that later account
    // edits create or rename to.
    Type(transactions,
         {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "5555"}, {kAmount, "10"}});
    AccountingProperties& properties = logic->GetProperties();
    int row1000 = -1, row2000 = -1;
    ASSERT_TRUE(logic->FindAccount(u"1000", row1000));
    ASSERT_TRUE(logic->FindAccount(u"2000", row2000));

    // The flag is reset before each change, so each case shows only what that one change set.
    auto expect = [&](const char* what, const std::function<void()>& change, bool expected) {
        properties.mustRecalculateAll = false;
        change();
        EXPECT_EQ(properties.mustRecalculateAll, expected) << what;
    };
    expect(
        "description of a used account", [&] { Set(accounts, row1000, kDescription, "Cash"); }, false);
    expect(
        "same code typed again", [&] { Set(accounts, row1000, kAccount, "1000"); }, false);
    expect(
        "unused code renamed", [&] { Set(accounts, row2000, kAccount, "2001"); }, false);
    // Account 1000 carries this transaction's debit. Renaming it strands that posting, so a full
    // recheck is requested.
    expect(
        "used code renamed", [&] { Set(accounts, row1000, kAccount, "1001"); }, true);
    // Row 2000 is currently 2001. Turning it into 5555 gives the transaction's unknown credit an
    // account, which also asks for a recheck.
    expect(
        "code named by a transaction typed", [&] { Set(accounts, row2000, kAccount, "5555"); }, true);
    // The code is set back outside expect, so this change is not judged.
    Set(accounts, row2000, kAccount, "2000");
    expect(
        "new row with a named code",
        [&] {
            Type(accounts, {{kAccount, "5555"}});
        },
        true);
    // Row row1000 now carries code 1001 along with the posted debit.
    expect(
        "row with movements deleted", [&] { document->DeleteRows(accounts, false, row1000, 1); }, true);
    // The deletion above shifted the rows, so row 2000 has to be looked up again.
    ASSERT_TRUE(logic->FindAccount(u"2000", row2000));
    expect(
        "unused row deleted", [&] { document->DeleteRows(accounts, false, row2000, 1); }, false);

    // The recheck replays every row without asking for itself.
    properties.mustRecalculateAll = false;
    // A new 5555 row while every row is being replayed leaves mustRecalculateAll false. This is
    // unlike the new row with the same code above.
    logic->SetReplayingAllRows(true);
    Type(accounts, {{kAccount, "5555"}});
    logic->SetReplayingAllRows(false);
    EXPECT_FALSE(properties.mustRecalculateAll);
}

// In a multi-currency file an account in basic currency follows the amount in
// currency; a currency without a rate is reported and nothing is invented.
TEST_F(DoubleEntryPostingTest, MultiCurrencyBasicAccountAndCurrencyWithoutRate) {
    // Kind 120 is multi-currency. Accounts 1000 and 4000 are in CHF, which the row checks below
    // treat as the basic currency, and 1100 is in USD.
    Open(120);
    for (const auto& [account, currency] : {std::pair{"1000", "CHF"}, {"4000", "CHF"}, {"1100", "USD"}})
        Type(accounts,
             {{kAccount, account}, {kBClass, account[0] == '4' ? "4" : "1"}, {kCurrency, currency}});

    // Only the amount in currency is typed. The currency is taken from the accounts as CHF, the
    // rate becomes 1, and the basic amount becomes 100 * 1 = 100.00.
    const int row = Type(
        transactions,
        {{kDate, "20240131"}, {kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmountCurrency, "100"}});
    EXPECT_EQ(Cell(transactions, row, kTransactionCurrency), "CHF");
    EXPECT_EQ(Cell(transactions, row, kRate), "1");
    EXPECT_EQ(Cell(transactions, row, kAmount), "100.00");
    EXPECT_EQ(Account("1000", kDebitCurrency), "100.00");
    EXPECT_EQ(Account("1000", kBalanceCurrency), "100.00");
    EXPECT_EQ(Account("1000", kBalance), "100.00");
    EXPECT_EQ(Account("4000", kBalanceCurrency), "-100.00");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);

    // Messages are cleared so that the 5378 count below comes only from the USD row.
    messages.Clear(true);
    const int foreign =
        Type(transactions, {{kDate, "20240131"}, {kDebitAccount, "1100"}, {kAmountCurrency, "50"}});
    // The accounting's own converter finds no rate for USD here. No basic amount is computed,
    // nothing is posted and the row is marked as an error.
    EXPECT_EQ(Cell(transactions, foreign, kAmount), "");
    EXPECT_EQ(Account("1100", kBalance), "");
    EXPECT_EQ(transactions->GetRows().RowAt(foreign)->GetState(), RowRecord::kStateError);
    EXPECT_GE(CountMessages(5378), 1);

    // An account in a currency without rate cannot convert its opening.
    int row1100 = -1;
    ASSERT_TRUE(logic->FindAccount(u"1100", row1100));
    messages.Clear(true);
    // Column 1051 is the opening in currency. Without a USD rate the basic opening stays empty and
    // message 9400 names USD.
    Set(accounts, row1100, 1051, "30");
    EXPECT_EQ(Cell(accounts, row1100, kOpening), "");
    EXPECT_EQ(accounts->GetRows().RowAt(row1100)->GetState(), RowRecord::kStateError);
    EXPECT_EQ(SubjectOf(9400), "USD");
}

} // namespace
