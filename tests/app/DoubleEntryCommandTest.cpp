// "calc_all" and "calc_simple" of the command language on an open double-entry
// document: requests run one after another in one process, so "get_cell"
// reads what the recalculation left in the same document.
#include "AppTestSupport.h"

#include "accounting/ContDoppia.h"
#include "app/CCmdExecute.h"
#include "core/LocaleInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "platform/LocaleSource.h"
#include "services/MsgMgr.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The accounts, VAT code and two transactions of the in-process scenario;
// the description fills the rows without posting them.
const char kScenario[] = R"(document scenario.qv2 100.110
currency CHF
period 20240101 20241231
table Accounts
fields Group | Account | Description | BClass | Gr
row | 1000 | Cash | 1 | G1
row G1 | | Current assets | | BS
row | 2000 | Suppliers | 2 | G2
row | 2200 | VAT | 2 | G2
row G2 | | Liabilities | | BS
row BS | | Balance sheet | |
row | 3000 | Purchases | 3 | G3
row | 4000 | Sales | 4 | G4
row G3 | | Costs | | PL
row G4 | | Revenue | | PL
row PL | | Profit and loss | |
table VatCodes
fields VatCode | Description | AmountType | VatRate | VatAccount
row V22 | Purchases 22% | 0 | 22 | 2200
table Transactions
fields Date | Description | AccountDebit | AccountCredit | Amount | VatCode
row 20240131 | Sale | 1000 | 4000 | 100.00
row 20240215 | Purchase | 3000 | 1000 | 122.00 | V22
)";

class DoubleEntryCommandTest : public AppTestBase {
protected:
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kScenario);
        Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("scenario.qv2"));
        document = last_.document;
        ASSERT_NE(document, nullptr);
        // Whatever balances the file holds go: only the recalculation fills them.
        for (int tableId : {100, 150}) {
            ODTabDati* table = document->GetTable(tableId);
            ASSERT_NE(table, nullptr);
            for (int column : {1024, 1025, 1026, 1027})
                table->GetRows().RemoveColumnFromAll(column);
        }
    }

    // Description, debit and credit accounts and amount of the Transactions
    // rows after the scenario's two.
    std::vector<std::string> ImportedRows() const {
        std::vector<std::string> rows;
        const ODTabDati* transactions = document->GetTable(103);
        for (int row = 2; row < transactions->GetRowCount(); ++row) {
            std::string cells;
            for (int column : {1012, 1350, 1351, 1352}) {
                CStringW text;
                transactions->GetCellText(row, column, text);
                cells += TextToUtf8(text) + "|";
            }
            rows.push_back(cells);
        }
        return rows;
    }

    std::string GetCell(const std::string& table, const std::string& row, const std::string& column) {
        Run("cmd=get_cell cmd_file=scenario.qv2 cmd_table=" + table + " cmd_column=" + column +
            " cmd_row=" + row);
        EXPECT_EQ(last_.errorCode, 0) << table << " " << row << " " << column;
        return Answer(last_);
    }
    // Balances of the accounts, the group rows and the Totals rows.
    std::string Balances() {
        std::string out;
        for (const char* code : {"1000", "2000", "2200", "3000", "4000"})
            out += GetCell("Accounts", std::string("Account=") + code, "Balance") + "|";
        out += " ";
        for (const char* group : {"G1", "G2", "BS", "G3", "G4", "PL"})
            out += GetCell("Accounts", std::string("Group=") + group, "Balance") + "|";
        out += " ";
        for (const char* key : {"1", "2", "01", "3", "4", "02", "00"})
            out += GetCell("Totals", std::string("Group=") + key, "Balance") + "|";
        return out;
    }

    OrvCartella* document = nullptr;
};

// The balances the scenario typed in cell by cell reaches.
const char kExpected[] = "-22.00||22.00|100.00|-100.00| -22.00|22.00||100.00|-100.00|| "
                         "-22.00|22.00||100.00|-100.00|||";

TEST_F(DoubleEntryCommandTest, CalcAllPostsEveryRowAndGetCellReadsTheBalances) {
    EXPECT_EQ(Balances(), "||||| |||||| |||||||");
    Run("cmd=calc_all cmd_file=scenario.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);
    EXPECT_EQ(Balances(), kExpected);
}

TEST_F(DoubleEntryCommandTest, CalcSimpleRedoesOnlyTheGroupRows) {
    Run("cmd=calc_all cmd_file=scenario.qv2");
    ODTabDati* accounts = document->GetTable(100);
    int cash = -1, costs = -1;
    ASSERT_TRUE(accounts->FindRowByKey(1011, CStringW(u"1000"), cash));
    ASSERT_TRUE(accounts->FindRowByKey(1010, CStringW(u"G3"), costs));
    CStringW empty;
    accounts->GetRows().RowAt(cash)->SetCellText(1025, empty);
    accounts->GetRows().RowAt(costs)->SetCellText(1025, empty);

    Run("cmd=calc_simple cmd_file=scenario.qv2");
    EXPECT_TRUE(last_.handled);
    // The group rows are totalled again from their members; the account rows
    // are not posted again.
    EXPECT_EQ(GetCell("Accounts", "Group=G3", "Balance"), "100.00");
    EXPECT_EQ(GetCell("Accounts", "Account=1000", "Balance"), "");
    EXPECT_EQ(GetCell("Accounts", "Group=G1", "Balance"), "");
    Run("cmd=calc_all cmd_file=scenario.qv2");
    EXPECT_EQ(Balances(), kExpected);
}

// A batch command changes the rows and then brings the group rows up to date,
// as an edit in the window does; with manual recalculation they wait for F9.
TEST_F(DoubleEntryCommandTest, BatchCommandsLeaveTheGroupRowsAsTheRecheckDoes) {
    std::ofstream(PathOf("rows.txt")) << "Date\tAccountDebit\tAccountCredit\tAmount\n"
                                         "20240301\t1000\t4000\t50.00\n";
    const struct {
        const char* command;
        const char* balances;
        // G1 after the opposite command with manual recalculation.
        const char* groupWhileManual;
    } cases[] = {
        // The sale of 100.00 goes.
        {"cmd=deletelines cmd_table=Transactions cmd_p1=1 cmd_p2=1",
         "-122.00||22.00|100.00|| -122.00|22.00|-100.00|100.00||100.00| "
         "-122.00|22.00|-100.00|100.00||100.00||",
         "-122.00"},
        // A sale of 50.00 comes.
        {"cmd=import cmd_table=Transactions cmd_p1=rows.txt",
         "28.00||22.00|100.00|-150.00| 28.00|22.00|50.00|100.00|-150.00|-50.00| "
         "28.00|22.00|50.00|100.00|-150.00|-50.00||",
         "28.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Run("cmd=calc_all cmd_file=scenario.qv2");
        ASSERT_EQ(Balances(), kExpected);
        auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
        ASSERT_NE(logic, nullptr);

        Run(std::string(c.command) + " cmd_file=scenario.qv2");
        EXPECT_EQ(last_.errorCode, 0);
        EXPECT_EQ(Balances(), c.balances);
        EXPECT_FALSE(logic->GetProperties().mustRecalculateTotals);
        Run("cmd=calc_all cmd_file=scenario.qv2");
        EXPECT_EQ(Balances(), c.balances);

        // Undone by the opposite command, this time with manual recalculation.
        logic->GetProperties().manualRecalculation = true;
        if (std::string(c.command).find("deletelines") != std::string::npos) {
            std::ofstream(PathOf("sale.txt")) << "Date\tAccountDebit\tAccountCredit\tAmount\n"
                                                 "20240131\t1000\t4000\t100.00\n";
            Run("cmd=import cmd_table=Transactions cmd_p1=sale.txt cmd_p2=1 cmd_file=scenario.qv2");
        } else {
            Run("cmd=deletelines cmd_table=Transactions cmd_p1=3 cmd_p2=1 cmd_file=scenario.qv2");
        }
        EXPECT_EQ(last_.errorCode, 0);
        // The accounts and Totals moved; the group rows wait.
        EXPECT_TRUE(logic->GetProperties().mustRecalculateTotals);
        EXPECT_EQ(GetCell("Accounts", "Account=1000", "Balance"), "-22.00");
        EXPECT_EQ(GetCell("Accounts", "Group=G1", "Balance"), c.groupWhileManual);
        Run("cmd=calc_simple cmd_file=scenario.qv2");
        EXPECT_EQ(Balances(), kExpected);
        logic->GetProperties().manualRecalculation = false;
    }
}

// Amounts as the program shows them with its own marks ('.' and the
// apostrophe), read by the command import of rows (text format): a negative
// one turns its row round, as a plain "-1081.00" does.
TEST_F(DoubleEntryCommandTest, TheImportReadsAmountsAsTheProgramShowsThem) {
    FixedLocaleSource ownMarks{LocaleValues{}};
    const LocaleSource* machine = InstallLocaleSource(&ownMarks);
    ReloadLocaleInfoCache();
    std::ofstream(PathOf("rows.txt")) << "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                                         "20240301\tBig sale\t1000\t4000\t1'200.00\n"
                                         "20240302\tReturned\t1000\t4000\t-1'081.00\n";
    Run("cmd=import cmd_table=Transactions cmd_p1=rows.txt cmd_file=scenario.qv2");
    InstallLocaleSource(machine);
    ReloadLocaleInfoCache();
    EXPECT_EQ(last_.errorCode, 0);
    const ODTabDati* transactions = document->GetTable(103);
    ASSERT_EQ(transactions->GetRowCount(), 4);
    EXPECT_EQ(ImportedRows(),
              (std::vector<std::string>{"Big sale|1000|4000|1200.00|", "Returned|4000|1000|1081.00|"}));
    std::vector<int> turned;
    const MsgMgr* messages = GetMsgMgr();
    for (int i = 0; i < messages->GetCount(); ++i)
        if (messages->GetMessage(i)->helpId == 9535) turned.push_back(messages->GetMessage(i)->row);
    EXPECT_EQ(turned, std::vector<int>{3});
    for (int i = 0; i < messages->GetCount(); ++i)
        EXPECT_NE(messages->GetMessage(i)->helpId, 3026) << TextToUtf8(messages->GetMessage(i)->subject);
}

// An amount the cell refuses (too large) is refused alike with or without a
// minus: the row is not turned for it, and keeps its accounts as written.
TEST_F(DoubleEntryCommandTest, TheImportTurnsNoRowForAnAmountItRefuses) {
    std::ofstream(PathOf("rows.txt"))
        << "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
           "20240301\tReturned\t1000\t4000\t-8.00\n"
           "20240302\tHuge\t1000\t4000\t1234567890123456789012345.00\n"
           "20240303\tHuge returned\t1000\t4000\t-1234567890123456789012345.00\n";
    Run("cmd=import cmd_table=Transactions cmd_p1=rows.txt cmd_file=scenario.qv2");
    EXPECT_EQ(last_.errorCode, 0);
    const ODTabDati* transactions = document->GetTable(103);
    ASSERT_EQ(transactions->GetRowCount(), 5);
    EXPECT_EQ(ImportedRows(), (std::vector<std::string>{"Returned|4000|1000|8.00|", "Huge|1000|4000||",
                                                        "Huge returned|1000|4000||"}));
    // Turned: only the row whose amount was taken; refused: both huge ones.
    std::vector<std::string> named;
    const MsgMgr* messages = GetMsgMgr();
    for (int i = messages->GetCount() - 1; i >= 0; --i) {
        const MessageRecord* message = messages->GetMessage(i);
        if (message->helpId == 9535 || message->helpId == 3022)
            named.push_back(std::to_string(message->helpId) + " " + std::to_string(message->row) + " " +
                            TextToUtf8(message->subject));
    }
    EXPECT_EQ(named, (std::vector<std::string>{"9535 2 -8.00", "3022 3 1234567890123456789012345.00",
                                               "3022 4 -1234567890123456789012345.00"}));
}

} // namespace
