// A multi-currency file in its window: after the rate of its loan in USD
// fell, the Account2 menu offers 9030, and the row it books becomes the
// current row of Transactions.
#include "AppWindowFixture.h"

#include "accounting/ContDoppia.h"
#include "app/frame/QtDataWindow.h"
#include "core/LangString.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"

#include <QMenu>

namespace {

// Fixture that gives each test its own copy of the multi-currency sample and a helper that types a
// row into a table one cell at a time.
class ExchangeDifferenceWindowTest : public AppWindowFixture {
protected:
    // Copies the sample into folder_ so the test changes only the copy; copy_file without options
    // throws if the target already exists, so it is called once per test.
    std::string CurrencyFile() {
        const std::filesystem::path target = folder_ / "currency.qv2";
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "currency.qv2", target);
        return target.string();
    }

    // Appends an empty row and sets each (column, text) pair in the given order. The new row's
    // index is the last one after the append. A failed cell write is reported with its column
    // number but does not stop the loop.
    static int TypeRow(ODTabDati* table, const std::vector<std::pair<int, const char16_t*>>& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column;
        }
        return row;
    }
};

TEST_F(ExchangeDifferenceWindowTest, TheBookedDifferenceIsTheCurrentRow) {
    // Firing the startup timer and pumping events lets the file's window appear before the
    // document list and active window are checked.
    Start({CurrencyFile()});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    OrvCartella* document = GetDocumentList()->GetDocumentAt(0);
    auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    // The test later expects the booked row to debit 6900, the loss account set here.
    logic->GetProperties().exchangeProfitAccount = u"6800";
    logic->GetProperties().exchangeLossAccount = u"6900";

    // 100 USD borrowed at 1.25 (80 CHF), then the rate falls to 1.00.
    ODTabDati* transactions = logic->GetTransactions();
    const int loan =
        TypeRow(transactions,
                {{1010, u"20240110"}, {1350, u"1000"}, {1351, u"2000"}, {1370, u"USD"}, {1371, u"100"}});
    // 100 divided by 1.25 gives 80, read back from column 1352 with two decimals.
    CStringW amount;
    transactions->GetCellText(loan, 1352, amount);
    EXPECT_EQ(TextToUtf8(amount), "80.00");
    ODTabDati* rates = logic->GetExchangeRates();
    // Scans every rate row for the USD code in column 1010. If USD appears more than once, the
    // last match wins; -1 is left when there is none.
    int usd = -1;
    for (int i = 0; i < rates->GetRowCount(); ++i) {
        CStringW code;
        rates->GetCellText(i, 1010, code);
        if (code == CStringW(u"USD")) usd = i;
    }
    ASSERT_GE(usd, 0);
    CStringW rate(u"1.00");
    ASSERT_TRUE(rates->SetCellText(usd, 1014, rate));
    // Recalculates the file so the new rate reaches the amounts before the differences are
    // queried.
    logic->RecalculateAll();
    ASSERT_TRUE(logic->HasUnregisteredExchangeDifferences());

    // Finds the popup by its translated title, string 9002, then takes the menu-bar action at the
    // same index in the title list.
    const std::vector<std::string> titles = MenuTitles();
    const auto popup = std::find(titles.begin(), titles.end(), TextToUtf8(LoadLangString(9002)));
    ASSERT_NE(popup, titles.end());
    QMenu* menu = Frame().menuBar()->actions().at(int(popup - titles.begin()))->menu();
    ASSERT_NE(menu, nullptr);
    // PrepareMenu updates the popup's commands before the variation command's enabled state is
    // read.
    Frame().PrepareMenu(menu);
    EXPECT_TRUE(Frame().QueryCommand(ContDoppia::kCmdExchangeRateVariation).enabled);

    const int rowsBefore = transactions->GetRowCount();
    // The date the command asks for is scripted to answer with the year end.
    prompts_.ScriptDate(u"20241231");
    EXPECT_TRUE(Frame().RunCommand(ContDoppia::kCmdExchangeRateVariation));
    QApplication::processEvents();
    // The command adds exactly one row, and it lands at index rowsBefore, after all existing rows.
    ASSERT_EQ(transactions->GetRowCount(), rowsBefore + 1);
    CStringW debit;
    transactions->GetCellText(rowsBefore, 1350, debit);
    EXPECT_EQ(TextToUtf8(debit), "6900");
    // The active view's position shows that the booked row became the current row of the
    // Transactions unit.
    OrvDataView* view = Client().GetActiveDataWindow()->GetCurrentView();
    ASSERT_NE(view, nullptr);
    DataUnitPosition position;
    view->GetPosition(position);
    EXPECT_EQ(position.unitId, ContBase::kTransactionsId);
    EXPECT_EQ(position.row, rowsBefore);
    // Clears the modified flag that the booking set before the test ends.
    document->SetModified(false);
}

} // namespace
