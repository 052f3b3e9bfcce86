// "acc_accountcard" and "acc_balanceperiod" in one process on one open
// document: the card or the balances by period are built without a window,
// read back with get_line and get_cell, and the stored options are as before.
#include "AppTestSupport.h"

#include "accounting/ContBase.h"
#include "app/CCmdExecute.h"
#include "core/ContCampo.h"
#include "document/OrvCartella.h"

#include <string>

namespace {

// Account 1000 is debited 100.00 in January and credited 122.00 in February. That gives a card
// balance of 100.00 and then -22.00, and a February begin of 100.00, credit of 122.00 and end of
// -22.00.
const char kScenario[] = R"(document cards.qv2 100.110
currency CHF
period 20240101 20241231
table Accounts
fields Group | Account | Description | BClass | Gr
row | 1000 | Bank | 1 |
row | 2200 | VAT due | 2 |
row | 3000 | Purchases | 3 |
row | 4000 | Sales | 4 |
table VatCodes
fields VatCode | Description | IsDue | AmountType | VatRate | VatAccount
row V22 | Purchases 22 | | 0 | 22 | 2200
table Transactions
fields Date | Doc | Description | AccountDebit | AccountCredit | Amount | VatCode
row 20240131 | 1 | Sale | 1000 | 4000 | 100.00 |
row 20240215 | 2 | Purchase | 3000 | 1000 | 122.00 | V22
)";

class AccountCardCommandTest : public AppTestBase {
protected:
    // Writes the scenario, opens cards.qv2 without showing it and keeps its ContBase action.
    // Either assert ends the test in SetUp if opening fails.
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kScenario);
        Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("cards.qv2"));
        ASSERT_NE(last_.document, nullptr);
        logic = dynamic_cast<ContBase*>(last_.document->GetAction());
        ASSERT_NE(logic, nullptr);
    }

    // Saves the account card options from the properties into a '|'-joined text, so that a test
    // can compare it before and after a command.
    std::string StoredOptions() const {
        SchedaConto_Parametri options(logic->GetProperties().accountCardOptions);
        ContCampo bag;
        options.Save(bag, 0);
        CStringW text;
        bag.JoinValues(text, u'|', true);
        return TextToUtf8(text);
    }
    std::string Line(const std::string& table, const std::string& row) {
        return Answer(Run("cmd=get_line cmd_file=cards.qv2 cmd_table=" + table + " cmd_row=" + row));
    }
    // The pair must be followed by CR LF, so it matches only a whole value: Debit\t100.00 does not
    // match Debit\t100.005.
    static bool Has(const std::string& line, const std::string& pair) {
        return line.find(pair + "\r\n") != std::string::npos;
    }

    ContBase* logic = nullptr;
};

TEST_F(AccountCardCommandTest, TheCardIsReadBackAndTheStoredOptionsStay) {
    const std::string before = StoredOptions();
    // cmd_p1 names the account whose card is built.
    Run("cmd=acc_accountcard cmd_file=cards.qv2 cmd_p1=1000");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);
    EXPECT_EQ(StoredOptions(), before);

    const std::string first = Line("AccountCard", "1");
    EXPECT_TRUE(Has(first, "ContraAccount\t4000")) << first;
    EXPECT_TRUE(Has(first, "Debit\t100.00")) << first;
    EXPECT_TRUE(Has(first, "Balance\t100.00")) << first;
    const std::string second = Line("AccountCard", "2");
    EXPECT_TRUE(Has(second, "ContraAccount\t3000")) << second;
    EXPECT_TRUE(Has(second, "Credit\t122.00")) << second;
    EXPECT_TRUE(Has(second, "Balance\t-22.00")) << second;
    // Row 3 holds the totals: 100.00 debit, 122.00 credit, balance -22.00.
    const std::string totals = Line("AccountCard", "3");
    EXPECT_TRUE(Has(totals, "Debit\t100.00")) << totals;
    EXPECT_TRUE(Has(totals, "Credit\t122.00")) << totals;
    EXPECT_TRUE(Has(totals, "Balance\t-22.00")) << totals;
}

TEST_F(AccountCardCommandTest, TheBalancesOfAPeriodAreReadBack) {
    const std::string before = StoredOptions();
    // Only February is asked for, so January's sale shows up as the begin balance of 100.00.
    Run("cmd=acc_balanceperiod cmd_file=cards.qv2 cmd_p1=Categories period_begin=2024-02-01 "
        "period_end=2024-02-29");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);
    EXPECT_EQ(StoredOptions(), before);
    // Selects the row by Account=1000 instead of by its number.
    auto cell = [&](const char* column) {
        return Answer(Run(std::string("cmd=get_cell cmd_file=cards.qv2 cmd_table=AccountsPeriods "
                                      "cmd_row=Account=1000 cmd_column=") +
                          column));
    };
    EXPECT_EQ(cell("PeriodBegin"), "100.00");
    EXPECT_EQ(cell("PeriodCredit"), "122.00");
    EXPECT_EQ(cell("PeriodEnd"), "-22.00");
}

} // namespace
