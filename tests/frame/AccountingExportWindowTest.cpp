// "Export accounting..." of the accounting popups in the real window on the
// samples, offscreen, with dialog 5075 answered as it appears: the name
// typed, OK, the transactions written one line each; the second run offers
// the stored name.
#include "WindowCommandFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/Dlg_EsportaFile.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "document/ODTabDati.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using Model = Dlg_EsportaFileModel;

// Another dialog in its place fails the test instead of waiting forever.
void Refuse(QWidget& modal) {
    // A fatal failure here would not stop the waiting modal loop, so the dialog is also rejected
    // to let the command return.
    ADD_FAILURE() << modal.metaObject()->className() << " " << modal.windowTitle().toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->reject();
}

std::string ReadAll(const std::filesystem::path& path) {
    // Read in binary so the CRLF line ends are kept for the byte comparisons.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AccountingExportWindowTest : public WindowCommandFixture {
protected:
    void StartOn(const std::string& sample) {
        const std::filesystem::path file = folder_ / sample;
        // A copy is used because the export marks the document modified.
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / sample, file);
        Start({file.string()});
        Frame().showNormal();
        Frame().activateWindow();
        // The window must be active before the startup timer fires and the menu command runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    }
    // The menu item's path as the menu bar shows it.
    std::string MenuPath(int command) {
        // Returns an empty string when no menu holds the command or no action's data matches it,
        // which makes the comparison in the test fail.
        QMenu* menu = Frame().FindMenuHolding(command);
        if (!menu) return std::string();
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                return menu->title().toStdString() + " > " + action->text().toStdString();
        return std::string();
    }
};

TEST_F(AccountingExportWindowTest, EachKindWritesItsTransactionsAndOffersTheNameAgain) {
    const struct {
        const char* sample;
        const char* menu;
        int lines;
        const char* firstLine;
    } kCases[] = {
        {"company.qv2", "Account&1", 34,
         "20240102\t1\tShare capital paid in\t1020\t2800\t50000.00\t\t\t\t\r\n"},
        {"cashbook.qv2", "Cash&1", 5, "20240105\t1\tShop sales January\tSALES\t1200.00\t\t\t\t\t\r\n"},
        {"simple.qv2", "Simple&1", 4, "20240105\t1\tInvoice 17 paid\tSALES\t2400.00\t\t\t\t\t\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sample);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.sample));
        // The prompt service is swapped for dialogs_ for this case and set back to prompts_ before
        // the document is closed.
        SetPromptService(&dialogs_);
        EXPECT_EQ(MenuPath(ContBase::kCmdExportAccounting), std::string(c.menu) + " > E&xport accounting...");
        OrvCartella* document = Client().GetActiveDataWindow()->GetDocument();
        // Table 103 is expected to hold as many rows as the case lists, and the file is expected
        // to have one line per row.
        const int rows = document->GetTable(103)->GetRowCount();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(rows, c.lines);
        const std::filesystem::path written = folder_ / "transactions.txt";
        {
            AnswerModal answer([&](QWidget& modal) {
                auto* box = qobject_cast<Dlg_EsportaFile*>(&modal);
                if (!box) return Refuse(modal);
                // Only the Transactions choice may be visible for these files, and the format list
                // starts on its first entry.
                for (int radio : {Model::kRadioAccounts, Model::kRadioCategories, Model::kRadioAccounting})
                    EXPECT_TRUE(box->Item(radio)->isHidden()) << radio;
                EXPECT_FALSE(box->Item(Model::kRadioTransactions)->isHidden());
                EXPECT_EQ(qobject_cast<TLListBox*>(box->Item(Model::kControlFormats))->GetCurSel(), 0);
                auto* name = qobject_cast<TLEdit*>(box->Item(Model::kControlFileName));
                auto* ok = qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk));
                EXPECT_TRUE(name->text().isEmpty());
                // OK without a name leaves the dialog open.
                ok->click();
                EXPECT_TRUE(box->isVisible());
                name->setText(QStringLiteral("transactions.txt"));
                // UTF-8 is ticked here so the second run can check that the setting was kept.
                qobject_cast<QCheckBox*>(box->Item(Model::kControlUtf8))->setChecked(true);
                ok->click();
            });
            RunMenuCommand(ContBase::kCmdExportAccounting);
            ASSERT_TRUE(answer.answered);
        }
        const std::string bytes = ReadAll(written);
        // Counting the LF bytes gives the number of lines, since each line ends in CRLF.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), rows);
        EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), c.firstLine);
        // The file name and options are stored in the document, which leaves it modified.
        EXPECT_TRUE(document->IsModified());

        // Removing the file means the second run has to write it again; the byte comparison then
        // shows the same output.
        std::filesystem::remove(written);
        {
            AnswerModal answer([&](QWidget& modal) {
                auto* box = qobject_cast<Dlg_EsportaFile*>(&modal);
                if (!box) return Refuse(modal);
                EXPECT_EQ(qobject_cast<TLEdit*>(box->Item(Model::kControlFileName))->text().toStdString(),
                          "transactions.txt");
                EXPECT_TRUE(qobject_cast<QCheckBox*>(box->Item(Model::kControlUtf8))->isChecked());
                qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
            });
            RunMenuCommand(ContBase::kCmdExportAccounting);
            ASSERT_TRUE(answer.answered);
        }
        EXPECT_EQ(ReadAll(written), bytes);
        std::filesystem::remove(written);
        SetPromptService(&prompts_);
        // Each sample is closed and the frame stopped, so the next case starts on a fresh window.
        GetDocumentList()->CloseAllWithoutQuestion();
        Stop();
    }
}

} // namespace
