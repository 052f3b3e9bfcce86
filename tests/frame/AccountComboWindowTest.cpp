// The exchange-rate accounts of a new double-entry file with foreign
// currencies, typed into "Foreign currency" of "File and accounting
// properties" in the window (offscreen, real widgets, keys typed): an account
// the file does not have yet is stored as typed, without a box; once the
// accounts were typed into the file, the drop-down lists them and the typed
// code is still what is stored (never the row the list shows first), also
// after the sheet is opened again.
#include "AppWindowFixture.h"
#include "TypeText.h"

#include "accounting/ContDoppia.h"
#include "accounting/PP_DatiBase_Doppia_Multi.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "document/ODTabDati.h"
#include "grid/DocumentCommandTable.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using Page = PP_DatiBase_Doppia_Multi;

class AccountComboWindowTest : public AppWindowFixture {
protected:
    // A new file of the kind "Double-entry with foreign currencies", shown in the window.
    ContDoppia* OpenNewCurrencyFile() {
        const std::filesystem::path target = folder_ / "currencies.qv2";
        {
            const char* argv[] = {"orvane"};
            Pr2App maker(1, argv, false);
            EXPECT_TRUE(maker.InitInstance());
            OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 120, 100), false);
            EXPECT_NE(document, nullptr);
            if (!document) return nullptr;
            EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(target.string())));
            GetDocumentList()->Close(document, false);
        }
        Start({target.string()});
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        if (GetDocumentList()->GetCount() != 1) return nullptr;
        return dynamic_cast<ContDoppia*>(GetDocumentList()->GetDocumentAt(0)->GetAction());
    }

    static void TypeAccount(ODTabDati* accounts, const char16_t* code, const char16_t* description,
                            const char16_t* bclass, const CStringW& currency) {
        ASSERT_TRUE(accounts->AppendEmptyRow());
        const int row = accounts->GetRowCount() - 1;
        const std::pair<int, CStringW> cells[] = {{1011, CStringW(code)},
                                                  {1012, CStringW(description)},
                                                  {1013, CStringW(bclass)},
                                                  {1050, currency}};
        for (const auto& [column, text] : cells) {
            CStringW value(text);
            ASSERT_TRUE(accounts->SetCellText(row, column, value)) << column;
        }
    }

    // Runs the properties sheet: visit is called with each message box shown
    // (other arguments null), and with the sheet on its Foreign currency page
    // and the two account combos, once more each time the sheet is still
    // open after a visit (the third time the sheet is cancelled).
    using Visit =
        std::function<void(TLPropertySheet* sheet, TLComboBox* profit, TLComboBox* loss, QMessageBox* box)>;
    void RunProperties(const Visit& visit) {
        int sheetVisits = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                visit(nullptr, nullptr, nullptr, box);
                if (box->isVisible()) box->accept();
                return;
            }
            auto* sheet = qobject_cast<TLPropertySheet*>(modal);
            if (!sheet) return;
            int foreign = -1;
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (sheet->GetPage(i)->GetDialogId() == Page::kDialogId) foreign = i;
            if (++sheetVisits > 2 || foreign < 0 || !sheet->SetActivePage(foreign)) {
                if (foreign < 0) ADD_FAILURE() << "no Foreign currency page";
                Press(sheet->Button(OrvDialogWindow::kIdCancel));
                return;
            }
            QWidget& page = *sheet->GetPage(foreign);
            visit(sheet, page.findChild<TLComboBox*>(QString::number(Page::kControlProfitAccount)),
                  page.findChild<TLComboBox*>(QString::number(Page::kControlLossAccount)), nullptr);
        });
        timer.start();
        Client().RouteCommand(DocumentCommandTable::kCmdProperties);
    }

    // A click made after the timer's turn: a box it opens runs its own loop,
    // in which the timer answers again.
    static void Press(QPushButton* button) {
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    }

    // Click into the combo's edit, select all, type the code: the keys a user presses.
    static void TypeInto(TLComboBox* combo, const QString& code) {
        QLineEdit* edit = combo->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, code);
    }

    static std::vector<std::string> Items(const TLComboBox* combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
};

TEST_F(AccountComboWindowTest, TypedAccountsAreStoredAsTypedNeverReplaced) {
    ContDoppia* logic = OpenNewCurrencyFile();
    ASSERT_NE(logic, nullptr);

    // Typed before the file has the account: kept as typed, without a box.
    std::vector<std::string> boxes;
    int visits = 0;
    const auto typeAndOk = [&](TLPropertySheet* sheet, TLComboBox* profit, TLComboBox* loss,
                               QMessageBox* box) {
        if (box) {
            boxes.push_back(box->text().toStdString());
            return;
        }
        ++visits;
        ASSERT_NE(profit, nullptr);
        ASSERT_NE(loss, nullptr);
        TypeInto(profit, QStringLiteral("6900"));
        TypeInto(loss, QStringLiteral("6900"));
        Press(sheet->Button(OrvDialogWindow::kIdOk));
    };
    RunProperties(typeAndOk);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(boxes, std::vector<std::string>());
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), "6900");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), "6900");

    // The accounts typed into the file afterwards.
    const CStringW basic = logic->GetProperties().baseCurrency;
    TypeAccount(logic->GetAccounts(), u"1000", u"Cash", u"1", basic);
    TypeAccount(logic->GetAccounts(), u"3000", u"Revenue", u"4", basic);
    TypeAccount(logic->GetAccounts(), u"6900", u"Exchange differences", u"3", basic);

    boxes.clear();
    visits = 0;
    std::vector<std::string> listed;
    RunProperties([&](TLPropertySheet* sheet, TLComboBox* profit, TLComboBox* loss, QMessageBox* box) {
        if (profit) listed = Items(profit);
        typeAndOk(sheet, profit, loss, box);
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(boxes, std::vector<std::string>());
    EXPECT_EQ(listed, (std::vector<std::string>{"3000 \tRevenue", "6900 \tExchange differences"}));
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), "6900");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), "6900");

    // Opened again, both show the account stored.
    std::string shownProfit;
    std::string shownLoss;
    RunProperties([&](TLPropertySheet* sheet, TLComboBox* profit, TLComboBox* loss, QMessageBox* box) {
        if (box) return;
        if (profit && loss) {
            shownProfit = profit->currentText().toStdString();
            shownLoss = loss->currentText().toStdString();
        }
        Press(sheet->Button(OrvDialogWindow::kIdCancel));
    });
    EXPECT_EQ(shownProfit, "6900 \tExchange differences");
    EXPECT_EQ(shownLoss, "6900 \tExchange differences");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), "6900");
}

} // namespace
