/*
 * Checks the analysis shared by every transaction kind on one accounting file built in SetUp,
 * which has opening and closing dates, VAT account 2200, three 22 percent VAT codes and accounts
 * that include prefixed cost-centre accounts. Each row is built with Row, which has CalcoloIva
 * store the VAT cells for an amount, and then runs through Reset, AnalyseCommon, DecidePostings
 * and CheckCommon in that order. The tests read the flags these steps set, rowState (0 clean, 1 a
 * warning, 2 an error), notPosted, and the amounts the posting getters return. Some tests set
 * fields or flags by hand between the steps to stand in for what a kind would find.
 */
#include "AccountingDocumentFixture.h"

#include "accounting/CalcoloIva.h"
#include "accounting/TipoMovBase.h"

#include <string>

namespace {

// UTF-8 form of a text, so the analysis's texts compare with string literals.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

// Columns of the transaction row; the VAT columns that CalcoloIva writes are referred to by number
// in the tests below.
constexpr int kDate = 1010;
constexpr int kCc1 = 1020;
constexpr int kCc2 = 1021;
constexpr int kCc3 = 1022;
constexpr int kLockNumber = 1050;
constexpr int kVatCode = 1111;
constexpr int kCard = 1113;
constexpr int kVatAccount = 1114;

class TipoMovBaseTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        // The accounting file every test reads its properties, VAT codes and accounts from.
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        AccountingProperties& properties = logic->GetProperties();
        // Dates outside 20240101 to 20241231 raise the before-opening and after-closing warnings;
        // 2200 is the second account, so a row coded V22 finds its VAT account at row 1.
        properties.openingDate = u"20240101";
        properties.closingDate = u"20241231";
        properties.vatAccount = u"2200";
        ODTabDati* codes = logic->GetVatCodes();
        ClearRows(codes);
        // Three codes at 22 percent: V22 plain, N22 with column 1018 set and Q22 with column 1020
        // set; the cases show that N22 makes a card percentage an amount-type warning and Q22
        // gives noWarning.
        AddRow(codes, {{1011, "V22"}, {1016, "22"}});
        AddRow(codes, {{1011, "N22"}, {1016, "22"}, {1018, "1"}});
        AddRow(codes, {{1011, "Q22"}, {1016, "22"}, {1020, "1"}});
        ODTabDati* accounts = logic->GetAccounts();
        ClearRows(accounts);
        AddRow(accounts, {{1011, "1000"}});
        AddRow(accounts, {{1011, "2200"}});
        // Cost-centre accounts carry the prefix of their slot: "." for the first, "," for the
        // second and ";" for the third, so "P1" in kCc1 is looked up as ".P1" and found at account
        // row 2.
        AddRow(accounts, {{1011, ".P1"}});
        AddRow(accounts, {{1011, ",P2"}});
        AddRow(accounts, {{1011, ";P3"}});
    }

    // A transaction row whose VAT cells were calculated for amount.
    RowRecord Row(const Cells& cells, const char* amount = "122.00") {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        // The VAT cells are computed from the code and the amount; 122.00 under a 22 percent code
        // gives 22.00 of VAT, which the posting test reads back.
        CalcoloIva vat(logic);
        vat.CalculateAndStore(row, Utf8ToText(amount));
        return row;
    }

    // The three steps every kind runs.
    TipoMovBase Analyse(RowRecord& row) {
        TipoMovBase mov;
        // Reset(7) stamps the row index, which the flag cases check as rowIndex 7.
        mov.Reset(7);
        EXPECT_TRUE(mov.AnalyseCommon(row, *logic));
        // The posting decision follows the file's hasVat property; the posting test also calls it
        // with false directly.
        mov.DecidePostings(row, logic->GetProperties().hasVat);
        mov.CheckCommon(row, *logic);
        return mov;
    }

    // The accounting file built in SetUp, which asserts it is not null.
    HookCountingContDoppia* logic = nullptr;
};

TEST_F(TipoMovBaseTest, FlagsAndRowState) {
    // state is the expected rowState, notPosted the expected flag, and flag an optional extra
    // check on the analysis; the cases show that a row with no date and nothing else is not
    // reported, while a dateless row with a cost centre is an error that is not posted.
    struct Case {
        const char* what;
        Cells cells;
        int state;
        bool notPosted;
        bool (*flag)(const TipoMovBase&);
    } cases[] = {
        {"clean",
         {{kDate, "20240315"}, {kVatCode, "V22"}, {kCc1, "P1"}},
         0,
         false,
         [](const TipoMovBase& m) { return m.postVat && m.costCentre1.post && m.costCentre1.row == 2; }},
        {"no date, nothing to post", {}, 0, false, [](const TipoMovBase& m) { return !m.noEntryDate; }},
        {"no date", {{kCc2, "P2"}}, 2, true, [](const TipoMovBase& m) { return m.noEntryDate; }},
        {"before opening",
         {{kDate, "20231231"}},
         1,
         false,
         [](const TipoMovBase& m) { return m.dateBeforeOpening; }},
        {"after closing",
         {{kDate, "20250101"}},
         1,
         false,
         [](const TipoMovBase& m) { return m.dateAfterClosing; }},
        {"code not found",
         {{kDate, "20240315"}, {kVatCode, "[XX]"}},
         2,
         false,
         [](const TipoMovBase& m) { return m.vatCodeNotFound && S(m.vatCode) == "XX"; }},
        {"vat account not found", {{kDate, "20240315"}, {kVatCode, "V22"}}, 2, false, nullptr},
        {"card with amount type",
         {{kDate, "20240315"}, {kVatCode, "N22"}, {kCard, "3"}},
         1,
         false,
         [](const TipoMovBase& m) { return m.cardPercentageWithAmountType && m.cardPercentageUsed; }},
        {"card used",
         {{kDate, "20240315"}, {kVatCode, "V22"}, {kCard, "3"}},
         1,
         false,
         [](const TipoMovBase& m) { return !m.cardPercentageWithAmountType && m.cardPercentageUsed; }},
        {"card of 100",
         {{kDate, "20240315"}, {kVatCode, "V22"}, {kCard, "100"}},
         2,
         false,
         [](const TipoMovBase& m) { return m.cardPercentageTooLarge && !m.postVat; }},
        {"cost centre not found",
         {{kDate, "20240315"}, {kCc3, "-ZZ"}},
         2,
         false,
         [](const TipoMovBase& m) {
             // "-ZZ" in the third slot is read as a negative code whose account ";ZZ" does not
             // exist; the minus alone does not set costCentreMinusSign here.
             return m.costCentre3.notFound && m.costCentre3.error && m.costCentre3.negative &&
                    S(m.costCentre3.account) == ";ZZ" && !m.costCentreMinusSign;
         }},
        {"no warning",
         {{kDate, "20240315"}, {kVatCode, "Q22"}},
         0,
         false,
         [](const TipoMovBase& m) { return m.noWarning; }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowRecord row = Row(c.cells);
        // Only this case overwrites the VAT account cell after the calculation, with "9999:1"; the
        // analysis keeps "9999", finds no such account and leaves vatAccountRow at -1.
        if (std::string(c.what) == "vat account not found") row.SetCellText(kVatAccount, u"9999:1");
        TipoMovBase mov = Analyse(row);
        EXPECT_EQ(mov.rowState, c.state);
        EXPECT_EQ(mov.notPosted, c.notPosted);
        EXPECT_EQ(mov.rowIndex, 7);
        // The "vat account not found" case has no predicate; its flags are checked below instead.
        if (c.flag) {
            EXPECT_TRUE(c.flag(mov));
        }
        if (std::string(c.what) == "vat account not found") {
            EXPECT_TRUE(mov.vatAccountNotFound);
            EXPECT_EQ(S(mov.vatAccount), "9999");
            EXPECT_EQ(mov.vatAccountRow, -1);
        }
    }
}

TEST_F(TipoMovBaseTest, StoredVatThatNoLongerMatchesItsCode) {
    struct Case {
        int column;
        const char* value;
    } cases[] = {{1112, "21"}, {1130, "1"}, {1131, "2"}, {1114, "1000"}, {1144, "1"}, {1141, "0.05"}};
    // Each value differs from what V22 stored, such as the rate 21 in column 1112 or account 1000
    // in place of 2200 in column 1114; any single difference makes the row an error.
    for (const Case& c : cases) {
        RowRecord row = Row({{kDate, "20240315"}, {kVatCode, "V22"}});
        TipoMovBase before = Analyse(row);
        EXPECT_FALSE(before.vatDataDiffer);
        row.SetCellText(c.column, Utf8ToText(c.value));
        TipoMovBase after = Analyse(row);
        EXPECT_TRUE(after.vatDataDiffer) << c.column;
        EXPECT_EQ(after.rowState, 2) << c.column;
    }
    // A minus before the rate or brackets around the account are no difference.
    RowRecord row = Row({{kDate, "20240315"}, {kVatCode, "V22"}});
    row.SetCellText(1112, u"-22");
    row.SetCellText(kVatAccount, u"[2200]");
    EXPECT_FALSE(Analyse(row).vatDataDiffer);
}

TEST_F(TipoMovBaseTest, LockedPeriodAndGeneratedRows) {
    // Rows dated on or before 20240331 fall in the locked period and are not posted, unless
    // kLockNumber holds a number, as the case 20240301 with "12" shows.
    logic->GetProperties().lockActiveDate = u"20240331";
    struct Case {
        const char* date;
        const char* lockNumber;
        bool locked;
    } cases[] = {
        {"20240331", "", true}, {"20240301", "", true}, {"20240301", "12", false}, {"20240401", "", false}};
    for (const Case& c : cases) {
        RowRecord row = Row({{kDate, c.date}, {kLockNumber, c.lockNumber}});
        const TipoMovBase mov = Analyse(row);
        EXPECT_EQ(mov.lockedPeriod, c.locked) << c.date << " " << c.lockNumber;
        EXPECT_EQ(mov.notPosted, c.locked) << c.date;
    }
    // Without a date, a lock date asks for one even when dates are optional.
    logic->GetProperties().dateRequired = false;
    RowRecord row = Row({{kCc1, "P1"}});
    EXPECT_TRUE(Analyse(row).noEntryDate);
    // Once the lock date is cleared, the dateless row is accepted again.
    logic->GetProperties().lockActiveDate.Clear();
    EXPECT_FALSE(Analyse(row).noEntryDate);

    // A generated row of an account card is passed over.
    row = Row({{kDate, "20240315"}, {kVatCode, "XX"}, {kCc1, "ZZ"}});
    // For a generated row AnalyseCommon returns false before any lookup: the unknown VAT code and
    // cost centre raise no flags, though the date has already been read.
    row.SetReservedA(ContBase::kGeneratedRowKind);
    TipoMovBase mov;
    mov.Reset(3);
    EXPECT_FALSE(mov.AnalyseCommon(row, *logic));
    EXPECT_FALSE(mov.vatCodeNotFound);
    EXPECT_FALSE(mov.costCentre1.notFound);
    EXPECT_EQ(S(mov.date), "20240315");
}

TEST_F(TipoMovBaseTest, MinusSignOfCostCentres) {
    // With signs taken from the category, a minus typed before a cost-centre code is a warning
    // (state 1), yet the code still counts as negative and is looked up as ".P1" without the
    // minus.
    logic->GetProperties().costCentreSignFromCategory = true;
    RowRecord row = Row({{kDate, "20240315"}, {kCc1, "-P1"}, {kCc2, "P2"}});
    TipoMovBase mov = Analyse(row);
    EXPECT_TRUE(mov.costCentreMinusSign);
    EXPECT_EQ(mov.rowState, 1);
    EXPECT_TRUE(mov.costCentre1.negative);
    EXPECT_EQ(S(mov.costCentre1.account), ".P1");
    EXPECT_EQ(S(mov.costCentre2.account), ",P2");
}

TEST_F(TipoMovBaseTest, FlagsOfTheKindsAndStateSetBefore) {
    struct Case {
        // A pointer to a member, so each case sets the one flag a kind would set between
        // AnalyseCommon and CheckCommon.
        bool TipoMovBase::*flag;
        int stateBefore;
        int state;
    } cases[] = {
        {&TipoMovBase::recoverableVatWrong, 0, 1},
        {&TipoMovBase::dueVatWrong, 0, 1},
        {&TipoMovBase::vatAccountUsedTwice, 0, 1},
        {&TipoMovBase::vatAccountNotInBasicCurrency, 0, 2},
        // A warning never lowers an error the kind found first.
        {&TipoMovBase::dueVatWrong, 2, 2},
    };
    for (const Case& c : cases) {
        RowRecord row = Row({{kDate, "20240315"}});
        TipoMovBase mov;
        mov.Reset(0);
        ASSERT_TRUE(mov.AnalyseCommon(row, *logic));
        // Stands for the state the kind reached before CheckCommon.
        mov.rowState = c.stateBefore;
        mov.*c.flag = true;
        mov.CheckCommon(row, *logic);
        // The first four cases show which flags CheckCommon turns into warnings and which into an
        // error; none of them stops the posting.
        EXPECT_EQ(mov.rowState, c.state);
        EXPECT_FALSE(mov.notPosted);
    }
}

TEST_F(TipoMovBaseTest, WhatThePostingStepsPost) {
    RowRecord row = Row({{kDate, "20240315"}, {kVatCode, "V22"}, {kCc1, "-P1"}, {kCc2, "P2"}});
    TipoMovBase mov = Analyse(row);
    CStringW amount, inCurrency;
    // V22 on 122.00 posts 22.00 of VAT; the amount in currency stays empty here.
    ASSERT_TRUE(mov.GetVatPosting(amount, inCurrency));
    EXPECT_EQ(S(amount), "22.00");
    EXPECT_EQ(S(inCurrency), "");

    // The kinds fill the cost-centre amounts; the code's minus reverses them.
    mov.costCentre1.amount = u"100.00";
    mov.costCentre2.amount = u"-40.00";
    // Slot 1 holds "-P1", so its 100.00 posts as -100.00, while slot 2 has no minus and posts
    // -40.00 as it stands.
    ASSERT_TRUE(mov.GetCostCentre1Posting(amount, inCurrency));
    EXPECT_EQ(S(amount), "-100.00");
    ASSERT_TRUE(mov.GetCostCentre2Posting(amount, inCurrency));
    EXPECT_EQ(S(amount), "-40.00");
    mov.costCentre1.amount = u"-100.00";
    ASSERT_TRUE(mov.GetCostCentre1Posting(amount, inCurrency));
    EXPECT_EQ(S(amount), "100.00");
    // The third slot has no code, so nothing is posted and the returned amount is emptied.
    EXPECT_FALSE(mov.GetCostCentre3Posting(amount, inCurrency));
    EXPECT_EQ(S(amount), "");

    // Negative VAT (a due code) posts with a minus.
    RowRecord due = Row({{kDate, "20240315"}, {kVatCode, "V22"}});
    due.SetCellText(1124, u"1");
    mov = Analyse(due);
    ASSERT_TRUE(mov.GetVatPosting(amount, inCurrency));
    EXPECT_EQ(S(amount), "-22.00");

    // A row that is not posted posts nothing.
    mov.notPosted = true;
    EXPECT_FALSE(mov.GetVatPosting(amount, inCurrency));
    EXPECT_EQ(S(amount), "");
    mov.notPosted = false;
    // With the posted VAT cleared there is nothing to post either.
    mov.postedVat.Clear();
    EXPECT_FALSE(mov.GetVatPosting(amount, inCurrency));

    // A VAT account in another currency is found but not posted.
    mov.Reset(0);
    // Only the fields DecidePostings reads are set by hand: an account that was found and the flag
    // for its currency.
    mov.vatAccountRow = 1;
    mov.vatAccountNotInBasicCurrency = true;
    mov.DecidePostings(row, true);
    EXPECT_TRUE(mov.vatNotPosted);
    EXPECT_FALSE(mov.postVat);
    // Without VAT in the file nothing is posted as VAT.
    mov.Reset(0);
    mov.vatAccountRow = 1;
    mov.DecidePostings(row, false);
    EXPECT_FALSE(mov.postVat);
}

} // namespace
