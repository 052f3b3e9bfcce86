// "File and accounting properties" of the company sample in the window
// (offscreen, real widgets): the accounting pages before the file's, an
// invalid opening date that keeps the sheet open, and a currency and an
// address that are saved with the file and taken back by one Undo.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "accounting/PP_DatiBase_ContBase_Address.h"
#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "grid/DocumentCommandTable.h"
#include "document/DocumentSaver.h"
#include "document/StoriaUndo.h"
#include "core/LocaleInfo.h"
#include "platform/LocaleSource.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

namespace {

template <class Control> Control* Find(const QWidget& page, int id) {
    return page.findChild<Control*>(QString::number(id));
}

class AccountingPropertiesWindowTest : public AppWindowFixture {};

TEST_F(AccountingPropertiesWindowTest, AnInvalidDateKeepsTheSheetOpenAndOkIsOneUndoStep) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    const CStringW currencyBefore = logic->GetProperties().baseCurrency;
    const int steps = document->GetUndoHistory().GetUndoCount();

    // An opening date that does not exist, in the user's form.
    CStringW valid(u"20240228");
    valid.FormatLocaleDateFullYear();
    const std::string validText = TextToUtf8(valid);
    std::string invalidText = validText;
    invalidText.replace(invalidText.find("28"), 2, "31");

    std::string tabs;
    std::string message;
    int stage = 0;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->windowTitle().toStdString() + "|" + box->text().toStdString();
            box->accept();
        } else if (auto* sheet = qobject_cast<TLPropertySheet*>(modal)) {
            ASSERT_TRUE(sheet->SetActivePage(0));
            QWidget& page = *sheet->GetPage(0);
            auto* opening = Find<TLEdit>(page, PP_DatiBase_ContBase_Base::kControlOpeningDate);
            ASSERT_NE(opening, nullptr);
            if (stage == 0) {
                for (int i = 0; i < sheet->GetPageCount(); ++i)
                    tabs += sheet->GetPage(i)->windowTitle().trimmed().toStdString() + "|";
                opening->setText(QString::fromStdString(invalidText));
                stage = 1;
                // The refusal's box runs inside this click; the timer answers it.
                QTimer::singleShot(10, answer);
                sheet->Button(OrvDialogWindow::kIdOk)->click();
                return;
            }
            opening->setText(QString::fromStdString(validText));
            auto* currency = Find<TLComboBox>(page, PP_DatiBase_ContBase_Base::kControlCurrency);
            currency->setCurrentIndex(-1);
            currency->setEditText(QStringLiteral("chf"));
            ASSERT_TRUE(sheet->SetActivePage(2));
            Find<TLEdit>(*sheet->GetPage(2), PP_DatiBase_ContBase_Address::kControls[0])
                ->setText(QStringLiteral("Neu AG"));
            stage = 2;
            sheet->Button(OrvDialogWindow::kIdOk)->click();
            return;
        }
        if (stage < 2) QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));

    EXPECT_EQ(tabs, "Accounting|Options|Address|VAT/Sales tax|Other|Password|Texts|");
    EXPECT_EQ(message, "Orvane|" + invalidText + " Invalid date ");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), "20240228");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().addressCompany), "Neu AG");
    EXPECT_EQ(document->GetBaseData().lastPage, 2);
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);

    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_TRUE(history.Undo(document->GetUnitAt(0)));
    EXPECT_EQ(logic->GetProperties().baseCurrency, currencyBefore);
    EXPECT_EQ(TextToUtf8(logic->GetProperties().addressCompany), "");
    ASSERT_TRUE(history.Redo(document->GetUnitAt(0)));

    // Saved with the file and read back.
    const CStringW path = Utf8ToText((folder_ / "saved.qv2").string());
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(GetDocumentList()->Close(document, false));
    bool wasOpen = false;
    OrvCartella* reopened = GetDocumentList()->OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(reopened, nullptr);
    auto* readBack = dynamic_cast<ContBase*>(reopened->GetAction());
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(TextToUtf8(readBack->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(TextToUtf8(readBack->GetProperties().addressCompany), "Neu AG");
}

TEST_F(AccountingPropertiesWindowTest, ACashBooksRateIsReadAsACellReadsItOrRefusedOnItsPage) {
    // '.' decimals, the apostrophe between thousands: "1,085.5" is no number of the user's.
    LocaleValues values;
    values.decimalSeparator = u".";
    values.thousandsSeparator = u"'";
    FixedLocaleSource locale(values);
    const LocaleSource* previousLocale = InstallLocaleSource(&locale);
    ReloadLocaleInfoCache();
    Start();
    // A cash book with a second currency, saved and opened in a window.
    OrvCartella* made = GetDocumentList()->NewDocument(NewFileDescriptor(110, 140, 100), false);
    ASSERT_NE(made, nullptr);
    auto* madeLogic = dynamic_cast<ContBase*>(made->GetAction());
    ASSERT_NE(madeLogic, nullptr);
    ASSERT_TRUE(madeLogic->GetProperties().multiCurrency);
    madeLogic->GetProperties().currency2Rate = u"0.500000000000";
    const CStringW path = Utf8ToText((folder_ / "cash.qv2").string());
    ASSERT_TRUE(DocumentSaver::SaveToPath(*made, path));
    ASSERT_TRUE(GetDocumentList()->Close(made, false));
    OrvCartella* document = Client().OpenFile(path);
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);

    std::string refusal;
    std::string rateWhileRefused;
    bool stayedOnThePage = false;
    bool focusedOnTheRate = false;
    int stage = 0;
    // Shots still pending when the test ends go with it.
    QObject shots;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refusal = box->windowTitle().toStdString() + "|" + box->text().toStdString();
            box->accept();
            return;
        }
        auto* sheet = qobject_cast<TLPropertySheet*>(modal);
        if (!sheet) {
            QTimer::singleShot(10, &shots, answer);
            return;
        }
        int pageIndex = -1;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->GetDialogId() == PP_DatiBase_Cassa_Multi::kDialogId) pageIndex = i;
        ASSERT_GE(pageIndex, 0);
        ASSERT_TRUE(sheet->SetActivePage(pageIndex));
        TLPropertyPage& page = *sheet->GetPage(pageIndex);
        auto* rate = Find<TLEdit>(page, PP_DatiBase_Cassa_Multi::kControlRate);
        ASSERT_NE(rate, nullptr);
        rate->setText(QStringLiteral("1,085.5"));
        stage = 1;
        QTimer::singleShot(10, &shots, answer);
        sheet->Button(OrvDialogWindow::kIdOk)->click();
        stayedOnThePage = sheet->isVisible() && page.isVisible();
        focusedOnTheRate = sheet->focusWidget() == rate;
        rateWhileRefused = TextToUtf8(logic->GetProperties().currency2Rate);
        rate->setText(QStringLiteral("1'085.5"));
        stage = 2;
        sheet->Button(OrvDialogWindow::kIdOk)->click();
    };
    QTimer::singleShot(0, &shots, answer);
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
    InstallLocaleSource(previousLocale);
    ReloadLocaleInfoCache();

    EXPECT_EQ(stage, 2);
    EXPECT_EQ(refusal, "Orvane|Exchange rate (1,085.5): Must be a numeric value");
    EXPECT_TRUE(stayedOnThePage);
    EXPECT_TRUE(focusedOnTheRate);
    EXPECT_EQ(rateWhileRefused, "0.500000000000");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().currency2Rate), "1085.500000000000");
}

} // namespace
