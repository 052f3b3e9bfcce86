// The command language on an open cash book: "import" posts the new rows and
// brings the running balance up to date before anyone reads it, and
// "calc_simple" / "calc_all" reach the kind's recalculation and recheck.
#include "AppTestSupport.h"

#include "accounting/ContCassa.h"
#include "app/CCmdExecute.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <fstream>
#include <string>

namespace {

const char kScenario[] = R"(document cash.qv2 130.100
currency CHF
period 20240101 20241231
table Categories
fields Category | Description
row SALES | Sales
row RENT | Rent
table Transactions
fields Date | Description | Category | Income | Expenses
row 20240105 | Sales | SALES | 100.00 |
row 20240110 | Rent | RENT | | 40.00
)";

class CashBookCommandTest : public AppTestBase {
protected:
    // Opens the written file without showing it and keeps the request's document; the cast fails,
    // and SetUp stops, when the kind's logic is not a ContCassa.
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kScenario);
        Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("cash.qv2"));
        document = last_.document;
        ASSERT_NE(document, nullptr);
        logic = dynamic_cast<ContCassa*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
    }
    // Reads Balance through get_cell, whose rows count from 1, so Balance(2) is the second
    // transaction; a failing request is reported with its row.
    std::string Balance(int row) {
        Run("cmd=get_cell cmd_file=cash.qv2 cmd_table=Transactions cmd_column=Balance cmd_row=" +
            std::to_string(row));
        EXPECT_EQ(last_.errorCode, 0) << row;
        return Answer(last_);
    }
    // Reads cells straight from the table, rows from 0, each followed by a bar: two rows give
    // "100.00|60.00|", a table without rows gives an empty string.
    std::string Column(int tableId, int column) {
        std::string out;
        const ODTabDati* table = document->GetTable(tableId);
        for (int i = 0; i < table->GetRowCount(); ++i) {
            CStringW text;
            table->GetCellText(i, column, text);
            out += TextToUtf8(text) + "|";
        }
        return out;
    }

    OrvCartella* document = nullptr;
    ContCassa* logic = nullptr;
};

TEST_F(CashBookCommandTest, ImportedRowsHaveTheRunningBalanceARecheckGives) {
    EXPECT_EQ(Balance(2), "60.00");
    std::ofstream(PathOf("rows.txt")) << "Date\tCategory\tIncome\tExpenses\n"
                                         "20240201\tSALES\t25.50\t\n"
                                         "20240202\tRENT\t\t40.00\n";
    // The balances are read right after the import, with no calc command between: 60.00 + 25.50 =
    // 85.50, then 85.50 - 40.00 = 45.50.
    Run("cmd=import cmd_file=cash.qv2 cmd_table=Transactions cmd_p1=" + PathOf("rows.txt"));
    ASSERT_EQ(last_.errorCode, 0);
    EXPECT_EQ(Balance(3), "85.50");
    EXPECT_EQ(Balance(4), "45.50");
    const std::string afterImport = Column(103, 1353) + Column(100, 1025) + Column(101, 1025);
    // The recheck must leave the three columns as the import left them, so the import already
    // brought them to what a recheck computes.
    logic->RecheckAll();
    EXPECT_EQ(Column(103, 1353) + Column(100, 1025) + Column(101, 1025), afterImport);
}

TEST_F(CashBookCommandTest, CalcSimpleAndCalcAllReachTheKind) {
    ODTabDati* transactions = document->GetTable(103);
    ODTabDati* categories = document->GetTable(101);
    const std::string running = Column(103, 1353);
    const std::string balances = Column(101, 1025);
    ASSERT_EQ(running, "100.00|60.00|");
    // The running balance is the recalculation's; the category balances need the recheck.
    transactions->GetRows().RemoveColumnFromAll(1353);
    categories->GetRows().RemoveColumnFromAll(1025);
    Run("cmd=calc_simple cmd_file=cash.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(Column(103, 1353), running);
    // Two empty category cells: calc_simple gives back the running balance but not the category
    // balances.
    EXPECT_EQ(Column(101, 1025), "||");
    Run("cmd=calc_all cmd_file=cash.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(Column(101, 1025), balances);
}

} // namespace
