// The accounting import in the window (offscreen): Account1 > "Import to
// accounting..." with the real dialogs, an MT 940 statement chosen and both
// dialogs confirmed; the statement's rows show in Transactions as one undo
// step, which Undo takes out again.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/Dlg_ImportaCambi.h"
#include "app/frame/Dlg_ImportaFile.h"
#include "app/frame/DlgCD_RiprendiCassa.h"
#include "app/frame/Dlg_ImportaMov.h"
#include "app/frame/TLComboBox.h"
#include "app/Pr2App.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/NewFileDescriptor.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/RowRecord.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the real frame through the Account1 menu: each test starts the program on a file, finds
// the import command, answers its dialogs from a polling timer, then reads the Transactions table
// and the undo history directly.
class ImportWindowTest : public AppWindowFixture {
protected:
    // Finds the action by the integer stored in its data, in the top-level menu whose text is
    // exactly "Account&1". Gives nullptr when that menu is missing or holds no action with that
    // command. PrepareMenu runs on the menu first, so the actions and enabled states read are
    // those of the prepared menu.
    QAction* Account1Item(int command) {
        for (QAction* top : Frame().menuBar()->actions()) {
            if (!top->menu() || top->text() != "Account&1") continue;
            Frame().PrepareMenu(top->menu());
            for (QAction* action : top->menu()->actions())
                if (action->data().isValid() && action->data().toInt() == command) return action;
        }
        return nullptr;
    }
    // "Import to accounting..." run through the real dialogs: the format
    // chosen by its name with file typed, then the importer's options dialog
    // of type Options handed to answer and confirmed. Anything else that
    // shows is dismissed. beforeOk (when given) sees the first dialog with
    // its format and file chosen. True when both dialogs were answered.
    template <class Options>
    bool ImportThroughDialogs(QAction* import, const char16_t* format, const std::string& file,
                              const std::function<void(Options&)>& answer,
                              const std::function<void(Dlg_ImportaFile&)>& beforeOk = {}) {
        // Each dialog is answered at most once. After its flag is set, a later showing of the same
        // dialog reaches the last branch like any other modal.
        bool fileDone = false;
        bool optionsDone = false;
        // The timer lives in this scope, so no answer runs after the import.
        QTimer answering;
        // trigger() runs the dialogs in their own modal loops, so this timer fires from inside
        // them while trigger() has not yet returned.
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            // Only the topmost modal is looked at, so a box shown over one of the dialogs is not
            // taken for the dialog under it.
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<Dlg_ImportaFile*>(modal); dialog && !fileDone) {
                fileDone = true;
                // Kept in the fixture so a test can check the first dialog's title after the call
                // returns.
                fileTitle = dialog->windowTitle().toStdString();
                auto* formats = qobject_cast<TLListBox*>(dialog->Item(Dlg_ImportaFileModel::kControlList));
                auto* edit = qobject_cast<TLEdit*>(dialog->Item(Dlg_ImportaFileModel::kControlFileName));
                if (formats && edit) {
                    formats->SetCurSel(formats->FindStringExact(format, -1));
                    edit->SetText(Utf8ToText(file));
                }
                // Runs after the format and file are set and before OK, so it sees the dialog as
                // it will be confirmed.
                if (beforeOk) beforeOk(*dialog);
                QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Item(OrvDialogWindow::kIdOk)), Qt::LeftButton);
            } else if (auto* options = qobject_cast<Options*>(modal); options && !optionsDone) {
                optionsDone = true;
                // answer may itself click OK or open further modals; OK is still clicked on the
                // options dialog after it returns.
                answer(*options);
                QTest::mouseClick(qobject_cast<QPushButton*>(options->Item(OrvDialogWindow::kIdOk)), Qt::LeftButton);
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                // Rejecting any other dialog keeps an unexpected modal from holding trigger()
                // open.
                other->reject();
            }
        });
        answering.start();
        import->trigger();
        // Lets events queued by the import run before the timer stops.
        QApplication::processEvents();
        answering.stop();
        // False when either dialog never showed, for example when the command opens nothing.
        return fileDone && optionsDone;
    }
    // Title of the first dialog from the last call that reached it; it is not cleared between
    // calls.
    std::string fileTitle;
    // The texts of the message boxes that showed, oldest first.
    std::vector<std::string> boxTexts;

    // The program started on path; the Transactions of its active document.
    ODTabDati* OpenTransactions(const std::string& path, OrvCartella*& document) {
        // The startup timer is fired by hand. When it does not fire, nullptr is returned and
        // document is left as the caller passed it.
        Start({path});
        if (!timers_.Fire(ShBaseClient::kTimerStartup)) return nullptr;
        QApplication::processEvents();
        QtDataWindow* window = Client().GetActiveDataWindow();
        // document becomes nullptr when there is no active data window, so a caller can tell that
        // case from a missing table.
        document = window ? window->GetDocument() : nullptr;
        return document ? document->GetTable(ContBase::kTransactionsId) : nullptr;
    }

    // Counts rows whose cell 1012 equals the text exactly. Case matters, so "SALARY MAY" and
    // "Salary May" are not the same.
    static int RowsWithText(const ODTabDati& table, const char* description) {
        int rows = 0;
        for (int i = 0; i < table.GetRowCount(); ++i)
            if (table.GetRows().RowAt(i)->CellText(1012) == Utf8ToText(description)) ++rows;
        return rows;
    }
};

TEST_F(ImportWindowTest, AStatementComesInThroughTheDialogsAndUndoTakesItOut) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    // The statement has two :61: lines, a credit of 100,00 and a debit of 20,00, each followed by
    // the same :86: text. 100 - 20 gives the closing balance of 80,00 in :62F:.
    const std::filesystem::path statement = folder_ / "statement.sta";
    std::ofstream(statement) << ":20:X\n:25:1\n:61:240102C100,00NTRF\n:86:SALARY MAY\n"
                                ":61:240103D20,00NTRF\n:86:SALARY MAY\n:62F:C240131CHF80,00\n";
    OrvCartella* document = nullptr;
    ODTabDati* transactions = OpenTransactions(path, document);
    ASSERT_NE(transactions, nullptr);
    // The file already has rows, so the counts below are taken relative to this one.
    const int before = transactions->GetRowCount();

    QAction* import = Account1Item(ContBase::kCmdImportToAccounting);
    ASSERT_NE(import, nullptr);
    // The expected text keeps the &, so the mnemonic is part of what is checked.
    EXPECT_EQ(import->text().toStdString(), "&Import to accounting...");
    ASSERT_TRUE(import->isEnabled());

    bool refusedWhileEmpty = false;
    EXPECT_TRUE(ImportThroughDialogs<Dlg_ImportaMov>(
        import, u"Bank customer's statement (MT 940)", statement.string(), [&](Dlg_ImportaMov& options) {
            auto* account = qobject_cast<TLComboBox*>(options.Item(Dlg_ImportaMovModel::kControlAccount));
            // A failing ASSERT here returns only from this lambda; the helper still clicks OK
            // afterwards.
            ASSERT_NE(account, nullptr);
            // The statement's rows name no account: OK without one is refused
            // with a message box (closed here: the answering timer is busy).
            QTimer closer;
            closer.setInterval(10);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxTexts.push_back(box->text().toStdString());
                    box->reject();
                }
            });
            closer.start();
            // Clicked while the account is empty, so the dialog must refuse and stay open.
            QTest::mouseClick(qobject_cast<QPushButton*>(options.Item(OrvDialogWindow::kIdOk)), Qt::LeftButton);
            closer.stop();
            // Read after the click has returned: the dialog still showing is the refusal.
            refusedWhileEmpty = options.isVisible();
            // The account typed, not chosen from the list.
            account->setFocus();
            // Selecting all first makes the typed 1020 replace whatever the combo shows instead of
            // adding to it.
            account->lineEdit()->selectAll();
            QTest::keyClicks(account, QStringLiteral("1020"));
        }));
    EXPECT_TRUE(refusedWhileEmpty);
    // Exactly one box showed, so the helper's later OK, with 1020 typed, was accepted without a
    // message.
    EXPECT_EQ(boxTexts, std::vector<std::string>{"Account not found"});
    EXPECT_EQ(fileTitle, "Import to accounting");
    ASSERT_EQ(transactions->GetRowCount(), before + 2);
    // The upper-case :86: text arrives in mixed case, and both rows carry it.
    EXPECT_EQ(RowsWithText(*transactions, "Salary May"), 2);
    // The credit went to the typed account's debit, the debit to its credit.
    EXPECT_EQ(TextToUtf8(transactions->GetRows().RowAt(before)->CellText(1350)), "1020");
    EXPECT_EQ(TextToUtf8(transactions->GetRows().RowAt(before + 1)->CellText(1351)), "1020");
    // The whole import is one undo step named 5339, so one Undo removes both rows.
    ASSERT_NE(document->GetUndoHistory().TopUndo(), nullptr);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 5339);
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(transactions->GetRowCount(), before);
    EXPECT_EQ(RowsWithText(*transactions, "Salary May"), 0);
}

TEST_F(ImportWindowTest, ACashBooksMonthlyTotalsComeInThroughDialog9008AndUndoTakesThemOut) {
    const std::filesystem::path cashBook = folder_ / "cash.qv2";
    {
        // A second application object, built only to write the cash book, lives in this block and
        // is gone before the program under test starts.
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        ASSERT_TRUE(maker.InitInstance());
        OrvCartella* made = GetDocumentList()->NewDocument(NewFileDescriptor(130, 100, 100), false);
        ASSERT_NE(made, nullptr);
        ODTabDati* categories = made->GetTable(ContBase::kCategoriesId);
        ODTabDati* moves = made->GetTable(ContBase::kTransactionsId);
        ASSERT_NE(categories, nullptr);
        ASSERT_NE(moves, nullptr);
        RowRecord category;
        category.SetCellText(1011, u"3000");
        category.SetCellText(1012, u"Sales");
        categories->GetRows().Append(category, true);
        // The new document's Transactions are emptied so that the file holds only the two moves
        // below.
        moves->ReplaceAllRows(RigaList());
        for (const auto& [date, column, amount] :
             {std::tuple{u"20240303", 1351, u"100.00"}, std::tuple{u"20240317", 1352, u"30.00"}}) {
            RowRecord move;
            move.SetCellText(1010, date);
            move.SetCellText(1350, u"3000");
            move.SetCellText(column, amount);
            moves->GetRows().Append(move, true);
        }
        // Saved to disk and closed, so the import reads it as a file.
        ASSERT_TRUE(DocumentSaver::SaveToPath(*made, Utf8ToText(cashBook.string())));
        GetDocumentList()->Close(made, false);
    }
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    OrvCartella* document = nullptr;
    ODTabDati* transactions = OpenTransactions(path, document);
    ASSERT_NE(transactions, nullptr);
    const int before = transactions->GetRowCount();
    QAction* import = Account1Item(ContBase::kCmdImportToAccounting);
    ASSERT_NE(import, nullptr);

    std::string title;
    EXPECT_TRUE(ImportThroughDialogs<DlgCD_RiprendiCassa>(
        import, u"Cash book (*.qv2)", cashBook.string(), [&](DlgCD_RiprendiCassa& options) {
            title = options.windowTitle().toStdString();
            auto* monthly = qobject_cast<QRadioButton*>(options.Item(DlgCD_RiprendiCassaModel::kControlMonthly));
            auto* account = qobject_cast<TLComboBox*>(options.Item(DlgCD_RiprendiCassaModel::kControlAccount));
            ASSERT_NE(monthly, nullptr);
            ASSERT_NE(account, nullptr);
            EXPECT_EQ(monthly->text().toStdString(), "&Monthly");
            // Chosen with a real mouse click, so the radio group switches as it would for a user.
            QTest::mouseClick(monthly, Qt::LeftButton);
            // The selection is cleared before the text is set, so the combo holds 1020 as typed
            // with no list entry selected.
            account->SetCurSel(-1);
            account->SetText(u"1020");
        }));
    EXPECT_EQ(title, "Import cash/bank transactions");
    // Monthly totals make one row out of both moves. 100.00 in 1351 against 30.00 in 1352 nets to
    // 70.00 in 1352, dated 20240331, the last day of their month.
    ASSERT_EQ(transactions->GetRowCount(), before + 1);
    const RowRecord& total = *transactions->GetRows().RowAt(before);
    EXPECT_EQ(TextToUtf8(total.CellText(1010)), "20240331");
    EXPECT_EQ(TextToUtf8(total.CellText(1350)), "1020");
    EXPECT_EQ(TextToUtf8(total.CellText(1351)), "3000");
    EXPECT_EQ(TextToUtf8(total.CellText(1352)), "70.00");
    EXPECT_EQ(TextToUtf8(total.CellText(1012)), "Total imported: 3000 Sales");
    ASSERT_NE(document->GetUndoHistory().TopUndo(), nullptr);
    // This import's undo step is named 5334, unlike the 5339 of the statement import.
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 5334);
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(transactions->GetRowCount(), before);
}

// The encoding box of a format shows what the last import through that
// format left in it; a UTF-8 bank file comes in whole either way.
TEST_F(ImportWindowTest, TheEncodingBoxIsKeptForTheNextImportOfItsFormat) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    const std::filesystem::path bank = folder_ / "bank.csv";
    // Binary mode keeps the two UTF-8 bytes of the umlaut exactly as written.
    std::ofstream(bank, std::ios::binary)
        << "Date;Description;Income;Expenses\n15.03.2024;M\xC3\xBCller GmbH;100.00;\n";
    OrvCartella* document = nullptr;
    ODTabDati* transactions = OpenTransactions(path, document);
    ASSERT_NE(transactions, nullptr);
    QAction* import = Account1Item(ContBase::kCmdImportToAccounting);
    ASSERT_NE(import, nullptr);
    // Types the account the way the first test does; that test shows OK is refused while the
    // account is empty.
    const auto typeAccount = [](Dlg_ImportaMov& options) {
        auto* account = qobject_cast<TLComboBox*>(options.Item(Dlg_ImportaMovModel::kControlAccount));
        ASSERT_NE(account, nullptr);
        account->setFocus();
        account->lineEdit()->selectAll();
        QTest::keyClicks(account, QStringLiteral("1020"));
    };
    // The box as each run found it, then clicked when asked.
    std::vector<std::pair<bool, bool>> found;
    // box(click) builds a beforeOk that records what the UTF-8 box showed on entry, then clicks it
    // when click is true.
    const auto box = [&](bool click) {
        return [&found, click](Dlg_ImportaFile& dialog) {
            auto* utf8 = qobject_cast<QCheckBox*>(dialog.Item(Dlg_ImportaFileModel::kControlUtf8));
            ASSERT_NE(utf8, nullptr);
            found.emplace_back(utf8->isVisible(), utf8->isChecked());
            // Clicked near the left edge, where the indicator is drawn, at mid height.
            if (click) QTest::mouseClick(utf8, Qt::LeftButton, {}, QPoint(4, utf8->height() / 2));
        };
    };
    const char16_t* receipts = u"Receipt/payment transactions (text file *.txt)";
    // The first run finds the box off and turns it on. The second finds it on and turns it off.
    // The third finds it off and leaves it. Each run imports the same file.
    for (const bool click : {true, true, false})
        ASSERT_TRUE(
            ImportThroughDialogs<Dlg_ImportaMov>(import, receipts, bank.string(), typeAccount, box(click)));
    EXPECT_EQ(found, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {true, false}}));
    // One row per run: the umlaut survives whether the box was on or off when OK was pressed.
    EXPECT_EQ(RowsWithText(*transactions, "M\xC3\xBCller GmbH"), 3);
}

// The exchange-rate options (5095) with no date chosen in the list: OK says
// so and the dialog stays open; with a date chosen it closes taking that date.
TEST(RateImportDialogTest, OkWithoutAChosenDateIsRefusedWithAMessage) {
    // Row 0 has empty texts; row 1 has 20240630 in fields 1 and 3.
    ListaContCampo dates;
    for (const char16_t* date : {u"", u"20240630"}) {
        ContCampo row;
        row.SetText(1, CStringW(date));
        row.SetText(3, CStringW(date));
        dates.Add(row);
    }
    Dlg_ImportaCambi_Parametri params;
    // Shown without exec, so click() on OK returns at once and the dialog's visibility and result
    // can be read right after.
    Dlg_ImportaCambi dialog(nullptr, params, dates);
    dialog.show();
    QApplication::processEvents();
    auto* list = qobject_cast<TLListBox*>(dialog.Item(Dlg_ImportaCambiModel::kControlDates));
    auto* ok = qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(ok, nullptr);

    std::vector<std::string> boxes;
    QTimer answer;
    answer.setInterval(10);
    // With no box open, the timer does nothing; when a box is open, it records the text and
    // accepts it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back(box->text().toStdString());
            box->accept();
        }
    });
    answer.start();
    // Nothing selected: OK must warn and keep the dialog open.
    list->SetCurSel(-1);
    ok->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Choose the date of the exchange rates to import in the list"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), OrvDialogWindow::kIdOk);

    // With row 1 chosen, OK closes with no further message and passes that row's date into the
    // parameters.
    list->SetCurSel(1);
    ok->click();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(TextToUtf8(dialog.GetParams().chosenDate), "20240630");
}

} // namespace
