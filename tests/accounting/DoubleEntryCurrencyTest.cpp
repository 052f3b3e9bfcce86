// A multi-currency double-entry file with its Exchange rates table: the
// direction of a conversion, the second currency, the revaluation of
// foreign-currency accounts and the rates applied through the euro.

#include "AccountingDocumentFixture.h"
#include "RecordingInfoPane.h"
#include "RecordingWindow.h"

#include "accounting/ExchangeRates.h"
#include "core/LangString.h"
#include "document/DataUnitPosition.h"
#include "document/FileInfoBuilder.h"
#include "document/OperazioneUndo.h"
#include "document/OrvDataWindow.h"
#include "document/StoriaUndo.h"
#include "document/WindowList.h"
#include "services/CellCommandRequest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Accounts.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kBalance = 1025;
constexpr int kCurrency = 1050;
constexpr int kOpeningCurrency = 1051;
constexpr int kBalanceCurrency = 1052;
constexpr int kBalanceCalculated = 1053;
// This is the gap between the booked balance and the balance at the current rate, as the tests
// read it. It is 20.00 on the loan after the rate moves from 1.25 to 1.00, and empty when the rate
// has not moved or cannot be used.
constexpr int kExchangeDifference = 1054;
constexpr int kBalanceCurrency2 = 1058;
constexpr int kBalanceCalculatedCurrency2 = 1059;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kDoc = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kAmount = 1352;
constexpr int kTransactionCurrency = 1370;
constexpr int kAmountCurrency = 1371;
// The conversion writes the rate back here. A rate computed from two amounts carries twelve
// decimals, as in 1.250000000000, while one taken from the rates table keeps that table's text, as
// in 1.25.
constexpr int kRate = 1372;
// This is empty on rows converted at the table rate. An imported row gets the multiplier of its
// rate row, negated when that row quotes the pair the reverse way round.
constexpr int kMultiplier = 1373;
// Exchange rates.
constexpr int kRateCurrency = 1010;
// The reference is set only on rows that quote against another currency, such as EUR in the euro
// case or GBP in the reversed GBP case. The USD row from Open leaves it empty, so USD is quoted
// against the basic CHF.
constexpr int kRateReference = 1018;
constexpr int kRateMultiplier = 1013;
constexpr int kRateRate = 1014;
constexpr int kRateDecimals = 1022;
// The file-information item of an exchange difference not booked (5547).
constexpr char kUnbookedDifferenceItem[] = "ExchangeRateProfitNotRegistered";

// The fixture builds a fresh multi-currency accounting with one USD rate. It types rows through
// the table interface, so the document's own hooks convert and post them. It can also install a
// one-window list so that commands needing an active window can run.
class DoubleEntryCurrencyTest : public AccountingDocumentFixture {
protected:
    // The window list is process-wide, so the list that ActiveWindow replaced is put back before
    // the base fixture tears the document down. If no test called ActiveWindow, nothing is
    // restored.
    void TearDown() override {
        if (windowListSet_) SetWindowList(previousWindows_);
        AccountingDocumentFixture::TearDown();
    }

    // Each call builds a new recording window, makes it the document's active window and drops the
    // previous one. Only the first call saves the list in force, so TearDown restores the original
    // list and not one installed by this fixture.
    RecordingWindow& ActiveWindow() {
        window_ = std::make_unique<RecordingWindow>(document);
        windows_.window = window_.get();
        if (!windowListSet_) previousWindows_ = SetWindowList(&windows_);
        windowListSet_ = true;
        document->SetActiveWindow(window_.get());
        return *window_;
    }

    // Returns six visible cells of a transactions row in the order the booking tests compare them:
    // date, debit, credit, description, basic amount and currency.
    std::vector<std::string> RowTexts(int row) {
        return {Cell(transactions, row, kDate),          Cell(transactions, row, kDebitAccount),
                Cell(transactions, row, kCreditAccount), Cell(transactions, row, kDescriptionColumn),
                Cell(transactions, row, kAmount),        Cell(transactions, row, kTransactionCurrency)};
    }

    // Basic CHF, USD at 1.25 CHF... one CHF buys 1.25 USD; the accounts of
    // the direction case and the profit and loss accounts.
    void Open(bool withProfitLoss = true, int kind = 130) {
        // Every call starts from a new accounting, so a case loop can call Open once per case with
        // nothing carried over from the previous case. Kind 130 is the default; one test passes
        // 120.
        logic = NewAccounting(kind);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        rates = logic->GetExchangeRates();
        ASSERT_TRUE(accounts && transactions && rates);
        // The tests depend on the currency columns, so a kind without multi-currency stops the
        // test here instead of failing later on empty cells.
        ASSERT_TRUE(logic->GetProperties().multiCurrency);
        // Rows the new file may already hold are cleared, so row indexes and balances depend only
        // on what the test types.
        ClearRows(accounts);
        ClearRows(transactions);
        ClearRows(rates);
        AccountingProperties& p = logic->GetProperties();
        // The profit and loss codes are set even when Open(false) leaves accounts 6800 and 6900
        // out of Accounts; that is how the missing-account cases arise.
        p.exchangeProfitAccount = u"6800";
        p.exchangeLossAccount = u"6900";
        // Both currencies get the same amount format, which produces the two-decimal texts, such
        // as 80.00, that every test compares.
        p.currencyFormat = AmountFormat(2, 1);
        p.currency2Format = AmountFormat(2, 1);
        // The index of the USD row is kept so that SetUsdRate and the decimals case can edit that
        // row later.
        usdRate = AddRow(rates, {{kRateCurrency, "USD"}, {kRateRate, "1.25"}});
        // Accounts 1000 (CHF), 1100 and 2000 (USD) are typed through the table, so each one is
        // checked the way a typed row is.
        Type(accounts, {{kAccount, "1000"}, {kBClass, "1"}, {kCurrency, "CHF"}, {kDescription, "Bank"}});
        Type(accounts, {{kAccount, "1100"}, {kBClass, "1"}, {kCurrency, "USD"}, {kDescription, "Bank USD"}});
        Type(accounts, {{kAccount, "2000"}, {kBClass, "2"}, {kCurrency, "USD"}, {kDescription, "Loan USD"}});
        if (withProfitLoss) {
            Type(accounts, {{kAccount, "6800"}, {kBClass, "4"}, {kCurrency, "CHF"}});
            Type(accounts, {{kAccount, "6900"}, {kBClass, "3"}, {kCurrency, "CHF"}});
        }
        // Messages raised while the file was built are dropped, so HasMessage sees only what the
        // test itself triggers.
        messages.Clear(true);
    }

    // Appends an empty row, fills it one cell at a time in the listed order and returns the new
    // row's index. Because cells are set one by one, hooks that run on each change see the row
    // only as filled so far.
    int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            // A rejected cell fails the test and names the column and the text. The loop still
            // goes on, and the row index is still returned.
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
        return row;
    }

    // Returns the row of an account by its code, or -1 with a test failure when the code is not in
    // Accounts.
    int Account(const char* code) {
        int row = -1;
        EXPECT_TRUE(logic->FindAccount(Utf8ToText(code), row)) << code;
        return row;
    }
    std::string AccountCell(const char* code, int column) { return Cell(accounts, Account(code), column); }

    // 100 USD typed on a loan: debit 1000 (CHF), credit 2000 (USD).
    int TypeLoan() {
        // No basic amount and no rate are typed, so the conversion takes the rate from the USD
        // row: 100 / 1.25 = 80.00 CHF.
        return Type(transactions, {{kDate, "20240110"},
                                   {kDebitAccount, "1000"},
                                   {kCreditAccount, "2000"},
                                   {kTransactionCurrency, "USD"},
                                   {kAmountCurrency, "100"}});
    }

    // Only the rates table changes. Tests that check balances or differences run RecalculateAll
    // afterwards to see the effect.
    void SetUsdRate(const char* rate) {
        CStringW text = Utf8ToText(rate);
        ASSERT_TRUE(rates->SetCellText(usdRate, kRateRate, text));
    }

    // The XML ids of the file-information items.
    std::vector<std::string> FileInfoIds() {
        // A new builder is made on each call, so the items show the accounting's state at that
        // moment, for example before and after 9030 books the difference.
        FileInfoBuilder info(document);
        logic->AddFileInfo(info);
        std::vector<std::string> ids;
        const RigaList& rows = info.GetRows();
        for (int i = 0; i < rows.GetCount(); ++i)
            ids.push_back(Text(rows.RowAt(i)->CellText(FileInfoBuilder::kIdXmlColumn)));
        return ids;
    }
    bool FileInfoHas(const std::string& id) {
        const std::vector<std::string> ids = FileInfoIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // Finds the help id anywhere in the list since the last Clear. It says nothing about how often
    // the message was raised.
    bool HasMessage(int id) const {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == id) return true;
        return false;
    }

    // Open sets these. The swap test sets logic, accounts and transactions itself and leaves rates
    // unset.
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* rates = nullptr;
    // The row index stays meaningful only until ClearRows(rates), which the euro test calls.
    int usdRate = -1;

private:
    // Keeps the active window alive while the document refers to it; each ActiveWindow call
    // replaces it.
    std::unique_ptr<RecordingWindow> window_;
    OneWindowList windows_;
    // Holds the list in force before the first ActiveWindow call. It is meaningful only once
    // windowListSet_ is true.
    WindowList* previousWindows_ = nullptr;
    bool windowListSet_ = false;
};

// One CHF buys 1.25 USD: 100 USD are 80 CHF (a multiplying converter would
// give 125).
TEST_F(DoubleEntryCurrencyTest, AnAmountInCurrencyIsDividedByTheRate) {
    Open();
    const int row = TypeLoan();
    // This check shows the direction of conversion: the basic amount is 100 / 1.25 = 80.00, and
    // the normal row state shows the converted row is accepted.
    EXPECT_EQ(Cell(transactions, row, kAmount), "80.00");
    EXPECT_EQ(Cell(transactions, row, kRate), "1.25");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
    logic->RecalculateAll();
    EXPECT_EQ(AccountCell("2000", kBalance), "-80.00");
    EXPECT_EQ(AccountCell("2000", kBalanceCurrency), "-100.00");
    // Booked and current rates are both 1.25, so the revaluation finds no difference to show.
    EXPECT_EQ(AccountCell("2000", kExchangeDifference), "");
}

TEST_F(DoubleEntryCurrencyTest, TheSecondCurrencyComesFromItsRateRow) {
    struct Case {
        const char* name;
        const char* currency2;
        const char* opening1000;
        const char* decimalPoints;
        const char* balance1000;
        const char* balance2000;
    } cases[] = {
        {"USD", "USD", "", "", "100.00", "-100.00"},
        {"opening, stored decimals", "USD", "0.10", "", "100.13", "-100.00"},
        {"opening, no decimals", "USD", "0.10", "0", "100.00", "-100.00"},
        {"basic currency", "CHF", "0.10", "", "80.10", "-80.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file, so currency2 and the rate row's decimals from the
        // previous case do not carry over.
        Open();
        logic->GetProperties().currency2 = Utf8ToText(c.currency2);
        // With USD as second currency, the 0.10 CHF opening of 1000 becomes 0.125 USD. Added to
        // the loan's 100 USD it shows as 100.13 under the row's usual decimals, and as 100.00 once
        // the row is given 0 decimals.
        if (*c.decimalPoints)
            rates->GetRows().SetCellText(usdRate, kRateDecimals, Utf8ToText(c.decimalPoints));
        if (*c.opening1000) {
            CStringW opening = Utf8ToText(c.opening1000);
            ASSERT_TRUE(accounts->SetCellText(Account("1000"), kOpeningCurrency, opening));
        }
        TypeLoan();
        logic->RecalculateAll();
        EXPECT_EQ(AccountCell("1000", kBalanceCurrency2), c.balance1000);
        EXPECT_EQ(AccountCell("2000", kBalanceCurrency2), c.balance2000);
        // When the second currency is the basic one, no rate is needed. The balance stays 80.00 +
        // 0.10 = 80.10 for 1000, the calculated balance equals the booked -80.00, and
        // currency2Rate stays empty.
        if (std::string(c.currency2) == "CHF") {
            EXPECT_EQ(AccountCell("2000", kBalanceCalculatedCurrency2), "-80.00");
            EXPECT_EQ(logic->GetProperties().currency2Rate.HasText(), false);
        }
    }
}

// A loan of 100 USD taken at 1.25 is worth 100 CHF at 1.00: a loss of 20.
TEST_F(DoubleEntryCurrencyTest, ALiabilityThatRoseIsALoss) {
    Open();
    TypeLoan();
    SetUsdRate("1.00");
    // The revaluation happens in the recalculation: the 100 USD loan is worth 100 / 1.00 = 100.00
    // CHF, against the 80.00 booked.
    logic->RecalculateAll();
    EXPECT_EQ(AccountCell("2000", kBalanceCalculated), "-100.00");
    // A liability that rose is a loss, so the 20.00 shows on 6900 and nothing on 6800. It is shown
    // but not booked, which the flag and the file-information item both report.
    EXPECT_EQ(AccountCell("2000", kExchangeDifference), "20.00");
    EXPECT_EQ(AccountCell("6900", kBalanceCalculated), "20.00");
    EXPECT_EQ(AccountCell("6800", kBalanceCalculated), "");
    EXPECT_TRUE(logic->HasUnregisteredExchangeDifferences());
    EXPECT_TRUE(FileInfoHas(kUnbookedDifferenceItem));
    // Both profit and loss accounts exist here, so 9414 must not appear; the next test expects
    // 9414 when the accounts are absent.
    EXPECT_FALSE(HasMessage(9414));
}

TEST_F(DoubleEntryCurrencyTest, AMissingLossAccountIsReported) {
    // Open(false) keeps the profit and loss codes in the properties but leaves both accounts out
    // of Accounts.
    Open(false);
    TypeLoan();
    SetUsdRate("1.00");
    logic->RecalculateAll();
    EXPECT_TRUE(HasMessage(9414));
}

// 1100 bought 100 USD for 80 CHF before the rate fell to 1.00: its gain
// cancels the loan's loss, and nothing reaches 6800 or 6900.
TEST_F(DoubleEntryCurrencyTest, DifferencesThatCancelPostNothing) {
    // Open(false) again. Because the absence of 9414 is checked, the offsetting differences must
    // not call for the missing profit or loss accounts.
    Open(false);
    TypeLoan();
    // Buying 100 USD into 1100 at 1.25 costs 80 CHF. At 1.00 it is worth 100, a gain of 20 shown
    // as -20.00, the mirror of the loan's 20.00.
    Type(transactions, {{kDate, "20240111"},
                        {kDebitAccount, "1100"},
                        {kCreditAccount, "1000"},
                        {kTransactionCurrency, "USD"},
                        {kAmountCurrency, "100"}});
    SetUsdRate("1.00");
    logic->RecalculateAll();
    EXPECT_EQ(AccountCell("1100", kExchangeDifference), "-20.00");
    EXPECT_EQ(AccountCell("2000", kExchangeDifference), "20.00");
    EXPECT_FALSE(HasMessage(9414));
}

// A rate of 0 or a text converts nothing: the account reports the missing
// rate instead of revaluing its whole balance.
TEST_F(DoubleEntryCurrencyTest, AnUnusableRateIsAMissingRate) {
    // A zero rate and a text that is no number give the same results in every check below.
    for (const char* rate : {"0", "abc"}) {
        SCOPED_TRACE(rate);
        Open();
        TypeLoan();
        rates->GetRows().SetCellText(usdRate, kRateRate, Utf8ToText(rate));
        logic->RecalculateAll();
        // With no usable rate the loan is not revalued at all. There is no difference and nothing
        // on 6900, only the missing-rate message 9501.
        EXPECT_EQ(AccountCell("2000", kExchangeDifference), "");
        EXPECT_EQ(AccountCell("6900", kBalanceCalculated), "");
        EXPECT_TRUE(HasMessage(9501));
        // A new row typed at the unusable rate gets no basic amount. Its amount in currency is
        // kept and formatted, and the row is marked in error with message 5377.
        const int row = Type(transactions, {{kDate, "20240112"},
                                            {kDebitAccount, "1000"},
                                            {kCreditAccount, "2000"},
                                            {kTransactionCurrency, "USD"},
                                            {kAmountCurrency, "50"}});
        EXPECT_EQ(Cell(transactions, row, kAmount), "");
        EXPECT_EQ(Cell(transactions, row, kAmountCurrency), "50.00");
        EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateError);
        EXPECT_TRUE(HasMessage(5377));
    }
}

// DEM and FRF tied to the euro: 700 FRF are 208.71 DEM through 106.714 EUR,
// and the rate written is the one applied, so the row finds no fault.
TEST_F(DoubleEntryCurrencyTest, ARateThroughTheEuroIsTheRateApplied) {
    Open();
    // DEM becomes the basic currency and both new rate rows quote against EUR, so the conversion
    // runs from FRF through EUR to DEM.
    logic->GetProperties().baseCurrency = u"DEM";
    // The USD row from Open is dropped, so usdRate names no row for the rest of this test.
    ClearRows(rates);
    AddRow(rates, {{kRateReference, "EUR"}, {kRateCurrency, "DEM"}, {kRateRate, "1.95583"}});
    AddRow(rates, {{kRateReference, "EUR"}, {kRateCurrency, "FRF"}, {kRateRate, "6.55957"}});
    Type(accounts, {{kAccount, "1200"}, {kBClass, "1"}, {kCurrency, "FRF"}});
    Type(accounts, {{kAccount, "1300"}, {kBClass, "1"}, {kCurrency, "DEM"}});
    messages.Clear(true);
    // The typed rate 3.3 is not the one applied. 700 / 6.55957 = 106.714 EUR, and 106.714 ×
    // 1.95583 = 208.71 DEM. The rate written back is 6.55957 / 1.95583 = 3.353936083561, the one
    // that produced the amount, so no 5377 is raised.
    const int row = Type(transactions, {{kDate, "20240110"},
                                        {kDebitAccount, "1200"},
                                        {kCreditAccount, "1300"},
                                        {kTransactionCurrency, "FRF"},
                                        {kRate, "3.3"},
                                        {kAmountCurrency, "700"}});
    EXPECT_EQ(Cell(transactions, row, kAmount), "208.71");
    EXPECT_EQ(Cell(transactions, row, kRate), "3.353936083561");
    EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
    EXPECT_FALSE(HasMessage(5377));
}

// An imported row (option A) keeps a given basic amount and a given rate.
TEST_F(DoubleEntryCurrencyTest, ImportedRowsKeepWhatWasGiven) {
    struct Case {
        const char* name;
        Cells given;
        const char* amount;
        const char* rate;
    } cases[] = {
        {"both amounts", {{kAmountCurrency, "100"}, {kAmount, "80"}}, "80", "1.250000000000"},
        {"amount in currency and rate", {{kAmountCurrency, "100"}, {kRate, "1.6"}}, "62.50", "1.6"},
        {"amount in currency alone", {{kAmountCurrency, "100"}}, "80.00", "1.25"},
    };
    // With 100 and 80 given, the rate becomes 100 / 80 = 1.25 with twelve decimals and the 80 is
    // kept. With 100 at rate 1.6, the amount is 62.50 and 1.6 is kept. With 100 alone, the table
    // rate 1.25 applies and gives 80.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // The record is never added to the table, so only ProcessImportedRow changes it.
        RowRecord row;
        row.SetCellText(kDate, u"20240110");
        row.SetCellText(kDebitAccount, u"1000");
        row.SetCellText(kCreditAccount, u"2000");
        row.SetCellText(kTransactionCurrency, u"USD");
        for (const auto& [column, text] : c.given)
            row.SetCellText(column, Utf8ToText(text));
        logic->ProcessImportedRow(ContBase::kTransactionsId, &row);
        EXPECT_EQ(Text(row.CellText(kAmount)), c.amount);
        EXPECT_EQ(Text(row.CellText(kRate)), c.rate);
        EXPECT_EQ(Text(row.CellText(kTransactionCurrency)), "USD");
    }
    // Other tables are left alone.
    Open();
    RowRecord rate;
    rate.SetCellText(kRateCurrency, u"USD");
    // A row handed in for Accounts is not converted, and the cell set on it is kept as it was.
    logic->ProcessImportedRow(ContBase::kAccountsId, &rate);
    EXPECT_EQ(Text(rate.CellText(kRateCurrency)), "USD");
}

// An imported row with both amounts gets the rate that converts the one into
// the other under the multiplier of the GBP row, written either way round
// (CHF per GBP, or GBP per CHF and so reversed): the row then checks clean,
// without "The exchange rate input is not the one actually calculated".
TEST_F(DoubleEntryCurrencyTest, ARateFromTwoImportedAmountsHoldsWithAnyMultiplier) {
    struct Case {
        bool reversed;
        const char* multiplier;
        const char* storedMultiplier;
        const char* rate;
    } cases[] = {
        {false, "1", "1", "100.000000000000"},   {false, "10", "10", "10.000000000000"},
        {false, "100", "100", "1.000000000000"}, {true, "1", "-1", "0.010000000000"},
        {true, "10", "-10", "0.100000000000"},   {true, "100", "-100", "1.000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reversed ? "reversed " : "direct ") + c.multiplier);
        // Kind 120 is used here. The GBP rate row quotes 1.5, but the rates expected in this test
        // come from the two imported amounts and not from that 1.5.
        Open(true, 120);
        // The reversed form quotes CHF against GBP as reference, and the multiplier stored on the
        // transaction is then the row's multiplier negated.
        if (c.reversed)
            AddRow(rates, {{kRateReference, "GBP"},
                           {kRateCurrency, "CHF"},
                           {kRateRate, "1.5"},
                           {kRateMultiplier, c.multiplier}});
        else
            AddRow(rates, {{kRateCurrency, "GBP"}, {kRateRate, "1.5"}, {kRateMultiplier, c.multiplier}});
        Type(accounts, {{kAccount, "1200"}, {kBClass, "1"}, {kCurrency, "GBP"}, {kDescription, "Bank GBP"}});
        RowRecord row;
        row.SetCellText(kDate, u"20240110");
        row.SetCellText(kDebitAccount, u"1200");
        row.SetCellText(kCreditAccount, u"1000");
        row.SetCellText(kTransactionCurrency, u"GBP");
        // The row is 1000.00 GBP against 10.00 CHF. In the direct cases rate times multiplier is
        // 100 each time (100 × 1, 10 × 10, 1 × 100). In the reversed cases 1000 × rate /
        // |multiplier| is 10 each time (0.01 / 1, 0.1 / 10, 1 / 100).
        row.SetCellText(kAmountCurrency, u"1000.00");
        row.SetCellText(kAmount, u"10.00");
        logic->ProcessImportedRow(ContBase::kTransactionsId, &row);
        EXPECT_EQ(Text(row.CellText(kAmount)), "10.00");
        EXPECT_EQ(Text(row.CellText(kMultiplier)), c.storedMultiplier);
        EXPECT_EQ(Text(row.CellText(kRate)), c.rate);

        // The stored rate and multiplier are copied into a rates-table row and converted back
        // through a separate path. Getting 10.00 again shows the pair holds for the row's amounts.
        RowRecord applied;
        applied.SetCellText(ExchangeRateColumns::kMultiplier, row.CellText(kMultiplier));
        applied.SetCellText(ExchangeRateColumns::kRate, row.CellText(kRate));
        CStringW back;
        ASSERT_TRUE(ConvertToReference(2, 1, applied, row.CellText(kAmountCurrency), back));
        EXPECT_EQ(Text(back), "10.00");

        // The imported record is analysed like a typed row; rateNotCalculated must be false, so
        // the check does not complain about the rate.
        TipoMovDoppia analysis;
        logic->AnalyseTransactionRow(-1, row, analysis);
        EXPECT_FALSE(analysis.rateNotCalculated);
        EXPECT_EQ(analysis.rowState, RowRecord::kStateNormal);
    }
}

// After F9 a recheck finds every cell as it was.
TEST_F(DoubleEntryCurrencyTest, ARecheckAfterARecalculationChangesNoCell) {
    Open();
    TypeLoan();
    Type(transactions, {{kDate, "20240111"},
                        {kDebitAccount, "1100"},
                        {kCreditAccount, "1000"},
                        {kTransactionCurrency, "USD"},
                        {kAmountCurrency, "33.33"}});
    // With USD as second currency and a moved rate, the recalculation has currency2 balances and
    // exchange differences to write, so the snapshot covers revalued cells too.
    logic->GetProperties().currency2 = u"USD";
    SetUsdRate("1.10");
    logic->RecalculateAll();
    // Records every non-empty cell in columns 1000 to 1499 with its row and column. Any cell a
    // recheck adds, clears or rewrites in that range then shows up as a difference.
    auto snapshot = [](const ODTabDati* table) {
        std::vector<std::string> cells;
        for (int i = 0; i < table->GetRowCount(); ++i)
            for (int column = 1000; column < 1500; ++column) {
                // The balances by period of Accounts are a recheck's own work,
                // which a recalculation leaves alone; they are not compared here.
                if (table->GetUnitId() == ContBase::kAccountsId && column >= 1030 && column <= 1034) continue;
                CStringW text;
                table->GetCellText(i, column, text);
                if (text.HasText())
                    cells.push_back(std::to_string(i) + "/" + std::to_string(column) + "=" + Text(text));
            }
        return cells;
    };
    const auto accountsBefore = snapshot(accounts);
    const auto transactionsBefore = snapshot(transactions);
    // An empty snapshot would let the comparison pass without testing anything.
    ASSERT_FALSE(accountsBefore.empty());
    logic->RecheckAll();
    EXPECT_EQ(snapshot(accounts), accountsBefore);
    EXPECT_EQ(snapshot(transactions), transactionsBefore);
}

// 9030 books the loss of the loan as one undo step and shows the new row.
TEST_F(DoubleEntryCurrencyTest, TheExchangeDifferenceIsBookedAsOneUndoStep) {
    Open();
    // The history gets room for steps before the booking, so both the step count and the later
    // Undo can be checked.
    document->GetUndoHistory().SetMaximum(10);
    TypeLoan();
    SetUsdRate("1.00");
    logic->RecalculateAll();
    const int before = transactions->GetRowCount();
    // Without a window nothing happens.
    logic->ExecuteOwnCommand(ContDoppia::kCmdExchangeRateVariation);
    // With no active window the command must add no row.
    EXPECT_EQ(transactions->GetRowCount(), before);

    // With an active window, a Yes answer and a scripted date, the command books the differences
    // as rows dated with that date.
    RecordingWindow& window = ActiveWindow();
    Answering(true);
    prompts.ScriptDate(u"20241231");
    const int undoBefore = document->GetUndoHistory().GetUndoCount();
    ASSERT_TRUE(logic->ExecuteOwnCommand(ContDoppia::kCmdExchangeRateVariation));
    ASSERT_EQ(transactions->GetRowCount(), before + 1);
    // The loan's 20.00 loss is booked in CHF, debiting 6900 and crediting 2000. The description
    // joins the kind of difference with the account's description.
    EXPECT_EQ(RowTexts(before), (std::vector<std::string>{"20241231", "6900", "2000",
                                                          "Exchange rate loss Loan USD", "20.00", "CHF"}));
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), undoBefore + 1);
    // The booking is one step with the name text 5335, and the window is moved to the new row.
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 5335);
    ASSERT_FALSE(window.opened.empty());
    EXPECT_EQ(window.opened.back().unitId, ContBase::kTransactionsId);
    EXPECT_EQ(window.opened.back().row, before);
    // The booking brings Balance to the revalued -100.00, so the difference, the flag and the
    // file-information item all clear together.
    EXPECT_EQ(AccountCell("2000", kBalance), "-100.00");
    EXPECT_EQ(AccountCell("2000", kExchangeDifference), "");
    EXPECT_FALSE(logic->HasUnregisteredExchangeDifferences());
    EXPECT_FALSE(FileInfoHas(kUnbookedDifferenceItem));

    // Nothing left to book: 9437.
    prompts.ClearAsked();
    // With nothing left to book, the only box asked is 9437, and no row is added.
    logic->ExecuteOwnCommand(ContDoppia::kCmdExchangeRateVariation);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(Text(prompts.Asked()[0].text), Text(document->GetLangText(9437)));
    EXPECT_EQ(transactions->GetRowCount(), before + 1);

    // Undoing the single step removes the row and brings back both the -80.00 balance and the
    // 20.00 unbooked difference.
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(transactions->GetRowCount(), before);
    EXPECT_EQ(AccountCell("2000", kBalance), "-80.00");
    EXPECT_EQ(AccountCell("2000", kExchangeDifference), "20.00");
}

// Differences that cancel still give one row per account, in Accounts order.
TEST_F(DoubleEntryCurrencyTest, CancellingDifferencesGiveOneRowPerAccount) {
    Open();
    TypeLoan();
    Type(transactions, {{kDate, "20240111"},
                        {kDebitAccount, "1100"},
                        {kCreditAccount, "1000"},
                        {kTransactionCurrency, "USD"},
                        {kAmountCurrency, "100"}});
    SetUsdRate("1.00");
    logic->RecalculateAll();
    // The gain and the loss cancel, so before booking neither 6800 nor 6900 shows anything.
    EXPECT_EQ(AccountCell("6800", kBalanceCalculated), "");
    EXPECT_EQ(AccountCell("6900", kBalanceCalculated), "");
    const int before = transactions->GetRowCount();
    ActiveWindow();
    Answering(true);
    prompts.ScriptDate(u"20241231");
    // This yields two rows, not none. The gain of 1100 is booked debit 1100, credit 6800, before
    // the loss of 2000, in the order of Accounts, where 1100 comes first.
    ASSERT_TRUE(logic->ExecuteOwnCommand(ContDoppia::kCmdExchangeRateVariation));
    ASSERT_EQ(transactions->GetRowCount(), before + 2);
    EXPECT_EQ(RowTexts(before), (std::vector<std::string>{"20241231", "1100", "6800",
                                                          "Exchange rate profit Bank USD", "20.00", "CHF"}));
    EXPECT_EQ(RowTexts(before + 1),
              (std::vector<std::string>{"20241231", "6900", "2000", "Exchange rate loss Loan USD", "20.00",
                                        "CHF"}));
}

TEST_F(DoubleEntryCurrencyTest, TheQuestionsOf9030CanStopIt) {
    struct Case {
        const char* name;
        bool profitLossAccounts;
        bool imbalance;
        std::vector<int> answers; // to the Yes/No boxes, in order
        bool dateCancelled;
        std::vector<int> asked; // text ids of the boxes
        int rowsAdded;
    } cases[] = {
        {"imbalance, No", true, true, {PromptService::kNo}, false, {9439}, 0},
        {"imbalance, Yes", true, true, {PromptService::kYes}, false, {9439, 3138}, 1},
        {"accounts missing, No", false, false, {PromptService::kNo}, false, {9438}, 0},
        {"date cancelled", true, false, {}, true, {3138}, 0},
    };
    // An unbalanced row makes the command ask 9439 first, and No stops it there. A missing loss
    // account asks 9438, and No stops it there. Each case that reaches the date shows 3138 among
    // the asked texts, and cancelling the date books nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // The code is cleared instead of using Open(false), so the accounts stay in Accounts but
        // the properties name no loss account.
        if (!c.profitLossAccounts) logic->GetProperties().exchangeLossAccount.Clear();
        TypeLoan();
        // A debit-only row of 5 makes the file's debit and credit differ.
        if (c.imbalance) Type(transactions, {{kDate, "20240112"}, {kDebitAccount, "1000"}, {kAmount, "5"}});
        SetUsdRate("1.00");
        logic->RecalculateAll();
        const int before = transactions->GetRowCount();
        ActiveWindow();
        Answering(true);
        prompts.ClearAsked();
        for (int answer : c.answers)
            prompts.ScriptAnswer(answer);
        // Scripted only where the date is asked: the script outlives a case.
        if (c.dateCancelled)
            prompts.ScriptDateCancel();
        else if (c.rowsAdded > 0)
            prompts.ScriptDate(u"20241231");
        logic->ExecuteOwnCommand(ContDoppia::kCmdExchangeRateVariation);
        std::vector<int> asked;
        // Only these four texts are picked out of all the prompts, matched by language text, in
        // the order they were asked.
        for (const auto& question : prompts.Asked())
            for (int id : {9437, 9438, 9439, 3138})
                if (Text(question.text) == Text(document->GetLangText(id))) asked.push_back(id);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(transactions->GetRowCount(), before + c.rowsAdded);
    }
}

// 5018: the run of rows that leaves debit and credit unbalanced.
TEST_F(DoubleEntryCurrencyTest, TheDifferenceSearchReportsUnbalancedRuns) {
    using Rows = std::vector<Cells>;
    struct Case {
        const char* name;
        Rows rows;
        std::string reported; // "" when 5266
        int atRow;
        std::string subject;
    } cases[] = {
        {"one debit-only row",
         {{{kDate, "20240101"}, {kDebitAccount, "1000"}, {kCreditAccount, "6800"}, {kAmount, "50"}},
          {{kDate, "20240102"}, {kDebitAccount, "1000"}, {kAmount, "100"}},
          {{kDate, "20240103"}, {kDebitAccount, "1000"}, {kCreditAccount, "6800"}, {kAmount, "30"}}},
         "Possible difference (from row: 2  - to row: 2)",
         1,
         "100.00"},
        {"two rows that cancel",
         {{{kDate, "20240101"}, {kDebitAccount, "1000"}, {kAmount, "100"}},
          {{kDate, "20240101"}, {kCreditAccount, "6800"}, {kAmount, "100"}},
          {{kDate, "20240103"}, {kDebitAccount, "1000"}, {kCreditAccount, "6800"}, {kAmount, "30"}}},
         "",
         -1,
         ""},
        {"open at the end",
         {{{kDate, "20240101"}, {kDebitAccount, "1000"}, {kCreditAccount, "6800"}, {kAmount, "50"}},
          {{kDate, "20240102"}, {kDebitAccount, "1000"}, {kAmount, "100"}},
          {{kDate, "20240103"}, {kCreditAccount, "6800"}, {kAmount, "30"}}},
         "Possible difference (from row: 2  - to row: 3)",
         1,
         "70.00"},
    };
    // Row numbers in the message text count from 1, while the message row and the window row count
    // from 0, so the second row appears as row 2 and index 1. In the last case rows 2 to 3 leave
    // 100 debit less 30 credit open, so 70.00 is named; the two rows that cancel give 5266 and
    // open nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (const Cells& row : c.rows)
            Type(transactions, row);
        RecordingWindow& window = ActiveWindow();
        messages.Clear(true);
        ASSERT_TRUE(logic->ExecuteOwnCommand(ContDoppia::kCmdSearchTransactionDifference));
        std::vector<const MessageRecord*> found;
        for (int i = 0; i < messages.GetCount(); ++i) {
            const MessageRecord* record = messages.GetMessage(i);
            // Only 5265 (a run found) and 5266 (none found) are counted, and each search must give
            // exactly one of them.
            if (record->helpId == 5265 || record->helpId == 5266) found.push_back(record);
        }
        ASSERT_EQ(found.size(), 1u);
        if (c.reported.empty()) {
            EXPECT_EQ(found[0]->helpId, 5266);
            EXPECT_TRUE(window.opened.empty());
            continue;
        }
        EXPECT_EQ(found[0]->helpId, 5265);
        EXPECT_EQ(Text(found[0]->text), c.reported);
        EXPECT_EQ(found[0]->row, c.atRow);
        EXPECT_EQ(Text(found[0]->subject), c.subject);
        ASSERT_FALSE(window.opened.empty());
        EXPECT_EQ(window.opened.back().row, c.atRow);
    }
}

// The info pane under the cursor in a multi-currency file.

std::string PlacedText(const RecordingInfoPane& pane, int line, int start, int width) {
    const RecordingInfoPane::Entry* entry = pane.At(line, start);
    if (!entry) return "<none>";
    return entry->width == width ? entry->heading : "<width " + std::to_string(entry->width) + ">";
}

TEST_F(DoubleEntryCurrencyTest, TheInfoPaneShowsTheCurrencyColumnsOfAForeignAccountOnly) {
    Open();
    const int row = Type(transactions, {{kDate, "20240110"},
                                        {kDebitAccount, "1100"},
                                        {kCreditAccount, "1000"},
                                        {kTransactionCurrency, "USD"},
                                        {kAmountCurrency, "100"}});
    ASSERT_EQ(Cell(transactions, row, kAmount), "80.00");
    ASSERT_EQ(AccountCell("1100", kBalanceCurrency), "100.00");
    RecordingInfoPane pane;
    // The cursor is on the amount in currency. The pane line with text 9455 is found, and the two
    // lines after it are read as the debit and the credit account.
    logic->UpdateInfoPane(ContBase::kTransactionsId, row, kAmountCurrency);
    const int hint = pane.LineOfText(TextToUtf8(LoadLangString(9455)));
    ASSERT_GE(hint, 0);
    const int debit = hint + 1;
    const int credit = hint + 2;
    // The foreign account 1100 shows its code, the basic 80.00, then USD and two currency amounts
    // at starts 89, 99 and 116, both 100.00 after this single row.
    EXPECT_EQ(PlacedText(pane, debit, 1, 15), "1100");
    EXPECT_EQ(PlacedText(pane, debit, 55, 16), "80.00");
    EXPECT_EQ(PlacedText(pane, debit, 89, 8), "USD");
    EXPECT_EQ(PlacedText(pane, debit, 99, 16), "100.00");
    EXPECT_EQ(PlacedText(pane, debit, 116, 16), "100.00");
    // The CHF account 1000 shows only its basic -80.00; nothing is placed at its currency starts.
    EXPECT_EQ(PlacedText(pane, credit, 1, 15), "1000");
    EXPECT_EQ(PlacedText(pane, credit, 55, 16), "-80.00");
    for (int start : {89, 99, 116})
        EXPECT_EQ(pane.At(credit, start), nullptr) << "a basic-currency account has no currency columns";

    const struct {
        int column;
        int hint;
    } hints[] = {{kTransactionCurrency, 9455}, {kAmountCurrency, 9455}, {kRate, 9457}, {kAmount, 9456}};
    for (const auto& [column, expected] : hints) {
        logic->UpdateInfoPane(ContBase::kTransactionsId, row, column);
        EXPECT_EQ(pane.LineOfText(TextToUtf8(LoadLangString(expected))), 0) << column;
    }
}

TEST_F(DoubleEntryCurrencyTest, TheInfoPaneOfAccountsAndRatesNamesTheirCurrency) {
    Open();
    CStringW description(u"US dollar");
    // The USD rate row gets a description, and RecheckAll runs before the pane of account 1100 is
    // read.
    ASSERT_TRUE(rates->SetCellText(usdRate, 1011, description));
    logic->RecheckAll();
    RecordingInfoPane pane;
    logic->UpdateInfoPane(ContBase::kAccountsId, Account("1100"), kDescription);
    ASSERT_FALSE(pane.entries.empty());
    // The last entry links the account to its currency: heading USD, body the rate row's
    // description, with no red entries.
    EXPECT_EQ(pane.entries.back().kind, "linked");
    EXPECT_EQ(pane.entries.back().heading, "USD");
    EXPECT_EQ(pane.entries.back().body, "US dollar");
    EXPECT_EQ(pane.Count("red"), 0);

    // The Opening hints sit on OpeningCurrency in a multi-currency file.
    logic->UpdateInfoPane(ContBase::kAccountsId, Account("1100"), kOpeningCurrency);
    EXPECT_GE(pane.LineOfText(TextToUtf8(LoadLangString(5277))), 0);
    // On column 1024 of the same account, the hint 5277 must be absent.
    logic->UpdateInfoPane(ContBase::kAccountsId, Account("1100"), 1024);
    EXPECT_EQ(pane.LineOfText(TextToUtf8(LoadLangString(5277))), -1);

    // JPY has no rate row, so the new account's pane flags it with a red 9400 entry headed JPY.
    const int yen = Type(accounts, {{kAccount, "1200"}, {kBClass, "1"}, {kCurrency, "JPY"}});
    logic->UpdateInfoPane(ContBase::kAccountsId, yen, kDescription);
    const int missing = pane.LineOf("red", 9400);
    ASSERT_GE(missing, 0);
    EXPECT_EQ(pane.entries[size_t(missing)].heading, "JPY");

    // A dated rate row is only a record: the warning says so.
    logic->UpdateInfoPane(ContBase::kExchangeRatesId, usdRate, kRateRate);
    // An undated USD row gives the rate cell no entries. Once the row has a date, the pane shows
    // exactly one entry, a blue 7433 on the first line.
    EXPECT_TRUE(pane.entries.empty());
    CStringW date(u"20240101");
    ASSERT_TRUE(rates->SetCellText(usdRate, 1019, date));
    logic->UpdateInfoPane(ContBase::kExchangeRatesId, usdRate, kRateRate);
    EXPECT_EQ(pane.LineOf("blue", 7433), 0);
    EXPECT_EQ(pane.entries.size(), 1u);
}

// F6 in a currency column of the loan row: each command one undo step "Edit";
// one that cannot convert changes nothing and records no step.
TEST_F(DoubleEntryCurrencyTest, F6CompletesTheCurrencyColumnsFromTheCell) {
    struct Case {
        const char* name;
        int column;
        const char* text;
        const char* rate; // the USD rate row; null keeps 1.25
        bool done;
        std::vector<std::string> after; // currency, amount in currency, rate, multiplier, amount
    };
    const std::vector<std::string> loan{"USD", "100.00", "1.25", "", "80.00"};
    const Case cases[] = {
        {"amount in currency", kAmountCurrency, "200", nullptr, true, {"USD", "200.00", "1.25", "", "160.00"}},
        {"currency typed small", kTransactionCurrency, "usd", nullptr, true, loan},
        {"basic currency", kTransactionCurrency, "CHF", nullptr, true, {"CHF", "100.00", "1", "", "100.00"}},
        {"currency without a rate row", kTransactionCurrency, "JPY", nullptr, false, loan},
        {"rate row at zero", kTransactionCurrency, "USD", "0", false, loan},
        {"amount in currency at rate zero", kAmountCurrency, "200", "0", false, loan},
        {"amount in currency zero", kAmountCurrency, "0", nullptr, false, loan},
        {"rate typed", kRate, "2", nullptr, true, {"USD", "100.00", "2.000000000000", "", "50.00"}},
        {"rate unreadable", kRate, "abc", nullptr, false, loan},
        {"amount typed", kAmount, "50", nullptr, true, {"USD", "100.00", "2.000000000000", "", "50.00"}},
        {"amount zero", kAmount, "", nullptr, false, loan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loan is typed fresh at 1.25 in each case, and the USD rate is changed only for cases
        // that give one, so F6 meets the loan as typed.
        Open();
        ActiveWindow();
        const int row = TypeLoan();
        ASSERT_EQ(Cell(transactions, row, kAmount), "80.00");
        if (c.rate) SetUsdRate(c.rate);
        StoriaUndo& history = document->GetUndoHistory();
        const int steps = history.GetUndoCount();
        CellCommandRequest request;
        request.commandId = 1;
        request.tableId = ContBase::kTransactionsId;
        request.row = row;
        request.column = c.column;
        request.cellText = Utf8ToText(c.text);
        // 200 USD gives 200 / 1.25 = 160.00. CHF sets rate 1 and amount 100.00. A typed rate 2
        // gives 100 / 2 = 50.00, and a typed amount 50 gives rate 100 / 50 = 2 with twelve
        // decimals. JPY without a rate row, a zero rate or amount, an empty amount and unreadable
        // text leave the loan as typed and return false.
        EXPECT_EQ(logic->ExecuteCellCommand(request), c.done);
        EXPECT_EQ((std::vector<std::string>{Cell(transactions, row, kTransactionCurrency),
                                            Cell(transactions, row, kAmountCurrency), Cell(transactions, row, kRate),
                                            Cell(transactions, row, kMultiplier), Cell(transactions, row, kAmount)}),
                  c.after);
        // A change is exactly one undo step named 3337, and a refusal records none.
        EXPECT_EQ(history.GetUndoCount(), steps + (c.done ? 1 : 0));
        if (c.done) {
            EXPECT_EQ(history.TopUndo()->GetName(), 3337);
        }
    }
}

// A foreign-currency row whose basic amount is emptied gets it back from its
// amount in currency at its own rate, so its currency amount is never posted
// without the basic one; a rate typed over the completed row is the row's
// error, reported once per change.
TEST_F(DoubleEntryCurrencyTest, AnEmptiedBasicAmountIsComputedAgainAtTheRowsRate) {
    struct Case {
        const char* name;
        const char* typedRate; // typed into the row before the amount is emptied; null: none
        const char* rate;      // the row's rate after
        const char* amount;    // recomputed
        const char* balance;   // of account 2000
    } cases[] = {
        {"rate of the table", nullptr, "1.25", "80.00", "-80.00"},
        {"rate typed", "1.28", "1.280000000000", "78.13", "-78.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const int row = TypeLoan();
        ASSERT_EQ(Cell(transactions, row, kAmount), "80.00");
        if (c.typedRate) {
            messages.Clear(true);
            CStringW rate = Utf8ToText(c.typedRate);
            // The typed 1.28 leaves the 80.00 as it was, puts the row in error and raises 5377
            // exactly once.
            ASSERT_TRUE(transactions->SetCellText(row, kRate, rate));
            EXPECT_EQ(Cell(transactions, row, kAmount), "80.00") << "a typed rate changes no amount";
            EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateError);
            int reported = 0;
            for (int i = 0; i < messages.GetCount(); ++i)
                reported += messages.GetMessage(i)->helpId == 5377;
            EXPECT_EQ(reported, 1);
        }
        CStringW empty;
        // Emptying the amount recomputes it from 100 USD at the row's own rate: 100 / 1.25 =
        // 80.00, or 100 / 1.28 = 78.125 shown as 78.13. The row then leaves the error state.
        ASSERT_TRUE(transactions->SetCellText(row, kAmount, empty));
        EXPECT_EQ(Cell(transactions, row, kAmount), c.amount);
        EXPECT_EQ(Cell(transactions, row, kRate), c.rate);
        EXPECT_EQ(Cell(transactions, row, kAmountCurrency), "100.00");
        EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), RowRecord::kStateNormal);
        // As posted by the hooks, and as a recalculation finds it.
        EXPECT_EQ(AccountCell("2000", kBalance), c.balance);
        EXPECT_EQ(AccountCell("2000", kBalanceCurrency), "-100.00");
        logic->RecalculateAll();
        EXPECT_EQ(AccountCell("2000", kBalance), c.balance);
        EXPECT_EQ(AccountCell("1000", kBalance), std::string(c.balance).substr(1));
    }

    // A row in the basic currency gets its amount back the same way; one
    // without an amount in currency stays empty.
    Open();
    const int chf = Type(transactions, {{kDate, "20240111"},
                                        {kDebitAccount, "1000"},
                                        {kCreditAccount, "6800"},
                                        {kTransactionCurrency, "CHF"},
                                        {kAmountCurrency, "30"}});
    // A CHF row with 30 in currency converts at rate 1 to 30.00.
    ASSERT_EQ(Cell(transactions, chf, kAmount), "30.00");
    const int plain = Type(transactions, {{kDate, "20240111"}, {kDebitAccount, "1000"}, {kAmount, "5"}});
    CStringW empty;
    ASSERT_TRUE(transactions->SetCellText(chf, kAmount, empty));
    // Emptying the CHF row's amount brings the 30.00 back from its amount in currency.
    EXPECT_EQ(Cell(transactions, chf, kAmount), "30.00");
    ASSERT_TRUE(transactions->SetCellText(plain, kAmount, empty));
    // A row with only a basic amount has nothing to recompute from, so its amount and rate stay
    // empty.
    EXPECT_EQ(Cell(transactions, plain, kAmount), "");
    EXPECT_EQ(Cell(transactions, plain, kRate), "");
}

TEST_F(DoubleEntryCurrencyTest, F6InAnAccountCellSwapsTheAccountsAsOneStep) {
    // Each kind builds its own accounting by setting the fixture pointers directly instead of
    // calling Open, so no rate rows or currencies are involved.
    for (int kind : {130, 100}) {
        SCOPED_TRACE(kind);
        logic = NewAccounting(kind);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        Type(accounts, {{kAccount, "1000"}, {kBClass, "1"}});
        Type(accounts, {{kAccount, "3000"}, {kBClass, "3"}});
        // Debiting 3000 with 40 gives balances of +40 on 3000 and -40 on 1000 before the swap; the
        // swap reverses both signs.
        const int row =
            Type(transactions, {{kDate, "20240110"}, {kDebitAccount, "3000"}, {kCreditAccount, "1000"}, {kAmount, "40"}});
        CellCommandRequest request;
        request.commandId = 1;
        request.tableId = ContBase::kTransactionsId;
        request.row = row;
        request.column = kDebitAccount;
        // Without an active window nothing happens.
        EXPECT_FALSE(logic->ExecuteCellCommand(request));
        // In the second iteration ActiveWindow builds a new window for the new document; the
        // original list saved by the first call is kept for TearDown.
        ActiveWindow();
        const int steps = document->GetUndoHistory().GetUndoCount();
        ASSERT_TRUE(logic->ExecuteCellCommand(request));
        EXPECT_EQ(Cell(transactions, row, kDebitAccount), "1000");
        EXPECT_EQ(Cell(transactions, row, kCreditAccount), "3000");
        EXPECT_EQ(AccountCell("1000", kBalance), "40.00");
        EXPECT_EQ(AccountCell("3000", kBalance), "-40.00");
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);
        // The swap is one undo step, and undoing it puts 3000 back on the debit side with its +40
        // balance.
        ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
        EXPECT_EQ(Cell(transactions, row, kDebitAccount), "3000");
        EXPECT_EQ(AccountCell("3000", kBalance), "40.00");
        // Other columns and tables are not this command's (the Description
        // has the base's own F6, the memorized texts; 1110 has none).
        request.column = 1110;
        EXPECT_FALSE(logic->ExecuteCellCommand(request));
        request.column = kDebitAccount;
        // With the same column, a request for the Accounts table is refused.
        request.tableId = ContBase::kAccountsId;
        EXPECT_FALSE(logic->ExecuteCellCommand(request));
    }
}

} // namespace
