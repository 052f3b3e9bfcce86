// Next year's file in the window (offscreen): the forms of dialogs 9028 and
// 5090 over their models, and Account2 > "Create New Year..." and "Update
// opening balances..." run from the menu with the real dialogs answered as
// a user would, then the new file saved and opened again.
#include "AppWindowFixture.h"
#include "tests/support/ScopedLocale.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/DlgCD_RiportaSaldi_Parametri.h"
#include "app/frame/DlgCD_RiportaSaldi.h"
#include "app/frame/Dlg_AggiornaSaldiApertura.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TLStatic.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Column ids. A number is reused across tables: 1011 is the account key and also the transaction
// document, and 1350-1352 are debit, credit and amount in double entry but category, income and
// expenses in the cash book. kUndo is a frame command id.
constexpr int kKey = 1011;
constexpr int kBClass = 1013;
constexpr int kOpening = 1024;
constexpr int kPrior = 1037;
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kUndo = 2169;

using Cells = std::vector<std::pair<int, std::string>>;

std::string Text(const CStringW& text) {
    return TextToUtf8(text);
}

class NewYearWindowTest : public AppWindowFixture {
protected:
    // Appends one row and sets each cell in turn. A refused cell is reported with its column and
    // text, and the rest are still set. The ASSERT only leaves this helper, not the test.
    static void Type(ODTabDati* table, const Cells& cells) {
        ASSERT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
    }
    // Finds the row through the kKey column. "<missing>" stands in for a null table or an absent
    // key, so the expectation prints instead of crashing.
    static std::string CellOf(ODTabDati* table, const char* key, int column) {
        int row = -1;
        if (!table || !table->FindRowByKey(kKey, Utf8ToText(key), row)) return "<missing>";
        CStringW text;
        table->GetCellText(row, column, text);
        return Text(text);
    }
    static std::string Cell(ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return Text(text);
    }
    // Creates a group/kind file with variant 100 and empties its transactions, its categories
    // where there are any, and its accounts unless that table is protected. It then fixes the 2024
    // year and the header "2024 accounts" that the new-year checks expect as 2025. A null return
    // means the action is not a ContBase.
    static ContBase* NewAccounting(int group, int kind) {
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(group, kind, 100), false);
        auto* logic = document ? dynamic_cast<ContBase*>(document->GetAction()) : nullptr;
        if (!logic) return nullptr;
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        logic->GetTransactions()->ReplaceAllRows(RigaList());
        if (!logic->GetAccounts()->IsProtectedTable()) logic->GetAccounts()->ReplaceAllRows(RigaList());
        if (logic->GetCategories()) logic->GetCategories()->ReplaceAllRows(RigaList());
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        document->GetBaseData().Intestazione1 = u"2024 accounts";
        return logic;
    }
    // Saved under name in the test's folder, closed and opened in a window.
    OrvCartella* SaveAndOpen(ContBase* logic, const char* name) {
        const CStringW path = Utf8ToText((folder_ / name).string());
        EXPECT_TRUE(DocumentSaver::SaveToPath(*logic->GetDocument(), path));
        GetDocumentList()->Close(logic->GetDocument(), false);
        OrvCartella* opened = Client().OpenFile(path);
        QApplication::processEvents();
        return opened;
    }

    // The double-entry company of one year: result -200.00.
    OrvCartella* OpenCompany() {
        auto* logic = dynamic_cast<ContDoppia*>(NewAccounting(100, 100));
        if (!logic) return nullptr;
        ODTabDati* accounts = logic->GetAccounts();
        Type(accounts, {{kKey, "1000"}, {kBClass, "1"}, {kOpening, "500.00"}});
        Type(accounts, {{kKey, "2000"}, {kBClass, "2"}, {kOpening, "-500.00"}});
        Type(accounts, {{kKey, "2900"}, {kBClass, "2"}});
        Type(accounts, {{kKey, "3000"}, {kBClass, "3"}});
        Type(accounts, {{kKey, "4000"}, {kBClass, "4"}});
        Type(logic->GetTransactions(),
             {{kDate, "20240110"}, {kDoc, "1"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "300"}});
        Type(logic->GetTransactions(),
             {{kDate, "20240120"}, {kDoc, "2"}, {kDebit, "3000"}, {kCredit, "1000"}, {kAmount, "100"}});
        logic->RecheckAll();
        return SaveAndOpen(logic, "2024.qv2");
    }

    // The top menu is matched by its exact text, '&' included. PrepareMenu runs first so the items
    // and their enabled state are current. An action is matched by the command id stored in its
    // data, and null means not found.
    QAction* MenuItem(const char* menu, int command) {
        for (QAction* top : Frame().menuBar()->actions()) {
            if (!top->menu() || top->text() != menu) continue;
            Frame().PrepareMenu(top->menu());
            for (QAction* action : top->menu()->actions())
                if (action->data().isValid() && action->data().toInt() == command) return action;
        }
        return nullptr;
    }

    // Triggers the item; each modal dialog that shows is handed to answer,
    // which presses one of its buttons (false: not expected, dismissed). The
    // timer lives in this scope, so no answer runs after the command.
    std::vector<std::string> RunAnswering(QAction* item, const std::function<bool(QDialog*)>& answer) {
        std::vector<std::string> titles;
        QTimer answering;
        answering.setInterval(5);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Nothing is done for a modal that is not yet shown or is already closing.
            if (!modal || !modal->isVisible()) return;
            titles.push_back(modal->windowTitle().toStdString());
            if (!answer(modal)) modal->reject();
        });
        answering.start();
        item->trigger();
        // Events left pending by the command are flushed before the timer stops.
        QApplication::processEvents();
        answering.stop();
        return titles;
    }
    // A real mouse click runs the button's handlers as a user's would, validation included. The
    // dialog must be an OrvDialogWindow for the cast to hold.
    static void Click(QDialog* dialog, int control) {
        auto* button = qobject_cast<QPushButton*>(static_cast<OrvDialogWindow*>(dialog)->Item(control));
        ASSERT_NE(button, nullptr) << control;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The property sheets are answered with their own OK.
    static bool AcceptSheet(QDialog* dialog) {
        auto* sheet = qobject_cast<TLPropertySheet*>(dialog);
        if (!sheet) return false;
        QTest::mouseClick(sheet->Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
        return true;
    }
};

TEST_F(NewYearWindowTest, TheCarryForwardFormShowsTheTotalAndReadsTheLinesBack) {
    Start();
    OrvCartella* document = OpenCompany();
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    DlgCD_RiportaSaldi_Parametri stored;
    // Stored line index 1, account 1000 with 3.00, must reappear on the form's second line.
    stored.allocationAccounts[1] = u"1000";
    stored.allocationAmounts[1] = u"3.00";
    DlgCD_RiportaSaldi dialog(nullptr, *logic, stored, logic->ResultToAllocate());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Carry forward new balances");

    auto* total = qobject_cast<TLStatic*>(dialog.Item(40));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(Text(total->GetText()), "-200.00");
    std::vector<TLComboBox*> combos;
    std::vector<TLEdit*> amounts;
    // Three allocation lines: account combos with ids 33-35 and amount edits with ids 36-38.
    for (int i = 0; i < 3; ++i) {
        combos.push_back(qobject_cast<TLComboBox*>(dialog.Item(33 + i)));
        amounts.push_back(qobject_cast<TLEdit*>(dialog.Item(36 + i)));
        ASSERT_TRUE(combos.back() && amounts.back()) << i;
    }
    // Only balance-sheet accounts are offered; the stored line is shown.
    ASSERT_EQ(combos[0]->count(), 3);
    EXPECT_EQ(combos[0]->itemText(2).toStdString().substr(0, 4), "2900");
    // The stored account 1000 is the first entry, index 0.
    EXPECT_EQ(combos[1]->GetCurSel(), 0);
    EXPECT_EQ(Text(amounts[1]->GetText()), "3.00");

    auto* balanceSheet = qobject_cast<QCheckBox*>(dialog.Item(20));
    auto* profitAndLoss = qobject_cast<QCheckBox*>(dialog.Item(22));
    ASSERT_TRUE(balanceSheet && profitAndLoss);
    EXPECT_TRUE(balanceSheet->isChecked());
    EXPECT_FALSE(profitAndLoss->isChecked());
    // Allocation is enabled only while the balance sheet is carried and profit and loss is not.
    // Each click pair below toggles one box and puts it back.
    const std::vector<int> allocationControls = {30, 33, 34, 35, 36, 37, 38, 39};
    for (int id : allocationControls)
        EXPECT_TRUE(dialog.Item(id)->isEnabled()) << id;
    QTest::mouseClick(profitAndLoss, Qt::LeftButton);
    for (int id : allocationControls)
        EXPECT_FALSE(dialog.Item(id)->isEnabled()) << id;
    QTest::mouseClick(profitAndLoss, Qt::LeftButton);
    EXPECT_TRUE(dialog.Item(33)->isEnabled());
    QTest::mouseClick(balanceSheet, Qt::LeftButton);
    EXPECT_FALSE(dialog.Item(33)->isEnabled());
    QTest::mouseClick(balanceSheet, Qt::LeftButton);

    // 2900 chosen, "-200" typed; the second line cleared; a code typed on the third.
    combos[0]->SetCurSel(2);
    QTest::keyClicks(amounts[0], "-200");
    combos[1]->setEditText(QString());
    amounts[1]->clear();
    // The spaces are trimmed, and a code that is not in the list is still read back, as "7777".
    QTest::keyClicks(combos[2]->lineEdit(), " 7777 ");
    Click(&dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    const DlgCD_RiportaSaldi_Parametri& read = dialog.GetParams();
    EXPECT_EQ(Text(read.allocationAccounts[0]), "2900");
    // The typed "-200" reads back formatted as "-200.00".
    EXPECT_EQ(Text(read.allocationAmounts[0]), "-200.00");
    EXPECT_EQ(Text(read.allocationAccounts[1]), "");
    EXPECT_EQ(Text(read.allocationAccounts[2]), "7777");
    EXPECT_EQ(Text(read.resultToAllocate), "-200.00");
    EXPECT_TRUE(read.allocateResult);
    EXPECT_TRUE(read.carryBalanceSheet);
    EXPECT_FALSE(read.carryProfitAndLoss);
}

TEST_F(NewYearWindowTest, AnAllocationAmountACellWouldRefuseKeepsTheDialogOpenOnItsField) {
    // '.' decimals, the apostrophe between thousands: ',' is no mark of the user's.
    LocaleValues values;
    values.decimalSeparator = u".";
    values.thousandsSeparator = u"'";
    // The locale is held in an optional so it can be reset once the dialogs are done, before the
    // expectations run.
    std::optional<ScopedLocale> locale(std::in_place, values);
    Start();
    OrvCartella* old = OpenCompany();
    ASSERT_NE(old, nullptr);
    // The count before the command shows that no new document exists while the amount is refused.
    const int documents = GetDocumentList()->GetCount();
    QAction* create = MenuItem("Account&2", ContDoppia::kCmdCreateNewYear);
    ASSERT_NE(create, nullptr);

    std::string refusal;
    bool stayedOpen = false;
    bool focusedOnTheAmount = false;
    int documentsWhileRefused = -1;
    int stage = 0;
    // Shots still pending when the test ends go with it.
    QObject shots;
    // Stage 0 fills the carry dialog, stage 1 answers the refusal box, stage 2 waits for the
    // property sheet and stage 3 is done. The function calls itself again through single shots.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refusal = box->windowTitle().toStdString() + "|" + box->text().toStdString();
            box->accept();
            return;
        }
        if (auto* carry = qobject_cast<DlgCD_RiportaSaldi*>(modal); carry && stage == 0) {
            auto* combo = qobject_cast<TLComboBox*>(carry->Item(33));
            auto* amount = qobject_cast<TLEdit*>(carry->Item(36));
            ASSERT_TRUE(combo && amount);
            combo->SetCurSel(2);
            amount->clear();
            // With '.' for decimals and the apostrophe between thousands, "1,234.50" is not a
            // number, so OK is refused.
            QTest::keyClicks(amount, "1,234.50");
            stage = 1;
            // The refusal's box runs inside the click; the next shot answers it.
            QTimer::singleShot(10, &shots, answer);
            Click(carry, OrvDialogWindow::kIdOk);
            // These are read once the box has been accepted and the click has returned.
            stayedOpen = carry->isVisible();
            focusedOnTheAmount = carry->focusWidget() == amount;
            documentsWhileRefused = GetDocumentList()->GetCount();
            amount->clear();
            // The apostrophe is the user's thousands mark, so this amount is accepted and the
            // command goes on.
            QTest::keyClicks(amount, "1'234.50");
            stage = 2;
            QTimer::singleShot(10, &shots, answer);
            Click(carry, OrvDialogWindow::kIdOk);
            return;
        }
        if (auto* sheet = qobject_cast<TLPropertySheet*>(modal); sheet && stage == 2) {
            stage = 3;
            AcceptSheet(sheet);
            return;
        }
        // No expected dialog is up yet, so the function tries again in 10 ms until stage 3.
        if (stage < 3) QTimer::singleShot(10, &shots, answer);
    };
    QTimer::singleShot(0, &shots, answer);
    create->trigger();
    QApplication::processEvents();
    locale.reset();

    EXPECT_EQ(refusal, "Orvane|Allocation 1: amount (1,234.50): Must be a numeric value");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusedOnTheAmount);
    EXPECT_EQ(documentsWhileRefused, documents);
    EXPECT_EQ(stage, 3);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetDocument(), old);
    auto* made = dynamic_cast<ContDoppia*>(window->GetDocument()->GetAction());
    ASSERT_NE(made, nullptr);
    // The accepted amount lands in 2900's opening cell as "1234.50", without the thousands mark.
    EXPECT_EQ(CellOf(made->GetAccounts(), "2900", kOpening), "1234.50");
}

TEST_F(NewYearWindowTest, ThePreviousYearFormNeedsANameAndBrowsesRelatively) {
    Start();
    OrvCartella* document = OpenCompany();
    ASSERT_NE(document, nullptr);
    Dlg_AggiornaSaldiApertura dialog(nullptr, document, CStringW(u"old.qv2"));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Update opening balances");
    auto* name = qobject_cast<TLEdit*>(dialog.Item(24));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Text(name->GetText()), "old.qv2");

    name->clear();
    // With the name empty, OK is refused and the dialog stays open.
    Click(&dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.isVisible());

    // Button 26 browses for a file. The document lies in folder_, so folder_/years/2023.qv2 is
    // shown as "years/2023.qv2".
    prompts_.ScriptFile(Utf8ToText((folder_ / "years" / "2023.qv2").string()));
    Click(&dialog, 26);
    EXPECT_EQ(Text(name->GetText()), "years/2023.qv2");
    // Cancelled, the file dialog leaves the name alone.
    prompts_.ScriptFileCancel();
    Click(&dialog, 26);
    EXPECT_EQ(Text(name->GetText()), "years/2023.qv2");
    Click(&dialog, OrvDialogWindow::kIdOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(Text(dialog.GetFileName()), "years/2023.qv2");
}

TEST_F(NewYearWindowTest, ANewYearFromTheMenuThenItsOpeningsTakenAgainAndUndone) {
    Start();
    OrvCartella* old = OpenCompany();
    ASSERT_NE(old, nullptr);
    auto* oldLogic = dynamic_cast<ContDoppia*>(old->GetAction());
    ASSERT_NE(oldLogic, nullptr);
    const CStringW oldPath = old->GetFileName();

    QAction* create = MenuItem("Account&2", ContDoppia::kCmdCreateNewYear);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text().toStdString(), "Create &New Year...");
    ASSERT_TRUE(create->isEnabled());
    std::string totalShown;
    const auto titles = RunAnswering(create, [&](QDialog* dialog) {
        if (auto* carry = qobject_cast<DlgCD_RiportaSaldi*>(dialog)) {
            totalShown = Text(qobject_cast<TLStatic*>(carry->Item(40))->GetText());
            Click(carry, OrvDialogWindow::kIdOk);
            return true;
        }
        return AcceptSheet(dialog);
    });
    // Two dialogs show, the carry-forward form and then the property sheet.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Carry forward new balances");
    EXPECT_EQ(totalShown, "-200.00");
    // Message 9425 is raised exactly once.
    EXPECT_EQ(CountMessages(9425), 1);

    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* made = window->GetDocument();
    ASSERT_NE(made, old);
    // The new file is saved and opened again, so every check below reads values back from disk.
    OrvCartella* next = SaveAndOpen(dynamic_cast<ContBase*>(made->GetAction()), "2025.qv2");
    ASSERT_NE(next, nullptr);
    auto* logic = dynamic_cast<ContDoppia*>(next->GetAction());
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    EXPECT_EQ(logic->GetTransactions()->GetRowCount(), 1);
    // The carried opening of 1000 is 700 (500 + 300 - 100). Expense account 3000 only keeps its
    // 100 as the prior-year figure and gets no opening.
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "1000", kPrior), "700.00");
    EXPECT_EQ(CellOf(accounts, "3000", kPrior), "100.00");
    EXPECT_EQ(CellOf(accounts, "3000", kOpening), "");
    EXPECT_EQ(Text(logic->GetProperties().openingDate), "20250101");
    EXPECT_EQ(Text(logic->GetProperties().closingDate), "20251231");
    EXPECT_EQ(Text(next->GetBaseData().Intestazione1), "2025 accounts");
    // The new file remembers the old path, which Update opening balances offers later.
    EXPECT_EQ(Text(logic->GetProperties().previousYearFile), Text(oldPath));

    // Last year changes; Update opening balances takes it again.
    Type(oldLogic->GetTransactions(),
         {{kDate, "20241215"}, {kDoc, "3"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "50"}});
    oldLogic->RecheckAll();
    // The new file must be the active window, so the menu command acts on it and not on the old
    // year.
    ASSERT_EQ(Client().GetActiveDataWindow()->GetDocument(), next);
    QAction* update = MenuItem("Account&2", ContDoppia::kCmdUpdateOpeningBalances);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(update->isEnabled());
    std::string offered;
    const auto updateTitles = RunAnswering(update, [&](QDialog* dialog) {
        if (auto* file = qobject_cast<Dlg_AggiornaSaldiApertura*>(dialog)) {
            offered = Text(qobject_cast<TLEdit*>(file->Item(24))->GetText());
            Click(file, OrvDialogWindow::kIdOk);
            return true;
        }
        if (auto* carry = qobject_cast<DlgCD_RiportaSaldi*>(dialog)) {
            Click(carry, OrvDialogWindow::kIdOk);
            return true;
        }
        return false;
    });
    EXPECT_EQ(updateTitles, (std::vector<std::string>{"Update opening balances", "Carry forward new balances"}));
    EXPECT_EQ(offered, Text(oldPath));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00");
    EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-350.00");
    // The difference moves from 200 to 250, the same size as the result, which went from -200 to
    // -250.
    EXPECT_EQ(Text(logic->GetProperties().openingBalanceDifference), "250.00");

    // Shown is Transactions: the step belongs to the whole file.
    ASSERT_NE(next->GetActiveUnit(), nullptr);
    EXPECT_EQ(next->GetActiveUnit()->GetUnitId(), ContBase::kTransactionsId);
    ASSERT_TRUE(Frame().RunCommand(kUndo));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-300.00");
    EXPECT_EQ(Text(logic->GetProperties().openingBalanceDifference), "200.00");
}

TEST_F(NewYearWindowTest, ACashBookTakesItsOpeningAgainAndUndoes) {
    Start();
    auto* made = dynamic_cast<ContCassa*>(NewAccounting(130, 100));
    ASSERT_NE(made, nullptr);
    Type(made->GetCategories(), {{kKey, "SALES"}});
    Type(made->GetCategories(), {{kKey, "RENT"}});
    CStringW hundred(u"100");
    // The cash account's opening is set directly on the row FindCashAccountRow gives.
    ASSERT_TRUE(made->GetAccounts()->SetCellText(made->FindCashAccountRow(), kOpening, hundred));
    Type(made->GetTransactions(), {{kDate, "20240110"}, {kDoc, "1"}, {kCategory, "SALES"}, {kIncome, "50"}});
    Type(made->GetTransactions(), {{kDate, "20240120"}, {kDoc, "2"}, {kCategory, "RENT"}, {kExpenses, "30"}});
    made->RecheckAll();
    OrvCartella* old = SaveAndOpen(made, "cash2024.qv2");
    ASSERT_NE(old, nullptr);
    auto* oldLogic = dynamic_cast<ContCassa*>(old->GetAction());
    ASSERT_NE(oldLogic, nullptr);

    QAction* create = MenuItem("Cash&2", ContCassa::kCmdCreateNewYear);
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(create->isEnabled());
    // Only the property sheet is accepted; any other dialog is rejected.
    RunAnswering(create, AcceptSheet);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetDocument(), old);
    OrvCartella* next = SaveAndOpen(dynamic_cast<ContBase*>(window->GetDocument()->GetAction()), "cash2025.qv2");
    ASSERT_NE(next, nullptr);
    auto* logic = dynamic_cast<ContCassa*>(next->GetAction());
    ASSERT_NE(logic, nullptr);
    const int cash = logic->FindCashAccountRow();
    // A worked opening: 100 + 50 income - 30 expenses = 120.
    EXPECT_EQ(Cell(logic->GetAccounts(), cash, kOpening), "120.00");
    EXPECT_EQ(CellOf(logic->GetCategories(), "SALES", kPrior), "50.00");
    EXPECT_EQ(Text(logic->GetProperties().closingDate), "20251231");

    Type(oldLogic->GetTransactions(), {{kDate, "20241201"}, {kDoc, "3"}, {kCategory, "SALES"}, {kIncome, "10"}});
    oldLogic->RecheckAll();
    QAction* update = MenuItem("Cash&2", ContCassa::kCmdUpdateOpeningBalances);
    ASSERT_NE(update, nullptr);
    const auto titles = RunAnswering(update, [](QDialog* dialog) {
        if (!qobject_cast<Dlg_AggiornaSaldiApertura*>(dialog)) return false;
        Click(dialog, OrvDialogWindow::kIdOk);
        return true;
    });
    // The cash book's update shows only the file dialog, with no carry-forward form.
    EXPECT_EQ(titles, (std::vector<std::string>{"Update opening balances"}));
    // The extra 10 of income raises the opening to 130 and SALES' prior figure to 60.
    EXPECT_EQ(Cell(logic->GetAccounts(), cash, kOpening), "130.00");
    EXPECT_EQ(CellOf(logic->GetCategories(), "SALES", kPrior), "60.00");
    ASSERT_TRUE(Frame().RunCommand(kUndo));
    EXPECT_EQ(Cell(logic->GetAccounts(), cash, kOpening), "120.00");
    EXPECT_EQ(CellOf(logic->GetCategories(), "SALES", kPrior), "50.00");
}

} // namespace
