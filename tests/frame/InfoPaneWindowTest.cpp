// The sample company in a child window of the real frame, offscreen: the
// cursor moving through Transactions and Accounts fills the info pane under
// the data windows with the row's posting lines and account entries.
#include "WindowCommandFixture.h"

#include "app/frame/InfoPaneWidget.h"
#include "app/frame/QtDataWindow.h"
#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "grid/InfoWindow.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QTest>

#include <map>

namespace {

class InfoPaneWindowTest : public WindowCommandFixture {
protected:
    // The pane's text entries: the texts of each line, left to right as added.
    std::map<int, std::vector<std::string>> PaneLines() {
        std::map<int, std::vector<std::string>> lines;
        const ListaContCampo& entries = Frame().GetInfoPane()->Pane().GetTextEntries();
        for (int i = 0; i < entries.GetCount(); ++i) {
            ContCampo entry;
            entries.GetAt(i, entry);
            CStringW text;
            entry.GetText(InfoWindow::kKeyText, text);
            lines[entry.GetInt(InfoWindow::kKeyLine)].push_back(TextToUtf8(text));
        }
        return lines;
    }
    // The line that begins with the code, empty when there is none.
    std::vector<std::string> LineOf(const std::string& code) {
        for (const auto& [line, texts] : PaneLines())
            if (!texts.empty() && texts[0] == code) return texts;
        return {};
    }
    static int ColumnIndex(ODTView& view, int number) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Number == number) return i;
        return -1;
    }
};

TEST_F(InfoPaneWindowTest, TheCursorFillsThePaneWithTheRowUnderIt) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Frame().GetInfoPane(), nullptr);

    // Row 1 of Transactions: the bank loan, 1020 against 2100; the cursor
    // comes down from row 0 in the Description column.
    ODTView* view = window->OpenDataUnitAt(103, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    const int description = ColumnIndex(*view, 1012);
    ASSERT_GE(description, 0);
    view->GoToCell(0, description);
    QtGridHost& host = window->GetGridHost();
    QTest::keyClick(&host, Qt::Key_Down);
    ASSERT_EQ(view->GetCursor(), Posizione(1, description));
    QApplication::processEvents();

    const std::vector<std::string> bank = LineOf("1020");
    ASSERT_EQ(bank.size(), 4u) << "code, description, amount, balance";
    EXPECT_EQ(bank[1], "Bank account");
    EXPECT_EQ(bank[2], "30000.00");
    const std::vector<std::string> loan = LineOf("2100");
    ASSERT_EQ(loan.size(), 4u);
    EXPECT_EQ(loan[2], "-30000.00");
    CStringW loanBalance;
    ODTabDati* accounts = window->GetDocument()->GetTable(100);
    int loanRow = -1;
    ASSERT_TRUE(accounts->FindRowByKey(1011, CStringW(u"2100"), loanRow));
    accounts->GetCellText(loanRow, 1025, loanBalance);
    EXPECT_EQ(loan[3], TextToUtf8(loanBalance));
    // The column's F6 hint heads the pane.
    EXPECT_EQ(PaneLines()[0], (std::vector<std::string>{"F6 Key = import row values with similar text"}));

    // Another row replaces them.
    QTest::keyClick(&host, Qt::Key_Up);
    ASSERT_EQ(view->GetCursor(), Posizione(0, description));
    QApplication::processEvents();
    EXPECT_TRUE(LineOf("2100").empty());
    EXPECT_EQ(LineOf("2800").size(), 4u);
    EXPECT_EQ(LineOf("1020").size(), 4u);

    // Accounts: the bank account's group and class.
    ODTView* accountsView = window->OpenDataUnitAt(100, -1, 0, 0);
    ASSERT_NE(accountsView, nullptr);
    const int account = ColumnIndex(*accountsView, 1011);
    ASSERT_GE(account, 0);
    accountsView->GoToCell(0, account);
    QTest::keyClick(&window->GetGridHost(), Qt::Key_Down);
    ASSERT_EQ(accountsView->GetCursor(), Posizione(1, account));
    QApplication::processEvents();
    EXPECT_TRUE(LineOf("1020").empty());
    ODTabDati* totals = window->GetDocument()->GetTable(150);
    int classRow = -1;
    ASSERT_TRUE(totals && totals->FindRowByKey(1010, CStringW(u"1"), classRow));
    CStringW classDescription;
    totals->GetCellText(classRow, 1012, classDescription);
    EXPECT_EQ(LineOf("1"), (std::vector<std::string>{"1", TextToUtf8(classDescription)}));
    EXPECT_EQ(LineOf("100"), (std::vector<std::string>{"100", "Current assets"}));
}

} // namespace
