// Postings summed in a batch must leave exactly the cells that posting row
// by row leaves.

#include "AccountingDocumentFixture.h"

#include "accounting/PostingBatch.h"
#include "accounting/TipoMovDoppia.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

TEST(PostingBatchTextTest, PlainAndFormattedAmounts) {
    struct Case {
        const char* text;
        int decimals;
        bool atMost;
        bool formatted;
    } cases[] = {
        {"100.00", 2, true, true}, {"100.5", 2, true, false},  {"100", 2, true, false},
        {"-0.50", 2, true, true},  {"0.00", 2, true, false},   {"00.50", 2, true, false},
        {".50", 2, true, false},   {"1.005", 2, false, false}, {"1E+2", 2, false, false},
        {"1,50", 2, false, false}, {"", 2, false, false},      {"-", 2, false, false},
        {"12", 0, true, true},     {"12.", 0, true, false},    {"1 000.00", 2, false, false},
    };
    for (const Case& c : cases) {
        const CStringW text = Utf8ToText(c.text);
        EXPECT_EQ(HasAtMostDecimals(text, c.decimals), c.atMost) << c.text;
        EXPECT_EQ(IsFormattedAmount(text, c.decimals), c.formatted) << c.text;
    }
}

class PostingBatchTest : public AccountingDocumentFixture {
protected:
    std::map<std::string, std::string> PostedCells() {
        std::map<std::string, std::string> out;
        for (ODTabDati* table : {logic->GetAccounts(), logic->GetTotals()})
            for (int row = 0; row < table->GetRowCount(); ++row)
                for (int column : {1024, 1025, 1026, 1027, 1030, 1031, 1032})
                    out[std::to_string(table->GetUnitId()) + "/" + std::to_string(row) + "/" +
                        std::to_string(column)] = Cell(table, row, column);
        out["difference"] = Text(logic->GetProperties().debitCreditDifference);
        return out;
    }
    void ClearPostedCells() {
        for (ODTabDati* table : {logic->GetAccounts(), logic->GetTotals()})
            for (int column : {1025, 1026, 1027, 1030, 1031, 1032})
                table->GetRows().RemoveColumnFromAll(column);
        logic->GetTotals()->GetRows().RemoveColumnFromAll(1024);
        logic->GetProperties().debitCreditDifference.Clear();
    }
    // Every transaction posted, some taken out again, odd amounts into Totals.
    void PostEverything() {
        ODTabDati* transactions = logic->GetTransactions();
        for (int row = 0; row < transactions->GetRowCount(); ++row)
            logic->TransactionRowHook(true, row, -1);
        for (int row = 0; row < transactions->GetRowCount(); row += 3)
            logic->TransactionRowHook(false, row, -1);
        for (const char* amount : {"0.005", "0.005", "0.005", "-2.015", "0.004", "7"})
            for (int bclass : {1, 3, 6, 0, 12})
                logic->PostToTotals(bclass, Utf8ToText(amount), bclass != 3, bclass == 6);
        // A period posting of one row, as the period balances make them.
        TipoMovDoppia mov;
        logic->AnalyseTransactionRow(1, *transactions->GetRows().RowAt(1), mov);
        logic->PostTransaction(mov, true, PostingRequest::kPeriodBegin);
        logic->PostTransaction(mov, true, PostingRequest::kPeriodMovement);
    }

    // Six accounts of classes 1 to 6 and sixty transactions of amountOf(i),
    // some without a debit or a credit account.
    void FillFile(const std::function<std::string(int)>& amountOf) {
        ODTabDati* accounts = logic->GetAccounts();
        ODTabDati* transactions = logic->GetTransactions();
        ClearRows(accounts);
        ClearRows(transactions);
        const char* codes[] = {"1000", "1010", "2000", "3000", "4000", "6000"};
        const char* classes[] = {"1", "1", "2", "3", "4", "6"};
        for (int i = 0; i < 6; ++i)
            AddRow(accounts, {{1011, codes[i]}, {1013, classes[i]}});
        for (int i = 0; i < 60; ++i) {
            const std::string amount = amountOf(i);
            Cells cells = {{1010, "20240105"}, {1352, amount}};
            if (i % 7 != 0) cells.push_back({1350, codes[i % 6]});
            if (i % 5 != 0) cells.push_back({1351, codes[(i + 2) % 6]});
            AddRow(transactions, cells);
        }
    }

    void ExpectBatchLeavesRowByRowCells() {
        ODTabDati* accounts = logic->GetAccounts();
        PostEverything();
        const auto rowByRow = PostedCells();
        EXPECT_NE(rowByRow.at("difference"), "");

        ClearPostedCells();
        logic->BeginPostingBatch();
        logic->BeginPostingBatch();
        PostEverything();
        logic->EndPostingBatch();
        // Still inside the outer batch: nothing written yet.
        EXPECT_EQ(Cell(accounts, 0, 1027), "");
        // An account hook reads the row's movements: pending postings go in first.
        logic->AccountRowHook(true, 0, 1024);
        EXPECT_NE(Cell(accounts, 0, 1027), "");
        logic->AccountRowHook(false, 0, 1024);
        logic->EndPostingBatch();
        EXPECT_EQ(PostedCells(), rowByRow);
    }

    HookCountingContDoppia* logic = nullptr;
};

TEST_F(PostingBatchTest, BatchLeavesTheCellsOfRowByRowPosting) {
    logic = NewAccounting(100);
    ASSERT_NE(logic, nullptr);
    FillFile([](int i) { return std::to_string(i * 37 % 1000) + "." + std::to_string(10 + i % 90); });
    ExpectBatchLeavesRowByRowCells();
}

// Sums kept as whole cents must turn into decimals where they would not fit
// in 64 bits, and amounts that are no plain text with the format's decimals
// must go the decimal way from the start.
TEST_F(PostingBatchTest, LargeAndOddAmountsSumAsRowByRow) {
    logic = NewAccounting(100);
    ASSERT_NE(logic, nullptr);
    FillFile([](int i) -> std::string {
        switch (i % 6) {
        case 0:
            return "46116860184273879.03"; // 60 of them pass 2^63 cents
        case 1:
            return "-92233720368547758.07";
        case 2:
            return "123456789012345678901234.5"; // more digits than 64 bits hold
        case 3:
            return "0.004";
        case 4:
            return "1E+2";
        default:
            return "-0.00";
        }
    });
    ExpectBatchLeavesRowByRowCells();
}

} // namespace
