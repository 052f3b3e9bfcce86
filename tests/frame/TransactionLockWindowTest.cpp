// The transaction lock in the window (offscreen): Account2 > Lock with the
// real sheet, a date typed and OK, the lock columns filled and the "Lock
// info" table shown; "Unlock transactions..." greyed until there is a lock.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "accounting/TransactionLockRequest.h"
#include "app/frame/DlgBloccaRegistrazioni_Base.h"
#include "app/frame/DlgBloccaRegistrazioni_Info.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TLStatic.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"
#include "document/RowRecord.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

// The sheet is built straight from a request, with no document or window, so both pages read only
// the request's fields. The test then walks OK through three cases: a bad date, a wrong password,
// and a correct confirmation.
TEST(TransactionLockSheetTest, PagesShowTheLockAndOkKeepsABadDateOpen) {
    TransactionLockRequest request;
    request.lockInfo.used = true;
    request.lockInfo.activeDate = u"20240131";
    request.lockInfo.lastNumber = 2;
    request.lockInfo.lastDate = u"20240131";
    request.lockInfo.lastAmount = u"1235.50";
    request.lockInfo.lastProgressive = u"077d3d48.d7dd5a3c.e051dd4c.3eb1091e";
    // With a stored, protected password the base page hides the password edit and asks only for
    // the confirmation. Later the confirmation must match "s3cret" exactly.
    request.currentPassword = ContBase::ProtectLockPassword(u"s3cret");
    TLPropertySheet sheet(nullptr, u"Lock transactions");
    auto* base = new DlgBloccaRegistrazioni_Base(&sheet, request);
    auto* info = new DlgBloccaRegistrazioni_Info(&sheet, request);
    sheet.show();
    QApplication::processEvents();
    ASSERT_NE(base->NewDateEdit(), nullptr);
    // A stored password: only the confirmation is asked.
    EXPECT_TRUE(base->PasswordEdit()->isHidden());
    EXPECT_FALSE(base->ConfirmationEdit()->isHidden());
    EXPECT_FALSE(base->CurrentDate()->isHidden());
    // The expected text goes through the same locale formatting as the page, so the check holds
    // whatever the test machine's locale.
    CStringW current(u"20240131");
    current.FormatLocaleDateFullYear();
    EXPECT_EQ(base->CurrentDate()->GetText(), current);

    base->NewDateEdit()->SetText(u"not a date");
    // OK with text that is not a date must leave the sheet open and put the complaint on the
    // message line.
    QTest::mouseClick(sheet.Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(TextToUtf8(base->MessageLine()->GetText()), "Invalid date ");
    // A valid later date is paired with a confirmation that differs only in case. The password
    // check rejects it, so request.newDate stays empty.
    CStringW later(u"20240229");
    later.FormatLocaleDateFullYear();
    base->NewDateEdit()->SetText(later);
    base->ConfirmationEdit()->SetText(u"S3CRET");
    QTest::mouseClick(sheet.Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
    EXPECT_EQ(TextToUtf8(base->MessageLine()->GetText()), "Invalid password");
    EXPECT_FALSE(request.newDate.HasText());

    // The info page mirrors lockInfo: field 54 shows lastNumber, 56 shows lastAmount, 58 shows
    // lastProgressive, and 60 shows "Yes" because used is set.
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_NE(info->Field(60), nullptr);
    EXPECT_EQ(info->Field(60)->text().toStdString(), "Yes");
    EXPECT_EQ(info->Field(54)->text().toStdString(), "2");
    EXPECT_EQ(info->Field(56)->text().toStdString(), "1235.50");
    EXPECT_EQ(info->Field(58)->text().toStdString(), "077d3d48.d7dd5a3c.e051dd4c.3eb1091e");
    // Without a logic there is no report to show.
    EXPECT_FALSE(info->ReportButton()->isEnabled());
    ASSERT_TRUE(sheet.SetActivePage(0));

    // With the matching confirmation OK accepts and hides the sheet. newDate receives the stored
    // form "20240229" even though the edit held the locale form. newPassword stays empty because
    // no new password was typed.
    base->ConfirmationEdit()->SetText(u"s3cret");
    QTest::mouseClick(sheet.Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(TextToUtf8(request.newDate), "20240229");
    EXPECT_FALSE(request.newPassword.HasText());
}

class TransactionLockWindowTest : public AppWindowFixture {
protected:
    // Looks for the top menu whose text equals popup, ampersand included, and returns the item
    // whose data is command, or null if none matches. PrepareMenu runs first so enabled states
    // reflect the current document. That is why the tests look items up again after each change
    // instead of keeping the pointer.
    QAction* Account2Item(int command, const char* popup = "Account&2") {
        for (QAction* top : Frame().menuBar()->actions()) {
            if (!top->menu() || top->text() != popup) continue;
            Frame().PrepareMenu(top->menu());
            for (QAction* action : top->menu()->actions())
                if (action->data().isValid() && action->data().toInt() == command) return action;
        }
        return nullptr;
    }
    // Null when no data window is active, so callers can assert on it before use.
    OrvCartella* ActiveDocument() {
        QtDataWindow* window = Client().GetActiveDataWindow();
        return window ? window->GetDocument() : nullptr;
    }
    // The latest transaction date: every dated row falls inside the lock.
    static CStringW LatestDate(const ODTabDati& transactions) {
        // Starts empty, so any dated row beats it and undated rows never do. The text comparison
        // orders yyyymmdd strings correctly: "20240229" > "20240131".
        CStringW latest;
        for (int i = 0; i < transactions.GetRowCount(); ++i) {
            const CStringW date = transactions.GetRows().RowAt(i)->CellText(1010);
            if (date > latest) latest = date;
        }
        return latest;
    }
};

TEST_F(TransactionLockWindowTest, LockThroughTheSheetFillsTheLockColumnsAndShowsLockInfo) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    OrvCartella* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    ODTabDati* transactions = document->GetTable(ContBase::kTransactionsId);
    ASSERT_NE(transactions, nullptr);
    ASSERT_GT(transactions->GetRowCount(), 0);
    CStringW latest = LatestDate(*transactions);
    ASSERT_TRUE(latest.HasText());
    // lockDate keeps the stored form for comparing with the lock property later. latest is then
    // turned into the locale form that the date edit accepts.
    const CStringW lockDate = latest;
    latest.FormatLocaleDateFullYear();

    QAction* lock = Account2Item(ContBase::kCmdLockTransactions);
    QAction* unlock = Account2Item(ContBase::kCmdUnlockTransactions);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(lock->text().toStdString(), "&Lock transactions...");
    EXPECT_TRUE(lock->isEnabled());
    // With no lock yet, Unlock stays greyed while Lock is offered.
    EXPECT_FALSE(unlock->isEnabled());

    std::string title;
    std::string tabs;
    std::string valid = "(not shown)";
    bool sheetSeen = false;
    // Types the date into the new-lock page and presses OK; any other modal
    // box (a warning) is dismissed.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* sheet = qobject_cast<TLPropertySheet*>(modal); sheet && !sheetSeen) {
            sheetSeen = true;
            title = sheet->windowTitle().toStdString();
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                tabs += sheet->GetPage(i)->windowTitle().toStdString() + "|";
            // Page 1 is visited before page 0 is filled, so the captured field shows the info page
            // of a document that has no lock yet.
            sheet->SetActivePage(1);
            if (auto* info = qobject_cast<DlgBloccaRegistrazioni_Info*>(sheet->GetPage(1)))
                if (TLStatic* field = info->Field(60)) valid = field->text().toStdString();
            sheet->SetActivePage(0);
            auto* page = qobject_cast<DlgBloccaRegistrazioni_Base*>(sheet->GetPage(0));
            if (page && page->NewDateEdit()) {
                page->NewDateEdit()->SetText(latest);
                QTest::mouseClick(sheet->Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
        if (!sheetSeen || modal) QTimer::singleShot(10, answer);
    };
    // Queued before trigger so that it fires inside the sheet's modal loop rather than after it.
    QTimer::singleShot(0, answer);
    lock->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(title, "Lock transactions");
    EXPECT_EQ(tabs, "New lock|Lock info|");
    // No lock yet: the information page leaves its fields empty.
    EXPECT_EQ(valid, "");
    const auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(TextToUtf8(logic->GetProperties().lockActiveDate), TextToUtf8(lockDate));
    int locked = 0;
    // Each dated row must be locked and numbered in row order in column 1050, with a 35-character
    // value in 1051. Undated rows are skipped and not counted; for example, three dated rows give
    // "1", "2", "3".
    for (int i = 0; i < transactions->GetRowCount(); ++i) {
        const RowRecord& row = *transactions->GetRows().RowAt(i);
        if (!row.CellText(1010).HasText()) continue;
        ++locked;
        EXPECT_EQ(row.GetProtection(), RowRecord::kLocked) << i;
        EXPECT_EQ(row.CellText(1050), Utf8ToText(std::to_string(locked))) << i;
        EXPECT_EQ(row.CellText(1051).GetLength(), 35u) << i;
    }
    EXPECT_GT(locked, 0);

    // The "Lock info" table in the child window.
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetCurrentView(), nullptr);
    OrvDataUnit* shown = window->GetCurrentView()->GetUnit();
    ASSERT_NE(shown, nullptr);
    // After locking, the child window's current view is the LockInfo table, unit 1000.
    EXPECT_EQ(shown->GetUnitId(), 1000);
    EXPECT_EQ(TextToUtf8(static_cast<ODTabDati*>(shown)->GetName()), "LockInfo");

    // Looked up again so that PrepareMenu re-evaluates the enabled state now that a lock exists.
    unlock = Account2Item(ContBase::kCmdUnlockTransactions);
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->isEnabled());

    // The file information gains the Transactions dates and the lock's state.
    FileInfoBuilder info(document);
    ASSERT_TRUE(FillFileInfo(info, false));
    std::map<std::string, std::string> items;
    for (int i = 0; i < info.GetRows().GetCount(); ++i) {
        const RowRecord& row = *info.GetRows().RowAt(i);
        items[TextToUtf8(row.CellText(FileInfoBuilder::kIdXmlColumn))] =
            TextToUtf8(row.CellText(FileInfoBuilder::kValueXmlColumn));
    }
    EXPECT_TRUE(items.count("DateEarliestTransaction"));
    EXPECT_TRUE(items.count("DateLatestTransaction"));
    EXPECT_EQ(items["TransactionLockUsed"], "Yes");
    EXPECT_EQ(items["TransactionLockValid"], "Yes");
    // The file information's last lock number equals the count of dated rows numbered above.
    EXPECT_EQ(items["TransactionLockLastNum"], std::to_string(locked));
    document->SetModified(false);
}

// Runs one round for a double-entry file and one for a freshly made cash book. Each round swaps in
// scripted sheets so that no real sheet is shown, and the menu is read under each file's own
// popup.
TEST_F(TransactionLockWindowTest, UnlockIsEnabledOnceTheScriptedSheetLocked) {
    const std::filesystem::path cashBook = folder_ / "cash.qv2";
    {
        // A separate application instance creates and saves the cash book, then closes it before
        // the rounds start, so the file on disk is all the second round uses.
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        ASSERT_TRUE(maker.InitInstance());
        OrvCartella* made = GetDocumentList()->NewDocument(NewFileDescriptor(130, 100, 100), false);
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*made, Utf8ToText(cashBook.string())));
        GetDocumentList()->Close(made, false);
    }
    const struct {
        std::string path;
        const char* popup;
    } files[] = {{DoubleEntryFile(), "Account&2"}, {cashBook.string(), "Cash&2"}};
    CStringW date(u"20241231");
    date.FormatLocaleDateFullYear();
    for (const auto& file : files) {
        ScriptedAccountingSheets sheets;
        // Put back however the round ends: a failed assertion returns early, and a
        // later test must not reach these sheets once they are gone.
        struct Restore {
            AccountingSheets* previous;
            ~Restore() { SetAccountingSheets(previous); }
        } restore{SetAccountingSheets(&sheets)};
        ASSERT_FALSE(file.path.empty());
        Start({file.path});
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        OrvCartella* document = ActiveDocument();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(Account2Item(ContBase::kCmdUnlockTransactions, file.popup), nullptr) << file.popup;
        EXPECT_FALSE(Account2Item(ContBase::kCmdUnlockTransactions, file.popup)->isEnabled()) << file.popup;

        // The scripted sheet returns this answer instead of showing a dialog. lockShown records
        // each showing, so exactly one is expected per round.
        sheets.ScriptLock({true, false, date, CStringW(), CStringW()});
        EXPECT_TRUE(Frame().RunCommand(ContBase::kCmdLockTransactions));
        QApplication::processEvents();
        EXPECT_EQ(sheets.lockShown.size(), 1u) << file.popup;
        EXPECT_TRUE(Account2Item(ContBase::kCmdUnlockTransactions, file.popup)->isEnabled()) << file.popup;

        // A Yes is scripted in advance for any prompt the unlock raises, and afterwards Unlock
        // must be greyed again.
        prompts_.ScriptAnswer(PromptService::kYes);
        EXPECT_TRUE(Frame().RunCommand(ContBase::kCmdUnlockTransactions));
        QApplication::processEvents();
        EXPECT_FALSE(Account2Item(ContBase::kCmdUnlockTransactions, file.popup)->isEnabled()) << file.popup;
        document->SetModified(false);
        // The window is stopped at the end of each round so that the next Start begins without
        // this file's document.
        Stop();
    }
}

} // namespace
