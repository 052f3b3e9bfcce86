// The checks of double-entry account and transaction rows: their flags, row
// states and messages, and the currency checks with a converter that knows rates.

#include "AccountingDocumentFixture.h"

#include "accounting/CurrencyConverter.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "core/AmountDecimal.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Reported = std::vector<std::pair<int, std::string>>;

// Accounts.
constexpr int kGroup = 1010;
constexpr int kAccount = 1011;
constexpr int kBClass = 1013;
constexpr int kGr = 1014;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kCurrency = 1050;
constexpr int kOpeningCurrency = 1051;
constexpr int kDebitCurrency = 1060;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kTransactionCurrency = 1370;
constexpr int kAmountCurrency = 1371;
constexpr int kRate = 1372;
constexpr int kMultiplier = 1373;
constexpr int kVatCode = 1111;

// Rates of a fixed table: USD 0.9 (0.8 to 1.0), EUR 1.1 fixed; amounts are
// rate * amount / multiplier with two decimals. This multiplies into the
// basic currency, the opposite of the file's converter: it serves only the
// tests of the analysis flags, never the direction of a conversion.
class FixedRatesConverter : public CurrencyConverter {
public:
    // Convert reads cell 1013 as the multiplier, 1014 as the rate for ConvertToBasic and
    // ConvertFromBasic, and 1015 for the opening rate.
    bool GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) override {
        // The row is reset first, so cells from an earlier lookup cannot carry over. Any currency
        // other than USD or EUR returns false and counts as unknown.
        rateRow = RowRecord();
        if (currency == u"USD") {
            rateRow.SetCellText(1013, u"1");
            rateRow.SetCellText(1014, u"0.9");
            rateRow.SetCellText(1015, u"0.8");
            rateRow.SetCellText(1016, u"0.8");
            rateRow.SetCellText(1017, u"1.0");
            return true;
        }
        if (currency == u"EUR") {
            rateRow.SetCellText(1013, u"1");
            rateRow.SetCellText(1014, u"1.1");
            rateRow.SetCellText(1020, u"1");
            return true;
        }
        return false;
    }
    // For USD, an amount of 100 at rate 0.9 with multiplier 1 gives 90.00.
    bool ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override {
        return Convert(rateRow, 1014, amount, out, false);
    }
    bool ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                     CStringW& out) override {
        return Convert(rateRow, 1015, amount, out, false);
    }
    bool ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) override {
        return Convert(rateRow, 1014, amount, out, true);
    }
    // No rounding is done here, because Convert has already produced two decimals.
    void RoundToBasicDecimals(const CStringW& amount, CStringW& out) override { out = amount; }
    // These overrides do nothing, so the analysis sees only the cells the tests typed, and no
    // revaluation changes the balances.
    void CompleteTransactionCurrency(RowRecord&, const TipoMovDoppia&) override {}
    void CompleteImportedTransactionCurrency(RowRecord&, const TipoMovDoppia&) override {}
    void RevalueForeignCurrencyAccounts(ODTabDati*, bool) override {}

private:
    static bool Convert(const RowRecord& rateRow, int rateColumn, const CStringW& amount, CStringW& out,
                        bool fromBasic) {
        CStringW rateText, multiplierText;
        rateRow.GetCellText(rateColumn, rateText);
        rateRow.GetCellText(1013, multiplierText);
        AmountDecimal value, rate, multiplier;
        amount.ToDecimal(value);
        rateText.ToDecimal(rate);
        multiplierText.ToDecimal(multiplier);
        // A zero multiplier is replaced by 1. The fromBasic branch would otherwise divide by it,
        // and ToBasic would turn every amount into zero.
        if (multiplier.IsZero()) multiplier.SetOne();
        if (fromBasic) {
            value *= multiplier;
            value /= rate;
        } else {
            value *= rate;
            value /= multiplier;
        }
        out.SetDecimal(value, 2, 1, false);
        return true;
    }
};

class DoubleEntryRowAnalysisTest : public AccountingDocumentFixture {
protected:
    // Unlike the posting tests, this Open reads no Totals table.
    void Open(int kind) {
        logic = NewAccounting(kind);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        ASSERT_TRUE(accounts && transactions);
        ClearRows(accounts);
        ClearRows(transactions);
        messages.Clear(true);
    }

    int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
        return row;
    }

    // Text ids and subjects reported at the row, oldest first.
    Reported Messages(int row) const {
        Reported out;
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const MessageRecord* record = messages.GetMessage(i);
            if (record->row == row) out.push_back({record->helpId, TextToUtf8(record->subject)});
        }
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
};

TEST_F(DoubleEntryRowAnalysisTest, AccountRowsAreCheckedAgainstTheirClassAndGroup) {
    Open(100);
    struct Case {
        const char* name;
        Cells cells;
        // The expected state 0 means a clean row. The states 1 and 2 go with the reported cases,
        // and class 10, groups and missing accounts all take 2.
        int state;
        Reported expected;
    } cases[] = {
        {"plain account", {{kAccount, "1000"}, {kBClass, "1"}}, 0, {}},
        {"class 7 is a Totals key", {{kAccount, "1001"}, {kBClass, "7"}}, 0, {}},
        {"class 10 is not", {{kAccount, "1002"}, {kBClass, "10"}}, 2, {{9506, "10"}}},
        {"no class with an opening", {{kAccount, "1003"}, {kOpening, "5.00"}}, 1, {{9513, ""}}},
        {"no class without amounts", {{kAccount, "1004"}}, 0, {}},
        {"group with class", {{kGroup, "G1"}, {kBClass, "1"}}, 2, {{9505, "G1"}}},
        {"cost centre with class", {{kAccount, ".C1"}, {kBClass, "3"}}, 2, {{9502, ""}}},
        {"group and own Gr", {{kGroup, "G2"}, {kGr, "G2"}}, 2, {{5353, "G2"}}},
        {"opening without account", {{kOpening, "1.00"}}, 2, {{5367, ""}}},
    };
    // The rows are added in case order, so row index i pairs with cases[i] in the loop below.
    for (const Case& c : cases)
        AddRow(accounts, c.cells);
    for (int row = 0; row < accounts->GetRowCount(); ++row) {
        const Case& c = cases[row];
        TipoContiDoppia analysed;
        ASSERT_TRUE(logic->AnalyseAccountRow(accounts, row, *accounts->GetRows().RowAt(row), analysed))
            << c.name;
        EXPECT_EQ(analysed.rowState, c.state) << c.name;
        // Messages are cleared before reporting, so each case compares only what
        // ReportAccountMessages emits for its own row.
        messages.Clear(true);
        logic->ReportAccountMessages(accounts, analysed);
        EXPECT_EQ(Messages(row), c.expected) << c.name;
    }
    // A null table makes the analysis return false rather than analyse the row.
    EXPECT_FALSE(logic->AnalyseAccountRow(nullptr, 0, RowRecord(), *std::make_unique<TipoContiDoppia>()));
}

// The kind-neutral dispatch of ContBase reaches these analyses only with
// the double-entry records.
TEST_F(DoubleEntryRowAnalysisTest, DispatchTakesOnlyDoubleEntryRecords) {
    Open(100);
    const int account = AddRow(accounts, {{kAccount, "1000"}, {kBClass, "12"}});
    RowRecord accountRow = *accounts->GetRows().RowAt(account);
    TipoContiDoppia own;
    // Class 12 is not valid, and the double-entry record takes the bclassNotValid flag.
    EXPECT_TRUE(logic->AnalyseAccountRowByKind(accounts, account, accountRow, own));
    EXPECT_TRUE(own.bclassNotValid);
    TipoContiBase common;
    // A plain TipoContiBase is refused by the account dispatch.
    EXPECT_FALSE(logic->AnalyseAccountRowByKind(accounts, account, accountRow, common));

    const int row = AddRow(transactions, {{kDate, "20240110"}, {kDebitAccount, "9999"}, {kAmount, "1.00"}});
    RowRecord transactionRow = *transactions->GetRows().RowAt(row);
    TipoMovDoppia mov;
    EXPECT_TRUE(logic->AnalyseTransactionRowByKind(row, transactionRow, mov));
    EXPECT_TRUE(mov.debit.notFound);
    TipoMovBase base;
    // The base transaction record is refused, yet its rowIndex is still set to the row.
    EXPECT_FALSE(logic->AnalyseTransactionRowByKind(row, transactionRow, base));
    EXPECT_EQ(base.rowIndex, row);
}

TEST_F(DoubleEntryRowAnalysisTest, AccountMessagesInTheirOrder) {
    Open(100);
    TipoContiDoppia account;
    // Reset(3) ties the record to row 3, and the report is read back as Messages(3).
    account.Reset(3);
    account.account = u"1000";
    account.group = u"G";
    account.gr = u"H";
    account.currency = u"USD";
    account.bclassText = u"X";
    for (bool* flag :
         {&account.currencyNotFound, &account.rateMissing, &account.costCentreWithBClass,
          &account.duplicateAccount, &account.duplicateGroup, &account.groupAndAccount,
          &account.groupWithBClass, &account.bclassNotValid, &account.grIsOwnGroup, &account.grNotFound,
          &account.openingWithoutAccount, &account.noBClass, &account.profitLossClassInForeignCurrency})
        *flag = true;
    logic->ReportAccountMessages(accounts, account);
    // The expected messages follow the flag order above. Their subjects come from currency,
    // account, group, gr or bclassText, and some messages carry no subject.
    const Reported expected = {{9400, "USD"}, {9501, "USD"},  {9502, ""},  {5351, "1000"},
                               {5349, "G"},   {5354, "1000"}, {9505, "G"}, {9506, "X"},
                               {5353, "H"},   {5352, "H"},    {5367, ""},  {9513, ""}};
    EXPECT_EQ(Messages(3), expected);
}

// Every flag of the transaction reaches its message, after the common ones,
// and of the three rate findings only the first counts.
TEST_F(DoubleEntryRowAnalysisTest, TransactionMessagesInTheirOrder) {
    Open(100);
    TipoMovDoppia mov;
    mov.Reset(2);
    mov.currency = u"USD";
    mov.noEntryDate = true;
    mov.debit.key = u"D";
    mov.credit.key = u"C";
    for (bool* flag :
         {&mov.rateNotCalculated, &mov.rateBelowMinimum, &mov.rateAboveMaximum, &mov.currencyNotFound,
          &mov.twoBasicAmounts, &mov.rateWithoutEffect, &mov.notTheFixedRate, &mov.multiplierDiffers})
        *flag = true;
    // Each side reports notFound, noBClass, currencyDiffers, VAT in foreign currency and VAT
    // without account, in that order. These use 9525 to 9529 for the debit and 9530 to 9534 for
    // the credit, with the side's key as subject except for the last.
    for (TipoMovDoppia::Side* side : {&mov.debit, &mov.credit})
        for (bool* flag : {&side->notFound, &side->noBClass, &side->currencyDiffers,
                           &side->vatInForeignCurrency, &side->vatWithoutAccount})
            *flag = true;
    logic->ReportTransactionMessages(transactions, mov);
    const Reported expected = {{5364, ""},  {5377, ""},  {5378, "USD"}, {5382, ""},  {5383, ""},
                               {9525, "D"}, {9529, "D"}, {9526, "D"},   {9527, "D"}, {9528, ""},
                               {9530, "C"}, {9534, "C"}, {9531, "C"},   {9532, "C"}, {9533, ""}};
    EXPECT_EQ(Messages(2), expected);

    messages.Clear(true);
    // With rateNotCalculated cleared, the below-minimum finding 5375 is reported once. The
    // above-maximum finding 5376 is dropped because only the first rate finding counts.
    mov.rateNotCalculated = false;
    logic->ReportTransactionMessages(transactions, mov);
    EXPECT_EQ(CountMessages(5375), 1);
    EXPECT_EQ(CountMessages(5376), 0);
}

TEST_F(DoubleEntryRowAnalysisTest, TransactionSidesAndVatChecks) {
    Open(110);
    // Account 5000 gets an empty class, which the "credit without class" case relies on.
    for (const auto& [account, bclass] : {std::pair{"1000", "1"}, {"2200", "2"}, {"4000", "4"}, {"5000", ""}})
        Type(accounts, {{kAccount, account}, {kBClass, bclass}});
    ODTabDati* codes = logic->GetVatCodes();
    ClearRows(codes);
    Type(codes, {{1011, "V22"}, {1016, "22"}, {1017, "2200"}});
    messages.Clear(true);

    struct Case {
        const char* name;
        Cells cells;
        int state;
        Reported expected;
    } cases[] = {
        {"complete", {{kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "10"}}, 0, {}},
        {"debit not found",
         {{kDebitAccount, "9999"}, {kCreditAccount, "4000"}, {kAmount, "10"}},
         2,
         {{9525, "9999"}}},
        {"segment of a known account", {{kDebitAccount, "1000:A"}, {kAmount, "10"}}, 0, {}},
        {"credit without class",
         {{kDebitAccount, "1000"}, {kCreditAccount, "5000"}, {kAmount, "10"}},
         1,
         {{9534, "5000"}}},
        {"VAT without debit account",
         {{kCreditAccount, "1000"}, {kAmount, "122"}, {kVatCode, "V22"}},
         1,
         {{9528, ""}}},
        {"recoverable VAT on a revenue",
         {{kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "122"}, {kVatCode, "V22"}},
         1,
         {{5407, ""}}},
        {"VAT account used twice",
         {{kDebitAccount, "2200"}, {kCreditAccount, "1000"}, {kAmount, "122"}, {kVatCode, "V22"}},
         1,
         {{5409, ""}}},
        {"VAT code not found",
         {{kDebitAccount, "1000"}, {kAmount, "10"}, {kVatCode, "V99"}},
         2,
         {{5350, "V99"}}},
    };
    for (const Case& c : cases) {
        Cells cells = c.cells;
        // The date is put in front of every case, so the missing-date check never adds its
        // message.
        cells.insert(cells.begin(), {kDate, "20240110"});
        const int row = Type(transactions, cells);
        TipoMovDoppia mov;
        ASSERT_TRUE(logic->AnalyseTransactionRow(row, *transactions->GetRows().RowAt(row), mov));
        EXPECT_EQ(mov.rowState, c.state) << c.name;
        // The analysis also writes its state into the table row itself, not only into mov.
        EXPECT_EQ(transactions->GetRows().RowAt(row)->GetState(), c.state) << c.name;
        messages.Clear(true);
        logic->ReportTransactionMessages(transactions, mov);
        EXPECT_EQ(Messages(row), c.expected) << c.name;
    }
}

// With rates known, the typed rate and amounts are checked against them and
// a side in another currency is not posted.
TEST_F(DoubleEntryRowAnalysisTest, ForeignCurrencyChecksWithKnownRates) {
    Open(120);
    // With this converter, USD has rates, so the rate and amount checks have values to compare
    // against.
    logic->SetCurrencyConverter(std::make_unique<FixedRatesConverter>());
    for (const auto& [account, currency] : {std::pair{"1000", "CHF"}, {"1100", "USD"}, {"1200", "EUR"}})
        Type(accounts, {{kAccount, account}, {kBClass, "1"}, {kCurrency, currency}});
    int usdRow = -1;
    ASSERT_TRUE(logic->FindAccount(u"1100", usdRow));
    CStringW opening = u"100";
    // An opening of 100 USD at the opening rate 0.8 gives 80.00, both as the basic opening and as
    // the balance.
    ASSERT_TRUE(accounts->SetCellText(usdRow, kOpeningCurrency, opening));
    EXPECT_EQ(Cell(accounts, usdRow, kOpening), "80.00");
    EXPECT_EQ(Cell(accounts, usdRow, kBalance), "80.00");
    messages.Clear(true);

    struct Case {
        const char* name;
        const char* debit;
        const char* rate;
        const char* amount;
        int state;
        Reported expected;
    } cases[] = {
        {"rate as calculated", "1100", "0.9", "90.00", 0, {}},
        {"rate below minimum", "1100", "0.7", "70.00", 2, {{5375, ""}}},
        {"amount not from the rate", "1100", "0.9", "95.00", 2, {{5377, ""}}},
        {"account in another currency", "1200", "0.9", "90.00", 2, {{9526, "1200"}}},
    };
    for (const Case& c : cases) {
        const int row = AddRow(transactions, {{kDate, "20240110"},
                                              {kDebitAccount, c.debit},
                                              {kCreditAccount, "1000"},
                                              {kTransactionCurrency, "USD"},
                                              {kAmountCurrency, "100.00"},
                                              {kRate, c.rate},
                                              {kMultiplier, "1"},
                                              {kAmount, c.amount}});
        TipoMovDoppia mov;
        logic->AnalyseTransactionRow(row, *transactions->GetRows().RowAt(row), mov);
        EXPECT_EQ(mov.rowState, c.state) << c.name;
        messages.Clear(true);
        logic->ReportTransactionMessages(transactions, mov);
        EXPECT_EQ(Messages(row), c.expected) << c.name;
    }

    // Rows in basic currency: the amount in currency is the amount, and a
    // rate other than 1 has no effect.
    const struct {
        const char* rate;
        const char* amount;
        Reported expected;
    } basicCases[] = {
        {"1", "100.00", {}},
        {"2", "100.00", {{5383, ""}}},
        // The rate's integer part is what counts.
        {"1.5", "100.00", {}},
        {"0.5", "100.00", {{5383, ""}}},
        {"1", "90.00", {{5382, ""}}},
    };
    for (const auto& c : basicCases) {
        const int row = AddRow(transactions, {{kDate, "20240110"},
                                              {kDebitAccount, "1000"},
                                              {kTransactionCurrency, "CHF"},
                                              {kAmountCurrency, "100.00"},
                                              {kRate, c.rate},
                                              {kAmount, c.amount}});
        TipoMovDoppia mov;
        logic->AnalyseTransactionRow(row, *transactions->GetRows().RowAt(row), mov);
        messages.Clear(true);
        logic->ReportTransactionMessages(transactions, mov);
        EXPECT_EQ(Messages(row), c.expected) << c.rate << " " << c.amount;
    }

    // A posted row: basic amount into Balance, the amount in currency into the account's own cells.
    const int posted = 0;
    logic->TransactionRowHook(true, posted, -1);
    EXPECT_EQ(Cell(accounts, usdRow, kBalance), "170.00");
    EXPECT_EQ(Cell(accounts, usdRow, kDebitCurrency), "100.00");
    EXPECT_EQ(Cell(accounts, usdRow, 1052), "200.00");
    // The side in another currency posts nothing into its account.
    int eurRow = -1;
    ASSERT_TRUE(logic->FindAccount(u"1200", eurRow));
    // Row 3 is the "account in another currency" case, whose EUR debit account 1200 is not posted.
    logic->TransactionRowHook(true, 3, -1);
    EXPECT_EQ(Cell(accounts, eurRow, kBalance), "");
}

} // namespace
