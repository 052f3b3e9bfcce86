// The option sheets of the balances by period, the journal and the account
// cards in the window (offscreen, real widgets): each opens from the
// Account1 menu of the company sample, is answered by clicks and shows its
// table.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/AccountSelectionPageForm.h"
#include "app/frame/ListPageForm.h"
#include "app/frame/PeriodPageForm.h"
#include "app/frame/PeriodSheetPage.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// RunWithSheet fills tabs and title for the test body to check.
class CommandSheetsWindowTest : public AppWindowFixture {
protected:
    // Returns null when there is no sample path, no active data window, or the document's action
    // is not a ContBase.
    ContBase* OpenCompany() {
        const std::string path = DoubleEntryFile();
        if (path.empty()) return nullptr;
        Start({path});
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        if (!Client().GetActiveDataWindow()) return nullptr;
        return dynamic_cast<ContBase*>(Client().GetActiveDataWindow()->GetDocument()->GetAction());
    }

    // Runs the command; the first property sheet shown is handed to act
    // (which presses its buttons), its tab titles are kept; any other modal
    // box is cancelled. False when no sheet came.
    bool RunWithSheet(int command, const std::function<void(TLPropertySheet&)>& act) {
        // Cleared first, so each call reports only the sheet of its own command.
        tabs.clear();
        title.clear();
        bool seen = false;
        // The callback runs from timers inside the command's modal loop and reschedules itself.
        // seen, title and tabs are captured by reference.
        std::function<void()> answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Only the first property sheet is handled. seen is set before act runs, so later
            // modal boxes fall to the other branch.
            if (auto* sheet = qobject_cast<TLPropertySheet*>(modal); sheet && !seen) {
                seen = true;
                title = sheet->windowTitle().toStdString();
                for (int i = 0; i < sheet->GetPageCount(); ++i)
                    tabs += sheet->GetPage(i)->windowTitle().toStdString() + "|";
                act(*sheet);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            // Polls every 10 ms while no sheet has come yet or a modal box is still open. It stops
            // once a sheet was handled and nothing modal remains.
            if (!seen || QApplication::activeModalWidget()) QTimer::singleShot(10, answer);
        };
        // Queued before RunCommand, so the first poll fires inside the command's own modal event
        // loop.
        QTimer::singleShot(0, answer);
        // A disabled command is only recorded as a failure; it is still run.
        EXPECT_TRUE(Frame().QueryCommand(command).enabled) << command;
        Frame().RunCommand(command);
        QApplication::processEvents();
        return seen;
    }

    // Returns -1 when there is no active window, no current view or no unit.
    int ShownTableId() {
        QtDataWindow* window = Client().GetActiveDataWindow();
        OrvDataView* view = window ? window->GetCurrentView() : nullptr;
        return view && view->GetUnit() ? view->GetUnit()->GetUnitId() : -1;
    }

    static void PressOk(TLPropertySheet& sheet) {
        // A mouse click on the OK button goes through the same path as a user's press.
        QTest::mouseClick(sheet.Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
    }

    std::string tabs;
    std::string title;
};

TEST_F(CommandSheetsWindowTest, BalancesByPeriodFillThePeriodColumnsOfFebruary) {
    ContBase* logic = OpenCompany();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(RunWithSheet(5012, [](TLPropertySheet& sheet) {
        auto* page = qobject_cast<PeriodSheetPage*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->Form(), nullptr);
        PeriodPageForm* form = page->Form();
        // The dates are typed in the locale's full-year format. The stored options below must read
        // them back as 20240201 and 20240229.
        form->PeriodRadio()->click();
        CStringW begin(u"20240201");
        CStringW end(u"20240229");
        begin.FormatLocaleDateFullYear();
        end.FormatLocaleDateFullYear();
        // Each edit is cleared first because keyClicks appends to any existing text.
        form->BeginEdit()->clear();
        QTest::keyClicks(form->BeginEdit(), QString::fromStdString(TextToUtf8(begin)));
        form->EndEdit()->clear();
        QTest::keyClicks(form->EndEdit(), QString::fromStdString(TextToUtf8(end)));
        EXPECT_TRUE(form->Model().periodOn);
        EXPECT_EQ(form->BeginEdit()->text().toStdString(), TextToUtf8(begin));
        PressOk(sheet);
    }));
    EXPECT_EQ(title, "Calculate balances by period");
    EXPECT_EQ(tabs, "Period|");
    EXPECT_EQ(ShownTableId(), ContBase::kPeriodTableId);
    const DatiSelezionaPeriodo& stored = logic->GetProperties().balanceByPeriodOptions.period;
    EXPECT_TRUE(stored.periodOn);
    EXPECT_EQ(TextToUtf8(stored.begin), "20240201");
    EXPECT_EQ(TextToUtf8(stored.end), "20240229");
    // Some account moved in February.
    const ODTabDati* accounts = logic->GetAccounts();
    bool moved = false;
    for (int row = 0; row < accounts->GetRowCount(); ++row) {
        CStringW debit;
        CStringW credit;
        accounts->GetCellText(row, 1031, debit);
        accounts->GetCellText(row, 1032, credit);
        moved = moved || debit.HasText() || credit.HasText();
    }
    EXPECT_TRUE(moved);
}

TEST_F(CommandSheetsWindowTest, TheJournalSheetShowsTheJournal) {
    ContBase* logic = OpenCompany();
    ASSERT_NE(logic, nullptr);
    std::string firstLine;
    ASSERT_TRUE(RunWithSheet(ContBase::kCmdJournalByPeriod, [&](TLPropertySheet& sheet) {
        // Page 1 is the second tab, Sort Fields, in "Period|Sort Fields|".
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto* page = qobject_cast<ListPageForm*>(sheet.GetPage(1));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->List(), nullptr);
        firstLine = page->List()->item(0)->text().toStdString();
        PressOk(sheet);
    }));
    EXPECT_EQ(title, "Journal by period");
    EXPECT_EQ(tabs, "Period|Sort Fields|");
    // The first line of the sort list must read "None".
    EXPECT_EQ(firstLine, "None");
    EXPECT_EQ(logic->GetProperties().journalPeriod.GetStartPage(), 1);
    EXPECT_EQ(ShownTableId(), ContBase::kJournalTableId);
}

TEST_F(CommandSheetsWindowTest, TheCardSheetShowsTheCardsOfTheTwoAccountsChosen) {
    ContBase* logic = OpenCompany();
    ASSERT_NE(logic, nullptr);
    std::vector<std::string> chosen;
    ASSERT_TRUE(RunWithSheet(ContBase::kCmdAccountCards, [&](TLPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(0));
        auto* page = qobject_cast<AccountSelectionPageForm*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        TLListBox* list = page->List();
        ASSERT_NE(list, nullptr);
        // Buttons are found by object name. "22" selects every line and "25" clears the selection,
        // as the two checks show.
        QTest::mouseClick(page->findChild<QPushButton*>("22"), Qt::LeftButton);
        EXPECT_EQ(list->selectedItems().size(), list->count());
        QTest::mouseClick(page->findChild<QPushButton*>("25"), Qt::LeftButton);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // The first two lines that are accounts (not groups or cost centres).
        for (int i = 0; i < list->count() && chosen.size() < 2; ++i) {
            const std::string line = list->item(i)->text().toStdString();
            // Lines that are empty or do not start with a digit are skipped. The kept code is the
            // text before the first tab, so "1010\tCash" gives "1010".
            if (line.empty() || line[0] < '0' || line[0] > '9') continue;
            list->item(i)->setSelected(true);
            chosen.push_back(line.substr(0, line.find('\t')));
        }
        // Checkbox "31" is clicked; the stored option alphabeticOrder is checked true after OK.
        page->findChild<QCheckBox*>("31")->click();
        // The re-sort keeps the two lines chosen.
        EXPECT_EQ(list->selectedItems().size(), 2);
        PressOk(sheet);
    }));
    EXPECT_EQ(title, "Account/Category cards");
    EXPECT_EQ(tabs, "Accounts/Categories|Period|Options|Sort Fields|");
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(ShownTableId(), ContBase::kAccountCardId);
    EXPECT_TRUE(logic->GetProperties().accountCardOptions.alphabeticOrder);
    // One section header per card.
    const ODTabDati* card = logic->GetAccountCard();
    std::string titles;
    // Rows whose column 3 reads SECTION_HEADER are card headers; their column 1012 text is joined
    // with "|".
    for (int row = 0; row < card->GetRowCount(); ++row) {
        CStringW marker;
        card->GetCellText(row, 3, marker);
        if (marker == CStringW(u"SECTION_HEADER")) {
            CStringW text;
            card->GetCellText(row, 1012, text);
            titles += TextToUtf8(text) + "|";
        }
    }
    // Each chosen account code must appear in some header, one card per account chosen.
    for (const std::string& code : chosen)
        EXPECT_NE(titles.find(code), std::string::npos) << titles;
}

} // namespace
